// The report header file as the editor reads and writes it: the encoding rule (valid UTF-8
// is UTF-8, anything else Latin-1, written back as it was read), nine LF lines, a cell on
// one line, and a failed write that leaves the old file as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>

#include "WithoutFileOverride.h"
#include "platform/Folders.h"
#include "platform/TextFile.h"
#include "report/HeaderFile.h"

namespace header_file_test {

namespace {

std::string Folder(const std::string& name)
{
    const std::string folder = GetTempFolder() + name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    return folder + "/";
}

std::string Bytes(const std::string& path)
{
    std::string bytes;
    ReadFileBytes(path, bytes);
    return bytes;
}

}  // namespace

TEST(HeaderFileEncoding, ReadThenWrittenBackKeepsTheFilesEncoding)
{
    struct Case {
        std::string bytes;      // the file as found
        HeaderEncoding encoding;
        std::string cell0;      // cell 0 as the editor shows it (UTF-8)
        std::string written;    // the file written back unchanged
        const char* why;
    };
    const std::string eight(8, '\n');
    const Case cases[] = {
        {"Caf\xE9\n", HeaderEncoding::Latin1, "Caf\xC3\xA9", "Caf\xE9\n" + eight, "a Latin-1 byte stays one byte"},
        {"Caf\xC3\xA9\n", HeaderEncoding::Utf8, "Caf\xC3\xA9", "Caf\xC3\xA9\n" + eight, "UTF-8 stays UTF-8"},
        {"\xC3\xA9\n\xE9\n", HeaderEncoding::Latin1, "\xC3\x83\xC2\xA9", "\xC3\xA9\n\xE9\n" + std::string(7, '\n'),
         "one line that is no UTF-8 makes the whole file Latin-1"},
        {"Part <PART>\r\nx\r\n", HeaderEncoding::Utf8, "Part <PART>", "Part <PART>\nx\n" + std::string(7, '\n'),
         "plain ASCII with CR LF: read as LF, written with LF"},
        {"\xFE\xFE\x80\n", HeaderEncoding::Latin1, "\xC3\xBE\xC3\xBE\xC2\x80", "\xFE\xFE\x80\n" + eight,
         "bytes above 127 that no UTF-8 starts with"},
        {"\xEF\xBB\xBFPart\n", HeaderEncoding::Utf8, "Part", "Part\n" + eight, "a byte-order mark is read past"},
        {"\xEF\xBB\xBF\xEF\xBB\xBF\x10\n", HeaderEncoding::Utf8, "\xEF\xBB\xBF\x10",
         "\xEF\xBB\xBF\xEF\xBB\xBF\x10\n" + eight, "a second mark is the cell's text and is kept"},
        {std::string("\xEF\xBB\xBF" "A\0B\0\n", 8), HeaderEncoding::Utf8, std::string("A\0B\0", 4),
         std::string("\xEF\xBB\xBF" "A\0B\0\n", 8) + eight, "a first cell that would read as UTF-16 is kept behind a mark"},
    };
    const std::string folder = Folder("encoding");
    for (const Case& c : cases) {
        const std::string path = folder + "case.hdr";
        ASSERT_TRUE(WriteFileAtomic(path, c.bytes));
        HeaderCells cells;
        HeaderEncoding encoding{};
        ASSERT_TRUE(ReadHeaderFile(path, cells, &encoding)) << c.why;
        EXPECT_EQ(encoding, c.encoding) << c.why;
        const HeaderCells shown = HeaderCellsToUtf8(cells, encoding);
        EXPECT_EQ(shown[0], c.cell0) << c.why;
        ASSERT_TRUE(WriteHeaderFile(path, shown, encoding)) << c.why;
        EXPECT_EQ(Bytes(path), c.written) << c.why;
    }
}

TEST(HeaderFileEncoding, AMissingFileIsANewUtf8File)
{
    HeaderCells cells;
    cells.fill("stale");
    HeaderEncoding encoding = HeaderEncoding::Latin1;
    EXPECT_FALSE(ReadHeaderFile(GetTempFolder() + "none.hdr", cells, &encoding));
    EXPECT_EQ(encoding, HeaderEncoding::Utf8);
    for (const std::string& cell : cells)
        EXPECT_EQ(cell, "");
}

// UTF-16 text would fill the cells with stray bytes (the mark's, then a zero between
// letters): it is not read, and unlike a missing file it is said to be UTF-16 text, so
// that no caller takes it for a new file.
TEST(HeaderFileEncoding, Utf16TextIsNotReadAndSaidToBeUtf16)
{
    using namespace std::string_literals;
    const struct {
        std::string bytes;  // "-": no file
        bool utf16;
    } cases[] = {
        {"\xFF\xFE" "S\0o\0r\0v\0i\0\n\0"s, true},
        {"\0S\0o\0r\0v\0i\0\n"s, true},  // big-endian without a mark
        {"-", false},
    };
    const std::string path = Folder("wide-header") + "wide.hdr";
    for (const auto& c : cases) {
        std::filesystem::remove(path);
        if (c.bytes != "-") {
            ASSERT_TRUE(WriteFileAtomic(path, c.bytes));
        }
        HeaderCells cells;
        cells.fill("stale");
        bool utf16 = !c.utf16;
        EXPECT_FALSE(ReadHeaderFile(path, cells, nullptr, &utf16));
        EXPECT_EQ(utf16, c.utf16);
        EXPECT_EQ(cells, HeaderCells{});
    }
}

TEST(HeaderFileWrite, NineLinesEachCellOnOneLine)
{
    struct Case {
        HeaderCells cells;
        HeaderEncoding encoding;
        std::string written;
        const char* why;
    };
    const Case cases[] = {
        {{}, HeaderEncoding::Utf8, std::string(9, '\n'), "nine empty cells: nine line ends"},
        {{"a\nb", "c\r\nd", "e\rf", "\n", "x\n\ny"}, HeaderEncoding::Utf8, "a b\nc d\ne f\n \nx  y\n\n\n\n\n",
         "each line break one blank, so no later cell moves"},
        {{"Caf\xC3\xA9", "\xE2\x82\xAC 5"}, HeaderEncoding::Latin1, "Caf\xC3\xA9\n\xE2\x82\xAC 5\n\n\n\n\n\n\n\n",
         "a character Latin-1 cannot hold makes the file UTF-8, losing nothing"},
        {{"Caf\xC3\xA9"}, HeaderEncoding::Latin1, "Caf\xE9\n\n\n\n\n\n\n\n\n", "Latin-1 kept when it can hold the text"},
    };
    const std::string folder = Folder("write");
    for (const Case& c : cases) {
        const std::string path = folder + "out.hdr";
        std::string reason;
        ASSERT_TRUE(WriteHeaderFile(path, c.cells, c.encoding, &reason)) << c.why << ": " << reason;
        EXPECT_EQ(Bytes(path), c.written) << c.why;
        HeaderCells back;
        ASSERT_TRUE(ReadHeaderFile(path, back));
        EXPECT_EQ(back[8], "") << c.why;
    }
}

TEST(HeaderFileWrite, AFailedWriteKeepsTheOldFileAndLeavesNothingBehind)
{
    const std::string folder = Folder("locked");
    const std::string path = folder + "old.hdr";
    const std::string old = "Left\r\nCentre\r\nRight\r\n\xE9\n";
    ASSERT_TRUE(WriteFileAtomic(path, old));
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    bool written = false;
    std::string reason;
    bool holds = false;
    {
        CWithoutFileOverride guard;
        holds = guard.Holds();
        written = WriteHeaderFile(path, HeaderCells{"new"}, HeaderEncoding::Utf8, &reason);
    }
    chmod(folder.c_str(), 0700);
    if (!holds)
        GTEST_SKIP() << "the folder cannot be made read-only for this process";
    EXPECT_FALSE(written);
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(Bytes(path), old);
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++entries;
    EXPECT_EQ(entries, 1);

    // A folder where the file should be: refused, the folder untouched.
    std::filesystem::create_directory(folder + "dir.hdr");
    EXPECT_FALSE(WriteHeaderFile(folder + "dir.hdr", HeaderCells{}, HeaderEncoding::Utf8));
    EXPECT_TRUE(std::filesystem::is_directory(folder + "dir.hdr"));
}

}  // namespace header_file_test
