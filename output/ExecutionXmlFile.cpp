#include "output/ExecutionXmlFile.h"

#include <cstdint>

#include "output/OutputFiles.h"
#include "platform/NumberText.h"

namespace {

// Days from 1 January 1601 to 1 January 1970.
constexpr long long kDaysTo1970 = 134774;
constexpr long long kTicksPerSecond = 10000000;

// Days since 1 January 1970 of a civil date (proleptic Gregorian).
long long DaysFromCivil(long long y, unsigned m, unsigned d)
{
    y -= m <= 2 ? 1 : 0;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

}  // namespace

long long LocalFileTime(std::time_t time)
{
    const std::tm t = LocalDate(time);
    const long long days = DaysFromCivil(t.tm_year + 1900LL, static_cast<unsigned>(t.tm_mon + 1),
                                         static_cast<unsigned>(t.tm_mday)) + kDaysTo1970;
    const long long seconds = days * 86400 + t.tm_hour * 3600LL + t.tm_min * 60LL + t.tm_sec;
    return seconds * kTicksPerSecond;
}

namespace {

// The length of the well-formed UTF-8 sequence of two to four bytes at `at`; 0 when
// none starts there.
size_t Utf8SequenceAt(std::string_view text, size_t at)
{
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(at);
    const size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                          : lead >= 0xF0 && lead <= 0xF4                                 ? 4
                                                                                         : 0;
    if (length == 0 || at + length > text.size())
        return 0;
    for (size_t k = 1; k < length; ++k)
        if ((byte(at + k) & 0xC0) != 0x80)
            return 0;
    // No overlong three- or four-byte forms, no surrogates, nothing beyond U+10FFFF.
    const unsigned char second = byte(at + 1);
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90) ||
        (lead == 0xF4 && second > 0x8F))
        return 0;
    return length;
}

// What stands for a character XML does not allow: U+FFFD, the replacement character.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

}  // namespace

std::string XmlEscape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        // In an attribute a reader takes a raw tab or line end for a blank: as
        // character references they keep what they are.
        case '\t': out += "&#9;"; break;
        case '\n': out += "&#10;"; break;
        case '\r': out += "&#13;"; break;
        default:
            if (byte < 0x20) {
                // XML allows no other control character, not even as a reference.
                out += kReplacement;
            } else if (byte < 0x80) {
                out += c;
            } else if (const size_t n = Utf8SequenceAt(text, i); n > 0) {
                // U+FFFE and U+FFFF are no XML characters either.
                const std::string_view sequence = text.substr(i, n);
                out.append(sequence == "\xEF\xBF\xBE" || sequence == "\xEF\xBF\xBF" ? kReplacement : sequence);
                i += n - 1;
            } else {
                // A byte of a Latin-1 text (the files and settings hold either): its
                // character in UTF-8, as the declaration promises.
                out += static_cast<char>(0xC0 | (byte >> 6));
                out += static_cast<char>(0x80 | (byte & 0x3F));
            }
        }
    }
    return out;
}

CExecutionXmlFile::CExecutionXmlFile(const std::string& path) : m_path(path)
{
    if (!m_file.Open(path, CTextFile::Mode::Write))
        return;
    m_open = 1;
    Write("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\r\n");
}

CExecutionXmlFile::~CExecutionXmlFile() { Close(); }

bool CExecutionXmlFile::Close()
{
    if (!m_open)
        return false;
    m_open = 0;
    return m_file.Close();
}

void CExecutionXmlFile::Write(std::string_view text)
{
    if (m_open)
        m_file.WriteString(text);
}

void CExecutionXmlFile::BeginTransaction(std::time_t time)
{
    Write(FormatText("<ExecutionTransaction DateTime=\"%lld\">\r\n", LocalFileTime(time)));
}

void CExecutionXmlFile::EndTransaction() { Write("</ExecutionTransaction>\r\n"); }

void CExecutionXmlFile::WritePartData(std::string_view sourceFileName, std::string_view workPieceName)
{
    Write("<PartData SourceFileName=\"" + XmlEscape(sourceFileName) + "\" WorkPieceName=\"" +
          XmlEscape(workPieceName) + "\" />\r\n");
}

void CExecutionXmlFile::WriteTraceField(std::string_view name, std::string_view value)
{
    Write("<Command Type=\"Trace Field\" CTN=\"191\" >\r\n");
    Write("<DataField Description=\"Name\" Value=\"" + XmlEscape(name) + "\" DTN=\"257\" />\r\n");
    Write("<DataField Description=\"Value\" Value=\"" + XmlEscape(value) + "\" DTN=\"258\" />\r\n");
    Write("</Command>\r\n");
}

void CExecutionXmlFile::WriteVariable(std::string_view id, double nominal, double measured, double plusTolerance,
                                      double minusTolerance)
{
    Write("<Command Type=\"Variable\" CTN=\"5000\">\r\n");
    Write("<DataField Description=\"Id\" Value=\"" + XmlEscape(id) + "\" DTN=\"1\" />\r\n");
    Write(FormatText("<DataField Description=\"Nominal\" Value=\"%.8f\" DTN=\"166\" />\r\n", nominal));
    Write(FormatText("<DataField Description=\"Measured\" Value=\"%.8f\" DTN=\"328\" />\r\n", measured));
    Write(FormatText("<DataField Description=\"Plus Tolerance\" Value=\"%.8f\" DTN=\"167\" />\r\n", plusTolerance));
    Write(FormatText("<DataField Description=\"Minus Tolerance\" Value=\"%.8f\" DTN=\"168\" />\r\n", minusTolerance));
    Write("</Command>\r\n");
}
