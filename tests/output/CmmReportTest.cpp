// The CMM text report: both layouts against golden copies, the field rules of a
// result line one case at a time, DIMENSION lines and the early end.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <sstream>

#include "output/OutputFiles.h"
#include "tests/output/OutputFixtures.h"

namespace cmm_report_test {

namespace {

using outfix::MakeAnalysis;

// Characteristic numbers used both to pick the report's columns in MakeAnalysis and to index the
// flavor's characteristic table, as the label set in FieldRulesOfAResultLine does.
constexpr int kMaxThk = 27, kChord = 28, kChdAng = 29, kTwist = 43;

// Two sections, four columns and two DIMENSION lines with a bit of every rule.
std::unique_ptr<CAnalysisFile> ReportAnalysis()
{
    // Cells are indexed row then column, in the order of the names and characteristics passed
    // here, so r0[2] is S1's kChdAng cell and r1[3] is S2's kTwist cell.
    auto a = MakeAnalysis({"S1", "S2"}, {kMaxThk, kChord, kChdAng, kTwist});
    auto& r0 = a->m_cells[0];
    r0[0].m_nominal = 2.5;
    r0[0].m_actual = 2.506;  // 0.0010 above
    r0[1].m_nominal = 40.0;
    r0[1].m_actual = 40.0;  // bar in the middle
    // m_valid 2 marks an angle cell: with OPT_DMS on, as in the by-calculation golden, it prints
    // as degrees:minutes:seconds, while a cell with m_valid 1 keeps its decimal number (see the
    // two DMS cases below).
    r0[2].m_valid = 2;
    r0[2].m_decimals = 3;
    r0[2].m_nominal = 30.0;
    r0[2].m_actual = 30.2;
    r0[2].m_minusTol = -0.25;
    r0[2].m_plusTol = 0.25;
    r0[3].m_valid = 0;  // not computed, nominal and tolerances printed
    r0[3].m_nominal = 1.5;
    auto& r1 = a->m_cells[1];
    r1[0].m_actual = -0.007;  // 0.0020 below
    // An m_extra of 1e20 prints ten blanks in the last field; 0.25 below prints as a number with
    // the cell's decimals.
    r1[1].m_extra = 1e20;
    r1[2].m_extra = 0.25;
    r1[3].m_minusTol = r1[3].m_plusTol = 0.0;  // no band
    r1[3].m_minusTol = -1e20;                  // unset minus: blank, and no band
    CAnalysisCell dim;
    dim.m_label = "Root length of the blade";
    dim.m_nominal = 12.5;
    dim.m_actual = 12.6004;
    dim.m_minusTol = -0.1;
    dim.m_plusTol = 0.1;
    a->m_dimensionCells = {dim, dim};
    a->m_dimensionCells[1].m_label = "Tip";
    a->m_dimensionCells[1].m_actual = 12.7;  // 0.1 above
    a->m_dimensionCount = 2;
    // A dimension this far past a tolerance still gets a bar clamped to the end. Root: 12.6004 is
    // 0.0004 over 12.5 + 0.1, inside 0.0005, so it gets a bar. Tip: 12.7 is 0.1 over, beyond it,
    // so its line prints the amount.
    a->m_expandTol = 0.0005;
    return a;
}

TEST(CmmReport, GroupedBySectionMatchesGolden)
{
    auto a = ReportAnalysis();
    a->WriteCmmReport();
    // Set only when the report is written; the failed-write test below expects it false.
    EXPECT_TRUE(a->m_cmmReportWritten);
    EXPECT_TRUE(a->m_outputFailures.empty());
    outfix::ExpectGolden(outfix::ReadOutput(TestPath("PART.CMM")), "cmm-by-section.CMM");
}

TEST(CmmReport, GroupedByCalculationMatchesGolden)
{
    auto a = ReportAnalysis();
    // m_calcCmm 1 selects the layout grouped by calculation; the default 0 gives the layout
    // grouped by section.
    a->m_flavor->m_calcCmm = 1;
    a->m_flavor->m_options[CFlavorFile::OPT_DMS] = 1;
    // A 24-character section name is not cut: its fields move 4 characters right.
    a->m_measRecords[1].m_name = "ABCDEFGHIJKLMNOPQRSTUVWX";
    a->WriteCmmReport();
    const std::string text = outfix::ReadOutput(TestPath("PART.CMM"));
    outfix::ExpectGolden(text, "cmm-by-calc.CMM");
    bool found = false;
    for (const std::string& line : Lines(text))
        if (line.rfind("ABCDEFGHIJKLMNOPQRSTUVWX", 0) == 0) {
            // Result lines are 80 characters, and the dimension test reads field 6 from character
            // 70. The uncut 24-character name pushes a line to 84, which shows that the fields
            // moved rather than the name being cut.
            EXPECT_EQ(line.size(), 24u + 60u) << line;
            found = true;
        }
    EXPECT_TRUE(found);
}

// One cell in a one-row, one-column report: its result line.
struct CellCase {
    const char* why;
    // 0 not computed, 1 a plain number, 2 an angle that DMS prints as degrees:minutes:seconds.
    int valid;
    double nominal, actual, minus, plus, extra;
    bool dms;
    const char* line;
};

TEST(CmmReport, FieldRulesOfAResultLine)
{
    // Fields after the label: actual, nominal, deviation, plus and minus tolerance, then field 6.
    // Inside the band field 6 is a 9-position bar; the bars fit k = (deviation − minus) / (plus −
    // minus) × 9, truncated and clamped to 8. In the DMS case 1.5 / 2 × 9 = 6.75, so the star is
    // at index 6. Outside the band it shows the amount over; with no band, question marks; with an
    // extra, the extra.
    const CellCase cases[] = {
        {"deviation at the minus tolerance: first bar position", 1, 0, -0.005, -0.005, 0.005, 0, false,
         "T                      -0.0050    0.0000   -0.0050    0.0050   -0.0050 *--------"},
        {"at the plus tolerance: k = 9 clamped to the last position", 1, 0, 0.005, -0.005, 0.005, 0, false,
         "T                       0.0050    0.0000    0.0050    0.0050   -0.0050 --------*"},
        {"middle of the band: k = 4", 1, 0, 0.0, -0.005, 0.005, 0, false,
         "T                       0.0000    0.0000    0.0000    0.0050   -0.0050 ----*----"},
        {"0.006 above nominal: 0.0010 over the plus tolerance", 1, 0, 0.006, -0.005, 0.005, 0, false,
         "T                       0.0060    0.0000    0.0060    0.0050   -0.0050    0.0010"},
        {"-0.007: 0.0020 below the minus tolerance", 1, 0, -0.007, -0.005, 0.005, 0, false,
         "T                      -0.0070    0.0000   -0.0070    0.0050   -0.0050   -0.0020"},
        {"both tolerances 0", 1, 0, 0.001, 0, 0, 0, false,
         "T                       0.0010    0.0000    0.0010    0.0000    0.0000 ?????????"},
        {"extra 1e20: ten blanks", 1, 0, 0.001, -0.005, 0.005, 1e20, false,
         "T                       0.0010    0.0000    0.0010    0.0050   -0.0050          "},
        {"extra 0.25 with the cell's decimals", 1, 0, 0.001, -0.005, 0.005, 0.25, false,
         "T                       0.0010    0.0000    0.0010    0.0050   -0.0050    0.2500"},
        {"invalid with a nominal: actual, deviation and field 6 blank", 0, 1.5, 9.0, -0.005, 0.005, 0, false,
         "T                                 1.5000              0.0050   -0.0050          "},
        {"unset tolerances blank, and no band", 1, 0, 0.001, -1e20, -1e20, 0, false,
         "T                       0.0010    0.0000    0.0010                     ?????????"},
        {"DMS angle cell 12.5 degrees", 2, 12.0, 12.5, -1.0, 1.0, 0, true,
         "T                    +12:30:00 +12:00:00  +0:30:00  +1:00:00  -1:00:00 ------*--"},
        {"DMS on, length cell keeps its number", 1, 0, 12.5, -1.0, 1.0, 0, true,
         "T                      12.5000    0.0000   12.5000    1.0000   -1.0000   11.5000"},
    };
    // Each case gets a fresh analysis and rewrites PART.CMM, so no cell or option carries over
    // from the case before.
    for (const CellCase& c : cases) {
        auto a = MakeAnalysis({"S1"}, {kMaxThk});
        // This label starts the result line, which is why every expected line begins with T.
        a->m_flavor->m_characteristics[kMaxThk].label1 = "T";
        a->m_flavor->m_options[CFlavorFile::OPT_DMS] = c.dms ? 1 : 0;
        CAnalysisCell& cell = a->m_cells[0][0];
        cell.m_valid = c.valid;
        cell.m_nominal = c.nominal;
        cell.m_actual = c.actual;
        cell.m_minusTol = c.minus;
        cell.m_plusTol = c.plus;
        cell.m_extra = c.extra;
        a->WriteCmmReport();
        const std::vector<std::string> lines = Lines(ReadTestFile(TestPath("PART.CMM")));
        ASSERT_GE(lines.size(), 12u) << c.why;
        // Title, blank, part, blank, 2 TEXT lines, blank, heading, blank, section, blank, line.
        EXPECT_EQ(lines[11], c.line) << c.why;
    }
}

TEST(CmmReport, DimensionLineJustOutsideWithinExpandGetsAClampedBar)
{
    auto a = MakeAnalysis({"S1"}, {});
    CAnalysisCell dim;
    dim.m_label = "D";
    dim.m_nominal = 1.0;
    dim.m_minusTol = -0.01;
    dim.m_plusTol = 0.01;
    a->m_dimensionCells = {dim, dim, dim};
    a->m_dimensionCells[0].m_actual = 1.0102;  // above, within E
    a->m_dimensionCells[1].m_actual = 0.9898;  // below, within E
    a->m_dimensionCells[2].m_actual = 1.0106;  // beyond E: the amount
    a->m_dimensionCount = 3;
    a->m_expandTol = 0.0005;
    a->WriteCmmReport();
    const std::vector<std::string> lines = Lines(ReadTestFile(TestPath("PART.CMM")));
    ASSERT_GE(lines.size(), 3u);
    const size_t n = lines.size();
    // Field 6 starts at character 70. Limits are 0.99 and 1.01. 1.0102 is 0.0002 over and 0.9898
    // is 0.0002 under, both within 0.0005, so their bars are clamped to the last and first
    // positions. 1.0106 is 0.0006 over, so the amount prints instead.
    EXPECT_EQ(lines[n - 3].substr(70), " --------*");
    EXPECT_EQ(lines[n - 2].substr(70), " *--------");
    EXPECT_EQ(lines[n - 1].substr(70), "    0.0006");
}

TEST(CmmReport, RowWithoutToleranceSectionEndsTheReport)
{
    // The second of three rows measures S3, which the tolerance file does not name.
    for (int byCalc = 0; byCalc < 2; ++byCalc) {
        // With the third tolerance section renamed, no tolerance section is named S3. Both layouts
        // are run, since byCalc feeds m_calcCmm.
        auto a = MakeAnalysis({"S1", "S3", "S2"}, {kMaxThk}, "PART.RPT", {0, 2, 1});
        a->m_tolerances->m_sections[2].m_name = "OTHER";
        a->m_flavor->m_calcCmm = byCalc;
        CAnalysisCell dim;
        dim.m_label = "DIMLINE";
        a->m_dimensionCells = {dim};
        a->m_dimensionCount = 1;
        a->WriteCmmReport();
        const std::string text = ReadTestFile(TestPath("PART.CMM"));
        EXPECT_NE(text.find("S1"), std::string::npos);
        // Everything from the S3 row on is missing: S3, the S2 row after it, and the DIMENSION
        // lines.
        EXPECT_EQ(text.find("S3"), std::string::npos) << text;
        EXPECT_EQ(text.find("S2"), std::string::npos) << text;
        EXPECT_EQ(text.find("DIMLINE"), std::string::npos) << text;
        // Kept as a report, not a failed output.
        EXPECT_TRUE(a->m_outputFailures.empty());
    }
}

TEST(CmmReport, FailedWriteKeepsThePreviousFileAndIsListed)
{
    auto a = MakeAnalysis({"S1"}, {kMaxThk});
    const std::string path = TestPath("PART.CMM");
    // The read-only mode makes the report's write fail. The mode is put back afterwards, so the
    // file can be removed or replaced by later tests.
    WriteFileAtomic(path, "previous");
    ::chmod(path.c_str(), 0444);
    a->WriteCmmReport();
    ::chmod(path.c_str(), 0644);
    // The old contents survive, so a failed write never leaves a half-written report in place of
    // the previous one.
    EXPECT_EQ(ReadTestFile(path), "previous");
    ASSERT_EQ(a->m_outputFailures.size(), 1u);
    EXPECT_EQ(a->m_outputFailures[0].path, path);
    EXPECT_FALSE(a->m_cmmReportWritten);
}

}  // namespace

}  // namespace cmm_report_test
