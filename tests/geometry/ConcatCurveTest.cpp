#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "CurveShapes.h"
#include "geometry/Circle.h"
#include "geometry/ConcatCurve.h"
#include "geometry/Line.h"
#include "geometry/SubCurve.h"
#include "platform/BinaryArchive.h"

namespace concat_curve_test {

namespace {

constexpr double kPi = kTestPi;

// A line of length 2 from (0, 0) along x, then the upper half of the unit
// circle about (5, 0) from angle 0 to pi.
std::unique_ptr<CConcatCurve> LineThenArc()
{
    auto chain = std::make_unique<CConcatCurve>();
    const double s[2] = {0.0, 0.0}, e[2] = {2.0, 0.0};
    chain->Append(std::make_unique<CLine>(s, e));
    const double c[3] = {5.0, 0.0, 0.0}, a[2] = {6.0, 0.0}, b[2] = {4.0, 0.0};
    chain->Append(std::make_unique<CCircle>(c, a, b, 1.0));
    return chain;
}

// A window that counts its own destruction.
class CCountedWindow : public CSubCurve {
public:
    CCountedWindow(CCurve* base, double t0, double t1, int& deleted)
        : CSubCurve(base, t0, t1, base->GetPeriod()), m_deleted(deleted)
    {
    }
    ~CCountedWindow() override { ++m_deleted; }

private:
    int& m_deleted;
};

}  // namespace

TEST(ConcatCurveTest, MembersFollowOneAnother)
{
    auto chain = LineThenArc();
    EXPECT_TRUE(chain->IsValid());
    EXPECT_EQ(chain->GetType(), 6);
    EXPECT_EQ(chain->GetMemberCount(), 2);
    EXPECT_EQ(chain->GetStartParam(), 0.0);
    EXPECT_DOUBLE_EQ(chain->GetEndParam(), 2.0 + kPi);
    EXPECT_EQ(chain->GetPeriod(), -1.0);

    struct Case {
        double t, x, y;
    };
    const Case cases[] = {
        {0.0, 0.0, 0.0},
        {1.0, 1.0, 0.0},
        {2.0, 6.0, 0.0},  // the second member begins where the first ends
        {2.0 + kPi / 2.0, 5.0, 1.0},
        {2.0 + kPi, 4.0, 0.0},  // the end belongs to the last member
    };
    for (const Case& c : cases) {
        double p[2];
        ASSERT_EQ(chain->Evaluate(p, c.t, nullptr, nullptr), 1) << c.t;
        EXPECT_NEAR(p[0], c.x, 1e-12) << c.t;
        EXPECT_NEAR(p[1], c.y, 1e-12) << c.t;
    }
    double p[2] = {7.0, 7.0};
    EXPECT_EQ(chain->Evaluate(p, -0.1, nullptr, nullptr), 0);
    EXPECT_EQ(chain->Evaluate(p, 2.0 + kPi + 0.1, nullptr, nullptr), 0);
    EXPECT_EQ(p[0], 7.0);

    // The generic searches work on the chain's single parameter.
    const double P[2] = {5.0, 3.0};
    double Q[2], t = 0.0;
    EXPECT_NEAR(chain->ClosestPoint(P, Q, &t, nullptr, 0.0, 0.0, 50), 2.0, 1e-9);
    EXPECT_NEAR(t, 2.0 + kPi / 2.0, 1e-6);
}

TEST(ConcatCurveTest, MemberParametersNeedNotStartAtZero)
{
    CConcatCurve chain;
    EXPECT_FALSE(chain.IsValid());
    chain.Append(nullptr);
    EXPECT_EQ(chain.GetMemberCount(), 0);
    const double c[3] = {0.0, 0.0, 0.0}, a[2] = {0.0, 1.0}, b[2] = {-1.0, 0.0};
    chain.Append(std::make_unique<CCircle>(c, a, b, 1.0));  // 90 to 180 degrees
    EXPECT_TRUE(chain.IsValid());
    EXPECT_DOUBLE_EQ(chain.GetEndParam(), kPi / 2.0);
    double p[2];
    chain.Evaluate(p, 0.0, nullptr, nullptr);
    EXPECT_NEAR(p[0], 0.0, 1e-15);
    EXPECT_NEAR(p[1], 1.0, 1e-15);
    // The chain's own range cannot be moved.
    chain.SetStartParam(1.0);
    chain.SetEndParam(1.0);
    EXPECT_EQ(chain.GetStartParam(), 0.0);
    EXPECT_DOUBLE_EQ(chain.GetEndParam(), kPi / 2.0);
}

TEST(ConcatCurveTest, BoundsRecordAndNoValues)
{
    auto chain = LineThenArc();
    EXPECT_EQ(chain->GetStoredSize(), 0);
    CBinaryWriter out;
    chain->Write(out);
    EXPECT_EQ(out.Size(), 0u);
    EXPECT_EQ(chain->GetArcLength(0.0, 0.0), 0.0);

    // The union of the members' boxes (the arc's is its whole circle's),
    // computed once.
    double lo[2], hi[2];
    chain->GetBounds(lo, hi);
    EXPECT_EQ(lo[0], 0.0);
    EXPECT_EQ(lo[1], -1.0);
    EXPECT_EQ(hi[0], 6.0);
    EXPECT_EQ(hi[1], 1.0);
    const double s[2] = {0.0, 5.0}, e[2] = {1.0, 5.0};
    chain->Append(std::make_unique<CLine>(s, e));
    chain->GetBounds(lo, hi);
    EXPECT_EQ(hi[1], 1.0);
}

TEST(ConcatCurveTest, DeletesItsMembersButNotTheirBaseCurve)
{
    auto base = std::make_unique<CTestCircle>(0.0, 0.0, 1.0, 0.0, 2.0 * kPi, true);
    int deleted = 0;
    {
        CConcatCurve chain;
        chain.Append(std::make_unique<CCountedWindow>(base.get(), 0.0, 1.0, deleted));
        chain.Append(std::make_unique<CCountedWindow>(base.get(), 2.0, 3.0, deleted));
        double p[2];
        ASSERT_EQ(chain.Evaluate(p, 1.5, nullptr, nullptr), 1);
        EXPECT_NEAR(p[0], std::cos(2.5), 1e-15);
    }
    EXPECT_EQ(deleted, 2);
    // The base curve belongs to its holder and is still usable.
    double p[2];
    EXPECT_EQ(base->Evaluate(p, 0.0, nullptr, nullptr), 1);
    EXPECT_EQ(p[0], 1.0);
}

}  // namespace concat_curve_test
