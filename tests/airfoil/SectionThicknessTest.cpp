// Thickness across the camber line of NACA sections, whose half thickness is
// known in closed form, and the waviness span of deviations laid along the
// nominal profile as a sine of the arc length.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "airfoil/Sorvi.h"
#include "geometry/BestFit.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/Transform.h"
#include "tests/airfoil/MeasuredFixtures.h"
#include "tests/airfoil/SectionQueryFixtures.h"

namespace section_thickness_test {

namespace {

struct Model {
    explicit Model(const std::string& path) : sorvi(path) {}
    CSection& Section() const { return *sorvi.GetSection(0); }
    CSorvi sorvi;
};

void At(const CCurve* c, double t, double* p) { c->Evaluate(p, t, nullptr, nullptr); }

double OffCurve(const CCurve* c, const double* p)
{
    double q[2];
    return c->ClosestPoint(p, q, nullptr, nullptr, 0.0, 0.0, 400);
}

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

// A fit of n points spread evenly in parameter over the nominal profile, each
// fitted point moved dev(arc length from the profile start) along its normal.
std::unique_ptr<CBestFit> WavyFit(const CSection& s, int n, const std::function<double(double)>& dev)
{
    const CCurve* profile = s.GetProfile();
    const double t0 = profile->GetStartParam(), P = profile->GetPeriod();
    auto fit = std::make_unique<CBestFit>(n);
    for (int i = 0; i < n; ++i) {
        const double t = t0 + (i + 0.5) * P / n;
        double C[2], D[2], N[2];
        profile->Evaluate(C, t, D, nullptr);
        const double normal[2] = {D[1], -D[0]};
        Normalize(N, normal, 2);
        const double e = dev(profile->GetArcLength(t0, t));
        fit->SetNominalPoint(i, C[0], C[1]);
        fit->SetNominalParam(i, t);
        fit->SetNormal(i, N[0], N[1]);
        fit->SetFittedPoint(i, C[0] + e * N[0], C[1] + e * N[1]);
    }
    return fit;
}

class SectionThicknessTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_naca = std::make_unique<Model>(queryfix::NacaMathFile("TH0012", queryfix::NacaParams{}));
        s_cambered = std::make_unique<Model>(queryfix::NacaMathFile("TH4412", queryfix::NacaParams{0.04, 0.12}));
    }
    static void TearDownTestSuite()
    {
        s_naca.reset();
        s_cambered.reset();
    }
    static std::unique_ptr<Model> s_naca, s_cambered;
};

std::unique_ptr<Model> SectionThicknessTest::s_naca, SectionThicknessTest::s_cambered;

}  // namespace


// At the maximum-thickness station of a symmetric section the thickness is
// twice the largest half thickness; the measured one, offset by d, 2d more.
TEST_F(SectionThicknessTest, ThicknessAtTheMaximumThicknessStationOfASymmetricSection)
{
    CSection& s = s_naca->Section();
    const double d = 0.03;
    MakeMeasuredSet(s, Motion(0, 0, 0), d);
    double best = 0, xBest = 0;
    for (int i = 1; i < 20000; ++i) {
        const double h = queryfix::NacaHalfThickness(queryfix::NacaParams{}, i / 20000.0);
        if (h > best) {
            best = h;
            xBest = i / 20000.0;
        }
    }
    const double click[2] = {50 * xBest, 0.4};
    double q[2], r = 0, m = 0, nA[2], nB[2], mA[2], mB[2];
    ASSERT_TRUE(s.FindPointNearMcl(click, q, r, m, nA, nB, mA, mB, nullptr));
    EXPECT_NEAR(r, 2 * best, 1e-3);
    EXPECT_NEAR(m, 2 * best + 2 * d, 1e-3);
    EXPECT_NEAR(q[0], 50 * xBest, 1e-3);
    EXPECT_NEAR(q[1], 0.0, 1e-3);
    // The side points lie across the camber line from each other.
    EXPECT_NEAR(nA[0], 50 * xBest, 0.05);
    EXPECT_NEAR(std::fabs(nA[1]), best, 1e-3);
    EXPECT_NEAR(nB[1], -nA[1], 1e-3);
    EXPECT_NEAR(std::fabs(mA[1]), best + d, 1e-3);
    EXPECT_NEAR(mB[1], -mA[1], 1e-3);

    // The point outputs are optional.
    double r2 = 0, m2 = 0;
    ASSERT_TRUE(s.FindPointNearMcl(click, q, r2, m2, nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(r2, r);
    EXPECT_EQ(m2, m);
}

// A camber point beyond the end of side A: the thickness is taken to the half of
// the LE curve that joins side A, which lies nearer than side A's end point.
TEST_F(SectionThicknessTest, CamberPointBeyondSideATakesTheThicknessToTheEdgeHalf)
{
    for (Model* model : {s_naca.get(), s_cambered.get()}) {
        CSection& s = model->Section();
        const double d = 0.03;
        MakeMeasuredSet(s, Motion(0, 0, 0), d);
        const CCurve* mcl = s.GetCurve(4);
        const CCurve* sideA = s.GetCurve(0);
        const CCurve* le = s.GetCurve(2);
        double lePoint[2];
        At(le, le->GetRefParam(), lePoint);
        const double click[2] = {lePoint[0] - 1, lePoint[1] - 0.2};
        double q[2], r = 0, m = 0, nA[2], mA[2];
        ASSERT_TRUE(s.FindPointNearMcl(click, q, r, m, nA, nullptr, mA, nullptr, nullptr));

        double M[2], end[2];
        mcl->ClosestPoint(click, M, nullptr, nullptr, 0.0, 0.0, 10);
        At(sideA, sideA->GetEndParam(), end);
        // The half next to side A (side A ends where the LE curve starts), by dense sampling.
        const double e0 = le->GetStartParam(), h = (e0 + le->GetEndParam()) / 2;
        double nearest = 1e20;
        for (int i = 0; i <= 20000; ++i) {
            double p[2];
            At(le, e0 + (h - e0) * i / 20000, p);
            nearest = std::min(nearest, Distance(M, p, 2));
        }
        EXPECT_LT(r, 2 * Distance(M, end, 2) - 0.1) << s.GetName();
        EXPECT_NEAR(r, 2 * nearest, 1e-5) << s.GetName();
        EXPECT_NEAR(Distance(M, nA, 2), nearest, 1e-5) << s.GetName();
        EXPECT_LT(OffCurve(le, nA), 1e-6) << s.GetName();
        // The measured profile is the nominal one offset by d.
        EXPECT_NEAR(m, r + 2 * d, 1e-3) << s.GetName();
    }
}

TEST_F(SectionThicknessTest, TransformBringsTheMeasuredSidePointsIntoTheFittedPosition)
{
    CSection& s = s_naca->Section();
    const double d = 0.03;
    const CTransform motion = Motion(2, 0.3, -0.2);
    MakeMeasuredSet(s, motion, d);
    const CTransform fit = Inverse(motion);
    const double click[2] = {20, 0.5};
    double q[2], r = 0, m = 0, mA[2], mB[2], rawA[2], rawB[2];
    ASSERT_TRUE(s.FindPointNearMcl(click, q, r, m, nullptr, nullptr, mA, mB, &fit));
    ASSERT_TRUE(s.FindPointNearMcl(click, q, r, m, nullptr, nullptr, rawA, rawB, nullptr));
    // Without a transform: on the measured sides as they lie.
    EXPECT_LT(OffCurve(s.GetMeasuredCurve(0), rawA), 1e-6);
    EXPECT_LT(OffCurve(s.GetMeasuredCurve(1), rawB), 1e-6);
    // With the fit: d outside the nominal sides.
    EXPECT_NEAR(OffCurve(s.GetCurve(0), mA), d, 1e-5);
    EXPECT_NEAR(OffCurve(s.GetCurve(1), mB), d, 1e-5);
    double back[2];
    fit.Transform(rawA, 1, back);
    EXPECT_NEAR(back[0], mA[0], 1e-12);
    EXPECT_NEAR(back[1], mA[1], 1e-12);
}

TEST_F(SectionThicknessTest, MissingCurvesWriteNothing)
{
    CSection& s = s_naca->Section();
    s.FreeResults();
    const double click[2] = {20, 0.5};
    double q[2] = {7, 7}, r = 7, m = 7, nA[2] = {7, 7};
    EXPECT_FALSE(s.FindPointNearMcl(click, q, r, m, nA, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(q[0], 7);
    EXPECT_EQ(r, 7);
    EXPECT_EQ(m, 7);
    EXPECT_EQ(nA[0], 7);
}

// Deviations d sin(2 pi s / lambda) along the arc length s: a stretch of half a
// wave or more holds a crest and a trough (2d), a quarter wave at most
// 2d sin(pi / 4). lambda divides the perimeter, so the wave runs on across the seam.
TEST_F(SectionThicknessTest, ZoneSpanOfASineAlongTheProfile)
{
    CSection& s = s_naca->Section();
    const CCurve* profile = s.GetProfile();
    const double t0 = profile->GetStartParam(), P = profile->GetPeriod();
    const double perimeter = profile->GetArcLength(t0, t0 + P);
    const double lambda = perimeter / 20, d = 0.01, pi = std::acos(-1.0);
    auto sine = [&](double arc) { return d * std::sin(2 * pi * arc / lambda); };
    // A bump of 0.5 between 30 % and 70 % of the perimeter, away from the seam.
    auto bumped = [&](double arc) {
        return sine(arc) + ((arc > 0.3 * perimeter && arc < 0.7 * perimeter) ? 0.5 : 0.0);
    };
    const std::unique_ptr<CBestFit> wave = WavyFit(s, 2000, sine);
    const std::unique_ptr<CBestFit> bump = WavyFit(s, 2000, bumped);
    struct Case {
        const CBestFit* fit;
        double a, b, w, expected, tolerance;
        const char* why;
    };
    const double whole0 = t0, whole1 = profile->GetEndParam();
    const double seamA = t0 + 0.85 * P, seamB = t0 + 0.15 * P;
    const Case cases[] = {
        {wave.get(), whole0, whole1, lambda / 2, 2 * d, 2e-5, "half a wave"},
        {wave.get(), whole0, whole1, 3 * lambda, 2 * d, 2e-5, "three waves"},
        {wave.get(), whole0, whole1, lambda / 4, std::sqrt(2.0) * d, 2e-5, "a quarter wave"},
        {wave.get(), whole0, whole1, 0.0, 0.0, 0.0, "stretch length 0"},
        {wave.get(), whole0, whole1, -1.0, 0.0, 0.0, "negative stretch length"},
        {bump.get(), whole0, whole1, lambda / 2, 0.5 + 2 * d, 2e-3, "the bump inside the window"},
        {bump.get(), seamA, seamB, lambda / 2, 2 * d, 2e-5, "window across the seam"},
        {bump.get(), seamA, seamB, lambda / 4, std::sqrt(2.0) * d, 2e-5, "quarter wave across the seam"},
        {bump.get(), t0 + P / 2000, t0 + P / 2000, lambda, 0.0, 0.0, "no point in the window"},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(s.GetZoneSpan(c.a, c.b, c.w, c.fit), c.expected, c.tolerance) << c.why;

    CBestFit empty(0);
    EXPECT_EQ(s.GetZoneSpan(whole0, whole1, lambda, &empty), 0.0);
}

// A stretch from the first point that stops just short of the last one does
// not end the scan: the stretch from the next point reaches the jump.
TEST_F(SectionThicknessTest, ZoneSpanScansOnPastAStretchThatStopsShortOfTheLast)
{
    CSection& s = s_naca->Section();
    const CCurve* profile = s.GetProfile();
    const double t0 = profile->GetStartParam(), step = profile->GetPeriod() / 40;
    CBestFit fit(3);
    double pos[3];
    const double dev[3] = {0.0, 0.0, 0.7};
    for (int i = 0; i < 3; ++i) {
        const double t = t0 + (i + 1) * step;
        double C[2], D[2], N[2];
        profile->Evaluate(C, t, D, nullptr);
        const double normal[2] = {D[1], -D[0]};
        Normalize(N, normal, 2);
        fit.SetNominalPoint(i, C[0], C[1]);
        fit.SetNominalParam(i, t);
        fit.SetNormal(i, N[0], N[1]);
        fit.SetFittedPoint(i, C[0] + dev[i] * N[0], C[1] + dev[i] * N[1]);
        pos[i] = profile->GetArcLength(t0, t);
    }
    const double w = std::max(pos[1] - pos[0], pos[2] - pos[1]) * 1.01;
    ASSERT_LT(w, pos[2] - pos[0]);
    EXPECT_NEAR(s.GetZoneSpan(t0, profile->GetEndParam(), w, &fit), 0.7, 1e-12);
    // Exactly w apart still belongs to the stretch.
    EXPECT_NEAR(s.GetZoneSpan(t0, profile->GetEndParam(), pos[2] - pos[1], &fit), 0.7, 1e-12);
}

}  // namespace section_thickness_test
