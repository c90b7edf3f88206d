#include "datafiles/NominalFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "CaptureSink.h"
#include "TestFiles.h"
#include "geometry/Settings.h"
#include "platform/Messages.h"
#include "platform/ParallelRun.h"
#include "samples/generate/BladeShapes.h"

namespace nominal_threads_test {

namespace {

namespace fs = std::filesystem;

// What one conversion leaves: the math file's bytes, the error text, what was
// said and shown in order, and the trace log.
struct Conversion {
    bool ok = false;
    std::string math;
    std::string error;
    std::vector<std::string> said;
    std::string trace;
};

// Converts `nominal` with SORVI_THREADS at `threads` into `name`.MTH, tracing
// everything the conversion traces.
Conversion Convert(const std::string& nominal, int threads, const std::string& name, bool onAWorker = false)
{
    const std::string out = TestPath(name + ".MTH");
    fs::remove(out);
    DeleteTraceLog();
    const int level = DebugLevel;
    DebugLevel = 9;
    setenv("SORVI_THREADS", std::to_string(threads).c_str(), 1);
    Conversion run;
    {
        CaptureSink sink;
        std::string output = out;
        // On a worker, what the conversion says joins the worker's log.
        CMessageLog workerLog;
        std::optional<CMessageCapture> capture;
        if (onAWorker)
            capture.emplace(workerLog);
        const CNominalFile file(nominal, nullptr, "", output);
        capture.reset();
        if (onAWorker) {
            EXPECT_TRUE(sink.status.empty() && sink.shown.empty()) << "said past the worker's log";
        }
        workerLog.Replay(WriteTraceLine);
        run.ok = file.IsOK();
        run.error = file.GetErrorText();
        for (const std::string& s : sink.status)
            run.said.push_back("status: " + s);
        for (const CaptureSink::Shown& s : sink.shown)
            run.said.push_back(std::to_string(s.id) + ": " + s.text);
    }
    unsetenv("SORVI_THREADS");
    DebugLevel = level;
    run.trace = ReadTestFile(GetTraceLogPath());
    if (fs::exists(out))
        run.math = ReadTestFile(out);
    return run;
}

sample::NomSection Section(const std::string& name, double z, double chord, const std::string& endLines = "")
{
    sample::NomSection s;
    s.name = name;
    s.z = z;
    s.shape.chord = chord;
    s.shape.pointsPerSide = 40 + static_cast<int>(z) * 7;
    s.shape.arcPoints = 5;
    s.endLines = endLines;
    return s;
}

// Sections of several sizes and end forms, so that their models take unequal
// times and the workers finish out of order.
std::string SeveralSections(const std::vector<std::string>& more = {})
{
    std::vector<sample::NomSection> sections = {
        Section("S1", 0, 2.0, "NOSE 40\n"), Section("S2", 1, 2.5), Section("S3", 2, 1.5, "NOSE 54\nTAIL 110\n"),
        Section("S4", 3, 3.0), Section("S5", 4, 2.2), Section("S6", 5, 1.8),
    };
    std::string text;
    for (const sample::NomSection& s : sections)
        text += sample::SectionBlock(s);
    for (const std::string& block : more)
        text += block;
    const int count = static_cast<int>(sections.size() + more.size());
    return "UNITS MM\nNUM_SECT " + std::to_string(count) + "\n" + text;
}

void ExpectSameAtEveryThreadCount(const std::string& nominal, const std::string& name)
{
    const Conversion serial = Convert(nominal, 1, name + "1");
    for (int threads : {2, 8}) {
        SCOPED_TRACE(name + " at " + std::to_string(threads) + " threads");
        const Conversion run = Convert(nominal, threads, name + std::to_string(threads));
        EXPECT_EQ(run.ok, serial.ok);
        EXPECT_EQ(run.error, serial.error);
        EXPECT_TRUE(run.math == serial.math) << "the math files differ";
        EXPECT_EQ(run.said, serial.said);
        EXPECT_TRUE(run.trace == serial.trace) << "the trace logs differ";
    }
}

}  // namespace

TEST(NominalThreadsTest, ConversionIsTheSerialOneAtEveryThreadCount)
{
    const Conversion serial = Convert(WriteTestFile("threads.NOM", SeveralSections()), 1, "threads");
    ASSERT_TRUE(serial.ok) << serial.error;
    ASSERT_FALSE(serial.math.empty());
    ASSERT_FALSE(serial.trace.empty());
    ExpectSameAtEveryThreadCount(TestPath("threads.NOM"), "threads");
}

TEST(NominalThreadsTest, ConversionOnAWorkerSaysItAllIntoTheWorkersLog)
{
    const std::string path = WriteTestFile("threads_worker.NOM", SeveralSections());
    const Conversion serial = Convert(path, 1, "threads_worker1");
    const Conversion worker = Convert(path, 8, "threads_worker8", true);
    EXPECT_TRUE(worker.ok) << worker.error;
    EXPECT_TRUE(worker.math == serial.math) << "the math files differ";
    EXPECT_EQ(worker.said, serial.said);
    EXPECT_TRUE(worker.trace == serial.trace) << "the trace logs differ";
}

TEST(NominalThreadsTest, SampleConvertsTheSameAtEveryThreadCount)
{
    const std::string sample = std::string(SORVI_SOURCE_DIR) + "/samples/BLADE.NOM";
    const std::string nominal = TestPath("threads_blade.NOM");
    fs::copy_file(sample, nominal, fs::copy_options::overwrite_existing);
    ExpectSameAtEveryThreadCount(nominal, "threads_blade");
}

// Failures stop where the serial run stops: a section that cannot be modelled
// before a block that cannot be read is the failure reported, whichever is
// worked out first.
TEST(NominalThreadsTest, FirstFailureInSectionOrderIsReported)
{
    // A squared nose naming one point twice cannot be modelled.
    const std::string unmodelled = sample::SectionBlock(Section("BAD", 6, 2.0, "NOSE 40 40 SQUARE\n"));
    const std::string unreadable = "SECTION WORSE 9 0\n";
    const std::string path = WriteTestFile("threads_fail.NOM", SeveralSections({unmodelled, unreadable}));
    const Conversion serial = Convert(path, 1, "threads_fail");
    EXPECT_FALSE(serial.ok);
    EXPECT_NE(serial.error.find("BAD"), std::string::npos) << serial.error;
    EXPECT_TRUE(serial.math.empty());
    ExpectSameAtEveryThreadCount(path, "threads_fail");

    // The unreadable block alone, after sections that convert.
    const std::string path2 = WriteTestFile("threads_fail2.NOM", SeveralSections({unreadable}));
    EXPECT_NE(Convert(path2, 1, "threads_fail2").error.find(path2), std::string::npos);
    ExpectSameAtEveryThreadCount(path2, "threads_fail2");
}

}  // namespace nominal_threads_test
