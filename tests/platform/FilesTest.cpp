#include <gtest/gtest.h>

#include <sys/stat.h>

#include "OtherUser.h"
#include "TestFiles.h"
#include "platform/BinaryArchive.h"
#include "platform/Folders.h"
#include "platform/Messages.h"
#include "platform/TextFile.h"

namespace files_test {

TEST(TextFile, ReadsLfAndCrLfAndKeepsBytes)
{
    std::string path = WriteTestFile("lines.txt", "one\r\ntwo\n\xe4\xf6 latin\r\n\nlast");
    CTextFile f;
    ASSERT_TRUE(f.Open(path, CTextFile::Mode::Read));
    std::vector<std::string> lines;
    std::string line;
    while (f.ReadString(line))
        lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "\xe4\xf6 latin", "", "last"}));
}

TEST(TextFile, ByteOrderMarkIsSkippedOnlyAtTheVeryStart)
{
    const std::string mark = "\xEF\xBB\xBF";
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {mark + "one\r\ntwo\n", {"one", "two"}},          // the same lines, numbered alike
        {mark, {}},                                         // reads as an empty file
        {mark + "\n", {""}},
        {mark + mark + "x\n", {mark + "x"}},                 // skipped once
        {"one\n" + mark + "two\n", {"one", mark + "two"}},  // later marks are text
        {"\xEF\xBBx\n", {"\xEF\xBBx"}},                   // a part of a mark is text
        {"ab", {"ab"}},                                     // shorter than a mark
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        const std::string path = WriteTestFile("mark.txt", c.bytes);
        CTextFile f;
        ASSERT_TRUE(f.Open(path, CTextFile::Mode::Read));
        std::vector<std::string> lines;
        for (std::string line; f.ReadString(line);)
            lines.push_back(line);
        EXPECT_EQ(lines, c.lines);
        EXPECT_FALSE(f.Failed());
    }
    EXPECT_EQ(ByteOrderMarkSize(mark + "x"), 3u);
    EXPECT_EQ(ByteOrderMarkSize("\xEF\xBB"), 0u);
    EXPECT_EQ(ByteOrderMarkSize("x" + mark), 0u);
}

TEST(TextFile, Utf16TextIsRefusedAtOpenAndSaysSo)
{
    using namespace std::string_literals;
    struct Case {
        std::string bytes;
        bool utf16;
    };
    const Case cases[] = {
        {"\xFF\xFE" "A\0B\0"s, true},  // little-endian with its mark
        {"\xFE\xFF\0A\0B"s, true},   // big-endian with its mark
        {"\xFF\xFE"s, true},           // the mark alone
        {"A\0B\0\n\0"s, true},        // no mark, a zero in every other byte
        {"\0A\0B\0\n"s, true},
        {"AB\0\0"s, false},            // no pattern of UTF-16 text
        {"\xFE\xFE\x80\n"s, false},   // Latin-1 bytes above 127
        {"\xEF\xBB\xBF" "A\n"s, false},  // UTF-8 with its mark
        {"A\0"s, false},                // too short to tell without a mark
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.bytes));
        const std::string path = WriteTestFile("wide.txt", c.bytes);
        CTextFile f;
        EXPECT_EQ(f.Open(path, CTextFile::Mode::Read), !c.utf16);
        EXPECT_EQ(f.IsUtf16(), c.utf16);
        EXPECT_EQ(LooksUtf16(c.bytes), c.utf16);
        if (c.utf16) {
            EXPECT_NE(f.GetErrorReason().find("UTF-16"), std::string::npos) << f.GetErrorReason();
        }
    }
}

TEST(TextFile, WriteReplacesTargetOnlyWhenClosed)
{
    std::string path = WriteTestFile("out.txt", "old\n");
    {
        CTextFile f;
        ASSERT_TRUE(f.Open(path, CTextFile::Mode::Write));
        f.WriteString("new\n");
        EXPECT_EQ(ReadTestFile(path), "old\n");  // nothing visible before the commit
        f.Abandon();
    }
    EXPECT_EQ(ReadTestFile(path), "old\n");
    {
        CTextFile f;
        ASSERT_TRUE(f.Open(path, CTextFile::Mode::Write));
        f.WriteString("half");
        // Destroyed without Close(): an early return on error keeps the old file.
    }
    EXPECT_EQ(ReadTestFile(path), "old\n");
    CTextFile f;
    ASSERT_TRUE(f.Open(path, CTextFile::Mode::Write));
    f.WriteString("new\n");
    EXPECT_TRUE(f.Close());
    EXPECT_EQ(ReadTestFile(path), "new\n");
}

TEST(TextFile, FailedWriteIsReportedAndLeavesNoFile)
{
    CTextFile f;
    EXPECT_FALSE(f.Open(TestPath("no-such-folder/x.txt"), CTextFile::Mode::Write));
    CTextFile full;
    if (full.Open("/dev/full", CTextFile::Mode::Append)) {
        std::string big(1 << 16, 'x');
        full.WriteString(big);
        EXPECT_FALSE(full.Close());
    }
}

TEST(TextFile, AppendAddsToTheEnd)
{
    std::string path = WriteTestFile("log.txt", "a\n");
    CTextFile f;
    ASSERT_TRUE(f.Open(path, CTextFile::Mode::Append));
    f.WriteString("b\n");
    EXPECT_TRUE(f.Close());
    EXPECT_EQ(ReadTestFile(path), "a\nb\n");
}

TEST(BinaryArchive, LittleEndianRoundTripAndCheckedReads)
{
    CBinaryWriter w;
    w.PutInt16(-2);
    w.PutInt32(0x01020304);
    w.PutDouble(1.0);
    const std::string& d = w.Data();
    ASSERT_EQ(d.size(), 14u);
    EXPECT_EQ(d.substr(0, 6), std::string("\xfe\xff\x04\x03\x02\x01", 6));
    EXPECT_EQ(d.substr(6), std::string("\0\0\0\0\0\0\xf0\x3f", 8));

    CBinaryReader r(d);
    int16_t a = 0;
    int32_t b = 0;
    double c = 0;
    EXPECT_TRUE(r.GetInt16(a) && r.GetInt32(b) && r.GetDouble(c));
    EXPECT_EQ(a, -2);
    EXPECT_EQ(b, 0x01020304);
    EXPECT_EQ(c, 1.0);
    EXPECT_EQ(r.Remaining(), 0u);
    int32_t more = 5;
    EXPECT_FALSE(r.GetInt32(more));
    EXPECT_EQ(more, 5);
    EXPECT_TRUE(r.Failed());

    CBinaryReader shortRead(d.data(), 3);
    std::string bytes;
    EXPECT_FALSE(shortRead.GetBytes(4, bytes));
    EXPECT_FALSE(shortRead.GetInt16(a));  // stays failed
}

TEST(Folders, TempFolderIsPrivateAndNamesUseTheFilePartOnly)
{
    std::string t = GetTempFolder();
    ASSERT_EQ(t.back(), '/');
    struct stat st {};
    ASSERT_EQ(stat(t.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0077, 0u);
    EXPECT_EQ(GetProgramFolder().back(), '/');

    EXPECT_EQ(StripExtension("jobs.v2/part7"), "jobs.v2/part7");
    EXPECT_EQ(StripExtension("jobs.v2/part7.NOM"), "jobs.v2/part7");
    EXPECT_EQ(StripExtension("a.b.c"), "a.b");
    EXPECT_EQ(GetFileNamePart("/x/y/z.MTH"), "z.MTH");
}

TEST(TextFile, ReadErrorIsNotTakenForTheEnd)
{
    // A folder opens like a file but cannot be read: that must show as a failure.
    CTextFile f;
    if (!f.Open(TestPath(""), CTextFile::Mode::Read))
        return;  // refused at once: equally sound
    std::string line = "x";
    EXPECT_FALSE(f.ReadString(line));
    EXPECT_TRUE(f.Failed());
    EXPECT_FALSE(f.Close());
}

// An input file may name any path: a FIFO would block the open for good and
// /dev/zero would never end. Only a regular file is read.
TEST(TextFile, ReadsOnlyRegularFiles)
{
    const std::string fifo = TestPath("reader.fifo");
    std::remove(fifo.c_str());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        CTextFile f;
        EXPECT_FALSE(f.Open(path, CTextFile::Mode::Read));
        EXPECT_FALSE(f.IsOpen());
        EXPECT_EQ(f.GetErrorReason(), FormatMessage(10902));
        std::string bytes = "x";
        EXPECT_FALSE(ReadFileBytes(path, bytes));
        EXPECT_EQ(bytes, "");
    }
    std::remove(fifo.c_str());
}

TEST(Folders, TempFolderNeverFallsBackToAFolderOthersControl)
{
    // The user's folder name is taken by a folder anybody can write to, and no private
    // folder can be made beside it: the folder handed out must not be the open one.
    int rc = RunAsUnprivilegedUser([](const std::string& base) {
        std::string tmp = base + "/tmp";
        if (mkdir(tmp.c_str(), 0755) != 0)
            return 2;
        std::string open = tmp + "/sorvi-" + std::to_string(getuid());
        if (mkdir(open.c_str(), 0777) != 0 || chmod(open.c_str(), 0777) != 0 || chmod(tmp.c_str(), 0555) != 0)
            return 2;
        setenv("TMPDIR", tmp.c_str(), 1);
        std::string folder = GetTempFolder();
        std::FILE* f = std::fopen((folder + "bug.out").c_str(), "a");
        if (f)
            std::fclose(f);
        return folder.rfind(open, 0) == 0 || f ? 1 : 0;
    });
    if (rc < 0)
        GTEST_SKIP() << "no unprivileged user to run as";
    EXPECT_EQ(rc, 0);
}

}  // namespace files_test
