/*
 * Tests reading and writing of the flavor file through CFlavorFile, which reads its file when
 * constructed and writes it back with Write. The fixture installs a recording message sink in
 * SetUp and removes it in TearDown, so each test can tell a reading problem that was shown from
 * one left only in GetErrorText. Read writes the given text to a temporary file and constructs a
 * flavor from it, while NewFlavor starts from a missing file and so from the defaults. Reading
 * tests check fields, error texts and message kinds. Writing tests compare the exact text written,
 * or read the file back and compare every field with ExpectSameFlavor.
 */
#include "datafiles/FlavorFile.h"

#include <gtest/gtest.h>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

#include "TestFiles.h"
#include "geometry/Settings.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"

namespace flavor_file_test {

namespace {

// One ShowMessage call as the sink got it; the tests check the kind (Error or Warning) and compare
// the text with GetErrorText.
struct ShownMessage {
    int id;
    std::string text;
    MessageKind kind;
};

// Keeps every shown message in order and ignores status text, so a test can count how many
// messages one read or write produced.
struct RecordingSink : IMessageSink {
    std::vector<ShownMessage> shown;
    void ShowMessage(int id, const std::string& text, MessageKind kind) override { shown.push_back({id, text, kind}); }
    void SetStatusText(const std::string&) override {}
};

class FlavorFileTest : public ::testing::Test {
protected:
    // The sink pointer is cleared in TearDown, before the fixture and its m_sink are destroyed, so
    // nothing reaches the sink after the test.
    void SetUp() override { SetMessageSink(&m_sink); }
    void TearDown() override { SetMessageSink(nullptr); }

    // Writes the text under name, keeps its path in m_path for Message and ReadTestFile, and
    // clears the sink before constructing, so m_sink.shown holds only what this read produced.
    // Flavors returned earlier stay valid even when a later Read rewrites the same file name,
    // because each one read its file when it was constructed.
    std::unique_ptr<CFlavorFile> Read(const std::string& text, const std::string& name = "test.flv")
    {
        m_path = WriteTestFile(name, text);
        m_sink.shown.clear();
        return std::make_unique<CFlavorFile>(m_path, "");
    }
    // A flavor whose file does not exist yet: the defaults, ready to be written.
    std::unique_ptr<CFlavorFile> NewFlavor(const std::string& name)
    {
        // The file is removed so the constructor finds none and keeps its defaults. Unlike Read,
        // this does not clear the sink.
        m_path = TestPath(name);
        std::remove(m_path.c_str());
        return std::make_unique<CFlavorFile>(m_path, "");
    }
    // The text of a reading message about the current file.
    std::string Message(int id, int line, std::string_view argument = {})
    {
        // The arguments are the file path, the line number as decimal text and an optional word.
        // For example, Message(10043, 2) formats message 10043 with {m_path, "2", ""}.
        return FormatMessage(id, {m_path, FormatText("%d", line), argument});
    }

    RecordingSink m_sink;
    std::string m_path;
};

// Every field of two flavors, with the field named on a mismatch.
void ExpectSameFlavor(const CFlavorFile& a, const CFlavorFile& b)
{
    // Compares field by field rather than as a whole. SCOPED_TRACE adds the 1-based set-up number
    // or the characteristic's keyword to any failure, so a mismatch in one of 10 set-ups or many
    // codes can be found.
    EXPECT_EQ(a.m_pointReport, b.m_pointReport);
    for (int k = 0; k < CFlavorFile::kBestFitCount; ++k) {
        SCOPED_TRACE(FormatText("set-up %d", k + 1));
        const FlavorBestFit& x = a.m_bestFits[k];
        const FlavorBestFit& y = b.m_bestFits[k];
        EXPECT_EQ(x.algorithm, y.algorithm);
        EXPECT_EQ(x.offset1, y.offset1);
        EXPECT_EQ(x.offset2, y.offset2);
        EXPECT_EQ(x.maxIters, y.maxIters);
        EXPECT_EQ(x.useNominals, y.useNominals);
        EXPECT_EQ(x.forge, y.forge);
        EXPECT_EQ(x.vectorFit, y.vectorFit);
        EXPECT_EQ(x.rootTip, y.rootTip);
        EXPECT_EQ(x.zones, y.zones);
        EXPECT_EQ(x.noTranslate, y.noTranslate);
        EXPECT_EQ(x.noRotate, y.noRotate);
        EXPECT_EQ(x.weights, y.weights);
        EXPECT_EQ(x.resultMode, y.resultMode);
    }
    EXPECT_EQ(a.m_calcCount, b.m_calcCount);
    EXPECT_EQ(a.m_calcList, b.m_calcList);
    for (int code = 0; code < CFlavorFile::kCodeCount; ++code) {
        // The characteristic's keyword name, used only as the trace label for the fields below.
        SCOPED_TRACE(GetKeywordName(code, 1));
        const FlavorCharacteristic& x = a.m_characteristics[code];
        const FlavorCharacteristic& y = b.m_characteristics[code];
        EXPECT_EQ(x.method, y.method);
        EXPECT_EQ(x.label1, y.label1);
        EXPECT_EQ(x.label2, y.label2);
        EXPECT_EQ(x.multiplier, y.multiplier);
        EXPECT_EQ(x.offset, y.offset);
        EXPECT_EQ(x.bestFit, y.bestFit);
    }
    EXPECT_EQ(a.m_options, b.m_options);
    EXPECT_EQ(a.m_magnify1, b.m_magnify1);
    EXPECT_EQ(a.m_magnify2, b.m_magnify2);
    EXPECT_EQ(a.m_scale, b.m_scale);
    EXPECT_EQ(a.m_summary, b.m_summary);
    EXPECT_EQ(a.m_fromStack, b.m_fromStack);
    EXPECT_EQ(a.m_xyzBestFit, b.m_xyzBestFit);
    EXPECT_EQ(a.m_bestFitAvgFind, b.m_bestFitAvgFind);
    EXPECT_EQ(a.m_bestFitAvgOut, b.m_bestFitAvgOut);
    EXPECT_EQ(a.m_calcCmm, b.m_calcCmm);
    EXPECT_EQ(a.m_xyzFormat, b.m_xyzFormat);
    EXPECT_EQ(a.m_stockMinMax, b.m_stockMinMax);
    EXPECT_EQ(a.m_stockPlot, b.m_stockPlot);
    EXPECT_EQ(a.m_databaseFolder, b.m_databaseFolder);
    EXPECT_EQ(a.m_secondFolder, b.m_secondFolder);
    EXPECT_EQ(a.m_headerText, b.m_headerText);
    EXPECT_EQ(a.m_noteText, b.m_noteText);
    EXPECT_EQ(a.m_distributionFile, b.m_distributionFile);
    EXPECT_EQ(a.m_compensationMethod, b.m_compensationMethod);
    EXPECT_EQ(a.m_filterSpacing, b.m_filterSpacing);
    EXPECT_EQ(a.m_resortEnds, b.m_resortEnds);
    EXPECT_EQ(a.m_removeSquare, b.m_removeSquare);
}

// An empty file has no error and shows nothing. Set-up 1 is LSQ on all four zones. Set-ups 2 and 3
// are the legacy edge set-ups: LSQ on the third zone only and on the fourth zone only, with
// offsets 5 and 95. The edge characteristics are bound to them. bestFit holds the set-up index
// counted from 0, so a value of 1 means set-up 2.
TEST_F(FlavorFileTest, EmptyFileGivesTheDefaultsAndTheLegacyEdgeSetups)
{
    auto flv = Read("");
    ASSERT_TRUE(flv->IsOK()) << flv->GetErrorText();
    EXPECT_TRUE(m_sink.shown.empty());
    const FlavorBestFit& fit1 = flv->m_bestFits[0];
    EXPECT_EQ(fit1.algorithm, CFlavorFile::ALG_LSQ);
    EXPECT_EQ(fit1.zones, (std::array<int, 4>{1, 1, 1, 1}));
    EXPECT_EQ(fit1.maxIters, 10);
    const FlavorBestFit& fit2 = flv->m_bestFits[1];
    const FlavorBestFit& fit3 = flv->m_bestFits[2];
    EXPECT_EQ(fit2.algorithm, CFlavorFile::ALG_LSQ);
    EXPECT_EQ(fit2.zones, (std::array<int, 4>{0, 0, 1, 0}));
    EXPECT_EQ(fit3.algorithm, CFlavorFile::ALG_LSQ);
    EXPECT_EQ(fit3.zones, (std::array<int, 4>{0, 0, 0, 1}));
    for (const FlavorBestFit* fit : {&fit2, &fit3}) {
        EXPECT_EQ(fit->offset1, 5);
        EXPECT_EQ(fit->offset2, 95);
        EXPECT_EQ(fit->maxIters, 10);
        EXPECT_EQ(fit->useNominals, 0);
        EXPECT_EQ(fit->resultMode, 0);
    }
    // Set-ups 4 to 10 stay undefined when no line names them.
    for (int k = 3; k < 10; ++k)
        EXPECT_EQ(flv->m_bestFits[k].algorithm, CFlavorFile::ALG_NONE);
    for (int code : {3, 57, 58, 49})  // LECONT, LEMIN, LEMAX, LEANGLE
        EXPECT_EQ(flv->m_characteristics[code].bestFit, 1) << code;
    for (int code : {4, 59, 60, 50})  // TECONT, TEMIN, TEMAX, TEANGLE
        EXPECT_EQ(flv->m_characteristics[code].bestFit, 2) << code;
    EXPECT_EQ(flv->m_characteristics[0].bestFit, 0);

    // All 33 option slots are zero except AUTOPRINT and PLOTEDGES, which are on by default.
    std::array<int, 33> options{};
    options[CFlavorFile::OPT_AUTOPRINT] = 1;
    options[CFlavorFile::OPT_PLOTEDGES] = 1;
    EXPECT_EQ(flv->m_options, options);
    EXPECT_EQ(flv->m_calcCount, 0);
    EXPECT_FALSE(flv->m_pointReport);
    // A scale of -1 is the default and is written back as "SCALE -1.000000".
    EXPECT_EQ(flv->m_scale, -1.0);
    EXPECT_EQ(flv->m_magnify1, 1.0);
    EXPECT_EQ(flv->m_magnify2, 1.0);
    EXPECT_EQ(flv->m_bestFitAvgFind, 1);
    EXPECT_EQ(flv->m_filterSpacing, 3);
    EXPECT_EQ(flv->m_resortEnds, 1);
}

// A BESTFIT line without a number gives set-up 1 and still lets the legacy set-ups 2 and 3 appear.
// The zone words map in the order CV, CC, LE, TE, so "CV" alone gives {1, 0, 0, 0}.
TEST_F(FlavorFileTest, LegacySetupsOnlyWithoutNumberedSetupLines)
{
    auto legacy = Read("BESTFIT LSQ CV\n");
    ASSERT_TRUE(legacy->IsOK());
    EXPECT_EQ(legacy->m_bestFits[0].zones, (std::array<int, 4>{1, 0, 0, 0}));
    EXPECT_EQ(legacy->m_bestFits[1].algorithm, CFlavorFile::ALG_LSQ);
    EXPECT_EQ(legacy->m_bestFits[2].algorithm, CFlavorFile::ALG_LSQ);

    // The legacy binding overrides USEBESTFIT of the edge characteristics.
    auto numbered = Read("BESTFIT1 LSQ CV\nLECONT USEBESTFIT 1\n");
    // Once any numbered BESTFIT line appears, there are no legacy set-ups, and LECONT keeps what
    // its own line says: "USEBESTFIT 1" is stored as index 0.
    ASSERT_TRUE(numbered->IsOK());
    EXPECT_EQ(numbered->m_bestFits[1].algorithm, CFlavorFile::ALG_NONE);
    EXPECT_EQ(numbered->m_bestFits[2].algorithm, CFlavorFile::ALG_NONE);
    EXPECT_EQ(numbered->m_characteristics[3].bestFit, 0);
}

// The four compensation fields take their defaults from the settings and are overridden by file
// lines. A keyword with no value keeps the value from the settings ({2, 7, 0, 1}). A value that is
// not a number gives {0, 3, 1, 0} rather than the settings. No ASSERT stands between setting the
// values and restoring them, so the restore always runs and later tests see the values
// EmptyFileGivesTheDefaults expects.
TEST_F(FlavorFileTest, SettingsGiveTheCompensationDefaultsAndTheFileOverrides)
{
    SetSettingInt("Sorvi", "CompensationMethod", 2);
    SetSettingInt("Sorvi", "FilterSpacing", 7);
    SetSettingInt("Sorvi", "ResortEnds", 0);
    SetSettingInt("Sorvi", "RemoveSquare", 1);
    auto fromSettings = Read("");
    auto fromFile = Read("COMPENSATIONMETHOD 1\nFILTERSPACING 4\nRESORTENDS 1\nREMOVESQUARE 0\n");
    auto notNumbers = Read("COMPENSATIONMETHOD x\nFILTERSPACING x\nRESORTENDS x\nREMOVESQUARE x\n");
    auto noValues = Read("COMPENSATIONMETHOD\nFILTERSPACING\nRESORTENDS\nREMOVESQUARE\n");
    SetSettingInt("Sorvi", "CompensationMethod", 0);
    SetSettingInt("Sorvi", "FilterSpacing", 3);
    SetSettingInt("Sorvi", "ResortEnds", 1);
    SetSettingInt("Sorvi", "RemoveSquare", 0);

    const auto values = [](const CFlavorFile& f) {
        return std::array<int, 4>{f.m_compensationMethod, f.m_filterSpacing, f.m_resortEnds, f.m_removeSquare};
    };
    EXPECT_EQ(values(*fromSettings), (std::array<int, 4>{2, 7, 0, 1}));
    EXPECT_EQ(values(*fromFile), (std::array<int, 4>{1, 4, 1, 0}));
    EXPECT_EQ(values(*notNumbers), (std::array<int, 4>{0, 3, 1, 0}));
    EXPECT_EQ(values(*noValues), (std::array<int, 4>{2, 7, 0, 1}));
}

// The setup column is the 0-based index (BESTFIT2 is 1). Without numbers the offsets stay 5 and
// 95. The word "offsets" gives 0 and 100, and words after two numbers are ignored. The default
// maxIters depends on the algorithm: 10 for LSQ and the 2POINT kinds, 3 for MINMAX, PELZAN and
// DAVUREZOZ, 2 for VECTOR and 5 for LEARC. The algorithm name is taken in either case, but
// lower-case "cv" leaves LSQ on all four zones, as if no zone word were given. NONE stores -1.
TEST_F(FlavorFileTest, BestFitLines)
{
    using Z = std::array<int, 4>;
    const struct {
        const char* line;
        int setup, algorithm, offset1, offset2;
        Z zones;
        int maxIters;
        double forge;
    } cases[] = {
        {"BESTFIT2 2POINT 5 95", 1, 2, 5, 95, {0, 0, 0, 0}, 10, 0},
        {"BESTFIT2 2POINT 10 60 trailing", 1, 2, 10, 60, {0, 0, 0, 0}, 10, 0},
        {"BESTFIT2 2POINT offsets", 1, 2, 0, 100, {0, 0, 0, 0}, 10, 0},
        {"BESTFIT2 2POINT", 1, 2, 5, 95, {0, 0, 0, 0}, 10, 0},
        {"BESTFIT4 2POINT_TAIL 1 99", 3, 3, 1, 99, {0, 0, 0, 0}, 10, 0},
        {"BESTFIT3 LSQ", 2, 0, 5, 95, {1, 1, 1, 1}, 10, 0},
        {"BESTFIT3 LSQ cv", 2, 0, 5, 95, {1, 1, 1, 1}, 10, 0},
        {"BESTFIT3 lsq CC LE", 2, 0, 5, 95, {0, 1, 1, 0}, 10, 0},
        {"BESTFIT3 CLSQ TE", 2, 1, 5, 95, {0, 0, 0, 1}, 10, 0},
        {"BESTFIT3 MINMAX", 2, 8, 5, 95, {0, 0, 0, 0}, 3, 0},
        {"BESTFIT3 MINMAX CV TE", 2, 8, 5, 95, {1, 0, 0, 1}, 3, 0},
        {"BESTFIT5 VECTOR", 4, 4, 5, 95, {1, 1, 1, 1}, 2, 0},
        {"BESTFIT6 LEARC", 5, 6, 5, 95, {1, 1, 1, 0}, 5, 0},
        {"BESTFIT6 LEARC CV TE", 5, 6, 5, 95, {1, 0, 1, 0}, 5, 0},
        {"BESTFIT7 PELZAN", 6, 7, 5, 95, {0, 1, 0, 0}, 3, 0},
        {"BESTFIT7 PELZAN CV CC", 6, 7, 5, 95, {1, 0, 0, 0}, 3, 0},
        {"BESTFIT8 CUSTOM CC", 7, 10, 5, 95, {0, 1, 0, 0}, 10, 0},
        {"BESTFIT9 DAVUREZOZ", 8, 5, 5, 95, {0, 0, 0, 0}, 3, 0},
        {"BESTFIT10 2POINT_FORGE 10 90 1.5", 9, 9, 10, 90, {0, 0, 0, 0}, 10, 1.5},
        {"BESTFIT10 2POINT_FORGE offsets -2.25", 9, 9, 0, 100, {0, 0, 0, 0}, 10, -2.25},
        {"BESTFIT10 2POINT_FORGE", 9, 9, 5, 95, {0, 0, 0, 0}, 10, 0},
        {"BESTFIT1 NONE", 0, -1, 5, 95, {0, 0, 0, 0}, 10, 0},
    };
    for (const auto& c : cases) {
        auto flv = Read(std::string(c.line) + "\n");
        SCOPED_TRACE(c.line);
        ASSERT_TRUE(flv->IsOK()) << flv->GetErrorText();
        const FlavorBestFit& fit = flv->m_bestFits[c.setup];
        EXPECT_EQ(fit.algorithm, c.algorithm);
        EXPECT_EQ(fit.offset1, c.offset1);
        EXPECT_EQ(fit.offset2, c.offset2);
        EXPECT_EQ(fit.zones, c.zones);
        EXPECT_EQ(fit.maxIters, c.maxIters);
        EXPECT_EQ(fit.forge, c.forge);
    }

    // VECTORFIT and ROOTTIP are recognised in mixed case. In the second line "x" uses up the first
    // of the two words that are looked at, so only VECTORFIT is taken.
    auto dav = Read("BESTFIT2 DAVUREZOZ rootTip vectorfit\nBESTFIT3 DAVUREZOZ x VECTORFIT ROOTTIP\n");
    EXPECT_EQ(dav->m_bestFits[1].vectorFit, 1);
    EXPECT_EQ(dav->m_bestFits[1].rootTip, 1);
    EXPECT_EQ(dav->m_bestFits[2].vectorFit, 1);
    EXPECT_EQ(dav->m_bestFits[2].rootTip, 0);  // only the first two words count
}

// A second BESTFIT2 line starts set-up 2 over: the offsets, weights, NOTRANSLATE, NOROTATE and
// MAXITERS from after the first line are all back at their defaults before LSQ CV applies.
TEST_F(FlavorFileTest, BestFitLineResetsTheSetupItNames)
{
    auto flv = Read("BESTFIT2 2POINT 10 90\nWEIGHTS 5 6 7 8\nNOTRANSLATE\nNOROTATE\nMAXITERS 12\n"
                    "BESTFIT2 LSQ CV\n");
    const FlavorBestFit& fit = flv->m_bestFits[1];
    EXPECT_EQ(fit.offset1, 5);
    EXPECT_EQ(fit.offset2, 95);
    EXPECT_EQ(fit.weights, (std::array<int, 4>{1, 1, 1, 1}));
    EXPECT_EQ(fit.noTranslate, 0);
    EXPECT_EQ(fit.noRotate, 0);
    EXPECT_EQ(fit.maxIters, 10);
    EXPECT_EQ(fit.zones, (std::array<int, 4>{1, 0, 0, 0}));
}

// Set-up lines apply to the last BESTFIT line read, and to set-up 1 before any such line. The test
// expects MAXITERS 99 to read as 30, and 0, "x" and a missing value all to read as 3, whatever the
// algorithm's own default. WEIGHTS fills from the left and stops at the first non-number, leaving
// the rest at 1. "USENOMINALS yes" gives 1. A later USENOMINALS with no value keeps the earlier 5,
// while "REPORTFIT x" gives 0. SUMMARY takes the largest 32-bit unsigned value.
TEST_F(FlavorFileTest, SetupLinesApplyToTheLastBestFitLine)
{
    auto flv = Read("MAXITERS 99\nBESTFIT3 LSQ\nMAXITERS 0\nWEIGHTS 2 3\nUSENOMINALS yes\nREPORTFIT 4\nNOROTATE\n"
                    "BESTFIT2 MINMAX\nMAXITERS x\nUSENOMINALS 5\nUSENOMINALS\nREPORTFIT x\nNOTRANSLATE on\n"
                    "BESTFIT4 VECTOR\nMAXITERS\nWEIGHTS 4 x 6 7\nSUMMARY 4294967295\n");
    ASSERT_TRUE(flv->IsOK()) << flv->GetErrorText();
    EXPECT_EQ(flv->m_bestFits[0].maxIters, 30);
    const FlavorBestFit& fit3 = flv->m_bestFits[2];
    EXPECT_EQ(fit3.maxIters, 3);
    EXPECT_EQ(fit3.weights, (std::array<int, 4>{2, 3, 1, 1}));
    EXPECT_EQ(fit3.useNominals, 1);
    EXPECT_EQ(fit3.resultMode, 4);
    EXPECT_EQ(fit3.noRotate, 1);
    EXPECT_EQ(fit3.noTranslate, 0);
    const FlavorBestFit& fit2 = flv->m_bestFits[1];
    EXPECT_EQ(fit2.maxIters, 3);
    EXPECT_EQ(fit2.useNominals, 5);
    EXPECT_EQ(fit2.resultMode, 0);
    EXPECT_EQ(fit2.noTranslate, 1);
    EXPECT_EQ(flv->m_bestFits[3].maxIters, 3);
    EXPECT_EQ(flv->m_bestFits[3].weights, (std::array<int, 4>{4, 1, 1, 1}));
    EXPECT_EQ(flv->m_summary, 4294967295u);
}

// Each case is read after a leading MIRVANE line, so its line number is c.line + 1 and the test
// can check that what came before the stop stays. Comment and blank lines are counted. The table
// expects reversed offsets (95 5) and a first offset of 0 to be refused under 10043, while 10 60
// and 1 99 pass. One missing offset, or a missing forge value, stops under 10045. A characteristic
// name alone stops under 10064, with the keyword given in upper case.
TEST_F(FlavorFileTest, StoppingErrorsNameFileAndLine)
{
    const struct {
        const char* text;
        int id, line;
        const char* argument;
    } cases[] = {
        {"BESTFIT2 2POINT 95 5\n", 10043, 1, ""},
        {"! c\nBESTFIT2 2POINT 0 50\n", 10043, 2, ""},
        {"BESTFIT2 2POINT 5\n", 10045, 1, ""},
        {"BESTFIT2 2POINT_FORGE 5 95\n", 10045, 1, ""},
        {"BESTFIT2 2POINT_FORGE OFFSETS\n", 10045, 1, ""},
        {"BESTFIT2 2POINT_FORGE 0 95 1.0\n", 10043, 1, ""},
        {"\n\nBESTFIT2\n", 10049, 3, ""},
        {"BESTFIT2 FOO\n", 10139, 1, "FOO"},
        {"BESTFIT11 LSQ\n", 10138, 1, "BESTFIT11"},
        {"BESTFIT01 LSQ\n", 10138, 1, "BESTFIT01"},
        {"UNITS MM\n", 10138, 1, "UNITS"},
        {"PTREPORT\n", 10138, 1, "PTREPORT"},
        {"CALCS\n", 10052, 1, ""},
        {"CALCS x\n", 10052, 1, ""},
        {"CALCS 94\n", 10144, 1, ""},
        {"CALCS 5\nBOWX\n\nCHORD\n", 10157, 4, ""},
        {"CHORD METHOD FLAT\n", 10130, 1, "FLAT"},
        {"CHORD METHOD\n", 10059, 1, "CHORD"},
        {"chord\n", 10064, 1, "CHORD"},
        {"BOWX MULTIPLIER x2\n", 10054, 1, "x2"},
        {"BOWX MULTIPLIER\n", 10054, 1, ""},
        {"BOWX OFFSET\n", 10055, 1, ""},
        {"BOWX USEBESTFIT two\n", 10300, 1, "two"},
        // A number with a tail is no number: its leading digits are never taken.
        {"BOWX MULTIPLIER 1,5\n", 10054, 1, "1,5"},
        {"BOWX OFFSET 0.5mm\n", 10055, 1, "0.5mm"},
        {"BOWX USEBESTFIT 2,5\n", 10300, 1, "2,5"},
        {"CALCS 2,5\n", 10052, 1, ""},
        {"BESTFIT2 2POINT 5 95,5\n", 10045, 1, ""},
        {"BESTFIT2 2POINT_FORGE 5 95 1,5\n", 10045, 1, ""},
        {"BESTFIT2 2POINT_FORGE OFFSETS 0.5.3\n", 10045, 1, ""},
    };
    // Every stop gives exactly one error message, shown as well as kept in GetErrorText, and that
    // text names the file path.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto flv = Read(std::string("MIRVANE\n") + c.text);
        EXPECT_EQ(flv->GetErrorText(), Message(c.id, c.line + 1, c.argument));
        EXPECT_EQ(flv->m_options[CFlavorFile::OPT_MIRVANE], 1);  // what came before the line stays
        ASSERT_EQ(m_sink.shown.size(), 1u);
        EXPECT_EQ(m_sink.shown[0].text, flv->GetErrorText());
        EXPECT_EQ(m_sink.shown[0].kind, MessageKind::Error);
        EXPECT_NE(flv->GetErrorText().find(m_path), std::string::npos);
    }
    // Values that had no message of their own: a number with a tail names its line,
    // and asks for a whole number where the keyword takes one (11113), else for a
    // number with a decimal point (11000).
    const struct {
        const char* text;
        const char* keyword;
        const char* token;
        int id;
    } tails[] = {
        {"MAXITERS 7,5\n", "MAXITERS", "7,5", 11113},   {"WEIGHTS 2 3,5\n", "WEIGHTS", "3,5", 11113},
        {"SUMMARY 3mm\n", "SUMMARY", "3mm", 11113},     {"FILTERSPACING 4,5\n", "FILTERSPACING", "4,5", 11113},
        {"XYZFORMAT 1.5\n", "XYZFORMAT", "1.5", 11113}, {"USENOMINALS 1,5\n", "USENOMINALS", "1,5", 11113},
        {"SCALE 0.5.3\n", "SCALE", "0.5.3", 11000},     {"MAGNIFY 2 3,5\n", "MAGNIFY", "3,5", 11000},
    };
    // The argument list here is {path, "2", keyword, token}, because the faulty line is the second
    // one after MIRVANE. The checks after the message show that the stop left each field at its
    // default: maxIters 10, weight 1, summary 0, XYZ format 0 and magnify 1.
    for (const auto& c : tails) {
        SCOPED_TRACE(c.text);
        auto flv = Read(std::string("MIRVANE\n") + c.text);
        EXPECT_EQ(flv->GetErrorText(), FormatMessage(c.id, {m_path, "2", c.keyword, c.token}));
        // Only message 11000 asks for a decimal point, which tells the two kinds apart.
        EXPECT_EQ(flv->GetErrorText().find("decimal point") == std::string::npos, c.id == 11113);
        ASSERT_EQ(m_sink.shown.size(), 1u);
        EXPECT_EQ(m_sink.shown[0].kind, MessageKind::Error);
        EXPECT_EQ(flv->m_bestFits[0].maxIters, 10);
        EXPECT_EQ(flv->m_bestFits[0].weights[0], 1);
        EXPECT_EQ(flv->m_summary, 0u);
        EXPECT_EQ(flv->m_xyzFormat, 0);
        EXPECT_EQ(flv->m_magnify2, 1.0);
    }

    // A stop ends reading: nothing after the line is taken, not even the legacy set-ups.
    auto stopped = Read("BESTFIT2 FOO\nDRILL\n");
    EXPECT_EQ(stopped->m_options[CFlavorFile::OPT_DRILL], 0);
    EXPECT_EQ(stopped->m_bestFits[1].algorithm, CFlavorFile::ALG_NONE);
}

// CALCS 4 reads the next four lines as list entries. BOWX becomes code 0 and chord becomes 28.
// "FOO x" and BAR are unknown: the first unknown one gives message 10053 and later ones are
// appended as ", (BAR)". Only the known entries are counted, and the list ends with -1. Reading
// goes on after the list, so DRILL is applied.
TEST_F(FlavorFileTest, CalculationList)
{
    auto flv = Read("CALCS 4\nBOWX\nFOO x\nchord\nBAR\nDRILL\n");
    EXPECT_EQ(flv->m_calcCount, 2);
    EXPECT_EQ(flv->m_calcList[0], 0);
    EXPECT_EQ(flv->m_calcList[1], 28);
    EXPECT_EQ(flv->m_calcList[2], -1);
    EXPECT_EQ(flv->GetErrorText(), Message(10053, 3, "FOO") + ", (BAR)");
    EXPECT_EQ(flv->m_options[CFlavorFile::OPT_DRILL], 1);  // reading went on
    ASSERT_EQ(m_sink.shown.size(), 1u);                    // the result is false: shown
    EXPECT_EQ(m_sink.shown[0].id, 10053);

    // PTREPORT uses one of the three list lines but is not counted in m_calcCount. It sets
    // m_pointReport instead.
    auto pt = Read("CALCS 3\nBOWX\nCHORD\nPTREPORT\n");
    ASSERT_TRUE(pt->IsOK());
    EXPECT_EQ(pt->m_calcCount, 2);
    EXPECT_TRUE(pt->m_pointReport);

    // A second list replaces the first; a count of 0 or less leaves it empty.
    auto second = Read("CALCS 3\nBOWX\nBOWY\nBOWT\nCALCS 1\nAREA\n");
    EXPECT_EQ(second->m_calcCount, 1);
    EXPECT_EQ(second->m_calcList[0], 86);
    EXPECT_EQ(second->m_calcList[1], -1);
    // After a count below 1, the next line is read as an ordinary keyword line, so "BOWX METHOD
    // DLB" sets a method.
    auto empty = Read("CALCS -2\nBOWX METHOD DLB\n");
    ASSERT_TRUE(empty->IsOK());
    EXPECT_EQ(empty->m_calcCount, 0);
    EXPECT_EQ(empty->m_characteristics[0].method, 1);

    // End of file inside the list keeps the entries read.
    auto cut = Read("CALCS 5\nBOWX\nCHORD\n");
    EXPECT_EQ(cut->m_calcCount, 2);
}

// 92 characteristic names plus PTREPORT fill a list of 93 lines. The last entry is code 91.
TEST_F(FlavorFileTest, FullListWithPointReportReadsBack)
{
    std::string text = "CALCS 93\n";
    for (int code = 0; code < 92; ++code)
        text += GetKeywordName(code, 1) + "\n";
    text += "PTREPORT\n";
    auto flv = Read(text);
    ASSERT_TRUE(flv->IsOK()) << flv->GetErrorText();
    EXPECT_EQ(flv->m_calcCount, 92);
    EXPECT_TRUE(flv->m_pointReport);
    EXPECT_EQ(flv->m_calcList[91], 91);

    // 93 characteristics do not fit the list.
    auto tooMany = Read("CALCS 93\n" + text.substr(9, text.size() - 9 - 9) + "BOWX\n");
    EXPECT_EQ(tooMany->GetErrorText(), Message(10144, 94));
}

// Method words are taken in either case, and a word after the method is ignored. USEBESTFIT stores
// the set-up number minus one: 10 gives 9 and 3 gives 2. Numbers outside 1 to 10, such as 12 and
// 0, give 0. A label drops the blanks before it but keeps its inner and trailing blanks. The
// BESTFIT1, 3 and 10 lines define every set-up that is chosen, so no undefined-set-up warning is
// shown.
TEST_F(FlavorFileTest, CharacteristicLines)
{
    auto flv = Read("CHORD METHOD vorst\nLETHCK METHOD SQUARE\nLETHCK METHOD STACKX extra\n"
                    "LECONT USEBESTFIT 12\nBOWX USEBESTFIT 0\nBOWY USEBESTFIT 10\nBOWT USEBESTFIT 3\n"
                    "AREA MULTIPLIER 2.5e1\nAREA OFFSET -0.125\n"
                    "BOWX LABEL1   Bow  in X  \nBOWX label2 x\nBESTFIT1 LSQ\nBESTFIT3 LSQ\nBESTFIT10 LSQ\n");
    ASSERT_TRUE(flv->IsOK()) << flv->GetErrorText();
    EXPECT_TRUE(m_sink.shown.empty());
    EXPECT_EQ(flv->m_characteristics[28].method, 5);
    EXPECT_EQ(flv->m_characteristics[7].method, 11);
    EXPECT_EQ(flv->m_characteristics[3].bestFit, 0);
    EXPECT_EQ(flv->m_characteristics[0].bestFit, 0);
    EXPECT_EQ(flv->m_characteristics[1].bestFit, 9);
    EXPECT_EQ(flv->m_characteristics[2].bestFit, 2);
    EXPECT_EQ(flv->m_characteristics[86].multiplier, 25.0);
    EXPECT_EQ(flv->m_characteristics[86].offset, -0.125);
    EXPECT_EQ(flv->m_characteristics[0].label1, "Bow  in X  ");
    EXPECT_EQ(flv->m_characteristics[0].label2, "x");

    // Set-up numbers at the ends of the integer range fall back to set-up 1.
    auto extreme = Read("BOWX USEBESTFIT -2147483648\nBOWY USEBESTFIT 2147483647\nBESTFIT1 LSQ\n");
    ASSERT_TRUE(extreme->IsOK()) << extreme->GetErrorText();
    EXPECT_EQ(extreme->m_characteristics[0].bestFit, 0);
    EXPECT_EQ(extreme->m_characteristics[1].bestFit, 0);
}

// An unknown word after a characteristic records 10050 without showing it and without stopping.
// The later bad lines (FLAT, UNKNOWN) do not replace that first text.
TEST_F(FlavorFileTest, UnknownWordAfterACharacteristicDoesNotStopReading)
{
    auto flv = Read("BOWX FOO\nCHORD METHOD FLAT\nUNKNOWN\nDRILL\n");
    // Reading completed (no message shown), but the caller sees the error text.
    EXPECT_FALSE(flv->IsOK());
    EXPECT_EQ(flv->GetErrorText(), Message(10050, 1, "FOO"));
    EXPECT_TRUE(m_sink.shown.empty());
    // With a message already set, later bad lines are skipped and reading goes on.
    EXPECT_EQ(flv->m_options[CFlavorFile::OPT_DRILL], 1);
}

// Two characteristics choose undefined set-ups 4 and 6, but one warning is shown, naming 6. The
// warning leaves IsOK true.
TEST_F(FlavorFileTest, UndefinedSetupIsWarnedWithoutHidingAnEarlierError)
{
    auto flv = Read("BESTFIT1 LSQ\nBOWX USEBESTFIT 4\nCHORD USEBESTFIT 6\n");
    EXPECT_TRUE(flv->IsOK()) << flv->GetErrorText();
    ASSERT_EQ(m_sink.shown.size(), 1u);
    EXPECT_EQ(m_sink.shown[0].id, 10301);
    EXPECT_EQ(m_sink.shown[0].kind, MessageKind::Warning);
    EXPECT_EQ(m_sink.shown[0].text, FormatMessage(10301, {m_path, "6"}));

    // The 10050 error stays in GetErrorText while the warning about set-up 4 is still the one
    // message shown.
    auto withError = Read("BESTFIT1 LSQ\nBOWX USEBESTFIT 4\nBOWX FOO\n");
    EXPECT_EQ(withError->GetErrorText(), Message(10050, 3, "FOO"));
    ASSERT_EQ(m_sink.shown.size(), 1u);
    EXPECT_EQ(m_sink.shown[0].id, 10301);

    // A set-up declared NONE counts as defined, so choosing it gives no warning.
    auto defined = Read("BESTFIT1 LSQ\nBESTFIT4 NONE\nBOWX USEBESTFIT 4\n");
    EXPECT_TRUE(defined->IsOK());
    EXPECT_TRUE(m_sink.shown.empty());
}

// A keyword alone turns its option on (1). The table expects unknown words to give 1 for ZONEFORM
// ("chord"), EMBED ("0") and PICKUPSIDELE ("x"), but 0 for "SAVEAVG 7". REPORT alone gives 0 and
// OUT and OUTDEV both give 3. MAGNIFY and SCALE lines set their flag to 1 even with OFF.
TEST_F(FlavorFileTest, OptionWords)
{
    using F = CFlavorFile;
    const struct {
        const char* line;
        int option, value;
    } cases[] = {
        {"ZONEFORM", F::OPT_ZONEFORM, 1},       {"ZONEFORM chord", F::OPT_ZONEFORM, 1},
        {"ZONEFORM OFF", F::OPT_ZONEFORM, 0},   {"ZONEFORM nominal", F::OPT_ZONEFORM, 2},
        {"ZONEFORM MCL", F::OPT_ZONEFORM, 3},   {"SAVECMM PRINT", F::OPT_SAVECMM, 2},
        {"SAVECMM yes", F::OPT_SAVECMM, 1},     {"AUTOPRINT OFF", F::OPT_AUTOPRINT, 0},
        {"AUTOPRINT OUT", F::OPT_AUTOPRINT, 2}, {"AUTOPRINT TEMPLATE", F::OPT_AUTOPRINT, 4},
        {"REPORT", F::OPT_REPORT, 0},           {"REPORT NOM", F::OPT_REPORT, 1},
        {"REPORT ACT", F::OPT_REPORT, 2},       {"REPORT OUT", F::OPT_REPORT, 3},
        {"REPORT OUTDEV", F::OPT_REPORT, 3},    {"REPORT OUTOUT", F::OPT_REPORT, 4},
        {"AUTOPLOT", F::OPT_AUTOPLOT, 1},       {"AUTOPLOT OUT", F::OPT_AUTOPLOT, 2},
        {"AUTOPLOT IMBEDDED", F::OPT_AUTOPLOT, 3}, {"AUTOPLOT TEMPLATE", F::OPT_AUTOPLOT, 4},
        {"WHISKER", F::OPT_WHISKER, 1},         {"WHISKER NOMINAL", F::OPT_WHISKER, 2},
        {"WHISKER OFF", F::OPT_WHISKER, 0},     {"PLOTEDGES OFF", F::OPT_PLOTEDGES, 0},
        {"COLUMNS BEST", F::OPT_COLUMNS, 0},    {"COLUMNS SECTIONS", F::OPT_COLUMNS, 1},
        {"COLUMNS CALCS", F::OPT_COLUMNS, 2},   {"EXPLODE ENDS", F::OPT_EXPLODE, 1},
        {"EXPLODE ON", F::OPT_EXPLODE, 2},      {"EXPLODE ENDSSEP", F::OPT_EXPLODE, 3},
        {"EXPLODE ALLSEP", F::OPT_EXPLODE, 4},  {"EXPLODE OFF", F::OPT_EXPLODE, 0},
        {"SAVEAVG NOM", F::OPT_SAVEAVG, 1},     {"SAVEAVG 7", F::OPT_SAVEAVG, 0},
        {"MCLPOINTLE STACK_Y", F::OPT_MCLPOINTLE, 3}, {"MCLPOINTTE END_X", F::OPT_MCLPOINTTE, 4},
        {"PICKUPSIDELE x", F::OPT_PICKUPSIDELE, 1},   {"PICKUPSIDETE SQUARE", F::OPT_PICKUPSIDETE, 3},
        {"MIRVANE", F::OPT_MIRVANE, 1},         {"MIRVANE off", F::OPT_MIRVANE, 0},
        {"EMBED 0", F::OPT_EMBED, 1},           {"POINTEXCEPT OFF", F::OPT_POINTEXCEPT, 0},
        {"MAGNIFY", F::OPT_MAGNIFY, 1},         {"SCALE OFF", F::OPT_SCALE, 1},
    };
    for (const auto& c : cases) {
        auto flv = Read(std::string(c.line) + "\n");
        EXPECT_TRUE(flv->IsOK()) << c.line;
        EXPECT_EQ(flv->m_options[c.option], c.value) << c.line;
    }
}

// A text value drops the blanks before it and keeps the rest, including trailing blanks. The
// SAVEAVG DIST file name is trimmed at both ends instead. HEADER still turns its option on, even
// though its text is dropped. "MAGNIFY 2.5 x" sets only the first factor, and the second stays 1.
TEST_F(FlavorFileTest, OptionTexts)
{
    auto flv = Read("HEADER X\nNOTE  Note with  blanks \nSAVEDP /data/db dir\nSAVEDPPLUS ab\n"
                    "SAVEAVG DIST   avg file.dst  \nMAGNIFY 2.5 x\nSCALE 0.25\n");
    ASSERT_TRUE(flv->IsOK());
    EXPECT_EQ(flv->m_options[CFlavorFile::OPT_HEADER], 1);
    EXPECT_EQ(flv->m_headerText, "");  // a one-character value is no text
    EXPECT_EQ(flv->m_noteText, "Note with  blanks ");
    EXPECT_EQ(flv->m_databaseFolder, "/data/db dir");
    EXPECT_EQ(flv->m_secondFolder, "ab");
    EXPECT_EQ(flv->m_options[CFlavorFile::OPT_SAVEAVG], 2);
    EXPECT_EQ(flv->m_distributionFile, "avg file.dst");
    EXPECT_EQ(flv->m_magnify1, 2.5);
    EXPECT_EQ(flv->m_magnify2, 1.0);
    EXPECT_EQ(flv->m_scale, 0.25);

    // Each line starts its option afresh.
    auto again = Read("SAVEAVG DIST a.dst\nSAVEAVG NOM\nMAGNIFY 2 3\nMAGNIFY\nSCALE 2\nSCALE\n");
    EXPECT_EQ(again->m_distributionFile, "");
    EXPECT_EQ(again->m_magnify1, 1.0);
    EXPECT_EQ(again->m_magnify2, 1.0);
    EXPECT_EQ(again->m_scale, -1.0);
}

TEST_F(FlavorFileTest, SaveDpOffSwitchesTheOutputOff)
{
    // OFF turns the option off but keeps the folder named on an earlier line or after the word.
    auto off = Read("SAVEDP /db\nSAVEDP off\n");
    EXPECT_EQ(off->m_options[CFlavorFile::OPT_SAVEDP], 0);
    EXPECT_EQ(off->m_databaseFolder, "/db");
    auto on = Read("SAVEDP\n");
    EXPECT_EQ(on->m_options[CFlavorFile::OPT_SAVEDP], 1);
    EXPECT_EQ(on->m_databaseFolder, "");
    auto offWithFolder = Read("SAVEDP OFF /data/db\n");
    EXPECT_EQ(offWithFolder->m_options[CFlavorFile::OPT_SAVEDP], 0);
    EXPECT_EQ(offWithFolder->m_databaseFolder, "/data/db");
}

// ON and OFF switch the two folder options, as every other option: they are
// never taken for a folder named "ON"; a folder may follow the word.
TEST_F(FlavorFileTest, OnAndOffAreSwitchesOfTheFolderOptions)
{
    using F = CFlavorFile;
    struct Case {
        const char* line;
        int option;
        int value;
        const char* folder;
    } const cases[] = {
        {"SAVEDP ON\n", F::OPT_SAVEDP, 1, ""},
        {"SAVEDP on /data/db\n", F::OPT_SAVEDP, 1, "/data/db"},
        {"SAVEDPPLUS ON\n", F::OPT_SAVEDPPLUS, 1, ""},
        {"SAVEDPPLUS ON /data/plus\n", F::OPT_SAVEDPPLUS, 1, "/data/plus"},
        {"SAVEDPPLUS OFF\n", F::OPT_SAVEDPPLUS, 0, ""},
        {"SAVEDPPLUS /data/plus\n", F::OPT_SAVEDPPLUS, 1, "/data/plus"},
    };
    for (const Case& c : cases) {
        auto flv = Read(c.line);
        ASSERT_TRUE(flv->IsOK()) << c.line;
        EXPECT_EQ(flv->m_options[c.option], c.value) << c.line;
        EXPECT_EQ(c.option == F::OPT_SAVEDP ? flv->m_databaseFolder : flv->m_secondFolder, c.folder) << c.line;
    }
}

// BESTFITAVGFIND is on after reading unless the file turns it off, so a recipe
// saved with it off must say so to keep it off.
TEST_F(FlavorFileTest, BestFitAverageFindOffSurvivesSaving)
{
    // A BESTFITAVGFIND line without a value turns it on. A file that does not mention it also
    // leaves it on.
    EXPECT_EQ(Read("BESTFITAVGFIND\n")->m_bestFitAvgFind, 1);
    EXPECT_EQ(Read("BESTFITAVGFIND 1\n")->m_bestFitAvgFind, 1);
    EXPECT_EQ(Read("SUMMARY 0\n")->m_bestFitAvgFind, 1);
    EXPECT_EQ(Read("BESTFITAVGFIND 0\n")->m_bestFitAvgFind, 0);
    // Writing with the flag off must produce an explicit "BESTFITAVGFIND 0" line. Otherwise
    // reading the file back would turn it on again.
    auto out = NewFlavor("avgfind.flv");
    out->m_bestFitAvgFind = 0;
    ASSERT_TRUE(out->Write());
    const std::string text = ReadTestFile(m_path);
    EXPECT_NE(text.find("\nBESTFITAVGFIND 0\n"), std::string::npos);
    auto back = Read(text, "avgfind-back.flv");
    ASSERT_TRUE(back->IsOK()) << back->GetErrorText();
    EXPECT_EQ(back->m_bestFitAvgFind, 0);
}

// Flag keywords take 1 whatever word follows. FORGED, SWINGARC, MCLPOINT and PICKUPSIDE are
// accepted without error.
TEST_F(FlavorFileTest, GlobalFlags)
{
    auto flv = Read("FROMSTACK\nXYZBESTFIT x\nSTOCKMINMAX\nBESTFITAVGOUT\nCALCCMM\nXYZFORMAT 2\nSTOCKPLOT 3\n"
                    "FORGED 1\nSWINGARC\nMCLPOINT 2\nPICKUPSIDE 3\n");
    ASSERT_TRUE(flv->IsOK()) << flv->GetErrorText();
    EXPECT_EQ(flv->m_fromStack, 1);
    EXPECT_EQ(flv->m_xyzBestFit, 1);
    EXPECT_EQ(flv->m_stockMinMax, 1);
    EXPECT_EQ(flv->m_bestFitAvgOut, 1);
    EXPECT_EQ(flv->m_bestFitAvgFind, 1);
    EXPECT_EQ(flv->m_calcCmm, 1);
    EXPECT_EQ(flv->m_xyzFormat, 2);
    EXPECT_EQ(flv->m_stockPlot, 3);
    // An unreadable XYZFORMAT value resets it to 0, while a STOCKPLOT with no value keeps the
    // earlier 3.
    auto bad = Read("XYZFORMAT 2\nXYZFORMAT x\nSTOCKPLOT 3\nSTOCKPLOT\n");
    EXPECT_EQ(bad->m_xyzFormat, 0);
    EXPECT_EQ(bad->m_stockPlot, 3);
}

// A missing file leaves error 10156 in the text without showing it, and adds no legacy set-ups. A
// successful Write clears the error. The expected text shows the fixed order and number formats of
// the writer, such as "Summary" in mixed case and BESTFITAVGFIND written without a value when on.
TEST_F(FlavorFileTest, MissingFileKeepsDefaultsAndWriteCreatesIt)
{
    auto flv = NewFlavor("brand-new.flv");
    EXPECT_FALSE(flv->IsOK());
    EXPECT_EQ(flv->GetErrorText(), FormatMessage(10156, {m_path}));
    EXPECT_TRUE(m_sink.shown.empty());
    EXPECT_EQ(flv->GetPathName(), m_path);
    EXPECT_EQ(flv->m_bestFits[0].algorithm, CFlavorFile::ALG_LSQ);
    EXPECT_EQ(flv->m_bestFits[1].algorithm, CFlavorFile::ALG_NONE);  // no legacy set-ups without a file

    ASSERT_TRUE(flv->Write());
    EXPECT_TRUE(flv->IsOK());
    EXPECT_EQ(ReadTestFile(m_path),
              "BESTFIT1 LSQ CV CC LE TE\n\n"
              "MAXITERS 10\nUSENOMINALS 0\nREPORTFIT 0\nWEIGHTS 1 1 1 1\n"
              "Summary 0\n"
              "ZONEFORM OFF\nSAVECMM OFF\nAUTOPRINT ON\nREPORT DEV\nAUTOPLOT OFF\nCOLUMNS BEST\nEXPLODE OFF\n"
              "MAGNIFY 1.000000 1.000000\nSAVEAVG OFF\nSCALE -1.000000\nMCLPOINTLE TIPARC\nMCLPOINTTE TIPARC\n"
              "PICKUPSIDELE NORMAL\nPICKUPSIDETE NORMAL\n"
              "\n"
              "XYZFORMAT 0\nSTOCKPLOT 0\nBESTFITAVGFIND\n"
              "COMPENSATIONMETHOD 0\nFILTERSPACING 3\nRESORTENDS 1\nREMOVESQUARE 0\n");
}

// The "!!" line is kept and written first, while the "!" line is dropped. Set-up lines follow
// their BESTFIT line, so WEIGHTS lands on set-up 10. Written words can differ from the words read:
// REPORT OUT becomes OUTDEV, IMBEDDED becomes EMBEDDED, WHISKER becomes OUTTOL, EXPLODE ON becomes
// ALL and EMBED becomes EMBED ON.
TEST_F(FlavorFileTest, WriterFormats)
{
    auto flv = Read("!! made by hand\n"
                    "! not kept\n"
                    "BESTFIT1 LSQ CV TE\n"
                    "NOTRANSLATE\n"
                    "BESTFIT3 2POINT_FORGE OFFSETS 1.25\n"
                    "MAXITERS 7\n"
                    "BESTFIT4 2POINT 10 90\n"
                    "BESTFIT5 DAVUREZOZ\n"
                    "BESTFIT6 DAVUREZOZ ROOTTIP\n"
                    "BESTFIT7 LEARC CC\n"
                    "BESTFIT8 PELZAN\n"
                    "BESTFIT9 2POINT_TAIL OFFSETS\n"
                    "BESTFIT10 2POINT_FORGE 5 95 -0.5\n"
                    "WEIGHTS 9 8 7 6\n"
                    "CALCS 3\nBOWX\nCHORD\nPTREPORT\n"
                    "CHORD METHOD VORST\nLETHCK METHOD STACKX\nLETHCK METHOD SQUARE\n"
                    "BOWX MULTIPLIER 2.5\nBOWY MULTIPLIER 1.5\nBOWX OFFSET -0.125\n"
                    "BOWX LABEL1 Bow in X  \nBOWX LABEL2 2nd\nCHORD USEBESTFIT 3\nAREA USEBESTFIT 1\n"
                    "SAVEDP /data/db\nHEADER Report header file.hdr\nNOTE A note\nAUTOPRINT TEMPLATE\n"
                    "MAGNIFY 2 3.5\nSCALE 0.5\nSAVEAVG DIST avg.dst\nMCLPOINTLE END_Y\nPICKUPSIDETE SQUARE\n"
                    "SAVEDPPLUS /data/plus\nEMBED\nWHISKER\nPLOTEDGES OFF\nAUTOPLOT IMBEDDED\nEXPLODE ON\n"
                    "REPORT OUT\nSAVECMM PRINT\nZONEFORM MCL\nCOLUMNS CALCS\n"
                    "SUMMARY 4294967295\nFROMSTACK\nXYZBESTFIT\nSTOCKMINMAX\nBESTFITAVGOUT\nCALCCMM\nXYZFORMAT 2\n"
                    "STOCKPLOT 1\nFILTERSPACING 5\n");
    ASSERT_TRUE(flv->IsOK()) << flv->GetErrorText();
    EXPECT_EQ(flv->m_characteristics[1].multiplier, 1.5);
    flv->m_options[CFlavorFile::OPT_NOTE] = 0;        // a switched-off note keeps its text but is not written
    flv->m_characteristics[5].bestFit = 1;            // CVCONT on set-up 2, which is NONE
    flv->m_characteristics[1].multiplier = 1.00005;   // within 0.0001 of 1: not written
    // AREA's "USEBESTFIT 1" becomes index 0, which is the default, so no AREA line is written.
    flv->m_characteristics[86].bestFit = 0;
    ASSERT_TRUE(flv->Write());
    // Set-ups and characteristic values are written with four decimals, and MAGNIFY and SCALE with
    // six. Set-up 2 is undefined, so it has no BESTFIT2 block, yet CVCONT's choice of it is still
    // written.
    EXPECT_EQ(ReadTestFile(m_path),
              "!! made by hand\n"
              "BESTFIT1 LSQ CV TE\n\nNOTRANSLATE\nMAXITERS 10\nUSENOMINALS 0\nREPORTFIT 0\nWEIGHTS 1 1 1 1\n"
              "BESTFIT3 2POINT_FORGE OFFSETS 1.2500\n\nMAXITERS 7\nUSENOMINALS 0\nREPORTFIT 0\nWEIGHTS 1 1 1 1\n"
              "BESTFIT4 2POINT 10 90\n\nMAXITERS 10\nUSENOMINALS 0\nREPORTFIT 0\nWEIGHTS 1 1 1 1\n"
              "BESTFIT5 DAVUREZOZ \n\nMAXITERS 3\nUSENOMINALS 0\nREPORTFIT 0\nWEIGHTS 1 1 1 1\n"
              "BESTFIT6 DAVUREZOZ  ROOTTIP\n\nMAXITERS 3\nUSENOMINALS 0\nREPORTFIT 0\nWEIGHTS 1 1 1 1\n"
              "BESTFIT7 LEARC CC TE\n\nMAXITERS 5\nUSENOMINALS 0\nREPORTFIT 0\nWEIGHTS 1 1 1 1\n"
              "BESTFIT8 PELZAN CC\n\nMAXITERS 3\nUSENOMINALS 0\nREPORTFIT 0\nWEIGHTS 1 1 1 1\n"
              "BESTFIT9 2POINT_TAIL OFFSETS\n\nMAXITERS 10\nUSENOMINALS 0\nREPORTFIT 0\nWEIGHTS 1 1 1 1\n"
              "BESTFIT10 2POINT_FORGE 5 95 -0.5000\n\nMAXITERS 10\nUSENOMINALS 0\nREPORTFIT 0\nWEIGHTS 9 8 7 6\n"
              "Summary 4294967295\n"
              "ZONEFORM MCL\nSAVEDP /data/db\nSAVECMM PRINT\nAUTOPRINT TEMPLATE\nREPORT OUTDEV\nAUTOPLOT EMBEDDED\n"
              "WHISKER OUTTOL\nPLOTEDGES OFF\nHEADER Report header file.hdr\nCOLUMNS CALCS\nEXPLODE ALL\n"
              "MAGNIFY 2.000000 3.500000\nSAVEAVG DIST avg.dst\nSCALE 0.500000\nMCLPOINTLE END_Y\n"
              "MCLPOINTTE TIPARC\nPICKUPSIDELE NORMAL\nPICKUPSIDETE SQUARE\nEMBED ON\nSAVEDPPLUS /data/plus\n"
              "\nCALCS 3\nBOWX\nCHORD\nPTREPORT\n\n"
              "BOWX MULTIPLIER 2.5000\nBOWX OFFSET -0.1250\nBOWX LABEL1 Bow in X  \nBOWX LABEL2 2nd\n"
              "CVCONT USEBESTFIT 2\n"
              "LETHCK METHOD SQUARE\nLETHCK METHOD STACKX\n"
              "CHORD METHOD VORST\nCHORD USEBESTFIT 3\n"
              "FROMSTACK\nXYZBESTFIT\nXYZFORMAT 2\nSTOCKMINMAX\nSTOCKPLOT 1\nBESTFITAVGFIND\nBESTFITAVGOUT\n"
              "CALCCMM\nCOMPENSATIONMETHOD 0\nFILTERSPACING 5\nRESORTENDS 1\nREMOVESQUARE 0\n");
    // Set-up 2 is chosen but not written: a warning after a successful write.
    EXPECT_EQ(flv->GetErrorText(), FormatMessage(10301, {m_path, "2"}));
    ASSERT_EQ(m_sink.shown.size(), 1u);
    EXPECT_EQ(m_sink.shown[0].kind, MessageKind::Warning);

    // Reading the written file gives what was written; a multiplier within 0.0001 of 1 reads 1.
    CFlavorFile back(m_path, "");
    EXPECT_EQ(back.m_characteristics[1].multiplier, 1.0);
    back.m_characteristics[1].multiplier = 1.00005;
    // The multiplier reads back as exactly 1 and the note was not written, so both are restored
    // before every field is compared.
    back.m_noteText = flv->m_noteText;  // not written while the note is off
    ExpectSameFlavor(*flv, back);
}

// A flavor that sets every keyword, option value and set-up algorithm the
// writer knows, with texts of 400 characters, which a writer formatting its lines in
// a fixed buffer would cut.
void FillEverything(CFlavorFile& f, int variant)
{
    using F = CFlavorFile;
    // Variant 0 puts each of the ten algorithms on set-ups 1 to 10, and variant 1 leaves gaps
    // (set-ups 4, 6, 8 to 10 stay NONE) and uses CUSTOM. Each values array fills the 33 option
    // slots in index order.
    const std::string longText(400, 'h');
    if (variant == 0) {
        const int algorithms[] = {F::ALG_LSQ, F::ALG_CLSQ, F::ALG_2POINT, F::ALG_2POINT_TAIL, F::ALG_VECTOR,
                                  F::ALG_DAVUREZOZ, F::ALG_LEARC, F::ALG_PELZAN, F::ALG_MINMAX, F::ALG_2POINT_FORGE};
        const std::array<int, 4> zones[] = {{1, 1, 0, 0}, {0, 0, 1, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, {1, 0, 1, 0},
                                            {0, 0, 0, 0}, {1, 0, 1, 0}, {0, 1, 0, 0}, {0, 0, 0, 1}, {0, 0, 0, 0}};
        for (int k = 0; k < 10; ++k) {
            FlavorBestFit& fit = f.m_bestFits[k];
            fit = FlavorBestFit{};
            fit.algorithm = algorithms[k];
            fit.zones = zones[k];
            fit.maxIters = 1 + 3 * k;
            fit.useNominals = k % 2;
            fit.resultMode = k;
            fit.noTranslate = k % 3 == 0;
            fit.noRotate = k % 4 == 1;
            fit.weights = {k, k + 1, 2 * k, 7};
        }
        f.m_bestFits[2].offset1 = 10;
        f.m_bestFits[2].offset2 = 90;
        f.m_bestFits[3].offset1 = 0;
        f.m_bestFits[3].offset2 = 100;
        f.m_bestFits[5].vectorFit = 1;
        f.m_bestFits[5].rootTip = 1;
        f.m_bestFits[9].offset1 = 20;
        f.m_bestFits[9].offset2 = 80;
        f.m_bestFits[9].forge = 3.25;
        const int values[] = {1, 3, 1, 1, 1, 1, 1, 1, 0, 1, 2, 4, 4, 3, 2, 0, 1,
                              1, 1, 2, 4, 1, 1, 2, 1, 1, 1, 5, 2, 3, 1, 1, 1};
        std::copy(std::begin(values), std::end(values), f.m_options.begin());
        f.m_databaseFolder = "/db/" + longText;  // SAVEDP off, folder kept
        f.m_distributionFile = "dist " + longText;
        f.m_pointReport = true;
        f.m_calcCount = 92;
        for (int i = 0; i < 92; ++i)
            f.m_calcList[i] = 91 - i;
        // The high bit is set, so the summary must stay unsigned through writing and reading.
        f.m_summary = 0x80000001u;
        f.m_fromStack = f.m_xyzBestFit = f.m_bestFitAvgOut = f.m_calcCmm = f.m_stockMinMax = 1;
        f.m_xyzFormat = 2;
        f.m_stockPlot = 3;
        f.m_compensationMethod = 2;
        f.m_filterSpacing = 6;
        f.m_resortEnds = 0;
        f.m_removeSquare = 1;
    } else {
        f.m_bestFits[0].algorithm = F::ALG_CUSTOM;
        f.m_bestFits[0].zones = {1, 0, 0, 0};
        f.m_bestFits[1].algorithm = F::ALG_DAVUREZOZ;
        f.m_bestFits[1].zones = {0, 0, 0, 0};
        f.m_bestFits[1].maxIters = 3;
        f.m_bestFits[1].vectorFit = 1;
        f.m_bestFits[2].algorithm = F::ALG_2POINT_FORGE;
        f.m_bestFits[2].zones = {0, 0, 0, 0};
        f.m_bestFits[2].offset1 = 0;
        f.m_bestFits[2].offset2 = 100;
        f.m_bestFits[2].forge = -1.5;
        f.m_bestFits[4].algorithm = F::ALG_LSQ;
        f.m_bestFits[4].noRotate = 1;
        f.m_bestFits[6].algorithm = F::ALG_DAVUREZOZ;
        f.m_bestFits[6].zones = {0, 0, 0, 0};
        f.m_bestFits[6].rootTip = 1;
        const int values[] = {0, 2, 0, 0, 0, 0, 0, 0, 1, 0, 0, 2, 1, 2, 1, 1, 0,
                              1, 0, 1, 1, 1, 0, 1, 0, 1, 0, 1, 3, 2, 0, 0, 0};
        std::copy(std::begin(values), std::end(values), f.m_options.begin());
        f.m_databaseFolder = "/db";
        f.m_calcCount = 3;
        f.m_calcList[0] = 28;
        f.m_calcList[1] = 0;
        // Code 28 appears twice, so duplicate entries must round-trip.
        f.m_calcList[2] = 28;
        f.m_bestFitAvgFind = 1;
    }
    // Texts of options that are off are not written.
    f.m_headerText = "header " + longText;
    if (f.m_options[F::OPT_NOTE])
        f.m_noteText = "note " + longText + "  ";
    if (f.m_options[F::OPT_SAVEDPPLUS])
        f.m_secondFolder = "/plus/" + longText;
    f.m_magnify1 = 2.5;
    f.m_magnify2 = 0.125;
    f.m_scale = 12.75;
    // names is declared but nothing below uses it.
    std::vector<std::string> names;
    for (int code = 0; code < 92; ++code) {
        FlavorCharacteristic& c = f.m_characteristics[code];
        // The last option of every field (the first for the second variant).
        int method = 0;
        int lastMask = 1;
        // Variant 0 ORs in every record for the code after masking, so the last option of each
        // field wins. Variant 1 takes a record only when its mask differs from the record before
        // it, with lastMask starting at 1.
        for (const MethodRecord& r : GetMethodTable()) {
            if (r.key != code)
                continue;
            if (variant == 0 || r.mask != lastMask)
                method = (method & r.mask) | r.value;
            lastMask = r.mask;
        }
        c.method = method;
        // Code 0 gives exactly 1.0, the value the writer leaves out. Code 40 gives offset 0.
        c.multiplier = (100 + code) / 100.0;
        c.offset = (code - 40) / 1000.0;
        c.label1 = code % 2 ? "Label " + std::to_string(code) : "";
        c.label2 = code % 3 ? "Second  label " + longText + " " : "";
        // Variant 1 chooses only indices 0, 1, 2, 4 and 6, which are exactly the set-ups it
        // defines. Variant 0 uses all ten. So neither variant produces the undefined-set-up
        // warning that would break the empty-sink check.
        const int fits[] = {0, 1, 2, 4, 6};
        c.bestFit = variant == 0 ? code % 10 : fits[code % 5];
    }
}

TEST_F(FlavorFileTest, WriteReadWriteRoundTrip)
{
    // Each variant is written, read back, compared field by field, and written again. The second
    // text must match the first byte for byte, so reading and writing are exact inverses. Variant
    // 2 is the defaults.
    for (int variant = 0; variant < 3; ++variant) {
        SCOPED_TRACE(FormatText("variant %d", variant));
        auto original = NewFlavor(FormatText("round%d.flv", variant));
        if (variant < 2)
            FillEverything(*original, variant);
        else  // the defaults, except the option flags the MAGNIFY and SCALE lines always set
            original->m_options[CFlavorFile::OPT_MAGNIFY] = original->m_options[CFlavorFile::OPT_SCALE] = 1;
        ASSERT_TRUE(original->Write());
        EXPECT_TRUE(original->IsOK()) << original->GetErrorText();
        const std::string first = ReadTestFile(m_path);

        CFlavorFile back(m_path, "");
        ASSERT_TRUE(back.IsOK()) << back.GetErrorText();
        ExpectSameFlavor(*original, back);
        ASSERT_TRUE(back.Write());
        EXPECT_EQ(ReadTestFile(m_path), first);
        // No warning or error may be shown for any variant.
        EXPECT_TRUE(m_sink.shown.empty());
    }
}

// Each case starts from a fresh default flavor and changes one option. A null line means no line
// starting with the keyword name and a blank is written. SAVEDP and SAVEDPPLUS with an empty
// folder are written as the keyword and a trailing blank.
TEST_F(FlavorFileTest, EveryOptionValueRoundTrips)
{
    using F = CFlavorFile;
    const struct {
        int option, value;
        const char* line;  // the line written, or null when none is
    } cases[] = {
        {F::OPT_MIRVANE, 0, nullptr},           {F::OPT_MIRVANE, 1, "MIRVANE ON"},
        {F::OPT_ZONEFORM, 0, "ZONEFORM OFF"},   {F::OPT_ZONEFORM, 1, "ZONEFORM CHORD"},
        {F::OPT_ZONEFORM, 2, "ZONEFORM NOMINAL"}, {F::OPT_ZONEFORM, 3, "ZONEFORM MCL"},
        {F::OPT_DRILL, 1, "DRILL ON"},          {F::OPT_SHOWTOLS, 1, "SHOWTOLS ON"},
        {F::OPT_DMS, 1, "DMS ON"},              {F::OPT_SAVEAS, 1, "SAVEAS ON"},
        {F::OPT_SAVEXYZ, 1, "SAVEXYZ ON"},      {F::OPT_SAVEIGES, 1, "SAVEIGES ON"},
        {F::OPT_SAVEDP, 1, "SAVEDP "},          {F::OPT_SAVECSV, 1, "SAVECSV ON"},
        {F::OPT_SAVECMM, 0, "SAVECMM OFF"},     {F::OPT_SAVECMM, 1, "SAVECMM ON"},
        {F::OPT_SAVECMM, 2, "SAVECMM PRINT"},   {F::OPT_AUTOPRINT, 0, "AUTOPRINT OFF"},
        {F::OPT_AUTOPRINT, 1, "AUTOPRINT ON"},  {F::OPT_AUTOPRINT, 2, "AUTOPRINT OUT"},
        {F::OPT_AUTOPRINT, 4, "AUTOPRINT TEMPLATE"}, {F::OPT_REPORT, 0, "REPORT DEV"},
        {F::OPT_REPORT, 1, "REPORT NOM"},       {F::OPT_REPORT, 2, "REPORT ACT"},
        {F::OPT_REPORT, 3, "REPORT OUTDEV"},    {F::OPT_REPORT, 4, "REPORT OUTOUT"},
        {F::OPT_AUTOPLOT, 0, "AUTOPLOT OFF"},   {F::OPT_AUTOPLOT, 1, "AUTOPLOT ON"},
        {F::OPT_AUTOPLOT, 2, "AUTOPLOT OUT"},   {F::OPT_AUTOPLOT, 3, "AUTOPLOT EMBEDDED"},
        {F::OPT_AUTOPLOT, 4, "AUTOPLOT TEMPLATE"}, {F::OPT_WHISKER, 0, nullptr},
        {F::OPT_WHISKER, 1, "WHISKER OUTTOL"},  {F::OPT_WHISKER, 2, "WHISKER NOMINAL"},
        {F::OPT_PLOTEDGES, 0, "PLOTEDGES OFF"}, {F::OPT_PLOTEDGES, 1, nullptr},
        {F::OPT_SAVEBCD, 1, "SAVEBCD ON"},      {F::OPT_COLUMNS, 0, "COLUMNS BEST"},
        {F::OPT_COLUMNS, 1, "COLUMNS SECTIONS"}, {F::OPT_COLUMNS, 2, "COLUMNS CALCS"},
        {F::OPT_EXPLODE, 0, "EXPLODE OFF"},     {F::OPT_EXPLODE, 1, "EXPLODE ENDS"},
        {F::OPT_EXPLODE, 2, "EXPLODE ALL"},     {F::OPT_EXPLODE, 3, "EXPLODE ENDSSEP"},
        {F::OPT_EXPLODE, 4, "EXPLODE ALLSEP"},  {F::OPT_SAVEMCL, 1, "SAVEMCL ON"},
        {F::OPT_SAVEAVG, 0, "SAVEAVG OFF"},     {F::OPT_SAVEAVG, 1, "SAVEAVG NOM"},
        {F::OPT_SAVEAVG, 2, "SAVEAVG DIST "},   {F::OPT_POINTEXCEPT, 1, "POINTEXCEPT ON"},
        {F::OPT_SAVEBESTFIT, 1, "SAVEBESTFIT ON"}, {F::OPT_MCLPOINTLE, 0, "MCLPOINTLE TIPARC"},
        {F::OPT_MCLPOINTLE, 1, "MCLPOINTLE STACKARC"}, {F::OPT_MCLPOINTLE, 2, "MCLPOINTLE STACK_X"},
        {F::OPT_MCLPOINTTE, 3, "MCLPOINTTE STACK_Y"}, {F::OPT_MCLPOINTTE, 4, "MCLPOINTTE END_X"},
        {F::OPT_MCLPOINTTE, 5, "MCLPOINTTE END_Y"}, {F::OPT_PICKUPSIDELE, 0, "PICKUPSIDELE NORMAL"},
        {F::OPT_PICKUPSIDELE, 1, "PICKUPSIDELE X"}, {F::OPT_PICKUPSIDETE, 2, "PICKUPSIDETE Y"},
        {F::OPT_PICKUPSIDETE, 3, "PICKUPSIDETE SQUARE"}, {F::OPT_EMBED, 1, "EMBED ON"},
        {F::OPT_SAVEDPPLUS, 1, "SAVEDPPLUS "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(FormatText("option %d value %d", c.option, c.value));
        auto flv = NewFlavor("option.flv");
        flv->m_options[c.option] = c.value;
        // Reading always sets these two flags, so they are set here too. Otherwise comparing all
        // of m_options after the read-back would fail.
        flv->m_options[F::OPT_MAGNIFY] = flv->m_options[F::OPT_SCALE] = 1;
        ASSERT_TRUE(flv->Write());
        const std::string text = ReadTestFile(m_path);
        const std::string name = GetKeywordName(c.option, 2);
        if (c.line)
            EXPECT_NE(text.find("\n" + std::string(c.line) + "\n"), std::string::npos) << text;
        else
            EXPECT_EQ(text.find("\n" + name + " "), std::string::npos) << text;
        CFlavorFile back(m_path, "");
        ASSERT_TRUE(back.IsOK()) << back.GetErrorText();
        EXPECT_EQ(back.m_options, flv->m_options);
    }
}

// NOTRANSLATE and NOROTATE must be written inside the block of their own set-up, after the blank
// line and before MAXITERS, for set-up 1 as well as later ones.
TEST_F(FlavorFileTest, NoTranslateAndNoRotateAreWrittenForEverySetup)
{
    auto flv = NewFlavor("fixed.flv");
    flv->m_bestFits[0].algorithm = CFlavorFile::ALG_MINMAX;
    flv->m_bestFits[0].noTranslate = 1;
    flv->m_bestFits[1].algorithm = CFlavorFile::ALG_2POINT;
    flv->m_bestFits[1].noRotate = 1;
    ASSERT_TRUE(flv->Write());
    const std::string text = ReadTestFile(m_path);
    EXPECT_NE(text.find("BESTFIT1 MINMAX CV CC LE TE\n\nNOTRANSLATE\nMAXITERS"), std::string::npos) << text;
    EXPECT_NE(text.find("BESTFIT2 2POINT 5 95\n\nNOROTATE\nMAXITERS"), std::string::npos) << text;
    CFlavorFile back(m_path, "");
    EXPECT_EQ(back.m_bestFits[0].noTranslate, 1);
    EXPECT_EQ(back.m_bestFits[1].noRotate, 1);
}

// A folder that does not exist makes Write return false.
TEST_F(FlavorFileTest, FailedWriteReportsFalseAndLeavesTheOldFile)
{
    CFlavorFile noFolder(TestPath("no-such-folder/x.flv"), "");
    EXPECT_FALSE(noFolder.Write());

    // An existing file stays as it was when its replacement cannot be written.
    const std::string path = WriteTestFile("kept.flv", "MIRVANE\n");
    CFlavorFile kept(path, "");
    ASSERT_TRUE(kept.IsOK());
    const std::string folder = GetTempFolder();
    // Mode 0500 takes away write permission on the temporary folder, so no replacement file can be
    // created there. The mode is restored right after Write, before any check, so later tests can
    // still write.
    ASSERT_EQ(chmod(folder.c_str(), 0500), 0);
    const bool written = kept.Write();
    chmod(folder.c_str(), 0700);
    // Root ignores permission bits, so the checks run only for other users.
    if (geteuid() != 0) {
        EXPECT_FALSE(written);
        EXPECT_EQ(ReadTestFile(path), "MIRVANE\n");
    }
}

}  // namespace

}  // namespace flavor_file_test
