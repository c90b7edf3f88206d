#pragma once
// The report header file (HDR): nine lines of text, the cells of the header block at the
// top of a report page, read row by row (line k is row k / 3, column k % 3: left, centre,
// right). Shared by the page header component and the header editor.
//
// Reading takes at most nine lines (LF or CR LF ends); a shorter file leaves the remaining
// cells empty, the rest of a longer file is ignored. A file saved as UTF-16 is refused as
// one that cannot be read, and said to be UTF-16 text. The cells keep the file's bytes, so the
// page header draws them as they stand (UTF-8 when valid, else Latin-1).
//
// Encoding: a file whose nine lines are valid UTF-8 (plain ASCII included) is UTF-8 text,
// anything else Latin-1 (one byte a character, the older files). The editor shows the cells
// decoded by that rule and writes the file back in the encoding it was read in, so a UTF-8
// file never turns into Latin-1; a new file is UTF-8.
#include <array>
#include <string>

constexpr int kHeaderCellCount = 9;
using HeaderCells = std::array<std::string, kHeaderCellCount>;

enum class HeaderEncoding { Utf8, Latin1 };

// Fills cells from the file at path (every cell emptied first); false when the file
// cannot be opened or read, the cells then all empty. encoding, when given, receives the
// file's encoding (Utf8 when it cannot be read: a new file). utf16, when given, is set
// when the file is UTF-16 text: it is then not read (its bytes would show as stray
// characters), and it is no new file either: the callers say so (message 10887).
// reason, when given, receives why the file could not be read, as the system says it.
bool ReadHeaderFile(const std::string& path, HeaderCells& cells, HeaderEncoding* encoding = nullptr,
                    bool* utf16 = nullptr, std::string* reason = nullptr);

// True when no cell holds anything but white space: the file is empty, or its first nine
// lines (those the cells are read from) are blank. Such a header shows nothing, so the page
// header takes the plain form, as for a file that cannot be read; the editor opens it as it is.
bool HeaderCellsBlank(const HeaderCells& cells);

// The encoding of the cells' bytes taken together.
HeaderEncoding DetectHeaderEncoding(const HeaderCells& cells);
// The cells as UTF-8 text: Latin-1 bytes converted, UTF-8 kept as it is.
HeaderCells HeaderCellsToUtf8(const HeaderCells& cells, HeaderEncoding encoding);

// Writes the cells (UTF-8 text) as nine lines, each ended by LF, through a temporary file
// renamed over the old one, so a failed write leaves the old file as it was. A line break
// in a cell (CR LF, CR or LF) becomes one blank: a cell is always one line. With Latin-1
// each character is one byte; a cell holding a character above 255, which Latin-1 cannot
// hold, makes the whole file UTF-8 instead (the reader takes either; nothing is lost).
// False on failure, reason (when given) receiving the system's reason.
bool WriteHeaderFile(const std::string& path, const HeaderCells& cells, HeaderEncoding encoding,
                     std::string* reason = nullptr);
