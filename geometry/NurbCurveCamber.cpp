// The mean camber line of an airfoil section: the open curve through the
// centres of circles inscribed between its two sides, extended into the two
// edges by centres found inside the edge curves, then ordered, cleaned and
// interpolated. Edge thicknesses, chord, stock and many characteristics are
// measured along it.
#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/Circle.h"
#include "geometry/InscribedCircle.h"
#include "geometry/NurbCurve.h"
#include "geometry/OdrSpline.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/PointListShaping.h"
#include "geometry/PointSort.h"
#include "geometry/Settings.h"
#include "geometry/SubCurve.h"

namespace {

// Points asked of each edge curve, and the points the body gives up to them.
constexpr int kEdgePoints = 20;
constexpr int kEdgeAllowance = 2 * kEdgePoints;

double Dist(const double* a, const double* b) { return Distance(a, b, 2); }

// The centres inside one edge curve, in the order they were found: none for a
// point circle, the centre of an arc, else those of CCurve::CamberPoints.
int EdgeCentres(CCurve* edge, int endFlag, double* x, double* y)
{
    if (!edge)
        return 0;
    const int type = edge->GetType();
    if (type == CCurve::kPointCircle)
        return 0;
    if (type == CCurve::kArc) {
        const CCircle* arc = dynamic_cast<const CCircle*>(edge);
        if (!arc)
            return 0;
        x[0] = arc->GetCenterX();
        y[0] = arc->GetCenterY();
        return 1;
    }
    if (!edge->IsValid())
        return 0;
    return edge->CamberPoints(kEdgePoints, x, y, endFlag);
}

// True when the curve's start point lies nearer a than b.
bool StartNearer(const CCurve* curve, const double* a, const double* b)
{
    double s[2];
    curve->Evaluate(s, curve->GetStartParam(), nullptr, nullptr);
    return Dist(s, a) < Dist(s, b);
}

}  // namespace

CNurbCurve::CNurbCurve(int n, CCurve* sideA, CCurve* sideB, CCurve* leCurve, CCurve* teCurve,
                       int flags)
{
    if (sideA)
        m_units = sideA->GetUnits();
    MeanCamber(n, sideA, sideB, leCurve, teCurve, flags);
}

CNurbCurve::CNurbCurve(int n, double tLE, double tTE, double leSize, double teSize,
                       CCurve* profile, int flags)
{
    if (!profile || profile->GetPeriod() <= 0.0) {
        // The four windows wrap round a closed profile; an open one cannot be cut so.
        DebugPrint(0, "mmc failed profile is missing or not closed");
        return;
    }
    m_units = profile->GetUnits();
    const double period = profile->GetPeriod();
    double PLE[2], PTE[2], p[2];
    profile->Evaluate(PLE, tLE, nullptr, nullptr);
    profile->Evaluate(PTE, tTE, nullptr, nullptr);

    // The LE lies in the first half of the parameter range, the TE in the second.
    double tA = 0.0, tB = 0.0, tC = 0.0, tD = 0.0;
    profile->PointAtDistance(PLE, 3.0 * leSize, p, 0.0, tLE, &tA, nullptr);
    profile->PointAtDistance(PLE, 3.0 * leSize, p, tLE, period / 2.0, &tB, nullptr);
    profile->PointAtDistance(PTE, 4.0 * teSize, p, period / 2.0, tTE, &tC, nullptr);
    profile->PointAtDistance(PTE, 4.0 * teSize, p, tTE, period, &tD, nullptr);

    CSubCurve le(profile, tA, tB, period);
    CSubCurve sideA(profile, tB, tC, period);
    CSubCurve te(profile, tC, tD, period);
    CSubCurve sideB(profile, tD, tA + period, period);
    MeanCamber(n, &sideA, &sideB, &le, &te, flags);
}

void CNurbCurve::MeanCamber(int n, CCurve* sideA, CCurve* sideB, CCurve* leCurve,
                            CCurve* teCurve, int flags)
{
    DebugPrint(8, "START MeanCamber n=%d", n - kEdgeAllowance);
    n -= kEdgeAllowance;
    m_valid = 0;
    m_ncp = 0;
    m_knotCount = 0;
    m_knots.clear();
    m_control.clear();
    m_weights.clear();
    ResetSpanTables();

    if (!sideA || !sideB) {
        DebugPrint(0, "mcc failed ccc or cvc is null");
        return;
    }

    double leX[kEdgePoints], leY[kEdgePoints], teX[kEdgePoints], teY[kEdgePoints];
    const int nle = EdgeCentres(leCurve, flags & 1, leX, leY);
    DebugPrint(8, "nle = %d", nle);
    const int nte = EdgeCentres(teCurve, (flags & 2) != 0 ? 1 : 0, teX, teY);
    DebugPrint(8, "nte = %d", nte);

    m_refParam = -1.0;
    m_transform = nullptr;

    if (n + nle + nte < 3) {
        DebugPrint(0, "mmc failed n %d nle %d nte %d", n, nle, nte);
        return;
    }
    // The body is marched from its middle towards both ends, each half needing a
    // step: fewer than two points on a side leave none.
    if (n < 4) {
        DebugPrint(0, "mmc failed n %d leaves fewer than two body points on a side", n);
        return;
    }

    std::vector<double> xs(static_cast<size_t>(n + nle + nte));
    std::vector<double> ys(xs.size());
    double* x = xs.data();
    double* y = ys.data();
    // The LE centres first, the one nearest the edge first.
    for (int i = 0; i < nle; ++i) {
        x[i] = leX[nle - 1 - i];
        y[i] = leY[nle - 1 - i];
    }

    // Side A runs from t0 at the LE end to t1 at the TE end.
    double t0 = sideA->GetStartParam();
    double t1 = sideA->GetEndParam();
    double A0[2], A1[2];
    sideA->Evaluate(A0, t0, nullptr, nullptr);
    sideA->Evaluate(A1, t1, nullptr, nullptr);
    bool swap = false;
    if (nle >= 1) {
        const double lastLe[2] = {leX[nle - 1], leY[nle - 1]};
        swap = Dist(lastLe, A1) < Dist(lastLe, A0);
    } else if (nte >= 1) {
        const double firstTe[2] = {teX[0], teY[0]};
        swap = Dist(firstTe, A0) < Dist(firstTe, A1);
    } else if (leCurve) {
        swap = StartNearer(leCurve, A1, A0);
    } else if (teCurve) {
        swap = StartNearer(teCurve, A0, A1);
    }
    if (swap)
        std::swap(t0, t1);

    // The body: from the middle of side A towards the LE end (stored reversed, so
    // that it runs from that end), then from just past the middle to the TE end.
    const int n1 = n / 2;
    const int n2 = n - n1;
    const double mid = (t0 + t1) / 2.0;
    const double step = (t1 - t0) / (n - 1);
    std::vector<double> hx(static_cast<size_t>(n1)), hy(static_cast<size_t>(n1));
    const int k1 = InscribedCircleChain(n1, sideA, sideB, hx.data(), hy.data(), mid, t0, 0.0, 0.0, 0);
    for (int i = 0; i < k1; ++i) {
        x[nle + i] = hx[static_cast<size_t>(k1 - 1 - i)];
        y[nle + i] = hy[static_cast<size_t>(k1 - 1 - i)];
    }
    DebugPrint(8, "ng1 = %d", k1);
    const int k2 =
        InscribedCircleChain(n2, sideA, sideB, x + nle + k1, y + nle + k1, mid + step, t1, 0.0, 0.0, 0);
    DebugPrint(8, "ng2 = %d", k2);
    if (k1 + k2 < 4) {
        DebugPrint(0, "mmc failed main body only had %d points", k1 + k2);
        return;
    }

    int ng = nle + k1 + k2;
    for (int i = 0; i < nte; ++i) {
        x[ng + i] = teX[i];
        y[ng + i] = teY[i];
    }
    ng += nte;
    DebugPrint(8, "ng = %d", ng);
    if (ng < 4) {
        DebugPrint(0, "mmc failed ng is %d", ng);
        return;
    }

    // Ordering: from the LE end S to the TE end E.
    double S[2] = {x[0], y[0]};
    double E[2] = {x[ng - 1], y[ng - 1]};
    const int q = (3 * ng) / 4;
    double v[2] = {x[q] - S[0], y[q] - S[1]};
    Normalize(v, v, 2);
    bool reversed = false;
    if (leCurve)
        reversed = StartNearer(leCurve, E, S);
    else if (teCurve)
        reversed = StartNearer(teCurve, S, E);
    if (reversed) {
        v[0] = -v[0];
        v[1] = -v[1];
        std::swap(S, E);
    }

    // How far the middle of the points lies off the chord from S to E.
    const double half = Dist(S, E) / 2.0;
    double u[2] = {E[0] - S[0], E[1] - S[1]};
    Normalize(u, u, 2);
    double best = 1e10;
    double M[2] = {S[0], S[1]};
    double dropdist = 0.0;
    for (int i = 1; i <= ng - 2; ++i) {
        const double P[2] = {x[i], y[i]};
        double foot[2];
        const double along = ProjectOnLine(S, u, P, foot);
        if (std::fabs(along - half) < best) {
            best = std::fabs(along - half);
            M[0] = P[0];
            M[1] = P[1];
            dropdist = Dist(P, foot);
        }
    }
    DebugPrint(9, "10 %f %f S", S[0], S[1]);
    DebugPrint(9, "10 %f %f E", E[0], E[1]);
    DebugPrint(9, "10 %f %f M", M[0], M[1]);
    DebugPrint(9, "halfdist %f dropdist %f ratio %f", half, dropdist,
               half > 0.0 ? dropdist / half : 0.0);

    if (dropdist > 0.35 * half) {
        // Strongly curved: order by angle about the circle through S, M and E.
        const double cx[3] = {S[0], M[0], E[0]};
        const double cy[3] = {S[1], M[1], E[1]};
        CCircle circle(3, cx, cy);
        DebugPrint(9, "10 %f %f Ctr", circle.GetCenterX(), circle.GetCenterY());
        CPointSort sort(ng, x, y, circle.GetCenterX(), circle.GetCenterY());
    } else {
        DebugPrint(9, "9 %f %f %f %f sort line", S[0], S[1], S[0] + v[0], S[1] + v[1]);
        DebugPrint(9, "10 %f %f S", S[0], S[1]);
        CPointSort sort(ng, x, y, S, v);
    }

    // Centres that coincide would stall the fit.
    const double end[2] = {x[ng - 1], y[ng - 1]};
    int kept = 1;
    for (int i = 1; i < ng; ++i) {
        const double P[2] = {x[i], y[i]};
        const double before[2] = {x[kept - 1], y[kept - 1]};
        if (Dist(P, before) < 0.0001)
            continue;
        x[kept] = x[i];
        y[kept] = y[i];
        ++kept;
    }
    // The first and the last point end the line (an edge's last centre): of a pair
    // that collapses at the last one the inner point goes, as it does at the first,
    // or a small edge's line would end short of its centre.
    if (kept > 1 && (x[kept - 1] != end[0] || y[kept - 1] != end[1])) {
        --kept;
        while (kept > 1) {
            const double inner[2] = {x[kept - 1], y[kept - 1]};
            if (Dist(inner, end) >= 0.0001)
                break;
            --kept;
        }
        x[kept] = end[0];
        y[kept] = end[1];
        ++kept;
    }
    ng = kept;

    // Start at the end nearer S.
    {
        const double first[2] = {x[0], y[0]};
        const double last[2] = {x[ng - 1], y[ng - 1]};
        if (Dist(S, first) > Dist(S, last)) {
            std::reverse(x, x + ng);
            std::reverse(y, y + ng);
        }
    }

    const double first[2] = {x[0], y[0]};
    const double last[2] = {x[ng - 1], y[ng - 1]};
    double tooClose = 0.005 * Dist(first, last);
    if (sideA->GetUnits() == 0)
        tooClose /= 25.4;
    DebugPrint(8, " final ng = %d tooClose = %f", ng, tooClose);
    for (int i = 0; i < ng; ++i)
        DebugPrint(8, "10 %f %f %d", x[i], y[i], i);

    for (;;) {
        const int before = ng;
        ng = FilterPointList(ng, x, y, nullptr, 0, tooClose, true, false);
        if (ng == before)
            break;
    }

    COdrSpline spline(ng, x, y, nullptr, 0);
    if (!spline.IsValid()) {
        DebugPrint(0, "mmc failed odrspline failed");
        return;
    }
    if (!SetFromSpline(spline, 0)) {
        DebugPrint(0, "mmc failed Allocate failed");
        return;
    }
}
