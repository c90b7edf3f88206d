// The IGES file of the measured sections: every measured point as a point entity
// (type 116) and every measured profile as a rational B-spline curve (type 126), in
// the fixed 80-column form with start, global, directory-entry, parameter-data and
// terminate sections.
//
// The directory entries go straight into the file; the parameter lines, which
// follow all of them, are collected in a scratch file of the private temporary
// folder (the curves write theirs into a text file) and copied in at the end.
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>

#include "analysis/AnalysisFile.h"
#include "geometry/Curve.h"
#include "geometry/IgesRecords.h"
#include "geometry/Transform.h"
#include "output/OutputFiles.h"
#include "platform/Folders.h"
#include "platform/NumberText.h"
#include "platform/TextFile.h"

namespace {

constexpr size_t kGlobalWidth = 72;     // text columns of a start or global line
constexpr size_t kParameterWidth = 64;  // text columns of a parameter line
constexpr size_t kFieldWidth = 8;       // a directory field (the entity label)
constexpr int kPointEntity = 116;
constexpr int kCurveEntity = 126;

// The file name of the path: after its last '\', else its last '/', else the whole path.
std::string IgesFileName(const std::string& path)
{
    size_t cut = path.rfind('\\');
    if (cut == std::string::npos)
        cut = path.rfind('/');
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// IGES text is 7-bit printable ASCII: each other character of the name (a UTF-8
// sequence counts once, any other byte above 127 once) is written as '?', so a string's
// length counts the characters a reader finds and no byte breaks the columns.
std::string IgesText(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x20 && byte < 0x7F) {
            out += text[i];
            continue;
        }
        out += '?';
        if (byte >= 0xC2 && byte <= 0xF4) {
            // Continuation bytes after a lead byte belong to its character.
            const size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
            size_t k = 1;
            while (k < length && i + k < text.size() && (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80)
                ++k;
            if (k == length)
                i += k - 1;
        }
    }
    return out;
}

std::string GlobalText(const std::string& igesPath, bool inch, std::time_t now)
{
    const std::string name = IgesText(IgesFileName(igesPath));
    std::tm local {};
    if (!::localtime_r(&now, &local))
        local = std::tm {};
    char date[32];
    if (std::strftime(date, sizeof date, "%y%m%d.%H%M%S", &local) == 0)
        date[0] = '\0';
    std::string text = "1H,,1H;";
    text += ",23HSorvi Analysis Software";
    text += FormatText(",%dH%s", static_cast<int>(name.size()), name.c_str());
    text += ",23HSorvi Analysis Software";
    text += ",3H1.0,16,38,7,38,14,8HZODEZAZE,1.0";
    text += inch ? ",1,4HINCH" : ",2,2HMM";
    text += ",1000,1.0";
    text += FormatText(",13H%s", date);
    text += ",0.001,1000.0,13HDorin Malveth,13HPenrow Assoc.,4,0;";
    return text;
}

// The two lines of a directory entry; `sequence` is the number of its first line.
void DirectoryEntry(CTextFile& file, int type, int parameterPointer, int level, int lineCount,
                    const std::string& label, int sequence)
{
    FilePrintf(file, "%8d%8d%8d%8d%8d%8d%8d%8d%08dD%7d\n", type, parameterPointer, 0, 1, level, 0, 0, 0, 0,
               sequence);
    // A longer label would push the line past 80 columns.
    const std::string field = label.substr(0, kFieldWidth);
    FilePrintf(file, "%8d%8d%8d%8d%8d%8s%8s%8s%8dD%7d\n", type, 0, 0, lineCount, 0, " ", " ", field.c_str(), 0,
               sequence + 1);
}

// The parameter lines of one point entity, each ending after a delimiter; their number.
int PointParameters(CTextFile& scratch, const double* p, int directoryLine, int linesBefore)
{
    const std::string text = FormatText("116,%.10f,%.10f,%.10f;", p[0], p[1], p[2]);
    int lines = 0;
    for (const std::string& record : SplitIgesRecords(text, kParameterWidth)) {
        FilePrintf(scratch, "%-64s%8dP%7d\n", record.c_str(), directoryLine, linesBefore + lines + 1);
        ++lines;
    }
    return lines;
}

// Copies the scratch file's lines into the IGES file, trailing blanks removed; the
// number copied, -1 when the scratch file cannot be read.
int CopyParameterLines(const std::string& scratchPath, CTextFile& file, std::string& reason)
{
    CTextFile scratch;
    if (!scratch.Open(scratchPath, CTextFile::Mode::Read)) {
        reason = scratch.GetErrorReason();
        return -1;
    }
    int lines = 0;
    std::string line;
    while (scratch.ReadString(line)) {
        const size_t end = line.find_last_not_of(" \t\r");
        line.erase(end == std::string::npos ? 0 : end + 1);
        line += '\n';
        file.WriteString(line);
        ++lines;
    }
    if (scratch.Failed()) {
        reason = scratch.GetErrorReason();
        return -1;
    }
    scratch.Close();
    return lines;
}

}  // namespace

void CAnalysisFile::WriteIgesFile() { WriteIgesFileAt(std::time(nullptr)); }

void CAnalysisFile::WriteIgesFileAt(std::time_t now)
{
    if (!m_model)
        return;
    const std::string path = GetResultFilePath(*this, ".IGES");
    CTextFile file;
    if (!OpenResultFile(*this, path, CTextFile::Mode::Write, file))
        return;
    // The scratch file lives in the user's private folder, never beside the result. It is
    // this run's own: asked like any write, and never written through a link left there.
    const std::string scratchPath = GetTempFolder() + FormatText("iges-%d.P", static_cast<int>(::getpid()));
    if (RefuseReplacingInput(scratchPath)) {
        file.Abandon();
        return;
    }
    std::remove(scratchPath.c_str());
    CTextFile scratch;
    if (!scratch.Open(scratchPath, CTextFile::Mode::Write, &m_inputs)) {
        AddOutputFailure(*this, path, scratch.GetErrorReason());
        file.Abandon();
        return;
    }

    FilePrintf(file, "%-72sS      1\n", "IGES FILE FROM SORVI ANALYSIS");
    // A global record ends after a delimiter too, so it is padded to its 72 columns.
    int globalLines = 0;
    for (const std::string& record : SplitIgesRecords(GlobalText(path, m_model->IsInch(), now), kGlobalWidth))
        FilePrintf(file, "%-72sG %6d\n", record.c_str(), ++globalLines);

    // Every parameter line written advances the parameter counter, every entity the
    // directory counter by its two lines, so each pointer names the line it means.
    int directoryLines = 0;
    int parameterLines = 0;
    for (int s = 0; s < m_model->GetSectionCount(); ++s) {
        const CSection* section = m_model->GetSection(s);
        const CCurve* profile = section ? section->GetMeasuredProfile() : nullptr;
        if (!profile)
            continue;
        const CTransform* frame = section->GetFrame();
        for (int i = 0; i < section->GetMeasuredPointCount(); ++i) {
            double p[3] = {0.0, 0.0, 0.0};
            if (!section->GetMeasuredPoint(i, p))
                continue;
            if (frame) {
                const double in[3] = {p[0], p[1], p[2]};
                frame->InverseTransform(in, 1, p);
            }
            const int entry = directoryLines + 1;
            const int lines = PointParameters(scratch, p, entry, parameterLines);
            DirectoryEntry(file, kPointEntity, parameterLines + 1, 1, lines, FormatText("P%d_%d", s + 1, i + 1),
                           entry);
            directoryLines += 2;
            parameterLines += lines;
        }
        // The curve lies at the section's height in the section's plane, mapped back
        // with its points, so that a skewed section's points lie on their curve.
        const int entry = directoryLines + 1;
        const int lines = profile->WriteIges(parameterLines, entry, section->GetZ(), scratch, frame);
        if (lines < 1)
            continue;  // a curve kind without parameter data gets no entity pointing nowhere
        DirectoryEntry(file, kCurveEntity, parameterLines + 1, 2, lines, FormatText("C%d", s + 1), entry);
        directoryLines += 2;
        parameterLines += lines;
    }

    std::string reason;
    int copied = -1;
    if (!scratch.Close())
        reason = scratch.GetErrorReason();
    else
        copied = CopyParameterLines(scratchPath, file, reason);
    std::remove(scratchPath.c_str());
    if (copied != parameterLines) {
        if (reason.empty())
            reason = "the parameter lines were not all copied";
        AddOutputFailure(*this, path, reason);
        file.Abandon();
        return;
    }
    FilePrintf(file, "S%7dG%7dD%7dP%7d%40sT0000001\n", 1, globalLines, directoryLines, parameterLines, "");
    CloseResultFile(*this, file);
}
