/*
 * Pure steps for the tolerance calculation page: the offered keyword list, the keywords that
 * sections already use, the reference-section combo lookup, adding to the chosen list, a flavor's
 * calculation names, and turning chosen names into selection marks. Keywords pass between the
 * steps as text. GetKeywordName makes a name from a group and an index, and TolMarksOfChosen maps
 * it back through FindKeyword. No state is shared: each function builds its result only from its
 * arguments.
 */
#include "app/dialogs/TolCalculationSteps.h"

#include <algorithm>
#include <functional>

#include "datafiles/FlavorFile.h"
#include "datafiles/Keyword.h"
#include "datafiles/ToleranceParameters.h"

namespace {

using namespace tolparam;

// Each series keyword takes kSeries consecutive indices, one per array entry, starting at its
// first index.
constexpr int kSeries = CToleranceSection::kSeriesCount;

// The two index ranges ROOTSECT..SETTOL and BOWPLANEANG..BOWPLANEX are the parameters the offered
// list leaves out.
bool IsFileLevel(int index)
{
    return (index >= ROOTSECT && index <= SETTOL) || (index >= BOWPLANEANG && index <= BOWPLANEX);
}

bool Set(double v) { return ToleranceRecord::IsSet(v); }

// Offsets 0 to 5 from LE_ANGOFFSET pick their own pair; every other offset falls to m_gageOffsets,
// so callers pass only LE_ANGOFFSET..GAGE_OFFSETS.
const CToleranceSection::ValuePair& PairOf(const CToleranceSection& s, int index)
{
    switch (index - LE_ANGOFFSET) {
    case 0: return s.m_leAngOffset;
    case 1: return s.m_teAngOffset;
    case 2: return s.m_leVarTol;
    case 3: return s.m_teVarTol;
    case 4: return s.m_midVarTol;
    case 5: return s.m_chordVarTol;
    default: return s.m_gageOffsets;
    }
}

// ASCII letters only; every other byte compares unchanged, whatever the locale.
char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// Equal length and equal after uppercasing each byte, so "s1" equals "S1" but not "S10".
bool EqualNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return Upper(x) == Upper(y);
           });
}

// An empty prefix matches any text.
bool BeginsNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && EqualNoCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace

std::vector<std::string> TolOfferedKeywords()
{
    std::vector<std::string> out;
    for (int i = 0; i < kSectionParameterCount; ++i)
        if (!IsFileLevel(i))
            out.push_back(GetKeywordName(i, KEYWORD_SECTION_PARAMETER));
    // The separator is an empty name, which AddTolKeywords skips, so choosing it adds nothing.
    out.emplace_back();
    for (int code = 0; code < kCharacteristicCount; ++code)
        out.push_back(GetKeywordName(code, KEYWORD_CHARACTERISTIC));
    return out;
}

// A table of (keyword index, test) is built in the page's display order; a keyword is kept when
// any section passes its test, so the output follows this table and not the index order.
std::vector<std::string> TolKeywordsInUse(std::span<const CToleranceSection> sections)
{
    using Test = std::function<bool(const CToleranceSection&)>;
    std::vector<std::pair<int, Test>> order;
    // field is a pointer to an array member and k is captured by value, so each test reads its own
    // entry; series(LE_OFFSET, ...) adds LE_OFFSET+0 testing m_leOffset[0], up to
    // LE_OFFSET+kSeries-1.
    const auto series = [&](int first, auto field) {
        for (int k = 0; k < kSeries; ++k)
            order.emplace_back(first + k, [field, k](const CToleranceSection& s) { return Set((s.*field)[size_t(k)]); });
    };
    series(LE_OFFSET, &CToleranceSection::m_leOffset);
    series(TE_OFFSET, &CToleranceSection::m_teOffset);
    series(LE_ANGLE, &CToleranceSection::m_leAngle);
    series(TE_ANGLE, &CToleranceSection::m_teAngle);
    order.emplace_back(LE_CHANGE, [](const CToleranceSection& s) { return Set(s.m_leChange); });
    order.emplace_back(TE_CHANGE, [](const CToleranceSection& s) { return Set(s.m_teChange); });
    for (int i = LE_ANGOFFSET; i <= GAGE_OFFSETS; ++i)
        order.emplace_back(i, [i](const CToleranceSection& s) {
            const auto& pair = PairOf(s, i);
            // A pair counts only when both of its halves are set.
            return Set(pair[0]) && Set(pair[1]);
        });
    // Zones count as used only when they differ exactly from 1.0.
    order.emplace_back(LEZONE, [](const CToleranceSection& s) { return s.m_leZone != 1.0; });
    order.emplace_back(TEZONE, [](const CToleranceSection& s) { return s.m_teZone != 1.0; });
    for (int k = 0; k < kSeries; ++k)
        order.emplace_back(EXCLUDE1 + k, [k](const CToleranceSection& s) { return s.m_exclude[size_t(k)] != 0; });
    // Always four extreme angles, independent of kSeries.
    for (int k = 0; k < 4; ++k)
        order.emplace_back(EXTREMEANG1 + k, [k](const CToleranceSection& s) { return Set(s.m_extremeAng[size_t(k)]); });
    // Only the second entry of m_minStockDist decides.
    order.emplace_back(MINSTOCKDIST, [](const CToleranceSection& s) { return Set(s.m_minStockDist[1]); });
    order.emplace_back(WAVEWIDTH, [](const CToleranceSection& s) { return Set(s.m_waveWidth); });
    for (int k = 0; k < kSeries; ++k)
        order.emplace_back(LE_POINTS + k, [k](const CToleranceSection& s) {
            // A point pair counts when both entries are at least 0.
            return s.m_lePoints[size_t(k)][0] >= 0 && s.m_lePoints[size_t(k)][1] >= 0;
        });
    for (int k = 0; k < kSeries; ++k)
        order.emplace_back(TE_POINTS + k, [k](const CToleranceSection& s) {
            return s.m_tePoints[size_t(k)][0] >= 0 && s.m_tePoints[size_t(k)][1] >= 0;
        });

    std::vector<std::string> out;
    // With no sections, any_of is false for every test and the result is empty.
    for (const auto& [index, inUse] : order)
        if (std::any_of(sections.begin(), sections.end(), inUse))
            out.push_back(GetKeywordName(index, KEYWORD_SECTION_PARAMETER));
    for (int code = 0; code < kCharacteristicCount; ++code)
        if (std::any_of(sections.begin(), sections.end(),
                        [code](const CToleranceSection& s) { return s.m_tolerances[size_t(code)].m_type != -1; }))
            out.push_back(GetKeywordName(code, KEYWORD_CHARACTERISTIC));
    return out;
}

// Two passes, exact then prefix; k runs 1..count and k % count visits items 1..count-1 and then
// item 0 last. With {"", "S10", "S1"} and "S1": exact pass, k=1 "S10" fails, k=2 matches, giving
// 2. With an empty name, k=3 reaches item 0 "", giving 0. With no items at all the loops do not
// run and the result is still 0.
int FindTolComboItem(std::span<const std::string> items, std::string_view name)
{
    const size_t count = items.size();
    for (const bool exact : {true, false})
        for (size_t k = 1; k <= count; ++k) {
            const std::string& item = items[k % count];
            if (exact ? EqualNoCase(item, name) : BeginsNoCase(item, name))
                return int(k % count);
        }
    return 0;
}

// chosen is taken by value and returned changed. Matching is exact and case-sensitive, against the
// chosen list and against earlier candidates. Example: chosen {A,B}, candidates {"",B,C,C,D},
// insertBefore 1 gives added {C,D} and the result {A,C,D,B}.
std::vector<std::string> AddTolKeywords(std::vector<std::string> chosen, std::span<const std::string> candidates,
                                        int insertBefore)
{
    std::vector<std::string> added;
    for (const std::string& name : candidates) {
        if (name.empty() || std::find(chosen.begin(), chosen.end(), name) != chosen.end() ||
            std::find(added.begin(), added.end(), name) != added.end())
            continue;
        added.push_back(name);
    }
    // A negative index, or one at or past the end, appends.
    const auto at = insertBefore >= 0 && size_t(insertBefore) < chosen.size() ? chosen.begin() + insertBefore
                                                                              : chosen.end();
    chosen.insert(at, added.begin(), added.end());
    return chosen;
}

std::vector<std::string> FlavorCalculationNames(const CFlavorFile& flavor)
{
    std::vector<std::string> out;
    // m_calcCount is clamped to 0..kCodeCount so the loop stays inside m_calcList; codes outside
    // the characteristic range are skipped.
    const int count = std::clamp(flavor.m_calcCount, 0, CFlavorFile::kCodeCount);
    for (int k = 0; k < count; ++k) {
        const int code = flavor.m_calcList[size_t(k)];
        if (code >= 0 && code < kCharacteristicCount)
            out.push_back(GetKeywordName(code, KEYWORD_CHARACTERISTIC));
    }
    return out;
}

// Marks start all false. A name that FindKeyword does not know, or that gives an index out of
// range, sets nothing. A duplicate name sets the same mark again.
TolSelectionMarks TolMarksOfChosen(std::span<const std::string> chosen)
{
    TolSelectionMarks marks;
    for (const std::string& name : chosen) {
        int index = -1;
        int group = -1;
        if (!FindKeyword(name, index, group))
            continue;
        if (group == KEYWORD_SECTION_PARAMETER && index >= 0 && index < kSectionParameterCount)
            marks.parameters[size_t(index)] = true;
        else if (group == KEYWORD_CHARACTERISTIC && index >= 0 && index < kCharacteristicCount)
            marks.characteristics[size_t(index)] = true;
    }
    return marks;
}
