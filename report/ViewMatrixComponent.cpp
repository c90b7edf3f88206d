#include "report/ViewMatrixComponent.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "airfoil/Section.h"
#include "airfoil/Sorvi.h"
#include "analysis/AnalysisFile.h"
#include "datafiles/Keyword.h"
#include "geometry/TextRoutines.h"
#include "geometry/Transform.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "report/CellTolerance.h"

namespace {

// Characters a cell shows in the report font: its 10 less half a character each side.
constexpr size_t kCellChars = 9;


enum {
    kMsgUpperTol = 1107,
    kMsgLowerTol = 1108,
    kMsgAllInTol = 10099,
    kMsgMeasured = 10118,
    kMsgNominal = 10119,
    kMsgLowerLimit = 10183,
    kMsgUpperLimit = 10184,
    kMsgName = 10227,
    kMsgTip = 10248,
    kMsgRoot = 10249,
    kMsgMinimum = 10272, // .. 10276 range, in the order of the statistic kinds
};

constexpr int kKinds[CViewMatrixComponent::kMaxStatistics] = {1, 2, 4, 8, 16};
constexpr double kBlankStatistic = 1e10;

constexpr DrawColor kRed = MakeDrawColor(255, 0, 0);
constexpr DrawColor kBlue = MakeDrawColor(0, 0, 255);
constexpr DrawColor kBlack = MakeDrawColor(0, 0, 0);
constexpr DrawColor kWhite = MakeDrawColor(255, 255, 255);

bool IsAngle(const CAnalysisCell& cell)
{
    return cell.m_valid == 2 || cell.m_valid == -2;
}

void Line(CDrawContext& dc, int x1, int y1, int x2, int y2)
{
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
}

int CodeOf(const char* name)
{
    int index = -1, group = -1;
    return FindKeyword(name, index, group) && group == KEYWORD_CHARACTERISTIC ? index : -1;
}

} // namespace

std::vector<std::string> MatrixTitleLines(const std::string& title, size_t chars)
{
    std::vector<std::string> lines;
    for (size_t from = 0; from <= title.size();) {
        const size_t end = std::min(title.find('\n', from), title.size());
        const std::string line = title.substr(from, end - from);
        from = end + 1;
        if (line.size() <= chars) {
            if (!line.empty())
                lines.push_back(line);
            continue;
        }
        // Words as long as fit, one line each.
        std::string current;
        for (size_t w = 0; w < line.size();) {
            const size_t blank = std::min(line.find(' ', w), line.size());
            const std::string word = line.substr(w, blank - w);
            w = blank + 1;
            if (word.empty())
                continue;
            if (current.empty()) {
                current = word;
            } else if (current.size() + 1 + word.size() <= chars) {
                current += ' ' + word;
            } else {
                lines.push_back(current);
                current = word;
            }
        }
        if (!current.empty())
            lines.push_back(current);
    }
    return lines;
}

std::string FormatMatrixAngle(double degrees)
{
    const char sign = degrees < 0.0 ? '-' : ' ';
    const double a = std::fabs(degrees);
    int whole = static_cast<int>(a);
    double minutes = (a - whole) * 60.0;
    if (minutes >= 59.5) {
        ++whole;
        minutes = 0.0;
    }
    return FormatText("%c%d %4.1f", sign, whole, minutes);
}

CViewMatrixComponent::CViewMatrixComponent(CAnalysisFile* analysis, int autoOutputMode)
    : CViewComponent(autoOutputMode), m_analysis(analysis)
{
    if (m_analysis) {
        m_sectionCount = std::max(0, std::min<int>(m_analysis->m_sectionCount, static_cast<int>(m_analysis->m_cells.size())));
        m_calcCount = std::max(0, m_analysis->m_calcCount);
        for (int s = 0; s < m_sectionCount; ++s)
            m_calcCount = std::min<int>(m_calcCount, static_cast<int>(m_analysis->m_cells[static_cast<size_t>(s)].size()));
    }
    ComputeStatistics();
    ChooseOrientation();
}

int CViewMatrixComponent::FlavorOption(int option) const
{
    if (!m_analysis || !m_analysis->m_flavor)
        return 0;
    return m_analysis->m_flavor->m_options[static_cast<size_t>(option)];
}

int CViewMatrixComponent::ReportOption() const
{
    const int report = FlavorOption(CFlavorFile::OPT_REPORT);
    return report >= 0 && report <= 4 ? report : 0;
}

void CViewMatrixComponent::ComputeStatistics()
{
    const unsigned summary = m_analysis && m_analysis->m_flavor ? m_analysis->m_flavor->m_summary : 0u;
    m_statistics.assign(static_cast<size_t>(m_calcCount), {});
    for (int kind : kKinds) {
        if (!(summary & static_cast<unsigned>(kind)))
            continue;
        const int k = m_statisticCount++;
        m_statisticKinds[static_cast<size_t>(k)] = kind;
        for (int j = 0; j < m_calcCount; ++j) {
            double low = 1e20, high = -1e20, sum = 0.0;
            int n = 0;
            for (int s = 0; s < m_sectionCount; ++s) {
                const CAnalysisCell& cell = m_analysis->m_cells[static_cast<size_t>(s)][static_cast<size_t>(j)];
                if (cell.m_valid <= 0)
                    continue;
                const double d = cell.m_actual - cell.m_nominal;
                low = std::min(low, d);
                high = std::max(high, d);
                sum += d;
                ++n;
            }
            double value = 0.0;
            switch (kind) {
            case 1: value = low; break;
            case 2: value = high; break;
            case 4: value = n > 0 ? sum / n : 0.0; break;
            case 8: value = sum; break;
            default: value = low < high ? high - low : 0.0; break;
            }
            m_statistics[static_cast<size_t>(j)][static_cast<size_t>(k)] = value;
        }
    }
}

void CViewMatrixComponent::ChooseOrientation()
{
    const int columns = FlavorOption(CFlavorFile::OPT_COLUMNS);
    if (columns == 1)
        m_sectionsAcross = true;
    else if (columns == 2)
        m_sectionsAcross = false;
    else
        m_sectionsAcross = (m_sectionCount + m_statisticCount) * 10 + 25 < m_calcCount * 10 + 17;
}

int CViewMatrixComponent::AcrossCount() const
{
    if (!m_sectionsAcross)
        return m_calcCount;
    return m_sectionCount + m_statisticCount + (FlavorOption(CFlavorFile::OPT_SHOWTOLS) ? 2 : 0);
}

int CViewMatrixComponent::TitleBandLines() const
{
    size_t lines = 2;
    if (!m_sectionsAcross && m_analysis) {
        const size_t titles = std::min(m_analysis->m_columnTitles.size(), static_cast<size_t>(m_calcCount));
        for (size_t j = 0; j < titles; ++j)
            lines = std::max(lines, MatrixTitleLines(m_analysis->m_columnTitles[j], kCellChars).size());
    }
    return static_cast<int>(lines);
}

CViewMatrixComponent::Extent CViewMatrixComponent::GetExtent(int across) const
{
    const int n = across > 0 ? across : AcrossCount();
    Extent e;
    if (m_sectionsAcross) {
        e.width = n * 10 + 25;
        e.height = (m_calcCount * 3) / 2 + 3;
        e.table = n * 10 + 21;
    } else {
        e.width = n * 10 + 17;
        e.height = ((m_sectionCount + m_statisticCount) * 3) / 2 + 5 + BandExtra();
        e.table = n * 10 + 11;
        if (FlavorOption(CFlavorFile::OPT_SHOWTOLS))
            e.height += 3;
    }
    const int report = ReportOption();
    if ((report == 3 || report == 4) && m_allInTolerance)
        e.height = 5;
    // A narrow table still sizes its characters for 40 across.
    e.width = std::max(e.width, 40);
    return e;
}

int CViewMatrixComponent::BandExtra() const
{
    // Character lines the title band takes beyond its two, at a line and a half each.
    return m_sectionsAcross ? 0 : ((TitleBandLines() - 2) * 3 + 1) / 2;
}

std::vector<int> CViewMatrixComponent::AcrossWidths() const
{
    std::vector<int> widths(static_cast<size_t>(std::max(0, AcrossCount())), 10);
    if (!m_analysis)
        return widths;
    const int e0 = FlavorOption(CFlavorFile::OPT_SHOWTOLS) ? -2 : 0;
    for (size_t i = 0; i < widths.size(); ++i) {
        size_t longest = 0;
        if (m_sectionsAcross) {
            bool red = false;
            longest = EntryTitle(e0 + static_cast<int>(i), red).size();
        } else if (i < m_analysis->m_columnTitles.size()) {
            for (const std::string& line : MatrixTitleLines(m_analysis->m_columnTitles[i], kCellChars))
                longest = std::max(longest, line.size());
        }
        widths[i] = std::max(10, static_cast<int>(longest) + 1);
    }
    return widths;
}

int CViewMatrixComponent::LeadWidth() const
{
    const int base = m_sectionsAcross ? 21 : 13;
    if (!m_analysis)
        return base;
    size_t longest = 0;
    if (m_sectionsAcross) {
        const size_t titles = std::min(m_analysis->m_columnTitles.size(), static_cast<size_t>(m_calcCount));
        for (size_t j = 0; j < titles; ++j)
            longest = std::max(longest, m_analysis->m_columnTitles[j].size());
    } else {
        const int e0 = FlavorOption(CFlavorFile::OPT_SHOWTOLS) ? -2 : 0;
        for (int entry = e0; entry < m_sectionCount + m_statisticCount; ++entry) {
            bool red = false;
            longest = std::max(longest, EntryTitle(entry, red).size());
        }
    }
    return std::max(base, static_cast<int>(longest) + 1);
}

bool CViewMatrixComponent::IsAutoOutputReady()
{
    return AutoOutputReadyByMode(!m_allInTolerance);
}

void CViewMatrixComponent::GetName(std::string& text)
{
    text = FormatMessage(kMsgName);
}

int CViewMatrixComponent::FitAspect(int index, CDrawContext& dc, const DrawRect& page)
{
    int w = 0;
    const int h = FitCell(dc, GetExtent(), page.Width(), page.Height(), w);
    m_aspect[Slot(index)] = h < 1 || w < 1 ? 1.0 : h * 0.999 / w;
    return h;
}

double CViewMatrixComponent::GetHeight(int index, double, CDrawContext& dc, const DrawRect& page)
{
    if (dc.IsPrinting())
        m_autoOutputMode = 0;
    // A new layout: placed over sheets again only when it asks.
    if (index != 0)
        m_run = {};
    if (page.Height() <= 0 || page.Width() <= 0)
        return 0.0;
    const int h = FitAspect(index, dc, page);
    m_aspectFromHeight[Slot(index)] = true;
    return static_cast<double>(GetExtent().height) * h / page.Height();
}

bool CViewMatrixComponent::UpdateAutoOutputUndrawn()
{
    // As Draw: a matrix of an analysis not calculated keeps what it had.
    if (m_analysis && m_analysis->m_calculated)
        m_allInTolerance = AllSectionsInTolerance();
    return true;
}

bool CViewMatrixComponent::AllSectionsInTolerance() const
{
    for (int s = 0; s < m_sectionCount; ++s)
        if (SectionFails(s, false))
            return false;
    return true;
}

bool CViewMatrixComponent::SectionFails(int s, bool zeroDeviation) const
{
    const auto& row = m_analysis->m_cells[static_cast<size_t>(s)];
    for (int j = 0; j < m_calcCount; ++j)
        if (IsCellOutOfTolerance(row[static_cast<size_t>(j)], m_analysis->m_expandTol, zeroDeviation))
            return true;
    return false;
}

std::string CViewMatrixComponent::EntryTitle(int entry, bool& red) const
{
    red = false;
    if (entry == -2)
        return FormatMessage(kMsgUpperTol);
    if (entry == -1)
        return FormatMessage(kMsgLowerTol);
    if (entry >= m_sectionCount) {
        const int kind = m_statisticKinds[static_cast<size_t>(entry - m_sectionCount)];
        for (int i = 0; i < kMaxStatistics; ++i)
            if (kKinds[i] == kind)
                return FormatMessage(kMsgMinimum + i);
        return {};
    }
    const size_t s = static_cast<size_t>(entry);
    std::string title;
    if (s < m_analysis->m_rowTitles.size())
        title = m_analysis->m_rowTitles[s];
    else if (s < m_analysis->m_measRecords.size())
        title = m_analysis->m_measRecords[s].m_name;
    if (s < m_analysis->m_rowModelIndex.size()) {
        const int model = m_analysis->m_rowModelIndex[s];
        if (model >= 0 && model == m_analysis->m_tipSection)
            title += FormatMessage(kMsgTip);
        else if (model >= 0 && model == m_analysis->m_rootSection)
            title += FormatMessage(kMsgRoot);
    }
    if (SectionFails(entry, ReportOption() == 1)) {
        title += "*";
        red = true;
    }
    return title;
}

const CAnalysisCell* CViewMatrixComponent::ReferenceCell(int j) const
{
    if (m_sectionCount < 1)
        return nullptr;
    for (int s = 0; s < m_sectionCount; ++s) {
        const CAnalysisCell& cell = m_analysis->m_cells[static_cast<size_t>(s)][static_cast<size_t>(j)];
        if (cell.m_valid > 0)
            return &cell;
    }
    return &m_analysis->m_cells[0][static_cast<size_t>(j)];
}

std::string CViewMatrixComponent::ToleranceText(int entry, int j) const
{
    // Without sections there is no reference cell to take the tolerances from.
    const CAnalysisCell* reference = ReferenceCell(j);
    if (!reference)
        return {};
    const CAnalysisCell& ref = *reference;
    const bool upper = entry == -2;
    const double value = upper ? ref.m_plusTol : ref.m_minusTol;
    if (!upper && ref.m_minusTol == 0.0)
        return {};
    for (int s = 0; s < m_sectionCount; ++s) {
        const CAnalysisCell& cell = m_analysis->m_cells[static_cast<size_t>(s)][static_cast<size_t>(j)];
        if (cell.m_valid > 0 && (upper ? cell.m_plusTol : cell.m_minusTol) != value)
            return {};
    }
    static const int minForm = CodeOf("MINFORM");
    static const int maxForm = CodeOf("MAXFORM");
    if (static_cast<size_t>(j) < m_analysis->m_calcCodes.size() && m_analysis->m_flavor) {
        const int code = m_analysis->m_calcCodes[static_cast<size_t>(j)];
        if ((code == minForm || code == maxForm) &&
            m_analysis->m_flavor->m_characteristics[static_cast<size_t>(code)].method == 2)
            return {};
    }
    if (FlavorOption(CFlavorFile::OPT_DMS) && IsAngle(ref))
        return "  " + FormatMatrixAngle(value);
    return FormatText("%9.*f", ref.m_decimals, value);
}

std::string CViewMatrixComponent::StatisticText(int k, int j) const
{
    const double v = m_statistics[static_cast<size_t>(j)][static_cast<size_t>(k)];
    if (v > kBlankStatistic || v < -kBlankStatistic)
        return {};
    // The reference cell gives decimals and angle form; without sections the analysis's
    // length decimals stand in.
    const CAnalysisCell* reference = ReferenceCell(j);
    if (!reference)
        return FormatText("%9.*f", m_analysis->m_decimals, v);
    const CAnalysisCell& ref = *reference;
    if (FlavorOption(CFlavorFile::OPT_DMS) && IsAngle(ref))
        return "  " + FormatMatrixAngle(v);
    return FormatText("%9.*f", ref.m_decimals, v);
}

std::string CViewMatrixComponent::CellText(int s, int j, int report, DrawColor& color) const
{
    const CAnalysisCell& cell = m_analysis->m_cells[static_cast<size_t>(s)][static_cast<size_t>(j)];
    const double d = report == 1 ? 0.0 : cell.m_actual - cell.m_nominal;
    double beyond = 0.0;
    char marker = ' ';
    color = kBlue;
    if (cell.m_extra == kCellNothingOutside) {
        // In tolerance by its calculation's own judgement.
    } else if (cell.m_extra == 0.0) {
        if (!(cell.m_minusTol < cell.m_plusTol)) {
            marker = '?';
            color = kBlack;
        } else if (GetBandExcess(d, cell.m_minusTol, cell.m_plusTol, m_analysis->m_expandTol, beyond)) {
            marker = '*';
            color = kRed;
        }
    } else {
        marker = '*';
        color = kRed;
    }
    if ((report == 3 || report == 4) && marker != '*')
        return {};
    double value = d;
    if (report == 1) {
        value = cell.m_nominal;
        marker = ' ';
        color = kBlack;
    } else if (report == 2) {
        value = cell.m_actual;
    } else if (report == 4) {
        value = beyond;
    }
    if (FlavorOption(CFlavorFile::OPT_DMS) && IsAngle(cell))
        return FormatText("%c ", marker) + FormatMatrixAngle(value);
    return FormatText("%c%8.*f", marker, cell.m_decimals, value);
}

int CViewMatrixComponent::DownRows() const
{
    if (m_sectionsAcross)
        return m_calcCount;
    return m_sectionCount + m_statisticCount + (FlavorOption(CFlavorFile::OPT_SHOWTOLS) ? 2 : 0);
}

int CViewMatrixComponent::LinesFor(int rows) const
{
    // The character lines of a table listing that many of its down rows: the title band
    // and the margins of the whole table's height (Extent) included.
    return (rows * 3) / 2 + (m_sectionsAcross ? 3 : 5 + BandExtra());
}

int CViewMatrixComponent::FitCell(CDrawContext& dc, const Extent& e, int width, int height, int& w) const
{
    w = width / e.width;
    int h = height / e.height;
    if (2 * h < 3 * w)
        w = (2 * h) / 3;
    else
        h = (3 * w) / 2;
    GetFontSize(dc.GetDeviceCaps(LOGPIXELSX), dc.GetDeviceCaps(LOGPIXELSY), h, w);
    DrawSize size;
    dc.SelectFont(SelectFittingFont(dc, h, w, size));
    return h;
}

bool CViewMatrixComponent::PlaceOverSheets(int index, CDrawContext& dc, const DrawRect& page, double top,
                                           double continuedTop, SheetRun& run)
{
    m_run = {};
    if (index == 0 || !dc.IsPrinting() || !m_analysis || !m_analysis->m_calculated)
        return false;
    const int pageW = page.Width(), pageH = page.Height();
    if (pageW <= 0 || pageH <= 0)
        return false;
    const Extent e = GetExtent();
    const int floor = MinTextPixels(dc);
    int w = 0;
    const int plain = FitCell(dc, e, pageW, pageH, w);
    // The character width of the font drawn in cell height Y (a point wider than the
    // cell asked for).
    auto drawnWidth = [&](int Y) {
        int fh = Y, fw = (2 * Y) / 3 + 1;
        DrawSize drawn;
        dc.SelectFont(SelectFittingFont(dc, fh, fw, drawn));
        return drawn.cx;
    };
    const std::vector<int> widths = AcrossWidths();
    const int lead = LeadWidth();
    const int baseLead = m_sectionsAcross ? 21 : 13;
    // A heading wider than its cell is narrowed into it in the plain layout: readable
    // while its characters stay as wide as those of the smallest readable font.
    auto squeezed = [&](int X) {
        const int narrowest = drawnWidth(floor);
        auto narrowed = [&](int chars, int longest) { return longest > chars && chars * X / longest < narrowest; };
        if (narrowed(baseLead - 1, lead - 1))
            return true;
        return std::any_of(widths.begin(), widths.end(),
                           [&](int c) { return narrowed(static_cast<int>(kCellChars), c - 1); });
    };
    // Fitting below the others, readable: the plain layout as ever.
    if (top + static_cast<double>(e.height) * plain / pageH <= 1.0 && plain >= floor && !squeezed(drawnWidth(plain)))
        return false;

    // Placed over sheets every column is as wide as its headings. With the sections
    // across the tolerance entries stand beside the row titles on every part.
    const int across = std::max(1, AcrossCount());
    const int repeated = m_sectionsAcross && FlavorOption(CFlavorFile::OPT_SHOWTOLS) && across > 2 ? 2 : 0;
    auto widthOf = [&](int i) { return static_cast<size_t>(i) < widths.size() ? widths[static_cast<size_t>(i)] : 10; };
    // Characters across of a part showing the across columns first .. end - 1.
    auto tableChars = [&](int first, int end) {
        int t = lead - (m_sectionsAcross ? 0 : 2);
        for (int i = 0; i < repeated; ++i)
            t += widthOf(i);
        for (int i = first; i < end; ++i)
            t += widthOf(i);
        return t;
    };
    // The largest cell the page width (and the MaxHeight cap) allows for a part.
    auto widest = [&](int first, int end) {
        Extent part = e;
        part.table = tableChars(first, end);
        part.width = std::max(40, part.table + (m_sectionsAcross ? 4 : 6));
        int cw = 0;
        return FitCell(dc, part, pageW, pageH * 1000, cw);
    };
    auto fitsAcross = [&](int first, int end, int Y) { return tableChars(first, end) * drawnWidth(Y) <= pageW; };
    // The parts of the across columns with at most limit characters across each (a
    // column wider than that alone).
    using Parts = std::vector<std::pair<int, int>>;
    auto cut = [&](int limit) {
        Parts parts;
        for (int first = repeated; first < across;) {
            int end = first + 1;
            while (end < across && tableChars(first, end + 1) <= limit)
                ++end;
            parts.push_back({first, end});
            first = end;
        }
        return parts;
    };
    // A table wider than the sheet at the smallest readable cell is cut into the fewest
    // parts of its across columns that are readable, as even as they go.
    Parts parts{{repeated, across}};
    if (widest(repeated, across) < floor && fitsAcross(repeated, repeated + 1, floor)) {
        const int limit = pageW / std::max(1, drawnWidth(floor));
        parts = cut(limit);
        int low = 1, high = limit;
        while (low < high) {
            const int mid = (low + high) / 2;
            if (cut(mid).size() <= parts.size())
                high = mid;
            else
                low = mid + 1;
        }
        parts = cut(high);
    }
    auto allFit = [&](int Y) {
        return std::all_of(parts.begin(), parts.end(),
                           [&](const std::pair<int, int>& p) { return fitsAcross(p.first, p.second, Y); });
    };

    // The largest cell every part allows and the smallest readable one; the table takes
    // the fewest sheets at the smallest and then the largest cell that needs no more. Parts
    // that are drawn within the sheet at the smallest readable cell take it, though the
    // page width sizes a smaller one for them.
    int largest = std::numeric_limits<int>::max();
    for (const auto& [first, end] : parts)
        largest = std::min(largest, widest(first, end));
    const int smallest = allFit(floor) ? floor : std::min(floor, largest);
    largest = std::max(largest, smallest);
    const int firstTop = static_cast<int>(pageH * top);
    const int nextTop = static_cast<int>(pageH * continuedTop);
    const int rows = DownRows();
    // With the calculations across the tolerance lines stand under the title band on
    // every sheet, as the tolerance columns beside the row titles do.
    const int repeatedRows = !m_sectionsAcross && FlavorOption(CFlavorFile::OPT_SHOWTOLS) && rows > 2 ? 2 : 0;
    struct Plan {
        bool nextSheet = false;
        std::vector<RunSheet> sheets;
    };
    auto plan = [&](int Y) {
        Plan p;
        // The rows after the repeated ones a sheet with that much room takes.
        auto fit = [&](int room) {
            int n = 0;
            while (repeatedRows + n < rows && LinesFor(repeatedRows + n + 1) * Y <= room)
                ++n;
            return n;
        };
        for (size_t part = 0; part < parts.size(); ++part) {
            // Each part after the first begins a sheet of its own.
            int room = pageH - (part == 0 ? firstTop : nextTop);
            if (part == 0 && fit(room) < 1 && rows > 0) {
                p.nextSheet = true;
                room = pageH - nextTop;
            }
            int row = repeatedRows;
            do {
                const int n = std::max(1, fit(room));
                const int sheetTop = pageH - room;
                const int lines = LinesFor(repeatedRows + std::min(n, rows - row));
                p.sheets.push_back({parts[part].first, parts[part].second, row, std::min(rows, row + n),
                                    static_cast<double>(sheetTop + lines * Y + 1) / pageH});
                row += n;
                room = pageH - nextTop;
            } while (row < rows);
        }
        return p;
    };
    const Plan fewest = plan(smallest);
    int h = smallest;
    for (int candidate = largest; candidate > smallest; --candidate) {
        const Plan p = plan(candidate);
        if (p.sheets.size() == fewest.sheets.size() && p.nextSheet == fewest.nextSheet &&
            (parts.size() == 1 || allFit(candidate))) {
            h = candidate;
            break;
        }
    }
    // Planned again with the cell the font really takes.
    w = (2 * h) / 3;
    int fh = h, fw = w + 1;
    DrawSize cell;
    dc.SelectFont(SelectFittingFont(dc, fh, fw, cell));
    Plan chosen = plan(std::max(1, cell.cy));
    for (RunSheet& sheet : chosen.sheets)
        sheet.bottom = std::min(1.0, sheet.bottom);
    m_run.active = true;
    m_run.cell = static_cast<double>(h) / pageH;
    m_run.repeated = repeated;
    m_run.repeatedRows = repeatedRows;
    m_run.lead = lead;
    m_run.widths = widths;
    m_run.sheets = chosen.sheets;
    run.nextSheet = chosen.nextSheet;
    run.sheets = static_cast<int>(chosen.sheets.size());
    run.bottom = chosen.sheets.back().bottom;
    return true;
}

void CViewMatrixComponent::Draw(int index, int printPage, CDrawContext& dc, const DrawRect& page)
{
    const bool printing = dc.IsPrinting();
    // Placed over sheets: this sheet's part of the table, in the cell chosen for it.
    const bool run = printing && index != 0 && m_run.active && !m_run.sheets.empty();
    const int sheets = run ? static_cast<int>(m_run.sheets.size()) : 1;
    const int sheet = run ? std::clamp(printPage, 1, sheets) : 1;
    const RunSheet part = run ? m_run.sheets[static_cast<size_t>(sheet - 1)] : RunSheet{};
    DrawRect rect = run ? GetSheetRect(index, page, sheet) : GetRect(index, page);
    // A sheet that ends its part of the table ends the frame with it.
    const bool partEnds =
        run && (sheet == sheets || m_run.sheets[static_cast<size_t>(sheet)].acrossFirst != part.acrossFirst);
    if (run && sheets > 1 && partEnds && part.bottom >= 0.0)
        rect.bottom = page.top + static_cast<int>(page.Height() * part.bottom);
    m_rect = rect;
    dc.Rectangle(rect);
    if (!m_analysis || !m_analysis->m_calculated)
        return;

    const int report = ReportOption();
    m_allInTolerance = AllSectionsInTolerance();

    if (printing)
        m_autoOutputMode = 0;
    const Extent e = GetExtent();
    int w = 0, h = 0;
    if (run) {
        // The cell as planned, on whatever device the page is drawn.
        h = std::max(1, static_cast<int>(m_run.cell * page.Height() + 1e-6));
        w = (2 * h) / 3;
    } else {
        // A matrix of fixed height is never asked for its height: fit its cell shape now,
        // as GetHeight would for this page.
        if (!m_aspectFromHeight[Slot(index)] && page.Width() > 0 && page.Height() > 0)
            FitAspect(index, dc, page);
        w = rect.Width() / e.width;
        h = rect.Height() / e.height;
        const double a = m_aspect[Slot(index)] > 0.0 ? m_aspect[Slot(index)] : 1.0;
        if (w * a > h)
            w = static_cast<int>(h / a + 0.2);
        else
            h = static_cast<int>(w * a + 0.2);
    }
    // The across columns of this sheet, counted from 0: entries from the first when the
    // sections run across, else calculations; all of them unless the table was cut into
    // parts, each part after the columns every part repeats. Placed over sheets each
    // column is as wide as its headings.
    std::vector<int> columns;
    if (run) {
        for (int i = 0; i < m_run.repeated; ++i)
            columns.push_back(i);
        for (int i = part.acrossFirst; i < part.acrossEnd; ++i)
            columns.push_back(i);
    } else {
        for (int i = 0; i < AcrossCount(); ++i)
            columns.push_back(i);
    }
    auto widthOf = [&](int i) {
        return run && static_cast<size_t>(i) < m_run.widths.size() ? m_run.widths[static_cast<size_t>(i)] : 10;
    };
    const int lead = run ? m_run.lead : (m_sectionsAcross ? 21 : 13);
    int table = lead - (m_sectionsAcross ? 0 : 2);
    for (int i : columns)
        table += widthOf(i);

    GetFontSize(dc.GetDeviceCaps(LOGPIXELSX), dc.GetDeviceCaps(LOGPIXELSY), h, w);
    if (printing)
        ++w;
    // The planned cell, rounded on another device, may not widen this sheet's part of
    // the table beyond the frame.
    if (run)
        w = std::min(w, std::max(1, rect.Width() / std::max(1, table)));
    DrawSize cell;
    const CDrawFont previous = SelectFittingFont(dc, h, w, cell);
    const int X = cell.cx;
    const int Y = cell.cy;

    dc.SetTextColor(kBlack);
    dc.SetBkColor(kWhite);
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    dc.SetBkMode(BkMode::Transparent);

    if ((report == 3 || report == 4) && m_allInTolerance) {
        dc.SetTextAlign(TA_CENTER | TA_TOP);
        dc.TextOut((rect.left + rect.right) / 2, (rect.top + rect.bottom - Y) / 2, FormatMessage(kMsgAllInTol));
        dc.SelectFont(previous);
        return;
    }

    const int S = m_sectionCount;
    const int e0 = FlavorOption(CFlavorFile::OPT_SHOWTOLS) ? -2 : 0;
    // The first across column is entry e0 when the sections run across, else calculation 0.
    const int across0 = m_sectionsAcross ? e0 : 0;
    // The down rows of this sheet: calculations or entries; placed over sheets, the rows
    // every sheet repeats, then the sheet's own.
    const int down0 = m_sectionsAcross ? 0 : e0;
    std::vector<int> downs;
    if (run) {
        for (int i = 0; i < m_run.repeatedRows; ++i)
            downs.push_back(down0 + i);
        for (int i = part.rowFirst; i < part.rowEnd; ++i)
            downs.push_back(down0 + i);
    } else {
        for (int i = 0; i < DownRows(); ++i)
            downs.push_back(down0 + i);
    }
    const int rowCount = static_cast<int>(downs.size());
    // Printed, the table is centred; its row titles never leave the frame.
    const int x0 = printing ? std::max(rect.left, rect.left + (rect.Width() - table * X) / 2) : rect.left + X / 2;
    const int y0 = rect.top + Y / 2;
    const int band = TitleBandLines();
    // Left edges of the across columns of this sheet, and the right edge of the last.
    std::vector<int> edges{x0 + lead * X};
    for (int i : columns)
        edges.push_back(edges.back() + widthOf(i) * X);
    const int R = edges.back();

    // A text of a cell that holds chars characters, narrowed into it when longer rather
    // than running over the next one.
    auto title = [&](int x, int y, const std::string& text, DrawColor color, size_t chars) {
        dc.SetTextColor(color);
        if (text.size() <= chars) {
            dc.TextOut(x + X / 2, y + Y / 4, text);
            return;
        }
        DrawSize narrow;
        int height = h;
        int width = std::max(1, static_cast<int>(chars) * X / static_cast<int>(text.size()));
        const CDrawFont cellFont = SelectFittingFont(dc, height, width, narrow);
        dc.TextOut(x + X / 2, y + Y / 4, text);
        dc.SelectFont(cellFont);
    };
    // Row titles take the first column (21 characters, or 13 with the calculations
    // across), entry titles across a cell.
    auto entryTitle = [&](int entry, int x, int y, size_t chars) {
        bool red = false;
        const std::string text = EntryTitle(entry, red);
        title(x, y, text, red ? kRed : kBlack, chars);
    };
    auto columnTitle = [&](int j) {
        const size_t k = static_cast<size_t>(j);
        return k < m_analysis->m_columnTitles.size() ? m_analysis->m_columnTitles[k] : std::string();
    };
    const size_t leadChars = static_cast<size_t>(lead - 1);

    if (m_sectionsAcross) {
        const int B = y0 + ((rowCount * 3 + 3) * Y) / 2;
        Line(dc, x0, y0 + (3 * Y) / 2, x0, B);
        for (size_t k = 0; k <= columns.size(); ++k) {
            Line(dc, edges[k], y0, edges[k], B);
            if (k < columns.size())
                entryTitle(across0 + columns[k], edges[k], y0, static_cast<size_t>(widthOf(columns[k]) - 1));
        }
        dc.SetTextColor(kBlack);
        Line(dc, x0 + lead * X, y0, R, y0);
        for (int i = 0; i <= rowCount; ++i) {
            const int y = y0 + ((i * 3 + 3) * Y) / 2;
            Line(dc, x0, y, R, y);
            if (i < rowCount) {
                std::string text = columnTitle(downs[static_cast<size_t>(i)]);
                std::replace(text.begin(), text.end(), '\n', ' ');
                title(x0, y, text, kBlack, leadChars);
            }
        }
    } else {
        const int B = y0 + ((rowCount + band) * 3 * Y) / 2;
        Line(dc, x0, y0 + (band * 3 * Y) / 2, x0, B);
        for (size_t k = 0; k <= columns.size(); ++k) {
            Line(dc, edges[k], y0, edges[k], B);
            if (k >= columns.size())
                continue;
            // Each line of the name a line and a half below the one before.
            const std::vector<std::string> lines = MatrixTitleLines(columnTitle(columns[k]), kCellChars);
            for (size_t i = 0; i < lines.size(); ++i) {
                const int y = y0 + ((1 + 6 * static_cast<int>(i)) * Y) / 4 - Y / 4;
                title(edges[k], y, lines[i], kBlack, static_cast<size_t>(widthOf(columns[k]) - 1));
            }
        }
        dc.SetTextColor(kBlack);
        Line(dc, x0 + lead * X, y0, R, y0);
        for (int i = 0; i <= rowCount; ++i) {
            const int y = y0 + ((i + band) * 3 * Y) / 2;
            Line(dc, x0, y, R, y);
            if (i < rowCount)
                entryTitle(downs[static_cast<size_t>(i)], x0, y, leadChars);
        }
    }

    // Each cell of the sheet, entry by entry; a value stands at the right of a column
    // widened for its heading, as in one of 10 characters.
    auto drawCell = [&](int i, size_t k) {
        const int row = downs[static_cast<size_t>(i)];
        const int entry = m_sectionsAcross ? across0 + columns[k] : row;
        const int j = m_sectionsAcross ? row : columns[k];
        const int x = edges[k];
        const int y = m_sectionsAcross ? y0 + ((i * 3 + 3) * Y) / 2 : y0 + ((i + band) * 3 * Y) / 2;
        std::string text;
        DrawColor color = kBlack;
        if (entry < 0) {
            text = ToleranceText(entry, j);
        } else if (entry >= S) {
            text = StatisticText(entry - S, j);
        } else {
            CAnalysisCell& c = m_analysis->m_cells[static_cast<size_t>(entry)][static_cast<size_t>(j)];
            if (!printing)
                c.m_rect = {};
            if (c.m_valid < 1)
                return;
            if (!printing)
                c.m_rect = {x + 1, y + 1, x + 10 * X - 2, y + (3 * Y) / 2 - 2};
            text = CellText(entry, j, report, color);
        }
        if (!text.empty())
            title(x + (widthOf(columns[k]) - 10) * X, y, text, color, kCellChars);
    };
    if (m_sectionsAcross) {
        for (size_t k = 0; k < columns.size(); ++k)
            for (int i = 0; i < rowCount; ++i)
                drawCell(i, k);
    } else {
        for (int i = 0; i < rowCount; ++i)
            for (size_t k = 0; k < columns.size(); ++k)
                drawCell(i, k);
    }
    dc.SelectFont(previous);
}

bool CViewMatrixComponent::OnMouseMove(unsigned, DrawPoint point, DrawPoint scroll, std::string& readout)
{
    const int px = point.x + scroll.x;
    const int py = point.y + scroll.y;
    if (!m_rect.Contains(px, py))
        return false;
    readout = " ";
    if (!m_analysis || !m_analysis->m_model || !m_analysis->m_tolerances)
        return true;
    for (int s = 0; s < m_sectionCount; ++s) {
        const size_t row = static_cast<size_t>(s);
        const CSection* section = row < m_analysis->m_rowModelIndex.size()
                                      ? m_analysis->m_model->GetSection(m_analysis->m_rowModelIndex[row])
                                      : nullptr;
        const CToleranceSection* tolerances = nullptr;
        if (section) {
            const std::string name = section->GetName();
            for (const CToleranceSection& t : m_analysis->m_tolerances->m_sections)
                if (t.m_name == name) {
                    tolerances = &t;
                    break;
                }
        }
        if (!tolerances)
            return true;
        for (int j = 0; j < m_calcCount; ++j) {
            const CAnalysisCell& cell = m_analysis->m_cells[row][static_cast<size_t>(j)];
            const CellRect& box = cell.m_rect;
            if (px < box.left || px >= box.right || py < box.top || py >= box.bottom)
                continue;
            if (s == m_hoveredSection && j == m_hoveredCalc) {
                readout.clear();
                return true;
            }
            m_hoveredSection = s;
            m_hoveredCalc = j;
            if (cell.m_valid < 1)
                return true;
            const int code = static_cast<size_t>(j) < m_analysis->m_calcCodes.size()
                                 ? m_analysis->m_calcCodes[static_cast<size_t>(j)]
                                 : -1;
            ToleranceRecord record;
            if (code >= 0 && code < kCharacteristicCount)
                record = tolerances->m_tolerances[static_cast<size_t>(code)];
            const bool limits = record.m_type == 1 || record.m_type == 3;
            readout = FormatText("%s = %.4f  %s = %.4f  %s = %.4f  %s = %.4f", FormatMessage(kMsgNominal).c_str(),
                                 cell.m_nominal,
                                 FormatMessage(limits ? kMsgUpperLimit : kMsgUpperTol).c_str(),
                                 limits ? record.m_upperLimit : record.m_plusTol,
                                 FormatMessage(limits ? kMsgLowerLimit : kMsgLowerTol).c_str(),
                                 limits ? record.m_lowerLimit : record.m_minusTol,
                                 FormatMessage(kMsgMeasured).c_str(), cell.m_actual);
            return true;
        }
    }
    return true;
}
