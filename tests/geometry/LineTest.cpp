/*
 * Checks CLine, a straight line parameterised by arc length, against values worked by hand. Each
 * test builds its own line, either from two end points or by a least-squares fit of a point list,
 * then checks evaluation, the stored record, transforms and the closed-form searches. Write's
 * bytes are read back through ReadRecord, so the record layout is checked field by field. No state
 * is shared between tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "geometry/Line.h"
#include "geometry/Transform.h"
#include "platform/BinaryArchive.h"

namespace line_test {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Mirrors the record Write emits: a 2-byte type and 13 doubles, 2 + 13 * 8 = 106 bytes, matching
// GetStoredSize.
struct LineRecord {
    int16_t type;
    double values[13];  // reference parameter, start, end, direction, t0, t1, min, max
};

// Reads the type, then each double in order; a failed read or any bytes left over fail the calling
// test, so the record must have exactly this layout.
LineRecord ReadRecord(const std::string& bytes)
{
    LineRecord r{};
    CBinaryReader reader(bytes);
    EXPECT_TRUE(reader.GetInt16(r.type));
    for (double& v : r.values)
        EXPECT_TRUE(reader.GetDouble(v));
    EXPECT_EQ(reader.Remaining(), 0u);
    return r;
}

}  // namespace

TEST(LineTest, TwoPointLineEvaluatesByArcLength)
{
    // Length 5 along (3, 4), so the unit direction is (0.6, 0.8) and the end parameter is 5.
    const double s[2] = {1.0, 2.0}, e[2] = {4.0, 6.0};
    CLine line(s, e);
    EXPECT_TRUE(line.IsValid());
    EXPECT_EQ(line.GetType(), 5);
    EXPECT_EQ(line.GetUnits(), 1);
    EXPECT_EQ(line.GetStartParam(), 0.0);
    EXPECT_EQ(line.GetEndParam(), 5.0);
    EXPECT_EQ(line.GetStoredSize(), 106);

    // d2 starts at 9 so the zeros below show that Evaluate writes the second derivative rather
    // than leaving it.
    double p[2], d1[2], d2[2] = {9.0, 9.0};
    EXPECT_EQ(line.Evaluate(p, 5.0, d1, d2), 1);
    EXPECT_DOUBLE_EQ(p[0], 4.0);
    EXPECT_DOUBLE_EQ(p[1], 6.0);
    EXPECT_DOUBLE_EQ(d1[0], 0.6);
    EXPECT_DOUBLE_EQ(d1[1], 0.8);
    EXPECT_EQ(d2[0], 0.0);
    EXPECT_EQ(d2[1], 0.0);
    // No clamping: the line goes on beyond its ends.
    EXPECT_EQ(line.Evaluate(p, -5.0, nullptr, nullptr), 1);
    // -5 along the direction from (1, 2): 1 + 0.6 * -5 = -2.
    EXPECT_DOUBLE_EQ(p[0], -2.0);

    // Only a NURBS curve has lengths and areas.
    EXPECT_EQ(line.GetArcLength(0.0, 0.0), 0.0);
    EXPECT_EQ(line.GetSampledLength(100, 0.0, 0.0), 0.0);
    EXPECT_EQ(line.GetArea(0.0, 0.0), 0.0);
}

TEST(LineTest, CoincidentPointsGiveAPoint)
{
    const double s[2] = {2.0, 3.0};
    CLine line(s, s);
    EXPECT_TRUE(line.IsValid());
    // Zero length gives the range [0, 0], and every parameter evaluates to the point with a zero
    // direction.
    EXPECT_EQ(line.GetEndParam(), 0.0);
    double p[2], d1[2];
    line.Evaluate(p, 1.5, d1, nullptr);
    EXPECT_EQ(p[0], 2.0);
    EXPECT_EQ(p[1], 3.0);
    EXPECT_EQ(d1[0], 0.0);
    EXPECT_EQ(d1[1], 0.0);
}

TEST(LineTest, LeastSquaresLineFollowsTheLargestSpread)
{
    struct Case {
        const char* name;
        std::vector<double> x, y;
        bool valid;
        double angle;  // of the direction, radians
    };
    const double c30 = std::cos(kPi / 6.0), s30 = std::sin(kPi / 6.0);
    const std::vector<Case> cases = {
        // Equal spreads: the diagonal; on y = -x pi/4 fails the spread test.
        {"y=x", {0, 1, 2, 3}, {0, 1, 2, 3}, true, kPi / 4.0},
        {"y=-x", {0, 1, 2, 3}, {0, -1, -2, -3}, true, 3.0 * kPi / 4.0},
        {"30 degrees", {-2 * c30, 1 * c30, 3 * c30}, {-2 * s30, 1 * s30, 3 * s30}, true, kPi / 6.0},
        {"horizontal", {5, 1, 3}, {2, 2, 2}, true, 0.0},
        {"vertical", {1, 1, 1}, {4, -1, 0}, true, kPi / 2.0},
        // Symmetric about both axes: no direction.
        {"square", {1, -1, -1, 1}, {1, 1, -1, -1}, false, 0.0},
        {"one point", {1}, {2}, false, 0.0},
        {"same point twice", {1, 1}, {2, 2}, false, 0.0},
    };
    for (const Case& c : cases) {
        // The fit takes the direction of largest spread of the points; it is invalid where no
        // single direction exists.
        CLine line(static_cast<int>(c.x.size()), c.x.data(), c.y.data());
        EXPECT_EQ(line.IsValid() != 0, c.valid) << c.name;
        EXPECT_EQ(line.GetUnits(), 1) << c.name;
        if (!c.valid)
            continue;
        double d1[2], p[2];
        line.Evaluate(p, 0.0, d1, nullptr);
        EXPECT_NEAR(d1[0], std::cos(c.angle), 1e-12) << c.name;
        EXPECT_NEAR(d1[1], std::sin(c.angle), 1e-12) << c.name;
        EXPECT_NEAR(line.GetFitResidual(), 0.0, 1e-12) << c.name;
    }
}

TEST(LineTest, LeastSquaresEndsAreTheExtremeFootPoints)
{
    // Points at -2, 1 and 3 along 30 degrees, then scattered off a horizontal line.
    const double c30 = std::cos(kPi / 6.0), s30 = std::sin(kPi / 6.0);
    const double x[] = {1 * c30, -2 * c30, 3 * c30}, y[] = {1 * s30, -2 * s30, 3 * s30};
    // The points are given out of order; the start is still the foot point farthest back (-2) and
    // the end the farthest forward (3), so the end parameter is 3 - (-2) = 5.
    CLine line(3, x, y);
    ASSERT_TRUE(line.IsValid());
    double p[2];
    line.Evaluate(p, 0.0, nullptr, nullptr);
    EXPECT_NEAR(p[0], -2 * c30, 1e-12);
    EXPECT_NEAR(p[1], -2 * s30, 1e-12);
    EXPECT_NEAR(line.GetEndParam(), 5.0, 1e-12);
    line.Evaluate(p, line.GetEndParam(), nullptr, nullptr);
    EXPECT_NEAR(p[0], 3 * c30, 1e-12);

    const double hx[] = {0, 1, 2, 3}, hy[] = {1, -1, 1, -1};
    CLine noisy(4, hx, hy);
    ASSERT_TRUE(noisy.IsValid());
    // The fit residual is the sum of squared perpendicular distances.
    double d1[2];
    noisy.Evaluate(p, 0.0, d1, nullptr);
    // Each point's perpendicular distance is the cross product of its offset from the start with
    // the unit direction.
    double residual = 0.0;
    for (int i = 0; i < 4; ++i) {
        double q[2] = {hx[i] - p[0], hy[i] - p[1]};
        double across = q[0] * d1[1] - q[1] * d1[0];
        residual += across * across;
    }
    EXPECT_NEAR(noisy.GetFitResidual(), residual, 1e-12);
}

TEST(LineTest, StoredRecordCarriesTheBoundsAsCached)
{
    const double s[2] = {3.0, -1.0}, e[2] = {0.0, 3.0};
    CLine line(s, e);
    // Set before writing so the first stored value can be checked as 2.5.
    line.SetRefParam(2.5);

    CBinaryWriter before;
    line.Write(before);
    ASSERT_EQ(before.Size(), 106u);
    LineRecord r = ReadRecord(before.Data());
    EXPECT_EQ(r.type, 5);
    // Before GetBounds the stored box is min (1, 1), max (0, 0): min above max, as no bounds have
    // been cached yet.
    const double expected[13] = {2.5, 3.0, -1.0, 0.0, 3.0, -0.6, 0.8, 0.0, 5.0,
                                 1.0, 1.0, 0.0, 0.0};
    for (int i = 0; i < 13; ++i)
        EXPECT_DOUBLE_EQ(r.values[i], expected[i]) << i;

    double lo[2], hi[2];
    line.GetBounds(lo, hi);
    EXPECT_EQ(lo[0], 0.0);
    EXPECT_EQ(lo[1], -1.0);
    EXPECT_EQ(hi[0], 3.0);
    EXPECT_EQ(hi[1], 3.0);
    // After GetBounds the same record carries the computed box (0, -1) to (3, 3).
    CBinaryWriter after;
    line.Write(after);
    r = ReadRecord(after.Data());
    EXPECT_EQ(r.values[9], 0.0);
    EXPECT_EQ(r.values[10], -1.0);
    EXPECT_EQ(r.values[11], 3.0);
    EXPECT_EQ(r.values[12], 3.0);
}

TEST(LineTest, TransformMapsEvaluationButNotBounds)
{
    const double s[2] = {0.0, 0.0}, e[2] = {10.0, 0.0};
    CLine line(s, e);
    CTransform turn;
    // A quarter turn about z then an offset of (1, 2): the point (4, 0) goes to (0, 4) and then to
    // (1, 6).
    turn.RotateAboutAxis(2, kPi / 2.0);
    turn.m_offset[0] = 1.0;
    turn.m_offset[1] = 2.0;
    line.SetTransform(&turn);
    double p[2], d1[2];
    line.Evaluate(p, 4.0, d1, nullptr);
    EXPECT_NEAR(p[0], 1.0, 1e-12);
    EXPECT_NEAR(p[1], 6.0, 1e-12);
    EXPECT_NEAR(d1[0], 0.0, 1e-12);
    EXPECT_NEAR(d1[1], 1.0, 1e-12);
    double lo[2], hi[2];
    // The bounds stay those of the untransformed line, (0, 0) to (10, 0).
    line.GetBounds(lo, hi);
    EXPECT_EQ(hi[0], 10.0);
    EXPECT_EQ(hi[1], 0.0);

    // The searches see the transformed line.
    const double P[2] = {-3.0, 5.0};
    double Q[2], t = 0.0;
    // The transformed line is x = 1 for y from 2 to 12; the foot of (-3, 5) is (1, 5), 4 away and
    // 3 along from (1, 2).
    EXPECT_NEAR(line.ClosestPoint(P, Q, &t, nullptr, 0.0, 0.0, 20), 4.0, 1e-9);
    EXPECT_NEAR(t, 3.0, 1e-9);

    // A 3-D transform maps the line at z = 0.
    CTransform frame(3);
    frame.m_offset[0] = 1.0;
    frame.m_offset[2] = 7.0;
    line.SetTransform(&frame);
    line.Evaluate(p, 4.0, nullptr, nullptr);
    EXPECT_EQ(p[0], 5.0);
    EXPECT_EQ(p[1], 0.0);
    line.SetTransform(nullptr);
    line.Evaluate(p, 4.0, nullptr, nullptr);
    EXPECT_EQ(p[0], 4.0);
}

TEST(LineTest, ExtremePointIsTheMiddle)
{
    const double s[2] = {0.0, 0.0}, e[2] = {6.0, 8.0};
    CLine line(s, e);
    const double v[2] = {0.0, 1.0};
    double t = 0.0, p[2];
    EXPECT_EQ(line.FindExtremePoint(v, &t, p, 0.0, 0.0, 1, true), 0);
    // Length 10 from (0, 0) to (6, 8); the middle is at t = 5, point (3, 4).
    EXPECT_EQ(t, 5.0);
    EXPECT_DOUBLE_EQ(p[0], 3.0);
    // The search leaves the reference parameter at -1.
    EXPECT_EQ(line.GetRefParam(), -1.0);
    // The extreme-point search ends in the line's own answer.
    t = 0.0;
    EXPECT_EQ(line.SearchExtremePoint(v, &t, p, 0.0, 0.0, true), 0);
    EXPECT_EQ(t, 5.0);
}

TEST(LineTest, ClosedFormClosestPointAndIntersection)
{
    const double s[2] = {0.0, 0.0}, e[2] = {10.0, 0.0};
    CLine line(s, e);
    struct Case {
        double px, py, a, b, result, t;
    };
    const Case cases[] = {
        {4.0, 3.0, 0.0, 0.0, 3.0, 4.0},
        {4.0, -3.0, 0.0, 0.0, 3.0, 4.0},
        {12.0, 1.0, 0.0, 0.0, 2000.0, 12.0},  // beyond the end
        {4.0, 3.0, 5.0, 9.0, 2000.0, 4.0},    // outside the given range
        {12.0, 1.0, 0.0, 20.0, 1.0, 12.0},
    };
    for (const Case& c : cases) {
        const double P[2] = {c.px, c.py};
        double Q[2], t = 0.0, dir[2];
        // A foot outside the range gives 2000 while t and Q still hold the foot; a and b both zero
        // mean the line's own range 0 to 10.
        EXPECT_NEAR(line.ClosestPointOnLine(P, Q, &t, dir, c.a, c.b, 0), c.result, 1e-12);
        EXPECT_EQ(t, c.t);
        EXPECT_EQ(Q[0], c.t);
        EXPECT_EQ(dir[0], 1.0);
    }

    const double P[2] = {3.0, 4.0}, D[2] = {1.0, -1.0};
    double X[2], t = 0.0, dist = 0.0;
    ASSERT_EQ(line.IntersectWithLine(P, D, X, 0.0, 0.0, &t, &dist, false, false), 1);
    EXPECT_NEAR(X[0], 7.0, 1e-12);
    EXPECT_NEAR(X[1], 0.0, 1e-12);
    EXPECT_NEAR(t, 7.0, 1e-12);
    // From (3, 4) along (1, -1) the line y = 0 is met at (7, 0), sqrt(4^2 + 4^2) = sqrt(32) away.
    EXPECT_NEAR(dist, std::sqrt(32.0), 1e-12);
    // The distance from the start is not signed.
    const double behind[2] = {-2.0, 1.0}, down[2] = {0.0, -1.0};
    ASSERT_EQ(line.IntersectWithLine(behind, down, X, 0.0, 0.0, &t, &dist, false, false), 1);
    EXPECT_NEAR(t, 2.0, 1e-12);
    const double along[2] = {2.0, 0.0};
    // A direction parallel to the line has no crossing and returns 0.
    EXPECT_EQ(line.IntersectWithLine(P, along, X, 0.0, 0.0, &t, &dist, false, false), 0);
}

}  // namespace line_test
