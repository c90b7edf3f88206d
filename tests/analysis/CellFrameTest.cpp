// The cell frame: the prologue's missing-tolerance rule with the variable bands,
// the epilogue's validity, tolerance record and scaling, and the dispatch table
// that leaves the families not yet built invalid.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/analysis/FitGroupFixtures.h"

namespace cell_frame_test {

namespace {

using namespace fitfix;

// One row, one column of the code, its cells made, the section measured and fitted.
std::unique_ptr<CAnalysisFile> OneCell(int code, bool fit = true)
{
    auto a = MakeAnalysis();
    SetCalcs(*a, {{code, 0}});
    // Gives row 0 one cell in column 0, so PrepareCell can address it and the tests can read
    // m_cells[0][0] afterwards.
    a->m_cells.assign(1, std::vector<CAnalysisCell>(1));
    // The prologue copies these decimals into the cell, as the first test checks.
    a->m_decimals = 3;
    if (fit) {
        // The measured section is the nominal turned by 1 degree and shifted by (0.2, -0.1), so
        // the fit has a real motion to find.
        Measure(*a->m_model->GetSection(0), Motion(1.0, 0.2, -0.1));
        a->m_flavor->m_bestFits[0].algorithm = CFlavorFile::ALG_LSQ;
        double shift[2];
        // The fit of group 0 made here is what PrepareCell later hands out as c.fit for a column
        // in group 0.
        EXPECT_TRUE(a->FitGroups(0, shift, 0));
    }
    return a;
}

TEST(CellFrameTest, MissingToleranceOnlyForFormAndLeExtremesWithProperBands)
{
    struct Case {
        const char* why;
        int code;
        int method;
        bool teBandProper;  // TE_VARTOL and CHORD_VARTOL
        bool leBandProper;  // LE_VARTOL (MID_VARTOL always proper)
        bool prepared;
    };
    // MAXTHK, code 27, fails for want of a tolerance record. The form and LE extremes fail only
    // when a band they use is improper. MAXFORM's TE band of (0.3, -0.3) fails, but method 2
    // (NOMFILE) skips the bands. LEMIN ignores the TE band. LEMAX's LE band of (0.2, 0.2) fails.
    const Case cases[] = {
        {"MAXTHK without tolerance", 27, 0, true, true, false},
        {"MINFORM with proper bands", 51, 0, true, true, true},
        {"MAXFORM with a TE band upside down", 52, 0, false, true, false},
        {"MAXFORM NOMFILE needs no bands", 52, 2, false, false, true},
        {"LEMIN ignores the TE band", 57, 0, false, true, true},
        {"LEMAX with an LE band of b = a", 58, 0, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        auto a = OneCell(c.code, false);
        CToleranceSection& t = a->m_tolerances->m_sections[0];
        t.m_tolerances[static_cast<size_t>(c.code)].m_method = c.method;
        t.m_midVarTol = {-0.1, 0.1};
        // An improper LE band has equal ends; an improper TE band has its ends reversed.
        t.m_leVarTol = c.leBandProper ? CToleranceSection::ValuePair{-0.2, 0.2} : CToleranceSection::ValuePair{0.2, 0.2};
        t.m_teVarTol = c.teBandProper ? CToleranceSection::ValuePair{-0.3, 0.3} : CToleranceSection::ValuePair{0.3, -0.3};
        t.m_chordVarTol = {-0.4, 0.4};
        CAnalysisFile::CellContext context;
        EXPECT_EQ(a->PrepareCell(0, 0, 0, 0, context), c.prepared);
        // Whether or not the prologue succeeds, it leaves the cell invalid; only a family's
        // calculation could raise it.
        EXPECT_EQ(a->m_cells[0][0].m_valid, 0);
        EXPECT_EQ(a->m_cells[0][0].m_decimals, 3);
        // The cell has no section fit here, so even a prepared cell stays invalid.
        EXPECT_FALSE(a->CalculateCell(0, 0, 0, 0));
    }
}

TEST(CellFrameTest, PrologueTakesTheFitOfTheGroupOrLeavesTheStatisticsUnset)
{
    auto a = OneCell(27);
    SetTolerance(*a, 0, 27, 0, -0.1, 0.1);
    CAnalysisFile::CellContext c;
    ASSERT_TRUE(a->PrepareCell(0, 0, 0, 0, c));
    ASSERT_NE(c.fit, nullptr);
    EXPECT_NE(c.fitTransform, nullptr);
    // Each of the four zone ranges is the fit's zone maximum minus its minimum.
    for (int z = 0; z < 4; ++z)
        EXPECT_DOUBLE_EQ(c.zoneRange[z], c.fit->m_zoneMax[z] - c.fit->m_zoneMin[z]);

    // A column in a group the row has no fit for: no fit, statistics unset.
    a->m_flavor->m_characteristics[27].bestFit = 4;
    // The prologue still succeeds for a group with no fit; it just leaves the fit and its
    // statistics empty.
    ASSERT_TRUE(a->PrepareCell(0, 0, 0, 0, c));
    EXPECT_EQ(c.fit, nullptr);
    EXPECT_EQ(c.fitTransform, nullptr);
    // Unset statistics are marked by values below -1e19, not by zero.
    EXPECT_LT(c.zoneMin[0], -1e19);
    EXPECT_LT(c.fitCounts[0], -1e19);

    // Lookups outside the tables are refused, not read.
    EXPECT_FALSE(a->PrepareCell(0, 0, 0, 5, c));
    // Each call puts one argument past the tables of one row, one column and one section.
    EXPECT_FALSE(a->PrepareCell(0, 0, 7, 0, c));
    EXPECT_FALSE(a->PrepareCell(0, 3, 0, 0, c));
    EXPECT_FALSE(a->PrepareCell(2, 0, 0, 0, c));
}

TEST(CellFrameTest, EpilogueValidityToleranceAndScaling)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* why;
        int type;
        double first, second, recordNominal;  // tolerances (0, 2) or limits (1, 3)
        double actual, nominal;
        double multiplier, offset;
        bool valid;
        double cellActual, cellNominal, minus, plus, keptNominal;
    };
    // Limits 1.9 and 2.3 around the computed nominal 2 give tolerances -0.1 and +0.3. Type 3 keeps
    // the file's nominal 5 instead, so limits 4.8 and 5.3 give -0.2 and +0.3. With MULTIPLIER 2
    // and OFFSET 1, actual 3 becomes 2*3+1 = 7 and nominal 0 becomes 1, while the tolerances stay
    // unscaled. An actual of 1e10 is still kept; one of 1.5e10 is not.
    const Case cases[] = {
        {"actual exactly 1e10 stays", 0, -0.1, 0.1, 0, 1e10, 0, 1, 0, true, 1e10, 0, -0.1, 0.1, 0},
        {"actual 1.5e10 is unset", 0, -0.1, 0.1, 0, 1.5e10, 0, 1, 0, false, 0, 0, 0, 0, 0},
        {"actual -2e10 is unset", 0, -0.1, 0.1, 0, -2e10, 0, 1, 0, false, 0, 0, 0, 0, 0},
        {"a NaN actual is no value", 0, -0.1, 0.1, 0, nan, 0, 1, 0, false, 0, 0, 0, 0, 0},
        {"a NaN nominal is no value", 0, -0.1, 0.1, 0, 1, nan, 1, 0, false, 0, 0, 0, 0, 0},
        {"type 3 keeps the file's nominal", 3, 4.8, 5.3, 5, 5.1, 4.9, 1, 0, true, 5.1, 5, -0.2, 0.3, 5},
        {"type 0 takes the computed nominal", 0, -0.1, 0.2, 0, 2.05, 2, 1, 0, true, 2.05, 2, -0.1, 0.2, 2},
        {"type 1 derives tolerances from limits", 1, 1.9, 2.3, 0, 2.05, 2, 1, 0, true, 2.05, 2, -0.1, 0.3, 2},
        {"MULTIPLIER 2 and OFFSET 1", 0, -0.1, 0.1, 0, 3, 0, 2, 1, true, 7, 1, -0.1, 0.1, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.why);
        auto a = OneCell(27, false);
        // A record nominal is passed only for types 2 and 3; types 0 and 1 leave it unset.
        SetTolerance(*a, 0, 27, k.type, k.first, k.second, k.type >= 2 ? k.recordNominal : ToleranceRecord::kUnset);
        a->m_flavor->m_characteristics[27].multiplier = k.multiplier;
        a->m_flavor->m_characteristics[27].offset = k.offset;
        CAnalysisFile::CellContext c;
        ASSERT_TRUE(a->PrepareCell(0, 0, 0, 0, c));
        // The values a cell family would compute are written straight into the cell, so FinishCell
        // is exercised on its own.
        c.cell->m_valid = 1;
        c.cell->m_actual = k.actual;
        c.cell->m_nominal = k.nominal;
        EXPECT_EQ(a->FinishCell(c), k.valid);
        const CAnalysisCell& cell = a->m_cells[0][0];
        const ToleranceRecord& r = a->m_tolerances->m_sections[0].m_tolerances[27];
        if (!k.valid) {
            EXPECT_LT(cell.m_valid, 1);
            // FinishCell writes the record's nominal only for a valid cell.
            EXPECT_FALSE(ToleranceRecord::IsSet(r.m_nominal)) << "an invalid cell leaves the record alone";
            continue;
        }
        EXPECT_DOUBLE_EQ(cell.m_actual, k.cellActual);
        EXPECT_DOUBLE_EQ(cell.m_nominal, k.cellNominal);
        EXPECT_NEAR(cell.m_minusTol, k.minus, 1e-12);
        EXPECT_NEAR(cell.m_plusTol, k.plus, 1e-12);
        EXPECT_DOUBLE_EQ(r.m_nominal, k.keptNominal) << "the record keeps the unscaled nominal";
        // For type 0 the record's limits are the kept nominal plus the tolerances: 2 - 0.1 = 1.9
        // and 2 + 0.2 = 2.2.
        if (k.type == 0) {
            EXPECT_NEAR(r.m_lowerLimit, k.keptNominal + k.first, 1e-12);
            EXPECT_NEAR(r.m_upperLimit, k.keptNominal + k.second, 1e-12);
        }
    }
}

TEST(CellFrameTest, OwnToleranceLeavesTheRecordAlone)
{
    auto a = OneCell(51, false);
    SetTolerance(*a, 0, 51, 0, -0.1, 0.1);
    CAnalysisFile::CellContext c;
    ASSERT_TRUE(a->PrepareCell(0, 0, 0, 0, c));
    // With ownTolerance set, FinishCell keeps the cell's own tolerances (-0.7, +0.9) and writes
    // nothing into the record.
    c.ownTolerance = true;
    c.cell->m_valid = 1;
    c.cell->m_nominal = 0.5;
    c.cell->m_minusTol = -0.7;
    c.cell->m_plusTol = 0.9;
    ASSERT_TRUE(a->FinishCell(c));
    EXPECT_DOUBLE_EQ(a->m_cells[0][0].m_minusTol, -0.7);
    EXPECT_DOUBLE_EQ(a->m_cells[0][0].m_plusTol, 0.9);
    EXPECT_FALSE(ToleranceRecord::IsSet(a->m_tolerances->m_sections[0].m_tolerances[51].m_nominal));
}

}  // namespace

}  // namespace cell_frame_test
