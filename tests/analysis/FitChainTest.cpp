// Chains of sections by the tolerance file's chain mode, and the form-zone side
// file read beside the nominal file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/analysis/FitGroupFixtures.h"
#include "tests/datafiles/CaptureSink.h"

namespace fit_chain_test {

namespace {

using namespace fitfix;

struct ChainResult {
    bool result;
    int chained, first;
};

ChainResult Chain(const CAnalysisFile& a, int row, int toleranceSection)
{
    uint8_t chained = 9, first = 9;
    const bool result =
        a.CheckFitChain(row, a.m_rowModelIndex[static_cast<size_t>(row)], toleranceSection, chained, first);
    return {result, chained, first};
}

TEST(FitChainTest, ChainModes)
{
    auto a = MakeAnalysis(3);
    CToleranceFile& tol = *a->m_tolerances;
    // Mode 0: every row chains, row 0 starts.
    tol.m_adjustMode = 0;
    SetRows(*a, {2, 0, 1});
    for (int row = 0; row < 3; ++row) {
        const ChainResult c = Chain(*a, row, -1);
        EXPECT_TRUE(c.result);
        EXPECT_EQ(c.chained, 1);
        EXPECT_EQ(c.first, row == 0 ? 1 : 0);
    }
    // Mode 1: consecutive model sections.
    tol.m_adjustMode = 1;
    SetRows(*a, {3, 4, 6});
    const ChainResult expected1[] = {{true, 1, 1}, {true, 1, 0}, {false, 1, 0}};
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        const ChainResult c = Chain(*a, row, -1);
        EXPECT_EQ(c.result, expected1[row].result);
        EXPECT_EQ(c.chained, expected1[row].chained);
        EXPECT_EQ(c.first, expected1[row].first);
    }
    // Marked sections: S1 and S3 marked, S2 not.
    tol.m_adjustMode = 2;
    tol.m_sections[0].m_iFlag = true;
    tol.m_sections[2].m_iFlag = true;
    struct Case {
        const char* why;
        std::vector<int> rows;
        int row;
        ChainResult expect;
    } cases[] = {
        {"S3 after a row of S1 chains to it", {0, 2}, 1, {true, 1, 0}},
        {"S3 after a row of S2 only", {1, 2}, 1, {false, 1, 0}},
        {"S3 before the row of S1", {2, 0}, 0, {false, 1, 0}},
        {"S2 is not chained", {0, 1}, 1, {false, 0, 0}},
        {"S1 starts the chain", {1, 0}, 1, {true, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SetRows(*a, c.rows);
        const ChainResult r = Chain(*a, c.row, a->FindToleranceSection(c.rows[static_cast<size_t>(c.row)]));
        EXPECT_EQ(r.result, c.expect.result);
        EXPECT_EQ(r.chained, c.expect.chained);
        EXPECT_EQ(r.first, c.expect.first);
    }
    // A tolerance section that is not there is not marked.
    const ChainResult none = Chain(*a, 0, 7);
    EXPECT_FALSE(none.result);
    EXPECT_EQ(none.chained, 0);
}

// --- The side file --------------------------------------------------------------------

struct Lists {
    int n1 = -1, n2 = -1;
    std::vector<double> x1, y1, x2, y2;
};

Lists Read(const std::string& path, const std::string& name)
{
    Lists l;
    // Lists handed in hold something: a failed read must empty them.
    l.x1 = l.y1 = l.x2 = l.y2 = {1.0};
    ReadVtlFile(path, name, l.n1, l.x1, l.y1, l.n2, l.x2, l.y2);
    return l;
}

std::string PointLines(int count, double base)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += FormatText("%.1f %.1f\n", base + i, -base - i);
    return text;
}

void ExpectNothing(const Lists& l)
{
    EXPECT_EQ(l.n1, 0);
    EXPECT_EQ(l.n2, 0);
    EXPECT_TRUE(l.x1.empty() && l.y1.empty() && l.x2.empty() && l.y2.empty());
}

TEST(FitChainTest, SideFileListsOfTheWantedSection)
{
    // S1's header gives two numbers only: not the section; a later S1 header is.
    std::string text = "! boundary lists\nSECTION S1 30\n" + PointLines(3, 900) + "SECTION S2 4 4\n" +
                       PointLines(8, 500) + "section s1 30 25\n";
    std::string first = PointLines(30, 100);
    // One unreadable line among the first 30: skipped, one more line is read.
    first.insert(first.find("105.0"), "edge of the list\n");
    text += first + "7.5\n" + PointLines(25, 200) + "SECTION S3 3 3\n";
    const std::string path = WriteTestFile("SIDE.VTL", text);
    const Lists l = Read(path, "S1");
    ASSERT_EQ(l.n1, 30);
    ASSERT_EQ(l.n2, 25);
    ASSERT_EQ(l.x1.size(), 30u);
    ASSERT_EQ(l.x2.size(), 25u);
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(l.x1[static_cast<size_t>(i)], 100.0 + i);
        EXPECT_EQ(l.y1[static_cast<size_t>(i)], -100.0 - i);
    }
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(l.x2[static_cast<size_t>(i)], 200.0 + i);

    // Commas read as blanks; CR LF line ends.
    const Lists commas = Read(WriteTestFile("COMMAS.VTL", "SECTION S2 2 1\r\n1.5,2.5\r\n3, 4\r\n5,6\r\n"), "S2");
    ASSERT_EQ(commas.n1, 2);
    ASSERT_EQ(commas.n2, 1);
    EXPECT_EQ(commas.x1[0], 1.5);
    EXPECT_EQ(commas.y1[1], 4.0);
    EXPECT_EQ(commas.y2[0], 6.0);
}

// A count or a coordinate with a tail is no number: its leading digits would shift the
// lists. The line is left out and said (file, line, the line as written); the
// side file's usual reading of what is left stands (a later whole header, the next point line).
TEST(FitChainTest, SideFileNumbersWithATailAreLeftOutAndSaid)
{
    CaptureSink sink;
    const std::string path = WriteTestFile("TAIL.VTL", "SECTION S1 3x 2\n9 9\nSECTION S2 1.5 1\n"
                                                       "SECTION S1 3 2\n1 -1\n2.0mm -2\n2 -2\n3;0 -3\n3,-3\n"
                                                       "4 -4\n5 -5e0\n");
    const Lists l = Read(path, "S1");
    ASSERT_EQ(l.n1, 3);
    ASSERT_EQ(l.n2, 2);
    EXPECT_EQ(l.x1, (std::vector<double> {1, 2, 3}));
    EXPECT_EQ(l.y1, (std::vector<double> {-1, -2, -3}));
    EXPECT_EQ(l.x2, (std::vector<double> {4, 5}));
    EXPECT_EQ(l.y2, (std::vector<double> {-4, -5}));
    // The header of another section is not looked at.
    ASSERT_EQ(sink.Ids(), (std::vector<int> {11153, 11154, 11154}));
    for (const auto& [k, names] : std::vector<std::pair<size_t, std::vector<std::string>>> {
             {0, {path, "line 1:", "\"SECTION S1 3x 2\" of section S1"}},
             {1, {path, "line 6:", "\"2.0mm -2\""}},
             {2, {"line 8:", "\"3;0 -3\""}}}) {
        EXPECT_EQ(sink.shown[k].kind, MessageKind::Warning);
        for (const std::string& name : names)
            EXPECT_NE(sink.shown[k].text.find(name), std::string::npos) << sink.shown[k].text << "\nlacks: " << name;
    }
}

TEST(FitChainTest, SideFileFailuresHandBackNothing)
{
    const std::string long80(80, 'L');
    struct Case {
        const char* why;
        std::string text;
        std::string name;
    } cases[] = {
        {"no such section", "SECTION S1 2 2\n1 1\n2 2\n3 3\n4 4\n", "S9"},
        {"second list cut short", "SECTION S1 2 3\n1 1\n2 2\n3 3\n4 4\n", "S1"},
        {"first list cut short", "SECTION S1 5 1\n1 1\nx y\n2 2\n", "S1"},
        {"count 0", "SECTION S1 0 2\n1 1\n2 2\n", "S1"},
        {"negative count", "SECTION S1 2 -2\n1 1\n2 2\n", "S1"},
        {"counts beyond the file", "SECTION S1 1000000000 1000000000\n1 1\n2 2\n", "S1"},
        {"counts that overflow together", "SECTION S1 2147483647 2147483647\n1 1\n", "S1"},
        {"a name of 80 characters", "SECTION " + long80 + " 1 1\n1 1\n2 2\n", long80},
        {"a name compared whole", "SECTION S12 1 1\n1 1\n2 2\n", "S1"},
        {"empty file", "", "S1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ExpectNothing(Read(WriteTestFile("BAD.VTL", c.text), c.name));
    }
    ExpectNothing(Read(TestPath("NO-SUCH.VTL"), "S1"));
    // A name of 79 characters is still a name.
    const std::string long79(79, 'L');
    const Lists l = Read(WriteTestFile("LONG.VTL", "SECTION " + long79 + " 1 1\n1 1\n2 2\n"), long79);
    EXPECT_EQ(l.n1, 1);
    EXPECT_EQ(l.n2, 1);
}

TEST(FitChainTest, SideFileSitsBesideTheNominalFile)
{
    auto a = MakeAnalysis();
    const std::pair<const char*, const char*> cases[] = {
        {"/parts/lot.7/BLADE.NOM", "/parts/lot.7/BLADE.VTL"},
        {"/parts/lot.7/BLADE", "/parts/lot.7/BLADE.VTL"},
        {"C:\\parts\\lot.7\\BLADE", "C:\\parts\\lot.7\\BLADE.VTL"},
        {"BLADE.V2.NOM", "BLADE.V2.VTL"},
        {".NOM", ".NOM.VTL"},
        {"/parts/.NOM", "/parts/.NOM.VTL"},
    };
    for (const auto& [nominal, vtl] : cases) {
        a->m_nominalFile = nominal;
        EXPECT_EQ(a->GetVtlFilePath(), vtl);
    }
}

}  // namespace

}  // namespace fit_chain_test
