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

namespace compensate_run_test {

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

// The rigid motion of the fixtures and the transform that carries its result back.
struct Motion {
    double angle, centre[2], shift[2];

    void Apply(Measurement& m) const { compfix::MoveRigidly(m, angle, centre, shift[0], shift[1]); }
    CTransform Back() const
    {
        CTransform T;
        const double c = std::cos(angle), sn = std::sin(angle);
        T.m_rotation[0][0] = c;
        T.m_rotation[0][1] = sn;
        T.m_rotation[1][0] = -sn;
        T.m_rotation[1][1] = c;
        T.m_origin[0] = centre[0] + shift[0];
        T.m_origin[1] = centre[1] + shift[1];
        T.m_offset[0] = centre[0];
        T.m_offset[1] = centre[1];
        return T;
    }
};

std::string ConeText(double k, int tail = 0)
{
    return compfix::SectionText("CONE", 10, tail, false, [k](int, int) { return k; });
}

// Sections whose normals leave the plane by a constant k, measured with the
// probe centre along the 3-D normal or in the section plane, as measured and
// after a rigid motion: the compensated points lie on the nominal section.
TEST(CompensateRunTest, SectionsOutOfThePlaneAndMovedSectionsComeBackOnTheNominal)
{
    const Motion moved{0.7 * std::acos(-1.0) / 180, {0, 0}, {0.3, -0.2}};
    struct Case {
        const char* why;
        double k;  // 0: the sample blade's S20
        Centre centre;
        bool move;
    } const cases[] = {
        {"sample section moved", 0, Centre::AlongNormal, true},
        {"cone k 0.3, centres along the normal", 0.3, Centre::AlongNormal, false},
        {"cone k -0.5, centres along the normal", -0.5, Centre::AlongNormal, false},
        {"cone k 0.3, centres in the plane", 0.3, Centre::InPlane, false},
        {"cone k -0.5, centres in the plane, moved", -0.5, Centre::InPlane, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::unique_ptr<CSorvi> model =
            c.k == 0 ? std::make_unique<CSorvi>(BladePath()) : compfix::Model("CONE", ConeText(c.k));
        ASSERT_GT(model->GetSectionCount(), 1 - (c.k != 0)) << model->GetErrorText();
        CSection& s = *model->GetSection(c.k == 0 ? 1 : 0);
        const int n = 600;
        Measurement m = ProbeCentres(s, kRadius, n, c.centre);
        if (c.move)
            moved.Apply(m);
        const Result r = Compensate(s, m, 0, 0);
        ASSERT_EQ(r.count, n);
        ASSERT_TRUE(r.profile && r.mcl);
        const CTransform back = moved.Back();
        const Deviation dev = Deviations(s, r, c.move ? &back : nullptr);
        EXPECT_LT(dev.profile, kFitTolerance);
        EXPECT_LT(dev.points, kFitTolerance);
        if (c.centre == Centre::AlongNormal)
            ExpectPairsRadiusApart(r, s.GetZ(), n);
        for (const MapRecord& p : r.maps)
            ASSERT_NEAR(p.z, s.GetZ(), 1e-12);
        double L[2], le[2] = {r.le[0], r.le[1]};
        NominalEdgePoint(s, CSection::kLeadingEdge, L);
        if (c.move)
            back.Transform(le, 1, le);
        EXPECT_LT(Distance(L, le, 2), 0.02);
    }
}

// A flavor of the given lines.
std::unique_ptr<CFlavorFile> Flavor(const std::string& lines)
{
    static int count = 0;
    return std::make_unique<CFlavorFile>(
        WriteTestFile("comp" + std::to_string(++count) + ".flv", lines), "");
}

// Whether a compensated point went into the compensated profile.
bool Kept(const Result& r, const MapRecord& m)
{
    for (const DumpRecord& d : r.dumps) {
        if (std::hypot(d.x - m.x, d.y - m.y) < 1e-9)
            return true;
    }
    return false;
}

// On a SQUARE tail the remove-square flag drops the compensated points on the
// rounded corners, never those on the face or beyond the edge, and the
// profile through the rest still follows the nominal.
TEST(CompensateRunTest, SquareCornersAreRemovedOnlyWhenAsked)
{
    CSorvi blade(BladePath());
    auto cone = compfix::Model("SQCONE", ConeText(-0.25, 1));
    ASSERT_EQ(cone->GetSectionCount(), 1) << cone->GetErrorText();
    for (CSection* s : {blade.GetSection(0), cone->GetSection(0)}) {
        SCOPED_TRACE(s->GetName());
        ASSERT_EQ(s->GetTailType(), CSection::kSquareEnd);
        const int n = 600;
        const Measurement m = ProbeCentres(*s, kRadius, n);
        for (bool remove : {false, true}) {
            SCOPED_TRACE(remove ? "remove-square on" : "remove-square off");
            auto flavor = Flavor(remove ? "REMOVESQUARE 1\n" : "REMOVESQUARE 0\n");
            const Result r = Compensate(*s, m, 0, 1, flavor.get());
            ASSERT_GT(r.count, 0);
            ASSERT_TRUE(r.profile && r.mcl);
            EXPECT_EQ(static_cast<int>(r.dumps.size()), r.count);
            const CCurve& te = *s->GetCurve(CSection::kTrailingEdge);
            // The face's sharp corners: where the face line meets the side
            // lines of the window's ends.
            double T[2], tm[2], A[2], ta[2], B[2], tb[2], face0[2], face1[2];
            te.Evaluate(T, te.GetRefParam(), tm, nullptr);
            te.Evaluate(A, te.GetStartParam(), ta, nullptr);
            te.Evaluate(B, te.GetEndParam(), tb, nullptr);
            ASSERT_TRUE(IntersectLines(A, ta, T, tm, face0));
            ASSERT_TRUE(IntersectLines(T, tm, B, tb, face1));
            const double halfFace = Distance(face0, face1, 2) / 2;
            int removed = 0;
            for (const MapRecord& p : r.maps) {
                const double c[2] = {p.x, p.y};
                if (Kept(r, p))
                    continue;
                ++removed;
                // Only points where the probe rolled round a corner go.
                const double toCorner = std::min(Distance(c, face0, 2), Distance(c, face1, 2));
                EXPECT_LT(toCorner, kRadius) << c[0] << " " << c[1];
            }
            EXPECT_EQ(r.count, n - removed);
            if (remove) {
                EXPECT_GT(removed, 0);
            } else {
                EXPECT_EQ(removed, 0);
            }
            // The middle of the face stays.
            for (const MapRecord& p : r.maps) {
                const double c[2] = {p.x, p.y};
                if (Distance(c, T, 2) < 0.5 * halfFace) {
                    EXPECT_TRUE(Kept(r, p));
                }
            }
            const Deviation dev = Deviations(*s, r, nullptr, {CSection::kTrailingEdge});
            EXPECT_LT(dev.profile, kFitTolerance);
            EXPECT_LT(LargestDistance(*r.mcl, *s->GetCurve(CSection::kMeanCamber)), 0.05);
        }
    }
}

// PARTIAL ends: no points were measured over the cut; the compensated points
// still lie on the nominal, and the camber line is built without that end.
TEST(CompensateRunTest, PartialEndsCompensateAroundTheirCuts)
{
    CSorvi blade(BladePath());
    auto cone = compfix::Model("PCONE", ConeText(0.2, 2));
    ASSERT_EQ(cone->GetSectionCount(), 1) << cone->GetErrorText();
    struct Case {
        const char* why;
        CSection* section;
        bool nose, tail;
    } const cases[] = {
        {"PARTIAL nose", blade.GetSection(1), true, false},
        {"PARTIAL tail", cone->GetSection(0), false, true},
        {"both PARTIAL", cone->GetSection(0), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CSection& s = *c.section;
        Cut le{c.nose ? CSection::kLeadingEdge : -1}, te{c.tail ? CSection::kTrailingEdge : -1};
        const Measurement m = ProbeCentres(s, kRadius, 600, Centre::AlongNormal, &le, &te);
        const int n = m.Count();
        ASSERT_LT(n, 600);
        ASSERT_TRUE(!c.nose || le.breakIndex > 0);
        ASSERT_TRUE(!c.tail || te.breakIndex > 0);
        const int nose = c.nose ? 2 : 0, tail = c.tail ? 2 : 0;
        const Result r = Compensate(s, m, nose, tail, nullptr, le.breakIndex, te.breakIndex);
        ASSERT_EQ(r.count, n);
        ASSERT_TRUE(r.profile && r.mcl);
        ExpectPairsRadiusApart(r, s.GetZ(), n);
        std::vector<int> cuts;
        if (c.nose)
            cuts.push_back(CSection::kLeadingEdge);
        if (c.tail)
            cuts.push_back(CSection::kTrailingEdge);
        const Deviation dev = Deviations(s, r, nullptr, cuts);
        EXPECT_LT(dev.points, kFitTolerance);
        EXPECT_LT(dev.profile, kFitTolerance);
        // A PARTIAL end has no raw profile.
        EXPECT_EQ(s.GetRawProfile(), nullptr);
        // Away from its ends the camber line follows the nominal one.
        const CCurve& mcl = *r.mcl;
        const double a = mcl.GetStartParam(), b = mcl.GetEndParam();
        EXPECT_LT(LargestDistance(mcl, *s.GetCurve(CSection::kMeanCamber), 200, a + 0.2 * (b - a),
                                  a + 0.8 * (b - a)),
                  0.05);
        // The edge of a whole end still lies on the nominal edge.
        if (!c.nose) {
            EXPECT_LT(CurveDistance(*s.GetCurve(CSection::kLeadingEdge), r.le), 1e-3);
        }
        if (!c.tail) {
            EXPECT_LT(CurveDistance(*s.GetCurve(CSection::kTrailingEdge), r.te), 1e-3);
        }
    }
}

// A cut index must name a measured point; a cut after the last point pairs it
// with point 0.
TEST(CompensateRunTest, PartialCutIndexMustNameAPoint)
{
    auto cone = compfix::Model("PCUT", ConeText(0.0, 2));
    ASSERT_EQ(cone->GetSectionCount(), 1) << cone->GetErrorText();
    CSection& s = *cone->GetSection(0);
    Cut te{CSection::kTrailingEdge};
    const Measurement m = ProbeCentres(s, kRadius, 400, Centre::AlongNormal, nullptr, &te);
    const int n = m.Count();
    for (int bad : {-1, n, n + 5}) {
        SCOPED_TRACE(bad);
        auto run = Feed(s, m, kRadius, 0, 2, nullptr, -1, bad);
        EXPECT_EQ(run->comp->Calculate(), 0);
        EXPECT_EQ(run->comp->TakeResultProfile(), nullptr);
        EXPECT_EQ(run->comp->GetMeasuredMcl(), nullptr);
    }
    // The same run started just after the cut: the cut lies after its last point.
    Measurement turned;
    for (int k = 0; k < n; ++k) {
        const int j = (k + te.breakIndex + 1) % n;
        turned.x.push_back(m.x[j]);
        turned.y.push_back(m.y[j]);
        turned.z.push_back(m.z[j]);
        turned.i.push_back(0);
        turned.j.push_back(0);
    }
    const Result r = Compensate(s, turned, 0, 2, nullptr, -1, n - 1);
    ASSERT_EQ(r.count, n);
    ASSERT_TRUE(r.profile && r.mcl);
    EXPECT_LT(Deviations(s, r, nullptr, {CSection::kTrailingEdge}).points, kFitTolerance);
}

// FilterSpacing 0, above 50 or negative keeps every point: for the raw
// profile (the setting) and for the zone curves (the flavor).
TEST(CompensateRunTest, FilterSpacingOutsideOneToFiftyKeepsEveryPoint)
{
    CSorvi model(BladePath());
    CSection& s = *model.GetSection(2);
    const int n = 300;
    const Measurement m = ProbeCentres(s, kRadius, n);
    // Control points of the raw profile and point records of the zone samples.
    const auto counts = [&](int spacing) {
        SetSettingInt("Sorvi", "FilterSpacing", spacing);
        auto flavor = Flavor("FILTERSPACING " + std::to_string(spacing) + "\n");
        const size_t before = s.GetCompRecords()->size();
        const Result r = Compensate(s, m, 0, 0, flavor.get());
        EXPECT_EQ(r.count, n);
        int samples = 0;
        for (size_t i = before; i < s.GetCompRecords()->size(); ++i)
            samples += (*s.GetCompRecords())[i].code == 7;
        const auto* raw = dynamic_cast<const CNurbCurve*>(s.GetRawProfile());
        return std::make_pair(raw ? raw->GetControlPointCount() : -1, samples - n);
    };
    const auto every = counts(1);
    const auto third = counts(3);
    EXPECT_GT(every.first, n);
    EXPECT_LT(third.first, every.first / 2);
    EXPECT_LT(third.second, every.second / 2);
    for (int spacing : {0, 51, -1}) {
        SCOPED_TRACE(spacing);
        EXPECT_EQ(counts(spacing), every);
    }
    SetSettingInt("Sorvi", "FilterSpacing", 3);
}

// Without display records the compensation still maps every point; with them
// each point gets its raw-to-compensated segment and its contact point.
TEST(CompensateRunTest, DisplayRecordsOnlyWhenKeptMapRecordsAlways)
{
    for (int keep : {0, 1}) {
        SCOPED_TRACE(keep);
        ASSERT_TRUE(SetSettingInt("Sorvi", "SaveCompInfo", keep));
        CSorvi model(BladePath());
        ASSERT_TRUE(SetSettingInt("Sorvi", "SaveCompInfo", 1));
        CSection& s = *model.GetSection(3);
        ASSERT_EQ(s.GetCompRecords() != nullptr, keep == 1);
        const int n = 300;
        const Result r = Compensate(s, ProbeCentres(s, kRadius, n), 0, 0);
        ASSERT_EQ(r.count, n);
        ExpectPairsRadiusApart(r, s.GetZ(), n);
        if (!keep)
            continue;
        std::vector<CompRecord> segments;
        int points = 0;
        for (const CompRecord& c : *s.GetCompRecords()) {
            if (c.code == 9)
                segments.push_back(c);
            points += c.code == 7;
        }
        ASSERT_EQ(segments.size(), r.maps.size());
        EXPECT_GT(points, n);
        for (size_t i = 0; i < segments.size(); ++i) {
            EXPECT_EQ(segments[i].x1, r.maps[i].rawX);
            EXPECT_EQ(segments[i].y2, r.maps[i].y);
        }
    }
}

// Failures return 0 and hand out neither a profile nor a camber line.
TEST(CompensateRunTest, FailuresHandOutNoHalfMadeResult)
{
    CSorvi model(BladePath());
    CSection& s = *model.GetSection(1);
    const int n = 300;
    const Measurement m = ProbeCentres(s, kRadius, n);
    auto probe = Feed(s, m, kRadius, 0, 0);
    CCompensate3D& c = *probe->comp;
    ASSERT_TRUE(c.EvaluateNominalEdges() && c.BuildCentreCurve() && c.FindEdgeZones());
    // Side A without points: the TE region runs straight into the LE region.
    Measurement noSideA;
    for (int j = c.GetZoneFirst(2); j <= c.GetZoneLast(3); ++j) {
        noSideA.x.push_back(m.x[j]);
        noSideA.y.push_back(m.y[j]);
        noSideA.z.push_back(m.z[j]);
        noSideA.i.push_back(0);
        noSideA.j.push_back(0);
    }
    // So few points that the LE region holds no more than six.
    const Measurement sparse = ProbeCentres(s, kRadius, 40);
    struct Case {
        const char* why;
        const Measurement* m;
    } const cases[] = {{"side zone without points", &noSideA}, {"LE region of six points or fewer", &sparse}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.why);
        auto run = Feed(s, *k.m, kRadius, 0, 0);
        EXPECT_EQ(run->comp->Calculate(), 0);
        EXPECT_EQ(run->comp->TakeResultProfile(), nullptr);
        EXPECT_EQ(run->comp->GetMeasuredMcl(), nullptr);
        EXPECT_TRUE(run->maps.size() < static_cast<size_t>(k.m->Count()));
    }
}

// An edge run is put in order by angle about its centre, from the gap where
// the inward direction points, or from the largest gap.
TEST(CompensateRunTest, SortEdgeRunOrdersTheNoseByAngle)
{
    const double pi = std::acos(-1.0);
    const int count = 9;
    double ordered[2][count];
    for (int i = 0; i < count; ++i) {  // a nose facing -x, counter-clockwise from the top
        const double a = pi / 2 + pi * i / (count - 1) * 0.9 + 0.05 * pi;
        ordered[0][i] = std::cos(a);
        ordered[1][i] = std::sin(a);
    }
    const int shuffle[count] = {4, 0, 8, 2, 6, 1, 7, 3, 5};
    const double inward[2] = {1, 0};
    for (const double* direction : {inward, static_cast<const double*>(nullptr)}) {
        double x[count], y[count];
        for (int i = 0; i < count; ++i) {
            x[i] = ordered[0][shuffle[i]];
            y[i] = ordered[1][shuffle[i]];
        }
        CCompensate3D::SortEdgeRun(x, y, count, direction);
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(x[i], ordered[0][i]) << i;
            EXPECT_EQ(y[i], ordered[1][i]) << i;
        }
    }
    double one[1] = {5}, other[1] = {6};
    CCompensate3D::SortEdgeRun(one, other, 1, inward);
    EXPECT_EQ(one[0], 5.0);
}

}  // namespace

}  // namespace compensate_run_test
