// The lot statistics step of the dispatcher: which characteristics a lot keeps, the
// serial label, when nothing is written, the refusals it reports, and the hand-over
// to the lot chart program (a stand-in that records its arguments).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/datafiles/CaptureSink.h"
#include "tests/output/OutputFixtures.h"

namespace lot_statistics_test {

namespace {

// The lot's texts: LOTID, LOTSEQ, LOTTOTAL, LOTSIZE (an empty value leaves the pair out).
struct Lot {
    std::string id = "A12";
    std::string seq = "7";
    std::string total = "40";
    std::string size = "5";
};

// Sections S1, S2, S3; columns CHORD, MAXTHK-less code 3, BOWX, TWIST; the nominal
// file in folder (or as given when it has no '/'). Cell actual = 0.01 (row + 1) (column + 1) + shift.
std::unique_ptr<CAnalysisFile> LotAnalysis(const std::string& nominal, const Lot& lot, double shift = 0.0,
                                           int writeOutputs = 1)
{
    auto a = outfix::MakeAnalysis({"S1", "S2", "S3"}, {28, 3, 0, 43});
    a->m_nominalFile = nominal;
    a->m_toleranceFile = "/parts/P-100.TOL";
    a->m_writeOutputs = static_cast<uint8_t>(writeOutputs);
    a->m_textKeys = {"OPERATOR", "LOTID", "LOTSEQ", "LOTTOTAL", "LOTSIZE"};
    a->m_textValues = {"SAMPLE", lot.id, lot.seq, lot.total, lot.size};
    a->m_textCount = 5;
    // As the analysis file gives them: lines 7 to 11.
    for (size_t k = 0; k < a->m_textKeys.size(); ++k)
        a->m_textSources.push_back(
            {7 + static_cast<int>(k), "TEXT " + a->m_textKeys[k] + " = " + a->m_textValues[k]});
    int* index[] = {&a->m_lotIdIndex, &a->m_lotSeqIndex, &a->m_lotTotalIndex, &a->m_lotSizeIndex};
    const std::string* value[] = {&lot.id, &lot.seq, &lot.total, &lot.size};
    for (int k = 0; k < 4; ++k)
        *index[k] = value[k]->empty() ? -1 : k + 1;
    for (size_t r = 0; r < a->m_cells.size(); ++r)
        for (size_t c = 0; c < a->m_cells[r].size(); ++c) {
            a->m_cells[r][c].m_nominal = static_cast<double>(c);
            a->m_cells[r][c].m_actual = static_cast<double>(c) + 0.01 * static_cast<double>((r + 1) * (c + 1)) + shift;
        }
    return a;
}

std::string Folder(const std::string& name)
{
    const std::string folder = TestPath(name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

int CountHandOvers()
{
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(GetTempFolder()))
        n += entry.path().extension() == ".mvh" ? 1 : 0;
    return n;
}

// A stand-in for the lot chart program in its own start folder: it records its
// argument count and arguments in Mirvane.args beside it.
class StandIn {
public:
    explicit StandIn(const std::string& name) : m_folder(Folder(name))
    {
        WriteFileAtomic(m_folder + "/Mirvane",
                        "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.args\"\n");
        std::filesystem::permissions(m_folder + "/Mirvane", std::filesystem::perms::owner_all);
        m_previous = GetStartFolder();
        SetStartFolder(m_folder);
    }
    ~StandIn() { SetStartFolder(m_previous); }
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

    // What the program recorded; empty when it did not run within a generous wait.
    std::string WaitForArgs() const
    {
        const std::string path = m_folder + "/Mirvane.args";
        for (int i = 0; i < 600 && !FileExists(path); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::string args = ReadTestFile(path);
        std::filesystem::remove(path);
        return args;
    }

private:
    std::string m_folder;
    std::string m_previous;
};

TEST(LotStatistics, KeepsTheLotCharacteristicsInColumnOrder)
{
    const std::string folder = Folder("lot-columns");
    CaptureSink sink;
    auto a = LotAnalysis(folder + "/P-100.MTH", {});
    a->WriteOutputs();
    const std::string path = folder + "/P-100_A12.STAT";
    EXPECT_EQ(a->m_statFile, path);
    EXPECT_EQ(a->m_filesWritten, std::vector<std::string> {path});
    EXPECT_EQ(a->m_lotSize, 5);
    const std::string text = ReadTestFile(path);
    // CHORD 8, BOWX 14, TWIST 12; code 3 is no lot characteristic.
    EXPECT_NE(text.find("\nP-100\n\n    3    1    3    0\n"
                        "   8  M Dimension (Chord)\n"
                        "  14  X Disp/Lean/Bow\n"
                        "  12  N Angle\n"
                        "   1  A12.007\n"
                        "   8S1                 0.00000\n"
                        "  -0.00500   0.00500   0.00000\n"
                        "   0.01000\n"),
              std::string::npos)
        << text;
    // BOWX of S3 (row 2, column 2): limits around nominal 2, actual 2.09.
    EXPECT_NE(text.find("  14S3                20.00000\n   1.99500   2.00500   2.00000\n   2.09000\n"),
              std::string::npos);
    EXPECT_TRUE(sink.shown.empty());
}

TEST(LotStatistics, WritesNothingWithoutALotOrASafeName)
{
    const std::string folder = Folder("lot-none");
    struct Case {
        const char* why;
        std::string nominal;
        Lot lot;
        std::string part;
        bool reported;  // message 10990
    } cases[] = {
        {"no LOTSIZE", folder + "/P-100.MTH", {"A12", "7", "40", ""}, "P-100", false},
        {"no LOTSEQ", folder + "/P-100.MTH", {"A12", "", "40", "5"}, "P-100", false},
        {"a LOTID with a folder", folder + "/P-100.MTH", {"../A12", "7", "40", "5"}, "P-100", true},
        {"a LOTID with a backslash", folder + "/P-100.MTH", {"A\\12", "7", "40", "5"}, "P-100", true},
        {"a LOTID with a blank", folder + "/P-100.MTH", {"A 12", "7", "40", "5"}, "P-100", true},
        {"a LOTID of dots", folder + "/P-100.MTH", {"..", "7", "40", "5"}, "P-100", true},
        {"a serial label too long to read back", folder + "/P-100.MTH", {std::string(96, 'A'), "7", "40", "5"}, "P-100",
         true},
        {"a PART with a folder", folder + "/P-100.MTH", {}, "x/P-100", true},
        {"an empty PART", folder + "/P-100.MTH", {}, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CaptureSink sink;
        auto a = LotAnalysis(c.nominal, c.lot);
        a->m_partName = c.part;
        a->WriteOutputs();
        EXPECT_TRUE(a->m_statFile.empty());
        EXPECT_TRUE(a->m_filesWritten.empty());
        EXPECT_EQ(sink.Has(10990), c.reported);
        EXPECT_TRUE(std::filesystem::is_empty(folder));
        EXPECT_FALSE(FileExists(TestPath("P-100_A12.STAT")));
    }
}

// The lot's file is kept beside the nominal file where the analysis found it: a math file
// named bare on the NOMINAL line and found beside the analysis file keeps it there, one
// found in the working folder keeps it there ("."). Without a nominal file nothing can be
// kept: said, and kept among the failures.
TEST(LotStatistics, KeptBesideTheNominalFileWhereverItWasFound)
{
    const struct {
        std::string nominal, math, folder;
    } cases[] = {
        {"P-100.MTH", "/parts/lot7/P-100.MTH", "/parts/lot7"},
        {"P-100.MTH", "P-100.MTH", "."},
        {"/parts/P-100.NOM", "", "/parts"},
        {"/P-100.NOM", "", "/"},
        {"P-100.NOM", "", "."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nominal + " " + c.math);
        auto a = LotAnalysis(c.nominal, {"A12", "7", "40", "5"});
        a->m_mathFile = c.math;
        EXPECT_EQ(a->GetLotFolder(), c.folder);
    }
    CaptureSink sink;
    auto none = LotAnalysis("", {"A12", "7", "40", "5"});
    none->WriteLotStatistics();
    EXPECT_EQ(sink.Ids(), std::vector<int> {11192});
    ASSERT_EQ(none->m_outputFailures.size(), 1u);
    EXPECT_TRUE(none->m_statFile.empty());
}

TEST(LotStatistics, RefusalsAreReportedAndTheStoredSerialsStay)
{
    const std::string folder = Folder("lot-refused");
    const std::string path = folder + "/P-100_A12.STAT";
    LotAnalysis(folder + "/P-100.MTH", {"A12", "1", "40", "5"})->WriteLotStatistics();
    const std::string stored = ReadTestFile(path);
    ASSERT_NE(stored.find("   1  A12.001\n"), std::string::npos);

    {
        SCOPED_TRACE("a value wider than its column");
        CaptureSink sink;
        LotAnalysis(folder + "/P-100.MTH", {"A12", "2", "40", "5"}, -1000.0)->WriteLotStatistics();
        ASSERT_EQ(sink.Ids(), std::vector<int> {10992});
        EXPECT_NE(sink.shown[0].text.find("characteristic 8 M Dimension (Chord) in section S1"), std::string::npos)
            << sink.shown[0].text;
        EXPECT_EQ(ReadTestFile(path), stored);
    }
    {
        SCOPED_TRACE("another number of sections");
        CaptureSink sink;
        auto a = LotAnalysis(folder + "/P-100.MTH", {"A12", "2", "40", "5"});
        a->m_sectionCount = 2;
        a->WriteLotStatistics();
        ASSERT_EQ(sink.Ids(), std::vector<int> {10992});
        EXPECT_NE(sink.shown[0].text.find("Number of Sections Changed!"), std::string::npos);
        EXPECT_EQ(ReadTestFile(path), stored);
    }
    // A lot number not written whole: LOTSEQ "3.7" read as 3 would replace serial 3's
    // column. The lot's file stays as it is, the line is named as written, and the
    // refusal is kept among the failures (exit status 1). A LOTTOTAL or LOTSIZE that is
    // no number at all keeps its default (below); one with a tail is refused too.
    {
        const std::string kept = ReadTestFile(path);
        struct Case {
            Lot lot;
            std::string asWritten;  // the line as written, when a comma became a blank
            const char* names;
        } const cases[] = {
            {{"A12", "1.7"}, "", "line 9: the lot statistics are not kept"},
            {{"A12", "1 7"}, "TEXT LOTSEQ = 1,7", "the LOTSEQ value of the line \"TEXT LOTSEQ = 1,7\""},
            {{"A12", "1a"}, "", "\"TEXT LOTSEQ = 1a\" is not a whole number"},
            {{"A12", "one"}, "", "\"TEXT LOTSEQ = one\""},
            {{"A12", "2", "40x"}, "", "line 10: the lot statistics are not kept"},
            {{"A12", "2", "40", "5.0"}, "", "line 11: the lot statistics are not kept"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.names);
            CaptureSink sink;
            auto a = LotAnalysis(folder + "/P-100.MTH", c.lot);
            if (!c.asWritten.empty())
                a->m_textSources[2].asWritten = c.asWritten;
            a->WriteLotStatistics();
            ASSERT_EQ(sink.Ids(), std::vector<int> {11152});
            EXPECT_NE(sink.shown[0].text.find(c.names), std::string::npos) << sink.shown[0].text;
            EXPECT_NE(sink.shown[0].text.find("\"" + path + "\" is left as it was"), std::string::npos);
            ASSERT_EQ(a->m_outputFailures.size(), 1u);
            EXPECT_EQ(a->m_outputFailures[0].path, path);
            EXPECT_EQ(a->m_outputFailures[0].reason, sink.shown[0].text);
            EXPECT_EQ(ReadTestFile(path), kept);
        }
        // The forms a whole number is written in read as before: serial 2 added.
        CaptureSink sink;
        auto a = LotAnalysis(folder + "/P-100.MTH", {"A12", "+002", "40", "5"});
        a->WriteLotStatistics();
        EXPECT_TRUE(sink.Ids().empty());
        EXPECT_NE(ReadTestFile(path).find("   2  A12.002\n"), std::string::npos);
        WriteFileAtomic(path, kept);
    }
    {
        SCOPED_TRACE("a file cut short");
        const std::string cut = stored.substr(0, stored.size() / 2);
        WriteFileAtomic(path, cut);
        CaptureSink sink;
        LotAnalysis(folder + "/P-100.MTH", {"A12", "2", "40", "5"})->WriteLotStatistics();
        ASSERT_EQ(sink.Ids(), std::vector<int> {10992});
        EXPECT_NE(sink.shown[0].text.find("File is Incomplete"), std::string::npos);
        EXPECT_EQ(ReadTestFile(path), cut);
    }
    {
        SCOPED_TRACE("a folder that does not exist");
        CaptureSink sink;
        auto a = LotAnalysis(folder + "/missing/P-100.MTH", {});
        a->WriteLotStatistics();
        ASSERT_EQ(a->m_outputFailures.size(), 1u);
        EXPECT_EQ(a->m_outputFailures[0].path, folder + "/missing/P-100_A12.STAT");
        EXPECT_EQ(sink.Ids(), std::vector<int> {10980});
    }
    // An input named like the lot's file, or like its lock (which the run removes), is
    // neither read as the lot's file nor locked: refused as every result that would
    // replace an input (10981), and kept among the failures (exit status 1).
    const std::string stored2 = ReadTestFile(path);
    for (const std::string& input : {path, path + ".lock"}) {
        SCOPED_TRACE(input);
        if (input != path)
            WriteFileAtomic(input, "TOLERANCE 0.1\n");
        const std::string before = ReadTestFile(input);
        CaptureSink sink;
        auto a = LotAnalysis(folder + "/P-100.MTH", {"A12", "2", "40", "5"});
        a->m_inputs.Add(CRunInputs::Kind::kToleranceFile, input);
        a->WriteLotStatistics();
        EXPECT_EQ(sink.Ids(), std::vector<int> {10981});
        ASSERT_EQ(a->m_outputFailures.size(), 1u);
        EXPECT_EQ(a->m_outputFailures[0].path, input);
        EXPECT_EQ(ReadTestFile(input), before);
        EXPECT_EQ(ReadTestFile(path), stored2);
    }
}

// LOTSIZE 2: the chart starts when the second serial is written, and again on a rerun
// while the file holds two; never from an interactive open or before the lot is full.
TEST(LotStatistics, CompleteLotStartsTheChartProgramInTheStartFolder)
{
    const std::string folder = Folder("lot-chart");
    StandIn program("lot-chart-start");
    const auto run = [&](const char* seq, int writeOutputs) {
        const int before = CountHandOvers();
        auto a = LotAnalysis(folder + "/P-100.MTH", {"A12", seq, "40", "2"}, 0.0, writeOutputs);
        a->WriteOutputs();
        EXPECT_TRUE(a->m_outputFailures.empty());
        return CountHandOvers() - before;
    };
    EXPECT_EQ(run("1", 1), 0);  // one of two
    EXPECT_EQ(run("2", 0), 0);  // interactive: written, not handed over
    ASSERT_EQ(run("2", 1), 1);

    const std::string args = program.WaitForArgs();
    const std::string prefix = "1\n" + GetTempFolder();
    ASSERT_EQ(args.rfind(prefix, 0), 0u) << args;
    const std::string handOver = args.substr(2, args.size() - 3);
    EXPECT_EQ(handOver.substr(handOver.size() - 4), ".mvh");
    EXPECT_EQ(ReadTestFile(handOver), folder + "/P-100_A12.STAT\n/parts/P-100.TOL\n40\n1\n");

    EXPECT_EQ(run("1", 1), 1);  // a rerun of a serial of the full lot
    EXPECT_FALSE(program.WaitForArgs().empty());
}

TEST(LotStatistics, ChartDefaultsAndAMissingProgram)
{
    const std::string folder = Folder("lot-missing");
    const std::string start = Folder("lot-missing-start");
    const std::string previous = GetStartFolder();
    SetStartFolder(start);
    CaptureSink sink;
    const int before = CountHandOvers();
    auto a = LotAnalysis(folder + "/P-100.MTH", {"A12", "1", "many", "1"});
    a->WriteOutputs();
    SetStartFolder(previous);
    // The run goes on: the statistics are written, the failure is logged and no
    // hand-over file is left behind.
    EXPECT_EQ(a->m_filesWritten, std::vector<std::string> {folder + "/P-100_A12.STAT"});
    EXPECT_TRUE(a->m_outputFailures.empty());
    ASSERT_EQ(sink.Ids(), std::vector<int> {10993});
    EXPECT_NE(sink.shown[0].text.find(start + "/Mirvane"), std::string::npos);
    EXPECT_EQ(CountHandOvers(), before);

    // LOTTOTAL not a number: 263 handed over; LOTSIZE not a number: never complete.
    StandIn program("lot-defaults-start");
    auto b = LotAnalysis(Folder("lot-defaults") + "/P-100.MTH", {"A12", "1", "many", "1"});
    b->WriteLotStatistics();
    const std::string args = program.WaitForArgs();
    ASSERT_FALSE(args.empty());
    const std::string handOver = args.substr(2, args.size() - 3);
    EXPECT_NE(ReadTestFile(handOver).find("\n263\n1\n"), std::string::npos);

    auto c = LotAnalysis(Folder("lot-nosize") + "/P-100.MTH", {"A12", "1", "40", "one"});
    const int handOvers = CountHandOvers();
    c->WriteLotStatistics();
    EXPECT_EQ(c->m_lotSize, -47);
    EXPECT_EQ(CountHandOvers(), handOvers);
}

}  // namespace

}  // namespace lot_statistics_test
