// Out-of-tolerance counts over the nominal points or from the fit's counts, and the
// extreme points of the nominal and the measured profile, checked against a dense
// sampling of both profiles.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tests/analysis/ZoneCellFixtures.h"

namespace out_of_tol_cells_test {

namespace {

using namespace zonefix;

constexpr int kZoneFormChord = 1, kZoneFormNominal = 2;

TEST(OutOfTolCellsTest, CountsOfNominalPointsOutOfTheirBands)
{
    // Five banded points, two out (0.06 above, -0.07 below); a point with the excluded
    // marker 1.0 that would be out; optionally a (-1, 1) band with 1.5, out when counted.
    const std::vector<BandedPoint> five = {
        {0.0, -0.05, 0.05}, {0.01, -0.05, 0.05}, {0.06, -0.05, 0.05}, {-0.07, -0.05, 0.05},
        {0.02, -0.05, 0.05}, {1.0, -0.05, 0.05}};
    struct Case {
        const char* why;
        const char* customer;
        bool zavPoint;
        double expand;
        double number, percent;
    };
    const Case cases[] = {
        {"two of five out", "", false, 0, 2, 40.0},
        {"the widening takes both back in (-0.07 is then on the limit)", "", false, 0.02, 0, 0.0},
        {"a wide band counted by another customer", "ABC", true, 0, 3, 50.0},
        {"ZAV: NUMOUTTOL ignores the wide band, PERCOUTTOL does not", "ZAV", true, 0, 2, 50.0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.why);
        CustomerScope customer(k.customer);
        auto a = FittedCells({61, 62});
        a->m_flavor->m_options[CFlavorFile::OPT_ZONEFORM] = kZoneFormNominal;
        a->m_expandTol = k.expand;
        std::vector<BandedPoint> points = five;
        if (k.zavPoint)
            points.push_back({1.5, -1.0, 1.0});
        SetNominalPoints(*a, points);
        const std::vector<bool> computed = CalculateAll(*a);
        ASSERT_TRUE(computed[0] && computed[1]);
        EXPECT_EQ(Cell(*a, 0).m_actual, k.number);
        EXPECT_EQ(Cell(*a, 0).m_decimals, 0);
        EXPECT_NEAR(Cell(*a, 1).m_actual, k.percent, 1e-12);
        EXPECT_EQ(Cell(*a, 1).m_decimals, 1);
        EXPECT_DOUBLE_EQ(Cell(*a, 1).m_plusTol, 0.1) << "the record's tolerance";
    }
}

TEST(OutOfTolCellsTest, CountsWithoutPointsOrWithAnotherZoneForm)
{
    // No point with a band: neither count has a value.
    auto a = FittedCells({61, 62});
    a->m_flavor->m_options[CFlavorFile::OPT_ZONEFORM] = kZoneFormNominal;
    SetNominalPoints(*a, {{0.2, 0.05, 0.05}});
    EXPECT_EQ(CalculateAll(*a), (std::vector<bool>{false, false}));
    EXPECT_EQ(Cell(*a, 0).m_decimals, 0);
    // No deviation table for the row: nothing to count.
    a->m_nomPointDev.clear();
    EXPECT_EQ(CalculateAll(*a), (std::vector<bool>{false, false}));

    // ZONEFORM CHORD: PERCOUTTOL from the fit's own counts, NUMOUTTOL none.
    a->m_flavor->m_options[CFlavorFile::OPT_ZONEFORM] = kZoneFormChord;
    CBestFit* fit = FitOf(*a, 0, 0);
    fit->m_testedCount = 50;
    fit->m_outCount = 5;
    EXPECT_EQ(CalculateAll(*a), (std::vector<bool>{false, true}));
    EXPECT_DOUBLE_EQ(Cell(*a, 1).m_actual, 10.0);
    fit->m_testedCount = 0;
    EXPECT_EQ(CalculateAll(*a), (std::vector<bool>{false, false})) << "no judged point";
}

// The largest d . p over a dense sampling of the curve, and that point.
void DenseExtreme(const CCurve& c, const double* d, double* best)
{
    double top = -1e300;
    const int n = 200000;
    for (int i = 0; i < n; ++i) {
        double p[2];
        c.Evaluate(p, c.GetStartParam() + (c.GetEndParam() - c.GetStartParam()) * i / n, nullptr, nullptr);
        const double v = d[0] * p[0] + d[1] * p[1];
        if (v > top) {
            top = v;
            best[0] = p[0];
            best[1] = p[1];
        }
    }
}

TEST(OutOfTolCellsTest, ExtremePointsOfBothProfilesByMethod)
{
    auto a = FittedCells({63, 64, 65, 66});
    CSection& s = SectionOf(*a);
    double xMin[2][2], yMax[2][2], xMax[2][2], yMin[2][2];
    const double left[2] = {-1, 0}, up[2] = {0, 1}, right[2] = {1, 0}, down[2] = {0, -1};
    const CCurve* curves[2] = {s.GetProfile(), s.GetMeasuredProfile()};
    for (int k = 0; k < 2; ++k) {
        DenseExtreme(*curves[k], left, xMin[k]);
        DenseExtreme(*curves[k], up, yMax[k]);
        DenseExtreme(*curves[k], right, xMax[k]);
        DenseExtreme(*curves[k], down, yMin[k]);
    }
    const double unset = ToleranceRecord::kUnset;
    struct Case {
        const char* why;
        int method;
        double angle;
        bool valid;
        double nominal, actual;
    };
    const Case cases[] = {
        {"XPLUS", 0, unset, true, xMax[0][0], xMax[1][0]},
        {"XMINUS: the x itself, not its negative", 1, unset, true, xMin[0][0], xMin[1][0]},
        {"YPLUS", 2, unset, true, yMax[0][1], yMax[1][1]},
        {"YMINUS", 3, unset, true, yMin[0][1], yMin[1][1]},
        {"ANGLE 180: minus the x of XMINUS", 4, 180, true, -xMin[0][0], -xMin[1][0]},
        {"ANGLE 90: as YPLUS", 4, 90, true, yMax[0][1], yMax[1][1]},
        {"ANGLE without a value", 4, unset, false, 0, 0},
        {"method 5", 5, 0, false, 0, 0},
    };
    for (const Case& k : cases)
        for (int column = 0; column < 4; ++column) {
            SCOPED_TRACE(std::string(k.why) + ", EXTREME" + std::to_string(column + 1));
            const int code = 63 + column;
            CToleranceSection& t = ToleranceOf(*a);
            t.m_tolerances[static_cast<size_t>(code)].m_method = k.method;
            t.m_extremeAng.fill(unset);
            t.m_extremeAng[static_cast<size_t>(column)] = k.angle;
            EXPECT_EQ(a->CalculateCell(0, column, 0, 0), k.valid);
            if (!k.valid)
                continue;
            EXPECT_NEAR(Cell(*a, column).m_nominal, k.nominal, 1e-4);
            EXPECT_NEAR(Cell(*a, column).m_actual, k.actual, 1e-4);
        }
    // The measured profile is taken as measured, not under the fit.
    EXPECT_GT(std::fabs(xMin[1][0] - xMin[0][0]), 0.05);
}

}  // namespace

}  // namespace out_of_tol_cells_test
