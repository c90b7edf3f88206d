#include "geometry/FormZone.h"

#include <algorithm>

#include "geometry/Curve.h"
#include "geometry/PlaneGeometry.h"

namespace {
constexpr double kUnset = -1e20;
}

CFormZone::CFormZone()
    : m_leTol{kUnset, kUnset},
      m_midTol{kUnset, kUnset},
      m_teTol{kUnset, kUnset},
      m_chordTol{kUnset, kUnset},
      m_leParam(kUnset),
      m_teParam(kUnset),
      m_leChange(kUnset),
      m_teChange(kUnset)
{
}

CFormZone::~CFormZone() = default;

void CFormZone::SetTolerances(double leFirst, double leSecond, double midFirst, double midSecond,
                              double teFirst, double teSecond, double chordFirst, double chordSecond)
{
    m_leTol[0] = leFirst;
    m_leTol[1] = leSecond;
    m_midTol[0] = midFirst;
    m_midTol[1] = midSecond;
    m_teTol[0] = teFirst;
    m_teTol[1] = teSecond;
    m_chordTol[0] = chordFirst;
    m_chordTol[1] = chordSecond;
}

void CFormZone::SetEdgeData(double leChange, double teChange, double leParam, double teParam,
                            bool squareTE, double squareWidth)
{
    m_leChange = leChange;
    m_teChange = teChange;
    m_leParam = leParam;
    m_teParam = teParam;
    m_squareTE = squareTE;
    m_squareWidth = squareWidth;
}

void CFormZone::SetCurves(const CCurve* profile, const CCurve* meanCamberLine)
{
    m_profile = profile;
    m_meanCamberLine = meanCamberLine;
}

int CFormZone::GetDeviation(const double* point, double* closest, double& deviation, int /*index*/)
{
    if (!m_inner || !m_outer)
        return 0;
    double q[2], d1[2], t = 0.0;
    double dist = m_outer->ClosestPoint(point, q, &t, d1, 0.0, 0.0, 2000);
    const double n[2] = {d1[1], -d1[0]};
    const double w[2] = {point[0] - q[0], point[1] - q[1]};
    if (DotProduct(w, n, 2) > 0.0) {
        closest[0] = q[0];
        closest[1] = q[1];
        deviation = dist;
        m_maxDeviation = std::max(m_maxDeviation, dist);
        return 1;
    }
    // The inner boundary's point facing the same way as the outer one's.
    double qi[2], di[2], ti = 0.0;
    dist = m_inner->ClosestPointFacing(point, n, qi, &ti, di, 0.0, 0.0, 2000, 0);
    if (dist > 1000.0)
        dist = m_inner->ClosestPoint(point, qi, &ti, di, 0.0, 0.0, 2000);
    const double ni[2] = {di[1], -di[0]};
    const double wi[2] = {point[0] - qi[0], point[1] - qi[1]};
    if (DotProduct(wi, ni, 2) < 0.0) {
        closest[0] = qi[0];
        closest[1] = qi[1];
        deviation = -dist;
        m_minDeviation = std::min(m_minDeviation, -dist);
        return 1;
    }
    return 0;
}
