// The closest point with an explicit range on fitted closed curves: a foot in the
// last part of the range, a foot across the seam of a range holding the whole
// curve, and points lying on the curve. Checked against the construction (a point
// moved along the normal) and against a dense search of the test's own.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "AirfoilPoints.h"
#include "geometry/NurbCurve.h"

namespace closest_point_range_test {

namespace {

CNurbCurve FitClosed(const PointList& p)
{
    std::vector<double> x = p.x, y = p.y;
    return CNurbCurve(p.Count(), x.data(), y.data(), nullptr, 1, 1, 0, 0, 0.0, nullptr, -1, -1,
                      0.0, 0);
}

// The curve point at t moved by offset along the unit normal (d_y, -d_x).
void OffNormal(const CCurve& c, double t, double offset, double* q)
{
    double C[2], d[2];
    c.Evaluate(C, t, d, nullptr);
    const double len = std::hypot(d[0], d[1]);
    q[0] = C[0] + offset * d[1] / len;
    q[1] = C[1] - offset * d[0] / len;
}

// Distance between two parameters of a closed curve, across the seam if shorter.
double PeriodicGap(double s, double t, double period)
{
    double g = std::fmod(std::fabs(s - t), period);
    return std::min(g, period - g);
}

// Nearest curve point by dense sampling over one period and Newton steps from
// the best samples: slow and plainly right.
double DenseDistance(const CCurve& c, const double* q)
{
    const double t0 = c.GetStartParam(), P = c.GetPeriod();
    const int n = 20000;
    std::vector<double> dist(n);
    for (int i = 0; i < n; ++i) {
        double C[2];
        c.Evaluate(C, t0 + P * i / n, nullptr, nullptr);
        dist[i] = std::hypot(q[0] - C[0], q[1] - C[1]);
    }
    double best = 1e300;
    for (int i = 0; i < n; ++i) {
        if (dist[i] > dist[(i + 1) % n] || dist[i] > dist[(i + n - 1) % n])
            continue;  // only local minima of the samples
        double t = t0 + P * i / n;
        for (int k = 0; k < 50; ++k) {
            double C[2], d[2], d2[2];
            c.Evaluate(C, t, d, d2);
            const double ex = q[0] - C[0], ey = q[1] - C[1];
            const double g = ex * d[0] + ey * d[1];
            const double h = d[0] * d[0] + d[1] * d[1] - (ex * d2[0] + ey * d2[1]);
            double step = h > 0.0 ? g / h : 0.0;
            step = std::clamp(step, -P / n, P / n);
            t += step;
        }
        double C[2];
        c.Evaluate(C, t, nullptr, nullptr);
        best = std::min({best, dist[i], std::hypot(q[0] - C[0], q[1] - C[1])});
    }
    return best;
}

}  // namespace

TEST(ClosestPointRangeTest, FootAnywhereInTheRangeOfAClosedCircleFit)
{
    const CNurbCurve circle = FitClosed(EllipsePoints(100, 0.0, 0.0, 10.0, 10.0));
    ASSERT_TRUE(circle.IsValid());
    const double t0 = circle.GetStartParam(), t1 = circle.GetEndParam();
    const double P = circle.GetPeriod();
    ASSERT_NEAR(t1 - t0, P, 1e-12);
    // Fractions of the period where the foot lies; ranges as offsets of [t0, t1].
    const double feet[] = {0.999, 0.9999, 0.995, 0.991, 0.0005, 0.004, 0.5, 0.25};
    const double shifts[] = {0.0, 0.3, -0.45};
    for (double shift : shifts)
        for (double f : feet)
            for (double offset : {1.0, -1.0}) {
                const double tf = t0 + f * P;
                double q[2];
                OffNormal(circle, tf, offset, q);
                double Q[2], t = 0.0;
                const double a = t0 + shift * P, b = t1 + shift * P;
                const double dist = circle.ClosestPoint(q, Q, &t, nullptr, a, b, 400);
                EXPECT_NEAR(dist, 1.0, 1e-9) << "foot " << f << " shift " << shift;
                EXPECT_LT(PeriodicGap(t, tf, P), 1e-8 * P) << "foot " << f << " shift " << shift;
                EXPECT_GE(t, t0);
                EXPECT_LT(t, t1);
            }
}

TEST(ClosestPointRangeTest, RangeAcrossTheSeamOfAClosedFit)
{
    // Part of the curve on both sides of the seam: the foot just past it is found.
    const CNurbCurve circle = FitClosed(EllipsePoints(100, 0.0, 0.0, 10.0, 10.0));
    const double t0 = circle.GetStartParam(), t1 = circle.GetEndParam();
    const double P = circle.GetPeriod();
    struct Case {
        double a, b, foot;  // range and foot as fractions of the period from t0
    } cases[] = {{-0.2, 0.2, 0.01}, {-0.2, 0.2, -0.01}, {0.8, 1.1, 1.005}, {0.8, 1.1, 1.099}};
    for (const Case& c : cases) {
        double q[2];
        OffNormal(circle, t0 + c.foot * P, 1.0, q);
        double t = 0.0;
        const double dist = circle.ClosestPoint(q, nullptr, &t, nullptr, t0 + c.a * P,
                                                t0 + c.b * P, 200);
        EXPECT_NEAR(dist, 1.0, 1e-9) << c.foot;
        EXPECT_LT(PeriodicGap(t, t0 + c.foot * P, P), 1e-8 * P) << c.foot;
        EXPECT_GE(t, t0);
        EXPECT_LT(t, t1);
    }
}

TEST(ClosestPointRangeTest, PointOnTheCurveHasNoDistance)
{
    const CNurbCurve naca = FitClosed(NacaClosed(4412, 120));
    ASSERT_TRUE(naca.IsValid());
    const double t0 = naca.GetStartParam(), P = naca.GetPeriod();
    for (int i = 0; i < 200; ++i) {
        const double t = t0 + P * (i + 0.37) / 200.0;
        double C[2];
        naca.Evaluate(C, t, nullptr, nullptr);
        EXPECT_LT(naca.ClosestPoint(C, nullptr, nullptr, nullptr, 0.0, 0.0, 400), 1e-12) << i;
        EXPECT_LT(naca.ClosestPoint(C, nullptr, nullptr, nullptr, t0, t0 + P, 400), 1e-12) << i;
    }
}

// Probes off closed fits of several shapes, on either side, against a dense search:
// the foot is the nearest point of the whole curve, never one in a worse local minimum
// whose sample happened to be the nearest (each bracket within reach is refined), and
// never nearer than the curve is.
TEST(ClosestPointRangeTest, ProbesOffClosedFitsFindTheNearestOfTheLocalMinima)
{
    struct Case {
        const char* name;
        PointList points;
        unsigned seed;  // 0: the draws go on from the case before
        double offLo, offHi;
        int probes;
        double tolerance;
    } const cases[] = {
        // Probes near the LE centre of curvature, where the distance hardly changes
        // along the curve, may end a little short: 1e-7.
        {"naca 4412", NacaClosed(4412, 120), 4412, -0.02, 0.05, 1000, 1e-7},
        {"naca 0012", NacaClosed(12, 120), 76, -0.05, 0.05, 500, 1e-9},
        {"naca 2412", NacaClosed(2412, 90, 60.0), 0, -0.05, 0.05, 500, 1e-9},
        {"naca 4415", NacaClosed(4415, 150, 50.0), 0, -0.05, 0.05, 500, 1e-9},
        {"ellipse", EllipsePoints(80, 1.0, -2.0, 30.0, 2.0), 0, -0.05, 0.05, 500, 1e-9}};
    std::mt19937 rng;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CNurbCurve curve = FitClosed(c.points);
        ASSERT_TRUE(curve.IsValid());
        const double t0 = curve.GetStartParam(), t1 = curve.GetEndParam(), P = curve.GetPeriod();
        if (c.seed)
            rng.seed(c.seed);
        std::uniform_real_distribution<double> at(0.0, 1.0), off(c.offLo, c.offHi);
        int wrong = 0;
        double worst = 0.0;
        for (int i = 0; i < c.probes; ++i) {
            double q[2];
            OffNormal(curve, t0 + at(rng) * P, off(rng), q);
            const double got = curve.ClosestPoint(q, nullptr, nullptr, nullptr, t0, t1, 400);
            const double want = DenseDistance(curve, q);
            EXPECT_GT(got, want - 1e-12) << i;
            if (got - want > c.tolerance) {
                ++wrong;
                worst = std::max(worst, got - want);
            }
        }
        EXPECT_EQ(wrong, 0) << "worst by " << worst;
    }
}

// Searches that keep their sample points give the results of fresh searches to
// the last bit, also when the curve, the range or the sample count changes
// between them (the kept points must then be taken again).
TEST(ClosestPointRangeTest, KeptSamplesGiveTheSameResults)
{
    const CNurbCurve naca = FitClosed(NacaClosed(2412, 120, 60.0));
    const CNurbCurve other = FitClosed(NacaClosed(4415, 90, 50.0));
    ASSERT_TRUE(naca.IsValid() && other.IsValid());
    const double s = naca.GetStartParam();
    const double e = naca.GetEndParam();
    struct Search {
        const CNurbCurve* curve;
        double a, b;
        int n;
    };
    const Search searches[] = {{&naca, s, e, 50},          {&naca, s, e, 50},
                               {&naca, s, 0.5 * (s + e), 50}, {&naca, s, 0.5 * (s + e), 20},
                               {&other, s, e, 20},         {&naca, 0, 0, 50},
                               {&naca, 0, 0, -1},          {&naca, s, e, 50}};
    CurveSamples kept;
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(-10.0, 70.0);
    for (const Search& search : searches) {
        for (int k = 0; k < 5; ++k) {
            const double P[2] = {coordinate(random), 0.3 * coordinate(random)};
            double Q1[2], Q2[2], d1[2], d2[2];
            double t1 = 0.0, t2 = 0.0;
            const double r1 =
                search.curve->ClosestPoint(P, Q1, &t1, d1, search.a, search.b, search.n);
            const double r2 =
                search.curve->ClosestPoint(P, Q2, &t2, d2, search.a, search.b, search.n, &kept);
            EXPECT_EQ(r1, r2);
            EXPECT_EQ(t1, t2);
            EXPECT_EQ(Q1[0], Q2[0]);
            EXPECT_EQ(Q1[1], Q2[1]);
            EXPECT_EQ(d1[0], d2[0]);
            EXPECT_EQ(d1[1], d2[1]);
        }
    }
}

}  // namespace closest_point_range_test
