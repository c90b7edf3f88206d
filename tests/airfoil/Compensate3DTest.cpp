// Probe compensation, first steps: the probe-centre curve with the nominal
// points' parameters and k values on it, the edge zones and the zone fits, on
// the sample blade and on analytic sections whose normals leave the plane.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "geometry/BestFit.h"
#include "geometry/NurbCurve.h"
#include "geometry/Settings.h"
#include "geometry/Transform.h"
#include "tests/airfoil/CompensateFixtures.h"

namespace compensate_3d_test {

namespace {

using compfix::Feed;
using compfix::Measurement;
using compfix::ProbeCentres;

// The probe radius for every measurement and every compensation object in these tests.
constexpr double kRadius = 0.5;

// The sample blade's math file, converted once.
const std::string& BladePath()
{
    // Converted on the first call and reused after that. It stays empty when the conversion
    // failed, and ConvertNominalFile has then already recorded a test failure.
    static const std::string path = ConvertNominalFile(SampleNominalPath(), "BLADE");
    return path;
}

double ConstantK(double k) { return k; }

// Section texts with a constant k, or a k that changes from point to point.
std::string ConeText(double k, int tail = 0, bool reversed = false)
{
    // The lambda gets a point's index and the point count and returns its k, here the same for
    // every point. The tests below use tail 1 for a square tail and 2 for a partial one.
    return compfix::SectionText("CONE", 10, tail, reversed, [k](int, int) { return ConstantK(k); });
}

std::string WavyKText(bool reversed)
{
    // k = 0.4 sin(2πi/n + 0.3) makes one full wave around the section, between -0.4 and 0.4. The
    // phase 0.3 keeps the first point's k off zero (about 0.118).
    return compfix::SectionText("WAVY", 10, 0, reversed, [](int i, int n) {
        return 0.4 * std::sin(2 * std::acos(-1.0) * i / n + 0.3);
    });
}

// Steps 1, 3 and 4 on a fed object; false when one fails.
bool RunFirstSteps(CCompensate3D& c)
{
    // && stops at the first step that fails, so later steps never run on a failed earlier one.
    return c.EvaluateNominalEdges() && c.BuildCentreCurve() && c.FindEdgeZones() && c.FitEdgeZones();
}

// Distance of p from the curve.
double CurveDistance(const CCurve& curve, const double* p, int samples = 2000)
{
    // The closest point itself (foot) is discarded. samples is handed to ClosestPoint; the tests
    // pass 400 where many calls are made.
    double foot[2];
    return curve.ClosestPoint(p, foot, nullptr, nullptr, 0.0, 0.0, samples);
}

TEST(CompensateObjectTest, EverythingStartsUnset)
{
    // A fresh object with no input must report every index as -1 and its results as sentinel
    // values.
    CCompensate3D c(20, kRadius, 0, 0, 0, false);
    for (int zone = 0; zone < 4; ++zone) {
        EXPECT_EQ(c.GetZoneFirst(zone), -1);
        EXPECT_EQ(c.GetZoneLast(zone), -1);
        EXPECT_EQ(c.GetZoneInnerFirst(zone), -1);
        EXPECT_EQ(c.GetZoneInnerLast(zone), -1);
    }
    EXPECT_EQ(c.GetLeExtreme(), -1);
    EXPECT_EQ(c.GetTeExtreme(), -1);
    // lp and tp start at 0, so values below -1e19 can only come from GetResults.
    double le = 0, te = 0, lp[2] = {0, 0}, tp[2] = {0, 0};
    c.GetResults(le, te, lp, tp);
    EXPECT_EQ(le, -1.0);
    EXPECT_EQ(te, -1.0);
    EXPECT_LT(lp[0], -1e19);
    EXPECT_LT(tp[1], -1e19);
    EXPECT_EQ(c.GetMeasuredMcl(), nullptr);
    EXPECT_EQ(c.TakeResultProfile(), nullptr);
    // Nothing to work on: no step reads an unset member.
    EXPECT_FALSE(c.BuildCentreCurve());
    EXPECT_TRUE(c.FindEdgeZones());
    EXPECT_EQ(c.GetLeExtreme(), -1);
    EXPECT_FALSE(c.FitEdgeZones());
    EXPECT_EQ(c.Calculate(), 0);
}

TEST(CompensateObjectTest, MissingInputsFailAtTheStart)
{
    CSorvi model(BladePath());
    ASSERT_EQ(model.GetSectionCount(), 6) << model.GetErrorText();
    CSection& s = *model.GetSection(1);
    const Measurement m = ProbeCentres(s, kRadius, 120);
    struct Case {
        const char* why;
        int points;
        bool profile, mcl;
        double le, te;
    } const cases[] = {
        {"no nominal profile", 120, false, true, 0, 0},
        {"no nominal camber line", 120, true, false, 0, 0},
        {"LE parameter unset", 120, true, true, -1, 0},
        {"TE parameter unset", 120, true, true, 0, -1},
        {"fewer than 10 points", 9, true, true, 0, 0},
    };
    // Each case gets its own run and object, so one case's state cannot leak into the next.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.why);
        auto run = Feed(s, m, kRadius, 0, 0);
        CCompensate3D c(k.points, kRadius, s.GetZ(), 0, 0, false);
        const CCurve* le = s.GetCurve(CSection::kLeadingEdge);
        const CCurve* te = s.GetCurve(CSection::kTrailingEdge);
        c.SetInput(s.GetCompRecords(), &run->maps, &run->dumps, &s, nullptr,
                   k.profile ? s.GetProfile() : nullptr,
                   k.mcl ? s.GetCurve(CSection::kMeanCamber) : nullptr);
        const double p[2] = {0, 0};
        // A negative le or te in the case passes -1, the unset edge parameter.
        c.SetEdges(k.le < 0 ? -1 : le->GetRefParam(), k.te < 0 ? -1 : te->GetRefParam(), p, p, 1, 1,
                   -1, -1);
        c.SetPoints(m.x.data(), m.y.data(), m.z.data(), nullptr, nullptr);
        // With 9 points the steps are not called; only Calculate is checked. With 10 or more, at
        // least one of the first two steps must fail.
        if (k.points >= 10) {
            EXPECT_FALSE(c.EvaluateNominalEdges() && c.BuildCentreCurve());
        }
        EXPECT_EQ(c.Calculate(), 0);
        EXPECT_EQ(c.GetCentreCurve(), nullptr);
        // A failed Calculate must leave the section without a raw profile.
        EXPECT_EQ(s.GetRawProfile(), nullptr);
    }
}

TEST(CompensateCentreTest, SampleParametersStayInsideThePeriod)
{
    const double P = 10, le = 2.5, te = 7.2;
    std::vector<double> t;
    ASSERT_TRUE(CCompensate3D::CentreSampleParams(le, te, P, t));
    // 240 samples in five stretches: 15 steps up to le - P/24, 90 across the LE window, 30 between
    // the windows, 90 across the TE window, and 14 after it.
    ASSERT_EQ(t.size(), 240u);
    // Step lengths of the first and last stretch: (2.5 - 10/24)/16 ≈ 0.1302 and (10 - 7.2 -
    // 10/24)/16 ≈ 0.1490. The last sample, 10 - 2·0.1490 ≈ 9.702, stays short of P.
    const double first = (le - P / 24) / 16, last = (P - te - P / 24) / 16;
    EXPECT_NEAR(t[0], first, 1e-12);  // one step in, never 0
    EXPECT_NEAR(t[239], P - 2 * last, 1e-12);
    EXPECT_LT(t[239], P);
    for (size_t i = 1; i < t.size(); ++i)
        ASSERT_GT(t[i], t[i - 1]) << i;
    // Where the stretches start, and their density around the edges.
    EXPECT_NEAR(t[15], le - P / 24, 1e-12);
    EXPECT_NEAR(t[105], le + P / 24, 1e-12);
    EXPECT_NEAR(t[135], te - P / 24, 1e-12);
    EXPECT_NEAR(t[225], te + P / 24, 1e-12);
    // 90 steps across a window of width P/12 give P/1080 ≈ 0.00926, far denser than the roughly
    // 0.13 elsewhere.
    EXPECT_NEAR(t[16] - t[15], P / 1080, 1e-12);

    // Edge parameters that leave a stretch no room would sample backwards.
    struct Case {
        const char* why;
        double le, te;
    } const bad[] = {
        {"LE within P/24 of the start", P / 24, 7},
        {"TE within P/12 of the LE", 4, 4 + P / 12},
        {"TE within P/24 of the end", 3, P - P / 24},
        {"TE before LE", 7, 3},
    };
    // t still holds 240 values from above, so each failing call must also empty it.
    for (const Case& c : bad) {
        EXPECT_FALSE(CCompensate3D::CentreSampleParams(c.le, c.te, P, t)) << c.why;
        EXPECT_TRUE(t.empty());
    }
    // A zero period fails as well.
    EXPECT_FALSE(CCompensate3D::CentreSampleParams(le, te, 0, t));
}

// Every sample lies r sqrt(1 - k^2) outside the nominal profile and on the
// curve, and so does the curve between them (within between); every nominal
// point's parameter gives its own offset point.
void ExpectOffsetCurve(CSection& s, double k, double between = 2e-3 * kRadius)
{
    // The nose and tail types are the section's own, so the squared hub tail is handled as
    // squared.
    const Measurement m = ProbeCentres(s, kRadius, 200);
    auto run = Feed(s, m, kRadius, s.GetNoseType(), s.GetTailType());
    CCompensate3D& c = *run->comp;
    ASSERT_TRUE(c.EvaluateNominalEdges());
    ASSERT_TRUE(c.BuildCentreCurve());
    const CCurve& centre = *c.GetCentreCurve();
    const CCurve& profile = *s.GetProfile();
    // The in-plane part of the radius: k 0.3 gives 0.5 · 0.954 ≈ 0.477, and k -0.6 gives 0.4.
    const double offset = kRadius * std::sqrt(1 - k * k);
    // The object must report 3D exactly when the normals leave the plane.
    EXPECT_EQ(c.Is3D(), k != 0);

    std::vector<double> t;
    ASSERT_TRUE(CCompensate3D::CentreSampleParams(s.GetCurve(CSection::kLeadingEdge)->GetRefParam(),
                                                  s.GetCurve(CSection::kTrailingEdge)->GetRefParam(),
                                                  profile.GetEndParam(), t));
    double worstSample = 0, worstOffset = 0, worstCurve = 0, worstNominal = 0;
    for (double u : t) {
        double p[2], d[2];
        profile.Evaluate(p, u, d, nullptr);
        const double len = std::hypot(d[0], d[1]);
        // p moved by offset along (d1, -d0)/|d|, the tangent turned clockwise.
        const double q[2] = {p[0] + offset * d[1] / len, p[1] - offset * d[0] / len};
        worstSample = std::max(worstSample, CurveDistance(centre, q));
        // Measuring q's distance back to the profile also catches a q that lies nearer another
        // part of the profile.
        worstOffset = std::max(worstOffset, std::fabs(CurveDistance(profile, q) - offset));
    }
    const double Pc = centre.GetPeriod();
    // 1500 evenly spaced parameters over the whole period, each searched with the coarser 400
    // samples.
    for (int i = 0; i < 1500; ++i) {
        double q[2];
        centre.Evaluate(q, Pc * i / 1500, nullptr, nullptr);
        worstCurve = std::max(worstCurve, std::fabs(CurveDistance(profile, q, 400) - offset));
    }
    for (int i = 0; i < s.GetNominalPointCount(); ++i) {
        double x, y, kk, q[2];
        s.GetNominalPoint(i, x, y, kk);
        // Exact equality: the nominal k values must be carried over unchanged.
        EXPECT_EQ(c.GetNomK()[i], kk);
        centre.Evaluate(q, c.GetNomParams()[i], nullptr, nullptr);
        const double p[2] = {x, y};
        worstNominal = std::max(worstNominal, std::fabs(Distance(p, q, 2) - offset));
    }
    EXPECT_LT(worstSample, 2e-5);  // the curve passes through its samples
    EXPECT_LT(worstOffset, 1e-6);    // outward, and nowhere nearer another part
    EXPECT_LT(worstCurve, between);
    EXPECT_LT(worstNominal, between);
}

TEST(CompensateCentreTest, CentreCurveIsTheProfileOffsetByTheInPlaneRadius)
{
    {
        SCOPED_TRACE("sample blade");
        CSorvi model(BladePath());
        ASSERT_EQ(model.GetSectionCount(), 6);
        for (int i = 0; i < model.GetSectionCount(); ++i) {
            SCOPED_TRACE(model.GetSection(i)->GetName());
            // Around the sharp corners of the hub's squared tail the curve cuts
            // the offset arc between two samples.
            const bool squared = model.GetSection(i)->GetTailType() == CSection::kSquareEnd;
            // The squared tail gets a tolerance of 0.1 r = 0.05, against 0.001 everywhere else.
            ExpectOffsetCurve(*model.GetSection(i), 0.0, squared ? 0.1 * kRadius : 2e-3 * kRadius);
        }
    }
    // One positive and one negative k: the offset must depend only on k².
    for (double k : {0.3, -0.6}) {
        SCOPED_TRACE(k);
        auto model = compfix::Model("CONE", ConeText(k));
        ASSERT_EQ(model->GetSectionCount(), 1) << model->GetErrorText();
        ExpectOffsetCurve(*model->GetSection(0), k);
    }
}

TEST(CompensateCentreTest, DirectionFollowsTheNominalPointOrder)
{
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "points listed clockwise" : "points listed counter-clockwise");
        auto model = compfix::Model("ORDER", ConeText(0.2, 0, reversed));
        ASSERT_EQ(model->GetSectionCount(), 1) << model->GetErrorText();
        CSection& s = *model->GetSection(0);
        auto run = Feed(s, ProbeCentres(s, kRadius, 150), kRadius, 0, 0);
        ASSERT_TRUE(run->comp->EvaluateNominalEdges() && run->comp->BuildCentreCurve());
        // The curve's direction must follow the listed order, reported by IsReversed.
        EXPECT_EQ(run->comp->IsReversed(), reversed);
    }
    CSorvi blade(BladePath());
    CSection& s = *blade.GetSection(2);
    auto run = Feed(s, ProbeCentres(s, kRadius, 150), kRadius, 0, 0);
    ASSERT_TRUE(run->comp->EvaluateNominalEdges() && run->comp->BuildCentreCurve());
    // The sample blade's third section is expected to be listed counter-clockwise.
    EXPECT_FALSE(run->comp->IsReversed());
}

// k between two neighbouring nominal points is their linear interpolation by
// the parameters on the probe-centre curve, for every pair: the closing pair
// (last point, first point) and the pair across the curve's origin too.
TEST(CompensateCentreTest, KIsInterpolatedBetweenEveryPairOfNominalPoints)
{
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "clockwise list" : "counter-clockwise list");
        auto model = compfix::Model("WAVY", WavyKText(reversed));
        ASSERT_EQ(model->GetSectionCount(), 1) << model->GetErrorText();
        CSection& s = *model->GetSection(0);
        auto run = Feed(s, ProbeCentres(s, kRadius, 150), kRadius, 0, 0);
        CCompensate3D& c = *run->comp;
        ASSERT_TRUE(c.EvaluateNominalEdges() && c.BuildCentreCurve());
        ASSERT_TRUE(c.Is3D());
        const double Pc = c.GetCentreCurve()->GetPeriod();
        const std::vector<double>& t = c.GetNomParams();
        const std::vector<double>& k = c.GetNomK();
        const int n = static_cast<int>(t.size());
        int acrossOrigin = 0;
        for (int i = 0; i < n; ++i) {
            // The pair in the curve's direction: a to b.
            const int j = (i + 1) % n;
            const int a = reversed ? j : i, b = reversed ? i : j;
            // w is the parameter step from a to b along the curve. A step below -Pc/2 has wrapped
            // past the origin, so one period is added: with Pc 10, t[a] 9.8 and t[b] 0.3 give -9.5
            // + 10 = 0.5.
            double w = t[b] - t[a];
            if (w < -Pc / 2)
                w += Pc;
            ASSERT_GT(w, 0.0) << i;
            // The only pair whose span runs past Pc is the pair across the origin, and the test
            // expects exactly one such pair.
            if (t[a] + w > Pc)
                ++acrossOrigin;
            for (double f : {0.0, 0.3, 0.75, 0.999}) {
                double u = t[a] + f * w;
                // Brings u back into [0, Pc) before it is read.
                if (u >= Pc)
                    u -= Pc;
                const double expected = k[a] + f * (k[b] - k[a]);
                ASSERT_NEAR(c.GetKValue(u), expected, 1e-9) << "pair " << i << " at " << f;
                // A parameter whole periods off names the same place.
                ASSERT_NEAR(c.GetKValue(u - Pc), expected, 1e-9);
                // Two periods on must also land on the same place.
                ASSERT_NEAR(c.GetKValue(u + 2 * Pc), expected, 1e-9);
            }
        }
        EXPECT_EQ(acrossOrigin, 1);
    }
}

TEST(CompensateCentreTest, NormalWithoutInPlanePartFailsNamingThePoint)
{
    // k 1 leaves sqrt(1 - k²) = 0. k -1.5 makes 1 - k² negative, and NaN gives no in-plane part at
    // all.
    for (double bad : {1.0, -1.5, std::nan("")}) {
        SCOPED_TRACE(bad);
        CSorvi model(BladePath());
        CSection& s = *model.GetSection(1);
        double x, y, k;
        s.GetNominalPoint(6, x, y, k);
        // Index 6 here; the log is expected to name it as point 7, counting from 1.
        s.SetNominalPoint(6, x, y, bad);
        // The log is cleared first, so the search below sees only this run's messages.
        DeleteTraceLog();
        auto run = Feed(s, ProbeCentres(s, kRadius, 120), kRadius, 0, 0);
        // Step one does not read k; only the centre curve must fail.
        EXPECT_TRUE(run->comp->EvaluateNominalEdges());
        EXPECT_FALSE(run->comp->BuildCentreCurve());
        EXPECT_EQ(run->comp->Calculate(), 0);
        std::ifstream log(GetTraceLogPath());
        std::stringstream text;
        text << log.rdbuf();
        EXPECT_NE(text.str().find("section S20: nominal point 7 "), std::string::npos) << text.str();
    }
}

TEST(CompensateCentreTest, EdgeParametersWithoutRoomFailStepOne)
{
    CSorvi model(BladePath());
    CSection& s = *model.GetSection(1);
    auto run = Feed(s, ProbeCentres(s, kRadius, 120), kRadius, 0, 0);
    const double p[2] = {0, 0};
    // An LE parameter of 0.01, right at the start of the period. Step one still passes, and
    // BuildCentreCurve must refuse it.
    run->comp->SetEdges(0.01, s.GetCurve(CSection::kTrailingEdge)->GetRefParam(), p, p, 1, 1, -1, -1);
    EXPECT_TRUE(run->comp->EvaluateNominalEdges());
    EXPECT_FALSE(run->comp->BuildCentreCurve());
    EXPECT_EQ(run->comp->Calculate(), 0);
}

// The brute-force zone of one edge: the points whose position along the ray
// is within h of the extreme's and whose distance from the ray point is at
// most a / 2.
void ExpectZone(const CCompensate3D& c, int zone, const double* rayPoint, const double* rayDir,
                int extreme, double h, double a)
{
    const CMatrix& pts = c.GetPoints();
    ASSERT_GE(extreme, 0);
    auto position = [&](int j) {
        // Position of point j along rayDir, measured from the ray point.
        return (pts[j][0] - rayPoint[0]) * rayDir[0] + (pts[j][1] - rayPoint[1]) * rayDir[1];
    };
    const double best = position(extreme);
    for (int j = 0; j < c.GetPointCount(); ++j) {
        const double e = std::hypot(pts[j][0] - rayPoint[0], pts[j][1] - rayPoint[1]);
        // In the zone: no more than h behind the extreme along the ray and within a/2 of the ray
        // point. Inner: within h/2 behind it. Comparing with [first, last] also requires each zone
        // to be one unbroken index range.
        const bool in = position(j) >= best - h && e <= a / 2;
        const bool inner = in && position(j) >= best - h / 2;
        EXPECT_EQ(in, c.GetZoneFirst(zone) <= j && j <= c.GetZoneLast(zone)) << j;
        EXPECT_EQ(inner, c.GetZoneInnerFirst(zone) <= j && j <= c.GetZoneInnerLast(zone)) << j;
    }
}

TEST(CompensateZoneTest, RoundEndsFindZonesAroundTheEdgePoints)
{
    CSorvi model(BladePath());
    for (int i = 1; i < model.GetSectionCount(); ++i) {
        CSection& s = *model.GetSection(i);
        SCOPED_TRACE(s.GetName());
        const int n = 200;
        auto run = Feed(s, ProbeCentres(s, kRadius, n), kRadius, 0, 0);
        CCompensate3D& c = *run->comp;
        ASSERT_TRUE(RunFirstSteps(c));
        // a is the chord: the distance between the LE and TE ray points.
        const double a = Distance(c.GetLeRayPoint(), c.GetTeRayPoint(), 2);
        // The extremes: the points farthest out along the rays among those
        // within 0.4 chord of the ray points, at the edges.
        const CMatrix& pts = c.GetPoints();
        int le = -1, te = -1;
        for (int j = 0; j < n; ++j) {
            const auto out = [&](const double* rp, const double* dir, int best) {
                // Strictly greater, so among equal projections the earlier index stays.
                return Distance(pts[j], rp, 2) < 0.4 * a &&
                       (best < 0 || ProjectOnLine(rp, dir, pts[j]) > ProjectOnLine(rp, dir, pts[best]));
            };
            if (out(c.GetLeRayPoint(), c.GetLeRayDir(), le))
                le = j;
            if (out(c.GetTeRayPoint(), c.GetTeRayDir(), te))
                te = j;
        }
        EXPECT_EQ(c.GetLeExtreme(), le);
        EXPECT_EQ(c.GetTeExtreme(), te);
        // The extreme must lie within one probe radius of the edge's centre point.
        EXPECT_LT(Distance(pts[le], c.GetLeCentrePoint(), 2), kRadius);
        EXPECT_LT(Distance(pts[te], c.GetTeCentrePoint(), 2), kRadius);
        // The run starts on a side: the LE zone lies in its first half, the TE zone in its second.
        EXPECT_GT(c.GetZoneFirst(2), 0);
        // The LE zone must not reach index 0 or wrap past the list's end, and the TE zone must not
        // reach index n - 1.
        EXPECT_LT(c.GetZoneLast(2), n / 2);
        EXPECT_GT(c.GetZoneFirst(3), n / 2);
        EXPECT_LT(c.GetZoneLast(3), n - 1);
        EXPECT_EQ(c.GetZoneFirst(0), -1);  // side zones come later
        // h is 0.1 a and the zone's half-width is a / 2, so the zone's reach is the whole chord a.
        ExpectZone(c, 2, c.GetLeRayPoint(), c.GetLeRayDir(), c.GetLeExtreme(), 0.1 * a, a);
        ExpectZone(c, 3, c.GetTeRayPoint(), c.GetTeRayDir(), c.GetTeExtreme(), 0.1 * a, a);
        // More than five points between the LE zone's ends.
        EXPECT_GT(c.GetZoneLast(2) - c.GetZoneFirst(2), 5);
    }
}

TEST(CompensateZoneTest, SquareTailTakesTheFacePointNearestTheCentreLine)
{
    CSorvi model(BladePath());
    CSection& hub = *model.GetSection(0);
    ASSERT_EQ(hub.GetTailType(), CSection::kSquareEnd);
    // The tail argument 1 takes the hub's tail as squared.
    auto run = Feed(hub, ProbeCentres(hub, kRadius, 200), kRadius, 0, 1);
    CCompensate3D& c = *run->comp;
    ASSERT_TRUE(RunFirstSteps(c));
    const CMatrix& pts = c.GetPoints();
    const int first = c.GetZoneFirst(3), last = c.GetZoneLast(3);
    ASSERT_GE(first, 0);
    // mid is halfway between the TE zone's end points. The expected extreme is the point nearest
    // the line through mid along the TE ray direction.
    const double mid[2] = {(pts[first][0] + pts[last][0]) / 2, (pts[first][1] + pts[last][1]) / 2};
    int nearest = -1;
    double best = 1e20;
    // j < last leaves the zone's last point out of the search.
    for (int j = first; j < last; ++j) {
        const double d = PointLineDistance(mid, c.GetTeRayDir(), pts[j]);
        if (d < best) {
            best = d;
            nearest = j;
        }
    }
    EXPECT_EQ(c.GetTeExtreme(), nearest);
    // The chosen point must also lie within two indices of the zone's middle.
    EXPECT_LT(std::abs(c.GetTeExtreme() - (first + last) / 2), 3);
    // The same tail taken as round: the farthest point along the ray.
    auto round = Feed(hub, ProbeCentres(hub, kRadius, 200), kRadius, 0, 0);
    ASSERT_TRUE(RunFirstSteps(*round->comp));
    int farthest = -1;
    double far = -1e20;
    for (int j = 0; j < 200; ++j) {
        // pts belongs to the squared run, but both runs were fed the same measurement, so the
        // point indices match.
        const double s = ProjectOnLine(c.GetTeRayPoint(), c.GetTeRayDir(), pts[j]);
        if (s > far && Distance(pts[j], c.GetTeRayPoint(), 2) <
                           0.4 * Distance(c.GetLeRayPoint(), c.GetTeRayPoint(), 2)) {
            far = s;
            farthest = j;
        }
    }
    EXPECT_EQ(round->comp->GetTeExtreme(), farthest);
}

TEST(CompensateZoneTest, PartialEndHasNoZoneAndWidensTheOtherSearch)
{
    auto model = compfix::Model("PART", ConeText(0.0, 2));
    ASSERT_EQ(model->GetSectionCount(), 1) << model->GetErrorText();
    CSection& s = *model->GetSection(0);
    ASSERT_EQ(s.GetTailType(), CSection::kPartialEnd);
    const Measurement m = ProbeCentres(s, kRadius, 200);
    {
        auto run = Feed(s, m, kRadius, 0, 2);
        CCompensate3D& c = *run->comp;
        ASSERT_TRUE(RunFirstSteps(c));
        EXPECT_GE(c.GetZoneFirst(2), 0);
        for (int zone : {0, 1, 3}) {
            EXPECT_EQ(c.GetZoneFirst(zone), -1);
            EXPECT_EQ(c.GetZoneLast(zone), -1);
            EXPECT_EQ(c.GetZoneInnerFirst(zone), -1);
        }
        EXPECT_NE(c.GetLeFit(), nullptr);
        EXPECT_EQ(c.GetTeFit(), nullptr);
        // The side fit takes every point outside the LE zone.
        ASSERT_NE(c.GetSideFit(), nullptr);
        // Only the LE zone is left out; a partial tail has no TE zone to exclude.
        EXPECT_EQ(c.GetSideFit()->GetPointCount(), 200 - (c.GetZoneLast(2) - c.GetZoneFirst(2) + 1));
    }

    // Points that lie 0.6 chord behind the nominal: no point is within 0.4
    // chord of the LE ray point, but all are within 2 chords of it.
    struct Case {
        const char* why;
        int nose, tail;
        bool leFound, teFound;
    } const cases[] = {
        {"both ends whole", 0, 0, false, false},
        {"PARTIAL tail widens the LE search", 0, 2, true, false},
        {"PARTIAL nose widens the TE search", 2, 0, false, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.why);
        for (bool towardsTe : {true, false}) {
            auto probe = Feed(s, m, kRadius, k.nose, k.tail);
            ASSERT_TRUE(probe->comp->EvaluateNominalEdges() && probe->comp->BuildCentreCurve());
            const double* dir = towardsTe ? probe->comp->GetLeRayDir() : probe->comp->GetTeRayDir();
            const double a = Distance(probe->comp->GetLeRayPoint(), probe->comp->GetTeRayPoint(), 2);
            Measurement moved = m;
            // A turn of 0 with a shift of -0.6 a along dir: every point slides straight back along
            // that ray.
            compfix::MoveRigidly(moved, 0, dir, -0.6 * a * dir[0], -0.6 * a * dir[1]);
            auto run = Feed(s, moved, kRadius, k.nose, k.tail);
            CCompensate3D& c = *run->comp;
            ASSERT_TRUE(RunFirstSteps(c));
            const bool searched = towardsTe ? k.leFound : k.teFound;
            const int extreme = towardsTe ? c.GetLeExtreme() : c.GetTeExtreme();
            const int zone = towardsTe ? 2 : 3;
            // An unsearched edge gives no extreme, no zone and no fit, while RunFirstSteps still
            // succeeds.
            if (!searched) {
                EXPECT_EQ(extreme, -1);
                EXPECT_EQ(c.GetZoneFirst(zone), -1);
                EXPECT_EQ(towardsTe ? c.GetLeFit() : c.GetTeFit(), nullptr);
                continue;
            }
            // The whole section is in reach: the extreme is the point farthest out.
            const double* rp = towardsTe ? c.GetLeRayPoint() : c.GetTeRayPoint();
            // The widened search covers every point, so the extreme is the farthest point of the
            // whole list.
            int farthest = 0;
            for (int j = 1; j < moved.Count(); ++j)
                if (ProjectOnLine(rp, dir, c.GetPoints()[j]) > ProjectOnLine(rp, dir, c.GetPoints()[farthest]))
                    farthest = j;
            EXPECT_EQ(extreme, farthest);
        }
    }
}

// A run that starts at the LE splits the LE region over both ends of the
// list: its index range covers the TE zone, and the sides have no points.
TEST(CompensateZoneTest, OverlappingEdgeZonesFailTheFits)
{
    CSorvi model(BladePath());
    CSection& s = *model.GetSection(1);
    const int n = 200;
    Measurement m = ProbeCentres(s, kRadius, n);
    auto aligned = Feed(s, m, kRadius, 0, 0);
    ASSERT_TRUE(RunFirstSteps(*aligned->comp));
    // The LE extreme's index becomes the start of the rotated list.
    const int shift = aligned->comp->GetLeExtreme();
    Measurement fromLe;
    for (int k = 0; k < n; ++k) {
        // Wraps to the front of the list, so all n points are kept in their order.
        const int j = (k + shift) % n;
        fromLe.x.push_back(m.x[j]);
        fromLe.y.push_back(m.y[j]);
        fromLe.z.push_back(m.z[j]);
        fromLe.i.push_back(0);
        fromLe.j.push_back(0);
    }
    auto run = Feed(s, fromLe, kRadius, 0, 0);
    CCompensate3D& c = *run->comp;
    ASSERT_TRUE(c.EvaluateNominalEdges() && c.BuildCentreCurve() && c.FindEdgeZones());
    // The LE region now spans the whole list, 0 to n - 1, so the fits must fail.
    EXPECT_EQ(c.GetZoneFirst(2), 0);
    EXPECT_EQ(c.GetZoneLast(2), n - 1);
    EXPECT_FALSE(c.FitEdgeZones());
    EXPECT_EQ(c.Calculate(), 0);
}

// Each fit carries its zone's points, moved rigidly off the probe-centre
// curve, back onto it.
TEST(CompensateFitTest, FitsCarryMovedPointsBackOntoTheCentreCurve)
{
    struct Case {
        const char* why;
        std::string text;  // empty: the sample blade's second section
        int tail;
    } const cases[] = {
        {"sample section", "", 0},
        {"cone-like section, k 0.4", ConeText(0.4), 0},
        {"square tail, k -0.25", ConeText(-0.25, 1), 1},
        {"partial tail", ConeText(0.0, 2), 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.why);
        std::unique_ptr<CSorvi> model = k.text.empty() ? std::make_unique<CSorvi>(BladePath())
                                                       : compfix::Model("FIT", k.text);
        CSection& s = *model->GetSection(k.text.empty() ? 1 : 0);
        Measurement m = ProbeCentres(s, kRadius, 240);
        // The turn's centre lies 3 below the first point.
        const double centre[2] = {m.x[0], m.y[0] - 3};
        // A turn of 0.6 degrees, in radians, and a shift of (0.08, -0.05): large enough that the
        // fits have motion to recover.
        compfix::MoveRigidly(m, 0.6 * std::acos(-1.0) / 180, centre, 0.08, -0.05);
        auto run = Feed(s, m, kRadius, 0, k.tail);
        CCompensate3D& c = *run->comp;
        ASSERT_TRUE(RunFirstSteps(c));
        const CCurve& curve = *c.GetCentreCurve();
        struct Spread {
            double most, rms;
        };
        const auto worst = [&](const CBestFit* fit, int first, int last, bool fitted) {
            double most = 0, sum = 0;
            int count = 0;
            CTransform T;
            fit->GetTransform(&T);
            for (int j = first; j <= last; ++j) {
                // The range 0 to 239 marks the side fit. Its LE zone is skipped, and its TE zone
                // too unless the tail is partial (2), where no TE zone exists.
                if (first == 0 && last == 239 && j >= c.GetZoneFirst(2) && j <= c.GetZoneLast(2))
                    continue;  // the side fit skips the edge zones
                if (first == 0 && last == 239 && k.tail != 2 && j >= c.GetZoneFirst(3) && j <= c.GetZoneLast(3))
                    continue;
                double p[2] = {c.GetPoints()[j][0], c.GetPoints()[j][1]};
                if (fitted)
                    T.Transform(p, 1, p);
                const double d = CurveDistance(curve, p);
                most = std::max(most, d);
                sum += d * d;
                ++count;
            }
            return Spread{most, std::sqrt(sum / count)};
        };
        ASSERT_NE(c.GetLeFit(), nullptr);
        ASSERT_NE(c.GetSideFit(), nullptr);
        // A TE fit must exist exactly when the tail is not partial.
        ASSERT_EQ(c.GetTeFit() != nullptr, k.tail != 2);
        struct Fit {
            const char* name;
            const CBestFit* fit;
            int first, last;
        } fits[] = {{"LE", c.GetLeFit(), c.GetZoneFirst(2), c.GetZoneLast(2)},
                    {"side", c.GetSideFit(), 0, 239},
                    {"TE", c.GetTeFit(), c.GetZoneFirst(3), c.GetZoneLast(3)}};
        for (const Fit& f : fits) {
            if (!f.fit)
                continue;
            SCOPED_TRACE(f.name);
            // One pass of closest-point partners recovers most of the motion,
            // not all of it: the partners lie across the curve from the points.
            const Spread before = worst(f.fit, f.first, f.last, false);
            const Spread after = worst(f.fit, f.first, f.last, true);
            // Before the fit the worst point lies more than 0.2 off the curve, so there is motion
            // to recover.
            EXPECT_GT(before.most, 0.2);
            EXPECT_LT(after.rms, 0.3 * before.rms);
            EXPECT_LT(after.most, 0.45 * before.most);
        }
    }
}

TEST(CompensateObjectTest, SortAlongChordOrdersByPositionFromFirstToLast)
{
    // x is scrambled, and each y lies near its x.
    double x[5] = {0, 3, 1, 2, 4}, y[5] = {0, 3.1, 0.9, 2.2, 4};
    EXPECT_EQ(CCompensate3D::SortAlongChord(x, y, 5), 0);
    for (int i = 1; i < 5; ++i)
        EXPECT_LT(x[i - 1], x[i]);
    // After sorting, x is 0 to 4, and y has moved with its x: 3.1 belongs with x 3, now at index
    // 3.
    EXPECT_EQ(y[3], 3.1);
    double u[2] = {2, 1}, v[2] = {0, 0};
    // With two points the order stays as given: u remains {2, 1}.
    CCompensate3D::SortAlongChord(u, v, 2);  // fewer than 3: as they are
    EXPECT_EQ(u[0], 2.0);
}


}  // namespace

}  // namespace compensate_3d_test
