/*
 * Measures the stock, the measured thickness minus the nominal thickness, at stations spaced along
 * the nominal mean camber path. That path is a straight piece from the nominal LE point to the
 * backed-off camber line, the camber line itself, and a straight piece to the TE point. SetCurves
 * and Setup must run first: Setup sizes every station array from the path length and the three
 * steps. Calculate walks the stations once under a transform of the measured curves, labels them
 * LE (2), TE (3) or middle (0), and tracks each zone's extremes. Evaluate then recomputes just the
 * LE or TE stations under another transform.
 */
#include "airfoil/MclStock.h"

#include <cmath>

#include "geometry/Curve.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/SettingDefaults.h"
#include "geometry/Settings.h"

namespace {

// Zone lengths below this count as unset and add no stations.
constexpr double kUnset = -1e10;
// More stations than this are no sane set-up (steps far below the part's size).
constexpr double kMaxStations = 1e6;

double Dist(const double* a, const double* b) { return Distance(a, b, 2); }

void Unit(const double* from, const double* to, double* u)
{
    const double d[2] = {to[0] - from[0], to[1] - from[1]};
    Normalize(u, d, 2);
}

void Point(const CCurve* c, double t, double* p) { c->Evaluate(p, t, nullptr, nullptr); }

// Crossing of the line through P along D with the profile between parameters a
// and b, across the seam when a > b.
bool Cross(const CCurve* profile, double period, const double* P, const double* D, double a, double b,
           double* out)
{
    // When a > b the range crosses the seam, so b is carried one period on. For example, LE at 0.9
    // and TE at 0.4 on a period of 1 search from 0.9 to 1.4.
    if (a > b)
        b += period;
    double t = 0.0;
    return profile->IntersectLine(P, D, out, a, b, &t, nullptr, false, false) != 0;
}

void Unset(double* p)
{
    p[0] = CMclStock::kUnsetPoint;
    p[1] = CMclStock::kUnsetPoint;
}

}  // namespace

CMclStock::CMclStock() = default;
CMclStock::~CMclStock() = default;

void CMclStock::SetCurves(CCurve* nomProfile, CCurve* meaProfile, CCurve* nomMcl, CCurve* meaMcl,
                          double nomLeParam, double nomTeParam, double meaLeParam, double meaTeParam,
                          double leZoneLength, double teZoneLength)
{
    m_nomProfile = nomProfile;
    m_meaProfile = meaProfile;
    m_nomMcl = nomMcl;
    m_meaMcl = meaMcl;
    m_nomLeParam = nomLeParam;
    m_nomTeParam = nomTeParam;
    m_meaLeParam = meaLeParam;
    m_meaTeParam = meaTeParam;
    m_leZoneLength = leZoneLength;
    m_teZoneLength = teZoneLength;
    // A missing profile leaves a period of zero, and Setup then refuses to run.
    m_nomPeriod = nomProfile ? nomProfile->GetPeriod() : 0.0;
    m_meaPeriod = meaProfile ? meaProfile->GetPeriod() : 0.0;
}

bool CMclStock::Setup(double leStep, double midStep, double teStep)
{
    m_count = 0;
    // The negated test also rejects a NaN step.
    if (!(midStep >= 0.001))
        return false;
    // An LE or TE step below 0.0001, or NaN, falls back to the middle step.
    if (!(leStep >= 0.0001))
        leStep = midStep;
    if (!(teStep >= 0.0001))
        teStep = midStep;
    m_leStep = leStep;
    m_midStep = midStep;
    m_teStep = teStep;
    if (!m_nomProfile || !m_meaProfile || !m_nomMcl || !m_meaMcl)
        return false;

    // The backoffs are fractions of the camber line's parameter span, trimmed from each end so the
    // straight pieces take over near the edges.
    m_nomLeBackoff = GetSettingDouble("Sorvi", "NomMclLEBackoff", kNomMclBackoffDefault);
    m_nomTeBackoff = GetSettingDouble("Sorvi", "NomMclTEBackoff", kNomMclBackoffDefault);
    m_meaLeBackoff = GetSettingDouble("Sorvi", "MeaMclLEBackoff", kMeaMclBackoffDefault);
    m_meaTeBackoff = GetSettingDouble("Sorvi", "MeaMclTEBackoff", kMeaMclBackoffDefault);

    const double t0 = m_nomMcl->GetStartParam(), t1 = m_nomMcl->GetEndParam(), d = t1 - t0;
    const double a = t0 + m_nomLeBackoff * d, b = t1 - m_nomTeBackoff * d;
    Point(m_nomProfile, m_nomLeParam, m_nomLePoint);
    Point(m_nomMcl, a, m_nomMclLeEnd);
    Point(m_nomProfile, m_nomTeParam, m_nomTePoint);
    Point(m_nomMcl, b, m_nomMclTeEnd);
    // The path length only counts the nominal side; the measured path points are set later by
    // MeasuredPathPoints.
    m_length = Dist(m_nomLePoint, m_nomMclLeEnd) + m_nomMcl->GetSampledLength(1000, a, b) +
               Dist(m_nomMclTeEnd, m_nomTePoint);

    // An unset zone length adds no stations; a count that cannot be a number of
    // stations sizes nothing.
    const double le = m_leZoneLength < kUnset ? 0.0 : m_leZoneLength;
    const double te = m_teZoneLength < kUnset ? 0.0 : m_teZoneLength;
    // The count allows ten spare stations. For example, length 100 with zone lengths 10, LE and TE
    // steps 0.5 and a middle step of 2 gives 20 + 40 + 20 + 10 = 90 stations.
    const double figure = std::trunc(le / m_leStep + (m_length - le - te) / m_midStep + te / m_teStep) + 10.0;
    if (!std::isfinite(figure) || figure < 1.0 || figure > kMaxStations)
        return false;
    const int count = static_cast<int>(figure);

    m_nomPoints1 = CMatrix(count, 2);
    m_nomPoints2 = CMatrix(count, 2);
    m_meaPoints1 = CMatrix(count, 2);
    m_meaPoints2 = CMatrix(count, 2);
    if (!m_nomPoints1.IsValid() || !m_nomPoints2.IsValid() || !m_meaPoints1.IsValid() ||
        !m_meaPoints2.IsValid())
        return false;
    // Every point starts unset, so a station that is never computed still reads as unset.
    for (CMatrix* m : {&m_nomPoints1, &m_nomPoints2, &m_meaPoints1, &m_meaPoints2})
        for (int i = 0; i < count; ++i)
            Unset((*m)[i]);
    m_stock.assign(static_cast<size_t>(count), kUnsetStock);
    m_distance.assign(static_cast<size_t>(count), 0.0);
    m_zone.assign(static_cast<size_t>(count), 0);

    // m_count is set only after every array is sized, so a failed Setup leaves it at zero and the
    // other methods do nothing.
    m_count = count;
    m_plusTol.fill(0.0);
    m_minusTol.fill(0.0);
    m_zoneDone.fill(false);
    return true;
}

// It places camber point K at path distance s and sends a line through it perpendicular to the
// path. It crosses that line with the nominal profile on both sides (n1, n2) and finds K's match
// on the measured path to cross the measured profile (m1, m2). It needs MeasuredPathPoints to have
// run first. placed tells whether K was set even when a crossing fails.
bool CMclStock::ComputeStation(double s, Station& out, bool& placed) const
{
    placed = false;
    if (m_count < 1 || s < 0.0 || s > m_length)
        return false;

    const double L1 = Dist(m_nomLePoint, m_nomMclLeEnd);
    const double L3 = Dist(m_nomTePoint, m_nomMclTeEnd);
    const double L2 = m_length - L1 - L3;
    double u[2];
    double* K = out.K;
    if (s < L1) {
        Unit(m_nomLePoint, m_nomMclLeEnd, u);
        K[0] = m_nomLePoint[0] + s * u[0];
        K[1] = m_nomLePoint[1] + s * u[1];
    } else if (s < L1 + L2) {
        const double t0 = m_nomMcl->GetStartParam(), t1 = m_nomMcl->GetEndParam(), d = t1 - t0;
        const double a = t0 + m_nomLeBackoff * d, b = t1 - m_nomTeBackoff * d;
        // The parameter is spread linearly over the sampled length, and the derivative from
        // Evaluate is the direction the perpendicular is built from.
        m_nomMcl->Evaluate(K, a + (b - a) * (s - L1) / L2, u, nullptr);
    } else {
        Unit(m_nomTePoint, m_nomMclTeEnd, u);
        // On the TE piece, K is measured back from the TE point by the distance left to the path's
        // end.
        K[0] = m_nomTePoint[0] + (m_length - s) * u[0];
        K[1] = m_nomTePoint[1] + (m_length - s) * u[1];
    }
    placed = true;

    const double w[2] = {u[1], -u[0]};
    bool ok = Cross(m_nomProfile, m_nomPeriod, K, w, m_nomLeParam, m_nomTeParam, out.n1);
    // Each Cross is called before ok is tested, so all crossings are tried even after one fails.
    ok = Cross(m_nomProfile, m_nomPeriod, K, w, m_nomTeParam, m_nomLeParam, out.n2) && ok;

    // The camber point's match on the measured path: its straight LE piece, its
    // straight TE piece, or the backed-off measured camber line between them.
    double f[2], v[2];
    double u1[2];
    Unit(m_meaLePoint, m_meaMclLeEnd, u1);
    // A negative projection, before the measured LE point, still counts as the LE piece.
    const double q = ProjectOnLine(m_meaLePoint, u1, K, f);
    if (q <= Dist(m_meaLePoint, m_meaMclLeEnd)) {
        v[0] = u1[0];
        v[1] = u1[1];
    } else {
        double u3[2];
        Unit(m_meaMclTeEnd, m_meaTePoint, u3);
        // A point not yet past the start of the TE piece takes the nearest point on the backed-off
        // measured camber line, whose tangent gives the direction.
        if (ProjectOnLine(m_meaMclTeEnd, u3, K, f) < 0.0) {
            const double t0 = m_meaMcl->GetStartParam(), t1 = m_meaMcl->GetEndParam(), d = t1 - t0;
            m_meaMcl->ClosestPoint(K, f, nullptr, v, t0 + m_meaLeBackoff * d, t1 - m_meaTeBackoff * d, 10);
        } else {
            v[0] = u3[0];
            v[1] = u3[1];
        }
    }
    const double wm[2] = {v[1], -v[0]};
    ok = Cross(m_meaProfile, m_meaPeriod, f, wm, m_meaLeParam, m_meaTeParam, out.m1) && ok;
    ok = Cross(m_meaProfile, m_meaPeriod, f, wm, m_meaTeParam, m_meaLeParam, out.m2) && ok;
    return ok;
}

// A failed station clears all four points and its stock rather than keeping values from an earlier
// transform.
void CMclStock::StoreStation(int i, const Station& st, bool ok)
{
    const size_t k = static_cast<size_t>(i);
    if (!ok) {
        Unset(m_nomPoints1[i]);
        Unset(m_nomPoints2[i]);
        Unset(m_meaPoints1[i]);
        Unset(m_meaPoints2[i]);
        m_stock[k] = kUnsetStock;
        return;
    }
    auto put = [i](CMatrix& m, const double* p) {
        m[i][0] = p[0];
        m[i][1] = p[1];
    };
    put(m_nomPoints1, st.n1);
    put(m_nomPoints2, st.n2);
    put(m_meaPoints1, st.m1);
    put(m_meaPoints2, st.m2);
    // For example, measured crossings 2.05 apart against nominal ones 2.00 apart give a stock of
    // 0.05.
    m_stock[k] = Dist(st.m1, st.m2) - Dist(st.n1, st.n2);
}

// Zones 0, 2 and 3 keep extremes in slots 0 to 2. Zone 1 and any other value have no slot.
int CMclStock::ZoneSlot(int zone)
{
    switch (zone) {
    case 0: return 0;
    case 2: return 1;
    case 3: return 2;
    default: return -1;
    }
}

void CMclStock::UpdateExtremes(int i)
{
    const size_t k = static_cast<size_t>(i);
    const int slot = ZoneSlot(m_zone[k]);
    // A station without a stock takes no part.
    if (slot < 0 || m_stock[k] <= kUnsetStock)
        return;
    const size_t z = static_cast<size_t>(slot);
    if (m_stock[k] < m_zoneMin[z]) {
        m_zoneMin[z] = m_stock[k];
        m_zoneMinIndex[z] = i;
    }
    if (m_stock[k] > m_zoneMax[z]) {
        m_zoneMax[z] = m_stock[k];
        m_zoneMaxIndex[z] = i;
    }
}

void CMclStock::ResetZone(int slot)
{
    const size_t z = static_cast<size_t>(slot);
    // The sentinels make the first stock found both the minimum and the maximum. An index of -1
    // means no station has counted yet.
    m_zoneMin[z] = 1e20;
    m_zoneMax[z] = -1e20;
    m_zoneMinIndex[z] = -1;
    m_zoneMaxIndex[z] = -1;
}

void CMclStock::MeasuredPathPoints()
{
    const double t0 = m_meaMcl->GetStartParam(), t1 = m_meaMcl->GetEndParam(), d = t1 - t0;
    Point(m_meaProfile, m_meaLeParam, m_meaLePoint);
    Point(m_meaMcl, t0 + m_meaLeBackoff * d, m_meaMclLeEnd);
    Point(m_meaProfile, m_meaTeParam, m_meaTePoint);
    Point(m_meaMcl, t1 - m_meaTeBackoff * d, m_meaMclTeEnd);
}

// Only one saved transform per curve is held, so each call must be paired with RestoreTransform
// before the next.
void CMclStock::ApplyTransform(const CTransform* transform)
{
    m_savedProfileTransform = m_meaProfile->GetTransform();
    m_savedMclTransform = m_meaMcl->GetTransform();
    m_meaProfile->SetTransform(transform);
    m_meaMcl->SetTransform(transform);
}

void CMclStock::RestoreTransform()
{
    m_meaProfile->SetTransform(m_savedProfileTransform);
    m_meaMcl->SetTransform(m_savedMclTransform);
}

// a and b set how far from each path end the walk starts and stops; a value of zero or less uses
// two LE or TE steps. Calling it marks the given zone done, which Evaluate later checks.
void CMclStock::Calculate(int zone, const CTransform* transform, double a, double b)
{
    if (m_count < 1)
        return;
    if (zone >= 0 && zone <= 3)
        m_zoneDone[static_cast<size_t>(zone)] = true;
    m_transform = transform;
    // Every zone starts under this transform; Evaluate replaces the LE or TE entry.
    m_zoneTransform.fill(transform);
    ApplyTransform(transform);
    MeasuredPathPoints();

    double s = a > 0.0 ? a : 2.0 * m_leStep;
    const double e = b > 0.0 ? b : 2.0 * m_teStep;
    for (int slot = 0; slot < 3; ++slot)
        ResetZone(slot);

    // Once s is clamped to the end, one more station is computed there. m_count is then cut to the
    // stations actually placed.
    bool last = false;
    for (int i = 0; i < m_count; ++i) {
        const size_t k = static_cast<size_t>(i);
        Station st;
        bool placed = false;
        const bool ok = ComputeStation(s, st, placed);
        m_distance[k] = s;
        StoreStation(i, st, ok);
        int z = 0;
        if (placed) {
            // Zones go by straight distance from the nominal LE or TE point to K, not by path
            // distance, and LE wins where both apply.
            if (m_leZoneLength > Dist(m_nomLePoint, st.K))
                z = 2;
            else if (m_teZoneLength > Dist(m_nomTePoint, st.K))
                z = 3;
        }
        m_zone[k] = z;
        UpdateExtremes(i);
        if (last) {
            m_count = i + 1;
            break;
        }

        if (m_leZoneLength > s) {
            s += m_leStep;
        } else {
            const double E = m_length - m_teZoneLength;
            // A middle step that would overshoot the TE zone jumps half a TE step into it. For
            // example, with E = 90, s = 88 and a middle step of 3, s becomes 90 + 0.5 × the TE
            // step.
            if (s < E)
                s = (s + m_midStep <= E) ? s + m_midStep : E + 0.5 * m_teStep;
            else
                s += m_teStep;
        }
        if (s > m_length - e) {
            s = m_length - e;
            last = true;
        }
    }
    RestoreTransform();
}

bool CMclStock::Evaluate(int zone, const CTransform* transform)
{
    if (zone != 2 && zone != 3)
        return false;
    const size_t z = static_cast<size_t>(zone);
    // Nothing is redone if the transform matches Calculate's or the zone was already evaluated.
    if (transform == m_transform || m_zoneDone[z])
        return true;
    if (!m_meaProfile || !m_meaMcl)
        return false;
    m_zoneDone[z] = true;
    m_zoneTransform[z] = transform;
    ApplyTransform(transform);
    MeasuredPathPoints();

    // Only stations labelled with this zone are recomputed, at their stored distances, so zone
    // labels from Calculate stay unchanged.
    ResetZone(ZoneSlot(zone));
    for (int i = 0; i < m_count; ++i) {
        if (m_zone[static_cast<size_t>(i)] != zone)
            continue;
        Station st;
        bool placed = false;
        StoreStation(i, st, ComputeStation(m_distance[static_cast<size_t>(i)], st, placed));
        UpdateExtremes(i);
    }
    RestoreTransform();
    return true;
}

bool CMclStock::GetPoint(const CMatrix& m, int i, double* point) const
{
    if (i < 0 || i >= m_count)
        return false;
    point[0] = m[i][0];
    point[1] = m[i][1];
    return true;
}

double CMclStock::GetStock(int i) const
{
    // Out-of-range indices read as zero stock rather than failing.
    return (i >= 0 && i < m_count) ? m_stock[static_cast<size_t>(i)] : 0.0;
}

double CMclStock::GetDistance(int i) const
{
    return (i >= 0 && i < m_count) ? m_distance[static_cast<size_t>(i)] : 0.0;
}

int CMclStock::GetZone(int i) const
{
    return (i >= 0 && i < m_count) ? m_zone[static_cast<size_t>(i)] : -1;
}

void CMclStock::SetPlusTolerance(int zone, double value)
{
    if (zone >= 0 && zone <= 3)
        m_plusTol[static_cast<size_t>(zone)] = value;
}

void CMclStock::SetMinusTolerance(int zone, double value)
{
    if (zone >= 0 && zone <= 3)
        m_minusTol[static_cast<size_t>(zone)] = value;
}

double CMclStock::GetPlusTolerance(int zone) const
{
    return (zone >= 0 && zone <= 3) ? m_plusTol[static_cast<size_t>(zone)] : 0.0;
}

double CMclStock::GetMinusTolerance(int zone) const
{
    return (zone >= 0 && zone <= 3) ? m_minusTol[static_cast<size_t>(zone)] : 0.0;
}

double CMclStock::GetZoneMin(int zone) const
{
    const int slot = ZoneSlot(zone);
    // A zone without a slot reports the empty sentinel, the same as a zone with no stock yet.
    return slot < 0 ? 1e20 : m_zoneMin[static_cast<size_t>(slot)];
}

double CMclStock::GetZoneMax(int zone) const
{
    const int slot = ZoneSlot(zone);
    return slot < 0 ? -1e20 : m_zoneMax[static_cast<size_t>(slot)];
}

int CMclStock::GetZoneMinIndex(int zone) const
{
    const int slot = ZoneSlot(zone);
    return slot < 0 ? -1 : m_zoneMinIndex[static_cast<size_t>(slot)];
}

int CMclStock::GetZoneMaxIndex(int zone) const
{
    const int slot = ZoneSlot(zone);
    return slot < 0 ? -1 : m_zoneMaxIndex[static_cast<size_t>(slot)];
}

const CTransform* CMclStock::GetZoneTransform(int zone) const
{
    return (zone >= 0 && zone <= 3) ? m_zoneTransform[static_cast<size_t>(zone)] : nullptr;
}
