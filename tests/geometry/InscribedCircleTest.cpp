#include "geometry/InscribedCircle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "geometry/Line.h"
#include "geometry/Settings.h"
#include "platform/TextFile.h"
#include "tests/geometry/AirfoilShapes.h"
#include "tests/geometry/TraceLog.h"

namespace inscribed_circle_test {

namespace {

int CountLines(const std::string& log, const std::string& text)
{
    int count = 0;
    for (size_t pos = log.find(text); pos != std::string::npos; pos = log.find(text, pos + 1))
        ++count;
    return count;
}

class InscribedTest : public CTraceLogTest {};

}  // namespace

TEST_F(InscribedTest, ParallelSidesGiveTheMidwayCircle)
{
    // B runs the other way, as the second side of a section does.
    const double a0[2] = {0.0, 0.0}, a1[2] = {10.0, 0.0};
    const double b0[2] = {10.0, 2.0}, b1[2] = {0.0, 2.0};
    CLine A(a0, a1), B(b0, b1);
    for (double tA : {0.5, 3.0, 7.25, 9.5}) {
        double c[2], pA[2], pB[2], r = 0.0, tB = -1.0;
        DeleteTraceLog();
        DebugLevel = 8;
        EXPECT_EQ(kInscribedConverged, InscribedCircle(&A, &B, c, pA, pB, &r, tA, 0.0, 0.0, &tB))
            << tA;
        EXPECT_NEAR(tA, c[0], 1e-12);
        EXPECT_NEAR(1.0, c[1], 1e-12);
        EXPECT_NEAR(1.0, r, 1e-12);
        EXPECT_NEAR(tA, pB[0], 1e-9);
        EXPECT_NEAR(10.0 - tA, tB, 1e-9);
        // The contact segments are traced once each.
        const std::string log = "\n" + ReadTraceLog();
        EXPECT_EQ(1, CountLines(log, "\n8 ")) << log;
        EXPECT_EQ(0, CountLines(log, "NO CONVERGE"));
    }
}

TEST_F(InscribedTest, CircleBetweenLineAndArcMeetsTheToleranceOfItsUnits)
{
    // Tangent to y = 0 at (1, 0) and to the unit circle about (0, 3): radius 9 / 8.
    for (unsigned char units : {1, 0}) {
        const double a0[2] = {-5.0, 0.0}, a1[2] = {5.0, 0.0};
        CLine A(a0, a1);
        A.SetUnits(units);
        CFunctionCurve B(CircleFunction(0.0, 3.0, 1.0), kSectionPi, 2.0 * kSectionPi);
        double c[2], pA[2], pB[2], r = 0.0;
        EXPECT_EQ(kInscribedConverged, InscribedCircle(&A, &B, c, pA, pB, &r, 6.0, 0.0, 0.0));
        const double tolerance = units ? 1e-7 : 2.5e-6;
        EXPECT_NEAR(1.125, r, tolerance);
        EXPECT_NEAR(1.0, c[0], 1e-12);
        EXPECT_NEAR(1.125, c[1], tolerance);
        // Both contacts lie on the circle found.
        EXPECT_NEAR(r, std::hypot(pB[0] - c[0], pB[1] - c[1]), tolerance);
    }
}

TEST_F(InscribedTest, CircleBeyondTheRangeOfBIsOffTheEdge)
{
    const double a0[2] = {0.0, 0.0}, a1[2] = {10.0, 0.0};
    const double b0[2] = {2.0, 1.0}, b1[2] = {8.0, 1.0};
    CLine A(a0, a1), B(b0, b1);
    double c[2], pA[2], pB[2], r = 0.0;
    EXPECT_EQ(kInscribedOffEdge, InscribedCircle(&A, &B, c, pA, pB, &r, 0.5, 0.0, 0.0));
    EXPECT_EQ(kInscribedOffEdge, InscribedCircle(&A, &B, c, pA, pB, &r, 9.0, 0.0, 0.0));
    // A range on B given backwards is the same range.
    EXPECT_EQ(kInscribedOffEdge, InscribedCircle(&A, &B, c, pA, pB, &r, 5.0, 1.0, 0.0));
    EXPECT_EQ(kInscribedConverged, InscribedCircle(&A, &B, c, pA, pB, &r, 5.0, 6.0, 0.0));
    EXPECT_NEAR(5.0, c[0], 1e-9);
    EXPECT_NEAR(0.5, r, 1e-9);
}

TEST_F(InscribedTest, ChainBetweenTwoCurvesStoresMidwayCentres)
{
    // B reaches past A at both ends, so no circle touches it at an end.
    const double a0[2] = {0.0, 0.0}, a1[2] = {10.0, 0.0};
    const double b0[2] = {11.0, 2.0}, b1[2] = {-1.0, 2.0};
    CLine A(a0, a1), B(b0, b1);
    std::vector<double> x(11), y(11);
    ASSERT_EQ(11, InscribedCircleChain(11, &A, &B, x.data(), y.data(), 0.0, 0.0, 0.0, 0.0, 0));
    for (int i = 0; i < 11; ++i) {
        EXPECT_NEAR(i, x[i], 1e-9);
        EXPECT_NEAR(1.0, y[i], 1e-9);
    }
    // Marching the other way along A gives the same centres in reverse.
    ASSERT_EQ(11, InscribedCircleChain(11, &A, &B, x.data(), y.data(), 10.0, 0.0, 0.0, 0.0, 0));
    EXPECT_NEAR(10.0, x[0], 1e-9);
    EXPECT_NEAR(0.0, x[10], 1e-9);
}

TEST_F(InscribedTest, ChainRefusesWhatItCannotMarchOn)
{
    // A curve that reports itself as an arc (type 2) or a point circle (type 3).
    struct CArcLike : CFunctionCurve {
        CArcLike(int type) : CFunctionCurve(CircleFunction(0.0, 0.0, 1.0), 0.0, 1.0), m_type(type) {}
        int GetType() const override { return m_type; }
        int m_type;
    };
    const double a0[2] = {0.0, 0.0}, a1[2] = {10.0, 0.0};
    const double b0[2] = {10.0, 2.0}, b1[2] = {0.0, 2.0};
    CLine A(a0, a1), B(b0, b1);
    CArcLike arc(CCurve::kArc), point(CCurve::kPointCircle);
    std::vector<double> x(5), y(5);
    EXPECT_EQ(0, InscribedCircleChain(0, &A, &B, x.data(), y.data(), 0, 0, 0, 0, 0));
    EXPECT_EQ(0, InscribedCircleChain(5, nullptr, &B, x.data(), y.data(), 0, 0, 0, 0, 0));
    EXPECT_EQ(0, InscribedCircleChain(5, &A, nullptr, x.data(), y.data(), 0, 0, 0, 0, 0));
    EXPECT_EQ(0, InscribedCircleChain(5, &A, &B, nullptr, y.data(), 0, 0, 0, 0, 0));
    EXPECT_EQ(0, InscribedCircleChain(5, &arc, &B, x.data(), y.data(), 0, 0, 0, 0, 0));
    EXPECT_EQ(0, InscribedCircleChain(5, &point, &B, x.data(), y.data(), 0, 0, 0, 0, 0));
    // The same sides as lines are marched on.
    EXPECT_EQ(5, InscribedCircleChain(5, &A, &B, x.data(), y.data(), 0, 0, 0, 0, 0));
}

TEST_F(InscribedTest, FirstCircleOffTheEdgeMovesTheStartInwards)
{
    // B begins at x = 0.03: the circle at A's start misses it. The first restart
    // moves the start by a fiftieth of a step (to 0.02, still off), the second by a
    // twenty-fifth of the new step, which fits.
    const double a0[2] = {0.0, 0.0}, a1[2] = {10.0, 0.0};
    const double b0[2] = {0.03, 1.0}, b1[2] = {20.0, 1.0};
    CLine A(a0, a1), B(b0, b1);
    std::vector<double> x(11), y(11);
    DebugLevel = 8;
    ASSERT_EQ(11, InscribedCircleChain(11, &A, &B, x.data(), y.data(), 0.0, 0.0, 0.0, 0.0, 0));
    const double second = 0.02 + (10.0 - 0.02) / 10.0 / 25.0;
    EXPECT_NEAR(second, x[0], 1e-9);
    EXPECT_NEAR(10.0, x[10], 1e-9);
    EXPECT_NEAR((10.0 - second) / 10.0, x[1] - x[0], 1e-9);
    EXPECT_EQ(2, CountLines(ReadTraceLog(), "OFF_EDGE"));
}

TEST_F(InscribedTest, ChainGivesUpAfterFiftyRestarts)
{
    const double a0[2] = {0.0, 0.0}, a1[2] = {1.0, 0.0};
    const double b0[2] = {5.0, 1.0}, b1[2] = {6.0, 1.0};
    CLine A(a0, a1), B(b0, b1);
    std::vector<double> x(11), y(11);
    DebugLevel = 8;
    EXPECT_EQ(0, InscribedCircleChain(11, &A, &B, x.data(), y.data(), 0.0, 0.0, 0.0, 0.0, 0));
    EXPECT_EQ(51, CountLines(ReadTraceLog(), "OFF_EDGE"));
}

TEST_F(InscribedTest, ChainEndsAfterRepeatedOffEdgeCircles)
{
    // B ends at x = 6: the march stops near there instead of storing bad centres.
    const double a0[2] = {0.0, 0.0}, a1[2] = {10.0, 0.0};
    const double b0[2] = {0.0, 1.0}, b1[2] = {6.0, 1.0};
    CLine A(a0, a1), B(b0, b1);
    std::vector<double> x(11), y(11);
    const int count = InscribedCircleChain(11, &A, &B, x.data(), y.data(), 0.0, 0.0, 0.0, 0.0, 0);
    ASSERT_GE(count, 7);
    EXPECT_LT(count, 11);
    for (int i = 0; i < count; ++i) {
        EXPECT_NEAR(0.5, y[i], 1e-9);
        EXPECT_LE(x[i], 6.0 + 1e-9);
    }
}

TEST_F(InscribedTest, OnePointChainTakesItsSampleNearTheEnd)
{
    const double a0[2] = {0.0, 0.0}, a1[2] = {10.0, 0.0};
    const double b0[2] = {0.0, 2.0}, b1[2] = {20.0, 2.0};
    CLine A(a0, a1), B(b0, b1);
    double x = 0.0, y = 0.0;
    ASSERT_EQ(1, InscribedCircleChain(1, &A, &B, &x, &y, 0.0, 0.0, 0.0, 0.0, 0));
    EXPECT_NEAR(9.0, x, 1e-9);
    EXPECT_NEAR(1.0, y, 1e-9);

    // When that one circle is off the edge there is no step to restart with:
    // refused with a warning, never a division by zero.
    const double c0[2] = {9.5, 2.0};
    CLine C(c0, b1);
    DeleteTraceLog();
    DebugLevel = 0;
    EXPECT_EQ(0, InscribedCircleChain(1, &A, &C, &x, &y, 0.0, 0.0, 0.0, 0.0, 0));
    EXPECT_NE(std::string::npos, ReadTraceLog().find("InscribedCircleChain"));
}

TEST_F(InscribedTest, SameCurveChainEndsWhereItsLineMeetsTheCurve)
{
    // A stadium end: the centres run along y = 0 to the centre of the nose circle,
    // where the line of the centres meets the nose closer than the radius.
    const double lower = 3.0;
    CFunctionCurve U(StadiumFunction(lower), 0.0, lower + kSectionPi + 3.0);
    const double tR = lower + kSectionPi / 2.0;
    const double w = 0.05 * U.GetEndParam();
    std::vector<double> x(20), y(20);
    const int count = InscribedCircleChain(20, &U, &U, x.data(), y.data(), 0.0, tR - w, tR + w,
                                           U.GetEndParam(), 0);
    ASSERT_GE(count, 10);
    EXPECT_NEAR(3.0, x[0], 0.01);
    for (int i = 0; i < count; ++i) {
        EXPECT_NEAR(0.0, y[i], 1e-7) << i;
        if (i > 0) {
            EXPECT_LT(x[i], x[i - 1]) << i;
        }
    }
    EXPECT_NEAR(0.0, x[count - 1], 1e-6);
}

TEST_F(InscribedTest, CamberPointsFollowTheCamberLineIntoTheNose)
{
    // The leading-edge window of a NACA 4412 section, in both directions of travel:
    // the centres lie on the camber line (to the small offset of inscribed circles
    // from it) and end about one leading-edge radius (1.1019 t^2) behind the nose.
    const CNacaSection naca(0.04, 0.4, 0.12);
    const double rLE = 1.1019 * 0.12 * 0.12;
    for (bool clockwise : {false, true}) {
        const double le = clockwise ? naca.Period() - naca.LeParam() : naca.LeParam();
        CFunctionCurve W(naca.Function(clockwise), le - 0.5, le + 0.5);
        std::vector<double> x(20), y(20);
        const int count = W.CamberPoints(20, x.data(), y.data(), 0);
        ASSERT_GE(count, 10) << clockwise;
        for (int i = 0; i < count; ++i)
            EXPECT_NEAR(naca.Camber(x[i]), y[i], 1e-4) << clockwise << " " << i;
        EXPECT_GT(x[0], 0.05);
        EXPECT_NEAR(rLE, x[count - 1], 0.2 * rLE);
    }
}

TEST_F(InscribedTest, CamberPointsWithTheEndFlagEndAtTheReferencePoint)
{
    // With the end flag the chain ends one circle radius from the reference point,
    // on the line from it through the centre before; a reference point off the
    // nose pulls the end towards it.
    const CNacaSection naca(0.04, 0.4, 0.12);
    const double le = naca.LeParam();
    double lastY[3] = {0.0, 0.0, 0.0};
    const double offsets[3] = {0.0, 0.03, -0.03};
    for (int k = 0; k < 3; ++k) {
        CFunctionCurve W(naca.Function(false), le - 0.5, le + 0.5);
        W.SetRefParam(le + offsets[k]);
        double R[2];
        W.Evaluate(R, le + offsets[k], nullptr, nullptr);
        std::vector<double> x(20), y(20);
        DebugLevel = 8;
        const int count = W.CamberPoints(20, x.data(), y.data(), 1);
        ASSERT_GE(count, 10);
        const double P[2] = {x[count - 1], y[count - 1]};
        const double B[2] = {x[count - 2], y[count - 2]};
        // On the line from R through the centre before.
        const double u[2] = {P[0] - R[0], P[1] - R[1]}, v[2] = {B[0] - R[0], B[1] - R[1]};
        EXPECT_NEAR(0.0, (u[0] * v[1] - u[1] * v[0]) / std::hypot(v[0], v[1]), 1e-12);
        // At about the radius of the circle there.
        double Q[2];
        const double r = W.ClosestPoint(P, Q, nullptr, nullptr, 0.0, 0.0, 200);
        EXPECT_NEAR(r, std::hypot(u[0], u[1]), 0.05 * r);
        lastY[k] = P[1];
    }
    EXPECT_LT(lastY[1], lastY[0]);
    EXPECT_GT(lastY[2], lastY[0]);
    EXPECT_NE(std::string::npos, ReadTraceLog().find(" F\n"));
}

TEST_F(InscribedTest, CamberPointsTakeTheReverseChainWhenItIsLonger)
{
    // A stadium end with a short lower side: marching from the start reaches the
    // nose after few centres; marching from the end along the long upper side
    // stores more, and those are returned.
    const double lower = 0.5;
    CFunctionCurve U(StadiumFunction(lower), 0.0, lower + kSectionPi + 3.0);
    const double s = U.GetStartParam(), e = U.GetEndParam();
    // The edge point: farthest across the chord from (0.5, -1) to (3, 1).
    const double dir[2] = {-2.0 / std::hypot(2.0, 2.5), 2.5 / std::hypot(2.0, 2.5)};
    double tR = 0.0;
    ASSERT_TRUE(U.FindExtremePoint(dir, &tR, nullptr, s, e, 0, false));
    const double w = 0.05 * (e - s);
    std::vector<double> fx(20), fy(20), rx(20), ry(20), x(20), y(20);
    const int forward =
        InscribedCircleChain(20, &U, &U, fx.data(), fy.data(), s, tR - w, tR + w, e, 0);
    const int reverse =
        InscribedCircleChain(20, &U, &U, rx.data(), ry.data(), e, tR + w, tR - w, s, 0);
    ASSERT_LT(forward, 10);
    ASSERT_GT(reverse, forward);
    ASSERT_EQ(reverse, U.CamberPoints(20, x.data(), y.data(), 0));
    for (int i = 0; i < reverse; ++i) {
        EXPECT_EQ(rx[i], x[i]);
        EXPECT_EQ(ry[i], y[i]);
    }
}

TEST_F(InscribedTest, CamberPointsRefuseArcsAndBadArguments)
{
    struct CArcLike : CFunctionCurve {
        CArcLike(int type) : CFunctionCurve(CircleFunction(0.0, 0.0, 1.0), 0.0, 3.0), m_type(type) {}
        int GetType() const override { return m_type; }
        int m_type;
    };
    CArcLike arc(CCurve::kArc), point(CCurve::kPointCircle), other(CCurve::kNurbs);
    std::vector<double> x(20), y(20);
    EXPECT_EQ(0, arc.CamberPoints(20, x.data(), y.data(), 0));
    EXPECT_EQ(0, point.CamberPoints(20, x.data(), y.data(), 0));
    EXPECT_EQ(0, other.CamberPoints(0, x.data(), y.data(), 0));
    EXPECT_EQ(0, other.CamberPoints(20, nullptr, y.data(), 0));
    EXPECT_GT(other.CamberPoints(20, x.data(), y.data(), 0), 0);
}

TEST_F(InscribedTest, EndFlagWithoutReferencePointSearchesTheEnd)
{
    // A window whose reference parameter was never set has no point to end at: the
    // chain then finds the end itself, as without the flag.
    const CNacaSection naca(0.0, 0.4, 0.12);
    const double le = naca.LeParam();
    CFunctionCurve W(naca.Function(false), le - 0.5, le + 0.5);
    std::vector<double> x(20), y(20), xf(20), yf(20);
    const int plain = W.CamberPoints(20, x.data(), y.data(), 0);
    ASSERT_EQ(plain, W.CamberPoints(20, xf.data(), yf.data(), 1));
    for (int i = 0; i < plain; ++i) {
        EXPECT_EQ(x[i], xf[i]);
        EXPECT_NEAR(0.0, yf[i], 1e-6);
    }
}

}  // namespace inscribed_circle_test
