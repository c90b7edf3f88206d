/*
 * Formats angles as signed degree:minute:second text, caps a font cell from the settings, and
 * converts text to and from lower-case hexadecimal. HexEncode walks its input with NextCodePoint,
 * which reads UTF-8 but falls back to single bytes, and writes each character as UTF-16 code
 * units. HexDecode reads two digits at a time and writes each value back through AppendUtf8.
 */
#include "geometry/TextRoutines.h"

#include <cmath>
#include <cstdint>

#include "geometry/Settings.h"
#include "platform/NumberText.h"

void FormatAngleDMS(double degrees, std::string& out)
{
    const char sign = degrees < 0.0 ? '-' : '+';
    const double a = std::fabs(degrees);
    int d = static_cast<int>(a);
    const double minutes = (a - d) * 60.0;
    int m = static_cast<int>(minutes);
    // Seconds are rounded while degrees and minutes are truncated, so the seconds can reach 60.
    // For example, 10.99999 gives d 10, minutes 59.9994, m 59 and s 60, which the two carries
    // below turn into +11:00:00.
    int s = static_cast<int>((minutes - m) * 60.0 + 0.5);
    if (s == 60) {
        s = 0;
        ++m;
    }
    if (m == 60) {
        m = 0;
        ++d;
    }
    out = FormatText("%c%d:%02d:%02d", sign, d, m, s);
}

void GetFontSize(int pixelsPerInchX, int pixelsPerInchY, int& height, int& width)
{
    const double maxHeight = GetSettingDouble("Sorvi", "MaxHeight", 0.2);
    const int units = GetSettingInt("Sorvi", "FontUnits", 0);
    double capHeight = pixelsPerInchY * maxHeight;
    double capWidth = pixelsPerInchX * maxHeight / 1.5;
    if (units > 0) {
        capHeight /= 25.4;
        capWidth /= 25.4;
    }
    const int capH = static_cast<int>(capHeight + 0.5);
    const int capW = static_cast<int>(capWidth + 0.5);
    // A requested height above the cap replaces both sides, while a height below 1 is kept unless
    // the width exceeds its cap. At 96 pixels per inch and the default 0.2 inches, capH is 19
    // (from 19.2) and capW is 13 (from 12.8).
    if (height > capH || (height < 1 && width > capW)) {
        height = capH;
        width = capW;
    }
}

namespace {

// Next character of a UTF-8 text at pos; a byte that does not start a valid sequence
// stands for the character of its own value (Latin-1 texts pass through).
std::uint32_t NextCodePoint(const std::string& text, std::size_t& pos)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    int length = 0;
    std::uint32_t cp = 0;
    std::uint32_t minimum = 0;
    // Lead bytes 0xC0, 0xC1 and those above 0xF4 are left out here because they only start
    // overlong or out-of-range sequences. They fall through to the single-byte path, as do stray
    // continuation bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1Fu;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0Fu;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07u;
        minimum = 0x10000;
    }
    if (length > 0 && pos + static_cast<std::size_t>(length) <= text.size()) {
        bool valid = true;
        std::uint32_t value = cp;
        for (int k = 1; k < length && valid; ++k) {
            const unsigned char next = byte(pos + static_cast<std::size_t>(k));
            valid = (next & 0xC0u) == 0x80u;
            value = (value << 6) | (next & 0x3Fu);
        }
        // The minimum rejects overlong forms and the last test rejects surrogates. For example, C3
        // A9 gives 0x03 and then 0x29, so the value is 0xE9, which is accepted because it is at
        // least 0x80.
        if (valid && value >= minimum && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF)) {
            pos += static_cast<std::size_t>(length);
            return value;
        }
    }
    ++pos;
    return lead;
}

void AppendUtf8(std::string& out, std::uint32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else {
        // Two hex digits give at most 0xFF, so this two-byte sequence covers every value from 0x80
        // up.
        out += static_cast<char>(0xC0u | (cp >> 6));
        out += static_cast<char>(0x80u | (cp & 0x3Fu));
    }
}

} // namespace

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool HexEncode(const std::string& in, std::string& out)
{
    out.clear();
    std::size_t pos = 0;
    while (pos < in.size()) {
        const std::uint32_t cp = NextCodePoint(in, pos);
        if (cp > 0xFFFF) {
            // Two UTF-16 code units, as the stored form has always held them.
            const std::uint32_t v = cp - 0x10000;
            out += FormatText("%02x", static_cast<unsigned>(0xD800 + (v >> 10)));
            out += FormatText("%02x", static_cast<unsigned>(0xDC00 + (v & 0x3FF)));
        } else {
            out += FormatText("%02x", static_cast<unsigned>(cp));
        }
    }
    return true;
}

bool HexDecode(const std::string& in, std::string& out)
{
    out.clear();
    for (std::size_t pos = 0; pos < in.size(); pos += 2) {
        // Up to two digits, as "%02x" reads them: a second character that is no digit
        // ends the number.
        const int high = HexDigit(in[pos]);
        if (high < 0)
            return false;
        std::uint32_t value = static_cast<std::uint32_t>(high);
        if (pos + 1 < in.size()) {
            const int low = HexDigit(in[pos + 1]);
            if (low >= 0)
                value = value * 16 + static_cast<std::uint32_t>(low);
        }
        AppendUtf8(out, value);
    }
    return true;
}
