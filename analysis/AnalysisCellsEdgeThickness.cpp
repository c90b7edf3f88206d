// Edge thickness stations (LETHCK .. LETHCK10, TETHCK .. TETHCK10): the length of a
// thickness line across the profile at a station near an edge, taken once on the
// nominal curves and once on the measured ones with the same recipe. The station is
// placed by the method word's placement bits and the tolerance section's station
// values; the line runs along the camber line's normal or along the width option.
// Every thickness line found is kept in the section for the report drawings.
#include <cmath>
#include <cstddef>
#include <numbers>

#include "analysis/AnalysisFile.h"
#include "geometry/BestFit.h"
#include "geometry/Curve.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/SettingDefaults.h"
#include "geometry/Settings.h"
#include "geometry/SubCurve.h"
#include "geometry/Transform.h"

namespace {

constexpr int kFirstLeCode = 7;
constexpr int kLastLeCode = 16;
constexpr int kFirstTeCode = 17;

// Width options (bits 0-1 of the method word).
enum Width : int { kNormal = 0, kXWidth = 1, kYWidth = 2, kSquare = 3 };

// Placement options (bits 2-5 of the method word). 44 .. 60 are made by no option.
enum Placement : int {
    kTipArc = 0,
    kStackArc = 4,
    kStackX = 8,
    kStackY = 12,
    kPoints = 16,
    kEndX = 20,
    kEndY = 24,
    kAngleOffset = 28,
    kConvexX = 32,
    kConcaveX = 36,
    kPercentX = 40,
};

// ClosestPointFacing adds this to its distance when no point faces the direction.
constexpr double kNotFacing = 1000.0;
constexpr int kPointSamples = 800;
// The TIPARC fallback takes the side points at this multiple of the station distance.
constexpr double kFallbackFactor = 1.4142135623730951;

bool IsSet(double v) { return v > -1e19; }

// The curves one pass works on: the nominal set or the measured set.
struct PassCurves {
    CCurve* edge = nullptr;   // K: the code's edge curve
    CCurve* other = nullptr;  // L: the other edge curve
    CCurve* sideA = nullptr;
    CCurve* sideB = nullptr;
    CCurve* mcl = nullptr;
    CCurve* profile = nullptr;
};

PassCurves CurvesOf(const CSection& s, bool measured, bool leading)
{
    auto curve = [&](int i) { return measured ? s.GetMeasuredCurve(i) : s.GetCurve(i); };
    PassCurves p;
    p.edge = curve(leading ? CSection::kLeadingEdge : CSection::kTrailingEdge);
    p.other = curve(leading ? CSection::kTrailingEdge : CSection::kLeadingEdge);
    p.sideA = curve(CSection::kSideA);
    p.sideB = curve(CSection::kSideB);
    p.mcl = curve(CSection::kMeanCamber);
    p.profile = measured ? s.GetMeasuredProfile() : const_cast<CSection&>(s).GetProfile();
    return p;
}

bool PointAt(const CCurve* c, double t, double* point, double* d1 = nullptr)
{
    return c && c->Evaluate(point, t, d1, nullptr) != 0;
}

// The value of a thickness line between a and b by the width option.
double LineValue(int width, const double* a, const double* b)
{
    if (width == kXWidth)
        return std::fabs(b[0] - a[0]);
    if (width == kYWidth)
        return std::fabs(b[1] - a[1]);
    return Distance(a, b, 2);
}

// Sets a transform on a curve for the life of the guard, then puts the old one back.
class TransformGuard {
public:
    TransformGuard(CCurve& curve, const CTransform* t) : m_curve(curve), m_old(curve.GetTransform())
    {
        m_curve.SetTransform(t);
    }
    ~TransformGuard() { m_curve.SetTransform(m_old); }
    TransformGuard(const TransformGuard&) = delete;
    TransformGuard& operator=(const TransformGuard&) = delete;

private:
    CCurve& m_curve;
    const CTransform* m_old;
};

// Thickness at x = M from one side across to the other (CONVEX_X from side A,
// CONCAVE_X from side B): the vertical line through (M, 0) meets the profile between
// the edge points on that side, the normal there meets the other half.
bool ThicknessAtX(const PassCurves& c, const CCurve* lead, const CCurve* trail, bool convex, double M,
                  double& value)
{
    const CCurve* side = convex ? c.sideA : c.sideB;
    if (!side || !lead || !trail || !c.profile)
        return false;
    const double p = c.profile->GetPeriod();
    const double rLe = lead->GetRefParam(), rTe = trail->GetRefParam();
    if (!(p > 0.0) || rLe == -1.0 || rTe == -1.0 || !std::isfinite(rLe) || !std::isfinite(rTe))
        return false;
    double P0[2], pLE[2], pTE[2];
    if (!PointAt(side, side->GetStartParam(), P0) || !PointAt(lead, rLe, pLE) || !PointAt(trail, rTe, pTE))
        return false;
    double ta = rTe, tb = rLe;
    if (Distance(P0, pTE, 2) > Distance(P0, pLE, 2)) {
        ta = rLe;
        tb = rTe;
    }
    if (ta > tb)
        tb += std::ceil((ta - tb) / p) * p;
    while (ta > tb)
        tb += p;
    CSubCurve w1(c.profile, ta, tb, p);
    CSubCurve w2(c.profile, tb, ta + p, p);
    const double base[2] = {M, 0.0};
    const double up[2] = {0.0, 1.0};
    double p1[2], t1 = 0.0;
    if (!w1.IntersectBaseLine(base, up, p1, ta, tb, &t1, nullptr, false, false))
        return false;
    double q[2], D[2];
    if (!w1.Evaluate(q, t1, D, nullptr))
        return false;
    double n[2];
    const double raw[2] = {D[1], -D[0]};
    Normalize(n, raw, 2);
    double p2[2], t2 = 0.0;
    if (!w2.IntersectBaseLine(p1, n, p2, tb, ta + p, &t2, nullptr, false, false))
        return false;
    value = Distance(p1, p2, 2);
    return true;
}

// What the nominal pass hands to the measured pass and what stays fixed for both.
struct StationSetup {
    bool leading = true;
    int width = kNormal;
    int placement = kTipArc;
    double M = 0.0;
    double angle = ToleranceRecord::kUnset;
    double endDir[2] = {0.0, 0.0};  // ENDX / ENDY direction from the nominal edge curve
    double u[2] = {0.0, 0.0};       // width direction from the nominal pass
};

// One thickness line: its ends and its value.
struct StationLine {
    double A[2] = {0.0, 0.0};
    double B[2] = {0.0, 0.0};
    double value = 0.0;
};

// Crossings of the line through S along V with the profile on either side of the
// edge point: the half-period window that holds the edge point, then the other half
// about the other edge point; then the two sides; then the edge curve's two halves.
bool FindLineEnds(const PassCurves& c, const double* S, const double* V, double* A, double* B)
{
    const double r = c.edge->GetRefParam();
    const double p = c.profile ? c.profile->GetPeriod() : -1.0;
    if (c.profile && p > 0.0 && r != -1.0) {
        double rw = r;
        if (rw > p)
            rw -= p;
        if (rw < 0.0)
            rw += p;
        const bool firstHalf = rw < p / 2.0;
        double ws = firstHalf ? 0.0 : p / 2.0, we = firstHalf ? p / 2.0 : p;
        CSubCurve w(c.profile, ws, we, p);
        if (w.IntersectBaseLine(S, V, A, ws, rw, nullptr, nullptr, false, false) &&
            w.IntersectBaseLine(S, V, B, rw, we, nullptr, nullptr, false, false))
            return true;
        if (c.other && c.other->GetRefParam() != -1.0) {
            const double r2 = c.other->GetRefParam();
            ws = firstHalf ? p / 2.0 : 0.0;
            we = firstHalf ? p : p / 2.0;
            CSubCurve w2(c.profile, ws, we, p);
            if (w2.IntersectBaseLine(S, V, A, ws, r2, nullptr, nullptr, false, false) &&
                w2.IntersectBaseLine(S, V, B, r2, we, nullptr, nullptr, false, false))
                return true;
        }
    }
    if (c.sideA && c.sideB && c.sideA->IntersectLine(S, V, A, 0.0, 0.0, nullptr, nullptr, false, false) &&
        c.sideB->IntersectLine(S, V, B, 0.0, 0.0, nullptr, nullptr, false, false))
        return true;
    if (r == -1.0)
        return false;
    return c.edge->IntersectLine(S, V, A, c.edge->GetStartParam(), r, nullptr, nullptr, false, false) &&
           c.edge->IntersectLine(S, V, B, r, c.edge->GetEndParam(), nullptr, nullptr, false, false);
}

// The point of a side at distance R from E, or, when the side has none, the point of
// the edge curve's half at that distance that lies nearer the side's nearer end.
bool FallbackEnd(const CCurve* side, const CCurve& edge, const double* E, double R, double* out)
{
    if (!side)
        return false;
    double t = 0.0;
    if (side->PointAtDistance(E, R, out, 0.0, 0.0, &t, nullptr))
        return true;
    const double r = edge.GetRefParam();
    double a1[2] = {0.0, 0.0}, a2[2] = {0.0, 0.0};
    edge.PointAtDistance(E, R, a1, edge.GetStartParam(), r, &t, nullptr);
    edge.PointAtDistance(E, R, a2, r, edge.GetEndParam(), &t, nullptr);
    const double* pick = Distance(out, a2, 2) > Distance(out, a1, 2) ? a1 : a2;
    out[0] = pick[0];
    out[1] = pick[1];
    return true;
}

// One pass of the main recipe. Returns false when the station or the line's ends
// cannot be found (the cell stays invalid).
bool StationPass(const StationSetup& st, const PassCurves& c, bool measured, const CTransform* fitTransform,
                        const double* fitShift, int noseType, int tailType, StationLine& line)
{
    if (!c.mcl || !c.edge)
        return false;
    const bool leading = st.leading;
    const double t0 = c.mcl->GetStartParam(), t1 = c.mcl->GetEndParam();
    const char* key = measured ? (leading ? "MeaMclLEBackoff" : "MeaMclTEBackoff")
                               : (leading ? "NomMclLEBackoff" : "NomMclTEBackoff");
    const double e = GetSettingDouble("Sorvi", key, measured ? kMeaMclBackoffDefault : kNomMclBackoffDefault) *
                     (t1 - t0);
    const double lo = t0 + e, hi = t1 - e;
    const double M = st.M;
    const double r = c.edge->GetRefParam();

    double S[2] = {0.0, 0.0}, G[2] = {0.0, 0.0};
    double E[2] = {0.0, 0.0};
    if (!PointAt(c.edge, r, E))
        return false;

    // The station line of the line placements: a point and a direction.
    bool lineStation = false;
    double Lp[2] = {0.0, 0.0}, Ld[2] = {0.0, 0.0};
    switch (st.placement) {
    case kTipArc: {
        double t = 0.0;
        if (!c.mcl->PointAtDistance(E, M, S, lo, hi, &t, G)) {
            double Q[2];
            if (!PointAt(c.mcl, leading ? lo : hi, Q, G))
                return false;
            if (!leading) {
                G[0] = -G[0];
                G[1] = -G[1];
            }
            Normalize(G, G, 2);
            S[0] = E[0] + M * G[0];
            S[1] = E[1] + M * G[1];
        }
        break;
    }
    case kStackArc: {
        const double origin[2] = {0.0, 0.0};
        double ts = 0.0;
        c.mcl->ClosestPoint(origin, nullptr, &ts, nullptr, 0.0, 0.0, 10);
        double t = 0.0;
        if (!c.mcl->PointAtDistance(origin, M, S, leading ? t0 : ts, leading ? ts : t1, &t, G))
            return false;
        break;
    }
    case kAngleOffset: {
        if (!IsSet(st.angle))
            return false;
        const double a = st.angle * std::numbers::pi / 180.0;
        double d[2] = {std::cos(a), std::sin(a)};
        double O[2] = {0.0, 0.0};
        if (!measured && fitTransform) {
            const double zero[2] = {0.0, 0.0};
            const double dir[2] = {d[0], d[1]};
            fitTransform->Transform(zero, 1, O);
            fitTransform->Transform(dir, 0, d);
        }
        const double P[2] = {O[0] + M * d[0], O[1] + M * d[1]};
        const double D[2] = {-d[1], d[0]};
        double t = 0.0;
        if (!c.mcl->IntersectLine(P, D, S, 0.0, 0.0, &t, nullptr, false, false))
            return false;
        double Q[2];
        if (!PointAt(c.mcl, t, Q, G))
            return false;
        break;
    }
    case kStackX:
        lineStation = true;
        Lp[0] = M - (measured ? fitShift[0] : 0.0);
        Ld[1] = 1.0;
        break;
    case kStackY:
        lineStation = true;
        Lp[1] = M - (measured ? fitShift[1] : 0.0);
        Ld[0] = 1.0;
        break;
    case kEndX:
    case kEndY: {
        double F[2], tf = 0.0;
        if (!c.edge->SearchExtremePoint(st.endDir, &tf, F, 0.0, 0.0, false))
            return false;
        lineStation = true;
        Lp[0] = F[0] - M * st.endDir[0];
        Lp[1] = F[1] - M * st.endDir[1];
        Ld[0] = st.placement == kEndX ? 0.0 : 1.0;
        Ld[1] = st.placement == kEndX ? 1.0 : 0.0;
        break;
    }
    case kPercentX: {
        if (!c.edge || !c.other)
            return false;
        if (!measured && (noseType == CSection::kPartialEnd || tailType == CSection::kPartialEnd ||
                          !(M > 0.0 && M < 100.0)))
            return false;
        const double p = c.profile ? c.profile->GetPeriod() : -1.0;
        const double rL = c.other->GetRefParam();
        double pK[2], pL[2];
        if (!(p > 0.0) || rL == -1.0 || !PointAt(c.edge, r, pK) || !PointAt(c.other, rL, pL))
            return false;
        double d[2] = {1.0, 0.0};
        const double toL[2] = {pL[0] - pK[0], pL[1] - pK[1]};
        if (DotProduct(d, toL, 2) > 0.0)
            d[0] = -1.0;
        double tk = 0.0;
        if (!c.profile->SearchExtremePoint(d, &tk, pK, r + 0.75 * p, r + 1.25 * p, false))
            return false;
        d[0] = -d[0];
        if (!c.profile->SearchExtremePoint(d, &tk, pL, rL + 0.75 * p, rL + 1.25 * p, false))
            return false;
        lineStation = true;
        Lp[0] = pK[0] + (pL[0] - pK[0]) * M / 100.0;
        Ld[1] = 1.0;
        break;
    }
    default:
        return false;
    }

    if (lineStation) {
        double t = 0.0;
        if (c.mcl->IntersectLine(Lp, Ld, S, lo, hi, &t, nullptr, false, false)) {
            double Q[2];
            if (!PointAt(c.mcl, t, Q, G))
                return false;
        } else {
            // The line misses the backed-off camber line: extend the line's end along its tangent.
            double Q[2];
            if (!PointAt(c.mcl, leading ? lo : hi, Q, G))
                return false;
            Normalize(G, G, 2);
            if (!IntersectLines(Lp, Ld, Q, G, S))
                return false;
        }
    }

    double V[2];
    if (st.width == kNormal) {
        const double raw[2] = {G[1], -G[0]};
        Normalize(V, raw, 2);
    } else {
        V[0] = st.u[0];
        V[1] = st.u[1];
    }

    if (FindLineEnds(c, S, V, line.A, line.B)) {
        if (st.width == kXWidth || st.width == kYWidth)
            line.value = LineValue(st.width, line.A, line.B);
        else
            line.value = Distance(S, line.B, 2) + Distance(S, line.A, 2);
        return true;
    }
    if (st.placement != kTipArc)
        return false;
    const double R = kFallbackFactor * M;
    if (!FallbackEnd(c.sideA, *c.edge, E, R, line.A) || !FallbackEnd(c.sideB, *c.edge, E, R, line.B))
        return false;
    line.value = LineValue(st.width, line.A, line.B);
    return true;
}

}  // namespace

bool CAnalysisFile::CalcEdgeThicknessCell(CellContext& ctx)
{
    if (!ctx.section || !ctx.tolerance || !ctx.cell || ctx.code < kFirstLeCode || ctx.code > 26)
        return false;
    CSection& s = *ctx.section;
    const CToleranceSection& tol = *ctx.tolerance;
    CAnalysisCell& cell = *ctx.cell;

    StationSetup st;
    st.leading = ctx.code <= kLastLeCode;
    const auto i = static_cast<size_t>(st.leading ? ctx.code - kFirstLeCode : ctx.code - kFirstTeCode);
    const int station = static_cast<int>(i);
    st.width = ctx.method & 3;
    st.placement = ctx.method & 60;
    st.M = st.leading ? tol.m_leOffset[i] : tol.m_teOffset[i];
    st.angle = st.leading ? tol.m_leAngle[i] : tol.m_teAngle[i];
    const int endType = st.leading ? s.GetNoseType() : s.GetTailType();
    auto storeNominal = [&](const double* a, const double* b) {
        if (st.leading)
            s.SetZonePoints(station, a[0], a[1], b[0], b[1]);
        else
            s.SetZonePoints3(station, a[0], a[1], b[0], b[1]);
    };
    auto storeMeasured = [&](const double* a, const double* b) {
        if (st.leading)
            s.SetZonePoints2(station, a[0], a[1], b[0], b[1]);
        else
            s.SetZonePoints4(station, a[0], a[1], b[0], b[1]);
    };

    // Checks and shared preparation.
    if (endType == CSection::kPartialEnd && st.placement == kTipArc)
        return false;
    // No option makes the placements beyond PERCENT_X: they compute nothing.
    if (st.placement > kPercentX)
        return false;
    // Every placement but POINTS measures from its station distance: an unset one
    // would place the station nowhere in particular.
    if (st.placement != kPoints && !IsSet(st.M))
        return false;

    const PassCurves nominal = CurvesOf(s, false, st.leading);
    const PassCurves measured = CurvesOf(s, true, st.leading);

    if (st.placement == kConvexX || st.placement == kConcaveX) {
        const bool convex = st.placement == kConvexX;
        double value = 0.0;
        if (!ThicknessAtX(nominal, s.GetCurve(CSection::kLeadingEdge), s.GetCurve(CSection::kTrailingEdge), convex,
                          st.M, value))
            return false;
        cell.m_nominal = value;
        if (!ThicknessAtX(measured, s.GetMeasuredCurve(CSection::kLeadingEdge),
                          s.GetMeasuredCurve(CSection::kTrailingEdge), convex, st.M, value))
            return false;
        cell.m_actual = value;
        cell.m_valid = 1;
        return true;
    }

    if (st.placement == kEndX || st.placement == kEndY) {
        double P[2], D[2];
        if (!nominal.edge || !PointAt(nominal.edge, nominal.edge->GetStartParam(), P, D))
            return false;
        st.endDir[0] = st.placement == kEndX ? 1.0 : 0.0;
        st.endDir[1] = st.placement == kEndX ? 0.0 : 1.0;
        if (DotProduct(st.endDir, D, 2) < 0.0) {
            st.endDir[0] = -st.endDir[0];
            st.endDir[1] = -st.endDir[1];
        }
    }

    if (st.width == kSquare && endType != CSection::kSquareEnd)
        st.width = kNormal;

    if (st.placement == kPoints) {
        const CToleranceSection::PointPair pair = st.leading ? tol.m_lePoints[i] : tol.m_tePoints[i];
        const int p1 = pair[0] - 1, p2 = pair[1] - 1, n = s.GetNominalPointCount();
        if (p1 < 0 || p2 < 0 || p1 == p2 || p1 >= n || p2 >= n)
            return false;
        double q[2][2], k = 0.0;
        s.GetNominalPoint(p1, q[0][0], q[0][1], k);
        s.GetNominalPoint(p2, q[1][0], q[1][1], k);
        cell.m_nominal = LineValue(st.width, q[0], q[1]);
        storeNominal(q[0], q[1]);

        const CCurve* nomProfile = s.GetProfile();
        CCurve* meaProfile = s.GetMeasuredProfile();
        if (!nomProfile || !meaProfile)
            return false;
        double m[2][2];
        {
            TransformGuard guard(*meaProfile, ctx.fitTransform);
            for (int j = 0; j < 2; ++j) {
                double foot[2], G[2] = {0.0, 0.0}, t = 0.0;
                nomProfile->ClosestPoint(q[j], foot, &t, G, 0.0, 0.0, kPointSamples);
                double N[2];
                const double raw[2] = {G[1], -G[0]};
                Normalize(N, raw, 2);
                double tm = 0.0;
                if (meaProfile->ClosestPointFacing(q[j], N, m[j], &tm, nullptr, 0.0, 0.0, kPointSamples, 0) >
                    kNotFacing)
                    meaProfile->ClosestPoint(q[j], m[j], &tm, nullptr, 0.0, 0.0, kPointSamples);
            }
        }
        if (ctx.fitTransform) {
            for (auto& point : m) {
                const double fitted[2] = {point[0], point[1]};
                ctx.fitTransform->InverseTransform(fitted, 1, point);
            }
        }
        cell.m_actual = LineValue(st.width, m[0], m[1]);
        storeMeasured(m[0], m[1]);
        cell.m_valid = 1;
        return true;
    }

    // Width direction, taken once from the nominal curves.
    if (st.width == kSquare) {
        double P[2], D[2];
        if (nominal.edge && PointAt(nominal.edge, nominal.edge->GetRefParam(), P, D) &&
            std::hypot(D[0], D[1]) > 0.0)
            Normalize(st.u, D, 2);
        else
            st.width = kNormal;
    } else if (st.width == kXWidth) {
        st.u[0] = 1.0;
    } else if (st.width == kYWidth) {
        st.u[1] = 1.0;
    }

    // The measured STACKX / STACKY line follows the section fit's shift. That shift
    // carries the measured section onto the nominal one, so the measured station lies
    // back against it: x = M - sx (a section placed 1 further along x is cut 1 further on).
    double shift[2] = {0.0, 0.0};
    if (ctx.fitIndex >= 0 && ctx.fit) {
        double rotation = 0.0;
        if (!ctx.fit->GetResult(shift[0], shift[1], rotation, -1))
            shift[0] = shift[1] = 0.0;
    }

    StationLine line;
    if (!StationPass(st, nominal, false, ctx.fitTransform, shift, s.GetNoseType(), s.GetTailType(), line))
        return false;
    cell.m_nominal = line.value;
    storeNominal(line.B, line.A);

    if (!StationPass(st, measured, true, ctx.fitTransform, shift, s.GetNoseType(), s.GetTailType(), line))
        return false;
    cell.m_actual = line.value;
    storeMeasured(line.B, line.A);
    cell.m_valid = 1;
    return true;
}
