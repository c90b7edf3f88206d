// Measured points against the nominal profile: the evaluation of the measured
// points (normals, nominal matches, regions) and the deviations of a best fit's
// points with their per-zone statistics.
//
// Points arrive in profile order, so every search starts from the previous
// point's parameter and falls back to a sampled search only for the first point,
// after a distance above the retry threshold, or after a failed facing search.
#include <array>
#include <cmath>

#include "airfoil/Section.h"
#include "geometry/BestFit.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/Transform.h"

namespace {

// A local search that ends farther than this from the point is repeated as a sampled search, both
// when matching measured points and in the deviation passes.
constexpr double kRetryDistance = 0.0001;
// Facing searches that return a distance above this count as failed. The jump test also ignores a
// previous distance at or above it.
constexpr double kFacingFailed = 1000.0;
// A match more than this many times farther than the previous point's is a jump
// to another part of the profile.
constexpr double kJumpFactor = 50.0;

// The four parameter windows (CV, CC, LE, TE) of one curve set.
struct Windows {
    // Window w covers curve slot base + w, so the window order follows the curve slots. A missing
    // curve leaves present[w] false, and that window never matches.
    std::array<double, 4> start {};
    std::array<double, 4> end {};
    std::array<bool, 4> present {};
    // Stays -1 when no profile curve is given, so Region and Within then test t alone, without the
    // one-period shift.
    double period = -1.0;

    Windows(const CSection& section, int base, const CCurve* profile)
    {
        // Windows are read from consecutive curve slots starting at base, so the measured set
        // (kMeasuredBase) and the nominal set (0) share this layout.
        for (int w = 0; w < 4; ++w) {
            const CCurve* c = section.GetCurve(base + w);
            present[w] = c != nullptr;
            if (c) {
                start[w] = c->GetStartParam();
                end[w] = c->GetEndParam();
            }
        }
        period = profile ? profile->GetPeriod() : -1.0;
    }

    // The first window holding t, also one period on (a window across the seam);
    // 4 when none does.
    int Region(double t) const
    {
        for (int w = 0; w < 4; ++w) {
            if (!present[w])
                continue;
            // The second test catches windows that cross the seam. Example: period 10 and window
            // [8, 11). For t = 0.5 the first test fails, but 10.5 lies in the window, so w is
            // returned. Only one period is added.
            if ((start[w] <= t && t < end[w]) ||
                (period > 0.0 && start[w] <= t + period && t + period < end[w]))
                return w;
        }
        // Also returned when every window is absent.
        return CSection::kRegionNone;
    }

    // Strictly inside window w widened by `widen` at both ends.
    bool Within(int w, double t, double widen) const
    {
        if (!present[w])
            return false;
        // Example: window [2, 3) with widen 0.04 accepts t from just above 1.96 to just below
        // 3.04; both ends are exclusive.
        const double lo = start[w] - widen, hi = end[w] + widen;
        return (lo < t && t < hi) || (period > 0.0 && lo < t + period && t + period < hi);
    }
};

// t moved by whole periods into [0, period).
double IntoPeriod(double t, double period)
{
    // The negated comparison also returns t unchanged when period is NaN, not only when it is zero
    // or negative.
    if (!(period > 0.0))
        return t;
    // fmod keeps the sign of t. Example: t = -2.5 with period 10 gives -2.5, which becomes 7.5 on
    // the next line.
    t = std::fmod(t, period);
    if (t < 0.0)
        t += period;
    return t;
}

// Closest point by the usual rule: a sampled search for the first point, else from
// the previous parameter, sampled again when that lands farther than the retry
// distance. t holds the previous parameter and receives the new one.
double ClosestByRule(const CCurve& curve, const double* P, double* Q, double* t, double* d1,
                     bool first, int samples)
{
    // With samples = -1 the search runs from *t alone. When it ends above kRetryDistance, the
    // sampled search overwrites Q, *t and d1.
    if (first)
        return curve.ClosestPoint(P, Q, t, d1, 0.0, 0.0, samples);
    double dist = curve.ClosestPoint(P, Q, t, d1, 0.0, 0.0, -1);
    if (dist > kRetryDistance)
        dist = curve.ClosestPoint(P, Q, t, d1, 0.0, 0.0, samples);
    return dist;
}

// Unit direction from N to F oriented along the curve normal (C'y, -C'x); that normal
// itself when F lies on N. Returns the signed deviation along it.
double SignedDeviation(const double* F, const double* N, const double* tangent, double* v)
{
    // Normalize returns the length of diff, and that length decides whether F and N coincide.
    double diff[2] = {F[0] - N[0], F[1] - N[1]};
    const double length = Normalize(v, diff, 2);
    if (!(length > 1e-15)) {
        double normal[2] = {tangent[1], -tangent[0]};
        Normalize(v, normal, 2);
        return 0.0;
    }
    // The flip turns v to the side of the normal (C'y, -C'x), so the dot product is the signed
    // length. Example: tangent (1,0), F 2 below N gives D = +2, and F 2 above gives D = -2.
    if (Cross2D(v, tangent) < 0.0) {
        v[0] = -v[0];
        v[1] = -v[1];
    }
    return DotProduct(diff, v, 2);
}

// Per-zone sums of one deviation pass.
struct ZoneSums {
    // Per-zone count, sum and sum of squares, kept only during one pass. Store turns them into
    // mean and spread. Min and max go straight into the fit.
    std::array<int, 4> count {};
    std::array<double, 4> sum {};
    std::array<double, 4> squares {};

    // Min and max start at ±1e20, so a zone with no points ends with min 1e20 above max -1e20, and
    // mean and spread stay 0.
    static void Reset(CBestFit& fit)
    {
        for (int z = 0; z < 4; ++z) {
            fit.m_zoneMin[z] = 1e20;
            fit.m_zoneMax[z] = -1e20;
            fit.m_zoneMean[z] = 0.0;
            fit.m_zoneSpread[z] = 0.0;
        }
    }

    void Add(CBestFit& fit, int z, double D)
    {
        if (D < fit.m_zoneMin[z])
            fit.m_zoneMin[z] = D;
        if (D > fit.m_zoneMax[z])
            fit.m_zoneMax[z] = D;
        ++count[z];
        sum[z] += D;
        squares[z] += D * D;
    }

    // Equal deviations can leave the variance's difference slightly below 0 by
    // rounding; it is taken as 0.
    void Store(CBestFit& fit) const
    {
        for (int z = 0; z < 4; ++z) {
            const int m = count[z];
            // A zone with one point gets a mean but keeps spread 0 from Reset. The spread is the
            // sample standard deviation (m - 1). Example: D = 1, 2, 3 gives sum 6 and squares 14,
            // so (14 - 12) / 2 = 1 and spread 1.
            if (m > 0)
                fit.m_zoneMean[z] = sum[z] / m;
            if (m > 1) {
                const double variance = (squares[z] - sum[z] * sum[z] / m) / (m - 1);
                fit.m_zoneSpread[z] = std::sqrt(variance > 0.0 ? variance : 0.0);
            }
        }
    }
};

// Zones are the four windows 0..3. kRegionNone and negative values are excluded from weights and
// statistics.
bool IsZone(int region) { return region >= 0 && region < 4; }

// Keeps a curve's transform replaced for the duration of a pass.
class CTransformScope {
public:
    // Saves the curve's current transform and installs the given one. The destructor puts the
    // saved one back on every exit from the pass. Copying is deleted so the restore happens once.
    CTransformScope(CCurve& curve, const CTransform* transform)
        : m_curve(curve), m_previous(curve.GetTransform())
    {
        m_curve.SetTransform(transform);
    }
    ~CTransformScope() { m_curve.SetTransform(m_previous); }
    CTransformScope(const CTransformScope&) = delete;
    CTransformScope& operator=(const CTransformScope&) = delete;

private:
    CCurve& m_curve;
    const CTransform* m_previous;
};

}  // namespace

// An index outside 0 .. m_measCount - 1 gives kRegionNone instead of reading the array.
int CSection::GetMeasuredRegion(int i) const
{
    if (i < 0 || i >= m_measCount)
        return kRegionNone;
    return m_measRegion[static_cast<size_t>(i)];
}

// An out-of-range index returns false and writes nothing. nominal and param may each be null to
// skip that output.
bool CSection::GetMeasuredMatch(int i, double* nominal, double* param) const
{
    if (i < 0 || i >= m_measCount)
        return false;
    const auto u = static_cast<size_t>(i);
    if (nominal) {
        nominal[0] = m_measNomX[u];
        nominal[1] = m_measNomY[u];
    }
    if (param)
        *param = m_measNomParam[u];
    return true;
}

// Stores each point, its normal on the measured profile, its nominal match and its region. The
// deviation passes and GetEdgeThickness read these arrays. n = 0 is accepted with null x and y and
// leaves the arrays allocated empty.
bool CSection::EvaluateMeasuredPoints(const double* x, const double* y, int n)
{
    const CCurve* measured = m_measuredProfile.get();
    const CCurve* nominal = m_profile.get();
    if (n < 0 || (n > 0 && (!x || !y)) || !measured || !nominal)
        return false;
    AllocMeasuredPoints(n);

    // Two-point alignment of the measured edges onto the nominal ones, for the
    // matching only.
    CBestFit alignment(2);
    // Stays false when either edge set is not found or the fit fails. Matching then uses the
    // points as they are.
    bool aligned = false;
    // dummy receives the four camber-end and direction outputs, which are not used here.
    double nomLE[2], nomTE[2], meaLE[2], meaTE[2], dummy[2];
    if (FindEdgePoints(0, nomLE, nomTE, dummy, dummy, dummy, dummy) &&
        FindEdgePoints(1, meaLE, meaTE, dummy, dummy, dummy, dummy)) {
        // The stations lie 5% of the nominal LE-TE distance from each edge. Example: L = 100 puts
        // them 5 from the edge points.
        const double L = Distance(nomLE, nomTE, 2), d = 0.05 * L;
        const CCurve& nomMcl = *m_curves[kMeanCamber];
        const CCurve& meaMcl = *m_curves[kMeasuredBase + kMeanCamber];
        // The camber-line point at distance r from an edge point, kept at that
        // distance on the line through it when the search could not reach it.
        auto atDistance = [](const CCurve& mcl, const double* from, double r, double* out) {
            double t = 0.0, deriv[2];
            mcl.PointAtDistance(from, r, out, 0.0, 0.0, &t, deriv);
            const double dist = Distance(out, from, 2);
            // Example: r = 5 and the point found is 8 away, so it is moved along the same line to
            // 5 from the edge point. A point nearer than r + 0.0001 is kept.
            if (dist > r + 0.0001) {
                out[0] = from[0] + (out[0] - from[0]) * r / dist;
                out[1] = from[1] + (out[1] - from[1]) * r / dist;
            }
        };
        double Anom[2], Amea[2], Bnom[2], Bmea[2], refNom[2], refMea[2];
        atDistance(nomMcl, nomLE, d, Anom);
        atDistance(meaMcl, meaLE, d, Amea);
        atDistance(nomMcl, nomTE, d, Bnom);
        atDistance(meaMcl, meaTE, d, Bmea);
        // With a partial nose both stations come from the TE end (d and 0.25 L), and the TE
        // station is the reference. A partial tail mirrors this at the LE. Otherwise the reference
        // is the midpoint of the two stations.
        if (m_noseType == kPartialEnd) {
            refNom[0] = Bnom[0], refNom[1] = Bnom[1];
            refMea[0] = Bmea[0], refMea[1] = Bmea[1];
            atDistance(nomMcl, nomTE, 0.25 * L, Anom);
            atDistance(meaMcl, meaTE, 0.25 * L, Amea);
        } else if (m_tailType == kPartialEnd) {
            refNom[0] = Anom[0], refNom[1] = Anom[1];
            refMea[0] = Amea[0], refMea[1] = Amea[1];
            atDistance(nomMcl, nomLE, 0.25 * L, Bnom);
            atDistance(meaMcl, meaLE, 0.25 * L, Bmea);
        } else {
            refNom[0] = (Anom[0] + Bnom[0]) / 2, refNom[1] = (Anom[1] + Bnom[1]) / 2;
            refMea[0] = (Amea[0] + Bmea[0]) / 2, refMea[1] = (Amea[1] + Bmea[1]) / 2;
        }
        alignment.SetNominalPoint(0, Anom[0], Anom[1]);
        alignment.SetNominalPoint(1, Bnom[0], Bnom[1]);
        alignment.SetMeasuredPoint(0, Amea[0], Amea[1]);
        alignment.SetMeasuredPoint(1, Bmea[0], Bmea[1]);
        // One iteration over the two station pairs, with the reference points passed to Fit.
        alignment.ResetWeights();
        BestFitRecord record;
        record.m_algorithm = 1;
        record.m_rotationMode = 0;
        record.m_translationMode = 0;
        record.m_iterations = 1;
        aligned = alignment.Fit(record, refNom, refMea);
    }
    // The alignment object lives only for this call, so the transform pointer is used only inside
    // the loop below.
    const CTransform* align = aligned ? alignment.GetTransformObject() : nullptr;

    // Regions come from the measured curve set's windows, applied to the parameter on the measured
    // profile.
    const Windows windows(*this, kMeasuredBase, measured);
    const double nomPeriod = nominal->GetPeriod();
    // Both parameters carry over from point to point, so each search starts where the previous one
    // ended.
    double tMea = 0.0, tNom = 0.0;
    for (int j = 0; j < n; ++j) {
        const auto u = static_cast<size_t>(j);
        const bool first = j == 0;
        m_measX[u] = x[j];
        m_measY[u] = y[j];

        double p[2] = {x[j], y[j]}, foot[2], tangent[2] = {0.0, 0.0};
        // The derivative output gives the tangent, and the normal is that tangent turned to (C'y,
        // -C'x).
        ClosestByRule(*measured, p, foot, &tMea, tangent, first, 400);
        double normal[2] = {tangent[1], -tangent[0]};
        Normalize(normal, normal, 2);
        m_measNormalI[u] = normal[0];
        m_measNormalJ[u] = normal[1];
        m_measNormalK[u] = 0.0;
        // The region uses the measured parameter wrapped into one period, before any alignment is
        // applied.
        const double measuredParam = IntoPeriod(tMea, windows.period);

        // Only the local copies are aligned. The stored point and normal stay in measured
        // coordinates, and only the nominal match is made in aligned coordinates.
        if (align) {
            align->Transform(p, 1, p);
            align->Transform(normal, 0, normal);
        }
        double N[2];
        double dist = 0.0;
        // Same rule as ClosestByRule but along the normal: sampled for the first point, otherwise
        // local with a sampled retry.
        if (first) {
            dist = nominal->ClosestPointFacing(p, normal, N, &tNom, nullptr, 0.0, 0.0, 400, 0);
        } else {
            dist = nominal->ClosestPointFacing(p, normal, N, &tNom, nullptr, 0.0, 0.0, -1, 0);
            if (dist > kRetryDistance)
                dist = nominal->ClosestPointFacing(p, normal, N, &tNom, nullptr, 0.0, 0.0, 400, 0);
        }
        // When the facing search fails, the plain closest point replaces N and tNom; its distance
        // is not used.
        if (dist > kFacingFailed)
            nominal->ClosestPoint(p, N, &tNom, nullptr, 0.0, 0.0, 400);
        tNom = IntoPeriod(tNom, nomPeriod);
        m_measNomX[u] = N[0];
        m_measNomY[u] = N[1];
        m_measNomParam[u] = tNom;
        // The region comes from the measured parameter, not from tNom.
        m_measRegion[u] = windows.Region(measuredParam);
    }
    return true;
}

// Each measured point's fitted position is matched to the nominal profile along the normal stored
// by EvaluateMeasuredPoints. The fit's nominal point, parameter, weight and normal are then set,
// and the per-zone statistics and limit counts are built from signed deviations.
bool CSection::CalcSideDeviations(CBestFit* fit, const BestFitRecord& record, int first,
                                  double* sumSquares, const double* lower,
                                  const double* upper, std::vector<double>* measuredFeet) const
{
    CCurve* measured = m_measuredProfile.get();
    const CCurve* nominal = m_profile.get();
    if (!fit || !measured || !nominal)
        return false;
    for (int w = 0; w < 4; ++w)
        if (!m_curves[kMeasuredBase + w])
            return false;
    // The fit's points first .. first + count - 1 must all exist.
    if (first < 0 || first > fit->GetPointCount() - m_measCount)
        return false;

    ZoneSums::Reset(*fit);
    const Windows meaWindows(*this, kMeasuredBase, measured);
    const Windows nomWindows(*this, 0, nominal);
    const double nomPeriod = nominal->GetPeriod();
    // The measured profile is searched under the fit's transform for this pass, matching the
    // fitted points. The scope restores the previous transform on return.
    const CTransformScope scope(*measured, fit->GetTransformObject());
    const bool limits = lower && upper;

    // A list of exactly m_measCount parameters is reused in place of the searches on the measured
    // profile. Any other size is cleared and refilled by push_back, so the next call can reuse it.
    const bool feetKept = measuredFeet && measuredFeet->size() == static_cast<size_t>(m_measCount);
    if (measuredFeet && !feetKept)
        measuredFeet->clear();

    ZoneSums sums;
    double total = 0.0, previous = 0.0, tMea = 0.0, tNom = 0.0;
    bool facingFailed = false;
    int outside = 0, tested = 0;
    for (int j = 0; j < m_measCount; ++j) {
        const auto u = static_cast<size_t>(j);
        const int k = first + j;
        const bool firstPoint = j == 0;
        double F[2];
        fit->GetFittedPoint(k, F);

        if (feetKept) {
            tMea = (*measuredFeet)[u];
        } else {
            double foot[2];
            ClosestByRule(*measured, F, foot, &tMea, nullptr, firstPoint, 400);
            if (measuredFeet)
                measuredFeet->push_back(tMea);
        }
        int region = meaWindows.Region(tMea);

        // A zero-length or NaN normal fails the length test. The range check after division
        // rejects non-finite components.
        double normal[2] = {m_measNormalI[u], m_measNormalJ[u]};
        const double length = std::hypot(normal[0], normal[1]);
        bool usable = length > 0.0;
        if (usable) {
            normal[0] /= length;
            normal[1] /= length;
            usable = std::fabs(normal[0]) <= 1.0 && std::fabs(normal[1]) <= 1.0;
        }

        double N[2], tangent[2] = {0.0, 0.0}, dist = 0.0;
        bool matched = false;
        bool failedNow = false;
        if (usable) {
            // Sampled for the first point and right after a failed facing search; local otherwise.
            const int samples = firstPoint || facingFailed ? 400 : -1;
            dist = nominal->ClosestPointFacing(F, normal, N, &tNom, tangent, 0.0, 0.0, samples, 0);
            // Example: previous 0.01 and dist 0.6 exceed 50 × 0.01 = 0.5, so the match counts as a
            // jump. A previous distance at or below 1e-6, or at or above kFacingFailed, turns the
            // test off.
            const bool jumped = previous > 1e-6 && previous < kFacingFailed &&
                                dist > kJumpFactor * previous;
            matched = dist <= kFacingFailed && !jumped;
            failedNow = !matched;
        }
        // A failed facing match falls back to a 600-sample closest-point search. An unusable
        // normal falls back to the usual rule with 400 samples.
        if (!matched) {
            if (failedNow)
                dist = nominal->ClosestPoint(F, N, &tNom, tangent, 0.0, 0.0, 600);
            else
                dist = ClosestByRule(*nominal, F, N, &tNom, tangent, firstPoint, 400);
        }
        // Only a facing search that failed sets the flag. An unusable normal leaves the next point
        // on a local search.
        facingFailed = failedNow;
        previous = dist;

        // A nominal window found for tNom overrides the region taken from the measured parameter.
        const int nomRegion = nomWindows.Region(tNom);
        if (nomRegion != kRegionNone)
            region = nomRegion;
        // With a partial end, a match whose F-N direction is more than about 3° off the nominal
        // normal (|cos| > 0.05) near an edge window goes to that edge. The window is widened by 4%
        // of the period. The TE test runs last, so it wins when both apply.
        if (m_noseType == kPartialEnd || m_tailType == kPartialEnd) {
            double along[2] = {F[0] - N[0], F[1] - N[1]}, unitTangent[2];
            Normalize(along, along, 2);
            Normalize(unitTangent, tangent, 2);
            const bool slanted = std::fabs(DotProduct(along, unitTangent, 2)) > 0.05;
            const double widen = 0.04 * nomPeriod;
            if (m_noseType == kPartialEnd && slanted && nomWindows.Within(kRegionLE, tNom, widen))
                region = kRegionLE;
            if (m_tailType == kPartialEnd && slanted && nomWindows.Within(kRegionTE, tNom, widen))
                region = kRegionTE;
        }
        const auto uk = static_cast<size_t>(k);
        // A point with no zone keeps the region already stored in the fit for it, and that region
        // is used for weight and statistics.
        if (IsZone(region))
            fit->m_region[uk] = region;
        else
            region = fit->m_region[uk];

        // Wrapped only after the region tests, which handle one period shift themselves.
        tNom = IntoPeriod(tNom, nomPeriod);
        fit->SetNominalPoint(k, N[0], N[1]);
        fit->SetNominalParam(k, tNom);
        // The weight is 0 when there is no zone or the record switches the zone off.
        fit->SetWeight(k, IsZone(region) && record.m_zoneOn[region] ? record.m_zoneWeight[region] : 0);

        double C[2], deriv[2], v[2];
        // The tangent is re-evaluated at the wrapped parameter so the deviation's sign follows the
        // nominal normal at N.
        nominal->Evaluate(C, tNom, deriv, nullptr);
        const double D = SignedDeviation(F, N, deriv, v);
        fit->SetNormal(k, v[0], v[1]);

        // Points without a zone still get their nominal point and normal, but they stay out of the
        // sums, total and limit counts.
        if (!IsZone(region))
            continue;
        sums.Add(*fit, region, D);
        total += D * D;
        // Limits apply only when both arrays are given, indexed by zone. tested counts zoned
        // points only.
        if (limits) {
            ++tested;
            if (D < lower[region] || D > upper[region])
                ++outside;
        }
    }

    // total sums D² over every zoned point, whatever its weight.
    if (sumSquares)
        *sumSquares = total;
    fit->m_outCount = outside;
    fit->m_testedCount = tested;
    sums.Store(*fit);
    return true;
}

// The nominal points drive this pass. Each is matched to the measured profile along its nominal
// normal, and the match is written back as the fit's measured point in measured coordinates. Only
// weighted points add to the sum of squares.
bool CSection::CalcZoneDeviations(CBestFit* fit, const BestFitRecord& record, bool setFitted,
                                  bool edgeBoost, int first, double* sumSquares) const
{
    CCurve* measured = m_measuredProfile.get();
    const CCurve* nominal = m_profile.get();
    if (!fit || !measured || !nominal)
        return false;
    for (int w = 0; w < 4; ++w)
        if (!m_curves[kMeasuredBase + w])
            return false;
    // Requires m_nomCount points starting at first; m_nomTolA and m_nomTolB are indexed from 0 by
    // j.
    if (first < 0 || first > fit->GetPointCount() - m_nomCount)
        return false;

    ZoneSums::Reset(*fit);
    const Windows nomWindows(*this, 0, nominal);
    const double meaPeriod = measured->GetPeriod();
    const CTransform* transform = fit->GetTransformObject();
    const CTransformScope scope(*measured, transform);

    ZoneSums sums;
    double total = 0.0, previous = 0.0, tMea = 0.0, tNom = 0.0;
    bool facingFailed = false;
    for (int j = 0; j < m_nomCount; ++j) {
        const auto u = static_cast<size_t>(j);
        const int k = first + j;
        const bool firstPoint = j == 0;
        double N[2];
        fit->GetNominalPoint(k, N);

        double foot[2], tangent[2] = {0.0, 0.0};
        // The tangent at the nominal point gives the search normal n and the sign of the
        // deviation.
        ClosestByRule(*nominal, N, foot, &tNom, tangent, firstPoint, 600);
        double n[2] = {tangent[1], -tangent[0]};
        Normalize(n, n, 2);
        const auto uk = static_cast<size_t>(k);
        // With no nominal window the region stored in the fit is kept.
        int region = nomWindows.Region(tNom);
        if (IsZone(region))
            fit->m_region[uk] = region;
        else
            region = fit->m_region[uk];

        double M[2];
        // Same search pattern and jump test as in CalcSideDeviations, with 600 samples and no
        // unusable-normal case.
        const int samples = firstPoint || facingFailed ? 600 : -1;
        double dist = measured->ClosestPointFacing(N, n, M, &tMea, nullptr, 0.0, 0.0, samples, 0);
        const bool jumped = previous > 1e-6 && previous < kFacingFailed && dist > kJumpFactor * previous;
        facingFailed = dist > kFacingFailed || jumped;
        if (facingFailed)
            dist = measured->ClosestPoint(N, M, &tMea, nullptr, 0.0, 0.0, 600);
        previous = dist;

        const double toMatch[2] = {M[0] - N[0], M[1] - N[1]};
        // n is turned towards the match so the line through N points at the measured profile.
        if (DotProduct(toMatch, n, 2) < 0.0) {
            n[0] = -n[0];
            n[1] = -n[1];
        }
        // Example: period 400 gives reach 10, so the line crossing is searched over tMea ± 10. It
        // replaces M only when 3 × dist exceeds the crossing value returned.
        if (meaPeriod > 0.0) {
            const double reach = meaPeriod / 40.0;
            double X[2], tX = tMea, crossing = 0.0;
            if (measured->IntersectLine(N, n, X, tMea - reach, tMea + reach, &tX, &crossing, false,
                                        true) &&
                3.0 * dist > crossing) {
                M[0] = X[0];
                M[1] = X[1];
            }
        }

        double back[2];
        // M lies in fitted coordinates because the measured profile is searched under the fit's
        // transform; the inverse gives the measured point.
        transform->InverseTransform(M, 1, back);
        fit->SetMeasuredPoint(k, back[0], back[1]);
        fit->SetNominalParam(k, IntoPeriod(tNom, nominal->GetPeriod()));
        if (setFitted)
            fit->SetFittedPoint(k, M[0], M[1]);
        double weight = 0.0;
        // Weighted only when tolerance B exceeds tolerance A for this nominal point. Example: zone
        // weight 2 becomes 10 at the LE and 6 at the TE with edgeBoost.
        if (IsZone(region) && record.m_zoneOn[region] && m_nomTolB[u] > m_nomTolA[u]) {
            weight = record.m_zoneWeight[region];
            if (edgeBoost && region == kRegionLE)
                weight *= 5.0;
            if (edgeBoost && region == kRegionTE)
                weight *= 3.0;
        }
        fit->SetWeight(k, weight);

        double v[2];
        const double D = SignedDeviation(M, N, tangent, v);
        fit->SetNormal(k, v[0], v[1]);
        if (!IsZone(region))
            continue;
        sums.Add(*fit, region, D);
        // Unlike CalcSideDeviations, the sum of squares counts only weighted points, while the
        // zone statistics count every zoned point.
        if (weight > 0.0)
            total += D * D;
    }

    if (sumSquares)
        *sumSquares = total;
    sums.Store(*fit);
    return true;
}
