// The section point file (BCS): the measured points of every section as read
// and aligned, in the measuring machine's frame, one block per section. Its
// lines end in CR LF, as the machine side reads them.
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "analysis/AnalysisFile.h"
#include "geometry/Settings.h"
#include "geometry/Transform.h"
#include "platform/NumberText.h"
#include "platform/TextFile.h"

namespace {

constexpr const char* kLineEnd = "\r\n";

// The header: title, the TEXT pairs after the first, then the section count,
// the probe radius and the serial number (the first TEXT value).
std::string BcsHeader(const CAnalysisFile& analysis)
{
    const size_t pairs = std::min({static_cast<size_t>(std::max(analysis.m_textCount, 0)),
                                   analysis.m_textKeys.size(), analysis.m_textValues.size()});
    // The title names the analysis file by its full path, wherever the run started.
    std::error_code ec;
    std::string full = std::filesystem::absolute(analysis.GetPathName(), ec).string();
    if (ec)
        full = analysis.GetPathName();
    std::string text = FormatText("Title: GRENO & TOLVEN %s", full.c_str()) + kLineEnd;
    for (size_t k = 1; k < pairs; ++k)
        text += FormatText("%s=%s ", analysis.m_textKeys[k].c_str(), analysis.m_textValues[k].c_str());
    text += kLineEnd;
    const std::string serial = pairs > 0 ? analysis.m_textValues[0] : std::string("UNKNOWN");
    text += FormatText("%d %f S/N:%s", analysis.m_sectionCount, analysis.m_probeRadius, serial.c_str()) + kLineEnd;
    return text;
}

// One section: its name, its points from the LE point backwards through the
// point order (mapped back out of a skewed section's plane), then "END".
std::string BcsBlock(const MeasRecord& record)
{
    const int n = record.m_pointCount;
    std::string text = record.m_name + kLineEnd;
    for (int i = 0; i < n; ++i) {
        const auto k = static_cast<size_t>((n + record.m_leIndex - i) % n);
        double p[3] = {record.m_x[k], record.m_y[k], record.m_z[k]};
        if (record.m_frame)
            record.m_frame->InverseTransform(p, 1, p);
        text += FormatText("%10.5f %10.5f %10.5f", p[0], p[1], p[2]) + kLineEnd;
    }
    text += std::string("END") + kLineEnd;
    return text;
}

}  // namespace

bool CAnalysisFile::WriteBcsFile(int index, const MeasRecord& record)
{
    const std::string path = GetResultPath(".BCS");
    // Only an aligned record has a block: its points and its LE point.
    const bool hasBlock = record.HoldsPoints() && record.m_pointCount > 0 && record.IsPointIndex(record.m_leIndex);
    if (!hasBlock)
        DebugPrint(0, "Section point file %s: section %s has no aligned points, no block written", path.c_str(),
                   record.m_name.c_str());

    if (index == 0) {
        // A new file for this run; the previous one stays until it is complete.
        m_bcsCreated = false;
        if (RefuseReplacingInput(path))
            return false;
        CTextFile file;
        bool ok = file.Open(path, CTextFile::Mode::Write, &m_inputs) && file.WriteString(BcsHeader(*this)) &&
                  (!hasBlock || file.WriteString(BcsBlock(record)));
        ok = file.Close() && ok;
        if (!ok) {
            DebugPrint(0, "Cannot create the section point file %s", path.c_str());
            return false;
        }
        m_bcsCreated = true;
        m_filesWritten.push_back(path);
        return hasBlock;
    }

    // Later sections go only into the file this run made, never into an older one, and
    // never into a file the run reads that has taken its place since.
    if (!m_bcsCreated || !hasBlock || RefuseReplacingInput(path))
        return false;
    std::error_code ec;
    const auto sizeBefore = std::filesystem::file_size(path, ec);
    if (ec) {
        DebugPrint(0, "The section point file %s is gone; section %s not written", path.c_str(),
                   record.m_name.c_str());
        return false;
    }
    CTextFile file;
    bool ok = file.Open(path, CTextFile::Mode::Append) && file.WriteString(BcsBlock(record));
    ok = file.Close() && ok;
    if (!ok) {
        // Take back a partly written block, so the file holds whole blocks only.
        std::filesystem::resize_file(path, sizeBefore, ec);
        DebugPrint(0, "Cannot append section %s to the section point file %s", record.m_name.c_str(), path.c_str());
        return false;
    }
    return true;
}
