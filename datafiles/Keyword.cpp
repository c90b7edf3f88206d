/*
 * Builds two lookup tables once per program. The keyword table gives each keyword name its group
 * and index. The method table gives, for each characteristic, the names of the values each field
 * of its method word can take. FindKeyword and GetKeywordName convert between a name and a (group,
 * index) pair. GetMethodNames reads a method word back into names, and ApplyMethodName sets one
 * field of a word by name. Both tables are function-local statics that never change after they are
 * built, so the references handed out stay valid. Each method record pairs a field value with a
 * mask of the bits outside that field.
 */
#include "datafiles/Keyword.h"

#include <initializer_list>

namespace {

// Entry order is the lookup order and fixes every (group, index) pair.
constexpr const char* kKeywordNames[kKeywordCount] = {
    // Group 0: section parameters of the tolerance file.
    "LE_OFFSET", "LE_OFFSET2", "LE_OFFSET3", "LE_OFFSET4", "LE_OFFSET5",
    "LE_OFFSET6", "LE_OFFSET7", "LE_OFFSET8", "LE_OFFSET9", "LE_OFFSET10",
    "TE_OFFSET", "TE_OFFSET2", "TE_OFFSET3", "TE_OFFSET4", "TE_OFFSET5",
    "TE_OFFSET6", "TE_OFFSET7", "TE_OFFSET8", "TE_OFFSET9", "TE_OFFSET10",
    "LE_CHANGE", "TE_CHANGE", "ROOTSECT", "TIPSECT", "REFSECT",
    "ROOTANGSECT", "UNITS", "ROOTANG", "SETSPEC", "SETTOL",
    "LE_ANGOFFSET", "TE_ANGOFFSET", "LE_VARTOL", "TE_VARTOL", "MID_VARTOL",
    "CHORD_VARTOL", "GAGE_OFFSETS", "LE_POINTS", "LE_POINTS2", "LE_POINTS3",
    "LE_POINTS4", "LE_POINTS5", "LE_POINTS6", "LE_POINTS7", "LE_POINTS8",
    "LE_POINTS9", "LE_POINTS10", "TE_POINTS", "TE_POINTS2", "TE_POINTS3",
    "TE_POINTS4", "TE_POINTS5", "TE_POINTS6", "TE_POINTS7", "TE_POINTS8",
    "TE_POINTS9", "TE_POINTS10", "BOWPLANEANG", "BOWPLANEY", "BOWPLANEX",
    "LEZONE", "TEZONE", "EXCLUDE1", "EXCLUDE2", "EXCLUDE3",
    "EXCLUDE4", "EXCLUDE5", "EXCLUDE6", "EXCLUDE7", "EXCLUDE8",
    "EXCLUDE9", "EXCLUDE10", "EXTREMEANG1", "EXTREMEANG2", "EXTREMEANG3",
    "EXTREMEANG4", "LE_ANGLE", "LE_ANGLE2", "LE_ANGLE3", "LE_ANGLE4",
    "LE_ANGLE5", "LE_ANGLE6", "LE_ANGLE7", "LE_ANGLE8", "LE_ANGLE9",
    "LE_ANGLE10", "TE_ANGLE", "TE_ANGLE2", "TE_ANGLE3", "TE_ANGLE4",
    "TE_ANGLE5", "TE_ANGLE6", "TE_ANGLE7", "TE_ANGLE8", "TE_ANGLE9",
    "TE_ANGLE10", "MINSTOCKDIST", "WAVEWIDTH",
    // Group 1: characteristics, index = calculation code.
    "BOWX", "BOWY", "BOWT", "LECONT", "TECONT",
    "CVCONT", "CCCONT", "LETHCK", "LETHCK2", "LETHCK3",
    "LETHCK4", "LETHCK5", "LETHCK6", "LETHCK7", "LETHCK8",
    "LETHCK9", "LETHCK10", "TETHCK", "TETHCK2", "TETHCK3",
    "TETHCK4", "TETHCK5", "TETHCK6", "TETHCK7", "TETHCK8",
    "TETHCK9", "TETHCK10", "MAXTHK", "CHORD", "CHDANG",
    "RELCHDANG", "ADJCHDANG", "LEPOS", "LEPOS2", "TEPOS",
    "TEPOS2", "LERAD", "TERAD", "STACKX", "STACKY",
    "STACKT", "STACKU", "STACKV", "TWIST", "RELSTACKX",
    "RELSTACKY", "RELSTACKT", "RELTWIST", "RELTWIST2", "LEANGLE",
    "TEANGLE", "MINFORM", "MAXFORM", "CVMIN", "CVMAX",
    "CCMIN", "CCMAX", "LEMIN", "LEMAX", "TEMIN",
    "TEMAX", "NUMOUTTOL", "PERCOUTTOL", "EXTREME", "EXTREME2",
    "EXTREME3", "EXTREME4", "ADJSTACKX", "ADJSTACKY", "ADJSTACKT",
    "ADJTWIST", "MINSTOCK", "MAXSTOCK", "MINSTOCKLE", "MAXSTOCKLE",
    "MINSTOCKTE", "MAXSTOCKTE", "CENTROIDX", "CENTROIDY", "CENTROIDT",
    "RELCENTROIDX", "RELCENTROIDY", "RELCENTROIDT", "ADJCENTROIDX", "ADJCENTROIDY",
    "ADJCENTROIDT", "AREA", "CVWAVINESS", "CCWAVINESS", "LEWAVINESS",
    "TEWAVINESS", "WAVINESS",
    // Group 2: output options, index = option number of the flavor.
    "MIRVANE", "ZONEFORM", "DRILL", "SHOWTOLS", "DMS",
    "SAVEAS", "SAVEXYZ", "SAVEIGES", "SAVEDP", "SAVECSV",
    "SAVECMM", "AUTOPRINT", "REPORT", "AUTOPLOT", "WHISKER",
    "PLOTEDGES", "SAVEBCD", "HEADER", "NOTE", "COLUMNS",
    "EXPLODE", "MAGNIFY", "SAVEMCL", "SAVEAVG", "POINTEXCEPT",
    "SCALE", "SAVEBESTFIT", "MCLPOINTLE", "MCLPOINTTE", "PICKUPSIDELE",
    "PICKUPSIDETE", "EMBED", "SAVEDPPLUS",
};

// Names of the two digits of the LE_CHANGE / TE_CHANGE point-and-side code.
constexpr const char* kChangePointNames[] = {"TIPARC", "STACKARC", "STACKX", "STACKY", "ENDX", "ENDY"};
// Indexed by the units digit (0-3) of a change code in GetMethodNames; kChangePointNames above is
// indexed by the tens digit (0-5).
constexpr const char* kChangeSideNames[] = {"NORMAL", "XWIDTH", "YWIDTH", "SQUARE"};

// One named value of a method-word field: the name written in the file and the bits it stands for,
// already shifted into the field's position.
struct OptionSpec {
    const char* name;
    int value;
};

// Marks a field that takes the whole word; it gives a mask of 0, so a lookup compares the whole
// word and applying a name replaces the whole word.
constexpr int kWholeWord = 0;

// Collects method records in call order; Finish closes the list with the sentinel and hands the
// vector over, so it is called once, after every Field.
class CMethodTableBuilder {
public:
    // One field of characteristic key: bits are the field's bits in the word,
    // kWholeWord when the field is the whole word.
    void Field(int key, int bits, std::initializer_list<OptionSpec> options)
    {
        // The mask keeps the bits outside the field. For bits 6 the mask is ~6, so CONCAVE becomes
        // {4, ~6, key, "CONCAVE"}.
        for (const OptionSpec& option : options)
            m_table.push_back({option.value, bits == kWholeWord ? 0 : ~bits, key, option.name});
    }
    std::vector<MethodRecord> Finish()
    {
        // Sentinel with key -1: the loops in GetMethodNames and ApplyMethodName stop here.
        m_table.push_back({0, 0, -1, std::string()});
        return std::move(m_table);
    }

private:
    std::vector<MethodRecord> m_table;
};

// Keys are characteristic indices (group 1). A characteristic with no records here, such as LECONT
// (3), gets no names from GetMethodNames, and ApplyMethodName returns false for it. The fields of
// one key use separate bits, so each field matches on its own.
std::vector<MethodRecord> BuildMethodTable()
{
    CMethodTableBuilder b;
    const auto bow = [&](int key) {
        // Example: a BOWX word of 5 gives DLB (5 & 1 = 1) and CONCAVE (5 & 6 = 4).
        b.Field(key, 1, {{"ZERO", 0}, {"DLB", 1}});
        b.Field(key, 6, {{"STACK", 0}, {"CONVEX", 2}, {"CONCAVE", 4}, {"CENTROID", 6}});
    };
    const auto thickness = [&](int key) {
        // Example: a thickness word of 9 gives XWIDTH (9 & 3 = 1) and STACKX (9 & 60 = 8).
        b.Field(key, 3, {{"NORMAL", 0}, {"XWIDTH", 1}, {"YWIDTH", 2}, {"SQUARE", 3}});
        if (key == 15) {
            // LETHCK9 has always listed STACKX before STACKARC; lookups do not depend on it.
            b.Field(key, 60, {{"TIPARC", 0}, {"STACKX", 8}, {"STACKARC", 4}, {"STACKY", 12},
                              {"POINTS", 16}, {"ENDX", 20}, {"ENDY", 24}, {"ANGLEOFFSET", 28},
                              {"CONVEX_X", 32}, {"CONCAVE_X", 36}, {"PERCENT_X", 40}});
        } else {
            b.Field(key, 60, {{"TIPARC", 0}, {"STACKARC", 4}, {"STACKX", 8}, {"STACKY", 12},
                              {"POINTS", 16}, {"ENDX", 20}, {"ENDY", 24}, {"ANGLEOFFSET", 28},
                              {"CONVEX_X", 32}, {"CONCAVE_X", 36}, {"PERCENT_X", 40}});
        }
    };
    const auto chordAngle = [&](int key) {
        // Field values 6 and 7 have no name, so a word holding either one produces no name for
        // this field.
        b.Field(key, 7, {{"NOSETAIL", 0}, {"CALIPER", 1}, {"LE_DIST", 2}, {"LE_TE", 3},
                         {"STACK", 4}, {"VORST", 5}});
        // Value 24 in these bits has no name and decodes to nothing.
        b.Field(key, 24, {{"CONCAVE", 0}, {"CONVEX", 8}, {"MCL", 16}});
    };
    const auto relStack = [&](int key) { b.Field(key, kWholeWord, {{"REFZERO", 0}, {"REFDATUM", 1}}); };
    const auto edgeAngle = [&](int key) {
        b.Field(key, 7, {{"XPLUS", 0}, {"XMINUS", 1}, {"YPLUS", 2}, {"YMINUS", 3},
                         {"ROTATION", 4}, {"SQUARE_CHORD", 5}});
        // Bit 8 is separate from bits 0-2, so the edge direction and MEASURED/BESTFIT are read
        // independently.
        b.Field(key, 8, {{"MEASURED", 0}, {"BESTFIT", 8}});
    };
    const auto edgePosition = [&](int key) {
        b.Field(key, kWholeWord, {{"CHORD", 0}, {"XAXIS", 1}, {"YAXIS", 2}, {"RADIAL", 3}, {"END_POINT", 4}});
    };
    const auto formLimit = [&](int key) {
        b.Field(key, kWholeWord, {{"CONSTANT", 0}, {"VARIABLE", 1}, {"NOMFILE", 2}, {"VARFILE", 3}});
    };
    const auto extreme = [&](int key) {
        b.Field(key, kWholeWord, {{"XPLUS", 0}, {"XMINUS", 1}, {"YPLUS", 2}, {"YMINUS", 3}, {"ANGLE", 4}});
    };
    const auto adjStack = [&](int key) { b.Field(key, kWholeWord, {{"BASEZERO", 0}, {"BASEDATUM", 1}}); };
    const auto edgeLimit = [&](int key) { b.Field(key, kWholeWord, {{"CONSTANT", 0}, {"VARIABLE", 1}}); };

    // Characteristics in table order: BOWX-BOWT, LETHCK-TETHCK10, CHORD, CHDANG-ADJCHDANG,
    // LERAD, TERAD, RELSTACKX-RELTWIST2, LEANGLE, TEANGLE, LEPOS-TEPOS2, MINFORM, MAXFORM,
    // EXTREME-EXTREME4, ADJSTACKX-ADJTWIST, LEMIN, LEMAX.
    for (int key = 0; key <= 2; ++key)
        bow(key);
    for (int key = 7; key <= 26; ++key)
        thickness(key);
    b.Field(28, kWholeWord, {{"TANGENT", 0}, {"NOSETAIL", 1}, {"RADCENTER", 2}, {"CALIPER", 3},
                             {"XAXIS", 4}, {"VORST", 5}, {"MINCIRCLE", 6}});
    for (int key = 29; key <= 31; ++key)
        chordAngle(key);
    b.Field(36, kWholeWord, {{"MCL", 0}, {"180", 1}, {"120", 2}, {"90", 3}, {"INZONE", 4}});
    // TERAD has no "90" entry. A TERAD word of 3 decodes to no name, and "90" cannot be applied to
    // key 37.
    b.Field(37, kWholeWord, {{"MCL", 0}, {"180", 1}, {"120", 2}, {"INZONE", 4}});
    for (int key = 44; key <= 48; ++key)
        relStack(key);
    edgeAngle(49);
    edgeAngle(50);
    for (int key = 32; key <= 35; ++key)
        edgePosition(key);
    formLimit(51);
    formLimit(52);
    for (int key = 63; key <= 66; ++key)
        extreme(key);
    for (int key = 67; key <= 70; ++key)
        adjStack(key);
    edgeLimit(57);
    edgeLimit(58);
    return b.Finish();
}

// The group and index come only from an entry's position, so the header's group counts must match
// the list. For example, the entry at kSectionParameterCount (BOWX) becomes characteristic 0.
std::vector<KeywordRecord> BuildKeywordTable()
{
    std::vector<KeywordRecord> table;
    table.reserve(kKeywordCount);
    for (int entry = 0; entry < kKeywordCount; ++entry) {
        if (entry < kSectionParameterCount)
            table.push_back({KEYWORD_SECTION_PARAMETER, entry, kKeywordNames[entry]});
        else if (entry < kSectionParameterCount + kCharacteristicCount)
            table.push_back({KEYWORD_CHARACTERISTIC, entry - kSectionParameterCount, kKeywordNames[entry]});
        else
            table.push_back({KEYWORD_OUTPUT_OPTION, entry - kSectionParameterCount - kCharacteristicCount,
                             kKeywordNames[entry]});
    }
    return table;
}

// Static, so GetKeywordName can return a reference to it like the table names.
const std::string& UnknownName()
{
    static const std::string name = "???";
    return name;
}

}  // namespace

const std::vector<KeywordRecord>& GetKeywordTable()
{
    // Built on the first call; the language makes this one-time initialisation thread-safe, and
    // every later call returns the same vector.
    static const std::vector<KeywordRecord> table = BuildKeywordTable();
    return table;
}

const std::vector<MethodRecord>& GetMethodTable()
{
    static const std::vector<MethodRecord> table = BuildMethodTable();
    return table;
}

// Searches in table order and stops at the first exact match. When it returns false, index and
// group are left unchanged.
bool FindKeyword(std::string_view word, int& index, int& group)
{
    for (const KeywordRecord& record : GetKeywordTable()) {
        if (record.name == word) {
            index = record.index;
            group = record.group;
            return true;
        }
    }
    return false;
}

const std::string& GetKeywordName(int index, int group)
{
    const std::vector<KeywordRecord>& table = GetKeywordTable();
    switch (group) {
    case KEYWORD_SECTION_PARAMETER:
        if (index >= 0 && index < kSectionParameterCount)
            return table[index].name;
        break;
    case KEYWORD_CHARACTERISTIC:
        if (index >= 0 && index < kCharacteristicCount)
            return table[kSectionParameterCount + index].name;
        break;
    case KEYWORD_OUTPUT_OPTION:
        if (index >= 0 && index < kOutputOptionCount)
            return table[kSectionParameterCount + kCharacteristicCount + index].name;
        break;
    default:
        break;
    }
    return UnknownName();
}

int GetMethodNames(int key, int word, std::vector<std::string>& names)
{
    names.clear();
    // A negative key means a LE_CHANGE/TE_CHANGE code. Word 23 gives STACKX and SQUARE; word 61
    // gives "" and XWIDTH. A negative word gives two empty names. The result is always 2.
    if (key < 0) {
        const int tens = word / 10;
        const int units = word % 10;
        names.push_back(tens >= 0 && tens <= 5 ? kChangePointNames[tens] : "");
        names.push_back(units >= 0 && units <= 3 ? kChangeSideNames[units] : "");
        return 2;
    }
    for (const MethodRecord& record : GetMethodTable()) {
        if (record.key < 0)
            break;
        // A record matches when the word's bits inside the field equal its value. For a whole-word
        // field, ~0 covers every bit, so the word must equal the value. Names are appended in
        // table order, at most one per field.
        if (record.key == key && (word & ~record.mask) == record.value)
            names.push_back(record.name);
    }
    return static_cast<int>(names.size());
}

bool ApplyMethodName(int key, std::string_view name, int& word)
{
    for (const MethodRecord& record : GetMethodTable()) {
        if (record.key < 0)
            break;
        if (record.key == key && record.name == name) {
            // Clears the field's bits, then sets the value. Applying CENTROID to a BOWX word of 5
            // gives (5 & ~6) | 6 = 7. With a whole-word mask of 0, the word becomes the value. On
            // a false return the word is unchanged.
            word = (word & record.mask) | record.value;
            return true;
        }
    }
    return false;
}
