/*
 * Draws an analysis's zone-form deviations as a framed table in one of three modes, chosen by
 * GetMode from SetSection and the recipe option: one section's banded points, every section that
 * has a band, or the analysis's summary matrix. Value widths flow from WidestValue through
 * ValueField to CellChars, and both GetHeight and the Draw methods size the character cell from
 * those widths and a line count. GetHeight clears the sheet plan m_run for any index but 0, so
 * PlaceOverSheets, which calls GetHeight itself, must run after the layout and before Draw. Draw
 * reads m_run only when it prints the all-sections table, and it fetches the tolerance colours
 * anew on every call.
 */
#include "report/ViewZoneFormComponent.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "airfoil/Section.h"
#include "airfoil/Sorvi.h"
#include "analysis/AnalysisFile.h"
#include "geometry/Settings.h"
#include "geometry/TextRoutines.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "report/PrinterDefaults.h"
#include "report/ReportText.h"

namespace {

// Message identifiers passed to FormatMessage for the two side labels of a summary row, the table
// title and the component name.
enum { kMsgSideB = 10005, kMsgSideA = 10006, kMsgTitle = 10133, kMsgName = 10305 };

// Columns of the tables, in characters.
constexpr int kCell = 12;     // point number and deviation
constexpr int kNameCol = 11;  // row name
constexpr int kValueCol = 8;  // summary value

// Rounds up, and a divisor of zero or less yields 0 instead of dividing. Example: 25 points at 10
// cells a line give (25 + 9) / 10 = 3 lines.
int CeilDiv(int a, int b)
{
    return b > 0 ? (a + b - 1) / b : 0;
}

// Moves the pen before drawing, so no stroke joins this segment to the previous one.
void Line(CDrawContext& dc, int x1, int y1, int x2, int y2)
{
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
}

} // namespace

// The colours are read from the settings when a Colors is built; Draw builds one per call, so a
// changed setting shows at the next drawing.
struct CViewZoneFormComponent::Colors {
    DrawColor plusIn = GetSettingColor("PlusInTolColor", 0x00FF00);
    DrawColor minusIn = GetSettingColor("MinusInTolColor", 0x00FF00);
    DrawColor plusOut = GetSettingColor("PlusOutTolColor", 0x0000FF);
    DrawColor minusOut = GetSettingColor("MinusOutTolColor", 0x0000FF);

    // d: the deviation, a..b its band, e the tolerance widening.
    DrawColor Of(double d, double a, double b, double e) const
    {
        // Outside the band widened by e on either side, the deviation takes that side's out
        // colour. Example: with a -0.2, b 0.2 and e 0.05, a d of -0.3 is below -0.25 and gets
        // minusOut.
        if (d < a - e)
            return minusOut;
        if (d > b + e)
            return plusOut;
        // Inside the widened band only the sign decides, so a deviation of exactly 0 counts as
        // plus.
        return d < 0.0 ? minusIn : plusIn;
    }
};

// The option is read once, here. With no analysis or no flavor it stays 0, which selects the
// summary mode unless a section is set.
CViewZoneFormComponent::CViewZoneFormComponent(const CAnalysisFile* analysis) : CViewComponent(0), m_analysis(analysis)
{
    if (analysis && analysis->m_flavor)
        m_zoneFormOption = analysis->m_flavor->m_options[CFlavorFile::OPT_ZONEFORM];
}

void CViewZoneFormComponent::GetName(std::string& text)
{
    text = FormatMessage(kMsgName);
}

CViewZoneFormComponent::Mode CViewZoneFormComponent::GetMode() const
{
    // A section set through SetSection wins over the recipe option.
    if (m_singleSection)
        return Mode::OneSection;
    return m_zoneFormOption == 2 ? Mode::AllSections : Mode::Summary;
}

int CViewZoneFormComponent::Budget(bool printing)
{
    // Used as the divisor of the page width for the first character width: a 930-pixel portrait
    // screen page gives 930 / 93 = 10 pixels.
    return (IsLandscapePaper() ? 120 : 93) + (printing ? 3 : 0);
}

bool CViewZoneFormComponent::HasDeviations() const
{
    return m_analysis && !m_analysis->m_nomPointDev.empty();
}

const CSection* CViewZoneFormComponent::RowSection(int row) const
{
    // A row outside m_rowModelIndex, or a missing analysis or model, yields null instead of an
    // index past the end.
    if (!m_analysis || !m_analysis->m_model || row < 0 || row >= static_cast<int>(m_analysis->m_rowModelIndex.size()))
        return nullptr;
    return m_analysis->m_model->GetSection(m_analysis->m_rowModelIndex[static_cast<size_t>(row)]);
}

int CViewZoneFormComponent::FindRow(const CSection* section) const
{
    if (!m_analysis || !section)
        return -1;
    // A linear search by pointer identity over the analysis rows; the first row that maps to the
    // section is taken.
    for (int row = 0; row < m_analysis->m_sectionCount; ++row)
        if (RowSection(row) == section)
            return row;
    return -1;
}

int CViewZoneFormComponent::PointCount(int row, const CSection* section) const
{
    if (!HasDeviations() || !section || row < 0 || row >= static_cast<int>(m_analysis->m_nomPointDev.size()))
        return 0;
    const int deviations = static_cast<int>(m_analysis->m_nomPointDev[static_cast<size_t>(row)].size());
    // Capped by both counts, so any point index below the result is valid both in the row's
    // deviation vector and in the section's nominal points.
    return std::min(section->GetNominalPointCount(), deviations);
}

bool CViewZoneFormComponent::PointBand(const CSection* section, int i, bool zavRule, double& a, double& b)
{
    // Cleared first, so a failed lookup leaves the caller a zero band.
    a = b = 0.0;
    if (!section->GetNominalTolerance(i, a, b))
        return false;
    // Under the rule, a band reaching past -0.9 and 0.9 collapses to 0 .. 0, so b > a fails: a
    // band of -1 .. 1 then counts as no band.
    if (zavRule && CustomerID == "ZAV" && a < -0.9 && b > 0.9)
        a = b = 0.0;
    return b > a;
}

int CViewZoneFormComponent::BandCount(const CSection* section, int points, bool zavRule)
{
    int n = 0;
    double a = 0.0, b = 0.0;
    for (int i = 0; i < points; ++i)
        if (PointBand(section, i, zavRule, a, b))
            ++n;
    return n;
}

// A row's title comes first; a row without one falls back to its measurement record's name, and
// otherwise to an empty name.
std::string CViewZoneFormComponent::RowName(int row) const
{
    const size_t r = static_cast<size_t>(row);
    if (r < m_analysis->m_rowTitles.size())
        return m_analysis->m_rowTitles[r];
    if (r < m_analysis->m_measRecords.size())
        return m_analysis->m_measRecords[r].m_name;
    return {};
}

std::vector<CViewZoneFormComponent::RowInfo> CViewZoneFormComponent::TakingRows() const
{
    std::vector<RowInfo> rows;
    if (!HasDeviations())
        return rows;
    // A row is listed only when it has deviations and at least one point band under the customer
    // rule.
    for (int row = 0; row < m_analysis->m_sectionCount; ++row) {
        const CSection* section = RowSection(row);
        const int points = PointCount(row, section);
        if (points > 0 && BandCount(section, points, true) > 0)
            rows.push_back({row, section, points});
    }
    return rows;
}

// Widths are measured on the text exactly as it is written at m_decimals, so -12.345 at three
// decimals counts 7 characters.
int CViewZoneFormComponent::WidestValue(Mode mode) const
{
    size_t widest = 0;
    if (!m_analysis)
        return 0;
    const int decimals = m_analysis->m_decimals;
    auto take = [&](double value) { widest = std::max(widest, FormatText("%.*f", decimals, value).size()); };
    double a = 0.0, b = 0.0;
    switch (mode) {
    // For one section, only points banded without the customer rule count, which are the points
    // DrawOneSection lists.
    case Mode::OneSection: {
        const int row = FindRow(m_section);
        if (!HasDeviations() || row < 0)
            break;
        const std::vector<double>& deviations = m_analysis->m_nomPointDev[static_cast<size_t>(row)];
        for (int i = 0; i < PointCount(row, m_section); ++i)
            if (PointBand(m_section, i, false, a, b))
                take(deviations[static_cast<size_t>(i)]);
        break;
    }
    // For all sections, only values DrawAllSections writes count: points of listed rows that are
    // banded under the customer rule.
    case Mode::AllSections:
        for (const RowInfo& r : TakingRows())
            for (int i = 0; i < r.points; ++i)
                if (PointBand(r.section, i, true, a, b))
                    take(m_analysis->m_nomPointDev[static_cast<size_t>(r.row)][static_cast<size_t>(i)]);
        break;
    case Mode::Summary: {
        const CMatrix* table = m_analysis->m_zoneForm[0].get();
        if (!table)
            break;
        // Both halves of a row: the columns below twice the values per half.
        const int shown = std::min(table->GetColumns(), 2 * (table->GetColumns() / 2));
        // DrawSummary writes values[u] and values[u + v] for u below v = columns / 2, which are
        // exactly these columns; with 21 columns, the last column is neither measured nor drawn.
        for (int row = 0; row < table->GetRows(); ++row)
            for (int c = 0; c < shown; ++c)
                take((*table)[row][c]);
        break;
    }
    }
    return static_cast<int>(widest);
}

int CViewZoneFormComponent::ValueField(Mode mode) const
{
    // The one-section value stands right after its point number: a blank always leads it.
    const int widest = WidestValue(mode) + (mode == Mode::OneSection ? 1 : 0);
    // Example: a widest one-section value of 9 characters gives max(7, 10) = 10, while narrower
    // values keep the field at 7.
    return std::max(7, widest);
}

int CViewZoneFormComponent::CellChars(Mode mode) const
{
    // A value ends at least half a character before the grid line that closes its cell.
    const int field = ValueField(mode);
    // Example: a field of 7 gives 12 characters for one section and for all sections, and 8 for
    // the summary; a field of 9 gives 13, 14 and 10.
    switch (mode) {
    case Mode::OneSection:
        return std::max(kCell, field + 4); // the value 3.5 characters in
    case Mode::AllSections:
        return std::max(kCell, field + 5); // the value 4 characters in
    case Mode::Summary:
        break;
    }
    return std::max(kValueCol, field + 1); // the value at the column's start
}

// Returns a fraction of the page height: the mode's line count times the height of the report
// font, picked from a character width of the page width over Budget. Any index but 0 drops the
// sheet plan, so a plan from PlaceOverSheets holds only until the next such layout.
double CViewZoneFormComponent::GetHeight(int index, double, CDrawContext& dc, const DrawRect& page)
{
    // A new layout: placed over sheets again only when it asks.
    if (index != 0)
        m_run = {};
    if (!m_analysis || page.Height() <= 0)
        return 0.0;
    const bool printing = dc.IsPrinting();
    int lines = 0;
    int cw0 = page.Width() / Budget(printing);
    // Only the one-section mode sets this, matching the one pixel that DrawOneSection adds to each
    // line.
    int extra = 0; // pixels added to each line
    const Mode mode = GetMode();
    switch (mode) {
    case Mode::OneSection: {
        if (!HasDeviations() || !m_section)
            return 0.0;
        // Landscape gives 13 classic cells a line and portrait 10, shared among cells of
        // CellChars. Example: portrait, 12-character cells and 25 banded points give 10 cells and
        // 3 lines.
        const int n = BandCount(m_section, m_section->GetNominalPointCount(), false);
        // Wider values, fewer cells a line.
        lines = CeilDiv(n, std::max(1, (IsLandscapePaper() ? 13 : 10) * kCell / CellChars(mode)));
        extra = 1;
        break;
    }
    case Mode::AllSections: {
        if (!HasDeviations())
            return 0.0;
        lines = AllSectionsLines(TakingRows());
        break;
    }
    case Mode::Summary: {
        const CMatrix* table = m_analysis->m_zoneForm[0].get();
        if (!table || table->GetRows() < 1 || table->GetColumns() / 2 < 1)
            return 0.0;
        // Each extra column character widens the divisor by ten, since ten value columns stand on
        // each line: a 9-character column on the screen divides by 93 + 10 = 103.
        cw0 = page.Width() / ((printing ? 96 : 93) + 10 * (CellChars(mode) - kValueCol));
        // One heading line per block of ten values, two lines per row and block, plus three: 15
        // values and 4 rows give 2 * 9 + 3 = 21 lines.
        lines = CeilDiv(table->GetColumns() / 2, 10) * (2 * table->GetRows() + 1) + 3;
        break;
    }
    }
    if (lines <= 0)
        return 0.0;
    DrawSize cell;
    // The font is asked for a cell 1.5 times as high as wide, and its actual height sets the line
    // height.
    dc.SelectFont(SelectReportFont(dc, cw0 * 3 / 2, cw0, cell));
    const int height = lines * (cell.cy + extra);
    if (mode == Mode::AllSections && !printing) {
        // On the screen the whole table is shown, in the cell it has in that height: the
        // page grows below it where it needs more.
        DrawRect rect = GetRect(index, page);
        // The rectangle starts where the layout places this component, so ScreenTableHeight fits
        // the table into the line-count height from that point.
        rect.top = page.top + static_cast<int>(page.Height() * GetTop(index));
        rect.bottom = rect.top + height;
        return std::max(height, ScreenTableHeight(dc, rect)) / static_cast<double>(page.Height());
    }
    return static_cast<double>(height) / page.Height();
}

// 120 classic characters of cells a line, divided by the actual cell width: 14-character cells
// give 8 cells, and four rows of 25 points then take 3 + 2 + 4 * 4 = 21 lines.
int CViewZoneFormComponent::AllSectionsLines(const std::vector<RowInfo>& rows) const
{
    const int cells = std::max(1, 10 * kCell / CellChars(Mode::AllSections));
    int lines = 3 + static_cast<int>(rows.size()) / 2;
    for (const RowInfo& r : rows)
        lines += CeilDiv(r.points, cells);
    return lines;
}

int CViewZoneFormComponent::ScreenTableHeight(CDrawContext& dc, const DrawRect& fitRect) const
{
    const std::vector<RowInfo> rows = TakingRows();
    int w = 0, h = 0, cells = 0;
    // Returns 0 when no row is listed or not one cell fits across; GetHeight then keeps its
    // line-count height.
    if (rows.empty() || !FitAllSections(dc, fitRect, rows, CellChars(Mode::AllSections), w, h, cells))
        return 0;
    DrawSize cell;
    dc.SelectFont(SelectFittingFont(dc, h, w, cell));
    // As DrawAllSections lays it out: the title and a blank line, each row's lines and half
    // a line after them (after the last row, between its closing line and the frame).
    const int lh = cell.cy + 1;
    int height = 2 * lh;
    for (const RowInfo& r : rows)
        height += CeilDiv(r.points, cells) * lh + lh / 2;
    return height;
}

DrawRect CViewZoneFormComponent::ScreenFitRect(CDrawContext& dc, const DrawRect& page, const DrawRect& rect) const
{
    // A table that fits its rectangle takes its cell from it, as ever.
    int needed = ScreenTableHeight(dc, rect);
    if (needed <= rect.Height())
        return rect;
    // A longer one was given the height it needs in the cell of the height the layout
    // first gives it (GetHeight), at this page's width: it keeps that cell, made smaller
    // while the table would still end below its rectangle (at another zoom a cell does
    // not scale exactly).
    const int cw0 = page.Width() / Budget(false);
    DrawSize cell;
    dc.SelectFont(SelectReportFont(dc, cw0 * 3 / 2, cw0, cell));
    DrawRect fit = rect;
    // Starts from the classic line count at the classic font, never past the given rectangle.
    fit.bottom = std::min(rect.bottom, rect.top + AllSectionsLines(TakingRows()) * cell.cy);
    // Each pass scales the height by the given height over the needed height and takes one pixel
    // more off. Example: 1000 pixels needing 900 against 800 become 1000 * 800 / 900 - 1 = 887. At
    // most eight passes run, and a height of 1 stops the loop.
    for (int pass = 0; pass < 8 && (needed = ScreenTableHeight(dc, fit)) > rect.Height() && fit.Height() > 1; ++pass)
        fit.bottom = fit.top + static_cast<int>(static_cast<long long>(fit.Height()) * rect.Height() / needed) - 1;
    return fit;
}

void CViewZoneFormComponent::Draw(int index, int printPage, CDrawContext& dc, const DrawRect& page)
{
    // Placed over sheets: this sheet's part of the table, in the cell chosen for it.
    const bool run = m_run.active && index != 0 && dc.IsPrinting() && GetMode() == Mode::AllSections;
    const int sheets = run ? static_cast<int>(m_run.starts.size()) : 1;
    // Page numbers outside the planned run are clamped to its first or its last sheet.
    const int sheet = run ? std::clamp(printPage, 1, sheets) : 0;
    DrawRect rect = run ? GetSheetRect(index, page, sheet) : GetRect(index, page);
    // On the last of several sheets, the frame ends where the plan found the table's end, not at
    // the layout rectangle's bottom.
    if (run && sheets > 1 && sheet == sheets)
        rect.bottom = page.top + static_cast<int>(page.Height() * m_run.lastBottom);
    // The frame is drawn before any data check, so missing data still shows an empty frame.
    dc.Rectangle(rect);
    // Text must not blank out the grid and frame lines it stands on.
    const BkMode previousMode = dc.SetBkMode(BkMode::Transparent);
    if (!m_analysis) {
        dc.SetBkMode(previousMode);
        return;
    }
    dc.SetTextColor(MakeDrawColor(0, 0, 0));
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    switch (GetMode()) {
    case Mode::OneSection:
        DrawOneSection(dc, rect, Colors{});
        break;
    case Mode::AllSections:
        // On the screen, the whole table takes its cell from ScreenFitRect. When printed, it fits
        // the rectangle itself, or uses the planned cell when it has a sheet number.
        DrawAllSections(dc, rect, sheet == 0 && !dc.IsPrinting() ? ScreenFitRect(dc, page, rect) : rect, Colors{},
                        sheet, page.Height());
        break;
    case Mode::Summary:
        DrawSummary(dc, rect);
        break;
    }
    // Set back to black, since the values leave the last tolerance colour selected.
    dc.SetTextColor(MakeDrawColor(0, 0, 0));
    dc.SetBkMode(previousMode);
}

// Writes each banded point as a cell holding its three-digit number and its coloured deviation;
// cells fill the lines from left to right, and the table is centred in the rectangle.
void CViewZoneFormComponent::DrawOneSection(CDrawContext& dc, const DrawRect& rect, const Colors& colors)
{
    const int row = FindRow(m_section);
    if (!HasDeviations() || row < 0)
        return;
    const std::vector<double>& deviations = m_analysis->m_nomPointDev[static_cast<size_t>(row)];
    const int points = PointCount(row, m_section);
    const int n = BandCount(m_section, points, false);
    if (n == 0)
        return;

    const bool printing = dc.IsPrinting();
    int W = rect.Width();
    int H = rect.Height();
    if (printing) {
        // Printing keeps a twentieth of the width and height free, so the centred table leaves a
        // margin inside the frame.
        W = W * 19 / 20;
        H = H * 19 / 20;
    }
    const int ppiX = dc.GetDeviceCaps(LOGPIXELSX);
    const int ppiY = dc.GetDeviceCaps(LOGPIXELSY);
    const int field = ValueField(Mode::OneSection);
    const int cellChars = CellChars(Mode::OneSection);
    int cells = 10;
    int budget = Budget(printing);
    int w = 0, h = 0;
    // The cell size and the cells per line depend on each other. Each pass starts from the width
    // over the current budget, averages the 1.5-times height with the height per line, lets
    // GetFontSize adjust the pair and then counts cells. The budget becomes the characters those
    // cells take, and the loop ends when the budget no longer changes or after five passes.
    for (int pass = 0; pass < 5; ++pass) {
        w = W / budget;
        h = w * 3 / 2;
        const int lines = CeilDiv(n, cells);
        // Example: a start height of 15 with 300 pixels over 3 lines averages to (15 + 100) / 2 =
        // 57.
        h = (h + H / lines) / 2;
        w = h * 2 / 3;
        GetFontSize(ppiX, ppiY, h, w);
        cells = w > 0 ? W / (cellChars * w) : 0;
        // Too narrow for one cell: only the frame remains.
        if (cells < 1)
            return;
        const int next = cellChars * cells + (printing ? 3 : 0);
        if (next == budget)
            break;
        budget = next;
    }
    const int lines = CeilDiv(n, cells);
    DrawSize cell;
    const CDrawFont previous = SelectFittingFont(dc, h, w, cell);
    const int cw = cell.cx;
    // One pixel of spacing per line, the same pixel GetHeight counts.
    const int lh = cell.cy + 1;
    const int tableWidth = cellChars * cells * cw;
    const int x0 = rect.left + (rect.Width() - tableWidth) / 2;
    const int y0 = rect.top + (rect.Height() - lines * lh) / 2;
    Line(dc, x0, y0, x0 + tableWidth, y0);

    const int decimals = m_analysis->m_decimals;
    const double e = m_analysis->m_expandTol;
    int k = 0;
    int y = y0;
    for (int i = 0; i < points; ++i) {
        double a = 0.0, b = 0.0;
        // This listing test ignores the customer rule, so a band that the rule collapses is still
        // listed and counted in n.
        if (!PointBand(m_section, i, false, a, b))
            continue;
        const int column = k % cells;
        if (column == 0) {
            // A new line begins after every cells listed points, and its top border and left edge
            // are drawn there. k counts only listed points, so skipped points leave no gap.
            y = y0 + (k / cells) * lh;
            Line(dc, x0, y, x0 + tableWidth, y);
            Line(dc, x0, y, x0, y + lh);
        }
        // The colour takes the customer's rule; the band test above does not.
        PointBand(m_section, i, true, a, b);
        const double d = deviations[static_cast<size_t>(i)];
        const int cx = x0 + column * cellChars * cw;
        dc.SetTextColor(MakeDrawColor(0, 0, 0));
        dc.TextOut(cx + cw / 2, y + 1, FormatText("%03d", i + 1));
        dc.SetTextColor(colors.Of(d, a, b, e));
        // The value starts 3.5 characters into its cell and is right-aligned in field characters;
        // the number starts half a character in.
        dc.TextOut(cx + cw * 7 / 2, y + 1, FormatText("%*.*f", field, decimals, d));
        // Each cell draws its own right edge.
        Line(dc, cx + cellChars * cw, y, cx + cellChars * cw, y + lh);
        ++k;
    }
    // A partly filled last line gets a right edge at the full table width, which closes its empty
    // cells; a full line ends on its last cell's own edge.
    if (n % cells != 0)
        Line(dc, x0 + tableWidth, y, x0 + tableWidth, y + lh);
    Line(dc, x0, y0 + lines * lh, x0 + tableWidth, y0 + lines * lh);
    dc.SelectFont(previous);
}

// The same fixed-point search as DrawOneSection, but the row-name column is taken from the width
// before cells are counted, and the line count includes the title, the gaps and every row's lines
// at the current cells per line.
bool CViewZoneFormComponent::FitAllSections(CDrawContext& dc, const DrawRect& rect, const std::vector<RowInfo>& rows,
                                            int cellChars, int& w, int& h, int& cells)
{
    const bool printing = dc.IsPrinting();
    int W = rect.Width();
    int H = rect.Height();
    if (printing) {
        W = W * 19 / 20;
        H = H * 19 / 20;
    }
    const int ppiX = dc.GetDeviceCaps(LOGPIXELSX);
    const int ppiY = dc.GetDeviceCaps(LOGPIXELSY);
    cells = 10;
    int budget = Budget(printing);
    for (int pass = 0; pass < 5; ++pass) {
        w = W / budget;
        h = w * 3 / 2;
        // The title and the half-line gaps take 3 + rows / 2 lines, so 5 rows add 5 lines.
        int lines = 3 + static_cast<int>(rows.size()) / 2;
        for (const RowInfo& r : rows)
            lines += CeilDiv(r.points, cells);
        h = (h + H / lines) / 2;
        w = h * 2 / 3;
        GetFontSize(ppiX, ppiY, h, w);
        // Example: W 1000, w 10 and 14-character cells give (1000 - 110) / 140 = 6 cells.
        cells = w > 0 ? (W - kNameCol * w) / (cellChars * w) : 0;
        if (cells < 1)
            return false;
        const int next = cellChars * cells + kNameCol + (printing ? 3 : 0);
        if (next == budget)
            break;
        budget = next;
    }
    return true;
}

// Draws the title and, for each listed row, a block of lines: the row name, then cells of point
// number and value; a sheet number limits the drawing to that sheet's planned lines.
void CViewZoneFormComponent::DrawAllSections(CDrawContext& dc, const DrawRect& rect, const DrawRect& fitRect,
                                             const Colors& colors, int sheet, int pageHeight)
{
    if (!HasDeviations())
        return;
    const std::vector<RowInfo> rows = TakingRows();
    const bool printing = dc.IsPrinting();
    const int field = ValueField(Mode::AllSections);
    const int cellChars = CellChars(Mode::AllSections);
    int w = 0, h = 0, cells = 0;
    if (sheet > 0) {
        // The cell as planned, on whatever device the page is drawn.
        h = std::max(1, static_cast<int>(m_run.cell * pageHeight + 1e-6));
        w = h * 2 / 3;
        cells = m_run.cells;
    } else if (!FitAllSections(dc, fitRect, rows, cellChars, w, h, cells)) {
        return;
    }
    DrawSize cell;
    const CDrawFont previous = SelectFittingFont(dc, h, w, cell);
    const int cw = cell.cx;
    const int lh = cell.cy + 1;
    const int half = cw / 2;
    const int tableChars = cellChars * cells + kNameCol;

    dc.SetTextAlign(TA_CENTER | TA_TOP);
    // The title heads every sheet, half a line below the rectangle's top, and the table starts two
    // lines down, as PlaceOverSheets assumed.
    dc.TextOut((rect.left + rect.right) / 2, rect.top + lh / 2, FormatMessage(kMsgTitle));
    dc.SetTextAlign(TA_LEFT | TA_TOP);

    // When printed, the table is centred; on the screen, it starts half a character in.
    const int x0 = printing ? rect.left + (rect.Width() - tableChars * cw) / 2 : rect.left + half;
    const int xEnd = x0 + tableChars * cw - half;
    int y = rect.top + 2 * lh;
    // The top border spans only the value cells, not the name column.
    Line(dc, x0 + kNameCol * cw - half, y, xEnd, y);

    // The table's lines on this sheet, counted over all rows.
    const size_t s = static_cast<size_t>(sheet);
    const int first = sheet > 0 ? m_run.starts[s - 1] : 0;
    const int last = sheet > 0 && s < m_run.starts.size() ? m_run.starts[s] : std::numeric_limits<int>::max();
    const int decimals = m_analysis->m_decimals;
    const double e = m_analysis->m_expandTol;
    int line = 0;
    for (const RowInfo& r : rows) {
        const int blockLines = CeilDiv(r.points, cells);
        // Clips this row's block to the sheet's range. The line counter advances over every row,
        // drawn or not, so blocks before the sheet move it on too.
        const int from = std::max(0, first - line);
        const int to = std::min(blockLines, last - line);
        line += blockLines;
        if (from >= to)
            continue;
        const std::vector<double>& deviations = m_analysis->m_nomPointDev[static_cast<size_t>(r.row)];
        // The row name, padded to 6 characters, is repeated on each line of its block.
        const std::string name = FormatText("%-6s", RowName(r.row).c_str());
        for (int l = from; l < to; ++l) {
            // The first line of a clipped block stays at the current y, which already lies below
            // the top border or the previous block's gap.
            if (l > from)
                y += lh;
            Line(dc, x0 - half, y, xEnd, y);
            Line(dc, x0 - half, y, x0 - half, y + lh);
            dc.SetTextColor(MakeDrawColor(0, 0, 0));
            dc.TextOut(x0, y + 1, name);
            Line(dc, x0 + kNameCol * cw - half, y, x0 + kNameCol * cw - half, y + lh);
            for (int i = l * cells; i < std::min(r.points, (l + 1) * cells); ++i) {
                const int cx = x0 + (kNameCol + (i % cells) * cellChars) * cw;
                dc.SetTextColor(MakeDrawColor(0, 0, 0));
                // The point number is written for every point of the row, but the value only where
                // the customer rule leaves a band.
                dc.TextOut(cx, y + 1, FormatText("%03d", i + 1));
                double a = 0.0, b = 0.0;
                if (PointBand(r.section, i, true, a, b)) {
                    const double d = deviations[static_cast<size_t>(i)];
                    dc.SetTextColor(colors.Of(d, a, b, e));
                    // The value starts 4 characters in, after the number.
                    dc.TextOut(cx + 4 * cw, y + 1, FormatText("%*.*f", field, decimals, d));
                }
                Line(dc, cx + cellChars * cw - half, y, cx + cellChars * cw - half, y + lh);
            }
            // Closes a partly filled last line at the table's right end.
            if (l == blockLines - 1 && r.points % cells != 0)
                Line(dc, xEnd, y, xEnd, y + lh);
        }
        // Each block drawn on a sheet ends with a bottom line and half a line of gap, even a block
        // that the sheet's range cuts off.
        y += lh;
        Line(dc, x0 - half, y, xEnd, y);
        y += lh / 2;
    }
    dc.SelectFont(previous);
}

// Keeps the printed all-sections table in its one-piece layout or splits it over sheets; when it
// splits, it stores the plan in m_run and reports the sheet count, any move to the next sheet and
// the last bottom through run. Returns false for a one-piece table, for other modes, on the screen
// and for index 0.
bool CViewZoneFormComponent::PlaceOverSheets(int index, CDrawContext& dc, const DrawRect& page, double top,
                                             double continuedTop, SheetRun& run)
{
    // Cleared first, so a refusal leaves Draw no plan.
    m_run = {};
    if (index == 0 || !dc.IsPrinting() || GetMode() != Mode::AllSections)
        return false;
    const std::vector<RowInfo> rows = TakingRows();
    const int pageH = page.Height();
    if (rows.empty() || pageH <= 0)
        return false;
    const int cellChars = CellChars(Mode::AllSections);
    const int floor = MinTextPixels(dc);

    // As one piece: the height the layout gives it, the cell Draw fits into that. Readable
    // and fitting below the others, or whole on the next sheet, it keeps that layout.
    const double height = GetHeight(index, 0.0, dc, page);
    DrawRect rect = GetRect(index, page);
    rect.top = page.top + static_cast<int>(pageH * top);
    rect.bottom = page.top + static_cast<int>(pageH * (top + height));
    int w = 0, h = 0, cells = 0;
    if (!FitAllSections(dc, rect, rows, cellChars, w, h, cells))
        return false;
    DrawSize fitted;
    dc.SelectFont(SelectFittingFont(dc, h, w, fitted));
    // The table stays in one piece when its fitted font reaches the floor and it either ends on
    // this sheet or fits whole below the continued top.
    if (fitted.cy >= floor && (top + height <= 1.0 || height <= 1.0 - continuedTop))
        return false;

    // Over sheets: the fewest sheets at the smallest readable cell, then the largest cell
    // (by the width, as the table's own fit) that needs no more of them.
    const int W = rect.Width() * 19 / 20;
    // Width as printing fits it, with a twentieth kept free. The largest cell is the classic
    // budget's cell as GetFontSize adjusts it.
    int largestW = W / Budget(true);
    int largest = largestW * 3 / 2;
    GetFontSize(dc.GetDeviceCaps(LOGPIXELSX), dc.GetDeviceCaps(LOGPIXELSY), largest, largestW);
    struct Plan {
        bool ok = false;
        bool nextSheet = false;
        int cells = 0;
        int cy = 0;
        std::vector<int> starts;
        int bottom = 0; // pixels: the table's end on its last sheet
    };
    const int firstTop = page.top + static_cast<int>(pageH * top);
    const int nextTop = page.top + static_cast<int>(pageH * continuedTop);
    // Simulates the sheets for one cell height: selects the fitting font, counts cells across,
    // then walks every table line and starts a new sheet when the next line would not end half a
    // line above the page bottom.
    auto plan = [&](int cellHeight) {
        Plan p;
        int fh = cellHeight, fw = cellHeight * 2 / 3;
        DrawSize c;
        dc.SelectFont(SelectFittingFont(dc, fh, fw, c));
        const int cw = std::max(1, c.cx);
        const int lh = c.cy + 1;
        p.cy = c.cy;
        p.cells = (W - kNameCol * cw) / (cellChars * cw);
        if (p.cells < 1)
            return p;
        // A line fits when it ends half a line above the sheet's bottom; the title and
        // a blank line head every sheet.
        auto fits = [&](int y) { return y + lh + lh / 2 <= page.bottom; };
        int y = firstTop + 2 * lh;
        // When not one line fits below the components above, the table starts on the next sheet.
        if (!fits(y)) {
            p.nextSheet = true;
            y = nextTop + 2 * lh;
        }
        p.starts.push_back(0);
        int line = 0;
        bool firstOnSheet = true;
        for (const RowInfo& r : rows) {
            const int blockLines = CeilDiv(r.points, p.cells);
            for (int l = 0; l < blockLines; ++l, ++line) {
                // The first table line, and the first line after each break, are placed without
                // the check, so every sheet carries at least one line.
                if (!firstOnSheet && !fits(y)) {
                    p.starts.push_back(line);
                    y = nextTop + 2 * lh;
                }
                firstOnSheet = false;
                y += lh;
                if (l == blockLines - 1)
                    y += lh / 2;
            }
        }
        // Half a line below the last block's gap, where the frame ends on the last sheet.
        p.bottom = y + lh / 2;
        p.ok = true;
        return p;
    };
    // Steps up from the floor until the font's actual height reaches it; the plan at that smallest
    // readable cell sets the sheet count to match.
    int smallest = std::min(floor, largest);
    Plan fewest = plan(smallest);
    while (fewest.ok && fewest.cy < floor && smallest < largest)
        fewest = plan(++smallest);
    if (!fewest.ok)
        return false;
    int chosenHeight = smallest;
    Plan chosen = fewest;
    // Going down from the largest cell, the first that needs as many sheets and starts on the same
    // sheet wins; if none does, the smallest cell stays.
    for (int candidate = largest; candidate > smallest; --candidate) {
        Plan p = plan(candidate);
        if (p.ok && p.starts.size() == fewest.starts.size() && p.nextSheet == fewest.nextSheet) {
            chosenHeight = candidate;
            chosen = std::move(p);
            break;
        }
    }
    m_run.active = true;
    // Stored as a fraction of the page height, which Draw multiplies by the height of the page it
    // draws on.
    m_run.cell = static_cast<double>(chosenHeight) / pageH;
    m_run.cells = chosen.cells;
    m_run.starts = chosen.starts;
    // Clamped, so the last frame never reaches below the page.
    m_run.lastBottom = std::min(1.0, static_cast<double>(chosen.bottom - page.top) / pageH);
    run.nextSheet = chosen.nextSheet;
    run.sheets = static_cast<int>(chosen.starts.size());
    run.bottom = m_run.lastBottom;
    return true;
}

// Writes the summary matrix in blocks of ten value columns. Each block has a heading line of
// column numbers. Each row then gets two lines per block: the first half of its values beside side
// A and the second half beside side B.
void CViewZoneFormComponent::DrawSummary(CDrawContext& dc, const DrawRect& rect)
{
    const CMatrix* table = m_analysis->m_zoneForm[0].get();
    if (!table)
        return;
    const int rows = table->GetRows();
    const int columns = table->GetColumns();
    const int v = columns / 2;
    if (rows < 1 || v < 1)
        return;

    const bool printing = dc.IsPrinting();
    // Columns as wide as the widest value: the classic 8 characters, more for more decimals.
    const int field = ValueField(Mode::Summary);
    const int column = CellChars(Mode::Summary);
    const int tableWidth = kNameCol + 10 * column;
    // The width is taken as in GetHeight; when the lines would not fit the height, h becomes the
    // height per line.
    int w = rect.Width() / ((printing ? 96 : 93) + 10 * (column - kValueCol));
    int h = w * 3 / 2;
    const int blocks = CeilDiv(v, 10);
    // Example: 15 values and 4 rows give 2 blocks and 2 * 9 + 3 = 21 lines, and a 420-pixel
    // rectangle then caps h at 20.
    const int lines = blocks * (2 * rows + 1) + 3;
    if (rect.Height() / lines < h) {
        h = rect.Height() / lines;
        w = h * 2 / 3;
    }
    DrawSize cell;
    const CDrawFont previous = SelectReportFont(dc, h, w, cell);
    const int cw = cell.cx;
    const int ch = cell.cy;
    const int half = cw / 2;

    dc.SetTextAlign(TA_CENTER | TA_TOP);
    dc.TextOut((rect.left + rect.right) / 2, rect.top + ch / 2, FormatMessage(kMsgTitle));
    dc.SetTextAlign(TA_LEFT | TA_TOP);

    const int x0 = printing ? rect.left + (rect.Width() - tableWidth * cw) / 2 : rect.left + half;
    auto columnX = [&](int j) { return x0 + (kNameCol + j * column) * cw; };
    // The grid line before text column x.
    auto gridX = [&](int x) { return x - half; };
    // The last block's column count, 10 when v is a multiple of ten: 15 values give 5, so the
    // closing lines end after the fifth column.
    const int lastCount = v % 10 == 0 ? 10 : v % 10;
    const int lastEnd = gridX(columnX(lastCount));

    int y = rect.top + 2 * ch;
    for (int block = 0; block < blocks; ++block) {
        const int count = std::min(10, v - 10 * block);
        Line(dc, gridX(x0), y, gridX(columnX(count)), y);
        Line(dc, gridX(x0), y, gridX(x0), y + ch);
        Line(dc, gridX(columnX(0)), y, gridX(columnX(0)), y + ch);
        for (int j = 0; j < count; ++j) {
            // Column numbers run on across blocks, so the second block starts at 11.
            dc.TextOut(columnX(j), y, FormatText(" %4d", 10 * block + j + 1));
            Line(dc, gridX(columnX(j + 1)), y, gridX(columnX(j + 1)), y + ch);
        }
        y += ch;
    }
    Line(dc, gridX(x0), y, lastEnd, y);

    const std::string sideA = FormatMessage(kMsgSideA);
    const std::string sideB = FormatMessage(kMsgSideB);
    const int decimals = m_analysis->m_decimals;
    for (int row = 0; row < rows; ++row) {
        const double* values = (*table)[row];
        // Rows past the section count get no name.
        const std::string name = row < m_analysis->m_sectionCount ? RowName(row) : std::string();
        for (int block = 0; block < blocks; ++block) {
            const int count = std::min(10, v - 10 * block);
            // Each block's top line spans all ten columns, whatever the block's count.
            Line(dc, gridX(x0), y, gridX(x0 + tableWidth * cw), y);
            Line(dc, gridX(x0), y, gridX(x0), y + 2 * ch);
            dc.TextOut(x0, y, FormatText("%-6s %s", name.c_str(), sideA.c_str()));
            dc.TextOut(x0, y + ch, FormatText("%-6s %s", name.c_str(), sideB.c_str()));
            Line(dc, gridX(columnX(0)), y, gridX(columnX(0)), y + 2 * ch);
            for (int j = 0; j < count; ++j) {
                const int u = 10 * block + j;
                dc.TextOut(columnX(j), y, FormatText("%*.*f", field, decimals, values[u]));
                // The second half of the row; never past the table's columns.
                if (u + v < columns)
                    dc.TextOut(columnX(j), y + ch, FormatText("%*.*f", field, decimals, values[u + v]));
                Line(dc, gridX(columnX(j + 1)), y, gridX(columnX(j + 1)), y + 2 * ch);
            }
            y += 2 * ch;
        }
    }
    Line(dc, gridX(x0), y, lastEnd, y);
    dc.SelectFont(previous);
}
