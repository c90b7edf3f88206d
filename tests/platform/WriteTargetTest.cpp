// What a write through CTextFile does to the thing standing at its target, where its
// temporary lives, and which reason a failure gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "OtherUser.h"
#include "TestFiles.h"
#include "platform/Messages.h"
#include "platform/RunInputs.h"
#include "platform/TextFile.h"

namespace write_target_test {

namespace fs = std::filesystem;

namespace {

std::string FreshFolder(const std::string& name)
{
    std::string folder = TestPath(name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder + "/";
}

std::vector<std::string> Entries(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool Write(const std::string& path, const std::string& text, std::string* reason = nullptr)
{
    return WriteFileAtomic(path, text, reason);
}

}  // namespace

TEST(WriteTarget, WhatIsNotAWritableRegularFileIsRefusedWithTheReason)
{
    const std::string dir = FreshFolder("refused");
    fs::create_directory(dir + "folder");
    ASSERT_EQ(mkfifo((dir + "fifo").c_str(), 0644), 0);
    Write(dir + "readonly", "kept\n");
    chmod((dir + "readonly").c_str(), 0444);
    struct Case {
        std::string path;
        std::string reason;
        fs::file_type type;  // still standing there afterwards
    };
    const std::vector<Case> cases = {
        {dir + "folder", FormatMessage(10902), fs::file_type::directory},
        {dir + "fifo", FormatMessage(10902), fs::file_type::fifo},
        // A device node: as root the rename would have replaced it.
        {"/dev/null", FormatMessage(10902), fs::file_type::character},
        // Mode 444 is refused even for root, who may write anything.
        {dir + "readonly", FormatMessage(10903), fs::file_type::regular},
        {dir + "no-such-folder/x", std::strerror(ENOENT), fs::file_type::not_found},
    };
    for (const Case& c : cases) {
        CTextFile f;
        EXPECT_FALSE(f.Open(c.path, CTextFile::Mode::Write)) << c.path;
        EXPECT_FALSE(f.IsOpen());
        EXPECT_EQ(f.GetErrorReason(), c.reason) << c.path;
        std::string reason;
        EXPECT_FALSE(Write(c.path, "new\n", &reason)) << c.path;
        EXPECT_EQ(reason, c.reason) << c.path;
        EXPECT_EQ(fs::symlink_status(c.path).type(), c.type) << c.path;
    }
    EXPECT_EQ(ReadTestFile(dir + "readonly"), "kept\n");
    EXPECT_EQ(Entries(dir), (std::vector<std::string>{"fifo", "folder", "readonly"}));
}

TEST(WriteTarget, ASymbolicLinkIsWrittenThrough)
{
    const std::string dir = FreshFolder("links");
    fs::create_directory(dir + "real");
    Write(dir + "real/file", "old\n");
    chmod((dir + "real/file").c_str(), 0640);
    fs::create_symlink("real/file", dir + "relative");         // relative to the link's folder
    fs::create_symlink(dir + "relative", dir + "chain");       // a link to a link
    fs::create_symlink("real/new-file", dir + "dangling");     // points to nothing yet
    fs::create_symlink("loop-b", dir + "loop-a");
    fs::create_symlink("loop-a", dir + "loop-b");

    ASSERT_TRUE(Write(dir + "relative", "one\n"));
    EXPECT_EQ(ReadTestFile(dir + "real/file"), "one\n");
    ASSERT_TRUE(Write(dir + "chain", "two\n"));
    EXPECT_EQ(ReadTestFile(dir + "real/file"), "two\n");
    ASSERT_TRUE(Write(dir + "dangling", "three\n"));
    EXPECT_EQ(ReadTestFile(dir + "real/new-file"), "three\n");
    for (const char* link : {"relative", "chain", "dangling"})
        EXPECT_TRUE(fs::is_symlink(dir + link)) << link;
    // The replaced file keeps its permissions.
    EXPECT_EQ(fs::status(dir + "real/file").permissions(), fs::perms(0640));

    std::string reason;
    EXPECT_FALSE(Write(dir + "loop-a", "x", &reason));
    EXPECT_EQ(reason, std::strerror(ELOOP));
    // Temporaries lived beside the files replaced, and are gone.
    EXPECT_EQ(Entries(dir), (std::vector<std::string>{"chain", "dangling", "loop-a", "loop-b", "real", "relative"}));
    EXPECT_EQ(Entries(dir + "real"), (std::vector<std::string>{"file", "new-file"}));
}

TEST(WriteTarget, NothingStandsBesideTheTargetBeforeWritingBeginsOrAfterItEnds)
{
    const std::string dir = FreshFolder("begin");
    Write(dir + "out", "old\n");
    CTextFile f;
    ASSERT_TRUE(f.Open(dir + "out", CTextFile::Mode::Write));
    EXPECT_EQ(Entries(dir), (std::vector<std::string>{"out"}));
    ASSERT_TRUE(f.WriteString("new\n"));
    EXPECT_EQ(ReadTestFile(dir + "out"), "old\n");
    ASSERT_TRUE(f.Close());
    EXPECT_EQ(ReadTestFile(dir + "out"), "new\n");
    EXPECT_EQ(Entries(dir), (std::vector<std::string>{"out"}));

    // Nothing written at all still makes the (empty) file.
    CTextFile empty;
    ASSERT_TRUE(empty.Open(dir + "empty", CTextFile::Mode::Write));
    EXPECT_TRUE(empty.Close());
    EXPECT_TRUE(fs::is_regular_file(dir + "empty"));
    EXPECT_EQ(fs::file_size(dir + "empty"), 0u);
}

TEST(WriteTarget, StaleTemporariesOfTheTargetAreRemovedAndLiveOnesKept)
{
    const std::string dir = FreshFolder("stale");
    Write(dir + "out.mth", "old\n");
    // Left by processes that no longer run.
    Write(dir + "out.mth.tmp-Ab12Cd", "half");
    Write(dir + "out.mth.tmp-zzzzzz", "");
    // Held (locked) by a writer that still runs; other names are none of our business.
    Write(dir + "out.mth.tmp-LIVE01", "busy");
    int held = open((dir + "out.mth.tmp-LIVE01").c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
    Write(dir + "out.mth.tmp-toolong", "");
    Write(dir + "other.mth.tmp-Ab12Cd", "");

    ASSERT_TRUE(Write(dir + "out.mth", "new\n"));
    EXPECT_EQ(Entries(dir), (std::vector<std::string>{"other.mth.tmp-Ab12Cd", "out.mth", "out.mth.tmp-LIVE01",
                                                      "out.mth.tmp-toolong"}));
    close(held);
    ASSERT_TRUE(Write(dir + "out.mth", "newer\n"));
    EXPECT_EQ(Entries(dir), (std::vector<std::string>{"other.mth.tmp-Ab12Cd", "out.mth", "out.mth.tmp-toolong"}));
    EXPECT_EQ(ReadTestFile(dir + "out.mth"), "newer\n");
}

// Only the name tells a leftover: a file the run reads that bears such a name (a recipe
// called so, a second name of the header file) is no leftover, and the clean-up asks the
// run before it removes anything. A true leftover beside them still goes.
TEST(WriteTarget, TheCleanUpOfLeftoversNeverRemovesAFileTheRunReads)
{
    const std::string dir = FreshFolder("stale-inputs");
    Write(dir + "BLADE.CSV.tmp-abc123", "CALCS 1\nBOWX\n");
    Write(dir + "HDR.HDR", "Sorvi blade\n");
    fs::create_hard_link(dir + "HDR.HDR", dir + "BLADE.CSV.tmp-HDR001");
    Write(dir + "BLADE.CSV.tmp-Ab12Cd", "half");
    CRunInputs run(CRunInputs::kAnalysisRefusal);
    run.Add(CRunInputs::Kind::kRecipe, dir + "BLADE.CSV.tmp-abc123");
    run.Add(CRunInputs::Kind::kHeaderFile, dir + "HDR.HDR");

    CTextFile file;
    ASSERT_TRUE(file.Open(dir + "BLADE.CSV", CTextFile::Mode::Write, &run));
    file.WriteString("table\n");
    ASSERT_TRUE(file.Close());
    EXPECT_EQ(Entries(dir), (std::vector<std::string>{"BLADE.CSV", "BLADE.CSV.tmp-HDR001", "BLADE.CSV.tmp-abc123",
                                                      "HDR.HDR"}));
    EXPECT_EQ(ReadTestFile(dir + "BLADE.CSV.tmp-abc123"), "CALCS 1\nBOWX\n");
    EXPECT_EQ(ReadTestFile(dir + "BLADE.CSV"), "table\n");
}

TEST(WriteTarget, AWriteThatFailsGivesTheSystemsReasonAndKeepsTheOldFile)
{
    const std::string dir = FreshFolder("toolarge");
    Write(dir + "out", "old\n");
    // A file size limit makes the write itself fail, as a full disk would.
    struct rlimit before {};
    getrlimit(RLIMIT_FSIZE, &before);
    struct rlimit small = before;
    small.rlim_cur = 4096;
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string reason;
    bool ok = Write(dir + "out", std::string(100000, 'x'), &reason);
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(ok);
    EXPECT_EQ(reason, std::strerror(EFBIG));
    EXPECT_EQ(ReadTestFile(dir + "out"), "old\n");
    EXPECT_EQ(Entries(dir), (std::vector<std::string>{"out"}));

    // A folder the user may not write to.
    int rc = RunAsUnprivilegedUser([](const std::string& folder) {
        std::string locked = folder + "/locked";
        if (mkdir(locked.c_str(), 0555) != 0)
            return 1;
        std::string why;
        if (WriteFileAtomic(locked + "/out", "x", &why) || why != std::strerror(EACCES))
            return 2;
        return 0;
    });
    if (rc < 0)
        GTEST_SKIP() << "no unprivileged user to run as";
    EXPECT_EQ(rc, 0);
}

// The mode of a new file is 0666 less the umask, on every thread: reading the mask
// for a write must not set it aside even for a moment, or a file another thread makes
// meanwhile (a result file of another section, the database's journal) is 0666.
TEST(WriteTarget, NewFilesTakeTheUmaskWhileOtherThreadsWrite)
{
    const std::string dir = FreshFolder("umask");
    const std::string busy = FreshFolder("umask-busy");
    const mode_t before = umask(027);
    std::atomic<bool> done = false;
    // Reads the mask over and over: a write begun and dropped, nothing on disk.
    std::thread reader([&] {
        while (!done) {
            CTextFile f;
            if (f.Open(busy + "scratch", CTextFile::Mode::Write))
                f.WriteString("x");
        }
    });
    std::vector<std::thread> writers;
    for (int t = 0; t < 8; ++t)
        writers.emplace_back([&dir, t] {
            for (int k = 0; k < 300; ++k) {
                const std::string name = dir + std::to_string(t) + "-" + std::to_string(k);
                if (k % 30 == 0) {
                    WriteFileAtomic(name + ".txt", "x");
                } else {
                    const int fd = open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
                    if (fd >= 0)
                        close(fd);
                }
            }
        });
    for (std::thread& w : writers)
        w.join();
    done = true;
    reader.join();
    umask(before);

    int files = 0;
    std::vector<std::string> wrong;
    for (const auto& e : fs::directory_iterator(dir)) {
        struct stat st {};
        ASSERT_EQ(stat(e.path().c_str(), &st), 0);
        ++files;
        if ((st.st_mode & 07777) != 0640)
            wrong.push_back(e.path().filename().string());
    }
    EXPECT_EQ(files, 8 * 300);
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " files of another mode, the first " << wrong.front();
    EXPECT_EQ(Entries(busy), std::vector<std::string>{});
}

}  // namespace write_target_test
