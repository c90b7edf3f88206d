// Section preparation, the driver: per measured section the edge search
// distances and nominal anchors, the section point file, the probe
// compensation and what is taken back from it, then the measured windows and
// camber line (AnalysisMeasuredWindows.cpp).
#include <algorithm>
#include <cmath>
#include <utility>

#include "airfoil/Compensate3D.h"
#include "analysis/AnalysisFile.h"
#include "analysis/SectionPreparation.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/Settings.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "platform/ParallelRun.h"

namespace {

// Progress and status text of the preparation.
constexpr int kPreparingText = 10232;
constexpr int kSectionWord = 10159;
// The section point file could not take a section.
constexpr int kBcsNotWritten = 10940;

// An edge curve that can anchor an edge: present, not a point circle, with its
// edge point set.
bool UsableEdgeCurve(const CCurve* curve)
{
    return curve && curve->GetType() != CCurve::kPointCircle && curve->GetRefParam() != -1.0;
}

bool WithinMatch(const MapRecord& m, double x, double y)
{
    const double a[2] = {m.x, m.y}, b[2] = {x, y};
    return Distance(a, b, 2) < CMapRecordIndex::kMatchDistance;
}

bool PointsMatch(const double* a, double x, double y)
{
    const double b[2] = {x, y};
    return Distance(a, b, 2) < CMapRecordIndex::kMatchDistance;
}

}  // namespace

// --- CMapRecordIndex ------------------------------------------------------------------

CMapRecordIndex::CMapRecordIndex(const std::vector<MapRecord>& records) : m_records(records)
{
    // A record with a coordinate that is not finite never lies within the
    // distance of anything, so leaving it out changes no answer.
    m_byX.reserve(records.size());
    for (size_t k = 0; k < records.size(); ++k)
        if (std::isfinite(records[k].x) && std::isfinite(records[k].y))
            m_byX.push_back(static_cast<int>(k));
    std::stable_sort(m_byX.begin(), m_byX.end(), [&](int a, int b) {
        return records[static_cast<size_t>(a)].x < records[static_cast<size_t>(b)].x;
    });
}

int CMapRecordIndex::Find(double x, double y) const
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return -1;
    // A record within the distance lies within it in x as well.
    const double from = x - kMatchDistance;
    auto it = std::lower_bound(m_byX.begin(), m_byX.end(), from,
                               [&](int k, double v) { return m_records[static_cast<size_t>(k)].x < v; });
    int best = -1;
    for (; it != m_byX.end(); ++it) {
        const MapRecord& m = m_records[static_cast<size_t>(*it)];
        if (m.x > x + kMatchDistance)
            break;
        if ((best < 0 || *it < best) && WithinMatch(m, x, y))
            best = *it;
    }
    return best;
}

int CMapRecordIndex::FindLinear(const std::vector<MapRecord>& records, double x, double y)
{
    for (size_t k = 0; k < records.size(); ++k)
        if (WithinMatch(records[k], x, y))
            return static_cast<int>(k);
    return -1;
}

// --- The driver -----------------------------------------------------------------------

int CAnalysisFile::GetThreadCount() const
{
    return m_threads > 0 ? m_threads : ChooseWorkerThreads();
}

bool CAnalysisFile::PrepareSections(int& failedCount)
{
    DebugPrint(2, "Processing analysis file");
    if (m_model)
        for (int s = 0; s < m_model->GetSectionCount(); ++s)
            if (CSection* section = m_model->GetSection(s))
                section->FreeResults();
    failedCount = 0;
    if (m_progress) {
        m_progress->SetText(FormatMessage(kPreparingText));
        m_progress->SetPos(0);
    }

    // The starts in order, up to the first section that fails; then the rest of
    // every started section on the workers. Each section's sayings are kept in its
    // logs and said when it is finished in order, the points as read written to
    // the section point file between them, as the serial run writes them.
    const int count = std::max(0, std::min(m_sectionCount, static_cast<int>(m_measRecords.size())));
    std::vector<SectionPreparation> preps(static_cast<size_t>(count));
    std::vector<CMessageLog> startLogs(static_cast<size_t>(count)), logs(static_cast<size_t>(count));
    std::vector<char> skipped(static_cast<size_t>(count), 0), prepared(static_cast<size_t>(count), 0);
    std::vector<int> failures(static_cast<size_t>(count), 0);
    int started = 0;
    bool startFailed = false;
    for (; started < count && !startFailed; ++started) {
        const auto i = static_cast<size_t>(started);
        CMessageCapture capture(startLogs[i]);
        bool skip = false;
        startFailed = !StartPreparation(started, preps[i], skip);
        skipped[i] = skip ? 1 : 0;
    }
    const int toFinish = startFailed ? started - 1 : started;

    // Records of one model section are prepared in turn: each builds that section.
    int threads = GetThreadCount();
    for (int i = 0; i < toFinish && threads > 1; ++i)
        for (int j = 0; j < i && threads > 1; ++j)
            if (!skipped[static_cast<size_t>(i)] && !skipped[static_cast<size_t>(j)] &&
                preps[static_cast<size_t>(i)].section == preps[static_cast<size_t>(j)].section)
                threads = 1;
    // The records as read: for the section point file, and, with several threads,
    // to put back those a worker took up after a section that fails.
    const bool bcs = m_flavor && m_flavor->m_options[CFlavorFile::OPT_SAVEBCD];
    std::vector<MeasRecord> asRead(bcs || threads > 1 ? static_cast<size_t>(toFinish) : 0);
    std::vector<char> worked(static_cast<size_t>(count), 0);

    auto work = [&](int index) {
        const auto i = static_cast<size_t>(index);
        if (skipped[i])
            return;
        if (!asRead.empty())
            asRead[i] = m_measRecords[i];
        worked[i] = 1;
        CMessageCapture capture(logs[i]);
        prepared[i] = FinishPreparation(preps[i], failures[i]) ? 1 : 0;
    };
    auto finish = [&](int index) {
        const auto i = static_cast<size_t>(index);
        startLogs[i].Replay(WriteTraceLine);
        // A section the point file cannot take is said, and the preparation goes on.
        if (bcs && !skipped[i] && !WriteBcsFile(index, asRead[i]))
            ShowMessage(kBcsNotWritten, {GetResultPath(".BCS"), asRead[i].m_name}, MessageKind::Warning);
        logs[i].Replay(WriteTraceLine);
        failedCount += failures[i];
        if (skipped[i])
            return true;
        if (!prepared[i]) {
            TakeError(logs[i]);
            return false;
        }
        if (m_progress)
            m_progress->SetPos(index + 1);
        return true;
    };
    if (!RunInOrder(toFinish, threads, work, finish)) {
        // What the serial run would not have touched after the failing section goes
        // back to how it was read, its section without results.
        int failing = 0;
        while (failing < toFinish && (skipped[static_cast<size_t>(failing)] || prepared[static_cast<size_t>(failing)]))
            ++failing;
        for (int j = failing + 1; j < toFinish; ++j) {
            const auto u = static_cast<size_t>(j);
            if (!worked[u])
                continue;
            m_measRecords[u] = asRead[u];
            preps[u].section->FreeResults();
        }
        return false;
    }
    if (startFailed) {
        CMessageLog& log = startLogs[static_cast<size_t>(toFinish)];
        log.Replay(WriteTraceLine);
        TakeError(log);
        return false;
    }
    return true;
}

bool CAnalysisFile::StartPreparation(int index, SectionPreparation& prep, bool& skip)
{
    MeasRecord& record = m_measRecords[static_cast<size_t>(index)];
    skip = record.m_pointCount < 10;
    if (skip)
        return true;
    CSection* section = FindModelSection(record.m_name);
    if (!section)
        return Fail(10131, {record.m_name, GetPathName()});
    DebugPrint(2, "Processing data from Section %s", section->GetName().c_str());

    prep.record = &record;
    prep.section = section;
    const int ts = FindToleranceSection(record.m_name);
    prep.tolerance = ts >= 0 ? &m_tolerances->m_sections[static_cast<size_t>(ts)] : nullptr;
    if (prep.tolerance) {
        prep.leSearchDistance = 1.5 * prep.tolerance->m_leChange;
        prep.teSearchDistance = 1.5 * prep.tolerance->m_teChange;
    }
    DebugPrint(3, "to start voff %f uoff %f", prep.leSearchDistance, prep.teSearchDistance);

    // Nominal anchors: the edge points, how far the edge windows reach from
    // them, and how far the nominal camber line starts inside them.
    const CCurve* nomMcl = section->GetCurve(CSection::kMeanCamber);
    const CCurve* leCurve = section->GetCurve(CSection::kLeadingEdge);
    if (UsableEdgeCurve(leCurve)) {
        double start[2];
        prep.nomLeParam = leCurve->GetRefParam();
        leCurve->Evaluate(prep.nomLePoint, prep.nomLeParam, nullptr, nullptr);
        leCurve->Evaluate(start, leCurve->GetStartParam(), nullptr, nullptr);
        prep.leSearchDistance = Distance(prep.nomLePoint, start, 2);
        if (nomMcl) {
            nomMcl->Evaluate(start, nomMcl->GetStartParam(), nullptr, nullptr);
            prep.leCamberDistance = Distance(prep.nomLePoint, start, 2);
        }
    }
    const CCurve* teCurve = section->GetCurve(CSection::kTrailingEdge);
    if (UsableEdgeCurve(teCurve)) {
        double start[2], end[2];
        prep.nomTeParam = teCurve->GetRefParam();
        teCurve->Evaluate(prep.nomTePoint, prep.nomTeParam, nullptr, nullptr);
        teCurve->Evaluate(start, teCurve->GetStartParam(), nullptr, nullptr);
        prep.teSearchDistance = Distance(prep.nomTePoint, start, 2);
        if (nomMcl) {
            nomMcl->Evaluate(end, nomMcl->GetEndParam(), nullptr, nullptr);
            prep.teCamberDistance = Distance(prep.nomTePoint, end, 2);
        }
    }
    DebugPrint(3, "second guess voff %f uoff %f", prep.leSearchDistance, prep.teSearchDistance);
    return true;
}

bool CAnalysisFile::FinishPreparation(SectionPreparation& prep, int& failedCount)
{
    MeasRecord& record = *prep.record;
    CSection* section = prep.section;
    SetStatusText(FormatText("%s %s - %s", FormatMessage(kSectionWord).c_str(), record.m_name.c_str(),
                             FormatMessage(kPreparingText).c_str()));
    if (section->GetProfile() && prep.nomLeParam != -1.0 && prep.nomTeParam != -1.0 &&
        !CompensateSection(prep, failedCount))
        return false;
    if (!prep.profile)
        return Fail(10185, {record.m_name, GetPathName()});

    if (!PrepareMeasuredWindows(prep))
        return false;
    DebugPrint(2, "End of Section");
    return true;
}

bool CAnalysisFile::CompensateSection(SectionPreparation& prep, int& failedCount)
{
    MeasRecord& record = *prep.record;
    CSection& section = *prep.section;
    if (!record.HoldsPoints())
        return Fail(10185, {record.m_name, GetPathName()});

    DebugPrint(3, "before CCompensate3D constructor");
    auto comp = std::make_unique<CCompensate3D>(record.m_pointCount, m_probeRadius, section.GetZ(),
                                                section.GetNoseType(), section.GetTailType(),
                                                record.m_hasVectors != 0);
    std::vector<DumpRecord> dumps;
    std::vector<MapRecord> maps;
    comp->SetInput(section.GetCompRecords(), &maps, &dumps, &section, m_flavor.get(), section.GetProfile(),
                   section.GetCurve(CSection::kMeanCamber));
    comp->SetEdges(prep.nomLeParam, prep.nomTeParam, record.m_lePoint.data(), record.m_tePoint.data(),
                   prep.leSearchDistance, prep.teSearchDistance, record.m_leBreakIndex, record.m_teBreakIndex);
    comp->SetPoints(record.m_x.data(), record.m_y.data(), record.m_z.data(), record.m_i.data(),
                    record.m_j.data());
    DebugPrint(3, "before CCompensate3D Calculate");
    const int result = comp->Calculate();
    DebugPrint(3, "after CCompensate3D Calculate");
    comp->GetResults(prep.meaLeParam, prep.meaTeParam, record.m_lePoint.data(), record.m_tePoint.data());
    prep.mcl = comp->GetMeasuredMcl();

    // Where a PARTIAL end's run is open, as measured: found again among the raw
    // points behind the compensated ones.
    bool hasNoseEnd = false, hasTailEnd = false;
    double noseEnd[2] = {0.0, 0.0}, tailEnd[2] = {0.0, 0.0};
    if (record.m_leBreakIndex > 0 && record.IsPointIndex(record.m_leBreakIndex)) {
        hasNoseEnd = true;
        noseEnd[0] = record.m_x[static_cast<size_t>(record.m_leBreakIndex)];
        noseEnd[1] = record.m_y[static_cast<size_t>(record.m_leBreakIndex)];
    }
    if (record.m_teBreakIndex > 0 && record.IsPointIndex(record.m_teBreakIndex)) {
        hasTailEnd = true;
        tailEnd[0] = record.m_x[static_cast<size_t>(record.m_teBreakIndex)];
        tailEnd[1] = record.m_y[static_cast<size_t>(record.m_teBreakIndex)];
    }

    if (result < 0)
        ++failedCount;
    if (result == 0)
        return true;  // no profile taken over: the caller fails the section

    // The compensated points replace the measured ones, so they must fit in
    // the record's arrays.
    const size_t capacity = std::min({record.m_x.size(), record.m_y.size(), record.m_rawX.size(),
                                      record.m_rawY.size(), record.m_rawZ.size()});
    if (dumps.size() > capacity) {
        DebugPrint(0, "Section %s: the compensation gave %d points, the record holds %d", record.m_name.c_str(),
                   static_cast<int>(dumps.size()), static_cast<int>(capacity));
        prep.mcl.reset();
        return Fail(10185, {record.m_name, GetPathName()});
    }
    record.m_pointCount = static_cast<int>(dumps.size());
    const CMapRecordIndex index(maps);
    for (int k = 0; k < record.m_pointCount; ++k) {
        const auto p = static_cast<size_t>(k);
        record.m_x[p] = dumps[p].x;
        record.m_y[p] = dumps[p].y;
        const int found = index.Find(record.m_x[p], record.m_y[p]);
        if (found < 0)
            continue;  // keeps the raw values it had
        const MapRecord& map = maps[static_cast<size_t>(found)];
        record.m_rawX[p] = map.rawX;
        record.m_rawY[p] = map.rawY;
        record.m_rawZ[p] = map.rawZ;
        if (hasNoseEnd && PointsMatch(noseEnd, map.rawX, map.rawY))
            prep.noseEndIndex = k;
        if (hasTailEnd && PointsMatch(tailEnd, map.rawX, map.rawY))
            prep.tailEndIndex = k;
    }
    prep.profile = comp->TakeResultProfile();
    return true;
}
