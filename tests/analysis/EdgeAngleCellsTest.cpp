// Edge-angle cells (LEANGLE, TEANGLE) on hand-made straight camber lines of known
// direction and on a NACA section, the cells of the chord family that lack a
// curve, and the sample blade's thickness and chord.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "analysis/AnalysisFile.h"
#include "geometry/BestFit.h"
#include "geometry/Line.h"
#include "tests/analysis/FitGroupFixtures.h"

namespace edge_angle_cells_test {

namespace {

using namespace fitfix;

enum Code : int { kChord = 28, kChdAng = 29, kMaxThk = 27, kLePos = 32, kLeRad = 36, kLeAngle = 49, kTeAngle = 50 };
enum AngleWord : int { kXPlus = 0, kXMinus = 1, kYPlus = 2, kYMinus = 3, kRotation = 4, kSquareChord = 5, kBestFit = 8 };

CAnalysisCell Compute(CAnalysisFile& a, int code, int method, int row = 0)
{
    SetCalcs(a, {{code, 0}});
    a.m_flavor->m_characteristics[static_cast<size_t>(code)].method = method;
    for (size_t i = 0; i < a.m_tolerances->m_sections.size(); ++i)
        SetTolerance(a, static_cast<int>(i), code, 0, -0.1, 0.1);
    a.m_cells.assign(static_cast<size_t>(a.m_sectionCount), std::vector<CAnalysisCell>(1));
    const int model = a.m_rowModelIndex[static_cast<size_t>(row)];
    a.CalculateCell(row, 0, model, a.FindToleranceSection(model));
    return a.m_cells[static_cast<size_t>(row)][0];
}

// A line through p along d, half-length h each way, its reference parameter at p.
CLine* EdgeLine(const double* p, const double* d, double h = 1.0)
{
    const double a[2] = {p[0] - h * d[0], p[1] - h * d[1]};
    const double b[2] = {p[0] + h * d[0], p[1] + h * d[1]};
    auto* line = new CLine(a, b);
    line->SetRefParam(h);
    return line;
}

// Section S1 made of straight lines, nominal and measured alike: the camber line
// from the LE point (0, 0) into the section along `inward`, 10 long; short edge
// lines across it at both ends, their reference parameters at the ends.
void StraightEdges(CSection& s, const double* inward)
{
    const double le[2] = {0.0, 0.0};
    const double te[2] = {10.0 * inward[0], 10.0 * inward[1]};
    const double across[2] = {-inward[1], inward[0]};
    for (const int base : {0, static_cast<int>(CSection::kMeasuredBase)}) {
        s.SetCurve(base + CSection::kMeanCamber, new CLine(le, te));
        s.SetCurve(base + CSection::kLeadingEdge, EdgeLine(le, across));
        s.SetCurve(base + CSection::kTrailingEdge, EdgeLine(te, across));
    }
}

std::unique_ptr<CAnalysisFile> StraightAnalysis(const double* inward)
{
    auto a = MakeAnalysis();
    a->m_angleDecimals = 2;
    StraightEdges(*a->m_model->GetSection(0), inward);
    a->m_tolerances->m_sections[0].m_leAngOffset = {0.2, 0.5};
    a->m_tolerances->m_sections[0].m_teAngOffset = {0.2, 0.5};
    return a;
}

// The LE end of the camber line points the other way from `inward`.
TEST(EdgeAngleCellsTest, AxisAnglesOfKnownDirections)
{
    struct Case {
        const char* why;
        double inward[2];
        int code;
        int axis;
        double expected;
    };
    const Case cases[] = {
        {"LE pointing to (0, 1), XPLUS", {0, -1}, kLeAngle, kXPlus, 90},
        {"LE pointing to (0, -1), XPLUS", {0, 1}, kLeAngle, kXPlus, -90},
        {"LE pointing to (-1, 0), XPLUS", {1, 0}, kLeAngle, kXPlus, 180},
        {"LE pointing to (-1, 0), XMINUS", {1, 0}, kLeAngle, kXMinus, 0},
        {"LE pointing to (0, 1), YMINUS", {0, -1}, kLeAngle, kYMinus, 180},
        {"LE pointing to (-1, 0), YPLUS", {1, 0}, kLeAngle, kYPlus, 90},
        {"TE pointing to (1, 0), XPLUS", {1, 0}, kTeAngle, kXPlus, 0},
        {"TE pointing to (1, 0), YPLUS", {1, 0}, kTeAngle, kYPlus, -90},
        {"TE pointing to (0, -1), XMINUS", {0, -1}, kTeAngle, kXMinus, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        auto a = StraightAnalysis(c.inward);
        const CAnalysisCell cell = Compute(*a, c.code, c.axis);
        ASSERT_EQ(cell.m_valid, 2);
        EXPECT_EQ(cell.m_decimals, 2);
        EXPECT_NEAR(cell.m_nominal, c.expected, 1e-9);
        EXPECT_NEAR(cell.m_actual, c.expected, 1e-9);
    }
}

// On a straight camber line from the LE point along +x the LE direction is (-1, 0):
// 180 against XPLUS, whichever order the two distances come in; taken in the
// given order it would point into the section (0).
TEST(EdgeAngleCellsTest, OffsetsAreOrderedAndMustBeApart)
{
    struct Case {
        const char* why;
        double a, b;
        bool valid;
    };
    const Case cases[] = {
        {"0.2 and 0.5", 0.2, 0.5, true},
        {"0.5 and 0.2: exchanged", 0.5, 0.2, true},
        {"0.2 and 0.2005: too close", 0.2, 0.2005, false},
        {"the same distance", 0.3, 0.3, false},
        {"a negative distance", -0.1, 0.5, false},
        {"unset (0, 0)", 0.0, 0.0, false},
        {"beyond the camber line", 0.2, 500.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const double inward[2] = {1.0, 0.0};
        auto a = StraightAnalysis(inward);
        a->m_tolerances->m_sections[0].m_leAngOffset = {c.a, c.b};
        const CAnalysisCell cell = Compute(*a, kLeAngle, kXPlus);
        EXPECT_EQ(cell.m_valid, c.valid ? 2 : -2);
        if (c.valid) {
            EXPECT_NEAR(cell.m_nominal, 180.0, 1e-9);
        }
    }

    // A NACA section turned by 2 degrees; TE_ANGOFFSET serves TEANGLE.
    auto a = MakeAnalysis();
    Measure(*a->m_model->GetSection(0), Motion(2.0, 0.1, 0.2));
    CToleranceSection& t = a->m_tolerances->m_sections[0];
    t.m_leAngOffset = {1.0, 3.0};
    const CAnalysisCell ordered = Compute(*a, kLeAngle, kXPlus);
    ASSERT_EQ(ordered.m_valid, 2);
    EXPECT_NEAR(ordered.m_actual - ordered.m_nominal, 2.0, 0.05);
    t.m_leAngOffset = {3.0, 1.0};
    const CAnalysisCell swapped = Compute(*a, kLeAngle, kXPlus);
    EXPECT_DOUBLE_EQ(swapped.m_nominal, ordered.m_nominal);
    EXPECT_DOUBLE_EQ(swapped.m_actual, ordered.m_actual);
    t.m_teAngOffset = {1.0, 1.0};
    EXPECT_LT(Compute(*a, kTeAngle, kXPlus).m_valid, 1);
    t.m_teAngOffset = {1.0, 3.0};
    const CAnalysisCell te = Compute(*a, kTeAngle, kXPlus);
    ASSERT_EQ(te.m_valid, 2);
    EXPECT_NEAR(te.m_actual - te.m_nominal, 2.0, 0.05);
}

// BESTFIT measures the measured curves under the section fit, which undoes the
// motion; the fit's transform is taken off the curves again on every path.
TEST(EdgeAngleCellsTest, BestFitAnglesAndRotation)
{
    auto a = MakeAnalysis();
    CSection& s = *a->m_model->GetSection(0);
    Measure(s, Motion(2.0, 0.3, -0.2));
    a->m_tolerances->m_sections[0].m_leAngOffset = {1.0, 3.0};
    SetCalcs(*a, {{kLeAngle, 0}});
    a->m_flavor->m_bestFits[0].algorithm = CFlavorFile::ALG_LSQ;
    double shift[2];
    ASSERT_TRUE(a->FitGroups(0, shift, 0));
    CCurve* le = s.GetMeasuredCurve(CSection::kLeadingEdge);
    CCurve* mcl = s.GetMeasuredCurve(CSection::kMeanCamber);

    const CAnalysisCell fitted = Compute(*a, kLeAngle, kXPlus + kBestFit);
    ASSERT_EQ(fitted.m_valid, 2);
    EXPECT_NEAR(fitted.m_actual, fitted.m_nominal, 0.05);
    EXPECT_EQ(le->GetTransform(), nullptr);
    EXPECT_EQ(mcl->GetTransform(), nullptr);

    a->m_tolerances->m_sections[0].m_leAngOffset = {1.0, 500.0};
    EXPECT_LT(Compute(*a, kLeAngle, kXPlus + kBestFit).m_valid, 1);
    EXPECT_EQ(le->GetTransform(), nullptr) << "detached after a failure too";
    EXPECT_EQ(mcl->GetTransform(), nullptr);

    // ROTATION: the fit's turn; nominal 0.
    const CAnalysisCell rotation = Compute(*a, kLeAngle, kRotation);
    ASSERT_EQ(rotation.m_valid, 2);
    EXPECT_EQ(rotation.m_nominal, 0.0);
    EXPECT_NEAR(std::fabs(rotation.m_actual), 2.0, 0.05);

    // In a fit group the row has no fit for: neither ROTATION nor BESTFIT is computed.
    a->m_tolerances->m_sections[0].m_leAngOffset = {1.0, 3.0};
    for (const int method : {static_cast<int>(kRotation), kXPlus + kBestFit}) {
        SetCalcs(*a, {{kLeAngle, 3}});
        a->m_flavor->m_characteristics[kLeAngle].method = method;
        a->m_cells.assign(1, std::vector<CAnalysisCell>(1));
        EXPECT_FALSE(a->CalculateCell(0, 0, 0, 0)) << method;
        EXPECT_EQ(a->m_cells[0][0].m_valid, -2) << "row 0: pending";
    }
}

// SQUARE_CHORD: the angle between the edge's tangent and the chord from the other
// edge point, on a SQUARE end only.
TEST(EdgeAngleCellsTest, SquareChordAngle)
{
    struct Case {
        const char* why;
        double tangent[2];
        double other[2];
        int endType;
        int valid;
        double expected;
    };
    const Case cases[] = {
        {"perpendicular", {0.6, 0.8}, {8, -6}, CSection::kSquareEnd, 2, 90},
        {"tangent along the chord: cosine at -1", {0.6, 0.8}, {6, 8}, CSection::kSquareEnd, 2, 180},
        {"tangent against the chord: cosine at 1", {-0.6, -0.8}, {6, 8}, CSection::kSquareEnd, 2, 0},
        {"both edge points at one place", {0.6, 0.8}, {0, 0}, CSection::kSquareEnd, -2, 0},
        {"a round nose", {0.6, 0.8}, {8, -6}, CSection::kRoundEnd, -2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        auto a = MakeAnalysis();
        CSection& s = *a->m_model->GetSection(0);
        s.SetNoseType(c.endType);
        const double p[2] = {0, 0};
        for (const int base : {0, static_cast<int>(CSection::kMeasuredBase)}) {
            s.SetCurve(base + CSection::kLeadingEdge, EdgeLine(p, c.tangent));
            s.SetCurve(base + CSection::kTrailingEdge, EdgeLine(c.other, c.tangent));
        }
        const CAnalysisCell cell = Compute(*a, kLeAngle, kSquareChord);
        EXPECT_EQ(cell.m_valid, c.valid);
        if (c.valid == 2) {
            EXPECT_NEAR(cell.m_nominal, c.expected, 1e-6);
            EXPECT_NEAR(cell.m_actual, c.expected, 1e-6);
            EXPECT_TRUE(std::isfinite(cell.m_actual));
        }
    }
}

// Cells whose section lacks a curve they need, or whose end is PARTIAL, stay
// invalid; row 0 angles show -2, later rows 0.
TEST(EdgeAngleCellsTest, MissingCurvesPartialEndsAndAxisWords)
{
    struct Case {
        const char* why;
        int code, method;
        int missing;  // measured curve taken away; -1 none
        bool partialNose;
        int row;
        int valid;
    };
    const Case cases[] = {
        {"CHORD without the measured camber line", kChord, 0, CSection::kMeanCamber, false, 0, 0},
        {"LEPOS CHORD without the measured camber line", kLePos, 0, CSection::kMeanCamber, false, 0, 0},
        {"LEPOS XAXIS without the measured LE", kLePos, 1, CSection::kLeadingEdge, false, 0, 0},
        {"LERAD without the measured camber line", kLeRad, 1, CSection::kMeanCamber, false, 0, 0},
        {"LEANGLE without the measured camber line", kLeAngle, kXPlus, CSection::kMeanCamber, false, 0, -2},
        {"LEANGLE without the measured LE, row 1", kLeAngle, kXPlus, CSection::kLeadingEdge, false, 1, 0},
        {"LEANGLE word 6", kLeAngle, 6, -1, false, 0, -2},
        {"LEANGLE word 7 with BESTFIT", kLeAngle, 7 + kBestFit, -1, false, 1, 0},
        {"LEANGLE on a PARTIAL nose", kLeAngle, kXPlus, -1, true, 0, -2},
        {"CHDANG on a PARTIAL nose", kChdAng, 0, -1, true, 0, -2},
        {"CHORD on a PARTIAL nose", kChord, 0, -1, true, 0, 0},
        {"LEPOS on a PARTIAL nose", kLePos, 1, -1, true, 0, 0},
        {"LERAD on a PARTIAL nose", kLeRad, 1, -1, true, 0, 0},
        {"TEANGLE ignores a PARTIAL nose", kTeAngle, kXPlus, -1, true, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        auto a = MakeAnalysis(2);
        for (int i = 0; i < 2; ++i) {
            CSection& s = *a->m_model->GetSection(i);
            Measure(s, Motion(1.0, 0.1, 0.1));
            if (c.missing >= 0)
                s.SetMeasuredCurve(c.missing, nullptr);
            s.SetNoseType(c.partialNose ? CSection::kPartialEnd : CSection::kRoundEnd);
            a->m_tolerances->m_sections[static_cast<size_t>(i)].m_leAngOffset = {1.0, 3.0};
            a->m_tolerances->m_sections[static_cast<size_t>(i)].m_teAngOffset = {1.0, 3.0};
        }
        EXPECT_EQ(Compute(*a, c.code, c.method, c.row).m_valid, c.valid);
    }
}

// The sample blade: every row with round ends gets its thickness, chord, chord
// angle and edge radii, the thickness and chord within the fit's accuracy of the
// nominal (the measured sections are the nominal ones moved rigidly).
TEST(ChordCellsSampleTest, SampleBladeThicknessAndChordMatchTheNominal)
{
    const std::string samples = std::string(SORVI_SOURCE_DIR) + "/samples/";
    std::filesystem::create_directories(TestPath("chordsample"));
    for (const char* f : {"BLADE.RPT", "BLADE.FLV", "BLADE.TOL"})
        std::filesystem::copy_file(samples + f, TestPath(std::string("chordsample/") + f),
                                   std::filesystem::copy_options::overwrite_existing);
    std::string math = TestPath("chordsample/BLADE.MTH");
    CNominalFile nominal(samples + "BLADE.NOM", nullptr, "", math);
    ASSERT_TRUE(nominal.IsOK()) << nominal.GetErrorText();
    CAnalysisFile a(TestPath("chordsample/BLADE.RPT"), 1);
    ASSERT_TRUE(a.Read()) << a.GetErrorText();
    int failed = 0;
    ASSERT_TRUE(a.PrepareSections(failed)) << a.GetErrorText();
    ASSERT_TRUE(a.Calculate()) << a.GetErrorText();
    int roundRows = 0;
    for (int row = 0; row < a.m_sectionCount; ++row) {
        const CSection& s = *a.m_model->GetSection(a.m_rowModelIndex[static_cast<size_t>(row)]);
        if (s.GetNoseType() != CSection::kRoundEnd || s.GetTailType() != CSection::kRoundEnd)
            continue;
        ++roundRows;
        for (int c = 0; c < a.m_calcCount; ++c) {
            const int code = a.m_calcCodes[static_cast<size_t>(c)];
            if (code < kMaxThk || code > 37)
                continue;
            SCOPED_TRACE(testing::Message() << s.GetName() << " code " << code);
            const CAnalysisCell& cell = a.m_cells[static_cast<size_t>(row)][static_cast<size_t>(c)];
            ASSERT_GE(cell.m_valid, 1);
            if (code == kMaxThk || code == kChord) {
                EXPECT_NEAR(cell.m_actual, cell.m_nominal, 0.01);
            }
        }
    }
    EXPECT_GE(roundRows, 4);
}

}  // namespace

}  // namespace edge_angle_cells_test
