// Measured points against the nominal profile: the evaluation of the measured
// points and the deviations of a fit's points, on sections whose measured
// profile is the nominal one offset by a known amount and moved rigidly.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "airfoil/Sorvi.h"
#include "geometry/BestFit.h"
#include "geometry/PlaneGeometry.h"
#include "tests/airfoil/MeasuredFixtures.h"

namespace section_deviations_test {

namespace {

CTransform InverseMotion(double angleDeg, double dx, double dy)
{
    CTransform m = Motion(-angleDeg, 0, 0);
    const double shift[2] = {-dx, -dy};
    m.Transform(shift, 0, m.m_offset);
    return m;
}

// A fit over the section's measured points whose transform carries them by `transform`.
std::unique_ptr<CBestFit> SideFit(const CSection& s, const CTransform& transform, int first = 0)
{
    auto fit = std::make_unique<CBestFit>(first + s.GetMeasuredPointCount());
    fit->SetTransform(&transform);
    for (int i = 0; i < s.GetMeasuredPointCount(); ++i) {
        double p[3], f[2];
        s.GetMeasuredPoint(i, p);
        transform.Transform(p, 1, f);
        fit->SetMeasuredPoint(first + i, p[0], p[1]);
        fit->SetFittedPoint(first + i, f[0], f[1]);
    }
    return fit;
}

// Signed deviation of fit point k along its normal.
double Deviation(const CBestFit& fit, int k)
{
    double F[2], N[2], v[2];
    fit.GetFittedPoint(k, F);
    fit.GetNominalPoint(k, N);
    fit.GetNormal(k, v);
    return (F[0] - N[0]) * v[0] + (F[1] - N[1]) * v[1];
}

void ExpectZonesAt(const CBestFit& fit, double d, double tol)
{
    for (int z = 0; z < 4; ++z) {
        SCOPED_TRACE(z);
        EXPECT_NEAR(fit.m_zoneMin[z], d, tol);
        EXPECT_NEAR(fit.m_zoneMax[z], d, tol);
        EXPECT_NEAR(fit.m_zoneMean[z], d, tol);
        EXPECT_FALSE(std::isnan(fit.m_zoneSpread[z]));
        EXPECT_LT(fit.m_zoneSpread[z], tol);
    }
}

struct ModelCase {
    const char* why;
    std::string path;
};

std::vector<ModelCase> Models()
{
    return {{"symmetric NACA", NacaMath("D0", 0.0, 0.12)},
            {"cambered NACA", NacaMath("D4", 0.04, 0.12, 25.0)},
            {"sample blade", ConvertNominalFile(SampleNominalPath(), "DEVSAMPLE")}};
}

TEST(SectionDeviationsTest, OffsetMeasurementGivesTheOffsetEverywhere)
{
    const double d = 0.03;
    for (const ModelCase& c : Models()) {
        SCOPED_TRACE(c.why);
        CSorvi model(c.path);
        ASSERT_GT(model.GetSectionCount(), 0) << model.GetErrorText();
        for (int si = 0; si < model.GetSectionCount(); si += 2) {
            CSection& s = *model.GetSection(si);
            SCOPED_TRACE(s.GetName());
            MakeMeasuredSet(s, CTransform(2), d);
            const MeasuredPoints m = SampleMeasured(s, 300);
            ASSERT_TRUE(s.EvaluateMeasuredPoints(m.x.data(), m.y.data(), 300));
            // Each measured point matches near the nominal point it was made from (the
            // edge alignment of the offset set turns it a little).
            const CCurve* nominal = s.GetProfile();
            for (int i = 0; i < 300; i += 7) {
                double N[2], t, expected[2];
                ASSERT_TRUE(s.GetMeasuredMatch(i, N, &t));
                nominal->Evaluate(expected, m.t[i], nullptr, nullptr);
                EXPECT_LT(Distance(N, expected, 2), 0.01) << i;
                EXPECT_NE(s.GetMeasuredRegion(i), CSection::kRegionNone) << i;
            }

            auto fit = SideFit(s, CTransform(2));
            const double lower[4] = {-1, -1, -1, -1}, upper[4] = {d / 2, 1, 1, 1};
            double sum = 0;
            ASSERT_TRUE(s.CalcSideDeviations(fit.get(), BestFitRecord(), 0, &sum, lower, upper));
            ExpectZonesAt(*fit, d, 1e-6);
            EXPECT_NEAR(sum, 300 * d * d, 1e-6);
            EXPECT_EQ(fit->m_testedCount, 300);
            int sideA = 0;
            for (int k = 0; k < 300; ++k) {
                sideA += fit->m_region[k] == CSection::kRegionCV;
                EXPECT_EQ(fit->m_region[k], s.GetMeasuredRegion(k)) << k;
            }
            EXPECT_GT(sideA, 0);
            EXPECT_EQ(fit->m_outCount, sideA);
        }
    }
}

TEST(SectionDeviationsTest, RigidlyMovedPointsUnderTheInverseMotionDeviateByNothing)
{
    for (const ModelCase& c : Models()) {
        SCOPED_TRACE(c.why);
        CSorvi model(c.path);
        CSection& s = *model.GetSection(0);
        MakeMeasuredSet(s, Motion(3.0, 0.4, -0.3), 0.0);
        const MeasuredPoints m = SampleMeasured(s, 250);
        ASSERT_TRUE(s.EvaluateMeasuredPoints(m.x.data(), m.y.data(), 250));
        // The matching ran under the edge alignment: the nominal matches are the
        // places the points were made from.
        for (int i = 0; i < 250; i += 5) {
            double N[2], expected[2];
            s.GetMeasuredMatch(i, N, nullptr);
            s.GetProfile()->Evaluate(expected, m.t[i], nullptr, nullptr);
            EXPECT_LT(Distance(N, expected, 2), 0.02) << i;
        }
        auto fit = SideFit(s, InverseMotion(3.0, 0.4, -0.3));
        ASSERT_TRUE(s.CalcSideDeviations(fit.get(), BestFitRecord(), 0));
        // Zero to the accuracy of the curve searches (about 1e-5).
        ExpectZonesAt(*fit, 0.0, 5e-5);
        for (int k = 0; k < 250; ++k) {
            double v[2];
            fit->GetNormal(k, v);
            EXPECT_NEAR(std::hypot(v[0], v[1]), 1.0, 1e-9) << k;
        }
        // A fitted point put exactly on its nominal point keeps a unit normal.
        double N[2];
        fit->GetNominalPoint(10, N);
        fit->SetFittedPoint(10, N[0], N[1]);
        ASSERT_TRUE(s.CalcSideDeviations(fit.get(), BestFitRecord(), 0));
        double v[2];
        fit->GetNormal(10, v);
        EXPECT_NEAR(std::hypot(v[0], v[1]), 1.0, 1e-9);
        EXPECT_NEAR(Deviation(*fit, 10), 0.0, 1e-5);
    }
}

class NacaDeviationTest : public ::testing::Test {
protected:
    static constexpr int kCount = 200;
    static constexpr double kOffset = 0.01;
    void SetUp() override
    {
        m_model = std::make_unique<CSorvi>(NacaMath("DV", 0.0, 0.12));
        ASSERT_EQ(m_model->GetSectionCount(), 1);
        s = m_model->GetSection(0);
        MakeMeasuredSet(*s, CTransform(2), kOffset);
        m_points = SampleMeasured(*s, kCount);
        ASSERT_TRUE(s->EvaluateMeasuredPoints(m_points.x.data(), m_points.y.data(), kCount));
    }
    std::unique_ptr<CSorvi> m_model;
    CSection* s = nullptr;
    MeasuredPoints m_points;
};

TEST_F(NacaDeviationTest, RegionsAcrossTheProfileSeam)
{
    // One window runs across the profile's seam; the points just after the seam lie
    // below its start and belong to it one period on.
    const double period = s->GetProfile()->GetPeriod();
    int across = -1;
    for (int w = 0; w < 4; ++w)
        if (s->GetCurve(w)->GetEndParam() > s->GetProfile()->GetEndParam())
            across = w;
    ASSERT_GE(across, 0);
    int seamPoints = 0;
    for (int i = 0; i < kCount; ++i) {
        const double t = m_points.t[i];
        int expected = CSection::kRegionNone;
        for (int w = 3; w >= 0; --w) {
            const CCurve* c = s->GetCurve(w);
            if ((c->GetStartParam() <= t && t < c->GetEndParam()) ||
                (c->GetStartParam() <= t + period && t + period < c->GetEndParam()))
                expected = w;
        }
        EXPECT_EQ(s->GetMeasuredRegion(i), expected) << i;
        if (t < s->GetCurve(across)->GetStartParam() && t + period < s->GetCurve(across)->GetEndParam()) {
            ++seamPoints;
            EXPECT_EQ(s->GetMeasuredRegion(i), across) << i;
        }
    }
    EXPECT_GT(seamPoints, 0);
}

TEST_F(NacaDeviationTest, ZoneFlagsAndWeights)
{
    BestFitRecord record;
    const int weights[4] = {2, 3, 4, 5};
    for (int z = 0; z < 4; ++z)
        record.m_zoneWeight[z] = weights[z];
    record.m_zoneOn[CSection::kRegionLE] = 0;
    auto fit = SideFit(*s, CTransform(2));
    ASSERT_TRUE(s->CalcSideDeviations(fit.get(), record, 0));
    int le = 0;
    for (int k = 0; k < kCount; ++k) {
        const int z = fit->m_region[k];
        ASSERT_LT(z, 4);
        EXPECT_EQ(fit->GetWeight(k), z == CSection::kRegionLE ? 0.0 : weights[z]) << k;
        le += z == CSection::kRegionLE;
    }
    EXPECT_GT(le, 0);
    // The statistics still count the LE points.
    EXPECT_NEAR(fit->m_zoneMean[CSection::kRegionLE], kOffset, 1e-6);
}

TEST_F(NacaDeviationTest, JumpingMatchIsSearchedAgainByClosestPoint)
{
    // Point j on side A near the tail is moved to just below side B: the facing search
    // along its (upward) side-A normal finds side A across the whole thickness, more
    // than 50 times the previous point's 0.01; the plain closest point is on side B.
    int j = -1;
    for (int i = 0; i < kCount && j < 0; ++i)
        if (s->GetMeasuredRegion(i) == CSection::kRegionCV && m_points.x[i] < 45 && m_points.x[i] > 40)
            j = i;
    ASSERT_GE(j, 0);
    double below[2] = {m_points.x[j], 0.0}, foot[2], t = 0;
    const double down[2] = {0.0, -1.0};
    // The side-B point under it, and 0.01 beyond it.
    s->GetCurve(CSection::kSideB)->IntersectLine(below, down, foot, 0, 0, &t, nullptr, false, false);
    ASSERT_LT(foot[1], -0.5);
    auto fit = SideFit(*s, CTransform(2));
    fit->SetFittedPoint(j, foot[0], foot[1] - kOffset);
    ASSERT_TRUE(s->CalcSideDeviations(fit.get(), BestFitRecord(), 0));
    double N[2];
    fit->GetNominalPoint(j, N);
    EXPECT_NEAR(N[1], foot[1], 1e-3);
    EXPECT_NEAR(Deviation(*fit, j), kOffset, 1e-4);
    EXPECT_EQ(fit->m_region[j], CSection::kRegionCC);
    // The points after it are matched as before.
    EXPECT_NEAR(Deviation(*fit, j + 1), kOffset, 1e-6);
}

TEST_F(NacaDeviationTest, PointInNoWindowKeepsItsZoneTypeAndStaysOutOfTheStatistics)
{
    for (int base : {0, int(CSection::kMeasuredBase)}) {
        CCurve* sideA = s->GetCurve(base + CSection::kSideA);
        sideA->SetEndParam(sideA->GetEndParam() - 0.1 * (sideA->GetEndParam() - sideA->GetStartParam()));
    }
    // A gap at the end of side A in both sets.
    const CCurve* sideA = s->GetCurve(CSection::kSideA);
    const double gapStart = sideA->GetEndParam(), period = s->GetProfile()->GetPeriod();
    const double gapEnd = gapStart + 0.1 / 0.9 * (gapStart - sideA->GetStartParam());
    auto fit = SideFit(*s, CTransform(2));
    int gap = 0, keptAsCC = -1;
    for (int k = 0; k < kCount; ++k) {
        const double t = m_points.t[k];
        if ((gapStart <= t && t < gapEnd) || (gapStart <= t + period && t + period < gapEnd)) {
            ++gap;
            if (keptAsCC < 0) {
                keptAsCC = k;  // this one's zone type is already CC
                fit->m_region[k] = CSection::kRegionCC;
            }
        }
    }
    ASSERT_GE(gap, 2);
    const double lower[4] = {-1, -1, -1, -1}, upper[4] = {1, 1, 1, 1};
    ASSERT_TRUE(s->CalcSideDeviations(fit.get(), BestFitRecord(), 0, nullptr, lower, upper));
    EXPECT_EQ(fit->m_testedCount, kCount - gap + 1);
    EXPECT_EQ(fit->m_region[keptAsCC], CSection::kRegionCC);
    int none = 0;
    for (int k = 0; k < kCount; ++k)
        if (fit->m_region[k] == CSection::kRegionNone) {
            ++none;
            EXPECT_EQ(fit->GetWeight(k), 0.0);
            double v[2];
            fit->GetNormal(k, v);
            EXPECT_NEAR(std::hypot(v[0], v[1]), 1.0, 1e-9);
        }
    EXPECT_EQ(none, gap - 1);
    ExpectZonesAt(*fit, kOffset, 1e-6);
}

TEST_F(NacaDeviationTest, FirstIndexOutsideTheFitIsRefused)
{
    auto fit = SideFit(*s, CTransform(2), 3);
    ASSERT_TRUE(s->CalcSideDeviations(fit.get(), BestFitRecord(), 3));
    EXPECT_NEAR(Deviation(*fit, 3), kOffset, 1e-6);
    struct Case {
        const char* why;
        int first;
    } const cases[] = {{"negative", -1}, {"runs past the fit's points", 4}};
    const int pastNominal = fit->GetPointCount() - s->GetNominalPointCount() + 1;
    for (const Case& c : cases) {
        fit->m_zoneMin[0] = 7;
        EXPECT_FALSE(s->CalcSideDeviations(fit.get(), BestFitRecord(), c.first)) << c.why;
        EXPECT_FALSE(s->CalcZoneDeviations(fit.get(), BestFitRecord(), true, false,
                                           c.first < 0 ? c.first : pastNominal))
            << c.why;
        EXPECT_EQ(fit->m_zoneMin[0], 7.0) << c.why;
    }
    // The nominal points are more than the measured ones here.
    CBestFit small(s->GetNominalPointCount() - 1);
    EXPECT_FALSE(s->CalcZoneDeviations(&small, BestFitRecord(), true, false, 0));
    EXPECT_FALSE(s->CalcSideDeviations(nullptr, BestFitRecord(), 0));
    CSection bare;
    EXPECT_FALSE(bare.CalcSideDeviations(fit.get(), BestFitRecord(), 0));
    EXPECT_FALSE(bare.EvaluateMeasuredPoints(m_points.x.data(), m_points.y.data(), 1));
}

TEST_F(NacaDeviationTest, OneZonePointHasNoSpread)
{
    auto fit = SideFit(*s, CTransform(2));
    BestFitRecord record;
    ASSERT_TRUE(s->CalcSideDeviations(fit.get(), record, 0));
    // Every point but one LE point moved onto another side's region by its stored type:
    // shrink the LE windows to a sliver holding one point.
    int le = -1;
    for (int k = 0; k < kCount; ++k)
        if (fit->m_region[k] == CSection::kRegionLE)
            le = k;
    ASSERT_GE(le, 0);
    for (int base : {0, int(CSection::kMeasuredBase)}) {
        CCurve* c = s->GetCurve(base + CSection::kLeadingEdge);
        c->SetStartParam(m_points.t[le] - 1e-6);
        c->SetEndParam(m_points.t[le] + 1e-6);
    }
    for (int k = 0; k < kCount; ++k)
        if (k != le && fit->m_region[k] == CSection::kRegionLE)
            fit->m_region[k] = CSection::kRegionNone;
    ASSERT_TRUE(s->CalcSideDeviations(fit.get(), record, 0));
    EXPECT_NEAR(fit->m_zoneMean[CSection::kRegionLE], kOffset, 1e-6);
    EXPECT_EQ(fit->m_zoneSpread[CSection::kRegionLE], 0.0);
}

// A fit over the nominal points: fit point k holds nominal point k.
std::unique_ptr<CBestFit> NominalFit(const CSection& s, const CTransform& transform)
{
    auto fit = std::make_unique<CBestFit>(s.GetNominalPointCount());
    fit->SetTransform(&transform);
    for (int i = 0; i < s.GetNominalPointCount(); ++i) {
        double x, y, k;
        s.GetNominalPoint(i, x, y, k);
        fit->SetNominalPoint(i, x, y);
    }
    return fit;
}

// The offset of nominal point k from the nominal profile (a fit through the points),
// along the profile's normal.
double OffProfile(const CSection& s, int k)
{
    double x, y, kz, Q[2], tan[2], t = 0;
    s.GetNominalPoint(k, x, y, kz);
    const double P[2] = {x, y};
    s.GetProfile()->ClosestPoint(P, Q, &t, tan, 0, 0, 600);
    const double n[2] = {tan[1], -tan[0]};
    return ((P[0] - Q[0]) * n[0] + (P[1] - Q[1]) * n[1]) / std::hypot(n[0], n[1]);
}

TEST(SectionZoneDeviationsTest, NominalPointsMatchedOnTheMeasuredProfile)
{
    for (const ModelCase& c : Models()) {
        SCOPED_TRACE(c.why);
        CSorvi model(c.path);
        CSection& s = *model.GetSection(0);
        const int n = s.GetNominalPointCount();
        // Offset by d: every deviation d, less the nominal point's own offset from the
        // profile; the matches are stored as fitted points.
        const double d = 0.02;  // outward: an inward offset would fold at sharp corners
        MakeMeasuredSet(s, CTransform(2), d);
        auto fit = NominalFit(s, CTransform(2));
        BestFitRecord record;
        double sum = 0, expectedSum = 0;
        ASSERT_TRUE(s.CalcZoneDeviations(fit.get(), record, true, true, 0, &sum));
        for (int k = 0; k < n; ++k) {
            const double expected = d - OffProfile(s, k);
            EXPECT_NEAR(Deviation(*fit, k), expected, 2e-5) << k;
            const int z = fit->m_region[k];
            ASSERT_LT(z, 4) << k;
            EXPECT_LE(fit->m_zoneMin[z], expected + 2e-5);
            EXPECT_GE(fit->m_zoneMax[z], expected - 2e-5);
            // Points with a tolerance band take part, the edges boosted.
            double a, b;
            s.GetNominalTolerance(k, a, b);
            EXPECT_EQ(fit->GetWeight(k), b <= a ? 0.0 : z == 2 ? 5.0 : z == 3 ? 3.0 : 1.0) << k;
            if (b > a)
                expectedSum += expected * expected;
            double F[2], M[2];
            fit->GetFittedPoint(k, F);
            fit->GetMeasuredPoint(k, M);
            EXPECT_EQ(F[0], M[0]);
        }
        EXPECT_NEAR(sum, expectedSum, 1e-3 * n * d * d);
        for (int z = 0; z < 4; ++z) {
            EXPECT_FALSE(std::isnan(fit->m_zoneSpread[z]));
            EXPECT_NEAR(fit->m_zoneMean[z], d, 0.01);
        }

        // Moved rigidly and seen under the inverse motion: only the points' own offsets
        // remain, and the measured points come back in the measured frame.
        const CTransform motion = Motion(-2.0, 0.3, 0.5);
        MakeMeasuredSet(s, motion, 0.0);
        auto moved = NominalFit(s, InverseMotion(-2.0, 0.3, 0.5));
        ASSERT_TRUE(s.CalcZoneDeviations(moved.get(), record, false, false, 0));
        for (int k = 0; k < n; ++k) {
            const double off = OffProfile(s, k);
            double N[2], M[2], F[2], expected[2], v[2];
            moved->GetNominalPoint(k, N);
            moved->GetMeasuredPoint(k, M);
            moved->GetNormal(k, v);
            moved->GetTransformObject()->Transform(M, 1, F);  // no fitted points were stored
            EXPECT_NEAR((F[0] - N[0]) * v[0] + (F[1] - N[1]) * v[1], -off, 2e-5) << k;
            const double onProfile[2] = {N[0] - off * v[0], N[1] - off * v[1]};
            motion.Transform(onProfile, 1, expected);
            EXPECT_NEAR(Distance(M, expected, 2), 0.0, 5e-5) << k;
            double a, b;
            s.GetNominalTolerance(k, a, b);
            EXPECT_EQ(moved->GetWeight(k), b > a ? 1.0 : 0.0);
        }
    }
}

}  // namespace

}  // namespace section_deviations_test
