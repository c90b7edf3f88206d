/*
 * Tests the footer component drawn under a form plot. Each test builds a CViewFooterComponent over
 * a named section, four zones that share one fit, the fit settings, a scale and a magnification.
 * It then reads the formatted texts through the component's getters, or draws it into a recording
 * context and compares the text calls with message texts. ScopedSettings overrides switch lines
 * and columns on or off, and the tests check that the footer's height and font follow from what is
 * switched on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ComponentFixtures.h"
#include "RecordingDrawContext.h"
#include "airfoil/Section.h"
#include "geometry/BestFit.h"
#include "platform/Messages.h"
#include "report/ViewFooterComponent.h"

namespace footer_component_test {

namespace {

// The page used for screen draws, 1000 by 800 device units.
const DrawRect Page{0, 0, 1000, 800};
constexpr double kPi = 3.14159265358979323846;

// A fit whose result is the shift (x, y) and the angle in degrees, with statistics per zone.
std::unique_ptr<CBestFit> MakeFit(double x, double y, double degrees)
{
    // The statistics grow with the zone number, so a drawn value shows which zone it came from. In
    // zone 0, min -0.01 and max 0.02 give the 0.0300 form error checked further down.
    auto fit = std::make_unique<CBestFit>(0);
    CTransform* t = fit->GetTransformObject();
    const double a = degrees * kPi / 180.0;
    t->m_rotation[0][0] = std::cos(a);
    t->m_rotation[0][1] = -std::sin(a);
    t->m_rotation[1][0] = std::sin(a);
    t->m_rotation[1][1] = std::cos(a);
    t->m_offset[0] = x;
    t->m_offset[1] = y;
    for (int z = 0; z < 4; ++z) {
        fit->m_zoneMin[z] = -0.01 * (z + 1);
        fit->m_zoneMax[z] = 0.02 * (z + 1);
        fit->m_zoneMean[z] = 0.001 * (z + 1);
        fit->m_zoneSpread[z] = 0.005 * (z + 1);
    }
    return fit;
}

// Owns everything the footer points at, so it must outlive the footer. Each Build call replaces
// the previous footer.
struct Footer {
    CSection section;
    std::unique_ptr<CBestFit> fit = MakeFit(0.125, -0.25, 1.5);
    BestFitRecord settings;
    std::unique_ptr<CViewFooterComponent> footer;

    Footer() { section.SetName("S3"); }

    CViewFooterComponent& Build(double scale = 0.0, double magnification = 1.0, bool withFit = true,
                                std::array<int, 4> zones = {1, 1, 1, 1})
    {
        // withFit false gives every zone a null fit.
        const CBestFit* f = withFit ? fit.get() : nullptr;
        footer = std::make_unique<CViewFooterComponent>(&section, std::array<const CBestFit*, 4>{f, f, f, f},
                                                        settings, scale, magnification, zones);
        // Sets the band from 70 % of the height to the bottom for layout 0 and layout 1, the ones
        // Drawn uses for screen and printer.
        footer->SetLayout(0, 0.7, 0.0, 1.0, 1.0);
        footer->SetLayout(1, 0.7, 0.0, 1.0, 1.0);
        return *footer;
    }
};

// Returns the drawn texts in drawing order. The screen uses layout 0 and any other device uses
// layout 1.
std::vector<std::string> Drawn(CViewFooterComponent& footer, DeviceKind kind = DeviceKind::Screen)
{
    CRecordingDrawContext dc(kind);
    footer.Draw(kind == DeviceKind::Screen ? 0 : 1, 1, dc, Page);
    std::vector<std::string> out;
    for (const DrawCall& c : dc.Of(DrawCall::Text))
        out.push_back(c.text);
    return out;
}

bool Contains(const std::vector<std::string>& texts, const std::string& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

bool ContainsPart(const std::vector<std::string>& texts, const std::string& part)
{
    return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return t.find(part) != std::string::npos; });
}

} // namespace

TEST(FooterComponent, TheMethodTextFollowsTheAlgorithmAndItsModes)
{
    struct Case {
        int algorithm, rotation, translation, anchor;
        std::string expected;
        bool weights;
    };
    // The rotation and translation modes add words in parentheses after the method name. Algorithm
    // 5 gives an empty text, and among these cases only algorithms 1, 5 and 6 show the weights
    // column.
    const std::string lsq = FormatMessage(10208);
    const Case cases[] = {
        {1, 0, 0, 0, lsq, true},
        {1, 1, 0, 0, lsq + " (" + FormatMessage(10209) + ")", true},
        {1, 2, 1, 0, lsq + " (" + FormatMessage(10210) + " " + FormatMessage(10211) + ")", true},
        {1, 0, 2, 0, lsq + " (" + FormatMessage(10220) + ")", true},
        {1, 0, 3, 2, lsq + " (" + FormatMessage(10214) + ")", true},
        {2, 2, 0, 0, FormatMessage(10216) + " (" + FormatMessage(10217) + ")", false},
        {2, 0, 0, 0, FormatMessage(10216), false},
        {3, 0, 0, 0, FormatMessage(10218, {"5", "95"}), false},
        {4, 0, 0, 0, FormatMessage(10219, {"5", "95"}), false},
        {6, 0, 0, 0, FormatMessage(10288), true},
        {7, 0, 0, 0, FormatMessage(10291, {"5", "95", "2.5"}), false},
        {5, 0, 0, 0, "", true},
    };
    for (const Case& c : cases) {
        Footer f;
        f.settings.m_algorithm = c.algorithm;
        f.settings.m_rotationMode = c.rotation;
        f.settings.m_translationMode = c.translation;
        f.settings.m_anchor = c.anchor;
        // The forge angle 2.5 appears only in algorithm 7's text.
        f.settings.m_forgeAngle = 2.5;
        CViewFooterComponent& footer = f.Build();
        EXPECT_EQ(footer.GetMethodText(), c.expected) << "algorithm " << c.algorithm;
        EXPECT_EQ(footer.IsShown(CViewFooterComponent::kWeights), c.weights) << "algorithm " << c.algorithm;
    }
}

TEST(FooterComponent, AlgorithmZeroShowsNoAlignmentBlockAndNoWeightColumn)
{
    Footer f;
    f.settings.m_algorithm = 0;
    CViewFooterComponent& footer = f.Build();
    EXPECT_EQ(footer.GetMethodText(), FormatMessage(10207));
    EXPECT_FALSE(footer.IsShown(CViewFooterComponent::kAlignment));
    EXPECT_FALSE(footer.IsShown(CViewFooterComponent::kWeights));
    const std::vector<std::string> texts = Drawn(footer);
    // Neither message 1198 nor message 10225 is drawn, while message 10200 still is.
    EXPECT_FALSE(Contains(texts, FormatMessage(1198)));
    EXPECT_FALSE(Contains(texts, FormatMessage(10225)));
    EXPECT_TRUE(Contains(texts, FormatMessage(10200)));
}

TEST(FooterComponent, TheScaleShowsOnlyOnPaperAndOnlyWhenGiven)
{
    const std::string scaleLine = FormatMessage(10197) + ": 2.5000";
    Footer given;
    CViewFooterComponent& footer = given.Build(2.5);
    // A scale of 2.5 is written with four decimals; on the screen it is kept but not drawn.
    EXPECT_EQ(footer.GetScaleText(), "2.5000");
    EXPECT_FALSE(ContainsPart(Drawn(footer, DeviceKind::Screen), FormatMessage(10197)));
    EXPECT_TRUE(Contains(Drawn(footer, DeviceKind::Printer), scaleLine));

    Footer none;
    CViewFooterComponent& noScale = none.Build(0.0);
    // A scale of 0 gives no text and no scale line, even on paper.
    EXPECT_EQ(noScale.GetScaleText(), "");
    EXPECT_FALSE(ContainsPart(Drawn(noScale, DeviceKind::Printer), FormatMessage(10197)));
}

TEST(FooterComponent, AMagnificationWithinAThousandthOfOneIsNotShown)
{
    const std::string label = FormatMessage(10221) + ": ";
    struct Case {
        double magnification;
        const char* text;
    };
    const Case cases[] = {{1.0005, ""}, {0.9995, ""}, {1.002, "1.0020"}, {0.5, "0.5000"}};
    for (const Case& c : cases) {
        Footer f;
        CViewFooterComponent& footer = f.Build(0.0, c.magnification);
        EXPECT_EQ(footer.GetMagnificationText(), c.text) << c.magnification;
        // A non-empty text must be drawn after its label. For a hidden magnification, the label
        // must not appear as a text of its own.
        EXPECT_EQ(Contains(Drawn(footer), label + c.text), *c.text != 0) << c.magnification;
    }
    // On paper with a scale, both on one line.
    Footer both;
    // The scale 2.0 and the magnification 1.002 are joined by one space in a single drawn text.
    EXPECT_TRUE(Contains(Drawn(both.Build(2.0, 1.002), DeviceKind::Printer),
                         FormatMessage(10197) + ": 2.0000 " + label + "1.0020"));
}

TEST(FooterComponent, PartialEndsHaveNoEdgeLine)
{
    struct Case {
        int nose, tail;
        bool le, te;
    };
    // A nose type of 2 hides zone 2 and its LE line, a tail type of 2 hides zone 3 and its TE
    // line, and 1 at both ends keeps both.
    const Case cases[] = {{2, 0, false, true}, {0, 2, true, false}, {1, 1, true, true}};
    for (const Case& c : cases) {
        Footer f;
        f.section.SetNoseType(c.nose);
        f.section.SetTailType(c.tail);
        CViewFooterComponent& footer = f.Build();
        EXPECT_EQ(footer.IsZoneShown(2), c.le);
        EXPECT_EQ(footer.IsZoneShown(3), c.te);
        const std::vector<std::string> texts = Drawn(footer);
        EXPECT_EQ(Contains(texts, FormatMessage(10122)), c.le);
        EXPECT_EQ(Contains(texts, FormatMessage(10123)), c.te);
    }
}

TEST(FooterComponent, TheAngleIsInDegreesOrInDegreesMinutesSeconds)
{
    Footer f;
    f.fit = MakeFit(0.0, 0.0, -0.5);
    {
        fixture::ScopedSettings settings({{"AngleFormat", 0, 1}});
        // With AngleFormat set to 0, -0.5 degrees is shown as degrees, minutes and seconds.
        EXPECT_EQ(f.Build().GetAngleText(), "-0:30:00");
    }
    // Once the override's scope has closed, the angle is shown as a decimal with four places,
    // right-aligned in nine characters.
    EXPECT_EQ(f.Build().GetAngleText(), "  -0.5000");
    EXPECT_EQ(f.footer->GetShiftXText(), "   0.0000");
}

TEST(FooterComponent, NoRotationOrTranslationZeroesTheAlignmentButNotAnInteractiveMove)
{
    Footer f;
    f.settings.m_rotationMode = 1;
    f.settings.m_translationMode = 1;
    CViewFooterComponent& footer = f.Build();
    // Rotation mode 1 and translation mode 1 zero the alignment texts at construction, even though
    // the fit holds 1.5 degrees and a nonzero shift.
    EXPECT_EQ(footer.GetAngleText(), "   0.0000");
    EXPECT_EQ(footer.GetShiftXText(), "   0.0000");
    EXPECT_EQ(footer.GetShiftYText(), "   0.0000");
    // An explicit FormatFitResults ignores those modes and shows the fit's own values.
    footer.FormatFitResults(f.fit.get());
    EXPECT_EQ(footer.GetAngleText(), "   1.5000");
    EXPECT_EQ(footer.GetShiftXText(), "   0.1250");
    EXPECT_EQ(footer.GetShiftYText(), "  -0.2500");
}

TEST(FooterComponent, WithoutAFitTheAlignmentAndStatisticsStayBlank)
{
    Footer f;
    CViewFooterComponent& footer = f.Build(0.0, 1.0, false);
    EXPECT_EQ(footer.GetAngleText(), "");
    EXPECT_EQ(footer.GetShiftXText(), "");
    const std::vector<std::string> texts = Drawn(footer);
    EXPECT_TRUE(Contains(texts, FormatMessage(10006)));
    EXPECT_TRUE(Contains(texts, "1")) << "the weights come from the settings";
    EXPECT_FALSE(ContainsPart(texts, "0.0")) << "no statistic is made up";

    footer.FormatFitResults(f.fit.get());
    EXPECT_TRUE(Contains(Drawn(footer), "0.0300")) << "the form error of zone 0";
    // Formatting with a null fit blanks the texts again.
    footer.FormatFitResults(nullptr);
    EXPECT_EQ(footer.GetAngleText(), "");
}

TEST(FooterComponent, ColumnsAreAtLeastNineCharactersWide)
{
    Footer f;
    CViewFooterComponent& footer = f.Build();
    CRecordingDrawContext dc;
    footer.Draw(0, 1, dc, Page);
    const DrawSize cell = fixture::FontCell(dc);
    const int cw = cell.cx;
    // Header line: the labels, right-aligned at their column ends.
    const struct {
        int id;
    } labels[] = {{10224}, {10225}, {10200}, {10201}, {10226}, {10203}, {10204}};
    const DrawRect rect = footer.GetRect(0, Page);
    int expectedEnd = 0;
    int headerY = -1;
    for (const auto& l : labels) {
        const std::string label = FormatMessage(l.id);
        const int length = static_cast<int>(label.size());
        // The first label ends length + 3 cells from the left edge. Each later label ends
        // max(length + 1, 9) cells after the one before, so a 4-character label takes 9 cells and
        // a 10-character label takes 11.
        expectedEnd = l.id == 10224 ? rect.left + (length + 3) * cw : expectedEnd + std::max(length + 1, 9) * cw;
        bool found = false;
        for (const DrawCall& c : dc.Of(DrawCall::Text)) {
            if (c.text != label)
                continue;
            found = true;
            EXPECT_EQ(c.from.x, expectedEnd) << label;
            // Every header label is drawn right-aligned from the top.
            EXPECT_EQ(c.state.textAlign, TA_RIGHT | TA_TOP) << label;
            if (headerY < 0)
                headerY = c.from.y;
            EXPECT_EQ(c.from.y, headerY) << label;
        }
        EXPECT_TRUE(found) << label;
    }
    // Two lines from the top (title line, scale line) then the header; a blank line after it.
    EXPECT_EQ(headerY, rect.top + cell.cy / 2 + 2 * cell.cy);
    for (const DrawCall& c : dc.Of(DrawCall::Text)) {
        if (c.text == FormatMessage(10006)) {
            // The first text of the zone rows, message 10006, sits two lines below the header,
            // leaving one blank line between them.
            EXPECT_EQ(c.from.y, headerY + 2 * cell.cy);
        }
    }
}

TEST(FooterComponent, TheHeightCountsTheSwitchedOnLines)
{
    struct Case {
        std::vector<fixture::ScopedSettings::Entry> settings;
        std::array<int, 4> zones;
        int lines;
        const char* why;
    };
    const std::vector<fixture::ScopedSettings::Entry> noColumns = {
        {"FooterWeights", 0, 1}, {"FooterMinDev", 0, 1},  {"FooterMaxDev", 0, 1},
        {"FooterFormError", 0, 1}, {"FooterMeanDev", 0, 1}, {"FooterStdDev", 0, 1}};
    std::vector<fixture::ScopedSettings::Entry> nothing = noColumns;
    // These lines are turned off together with every column.
    for (const char* key : {"FooterSectionTitle", "FooterFitParamters", "FooterUnits", "FooterAlignment"})
        nothing.push_back({key, 0, 1});
    std::vector<fixture::ScopedSettings::Entry> alignmentOnly = nothing;
    // pop_back removes the FooterAlignment override, so that setting keeps its value and the
    // alignment block's three lines remain.
    alignmentOnly.pop_back();
    const Case cases[] = {
        {{}, {1, 1, 1, 1}, 3 + 2 + 4, "everything on"},
        {{}, {1, 1, 0, 0}, 3 + 2 + 2, "two zones"},
        {noColumns, {1, 1, 1, 1}, 3 + 3, "no columns: the alignment block"},
        {alignmentOnly, {1, 1, 1, 1}, 1 + 3, "only the alignment block"},
        {nothing, {1, 1, 1, 1}, 1, "nothing"},
    };
    for (const Case& c : cases) {
        fixture::ScopedSettings settings(c.settings);
        Footer f;
        CViewFooterComponent& footer = f.Build(0.0, 1.0, true, c.zones);
        CRecordingDrawContext dc;
        // The height is returned as a fraction of the page, lines times the cell height divided by
        // the page height. With every line on and four zones that is 9 lines, or 9 × ch / 800.
        const double height = footer.GetHeight(0, 0.0, dc, Page);
        const int ch = fixture::FontCell(dc).cy;
        EXPECT_DOUBLE_EQ(height, static_cast<double>(c.lines) * ch / Page.Height()) << c.why;
    }
}

TEST(FooterComponent, AFieldTooLowForItsLinesOnWidePaperNarrowsTheFontUntilTheLastLineShows)
{
    struct Case {
        DrawRect page;
        double bottom;  // a template's footer field from 70 % of the page down to this
        bool narrowed;
        const char* why;
    };
    const Case cases[] = {
        {{0, 0, 1100, 850}, 0.88, false, "Letter landscape: the lines fit at the page's size"},
        {{0, 0, 1169, 827}, 0.85, true, "A4 landscape: nine lines need more than 15 % of the height"},
        {{0, 0, 850, 1100}, 0.85, false, "Letter portrait"},
    };
    for (const Case& c : cases) {
        Footer f;
        CViewFooterComponent& footer = f.Build();
        // Only the printer layout is shortened, to the template's footer field.
        footer.SetLayout(1, 0.70, 0.0, c.bottom, 1.0);
        CRecordingDrawContext dc(DeviceKind::Printer);
        footer.Draw(1, 1, dc, c.page);
        const DrawRect rect = footer.GetRect(1, c.page);
        const std::vector<DrawCall> texts = dc.Of(DrawCall::Text);
        ASSERT_FALSE(texts.empty()) << c.why;
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const DrawCall& t) { return t.text == "TE"; }))
            << c.why;
        for (const DrawCall& t : texts)
            EXPECT_LE(t.from.y + t.extent.cy, rect.bottom) << c.why << ": " << t.text;
        // The font of the page's own size (as a footer sized by its lines has) unless it must shrink.
        CRecordingDrawContext sized(DeviceKind::Printer);
        // A second context gets the font that a footer sized by its lines would use. A smaller
        // cell in the drawing context means the font was narrowed.
        footer.GetHeight(1, 0.0, sized, c.page);
        EXPECT_EQ(fixture::FontCell(dc).cy < fixture::FontCell(sized).cy, c.narrowed) << c.why;
    }
}

}  // namespace footer_component_test
