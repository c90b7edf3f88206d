// The stock list: the stock of every section with a stock calculator at each station
// along the camber line, judged against its zone's tolerances; and for customer QOT
// the deviation list: the measured profile's deviation at evenly spaced points of each
// side and edge under the calculator's transforms, judged against the side and edge
// tolerances of the tolerance file.
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "airfoil/MclStock.h"
#include "airfoil/Section.h"
#include "analysis/AnalysisFile.h"
#include "datafiles/ParserFile.h"
#include "geometry/Settings.h"
#include "output/OutputFiles.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"

namespace {

constexpr int kConcaveText = 10005;
constexpr int kConvexText = 10006;
constexpr int kLeadingEdgeText = 10122;
constexpr int kTrailingEdgeText = 10123;
constexpr double kFacingFailed = 1000.0;

const char* StationLabel(int zone) { return zone == 2 ? "LE" : zone == 3 ? "TE" : "CV/CC"; }

bool OutOf(double value, double minus, double plus) { return value < minus || value > plus; }

// A stale list of an earlier run would be taken for this run's: it goes, unless it is an input.
void RemoveStaleList(CAnalysisFile& analysis, const std::string& path)
{
    if (!analysis.FindReplacedInput(path).empty())
        return;
    // Asked first: in a read-only folder removing an absent file fails with EACCES or
    // EROFS, though there is nothing to remove.
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR))
        return;
    if (std::remove(path.c_str()) != 0 && errno != ENOENT)
        AddOutputFailure(analysis, path, std::strerror(errno));
}

// One zone of the deviation list: its nominal curve, label, sampling, step and tolerances.
struct DeviationZone {
    int curve;
    int label;
    int samples;
    int stockZone;      // the calculator's zone of the step and transform
    int codes[2];       // tolerance record: first choice, else second
};

constexpr DeviationZone kZones[] = {
    {CSection::kSideA, kConvexText, 1000, 0, {53, 54}},
    {CSection::kSideB, kConcaveText, 500, 0, {55, 56}},
    {CSection::kLeadingEdge, kLeadingEdgeText, 500, 2, {57, 58}},
    {CSection::kTrailingEdge, kTrailingEdgeText, 500, 3, {59, 60}},
};

const ToleranceRecord* QualifyingRecord(const CToleranceSection& t, const DeviationZone& zone)
{
    for (const int code : zone.codes) {
        const ToleranceRecord& r = t.m_tolerances[static_cast<size_t>(code)];
        if (r.m_minusTol >= -1e10 && r.m_plusTol >= -1e10)
            return &r;
    }
    return nullptr;
}

double StepOf(const CMclStock& stock, int zone)
{
    return zone == 2 ? stock.GetLeStep() : zone == 3 ? stock.GetTeStep() : stock.GetMidStep();
}

// The points of one zone; false when the zone is left out.
bool WriteDeviationZone(CTextFile& file, CSection& section, const CMclStock& stock, const CToleranceSection& t,
                        const DeviationZone& zone)
{
    const CCurve* curve = section.GetCurve(zone.curve);
    const CCurve* profile = section.GetProfile();
    CCurve* measured = section.GetMeasuredProfile();
    const ToleranceRecord* record = QualifyingRecord(t, zone);
    const double step = StepOf(stock, zone.stockZone);
    if (!curve || !profile || !measured || !record || !(step > 0.0))
        return false;
    const double a = curve->GetStartParam(), b = curve->GetEndParam();
    const double length = curve->GetSampledLength(zone.samples, a, b);
    const double steps = std::floor(length / step);
    // A count no profile could hold means a broken curve, not a zone to list.
    if (!(steps >= 0.0) || steps > 1e7)
        return false;
    const int n = static_cast<int>(steps);
    const double spacing = n > 0 ? length / n : 0.0;
    const std::string label = FormatMessage(zone.label);
    const double minus = record->m_minusTol, plus = record->m_plusTol;

    const CTransform* saved = measured->GetTransform();
    measured->SetTransform(stock.GetZoneTransform(zone.stockZone));
    double param = a;
    for (int v = 0; v <= n; ++v) {
        bool last = v == n;
        if (v > 0) {
            double moved[2];
            profile->GetPointAtLength(&param, spacing, moved, 500);
            if (param >= b)
                last = true;
        }
        if (last)
            param = b;
        double N[2] = {0.0, 0.0}, d[2] = {0.0, 0.0};
        profile->Evaluate(N, param, d, nullptr);
        double m[2] = {d[1], -d[0]};
        const double norm = std::hypot(m[0], m[1]);
        if (norm > 0.0) {
            m[0] /= norm;
            m[1] /= norm;
        }
        double M[2] = {N[0], N[1]}, tm = 0.0;
        if (measured->ClosestPointFacing(N, m, M, &tm, nullptr, 0.0, 0.0, 800, 0) > kFacingFailed)
            measured->ClosestPoint(N, M, &tm, nullptr, 0.0, 0.0, 800);
        const double dev = (M[0] - N[0]) * m[0] + (M[1] - N[1]) * m[1];
        FilePrintf(file, "%d, %s, %f, %f, %f, %f, %f, %s\n", v + 1, label.c_str(), N[0], N[1], dev, minus, plus,
                   OutOf(dev, minus, plus) ? "OUT" : "");
        if (last)
            break;
    }
    measured->SetTransform(saved);
    return true;
}

}  // namespace

void CAnalysisFile::WriteStackFile()
{
    const std::string path = GetResultFilePath(*this, ".STK");
    std::vector<const CSection*> withStock;
    const int sections = m_model ? m_model->GetSectionCount() : 0;
    for (int s = 0; s < sections; ++s)
        if (const CSection* section = m_model->GetSection(s); section && section->GetMclStock())
            withStock.push_back(section);
    if (withStock.empty()) {
        RemoveStaleList(*this, path);
        return;
    }
    CTextFile file;
    if (!OpenResultFile(*this, path, CTextFile::Mode::Write, file))
        return;
    for (const CSection* section : withStock) {
        const CMclStock& stock = *section->GetMclStock();
        FilePrintf(file, "%s %d\n", section->GetName().c_str(), stock.GetCount());
        for (int i = 0; i < stock.GetCount(); ++i) {
            const int zone = stock.GetZone(i) == 2 || stock.GetZone(i) == 3 ? stock.GetZone(i) : 0;
            const double value = stock.GetStock(i);
            // A station the calculation could not place keeps its line, without values.
            if (value <= CMclStock::kUnsetStock) {
                FilePrintf(file, "%d, %s, , , , \n", i + 1, StationLabel(zone));
                continue;
            }
            const double minus = stock.GetMinusTolerance(zone), plus = stock.GetPlusTolerance(zone);
            FilePrintf(file, "%d, %s, %f, %f, %f, %s\n", i + 1, StationLabel(zone), value, minus, plus,
                       OutOf(value, minus, plus) ? "OUT" : "");
        }
    }
    CloseResultFile(*this, file);
    if (CustomerID == "QOT")
        WriteDeviationFile();
}

void CAnalysisFile::WriteDeviationFile()
{
    const std::string path = GetResultFilePath(*this, ".DEV");
    CTextFile file;
    if (!OpenResultFile(*this, path, CTextFile::Mode::Write, file))
        return;
    bool anyZone = false;
    const int sections = m_model ? m_model->GetSectionCount() : 0;
    for (int s = 0; s < sections; ++s) {
        CSection* section = m_model->GetSection(s);
        const CMclStock* stock = section ? section->GetMclStock() : nullptr;
        if (!stock)
            continue;
        const int toleranceIndex = FindToleranceSection(section->GetName());
        if (toleranceIndex < 0 || !section->GetMeasuredProfile())
            continue;
        FilePrintf(file, "%s\n", section->GetName().c_str());
        const CToleranceSection& t = m_tolerances->m_sections[static_cast<size_t>(toleranceIndex)];
        for (const DeviationZone& zone : kZones)
            anyZone = WriteDeviationZone(file, *section, *stock, t, zone) || anyZone;
    }
    if (!anyZone) {
        file.Abandon();
        RemoveStaleList(*this, path);
        return;
    }
    CloseResultFile(*this, file);
}
