// The section plot mapping: true scale on printers, fit to box elsewhere, the accepted
// area with and without widening, the inverse, and set-ups that must be refused.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "airfoil/Section.h"
#include "geometry/Line.h"
#include "report/PlotTransform.h"
#include "tests/report/RecordingDrawContext.h"

namespace plot_transform_test {

namespace {

// None stands for a section with no profile at all, which the mapping treats like inch.
enum class Unit { None, Inch, Millimetre };

// A section whose profile carries the unit flag (none: no profile, counting as inch).
std::unique_ptr<CSection> SectionIn(Unit unit)
{
    auto section = std::make_unique<CSection>();
    if (unit != Unit::None) {
        const double a[2] = {0.0, 0.0}, b[2] = {1.0, 0.0};
        auto* profile = new CLine(a, b);
        // SetUnits takes 1 for inch and 0 for millimetre; the two end points only give the line
        // something to hold.
        profile->SetUnits(unit == Unit::Inch ? 1 : 0);
        section->SetProfile(profile);
    }
    return section;
}

// Every case gets the same horzRes 5000 and vertRes 7000, so only the ppi passed in differs
// between cases.
DeviceCaps CapsAt(int ppi)
{
    DeviceCaps caps = ScreenCaps(ppi);
    caps.horzRes = 5000;
    caps.vertRes = 7000;
    return caps;
}

// One row of the mapping table: the set-up passed to Init, the world point, whether the widened
// area applies, and the expected outcome.
struct MapCase {
    const char* why;
    DeviceKind kind;
    int ppi;
    Unit unit;
    DrawRect rect;
    double min[2], max[2];
    double scale;
    double world[2];
    bool widen;
    bool accepted;
    DrawPoint device; // when accepted
};

constexpr DeviceKind kPrinter = DeviceKind::Printer;
constexpr DeviceKind kScreen = DeviceKind::Screen;

// Printer at 100 ppi, scale 1, inch: 100 pixels per unit about the centre (500, 500)
// of the rectangle 0..1000, so that the edges fall on exact world values.
#define EDGE_SETUP kPrinter, 100, Unit::Inch, {0, 0, 1000, 1000}, {-1, -1}, {1, 1}, 1.0

// Worked numbers: 600 ppi times scale 2 is 1200 pixels per inch unit, so (1, 0) lands 1200 right
// of the centre (2400, 3000). In millimetres 1200 / 25.4 is about 47.24, giving 2872.44 and
// 2527.56, and the expected 2527 rather than 2528 shows the fraction is dropped, not rounded.
// Fitting puts the box -1..1 into 900 of 1000 pixels, 450 per unit, so (1, 0) goes to 950. For the
// edge rows, -4.99 gives 500 - 499 = 1, and -15 gives -1000, exactly one rectangle width left of
// the edge.
const MapCase kMapCases[] = {
    {"scale 2 at 600 ppi, inch: one unit is 1200 pixels", kPrinter, 600, Unit::Inch, {0, 0, 4800, 6000},
     {-1, -1}, {1, 1}, 2.0, {1.0, 0.0}, false, true, {3600, 3000}},
    {"the same for a millimetre section: 1200 / 25.4 pixels per unit", kPrinter, 600, Unit::Millimetre,
     {0, 0, 4800, 6000}, {-1, -1}, {1, 1}, 2.0, {10.0, 10.0}, false, true, {2872, 2527}},
    {"no profile counts as inch", kPrinter, 600, Unit::None, {0, 0, 4800, 6000}, {-1, -1}, {1, 1}, 2.0,
     {1.0, 0.0}, false, true, {3600, 3000}},
    {"the screen ignores the scale: the box fills nine tenths", kScreen, 96, Unit::Inch, {0, 0, 1000, 1000},
     {-1, -1}, {1, 1}, 2.0, {1.0, 0.0}, false, true, {950, 500}},
    {"a printer without a scale fits to the box", kPrinter, 600, Unit::Inch, {0, 0, 1000, 1000}, {-1, -1},
     {1, 1}, 0.0, {1.0, 0.0}, false, true, {950, 500}},
    {"wide box in a square: the width decides", kScreen, 96, Unit::None, {0, 0, 1000, 1000}, {0, 0},
     {200, 100}, 0.0, {200.0, 50.0}, false, true, {950, 500}},
    {"wide box in a square: centred vertically, y downward", kScreen, 96, Unit::None, {0, 0, 1000, 1000},
     {0, 0}, {200, 100}, 0.0, {100.0, 100.0}, false, true, {500, 275}},
    {"a point below the centre maps below it", kScreen, 96, Unit::None, {0, 0, 1000, 1000}, {0, 0},
     {200, 100}, 0.0, {100.0, 0.0}, false, true, {500, 725}},
    {"a box flat in y takes the x scale", kScreen, 96, Unit::None, {0, 0, 1000, 500}, {0, 0}, {10, 0}, 0.0,
     {10.0, 0.0}, false, true, {950, 250}},
    {"one pixel inside the left edge: accepted strictly", EDGE_SETUP, {-4.99, 0.0}, false, true, {1, 500}},
    {"on the left edge: refused strictly", EDGE_SETUP, {-5.0, 0.0}, false, false, {}},
    {"on the left edge: accepted widened", EDGE_SETUP, {-5.0, 0.0}, true, true, {0, 500}},
    {"one width left of the left edge: accepted widened", EDGE_SETUP, {-15.0, 0.0}, true, true, {-1000, 500}},
    {"beyond one width: refused widened", EDGE_SETUP, {-15.01, 0.0}, true, false, {}},
    {"on the right edge: refused strictly", EDGE_SETUP, {5.0, 0.0}, false, false, {}},
    {"on the bottom edge: refused strictly", EDGE_SETUP, {0.0, -5.0}, false, false, {}},
    {"one pixel inside the bottom edge: accepted", EDGE_SETUP, {0.0, -4.99}, false, true, {500, 999}},
    {"a NaN point is refused", EDGE_SETUP, {std::numeric_limits<double>::quiet_NaN(), 0.0}, true, false, {}},
};

} // namespace

TEST(PlotTransform, MapsPointsAsTheModeAndTheAcceptedAreaSay)
{
    // Each case builds its own context, section and transform, so nothing carries over between
    // rows.
    for (const MapCase& c : kMapCases) {
        SCOPED_TRACE(c.why);
        CRecordingDrawContext dc(c.kind, CapsAt(c.ppi));
        auto section = SectionIn(c.unit);
        CPlotTransform map;
        // Init must succeed for every row; refusals here come only from WorldToDevice.
        ASSERT_TRUE(map.Init(section.get(), c.rect, c.min, c.max, dc, c.scale));
        EXPECT_TRUE(map.IsValid());
        // Fitting uses one scale for both axes, as the wide and flat box rows rely on.
        EXPECT_EQ(map.GetScaleX(), map.GetScaleY());

        // A sentinel that a refused point must leave in place, showing WorldToDevice writes
        // nothing when it fails.
        const DrawPoint untouched{-77, -77};
        DrawPoint out = untouched;
        ASSERT_EQ(map.WorldToDevice(c.world, out, c.widen), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(out, untouched);
            continue;
        }
        EXPECT_EQ(out, c.device);

        // Back to the world within one pixel's worth of world units.
        double back[2];
        ASSERT_TRUE(map.DeviceToWorld(out.x, out.y, back));
        // Device coordinates are whole pixels, so the round trip can miss by up to one pixel,
        // which is 1 / scale in world units.
        EXPECT_NEAR(back[0], c.world[0], 1.0 / map.GetScaleX());
        EXPECT_NEAR(back[1], c.world[1], 1.0 / map.GetScaleY());
    }
}

TEST(PlotTransform, RefusedSetUpsLeaveNothingToMapWith)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each row is a set-up Init must refuse: an empty or inverted rectangle, an inverted box, a
    // single-point box while fitting, a NaN corner, or true scale at ppi 0.
    struct Refusal {
        const char* why;
        DeviceKind kind;
        int ppi;
        DrawRect rect;
        double min[2], max[2];
        double scale;
    } const cases[] = {
        {"empty rectangle", kScreen, 96, {10, 10, 10, 500}, {-1, -1}, {1, 1}, 0.0},
        {"rectangle upside down", kScreen, 96, {0, 500, 1000, 400}, {-1, -1}, {1, 1}, 0.0},
        {"box inverted in x", kScreen, 96, {0, 0, 1000, 1000}, {1, -1}, {-1, 1}, 0.0},
        {"box inverted in y", kPrinter, 600, {0, 0, 1000, 1000}, {-1, 1}, {1, -1}, 2.0},
        {"a box of one point has no fit", kScreen, 96, {0, 0, 1000, 1000}, {3, 4}, {3, 4}, 0.0},
        {"a NaN corner", kScreen, 96, {0, 0, 1000, 1000}, {nan, -1}, {1, 1}, 0.0},
        {"a printer without a resolution", kPrinter, 0, {0, 0, 1000, 1000}, {-1, -1}, {1, 1}, 2.0},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.why);
        CRecordingDrawContext good(kScreen, CapsAt(96));
        CRecordingDrawContext dc(c.kind, CapsAt(c.ppi));
        const double min[2] = {-1, -1}, max[2] = {1, 1};
        CPlotTransform map;
        // A first successful Init, so the failed one after it is seen to clear what this one set.
        ASSERT_TRUE(map.Init(nullptr, {0, 0, 800, 600}, min, max, good, 0.0));
        EXPECT_FALSE(map.Init(nullptr, c.rect, c.min, c.max, dc, c.scale));
        // The flag stays as it was; the scales are gone, so nothing maps either way.
        EXPECT_TRUE(map.IsValid());
        EXPECT_EQ(map.GetScaleX(), 0.0);
        EXPECT_EQ(map.GetScaleY(), 0.0);
        const double origin[2] = {0.0, 0.0};
        DrawPoint out{-5, -5};
        // Even with widening on, the origin is refused and out keeps its sentinel.
        EXPECT_FALSE(map.WorldToDevice(origin, out, true));
        EXPECT_EQ(out, (DrawPoint{-5, -5}));
        double world[2];
        EXPECT_FALSE(map.DeviceToWorld(400, 300, world));
    }

    // Never set up: invalid, and nothing maps.
    CPlotTransform fresh;
    // A transform never given Init reports invalid, unlike one whose later Init failed.
    EXPECT_FALSE(fresh.IsValid());
    const double origin[2] = {0.0, 0.0};
    DrawPoint out;
    EXPECT_FALSE(fresh.WorldToDevice(origin, out, true));
    double world[2];
    EXPECT_FALSE(fresh.DeviceToWorld(0, 0, world));
}

TEST(PlotTransform, APointBoxAtTrueScaleIsCentredOnThePoint)
{
    // True scale needs no extent: only fitting to a single point is refused.
    CRecordingDrawContext dc(kPrinter, CapsAt(300));
    const double p[2] = {3.0, 4.0};
    CPlotTransform map;
    ASSERT_TRUE(map.Init(nullptr, {0, 0, 3000, 2000}, p, p, dc, 1.0));
    DrawPoint out;
    ASSERT_TRUE(map.WorldToDevice(p, out, false));
    // The single box point (3, 4) maps to the rectangle centre, half of 3000 by 2000.
    EXPECT_EQ(out, (DrawPoint{1500, 1000}));
}

TEST(PlotTransform, SetOriginMovesTheCentreOnlyAndLabelsTakeTheFontAtSetUp)
{
    CRecordingDrawContext dc(kScreen, CapsAt(96));
    dc.SelectFont(CDrawFont{"Courier New", 20, 10});
    const double min[2] = {-1, -1}, max[2] = {1, 1};
    CPlotTransform map;
    // The odd sizes make the centre fractional: (100 + 1101) / 2 is 600.5 and (50 + 1051) / 2 is
    // 550.5, and the expected (600, 550) drops the halves.
    ASSERT_TRUE(map.Init(nullptr, {100, 50, 1101, 1051}, min, max, dc, 0.0));
    EXPECT_EQ(map.GetDeviceCentre(), (DrawPoint{600, 550}));

    // The label cell is measured at Init from the font selected before it: the width of ten M
    // characters divided by ten, and their full height.
    const DrawSize ten = dc.GetTextExtent("MMMMMMMMMM");
    EXPECT_EQ(map.GetLabelCharSize(), (DrawSize{ten.cx / 10, ten.cy}));

    const double scale = map.GetScaleX();
    const double centre[2] = {0.5, -0.25};
    // SetOrigin makes the given world point the one drawn at the device centre, keeping the scale
    // and the rectangle.
    EXPECT_TRUE(map.SetOrigin(centre));
    EXPECT_EQ(map.GetScaleX(), scale);
    EXPECT_EQ(map.GetDeviceRect(), (DrawRect{100, 50, 1101, 1051}));
    DrawPoint out;
    ASSERT_TRUE(map.WorldToDevice(centre, out, false));
    EXPECT_EQ(out, (DrawPoint{600, 550}));
    double world[2];
    ASSERT_TRUE(map.DeviceToWorld(600, 550, world));
    // The inverse lands exactly on the new origin because the centre pixel maps straight back to
    // it.
    EXPECT_DOUBLE_EQ(world[0], 0.5);
    EXPECT_DOUBLE_EQ(world[1], -0.25);
}

}  // namespace plot_transform_test
