// The form-plot dialog's logic without its window: arrangement per algorithm, the
// collection into the best-fit record, the tolerance pick of a section row, the
// remembered set-up of the last part, and the notes file.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/dialogs/FormPlotSetup.h"
#include "app/dialogs/NotesFile.h"
#include "geometry/Settings.h"
#include "tests/TestFiles.h"

namespace form_plot_setup_test {

namespace {

// Each case names which control groups one algorithm, from 0 to 6, shows; translation 3 matters
// only for the pivot.
TEST(FormPlotSetup, ArrangementShowsTheControlsOfEachAlgorithm)
{
    struct Case {
        int algorithm;
        int translation;
        bool useNominals, percents, modes, pivot, iterations;
        const char* why;
    } cases[] = {
        {0, 0, false, false, false, false, false, "no fit shows none of them"},
        {1, 0, true, false, true, false, true, "least squares: modes and iterations"},
        {1, 3, true, false, true, true, true, "anchored translation adds the pivot"},
        {2, 3, false, false, true, false, true, "the curve fit has no pivot, translation 3 or not"},
        {3, 0, false, true, false, false, false, "two points: only the percentages"},
        {4, 0, false, true, false, false, false, "two points from the TE: the same"},
        {5, 0, false, false, false, false, true, "vector: iterations only"},
        {6, 0, false, false, false, false, false, "minimax shows none of them"},
    };
    for (const Case& c : cases) {
        BestFitRecord r;
        r.m_algorithm = c.algorithm;
        r.m_translationMode = c.translation;
        const FormPlotArrangement a = ArrangeFormPlot(r);
        EXPECT_EQ(a.algorithmRow, c.algorithm) << c.why;
        EXPECT_EQ(a.showUseNominals, c.useNominals) << c.why;
        EXPECT_EQ(a.showPercents, c.percents) << c.why;
        EXPECT_EQ(a.showModes, c.modes) << c.why;
        EXPECT_EQ(a.showPivot, c.pivot) << c.why;
        EXPECT_EQ(a.showIterations, c.iterations) << c.why;
        // Only algorithms 1 and 2 get rotation texts; every other algorithm leaves that list
        // empty.
        EXPECT_EQ(a.rotationTexts.empty(), c.algorithm != 1 && c.algorithm != 2) << c.why;
    }
}

TEST(FormPlotSetup, ModeCombosAreFilledPerAlgorithm)
{
    BestFitRecord r;
    r.m_algorithm = 1;
    r.m_rotationMode = 7;     // no such row: row 0
    r.m_translationMode = 3;  // pivot about the record's edge choice
    r.m_anchor = 2;
    FormPlotArrangement a = ArrangeFormPlot(r);
    // Least squares has three rotation rows and four translation rows, and only the fourth, 10190,
    // is the anchored row that selects the pivot.
    EXPECT_EQ(a.rotationTexts, (std::vector<int>{10186, 10187, 10189}));
    EXPECT_EQ(a.translationTexts, (std::vector<int>{10186, 10187, 10189, 10190}));
    EXPECT_EQ(a.rotationRow, 0);
    EXPECT_EQ(a.translationRow, 3);
    EXPECT_TRUE(a.selectPivot);
    EXPECT_EQ(a.pivotRow, 2);
    // A negative mode, like the 7 above, falls back to row 0, and row 0 clears selectPivot.
    r.m_translationMode = -4;
    a = ArrangeFormPlot(r);
    EXPECT_EQ(a.translationRow, 0);
    EXPECT_FALSE(a.selectPivot);

    // The curve fit: its own rotation texts, and the curve side in the translation combo.
    r.m_algorithm = 2;
    r.m_rotationMode = 2;
    // Under the curve fit, the translation combo shows m_curveOption, so curve option 3 is row 3
    // and no pivot is selected.
    r.m_curveOption = 3;
    a = ArrangeFormPlot(r);
    EXPECT_EQ(a.rotationTexts, (std::vector<int>{10186, 10187, 10188}));
    EXPECT_EQ(a.translationTexts, (std::vector<int>{10187, 10191, 10192, 10193}));
    EXPECT_EQ(a.rotationRow, 2);
    EXPECT_EQ(a.translationRow, 3);
    EXPECT_FALSE(a.selectPivot);
}

TEST(FormPlotSetup, ValuesFromTheRecordRoundThePercentagesHalfUp)
{
    BestFitRecord r;
    r.m_stationPercent[0] = 7.6;
    r.m_stationPercent[1] = 92.4;
    r.m_zoneOn[1] = 5;  // any non-zero flag shows as checked
    r.m_zoneOn[3] = 0;
    r.m_shiftLimit[0] = 0.1;
    r.m_shiftLimit[1] = 0.2;
    r.m_shiftLimit[2] = -0.3;
    r.m_shiftLimit[3] = -0.4;
    FormPlotValues v;
    ValuesFromRecord(r, v);
    // 7.6 rounds to 8 and 92.4 to 92.
    EXPECT_EQ(v.lePercent, 8);
    EXPECT_EQ(v.tePercent, 92);
    // fitCC reads m_zoneOn[1] and fitTE reads m_zoneOn[3].
    EXPECT_EQ(v.fitCC, 1);
    EXPECT_EQ(v.fitTE, 0);
    // The shift limits are stored plus X, plus Y, minus X, minus Y, in indexes 0 to 3.
    EXPECT_DOUBLE_EQ(v.tranPlusX, 0.1);
    EXPECT_DOUBLE_EQ(v.tranPlusY, 0.2);
    EXPECT_DOUBLE_EQ(v.tranMinusX, -0.3);
    EXPECT_DOUBLE_EQ(v.tranMinusY, -0.4);
    r.m_stationPercent[0] = 1e30;  // a stored value of any size stays inside int
    ValuesFromRecord(r, v);
    // The test only asks for a large positive result, not for any particular cap.
    EXPECT_GT(v.lePercent, 1000);
}

TEST(FormPlotSetup, CollectingTakesOnlyWhatTheAlgorithmShows)
{
    // One set of values is collected into fresh records under several algorithms, and each result
    // shows which fields that algorithm takes.
    FormPlotValues v;
    v.rotationRow = 2;
    v.translationRow = 3;
    v.pivotRow = 0;
    v.iterations = 12;
    v.lePercent = 20;
    v.tePercent = 80;
    v.fitCC = 0;
    v.weightLE = 40;
    v.rotMinus = -1.5;
    v.rotPlus = 2.5;
    v.tranMinusX = -0.1;
    v.tranPlusX = 0.1;
    v.tranMinusY = -0.2;
    v.tranPlusY = 0.2;
    v.formMinusTol = -0.05;
    v.formPlusTol = 0.06;
    v.useNominalsRow = 1;

    BestFitRecord least;
    v.algorithmRow = 1;
    CollectFormPlot(v, least);
    EXPECT_EQ(least.m_algorithm, 1);
    EXPECT_EQ(least.m_useNominals, 1);
    EXPECT_EQ(least.m_rotationMode, 2);
    EXPECT_EQ(least.m_translationMode, 3);
    // pivotRow 0 becomes m_anchor 0 because translation row 3 is anchored.
    EXPECT_EQ(least.m_anchor, 0);
    EXPECT_EQ(least.m_curveOption, 0);
    EXPECT_EQ(least.m_iterations, 12);
    // 5.0 is a fresh record's value; least squares does not show the percentages, so lePercent 20
    // is not taken.
    EXPECT_DOUBLE_EQ(least.m_stationPercent[0], 5.0);  // not shown, not taken
    EXPECT_EQ(least.m_zoneOn[1], 0);
    EXPECT_EQ(least.m_zoneWeight[2], 40);
    EXPECT_DOUBLE_EQ(least.m_rotationLimit[0], -1.5);
    EXPECT_DOUBLE_EQ(least.m_rotationLimit[1], 2.5);
    EXPECT_DOUBLE_EQ(least.m_shiftLimit[0], 0.1);
    EXPECT_DOUBLE_EQ(least.m_shiftLimit[1], 0.2);
    // tranMinusX goes to index 2 and tranMinusY to index 3, the same order ValuesFromRecord reads.
    EXPECT_DOUBLE_EQ(least.m_shiftLimit[2], -0.1);
    EXPECT_DOUBLE_EQ(least.m_shiftLimit[3], -0.2);
    // The form tolerances are written as the two curve offsets.
    EXPECT_DOUBLE_EQ(least.m_curveOffset[0], -0.05);
    EXPECT_DOUBLE_EQ(least.m_curveOffset[1], 0.06);

    BestFitRecord curve;
    v.algorithmRow = 2;
    CollectFormPlot(v, curve);
    EXPECT_EQ(curve.m_curveOption, 3);  // the translation combo is the curve side here
    EXPECT_EQ(curve.m_translationMode, 0);
    // m_anchor is 1 although pivotRow is 0, so the curve fit does not take the pivot row.
    EXPECT_EQ(curve.m_anchor, 1);
    EXPECT_EQ(curve.m_rotationMode, 2);

    BestFitRecord twoPoints;
    v.algorithmRow = 3;
    CollectFormPlot(v, twoPoints);
    EXPECT_DOUBLE_EQ(twoPoints.m_stationPercent[0], 20.0);
    EXPECT_DOUBLE_EQ(twoPoints.m_stationPercent[1], 80.0);
    // 3 is not the 12 in the values, so the two-point fit leaves the record's iterations alone.
    EXPECT_EQ(twoPoints.m_iterations, 3);
    EXPECT_EQ(twoPoints.m_rotationMode, 0);

    // Anchored translation without a pivot row keeps the record's edge choice; a
    // combo without a selection keeps the record's algorithm.
    BestFitRecord keep;
    keep.m_anchor = 3;
    keep.m_algorithm = 99;
    // -1 stands for a combo or list with no selection.
    v.pivotRow = -1;
    v.algorithmRow = -1;
    CollectFormPlot(v, keep);
    EXPECT_EQ(keep.m_algorithm, 99);
    EXPECT_EQ(keep.m_anchor, 3);
}

CAnalysisCell Cell(double lower, double upper)
{
    CAnalysisCell c;
    c.m_valid = 1;
    c.m_minusTol = lower;
    c.m_plusTol = upper;
    return c;
}

TEST(FormPlotSetup, SectionTolerancesComeFromTheLaterCalculation)
{
    // TWIST after CHDANG: TWIST's limits; CCCONT after CVCONT: CCCONT's band.
    const std::vector<uint8_t> codes = {kCodeChdAng, kCodeCvCont, 28, kCodeStackX, kCodeTwist, kCodeStackY,
                                        kCodeCcCont};
    const std::vector<CAnalysisCell> cells = {Cell(-1.0, 1.0),   Cell(-0.1, 0.1), Cell(-9.0, 9.0), Cell(-0.3, 0.4),
                                              Cell(-0.5, 0.25),  Cell(-0.6, 0.7), Cell(-0.02, 0.03)};
    FormPlotValues v;
    PickSectionTolerances(codes, cells, v);
    EXPECT_DOUBLE_EQ(v.rotMinus, -0.5);
    EXPECT_DOUBLE_EQ(v.rotPlus, 0.25);
    EXPECT_DOUBLE_EQ(v.formMinusTol, -0.02);
    EXPECT_DOUBLE_EQ(v.formPlusTol, 0.03);
    EXPECT_DOUBLE_EQ(v.tranMinusX, -0.3);
    EXPECT_DOUBLE_EQ(v.tranPlusX, 0.4);
    EXPECT_DOUBLE_EQ(v.tranMinusY, -0.6);
    EXPECT_DOUBLE_EQ(v.tranPlusY, 0.7);

    // CHDANG after TWIST: CHDANG's limits. A row shorter than the list reads what it has.
    FormPlotValues w;
    // Three codes but two cells: STACKX has no cell, so tranMinusX keeps its default 0.
    PickSectionTolerances({kCodeTwist, kCodeChdAng, kCodeStackX}, {Cell(-2.0, 2.0), Cell(-3.0, 3.0)}, w);
    EXPECT_DOUBLE_EQ(w.rotMinus, -3.0);
    EXPECT_DOUBLE_EQ(w.rotPlus, 3.0);
    EXPECT_DOUBLE_EQ(w.tranMinusX, 0.0);
}

TEST(FormPlotSetup, RememberedSetUpBelongsToTheLastPart)
{
    BestFitRecord written;
    written.m_algorithm = 2;
    written.m_rotationMode = 2;
    written.m_translationMode = 1;
    written.m_curveOption = 3;
    written.m_anchor = 0;
    written.m_useNominals = 1;
    written.m_iterations = 17;
    written.m_stationPercent[0] = 7.6;
    written.m_stationPercent[1] = 91.0;
    written.m_zoneOn[0] = 0;
    written.m_zoneWeight[3] = 9;
    written.m_rotationLimit[0] = -0.75;
    written.m_rotationLimit[1] = 0.5;
    written.m_shiftLimit[0] = 0.01;
    written.m_shiftLimit[1] = 0.02;
    written.m_shiftLimit[2] = -0.03;
    written.m_shiftLimit[3] = -0.04;
    written.m_curveOffset[0] = -0.125;
    written.m_curveOffset[1] = 0.25;
    SaveFormPlotSettings("BLADE-7", written);
    EXPECT_EQ(GetSettingString("Sorvi", "LastPlotPart", ""), "BLADE-7");
    // m_curveOption 3 is stored under LastPlotTranPelzan.
    EXPECT_EQ(GetSettingInt("Sorvi", "LastPlotTranPelzan", -1), 3);
    // This key has no LastPlot prefix.
    EXPECT_EQ(GetSettingInt("Sorvi", "UseNominals", -1), 1);
    // m_shiftLimit[3] is stored as LastPlotTranMTolY.
    EXPECT_DOUBLE_EQ(GetSettingDouble("Sorvi", "LastPlotTranMTolY", 0.0), -0.04);

    BestFitRecord read;
    // The same part name returns true and fills every field that was saved.
    ASSERT_TRUE(LoadFormPlotSettings("BLADE-7", read));
    EXPECT_EQ(read.m_algorithm, 2);
    EXPECT_EQ(read.m_rotationMode, 2);
    EXPECT_EQ(read.m_translationMode, 1);
    EXPECT_EQ(read.m_curveOption, 3);
    EXPECT_EQ(read.m_anchor, 0);
    EXPECT_EQ(read.m_useNominals, 1);
    EXPECT_EQ(read.m_iterations, 17);
    EXPECT_DOUBLE_EQ(read.m_stationPercent[0], 7.6);
    EXPECT_DOUBLE_EQ(read.m_stationPercent[1], 91.0);
    EXPECT_EQ(read.m_zoneOn[0], 0);
    EXPECT_EQ(read.m_zoneWeight[3], 9);
    EXPECT_DOUBLE_EQ(read.m_rotationLimit[0], -0.75);
    EXPECT_DOUBLE_EQ(read.m_rotationLimit[1], 0.5);
    EXPECT_DOUBLE_EQ(read.m_shiftLimit[0], 0.01);
    EXPECT_DOUBLE_EQ(read.m_shiftLimit[1], 0.02);
    EXPECT_DOUBLE_EQ(read.m_shiftLimit[2], -0.03);
    EXPECT_DOUBLE_EQ(read.m_shiftLimit[3], -0.04);
    EXPECT_DOUBLE_EQ(read.m_curveOffset[0], -0.125);
    EXPECT_DOUBLE_EQ(read.m_curveOffset[1], 0.25);

    // Another part keeps the caller's record whole.
    BestFitRecord other;
    other.m_iterations = 4;
    // Another part returns false and leaves the record untouched, including the default algorithm
    // 1.
    EXPECT_FALSE(LoadFormPlotSettings("BLADE-8", other));
    EXPECT_EQ(other.m_iterations, 4);
    EXPECT_EQ(other.m_algorithm, 1);
}

class NotesFileTest : public ::testing::Test {
protected:
    void SetUp() override { std::remove(m_path.c_str()); }
    void TearDown() override { std::remove(m_path.c_str()); }
    // The tests use their own file, removed before and after each test, so the dialog's notes file
    // is not touched.
    const std::string m_path = TestPath("notes-test.txt");
};

TEST_F(NotesFileTest, ShortNotesAndRepeatsAreNotStored)
{
    EXPECT_EQ(GetNotesFilePath(), GetTempFolder() + "notes.txt");
    EXPECT_FALSE(AddNote("", m_path));
    EXPECT_FALSE(AddNote("x", m_path));
    // Refused notes never create the file.
    EXPECT_FALSE(FileExists(m_path));  // nothing to store, no file made
    EXPECT_TRUE(AddNote("Reworked LE", m_path));
    // Two characters is enough to be stored.
    EXPECT_TRUE(AddNote("ok", m_path));
    EXPECT_FALSE(AddNote("Reworked LE", m_path));
    EXPECT_TRUE(AddNote("Reworked LE ", m_path));  // only an exact match is a repeat
    EXPECT_EQ(ReadTestFile(m_path), "Reworked LE\nok\nReworked LE \n");
    EXPECT_EQ(ReadNotes(m_path), (std::vector<std::string>{"Reworked LE", "ok", "Reworked LE "}));
}

TEST_F(NotesFileTest, ALineBreakInANoteBecomesABlank)
{
    // CR LF, a lone LF and a lone CR each become one blank.
    EXPECT_EQ(NoteAsLine("a\r\nb\nc\rd"), "a b c d");
    EXPECT_TRUE(AddNote("Blend\r\nradius checked", m_path));
    EXPECT_FALSE(AddNote("Blend\nradius checked", m_path));  // the same note as one line
    // "\n" turns into a single blank, one character, so it is refused.
    EXPECT_FALSE(AddNote("\n", m_path));                     // one blank is one character
    EXPECT_EQ(ReadTestFile(m_path), "Blend radius checked\n");
}

TEST_F(NotesFileTest, AFileOfOtherHandsIsReadAsLines)
{
    // CR LF lines, empty lines and a last line without its newline (edited by hand).
    WriteTestFile("notes-test.txt", "first\r\n\r\nsecond\n\nthird");
    // Empty lines are skipped and the CR of CR LF is stripped.
    EXPECT_EQ(ReadNotes(m_path), (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_FALSE(AddNote("first", m_path));
    EXPECT_FALSE(AddNote("third", m_path));
    EXPECT_TRUE(AddNote("fourth", m_path));
    // The missing newline is added before the new note, and the rest of the file is kept byte for
    // byte.
    EXPECT_EQ(ReadTestFile(m_path), "first\r\n\r\nsecond\n\nthird\nfourth\n");
    // A file that does not exist reads as no notes.
    EXPECT_TRUE(ReadNotes(TestPath("no-such-notes.txt")).empty());

    // A last line ending in CR (no newline) and a line ending in two: the same notes
    // before and after another is added, and no note twice.
    WriteTestFile("notes-test.txt", "one\r\r\ntwo\r");
    // Every trailing CR is stripped, so "one\r\r" reads as "one".
    EXPECT_EQ(ReadNotes(m_path), (std::vector<std::string>{"one", "two"}));
    EXPECT_FALSE(AddNote("one", m_path));
    EXPECT_TRUE(AddNote("three", m_path));
    // The new note is separated from "two\r", so the unterminated last line still reads as its own
    // note.
    EXPECT_EQ(ReadNotes(m_path), (std::vector<std::string>{"one", "two", "three"}));

    // Saved by a Windows editor: the byte-order mark is no part of the first note.
    WriteTestFile("notes-test.txt", "\xEF\xBB\xBFone\n");
    EXPECT_EQ(ReadNotes(m_path), (std::vector<std::string>{"one"}));
    EXPECT_FALSE(AddNote("one", m_path));
}

}  // namespace

}  // namespace form_plot_setup_test
