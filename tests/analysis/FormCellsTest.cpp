// Form and zone extremes: the fit's zone statistics (CONSTANT), the nominal points'
// own bands (NOMFILE), the variable form zone (VARIABLE, VARFILE) and the LE envelope
// attached to the fit once, with the zone excess in the extra value.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "airfoil/ToleranceZone.h"
#include "geometry/FormZone.h"
#include "tests/datafiles/CaptureSink.h"
#include "tests/analysis/ZoneCellFixtures.h"

namespace form_cells_test {

namespace {

using namespace zonefix;

constexpr int kConstant = 0, kVariable = 1, kNomFile = 2, kVarFile = 3;

void SetMethod(CAnalysisFile& a, int code, int method)
{
    ToleranceOf(a).m_tolerances[static_cast<size_t>(code)].m_method = method;
}

void SetVariableBands(CToleranceSection& t, double half)
{
    t.m_leVarTol = {-half, half};
    t.m_midVarTol = {-half, half};
    t.m_teVarTol = {-half, half};
    t.m_chordVarTol = {-half, half};
    t.m_leChange = 3.0;
    t.m_teChange = 3.0;
}

TEST(FormCellsTest, ConstantTakesTheZoneStatisticsAndRefusesPartialEnds)
{
    struct Case {
        const char* why;
        int code;
        int nose, tail;
        bool valid;
        double actual;
    };
    // Zone minima CV -0.02, CC -0.05, LE -0.08, TE -0.01; maxima 0.03, 0.01, 0.09, 0.04.
    const Case cases[] = {
        {"MINFORM: the sides only, not the LE", 51, 0, 0, true, -0.05},
        {"MAXFORM: the sides only, not the LE", 52, 0, 0, true, 0.03},
        {"CVMIN", 53, 0, 0, true, -0.02},
        {"CVMAX", 54, 0, 0, true, 0.03},
        {"CCMIN", 55, 0, 0, true, -0.05},
        {"CCMAX", 56, 0, 0, true, 0.01},
        {"LEMIN", 57, 1, 0, true, -0.08},
        {"LEMAX on a PARTIAL nose", 58, 2, 0, false, 0},
        {"TEMIN on a PARTIAL nose", 59, 2, 0, true, -0.01},
        {"TEMAX on a PARTIAL tail", 60, 0, 2, false, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.why);
        auto a = FittedCells({k.code});
        CBestFit* fit = FitOf(*a, 0, 0);
        const double lo[4] = {-0.02, -0.05, -0.08, -0.01}, hi[4] = {0.03, 0.01, 0.09, 0.04};
        for (int z = 0; z < 4; ++z) {
            fit->m_zoneMin[z] = lo[z];
            fit->m_zoneMax[z] = hi[z];
        }
        SectionOf(*a).SetNoseType(k.nose);
        SectionOf(*a).SetTailType(k.tail);
        EXPECT_EQ(a->CalculateCell(0, 0, 0, 0), k.valid);
        if (!k.valid)
            continue;
        EXPECT_DOUBLE_EQ(Cell(*a, 0).m_actual, k.actual);
        EXPECT_EQ(Cell(*a, 0).m_nominal, 0.0);
        EXPECT_DOUBLE_EQ(Cell(*a, 0).m_plusTol, 0.1) << "the record's tolerance";
    }
    // Without a fit in the column's group there are no statistics to report.
    auto a = FittedCells({53});
    a->m_flavor->m_characteristics[53].bestFit = 3;
    EXPECT_FALSE(a->CalculateCell(0, 0, 0, 0));
}

TEST(FormCellsTest, NomFileJudgesTheNominalPointsAgainstTheirOwnBands)
{
    struct Case {
        const char* why;
        int code;
        const char* customer;
        double expand;
        std::vector<BandedPoint> points;
        bool valid;
        double actual, minus, plus;
    };
    const Case cases[] = {
        {"none out: the band holds the extremes", 51, "", 0,
         {{-0.01, -0.05, 0.05}, {0.02, -0.05, 0.05}, {1.0, -0.05, 0.05}}, true, -0.01, -0.011, 0.021},
        {"the same for MAXFORM", 52, "", 0,
         {{-0.01, -0.05, 0.05}, {0.02, -0.05, 0.05}, {1.0, -0.05, 0.05}}, true, 0.02, -0.011, 0.021},
        {"one point below its band (0, 0.05)", 51, "", 0,
         {{-0.01, 0.0, 0.05}, {0.02, -0.05, 0.05}, {1.0, -0.05, 0.05}}, true, -0.01, -0.009, 0.02},
        {"MAXFORM with one point above its band", 52, "", 0,
         {{-0.01, -0.05, 0.05}, {0.02, -0.05, 0.01}}, true, 0.02, -0.01, 0.019},
        {"the widening takes the point back in", 51, "", 0.02,
         {{-0.01, 0.0, 0.05}, {0.02, -0.05, 0.05}}, true, -0.01, -0.011, 0.021},
        {"ZAV: a (-1, 1) band counts as none", 51, "ZAV", 0,
         {{-0.5, -1.0, 1.0}, {0.02, -0.05, 0.05}}, true, 0.02, 0.019, 0.021},
        {"another customer takes it", 51, "ABC", 0,
         {{-0.5, -1.0, 1.0}, {0.02, -0.05, 0.05}}, true, -0.5, -0.501, 0.021},
        {"no point with a band", 51, "", 0, {{-0.01, 0.05, 0.05}}, false, 0, 0, 0},
        {"only the excluded marker", 52, "", 0, {{1.0, -0.05, 0.05}}, false, 0, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.why);
        CustomerScope customer(k.customer);
        auto a = FittedCells({k.code});
        // No tolerance of its own: NOMFILE needs no variable bands either.
        ToleranceOf(*a).m_tolerances[static_cast<size_t>(k.code)].m_type = -1;
        SetMethod(*a, k.code, kNomFile);
        a->m_expandTol = k.expand;
        SetNominalPoints(*a, k.points);
        EXPECT_EQ(a->CalculateCell(0, 0, 0, 0), k.valid);
        if (!k.valid)
            continue;
        const CAnalysisCell& cell = Cell(*a, 0);
        EXPECT_DOUBLE_EQ(cell.m_actual, k.actual);
        EXPECT_EQ(cell.m_nominal, 0.0);
        EXPECT_NEAR(cell.m_minusTol, k.minus, 1e-12);
        EXPECT_NEAR(cell.m_plusTol, k.plus, 1e-12);
    }
}

TEST(FormCellsTest, NomFileWithoutTheRowsDeviationsIsInvalid)
{
    auto a = FittedCells({51});
    SetMethod(*a, 51, kNomFile);
    SetNominalPoints(*a, {{-0.01, -0.05, 0.05}});
    auto deviations = a->m_nomPointDev;
    a->m_nomPointDev.clear();
    EXPECT_FALSE(a->CalculateCell(0, 0, 0, 0)) << "no table for the row";
    // A table made for another section's point count is not read.
    a->m_nomPointDev = deviations;
    a->m_nomPointDev[0].resize(5);
    EXPECT_FALSE(a->CalculateCell(0, 0, 0, 0));
    // Without the group-0 fit the table holds no measured deviations.
    a->m_nomPointDev = deviations;
    a->m_rowFitIndex[0][0] = -1;
    EXPECT_FALSE(a->CalculateCell(0, 0, 0, 0));
}

TEST(FormCellsTest, VariableZoneIsBuiltOnceAndLaterColumnsReadTheStoredRange)
{
    const double d = 0.05, band = 0.02;
    auto a = FittedCells({52, 51, 52}, d);
    SetVariableBands(ToleranceOf(*a), band);
    for (int code : {51, 52}) {
        SetMethod(*a, code, kVariable);
        ToleranceOf(*a).m_tolerances[static_cast<size_t>(code)].m_type = -1;
    }
    CBestFit* fit = FitOf(*a, 0, 0);
    ASSERT_TRUE(a->CalculateCell(0, 0, 0, 0));
    const CFormZone* zone = fit->GetFormZone();
    ASSERT_NE(zone, nullptr);
    const CAnalysisCell& max1 = Cell(*a, 0);
    // Every point lies beyond the outer boundary by about d - band.
    EXPECT_NEAR(max1.m_extra, d - band, 0.01);
    EXPECT_NEAR(max1.m_actual, d, 0.01) << "the largest of the four zone maxima";
    EXPECT_EQ(max1.m_minusTol, 0.0);
    EXPECT_EQ(max1.m_plusTol, 0.0);

    ASSERT_TRUE(a->CalculateCell(0, 1, 0, 0));
    EXPECT_EQ(Cell(*a, 1).m_extra, 1e20) << "no point inside the inner boundary";
    EXPECT_NEAR(Cell(*a, 1).m_actual, d, 0.01);

    // The second MAXFORM column builds nothing and judges nothing: it reads the
    // deviations stored in the fit.
    fit->m_zoneCheckDev[3] = 0.5;
    ASSERT_TRUE(a->CalculateCell(0, 2, 0, 0));
    EXPECT_EQ(fit->GetFormZone(), zone);
    EXPECT_DOUBLE_EQ(Cell(*a, 2).m_extra, 0.5);

    // A VARFILE column of the same fit reuses the zone too.
    SetMethod(*a, 52, kVarFile);
    ASSERT_TRUE(a->CalculateCell(0, 2, 0, 0));
    EXPECT_EQ(fit->GetFormZone(), zone);
}

TEST(FormCellsTest, VariableZoneThatCannotBeBuiltLeavesTheCellInvalid)
{
    auto a = FittedCells({51}, 0.05);
    SetVariableBands(ToleranceOf(*a), 0.02);
    ToleranceOf(*a).m_leChange = ToleranceRecord::kUnset;  // the zone needs its edge lengths
    SetMethod(*a, 51, kVariable);
    EXPECT_FALSE(a->CalculateCell(0, 0, 0, 0));
    EXPECT_EQ(FitOf(*a, 0, 0)->GetFormZone(), nullptr);
}

// Points of the nominal profile offset by `offset` along its normal, as VTL lines.
std::string VtlList(const CCurve& p, int count, double offset)
{
    std::string text;
    const double a = p.GetStartParam(), b = p.GetEndParam();
    for (int i = 0; i < count; ++i) {
        double q[2], d1[2];
        p.Evaluate(q, a + (b - a) * i / count, d1, nullptr);
        const double s = std::hypot(d1[0], d1[1]);
        text += std::to_string(q[0] + offset * d1[1] / s) + ", " + std::to_string(q[1] - offset * d1[0] / s) + "\n";
    }
    return text;
}

TEST(FormCellsTest, VarFileReadsTheSideFileAndFallsBackToTheNominalBands)
{
    // The side file's zone is +-0.02 wide, the nominal points' bands +-0.05: the excess
    // of a profile offset by 0.08 tells which zone judged it. The lists are dense, so
    // that their boundaries follow the short TE arc too.
    const double d = 0.08;
    struct Case {
        const char* why;
        int outerCount;
        double excess;
    };
    const Case cases[] = {
        {"both lists above 20 points: the side file", 800, d - 0.02},
        {"a list of 20 points: the nominal bands", 20, d - 0.05},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.why);
        auto a = FittedCells({52}, d);
        SetMethod(*a, 52, kVarFile);
        const CCurve& p = *SectionOf(*a).GetProfile();
        const std::string name = std::string("VARFILE") + std::to_string(k.outerCount);
        WriteTestFile(name + ".VTL", "SECTION OTHER 2 2\n0 0\n1 1\n0 0\n1 1\nSECTION S1 800 " +
                                         std::to_string(k.outerCount) + "\n" + VtlList(p, 800, -0.02) +
                                         VtlList(p, k.outerCount, 0.02));
        a->m_nominalFile = TestPath(name + ".NOM");
        ASSERT_TRUE(a->CalculateCell(0, 0, 0, 0));
        EXPECT_NE(FitOf(*a, 0, 0)->GetFormZone(), nullptr);
        EXPECT_NEAR(Cell(*a, 0).m_extra, k.excess, 0.01);
    }
}

TEST(FormCellsTest, ASideFileSavedAsUtf16IsSaidOnceAndTheNominalBandsStandIn)
{
    // The lists of the side-file case above, saved as UTF-16: the file is there but read
    // as none, so the nominal bands (+-0.05) judge, and it is said once a calculation,
    // not once for every section's zone.
    const double d = 0.08;
    auto a = FittedCells({52}, d);
    SetMethod(*a, 52, kVarFile);
    const CCurve& p = *SectionOf(*a).GetProfile();
    std::string wide = "\xFF\xFE";
    for (const char c : "SECTION S1 800 800\n" + VtlList(p, 800, -0.02) + VtlList(p, 800, 0.02)) {
        wide += c;
        wide += '\0';
    }
    const std::string vtl = WriteTestFile("WIDE.VTL", wide);
    a->m_nominalFile = TestPath("WIDE.NOM");
    CaptureSink sink;
    ASSERT_TRUE(a->CalculateCell(0, 0, 0, 0));
    EXPECT_NEAR(Cell(*a, 0).m_extra, d - 0.05, 0.01);
    ASSERT_EQ(sink.Ids(), std::vector<int>{10887});
    EXPECT_EQ(sink.shown[0].text, FormatMessage(10887, {vtl}));
    EXPECT_EQ(sink.shown[0].kind, MessageKind::Warning);
    // The zone made again (as for the next section): the file is not said again.
    FitOf(*a, 0, 0)->SetFormZone(nullptr);
    ASSERT_TRUE(a->CalculateCell(0, 0, 0, 0));
    EXPECT_NE(FitOf(*a, 0, 0)->GetFormZone(), nullptr);
    EXPECT_EQ(sink.Ids(), std::vector<int>{10887});
}

TEST(FormCellsTest, LeVariableEnvelope)
{
    const double d = 0.05;
    struct Case {
        const char* why;
        int code;
        int nose;
        bool leBand;  // LE_VARTOL given
        bool valid;
        double extra;
    };
    const Case cases[] = {
        {"LEMAX beyond the envelope", 58, 0, true, true, d - 0.02},
        {"LEMIN: nothing inside", 57, 0, true, true, 1e20},
        {"LEMAX on a SQUARE nose", 58, 1, true, false, 0},
        {"LEMAX on a PARTIAL nose", 58, 2, true, false, 0},
        {"LEMAX without LE_VARTOL: the envelope refuses", 58, 0, false, false, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.why);
        auto a = FittedCells({k.code, k.code}, d);
        CToleranceSection& t = ToleranceOf(*a);
        SetVariableBands(t, 0.02);
        if (!k.leBand)
            t.m_leVarTol = {ToleranceRecord::kUnset, ToleranceRecord::kUnset};
        SetMethod(*a, k.code, kVariable);
        SectionOf(*a).SetNoseType(k.nose);
        CBestFit* fit = FitOf(*a, 0, 0);
        EXPECT_EQ(a->CalculateCell(0, 0, 0, 0), k.valid);
        if (!k.valid) {
            EXPECT_EQ(fit->GetToleranceZone(), nullptr);
            continue;
        }
        const CDeviationZone* zone = fit->GetToleranceZone();
        ASSERT_NE(zone, nullptr);
        const CAnalysisCell& cell = Cell(*a, 0);
        EXPECT_NEAR(cell.m_extra, k.extra, 0.01);
        EXPECT_NEAR(cell.m_actual, d, 0.01) << "the LE zone statistic";
        EXPECT_EQ(cell.m_minusTol, 0.0) << "own tolerances, not the record's";
        EXPECT_EQ(cell.m_plusTol, 0.0);
        ASSERT_TRUE(a->CalculateCell(0, 1, 0, 0));
        EXPECT_EQ(fit->GetToleranceZone(), zone) << "built once per fit";
        EXPECT_EQ(Cell(*a, 1).m_extra, cell.m_extra);
    }
}

}  // namespace

}  // namespace form_cells_test
