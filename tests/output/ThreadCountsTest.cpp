// The analysis of a part of several sections gives the same results, files,
// messages and trace lines whatever the number of worker threads: one thread is
// the serial run, and 2 and 8 threads must match it byte for byte, the rows
// that read other rows (root, tip and reference rows, REL and ADJ cells)
// included.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/AnalysisFile.h"
#include "datafiles/NominalFile.h"
#include "geometry/Settings.h"
#include "platform/Messages.h"
#include "samples/generate/BladeShapes.h"
#include "samples/generate/MeasuredShapes.h"
#include "tests/TestFiles.h"

namespace thread_counts_test {

namespace threadcounts {

constexpr int kSectionCount = 8;

// The recipe; without the REL chord angle (which reads the root angle section)
// the root, tip and reference rows fit on the workers too.
std::string Flavor(bool relChordAngle)
{
    return std::string(relChordAngle ? "CALCS 20\n" : "CALCS 19\n") +
           "BOWX\nBOWY\nMAXTHK\nCHORD\nCHDANG\n" + (relChordAngle ? "RELCHDANG\n" : "") +
           "ADJCHDANG\nTWIST\nRELTWIST\nADJTWIST\n"
           "STACKX\nSTACKY\nRELSTACKX\nADJSTACKY\nCENTROIDX\nCENTROIDY\nRELCENTROIDX\nADJCENTROIDY\nAREA\nLERAD\n"
           "BESTFIT1 LSQ CV CC LE TE\nZONEFORM ON\nREPORT DEV\n"
           "SAVECSV ON\nSAVECMM ON\nSAVEMCL ON\nSAVEBESTFIT ON\n";
}

// The part's files in `folder`: model, recipe, tolerances and the analysis file
// (its path). The sections change shape and motion with height; every third is
// measured clockwise, one in two runs.
std::string MakePart(const std::string& folder, bool relChordAngle)
{
    std::vector<sample::NomSection> nominal;
    std::string tolerance = "UNITS MM\nROOTSECT S1\nTIPSECT S8\nREFSECT S4\nLE_OFFSET 1.0\nTE_OFFSET 1.0\n";
    for (const char* key : {"BOWX", "BOWY", "MAXTHK", "CHORD", "CHDANG", "RELCHDANG", "ADJCHDANG", "TWIST",
                            "RELTWIST", "ADJTWIST", "STACKX", "STACKY", "RELSTACKX", "ADJSTACKY", "CENTROIDX",
                            "CENTROIDY", "RELCENTROIDX", "ADJCENTROIDY", "LERAD"})
        tolerance += std::string("SETTOL ") + key + " -0.1 0.1\n";
    tolerance += "SETTOL AREA -1 1\nNUM_SECT " + std::to_string(kSectionCount) + "\n";
    std::string analysis = "FLAVOR PART.FLV\nPART THREADS\nDATE 01/02/24 10:00:00\nNOMINAL PART.MTH\n"
                           "TOLERANCE PART.TOL\nRADIUS 0.5\nNUM_SECT " + std::to_string(kSectionCount) + "\n";
    for (int i = 0; i < kSectionCount; ++i) {
        sample::NomSection s;
        s.name = "S" + std::to_string(i + 1);
        s.z = 6.0 * i;
        s.shape.chord = 36.0 - 0.5 * i;
        s.shape.staggerDeg = 25.0 + 1.5 * i;
        s.shape.pointsPerSide = 90;
        const sample::Profile p = sample::MakeProfile(s.shape);
        s.endLines = "NOSE " + std::to_string(p.le + 1) + "\nTAIL " + std::to_string(p.te + 1) + "\n";
        s.values = 3;
        nominal.push_back(s);
        tolerance += "SECTION " + s.name + "\n";

        sample::MeasuredSection m;
        m.name = s.name;
        m.z = s.z;
        m.shape = s.shape;
        m.shape.pointsPerSide = 140;
        m.motion = {0.02 * i, -0.03 + 0.01 * (i % 3), 0.04 * (i % 4)};
        m.clockwise = i % 3 == 1;
        m.twoRuns = i == 5;
        m.start = 37 * i;
        analysis += sample::MeasuredBlock(m);
    }
    WriteFileAtomic(folder + "PART.NOM", sample::NominalText(nominal, false));
    std::string math = folder + "PART.MTH";
    CNominalFile converted(folder + "PART.NOM", nullptr, "", math);
    if (!converted.IsOK())
        return {};
    WriteFileAtomic(folder + "PART.FLV", Flavor(relChordAngle));
    WriteFileAtomic(folder + "PART.TOL", tolerance);
    WriteFileAtomic(folder + "PART.RPT", analysis);
    return folder + "PART.RPT";
}

// Every message and status text, in the order said.
class RecordingSink : public IMessageSink {
public:
    void ShowMessage(int id, const std::string& text, MessageKind) override
    {
        said += "message " + std::to_string(id) + ": " + text + "\n";
    }
    void SetStatusText(const std::string& text) override { said += "status: " + text + "\n"; }
    std::string said;
};

struct RunResult {
    bool ok = false;
    std::vector<std::vector<CAnalysisCell>> cells;
    std::vector<std::string> files;  // the bytes of every file written, in order
    std::string said;
    std::string trace;
};

RunResult Analyse(int threads, bool relChordAngle)
{
    RunResult result;
    // One folder for every count: the result files name the analysis file.
    const std::string folder = TestPath("threads/");
    std::filesystem::create_directories(folder);
    const std::string path = MakePart(folder, relChordAngle);
    if (path.empty())
        return result;
    RecordingSink sink;
    IMessageSink* previous = SetMessageSink(&sink);
    const int level = DebugLevel;
    DebugLevel = 3;
    DeleteTraceLog();
    {
        CAnalysisFile analysis(path, 1);
        analysis.SetThreadCount(threads);
        int failed = 0;
        result.ok = analysis.Read() && analysis.PrepareSections(failed) && analysis.Calculate();
        if (result.ok) {
            analysis.WriteOutputs();
            result.cells = analysis.m_cells;
            for (const std::string& file : analysis.m_filesWritten)
                result.files.push_back(ReadTestFile(file));
        }
    }
    result.trace = ReadTestFile(GetTraceLogPath());
    DeleteTraceLog();
    DebugLevel = level;
    SetMessageSink(previous);
    result.said = sink.said;
    return result;
}

// The first line where two texts part, or "" when they are the same.
std::string FirstDifference(const std::string& a, const std::string& b)
{
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    if (at == a.size() && at == b.size())
        return {};
    const size_t start = a.rfind('\n', at == 0 ? 0 : at - 1);
    const size_t from = start == std::string::npos ? 0 : start + 1;
    return a.substr(from, a.find('\n', at) - from) + " | " + b.substr(from, b.find('\n', at) - from);
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(ThreadCounts, EveryCountGivesTheSerialRun)
{
    for (const bool relChordAngle : {true, false}) {
        SCOPED_TRACE(relChordAngle ? "with the REL chord angle" : "without the REL chord angle");
        const RunResult serial = Analyse(1, relChordAngle);
        ASSERT_TRUE(serial.ok);
        ASSERT_EQ(serial.cells.size(), static_cast<size_t>(kSectionCount));
        int valid = 0;
        for (const auto& row : serial.cells)
            for (const CAnalysisCell& cell : row)
                valid += cell.m_valid >= 1;
        // Most cells hold a value, so the comparison below compares results.
        EXPECT_GT(valid, kSectionCount * 15);
        ASSERT_GE(serial.files.size(), 4u);  // CMM, CSV, MCL, BFT
        EXPECT_FALSE(serial.trace.empty());

        for (const int threads : {2, 8}) {
            SCOPED_TRACE(threads);
            const RunResult run = Analyse(threads, relChordAngle);
            ASSERT_TRUE(run.ok);
            ASSERT_EQ(run.cells.size(), serial.cells.size());
            for (size_t r = 0; r < run.cells.size(); ++r) {
                ASSERT_EQ(run.cells[r].size(), serial.cells[r].size());
                for (size_t c = 0; c < run.cells[r].size(); ++c) {
                    const CAnalysisCell& a = run.cells[r][c];
                    const CAnalysisCell& b = serial.cells[r][c];
                    EXPECT_EQ(a.m_valid, b.m_valid) << "row " << r << " column " << c;
                    EXPECT_TRUE(SameBits(a.m_actual, b.m_actual) && SameBits(a.m_nominal, b.m_nominal))
                        << "row " << r << " column " << c << ": " << a.m_actual << " against " << b.m_actual;
                }
            }
            ASSERT_EQ(run.files.size(), serial.files.size());
            for (size_t f = 0; f < run.files.size(); ++f)
                EXPECT_EQ(FirstDifference(serial.files[f], run.files[f]), "") << "result file " << f;
            EXPECT_EQ(FirstDifference(serial.said, run.said), "") << "what was said";
            EXPECT_EQ(FirstDifference(serial.trace, run.trace), "") << "the trace log";
        }
    }
}

}  // namespace threadcounts

}  // namespace thread_counts_test
