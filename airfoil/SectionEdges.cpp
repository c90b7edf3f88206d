// The edges of a section: edge points found from the mean camber line, and the
// circles fitted to the leading and trailing edges.
#include <cmath>
#include <vector>

#include "airfoil/Section.h"
#include "geometry/BestFit.h"
#include "geometry/Circle.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/SettingDefaults.h"
#include "geometry/Settings.h"
#include "geometry/Transform.h"
#include "platform/NumberText.h"
#include "platform/TextFile.h"

namespace {

// A reference parameter equal to this counts as unset; it is compared exactly.
constexpr double kUnsetParam = -1.0;
constexpr double kPi = 3.14159265358979323846;

// Fractions of the camber line's parameter span, kept back from the LE and TE ends.
struct Backoffs {
    double le = 0.0;
    double te = 0.0;
};

// Fractions of the camber line's span kept from its ends, read at every call so
// that a changed setting takes effect at once.
Backoffs ReadBackoffs(bool measured)
{
    // Measured and nominal curves read separate LE and TE settings, with their own defaults.
    if (measured)
        return {GetSettingDouble("Sorvi", "MeaMclLEBackoff", kMeaMclBackoffDefault),
                GetSettingDouble("Sorvi", "MeaMclTEBackoff", kMeaMclBackoffDefault)};
    return {GetSettingDouble("Sorvi", "NomMclLEBackoff", kNomMclBackoffDefault),
            GetSettingDouble("Sorvi", "NomMclTEBackoff", kNomMclBackoffDefault)};
}

// A null out is skipped, so optional outputs can be passed straight through.
void Copy2(double* out, const double* in)
{
    if (out) {
        out[0] = in[0];
        out[1] = in[1];
    }
}

// Rotates by angle in radians, counter-clockwise for a positive angle.
void Rotate2(const double* v, double angle, double* out)
{
    const double c = std::cos(angle), s = std::sin(angle);
    out[0] = c * v[0] - s * v[1];
    out[1] = s * v[0] + c * v[1];
}

// The camber-line end of one edge: the point Q a backoff inside the end, the unit
// direction w there pointing towards the end, and the end point M.
void CamberEnd(const CCurve& mcl, bool leadingEdge, const Backoffs& backoffs, double* Q,
               double* w, double* M)
{
    const double a = mcl.GetStartParam(), b = mcl.GetEndParam(), s = b - a;
    // Example: span 0 .. 10 with an LE backoff of 0.02 puts Q at t = 0.2; the TE side uses b - te
    // × s.
    const double t = leadingEdge ? a + backoffs.le * s : b - backoffs.te * s;
    double d[2];
    mcl.Evaluate(Q, t, d, nullptr);
    mcl.Evaluate(M, leadingEdge ? a : b, nullptr, nullptr);
    Normalize(w, d, 2);
    const double toEnd[2] = {M[0] - Q[0], M[1] - Q[1]};
    // The derivative follows the parameter direction, so it is flipped when it points away from
    // the end M.
    if (DotProduct(toEnd, w, 2) < 0.0) {
        w[0] = -w[0];
        w[1] = -w[1];
    }
}

}  // namespace

// Returns 0 when any of the five curves is missing or an extreme-point search fails. All outputs
// are written only at the end, so a 0 return leaves them unchanged; null outputs are skipped.
int CSection::FindEdgePoints(int measured, double* lePoint, double* tePoint, double* leMclEnd,
                             double* teMclEnd, double* leDir, double* teDir, double* chordLength,
                             double* leOriginPos, double* teOriginPos) const
{
    const int base = measured ? kMeasuredBase : 0;
    CCurve* le = m_curves[base + kLeadingEdge].get();
    CCurve* te = m_curves[base + kTrailingEdge].get();
    const CCurve* mcl = m_curves[base + kMeanCamber].get();
    if (!m_curves[base + kSideA] || !m_curves[base + kSideB] || !le || !te || !mcl)
        return 0;
    const Backoffs backoffs = ReadBackoffs(measured != 0);

    // The direction at the line's start always uses the LE backoff and the one at its
    // end the TE backoff, whichever edge the start lies at.
    const double a = mcl->GetStartParam(), b = mcl->GetEndParam(), s = b - a;
    double P0[2], P1[2], d0[2], d1[2], tmp[2];
    // Only the derivatives at the backoff parameters are kept. The end points themselves come from
    // the exact start and end parameters.
    mcl->Evaluate(tmp, a + backoffs.le * s, d0, nullptr);
    mcl->Evaluate(P0, a, nullptr, nullptr);
    mcl->Evaluate(tmp, b - backoffs.te * s, d1, nullptr);
    mcl->Evaluate(P1, b, nullptr, nullptr);
    Normalize(d0, d0, 2);
    Normalize(d1, d1, 2);

    double L0[2], T0[2];
    le->Evaluate(L0, le->GetStartParam(), nullptr, nullptr);
    te->Evaluate(T0, te->GetStartParam(), nullptr, nullptr);
    double leEnd[2], teEnd[2], leD[2], teD[2];
    // The start lies at the LE when the TE curve's start is farther from it than the LE curve's
    // start. The start's derivative points into the line, so it is negated to point outward.
    if (Distance(T0, P0, 2) > Distance(L0, P0, 2)) {
        Copy2(leEnd, P0);
        leD[0] = -d0[0];
        leD[1] = -d0[1];
        Copy2(teEnd, P1);
        Copy2(teD, d1);
    } else {
        Copy2(teEnd, P0);
        teD[0] = -d0[0];
        teD[1] = -d0[1];
        Copy2(leEnd, P1);
        Copy2(leD, d1);
    }
    // across is not normalized, so the -0.5 threshold is in length units. With a chord of 100, a
    // direction is flipped once its cosine with across drops below -0.005.
    const double across[2] = {leEnd[0] - teEnd[0], leEnd[1] - teEnd[1]};
    if (DotProduct(across, leD, 2) < -0.5) {
        leD[0] = -leD[0];
        leD[1] = -leD[1];
    }
    if (-DotProduct(across, teD, 2) < -0.5) {
        teD[0] = -teD[0];
        teD[1] = -teD[1];
    }

    double lePt[2], tePt[2];
    // Reference parameters on both edge curves win. Otherwise the edge point is where the outward
    // camber direction meets the edge, or the curve's start when that fails.
    if (le->GetRefParam() != kUnsetParam && te->GetRefParam() != kUnsetParam) {
        le->Evaluate(lePt, le->GetRefParam(), nullptr, nullptr);
        te->Evaluate(tePt, te->GetRefParam(), nullptr, nullptr);
    } else {
        auto edgePoint = [](const CCurve& edge, const double* end, const double* dir, double* out) {
            double t = 0.0;
            if (edge.GetType() == CCurve::kPointCircle ||
                !edge.IntersectLine(end, dir, out, 0.0, 0.0, &t, nullptr, true, false))
                edge.Evaluate(out, edge.GetStartParam(), nullptr, nullptr);
        };
        edgePoint(*le, leEnd, leD, lePt);
        edgePoint(*te, teEnd, teD, tePt);
    }

    double chord = 0.0, lePos = 0.0, tePos = 0.0;
    // The extreme-point searches run only when chord or origin outputs are requested.
    if (chordLength || leOriginPos || teOriginPos) {
        // k is the unit direction from LE to TE point. EL is the LE curve's extreme against k and
        // ET the TE curve's extreme along k. Example: EL (-2,0), ET (98,0) gives chord 100, lePos
        // 2, tePos 98.
        double k[2] = {tePt[0] - lePt[0], tePt[1] - lePt[1]};
        Normalize(k, k, 2);
        const double back[2] = {-k[0], -k[1]};
        double EL[2] = {0.0, 0.0}, ET[2] = {0.0, 0.0}, t = 0.0;
        if ((chordLength || leOriginPos) && !le->FindExtremePoint(back, &t, EL, 0.0, 0.0, -1, false))
            return 0;
        if ((chordLength || teOriginPos) && !te->FindExtremePoint(k, &t, ET, 0.0, 0.0, -1, false))
            return 0;
        const double span[2] = {ET[0] - EL[0], ET[1] - EL[1]};
        chord = std::fabs(DotProduct(span, k, 2));
        const double fromL[2] = {-EL[0], -EL[1]}, fromT[2] = {-ET[0], -ET[1]};
        lePos = DotProduct(fromL, k, 2);
        tePos = DotProduct(fromT, back, 2);
    }

    Copy2(lePoint, lePt);
    Copy2(tePoint, tePt);
    Copy2(leMclEnd, leEnd);
    Copy2(teMclEnd, teEnd);
    Copy2(leDir, leD);
    Copy2(teDir, teD);
    if (chordLength)
        *chordLength = chord;
    if (leOriginPos)
        *leOriginPos = lePos;
    if (teOriginPos)
        *teOriginPos = tePos;
    return 1;
}

// Measures an edge's thickness as a diameter, measured and nominal. Method 0 takes twice the
// camber-end-to-edge distance; methods 1-4 fit circles. Returns 0 for a bad edge, invalid curves,
// missed intersections or fewer than 3 points.
int CSection::GetEdgeThickness(int edge, int method, double* meaCentre, double* meaDiameter,
                               double* nomCentre, double* nomDiameter, CTextFile* marks,
                               double zoneFactor, const CBestFit* fit) const
{
    if (edge != kLeadingEdge && edge != kTrailingEdge)
        return 0;
    const CCurve* nomEdge = m_curves[edge].get();
    const CCurve* nomMcl = m_curves[kMeanCamber].get();
    const CCurve* meaEdge = m_curves[kMeasuredBase + edge].get();
    const CCurve* meaMcl = m_curves[kMeasuredBase + kMeanCamber].get();
    if (!nomEdge || !nomMcl || !meaEdge || !meaMcl || !nomEdge->IsValid() || !nomMcl->IsValid() ||
        !meaEdge->IsValid() || !meaMcl->IsValid())
        return 0;
    const bool leading = edge == kLeadingEdge;

    // Measured and nominal edge points where the camber line's end direction meets the edge.
    double Q[2], w[2], M[2], E[2], t = 0.0;
    CamberEnd(*meaMcl, leading, ReadBackoffs(true), Q, w, M);
    if (!meaEdge->IntersectLine(Q, w, E, 0.0, 0.0, &t, nullptr, true, false))
        return 0;
    double Qn[2], n[2], Mn[2], En[2];
    CamberEnd(*nomMcl, leading, ReadBackoffs(false), Qn, n, Mn);
    // The nominal direction is turned to agree with the measured one, because it also selects
    // measured points below.
    if (DotProduct(w, n, 2) < 0.0) {
        n[0] = -n[0];
        n[1] = -n[1];
    }
    if (!nomEdge->IntersectLine(Qn, n, En, 0.0, 0.0, &t, nullptr, true, false))
        return 0;
    // Half the method-0 nominal diameter, also the base of the method-4 radius.
    const double nomHalf = Distance(Mn, En, 2);

    if (method == 0) {
        Copy2(meaCentre, M);
        if (meaDiameter)
            *meaDiameter = 2.0 * Distance(M, E, 2);
        Copy2(nomCentre, Mn);
        if (nomDiameter)
            *nomDiameter = 2.0 * nomHalf;
        return 1;
    }
    // Methods 1, 2 and 3 keep points within 90°, 60° or 45° of n seen from M (cos 0, 0.5, 0.707).
    // Method 4 keeps points closer to E than zoneFactor × nomHalf.
    static const double kHalfAngleDeg[4] = {0.0, 90.0, 60.0, 45.0};
    if (method < 1 || method > 4)
        return 0;
    const bool byAngle = method <= 3;
    const double cosLimit = byAngle ? std::cos(kHalfAngleDeg[method] * kPi / 180.0) : 0.0;
    const double radiusLimit = zoneFactor * nomHalf;

    std::vector<double> xs, ys;
    const CTransform* markTransform = fit ? fit->GetTransformObject() : nullptr;
    for (int i = 0; i < m_measCount; ++i) {
        const auto u = static_cast<size_t>(i);
        // Only points that EvaluateMeasuredPoints placed in this edge's region are candidates.
        if (m_measRegion[u] != edge)
            continue;
        const double p[2] = {m_measX[u], m_measY[u]};
        bool taken = false;
        if (byAngle) {
            double v[2] = {p[0] - M[0], p[1] - M[1]};
            Normalize(v, v, 2);
            taken = DotProduct(v, n, 2) >= cosLimit;
        } else {
            taken = Distance(p, E, 2) < radiusLimit;
        }
        if (!taken)
            continue;
        xs.push_back(p[0]);
        ys.push_back(p[1]);
        // Each taken point is written as "7 x y", in the fit's coordinates when a fit is given.
        if (marks) {
            double q[2] = {p[0], p[1]};
            if (markTransform)
                markTransform->Transform(p, 1, q);
            marks->WriteString(FormatText("7 %f %f\n", q[0], q[1]));
        }
    }
    if (xs.size() < 3)
        return 0;
    CCircle circle(static_cast<int>(xs.size()), xs.data(), ys.data());
    if (!circle.IsValid())
        return 0;
    if (meaCentre) {
        meaCentre[0] = circle.GetCenterX();
        meaCentre[1] = circle.GetCenterY();
    }
    if (meaDiameter)
        *meaDiameter = 2.0 * circle.GetRadius();
    // The nominal circle is built only when one of its outputs is requested.
    if (!nomCentre && !nomDiameter)
        return 1;

    // The nominal circle: 11 points of the edge curve between the two rays at the half
    // angle either side of the end direction; the method-0 values when a ray misses.
    Copy2(nomCentre, Mn);
    // These method-0 values stay whenever the nominal circle cannot be built below.
    if (nomDiameter)
        *nomDiameter = 2.0 * nomHalf;
    // Method 4 has no angle of its own and uses 45°.
    const double half = (byAngle ? kHalfAngleDeg[method] : 45.0) * kPi / 180.0;
    double rayLo[2], rayHi[2];
    Rotate2(n, -half, rayLo);
    Rotate2(n, half, rayHi);
    const double period = nomEdge->GetPeriod();
    // Unwraps the parameters so a ≤ r ≤ b. Example: period 360, a 350, b 10, r 5 gives b 370 and r
    // 365. An unset r or an order still wrong returns early.
    double a = nomEdge->GetStartParam(), r = nomEdge->GetRefParam(), b = nomEdge->GetEndParam();
    if (r == kUnsetParam)
        return 0;
    if (a > b)
        b += period;
    if (a > r)
        r += period;
    if (b < a || r < a || b < r)
        return 0;
    double X[2], t1 = 0.0, t2 = 0.0;
    // The low ray is searched between start and reference and the high ray between reference and
    // end. A miss returns 1 with the method-0 nominal values.
    if (!nomEdge->IntersectLine(Mn, rayLo, X, a, r, &t1, nullptr, true, false) ||
        !nomEdge->IntersectLine(Mn, rayHi, X, r, b, &t2, nullptr, true, false))
        return 1;
    double px[11], py[11];
    // Eleven points evenly spaced in parameter from t1 to t2, both ends included.
    for (int k = 0; k <= 10; ++k) {
        double p[2];
        nomEdge->Evaluate(p, t1 + k * (t2 - t1) / 10.0, nullptr, nullptr);
        px[k] = p[0];
        py[k] = p[1];
    }
    CCircle nominal(11, px, py);
    // An invalid circle leaves the method-0 nominal values in place.
    if (nominal.IsValid()) {
        if (nomCentre) {
            nomCentre[0] = nominal.GetCenterX();
            nomCentre[1] = nominal.GetCenterY();
        }
        if (nomDiameter)
            *nomDiameter = 2.0 * nominal.GetRadius();
    }
    return 1;
}
