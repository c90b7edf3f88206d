/*
 * Keeps the drawing state of CDrawContext and turns each GDI-like call either into a change of
 * that state or into one call of a device primitive the subclass implements. Setters swap the new
 * value in and hand back the old one. SaveDC pushes a copy of the whole state onto a stack that
 * RestoreDC pops.
 */
#include "report/DrawContext.h"

#include <utility>

#include "report/DrawText.h"

int DeviceCaps::Get(DeviceCap cap) const
{
    switch (cap) {
    case HORZSIZE:
        return horzSize;
    case VERTSIZE:
        return vertSize;
    case HORZRES:
        return horzRes;
    case VERTRES:
        return vertRes;
    case LOGPIXELSX:
        return logPixelsX;
    case LOGPIXELSY:
        return logPixelsY;
    }
    // Reached only for a value outside the enum, which reads as 0.
    return 0;
}

CDrawPen CDrawContext::SelectPen(const CDrawPen& pen)
{
    return std::exchange(m_state.pen, pen);
}

CDrawBrush CDrawContext::SelectBrush(const CDrawBrush& brush)
{
    return std::exchange(m_state.brush, brush);
}

CDrawFont CDrawContext::SelectFont(const CDrawFont& font)
{
    return std::exchange(m_state.font, font);
}

DrawColor CDrawContext::SetTextColor(DrawColor color)
{
    // Only the low 24 bits (0x00BBGGRR) are kept, so 0x01123456 is stored as 0x123456; the
    // returned previous colour is already masked.
    return std::exchange(m_state.textColor, color & 0xFFFFFF);
}

DrawColor CDrawContext::SetBkColor(DrawColor color)
{
    return std::exchange(m_state.bkColor, color & 0xFFFFFF);
}

BkMode CDrawContext::SetBkMode(BkMode mode)
{
    return std::exchange(m_state.bkMode, mode);
}

int CDrawContext::SetTextAlign(int align)
{
    return std::exchange(m_state.textAlign, align);
}

DrawPoint CDrawContext::SetViewportOrg(DrawPoint origin)
{
    return std::exchange(m_state.viewportOrg, origin);
}

DrawPoint CDrawContext::MoveTo(int x, int y)
{
    return std::exchange(m_state.position, DrawPoint{x, y});
}

void CDrawContext::LineTo(int x, int y)
{
    const DrawPoint from = m_state.position;
    // The position moves before the primitive runs, so DrawLine finds the end point already
    // current in GetState().
    m_state.position = {x, y};
    DrawLine(from, {x, y});
}

void CDrawContext::Rectangle(const DrawRect& rect)
{
    DrawRectangle(rect);
}

void CDrawContext::Circle(int x, int y, int radius)
{
    // A radius of 0 or below draws nothing.
    if (radius > 0)
        DrawCircle({x, y}, radius);
}

void CDrawContext::TextOut(int x, int y, std::string_view text)
{
    // Empty text is neither measured nor passed to DrawText.
    if (text.empty())
        return;
    DrawText({x, y}, text, MeasureText(m_state.font, text));
}

DrawSize CDrawContext::GetTextExtent(std::string_view text) const
{
    return MeasureText(m_state.font, text);
}

DrawSize CDrawContext::MeasureText(const CDrawFont& font, std::string_view text) const
{
    return MeasureDrawText(font, text);
}

void CDrawContext::SetClipRect(const DrawRect& deviceRect)
{
    m_state.clip = deviceRect;
}

void CDrawContext::ClearClip()
{
    m_state.clip.reset();
}

void CDrawContext::SaveDC()
{
    m_saved.push_back(m_state);
}

bool CDrawContext::RestoreDC()
{
    if (m_saved.empty())
        return false;
    m_state = std::move(m_saved.back());
    m_saved.pop_back();
    return true;
}
