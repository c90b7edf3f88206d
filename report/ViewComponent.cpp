/*
 * Default answers for every report component, plus the helpers its derived classes share. Most
 * virtuals answer "nothing": false, zero height, a no-op or one page. SetLayout and GetRect keep
 * the fractions in two slots chosen by Slot, so any nonzero index reads and writes the print slot.
 * SelectFittingFont fits the monospace cell. AutoOutputReadyByMode and FirstNoHeightReport hold
 * the automatic-output and one-time reporting rules.
 */
#include "report/ViewComponent.h"

#include <algorithm>
#include <cmath>
#include <utility>

CViewComponent::CViewComponent(int autoOutputMode) : m_autoOutputMode(autoOutputMode) {}

CViewComponent::~CViewComponent() = default;

double CViewComponent::GetHeight(int, double, CDrawContext&, const DrawRect&)
{
    return 0.0;
}

bool CViewComponent::IsFormPlot()
{
    return false;
}

bool CViewComponent::HasCompensationData()
{
    return false;
}

bool CViewComponent::HasName()
{
    return false;
}

void CViewComponent::GetName(std::string&) {}

bool CViewComponent::IsPageBreak()
{
    return false;
}

int CViewComponent::GetPageCount(CDrawContext&, const DrawRect&)
{
    return 1;
}

void CViewComponent::ClearMarks() {}
void CViewComponent::ResetZoom() {}
void CViewComponent::MarkEndPoints() {}
void CViewComponent::MarkCircles() {}
void CViewComponent::MarkCompensation() {}
void CViewComponent::MarkLeadingEdge(int) {}
void CViewComponent::MarkTrailingEdge(int) {}

bool CViewComponent::GetPlotParameters(double&, double&, double&, double&, double&, PlotZoneSwitches&)
{
    return false;
}

void CViewComponent::SetPlotParameters(double, double, double, double, double, const PlotZoneSwitches&) {}

bool CViewComponent::OnMouseMove(unsigned, DrawPoint, DrawPoint, std::string&)
{
    return false;
}

bool CViewComponent::OnLButtonUp(unsigned, DrawPoint, DrawPoint)
{
    return false;
}

bool CViewComponent::OnLButtonDown(unsigned, DrawPoint, DrawPoint)
{
    return false;
}

bool CViewComponent::OnLButtonDblClk(unsigned, DrawPoint, DrawPoint)
{
    return false;
}

bool CViewComponent::OnRButtonDown(unsigned, DrawPoint, DrawPoint)
{
    return false;
}

bool CViewComponent::OnRButtonUp(unsigned, DrawPoint, DrawPoint)
{
    return false;
}

bool CViewComponent::IsPageHeader()
{
    return false;
}

int CViewComponent::MinTextPixels(const CDrawContext& dc)
{
    // Points to pixels at 72 points per inch of vertical resolution: a 600 dpi printer gives 5 *
    // 600 / 72 = 41.67, rounded up to 42 pixels.
    return static_cast<int>(std::ceil(kMinTextPoints * dc.GetDeviceCaps(LOGPIXELSY) / 72.0));
}

bool CViewComponent::PlaceOverSheets(int, CDrawContext&, const DrawRect&, double, double, SheetRun&)
{
    return false;
}

DrawRect CViewComponent::GetSheetRect(int index, const DrawRect& page, int sheet) const
{
    DrawRect rect = GetRect(index, page);
    // The continued top stays at -1 until SetContinuedTop sets it, and sheet 1 always keeps
    // GetRect; only the top moves, so the bottom stays that of GetRect. Example: page top 100,
    // bottom 1100, continued 0.1 gives top 200.
    const double continued = m_continuedTop[Slot(index)];
    if (sheet > 1 && continued >= 0.0)
        rect.top = page.top + static_cast<int>((page.bottom - page.top) * continued);
    return rect;
}

void CViewComponent::SetLayout(int index, double top, double left, double bottom, double right)
{
    const int i = Slot(index);
    m_top[i] = top;
    m_left[i] = left;
    m_bottom[i] = bottom;
    m_right[i] = right;
}

DrawRect CViewComponent::GetRect(int index, const DrawRect& page) const
{
    const int i = Slot(index);
    const int w = page.right - page.left;
    // Example: page left 0 and width 1000 with a left fraction of 0.2555 puts the left edge at
    // 255.
    const int h = page.bottom - page.top;
    // static_cast truncates toward zero, as the layout expects.
    return {page.left + static_cast<int>(w * m_left[i]), page.top + static_cast<int>(h * m_top[i]),
            page.left + static_cast<int>(w * m_right[i]), page.top + static_cast<int>(h * m_bottom[i])};
}

CDrawFont CViewComponent::SelectFittingFont(CDrawContext& dc, int& height, int& width, DrawSize& size)
{
    // A cell below one pixel is not a font size (GDI would take its default size instead).
    const int requestedHeight = height;
    const int requestedWidth = width;
    int h = std::max(1, height);
    int w = std::max(1, width);
    CDrawFont previous;
    // On the screen the loop leaves after its first selection. The font captured on attempt 0 is
    // the one in place before the whole call, not an intermediate try, so selecting it back undoes
    // every try.
    for (int attempt = 0; attempt < 10; ++attempt) {
        CDrawFont font;
        font.face = "Courier New";
        font.height = h;
        font.width = w;
        font.weight = 400;
        const CDrawFont before = dc.SelectFont(font);
        if (attempt == 0)
            previous = before;
        size = dc.GetTextExtent("M");
        if (!dc.IsPrinting())
            break;
        // The test is against the requested cell, not the clamped one. A requested height or width
        // of zero or less is never met, so all ten tries run and the cell stays at one pixel.
        if (size.cy <= requestedHeight && size.cx <= requestedWidth)
            break;
        // Height drops by one each try and width every second try: 20 x 12 goes on to 19 x 12,
        // then 18 x 11, then 17 x 11.
        h = std::max(1, h - 1);
        if (attempt % 2 == 1)
            w = std::max(1, w - 1);
    }
    height = h;
    width = w;
    return previous;
}

bool CViewComponent::UpdateAutoOutputUndrawn() { return false; }

bool CViewComponent::AutoOutputReadyByMode(bool complete) const
{
    switch (m_autoOutputMode) {
    case 1:
        return true;
    case 2:
        return complete;
    default:
        return false;
    }
}

bool CViewComponent::FirstNoHeightReport()
{
    // std::exchange returns the old flag and leaves it true, so only the first call after
    // construction answers true.
    return !std::exchange(m_noHeightReported, true);
}
