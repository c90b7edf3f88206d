// The column pattern of pasted point text: columns, count, validity and the
// preview, case by case as a user types them.
#include <gtest/gtest.h>

#include <string>

#include "app/dialogs/ColumnPattern.h"

namespace column_pattern_test {

namespace {

struct PatternCase {
    const char* pattern;
    // x, y, z, i, j, k, minus, plus, count
    int columns[9];
    bool valid;
    const char* preview;  // with separator kind 0 (three blanks)
    const char* why;
};

const PatternCase kCases[] = {
    {"X*Y*Z*I*J*K", {0, 1, 2, 3, 4, 5, -1, -1, 6}, true, "X   Y   Z   I   J   K", "the default, one value a column"},
    {"X**Y*Z", {0, 2, 3, -1, -1, -1, -1, -1, 4}, true, "X   ...   Y   Z", "an empty column between X and Y"},
    {"X*Y", {0, 1, -1, -1, -1, -1, -1, -1, 2}, false, "X   Y", "no Z"},
    {"", {-1, -1, -1, -1, -1, -1, -1, -1, 1}, false, "...", "nothing named"},
    {"X*Y*Z*-*+", {0, 1, 2, -1, -1, -1, 3, 4, 5}, true, "X   Y   Z   -   +", "tolerance columns"},
    {"X*X*Y*Z", {1, 2, 3, -1, -1, -1, -1, -1, 4}, true, "...   X   Y   Z", "a later X wins; column 0 is left empty"},
    {"x*y*z", {-1, -1, -1, -1, -1, -1, -1, -1, 3}, false, "...   ...   ...", "lower case letters are other characters"},
    {" X * Y ;Z ", {0, 1, 1, -1, -1, -1, -1, -1, 2}, true, "X   Y", "other characters ignored; Y and Z share a column"},
    {"Z*Y*X*", {2, 1, 0, -1, -1, -1, -1, -1, 4}, true, "Z   Y   X   ...", "order free; a trailing * adds a column"},
};

TEST(ColumnPattern, TableOfPatterns)
{
    for (const PatternCase& c : kCases) {
        SCOPED_TRACE(std::string(c.pattern) + ": " + c.why);
        const ColumnLayout layout = ParseColumnPattern(c.pattern);
        const int got[9] = {layout.x, layout.y, layout.z, layout.i, layout.j, layout.k,
                            layout.minus, layout.plus, layout.count};
        for (int n = 0; n < 9; ++n)
            EXPECT_EQ(got[n], c.columns[n]) << "value " << n;
        EXPECT_EQ(layout.valid, c.valid);
        EXPECT_EQ(ColumnPreview(layout, 0), c.preview);
    }
}

TEST(ColumnPattern, PreviewOfEachSeparatorKind)
{
    const ColumnLayout layout = ParseColumnPattern("X**Y*Z");
    EXPECT_EQ(ColumnPreview(layout, 0), "X   ...   Y   Z");
    EXPECT_EQ(ColumnPreview(layout, 1), "X , ... , Y , Z");
    EXPECT_EQ(ColumnPreview(layout, 2), "X > ... > Y > Z");
    // A kind outside 0 to 2 reads like blanks.
    EXPECT_EQ(ColumnPreview(layout, 7), "X   ...   Y   Z");
    EXPECT_EQ(ColumnSeparatorText(-1), "   ");
}

}  // namespace

}  // namespace column_pattern_test
