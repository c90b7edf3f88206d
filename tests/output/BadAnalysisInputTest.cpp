// Bad analysis input run as sorvi-batch runs it (read, prepare, calculate, result
// files and database), one edit of the sample blade's analysis file per case: the
// message names the real cause (its number, and the value, section or line at
// fault), and a refused file leaves nothing half-written beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>

#include "output/AnalysisRun.h"
#include "output/ResultDatabase.h"
#include "platform/NumberText.h"
#include "tests/datafiles/CaptureSink.h"
#include "tests/output/OutputFixtures.h"

namespace bad_analysis_input_test {

namespace {

namespace fs = std::filesystem;

std::string Join(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// The sample with the line starting with `from` replaced by `to`.
std::string Replaced(const std::string& sample, const std::string& from, const std::string& to)
{
    std::vector<std::string> lines = Lines(sample);
    for (std::string& line : lines)
        if (line.rfind(from, 0) == 0)
            line = to;
    return Join(lines);
}

// The sample with every point line k of section HUB (the first block, lines 14 to
// 172) given as edit(k, its five words).
std::string EditHub(const std::string& sample,
                    const std::function<std::string(int, const std::vector<std::string>&)>& edit)
{
    std::vector<std::string> lines = Lines(sample);
    size_t at = 0;
    while (at < lines.size() && lines[at].rfind("SECTION HUB ", 0) != 0)
        ++at;
    for (int k = 0; k < 159 && at + 1 + static_cast<size_t>(k) < lines.size(); ++k) {
        std::string& line = lines[at + 1 + static_cast<size_t>(k)];
        std::istringstream in(line);
        std::vector<std::string> words;
        for (std::string w; in >> w;)
            words.push_back(w);
        line = edit(k, words);
    }
    return Join(lines);
}

// Point 3 of HUB (line 16) with word `column` replaced by `value`.
std::string HubPoint3(const std::string& sample, int column, const std::string& value)
{
    return EditHub(sample, [&](int k, const std::vector<std::string>& w) {
        std::vector<std::string> words = w;
        if (k == 2)
            words[static_cast<size_t>(column)] = value;
        std::string line;
        for (const std::string& word : words)
            line += (line.empty() ? "" : " ") + word;
        return line;
    });
}

bool IsTemporary(const std::string& name)
{
    return name.find(".tmp") != std::string::npos || name.find("-journal") != std::string::npos;
}

// What a run of stem.RPT wrote beside it (its result files), with any temporary of
// a write or of the database anywhere below the folder; only the temporaries
// without a stem.
std::vector<std::string> Written(const std::string& folder, const std::string& stem = "")
{
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        const bool result = !stem.empty() && name.rfind(stem + ".", 0) == 0 && name != stem + ".RPT";
        if (result || IsTemporary(name))
            found.push_back(entry.path().string());
    }
    return found;
}

struct Case {
    const char* why;
    std::string text;
    int id;                           // the message that names the cause
    bool loads;                       // the run goes on (the message is a warning)
    std::vector<std::string> names;   // what its text must name
    size_t shown = 1;                 // messages of a refused file
};

TEST(BadAnalysisInput, EachFaultIsNamedForItsCauseAndNothingIsWrittenHalf)
{
    const std::string folder = CopySampleAnalysis("bad-input");
    ASSERT_FALSE(folder.empty());
    const std::string sample = ReadTestFile(folder + "BLADE.RPT");
    const std::string database = folder + "DB";
    fs::create_directories(database + "/kelvos6.db");
    // The recipe's database folder, moved here by the analysis file's own SAVEDP line
    // (in place of its DIMENSION line, so that the line numbers stay).
    auto withDatabase = [&](const std::string& text) { return Replaced(text, "DIMENSION", "SAVEDP " + database); };
    const std::string million(1000000, '7');
    // A recipe asking for the airfoil section data file, which needs the nominal's vectors.
    WriteFileAtomic(folder + "SAVEAS.FLV", ReadTestFile(folder + "BLADE.FLV") + "SAVEAS ON\n");
    fs::copy_file(SampleNominalPath(), folder + "BLADE.NOM",
                  fs::copy_options::overwrite_existing);
    // A database folder whose kelvos6.db is a link to a file that is gone.
    const std::string linked = folder + "DBLINK";
    fs::create_directories(linked);
    fs::remove(linked + "/kelvos6.db");
    fs::create_symlink("gone.db", linked + "/kelvos6.db");
    // The one section HUB with 9 of its points: too few to align, so every section fails.
    const size_t hub = sample.find('\n', sample.find("SECTION HUB")) + 1;
    size_t nine = hub;
    for (int k = 0; k < 9; ++k)
        nine = sample.find('\n', nine) + 1;
    const std::string allFail =
        sample.substr(0, sample.find("NUM_SECT")) + "NUM_SECT 1\nSECTION HUB 9\n" + sample.substr(hub, nine - hub);
    // HUB and S20 with 9 of their points each: two sections fail, a list is left out.
    const size_t s20 = sample.find('\n', sample.find("SECTION S20")) + 1;
    size_t nineS20 = s20;
    for (int k = 0; k < 9; ++k)
        nineS20 = sample.find('\n', nineS20) + 1;
    const std::string twoFail = allFail.substr(0, allFail.find("NUM_SECT")) + "NUM_SECT 2\nSECTION HUB 9\n" +
                                sample.substr(hub, nine - hub) + "SECTION S20 9\n" +
                                sample.substr(s20, nineS20 - s20);
    // The math file behind a UTF-8 byte-order mark, and a file of other bytes.
    const std::string math = ReadTestFile(folder + "BLADE.MTH");
    WriteFileAtomic(folder + "MARK.MTH", "\xEF\xBB\xBF" + math);
    WriteFileAtomic(folder + "TEXT.MTH", "SECTION HUB 159 0.0\n");
    // An old database whose current file's place holds a link to a file that is gone.
    const std::string oldBeside = folder + "DBOLD";
    fs::remove_all(oldBeside);
    std::string made;
    ASSERT_TRUE(CResultDatabase::CreateDatabase(oldBeside, made, true)) << made;
    fs::create_symlink("gone.db", oldBeside + "/kelvos6.db");
    const std::string oldBytes = ReadTestFile(oldBeside + "/kelvos5.db");
    // x and y of HUB's first `far` points beyond any measurement, the next `high` off its height.
    auto farAndHigh = [&](int far, int high) {
        return EditHub(sample, [far, high](int k, const std::vector<std::string>& w) {
            if (k < far)
                return "1e308 -1e308 " + w[2] + " " + w[3] + " " + w[4];
            return w[0] + " " + w[1] + " " + (k < far + high ? "50" : w[2]) + " " + w[3] + " " + w[4];
        });
    };
    const Case cases[] = {
        // Counts and the end of the file.
        {"NUM_SECT 1 with six blocks", Replaced(sample, "NUM_SECT", "NUM_SECT 1"), 10893, false,
         {"line 173", "section S20", "(line 12) names 1 section"}},
        {"NUM_SECT 0 with six blocks", Replaced(sample, "NUM_SECT", "NUM_SECT 0"), 10893, false,
         {"line 13", "section HUB", "names 0 section"}},
        {"no NUM_SECT line before the blocks", Replaced(sample, "NUM_SECT", "! no count"), 10162, false,
         {"SECTION line before the NUM_SECT line", "line 13"}},
        {"an empty file", "", 10894, false, {"is empty"}},
        {"cut before its first section", sample.substr(0, sample.find("NUM_SECT")), 10895, false,
         {"no measured section", "line 11"}},
        // Values no measurement gives.
        // Values no measurement gives: named with only the clauses that hold.
        {"x and y of every point of a section 1e308", farAndHigh(159, 0), 11031, false,
         {"section HUB", "all 159 of its point lines", "line 14: x = 1e+308", "no point of the section is left"}},
        {"x and y of 40 points 1e308", farAndHigh(40, 0), 11032, false,
         {"section HUB", "40 point line(s)", "line 14: x = 1e+308", "a fifth of the 119 points kept"}},
        {"x and y of 30 points 1e308, 10 points off the height", farAndHigh(30, 10), 10889, false,
         {"30 point line(s)", "line 14: x = 1e+308", "and 10 lie more than 12", "the 119 points kept"}},
        {"every section fails", allFail, 10158, false, {"1 of its 1 measured sections failed", "HUB"}, 2},
        // A list is left out once, in the plural; the setting AbortFailed (off) is not named.
        {"both sections fail", twoFail, 10158, false,
         {"2 of its 2 measured sections failed, and it needs at least one good section.\nSections HUB, S20 of",
          "are left out."},
         3},
        // Every point off its section's height: no fifth of "0 points kept".
        {"every point of a section off its height", farAndHigh(0, 159), 11116, false,
         {"section HUB", "all 159 of its points lie more than 12 away", "no point of the section is left"}},
        {"points beyond 1e6 and the others off the height", farAndHigh(59, 100), 11117, false,
         {"section HUB", "no point of the section is left", "59 point line(s)", "line 14: x = 1e+308",
          "the other 100 lie more than 12"}},
        // A file that is no math file is said to be one, and nothing else.
        {"a math file behind a byte-order mark", Replaced(sample, "NOMINAL", "NOMINAL MARK.MTH"), 11112, false,
         {"line 6", "MARK.MTH\" is not a math file"}},
        {"a text file for the math file", Replaced(sample, "NOMINAL", "NOMINAL TEXT.MTH"), 11112, false,
         {"line 6", "TEXT.MTH\" is not a math file"}},
        {"x nan", HubPoint3(sample, 0, "nan"), 10883, false, {"line 16", "point 3 of section HUB", "x = \"nan\""}},
        {"y inf", HubPoint3(sample, 1, "inf"), 10883, false, {"line 16", "y = \"inf\""}},
        // Probe radius and the spread of the points.
        {"RADIUS 1e300", Replaced(sample, "RADIUS", "RADIUS 1e300"), 10892, false,
         {"probe radius 1e+300", "section HUB", "below half of that"}},
        {"RADIUS 50", Replaced(sample, "RADIUS", "RADIUS 50"), 10892, false, {"probe radius 50 ", "section HUB"}},
        {"RADIUS inf", Replaced(sample, "RADIUS", "RADIUS inf"), 10075, false, {"RADIUS inf", "finite number"}},
        {"all points one point", EditHub(sample, [](int, const std::vector<std::string>&) {
             return std::string("20.5 -15.25 0 0.7 0.7");
         }), 10890, false, {"159 measured points of section HUB", "all one point (20.5, -15.25)"}},
        {"all points on one line", EditHub(sample, [](int k, const std::vector<std::string>& w) {
             return FormatText("%.6f %.6f ", 0.25 * k, 1.0 - 0.5 * k) + w[2] + " " + w[3] + " " + w[4];
         }), 10891, false, {"section HUB", "one straight line"}},
        // Probe vectors.
        {"i nan", HubPoint3(sample, 3, "nan"), 10883, false, {"line 16", "i = \"nan\""}},
        {"i inf", HubPoint3(sample, 3, "-inf"), 10883, false, {"line 16", "i = \"-inf\""}},
        {"j 1.2.3", HubPoint3(sample, 4, "1.2.3"), 10883, false, {"line 16", "j = \"1.2.3\""}},
        {"random bytes after j", HubPoint3(sample, 4, "0.652521\x93\xfe\x01Z"), 10883, false,
         {"line 16", "j = \"0.652521\x93\xfe?Z\""}},
        {"abc def for i j", HubPoint3(HubPoint3(sample, 3, "abc"), 4, "def"), 10883, false,
         {"line 16", "i = \"abc\""}},
        {"a million digits appended", HubPoint3(sample, 4, "0.652521" + million), 10884, false,
         {"line 16", "for j a number 1000008 characters long", "(\"0.652521777"}},
        // Warned, and the run goes on.
        {"j missing", HubPoint3(sample, 4, ""), 10888, true, {"line 16", "point 3 of section HUB", "i but not its j"}},
        {"kelvos6.db a folder", sample, 10036, true, {database + "/kelvos6.db", "is a folder"}},
        {"kelvos6.db a link to a missing file", Replaced(sample, "DIMENSION", "SAVEDP " + linked), 10036, true,
         {"\"" + linked + "/kelvos6.db\"", "a symbolic link to \"" + linked + "/gone.db\", which does not exist"}},
        {"kelvos6.db a link to a missing file beside kelvos5.db", Replaced(sample, "DIMENSION", "SAVEDP " + oldBeside),
         10036, true,
         {"\"" + oldBeside + "/kelvos6.db\"",
          "a symbolic link to \"" + oldBeside + "/gone.db\", which does not exist"}},
        {"SAVEAS with a nominal without vectors", Replaced(sample, "FLAVOR", "FLAVOR SAVEAS.FLV"), 10980, true,
         {"\"" + folder + "BLADE.NOM\", line 9", "needs the nominal's point lines with their vectors",
          "none for section HUB", "holds 2 numbers"}},
    };
    WriteOutputsFlag = 1;
    int k = 0;
    for (const Case& c : cases) {
        const std::string stem = FormatText("CASE%02d", k++);
        const std::string path = folder + stem + ".RPT";
        WriteFileAtomic(path, c.text.empty() ? c.text : withDatabase(c.text));
        CaptureSink sink;
        CAnalysisFile analysis(path, 1);
        const bool loaded = RunAnalysisLoad(analysis);
        EXPECT_EQ(loaded, c.loads) << c.why;
        const CaptureSink::Shown* said = nullptr;
        for (const CaptureSink::Shown& s : sink.shown)
            if (s.id == c.id && !said)
                said = &s;
        if (!said) {
            ADD_FAILURE() << c.why << ": no message " << c.id << "; "
                          << (sink.shown.empty() ? "none" : sink.shown.back().text);
            continue;
        }
        if (!c.loads) {
            EXPECT_EQ(said->kind, MessageKind::Error) << c.why;
        }
        for (const std::string& name : c.names)
            EXPECT_NE(said->text.find(name), std::string::npos) << c.why << ": " << said->text << "\nlacks: " << name;
        // The cause is said once, not once more as a note or in another message.
        const std::string cause = said->text.substr(0, said->text.find('\n'));
        EXPECT_EQ(std::count_if(sink.shown.begin(), sink.shown.end(),
                                [&](const CaptureSink::Shown& s) { return s.text.find(cause) != std::string::npos; }),
                  1)
            << c.why << ": " << cause;
        if (!c.loads) {
            // The messages of a refused file, and nothing written for it.
            EXPECT_EQ(sink.shown.size(), c.shown) << c.why << ": " << sink.shown.front().text;
            EXPECT_EQ(Written(folder, stem), std::vector<std::string>{}) << c.why;
        } else {
            EXPECT_TRUE(fs::exists(folder + stem + ".CSV")) << c.why;
            EXPECT_EQ(Written(folder), std::vector<std::string>{}) << c.why;
        }
    }
    WriteOutputsFlag = 0;
    // The database folder stays as it was: nothing made beside or inside what is there.
    EXPECT_EQ(std::distance(fs::directory_iterator(database), fs::directory_iterator()), 1);
    EXPECT_TRUE(fs::is_empty(database + "/kelvos6.db"));
    EXPECT_TRUE(fs::is_symlink(linked + "/kelvos6.db"));
    EXPECT_EQ(std::distance(fs::directory_iterator(linked), fs::directory_iterator()), 1);
    // The old database beside the link is not written to in its place.
    EXPECT_EQ(ReadTestFile(oldBeside + "/kelvos5.db"), oldBytes);
    EXPECT_TRUE(fs::is_symlink(oldBeside + "/kelvos6.db"));
}

}  // namespace

}  // namespace bad_analysis_input_test
