#pragma once
// The fields of a CMM report line, one copy for the CMM text file and the CMM report
// component on the page: numbers " %9.*f" (or an angle in degrees, minutes and seconds),
// the status bar " ---------" with its star, and the line of a label and six fields.
#include <array>
#include <string>

using CmmFields = std::array<std::string, 6>;

// " %9.*f".
std::string CmmNumber(double value, int decimals);
// " %9.*f", or for an angle the "%c%d:%02d:%02d" text of FormatAngleDMS.
std::string CmmValue(double value, int decimals, bool angle);
// " ---------" with '*' at position k + 1, k = trunc((deviation - minus) * 9 / (plus - minus))
// limited to 0 .. 8. A band without width (or a value that is no number) puts the star at
// position 1 rather than converting a non-number to an integer.
std::string CmmBar(double deviation, double minus, double plus);
// "%-*s%10s%10s%10s%10s%10s%10s" of the label (labelWidth 20 or 15; never cut here) and
// the six fields.
std::string CmmLine(int labelWidth, const std::string& label, const CmmFields& fields);
