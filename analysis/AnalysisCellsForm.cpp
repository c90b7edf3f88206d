// Form and zone extremes (MINFORM .. TEMAX): the section fit's zone statistics, or the
// points judged against a variable zone that is attached to the fit once and reused by
// every later cell of that fit, or the nominal points' own tolerance bands.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "airfoil/Section.h"
#include "airfoil/ToleranceZone.h"
#include "analysis/AnalysisFile.h"
#include "geometry/BestFit.h"
#include "geometry/FormZone.h"
#include "geometry/Settings.h"
#include "platform/Messages.h"

namespace {

enum Code : int { kMinForm = 51, kMaxForm = 52, kLeMin = 57, kLeMax = 58, kTeMin = 59, kTeMax = 60 };
enum Method : int { kVariable = 1, kNomFile = 2, kVarFile = 3 };

// The zone excess when no point lies outside the zone on the code's side.
constexpr double kNoExcess = 1e20;
// The deviation marking a nominal point excluded inside a PARTIAL end.
constexpr double kExcludedMarker = 1.0;
// How far the NOMFILE band lies beyond the extremes, so that it holds them exactly
// when no point is out.
constexpr double kBandMargin = 0.001;

// Boundary points of the variable form zone: LE, TE and each side.
constexpr int kFormZoneLePoints = 90;
constexpr int kFormZoneTePoints = 90;
constexpr int kFormZoneSidePoints = 80;
constexpr int kEnvelopePoints = 30;
// Side lists of the form-zone side file are used only when both are longer.
constexpr int kVtlMinPoints = 20;
constexpr int kSideFileUtf16Text = 10887;

// A zone's own band replaces the tolerance: the cell carries how far the zone's
// deviations pass it on the code's side, or no excess.
void SetZoneExcess(CAnalysisCell& cell, bool isMin, double low, double high)
{
    cell.m_extra = kNoExcess;
    cell.m_minusTol = cell.m_plusTol = 0.0;
    if (isMin && low < 0.0)
        cell.m_extra = low;
    if (!isMin && high > 0.0)
        cell.m_extra = high;
}

double ChordOf(const CCurve& c)
{
    double a[2], b[2];
    c.Evaluate(a, c.GetStartParam(), nullptr, nullptr);
    c.Evaluate(b, c.GetEndParam(), nullptr, nullptr);
    return std::hypot(b[0] - a[0], b[1] - a[1]);
}

// The variable form zone from the tolerance section's bands; null when it cannot be built.
std::unique_ptr<CFormZone> BuildVariableZone(const CSection& s, const CToleranceSection& t)
{
    const CCurve* le = s.GetCurve(CSection::kLeadingEdge);
    const CCurve* te = s.GetCurve(CSection::kTrailingEdge);
    const CCurve* mcl = s.GetCurve(CSection::kMeanCamber);
    const CCurve* profile = s.GetProfile();
    if (!le || !te || !mcl || !profile)
        return nullptr;
    auto zone = std::make_unique<CFormZone>();
    const bool square = s.GetTailType() == CSection::kSquareEnd;
    zone->SetEdges(t.m_leChange, t.m_teChange, le->GetRefParam(), te->GetRefParam(), square,
                   square ? ChordOf(*te) : 0.0);
    zone->SetTolerances(t.m_leVarTol[0], t.m_leVarTol[1], t.m_midVarTol[0], t.m_midVarTol[1], t.m_teVarTol[0],
                        t.m_teVarTol[1], t.m_chordVarTol[0], t.m_chordVarTol[1]);
    zone->SetCurves(profile, mcl);
    if (!zone->Build(kFormZoneLePoints, kFormZoneTePoints, kFormZoneSidePoints))
        return nullptr;
    return zone;
}

// The form zone of the side file's two lists, or else of the nominal points' bands;
// utf16 tells whether the side file is there but UTF-16 text.
std::unique_ptr<CFormZone> BuildFileZone(const CSection& s, const std::string& vtlPath, bool& utf16)
{
    utf16 = false;
    const CCurve* mcl = s.GetCurve(CSection::kMeanCamber);
    const CCurve* profile = s.GetProfile();
    if (!mcl || !profile)
        return nullptr;
    auto zone = std::make_unique<CFormZone>();
    zone->SetCurves(profile, mcl);
    int n1 = 0, n2 = 0;
    std::vector<double> x1, y1, x2, y2;
    ReadVtlFile(vtlPath, s.GetName(), n1, x1, y1, n2, x2, y2, &utf16);
    const int built = n1 > kVtlMinPoints && n2 > kVtlMinPoints
                          ? zone->BuildFromLists(n1, x1.data(), y1.data(), n2, x2.data(), y2.data())
                          : zone->BuildFromSection(s);
    if (!built)
        return nullptr;
    return zone;
}

// The LE envelope: the "LE_VARTOL" band at the LE point, "MID_VARTOL" at the window's ends.
std::unique_ptr<CToleranceZone> BuildLeEnvelope(const CSection& s, const CToleranceSection& t)
{
    const CCurve* le = s.GetCurve(CSection::kLeadingEdge);
    const CCurve* profile = s.GetProfile();
    if (!le || !profile)
        return nullptr;
    auto zone = std::make_unique<CToleranceZone>();
    zone->SetParameters(le->GetStartParam(), le->GetEndParam(), le->GetRefParam());
    zone->SetTolerances(t.m_leVarTol[0], t.m_leVarTol[1], t.m_midVarTol[0], t.m_midVarTol[1]);
    zone->SetCurve(profile);
    if (!zone->Build(kEnvelopePoints))
        return nullptr;
    return zone;
}

}  // namespace

bool CAnalysisFile::HasNominalPointDeviations(int row, const CSection& section) const
{
    // The deviations are made under the row's group-0 fit; without it they are only zeros.
    if (row < 0 || static_cast<size_t>(row) >= m_nomPointDev.size() ||
        static_cast<size_t>(row) >= m_rowFitIndex.size())
        return false;
    const size_t r = static_cast<size_t>(row);
    const int n = section.GetNominalPointCount();
    return n > 0 && m_nomPointDev[r].size() == static_cast<size_t>(n) && section.GetBestFit(m_rowFitIndex[r][0]);
}

bool CAnalysisFile::CalcFormCell(CellContext& c)
{
    CAnalysisCell& cell = *c.cell;
    const CSection& s = *c.section;
    const CToleranceSection& t = *c.tolerance;
    cell.m_nominal = 0.0;
    const bool isMin = c.code == kMinForm || c.code == kLeMin;

    if (c.code == kMinForm || c.code == kMaxForm) {
        if (c.method == kNomFile) {
            c.ownTolerance = true;
            // Checked before any point is read: without them there is nothing to judge.
            if (!HasNominalPointDeviations(c.row, s))
                return false;
            const std::vector<double>& dev = m_nomPointDev[static_cast<size_t>(c.row)];
            const bool zav = CustomerID == "ZAV";
            bool any = false;
            int out = 0;
            double lowest = 0.0, highest = 0.0;
            for (int i = 0; i < s.GetNominalPointCount(); ++i) {
                double a = 0.0, b = 0.0;
                if (!s.GetNominalTolerance(i, a, b))
                    continue;
                if (zav && a < -0.9 && b > 0.9)
                    a = b = 0.0;
                const double d = dev[static_cast<size_t>(i)];
                if (!(b > a) || d == kExcludedMarker)
                    continue;
                if (!any) {
                    lowest = highest = d;
                    any = true;
                } else {
                    if (d < lowest)
                        lowest = d;
                    if (d > highest)
                        highest = d;
                }
                if (c.code == kMinForm ? a - m_expandTol > d : b + m_expandTol < d)
                    ++out;
            }
            if (!any)
                return false;
            cell.m_valid = 1;
            cell.m_actual = c.code == kMinForm ? lowest : highest;
            if (out == 0) {
                cell.m_minusTol = lowest - kBandMargin;
                cell.m_plusTol = highest + kBandMargin;
            } else if (c.code == kMinForm) {
                cell.m_minusTol = lowest + kBandMargin;
                cell.m_plusTol = highest;
            } else {
                cell.m_minusTol = lowest;
                cell.m_plusTol = highest - kBandMargin;
            }
            return true;
        }
        if (!c.fit)
            return false;
        if (c.method == kVariable || c.method == kVarFile) {
            double low = 0.0, high = 0.0;
            if (c.fit->GetFormZone()) {
                c.ownTolerance = true;
                c.fit->GetFormZoneRange(low, high);
            } else {
                bool utf16 = false;
                const std::string vtl = c.method == kVariable ? std::string() : GetVtlFilePath();
                std::unique_ptr<CFormZone> zone =
                    c.method == kVariable ? BuildVariableZone(s, t) : BuildFileZone(s, vtl, utf16);
                // A side file saved as UTF-16 is there but read as none: said, as every
                // reader says it (a missing side file is no fault: the bands stand in).
                if (utf16 && !m_sideFileUtf16Said) {
                    m_sideFileUtf16Said = true;
                    ShowMessage(kSideFileUtf16Text, {vtl}, MessageKind::Warning);
                }
                if (!zone)
                    return false;
                c.ownTolerance = true;
                c.fit->SetFormZone(std::move(zone));
                c.fit->CalcFormZoneDeviations(low, high);
            }
            SetZoneExcess(cell, isMin, low, high);
            double actual = isMin ? 1e20 : -1e20;
            for (int z = 0; z < 4; ++z) {
                if (isMin && c.zoneMin[z] < actual)
                    actual = c.zoneMin[z];
                if (!isMin && c.zoneMax[z] > actual)
                    actual = c.zoneMax[z];
            }
            cell.m_actual = actual;
            cell.m_valid = 1;
            return true;
        }
        // CONSTANT, and any other method word: the two sides only.
        cell.m_actual = isMin ? std::min(c.zoneMin[0], c.zoneMin[1]) : std::max(c.zoneMax[0], c.zoneMax[1]);
        cell.m_valid = 1;
        return true;
    }

    if (!c.fit)
        return false;
    if ((c.code == kLeMin || c.code == kLeMax) && s.GetNoseType() == CSection::kPartialEnd)
        return false;
    if ((c.code == kTeMin || c.code == kTeMax) && s.GetTailType() == CSection::kPartialEnd)
        return false;
    if ((c.code == kLeMin || c.code == kLeMax) && c.method == kVariable) {
        if (s.GetNoseType() != CSection::kRoundEnd)
            return false;
        double low = 0.0, high = 0.0;
        if (c.fit->GetToleranceZone()) {
            c.ownTolerance = true;
            c.fit->GetToleranceZoneRange(low, high);
        } else {
            std::unique_ptr<CToleranceZone> zone = BuildLeEnvelope(s, t);
            if (!zone)
                return false;
            c.ownTolerance = true;
            c.fit->SetToleranceZone(std::move(zone));
            c.fit->CalcToleranceZoneDeviations(low, high);
        }
        SetZoneExcess(cell, isMin, low, high);
    }
    // CVMIN .. TEMAX: zone z = (code - 53) / 2, minima on the odd codes.
    const int zone = (c.code - 53) / 2;
    cell.m_actual = (c.code % 2 == 1) ? c.zoneMin[zone] : c.zoneMax[zone];
    cell.m_valid = 1;
    return true;
}
