#include "output/OutputFiles.h"

#include <sys/stat.h>

#include "analysis/AnalysisFile.h"
#include "geometry/Settings.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"

namespace {

constexpr int kCannotWrite = 10980;
constexpr int kWouldReplaceInput = 10981;

// Same file: the same device and inode of an existing file, or the same path text.
bool SameFile(const std::string& a, const std::string& b)
{
    if (a.empty() || b.empty())
        return false;
    if (a == b)
        return true;
    struct stat sa {}, sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

}  // namespace

std::string GetResultFilePath(const CAnalysisFile& analysis, const std::string& ext)
{
    return analysis.GetResultPath(ext);
}

std::string FindReplacedInput(const CAnalysisFile& analysis, const std::string& path)
{
    if (SameFile(path, analysis.GetPathName()))
        return "the analysis file";
    if (analysis.m_flavor && SameFile(path, analysis.m_flavor->GetPathName()))
        return "the recipe " + analysis.m_flavor->GetPathName();
    if (analysis.m_model && SameFile(path, analysis.m_model->GetPathName()))
        return "the math file " + analysis.m_model->GetPathName();
    if (analysis.m_tolerances && SameFile(path, analysis.m_tolerances->GetPathName()))
        return "the tolerance file " + analysis.m_tolerances->GetPathName();
    for (const std::string* named : {&analysis.m_nominalFile, &analysis.m_mathFile, &analysis.m_toleranceFile})
        if (SameFile(path, *named))
            return *named;
    return {};
}

void AddOutputFailure(CAnalysisFile& analysis, const std::string& path, const std::string& reason)
{
    analysis.m_outputFailures.push_back({path, reason});
    ShowMessage(kCannotWrite, {path, reason}, MessageKind::Warning);
}

bool OpenResultFile(CAnalysisFile& analysis, const std::string& path, CTextFile::Mode mode, CTextFile& file)
{
    const std::string input = FindReplacedInput(analysis, path);
    if (!input.empty()) {
        const std::string text = FormatMessage(kWouldReplaceInput, {path, input});
        analysis.m_outputFailures.push_back({path, text});
        ShowMessage(kWouldReplaceInput, {path, input}, MessageKind::Warning);
        return false;
    }
    if (!file.Open(path, mode)) {
        AddOutputFailure(analysis, path, file.GetErrorReason());
        return false;
    }
    return true;
}

bool CloseResultFile(CAnalysisFile& analysis, CTextFile& file)
{
    const std::string path = file.GetPath();
    if (!file.Close()) {
        AddOutputFailure(analysis, path, file.GetErrorReason());
        return false;
    }
    if (analysis.m_filesWritten.empty() || analysis.m_filesWritten.back() != path)
        analysis.m_filesWritten.push_back(path);
    return true;
}

std::tm LocalDate(std::time_t date)
{
    std::tm local {};
    if (!::localtime_r(&date, &local))
        local = std::tm {};
    return local;
}

std::string FormatReportDate(const std::tm& date)
{
    static const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const int month = date.tm_mon >= 0 && date.tm_mon < 12 ? date.tm_mon : 0;
    return FormatText("%02d %s %d %02d:%02d", date.tm_mday, kMonths[month], date.tm_year + 1900, date.tm_hour,
                      date.tm_min);
}

std::string CsvField(std::string_view text)
{
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}
