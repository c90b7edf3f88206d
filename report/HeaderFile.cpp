#include "report/HeaderFile.h"

#include <string_view>

#include "platform/NumberText.h"
#include "platform/TextFile.h"

namespace {

// Next character of UTF-8 text at pos (advanced past it); -1 for a byte that starts no
// valid sequence (overlong forms, surrogates and values above U+10FFFF included).
long NextUtf8(std::string_view text, size_t& pos)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    int extra = 0;
    long value = 0;
    long least = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, value = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, value = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, value = lead & 0x07, least = 0x10000;
    } else {
        return -1;
    }
    if (pos + extra >= text.size())
        return -1;
    for (int i = 1; i <= extra; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80)
            return -1;
        value = (value << 6) | (byte(pos + i) & 0x3F);
    }
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return -1;
    pos += static_cast<size_t>(extra) + 1;
    return value;
}

bool IsValidUtf8(std::string_view text)
{
    for (size_t pos = 0; pos < text.size();)
        if (NextUtf8(text, pos) < 0)
            return false;
    return true;
}

void AppendUtf8(std::string& out, long c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// The cell on one line: each line break (CR LF, CR or LF) one blank.
std::string OneLine(std::string_view cell)
{
    std::string line;
    line.reserve(cell.size());
    for (size_t i = 0; i < cell.size(); ++i) {
        if (cell[i] == '\r' || cell[i] == '\n') {
            if (cell[i] == '\r' && i + 1 < cell.size() && cell[i + 1] == '\n')
                ++i;
            line.push_back(' ');
        } else {
            line.push_back(cell[i]);
        }
    }
    return line;
}

// UTF-8 text as Latin-1 bytes; false when a character is above 255. A byte that is no
// valid UTF-8 is taken as the Latin-1 character it already is.
bool ToLatin1(std::string_view text, std::string& out)
{
    out.clear();
    for (size_t pos = 0; pos < text.size();) {
        size_t at = pos;
        long c = NextUtf8(text, at);
        if (c < 0) {
            c = static_cast<unsigned char>(text[pos]);
            at = pos + 1;
        }
        if (c > 0xFF)
            return false;
        out.push_back(static_cast<char>(c));
        pos = at;
    }
    return true;
}

}  // namespace

bool ReadHeaderFile(const std::string& path, HeaderCells& cells, HeaderEncoding* encoding, bool* utf16,
                    std::string* reason)
{
    for (std::string& cell : cells)
        cell.clear();
    if (encoding)
        *encoding = HeaderEncoding::Utf8;
    if (reason)
        reason->clear();
    CTextFile file;
    const bool opened = file.Open(path, CTextFile::Mode::Read);
    if (utf16)
        *utf16 = file.IsUtf16();
    if (!opened) {
        if (reason)
            *reason = file.GetErrorReason();
        return false;
    }
    std::string line;
    for (std::string& cell : cells) {
        if (!file.ReadString(line))
            break;
        cell = line;
    }
    // A read error part-way is the same as a file that cannot be read: no half header.
    if (file.Failed()) {
        for (std::string& cell : cells)
            cell.clear();
        if (reason)
            *reason = file.GetErrorReason();
        return false;
    }
    file.Close();
    if (encoding)
        *encoding = DetectHeaderEncoding(cells);
    return true;
}

bool HeaderCellsBlank(const HeaderCells& cells)
{
    for (const std::string& cell : cells)
        for (char c : cell)
            if (!IsSpaceChar(c))
                return false;
    return true;
}

HeaderEncoding DetectHeaderEncoding(const HeaderCells& cells)
{
    for (const std::string& cell : cells)
        if (!IsValidUtf8(cell))
            return HeaderEncoding::Latin1;
    return HeaderEncoding::Utf8;
}

HeaderCells HeaderCellsToUtf8(const HeaderCells& cells, HeaderEncoding encoding)
{
    if (encoding == HeaderEncoding::Utf8)
        return cells;
    HeaderCells utf8;
    for (size_t i = 0; i < cells.size(); ++i)
        for (char byte : cells[i])
            AppendUtf8(utf8[i], static_cast<unsigned char>(byte));
    return utf8;
}

bool WriteHeaderFile(const std::string& path, const HeaderCells& cells, HeaderEncoding encoding,
                     std::string* reason)
{
    std::string utf8;
    std::string latin1;
    bool fitsLatin1 = encoding == HeaderEncoding::Latin1;
    for (const std::string& cell : cells) {
        const std::string line = OneLine(cell);
        utf8 += line;
        utf8 += '\n';
        std::string bytes;
        if (fitsLatin1 && ToLatin1(line, bytes)) {
            latin1 += bytes;
            latin1 += '\n';
        } else {
            fitsLatin1 = false;
        }
    }
    // A first cell that begins with the bytes of a byte-order mark (a file read with two)
    // or with bytes that look like UTF-16 gets a mark in front, so that it reads back as
    // it was written.
    std::string& bytes = fitsLatin1 ? latin1 : utf8;
    if (NeedsLeadingMark(bytes))
        bytes.insert(0, "\xEF\xBB\xBF");
    return WriteFileAtomic(path, bytes, reason);
}
