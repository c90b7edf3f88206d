// The form-plot and alignment pages built on request: which components in which order
// with which fractions, over a measured NACA section, and what ends a command without a
// page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

#include "report/PageOutput.h"
#include "report/ViewFooterComponent.h"
#include "report/ViewFormPlotComponent.h"
#include "report/ViewHeaderComponent.h"
#include "tests/TestFiles.h"
#include "tests/datafiles/CaptureSink.h"
#include "tests/report/ExtraPageFixtures.h"
#include "tests/report/RecordingDrawContext.h"

namespace form_plot_pages_test {

using namespace extrapage;

namespace {

// One component's place, as rounded fractions read from layout slot 1, compared field by field
// with the defaulted ==.
struct Placed {
    std::string kind;  // class, with a plot's zones or a button's label
    double top, left, bottom, right;
    bool operator==(const Placed&) const = default;
};

// Lets gtest print a Placed when an EXPECT_EQ on it fails.
std::ostream& operator<<(std::ostream& os, const Placed& p)
{
    return os << "{" << p.kind << " " << p.top << " " << p.left << " " << p.bottom << " " << p.right << "}";
}

// The page-break test comes first. A plot's kind is "Plot " followed by its switched-on zones in
// the order A, B, LE, TE, so all four give "Plot ABLETE"; anything unknown gives "?".
std::string KindOf(CViewComponent* c)
{
    if (c->IsPageBreak())
        return "Break";
    if (dynamic_cast<CViewHeaderComponent*>(c))
        return "Header";
    if (dynamic_cast<CViewFooterComponent*>(c))
        return "Footer";
    if (auto* b = dynamic_cast<CViewButtonComponent*>(c))
        return b->GetLabel();
    if (auto* p = dynamic_cast<CViewFormPlotComponent*>(c)) {
        std::string zones = "Plot ";
        const char* names[] = {"A", "B", "LE", "TE"};
        for (int z = 0; z < 4; ++z)
            if (p->GetZoneOn(z))
                zones += names[z];
        return zones;
    }
    return "?";
}

// Checks that both layout slots agree on top and bottom, then records slot 1 rounded to four
// places; for example, 0.4 + 0.6 / 7 = 0.485714 becomes 0.4857.
std::vector<Placed> Describe(const CSorviDoc& doc)
{
    std::vector<Placed> out;
    auto round = [](double v) { return std::round(v * 10000.0) / 10000.0; };
    for (const auto& c : doc.m_components) {
        EXPECT_EQ(c->GetTop(0), c->GetTop(1));
        EXPECT_EQ(c->GetBottom(0), c->GetBottom(1));
        out.push_back({KindOf(c.get()), round(c->GetTop(1)), round(c->GetLeft(1)), round(c->GetBottom(1)),
                       round(c->GetRight(1))});
    }
    return out;
}

// The centre of a measured side's box.
void Centre(const CSection& s, int side, double* c)
{
    // The box of the measured side's curve; its midpoint is the centre.
    double lo[2], hi[2];
    s.GetMeasuredCurve(side)->GetBounds(lo, hi);
    c[0] = (lo[0] + hi[0]) / 2;
    c[1] = (lo[1] + hi[1]) / 2;
}

}  // namespace

TEST(FormPlotPages, FormPlotPageLayouts)
{
    // Shared by every case below.
    const std::string math = NacaMathUnits("FPP", 0.0, false);
    struct Case {
        const char* why;
        std::array<int, 4> zones;
        int separate;
        int orientation;
        bool footer;
        std::vector<Placed> expected;
    };
    const Case cases[] = {
        {"only side A with separate plots: one plot of side A", {1, 0, 0, 0}, 1, 1, false,
         {{"Header", 0, 0, 0, 1}, {"Plot A", 0, 0, 0, 1}}},
        {"separate plots off: one plot of the switched zones, under the footer", {1, 1, 0, 1}, 0, 1, true,
         {{"Header", 0, 0, 0, 1}, {"Footer", 0, 0, 0, 1}, {"Plot ABTE", 0, 0, 0, 1}}},
        {"edges only: side by side from the top", {0, 0, 1, 1}, 1, 1, false,
         {{"Header", 0, 0, 0, 1}, {"Plot LE", -1, 0, 1, 0.5}, {"Plot TE", -1, 0.5, 1, 1}}},
        {"one side and TE: the TE spans the page below the side", {0, 1, 0, 1}, 1, 0, false,
         {{"Header", 0, 0, 0, 1}, {"Plot B", -1, 0, 0.8, 1}, {"Plot TE", 0.8, 0, 1, 1}}},
    };
    // Each case builds a new document with its own footer and orientation settings, which apply
    // only for that pass.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        fixture::ScopedSettings footer(FooterSwitches(c.footer ? 1 : 0));
        fixture::ScopedSettings orientation({{"Orientation", c.orientation, 1}});
        auto doc = MakePageDoc(math);
        FormPlotPageValues v = Values(c.zones, c.separate);
        // The first page requested on a document opens a new window.
        EXPECT_EQ(AddFormPlotPage(*doc, v), PageRequest::NewWindow);
        EXPECT_EQ(Describe(*doc), c.expected);
    }
}

TEST(FormPlotPages, FourZonesLandscapeSidesSideBySideAboveTheEdges)
{
    fixture::ScopedSettings footer(FooterSwitches(0));
    fixture::ScopedSettings orientation({{"Orientation", 1, 1}});
    auto doc = MakePageDoc(NacaMathUnits("FPL", 0.0, false));
    double a[2], b[2];
    Centre(RowSection(*doc), 0, a);
    Centre(RowSection(*doc), 1, b);
    // The side whose measured centre has the smaller x is expected in the left half.
    const std::string left = b[0] > a[0] ? "Plot A" : "Plot B";
    const std::string right = b[0] > a[0] ? "Plot B" : "Plot A";
    FormPlotPageValues v = Values({1, 1, 1, 1}, 1);
    ASSERT_EQ(AddFormPlotPage(*doc, v), PageRequest::NewWindow);
    const std::vector<Placed> expected = {{"Header", 0, 0, 0, 1},     {left, -1, 0, 0.8, 0.5},
                                          {right, -1, 0.5, 0.8, 1},   {"Plot LE", 0.8, 0, 1, 0.5},
                                          {"Plot TE", 0.8, 0.5, 1, 1}};
    EXPECT_EQ(Describe(*doc), expected);
}

TEST(FormPlotPages, PortraitWideSectionPutsTheHigherSideOnTop)
{
    fixture::ScopedSettings footer(FooterSwitches(0));
    fixture::ScopedSettings orientation({{"Orientation", 0, 1}});
    // Turned over, the concave side B lies above the convex side A.
    auto doc = MakePageDoc(NacaMathUnits("FPT", 180.0, false));
    double a[2], b[2];
    Centre(RowSection(*doc), 0, a);
    Centre(RowSection(*doc), 1, b);
    // Turned by 180, side B's centre must lie above side A's, or the expected order below would
    // not hold.
    ASSERT_GT(b[1], a[1]);
    FormPlotPageValues v = Values({1, 1, 0, 0}, 1);
    ASSERT_EQ(AddFormPlotPage(*doc, v), PageRequest::NewWindow);
    const std::vector<Placed> expected = {
        {"Header", 0, 0, 0, 1}, {"Plot B", -1, 0, 0.5, 1}, {"Plot A", 0.5, 0, 1, 1}};
    EXPECT_EQ(Describe(*doc), expected);
}

TEST(FormPlotPages, FormPlotSettingsComeFromTheDialogAndTheRecipe)
{
    fixture::ScopedSettings footer(FooterSwitches(1));
    auto doc = MakePageDoc(NacaMathUnits("FPS", 0.0, false));
    // Recipe values: stock min/max and stock plot are passed through as they are, and zone-form
    // option 2 shows as flag 1 on the plot.
    doc->GetAnalysis()->m_flavor->m_stockMinMax = 1;
    doc->GetAnalysis()->m_flavor->m_stockPlot = 3;
    doc->GetAnalysis()->m_flavor->m_options[CFlavorFile::OPT_ZONEFORM] = 2;
    FormPlotPageValues v = Values();
    // The dialog's curve offsets become the plot's lower and upper band limits, and its print
    // scale becomes the plot's scale.
    v.fit.m_curveOffset[0] = -0.05;
    v.fit.m_curveOffset[1] = 0.07;
    v.printScale = 2.5;
    v.axesAngle = 30;
    v.note = "checked by hand";
    ASSERT_EQ(AddFormPlotPage(*doc, v), PageRequest::NewWindow);
    auto plots = All<CViewFormPlotComponent>(*doc);
    ASSERT_EQ(plots.size(), 1u);
    double side, end, lower, upper, scale;
    PlotZoneSwitches zones;
    ASSERT_TRUE(plots[0]->GetPlotParameters(side, end, lower, upper, scale, zones));
    EXPECT_EQ(side, 20);
    EXPECT_EQ(end, 1.0);
    EXPECT_EQ(lower, -0.05);
    EXPECT_EQ(upper, 0.07);
    EXPECT_EQ(scale, 2.5);
    EXPECT_EQ(plots[0]->GetStockMinMax(), 1);
    EXPECT_EQ(plots[0]->GetStockPlot(), 3);
    EXPECT_EQ(plots[0]->GetZoneFormFlag(), 1);
    EXPECT_EQ(plots[0]->GetAutoOutputMode(), 0);
    auto headers = All<CViewHeaderComponent>(*doc);
    ASSERT_EQ(headers.size(), 1u);
    EXPECT_EQ(headers[0]->GetTitle(), "Form plot");
    // Building the page adds one best fit to the section.
    EXPECT_EQ(RowSection(*doc).GetBestFitCount(), 1);
}

TEST(FormPlotPages, AlignmentPageWithoutFooter)
{
    fixture::ScopedSettings footer(FooterSwitches(0));
    auto doc = MakePageDoc(NacaMathUnits("APN", 0.0, false));
    FormPlotPageValues v = Values();
    ASSERT_EQ(AddAlignmentPage(*doc, v), PageRequest::NewWindow);
    // Without a footer, the header takes 0..0.06 and the button row 0.06..0.09. XY and Rot are 0.2
    // wide each, the six step buttons 0.1 each, and the plot fills the rest.
    const std::vector<Placed> expected = {
        {"Header", 0, 0, 0.06, 1},     {"XY:", 0.06, 0, 0.09, 0.2},   {"Rot:", 0.06, 0.2, 0.09, 0.4},
        {"X-", 0.06, 0.4, 0.09, 0.5},  {"X+", 0.06, 0.5, 0.09, 0.6},  {"Y-", 0.06, 0.6, 0.09, 0.7},
        {"Y+", 0.06, 0.7, 0.09, 0.8},  {"R-", 0.06, 0.8, 0.09, 0.9},  {"R+", 0.06, 0.9, 0.09, 1},
        {"Plot ABLETE", 0.09, 0, 1, 1},
    };
    EXPECT_EQ(Describe(*doc), expected);
    EXPECT_EQ(Button(*doc, "Apply"), nullptr);
}

TEST(FormPlotPages, AlignmentPageWithFooterHasApplyInTheSeventhPlace)
{
    fixture::ScopedSettings footer(FooterSwitches(1));
    auto doc = MakePageDoc(NacaMathUnits("APF", 0.0, false));
    FormPlotPageValues v = Values();
    ASSERT_EQ(AddAlignmentPage(*doc, v), PageRequest::NewWindow);
    const std::vector<Placed> got = Describe(*doc);
    ASSERT_EQ(got.size(), 12u);
    EXPECT_EQ(got[0], (Placed{"Header", 0, 0, 0.06, 1}));
    // The footer's band holds its lines (at least 0.06 to 0.15); the buttons follow it.
    const double y = got[1].bottom;
    EXPECT_GE(y, 0.15);
    EXPECT_EQ(got[1], (Placed{"Footer", 0.06, 0, y, 1}));
    // The expected bottom is rounded the way Describe rounds.
    EXPECT_EQ(got[2], (Placed{"XY:", y, 0, std::round((y + 0.03) * 1e4) / 1e4, 0.2}));
    // With Apply, seven buttons share the 0.6 after 0.4, each about 0.0857 wide; Apply, the
    // seventh, runs from about 0.9143 to 1.
    const double w = 0.6 / 7;
    const char* labels[] = {"X-", "X+", "Y-", "Y+", "R-", "R+", "Apply"};
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(got[4 + k].kind, labels[k]);
        EXPECT_NEAR(got[4 + k].left, 0.4 + k * w, 1e-4);
        EXPECT_NEAR(got[4 + k].right, 0.4 + (k + 1) * w, 1e-4);
    }
    EXPECT_EQ(got[11], (Placed{"Plot ABLETE", std::round((y + 0.03) * 1e4) / 1e4, 0, 1, 1}));
    // The Apply button is not in zone mode.
    EXPECT_FALSE(Button(*doc, "Apply")->IsZoneMode());
}

namespace {

// The height of the footer's value lines (the "Std Dev" column's numbers) as drawn on a
// screen page of the given size.
int FooterTextHeight(CViewFooterComponent& footer, const DrawRect& page)
{
    // Returns the tallest text extent drawn, or 0 if no text was drawn.
    CRecordingDrawContext dc;
    footer.Draw(0, 1, dc, page);
    int height = 0;
    for (const DrawCall& t : dc.Of(DrawCall::Text))
        height = std::max(height, t.extent.cy);
    return height;
}

}  // namespace

TEST(FormPlotPages, TheAlignmentFooterReadsLikeTheFormPlotFooterAndThePagesHaveTheirOwnNames)
{
    fixture::ScopedSettings footer(FooterSwitches(1));
    for (int orientation : {1, 0}) {
        fixture::ScopedSettings turned({{"Orientation", orientation, 1}});
        auto doc = MakePageDoc(NacaMathUnits("APR", 0.0, false));
        FormPlotPageValues v = Values();
        ASSERT_EQ(AddFormPlotPage(*doc, v), PageRequest::NewWindow);
        // A second page on the same document is queued behind the first instead of opening a
        // window.
        ASSERT_EQ(AddAlignmentPage(*doc, v), PageRequest::Queued);
        auto footers = All<CViewFooterComponent>(*doc);
        auto plots = All<CViewFormPlotComponent>(*doc);
        ASSERT_EQ(footers.size(), 2u);
        ASSERT_EQ(plots.size(), 2u);
        const DrawSize turnedSize = ScreenPageSize(100, 96, 96);
        const DrawRect turnedPage{0, 0, turnedSize.cx, turnedSize.cy};
        // The form-plot page's footer takes the height its lines need: the alignment
        // page's band must not shrink its text below that.
        CRecordingDrawContext measure;
        // The form page's footer is given the share it asks for, starting at 0.1, before its text
        // is measured.
        const double formShare = footers[0]->GetHeight(0, 0.0, measure, turnedPage);
        footers[0]->SetLayout(0, 0.1, 0, 0.1 + formShare, 1);
        const int formHeight = FooterTextHeight(*footers[0], turnedPage);
        EXPECT_GT(formHeight, 10) << orientation;
        // The alignment page's footer draws its text at the same height as the form page's footer.
        EXPECT_EQ(FooterTextHeight(*footers[1], turnedPage), formHeight) << orientation;
        std::string formName, alignmentName;
        plots[0]->GetName(formName);
        plots[1]->GetName(alignmentName);
        EXPECT_EQ(formName, "Form plot_APR");
        EXPECT_EQ(alignmentName, "Alignment_APR");
    }
}

TEST(FormPlotPages, NoPageForABadRowOrAFailedFit)
{
    fixture::ScopedSettings footer(FooterSwitches(1));
    auto doc = MakePageDoc(NacaMathUnits("APX", 0.0, false));
    // Rows -1 and 1 both give no page for either command.
    for (int row : {-1, 1}) {
        FormPlotPageValues v = Values();
        v.row = row;
        EXPECT_EQ(AddFormPlotPage(*doc, v), PageRequest::None) << row;
        EXPECT_EQ(AddAlignmentPage(*doc, v), PageRequest::None) << row;
    }
    // A section without measured curves cannot be fitted.
    RowSection(*doc).FreeResults();
    FormPlotPageValues v = Values();
    EXPECT_EQ(AddFormPlotPage(*doc, v), PageRequest::None);
    EXPECT_EQ(AddAlignmentPage(*doc, v), PageRequest::None);
    // No failed request leaves any component behind.
    EXPECT_TRUE(doc->m_components.empty());
}

TEST(FormPlotPages, PagesStillWaitingAreKeptAndTheNewPageQueuedBehindThem)
{
    fixture::ScopedSettings footer(FooterSwitches(0));
    auto doc = MakePageDoc(NacaMathUnits("APQ", 0.0, false));
    FormPlotPageValues v = Values({1, 0, 0, 0});
    ASSERT_EQ(AddFormPlotPage(*doc, v), PageRequest::NewWindow);
    FormPlotPageValues again = Values({0, 1, 0, 0});
    // The first page is kept. A page break follows it, then the new page's own header and plot.
    ASSERT_EQ(AddFormPlotPage(*doc, again), PageRequest::Queued);
    const std::vector<Placed> expected = {{"Header", 0, 0, 0, 1}, {"Plot A", 0, 0, 0, 1}, {"Break", 0, 0, 0, 0},
                                          {"Header", 0, 0, 0, 1}, {"Plot B", 0, 0, 0, 1}};
    EXPECT_EQ(Describe(*doc), expected);
}

// A header file given in the dialog that is saved as UTF-16 gives the plain header and is
// said for what it is, once however many pages name it; a good one is said nothing of.
TEST(FormPlotPages, AHeaderFileSavedAsUtf16IsSaidOnce)
{
    fixture::ScopedSettings footer(FooterSwitches(0));
    auto doc = MakePageDoc(NacaMathUnits("APH", 0.0, false));
    const std::string wide = WriteTestFile("FORMPLOT-WIDE.HDR", std::string("\xFF\xFEP\0", 4));
    const std::string good = WriteTestFile("FORMPLOT-GOOD.HDR", "Sorvi\n\n<PART>\n");
    CaptureSink sink;
    FormPlotPageValues v = Values({1, 0, 0, 0});
    v.headerFile = good;
    // A good header file raises no message, and its header is not the plain form.
    ASSERT_NE(AddFormPlotPage(*doc, v), PageRequest::None);
    EXPECT_TRUE(sink.shown.empty());
    v.headerFile = wide;
    ASSERT_NE(AddFormPlotPage(*doc, v), PageRequest::None);
    ASSERT_NE(AddAlignmentPage(*doc, v), PageRequest::None);
    // Two pages named the wide file, but its message was shown only once.
    EXPECT_EQ(sink.Ids(), std::vector<int>{10887});
    EXPECT_EQ(sink.shown.at(0).text, FormatMessage(10887, {wide}));
    auto headers = All<CViewHeaderComponent>(*doc);
    ASSERT_EQ(headers.size(), 3u);
    EXPECT_FALSE(headers[0]->IsPlainForm());
    EXPECT_TRUE(headers[1]->IsPlainForm());
    EXPECT_TRUE(headers[2]->IsPlainForm());
}

TEST(FormPlotPages, InchModelStepsOfTheXyButton)
{
    fixture::ScopedSettings footer(FooterSwitches(0));
    for (bool inch : {true, false}) {
        auto doc = MakePageDoc(NacaMathUnits(inch ? "API" : "APM", 0.0, inch));
        ASSERT_EQ(doc->GetAnalysis()->m_model->IsInch(), inch);
        FormPlotPageValues v = Values();
        ASSERT_EQ(AddAlignmentPage(*doc, v), PageRequest::NewWindow);
        CViewButtonComponent* xy = Button(*doc, "XY:");
        ASSERT_NE(xy, nullptr);
        CRecordingDrawContext dc;
        const DrawRect page{0, 0, 1000, 1000};
        std::vector<double> steps;
        // Each click moves the XY step down by a factor of ten: 0.01, 0.001, 0.0001 in inches and
        // 0.1, 0.01, 0.001 otherwise. The Rot step stays 1.0 either way.
        for (int click = 0; click < 3; ++click) {
            // Drawing gives the button its rectangle, so its centre can be clicked.
            xy->Draw(0, 1, dc, page);
            steps.push_back(xy->GetStep());
            const DrawPoint mid{(xy->GetRectangle().left + xy->GetRectangle().right) / 2,
                                (xy->GetRectangle().top + xy->GetRectangle().bottom) / 2};
            ASSERT_TRUE(xy->OnLButtonDown(0, mid, {}));
            ASSERT_TRUE(xy->OnLButtonUp(0, mid, {}));
        }
        const std::vector<double> expected = inch ? std::vector<double>{0.01, 0.001, 0.0001}
                                                  : std::vector<double>{0.1, 0.01, 0.001};
        ASSERT_EQ(steps.size(), 3u);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(steps[i], expected[i], 1e-15) << inch << " " << i;
        EXPECT_EQ(Button(*doc, "Rot:")->GetStep(), 1.0);
    }
}

}  // namespace form_plot_pages_test
