#include <gtest/gtest.h>

#include <cmath>

#include "CurveShapes.h"
#include "geometry/Line.h"
#include "geometry/SubCurve.h"
#include "geometry/Transform.h"
#include "platform/BinaryArchive.h"

namespace sub_curve_test {

namespace {

constexpr double kPi = kTestPi;

// A closed base whose sampled length echoes its arguments, to see what a
// window forwards.
class CEchoCircle : public CTestCircle {
public:
    using CTestCircle::CTestCircle;
    double GetSampledLength(int n, double a, double b) const override
    {
        return n + 10.0 * a + 100.0 * b;
    }
};

void ExpectSamePoint(const CCurve& window, double t, const CCurve& base, double tBase)
{
    double p[2], q[2], dp[2], dq[2];
    ASSERT_EQ(window.Evaluate(p, t, dp, nullptr), 1);
    base.Evaluate(q, tBase, dq, nullptr);
    EXPECT_DOUBLE_EQ(p[0], q[0]) << t;
    EXPECT_DOUBLE_EQ(p[1], q[1]) << t;
    EXPECT_DOUBLE_EQ(dp[0], dq[0]) << t;
}

}  // namespace

TEST(SubCurveTest, EvaluationClampsAndWrapsAcrossTheSeam)
{
    CTestCircle base(0.0, 0.0, 1.0, 0.0, 6.0, true);
    ASSERT_EQ(base.GetPeriod(), 6.0);
    CSubCurve window(&base, 5.5, 6.5, base.GetPeriod());
    EXPECT_TRUE(window.IsValid());
    EXPECT_EQ(window.GetType(), 4);
    EXPECT_EQ(window.GetPeriod(), 6.0);
    EXPECT_EQ(window.GetStartParam(), 5.5);
    EXPECT_EQ(window.GetEndParam(), 6.5);

    ExpectSamePoint(window, 6.2, base, 6.2 - 6.0);  // past the base's end: wrapped
    ExpectSamePoint(window, 7.0, base, 0.5);        // clamped to t1, then wrapped
    ExpectSamePoint(window, 5.0, base, 5.5);        // below t0: the point at t0
    ExpectSamePoint(window, 5.8, base, 5.8);

    CSubCurve still(&base, 2.0, 2.0, 6.0);
    ExpectSamePoint(still, -4.0, base, 2.0);
    ExpectSamePoint(still, 9.0, base, 2.0);

    // An open base (period -1) is not wrapped: a window reaching past its end
    // evaluates there.
    CTestParabola open(0.0, 1.0);
    CSubCurve past(&open, 0.5, 1.5, open.GetPeriod());
    ExpectSamePoint(past, 1.2, open, 1.2);
}

TEST(SubCurveTest, OwnTransformOnTopOfTheBase)
{
    const double s[2] = {0.0, 0.0}, e[2] = {10.0, 0.0};
    CLine base(s, e);
    CTransform shift;
    shift.m_offset[1] = 1.0;
    base.SetTransform(&shift);
    CSubCurve window(&base, 2.0, 8.0, -1.0);
    CTransform turn;
    turn.RotateAboutAxis(2, kPi / 2.0);
    window.SetTransform(&turn);
    double p[2], d1[2];
    window.Evaluate(p, 3.0, d1, nullptr);
    // (3, 0) shifted to (3, 1) by the base, then turned to (-1, 3).
    EXPECT_NEAR(p[0], -1.0, 1e-12);
    EXPECT_NEAR(p[1], 3.0, 1e-12);
    EXPECT_NEAR(d1[0], 0.0, 1e-12);
    EXPECT_NEAR(d1[1], 1.0, 1e-12);
}

TEST(SubCurveTest, UnitsRecordAndWithoutABase)
{
    const double s[2] = {0.0, 0.0}, e[2] = {10.0, 0.0};
    CLine base(s, e);
    base.SetUnits(0);
    CSubCurve window(&base, 2.0, 8.0, -1.0);
    EXPECT_EQ(window.GetUnits(), 0);
    EXPECT_EQ(window.GetStoredSize(), 0);
    CBinaryWriter out;
    window.Write(out);
    EXPECT_EQ(out.Size(), 0u);
    EXPECT_EQ(window.GetArcLength(0.0, 0.0), 0.0);

    CSubCurve empty(nullptr, 0.0, 1.0, -1.0);
    EXPECT_FALSE(empty.IsValid());
    double p[2] = {7.0, 7.0}, t = 0.5;
    EXPECT_EQ(empty.Evaluate(p, 0.5, nullptr, nullptr), 0);
    EXPECT_EQ(p[0], 7.0);
    const double v[2] = {0.0, 1.0}, P[2] = {0.0, 0.0};
    EXPECT_EQ(empty.FindExtremePoint(v, &t, p, 0.0, 0.0, 1, true), 0);
    EXPECT_EQ(empty.GetRefParam(), -1.0);
    EXPECT_EQ(empty.GetSampledLength(100, 0.0, 0.0), 0.0);
    EXPECT_EQ(empty.IntersectBaseLine(P, v, p, 0.0, 0.0, &t, nullptr, false, false), 0);
}

TEST(SubCurveTest, BoundsSampleTheWindowWithoutItsEnd)
{
    const double s[2] = {0.0, 0.0}, e[2] = {10.0, 5.0};
    CLine base(s, e);
    const double length = base.GetEndParam();
    CSubCurve window(&base, 0.0, length, -1.0);
    double lo[2], hi[2];
    window.GetBounds(lo, hi);
    // 100 samples from t0 in steps of (t1 - t0) / 100: t1 itself is not among them.
    EXPECT_DOUBLE_EQ(lo[0], 0.0);
    EXPECT_DOUBLE_EQ(lo[1], 0.0);
    EXPECT_DOUBLE_EQ(hi[0], 9.9);
    EXPECT_DOUBLE_EQ(hi[1], 4.95);

    // Moving the window keeps the bounds it had.
    window.SetStartParam(length / 2.0);
    EXPECT_EQ(window.GetStartParam(), length / 2.0);
    window.GetBounds(lo, hi);
    EXPECT_DOUBLE_EQ(lo[0], 0.0);
}

TEST(SubCurveTest, SearchesOnAWindowOfAClosedCurve)
{
    CTestCircle base(0.0, 0.0, 1.0, 0.0, 2.0 * kPi, true);
    CSubCurve window(&base, 0.5, 2.0, base.GetPeriod());
    // A window is not widened: the foot of a point at angle 0.2 is the window's start.
    const double P[2] = {2.0 * std::cos(0.2), 2.0 * std::sin(0.2)};
    double Q[2], t = 0.0;
    window.ClosestPoint(P, Q, &t, nullptr, 0.0, 0.0, 50);
    EXPECT_EQ(t, 0.5);
    // Inside the window the foot is exact.
    const double P2[2] = {2.0 * std::cos(1.2), 2.0 * std::sin(1.2)};
    EXPECT_NEAR(window.ClosestPoint(P2, Q, &t, nullptr, 0.0, 0.0, 50), 1.0, 1e-9);
    EXPECT_NEAR(t, 1.2, 1e-6);

    // The line through the centre along (1, 0.1) crosses the circle outside the
    // window; the base's intersection takes a range of the caller's choosing.
    const double O[2] = {0.0, 0.0}, D[2] = {1.0, 0.1};
    double X[2];
    EXPECT_EQ(window.IntersectLine(O, D, X, 0.0, 0.0, &t, nullptr, false, false), 0);
    ASSERT_EQ(window.IntersectBaseLine(O, D, X, 3.0, 5.0, &t, nullptr, false, false), 1);
    EXPECT_NEAR(t, kPi + std::atan(0.1), 2e-6);
}

TEST(SubCurveTest, ExtremePointIsForwardedToTheBase)
{
    CTestCircle base(0.0, 0.0, 1.0, 0.0, 2.0 * kPi, true);
    CSubCurve window(&base, 0.5, 3.0, base.GetPeriod());
    CTransform shift;
    shift.m_offset[0] = 100.0;
    window.SetTransform(&shift);
    const double up[2] = {0.0, 1.0};
    double t = 0.0, p[2];
    ASSERT_EQ(window.FindExtremePoint(up, &t, p, 0.0, 0.0, 1, false), 1);
    EXPECT_NEAR(t, kPi / 2.0, 1e-4);
    // Mode 1 sets the reference parameter of both; the point is the base's own.
    EXPECT_EQ(window.GetRefParam(), t);
    EXPECT_EQ(base.GetRefParam(), t);
    EXPECT_NEAR(p[0], std::cos(t), 1e-12);

    // Over the window's range [0.5, 3] the tangent never turns perpendicular to
    // (1, 0); the fallback gives the end lying less far along it.
    const double right[2] = {1.0, 0.0};
    EXPECT_EQ(window.FindExtremePoint(right, &t, p, 0.0, 0.0, 0, false), 0);
    ASSERT_EQ(window.FindExtremePoint(right, &t, p, 0.0, 0.0, 0, true), 1);
    EXPECT_EQ(t, 3.0);
}

TEST(SubCurveTest, SampledLengthIsTheBaseCurves)
{
    CEchoCircle base(0.0, 0.0, 1.0, 0.0, 2.0 * kPi, true);
    CSubCurve window(&base, 0.5, 3.0, base.GetPeriod());
    // Forwarded unchanged: 0, 0 is the whole base curve, not the window.
    EXPECT_EQ(window.GetSampledLength(500, 0.0, 0.0), 500.0);
    EXPECT_EQ(window.GetSampledLength(7, 1.0, 2.0), 217.0);
    EXPECT_EQ(window.GetArcLength(0.0, 0.0), 0.0);
}

}  // namespace sub_curve_test
