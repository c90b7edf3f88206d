/*
 * Lays out an analysis file's results as a text report of measured, nominal, deviation, plus and
 * minus tolerance and out-of-tolerance columns. On screen it is one continuous layout; on paper it
 * is split over sheets. SelectFont fixes a character grid (Frame) so that the widest line fits.
 * LaySheet then walks the heading, the key/value pairs and the blocks of lines, drawing when it
 * has a context and only measuring when it has none. m_plan.Build receives a lambda that lays one
 * sheet from a start and returns where the next begins, or nothing at the end; Draw and
 * GetPageCount both build that plan. Blocks are sections, or calculations when the flavor asks for
 * it, with DIMENSION lines as a final block.
 */
#include "report/ViewCmmComponent.h"

#include <algorithm>

#include "analysis/AnalysisFile.h"
#include "datafiles/Keyword.h"
#include "output/CmmLines.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "report/PageView.h"
#include "report/ReportText.h"

namespace {

constexpr int kMsgMeasured = 10067;
constexpr int kMsgPart = 10112;
constexpr int kMsgSection = 10159;
constexpr int kMsgName = 10228;
constexpr int kMsgCalculation = 10268;
// These are the six column headings: the measured message and then five further message numbers,
// each fetched through FormatMessage.
constexpr int kHeadings[6] = {kMsgMeasured, 1105, 1106, 1107, 1108, 1109};
// A nominal or tolerance below this counts as unset and prints as a blank field.
constexpr double kUnsetBelow = -1e10;
// An m_extra equal to this prints as a blank 10-character field rather than a number.
constexpr double kNothingOutside = 1e20;

// The blank field is nine characters wide, matching the %9s columns of the header.
const std::string kBlank9(9, ' ');

// Returns the keyword's index only when it belongs to the characteristic group, and -1 for any
// other group or an unknown name.
int CodeOf(const char* name)
{
    int index = -1, group = -1;
    return FindKeyword(name, index, group) && group == KEYWORD_CHARACTERISTIC ? index : -1;
}

// The text after the path's last separator; the whole path when it has none past its start.
std::string FileNameOf(const std::string& path)
{
    const size_t p = path.find_last_of("/\\");
    return p == std::string::npos || p == 0 ? path : path.substr(p + 1);
}

// Each heading is right-aligned in nine characters with single spaces between, so the header is at
// least 59 characters and grows with any longer heading.
std::string ColumnHeader()
{
    std::string h[6];
    for (int i = 0; i < 6; ++i)
        h[i] = FormatMessage(kHeadings[i]);
    return FormatText("%9s %9s %9s %9s %9s %9s", h[0].c_str(), h[1].c_str(), h[2].c_str(), h[3].c_str(),
                      h[4].c_str(), h[5].c_str());
}

} // namespace

CViewCmmComponent::CViewCmmComponent(CAnalysisFile* analysis, int autoOutputMode)
    : CViewComponent(autoOutputMode), m_analysis(analysis)
{
}

// Clearing the plan drops the whole-report sheet starts, which no longer apply; in this mode
// GetPageCount returns 1 and Draw lays the one section on every sheet.
void CViewCmmComponent::SetSingleSection(int row)
{
    m_singleSection = true;
    m_sectionRow = row;
    m_plan.Clear();
}

bool CViewCmmComponent::IsAutoOutputReady()
{
    // Mode 2 asks for a complete drawing, and the drawn flag is always set: never ready.
    return AutoOutputReadyByMode(!m_drawn);
}

void CViewCmmComponent::GetName(std::string& text)
{
    text = FormatMessage(kMsgName);
}

bool CViewCmmComponent::ByCalculation() const
{
    return m_analysis && m_analysis->m_flavor && m_analysis->m_flavor->m_calcCmm != 0;
}

int CViewCmmComponent::Rows() const
{
    // The row count is bounded both by the stated section count and by the rows of cells actually
    // held, and never goes below zero, so every m_cells row index is in range.
    return std::max(0, std::min<int>(m_analysis->m_sectionCount, static_cast<int>(m_analysis->m_cells.size())));
}

int CViewCmmComponent::Columns() const
{
    // The column count is the smallest of m_calcCount and every row's cell count, so every cell of
    // the grid exists; with no rows it is m_calcCount clamped at zero.
    int q = std::max(0, m_analysis->m_calcCount);
    for (int s = 0; s < Rows(); ++s)
        q = std::min<int>(q, static_cast<int>(m_analysis->m_cells[static_cast<size_t>(s)].size()));
    return q;
}

int CViewCmmComponent::Dimensions() const
{
    return std::max(0, std::min<int>(m_analysis->m_dimensionCount, static_cast<int>(m_analysis->m_dimensionCells.size())));
}

void CViewCmmComponent::TextPairs(int& count, size_t& keyWidth, size_t& valueWidth) const
{
    // The pair count is bounded by the stated count and both vectors, and the two widths are the
    // longest key and longest value, which set the pitch of the pair grid.
    count = std::max(0, std::min({m_analysis->m_textCount, static_cast<int>(m_analysis->m_textKeys.size()),
                                  static_cast<int>(m_analysis->m_textValues.size())}));
    keyWidth = valueWidth = 0;
    for (size_t i = 0; i < static_cast<size_t>(count); ++i) {
        keyWidth = std::max(keyWidth, m_analysis->m_textKeys[i].size());
        valueWidth = std::max(valueWidth, m_analysis->m_textValues[i].size());
    }
}

std::string CViewCmmComponent::RowName(int row) const
{
    // A row's title is preferred, then the measurement record's name; a row beyond both gives an
    // empty name.
    const size_t r = static_cast<size_t>(row);
    if (r < m_analysis->m_rowTitles.size())
        return m_analysis->m_rowTitles[r];
    if (r < m_analysis->m_measRecords.size())
        return m_analysis->m_measRecords[r].m_name;
    return {};
}

std::string CViewCmmComponent::CellLine(int row, int column, int labelWidth, const std::string& label) const
{
    const CAnalysisCell& cell = m_analysis->m_cells[static_cast<size_t>(row)][static_cast<size_t>(column)];
    // An m_valid of 1 or more marks a measured value. With the flavor's DMS option set, a value of
    // 2 or -2 formats the fields as angles.
    const bool valid = cell.m_valid >= 1;
    const bool dms = m_analysis->m_flavor && m_analysis->m_flavor->m_options[CFlavorFile::OPT_DMS] != 0;
    const bool angle = dms && (cell.m_valid == 2 || cell.m_valid == -2);
    const int d = cell.m_decimals;
    const double deviation = cell.m_actual - cell.m_nominal;
    const double plus = cell.m_plusTol, minus = cell.m_minusTol;
    const double t = m_analysis->m_expandTol;
    CmmFields f;
    f[0] = valid ? CmmValue(cell.m_actual, d, angle) : kBlank9;
    f[1] = cell.m_nominal < kUnsetBelow ? kBlank9 : CmmValue(cell.m_nominal, d, angle);
    f[2] = valid ? CmmValue(deviation, d, angle) : kBlank9;
    f[3] = plus < kUnsetBelow ? kBlank9 : CmmValue(plus, d, angle);
    f[4] = minus < kUnsetBelow ? kBlank9 : CmmValue(minus, d, angle);
    // The last field is chosen in this order: an invalid cell is blank; the m_extra sentinel is
    // blank; any other nonzero m_extra is printed as given; a missing band (plus not above minus,
    // NaN included) shows question marks; a deviation past the band widened by t prints its
    // excess; otherwise a bar is drawn. For example, with minus -0.1, plus 0.1 and t 0, a
    // deviation of 0.15 prints 0.05.
    if (!valid)
        f[5] = kBlank9;
    else if (cell.m_extra == kNothingOutside)
        f[5] = std::string(10, ' ');
    else if (cell.m_extra != 0.0)
        f[5] = CmmValue(cell.m_extra, d, angle);
    else if (!(plus > minus))
        f[5] = " ?????????";
    else if (deviation < minus - t)
        f[5] = CmmValue(deviation - minus, d, angle);
    else if (deviation > plus + t)
        f[5] = CmmValue(deviation - plus, d, angle);
    else
        f[5] = CmmBar(deviation, minus, plus);

    // A form judged by its method word 2 has no band of its own to show.
    static const int minForm = CodeOf("MINFORM");
    // Both keyword codes are looked up on the first call and reused afterwards.
    static const int maxForm = CodeOf("MAXFORM");
    if (m_analysis->m_flavor && static_cast<size_t>(column) < m_analysis->m_calcCodes.size()) {
        const int code = m_analysis->m_calcCodes[static_cast<size_t>(column)];
        // The code >= 0 test matters because an unknown keyword gives -1, which would equal a
        // column code of -1 and index m_characteristics out of range.
        if ((code == minForm || code == maxForm) && code >= 0 &&
            m_analysis->m_flavor->m_characteristics[static_cast<size_t>(code)].method == 2)
            f[3] = f[4] = f[5] = kBlank9;
    }
    return CmmLine(labelWidth, label, f);
}

std::string CViewCmmComponent::DimensionLine(int i, int labelWidth) const
{
    // Unlike a cell line, every field here is printed as a number, with no blanks for unset
    // values; the bar shows when the deviation lies inside the band widened by t on both sides.
    const CAnalysisCell& cell = m_analysis->m_dimensionCells[static_cast<size_t>(i)];
    const int d = cell.m_decimals;
    const double deviation = cell.m_actual - cell.m_nominal;
    const double plus = cell.m_plusTol, minus = cell.m_minusTol;
    const double t = m_analysis->m_expandTol;
    CmmFields f = {CmmNumber(cell.m_actual, d), CmmNumber(cell.m_nominal, d), CmmNumber(deviation, d),
                   CmmNumber(plus, d), CmmNumber(minus, d)};
    if (deviation >= minus - t && deviation <= plus + t)
        f[5] = CmmBar(deviation, minus, plus);
    else if (deviation < minus - t)
        f[5] = CmmNumber(deviation - minus, d);
    else
        f[5] = CmmNumber(deviation - plus, d);
    // The label is cut to the label width before the line is built.
    return CmmLine(labelWidth, cell.m_label.substr(0, static_cast<size_t>(labelWidth)), f);
}

int CViewCmmComponent::WidestLine() const
{
    // The lines are 80 to 81 characters at 3 decimals (a 10-character heading such as
    // "Out of Tol" widens its column) and grow with the decimals.
    const bool byCalc = ByCalculation() && !m_singleSection;
    // Label widths are 15 characters by calculation and 20 by section; the header starts one
    // character further in (16 or 21), so the header line is the first width to beat.
    const int labelWidth = byCalc ? 15 : 20;
    size_t widest = static_cast<size_t>(byCalc ? 16 : 21) + ColumnHeader().size();
    const int S = Rows(), Q = Columns();
    std::string label;
    for (int row = 0; row < S; ++row)
        for (int column = 0; column < Q; ++column) {
            // Every cell line is formatted in full to measure it, so the cost grows with rows
            // times columns.
            m_analysis->GetCalcLabel(row, column, 20, label);
            widest = std::max(widest, CellLine(row, column, labelWidth, label).size());
        }
    for (int i = 0; i < Dimensions(); ++i)
        widest = std::max(widest, DimensionLine(i, labelWidth).size());
    return static_cast<int>(widest);
}

CDrawFont CViewCmmComponent::SelectFont(CDrawContext& dc, const DrawRect& rect, Frame& frame) const
{
    frame.rect = rect;
    frame.printing = dc.IsPrinting();
    // The report's own widths (76 characters centred in 84 on paper, 76 on the screen)
    // unless its lines are wider: then the font shrinks so that every line fits whole.
    const int columns = std::max(76, WidestLine());
    // On paper the grid is columns + 8 characters wide. For example, a rect 8400 wide with 76
    // columns gives w = 8400 / 84 = 100 and asks for a font 150 high; the screen divides by
    // columns + 1.
    const int w = rect.Width() / (frame.printing ? columns + 8 : columns + 1);
    DrawSize size;
    const CDrawFont previous = SelectReportFont(dc, (3 * w) / 2, w, size);
    frame.X = std::max(1, size.cx);
    frame.Y = std::max(1, size.cy);
    // On paper the text block is centred: width 8400, X 100 and 76 columns give x0 = left + 400.
    // On the screen it starts half a character in.
    frame.x0 = frame.printing ? rect.left + (rect.Width() - columns * frame.X) / 2 : rect.left + frame.X / 2;
    frame.breaks = {frame.printing, rect.bottom};
    return previous;
}

std::optional<SheetStart> CViewCmmComponent::LaySheet(const Frame& f, int sheet, const SheetStart& start,
                                                      CDrawContext* dc, int sheets) const
{
    const int X = f.X, Y = f.Y, x0 = f.x0;
    // With no context the lambda does nothing, so LaySheet only advances y and reports where the
    // sheet ends.
    auto text = [dc](int x, int y, const std::string& s) {
        if (dc)
            dc->TextOut(x, y, s);
    };
    const bool byCalc = ByCalculation() && !m_singleSection;
    const int S = Rows(), Q = Columns();
    int y = f.rect.top;

    if (!m_singleSection) {
        // Continuation sheets start with the file name and page count, followed by a gap of one
        // and a half lines.
        if (f.printing && sheet > 1) {
            text(x0, y, FileNameOf(m_analysis->GetPathName()) + FormatText("   Page %d of %d", sheet, sheets));
            y += (3 * Y) / 2;
        }
        text(x0, y,
             FormatMessage(kMsgPart) + " = " + m_analysis->m_partName + "    " + FormatReportDate(m_analysis->m_date) +
                 " " + FormatReportTime(m_analysis->m_date));
        y += Y;
        int P = 0;
        size_t a = 0, b = 0;
        TextPairs(P, a, b);
        const int pitch = static_cast<int>(a + b);
        // g is how many pair columns fit at pitch + 6 characters each, and r is the rows needed.
        // For example, 7 pairs with key 8 and value 12 give pitch 20; width 8400 with X 100 gives
        // g = 3 and r = 3. Pairs fill down each column first, and columns are placed pitch + 5
        // apart.
        const int g = std::max(1, f.rect.Width() / ((pitch + 6) * X));
        const int r = (P + g - 1) / g;
        for (int i = 0; i < P; ++i)
            text(x0 + (i / r) * (pitch + 5) * X, y + (i % r) * Y,
                 FormatText("%-*s = %s", static_cast<int>(a), m_analysis->m_textKeys[static_cast<size_t>(i)].c_str(),
                            m_analysis->m_textValues[static_cast<size_t>(i)].c_str()));
        y += r * Y + Y / 2;
    }
    text(x0 + (byCalc ? 16 : 21) * X, y, ColumnHeader());

    // Blocks: the sections (or calculations), in single-section mode the one row; the
    // DIMENSION lines follow as one block more.
    const bool single = m_singleSection;
    // In single-section mode there is one block when the row is in range and none otherwise.
    const int blocks = single ? (m_sectionRow >= 0 && m_sectionRow < S ? 1 : 0) : byCalc ? Q : S;
    const int D = single ? 0 : Dimensions();
    const int lastBlock = blocks + (D > 0 ? 1 : 0);
    const int labelWidth = byCalc ? 15 : 20;
    bool first = true;
    for (int block = start.block; block < lastBlock; ++block) {
        const int from = block == start.block ? start.line : 0;
        const bool trailing = block == blocks;
        const int lines = trailing ? D : byCalc ? S : Q;
        // The dimension block opens with half a line of space; other blocks take two lines, a line
        // and a half above the title and half a line below it.
        const int head = trailing ? Y / 2 : (3 * Y) / 2 + Y / 2;
        // Each line is written one pitch below the position before it, top-aligned, so
        // the rest ends a line below its last position.
        const int left = std::max(0, lines - from);
        // PlaceBlock receives the bottom needed for the rest of the block and the bottom needed
        // for its head and one line. If it moves the block on, the next sheet starts at the
        // block's first line, title included; otherwise place.lines lines are laid from from.
        const BlockPlace place = PlaceBlock(f.breaks, first, y + head + left * Y + Y, y + head + 2 * Y, Y, left);
        if (place.movesOn)
            return SheetStart{block, 0};
        if (trailing) {
            y += Y / 2;
        } else {
            y += (3 * Y) / 2;
            if (byCalc) {
                std::string label;
                m_analysis->GetCalcLabel(0, block, 50, label);
                text(x0, y, FormatMessage(kMsgCalculation) + " " + label);
            } else {
                const int row = single ? m_sectionRow : block;
                text(x0, y, FormatMessage(kMsgSection) + " " + RowName(row));
            }
            y += Y / 2;
        }
        for (int i = from; i < from + place.lines; ++i) {
            y += Y;
            // When only measuring, each line still advances y so the sheet ends where a drawing
            // would.
            if (!dc)
                continue;
            if (trailing) {
                text(x0, y, DimensionLine(i, labelWidth));
            } else if (byCalc) {
                text(x0, y, CellLine(i, block, labelWidth, RowName(i)));
            } else {
                const int row = single ? m_sectionRow : block;
                std::string label;
                m_analysis->GetCalcLabel(row, i, 20, label);
                text(x0, y, CellLine(row, i, labelWidth, label));
            }
        }
        first = false;
        // When the block did not fit, the next sheet resumes at its first unlaid line.
        if (from + place.lines < lines)
            return SheetStart{block, from + place.lines};
    }
    // No start means everything has been laid, so this is the last sheet.
    return std::nullopt;
}

void CViewCmmComponent::Draw(int index, int printPage, CDrawContext& dc, const DrawRect& page)
{
    // Nothing is drawn before the analysis is calculated, and m_drawn stays false.
    if (!m_analysis || !m_analysis->m_calculated)
        return;
    m_drawn = true;
    Frame f;
    const CDrawFont previous = SelectFont(dc, GetRect(index, page), f);
    const int previousAlign = dc.SetTextAlign(TA_LEFT | TA_TOP);
    const DrawColor previousColor = dc.SetTextColor(MakeDrawColor(0, 0, 0));
    // The screen lays the whole report in one pass as sheet 1.
    if (!f.printing) {
        LaySheet(f, 1, {}, &dc, 1);
    } else {
        // The plan is rebuilt on each printed drawing with this context's device kind, rectangle
        // and character size.
        const int sheets = m_plan.Build({dc.GetDeviceKind(), f.rect, {f.X, f.Y}}, [&](int sheet, const SheetStart& s) {
            return LaySheet(f, sheet, s, nullptr, 0);
        });
        // The "of" total in the sheet header is the larger of the view's page count and this
        // component's own sheet count.
        const int viewSheets = GetOwnerView() ? GetOwnerView()->GetPrintPageCount() : 0;
        SheetStart start;
        if (m_singleSection)
            LaySheet(f, 1, {}, &dc, 1);
        else if (m_plan.GetStart(printPage, start))
            LaySheet(f, printPage, start, &dc, std::max(viewSheets, sheets));
    }
    dc.SetTextColor(previousColor);
    dc.SetTextAlign(previousAlign);
    dc.SelectFont(previous);
}

int CViewCmmComponent::GetPageCount(CDrawContext& dc, const DrawRect& page)
{
    // The flag is reset on each count and stays false on every early return.
    m_dimensionsOnOwnPage = false;
    if (!m_analysis || !m_analysis->m_calculated || m_singleSection)
        return 1;
    Frame f;
    const CDrawFont previous = SelectFont(dc, GetRect(1, page), f);
    // The count is for paper whatever the context measuring it.
    f.printing = true;
    f.breaks = {true, f.rect.bottom};
    // The recentring mirrors SelectFont's paper layout, because the context may be the screen's.
    f.x0 = f.rect.left + (f.rect.Width() - std::max(76, WidestLine()) * f.X) / 2;
    const int sheets = m_plan.Build({DeviceKind::Printer, f.rect, {f.X, f.Y}},
                                    [&](int sheet, const SheetStart& s) { return LaySheet(f, sheet, s, nullptr, 0); });
    dc.SelectFont(previous);
    const int blocks = ByCalculation() ? Columns() : Rows();
    SheetStart last;
    // The flag is set when the last sheet begins with the dimension block at its first line,
    // meaning the DIMENSION lines moved onto a sheet of their own.
    m_dimensionsOnOwnPage = sheets > 1 && m_plan.GetStart(sheets, last) && last == SheetStart{blocks, 0};
    return std::max(1, sheets);
}

double CViewCmmComponent::GetHeight(int index, double runningBottom, CDrawContext& dc, const DrawRect& page)
{
    if (!m_analysis || page.Height() <= 0)
        return 0.0;
    Frame f;
    // The previous font is selected back at once; only the frame's grid is needed here.
    dc.SelectFont(SelectFont(dc, GetRect(index, page), f));
    const int S = Rows(), Q = Columns(), D = Dimensions();
    int lines = 0;
    if (m_singleSection) {
        // The column header and the one section block.
        lines = Q + 3;
    } else {
        int P = 0;
        size_t a = 0, b = 0;
        TextPairs(P, a, b);
        const int g = std::max(1, f.rect.Width() / ((static_cast<int>(a + b) + 6) * f.X));
        const int r = (P + g - 1) / g;
        // This estimates the line count. For example, with 3 sections, 10 columns and 2 pair rows,
        // the section layout gives 2 + 12 * 3 + 6 = 44 lines, and D dimension lines add D + 1
        // more.
        lines = ByCalculation() ? r + 6 + (S + 2) * Q : r + (Q + 2) * S + 6;
        if (D > 0)
            lines += D + 1;
    }
    // The screen height adds ten spare lines and is given as a fraction of the page height: Y 20,
    // 44 lines and page height 1000 give 54 * 20 / 1000 = 1.08.
    if (!f.printing)
        return static_cast<double>(f.Y) * (lines + 10) / page.Height();
    double result = static_cast<double>(f.Y) * lines / page.Height();
    // On paper the height is clipped so that the running bottom plus this height never passes 0.98
    // of the page.
    if (runningBottom + result > 0.98)
        result = 0.98 - runningBottom;
    return result;
}
