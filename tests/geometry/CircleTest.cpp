#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CurveShapes.h"
#include "geometry/Circle.h"
#include "platform/BinaryArchive.h"
#include "platform/NumberText.h"

namespace circle_test {

namespace {

constexpr double kPi = kTestPi;

double Deg(double degrees) { return degrees * kPi / 180.0; }

// The point at the given angle on the circle about c with radius r.
std::vector<double> At(const double* c, double r, double degrees)
{
    return {c[0] + r * std::cos(Deg(degrees)), c[1] + r * std::sin(Deg(degrees))};
}

}  // namespace

TEST(CircleTest, AnglesFromTheEndPoints)
{
    const double c[3] = {1.0, 2.0, 3.0};
    struct Case {
        const char* name;
        double startDeg, endDeg, startDist, endDist;
        double expectStart, expectEnd;  // degrees
    };
    const Case cases[] = {
        {"quarter", 0, 90, 1, 1, 0, 90},
        // The points fix only angles; they need not lie on the circle.
        {"off the circle", 0, 90, 5, 0.1, 0, 90},
        {"same angle: full circle", 30, 30, 1, 3, 30, 390},
        {"through 180", 170, -170, 1, 1, 170, 190},
        {"clockwise order", 90, 0, 1, 1, 90, 360},
    };
    for (const Case& k : cases) {
        auto s = At(c, k.startDist, k.startDeg), e = At(c, k.endDist, k.endDeg);
        CCircle arc(c, s.data(), e.data(), 2.0);
        EXPECT_TRUE(arc.IsValid()) << k.name;
        EXPECT_EQ(arc.GetType(), 2) << k.name;
        EXPECT_NEAR(arc.GetStartParam(), Deg(k.expectStart), 1e-12) << k.name;
        EXPECT_NEAR(arc.GetEndParam(), Deg(k.expectEnd), 1e-12) << k.name;
        EXPECT_EQ(arc.GetRadius(), 2.0);
    }
}

TEST(CircleTest, EvaluationAndPointCircle)
{
    const double c[3] = {1.0, 2.0, 0.0}, s[2] = {2.0, 2.0}, e[2] = {1.0, 3.0};
    CCircle arc(c, s, e, 2.0);
    EXPECT_EQ(arc.GetUnits(), 1);
    double p[2], d1[2], d2[2];
    // Any angle is accepted, also one outside the arc.
    ASSERT_EQ(arc.Evaluate(p, Deg(210), d1, d2), 1);
    EXPECT_NEAR(p[0], 1.0 + 2.0 * std::cos(Deg(210)), 1e-15);
    EXPECT_NEAR(p[1], 2.0 + 2.0 * std::sin(Deg(210)), 1e-15);
    EXPECT_NEAR(d1[0], -2.0 * std::sin(Deg(210)), 1e-15);
    EXPECT_NEAR(d1[1], 2.0 * std::cos(Deg(210)), 1e-15);
    EXPECT_NEAR(d2[0], -2.0 * std::cos(Deg(210)), 1e-15);
    EXPECT_NEAR(d2[1], -2.0 * std::sin(Deg(210)), 1e-15);

    CCircle point(c, s, e, -1.0);
    EXPECT_TRUE(point.IsValid());
    EXPECT_EQ(point.GetType(), 3);
    EXPECT_EQ(point.GetRadius(), 0.0);
    EXPECT_EQ(point.GetStartParam(), 0.0);
    EXPECT_EQ(point.GetEndParam(), 0.0);
    point.Evaluate(p, 1.3, d1, d2);
    EXPECT_EQ(p[0], 1.0);
    EXPECT_EQ(p[1], 2.0);
    EXPECT_EQ(d1[0], 0.0);
    EXPECT_EQ(d1[1], 0.0);
    EXPECT_EQ(d2[0], 0.0);
    EXPECT_EQ(d2[1], 0.0);
}

TEST(CircleTest, StoredRecordAndBounds)
{
    const double c[3] = {1.0, 2.0, 3.0}, s[2] = {2.0, 2.0}, e[2] = {1.0, 3.0};
    CCircle arc(c, s, e, 2.0);
    arc.SetRefParam(0.25);
    EXPECT_EQ(arc.GetStoredSize(), 94);

    auto check = [&](const std::string& bytes, int16_t type, const std::vector<double>& values) {
        ASSERT_EQ(bytes.size(), 94u);
        CBinaryReader reader(bytes);
        int16_t code = 0;
        ASSERT_TRUE(reader.GetInt16(code));
        EXPECT_EQ(code, type);
        for (size_t i = 0; i < values.size(); ++i) {
            double v = 0.0;
            ASSERT_TRUE(reader.GetDouble(v));
            EXPECT_DOUBLE_EQ(v, values[i]) << i;
        }
        int32_t reserved = -1;
        ASSERT_TRUE(reader.GetInt32(reserved));
        EXPECT_EQ(reader.Remaining(), 0u);
    };
    // Bounds never asked: written as min (1, 1), max (0, 0).
    CBinaryWriter before;
    arc.Write(before);
    check(before.Data(), 2, {0.25, 1.0, 2.0, 3.0, 0.0, kPi / 2.0, 2.0, 1.0, 1.0, 0.0, 0.0});

    // A quarter arc reports the box of the whole circle.
    double lo[2], hi[2];
    arc.GetBounds(lo, hi);
    EXPECT_EQ(lo[0], -1.0);
    EXPECT_EQ(lo[1], 0.0);
    EXPECT_EQ(hi[0], 3.0);
    EXPECT_EQ(hi[1], 4.0);
    CBinaryWriter after;
    arc.Write(after);
    check(after.Data(), 2, {0.25, 1.0, 2.0, 3.0, 0.0, kPi / 2.0, 2.0, -1.0, 0.0, 3.0, 4.0});

    CCircle point(c, s, e, 0.0);
    CBinaryWriter pointRecord;
    point.Write(pointRecord);
    check(pointRecord.Data(), 3, {-1.0, 1.0, 2.0, 3.0, 0.0, 0.0, 0.0, 1.0, 1.0, 0.0, 0.0});
}

TEST(CircleTest, LeastSquaresFit)
{
    const double c[2] = {1.0, 2.0};
    {
        auto a = At(c, 1, 10), b = At(c, 1, 100), d = At(c, 1, 250);
        const double x[] = {a[0], b[0], d[0]}, y[] = {a[1], b[1], d[1]};
        CCircle fit(3, x, y);
        ASSERT_TRUE(fit.IsValid());
        EXPECT_NEAR(fit.GetCenterX(), 1.0, 1e-12);
        EXPECT_NEAR(fit.GetCenterY(), 2.0, 1e-12);
        EXPECT_NEAR(fit.GetRadius(), 1.0, 1e-12);
        EXPECT_NEAR(fit.GetFitResidual(), 0.0, 1e-12);
        EXPECT_EQ(fit.GetStartParam(), 0.0);
        EXPECT_EQ(fit.GetEndParam(), 2.0 * kPi);
        EXPECT_EQ(fit.GetUnits(), 1);
    }
    {
        // Radial errors of +-0.1 at evenly spread angles: radius 5, rms 0.1.
        std::vector<double> x, y;
        for (int i = 0; i < 12; ++i) {
            auto p = At(c, 5.0 + (i % 2 ? 0.1 : -0.1), 30.0 * i);
            x.push_back(p[0]);
            y.push_back(p[1]);
        }
        CCircle fit(12, x.data(), y.data());
        ASSERT_TRUE(fit.IsValid());
        EXPECT_NEAR(fit.GetCenterX(), 1.0, 1e-9);
        EXPECT_NEAR(fit.GetRadius(), 5.0, 1e-9);
        EXPECT_NEAR(fit.GetFitResidual(), 0.1, 1e-9);
    }
    {
        // Two points are too few; points on a line give singular equations.
        const double x[] = {0.0, 1.0, 3.0}, y[] = {0.0, 0.0, 0.0};
        CCircle two(2, x, y);
        EXPECT_FALSE(two.IsValid());
        CCircle line(3, x, y);
        EXPECT_FALSE(line.IsValid());
    }
}

TEST(CircleTest, ExtremePointOfTheWholeCircle)
{
    const double c[3] = {1.0, 2.0, 0.0}, s[2] = {2.0, 2.0}, e[2] = {1.0, 1.0};
    CCircle arc(c, s, e, 2.0);  // from 0 to 270 degrees
    arc.SetStartParam(Deg(200));
    struct Case {
        double vx, vy, t;
    };
    // Not moved into the arc's range, which may not even hold it.
    const Case cases[] = {{0.0, 1.0, kPi / 2.0}, {0.0, -3.0, -kPi / 2.0}, {-1.0, 0.0, kPi}};
    for (const Case& k : cases) {
        const double v[2] = {k.vx, k.vy};
        double t = 0.0, p[2];
        EXPECT_EQ(arc.FindExtremePoint(v, &t, p, 0.0, 0.0, 1, false), 1);
        EXPECT_NEAR(t, k.t, 1e-15);
        EXPECT_NEAR(p[0], 1.0 + 2.0 * std::cos(k.t), 1e-15);
        EXPECT_NEAR(p[1], 2.0 + 2.0 * std::sin(k.t), 1e-15);
    }
    EXPECT_EQ(arc.GetRefParam(), -1.0);

    CCircle point(c, s, e, 0.0);
    const double v[2] = {0.0, 1.0};
    double t = 9.0;
    EXPECT_EQ(point.FindExtremePoint(v, &t, nullptr, 0.0, 0.0, 0, false), 1);
    EXPECT_EQ(t, 0.0);

    // The extreme-point search refuses arcs at once.
    t = 9.0;
    EXPECT_EQ(arc.SearchExtremePoint(v, &t, nullptr, 0.0, 0.0, true), 0);
    EXPECT_EQ(point.SearchExtremePoint(v, &t, nullptr, 0.0, 0.0, true), 0);
    EXPECT_EQ(t, 9.0);
}

TEST(CircleTest, NoLengthAreaOrCentroid)
{
    const double c[3] = {1.0, 2.0, 0.0}, s[2] = {2.0, 2.0};
    CCircle full(c, s, s, 2.0);
    EXPECT_EQ(full.GetArcLength(0.0, 0.0), 0.0);
    EXPECT_EQ(full.GetSampledLength(500, 0.0, 0.0), 0.0);
    EXPECT_EQ(full.GetArea(0.0, 0.0), 0.0);
    double centroid[2] = {5.0, 5.0};
    full.GetCentroid(centroid, 0.0, 0.0);
    EXPECT_EQ(centroid[0], 0.0);
    EXPECT_EQ(centroid[1], 0.0);
}

TEST(CircleTest, ClosedFormClosestPoint)
{
    // Arc from 170 to 190 degrees about the origin, radius 1.
    const double c[3] = {0.0, 0.0, 0.0};
    auto s = At(c, 1, 170), e = At(c, 1, -170);
    CCircle arc(c, s.data(), e.data(), 1.0);
    struct Case {
        double deg, dist;  // query point at angle deg, distance dist from the centre
        double expectDeg;
    };
    const Case cases[] = {
        {180, 3, 180},
        {-175, 2, 185},  // atan2 gives -175: moved up by a turn into the arc
        {90, 2, 170},    // outside: the nearer end
        {-60, 2, 190},
    };
    for (const Case& k : cases) {
        auto P = At(c, k.dist, k.deg);
        auto Qx = At(c, 1, k.expectDeg);
        double Q[2], t = 0.0, d1[2];
        double dist = arc.ClosestPointOnArc(P.data(), Q, &t, d1, 0.0, 0.0, 0);
        EXPECT_NEAR(t, Deg(k.expectDeg), 1e-12) << k.deg;
        EXPECT_NEAR(Q[0], Qx[0], 1e-12) << k.deg;
        EXPECT_NEAR(Q[1], Qx[1], 1e-12) << k.deg;
        EXPECT_NEAR(d1[0], -std::sin(t), 1e-12);
        EXPECT_NEAR(dist, std::hypot(P[0] - Q[0], P[1] - Q[1]), 1e-12);
        // The generic search agrees.
        double G[2], tg = 0.0;
        EXPECT_NEAR(arc.ClosestPoint(P.data(), G, &tg, nullptr, 0.0, 0.0, 50), dist, 1e-9);
        EXPECT_NEAR(tg, t, 1e-6) << k.deg;
    }

    const double cp[3] = {1.0, 1.0, 0.0};
    CCircle point(cp, s.data(), e.data(), 0.0);
    const double P[2] = {4.0, 5.0};
    double Q[2], t = 9.0, d1[2];
    EXPECT_EQ(point.ClosestPointOnArc(P, Q, &t, d1, 0.0, 0.0, 0), 5.0);
    EXPECT_EQ(Q[0], 1.0);
    EXPECT_EQ(t, 0.0);
    EXPECT_EQ(d1[0], 1.0);
    EXPECT_EQ(d1[1], 0.0);
}

TEST(CircleTest, ClosedFormLineIntersection)
{
    // Upper half of the unit circle.
    const double c[3] = {0.0, 0.0, 0.0}, s[2] = {1.0, 0.0}, e[2] = {-1.0, 0.0};
    CCircle arc(c, s, e, 1.0);
    ASSERT_NEAR(arc.GetEndParam(), kPi, 1e-15);
    double X[2], t = 0.0, dist = 0.0;

    // The vertical line x = 0.6 meets the circle at y = +-0.8; only +0.8 is on the arc.
    const double P[2] = {0.6, -3.0}, up[2] = {0.0, 1.0};
    ASSERT_EQ(arc.IntersectLineWithArc(P, up, X, 0.0, 0.0, &t, &dist, false, false), 1);
    EXPECT_NEAR(X[0], 0.6, 1e-12);
    EXPECT_NEAR(X[1], 0.8, 1e-12);
    EXPECT_NEAR(t, std::atan2(0.8, 0.6), 1e-12);
    EXPECT_NEAR(dist, 3.8, 1e-12);
    // The generic search through the interface finds the same crossing.
    ASSERT_EQ(arc.IntersectLine(P, up, X, 0.0, 0.0, &t, &dist, false, false), 1);
    EXPECT_NEAR(X[1], 0.8, 1e-6);

    // Over [180, 360] degrees only the lower crossing lies on the arc.
    ASSERT_EQ(arc.IntersectLineWithArc(P, up, X, kPi, 2.0 * kPi, &t, &dist, false, false), 1);
    EXPECT_NEAR(X[1], -0.8, 1e-12);

    // Tangent line y = 1 touches at 90 degrees; y = -1 touches off the arc.
    const double top[2] = {-5.0, 1.0}, bottom[2] = {-5.0, -1.0}, right[2] = {2.0, 0.0};
    ASSERT_EQ(arc.IntersectLineWithArc(top, right, X, 0.0, 0.0, &t, &dist, false, false), 1);
    EXPECT_NEAR(X[0], 0.0, 1e-12);
    EXPECT_NEAR(t, kPi / 2.0, 1e-12);
    EXPECT_EQ(arc.IntersectLineWithArc(bottom, right, X, 0.0, 0.0, &t, &dist, false, false), 0);

    // A line without a direction meets nothing.
    const double none[2] = {0.0, 0.0};
    EXPECT_EQ(arc.IntersectLineWithArc(P, none, X, 0.0, 0.0, &t, &dist, false, false), 0);

    // A line that misses, and a point circle.
    const double far[2] = {-5.0, 2.0};
    EXPECT_EQ(arc.IntersectLineWithArc(far, right, X, 0.0, 0.0, &t, &dist, false, false), 0);
    CCircle point(c, s, e, 0.0);
    const double O[2] = {-5.0, 0.0};
    EXPECT_EQ(point.IntersectLineWithArc(O, right, X, 0.0, 0.0, &t, &dist, false, false), 0);
}

TEST(CircleTest, FitWithoutConvergenceIsValidAndTraced)
{
    // Scattered points: the radial residuals stay large and Gauss-Newton only
    // creeps towards its minimum, so 30 iterations do not meet the 1e-12 test.
    const double x[] = {8.0, 8.0, 8.0, 6.0}, y[] = {6.0, 8.0, 2.0, 3.0};
    const std::string before = ReadTraceLog();
    CCircle fit(4, x, y);
    EXPECT_TRUE(fit.IsValid());
    const std::string added = ReadTraceLog().substr(before.size());
    const std::string expected = "7 8.000000 6.000000 0 point in circle error\n"
                                 "7 8.000000 8.000000 1 point in circle error\n"
                                 "7 8.000000 2.000000 2 point in circle error\n"
                                 "7 6.000000 3.000000 3 point in circle error\n"
                                 "Warning: No convergence in est_circ\n"
                                 "13 ";
    EXPECT_EQ(added.substr(0, expected.size()), expected);
    EXPECT_NE(added.find(FormatText("%f %f %f\n", fit.GetCenterX(), fit.GetCenterY(),
                                    fit.GetRadius())),
              std::string::npos);
}

}  // namespace circle_test
