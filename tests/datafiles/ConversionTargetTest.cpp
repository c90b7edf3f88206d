// Where a conversion writes: the math path derived from a nominal path (shared by the
// conversion dialog and sorvi-batch), and an output that is the input file itself,
// which both conversions refuse before anything is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "CaptureSink.h"
#include "TestFiles.h"
#include "datafiles/NominalFile.h"
#include "datafiles/RevFile.h"
#include "platform/Messages.h"
#include "samples/generate/BladeShapes.h"

namespace conversion_target_test {

namespace {

namespace fs = std::filesystem;

sample::NomSection Section(const std::string& name, double z)
{
    sample::NomSection s;
    s.name = name;
    s.z = z;
    s.shape.chord = 2.0;
    s.shape.pointsPerSide = 30;
    s.shape.arcPoints = 5;
    return s;
}

// A REV file of one section's probe-centre runs.
std::string OneSectionRevText()
{
    sample::ProfileShape shape;
    shape.chord = 2.0;
    shape.pointsPerSide = 40;
    shape.arcPoints = 7;
    return sample::RevText(0.0625, {{"S1", sample::MeasureRuns(sample::MakeProfile(shape), 0.0625, 1.0, false, true)}});
}

TEST(MathPathTest, DerivedFromTheFileNamePart)
{
    const struct {
        const char* nominal;
        const char* math;
        const char* why;
    } cases[] = {
        {"PART.NOM", "PART.MTH", "the extension is replaced"},
        {"PART", "PART.MTH", "no extension: appended"},
        {"D.1/PART", "D.1/PART.MTH", "a dot in the folder never cuts the path"},
        {"D.1/PART.NOM", "D.1/PART.MTH", "only the file name's dot counts"},
        {"", "", "no nominal file, no math file"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeMathPath(c.nominal), c.math) << c.why;
}

class ConversionTargetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = TestPath("same-file/");
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    std::string folder;
    CaptureSink sink;
};

TEST_F(ConversionTargetTest, MathPathNamingTheNominalFileIsRefused)
{
    const std::string text = sample::NominalText({Section("S1", 0.0), Section("S2", 1.0)}, true);
    const std::string nom = folder + "PART.NOM";
    WriteTestFile("same-file/PART.NOM", text);
    fs::create_symlink("PART.NOM", folder + "LINK.MTH");
    // The same file by its own name, by another spelling of the path and through a link.
    for (const std::string& target : {nom, folder + "./PART.NOM", folder + "LINK.MTH"}) {
        std::string output = target;
        CNominalFile nominal(nom, nullptr, "", output);
        EXPECT_EQ(nominal.GetErrorText(), FormatMessage(11830, {target}));
        EXPECT_EQ(ReadTestFile(nom), text) << target;
    }
    // A different file converts.
    std::string output = folder + "PART.MTH";
    CNominalFile nominal(nom, nullptr, "", output);
    EXPECT_EQ(nominal.GetErrorText(), "");
    EXPECT_TRUE(fs::is_regular_file(folder + "PART.MTH"));
}

TEST_F(ConversionTargetTest, NomPathNamingTheRevFileIsRefused)
{
    const std::string text = OneSectionRevText();
    const std::string rev = WriteTestFile("same-file/PART.REV", text);
    std::string nom = rev, error;
    EXPECT_FALSE(ConvertRevFile(rev, nom, error));
    EXPECT_EQ(error, FormatMessage(11830, {rev}));
    EXPECT_EQ(ReadTestFile(rev), text);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

// A conversion run alone (sorvi-batch, the desktop's commands) knows the files it reads:
// the nominal file a UA file converts into never replaces the UA file (a link to it, a
// hard link), and a REV file converted and then its nominal file (one run) never gets
// the math file written over it. Nothing is written.
TEST_F(ConversionTargetTest, AConversionRunAloneNeverReplacesAFileItReads)
{
    const std::string ua = WriteTestFile("same-file/PART.UA", "TITLE: a blade\n");
    for (const bool hard : {false, true}) {
        fs::remove(folder + "PART.NOM");
        if (hard)
            fs::create_hard_link(ua, folder + "PART.NOM");
        else
            fs::create_symlink("PART.UA", folder + "PART.NOM");
        std::string output;
        CNominalFile nominal(ua, nullptr, "", output);
        EXPECT_EQ(nominal.GetErrorText(), FormatMessage(CRunInputs::kConversionRefusal,
                                                        {folder + "PART.NOM", "the nominal file " + ua}));
        EXPECT_EQ(ReadTestFile(ua), "TITLE: a blade\n");
        EXPECT_FALSE(fs::exists(folder + "PART.MTH"));
    }

    const std::string text = OneSectionRevText();
    const std::string rev = WriteTestFile("same-file/RUN.REV", text);
    CRunInputs run(CRunInputs::kConversionRefusal);
    std::string nom, error;
    ASSERT_TRUE(ConvertRevFile(rev, nom, error, &run)) << error;
    std::string output = rev;
    CNominalFile nominal(nom, nullptr, "", output, &run);
    EXPECT_EQ(nominal.GetErrorText(), FormatMessage(CRunInputs::kConversionRefusal, {rev, "the REV file " + rev}));
    EXPECT_EQ(ReadTestFile(rev), text);
}

}  // namespace

}  // namespace conversion_target_test
