// The matrix drill-down: a double click on a matrix cell drawn on the screen composes
// the section's form-plot page (header, footer, plots by the clicked zone, PLOTEDGES and
// EXPLODE) and asks for one window; cells without a page, a missing fit or tolerance
// section, and a matrix only printed. Each composed page is described as a table of
// (class, zones shown, fractions).
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ComponentFixtures.h"
#include "StubViewFrame.h"
#include "TestComponents.h"
#include "TestFiles.h"
#include "ViewTestSupport.h"
#include "datafiles/Keyword.h"
#include "datafiles/NominalFile.h"
#include "datafiles/ToleranceFile.h"
#include "geometry/BestFit.h"
#include "geometry/Line.h"
#include "platform/NumberText.h"
#include "report/MatrixDrillDown.h"
#include "report/PageRender.h"
#include "report/SorviDoc.h"
#include "report/ViewFooterComponent.h"
#include "report/ViewFormPlotComponent.h"
#include "report/ViewHeaderComponent.h"
#include "report/ViewMatrixComponent.h"

namespace matrix_drill_down_test {

namespace {

// Looks a keyword up by its name and returns its index, dropping the group. An unknown name fails
// the test without stopping it, and the index starts at -1 before FindKeyword is asked.
int Code(const char* name)
{
    int index = -1, group = -1;
    EXPECT_TRUE(FindKeyword(name, index, group)) << name;
    return index;
}

// A page view that counts the windows its components ask for.
class CWindowCountingView : public CTestPageView {
public:
    // Each request from a component adds one, so a test can tell whether a click asked for no
    // window, one, or more.
    void RequestNewWindow() override { ++windows; }
    int windows = 0;
};

// One component of a composed page: class, zone switches (plots only) and fractions.
struct Shown {
    // One of "Break", "Header", "Footer" or "Plot", or "?" for any other class; Describe fills it
    // in.
    std::string kind;
    // Zone switches in the order GetZoneOn numbers them. The DrillDownZonesOf cases click zone 0
    // for CVMAX, 1 for CCMIN, 2 for LEMIN and 3 for TECONT. Components other than plots keep 0000.
    std::array<int, 4> zones;
    // Fractions of layout index 1 in the order top, left, bottom, right. The defaulted == compares
    // them exactly, so expected values must be the exact doubles the layout produces.
    double top, left, bottom, right;
    bool operator==(const Shown&) const = default;
};

// Lets gtest print a Shown when an EXPECT_EQ fails. The four switches run together, so {1,1,0,0}
// prints as "zones 1100".
std::ostream& operator<<(std::ostream& os, const Shown& s)
{
    return os << s.kind << " zones " << s.zones[0] << s.zones[1] << s.zones[2] << s.zones[3] << " (" << s.top
              << ", " << s.left << ", " << s.bottom << ", " << s.right << ")";
}

// Turns the document's components, in list order, into Shown rows. Fractions come from layout
// index 1, and top and bottom must match those of index 0. So a page laid out differently for
// screen and paper fails here; left and right are not compared.
std::vector<Shown> Describe(const CSorviDoc& doc)
{
    std::vector<Shown> out;
    for (const auto& c : doc.m_components) {
        Shown s{"?", {0, 0, 0, 0}, c->GetTop(1), c->GetLeft(1), c->GetBottom(1), c->GetRight(1)};
        EXPECT_EQ(c->GetTop(0), c->GetTop(1));
        EXPECT_EQ(c->GetBottom(0), c->GetBottom(1));
        // A page break is checked first, so a break is named "Break" whatever other class it is.
        // Header, footer and form plot follow by dynamic_cast.
        if (c->IsPageBreak())
            s.kind = "Break";
        else if (dynamic_cast<CViewHeaderComponent*>(c.get()))
            s.kind = "Header";
        else if (dynamic_cast<CViewFooterComponent*>(c.get()))
            s.kind = "Footer";
        else if (auto* plot = dynamic_cast<CViewFormPlotComponent*>(c.get())) {
            s.kind = "Plot";
            for (int z = 0; z < 4; ++z)
                s.zones[static_cast<size_t>(z)] = plot->GetZoneOn(z);
        }
        out.push_back(s);
    }
    return out;
}

// Header and footer span the full width: top, left and bottom are 0 and right is 1.
const Shown kHeader{"Header", {0, 0, 0, 0}, 0, 0, 0, 1};
const Shown kFooter{"Footer", {0, 0, 0, 0}, 0, 0, 0, 1};
// The edge plots of an exploded page, both between 0.8 and 1 down the page. The LE zone is alone
// in the left half and the TE zone alone in the right half.
const Shown kLePlot{"Plot", {0, 0, 1, 0}, 0.8, 0, 1, 0.5};
const Shown kTePlot{"Plot", {0, 0, 0, 1}, 0.8, 0.5, 1, 1};

// Gives one entry per footer field, each set to the same value. FootersOffLeaveHeaderAndPlots
// passes 0, which leaves the composed page without a footer.
std::vector<fixture::ScopedSettings::Entry> FooterSettings(int value)
{
    std::vector<fixture::ScopedSettings::Entry> e;
    for (const char* key : {"FooterSectionTitle", "FooterFitParamters", "FooterUnits", "FooterScale", "FooterAlignment",
                            "FooterWeights", "FooterMinDev", "FooterMaxDev", "FooterFormError", "FooterMeanDev",
                            "FooterStdDev"})
        e.push_back({key, value, 1});
    return e;
}

// A small computed analysis in a document: two rows measuring sections S0 and S1, the
// given columns, one fit per row in set-up 0, a tolerance section per section, and
// measured sides 10 wide and 3 high (convex low, concave high). The matrix over it
// belongs to a counting view; Draw puts it on a 1000 x 1300 page.
struct DrillPage {
    // The document owns the analysis. The pointer a is taken before the move so the fixture can
    // still reach the analysis after SetAnalysis.
    std::shared_ptr<CSorviDoc> doc = std::make_shared<CSorviDoc>();
    CAnalysisFile* a = nullptr;
    // The matrix is built on that analysis and reports to view, whose counter records the click's
    // window requests.
    std::unique_ptr<CViewMatrixComponent> matrix;
    CWindowCountingView view;

    explicit DrillPage(const std::vector<int>& codes)
    {
        // Both sections get the same bands and are named S0 and S1; row r measures model section
        // r.
        auto analysis = fixture::MakeAnalysis({{"S0", fixture::Bands(2, -0.01, 0.01)},
                                                {"S1", fixture::Bands(2, -0.01, 0.01)}},
                                               0);
        // One column per code. Each code is stored as a byte, and its column title is the
        // keyword's name followed by a newline.
        analysis->m_calcCount = static_cast<int>(codes.size());
        for (int code : codes) {
            analysis->m_calcCodes.push_back(static_cast<uint8_t>(code));
            analysis->m_columnTitles.push_back(GetKeywordName(code, 1) + "\n");
        }
        // A row finds its tolerance section by name. Renaming S0, as TakenClicksThatMakeNoPage
        // does, leaves row 0 without one, and its clicks then make no page.
        analysis->m_tolerances = std::make_unique<CToleranceFile>(std::string(), std::string(), std::string());
        for (const char* name : {"S0", "S1"}) {
            CToleranceSection t;
            t.m_name = name;
            analysis->m_tolerances->m_sections.push_back(t);
        }
        // Each row gets valid cells with tolerance ±0.01 in every column and one fit, added to its
        // section, in slot 0. The other slots stay -1, and a contour cell whose slot is -1 makes
        // no page.
        for (int r = 0; r < 2; ++r) {
            CAnalysisCell cell;
            cell.m_valid = 1;
            cell.m_minusTol = -0.01;
            cell.m_plusTol = 0.01;
            analysis->m_cells.emplace_back(codes.size(), cell);
            std::array<int, CAnalysisFile::kFitGroupCount> fitSlots;
            fitSlots.fill(-1);
            CSection* section = analysis->m_model->GetSection(r);
            fitSlots[0] = section->AddBestFit(std::make_unique<CBestFit>(4));
            analysis->m_rowFitIndex.push_back(fitSlots);
            // Side 0 runs from (0,0) to (10,1) and side 1 from (0,2) to (10,3). Both are 10 wide
            // and side 1 lies 2 higher, so the blade is 10 wide and 3 high, wider than high. The x
            // centres of the sides tie at 5.
            const double a0[2] = {0, 0}, a1[2] = {10, 1}, b0[2] = {0, 2}, b1[2] = {10, 3};
            section->SetMeasuredCurve(0, new CLine(a0, a1));
            section->SetMeasuredCurve(1, new CLine(b0, b1));
        }
        analysis->m_calculated = 1;
        a = analysis.get();
        doc->SetAnalysis(std::move(analysis));
        matrix = std::make_unique<CViewMatrixComponent>(a, 0);
        matrix->SetDocument(doc.get());
        matrix->SetOwnerView(&view);
    }
    // Returns a reference into the set-up's options, so a test sets PLOTEDGES or EXPLODE by
    // assignment before drawing.
    int& Option(int option) { return a->m_flavor->m_options[static_cast<size_t>(option)]; }
    CAnalysisCell& Cell(int row, int column)
    {
        return a->m_cells[static_cast<size_t>(row)][static_cast<size_t>(column)];
    }
    // The screen uses layout index 0 and any other device index 1, and the matrix fills the whole
    // 1000 x 1300 rectangle. Only a screen drawing records each cell's hit box in m_rect, which
    // the clicks below need.
    void Draw(DeviceKind kind = DeviceKind::Screen)
    {
        CRecordingDrawContext dc(kind);
        const int index = kind == DeviceKind::Screen ? 0 : 1;
        matrix->SetLayout(index, 0.0, 0.0, 1.0, 1.0);
        matrix->Draw(index, 1, dc, {0, 0, 1000, 1300});
    }
    // The page point in the middle of a cell's hit box.
    DrawPoint Middle(int row, int column)
    {
        // The centre comes by integer division: a box from 100 to 201 across gives x 150.
        const CellRect& box = Cell(row, column).m_rect;
        return {(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    }
    // A double click at a page point, the window scrolled by (7, 40).
    bool DoubleClick(DrawPoint page)
    {
        // The click is sent in window coordinates with the scroll, which the matrix adds back. For
        // example, page point (150, 300) goes out as (143, 260) with scroll (7, 40). The result
        // tells whether the matrix took the click.
        const DrawPoint scroll{7, 40};
        return matrix->OnLButtonDblClk(0, {page.x - scroll.x, page.y - scroll.y}, scroll);
    }
    bool DoubleClick(int row, int column) { return DoubleClick(Middle(row, column)); }
};

TEST(MatrixDrillDown, ThePageFollowsTheClickedZonePlotEdgesAndExplode)
{
    // plotEdges and explode go to OPT_PLOTEDGES and OPT_EXPLODE, and orientation to the
    // Orientation setting (0 portrait, 1 landscape, as the case texts name them). plots lists the
    // components expected after the header and footer.
    struct Case {
        const char* why;
        const char* code;
        int plotEdges, explode, orientation;
        std::vector<Shown> plots;
    };
    const Case cases[] = {
        {"LECONT alone: one plot of the LE zone", "LECONT", 0, 0, 1, {{"Plot", {0, 0, 1, 0}, 0, 0, 0, 1}}},
        {"LECONT, PLOTEDGES 1: LE is on already, TE stays off", "LECONT", 1, 0, 1,
         {{"Plot", {0, 0, 1, 0}, 0, 0, 0, 1}}},
        {"TEMAX, EXPLODE 1: still one plot of its own edge", "TEMAX", 0, 1, 1, {{"Plot", {0, 0, 0, 1}, 0, 0, 0, 1}}},
        {"CVCONT, PLOTEDGES 0, EXPLODE 0: one plot of both sides", "CVCONT", 0, 0, 1,
         {{"Plot", {1, 1, 0, 0}, 0, 0, 0, 1}}},
        {"CVCONT, PLOTEDGES 1, EXPLODE 0: one plot of all zones", "CVCONT", 1, 0, 1,
         {{"Plot", {1, 1, 1, 1}, 0, 0, 0, 1}}},
        {"CVCONT, PLOTEDGES 1, EXPLODE 1: main plot of all zones over the edge plots", "CVCONT", 1, 1, 1,
         {{"Plot", {1, 1, 1, 1}, -1, 0, 0.8, 1}, kLePlot, kTePlot}},
        {"CCCONT, PLOTEDGES 0, EXPLODE 1: main plot of the sides over the edge plots", "CCCONT", 0, 1, 1,
         {{"Plot", {1, 1, 0, 0}, -1, 0, 0.8, 1}, kLePlot, kTePlot}},
        {"CVCONT, EXPLODE 2, portrait, wider than high: stacked sides, the higher concave first", "CVCONT", 1, 2, 0,
         {{"Plot", {0, 1, 0, 0}, -1, 0, 0.4, 1}, {"Plot", {1, 0, 0, 0}, 0.4, 0, 0.8, 1}, kLePlot, kTePlot}},
        {"CVCONT, EXPLODE 4, landscape: sides side by side, a tie of x centres puts concave left", "CVCONT", 0, 4, 1,
         {{"Plot", {0, 1, 0, 0}, -1, 0, 0.8, 0.5}, {"Plot", {1, 0, 0, 0}, -1, 0.5, 0.8, 1}, kLePlot, kTePlot}},
        {"MINFORM, EXPLODE 0: one plot of all four zones", "MINFORM", 0, 0, 1, {{"Plot", {1, 1, 1, 1}, 0, 0, 0, 1}}},
        {"NUMOUTTOL, EXPLODE 1: the edges in their own plots only", "NUMOUTTOL", 0, 1, 1,
         {{"Plot", {1, 1, 0, 0}, -1, 0, 0.8, 1}, kLePlot, kTePlot}},
    };
    // Each case builds its own page with BOWX in column 0 and the case's code in column 1. So the
    // click on row 1, column 1 hits the case's code for section S1.
    for (const Case& c : cases) {
        fixture::ScopedSettings settings({{"Orientation", c.orientation, 1}});
        DrillPage page({Code("BOWX"), Code(c.code)});
        page.Option(CFlavorFile::OPT_PLOTEDGES) = c.plotEdges;
        page.Option(CFlavorFile::OPT_EXPLODE) = c.explode;
        page.Draw();
        EXPECT_TRUE(page.DoubleClick(1, 1)) << c.why;
        std::vector<Shown> expected = {kHeader, kFooter};
        expected.insert(expected.end(), c.plots.begin(), c.plots.end());
        EXPECT_EQ(Describe(*page.doc), expected) << c.why;
        // One click asks for exactly one window, and no composed component is left in an automatic
        // output mode.
        EXPECT_EQ(page.view.windows, 1) << c.why;
        for (const auto& comp : page.doc->m_components)
            EXPECT_EQ(comp->GetAutoOutputMode(), 0) << c.why;
        // The plots show the clicked row's section.
        std::string name;
        // The last component is the last plot, and its name must hold the clicked section.
        page.doc->m_components.back()->GetName(name);
        EXPECT_NE(name.find("S1"), std::string::npos) << c.why << ": " << name;
    }
}

TEST(MatrixDrillDown, TheMainPlotTakesTheFitAndBandOfTheClickedZone)
{
    // ENDSSEP: every zone takes its own column; the concave contour has its own set-up
    // and band, so a click on it shows that band in the main plot.
    DrillPage page({Code("CVCONT"), Code("CCCONT")});
    page.Option(CFlavorFile::OPT_EXPLODE) = 3;
    // CCCONT uses fit group 1, so a click on its cell reads the row's fit from slot 1 instead of
    // slot 0.
    page.a->m_flavor->m_characteristics[static_cast<size_t>(Code("CCCONT"))].bestFit = 1;
    CSection* section = page.a->m_model->GetSection(0);
    auto fit = std::make_unique<CBestFit>(4);
    // Zone 1 is the concave side: this fit's concave range runs from 0.5 to 0.7.
    fit->m_zoneMin[1] = 0.5;
    fit->m_zoneMax[1] = 0.7;
    page.a->m_rowFitIndex[0][1] = section->AddBestFit(std::move(fit));
    // The clicked cell's own tolerance, ±0.2, replaces the fixture's ±0.01 and gives the band its
    // half width.
    page.Cell(0, 1).m_minusTol = -0.2;
    page.Cell(0, 1).m_plusTol = 0.2;
    page.Draw();
    ASSERT_TRUE(page.DoubleClick(0, 1));
    // Index 2 is the first plot, behind the header and footer.
    auto* plot = dynamic_cast<CViewFormPlotComponent*>(page.doc->m_components[2].get());
    ASSERT_NE(plot, nullptr);
    double side = 0, end = 0, lower = 0, upper = 0, scale = 0;
    PlotZoneSwitches zones;
    ASSERT_TRUE(plot->GetPlotParameters(side, end, lower, upper, scale, zones));
    // The concave band moved onto the fit's concave range: centre 0.6, half width 0.2.
    EXPECT_NEAR(lower, 0.4, 1e-12);
    EXPECT_NEAR(upper, 0.8, 1e-12);
}

TEST(MatrixDrillDown, OnPaperTheFooterStatesTheScaleOfThePagesPlot)
{
    DrillPage page({Code("CVCONT")});
    page.Draw();
    ASSERT_TRUE(page.DoubleClick(0, 0));
    CViewFooterComponent* footer = nullptr;
    CViewFormPlotComponent* plot = nullptr;
    for (const auto& c : page.doc->m_components) {
        if (!footer)
            footer = dynamic_cast<CViewFooterComponent*>(c.get());
        if (!plot)
            plot = dynamic_cast<CViewFormPlotComponent*>(c.get());
    }
    ASSERT_NE(footer, nullptr);
    ASSERT_NE(plot, nullptr);
    CRecordingDrawContext dc(DeviceKind::Printer);
    const DrawRect sheet{0, 0, 1000, 1300};
    // The page is laid out for the printer (layout index 1) before the footer draws. The footer's
    // scale text is read only after its Draw.
    LayoutComponents(dc, page.doc->m_components, 1, sheet);
    footer->Draw(1, 1, dc, sheet);
    const double scale = plot->PaperScale(dc, 1, sheet);
    ASSERT_GT(scale, 0.0);
    // The plot fits its rectangle (no SCALE): not the footer's given 1.
    EXPECT_EQ(footer->GetScaleText(), FormatText("%.4f", scale));
}

TEST(MatrixDrillDown, FootersOffLeaveHeaderAndPlots)
{
    fixture::ScopedSettings settings(FooterSettings(0));
    DrillPage page({Code("LECONT")});
    page.Draw();
    // With every footer field off, the composed page is the header and one full-page LE plot.
    EXPECT_TRUE(page.DoubleClick(0, 0));
    EXPECT_EQ(Describe(*page.doc), (std::vector<Shown>{kHeader, {"Plot", {0, 0, 1, 0}, 0, 0, 0, 1}}));
}

TEST(MatrixDrillDown, TakenClicksThatMakeNoPage)
{
    struct Case {
        const char* why;
        const char* code;
        std::function<void(DrillPage&)> change;
    };
    // Each case clicks the only cell, row 0 column 0; the change, if given, runs before drawing.
    const Case cases[] = {
        {"a bow cell", "BOWX", {}},
        {"a thickness cell", "LETHCK", {}},
        {"a position cell", "LEPOS", {}},
        {"a stack cell", "STACKX", {}},
        {"an area cell", "AREA", {}},
        {"a contour whose zone has no fit", "LECONT", [](DrillPage& p) { p.a->m_rowFitIndex[0][0] = -1; }},
        {"a row without its tolerance section", "CVCONT",
         [](DrillPage& p) { p.a->m_tolerances->m_sections[0].m_name = "OTHER"; }},
    };
    for (const Case& c : cases) {
        DrillPage page({Code(c.code)});
        if (c.change)
            c.change(page);
        page.Draw();
        // The click counts as taken even though nothing is composed. The document stays empty and
        // no window is asked for.
        EXPECT_TRUE(page.DoubleClick(0, 0)) << c.why;
        EXPECT_TRUE(page.doc->m_components.empty()) << c.why;
        EXPECT_EQ(page.view.windows, 0) << c.why;
    }
}

TEST(MatrixDrillDown, OnlyCellsDrawnOnTheScreenCanBeHit)
{
    DrillPage screen({Code("CVCONT")});
    screen.Draw();
    // The hit point comes from the screen page and is reused on the printed page, which has no hit
    // boxes of its own.
    const DrawPoint cell = screen.Middle(0, 0);
    // Off the cells (the matrix's top left corner): not taken, offered on.
    EXPECT_FALSE(screen.DoubleClick(DrawPoint{1, 1}));

    // Never drawn on the screen: printing writes no hit boxes.
    DrillPage printed({Code("CVCONT")});
    printed.Draw(DeviceKind::Printer);
    EXPECT_FALSE(printed.DoubleClick(cell));
    EXPECT_TRUE(printed.doc->m_components.empty());
    EXPECT_EQ(printed.view.windows, 0);

    // Printed after a screen drawing: the screen's boxes stay.
    screen.Draw(DeviceKind::Printer);
    // The hit boxes from the screen drawing survive the later printer drawing. The click composes
    // a page and asks for one window.
    EXPECT_TRUE(screen.DoubleClick(cell));
    EXPECT_EQ(screen.view.windows, 1);
    EXPECT_FALSE(screen.doc->m_components.empty());
}

TEST(MatrixDrillDown, PagesStillWaitingKeepTheirPlaceAndTheNewPageFollows)
{
    DrillPage page({Code("LECONT")});
    page.Draw();
    // Shared with the CCountedBreak added further down; it stays 0 while that break is never
    // deleted.
    int deleted = 0;
    // A page left waiting in the document, not yet taken by a view; the click adds its page behind
    // it.
    auto* waiting = Place(*page.doc, std::make_unique<CProbeComponent>(0.0, false));
    EXPECT_TRUE(page.DoubleClick(0, 0));
    std::vector<Shown> described = Describe(*page.doc);
    // The expected five are the waiting probe, a break the click added, then the new page's
    // header, footer and LE plot.
    ASSERT_EQ(described.size(), 5u);
    EXPECT_EQ(page.doc->m_components[0].get(), waiting);
    EXPECT_EQ(described[1].kind, "Break");
    EXPECT_EQ(described[2], kHeader);
    EXPECT_EQ(described[3], kFooter);
    EXPECT_EQ(described[4].kind, "Plot");
    // The window the waiting page asked for takes it; its chain opens the next one.
    EXPECT_EQ(page.view.windows, 0);

    // A list that already ends with a page break gets no second one; nothing is deleted.
    DrillPage closed({Code("LECONT")});
    closed.Draw();
    Place(*closed.doc, std::make_unique<CProbeComponent>(0.0, false));
    // The list now ends with this break, so the click adds no break of its own.
    closed.doc->m_components.push_back(std::make_unique<CCountedBreak>(deleted));
    EXPECT_TRUE(closed.DoubleClick(0, 0));
    described = Describe(*closed.doc);
    ASSERT_EQ(described.size(), 5u);
    EXPECT_EQ(described[1].kind, "Break");
    EXPECT_EQ(described[2], kHeader);
    EXPECT_EQ(deleted, 0);
    EXPECT_EQ(closed.view.windows, 0);
}

TEST(MatrixDrillDown, ZoneTableFollowsTheKeywordNames)
{
    // page says whether the code composes a page. switches and clicked, the plot's zones and the
    // clicked zone, are checked only for codes that do.
    struct Case {
        const char* code;
        bool page;
        std::array<int, 4> switches;
        int clicked;
    };
    // BOWT, CHDANG, TEANGLE and ADJSTACKX make no page. LEMIN and TECONT switch on their own edge.
    // CVMAX and CCMIN switch on both sides and click their own. The rest switch on all four zones
    // with zone 0 clicked.
    const Case cases[] = {
        {"BOWT", false, {0, 0, 0, 0}, -1},      {"CHDANG", false, {0, 0, 0, 0}, -1},
        {"TEANGLE", false, {0, 0, 0, 0}, -1},   {"ADJSTACKX", false, {0, 0, 0, 0}, -1},
        {"LEMIN", true, {0, 0, 1, 0}, 2},       {"TECONT", true, {0, 0, 0, 1}, 3},
        {"CVMAX", true, {1, 1, 0, 0}, 0},       {"CCMIN", true, {1, 1, 0, 0}, 1},
        {"RELCHDANG", true, {1, 1, 1, 1}, 0},   {"ADJCHDANG", true, {1, 1, 1, 1}, 0},
        {"MAXFORM", true, {1, 1, 1, 1}, 0},     {"PERCOUTTOL", true, {1, 1, 1, 1}, 0},
        {"EXTREME4", true, {1, 1, 1, 1}, 0},    {"CVWAVINESS", true, {1, 1, 1, 1}, 0},
        {"WAVINESS", true, {1, 1, 1, 1}, 0},
    };
    for (const Case& c : cases) {
        const DrillDownZones z = DrillDownZonesOf(Code(c.code));
        EXPECT_EQ(z.page, c.page) << c.code;
        if (c.page) {
            EXPECT_EQ(z.switches, c.switches) << c.code;
            EXPECT_EQ(z.clicked, c.clicked) << c.code;
        }
    }
    // Codes outside 0 to kCharacteristicCount - 1 give no page.
    EXPECT_FALSE(DrillDownZonesOf(-1).page);
    EXPECT_FALSE(DrillDownZonesOf(kCharacteristicCount).page);
}

TEST(MatrixDrillDown, FitRecordOfTheClickedColumn)
{
    struct Case {
        // algorithm is the set-up's algorithm. The rest is the expected record: algorithm code,
        // iterations, rotation and translation modes, zones on, weights, station percentages, LE
        // distance window and forge angle.
        int algorithm;
        int code, iterations, rotation, translation;
        std::array<int, 4> zoneOn, weights;
        double station0, station1, window0, window1, forge;
    };
    // Set-up: MAXITERS 25, NOROTATE and NOTRANSLATE set, OFFSETS 10 80, forge 12; none
    // of the first three reaches this record.
    const BestFitRecord defaults;
    // Every algorithm gets 10 iterations except ALG_VECTOR and ALG_MINMAX, which get 3. ALG_CLSQ
    // gets modes 2 and 2. The two-point algorithms fit zones 0 and 1 only, at stations 10 and 80
    // from the offsets; the others use 5 and 95. ALG_LEARC drops zone 3 and takes the window 0.3
    // to 2.5. Only ALG_2POINT_FORGE carries the forge angle of 12. ALG_PELZAN and ALG_CUSTOM keep
    // a default record's algorithm.
    const Case cases[] = {
        {CFlavorFile::ALG_NONE, 0, 10, 0, 0, {1, 1, 1, 1}, {1, 1, 1, 1}, 5, 95, 0, 0, 0},
        {CFlavorFile::ALG_LSQ, 1, 10, 0, 0, {1, 1, 1, 1}, {1, 1, 1, 1}, 5, 95, 0, 0, 0},
        {CFlavorFile::ALG_CLSQ, 1, 10, 2, 2, {1, 1, 1, 1}, {1, 1, 1, 1}, 5, 95, 0, 0, 0},
        {CFlavorFile::ALG_2POINT, 3, 10, 0, 0, {1, 1, 0, 0}, {1, 1, 0, 0}, 10, 80, 0, 0, 0},
        {CFlavorFile::ALG_2POINT_TAIL, 4, 10, 0, 0, {1, 1, 0, 0}, {1, 1, 0, 0}, 10, 80, 0, 0, 0},
        {CFlavorFile::ALG_2POINT_FORGE, 7, 10, 0, 0, {1, 1, 0, 0}, {1, 1, 0, 0}, 10, 80, 0, 0, 12},
        {CFlavorFile::ALG_VECTOR, 5, 3, 0, 0, {1, 1, 1, 1}, {1, 1, 1, 1}, 5, 95, 0, 0, 0},
        {CFlavorFile::ALG_DAVUREZOZ, 1, 10, 0, 0, {1, 1, 1, 1}, {1, 1, 1, 1}, 5, 95, 0, 0, 0},
        {CFlavorFile::ALG_LEARC, 1, 10, 0, 0, {1, 1, 1, 0}, {1, 1, 1, 1}, 5, 95, 0.3, 2.5, 0},
        {CFlavorFile::ALG_MINMAX, 6, 3, 0, 0, {1, 1, 1, 1}, {1, 1, 1, 1}, 5, 95, 0, 0, 0},
        {CFlavorFile::ALG_PELZAN, defaults.m_algorithm, 10, 0, 0, {1, 1, 1, 1}, {1, 1, 1, 1}, 5, 95, 0, 0, 0},
        {CFlavorFile::ALG_CUSTOM, defaults.m_algorithm, 10, 0, 0, {1, 1, 1, 1}, {1, 1, 1, 1}, 5, 95, 0, 0, 0},
    };
    CToleranceSection tolerance;
    // Only the first values reach the LEARC window: 0.3 from the LE offsets and 2.5 from the TE
    // offsets.
    tolerance.m_leAngOffset = {0.3, 0.9};
    tolerance.m_teAngOffset = {2.5, 3.0};
    for (const Case& c : cases) {
        FlavorBestFit setup;
        setup.algorithm = c.algorithm;
        setup.maxIters = 25;
        setup.noRotate = 1;
        setup.noTranslate = 1;
        setup.offset1 = 10;
        setup.offset2 = 80;
        setup.forge = 12.0;
        const BestFitRecord r = DrillDownFitRecord(setup, &tolerance);
        EXPECT_EQ(r.m_algorithm, c.code) << c.algorithm;
        EXPECT_EQ(r.m_iterations, c.iterations) << c.algorithm;
        EXPECT_EQ(r.m_rotationMode, c.rotation) << c.algorithm;
        EXPECT_EQ(r.m_translationMode, c.translation) << c.algorithm;
        for (int z = 0; z < 4; ++z) {
            EXPECT_EQ(r.m_zoneOn[z], c.zoneOn[static_cast<size_t>(z)]) << c.algorithm << " zone " << z;
            EXPECT_EQ(r.m_zoneWeight[z], c.weights[static_cast<size_t>(z)]) << c.algorithm << " zone " << z;
        }
        EXPECT_EQ(r.m_stationPercent[0], c.station0) << c.algorithm;
        EXPECT_EQ(r.m_stationPercent[1], c.station1) << c.algorithm;
        EXPECT_EQ(r.m_leDistanceWindow[0], c.window0) << c.algorithm;
        EXPECT_EQ(r.m_leDistanceWindow[1], c.window1) << c.algorithm;
        EXPECT_EQ(r.m_forgeAngle, c.forge) << c.algorithm;
    }
    // The section pages describe the same set-up with its own iterations and modes.
    FlavorBestFit lsq;
    lsq.algorithm = CFlavorFile::ALG_LSQ;
    lsq.maxIters = 25;
    lsq.noRotate = 1;
    // TranslateFitRecord keeps MAXITERS 25 and turns NOROTATE into rotation mode 1. For the same
    // set-up, DrillDownFitRecord gives 10 and 0.
    EXPECT_EQ(TranslateFitRecord(lsq, &tolerance).m_iterations, 25);
    EXPECT_EQ(TranslateFitRecord(lsq, &tolerance).m_rotationMode, 1);
    EXPECT_EQ(DrillDownFitRecord(lsq, &tolerance).m_iterations, 10);
    EXPECT_EQ(DrillDownFitRecord(lsq, &tolerance).m_rotationMode, 0);
}

// The sample blade's report with two contour columns added, opened as a user opens it:
// a double click on a contour cell of the summary page's matrix opens the section's
// page in one more window, again at every double click.
TEST(MatrixDrillDown, DoubleClickInTheSampleReportOpensTheSectionsPage)
{
    // The run's messages go to a recording sink, and the previous sink is put back at the end of
    // the test.
    RecordingMessages messages;
    IMessageSink* previous = SetMessageSink(&messages);
    const std::string samples = std::string(SORVI_SOURCE_DIR) + "/samples/";
    std::filesystem::create_directories(TestPath("drilldown"));
    // The sample files are copied, so the edits below change only the copies in the test folder.
    for (const char* f : {"BLADE.RPT", "BLADE.FLV", "BLADE.TOL"})
        std::filesystem::copy_file(samples + f, TestPath(std::string("drilldown/") + f),
                                   std::filesystem::copy_options::overwrite_existing);
    std::string flavor = ReadTestFile(TestPath("drilldown/BLADE.FLV"));
    // Drops the SAVEDP DATABASE line from the copied flavor file before the report is opened.
    flavor.erase(flavor.find("SAVEDP DATABASE\n"), std::string("SAVEDP DATABASE\n").size());
    const size_t calcs = flavor.find("CALCS 15\n");
    ASSERT_NE(calcs, std::string::npos);
    // Replaces the 9 characters of "CALCS 15\n" with a count of 17 and the two added codes, CVCONT
    // and LECONT.
    flavor.replace(calcs, 9, "CALCS 17\nCVCONT\nLECONT\n");
    WriteTestFile("drilldown/BLADE.FLV", flavor);
    std::string tolerances = ReadTestFile(TestPath("drilldown/BLADE.TOL"));
    // A replace of length 0 inserts, so the two SETTOL lines go in just before NUM_SECT.
    tolerances.replace(tolerances.find("NUM_SECT"), 0, "SETTOL CVCONT -0.05 0.05\nSETTOL LECONT -0.05 0.05\n");
    WriteTestFile("drilldown/BLADE.TOL", tolerances);
    std::string math = TestPath("drilldown/BLADE.MTH");
    // The nominal file is read from the samples with the math file path set inside the test
    // folder, and it must come out OK.
    CNominalFile nominal(samples + "BLADE.NOM", nullptr, "", math);
    ASSERT_TRUE(nominal.IsOK()) << nominal.GetErrorText();

    auto doc = std::make_shared<CSorviDoc>();
    ASSERT_TRUE(doc->Load(TestPath("drilldown/BLADE.RPT")));
    CStubViewFrame frame;
    // Running the frame lets the report view open its pages. Their count is kept to measure the
    // windows that clicks add.
    frame.Add(OpenReportView(doc, &frame));
    frame.Run();
    const size_t opened = frame.views.size();

    // The last view holding a matrix component is taken as the summary page.
    CSorviView* summary = nullptr;
    for (const auto& v : frame.views)
        for (const auto& c : v->GetComponents())
            if (dynamic_cast<CViewMatrixComponent*>(c.get()))
                summary = v.get();
    ASSERT_NE(summary, nullptr);
    ASSERT_TRUE(PaintView(*summary));  // the screen drawing writes the hit boxes

    const CAnalysisFile& a = *doc->GetAnalysis();
    // Picks the middle row and the last CVCONT column, the one the edited flavor file added.
    const int row = a.m_sectionCount / 2;
    int column = -1;
    for (int j = 0; j < a.m_calcCount; ++j)
        if (a.m_calcCodes[static_cast<size_t>(j)] == Code("CVCONT"))
            column = j;
    ASSERT_GE(column, 0);
    const CellRect box = a.m_cells[static_cast<size_t>(row)][static_cast<size_t>(column)].m_rect;
    // A box with left below right shows that the paint wrote the cell's hit box.
    ASSERT_LT(box.left, box.right) << "the contour cell was drawn";
    const DrawPoint scroll = summary->GetScrollPosition();
    // The cell's centre in window coordinates, with the scroll taken off as DrillPage::DoubleClick
    // does.
    const DrawPoint click{(box.left + box.right) / 2 - scroll.x, (box.top + box.bottom) / 2 - scroll.y};

    EXPECT_TRUE(summary->ForwardMouse(CSorviView::MouseEvent::LButtonDblClk, 0, click));
    // Running the frame again carries out the window request the click made; exactly one view is
    // added.
    frame.Run();
    ASSERT_EQ(frame.views.size(), opened + 1);
    CSorviView& page = *frame.views.back();
    EXPECT_TRUE(page.HasFormPlot());
    // The new page took every component the click composed, leaving the document's list empty.
    EXPECT_TRUE(doc->m_components.empty());
    // The row's section is found through m_rowModelIndex, and the page's title must name it.
    const std::string sectionName = a.m_model->GetSection(a.m_rowModelIndex[static_cast<size_t>(row)])->GetName();
    ASSERT_TRUE(page.GetTitleName().has_value());
    EXPECT_NE(page.GetTitleName()->find(sectionName), std::string::npos) << *page.GetTitleName();

    // Every double click opens one more window.
    EXPECT_TRUE(summary->ForwardMouse(CSorviView::MouseEvent::LButtonDblClk, 0, click));
    frame.Run();
    EXPECT_EQ(frame.views.size(), opened + 2);

    // A look at the page.
    page.resize(1000, 800);
    page.show();
    QCoreApplication::processEvents();
    page.OnActivateView(true);
    QCoreApplication::processEvents();
    const QImage shot = page.grab().toImage();
    page.hide();
    const std::filesystem::path folder = SORVI_TEST_OUTPUT;
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(shot.save(QString::fromStdString((folder / "matrix-drill-down-page.png").string()), "PNG"));
    SetMessageSink(previous);
}

}  // namespace

}  // namespace matrix_drill_down_test
