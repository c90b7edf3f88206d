#include "report/QtDrawContext.h"

#include <QPaintDevice>
#include <algorithm>

#include "report/QtFontCell.h"

namespace {

QColor ToQColor(DrawColor c)
{
    return QColor(DrawColorRed(c), DrawColorGreen(c), DrawColorBlue(c));
}

} // namespace

DeviceCaps DeviceCapsOf(const QPaintDevice& device)
{
    DeviceCaps caps;
    caps.horzRes = device.width();
    caps.vertRes = device.height();
    caps.horzSize = device.widthMM();
    caps.vertSize = device.heightMM();
    caps.logPixelsX = device.logicalDpiX();
    caps.logPixelsY = device.logicalDpiY();
    return caps;
}

CQtDrawContext::CQtDrawContext(QPainter& painter, DeviceKind kind, const DeviceCaps& caps)
    : CDrawContext(kind, caps), m_painter(painter), m_device(painter.worldTransform())
{
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setRenderHint(QPainter::TextAntialiasing, false);
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
}

CQtDrawContext::CQtDrawContext(QPainter& painter, DeviceKind kind)
    : CQtDrawContext(painter, kind, painter.device() ? DeviceCapsOf(*painter.device()) : DeviceCaps{})
{
}

CQtDrawContext::~CQtDrawContext()
{
    m_painter.restore();
}

void CQtDrawContext::PreparePainter()
{
    const DrawState& state = GetState();
    if (m_prepared && m_appliedClip == state.clip && m_appliedOrg == state.viewportOrg)
        return;
    m_prepared = true;
    m_appliedClip = state.clip;
    m_appliedOrg = state.viewportOrg;
    // The clip is in device coordinates: set it before the viewport origin moves things.
    m_painter.setWorldTransform(m_device);
    if (state.clip) {
        const DrawRect& c = *state.clip;
        m_painter.setClipRect(QRect(c.left, c.top, std::max(0, c.Width()), std::max(0, c.Height())));
    } else {
        m_painter.setClipping(false);
    }
    m_painter.translate(state.viewportOrg.x, state.viewportOrg.y);
}

QPen CQtDrawContext::MakePen() const
{
    const CDrawPen& pen = GetState().pen;
    // Widths 0 and 1 are the one-pixel cosmetic pen, whose flat caps leave the end point
    // undrawn; wider pens have round ends and joins, as on paper.
    if (pen.width <= 1)
        return QPen(ToQColor(pen.color), 0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    return QPen(ToQColor(pen.color), pen.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void CQtDrawContext::DrawLine(DrawPoint from, DrawPoint to)
{
    PreparePainter();
    m_painter.setPen(MakePen());
    m_painter.drawLine(from.x, from.y, to.x, to.y);
}

void CQtDrawContext::DrawRectangle(const DrawRect& rect)
{
    PreparePainter();
    const DrawState& state = GetState();
    const int w = rect.Width();
    const int h = rect.Height();
    if (w <= 0 || h <= 0)
        return;
    m_painter.fillRect(QRect(rect.left, rect.top, w, h), ToQColor(state.brush.color));
    if (state.pen.width <= 1) {
        // The outline's pixels lie inside the rectangle, as a GDI outline does.
        m_painter.setPen(MakePen());
        m_painter.setBrush(Qt::NoBrush);
        m_painter.drawRect(QRect(rect.left, rect.top, w - 1, h - 1));
    } else {
        // A wide pen is centred on the border, as on paper.
        m_painter.setPen(MakePen());
        m_painter.setBrush(Qt::NoBrush);
        m_painter.drawRect(QRect(rect.left, rect.top, w, h));
    }
}

void CQtDrawContext::DrawCircle(DrawPoint centre, int radius)
{
    PreparePainter();
    m_painter.setPen(MakePen());
    m_painter.setBrush(Qt::NoBrush);
    m_painter.drawEllipse(QPoint(centre.x, centre.y), radius, radius);
}

void CQtDrawContext::DrawText(DrawPoint at, std::string_view text, DrawSize extent)
{
    PreparePainter();
    const DrawState& state = GetState();
    const QtFontCell& cell = GetQtFontCell(state.font);

    // Offsets of the text cell from the reference point, in the text's own direction.
    int dx = 0;
    if ((state.textAlign & TA_CENTER) == TA_CENTER)
        dx = -extent.cx / 2;
    else if (state.textAlign & TA_RIGHT)
        dx = -extent.cx;
    int top = 0; // cell top relative to the reference point
    if ((state.textAlign & TA_BASELINE) == TA_BASELINE)
        top = -cell.ascent;
    else if (state.textAlign & TA_BOTTOM)
        top = -cell.cellHeight;

    // The text's own frame changes the painter's transform: set it anew for what follows.
    m_prepared = false;
    m_painter.translate(at.x, at.y);
    if (state.font.escapement != 0)
        m_painter.rotate(-state.font.escapement / 10.0);
    if (state.bkMode == BkMode::Opaque)
        m_painter.fillRect(QRect(dx, top, extent.cx, cell.cellHeight), ToQColor(state.bkColor));
    m_painter.translate(dx, top + cell.ascent);
    m_painter.scale(cell.scaleX, cell.scaleY);
    m_painter.setFont(cell.font);
    m_painter.setPen(ToQColor(state.textColor));
    m_painter.drawText(QPointF(0.0, 0.0), DecodeDrawText(text));
}
