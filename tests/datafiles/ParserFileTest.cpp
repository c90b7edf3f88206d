#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

#include "TestFiles.h"
#include "datafiles/ParserFile.h"
#include "platform/Messages.h"

namespace parser_file_test {

TEST(ParserFile, SkipsBlankAndCommentLinesAndKeepsDoubleBang)
{
    // A byte-order mark before the first line changes nothing, line numbers included.
    for (const char* mark : {"", "\xEF\xBB\xBF"}) {
        SCOPED_TRACE(mark);
        std::string path = WriteTestFile(
            "five.txt", std::string(mark) + "!! made by hand\n! remark\n\n   \nUNITS mm\n!!\n!\n  ! indented\r\n");
        CParserFile f(path, "", "");
        ASSERT_TRUE(f.IsOK());
        std::string line;
        ASSERT_TRUE(f.ReadLine(line, false));
        EXPECT_EQ(line, "UNITS mm");
        EXPECT_EQ(f.GetLineCount(), 5);
        ASSERT_TRUE(f.ReadLine(line, true));
        EXPECT_EQ(line, "! INDENTED");
        EXPECT_FALSE(f.ReadLine(line, false));
        EXPECT_EQ(f.GetLineCount(), 8);
        EXPECT_EQ(f.GetCommentLines(), (std::vector<std::string>{"!! made by hand", "!!"}));

        CTextFile out;
        std::string outPath = TestPath("comments.txt");
        ASSERT_TRUE(out.Open(outPath, CTextFile::Mode::Write));
        f.WriteComments(out);
        ASSERT_TRUE(out.Close());
        EXPECT_EQ(ReadTestFile(outPath), "!! made by hand\n!!\n");
    }
}

TEST(ParserFile, RawLineDropsOneTrailingControlCharacter)
{
    std::string path = WriteTestFile("tabs.txt", "ABC\t\nABC\t\t\n");
    CTextFile f;
    ASSERT_TRUE(f.Open(path, CTextFile::Mode::Read));
    std::string line;
    ASSERT_TRUE(CParserFile::ReadRawLine(line, f));
    EXPECT_EQ(line, "ABC");
    ASSERT_TRUE(CParserFile::ReadRawLine(line, f));
    EXPECT_EQ(line, "ABC\t");
}

TEST(ParserFile, RawLineEndsAtANulByte)
{
    // The tolerance file's ROOTANGSECT "\x01\0xS1" was read whole but written back as
    // "\x01", which then read as a blank name: a line ends at its NUL.
    std::string path = WriteTestFile("nul.txt", std::string("ROOTANGSECT \x01\0xS1\nNEXT\n", 23));
    CTextFile f;
    ASSERT_TRUE(f.Open(path, CTextFile::Mode::Read));
    std::string line;
    ASSERT_TRUE(CParserFile::ReadRawLine(line, f));
    EXPECT_EQ(line, "ROOTANGSECT ");
    ASSERT_TRUE(CParserFile::ReadRawLine(line, f));
    EXPECT_EQ(line, "NEXT");
}

TEST(ParserFile, SplitKeyword)
{
    struct Case { std::string line; bool ok; const char* keyword; const char* value; };
    const Case cases[] = {
        {"units\tMM  ", true, "UNITS", "MM  "},
        {"CALCS", true, "CALCS", ""},
        {"a,b c", true, "A,B", "c"},
        {"  Note   Some Text", true, "NOTE", "Some Text"},
        {"   ", false, "", ""},
    };
    for (Case c : cases) {
        std::string k, v;
        EXPECT_EQ(CParserFile::SplitKeyword(c.line, k, v), c.ok) << c.line;
        if (c.ok) {
            EXPECT_EQ(k, c.keyword);
            EXPECT_EQ(v, c.value);
        }
    }
}

TEST(ParserFile, RelativeNamesLookInTheDefaultFolderBeforeTheWorkingFolder)
{
    const std::string work = TestPath("work");
    const std::string part = TestPath("part");
    mkdir(work.c_str(), 0700);
    mkdir(part.c_str(), 0700);
    mkdir((part + "/noms").c_str(), 0700);
    WriteTestFile("work/BLADE.NOM", "X 1\n");
    WriteTestFile("work/ONLY.NOM", "X 1\n");
    WriteTestFile("part/BLADE.NOM", "X 1\n");
    WriteTestFile("part/noms/SUB.NOM", "X 1\n");
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(work);
    const struct {
        std::string name;
        std::string ext;
        std::string found;
    } cases[] = {
        {"BLADE.NOM", "", part + "/BLADE.NOM"},
        {"BLADE", "NOM", part + "/BLADE.NOM"},
        {"noms/SUB.NOM", "", part + "/noms/SUB.NOM"},
        // Not beside the analysis: as written, in the working folder.
        {"ONLY.NOM", "", "ONLY.NOM"},
        {work + "/BLADE.NOM", "", work + "/BLADE.NOM"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CParserFile(c.name, part, c.ext).GetPathName(), c.found) << c.name;
    std::filesystem::current_path(before);
}

TEST(ParserFile, FindFileCandidatesInOrder)
{
    std::string jobs = TestPath("jobs/");
    std::string defs = TestPath("defs");
    std::string dotted = TestPath("jobs.v2/");
    mkdir(jobs.c_str(), 0700);
    mkdir(defs.c_str(), 0700);
    mkdir(dotted.c_str(), 0700);

    // Nothing exists yet.
    CParserFile none(jobs + "part7", defs, "FLV");
    EXPECT_FALSE(none.IsOK());
    EXPECT_NE(none.GetErrorText().find("part7"), std::string::npos);
    std::string k, v;
    EXPECT_FALSE(none.ReadKeywordLine(k, v));

    WriteTestFile("defs/part7.FLV", "X 1\n");
    EXPECT_EQ(CParserFile(jobs + "part7", defs, "FLV").GetPathName(), defs + "/part7.FLV");
    WriteTestFile("defs/part7", "X 1\n");
    EXPECT_EQ(CParserFile(jobs + "part7", defs, "FLV").GetPathName(), defs + "/part7");
    WriteTestFile("jobs/part7.FLV", "X 1\n");
    EXPECT_EQ(CParserFile(jobs + "part7", defs, "FLV").GetPathName(), jobs + "part7.FLV");

    // A dot in the folder part is no extension: the extension is still tried there.
    WriteTestFile("jobs.v2/part7.FLV", "X 1\n");
    EXPECT_EQ(CParserFile(dotted + "part7", defs, "FLV").GetPathName(), dotted + "part7.FLV");
    // A name with an extension of its own is not given another.
    WriteTestFile("jobs/part8.txt.FLV", "X 1\n");
    EXPECT_FALSE(CParserFile(jobs + "part8.txt", "", "FLV").IsOK());

    // A name that exists as passed is used unchanged.
    WriteTestFile("jobs/part7", "X 1\n");
    CParserFile exact(jobs + "part7", defs, "FLV");
    EXPECT_EQ(exact.GetPathName(), jobs + "part7");
    ASSERT_TRUE(exact.ReadKeywordLine(k, v));
    EXPECT_EQ(k, "X");
    EXPECT_EQ(v, "1");
}

TEST(ParserFile, FilePrintfWritesLongTextsWhole)
{
    std::string path = TestPath("long.txt");
    CTextFile out;
    ASSERT_TRUE(out.Open(path, CTextFile::Mode::Write));
    std::string label(500, 'L');
    EXPECT_EQ(FilePrintf(out, "LABEL %s\n", label.c_str()), 507);
    FilePrintf(out, "MAXITERS %d\n", 20);
    ASSERT_TRUE(out.Close());
    EXPECT_EQ(ReadTestFile(path), "LABEL " + label + "\nMAXITERS 20\n");
}

// A folder of the name counts as found (as the existence test has it), but it
// is no file to read: the reader fails instead of reading it as an empty file.
TEST(ParserFile, FolderIsNotReadAsAnEmptyFile)
{
    std::string folder = TestPath("flavors");
    mkdir(folder.c_str(), 0700);
    CParserFile f(folder, "", "FLV");
    EXPECT_FALSE(f.IsOK());
    EXPECT_EQ(f.GetErrorText(), FormatMessage(10156, {folder}));
    std::string k, v;
    EXPECT_FALSE(f.ReadKeywordLine(k, v));
}

}  // namespace parser_file_test
