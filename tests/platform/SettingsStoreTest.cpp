#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>

#include "OtherUser.h"
#include "TestFiles.h"
#include "platform/Messages.h"
#include "platform/SettingsStore.h"

namespace settings_store_test {

TEST(SettingsStore, WriteNeverDropsSettingsItCouldNotRead)
{
    // A settings file that exists but cannot be read must not be replaced by one holding
    // only the value being written.
    int rc = RunAsUnprivilegedUser([](const std::string& base) {
        std::string path = base + "/Sorvi.ini";
        if (!WriteFileAtomic(path, "[Sorvi]\nKeep=1\n") || chmod(path.c_str(), 0) != 0)
            return 2;
        CSettingsStore store(path);
        bool written = store.Write("Sorvi", "New", "2");
        // Said with the system's reason; its values read as missing.
        const bool said = store.GetReadError() == FormatMessage(11164, {path, "Permission denied"}) &&
                          !store.Read("Sorvi", "Keep").has_value();
        chmod(path.c_str(), 0600);
        std::string bytes;
        ReadFileBytes(path, bytes);
        return !written && said && bytes == "[Sorvi]\nKeep=1\n" ? 0 : 1;
    });
    if (rc < 0)
        GTEST_SKIP() << "no unprivileged user to run as";
    EXPECT_EQ(rc, 0);

    // A folder in its place is no settings file either; a readable or missing file says nothing.
    const std::string folder = TestPath("folder.ini");
    std::filesystem::create_directories(folder);
    CSettingsStore inFolder(folder);
    EXPECT_EQ(inFolder.GetReadError(), FormatMessage(11164, {folder, FormatMessage(10902)}));
    EXPECT_FALSE(inFolder.Write("Sorvi", "New", "2"));
    EXPECT_TRUE(std::filesystem::is_directory(folder) && std::filesystem::is_empty(folder));
    EXPECT_EQ(CSettingsStore(TestPath("no-such.ini")).GetReadError(), "");
    EXPECT_EQ(CSettingsStore(WriteTestFile("plain.ini", "[Sorvi]\nA=1\n")).GetReadError(), "");
}

TEST(SettingsStore, AUtf16FileIsNeverReplacedAndNamesThatWouldNotReadBackAreKept)
{
    using namespace std::string_literals;
    // Saved as UTF-16 by an editor: its values cannot be read, so it is left alone.
    const std::string wide = "\xFF\xFE" "[\0S\0]\0\n\0"s;
    const std::string path = WriteTestFile("wide.ini", wide);
    CSettingsStore store(path);
    EXPECT_FALSE(store.Write("Sorvi", "New", "2"));
    EXPECT_EQ(ReadTestFile(path), wide);

    // A section name that would begin the rewritten file with bytes read as UTF-16.
    const std::string odd = "; comment\n[\0X\0]\nKey=1\n"s;
    const std::string oddPath = WriteTestFile("odd.ini", odd);
    CSettingsStore oddStore(oddPath);
    ASSERT_TRUE(oddStore.Write("Sorvi", "New", "2"));
    CSettingsStore again(oddPath);
    EXPECT_EQ(again.Read("\0X\0"s, "Key"), "1");
    EXPECT_EQ(again.Read("Sorvi", "New"), "2");
}

TEST(SettingsStore, MissingFileStartsEmptyAndKeepsOtherValues)
{
    std::string path = TestPath("store-new.ini");
    CSettingsStore store(path);
    EXPECT_FALSE(store.Read("Sorvi", "A").has_value());
    ASSERT_TRUE(store.Write("Sorvi", "A", "1"));
    ASSERT_TRUE(store.Write("Other", "B", " 2 "));
    ASSERT_TRUE(store.Write("sorvi", "a", "3"));
    EXPECT_EQ(store.Read("Sorvi", "A").value_or(""), "3");
    EXPECT_EQ(store.Read("Other", "B").value_or(""), " 2 ");
    EXPECT_EQ(ReadTestFile(path), "[Sorvi]\nA=3\n[Other]\nB= 2 \n");
}

TEST(SettingsStore, WriteGoesWhereReadLooks)
{
    // A hand-edited file may hold the section twice (names match without regard to case):
    // a written value must be the one read back.
    std::string path = WriteTestFile("store-twice.ini", "[Sorvi]\nA=1\n[SORVI]\nB=2\n");
    CSettingsStore store(path);
    ASSERT_TRUE(store.Write("Sorvi", "A", "5"));
    EXPECT_EQ(store.Read("Sorvi", "A").value_or(""), "5");
    ASSERT_TRUE(store.Write("Sorvi", "C", "6"));
    EXPECT_EQ(store.Read("Sorvi", "C").value_or(""), "6");
    EXPECT_EQ(store.Read("Sorvi", "B").value_or(""), "2");
}

TEST(SettingsStore, FileIsReadableByItsUserOnly)
{
    // The file holds password hashes: after any write only its user may read it, also
    // when it was readable by others before.
    auto mode = [](const std::string& path) {
        struct stat st {};
        return stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
    };
    std::string fresh = TestPath("store-mode-new.ini");
    ASSERT_TRUE(CSettingsStore(fresh).Write("Sorvi", "A", "1"));
    EXPECT_EQ(mode(fresh), 0600);

    std::string open = WriteTestFile("store-mode-open.ini", "[Sorvi]\nA=1\n");
    ASSERT_EQ(chmod(open.c_str(), 0644), 0);
    ASSERT_TRUE(CSettingsStore(open).Write("Sorvi", "B", "2"));
    EXPECT_EQ(mode(open), 0600);
    EXPECT_EQ(ReadTestFile(open), "[Sorvi]\nA=1\nB=2\n");
}

// Sets a file's access and modification times to an hour ago, as a file long
// settled has them.
void MakeOld(const std::string& path)
{
    const timespec old[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), old, 0), 0);
}

// Writes bytes over the start of the file in place (the same file, size kept).
void Overwrite(const std::string& path, const char* bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "r+");
    ASSERT_NE(f, nullptr);
    std::fputs(bytes, f);
    std::fclose(f);
}

TEST(SettingsStore, ReadSeesEveryChangeMadeByOthers)
{
    // What a read keeps must never hide a change to the file, however it is made:
    // renamed over, rewritten in place at the same size, even with its
    // modification time set back, or removed.
    const std::string path = WriteTestFile("store-seen.ini", "[Sorvi]\nA=1\n");
    MakeOld(path);
    CSettingsStore store(path);
    EXPECT_EQ(store.Read("Sorvi", "A").value_or(""), "1");
    EXPECT_EQ(store.Read("Sorvi", "A").value_or(""), "1");

    Overwrite(path, "[Sorvi]\nA=2\n");
    EXPECT_EQ(store.Read("Sorvi", "A").value_or(""), "2");
    MakeOld(path);
    EXPECT_EQ(store.Read("Sorvi", "A").value_or(""), "2");
    Overwrite(path, "[Sorvi]\nA=3\n");
    MakeOld(path);  // only the change time tells now
    EXPECT_EQ(store.Read("Sorvi", "A").value_or(""), "3");

    ASSERT_TRUE(WriteFileAtomic(path, "[Sorvi]\nA=4\n"));
    EXPECT_EQ(store.Read("Sorvi", "A").value_or(""), "4");
    ASSERT_TRUE(CSettingsStore(path).Write("Sorvi", "A", "5"));
    EXPECT_EQ(store.Read("Sorvi", "A").value_or(""), "5");
    ASSERT_EQ(unlink(path.c_str()), 0);
    EXPECT_FALSE(store.Read("Sorvi", "A").has_value());
}

TEST(SettingsStore, ReadSeesTheStoresOwnWrites)
{
    const std::string path = WriteTestFile("store-own.ini", "[Sorvi]\nA=1\n");
    MakeOld(path);
    CSettingsStore store(path);
    EXPECT_EQ(store.Read("Sorvi", "A").value_or(""), "1");
    ASSERT_TRUE(store.Write("Sorvi", "A", "2"));
    EXPECT_EQ(store.Read("Sorvi", "A").value_or(""), "2");
    ASSERT_TRUE(store.Write("Sorvi", "B", "3"));
    EXPECT_EQ(store.Read("Sorvi", "B").value_or(""), "3");
}

TEST(SettingsStore, WritingTheValueHeldLeavesThePrivateFileAlone)
{
    const std::string path = WriteTestFile("store-same.ini", "[Sorvi]\nA=1\n");
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    MakeOld(path);
    struct stat before {}, after {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    ASSERT_TRUE(CSettingsStore(path).Write("sorvi", "a", "1"));
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
}

}  // namespace settings_store_test
