// The line crossing of a B-spline: where the curve provably crosses the line
// once, IntersectLine leaves out most of its bisection's evaluations; its
// result must still be the full bisection's to the last bit. An identity
// transform keeps every evaluation exact but turns the proof off, so the same
// curve with one gives the full bisection to compare with.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "AirfoilPoints.h"
#include "geometry/NurbCurve.h"
#include "geometry/SubCurve.h"
#include "geometry/Transform.h"

namespace line_crossing_test {

namespace {

CNurbCurve FitNaca(int n)
{
    PointList p = NacaClosed(2412, n, 40.0);
    std::vector<double> x = p.x, y = p.y;
    return CNurbCurve(p.Count(), x.data(), y.data(), nullptr, 1, 1, 0, 0, 0.0, nullptr, -1, -1, 0,
                      0);
}

TEST(LineCrossing, ShortcutGivesTheFullBisectionsResult)
{
    const CNurbCurve shortcut = FitNaca(400);
    CNurbCurve full = FitNaca(400);
    const CTransform identity;
    full.SetTransform(&identity);
    ASSERT_TRUE(shortcut.IsValid());
    const double t0 = shortcut.GetStartParam(), t1 = shortcut.GetEndParam();
    double probe[2] = {1.0, 0.0};
    ASSERT_FALSE(full.CrossesLineOnce(probe, t0, t1, probe[0]));

    // Lines through points inside the section in many directions, over the
    // whole curve, each half of it, windows and reversed ranges, with and
    // without a start parameter: every answer equal to the last bit.
    int compared = 0;
    for (int i = 0; i < 40; ++i) {
        const double P[2] = {4.0 + 0.8 * i, 0.3 + 0.02 * i};
        for (int k = 0; k < 12; ++k) {
            const double angle = 0.05 + k * 3.14159 / 12.0;
            const double D[2] = {std::cos(angle), std::sin(angle)};
            const double ranges[][2] = {{0.0, 0.0}, {t0, 0.5 * (t0 + t1)}, {0.5 * (t0 + t1), t1},
                                        {0.3 * t1, 0.45 * t1}, {0.5 * t1, 0.1 * t1}};
            for (const auto& r : ranges) {
                for (const bool useStart : {false, true}) {
                    double ts = 0.5 * (r[0] + r[1]), tf = ts;
                    double qs[2] = {0.0, 0.0}, qf[2] = {0.0, 0.0};
                    double ds = 0.0, df = 0.0;
                    const int fs = shortcut.IntersectLine(P, D, qs, r[0], r[1], &ts, &ds, false, useStart);
                    const int ff = full.IntersectLine(P, D, qf, r[0], r[1], &tf, &df, false, useStart);
                    ASSERT_EQ(fs, ff);
                    if (!fs)
                        continue;
                    EXPECT_EQ(ts, tf);
                    EXPECT_EQ(qs[0], qf[0]);
                    EXPECT_EQ(qs[1], qf[1]);
                    EXPECT_EQ(ds, df);
                    ++compared;
                }
            }
        }
    }
    EXPECT_GT(compared, 1000);
}

TEST(LineCrossing, ProofOfASingleCrossing)
{
    CNurbCurve c = FitNaca(200);
    const double t0 = c.GetStartParam(), t1 = c.GetEndParam();
    const double vertical[2] = {0.0, 1.0};
    double size = 0.0;
    struct Case {
        double a, b;
        bool once;
        const char* why;
    };
    // The closed section runs from its trailing edge round the nose: a line
    // along y meets it twice over the whole, once over a stretch of one side
    // away from the ends.
    const Case cases[] = {
        {t0, t1, false, "the whole section turns back"},
        {t0 + 0.1 * (t1 - t0), t0 + 0.3 * (t1 - t0), true, "a stretch of one side"},
        {t0 + 0.7 * (t1 - t0), t0 + 0.9 * (t1 - t0), true, "a stretch of the other side"},
        {t0 - 0.1, t0 + 0.2 * (t1 - t0), false, "a range beyond the curve"},
        {t0 + 0.3 * (t1 - t0), t0 + 0.1 * (t1 - t0), false, "a reversed range"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(c.CrossesLineOnce(vertical, k.a, k.b, size), k.once) << k.why;
        if (k.once) {
            EXPECT_GE(size, 20.0) << k.why;
            EXPECT_LE(size, 60.0) << k.why;
        }
    }
    // A window gives its base's answer where it evaluates as the base does.
    CSubCurve window(&c, t0 + 0.1 * (t1 - t0), t0 + 0.4 * (t1 - t0), c.GetPeriod());
    EXPECT_TRUE(window.CrossesLineOnce(vertical, t0 + 0.15 * (t1 - t0), t0 + 0.3 * (t1 - t0), size));
    EXPECT_FALSE(window.CrossesLineOnce(vertical, t0, t0 + 0.3 * (t1 - t0), size));
    // A transformed curve is not proven.
    const CTransform identity;
    c.SetTransform(&identity);
    EXPECT_FALSE(c.CrossesLineOnce(vertical, t0 + 0.1 * (t1 - t0), t0 + 0.3 * (t1 - t0), size));
}

// The tangent spread of a range holds every tangent direction there, gives
// CrossesLineOnce's size, and directions well clear of it on either side are
// ones that CrossesLineOnce proves; one that splits it is not proven.
TEST(LineCrossing, TangentSpreadAgreesWithTheProof)
{
    const CNurbCurve c = FitNaca(200);
    const double t0 = c.GetStartParam(), t1 = c.GetEndParam();
    const double ranges[][2] = {{0.05, 0.2}, {0.1, 0.3}, {0.3, 0.45}, {0.7, 0.9}, {0.55, 0.6}};
    int proven = 0, refused = 0;
    for (const auto& r : ranges) {
        const double a = t0 + r[0] * (t1 - t0), b = t0 + r[1] * (t1 - t0);
        TangentSpread spread;
        ASSERT_TRUE(c.GetTangentSpread(a, b, spread)) << r[0];
        ASSERT_LE(spread.lo, 0.0);
        ASSERT_GE(spread.hi, 0.0);
        for (int i = 0; i <= 50; ++i) {
            double p[2], d[2];
            c.Evaluate(p, a + i * (b - a) / 50.0, d, nullptr);
            const double rel = std::remainder(std::atan2(d[1], d[0]) - spread.ref, 2.0 * M_PI);
            EXPECT_GE(rel, spread.lo - 1e-9) << r[0] << " sample " << i;
            EXPECT_LE(rel, spread.hi + 1e-9) << r[0] << " sample " << i;
        }
        for (int k = 0; k < 720; ++k) {
            const double psi = k * M_PI / 360.0;
            const double D[2] = {std::cos(psi), std::sin(psi)};
            const double x = std::sin(psi - spread.ref - spread.hi);
            const double y = std::sin(psi - spread.ref - spread.lo);
            const double sides = std::remainder(psi - spread.ref - spread.hi, 2.0 * M_PI);
            const double end = sides + (spread.hi - spread.lo);
            const bool clear = (sides > 1e-3 && end < M_PI - 1e-3) ||
                               (sides > -M_PI + 1e-3 && end < -1e-3);
            double size = 0.0;
            const bool once = c.CrossesLineOnce(D, a, b, size);
            if (clear) {
                EXPECT_TRUE(once) << r[0] << " direction " << k;
                EXPECT_EQ(size, spread.size);
                ++proven;
            } else if ((x > 1e-3 && y < -1e-3) || (x < -1e-3 && y > 1e-3)) {
                EXPECT_FALSE(once) << r[0] << " direction " << k;
                ++refused;
            }
        }
    }
    EXPECT_GT(proven, 1000);
    EXPECT_GT(refused, 100);

    // A transformed curve has no spread, like no proof.
    CNurbCurve moved = FitNaca(200);
    const CTransform identity;
    moved.SetTransform(&identity);
    TangentSpread spread;
    EXPECT_FALSE(moved.GetTangentSpread(t0 + 0.1 * (t1 - t0), t0 + 0.3 * (t1 - t0), spread));
}

// The normal distances between the two sides of a section keep the other
// side's bracketing points and spreads across their crossings: the result is
// the one with every crossing bisected in full, to the last bit.
TEST(LineCrossing, NormalDistanceEqualsTheFullBisections)
{
    CNurbCurve shortcut = FitNaca(400);
    CNurbCurve full = FitNaca(400);
    const CTransform identity;
    full.SetTransform(&identity);
    const double t0 = shortcut.GetStartParam(), t1 = shortcut.GetEndParam();
    const double w = t1 - t0;
    for (const auto& r : {std::pair {0.08, 0.42}, std::pair {0.15, 0.35}, std::pair {0.6, 0.9}}) {
        const double a = t0 + r.first * w, b = t0 + r.second * w;
        CSubCurve sideA(&shortcut, a, b, shortcut.GetPeriod());
        CSubCurve otherS(&shortcut, t0 + (1.0 - r.second) * w,
                         t0 + (1.0 - r.first) * w, shortcut.GetPeriod());
        CSubCurve otherF(&full, t0 + (1.0 - r.second) * w, t0 + (1.0 - r.first) * w,
                         full.GetPeriod());
        for (int mode : {0, 1}) {
            double ps[2] = {0.0, 0.0}, pf[2] = {0.0, 0.0};
            double ts = 0.0, tf = 0.0;
            const double ds = sideA.MaxNormalDistance(&otherS, ps, mode, &ts, 0, 0, 0, 0);
            const double df = sideA.MaxNormalDistance(&otherF, pf, mode, &tf, 0, 0, 0, 0);
            EXPECT_GT(ds, 0.1) << r.first << " mode " << mode;
            EXPECT_EQ(ds, df) << r.first << " mode " << mode;
            EXPECT_EQ(ts, tf);
            EXPECT_EQ(ps[0], pf[0]);
            EXPECT_EQ(ps[1], pf[1]);
        }
    }
}

}  // namespace

}  // namespace line_crossing_test
