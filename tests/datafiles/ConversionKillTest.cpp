// A conversion killed at any moment leaves the previous math file as it was or
// the new one complete, and nothing beside it that a later run trips on.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "BoundedWaits.h"
#include "CaptureSink.h"
#include "TestFiles.h"
#include "datafiles/NominalFile.h"
#include "samples/generate/BladeShapes.h"

namespace conversion_kill_test {

namespace fs = std::filesystem;

namespace {

std::string BladeText(int sections)
{
    std::vector<sample::NomSection> blade;
    for (int i = 0; i < sections; ++i) {
        sample::NomSection s;
        s.name = "S" + std::to_string(i + 1);
        s.z = i;
        s.shape.staggerDeg = 20.0 + i;
        s.shape.pointsPerSide = 80;
        blade.push_back(s);
    }
    return sample::NominalText(blade, false);
}

// Runs the conversion in a child process; killed after delay when one is given.
// Returns the child's exit code, -1 when it was killed, -3 when it outlasted a minute.
int ConvertInChild(const std::string& nom, const std::string& mth, std::chrono::microseconds* delay)
{
    pid_t child = fork();
    if (child == 0) {
        CaptureSink quiet;
        std::string out = mth;
        CNominalFile nominal(nom, nullptr, "", out);
        _exit(nominal.IsOK() ? 0 : 1);
    }
    if (child < 0)
        return -2;
    if (delay) {
        usleep(static_cast<useconds_t>(delay->count()));
        kill(child, SIGKILL);
    }
    int status = 0;
    if (!WaitForChild(child, status, 60000))
        return -3;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> Temporaries(const std::string& folder)
{
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().find(".tmp-") != std::string::npos)
            found.push_back(e.path().filename().string());
    return found;
}

}  // namespace

TEST(ConversionKill, KilledRunsLeaveTheOldFileOrTheNewOneAndNoTemporary)
{
    const std::string folder = TestPath("kill");
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string nom = folder + "/BLADE.NOM";
    const std::string mth = folder + "/BLADE.MTH";
    WriteFileAtomic(nom, BladeText(12));

    // The complete result, and how long a whole run takes.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(ConvertInChild(nom, mth, nullptr), 0);
    const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    const std::string complete = ReadTestFile(mth);
    ASSERT_FALSE(complete.empty());
    // Bounded: the kills are spread over at most two seconds of a run.
    const auto span = std::min(whole * 11 / 10, std::chrono::microseconds(2000000));

    const std::string previous = "the previous math file\n";
    int replaced = 0;
    for (int i = 0; i < 20; ++i) {
        WriteFileAtomic(mth, previous);
        auto delay = span * (2 * i + 1) / 40;
        ConvertInChild(nom, mth, &delay);
        const std::string now = ReadTestFile(mth);
        EXPECT_TRUE(now == previous || now == complete) << "killed after " << delay.count() << " us";
        replaced += now == complete;
    }
    // How many kills came after the run had ended depends on the machine's load;
    // the runs below show that a whole run still completes.
    RecordProperty("replaced", replaced);

    // A later run finishes and leaves nothing but its files in the folder.
    ASSERT_EQ(ConvertInChild(nom, mth, nullptr), 0);
    EXPECT_EQ(ReadTestFile(mth), complete);
    EXPECT_EQ(Temporaries(folder), std::vector<std::string>{});
}

}  // namespace conversion_kill_test
