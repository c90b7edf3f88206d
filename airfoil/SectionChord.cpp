// Chord lines of a section by the chord-angle methods, and lengths along them:
// the chord characteristics and the chord angles are measured here.
#include <cmath>

#include "airfoil/Section.h"
#include "geometry/EdgeCircle.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/SubCurve.h"

namespace {

// The curves of one set: profile, side A, side B, LE, TE, camber line.
struct CurveSet {
    CCurve* profile = nullptr;
    CCurve* sideA = nullptr;
    CCurve* sideB = nullptr;
    CCurve* le = nullptr;
    CCurve* te = nullptr;
    CCurve* mcl = nullptr;
};

void UnitVector(const double* from, const double* to, double* u)
{
    const double v[2] = {to[0] - from[0], to[1] - from[1]};
    Normalize(u, v, 2);
}

void Reverse(double* v)
{
    v[0] = -v[0];
    v[1] = -v[1];
}

// Parameters a and b are the same place on the profile (directly or one period apart).
bool SameParam(double a, double b, double period)
{
    // The tolerance is 0.001 in parameter units, and only one period of wrap is checked. For
    // example, with period 1, a = 0.9995 and b = 0 match because a - period - b = -0.0005.
    return std::fabs(a - b) < 0.001 || std::fabs(a - period - b) < 0.001 ||
           std::fabs(b - period - a) < 0.001;
}

// Extent of the section along w between the LE and the TE curve points whose
// tangent is perpendicular to w.
bool LengthAlong(CCurve* le, CCurve* te, const double* w, double* length)
{
    // Both extreme searches use the same w. The absolute value makes the sign of w irrelevant, and
    // every caller here passes a unit w, so the result is a length.
    double tl = 0.0, tt = 0.0, L[2], T[2];
    if (!le->FindExtremePoint(w, &tl, L, 0.0, 0.0, 0, false) ||
        !te->FindExtremePoint(w, &tt, T, 0.0, 0.0, 0, false))
        return false;
    const double v[2] = {T[0] - L[0], T[1] - L[1]};
    *length = std::fabs(DotProduct(v, w, 2));
    return true;
}

// Crossing of the line through A along n with O; else with the half of the
// edge curve next to O (the half that ends or starts where O meets it).
bool CrossSideOrEdge(CCurve* O, CCurve* edge, const double* A, const double* n, double* P)
{
    double t = 0.0;
    if (O->IntersectLine(A, n, P, 0.0, 0.0, &t, nullptr, false, false))
        return true;
    // When the line misses O, only one half of the edge curve is searched, split at its reference
    // parameter. The start half is used if the edge's start lies nearer an end of O; otherwise,
    // including equal gaps, the end half is used.
    double es[2], ee[2], os[2], oe[2];
    edge->Evaluate(es, edge->GetStartParam(), nullptr, nullptr);
    edge->Evaluate(ee, edge->GetEndParam(), nullptr, nullptr);
    O->Evaluate(os, O->GetStartParam(), nullptr, nullptr);
    O->Evaluate(oe, O->GetEndParam(), nullptr, nullptr);
    const double startGap = std::fmin(Distance(es, os, 2), Distance(es, oe, 2));
    const double endGap = std::fmin(Distance(ee, os, 2), Distance(ee, oe, 2));
    const double r = edge->GetRefParam();
    const double a = startGap < endGap ? edge->GetStartParam() : r;
    const double b = startGap < endGap ? r : edge->GetEndParam();
    return edge->IntersectLine(A, n, P, a, b, &t, nullptr, false, false) != 0;
}

// Crossing of the line through A along n with the camber line; else with the
// segment from the camber line's end point E through the edge point X.
bool CrossCamberOrEnd(CCurve* mcl, const double* E, const double* X, const double* A,
                      const double* n, double* P)
{
    double t = 0.0;
    if (mcl->IntersectLine(A, n, P, 0.0, 0.0, &t, nullptr, false, false))
        return true;
    // The fallback is the straight extension from the camber end E toward X, and the crossing
    // counts only if it lies between E and X, ends included.
    const double D[2] = {X[0] - E[0], X[1] - E[1]};
    if (!IntersectLines(A, n, E, D, P))
        return false;
    const double along = ProjectOnLine(E, D, P);
    return along >= 0.0 && along <= VectorNorm(D, 2);
}

// Caliper chord: a line touching O near both ends, found by alternating
// farthest-point searches on the LE and the TE part of O.
bool CaliperLine(const CurveSet& c, CCurve* S, CCurve* O, const double* u0, double* direction,
                 double* length)
{
    double Sm[2], Q[2], v[2];
    // Sm is S at its mid parameter and Q is the point of O nearest to it, so v points from S
    // across to O and sets which way every search normal faces.
    S->Evaluate(Sm, (S->GetStartParam() + S->GetEndParam()) / 2.0, nullptr, nullptr);
    O->ClosestPoint(Sm, Q, nullptr, nullptr, 0.0, 0.0, 10);
    UnitVector(Sm, Q, v);
    // n is u0 turned a quarter turn clockwise, (x, y) to (y, -x), then flipped if needed so it
    // faces O.
    double n[2] = {u0[1], -u0[0]};
    if (DotProduct(n, v, 2) < 0.0)
        Reverse(n);

    const double P = c.profile->GetPeriod();
    double ta, tb, fa, fb;
    bool reversed = false;
    // If the LE curve ends where O starts, the window runs from LE to TE. If the TE curve ends
    // there, it runs from TE to LE and u is flipped at the end. If O joins neither, the call
    // fails.
    if (SameParam(c.le->GetEndParam(), O->GetStartParam(), P)) {
        ta = c.le->GetRefParam();
        tb = c.te->GetRefParam();
        // fa and fb are the fractions of the window searched at its start and end: 0.6 on the LE
        // side and 0.125 on the TE side.
        fa = 0.6;
        fb = 0.125;
    } else if (SameParam(c.te->GetEndParam(), O->GetStartParam(), P)) {
        ta = c.te->GetRefParam();
        tb = c.le->GetRefParam();
        fa = 0.125;
        fb = 0.6;
        reversed = true;
    } else {
        return false;
    }
    // This unwraps tb so that it follows ta within one period. For example, period 10, ta 8 and tb
    // 2 give tb 12, a span of 4.
    if (ta > tb)
        tb += P;
    else if (tb - ta > P)
        tb -= P;
    // The window is widened by 5% at each end, with the start clamped at 0. With ta 8 and tb 12
    // the margin is 0.2, so the window is 7.8 to 12.2, sa = 0.6 * 4.4 = 2.64 and sb = 0.125 * 4.4
    // = 0.55.
    const double margin = 0.05 * (tb - ta);
    ta = std::fmax(ta - margin, 0.0);
    tb += margin;
    CSubCurve W(c.profile, ta, tb, P);
    const double sa = fa * (tb - ta);
    const double sb = fb * (tb - ta);

    double u[2] = {u0[0], u0[1]};
    double tA = 0.0, tB = 0.0, prevA = 0.0, prevB = 0.0;
    // Each pass takes the points farthest along n in the two end windows and makes A to B the new
    // chord. It then turns n perpendicular to that chord, so the line settles on one touching O
    // near both ends. If ten passes never settle, the last chord is kept.
    for (int pass = 0; pass < 10; ++pass) {
        double A[2], B[2];
        // Only on the first pass does a failed search fall back to the inner end of its window; on
        // later passes a failure fails the whole call.
        if (!W.SearchExtremePoint(n, &tA, A, ta, ta + sa, false)) {
            if (pass > 0)
                return false;
            tA = ta + sa;
            W.Evaluate(A, tA, nullptr, nullptr);
        }
        if (!W.SearchExtremePoint(n, &tB, B, tb - sb, tb, false)) {
            if (pass > 0)
                return false;
            tB = tb - sb;
            W.Evaluate(B, tB, nullptr, nullptr);
        }
        UnitVector(A, B, u);
        // The chord has settled when tA moved less than 1% of sa and tB less than 10% of sb. The
        // check runs after u is recomputed, so breaking keeps the newest chord.
        if (pass > 0 && std::fabs(tA - prevA) < 0.01 * sa && std::fabs(tB - prevB) < 0.1 * sb)
            break;
        prevA = tA;
        prevB = tB;
        n[0] = u[1];
        n[1] = -u[0];
        if (DotProduct(n, v, 2) < 0.0)
            Reverse(n);
    }
    if (reversed)
        Reverse(u);
    direction[0] = u[0];
    direction[1] = u[1];
    // direction is written even if LengthAlong then fails; a null length skips the measure and
    // returns true.
    return !length || LengthAlong(c.le, c.te, u, length);
}

}  // namespace

bool CSection::AnalyzeEdgeRegion(int set, int method, double d1, double d2, double* direction,
                                 double* length) const
{
    // Set 1 selects the measured curves, and every other value selects the nominal ones.
    const int base = set == 1 ? kMeasuredBase : 0;
    CurveSet c;
    c.profile = set == 1 ? m_measuredProfile.get() : m_profile.get();
    c.sideA = m_curves[base + kSideA].get();
    c.sideB = m_curves[base + kSideB].get();
    c.le = m_curves[base + kLeadingEdge].get();
    c.te = m_curves[base + kTrailingEdge].get();
    c.mcl = m_curves[base + kMeanCamber].get();
    // The concave side measures against side B with side A as S. Any other side value, convex or
    // camber, uses side A with side B as S.
    const int side = method & (kConvexSide | kMclSide);
    CCurve* O = side == kConcaveSide ? c.sideB : c.sideA;
    CCurve* S = side == kConcaveSide ? c.sideA : c.sideB;
    if (!c.profile || !c.sideA || !c.sideB || !c.le || !c.te || !c.mcl)
        return false;
    // A reference parameter of -1 on either edge curve makes the call fail.
    if (c.le->GetRefParam() == -1.0 || c.te->GetRefParam() == -1.0)
        return false;

    double LE[2], TE[2], u[2];
    c.le->Evaluate(LE, c.le->GetRefParam(), nullptr, nullptr);
    c.te->Evaluate(TE, c.te->GetRefParam(), nullptr, nullptr);
    UnitVector(LE, TE, u);
    const double L = Distance(LE, TE, 2);

    // The low three bits of method pick the kind. An unknown kind or a non-positive d1 or d2 falls
    // back to the caliper, which ignores d1 and d2.
    int kind = method & 7;
    if (kind < kCaliper || kind > kStack || d1 <= 0.0 || d2 <= 0.0)
        kind = kCaliper;
    if (kind == kCaliper)
        return CaliperLine(c, S, O, u, direction, length);

    if (side == kMclSide && kind != kStack) {
        double A[2], B[2], t = 0.0;
        // PointAtDistance gives A from LE at d1. B comes from LE at d1 + d2 for kLeDist, otherwise
        // from TE at d2.
        c.mcl->PointAtDistance(LE, d1, A, 0.0, 0.0, &t, nullptr);
        if (kind == kLeDist)
            c.mcl->PointAtDistance(LE, d1 + d2, B, 0.0, 0.0, &t, nullptr);
        else
            c.mcl->PointAtDistance(TE, d2, B, 0.0, 0.0, &t, nullptr);
        direction[0] = B[0] - A[0];
        direction[1] = B[1] - A[1];
        return true;
    }

    // Two points on the LE-TE line.
    double A[2], B[2];
    if (kind == kStack) {
        const double origin[2] = {0.0, 0.0};
        // s is where the origin projects onto the chord, measured from LE, and both points must
        // stay on the chord. For example, L 50, s 20, d1 5 and d2 10 give A at 15 and B at 30.
        const double s = ProjectOnLine(LE, u, origin);
        if (s - d1 < 0.0 || s + d2 > L)
            return false;
        for (int i = 0; i < 2; ++i) {
            A[i] = LE[i] + (s - d1) * u[i];
            B[i] = LE[i] + (s + d2) * u[i];
        }
    } else {
        // A lies d1 from LE. B lies d1 + d2 from LE for kLeDist, otherwise d2 back from TE. For
        // example, L 50, d1 5 and d2 10 give A at 5 and B at 40 in the TE form.
        if (d1 + d2 > L)
            return false;
        for (int i = 0; i < 2; ++i) {
            A[i] = LE[i] + d1 * u[i];
            B[i] = kind == kLeDist ? LE[i] + (d1 + d2) * u[i] : TE[i] - d2 * u[i];
        }
    }
    const double n[2] = {u[1], -u[0]};
    double P1[2], P2[2];
    // Lines through A and B perpendicular to the chord are crossed with the camber line or with
    // side O. Misses fall back to the camber line's extensions toward LE and TE, or to the LE and
    // TE halves next to O.
    if (side == kMclSide) {
        double S0[2], S1[2];
        c.mcl->Evaluate(S0, c.mcl->GetStartParam(), nullptr, nullptr);
        c.mcl->Evaluate(S1, c.mcl->GetEndParam(), nullptr, nullptr);
        if (!CrossCamberOrEnd(c.mcl, S0, LE, A, n, P1) || !CrossCamberOrEnd(c.mcl, S1, TE, B, n, P2))
            return false;
    } else if (!CrossSideOrEdge(O, c.le, A, n, P1) || !CrossSideOrEdge(O, c.te, B, n, P2)) {
        return false;
    }
    UnitVector(P1, P2, direction);
    if (length)
        *length = Distance(P1, P2, 2);
    return true;
}

bool CSection::FitEdgeCircle(double* nominalLength, double* measuredLength) const
{
    // Length along the diameter of the smallest circle enclosing the points.
    auto along = [](int n, const double* x, const double* y, CCurve* le, CCurve* te, double* length) {
        if (!le || !te)
            return false;
        double LE[2], TE[2];
        le->Evaluate(LE, le->GetRefParam(), nullptr, nullptr);
        te->Evaluate(TE, te->GetRefParam(), nullptr, nullptr);
        CEdgeCircle circle(n, x, y, LE, TE);
        // Fewer than two distinct points give no diameter to measure along.
        if (!circle.IsValid())
            return false;
        // The extent is measured along the enclosing circle's diameter rather than along the LE-TE
        // chord.
        double w[2];
        UnitVector(circle.GetFirstEndPoint(), circle.GetSecondEndPoint(), w);
        return LengthAlong(le, te, w, length);
    };
    double measured = 0.0, nominal = 0.0;
    // The measured set is fitted first. A failure in either set returns before anything is
    // written, so the two outputs only change together.
    if (!along(m_measCount, m_measX.data(), m_measY.data(), m_curves[kMeasuredBase + kLeadingEdge].get(),
               m_curves[kMeasuredBase + kTrailingEdge].get(), &measured))
        return false;
    if (!along(m_nomCount, m_nomX.data(), m_nomY.data(), m_curves[kLeadingEdge].get(),
               m_curves[kTrailingEdge].get(), &nominal))
        return false;
    *nominalLength = nominal;
    *measuredLength = measured;
    return true;
}

bool CSection::GetWidthAtAngle(int set, double angleDeg, double* width) const
{
    CCurve* profile = set == 1 ? m_measuredProfile.get() : m_profile.get();
    if (!profile)
        return false;
    // Adding 90 degrees makes w normal to the given angle. For example, 0 degrees gives w = (0,
    // 1), so the width is the extent in y.
    const double a = (angleDeg + 90.0) * std::acos(-1.0) / 180.0;
    double w[2] = {std::cos(a), std::sin(a)};
    double far1[2], far2[2], t = 0.0;
    if (!profile->SearchExtremePoint(w, &t, far1, 0.0, 0.0, false))
        return false;
    const double back[2] = {-w[0], -w[1]};
    if (!profile->SearchExtremePoint(back, &t, far2, 0.0, 0.0, false))
        return false;
    // The width is the gap along w between the profile's farthest points in w and in -w.
    const double v[2] = {far1[0] - far2[0], far1[1] - far2[1]};
    *width = std::fabs(DotProduct(v, w, 2));
    return true;
}
