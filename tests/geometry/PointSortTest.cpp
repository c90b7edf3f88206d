/*
 * Tests CPointSort, which reorders caller-owned x and y arrays in place, keeping each pair
 * together. Given a point and a direction, it sorts the points by their projection onto that
 * direction. Given a centre, it sorts them by angle, starting after the largest angular gap or
 * where an optional direction ray leaves the centre. The helpers build points on the unit circle
 * from degrees and read the sorted order back as whole degrees.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "geometry/PointSort.h"

namespace point_sort_test {

namespace {

// std::acos(-1.0) yields pi without a non-standard constant.
const double kPi = std::acos(-1.0);

// x and y are parallel arrays, and Count assumes they have equal length.
struct Points {
    std::vector<double> x;
    std::vector<double> y;
    int Count() const { return static_cast<int>(x.size()); }
};

Points OnUnitCircle(const std::vector<double>& degrees)
{
    Points p;
    for (double d : degrees) {
        p.x.push_back(std::cos(d * kPi / 180.0));
        p.y.push_back(std::sin(d * kPi / 180.0));
    }
    return p;
}

// std::atan2 returns angles in (-180, 180], so 200 degrees reads back as -160, and rounding
// absorbs the error from cos and sin.
std::vector<double> Degrees(const Points& p)
{
    std::vector<double> out;
    for (int i = 0; i < p.Count(); ++i)
        out.push_back(std::round(std::atan2(p.y[i], p.x[i]) * 180.0 / kPi));
    return out;
}

}  // namespace

// Counts of zero or one must leave the arrays untouched, and the last case hands null arrays with
// count zero.
TEST(PointSort, FewerThanTwoPointsStayAsTheyAre)
{
    double x[1] = {5.0};
    double y[1] = {-5.0};
    const double point[2] = {0.0, 0.0};
    const double direction[2] = {1.0, 0.0};
    { CPointSort sort(1, x, y, point, direction); }
    { CPointSort sort(0, x, y, point, direction); }
    { CPointSort sort(1, x, y, 0.0, 0.0); }
    { CPointSort sort(0, nullptr, nullptr, 0.0, 0.0, direction); }
    EXPECT_EQ(x[0], 5.0);
    EXPECT_EQ(y[0], -5.0);
}

TEST(PointSort, AlongALineInTheDirectionsSense)
{
    struct Case {
        double direction[2];
        std::vector<double> expected;
    };
    // A direction of length 2 orders like a unit one, while (-1, 0) reverses the order.
    const Case cases[] = {{{2.0, 0.0}, {1.0, 2.0, 3.0}}, {{-1.0, 0.0}, {3.0, 2.0, 1.0}}};
    for (const Case& c : cases) {
        double x[3] = {3.0, 1.0, 2.0};
        double y[3] = {0.0, 0.0, 0.0};
        const double point[2] = {0.0, 0.0};
        CPointSort sort(3, x, y, point, c.direction);
        EXPECT_EQ(std::vector<double>(x, x + 3), c.expected);
        EXPECT_EQ(std::vector<double>(y, y + 3), std::vector<double>(3, 0.0));
    }
}

TEST(PointSort, AlongALineKeepsEachPointsCoordinatesTogether)
{
    // Scattered points about a skew line: after the sort the positions along the
    // line rise, and every (x, y) pair is still a pair of the input.
    std::mt19937 random(7);
    // s is the position along the unit direction (0.6, 0.8), and t is the offset along its normal
    // (-0.8, 0.6).
    std::uniform_real_distribution<double> along(-50.0, 50.0);
    std::uniform_real_distribution<double> across(-1.0, 1.0);
    const double point[2] = {3.0, -2.0};
    const double direction[2] = {0.6, 0.8};
    Points p;
    for (int i = 0; i < 200; ++i) {
        double s = along(random);
        double t = across(random);
        p.x.push_back(point[0] + s * 0.6 - t * 0.8);
        p.y.push_back(point[1] + s * 0.8 + t * 0.6);
    }
    Points input = p;
    CPointSort sort(p.Count(), p.x.data(), p.y.data(), point, direction);
    for (int i = 1; i < p.Count(); ++i) {
        // The projection of each point minus the anchor onto the direction must never decrease.
        double previous = (p.x[i - 1] - point[0]) * 0.6 + (p.y[i - 1] - point[1]) * 0.8;
        double current = (p.x[i] - point[0]) * 0.6 + (p.y[i] - point[1]) * 0.8;
        EXPECT_LE(previous, current) << i;
    }
    for (int i = 0; i < p.Count(); ++i) {
        bool found = false;
        for (int j = 0; j < input.Count() && !found; ++j)
            found = input.x[j] == p.x[i] && input.y[j] == p.y[i];
        EXPECT_TRUE(found) << i;
    }
}

TEST(PointSort, AroundACentreStartsAfterTheLargestGapOrAtTheDirection)
{
    struct Case {
        const double* direction;
        std::vector<double> expected;
    };
    const double up[2] = {0.0, 1.0};
    // Along +x the ray passes between 160 and 200 degrees only on the far side
    // of the centre, so the largest gap decides.
    const double right[2] = {1.0, 0.0};
    // The sorted angles are -160, 10, 20, 150 and 160, so the gaps are 170, 10, 130, 10 and 40,
    // and the largest gap ends at 10. An upward ray at 90 falls in the gap from 20 to 150, so the
    // order starts at 150.
    const Case cases[] = {
        {nullptr, {10, 20, 150, 160, -160}},
        {up, {150, 160, -160, 10, 20}},
        {right, {10, 20, 150, 160, -160}},
    };
    for (const Case& c : cases) {
        Points p = OnUnitCircle({20, 150, 10, 200, 160});
        CPointSort sort(p.Count(), p.x.data(), p.y.data(), 0.0, 0.0, c.direction);
        EXPECT_EQ(Degrees(p), c.expected);
    }
}

TEST(PointSort, AroundACentreTheClosingGapBelongsToTheFirstPoint)
{
    // The largest gap lies between the last and the first point by angle: the
    // angular order stays. Equal gaps keep the first of them.
    Points p = OnUnitCircle({80, -80, 90, 0, -90});
    // Sorted, these are -90, -80, 0, 80 and 90, and the closing gap of 180 is the largest.
    CPointSort sort(p.Count(), p.x.data(), p.y.data(), 0.0, 0.0);
    EXPECT_EQ(Degrees(p), (std::vector<double>{-90, -80, 0, 80, 90}));

    // The points lie at 90, 180, 0 and -90 degrees, so all four gaps are 90 and the order from -90
    // stays.
    double x[4] = {0.0, -1.0, 1.0, 0.0};
    double y[4] = {1.0, 0.0, 0.0, -1.0};
    CPointSort square(4, x, y, 0.0, 0.0);
    EXPECT_EQ(std::vector<double>(x, x + 4), (std::vector<double>{0.0, 1.0, 0.0, -1.0}));
    EXPECT_EQ(std::vector<double>(y, y + 4), (std::vector<double>{-1.0, 0.0, 1.0, 0.0}));
}

TEST(PointSort, AroundAnOffCentreAndNotANumberPointSortsLast)
{
    // These three points lie on a radius-2 circle about (10, -4), and a NaN x is then appended.
    Points p = OnUnitCircle({100, 30, -45});
    for (int i = 0; i < p.Count(); ++i) {
        p.x[i] = 2.0 * p.x[i] + 10.0;
        p.y[i] = 2.0 * p.y[i] - 4.0;
    }
    p.x.push_back(std::numeric_limits<double>::quiet_NaN());
    p.y.push_back(0.0);
    const double down[2] = {0.0, -1.0};
    CPointSort sort(p.Count(), p.x.data(), p.y.data(), 10.0, -4.0, down);
    // The NaN point stays in the array and must sort last.
    ASSERT_EQ(p.Count(), 4);
    EXPECT_TRUE(std::isnan(p.x[3]));
    // Undoing the scale and offset lets Degrees read the angles about the centre: -45, 30 and 100.
    for (int i = 0; i < 3; ++i) {
        p.x[i] = (p.x[i] - 10.0) / 2.0;
        p.y[i] = (p.y[i] + 4.0) / 2.0;
    }
    p.x.pop_back();
    p.y.pop_back();
    EXPECT_EQ(Degrees(p), (std::vector<double>{-45, 30, 100}));
}

}  // namespace point_sort_test
