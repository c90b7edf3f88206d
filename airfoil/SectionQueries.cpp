// Edge zone boundaries: where a pickup line through a point of the mean camber
// line cuts the profile on either side of an edge. Section preparation cuts the
// LE and TE windows there.
#include <cmath>

#include "airfoil/Section.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/SettingDefaults.h"
#include "geometry/Settings.h"
#include "geometry/SubCurve.h"

namespace {

constexpr int kLeadingEdge = 2;
constexpr int kTrailingEdge = 3;

// Backoff of the camber line's ends as a parameter length, by set and edge.
double Backoff(const CCurve& mcl, int set, int edge)
{
    const char* key = set == 1 ? (edge == kLeadingEdge ? "MeaMclLEBackoff" : "MeaMclTEBackoff")
                               : (edge == kLeadingEdge ? "NomMclLEBackoff" : "NomMclTEBackoff");
    const double factor = GetSettingDouble("Sorvi", key, set == 1 ? kMeaMclBackoffDefault : kNomMclBackoffDefault);
    return (mcl.GetEndParam() - mcl.GetStartParam()) * factor;
}

// Where no camber-line point lies at distance d from the edge point E: the
// direction into the section at the backed-off end [a, b] of the line and the
// point d along it from E.
void TipArcFallback(const CCurve& mcl, const double* E, double d, double a, double b, int edge,
                    double* M, double* D)
{
    double P[2];
    mcl.Evaluate(P, edge == kLeadingEdge ? a : b, D, nullptr);
    if (edge == kTrailingEdge) {
        D[0] = -D[0];
        D[1] = -D[1];
    }
    Normalize(D, D, 2);
    M[0] = E[0] + d * D[0];
    M[1] = E[1] + d * D[1];
}

// Parameter t brought once into [0, P).
double IntoPeriod(double t, double P)
{
    if (t > P)
        t -= P;
    if (t < 0.0)
        t += P;
    return t;
}

// Cuts of the line through M along n with the profile half around t: one before
// t, one after it.
bool CutHalfWindow(CCurve* profile, double t, const double* M, const double* n, double* t1,
                   double* t2)
{
    const double P = profile->GetPeriod();
    t = IntoPeriod(t, P);
    const double h0 = t < P / 2.0 ? 0.0 : P / 2.0;
    const double h1 = t < P / 2.0 ? P / 2.0 : P;
    CSubCurve half(profile, h0, h1, P);
    double X[2];
    return half.IntersectBaseLine(M, n, X, h0, t, t1, nullptr, false, false) &&
           half.IntersectBaseLine(M, n, X, t, h1, t2, nullptr, false, false);
}

// Point and derivative of the camber line where it crosses the line through L
// along V within [a, b].
bool CrossCamber(const CCurve& mcl, const double* L, const double* V, double a, double b,
                 double* M, double* D)
{
    double t = 0.0;
    if (!mcl.IntersectLine(L, V, M, a, b, &t, nullptr, false, false))
        return false;
    double C[2];
    mcl.Evaluate(C, t, D, nullptr);
    return true;
}

}  // namespace

bool CSection::CalcMclEdge(int edge, int set, int mclRule, int pickupRule, double distance,
                           CCurve* profile, CCurve* mcl, CCurve* edgeCurve, CCurve* oppositeEdge,
                           CCurve* sideA, CCurve* sideB, double* t1, double* t2) const
{
    if (!profile || !mcl || !sideA || !sideB || !edgeCurve || edgeCurve->GetRefParam() == -1.0)
        return false;
    if (edge != kLeadingEdge && edge != kTrailingEdge)
        return false;
    const int endType = edge == kLeadingEdge ? m_noseType : m_tailType;
    if (endType == kPartialEnd)
        return false;
    // A rule outside its range would leave the camber-line point or the pickup
    // direction unset.
    if (mclRule < kTipArc || mclRule > kEndY || pickupRule < kPickupNormal || pickupRule > kPickupSquare)
        return false;
    if (pickupRule == kPickupSquare && endType != kSquareEnd)
        pickupRule = kPickupNormal;

    const double b = Backoff(*mcl, set, edge);
    const double ws = mcl->GetStartParam() + b;
    const double we = mcl->GetEndParam() - b;
    const double tEdge = edgeCurve->GetRefParam();
    const double d = distance;

    double M[2] = {0.0, 0.0};
    double D[2] = {0.0, 0.0};
    switch (mclRule) {
    case kTipArc: {
        double E[2];
        edgeCurve->Evaluate(E, tEdge, nullptr, nullptr);
        double t = 0.0;
        if (!mcl->PointAtDistance(E, d, M, ws, we, &t, D))
            TipArcFallback(*mcl, E, d, ws, we, edge, M, D);
        break;
    }
    case kStackArc: {
        const double origin[2] = {0.0, 0.0};
        double t = 0.0;
        mcl->ClosestPoint(origin, nullptr, &t, nullptr, 0.0, 0.0, 10);
        const double a = edge == kLeadingEdge ? mcl->GetStartParam() : t;
        const double e = edge == kLeadingEdge ? t : mcl->GetEndParam();
        double tm = 0.0;
        if (!mcl->PointAtDistance(origin, d, M, a, e, &tm, D))
            return false;
        break;
    }
    case kStackX:
    case kStackY: {
        const double L[2] = {mclRule == kStackX ? d : 0.0, mclRule == kStackX ? 0.0 : d};
        const double V[2] = {mclRule == kStackX ? 0.0 : 1.0, mclRule == kStackX ? 1.0 : 0.0};
        if (!CrossCamber(*mcl, L, V, 0.0, 0.0, M, D))
            return false;
        break;
    }
    case kEndX:
    case kEndY: {
        if (!oppositeEdge)
            return false;
        double Em[2], Om[2];
        edgeCurve->Evaluate(Em, (edgeCurve->GetStartParam() + edgeCurve->GetEndParam()) / 2.0,
                            nullptr, nullptr);
        oppositeEdge->Evaluate(
            Om, (oppositeEdge->GetStartParam() + oppositeEdge->GetEndParam()) / 2.0, nullptr, nullptr);
        const double v[2] = {Em[0] - Om[0], Em[1] - Om[1]};
        double u[2] = {mclRule == kEndX ? 1.0 : 0.0, mclRule == kEndX ? 0.0 : 1.0};
        if (DotProduct(u, v, 2) < 0.0) {
            u[0] = -u[0];
            u[1] = -u[1];
        }
        double X[2], tx = 0.0;
        if (!edgeCurve->SearchExtremePoint(u, &tx, X, 0.0, 0.0, false))
            return false;
        const double L[2] = {X[0] - d * u[0], X[1] - d * u[1]};
        // The line runs across u.
        const double V[2] = {mclRule == kEndX ? 0.0 : 1.0, mclRule == kEndX ? 1.0 : 0.0};
        if (!CrossCamber(*mcl, L, V, ws, we, M, D)) {
            double P[2];
            mcl->Evaluate(P, edge == kLeadingEdge ? ws : we, D, nullptr);
            Normalize(D, D, 2);
            if (!IntersectLines(L, V, P, D, M))
                return false;
        }
        break;
    }
    }

    double n[2] = {0.0, 0.0};
    switch (pickupRule) {
    case kPickupNormal: {
        const double normal[2] = {D[1], -D[0]};
        Normalize(n, normal, 2);
        break;
    }
    case kPickupX:
        n[0] = 1.0;
        break;
    case kPickupY:
        n[1] = 1.0;
        break;
    case kPickupSquare: {
        double C[2], dv[2];
        if (!edgeCurve->Evaluate(C, tEdge, dv, nullptr))
            return false;
        Normalize(n, dv, 2);
        break;
    }
    }

    double c1 = 0.0, c2 = 0.0, X[2];
    bool cut = CutHalfWindow(profile, tEdge, M, n, &c1, &c2);
    if (!cut)
        cut = sideA->IntersectLine(M, n, X, 0.0, 0.0, &c1, nullptr, false, false) &&
              sideB->IntersectLine(M, n, X, 0.0, 0.0, &c2, nullptr, false, false);
    if (!cut)
        cut = edgeCurve->IntersectLine(M, n, X, edgeCurve->GetStartParam(), tEdge, &c1, nullptr,
                                       false, false) &&
              edgeCurve->IntersectLine(M, n, X, tEdge, edgeCurve->GetEndParam(), &c2, nullptr,
                                       false, false);
    if (!cut)
        return false;
    *t1 = c1;
    *t2 = c2;
    return true;
}

bool CSection::CalcMclEdgeAtParam(int edge, int set, double distance, double t0, double* t1,
                                  double* t2, CCurve* mcl) const
{
    CCurve* profile = set == 1 ? m_measuredProfile.get() : m_profile.get();
    if ((edge != kLeadingEdge && edge != kTrailingEdge) || !profile || !mcl || t0 == -1.0)
        return false;
    double E[2];
    profile->Evaluate(E, t0, nullptr, nullptr);
    const double b = Backoff(*mcl, set, edge);
    double M[2], D[2];
    double t = 0.0;
    if (!mcl->PointAtDistance(E, distance, M, 0.0, 0.0, &t, D))
        TipArcFallback(*mcl, E, distance, mcl->GetStartParam() + b, mcl->GetEndParam() - b, edge, M, D);
    const double normal[2] = {D[1], -D[0]};
    double n[2];
    Normalize(n, normal, 2);
    double c1 = 0.0, c2 = 0.0;
    if (!CutHalfWindow(profile, t0, M, n, &c1, &c2))
        return false;
    *t1 = c1;
    *t2 = c2;
    return true;
}
