// Probe compensation, the whole run: probe centres measured on nominal
// sections go through every step and come back as the nominal profile, its
// edge points and its camber line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "geometry/NurbCurve.h"
#include "geometry/Settings.h"
#include "geometry/Transform.h"
#include "tests/airfoil/CompensateFixtures.h"

namespace {

using compfix::Centre;
using compfix::Cut;
using compfix::Feed;
using compfix::Measurement;
using compfix::ProbeCentres;

constexpr double kRadius = 0.5;

const std::string& BladePath()
{
    static const std::string path = ConvertNominalFile(SampleNominalPath(), "RUNBLADE");
    return path;
}

double CurveDistance(const CCurve& curve, const double* p, int samples = 2000)
{
    double foot[2];
    return curve.ClosestPoint(p, foot, nullptr, nullptr, 0.0, 0.0, samples);
}

// Largest distance from samples of curve a over [from, to] (the whole curve
// when both are 0) to curve b.
double LargestDistance(const CCurve& a, const CCurve& b, int samples = 600, double from = 0,
                       double to = 0)
{
    if (from == 0 && to == 0) {
        from = a.GetStartParam();
        to = a.GetEndParam();
    }
    double most = 0;
    for (int i = 0; i <= samples; ++i) {
        double p[2];
        a.Evaluate(p, from + (to - from) * i / samples, nullptr, nullptr);
        most = std::max(most, CurveDistance(b, p, 400));
    }
    return most;
}

// What a run hands back.
struct Result {
    int count = 0;
    std::unique_ptr<CCurve> profile;
    std::unique_ptr<CNurbCurve> mcl;
    double leParam = -1, teParam = -1, le[2] = {0, 0}, te[2] = {0, 0};
    std::vector<MapRecord> maps;
    std::vector<DumpRecord> dumps;
};

Result Compensate(CSection& s, const Measurement& m, int nose, int tail,
                  const CFlavorFile* flavor = nullptr, int leBreak = -1, int teBreak = -1)
{
    auto run = Feed(s, m, kRadius, nose, tail, flavor, leBreak, teBreak);
    Result r;
    r.count = run->comp->Calculate();
    run->comp->GetResults(r.leParam, r.teParam, r.le, r.te);
    r.mcl = run->comp->GetMeasuredMcl();
    r.profile = run->comp->TakeResultProfile();
    r.maps = run->maps;
    r.dumps = run->dumps;
    return r;
}

// The fit tolerance of a millimetre curve.
constexpr double kFitTolerance = 0.0125;

// Whether the nominal profile parameter t lies inside the edge window (curve
// 2 or 3 of the section).
bool InWindow(const CSection& s, int curve, double t)
{
    const CCurve* w = s.GetCurve(curve);
    return compfix::Wrap(t - w->GetStartParam(), 0.0, s.GetProfile()->GetPeriod()) <=
           w->GetEndParam() - w->GetStartParam();
}

// Largest distance of the compensated profile from the nominal one, and of
// the compensated points, after carrying them back by back (null: as they
// are); the squared-off corners of a section whose SQUARE ends are listed in
// skip are left out.
struct Deviation {
    double profile = 0, points = 0;
};

Deviation Deviations(const CSection& s, const Result& r, const CTransform* back = nullptr,
                     std::vector<int> skip = {})
{
    const CCurve& nominal = *s.GetProfile();
    Deviation dev;
    const auto distance = [&](double x, double y) {
        double p[2] = {x, y}, foot[2], t = 0;
        if (back)
            back->Transform(p, 1, p);
        const double d = nominal.ClosestPoint(p, foot, &t, nullptr, 0.0, 0.0, 1000);
        for (int curve : skip) {
            if (InWindow(s, curve, t))
                return 0.0;
        }
        return d;
    };
    const double P = r.profile->GetPeriod();
    for (int i = 0; i < 1500; ++i) {
        double p[2];
        r.profile->Evaluate(p, P * i / 1500, nullptr, nullptr);
        dev.profile = std::max(dev.profile, distance(p[0], p[1]));
    }
    for (const MapRecord& m : r.maps)
        dev.points = std::max(dev.points, distance(m.x, m.y));
    return dev;
}

// Every raw point comes back r away from its compensated point, at the
// section's height.
void ExpectPairsRadiusApart(const Result& r, double z, int count)
{
    ASSERT_EQ(static_cast<int>(r.maps.size()), count);
    for (const MapRecord& m : r.maps) {
        const double raw[3] = {m.rawX, m.rawY, m.rawZ}, c[3] = {m.x, m.y, m.z};
        ASSERT_NEAR(Distance(raw, c, 3), kRadius, 1e-9);
        ASSERT_NEAR(m.z, z, 1e-12);
    }
}

// The nominal LE or TE point: the profile at the edge curve's reference parameter.
void NominalEdgePoint(const CSection& s, int curve, double* p)
{
    s.GetProfile()->Evaluate(p, s.GetCurve(curve)->GetRefParam(), nullptr, nullptr);
}

TEST(CompensateRunTest, SampleBladeSectionsComeBackAsTheirNominal)
{
    CSorvi model(BladePath());
    ASSERT_EQ(model.GetSectionCount(), 6) << model.GetErrorText();
    for (int i = 0; i < model.GetSectionCount(); ++i) {
        CSection& s = *model.GetSection(i);
        SCOPED_TRACE(s.GetName());
        const int n = 600;
        const Measurement m = ProbeCentres(s, kRadius, n);
        const Result r = Compensate(s, m, s.GetNoseType(), s.GetTailType());
        ASSERT_EQ(r.count, n);
        ASSERT_TRUE(r.profile && r.mcl);
        EXPECT_NE(s.GetRawProfile(), nullptr);
        // Every compensated point went into the profile.
        EXPECT_EQ(static_cast<int>(r.dumps.size()), n);
        ExpectPairsRadiusApart(r, s.GetZ(), n);
        // A squared-off tail's sharp corners lie between the probe centres:
        // only its face and the rest are held to the fit tolerance.
        std::vector<int> skip;
        if (s.GetTailType() == CSection::kSquareEnd)
            skip.push_back(CSection::kTrailingEdge);
        const Deviation dev = Deviations(s, r, nullptr, skip);
        EXPECT_LT(dev.profile, kFitTolerance);
        EXPECT_LT(dev.points, kFitTolerance);
        // The edge points lie on the nominal edges, near the nominal edge points.
        EXPECT_LT(CurveDistance(*s.GetCurve(CSection::kLeadingEdge), r.le), 1e-3);
        EXPECT_LT(CurveDistance(*s.GetCurve(CSection::kTrailingEdge), r.te), 1e-3);
        double L[2], T[2], p[2];
        NominalEdgePoint(s, CSection::kLeadingEdge, L);
        NominalEdgePoint(s, CSection::kTrailingEdge, T);
        EXPECT_LT(Distance(L, r.le, 2), 0.02);
        EXPECT_LT(Distance(T, r.te, 2), 0.02);
        r.profile->Evaluate(p, r.leParam, nullptr, nullptr);
        EXPECT_LT(Distance(p, r.le, 2), 1e-9);
        r.profile->Evaluate(p, r.teParam, nullptr, nullptr);
        EXPECT_LT(Distance(p, r.te, 2), 1e-9);
        // The measured camber line follows the nominal one.
        EXPECT_LT(LargestDistance(*r.mcl, *s.GetCurve(CSection::kMeanCamber)), 0.04);
    }
}

TEST(CompensateDbg, All)
{
    CSorvi model(BladePath());
    for (int i = 0; i < 6; ++i) for (int n : {300, 600}) {
        CSection& s = *model.GetSection(i);
        const Measurement m = ProbeCentres(s, kRadius, n);
        Result r = Compensate(s, m, s.GetNoseType(), s.GetTailType());
        const CCurve* tw = s.GetCurve(CSection::kTrailingEdge);
        double worstMap = 0, worstMapOut = 0;
        for (const MapRecord& q : r.maps) {
            const double c[2] = {q.x, q.y};
            double foot[2], t = 0;
            const double d = s.GetProfile()->ClosestPoint(c, foot, &t, nullptr, 0, 0, 2000);
            worstMap = std::max(worstMap, d);
            const double P = s.GetProfile()->GetPeriod();
            if (compfix::Wrap(t - tw->GetStartParam(), 0, P) > tw->GetEndParam() - tw->GetStartParam()) worstMapOut = std::max(worstMapOut, d);
        }
        double L[2], T[2];
        s.GetProfile()->Evaluate(L, s.GetCurve(2)->GetRefParam(), nullptr, nullptr);
        s.GetProfile()->Evaluate(T, s.GetCurve(3)->GetRefParam(), nullptr, nullptr);
        std::printf("%s n %d count %d profile %g maps %g/%g mcl %g le %g te %g ; lepts %g tepts %g\n", s.GetName().c_str(), n, r.count,
                    r.profile ? LargestDistance(*r.profile, *s.GetProfile()) : -1, worstMap, worstMapOut,
                    r.mcl ? LargestDistance(*r.mcl, *s.GetCurve(CSection::kMeanCamber)) : -1,
                    CurveDistance(*s.GetCurve(CSection::kLeadingEdge), r.le),
                    CurveDistance(*s.GetCurve(CSection::kTrailingEdge), r.te), Distance(L, r.le, 2), Distance(T, r.te, 2));
    }
}
}  // namespace
