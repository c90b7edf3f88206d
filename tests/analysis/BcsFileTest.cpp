// The section point file: its layout byte for byte, skewed sections in the
// machine's frame, and appending only to the file this analysis created.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "analysis/AnalysisFile.h"
#include "geometry/Transform.h"
#include "tests/TestFiles.h"

namespace bcs_file_test {

namespace {

MeasRecord Record(const std::string& name, const std::vector<std::array<double, 3>>& points, int leIndex)
{
    MeasRecord r;
    r.m_name = name;
    r.Allocate(static_cast<int>(points.size()));
    for (size_t k = 0; k < points.size(); ++k) {
        r.m_x[k] = points[k][0];
        r.m_y[k] = points[k][1];
        r.m_z[k] = points[k][2];
    }
    r.m_leIndex = leIndex;
    return r;
}

class BcsFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::remove_all(TestPath("bcs"));
        std::filesystem::create_directories(TestPath("bcs"));
    }
    // An analysis of three sections on the analysis file name (not read).
    std::unique_ptr<CAnalysisFile> Analysis(const std::string& name = "bcs/PART7.RPT")
    {
        auto analysis = std::make_unique<CAnalysisFile>(WriteTestFile(name, ""), 0);
        analysis->m_sectionCount = 3;
        analysis->m_probeRadius = 0.25;
        return analysis;
    }
};

TEST_F(BcsFileTest, ThreeSectionsOneHeaderSkewedSectionInTheMachineFrame)
{
    auto analysis = Analysis();
    // The skewed plane: turned 30 degrees about x, through (0, 0, 50), moved by (1, 2, 0).
    CTransform frame(3);
    frame.RotateAboutAxis(0, std::acos(-1.0) / 6);
    frame.m_origin[2] = 50.0;
    frame.m_offset[0] = 1.0;
    frame.m_offset[1] = 2.0;
    const std::vector<std::array<double, 3>> machine = {{10, 5, 52}, {11.5, 6.25, 53}, {-12, -1, 49.125}};
    std::vector<std::array<double, 3>> inPlane = machine;
    for (auto& p : inPlane)
        frame.Transform(p.data(), 1, p.data());
    MeasRecord skewed = Record("SK", inPlane, 0);
    skewed.m_frame = &frame;

    EXPECT_TRUE(analysis->WriteBcsFile(0, Record("A", {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, 0)));
    EXPECT_TRUE(analysis->WriteBcsFile(1, Record("B", {{0, 0, 0}, {-1.5, 0.25, 100}, {2, 2, 2}, {3, 3, 3}}, 2)));
    EXPECT_TRUE(analysis->WriteBcsFile(2, skewed));

    const std::string expected = "Title: GRENO & TOLVEN " + analysis->GetPathName() +
                                 "\r\n"
                                 "\r\n"  // no TEXT pairs: the second line is empty
                                 "3 0.250000 S/N:UNKNOWN\r\n"
                                 "A\r\n"  // LE index 0: points 0, n-1, ..., 1
                                 "   1.00000    2.00000    3.00000\r\n"
                                 "   7.00000    8.00000    9.00000\r\n"
                                 "   4.00000    5.00000    6.00000\r\n"
                                 "END\r\n"
                                 "B\r\n"  // LE index 2: points 2, 1, 0, 3
                                 "   2.00000    2.00000    2.00000\r\n"
                                 "  -1.50000    0.25000  100.00000\r\n"
                                 "   0.00000    0.00000    0.00000\r\n"
                                 "   3.00000    3.00000    3.00000\r\n"
                                 "END\r\n"
                                 "SK\r\n"
                                 "  10.00000    5.00000   52.00000\r\n"
                                 " -12.00000   -1.00000   49.12500\r\n"
                                 "  11.50000    6.25000   53.00000\r\n"
                                 "END\r\n";
    EXPECT_EQ(ReadTestFile(TestPath("bcs/PART7.BCS")), expected);
}

TEST_F(BcsFileTest, TextPairsAfterTheFirstAndTheSerialNumber)
{
    struct Case {
        std::vector<std::string> keys, values;
        const char* lines;
    } const cases[] = {
        {{"SN", "LOTID", "OP"}, {"4711", "L7", "NIGHT SHIFT"}, "LOTID=L7 OP=NIGHT SHIFT \r\n3 0.250000 S/N:4711\r\n"},
        {{"SERIAL"}, {"X-1"}, "\r\n3 0.250000 S/N:X-1\r\n"},
    };
    for (const Case& c : cases) {
        auto analysis = Analysis();
        analysis->m_textKeys = c.keys;
        analysis->m_textValues = c.values;
        analysis->m_textCount = static_cast<int>(c.keys.size());
        ASSERT_TRUE(analysis->WriteBcsFile(0, Record("A", {{1, 2, 3}}, 0)));
        EXPECT_EQ(ReadTestFile(TestPath("bcs/PART7.BCS")), "Title: GRENO & TOLVEN " + analysis->GetPathName() +
                                                              "\r\n" + c.lines +
                                                              "A\r\n   1.00000    2.00000    3.00000\r\nEND\r\n");
    }
}

// A run started in the analysis's folder names it without a folder: the title still
// gives its full path, and the file is listed among the files the run wrote.
TEST_F(BcsFileTest, TitleGivesTheFullPathAndTheFileIsListed)
{
    WriteTestFile("bcs/PART8.RPT", "");
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(TestPath("bcs"));
    const std::string full = (std::filesystem::current_path() / "PART8.RPT").string();
    CAnalysisFile analysis("PART8.RPT", 0);
    analysis.m_sectionCount = 1;
    const bool ok = analysis.WriteBcsFile(0, Record("A", {{1, 2, 3}}, 0));
    std::filesystem::current_path(cwd);
    ASSERT_TRUE(ok);
    const std::string text = ReadTestFile(TestPath("bcs/PART8.BCS"));
    EXPECT_EQ(text.substr(0, text.find('\r')), "Title: GRENO & TOLVEN " + full);
    EXPECT_EQ(analysis.m_filesWritten, std::vector<std::string>{"PART8.BCS"});
}

// A file of an earlier run is never appended to: only the run that created the
// file at index 0 adds blocks.
TEST_F(BcsFileTest, AppendsOnlyToTheFileThisRunCreated)
{
    const std::string path = WriteTestFile("bcs/PART7.BCS", "OLDER RUN\r\n");
    const MeasRecord a = Record("A", {{1, 2, 3}}, 0);
    auto first = Analysis();
    EXPECT_FALSE(first->WriteBcsFile(1, a));
    EXPECT_EQ(ReadTestFile(path), "OLDER RUN\r\n");

    ASSERT_TRUE(first->WriteBcsFile(0, a));
    ASSERT_TRUE(first->WriteBcsFile(1, a));
    const std::string written = ReadTestFile(path);
    EXPECT_EQ(written.find("OLDER"), std::string::npos);

    auto second = Analysis();
    EXPECT_FALSE(second->WriteBcsFile(2, a));
    EXPECT_EQ(ReadTestFile(path), written);

    // A record without a valid LE point has no block; nothing is written for it.
    MeasRecord bad = a;
    for (int le : {-1, 1}) {
        bad.m_leIndex = le;
        EXPECT_FALSE(first->WriteBcsFile(2, bad));
    }
    EXPECT_EQ(ReadTestFile(path), written);
}

TEST_F(BcsFileTest, FailedCreateLetsNoLaterSectionAppend)
{
    // The target is a folder: the file cannot be created.
    std::filesystem::create_directories(TestPath("bcs/PART7.BCS"));
    auto analysis = Analysis();
    const MeasRecord a = Record("A", {{1, 2, 3}}, 0);
    EXPECT_FALSE(analysis->WriteBcsFile(0, a));
    EXPECT_FALSE(analysis->WriteBcsFile(1, a));
    EXPECT_TRUE(std::filesystem::is_directory(TestPath("bcs/PART7.BCS")));
    // Nothing left behind beside it.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(TestPath("bcs")))
        files += entry.is_regular_file() && entry.path().filename() != "PART7.RPT";
    EXPECT_EQ(files, 0);
}

TEST_F(BcsFileTest, NeverReplacesTheAnalysisFileNamedLikeIt)
{
    auto analysis = Analysis("bcs/PART7.BCS");
    WriteTestFile("bcs/PART7.BCS", "the analysis\n");
    const MeasRecord a = Record("A", {{1, 2, 3}}, 0);
    EXPECT_FALSE(analysis->WriteBcsFile(0, a));
    EXPECT_FALSE(analysis->WriteBcsFile(1, a));
    EXPECT_EQ(ReadTestFile(TestPath("bcs/PART7.BCS")), "the analysis\n");
    ASSERT_EQ(analysis->m_outputFailures.size(), 1u);
    EXPECT_NE(analysis->m_outputFailures[0].reason.find("the analysis file " + TestPath("bcs/PART7.BCS")),
              std::string::npos)
        << analysis->m_outputFailures[0].reason;
    EXPECT_TRUE(analysis->m_filesWritten.empty());
}

TEST(ResultPathTest, CutAtTheFileNamesLastDot)
{
    struct Case {
        const char* path;
        const char* expected;
    } const cases[] = {
        {"/no/such/folder/part7.RPT", "/no/such/folder/part7.BCS"},
        {"/no/such/job.v2/part7", "/no/such/job.v2/part7.BCS"},  // a dot in a folder is no extension
        {"/no/such/folder/a.b.c", "/no/such/folder/a.b.BCS"},
        {"/no/such/folder/.rpt", "/no/such/folder/.rpt.BCS"},  // a leading dot is part of the name
        {"part7.rpt", "part7.BCS"},
    };
    for (const Case& c : cases) {
        CAnalysisFile analysis(c.path, 0);
        EXPECT_EQ(analysis.GetResultPath(".BCS"), c.expected) << c.path;
    }
}

}  // namespace

}  // namespace bcs_file_test
