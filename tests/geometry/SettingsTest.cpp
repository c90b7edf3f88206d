#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "TestFiles.h"
#include "datafiles/CaptureSink.h"
#include "geometry/Settings.h"
#include "platform/Messages.h"
#include "platform/SettingsStore.h"

namespace settings_test {

namespace {

// The line of the settings file that holds key.
std::string LineOf(const std::string& key)
{
    std::istringstream in(ReadTestFile(CSettingsStore::Instance().GetPath()));
    std::string line;
    for (int number = 1; std::getline(in, line); ++number)
        if (line.rfind(key + "=", 0) == 0)
            return std::to_string(number);
    return "?";
}

// A value written with a tail: read twice, it gives the default, is said once (file,
// line, key, text, default) and the settings file is left as it is.
template <class Read>
void ExpectTailSaidOnce(const std::string& key, const std::string& stored, int id, const std::string& used, Read read)
{
    SCOPED_TRACE(key + "=" + stored);
    ASSERT_TRUE(SetSettingString("Sorvi", key, stored));
    const std::string path = CSettingsStore::Instance().GetPath();
    const std::string before = ReadTestFile(path);
    CaptureSink sink;
    read();
    read();
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].id, id);
    EXPECT_EQ(sink.shown[0].kind, MessageKind::Warning);
    EXPECT_EQ(sink.shown[0].text, FormatMessage(id, {path, LineOf(key), key, stored, used}));
    EXPECT_EQ(ReadTestFile(path), before);
}

}  // namespace

TEST(Settings, RealsAreKeptAsPercentGText)
{
    EXPECT_DOUBLE_EQ(GetSettingDouble("Sorvi", "MissingReal", 0.001), 0.001);
    EXPECT_DOUBLE_EQ(GetSettingDouble("Sorvi", "MissingReal", 0.1234567), 0.123457);

    struct Case { const char* stored; double expected; };
    const Case cases[] = {{"abc", 0.0}, {"", 0.0}, {" 2.5", 2.5}, {"nan", 0.0}, {"2.5 ", 2.5}};
    for (const Case& c : cases) {
        ASSERT_TRUE(SetSettingString("Sorvi", "Real", c.stored));
        EXPECT_DOUBLE_EQ(GetSettingDouble("Sorvi", "Real", 9.0), c.expected) << c.stored;
    }
    // Written with a tail, a value is never taken for its leading digits (0,05 was 0):
    // the read's default stands, reduced to six digits as for a missing value.
    for (const char* stored : {"1.5mm", "0,05", "0.05 mm", "0.05;"})
        ExpectTailSaidOnce("Real", stored, 11161, "0.123457",
                           [] { EXPECT_DOUBLE_EQ(GetSettingDouble("Sorvi", "Real", 0.1234567), 0.123457); });

    ASSERT_TRUE(SetSettingDouble("Sorvi", "Real", 1.0));
    EXPECT_EQ(GetSettingString("Sorvi", "Real", ""), "1");
    ASSERT_TRUE(SetSettingDouble("Sorvi", "Real", 0.0001));
    EXPECT_EQ(GetSettingString("Sorvi", "Real", ""), "0.0001");
    ASSERT_TRUE(SetSettingDouble("Sorvi", "Real", 0.1234567));
    EXPECT_EQ(GetSettingString("Sorvi", "Real", ""), "0.123457");
}

TEST(Settings, IntsAndTextsPersistInTheSettingsFile)
{
    EXPECT_EQ(GetSettingInt("Sorvi", "MissingInt", 17), 17);
    ASSERT_TRUE(SetSettingInt("Sorvi", "Count", -3));
    ASSERT_TRUE(SetSettingString("Sorvi", "Folder", "a=b\nc\\d"));
    ASSERT_TRUE(SetSettingString("Other", "Count", "x"));
    // Names match as the registry's do: without regard to case.
    EXPECT_EQ(GetSettingInt("sorvi", "COUNT", 0), -3);
    EXPECT_EQ(GetSettingString("Sorvi", "Folder", ""), "a=b\nc\\d");
    EXPECT_EQ(GetSettingString("Other", "Count", ""), "x");
    // A text where a number is expected reads as the default.
    EXPECT_EQ(GetSettingInt("Other", "Count", 5), 5);
    ASSERT_TRUE(SetSettingInt("Sorvi", "Count", 4));
    EXPECT_EQ(GetSettingInt("Sorvi", "Count", 0), 4);
    // A whole number with a tail is said, and its default stands.
    for (const char* stored : {"1x", "1.0", "1,5", "2 3"})
        ExpectTailSaidOnce("AutoPDF", stored, 11160, "0", [] { EXPECT_EQ(GetSettingInt("Sorvi", "AutoPDF", 0), 0); });
}

TEST(Settings, StartUpReadsProcessValues)
{
    ASSERT_TRUE(SetSettingInt("Sorvi", "DebugLevel", 3));
    ASSERT_TRUE(SetSettingString("Sorvi", "CustomerID", "QOT"));
    InitProcessSettings();
    EXPECT_EQ(DebugLevel, 3);
    EXPECT_EQ(CustomerID, "QOT");
    DebugLevel = 0;
    CustomerID.clear();
}

TEST(TraceLog, LevelsAgainstDebugLevelAndLineEnds)
{
    DeleteTraceLog();
    DebugLevel = 0;
    DebugPrint(0, "7 %f %f", 1.0, 2.0);
    DebugPrint(2, "not written");
    DebugLevel = 9;
    for (int level = 0; level <= 10; ++level)
        DebugPrint(level, "L%d", level);
    DebugLevel = -1;
    DebugPrint(0, "suppressed");
    DebugLevel = 0;
    DebugPrint(0, "ends in a break\n");
    std::string expected = "7 1.000000 2.000000\n";
    for (int level = 0; level <= 9; ++level)
        expected += "L" + std::to_string(level) + "\n";
    expected += "ends in a break\n\n";
    EXPECT_EQ(ReadTestFile(GetTraceLogPath()), expected);
}

TEST(TraceLog, LongLinesAreCutButEnded)
{
    DeleteTraceLog();
    std::string word(400, 'y');
    DebugPrint(0, "%s", word.c_str());
    DebugPrint(0, "next");
    EXPECT_EQ(ReadTestFile(GetTraceLogPath()), std::string(299, 'y') + "\nnext\n");
}

// A link standing in the trace log's place (planted in the private folder, or left
// there) never takes the trace into its file: the file stays as it was, and the log is
// begun anew as a file of its own.
TEST(TraceLog, NeverWrittenThroughALink)
{
    namespace fs = std::filesystem;
    const std::string read = TestPath("trace-link-target.FLV");
    for (const bool symbolic : {true, false}) {
        SCOPED_TRACE(symbolic ? "symbolic link" : "hard link");
        WriteTestFile("trace-link-target.FLV", "CALCS 1\nBOWX\n");
        DeleteTraceLog();
        if (symbolic)
            fs::create_symlink(read, GetTraceLogPath());
        else
            fs::create_hard_link(read, GetTraceLogPath());
        DebugPrint(0, "traced");
        WriteTraceLine("replayed");
        EXPECT_EQ(ReadTestFile(read), "CALCS 1\nBOWX\n");
        EXPECT_FALSE(fs::is_symlink(GetTraceLogPath()));
        EXPECT_EQ(fs::hard_link_count(GetTraceLogPath()), 1u);
        EXPECT_EQ(ReadTestFile(GetTraceLogPath()), "traced\nreplayed\n");
    }
    DeleteTraceLog();
}

}  // namespace settings_test
