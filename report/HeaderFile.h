#pragma once
// The report header file (HDR): nine lines of text, the cells of the header block at the
// top of a report page, read row by row (line k is row k / 3, column k % 3: left, centre,
// right). Shared by the page header component and the header editor.
//
// Reading takes at most nine lines; a shorter file leaves the remaining cells empty, the
// rest of a longer file is ignored. Bytes pass through unchanged (8-bit or UTF-8 text).
#include <array>
#include <string>

constexpr int kHeaderCellCount = 9;
using HeaderCells = std::array<std::string, kHeaderCellCount>;

// Fills cells from the file at path (every cell emptied first); false when the file
// cannot be opened, the cells then all empty.
bool ReadHeaderFile(const std::string& path, HeaderCells& cells);
