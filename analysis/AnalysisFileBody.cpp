// The body of the analysis file: option lines that change the recipe's report
// options, DIMENSION and TEXT lines, the calculation list (CALCS, OVERRIDE) and
// the PLATFORM rows. The section blocks follow in AnalysisFileSections.cpp.
#include <algorithm>
#include <array>
#include <utility>

#include "analysis/AnalysisFile.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "platform/TextFile.h"

namespace {

constexpr int kKeep = -1;  // an option without a value set first

struct OptionWord {
    const char* word;
    int value;
};

// One option line: the value set before the word is looked at, and the words.
struct OptionRule {
    int first = kKeep;
    std::vector<OptionWord> words;
};

const std::vector<OptionWord> kOnOff = {{"ON", 1}, {"OFF", 0}};
const std::vector<OptionWord> kMclPoint = {{"TIPARC", 0}, {"STACKARC", 1}, {"STACK_X", 2},
                                           {"STACK_Y", 3}, {"END_X", 4},    {"END_Y", 5}};
// The pick-up side words are those of the flavor's own option lines; each
// word keeps its own value, so that the x, y and square rules can be chosen.
const std::vector<OptionWord> kPickupSide = {{"NORMAL", 0}, {"X", 1}, {"Y", 2}, {"SQUARE", 3}};

// Indexed by the option number (the output-option keyword's index).
const std::array<OptionRule, CFlavorFile::kOptionCount>& OptionRules()
{
    static const std::array<OptionRule, CFlavorFile::kOptionCount> rules = {{
        {kKeep, kOnOff},                                                                    // MIRVANE
        {kKeep, {{"OFF", 0}, {"ON", 1}, {"CHORD", 1}, {"NOMINAL", 2}, {"MCL", 3}}},         // ZONEFORM
        {kKeep, kOnOff},                                                                    // DRILL
        {kKeep, kOnOff},                                                                    // SHOWTOLS
        {kKeep, kOnOff},                                                                    // DMS
        {kKeep, kOnOff},                                                                    // SAVEAS
        {kKeep, kOnOff},                                                                    // SAVEXYZ
        {kKeep, kOnOff},                                                                    // SAVEIGES
        {kKeep, {{"OFF", 0}, {"ON", 1}}},                                                   // SAVEDP
        {kKeep, kOnOff},                                                                    // SAVECSV
        {kKeep, {{"OFF", 0}, {"ON", 1}, {"PRINT", 2}}},                                     // SAVECMM
        {kKeep, {{"OFF", 0}, {"ON", 1}, {"OUT", 2}}},                                       // AUTOPRINT
        {kKeep, {{"DEV", 0}, {"NOM", 1}, {"ACT", 2}, {"OUT", 3}, {"OUTDEV", 3}, {"OUTOUT", 4}}},  // REPORT
        {kKeep, {{"OFF", 0}, {"ON", 1}, {"OUT", 2}, {"EMBEDDED", 3}, {"IMBEDDED", 3}, {"TEMPLATE", 4}}},  // AUTOPLOT
        {kKeep, kOnOff},                                                                    // WHISKER
        {1, {{"OFF", 0}}},                                                                  // PLOTEDGES
        {kKeep, kOnOff},                                                                    // SAVEBCD
        {kKeep, {}},                                                                        // HEADER
        {kKeep, {}},                                                                        // NOTE
        {0, {{"SECTIONS", 1}, {"CALCS", 2}}},                                               // COLUMNS
        {kKeep, {{"OFF", 0}, {"ON", 2}, {"ALL", 2}, {"ENDS", 1}, {"ENDSSEP", 3}, {"ALLSEP", 4}}},  // EXPLODE
        {1, {}},                                                                            // MAGNIFY
        {kKeep, kOnOff},                                                                    // SAVEMCL
        {0, {{"OFF", 0}, {"NOM", 1}, {"DIST", 2}}},                                         // SAVEAVG
        {1, {{"OFF", 0}}},                                                                  // POINTEXCEPT
        {1, {}},                                                                            // SCALE
        {kKeep, kOnOff},                                                                    // SAVEBESTFIT
        {0, kMclPoint},                                                                     // MCLPOINTLE
        {0, kMclPoint},                                                                     // MCLPOINTTE
        {0, kPickupSide},                                                                   // PICKUPSIDELE
        {0, kPickupSide},                                                                   // PICKUPSIDETE
        {kKeep, kOnOff},                                                                    // EMBED
        {kKeep, kOnOff},                                                                    // SAVEDPPLUS
    }};
    return rules;
}

// The value word of an option line's rest: upper case in word, as written in asWritten,
// and the text after it; false when the rest has none (the line then changes nothing).
bool SplitOptionWord(const std::string& rest, std::string& word, std::string& asWritten, std::string& after)
{
    std::string copy = rest;
    if (!CParserFile::SplitKeyword(copy, word, after))
        return false;
    asWritten = copy.substr(0, copy.find_first_of(" \t"));
    return true;
}

// The value a listed word of the option gives; false for a word the option does not list.
bool OptionWordValue(int option, const std::string& word, int& value)
{
    for (const OptionWord& w : OptionRules()[static_cast<size_t>(option)].words)
        if (word == w.word) {
            value = w.value;
            return true;
        }
    return false;
}

// The header file a HEADER line names: its value word as written (a file name keeps its
// case: upper-casing it would name another file), when it has two characters or more.
std::string HeaderOptionFile(const std::string& word, const std::string& asWritten)
{
    return word.size() >= 2 ? asWritten : std::string();
}

// The distribution file a SAVEAVG DIST line names: the text after DIST, trimmed.
std::string DistributionOptionFile(const std::string& word, const std::string& after)
{
    return word == "DIST" ? Trim(after) : std::string();
}

// A TEXT line's key and value, both trimmed; false without "=".
bool SplitTextPair(const std::string& rest, std::string& key, std::string& value)
{
    const size_t eq = rest.find('=');
    if (eq == std::string::npos)
        return false;
    key = Trim(std::string_view(rest).substr(0, eq));
    value = Trim(std::string_view(rest).substr(eq + 1));
    return true;
}

// The codes a CALCS item adds; false when the item is no item of the list.
// bowAdded: the bow pair was added in this block already.
bool ItemCodes(const std::string& item, bool& bowAdded, std::vector<uint8_t>& codes)
{
    int index = 0, group = 0;
    if (FindKeyword(item, index, group) && group == KEYWORD_CHARACTERISTIC) {
        codes.push_back(static_cast<uint8_t>(index));
        return true;
    }
    if (item == "DISP" || item == "LEAN" || item == "BOW") {
        if (!bowAdded)
            codes.insert(codes.end(), {0, 1});  // BOWX, BOWY
        bowAdded = true;
        return true;
    }
    if (item == "N-ANGLE") {
        codes.push_back(29);  // CHDANG
        return true;
    }
    if (item == "CONTOUR") {
        codes.insert(codes.end(), {5, 6});  // CVCONT, CCCONT
        return true;
    }
    if (item == "SHIFT") {
        codes.insert(codes.end(), {38, 39});  // STACKX, STACKY
        return true;
    }
    return false;
}

}  // namespace

bool CAnalysisFile::ReadBody(ReadState& state)
{
    m_dimensionCount = 0;
    while (GetNextLine(true)) {
        int index = 0, group = 0;
        if (FindKeyword(m_keyword, index, group)) {
            // Section parameters and characteristics belong to other files.
            if (group == KEYWORD_OUTPUT_OPTION)
                ReadOptionLine(index);
            continue;
        }
        if (m_keyword == "DIMENSION") {
            ReadDimension();
        } else if (m_keyword == "TEXT") {
            std::string key, value;
            if (!SplitTextPair(m_rest, key, value))
                return Fail(10077, {m_line, GetPathName(), LineNumber()});
            state.texts.emplace_back(std::move(key), std::move(value));
            state.textSources.push_back({m_lineCount, LineAsWritten()});
        } else if (m_keyword == "OVERRIDE") {
            std::string copy = m_rest, keyword, rest;
            if (!SplitKeyword(copy, keyword, rest) || keyword != "CALCS")
                continue;
            state.override = true;
            if (!ReadCalcs(rest, state))
                return false;
        } else if (m_keyword == "CALCS") {
            if (!ReadCalcs(m_rest, state))
                return false;
        } else if (m_keyword == "PLATFORM") {
            if (!ReadPlatform())
                return false;
        } else if (m_keyword == "NUM_SECT") {
            if (!ReadSections(state))
                return false;
        } else {
            // A block after the last one NUM_SECT counts, or before any NUM_SECT line: the
            // count is short or missing, not the keyword wrong.
            std::string section;
            if (IsSectionLine(m_line, section)) {
                if (!state.sectionsSeen)
                    return Fail(10162, {GetPathName(), LineNumber()});
                return Fail(10893, {GetPathName(), LineNumber(), section, FormatText("%d", state.numSectCount),
                                    FormatText("%d", state.numSectLine)});
            }
            // A point line after the last block: that block gave too few points.
            double value = 0.0;
            if (!state.sectionLines.empty() && ScanDouble(m_keyword, value))
                return Fail(10885, {GetPathName(), LineNumber(), state.sectionLines.back().first,
                                    FormatText("%d", state.lastDeclared)});
            return Fail(10051, {m_keyword, GetPathName(), LineNumber()});
        }
    }
    return true;
}

void CAnalysisFile::ReadAhead(NamedAhead& ahead) const
{
    // The file as the body reads it, line by line with its rules; only what names a file.
    CTextFile file;
    if (!file.Open(GetPathName(), CTextFile::Mode::Read))
        return;
    std::string raw, line, keyword, rest, word, asWritten, after;
    while (file.ReadString(raw)) {
        if (!SignificantLine(raw, line) || !SplitKeyword(line, keyword, rest))
            continue;
        if (keyword == "TEXT") {
            std::string key, value;
            if (SplitTextPair(rest, key, value) && key == "LOTID" && !value.empty())
                ahead.lotIds.push_back(value);
            continue;
        }
        // Only the options that name a file or ask for one: the point lines of the
        // sections (most of the file) are passed over without a look in the dictionary.
        static const std::array<int, 5> kNaming = {CFlavorFile::OPT_HEADER, CFlavorFile::OPT_SAVEAVG,
                                                   CFlavorFile::OPT_AUTOPLOT, CFlavorFile::OPT_SAVEAS,
                                                   CFlavorFile::OPT_SAVEDP};
        const bool naming = std::any_of(kNaming.begin(), kNaming.end(), [&keyword](int option) {
            return keyword == GetKeywordName(option, KEYWORD_OUTPUT_OPTION);
        });
        int option = 0, group = 0;
        if (!naming || !FindKeyword(keyword, option, group) || group != KEYWORD_OUTPUT_OPTION ||
            !SplitOptionWord(rest, word, asWritten, after))
            continue;
        int value = 0;
        switch (option) {
        case CFlavorFile::OPT_HEADER:
            if (std::string header = HeaderOptionFile(word, asWritten); !header.empty())
                ahead.headers.push_back(std::move(header));
            break;
        case CFlavorFile::OPT_SAVEAVG:
            if (std::string distribution = DistributionOptionFile(word, after); !distribution.empty())
                ahead.distributions.push_back(std::move(distribution));
            break;
        case CFlavorFile::OPT_AUTOPLOT:
            ahead.templates = ahead.templates || (OptionWordValue(option, word, value) && value == kTemplateReportMode);
            break;
        case CFlavorFile::OPT_SAVEAS:
            ahead.airfoilFile = ahead.airfoilFile || (OptionWordValue(option, word, value) && value == 1);
            break;
        case CFlavorFile::OPT_SAVEDP:
            // ON, or any other word of two characters or more: the database folder.
            if (OptionWordValue(option, word, value)) {
                ahead.database = ahead.database || value == 1;
            } else if (word.size() >= 2) {
                ahead.database = true;
                ahead.databaseFolders.push_back(asWritten);
            }
            break;
        default:
            break;
        }
    }
}

void CAnalysisFile::ReadOptionLine(int option)
{
    std::string word, wordAsWritten, after;
    if (!SplitOptionWord(m_rest, word, wordAsWritten, after))
        return;  // no value word: nothing changes
    m_keyword = word;

    CFlavorFile& flavor = *m_flavor;
    int& value = flavor.m_options[static_cast<size_t>(option)];
    const OptionRule& rule = OptionRules()[static_cast<size_t>(option)];

    if (option == CFlavorFile::OPT_MAGNIFY || option == CFlavorFile::OPT_SCALE) {
        // Up to two factors (MAGNIFY) or one (SCALE), each written whole: "2,5 3"
        // reads as three numbers and "0,5" as two, so taking the first ones would
        // give other factors than written. Such a line is left out, said, and the
        // recipe's values stand.
        const bool magnify = option == CFlavorFile::OPT_MAGNIFY;
        CTextScanner scan(m_rest);
        double factors[2] = {0.0, 0.0};
        int count = 0;
        NumberScan read = NumberScan::kNone;
        while (count < (magnify ? 2 : 1) && (read = scan.NextWholeDouble(factors[count])) == NumberScan::kWhole)
            ++count;
        if (read == NumberScan::kTail || (count > 0 && !scan.AtEnd())) {
            ShowMessage(magnify ? 11110 : 11111, {GetPathName(), LineNumber(), LineAsWritten()}, MessageKind::Warning);
            return;
        }
        value = rule.first;
        if (magnify) {
            flavor.m_magnify1 = count > 0 ? factors[0] : 1.0;
            flavor.m_magnify2 = count > 1 ? factors[1] : 1.0;
        } else {
            flavor.m_scale = count > 0 ? factors[0] : -1.0;
        }
        return;
    }

    if (rule.first != kKeep)
        value = rule.first;

    switch (option) {
    case CFlavorFile::OPT_SAVEAVG:
        flavor.m_distributionFile.clear();
        break;
    case CFlavorFile::OPT_HEADER:
        if (std::string header = HeaderOptionFile(word, wordAsWritten); !header.empty())
            flavor.m_headerText = std::move(header);
        return;
    case CFlavorFile::OPT_NOTE:
        if (word.size() >= 2)
            flavor.m_noteText = m_rest;
        return;
    default:
        break;
    }

    const bool listed = OptionWordValue(option, word, value);
    if (option == CFlavorFile::OPT_SAVEDP && !listed && word.size() >= 2) {
        // Any other word names the database folder, as written.
        value = 1;
        flavor.m_databaseFolder = wordAsWritten;
    }
    if (option == CFlavorFile::OPT_SAVEAVG && listed)
        flavor.m_distributionFile = DistributionOptionFile(word, after);
}

void CAnalysisFile::ReadDimension()
{
    std::string label, numbers;
    const size_t open = m_rest.find('"');
    if (open != std::string::npos) {
        const size_t close = m_rest.find('"', open + 1);
        if (close == std::string::npos || close == open + 1)
            return;  // one quote, or nothing between two: no label
        label = m_rest.substr(open + 1, close - open - 1);
        numbers = m_rest.substr(close + 1);
    } else {
        std::string copy = m_rest;
        SplitKeyword(copy, label, numbers);
    }
    // Four whole numbers and nothing else: a decimal comma ("12,5" reads as 12 and
    // 5), a tail, a missing or non-finite number would shift or lose the values,
    // so the line is left out and the user told.
    CTextScanner scan(numbers);
    double v[4];
    bool whole = true;
    for (double& x : v)
        whole = whole && scan.NextWholeDouble(x) == NumberScan::kWhole;
    if (!whole || !scan.AtEnd()) {
        ShowMessage(11003, {GetPathName(), LineNumber(), LineAsWritten()}, MessageKind::Warning);
        return;
    }
    CAnalysisCell cell;
    cell.m_label = label;
    cell.m_nominal = v[0];
    cell.m_minusTol = v[1];
    cell.m_plusTol = v[2];
    cell.m_actual = v[3];
    cell.m_decimals = m_decimals;
    cell.m_valid = 0;
    m_dimensionCells.push_back(cell);
    ++m_dimensionCount;
}

NumberScan CAnalysisFile::ScanCount(std::string_view text, int& count)
{
    CTextScanner scan(text);
    int value = 0;
    const NumberScan read = scan.NextWholeInt(value);
    if (read != NumberScan::kWhole)
        return read;
    double next = 0.0;
    if (scan.NextDouble(next))
        return NumberScan::kTail;
    count = value;
    return NumberScan::kWhole;
}

bool CAnalysisFile::ReadCalcs(const std::string& rest, ReadState& state)
{
    // A count that is no number counts as 0; one written with a tail ("3.5", "3x") or
    // a decimal comma would give a list of another length than meant: refused.
    int count = 0;
    const NumberScan read = ScanCount(rest, count);
    if (read == NumberScan::kTail)
        return Fail(11150, {GetPathName(), LineNumber(), "CALCS", LineAsWritten()});
    if (read == NumberScan::kNone)
        count = 0;
    if (count < 1) {
        state.override = false;
        m_calcCount = 0;
        m_calcCodes.clear();
        return true;
    }
    const std::string calcsLine = LineNumber();
    // The list grows as items come; a count beyond the file ends at its end.
    m_calcCodes.clear();
    bool bowAdded = false;
    const bool ownList = state.override || m_flavor->m_calcCount <= 0;
    for (int k = 0; k < count; ++k) {
        if (!GetNextLine(true))
            return Fail(10057, {GetPathName(), calcsLine});
        if (m_keyword == "PTREPORT" || !ownList)
            continue;
        if (!ItemCodes(m_keyword, bowAdded, m_calcCodes)) {
            m_calcCodes.push_back(255);
            m_calcCount = static_cast<int>(m_calcCodes.size());
            return Fail(10129, {m_keyword, GetPathName(), LineNumber()});
        }
    }
    m_calcCount = static_cast<int>(m_calcCodes.size());
    return true;
}

bool CAnalysisFile::ReadPlatform()
{
    int count = 0;
    const NumberScan read = ScanCount(m_rest, count);
    if (read == NumberScan::kTail)
        return Fail(11150, {GetPathName(), LineNumber(), "PLATFORM", LineAsWritten()});
    if (read == NumberScan::kNone || count < 1) {
        m_platformCount = 0;
        return true;
    }
    // Each row holds eight numbers: at least 16 bytes with its line end.
    if (static_cast<long long>(count) * 16 > RemainingBytes() + 1)
        return Fail(10060, {GetPathName(), LineNumber()});
    const std::string platformLine = LineNumber();
    m_platformCount = count;
    m_platform = std::make_unique<CMatrix>(count, 8);
    for (int row = 0; row < count; ++row) {
        if (!GetNextLine(false))
            return Fail(10060, {GetPathName(), platformLine});
        // Eight whole numbers and nothing else: a decimal comma ("3,5" reads as 3
        // and 5) gives nine, and the first eight would be other values than written.
        CTextScanner scan(m_line);
        double values[8];
        for (double& value : values)
            if (scan.NextWholeDouble(value) != NumberScan::kWhole)
                return Fail(10074, {GetPathName(), LineNumber()});
        if (!scan.AtEnd())
            return Fail(10074, {GetPathName(), LineNumber()});
        for (int c = 0; c < 8; ++c)
            (*m_platform)[row][c] = values[c];
    }
    return true;
}
