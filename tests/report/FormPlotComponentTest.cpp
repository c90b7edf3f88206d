// The form plot component on a recording context with a stub page view: its mapping,
// zoom box, click zoom, pan, read-out, double click marks, mark commands, printing and
// auto-output readiness, over NACA sections measured by hand-placed fit points.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <QImage>
#include <QPainter>

#include "airfoil/Sorvi.h"
#include "geometry/BestFit.h"
#include "geometry/Settings.h"
#include "report/PageView.h"
#include "report/QtDrawContext.h"
#include "report/ViewFormPlotComponent.h"
#include "tests/airfoil/MeasuredFixtures.h"
#include "tests/report/ComponentFixtures.h"
#include "tests/report/RecordingDrawContext.h"

namespace form_plot_component_test {

namespace {

// The owner view: counts repaints, keeps the rubber band, lends a screen context.
class CStubPageView : public IPageView {
public:
    // Both invalidation entry points bump the same counter, so a test can tell that some repaint
    // was asked for but not whether it was for the whole page or for a rectangle.
    void InvalidatePage() override { ++invalidated; }
    void InvalidatePageRect(const DrawRect&) override { ++invalidated; }
    std::unique_ptr<CDrawContext> GetScreenContext() override { return std::make_unique<CRecordingDrawContext>(); }
    // A null rectangle hides the band. bandRect keeps the last rectangle shown even after the band
    // is hidden, so only band tells whether it is showing now.
    void ShowRubberBand(const DrawRect* rect) override
    {
        band = rect != nullptr;
        if (rect)
            bandRect = *rect;
    }
    int invalidated = 0;
    bool band = false;
    DrawRect bandRect;
};

// A NACA section with a measured set 0.01 outside the nominal one.
struct Blade {
    // s is bound to the model's first section, which works because model is declared before s and
    // so is built first. The nose type is set before the measured set is made, with no motion and
    // an offset of 0.01.
    explicit Blade(const char* name = "FPC", int nose = CSection::kRoundEnd)
        : model(std::make_unique<CSorvi>(NacaMath(name, 0.04, 0.12))), s(*model->GetSection(0))
    {
        s.SetNoseType(nose);
        MakeMeasuredSet(s, Motion(0.0, 0.0, 0.0), 0.01);
    }
    std::unique_ptr<CSorvi> model;
    // A reference into the section model owns; it stays valid only while this Blade lives.
    CSection& s;
};

// One hand-placed fit point. curve is the index handed to CSection::GetCurve, so u and dev are
// read on that curve.
struct FitPoint {
    int curve;
    double u;    // fraction of the nominal curve's range
    double dev;  // along the unit normal (dy, -dx)
};

// Maps u linearly onto the curve's parameter range; for example, u = 0.5 on a curve running from 0
// to 2 gives t = 1. It evaluates the point and first derivative there, then turns the derivative a
// quarter turn to (dy, -dx) and divides by its length, giving the unit normal m.
void CurvePoint(const CSection& s, int curve, double u, double* p, double* m)
{
    const CCurve* c = s.GetCurve(curve);
    const double t = c->GetStartParam() + u * (c->GetEndParam() - c->GetStartParam());
    double d[2];
    c->Evaluate(p, t, d, nullptr);
    const double len = std::hypot(d[0], d[1]);
    m[0] = d[1] / len;
    m[1] = -d[0] / len;
}

// Each entry becomes one fit point: the nominal point on the curve, and a fitted point moved dev
// along the curve's normal, so dev 0.02 puts the fitted point 0.02 off the curve. m_region keeps
// the curve each point came from.
std::unique_ptr<CBestFit> MakeFit(const CSection& s, const std::vector<FitPoint>& points)
{
    auto fit = std::make_unique<CBestFit>(static_cast<int>(points.size()));
    for (size_t j = 0; j < points.size(); ++j) {
        double p[2], m[2];
        CurvePoint(s, points[j].curve, points[j].u, p, m);
        const int i = static_cast<int>(j);
        fit->SetNominalPoint(i, p[0], p[1]);
        fit->SetFittedPoint(i, p[0] + points[j].dev * m[0], p[1] + points[j].dev * m[1]);
        fit->m_region[j] = points[j].curve;
    }
    return fit;
}

// The device page every screen drawing uses: 1000 wide and 700 high, so x runs 0..999 and y runs
// 0..699.
const DrawRect kPage{0, 0, 1000, 700};

// A component over the whole page, every zone on, owned by a stub view.
struct Plot {
    // Both layout slots cover the whole page, all four zones are on, and the tolerance band is
    // -0.002..0.002. The stub view owns the component, so its repaints and rubber band are
    // recorded in view.
    Plot(const CSection& s, const CBestFit* fit, int autoOutput = 0) : c(&s, fit, autoOutput)
    {
        c.SetLayout(0, 0.0, 0.0, 1.0, 1.0);
        c.SetLayout(1, 0.0, 0.0, 1.0, 1.0);
        for (int z = 0; z < 4; ++z)
            c.SetZoneOn(z, 1);
        c.SetToleranceBand(-0.002, 0.002);
        c.SetOwnerView(&view);
    }
    // Clears the recorded calls first, so dc holds only the latest drawing.
    void Draw()
    {
        dc.calls.clear();
        c.Draw(0, 0, dc, kPage);
    }
    // The result starts at {-1, -1}, and the return value of WorldToDevice is not checked.
    DrawPoint Device(const double* w) const
    {
        DrawPoint d{-1, -1};
        c.GetMapping().WorldToDevice(w, d, false);
        return d;
    }
    // Returned as {xmin, ymin, xmax, ymax}, so two boxes can be compared with == or index by
    // index.
    std::vector<double> WorldBox() const
    {
        double lo[2], hi[2];
        c.GetMapping().GetWorldMin(lo);
        c.GetMapping().GetWorldMax(hi);
        return {lo[0], lo[1], hi[0], hi[1]};
    }
    std::vector<double> Centre() const
    {
        double w[2];
        c.GetMapping().GetWorldCentre(w);
        return {w[0], w[1]};
    }
    // view and dc are declared before c, so they are built before the component and destroyed
    // after it.
    CStubPageView view;
    CRecordingDrawContext dc;
    CViewFormPlotComponent c;
};

// A path that cannot be opened gives an empty vector, because the first getline fails.
std::vector<std::string> ReadLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Reads whitespace-separated numbers until the first token that is not a number.
std::vector<double> Numbers(const std::string& line)
{
    std::istringstream in(line);
    std::vector<double> v;
    for (double x; in >> x;)
        v.push_back(x);
    return v;
}

// Presses the left button at from, moves to to with the button held, then releases with no keys
// down. The read-out is thrown away. The same scroll offset is passed to all three calls.
void Drag(CViewFormPlotComponent& c, DrawPoint from, DrawPoint to, DrawPoint scroll = {})
{
    c.OnLButtonDown(MK_LBUTTON, from, scroll);
    std::string readout;
    c.OnMouseMove(MK_LBUTTON, to, scroll, readout);
    c.OnLButtonUp(0, to, scroll);
}

// Press and release with no move in between, so only the distance from from to to decides between
// a click and a pan.
void RightClick(CViewFormPlotComponent& c, DrawPoint from, DrawPoint to, unsigned keys = 0)
{
    c.OnRButtonDown(keys, from, {});
    c.OnRButtonUp(keys, to, {});
}

} // namespace

// 9 x 40 and 40 x 9 must not zoom, while 10 x 10 and 200 x 100 must, so each direction needs at
// least ten pixels on its own.
TEST(FormPlotComponent, ZoomBoxNeedsTenPixelsEachWayAndLandsInPageCoordinates)
{
    struct Case {
        int w, h;
        bool zooms;
    };
    for (const Case k : {Case{9, 40, false}, Case{40, 9, false}, Case{10, 10, true}, Case{200, 100, true}}) {
        SCOPED_TRACE(testing::Message() << k.w << " x " << k.h);
        Blade b;
        Plot p(b.s, nullptr);
        p.Draw();
        // The scroll offset is added to device points: the drag's corner at 400, 300 becomes 430,
        // 320 in page coordinates.
        const DrawPoint scroll{30, 20};
        // Dragged from the lower right up to the upper left: the corners are ordered.
        const DrawPoint from{400 + k.w, 300 + k.h};
        const DrawPoint to{400, 300};
        const int before = p.view.invalidated;
        Drag(p.c, from, to, scroll);
        EXPECT_FALSE(p.c.IsDragging());
        EXPECT_FALSE(p.view.band);
        // A zoom box just dragged shows as state 1. The next drawing turns it into -1, and a box
        // that is too small stays at 0.
        EXPECT_EQ(p.c.GetZoomState(), k.zooms ? 1 : 0);
        EXPECT_EQ(p.view.invalidated > before, k.zooms);
        double lo[2], hi[2];
        // Taken with the mapping from before the zoom. Device y grows downward, so the world's
        // lower-left corner is the smaller page x (430) with the larger page y (320 + h), and the
        // upper-right is 430 + w with 320.
        p.c.GetMapping().DeviceToWorld(430, 320 + k.h, lo);
        p.c.GetMapping().DeviceToWorld(430 + k.w, 320, hi);
        // This drawing applies the pending zoom box to the mapping.
        p.Draw();
        if (!k.zooms) {
            EXPECT_EQ(p.c.GetZoomState(), 0);
            continue;
        }
        EXPECT_EQ(p.c.GetZoomState(), -1);
        const std::vector<double> box = p.WorldBox();
        EXPECT_NEAR(box[0], lo[0], 1e-9);
        EXPECT_NEAR(box[1], lo[1], 1e-9);
        EXPECT_NEAR(box[2], hi[0], 1e-9);
        EXPECT_NEAR(box[3], hi[1], 1e-9);
        // The view box stores the same world minimum exactly, not just within the tolerance.
        EXPECT_DOUBLE_EQ(p.c.GetViewBox()[0], lo[0]);
        // Zoomed, the mapping stays as it is through later drawings.
        p.Draw();
        EXPECT_EQ(p.WorldBox(), box);
    }
}

TEST(FormPlotComponent, TheDragShowsARubberBandAndEndsWithoutTheLeftButton)
{
    Blade b;
    Plot p(b.s, nullptr);
    p.Draw();
    std::string readout;
    // x 1200 is past the 1000-wide page, so the press is refused and no drag starts.
    EXPECT_FALSE(p.c.OnLButtonDown(MK_LBUTTON, {1200, 300}, {}));  // outside the plot
    ASSERT_TRUE(p.c.OnLButtonDown(MK_LBUTTON, {500, 300}, {}));
    EXPECT_TRUE(p.c.OnMouseMove(MK_LBUTTON, {450, 350}, {}, readout));
    EXPECT_TRUE(p.view.band);
    // The band comes out ordered whichever way the drag went: from 500, 300 to 450, 350 gives left
    // 450, top 300, right 500, bottom 350.
    EXPECT_EQ(p.view.bandRect, (DrawRect{450, 300, 500, 350}));
    // While dragging, no coordinate read-out is produced.
    EXPECT_TRUE(readout.empty());
    // The button was let go outside the window: the next move ends the drag.
    EXPECT_TRUE(p.c.OnMouseMove(0, {460, 360}, {}, readout));
    EXPECT_FALSE(p.view.band);
    EXPECT_FALSE(p.c.IsDragging());
    // The drag already ended on the move, so this release is not taken and no zoom is set.
    EXPECT_FALSE(p.c.OnLButtonUp(0, {460, 360}, {}));
    EXPECT_EQ(p.c.GetZoomState(), 0);
}

TEST(FormPlotComponent, ReadOutGivesTheWorldPointUnderTheMouse)
{
    Blade b;
    Plot p(b.s, nullptr);
    p.Draw();
    std::string readout;
    // The read-out is for the page point, not the device point: 250 + 50 and 100 + 80 give 300,
    // 180.
    EXPECT_TRUE(p.c.OnMouseMove(0, {250, 100}, {50, 80}, readout));
    double w[2];
    ASSERT_TRUE(p.c.GetMapping().DeviceToWorld(300, 180, w));
    EXPECT_EQ(readout, FormatText("X = %.4f  Y = %.4f", w[0], w[1]));
    readout.clear();
    // 990 + 50 = 1040 lies past the 1000-wide page, so the move is not taken and no read-out is
    // made.
    EXPECT_FALSE(p.c.OnMouseMove(0, {990, 100}, {50, 0}, readout));
    EXPECT_TRUE(readout.empty());
}

// 9, -9 still counts as a click although its straight-line distance is about 12.7, so each axis is
// held to nine pixels on its own.
TEST(FormPlotComponent, RightPressAndReleaseWithinNinePixelsIsAClickZoomTenIsAPan)
{
    struct Case {
        int dx, dy;
        bool click;
    };
    for (const Case k : {Case{0, 0, true}, Case{9, -9, true}, Case{10, 0, false}, Case{0, -10, false}}) {
        SCOPED_TRACE(testing::Message() << k.dx << ", " << k.dy);
        Blade b;
        Plot p(b.s, nullptr);
        p.Draw();
        RightClick(p.c, {500, 200}, {500 + k.dx, 200 + k.dy});
        EXPECT_EQ(p.c.GetZoomState(), k.click ? -1 : 0);
        // Only a pan leaves an offset. A click zoom keeps both parts of the offset at zero.
        const double* pan = p.c.GetPanOffset();
        EXPECT_EQ(pan[0] != 0.0 || pan[1] != 0.0, !k.click);
    }
}

TEST(FormPlotComponent, ClickZoomScalesTheWorldBoxAboutItsCentre)
{
    struct Case {
        int y;
        double factor;
    };
    // Centre: 1; bottom row (699 of 0..699): just above 0.5; top row: 2.
    for (const Case k : {Case{350, 1.0}, Case{699, 1.0 - 349.0 / 700.0}, Case{0, 2.0}}) {
        SCOPED_TRACE(k.y);
        Blade b;
        Plot p(b.s, nullptr);
        p.Draw();
        const std::vector<double> before = p.WorldBox();
        RightClick(p.c, {500, k.y}, {500, k.y});
        const std::vector<double> after = p.WorldBox();
        for (int a = 0; a < 2; ++a) {
            // The sum of the minimum and maximum is unchanged, so the centre stays put on both
            // axes.
            EXPECT_NEAR(after[a] + after[a + 2], before[a] + before[a + 2], 1e-9);
            EXPECT_NEAR((after[a + 2] - after[a]) * k.factor, before[a + 2] - before[a], 1e-9);
        }
        EXPECT_EQ(p.c.GetZoomState(), -1);
        // The zoomed mapping is kept by the next drawing.
        p.Draw();
        EXPECT_EQ(p.WorldBox(), after);
    }
}

TEST(FormPlotComponent, PansWhileNotZoomedAddUpAcrossRepaints)
{
    Blade b;
    Plot p(b.s, nullptr);
    p.Draw();
    const std::vector<double> c0 = p.Centre();
    // Device units per world unit on x. The conversions below use it for both axes.
    const double scale = p.c.GetMapping().GetScaleX();
    const DrawPoint drags[3] = {{40, 0}, {-15, 25}, {60, -70}};
    double sum[2] = {0.0, 0.0};
    for (int i = 0; i < 3; ++i) {
        RightClick(p.c, {500, 300}, {500 + drags[i].x, 300 + drags[i].y});
        // The device shift becomes a world shift: 40 pixels right is 40 / scale in world x. Device
        // y grows downward, so the y shift is subtracted.
        sum[0] += drags[i].x / scale;
        sum[1] -= drags[i].y / scale;
        // The plot follows the mouse before the repaint as well as after it.
        EXPECT_NEAR(p.Centre()[0], c0[0] - sum[0], 1e-9);
        // The drawing comes only after the second pan, so the pending pan and the drawn pan are
        // both checked to agree.
        if (i == 1)
            p.Draw();
        EXPECT_NEAR(p.Centre()[1], c0[1] - sum[1], 1e-9);
    }
    p.Draw();
    EXPECT_NEAR(p.Centre()[0], c0[0] - sum[0], 1e-9);
    EXPECT_NEAR(p.Centre()[1], c0[1] - sum[1], 1e-9);
    // The stored pan offset is the sum of all three drags in world units.
    EXPECT_NEAR(p.c.GetPanOffset()[0], sum[0], 1e-9);
    // Reset zoom forgets the pan at the next drawing.
    p.c.ResetZoom();
    p.Draw();
    EXPECT_NEAR(p.Centre()[0], c0[0], 1e-12);
}

// With Control held, a right click writes one record per nominal point and leaves the zoom as it
// was. Each record has six numbers: kind 12, a unit vector in the fourth and fifth fields, and the
// point's number counted from 1.
TEST(FormPlotComponent, ControlRightClickWritesNumberedNormalsOnly)
{
    Blade b;
    Plot p(b.s, nullptr);
    p.Draw();
    const std::vector<double> box = p.WorldBox();
    RightClick(p.c, {500, 200}, {500, 200}, MK_CONTROL);
    EXPECT_EQ(p.WorldBox(), box);
    const std::vector<std::string> lines = ReadLines(p.c.GetMarksPath());
    ASSERT_EQ(static_cast<int>(lines.size()), b.s.GetNominalPointCount());
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::vector<double> v = Numbers(lines[i]);
        ASSERT_EQ(v.size(), 6u) << lines[i];
        EXPECT_EQ(v[0], 12);
        EXPECT_NEAR(std::hypot(v[3], v[4]), 1.0, 1e-5);
        EXPECT_EQ(v[5], static_cast<double>(i + 1));
    }
}

TEST(FormPlotComponent, DoubleClickInModeZeroPicksTheNominalPointWhoseMagnifiedEndLiesFar)
{
    Blade b;
    // Point 0 is off by 0.02 at magnification 50: its magnified end is a unit away; point
    // 1's nominal point lies 0.6 along side A from there, nearer to that end than to the click.
    auto fit = MakeFit(b.s, {{CSection::kSideA, 0.5, 0.02}, {CSection::kSideA, 0.53, -0.001}});
    Plot p(b.s, fit.get());
    // Magnification 50 makes the 0.02 deviation of point 0 reach 1.0 in world units.
    p.c.SetMagnification(50.0, 1.0);
    p.Draw();
    double n0[2];
    fit->GetNominalPoint(0, n0);
    // The double click lands on point 0's nominal position on the screen.
    const DrawPoint at = p.Device(n0);
    EXPECT_TRUE(p.c.OnLButtonDblClk(0, at, {}));
    const std::vector<std::string> lines = ReadLines(p.c.GetMarksPath());
    ASSERT_EQ(lines.size(), 1u);
    const std::vector<double> v = Numbers(lines[0]);
    // The seven fields are: kind 0, the nominal point, the magnified end n + 50 (f - n), the
    // signed deviation, and the deviation taken from the fitted point.
    ASSERT_EQ(v.size(), 7u);
    EXPECT_EQ(v[0], 0);
    EXPECT_NEAR(v[1], n0[0], 1e-6);
    EXPECT_NEAR(v[2], n0[1], 1e-6);
    double f0[2];
    fit->GetFittedPoint(0, f0);
    EXPECT_NEAR(v[3], n0[0] + 50.0 * (f0[0] - n0[0]), 1e-5);
    EXPECT_NEAR(v[4], n0[1] + 50.0 * (f0[1] - n0[1]), 1e-5);
    EXPECT_NEAR(v[5], 0.02, 1e-5);  // outward: positive
    EXPECT_NEAR(v[6], 0.02, 1e-5);  // no measured points: the fitted point taken back
    EXPECT_GT(p.view.invalidated, 0);

    // Outside the plot: not taken. Without a fit: taken, nothing marked.
    EXPECT_FALSE(p.c.OnLButtonDblClk(0, {1005, 10}, {}));
    // A second component with no fit, over the same section.
    Plot q(b.s, nullptr);
    q.Draw();
    EXPECT_TRUE(q.c.OnLButtonDblClk(0, at, {}));
    EXPECT_FALSE(std::filesystem::exists(q.c.GetMarksPath()));
}

TEST(FormPlotComponent, DoubleClickInModeOneMarksTheMeasuredCurveAcrossTheNominal)
{
    Blade b;
    // The only fit point sits at u 0.5. The click below is at u 0.4, so the mark comes from the
    // measured curve and not from a fit point.
    auto fit = MakeFit(b.s, {{CSection::kSideA, 0.5, 0.01}});
    Plot p(b.s, fit.get());
    p.c.SetPlotMode(1);
    p.Draw();
    double pt[2], m[2];
    CurvePoint(b.s, CSection::kSideA, 0.4, pt, m);
    EXPECT_TRUE(p.c.OnLButtonDblClk(0, p.Device(pt), {}));
    const std::vector<std::string> lines = ReadLines(p.c.GetMarksPath());
    ASSERT_EQ(lines.size(), 1u);
    const std::vector<double> v = Numbers(lines[0]);
    // Six fields: kind 1, the point on the nominal curve, the point across on the measured curve,
    // and the gap between them.
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(v[0], 1);
    // The measured set lies 0.01 outside the nominal one.
    EXPECT_NEAR(v[5], 0.01, 1e-4);
    EXPECT_NEAR(std::hypot(v[3] - v[1], v[4] - v[2]), 0.01, 1e-4);
}

// The click lands on the camber line's middle parameter. It writes three records: two of kind 9,
// then one of kind 2 with nine fields, whose last two fields differ by the change in thickness.
TEST(FormPlotComponent, DoubleClickInModeTwoMarksTheThicknessAcrossTheCamberLine)
{
    Blade b;
    auto fit = MakeFit(b.s, {{CSection::kSideA, 0.5, 0.01}});
    Plot p(b.s, fit.get());
    p.c.SetPlotMode(2);
    p.Draw();
    const CCurve* mcl = b.s.GetCurve(CSection::kMeanCamber);
    double a[2];
    // The middle of the mean camber line's parameter range, where the click will land.
    mcl->Evaluate(a, (mcl->GetStartParam() + mcl->GetEndParam()) / 2.0, nullptr, nullptr);
    EXPECT_TRUE(p.c.OnLButtonDblClk(0, p.Device(a), {}));
    const std::vector<std::string> lines = ReadLines(p.c.GetMarksPath());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(Numbers(lines[0])[0], 9);
    EXPECT_EQ(Numbers(lines[1])[0], 9);
    const std::vector<double> v = Numbers(lines[2]);
    ASSERT_EQ(v.size(), 9u);
    EXPECT_EQ(v[0], 2);
    // Measured thickness (offset 0.01 on both sides) above the nominal one by about 0.02.
    EXPECT_NEAR(v[7] - v[8], 0.02, 2e-3);
}

TEST(FormPlotComponent, PrintingAZoomedAndPannedPlotShowsTheScreensBoxAndCentreOnce)
{
    // One pass with a negative print scale and one with 2.0, which take different ways to the
    // paper scale.
    for (double printScale : {-1.0, 2.0}) {
        SCOPED_TRACE(printScale);
        Blade b;
        Plot p(b.s, nullptr, 1);
        p.c.SetPrintScale(printScale);
        p.Draw();
        // A drag from 300, 200 to 600, 450 zooms. After the drawing applies it, the 30, -20 right
        // drag pans the zoomed view.
        Drag(p.c, {300, 200}, {600, 450});
        p.Draw();
        RightClick(p.c, {500, 300}, {530, 280});
        ASSERT_EQ(p.c.GetZoomState(), -1);
        const std::vector<double> box = p.WorldBox();
        const std::vector<double> centre = p.Centre();
        // Auto-output mode 1 is ready once the component has been drawn.
        EXPECT_TRUE(p.c.IsAutoOutputReady());

        DeviceCaps caps = ScreenCaps(600);
        CRecordingDrawContext printer(DeviceKind::Printer, caps);
        // The printer page is 6000 x 4200, six times the screen page on each axis.
        p.c.Draw(1, 1, printer, {0, 0, 6000, 4200});
        const CPlotTransform& paper = p.c.GetPrintMapping();
        double lo[2], hi[2], mid[2];
        paper.GetWorldMin(lo);
        paper.GetWorldMax(hi);
        paper.GetWorldCentre(mid);
        EXPECT_EQ((std::vector<double>{lo[0], lo[1], hi[0], hi[1]}), box);
        EXPECT_EQ((std::vector<double>{mid[0], mid[1]}), centre);
        if (printScale > 0.0) {
            const bool mm = b.s.GetProfile()->GetUnits() == 0;
            // A positive print scale fixes the paper scale from the 600 in the caps: with mm units
            // this is 600 * 2 / 25.4 ≈ 47.24; otherwise it is 1200.
            EXPECT_NEAR(paper.GetScaleX(), 600 * 2.0 / (mm ? 25.4 : 1.0), 1e-9);
        } else {
            // A negative print scale keeps the screen scale times 6, which is 6000 / 1000 and also
            // 4200 / 700.
            EXPECT_NEAR(paper.GetScaleX(), p.c.GetMapping().GetScaleX() * 6.0, 1e-6);
        }
        // The screen keeps its own mapping, and the page is printed automatically once.
        EXPECT_EQ(p.WorldBox(), box);
        // Printing used up the auto-output readiness.
        EXPECT_FALSE(p.c.IsAutoOutputReady());
    }
}

TEST(FormPlotComponent, ModeTwoIsReadyOnlyWhenAShownPointIsOut)
{
    struct Case {
        const char* what;
        FitPoint point;
        bool ready;
    };
    // The band is -0.002..0.002. A deviation of 0.001 stays inside it, and 0.005 is out.
    const Case cases[] = {
        {"inside", {CSection::kSideA, 0.5, 0.001}, false},
        {"out on side A", {CSection::kSideA, 0.5, 0.005}, true},
        {"out on the TE, not shown", {CSection::kTrailingEdge, 0.5, 0.005}, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Blade b;
        auto fit = MakeFit(b.s, {k.point});
        Plot p(b.s, fit.get(), 2);
        // Zone 3, the trailing edge, is switched off, so an out point there does not make the plot
        // ready.
        p.c.SetZoneOn(3, 0);
        // Readiness is set only by drawing.
        EXPECT_FALSE(p.c.IsAutoOutputReady());
        p.Draw();
        EXPECT_EQ(p.c.IsAutoOutputReady(), k.ready);
    }
}

TEST(FormPlotComponent, APartialNoseNeverPlotsOrMarksTheLeadingEdge)
{
    Blade b("FPPART", CSection::kPartialEnd);
    auto fit = MakeFit(b.s, {{CSection::kLeadingEdge, 0.5, 0.005}});
    Plot p(b.s, fit.get(), 2);
    p.Draw();
    // With a partial nose, drawing switches the leading-edge zone (2) off again.
    EXPECT_EQ(p.c.GetZoneOn(2), 0);
    EXPECT_FALSE(p.c.IsAutoOutputReady());  // the LE point is out but not shown
    double n[2];
    fit->GetNominalPoint(0, n);
    EXPECT_TRUE(p.c.OnLButtonDblClk(0, p.Device(n), {}));
    // Neither the double click on the LE point nor this command creates a marks file.
    p.c.MarkLeadingEdge(0);
    EXPECT_FALSE(std::filesystem::exists(p.c.GetMarksPath()));
    // Asking for the LE again changes nothing at the next drawing.
    p.c.SetZoneOn(2, 1);
    p.Draw();
    EXPECT_EQ(p.c.GetZoneOn(2), 0);
}

TEST(FormPlotComponent, TwoComponentsKeepSeparateFilesAndZoomStates)
{
    Blade b;
    std::string firstPath;
    {
        Plot one(b.s, nullptr);
        Plot two(b.s, nullptr);
        firstPath = one.c.GetMarksPath();
        // Each component gets its own marks path.
        EXPECT_NE(one.c.GetMarksPath(), two.c.GetMarksPath());
        one.Draw();
        two.Draw();
        Drag(one.c, {300, 200}, {600, 450});
        one.Draw();
        EXPECT_EQ(one.c.GetZoomState(), -1);
        EXPECT_EQ(two.c.GetZoomState(), 0);
        one.c.MarkEndPoints();
        EXPECT_TRUE(std::filesystem::exists(one.c.GetMarksPath()));
        EXPECT_FALSE(std::filesystem::exists(two.c.GetMarksPath()));
        // Clearing the marks deletes the file and also resets the zoom state to 0.
        one.c.ClearMarks();
        EXPECT_EQ(one.c.GetZoomState(), 0);
        EXPECT_FALSE(std::filesystem::exists(one.c.GetMarksPath()));
        // Marks are written again, so there is a file for the destructor to delete.
        one.c.MarkEndPoints();
    }
    EXPECT_FALSE(std::filesystem::exists(firstPath));  // the destructor deletes it
}

TEST(FormPlotComponent, NoZoneOnLeavesTheExtentsUnsetAndDrawsOnlyTheFrame)
{
    Blade b;
    auto fit = MakeFit(b.s, {{CSection::kSideA, 0.5, 0.005}});
    Plot p(b.s, fit.get());
    for (int z = 0; z < 4; ++z)
        p.c.SetZoneOn(z, 0);
    p.c.MarkEndPoints();
    p.Draw();
    // With no zones, the extents stay unset, with their maximum x below their minimum x.
    EXPECT_LT(p.c.GetDataExtents()[2], p.c.GetDataExtents()[0]);
    // The only drawing is one rectangle the size of the page, even though end-point marks were
    // written.
    ASSERT_EQ(p.dc.Of(DrawCall::Rectangle).size(), 1u);
    EXPECT_EQ(p.dc.Of(DrawCall::Rectangle)[0].rect, kPage);
    EXPECT_TRUE(p.dc.Of(DrawCall::Line).empty());
    EXPECT_TRUE(p.dc.Of(DrawCall::Text).empty());
    EXPECT_TRUE(p.dc.Of(DrawCall::Circle).empty());
    // The mouse finds no mapping: no read-out, no zoom, no mark.
    std::string readout;
    EXPECT_TRUE(p.c.OnMouseMove(0, {500, 300}, {}, readout));
    EXPECT_TRUE(readout.empty());
    // A right click with no mapping makes no click zoom.
    RightClick(p.c, {500, 100}, {500, 100});
    EXPECT_EQ(p.c.GetZoomState(), 0);

    // Tried again at every drawing: one zone on gives extents around side A and the
    // tolerance band, and the plot.
    p.c.SetZoneOn(0, 1);
    p.Draw();
    const double* e = p.c.GetDataExtents();
    double lo[2], hi[2], mlo[2], mhi[2];
    b.s.GetCurve(CSection::kSideA)->GetBounds(lo, hi);
    b.s.GetMeasuredCurve(CSection::kSideA)->GetBounds(mlo, mhi);
    EXPECT_NEAR(e[0], std::min(lo[0], mlo[0]) - 0.002, 1e-9);
    EXPECT_NEAR(e[3], std::max(hi[1], mhi[1]) + 0.002, 1e-9);
    EXPECT_FALSE(p.dc.Of(DrawCall::Line).empty());
}

TEST(FormPlotComponent, ABandWhollyOnOneSideOfZeroWidensEverySideOfTheBox)
{
    // The band lines follow the outward normals, which point down on the lower side of
    // the profile: a band of 0.01..0.03 reaches 0.03 (times the magnification) past
    // every side, not past the upper sides only.
    Blade b;
    auto fit = MakeFit(b.s, {{CSection::kSideA, 0.5, 0.005}});
    for (const auto& band : {std::pair{0.01, 0.03}, std::pair{-0.03, -0.01}}) {
        Plot p(b.s, fit.get());
        p.c.SetToleranceBand(band.first, band.second);
        // Magnification 10 scales the band's outer limit 0.03 to 0.3, the margin checked on all
        // four sides.
        p.c.SetMagnification(10.0, 10.0);
        p.Draw();
        // Starts from far bounds, so the first curve sets them.
        double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
        for (int z = 0; z < 4; ++z)
            for (const CCurve* curve : {b.s.GetCurve(z), b.s.GetMeasuredCurve(z)}) {
                // GetMeasuredCurve may give null for a zone; those zones add no bounds here.
                if (!curve)
                    continue;
                double clo[2], chi[2];
                curve->GetBounds(clo, chi);
                for (int k = 0; k < 2; ++k) {
                    lo[k] = std::min(lo[k], clo[k]);
                    hi[k] = std::max(hi[k], chi[k]);
                }
            }
        const double* e = p.c.GetDataExtents();
        EXPECT_NEAR(e[0], lo[0] - 0.3, 1e-9) << band.first;
        EXPECT_NEAR(e[1], lo[1] - 0.3, 1e-9) << band.first;
        EXPECT_NEAR(e[2], hi[0] + 0.3, 1e-9) << band.first;
        EXPECT_NEAR(e[3], hi[1] + 0.3, 1e-9) << band.first;
    }
}

TEST(FormPlotComponent, MarkCommandsWriteTheirRecords)
{
    Blade b;
    auto fit = MakeFit(b.s, {{CSection::kSideA, 0.5, 0.005}});
    Plot p(b.s, fit.get());
    p.Draw();
    // End points write a kind-4 line with 1.0, then four lines of four numbers. Circles then write
    // one kind-3 line of ten numbers.
    p.c.MarkEndPoints();
    p.c.MarkCircles();
    std::vector<std::string> lines = ReadLines(p.c.GetMarksPath());
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(Numbers(lines[0]), (std::vector<double>{4, 1.0}));
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(Numbers(lines[static_cast<size_t>(i)]).size(), 4u) << lines[static_cast<size_t>(i)];
    const std::vector<double> circle = Numbers(lines[5]);
    ASSERT_EQ(circle.size(), 10u);
    EXPECT_EQ(circle[0], 3);
    // The tenth field minus twice the fourth is about 0.02, because the measured set lies 0.01 out
    // on each side.
    EXPECT_NEAR(circle[9] - 2.0 * circle[3], 0.02, 2e-3);  // measured minus nominal thickness

    // The section's records are replaced with one of each kind 7, 9 and 10 and one of kind 11,
    // which is left out. The output shows kind 7 writing two values, kind 9 four, and kind 10 two
    // values and its integer field, with six decimals for each value.
    b.s.GetCompRecords()->clear();
    b.s.GetCompRecords()->emplace_back(7, 1.0, 2.0, 0.0, 0.0, 0);
    b.s.GetCompRecords()->emplace_back(9, 1.0, 2.0, 3.0, 4.0, 0);
    b.s.GetCompRecords()->emplace_back(10, 5.0, 6.0, 0.0, 0.0, 17);
    b.s.GetCompRecords()->emplace_back(11, 5.0, 6.0, 0.0, 0.0, 0);  // not a kept kind
    p.c.ClearMarks();
    p.c.MarkCompensation();
    lines = ReadLines(p.c.GetMarksPath());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "7 1.000000 2.000000");
    EXPECT_EQ(lines[1], "9 1.000000 2.000000 3.000000 4.000000");
    EXPECT_EQ(lines[2], "10 5.000000 6.000000 17");

    p.c.ClearMarks();
    // The leading-edge command appends a kind-5 record of seven numbers as its last line.
    p.c.MarkLeadingEdge(0);
    lines = ReadLines(p.c.GetMarksPath());
    ASSERT_FALSE(lines.empty());
    const std::vector<double> edge = Numbers(lines.back());
    ASSERT_EQ(edge.size(), 7u);
    EXPECT_EQ(edge[0], 5);
}

TEST(FormPlotComponent, AMarksFileThatCannotBeOpenedWritesNothing)
{
    Blade b;
    Plot p(b.s, nullptr);
    p.Draw();
    // A folder in place of the marks file means the file cannot be opened.
    std::filesystem::create_directory(p.c.GetMarksPath());
    p.view.invalidated = 0;
    p.c.MarkCompensation();
    p.c.MarkLeadingEdge(0);
    // Compensation and leading-edge marks ask for no repaint when the file cannot be opened.
    EXPECT_EQ(p.view.invalidated, 0);
    p.c.MarkEndPoints();  // still repaints
    EXPECT_EQ(p.view.invalidated, 1);
    // Removes the folder so it does not block later writes to this path.
    std::filesystem::remove(p.c.GetMarksPath());
}

TEST(FormPlotComponent, ZavCustomersGetTheNormalRecordsOnTheFirstDrawingOnly)
{
    const std::string saved = CustomerID;
    // The customer ID is a global. It is saved here and put back right after the two drawings.
    CustomerID = "ZAV";
    Blade b;
    Plot p(b.s, nullptr);
    p.Draw();
    p.Draw();
    CustomerID = saved;
    // After two drawings there is only one set of normal records, one line per nominal point.
    EXPECT_EQ(static_cast<int>(ReadLines(p.c.GetMarksPath()).size()), b.s.GetNominalPointCount());
}

TEST(FormPlotComponent, PlotParametersAndName)
{
    Blade b("SEC7");
    Plot p(b.s, nullptr);
    PlotZoneSwitches zones;
    zones.zone[1] = 1;
    // The parameters round-trip unchanged, with zones taken from the switches: only zone 1 is on.
    p.c.SetPlotParameters(10.0, 20.0, -0.01, 0.02, 3.0, zones);
    double side, end, lower, upper, scale;
    PlotZoneSwitches out;
    EXPECT_TRUE(p.c.GetPlotParameters(side, end, lower, upper, scale, out));
    EXPECT_EQ((std::vector<double>{side, end, lower, upper, scale}), (std::vector<double>{10, 20, -0.01, 0.02, 3}));
    EXPECT_EQ(out.zone[0], 0);
    EXPECT_EQ(out.zone[1], 1);
    std::string name = "kept";
    p.c.GetName(name);
    // The name is "Form plot_" followed by the section's name.
    EXPECT_EQ(name, "Form plot_SEC7");
    // With no section, GetName leaves the string it was given as it was.
    CViewFormPlotComponent none(nullptr, nullptr, 0);
    name = "kept";
    none.GetName(name);
    EXPECT_EQ(name, "kept");
    CRecordingDrawContext dc;
    EXPECT_DOUBLE_EQ(p.c.GetHeight(0, 0.25, dc, kPage), 0.74);
}

TEST(FormPlotComponent, APageWithTwoFormPlots)
{
    Blade a("FPLEFT");
    // A second model with its own NACA section, measured 0.003 inside the nominal one.
    std::unique_ptr<CSorvi> model = std::make_unique<CSorvi>(NacaMath("FPRIGHT", 0.02, 0.09, 25.0));
    CSection& right = *model->GetSection(0);
    MakeMeasuredSet(right, Motion(0.0, 0.0, 0.0), -0.003);
    std::vector<FitPoint> pa, pb;
    for (int i = 0; i < 30; ++i) {
        const double u = (i + 0.5) / 30.0;
        // Thirty points alternate between curves 0 and 1 at the centres of thirty equal steps, u =
        // 1/60 up to 59/60. On side A every fifth point gets an extra 0.003.
        pa.push_back({i % 2, u, 0.004 * std::sin(7.0 * u) + (i % 5 == 0 ? 0.003 : 0.0)});
        pb.push_back({i % 2, u, -0.003 + 0.004 * std::cos(5.0 * u)});
    }
    auto fitA = MakeFit(a.s, pa);
    auto fitB = MakeFit(right, pb);
    // These settings hold only for this test's scope.
    fixture::ScopedSettings settings({{"LabelSides", 1, 0}, {"MeasuredPoints", 1, 0}, {"AxisDisplay", 2, 0}});

    CViewFormPlotComponent left(&a.s, fitA.get(), 0);
    CViewFormPlotComponent rightPlot(&right, fitB.get(), 0);
    left.SetLayout(0, 0.02, 0.01, 0.98, 0.495);
    rightPlot.SetLayout(0, 0.02, 0.505, 0.98, 0.99);
    for (CViewFormPlotComponent* c : {&left, &rightPlot}) {
        for (int z = 0; z < 4; ++z)
            c->SetZoneOn(z, 1);
        c->SetToleranceBand(-0.004, 0.004);
        c->SetMagnification(40.0, 20.0);
        c->SetShowName(1);
        c->SetWhiskers(1, {});
    }
    // Drawn twice: the marks the first drawing's commands append show in the second.
    const int width = 1600, height = 800;
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        CQtDrawContext qdc(painter, DeviceKind::Screen);
        const DrawRect page{0, 0, width, height};
        left.Draw(0, 0, qdc, page);
        rightPlot.Draw(0, 0, qdc, page);
        // Marks written after the first drawing are appended to the right plot's file and show up
        // in the second drawing.
        rightPlot.MarkEndPoints();
        rightPlot.MarkCircles();
    }
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        CQtDrawContext qdc(painter, DeviceKind::Screen);
        const DrawRect page{0, 0, width, height};
        left.Draw(0, 0, qdc, page);
        rightPlot.Draw(0, 0, qdc, page);
    }
    const std::filesystem::path folder = SORVI_TEST_OUTPUT;
    std::filesystem::create_directories(folder);
    // The image is kept for viewing; the only check is that saving succeeded.
    EXPECT_TRUE(image.save(QString::fromStdString((folder / "form-plot-components.png").string()), "PNG"));
}

}  // namespace form_plot_component_test
