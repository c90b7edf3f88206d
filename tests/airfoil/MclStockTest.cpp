// Stock along the camber path of a slot-shaped section (straight sides y = +-3
// from x = 0 to 30, half-circle ends): the measured profile is the nominal one
// offset by d and moved rigidly, so the stock is known at every straight-side
// station, and zero under the inverse motion when d = 0.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "airfoil/MclStock.h"
#include "airfoil/Sorvi.h"
#include "geometry/Transform.h"
#include "tests/airfoil/MeasuredFixtures.h"

namespace mcl_stock_test {

namespace {

constexpr double kLength = 30.0;
constexpr double kRadius = 3.0;

class MclStockTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_model = std::make_unique<CSorvi>(SlotMath("STKSLOT", kLength, kRadius)); }
    static void TearDownTestSuite() { s_model.reset(); }

    CSection& Section() { return *s_model->GetSection(0); }

    // The measured set: the nominal offset by d, then moved by motion.
    void Measure(const CTransform& motion, double d) { MakeMeasuredSet(Section(), motion, d); }

    // A calculator on the section's curves with the given zone lengths.
    std::unique_ptr<CMclStock> MakeStock(double leZone, double teZone)
    {
        CSection& s = Section();
        auto stock = std::make_unique<CMclStock>();
        stock->SetCurves(s.GetProfile(), s.GetMeasuredProfile(), s.GetCurve(4), s.GetMeasuredCurve(4),
                         s.GetCurve(2)->GetRefParam(), s.GetCurve(3)->GetRefParam(),
                         s.GetMeasuredCurve(2)->GetRefParam(), s.GetMeasuredCurve(3)->GetRefParam(), leZone,
                         teZone);
        return stock;
    }

    static std::unique_ptr<CSorvi> s_model;
};

std::unique_ptr<CSorvi> MclStockTest::s_model;

// The inverse of a rigid motion as a transform: R^T (p - offset).
CTransform Inverse(const CTransform& m)
{
    CTransform inv(2);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            inv.m_rotation[i][j] = m.m_rotation[j][i];
    inv.m_origin[0] = m.m_offset[0];
    inv.m_origin[1] = m.m_offset[1];
    return inv;
}

// Every station's stock, in order.
std::vector<double> Stocks(const CMclStock& stock)
{
    std::vector<double> out;
    for (int i = 0; i < stock.GetCount(); ++i)
        out.push_back(stock.GetStock(i));
    return out;
}

}  // namespace

TEST_F(MclStockTest, OffsetProfileGivesTwiceTheOffsetAtEveryMiddleStation)
{
    const double d = 0.05;
    const CTransform motion = Motion(7, 1.5, -2);
    Measure(motion, d);
    const CTransform fit = Inverse(motion);
    auto stock = MakeStock(4, 4);
    ASSERT_TRUE(stock->Setup(0.5, 1, 0.5));
    stock->Calculate(0, &fit, 0, 0);
    ASSERT_GT(stock->GetCount(), 30);
    int middle = 0;
    for (int i = 0; i < stock->GetCount(); ++i) {
        if (stock->GetZone(i) != 0) {
            // Across the half circles the offset widens the chord by more than 2d.
            EXPECT_GT(stock->GetStock(i), 2 * d - 1e-5) << i;
            continue;
        }
        ++middle;
        EXPECT_NEAR(stock->GetStock(i), 2 * d, 1e-5) << "station " << i;
        // The measured crossings come back in the nominal frame, d outside the nominal ones.
        double n1[2], m1[2], n2[2], m2[2];
        ASSERT_TRUE(stock->GetNominalPoint1(i, n1) && stock->GetMeasuredPoint1(i, m1));
        ASSERT_TRUE(stock->GetNominalPoint2(i, n2) && stock->GetMeasuredPoint2(i, m2));
        EXPECT_NEAR(m1[0], n1[0], 1e-4);
        EXPECT_NEAR(m1[1], n1[1] - d, 1e-5);
        EXPECT_NEAR(m2[1], n2[1] + d, 1e-5);
    }
    EXPECT_GT(middle, 20);
    // The middle zone's extremes are both 2d, at middle stations.
    EXPECT_NEAR(stock->GetZoneMin(0), 2 * d, 1e-5);
    EXPECT_NEAR(stock->GetZoneMax(0), 2 * d, 1e-5);
    EXPECT_EQ(stock->GetZone(stock->GetZoneMinIndex(0)), 0);
    EXPECT_EQ(stock->GetZone(stock->GetZoneMaxIndex(0)), 0);
    // The edge zones' extremes are their own stations' extremes.
    for (int z : {2, 3}) {
        double lo = 1e20, hi = -1e20;
        for (int i = 0; i < stock->GetCount(); ++i)
            if (stock->GetZone(i) == z) {
                lo = std::min(lo, stock->GetStock(i));
                hi = std::max(hi, stock->GetStock(i));
            }
        EXPECT_EQ(stock->GetZoneMin(z), lo) << z;
        EXPECT_EQ(stock->GetZoneMax(z), hi) << z;
        EXPECT_EQ(stock->GetStock(stock->GetZoneMaxIndex(z)), hi) << z;
    }
    // Zone 1 is never used.
    EXPECT_EQ(stock->GetZoneMin(1), 1e20);
    EXPECT_EQ(stock->GetZoneMaxIndex(1), -1);
}

TEST_F(MclStockTest, RigidlyMovedProfileUnderTheInverseMotionHasNoStock)
{
    const CTransform motion = Motion(12, 4, -3);
    Measure(motion, 0.0);
    const CTransform fit = Inverse(motion);
    auto stock = MakeStock(4, 4);
    ASSERT_TRUE(stock->Setup(0.25, 1, 0.25));
    stock->Calculate(0, &fit, 0, 0);
    ASSERT_GT(stock->GetCount(), 40);
    for (int i = 0; i < stock->GetCount(); ++i)
        EXPECT_NEAR(stock->GetStock(i), 0.0, 2e-5) << "station " << i << " zone " << stock->GetZone(i);
    // The measured curves carry no transform afterwards.
    EXPECT_EQ(Section().GetMeasuredProfile()->GetTransform(), nullptr);
    EXPECT_EQ(Section().GetMeasuredCurve(4)->GetTransform(), nullptr);
}

TEST_F(MclStockTest, StationsFollowTheStepsAndZones)
{
    Measure(Motion(0, 0, 0), 0.02);
    // LE zone 2 with LE step 0.25, middle step 1, no TE zone: 0.5, 0.75, .., 2, then
    // every 1, the last two TE steps (the middle step) before the path end.
    auto stock = MakeStock(2, 0);
    ASSERT_TRUE(stock->Setup(0.25, 1, 0));
    EXPECT_EQ(stock->GetTeStep(), 1.0);
    stock->Calculate(0, nullptr, 0, 0);
    const double L = stock->GetLength();
    EXPECT_NEAR(L, kLength + 2 * kRadius, 1e-3);
    std::vector<double> expected;
    for (double s = 0.5; s <= 2.0; s += 0.25)
        expected.push_back(s);
    for (double s = 3; s < L - 2; s += 1)
        expected.push_back(s);
    expected.push_back(L - 2);
    ASSERT_EQ(stock->GetCount(), static_cast<int>(expected.size()));
    for (int i = 0; i < stock->GetCount(); ++i) {
        EXPECT_NEAR(stock->GetDistance(i), expected[static_cast<size_t>(i)], 1e-9) << i;
        // The camber point lies s from the LE point on the straight path: LE
        // stations are those nearer than 2.
        EXPECT_EQ(stock->GetZone(i), stock->GetDistance(i) < 2 - 1e-9 ? 2 : 0) << i;
    }
    // A TE zone length of 0 leaves the TE zone without stations.
    EXPECT_EQ(stock->GetZoneMin(3), 1e20);
    EXPECT_EQ(stock->GetZoneMax(3), -1e20);
    EXPECT_EQ(stock->GetZoneMinIndex(3), -1);

    // Given start and end distances; edge steps below 0.0001 take the middle step.
    auto other = MakeStock(2, 2);
    ASSERT_TRUE(other->Setup(0, 0.5, 0));
    EXPECT_EQ(other->GetLeStep(), 0.5);
    EXPECT_EQ(other->GetMidStep(), 0.5);
    EXPECT_EQ(other->GetTeStep(), 0.5);
    other->Calculate(0, nullptr, 1.3, 2.2);
    EXPECT_DOUBLE_EQ(other->GetDistance(0), 1.3);
    EXPECT_DOUBLE_EQ(other->GetDistance(other->GetCount() - 1), other->GetLength() - 2.2);

    // A middle step below 0.001 (or not a number) refuses.
    EXPECT_FALSE(MakeStock(2, 2)->Setup(0.5, 0.0005, 0.5));
    EXPECT_FALSE(MakeStock(2, 2)->Setup(0.5, std::nan(""), 0.5));
    // So does a zone length that would ask for an absurd number of stations.
    EXPECT_FALSE(MakeStock(1e12, 2)->Setup(0.0001, 1, 0.5));
}

TEST_F(MclStockTest, ReadersOutsideTheStationsAndZonesGiveZero)
{
    Measure(Motion(0, 0, 0), 0.02);
    auto stock = MakeStock(2, 2);
    // Before anything: no stations, extremes and transforms unset.
    EXPECT_EQ(stock->GetCount(), 0);
    EXPECT_EQ(stock->GetZoneMin(0), 1e20);
    EXPECT_EQ(stock->GetZoneMax(2), -1e20);
    EXPECT_EQ(stock->GetZoneMinIndex(3), -1);
    EXPECT_EQ(stock->GetZoneTransform(0), nullptr);
    stock->Calculate(0, nullptr, 0, 0);
    EXPECT_EQ(stock->GetCount(), 0);

    ASSERT_TRUE(stock->Setup(0.5, 1, 0.5));
    stock->Calculate(0, nullptr, 0, 0);
    const int n = stock->GetCount();
    double p[2] = {7, 7};
    EXPECT_EQ(stock->GetStock(-1), 0.0);
    EXPECT_EQ(stock->GetStock(n), 0.0);
    EXPECT_FALSE(stock->GetNominalPoint1(n, p));
    EXPECT_FALSE(stock->GetMeasuredPoint2(-1, p));
    EXPECT_EQ(p[0], 7);
    stock->SetPlusTolerance(2, 0.3);
    stock->SetMinusTolerance(2, -0.1);
    stock->SetPlusTolerance(4, 9);
    stock->SetMinusTolerance(-1, 9);
    EXPECT_EQ(stock->GetPlusTolerance(2), 0.3);
    EXPECT_EQ(stock->GetMinusTolerance(2), -0.1);
    EXPECT_EQ(stock->GetPlusTolerance(0), 0.0);
    EXPECT_EQ(stock->GetPlusTolerance(4), 0.0);
    EXPECT_EQ(stock->GetMinusTolerance(-1), 0.0);
}

// An edge zone is recomputed once for another fit's transform; the middle and
// the other edge keep their stations.
TEST_F(MclStockTest, EvaluateRecomputesOneEdgeZoneOncePerZone)
{
    const CTransform motion = Motion(5, 0.5, 0.5);
    Measure(motion, 0.05);
    const CTransform fit = Inverse(motion);
    CTransform shifted = fit;
    shifted.m_offset[0] += 0.2;  // the measured section 0.2 further along x
    CTransform again = shifted;
    auto stock = MakeStock(4, 4);
    ASSERT_TRUE(stock->Setup(0.5, 1, 0.5));
    stock->Calculate(0, &fit, 0, 0);
    const std::vector<double> before = Stocks(*stock);

    EXPECT_FALSE(stock->Evaluate(0, &shifted));
    EXPECT_FALSE(stock->Evaluate(1, &shifted));
    EXPECT_TRUE(stock->Evaluate(2, &fit));  // the transform of the Calculate: nothing to do
    EXPECT_EQ(Stocks(*stock), before);

    ASSERT_TRUE(stock->Evaluate(2, &shifted));
    const std::vector<double> after = Stocks(*stock);
    ASSERT_EQ(after.size(), before.size());
    int changed = 0;
    double lo = 1e20, hi = -1e20;
    for (size_t i = 0; i < after.size(); ++i) {
        if (stock->GetZone(static_cast<int>(i)) != 2) {
            EXPECT_EQ(after[i], before[i]) << i;
            continue;
        }
        changed += std::fabs(after[i] - before[i]) > 1e-3;
        lo = std::min(lo, after[i]);
        hi = std::max(hi, after[i]);
    }
    EXPECT_GT(changed, 2);
    EXPECT_EQ(stock->GetZoneMin(2), lo);
    EXPECT_EQ(stock->GetZoneMax(2), hi);
    EXPECT_EQ(stock->GetZoneTransform(2), &shifted);
    EXPECT_EQ(stock->GetZoneTransform(0), &fit);
    EXPECT_EQ(stock->GetZoneTransform(3), &fit);
    EXPECT_EQ(stock->GetTransform(), &fit);

    // Once per zone: a later transform changes nothing there.
    EXPECT_TRUE(stock->Evaluate(2, &again));
    EXPECT_EQ(Stocks(*stock), after);
    EXPECT_EQ(stock->GetZoneTransform(2), &shifted);
    // The TE zone is still open to its first other transform.
    ASSERT_TRUE(stock->Evaluate(3, &again));
    EXPECT_EQ(stock->GetZoneTransform(3), &again);
    EXPECT_EQ(Section().GetMeasuredProfile()->GetTransform(), nullptr);
}

TEST_F(MclStockTest, StationsThatCannotBeComputedKeepNoPointsAndNoExtremes)
{
    // A measured slot 1.5 thinner all round: its ends lie 1.5 inside the nominal
    // ones, so the thickness lines of the outermost stations miss it.
    Measure(Motion(0, 0, 0), -1.5);
    auto stock = MakeStock(4, 4);
    ASSERT_TRUE(stock->Setup(0.5, 1, 0.5));
    stock->Calculate(0, nullptr, 0, 0);
    const int n = stock->GetCount();
    ASSERT_GT(n, 10);
    for (int i : {0, n - 1}) {
        double p[2];
        EXPECT_EQ(stock->GetStock(i), CMclStock::kUnsetStock) << i;
        ASSERT_TRUE(stock->GetNominalPoint1(i, p));
        EXPECT_EQ(p[0], CMclStock::kUnsetPoint);
        ASSERT_TRUE(stock->GetMeasuredPoint2(i, p));
        EXPECT_EQ(p[1], CMclStock::kUnsetPoint);
    }
    for (int i = 0; i < n; ++i) {
        if (stock->GetZone(i) == 0) {
            EXPECT_NEAR(stock->GetStock(i), -3.0, 1e-4) << i;
        }
    }
    // The extremes come from computed stations only.
    for (int z : {2, 3}) {
        const int lo = stock->GetZoneMinIndex(z), hi = stock->GetZoneMaxIndex(z);
        ASSERT_GE(lo, 0) << z;
        ASSERT_GE(hi, 0) << z;
        EXPECT_GT(stock->GetStock(lo), -6.0) << z;
        EXPECT_NE(lo, 0);
        EXPECT_NE(hi, n - 1);
    }

    // An end distance beyond the path puts the last station off it.
    Measure(Motion(0, 0, 0), 0.05);
    auto beyond = MakeStock(4, 4);
    ASSERT_TRUE(beyond->Setup(0.5, 1, 0.5));
    beyond->Calculate(0, nullptr, 10, beyond->GetLength() + 5);
    ASSERT_EQ(beyond->GetCount(), 2);
    EXPECT_NEAR(beyond->GetStock(0), 0.1, 1e-5);
    EXPECT_EQ(beyond->GetStock(1), CMclStock::kUnsetStock);
    double p[2];
    ASSERT_TRUE(beyond->GetNominalPoint2(1, p));
    EXPECT_EQ(p[0], CMclStock::kUnsetPoint);
    EXPECT_EQ(beyond->GetZoneMinIndex(0), 0);
    EXPECT_EQ(beyond->GetZoneMaxIndex(0), 0);
}

TEST_F(MclStockTest, UnsetZoneLengthsGiveOnlyMiddleStations)
{
    Measure(Motion(0, 0, 0), 0.05);
    auto stock = MakeStock(-1e20, -1e20);
    ASSERT_TRUE(stock->Setup(0.5, 1, 0.5));
    EXPECT_EQ(stock->GetCount(), static_cast<int>(stock->GetLength()) + 10);
    stock->Calculate(0, nullptr, 0, 0);
    for (int i = 0; i < stock->GetCount(); ++i)
        EXPECT_EQ(stock->GetZone(i), 0) << i;
    EXPECT_EQ(stock->GetZoneMinIndex(2), -1);
    EXPECT_EQ(stock->GetZoneMinIndex(3), -1);
    EXPECT_DOUBLE_EQ(stock->GetDistance(stock->GetCount() - 1), stock->GetLength() - 1);
}

// The calculator works on the measured curves: a new preparation drops it.
TEST_F(MclStockTest, FreeResultsDropsTheStockCalculator)
{
    Measure(Motion(0, 0, 0), 0.05);
    CSection& s = Section();
    s.SetMclStock(MakeStock(4, 4));
    ASSERT_NE(s.GetMclStock(), nullptr);
    ASSERT_TRUE(s.GetMclStock()->Setup(0.5, 1, 0.5));
    s.FreeResults();
    EXPECT_EQ(s.GetMclStock(), nullptr);
    EXPECT_EQ(s.GetMeasuredProfile(), nullptr);
}

}  // namespace mcl_stock_test
