// The section's best fits: measured points made from the nominal profile by a
// known rigid motion (and offset) must be carried back by each fit code, and the
// fits that fail must leave the section's fit list and the caller's index alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "airfoil/Sorvi.h"
#include "geometry/BestFit.h"
#include "geometry/PlaneGeometry.h"
#include "tests/airfoil/MeasuredFixtures.h"
#include "tests/datafiles/CaptureSink.h"

namespace section_fits_test {

namespace {

// Largest distance between a nominal point and its image under motion, then the fit.
double MotionError(const CTransform& fit, const CTransform& motion, const CSection& s)
{
    double worst = 0.0;
    for (int i = 0; i < s.GetNominalPointCount(); ++i) {
        double p[3], m[2], f[2];
        s.GetNominalPoint(i, p[0], p[1], p[2]);
        motion.Transform(p, 1, m);
        fit.Transform(m, 1, f);
        worst = std::max(worst, Distance(p, f, 2));
    }
    return worst;
}

// Gives the section a measured set moved by motion and offset by d, and count evaluated
// points on it; shift (when given) moves the point i by shift(i) before the evaluation.
template <class Shift>
void Measure(CSection& s, const CTransform& motion, double d, int count, Shift shift)
{
    MakeMeasuredSet(s, motion, d);
    MeasuredPoints m = SampleMeasured(s, count);
    for (int i = 0; i < count; ++i)
        shift(i, m.t[i], m.x[i], m.y[i]);
    ASSERT_TRUE(s.EvaluateMeasuredPoints(m.x.data(), m.y.data(), count));
}

void Measure(CSection& s, const CTransform& motion, double d, int count = 300)
{
    Measure(s, motion, d, count, [](int, double, double&, double&) {});
}

struct CodeCase {
    const char* why;
    int code;
    int translationMode;
    int anchor;
    int zones[4];
    int iterations;
    // Bound of the error, in offsets d, under an offset measurement: 0 the motion itself;
    // below 0 not checked (an edge alone turns freely under an offset).
    double offsetBound;
};

const CodeCase kCodeCases[] = {
    {"least squares", 1, 0, 1, {1, 1, 1, 1}, 3, 0},
    {"anchored at the LE camber-line end", 1, 3, 0, {1, 1, 1, 1}, 3, 0},
    {"anchored at the LE point", 1, 3, 1, {1, 1, 1, 1}, 3, 1.5},
    {"anchored at the TE camber-line end", 1, 3, 2, {1, 1, 1, 1}, 3, 0},
    {"anchored at the TE point", 1, 3, 3, {1, 1, 1, 1}, 3, 1.5},
    {"LE zone only: LE point alignment", 1, 0, 1, {0, 0, 1, 0}, 3, -1},
    {"TE zone only: TE point alignment", 1, 0, 1, {0, 0, 0, 1}, 3, -1},
    {"vector", 5, 0, 1, {1, 1, 1, 1}, 3, 0},
    {"minmax", 6, 0, 1, {1, 1, 1, 1}, 3, 0},
    {"two points from the LE", 3, 0, 1, {1, 1, 0, 0}, 3, 1.5},
    {"two points from the TE", 4, 0, 1, {1, 1, 0, 0}, 3, 1.5},
};

TEST(SectionFitsTest, EveryCodeCarriesARigidMotionBack)
{
    const std::string paths[] = {NacaMath("FC4", 0.04, 0.12, 25.0),
                                 ConvertNominalFile(SampleNominalPath(), "FITSAMPLE")};
    const CTransform motion = Motion(2.0, 0.4, -0.3);
    for (const std::string& path : paths) {
        CSorvi model(path);
        ASSERT_GT(model.GetSectionCount(), 0) << model.GetErrorText();
        for (int si = 0; si < model.GetSectionCount(); ++si) {
            CSection& s = *model.GetSection(si);
            SCOPED_TRACE(s.GetName());
            for (double d : {0.0, 0.02}) {
                Measure(s, motion, d);
                for (const CodeCase& c : kCodeCases) {
                    SCOPED_TRACE(c.why);
                    BestFitRecord r;
                    r.m_algorithm = c.code;
                    r.m_translationMode = c.translationMode;
                    r.m_anchor = c.anchor;
                    r.m_iterations = c.iterations;
                    for (int z = 0; z < 4; ++z)
                        r.m_zoneOn[z] = c.zones[z];
                    int index = -1;
                    const int before = s.GetBestFitCount();
                    ASSERT_TRUE(s.FitMeasured(r, index));
                    EXPECT_EQ(index, before);
                    EXPECT_EQ(s.GetBestFitCount(), before + 1);
                    const double error = MotionError(*s.GetBestFitTransform(index), motion, s);
                    if (d == 0.0 || c.offsetBound == 0.0) {
                        EXPECT_LT(error, 1e-3);
                    } else if (c.offsetBound > 0.0) {  // edge points and stations move by d
                        EXPECT_LT(error, c.offsetBound * d);
                    }
                }
            }
        }
    }
}

TEST(SectionFitsTest, CurveFitTurnsEachSideBackAboutTheOrigin)
{
    CSorvi model(NacaMath("FC2", 0.04, 0.12, 25.0));
    CSection& s = *model.GetSection(0);
    const CTransform motion = Motion(1.0, 0.0, 0.0);
    Measure(s, motion, 0.0);
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        BestFitRecord r;
        r.m_algorithm = 2;
        r.m_zoneOn[0] = side == 0;
        r.m_zoneOn[1] = side == 1;
        int index = -1;
        ASSERT_TRUE(s.FitMeasured(r, index));
        EXPECT_EQ(r.m_zoneOn[2], 0);  // the record's edge switches are cleared
        EXPECT_EQ(r.m_zoneOn[3], 0);
        EXPECT_LT(MotionError(*s.GetBestFitTransform(index), motion, s), 1e-4);
    }
}

TEST(SectionFitsTest, FailingStartsAppendNothingAndLeaveTheIndex)
{
    CSorvi model(NacaMath("FC5", 0.04, 0.12, 25.0));
    CSection& s = *model.GetSection(0);
    Measure(s, Motion(2.0, 0.4, -0.3), 0.0);
    const int before = s.GetBestFitCount();
    int index = 77;
    // Code 2 with only the edges on has no side to fit to.
    BestFitRecord edgesOnly;
    edgesOnly.m_algorithm = 2;
    edgesOnly.m_zoneOn[0] = edgesOnly.m_zoneOn[1] = 0;
    EXPECT_FALSE(s.FitMeasured(edgesOnly, index));
    // Without a measured camber line the measured edges are not found.
    CSorvi bare(NacaMath("FC6", 0.04, 0.12, 25.0));
    CSection& b = *bare.GetSection(0);
    Measure(b, Motion(2.0, 0.4, -0.3), 0.0);
    b.SetMeasuredCurve(CSection::kMeanCamber, nullptr);
    for (int code : {0, 1, 3, 5, 6, 7, 99}) {
        BestFitRecord r;
        r.m_algorithm = code;
        EXPECT_FALSE(b.FitMeasured(r, index)) << code;
        EXPECT_FALSE(b.FitToNominalPoints(r, index)) << code;
    }
    EXPECT_EQ(index, 77);
    EXPECT_EQ(s.GetBestFitCount(), before);
    EXPECT_EQ(b.GetBestFitCount(), 0);
    // Nothing to pair without a measured profile.
    CSorvi unmeasured(NacaMath("FC7", 0.04, 0.12, 25.0));
    BestFitRecord r;
    EXPECT_FALSE(unmeasured.GetSection(0)->FitToNominalPoints(r, index));
    EXPECT_EQ(index, 77);
    for (int i : {-1, s.GetBestFitCount()}) {
        EXPECT_EQ(s.GetBestFit(i), nullptr);
        EXPECT_EQ(s.GetBestFitTransform(i), nullptr);
    }
}

// Station i of a two-point fit: the camber-line point at distance r from an edge point.
void CamberPointAt(const CCurve* mcl, const double* from, double r, double* out)
{
    double t, d1[2];
    ASSERT_TRUE(mcl->PointAtDistance(from, r, out, 0.0, 0.0, &t, d1));
}

double Angle(const double* a1, const double* a2, const double* b1, const double* b2)
{
    const double u[2] = {a2[0] - a1[0], a2[1] - a1[1]}, v[2] = {b2[0] - b1[0], b2[1] - b1[1]};
    return std::atan2(Cross2D(u, v), DotProduct(u, v, 2)) * 180.0 / std::acos(-1.0);
}

TEST(SectionFitsTest, TwoPointStationsScaleByTheNominalThenTheMeasuredLength)
{
    // A measured section 10 % longer than the nominal: station 1 lies at the nominal
    // length's share from each edge point, station 2 at the measured length's share.
    CSorvi model(NacaMath("FC3", 0.04, 0.12, 25.0));
    CSection& s = *model.GetSection(0);
    CTransform motion = Motion(2.0, 0.4, -0.3);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            motion.m_rotation[r][c] *= 1.1;
    Measure(s, motion, 0.0);
    double nomLe[2], nomTe[2], meaLe[2], meaTe[2], x[2];
    ASSERT_TRUE(s.FindEdgePoints(0, nomLe, nomTe, x, x, x, x));
    ASSERT_TRUE(s.FindEdgePoints(1, meaLe, meaTe, x, x, x, x));
    const double dNom = Distance(nomLe, nomTe, 2), dMea = Distance(meaLe, meaTe, 2);
    ASSERT_NEAR(dMea / dNom, 1.1, 1e-6);
    for (int code : {3, 4}) {
        SCOPED_TRACE(code);
        BestFitRecord rec;
        rec.m_algorithm = code;
        rec.m_stationPercent[0] = 10;
        rec.m_stationPercent[1] = 80;
        int index = -1;
        ASSERT_TRUE(s.FitMeasured(rec, index));
        const double* nomEdge = code == 3 ? nomLe : nomTe;
        const double* meaEdge = code == 3 ? meaLe : meaTe;
        const double p1 = code == 3 ? 0.10 : 0.80, p2 = code == 3 ? 0.80 : 0.10;
        double n1[2], n2[2], m1[2], m2[2], wrong[2];
        CamberPointAt(s.GetCurve(4), nomEdge, p1 * dNom, n1);
        CamberPointAt(s.GetCurve(4), nomEdge, p2 * dMea, n2);
        CamberPointAt(s.GetMeasuredCurve(4), meaEdge, p1 * dNom, m1);
        CamberPointAt(s.GetMeasuredCurve(4), meaEdge, p2 * dMea, m2);
        CamberPointAt(s.GetMeasuredCurve(4), meaEdge, p1 * dMea, wrong);
        const CTransform& t = *s.GetBestFitTransform(index);
        // Measured station 1 lands on nominal station 1.
        EXPECT_NEAR(t.m_origin[0], m1[0], 1e-9);
        EXPECT_NEAR(t.m_origin[1], m1[1], 1e-9);
        EXPECT_GT(Distance(t.m_origin, wrong, 2), 0.1);
        EXPECT_NEAR(t.m_offset[0], n1[0], 1e-9);
        EXPECT_NEAR(t.m_offset[1], n1[1], 1e-9);
        double sx, sy, angle;
        s.GetBestFit(index)->GetResult(sx, sy, angle, 0);
        EXPECT_NEAR(angle, Angle(m1, m2, n1, n2), 1e-7);
    }
}

TEST(SectionFitsTest, ForgeFitTurnsBackAndSlidesOnlyAlongTheStations)
{
    const CTransform motion = Motion(1.0, 0.0, 0.0);
    // A straight camber line: the forge fit carries a turn about the origin back whole.
    CSorvi straight(NacaMath("FF0", 0.0, 0.12));
    CSection& s = *straight.GetSection(0);
    Measure(s, motion, 0.0);
    for (double forge : {0.0, 30.0}) {
        BestFitRecord r;
        r.m_algorithm = 7;
        r.m_forgeAngle = forge;
        int index = -1;
        ASSERT_TRUE(s.FitMeasured(r, index));
        EXPECT_LT(MotionError(*s.GetBestFitTransform(index), motion, s), 1e-6) << forge;
    }
    // A cambered one: the turn comes back, the stations may slide along their line.
    CSorvi cambered(NacaMath("FF4", 0.04, 0.12, 25.0));
    CSection& c = *cambered.GetSection(0);
    Measure(c, motion, 0.0);
    BestFitRecord r;
    r.m_algorithm = 7;
    int index = -1;
    ASSERT_TRUE(c.FitMeasured(r, index));
    double sx, sy, angle;
    c.GetBestFit(index)->GetResult(sx, sy, angle, 0);
    EXPECT_NEAR(angle, -1.0, 1e-6);
}

TEST(SectionFitsTest, CustomFitSwitchesBothSidesOnAndComesClose)
{
    CSorvi model(NacaMath("FU4", 0.04, 0.12, 25.0));
    CSection& s = *model.GetSection(0);
    const CTransform motion = Motion(0.3, 0.04, -0.03);
    Measure(s, motion, 0.0);
    BestFitRecord none;
    none.m_algorithm = 0;
    int index = -1;
    ASSERT_TRUE(s.FitMeasured(none, index));
    const double unfitted = MotionError(*s.GetBestFitTransform(index), motion, s);
    // Code 0 leaves the points where they are.
    const CBestFit& plain = *s.GetBestFit(index);
    for (int i = 0; i < plain.GetPointCount(); i += 17) {
        double m[2], f[2];
        plain.GetMeasuredPoint(i, m);
        plain.GetFittedPoint(i, f);
        EXPECT_EQ(m[0], f[0]);
        EXPECT_EQ(m[1], f[1]);
    }
    BestFitRecord r;
    r.m_algorithm = 99;
    r.m_zoneOn[0] = r.m_zoneOn[1] = 0;
    ASSERT_TRUE(s.FitMeasured(r, index));
    EXPECT_EQ(r.m_zoneOn[0], 1);
    EXPECT_EQ(r.m_zoneOn[1], 1);
    EXPECT_LT(MotionError(*s.GetBestFitTransform(index), motion, s), 0.2 * unfitted);
}

TEST(SectionFitsTest, DistanceWindowWeighsOnlyPointsNearTheLe)
{
    // Points farther than 4 from the LE are moved off by another 0.05; a window of 4
    // keeps them out of the single pass, so the motion comes back exactly.
    CSorvi model(NacaMath("FW4", 0.04, 0.12, 25.0));
    CSection& s = *model.GetSection(0);
    const CTransform motion = Motion(2.0, 0.4, -0.3);
    double le[2], x[2];
    ASSERT_TRUE(s.FindEdgePoints(0, le, x, x, x, x, x));
    Measure(s, motion, 0.0, 300, [&](int, double t, double& mx, double& my) {
        double p[2];
        s.GetProfile()->Evaluate(p, t, nullptr, nullptr);
        if (Distance(p, le, 2) > 4.0) {
            mx += 0.05;
            my += 0.05;
        }
    });
    struct Case {
        double window[2];
        bool exact;
    } cases[] = {{{0, 4}, true}, {{0, 0}, false}, {{1, 0}, false}};
    for (const Case& c : cases) {
        BestFitRecord r;
        r.m_iterations = 1;
        r.m_leDistanceWindow[0] = c.window[0];
        r.m_leDistanceWindow[1] = c.window[1];
        int index = -1;
        ASSERT_TRUE(s.FitMeasured(r, index));
        const double error = MotionError(*s.GetBestFitTransform(index), motion, s);
        if (c.exact)
            EXPECT_LT(error, 1e-3) << c.window[1];
        else
            EXPECT_GT(error, 0.02) << c.window[1];
    }
    // A window beyond the section selects nothing: the pass fails, the fit (identity)
    // is still appended.
    BestFitRecord far;
    far.m_leDistanceWindow[0] = 100;
    far.m_leDistanceWindow[1] = 200;
    int index = -1;
    ASSERT_TRUE(s.FitMeasured(far, index));
    EXPECT_EQ(s.GetBestFitTransform(index)->m_rotation[0][0], 1.0);
    EXPECT_EQ(s.GetBestFitTransform(index)->m_offset[0], 0.0);
}

TEST(SectionFitsTest, OneSideTakesOnlyItsHalfOfTheLe)
{
    // The LE points on side B's half are moved off by another 0.05. With side A alone
    // (and a distance window) that half stays out, with side B alone it takes part.
    CSorvi model(NacaMath("FH4", 0.04, 0.12, 25.0));
    CSection& s = *model.GetSection(0);
    const CTransform motion = Motion(2.0, 0.4, -0.3);
    double le[2], te[2], x[2];
    ASSERT_TRUE(s.FindEdgePoints(0, le, te, x, x, x, x));
    const double chord[2] = {te[0] - le[0], te[1] - le[1]};
    auto across = [&](const double* p) {
        const double v[2] = {p[0] - le[0], p[1] - le[1]};
        return Cross2D(chord, v);
    };
    const CCurve& sideB = *s.GetCurve(CSection::kSideB);
    double mid[2];
    sideB.Evaluate(mid, 0.5 * (sideB.GetStartParam() + sideB.GetEndParam()), nullptr, nullptr);
    const double sideBSign = across(mid) > 0 ? 1.0 : -1.0;
    const CCurve& leCurve = *s.GetCurve(CSection::kLeadingEdge);
    const double period = s.GetProfile()->GetPeriod();
    int moved = 0;
    Measure(s, motion, 0.0, 400, [&](int, double t, double& mx, double& my) {
        const double a = leCurve.GetStartParam(), b = leCurve.GetEndParam();
        if (!((a <= t && t < b) || (a <= t + period && t + period < b)))
            return;
        double p[2];
        s.GetProfile()->Evaluate(p, t, nullptr, nullptr);
        if (sideBSign * across(p) > 0.05 * std::hypot(chord[0], chord[1]) / 50.0) {
            mx += 0.05;
            my += 0.05;
            ++moved;
        }
    });
    ASSERT_GT(moved, 2);
    for (int side = 0; side < 2; ++side) {
        BestFitRecord r;
        r.m_iterations = 1;
        r.m_zoneOn[0] = side == 0;
        r.m_zoneOn[1] = side == 1;
        r.m_zoneOn[3] = 0;
        r.m_leDistanceWindow[1] = 4.0;
        int index = -1;
        ASSERT_TRUE(s.FitMeasured(r, index));
        const double error = MotionError(*s.GetBestFitTransform(index), motion, s);
        if (side == 0) {
            EXPECT_LT(error, 1e-3);
        } else {
            EXPECT_GT(error, 5e-3);
        }
    }
}

TEST(SectionFitsTest, IterationCountIsClampedToOneToThirty)
{
    CSorvi model(NacaMath("FI4", 0.04, 0.12, 25.0));
    CSection& s = *model.GetSection(0);
    Measure(s, Motion(2.0, 0.4, -0.3), 0.0);
    auto transformAfter = [&](int iterations) {
        BestFitRecord r;
        r.m_algorithm = 1;  // least squares re-matches its points slowly, so every pass shows
        r.m_iterations = iterations;
        int index = -1;
        EXPECT_TRUE(s.FitMeasured(r, index));
        return *s.GetBestFitTransform(index);
    };
    auto same = [](const CTransform& a, const CTransform& b) {
        return a.m_rotation[1][0] == b.m_rotation[1][0] && a.m_offset[0] == b.m_offset[0] &&
               a.m_offset[1] == b.m_offset[1];
    };
    const CTransform one = transformAfter(1), thirty = transformAfter(30);
    EXPECT_TRUE(same(transformAfter(0), one));
    EXPECT_TRUE(same(transformAfter(-4), one));
    EXPECT_TRUE(same(transformAfter(45), thirty));
    EXPECT_FALSE(same(transformAfter(29), thirty));
    EXPECT_FALSE(same(one, thirty));
}

TEST(SectionFitsTest, FailingPassKeepsTheStartAlignmentAndAppends)
{
    // All zones off: the anchored start aligns, the first pass has no weight and fails.
    CSorvi model(NacaMath("FP4", 0.04, 0.12, 25.0));
    CSection& s = *model.GetSection(0);
    const CTransform motion = Motion(2.0, 0.4, -0.3);
    Measure(s, motion, 0.0);
    BestFitRecord r;
    r.m_translationMode = 3;
    r.m_anchor = 1;
    for (int z = 0; z < 4; ++z)
        r.m_zoneOn[z] = 0;
    int index = -1;
    ASSERT_TRUE(s.FitMeasured(r, index));
    EXPECT_EQ(index, s.GetBestFitCount() - 1);
    EXPECT_LT(MotionError(*s.GetBestFitTransform(index), motion, s), 1e-3);
}

TEST(SectionFitsTest, NominalPointFitWeighsOnlyBandedPointsAndWarnsWithoutBands)
{
    CSorvi model(NacaMath("FN4", 0.04, 0.12, 25.0));
    CSection& s = *model.GetSection(0);
    const CTransform motion = Motion(2.0, 0.4, -0.3);
    Measure(s, motion, 0.0);
    // Every third point loses its band.
    for (int i = 0; i < s.GetNominalPointCount(); i += 3)
        s.SetNominalTolerance(i, 0.0, 0.0);
    CaptureSink sink;
    BestFitRecord r;
    r.m_translationMode = 3;
    r.m_anchor = 1;
    int index = -1;
    ASSERT_TRUE(s.FitToNominalPoints(r, index));
    EXPECT_TRUE(sink.shown.empty());
    EXPECT_LT(MotionError(*s.GetBestFitTransform(index), motion, s), 1e-3);
    const CBestFit& fit = *s.GetBestFit(index);
    ASSERT_EQ(fit.GetPointCount(), s.GetNominalPointCount());
    int weighed = 0;
    for (int i = 0; i < fit.GetPointCount(); ++i) {
        if (i % 3 == 0) {
            EXPECT_EQ(fit.GetWeight(i), 0.0) << i;
        }
        weighed += fit.GetWeight(i) > 0.0;
    }
    EXPECT_GT(weighed, fit.GetPointCount() / 2);

    // No band at all: one warning per call naming the section; the fit goes on.
    for (int i = 0; i < s.GetNominalPointCount(); ++i)
        s.SetNominalTolerance(i, 0.0, 0.0);
    for (int call = 1; call <= 2; ++call) {
        ASSERT_TRUE(s.FitToNominalPoints(r, index));
        ASSERT_EQ(sink.shown.size(), static_cast<size_t>(call));
        EXPECT_EQ(sink.shown.back().id, 10287);
        EXPECT_EQ(sink.shown.back().kind, MessageKind::Warning);
        EXPECT_NE(sink.shown.back().text.find("FN4"), std::string::npos);
    }
}

}  // namespace

namespace {

// The largest distance |D_i| the fitted points leave from the nominal profile, with
// D_i = n_i . (fitted_i - nominal_i) at the points the last evaluation matched.
struct Deviations {
    std::vector<double> d, nx, ny, fx, fy;
    double Largest() const
    {
        double m = 0.0;
        for (double v : d)
            m = std::max(m, std::fabs(v));
        return m;
    }
};

Deviations DeviationsOf(const CBestFit& fit)
{
    Deviations out;
    for (int i = 0; i < fit.GetPointCount(); ++i) {
        double f[2], p[2], n[2];
        fit.GetFittedPoint(i, f);
        fit.GetNominalPoint(i, p);
        fit.GetNormal(i, n);
        out.d.push_back(n[0] * (f[0] - p[0]) + n[1] * (f[1] - p[1]));
        out.nx.push_back(n[0]);
        out.ny.push_back(n[1]);
        out.fx.push_back(f[0]);
        out.fy.push_back(f[1]);
    }
    return out;
}

// Least value over |x| <= half of a convex function by a golden-section search.
double GoldenMinimum(const std::function<double(double)>& f, double half)
{
    const double g = 0.3819660112501051;
    double lo = -half, hi = half, m1 = lo + g * (hi - lo), m2 = hi - g * (hi - lo);
    double f1 = f(m1), f2 = f(m2);
    for (int i = 0; i < 70; ++i) {
        if (f1 < f2) {
            hi = m2;
            m2 = m1;
            f2 = f1;
            m1 = lo + g * (hi - lo);
            f1 = f(m1);
        } else {
            lo = m1;
            m1 = m2;
            f1 = f2;
            m2 = hi - g * (hi - lo);
            f2 = f(m2);
        }
    }
    return std::min(f1, f2);
}

// The minimax optimum of the linearised distances about the fitted points: the least
// over turn a (about the points' centre) and shift t of max_i |D_i + n_i . (a J q_i + t)|,
// a convex function solved by nested golden sections (independent of the fit's own
// solver). At the optimum of the true distances it equals their largest value.
double LinearisedOptimum(const Deviations& v)
{
    double cx = 0.0, cy = 0.0;
    for (size_t i = 0; i < v.d.size(); ++i) {
        cx += v.fx[i];
        cy += v.fy[i];
    }
    cx /= static_cast<double>(v.d.size());
    cy /= static_cast<double>(v.d.size());
    auto value = [&](double a, double tx, double ty) {
        double m = 0.0;
        for (size_t i = 0; i < v.d.size(); ++i) {
            const double jx = -a * (v.fy[i] - cy), jy = a * (v.fx[i] - cx);
            m = std::max(m, std::fabs(v.d[i] + v.nx[i] * (jx + tx) + v.ny[i] * (jy + ty)));
        }
        return m;
    };
    return GoldenMinimum(
        [&](double a) {
            return GoldenMinimum(
                [&](double tx) { return GoldenMinimum([&](double ty) { return value(a, tx, ty); }, 0.02); },
                0.02);
        },
        2e-3);
}

BestFitRecord MinMaxRecord()
{
    BestFitRecord r;
    r.m_algorithm = 6;  // the record's default pass count
    return r;
}

}  // namespace

// Rigid motions without noise come back exactly at the default pass count: the turn,
// the shift and a form of zero (the passes no longer stop part way).
TEST(SectionFitsTest, MinMaxRecoversRigidMotionsAtTheDefaultPassCount)
{
    CSorvi model(NacaMath("MM4", 0.04, 0.12, 25.0));
    CSection& s = *model.GetSection(0);
    const struct {
        double turnDeg, dx, dy;
    } motions[] = {{0.30, 0.1, 0.0}, {-0.25, -0.05, 0.08}, {-0.40, 0.02, -0.1}, {2.0, 0.4, -0.3}};
    for (const auto& m : motions) {
        SCOPED_TRACE(m.turnDeg);
        const CTransform motion = Motion(m.turnDeg, m.dx, m.dy);
        Measure(s, motion, 0.0);
        BestFitRecord r = MinMaxRecord();
        int index = -1;
        ASSERT_TRUE(s.FitMeasured(r, index));
        const CTransform& t = *s.GetBestFitTransform(index);
        EXPECT_NEAR(std::atan2(t.m_rotation[1][0], t.m_rotation[0][0]) * 180 / std::acos(-1.0), -m.turnDeg, 1e-4);
        EXPECT_LT(MotionError(t, motion, s), 1e-4);
        const CBestFit& fit = *s.GetBestFit(index);
        for (int z = 0; z < 4; ++z) {
            EXPECT_NEAR(fit.m_zoneMin[z], 0.0, 1e-4) << z;
            EXPECT_NEAR(fit.m_zoneMax[z], 0.0, 1e-4) << z;
        }
    }
}

// Points with noise along the normals: the fit ends at the minimax optimum of the
// distances from the nominal profile (the linearised programme about its result finds
// nothing lower), and it leaves no larger distance than a least-squares fit does.
TEST(SectionFitsTest, MinMaxReachesTheOptimumOnNoisyPoints)
{
    CSorvi model(NacaMath("MN4", 0.04, 0.12, 25.0));
    CSection& s = *model.GetSection(0);
    const CTransform motion = Motion(0.3, 0.1, 0.0);
    std::mt19937 rng(76);
    std::uniform_real_distribution<double> noise(-0.0035, 0.0035);
    Measure(s, motion, 0.0, 300, [&](int, double t, double& x, double& y) {
        double p[2], d[2];
        s.GetMeasuredProfile()->Evaluate(p, t, d, nullptr);
        const double length = std::hypot(d[0], d[1]), e = noise(rng);
        x += e * d[1] / length;
        y -= e * d[0] / length;
    });
    BestFitRecord r = MinMaxRecord();
    int index = -1;
    ASSERT_TRUE(s.FitMeasured(r, index));
    const Deviations minimax = DeviationsOf(*s.GetBestFit(index));
    EXPECT_LT(minimax.Largest(), 0.0035 + 1e-6);  // the motion itself leaves no more
    EXPECT_NEAR(minimax.Largest(), LinearisedOptimum(minimax), 1e-5);

    BestFitRecord lsq;
    lsq.m_algorithm = 1;
    ASSERT_TRUE(s.FitMeasured(lsq, index));
    EXPECT_LE(minimax.Largest(), DeviationsOf(*s.GetBestFit(index)).Largest());
}

}  // namespace section_fits_test
