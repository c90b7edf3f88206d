/*
 * Implements the section's owned-object setters, indexed curve access, thickness-line storage,
 * nominal and measured point arrays, the fit list, k interpolation over the nominal points and the
 * lazily computed maximum-thickness records. Every pointer setter goes through TakeOver, so
 * passing in the object already held keeps it alive. Measured curves share m_curves with the
 * nominal ones, offset by kMeasuredBase. A maximum-thickness record is computed on its first
 * request and reused until its value is negative again, which FreeResults sets for both records.
 */
#include "airfoil/Section.h"

#include <algorithm>
#include <cmath>

#include "airfoil/MclStock.h"
#include "geometry/BestFit.h"
#include "geometry/Settings.h"
#include "geometry/SubCurve.h"
#include "geometry/Transform.h"

namespace {

// Fill value for the thickness-line ends; GetZonePair treats a first x above 1e10 as unset, so
// 1e20 reads as unset.
constexpr double kUnsetZone = 1e20;

// Takes over p unless it is the object already held.
template <typename T, typename U>
void TakeOver(std::unique_ptr<T>& slot, U* p)
{
    // unique_ptr::reset with the pointer it already holds would delete that object and keep the
    // dangling pointer, so the same object is left alone.
    if (slot.get() != p)
        slot.reset(p);
}

}  // namespace

CSection::CSection()
{
    // All 80 ends start unset, so GetZonePair reports false until a pair is stored.
    for (auto& p : m_zonePoints)
        p = {kUnsetZone, kUnsetZone};
    // Without this the optional stays empty and GetCompRecords returns null.
    if (GetSettingInt("Sorvi", "SaveCompInfo", 1) != 0)
        m_compRecords.emplace();
}

// Out of line: CBestFit, CMclStock and CTransform are complete here.
CSection::~CSection() = default;

void CSection::SetFrame(CTransform* frame) { TakeOver(m_frame, frame); }
void CSection::SetProfile(CCurve* curve) { TakeOver(m_profile, curve); }
void CSection::SetMeasuredProfile(CCurve* curve) { TakeOver(m_measuredProfile, curve); }
void CSection::SetRawProfile(CCurve* curve) { TakeOver(m_rawProfile, curve); }

// Entries 0 to 4 are the nominal set and 5 to 9 the measured set; an index outside 0 to 9 is
// dropped without freeing the curve passed in.
void CSection::SetCurve(int i, CCurve* curve)
{
    if (i >= 0 && i < kCurveCount)
        TakeOver(m_curves[static_cast<size_t>(i)], curve);
}

void CSection::SetMeasuredCurve(int i, CCurve* curve)
{
    // kMeasuredBase (5) doubles as the size of the measured set: i = 2 lands on entry 7, the
    // measured LE window.
    if (i >= 0 && i < kMeasuredBase)
        SetCurve(kMeasuredBase + i, curve);
}

CCurve* CSection::GetCurve(int i) const
{
    return i >= 0 && i < kCurveCount ? m_curves[static_cast<size_t>(i)].get() : nullptr;
}

CCurve* CSection::GetMeasuredCurve(int i) const
{
    return i >= 0 && i < kMeasuredBase ? GetCurve(kMeasuredBase + i) : nullptr;
}

void CSection::SetMaxThickness(double x, double y, double value) { m_nomMaxThickness = {x, y, value}; }
void CSection::SetLeEdgeThickness(double x, double y, double value) { m_leEdgeThickness = {x, y, value}; }
void CSection::SetTeEdgeThickness(double x, double y, double value) { m_teEdgeThickness = {x, y, value}; }

void CSection::SetZonePair(int group, int i, double x1, double y1, double x2, double y2)
{
    // Only i is checked; group is taken as 0 to 3. For example, group 1, i 3 writes entries 13 and
    // 53.
    if (i < 0 || i > 9)
        return;
    m_zonePoints[static_cast<size_t>(group * 10 + i)] = {x1, y1};
    m_zonePoints[static_cast<size_t>(40 + group * 10 + i)] = {x2, y2};
}

bool CSection::GetZonePair(int group, int i, double* end1, double* end2) const
{
    if (i < 0 || i > 9)
        return false;
    const auto& a = m_zonePoints[static_cast<size_t>(group * 10 + i)];
    const auto& b = m_zonePoints[static_cast<size_t>(40 + group * 10 + i)];
    // Only the first end's x decides whether the pair is set; the second end is not tested.
    if (a[0] > 1e10)
        return false;
    end1[0] = a[0];
    end1[1] = a[1];
    end2[0] = b[0];
    end2[1] = b[1];
    return true;
}

void CSection::SetZonePoints(int i, double x1, double y1, double x2, double y2) { SetZonePair(0, i, x1, y1, x2, y2); }
void CSection::SetZonePoints2(int i, double x1, double y1, double x2, double y2) { SetZonePair(1, i, x1, y1, x2, y2); }
void CSection::SetZonePoints3(int i, double x1, double y1, double x2, double y2) { SetZonePair(2, i, x1, y1, x2, y2); }
void CSection::SetZonePoints4(int i, double x1, double y1, double x2, double y2) { SetZonePair(3, i, x1, y1, x2, y2); }
bool CSection::GetZonePoints(int i, double* end1, double* end2) const { return GetZonePair(0, i, end1, end2); }
bool CSection::GetZonePoints2(int i, double* end1, double* end2) const { return GetZonePair(1, i, end1, end2); }
bool CSection::GetZonePoints3(int i, double* end1, double* end2) const { return GetZonePair(2, i, end1, end2); }
bool CSection::GetZonePoints4(int i, double* end1, double* end2) const { return GetZonePair(3, i, end1, end2); }

void CSection::AllocNominalPoints(int n)
{
    // The count is kept as given, even when negative. Every index check then fails, because no i
    // >= 0 is below a count of 0 or less, so the empty arrays are never read.
    m_nomCount = n;
    const size_t size = n > 0 ? static_cast<size_t>(n) : 0;
    for (auto* v : {&m_nomX, &m_nomY, &m_nomK, &m_nomTolA, &m_nomTolB})
        v->assign(size, 0.0);
}

void CSection::SetNominalPoint(int i, double x, double y, double k)
{
    if (i < 0 || i >= m_nomCount)
        return;
    const auto u = static_cast<size_t>(i);
    m_nomX[u] = x;
    m_nomY[u] = y;
    m_nomK[u] = k;
}

void CSection::SetNominalTolerance(int i, double a, double b)
{
    if (i < 0 || i >= m_nomCount)
        return;
    m_nomTolA[static_cast<size_t>(i)] = a;
    m_nomTolB[static_cast<size_t>(i)] = b;
}

bool CSection::GetNominalPoint(int i, double& x, double& y, double& k) const
{
    if (i < 0 || i >= m_nomCount)
        return false;
    const auto u = static_cast<size_t>(i);
    x = m_nomX[u];
    y = m_nomY[u];
    k = m_nomK[u];
    return true;
}

bool CSection::GetNominalTolerance(int i, double& a, double& b) const
{
    if (i < 0 || i >= m_nomCount)
        return false;
    a = m_nomTolA[static_cast<size_t>(i)];
    b = m_nomTolB[static_cast<size_t>(i)];
    return true;
}

void CSection::AllocMeasuredPoints(int n)
{
    // Unlike the nominal count, a negative measured count is stored as 0.
    m_measCount = n > 0 ? n : 0;
    const auto size = static_cast<size_t>(m_measCount);
    m_measRegion.assign(size, kRegionNone);
    for (auto* v : {&m_measX, &m_measY, &m_measNormalI, &m_measNormalJ, &m_measNormalK, &m_measNomX,
                    &m_measNomY, &m_measNomParam})
        v->assign(size, 0.0);
}

bool CSection::GetMeasuredPoint(int i, double* point, double* normal) const
{
    if (i < 0 || i >= m_measCount)
        return false;
    const auto u = static_cast<size_t>(i);
    point[0] = m_measX[u];
    point[1] = m_measY[u];
    // Measured points carry no z of their own; the section's height is used.
    point[2] = m_z;
    if (normal) {
        normal[0] = m_measNormalI[u];
        normal[1] = m_measNormalJ[u];
        normal[2] = m_measNormalK[u];
    }
    return true;
}

void CSection::SetMclStock(std::unique_ptr<CMclStock> stock) { m_mclStock = std::move(stock); }

void CSection::FreeResults()
{
    // The calculator points at the measured curves freed below.
    m_mclStock.reset();
    for (int i = 0; i < kMeasuredBase; ++i)
        m_curves[static_cast<size_t>(kMeasuredBase + i)].reset();
    m_measuredProfile.reset();
    m_rawProfile.reset();
    AllocMeasuredPoints(0);
    // A negative value makes ComputeMaxThickness recompute the record on its next request. The
    // nominal record is reset too.
    m_nomMaxThickness[2] = -1.0;
    m_meaMaxThickness[2] = -1.0;
}

int CSection::AddBestFit(std::unique_ptr<CBestFit> fit)
{
    m_bestFits.push_back(std::move(fit));
    // The new fit's index is the last slot, since fits are never removed.
    return static_cast<int>(m_bestFits.size()) - 1;
}

CBestFit* CSection::GetBestFit(int index) const
{
    if (index < 0 || index >= GetBestFitCount())
        return nullptr;
    return m_bestFits[static_cast<size_t>(index)].get();
}

CTransform* CSection::GetBestFitTransform(int index) const
{
    CBestFit* fit = GetBestFit(index);
    return fit ? fit->GetTransformObject() : nullptr;
}

double CSection::InterpolateNominalK(double x, double y) const
{
    // Finds the closest polygon segment that the point projects onto and interpolates k linearly
    // along it. The nearest vertex serves as a fallback.
    const int n = m_nomCount;
    if (n <= 0)
        return 0.0;
    // A section in its plane (every k zero) gives zero wherever the point is.
    if (std::all_of(m_nomK.begin(), m_nomK.begin() + n, [](double k) { return k == 0.0 && !std::signbit(k); }))
        return 0.0;
    double nearestSq = 1e20;
    int nearest = 0;
    double bestDistance = 1e20;
    bool haveSegment = false;
    double result = 0.0;
    for (int i = 0; i < n; ++i) {
        const auto a = static_cast<size_t>(i);
        // The modulo adds the closing segment from the last point back to the first.
        const auto b = static_cast<size_t>((i + 1) % n);
        const double px = x - m_nomX[a];
        const double py = y - m_nomY[a];
        const double sq = px * px + py * py;
        if (sq < nearestSq) {
            nearestSq = sq;
            nearest = i;
        }
        double dx = m_nomX[b] - m_nomX[a];
        double dy = m_nomY[b] - m_nomY[a];
        const double length = std::hypot(dx, dy);
        // A repeated point makes no segment (the position along it would be 0 / 0).
        if (length <= 1e-15)
            continue;
        dx /= length;
        dy /= length;
        // Perpendicular distance, the cross product of the offset with the unit segment direction.
        const double d = std::fabs(px * dy - py * dx);
        if (d < bestDistance) {
            // Fraction along the segment: the dot product gives arc length, and dividing by length
            // scales it to 0..1. Segment (0,0)-(2,0) and point (0.5,1): d = 1, u = 0.25, so k =
            // k_a + 0.25(k_b - k_a).
            const double u = (px * dx + py * dy) / length;
            if (u >= 0.0 && u <= 1.0) {
                bestDistance = d;
                haveSegment = true;
                result = m_nomK[a] + u * (m_nomK[b] - m_nomK[a]);
            }
        }
    }
    // The nearest vertex wins when no segment took the point, or when the point
    // lies clearly off every segment but near a vertex (a corner).
    if (!haveSegment || (2.0 * nearestSq < bestDistance && nearestSq > 0.001))
        result = m_nomK[static_cast<size_t>(nearest)];
    return result;
}

const double* CSection::GetNominalMaxThickness() const { return ComputeMaxThickness(false); }
const double* CSection::GetMeasuredMaxThickness() const { return ComputeMaxThickness(true); }

const double* CSection::ComputeMaxThickness(bool measured) const
{
    // Curve set 0 (nominal) or 5 (measured).
    const int base = measured ? kMeasuredBase : 0;
    // The records are mutable, so this const getter can cache its result.
    std::array<double, 3>& record = measured ? m_meaMaxThickness : m_nomMaxThickness;
    const CCurve* sideA = GetCurve(base + kSideA);
    const CCurve* sideB = GetCurve(base + kSideB);
    if (!sideA || !sideB)
        return nullptr;
    // A nonnegative value means the record is already computed.
    if (record[2] >= 0.0)
        return record.data();

    const CCurve* mcl = GetCurve(base + kMeanCamber);
    const CCurve* le = GetCurve(base + kLeadingEdge);
    const CCurve* te = GetCurve(base + kTrailingEdge);
    CCurve* profile = measured ? m_measuredProfile.get() : m_profile.get();
    // Both candidates start at the stored point, so a side whose search is skipped keeps it.
    double point[2][2] = {{record[0], record[1]}, {record[0], record[1]}};
    double value[2] = {-1e20, -1e20};
    if (mcl) {
        // With a PARTIAL nose or tail, the whole side curves are searched, side B into slot 0 and
        // side A into slot 1.
        if (m_noseType == kPartialEnd || m_tailType == kPartialEnd) {
            const CCurve* sides[2] = {sideB, sideA};
            for (int s = 0; s < 2; ++s)
                value[s] = mcl->MaxNormalDistance(sides[s], point[s], 1, nullptr, mcl->GetStartParam(),
                                                  mcl->GetEndParam(), sides[s]->GetStartParam(),
                                                  sides[s]->GetEndParam());
        } else if (profile && le && te) {
            const double period = profile->GetPeriod();
            const double tLE = le->GetRefParam();
            double tTE = te->GetRefParam();
            // Raising tTE keeps each window running forward. With period 10, tLE 8 and tTE 3, tTE
            // becomes 13, giving windows [8, 13] and [13, 18].
            if (tLE > tTE)
                tTE += period;
            const CSubCurve windows[2] = {CSubCurve(profile, tLE, tTE, period),
                                          CSubCurve(profile, tTE, tLE + period, period)};
            for (int s = 0; s < 2; ++s)
                value[s] = mcl->MaxNormalDistance(&windows[s], point[s], 1, nullptr, 0, 0, 0, 0);
        }
    }
    // Takes the smaller of the two values unless it is still -1e20, in which case the other is
    // used. With 0.8 and 0.6, slot 1 is chosen. If both stay unset, or there is no camber line,
    // the stored value is negative and the next call recomputes.
    int chosen = value[0] > value[1] ? 1 : 0;
    if (value[chosen] < -1e10)
        chosen = 1 - chosen;
    record = {point[chosen][0], point[chosen][1], value[chosen]};
    return record.data();
}
