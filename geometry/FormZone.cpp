/*
 * Builds an inner and an outer closed boundary around a nominal profile and reports how far a
 * point lies outside them. There are three ways to build them. Build offsets profile points by
 * tolerance pairs that vary along the profile, and cuts the profile at points found on the mean
 * camber line. BuildFromSection offsets the section's nominal points by their own tolerances.
 * BuildFromLists fits two given point lists. Each way fills m_bandX/m_bandY and fits the two
 * curves through FitBoundary. GetDeviation then tests a point against the outer curve first and
 * the inner curve second, and keeps a running minimum and maximum of the deviations.
 */
#include "geometry/FormZone.h"

#include <algorithm>
#include <cmath>

#include "geometry/Curve.h"
#include "geometry/NominalPointSource.h"
#include "geometry/NurbCurve.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/SettingDefaults.h"
#include "geometry/Settings.h"

namespace {
// Marks a value that has not been set; Build treats m_leChange or m_leTol[0] below -1e10 as
// "SetEdgeData or SetTolerances never called".
constexpr double kUnset = -1e20;

// Right-hand unit normal (d.y, -d.x) / |d| of a tangent.
void RightNormal(const double* d, double* n)
{
    // A zero-length tangent gives the normal (0, 0), so an offset along it leaves the point where
    // it is.
    const double len = std::hypot(d[0], d[1]);
    n[0] = len > 0.0 ? d[1] / len : 0.0;
    n[1] = len > 0.0 ? -d[0] / len : 0.0;
}

void UnitTangent(const CCurve& curve, double t, double* u)
{
    double p[2], d[2] = {0.0, 0.0};
    curve.Evaluate(p, t, d, nullptr);
    Normalize(u, d, 2);
}
}  // namespace

// Every tolerance, edge parameter and change distance starts at kUnset, so Build refuses to run
// until the setters have been called.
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
    // The outer curve's right normal at its closest point decides the side: a positive dot product
    // means the point lies beyond the outer boundary, and the deviation is the plain distance.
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
    // The search on the inner curve is steered by the outer normal n, so that both boundaries are
    // measured across the same part of the profile.
    dist = m_inner->ClosestPointFacing(point, n, qi, &ti, di, 0.0, 0.0, 2000, 0);
    // When the facing search returns a distance above 1000, the plain closest point on the inner
    // curve is used instead.
    if (dist > 1000.0)
        dist = m_inner->ClosestPoint(point, qi, &ti, di, 0.0, 0.0, 2000);
    const double ni[2] = {di[1], -di[0]};
    const double wi[2] = {point[0] - qi[0], point[1] - qi[1]};
    // The point counts as inside the inner boundary only when it lies on the negative side of the
    // inner curve's right normal. A point between the two curves returns 0 and leaves both outputs
    // unchanged.
    if (DotProduct(wi, ni, 2) < 0.0) {
        closest[0] = qi[0];
        closest[1] = qi[1];
        deviation = -dist;
        m_minDeviation = std::min(m_minDeviation, -dist);
        return 1;
    }
    return 0;
}

bool CFormZone::GetBandPoint(int band, int i, double& x, double& y) const
{
    // The range check is against the size of that band's list, which can differ between bands
    // after BuildFromLists.
    if (band < 0 || band > 1 || i < 0 || i >= static_cast<int>(m_bandX[band].size()))
        return false;
    x = m_bandX[band][i];
    y = m_bandY[band][i];
    return true;
}

void CFormZone::ResizeBands(int count)
{
    for (int k = 0; k < 2; ++k) {
        // The lists are only ever grown, never shrunk, so points written by earlier FillBand calls
        // survive.
        if (static_cast<int>(m_bandX[k].size()) < count) {
            m_bandX[k].resize(static_cast<std::size_t>(count), 0.0);
            m_bandY[k].resize(static_cast<std::size_t>(count), 0.0);
        }
    }
    m_pointCount = std::max(m_pointCount, count);
}

std::unique_ptr<CCurve> CFormZone::FitBoundary(std::vector<double> x, std::vector<double> y, uint8_t units,
                                               bool filter)
{
    // Only the common length of x and y is used, so extra entries in the longer list are ignored.
    const int n = static_cast<int>(std::min(x.size(), y.size()));
    auto curve = std::make_unique<CNurbCurve>(n, x.data(), y.data(), nullptr, units, 1, 0,
                                              filter ? 1 : 0, 0.0, nullptr, 0, 0, 0.0, 0);
    if (!curve->IsValid())
        return nullptr;
    return curve;
}

int CFormZone::Build(int nLE, int nTE, int nSide)
{
    // Needs both curves, the edge data and the tolerances, plus at least one LE point, one TE
    // point and two points per side.
    if (!m_profile || !m_meanCamberLine || m_leChange < -1e10 || m_leTol[0] < -1e10)
        return 0;
    if (nLE < 1 || nTE < 1 || nSide < 2)
        return 0;
    const int N = nLE + nTE + 2 * nSide;
    const CCurve& mcl = *m_meanCamberLine;
    const double P = m_profile->GetPeriod();
    double L[2], T[2];
    m_profile->Evaluate(L, m_leParam, nullptr, nullptr);
    m_profile->Evaluate(T, m_teParam, nullptr, nullptr);
    const double mclStart = mcl.GetStartParam(), mclEnd = mcl.GetEndParam();
    // Used to pick a point on the mean camber line just inside each end (0.4 % of its parameter
    // range), for the straight extension in cutPoint.
    const double backOff = 0.004 * (mclEnd - mclStart);

    // Cut point on the mean camber line at the given distance from an edge point, with
    // the line's normal there. Where the line holds no such point it is extended
    // straight from its point near the end towards the edge point.
    auto cutPoint = [&](const double* edge, double change, double nearParam, double* K, double* normal) {
        double t = 0.0, d[2] = {0.0, 0.0};
        if (!mcl.PointAtDistance(edge, change, K, 0.0, 0.0, &t, d)) {
            double Q[2];
            mcl.Evaluate(Q, nearParam, d, nullptr);
            const double w[2] = {edge[0] - Q[0], edge[1] - Q[1]};
            const double len = std::hypot(w[0], w[1]);
            if (len < 1e-12)
                return false;
            // K is placed on the line from Q to the edge point, at distance `change` from the
            // edge. For example, if Q is 10 from the edge and change is 3, K lies 7 from Q.
            K[0] = Q[0] + (len - change) * w[0] / len;
            K[1] = Q[1] + (len - change) * w[1] / len;
        }
        RightNormal(d, normal);
        return true;
    };
    double kLE[2], nLEcut[2], kTE[2], nTEcut[2];
    if (!cutPoint(L, m_leChange, mclStart + backOff, kLE, nLEcut))
        return 0;
    double E[2];
    mcl.Evaluate(E, mclEnd, nullptr, nullptr);
    // The TE change distance is raised to at least 1.5 times the gap between the camber line's end
    // and T, less the first chord tolerance. For example, a gap of 2 with chordTol[0] = -0.1 gives
    // 3.1. The raised value stays stored in m_teChange.
    const double raised = 1.5 * Distance(E, T, 2) - m_chordTol[0];
    if (raised > m_teChange)
        m_teChange = raised;
    if (!cutPoint(T, m_teChange, mclEnd - backOff, kTE, nTEcut))
        return 0;

    auto cut = [&](const double* point, const double* dir, double a, double b, double& t) {
        return m_profile->IntersectLine(point, dir, nullptr, a, b, &t, nullptr, false, false) != 0;
    };
    double t1 = 0, t2 = 0, t3 = 0, t4 = 0, t5 = 0, t6 = 0;
    // Each normal line is cut twice, once on each side of its edge parameter: t1 in [0, leParam],
    // t2 in [leParam, P/2], t3 in [P/2, teParam] and t4 in [teParam, P].
    if (!cut(kLE, nLEcut, 0.0, m_leParam, t1) || !cut(kLE, nLEcut, m_leParam, P / 2, t2) ||
        !cut(kTE, nTEcut, P / 2, m_teParam, t3) || !cut(kTE, nTEcut, m_teParam, P, t4))
        return 0;
    const double M[2] = {(L[0] + T[0]) / 2, (L[1] + T[1]) / 2};
    const double xAxis[2] = {1.0, 0.0}, yAxis[2] = {0.0, 1.0};
    // The middle cut line runs through the midpoint of L and T along the axis that crosses the
    // LE–TE line more steeply. t5 is searched from teParam to leParam + P, wrapping past the seam,
    // and t6 from leParam to teParam.
    const double* middle = std::fabs(L[0] - T[0]) < std::fabs(L[1] - T[1]) ? xAxis : yAxis;
    if (!cut(M, middle, m_teParam, m_leParam + P, t5) || !cut(M, middle, m_leParam, m_teParam, t6))
        return 0;

    // v = nSide - u is the larger half when nSide is odd; each side is split into a v part and a u
    // part.
    const int u = nSide / 2, v = nSide - u;
    for (int k = 0; k < 2; ++k) {
        m_bandX[k].assign(static_cast<std::size_t>(N), 0.0);
        m_bandY[k].assign(static_cast<std::size_t>(N), 0.0);
    }
    m_pointCount = N;
    int at = 0;
    // Bands are laid out in this order: t5→t1 (mid to LE tolerance), the leading edge t1→t2, t2→t6
    // (LE to mid), t6→t3 (dense near the TE), the trailing edge t3→t4, and t4→t5 written at the
    // end of the list. The counts add up to N.
    bool ok = FillBand(at, v, t5, m_midTol, t1, m_leTol, 0);
    at += v;
    ok = ok && FillBand(at, nLE, t1, m_leTol, t2, m_leTol, 0);
    at += nLE;
    ok = ok && FillBand(at, u, t2, m_leTol, t6, m_midTol, 0);
    at += u;
    ok = ok && FillBand(at, v, t6, m_midTol, t3, m_teTol, +1);
    at += v;
    ok = ok && FillTrailingEdge(at, nTE, t3, t4, m_teTol, kTE, T, m_chordTol);
    // Starts at N - u because the trailing edge fill does not advance `at`. This band is dense
    // just after the trailing edge.
    ok = ok && FillBand(N - u, u, t4, m_teTol, t5, m_midTol, -1);
    if (!ok)
        return 0;

    // Both boundaries must fit. If either fails, both are cleared, so GetDeviation then reports
    // nothing.
    m_inner = FitBoundary(m_bandX[0], m_bandY[0], m_profile->GetUnits(), true);
    m_outer = FitBoundary(m_bandX[1], m_bandY[1], m_profile->GetUnits(), true);
    if (!m_inner || !m_outer) {
        m_inner.reset();
        m_outer.reset();
        return 0;
    }
    return 1;
}

bool CFormZone::FillBand(int start, int n, double tFrom, const double* tolFrom, double tTo, const double* tolTo,
                         int mode)
{
    if (!m_profile || start < 0 || n < 1)
        return false;
    ResizeBands(start + n);
    // A range that passes the profile's seam is unwrapped by adding one period to the end
    // parameter.
    if (tFrom > tTo)
        tTo += m_profile->GetPeriod();
    // e is a fifth of the points, rounded down. Below five points e is 0, no point is dense, and
    // all n steps share 95 % of the span.
    const int e = n / 5;
    const double span = tTo - tFrom;
    double t = tFrom;
    double tol[2] = {tolFrom[0], tolFrom[1]};
    const double delta[2] = {tolTo[0] - tolFrom[0], tolTo[1] - tolFrom[1]};
    for (int i = 0; i < n; ++i) {
        double p[2], d[2] = {0.0, 0.0}, nrm[2];
        m_profile->Evaluate(p, t, d, nullptr);
        RightNormal(d, nrm);
        for (int k = 0; k < 2; ++k) {
            m_bandX[k][start + i] = p[0] + tol[k] * nrm[0];
            m_bandY[k][start + i] = p[1] + tol[k] * nrm[1];
        }
        double step, tolStep[2];
        // Dense points: the first e (mode -1) or the last e (mode +1).
        const bool dense = (mode == -1 && i < e) || (mode == 1 && i >= n - e);
        // The tolerance grows by delta / n per point, so the last point still lacks one step of
        // tolerance and stops short of tolTo, while t does reach tTo.
        if (mode == 0) {
            step = n > 1 ? span / (n - 1) : 0.0;
            tolStep[0] = delta[0] / n;
            tolStep[1] = delta[1] / n;
        } else if (dense) {
            // The e dense points cover 5 % of the span and the rest cover 95 %. For example, with
            // n = 10 and span 1, e = 2, dense steps are 0.025 and the others 0.11875.
            step = span / 20 / e;
            tolStep[0] = delta[0] / 20 / e;
            tolStep[1] = delta[1] / 20 / e;
        } else {
            step = (span - span / 20) / (n - e);
            tolStep[0] = (delta[0] - delta[0] / 20) / (n - e);
            tolStep[1] = (delta[1] - delta[1] / 20) / (n - e);
        }
        t += step;
        tol[0] += tolStep[0];
        tol[1] += tolStep[1];
    }
    return true;
}

bool CFormZone::FillTrailingEdge(int start, int n, double tFrom, double tTo, const double* teTol, const double* K,
                                 const double* T, const double* chordTol)
{
    if (!m_profile || !m_meanCamberLine || start < 0 || n < 1)
        return false;
    const double chord[2] = {T[0] - K[0], T[1] - K[1]};
    const double chordLength = std::hypot(chord[0], chord[1]);
    if (chordLength < 1e-6)
        return false;
    ResizeBands(start + n);
    const CCurve& mcl = *m_meanCamberLine;
    const double mclStart = mcl.GetStartParam(), mclEnd = mcl.GetEndParam();
    // This back-off comes from the settings and is scaled by 5 before the end tangent is sampled.
    const double backOff = GetSettingDouble("Sorvi", "NomMclTEBackoff", kNomMclBackoffDefault);
    double endDir[2];
    UnitTangent(mcl, mclEnd - 5.0 * backOff * (mclEnd - mclStart), endDir);
    // Dividing by n leaves the last point one step before tTo, where the next band begins.
    const double step = (tTo - tFrom) / n;
    for (int i = 0; i < n; ++i) {
        const double t = tFrom + i * step;
        double p[2], d[2] = {0.0, 0.0}, nrm[2];
        m_profile->Evaluate(p, t, d, nullptr);
        RightNormal(d, nrm);
        // Direction of the mean camber line beside the point; at the line's very end
        // the direction just before the end.
        double q[2], tc = 0.0, dc[2] = {0.0, 0.0}, dir[2];
        mcl.ClosestPoint(p, q, &tc, dc, 0.0, 0.0, 10);
        // Within the last 0.5 % of the camber line's range, the precomputed end direction is used
        // instead of the local tangent.
        if (tc < mclEnd - 0.005 * (mclEnd - mclStart)) {
            Normalize(dir, dc, 2);
        } else {
            dir[0] = endDir[0];
            dir[1] = endDir[1];
        }
        // r is the ProjectOnLine result for p against the K→T chord, divided by the chord length
        // and clamped to [0, 1]. The chord-direction allowance grows with it from nothing at K to
        // the full chordTol at T.
        const double r = std::clamp(ProjectOnLine(K, chord, p) / chordLength, 0.0, 1.0);
        for (int k = 0; k < 2; ++k) {
            double x = p[0] + teTol[k] * nrm[0] + r * chordTol[k] * dir[0];
            double y = p[1] + teTol[k] * nrm[1] + r * chordTol[k] * dir[1];
            if (r > 0.98 && m_squareTE) {
                // At a square trailing edge the band turns about the TE point.
                const double w[2] = {p[0] - T[0], p[1] - T[1]};
                const double len = std::hypot(w[0], w[1]);
                x = p[0] + chordTol[k] * endDir[0];
                y = p[1] + chordTol[k] * endDir[1];
                if (len > 0.0) {
                    // The TE tolerance is faded in with the distance from T. For example,
                    // squareWidth 1 and a point 0.25 from T give r2 = 0.5, so half of teTol is
                    // applied, pointing away from T.
                    const double r2 = std::clamp(2.0 * len / m_squareWidth, 0.0, 1.0);
                    x += r2 * teTol[k] * w[0] / len;
                    y += r2 * teTol[k] * w[1] / len;
                }
            }
            m_bandX[k][start + i] = x;
            m_bandY[k][start + i] = y;
        }
    }
    return true;
}

int CFormZone::BuildFromSection(const CNominalPointSource& section)
{
    const int n = section.GetNominalPointCount();
    const CCurve* profile = section.GetProfile();
    // At least 20 nominal points are needed. The profile used comes from the section, not from
    // SetCurves.
    if (n <= 19 || !profile)
        return 0;
    const double P = profile->GetPeriod();
    std::vector<double> px(n), py(n), param(n), nx(n), ny(n), lo(n), hi(n);
    double cx = 0.0, cy = 0.0;
    double t = 0.0;
    for (int i = 0; i < n; ++i) {
        double k = 0.0;
        if (!section.GetNominalPoint(i, px[i], py[i], k) || !section.GetNominalTolerance(i, lo[i], hi[i]))
            return 0;
        const double p[2] = {px[i], py[i]};
        double q[2], d[2] = {0.0, 0.0};
        // t carries over from the previous point into the next search. When the distance comes out
        // above 0.01, the search is repeated with the last argument set to 1000.
        double dist = profile->ClosestPoint(p, q, &t, d, 0.0, 0.0, i == 0 ? 800 : -1);
        if (dist > 0.01)
            dist = profile->ClosestPoint(p, q, &t, d, 0.0, 0.0, 1000);
        param[i] = t;
        double nrm[2];
        RightNormal(d, nrm);
        nx[i] = nrm[0];
        ny[i] = nrm[1];
        cx += px[i];
        cy += py[i];
    }
    cx /= n;
    cy /= n;
    // A point without a band takes it from its nearest banded neighbours, up to five
    // away on either side.
    std::vector<double> bandLo(lo), bandHi(hi);
    for (int i = 0; i < n; ++i) {
        // A point with both tolerances zero counts as having no band.
        if (lo[i] != 0.0 || hi[i] != 0.0)
            continue;
        int before = -1, after = -1;
        for (int s = 1; s <= 5 && before < 0; ++s) {
            const int j = ((i - s) % n + n) % n;
            // Only a neighbour with hi > lo counts as banded. One with equal non-zero values is
            // neither a source nor filled in.
            if (hi[j] > lo[j])
                before = j;
        }
        for (int s = 1; s <= 5 && after < 0; ++s) {
            const int j = (i + s) % n;
            if (hi[j] > lo[j])
                after = j;
        }
        // Without a banded neighbour within five points on both sides, the whole build fails.
        if (before < 0 || after < 0)
            return 0;
        if (lo[before] == lo[after] && hi[before] == hi[after]) {
            bandLo[i] = lo[before];
            bandHi[i] = hi[before];
            continue;
        }
        // Each neighbour's parameter is taken on the point's side of the seam, so the
        // two bracket it whichever way the nominal points run along the profile.
        double tb = param[before], ta = param[after];
        const double ti = param[i];
        if (P > 0.0) {
            // remainder brings each neighbour within half a period of ti. For example, P = 1, ti =
            // 0.98 and ta = 0.02 gives ta = 1.02.
            tb = ti + std::remainder(tb - ti, P);
            ta = ti + std::remainder(ta - ti, P);
        }
        // Linear interpolation by profile parameter. When both neighbours share a parameter, f is
        // 0 and the earlier neighbour's band is taken.
        const double f = ta != tb ? (ti - tb) / (ta - tb) : 0.0;
        bandLo[i] = lo[before] + f * (lo[after] - lo[before]);
        bandHi[i] = hi[before] + f * (hi[after] - hi[before]);
    }
    // Both bands start at the nominal point nearest the centroid of all of them.
    int first = 0;
    double best = 1e300;
    for (int i = 0; i < n; ++i) {
        const double d = std::hypot(px[i] - cx, py[i] - cy);
        if (d < best) {
            best = d;
            first = i;
        }
    }
    bool reverse = false;
    if (P > 0.0) {
        // The first two points decide the direction. For example, with P = 1, parameters 0.9 then
        // 0.1 give d = -0.8, which is treated as a forward wrap; 0.1 then 0.9 give d = 0.8, so the
        // order is reversed.
        const double d = std::fmod(param[1], P) - std::fmod(param[0], P);
        reverse = d > P / 2 || (d < 0.0 && d > -P / 2);
    }
    for (int k = 0; k < 2; ++k) {
        m_bandX[k].assign(static_cast<std::size_t>(n), 0.0);
        m_bandY[k].assign(static_cast<std::size_t>(n), 0.0);
    }
    for (int s = 0; s < n; ++s) {
        const int i = (first + s) % n;
        // When reversed, the start point lands in the last slot and the rest fill backwards, so
        // the lists run with the profile's parameter.
        const int at = reverse ? n - 1 - s : s;
        m_bandX[0][at] = px[i] + bandLo[i] * nx[i];
        m_bandY[0][at] = py[i] + bandLo[i] * ny[i];
        m_bandX[1][at] = px[i] + bandHi[i] * nx[i];
        m_bandY[1][at] = py[i] + bandHi[i] * ny[i];
    }
    m_pointCount = n;
    m_inner = FitBoundary(m_bandX[0], m_bandY[0], profile->GetUnits(), true);
    m_outer = FitBoundary(m_bandX[1], m_bandY[1], profile->GetUnits(), true);
    if (!m_inner || !m_outer) {
        m_inner.reset();
        m_outer.reset();
        return 0;
    }
    return n;
}

int CFormZone::BuildFromLists(int n1, double* x1, double* y1, int n2, double* x2, double* y2)
{
    // Both lists need at least 20 points and SetCurves must have supplied the profile.
    if (n1 <= 19 || n2 <= 19 || !m_profile)
        return 0;
    const double P = m_profile->GetPeriod();
    // A list that runs against the profile's parameter direction is turned round.
    auto orient = [&](int n, double* x, double* y) {
        double t = 0.0, q[2];
        const double p0[2] = {x[0], y[0]}, p2[2] = {x[2], y[2]};
        m_profile->ClosestPoint(p0, q, &t, nullptr, 0.0, 0.0, 700);
        const double first = t;
        m_profile->ClosestPoint(p2, q, &t, nullptr, 0.0, 0.0, -1);
        const double d = t - first;
        // Points 0 and 2 are projected onto the profile. A backward step shorter than half a
        // period, or a forward step longer than half a period, means the list runs against the
        // parameter, and the caller's arrays are reversed in place.
        if ((d < 0.0 && std::fabs(d) < P / 2) || (d >= 0.0 && d > P / 2)) {
            std::reverse(x, x + n);
            std::reverse(y, y + n);
        }
    };
    orient(n1, x1, y1);
    orient(n2, x2, y2);
    std::vector<double> bx[2] = {std::vector<double>(x1, x1 + n1), std::vector<double>(x2, x2 + n2)};
    std::vector<double> by[2] = {std::vector<double>(y1, y1 + n1), std::vector<double>(y2, y2 + n2)};
    std::unique_ptr<CCurve> first = FitBoundary(bx[0], by[0], m_profile->GetUnits(), false);
    if (!first)
        return 0;
    std::unique_ptr<CCurve> second = FitBoundary(bx[1], by[1], m_profile->GetUnits(), false);
    if (!second)
        return 0;
    const double l1 = first->GetArcLength(first->GetStartParam(), first->GetEndParam());
    const double l2 = second->GetArcLength(second->GetStartParam(), second->GetEndParam());
    // The shorter arc length becomes the inner boundary. On equal lengths the first list is inner.
    const int innerList = l2 < l1 ? 1 : 0;
    for (int k = 0; k < 2; ++k) {
        m_bandX[k] = std::move(bx[k == 0 ? innerList : 1 - innerList]);
        m_bandY[k] = std::move(by[k == 0 ? innerList : 1 - innerList]);
    }
    // The two bands can differ in length, so the count is the longer of the two lists.
    m_pointCount = std::max(n1, n2);
    if (innerList == 0) {
        m_inner = std::move(first);
        m_outer = std::move(second);
    } else {
        m_inner = std::move(second);
        m_outer = std::move(first);
    }
    return n1 + n2;
}
