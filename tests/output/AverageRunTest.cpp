// The averaging run on handmade averaging files: the copied header with its date
// and count lines, blocks paired by position, per-point means, where the reading
// stops and what is then written, and the sample blade averaged back into an
// analysis file that reads and runs.
#include <gtest/gtest.h>

#include <filesystem>

#include "analysis/AnalysisFile.h"
#include "output/AverageRun.h"
#include "tests/datafiles/CaptureSink.h"
#include "tests/output/OutputFixtures.h"

namespace average_run_test {

namespace {

const std::string kHeader =
    "FLAVOR BLADE.FLV\nPART P1_AVG\nNOMINAL BLADE.MTH\nTOLERANCE BLADE.TOL\nRADIUS 0.0\nTEXT AVG_METHOD=NOM\n"
    "CALCS 2\nMAXTHK\nCHORD\nPLATFORM 0\nNUM_SECT 2\n";

// The averaged file's header for count listed files, stamped with the sample date.
std::string OutputHeader(int count)
{
    return "FLAVOR BLADE.FLV\nPART P1_AVG\nDATE 07/17/24 14:30:05\nNOMINAL BLADE.MTH\nTOLERANCE BLADE.TOL\n"
           "RADIUS 0.0\nTEXT AVG_METHOD=NOM\nTEXT SORVI_COUNT=" +
           std::to_string(count) + "\nCALCS 2\nMAXTHK\nCHORD\nPLATFORM 0\nNUM_SECT 2\n";
}

std::string Avg(const std::string& name, const std::string& blocks) { return WriteTestFile(name, kHeader + blocks); }

std::string List(std::initializer_list<std::string> paths)
{
    std::string list;
    for (const std::string& p : paths)
        list += (list.empty() ? "" : "\r\n") + p;
    return list;
}

const std::string kOut = "AVGRUN.RPT";

TEST(AverageRun, OneFileIsRepeatedUnchanged)
{
    const std::string a = Avg("RUN_A.AVG", "S1 2\n1.0 2.0 3.0\n4.5 5.5 6.5\nS2 1\n-1.0 -2.0 10.0\n");
    ASSERT_TRUE(AverageFiles(TestPath(kOut), a, outfix::SampleDate()));
    EXPECT_EQ(ReadTestFile(TestPath(kOut)),
              OutputHeader(1) + "SECTION S1 2\n1.000000 2.000000 3.000000\n4.500000 5.500000 6.500000\n"
                                "SECTION S2 1\n-1.000000 -2.000000 10.000000\n");
}

// Blocks pair by position (the first file's names stay) and points by index; each
// point is the mean of the files that gave it.
TEST(AverageRun, BlocksPairByPositionAndPointsByTheFilesThatGaveThem)
{
    const std::string a = Avg("RUN_A.AVG", "S1 3\n1 1 0\n2 2 0\n3 3 0\nS2 1\n10 10 10\n");
    const std::string b = Avg("RUN_B.AVG", "S2 1\n30 30 30\nS1 2\n3 3 0\n4 4 0\n");  // order swapped
    const std::string c = Avg("RUN_C.AVG", "X 2\n5 5 0\n6 6 0\nY 1\n20 20 20\n");
    ASSERT_TRUE(AverageFiles(TestPath(kOut), List({a, b, c}), outfix::SampleDate()));
    EXPECT_EQ(ReadTestFile(TestPath(kOut)),
              OutputHeader(3) + "SECTION S1 3\n"
                                "12.000000 12.000000 10.000000\n"  // (1 + 30 + 5) / 3 and so on
                                "4.000000 4.000000 0.000000\n"     // (2 + 6) / 2: file B's block had one point
                                "3.000000 3.000000 0.000000\n"     // only file A had it
                                "SECTION S2 1\n"
                                "11.000000 11.000000 10.000000\n");  // (10 + 3 + 20) / 3
}

TEST(AverageRun, CountHoldsEveryListedPathAndAMissingFileStopsTheReading)
{
    CaptureSink sink;
    const std::string a = Avg("RUN_A.AVG", "S1 1\n1 1 1\nS2 1\n2 2 2\n");
    const std::string b = Avg("RUN_B.AVG", "S1 1\n9 9 9\nS2 1\n9 9 9\n");
    const std::string missing = TestPath("RUN_MISSING.AVG");
    ASSERT_TRUE(AverageFiles(TestPath(kOut), List({a, missing, b}), outfix::SampleDate()));
    EXPECT_EQ(ReadTestFile(TestPath(kOut)),
              OutputHeader(3) + "SECTION S1 1\n1.000000 1.000000 1.000000\nSECTION S2 1\n2.000000 2.000000 2.000000\n");
    ASSERT_EQ(sink.Ids(), std::vector<int>{10156});
    EXPECT_NE(sink.shown[0].text.find(missing), std::string::npos);
}

// What stops a file: a later file's short header stops the reading (named); a bad
// block header ends only that file; a point line without three numbers adds nothing
// and a point no file gave is left out.
TEST(AverageRun, MalformedInputsStopOrSkipWithoutCorruptingTheOutput)
{
    CaptureSink sink;
    const std::string a = Avg("RUN_A.AVG", "S1 3\n1 1 1\nnot a point\n3 3 3\nS2 1\n5 5 5\n");
    const std::string b = Avg("RUN_B.AVG", "S1 3\n3 3 3\n4 4 4\n5 5 5\nS2\n99 99 99\n");  // no count: rest skipped
    const std::string shortHeader = WriteTestFile("RUN_SHORT.AVG", "FLAVOR X\nPART Y\nNOMINAL Z\n");
    const std::string c = Avg("RUN_C.AVG", "S1 1\n50 50 50\nS2 1\n50 50 50\n");
    ASSERT_TRUE(AverageFiles(TestPath(kOut), List({a, b, shortHeader, c}), outfix::SampleDate()));
    EXPECT_EQ(ReadTestFile(TestPath(kOut)), OutputHeader(4) + "SECTION S1 3\n"
                                                              "2.000000 2.000000 2.000000\n"
                                                              "4.000000 4.000000 4.000000\n"
                                                              "4.000000 4.000000 4.000000\n"
                                                              "SECTION S2 1\n5.000000 5.000000 5.000000\n");
    ASSERT_EQ(sink.Ids(), std::vector<int>{10999});
    EXPECT_NE(sink.shown[0].text.find("RUN_SHORT.AVG\", line 4"), std::string::npos);

    const std::string gap = Avg("RUN_GAP.AVG", "S1 2\nx\ny\nS2 1\n1 2 3\n");
    ASSERT_TRUE(AverageFiles(TestPath(kOut), gap, outfix::SampleDate()));
    EXPECT_EQ(ReadTestFile(TestPath(kOut)), OutputHeader(1) + "SECTION S2 1\n1.000000 2.000000 3.000000\n");
}

// Nothing read up to the blocks: no output (an older file stays), a message names
// the file, and the caller keeps its dialog open.
TEST(AverageRun, NoInputReadWritesNothing)
{
    struct Case {
        const char* label;
        std::string list;
        int message;
    };
    const std::string hugeCalcs = WriteTestFile("RUN_HUGE.AVG", "F\nP\nN\nT\nR\nM\nCALCS 2000000000\nX\n");
    const std::string noBlank = WriteTestFile("RUN_NOBLANK.AVG", "F\nP\nN\nT\nR\nM\nCALCS 0\nPLATFORM 0\nNUM_SECT\n");
    const std::string hugeSections =
        WriteTestFile("RUN_HUGESECT.AVG", "F\nP\nN\nT\nR\nM\nCALCS 0\nPLATFORM 0\nNUM_SECT 999999999\n");
    const std::string good = Avg("RUN_A.AVG", "S1 1\n1 1 1\nS2 1\n2 2 2\n");
    // An averaging file saved as UTF-16 is named for what it is.
    std::string wideText = "\xFF\xFE";
    for (const char ch : ReadTestFile(good)) {
        wideText += ch;
        wideText += '\0';
    }
    const std::string wide = WriteTestFile("RUN_WIDE.AVG", wideText);
    for (const Case& c : {Case {"missing first", List({TestPath("RUN_NONE.AVG"), good}), 10156},
                          Case {"UTF-16 first", List({wide, good}), 10887},
                          Case {"empty list", "", 10156}, Case {"CALCS too large", hugeCalcs, 10999},
                          Case {"NUM_SECT without count", noBlank, 10999},
                          Case {"NUM_SECT too large", hugeSections, 10999}}) {
        SCOPED_TRACE(c.label);
        CaptureSink sink;
        WriteFileAtomic(TestPath(kOut), "older");
        EXPECT_FALSE(AverageFiles(TestPath(kOut), c.list, outfix::SampleDate()));
        EXPECT_EQ(ReadTestFile(TestPath(kOut)), "older");
        EXPECT_EQ(sink.Ids(), std::vector<int>{c.message});
    }
    // An output that cannot be created: nothing read, no message.
    CaptureSink sink;
    EXPECT_FALSE(AverageFiles(TestPath("no-such-folder/OUT.RPT"), good, outfix::SampleDate()));
    EXPECT_TRUE(sink.shown.empty());
    // An output that is one of the files averaged (by name, a link, another spelling):
    // written at the end, it would replace it. Refused before anything is read.
    std::filesystem::remove(TestPath("RUN_LINK.AVG"));
    std::filesystem::create_symlink("RUN_A.AVG", TestPath("RUN_LINK.AVG"));
    const std::string before = ReadTestFile(good);
    for (const std::string& output : {good, TestPath("RUN_LINK.AVG"), TestPath("./RUN_A.AVG")}) {
        SCOPED_TRACE(output);
        CaptureSink said;
        EXPECT_FALSE(AverageFiles(output, List({good}), outfix::SampleDate()));
        EXPECT_EQ(ReadTestFile(good), before);
        EXPECT_EQ(said.Ids(), std::vector<int>{11193});
    }
}

TEST(AverageRun, SectionSumsAndListJoining)
{
    CAverageSection s("S1", 2);
    s.Add(-1, 5, 5, 5);
    s.Add(2, 5, 5, 5);
    s.Add(0, 1, 2, 3);
    s.Add(0, 3, 4, 5);
    s.Add(1, 7, 7, 7);
    EXPECT_EQ(s.GetFiles(), 2);
    s.Average();
    std::string text;
    s.FormatPoint(0, text);
    EXPECT_EQ(text, "2.000000 3.000000 4.000000\n");
    s.FormatPoint(1, text);
    EXPECT_EQ(text, "7.000000 7.000000 7.000000\n");
    s.FormatPoint(2, text);
    EXPECT_EQ(text, "");

    EXPECT_EQ(CountListedPaths(""), 1);
    EXPECT_EQ(CountListedPaths("a\r\nb\r\nc"), 3);
    EXPECT_EQ(AppendListedPaths("", {"/x/A.AVG", "/x/B.AVG", "/x/A.AVG"}), "/x/A.AVG\r\n/x/B.AVG");
    EXPECT_EQ(AppendListedPaths("/x/A.AVG", {"/x/B.AVG", "/x/A.AVG"}), "/x/A.AVG\r\n/x/B.AVG");
}

// The sample blade with SAVEAVG NOM: its averaging file, listed twice, averages back
// into an analysis file that reads, prepares and calculates.
TEST(AverageRun, SampleAveragesBackIntoAnAnalysisThatRuns)
{
    const std::string folder = CopySampleAnalysis("avgsample");
    ASSERT_FALSE(folder.empty());
    CAnalysisFile a(folder + "BLADE.RPT", 1);
    ASSERT_TRUE(a.Read()) << a.GetErrorText();
    int failed = 0;
    ASSERT_TRUE(a.PrepareSections(failed)) << a.GetErrorText();
    a.Calculate();
    a.m_flavor->m_options[CFlavorFile::OPT_SAVEAVG] = 1;
    a.m_flavor->m_options[CFlavorFile::OPT_SAVEDP] = 0;  // no results database here
    a.WriteOutputs();
    ASSERT_TRUE(a.m_outputFailures.empty());
    const std::string avg = folder + "BLADE.AVG";
    ASSERT_TRUE(FileExists(avg));

    const std::string out = folder + "BLADE_MEAN.RPT";
    ASSERT_TRUE(AverageFiles(out, avg + "\r\n" + avg, outfix::SampleDate()));
    CAnalysisFile mean(out, 0);
    ASSERT_TRUE(mean.Read()) << mean.GetErrorText();
    EXPECT_EQ(mean.m_partName, "SAMPLE-BLADE_AVG");
    EXPECT_EQ(mean.m_sectionCount, a.m_sectionCount);
    EXPECT_EQ(mean.m_calcCount, a.m_calcCount);
    ASSERT_TRUE(mean.PrepareSections(failed)) << mean.GetErrorText();
    EXPECT_TRUE(mean.Calculate());
}

}  // namespace

}  // namespace average_run_test
