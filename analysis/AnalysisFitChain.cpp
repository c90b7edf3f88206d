// Chains of sections whose results build on each other, and the form-zone side
// file: boundary lists of a section's form zone given beside the nominal file.
#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

#include "analysis/AnalysisFile.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "platform/TextFile.h"

bool CAnalysisFile::CheckFitChain(int row, int modelSection, int toleranceSection, uint8_t& chained,
                                  uint8_t& first) const
{
    const int mode = m_tolerances ? m_tolerances->m_adjustMode : 0;
    if (mode == 0) {
        chained = 1;
        first = row == 0 ? 1 : 0;
        return true;
    }
    if (mode == 1) {
        chained = 1;
        if (row == 0) {
            first = 1;
            return true;
        }
        first = 0;
        const int previous = row - 1;
        if (previous < 0 || previous >= static_cast<int>(m_rowModelIndex.size()))
            return false;
        return m_rowModelIndex[static_cast<size_t>(previous)] == modelSection - 1;
    }

    // Marked sections: a marked section follows the nearest marked one before it.
    const auto& sections = m_tolerances->m_sections;
    if (toleranceSection < 0 || toleranceSection >= static_cast<int>(sections.size()) ||
        !sections[static_cast<size_t>(toleranceSection)].m_iFlag) {
        chained = 0;
        first = 0;
        return false;
    }
    chained = 1;
    int predecessor = toleranceSection - 1;
    while (predecessor >= 0 && !sections[static_cast<size_t>(predecessor)].m_iFlag)
        --predecessor;
    if (predecessor < 0) {
        first = 1;
        return true;
    }
    first = 0;
    const std::string& name = sections[static_cast<size_t>(predecessor)].m_name;
    const int rows = std::min(row, static_cast<int>(m_rowModelIndex.size()));
    for (int r = rows - 1; r >= 0; --r) {
        const CSection* section = m_model ? m_model->GetSection(m_rowModelIndex[static_cast<size_t>(r)]) : nullptr;
        if (section && section->GetName() == name)
            return true;
    }
    return false;
}

namespace {

// Longest section name a header may give.
constexpr size_t kMaxVtlName = 79;
// The shortest point line ("0 0" and its line end).
constexpr long long kMinPointLineBytes = 4;

// x and y of a point line, each written whole: kNone when the line does not start
// with two numbers, kTail when one of them has a tail ("1.5mm", "2;5").
NumberScan ReadPointLine(std::string line, double& x, double& y)
{
    std::replace(line.begin(), line.end(), ',', ' ');
    CTextScanner scan(line);
    const NumberScan first = scan.NextWholeDouble(x);
    return first == NumberScan::kWhole ? scan.NextWholeDouble(y) : first;
}

// The side file as it is read: its path and the number of the line last read.
struct VtlInput {
    explicit VtlInput(const std::string& name) : path(name) {}
    CTextFile file;
    const std::string& path;
    int lineNumber = 0;
    bool Next(std::string& line)
    {
        if (!file.ReadString(line))
            return false;
        ++lineNumber;
        return true;
    }
    // A line the reading leaves out, said with the file, the line and its text.
    void LeaveOut(int id, const std::string& line, std::string_view section = {}) const
    {
        ShowMessage(id, {path, FormatText("%d", lineNumber), Trim(line), section}, MessageKind::Warning);
    }
};

// Reads lines into x and y until count points are stored; false at the end of the file.
// A line without two numbers is passed over; one whose numbers have a tail too, and
// said, as its leading digits are no point of the list.
bool ReadPointList(VtlInput& in, int count, std::vector<double>& x, std::vector<double>& y)
{
    x.assign(static_cast<size_t>(count), 0.0);
    y.assign(static_cast<size_t>(count), 0.0);
    std::string line;
    for (int stored = 0; stored < count;) {
        if (!in.Next(line))
            return false;
        double px, py;
        const NumberScan read = ReadPointLine(line, px, py);
        if (read == NumberScan::kTail)
            in.LeaveOut(11154, line);
        if (read != NumberScan::kWhole)
            continue;
        x[static_cast<size_t>(stored)] = px;
        y[static_cast<size_t>(stored)] = py;
        ++stored;
    }
    return true;
}

}  // namespace

void ReadVtlFile(const std::string& path, const std::string& name, int& n1, std::vector<double>& x1,
                 std::vector<double>& y1, int& n2, std::vector<double>& x2, std::vector<double>& y2,
                 bool* utf16)
{
    n1 = n2 = 0;
    x1.clear();
    y1.clear();
    x2.clear();
    y2.clear();
    VtlInput in(path);
    if (utf16)
        *utf16 = false;
    if (!in.file.Open(path, CTextFile::Mode::Read)) {
        if (utf16)
            *utf16 = in.file.IsUtf16();
        return;
    }
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    const long long fileSize = ec ? 0 : static_cast<long long>(size);
    long long bytesRead = 0;

    std::string line;
    int count1 = 0, count2 = 0;
    bool found = false;
    while (!found && in.Next(line)) {
        bytesRead += static_cast<long long>(line.size()) + 1;
        const std::string upper = ToUpper(line);
        if (upper.size() < 7 || upper.compare(0, 7, "SECTION") != 0)
            continue;
        const std::string rest = Trim(std::string_view(upper).substr(7));
        CTextScanner scan(rest);
        std::string word;
        int c1 = 0, c2 = 0;
        if (!scan.NextWord(word) || word.size() > kMaxVtlName)
            continue;
        const NumberScan first = scan.NextWholeInt(c1);
        const NumberScan second = first == NumberScan::kWhole ? scan.NextWholeInt(c2) : first;
        // Not a whole header: not the section asked for. Counts with a tail are no counts
        // (their leading digits would take other lines into the lists): said for the
        // section asked for, whose own data then stands unless a later header is whole.
        if (second == NumberScan::kTail && word == name)
            in.LeaveOut(11153, line, name);
        if (second != NumberScan::kWhole || word != name)
            continue;
        count1 = c1;
        count2 = c2;
        found = true;
    }
    if (!found)
        return;
    // Counts the rest of the file cannot hold are refused before anything is sized by them.
    const long long room = std::max(0LL, fileSize - bytesRead) / kMinPointLineBytes + 1;
    if (count1 <= 0 || count2 <= 0 || static_cast<long long>(count1) + count2 > room)
        return;
    std::vector<double> ax1, ay1, ax2, ay2;
    if (!ReadPointList(in, count1, ax1, ay1) || !ReadPointList(in, count2, ax2, ay2))
        return;
    n1 = count1;
    n2 = count2;
    x1 = std::move(ax1);
    y1 = std::move(ay1);
    x2 = std::move(ax2);
    y2 = std::move(ay2);
}
