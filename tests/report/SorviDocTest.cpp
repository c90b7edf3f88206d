// The analysis document: its load path and log, the per-row tolerance lookup and the
// composed component lists, each list described as (class, top, left, bottom, right).
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ComponentFixtures.h"
#include "datafiles/CaptureSink.h"
#include "DocComposition.h"
#include "TestFiles.h"
#include "datafiles/NominalFile.h"
#include "datafiles/ToleranceFile.h"
#include "geometry/BestFit.h"
#include "geometry/Line.h"
#include "output/AnalysisRun.h"
#include "platform/Messages.h"
#include "report/SorviDoc.h"
#include "report/ViewCmmComponent.h"
#include "report/ViewDrillComponent.h"
#include "report/ViewFooterComponent.h"
#include "report/ViewFormPlotComponent.h"
#include "report/ViewHeaderComponent.h"
#include "report/ViewMatrixComponent.h"
#include "report/ViewPlatformComponent.h"
#include "report/ViewPointExceptionComponent.h"
#include "report/ViewZoneFormComponent.h"

namespace sorvi_doc_test {

namespace {

// Characteristic codes the tests use as analysis columns. Each is stored as one byte in
// m_calcCodes, and kTeCont also indexes m_flavor->m_characteristics to give that characteristic
// its own fit set-up.
enum Code { kTeCont = 4, kCvCont = 5, kStackX = 20, kMaxForm = 52, kCvMin = 53 };

using doclist::Describe;
using doclist::First;
using doclist::Placed;

// Collects the document's form-plot components in composition order, skipping every other kind.
// Tests index the result by position, so plots[0] is the first plot placed, not the first row.
std::vector<CViewFormPlotComponent*> Plots(const CSorviDoc& doc)
{
    // Holds borrowed pointers: the document keeps ownership, so the vector must not outlive the
    // document it was built from.
    std::vector<CViewFormPlotComponent*> out;
    for (const auto& c : doc.m_components)
        if (auto* p = dynamic_cast<CViewFormPlotComponent*>(c.get()))
            out.push_back(p);
    return out;
}

// Expected Describe entries for full-page components. Tests compare whole lists, so both the order
// and these bounds must match exactly.
const Placed kHeader{"Header", 0, 0, 0, 1};
const Placed kFooter{"Footer", 0, 0, 0, 1};
// A page break carries all-zero bounds.
const Placed kBreak{"Break", 0, 0, 0, 0};
const Placed kSinglePlot{"Plot", 0, 0, 0, 1};
const Placed kSummaryMatrix{"Matrix", 0, 0, 0, 1};

// A computed analysis filled by hand: rows measuring the model's sections, the given
// column codes, one fit per row in set-up 0 and a tolerance section per named section.
struct Analysis {
    // The analysis under construction. Compose and the tests' SetAnalysis move it into a document,
    // leaving it null, so Section, Cell and Option must only be called before that hand-over.
    std::unique_ptr<CAnalysisFile> a;

    // Section i is named "S" + i, so the tests find rows by names such as "S1". An empty tolerated
    // list means every section gets a tolerance section.
    Analysis(int rows, std::vector<int> codes, std::vector<std::string> tolerated = {})
    {
        std::vector<fixture::SectionSpec> specs;
        for (int i = 0; i < rows; ++i)
            specs.push_back({"S" + std::to_string(i), fixture::Bands(2, -0.01, 0.01)});
        a = fixture::MakeAnalysis(specs, 0);
        // The column count is kept equal to the number of codes pushed next, so a table with no
        // codes yields an analysis with no columns.
        a->m_calcCount = static_cast<int>(codes.size());
        for (int code : codes)
            a->m_calcCodes.push_back(static_cast<uint8_t>(code));
        // An empty tolerance file whose sections are filled by hand below; only their names are
        // set.
        a->m_tolerances = std::make_unique<CToleranceFile>(std::string(), std::string(), std::string());
        // With the default, every row has a tolerance section. Passing {"S0", "S1", "S3"} for four
        // rows leaves S2 without one, and the page tests expect no section page for it.
        if (tolerated.empty())
            for (const auto& s : specs)
                tolerated.push_back(s.name);
        for (const std::string& name : tolerated) {
            CToleranceSection t;
            t.m_name = name;
            a->m_tolerances->m_sections.push_back(t);
        }
        for (int r = 0; r < rows; ++r) {
            // One cell per column, each valid with the same band as the sections, -0.01 .. 0.01.
            std::vector<CAnalysisCell> row(codes.size());
            for (CAnalysisCell& cell : row) {
                cell.m_valid = 1;
                cell.m_minusTol = -0.01;
                cell.m_plusTol = 0.01;
            }
            a->m_cells.push_back(row);
            // One fit slot per fit group. -1 means the row has no fit for that group, which is
            // what the tolerance test writes to remove a row's fit.
            std::array<int, CAnalysisFile::kFitGroupCount> fitSlots;
            fitSlots.fill(-1);
            // The row's fit in set-up 0 is the index AddBestFit returns on that row's section.
            fitSlots[0] = Section(r)->AddBestFit(std::make_unique<CBestFit>(4));
            a->m_rowFitIndex.push_back(fitSlots);
        }
        // Marks the analysis as computed, with its cells, fits and tolerances already in place.
        a->m_calculated = 1;
    }
    CSection* Section(int row) const { return a->m_model->GetSection(row); }
    // Returns a reference so tests can change a band, value or excess before composing.
    CAnalysisCell& Cell(int row, int column)
    {
        return a->m_cells[static_cast<size_t>(row)][static_cast<size_t>(column)];
    }
    // A reference into the recipe's options, indexed by the CFlavorFile::OPT_ constants. Writing
    // it changes what composition does.
    int& Option(int option) { return a->m_flavor->m_options[static_cast<size_t>(option)]; }
    // The measured side curves of a row, as two segments.
    void SetSides(int row, double ax0, double ay0, double ax1, double ay1, double bx0, double by0, double bx1,
                  double by1)
    {
        // Curve 0 is the convex side and curve 1 the concave side: the side-by-side test removes
        // curve 1 to drop the concave curve.
        const double a0[2] = {ax0, ay0}, a1[2] = {ax1, ay1}, b0[2] = {bx0, by0}, b1[2] = {bx1, by1};
        Section(row)->SetMeasuredCurve(0, new CLine(a0, a1));
        Section(row)->SetMeasuredCurve(1, new CLine(b0, b1));
    }
    // Composes into a new document, which takes the analysis.
    std::unique_ptr<CSorviDoc> Compose(int writeOutputs = 0)
    {
        // The document takes the analysis, so this object is spent after one Compose.
        auto doc = std::make_unique<CSorviDoc>();
        doc->SetAnalysis(std::move(a));
        // writeOutputs is the unattended-run flag. The summary tests show components ask for
        // output only when it is 1.
        doc->Compose(writeOutputs);
        return doc;
    }
};

// Settings of one test, back to their defaults after it.
struct Settings : fixture::ScopedSettings {
    using fixture::ScopedSettings::ScopedSettings;
};

// Builds entries that set each footer field setting to 0. With all of them off, the footer test
// expects no footer component on any page.
std::vector<fixture::ScopedSettings::Entry> FootersOff()
{
    std::vector<fixture::ScopedSettings::Entry> e;
    for (const char* key : {"FooterSectionTitle", "FooterFitParamters", "FooterUnits", "FooterScale", "FooterAlignment",
                            "FooterWeights", "FooterMinDev", "FooterMaxDev", "FooterFormError", "FooterMeanDev",
                            "FooterStdDev"})
        e.push_back({key, 0, 1});
    return e;
}

// --- Row tolerances --------------------------------------------------------------------

TEST(SorviDocRowTolerances, ContourBandMovesOntoTheMeasuredRangeOfEveryZone)
{
    // One lookup case: the code of the single column, whether the row keeps its fit, the zone
    // GetRowTolerances must return, and the band every zone must end with.
    struct Case {
        const char* name;
        int code;
        bool withFit;
        int zone;
        double lower, upper;
    };
    // The first case traces the move: the midpoint of the fit's measured range 0.02 .. 0.05 is
    // 0.035, and the cell's band -0.01 .. 0.01 placed on it gives 0.025 .. 0.045. A code with no
    // zone returns -1 and keeps the band.
    const Case cases[] = {
        {"CVCONT on a fit range 0.02 .. 0.05", kCvCont, true, 0, 0.025, 0.045},
        {"MAXFORM keeps the cell's band", kMaxForm, true, 0, -0.01, 0.01},
        {"a code of no zone", kStackX, true, -1, -0.01, 0.01},
        {"CVCONT without a fit keeps the band", kCvCont, false, 0, -0.01, 0.01},
    };
    for (const Case& c : cases) {
        // A fresh one-row analysis per case, since SetAnalysis below takes the analysis away.
        Analysis an(1, {c.code});
        CBestFit* fit = an.Section(0)->GetBestFit(0);
        // Only zone 0's measured range is set, yet every zone is expected to share one result,
        // because the only column is the one asked for.
        fit->m_zoneMin[0] = 0.02;
        fit->m_zoneMax[0] = 0.05;
        // Removing the row's fit index leaves the cell's band unmoved and every zone's fit null.
        if (!c.withFit)
            an.a->m_rowFitIndex[0][0] = -1;
        CSorviDoc doc;
        doc.SetAnalysis(std::move(an.a));
        RowTolerances t;
        // The return value is the zone of the column asked for; column 0 is the only column here.
        EXPECT_EQ(doc.GetRowTolerances(0, 0, t), c.zone) << c.name;
        for (size_t z = 0; z < 4; ++z) {
            EXPECT_NEAR(t.lower[z], c.lower, 1e-12) << c.name << " zone " << z;
            EXPECT_NEAR(t.upper[z], c.upper, 1e-12) << c.name << " zone " << z;
            EXPECT_EQ(t.fits[z], c.withFit ? fit : nullptr) << c.name;
            EXPECT_EQ(t.columns[z], 0) << c.name;
        }
    }
}

TEST(SorviDocRowTolerances, SeparatePlotsTakeEachZonesOwnColumn)
{
    // ALLSEP with TECONT (column 0, its own fit set-up 1) and CVMIN (column 1).
    Analysis an(1, {kTeCont, kCvMin});
    // 4 is the ALLSEP setting named above, which gives each zone its own column where one exists.
    an.Option(CFlavorFile::OPT_EXPLODE) = 4;
    // TECONT uses fit set-up 1, so the row needs a second fit placed in fit slot 1.
    an.a->m_flavor->m_characteristics[kTeCont].bestFit = 1;
    CBestFit* fit0 = an.Section(0)->GetBestFit(0);
    an.a->m_rowFitIndex[0][1] = an.Section(0)->AddBestFit(std::make_unique<CBestFit>(4));
    CBestFit* fit1 = an.Section(0)->GetBestFit(an.a->m_rowFitIndex[0][1]);
    // The measured TE range sits in zone 3 of the set-up-1 fit, the range the TECONT band moves
    // onto.
    fit1->m_zoneMin[3] = 0.1;
    fit1->m_zoneMax[3] = 0.2;
    // Different bands per column show which column each zone's band comes from.
    an.Cell(0, 0).m_minusTol = -0.02;
    an.Cell(0, 0).m_plusTol = 0.02;
    an.Cell(0, 1).m_minusTol = -0.005;
    an.Cell(0, 1).m_plusTol = 0.015;
    CSorviDoc doc;
    doc.SetAnalysis(std::move(an.a));
    RowTolerances t;
    // Asking for column 1 (CVMIN) returns zone 0.
    EXPECT_EQ(doc.GetRowTolerances(0, 1, t), 0);
    // Convex: the CVMIN column itself; concave and LE: no column, the given column's band and fit.
    for (size_t z : {0u, 1u, 2u}) {
        EXPECT_EQ(t.fits[z], fit0) << z;
        EXPECT_DOUBLE_EQ(t.lower[z], -0.005) << z;
        EXPECT_DOUBLE_EQ(t.upper[z], 0.015) << z;
    }
    // Zone 0 maps to the CVMIN column, zone 3 to the TECONT column 0, and zones without a column
    // get -1. Zone 3 alone uses fit set-up 1.
    EXPECT_EQ(t.columns, (std::array<int, 4>{1, -1, -1, 0}));
    EXPECT_EQ(t.fitIndices, (std::array<int, 4>{0, 0, 0, 1}));
    // TE: its own fit, the TECONT band moved onto the measured TE range 0.1 .. 0.2.
    EXPECT_EQ(t.fits[3], fit1);
    // The midpoint of 0.1 .. 0.2 is 0.15; the TECONT band ±0.02 gives 0.13 .. 0.17.
    EXPECT_NEAR(t.lower[3], 0.13, 1e-12);
    EXPECT_NEAR(t.upper[3], 0.17, 1e-12);
}

// --- Section pages ---------------------------------------------------------------------

TEST(SorviDocSectionPages, OnePagePerRowWithAToleranceSection)
{
    // Four rows but only three tolerance sections, so S2 gets no page.
    Analysis an(4, {kStackX, kCvCont}, {"S0", "S1", "S3"});
    an.Option(CFlavorFile::OPT_AUTOPLOT) = 1;
    an.Option(CFlavorFile::OPT_PLOTEDGES) = 0;
    auto doc = an.Compose();
    // Each section page is header, footer, one plot and a break, and the summary page follows all
    // of them.
    const std::vector<Placed> page = {kHeader, kFooter, kSinglePlot, kBreak};
    std::vector<Placed> expected;
    for (int i = 0; i < 3; ++i)
        expected.insert(expected.end(), page.begin(), page.end());
    expected.push_back(kHeader);
    expected.push_back(kSummaryMatrix);
    EXPECT_EQ(Describe(*doc), expected);
    // Only section-page headers have a legend; the summary header is expected to have none. So
    // this collects exactly the section page titles.
    std::vector<std::string> names;
    for (const auto& c : doc->m_components)
        if (auto* h = dynamic_cast<CViewHeaderComponent*>(c.get()); h && h->HasLegend())
            names.push_back(h->GetTitle());
    EXPECT_EQ(names, std::vector<std::string>(3, FormatMessage(10128)));
    // The main column (CVCONT, not the first column) sets the plots' band and fit.
    for (CViewFormPlotComponent* p : Plots(*doc)) {
        // CVCONT with PLOTEDGES off shows two of the four zones.
        EXPECT_EQ(p->GetZoneOn(0) + p->GetZoneOn(1) + p->GetZoneOn(2) + p->GetZoneOn(3), 2);
        // Compose() defaults writeOutputs to 0, so no plot asks for output.
        EXPECT_EQ(p->GetAutoOutputMode(), 0);
    }
}

TEST(SorviDocSectionPages, OutModeGivesPagesOnlyToCellsOutOfTolerance)
{
    // Excess 1e20: none; -0.003: out; 0 with deviation 0.012 out of -0.01 .. 0.01; 0 with 0.005: in.
    Analysis an(4, {kCvCont});
    // Mode 2 gives pages only to rows whose cell is out of tolerance.
    an.Option(CFlavorFile::OPT_AUTOPLOT) = 2;
    // Traced per row: excess 1e20 gives no page; excess -0.003 is out; row 2's deviation, 1.012 -
    // 1.0 = 0.012, lies outside -0.01 .. 0.01; row 3's 0.005 is inside. Only S1 and S2 get plots.
    const double excess[] = {1e20, -0.003, 0.0, 0.0};
    const double deviation[] = {0.5, 0.0, 0.012, 0.005};
    for (int r = 0; r < 4; ++r) {
        an.Cell(r, 0).m_extra = excess[r];
        an.Cell(r, 0).m_nominal = 1.0;
        an.Cell(r, 0).m_actual = 1.0 + deviation[r];
    }
    auto doc = an.Compose();
    std::vector<std::string> sections;
    for (CViewFormPlotComponent* p : Plots(*doc)) {
        // The plot's name holds its section name, which is what identifies its row.
        std::string name;
        p->GetName(name);
        sections.push_back(name);
    }
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_NE(sections[0].find("S1"), std::string::npos) << sections[0];
    EXPECT_NE(sections[1].find("S2"), std::string::npos) << sections[1];
}

TEST(SorviDocSectionPages, WithoutMainColumnOnlyTheSummaryPage)
{
    // Neither STACKX nor TECONT is a main column, so no plotting mode gives a section page; only
    // the summary remains.
    for (int mode : {1, 2, 3}) {
        Analysis an(3, {kStackX, kTeCont});
        an.Option(CFlavorFile::OPT_AUTOPLOT) = mode;
        auto doc = an.Compose();
        EXPECT_EQ(Describe(*doc), (std::vector<Placed>{kHeader, kSummaryMatrix})) << mode;
    }
}

TEST(SorviDocSectionPages, PlotLayoutsByExplodeAndOrientation)
{
    // One layout case: the column code, the EXPLODE and PLOTEDGES settings and the orientation,
    // then the expected plot entries, the zones each plot shows and each plot's output mode.
    struct Case {
        const char* name;
        int code, explode, plotEdges, orientation;
        std::vector<Placed> plots;
        std::vector<std::array<int, 4>> zones;
        std::vector<int> autoOutput;
    };
    // EXPLODE 0 puts all four zones in one plot. Modes 1 and 3 put the main plot above two edge
    // plots, one per edge zone. Mode 2 in portrait adds separate convex and concave plots, with
    // the higher concave side first.
    const Case cases[] = {
        {"MAXFORM, EXPLODE OFF: one plot of all zones", kMaxForm, 0, 0, 1, {kSinglePlot}, {{1, 1, 1, 1}}, {1}},
        {"ENDS: main plot over the two edge plots",
         kCvCont, 1, 0, 1,
         {{"Plot", -1, 0, 0.8, 1}, {"Plot", 0.8, 0, 1, 0.5}, {"Plot", 0.8, 0.5, 1, 1}},
         {{1, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}},
         {1, 0, 0}},
        {"ENDSSEP with PLOTEDGES: edges in the main plot too",
         kCvCont, 3, 1, 1,
         {{"Plot", -1, 0, 0.8, 1}, {"Plot", 0.8, 0, 1, 0.5}, {"Plot", 0.8, 0.5, 1, 1}},
         {{1, 1, 1, 1}, {0, 0, 1, 0}, {0, 0, 0, 1}},
         {1, 0, 0}},
        {"ON, portrait, wider than high: the higher concave side on top",
         kCvCont, 2, 0, 0,
         {{"Plot", -1, 0, 0.4, 1}, {"Plot", 0.4, 0, 0.8, 1}, {"Plot", 0.8, 0, 1, 0.5}, {"Plot", 0.8, 0.5, 1, 1}},
         {{0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}},
         {1, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        // The orientation setting holds for this case only; Settings restores it when the
        // iteration ends.
        Settings s({{"Orientation", c.orientation, 1}});
        Analysis an(1, {c.code});
        an.Option(CFlavorFile::OPT_AUTOPLOT) = 1;
        an.Option(CFlavorFile::OPT_EXPLODE) = c.explode;
        an.Option(CFlavorFile::OPT_PLOTEDGES) = c.plotEdges;
        // Convex runs from (0,0) to (10,1) and concave from (0,2) to (10,3), so the section is 10
        // wide and 3 high and concave lies above convex.
        an.SetSides(0, 0, 0, 10, 1, 0, 2, 10, 3);  // convex low, concave high, 10 wide, 3 high
        // An unattended compose, so the expected output modes show which plots ask for output.
        auto doc = an.Compose(1);
        std::vector<Placed> expected = {kHeader, kFooter};
        expected.insert(expected.end(), c.plots.begin(), c.plots.end());
        expected.push_back(kBreak);
        const std::vector<Placed> all = Describe(*doc);
        // Only the first page is compared, as a prefix of the whole list, because the summary page
        // follows it.
        ASSERT_GE(all.size(), expected.size()) << c.name;
        EXPECT_EQ(std::vector<Placed>(all.begin(), all.begin() + static_cast<long>(expected.size())), expected)
            << c.name;
        const auto plots = Plots(*doc);
        ASSERT_EQ(plots.size(), c.zones.size()) << c.name;
        for (size_t i = 0; i < plots.size(); ++i) {
            for (int z = 0; z < 4; ++z)
                EXPECT_EQ(plots[i]->GetZoneOn(z), c.zones[i][static_cast<size_t>(z)]) << c.name << " plot " << i;
            EXPECT_EQ(plots[i]->GetAutoOutputMode(), c.autoOutput[i]) << c.name << " plot " << i;
        }
    }
}

TEST(SorviDocSectionPages, SideBySideOrderFollowsTheSideCentres)
{
    // One ordering case: which side curves exist, where the convex segment starts, and the zone
    // expected in the first plot.
    struct Case {
        const char* name;
        bool convexCurve, concaveCurve;
        double convexX;  // the convex segment runs from here 4 to the right; concave from 6 to 10
        int first;
    };
    // Traced: the convex centre is convexX + 2 and the concave centre is 8. At 0, 2 < 8 puts
    // convex first. At 8, 10 > 8 puts concave first. At 6 the centres tie at 8, and a tie puts
    // concave first, as does a missing curve.
    const Case cases[] = {
        {"convex further left", true, true, 0.0, 0},
        {"concave further left", true, true, 8.0, 1},
        {"a tie: concave first", true, true, 6.0, 1},
        {"concave curve missing: a tie", true, false, 0.0, 1},
        {"both curves missing", false, false, 0.0, 1},
    };
    for (const Case& c : cases) {
        Settings s({{"Orientation", 1, 1}});
        Analysis an(1, {kCvCont});
        an.Option(CFlavorFile::OPT_AUTOPLOT) = 1;
        // ALLSEP gives four plots; the first two sit side by side.
        an.Option(CFlavorFile::OPT_EXPLODE) = 4;
        // Both segments span y 0 .. 5, so only their horizontal centres differ.
        an.SetSides(0, c.convexX, 0, c.convexX + 4, 5, 6, 0, 10, 5);
        if (!c.convexCurve)
            an.Section(0)->SetMeasuredCurve(0, nullptr);
        if (!c.concaveCurve)
            an.Section(0)->SetMeasuredCurve(1, nullptr);
        auto doc = an.Compose();
        const auto plots = Plots(*doc);
        ASSERT_EQ(plots.size(), 4u) << c.name;
        EXPECT_EQ(plots[0]->GetZoneOn(c.first), 1) << c.name;
        // The first plot fills the left half and the second the right half, whatever the order.
        EXPECT_EQ(plots[0]->GetLeft(1), 0.0) << c.name;
        EXPECT_EQ(plots[1]->GetZoneOn(1 - c.first), 1) << c.name;
        EXPECT_EQ(plots[1]->GetLeft(1), 0.5) << c.name;
        EXPECT_EQ(plots[1]->GetTop(1), -1.0) << c.name;
    }
}

TEST(SorviDocSectionPages, FooterSwitchesAndEmbeddedZoneForm)
{
    {
        // All footer fields are off, so no page gets a footer.
        Settings s(FootersOff());
        Analysis an(2, {kCvCont});
        an.Option(CFlavorFile::OPT_AUTOPLOT) = 1;
        auto doc = an.Compose();
        EXPECT_EQ(First<CViewFooterComponent>(*doc), nullptr);
        EXPECT_EQ(Describe(*doc), (std::vector<Placed>{kHeader, kSinglePlot, kBreak, kHeader, kSinglePlot, kBreak,
                                                       kHeader, kSummaryMatrix}));
    }
    {
        // ZONEFORM NOMINAL with EMBED: a zone form after the footer, before the plots, on
        // every section page; the zone-form page comes before the summary page.
        Analysis an(2, {kCvCont});
        an.Option(CFlavorFile::OPT_AUTOPLOT) = 1;
        // ZONEFORM 2 is NOMINAL; with EMBED on, the zone form also appears on each section page.
        an.Option(CFlavorFile::OPT_ZONEFORM) = 2;
        an.Option(CFlavorFile::OPT_EMBED) = 1;
        const Placed zoneForm{"ZoneForm", 0, 0, 0, 1};
        auto doc = an.Compose();
        // The separate zone-form page, a header, the zone form and a break, comes after the
        // section pages and before the summary.
        EXPECT_EQ(Describe(*doc),
                  (std::vector<Placed>{kHeader, kFooter, zoneForm, kSinglePlot, kBreak, kHeader, kFooter, zoneForm,
                                       kSinglePlot, kBreak, kHeader, zoneForm, kBreak, kHeader, kSummaryMatrix}));
    }
}

TEST(SorviDocSectionPages, FitRecordTranslation)
{
    // The LE angle offsets reach the record only for ALG_LEARC, as its distance window.
    CToleranceSection tol;
    tol.m_leAngOffset = {0.3, 0.7};
    struct Case {
        int algorithm;
        int code, rotation, translation;
        std::array<int, 4> zones, weights;
    };
    // Each case gives an algorithm's record code, its rotation and translation modes, and which
    // zones are on and weighted. Forge turns zones 2 and 3 off along with their weights, while
    // LEARC turns zone 3 off but keeps its weight.
    const Case cases[] = {
        {CFlavorFile::ALG_NONE, 0, 0, 0, {1, 1, 1, 1}, {1, 1, 1, 1}},
        {CFlavorFile::ALG_LSQ, 1, 1, 1, {1, 1, 1, 1}, {1, 1, 1, 1}},
        {CFlavorFile::ALG_CLSQ, 1, 2, 2, {1, 1, 1, 1}, {1, 1, 1, 1}},
        {CFlavorFile::ALG_2POINT_FORGE, 7, 0, 0, {1, 1, 0, 0}, {1, 1, 0, 0}},
        {CFlavorFile::ALG_LEARC, 1, 0, 0, {1, 1, 1, 0}, {1, 1, 1, 1}},
        {CFlavorFile::ALG_MINMAX, 6, 0, 0, {1, 1, 1, 1}, {1, 1, 1, 1}},
        {CFlavorFile::ALG_CUSTOM, 1, 0, 0, {1, 1, 1, 1}, {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        FlavorBestFit setup;
        setup.algorithm = c.algorithm;
        // maxIters must reach every record unchanged as m_iterations.
        setup.maxIters = 17;
        setup.noRotate = setup.noTranslate = 1;
        // Offsets and forge angle appear in the record only for the two-point forge algorithm, as
        // station percents and forge angle.
        setup.offset1 = 10;
        setup.offset2 = 80;
        setup.forge = 12.5;
        const BestFitRecord r = TranslateFitRecord(setup, &tol);
        EXPECT_EQ(r.m_algorithm, c.code) << c.algorithm;
        EXPECT_EQ(r.m_iterations, 17) << c.algorithm;
        EXPECT_EQ(r.m_rotationMode, c.rotation) << c.algorithm;
        EXPECT_EQ(r.m_translationMode, c.translation) << c.algorithm;
        for (size_t z = 0; z < 4; ++z) {
            EXPECT_EQ(r.m_zoneOn[z], c.zones[z]) << c.algorithm << " zone " << z;
            EXPECT_EQ(r.m_zoneWeight[z], c.weights[z]) << c.algorithm << " zone " << z;
        }
        if (c.algorithm == CFlavorFile::ALG_2POINT_FORGE) {
            EXPECT_EQ(r.m_stationPercent[0], 10.0);
            EXPECT_EQ(r.m_stationPercent[1], 80.0);
            EXPECT_EQ(r.m_forgeAngle, 12.5);
        }
        if (c.algorithm == CFlavorFile::ALG_LEARC) {
            EXPECT_EQ(r.m_leDistanceWindow[0], 0.3);
            EXPECT_EQ(r.m_leDistanceWindow[1], 0.7);
        }
    }
}

// --- Summary pages ---------------------------------------------------------------------

TEST(SorviDocSummaryPages, TitleByReportAndZoneFormPlacement)
{
    struct Case {
        int report;
        std::string title;
    };
    // The REPORT option picks the summary title: 0 and 4 each give their own message, and 7 gives
    // an empty title.
    const Case cases[] = {{0, FormatMessage(10147)}, {4, FormatMessage(10277)}, {7, ""}};
    for (const Case& c : cases) {
        Analysis an(2, {kCvCont});
        an.Option(CFlavorFile::OPT_REPORT) = c.report;
        auto doc = an.Compose();
        ASSERT_NE(First<CViewHeaderComponent>(*doc), nullptr);
        EXPECT_EQ(First<CViewHeaderComponent>(*doc)->GetTitle(), c.title) << c.report;
        // The summary header has no legend, unlike section-page headers.
        EXPECT_FALSE(First<CViewHeaderComponent>(*doc)->HasLegend());
    }
    {
        // NOMINAL: a zone-form page titled 10305, named, before the summary page.
        Analysis an(2, {kCvCont});
        // NOMINAL gives the zone form its own named page, and the first header carries its title.
        an.Option(CFlavorFile::OPT_ZONEFORM) = 2;
        auto doc = an.Compose();
        EXPECT_EQ(Describe(*doc), (std::vector<Placed>{kHeader, {"ZoneForm", 0, 0, 0, 1}, kBreak, kHeader,
                                                       kSummaryMatrix}));
        EXPECT_EQ(First<CViewHeaderComponent>(*doc)->GetTitle(), FormatMessage(10305));
        EXPECT_TRUE(First<CViewZoneFormComponent>(*doc)->HasName());
    }
    {
        // MCL: the zone form on the summary page.
        Analysis an(2, {kCvCont});
        // MCL places an unnamed zone form on the summary page, after the matrix, with no page of
        // its own.
        an.Option(CFlavorFile::OPT_ZONEFORM) = 3;
        auto doc = an.Compose();
        EXPECT_EQ(Describe(*doc), (std::vector<Placed>{kHeader, kSummaryMatrix, {"ZoneForm", 0, 0, 0, 1}}));
        EXPECT_FALSE(First<CViewZoneFormComponent>(*doc)->HasName());
    }
}

// A header file that cannot be read, or that is empty or blank, is said once per
// composition, naming the file and why, and every page header takes the plain form, which
// names the part: a page with blank header lines could not be told from another part's.
// A readable file with text keeps its cells and says nothing.
TEST(SorviDocHeader, AHeaderFileThatCannotBeReadIsSaidOnceAndEveryPageNamesThePart)
{
    using namespace std::string_literals;
    const std::string folder = TestPath("unread-header/");
    // A folder with a header file's name: it exists but cannot be read as a file.
    std::filesystem::create_directories(folder + "FOLDER.HDR");
    // The s suffix makes a std::string that keeps the embedded null bytes; a plain literal would
    // stop at the first one. This file is expected to give message 10887.
    WriteFileAtomic(folder + "WIDE.HDR", "\xFF\xFE" "<\0P\0A\0R\0T\0>\0\n\0"s);
    WriteFileAtomic(folder + "GOOD.HDR", "<PART>\nCentre\n");
    WriteFileAtomic(folder + "EMPTY.HDR", "");
    // Only line breaks and whitespace, which count as blank, the same as an empty file.
    WriteFileAtomic(folder + "BLANK.HDR", "\r\n   \n\t\n");
    struct Case {
        std::string file;
        std::vector<std::pair<int, std::string>> said;
    };
    // A missing file and a folder both give 11180, with the system error text or message 10902 as
    // the reason. An empty or blank file gives 11210, and the good file says nothing.
    const Case cases[] = {
        {folder + "MISSING.HDR", {{11180, FormatMessage(11180, {folder + "MISSING.HDR", std::strerror(ENOENT)})}}},
        {folder + "WIDE.HDR", {{10887, FormatMessage(10887, {folder + "WIDE.HDR"})}}},
        {folder + "FOLDER.HDR", {{11180, FormatMessage(11180, {folder + "FOLDER.HDR", FormatMessage(10902)})}}},
        // Empty, or blank lines only: read, but it would leave every header line blank.
        {folder + "EMPTY.HDR", {{11210, FormatMessage(11210, {folder + "EMPTY.HDR"})}}},
        {folder + "BLANK.HDR", {{11210, FormatMessage(11210, {folder + "BLANK.HDR"})}}},
        {folder + "GOOD.HDR", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Two section pages, the zone-form page and the summary page, each under a header.
        Analysis an(2, {kCvCont});
        an.Option(CFlavorFile::OPT_AUTOPLOT) = 1;
        an.Option(CFlavorFile::OPT_ZONEFORM) = 2;
        // The part name is what every header must start with, in either form.
        an.a->m_partName = "BLADE-9";
        an.a->m_flavor->m_headerText = c.file;
        // The sink is in scope for the whole composition; what it recorded is read after Compose.
        CaptureSink sink;
        auto doc = an.Compose();
        std::vector<std::pair<int, std::string>> shown;
        for (const CaptureSink::Shown& s : sink.shown)
            shown.emplace_back(s.id, s.text);
        // Exactly one message, even though four headers are composed.
        EXPECT_EQ(shown, c.said);
        const bool readable = c.said.empty();
        int headers = 0;
        for (const auto& component : doc->m_components) {
            auto* header = dynamic_cast<CViewHeaderComponent*>(component.get());
            if (!header)
                continue;
            ++headers;
            // The plain form is used exactly when the file could not be used.
            EXPECT_EQ(header->IsPlainForm(), !readable);
            CRecordingDrawContext dc;
            header->Draw(0, 1, dc, {0, 0, 1000, 800});
            const std::vector<DrawCall> texts = dc.Of(DrawCall::Text);
            ASSERT_FALSE(texts.empty());
            // rfind with position 0 checks that the first drawn text starts with the prefix. The
            // plain form prefixes message 10112 and "=" to the part name.
            EXPECT_EQ(texts[0].text.rfind(readable ? "BLADE-9" : FormatMessage(10112) + "=BLADE-9", 0), 0u)
                << texts[0].text;
        }
        // Every page header is checked, not only the first.
        EXPECT_EQ(headers, 4);
    }
}

TEST(SorviDocSummaryPages, EmbeddedRowsGoToAGridUnderTheMatrix)
{
    // 10 rows, 12 columns, landscape: sections across (125 < 137), character height
    // 1.5 x 10 / 125 = 0.12 inch, 21 lines: matrix height 0.336, bottom 0.416.
    {
        // Ten rows but only four tolerance sections, so four plots fill a 2 x 2 grid under the
        // matrix.
        Analysis an(10, std::vector<int>(12, kCvCont), {"S0", "S1", "S2", "S3"});
        an.Option(CFlavorFile::OPT_AUTOPLOT) = 3;
        auto doc = an.Compose();
        // Traced: the two grid rows share the 1 - 0.416 = 0.584 below the matrix, so each is 0.292
        // high, and the second starts at 0.416 + 0.292 = 0.708.
        const double h = 0.292;  // (1 - 0.416) / 2
        // The header takes its own height and the matrix starts below it (its bottom
        // stays): a header file's rows, the title and the NOTE line are never cut.
        EXPECT_EQ(Describe(*doc), (std::vector<Placed>{{"Header", 0, 0, 0, 1},
                                                       {"Matrix", -1, 0, 0.416, 1},
                                                       {"Plot", 0.416, 0, 0.416 + h, 0.5},
                                                       {"Plot", 0.416, 0.5, 0.416 + h, 1},
                                                       {"Plot", 0.708, 0, 1, 0.5},
                                                       {"Plot", 0.708, 0.5, 1, 1}}));
        // Embedded plots show all four zones.
        for (CViewFormPlotComponent* p : Plots(*doc))
            for (int z = 0; z < 4; ++z)
                EXPECT_EQ(p->GetZoneOn(z), 1);
    }
    {
        // Five kept rows: two columns, three grid rows; the fifth fills the left cell.
        Analysis an(5, {kCvCont});
        an.Option(CFlavorFile::OPT_AUTOPLOT) = 3;
        auto doc = an.Compose();
        const auto plots = Plots(*doc);
        ASSERT_EQ(plots.size(), 5u);
        EXPECT_DOUBLE_EQ(plots[4]->GetLeft(1), 0.0);
        EXPECT_DOUBLE_EQ(plots[4]->GetRight(1), 0.5);
        EXPECT_DOUBLE_EQ(plots[4]->GetBottom(1), 1.0);
        EXPECT_NEAR(plots[4]->GetBottom(1) - plots[4]->GetTop(1), (1.0 - plots[0]->GetTop(1)) / 3.0, 1e-12);
    }
}

TEST(SorviDocSummaryPages, MoreThanAHundredEmbeddedRowsKeepTheFirstHundred)
{
    // 103 rows go over the limit: the first 100 are kept, so the last plot is S99, and the trace
    // log reports the 3 dropped sections.
    Analysis an(103, {kCvCont});
    an.Option(CFlavorFile::OPT_AUTOPLOT) = 3;
    auto doc = an.Compose();
    const auto plots = Plots(*doc);
    ASSERT_EQ(plots.size(), 100u);
    std::string last;
    plots.back()->GetName(last);
    EXPECT_NE(last.find("S99"), std::string::npos) << last;
    EXPECT_NE(ReadTestFile(GetTraceLogPath()).find("3 sections"), std::string::npos);
}

TEST(SorviDocSummaryPages, MatrixAndPlotsAskForOutputOnlyInUnattendedRuns)
{
    // The matrix's and the plot's output mode both follow the write-outputs flag: 1 when
    // unattended, otherwise 0.
    for (int flag : {0, 1}) {
        Analysis an(1, {kCvCont});
        an.Option(CFlavorFile::OPT_AUTOPRINT) = 1;
        an.Option(CFlavorFile::OPT_AUTOPLOT) = 1;
        auto doc = an.Compose(flag);
        EXPECT_EQ(First<CViewMatrixComponent>(*doc)->GetAutoOutputMode(), flag);
        EXPECT_EQ(Plots(*doc).front()->GetAutoOutputMode(), flag);
    }
}

TEST(SorviDocSummaryPages, PlatformAndDrillBoxes)
{
    struct Case {
        int rows, drill, platformPoints;
        std::vector<Placed> list;
    };
    const Placed platform{"Platform", 0, 0, 0, 1}, drill{"Drill", 0, 0, 0, 1};
    // Drill needs both the option and, of these row counts, 3 rows; with 4 rows it is left out. A
    // platform box appears once platform points exist, and it comes before the drill box.
    const Case cases[] = {
        {3, 1, 0, {kHeader, kSummaryMatrix, drill}},
        {4, 1, 0, {kHeader, kSummaryMatrix}},
        {3, 0, 2, {kHeader, kSummaryMatrix, platform}},
        {3, 1, 2, {kHeader, kSummaryMatrix, platform, drill}},
    };
    for (const Case& c : cases) {
        Analysis an(c.rows, {kCvCont});
        an.Option(CFlavorFile::OPT_DRILL) = c.drill;
        if (c.platformPoints > 0) {
            an.a->m_platformCount = c.platformPoints;
            // The platform matrix has one row per platform point and 8 columns.
            an.a->m_platform = std::make_unique<CMatrix>(c.platformPoints, 8);
        }
        auto doc = an.Compose();
        EXPECT_EQ(Describe(*doc), c.list) << c.rows << " rows, drill " << c.drill;
    }
}

TEST(SorviDocSummaryPages, NoColumnsNoSummaryPage)
{
    // With no columns, not even a summary header is composed.
    Analysis an(2, {});
    an.Option(CFlavorFile::OPT_AUTOPLOT) = 1;
    auto doc = an.Compose();
    EXPECT_TRUE(doc->m_components.empty());
}

// The CMM report and the point exceptions each open a page of their own, except
// when nothing stands before them; the CMM page prints with the report only for PRINT.
TEST(SorviDocSummaryPages, CmmReportAndPointExceptionPages)
{
    const Placed cmm{"Cmm", 0, 0, 0, 1};
    const Placed exceptions{"PointExceptions", 0, 0, 0, 1};
    struct Case {
        std::vector<int> codes;
        int saveCmm;
        int pointExcept;
        std::vector<Placed> list;
        int cmmOutputMode;
    };
    // SAVECMM 2 is PRINT and gives the CMM page output mode 1, while 1 gives 0. With no columns
    // there is no summary, so the first page opens without a break. A -1 mode means no CMM
    // component to check.
    const Case cases[] = {
        {{kStackX}, 2, 1, {kHeader, kSummaryMatrix, kBreak, cmm, kBreak, exceptions}, 1},
        {{kStackX}, 1, 0, {kHeader, kSummaryMatrix, kBreak, cmm}, 0},
        {{kStackX}, 0, 1, {kHeader, kSummaryMatrix, kBreak, exceptions}, -1},
        {{}, 1, 1, {cmm, kBreak, exceptions}, 0},
        {{}, 0, 1, {exceptions}, -1},
    };
    for (const Case& c : cases) {
        Analysis an(2, c.codes);
        an.Option(CFlavorFile::OPT_AUTOPLOT) = 1;
        an.Option(CFlavorFile::OPT_SAVECMM) = c.saveCmm;
        an.Option(CFlavorFile::OPT_POINTEXCEPT) = c.pointExcept;
        auto doc = an.Compose();
        EXPECT_EQ(Describe(*doc), c.list) << "SAVECMM " << c.saveCmm << ", " << c.codes.size() << " columns";
        // Checked only where a CMM page is expected.
        if (c.cmmOutputMode >= 0) {
            ASSERT_NE(First<CViewCmmComponent>(*doc), nullptr);
            EXPECT_EQ(First<CViewCmmComponent>(*doc)->GetAutoOutputMode(), c.cmmOutputMode);
        }
    }
}

// --- Load path and log -----------------------------------------------------------------

class RecordingSink : public IMessageSink {
public:
    // Records each shown message as an (id, text) pair; status text is ignored.
    void ShowMessage(int id, const std::string& text, MessageKind) override { shown.push_back({id, text}); }
    void SetStatusText(const std::string&) override {}
    std::vector<std::pair<int, std::string>> shown;
};

class SorviDocLoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The previous sink is kept so TearDown can restore it for later tests.
        m_previous = SetMessageSink(&m_sink);
        const std::string samples = std::string(SORVI_SOURCE_DIR) + "/samples/";
        std::filesystem::create_directories(TestPath("sample"));
        for (const char* f : {"BLADE.RPT", "BLADE.FLV", "BLADE.TOL"})
            std::filesystem::copy_file(samples + f, TestPath(std::string("sample/") + f),
                                       std::filesystem::copy_options::overwrite_existing);
        // No results database here: the recipe's SAVEDP line goes.
        std::string flavor = ReadTestFile(TestPath("sample/BLADE.FLV"));
        // Removes the SAVEDP line from the copied recipe only; the sample in the source tree is
        // unchanged.
        flavor.erase(flavor.find("SAVEDP DATABASE\n"), std::string("SAVEDP DATABASE\n").size());
        WriteTestFile("sample/BLADE.FLV", flavor);
        std::string math = TestPath("sample/BLADE.MTH");
        // Reading the sample nominal file with the math path builds BLADE.MTH beside the copied
        // samples, which the loads below need.
        CNominalFile nominal(samples + "BLADE.NOM", nullptr, "", math);
        ASSERT_TRUE(nominal.IsOK()) << nominal.GetErrorText();
        std::filesystem::create_directories(TestPath("log"));
        // Each test starts without a log, so Log() holds only that test's lines.
        std::filesystem::remove(TestPath("log/Sorvi.Log"));
    }
    void TearDown() override
    {
        // The global flag goes back to 0 so a later test does not run as unattended.
        SetMessageSink(m_previous);
        WriteOutputsFlag = 0;
    }
    std::unique_ptr<CSorviDoc> Load(const std::string& path, int flag)
    {
        // Load reads the global WriteOutputsFlag, so it must be set before Load is called.
        WriteOutputsFlag = static_cast<uint8_t>(flag);
        auto doc = std::make_unique<CSorviDoc>();
        doc->SetLogFolder(TestPath("log/"));
        doc->Load(path);
        return doc;
    }
    // The log file Load writes when the run is unattended.
    std::string Log() const { return ReadTestFile(TestPath("log/Sorvi.Log")); }

    RecordingSink m_sink;
    IMessageSink* m_previous = nullptr;
};

TEST_F(SorviDocLoad, UnattendedLoadWritesOutputsAndOneLogLine)
{
    const std::string path = TestPath("sample/BLADE.RPT");
    auto doc = Load(path, 1);
    ASSERT_NE(doc->GetAnalysis(), nullptr);
    EXPECT_TRUE(doc->GetAnalysis()->m_calculated);
    EXPECT_TRUE(doc->GetAnalysis()->m_outputsWritten);
    EXPECT_FALSE(doc->GetAnalysis()->m_filesWritten.empty());
    EXPECT_FALSE(doc->m_components.empty());
    // One line: the loaded path and 1 for a successful read.
    EXPECT_EQ(Log(), path + " 1\n");
    EXPECT_TRUE(m_sink.shown.empty());
}

TEST_F(SorviDocLoad, InteractiveLoadWritesNeitherOutputsNorLog)
{
    auto doc = Load(TestPath("sample/BLADE.RPT"), 0);
    ASSERT_NE(doc->GetAnalysis(), nullptr);
    EXPECT_FALSE(doc->GetAnalysis()->m_outputsWritten);
    EXPECT_TRUE(doc->GetAnalysis()->m_filesWritten.empty());
    EXPECT_FALSE(doc->m_components.empty());
    // An interactive load creates no log file at all.
    EXPECT_FALSE(std::filesystem::exists(TestPath("log/Sorvi.Log")));
}

TEST_F(SorviDocLoad, FailedReadShowsTheErrorAndLogsZero)
{
    const std::string path = TestPath("sample/MISSING.RPT");
    // The unattended load runs first; the interactive one adds nothing to the log.
    for (int flag : {1, 0}) {
        m_sink.shown.clear();
        auto doc = Load(path, flag);
        EXPECT_TRUE(doc->m_components.empty());
        ASSERT_EQ(m_sink.shown.size(), 1u) << flag;
        // In both modes the shown message is the analysis's own error text, and nothing is
        // composed.
        EXPECT_EQ(m_sink.shown[0].second, doc->GetAnalysis()->GetErrorText());
    }
    EXPECT_EQ(Log(), path + " 0\n");  // the unattended load only
}

// The unattended run decides from the recipe alone whether the report can ask for output
// (then it composes it); a report it skips must hold no component that asks.
TEST_F(SorviDocLoad, AReportThatCannotAskForOutputHasNoComponentThatAsks)
{
    // Kept so the recipe can be restored after the cases change it.
    const std::string flavor = ReadTestFile(TestPath("sample/BLADE.FLV"));
    // The sample's recipe pages its sections by the page template beside the math file.
    std::filesystem::copy_file(std::string(SORVI_SOURCE_DIR) + "/samples/BLADE.TPL", TestPath("sample/BLADE.TPL"),
                               std::filesystem::copy_options::overwrite_existing);
    // One case: the lines added to the recipe, the write-outputs flag, and whether the report may
    // ask for output.
    const struct {
        const char* recipe;  // lines added to the sample's recipe
        int flag;            // the write-outputs flag
        bool mayOutput;
    } cases[] = {
        {"AUTOPLOT OFF\nAUTOPRINT OFF\n", 1, false},
        {"AUTOPLOT OFF\nAUTOPRINT OFF\nSAVECMM PRINT\n", 1, true},
        {"AUTOPRINT OFF\n", 1, true},  // the template pages' plots
        {"AUTOPLOT OFF\nAUTOPRINT ON\n", 1, true},
        {"AUTOPLOT ON\nAUTOPRINT ON\n", 0, false},  // an interactive load
        {"AUTOPLOT OFF\nAUTOPRINT OFF\nSAVECMM PRINT\n", 0, true},  // the CMM page asks all the same
    };
    for (const auto& c : cases) {
        // Each case starts from the original recipe plus its own lines, not from the previous
        // case's.
        WriteTestFile("sample/BLADE.FLV", flavor + c.recipe);
        auto doc = Load(TestPath("sample/BLADE.RPT"), c.flag);
        ASSERT_NE(doc->GetAnalysis(), nullptr);
        ASSERT_FALSE(doc->m_components.empty()) << c.recipe;
        bool anyAsks = false;
        for (const auto& component : doc->m_components)
            anyAsks = anyAsks || component->GetAutoOutputMode() != 0;
        // The decision from the recipe and flag alone must agree with what the composed components
        // do.
        EXPECT_EQ(ReportMayOutput(*doc->GetAnalysis(), c.flag), c.mayOutput) << c.recipe << c.flag;
        EXPECT_EQ(anyAsks, c.mayOutput) << c.recipe << c.flag;
    }
    // Restores the shared sample files for the other tests of this fixture.
    WriteTestFile("sample/BLADE.FLV", flavor);
    std::filesystem::remove(TestPath("sample/BLADE.TPL"));
}

TEST_F(SorviDocLoad, UnwritableLogIsIgnored)
{
    // Set directly rather than through Load, so TearDown still resets it.
    WriteOutputsFlag = 1;
    CSorviDoc doc;
    doc.SetLogFolder(TestPath("no-such-folder/"));
    doc.Load(TestPath("sample/BLADE.RPT"));
    EXPECT_FALSE(doc.m_components.empty());
    // The load composes normally and does not create the missing log folder.
    EXPECT_FALSE(std::filesystem::exists(TestPath("no-such-folder")));
}

}  // namespace

}  // namespace sorvi_doc_test
