// The lot statistics step of the dispatcher: this part's values of the lot's
// characteristics added to the lot's STAT file beside the nominal file, and, when
// an unattended run completes the lot, the hand-over to the lot chart program.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "analysis/AnalysisFile.h"
#include "output/OutputFiles.h"
#include "output/StatFile.h"
#include "platform/Folders.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "platform/Process.h"

namespace {

constexpr int kCannotWrite = 10980;
constexpr int kLotNumberNotWhole = 11152;
constexpr int kUnsafeLotName = 10990;
constexpr int kStatFileKept = 10992;
constexpr int kChartNotStarted = 10993;
constexpr int kNoLotFolder = 11192;

constexpr int kNoLotTotal = 263;
constexpr int kNoLotSize = -47;  // a count that never matches
constexpr size_t kMaxSerialLabel = 99;

// Calculation code and its statistic code, for the characteristics a lot keeps.
struct LotCharacteristic {
    int calcCode;
    int statCode;
};
constexpr LotCharacteristic kLotCharacteristics[] = {
    {0, 14}, {1, 13}, {5, 16}, {6, 15}, {7, 1}, {17, 2}, {27, 7}, {28, 8}, {29, 12}, {43, 12}, {32, 34},
};

int StatCodeOf(int calcCode)
{
    for (const LotCharacteristic& c : kLotCharacteristics)
        if (c.calcCode == calcCode)
            return c.statCode;
    return 0;
}

// A PART or LOTID value that names the STAT file: it must keep the file in the
// nominal file's folder, and a LOTID must make a serial label that reads back as
// one word of at most 99 characters (else every rerun would add a column).
bool IsSafeLotName(const std::string& value, bool lotId)
{
    if (value.empty() || value.find_first_of("/\\") != std::string::npos || value.find("..") != std::string::npos)
        return false;
    if (!lotId)
        return true;
    for (char c : value)
        if (IsSpaceChar(c))
            return false;
    return true;
}

// A lot number as written: one whole number and nothing else ("7", "+7", "007");
// "7.5", "7,5" or "7a" is kTail.
NumberScan ReadLotNumber(const std::string& text, int& value) { return ScanFieldInt(text, value); }

// The value of a lot number, fallback when the text holds no number.
int LotNumber(const std::string& text, int fallback)
{
    int value = 0;
    return ReadLotNumber(text, value) == NumberScan::kWhole ? value : fallback;
}

// The first TEXT pair named key (the one the hand-over reads); -1 when there is none.
int FindText(const std::vector<std::string>& keys, const char* key)
{
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == key)
            return static_cast<int>(i);
    return -1;
}

}  // namespace

void CAnalysisFile::WriteLotStatistics()
{
    const int texts = static_cast<int>(std::min(m_textKeys.size(), m_textValues.size()));
    for (int index : {m_lotIdIndex, m_lotSeqIndex, m_lotTotalIndex, m_lotSizeIndex})
        if (index < 0 || index >= texts)
            return;
    const std::string folder = GetLotFolder();
    if (folder.empty()) {
        // Asked for, the statistics are never left out unsaid.
        const std::string text = ShowMessage(kNoLotFolder, {GetPathName()}, MessageKind::Warning);
        m_outputFailures.push_back({GetPathName(), text});
        return;
    }
    const std::string& lotId = m_textValues[static_cast<size_t>(m_lotIdIndex)];
    if (!IsSafeLotName(m_partName, false)) {
        ShowMessage(kUnsafeLotName, {GetPathName(), "PART", m_partName}, MessageKind::Warning);
        return;
    }
    int seq = 0;
    ReadLotNumber(m_textValues[static_cast<size_t>(m_lotSeqIndex)], seq);
    const std::string serial = FormatText("%s.%03d", lotId.c_str(), seq);
    if (!IsSafeLotName(lotId, true) || serial.size() > kMaxSerialLabel) {
        ShowMessage(kUnsafeLotName, {GetPathName(), "LOTID", lotId}, MessageKind::Warning);
        return;
    }
    const std::string statPath = CStatFile::PathFor(folder, m_partName, lotId);

    // LOTSEQ names this serial's column: "3.7", "3,7" or "3a" read as 3 would replace
    // the stored values of serial 3. A LOTSEQ, or a LOTTOTAL or LOTSIZE with a tail, that
    // is not a whole number leaves the lot's file as it is: said, and kept among the
    // failures. A LOTTOTAL or LOTSIZE that is no number at all keeps its default.
    const int totalIndex = FindText(m_textKeys, "LOTTOTAL");
    const std::pair<int, bool> numbers[] = {{m_lotSeqIndex, true}, {totalIndex, false}, {m_lotSizeIndex, false}};
    for (const auto& [index, required] : numbers) {
        int value = 0;
        if (index < 0 || index >= texts)
            continue;
        const NumberScan read = ReadLotNumber(m_textValues[static_cast<size_t>(index)], value);
        if (read == NumberScan::kWhole || (read == NumberScan::kNone && !required))
            continue;
        const auto at = static_cast<size_t>(index);
        const TextSource source = at < m_textSources.size() ? m_textSources[at] : TextSource();
        const std::string asWritten =
            source.asWritten.empty() ? m_textKeys[at] + " = " + m_textValues[at] : source.asWritten;
        const std::string text = ShowMessage(kLotNumberNotWhole,
                                             {GetPathName(), FormatText("%d", source.line), statPath,
                                              m_textKeys[at], asWritten},
                                             MessageKind::Warning);
        m_outputFailures.push_back({statPath, text});
        return;
    }

    // The lot's file (this step's own) or its lock (removed after the run) that would
    // replace another file of this run is refused before it is read or locked: as every
    // other refused result, said (10981) and kept among the failures.
    if (RefuseReplacingInput(statPath, CRunInputs::Kind::kLotStatFile) || RefuseReplacingInput(statPath + ".lock"))
        return;

    // The object holds the lot's lock until it is gone: released before the chart starts.
    int count = 0;
    {
        CStatFile stat(folder, m_partName, lotId, m_model.get());
        m_statFile = stat.GetPathName();

        std::vector<int> codes, columns;
        for (int c = 0; c < m_calcCount && c < static_cast<int>(m_calcCodes.size()); ++c)
            if (const int code = StatCodeOf(m_calcCodes[static_cast<size_t>(c)]); code > 0) {
                codes.push_back(code);
                columns.push_back(c);
            }
        const int rows = std::min({m_sectionCount, static_cast<int>(m_rowModelIndex.size()),
                                   static_cast<int>(m_cells.size())});
        const int params = static_cast<int>(codes.size());
        stat.Define(rows, m_rowModelIndex, params, codes, serial);
        for (int row = 0; row < rows; ++row)
            for (int p = 0; p < params; ++p) {
                const std::vector<CAnalysisCell>& cells = m_cells[static_cast<size_t>(row)];
                const size_t column = static_cast<size_t>(columns[static_cast<size_t>(p)]);
                if (column >= cells.size())
                    continue;
                const CAnalysisCell& cell = cells[column];
                stat.SetValue(row, m_rowModelIndex[static_cast<size_t>(row)], p, codes[static_cast<size_t>(p)],
                              cell.m_nominal + cell.m_minusTol, cell.m_nominal + cell.m_plusTol, cell.m_nominal,
                              cell.m_actual);
            }
        count = stat.Write(this);
        // A write failure was kept by the output guard; a refusal says why here.
        const bool failureKept = !m_outputFailures.empty() && m_outputFailures.back().path == m_statFile;
        if (count == 0 && !stat.GetError().empty() && !failureKept)
            ShowMessage(kStatFileKept, {m_statFile, stat.GetError()}, MessageKind::Warning);
    }

    m_lotSize = LotNumber(m_textValues[static_cast<size_t>(m_lotSizeIndex)], kNoLotSize);
    // Nothing written is nothing to hand over, whatever LOTSIZE says.
    if (m_writeOutputs && count > 0 && count == m_lotSize)
        LaunchMirvane();
}

void CAnalysisFile::LaunchMirvane()
{
    const int totalIndex = FindText(m_textKeys, "LOTTOTAL");
    const int total = totalIndex >= 0 && static_cast<size_t>(totalIndex) < m_textValues.size()
                          ? LotNumber(m_textValues[static_cast<size_t>(totalIndex)], kNoLotTotal)
                          : kNoLotTotal;

    // The hand-over file is made new (never through a name planted before), named
    // after this process and a number of its own for each hand-over.
    static std::atomic<long> handOvers {0};
    const std::string content =
        FormatText("%s\n%s\n%d\n%d\n", m_statFile.c_str(), m_toleranceFile.c_str(), total, m_writeOutputs);
    std::string handOver;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        handOver = GetTempFolder() + FormatText("%ld-%ld.mvh", static_cast<long>(::getpid()), ++handOvers);
        fd = ::open(handOver.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    std::string reason;
    if (fd < 0) {
        reason = std::strerror(errno);
    } else {
        size_t done = 0;
        while (done < content.size()) {
            const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                reason = std::strerror(n < 0 ? errno : ENOSPC);
                break;
            }
            done += static_cast<size_t>(n);
        }
        if (::close(fd) != 0 && reason.empty())
            reason = std::strerror(errno);
        if (!reason.empty())
            std::remove(handOver.c_str());
    }
    if (!reason.empty()) {
        ShowMessage(kCannotWrite, {handOver, reason}, MessageKind::Warning);
        return;
    }

    const std::string program = GetStartFolder() + "Mirvane";
    if (!StartDetachedProcess(program, {handOver}, reason)) {
        ShowMessage(kChartNotStarted, {program, reason, m_statFile}, MessageKind::Warning);
        std::remove(handOver.c_str());
    }
}
