// Out-of-tolerance counts (NUMOUTTOL, PERCOUTTOL) and extreme points (EXTREME ..
// EXTREME4): the nominal points judged against their own bands, or the section fit's
// counts, and the farthest point of the nominal and the measured profile in a direction.
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

#include "airfoil/Section.h"
#include "analysis/AnalysisFile.h"
#include "geometry/Curve.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/Settings.h"

namespace {

enum Code : int { kNumOutTol = 61, kPercOutTol = 62, kExtreme = 63 };
enum ExtremeMethod : int { kXPlus = 0, kXMinus = 1, kYPlus = 2, kYMinus = 3, kAngle = 4 };

constexpr int kZoneFormNominal = 2;
constexpr double kExcludedMarker = 1.0;

// The extreme of curve c along d: its coordinate by the method; false when refused.
bool ExtremeValue(CCurve* c, const double* d, int method, double& value)
{
    if (!c)
        return false;
    double t = 0.0, p[3] = {0.0, 0.0, 0.0};
    if (!c->SearchExtremePoint(d, &t, p, 0.0, 0.0, false))
        return false;
    if (method == kXPlus || method == kXMinus)
        value = p[0];
    else if (method == kYPlus || method == kYMinus)
        value = p[1];
    else {
        const double origin[2] = {0.0, 0.0};
        value = ProjectOnLine(origin, d, p);
    }
    return true;
}

}  // namespace

bool CAnalysisFile::CountNominalPointsOut(int row, const CSection& section, bool zavRule, int& taking,
                                          int& out) const
{
    taking = out = 0;
    if (!HasNominalPointDeviations(row, section))
        return false;
    const std::vector<double>& dev = m_nomPointDev[static_cast<size_t>(row)];
    const bool zav = zavRule && CustomerID == "ZAV";
    for (int i = 0; i < section.GetNominalPointCount(); ++i) {
        double a = 0.0, b = 0.0;
        if (!section.GetNominalTolerance(i, a, b))
            continue;
        if (zav && a < -0.9 && b > 0.9)
            a = b = 0.0;
        const double d = dev[static_cast<size_t>(i)];
        if (!(b > a) || d == kExcludedMarker)
            continue;
        ++taking;
        if (a - m_expandTol > d || b + m_expandTol < d)
            ++out;
    }
    return true;
}

bool CAnalysisFile::CalcOutOfTolCell(CellContext& c)
{
    CAnalysisCell& cell = *c.cell;
    CSection& s = *c.section;
    cell.m_nominal = 0.0;

    if (c.code == kNumOutTol || c.code == kPercOutTol) {
        cell.m_decimals = c.code == kNumOutTol ? 0 : 1;
        if (m_flavor->m_options[CFlavorFile::OPT_ZONEFORM] == kZoneFormNominal) {
            int taking = 0, out = 0;
            if (!CountNominalPointsOut(c.row, s, c.code == kNumOutTol, taking, out) || taking < 1)
                return false;
            cell.m_actual = c.code == kNumOutTol ? out : 100.0 * out / taking;
            cell.m_valid = 1;
            return true;
        }
        // Other zone forms: only the share, from the fit's own counts (unset without a fit).
        if (c.code == kNumOutTol || !(c.fitCounts[1] > 0.0))
            return false;
        cell.m_actual = 100.0 * c.fitCounts[0] / c.fitCounts[1];
        cell.m_valid = 1;
        return true;
    }

    // EXTREME .. EXTREME4.
    double d[2] = {0.0, 0.0};
    switch (c.method) {
    case kXPlus: d[0] = 1.0; break;
    case kXMinus: d[0] = -1.0; break;
    case kYPlus: d[1] = 1.0; break;
    case kYMinus: d[1] = -1.0; break;
    case kAngle: {
        // An angle not given has no direction.
        const double angle = c.tolerance->m_extremeAng[static_cast<size_t>(c.code - kExtreme)];
        if (!ToleranceRecord::IsSet(angle))
            return false;
        const double a = angle * std::numbers::pi / 180.0;
        d[0] = std::cos(a);
        d[1] = std::sin(a);
        break;
    }
    default: return false;
    }
    double nominal = 0.0, actual = 0.0;
    if (!ExtremeValue(s.GetProfile(), d, c.method, nominal) ||
        !ExtremeValue(s.GetMeasuredProfile(), d, c.method, actual))
        return false;
    cell.m_nominal = nominal;
    cell.m_actual = actual;
    cell.m_valid = 1;
    return true;
}
