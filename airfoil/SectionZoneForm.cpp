// Zone form: the measured section's deviation from the nominal one at fixed
// places (stations along the camber line or its chord, or every nominal point)
// instead of at the measured points, under the section's best fit.
#include <cmath>
#include <initializer_list>

#include "airfoil/Section.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/Settings.h"

namespace {

// Puts a transform on curves for the life of the scope and gives back the one
// they had.
class CTransformScope {
public:
    // Saves each curve's current transform before setting the new one; the two fixed arrays allow
    // at most two curves per scope.
    CTransformScope(std::initializer_list<CCurve*> curves, const CTransform* transform)
    {
        for (CCurve* c : curves) {
            m_curves[m_count] = c;
            m_saved[m_count] = c->GetTransform();
            c->SetTransform(transform);
            ++m_count;
        }
    }
    // Restores the saved transforms on every way out of the owning function, including early
    // returns after the scope was made.
    ~CTransformScope()
    {
        for (int i = 0; i < m_count; ++i)
            m_curves[i]->SetTransform(m_saved[i]);
    }
    CTransformScope(const CTransformScope&) = delete;
    CTransformScope& operator=(const CTransformScope&) = delete;

private:
    CCurve* m_curves[2] = {nullptr, nullptr};
    const CTransform* m_saved[2] = {nullptr, nullptr};
    int m_count = 0;
};

// Parameter t moved by one period towards the window, then tested strictly inside it.
bool InsideWindow(double t, const CCurve* window, double period)
{
    const double a = window->GetStartParam();
    const double b = window->GetEndParam();
    // One shift only: with window [0.9, 1.1] and period 1, t = 0.05 becomes 1.05 and lies inside;
    // on an open curve period 0 leaves t unchanged, and the window ends count as outside.
    if (t < a)
        t += period;
    else if (t > b)
        t -= period;
    return a < t && t < b;
}

}  // namespace

// For each nominal point, finds the measured profile point along the nominal normal under the fit
// and writes it to meaX, meaY and the signed distance to deviation, each array holding m_nomCount
// entries. Returns 0 without both profiles, else 1.
int CSection::GetEdgeThicknessAtNominal(double* deviation, const CTransform* fit, double* meaX,
                                        double* meaY)
{
    CCurve* nominal = m_profile.get();
    CCurve* measured = m_measuredProfile.get();
    if (!nominal || !measured)
        return 0;
    const double P = measured->GetPeriod();
    const CCurve* leWindow = m_curves[kMeasuredBase + kLeadingEdge].get();
    const CCurve* teWindow = m_curves[kMeasuredBase + kTrailingEdge].get();
    // The line-crossing rule below applies only when the CustomerID setting equals this fixed
    // value.
    const bool crossingRule = CustomerID == "ZAV";
    // The fit sits on the measured profile only until return; the nominal points stay as they are.
    CTransformScope scope({measured}, fit);

    double tn = 0.0, tm = 0.0;
    bool fullSearch = true;
    bool afterSkip = false;
    for (int i = 0; i < m_nomCount; ++i) {
        const double N[2] = {m_nomX[i], m_nomY[i]};
        double F[2], t[2];
        // A result farther than 0.001 is searched again with 800 samples, and the next point then
        // also starts with 800; a close hit lets the next point pass -1.
        if (nominal->ClosestPoint(N, F, &tn, t, 0.0, 0.0, fullSearch ? 800 : -1) > 0.001) {
            nominal->ClosestPoint(N, F, &tn, t, 0.0, 0.0, 800);
            fullSearch = true;
        } else {
            fullSearch = false;
        }
        const double normal[2] = {t[1], -t[0]};
        double n[2];
        Normalize(n, normal, 2);

        double M[2];
        // 800 samples for the first point, 600 for the one right after a skipped point, -1
        // otherwise.
        const int samples = i == 0 ? 800 : (afterSkip ? 600 : -1);
        double d = measured->ClosestPointFacing(N, n, M, &tm, nullptr, 0.0, 0.0, samples, 0);
        // A facing result above 1000 falls back to the plain closest point with 800 samples.
        if (d > 1000.0)
            d = measured->ClosestPoint(N, M, &tm, nullptr, 0.0, 0.0, 800);
        afterSkip = false;
        meaX[i] = M[0];
        meaY[i] = M[1];
        // Inside the measured window of a PARTIAL end nothing was measured.
        if ((m_noseType == kPartialEnd && leWindow && InsideWindow(tm, leWindow, P)) ||
            (m_tailType == kPartialEnd && teWindow && InsideWindow(tm, teWindow, P))) {
            // Skipped points keep their matched point but get deviation 1.0 and no crossing or
            // sign test.
            deviation[i] = 1.0;
            afterSkip = true;
            continue;
        }
        if (tm < measured->GetStartParam())
            tm += P;
        else if (tm > measured->GetEndParam())
            tm -= P;

        if (crossingRule) {
            double X[2], tx = tm, cross = 0.0;
            // The normal line's crossing replaces d and M only when it is under three times |d|:
            // with d = 0.2 a crossing at 0.5 is taken and one at 0.7 is not.
            if (measured->IntersectLine(N, n, X, 0.0, 0.0, &tx, &cross, false, true) &&
                3.0 * std::fabs(d) > cross) {
                d = cross;
                meaX[i] = M[0] = X[0];
                meaY[i] = M[1] = X[1];
            }
        }
        const double v[2] = {M[0] - N[0], M[1] - N[1]};
        // The magnitude is d; the sign is negative when Cross2D(v, t) is below 0.
        deviation[i] = Cross2D(v, t) < 0.0 ? -d : d;
    }
    return 1;
}

// Places n stations between startDistance from the leading-edge point and endDistance from the
// trailing-edge point on the camber line and measures both sides at each. Results go to index side
// * n + q, so every output array needs 2n entries. Returns 0 on n < 1, a missing curve or no edge
// points.
int CSection::GetEdgeThicknessAlongMcl(int n, int mode, double* deviation, double* nomX,
                                       double* nomY, double* dirX, double* dirY,
                                       double startDistance, double endDistance,
                                       const CTransform* fit)
{
    CCurve* mcl = m_curves[kMeanCamber].get();
    CCurve* nominalSide[2] = {m_curves[kSideA].get(), m_curves[kSideB].get()};
    CCurve* measuredSide[2] = {m_curves[kMeasuredBase + kSideA].get(),
                               m_curves[kMeasuredBase + kSideB].get()};
    // No stations, or nothing to measure them on.
    if (n < 1 || !mcl || !nominalSide[0] || !nominalSide[1] || !measuredSide[0] ||
        !measuredSide[1])
        return 0;
    double le[2], te[2], leEnd[2], teEnd[2], leDir[2], teDir[2];
    if (!FindEdgePoints(0, le, te, leEnd, teEnd, leDir, teDir))
        return 0;

    double Ps[2], Pe[2], ts = 0.0, te_ = 0.0;
    mcl->PointAtDistance(le, startDistance, Ps, 0.0, 0.0, &ts, nullptr);
    mcl->PointAtDistance(te, endDistance, Pe, 0.0, 0.0, &te_, nullptr);

    // Mode 3 spaces stations along the camber line; any other mode spaces them along the straight
    // chord from Ps to Pe.
    const bool alongMcl = mode == 3;
    double spacing = 0.0;
    double k[2] = {0.0, 0.0};
    if (alongMcl) {
        double length = 0.0, prev[2] = {Ps[0], Ps[1]};
        // The camber length is approximated by 400 chords of equal parameter step, and spacing is
        // that length divided by n.
        for (int i = 1; i <= 400; ++i) {
            double C[2];
            mcl->Evaluate(C, ts + i * (te_ - ts) * 0.0025, nullptr, nullptr);
            length += Distance(prev, C, 2);
            prev[0] = C[0];
            prev[1] = C[1];
        }
        spacing = length / n;
    } else {
        const double v[2] = {Pe[0] - Ps[0], Pe[1] - Ps[1]};
        spacing = Normalize(k, v, 2) / n;
    }
    // Perpendicular to the chord; only the chord mode uses it, where k is a unit vector.
    const double across[2] = {k[1], -k[0]};

    CTransformScope scope({measuredSide[0], measuredSide[1]}, fit);
    double tPrev = ts;
    for (int q = 0; q < n; ++q) {
        // The station's point on the camber line; a station without one keeps
        // the entries the caller set.
        double S[2], tq = 0.0;
        if (alongMcl) {
            // Stations sit at mid-spacing: the first half a spacing after Ps, each later one a
            // full spacing after the previous, taken as a chord from tPrev.
            if (!mcl->PointAtChord(q == 0 ? spacing / 2.0 : spacing, tPrev, te_, S, &tq))
                continue;
            tPrev = tq;
        } else {
            const double Q[2] = {Ps[0] + (q + 0.5) * spacing * k[0],
                                 Ps[1] + (q + 0.5) * spacing * k[1]};
            if (!mcl->IntersectLine(Q, across, S, 0.0, 0.0, &tq, nullptr, false, false))
                continue;
        }
        for (int side = 0; side < 2; ++side) {
            const int e = side * n + q;
            double N[2], t[2], M[2], tn = 0.0;
            nominalSide[side]->ClosestPoint(S, N, &tn, t, 0.0, 0.0, 10);
            double d = measuredSide[side]->ClosestPoint(N, M, nullptr, nullptr, 0.0, 0.0, 10);
            double v[2] = {M[0] - N[0], M[1] - N[1]};
            // Flipping v with d makes the written direction sign(d) times the unit vector from N
            // to M.
            if (Cross2D(v, t) < 0.0) {
                d = -d;
                v[0] = -v[0];
                v[1] = -v[1];
            }
            double u[2];
            Normalize(u, v, 2);
            deviation[e] = d;
            nomX[e] = N[0];
            nomY[e] = N[1];
            dirX[e] = u[0];
            dirY[e] = u[1];
        }
    }
    return 1;
}
