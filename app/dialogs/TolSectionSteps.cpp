/*
 * Turns one keyword of a tolerance section into the texts of the page's edits, and the edited
 * texts back into the section. ResolveTolKeyword sorts a name into a section parameter or a
 * characteristic. For a parameter, FieldsOf gives pointers into the section's fields and a shape
 * (reals, point numbers or exclusion bits); DisplayParameter formats through those pointers and
 * StoreParameter writes through them. A characteristic goes through its ToleranceRecord, whose
 * type number says whether it has tolerances or limits and a nominal. Each store step checks the
 * relevant texts for a tail before it writes anything. The button steps keep a saved type and
 * inherit byte so that a disabled characteristic can be brought back.
 */
#include "app/dialogs/TolSectionSteps.h"

#include <vector>

#include "app/dialogs/MethodText.h"
#include "datafiles/Keyword.h"
#include "datafiles/ToleranceParameters.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"

namespace {

using namespace tolparam;

constexpr int kDecimals = 6;
// The number of entries in each indexed series of section parameters (LE_OFFSET.., TE_POINTS..,
// EXCLUDE1.., LE_ANGLE.. and so on); FieldsOf bounds each range with it.
constexpr int kSeries = CToleranceSection::kSeriesCount;

// The exclusion bits and their words, in the order they are shown.
struct ExcludeWord {
    int bit;
    const char* word;
};
// The bits OR together. For example, 5 shows as "CV LE", and reading "cv, te" gives 1 | 8 = 9.
constexpr ExcludeWord kExcludeWords[] = {{1, "CV"}, {2, "CC"}, {4, "LE"}, {8, "TE"}};

// The fields behind one section parameter.
struct ParamFields {
    enum Shape { kNone, kReals, kPoints, kExclude };
    Shape shape = kNone;
    // Bounds the loops over reals, points and values. Slots at or beyond count stay null and are
    // never read.
    int count = 0;  // values shown: 1-3 (reals), 2 (points), 1 (exclusion)
    std::array<double*, 3> reals{};
    std::array<int*, 2> points{};
    int* exclude = nullptr;
};

ParamFields Reals(std::initializer_list<double*> fields)
{
    ParamFields f;
    f.shape = ParamFields::kReals;
    // Fills the slots in the given order, so the first pointer goes to edit 1110, the second to
    // 1112 and the third to 1113.
    for (double* p : fields)
        f.reals[size_t(f.count++)] = p;
    return f;
}

ParamFields Points(CToleranceSection::PointPair& pair)
{
    ParamFields f;
    f.shape = ParamFields::kPoints;
    f.count = 2;
    f.points = {&pair[0], &pair[1]};
    return f;
}

CToleranceSection::ValuePair& PairOf(CToleranceSection& s, int index)
{
    // Offsets 0 to 5 from LE_ANGOFFSET pick a named pair. Any other offset falls to the gage
    // offsets. FieldsOf only calls this within LE_ANGOFFSET..GAGE_OFFSETS.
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

// The fields of group-0 keyword index; shape kNone for the file-level keywords
// (ROOTSECT .. SETTOL, BOWPLANEANG .. BOWPLANEX), which a section does not hold.
ParamFields FieldsOf(CToleranceSection& s, int index)
{
    if (index >= LE_OFFSET && index < LE_OFFSET + kSeries)
        return Reals({&s.m_leOffset[size_t(index - LE_OFFSET)]});
    if (index >= TE_OFFSET && index < TE_OFFSET + kSeries)
        return Reals({&s.m_teOffset[size_t(index - TE_OFFSET)]});
    if (index == LE_CHANGE)
        return Reals({&s.m_leChange});
    if (index == TE_CHANGE)
        return Reals({&s.m_teChange});
    if (index >= LE_ANGOFFSET && index <= GAGE_OFFSETS) {
        auto& pair = PairOf(s, index);
        return Reals({&pair[0], &pair[1]});
    }
    if (index >= LE_POINTS && index < LE_POINTS + kSeries)
        return Points(s.m_lePoints[size_t(index - LE_POINTS)]);
    if (index >= TE_POINTS && index < TE_POINTS + kSeries)
        return Points(s.m_tePoints[size_t(index - TE_POINTS)]);
    if (index == LEZONE)
        return Reals({&s.m_leZone});
    if (index == TEZONE)
        return Reals({&s.m_teZone});
    if (index >= EXCLUDE1 && index < EXCLUDE1 + kSeries) {
        ParamFields f;
        f.shape = ParamFields::kExclude;
        f.count = 1;
        f.exclude = &s.m_exclude[size_t(index - EXCLUDE1)];
        return f;
    }
    // This series has four entries rather than kSeries.
    if (index >= EXTREMEANG1 && index < EXTREMEANG1 + 4)
        return Reals({&s.m_extremeAng[size_t(index - EXTREMEANG1)]});
    if (index >= LE_ANGLE && index < LE_ANGLE + kSeries)
        return Reals({&s.m_leAngle[size_t(index - LE_ANGLE)]});
    if (index >= TE_ANGLE && index < TE_ANGLE + kSeries)
        return Reals({&s.m_teAngle[size_t(index - TE_ANGLE)]});
    if (index == MINSTOCKDIST)
        return Reals({&s.m_minStockDist[0], &s.m_minStockDist[1], &s.m_minStockDist[2]});
    if (index == WAVEWIDTH)
        return Reals({&s.m_waveWidth});
    // Shape kNone with count 0, so the display fills no value edits and the store writes nothing.
    return {};
}

// The display only reads through the pointers.
ParamFields FieldsOf(const CToleranceSection& s, int index)
{
    return FieldsOf(const_cast<CToleranceSection&>(s), index);
}

std::string RealText(double value)
{
    // Unset values show as an empty text. Set values always show six decimals, so 0.05 shows as
    // "0.050000".
    return ToleranceRecord::IsSet(value) ? FormatText("%.*f", kDecimals, value) : std::string();
}

std::string ExcludeText(int bits)
{
    std::string text;
    for (const ExcludeWord& w : kExcludeWords)
        if (bits & w.bit)
            text += std::string(" ") + w.word;
    // Each word is prefixed with a blank; the substr drops the leading one. For example, bits 5
    // give " CV LE", which becomes "CV LE".
    return text.empty() ? text : text.substr(1);
}

// Up to four words of at most 19 characters, read as "%19s" reads them (a longer
// word goes on as the next one), commas counting as blanks. False when no word was read.
bool ReadExcludeBits(std::string_view text, int& bits)
{
    std::string line(text);
    for (char& c : line)
        if (c == ',')
            c = ' ';
    size_t pos = 0;
    int words = 0;
    bits = 0;
    while (words < 4) {
        while (pos < line.size() && IsSpaceChar(line[pos]))
            ++pos;
        if (pos >= line.size())
            break;
        size_t end = pos;
        // A run longer than 19 characters is cut here. Its remainder is read as the next word on
        // the following pass and counts toward the four.
        while (end < line.size() && end - pos < 19 && !IsSpaceChar(line[end]))
            ++end;
        const std::string word = ToUpper(std::string_view(line).substr(pos, end - pos));
        for (const ExcludeWord& w : kExcludeWords)
            if (word == w.word)
                bits |= w.bit;
        ++words;
        pos = end;
    }
    // An empty or all-blank text returns false. The caller then leaves the stored bits and the
    // inherit mark alone.
    return words > 0;
}

// The edits of the three parameter values.
constexpr std::array<int, 3> kValueEdits = {1110, 1112, 1113};

// A number of a text; unset for an empty or unreadable text. A text with a tail has
// been refused before (HasTail).
double ReadValue(const std::string& text)
{
    double value = 0;
    // Anything short of a whole-field read (empty, unreadable) becomes kUnset. A characteristic
    // store therefore writes an empty half as unset.
    return ScanFieldDouble(text, value) == NumberScan::kWhole ? value : ToleranceRecord::kUnset;
}

bool HasTail(const std::string& text, bool whole)
{
    int i = 0;
    double d = 0;
    // Point numbers are checked as ints, so "12.5" in a point edit counts as a tail. Any other
    // scan result is not a tail.
    return (whole ? ScanFieldInt(text, i) : ScanFieldDouble(text, d)) == NumberScan::kTail;
}

void DisplayParameter(const CToleranceSection& s, int index, TolKeywordDisplay& d)
{
    const ParamFields f = FieldsOf(s, index);
    // An inherited parameter shows the inherited message in every value edit instead of its own
    // values.
    const bool inherited = s.m_paramInherited[size_t(index)];
    const std::string inheritedText = FormatMessage(kMsgTolInherited);
    d.valueCount = f.count;
    for (int i = 0; i < f.count; ++i) {
        std::string& text = d.texts.values[size_t(i)];
        if (inherited)
            text = inheritedText;
        else if (f.shape == ParamFields::kReals)
            text = RealText(*f.reals[size_t(i)]);
        else if (f.shape == ParamFields::kPoints)
            text = FormatText("%d", *f.points[size_t(i)]);
        else
            text = ExcludeText(*f.exclude);
    }
    if (index == LE_CHANGE || index == TE_CHANGE) {
        d.offersMethod = true;
        // The two change parameters also show their change code as method words; no other
        // parameter offers a method.
        d.methodText = ChangeCodeText(index == LE_CHANGE ? s.m_leChangeCode : s.m_teChangeCode);
    }
}

void DisplayCharacteristic(const CToleranceSection& s, int code, bool modelSection, TolKeywordDisplay& d)
{
    const ToleranceRecord& r = s.m_tolerances[size_t(code)];
    d.offersMethod = true;
    if (r.m_method != -1)
        d.methodText = MethodTextFromWord(code, r.m_method);
    TolEditTexts& t = d.texts;
    // Types 0 to 3 are valid: 0 tolerances, 1 limits, 2 tolerances with nominal, 3 limits with
    // nominal. Anything else counts as disabled. Only a model section shows the disabled message;
    // the default section's edits stay empty.
    if (r.m_type < 0 || r.m_type > 3) {
        t.radio = 0;
        if (modelSection)
            t.first = t.second = t.nominal = FormatMessage(kMsgTolDisabled);
        return;
    }
    const bool limits = r.m_type == 1 || r.m_type == 3;
    const bool withNominal = r.m_type >= 2;
    t.radio = limits ? 1 : 0;
    // The radio still follows the type, so the inherited message sits under the right labels. The
    // nominal edit carries it only when the inherited type has a nominal.
    if (r.m_inherited) {
        const std::string inheritedText = FormatMessage(kMsgTolInherited);
        t.first = t.second = inheritedText;
        if (withNominal)
            t.nominal = inheritedText;
        return;
    }
    t.first = RealText(limits ? r.m_lowerLimit : r.m_minusTol);
    t.second = RealText(limits ? r.m_upperLimit : r.m_plusTol);
    if (withNominal)
        t.nominal = RealText(r.m_nominal);
}

TolRefusedEdit StoreParameter(CToleranceSection& s, int index, const TolEditTexts& t)
{
    const ParamFields f = FieldsOf(s, index);
    // Every value is checked for a tail before any is written. A refusal therefore leaves the
    // section exactly as it was and names the first offending edit.
    if (f.shape == ParamFields::kReals || f.shape == ParamFields::kPoints) {
        const bool whole = f.shape == ParamFields::kPoints;
        for (int i = 0; i < f.count; ++i)
            if (HasTail(t.values[size_t(i)], whole))
                return {kValueEdits[size_t(i)], whole};
    }
    // Counts the values read whole. Only when every shown value was read is the inherit mark
    // cleared. A partial read, such as "1.5" and "" for a pair, writes the first value but keeps
    // the mark.
    int read = 0;
    switch (f.shape) {
    case ParamFields::kNone:
        return {};
    case ParamFields::kReals:
        for (int i = 0; i < f.count; ++i) {
            double value = 0;
            if (ScanFieldDouble(t.values[size_t(i)], value) == NumberScan::kWhole) {
                *f.reals[size_t(i)] = value;
                ++read;
            }
        }
        break;
    case ParamFields::kPoints:
        for (int i = 0; i < f.count; ++i) {
            int value = 0;
            if (ScanFieldInt(t.values[size_t(i)], value) == NumberScan::kWhole) {
                *f.points[size_t(i)] = value;
                ++read;
            }
        }
        break;
    case ParamFields::kExclude: {
        int bits = 0;
        if (!ReadExcludeBits(t.values[0], bits))
            return {};
        *f.exclude = bits;
        // Bits 0, from no known word, still overwrite the stored bits but leave the inherit mark
        // as it was.
        if (bits != 0)
            s.m_paramInherited[size_t(index)] = false;
        return {};
    }
    }
    if (read == f.count)
        s.m_paramInherited[size_t(index)] = false;
    return {};
}

TolRefusedEdit StoreCharacteristic(ToleranceRecord& r, const TolEditTexts& t)
{
    // All three edits are checked, the nominal even when the radio is on tolerances, before
    // anything is stored.
    for (const auto& [id, text] : {std::pair{1106, &t.first}, {1107, &t.second}, {1020, &t.nominal}})
        if (HasTail(*text, false))
            return {id, false};
    const int type = t.radio == 1 ? 1 : 0;
    const double first = ReadValue(t.first);
    const double second = ReadValue(t.second);
    const double nominal = ReadValue(t.nominal);
    // Writing a number in either half takes the characteristic off inheritance. The other half and
    // the nominal are written too, even when unset. For example, limits with "1", "" and "2" give
    // lower 1, upper unset, nominal 2 and type 3.
    if (ToleranceRecord::IsSet(first) || ToleranceRecord::IsSet(second)) {
        r.m_inherited = false;
        if (type == 0) {
            r.m_minusTol = first;
            r.m_plusTol = second;
        } else {
            r.m_lowerLimit = first;
            r.m_upperLimit = second;
        }
        r.m_nominal = nominal;
        r.m_type = ToleranceRecord::IsSet(nominal) ? type + 2 : type;
    } else if (!r.m_inherited) {
        r.m_type = -1;
    }
    // Saves the type so that the disable button can later restore it.
    r.m_savedType = r.m_type;
    return {};
}

}  // namespace

TolKeyword ResolveTolKeyword(std::string_view name)
{
    TolKeyword k;
    int index = 0;
    int group = 0;
    // An empty name returns kNone without a lookup. A name found in another group, or with an
    // index outside the section's arrays, also stays kNone, so callers never index out of range.
    if (name.empty() || !FindKeyword(name, index, group))
        return k;
    if (group == KEYWORD_SECTION_PARAMETER && index >= 0 && index < kSectionParameterCount) {
        k.kind = TolKeyword::kParameter;
        k.index = index;
    } else if (group == KEYWORD_CHARACTERISTIC && index >= 0 && index < kCharacteristicCount) {
        k.kind = TolKeyword::kCharacteristic;
        k.index = index;
    }
    return k;
}

TolKeywordDisplay DisplayTolKeyword(const CToleranceSection& section, std::string_view keyword, bool modelSection)
{
    TolKeywordDisplay d;
    d.keyword = ResolveTolKeyword(keyword);
    if (d.keyword.kind == TolKeyword::kParameter)
        DisplayParameter(section, d.keyword.index, d);
    else if (d.keyword.kind == TolKeyword::kCharacteristic)
        DisplayCharacteristic(section, d.keyword.index, modelSection, d);
    return d;
}

TolRefusedEdit StoreTolKeyword(CToleranceSection& section, std::string_view keyword, const TolEditTexts& texts)
{
    const TolKeyword k = ResolveTolKeyword(keyword);
    if (k.kind == TolKeyword::kParameter)
        return StoreParameter(section, k.index, texts);
    if (k.kind == TolKeyword::kCharacteristic)
        return StoreCharacteristic(section.m_tolerances[size_t(k.index)], texts);
    return {};
}

void InheritTolKeyword(CToleranceSection& section, std::string_view keyword, const CToleranceSection& defaultSection)
{
    const TolKeyword k = ResolveTolKeyword(keyword);
    if (k.kind == TolKeyword::kParameter) {
        bool& mark = section.m_paramInherited[size_t(k.index)];
        // For parameters this is a plain toggle. Pressing twice brings the own values back
        // unchanged, since they were never cleared.
        mark = !mark;
    } else if (k.kind == TolKeyword::kCharacteristic) {
        ToleranceRecord& r = section.m_tolerances[size_t(k.index)];
        // Only an inherited or disabled characteristic is set to inherit. Its type is copied from
        // the default section so that the display knows the radio and whether to show a nominal.
        if (r.m_inherited || r.m_type == -1) {
            r.m_inherited = true;
            r.m_type = defaultSection.m_tolerances[size_t(k.index)].m_type;
            r.m_savedType = r.m_type;
        }
        // Records the inherit byte for a later disable and re-enable pair, whichever branch ran.
        r.m_savedInherited = r.m_inherited;
    }
}

void ToggleTolCharacteristic(CToleranceSection& section, std::string_view keyword)
{
    const TolKeyword k = ResolveTolKeyword(keyword);
    if (k.kind != TolKeyword::kCharacteristic)
        return;
    ToleranceRecord& r = section.m_tolerances[size_t(k.index)];
    // A disabled characteristic with no saved type cannot be restored, so it falls to the else
    // branch and stays disabled.
    if (r.m_type == -1 && r.m_savedType != -1) {
        r.m_type = r.m_savedType;
        r.m_inherited = r.m_savedInherited;
    } else {
        r.m_savedType = r.m_type;
        r.m_type = -1;
        r.m_savedInherited = r.m_inherited;
        // The inherit byte is cleared so that a model section shows the disabled message rather
        // than the inherited one.
        r.m_inherited = false;
    }
}

bool TolMethodChooserCode(std::string_view keyword, int& code)
{
    const TolKeyword k = ResolveTolKeyword(keyword);
    if (k.kind == TolKeyword::kCharacteristic) {
        code = k.index;
        return true;
    }
    if (k.kind == TolKeyword::kParameter && (k.index == LE_CHANGE || k.index == TE_CHANGE)) {
        // Negates the group-0 index, which gives the negative chooser codes for the two change
        // parameters.
        code = -k.index;
        return true;
    }
    return false;
}

std::string TolMethodText(const CToleranceSection& section, std::string_view keyword)
{
    const TolKeyword k = ResolveTolKeyword(keyword);
    if (k.kind == TolKeyword::kCharacteristic) {
        const int word = section.m_tolerances[size_t(k.index)].m_method;
        return word == -1 ? std::string() : MethodTextFromWord(k.index, word);
    }
    if (k.kind == TolKeyword::kParameter && k.index == LE_CHANGE)
        return ChangeCodeText(section.m_leChangeCode);
    if (k.kind == TolKeyword::kParameter && k.index == TE_CHANGE)
        return ChangeCodeText(section.m_teChangeCode);
    return {};
}

void ApplyTolMethodText(CToleranceSection& section, std::string_view keyword, std::string_view text)
{
    const TolKeyword k = ResolveTolKeyword(keyword);
    if (k.kind == TolKeyword::kCharacteristic) {
        // An empty text means no method word, stored as -1. TolMethodText maps -1 back to "".
        section.m_tolerances[size_t(k.index)].m_method = text.empty() ? -1 : MethodWordFromText(k.index, text);
    } else if (k.kind == TolKeyword::kParameter && k.index == LE_CHANGE) {
        section.m_leChangeCode = ChangeCodeFromText(text);
    } else if (k.kind == TolKeyword::kParameter && k.index == TE_CHANGE) {
        section.m_teChangeCode = ChangeCodeFromText(text);
    }
}

int ChangeCodeFromText(std::string_view text)
{
    static constexpr std::string_view kPoints[] = {"TIPARC", "STACKARC", "STACKX", "STACKY", "ENDX", "ENDY"};
    static constexpr std::string_view kSides[] = {"NORMAL", "XWIDTH", "YWIDTH", "SQUARE"};
    // Splits at the first separator. For example, "STACKX + SQUARE" gives point "STACKX" at
    // position 2 and side "SQUARE" at position 3, so the code is 23.
    const size_t plus = text.find(kMethodSeparator);
    if (plus == std::string_view::npos)
        return -1;
    const std::string_view point = text.substr(0, plus);
    const std::string_view side = text.substr(plus + kMethodSeparator.size());
    int tens = 0;
    for (int i = 0; i < 6; ++i)
        if (point == kPoints[i])
            tens = i;
    int units = 0;
    for (int i = 0; i < 4; ++i)
        if (side == kSides[i])
            units = i;
    return 10 * tens + units;
}

std::string ChangeCodeText(int code)
{
    if (code < 0)
        return {};
    std::vector<std::string> names;
    // The names of the code's options come from the chooser's names and are joined with the
    // separator, the inverse of ChangeCodeFromText's split.
    GetMethodNames(-LE_CHANGE, code, names);
    std::string text;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            text += kMethodSeparator;
        text += names[i];
    }
    return text;
}
