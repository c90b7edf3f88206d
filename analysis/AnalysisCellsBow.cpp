// Bow and contour characteristics. Bow: how far the row's bow point lies off the
// straight line joining the ROOTSECT and TIPSECT bow points, interpolated by
// section height. Contour: the spread of the fit's deviations in one zone.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "analysis/AnalysisFile.h"
#include "geometry/PlaneGeometry.h"

namespace {

enum Code : int { kBowX = 0, kBowY = 1, kBowT = 2, kLeCont = 3, kTeCont = 4, kCvCont = 5, kCcCont = 6 };

// Method word of the bow codes: bit 0 DLB, bits 1-2 the side (CENTROID counts as STACK).
constexpr int kDlbBit = 1;
constexpr int kSideCentroid = 3;

bool IsSet(double v) { return v > -1e19; }
bool IsSet(const std::array<double, 3>& p) { return IsSet(p[0]) && IsSet(p[1]) && IsSet(p[2]); }

double TwiceRadius(const std::array<double, 3>& p) { return 2.0 * std::hypot(p[0], p[1]); }

}  // namespace

bool CAnalysisFile::CalcBowCell(CellContext& c)
{
    const int method = std::max(c.method, 0);
    const bool dlb = (method & kDlbBit) != 0;
    int side = (method >> 1) & 3;
    if (side == kSideCentroid)
        side = 0;
    const bool sideOption = side != 0;
    const bool total = c.code == kBowT;
    CAnalysisCell& cell = *c.cell;

    // The six values of the code: root, tip and row, measured (u) and nominal (v).
    auto value = [&](const std::array<double, 3>& p) {
        if (c.code == kBowX)
            return p[0];
        if (c.code == kBowY)
            return p[1];
        if (!sideOption)
            return TwiceRadius(p);
        const double a = m_tolerances->m_bowPlaneAngle * std::numbers::pi / 180.0;
        const double origin[2] = {m_tolerances->m_bowPlaneY, m_tolerances->m_bowPlaneX};
        const double direction[2] = {std::cos(a), std::sin(a)};
        return ProjectOnLine(origin, direction, p.data());
    };
    // A plane that missed a side curve leaves its point unset: no value from it.

    if (c.modelSection == m_rootSection) {
        if (!m_hasRootRow || (dlb && !IsSet(m_rootBowPoint)) ||
            (dlb && sideOption && !IsSet(m_rootNomBowPoint)))
            return false;
        cell.m_nominal = sideOption && dlb ? value(m_rootNomBowPoint) : 0.0;
        cell.m_actual = dlb ? value(m_rootBowPoint) : 0.0;
        cell.m_valid = 1;
        return true;
    }
    if (c.modelSection == m_tipSection) {
        if (!m_hasRootRow || !m_hasTipRow)
            return false;
        if (dlb && (!IsSet(m_rootBowPoint) || !IsSet(m_tipBowPoint)))
            return false;
        const bool nominalDiff = sideOption && dlb && !total;
        if (nominalDiff && (!IsSet(m_rootNomBowPoint) || !IsSet(m_tipNomBowPoint)))
            return false;
        cell.m_nominal = nominalDiff ? value(m_tipNomBowPoint) - value(m_rootNomBowPoint) : 0.0;
        if (!dlb)
            cell.m_actual = 0.0;
        else if (total)
            cell.m_actual =
                2.0 * std::hypot(m_tipBowPoint[0] - m_rootBowPoint[0], m_tipBowPoint[1] - m_rootBowPoint[1]);
        else
            cell.m_actual = value(m_tipBowPoint) - value(m_rootBowPoint);
        cell.m_valid = 1;
        return true;
    }

    if (!m_hasRootRow || !m_hasTipRow || !m_rowHasFit)
        return false;
    if (!IsSet(m_rootBowPoint) || !IsSet(m_tipBowPoint) || !IsSet(m_rowBowPoint))
        return false;
    // Root and tip at one height give no line to interpolate along.
    const double height = m_tipBowPoint[2] - m_rootBowPoint[2];
    if (height == 0.0)
        return false;
    const double t = (m_rowBowPoint[2] - m_rootBowPoint[2]) / height;
    const double u1 = value(m_rootBowPoint), u2 = value(m_tipBowPoint), u3 = value(m_rowBowPoint);
    if (sideOption) {
        if (!IsSet(m_rootNomBowPoint) || !IsSet(m_tipNomBowPoint) || !IsSet(m_rowNomBowPoint))
            return false;
        const double nominalHeight = m_tipNomBowPoint[2] - m_rootNomBowPoint[2];
        if (nominalHeight == 0.0)
            return false;
        const double tn = (m_rowNomBowPoint[2] - m_rootNomBowPoint[2]) / nominalHeight;
        const double v1 = value(m_rootNomBowPoint), v2 = value(m_tipNomBowPoint), v3 = value(m_rowNomBowPoint);
        cell.m_nominal = v3 - v1 - (v2 - v1) * tn;
        cell.m_actual = u3 - u1 - (u2 - u1) * t;
    } else if (total) {
        cell.m_nominal = 0.0;
        const double x = m_rootBowPoint[0] + (m_tipBowPoint[0] - m_rootBowPoint[0]) * t;
        const double y = m_rootBowPoint[1] + (m_tipBowPoint[1] - m_rootBowPoint[1]) * t;
        cell.m_actual = 2.0 * std::hypot(m_rowBowPoint[0] - x, m_rowBowPoint[1] - y);
    } else {
        cell.m_nominal = 0.0;
        cell.m_actual = u3 - (u1 + (u2 - u1) * t);
    }
    cell.m_valid = 1;
    return true;
}

bool CAnalysisFile::CalcContourCell(CellContext& c)
{
    int zone = 0;
    switch (c.code) {
    case kLeCont:
        if (c.section->GetNoseType() == CSection::kPartialEnd)
            return false;
        zone = CSection::kRegionLE;
        break;
    case kTeCont:
        if (c.section->GetTailType() == CSection::kPartialEnd)
            return false;
        zone = CSection::kRegionTE;
        break;
    case kCvCont:
        zone = CSection::kRegionCV;
        break;
    case kCcCont:
        zone = CSection::kRegionCC;
        break;
    default:
        return false;
    }
    // The zone statistics exist only with a fit of the calculation's group.
    if (!c.fit)
        return false;
    c.cell->m_nominal = 0.0;
    c.cell->m_actual = c.zoneRange[zone];
    c.cell->m_valid = 1;
    return true;
}
