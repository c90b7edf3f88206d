#pragma once
// Number text that never depends on the process locale: printf-style formatting
// under the "C" numeric conventions, and scanning with the "%d" / "%lf" rules.
#include <cstdarg>
#include <string>
#include <string_view>

// printf-style formatting without a length cap.
std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatTextV(const char* format, va_list args);
// Appends value as "%f" writes it (six decimals), without the cost of printf.
void AppendFixed(std::string& text, double value);

// "%d" rules: leading white space, optional sign, digits; trailing text ignored.
// False when no number starts the text or it does not fit an int.
bool ScanInt(std::string_view text, int& value);
// "%lf" rules: leading white space, a decimal number; trailing text ignored.
// False when no number starts the text; infinities and NaN are refused.
bool ScanDouble(std::string_view text, double& value);

// How a value is written where a number is expected: a whole number (it ends at
// white space or at the end of the text), no number at all, or a number with a
// tail ("1,5", "0;5", "0.5.3", "0.5mm"). A tail makes the whole value invalid: its
// leading digits are never taken for the number.
enum class NumberScan { kWhole, kNone, kTail };
// ScanInt and ScanDouble for a value written whole; value is set only for kWhole.
NumberScan ScanWholeInt(std::string_view text, int& value);
NumberScan ScanWholeDouble(std::string_view text, double& value);
// A value that fills its field alone (a settings value, a template token, a dialog
// field): ScanWholeInt and ScanWholeDouble, and kTail also when anything but white
// space follows the number ("0.05 mm", "1 2").
NumberScan ScanFieldInt(std::string_view text, int& value);
NumberScan ScanFieldDouble(std::string_view text, double& value);

// Successive values of one text, each read like one conversion of a scanf format
// ("%lf %lf %d"): white space before each value is skipped.
class CTextScanner {
public:
    explicit CTextScanner(std::string_view text) : m_text(text) {}
    bool NextInt(int& value);
    bool NextDouble(double& value);
    // NextInt and NextDouble for a value written whole; only kWhole reads past it.
    NumberScan NextWholeInt(int& value);
    NumberScan NextWholeDouble(double& value);
    // One word: the characters up to the next white space ("%s").
    bool NextWord(std::string& word);
    // What is left after the values read so far (leading white space removed).
    std::string_view Rest() const;
    bool AtEnd() const { return Rest().empty(); }

private:
    void SkipSpace();
    std::string_view m_text;
    size_t m_pos = 0;
};

bool IsSpaceChar(char c);
std::string TrimLeft(std::string_view text);
std::string TrimRight(std::string_view text);
std::string Trim(std::string_view text);
std::string ToUpper(std::string_view text);
