/*
 * Formats the fields of a CMM report line so that the text file and the page component produce the
 * same characters. Each number takes ten characters, which fills one %10s column of CmmLine
 * exactly.
 */
#include "output/CmmLines.h"

#include "geometry/TextRoutines.h"
#include "platform/NumberText.h"

std::string CmmNumber(double value, int decimals)
{
    return FormatText(" %9.*f", decimals, value);
}

std::string CmmValue(double value, int decimals, bool angle)
{
    if (!angle)
        return CmmNumber(value, decimals);
    std::string text;
    FormatAngleDMS(value, text);
    return text;
}

std::string CmmBar(double deviation, double minus, double plus)
{
    // This maps the tolerance band minus..plus onto nine slots. For example, with minus -0.1, plus
    // 0.1 and deviation 0, place is 4.5, so k is 4.
    const double place = (deviation - minus) * 9.0 / (plus - minus);
    // Compared as reals first: an empty band gives no number, which has no integer.
    const int k = !(place >= 0.0) ? 0 : place >= 8.0 ? 8 : static_cast<int>(place);
    std::string bar = " ---------";
    // k + 1 is always between 1 and 9, so the star overwrites one of the nine dashes and never the
    // leading blank.
    bar[static_cast<size_t>(k) + 1] = '*';
    return bar;
}

std::string CmmLine(int labelWidth, const std::string& label, const CmmFields& f)
{
    // The label is padded to labelWidth but never cut, so a longer label shifts the six columns to
    // the right.
    return FormatText("%-*s%10s%10s%10s%10s%10s%10s", labelWidth, label.c_str(), f[0].c_str(), f[1].c_str(),
                      f[2].c_str(), f[3].c_str(), f[4].c_str(), f[5].c_str());
}
