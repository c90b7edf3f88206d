// The NURBS fit to points: the interpolating spline, its knots and control
// points, cleaning, squared-off ends and the records of the points used.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "AirfoilPoints.h"
#include "geometry/NurbCurve.h"
#include "geometry/OdrSpline.h"
#include "platform/BinaryArchive.h"

namespace nurb_fit_test {

namespace {

struct FitOptions {
    bool closed = false;
    std::vector<double>* values = nullptr;
    uint8_t units = 1;
    int filter = 0;
    double spacing = 0.0;
    std::vector<DumpRecord>* kept = nullptr;
    int firstSquare = -1;
    int secondSquare = -1;
    double gap = 0.0;
    int tension = 0;
};

// Fits a copy of the points (the fit cleans its input in place).
CNurbCurve Fit(const PointList& p, const FitOptions& o = {})
{
    std::vector<double> x = p.x, y = p.y;
    return CNurbCurve(p.Count(), x.data(), y.data(), o.values ? o.values->data() : nullptr,
                      o.units, o.closed ? 1 : 0, o.tension, o.filter, o.spacing, o.kept,
                      o.firstSquare, o.secondSquare, o.gap, 0);
}

std::string Record(const CCurve& c)
{
    CBinaryWriter w;
    c.Write(w);
    return w.Data();
}

// Every point i lies on the curve at the parameter knots[3 + i] (no points dropped).
void ExpectThroughPoints(const CNurbCurve& c, const PointList& p, double tol)
{
    ASSERT_TRUE(c.IsValid());
    for (int i = 0; i < p.Count(); ++i) {
        double q[2];
        c.Evaluate(q, c.GetKnots()[3 + i], nullptr, nullptr);
        EXPECT_NEAR(q[0], p.x[i], tol) << "point " << i;
        EXPECT_NEAR(q[1], p.y[i], tol) << "point " << i;
    }
}

// Distance from (x, y) to the polyline through the points.
double DistanceToPolyline(const PointList& p, double x, double y)
{
    double best = 1e300;
    for (int i = 0; i + 1 < p.Count(); ++i) {
        const double dx = p.x[i + 1] - p.x[i], dy = p.y[i + 1] - p.y[i];
        double s = ((x - p.x[i]) * dx + (y - p.y[i]) * dy) / (dx * dx + dy * dy);
        s = std::clamp(s, 0.0, 1.0);
        best = std::min(best, std::hypot(p.x[i] + s * dx - x, p.y[i] + s * dy - y));
    }
    return best;
}

PointList Points(std::initializer_list<std::pair<double, double>> list)
{
    PointList p;
    for (auto [x, y] : list) {
        p.x.push_back(x);
        p.y.push_back(y);
    }
    return p;
}

}  // namespace

// Worked by hand: four points with equal chords h = sqrt(2). The Bessel ends give
// c1 = (1/3, 2/3) and c4 = (8/3, 1/3); the two inner rows (1/4, 7/12, 1/6) and
// (1/6, 7/12, 1/4) then give c2 = (1, 1.6) and c3 = (2, -0.6).
TEST(NurbFitTest, FourOpenPointsByHand)
{
    const PointList p = Points({{0, 0}, {1, 1}, {2, 0}, {3, 1}});
    const CNurbCurve c = Fit(p);
    ASSERT_TRUE(c.IsValid());
    EXPECT_EQ(c.GetControlPointCount(), 6);
    EXPECT_EQ(c.GetOrder(), 4);
    ASSERT_EQ(c.GetKnotCount(), 10);
    const double h = std::sqrt(2.0);
    const double knots[10] = {0, 0, 0, 0, h, 2 * h, 3 * h, 3 * h, 3 * h, 3 * h};
    for (int i = 0; i < 10; ++i)
        EXPECT_NEAR(c.GetKnots()[i], knots[i], 1e-12) << i;
    const double control[6][2] = {{0, 0}, {1.0 / 3, 2.0 / 3}, {1, 1.6}, {2, -0.6}, {8.0 / 3, 1.0 / 3}, {3, 1}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(c.GetControlPoint(i)[0], control[i][0], 1e-12) << i;
        EXPECT_NEAR(c.GetControlPoint(i)[1], control[i][1], 1e-12) << i;
        EXPECT_EQ(c.GetControlPoint(i)[2], 1.0);
    }
    EXPECT_EQ(c.GetStartParam(), 0.0);
    EXPECT_NEAR(c.GetEndParam(), 3 * h, 1e-12);
    EXPECT_EQ(c.GetPeriod(), -1.0);
    EXPECT_EQ(c.GetPeriodicFlag(), 0);
    EXPECT_EQ(c.GetPolynomialFlag(), 1);
    EXPECT_EQ(c.GetRefParam(), -1.0);
    ExpectThroughPoints(c, p, 1e-12);
}

// Worked by hand: a square of four points about the origin. Equal chords make
// every row (1/6, 2/3, 1/6), so the control points are 1.5 times the points,
// and the first three repeat at the end.
TEST(NurbFitTest, ClosedSquareByHand)
{
    const PointList p = Points({{1, 0}, {0, 1}, {-1, 0}, {0, -1}});
    FitOptions o;
    o.closed = true;
    const CNurbCurve c = Fit(p, o);
    ASSERT_TRUE(c.IsValid());
    ASSERT_EQ(c.GetControlPointCount(), 7);
    ASSERT_EQ(c.GetKnotCount(), 11);
    const double h = std::sqrt(2.0);
    for (int i = 0; i < 11; ++i)
        EXPECT_NEAR(c.GetKnots()[i], (i - 3) * h, 1e-12) << i;
    for (int i = 1; i <= 4; ++i) {
        EXPECT_NEAR(c.GetControlPoint(i)[0], 1.5 * p.x[i - 1], 1e-12) << i;
        EXPECT_NEAR(c.GetControlPoint(i)[1], 1.5 * p.y[i - 1], 1e-12) << i;
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(c.GetControlPoint(i)[0], c.GetControlPoint(i + 4)[0]);
        EXPECT_EQ(c.GetControlPoint(i)[1], c.GetControlPoint(i + 4)[1]);
    }
    EXPECT_EQ(c.GetPeriodicFlag(), 1);
    EXPECT_NEAR(c.GetPeriod(), 4 * h, 1e-12);
    ExpectThroughPoints(c, p, 1e-12);
}

// Parameters are chord lengths of the centred points, divided by the scale
// when the largest centred coordinate exceeds 2, and normalised to 1 when the
// total is below 1.
TEST(NurbFitTest, ParameterRangeFollowsScaleAndNormalisation)
{
    struct Case {
        double size;  // the points span [-size, size] in x, centred on 0
        bool closed;
        double scale;       // expected divisor of the chord lengths
        bool normalised;    // expected range exactly 1
    } cases[] = {
        {25.0, false, 12.5, false},  // largest centred coordinate 25
        {1.0, false, 1.0, false},    // within 2: scale 1, chord about 2
        {0.2, false, 1.0, true},     // chord about 0.4
        {0.1, true, 1.0, true},      // closed perimeter about 0.6
        {2.0, true, 1.0, false},     // a circle of radius 2 keeps scale 1
    };
    for (const Case& k : cases) {
        PointList p;
        if (k.closed) {
            p = EllipsePoints(12, 0, 0, k.size, k.size);
        } else {
            for (int i = 0; i <= 10; ++i) {
                p.x.push_back(-k.size + 0.2 * k.size * i);
                p.y.push_back(0.01 * k.size * (i % 2 ? 1 : -1));
            }
        }
        double chord = 0;
        for (int i = 1; i < p.Count(); ++i)
            chord += std::hypot(p.x[i] - p.x[i - 1], p.y[i] - p.y[i - 1]);
        if (k.closed)
            chord += std::hypot(p.x[0] - p.x.back(), p.y[0] - p.y.back());
        FitOptions o;
        o.closed = k.closed;
        const CNurbCurve c = Fit(p, o);
        ASSERT_TRUE(c.IsValid());
        const double range = c.GetEndParam() - c.GetStartParam();
        if (k.normalised)
            EXPECT_EQ(range, 1.0) << k.size;
        else
            EXPECT_NEAR(range, chord / k.scale, 1e-12 * chord) << k.size;
        // The curve still passes through the points in the caller's coordinates.
        for (int i = 0; i < p.Count(); ++i) {
            double q[2];
            c.Evaluate(q, c.GetKnots()[3 + i], nullptr, nullptr);
            EXPECT_NEAR(q[0], p.x[i], 1e-12 * k.size);
            EXPECT_NEAR(q[1], p.y[i], 1e-12 * k.size);
        }
    }
}

TEST(NurbFitTest, DuplicatePoints)
{
    // A second point next to the first stays and pulls c1 onto P0.
    const PointList startTwice = Points({{0, 0}, {1e-7, 0}, {1, 1}, {2, 0}, {3, 1}});
    const CNurbCurve a = Fit(startTwice);
    ASSERT_TRUE(a.IsValid());
    EXPECT_EQ(a.GetControlPointCount(), 7);
    EXPECT_NEAR(a.GetControlPoint(1)[0], 0.0, 1e-6);
    EXPECT_NEAR(a.GetControlPoint(1)[1], 0.0, 1e-6);
    ExpectThroughPoints(a, startTwice, 1e-9);

    // Exactly equal, two conditions fall on one parameter and the interpolation
    // system is singular: no curve rather than one of NaN control points.
    EXPECT_FALSE(Fit(Points({{0, 0}, {0, 0}, {1, 1}, {2, 0}, {3, 1}})).IsValid());

    // A closed list that repeats its first point at the end closes on that
    // point: the same curve as without the repeat.
    FitOptions closed;
    closed.closed = true;
    const CNurbCurve closedRepeat = Fit(Points({{0, 0}, {1, 1}, {2, 0}, {3, 1}, {0, 0}}), closed);
    ASSERT_TRUE(closedRepeat.IsValid());
    EXPECT_TRUE(Record(closedRepeat) == Record(Fit(Points({{0, 0}, {1, 1}, {2, 0}, {3, 1}}), closed)));

    // A repeated third point is dropped: the same curve as without it.
    const PointList thirdTwice = Points({{0, 0}, {1, 1}, {1, 1}, {2, 0}, {3, 1}});
    const CNurbCurve b = Fit(thirdTwice);
    const CNurbCurve ref = Fit(Points({{0, 0}, {1, 1}, {2, 0}, {3, 1}}));
    EXPECT_TRUE(Record(b) == Record(ref));

    // Only three distinct points left: no curve.
    EXPECT_FALSE(Fit(Points({{0, 0}, {1, 1}, {1, 1}, {2, 0}})).IsValid());
}

TEST(NurbFitTest, RefusedInput)
{
    EXPECT_FALSE(Fit(Points({{0, 0}, {1, 1}, {2, 0}})).IsValid());
    EXPECT_FALSE(Fit(PointList{}).IsValid());
    double x[4] = {0, 1, 2, 3};
    EXPECT_FALSE(CNurbCurve(4, x, nullptr, nullptr, 1, 0, 0, 0, 0, nullptr, -1, -1, 0, 0).IsValid());
    EXPECT_FALSE(CNurbCurve(4, nullptr, x, nullptr, 1, 0, 0, 0, 0, nullptr, -1, -1, 0, 0).IsValid());
    // Points that pile up within 1e-6 of each other collapse below four.
    EXPECT_FALSE(Fit(Points({{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}})).IsValid());
}

// Interpolation is exact at every input point, on analytic shapes of very
// different size and spacing; between the points the curve follows the shape.
TEST(NurbFitTest, InterpolatesAnalyticShapes)
{
    const PointList naca = NacaClosed(2412, 160, 60.0);
    FitOptions closed;
    closed.closed = true;
    const CNurbCurve profile = Fit(naca, closed);
    ExpectThroughPoints(profile, naca, 1e-9);
    EXPECT_EQ(profile.GetControlPointCount(), naca.Count() + 3);

    const PointList side = NacaSide(4415, 60, true, 2.5);
    const CNurbCurve open = Fit(side);
    ExpectThroughPoints(open, side, 1e-11);
    EXPECT_EQ(open.GetControlPointCount(), side.Count() + 2);
    // Half-way between nodes the fit stays on the analytic side.
    const PointList dense = NacaSide(4415, 20001, true, 2.5);
    for (int i = 0; i + 1 < side.Count(); ++i) {
        const double t = 0.5 * (open.GetKnots()[3 + i] + open.GetKnots()[4 + i]);
        double q[2];
        open.Evaluate(q, t, nullptr, nullptr);
        EXPECT_LT(DistanceToPolyline(dense, q[0], q[1]), 2e-4) << i;
    }

    // A circle: radial error of a 64-point fit far below the point spacing.
    const PointList circle = EllipsePoints(64, 3.0, -2.0, 5.0, 5.0);
    const CNurbCurve ring = Fit(circle, closed);
    ExpectThroughPoints(ring, circle, 1e-10);
    double worst = 0;
    for (int i = 0; i < 1000; ++i) {
        double q[2];
        ring.Evaluate(q, ring.GetStartParam() + i * ring.GetPeriod() / 1000, nullptr, nullptr);
        worst = std::max(worst, std::fabs(std::hypot(q[0] - 3.0, q[1] + 2.0) - 5.0));
    }
    EXPECT_LT(worst, 1e-5);
}

// The closed spline is C2 across its seam: first and second derivatives agree
// at t0 and at t1.
TEST(NurbFitTest, ClosedFitIsSmoothAcrossTheSeam)
{
    const PointList p = EllipsePoints(17, 1.0, 1.0, 4.0, 2.0, true, 0.3);
    FitOptions o;
    o.closed = true;
    const CNurbCurve c = Fit(p, o);
    ASSERT_TRUE(c.IsValid());
    const double eps = 1e-9 * c.GetPeriod();
    double p0[2], d10[2], d20[2], p1[2], d11[2], d21[2];
    c.Evaluate(p0, c.GetStartParam() + eps, d10, d20);
    c.Evaluate(p1, c.GetEndParam() - eps, d11, d21);
    for (int k = 0; k < 2; ++k) {
        EXPECT_NEAR(p0[k], p1[k], 1e-7);
        EXPECT_NEAR(d10[k], d11[k], 1e-6);
        EXPECT_NEAR(d20[k], d21[k], 1e-5);
    }
}

// A third value per point is carried through the same interpolation into the
// weights: they interpolate the values at the point parameters. The curve is
// then stored with weights (version 1001), otherwise without (version 1).
TEST(NurbFitTest, ValuesBecomeWeights)
{
    const PointList p = NacaSide(12, 30, false, 10.0);
    std::vector<double> values;
    for (int i = 0; i < p.Count(); ++i)
        values.push_back(std::sin(0.2 * i) + 0.05 * i);
    FitOptions o;
    o.values = &values;
    const CNurbCurve c = Fit(p, o);
    ASSERT_TRUE(c.IsValid());
    ASSERT_EQ(static_cast<int>(c.GetWeights().size()), c.GetControlPointCount());
    for (int i = 0; i < p.Count(); ++i) {
        const double t = c.GetKnots()[3 + i];
        const int span = c.FindSpan(t);
        double ders[CNurbCurve::kMaxOrder][CNurbCurve::kMaxOrder];
        c.BasisDerivatives(span, t, 0, ders);
        double v = 0;
        for (int j = 0; j < 4; ++j)
            v += ders[0][j] * c.GetWeights()[span - 3 + j];
        EXPECT_NEAR(v, values[i], 1e-9) << i;
    }
    // The x, y part is the same curve as without values.
    const CNurbCurve plain = Fit(p);
    for (int i = 0; i < c.GetControlPointCount(); ++i)
        EXPECT_EQ(c.GetControlPoint(i)[0], plain.GetControlPoint(i)[0]);

    const std::string withWeights = Record(c);
    ASSERT_GE(withWeights.size(), 2u);
    EXPECT_EQ(withWeights.substr(0, 2), std::string("\xE9\x03", 2));  // 1001
    EXPECT_EQ(Record(plain).substr(0, 2), std::string("\x01\x00", 2));
    EXPECT_EQ(c.GetStoredSize(), plain.GetStoredSize() + 8 * c.GetControlPointCount());
}

TEST(NurbFitTest, TensionChangesNothing)
{
    const PointList p = NacaClosed(2412, 40, 5.0);
    FitOptions a, b;
    a.closed = b.closed = true;
    b.tension = 7;
    EXPECT_TRUE(Record(Fit(p, a)) == Record(Fit(p, b)));
}

// Every input point used gets a record, in point order, after cleaning; the
// cleaning spacing defaults by unit, and a given spacing is in inch.
TEST(NurbFitTest, CleaningAndKeptPoints)
{
    // A near duplicate 0.001 after the fourth point.
    PointList p = NacaSide(12, 20, true, 4.0);
    p.x.insert(p.x.begin() + 4, p.x[3] + 0.001);
    p.y.insert(p.y.begin() + 4, p.y[3]);
    struct Case {
        uint8_t units;
        int filter;
        double spacing;
        int expectedKept;
    } cases[] = {
        {1, 0, 0.0, 21},     // no cleaning: every point
        {1, 1, 0.0, 21},     // inch default 0.0005 keeps a 0.001 gap
        {0, 1, 0.0, 20},     // millimetre default 0.0125 removes it
        {1, 1, 0.002, 20},   // 0.002 inch
        {0, 1, 0.00002, 21}, // 0.00002 inch = 0.000508 mm keeps it
    };
    for (const Case& k : cases) {
        std::vector<DumpRecord> kept;
        FitOptions o;
        o.units = k.units;
        o.filter = k.filter;
        o.spacing = k.spacing;
        o.kept = &kept;
        const CNurbCurve c = Fit(p, o);
        ASSERT_TRUE(c.IsValid());
        EXPECT_EQ(c.GetUnits(), k.units);
        ASSERT_EQ(static_cast<int>(kept.size()), k.expectedKept)
            << int(k.units) << " " << k.spacing;
        EXPECT_EQ(c.GetControlPointCount(), k.expectedKept + 2);
        EXPECT_EQ(kept[0].x, p.x[0]);
        EXPECT_EQ(kept.back().x, p.x.back());
        EXPECT_EQ(kept.back().y, p.y.back());
    }

    // The caller's arrays are cleaned in place.
    std::vector<double> x = p.x, y = p.y;
    CNurbCurve c(p.Count(), x.data(), y.data(), nullptr, 0, 0, 0, 1, 0.0, nullptr, -1, -1, 0, 0);
    ASSERT_TRUE(c.IsValid());
    EXPECT_EQ(x[4], p.x[5]);
}

namespace {

// Two sides of a blunt-ended plate: y = 0 from x = -5 to 0, then y = 1 from x = 0
// back to -5; index 5 is the last point before the squared-off end.
PointList PlateSides()
{
    PointList p;
    for (int i = 0; i <= 5; ++i) {
        p.x.push_back(-5.0 + i);
        p.y.push_back(0.0);
    }
    for (int i = 0; i <= 5; ++i) {
        p.x.push_back(-i);
        p.y.push_back(1.0);
    }
    return p;
}

double DistanceToCurve(const CCurve& c, double x, double y)
{
    const double P[2] = {x, y};
    double Q[2];
    return c.ClosestPoint(P, Q, nullptr, nullptr, 0, 0, 400);
}

}  // namespace

// One square index: group, 10 generated points, group. The generated points
// carry the value of the nearer group end and get no records.
TEST(NurbFitTest, OneSquaredOffEnd)
{
    const PointList p = PlateSides();
    std::vector<double> values(12);
    for (int i = 0; i < 12; ++i)
        values[i] = 10.0 + i;
    std::vector<DumpRecord> kept;
    FitOptions o;
    o.values = &values;
    o.kept = &kept;
    o.firstSquare = 5;
    o.gap = 0.5;
    const CNurbCurve c = Fit(p, o);
    ASSERT_TRUE(c.IsValid());
    EXPECT_EQ(c.GetControlPointCount(), 6 + 10 + 6 + 2);
    ASSERT_EQ(kept.size(), 12u);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(kept[i].x, p.x[i]);
    // The curve runs through the group points and the generated end: legs out to
    // x = 1.5 and a face at x = 2.
    for (int i = 0; i < 12; ++i)
        EXPECT_LT(DistanceToCurve(c, p.x[i], p.y[i]), 1e-5) << i;
    const double generated[10][2] = {{0.5, 0}, {1, 0},   {1.5, 0},   {2, 0.2}, {2, 0.4},
                                     {2, 0.6}, {2, 0.8}, {1.5, 1.0}, {1, 1.0}, {0.5, 1.0}};
    for (const auto& g : generated)
        EXPECT_LT(DistanceToCurve(c, g[0], g[1]), 1e-5);
    // The weights at the generated points: 15 (value of point 5) for the first
    // five, 16 (point 6) for the last five.
    const int firstGenerated = 6;
    for (int i = 0; i < 10; ++i) {
        const double t = c.GetKnots()[3 + firstGenerated + i];
        const int span = c.FindSpan(t);
        double ders[CNurbCurve::kMaxOrder][CNurbCurve::kMaxOrder];
        c.BasisDerivatives(span, t, 0, ders);
        double v = 0;
        for (int j = 0; j < 4; ++j)
            v += ders[0][j] * c.GetWeights()[span - 3 + j];
        EXPECT_NEAR(v, i < 5 ? 15.0 : 16.0, 1e-9) << i;
    }
    // The second index alone means the same.
    FitOptions o2 = o;
    std::vector<DumpRecord> kept2;
    o2.kept = &kept2;
    o2.firstSquare = -1;
    o2.secondSquare = 5;
    EXPECT_TRUE(Record(Fit(p, o2)) == Record(c));
}

// Two square indices close a profile with two squared-off ends: group, 10,
// group, 10, group; the order of the two indices does not matter.
TEST(NurbFitTest, TwoSquaredOffEnds)
{
    // A closed plate 0..6 x 0..1 starting half-way along the bottom: bottom to
    // the right end (0..3), top from right to left (4..10), bottom from the left
    // end (11..13).
    PointList p;
    for (int i = 3; i <= 6; ++i) {
        p.x.push_back(i);
        p.y.push_back(0.0);
    }
    for (int i = 6; i >= 0; --i) {
        p.x.push_back(i);
        p.y.push_back(1.0);
    }
    for (int i = 0; i <= 2; ++i) {
        p.x.push_back(i);
        p.y.push_back(0.0);
    }
    std::vector<DumpRecord> kept;
    FitOptions o;
    o.closed = true;
    o.kept = &kept;
    o.firstSquare = 10;
    o.secondSquare = 3;
    o.gap = 0.25;
    const CNurbCurve c = Fit(p, o);
    ASSERT_TRUE(c.IsValid());
    EXPECT_EQ(c.GetControlPointCount(), 4 + 10 + 7 + 10 + 3 + 3);
    EXPECT_EQ(kept.size(), 14u);
    for (int i = 0; i < p.Count(); ++i)
        EXPECT_LT(DistanceToCurve(c, p.x[i], p.y[i]), 1e-5) << i;
    o.firstSquare = 3;
    o.secondSquare = 10;
    kept.clear();
    EXPECT_TRUE(Record(Fit(p, o)) == Record(c));

    // Both ends reach out beyond the plate: legs a quarter of a side step long,
    // the face one step further.
    double lo[2], hi[2];
    c.GetBounds(lo, hi);
    EXPECT_GT(hi[0], 6.9);
    EXPECT_LT(lo[0], -0.9);
}

// Square indices that leave a group without two points to join are refused;
// two points on each side are enough.
TEST(NurbFitTest, SquareIndicesWithoutTwoPointGroups)
{
    const PointList plate = PlateSides();  // 12 points, the end after index 5
    struct Case {
        int first, second;
        bool valid;
    } cases[] = {
        {5, 5, false},    // empty middle group
        {5, 6, false},    // middle group of one point
        {11, -1, false},  // nothing after the end
        {10, -1, false},  // one point after the end
        {40, -1, false},  // beyond the list
        {5, -1, true},
        {0, 0, true},     // no split at all
    };
    for (const Case& k : cases) {
        FitOptions o;
        o.firstSquare = k.first;
        o.secondSquare = k.second;
        o.gap = 0.5;
        EXPECT_EQ(Fit(plate, o).IsValid() != 0, k.valid) << k.first << " " << k.second;
    }
    // Groups of exactly two points: the plate cut down to two points before or
    // after the end.
    PointList before, after;
    for (int i = 4; i < 12; ++i) {
        before.x.push_back(plate.x[i]);
        before.y.push_back(plate.y[i]);
    }
    for (int i = 0; i < 8; ++i) {
        after.x.push_back(plate.x[i]);
        after.y.push_back(plate.y[i]);
    }
    FitOptions o;
    o.gap = 0.5;
    o.firstSquare = 1;
    EXPECT_TRUE(Fit(before, o).IsValid());
    o.firstSquare = 5;
    EXPECT_TRUE(Fit(after, o).IsValid());
    // The cleaning may shrink a group below two points: refused too. Three
    // points within the millimetre spacing become one.
    PointList crowded = Points({{-0.01, 0}, {-0.005, 0}, {0, 0}});
    for (int i = 6; i < 12; ++i) {
        crowded.x.push_back(plate.x[i]);
        crowded.y.push_back(plate.y[i]);
    }
    o.firstSquare = 2;
    o.units = 0;
    EXPECT_TRUE(Fit(crowded, o).IsValid());
    o.filter = 1;
    EXPECT_FALSE(Fit(crowded, o).IsValid());
}

TEST(OdrSplineTest, CountsAndControlArrays)
{
    const PointList p = EllipsePoints(10, 0, 0, 3, 1);
    const COdrSpline open(p.Count(), p.x.data(), p.y.data(), nullptr, 0);
    ASSERT_TRUE(open.IsValid());
    EXPECT_EQ(open.GetCount(), 11);
    EXPECT_EQ(open.GetControlZ(), nullptr);
    EXPECT_NEAR(open.GetControlX()[0], p.x[0], 1e-15);
    EXPECT_NEAR(open.GetControlY()[11], p.y[9], 1e-15);
    const COdrSpline closed(p.Count(), p.x.data(), p.y.data(), p.x.data(), 1);
    ASSERT_TRUE(closed.IsValid());
    EXPECT_EQ(closed.GetCount(), 12);
    ASSERT_NE(closed.GetControlZ(), nullptr);
    EXPECT_FALSE(COdrSpline(3, p.x.data(), p.y.data(), nullptr, 0).IsValid());
}

// The stored record counts knots in 16 bits: a closed fit may have at most
// 32767 knots (N + 7 for N points); one point more is refused rather than
// stored with a wrapped count.
TEST(NurbFitTest, KnotCountFitsTheRecord)
{
    FitOptions o;
    o.closed = true;
    const CNurbCurve most = Fit(EllipsePoints(32760, 0, 0, 100, 50), o);
    ASSERT_TRUE(most.IsValid());
    EXPECT_EQ(most.GetKnotCount(), 32767);
    EXPECT_FALSE(Fit(EllipsePoints(32761, 0, 0, 100, 50), o).IsValid());
}

}  // namespace nurb_fit_test
