// The lot statistics file: its layout, the serial replaced or added, the files it
// must leave alone (other counts, a file that does not read, a value that would not
// read back) and two runs of one lot at once.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "output/StatFile.h"
#include "tests/BoundedWaits.h"
#include "tests/output/OutputFixtures.h"

namespace stat_file_test {

namespace {

// One run: sections S1, S2 (model 0 and 1), characteristics with the codes given;
// value of cell (s, p) = base + 10 p + s, limits nominal -/+ 0.1 around 10 p + s.
struct StatRun {
    // The run's serial number; a serial already in the file has its values replaced in place,
    // while a new one gets a column after the stored ones.
    std::string serial;
    // Added to every nominal to give the measured value, so base 0.001 makes cell (S2, code 8)
    // read 1.00100.
    double base = 0.0;
    // One characteristic per code, in column order; its size is the parameter count given to
    // Define, so a shorter list trips the parameter-count check.
    std::vector<int> codes = {8, 99};
    // Sections 0 to sections - 1 are defined in order; a count other than the stored file's makes
    // Define fail.
    int sections = 2;
};

// Returns 0 when Define refuses, with its error copied, and otherwise what Write returns, which
// the tests expect to be the number of serial columns after the run (1, 1 again for the same
// serial, then 2). The error is copied after Write as well, because a value too wide for its
// column is refused there.
int Write(const std::string& folder, const CSorvi& model, const StatRun& run, std::string* error = nullptr)
{
    // Constructing reads any stored P-100_A12.STAT in the folder, as GetReadResult shows in the
    // tests below.
    CStatFile stat(folder, "P-100", "A12", &model);
    // Each section's model index is its own number: S1 is 0 and S2 is 1.
    std::vector<int> index;
    for (int s = 0; s < run.sections; ++s)
        index.push_back(s);
    const int params = static_cast<int>(run.codes.size());
    if (!stat.Define(run.sections, index, params, run.codes, run.serial)) {
        if (error)
            *error = stat.GetError();
        return 0;
    }
    for (int s = 0; s < run.sections; ++s)
        for (int p = 0; p < params; ++p) {
            // For p 1, s 1 (code 99 in S2): nominal 11, limits 10.9 and 11.1, value base + 11, as
            // the golden lines show.
            const double nominal = 10.0 * p + s;
            stat.SetValue(s, s, p, run.codes[static_cast<size_t>(p)], nominal - 0.1, nominal + 0.1, nominal,
                          run.base + nominal);
        }
    const int count = stat.Write();
    if (error)
        *error = stat.GetError();
    return count;
}

// Emptied and recreated so that no STAT or lock file left by an earlier test or case is read.
std::string Folder(const std::string& name)
{
    const std::string folder = TestPath(name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// Keeps everything from the first newline on, dropping only the title, whose date changes daily;
// the result still starts with that newline.
std::string Body(const std::string& text) { return text.substr(text.find('\n')); }

TEST(StatFile, FirstRunCreatesThenSameSerialReplacesAndNextAdds)
{
    const std::string folder = Folder("stat-layout");
    CSorvi model(outfix::ModelPath());
    const std::string path = folder + "/P-100_A12.STAT";

    EXPECT_EQ(Write(folder, model, {"A12.001", 0.001}), 1);
    const std::string first = ReadTestFile(path);
    const std::string title = first.substr(0, first.find('\n'));
    // "<path> Created Wednesday, July 17, 2024": today's date in English.
    const std::string prefix = path + " Created ";
    // rfind at position 0 succeeds only when the title starts with the prefix.
    ASSERT_EQ(title.rfind(prefix, 0), 0u) << title;
    const std::string date = title.substr(prefix.size());
    const size_t comma = date.find(", ");
    ASSERT_NE(comma, std::string::npos) << title;
    EXPECT_NE(date.substr(0, comma).find("day"), std::string::npos) << title;
    const size_t year = date.rfind(", ");
    ASSERT_GT(year, comma) << title;
    // The year part is ", YYYY": six characters from the last comma to the end.
    EXPECT_EQ(date.size() - year, 6u) << title;
    // In "July 17, 2024" the character three places before the year's comma is the space before
    // the day.
    EXPECT_EQ(date[year - 3], ' ') << title;  // the day of the month in two digits
    // After the part line come four counts, the second being the serial count, then one line per
    // code, one per serial, and for each code and section a name line, a line of minus limit, plus
    // limit and nominal, and a line of values, one per serial.
    EXPECT_EQ(Body(first), "\n\n\n\n\nP-100\n\n"
                           "    2    1    2    0\n"
                           "   8  M Dimension (Chord)\n"
                           "  99  Need Discripiton Here\n"
                           "   1  A12.001\n"
                           "   8S1                 0.00000\n"
                           "  -0.10000   0.10000   0.00000\n"
                           "   0.00100\n"
                           "   8S2                10.00000\n"
                           "   0.90000   1.10000   1.00000\n"
                           "   1.00100\n"
                           "  99S1                 0.00000\n"
                           "   9.90000  10.10000  10.00000\n"
                           "  10.00100\n"
                           "  99S2                10.00000\n"
                           "  10.90000  11.10000  11.00000\n"
                           "  11.00100\n");

    // The same serial again: its values replaced, no column added, the title kept.
    EXPECT_EQ(Write(folder, model, {"A12.001", 0.002}), 1);
    const std::string again = ReadTestFile(path);
    EXPECT_EQ(again.substr(0, again.find('\n')), title);
    // The first run's 0.001 is gone from every cell, not just moved aside.
    EXPECT_EQ(again.find("0.00100"), std::string::npos);
    // S2, code 99: 11 + 0.002.
    EXPECT_NE(again.find("\n  11.00200\n"), std::string::npos);
    // The serial count stays at 1.
    EXPECT_NE(again.find("    2    1    2    0\n"), std::string::npos);

    // Another serial: a second column after the stored one.
    EXPECT_EQ(Write(folder, model, {"A12.002", -0.5}), 2);
    const std::string added = ReadTestFile(path);
    EXPECT_NE(added.find("    2    2    2    0\n"), std::string::npos);
    // Serials are listed in the order their columns were added.
    EXPECT_NE(added.find("   1  A12.001\n   2  A12.002\n"), std::string::npos);
    // Each value line now holds one column per serial: for S2, code 99, 11.002 and then 11 - 0.5 =
    // 10.5.
    EXPECT_NE(added.find("\n  11.00200  10.50000\n"), std::string::npos);
    EXPECT_NE(added.find("\n   0.00200  -0.50000\n"), std::string::npos);
}

TEST(StatFile, OtherCountsLeaveTheFileUnchanged)
{
    const std::string folder = Folder("stat-counts");
    CSorvi model(outfix::ModelPath());
    ASSERT_EQ(Write(folder, model, {"A12.001", 0.0}), 1);
    const std::string stored = ReadTestFile(folder + "/P-100_A12.STAT");
    // The third case changes both counts and reports the sections, so the section count is checked
    // first, and a serial already stored does not let a different shape through.
    struct Case {
        StatRun run;
        const char* error;
    } cases[] = {
        {{"A12.002", 0.0, {8, 99}, 3}, "Number of Sections Changed!"},
        {{"A12.002", 0.0, {8}, 2}, "Number of Parameters Changed!"},
        {{"A12.001", 0.0, {8, 99, 1}, 1}, "Number of Sections Changed!"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(Write(folder, model, c.run, &error), 0);
        EXPECT_EQ(error, c.error);
        // Byte for byte unchanged, so a refused Define writes nothing.
        EXPECT_EQ(ReadTestFile(folder + "/P-100_A12.STAT"), stored);
    }
}

TEST(StatFile, FileThatDoesNotReadIsNeverRewritten)
{
    const std::string head = "title\n\n\n\n\nP-100\n\n";
    const std::string codes = "    1    1    1    0\n   8  M Dimension (Chord)\n   1  A12.001\n";
    // The result is -1 for a file that ends too early and -2 for a file with a line that does not
    // parse or names another part.
    struct Case {
        const char* why;
        std::string text;
        int result;
        std::string error;
    } cases[] = {
        {"another part", "title\n\n\n\n\nP-200\n\n", -2,
         "The lot statistics file names the part \"P-200\", not \"P-100\". On Line 6"},
        {"ends in the header", "title\n\n", -1, "File is Incomplete"},
        {"ends in a cell", head + codes + "   8S1    0.0\n", -1, "File is Incomplete"},
        {"two counts", head + "    1    1\n", -2, "Invalid Number of Sections Line On Line 8"},
        {"negative count", head + "   -1    1    1    0\n", -2, "Invalid Number of Sections Line On Line 8"},
        {"counts the file cannot hold", head + " 9999 9999 9999    0\n", -2,
         "Invalid Number of Sections Line On Line 8"},
        {"code", head + "    1    1    1    0\nxx\n", -2, "Invalid Parameter Definition Line On Line 9"},
        {"serial", head + "    1    1    1    0\n   8\n   1\n", -2, "Invalid Serial Number Line On Line 10"},
        {"limits", head + codes + "   8S1    0.0\n  -0.1 0.1\n   1.0\n", -2, "Invalid Tolerance Line On Line 12"},
        {"values", head + codes + "   8S1    0.0\n  -0.1 0.1 0.0\n  \n", -2, "Invalid Tolerance Line On Line 13"},
        {"a NUL byte", head + "    1    1    1    0\n   8  M Dimension (Chord)\n  1" + std::string(3, '\0') +
                           " 1  A12.001\n",
         -2, "Not a text file On Line 10"},
    };
    CSorvi model(outfix::ModelPath());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const std::string folder = Folder("stat-bad");
        const std::string path = folder + "/P-100_A12.STAT";
        WriteFileAtomic(path, c.text);
        {
            // Scoped so this reader is gone before Write constructs its own.
            CStatFile stat(folder, "P-100", "A12", &model);
            EXPECT_EQ(stat.GetReadResult(), c.result);
            EXPECT_EQ(stat.GetError(), c.error);
        }
        // The run's single section and single code match the counts most cases declare, yet it
        // still returns 0: a file that did not read is never rewritten.
        EXPECT_EQ(Write(folder, model, {"A12.001", 0.0, {8}, 1}), 0);
        EXPECT_EQ(ReadTestFile(path), c.text);
    }
    // A folder where the file should be: not read, not replaced.
    const std::string folder = Folder("stat-dir");
    std::filesystem::create_directories(folder + "/P-100_A12.STAT");
    // A directory at the file's path reads as -2 rather than as a missing file.
    EXPECT_EQ(CStatFile(folder, "P-100", "A12", &model).GetReadResult(), -2);
    EXPECT_EQ(Write(folder, model, {"A12.001", 0.0}), 0);
    EXPECT_TRUE(std::filesystem::is_directory(folder + "/P-100_A12.STAT"));
}

// Values read back from their 10-character columns as written, up to the widest
// that fit; a wider one is refused before it could shift its neighbours.
TEST(StatFile, ValuesRoundTripOrTheRunIsRefused)
{
    CSorvi model(outfix::ModelPath());
    const std::string folder = Folder("stat-columns");
    // With S2 adding 1, 998.99999 becomes 999.99999, which is nine characters and leaves a space
    // before it in its 10-character column.
    const double fits[] = {-99.99999, 998.99999, 0.0, -0.00001, 123.45678, -7.5};
    // Each value gets its own serial, added as a new column, so Write returns 1 through 6 in turn.
    for (size_t i = 0; i < std::size(fits); ++i)
        ASSERT_EQ(Write(folder, model, {FormatText("A12.%03d", static_cast<int>(i)), fits[i], {8}, 2}),
                  static_cast<int>(i + 1));
    {
        CStatFile back(folder, "P-100", "A12", &model);
        ASSERT_EQ(back.GetReadResult(), 1);
        // One cell per section and code: two sections with one code.
        ASSERT_EQ(back.GetCells().size(), 2u);
        // Each value read back equals what was written rounded to five decimals, the precision the
        // columns print.
        for (size_t s = 0; s < 2; ++s)
            for (size_t i = 0; i < std::size(fits); ++i)
                EXPECT_DOUBLE_EQ(back.GetCells()[s].serials[i],
                                 std::round((fits[i] + static_cast<double>(s)) * 1e5) / 1e5)
                    << "section " << s << " serial " << i;
    }

    const std::string stored = ReadTestFile(folder + "/P-100_A12.STAT");
    // Each of these is refused when S1, the first section written, is reached, and the file keeps
    // its six columns.
    struct Case {
        double base;
        const char* why;
    } wide[] = {
        {-1001.0, "ten characters after another column"},
        {1000.0, "a full column after another"},
        {-123456.0, "wider than the column"},
        {std::nan(""), "not a number"},
    };
    for (const Case& c : wide) {
        SCOPED_TRACE(c.why);
        std::string error;
        EXPECT_EQ(Write(folder, model, {"A12.099", c.base, {8}, 2}, &error), 0);
        EXPECT_NE(error.find("characteristic 8 M Dimension (Chord) in section S1"), std::string::npos) << error;
        EXPECT_EQ(ReadTestFile(folder + "/P-100_A12.STAT"), stored);
    }
    // The first column of a line may fill it: nothing precedes it.
    const std::string first = Folder("stat-first");
    // -999.0 prints as -999.00000, all ten characters; it is accepted because it is the first
    // value on its line.
    EXPECT_EQ(Write(first, model, {"A12.001", -999.0, {8}, 2}), 1);
    CStatFile firstBack(first, "P-100", "A12", &model);
    ASSERT_EQ(firstBack.GetReadResult(), 1);
    EXPECT_DOUBLE_EQ(firstBack.GetCells()[0].serials[0], -999.0);
}

// Runs of one lot at the same time: each waits for the lot's lock, so every serial
// lands; the lock file, removed by each run as it lets go, is gone at the end.
TEST(StatFile, RunsOfOneLotAtOnceKeepEverySerial)
{
    const std::string folder = Folder("stat-lock");
    CSorvi model(outfix::ModelPath());
    // A first serial, so each forked run adds a column to a file that already exists.
    ASSERT_EQ(Write(folder, model, {"A12.000", 0.0}), 1);
    constexpr int kRuns = 6;
    std::vector<pid_t> children;
    for (int i = 1; i <= kRuns; ++i) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0)
            _exit(Write(folder, model, {FormatText("A12.%03d", i), static_cast<double>(i)}) > 0 ? 0 : 1);
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        // The wait is bounded, so a run stuck on the lock fails the test instead of hanging it.
        EXPECT_TRUE(WaitForChild(pid, status, 60000)) << "a run still waited for the lot's lock";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    {
        CStatFile back(folder, "P-100", "A12", &model);
        ASSERT_EQ(back.GetReadResult(), 1);
        // The first serial plus one per child: no run's column was lost to another run's write.
        EXPECT_EQ(back.GetSerials().size(), static_cast<size_t>(kRuns + 1));
    }
    EXPECT_FALSE(FileExists(folder + "/P-100_A12.STAT.lock"));
}

}  // namespace

}  // namespace stat_file_test
