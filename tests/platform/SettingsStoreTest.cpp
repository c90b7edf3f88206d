#include <gtest/gtest.h>

#include <sys/stat.h>

#include "OtherUser.h"
#include "TestFiles.h"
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
        chmod(path.c_str(), 0600);
        std::string bytes;
        ReadFileBytes(path, bytes);
        return !written && bytes == "[Sorvi]\nKeep=1\n" ? 0 : 1;
    });
    if (rc < 0)
        GTEST_SKIP() << "no unprivileged user to run as";
    EXPECT_EQ(rc, 0);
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

}  // namespace settings_store_test
