/*
 * Checks the behaviour every CViewComponent shares, using a probe subclass and a context that
 * records each drawing call. Layout is kept as fractions per index (0 and 1 here), and GetRect
 * scales them onto a page rectangle. The base's default answers must be false, zero, null or one,
 * and must leave every out-argument and the context untouched. Readiness for automatic output is
 * checked through a small subclass that feeds its own complete flag to the base helper.
 * SelectFittingFont is checked on screen and printer contexts whose measured extents can be
 * distorted.
 */
#include <gtest/gtest.h>

#include "RecordingDrawContext.h"
#include "TestComponents.h"
#include "report/ViewComponent.h"

namespace component_base_test {

TEST(ViewComponent, RectangleIsThePageScaledByTheFractionsTruncatedTowardZero)
{
    // DrawRect is {left, top, right, bottom}, so this page starts at x 100, y 50 and is 1000
    // pixels each way; a fraction f of the width lands at 100 + trunc(1000 f).
    const DrawRect page{100, 50, 1100, 1050}; // 1000 x 1000
    struct Case {
        double top, left, bottom, right;
        DrawRect expected;
        const char* why;
    };
    // SetLayout takes top, left, bottom, right, but the expected rectangles list left, top, right,
    // bottom. In the third row, left is 100 + trunc(567.8) = 667 and bottom is 50 + trunc(999.9) =
    // 1049. In the fourth row, top -0.0015 gives -1.5, cut to -1, so 49, and bottom 1.5 gives
    // 1550, past the page.
    const Case cases[] = {
        {0.0, 0.0, 0.0, 0.0, {100, 50, 100, 50}, "all 0.0: empty, at the page's top-left corner"},
        {0.0, 0.0, 1.0, 1.0, {100, 50, 1100, 1050}, "1.0 is the page's right and bottom edge itself"},
        {0.1234, 0.5678, 0.9999, 0.9991, {667, 173, 1099, 1049}, "products are cut, not rounded"},
        {-0.0015, -0.0019, 1.5, 1.2, {99, 49, 1300, 1550}, "not clamped; negative products cut toward zero"},
    };
    for (const Case& c : cases) {
        // A fresh component per row, so no layout from an earlier row carries over.
        CProbeComponent component;
        component.SetLayout(0, c.top, c.left, c.bottom, c.right);
        EXPECT_EQ(component.GetRect(0, page), c.expected) << c.why;
    }
}

TEST(ViewComponent, ScreenAndPrintFractionsAreSeparate)
{
    CProbeComponent component;
    component.SetLayout(0, 0.1, 0.2, 0.3, 0.4);
    component.SetLayout(1, 0.5, 0.6, 0.7, 0.8);
    const DrawRect page{0, 0, 100, 100};
    // Index 0 on a 100-pixel page: left 0.2 gives 20, top 0.1 gives 10, right 0.4 gives 40 and
    // bottom 0.3 gives 30.
    EXPECT_EQ(component.GetRect(0, page), (DrawRect{20, 10, 40, 30}));
    EXPECT_EQ(component.GetRect(1, page), (DrawRect{60, 50, 80, 70}));
    // Changing only index 1 must not disturb the fractions kept for index 0.
    component.SetTop(1, 0.05);
    component.SetBottom(1, 0.95);
    EXPECT_DOUBLE_EQ(component.GetTop(0), 0.1);
    EXPECT_DOUBLE_EQ(component.GetBottom(0), 0.3);
    EXPECT_DOUBLE_EQ(component.GetTop(1), 0.05);
    EXPECT_DOUBLE_EQ(component.GetBottom(1), 0.95);
}

TEST(ViewComponent, BaseAnswersLeaveEverythingAsItWas)
{
    CProbeComponent component;
    CRecordingDrawContext dc;
    const DrawRect page{0, 0, 800, 1000};
    EXPECT_EQ(component.GetOwnerView(), nullptr);
    EXPECT_EQ(component.GetDocument(), nullptr);
    EXPECT_EQ(component.GetLabelMode(), 0);
    EXPECT_EQ(component.GetPlotMode(), 0);
    // Index 1 was never laid out, so its fractions stay zero and, on a page at the origin, scale
    // to the all-zero rectangle.
    EXPECT_EQ(component.GetRect(1, page), (DrawRect{}));

    EXPECT_FALSE(component.IsFormPlot());
    EXPECT_FALSE(component.HasCompensationData());
    EXPECT_FALSE(component.HasName());
    EXPECT_FALSE(component.IsPageBreak());
    EXPECT_EQ(component.GetPageCount(dc, page), 1);
    // Without a name, GetName must leave its argument alone, so the prior text survives.
    std::string name = "kept";
    component.GetName(name);
    EXPECT_EQ(name, "kept");

    // Sentinels in every out-argument show that a false answer writes nothing back.
    double values[5] = {1, 2, 3, 4, 5};
    PlotZoneSwitches zones;
    zones.zone[2] = 7;
    EXPECT_FALSE(component.GetPlotParameters(values[0], values[1], values[2], values[3], values[4], zones));
    EXPECT_EQ(values[4], 5);
    EXPECT_EQ(zones.zone[2], 7);

    std::string readout = "x";
    // Each mouse handler answers false, and the readout text and the recorded calls stay as they
    // were.
    EXPECT_FALSE(component.OnMouseMove(0, {5, 5}, {0, 0}, readout));
    EXPECT_EQ(readout, "x");
    EXPECT_FALSE(component.OnLButtonDown(0, {5, 5}, {0, 0}));
    EXPECT_FALSE(component.OnLButtonUp(0, {5, 5}, {0, 0}));
    EXPECT_FALSE(component.OnLButtonDblClk(0, {5, 5}, {0, 0}));
    EXPECT_FALSE(component.OnRButtonDown(0, {5, 5}, {0, 0}));
    EXPECT_FALSE(component.OnRButtonUp(0, {5, 5}, {0, 0}));
    EXPECT_TRUE(dc.calls.empty());

    CTestPageView view;
    // The owner view pointer is stored as given and read back unchanged.
    component.SetOwnerView(&view);
    EXPECT_EQ(component.GetOwnerView(), &view);
}

namespace {

// A component that supports automatic output, with its own complete flag.
class CCompletingComponent : public CViewComponent {
public:
    CCompletingComponent(int mode, bool complete) : CViewComponent(mode), m_complete(complete) {}
    // Readiness comes from the base helper, which decides from the mode passed at construction and
    // the flag given here.
    bool IsAutoOutputReady() override { return AutoOutputReadyByMode(m_complete); }
    void Draw(int, int, CDrawContext&, const DrawRect&) override {}

private:
    bool m_complete;
};

} // namespace

TEST(ViewComponent, AutomaticOutputFollowsTheModeGivenAtConstruction)
{
    struct Case {
        int mode;
        bool complete;
        bool ready;
    };
    // Mode 0 is never ready, mode 1 is always ready, mode 2 is ready only when complete, and modes
    // 3 and -1 are never ready.
    const Case cases[] = {{0, true, false}, {0, false, false}, {1, false, true}, {1, true, true},
                          {2, false, false}, {2, true, true},  {3, true, false}, {-1, true, false}};
    for (const Case& c : cases)
        EXPECT_EQ(CCompletingComponent(c.mode, c.complete).IsAutoOutputReady(), c.ready)
            << "mode " << c.mode << " complete " << c.complete;
}

namespace {

CDrawFont SelectedFont(const CDrawContext& dc)
{
    return dc.GetState().font;
}

} // namespace

TEST(SelectFittingFont, OnTheScreenTheFirstFontIsFinalWhateverItsExtent)
{
    CRecordingDrawContext dc;
    // Every measured extent grows by 50 pixels each way, which would fail a printer fit; on the
    // screen it must not cause a second try.
    dc.adjustExtent = [](const CDrawFont&, DrawSize s) { return DrawSize{s.cx + 50, s.cy + 50}; };
    CDrawFont before;
    before.face = "Other";
    dc.SelectFont(before);

    int h = 20, w = 12;
    DrawSize size;
    // The value returned is the font that was selected before the call.
    const CDrawFont previous = CViewComponent::SelectFittingFont(dc, h, w, size);
    EXPECT_EQ(previous, before);
    EXPECT_EQ(dc.Of(DrawCall::Measure).size(), 1u);
    EXPECT_EQ(h, 20);
    EXPECT_EQ(w, 12);
    // The 12 by 20 font measures 12 by 20 before adjustment, so the size reported is 62 wide and
    // 70 high, exactly as measured.
    EXPECT_EQ(size, (DrawSize{62, 70}));
    const CDrawFont selected = SelectedFont(dc);
    EXPECT_EQ(selected.face, "Courier New");
    EXPECT_EQ(selected.height, 20);
    EXPECT_EQ(selected.width, 12);
    EXPECT_EQ(selected.weight, 400);
    EXPECT_EQ(selected.escapement, 0);
}

TEST(SelectFittingFont, OnAPrinterTheExtentOfMIsTheRequestedCell)
{
    // Without an adjustment, the printer measures "M" at exactly the requested cell, so one try
    // suffices and the cell comes back unchanged.
    CRecordingDrawContext dc(DeviceKind::Printer, ScreenCaps(600));
    int h = 37, w = 23;
    DrawSize size;
    CViewComponent::SelectFittingFont(dc, h, w, size);
    EXPECT_EQ(dc.Of(DrawCall::Measure).size(), 1u);
    EXPECT_EQ(size, (DrawSize{23, 37}));
    EXPECT_EQ(h, 37);
    EXPECT_EQ(w, 23);
}

TEST(SelectFittingFont, APrinterFontThatNeverFitsEndsAfterTenTries)
{
    CRecordingDrawContext dc(DeviceKind::Printer, ScreenCaps(600));
    // Adding 100 pixels to every extent means no candidate can ever fit, so the try limit is
    // reached.
    dc.adjustExtent = [](const CDrawFont&, DrawSize s) { return DrawSize{s.cx + 100, s.cy + 100}; };
    const CDrawFont before = dc.GetFont();
    int h = 40, w = 30;
    DrawSize size;
    const CDrawFont previous = CViewComponent::SelectFittingFont(dc, h, w, size);
    EXPECT_EQ(previous, before);

    const std::vector<DrawCall> tries = dc.Of(DrawCall::Measure);
    ASSERT_EQ(tries.size(), 10u);
    // H shrinks at every try, W after every second one.
    const int expectedWidths[10] = {30, 30, 29, 29, 28, 28, 27, 27, 26, 26};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(tries[i].state.font.height, 40 - i) << "try " << i;
        EXPECT_EQ(tries[i].state.font.width, expectedWidths[i]) << "try " << i;
        EXPECT_EQ(tries[i].text, "M");
    }
    // The tenth font stays selected; the cell returned is reduced once more.
    EXPECT_EQ(SelectedFont(dc).height, 31);
    EXPECT_EQ(SelectedFont(dc).width, 26);
    EXPECT_EQ(h, 30);
    EXPECT_EQ(w, 25);
}

TEST(SelectFittingFont, APrinterFontFitsWhenMFitsTheCallersCell)
{
    CRecordingDrawContext dc(DeviceKind::Printer, ScreenCaps(600));
    // This device draws fonts above 16 pixels two pixels too high.
    dc.adjustExtent = [](const CDrawFont& f, DrawSize s) { return f.height > 16 ? DrawSize{s.cx, s.cy + 2} : s; };
    int h = 18, w = 11;
    DrawSize size;
    CViewComponent::SelectFittingFont(dc, h, w, size);
    EXPECT_EQ(dc.Of(DrawCall::Measure).size(), 3u);
    EXPECT_EQ(h, 16);
    EXPECT_EQ(w, 10);
    EXPECT_EQ(size.cy, 16);
    EXPECT_LE(size.cx, 11);
}

TEST(SelectFittingFont, NoCellIsEverBelowOnePixel)
{
    {
        CRecordingDrawContext screen;
        // Zero and negative requests become one pixel, both in the selected font and in the values
        // handed back.
        int h = 0, w = -3;
        DrawSize size;
        CViewComponent::SelectFittingFont(screen, h, w, size);
        EXPECT_EQ(SelectedFont(screen).height, 1);
        EXPECT_EQ(SelectedFont(screen).width, 1);
        EXPECT_EQ(h, 1);
        EXPECT_EQ(w, 1);
    }
    CRecordingDrawContext printer(DeviceKind::Printer, ScreenCaps(600));
    // Five extra pixels keep a 4 by 2 cell from ever fitting, so shrinking must stop at one pixel
    // rather than reach zero or below.
    printer.adjustExtent = [](const CDrawFont&, DrawSize s) { return DrawSize{s.cx + 5, s.cy + 5}; };
    int h = 4, w = 2;
    DrawSize size;
    CViewComponent::SelectFittingFont(printer, h, w, size);
    const std::vector<DrawCall> tries = printer.Of(DrawCall::Measure);
    ASSERT_EQ(tries.size(), 10u);
    for (const DrawCall& t : tries) {
        EXPECT_GE(t.state.font.height, 1);
        EXPECT_GE(t.state.font.width, 1);
    }
    EXPECT_EQ(h, 1);
    EXPECT_EQ(w, 1);
}

}  // namespace component_base_test
