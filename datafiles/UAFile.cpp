#include "datafiles/UAFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <sys/stat.h>

#include "datafiles/NominalFile.h"
#include "datafiles/ToleranceFile.h"
#include "geometry/Matrix.h"
#include "geometry/PlaneGeometry.h"
#include "platform/Folders.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"

namespace {

// The text of a failed NOM write, with the system's reason.
std::string NomWriteError(const std::string& path, const std::string& reason)
{
    return FormatText("Could not create NOM file (\"%s\"): %s", path.c_str(), reason.c_str());
}

bool StartsWith(std::string_view text, std::string_view head) { return text.substr(0, head.size()) == head; }

// Most point lines a file of this size can hold: a line that gives six values
// has at least six characters and a line end, so no section can have more.
int PointCapacity(const std::string& path)
{
    struct stat st {};
    long long size = stat(path.c_str(), &st) == 0 && st.st_size > 0 ? static_cast<long long>(st.st_size) : 0;
    long long lines = size / 6 + 1;
    return static_cast<int>(std::min<long long>(lines, 0x7fffffff));
}

}  // namespace

CUAFile::CUAFile(const std::string& uaPath, const CToleranceFile* toleranceFile, const std::string& nomPath,
                 const std::string& defaultDir, bool refuseOffHeight, const CRunInputs* run)
    : CParserFile(uaPath, defaultDir, ""), m_nomPath(nomPath), m_run(run), m_toleranceFile(toleranceFile),
      m_refuseOffHeight(refuseOffHeight)
{
    if (!IsOK())
        return;
    if (ReadHeader())
        Convert();
}

CUAFile::CUAFile(const std::string& uaPath, const std::string& defaultDir) : CParserFile(uaPath, defaultDir, "")
{
    if (IsOK())
        ReadHeader();
}

std::string CUAFile::MakeNomPath(const std::string& uaPath) { return StripExtension(uaPath) + ".NOM"; }

std::string CUAFile::OffHeightText(const std::string& uaPath, const SectionLines& lines, int p, double pointZ,
                                   double z, bool inch)
{
    return FormatMessage(11145, {FormatText("%g", z), lines.name, FormatText("%g", pointZ),
                                 SectionHeightWindowText(inch), std::to_string(lines.firstPoint + p), uaPath,
                                 std::to_string(lines.height)});
}

bool CUAFile::ReadField(std::string& field, std::string_view label, bool afterColon)
{
    for (;;) {
        if (!ReadRawLine(m_currentLine, m_file)) {
            m_atEnd = true;
            field.clear();
            return false;
        }
        m_atEnd = false;
        ++m_lineCount;
        m_currentLine = TrimRight(m_currentLine);
        size_t colon = m_currentLine.find(':');
        if (afterColon && colon != std::string::npos)
            field = TrimLeft(std::string_view(m_currentLine).substr(colon + 1));
        else
            field = TrimLeft(m_currentLine);
        if (label.empty() || colon == std::string::npos || colon == 0)
            return true;
        if (std::string_view(m_currentLine).substr(0, colon + 1).find(label) != std::string_view::npos)
            return true;
    }
}

bool CUAFile::ReadInt(int& value)
{
    std::string field;
    if (!ReadField(field, {}, true))
        return false;
    const NumberScan read = ScanWholeInt(field, value);
    if (read == NumberScan::kTail)
        SetTailError(11104, field);
    return read == NumberScan::kWhole;
}

bool CUAFile::ReadReals(bool afterColon, std::span<double> values)
{
    std::string field;
    if (!ReadField(field, {}, afterColon))
        return false;
    // Only as many values as the caller's array holds are ever stored.
    size_t wanted = std::min<size_t>(values.size(), kMaxLineValues);
    CTextScanner scanner(field);
    for (size_t i = 0; i < wanted; ++i) {
        NumberScan read = scanner.NextWholeDouble(values[i]);
        // Fixed-width columns run a signed value into the one before it
        // ("1.000000-123.456789"): there a sign ends a number as a blank does.
        if (read == NumberScan::kTail) {
            CTextScanner next = scanner;
            double value = 0.0;
            if (next.NextDouble(value) && (next.Rest().starts_with('-') || next.Rest().starts_with('+'))) {
                scanner = next;
                values[i] = value;
                read = NumberScan::kWhole;
            }
        }
        if (read == NumberScan::kTail)
            SetTailError(11103, scanner.Rest());
        if (read != NumberScan::kWhole)
            return false;
    }
    return wanted == values.size();
}

void CUAFile::SetTailError(int id, std::string_view rest)
{
    std::string word;
    CTextScanner(rest).NextWord(word);
    // The line's label names it; a coordinate line has none.
    const size_t colon = m_currentLine.find(':');
    const std::string label = colon == std::string::npos
                                  ? std::string("coordinate")
                                  : Trim(std::string_view(m_currentLine).substr(0, colon));
    m_errorText = FormatMessage(id, {word, label, m_path, std::to_string(m_lineCount)});
}

void CUAFile::SetLineError(const std::string& text)
{
    // A number with a tail, already named, says more about the line.
    if (!m_errorText.empty())
        return;
    if (m_atEnd)
        m_errorText = FormatText("%s (\"%s\", end of file after line %d)", text.c_str(), m_path.c_str(), m_lineCount);
    else
        m_errorText = FormatText("%s (\"%s\", line %d)", text.c_str(), m_path.c_str(), m_lineCount);
}

bool CUAFile::ReadHeader()
{
    std::string field;
    if (!ReadField(field, "TITLE", true)) {
        m_errorText = FormatMessage(10090, {m_path});
        return false;
    }
    if (!ReadField(field, {}, true)) {
        m_errorText = FormatMessage(10083, {m_path, std::to_string(m_lineCount)});
        return false;
    }
    m_inch = StartsWith(field, "IN");
    if (!ReadInt(m_airfoilType)) {
        m_airfoilType = -1;
        SetLineError("Could Not Determine Airfoil Type");
        return false;
    }
    return true;
}

bool CUAFile::Convert()
{
    std::string field;
    double value[1];
    if (!ReadReals(true, value)) {
        SetLineError("Missing: STACK LINE CANT ANGLES");
        return false;
    }
    m_stackCantAngle = value[0];

    // Lines that must be there but whose content is not used.
    static const char* const kPresentOnly[] = {
        "Missing: EXT DATUM PT. ENG COORD",     "Missing: DATUM POINT EMD COORD",
        "Missing: TOTAL NUMBER OF SURFACE PROFILES", "Missing: SURFACE PROFILE NUMBER",
        "Missing: EXTERNAL SURFACE PROFILE TITLE",
    };
    for (const char* missing : kPresentOnly) {
        if (!ReadField(field, {}, false)) {
            SetLineError(missing);
            return false;
        }
    }

    // The counts are checked for sense; the point list is sized by what the file can hold.
    if (!ReadInt(m_sectionCount) || m_sectionCount < 1 || m_sectionCount > kMaxSectionCount) {
        SetLineError("Could Not Determine: TOTAL NUMBER OF SECTIONS");
        return false;
    }
    if (!ReadInt(m_pointsPerSection) || m_pointsPerSection < 1) {
        SetLineError("Could Not Determine: NUMBER OF POINTS PER SECTION");
        return false;
    }
    int splineRegion = 0;
    if (!ReadInt(splineRegion)) {
        SetLineError("Could Not Determine: SPLINE REGION INDICATOR");
        return false;
    }
    if (splineRegion != 0) {
        SetLineError("SPLINE REGION INDICATOR Must Be 0");
        return false;
    }
    if (!ReadField(field, {}, true)) {
        SetLineError("Missing: PROFILE SECTION TYPE");
        return false;
    }
    if (!StartsWith(field, "PLANAR")) {
        m_errorText = FormatMessage(10098, {m_path, std::to_string(m_lineCount), field});
        return false;
    }

    // Written beside the target and put in its place only when complete, so a
    // failed conversion leaves an earlier NOM file as it was.
    CTextFile nom;
    if (!nom.Open(m_nomPath, CTextFile::Mode::Write, m_run)) {
        m_errorText = NomWriteError(m_nomPath, nom.GetErrorReason());
        return false;
    }
    FilePrintf(nom, "UNITS %s\n", m_inch ? "INCH" : "MM");
    FilePrintf(nom, "NUM_SECT %d\n", m_sectionCount);

    const int rows = std::min(m_pointsPerSection, PointCapacity(m_path));
    CMatrix points(rows, 6);
    if (!points.IsValid()) {
        m_errorText = NomWriteError(m_nomPath, std::strerror(ENOMEM));
        return false;
    }
    bool numberLineRead = false;  // the previous section's points ended at this section's number line
    for (int k = 1; k <= m_sectionCount; ++k) {
        if (!numberLineRead && !ReadField(field, {}, false)) {
            SetLineError("Missing: SECTION NUMBER");
            return false;
        }
        numberLineRead = false;
        if (!ReadField(field, {}, true)) {
            SetLineError(FormatText("Missing: SECTION TITLE for Section %d", k));
            return false;
        }
        const std::string name = field.substr(0, 10);
        double z[1];
        if (!ReadReals(true, z)) {
            SetLineError(FormatText("Missing: A - DIMENSION for Section %d", k));
            return false;
        }
        SectionLines lines;
        lines.name = name;
        lines.height = m_lineCount;
        double angles[2];
        if (!ReadReals(true, angles)) {
            SetLineError(FormatText("Missing: SECTION PROFILE ANGLES for Section %d", k));
            return false;
        }
        const bool skewed = std::fabs(angles[0]) > 0.001 || std::fabs(angles[1]) > 0.001;
        double edge[3];
        if (!ReadReals(true, edge)) {
            SetLineError(FormatText("Could Not Determine NOSE POINT for Section %d", k));
            return false;
        }
        if (!ReadReals(true, edge)) {
            SetLineError(FormatText("Could Not Determine TAIL POINT for Section %d", k));
            return false;
        }
        if (!ReadField(field, {}, false)) {
            SetLineError(FormatText("Missing: SECTION COORDINATES for Section %d", k));
            return false;
        }
        lines.firstPoint = m_lineCount + 1;
        m_sectionLines.push_back(lines);

        // A section never has more point lines than the file holds, so the
        // capacity bound on the rows never cuts a section short.
        int count = 0;
        while (count < m_pointsPerSection && count < rows) {
            if (ReadReals(false, std::span<double>(points[count], 6))) {
                ++count;
                continue;
            }
            // A value with a tail is named, never taken for the end of the points.
            if (!IsOK())
                return false;
            if (!m_atEnd && StartsWith(m_currentLine, "SECTION NUMBER")) {
                numberLineRead = true;
                break;
            }
            if (k == m_sectionCount)
                break;
            SetLineError(FormatText("Could Not Determine Point %d of %d for Section %d", count + 1,
                                    m_pointsPerSection, k));
            return false;
        }

        // The nominal file's reader refuses a point of a planar section off its height:
        // the UA lines are named here, where they can be mended.
        if (m_refuseOffHeight && !skewed) {
            const double height = AsNominalText(z[0]);
            for (int i = 0; i < count; ++i)
                if (const double pointZ = AsNominalText(points[i][2]); LiesOffSectionHeight(pointZ, height, m_inch)) {
                    m_errorText = OffHeightText(m_path, lines, i, pointZ, height, m_inch);
                    return false;
                }
        }

        double leChange = 0;
        double teChange = 0;
        if (m_toleranceFile) {
            for (const CToleranceSection& s : m_toleranceFile->m_sections) {
                if (s.m_name == name) {
                    // A change the tolerance file leaves unset is none, as for a section
                    // it does not name: its unset mark is no distance to write.
                    leChange = ToleranceRecord::IsSet(s.m_leChange) ? s.m_leChange : 0.0;
                    teChange = ToleranceRecord::IsSet(s.m_teChange) ? s.m_teChange : 0.0;
                    break;
                }
            }
        } else {
            double dmax = 0;
            for (int i = 1; i < count; ++i)
                dmax = std::max(dmax, Distance(points[0], points[i], 2));
            leChange = 0.04 * dmax;
            teChange = 0.02 * dmax;
        }

        FilePrintf(nom, "SECTION %s %d %f %s\n", name.c_str(), count, z[0], skewed ? "SKEWED" : "");
        FilePrintf(nom, "NOSE 1 FORCE\n");
        FilePrintf(nom, "CHANGES %f %f\n", leChange, teChange);
        for (int i = 0; i < count; ++i) {
            const double* p = points[i];
            FilePrintf(nom, "%10.6f %10.6f %10.6f %10.6f %10.6f %10.6f\n", p[0], p[1], p[2], p[3], p[4], p[5]);
        }
        if (nom.Failed()) {
            m_errorText = NomWriteError(m_nomPath, nom.GetErrorReason());
            return false;
        }
    }

    m_file.Close();
    if (!nom.Close()) {
        m_errorText = NomWriteError(m_nomPath, nom.GetErrorReason());
        return false;
    }
    return true;
}
