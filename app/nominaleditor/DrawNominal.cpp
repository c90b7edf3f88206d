/*
 * Builds and paints the nominal editor's drawing pane. SetSection records the section's bounding
 * box and resets the stored device positions, the selection and the zoom. paintEvent then applies
 * a pending re-centre, turns a requested zoom box into a new mapping or refits the whole section,
 * and draws each point, storing where it landed. HitPoint reads only those stored positions, so
 * the mouse finds only points the last paint drew. The mapping arithmetic comes from the free
 * functions of DrawNominalMapping, fed with the plot rectangle that resizeEvent keeps.
 */
#include "app/nominaleditor/DrawNominal.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QRubberBand>
#include <algorithm>

#include "app/dialogs/DataExchange.h"
#include "app/nominaleditor/NomDlgSect.h"

CDrawNominal::CDrawNominal(QWidget* owner, const QRect& rect) : QFrame(owner), m_owner(owner)
{
    setObjectName(ControlName(kChildId));
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    // The read-out follows the mouse without a button held.
    setMouseTracking(true);
    setGeometry(rect);

    // The menu is a child of the pane, so it goes with it; each action's lambda captures its id by
    // value because the items array is local to the constructor.
    m_menu = new QMenu(this);
    const struct {
        int id;
        const char* text;
    } items[] = {{kCmdResetZoom, "Reset Zoom"}, {kCmdClearSelection, "Clear Selection"}};
    for (const auto& item : items) {
        QAction* action = m_menu->addAction(QString::fromUtf8(item.text));
        action->setObjectName(ControlName(item.id));
        const int id = item.id;
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    }
    show();
}

CDrawNominal::~CDrawNominal() = default;

void CDrawNominal::SetSection(const CNomDlgSect* section)
{
    m_section = section;
    // With no section only the count drops to 0; bounds, positions and selections keep their old
    // values, but paint returns before drawing and HitPoint's loop is bounded by the count.
    if (!section) {
        m_pointCount = 0;
        update();
        return;
    }
    // Never beyond the rows the record holds, whatever its count says.
    m_pointCount = std::max(0, std::min(section->m_pointCount, section->HeldRows()));
    // Bounds start inverted so the first point sets both its minimum and its maximum.
    m_minX = m_minY = 1e20;
    m_maxX = m_maxY = -1e20;
    for (int k = 0; k < m_pointCount; ++k) {
        const double* p = section->Point(k);
        m_minX = std::min(m_minX, p[CNomDlgSect::kX]);
        m_maxX = std::max(m_maxX, p[CNomDlgSect::kX]);
        m_minY = std::min(m_minY, p[CNomDlgSect::kY]);
        m_maxY = std::max(m_maxY, p[CNomDlgSect::kY]);
    }
    // One slot per point, all marked not drawn, so no position left from an earlier section can be
    // hit before the next paint.
    m_positions.assign(static_cast<size_t>(m_pointCount), QPoint(kNotDrawn, kNotDrawn));
    m_selected1 = m_selected2 = -1;
    m_zoomState = kFitAll;
    m_recentrePending = false;
    update();
}

// Keeps at most two selections, m_selected1 the newer. Example: with 3 selected, an extending
// click on 7 gives 7 and 3; an extending click on 3 then gives 7 and none; one more on 7 clears
// both. A plain click always leaves only k.
void CDrawNominal::Select(bool extend, int k)
{
    if (!extend) {
        m_selected1 = k;
        m_selected2 = -1;
    } else if (k == m_selected2) {
        m_selected2 = -1;
    } else if (k == m_selected1) {
        m_selected1 = m_selected2;
        m_selected2 = -1;
    } else if (m_selected1 >= 0) {
        m_selected2 = m_selected1;
        m_selected1 = k;
    } else {
        m_selected1 = k;
        m_selected2 = -1;
    }
}

void CDrawNominal::OnCommand(int id)
{
    if (id == kCmdResetZoom) {
        m_zoomState = kFitAll;
        update();
    } else if (id == kCmdClearSelection) {
        m_selected1 = m_selected2 = -1;
        update();
    }
}

void CDrawNominal::FitToBox(double minX, double minY, double maxX, double maxY)
{
    m_mapping = ::FitToBox(m_plot, minX, minY, maxX, maxY);
}

bool CDrawNominal::WorldToDevice(double x, double y, int& X, int& Y) const
{
    return ::WorldToDevice(m_mapping, m_plot, x, y, X, Y);
}

bool CDrawNominal::DeviceToWorld(int X, int Y, double& x, double& y) const
{
    return ::DeviceToWorld(m_mapping, X, Y, x, y);
}

QPoint CDrawNominal::GetDevicePosition(int k) const
{
    if (k < 0 || k >= static_cast<int>(m_positions.size()))
        return QPoint(kNotDrawn, kNotDrawn);
    return m_positions[static_cast<size_t>(k)];
}

// Example: a contents rectangle at (1, 1), 200 by 100, gives left 4, top 4, right 198, bottom 98,
// a 194 by 94 plot.
PaneRect CDrawNominal::ClientPlotRect() const
{
    const QRect client = contentsRect();
    return PaneRect{client.left() + 3, client.top() + 3, client.left() + client.width() - 3,
                    client.top() + client.height() - 3};
}

void CDrawNominal::resizeEvent(QResizeEvent* event)
{
    // The plot follows the pane's size; a zoomed view keeps its world centre in the middle.
    m_plot = ClientPlotRect();
    // Only the device centre moves; world centre and scale stay, so a zoomed view keeps its
    // magnification, while a fit-all view is refitted at the next paint anyway.
    m_mapping.deviceX = m_plot.left + m_plot.Width() * 0.5;
    m_mapping.deviceY = m_plot.top + m_plot.Height() * 0.5;
    QFrame::resizeEvent(event);
}

void CDrawNominal::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawFrame(&painter);
    // Read from the palette at the first paint and kept afterwards.
    if (!m_background)
        m_background = palette().color(QPalette::Base);
    // A plot narrower than 10 pixels, such as the zero default before any resize, is taken again
    // from the current contents rectangle.
    if (m_plot.Width() < 10)
        m_plot = ClientPlotRect();
    painter.fillRect(QRect(m_plot.left, m_plot.top, m_plot.Width(), m_plot.Height()), *m_background);
    if (!m_section || m_pointCount <= 0)
        return;

    // The clicked pixel is converted with the previous paint's mapping, the view the user saw;
    // that world point becomes the new centre at the same scale.
    if (m_recentrePending) {
        double x = 0.0, y = 0.0;
        if (DeviceToWorld(m_recentrePoint.x(), m_recentrePoint.y(), x, y)) {
            m_mapping.worldX = x;
            m_mapping.worldY = y;
        }
        m_recentrePending = false;
    }
    // A requested zoom is tried once: the state drops to fit-all and becomes zoomed only when both
    // corners convert, so a failed conversion refits the whole section just below.
    if (m_zoomState == kZoomRequested) {
        m_zoomState = kFitAll;
        double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
        // Anchor is the top-left corner: (anchor x, corner y) is the box's world minimum.
        if (DeviceToWorld(m_anchorX, m_cornerY, x1, y1) && DeviceToWorld(m_cornerX, m_anchorY, x2, y2)) {
            FitToBox(x1, y1, x2, y2);
            m_zoomState = kZoomed;
        }
    }
    // Fit-all refits at every paint, so it follows resizes.
    if (m_zoomState == kFitAll)
        FitToBox(m_minX, m_minY, m_maxX, m_maxY);

    const auto isEnd = [this](int k) {
        return k == m_noseP1 || k == m_noseP2 || k == m_tailP1 || k == m_tailP2;
    };
    painter.setBrush(Qt::white);
    for (int k = 0; k < m_pointCount; ++k) {
        QPoint& stored = m_positions[static_cast<size_t>(k)];
        // Reset before drawing, so a point now outside the plot, or whose Point is null, cannot be
        // hit.
        stored = QPoint(kNotDrawn, kNotDrawn);
        const double* p = m_section->Point(k);
        int X = 0, Y = 0;
        if (!p || !WorldToDevice(p[CNomDlgSect::kX], p[CNomDlgSect::kY], X, Y))
            continue;
        // End marks win over selection: a selected nose or tail point stays blue.
        const QColor colour = isEnd(k)                                   ? QColor(0, 0, 255)
                              : (k == m_selected1 || k == m_selected2) ? QColor(255, 0, 0)
                                                                       : QColor(0, 0, 0);
        painter.setPen(QPen(colour, 0));
        // A 5 by 5 pixel square centred on the point.
        painter.drawRect(QRect(X - 2, Y - 2, 4, 4));
        stored = QPoint(X, Y);
    }
}

// Returns the lowest index within reach, not the nearest one: a squared distance of 8 admits an
// offset of (2, 2) but not (3, 0).
int CDrawNominal::HitPoint(const QPoint& p) const
{
    // Bounded by both the count and the vector, so neither can drive a read past the other.
    const int count = std::min(m_pointCount, static_cast<int>(m_positions.size()));
    for (int k = 0; k < count; ++k) {
        const QPoint& at = m_positions[static_cast<size_t>(k)];
        const long long dx = at.x() - p.x();
        const long long dy = at.y() - p.y();
        if (dx * dx + dy * dy <= 8)
            return k;
    }
    return -1;
}
