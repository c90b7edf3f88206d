/*
 * Lists, section by section, the nominal points whose deviation lies outside their band widened by
 * the analysis's widening. A heading comes first and a closing count of points out against points
 * with a band comes last. SelectFont fills a Frame with the cell size, left edge and sheet bottom.
 * LayHeading and LaySheet lay out text and write it only when given a draw context, so the same
 * code both measures and draws. On paper, GetPageCount and Draw build m_plan from measuring passes
 * with no context, and Draw then lays only the requested sheet from the start the plan stored for
 * it.
 */
#include "report/ViewPointExceptionComponent.h"

#include <algorithm>

#include "airfoil/Section.h"
#include "analysis/AnalysisFile.h"
#include "geometry/Settings.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "report/PageView.h"
#include "report/ReportText.h"

namespace {

constexpr int kMsgPart = 10112;
constexpr int kMsgSummary = 10261;
constexpr int kMsgName = 10278;
constexpr int kMsgNoList = 10279;
constexpr int kMsgNoneOut = 10281;
// One heading for each column of the point rows LaySheet writes, in the same order.
constexpr int kHeadings[6] = {10159, 10124, 1106, 1107, 1108, 1109};
constexpr int kZoneFormNominal = 2;

// For example, "dir/a.ana" gives "a.ana". A path with no separator, or whose only separator is its
// first character, is returned whole.
std::string FileNameOf(const std::string& path)
{
    const size_t p = path.find_last_of("/\\");
    return p == std::string::npos || p == 0 ? path : path.substr(p + 1);
}

// Depends on the global CustomerID. When it matches, point numbering changes and very wide bands
// are dropped.
bool IsZav()
{
    return CustomerID == "ZAV";
}

} // namespace

CViewPointExceptionComponent::CViewPointExceptionComponent(CAnalysisFile* analysis)
    : CViewComponent(0), m_analysis(analysis)
{
}

void CViewPointExceptionComponent::GetName(std::string& text)
{
    text = FormatMessage(kMsgName);
}

// m_analysis must be non-null. Draw, GetPageCount and GetHeight check it before calling.
bool CViewPointExceptionComponent::IsListed() const
{
    return m_analysis->m_flavor && m_analysis->m_flavor->m_options[CFlavorFile::OPT_ZONEFORM] == kZoneFormNominal;
}

const CSection* CViewPointExceptionComponent::RowSection(int row) const
{
    // Maps the row through m_rowModelIndex into the model. The result is null when there is no
    // model or the row lies outside that table.
    if (!m_analysis->m_model || row < 0 || row >= static_cast<int>(m_analysis->m_rowModelIndex.size()))
        return nullptr;
    return m_analysis->m_model->GetSection(m_analysis->m_rowModelIndex[static_cast<size_t>(row)]);
}

std::string CViewPointExceptionComponent::RowName(int row) const
{
    // A negative row converts to a huge index, so it falls through to the empty name.
    const size_t r = static_cast<size_t>(row);
    if (r < m_analysis->m_rowTitles.size())
        return m_analysis->m_rowTitles[r];
    if (r < m_analysis->m_measRecords.size())
        return m_analysis->m_measRecords[r].m_name;
    return {};
}

int CViewPointExceptionComponent::PointNumber(int index, int pointCount)
{
    if (!IsZav())
        return index + 1;
    // Zero-based up to half the count, then one less than the index. With 40 points, index 0
    // prints 0, index 20 prints 20 and index 25 prints 24.
    return index <= pointCount / 2 ? index : index - 1;
}

std::vector<CViewPointExceptionComponent::OutPoint> CViewPointExceptionComponent::OutPoints(int row, int* banded) const
{
    std::vector<OutPoint> out;
    const CSection* section = RowSection(row);
    if (!section || row >= static_cast<int>(m_analysis->m_nomPointDev.size()))
        return out;
    const std::vector<double>& dev = m_analysis->m_nomPointDev[static_cast<size_t>(row)];
    const int n = section->GetNominalPointCount();
    // A row without a deviation for every point has none to list, as its count says.
    if (dev.empty() || static_cast<int>(dev.size()) < n)
        return out;
    const double e = m_analysis->m_expandTol;
    for (int j = 0; j < n; ++j) {
        double a = 0.0, b = 0.0;
        section->GetNominalTolerance(j, a, b);
        // A band reaching past -0.9 and 0.9 is treated as having no band.
        if (IsZav() && a < -0.9 && b > 0.9)
            a = b = 0.0;
        // Points with no positive band width are neither listed nor counted as banded.
        if (!(b > a))
            continue;
        // banded is added to, never reset, so one counter can total several rows.
        if (banded)
            ++*banded;
        const double d = dev[static_cast<size_t>(j)];
        // The widening only decides whether a point is out; the excess is measured from the band
        // itself. With e 0.01 and a band of ±0.05, 0.07 is out by 0.02, while -0.055 is not out.
        if (d < a - e)
            out.push_back({j, d, a, b, d - a});
        else if (d > b + e)
            out.push_back({j, d, a, b, d - b});
    }
    return out;
}

CDrawFont CViewPointExceptionComponent::SelectFont(CDrawContext& dc, const DrawRect& rect, Frame& frame) const
{
    frame.rect = rect;
    frame.printing = dc.IsPrinting();
    // On paper the cell is a 82nd of the width, on the screen a 76th. The height is 3/2 of the
    // width.
    const int w = rect.Width() / (frame.printing ? 82 : 76);
    DrawSize size;
    const CDrawFont previous = SelectReportFont(dc, (w * 3) / 2, w, size);
    // The cell size is at least 1 so the divisions that use it elsewhere stay defined.
    frame.cw = std::max(1, size.cx);
    frame.ch = std::max(1, size.cy);
    // On paper the 76-cell listing is centred. With a 1640 width and 20-unit cells, x0 is left
    // plus 60. On the screen the listing starts half a cell in.
    frame.x0 = frame.printing ? rect.left + (rect.Width() - 76 * frame.cw) / 2 : rect.left + frame.cw / 2;
    frame.breaks = {frame.printing, rect.bottom};
    return previous;
}

void CViewPointExceptionComponent::TextPairs(int& count, size_t& keyWidth, size_t& valueWidth) const
{
    // The count is limited to both vectors' sizes, so indexing keys and values below it stays in
    // range.
    count = std::max(0, std::min({m_analysis->m_textCount, static_cast<int>(m_analysis->m_textKeys.size()),
                                  static_cast<int>(m_analysis->m_textValues.size())}));
    keyWidth = valueWidth = 0;
    for (size_t i = 0; i < static_cast<size_t>(count); ++i) {
        keyWidth = std::max(keyWidth, m_analysis->m_textKeys[i].size());
        valueWidth = std::max(valueWidth, m_analysis->m_textValues[i].size());
    }
}

int CViewPointExceptionComponent::PairRows(const Frame& f) const
{
    int P = 0;
    size_t N = 0, V = 0;
    TextPairs(P, N, V);
    // Each pair column takes N+V+6 cells, and there is at least one column. On 76 cells with N 8
    // and V 12 that gives 2 columns, so 5 pairs need 3 rows.
    const int columns = std::max(1, f.rect.Width() / ((static_cast<int>(N + V) + 6) * f.cw));
    return (P + columns - 1) / columns;
}

int CViewPointExceptionComponent::LayHeading(const Frame& f, int sheet, int sheets, CDrawContext* dc) const
{
    const int cw = f.cw, ch = f.ch, x0 = f.x0;
    // Without a context the lambda writes nothing, and the method only computes the returned y.
    auto text = [dc](int x, int y, const std::string& s) {
        if (dc)
            dc->TextOut(x, y, s);
    };
    int y = f.rect.top + ch / 2;
    if (f.printing && sheet > 1) {
        text(x0, y, FileNameOf(m_analysis->GetPathName()) + FormatText("   Page %d of %d", sheet, sheets));
        y += 2 * ch;
    }
    text(x0, y,
         FormatMessage(kMsgPart) + " = " + m_analysis->m_partName + "    " + FormatReportDate(m_analysis->m_date) + " " +
             FormatReportTime(m_analysis->m_date));
    y += ch;
    if (!f.printing || sheet == 1) {
        int P = 0;
        size_t N = 0, V = 0;
        TextPairs(P, N, V);
        const int rows = PairRows(f);
        for (int i = 0; i < P; ++i)
            text(x0 + (i / rows) * static_cast<int>(N + V + 5) * cw, y + (i % rows) * ch,
                 FormatText("%-*s = %s", static_cast<int>(N), m_analysis->m_textKeys[static_cast<size_t>(i)].c_str(),
                            m_analysis->m_textValues[static_cast<size_t>(i)].c_str()));
        y += rows * ch + ch;
    }
    return y;
}

std::optional<SheetStart> CViewPointExceptionComponent::LaySheet(const Frame& f, int sheet, const SheetStart& start,
                                                                 CDrawContext* dc, int sheets) const
{
    const int cw = f.cw, ch = f.ch, x0 = f.x0;
    auto text = [dc](int x, int y, const std::string& s) {
        if (dc)
            dc->TextOut(x, y, s);
    };
    int y = LayHeading(f, sheet, sheets, dc);
    const int S = std::max(0, m_analysis->m_sectionCount);
    // T is the analysis's own count of points out over all rows. When it is zero, the notice
    // replaces the column headings and no summary block follows.
    int T = 0;
    for (int row = 0; row < S; ++row)
        T += m_analysis->CountPointsOutOfTolerance(row);
    if (T < 1) {
        text(x0 + 16 * cw, y, FormatMessage(kMsgNoneOut));
    } else {
        std::string h[6];
        for (int i = 0; i < 6; ++i)
            h[i] = FormatMessage(kHeadings[i]);
        text(x0 + 16 * cw, y,
             FormatText("%9s %9s %9s %9s %9s %9s", h[0].c_str(), h[1].c_str(), h[2].c_str(), h[3].c_str(), h[4].c_str(),
                        h[5].c_str()));
    }
    y += ch;
    if (dc && f.printing)
        DebugPrint(0, "printing start %d", start.block);

    // Blocks: the rows with points out; the closing count is one block more.
    const int lastBlock = T > 0 ? S + 1 : S;
    bool first = true;
    for (int block = start.block; block < lastBlock; ++block) {
        const int from = block == start.block ? start.line : 0;
        if (block == S) {
            // The summary needs two lines. place.movesOn sends it, like any block, to the next
            // sheet.
            const BlockPlace place = PlaceBlock(f.breaks, first, y + 2 * ch, y + 2 * ch, ch, 1);
            if (place.movesOn)
                return SheetStart{block, 0};
            int banded = 0;
            // OutPoints is called here only to total the banded points over all rows.
            for (int row = 0; row < S; ++row)
                OutPoints(row, &banded);
            y += ch;
            text(x0, y, FormatMessage(kMsgSummary) + FormatText(" %d / %d", T, banded));
            y += ch;
            break;
        }
        if (m_analysis->CountPointsOutOfTolerance(block) < 1)
            continue;
        const std::vector<OutPoint> points = OutPoints(block);
        const int n = static_cast<int>(points.size());
        // left is the number of this row's points not yet written on earlier sheets.
        const int left = std::max(0, n - from);
        // The fit test keeps a line to spare below the block, as the listing always has.
        const BlockPlace place = PlaceBlock(f.breaks, first, y + (left + 2) * ch, y + 2 * ch, ch, left);
        if (place.movesOn)
            return SheetStart{block, 0};
        // Each block begins after a blank line, which GetHeight counts as the extra line per row.
        y += ch;
        const CSection* section = RowSection(block);
        const int pointCount = section ? section->GetNominalPointCount() : 0;
        const int decimals = m_analysis->m_decimals;
        // Writes place.lines points, starting at from.
        for (int i = from; i < from + place.lines; ++i) {
            const OutPoint& p = points[static_cast<size_t>(i)];
            text(x0 + 16 * cw, y,
                 FormatText("%9s %9s %9s %9s %9s %9s", RowName(block).c_str(),
                            FormatText("%9d", PointNumber(p.index, pointCount)).c_str(),
                            FormatText("%9.*f", decimals, p.deviation).c_str(),
                            FormatText("%9.*f", decimals, p.upper).c_str(),
                            FormatText("%9.*f", decimals, p.lower).c_str(),
                            FormatText("%9.*f", decimals, p.excess).c_str()));
            y += ch;
        }
        first = false;
        // A row cut short resumes on the next sheet at the same block and at the first unwritten
        // point.
        if (from + place.lines < n)
            return SheetStart{block, from + place.lines};
    }
    // nullopt means everything fit, so no further sheet is needed.
    return std::nullopt;
}

void CViewPointExceptionComponent::Draw(int index, int printPage, CDrawContext& dc, const DrawRect& page)
{
    if (!m_analysis || !m_analysis->m_calculated)
        return;
    Frame f;
    // The previous font and colour are restored at the end of Draw.
    const CDrawFont previous = SelectFont(dc, GetRect(index, page), f);
    const DrawColor previousColor = dc.SetTextColor(MakeDrawColor(0, 0, 0));
    if (!IsListed()) {
        // The sheet names its part as a listing's first sheet does, the notice below.
        const int previousAlign = dc.SetTextAlign(TA_LEFT | TA_TOP);
        const int y = LayHeading(f, 1, 1, &dc);
        dc.SetTextAlign(previousAlign);
        // The notice is longer than a listing line: a narrower font when it would not fit.
        const std::string notice = FormatMessage(kMsgNoList);
        const int length = static_cast<int>(notice.size()) + 2;
        // With a 80-character notice, length is 82. With 20-unit cells on 1520 units it does not
        // fit, so w becomes 1520/82 = 18.
        if (length * f.cw > f.rect.Width()) {
            const int w = std::max(1, f.rect.Width() / length);
            DrawSize size;
            SelectReportFont(dc, (w * 3) / 2, w, size);  // the previous font is restored below
        }
        const int centreAlign = dc.SetTextAlign(TA_CENTER | TA_TOP);
        dc.TextOut((f.rect.left + f.rect.right) / 2, y, notice);
        dc.SetTextAlign(centreAlign);
    } else {
        const int previousAlign = dc.SetTextAlign(TA_LEFT | TA_TOP);
        const int rows = std::max(0, m_analysis->m_sectionCount);
        if (!f.printing) {
            // The screen has no sheets, so the whole list is laid out as sheet 1 from the first
            // block.
            LaySheet(f, 1, {}, &dc, 1);
        } else {
            // The plan is rebuilt on every printed draw, using measuring passes with no context.
            const int sheets = m_plan.Build({dc.GetDeviceKind(), f.rect, {f.cw, f.ch}},
                                            [&](int sheet, const SheetStart& s) { return LaySheet(f, sheet, s, nullptr, 0); });
            const int viewSheets = GetOwnerView() ? GetOwnerView()->GetPrintPageCount() : 0;
            SheetStart start;
            if (m_plan.GetStart(printPage, start)) {
                // The page count shown is the larger of the view's count and the plan's.
                const std::optional<SheetStart> next = LaySheet(f, printPage, start, &dc, std::max(viewSheets, sheets));
                // m_nextRow changes only when the plan has a start for this page. After the last
                // block it becomes rows+1.
                m_nextRow = next ? next->block : rows + 1;
            }
        }
        dc.SetTextAlign(previousAlign);
    }
    dc.SetTextColor(previousColor);
    dc.SelectFont(previous);
}

int CViewPointExceptionComponent::GetPageCount(CDrawContext& dc, const DrawRect& page)
{
    // Without a calculated, listed analysis there is one sheet.
    if (!m_analysis || !m_analysis->m_calculated || !IsListed())
        return 1;
    Frame f;
    const CDrawFont previous = SelectFont(dc, GetRect(1, page), f);
    // The frame is forced into its printing form whatever the context is, so the count is always a
    // count of paper sheets.
    f.printing = true;
    f.breaks = {true, f.rect.bottom};
    f.x0 = f.rect.left + (f.rect.Width() - 76 * f.cw) / 2;
    const int sheets = m_plan.Build({DeviceKind::Printer, f.rect, {f.cw, f.ch}},
                                    [&](int sheet, const SheetStart& s) { return LaySheet(f, sheet, s, nullptr, 0); });
    dc.SelectFont(previous);
    return std::max(1, sheets);
}

double CViewPointExceptionComponent::GetHeight(int index, double runningBottom, CDrawContext& dc, const DrawRect& page)
{
    if (!m_analysis || page.Height() <= 0)
        return 0.0;
    Frame f;
    dc.SelectFont(SelectFont(dc, GetRect(index, page), f));
    // The notice: the heading, a blank line and the notice's line.
    int lines = std::max(6, PairRows(f) + 5);
    if (IsListed()) {
        lines = PairRows(f) + 9;
        for (int row = 0; row < m_analysis->m_sectionCount; ++row) {
            const int k = m_analysis->CountPointsOutOfTolerance(row);
            // Each row with k points out adds its k lines plus its blank line. With 2 pair rows
            // and rows of 3, 0 and 5 points out, this gives 2+9+4+6 = 21 lines.
            if (k > 0)
                lines += k + 1;
        }
    }
    double result = static_cast<double>(lines) * f.ch / page.Height();
    // On paper the component is cut to end at 0.98 of the page. From 0.5, a height of 0.6 becomes
    // 0.48.
    if (f.printing && runningBottom + result > 0.98)
        result = 0.98 - runningBottom;
    return result;
}
