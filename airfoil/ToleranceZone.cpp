#include "airfoil/ToleranceZone.h"

#include "geometry/Curve.h"
#include "geometry/NurbCurve.h"
#include "geometry/PlaneGeometry.h"

namespace {

constexpr double kUnset = -1e10;
constexpr int kSamples = 2000;
// A facing search that found nothing returns its distance plus 10000.
constexpr double kFacingFailed = 1000.0;

// Unit normal (T.y, -T.x) of a tangent.
void UnitNormal(const double* T, double* N)
{
    const double n[2] = {T[1], -T[0]};
    Normalize(N, n, 2);
}

}  // namespace

CToleranceZone::CToleranceZone() = default;
CToleranceZone::~CToleranceZone() = default;

void CToleranceZone::SetParameters(double start, double end, double middle)
{
    m_startParam = start;
    m_endParam = end;
    m_midParam = middle;
}

void CToleranceZone::SetTolerances(double midFirst, double midSecond, double endFirst, double endSecond)
{
    m_midTol = {midFirst, midSecond};
    m_endTol = {endFirst, endSecond};
}

const CCurve* CToleranceZone::GetBoundary(int j) const
{
    if (j < 0 || j > 1)
        return nullptr;
    return m_boundary[static_cast<size_t>(j)].get();
}

bool CToleranceZone::MakePoint(int i, double t, const double* tol)
{
    double P[2], D[2], N[2];
    if (!m_curve->Evaluate(P, t, D, nullptr))
        return false;
    UnitNormal(D, N);
    for (size_t j = 0; j < 2; ++j) {
        m_boundaryX[j][static_cast<size_t>(i)] = P[0] + tol[j] * N[0];
        m_boundaryY[j][static_cast<size_t>(i)] = P[1] + tol[j] * N[1];
    }
    return true;
}

bool CToleranceZone::MakeSegment(int first, int m, double ta, double tb, const double* A, const double* B)
{
    const double period = m_curve->GetPeriod();
    if (ta > tb && period > 0.0)
        tb += period;  // a stretch across the parameter origin of a closed curve
    const double step = (tb - ta) / (m - 1);
    // The tolerance steps by 1/m, so the last point stops short of pair B.
    const double tolStep[2] = {(B[0] - A[0]) / m, (B[1] - A[1]) / m};
    for (int k = 0; k < m; ++k) {
        const double tol[2] = {A[0] + k * tolStep[0], A[1] + k * tolStep[1]};
        if (!MakePoint(first + k, ta + k * step, tol))
            return false;
    }
    return true;
}

bool CToleranceZone::Build(int n)
{
    // Each half needs two points: its steps divide by the half's size and by one less.
    if (!m_curve || n < 4)
        return false;
    if (m_midTol[0] < kUnset || m_midTol[1] < kUnset || m_endTol[0] < kUnset || m_endTol[1] < kUnset)
        return false;

    const int count = n + 6;
    for (size_t j = 0; j < 2; ++j) {
        m_boundary[j].reset();
        m_boundaryX[j].assign(static_cast<size_t>(count), 0.0);
        m_boundaryY[j].assign(static_cast<size_t>(count), 0.0);
    }
    m_pointCount = 0;

    const int h1 = n / 2;
    const int h2 = n - h1;
    // Across the origin of a closed curve the later parameters move on by a
    // period, so the lead-in steps back from the start and the lead-out goes on
    // past the end instead of running into the stretch.
    const double period = m_curve->GetPeriod();
    double mid = m_midParam;
    double end = m_endParam;
    if (period > 0.0 && mid < m_startParam)
        mid += period;
    if (period > 0.0 && end < mid)
        end += period;

    const double* endTol = m_endTol.data();
    const double* midTol = m_midTol.data();
    const double s1 = (mid - m_startParam) / h1;
    const double s2 = (end - mid) / h2;
    bool ok = true;
    for (int k = 0; k < 3 && ok; ++k)
        ok = MakePoint(k, m_startParam - (3 - k) * s1, endTol);
    for (int k = 0; k < 3 && ok; ++k)
        ok = MakePoint(n + 3 + k, end + k * s2, endTol);
    ok = ok && MakeSegment(3, h1, m_startParam, mid, endTol, midTol);
    ok = ok && MakeSegment(3 + h1, h2, mid, end, midTol, endTol);
    if (!ok)
        return false;

    const uint8_t units = m_curve->GetUnits();
    for (size_t j = 0; j < 2; ++j) {
        // The fit may clean the lists in place: it gets copies.
        std::vector<double> x = m_boundaryX[j], y = m_boundaryY[j];
        auto curve = std::make_unique<CNurbCurve>(count, x.data(), y.data(), nullptr, units, 0, 0, 0,
                                                  0.0, nullptr, 0, -1, 0.0, 0);
        if (!curve->IsValid()) {
            m_boundary[0].reset();
            return false;
        }
        m_boundary[j] = std::move(curve);
    }
    m_pointCount = count;
    return true;
}

int CToleranceZone::GetDeviation(const double* point, double* closest, double& deviation, int)
{
    if (m_pointCount == 0 || !m_boundary[0] || !m_boundary[1])
        return 0;

    double q[2], T[2], N[2], v[2], t = 0.0;
    const double d1 = m_boundary[1]->ClosestPoint(point, q, &t, T, 0.0, 0.0, kSamples);
    UnitNormal(T, N);
    double w[2] = {point[0] - q[0], point[1] - q[1]};
    Normalize(v, w, 2);
    if (DotProduct(v, N, 2) > 0.0) {
        closest[0] = q[0];
        closest[1] = q[1];
        deviation = d1;
        if (d1 > m_maxDeviation)
            m_maxDeviation = d1;
        return 1;
    }

    double d0 = m_boundary[0]->ClosestPointFacing(point, N, q, &t, T, 0.0, 0.0, kSamples, 0);
    if (d0 > kFacingFailed)
        d0 = m_boundary[0]->ClosestPoint(point, q, &t, T, 0.0, 0.0, kSamples);
    UnitNormal(T, N);
    w[0] = point[0] - q[0];
    w[1] = point[1] - q[1];
    Normalize(v, w, 2);
    if (DotProduct(v, N, 2) < 0.0) {
        closest[0] = q[0];
        closest[1] = q[1];
        deviation = -d0;
        if (-d0 < m_minDeviation)
            m_minDeviation = -d0;
        return 1;
    }
    return 0;
}
