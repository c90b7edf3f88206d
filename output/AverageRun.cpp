#include "output/AverageRun.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "datafiles/ParserFile.h"
#include "output/OutputFiles.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "platform/RunInputs.h"
#include "platform/TextFile.h"

namespace {

constexpr int kCannotOpen = 10156;
constexpr int kAveragedUtf16Text = 10887;
constexpr int kHeaderStops = 10999;
constexpr int kAveragedReplacesInput = 11193;
constexpr const char* kSeparator = "\r\n";

// An input file read line by line, knowing how many bytes it can still hold, so
// that no count read from it sizes anything it could not fill.
class AverageInput {
public:
    bool Open(const std::string& path)
    {
        if (!m_file.Open(path, CTextFile::Mode::Read))
            return false;
        std::error_code error;
        const auto size = std::filesystem::file_size(path, error);
        m_size = error ? 0 : static_cast<long long>(size);
        return true;
    }
    // Why Open failed: the file is there but UTF-16 text.
    bool IsUtf16() const { return m_file.IsUtf16(); }
    bool Next(std::string& line)
    {
        if (!m_file.ReadString(line))
            return false;
        ++m_lineNumber;
        m_bytesRead += static_cast<long long>(line.size()) + 1;
        return true;
    }
    // A count of lines still to come: not negative, and within what is left.
    bool Fits(int count) const { return count >= 0 && count <= m_size - m_bytesRead; }
    int LineNumber() const { return m_lineNumber; }

private:
    CTextFile m_file;
    long long m_size = 0;
    long long m_bytesRead = 0;
    int m_lineNumber = 0;
};

// The number after the last blank of a header line ("CALCS 12", "NUM_SECT 6").
bool CountAfterLastBlank(const std::string& line, int& count)
{
    const size_t blank = line.find_last_of(" \t");
    return blank != std::string::npos && ScanInt(std::string_view(line).substr(blank + 1), count);
}

// What the reading of all files builds: the output and the section slots.
struct AverageState {
    CTextFile* output = nullptr;
    int listed = 0;
    std::time_t now = 0;
    bool tableMade = false;  // the first file's NUM_SECT line was read
    std::vector<std::unique_ptr<CAverageSection>> slots;
};

// The header of one input: copied (and parsed) only for the first file. False when
// a line is missing or a count cannot be read; line then names the line.
bool ReadHeader(AverageInput& in, AverageState& state, int& line)
{
    const bool first = !state.tableMade;
    std::string text;
    auto next = [&]() {
        if (!in.Next(text)) {
            line = in.LineNumber() + 1;
            return false;
        }
        line = in.LineNumber();
        if (first)
            FilePrintf(*state.output, "%s\n", text.c_str());
        return true;
    };
    if (!next() || !next())
        return false;
    if (first) {
        const std::tm t = LocalDate(state.now);
        FilePrintf(*state.output, "DATE %02d/%02d/%02d %02d:%02d:%02d\n", t.tm_mon + 1, t.tm_mday,
                   t.tm_year % 100, t.tm_hour, t.tm_min, t.tm_sec);
    }
    for (int i = 0; i < 4; ++i)
        if (!next())
            return false;
    if (first)
        FilePrintf(*state.output, "TEXT SORVI_COUNT=%d\n", state.listed);
    int calcs = 0;
    if (!next() || !CountAfterLastBlank(text, calcs) || calcs < 0 || !in.Fits(calcs))
        return false;
    for (int i = 0; i < calcs; ++i)
        if (!next())
            return false;
    if (!next() || !next())
        return false;
    if (first) {
        int sections = 0;
        if (!CountAfterLastBlank(text, sections) || sections < 0 || !in.Fits(sections))
            return false;
        state.slots.resize(static_cast<size_t>(sections));
        state.tableMade = true;
    }
    return true;
}

// The section blocks of one input, block k adding to slot k; a missing or malformed
// block header ends the file.
void ReadBlocks(AverageInput& in, AverageState& state, bool first)
{
    std::string text;
    for (size_t k = 0; k < state.slots.size(); ++k) {
        if (!in.Next(text))
            return;
        const std::string header = Trim(text);
        const size_t blank = header.find(' ');
        int count = 0;
        if (blank == std::string::npos || !ScanInt(std::string_view(header).substr(blank + 1), count) ||
            !in.Fits(count))
            return;
        const std::string name = header.substr(0, blank);
        std::unique_ptr<CAverageSection>& slot = state.slots[k];
        for (int l = 0; l < count; ++l) {
            if (!in.Next(text))
                return;
            if (first && !slot)
                slot = std::make_unique<CAverageSection>(name, count);
            CTextScanner scan(text);
            double x = 0.0, y = 0.0, z = 0.0;
            // A line without three numbers adds nothing.
            if (slot && scan.NextDouble(x) && scan.NextDouble(y) && scan.NextDouble(z))
                slot->Add(l, x, y, z);
        }
    }
}

// Writes the slots that got points: each point that some file gave.
void WriteSlots(CTextFile& output, std::vector<std::unique_ptr<CAverageSection>>& slots)
{
    for (std::unique_ptr<CAverageSection>& slot : slots) {
        if (!slot)
            continue;
        int given = 0;
        for (int i = 0; i < slot->GetCount(); ++i)
            given += slot->GetPointFiles(i) > 0 ? 1 : 0;
        if (given > 0) {
            FilePrintf(output, "SECTION %s %d\n", slot->GetName().c_str(), given);
            slot->Average();
            std::string line;
            for (int i = 0; i < slot->GetCount(); ++i) {
                if (slot->GetPointFiles(i) == 0)
                    continue;
                slot->FormatPoint(i, line);
                output.WriteString(line);
            }
        }
        slot.reset();
    }
}

}  // namespace

CAverageSection::CAverageSection(const std::string& name, int count)
    : m_count(count > 0 ? count : 0),
      m_pointFiles(static_cast<size_t>(m_count), 0),
      m_x(static_cast<size_t>(m_count), 0.0),
      m_y(static_cast<size_t>(m_count), 0.0),
      m_z(static_cast<size_t>(m_count), 0.0),
      m_name(name)
{
}

void CAverageSection::Add(int i, double x, double y, double z)
{
    if (i < 0 || i >= m_count)
        return;
    const auto s = static_cast<size_t>(i);
    ++m_pointFiles[s];
    m_x[s] += x;
    m_y[s] += y;
    m_z[s] += z;
}

void CAverageSection::Average()
{
    for (size_t s = 0; s < m_pointFiles.size(); ++s) {
        const int files = m_pointFiles[s];
        if (files < 2)
            continue;
        m_x[s] /= files;
        m_y[s] /= files;
        m_z[s] /= files;
    }
}

void CAverageSection::FormatPoint(int i, std::string& out) const
{
    out.clear();
    if (i < 0 || i >= m_count)
        return;
    const auto s = static_cast<size_t>(i);
    out = FormatText("%f %f %f\n", m_x[s], m_y[s], m_z[s]);
}

int CAverageSection::GetPointFiles(int i) const
{
    return i >= 0 && i < m_count ? m_pointFiles[static_cast<size_t>(i)] : 0;
}

int CountListedPaths(const std::string& inputList)
{
    int count = 1;
    for (size_t at = inputList.find(kSeparator); at != std::string::npos; at = inputList.find(kSeparator, at + 2))
        ++count;
    return count;
}

std::string AppendListedPaths(const std::string& inputList, const std::vector<std::string>& selected)
{
    std::string list = inputList;
    for (const std::string& path : selected) {
        if (path.empty() || list.find(path) != std::string::npos)
            continue;
        if (!list.empty())
            list += kSeparator;
        list += path;
    }
    return list;
}

bool AverageFiles(const std::string& outputName, const std::string& inputList, std::time_t now, std::string* why)
{
    std::vector<std::string> paths;
    for (size_t pos = 0; pos != std::string::npos;) {
        const size_t end = inputList.find(kSeparator, pos);
        paths.push_back(inputList.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
        pos = end == std::string::npos ? std::string::npos : end + 2;
    }
    // The averaged file is written while the listed files are read, and replaces its
    // target only at the end: never one of them, whatever name or link leads to it.
    CRunInputs inputs(kAveragedReplacesInput);
    for (const std::string& path : paths)
        inputs.Add(CRunInputs::Kind::kAveragingFile, path);
    inputs.AddProgramFiles();
    if (const std::string refusal = inputs.Refuse(outputName); !refusal.empty()) {
        GetMessageSink().ShowMessage(kAveragedReplacesInput, refusal, MessageKind::Error);
        return false;
    }
    CTextFile output;
    if (!output.Open(outputName, CTextFile::Mode::Write, &inputs)) {
        if (why)
            *why = output.GetErrorReason().empty() ? std::strerror(ENOENT) : output.GetErrorReason();
        return false;
    }
    AverageState state;
    state.output = &output;
    state.listed = static_cast<int>(paths.size());
    state.now = now;

    for (const std::string& path : paths) {
        AverageInput in;
        if (!in.Open(path)) {
            ShowMessage(in.IsUtf16() ? kAveragedUtf16Text : kCannotOpen, {path});
            break;
        }
        const bool first = !state.tableMade;
        int line = 0;
        if (!ReadHeader(in, state, line)) {
            ShowMessage(kHeaderStops, {path, FormatText("%d", line)});
            break;
        }
        ReadBlocks(in, state, first);
    }
    // Nothing read up to the section blocks: no half-made analysis file.
    if (!state.tableMade) {
        output.Abandon();
        return false;
    }
    WriteSlots(output, state.slots);
    if (output.Close())
        return true;
    if (why)
        *why = output.GetErrorReason();
    return false;
}
