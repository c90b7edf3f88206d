/*
 * Checks CEdgeCircle against a brute-force smallest enclosing circle on random and grid point
 * sets, then pins down fixed cases: two points, triangles, a square, how the reference points pick
 * the end points, and degenerate input. The local Circle, Encloses, BruteForceCircle and
 * IsPointOfSet helpers build and check the expected answers. A CEdgeCircle is built from a count,
 * x and y arrays and two reference points, and is then read through its getters. The random-set
 * and degenerate tests clear the trace log first and read it afterwards, expecting it empty and
 * four lines long respectively.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "geometry/EdgeCircle.h"
#include "geometry/Settings.h"

namespace edge_circle_test {

namespace {

struct Circle {
    double cx = 0.0;
    double cy = 0.0;
    // A negative radius marks "no circle yet"; BruteForceCircle returns it unchanged when no
    // candidate encloses the points, e.g. with fewer than two points.
    double r = -1.0;
};

bool Encloses(const Circle& c, const std::vector<double>& x, const std::vector<double>& y)
{
    // Tolerance grows with the radius and keeps an absolute floor near zero: r = 10 gives a slack
    // of 1.1e-8.
    const double slack = 1e-9 * (1.0 + c.r);
    for (size_t i = 0; i < x.size(); ++i)
        if (std::hypot(x[i] - c.cx, y[i] - c.cy) > c.r + slack)
            return false;
    return true;
}

// The smallest enclosing circle by trying every circle on two or three of the
// points.
Circle BruteForceCircle(const std::vector<double>& x, const std::vector<double>& y)
{
    const size_t n = x.size();
    Circle best;
    auto consider = [&](const Circle& c) {
        if ((best.r < 0.0 || c.r < best.r) && Encloses(c, x, y))
            best = c;
    };
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 1; j < n; ++j) {
            // Candidate with the segment from point i to point j as its diameter.
            consider({0.5 * (x[i] + x[j]), 0.5 * (y[i] + y[j]),
                      0.5 * std::hypot(x[i] - x[j], y[i] - y[j])});
            for (size_t k = j + 1; k < n; ++k) {
                // Circumcentre relative to point i. For i = (0, 0), j = (4, 0), k = (1, 3): d =
                // 24, b2 = 16, c2 = 10, so ux = 48 / 24 = 2 and uy = 24 / 24 = 1, giving centre
                // (2, 1) and radius sqrt(5).
                double bx = x[j] - x[i], by = y[j] - y[i];
                double cx = x[k] - x[i], cy = y[k] - y[i];
                double d = 2.0 * (bx * cy - by * cx);
                // d is twice the cross product of the two edge vectors and is near zero for
                // collinear points, which have no circumcircle.
                if (std::fabs(d) < 1e-12)
                    continue;
                double b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
                double ux = (cy * b2 - by * c2) / d;
                double uy = (bx * c2 - cx * b2) / d;
                consider({x[i] + ux, y[i] + uy, std::hypot(ux, uy)});
            }
        }
    }
    return best;
}

// Exact comparison: the end points are expected to be the input coordinates themselves, not
// computed values.
bool IsPointOfSet(const double* p, const std::vector<double>& x, const std::vector<double>& y)
{
    for (size_t i = 0; i < x.size(); ++i)
        if (x[i] == p[0] && y[i] == p[1])
            return true;
    return false;
}

}  // namespace

TEST(EdgeCircle, MatchesTheSmallestEnclosingCircleOnRandomSets)
{
    DeleteTraceLog();
    // Fixed seed, so every run sees the same 600 sets.
    std::mt19937 random(12345);
    std::uniform_real_distribution<double> coordinate(-10.0, 10.0);
    // Five values per axis with up to 30 points force repeated, collinear and cocircular points.
    std::uniform_int_distribution<int> grid(0, 4);
    std::uniform_int_distribution<int> size(2, 30);
    for (int set = 0; set < 600; ++set) {
        // Every third set lies on a small grid: repeated points, collinear and
        // cocircular points.
        const bool onGrid = set % 3 == 0;
        const int n = size(random);
        std::vector<double> x(n);
        std::vector<double> y(n);
        for (int i = 0; i < n; ++i) {
            x[i] = onGrid ? grid(random) : coordinate(random);
            y[i] = onGrid ? grid(random) : coordinate(random);
        }
        Circle expected = BruteForceCircle(x, y);
        if (expected.r <= 0.0)
            continue;  // every point at one place
        // Random reference points: centre and radius must not depend on them, and any end-point
        // choice must still be two distinct set points on the circle.
        const double first[2] = {coordinate(random), coordinate(random)};
        const double second[2] = {coordinate(random), coordinate(random)};
        CEdgeCircle circle(n, x.data(), y.data(), first, second);
        SCOPED_TRACE("set " + std::to_string(set) + " of " + std::to_string(n) + " points");
        ASSERT_TRUE(circle.IsValid());
        // Radius is checked relatively, the centre absolutely, since coordinates stay within [-10,
        // 10].
        EXPECT_NEAR(circle.GetRadius(), expected.r, 1e-9 * expected.r);
        EXPECT_NEAR(circle.GetCenterX(), expected.cx, 1e-8);
        EXPECT_NEAR(circle.GetCenterY(), expected.cy, 1e-8);
        Circle found{circle.GetCenterX(), circle.GetCenterY(), circle.GetRadius()};
        EXPECT_TRUE(Encloses(found, x, y));
        const double* e1 = circle.GetFirstEndPoint();
        const double* e2 = circle.GetSecondEndPoint();
        EXPECT_TRUE(IsPointOfSet(e1, x, y));
        EXPECT_TRUE(IsPointOfSet(e2, x, y));
        EXPECT_FALSE(e1[0] == e2[0] && e1[1] == e2[1]);
        EXPECT_NEAR(std::hypot(e1[0] - found.cx, e1[1] - found.cy), found.r, 1e-9 * found.r);
        EXPECT_NEAR(std::hypot(e2[0] - found.cx, e2[1] - found.cy), found.r, 1e-9 * found.r);
    }
    // No set needed the fall-back for a search that runs out of iterations.
    EXPECT_EQ(ReadTestFile(GetTraceLogPath()), "");
}

TEST(EdgeCircle, TwoPointsAreADiameter)
{
    const double x[2] = {0.0, 4.0};
    const double y[2] = {0.0, 2.0};
    struct Case {
        double first[2];
        double expectedFirstX;
    };
    // The first end point is the one strictly nearer the first reference
    // point; on equal distances the second point of the side.
    const Case cases[] = {{{-1.0, 0.0}, 0.0}, {{5.0, 2.0}, 4.0}, {{2.0, 1.0}, 4.0}};
    // The reference (2, 1) is the midpoint, equally far from both points, so the tie goes to (4,
    // 2).
    for (const Case& c : cases) {
        const double second[2] = {0.0, 0.0};
        CEdgeCircle circle(2, x, y, c.first, second);
        EXPECT_DOUBLE_EQ(circle.GetCenterX(), 2.0);
        EXPECT_DOUBLE_EQ(circle.GetCenterY(), 1.0);
        // Half the distance from (0, 0) to (4, 2): sqrt(20) / 2 = sqrt(5).
        EXPECT_DOUBLE_EQ(circle.GetRadius(), std::sqrt(5.0));
        EXPECT_EQ(circle.GetFirstEndPoint()[0], c.expectedFirstX);
        EXPECT_EQ(circle.GetSecondEndPoint()[0], 4.0 - c.expectedFirstX);
    }
}

TEST(EdgeCircle, TrianglesAndTheSquare)
{
    const double far[2] = {100.0, 100.0};
    {
        // Acute: the circumcircle.
        const double x[3] = {0.0, 4.0, 1.0};
        // Same triangle as the worked example in BruteForceCircle: centre (2, 1).
        const double y[3] = {0.0, 0.0, 3.0};
        CEdgeCircle circle(3, x, y, far, far);
        EXPECT_NEAR(circle.GetCenterX(), 2.0, 1e-12);
        EXPECT_NEAR(circle.GetCenterY(), 1.0, 1e-12);
        EXPECT_NEAR(circle.GetRadius(), std::sqrt(5.0), 1e-12);
    }
    {
        // Obtuse: the circle on the longest side.
        const double x[3] = {0.0, 4.0, 1.0};
        // (1, 1) lies sqrt(2) from (2, 0), inside the radius-2 circle on the longest side, so that
        // circle already encloses all three.
        const double y[3] = {0.0, 0.0, 1.0};
        CEdgeCircle circle(3, x, y, far, far);
        EXPECT_DOUBLE_EQ(circle.GetCenterX(), 2.0);
        EXPECT_DOUBLE_EQ(circle.GetCenterY(), 0.0);
        EXPECT_DOUBLE_EQ(circle.GetRadius(), 2.0);
    }
    {
        // All four corners are cocircular; the circle through any three of them is the same
        // circle.
        const double x[4] = {0.0, 1.0, 1.0, 0.0};
        const double y[4] = {0.0, 0.0, 1.0, 1.0};
        CEdgeCircle circle(4, x, y, far, far);
        EXPECT_NEAR(circle.GetCenterX(), 0.5, 1e-12);
        EXPECT_NEAR(circle.GetCenterY(), 0.5, 1e-12);
        EXPECT_NEAR(circle.GetRadius(), std::sqrt(0.5), 1e-12);
    }
}

TEST(EdgeCircle, EndPointsFollowTheReferencePoints)
{
    // An acute triangle ABP with A = (0, 0), B = (4, 0), P = (1, 3).
    const double x[4] = {1.0, 0.0, 2.0, 4.0};
    // Index 2 is (2, 1), the circle's centre; it is never on the circle, so it never becomes an
    // end point.
    const double y[4] = {3.0, 0.0, 1.0, 0.0};
    struct Case {
        double first[2];
        double second[2];
        double expectedFirst[2];
        double expectedSecond[2];
    };
    const Case cases[] = {
        {{-1.0, 0.0}, {5.0, 0.0}, {0.0, 0.0}, {4.0, 0.0}},
        {{5.0, -1.0}, {1.0, 4.0}, {4.0, 0.0}, {1.0, 3.0}},
        {{1.0, 4.0}, {0.0, -1.0}, {1.0, 3.0}, {0.0, 0.0}},
        // A and B tie for the first: P is taken; A and B tie for the second:
        // the later one.
        {{2.0, -1.0}, {2.0, -9.0}, {1.0, 3.0}, {4.0, 0.0}},
    };
    for (const Case& c : cases) {
        // The first reference (2, -1) in the last case is sqrt(5) from both A and B but sqrt(17)
        // from P.
        CEdgeCircle circle(4, x, y, c.first, c.second);
        EXPECT_EQ(circle.GetFirstEndPoint()[0], c.expectedFirst[0]);
        EXPECT_EQ(circle.GetFirstEndPoint()[1], c.expectedFirst[1]);
        EXPECT_EQ(circle.GetSecondEndPoint()[0], c.expectedSecond[0]);
        EXPECT_EQ(circle.GetSecondEndPoint()[1], c.expectedSecond[1]);
    }
}

TEST(EdgeCircle, FewerThanTwoDistinctPointsGiveAnInvalidCircle)
{
    DeleteTraceLog();
    const double ref[2] = {0.0, 0.0};
    const double x[3] = {2.0, 2.0, 2.0};
    const double y[3] = {3.0, 3.0, 3.0};
    // Passed as both the x and the y array, so the points are (1e9, 1e9) and (2e9, 2e9); they are
    // distinct, yet the circle is expected to be invalid with its centre at the origin.
    const double high[2] = {1e9, 2e9};
    struct Case {
        int n;
        const double* x;
        const double* y;
        double centre[2];
    };
    // No points give the origin; one point or three equal points give that point as centre and
    // both end points, with radius 0.
    const Case cases[] = {{0, x, y, {0.0, 0.0}},
                          {1, x, y, {2.0, 3.0}},
                          {3, x, y, {2.0, 3.0}},
                          {2, high, high, {0.0, 0.0}}};
    for (const Case& c : cases) {
        CEdgeCircle circle(c.n, c.x, c.y, ref, ref);
        EXPECT_FALSE(circle.IsValid()) << c.n;
        EXPECT_EQ(circle.GetRadius(), 0.0);
        EXPECT_EQ(circle.GetCenterX(), c.centre[0]);
        EXPECT_EQ(circle.GetCenterY(), c.centre[1]);
        EXPECT_EQ(circle.GetFirstEndPoint()[0], c.centre[0]);
        EXPECT_EQ(circle.GetSecondEndPoint()[1], c.centre[1]);
    }
    std::string log = ReadTestFile(GetTraceLogPath());
    size_t lines = 0;
    for (char ch : log)
        lines += ch == '\n';
    // The four invalid constructions together are expected to write four lines to the trace log.
    EXPECT_EQ(lines, 4u) << log;
}

}  // namespace edge_circle_test
