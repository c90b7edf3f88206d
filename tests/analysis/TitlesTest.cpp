// Column titles and labels by calculation code, the recipe's own labels over them,
// and the bow labels that depend on the row's section.
#include <gtest/gtest.h>

#include <string>

#include "platform/Messages.h"
#include "tests/analysis/FitGroupFixtures.h"

namespace titles_test {

namespace {

using namespace fitfix;

// Formats the message text with the given id.
std::string T(int id) { return FormatMessage(id); }

// One column's expected title, with its two lines joined by a newline, and its expected label. The
// label is either the two lines joined by a space or a text of its own.
struct TitleCase {
    int code;
    std::string title;
    std::string label;
};

TEST(TitlesTest, TitlesAndLabelsByCode)
{
    // Numbered families count from their first code. Code 7 has no number, while 8 to 16 append
    // "1" to "9". Code 200 is past every characteristic and gives empty texts.
    const TitleCase cases[] = {
        {0, T(10001) + "\n" + T(10028), T(10001) + " " + T(10028)},
        {1, T(10001) + "\n" + T(10029), T(10001) + " " + T(10029)},
        {2, T(10001) + "\n" + T(10264), T(10001) + " " + T(10264)},
        {3, T(10002), T(10002)},
        {4, T(10003), T(10003)},
        {5, T(10004) + "\n" + T(10006), T(10023)},
        {6, T(10004) + "\n" + T(10005), T(10024)},
        {7, T(10007), T(10007)},  // LETHCK: no number
        {8, T(10007) + "1", T(10007)},
        {16, T(10007) + "9", T(10007)},
        {17, T(10008), T(10008)},
        {26, T(10008) + "9", T(10008)},
        {27, T(10009), T(10009)},
        {28, T(10010), T(10010)},
        {29, T(10011), T(10011)},
        {30, T(10025), T(10025)},
        {31, T(10313), T(10313)},
        {32, T(10012), T(10012)},
        {33, T(10012) + "1", T(10012)},
        {34, T(10271), T(10271)},
        {35, T(10271) + "1", T(10271)},  // TEPOS2 counts from TEPOS
        {36, T(10013), T(10013)},
        {37, T(10014), T(10014)},
        {38, T(10015) + "\n" + T(10028), T(10015) + " " + T(10028)},
        {40, T(10015) + "\n" + T(10120), T(10015) + " " + T(10120)},
        {41, T(10015) + "\n" + T(10315), T(10015) + " " + T(10315)},
        {42, T(10015) + "\n" + T(10316), T(10015) + " " + T(10316)},
        {43, T(10016), T(10016)},
        {45, T(10017) + "\n" + T(10029), T(10017) + " " + T(10029)},
        {47, T(10018), T(10018)},
        {48, T(10018) + "2", T(10018) + "2"},  // RELTWIST2 is named "2", not "1"
        {49, T(10019), T(10019)},
        {50, T(10020), T(10020)},
        {51, T(10004) + "\n" + T(10021), T(10004) + " " + T(10021)},
        {52, T(10004) + "\n" + T(10022), T(10004) + " " + T(10022)},
        {53, T(10023) + "\n" + T(10021), T(10023) + " " + T(10021)},
        {56, T(10024) + "\n" + T(10022), T(10024) + " " + T(10022)},
        {57, T(10002) + "\n" + T(10021), T(10002) + " " + T(10021)},
        {60, T(10003) + "\n" + T(10022), T(10003) + " " + T(10022)},
        {61, T(10261), T(10261)},
        {62, T(10262), T(10262)},
        {63, T(10309), T(10309)},
        {66, T(10309), T(10309)},
        {69, T(10284) + "\n" + T(10120), T(10284) + " " + T(10120)},
        {70, T(10285), T(10285)},
        {71, T(10289), T(10289)},
        {72, T(10290), T(10290)},
        {73, T(10289) + "\n" + T(10122), T(10292)},
        {74, T(10290) + "\n" + T(10122), T(10293)},
        {75, T(10289) + "\n" + T(10123), T(10294)},
        {76, T(10290) + "\n" + T(10123), T(10295)},
        {77, T(10296) + "\n" + T(10028), T(10296) + " " + T(10028)},
        {81, T(10297) + "\n" + T(10029), T(10297) + " " + T(10029)},
        {85, T(10298) + "\n" + T(10120), T(10298) + " " + T(10120)},
        {86, T(10299), T(10299)},
        {87, T(10314) + "\n" + T(10006), T(10314) + " " + T(10006)},
        {88, T(10314) + "\n" + T(10005), T(10314) + " " + T(10005)},
        {89, T(10314) + "\n" + T(10122), T(10314) + " " + T(10122)},
        {90, T(10314) + "\n" + T(10123), T(10314) + " " + T(10123)},
        {91, T(10314), T(10314)},
        {200, "", ""},  // no characteristic
    };
    auto a = MakeAnalysis();
    // The columns are replaced by every case's code, with the count kept in step for BuildTitles.
    a->m_calcCodes.clear();
    for (const TitleCase& c : cases)
        a->m_calcCodes.push_back(static_cast<uint8_t>(c.code));
    a->m_calcCount = static_cast<int>(a->m_calcCodes.size());
    a->BuildTitles();
    ASSERT_EQ(a->m_columnTitles.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].code);
        EXPECT_EQ(a->m_columnTitles[i], cases[i].title);
        // The label starts non-empty to show that GetCalcLabel overwrites it.
        std::string label = "old";
        a->GetCalcLabel(0, static_cast<int>(i), 20, label);
        // A built label is never cut, even past the maximum length.
        EXPECT_EQ(label, cases[i].label);
    }
    // Every text is one of ours, not a missing number.
    for (const std::string& title : a->m_columnTitles)
        EXPECT_EQ(title.find("Message"), std::string::npos) << title;
}

TEST(TitlesTest, BowLabelsNameTheRootAndTipSections)
{
    auto a = MakeAnalysis(3);
    // Rows map to sections 2, 0 and 1. With root 0 and tip 2, the rows are the tip, the root and
    // another section.
    SetRows(*a, {2, 0, 1});
    a->m_rootSection = 0;
    a->m_tipSection = 2;
    SetCalcs(*a, {{0, 0}, {1, 0}, {2, 0}});
    const int expected[3] = {10027, 10026, 10001};  // rows of the tip, the root, another
    const int second[3] = {10028, 10029, 10264};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            std::string label;
            a->GetCalcLabel(row, column, 50, label);
            // A bow label's first word follows the row's section and its second word follows the
            // column.
            EXPECT_EQ(label, T(expected[row]) + " " + T(second[column])) << row << " " << column;
        }
    // Titles do not depend on the row.
    a->BuildTitles();
    EXPECT_EQ(a->m_columnTitles[0], T(10001) + "\n" + T(10028));
}

TEST(TitlesTest, RecipeLabelsReplaceTheLinesAndAreCutInLabelsOnly)
{
    auto a = MakeAnalysis();
    // Code 9 is in the family after code 8, so its title ends in "2".
    SetCalcs(*a, {{5, 0}, {27, 0}, {28, 0}, {9, 0}});
    FlavorCharacteristic* c = a->m_flavor->m_characteristics.data();
    // A recipe line replaces only the line it gives. The title keeps the code's own first line,
    // but the label leaves that part empty, which gives a leading space.
    c[5].label2 = "SIDE A";                                  // line 2 only
    c[27].label1 = "THICKEST";                               // line 1 only
    c[28].label1 = "A VERY LONG CHORD LABEL OF THE RECIPE";  // longer than 20
    c[28].label2 = "LINE TWO";
    // Of the two records, only S1 becomes a row title.
    a->m_measRecords.resize(2);
    a->m_measRecords[0].m_name = "S1";
    a->m_measRecords[1].m_name = "SPARE";
    a->BuildTitles();
    ASSERT_EQ(a->m_rowTitles.size(), 1u);
    EXPECT_EQ(a->m_rowTitles[0], "S1");
    EXPECT_EQ(a->m_columnTitles[0], T(10004) + "\nSIDE A");
    EXPECT_EQ(a->m_columnTitles[1], "THICKEST");
    EXPECT_EQ(a->m_columnTitles[2], "A VERY LONG CHORD LABEL OF THE RECIPE\nLINE TWO");
    EXPECT_EQ(a->m_columnTitles[3], T(10007) + "2");
    std::string label;
    a->GetCalcLabel(0, 0, 50, label);
    EXPECT_EQ(label, " SIDE A");
    a->GetCalcLabel(0, 1, 50, label);
    EXPECT_EQ(label, "THICKEST ");
    a->GetCalcLabel(0, 2, 50, label);
    EXPECT_EQ(label, "A VERY LONG CHORD LABEL OF THE RECIPE LINE TWO");
    // Only labels are cut to the maximum length. The title above keeps the full recipe text.
    a->GetCalcLabel(0, 2, 20, label);
    EXPECT_EQ(label, "A VERY LONG CHORD LA");
    // Column 4 is past the four columns, so the label is emptied.
    a->GetCalcLabel(0, 4, 20, label);  // no such column
    EXPECT_EQ(label, "");
}

}  // namespace

}  // namespace titles_test
