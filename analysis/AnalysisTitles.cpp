// Names of the calculation columns: two-line titles for the report tables and
// one-line labels for the text reports, from the message table by calculation
// code unless the recipe labels the characteristic itself.
#include <algorithm>
#include <string>

#include "analysis/AnalysisFile.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"

namespace {

// Row-dependent first text of the bow labels.
constexpr int kRowDependent = -2;
// Bow (titles), root bow, tip bow.
constexpr int kBow = 10001, kRootBow = 10026, kTipBow = 10027;

// How one calculation code is named. line1 and line2 are message numbers (0: none);
// base >= 0 appends (code - base) to line 1 of the title when above 0; suffix is
// appended to line 1 as it stands. label1 / label2: the label's two texts when they
// differ from line 1 and line 2 (-1: as the title's line, 0: none).
struct CodeNames {
    // Message number of the title's first line. 0 gives an empty text.
    int line1;
    int line2;
    int base;
    const char* suffix;
    int label1;
    int label2;
};

// In label1 or label2, the label takes the title's message for that line. 0 means no text and
// kRowDependent means the text is chosen by row.
constexpr int kSame = -1;

// Maps a calculation code to its names through explicit ranges and a switch whose cases do not
// overlap any range.
CodeNames NamesOf(int code)
{
    // The X, Y, T families share their second lines.
    static const int xyt[3] = {10028, 10029, 10120};
    // Indexed by code - 38. Its first three entries are those of xyt.
    static const int stack[5] = {10028, 10029, 10120, 10315, 10316};
    static const int minMax[2] = {10021, 10022};
    static const int waviness[4] = {10006, 10005, 10122, 10123};
    if (code == 0 || code == 1 || code == 2) {
        static const int bow[3] = {10028, 10029, 10264};
        return {kBow, bow[code], -1, "", kRowDependent, kSame};
    }
    if (code == 3)
        return {10002, 0, -1, "", kSame, kSame};
    if (code == 4)
        return {10003, 0, -1, "", kSame, kSame};
    if (code == 5)
        return {10004, 10006, -1, "", 10023, 0};
    if (code == 6)
        return {10004, 10005, -1, "", 10024, 0};
    // All ten codes share one label text, since only the title appends code - 7.
    if (code >= 7 && code <= 16)
        return {10007, 0, 7, "", 10007, 0};
    if (code >= 17 && code <= 26)
        return {10008, 0, 17, "", 10008, 0};
    switch (code) {
    case 27: return {10009, 0, -1, "", kSame, kSame};
    case 28: return {10010, 0, -1, "", kSame, kSame};
    case 29: return {10011, 0, -1, "", kSame, kSame};
    case 30: return {10025, 0, -1, "", kSame, kSame};
    case 31: return {10313, 0, -1, "", kSame, kSame};
    case 32: case 33: return {10012, 0, 32, "", 10012, 0};
    case 34: case 35: return {10271, 0, 34, "", 10271, 0};
    case 36: return {10013, 0, -1, "", kSame, kSame};
    case 37: return {10014, 0, -1, "", kSame, kSame};
    case 43: return {10016, 0, -1, "", kSame, kSame};
    case 47: return {10018, 0, -1, "", kSame, kSame};
    // The suffix "2" goes onto the title and also onto the label, because label1 is kSame.
    case 48: return {10018, 0, -1, "2", kSame, kSame};
    case 49: return {10019, 0, -1, "", kSame, kSame};
    case 50: return {10020, 0, -1, "", kSame, kSame};
    case 61: return {10261, 0, -1, "", kSame, kSame};
    case 62: return {10262, 0, -1, "", kSame, kSame};
    case 70: return {10285, 0, -1, "", kSame, kSame};
    case 71: return {10289, 0, -1, "", kSame, kSame};
    case 72: return {10290, 0, -1, "", kSame, kSame};
    // Codes 73 to 76 have a two-line title but a one-text label from their own message.
    case 73: return {10289, 10122, -1, "", 10292, 0};
    case 74: return {10290, 10122, -1, "", 10293, 0};
    case 75: return {10289, 10123, -1, "", 10294, 0};
    case 76: return {10290, 10123, -1, "", 10295, 0};
    case 86: return {10299, 0, -1, "", kSame, kSame};
    case 91: return {10314, 0, -1, "", kSame, kSame};
    default: break;
    }
    if (code >= 38 && code <= 42)
        return {10015, stack[code - 38], -1, "", kSame, kSame};
    if (code >= 44 && code <= 46)
        return {10017, xyt[code - 44], -1, "", kSame, kSame};
    // Pairs of codes share a first line. Example: code 56 gives (56 - 51) / 2 = 2, so first[2],
    // and 5 % 2 = 1, so minMax[1].
    if (code >= 51 && code <= 60) {
        static const int first[5] = {10004, 10023, 10024, 10002, 10003};
        return {first[(code - 51) / 2], minMax[(code - 51) % 2], -1, "", kSame, kSame};
    }
    // Codes 63 to 66 all get the same names, since base is -1.
    if (code >= 63 && code <= 66)
        return {10309, 0, -1, "", kSame, kSame};
    if (code >= 67 && code <= 69)
        return {10284, xyt[code - 67], -1, "", kSame, kSame};
    if (code >= 77 && code <= 85) {
        static const int first[3] = {10296, 10297, 10298};
        // Example: code 82 gives 5 / 3 = 1, so 10297, and 5 % 3 = 2, so xyt[2].
        return {first[(code - 77) / 3], xyt[(code - 77) % 3], -1, "", kSame, kSame};
    }
    if (code >= 87 && code <= 90)
        return {10314, waviness[code - 87], -1, "", kSame, kSame};
    // Any other code, including negative ones, gives empty titles and labels.
    return {0, 0, -1, "", 0, 0};
}

// Ids of 0 and below give an empty string, so the "none" value and the kRowDependent marker never
// reach FormatMessage.
std::string Text(int id) { return id > 0 ? FormatMessage(id) : std::string(); }

}  // namespace

void CAnalysisFile::BuildTitles()
{
    // The max keeps a negative count from becoming a huge size_t. Rows without a record keep an
    // empty title.
    m_rowTitles.assign(static_cast<size_t>(std::max(m_sectionCount, 0)), std::string());
    for (size_t i = 0; i < m_rowTitles.size() && i < m_measRecords.size(); ++i)
        m_rowTitles[i] = m_measRecords[i].m_name;

    m_columnTitles.assign(static_cast<size_t>(std::max(m_calcCount, 0)), std::string());
    // Bounded by both the count and the code list. Columns beyond the codes keep an empty title.
    for (size_t c = 0; c < m_columnTitles.size() && c < m_calcCodes.size(); ++c) {
        const int code = m_calcCodes[c];
        const CodeNames names = NamesOf(code);
        std::string line1 = Text(names.line1) + names.suffix;
        // The first code of a numbered family gets no number, because code - base is 0.
        if (names.base >= 0 && code - names.base > 0)
            line1 += FormatText("%d", code - names.base);
        std::string line2 = Text(names.line2);
        // Each non-empty recipe label replaces one title line on its own, leaving the other line
        // from the message table.
        if (m_flavor && code < kCharacteristicCount) {
            const FlavorCharacteristic& recipe = m_flavor->m_characteristics[static_cast<size_t>(code)];
            if (!recipe.label1.empty())
                line1 = recipe.label1;
            if (!recipe.label2.empty())
                line2 = recipe.label2;
        }
        // Without a second line the title is one line with no trailing newline.
        m_columnTitles[c] = line2.empty() ? line1 : line1 + "\n" + line2;
    }
}

// Recipe labels win over the message table and are cut to maxLength, where a negative maxLength
// means no cut. Labels from the message table are never cut.
void CAnalysisFile::GetCalcLabel(int row, int column, int maxLength, std::string& text) const
{
    text.clear();
    if (column < 0 || column >= m_calcCount || column >= static_cast<int>(m_calcCodes.size()))
        return;
    const int code = m_calcCodes[static_cast<size_t>(column)];
    if (m_flavor && code < kCharacteristicCount) {
        const FlavorCharacteristic& recipe = m_flavor->m_characteristics[static_cast<size_t>(code)];
        // Both recipe texts are joined even when one is empty: label1 "A" with an empty label2
        // gives "A ".
        if (!recipe.label1.empty() || !recipe.label2.empty()) {
            text = recipe.label1 + " " + recipe.label2;
            if (maxLength >= 0 && static_cast<int>(text.size()) > maxLength)
                text.resize(static_cast<size_t>(maxLength));
            return;
        }
    }
    const CodeNames names = NamesOf(code);
    // kSame resolves to the title's message. An explicit 0 leaves no first text.
    int first = names.label1 == kSame ? names.line1 : names.label1;
    const int second = names.label2 == kSame ? names.line2 : names.label2;
    // A row outside m_rowModelIndex, or a negative model, falls back to kBow. Root is tested
    // first, so it wins when root and tip are the same section.
    if (first == kRowDependent) {
        const int model = row >= 0 && row < static_cast<int>(m_rowModelIndex.size())
                              ? m_rowModelIndex[static_cast<size_t>(row)]
                              : -1;
        first = model >= 0 && model == m_rootSection ? kRootBow
                : model >= 0 && model == m_tipSection ? kTipBow
                                                      : kBow;
    }
    text = Text(first);
    // Only a label that reuses the title's first line gets the suffix. Explicit label messages
    // never do.
    if (names.label1 == kSame)
        text += names.suffix;
    if (second > 0)
        text += " " + Text(second);
}
