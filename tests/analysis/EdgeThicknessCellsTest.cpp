// Edge thickness stations: the placements on analytic sections whose thickness is
// known in closed form (a symmetric NACA section along x, a slot of constant
// thickness), the behaviour under rigid motion and an outward offset, the checks
// that leave a cell invalid, and the thickness lines kept in the section.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "geometry/Line.h"
#include "samples/generate/Naca4.h"
#include "tests/analysis/FitGroupFixtures.h"

namespace edge_thickness_cells_test {

namespace {

using fitfix::Measure;
using fitfix::SetCalcs;
using fitfix::SetTolerance;

constexpr double kUnset = -1e20;

// Method words: width option + placement option.
constexpr int NORMAL = 0, XWIDTH = 1, YWIDTH = 2, SQUARE = 3;
constexpr int TIPARC = 0, STACKARC = 4, STACKX = 8, STACKY = 12, POINTS = 16, ENDX = 20, ENDY = 24,
              ANGLEOFFSET = 28, CONVEX_X = 32, CONCAVE_X = 36, PERCENT_X = 40;

// Symmetric NACA 0012 of chord 50 along +x from the origin (round tail of radius 0.5).
const std::string& SymmetricMath()
{
    static const std::string path = NacaMath("STNSYM", 0.0, 0.12, 0.0);
    return path;
}
// Half the thickness of that section at x, as the sample generator makes it.
double HalfThickness(double x)
{
    const Naca4 naca{0.0, 0.0, 0.12};
    return 50.0 * (naca.HalfThickness(x / 50.0) + 0.01 * x / 50.0);
}
// A slot 6 thick: straight sides from x = 0 to 40 at y = +-3, half circles at the ends.
const std::string& SlotMath6()
{
    static const std::string path = SlotMath("STNSLOT", 40.0, 3.0);
    return path;
}
const std::string& CamberedMath()
{
    static const std::string path = NacaMath("STNCAM", 0.04, 0.12, 20.0);
    return path;
}

// An analysis of one row on the one section of the math file, its nominal curves
// measured after the motion and the outward offset d, fitted in group 0.
std::unique_ptr<CAnalysisFile> MakeStations(const std::string& math, const CTransform& motion, double d = 0.0)
{
    auto a = std::make_unique<CAnalysisFile>(WriteTestFile("STATIONS.RPT", ""), 0);
    a->m_model = std::make_unique<CSorvi>(math);
    EXPECT_EQ(a->m_model->GetErrorText(), "");
    a->m_flavor = std::make_unique<CFlavorFile>(TestPath("NO-SUCH.FLV"), "");
    a->m_tolerances = std::make_unique<CToleranceFile>(TestPath("NO-SUCH.TOL"), "", "");
    a->m_tolerances->m_sections.clear();
    CToleranceSection t;
    t.m_name = a->m_model->GetSection(0)->GetName();
    a->m_tolerances->m_sections.push_back(t);
    a->m_sectionCount = 1;
    a->m_rowModelIndex = {0};
    a->m_rowFitIndex.assign(1, {});
    a->m_rowFitIndex[0].fill(-1);
    SetCalcs(*a, {{7, 0}});
    Measure(*a->m_model->GetSection(0), motion, d, 600);
    a->m_flavor->m_bestFits[0].algorithm = CFlavorFile::ALG_LSQ;
    double shift[2];
    EXPECT_TRUE(a->FitGroups(0, shift, 0));
    return a;
}

CSection& SectionOf(CAnalysisFile& a) { return *a.m_model->GetSection(0); }
CToleranceSection& ToleranceOf(CAnalysisFile& a) { return a.m_tolerances->m_sections[0]; }

// The station values of a code: M, and the angle (leading or trailing by code).
void SetStation(CAnalysisFile& a, int code, double M, double angle = kUnset)
{
    CToleranceSection& t = ToleranceOf(a);
    const bool le = code <= 16;
    const auto i = static_cast<size_t>(le ? code - 7 : code - 17);
    (le ? t.m_leOffset : t.m_teOffset)[i] = M;
    (le ? t.m_leAngle : t.m_teAngle)[i] = angle;
}

// Computes the code's cell with the method word; the cell after the frame.
const CAnalysisCell& Compute(CAnalysisFile& a, int code, int method, bool* valid = nullptr)
{
    SetCalcs(a, {{code, 0}});
    a.m_cells.assign(1, std::vector<CAnalysisCell>(1));
    SetTolerance(a, 0, code, 0, -0.1, 0.1);
    ToleranceOf(a).m_tolerances[static_cast<size_t>(code)].m_method = method;
    const bool ok = a.CalculateCell(0, 0, 0, 0);
    if (valid)
        *valid = ok;
    EXPECT_EQ(ok, a.m_cells[0][0].m_valid >= 1);
    return a.m_cells[0][0];
}

struct Line {
    double e1[2], e2[2];
};
// The kept thickness line of a station: group 0 LE nominal .. 3 TE measured.
bool KeptLine(const CSection& s, int group, int station, Line& line)
{
    switch (group) {
    case 0: return s.GetZonePoints(station, line.e1, line.e2);
    case 1: return s.GetZonePoints2(station, line.e1, line.e2);
    case 2: return s.GetZonePoints3(station, line.e1, line.e2);
    default: return s.GetZonePoints4(station, line.e1, line.e2);
    }
}

TEST(EdgeThicknessCellsTest, YWidthAtStackXIsTwiceTheHalfThickness)
{
    struct Case {
        const char* why;
        int code;
        double M;
        CTransform motion;
    };
    const Case cases[] = {
        {"LETHCK near the nose", 7, 4.0, Motion(0, 0, 0)},
        {"LETHCK5 mid-chord", 11, 20.0, Motion(0, 0, 0)},
        {"TETHCK3 near the tail", 19, 44.0, Motion(0, 0, 0)},
        {"a section moved along y keeps the station", 8, 10.0, Motion(0, 0, 0.4)},
        // The measured line follows the fit's shift: x = M - sx, the shift carrying the
        // measured section back onto the nominal one.
        {"a section moved along x keeps the station", 9, 5.0, Motion(0, 1.0, 0)},
        {"a section moved along x and y, tail station", 20, 40.0, Motion(0, -0.7, 0.3)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.why);
        auto a = MakeStations(SymmetricMath(), k.motion);
        SetStation(*a, k.code, k.M);
        bool valid = false;
        const CAnalysisCell& cell = Compute(*a, k.code, STACKX | YWIDTH, &valid);
        ASSERT_TRUE(valid);
        const double truth = 2.0 * HalfThickness(k.M);
        EXPECT_NEAR(cell.m_nominal, truth, 2e-3);
        EXPECT_NEAR(cell.m_actual, truth, 2e-3);
        // The kept nominal line runs along y at x = M, from side to side.
        const bool le = k.code <= 16;
        const int station = le ? k.code - 7 : k.code - 17;
        Line line;
        ASSERT_TRUE(KeptLine(SectionOf(*a), le ? 0 : 2, station, line));
        EXPECT_NEAR(line.e1[0], k.M, 1e-4);
        EXPECT_NEAR(line.e2[0], k.M, 1e-4);
        EXPECT_NEAR(std::fabs(line.e1[1]), HalfThickness(k.M), 2e-3);
        EXPECT_NEAR(line.e1[1], -line.e2[1], 3e-3);
        ASSERT_TRUE(KeptLine(SectionOf(*a), le ? 1 : 3, station, line));
        EXPECT_NEAR(std::fabs(line.e1[1] - line.e2[1]), truth, 2e-3);
    }
}

TEST(EdgeThicknessCellsTest, TipArcNormalIsRigidAndGrowsByTwiceAnOutwardOffset)
{
    struct Case {
        const char* why;
        const std::string* math;
        int code;
        double M;
        CTransform motion;
        double offset;
        double nominal;  // < 0: not known in closed form
    };
    const Case cases[] = {
        {"slot, LE station on the flat", &SlotMath6(), 7, 12.0, Motion(0, 0, 0), 0.0, 6.0},
        {"slot, TE station, offset outward", &SlotMath6(), 18, 15.0, Motion(0, 0, 0), 0.05, 6.0},
        {"slot turned and moved, offset", &SlotMath6(), 9, 20.0, Motion(7.0, 1.5, -2.0), 0.05, 6.0},
        {"cambered section turned and moved", &CamberedMath(), 7, 5.0, Motion(3.0, 0.7, -0.4), 0.0, -1.0},
        {"cambered section, TE station", &CamberedMath(), 20, 6.0, Motion(-2.0, -0.3, 0.9), 0.0, -1.0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.why);
        auto a = MakeStations(*k.math, k.motion, k.offset);
        SetStation(*a, k.code, k.M);
        bool valid = false;
        const CAnalysisCell& cell = Compute(*a, k.code, TIPARC | NORMAL, &valid);
        ASSERT_TRUE(valid);
        if (k.nominal > 0.0) {
            EXPECT_NEAR(cell.m_nominal, k.nominal, 2e-3);
        }
        EXPECT_NEAR(cell.m_actual - cell.m_nominal, 2.0 * k.offset, 2e-3);
    }
}

TEST(EdgeThicknessCellsTest, ChecksAndPlacementsOnTheSymmetricSection)
{
    struct Case {
        const char* why;
        int code;
        int method;
        double M;
        double angle;
        int noseType;
        int tailType;
        bool valid;
        double nominal;  // checked when valid and >= 0
    };
    const int round = CSection::kRoundEnd, partial = CSection::kPartialEnd;
    const double at20 = 2.0 * HalfThickness(20.0);
    const double mid = 2.0 * HalfThickness(25.25);  // half way between x = 0 and x = 50.5
    const Case cases[] = {
        {"TIPARC on a PARTIAL nose", 7, TIPARC | NORMAL, 5.0, kUnset, partial, round, false, -1},
        {"STACKX on a PARTIAL nose is computed", 7, STACKX | YWIDTH, 20.0, kUnset, partial, round, true, at20},
        {"TIPARC at the tail of a PARTIAL nose", 17, TIPARC | NORMAL, 5.0, kUnset, partial, round, true, -1},
        {"TIPARC on a PARTIAL tail", 17, TIPARC | NORMAL, 5.0, kUnset, round, partial, false, -1},
        {"TIPARC without a station distance", 7, TIPARC | NORMAL, kUnset, kUnset, round, round, false, -1},
        {"STACKX without a station distance", 7, STACKX | YWIDTH, kUnset, kUnset, round, round, false, -1},
        {"ANGLEOFFSET without LE_ANGLE", 7, ANGLEOFFSET | YWIDTH, 20.0, kUnset, round, round, false, -1},
        {"ANGLEOFFSET at 0 degrees is x = M", 7, ANGLEOFFSET | YWIDTH, 20.0, 0.0, round, round, true, at20},
        {"ANGLEOFFSET at 180 degrees, M = -20", 7, ANGLEOFFSET | YWIDTH, -20.0, 180.0, round, round, true, at20},
        {"STACKY above the section", 7, STACKY | XWIDTH, 10.0, kUnset, round, round, false, -1},
        {"STACKARC at 20 from the origin", 17, STACKARC | YWIDTH, 20.0, kUnset, round, round, true, at20},
        {"ENDX 30 inside the tail", 17, ENDX | YWIDTH, 30.5, kUnset, round, round, true, at20},
        {"ENDX 20 inside the nose", 7, ENDX | YWIDTH, 20.0, kUnset, round, round, true, at20},
        {"PERCENT_X 0", 7, PERCENT_X | YWIDTH, 0.0, kUnset, round, round, false, -1},
        {"PERCENT_X 100", 7, PERCENT_X | YWIDTH, 100.0, kUnset, round, round, false, -1},
        {"PERCENT_X 50 half way", 7, PERCENT_X | YWIDTH, 50.0, kUnset, round, round, true, mid},
        {"PERCENT_X 50 from the tail", 17, PERCENT_X | YWIDTH, 50.0, kUnset, round, round, true, mid},
        {"PERCENT_X with a PARTIAL tail", 7, PERCENT_X | YWIDTH, 50.0, kUnset, round, partial, false, -1},
        {"CONVEX_X in front of the nose", 7, CONVEX_X, -10.0, kUnset, round, round, false, -1},
        {"CONCAVE_X behind the tail", 7, CONCAVE_X, 60.0, kUnset, round, round, false, -1},
        {"placement 44 (no option makes it)", 7, 44, 5.0, kUnset, round, round, false, -1},
        {"placement 60 (no option makes it)", 17, 60, 5.0, kUnset, round, round, false, -1},
    };
    auto a = MakeStations(SymmetricMath(), Motion(0, 0, 0));
    for (const Case& k : cases) {
        SCOPED_TRACE(k.why);
        SectionOf(*a).SetNoseType(k.noseType);
        SectionOf(*a).SetTailType(k.tailType);
        SetStation(*a, k.code, k.M, k.angle);
        bool valid = false;
        const CAnalysisCell& cell = Compute(*a, k.code, k.method, &valid);
        EXPECT_EQ(valid, k.valid);
        if (valid && k.nominal >= 0.0) {
            EXPECT_NEAR(cell.m_nominal, k.nominal, 2e-3);
            EXPECT_NEAR(cell.m_actual, k.nominal, 2e-3);
        }
        SetStation(*a, k.code, kUnset);
    }
}

TEST(EdgeThicknessCellsTest, SquareWidthOnlyOnASquareEnd)
{
    auto a = MakeStations(CamberedMath(), Motion(0, 0, 0));
    CSection& s = SectionOf(*a);
    SetStation(*a, 7, 6.0);
    const double normal = Compute(*a, 7, TIPARC | NORMAL).m_nominal;
    Line normalLine;
    ASSERT_TRUE(KeptLine(s, 0, 0, normalLine));
    bool valid = false;
    EXPECT_DOUBLE_EQ(Compute(*a, 7, TIPARC | SQUARE, &valid).m_nominal, normal) << "a round nose: NORMAL";
    EXPECT_TRUE(valid);

    // On a SQUARE nose the line runs along the edge curve's tangent at the edge point.
    s.SetNoseType(CSection::kSquareEnd);
    const CAnalysisCell& cell = Compute(*a, 7, TIPARC | SQUARE, &valid);
    ASSERT_TRUE(valid);
    Line line;
    ASSERT_TRUE(KeptLine(s, 0, 0, line));
    const CCurve* le = s.GetCurve(CSection::kLeadingEdge);
    double E[2], D[2];
    ASSERT_TRUE(le->Evaluate(E, le->GetRefParam(), D, nullptr));
    const double v[2] = {line.e2[0] - line.e1[0], line.e2[1] - line.e1[1]};
    EXPECT_NEAR(Cross2D(v, D) / (std::hypot(v[0], v[1]) * std::hypot(D[0], D[1])), 0.0, 1e-5);
    const double nv[2] = {normalLine.e2[0] - normalLine.e1[0], normalLine.e2[1] - normalLine.e1[1]};
    EXPECT_GT(std::fabs(Cross2D(nv, D)) / (std::hypot(nv[0], nv[1]) * std::hypot(D[0], D[1])), 0.01)
        << "the fixture's NORMAL line is not already along the tangent";
    EXPECT_NEAR(cell.m_actual, cell.m_nominal, 2e-3);
}

TEST(EdgeThicknessCellsTest, PointsPairsAndTheirMeasuredEnds)
{
    auto a = MakeStations(CamberedMath(), Motion(4.0, 1.0, -0.5));
    CSection& s = SectionOf(*a);
    const int n = s.GetNominalPointCount();
    CToleranceSection& t = ToleranceOf(*a);

    struct Case {
        const char* why;
        int first, second;
        bool valid;
    };
    const Case cases[] = {
        {"equal numbers", 5, 5, false},
        {"number 0", 0, 5, false},
        {"a number above the count", 5, n + 1, false},
        {"unset pair", -1, -1, false},
        {"the last point", n, 40, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.why);
        t.m_tePoints[2] = {k.first, k.second};
        bool valid = false;
        Compute(*a, 19, POINTS | NORMAL, &valid);
        EXPECT_EQ(valid, k.valid);
    }

    // A pair across the section near the nose: under a rigid motion the measured ends
    // are the moved nominal points, given back in the measuring frame.
    const CTransform motion = Motion(4.0, 1.0, -0.5);
    const int p1 = 80, p2 = 100;  // 1-based numbers either side of the nose (point 90)
    t.m_lePoints[3] = {p1, p2};
    bool valid = false;
    const CAnalysisCell& cell = Compute(*a, 10, POINTS | NORMAL, &valid);
    ASSERT_TRUE(valid);
    double q1[3], q2[3];
    s.GetNominalPoint(p1 - 1, q1[0], q1[1], q1[2]);
    s.GetNominalPoint(p2 - 1, q2[0], q2[1], q2[2]);
    EXPECT_DOUBLE_EQ(cell.m_nominal, Distance(q1, q2, 2));
    EXPECT_NEAR(cell.m_actual, cell.m_nominal, 2e-3);
    Line line;
    ASSERT_TRUE(KeptLine(s, 1, 3, line));
    double m1[2], m2[2];
    motion.Transform(q1, 1, m1);
    motion.Transform(q2, 1, m2);
    EXPECT_NEAR(Distance(line.e1, m1, 2), 0.0, 2e-3);
    EXPECT_NEAR(Distance(line.e2, m2, 2), 0.0, 2e-3);

    // XWIDTH of the points (0, 0) and (3, 4) is 3, not 5.
    s.SetNominalPoint(0, 0.0, 0.0, 0.0);
    s.SetNominalPoint(1, 3.0, 4.0, 0.0);
    t.m_lePoints[0] = {1, 2};
    EXPECT_DOUBLE_EQ(Compute(*a, 7, POINTS | XWIDTH).m_nominal, 3.0);
    EXPECT_DOUBLE_EQ(Compute(*a, 7, POINTS | YWIDTH).m_nominal, 4.0);
    EXPECT_DOUBLE_EQ(Compute(*a, 7, POINTS | NORMAL).m_nominal, 5.0);
}

TEST(EdgeThicknessCellsTest, StationLineBeforeTheCamberLineUsesTheEndTangent)
{
    auto a = MakeStations(SymmetricMath(), Motion(0, 0, 0));
    const CCurve* mcl = SectionOf(*a).GetCurve(CSection::kMeanCamber);
    double start[2];
    ASSERT_TRUE(mcl->Evaluate(start, mcl->GetStartParam(), nullptr, nullptr));
    ASSERT_GT(start[0], 0.2) << "the camber line starts inside the nose";
    const double M = start[0] / 2.0;
    SetStation(*a, 7, M);
    bool valid = false;
    const CAnalysisCell& cell = Compute(*a, 7, STACKX | YWIDTH, &valid);
    ASSERT_TRUE(valid);
    EXPECT_NEAR(cell.m_nominal, 2.0 * HalfThickness(M), 5e-3);
    EXPECT_NEAR(cell.m_actual, cell.m_nominal, 1e-4);
}

TEST(EdgeThicknessCellsTest, ConvexXMeasuresAlongTheSideNormal)
{
    // Truth: from (M, h(M)) on the upper side along the inward normal to the lower side.
    const double M = 20.0, eps = 1e-6;
    const double slope = (HalfThickness(M + eps) - HalfThickness(M - eps)) / (2 * eps);
    const double p1[2] = {M, HalfThickness(M)};
    const double n[2] = {slope, -1.0};
    auto f = [&](double x) {
        const double q[2] = {x - p1[0], -HalfThickness(x) - p1[1]};
        return Cross2D(n, q);
    };
    double lo = M - 5.0, hi = M + 5.0;
    for (int i = 0; i < 200; ++i) {
        const double mid = (lo + hi) / 2.0;
        (f(lo) * f(mid) <= 0.0 ? hi : lo) = mid;
    }
    const double p2[2] = {lo, -HalfThickness(lo)};
    const double truth = Distance(p1, p2, 2);

    auto a = MakeStations(SymmetricMath(), Motion(0, 0, 0));
    SetStation(*a, 7, M);
    bool valid = false;
    const CAnalysisCell& convex = Compute(*a, 7, CONVEX_X, &valid);
    ASSERT_TRUE(valid);
    EXPECT_NEAR(convex.m_nominal, truth, 3e-3);
    EXPECT_NEAR(convex.m_actual, truth, 3e-3);
    EXPECT_GT(truth, 2.0 * HalfThickness(M) + 1e-3) << "the normal is not the vertical";
    EXPECT_NEAR(Compute(*a, 7, CONCAVE_X, &valid).m_nominal, truth, 3e-3) << "symmetric: the same from side B";
    EXPECT_TRUE(valid);
}

TEST(EdgeThicknessCellsTest, TipArcFallbackMeasuresAtRootTwoTimesM)
{
    // A camber line that runs up out of the slot's nose and is too short to hold a
    // point at M from the edge point: the station lands at E + M x (0, 1), above the
    // slot, and its line along x meets nothing. The fallback takes the side points at
    // sqrt(2) M from E = (-3, 0), at x = -3 + sqrt(2 M^2 - 9) on y = +-3.
    auto a = MakeStations(SlotMath6(), Motion(0, 0, 0));
    CSection& s = SectionOf(*a);
    const double p0[2] = {-1.0, 0.0}, p1[2] = {-1.0, 1.0};
    s.SetCurve(CSection::kMeanCamber, new CLine(p0, p1));
    MakeMeasuredSet(s, Motion(0, 0, 0), 0.0);
    const double M = 10.0;
    SetStation(*a, 7, M);
    bool valid = false;
    const CAnalysisCell& cell = Compute(*a, 7, TIPARC | NORMAL, &valid);
    ASSERT_TRUE(valid);
    EXPECT_NEAR(cell.m_nominal, 6.0, 2e-3);
    EXPECT_NEAR(cell.m_actual, 6.0, 2e-3);
    Line line;
    ASSERT_TRUE(KeptLine(s, 0, 0, line));
    const double E[2] = {-3.0, 0.0};
    EXPECT_NEAR(Distance(line.e1, E, 2), 1.4142135623730951 * M, 2e-3);
    EXPECT_NEAR(Distance(line.e2, E, 2), 1.4142135623730951 * M, 2e-3);
    EXPECT_NEAR(line.e1[0], -3.0 + std::sqrt(2 * M * M - 9.0), 2e-3);

    // Any other placement has no fallback.
    Compute(*a, 7, STACKY | XWIDTH, &valid);
    EXPECT_FALSE(valid);
}

TEST(EdgeThicknessCellsTest, MissingCurvesLeaveTheCellInvalidAndKeepTheNominalLine)
{
    struct Case {
        const char* why;
        int measuredCurve;  // measured curve removed (-1: the measured profile)
        int method;
    };
    const Case cases[] = {
        {"no measured camber line", CSection::kMeanCamber, TIPARC | NORMAL},
        {"no measured LE curve", CSection::kLeadingEdge, STACKX | YWIDTH},
        {"no measured TE curve, PERCENT_X", CSection::kTrailingEdge, PERCENT_X | YWIDTH},
        {"no measured profile, POINTS", -1, POINTS | NORMAL},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.why);
        auto a = MakeStations(SymmetricMath(), Motion(0, 0, 0));
        CSection& s = SectionOf(*a);
        SetStation(*a, 8, 20.0);
        ToleranceOf(*a).m_lePoints[1] = {10, 110};
        if (k.measuredCurve < 0) {
            // The windows refer to the profile: drop them with it.
            for (int w = 0; w < 5; ++w)
                s.SetMeasuredCurve(w, nullptr);
            s.SetMeasuredProfile(nullptr);
        } else {
            s.SetMeasuredCurve(k.measuredCurve, nullptr);
        }
        bool valid = true;
        Compute(*a, 8, k.method, &valid);
        EXPECT_FALSE(valid);
        Line line;
        EXPECT_TRUE(KeptLine(s, 0, 1, line)) << "the nominal line stays";
        EXPECT_FALSE(KeptLine(s, 1, 1, line));
    }
    // Without any nominal curve set nothing is computed either.
    auto a = MakeStations(SymmetricMath(), Motion(0, 0, 0));
    SectionOf(*a).SetCurve(CSection::kMeanCamber, nullptr);
    SetStation(*a, 7, 20.0);
    bool valid = true;
    Compute(*a, 7, STACKX | YWIDTH, &valid);
    EXPECT_FALSE(valid);
}

}  // namespace

}  // namespace edge_thickness_cells_test
