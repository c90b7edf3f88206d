// The alignment buttons: drawing, a click counted only when released over the button,
// the step selectors and the nudges moving the section's fit.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/BestFit.h"
#include "report/PageView.h"
#include "report/ViewFooterComponent.h"
#include "tests/report/ExtraPageFixtures.h"
#include "tests/report/RecordingDrawContext.h"

namespace view_button_component_test {

using namespace extrapage;

namespace {

// Counts whole-page invalidations, which the tests read as the sign that a nudge or an Apply
// refreshed the view; each screen context it hands out is a new recording one.
class CCountingView : public IPageView {
public:
    void InvalidatePage() override { ++pages; }
    void InvalidatePageRect(const DrawRect& r) override { rects.push_back(r); }
    std::unique_ptr<CDrawContext> GetScreenContext() override { return std::make_unique<CRecordingDrawContext>(); }
    int pages = 0;
    std::vector<DrawRect> rects;
};

// On this 1000 by 800 page a top fraction of 0.125 is 100 pixels and a left fraction of 0.25 is
// 250.
const DrawRect kPage{0, 0, 1000, 800};

// GetRectangle reports the rectangle from the button's last Draw, so the button must have been
// drawn before its middle is taken.
DrawPoint Middle(const CViewButtonComponent& b)
{
    const DrawRect& r = b.GetRectangle();
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Press and release on the button's middle; the release's answer.
bool Click(CViewButtonComponent& b)
{
    // The press is expected to be taken; the release's answer tells whether the click counted.
    EXPECT_TRUE(b.OnLButtonDown(0, Middle(b), {}));
    return b.OnLButtonUp(0, Middle(b), {});
}

// Drawing also refreshes the button's rectangle; the last Text call is returned, or an empty
// string when nothing was drawn.
std::string DrawnText(CViewButtonComponent& b, DeviceKind kind = DeviceKind::Screen)
{
    CRecordingDrawContext dc(kind);
    b.Draw(0, 1, dc, kPage);
    const auto texts = dc.Of(DrawCall::Text);
    return texts.empty() ? std::string() : texts.back().text;
}

void Result(const CBestFit& fit, double* r)
{
    ASSERT_TRUE(fit.GetResult(r[0], r[1], r[2], 0));
}

// An alignment page of the NACA section; the page's components stay in the document.
struct AlignmentPage {
    // settings is declared before doc, so the footer switches are in place before the document and
    // its alignment page are built. Every component is given the counting view as owner and every
    // button is drawn once, so that each has a rectangle to be clicked.
    explicit AlignmentPage(bool footer)
        : settings(FooterSwitches(footer ? 1 : 0)), doc(MakePageDoc(NacaMathUnits("BTN", 0.0, false)))
    {
        FormPlotPageValues v = Values();
        EXPECT_EQ(AddAlignmentPage(*doc, v), PageRequest::NewWindow);
        for (const auto& c : doc->m_components) {
            c->SetOwnerView(&view);
            if (auto* b = dynamic_cast<CViewButtonComponent*>(c.get())) {
                CRecordingDrawContext dc;
                b->Draw(0, 1, dc, kPage);
            }
        }
        fit = RowSection(*doc).GetBestFit(0);
    }
    // Looks up a button of the page by its label.
    CViewButtonComponent& operator[](const char* label) { return *Button(*doc, label); }
    fixture::ScopedSettings settings;
    std::shared_ptr<CSorviDoc> doc;
    CCountingView view;
    CBestFit* fit = nullptr;
};

}  // namespace

TEST(ViewButtonComponent, DrawsAFramedFaceWithTheLabelColouredByState)
{
    CViewButtonComponent b(CViewButtonComponent::kXPlus, "X+", nullptr, nullptr);
    b.SetLayout(0, 0.125, 0.25, 0.1875, 0.375);
    CRecordingDrawContext dc;
    b.Draw(0, 1, dc, kPage);
    // 0.125 x 800 = 100, 0.25 x 1000 = 250, 0.1875 x 800 = 150 and 0.375 x 1000 = 375.
    const DrawRect r{250, 100, 375, 150};
    EXPECT_EQ(b.GetRectangle(), r);
    const auto rects = dc.Of(DrawCall::Rectangle);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0].rect, r);
    // The second rectangle is the first inset by 2 pixels on each side.
    EXPECT_EQ(rects[1].rect, (DrawRect{252, 102, 373, 148}));
    for (const DrawCall& c : rects)
        EXPECT_EQ(c.state.brush.color, 0xF0F0F0u);
    const auto texts = dc.Of(DrawCall::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "X+");
    // (250 + 375) / 2 = 312 in integer division.
    EXPECT_EQ(texts[0].from.x, 312);  // centred
    EXPECT_EQ(texts[0].state.textAlign, TA_CENTER | TA_TOP);
    EXPECT_EQ(texts[0].state.textColor, 0xC81414u);
    EXPECT_EQ(texts[0].state.bkMode, BkMode::Transparent);
    // The context is left as it was found.
    EXPECT_EQ(dc.GetBrush(), CDrawBrush{});
    EXPECT_EQ(dc.GetState().textColor, 0u);

    // (300, 120) lies inside (250, 100)-(375, 150), so the press is taken and the label changes
    // colour.
    ASSERT_TRUE(b.OnLButtonDown(0, {300, 120}, {}));
    CRecordingDrawContext pressed;
    b.Draw(0, 1, pressed, kPage);
    EXPECT_EQ(pressed.Of(DrawCall::Text)[0].state.textColor, 0x1414C8u);

    // A step selector is left-aligned half a cell in and shows its step.
    CViewButtonComponent xy(CViewButtonComponent::kXyStep, "XY:", 0.1);
    xy.SetLayout(0, 0.125, 0.0, 0.1875, 0.25);
    CRecordingDrawContext sel;
    xy.Draw(0, 1, sel, kPage);
    const DrawCall text = sel.Of(DrawCall::Text)[0];
    EXPECT_EQ(text.text, "XY: 0.1");
    EXPECT_EQ(text.state.textAlign, TA_LEFT | TA_TOP);
    // The selector's text starts half a font cell from the button's left edge, which is 0.
    EXPECT_EQ(text.from.x, fixture::FontCell(sel).cx / 2);
}

TEST(ViewButtonComponent, ThreeClicksOnTheXyStepOfAMillimetreModel)
{
    AlignmentPage page(false);
    CViewButtonComponent& xy = page["XY:"];
    EXPECT_EQ(DrawnText(xy), "XY: 0.1");
    std::vector<std::string> shown;
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Click(xy));
        shown.push_back(DrawnText(xy));
    }
    // Each click divides the step by ten, and the click after 0.001 brings it back to 0.1.
    EXPECT_EQ(shown, (std::vector<std::string>{"XY: 0.01", "XY: 0.001", "XY: 0.1"}));
}

TEST(ViewButtonComponent, PressOnXPlusAndReleaseOutsideMovesNothing)
{
    AlignmentPage page(false);
    CViewButtonComponent& xPlus = page["X+"];
    double before[3], after[3];
    Result(*page.fit, before);
    ASSERT_TRUE(xPlus.OnLButtonDown(0, Middle(xPlus), {}));
    EXPECT_TRUE(xPlus.IsPressed());
    CRecordingDrawContext dc;
    xPlus.Draw(0, 1, dc, kPage);
    EXPECT_EQ(dc.Of(DrawCall::Text)[0].state.textColor, 0x1414C8u);

    // (5, 790) is outside the button: the release is refused, the pressed state is cleared, the
    // idle colour returns, the fit keeps its result and nothing is invalidated.
    EXPECT_FALSE(xPlus.OnLButtonUp(0, {5, 790}, {}));
    EXPECT_FALSE(xPlus.IsPressed());
    CRecordingDrawContext again;
    xPlus.Draw(0, 1, again, kPage);
    EXPECT_EQ(again.Of(DrawCall::Text)[0].state.textColor, 0xC81414u);
    Result(*page.fit, after);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(before[k], after[k]);
    EXPECT_EQ(page.view.pages, 0);
    // A release without a press is not the button's.
    EXPECT_FALSE(xPlus.OnLButtonUp(0, Middle(xPlus), {}));
}

TEST(ViewButtonComponent, NudgesShiftAndTurnTheFitByTheSelectedStep)
{
    AlignmentPage page(false);
    double r0[3], r1[3], r2[3];
    Result(*page.fit, r0);
    EXPECT_TRUE(Click(page["X+"]));
    EXPECT_TRUE(Click(page["X+"]));
    Result(*page.fit, r1);
    // Each counted X+ click invalidated the page once.
    EXPECT_EQ(page.view.pages, 2);
    // Two steps of 0.1 along x move the fitted section by 0.2 (no turn).
    EXPECT_NEAR(r1[2], r0[2], 1e-12);
    // Only the distance moved is checked, not its direction.
    EXPECT_NEAR(std::hypot(r1[0] - r0[0], r1[1] - r0[1]), 0.2, 1e-9);

    // "R-" with the rotation step at 0.1 turns by -0.1 degree.
    EXPECT_TRUE(Click(page["Rot:"]));
    EXPECT_DOUBLE_EQ(page["Rot:"].GetStep(), 0.1);
    EXPECT_TRUE(Click(page["R-"]));
    Result(*page.fit, r2);
    // The change in angle is converted from degrees to radians (times pi / 180) and compared with
    // -0.1 degree in radians.
    EXPECT_NEAR((r2[2] - r1[2]) * 0.017453292519943295, -0.0017453292519943296, 1e-12);
}

TEST(ViewButtonComponent, ApplyWithoutFooterDoesNothingAndWithFooterRefreshesIt)
{
    CCountingView view;
    // An Apply with no targets and no footer still accepts the click but leaves the view's page
    // untouched.
    CViewButtonComponent bare(CViewButtonComponent::kApply, "Apply", nullptr, nullptr, false);
    bare.SetOwnerView(&view);
    bare.SetLayout(0, 0, 0, 0.1, 0.1);
    CRecordingDrawContext dc;
    bare.Draw(0, 1, dc, kPage);
    EXPECT_TRUE(Click(bare));
    EXPECT_EQ(view.pages, 0);

    AlignmentPage page(true);
    auto* footer = All<CViewFooterComponent>(*page.doc).at(0);
    const std::string angle = footer->GetAngleText();
    EXPECT_TRUE(Click(page["Rot:"]));
    EXPECT_TRUE(Click(page["R+"]));  // 0.1 degree
    EXPECT_EQ(footer->GetAngleText(), angle);  // the footer waits for Apply
    EXPECT_TRUE(Click(page["Apply"]));
    double r[3];
    ASSERT_TRUE(page.fit->GetResult(r[0], r[1], r[2]));
    // After Apply the footer shows the fit's angle in the %9.4f format.
    EXPECT_EQ(footer->GetAngleText(), FormatText("%9.4f", r[2]));
    EXPECT_NE(footer->GetAngleText(), angle);
}

TEST(ViewButtonComponent, APrintedButtonKeepsThePrintedRectangleUntilTheNextScreenDrawing)
{
    CViewButtonComponent xy(CViewButtonComponent::kXyStep, "XY:", 0.1);
    for (int index = 0; index < 2; ++index)
        xy.SetLayout(index, 0.25, 0.0, 0.5, 0.25);
    CRecordingDrawContext screen;
    xy.Draw(0, 1, screen, kPage);
    const DrawRect onScreen = xy.GetRectangle();
    CRecordingDrawContext paper(DeviceKind::Printer);
    xy.Draw(1, 1, paper, DrawRect{100, 100, 4100, 6100});
    const DrawRect printed = xy.GetRectangle();
    // The printed rectangle follows the paper rectangle (4000 by 6000 from 100, 100): top 100 +
    // 0.25 x 6000 = 1600, bottom 100 + 0.5 x 6000 = 3100, right 100 + 0.25 x 4000 = 1100.
    EXPECT_EQ(printed, (DrawRect{100, 1600, 1100, 3100}));
    EXPECT_EQ(paper.Of(DrawCall::Rectangle).size(), 2u);
    // A press where the screen shows the button misses it now.
    EXPECT_FALSE(xy.OnLButtonDown(0, {onScreen.left + 5, onScreen.top + 5}, {}));
    // A screen drawing brings the screen rectangle back, and the same press hits again.
    xy.Draw(0, 1, screen, kPage);
    EXPECT_EQ(xy.GetRectangle(), onScreen);
    EXPECT_TRUE(xy.OnLButtonDown(0, {onScreen.left + 5, onScreen.top + 5}, {}));
}

TEST(ViewButtonComponent, GetStepOnlyForSelectors)
{
    CViewButtonComponent rot(CViewButtonComponent::kRotationStep, "Rot:", 1.0);
    CViewButtonComponent nudge(CViewButtonComponent::kRotMinus, "R-", nullptr, &rot);
    EXPECT_EQ(rot.GetStep(), 1.0);
    // A nudge reports a step of 0.
    EXPECT_EQ(nudge.GetStep(), 0.0);
    // A nudge whose selector is not one does nothing.
    CViewButtonComponent wrong(CViewButtonComponent::kXPlus, "X+", nullptr, &nudge);
    CCountingView view;
    wrong.SetOwnerView(&view);
    wrong.SetLayout(0, 0, 0, 0.1, 0.1);
    CRecordingDrawContext dc;
    wrong.Draw(0, 1, dc, kPage);
    EXPECT_TRUE(Click(wrong));
    EXPECT_EQ(view.pages, 0);
}

}  // namespace view_button_component_test
