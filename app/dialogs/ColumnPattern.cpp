/*
 * Turns a column pattern into a ColumnLayout and renders the preview line. Both use one shared
 * table of names and member pointers, so parsing and preview always agree on the eight values.
 */
#include "app/dialogs/ColumnPattern.h"

#include <array>
#include <utility>

namespace {

// The values in preview order; the preview shows the first that owns a column.
std::array<std::pair<const char*, int ColumnLayout::*>, 8> Values()
{
    // Member pointers let both loops walk all eight values. The order decides which name the
    // preview shows when two values share one column.
    return {{{"X", &ColumnLayout::x},
             {"Y", &ColumnLayout::y},
             {"Z", &ColumnLayout::z},
             {"I", &ColumnLayout::i},
             {"J", &ColumnLayout::j},
             {"K", &ColumnLayout::k},
             {"-", &ColumnLayout::minus},
             {"+", &ColumnLayout::plus}}};
}

}  // namespace

ColumnLayout ParseColumnPattern(std::string_view pattern)
{
    ColumnLayout layout;
    int column = 0;
    for (char c : pattern) {
        if (c == '*') {
            ++column;
            continue;
        }
        // Matching is case-sensitive, so "x" names nothing. A repeated letter overwrites: "X*X"
        // puts X in column 1.
        for (const auto& [name, member] : Values())
            if (c == name[0])
                layout.*member = column;
    }
    // Example: "X*Y*Z*I*J*K" has five stars, so six columns. An empty pattern still gives one
    // column, and it is invalid.
    layout.count = column + 1;
    layout.valid = layout.x >= 0 && layout.y >= 0 && layout.z >= 0;
    return layout;
}

std::string ColumnSeparatorText(int separatorKind)
{
    switch (separatorKind) {
    case 1:
        return " , ";
    case 2:
        return " > ";
    default:
        return "   ";
    }
}

std::string ColumnPreview(const ColumnLayout& layout, int separatorKind)
{
    const std::string separator = ColumnSeparatorText(separatorKind);
    std::string preview;
    for (int column = 0; column < layout.count; ++column) {
        if (column > 0)
            preview += separator;
        // A column no value claims shows "...". For example, "X**Y" with commas previews "X , ...
        // , Y".
        const char* shown = "...";
        for (const auto& [name, member] : Values()) {
            if (layout.*member == column) {
                shown = name;
                break;
            }
        }
        preview += shown;
    }
    return preview;
}
