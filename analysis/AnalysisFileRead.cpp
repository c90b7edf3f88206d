// Reading the analysis file: the line rules, the six header lines with the
// recipe, tolerance file and model they load, and the end of the read.
#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "analysis/AnalysisFile.h"
#include "geometry/Settings.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "platform/ParallelRun.h"
#include "platform/SettingsStore.h"

uint8_t HandedInFlag = 0;
uint8_t WriteOutputsFlag = 0;

namespace {

// The folder of path: up to its last '\\', or else its last '/'; "" when neither.
std::string FolderOf(const std::string& path)
{
    size_t cut = path.rfind('\\');
    if (cut == std::string::npos)
        cut = path.rfind('/');
    return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

}  // namespace

bool CAnalysisFile::Fail(int id, std::initializer_list<std::string_view> args)
{
    // A worker keeps its failure with its section; the run takes it over in order.
    if (CMessageLog* log = GetCapturedLog()) {
        log->SetError(id, FormatMessage(id, args));
        return false;
    }
    m_errorText = FormatMessage(id, args);
    m_errorMessage = id;
    return false;
}

void CAnalysisFile::TakeError(const CMessageLog& log)
{
    m_errorText = log.GetErrorText();
    m_errorMessage = log.GetErrorId();
}

std::string CAnalysisFile::LineNumber() const { return FormatText("%d", m_lineCount); }

std::string CAnalysisFile::LineAsWritten() const { return Trim(m_rawLine); }

long long CAnalysisFile::RemainingBytes() const { return std::max(0LL, m_fileSize - m_bytesRead); }

bool CAnalysisFile::SignificantLine(std::string& raw, std::string& line)
{
    if (!raw.empty() && static_cast<unsigned char>(raw.back()) < 32)
        raw.pop_back();
    size_t start = 0;
    while (start < raw.size() && IsSpaceChar(raw[start]))
        ++start;
    if (start == raw.size() || raw[start] == '!')
        return false;
    line.assign(raw, start);
    std::replace(line.begin(), line.end(), ',', ' ');
    return true;
}

bool CAnalysisFile::GetNextLine(bool split)
{
    if (!m_file.IsOpen())
        return false;
    // The read buffer is kept between lines: no allocation per line.
    std::string& raw = m_rawLine;
    while (m_file.ReadString(raw)) {
        // The line end the text file dropped counts too (CR LF counts as one byte:
        // the remaining size is then only overestimated).
        m_bytesRead += static_cast<long long>(raw.size()) + 1;
        ++m_lineCount;
        if (!SignificantLine(raw, m_line))
            continue;
        if (split && !SplitKeyword(m_line, m_keyword, m_rest))
            continue;
        return true;
    }
    return false;
}

bool CAnalysisFile::Read()
{
    // The base could not open the file: its message stands.
    if (!IsOK() || !m_file.IsOpen()) {
        // the base's messages: the file cannot be opened, or it is UTF-16 text
        m_errorMessage = m_file.IsUtf16() ? 10887 : 10156;
        HandedInFlag = 0;
        return false;
    }
    std::error_code ec;
    const auto size = std::filesystem::file_size(GetPathName(), ec);
    m_fileSize = ec ? 0 : static_cast<long long>(size);
    m_bytesRead = 0;

    ReadState state;
    const bool ok = ReadHeader() && ReadBody(state) && FinishRead(state);
    // The flag speaks for this file only, however its read ended.
    HandedInFlag = 0;
    return ok;
}

bool CAnalysisFile::ReadHeader()
{
    const std::string& path = GetPathName();
    m_folder = FolderOf(path);

    const bool any = GetNextLine(true);
    if (!any || m_keyword != "FLAVOR") {
        return any ? Fail(10085, {path, LineNumber()}) : Fail(10894, {path});
    }
    size_t cut = m_rest.rfind('\\');
    if (cut == std::string::npos)
        cut = m_rest.rfind('/');
    m_flavorName = ToUpper(cut == std::string::npos ? m_rest : m_rest.substr(cut));
    m_flavor = std::make_unique<CFlavorFile>(m_rest, m_folder);
    if (!m_flavor->IsOK())
        return Fail(10135, {m_flavor->GetErrorText(), path, LineNumber()});
    // Before the first write (a TE card or a nominal file converted at the lines below),
    // every file the run will read is made known, the body's too.
    NamedAhead ahead;
    ReadAhead(ahead);
    KnowRecipeInputs(ahead);

    if (!GetNextLine(true) || m_keyword != "PART")
        return Fail(10087, {path, LineNumber()});
    m_partName = ToUpper(m_rest);

    if (!GetNextLine(true) || m_keyword != "DATE")
        return Fail(10084, {path, LineNumber()});
    if (!ReadDate())
        return false;

    if (!GetNextLine(true) || m_keyword != "NOMINAL")
        return Fail(10086, {path, LineNumber()});
    m_nominalName = m_rest;
    m_nominalFile = m_rest;
    const std::string nominalLine = LineNumber();
    KnowNominalInputs(ahead);

    if (!GetNextLine(true) || m_keyword != "TOLERANCE")
        return Fail(10091, {path, LineNumber()});
    m_toleranceFile = m_rest;
    const std::string toleranceLine = LineNumber();
    // A TE card is converted into a tolerance file beside it, which never replaces a
    // file of this run (the analysis file, the recipe, its header file ...).
    m_tolerances = std::make_unique<CToleranceFile>(KnowToleranceInputs(), m_flavorName, "", &m_inputs);
    if (!m_tolerances->IsOK())
        return Fail(10145, {m_tolerances->GetErrorText(), path, toleranceLine});
    m_toleranceFile = m_tolerances->GetPathName();

    if (!LoadModel(nominalLine))
        return false;

    m_angleDecimals = GetSettingInt("Sorvi", "DecimalsAngle", 3);
    m_decimals = m_model->IsInch() ? GetSettingInt("Sorvi", "DecimalsInch", 4) : GetSettingInt("Sorvi", "DecimalsMM", 3);
    m_expandTol = GetSettingInt("Sorvi", "ExpandTols", 0) == 1 ? 0.5 * std::pow(10.0, -m_decimals) : 0.0;

    if (m_model->GetSectionCount() != m_tolerances->GetSectionCount())
        return Fail(10040, {FormatText("%d", m_model->GetSectionCount()),
                            FormatText("%d", m_tolerances->GetSectionCount()), path});

    if (!GetNextLine(true) || m_keyword != "RADIUS")
        return Fail(10088, {path});
    return ReadRadius();
}

bool CAnalysisFile::ReadRadius()
{
    const std::string& path = GetPathName();
    // One number and nothing else: "0,5" reads as the two numbers 0 and 5, and
    // "0;5" as 0 with a tail; neither may pass as the radius 0.
    CTextScanner scan(m_rest);
    double radius = 0.0;
    const NumberScan first = scan.NextWholeDouble(radius);
    if (first == NumberScan::kNone)
        return Fail(10075, {m_line, path, LineNumber()});
    if (first == NumberScan::kWhole && !scan.AtEnd()) {
        double second = 0.0;
        if (scan.NextWholeDouble(second) == NumberScan::kWhole)
            return Fail(11001, {LineAsWritten(), path, LineNumber()});
    }
    if (first == NumberScan::kTail || !scan.AtEnd()) {
        std::string word;
        scan.NextWord(word);
        return Fail(11002, {LineAsWritten(), path, LineNumber(), word});
    }
    m_probeRadius = radius;
    // A negative radius would move every probe centre outwards instead of in.
    if (m_probeRadius < 0.0)
        return Fail(10880, {m_line, path, LineNumber()});
    return true;
}

bool CAnalysisFile::ReadDate()
{
    std::string digits = m_rest;
    for (char& c : digits)
        if (c != ' ' && (c < '0' || c > '9'))
            c = ' ';
    CTextScanner scan(digits);
    int v[6];
    for (int& value : v)
        if (!scan.NextInt(value))
            return Fail(10072, {m_line, GetPathName(), LineNumber()});
    const int month = v[0], day = v[1], hour = v[3], minute = v[4], second = v[5];
    int year = v[2];
    if (year < 70)
        year += 2000;
    else if (year < 1900)
        year += 1900;
    // A date the calendar does not have is refused, not rolled over into the
    // next month (31 February would silently read as 3 March).
    const bool valid = year >= 1900 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
                       day <= DaysInMonth(year, month) && hour >= 0 && hour <= 23 && minute >= 0 &&
                       minute <= 59 && second >= 0 && second <= 59;
    if (!valid)
        return Fail(10072, {m_line, GetPathName(), LineNumber()});
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;  // daylight saving as the system decides
    const std::time_t when = std::mktime(&t);
    if (when == static_cast<std::time_t>(-1))
        return Fail(10072, {m_line, GetPathName(), LineNumber()});
    m_date = when;
    return true;
}

bool CAnalysisFile::LoadModel(const std::string& nominalLine)
{
    const std::string& path = GetPathName();
    std::string upper = ToUpper(m_nominalFile);
    if (upper.size() >= 4 && upper.compare(upper.size() - 4, 4, ".MTH") == 0) {
        // Found at the NOMINAL line: a relative name in the analysis file's folder, else
        // as written, else its bare name in that folder.
        if (m_mathFile.empty())
            return Fail(10886, {path, nominalLine, m_nominalFile});
    } else {
        // The nominal file found at the NOMINAL line (m_nominalFile) is converted: the
        // conversion never writes over a file this run reads (an analysis file named like
        // the math file), as no result file of it does.
        m_nominalFileObj =
            std::make_unique<CNominalFile>(m_nominalFile, m_tolerances.get(), "", m_mathFile, &m_inputs);
        const bool converted = m_nominalFileObj->IsOK();
        const std::string error = m_nominalFileObj->GetErrorText();
        const int nominalCount = m_nominalFileObj->GetSectionCount();
        if (converted)
            m_nominalFile = m_nominalFileObj->GetPathName();
        // The math file is written; a settings file the run reads kept it from being noted.
        if (const std::string& refusal = m_nominalFileObj->GetSettingsRefusal(); !refusal.empty())
            m_outputFailures.push_back({CSettingsStore::Instance().GetPath(), refusal});
        m_nominalFileObj.reset();
        if (!converted)
            return Fail(10092, {error, path});
        if (nominalCount != m_tolerances->GetSectionCount())
            return Fail(10041, {FormatText("%d", nominalCount), FormatText("%d", m_tolerances->GetSectionCount()),
                                path});
    }
    m_model = std::make_unique<CSorvi>(m_mathFile);
    // A math file that cannot be read says why (file and byte), and only that: its
    // empty model holds 0 sections, which is no disagreement with the tolerance file.
    if (!m_model->GetErrorText().empty())
        return Fail(11112, {path, nominalLine, m_model->GetErrorText()});
    return true;
}

bool CAnalysisFile::FinishRead(ReadState& state)
{
    const std::string& path = GetPathName();
    // No section at all is one fault of the file, not sections that failed.
    if (m_sectionCount == 0 && state.failed == 0)
        return Fail(10895, {path, LineNumber()});
    const bool abortFailed = GetSettingInt("Sorvi", "AbortFailed", 0) != 0;
    if (state.failed == m_sectionCount || (abortFailed && state.failed > 0)) {
        // Said once, as the error of the read, by whoever reports the failed read. The
        // setting is named only where it is what stops the analysis: with every
        // section failed there is nothing to analyse anyway.
        const int id = state.failed == m_sectionCount ? 10158 : 11114;
        m_errorText = FormatMessage(id, {path, FormatText("%d", state.failed), FormatText("%d", m_sectionCount)});
        m_errorMessage = id;
        if (state.failed > 0) {
            m_errorText += '\n';
            m_errorText += FormatMessage(state.failed == 1 ? 10134 : 11115, {state.failedNames, path});
        }
        return false;
    }

    if (state.failed > 0) {
        // Failed sections go behind the kept ones, which keep their order.
        std::stable_partition(m_measRecords.begin(), m_measRecords.end(),
                              [](const MeasRecord& r) { return r.m_pointCount >= 10; });
        m_sectionCount -= state.failed;
    }

    const bool override = state.override && HandedInFlag != 0;
    HandedInFlag = 0;
    if (m_flavor->m_calcCount > 0 && !override) {
        m_calcCount = m_flavor->m_calcCount;
        m_calcCodes.clear();
        for (int k = 0; k < m_calcCount; ++k)
            m_calcCodes.push_back(static_cast<uint8_t>(m_flavor->m_calcList[static_cast<size_t>(k)]));
    }

    m_textCount = static_cast<int>(state.texts.size());
    m_textKeys.clear();
    m_textValues.clear();
    for (const auto& [key, value] : state.texts) {
        m_textKeys.push_back(key);
        m_textValues.push_back(value);
    }
    m_textSources = std::move(state.textSources);
    // The report and the averaging writer read the header and distribution files where
    // the run found them (and made them known) before it wrote anything.
    m_flavor->m_headerText = FindInputFile(m_flavor->m_headerText);
    m_flavor->m_distributionFile = FindInputFile(m_flavor->m_distributionFile);
    // A failed section left its text behind; the read as a whole succeeded.
    m_errorText.clear();
    m_file.Close();
    return true;
}
