/*
 * Reads and writes the keyword tolerance file. The constructor opens the path through CParserFile,
 * and PrepareInput turns a TE or TEF card into a TOL file with CTEFile, pointing m_path at the
 * result. Read then parses keyword lines into the file-wide settings, the default section and the
 * sections. Lines before the first SECTION fill m_defaultSection, which each SECTION line copies
 * into its section before that section's own lines override it. Write prints the settings, then
 * the default section and each named section through WriteSection, which leaves out values a later
 * Read would inherit anyway.
 */
#include "datafiles/ToleranceFile.h"

#include <algorithm>

#include "datafiles/Keyword.h"
#include "datafiles/TEFile.h"
#include "datafiles/ToleranceParameters.h"
#include "platform/Folders.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"

namespace {

using namespace tolparam;

// Read checks this index for keywords outside the parameter and characteristic groups; Write uses
// it in the output-option group to print the MIRVANE line.
const int kMirvane = 0;  // output option MIRVANE

// The pair of doubles of LE_ANGOFFSET .. GAGE_OFFSETS (for a section or a const section).
template <class Section>
auto PairOf(Section& s, int index) -> decltype((s.m_gageOffsets))
{
    // Each of the six indices from LE_ANGOFFSET gets its own member, and every other index falls
    // to m_gageOffsets, so callers must keep the index within LE_ANGOFFSET..GAGE_OFFSETS. The
    // parenthesized decltype makes the result a reference, const for a const section, so callers
    // can assign through it.
    switch (index) {
    case LE_ANGOFFSET: return s.m_leAngOffset;
    case LE_ANGOFFSET + 1: return s.m_teAngOffset;
    case LE_ANGOFFSET + 2: return s.m_leVarTol;
    case LE_ANGOFFSET + 3: return s.m_teVarTol;
    case LE_ANGOFFSET + 4: return s.m_midVarTol;
    case LE_ANGOFFSET + 5: return s.m_chordVarTol;
    default: return s.m_gageOffsets;
    }
}

// The single double of a section-parameter index, or null for an index that is not one.
template <class Section>
auto SingleOf(Section& s, int index) -> decltype(&s.m_leZone)
{
    // Offsets and angles are ten-entry series and extreme angles a four-entry one; for example
    // LE_OFFSET + 3 gives &s.m_leOffset[3]. The return type follows the constness of s, so
    // WriteSection can call this on const sections.
    if (index >= LE_OFFSET && index < LE_OFFSET + 10)
        return &s.m_leOffset[index - LE_OFFSET];
    if (index >= TE_OFFSET && index < TE_OFFSET + 10)
        return &s.m_teOffset[index - TE_OFFSET];
    if (index >= LE_ANGLE && index < LE_ANGLE + 10)
        return &s.m_leAngle[index - LE_ANGLE];
    if (index >= TE_ANGLE && index < TE_ANGLE + 10)
        return &s.m_teAngle[index - TE_ANGLE];
    if (index >= EXTREMEANG1 && index < EXTREMEANG1 + 4)
        return &s.m_extremeAng[index - EXTREMEANG1];
    if (index == LEZONE)
        return &s.m_leZone;
    if (index == TEZONE)
        return &s.m_teZone;
    if (index == WAVEWIDTH)
        return &s.m_waveWidth;
    return nullptr;
}

// One number of a parameter value; false when there is none or it is not
// written whole ("1,5", "0.5mm"), whose leading digits must not be taken.
bool NextNumber(CTextScanner& scan, double& v) { return scan.NextWholeDouble(v) == NumberScan::kWhole; }
// The int overload serves the EXCLUDE lines; overload resolution picks the scan from the target's
// type.
bool NextNumber(CTextScanner& scan, int& v) { return scan.NextWholeInt(v) == NumberScan::kWhole; }

// Applies the value of a section-parameter line to the section; false when the
// value holds fewer numbers than the keyword asks or one not written whole (the
// section is then unchanged).
bool ApplyParameter(CToleranceSection& s, int index, const std::string& value)
{
    // The single-value ranges are tried first; every branch writes to the section only after all
    // its numbers have been read.
    CTextScanner scan(value);
    if (double* field = SingleOf(s, index)) {
        double v;
        if (!NextNumber(scan, v))
            return false;
        *field = v;
        return true;
    }
    if (index == LE_CHANGE || index == TE_CHANGE) {
        double v;
        if (!NextNumber(scan, v))
            return false;
        int code;
        // The code is optional: "0.5" sets only the change value and keeps the old code, "0.5 3"
        // sets both, and "0.5 3x" is refused because of the trailing text.
        const NumberScan codeScan = scan.NextWholeInt(code);
        if (codeScan == NumberScan::kTail)
            return false;
        (index == LE_CHANGE ? s.m_leChange : s.m_teChange) = v;
        if (codeScan == NumberScan::kWhole)
            (index == LE_CHANGE ? s.m_leChangeCode : s.m_teChangeCode) = code;
        return true;
    }
    if (index >= LE_ANGOFFSET && index <= GAGE_OFFSETS) {
        CToleranceSection::ValuePair pair;
        if (!NextNumber(scan, pair[0]) || !NextNumber(scan, pair[1]))
            return false;
        PairOf(s, index) = pair;
        return true;
    }
    // LE and TE points are one index range: indices below TE_POINTS go to m_lePoints, the rest to
    // m_tePoints.
    if (index >= LE_POINTS && index < TE_POINTS + 10) {
        CToleranceSection::PointPair pair;
        if (!NextNumber(scan, pair[0]) || !NextNumber(scan, pair[1]))
            return false;
        if (index < TE_POINTS)
            s.m_lePoints[index - LE_POINTS] = pair;
        else
            s.m_tePoints[index - TE_POINTS] = pair;
        return true;
    }
    if (index >= EXCLUDE1 && index < EXCLUDE1 + 10) {
        int v;
        if (!NextNumber(scan, v))
            return false;
        s.m_exclude[index - EXCLUDE1] = v;
        return true;
    }
    // All three numbers must be present and whole before m_minStockDist is replaced.
    if (index == MINSTOCKDIST) {
        std::array<double, 3> v;
        for (double& d : v)
            if (!NextNumber(scan, d))
                return false;
        s.m_minStockDist = v;
        return true;
    }
    return false;
}

// The first word of a value, upper-cased; empty when the value has none.
std::string FirstWord(const std::string& value)
{
    std::string line = value, word, rest;
    CParserFile::SplitKeyword(line, word, rest);
    return word;
}

// A section name is printed back as it was read; a control character in it
// would be lost or split the line when the file is read again.
bool IsSectionName(const std::string& name)
{
    // The cast keeps bytes above 127 from counting as control characters where char is signed; an
    // empty name is also refused.
    return !name.empty() && std::none_of(name.begin(), name.end(), [](char c) {
        return static_cast<unsigned char>(c) < 32;
    });
}

// Gives the printed keyword of a section-parameter index for WriteSection and Write.
const char* Name0(int index) { return GetKeywordName(index, KEYWORD_SECTION_PARAMETER).c_str(); }

}  // namespace

// PrepareInput may replace m_path with the converted TOL path, so Read parses whichever file is
// open once it has run.
CToleranceFile::CToleranceFile(const std::string& path, const std::string& options, const std::string& defaultDir,
                               CRunInputs* inputs)
    : CParserFile(path, defaultDir, ""), m_options(options), m_inputs(inputs)
{
    if (IsOK())
        PrepareInput();
    if (IsOK()) {
        Read();
        m_file.Close();
    }
}

bool CToleranceFile::IsCardPath(const std::string& path)
{
    // The extension is whatever follows the last dot of the file name: "blade.te" gives "TE" and
    // true, "a.b.tef" gives "TEF", and "blade" has no dot and gives false.
    const std::string name = GetFileNamePart(path);
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return false;
    const std::string ext = ToUpper(name.substr(dot + 1));
    return ext == "TE" || ext == "TEF";
}

// For example, "dir/blade.TE" becomes "dir/blade.TOL".
std::string CToleranceFile::ConvertedPath(const std::string& cardPath) { return StripExtension(cardPath) + ".TOL"; }

void CToleranceFile::PrepareInput()
{
    // A file that is not a card is read as it stands.
    if (!IsCardPath(m_path))
        return;
    m_file.Close();
    // On failure ConvertTEFile has already set the error text, and the file stays closed, so
    // IsOK() is false and the constructor skips Read.
    if (!ConvertTEFile(m_path, m_options))
        return;
    if (!m_file.Open(m_path, CTextFile::Mode::Read))
        m_errorText = FormatMessage(10082, {m_path});
}

bool CToleranceFile::ConvertTEFile(const std::string& tePath, const std::string& options)
{
    const std::string tolPath = ConvertedPath(tePath);
    // The tolerance file replaces whatever bears its name: never the card itself, nor
    // a file the run still reads (the analysis file, its recipe ...).
    if (IsSameFile(tolPath, tePath)) {
        m_errorText = FormatMessage(11155, {tePath, tolPath});
        return false;
    }
    // Without the caller's inputs, a local set serves this one conversion.
    CRunInputs alone(CRunInputs::kConversionRefusal);
    CRunInputs& inputs = m_inputs ? *m_inputs : alone;
    // The card, the settings file, the program files and the target are registered first; Refuse
    // then returns an error text, empty when the target may be written.
    inputs.Add(CRunInputs::Kind::kTeCard, tePath);
    inputs.AddSettingsFile();
    inputs.AddProgramFiles();
    inputs.Add(CRunInputs::Kind::kToleranceFile, tolPath);
    m_errorText = inputs.Refuse(tolPath, CRunInputs::Kind::kToleranceFile);
    if (!m_errorText.empty())
        return false;
    // CTEFile does the whole conversion in its constructor and writes tolPath itself.
    CTEFile te(tePath, tolPath, options, m_defaultDir, &inputs);
    if (!te.IsOK()) {
        m_errorText = te.GetErrorText();
        return false;
    }
    // m_path is redirected only on success, so the reopen in PrepareInput and any later Write use
    // the TOL file.
    m_cardPath = tePath;
    m_path = tolPath;
    return true;
}

void CToleranceFile::SetLineError(int id)
{
    // The message receives the file path and the current line count.
    m_errorText = FormatMessage(id, {m_path, std::to_string(m_lineCount)});
}

void CToleranceFile::SetValueError(int group, int index, const std::string& value)
{
    SetValueError(GetKeywordName(index, group), value);
}

void CToleranceFile::SetValueError(const std::string& keyword, const std::string& value)
{
    // Gives the line message followed by keyword and value, for example "<message> LEZONE (abc)".
    m_errorText = FormatText("%s %s (%s)", FormatMessage(10000, {m_path, std::to_string(m_lineCount)}).c_str(),
                             keyword.c_str(), value.c_str());
}

bool CToleranceFile::Read()
{
    // The file-wide settings are reset so that a second Read keeps nothing from an earlier one.
    m_isInch = true;
    m_plotProgram = false;
    m_rootAngle = 0;
    m_bowPlaneAngle = 0;
    m_bowPlaneY = 0;
    m_bowPlaneX = 0;
    m_adjustMode = 0;
    m_sections.clear();

    CToleranceSection* current = &m_defaultSection;
    size_t sectionsSeen = 0;
    int defaultMode = 0;  // characteristic lines without a prefix: 0 tolerances, 1 limits
    std::string keyword, value;
    while (ReadKeywordLine(keyword, value)) {
        if (keyword == "ADJ") {
            int mode = 0;
            const NumberScan scan = ScanWholeInt(value, mode);
            if (scan == NumberScan::kTail) {
                SetValueError("ADJ", value);
                return false;
            }
            // A blank value gives mode 0, and so does a whole number outside 0..2, such as "ADJ
            // 5"; only trailing text is an error.
            m_adjustMode = scan == NumberScan::kWhole && mode >= 0 && mode <= 2 ? mode : 0;
            continue;
        }
        if (keyword == "NUM_SECT") {
            // Once NUM_SECT has sized the array, another NUM_SECT line is an error.
            if (!m_sections.empty()) {
                SetLineError(10143);
                return false;
            }
            int count = 0;
            if (ScanWholeInt(value, count) != NumberScan::kWhole || count < 1 ||
                count > CToleranceSection::kMaxSectionCount) {
                SetLineError(10048);
                return false;
            }
            // The sections start default-constructed; SECTION lines fill them in order.
            m_sections.assign(static_cast<size_t>(count), CToleranceSection());
            continue;
        }
        if (keyword == "SECTION") {
            if (m_sections.empty()) {
                SetLineError(10162);
                return false;
            }
            // More SECTION lines than NUM_SECT announced is an error.
            if (sectionsSeen == m_sections.size()) {
                SetLineError(10142);
                return false;
            }
            current = &m_sections[sectionsSeen++];
            // The copy takes the default section as read up to this line, so later default lines
            // cannot reach this section.
            current->Copy(m_defaultSection, true);
            std::string name, rest;
            if (!SplitKeyword(value, name, rest) || !IsSectionName(name)) {
                SetLineError(10181);
                return false;
            }
            current->m_name = name;
            // Only a rest of exactly "I" sets the flag; any other rest is ignored.
            if (rest == "I")
                current->m_iFlag = true;
            continue;
        }

        int lineMode = -1;
        bool disable = false;
        // SETTOL or SETSPEC alone switches the mode for all later characteristic lines. Followed
        // by a word, it sets the mode for this line only, and that word becomes the keyword:
        // "SETSPEC CHORD 1 2" reads CHORD as limits.
        if (keyword == "SETTOL" || keyword == "SETSPEC") {
            int mode = keyword == "SETTOL" ? 0 : 1;
            std::string word, rest;
            if (!SplitKeyword(value, word, rest)) {
                defaultMode = mode;
                continue;
            }
            lineMode = mode;
            keyword = word;
            value = rest;
        } else if (keyword == "DISABLE") {
            std::string word, rest;
            if (SplitKeyword(value, word, rest)) {
                keyword = word;
                value = rest;
                disable = true;
            }
        }

        if (keyword == "METHOD") {
            // The writer writes the default section's words too, so they are read in every section.
            std::string name, option;
            int index = 0, group = 0;
            // A METHOD line naming an unknown or non-characteristic keyword is skipped without an
            // error. A method of -1 means none, so ApplyMethodName then starts from 0.
            if (SplitKeyword(value, name, option) && FindKeyword(name, index, group) &&
                group == KEYWORD_CHARACTERISTIC) {
                ToleranceRecord& record = current->m_tolerances[index];
                int word = record.m_method == -1 ? 0 : record.m_method;
                if (ApplyMethodName(index, option, word))
                    record.m_method = word;
            }
            continue;
        }

        int index = 0, group = 0;
        // Error 10051 cites the keyword, the file and the line.
        if (!FindKeyword(keyword, index, group)) {
            m_errorText = FormatMessage(10051, {keyword, m_path, std::to_string(m_lineCount)});
            return false;
        }

        if (group == KEYWORD_SECTION_PARAMETER) {
            bool ok = true;
            // shown is the text cited on error; UNITS cites only its first word.
            std::string shown = value;
            switch (index) {
            case ROOTSECT:
            case TIPSECT:
            case REFSECT:
            case ROOTANGSECT: {
                std::string word = FirstWord(value);
                ok = IsSectionName(word);
                if (ok) {
                    std::string& target = index == ROOTSECT  ? m_rootSectName
                                          : index == TIPSECT ? m_tipSectName
                                          : index == REFSECT ? m_refSectName
                                                             : m_rootAngSectName;
                    target = word;
                }
                break;
            }
            case UNITS: {
                std::string word = FirstWord(value);
                shown = word;
                // Matching is by prefix: "INCH" counts as inch and "MM." as millimetres.
                if (word.rfind("IN", 0) == 0)
                    m_isInch = true;
                else if (word.rfind("MM", 0) == 0)
                    m_isInch = false;
                else
                    ok = false;
                break;
            }
            case ROOTANG:
            case BOWPLANEANG:
            case BOWPLANEY:
            case BOWPLANEX: {
                double& target = index == ROOTANG       ? m_rootAngle
                                 : index == BOWPLANEANG ? m_bowPlaneAngle
                                 : index == BOWPLANEY   ? m_bowPlaneY
                                                        : m_bowPlaneX;
                double v = 0;
                ok = ScanWholeDouble(value, v) == NumberScan::kWhole;
                if (ok)
                    target = v;
                break;
            }
            case SETSPEC:
                defaultMode = 1;
                break;
            case SETTOL:
                defaultMode = 0;
                break;
            default:
                ok = ApplyParameter(*current, index, value);
                break;
            }
            if (!ok) {
                SetValueError(group, index, shown);
                return false;
            }
            // Marking the parameter as the section's own makes WriteSection consider writing it.
            current->m_paramInherited[index] = false;
        } else if (group == KEYWORD_CHARACTERISTIC) {
            ToleranceRecord& record = current->m_tolerances[index];
            // Clearing the saved type and the inheritance as well keeps the disabled state from
            // being replaced by the default section's tolerance.
            if (disable) {
                record.m_type = -1;
                record.m_savedType = -1;
                record.m_inherited = false;
                record.m_savedInherited = false;
            } else if (!record.Parse(lineMode >= 0 ? lineMode : defaultMode, value)) {
                // A tolerance that cannot be read must not pass as the inherited one.
                SetValueError(group, index, value);
                return false;
            }
        } else if (index == kMirvane) {
            m_plotProgram = true;
        } else {
            m_errorText = FormatMessage(10051, {keyword, m_path, std::to_string(m_lineCount)});
            return false;
        }
    }
    return true;
}

void CToleranceFile::WriteSection(const CToleranceSection& s)
{
    // An own value that equals what the section would inherit on reading is left
    // out as the format has it; one that differs is always written, so that
    // reading the file back gives the same section (an own LEZONE 1.0 under a
    // default of 2.0, an own EXCLUDE 0 under a default exclusion).
    static const CToleranceSection kFresh;
    // The default section is compared with a freshly constructed one and every other section with
    // the default section, matching where each inherits its values on reading.
    const CToleranceSection& base = &s == &m_defaultSection ? kFresh : m_defaultSection;
    auto own = [&s](int index) { return !s.m_paramInherited[index]; };
    auto single = [&](int index, bool wanted) {
        double v = *SingleOf(s, index);
        // A value is written when it is the section's own and is either wanted (set, or a zone
        // other than 1.0) or differs from the base.
        if (own(index) && (wanted || v != *SingleOf(base, index)))
            Printf("%s %f\n", Name0(index), v);
    };
    auto points = [&](int index, const CToleranceSection::PointPair& p, const CToleranceSection::PointPair& b) {
        // A pair is written when it is the section's own and either both entries are non-negative
        // or it differs from the base.
        if (own(index) && ((p[0] >= 0 && p[1] >= 0) || p != b))
            Printf("%s %d %d\n", Name0(index), p[0], p[1]);
    };

    for (int k = 0; k < CToleranceSection::kSeriesCount; ++k) {
        single(LE_OFFSET + k, ToleranceRecord::IsSet(s.m_leOffset[k]));
        single(TE_OFFSET + k, ToleranceRecord::IsSet(s.m_teOffset[k]));
        single(LE_ANGLE + k, ToleranceRecord::IsSet(s.m_leAngle[k]));
        single(TE_ANGLE + k, ToleranceRecord::IsSet(s.m_teAngle[k]));
        points(LE_POINTS + k, s.m_lePoints[k], base.m_lePoints[k]);
        points(TE_POINTS + k, s.m_tePoints[k], base.m_tePoints[k]);
    }

    auto change = [&](int index, double value, int code, double baseValue, int baseCode, double defaultValue) {
        // When the own value is not written, a non-negative code is still printed with the default
        // section's value, so that the code survives a read-back.
        if (own(index) && (ToleranceRecord::IsSet(value) || value != baseValue || code != baseCode))
            Printf("%s %f %d\n", Name0(index), value, code);
        else if (code >= 0)
            Printf("%s %f %d\n", Name0(index), defaultValue, code);
    };
    change(LE_CHANGE, s.m_leChange, s.m_leChangeCode, base.m_leChange, base.m_leChangeCode,
           m_defaultSection.m_leChange);
    change(TE_CHANGE, s.m_teChange, s.m_teChangeCode, base.m_teChange, base.m_teChangeCode,
           m_defaultSection.m_teChange);

    for (int index = LE_ANGOFFSET; index <= GAGE_OFFSETS; ++index) {
        const CToleranceSection::ValuePair& p = PairOf(s, index);
        // A pair counts as set only when both of its values are set.
        bool set = ToleranceRecord::IsSet(p[0]) && ToleranceRecord::IsSet(p[1]);
        if (own(index) && (set || p != PairOf(base, index)))
            Printf("%s %f %f\n", Name0(index), p[0], p[1]);
    }

    single(LEZONE, s.m_leZone != 1.0);
    single(TEZONE, s.m_teZone != 1.0);

    for (int k = 0; k < 10; ++k) {
        int index = EXCLUDE1 + k;
        // An exclusion is written when it is non-zero or differs from the base, so an own 0 under
        // a default exclusion still appears.
        if (own(index) && (s.m_exclude[k] != 0 || s.m_exclude[k] != base.m_exclude[k]))
            Printf("%s %d\n", Name0(index), s.m_exclude[k]);
    }
    for (int k = 0; k < 4; ++k)
        single(EXTREMEANG1 + k, ToleranceRecord::IsSet(s.m_extremeAng[k]));

    if (own(MINSTOCKDIST) && (ToleranceRecord::IsSet(s.m_minStockDist[1]) || s.m_minStockDist != base.m_minStockDist))
        Printf("%s %lf %lf %lf\n", Name0(MINSTOCKDIST), s.m_minStockDist[0], s.m_minStockDist[1],
               s.m_minStockDist[2]);
    if (own(WAVEWIDTH) && (ToleranceRecord::IsSet(s.m_waveWidth) || s.m_waveWidth != base.m_waveWidth))
        Printf("%s %lf\n", Name0(WAVEWIDTH), s.m_waveWidth);

    std::vector<std::string> names;
    for (int code = 0; code < kCharacteristicCount; ++code) {
        const ToleranceRecord& r = s.m_tolerances[code];
        const char* name = GetKeywordName(code, KEYWORD_CHARACTERISTIC).c_str();
        // METHOD lines are written for every characteristic that has a method, inherited or not,
        // because Read applies them in every section.
        if (r.m_method != -1) {
            GetMethodNames(code, r.m_method, names);
            for (const std::string& option : names)
                Printf("METHOD %s %s\n", name, option.c_str());
        }
        // Inherited tolerances are left out; the reader takes them from the default section again.
        if (r.m_inherited)
            continue;
        // Types 0 and 2 are tolerances and types 1 and 3 are limits, with 2 and 3 adding the
        // nominal; -1 is written as DISABLE, and other types write nothing.
        switch (r.m_type) {
        case 0: Printf("%s %s %f %f\n", Name0(SETTOL), name, r.m_minusTol, r.m_plusTol); break;
        case 1: Printf("%s %s %f %f\n", Name0(SETSPEC), name, r.m_lowerLimit, r.m_upperLimit); break;
        case 2: Printf("%s %s %f %f %f\n", Name0(SETTOL), name, r.m_minusTol, r.m_plusTol, r.m_nominal); break;
        case 3:
            Printf("%s %s %f %f %f\n", Name0(SETSPEC), name, r.m_lowerLimit, r.m_upperLimit, r.m_nominal);
            break;
        case -1: Printf("DISABLE %s\n", name); break;
        default: break;
        }
    }
    // A blank line ends each block.
    Printf("\n");
}

bool CToleranceFile::Write()
{
    // The file may still be open from reading; it is closed before being reopened for writing.
    if (m_file.IsOpen())
        m_file.Close();
    if (!m_file.Open(m_path, CTextFile::Mode::Write))
        return false;
    WriteComments(m_file);
    Printf("! Generic File Settings\n\n");
    // Units come first; section names, the root angle and the bow-plane values appear only when
    // set, while ADJ is always written.
    Printf("%s %s\n", Name0(UNITS), m_isInch ? "IN" : "MM");
    const std::pair<int, const std::string*> names[] = {
        {ROOTSECT, &m_rootSectName}, {TIPSECT, &m_tipSectName}, {REFSECT, &m_refSectName},
        {ROOTANGSECT, &m_rootAngSectName}};
    for (const auto& [index, name] : names)
        if (!name->empty())
            Printf("%s %s\n", Name0(index), name->c_str());
    if (m_rootAngle != 0)
        Printf("%s %f\n", Name0(ROOTANG), m_rootAngle);
    if (m_plotProgram)
        Printf("%s\n", GetKeywordName(kMirvane, KEYWORD_OUTPUT_OPTION).c_str());
    const std::pair<int, double> bowPlane[] = {
        {BOWPLANEANG, m_bowPlaneAngle}, {BOWPLANEY, m_bowPlaneY}, {BOWPLANEX, m_bowPlaneX}};
    for (const auto& [index, v] : bowPlane)
        if (v != 0)
            Printf("%s %f\n", Name0(index), v);
    Printf("ADJ %d\n", m_adjustMode);

    Printf("\n! Default Section Parameters and Tolerances\n\n");
    WriteSection(m_defaultSection);
    Printf("! Individual Section Parameters and Tolerances\n\n");
    // A section that no SECTION line named (fewer blocks than NUM_SECT announces) is
    // not written: a SECTION line without a name would make the file unreadable. The
    // count is that of the blocks written, so that the file announces what it holds;
    // "NUM_SECT 0" would make it unreadable, so without blocks the line is left out.
    const auto named = std::count_if(m_sections.begin(), m_sections.end(),
                                     [](const CToleranceSection& s) { return !s.m_name.empty(); });
    if (named > 0)
        Printf("NUM_SECT %d\n\n", static_cast<int>(named));
    for (const CToleranceSection& s : m_sections) {
        if (s.m_name.empty())
            continue;
        // " I" is appended so that Read sets m_iFlag again.
        Printf("SECTION %s%s\n\n", s.m_name.c_str(), s.m_iFlag ? " I" : "");
        WriteSection(s);
    }
    // Close's result is Write's result, so a failure to finish the file is reported as well.
    return m_file.Close();
}
