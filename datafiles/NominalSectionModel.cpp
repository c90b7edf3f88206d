// The steps both section model builders share, and the builder for sections
// whose nose and tail are single points or not given.
#include <cmath>

#include "datafiles/NominalSection.h"
#include "datafiles/NominalSectionCurves.h"
#include "datafiles/SectionPointSteps.h"
#include "geometry/Circle.h"
#include "geometry/Matrix.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/SettingDefaults.h"
#include "geometry/Settings.h"
#include "geometry/SubCurve.h"

using namespace section_steps;

namespace {

const char kSettings[] = "Sorvi";

// Returns the index of the row among the first n whose first two coordinates lie closest to q. A
// tie keeps the earlier row, and an n of 0 returns 0.
int NearestPoint(const CMatrix& p, int n, const double* q)
{
    double best = 1e20;
    int found = 0;
    for (int j = 0; j < n; ++j) {
        const double d = Distance(p[j], q, 2);
        if (d < best) {
            best = d;
            found = j;
        }
    }
    return found;
}

// Fits a circle through the five rows index-2 to index+2, each index passed through Wrap, and
// returns its radius. BuildModel needs at least five points for this.
double EdgeCircleRadius(const CMatrix& p, int index, int n)
{
    double x[5], y[5];
    for (int k = 0; k < 5; ++k) {
        x[k] = p[Wrap(index - 2 + k, n)][0];
        y[k] = p[Wrap(index - 2 + k, n)][1];
    }
    CCircle circle(5, x, y);
    return circle.GetRadius();
}

}  // namespace

// When the last point repeats the first within 1e-6, only m_pointCount drops by one, so the closed
// outline is not fitted with a doubled point. The matrix itself is left as it is.
void CNominalSection::DropClosingPoint(const CMatrix& points)
{
    const int n = m_pointCount;
    if (n > 1 && Distance(points[0], points[n - 1], 2) < 0.000001)
        m_pointCount = n - 1;
}

// Uses the sign of the 2D cross product of the vectors from the LE to j1 (found walking forward)
// and to j2 (found walking backward). True sends FillPointArrays walking the points backwards.
bool CNominalSection::IsReversed(const CMatrix& points, int le, int j1, int j2) const
{
    const double v1[2] = {points[j1][0] - points[le][0], points[j1][1] - points[le][1]};
    const double v2[2] = {points[j2][0] - points[le][0], points[j2][1] - points[le][1]};
    return Cross2D(v1, v2) < 0.0;
}

// The ordered arrays hold the points from start onwards, stepping back when reversed; they are
// what FitProfile fits. The column vectors below keep the file order unchanged.
void CNominalSection::FillPointArrays(const CMatrix& points, int start, bool reversed, int* warning)
{
    const int n = m_pointCount;
    m_orderedX.assign(n, 0.0);
    m_orderedY.assign(n, 0.0);
    // Left empty without the vector flag, and then FitProfile passes nullptr for the values.
    m_orderedK.assign(m_vectorFlag ? n : 0, 0.0);
    for (int k = 0; k < n; ++k) {
        const int j = Wrap(reversed ? start - k : start + k, n);
        m_orderedX[k] = points[j][0];
        m_orderedY[k] = points[j][1];
        if (m_vectorFlag)
            m_orderedK[k] = points[j][5];
    }
    // Clears the vector first, so an unwanted column ends up empty instead of keeping data from an
    // earlier build.
    const auto column = [&](std::vector<double>& v, int c, bool wanted) {
        v.clear();
        if (!wanted)
            return;
        v.resize(n);
        for (int j = 0; j < n; ++j)
            v[j] = points[j][c];
    };
    column(m_x, 0, true);
    column(m_y, 1, true);
    column(m_zs, 2, true);
    column(m_i, 3, m_vectorFlag != 0);
    column(m_j, 4, m_vectorFlag != 0);
    column(m_k, 5, m_vectorFlag != 0);
    column(m_a, 6, m_pairFlag != 0);
    column(m_b, 7, m_pairFlag != 0);

    // Only sets *warning to 1 and never clears it; BuildModel zeroes it beforehand. It is set when
    // the unit (column 3, column 4) vectors of two neighbouring points have a negative dot
    // product, so they are more than 90 degrees apart.
    if (!warning)
        return;
    double previous[2] = {0.0, 0.0};
    for (int j = 0; j < n; ++j) {
        double v[2];
        Unit(v, points[j][3], points[j][4]);
        if (j > 0 && DotProduct(v, previous, 2) < 0.0)
            *warning = 1;
        previous[0] = v[0];
        previous[1] = v[1];
    }
}

// Needs m_orderedX and m_orderedY filled first. Both measures use the LE-to-TE direction; one is
// taken at the ordered start and one at the ordered index n/2. MakeWindows may still replace the
// result from m_orientation.
bool CNominalSection::DefaultSideFlag(const CMatrix& points) const
{
    const int n = m_pointCount;
    double u[2];
    Unit(u, points[m_teIndex][0] - points[m_leIndex][0], points[m_teIndex][1] - points[m_leIndex][1]);
    const double o0[2] = {m_orderedX[0], m_orderedY[0]};
    const double o1[2] = {m_orderedX[n / 2], m_orderedY[n / 2]};
    const double d0 = PointLineDistance(points[0], u, o0);
    const double d1 = PointLineDistance(points[n / 2], u, o1);
    return d1 > d0;
}

// The windows are reset first because each one was built on the raw pointer of the old profile,
// which the assignment below destroys. The two settings are reduced to 0 or 1.
bool CNominalSection::FitProfile(double tolerance)
{
    const int count = static_cast<int>(m_orderedX.size());
    const int tension = GetSettingInt(kSettings, "NominalTension", 0) != 0;
    const int filter = GetSettingInt(kSettings, "NominalRemove", 0) != 0;
    for (auto& w : m_windows)
        w.reset();
    m_profile = FitSectionProfile(count, m_orderedX.data(), m_orderedY.data(),
                                  m_vectorFlag ? m_orderedK.data() : nullptr, m_unit, tension,
                                  filter, tolerance);
    if (!m_profile || !m_profile->IsValid()) {
        DebugPrint(0, "Section %s: the profile could not be fitted", m_name.c_str());
        return false;
    }
    // The parameter span of the closed profile. The windows use it as the wrap length.
    m_period = m_profile->GetEndParam() - m_profile->GetStartParam();
    return true;
}

// The callers set the LE and TE window bounds. Side A and side B are the stretches between them:
// the upper side runs from the LE end to the TE start, and the lower side runs from the TE end
// round to the LE start.
void CNominalSection::MakeWindows(bool sideFlag, bool explicitRanges)
{
    const double P = m_period;
    static const double directions[5][2] = {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    // An orientation of 1 to 4 picks an axis direction from the table (row 0 is never used). When
    // the line from the ordered start along that direction crosses the profile between the LE end
    // and the TE start, the side of the crossing replaces sideFlag.
    if (m_orientation >= 1 && m_orientation <= 4 && !m_orderedX.empty()) {
        const double q[2] = {m_orderedX[0], m_orderedY[0]};
        const double* dir = directions[m_orientation];
        double crossing[2];
        if (m_profile->IntersectLine(q, dir, crossing, m_windowEnd[kLeWindow],
                                     m_windowStart[kTeWindow], nullptr, nullptr, false, false))
            sideFlag = ProjectOnLine(q, dir, crossing) >= 0.0;
    }
    const int upper = sideFlag ? kSideA : kSideB;
    const int lower = sideFlag ? kSideB : kSideA;
    m_windowStart[upper] = m_windowEnd[kLeWindow];
    m_windowEnd[upper] = m_windowStart[kTeWindow];
    m_windowStart[lower] = m_windowEnd[kTeWindow];
    m_windowEnd[lower] = m_windowStart[kLeWindow];
    for (int w = 0; w < 4; ++w) {
        // A range that wraps past the period end is unrolled: with P of 1 and a window from 0.9 to
        // 0.05, the end becomes 1.05.
        if (m_windowEnd[w] < m_windowStart[w])
            m_windowEnd[w] += P;
        m_windows[w] = std::make_unique<CSubCurve>(m_profile.get(), m_windowStart[w], m_windowEnd[w], P);
    }
    m_windows[kLeWindow]->SetRefParam(m_leParam);
    m_windows[kTeWindow]->SetRefParam(m_teParam);

    m_maxThickness[0] = m_maxThickness[1] = m_maxThickness[2] = -1.0;
    double point[2] = {-1.0, -1.0};
    const CCurve* a = m_windows[kSideA].get();
    const CCurve* b = m_windows[kSideB].get();
    double value;
    // BuildModel always passes false, so the measuring call gets zeros for its ranges.
    if (explicitRanges)
        value = a->MaxNormalDistance(b, point, 0, nullptr, a->GetStartParam(), a->GetEndParam(),
                                     b->GetStartParam(), b->GetEndParam());
    else
        value = a->MaxNormalDistance(b, point, 0, nullptr, 0, 0, 0, 0);
    // Holds x, y and the value of the largest normal distance between the two sides.
    // AcceptMeanCamberLine overwrites this later.
    m_maxThickness[0] = point[0];
    m_maxThickness[1] = point[1];
    m_maxThickness[2] = value;
}

// Clears the old camber line first, so a null or invalid curve leaves none and returns false. The
// kept thickness is the smaller of the two largest distances from the camber line to each side:
// with r1 0.6 and r2 0.4, the thickness is 0.4 at t2.
bool CNominalSection::AcceptMeanCamberLine(std::unique_ptr<CCurve> mcl, bool explicitRanges)
{
    m_meanCamberLine.reset();
    if (!mcl)
        return false;
    mcl->SetUnits(m_unit);
    if (!mcl->IsValid())
        return false;
    m_meanCamberLine = std::move(mcl);
    const CCurve* m = m_meanCamberLine.get();
    const auto thickness = [&](const CCurve* side, double* point) {
        if (explicitRanges)
            return m->MaxNormalDistance(side, point, 1, nullptr, m->GetStartParam(), m->GetEndParam(),
                                        side->GetStartParam(), side->GetEndParam());
        return m->MaxNormalDistance(side, point, 1, nullptr, 0, 0, 0, 0);
    };
    double t1[2] = {-1.0, -1.0}, t2[2] = {-1.0, -1.0};
    const double r1 = thickness(m_windows[kSideA].get(), t1);
    m_maxThickness[0] = t1[0];
    m_maxThickness[1] = t1[1];
    m_maxThickness[2] = r1;
    const double r2 = thickness(m_windows[kSideB].get(), t2);
    if (m_maxThickness[2] > r2) {
        m_maxThickness[0] = t2[0];
        m_maxThickness[1] = t2[1];
        m_maxThickness[2] = r2;
    }
    return true;
}

// Evaluates the camber line a settings fraction of its parameter span in from each end. With t0 0,
// t1 2 and a fraction of 0.05, these are 0.1 and 1.9. A ray from each point, backwards from the LE
// and forwards to the TE, meets the edge window; if it misses, the old edge point and parameter
// stay.
void CNominalSection::EdgePointsFromCamberLine(double* pS, double* pE)
{
    const CCurve* m = m_meanCamberLine.get();
    const double t0 = m->GetStartParam();
    const double t1 = m->GetEndParam();
    const double L = t1 - t0;
    double dS[2], dE[2];
    m->Evaluate(pS, t0 + L * GetSettingDouble(kSettings, "NomMclLEBackoff", kNomMclBackoffDefault), dS, nullptr);
    m->Evaluate(pE, t1 - L * GetSettingDouble(kSettings, "NomMclTEBackoff", kNomMclBackoffDefault), dE, nullptr);
    double dir[2];
    Unit(dir, -dS[0], -dS[1]);
    double point[2];
    double t = 0.0;
    if (m_windows[kLeWindow]->IntersectLine(pS, dir, point, 0, 0, &t, nullptr, true, false)) {
        m_lePoint[0] = point[0];
        m_lePoint[1] = point[1];
        m_leParam = t;
    }
    Unit(dir, dE[0], dE[1]);
    if (m_windows[kTeWindow]->IntersectLine(pE, dir, point, 0, 0, &t, nullptr, true, false)) {
        m_tePoint[0] = point[0];
        m_tePoint[1] = point[1];
        m_teParam = t;
    }
}

// Returns 1 once two passes have built windows and a camber line, and 0 on any failure. warning
// reports side vectors that flip direction.
int CNominalSection::BuildModel(CMatrix& points, const double* nosePoint, const double* tailPoint,
                                double leChange, double teChange, int endFlags, int& warning)
{
    warning = 0;
    m_leChange = leChange;
    m_teChange = teChange;
    double leSize = leChange;
    double teSize = teChange;
    if (m_pointCount > points.GetRows()) {
        DebugPrint(0, "Section %s: %d points announced, the list holds %d", m_name.c_str(),
                   m_pointCount, points.GetRows());
        return 0;
    }
    DropClosingPoint(points);
    const int n = m_pointCount;
    // Five is the least that EdgeCircleRadius can take.
    if (n < 5) {
        DebugPrint(0, "Section %s: too few points (%d) for a model", m_name.c_str(), n);
        return 0;
    }
    const auto P = [&](int j) { return points[Wrap(j, n)]; };

    // Edge search.
    if (nosePoint) {
        m_lePoint[0] = nosePoint[0];
        m_lePoint[1] = nosePoint[1];
        // The LE point stays at the given coordinates; only its index is snapped to the nearest
        // data point.
        m_leIndex = NearestPoint(points, n, m_lePoint);
        if (tailPoint) {
            m_tePoint[0] = tailPoint[0];
            m_tePoint[1] = tailPoint[1];
            m_teIndex = NearestPoint(points, n, m_tePoint);
        } else {
            // The tail is the middle of the tightly curved stretch opposite the nose.
            const int m = n / 4;
            // Scans m = n/4 points starting 3n/8 past the LE. With n 80 and LE 10, it scans 40 to
            // 59. middle stores j+1, which can reach n.
            const int w = (m_leIndex + (3 * n) / 8) % n;
            std::vector<double> c(m);
            std::vector<int> middle(m);
            int kmin = 0;
            double best = 1e20;
            for (int k = 0; k < m; ++k) {
                const int j = (w + k) % n;
                c[k] = Curvature(points, j, n);
                middle[k] = j + 1;
                if (c[k] < best) {
                    best = c[k];
                    kmin = k;
                }
            }
            // Compared as a product: a minimum of 0 must not be divided by.
            int lo = middle[kmin], hi = middle[kmin];
            bool first = true;
            for (int k = 0; k < m; ++k) {
                // Points within 10% of the smallest value form the stretch: lo is the first in
                // scan order and hi the last.
                if (k == kmin || c[k] < 1.1 * c[kmin]) {
                    if (first)
                        lo = middle[k];
                    first = false;
                    hi = middle[k];
                }
            }
            // The stretch wraps past the end: with n 80, lo 78 and hi 3, hi becomes 83, the middle
            // is 80, and the TE index becomes 0.
            if (hi < lo)
                hi += n;
            m_teIndex = (lo + hi) / 2;
            if (m_teIndex >= n)
                m_teIndex -= n;
            m_tePoint[0] = points[m_teIndex][0];
            m_tePoint[1] = points[m_teIndex][1];
        }
    } else {
        // The TE is the tightest point over the whole list, and the LE the tightest in the quarter
        // starting 3n/8 past it. The radius test below may swap them.
        m_teIndex = TightestPoint(points, 0, n, n);
        m_leIndex = TightestPoint(points, (m_teIndex + (3 * n) / 8) % n, n / 4, n);
    }

    // Edge circles; without a nose point the rounder end is the LE.
    double rLE = EdgeCircleRadius(points, m_leIndex, n);
    double rTE = EdgeCircleRadius(points, m_teIndex, n);
    if (!nosePoint) {
        if (rTE > rLE) {
            std::swap(m_leIndex, m_teIndex);
            std::swap(rLE, rTE);
        }
        m_lePoint[0] = points[m_leIndex][0];
        m_lePoint[1] = points[m_leIndex][1];
        m_tePoint[0] = points[m_teIndex][0];
        m_tePoint[1] = points[m_teIndex][1];
    }
    const double chord = Distance(m_lePoint, m_tePoint, 2);
    // An edge zone grows to three radii when the radius is under a quarter of the chord and that
    // exceeds the requested size. With chord 100, rLE 2 and leChange 4, leSize becomes 6.
    if (0.25 * chord > rLE && 3.0 * rLE > leSize)
        leSize = 3.0 * rLE;
    if (0.25 * chord > rTE && 3.0 * rTE > teSize)
        teSize = 3.0 * rTE;

    // Turning direction from the first points that leave the LE along the chord.
    const double* pl = points[m_leIndex];
    const double dd = Distance(pl, points[m_teIndex], 2);
    double u[2];
    Unit(u, points[m_teIndex][0] - pl[0], points[m_teIndex][1] - pl[1]);
    int j1 = -1, j2 = -1;
    // j1 and j2 are the first points, forward and backward from the LE, that lie more than 2% of
    // the LE-TE distance along the chord. When either is missing, points n/8 to each side are
    // used.
    for (int k = 1; k <= n - 2 && j1 < 0; ++k)
        if (ProjectOnLine(pl, u, P(m_leIndex + k)) > 0.02 * dd)
            j1 = Wrap(m_leIndex + k, n);
    for (int k = 1; k <= n - 2 && j2 < 0; ++k)
        if (ProjectOnLine(pl, u, P(m_leIndex - k)) > 0.02 * dd)
            j2 = Wrap(m_leIndex - k, n);
    if (j1 < 0 || j2 < 0) {
        j1 = (m_leIndex + n / 8) % n;
        j2 = (m_leIndex + n - n / 8) % n;
    }
    const bool reversed = IsReversed(points, m_leIndex, j1, j2);

    // Start where the counter-clockwise walk meets the chord's bisector before the LE.
    const double mm[2] = {0.5 * (m_lePoint[0] + m_tePoint[0]), 0.5 * (m_lePoint[1] + m_tePoint[1])};
    double w[2];
    // w is perpendicular to the chord, so with mm it gives the chord's bisector. The scan from a
    // to b (unrolled past n) keeps the nearest point, which makes the ordered list start between
    // the edges.
    Unit(w, m_tePoint[1] - m_lePoint[1], m_lePoint[0] - m_tePoint[0]);
    int a = reversed ? m_leIndex : m_teIndex;
    int b = reversed ? m_teIndex : m_leIndex;
    if (b < a)
        b += n;
    int start = a % n;
    double best = 1e20;
    for (int k = a; k < b; ++k) {
        const double d = PointLineDistance(mm, w, P(k));
        if (d < best) {
            best = d;
            start = Wrap(k, n);
        }
    }

    FillPointArrays(points, start, reversed, &warning);
    const bool sideFlag = DefaultSideFlag(points);
    // A tolerance of 0 is passed here.
    if (!FitProfile(0.0))
        return 0;

    const int mclPoints = GetSettingInt(kSettings, "NominalMCLPoints", kNominalMclPointsDefault);
    const double period = m_period;
    CCurve* profile = m_profile.get();
    double pS[2] = {0, 0}, pE[2] = {0, 0};
    // Pass 0 cuts windows at 1.5 times the zone size of arc distance around each edge. It searches
    // for the LE parameter in the first half-period and the TE in the second. Pass 1 moves the
    // edges using the first camber line and recuts the windows across it.
    for (int pass = 0; pass < 2; ++pass) {
        double t;
        if (pass == 0) {
            profile->ClosestPoint(m_lePoint, nullptr, &m_leParam, nullptr, 0, period / 2, 400);
            profile->ClosestPoint(m_tePoint, nullptr, &m_teParam, nullptr, period / 2, period, 400);
            double q[2];
            t = 0.0;
            profile->PointAtDistance(m_lePoint, 1.5 * leSize, q, 0, m_leParam, &t, nullptr);
            m_windowStart[kLeWindow] = t;
            t = m_leParam;
            profile->PointAtDistance(m_lePoint, 1.5 * leSize, q, m_leParam, period / 2, &t, nullptr);
            m_windowEnd[kLeWindow] = t;
            t = period / 2;
            profile->PointAtDistance(m_tePoint, 1.5 * teSize, q, period / 2, m_teParam, &t, nullptr);
            m_windowStart[kTeWindow] = t;
            t = m_teParam;
            profile->PointAtDistance(m_tePoint, 1.5 * teSize, q, m_teParam, period, &t, nullptr);
            m_windowEnd[kTeWindow] = t;
        } else {
            EdgePointsFromCamberLine(pS, pE);
            // Pass 1 uses the requested sizes, not those grown from the edge radii.
            leSize = leChange;
            teSize = teChange;
            // A cut across the edge zone, perpendicular to the camber line where
            // it lies the zone size from the edge point.
            const auto cut = [&](const double* edge, const double* backoff, double size,
                                 double a0, double a1, double b0, double b1, double& s, double& e) {
                double q[2], d1[2], tangent[2];
                double tq = 0.0;
                // When no camber line point is found at that distance, the cut direction comes
                // from the edge towards the backoff point instead.
                if (m_meanCamberLine->PointAtDistance(edge, size, q, 0, 0, &tq, d1)) {
                    Unit(tangent, d1[0], d1[1]);
                } else {
                    Unit(tangent, backoff[0] - edge[0], backoff[1] - edge[1]);
                    q[0] = edge[0] + size * tangent[0];
                    q[1] = edge[1] + size * tangent[1];
                }
                double dir[2];
                Unit(dir, tangent[1], -tangent[0]);
                double tc = 0.0;
                // A missed crossing keeps the pass 0 bound.
                if (profile->IntersectLine(q, dir, nullptr, a0, a1, &tc, nullptr, false, false))
                    s = tc;
                if (profile->IntersectLine(q, dir, nullptr, b0, b1, &tc, nullptr, false, false))
                    e = tc;
            };
            cut(m_lePoint, pS, leSize, 0, m_leParam, m_leParam, period / 2, m_windowStart[kLeWindow],
                m_windowEnd[kLeWindow]);
            cut(m_tePoint, pE, teSize, period / 2, m_teParam, m_teParam, period,
                m_windowStart[kTeWindow], m_windowEnd[kTeWindow]);
        }
        MakeWindows(sideFlag, false);
        std::unique_ptr<CCurve> mcl;
        // A given nose or tail builds the camber line from the windows, with side B passed first.
        // Otherwise it is built from the profile and the edge radii.
        if (nosePoint || tailPoint)
            mcl = CamberLineFromSides(mclPoints, Window(kSideB), Window(kSideA), Window(kLeWindow),
                                      Window(kTeWindow), endFlags);
        else
            mcl = CamberLineFromProfile(mclPoints, m_leParam, m_teParam, rLE, rTE, profile,
                                        endFlags);
        // Pass 1 needs pass 0's camber line, so a failure in either pass ends the build.
        if (!AcceptMeanCamberLine(std::move(mcl), false))
            return 0;
    }
    return 1;
}
