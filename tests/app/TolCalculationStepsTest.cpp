// The pure steps of the tolerance calculation page: the offered keywords, the scan of
// the keywords a file already uses, the reference-section combo search, adding to the
// chosen list and the selection marks of a chosen list.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/dialogs/TolCalculationSteps.h"
#include "datafiles/Keyword.h"

namespace tol_calculation_steps_test {

namespace {

using Names = std::vector<std::string>;

// Returns the keyword's index, the same position used in the `m_tolerances` and marks arrays
// below; an unknown name fails the test and returns -1.
int Code(const char* name)
{
    int index = -1;
    int group = -1;
    EXPECT_TRUE(FindKeyword(name, index, group)) << name;
    return index;
}

}  // namespace

TEST(TolCalculationStepsTest, OfferedKeywordsLeaveOutTheFileLevelOnes)
{
    const Names offered = TolOfferedKeywords();
    // The list is the first keyword block, one empty separator entry, then the second block; the
    // checks below pin the borders: 86 ends the first block, 87 is the separator and 88 starts the
    // second.
    ASSERT_EQ(offered.size(), 87u + 1u + 92u);
    for (const char* fileLevel : {"ROOTSECT", "TIPSECT", "REFSECT", "ROOTANGSECT", "UNITS", "ROOTANG", "SETSPEC",
                                  "SETTOL", "BOWPLANEANG", "BOWPLANEY", "BOWPLANEX"})
        EXPECT_EQ(std::count(offered.begin(), offered.end(), fileLevel), 0) << fileLevel;
    EXPECT_EQ(offered[20], "LE_CHANGE");
    EXPECT_EQ(offered[22], "LE_ANGOFFSET");  // right after TE_CHANGE: 22-29 left out
    EXPECT_EQ(offered[49], "LEZONE");        // right after TE_POINTS10: 57-59 left out
    EXPECT_EQ(offered[86], "WAVEWIDTH");
    EXPECT_EQ(offered[87], "");  // the separator
    EXPECT_EQ(offered[88], "BOWX");
    EXPECT_EQ(offered.back(), "WAVINESS");
}

// Each rule of the scan against its own boundary: a value that counts and one that does not.
TEST(TolCalculationStepsTest, InUseScanFollowsEachKeywordsRule)
{
    // Each case pairs a setup that must report exactly its keyword with one that must report
    // nothing.
    struct Case {
        const char* keyword;
        std::function<void(CToleranceSection&)> inUse;
        std::function<void(CToleranceSection&)> notInUse;  // null: a fresh section
    };
    // The boundaries differ by keyword. `LE_OFFSET3` set to 0.0 counts, so a fresh section's value
    // is not zero. `MID_VARTOL` and `GAGE_OFFSETS` count only with both entries set. `LEZONE` 0.5
    // counts but 1.0 does not. `LE_POINTS` {0, 5} counts but {3, -1} does not.
    const Case cases[] = {
        {"LE_OFFSET3", [](auto& s) { s.m_leOffset[2] = 0.0; }, nullptr},
        {"TE_ANGLE10", [](auto& s) { s.m_teAngle[9] = -5; }, nullptr},
        {"TE_CHANGE", [](auto& s) { s.m_teChange = 0.1; }, nullptr},
        {"MID_VARTOL", [](auto& s) { s.m_midVarTol = {0.1, 0.2}; }, [](auto& s) { s.m_midVarTol[0] = 0.1; }},
        {"GAGE_OFFSETS", [](auto& s) { s.m_gageOffsets = {1, 2}; }, [](auto& s) { s.m_gageOffsets[1] = 2; }},
        {"LEZONE", [](auto& s) { s.m_leZone = 0.5; }, [](auto& s) { s.m_leZone = 1.0; }},
        {"EXCLUDE10", [](auto& s) { s.m_exclude[9] = 8; }, nullptr},
        {"EXTREMEANG4", [](auto& s) { s.m_extremeAng[3] = 30; }, nullptr},
        {"MINSTOCKDIST", [](auto& s) { s.m_minStockDist[1] = 0.2; }, [](auto& s) { s.m_minStockDist[0] = 0.2; }},
        {"WAVEWIDTH", [](auto& s) { s.m_waveWidth = 2; }, nullptr},
        {"LE_POINTS", [](auto& s) { s.m_lePoints[0] = {0, 5}; }, [](auto& s) { s.m_lePoints[0] = {3, -1}; }},
        {"TE_POINTS10", [](auto& s) { s.m_tePoints[9] = {1, 2}; }, nullptr},
        {"CHORD", [](auto& s) { s.m_tolerances[size_t(Code("CHORD"))].m_type = 1; }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyword);
        // Two sections, with only the second one changed.
        std::vector<CToleranceSection> sections(2);
        c.inUse(sections[1]);  // any section counts, not only the first
        EXPECT_EQ(TolKeywordsInUse(sections), Names{c.keyword});
        // A separate one-section vector, so the negative check never sees the section changed by
        // `inUse`.
        std::vector<CToleranceSection> unused(1);
        if (c.notInUse)
            c.notInUse(unused[0]);
        EXPECT_EQ(TolKeywordsInUse(unused), Names{});
    }
}

TEST(TolCalculationStepsTest, InUseScanListsEachKeywordOnceInItsFixedOrder)
{
    // Keywords are spread over three sections to check that the result merges them, removes
    // duplicates and sorts them, whatever section or order they were set in.
    std::vector<CToleranceSection> sections(3);
    // The first entry of a numbered array is reported by its bare name, `TE_POINTS` and
    // `LE_ANGLE`, not with a "1" suffix.
    sections[0].m_tePoints[0] = {1, 2};
    // A characteristic with type 0 already counts as in use.
    sections[0].m_tolerances[size_t(Code("WAVINESS"))].m_type = 0;
    sections[1].m_leAngle[0] = 10;
    sections[1].m_exclude[2] = 1;
    sections[1].m_tolerances[size_t(Code("BOWX"))].m_type = 2;
    sections[2].m_leAngle[0] = 12;  // in use in two sections: listed once
    sections[2].m_teOffset[0] = 0.3;
    sections[2].m_leChange = 1;
    // Angles come after the offsets, the point pairs last, characteristics in code order.
    EXPECT_EQ(TolKeywordsInUse(sections),
              (Names{"TE_OFFSET", "LE_ANGLE", "LE_CHANGE", "EXCLUDE3", "TE_POINTS", "BOWX", "WAVINESS"}));
}

TEST(TolCalculationStepsTest, ComboSearchPrefersTheExactNameThenBeginsWithWrapping)
{
    // Index 0 is the empty combo item, so 0 is both "nothing chosen" and "no match".
    const Names items{"", "S10", "S1", "HUB", "TIP"};
    struct Case {
        const char* name;
        int expected;
        const char* why;
    } cases[] = {
        {"S1", 2, "exact before the prefix match S10"},
        {"s1", 2, "case ignored"},
        {"S", 1, "the first that begins with it, from the second item"},
        {"hu", 3, "a prefix, case ignored"},
        {"", 0, "an empty name selects the empty item, not the first section"},
        {"ROOT", 0, "a name the model does not have: the empty item"},
        {"S100", 0, "longer than every item"},
    };
    // Each case traces the search order: an exact match without regard to case first. Failing
    // that, the first item that begins with the name, starting from index 1.
    for (const Case& c : cases)
        EXPECT_EQ(FindTolComboItem(items, c.name), c.expected) << c.why;
    // With no items at all, the search still returns 0.
    EXPECT_EQ(FindTolComboItem(Names{}, "S1"), 0);
}

// `AddTolKeywords` takes the current chosen list, the selected candidates and an insertion index.
// -1 or an index past the end appends; any other index inserts the candidates, in their own order,
// before that entry.
TEST(TolCalculationStepsTest, AddingSkipsTheSeparatorAndChosenNames)
{
    struct Case {
        Names chosen;
        Names candidates;
        int before;
        Names expected;
        const char* why;
    } cases[] = {
        {{}, {""}, -1, {}, "the separator line adds nothing"},
        {{"CHORD"}, {"", "BOWX", "CHORD", "LE_OFFSET"}, -1, {"CHORD", "BOWX", "LE_OFFSET"}, "appended in order"},
        {{"A", "B", "C"}, {"X", "Y"}, 1, {"A", "X", "Y", "B", "C"}, "inserted before the one selected entry"},
        {{"A"}, {"X"}, 5, {"A", "X"}, "an index past the end appends"},
        {{"A"}, {"X", "X"}, -1, {"A", "X"}, "a candidate twice is added once"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AddTolKeywords(c.chosen, c.candidates, c.before), c.expected) << c.why;
}

TEST(TolCalculationStepsTest, MarksOfTheChosenList)
{
    // The marks are two boolean arrays indexed by keyword code, one for parameters and one for
    // characteristics. The empty entry and the unknown name set no mark.
    const TolSelectionMarks marks = TolMarksOfChosen(Names{"LE_OFFSET2", "CHORD", "", "NOSUCH", "WAVEWIDTH"});
    // Counting the true entries proves that no other code was marked.
    EXPECT_EQ(std::count(marks.parameters.begin(), marks.parameters.end(), true), 2);
    EXPECT_TRUE(marks.parameters[size_t(Code("LE_OFFSET2"))]);
    EXPECT_TRUE(marks.parameters[size_t(Code("WAVEWIDTH"))]);
    EXPECT_EQ(std::count(marks.characteristics.begin(), marks.characteristics.end(), true), 1);
    EXPECT_TRUE(marks.characteristics[size_t(Code("CHORD"))]);
    // An output option is no keyword of the section pages.
    EXPECT_EQ(TolMarksOfChosen(Names{"MIRVANE"}), TolSelectionMarks{});
}

}  // namespace tol_calculation_steps_test
