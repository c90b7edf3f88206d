// The files a run reads: a write is refused whatever leads it to one of them, the
// writer's own file is its to write where it was made known, and a file not there yet is
// known by where it will be.
#include <gtest/gtest.h>

#include <filesystem>

#include "TestFiles.h"
#include "platform/Folders.h"
#include "platform/Messages.h"
#include "platform/RunInputs.h"
#include "platform/TextFile.h"

namespace run_inputs_test {

namespace fs = std::filesystem;
using Kind = CRunInputs::Kind;

class RunInputsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::remove_all(Dir());
        fs::create_directories(Dir() + "sub");
        WriteFileAtomic(Dir() + "HDR.HDR", "header\n");
        WriteFileAtomic(Dir() + "OTHER.TXT", "other\n");
        fs::create_symlink("HDR.HDR", Dir() + "SYMBOLIC.CSV");
        fs::create_hard_link(Dir() + "HDR.HDR", Dir() + "HARD.CSV");
        fs::create_symlink("LATER.MTH", Dir() + "DANGLING.CSV");
    }
    static std::string Dir() { return TestPath("run-inputs/"); }
};

// Every way a write reaches the header file, and ways that reach another file.
TEST_F(RunInputsTest, AWriteIsRefusedWhateverLeadsItToAFileTheRunReads)
{
    CRunInputs inputs(CRunInputs::kAnalysisRefusal);
    inputs.Add(Kind::kHeaderFile, Dir() + "HDR.HDR");
    inputs.Add(Kind::kMathFile, Dir() + "LATER.MTH");  // made by the run, not there yet
    const std::string header = "the header file " + Dir() + "HDR.HDR";
    const std::string math = "the math file " + Dir() + "LATER.MTH";
    const struct {
        std::string write, replaced;
    } cases[] = {
        {Dir() + "HDR.HDR", header},
        {Dir() + "SYMBOLIC.CSV", header},
        {Dir() + "HARD.CSV", header},
        {Dir() + "sub/../HDR.HDR", header},
        {Dir() + "sub/../LATER.MTH", math},
        {Dir() + "DANGLING.CSV", math},
        {Dir() + "OTHER.TXT", ""},
        {Dir() + "NEW.CSV", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.write);
        EXPECT_EQ(inputs.FindReplaced(c.write), c.replaced);
        EXPECT_EQ(inputs.Refuse(c.write),
                  c.replaced.empty() ? "" : FormatMessage(CRunInputs::kAnalysisRefusal, {c.write, c.replaced}));
    }
    // Known by its identity, not by what it was when it was made known: once made, a
    // hard link to the math file is the math file.
    WriteFileAtomic(Dir() + "LATER.MTH", "math\n");
    fs::create_hard_link(Dir() + "LATER.MTH", Dir() + "MATH.CSV");
    EXPECT_EQ(inputs.FindReplaced(Dir() + "MATH.CSV"), math);
}

// The writer's own file (the math file of the conversion) is written where it was made
// known; another file at that place, or the own kind reached at another place, is not.
TEST_F(RunInputsTest, TheWritersOwnFileIsItsOnlyWhereItWasMadeKnown)
{
    CRunInputs inputs(CRunInputs::kConversionRefusal);
    inputs.Add(Kind::kMathFile, Dir() + "OTHER.TXT");
    EXPECT_EQ(inputs.FindReplaced(Dir() + "OTHER.TXT", Kind::kMathFile), "");
    EXPECT_EQ(inputs.FindReplaced(Dir() + "sub/../OTHER.TXT", Kind::kMathFile), "");
    EXPECT_EQ(inputs.FindReplaced(Dir() + "OTHER.TXT", Kind::kLotStatFile), "the math file " + Dir() + "OTHER.TXT");

    inputs.Add(Kind::kMathFile, Dir() + "HDR.HDR");
    EXPECT_EQ(inputs.FindReplaced(Dir() + "HARD.CSV", Kind::kMathFile), "the math file " + Dir() + "HDR.HDR");

    // The settings file is the math file too: the conversion's write would replace it.
    inputs.Add(Kind::kSettingsFile, Dir() + "sub/../OTHER.TXT");
    EXPECT_EQ(inputs.FindReplaced(Dir() + "OTHER.TXT", Kind::kMathFile),
              "the settings file " + Dir() + "sub/../OTHER.TXT");
    // Made known twice (the same kind, the same file): one input.
    inputs.Add(Kind::kSettingsFile, Dir() + "OTHER.TXT");
    EXPECT_EQ(inputs.GetInputs().size(), 3u);
}

// The files a run reads from the program's own folder, and the results database, which is
// its writer's own: a write reaching any of them through a link is refused, naming it.
TEST_F(RunInputsTest, TheProgramsFilesAndTheResultsDatabaseAreKnown)
{
    CRunInputs inputs(CRunInputs::kAnalysisRefusal);
    inputs.AddProgramFiles();
    inputs.Add(Kind::kResultDatabase, Dir() + "sub/kelvos6.db");
    WriteFileAtomic(Dir() + "sub/kelvos6.db", "database\n");
    fs::create_symlink(Dir() + "sub/kelvos6.db", Dir() + "DATABASE.CSV");
    const struct {
        std::string target, replaced;
    } cases[] = {
        {GetProgramPath(), "the program " + GetProgramPath()},
        {GetMessageTablePath(), "the message table " + GetMessageTablePath()},
        {GetProgramFolder() + kReportModuleName, "the report module " + GetProgramFolder() + kReportModuleName},
        {Dir() + "sub/kelvos6.db", "the results database " + Dir() + "sub/kelvos6.db"},
    };
    ASSERT_FALSE(GetMessageTablePath().empty());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        fs::remove(Dir() + "LINK.LOG");
        fs::create_symlink(c.target, Dir() + "LINK.LOG");
        EXPECT_EQ(inputs.FindReplaced(Dir() + "LINK.LOG"), c.replaced);
    }
    // The database writer writes its own file where it was made known, through the same
    // links its reader follows; a CSV table that leads there is refused.
    EXPECT_EQ(inputs.FindReplaced(Dir() + "sub/kelvos6.db", Kind::kResultDatabase), "");
    EXPECT_EQ(inputs.FindReplaced(Dir() + "DATABASE.CSV"), "the results database " + Dir() + "sub/kelvos6.db");
}

}  // namespace run_inputs_test
