/*
 * Draws a boxed four-row table of the centre-drill bow, twist and displacement, computed once from
 * the analysis in the constructor. GetHeight and Draw fit the font by the same rule, so the
 * reserved height matches the drawing. Automatic output mode 0 is passed to the base.
 */
#include "report/ViewDrillComponent.h"

#include <string>

#include "output/DrillCorrections.h"
#include "platform/NumberText.h"
#include "report/ReportText.h"

namespace {

constexpr int kBoxChars = 25;

// The font of the box: a 60th of the page width per character, 3/2 as high.
CDrawFont SelectBoxFont(CDrawContext& dc, const DrawRect& page, DrawSize& cell)
{
    // Example: a page 1200 wide gives cw 20, asking for a 30 x 20 cell.
    const int cw = page.Width() / 60;
    return SelectReportFont(dc, cw * 3 / 2, cw, cell);
}

std::string ValueText(const char* label, const char* format, double value)
{
    if (value > -1e19)
        return std::string(label) + FormatText(format, value);
    return std::string(label) + "???";
}

void Line(CDrawContext& dc, int x1, int y1, int x2, int y2)
{
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
}

} // namespace

CViewDrillComponent::CViewDrillComponent(const CAnalysisFile* analysis) : CViewComponent(0)
{
    const DrillCorrections corrections = ComputeDrillCorrections(analysis);
    m_bow = corrections.bow;
    m_twist = corrections.twist;
    m_displacement = corrections.displacement;
}

void CViewDrillComponent::GetCorrections(double& bow, double& twist, double& displacement) const
{
    bow = m_bow;
    twist = m_twist;
    displacement = m_displacement;
}

double CViewDrillComponent::GetHeight(int, double, CDrawContext& dc, const DrawRect& page)
{
    if (page.Height() <= 0)
        return 0.0;
    DrawSize cell;
    dc.SelectFont(SelectBoxFont(dc, page, cell));
    // Five character rows: the four text rows plus half a row above and below, as Draw starts at
    // rect.top + ch / 2. Example: ch 30 on a page 1500 high gives 0.1.
    return 5.0 * cell.cy / page.Height();
}

void CViewDrillComponent::Draw(int index, int, CDrawContext& dc, const DrawRect& page)
{
    DrawSize cell;
    const CDrawFont previous = SelectBoxFont(dc, page, cell);
    const int cw = cell.cx;
    const int ch = cell.cy;
    const DrawRect rect = GetRect(index, page);
    dc.Rectangle(rect);
    // The texts stand between the box lines; their background must not blank them.
    const BkMode previousMode = dc.SetBkMode(BkMode::Transparent);
    dc.SetTextColor(MakeDrawColor(0, 0, 0));
    dc.SetTextAlign(TA_LEFT | TA_TOP);

    // Printing centres the 25-character box in the rectangle; on the screen it starts half a cell
    // in. Both use the measured cell width rather than the requested one.
    const int x0 = dc.IsPrinting() ? rect.left + (rect.Width() - kBoxChars * cw) / 2 : rect.left + cw / 2;
    const int x1 = x0 + kBoxChars * cw;
    const int y0 = rect.top + ch / 2;
    // Horizontal lines at the top, under the title row and at the bottom, plus the two sides; the
    // three value rows share one unruled field.
    Line(dc, x0, y0, x1, y0);
    Line(dc, x0, y0 + ch, x1, y0 + ch);
    Line(dc, x0, y0 + 4 * ch, x1, y0 + 4 * ch);
    Line(dc, x0, y0, x0, y0 + 4 * ch);
    Line(dc, x1, y0, x1, y0 + 4 * ch);

    // Each text starts one cell inside the left edge; with TA_TOP a row's top sits on its line.
    dc.TextOut(x0 + cw, y0, "Center Drill Correction");
    dc.TextOut(x0 + cw, y0 + ch, ValueText("Bow          = ", "%7.3f", m_bow));
    dc.TextOut(x0 + cw, y0 + 2 * ch, ValueText("Twist        = ", "%6.2f", m_twist));
    dc.TextOut(x0 + cw, y0 + 3 * ch, ValueText("Displacement = ", "%7.3f", m_displacement));

    dc.SetBkMode(previousMode);
    dc.SelectFont(previous);
}
