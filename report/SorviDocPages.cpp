// The built-in composition of the report: per-section pages by the report mode, then
// the summary pages (zone form, header and matrix with the plot grid, CMM report, point
// exceptions). Every component is appended with the same fractions for screen and print.
#include <algorithm>
#include <cmath>

#include "analysis/AnalysisFile.h"
#include "geometry/Curve.h"
#include "geometry/Settings.h"
#include "platform/Messages.h"
#include "report/HeaderFile.h"
#include "report/SorviDoc.h"
#include "report/ViewCmmComponent.h"
#include "report/ViewDrillComponent.h"
#include "report/ViewFooterComponent.h"
#include "report/ViewFormPlotComponent.h"
#include "report/ViewHeaderComponent.h"
#include "report/ViewMatrixComponent.h"
#include "report/ViewPlatformComponent.h"
#include "report/ViewPointExceptionComponent.h"
#include "report/ViewTerminatorComponent.h"
#include "report/ViewZoneFormComponent.h"

namespace {

// AUTOPLOT value that builds the section pages from page templates instead of the built-in layout.
constexpr int kTemplateMode = 4;
// ZONEFORM value that gives the zone form a page of its own, and embeds it in section pages when
// EMBED is on. Other positive values put it on the summary page instead.
constexpr int kZoneFormNominal = 2;
constexpr int kMsgUtf16Text = 10887;
constexpr int kMsgHeaderUnread = 11180;
constexpr int kMsgHeaderBlank = 11210;

// A main column's characteristic: the side contours, forms and extremes.
bool IsMainCode(int code)
{
    // The first column in calculation order whose code passes this test becomes the main column of
    // every section page and kept row.
    return code == 5 || code == 6 || (code >= 51 && code <= 56);
}
// A form characteristic as the main column switches both edge zones on.
bool IsFormCode(int code) { return code == 51 || code == 52; }

// The key strings must match the settings store exactly; AnyFooterSwitch reads each one under
// "Sorvi".
const char* const kFooterKeys[] = {
    "FooterSectionTitle", "FooterFitParamters", "FooterUnits",    "FooterScale",   "FooterAlignment",
    "FooterWeights",      "FooterMinDev",       "FooterMaxDev",   "FooterFormError", "FooterMeanDev",
    "FooterStdDev",
};

// A side curve's box; false without the curve.
bool CurveBox(const CCurve* curve, double* min, double* max)
{
    if (!curve)
        return false;
    curve->GetBounds(min, max);
    return true;
}

}  // namespace

bool AnyFooterSwitch()
{
    // Each key defaults to 1, so with no footer settings stored at all a footer is shown; any_of
    // stops at the first key that is on.
    return std::any_of(std::begin(kFooterKeys), std::end(kFooterKeys),
                       [](const char* key) { return GetSettingInt("Sorvi", key, 1) != 0; });
}

template <class T>
T* CSorviDoc::Append(std::unique_ptr<T> component, double top, double left, double bottom, double right)
{
    // The raw pointer is taken before the move; it stays valid because only the owning pointer
    // moves into the list.
    T* raw = component.get();
    // Layout index 0 and 1 get the same fractions, the screen and print layouts the file comment
    // speaks of.
    for (int index = 0; index < 2; ++index)
        raw->SetLayout(index, top, left, bottom, right);
    m_components.push_back(std::move(component));
    return raw;
}

// The terminator closes the page that the components appended before it form.
void CSorviDoc::AppendPageBreak() { m_components.push_back(std::make_unique<CViewTerminatorComponent>()); }

int CSorviDoc::Option(int option) const
{
    // Without a flavor every option reads as 0, which turns off every optional page and plot.
    if (!m_analysis || !m_analysis->m_flavor)
        return 0;
    return m_analysis->m_flavor->m_options[static_cast<size_t>(option)];
}

const CSection* CSorviDoc::RowSection(int row) const
{
    const CAnalysisFile* a = m_analysis.get();
    // The row reaches its model section through m_rowModelIndex; an index that is negative, or
    // beyond the model's sections, means no section.
    if (!a || !a->m_model || row < 0 || static_cast<size_t>(row) >= a->m_rowModelIndex.size())
        return nullptr;
    const int index = a->m_rowModelIndex[static_cast<size_t>(row)];
    if (index < 0 || index >= a->m_model->GetSectionCount())
        return nullptr;
    return a->m_model->GetSection(index);
}

const CToleranceSection* CSorviDoc::RowToleranceSection(int row) const
{
    const CSection* section = RowSection(row);
    if (!section || !m_analysis->m_tolerances)
        return nullptr;
    // Names are compared exactly, and only the first match counts; later sections with the same
    // name are never used.
    for (const CToleranceSection& t : m_analysis->m_tolerances->m_sections)
        if (t.m_name == section->GetName())
            return &t;
    return nullptr;
}

void CSorviDoc::Compose(int writeOutputs)
{
    // The said-keys are cleared with the components, so each composition says its messages afresh.
    // Without a flavor the report stays empty.
    m_components.clear();
    m_said.clear();
    if (!m_analysis || !m_analysis->m_flavor)
        return;
    // The header file is checked once, before any page, because every page header reads the same
    // file.
    CheckHeaderFile();
    Composition c;
    c.writeOutputs = writeOutputs ? 1 : 0;
    ComposeSectionPages(c);
    ComposeSummaryPages(c);
}

void CSorviDoc::CheckHeaderFile()
{
    // An empty path means no header file: nothing is read and nothing is said.
    const std::string& path = m_analysis->m_flavor->m_headerText;
    if (path.empty())
        return;
    // The page headers then name the part as without a header file; the user learns why.
    HeaderCells cells;
    bool utf16 = false;
    std::string reason;
    // A readable file is silent unless all its cells are blank. An unreadable file gets the UTF-16
    // message, or else the general one with the reason. The path is the key, so each message comes
    // once per composition.
    if (ReadHeaderFile(path, cells, nullptr, &utf16, &reason)) {
        if (HeaderCellsBlank(cells))
            SayOnce(path, kMsgHeaderBlank, {path});
        return;
    }
    if (utf16)
        SayOnce(path, kMsgUtf16Text, {path});
    else
        SayOnce(path, kMsgHeaderUnread, {path, reason});
}

void CSorviDoc::SayUtf16HeaderFile(const std::string& path)
{
    // Only a UTF-16 file is reported here; any other read failure stays silent.
    if (path.empty())
        return;
    HeaderCells cells;
    bool utf16 = false;
    if (!ReadHeaderFile(path, cells, nullptr, &utf16) && utf16)
        SayOnce(path, kMsgUtf16Text, {path});
}

// --- Section pages ---------------------------------------------------------------------

void CSorviDoc::ComposeSectionPages(Composition& c)
{
    const CAnalysisFile& a = *m_analysis;
    // AUTOPLOT 1 gives every row a page, and 2 only out-of-tolerance rows. Any other positive
    // value except 4 keeps the rows for the summary plot grid. Zero or less composes no section
    // material.
    const int mode = Option(CFlavorFile::OPT_AUTOPLOT);
    if (mode == kTemplateMode) {
        // Every template page ends with its own page break: the summary pages need none.
        for (int row = 0; row < a.m_sectionCount; ++row)
            ReadTemplate(row, c.writeOutputs);
        return;
    }
    if (mode <= 0)
        return;

    // The sides are always on; the edges are on only with PLOTEDGES, with EXPLODE above 0, or with
    // a form main column.
    c.zoneFlags = {1, 1, 0, 0};
    if (Option(CFlavorFile::OPT_PLOTEDGES) != 0 || Option(CFlavorFile::OPT_EXPLODE) > 0)
        c.zoneFlags[2] = c.zoneFlags[3] = 1;
    for (int col = 0; col < a.m_calcCount && static_cast<size_t>(col) < a.m_calcCodes.size(); ++col) {
        if (IsMainCode(a.m_calcCodes[static_cast<size_t>(col)])) {
            c.mainColumn = col;
            break;
        }
    }
    // Without a main column there are no section pages and no kept rows, but the summary pages
    // still follow.
    if (c.mainColumn < 0)
        return;
    if (IsFormCode(a.m_calcCodes[static_cast<size_t>(c.mainColumn)]))
        c.zoneFlags[2] = c.zoneFlags[3] = 1;

    int leftOut = 0;
    for (int row = 0; row < a.m_sectionCount; ++row) {
        RowTolerances tol;
        // The return value is not needed: a failed lookup leaves tol in its empty defaults.
        GetRowTolerances(row, c.mainColumn, tol);
        const CToleranceSection* tolSection = RowToleranceSection(row);
        // A row without a tolerance section is skipped in every mode, so it gets neither a page
        // nor a grid cell.
        if (!tolSection)
            continue;
        // In mode 2 an in-tolerance row is neither paged nor kept.
        if (mode == 1 || (mode == 2 && IsOutOfTolerance(row, c.mainColumn))) {
            ComposeSectionPage(c, row, tol, *tolSection);
        } else if (mode != 2) {
            // At most 100 rows are kept; the rest are only counted, and the count goes to debug
            // output.
            if (c.keptRows.size() < kMaxKeptRows)
                c.keptRows.emplace_back(row, c.mainColumn);
            else
                ++leftOut;
        }
    }
    if (leftOut > 0)
        DebugPrint(0, "Plot grid: %d sections beyond the first %d left out\n", leftOut,
                   static_cast<int>(kMaxKeptRows));
}

bool CSorviDoc::IsOutOfTolerance(int row, int column) const
{
    const CAnalysisFile& a = *m_analysis;
    // A row or column outside the cells never counts as out of tolerance.
    if (static_cast<size_t>(row) >= a.m_cells.size() ||
        static_cast<size_t>(column) >= a.m_cells[static_cast<size_t>(row)].size())
        return false;
    const CAnalysisCell& cell = a.m_cells[static_cast<size_t>(row)][static_cast<size_t>(column)];
    // An m_extra of exactly 1e20 counts as in tolerance; any other non-zero m_extra counts as out
    // without looking at the band.
    if (cell.m_extra == 1e20)
        return false;
    if (cell.m_extra != 0.0)
        return true;
    // Nominal 10 with actual 10.25 gives deviation 0.25. Against tolerances -0.1/+0.2 that is
    // above the plus limit, so the row is out. A band whose plus limit is not above its minus
    // limit, such as 0/0, never puts a row out.
    const double deviation = cell.m_actual - cell.m_nominal;
    return cell.m_plusTol > cell.m_minusTol && (deviation < cell.m_minusTol || deviation > cell.m_plusTol);
}

void CSorviDoc::ComposeSectionPage(Composition& c, int row, const RowTolerances& tol,
                                   const CToleranceSection& tolSection)
{
    const CAnalysisFile& a = *m_analysis;
    const CFlavorFile& flavor = *a.m_flavor;
    const CSection* section = RowSection(row);

    // The last argument is true for section pages and false in AppendSummaryHeader; only section
    // pages set a section name.
    auto header = std::make_unique<CViewHeaderComponent>(flavor.m_headerText, FormatMessage(10128),
                                                         flavor.m_noteText, true);
    header->SetVariables(a.m_textKeys, a.m_textValues, a.m_partName, a.m_date);
    header->SetSectionName(section ? section->GetName() : std::string());
    header->SetAnalysisPath(a.GetPathName());
    Append(std::move(header), 0, 0, 0, 1);

    CViewFooterComponent* footer = nullptr;
    if (AnyFooterSwitch()) {
        // The footer always describes the flavor's first best-fit set-up, whatever set-up the main
        // column uses.
        const std::array<const CBestFit*, 4> fits = {tol.fits[0], tol.fits[1], tol.fits[2], tol.fits[3]};
        const BestFitRecord record = TranslateFitRecord(flavor.m_bestFits[0], &tolSection);
        footer = Append(std::make_unique<CViewFooterComponent>(section, fits, record, 1.0, flavor.m_magnify1,
                                                               c.zoneFlags),
                        0, 0, 0, 1);
    }
    // The zone form is embedded only when ZONEFORM is 2 and EMBED is on.
    if (Option(CFlavorFile::OPT_ZONEFORM) == kZoneFormNominal && Option(CFlavorFile::OPT_EMBED) != 0) {
        auto zoneForm = std::make_unique<CViewZoneFormComponent>(&a);
        zoneForm->SetSection(section);
        Append(std::move(zoneForm), 0, 0, 0, 1);
    }
    // Plots start at this index, so the footer takes its scale from the first plot appended: the
    // single plot, the main plot or the first side plot.
    const size_t firstPlot = m_components.size();
    AppendSectionPlots(row, tol, tolSection, c.zoneFlags, 0, c.writeOutputs);
    // The footer's scale is the main plot's own on paper.
    if (footer && firstPlot < m_components.size())
        footer->SetScaleSource(dynamic_cast<CViewFormPlotComponent*>(m_components[firstPlot].get()));
    AppendPageBreak();
    c.anyPage = true;
}

void CSorviDoc::AppendSectionPlots(int row, const RowTolerances& tol, const CToleranceSection& tolSection,
                                   const std::array<int, 4>& zones, int mainZone, int autoOutput)
{
    const int explode = Option(CFlavorFile::OPT_EXPLODE);
    // The sides count as one group, and each edge as one more. Zones {1,1,0,0} give 1, so one
    // plot; {1,1,1,1} give 3.
    const int shown = (zones[0] || zones[1] ? 1 : 0) + (zones[2] ? 1 : 0) + (zones[3] ? 1 : 0);
    const int flag = autoOutput;
    // One group, or EXPLODE 0, gives one plot over the whole page, with the zone switches as
    // passed.
    if (shown <= 1 || explode == 0) {
        AppendSectionPlot(row, tol, tolSection, mainZone, flag, zones, mainZone, 0, 0, 0, 1);
        return;
    }
    // EXPLODE 1 or 3 gives one main plot of both sides, with edges only under PLOTEDGES. A top of
    // -1 starts the plot below the page header, and it ends at 0.8 to leave the bottom fifth for
    // edge plots.
    if (explode == 1 || explode == 3) {
        const int edges = Option(CFlavorFile::OPT_PLOTEDGES) != 0 ? 1 : 0;
        AppendSectionPlot(row, tol, tolSection, mainZone, flag, {1, 1, edges, edges}, mainZone, -1, 0, 0.8, 1);
    } else {
        // The two sides, each in its own plot: stacked on a portrait page for a section
        // wider than high, else side by side.
        const CSection* section = RowSection(row);
        double min[2][2] = {}, max[2][2] = {};
        bool has[2] = {false, false};
        for (int side = 0; side < 2; ++side)
            has[side] = section && CurveBox(section->GetMeasuredCurve(side), min[side], max[side]);
        // The union starts at ±1e300 so the first present curve sets it. With neither curve
        // present, width and height are 0 and the side-by-side branch is taken.
        double unionMin[2] = {1e300, 1e300}, unionMax[2] = {-1e300, -1e300};
        for (int side = 0; side < 2; ++side) {
            if (!has[side])
                continue;  // a missing side curve is left out of the union
            for (int k = 0; k < 2; ++k) {
                unionMin[k] = std::min(unionMin[k], min[side][k]);
                unionMax[k] = std::max(unionMax[k], max[side][k]);
            }
        }
        // A side without its curve ties with the other side.
        auto centre = [&](int side, int k) {
            const int s = has[side] ? side : 1 - side;
            return has[s] ? (min[s][k] + max[s][k]) * 0.5 : 0.0;
        };
        const bool any = has[0] || has[1];
        const double width = any ? unionMax[0] - unionMin[0] : 0.0;
        const double height = any ? unionMax[1] - unionMin[1] : 0.0;
        // The orientation setting defaults to 1; only 0 means portrait.
        const bool portrait = GetSettingInt("Sorvi", "Orientation", 1) == 0;
        CViewFormPlotComponent* sidePlots[2] = {nullptr, nullptr};
        int first = 1;  // the concave side on a tie
        // When stacked, the side whose centre lies higher goes on top. A convex centre at y 5 and
        // a concave centre at y 3 put the convex side in the upper band. Side by side, the side
        // whose centre lies further left goes left.
        if (portrait && height < width) {
            if (centre(0, 1) > centre(1, 1))
                first = 0;
            const int second = 1 - first;
            std::array<int, 4> zones{};
            zones[static_cast<size_t>(first)] = 1;
            sidePlots[0] = AppendSectionPlot(row, tol, tolSection, first, flag, zones, first, -1, 0, 0.4, 1);
            zones = {};
            zones[static_cast<size_t>(second)] = 1;
            sidePlots[1] = AppendSectionPlot(row, tol, tolSection, second, flag, zones, second, 0.4, 0, 0.8, 1);
        } else {
            if (centre(0, 0) < centre(1, 0))
                first = 0;
            const int second = 1 - first;
            std::array<int, 4> zones{};
            zones[static_cast<size_t>(first)] = 1;
            sidePlots[0] = AppendSectionPlot(row, tol, tolSection, first, flag, zones, first, -1, 0, 0.8, 0.5);
            zones = {};
            zones[static_cast<size_t>(second)] = 1;
            sidePlots[1] = AppendSectionPlot(row, tol, tolSection, second, flag, zones, second, -1, 0.5, 0.8, 1);
        }
        // Both sides print at one scale, the one the footer states (the first plot's).
        for (CViewFormPlotComponent* plot : sidePlots)
            plot->SetScaleGroup({sidePlots[0], sidePlots[1]});
    }
    // Edge plots fill the bottom fifth, the LE in the left half and the TE in the right half, each
    // with fit and band of its own zone. Their automatic output is always 0.
    if (zones[2])
        AppendSectionPlot(row, tol, tolSection, 2, 0, {0, 0, 1, 0}, 2, 0.8, 0, 1, 0.5);
    if (zones[3])
        AppendSectionPlot(row, tol, tolSection, 3, 0, {0, 0, 0, 1}, 3, 0.8, 0.5, 1, 1);
}

CViewFormPlotComponent* CSorviDoc::AppendSectionPlot(int row, const RowTolerances& tol,
                                                     const CToleranceSection& tolSection, int fitZone,
                                                     int autoOutput, const std::array<int, 4>& zonesOn,
                                                     int bandZone, double top, double left, double bottom,
                                                     double right)
{
    const CAnalysisFile& a = *m_analysis;
    const CFlavorFile& flavor = *a.m_flavor;
    // The fit comes from fitZone and the band from bandZone, so a side plot can show its own
    // zone's fit and band.
    auto plot = std::make_unique<CViewFormPlotComponent>(RowSection(row), tol.fits[static_cast<size_t>(fitZone)],
                                                         autoOutput);
    for (int z = 0; z < 4; ++z)
        plot->SetZoneOn(z, zonesOn[static_cast<size_t>(z)]);
    plot->SetToleranceBand(tol.lower[static_cast<size_t>(bandZone)], tol.upper[static_cast<size_t>(bandZone)]);
    plot->SetMagnification(flavor.m_magnify1, flavor.m_magnify2);
    plot->SetPlotOptions(flavor.m_stockMinMax, flavor.m_stockPlot);
    plot->SetPrintScale(flavor.m_scale);
    plot->SetAxesAngle(0.0);
    const size_t r = static_cast<size_t>(row);
    plot->SetWhiskers(Option(CFlavorFile::OPT_WHISKER),
                      r < a.m_nomPointDev.size() ? a.m_nomPointDev[r] : std::vector<double>());
    // Zone-form rows are used only when every zone-form table exists and holds the row. All four
    // rows take the column count of table 1, and they come from tables 1 to 4.
    const bool zoneFormTables = std::all_of(a.m_zoneForm.begin(), a.m_zoneForm.end(),
                                            [&](const auto& m) { return m && row < m->GetRows(); });
    if (zoneFormTables) {
        const int n = a.m_zoneForm[1]->GetColumns();
        auto rowOf = [&](int k) {
            const double* p = (*a.m_zoneForm[static_cast<size_t>(k)])[row];
            return std::vector<double>(p, p + n);
        };
        plot->SetZoneFormValues(n, rowOf(1), rowOf(2), rowOf(3), rowOf(4));
    } else {
        // Without the tables the plot only gets the flag for whether the zone form is nominal.
        plot->SetZoneFormFlag(Option(CFlavorFile::OPT_ZONEFORM) == kZoneFormNominal ? 1 : 0);
    }
    plot->SetEdgeThicknessDistances(tolSection.m_leZone, tolSection.m_teZone);
    plot->SetAnalysis(&a);
    return Append(std::move(plot), top, left, bottom, right);
}

// --- Summary pages ---------------------------------------------------------------------

void CSorviDoc::AppendSummaryHeader(const std::string& title, double bottom)
{
    const CAnalysisFile& a = *m_analysis;
    auto header = std::make_unique<CViewHeaderComponent>(a.m_flavor->m_headerText, title, a.m_flavor->m_noteText,
                                                         false);
    header->SetVariables(a.m_textKeys, a.m_textValues, a.m_partName, a.m_date);
    header->SetAnalysisPath(a.GetPathName());
    // A bottom of 0 lets the header take the height its lines need.
    Append(std::move(header), 0, 0, bottom, 1);
}

void CSorviDoc::ComposeSummaryPages(Composition& c)
{
    // The zone-form page closes itself with a page break; the summary page after it does not.
    // newPage adds the break when a later page follows.
    if (Option(CFlavorFile::OPT_ZONEFORM) == kZoneFormNominal) {
        ComposeZoneFormPage();
        c.anyPage = true;
    }
    // Without calculation columns there is no matrix and no plot grid, even when rows were kept.
    if (m_analysis->m_calcCount > 0) {
        ComposeSummaryPage(c);
        c.anyPage = true;
    }
    // The CMM report and the point exceptions each open a page of their own, unless
    // nothing stands before them.
    auto newPage = [&] {
        if (c.anyPage)
            AppendPageBreak();
        c.anyPage = true;
    };
    const int saveCmm = Option(CFlavorFile::OPT_SAVECMM);
    if (saveCmm != 0) {
        newPage();
        // Printed with the report only when the recipe says PRINT (2).
        Append(std::make_unique<CViewCmmComponent>(m_analysis.get(), saveCmm == 2 ? 1 : 0), 0, 0, 0, 1);
    }
    if (Option(CFlavorFile::OPT_POINTEXCEPT) != 0) {
        newPage();
        Append(std::make_unique<CViewPointExceptionComponent>(m_analysis.get()), 0, 0, 0, 1);
    }
}

void CSorviDoc::ComposeZoneFormPage()
{
    // The zone-form page lists named entries under a header of its own.
    AppendSummaryHeader(FormatMessage(10305), 0);
    auto zoneForm = std::make_unique<CViewZoneFormComponent>(m_analysis.get());
    zoneForm->SetNamed(1);
    Append(std::move(zoneForm), 0, 0, 0, 1);
    AppendPageBreak();
}

namespace {

std::string SummaryTitle(int report)
{
    // REPORT values 0 to 4 choose the summary title; any other value gives an empty title.
    switch (report) {
    case 0: return FormatMessage(10147);
    case 1: return FormatMessage(10148);
    case 2: return FormatMessage(10149);
    case 3: return FormatMessage(10150);
    case 4: return FormatMessage(10277);
    default: return std::string();
    }
}

}  // namespace

void CSorviDoc::ComposeSummaryPage(const Composition& c)
{
    CAnalysisFile& a = *m_analysis;
    const bool kept = !c.keptRows.empty();
    // The header takes the height its lines need (a header file's three rows, the title
    // and the NOTE line do not fit a fixed 8 %); above the plot grid the matrix starts
    // below it and keeps its bottom, so the grid stays where it is.
    constexpr double kHeaderShare = 0.08;
    AppendSummaryHeader(SummaryTitle(Option(CFlavorFile::OPT_REPORT)), 0.0);

    // The matrix asks for automatic output only in a write-outputs composition, in the mode
    // AUTOPRINT gives.
    const int matrixOutput = c.writeOutputs ? Option(CFlavorFile::OPT_AUTOPRINT) : 0;
    auto matrix = std::make_unique<CViewMatrixComponent>(&a, matrixOutput);
    // Without kept rows the matrix takes the whole page. With kept rows and a readable matrix, it
    // runs from below the header to 0.08 plus MatrixHeight, and the grid fills the rest.
    if (kept && !MatrixReadableAbovePlots(*matrix)) {
        // Too many lines for the band above the plots: the plots take the page below the
        // header, and the matrix follows on sheets of its own under the repeated header.
        ComposePlotGrid(c, kHeaderShare, true);
        Append(std::move(matrix), 0, 0, 0, 1);
    } else {
        // Landscape paper, five sections and eight columns give MatrixHeight 0.4, so the matrix
        // ends at 0.48.
        const double m = kept ? kHeaderShare + MatrixHeight() : 0.0;
        Append(std::move(matrix), kept ? -1.0 : 0.0, 0, m, 1);
        if (kept)
            ComposePlotGrid(c, m);
    }

    const int zoneForm = Option(CFlavorFile::OPT_ZONEFORM);
    // A positive ZONEFORM other than 2 appends the zone form to the summary page instead of a page
    // of its own.
    if (zoneForm > 0 && zoneForm != kZoneFormNominal)
        Append(std::make_unique<CViewZoneFormComponent>(&a), 0, 0, 0, 1);
    if (a.m_platformCount > 0)
        Append(std::make_unique<CViewPlatformComponent>(a.m_platform.get(), Option(CFlavorFile::OPT_REPORT)), 0, 0,
               0, 1);
    // The drill component appears only with exactly three sections.
    if (Option(CFlavorFile::OPT_DRILL) != 0 && a.m_sectionCount == 3)
        Append(std::make_unique<CViewDrillComponent>(&a), 0, 0, 0, 1);
}

namespace {

// The printable paper the matrix is planned for (inches, by the orientation setting) and
// the largest character height the settings allow on it.
struct MatrixPaper {
    double pageWidth, pageHeight, maxHeight;
};

MatrixPaper GetMatrixPaper()
{
    // A non-zero orientation means 10 by 7.5 inch landscape paper. A positive FontUnits reads
    // MaxHeight in millimetres and converts it to inches.
    const bool landscape = GetSettingInt("Sorvi", "Orientation", 1) != 0;
    double maxHeight = GetSettingDouble("Sorvi", "MaxHeight", 0.2);
    if (GetSettingInt("Sorvi", "FontUnits", 0) > 0)
        maxHeight /= 25.4;
    return {landscape ? 10.0 : 7.5, landscape ? 7.5 : 10.0, maxHeight};
}

}  // namespace

double CSorviDoc::MatrixHeight() const
{
    const CAnalysisFile& a = *m_analysis;
    const auto [pageWidth, pageHeight, maxHeight] = GetMatrixPaper();
    const int s = a.m_sectionCount;
    const int k = a.m_calcCount;
    const int columns = Option(CFlavorFile::OPT_COLUMNS);
    // COLUMNS 1 forces sections across and 2 forces characteristics across; any other value picks
    // whichever is narrower. With 5 sections and 8 characteristics, 75 is below 97, so sections
    // run across: down is 8*3/2+3=15 lines, and the character height is min(15/75, 0.2)=0.2 inch.
    // On 7.5 inch landscape paper that gives min(15*0.2/7.5, 0.5)=0.4.
    const bool sectionsAcross = columns == 1 || (columns != 2 && s * 10 + 25 < k * 10 + 17);
    const int across = sectionsAcross ? s * 10 + 25 : k * 10 + 17;
    const int down = sectionsAcross ? k * 3 / 2 + 3 : s * 3 / 2 + 5;
    // Characters fill 1.5 page widths over the line length, but never exceed the allowed maximum;
    // the matrix never takes more than half the page.
    const double charHeight = std::min(1.5 * pageWidth / across, maxHeight);
    return std::min(down * charHeight / pageHeight, 0.5);
}

bool CSorviDoc::MatrixReadableAbovePlots(const CViewMatrixComponent& matrix) const
{
    // The paper of MatrixHeight; the header may take more than its share of the band.
    constexpr double kHeaderOverrun = 0.04;
    const auto [pageWidth, pageHeight, maxHeight] = GetMatrixPaper();
    int across = 0, down = 0;
    matrix.GetCharacterExtent(across, down);
    // The band is reduced by 0.04 of the page in case the header overruns its share. With
    // MatrixHeight 0.4 the band is 0.36*7.5=2.7 inches; with 15 lines that gives 0.18 inch per
    // line, about 13 points, which is compared with the matrix's minimum.
    const double band = (MatrixHeight() - kHeaderOverrun) * pageHeight;
    const double cell = std::min({band / std::max(1, down), 1.5 * pageWidth / std::max(1, across), maxHeight});
    return cell * 72.0 >= CViewMatrixComponent::kMinTextPoints;
}

void CSorviDoc::ComposePlotGrid(const Composition& c, double matrixBottom, bool belowHeader)
{
    const int k = static_cast<int>(c.keptRows.size());
    // Columns are the integer square root of the kept count, at least 1, and rows round up. Ten
    // kept rows give 3 columns and 4 rows, each cell a third of the width and a quarter of the
    // height below the matrix.
    const int columns = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(k))));
    const int gridRows = (k + columns - 1) / columns;
    const double cellWidth = 1.0 / columns;
    const double cellHeight = (1.0 - matrixBottom) / gridRows;
    for (int i = 0; i < k; ++i) {
        const auto [row, mainColumn] = c.keptRows[static_cast<size_t>(i)];
        RowTolerances tol;
        GetRowTolerances(row, mainColumn, tol);
        const CToleranceSection* tolSection = RowToleranceSection(row);
        // A skipped row still advances i, so its cell stays empty rather than closing the gap.
        if (!tolSection)
            continue;
        const double rowTop = matrixBottom + (i / columns) * cellHeight;
        // With belowHeader, only the first grid row starts below the header (top -1); its bottom
        // stays at the computed fraction.
        const double top = belowHeader && i < columns ? -1.0 : rowTop;
        const double left = (i % columns) * cellWidth;
        CViewFormPlotComponent* plot = AppendSectionPlot(row, tol, *tolSection, 0, c.writeOutputs, {1, 1, 1, 1}, 0,
                                                         top, left, rowTop + cellHeight, left + cellWidth);
        // Grid cells override the section-plot settings: no print scale of the recipe, whiskers
        // without nominal deviations, no zone form, and the section name shown.
        plot->SetPrintScale(-1.0);
        plot->SetWhiskers(Option(CFlavorFile::OPT_WHISKER), {});
        plot->SetZoneFormValues(0, {}, {}, {}, {});
        plot->SetZoneFormFlag(0);
        plot->SetShowName(1);
    }
}
