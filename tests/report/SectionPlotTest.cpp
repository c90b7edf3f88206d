// Section curves, axes, side labels and the nominal plot, drawn on a recording context
// over small analytic sections (circles, lines) and the sample blade (NACA shapes).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <QImage>
#include <QPainter>

#include "airfoil/Section.h"
#include "airfoil/Sorvi.h"
#include "datafiles/NominalFile.h"
#include "geometry/Circle.h"
#include "geometry/Line.h"
#include "report/PlotTransform.h"
#include "report/QtDrawContext.h"
#include "report/SectionPlot.h"
#include "tests/TestFiles.h"
#include "tests/report/ComponentFixtures.h"
#include "tests/report/RecordingDrawContext.h"

namespace section_plot_test {

namespace {

// Screen capabilities at logPixels pixels per inch, with the resolution set to a square of res by
// res pixels. Plot passes its own size here, so the whole device is the plot.
DeviceCaps PrinterCaps(int logPixels, int res)
{
    DeviceCaps caps = ScreenCaps(logPixels);
    caps.horzRes = caps.vertRes = res;
    return caps;
}

// Returns a heap-allocated circle about (cx, cy) with radius r, built from the centre and the
// point one unit along +x, given twice. The tests either hand the pointer to the section or wrap
// it in a unique_ptr.
CCircle* MakeCircle(double cx, double cy, double r)
{
    const double c[3] = {cx, cy, 0.0};
    const double s[3] = {cx + 1.0, cy, 0.0};
    return new CCircle(c, s, s, r);
}

// A printer at `ppi` pixels per inch with scale 1 over the square 0..size: world (x, y)
// lands on (size/2 + ppi x, size/2 - ppi y).
struct Plot {
    // Maps the world square -1..1 into the device square 0..size. Because the scale is 1 on a
    // printer, one world unit spans ppi pixels. For example, with ppi 100 and size 4000, world
    // (0.5, 0) lands on (2050, 2000). The calls recorded during Init are cleared, so Lines() holds
    // only what the test itself draws.
    Plot(int ppi, int size) : dc(DeviceKind::Printer, PrinterCaps(ppi, size))
    {
        const double min[2] = {-1, -1}, max[2] = {1, 1};
        ok = map.Init(nullptr, {0, 0, size, size}, min, max, dc, 1.0);
        dc.calls.clear();
    }
    std::vector<DrawCall> Lines() const { return dc.Of(DrawCall::Line); }
    CRecordingDrawContext dc;
    CPlotTransform map;
    // The result of Init. Most tests assume it holds; the first one asserts it.
    bool ok = false;
};

} // namespace

// --- Curves ---------------------------------------------------------------------------------

TEST(SectionPlotCurves, APointCircleIsACrossOfAFixedShareOfTheWidth)
{
    // half is half the length of each arm of the cross. With size 4000, 4000 / 75 = 53.3 truncates
    // to 53. With size 100, 100 / 75 = 1 is raised to the floor of 2.
    struct Case {
        int size;
        int half;
        const char* why;
    } cases[] = {{4000, 53, "width / 75"}, {100, 2, "at least 2 pixels"}};
    for (const Case& c : cases) {
        Plot plot(100, c.size);
        ASSERT_TRUE(plot.ok);
        CSection section;
        section.SetCurve(CSection::kSideA, MakeCircle(0.0, 0.0, 0.0));
        // A circle of radius 0 is drawn as a cross at its centre. The offset of 0.5 does not move
        // it: the expected centre stays at the device middle. The vertical arm comes first, then
        // the horizontal one.
        section.DrawCurve(plot.dc, CSection::kSideA, plot.map, 0, 0, 0.5, 100, nullptr, nullptr);
        const std::vector<DrawCall> lines = plot.Lines();
        ASSERT_EQ(lines.size(), 2u) << c.why;
        const int m = c.size / 2;
        EXPECT_EQ(lines[0].from, (DrawPoint{m, m - c.half})) << c.why;
        EXPECT_EQ(lines[0].to, (DrawPoint{m, m + c.half})) << c.why;
        EXPECT_EQ(lines[1].from, (DrawPoint{m - c.half, m})) << c.why;
        EXPECT_EQ(lines[1].to, (DrawPoint{m + c.half, m})) << c.why;
    }
}

// The leftmost point of the circle is world x -80, which maps to 2000 - 8000 = -6000. Drawing
// stops at -4000, one plot width left of the frame, so the pen lifts exactly once on the way out
// and comes down again on the way back.
TEST(SectionPlotCurves, ACurveFarOutsideThePlotShowsAGapAndResumes)
{
    // The circle about (-40, 0) of radius 40 reaches device x -6000; points are drawn up
    // to one rectangle beyond the plot (x -4000), the pen lifts further out.
    Plot plot(100, 4000);
    CSection section;
    section.SetCurve(CSection::kSideA, MakeCircle(-40.0, 0.0, 40.0));
    section.DrawCurve(plot.dc, CSection::kSideA, plot.map, 0, 0, 0, 400, nullptr, nullptr);
    const std::vector<DrawCall> lines = plot.Lines();
    ASSERT_FALSE(lines.empty());
    int breaks = 0;
    bool beyondPlot = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_GE(lines[i].to.x, -4000);
        beyondPlot = beyondPlot || lines[i].to.x < 0;
        // A break is a line that does not start where the previous one ended, that is, a place
        // where the pen was lifted.
        if (i > 0 && lines[i].from != lines[i - 1].to)
            ++breaks;
    }
    EXPECT_TRUE(beyondPlot);
    EXPECT_EQ(breaks, 1);
    // The curve comes back: its last line ends at its start point (2000, 2000).
    EXPECT_NEAR(lines.back().to.x, 2000, 1);
    EXPECT_NEAR(lines.back().to.y, 2000, 1);
}

// SetMaxThickness takes x, y and the thickness. The point (2, 0) maps to device (2200, 2000), and
// a thickness of 1.0 gives a circle of radius 0.5, whose first line starts at (2250, 2000). A zero
// or negative thickness draws no circle.
TEST(SectionPlotCurves, TheCamberLineCarriesItsThicknessCircleOnlyWhenThereIsAThickness)
{
    struct Case {
        double thickness;
        size_t circleLines;
    } cases[] = {{0.0, 0}, {-1.0e-3, 0}, {1.0, 50}};
    for (const Case& c : cases) {
        Plot plot(100, 4000);
        CSection section;
        const double a0[3] = {0, 1, 0}, a1[3] = {5, 1, 0}, b0[3] = {0, -1, 0}, b1[3] = {5, -1, 0};
        const double m0[3] = {0, 0, 0}, m1[3] = {5, 0, 0};
        section.SetCurve(CSection::kSideA, new CLine(a0, a1));
        section.SetCurve(CSection::kSideB, new CLine(b0, b1));
        section.SetCurve(CSection::kMeanCamber, new CLine(m0, m1));
        section.SetMaxThickness(2.0, 0.0, c.thickness);
        // The offset never applies to the camber line.
        section.DrawCurve(plot.dc, CSection::kMeanCamber, plot.map, 0, 0, 0.3, 10, nullptr, nullptr);
        const std::vector<DrawCall> lines = plot.Lines();
        // The camber line from world (0, 0) to (5, 0) gives 10 lines, from (2000, 2000) to (2500,
        // 2000), and a positive thickness adds 50 circle lines drawn before them.
        ASSERT_EQ(lines.size(), 10 + c.circleLines) << c.thickness;
        EXPECT_EQ(lines.back().to, (DrawPoint{2500, 2000}));
        if (c.circleLines) {
            EXPECT_EQ(lines.front().from, (DrawPoint{2250, 2000}));
        }
    }
}

TEST(SectionPlotCurves, OffsetsZoneBoundariesAndBadSegmentCounts)
{
    Plot plot(100, 4000);
    CSection section;
    const double a0[3] = {0, 0, 0}, a1[3] = {4, 0, 0};
    section.SetCurve(CSection::kSideA, new CLine(a0, a1));
    // Side A is offset along (dy, -dx): below a line running to +x.
    section.DrawCurve(plot.dc, CSection::kSideA, plot.map, 0, 0, 0.5, 4, nullptr, nullptr);
    std::vector<DrawCall> lines = plot.Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines.front().from, (DrawPoint{2000, 2050}));
    EXPECT_EQ(lines.back().to, (DrawPoint{2400, 2050}));

    plot.dc.calls.clear();
    // A segment count of zero or less, and an unknown curve index such as 98, must record no call
    // at all.
    section.DrawCurve(plot.dc, CSection::kSideA, plot.map, 0, 0, 0.5, 0, nullptr, nullptr);
    section.DrawCurve(plot.dc, CSection::kSideA, plot.map, 0, 0, 0.5, -3, nullptr, nullptr);
    section.DrawCurve(plot.dc, 98, plot.map, 0, 0, 0.5, 10, nullptr, nullptr);
    EXPECT_TRUE(plot.dc.calls.empty());
}

// The expected radius is the profile radius plus the magnification times the 0.1 gap.
// Magnification 1 gives 10 + 0.1 = 10.1, and magnification 10 gives 10 + 1.0 = 11.0.
TEST(SectionPlotCurves, ZoneDeviationsShowTheBoundaryMagnified)
{
    // Profile: circle of radius 10; the boundary runs 0.1 outside it. Magnification 1
    // draws the boundary itself, 10 draws it 1.0 outside the profile.
    struct Case {
        double mag;
        double radius;
    } cases[] = {{1.0, 10.1}, {10.0, 11.0}};
    for (const Case& c : cases) {
        Plot plot(100, 4000);
        CSection section;
        section.SetProfile(MakeCircle(0.0, 0.0, 10.0));
        std::unique_ptr<CCircle> boundary(MakeCircle(0.0, 0.0, 10.1));
        const int sides[4] = {1, 1, 1, 1};
        section.DrawCurveDeviations(plot.dc, sides, plot.map, c.mag, c.mag, boundary.get());
        const std::vector<DrawCall> lines = plot.Lines();
        // More than 1000 lines shows the boundary is sampled finely all round. The 0.02 world
        // tolerance on each end point is 2 device pixels at 100 pixels per unit.
        ASSERT_GT(lines.size(), 1000u) << c.mag;
        for (const DrawCall& l : lines) {
            const double r = std::hypot(l.to.x - 2000.0, l.to.y - 2000.0) / 100.0;
            ASSERT_NEAR(r, c.radius, 0.02) << c.mag;
        }
    }
}

// --- Axes -----------------------------------------------------------------------------------

TEST(SectionPlotAxes, TicksEveryTenthAt500PixelsPerUnit)
{
    // 1000 pixels wide at 500 pixels per unit, label width 10: (1000 - 80) / 500 / 20 =
    // 0.092, so ticks every 0.1, out to 0.9 on each side (1.0 lies on the edge).
    fixture::ScopedSettings settings({{"AxisDisplay", 2, 0}});
    CRecordingDrawContext dc(DeviceKind::Printer, PrinterCaps(500, 1000));
    // Every text is measured 100 wide, which fixes the label cell width the tick spacing is
    // computed from at 10, as the assertion below checks.
    dc.adjustExtent = [](const CDrawFont&, DrawSize s) { return DrawSize{100, s.cy}; };
    CPlotTransform map;
    const double min[2] = {-1, -1}, max[2] = {1, 1};
    ASSERT_TRUE(map.Init(nullptr, {0, 0, 1000, 1000}, min, max, dc, 1.0));
    ASSERT_EQ(map.GetLabelCharSize().cx, 10);
    dc.calls.clear();
    CSection section;
    section.DrawAxes(dc, map, 0.0);

    std::multiset<std::string> upright, turned;
    for (const DrawCall& t : dc.Of(DrawCall::Text))
        (t.state.font.escapement == 900 ? turned : upright).insert(t.text);
    std::multiset<std::string> expected;
    for (const char* v : {"0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9"}) {
        expected.insert(v);
        expected.insert(std::string("-") + v);
    }
    EXPECT_EQ(turned, expected);
    std::multiset<std::string> yTicks = upright;
    yTicks.erase("X");
    yTicks.erase("Y");
    EXPECT_EQ(yTicks, expected);
    // A y tick at 0.1 is a line from (500, 450) one label width to the right.
    const std::vector<DrawCall> lines = dc.Of(DrawCall::Line);
    // World y 0.1 lies 50 pixels above the centre row 500, so at device y 450, on the vertical
    // axis at x 500.
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [](const DrawCall& l) {
                               return l.from == DrawPoint{500, 450} && l.to == DrawPoint{510, 450};
                           }),
              lines.end());
}

TEST(SectionPlotAxes, AxisDisplayChoosesCrossOrFullAxesAndARefusedMappingDrawsNothing)
{
    struct Case {
        int display;
        double angle;
        size_t lines;
    } cases[] = {{0, 0.0, 2}, {1, 0.0, 2}, {0, 0.3, 2}, {1, 0.3, 2}};
    for (const Case& c : cases) {
        fixture::ScopedSettings settings({{"AxisDisplay", c.display, 0}});
        Plot plot(100, 4000);
        CSection section;
        section.DrawAxes(plot.dc, plot.map, c.angle);
        EXPECT_EQ(plot.Lines().size(), c.lines) << c.display << " " << c.angle;
        EXPECT_EQ(plot.dc.Of(DrawCall::Text).size(), 2u) << c.display << " " << c.angle;
        if (c.display == 0) {
            for (const DrawCall& l : plot.Lines())
                EXPECT_EQ(l.from, (DrawPoint{2000, 2000})) << c.angle;
        }
    }
    Plot refused(100, 4000);
    const double min[2] = {-1, -1}, max[2] = {1, 1};
    // A zero-sized rectangle makes Init fail. DrawAxes on such a mapping must then leave the
    // context untouched.
    EXPECT_FALSE(refused.map.Init(nullptr, {0, 0, 0, 0}, min, max, refused.dc, 1.0));
    refused.dc.calls.clear();
    CSection section;
    section.DrawAxes(refused.dc, refused.map, 0.0);
    EXPECT_TRUE(refused.dc.calls.empty());
}

TEST(SectionPlotAxes, AxisNamesLieWholeInsideTheFrameOrTheCrossIsLeftOut)
{
    // A 400-pixel square at 100 pixels per unit; the origin is moved to device points near
    // the edges, where the small cross's "Y" (or "X") would reach past the frame.
    CSection section;
    for (const int display : {0, 1}) {
        for (const double angle : {0.0, 0.3}) {
            Plot probe(100, 400);
            const int w = probe.map.GetLabelCharSize().cx;
            const int h = probe.map.GetLabelCharSize().cy;
            // The expected outcomes below are computed from the measured cell size w by h, not
            // fixed, so the cases follow whatever font the context reports.
            ASSERT_GT(4 * h, 5 * w + 2);  // a text cell higher than wide
            const struct {
                DrawPoint origin;
                bool drawn;  // the cross of display 0 is drawn (full axes always are)
                const char* why;
            } cases[] = {
                {{200, 200}, true, "the middle"},
                {{200, 6 * w + 1}, 6 * w + 1 >= 5 * h, "just below the top limit of the origin"},
                {{200, 5 * h + 1}, 5 * h + 1 >= 6 * w, "the cross and its Y just fit below the top"},
                {{400 - 6 * w - 1, 200}, false, "the X name would pass the right edge"},
            };
            for (const auto& c : cases) {
                fixture::ScopedSettings settings({{"AxisDisplay", display, 0}});
                Plot plot(100, 400);
                // Choosing the world centre (200 - ox) / 100 puts world 0 on device x ox. For
                // example, origin x 300 needs centre -1, and 200 + 100 × (0 - (-1)) = 300. y is
                // mirrored, because device y grows downward.
                const double centre[2] = {(200.0 - c.origin.x) / 100.0, (c.origin.y - 200.0) / 100.0};
                plot.map.SetOrigin(centre);
                section.DrawAxes(plot.dc, plot.map, angle);
                const std::string what = std::string(c.why) + " display " + std::to_string(display) +
                                         " angle " + std::to_string(angle);
                const DrawRect frame = plot.map.GetDeviceRect();
                // Whatever is drawn must lie inside the frame. A text box spans (x, y - cy) to (x
                // + cx, y).
                for (const DrawCall& t : plot.dc.Of(DrawCall::Text)) {
                    // Bottom-aligned from its left end.
                    EXPECT_GE(t.from.x, frame.left) << what << " " << t.text;
                    EXPECT_LE(t.from.x + t.extent.cx, frame.right) << what << " " << t.text;
                    EXPECT_GE(t.from.y - t.extent.cy, frame.top) << what << " " << t.text;
                    EXPECT_LE(t.from.y, frame.bottom) << what << " " << t.text;
                }
                for (const DrawCall& l : plot.Lines())
                    for (const DrawPoint p : {l.from, l.to})
                        EXPECT_TRUE(p.x >= frame.left && p.x <= frame.right && p.y >= frame.top && p.y <= frame.bottom)
                            << what;
                // The drawn-or-left-out count is checked only for the upright cross. The middle
                // origin must always show both names with display 0, and at angle 0 with either
                // display.
                if (display == 0 && angle == 0.0) {
                    EXPECT_EQ(plot.dc.Of(DrawCall::Text).size(), c.drawn ? 2u : 0u) << what;
                }
                if (c.origin == DrawPoint{200, 200} && (display == 0 || angle == 0.0)) {
                    EXPECT_EQ(plot.dc.Of(DrawCall::Text).size(), 2u) << what;
                }
            }
        }
    }
}

// --- Side labels ----------------------------------------------------------------------------

TEST(SectionPlotLabels, OneLabelSitsTopLeftWithoutLeader)
{
    CRecordingDrawContext dc;
    SideLabels labels;
    // One shown label gets no corner (corner -1). It is drawn as text alone at the left top,
    // without a leader line or box.
    labels.shown[CSection::kSideB] = true;
    labels.anchor[CSection::kSideB] = {700, 500};
    const DrawRect rect{0, 0, 1000, 800};
    PlaceSideLabels(labels, rect);
    EXPECT_EQ(labels.corner[CSection::kSideB], -1);
    DrawSideLabels(dc, labels, rect, 10, 20);
    EXPECT_TRUE(dc.Of(DrawCall::Line).empty());
    EXPECT_TRUE(dc.Of(DrawCall::Rectangle).empty());
    const std::vector<DrawCall> texts = dc.Of(DrawCall::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "CC");
    // Inset 2h = 40, minus half the text (2 characters of 10), down by h/2.
    EXPECT_EQ(texts[0].from, (DrawPoint{40 - 10, 40 + 10}));
}

TEST(SectionPlotLabels, EdgesTakeOppositeCornersAndSidesTheOtherTwo)
{
    struct Case {
        DrawPoint a, b, le, te;
        int cornerA, cornerB, cornerLe, cornerTe;
        const char* why;
    } cases[] = {
        {{500, 300}, {500, 520}, {100, 350}, {850, 450}, 3, 1, 0, 2, "LE nearest to left top"},
        {{500, 300}, {500, 520}, {150, 700}, {900, 100}, 0, 2, 1, 3, "TE nearest to right top"},
        {{500, 300}, {500, 520}, {0, 0}, {0, 0}, 3, 1, -1, -1, "sides only: B nearest left bottom"},
    };
    const DrawRect rect{0, 0, 1000, 800};
    for (const Case& c : cases) {
        SideLabels labels;
        labels.anchor = {c.a, c.b, c.le, c.te};
        // The edge labels are shown only in the cases that expect a corner for them. The third
        // case has sides alone.
        labels.shown = {true, true, c.cornerLe >= 0, c.cornerTe >= 0};
        PlaceSideLabels(labels, rect);
        EXPECT_EQ(labels.corner[0], c.cornerA) << c.why;
        EXPECT_EQ(labels.corner[1], c.cornerB) << c.why;
        EXPECT_EQ(labels.corner[2], c.cornerLe) << c.why;
        EXPECT_EQ(labels.corner[3], c.cornerTe) << c.why;
    }

    // Assigned labels draw a leader to the anchor and a square around the label point.
    SideLabels labels;
    labels.anchor = {cases[0].a, cases[0].b, cases[0].le, cases[0].te};
    labels.shown = {true, true, true, true};
    PlaceSideLabels(labels, rect);
    CRecordingDrawContext dc;
    DrawSideLabels(dc, labels, rect, 10, 20);
    const std::vector<DrawCall> lines = dc.Of(DrawCall::Line);
    ASSERT_EQ(lines.size(), 4u);
    // The label point for corner 0 sits inset 2h = 40 from both edges. Its box reaches 30 pixels
    // each way, 10..70, and is drawn opaque. The context's background mode must be transparent
    // again afterwards.
    EXPECT_EQ(lines[2].from, (DrawPoint{40, 40}));  // LE at left top
    EXPECT_EQ(lines[2].to, cases[0].le);
    const std::vector<DrawCall> boxes = dc.Of(DrawCall::Rectangle);
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[2].rect, (DrawRect{10, 10, 70, 70}));
    EXPECT_EQ(boxes[2].state.bkMode, BkMode::Opaque);
    EXPECT_EQ(dc.GetState().bkMode, BkMode::Transparent);
}

// --- The nominal plot -----------------------------------------------------------------------

namespace {

// The model owns the section. section points into model and is valid only while model lives.
struct SampleModel {
    std::unique_ptr<CSorvi> model;
    CSection* section = nullptr;
};

// Converts the sample nominal file into a math file, loads the model from it and takes section 2.
// Succeeds only when that section exists with a profile and a side A curve.
bool LoadSampleSection(SampleModel& sample)
{
    std::string mth = TestPath("nominal-plot.MTH");
    CNominalFile nominal(std::string(SORVI_SOURCE_DIR) + "/samples/BLADE.NOM", nullptr, "", mth);
    if (!nominal.IsOK())
        return false;
    sample.model = std::make_unique<CSorvi>(mth);
    sample.section = sample.model->GetSection(2);
    return sample.section && sample.section->GetProfile() && sample.section->GetCurve(CSection::kSideA);
}

} // namespace

TEST(SectionPlotNominal, BoundsOfTheChosenCurves)
{
    CSection section;
    double lo[2], hi[2];
    // On an empty section the bounds stay at their sentinels, 1e20 for the minimum and -1e20 for
    // the maximum.
    section.GetNominalBounds(-1, lo, hi);
    EXPECT_EQ(lo[0], 1e20);
    EXPECT_EQ(hi[1], -1e20);
    const double a0[3] = {0, 1, 0}, a1[3] = {5, 2, 0}, b0[3] = {-1, -3, 0}, b1[3] = {4, -1, 0};
    section.SetCurve(CSection::kSideA, new CLine(a0, a1));
    section.SetCurve(CSection::kSideB, new CLine(b0, b1));
    // With choice 1 the minimum is (0, 1), the start of side A alone. With -1 both lines count: lo
    // (-1, -3) from side B, hi (5, 2) from side A.
    section.GetNominalBounds(1, lo, hi);
    EXPECT_DOUBLE_EQ(lo[0], 0.0);
    EXPECT_DOUBLE_EQ(lo[1], 1.0);
    section.GetNominalBounds(-1, lo, hi);
    EXPECT_DOUBLE_EQ(lo[0], -1.0);
    EXPECT_DOUBLE_EQ(lo[1], -3.0);
    EXPECT_DOUBLE_EQ(hi[0], 5.0);
    EXPECT_DOUBLE_EQ(hi[1], 2.0);
}

TEST(SectionPlotNominal, TheSampleSectionWithAxesTitleAndLabels)
{
    SampleModel sample;
    ASSERT_TRUE(LoadSampleSection(sample));
    const CSection& s = *sample.section;
    fixture::ScopedSettings settings({{"LabelSides", 1, 0}, {"AxisDisplay", 2, 0}});
    const std::string noMarks = TestPath("no-marks.tmp");

    CRecordingDrawContext dc;
    CPlotTransform map;
    bool zoom = false, click = false;
    const DrawRect rect{0, 0, 1000, 700};
    // The LabelSides and AxisDisplay settings above turn on the side labels and the full axes
    // drawn here. The marks path names a file the test never writes.
    s.DrawNominalPlot(dc, rect, zoom, {}, click, {}, map, &noMarks);
    ASSERT_TRUE(map.IsValid());
    std::set<DrawColor> colours;
    for (const DrawCall& l : dc.Of(DrawCall::Line))
        colours.insert(l.state.pen.color);
    EXPECT_TRUE(colours.count(MakeDrawColor(0, 0, 255)));
    EXPECT_TRUE(colours.count(MakeDrawColor(255, 0, 0)));
    std::set<std::string> texts;
    for (const DrawCall& t : dc.Of(DrawCall::Text))
        texts.insert(t.text);
    EXPECT_TRUE(texts.count("Section: " + s.GetName()));
    for (const char* label : {"CV", "CC", "LE", "TE"})
        EXPECT_TRUE(texts.count(label)) << label;

    // A click re-centres the plot on that point; the next pass keeps the mapping.
    const DrawPoint at{600, 300};
    double expected[2];
    ASSERT_TRUE(map.DeviceToWorld(at.x, at.y, expected));
    click = true;
    // The world point under (600, 300) is taken before the click, because the click re-centres the
    // map. Drawing clears the click flag once it is used.
    s.DrawNominalPlot(dc, rect, zoom, {}, click, at, map, &noMarks);
    EXPECT_FALSE(click);
    double centre[2];
    map.GetWorldCentre(centre);
    EXPECT_DOUBLE_EQ(centre[0], expected[0]);
    EXPECT_DOUBLE_EQ(centre[1], expected[1]);

    // A zoom box fills the plot; an empty one fits the section again.
    const double scale = map.GetScaleX();
    zoom = true;
    s.DrawNominalPlot(dc, rect, zoom, {400, 200, 600, 400}, click, {}, map, &noMarks);
    EXPECT_FALSE(zoom);
    // A 200 by 200 box in the 700-pixel-high plot enlarges by 700 / 200 = 3.5, less a 0.9 margin,
    // so 3.15 times, within 5%. A zero-sized box restores the fitted scale and also clears the
    // zoom flag.
    EXPECT_NEAR(map.GetScaleX(), scale * 3.5 * 0.9, scale * 0.05);
    zoom = true;
    s.DrawNominalPlot(dc, rect, zoom, {400, 200, 400, 200}, click, {}, map, &noMarks);
    EXPECT_NEAR(map.GetScaleX(), scale, scale * 1e-9);

    // A look at it.
    const int width = 1123, height = 794;
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        CQtDrawContext qdc(painter, DeviceKind::Screen);
        // A fresh transform fits the section again rather than keep the zoomed mapping. The
        // picture is saved as a PNG in the test output folder to be looked at.
        CPlotTransform fresh;
        s.DrawNominalPlot(qdc, {20, 20, width - 20, height - 20}, zoom, {}, click, {}, fresh, &noMarks);
    }
    const std::filesystem::path folder = SORVI_TEST_OUTPUT;
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(image.save(QString::fromStdString((folder / "nominal-plot.png").string()), "PNG"));
}

}  // namespace section_plot_test
