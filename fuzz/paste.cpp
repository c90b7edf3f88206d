// Point text pasted into the nominal data editor: the first line is the column pattern
// (as the column definition dialog keeps it), the first byte of the second line picks
// the separator mode, every further line is pasted text. What is read is stored into a
// section, squared off at its first corner and written as nominal-file text.
#include <cmath>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "app/dialogs/ColumnPattern.h"
#include "app/nominaleditor/NominalEditText.h"

namespace {

std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = text.find('\n', start);
        lines.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> lines = SplitLines({reinterpret_cast<const char*>(data), size});
    if (lines.size() < 2)
        return 0;
    const ColumnLayout layout = ParseColumnPattern(lines[0]);
    const int separator = lines[1].empty() ? 0 : static_cast<unsigned char>(lines[1][0]) % 3;
    lines.erase(lines.begin(), lines.begin() + 2);

    CNomDlgSect section;
    section.m_name = "F";
    const PastedPoints pasted = ReadPastedPoints(lines, layout, separator, section);
    fuzz::Require(pasted.rows.size() <= lines.size(), "no more points than lines");
    for (const PointRow& row : pasted.rows)
        for (double v : row)
            fuzz::Require(std::isfinite(v), "every value read is a finite number");
    fuzz::Require(pasted.reversal < static_cast<int>(pasted.rows.size()), "a reversal names a point read");

    StorePastedPoints(section, pasted);
    const int n = section.m_pointCount;
    fuzz::Require(n == static_cast<int>(pasted.rows.size()), "the section holds the points read");
    for (int first : {0, 1, n}) {
        for (int step : {1, -2, 3}) {
            for (int p : PointToleranceIndexes(n, first, 2, step))
                fuzz::Require(p >= 0 && p < n, "a point tolerance names a point of the section");
        }
    }
    int q = 0, r = 2;
    if (n >= 10 && OrderSquareCorners(n, q, r) && SquareOffCorner(section, q, r))
        fuzz::Require(section.m_pointCount == n + 16, "squaring off adds 16 points");
    const std::string text = NominalSectionText(section, false);
    fuzz::Require(text.find("SECTION") == 0, "the section block starts with its SECTION line");
    return 0;
}
