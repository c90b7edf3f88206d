/*
 * Shared helpers for result writers: the result path, opening and closing a result file, a
 * locale-independent report date and quoting of comma-separated fields. OpenResultFile first lets
 * the analysis refuse a path that would replace one of its inputs. Open and close failures go
 * through AddOutputFailure, which stores the path and reason and shows them as a warning. A path
 * joins m_filesWritten only after a successful close.
 */
#include "output/OutputFiles.h"

#include "analysis/AnalysisFile.h"
#include "geometry/Settings.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"

namespace {

constexpr int kCannotWrite = 10980;

}  // namespace

std::string GetResultFilePath(const CAnalysisFile& analysis, const std::string& ext)
{
    return analysis.GetResultPath(ext);
}

void AddOutputFailure(CAnalysisFile& analysis, const std::string& path, const std::string& reason)
{
    analysis.m_outputFailures.push_back({path, reason});
    ShowMessage(kCannotWrite, {path, reason}, MessageKind::Warning);
}

bool OpenResultFile(CAnalysisFile& analysis, const std::string& path, CTextFile::Mode mode, CTextFile& file,
                    CRunInputs::Kind own)
{
    // A refused path returns before the file is opened; no failure is added here.
    if (analysis.RefuseReplacingInput(path, own))
        return false;
    if (!file.Open(path, mode, &analysis.m_inputs)) {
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
    // Only the last entry is compared, so closing the same path twice in a row (the CMM report,
    // then its point-exception append) lists it once.
    if (analysis.m_filesWritten.empty() || analysis.m_filesWritten.back() != path)
        analysis.m_filesWritten.push_back(path);
    return true;
}

std::tm LocalDate(std::time_t date)
{
    std::tm local {};
    // When the conversion fails, a zeroed tm is used, which FormatReportDate prints as "00 Jan
    // 1900 00:00".
    if (!::localtime_r(&date, &local))
        local = std::tm {};
    return local;
}

std::string FormatReportDate(const std::tm& date)
{
    static const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // An out-of-range month falls back to January rather than reading past the table.
    const int month = date.tm_mon >= 0 && date.tm_mon < 12 ? date.tm_mon : 0;
    return FormatText("%02d %s %d %02d:%02d", date.tm_mday, kMonths[month], date.tm_year + 1900, date.tm_hour,
                      date.tm_min);
}

std::string CsvField(std::string_view text)
{
    // Example: 3,5 becomes "3,5", and ab"c becomes "ab""c".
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
