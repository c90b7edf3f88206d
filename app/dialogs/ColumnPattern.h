#pragma once
// The column pattern of pasted point text, as the column definition dialog edits
// it: which column of a line holds X, Y, Z, I, J, K and the minus and plus
// tolerance, and how the preview of those columns reads. Pure functions, no Qt.
//
// Pattern rules: "*" moves on to the next column; each of "X", "Y", "Z", "I",
// "J", "K", "-" and "+" puts its value in the current column (a later one wins);
// every other character is ignored. The column count is the number of "*" + 1.
#include <string>
#include <string_view>

struct ColumnLayout {
    // 0-based columns; -1 when the pattern does not name the value.
    int x = -1;
    int y = -1;
    int z = -1;
    int i = -1;
    int j = -1;
    int k = -1;
    int minus = -1;  // minus tolerance ("-")
    int plus = -1;   // plus tolerance ("+")
    int count = 0;   // number of columns
    bool valid = false;  // X, Y and Z all have a column
};

// The layout a pattern describes.
ColumnLayout ParseColumnPattern(std::string_view pattern);

// The text between two preview columns for separator kind 1 (" , "), 2 (" > ")
// or any other (three blanks).
std::string ColumnSeparatorText(int separatorKind);

// One name a column, in order: the first of X, Y, Z, I, J, K, -, + in that
// column, else "...", joined by the separator text.
std::string ColumnPreview(const ColumnLayout& layout, int separatorKind);
