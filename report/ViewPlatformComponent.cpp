/*
 * Draws the platform table's points as a list of values that flows left to right across the
 * component's box under a title line, wrapping to a new row when the next value would pass the
 * right margin. Classify judges each point's deviation against its band and returns the mark,
 * colour and excess. Draw uses the report mode to pick which value is written. GetHeight repeats
 * Draw's flow with the same font to count the wraps, so the two must keep the same step and wrap
 * rule.
 */
#include "report/ViewPlatformComponent.h"

#include <string>

#include "geometry/Matrix.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "report/ReportText.h"

namespace {

enum { kMsgTitle = 10101 };

// Columns of a point row.
enum { kNominal = 2, kActual = 5, kUpper = 6, kLower = 7, kColumns = 8 };

// Draw right-aligns each value at its x, so the text of "%c%8.4f" (a mark and then a number at
// least 8 wide) fits within one step.
constexpr int kValueChars = 10; // each value ends this many characters after the previous one

constexpr DrawColor kBlack = 0x000000;
constexpr DrawColor kRed = 0x0000FF;
constexpr DrawColor kBlue = 0xFF0000;

// The font of the list: an 80th of the page width per character, 3/2 as high.
CDrawFont SelectListFont(CDrawContext& dc, const DrawRect& page, DrawSize& cell)
{
    // The requested font is cw wide and 3/2 cw high, so a 1600-unit page asks for 20 by 30. The
    // cell actually selected comes back in cell.
    const int cw = page.Width() / 80;
    return SelectReportFont(dc, cw * 3 / 2, cw, cell);
}

} // namespace

// Both limits are inclusive. With upper 0.05 and lower -0.05, a deviation of 0.08 gives '*', red
// and 0.03, and -0.07 gives '*', red and -0.02, so a value below the band has a negative excess.
// Any value inside the band gives a blank mark, blue and 0.
CViewPlatformComponent::PointResult CViewPlatformComponent::Classify(double d, double upper, double lower)
{
    // The negated comparison also catches NaN limits, which then get the '?' mark.
    if (!(upper > lower))
        return {'?', kBlack, 0.0};
    if (d < lower)
        return {'*', kRed, d - lower};
    if (d > upper)
        return {'*', kRed, d - upper};
    return {' ', kBlue, 0.0};
}

CViewPlatformComponent::CViewPlatformComponent(const CMatrix* points, int reportMode)
    : CViewComponent(0), m_points(points), m_reportMode(reportMode)
{
}

int CViewPlatformComponent::PointCount() const
{
    return m_points ? m_points->GetRows() : 0;
}

double CViewPlatformComponent::GetHeight(int, double, CDrawContext& dc, const DrawRect& page)
{
    if (page.Height() <= 0)
        return 0.0;
    DrawSize cell;
    dc.SelectFont(SelectListFont(dc, page, cell));
    const int cw = cell.cx;
    // The flow of Draw across the page width, counting its wraps.
    const int start = page.left + cw / 2;
    // Covers the title and the spacing above the first row of values. Each wrap below then adds
    // the 5/4-line step that Draw takes.
    double lines = 2.5;
    int x = start;
    for (int i = 0; i < PointCount(); ++i) {
        x += kValueChars * cw;
        // With a 10-unit cell on an 800-unit width, the right ends fall at 105 through 705 and the
        // next one (805) passes 795. That gives 7 values per row, so 20 points wrap twice.
        if (x > page.right - cw / 2) {
            x = start + kValueChars * cw;
            lines += 1.25;
        }
    }
    // Adds the last row of values and its margin.
    lines += 1.25;
    // The height is returned as a fraction of the page height, not in device units.
    return lines * cell.cy / page.Height();
}

void CViewPlatformComponent::Draw(int index, int, CDrawContext& dc, const DrawRect& page)
{
    // A row shorter than a point's eight numbers is never read.
    if (PointCount() < 1 || m_points->GetColumns() < kColumns)
        return;
    DrawSize cell;
    // The previous font, text colour and background mode are all restored at the end.
    const CDrawFont previous = SelectListFont(dc, page, cell);
    const int cw = cell.cx;
    const int ch = cell.cy;
    const DrawRect rect = GetRect(index, page);
    dc.Rectangle(rect);
    // In transparent mode the text cells leave what lies under them unpainted.
    const BkMode previousMode = dc.SetBkMode(BkMode::Transparent);
    const DrawColor previousColor = dc.SetTextColor(kBlack);

    const int start = rect.left + cw / 2;
    int x = start;
    int y = rect.top + ch / 2;
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    dc.TextOut(x, y, FormatMessage(kMsgTitle));
    y += ch * 3 / 2;

    // Because values are right-aligned, x marks the right end of each value.
    dc.SetTextAlign(TA_RIGHT | TA_TOP);
    for (int i = 0; i < PointCount(); ++i) {
        // x advances before anything is written, so the first value ends one full step right of
        // start.
        x += kValueChars * cw;
        if (x > rect.right - cw / 2) {
            x = start + kValueChars * cw;
            y += ch * 5 / 4;
        }
        const double* row = (*m_points)[i];
        // The deviation is always what gets classified, whatever value is shown, so the mark and
        // colour always reflect the tolerance result.
        const double deviation = row[kActual] - row[kNominal];
        const PointResult result = Classify(deviation, row[kUpper], row[kLower]);
        double value = deviation;
        switch (m_reportMode) {
        case 1:
            value = row[kNominal];
            break;
        case 2:
            value = row[kActual];
            break;
        case 3:
            value = result.outAmount;
            break;
        default:
            break;
        }
        // A skipped point has already advanced x, so it keeps its place as a gap.
        if (m_reportMode == 3 && result.mark != '*')
            continue;
        dc.SetTextColor(result.color);
        // For example, mark '*' and value 0.03 are written as "*  0.0300".
        dc.TextOut(x, y, FormatText("%c%8.4f", result.mark, value));
    }

    dc.SetTextAlign(TA_LEFT | TA_TOP);
    dc.SetTextColor(previousColor);
    dc.SetBkMode(previousMode);
    dc.SelectFont(previous);
}
