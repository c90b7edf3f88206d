// Thickness, chord, chord-angle, edge-position, edge-radius and edge-angle cells:
// invariance under a rigid motion of the measured section, growth under an
// outward offset, the chains of the adjacent chord angle, the edge-angle axes and
// offsets, and the cells that stay invalid without what they need.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>

#include "analysis/AnalysisFile.h"
#include "geometry/Circle.h"
#include "geometry/Line.h"
#include "samples/generate/Naca4.h"
#include "tests/analysis/FitGroupFixtures.h"

namespace chord_cells_test {

namespace {

using namespace fitfix;

enum Code : int {
    kMaxThk = 27, kChord = 28, kChdAng = 29, kRelChdAng = 30, kAdjChdAng = 31,
    kLePos = 32, kLePos2 = 33, kTePos = 34, kTePos2 = 35, kLeRad = 36, kTeRad = 37,
    kLeAngle = 49, kTeAngle = 50
};

// An analysis over the sections of the math file at path, one row per section.
std::unique_ptr<CAnalysisFile> AnalysisOn(const std::string& path)
{
    auto a = std::make_unique<CAnalysisFile>(WriteTestFile("CHORDCELLS.RPT", ""), 0);
    a->m_model = std::make_unique<CSorvi>(path);
    EXPECT_EQ(a->m_model->GetErrorText(), "");
    a->m_flavor = std::make_unique<CFlavorFile>(TestPath("NO-SUCH.FLV"), "");
    a->m_tolerances = std::make_unique<CToleranceFile>(TestPath("NO-SUCH.TOL"), "", "");
    a->m_tolerances->m_sections.clear();
    std::vector<int> rows;
    for (int i = 0; i < a->m_model->GetSectionCount(); ++i) {
        CToleranceSection t;
        t.m_name = a->m_model->GetSection(i)->GetName();
        a->m_tolerances->m_sections.push_back(t);
        rows.push_back(i);
    }
    SetRows(*a, rows);
    return a;
}

// The slot of radius 2: round ends of known radius.
constexpr double kSlotRadius = 2.0;
constexpr double kSlotLength = 30.0;
const std::string& SlotPath()
{
    static const std::string path = SlotMath("CHORDSLOT", kSlotLength, kSlotRadius);
    return path;
}

// The cell of code by method on a row, through the whole frame (tolerance type 0).
CAnalysisCell Compute(CAnalysisFile& a, int code, int method, int row = 0)
{
    SetCalcs(a, {{code, 0}});
    a.m_flavor->m_characteristics[static_cast<size_t>(code)].method = method;
    for (size_t i = 0; i < a.m_tolerances->m_sections.size(); ++i)
        SetTolerance(a, static_cast<int>(i), code, 0, -0.1, 0.1);
    if (a.m_cells.size() != static_cast<size_t>(a.m_sectionCount))
        a.m_cells.assign(static_cast<size_t>(a.m_sectionCount), {});
    for (auto& r : a.m_cells)
        r.assign(1, CAnalysisCell());
    const int model = a.m_rowModelIndex[static_cast<size_t>(row)];
    a.CalculateCell(row, 0, model, a.FindToleranceSection(model));
    return a.m_cells[static_cast<size_t>(row)][0];
}

// Measures every section of the analysis by the same motion and offset.
void MeasureAll(CAnalysisFile& a, const CTransform& motion, double offset = 0.0)
{
    for (int i = 0; i < a.m_model->GetSectionCount(); ++i)
        Measure(*a.m_model->GetSection(i), motion, offset);
}

double FoldAngle(double v)
{
    if (v < -90.0)
        v += 180.0;
    if (v > 90.0)
        v -= 180.0;
    return v;
}

struct LengthCase {
    const char* why;
    int code;
    int method;
    double fitTolerance;
};

// A turned and shifted measured section keeps every length the frame of which
// turns with it.
TEST(ChordCellsTest, LengthsKeepTheirNominalUnderARigidMotion)
{
    auto a = MakeAnalysis();
    MeasureAll(*a, Motion(3.0, 0.6, -0.4));
    const LengthCase cases[] = {
        {"MAXTHK", kMaxThk, 0, 1e-4},
        {"CHORD TANGENT", kChord, 0, 1e-4},
        {"CHORD NOSETAIL", kChord, 1, 1e-4},
        {"CHORD RADCENTER", kChord, 2, 1e-4},
        {"CHORD CALIPER", kChord, 3, 1e-3},
        {"CHORD MINCIRCLE", kChord, 6, 1e-3},
        {"CHORD word 7 acts as TANGENT", kChord, 7, 1e-4},
    };
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(c.why);
        const CAnalysisCell cell = Compute(*a, c.code, c.method);
        ASSERT_EQ(cell.m_valid, 1);
        EXPECT_EQ(cell.m_decimals, a->m_decimals);
        EXPECT_GT(cell.m_nominal, 1.0);
        EXPECT_NEAR(cell.m_actual, cell.m_nominal, c.fitTolerance);
    }
    // The chord of a NACA section of chord 50 and its thickness of 12 %.
    EXPECT_NEAR(Compute(*a, kChord, 1).m_nominal, 50.0, 1.0);
    // The sections' thickness: NACA 12 % of chord 50 plus the linear part that
    // opens the trailing edge (its half thickness 0.01 of the chord at x = 1).
    const Naca4 naca(0.04, 0.4, 0.12);
    double thickest = 0;
    for (int i = 0; i <= 10000; ++i)
        thickest = std::max(thickest, 2 * 50 * (naca.HalfThickness(i / 10000.0) + 0.01 * i / 10000.0));
    EXPECT_NEAR(Compute(*a, kMaxThk, 0).m_nominal, thickest, 0.02);
}

TEST(ChordCellsTest, ChordMethodsAgainstTheEdgePoints)
{
    auto a = MakeAnalysis();
    MeasureAll(*a, Motion(0.0, 0.0, 0.0));
    const CSection& s = *a->m_model->GetSection(0);
    double le[2], te[2], leMcl[2], teMcl[2], leDir[2], teDir[2], tangent = 0;
    ASSERT_TRUE(s.FindEdgePoints(0, le, te, leMcl, teMcl, leDir, teDir, &tangent));
    const double noseTail = std::hypot(te[0] - le[0], te[1] - le[1]);
    const double detour = std::hypot(leMcl[0] - le[0], leMcl[1] - le[1]) +
                          std::hypot(teMcl[0] - leMcl[0], teMcl[1] - leMcl[1]) +
                          std::hypot(te[0] - teMcl[0], te[1] - teMcl[1]);
    EXPECT_NEAR(Compute(*a, kChord, 0).m_nominal, tangent, 1e-12);
    EXPECT_NEAR(Compute(*a, kChord, 99).m_nominal, tangent, 1e-12) << "above 6: TANGENT";
    EXPECT_NEAR(Compute(*a, kChord, 1).m_nominal, noseTail, 1e-12);
    // RADCENTER is NOSETAIL plus the detour through the camber-line ends.
    EXPECT_NEAR(Compute(*a, kChord, 2).m_nominal, detour, 1e-12);
    EXPECT_GT(detour, noseTail);
}

// x extent of a curve, brute force.
double XExtentOf(const CCurve& c)
{
    double lo = 1e9, hi = -1e9;
    const int n = 40000;
    for (int i = 0; i <= n; ++i) {
        double p[2];
        c.Evaluate(p, c.GetStartParam() + (c.GetEndParam() - c.GetStartParam()) * i / n, nullptr, nullptr);
        lo = std::min(lo, p[0]);
        hi = std::max(hi, p[0]);
    }
    return hi - lo;
}

// Width across the direction at angle degrees (at 0: the y extent), brute force.
double WidthOf(const CCurve& c, double angleDeg)
{
    const double r = (angleDeg + 90.0) * std::numbers::pi / 180.0;
    const double w[2] = {std::cos(r), std::sin(r)};
    double lo = 1e9, hi = -1e9;
    const int n = 40000;
    for (int i = 0; i <= n; ++i) {
        double p[2];
        c.Evaluate(p, c.GetStartParam() + (c.GetEndParam() - c.GetStartParam()) * i / n, nullptr, nullptr);
        lo = std::min(lo, p[0] * w[0] + p[1] * w[1]);
        hi = std::max(hi, p[0] * w[0] + p[1] * w[1]);
    }
    return hi - lo;
}

// XAXIS and VORST measure the unfitted measured profile: under a translation only
// they keep the nominal. A camber line running to smaller x flips the search,
// not the sign of the extent.
TEST(ChordCellsTest, XAxisAndVorstChordsUnderATranslation)
{
    for (const double stagger : {20.0, 200.0}) {
        SCOPED_TRACE(stagger);
        auto a = AnalysisOn(NacaMath(stagger > 90 ? "CHX200" : "CHX20", 0.04, 0.12, stagger));
        MeasureAll(*a, Motion(0.0, 0.7, -0.3));
        a->m_tolerances->m_sections[0].m_gageOffsets = {30.0, 0.0};
        const CSection& s = *a->m_model->GetSection(0);
        const CCurve* mcl = s.GetCurve(CSection::kMeanCamber);
        double p0[2], p1[2];
        mcl->Evaluate(p0, mcl->GetStartParam(), nullptr, nullptr);
        mcl->Evaluate(p1, mcl->GetEndParam(), nullptr, nullptr);
        EXPECT_EQ(p1[0] < p0[0], stagger > 90) << "the camber line runs to smaller x";

        const CAnalysisCell x = Compute(*a, kChord, 4);
        ASSERT_EQ(x.m_valid, 1);
        EXPECT_NEAR(x.m_nominal, XExtentOf(*s.GetProfile()), 1e-4);
        EXPECT_NEAR(x.m_actual, x.m_nominal, 1e-4);

        const CAnalysisCell v = Compute(*a, kChord, 5);
        ASSERT_EQ(v.m_valid, 1);
        EXPECT_NEAR(v.m_nominal, WidthOf(*s.GetProfile(), 30.0), 1e-4);
        EXPECT_NEAR(v.m_actual, v.m_nominal, 1e-4);
    }
}

// The measured profile offset outward by d: the thickness and the tangent chord
// grow by 2d, the edge radii of the slot by d.
TEST(ChordCellsTest, OutwardOffsetGrowsThicknessChordAndRadii)
{
    constexpr double d = 0.05;
    auto naca = MakeAnalysis();
    MeasureAll(*naca, Motion(-2.0, 0.3, 0.2), d);
    for (const int code : {kMaxThk, kChord}) {
        SCOPED_TRACE(code);
        const CAnalysisCell c = Compute(*naca, code, 0);
        ASSERT_EQ(c.m_valid, 1);
        EXPECT_NEAR(c.m_actual - c.m_nominal, 2 * d, 2e-3);
    }

    auto slot = AnalysisOn(SlotPath());
    MeasureAll(*slot, Motion(-6.0, 1.5, 2.5), d);
    // The profile is a spline through the points: it leaves the true circles by a little.
    constexpr double fit = 0.003;
    for (const int code : {kLeRad, kTeRad})
        for (const int method : {1, 2, 3, 4}) {
            SCOPED_TRACE(testing::Message() << "code " << code << " method " << method);
            const CAnalysisCell c = Compute(*slot, code, method);
            ASSERT_EQ(c.m_valid, 1);
            EXPECT_NEAR(c.m_nominal, kSlotRadius, fit);
            EXPECT_NEAR(c.m_actual, kSlotRadius + d, fit);
        }
    // A rigid motion alone keeps the radius, also by the camber-line end (method 0).
    auto moved = AnalysisOn(SlotPath());
    MeasureAll(*moved, Motion(4.0, -0.5, 0.8));
    for (const int code : {kLeRad, kTeRad}) {
        const CAnalysisCell c = Compute(*moved, code, 0);
        ASSERT_EQ(c.m_valid, 1);
        EXPECT_NEAR(c.m_actual, c.m_nominal, 1e-4);
    }
}

// INZONE takes the measured points within the zone factor of the edge's half
// thickness: LEZONE for LERAD, TEZONE for TERAD.
TEST(ChordCellsTest, EdgeRadiusZoneComesFromItsOwnEdge)
{
    struct Case {
        double leZone, teZone;
        bool leValid, teValid;
    };
    const Case cases[] = {{1.0, 0.5, true, true}, {1.0, 0.01, true, false}, {0.01, 0.5, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.leZone << " " << c.teZone);
        auto a = AnalysisOn(SlotPath());
        MeasureAll(*a, Motion(2.0, 0.1, 0.1));
        a->m_tolerances->m_sections[0].m_leZone = c.leZone;
        a->m_tolerances->m_sections[0].m_teZone = c.teZone;
        const CAnalysisCell le = Compute(*a, kLeRad, 4), te = Compute(*a, kTeRad, 4);
        EXPECT_EQ(le.m_valid == 1, c.leValid);
        EXPECT_EQ(te.m_valid == 1, c.teValid);
        if (c.teValid) {
            EXPECT_NEAR(te.m_actual, kSlotRadius, 0.003);
        }
    }
}

// The chord angle turns with the measured section (folded into [-90, 90]); angles
// carry the angle decimals and the valid flag 2.
TEST(ChordCellsTest, ChordAnglesFollowTheRotations)
{
    auto a = MakeAnalysis(3);
    a->m_angleDecimals = 2;
    a->m_decimals = 4;
    const double turns[3] = {1.5, -2.0, 0.5};
    for (int i = 0; i < 3; ++i)
        Measure(*a->m_model->GetSection(i), Motion(turns[i], 0.4, -0.2));
    for (int row = 0; row < 3; ++row) {
        const CAnalysisCell c = Compute(*a, kChdAng, 0, row);
        ASSERT_EQ(c.m_valid, 2);
        EXPECT_EQ(c.m_decimals, 2);
        EXPECT_NEAR(c.m_actual, FoldAngle(c.m_nominal + turns[row]), 0.02);
    }

    // RELCHDANG against REFSECT S2 (row 1): the reference row gives the reference angles.
    a->m_tolerances->m_refSectName = "S2";
    SetCalcs(*a, {{kRelChdAng, 0}});
    for (size_t i = 0; i < 3; ++i)
        SetTolerance(*a, static_cast<int>(i), kRelChdAng, 0, -0.1, 0.1);
    a->m_refRow = 1;
    a->m_refAnglesValid = a->GetChordAngles(1, 0, a->m_refNomChordAngle, a->m_refMeaChordAngle) ? 1 : 0;
    ASSERT_TRUE(a->m_refAnglesValid);
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        const CAnalysisCell c = Compute(*a, kRelChdAng, 0, row);
        ASSERT_EQ(c.m_valid, 2);
        EXPECT_EQ(c.m_decimals, 2);
        if (row == 1) {
            EXPECT_DOUBLE_EQ(c.m_nominal, a->m_refNomChordAngle);
            EXPECT_DOUBLE_EQ(c.m_actual, a->m_refMeaChordAngle);
        } else {
            EXPECT_NEAR(c.m_actual - c.m_nominal, turns[row] - turns[1], 0.03);
        }
    }
    // Without reference angles the cells stay invalid, row 0 included.
    a->m_refAnglesValid = 0;
    EXPECT_EQ(Compute(*a, kRelChdAng, 0, 0).m_valid, 0);
    EXPECT_EQ(Compute(*a, kRelChdAng, 0, 2).m_valid, 0);
}

// ADJCHDANG: the first section of a chain gives its angles, the next one the
// difference to its predecessor; a section outside any chain stays invalid and
// leaves the stored angles as they were.
TEST(ChordCellsTest, AdjacentChordAngleAlongAChain)
{
    auto a = MakeAnalysis(3);
    const double turns[3] = {1.0, -1.5, 2.5};
    for (int i = 0; i < 3; ++i)
        Measure(*a->m_model->GetSection(i), Motion(turns[i], 0.0, 0.0));
    a->m_tolerances->m_adjustMode = 2;  // marked sections: S1 and S3
    a->m_tolerances->m_sections[0].m_iFlag = true;
    a->m_tolerances->m_sections[2].m_iFlag = true;
    double n[3], m[3];
    a->m_flavor->m_characteristics[kAdjChdAng].method = 0;
    SetCalcs(*a, {{kAdjChdAng, 0}});
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(a->GetChordAngles(i, 0, n[i], m[i]));

    a->m_prevNomChordAngle = a->m_prevMeaChordAngle = 0.0;
    const CAnalysisCell first = Compute(*a, kAdjChdAng, 0, 0);
    ASSERT_EQ(first.m_valid, 2);
    EXPECT_DOUBLE_EQ(first.m_nominal, n[0]);
    EXPECT_DOUBLE_EQ(first.m_actual, m[0]);

    const CAnalysisCell outside = Compute(*a, kAdjChdAng, 0, 1);
    EXPECT_LT(outside.m_valid, 1);
    EXPECT_DOUBLE_EQ(a->m_prevNomChordAngle, n[0]) << "kept over the section outside the chain";
    EXPECT_DOUBLE_EQ(a->m_prevMeaChordAngle, m[0]);

    const CAnalysisCell second = Compute(*a, kAdjChdAng, 0, 2);
    ASSERT_EQ(second.m_valid, 2);
    EXPECT_NEAR(second.m_nominal, n[2] - n[0], 1e-12);
    EXPECT_NEAR(second.m_actual, m[2] - m[0], 1e-12);
    EXPECT_NEAR(second.m_actual - second.m_nominal, turns[2] - turns[0], 0.03);
    EXPECT_DOUBLE_EQ(a->m_prevNomChordAngle, n[2]);

    // Consecutive model sections (mode 1) with a row order that skips one: the
    // chain breaks, the cell stays invalid, but the angles still pass on.
    a->m_tolerances->m_adjustMode = 1;
    SetRows(*a, {0, 2});
    a->m_prevNomChordAngle = a->m_prevMeaChordAngle = 0.0;
    EXPECT_EQ(Compute(*a, kAdjChdAng, 0, 0).m_valid, 2);
    EXPECT_LT(Compute(*a, kAdjChdAng, 0, 1).m_valid, 1);
    EXPECT_DOUBLE_EQ(a->m_prevNomChordAngle, n[2]);
}

// Brute-force extreme of a curve in coordinate k: the largest (sign 1) or smallest (-1).
double ExtremeOf(const CCurve& c, int k, double sign)
{
    double best = -1e9;
    const int n = 40000;
    for (int i = 0; i <= n; ++i) {
        double p[2];
        c.Evaluate(p, c.GetStartParam() + (c.GetEndParam() - c.GetStartParam()) * i / n, nullptr, nullptr);
        best = std::max(best, sign * p[k]);
    }
    return sign * best;
}

// The staggered NACA sections have the LE up and left of the TE: the outward
// extremes are the LE's top and left, the TE's bottom and right.
TEST(ChordCellsTest, EdgePositionsOnTheAxesPickTheOutwardExtremes)
{
    auto a = MakeAnalysis();
    const double dx = 0.3, dy = -0.2;
    MeasureAll(*a, Motion(0.0, dx, dy));
    const CSection& s = *a->m_model->GetSection(0);
    const CCurve& le = *s.GetCurve(CSection::kLeadingEdge);
    const CCurve& te = *s.GetCurve(CSection::kTrailingEdge);
    struct Case {
        const char* why;
        int code;
        int method;
        double nominal;
        double shift;
    };
    const Case cases[] = {
        {"LEPOS XAXIS", kLePos, 1, ExtremeOf(le, 0, -1), dx},
        {"LEPOS2 YAXIS", kLePos2, 2, ExtremeOf(le, 1, 1), dy},
        {"TEPOS XAXIS", kTePos, 1, ExtremeOf(te, 0, 1), dx},
        {"TEPOS2 YAXIS", kTePos2, 2, ExtremeOf(te, 1, -1), dy},
        {"LEPOS word 9 counts as XAXIS", kLePos, 9, ExtremeOf(le, 0, -1), dx},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const CAnalysisCell cell = Compute(*a, c.code, c.method);
        ASSERT_EQ(cell.m_valid, 1);
        EXPECT_NEAR(cell.m_nominal, c.nominal, 1e-4);
        EXPECT_NEAR(cell.m_actual, c.nominal + c.shift, 1e-4);
    }
}

// CHORD, RADIAL and END_POINT from the edge points of each set.
TEST(ChordCellsTest, EdgePositionsAlongTheChord)
{
    auto a = MakeAnalysis();
    MeasureAll(*a, Motion(0.0, 0.0, 0.0));
    const CSection& s = *a->m_model->GetSection(0);
    double le[2], te[2], leOrigin = 0, teOrigin = 0;
    ASSERT_TRUE(s.FindEdgePoints(0, le, te, nullptr, nullptr, nullptr, nullptr, nullptr, &leOrigin, &teOrigin));
    const double len = std::hypot(te[0] - le[0], te[1] - le[1]);
    const double u[2] = {(te[0] - le[0]) / len, (te[1] - le[1]) / len};
    struct Case {
        const char* why;
        int code, method;
        double expected;
    };
    const Case cases[] = {
        {"LEPOS CHORD", kLePos, 0, leOrigin},
        {"TEPOS CHORD", kTePos, 0, teOrigin},
        {"LEPOS RADIAL", kLePos, 3, std::hypot(le[0], le[1])},
        {"TEPOS2 RADIAL", kTePos2, 3, std::hypot(te[0], te[1])},
        {"LEPOS END_POINT", kLePos, 4, -(le[0] * u[0] + le[1] * u[1])},
        {"TEPOS END_POINT", kTePos, 4, te[0] * u[0] + te[1] * u[1]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const CAnalysisCell cell = Compute(*a, c.code, c.method);
        ASSERT_EQ(cell.m_valid, 1);
        EXPECT_NEAR(cell.m_nominal, c.expected, 1e-9);
        EXPECT_NEAR(cell.m_actual, cell.m_nominal, 1e-6) << "the measured set lies on the nominal one";
    }
}

}  // namespace

}  // namespace chord_cells_test
