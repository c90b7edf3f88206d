/*
 * Converts a fixed-column card file into a keyword tolerance file. The constructor drives it in
 * order: it reads the header cards and then the cards of each section into members through the
 * column-field helpers. It then closes the input and reuses the same file object to write the
 * output. Any failure leaves its text in m_errorText, so IsOK() is false afterwards. Columns are
 * zero-based and inclusive inside the code, and one-based in messages.
 */
#include "datafiles/TEFile.h"

#include <cmath>

#include "datafiles/ToleranceRecord.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"

namespace {

// Turns a zero-based column into the one-based number that messages show.
std::string ColumnText(int column) { return std::to_string(column + 1); }

// The characters of columns first..last that the record holds.
std::string FieldText(const std::string& record, int first, int last)
{
    // Callers check first against the record size beforehand; a field that runs past the end is
    // cut short by substr rather than padded.
    return record.substr(static_cast<size_t>(first), static_cast<size_t>(last - first + 1));
}

}  // namespace

// The input is found and opened by the base class, with no default extension; a failure there is
// kept as its error text and nothing is read.
CTEFile::CTEFile(const std::string& tePath, const std::string& outputPath, const std::string& options,
                 const std::string& defaultDir, const CRunInputs* run)
    : CParserFile(tePath, defaultDir, ""), m_outputPath(outputPath), m_options(options), m_run(run)
{
    if (!IsOK())
        return;
    // Read leaves its own message (message 10127 or a field error), and this adds a second line
    // naming the card number reached.
    if (!Read()) {
        m_errorText += '\n';
        m_errorText += FormatMessage(10070, {std::to_string(m_lineCount), m_path});
        return;
    }
    m_errorText.clear();
    // m_file must be closed here because Write opens the output through the same member.
    m_file.Close();
    if (!Write())
        m_errorText = FormatMessage(10180, {m_outputPath, m_file.GetErrorReason()});
}

// Every physical line counts as a card: blank and "!" lines are not skipped, unlike ReadLine.
// m_lineCount is the card number used in messages.
bool CTEFile::ReadRecord(std::string& record)
{
    if (!ReadRawLine(record, m_file))
        return false;
    ++m_lineCount;
    return true;
}

// A number field of a card: a field beyond the record's end or one that holds no
// number takes the default when the default is not negative; otherwise it is an
// error with the message for a missing (missingId) or unreadable (badId) field.
// A field is one number: a number with anything but blanks after it in its columns
// ("12,5000", "0.5mm", "12 5") is refused whatever the default, never taken as its
// leading digits nor passed over for the default.
template <typename T, typename Scan>
bool CTEFile::GetNumberField(const std::string& record, int first, int last, T& value, T defaultValue,
                             Scan scan, int missingId, int badId)
{
    // A negative default marks a required field; 0 or more marks an optional one that falls back
    // to that default.
    value = defaultValue;
    if (last < first)
        return false;
    // A record too short to reach the field's first column counts as a missing field.
    if (first < 0 || record.size() <= static_cast<size_t>(first)) {
        if (defaultValue >= 0)
            return true;
        m_errorText = FormatMessage(missingId, {ColumnText(first), ColumnText(last)});
        return false;
    }
    std::string text = FieldText(record, first, last);
    T number = 0;
    // kWhole means one number with only blanks around it. For example, " 12.5 " in a 10-column
    // field gives 12.5.
    const NumberScan read = scan(text, number);
    if (read == NumberScan::kWhole) {
        value = number;
        return true;
    }
    // A number followed by other text gets message 11140 even for optional fields, quoting the
    // card number and the trimmed field.
    if (read != NumberScan::kNone) {
        m_errorText =
            FormatMessage(11140, {std::to_string(m_lineCount), ColumnText(first), ColumnText(last), Trim(text)});
        return false;
    }
    // An all-blank or non-numeric field in an optional column takes the default.
    if (defaultValue >= 0)
        return true;
    m_errorText = FormatMessage(badId, {ColumnText(first), ColumnText(last), text});
    return false;
}

bool CTEFile::GetIntField(const std::string& record, int first, int last, int& value, int defaultValue)
{
    return GetNumberField(record, first, last, value, defaultValue, ScanFieldInt, 10153, 10154);
}

bool CTEFile::GetRealField(const std::string& record, int first, int last, double& value,
                           double defaultValue)
{
    return GetNumberField(record, first, last, value, defaultValue, ScanFieldDouble, 10151, 10152);
}

bool CTEFile::GetTextField(const std::string& record, int first, int last, std::string& value,
                           const std::string& defaultValue)
{
    value = defaultValue;
    if (last < first)
        return false;
    if (first < 0 || record.size() <= static_cast<size_t>(first))
        return true;
    value = Trim(FieldText(record, first, last));
    return true;
}

// Matching ignores case, and the order of the tests decides ties. For example, "qx1,rv2" gives 2,
// because RV2 is tested before QX1. With no tag the result is 0.
int CTEFile::GetVariant(const std::string& options)
{
    std::string upper = ToUpper(options);
    if (upper.find("RV1") != std::string::npos)
        return 1;
    if (upper.find("RV2") != std::string::npos)
        return 2;
    if (upper.find("QX1") != std::string::npos)
        return 3;
    if (upper.find("QX2") != std::string::npos)
        return 4;
    return 0;
}

// The error text joins message 10000 (path and card number) with the output keyword that would
// have had no value.
bool CTEFile::CheckName(const std::string& name, const char* keyword)
{
    if (!name.empty())
        return true;
    m_errorText = FormatText("%s %s (%s)", FormatMessage(10000, {m_path, std::to_string(m_lineCount)}).c_str(),
                             keyword, name.c_str());
    return false;
}

bool CTEFile::ReadHeader()
{
    std::string record;
    if (!ReadRecord(record)) {
        m_errorText = FormatMessage(10090, {m_path});
        return false;
    }
    std::string unit;
    // The unit sits in columns 77–80 of the first card. Only a text starting with "MM" gives
    // millimetres; a short card or any other text means inch.
    GetTextField(record, 76, 79, unit, "IN-P");
    m_isInch = unit.rfind("MM", 0) != 0;

    if (!ReadRecord(record))
        return false;
    GetTextField(record, 0, 7, m_name1, "");
    GetTextField(record, 10, 17, m_name2, "");
    GetTextField(record, 20, 27, m_name3, "");
    // The root angle and the first real are required; the two integers default to 1.
    if (!GetRealField(record, 30, 39, m_rootAngle, -1.0) || !GetRealField(record, 40, 49, m_header2Reals[0], -1.0) ||
        !GetIntField(record, 50, 54, m_header2Ints[0], 1) || !GetIntField(record, 55, 59, m_header2Ints[1], 1))
        return false;
    GetTextField(record, 60, 69, m_header2Text, "");
    if (!GetRealField(record, 70, 79, m_header2Reals[1], 0.0))
        return false;
    // The names become REFSECT, ROOTSECT, TIPSECT and ROOTANGSECT lines, which need a value.
    if (!CheckName(m_name1, "REFSECT") || !CheckName(m_name2, "TIPSECT") ||
        (m_name3 != "BRCP" && !CheckName(m_name3, "ROOTANGSECT")))
        return false;

    if (!ReadRecord(record))
        return false;
    // Seven required reals, each in its own 10-column field, as in columns 1–10, then 11–20, and
    // so on.
    for (int i = 0; i < 7; ++i)
        if (!GetRealField(record, 10 * i, 10 * i + 9, m_header3Reals[i], -1.0))
            return false;

    // Plot data adds one card of 18 required 4-column integers here and one extra card per
    // section.
    if (HasPlotData()) {
        if (!ReadRecord(record))
            return false;
        for (int i = 0; i < 18; ++i)
            if (!GetIntField(record, 4 * i, 4 * i + 3, m_header3aInts[i], -1))
                return false;
    }

    if (!ReadRecord(record))
        return false;
    // The section count is required and is range-checked before it sizes m_sections.
    if (!GetIntField(record, 0, 4, m_sectionCount, -1))
        return false;
    // The count sizes the section array and becomes NUM_SECT, which must be 1 or more.
    if (m_sectionCount < 1 || m_sectionCount > CToleranceSection::kMaxSectionCount) {
        m_errorText = FormatText("%s %s (%s)",
                                 FormatMessage(10000, {m_path, std::to_string(m_lineCount)}).c_str(),
                                 "NUM_SECT", Trim(FieldText(record, 0, 4)).c_str());
        return false;
    }
    if (!GetIntField(record, 5, 9, m_header4Int, -1) || !GetRealField(record, 10, 19, m_bowWidth1, -1.0) ||
        !GetRealField(record, 20, 29, m_bowWidth2, -1.0))
        return false;
    if (!GetRealField(record, 30, 39, m_header4Real, 0.0))
        return false;
    GetTextField(record, 40, 47, m_header4Texts[1], "");
    GetTextField(record, 50, 57, m_header4Texts[0], "");
    return true;
}

// Each section takes three cards, or four when there is plot data. A short read leaves the message
// that Read set beforehand.
bool CTEFile::ReadSection(CTESection& section)
{
    std::string record;
    if (!ReadRecord(record))
        return false;
    GetTextField(record, 0, 7, section.m_name, "");
    if (!GetTextField(record, 9, 9, section.m_code, ""))
        section.m_code.assign(1, ' ');
    if (!CheckName(section.m_name, "SECTION"))
        return false;
    // The seven reals follow the name and code, in 10-column fields starting at column 11.
    double* record1[] = {&section.m_form,        &section.m_contour,     &section.m_stack,
                         &section.m_leRadius[0], &section.m_leRadius[1], &section.m_teRadius[0],
                         &section.m_teRadius[1]};
    for (int i = 0; i < 7; ++i)
        if (!GetRealField(record, 10 + 10 * i, 19 + 10 * i, *record1[i], -1.0))
            return false;

    if (!ReadRecord(record))
        return false;
    double* record2[] = {&section.m_teThickness[0],  &section.m_teThickness[1], &section.m_leThickness[0],
                         &section.m_leThickness[1],  &section.m_maxThickness[0], &section.m_maxThickness[1],
                         &section.m_chord[0],        &section.m_chord[1]};
    for (int i = 0; i < 8; ++i)
        if (!GetRealField(record, 10 * i, 10 * i + 9, *record2[i], -1.0))
            return false;

    if (!ReadRecord(record))
        return false;
    // Each twist is a degree field (4 columns) followed by a minute field (3 columns). The first
    // pair starts at column 1 and the second at column 11.
    if (!GetIntField(record, 0, 3, section.m_twist[0], -1) || !GetIntField(record, 4, 6, section.m_twist[1], -1) ||
        !GetIntField(record, 10, 13, section.m_twist[2], -1) ||
        !GetIntField(record, 14, 16, section.m_twist[3], -1) ||
        !GetRealField(record, 20, 29, section.m_lePosition[0], -1.0) ||
        !GetRealField(record, 30, 39, section.m_lePosition[1], -1.0))
        return false;
    if (!GetRealField(record, 40, 49, section.m_leOffset, 0.0) ||
        !GetRealField(record, 50, 59, section.m_teOffset, 0.0))
        return false;
    // "-0" degrees with minutes is a negative angle below one degree: the sign of
    // the degree field goes to the minutes.
    for (int k = 0; k < 2; ++k) {
        // Minutes are negated only when they are positive and the degree field holds a '-'. For
        // example, "  -0 30" reads as 0 and 30 and becomes 0 and -30. "-12 30" becomes -12 and
        // -30.
        int first = 10 * k;
        if (section.m_twist[2 * k + 1] > 0 && FieldText(record, first, first + 3).find('-') != std::string::npos)
            section.m_twist[2 * k + 1] = -section.m_twist[2 * k + 1];
    }

    if (HasPlotData() && !ReadRecord(record))
        return false;
    return true;
}

bool CTEFile::Read()
{
    // This general message stays as the error when a card is missing; field and name checks
    // replace it with their own.
    m_errorText = FormatMessage(10127, {m_path});
    if (!ReadHeader())
        return false;
    // Every section starts from a default-constructed CTESection before its cards are read.
    m_sections.assign(static_cast<size_t>(m_sectionCount), CTESection());
    for (CTESection& section : m_sections)
        if (!ReadSection(section))
            return false;
    return true;
}

// Run inputs are passed on to the open of the output, so the run can refuse the write.
bool CTEFile::Write()
{
    if (!m_file.Open(m_outputPath, CTextFile::Mode::Write, m_run))
        return false;
    // Variant 0 is the plain form. Variants 1 and 2 come from RV1 and RV2, and variants 3 and 4
    // from QX1 and QX2.
    int variant = GetVariant(m_options);

    if (HasPlotData())
        Printf("MIRVANE\n");
    // The unit travels with the data: without it a millimetre card file would read as inch.
    Printf("UNITS %s\n", m_isInch ? "IN" : "MM");
    Printf("REFSECT %s\n", m_name1.c_str());
    Printf("ROOTSECT %s\n", m_name1.c_str());
    Printf("TIPSECT %s\n", m_name2.c_str());
    if (m_name3 != "BRCP")
        Printf("ROOTANGSECT %s\n", m_name3.c_str());
    Printf("LE_OFFSET %.5f\n", GetLEOffset());
    Printf("TE_OFFSET %.5f\n", GetTEOffset());
    // The CHANGE lines repeat the OFFSET values.
    Printf("LE_CHANGE %.5f\n", GetLEOffset());
    Printf("TE_CHANGE %.5f\n", GetTEOffset());
    Printf("ROOTANG %.5f\n", m_rootAngle);
    Printf("NUM_SECT %d\n", m_sectionCount);

    for (const CTESection& s : m_sections) {
        Printf("\nSECTION %s %s\n\n", s.m_name.c_str(), s.m_code.c_str());
        // Only QX variants repeat the offsets in each section, using that section's own card
        // values.
        if (variant == 3 || variant == 4) {
            Printf("LE_OFFSET %.5f\n", s.m_leOffset);
            Printf("TE_OFFSET %.5f\n", s.m_teOffset);
            Printf("LE_CHANGE %.5f\n", s.m_leOffset);
            Printf("TE_CHANGE %.5f\n", s.m_teOffset);
            Printf("\n");
        }
        Printf("SETSPEC\n\n");
        // The reference and tip sections take the header bow widths, and any other section takes
        // its stack value. The band is symmetric: a bow of 0.010 gives -0.00500 and 0.00500.
        double bow = s.m_name == m_name1 ? m_bowWidth1 : s.m_name == m_name2 ? m_bowWidth2 : s.m_stack;
        Printf("BOWX %.5f %.5f\n", -bow / 2, bow / 2);
        Printf("BOWY %.5f %.5f\n", -bow / 2, bow / 2);
        Printf("STACKX %.5f %.5f\n", -s.m_stack / 2, s.m_stack / 2);
        Printf("STACKY %.5f %.5f\n", -s.m_stack / 2, s.m_stack / 2);
        Printf("LETHCK %.5f %.5f\n", s.m_leThickness[0], s.m_leThickness[1]);
        Printf("TETHCK %.5f %.5f\n", s.m_teThickness[0], s.m_teThickness[1]);
        Printf("MAXTHK %.5f %.5f\n", s.m_maxThickness[0], s.m_maxThickness[1]);
        Printf("CHORD %.5f %.5f\n", s.m_chord[0], s.m_chord[1]);
        double t1 = s.FirstTwist();
        double t2 = s.SecondTwist();
        // The plain variant writes half the twist span as a symmetric band. For example, t1 = 1
        // and t2 = 3 give -1 and 1. The other variants write both values twice.
        if (variant == 0) {
            Printf("TWIST %.5f %.5f\n", -(t2 - t1) / 2, (t2 - t1) / 2);
        } else {
            Printf("TWIST %.5f %.5f\n", t1, t2);
            Printf("RELTWIST %.5f %.5f\n", t1, t2);
        }
        // RV variants write both form limits as -|form| with the contour; the others write convex
        // and concave contour bands from 0.
        if (variant == 1 || variant == 2) {
            Printf("MINFORM %.5f %.5f\n", -std::fabs(s.m_form), s.m_contour);
            Printf("MAXFORM %.5f %.5f\n", -std::fabs(s.m_form), s.m_contour);
        } else {
            Printf("CVCONT %.5f %.5f\n", 0.0, s.m_contour);
            Printf("CCCONT %.5f %.5f\n", 0.0, s.m_contour);
        }
        Printf("LECONT %.5f %.5f\n", 0.0, s.m_contour);
        Printf("TECONT %.5f %.5f\n", 0.0, s.m_contour);
        Printf("LEPOS %.5f %.5f\n", s.m_lePosition[0], s.m_lePosition[1]);
        Printf("\nSETTOL\n\n");
        Printf("LERAD %.5f %.5f\n", s.m_leRadius[0], s.m_leRadius[1]);
        Printf("TERAD %.5f %.5f\n", s.m_teRadius[0], s.m_teRadius[1]);
    }
    // The result of Close decides whether the constructor reports message 10180.
    return m_file.Close();
}
