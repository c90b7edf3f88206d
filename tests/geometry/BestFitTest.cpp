// Best-fit engine: the fit operations with their modes and limits, the results, the
// zone evaluation, and every algorithm code driven as a section drives it, each
// recovering a known rigid motion of an airfoil section.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "BestFitTestSection.h"
#include "geometry/BestFit.h"
#include "geometry/DeviationZone.h"
#include "geometry/FormZone.h"
#include "geometry/Line.h"
#include "geometry/Settings.h"

namespace best_fit_test {

using namespace bftest;

namespace {

double Deg(double radians) { return radians * 180.0 / kPi; }
double Rad(double degrees) { return degrees * kPi / 180.0; }

// A fit over the given measured points whose nominal points are the measured ones
// carried by the motion, all weights 1.
std::unique_ptr<CBestFit> PairedFit(const std::vector<std::array<double, 2>>& measured, const Motion& motion)
{
    auto fit = std::make_unique<CBestFit>(static_cast<int>(measured.size()));
    for (int i = 0; i < fit->GetPointCount(); ++i) {
        double q[2];
        motion.Apply(measured[i].data(), q);
        fit->SetMeasuredPoint(i, measured[i][0], measured[i][1]);
        fit->SetNominalPoint(i, q[0], q[1]);
    }
    fit->ResetWeights();
    return fit;
}

std::vector<std::array<double, 2>> SomePoints()
{
    std::vector<std::array<double, 2>> p;
    for (int i = 0; i < 24; ++i) {
        const double t = 2 * kPi * i / 24;
        p.push_back({1.5 * std::cos(t) + 0.3, 0.4 * std::sin(t) + 0.1 * std::cos(3 * t)});
    }
    return p;
}

double AngleOf(const CBestFit& fit)
{
    const CTransform* t = fit.GetTransformObject();
    return std::atan2(t->m_rotation[1][0], t->m_rotation[0][0]);
}

// Largest distance between fitted and nominal points.
double MaxPairError(const CBestFit& fit)
{
    double worst = 0;
    for (int i = 0; i < fit.GetPointCount(); ++i) {
        double f[2], q[2];
        fit.GetFittedPoint(i, f);
        fit.GetNominalPoint(i, q);
        worst = std::max(worst, Distance(f, q, 2));
    }
    return worst;
}

class SettingGuard {
public:
    SettingGuard(const char* key, int value) : m_key(key), m_old(GetSettingInt("Sorvi", key, 1))
    {
        SetSettingInt("Sorvi", key, value);
    }
    ~SettingGuard() { SetSettingInt("Sorvi", m_key, m_old); }

private:
    const char* m_key;
    int m_old;
};

// A ring zone about the origin: outside beyond radius 1.1, inside below 0.9.
class RingZone : public CDeviationZone {
public:
    int GetDeviation(const double* p, double* closest, double& deviation, int) override
    {
        const double r = std::hypot(p[0], p[1]);
        const double edge = r > 1.1 ? 1.1 : (r < 0.9 ? 0.9 : 0.0);
        if (edge == 0.0)
            return 0;
        closest[0] = p[0] * edge / r;
        closest[1] = p[1] * edge / r;
        deviation = r > 1.1 ? r - 1.1 : -(0.9 - r);
        return 1;
    }
};

TEST(BestFitTest, RecordDefaults)
{
    BestFitRecord r;
    for (int z = 0; z < 4; ++z) {
        EXPECT_EQ(r.m_zoneOn[z], 1);
        EXPECT_EQ(r.m_zoneWeight[z], 1);
    }
    EXPECT_EQ(r.m_algorithm, 1);
    EXPECT_EQ(r.m_rotationMode, 0);
    EXPECT_EQ(r.m_translationMode, 0);
    EXPECT_EQ(r.m_curveOption, 0);
    EXPECT_EQ(r.m_anchor, 1);
    EXPECT_EQ(r.m_iterations, 3);
    EXPECT_EQ(r.m_useNominals, 0);
    EXPECT_EQ(r.m_stationPercent[0], 5.0);
    EXPECT_EQ(r.m_stationPercent[1], 95.0);
    for (double v : {r.m_leDistanceWindow[0], r.m_leDistanceWindow[1], r.m_rotationLimit[0], r.m_rotationLimit[1],
                     r.m_shiftLimit[0], r.m_shiftLimit[1], r.m_shiftLimit[2], r.m_shiftLimit[3],
                     r.m_curveOffset[0], r.m_curveOffset[1], r.m_forgeAngle})
        EXPECT_EQ(v, 0.0);
}

TEST(BestFitTest, AccessorsStayInsideThePoints)
{
    CBestFit fit(3);
    EXPECT_EQ(fit.GetPointCount(), 3);
    fit.SetMeasuredPoint(3, 9, 9);
    fit.SetNominalPoint(-1, 9, 9);
    fit.SetNominalParam(5, 1.0);
    double x = 7, y = 7, t = 7;
    EXPECT_FALSE(fit.GetMeasuredPoint(3, x, y));
    EXPECT_FALSE(fit.GetFittedPoint(-1, x, y));
    EXPECT_FALSE(fit.GetNominalParam(3, t));
    EXPECT_EQ(x, 7.0);
    EXPECT_FALSE(fit.SetWeight(3, 1.0));
    EXPECT_EQ(fit.GetWeight(3), 0.0);
    EXPECT_EQ(fit.GetWeight(0), 0.0);  // weights start at 0
    fit.ResetWeights();
    EXPECT_EQ(fit.GetWeight(2), 1.0);
    fit.SetNormal(1, 0.6, 0.8);
    ASSERT_TRUE(fit.GetNormal(1, x, y));
    EXPECT_EQ(x, 0.6);
    EXPECT_EQ(y, 0.8);

    CBestFit empty(0);
    EXPECT_EQ(empty.GetPointCount(), 0);
    EXPECT_FALSE(empty.GetMeasuredPoint(0, x, y));
}

TEST(BestFitTest, TransformCopiesOnlyThePlanePart)
{
    CBestFit fit(2);
    EXPECT_FALSE(fit.GetTransform(nullptr));
    EXPECT_FALSE(fit.SetTransform(nullptr));
    CTransform in(3);
    in.RotateAboutAxis(2, 0.3);
    in.m_origin[0] = 1;
    in.m_origin[1] = 2;
    in.m_origin[2] = 3;
    in.m_offset[0] = 4;
    in.m_offset[1] = 5;
    in.m_offset[2] = 6;
    ASSERT_TRUE(fit.SetTransform(&in));
    CTransform out(3);
    out.m_rotation[2][2] = 7;
    out.m_origin[2] = 8;
    ASSERT_TRUE(fit.GetTransform(&out));
    EXPECT_DOUBLE_EQ(out.m_rotation[1][0], std::sin(0.3));
    EXPECT_EQ(out.m_origin[1], 2.0);
    EXPECT_EQ(out.m_offset[0], 4.0);
    EXPECT_EQ(out.m_rotation[2][2], 7.0);  // untouched
    EXPECT_EQ(out.m_origin[2], 8.0);
    EXPECT_EQ(fit.GetTransformObject()->m_origin[2], 0.0);
}

TEST(BestFitTest, WeightedFitRecoversARigidMotionAndIgnoresWeightZero)
{
    auto pts = SomePoints();
    const Motion motion{Rad(12.0), 0.4, -0.7};
    auto fit = PairedFit(pts, motion);
    // Uneven weights do not disturb an exact pairing; a wild pair without weight
    // does not count at all.
    for (int i = 0; i < fit->GetPointCount(); ++i)
        fit->SetWeight(i, 1.0 + (i % 5));
    fit->SetNominalPoint(4, 50.0, -20.0);
    fit->SetWeight(4, 0.0);
    BestFitRecord rec;
    ASSERT_TRUE(fit->Fit(rec));
    EXPECT_NEAR(AngleOf(*fit), Rad(12.0), 1e-12);
    for (int i = 0; i < fit->GetPointCount(); ++i) {
        if (i == 4)
            continue;
        double f[2], q[2];
        fit->GetFittedPoint(i, f);
        fit->GetNominalPoint(i, q);
        EXPECT_NEAR(f[0], q[0], 1e-12);
        EXPECT_NEAR(f[1], q[1], 1e-12);
    }
}

TEST(BestFitTest, TranslationLimitsClampTwiceInOrder)
{
    struct Case {
        double d;             // measured centre minus nominal centre (x)
        double lower, upper;  // limits on x
        double expectedD;     // the clamped difference
    } cases[] = {
        {-0.25, -0.1, 0.3, -0.1},  // first clamp to the lower limit, the second keeps it
        {0.25, -0.2, 0.3, 0.2},    // kept by the first, limited to -lower by the second
        {-0.5, -0.2, 0.3, -0.2},
        {0.05, -0.2, 0.3, 0.05},   // inside both ranges
        {0.4, 0.0, 0.0, 0.0},      // no freedom at all
    };
    for (const Case& c : cases) {
        CBestFit fit(2);
        fit.SetNominalPoint(0, 1.0, 0.0);
        fit.SetNominalPoint(1, 3.0, 0.0);
        fit.SetMeasuredPoint(0, 1.0 + c.d, 0.0);
        fit.SetMeasuredPoint(1, 3.0 + c.d, 0.0);
        fit.ResetWeights();
        BestFitRecord rec;
        rec.m_rotationMode = 1;
        rec.m_translationMode = 2;
        rec.m_shiftLimit[0] = c.upper;
        rec.m_shiftLimit[2] = c.lower;
        ASSERT_TRUE(fit.Fit(rec));
        double sx, sy, a;
        ASSERT_TRUE(fit.GetResult(sx, sy, a, 0));
        EXPECT_NEAR(sx, -c.expectedD, 1e-15) << c.d << " " << c.lower << " " << c.upper;
        EXPECT_EQ(sy, 0.0);
    }
}

TEST(BestFitTest, FreeRotationFoldsIntoPlusMinus90Degrees)
{
    auto pts = SomePoints();
    auto fit = PairedFit(pts, Motion{Rad(120.0), 0.0, 0.0});
    BestFitRecord rec;
    ASSERT_TRUE(fit->Fit(rec));
    double sx, sy, a;
    fit->GetResult(sx, sy, a, 0);
    EXPECT_NEAR(a, -60.0, 1e-9);
}

TEST(BestFitTest, RotationLimitsInDegreesOrMinutes)
{
    auto pts = SomePoints();
    struct Case {
        double turn;          // degrees of the true motion
        int angleFormat;
        double lower, upper;  // record limits
        double expected;      // degrees
    } cases[] = {
        {40.0, 1, 0.0, 30.0, 30.0},
        {-5.0, 1, 0.0, 30.0, 0.0},
        {12.0, 1, -20.0, 30.0, 12.0},
        {40.0, 0, 0.0, 30.0, 0.5},    // 30 minutes of arc
        {-2.0, 0, -60.0, 30.0, -1.0},
    };
    for (const Case& c : cases) {
        SettingGuard guard("AngleFormat", c.angleFormat);
        auto fit = PairedFit(pts, Motion{Rad(c.turn), 0.0, 0.0});
        BestFitRecord rec;
        rec.m_rotationMode = 2;
        rec.m_translationMode = 1;
        rec.m_rotationLimit[0] = c.lower;
        rec.m_rotationLimit[1] = c.upper;
        ASSERT_TRUE(fit->Fit(rec));
        EXPECT_NEAR(Deg(AngleOf(*fit)), c.expected, 1e-9) << c.turn << " " << c.angleFormat;
    }
}

TEST(BestFitTest, NoRotationAndNoTranslationIsTheIdentity)
{
    auto pts = SomePoints();
    auto fit = PairedFit(pts, Motion{0.3, 1.0, 2.0});
    BestFitRecord rec;
    rec.m_rotationMode = 1;
    rec.m_translationMode = 1;
    ASSERT_TRUE(fit->Fit(rec));
    for (int i = 0; i < fit->GetPointCount(); ++i) {
        double f[2], m[2];
        fit->GetFittedPoint(i, f);
        fit->GetMeasuredPoint(i, m);
        EXPECT_EQ(f[0], m[0]);
        EXPECT_EQ(f[1], m[1]);
    }
    // Modes outside the table act the same: no turn, no shift.
    rec.m_rotationMode = -1;
    rec.m_translationMode = 7;
    ASSERT_TRUE(fit->Fit(rec));
    EXPECT_EQ(AngleOf(*fit), 0.0);
}

TEST(BestFitTest, FitWithoutWeightFailsAndKeepsTheTransform)
{
    auto pts = SomePoints();
    for (int mode : {0, 1, 2}) {
        auto fit = PairedFit(pts, Motion{0.3, 1.0, 2.0});
        CTransform before;
        before.RotateAboutAxis(2, 0.2);
        before.m_offset[0] = 5.0;
        fit->SetTransform(&before);
        for (int i = 0; i < fit->GetPointCount(); ++i)
            fit->SetWeight(i, 0.0);
        BestFitRecord rec;
        rec.m_translationMode = mode;
        EXPECT_FALSE(fit->Fit(rec)) << mode;
        EXPECT_DOUBLE_EQ(AngleOf(*fit), 0.2);
        EXPECT_EQ(fit->GetTransformObject()->m_offset[0], 5.0);
    }
}

TEST(BestFitTest, TwoPointAlignment)
{
    auto pts = SomePoints();
    const Motion motion{Rad(-35.0), 2.0, 1.0};
    auto fit = PairedFit(pts, motion);
    double m1[2] = {pts[0][0], pts[0][1]}, m2[2] = {pts[9][0], pts[9][1]}, n1[2], n2[2];
    motion.Apply(m1, n1);
    motion.Apply(m2, n2);
    ASSERT_TRUE(fit->FitTwoPoints(n1, n2, m1, m2));
    EXPECT_LT(MaxPairError(*fit), 1e-12);
    EXPECT_NEAR(AngleOf(*fit), Rad(-35.0), 1e-12);

    // Directions at exactly 90 degrees, or without length, refuse; the transform stays.
    const double a[2] = {0, 0}, bx[2] = {1, 0}, by[2] = {0, 2};
    EXPECT_FALSE(fit->FitTwoPoints(a, by, a, bx));
    EXPECT_FALSE(fit->FitTwoPoints(a, bx, a, a));
    EXPECT_NEAR(AngleOf(*fit), Rad(-35.0), 1e-12);
}

TEST(BestFitTest, MinimaxRefitShiftsOnlyWhenOneSideIsOff)
{
    auto pts = SomePoints();
    auto fit = PairedFit(pts, Motion{0.0, 0.0, 0.0});
    // Deviations (0.1 + 0.05 cos, 0.05 sin): the minimax shift is the circle's centre.
    for (int i = 0; i < fit->GetPointCount(); ++i) {
        const double t = 2 * kPi * i / fit->GetPointCount();
        fit->SetNominalPoint(i, pts[i][0] + 0.1 + 0.05 * std::cos(t), pts[i][1] + 0.05 * std::sin(t));
    }
    CTransform start;
    start.m_offset[1] = 0.02;
    fit->SetTransform(&start);
    fit->SetFittedPoint(0, 99, 99);

    BestFitRecord both;  // CV and CC on: only the transform is applied again
    ASSERT_TRUE(fit->RefitMinMax(both));
    double f[2];
    fit->GetFittedPoint(0, f);
    EXPECT_EQ(f[0], pts[0][0]);
    EXPECT_EQ(f[1], pts[0][1] + 0.02);

    BestFitRecord one;
    one.m_zoneOn[1] = 0;
    ASSERT_TRUE(fit->RefitMinMax(one));
    EXPECT_NEAR(fit->GetTransformObject()->m_offset[0], 0.1, 1e-9);
    EXPECT_NEAR(fit->GetTransformObject()->m_offset[1], 0.0, 1e-9);
    EXPECT_NEAR(AngleOf(*fit), 0.0, 1e-15);
    EXPECT_NEAR(MaxPairError(*fit), 0.05, 1e-9);

    CBestFit single(1);
    single.ResetWeights();
    EXPECT_FALSE(single.RefitMinMax(one));
}

TEST(BestFitTest, ResultModes)
{
    auto pts = SomePoints();
    auto fit = PairedFit(pts, Motion{Rad(150.0), 0.5, -1.0});
    CTransform t;
    t.RotateAboutAxis(2, Rad(150.0));
    t.m_origin[0] = 0.2;
    t.m_origin[1] = 0.1;
    t.m_offset[0] = 0.5;
    t.m_offset[1] = -1.0;
    fit->SetTransform(&t);
    BestFitRecord keep;
    keep.m_zoneOn[0] = keep.m_zoneOn[1] = 1;
    fit->RefitMinMax(keep);  // applies the transform

    double sx, sy, a;
    ASSERT_TRUE(fit->GetResult(sx, sy, a, 0));
    EXPECT_NEAR(sx, 0.3, 1e-12);
    EXPECT_NEAR(sy, -1.1, 1e-12);
    EXPECT_NEAR(a, 30.0, 1e-9);  // the sine alone folds 150 degrees to 30
    double sx5, sy5, a5;
    ASSERT_TRUE(fit->GetResult(sx5, sy5, a5, 5));
    EXPECT_EQ(sx5, sx);
    EXPECT_EQ(a5, a);

    fit->SetResultMode(1);
    ASSERT_TRUE(fit->GetResult(sx, sy, a, -1));
    EXPECT_NEAR(a, 150.0, 1e-9);  // full range
    // The shift is minus the point that lands on the origin.
    double o[2] = {-sx, -sy}, mapped[2];
    fit->GetTransformObject()->Transform(o, 1, mapped);
    EXPECT_NEAR(mapped[0], 0.0, 1e-12);
    EXPECT_NEAR(mapped[1], 0.0, 1e-12);

    t.SetIdentity();
    t.RotateAboutAxis(2, Rad(-100.0));
    fit->SetTransform(&t);
    fit->RefitMinMax(keep);
    ASSERT_TRUE(fit->GetResult(sx, sy, a, 1));
    EXPECT_NEAR(a, -100.0, 1e-9);

    CBestFit empty(0);
    EXPECT_FALSE(empty.GetResult(sx, sy, a, 1));
    EXPECT_TRUE(empty.GetResult(sx, sy, a, 0));
}

TEST(BestFitTest, ManualTranslateAndRotate)
{
    auto pts = SomePoints();
    auto fit = PairedFit(pts, Motion{0.0, 0.0, 0.0});
    CTransform t;
    t.RotateAboutAxis(2, 0.5);
    fit->SetTransform(&t);
    const double v[2] = {0.1, -0.2};
    fit->Translate(v);
    // The fitted section moves by R v.
    double f[2];
    fit->GetFittedPoint(3, f);
    const double c = std::cos(0.5), s = std::sin(0.5);
    const double base[2] = {c * pts[3][0] - s * pts[3][1], s * pts[3][0] + c * pts[3][1]};
    EXPECT_NEAR(f[0], base[0] + c * 0.1 - s * -0.2, 1e-12);
    EXPECT_NEAR(f[1], base[1] + s * 0.1 + c * -0.2, 1e-12);

    fit->Rotate(0.25);
    EXPECT_NEAR(AngleOf(*fit), 0.75, 1e-12);
    double m[2], g[2];
    fit->GetMeasuredPoint(5, m);
    fit->GetFittedPoint(5, g);
    double expect[2];
    fit->GetTransformObject()->Transform(m, 1, expect);
    EXPECT_EQ(g[0], expect[0]);
    EXPECT_EQ(g[1], expect[1]);
}

TEST(BestFitTest, ToleranceZoneCountsOnlyLeadingEdgePoints)
{
    CBestFit fit(5);
    double min = 1, max = 1;
    EXPECT_EQ(fit.CalcToleranceZoneDeviations(min, max), -1);
    EXPECT_EQ(fit.GetToleranceZoneRange(min, max), -1);
    EXPECT_EQ(fit.CalcFormZoneDeviations(min, max), -1);
    EXPECT_EQ(min, 0.0);
    EXPECT_EQ(max, 0.0);
    EXPECT_EQ(fit.GetFormZoneRange(min, max), -1);

    const double r[5] = {1.3, 0.5, 1.0, 1.2, 0.8};
    const int region[5] = {kRegionLE, kRegionLE, kRegionLE, kRegionCV, kRegionLE};
    for (int i = 0; i < 5; ++i) {
        fit.SetMeasuredPoint(i, r[i], 0.0);
        fit.SetFittedPoint(i, r[i], 0.0);
        fit.m_region[i] = region[i];
        fit.m_zoneCheckDev[i] = 42.0;  // stale values are cleared
    }
    fit.SetToleranceZone(std::make_unique<RingZone>());
    ASSERT_NE(fit.GetToleranceZone(), nullptr);
    EXPECT_EQ(fit.CalcToleranceZoneDeviations(min, max), 3);
    EXPECT_NEAR(min, -0.4, 1e-12);
    EXPECT_NEAR(max, 0.2, 1e-12);
    EXPECT_NEAR(fit.m_zoneCheckX[0], 1.1, 1e-12);
    EXPECT_EQ(fit.m_zoneCheckDev[2], 0.0);  // inside the ring
    EXPECT_EQ(fit.m_zoneCheckDev[3], 0.0);  // not a leading-edge point
    EXPECT_EQ(fit.GetToleranceZoneRange(min, max), 3);
    EXPECT_NEAR(min, -0.4, 1e-12);
    EXPECT_NEAR(max, 0.2, 1e-12);

    // Points all inside: nothing counted, the range stays at 0.
    for (int i = 0; i < 5; ++i)
        fit.SetFittedPoint(i, 1.0, 0.0);
    EXPECT_EQ(fit.CalcToleranceZoneDeviations(min, max), 0);
    EXPECT_EQ(min, 0.0);
    EXPECT_EQ(max, 0.0);
}

// --- Algorithm codes, driven as the section's fit routine drives them ------------------

struct AlgorithmCase {
    const char* name;
    int code;
    Motion motion;
    std::function<void(BestFitRecord&)> setUp;
    double tolerance;  // largest distance of a fitted point from where it came from
    bool knownPairs;   // points start paired with their own nominal points
};

class AlgorithmTest : public ::testing::TestWithParam<AlgorithmCase> {};

TEST_P(AlgorithmTest, RecoversTheMotion)
{
    const AlgorithmCase& c = GetParam();
    FakeSection section;
    section.MakeMeasured(c.motion, 9, 2, c.knownPairs);
    BestFitRecord rec;
    rec.m_algorithm = c.code;
    if (c.setUp)
        c.setUp(rec);
    bool ok = false;
    auto fit = section.FitMeasured(rec, ok);
    ASSERT_TRUE(ok && fit) << c.name;
    EXPECT_LT(section.MaxSourceError(*fit), c.tolerance) << c.name;
    // Every fitted point lies on the nominal profile.
    EXPECT_LT(MaxPairError(*fit), c.tolerance) << c.name;
}

// A motion of 2 degrees and a few hundredths of the chord. The least-squares fits
// start from measured points paired with their own nominal points (as when measured
// along the nominal vectors); their closest-point passes then keep the exact result.
const Motion kMove{Rad(2.0), 0.03, -0.02};
// A small motion for fits that start from closest-point pairs (the minimax fit always
// does): their passes converge towards the motion, the least-squares ones slowly as
// the points slide along the sides.
const Motion kNudge{Rad(0.5), 0.006, -0.004};

void SidesOnly(BestFitRecord& r) { r.m_zoneOn[2] = r.m_zoneOn[3] = 0; }

INSTANTIATE_TEST_SUITE_P(
    Codes, AlgorithmTest,
    ::testing::Values(
        AlgorithmCase{"NoFit_NoMotion", 0, Motion{}, nullptr, 1e-15, false},
        AlgorithmCase{"Lsq_Free", 1, kMove, nullptr, 1e-9, true},
        AlgorithmCase{"Lsq_ClosestPointPasses", 1, kNudge, [](BestFitRecord& r) { r.m_iterations = 30; }, 1e-3, false},
        AlgorithmCase{"Lsq_AnchorLeMcl", 1, kMove, [](BestFitRecord& r) { r.m_translationMode = 3; r.m_anchor = 0; }, 1e-9, false},
        AlgorithmCase{"Lsq_AnchorLe", 1, kMove, [](BestFitRecord& r) { r.m_translationMode = 3; r.m_anchor = 1; }, 1e-9, false},
        AlgorithmCase{"Lsq_AnchorTeMcl", 1, kMove, [](BestFitRecord& r) { r.m_translationMode = 3; r.m_anchor = 2; }, 1e-9, false},
        AlgorithmCase{"Lsq_AnchorTe", 1, kMove, [](BestFitRecord& r) { r.m_translationMode = 3; r.m_anchor = 3; }, 1e-9, false},
        AlgorithmCase{"Lsq_LeadingEdgeOnly", 1, kMove,
                      [](BestFitRecord& r) { r.m_zoneOn[0] = r.m_zoneOn[1] = r.m_zoneOn[3] = 0; }, 1e-9, false},
        AlgorithmCase{"Lsq_TrailingEdgeOnly", 1, kMove,
                      [](BestFitRecord& r) { r.m_zoneOn[0] = r.m_zoneOn[1] = r.m_zoneOn[2] = 0; }, 1e-9, false},
        AlgorithmCase{"Clsq_WideLimits", 1, kMove,
                      [](BestFitRecord& r) {
                          r.m_rotationMode = r.m_translationMode = 2;
                          r.m_rotationLimit[0] = -5;
                          r.m_rotationLimit[1] = 5;
                          r.m_shiftLimit[0] = r.m_shiftLimit[1] = 0.5;
                          r.m_shiftLimit[2] = r.m_shiftLimit[3] = -0.5;
                      },
                      1e-9, true},
        AlgorithmCase{"LeArc_DistanceWindow", 1, kMove,
                      [](BestFitRecord& r) {
                          r.m_zoneOn[3] = 0;
                          r.m_leDistanceWindow[0] = 0.0;
                          r.m_leDistanceWindow[1] = 0.4;
                      },
                      1e-9, true},
        AlgorithmCase{"Pelzan_ConvexSide", 2, Motion{Rad(0.5), 0.0, 0.0},
                      [](BestFitRecord& r) { SidesOnly(r); r.m_zoneOn[1] = 0; r.m_curveOption = 2; }, 1e-5, false},
        AlgorithmCase{"Pelzan_ConcaveSide", 2, Motion{Rad(-1.0), 0.0, 0.0},
                      [](BestFitRecord& r) { SidesOnly(r); r.m_zoneOn[0] = 0; r.m_curveOption = 2; }, 1e-5, false},
        AlgorithmCase{"TwoPoint", 3, kMove, nullptr, 1e-9, false},
        AlgorithmCase{"TwoPointTail", 4, kMove, [](BestFitRecord& r) { r.m_stationPercent[0] = 20; }, 1e-9, false},
        AlgorithmCase{"Vector", 5, kMove, nullptr, 1e-9, true},
        AlgorithmCase{"Vector_Weighted", 5, kMove,
                      [](BestFitRecord& r) {
                          r.m_zoneWeight[0] = 3;
                          r.m_zoneWeight[2] = 5;
                      },
                      1e-9, true},
        AlgorithmCase{"Vector_ClosestPointPasses", 5, kNudge, [](BestFitRecord& r) { r.m_iterations = 30; }, 1e-3, false},
        AlgorithmCase{"MinMax", 6, kNudge, [](BestFitRecord& r) { r.m_iterations = 30; }, 1e-6, false},
        AlgorithmCase{"MinMax_Weighted", 6, kNudge,
                      [](BestFitRecord& r) {
                          r.m_iterations = 30;
                          r.m_zoneWeight[1] = 4;
                      },
                      1e-4, false},
        AlgorithmCase{"MinMax_SidesOnly", 6, kNudge,
                      [](BestFitRecord& r) {
                          r.m_iterations = 30;
                          SidesOnly(r);
                      },
                      1e-4, false},
        AlgorithmCase{"Custom_NoMotion", 99, Motion{}, [](BestFitRecord& r) { r.m_zoneOn[1] = 0; }, 1e-12, false},
        AlgorithmCase{"Custom_NoMotionBothSidesOff", 99, Motion{},
                      [](BestFitRecord& r) { r.m_zoneOn[0] = r.m_zoneOn[1] = 0; }, 1e-12, false}),
    [](const ::testing::TestParamInfo<AlgorithmCase>& info) { return std::string(info.param.name); });

TEST(BestFitAlgorithmTest, NoFitLeavesTheMeasuredPoints)
{
    FakeSection section;
    section.MakeMeasured(kMove, 9);
    BestFitRecord rec;
    rec.m_algorithm = 0;
    bool ok = false;
    auto fit = section.FitMeasured(rec, ok);
    ASSERT_TRUE(ok);
    for (int i = 0; i < fit->GetPointCount(); ++i) {
        double f[2], m[2];
        fit->GetFittedPoint(i, f);
        fit->GetMeasuredPoint(i, m);
        EXPECT_EQ(f[0], m[0]);
        EXPECT_EQ(f[1], m[1]);
    }
}

TEST(BestFitAlgorithmTest, LimitedLeastSquaresStopsAtTheRotationLimit)
{
    FakeSection section;
    section.MakeMeasured(Motion{Rad(3.0), 0.0, 0.0}, 9);
    BestFitRecord rec;
    rec.m_iterations = 10;
    rec.m_rotationMode = 2;
    rec.m_translationMode = 1;
    rec.m_rotationLimit[0] = -1.0;
    rec.m_rotationLimit[1] = 1.0;
    bool ok = false;
    auto fit = section.FitMeasured(rec, ok);
    ASSERT_TRUE(ok);
    // The fit wants -3 degrees; the limit holds it at -1.
    EXPECT_NEAR(Deg(AngleOf(*fit)), -1.0, 1e-12);
}

TEST(BestFitAlgorithmTest, ForgeAlignmentTurnsBackAndKeepsTheForgeCrossing)
{
    for (double forge : {0.0, 20.0}) {
        FakeSection section;
        const double turn = Rad(2.5);
        section.MakeMeasured(Motion{turn, 0.0, 0.0}, 9);
        BestFitRecord rec;
        rec.m_algorithm = 7;
        rec.m_forgeAngle = forge;
        rec.m_stationPercent[0] = 10;
        rec.m_stationPercent[1] = 90;
        bool ok = false;
        auto fit = section.FitMeasured(rec, ok);
        ASSERT_TRUE(ok) << forge;
        EXPECT_NEAR(AngleOf(*fit), -turn, 1e-9) << forge;
        // The fitted section is the nominal one slid along its camber chord, so that
        // the measured camber chord crosses the forge line where the nominal one does.
        const FakeSection::Edges nom = section.FindEdgePoints(false);
        double A1[2] = {}, A2[2] = {};
        section.MclPointAtDistance(false, nom.le, 0.1 * Distance(nom.le, nom.te, 2), A1);
        section.MclPointAtDistance(false, nom.le, 0.9 * Distance(nom.le, nom.te, 2), A2);
        double u[2] = {A2[0] - A1[0], A2[1] - A1[1]};
        Normalize(u, u, 2);
        double f0[2];
        fit->GetFittedPoint(0, f0);
        const double slide0 = (f0[0] - section.Source()[0][0]) * u[0] + (f0[1] - section.Source()[0][1]) * u[1];
        for (int i = 0; i < fit->GetPointCount(); ++i) {
            double f[2];
            fit->GetFittedPoint(i, f);
            const double dx = f[0] - section.Source()[i][0], dy = f[1] - section.Source()[i][1];
            EXPECT_NEAR(dx * u[1] - dy * u[0], 0.0, 1e-9);  // along u only
            EXPECT_NEAR(dx * u[0] + dy * u[1], slide0, 1e-9);
        }
    }
}

TEST(BestFitAlgorithmTest, CustomFitAlignsRegressionLinesThenShifts)
{
    // The custom fit turns by the difference of the sides' regression lines (of y on
    // x) through closest-point pairs and then only shifts: close to the motion, not at
    // it. With both sides on the minimax refinement does nothing at all.
    for (bool bothSides : {true, false}) {
        FakeSection section;
        section.MakeMeasured(Motion{Rad(0.3), 0.004, -0.002}, 9);
        BestFitRecord rec;
        rec.m_algorithm = 99;
        rec.m_zoneOn[1] = bothSides ? 1 : 0;
        bool ok = false;
        auto fit = section.FitMeasured(rec, ok);
        ASSERT_TRUE(ok);
        const double start = 0.004 + 0.5 * Rad(0.3);
        EXPECT_LT(section.MaxSourceError(*fit), start) << bothSides;
        EXPECT_GT(section.MaxSourceError(*fit), 1e-6) << bothSides;
    }
}

// --- Curve best fit ---------------------------------------------------------------------

// y = 0.3 - 0.15 x^2 over x in [-1, 1], parameter x.
std::unique_ptr<AnalyticCurve> Arch()
{
    return std::make_unique<AnalyticCurve>(
        [](double x, double* p) {
            p[0] = x;
            p[1] = 0.3 - 0.15 * x * x;
        },
        -1.0, 1.0);
}

// A fit over points of the arch at the given parameters, turned about the origin by
// -angle and lifted by -lift (so the fit has to turn by +angle and lift by +lift). The
// nominal points are stored as the exact counterparts.
std::unique_ptr<CBestFit> ArchFit(const CCurve& arch, const std::vector<double>& params, double angle,
                                  double lift)
{
    auto fit = std::make_unique<CBestFit>(static_cast<int>(params.size()));
    const double c = std::cos(-angle), s = std::sin(-angle);
    for (int i = 0; i < fit->GetPointCount(); ++i) {
        double p[2];
        arch.Evaluate(p, params[i], nullptr, nullptr);
        const double y = p[1] - lift;
        fit->SetMeasuredPoint(i, c * p[0] - s * y, s * p[0] + c * y);
        fit->SetNominalPoint(i, p[0], p[1]);
    }
    fit->ResetWeights();
    return fit;
}

std::vector<double> Spread(int n, double from, double to)
{
    std::vector<double> t;
    for (int i = 0; i < n; ++i)
        t.push_back(from + (to - from) * i / (n - 1));
    return t;
}

TEST(BestFitCurveTest, NullCurveFails)
{
    CBestFit fit(3);
    BestFitRecord rec;
    EXPECT_FALSE(fit.FitToCurve(nullptr, rec));
    EXPECT_EQ(fit.ZoneWidthAt(0.1), 0.0);
    EXPECT_EQ(fit.MaxDeviationAt(0.1), 0.0);
}

TEST(BestFitCurveTest, FreeRotationRecoversTheTurnWithoutShift)
{
    auto arch = Arch();
    for (double turn : {0.03, -0.05, 0.15}) {
        auto fit = ArchFit(*arch, Spread(21, -0.9, 0.9), turn, 0.0);
        BestFitRecord rec;
        ASSERT_TRUE(fit->FitToCurve(arch.get(), rec));
        EXPECT_NEAR(AngleOf(*fit), turn, 1e-5) << turn;
        EXPECT_EQ(fit->GetTransformObject()->m_offset[0], 0.0);
        EXPECT_EQ(fit->GetTransformObject()->m_offset[1], 0.0);
        EXPECT_EQ(fit->GetTransformObject()->m_origin[0], 0.0);
    }
}

TEST(BestFitCurveTest, ZoneWidthWithTouchRecoversTurnAndLift)
{
    auto arch = Arch();
    auto fit = ArchFit(*arch, Spread(21, -0.9, 0.9), 0.04, 0.05);
    BestFitRecord rec;
    rec.m_rotationMode = 2;
    ASSERT_TRUE(fit->FitToCurve(arch.get(), rec));
    EXPECT_NEAR(AngleOf(*fit), 0.04, 1e-5);
    EXPECT_NEAR(fit->GetTouchShift(), 0.05, 1e-5);
    EXPECT_NEAR(fit->GetTransformObject()->m_offset[1], 0.05, 1e-5);
    for (int i = 0; i < fit->GetPointCount(); ++i) {
        double f[2], q[2];
        fit->GetFittedPoint(i, f);
        EXPECT_LT(arch->ClosestPoint(f, q, nullptr, nullptr, 0, 0, 20), 1e-5);
    }
}

TEST(BestFitCurveTest, NoRotationAppliesOnlyTheShift)
{
    auto arch = Arch();
    auto fit = ArchFit(*arch, Spread(15, -0.8, 0.8), 0.0, 0.03);
    BestFitRecord rec;
    rec.m_rotationMode = 1;
    rec.m_curveOption = 2;
    ASSERT_TRUE(fit->FitToCurve(arch.get(), rec));
    EXPECT_EQ(AngleOf(*fit), 0.0);
    // The side shift is the largest deviation from the tangent lines (points 0.03 below
    // the arch, normals pointing down: +0.03), not negated for a downward normal.
    EXPECT_NEAR(fit->GetTransformObject()->m_offset[1], 0.03, 1e-9);
}

TEST(BestFitCurveTest, CurveOffsetMovesTheReferenceAlongTheNormal)
{
    auto arch = Arch();
    auto fit = ArchFit(*arch, Spread(15, -0.8, 0.8), 0.0, 0.0);
    BestFitRecord rec;
    rec.m_rotationMode = 1;
    rec.m_curveOption = 1;
    rec.m_curveOffset[0] = 0.02;  // side 1: offset 1 (down, along the normals)
    rec.m_curveOffset[1] = 0.5;   // side 3 only
    ASSERT_TRUE(fit->FitToCurve(arch.get(), rec));
    // Points on the arch lie above the offset tangent lines: the largest (least
    // negative) deviation is at the flat top, -0.02.
    EXPECT_NEAR(fit->GetTransformObject()->m_offset[1], -0.02, 1e-6);
}

TEST(BestFitCurveTest, StartAngleOfAQuarterTurnWhenTheDotSumVanishes)
{
    auto arch = Arch();
    // Measured = nominal turned by -90 degrees: the dot sum is exactly 0.
    auto fit = ArchFit(*arch, Spread(11, -0.9, 0.9), kPi / 2, 0.0);
    BestFitRecord rec;
    ASSERT_TRUE(fit->FitToCurve(arch.get(), rec));
    EXPECT_NEAR(AngleOf(*fit), kPi / 2, 1e-5);
}

TEST(BestFitCurveTest, RefinementDropsPointsBeyondTheCurveEnds)
{
    auto arch = Arch();
    // The last point lies on the arch's extension beyond its end. With the exact start
    // angle the first search barely moves and no refinement pass runs: its weight stays.
    std::vector<double> params = Spread(10, -0.6, 0.9);
    params.push_back(1.08);
    auto exact = ArchFit(*arch, params, 0.02, 0.0);
    BestFitRecord rec;
    ASSERT_TRUE(exact->FitToCurve(arch.get(), rec));
    EXPECT_EQ(exact->GetWeight(10), 1.0);
    EXPECT_NEAR(AngleOf(*exact), 0.02, 1e-5);

    // Nominal points stored slid along the arch put the start angle off: the
    // refinement pairs anew, and the point beyond the end drops out.
    auto off = ArchFit(*arch, params, 0.02, 0.0);
    for (int i = 0; i < off->GetPointCount(); ++i) {
        double q[2];
        arch->Evaluate(q, std::min(params[i] + 0.05, 1.0), nullptr, nullptr);
        off->SetNominalPoint(i, q[0], q[1]);
    }
    ASSERT_TRUE(off->FitToCurve(arch.get(), rec));
    EXPECT_EQ(off->GetWeight(10), -1.0);
    EXPECT_EQ(off->GetWeight(9), 1.0);
    EXPECT_NEAR(AngleOf(*off), 0.02, 1e-5);
}

TEST(BestFitCurveTest, PointOnTheCurveTakesTheCurveNormal)
{
    // Points exactly on a line (the search lands on them: a zero vector) and on the
    // arch (the search stops within its resolution: a residual of about 1e-9).
    const double a[2] = {-1.0, 0.2}, b[2] = {1.0, 0.5};
    CLine line(a, b);
    auto arch = Arch();
    const CCurve* curves[2] = {&line, arch.get()};
    for (const CCurve* curve : curves) {
        const int n = 9;
        CBestFit fit(n);
        for (int i = 0; i < n; ++i) {
            double p[2];
            const double t = curve->GetStartParam() + (curve->GetEndParam() - curve->GetStartParam()) * (0.1 + 0.8 * i / (n - 1));
            curve->Evaluate(p, t, nullptr, nullptr);
            fit.SetMeasuredPoint(i, p[0], p[1]);
            fit.SetNominalPoint(i, p[0], p[1]);
        }
        fit.ResetWeights();
        BestFitRecord rec;
        rec.m_curveOption = 2;
        ASSERT_TRUE(fit.FitToCurve(curve, rec));
        for (int i = 0; i < n; ++i) {
            double nrm[2], m[2], d[2], q[2];
            fit.GetNormal(i, nrm);
            fit.GetMeasuredPoint(i, m);
            double t = 0;
            curve->ClosestPoint(m, q, &t, d, 0, 0, 10);
            const double expect[2] = {d[1] / std::hypot(d[0], d[1]), -d[0] / std::hypot(d[0], d[1])};
            EXPECT_NEAR(nrm[0], expect[0], 1e-9);
            EXPECT_NEAR(nrm[1], expect[1], 1e-9);
        }
        // The fit stays where it is: no turn, no shift.
        EXPECT_NEAR(AngleOf(fit), 0.0, 1e-6);
        EXPECT_NEAR(fit.GetTransformObject()->m_offset[1], 0.0, 1e-6);
    }
}

TEST(BestFitCurveTest, GoldenSectionOnAConstantObjectiveClosesOnTheMiddle)
{
    CBestFit fit(4);  // without a curve both objectives are 0
    double value = 1.0;
    const double a = fit.GoldenSectionSearch(-1.0, 3.0, 1e-6, value);
    EXPECT_NEAR(a, 1.0, 1e-12);
    EXPECT_EQ(value, 0.0);
}

TEST(BestFitCurveTest, NonFiniteInputFailsCleanly)
{
    auto arch = Arch();
    auto fit = ArchFit(*arch, Spread(9, -0.8, 0.8), 0.02, 0.0);
    fit->SetMeasuredPoint(4, std::nan(""), 0.0);
    CTransform before;
    before.m_offset[1] = 0.7;
    fit->SetTransform(&before);
    BestFitRecord rec;
    EXPECT_FALSE(fit->FitToCurve(arch.get(), rec));
    EXPECT_EQ(fit->GetTransformObject()->m_offset[1], 0.7);
}

}  // namespace

}  // namespace best_fit_test
