// The CSV, correction and BSF tables against golden copies, and their rules:
// short prefixes, the twist reference, quoted fields, the BSF folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "output/DrillCorrections.h"
#include "tests/output/OutputFixtures.h"

namespace result_tables_test {

namespace {

using outfix::MakeAnalysis;

constexpr int kStackX = 38, kStackY = 39, kTwist = 43, kMaxThk = 27, kChord = 28;

// Two sections and two columns, filled with the edge cases the golden files depend on.
std::unique_ptr<CAnalysisFile> TableAnalysis()
{
    // Row 0 is AB-12 and row 1 is SECTION1. Column 0 has code kMaxThk and column 1 has code
    // kChord.
    auto a = MakeAnalysis({"AB-12", "SECTION1"}, {kMaxThk, kChord});
    a->m_cells[0][0].m_actual = 2.5061;
    a->m_cells[0][0].m_nominal = 2.5;
    a->m_cells[0][1].m_valid = 0;  // CSV: blank actual; BSF: no row
    a->m_cells[0][1].m_nominal = 40.0;
    a->m_cells[1][1].m_plusTol = -1e20;  // unset: blank (CSV), empty (BSF)
    // A recipe label with a comma and a quote.
    a->m_flavor->m_characteristics[kChord].label1 = "Chord, \"true\"";
    // A text value with a comma needs the same quoting.
    a->m_textValues[0] = "SMITH, J";
    return a;
}

TEST(CsvTable, ZoneFormLinesMatchGolden)
{
    auto a = TableAnalysis();
    a->m_flavor->m_options[CFlavorFile::OPT_ZONEFORM] = 1;
    // Two rows of 30 values, each 0.001 c + r, so cell [1][5] is 1.005 and the rows differ by
    // exactly 1.
    a->m_zoneForm[0] = std::make_unique<CMatrix>(2, 30);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 30; ++c)
            (*a->m_zoneForm[0])[r][c] = 0.001 * c + r;
    a->WriteCsvFile();
    outfix::ExpectGolden(outfix::ReadOutput(TestPath("PART.CSV")), "table-zoneform.CSV");
}

TEST(CsvTable, NominalZoneFormListsBandedPoints)
{
    outfix::CustomerScope zav("ZAV");
    auto a = TableAnalysis();
    a->m_flavor->m_options[CFlavorFile::OPT_ZONEFORM] = 2;
    CSection* s = a->m_model->GetSection(0);
    s->AllocNominalPoints(3);
    s->SetNominalTolerance(0, -0.01, 0.01);
    s->SetNominalTolerance(1, -1.0, 1.0);  // ZAV: no band, still counted in the ZONE line
    s->SetNominalTolerance(2, -0.01, 0.01);
    // Section 0 has three points. The expected lines list points 1 and 3 with their deviations to
    // four decimals, while point 2 (tolerance ±1) is left out even though the ZONE line counts 3.
    // Section 1 has no points and prints 0.
    a->m_nomPointDev = {{0.001, 0.002, -0.003}, {}};
    a->m_model->GetSection(1)->AllocNominalPoints(0);
    a->WriteCsvFile();
    const std::string text = ReadTestFile(TestPath("PART.CSV"));
    EXPECT_NE(text.find("AB-12,3,ZONE\n1,0.0010\n3,-0.0030\nSECTION1,0,ZONE\n"), std::string::npos) << text;
}

TEST(CsvTable, RowWithoutToleranceEndsSectionLinesButNotZoneForm)
{
    auto a = MakeAnalysis({"R1", "R2", "R3"}, {kMaxThk}, "PART.RPT", {0, 2, 1});
    // With tolerance entry 2 named NONE, the expectations show section lines for R1 only. R3 still
    // gets its zone form block.
    a->m_tolerances->m_sections[2].m_name = "NONE";
    a->m_flavor->m_options[CFlavorFile::OPT_ZONEFORM] = 3;
    a->m_zoneForm[0] = std::make_unique<CMatrix>(3, 30);
    a->WriteCsvFile();
    const std::string text = ReadTestFile(TestPath("PART.CSV"));
    EXPECT_NE(text.find("R1,"), std::string::npos);
    EXPECT_EQ(text.find("R2,"), std::string::npos) << text;
    EXPECT_EQ(text.find("R3,"), std::string::npos) << text;
    EXPECT_NE(text.find("\nR3\n,R3_CC1,0.0000\n"), std::string::npos) << text;
}

TEST(CorrectionTable, MatchesGolden)
{
    outfix::CustomerScope jeb("JEB");
    // Reference on the second of four rows; prefixes AB, SECTI, -X12 and R4.
    auto a = MakeAnalysis({"AB-12", "SECTION1", "-X12", "R4-5"}, {kStackX, kStackY, kTwist, kMaxThk, kTwist});
    a->m_refRow = 1;
    const double twist[4] = {0.1, 0.3, 0.25, 0.5};
    for (int r = 0; r < 4; ++r) {
        auto& c = a->m_cells[static_cast<size_t>(r)];
        c[0].m_actual = 0.01 * (r + 1);
        c[1].m_actual = -0.02 * (r + 1);
        // Only the later TWIST column's value is used, so 99 never reaches the output.
        c[2].m_actual = 99.0;  // a later TWIST column overrides it
        c[4].m_actual = twist[r];
        c[4].m_valid = 2;
    }
    // Clearing this cell leaves R4's PI field empty in the golden file.
    a->m_cells[3][3].m_valid = 0;  // PI left empty on R4
    a->WriteCsvFile();
    outfix::ExpectGolden(outfix::ReadOutput(TestPath("PART.CSV")), "correction.CSV");
}

TEST(CorrectionTable, FirstRowIsTheReferenceWithoutRefsect)
{
    outfix::CustomerScope jeb("JEB");
    auto a = MakeAnalysis({"A", "B"}, {kTwist});
    a->m_cells[0][0].m_actual = 0.5;
    a->m_cells[1][0].m_actual = 0.2;
    a->WriteCsvFile();
    const std::string text = ReadTestFile(TestPath("PART.CSV"));
    // Without a reference row the first row is the reference: A gets no twist line, and B's is 0.5
    // − 0.2 = 0.3000.
    EXPECT_EQ(text.find(",AATW,"), std::string::npos) << text;
    EXPECT_NE(text.find(",BATW,0.3000\n"), std::string::npos) << text;
    // Two rows: no drill corrections.
    EXPECT_NE(text.find("CT_BOW,\nCT_TWIST,\nCT_DISP,\n"), std::string::npos) << text;
}

TEST(BsfTable, MatchesGolden)
{
    auto a = TableAnalysis();
    a->WriteBsfFile();
    outfix::ExpectGolden(outfix::ReadOutput(TestPath("PART.BSF")), "table.BSF");
}

TEST(BsfTable, GoesIntoTheFolderOfTheRecipe)
{
    auto a = TableAnalysis();
    const std::string folder = TestPath("bsf-out");
    std::filesystem::create_directories(folder);
    // The blanks and the trailing separators around the folder are trimmed, so the file still
    // lands in the folder itself.
    a->m_flavor->m_secondFolder = "  " + folder + "\\/ ";
    a->WriteBsfFile();
    EXPECT_TRUE(FileExists(folder + "/PART.BSF"));
    ASSERT_EQ(a->m_filesWritten.size(), 1u);
    EXPECT_EQ(a->m_filesWritten[0], folder + "/PART.BSF");
    // A folder that does not exist: listed as a failure.
    a->m_flavor->m_secondFolder = TestPath("no-such-folder");
    a->WriteBsfFile();
    ASSERT_EQ(a->m_outputFailures.size(), 1u);
    EXPECT_EQ(a->m_outputFailures[0].path, TestPath("no-such-folder/PART.BSF"));
}

TEST(BsfTable, RowWithoutToleranceEndsTheFile)
{
    auto a = MakeAnalysis({"R1", "R2", "R3"}, {kMaxThk}, "PART.RPT", {0, 2, 1});
    // Past the row without tolerance the BSF stops, so R3 is absent while R1 is present.
    a->m_tolerances->m_sections[2].m_name = "NONE";
    a->WriteBsfFile();
    const std::string text = ReadTestFile(TestPath("PART.BSF"));
    EXPECT_NE(text.find("P-100,R1,"), std::string::npos);
    EXPECT_EQ(text.find("P-100,R3,"), std::string::npos) << text;
}

// The centre-drill corrections, one row per case.
struct DrillCase {
    const char* why;
    std::vector<int> codes;
    int rows;
    double weights[3];  // Twist1-3; 0, 0, 0 keeps the defaults
    int invalidRow;     // -1 none
    // These are the expected results, with -1e20 where no correction is produced.
    double bow, twist, displacement;
};

TEST(DrillCorrections, WeightedMeansOfTheLastColumns)
{
    constexpr double U = -1e20;
    // In the first case the cells are 0.1 (k + 1)(r + 1). The STACKY column gives bow −(0.2 + 0.4
    // + 0.6)/3 = −0.4, TWIST gives −(0.3 + 1.2 + 2.7)/6 = −0.7, and STACKX gives displacement
    // −0.2.
    const DrillCase cases[] = {
        {"default weights: twist -(a1 + 2 a2 + 3 a3) / 6", {kStackX, kStackY, kTwist}, 3, {0, 0, 0}, -1,
         -(0.2 + 0.4 + 0.6) / 3, -(0.3 + 2 * 0.6 + 3 * 0.9) / 6, -(0.1 + 0.2 + 0.3) / 3},
        {"twist weights 1, -1, 0 sum to 0", {kTwist}, 3, {1, -1, 0}, -1, U, U, U},
        {"two STACKY columns: the later one", {kStackY, kMaxThk, kStackY}, 3, {0, 0, 0}, -1,
         -(0.3 + 0.6 + 0.9) / 3, U, U},
        {"an invalid cell in row 2", {kStackX, kTwist}, 3, {0, 0, 0}, 2, U, U, U},
        {"two rows only: nothing read", {kStackX, kStackY, kTwist}, 2, {0, 0, 0}, -1, U, U, U},
    };
    for (const DrillCase& c : cases) {
        std::vector<std::string> names;
        for (int r = 0; r < c.rows; ++r)
            names.push_back("R" + std::to_string(r + 1));
        auto a = MakeAnalysis(names, c.codes);
        // Column k of row r holds 0.1 (k + 1) (r + 1).
        for (int r = 0; r < c.rows; ++r)
            for (size_t k = 0; k < c.codes.size(); ++k) {
                a->m_cells[static_cast<size_t>(r)][k].m_actual = 0.1 * static_cast<double>(k + 1) * (r + 1);
                a->m_cells[static_cast<size_t>(r)][k].m_valid = r == c.invalidRow ? 0 : 1;
            }
        // The weights are written only when the case gives any, so all zeros keeps the settings as
        // they are.
        if (c.weights[0] != 0 || c.weights[1] != 0 || c.weights[2] != 0)
            for (int k = 0; k < 3; ++k)
                SetSettingDouble("Sorvi", "Twist" + std::to_string(k + 1), c.weights[k]);
        const DrillCorrections d = ComputeDrillCorrections(a.get());
        // Restoring 1, 2, 3 after every case keeps one case's weights from reaching the next.
        for (int k = 1; k <= 3; ++k)
            SetSettingDouble("Sorvi", "Twist" + std::to_string(k), k);
        EXPECT_NEAR(d.bow, c.bow, 1e-12) << c.why;
        EXPECT_NEAR(d.twist, c.twist, 1e-12) << c.why;
        EXPECT_NEAR(d.displacement, c.displacement, 1e-12) << c.why;
    }
    // A null analysis gives the no-result value instead of failing.
    EXPECT_EQ(ComputeDrillCorrections(nullptr).bow, -1e20);
}

}  // namespace

}  // namespace result_tables_test
