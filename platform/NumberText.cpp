#include "platform/NumberText.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <vector>

namespace {

// Formatting runs under a "C" locale object of its own, whatever the program's
// locale is, so a decimal point is always '.'.
locale_t CLocale()
{
    static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

class ScopedCLocale {
public:
    ScopedCLocale() : m_old(CLocale() ? uselocale(CLocale()) : static_cast<locale_t>(nullptr)) {}
    ~ScopedCLocale()
    {
        if (m_old)
            uselocale(m_old);
    }
    ScopedCLocale(const ScopedCLocale&) = delete;
    ScopedCLocale& operator=(const ScopedCLocale&) = delete;

private:
    locale_t m_old;
};

}  // namespace

std::string FormatTextV(const char* format, va_list args)
{
    ScopedCLocale cLocale;
    char buffer[512];
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(buffer, sizeof buffer, format, copy);
    va_end(copy);
    if (n < 0)
        return {};
    if (static_cast<size_t>(n) < sizeof buffer)
        return std::string(buffer, static_cast<size_t>(n));
    std::vector<char> big(static_cast<size_t>(n) + 1);
    std::vsnprintf(big.data(), big.size(), format, args);
    return std::string(big.data(), static_cast<size_t>(n));
}

std::string FormatText(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string s = FormatTextV(format, args);
    va_end(args);
    return s;
}

namespace {

// "%f" of a value whose binary fraction and millionths fit 128-bit integers:
// the exact value times 10^6, rounded half to even as printf rounds it.
bool AppendFixedExact(std::string& text, double value)
{
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(value), &exponent);
    // |value| = mantissa / 2^shift exactly, the mantissa an integer below 2^53.
    const auto mantissa = static_cast<uint64_t>(std::ldexp(fraction, 53));
    const int shift = value == 0.0 ? 0 : 53 - exponent;
    if (shift < 0 || shift > 120)
        return false;
    using Wide = unsigned __int128;
    const Wide scaled = static_cast<Wide>(mantissa) * 1000000u;
    Wide millionths = scaled >> shift;
    if (shift > 0) {
        const Wide rest = scaled - (millionths << shift);
        const Wide half = static_cast<Wide>(1) << (shift - 1);
        if (rest > half || (rest == half && (millionths & 1) != 0))
            ++millionths;
    }
    if (millionths > static_cast<Wide>(UINT64_MAX))
        return false;
    const auto whole = static_cast<uint64_t>(millionths / 1000000u);
    auto part = static_cast<unsigned>(millionths % 1000000u);
    if (std::signbit(value))
        text += '-';
    char digits[32];
    text.append(digits, std::to_chars(digits, digits + sizeof digits, whole).ptr);
    char decimals[7] = {'.', '0', '0', '0', '0', '0', '0'};
    for (int k = 6; k >= 1; --k, part /= 10)
        decimals[k] = static_cast<char>('0' + part % 10);
    text.append(decimals, sizeof decimals);
    return true;
}

}  // namespace

void AppendFixed(std::string& text, double value)
{
    if (std::isfinite(value) && AppendFixedExact(text, value))
        return;
    // to_chars with a precision writes what printf writes for the same conversion;
    // the largest finite double takes 309 digits before the point.
    char buffer[330];
    if (std::isfinite(value)) {
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
        if (result.ec == std::errc()) {
            text.append(buffer, result.ptr);
            return;
        }
    }
    text += FormatText("%f", value);
}

bool IsSpaceChar(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

namespace {

size_t SkipSpaceAt(std::string_view text, size_t pos)
{
    while (pos < text.size() && IsSpaceChar(text[pos]))
        ++pos;
    return pos;
}

// Reads an int at pos; on success advances pos past it.
bool IntAt(std::string_view text, size_t& pos, int& value)
{
    size_t p = SkipSpaceAt(text, pos);
    bool negative = false;
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) {
        negative = text[p] == '-';
        ++p;
    }
    long long v = 0;
    auto [end, ec] = std::from_chars(text.data() + p, text.data() + text.size(), v);
    if (ec != std::errc() || end == text.data() + p)
        return false;
    // A second sign after the first is not a number ("+-5").
    if (text[p] == '-' || text[p] == '+')
        return false;
    if (negative)
        v = -v;
    if (v < INT32_MIN || v > INT32_MAX)
        return false;
    value = static_cast<int>(v);
    pos = static_cast<size_t>(end - text.data());
    return true;
}

// A plain decimal ("123.456": no exponent) of at most 15 digits: the digits as
// an integer and the power of ten are both exact doubles, so their quotient is
// the correctly rounded value, the one from_chars gives. False (nothing read)
// for any other form.
bool ShortDecimalAt(const char* p, const char* end, const char*& after, double& value)
{
    constexpr double kTens[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    uint64_t digits = 0;
    int count = 0, decimals = 0;
    const char* q = p;
    for (; q < end && *q >= '0' && *q <= '9'; ++q, ++count)
        digits = digits * 10 + static_cast<uint64_t>(*q - '0');
    if (q < end && *q == '.') {
        for (++q; q < end && *q >= '0' && *q <= '9'; ++q, ++count, ++decimals)
            digits = digits * 10 + static_cast<uint64_t>(*q - '0');
    }
    if (count == 0 || count > 15 || (q < end && (*q == 'e' || *q == 'E')))
        return false;
    value = static_cast<double>(digits) / kTens[decimals];
    after = q;
    return true;
}

bool DoubleAt(std::string_view text, size_t& pos, double& value)
{
    size_t p = SkipSpaceAt(text, pos);
    bool negative = false;
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) {
        negative = text[p] == '-';
        ++p;
    }
    if (p >= text.size() || text[p] == '+' || text[p] == '-')
        return false;
    // Only decimal digits or a point may start the number: this refuses
    // "inf", "nan" and hexadecimal forms.
    char c = text[p];
    if (!((c >= '0' && c <= '9') || c == '.'))
        return false;
    double v = 0;
    const char* shortEnd = nullptr;
    if (ShortDecimalAt(text.data() + p, text.data() + text.size(), shortEnd, v)) {
        value = negative ? -v : v;
        pos = static_cast<size_t>(shortEnd - text.data());
        return true;
    }
    auto [end, ec] = std::from_chars(text.data() + p, text.data() + text.size(), v,
                                     std::chars_format::general);
    if (end == text.data() + p)
        return false;
    if (ec == std::errc::result_out_of_range) {
        // Like strtod: overflow is refused, underflow reads as zero. from_chars leaves
        // the value alone in both cases, so the same digits tell which one it was.
        if (!CLocale())
            return false;
        std::string digits(text.data() + p, end);
        v = strtod_l(digits.c_str(), nullptr, CLocale());
        if (!std::isfinite(v))
            return false;
    } else if (ec != std::errc() || !std::isfinite(v)) {
        return false;
    }
    value = negative ? -v : v;
    pos = static_cast<size_t>(end - text.data());
    return true;
}

// A number read from pos to end is whole when nothing but white space follows it.
template <class T, class Reader>
NumberScan WholeAt(std::string_view text, size_t& pos, T& value, Reader read)
{
    size_t end = pos;
    T v{};
    if (!read(text, end, v))
        return NumberScan::kNone;
    if (end < text.size() && !IsSpaceChar(text[end]))
        return NumberScan::kTail;
    value = v;
    pos = end;
    return NumberScan::kWhole;
}

}  // namespace

NumberScan ScanWholeInt(std::string_view text, int& value)
{
    size_t pos = 0;
    return WholeAt(text, pos, value, IntAt);
}

NumberScan ScanWholeDouble(std::string_view text, double& value)
{
    size_t pos = 0;
    return WholeAt(text, pos, value, DoubleAt);
}

namespace {

template <class T, class Reader>
NumberScan FieldAt(std::string_view text, T& value, Reader read)
{
    size_t pos = 0;
    T v{};
    const NumberScan scan = WholeAt(text, pos, v, read);
    if (scan != NumberScan::kWhole)
        return scan;
    if (SkipSpaceAt(text, pos) < text.size())
        return NumberScan::kTail;
    value = v;
    return NumberScan::kWhole;
}

}  // namespace

NumberScan ScanFieldInt(std::string_view text, int& value) { return FieldAt(text, value, IntAt); }

NumberScan ScanFieldDouble(std::string_view text, double& value) { return FieldAt(text, value, DoubleAt); }

bool ScanInt(std::string_view text, int& value)
{
    size_t pos = 0;
    return IntAt(text, pos, value);
}

bool ScanDouble(std::string_view text, double& value)
{
    size_t pos = 0;
    return DoubleAt(text, pos, value);
}

void CTextScanner::SkipSpace() { m_pos = SkipSpaceAt(m_text, m_pos); }

bool CTextScanner::NextInt(int& value) { return IntAt(m_text, m_pos, value); }

bool CTextScanner::NextDouble(double& value) { return DoubleAt(m_text, m_pos, value); }

NumberScan CTextScanner::NextWholeInt(int& value) { return WholeAt(m_text, m_pos, value, IntAt); }

NumberScan CTextScanner::NextWholeDouble(double& value) { return WholeAt(m_text, m_pos, value, DoubleAt); }

bool CTextScanner::NextWord(std::string& word)
{
    SkipSpace();
    size_t start = m_pos;
    while (m_pos < m_text.size() && !IsSpaceChar(m_text[m_pos]))
        ++m_pos;
    if (m_pos == start)
        return false;
    word.assign(m_text.substr(start, m_pos - start));
    return true;
}

std::string_view CTextScanner::Rest() const { return m_text.substr(SkipSpaceAt(m_text, m_pos)); }

std::string TrimLeft(std::string_view text) { return std::string(text.substr(SkipSpaceAt(text, 0))); }

std::string TrimRight(std::string_view text)
{
    size_t n = text.size();
    while (n > 0 && IsSpaceChar(text[n - 1]))
        --n;
    return std::string(text.substr(0, n));
}

std::string Trim(std::string_view text) { return TrimRight(TrimLeft(text)); }

std::string ToUpper(std::string_view text)
{
    std::string s(text);
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}
