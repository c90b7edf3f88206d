// The curve base and the generic searches, checked against closed-form answers
// on lines, circles and a parabola.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "CurveShapes.h"
#include "geometry/Line.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/Settings.h"

namespace curve_test {

namespace {

constexpr double kPi = kTestPi;
constexpr double kDeg = kPi / 180.0;

double Deg(double degrees) { return degrees * kDeg; }

}  // namespace

TEST(CurveBaseTest, UnimplementedOperationsGiveNoValue)
{
    CTestParabola curve(-1.0, 2.0);
    EXPECT_EQ(curve.GetArcLength(0.0, 0.0), 0.0);
    EXPECT_EQ(curve.GetArea(0.0, 0.0), 0.0);
    EXPECT_EQ(curve.GetSampledLength(100, 0.0, 0.0), 0.0);
    EXPECT_EQ(curve.GetParamAtLength(1.0, 0.0, nullptr), 0.0);
    double centroid[2] = {5.0, 5.0};
    EXPECT_EQ(curve.GetCentroid(centroid, 0.0, 0.0), centroid);
    EXPECT_EQ(centroid[0], 0.0);
    EXPECT_EQ(centroid[1], 0.0);
    double t = 0.25, p[2] = {7.0, 7.0};
    curve.GetPointAtLength(&t, 1.0, p, 10);
    EXPECT_EQ(t, 0.25);
    EXPECT_EQ(p[0], 7.0);

    EXPECT_EQ(curve.GetRefParam(), -1.0);
    EXPECT_EQ(curve.GetPeriod(), -1.0);
    curve.SetRefParam(0.5);
    EXPECT_EQ(curve.GetRefParam(), 0.5);
    curve.SetUnits(0);
    EXPECT_EQ(curve.GetUnits(), 0);
}

TEST(ClosestPointTest, LineInteriorAndEnds)
{
    const double s[2] = {0.0, 0.0}, e[2] = {10.0, 0.0};
    CLine line(s, e);
    struct Case {
        double px, py, qx, t, dist;
    };
    const Case cases[] = {
        {4.0, 3.0, 4.0, 4.0, 3.0},
        {7.5, -2.0, 7.5, 7.5, 2.0},
        // Beyond an end the Newton step points out of the range and stops there.
        {12.0, 1.0, 10.0, 10.0, std::sqrt(5.0)},
        {-2.0, -1.0, 0.0, 0.0, std::sqrt(5.0)},
    };
    for (const Case& c : cases) {
        const double P[2] = {c.px, c.py};
        double Q[2], t = -1.0, d1[2];
        double dist = line.ClosestPoint(P, Q, &t, d1, 0.0, 0.0, 50);
        EXPECT_NEAR(dist, c.dist, 1e-9) << c.px << "," << c.py;
        EXPECT_NEAR(Q[0], c.qx, 1e-9);
        EXPECT_NEAR(Q[1], 0.0, 1e-12);
        EXPECT_NEAR(t, c.t, 1e-9);
        EXPECT_DOUBLE_EQ(d1[0], 1.0);
    }
    // Only the distance asked for.
    const double P[2] = {4.0, 3.0};
    EXPECT_NEAR(line.ClosestPoint(P, nullptr, nullptr, nullptr, 0.0, 0.0, 10), 3.0, 1e-9);
    // A range with a single zero is used as it stands.
    double t = 0.0;
    EXPECT_NEAR(line.ClosestPoint(P, nullptr, &t, nullptr, 0.0, 1.0, 10), std::sqrt(18.0), 1e-9);
    EXPECT_EQ(t, 1.0);
}

TEST(ClosestPointTest, ClosedCurveIsWidenedAndWrapped)
{
    CTestCircle circle(1.0, 1.0, 2.0, 0.0, 2.0 * kPi, true);
    // Just below the seam: found across it and reported inside [start, end).
    const double P[2] = {1.0 + 3.0 * std::cos(-0.2), 1.0 + 3.0 * std::sin(-0.2)};
    double Q[2], t = 0.0;
    // Newton stops once its step is below 1e-7 of the (widened) range.
    EXPECT_NEAR(circle.ClosestPoint(P, Q, &t, nullptr, 0.0, 0.0, 50), 1.0, 1e-9);
    EXPECT_NEAR(t, 2.0 * kPi - 0.2, 1e-6);
    EXPECT_NEAR(Q[0], 1.0 + 2.0 * std::cos(-0.2), 2e-6);
    EXPECT_NEAR(Q[1], 1.0 + 2.0 * std::sin(-0.2), 2e-6);

    // A given range past the end: the result is still wrapped back.
    const double P2[2] = {1.0 + 3.0 * std::cos(0.3), 1.0 + 3.0 * std::sin(0.3)};
    EXPECT_NEAR(circle.ClosestPoint(P2, Q, &t, nullptr, 5.0, 7.5, 50), 1.0, 1e-9);
    EXPECT_NEAR(t, 0.3, 1e-6);

    // A warm start given past the end is wrapped into the range first.
    t = 2.0 * kPi + 0.25;
    EXPECT_NEAR(circle.ClosestPoint(P2, Q, &t, nullptr, 0.0, 0.0, -1), 1.0, 1e-9);
    EXPECT_NEAR(t, 0.3, 1e-6);
}

TEST(ClosestPointTest, NegativeCountStartsFromTheGivenParameter)
{
    // From (0.1, 2) the parabola has two feet: the nearer one at t > 0 and a
    // local one near t = -1.2. A warm start finds the local one, sampling the other.
    CTestParabola parabola(-2.0, 2.0);
    const double P[2] = {0.1, 2.0};
    auto isFoot = [&](double t) {
        double C[2], d[2];
        parabola.Evaluate(C, t, d, nullptr);
        const double e[2] = {P[0] - C[0], P[1] - C[1]};
        return std::fabs(DotProduct(e, d, 2)) < 1e-5;
    };
    double Q[2], warm = -1.1, sampled = 0.0;
    double dWarm = parabola.ClosestPoint(P, Q, &warm, nullptr, 0.0, 0.0, -1);
    double dSampled = parabola.ClosestPoint(P, Q, &sampled, nullptr, 0.0, 0.0, 50);
    EXPECT_TRUE(isFoot(warm)) << warm;
    EXPECT_TRUE(isFoot(sampled)) << sampled;
    EXPECT_LT(warm, -1.0);
    EXPECT_GT(sampled, 1.0);
    EXPECT_LT(dSampled, dWarm);

    // n = -1 without a parameter samples 10 points.
    CTestCircle circle(0.0, 0.0, 1.0, 0.0, kPi, false);
    const double P2[2] = {2.0 * std::cos(1.0), 2.0 * std::sin(1.0)};
    double t = 0.0;
    EXPECT_NEAR(circle.ClosestPoint(P2, Q, nullptr, nullptr, 0.0, 0.0, -1), 1.0, 1e-9);
    EXPECT_GE(circle.evaluations, 10);
    EXPECT_LE(circle.evaluations, 10 + 31);
    // ... and with one it starts there without sampling.
    circle.evaluations = 0;
    t = 0.9;
    EXPECT_NEAR(circle.ClosestPoint(P2, Q, &t, nullptr, 0.0, 0.0, -1), 1.0, 1e-9);
    EXPECT_NEAR(t, 1.0, 1e-6);
    EXPECT_LT(circle.evaluations, 10);
}

TEST(ClosestPointFacingTest, FacingAndFailedSearches)
{
    CTestCircle circle(0.0, 0.0, 1.0, 0.0, 2.0 * kPi, true);
    const double P[2] = {3.0 * std::cos(1.0), 3.0 * std::sin(1.0)};
    const double out[2] = {std::cos(1.0), std::sin(1.0)};
    const double in[2] = {-out[0], -out[1]};
    double Q[2], t = 0.0;
    EXPECT_NEAR(circle.ClosestPointFacing(P, out, Q, &t, nullptr, 0.0, 0.0, 50, 0), 2.0, 1e-9);
    EXPECT_NEAR(t, 1.0, 1e-6);
    // Only samples whose normals face away: the distance plus 10000.
    EXPECT_NEAR(circle.ClosestPointFacing(P, in, Q, &t, nullptr, 0.0, 0.0, 50, 0), 10002.0, 1e-6);

    // On a line the normal of the direction (1, 0) is (0, -1).
    const double s[2] = {0.0, 0.0}, e[2] = {10.0, 0.0};
    CLine line(s, e);
    const double below[2] = {4.0, -2.0}, down[2] = {0.0, -1.0}, up[2] = {0.0, 1.0};
    EXPECT_NEAR(line.ClosestPointFacing(below, down, Q, &t, nullptr, 0.0, 0.0, 50, 0), 2.0, 1e-9);
    EXPECT_NEAR(t, 4.0, 1e-9);
    EXPECT_GT(line.ClosestPointFacing(below, up, Q, &t, nullptr, 0.0, 0.0, 50, 0), 1000.0);
}

TEST(ClosestPointFacingTest, WarmStartNeedsAFacingNormal)
{
    CTestCircle circle(0.0, 0.0, 1.0, 0.0, 2.0 * kPi, true);
    const double P[2] = {3.0 * std::cos(1.0), 3.0 * std::sin(1.0)};
    const double v[2] = {std::cos(1.0), std::sin(1.0)};
    double Q[2], t = 1.2;
    EXPECT_NEAR(circle.ClosestPointFacing(P, v, Q, &t, nullptr, 0.0, 0.0, -1, 0), 2.0, 1e-9);
    EXPECT_LT(circle.evaluations, 40);
    // cos(1) < 0.707 at t = 2: the search samples 400 points instead.
    circle.evaluations = 0;
    t = 2.0;
    EXPECT_NEAR(circle.ClosestPointFacing(P, v, Q, &t, nullptr, 0.0, 0.0, -1, 0), 2.0, 1e-9);
    EXPECT_GE(circle.evaluations, 400);
    EXPECT_NEAR(t, 1.0, 1e-6);
}

TEST(ClosestPointFacingTest, TangentCorrectionMovesToTheFacingPoint)
{
    // From (3, 0) the foot is at angle 0, but the wanted normal points at 40
    // degrees (cos 40 < 0.866).
    CTestCircle circle(0.0, 0.0, 1.0, 0.0, 2.0 * kPi, true);
    const double P[2] = {3.0, 0.0};
    const double v[2] = {std::cos(Deg(40)), std::sin(Deg(40))};
    double Q[2], t = 0.0;
    EXPECT_NEAR(circle.ClosestPointFacing(P, v, Q, &t, nullptr, 0.0, 0.0, 100, 0), 10002.0, 1e-6);
    EXPECT_NEAR(t, 0.0, 1e-7);

    double d1[2];
    double dist = circle.ClosestPointFacing(P, v, Q, &t, d1, 0.0, 0.0, 100, 1);
    EXPECT_NEAR(t, Deg(40), 2e-5);
    EXPECT_NEAR(Q[0], std::cos(t), 1e-12);
    EXPECT_NEAR(Q[1], std::sin(t), 1e-12);
    EXPECT_NEAR(d1[0], -std::sin(t), 1e-12);
    EXPECT_NEAR(dist, std::hypot(3.0 - Q[0], Q[1]), 1e-12);
}

TEST(IntersectLineTest, CrossingsOfACircle)
{
    CTestCircle circle(0.0, 0.0, 1.0, 0.0, 2.0 * kPi, true);
    const double P[2] = {-3.0, 0.5}, D[2] = {1.0, 0.0};
    const double c30 = std::cos(Deg(30));
    double X[2], t = 0.0, dist = 0.0;

    // The bisection stops at 1e-7 of the range: parameters are good to about 2e-6.
    // The middle third of the range brackets the crossing at 150 degrees.
    ASSERT_EQ(circle.IntersectLine(P, D, X, 0.0, 0.0, &t, &dist, false, false), 1);
    EXPECT_NEAR(t, Deg(150), 2e-6);
    EXPECT_NEAR(X[0], -c30, 2e-6);
    EXPECT_NEAR(X[1], 0.5, 2e-6);
    EXPECT_NEAR(dist, 3.0 - c30, 2e-6);

    // Forward: the crossing farthest along D.
    ASSERT_EQ(circle.IntersectLine(P, D, X, 0.0, 0.0, &t, &dist, true, false), 1);
    EXPECT_NEAR(t, Deg(30), 2e-6);
    EXPECT_NEAR(X[0], c30, 2e-6);
    EXPECT_NEAR(dist, 3.0 + c30, 2e-6);

    // A start parameter near a crossing brackets that one first.
    t = 0.55;
    ASSERT_EQ(circle.IntersectLine(P, D, X, 0.0, 0.0, &t, &dist, false, true), 1);
    EXPECT_NEAR(t, Deg(30), 2e-6);
}

TEST(IntersectLineTest, ScanTakesTheFirstCrossingInParameterOrder)
{
    // y = -0.9 crosses the unit circle at about 244 and 296 degrees; the middle
    // third [120, 240] lies wholly above it, so the scan decides.
    CTestCircle circle(0.0, 0.0, 1.0, 0.0, 2.0 * kPi, true);
    const double P[2] = {-3.0, -0.9}, D[2] = {1.0, 0.0};
    const double first = 2.0 * kPi + std::atan2(-0.9, -std::sqrt(0.19));
    double X[2], t = 0.0;
    ASSERT_EQ(circle.IntersectLine(P, D, X, 0.0, 0.0, &t, nullptr, false, false), 1);
    EXPECT_NEAR(t, first, 2e-6);
    EXPECT_NEAR(X[0], -std::sqrt(0.19), 2e-6);
    EXPECT_NEAR(X[1], -0.9, 2e-6);
}

TEST(IntersectLineTest, MissesLeaveTheOutputs)
{
    CTestCircle circle(0.0, 0.0, 1.0, 0.0, 2.0 * kPi, true);
    const double D[2] = {1.0, 0.0};
    struct Case {
        double px, py;
        bool forward;
    };
    // Above the circle; and forward with both crossings well behind P.
    const Case cases[] = {{-3.0, 2.0, false}, {-3.0, 2.0, true}, {3.0, 0.5, true}};
    for (const Case& c : cases) {
        const double P[2] = {c.px, c.py};
        double X[2] = {7.0, 7.0}, t = 0.5, dist = 0.0;
        EXPECT_EQ(circle.IntersectLine(P, D, X, 0.0, 0.0, &t, &dist, c.forward, false), 0);
        EXPECT_EQ(dist, 10000.0);
        EXPECT_EQ(X[0], 7.0);
        EXPECT_EQ(t, 0.5);
    }
}

TEST(IntersectLineTest, LineCrossesLine)
{
    const double s[2] = {0.0, 0.0}, e[2] = {4.0, 0.0};
    CLine line(s, e);
    const double P[2] = {1.0, -1.0}, D[2] = {0.0, 1.0};
    double X[2], t = 0.0, dist = 0.0;
    ASSERT_EQ(line.IntersectLine(P, D, X, 0.0, 0.0, &t, &dist, false, false), 1);
    EXPECT_NEAR(t, 1.0, 1e-6);
    EXPECT_NEAR(X[0], 1.0, 1e-6);
    EXPECT_NEAR(dist, 1.0, 1e-12);
}

TEST(PointAtDistanceTest, CrossingsAndNearerEnds)
{
    const double s[2] = {0.0, 0.0}, e[2] = {10.0, 0.0};
    CLine line(s, e);
    const double origin[2] = {0.0, 0.0}, middle[2] = {5.0, 0.0};
    struct Case {
        const double* centre;
        double r, a, b;
        int result;
        double t;
    };
    const Case cases[] = {
        {origin, 3.0, 0.0, 0.0, 1, 3.0},
        {origin, 3.0, 10.0, 0.0, 1, 3.0},   // a reversed range is swapped
        {origin, 20.0, 0.0, 0.0, 0, 10.0},  // beyond both ends: the end nearer the circle
        {middle, 0.0, 0.0, 0.0, 0, 10.0},   // no sign change, equally near: b
        {origin, 3.0, 2.0, 2.0, 0, 2.0},    // an empty range gives its point
    };
    for (const Case& c : cases) {
        double X[2], t = -1.0, d1[2] = {0.0, 0.0};
        EXPECT_EQ(line.PointAtDistance(c.centre, c.r, X, c.a, c.b, &t, d1), c.result) << c.r;
        EXPECT_NEAR(t, c.t, 1e-6) << c.r;
        EXPECT_NEAR(X[0], c.t, 1e-6);
        EXPECT_EQ(d1[0], 1.0);
    }
}

TEST(PointAtChordTest, ChordOnACircle)
{
    CTestCircle circle(0.0, 0.0, 1.0, 0.0, kPi, false);
    double X[2] = {7.0, 7.0}, t = 7.0;
    // Chord 1 on the unit circle spans 60 degrees.
    ASSERT_TRUE(circle.PointAtChord(1.0, 0.0, kPi, X, &t));
    EXPECT_NEAR(t, kPi / 3.0, 2e-5);
    EXPECT_NEAR(std::hypot(X[0] - 1.0, X[1]), 1.0, 1e-5);

    // Longer than the chord to b: false with the point at b.
    EXPECT_FALSE(circle.PointAtChord(3.0, 0.0, kPi, X, &t));
    EXPECT_EQ(t, kPi);
    EXPECT_NEAR(X[0], -1.0, 1e-12);

    // Too short a range: false, nothing written.
    X[0] = 7.0;
    t = 7.0;
    EXPECT_FALSE(circle.PointAtChord(0.1, 1.0, 1.0 + 1e-6, X, &t));
    EXPECT_EQ(X[0], 7.0);
    EXPECT_EQ(t, 7.0);
}

TEST(FindExtremePointTest, TurningPointAndReferenceParameter)
{
    CTestParabola parabola(-1.0, 1.7);
    const double up[2] = {0.0, 2.0};  // not unit: normalised by the search
    double t = 5.0, X[2];
    EXPECT_EQ(parabola.FindExtremePoint(up, &t, X, 0.0, 0.0, 0, false), 1);
    EXPECT_NEAR(t, 0.0, 1e-4);
    EXPECT_NEAR(X[1], t * t, 1e-15);
    EXPECT_EQ(parabola.GetRefParam(), -1.0);

    EXPECT_EQ(parabola.FindExtremePoint(up, &t, nullptr, 0.0, 0.0, 1, false), 1);
    EXPECT_EQ(parabola.GetRefParam(), t);
}

TEST(FindExtremePointTest, NoTurningPointAndFallback)
{
    CTestParabola parabola(-1.0, 1.7);
    const double right[2] = {1.0, 0.0};
    double t = 5.0, X[2] = {7.0, 7.0};
    EXPECT_EQ(parabola.FindExtremePoint(right, &t, X, 0.0, 0.0, 1, false), 0);
    EXPECT_EQ(t, 5.0);
    EXPECT_EQ(X[0], 7.0);
    // The fallback gives the end lying less far along v and leaves the
    // reference parameter alone, even in mode 1.
    EXPECT_EQ(parabola.FindExtremePoint(right, &t, X, 0.0, 0.0, 1, true), 1);
    EXPECT_EQ(t, -1.0);
    EXPECT_EQ(X[0], -1.0);
    EXPECT_EQ(parabola.GetRefParam(), -1.0);
    const double left[2] = {-1.0, 0.0};
    EXPECT_EQ(parabola.FindExtremePoint(left, &t, X, 0.0, 0.0, 0, true), 1);
    EXPECT_EQ(t, 1.7);
}

TEST(FindExtremePointTest, ModeMinusOneWidensAClosedCurve)
{
    // The tangent is perpendicular to v at -10 and 170 degrees.
    CTestCircle circle(0.0, 0.0, 1.0, 0.0, 2.0 * kPi, true);
    const double v[2] = {std::cos(Deg(-10)), std::sin(Deg(-10))};
    double t = 0.0;
    ASSERT_EQ(circle.FindExtremePoint(v, &t, nullptr, 0.0, 0.0, 0, false), 1);
    EXPECT_NEAR(t, Deg(170), 1e-4);
    // Widened by period / 8 the scan meets -10 degrees first; not wrapped.
    ASSERT_EQ(circle.FindExtremePoint(v, &t, nullptr, 0.0, 0.0, -1, false), 1);
    EXPECT_NEAR(t, Deg(-10), 1e-4);
}

TEST(MatchTanTest, TangentDirectionAndSense)
{
    CTestCircle circle(0.0, 0.0, 1.0, 0.0, 2.0 * kPi, true);
    const double v[2] = {-1.0, 1.0};
    double t = 0.0, X[2];
    ASSERT_EQ(circle.MatchTan(v, &t, X, 0.0, 0.0, false), 1);
    EXPECT_NEAR(t, Deg(45), 2e-5);
    EXPECT_NEAR(X[0], std::cos(t), 1e-12);

    // Opposite to every tangent of a line: no match.
    const double s[2] = {0.0, 0.0}, e[2] = {4.0, 0.0};
    CLine line(s, e);
    const double back[2] = {-1.0, 0.0};
    t = 9.0;
    EXPECT_EQ(line.MatchTan(back, &t, X, 0.0, 0.0, false), 0);
    EXPECT_EQ(t, 9.0);
}

TEST(MatchTanTest, TraceFlagWritesTheProgress)
{
    const double s[2] = {0.0, 0.0}, e[2] = {4.0, 0.0};
    CLine line(s, e);
    const double back[2] = {-1.0, 0.0};
    double t = 0.0;
    const std::string before = ReadTraceLog();
    line.MatchTan(back, &t, nullptr, 0.0, 0.0, false);
    EXPECT_EQ(ReadTraceLog(), before);
    line.MatchTan(back, &t, nullptr, 0.0, 0.0, true);
    EXPECT_EQ(ReadTraceLog(), before + "MatchTan did not find bracket!\n");

    CTestCircle circle(0.0, 0.0, 1.0, 0.0, 2.0 * kPi, true);
    const double v[2] = {-1.0, 1.0};
    const std::string mid = ReadTraceLog();
    ASSERT_EQ(circle.MatchTan(v, &t, nullptr, 0.0, 0.0, true), 1);
    EXPECT_EQ(ReadTraceLog().compare(0, mid.size() + 29, mid + "MatchTan found it.  dot produ"), 0);
}

TEST(SearchExtremePointTest, FarthestPointAlongDirection)
{
    CTestParabola parabola(-1.0, 1.7);
    const double down[2] = {0.0, -3.0};
    double t = 5.0, X[2];
    ASSERT_EQ(parabola.SearchExtremePoint(down, &t, X, 0.0, 0.0, false), 1);
    EXPECT_NEAR(t, 0.0, 1e-4);
    EXPECT_NEAR(X[0], t, 1e-15);
}

TEST(MaxNormalDistanceTest, ThicknessBetweenLineAndArc)
{
    // Normals of the line y = 0 meet the upper half of the circle about (5, -1)
    // with radius 4 at the height -1 + sqrt(16 - (x - 5)^2): largest, 3, at x = 5.
    const double s[2] = {0.0, 0.0}, e[2] = {10.0, 0.0};
    CLine side(s, e);
    CTestCircle arc(5.0, -1.0, 4.0, 0.0, kPi, false);
    double X[2], t = 0.0;
    EXPECT_NEAR(side.MaxNormalDistance(&arc, X, 0, &t, 0.0, 0.0, 0.0, 0.0), 3.0, 1e-6);
    EXPECT_NEAR(t, 5.0, 1e-2);
    // Mode 0: the point is midway between the two sides.
    EXPECT_NEAR(X[0], 5.0, 1e-2);
    EXPECT_NEAR(X[1], 1.5, 1e-4);

    // Mode 1: twice the distance, the point on this curve.
    EXPECT_NEAR(side.MaxNormalDistance(&arc, X, 1, &t, 0.0, 0.0, 0.0, 0.0), 6.0, 2e-6);
    EXPECT_NEAR(X[1], 0.0, 1e-12);
}

TEST(MaxNormalDistanceTest, NonZeroModesShrinkTheWholeRange)
{
    // B rises from 1.1 above A's start to 2.1 above its end, so the largest normal
    // distance lies at A's end; a non-zero mode searches only the inner 98 %.
    const double s[2] = {0.0, 0.0}, e[2] = {10.0, 0.0};
    CLine side(s, e);
    const double bs[2] = {-1.0, 1.0}, be[2] = {11.0, 2.2};
    CLine other(bs, be);
    double X[2], t = 0.0;
    EXPECT_NEAR(side.MaxNormalDistance(&other, X, 0, &t, 0.0, 0.0, 0.0, 0.0), 2.1, 1e-5);
    EXPECT_NEAR(t, 10.0, 1e-9);
    EXPECT_NEAR(side.MaxNormalDistance(&other, X, 1, &t, 0.0, 0.0, 0.0, 0.0), 2.0 * 2.09, 2e-5);
    EXPECT_NEAR(t, 9.9, 1e-9);
    EXPECT_NEAR(X[0], 9.9, 1e-9);
    EXPECT_NEAR(side.MaxNormalDistance(&other, X, 2, &t, 0.0, 0.0, 0.0, 0.0), 2.09, 1e-5);
    EXPECT_NEAR(t, 9.9, 1e-9);
    // A given range is used as it stands, whatever the mode.
    EXPECT_NEAR(side.MaxNormalDistance(&other, X, 1, &t, 0.0, 5.0, 0.0, 0.0), 2.0 * 1.6, 2e-5);
    EXPECT_NEAR(t, 5.0, 1e-9);
}

TEST(MaxNormalDistanceTest, FailureResults)
{
    const double s[2] = {0.0, 0.0}, e[2] = {10.0, 0.0};
    CLine side(s, e);
    double X[2];
    EXPECT_EQ(side.MaxNormalDistance(nullptr, X, 0, nullptr, 0.0, 0.0, 0.0, 0.0), -1.0);
    // The other side lies farther than half the chord away.
    const double fs[2] = {0.0, 100.0}, fe[2] = {10.0, 100.0};
    CLine far(fs, fe);
    EXPECT_EQ(side.MaxNormalDistance(&far, X, 0, nullptr, 0.0, 0.0, 0.0, 0.0), -1e20);
}

TEST(CurveTraceTest, SegmentsAlternateRecords8And9)
{
    const double s[2] = {0.0, 0.0}, e[2] = {3.0, 0.0};
    CLine line(s, e);
    const std::string before = ReadTraceLog();
    line.Trace(3, 0.0, 0.0);
    EXPECT_EQ(ReadTraceLog(), before +
                                  "8 0.000000 0.000000 1.000000 0.000000\n"
                                  "9 1.000000 0.000000 2.000000 0.000000\n"
                                  "8 2.000000 0.000000 3.000000 0.000000\n");
}

}  // namespace curve_test
