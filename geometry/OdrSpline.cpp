#include "geometry/OdrSpline.h"

#include <algorithm>
#include <cmath>

#include "geometry/PlaneGeometry.h"
#include "geometry/Solvers.h"

namespace {

bool AllFinite(const std::vector<double>& v)
{
    return std::all_of(v.begin(), v.end(), [](double d) { return std::isfinite(d); });
}

}  // namespace

COdrSpline::COdrSpline(int n, const double* x, const double* y, const double* values, int closed)
    : m_dimension(values ? 3 : 2), m_closed(closed ? 1 : 0), m_points(n > 3 ? n : 0, values ? 3 : 2)
{
    if (n <= 3 || !x || !y || m_points.GetRows() < n)
        return;

    // Points 0 and 1 always stay (a repeated start point gives the degenerate
    // start condition); later points repeating their predecessor are dropped.
    int kept = 0;
    for (int i = 0; i < n; ++i) {
        if (i >= 2 && std::fabs(x[i] - x[i - 1]) < 1e-6 && std::fabs(y[i] - y[i - 1]) < 1e-6)
            continue;
        m_points[kept][0] = x[i];
        m_points[kept][1] = y[i];
        if (values)
            m_points[kept][2] = values[i];
        ++kept;
    }
    // A closed list that repeats its first point at the end (as measured
    // sections often do) would close with a zero-length span: the closing
    // point is the first one, so the repeat is dropped.
    if (m_closed && kept > 1 && std::fabs(m_points[kept - 1][0] - m_points[0][0]) < 1e-6 &&
        std::fabs(m_points[kept - 1][1] - m_points[0][1]) < 1e-6)
        --kept;
    m_pointCount = kept;
    if (m_pointCount <= 3)
        return;

    CenterAndScale();
    bool ok = m_closed ? InterpolateClosed() : InterpolateOpen();
    if (!ok || m_count < 4)
        return;

    for (int i = 0; i <= m_count; ++i) {
        m_controlX[i] = m_scale * m_controlX[i] + m_centre[0];
        m_controlY[i] = m_scale * m_controlY[i] + m_centre[1];
    }
    // Coincident points inside the list make the system singular; such a spline
    // is no result.
    if (!AllFinite(m_knots) || !AllFinite(m_controlX) || !AllFinite(m_controlY) ||
        !AllFinite(m_controlZ))
        return;
    m_valid = 1;
}

void COdrSpline::CenterAndScale()
{
    WeightedMean(m_pointCount, 2, m_points.GetRowPointers(), m_centre, nullptr);
    SubtractFromRows(m_pointCount, 2, m_centre, m_points.GetRowPointers());
    double m = 0.0;
    for (int i = 0; i < m_pointCount; ++i)
        m = std::max({m, std::fabs(m_points[i][0]), std::fabs(m_points[i][1])});
    m_scale = 1.0;
    if (m > 2.0) {
        m_scale = m / 2.0;
        for (int i = 0; i < m_pointCount; ++i) {
            m_points[i][0] /= m_scale;
            m_points[i][1] /= m_scale;
        }
    }
}

bool COdrSpline::ChordParameters()
{
    std::vector<double>& u = m_u;
    const int n = m_pointCount;
    u.assign(m_closed ? n + 1 : n, 0.0);
    for (int i = 1; i < n; ++i) {
        double d[2] = {m_points[i][0] - m_points[i - 1][0], m_points[i][1] - m_points[i - 1][1]};
        u[i] = u[i - 1] + VectorNorm(d, 2);
    }
    if (m_closed) {
        double d[2] = {m_points[0][0] - m_points[n - 1][0], m_points[0][1] - m_points[n - 1][1]};
        u[n] = u[n - 1] + VectorNorm(d, 2);
    }
    const double length = u.back();
    if (length == 0.0)
        return false;
    if (length < 1.0) {
        for (double& v : u)
            v /= length;
        u.back() = 1.0;
    }
    return true;
}

bool COdrSpline::OpenParameters()
{
    // Clamped knots: 0, 0, 0, 0, u1 .. u(N-2), L, L, L, L.
    if (!ChordParameters())
        return false;
    const std::vector<double>& u = m_u;
    const int n = m_pointCount;
    m_knots.assign(n + 6, 0.0);
    for (int i = 1; i <= n - 2; ++i)
        m_knots[3 + i] = u[i];
    for (int i = 0; i < 4; ++i)
        m_knots[n + 2 + i] = u[n - 1];
    OpenSystem();
    return true;
}

bool COdrSpline::ClosedParameters()
{
    // Wrapped knots: u0 .. uN with three knots carried round the period at each end.
    if (!ChordParameters())
        return false;
    const std::vector<double>& u = m_u;
    const int n = m_pointCount;
    const double d = u[n] - u[0];
    m_knots.assign(n + 7, 0.0);
    for (int i = 0; i <= n; ++i)
        m_knots[3 + i] = u[i];
    for (int k = 1; k <= 3; ++k) {
        m_knots[3 - k] = u[n - k] - d;
        m_knots[n + 3 + k] = u[k] + d;
    }
    ClosedSystem();
    return true;
}

namespace {

// One row of the C2 interpolation system in B-spline form: the coefficients of
// the control points d(i-1), d(i), d(i+1) for the data point at u(i), divided by
// the two spans that meet there. dm2 .. dp1 are the spans i-2 .. i+1.
void SystemRow(double dm2, double dm1, double d0, double dp1, double& alpha, double& beta,
               double& gamma)
{
    const double s1 = dm2 + dm1 + d0;
    const double s2 = dm1 + d0 + dp1;
    alpha = d0 * d0 / s1;
    beta = d0 * (dm2 + dm1) / s1 + dm1 * (d0 + dp1) / s2;
    gamma = dm1 * dm1 / s2;
    const double s = dm1 + d0;
    alpha /= s;
    beta /= s;
    gamma /= s;
}

}  // namespace

void COdrSpline::OpenSystem()
{
    const std::vector<double>& u = m_u;
    const int n = m_pointCount;
    auto delta = [&](int i) { return (i < 0 || i >= n - 1) ? 0.0 : u[i + 1] - u[i]; };
    m_lower.assign(n - 1, 0.0);
    m_diag.assign(n, 0.0);
    m_upper.assign(n - 1, 0.0);
    m_diag[0] = 1.0;
    m_diag[n - 1] = 1.0;
    for (int i = 1; i <= n - 2; ++i) {
        double alpha, beta, gamma;
        SystemRow(delta(i - 2), delta(i - 1), delta(i), delta(i + 1), alpha, beta, gamma);
        m_lower[i - 1] = alpha;
        m_diag[i] = beta;
        m_upper[i] = gamma;
    }
}

void COdrSpline::ClosedSystem()
{
    const std::vector<double>& u = m_u;
    const int n = m_pointCount;
    auto delta = [&](int i) {
        i = ((i % n) + n) % n;
        return u[i + 1] - u[i];
    };
    m_lower.assign(n - 1, 0.0);
    m_diag.assign(n, 0.0);
    m_upper.assign(n - 1, 0.0);
    for (int i = 0; i < n; ++i) {
        double alpha, beta, gamma;
        SystemRow(delta(i - 2), delta(i - 1), delta(i), delta(i + 1), alpha, beta, gamma);
        if (i == 0)
            m_cornerUpperRight = alpha;
        else
            m_lower[i - 1] = alpha;
        m_diag[i] = beta;
        if (i == n - 1)
            m_cornerLowerLeft = gamma;
        else
            m_upper[i] = gamma;
    }
}

void COdrSpline::BesselEnds(int column, double& start, double& end) const
{
    const std::vector<double>& u = m_u;
    // The end tangents follow the parabola through the first (last) three points.
    const int n = m_pointCount;
    const double p0 = m_points[0][column], p1 = m_points[1][column], p2 = m_points[2][column];
    const double a = (u[2] - u[1]) / (u[2] - u[0]);
    const double b = 1.0 - a;
    const double q = (b == 0.0) ? (p1 - a * a * p0) / (2.0 * a)
                                : (p1 - a * a * p0 - b * b * p2) / (2.0 * a * b);
    start = (p0 + 2.0 * (a * p0 + b * q)) / 3.0;

    const double e0 = m_points[n - 3][column], e1 = m_points[n - 2][column],
                 e2 = m_points[n - 1][column];
    const double d = (u[n - 1] - u[n - 2]) / (u[n - 1] - u[n - 3]);
    const double e = 1.0 - d;
    const double r = (e1 - d * d * e0 - e * e * e2) / (2.0 * d * e);
    end = (e2 + 2.0 * (d * r + e * e2)) / 3.0;
}

bool COdrSpline::InterpolateOpen()
{
    if (!OpenParameters())
        return false;
    const int n = m_pointCount;

    m_count = n + 1;
    m_controlX.assign(m_count + 1, 0.0);
    m_controlY.assign(m_count + 1, 0.0);
    if (m_dimension == 3)
        m_controlZ.assign(m_count + 1, 0.0);

    TridiagonalFactor(n, m_upper.data(), m_diag.data(), m_lower.data());
    std::vector<double> rhs(n), solution(n);
    for (int column = 0; column < m_dimension; ++column) {
        std::vector<double>& control =
            column == 0 ? m_controlX : (column == 1 ? m_controlY : m_controlZ);
        BesselEnds(column, rhs[0], rhs[n - 1]);
        for (int i = 1; i <= n - 2; ++i)
            rhs[i] = m_points[i][column];
        TridiagonalSolve(n, m_upper.data(), m_diag.data(), m_lower.data(), rhs.data(),
                         solution.data());
        control[0] = m_points[0][column];
        for (int i = 0; i < n; ++i)
            control[i + 1] = solution[i];
        control[n + 1] = m_points[n - 1][column];
    }
    return true;
}

void COdrSpline::SolveCyclic(const double* rhs, double* out) const
{
    // Sherman-Morrison: the cyclic system is the reduced tridiagonal one (already
    // factored) plus a rank-one correction whose solution is m_correction.
    const int n = m_pointCount;
    TridiagonalSolve(n, m_upper.data(), m_diag.data(), m_lower.data(), rhs, out);
    const double fact = (out[0] + m_cornerUpperRight * out[n - 1] / m_gamma) /
                        (1.0 + m_correction[0] + m_cornerUpperRight * m_correction[n - 1] / m_gamma);
    for (int i = 0; i < n; ++i)
        out[i] -= fact * m_correction[i];
}

bool COdrSpline::InterpolateClosed()
{
    if (!ClosedParameters())
        return false;
    const int n = m_pointCount;
    m_count = n + 2;
    m_controlX.assign(m_count + 1, 0.0);
    m_controlY.assign(m_count + 1, 0.0);
    if (m_dimension == 3)
        m_controlZ.assign(m_count + 1, 0.0);

    // Reduce the cyclic system to a tridiagonal one, factor it once, and solve it
    // for the correction vector (gamma, 0, ..., 0, lower-left corner).
    m_gamma = -m_diag[0];
    if (m_gamma == 0.0)
        return false;
    m_diag[0] -= m_gamma;
    m_diag[n - 1] -= m_cornerLowerLeft * m_cornerUpperRight / m_gamma;
    TridiagonalFactor(n, m_upper.data(), m_diag.data(), m_lower.data());
    std::vector<double> unit(n, 0.0);
    unit[0] = m_gamma;
    unit[n - 1] = m_cornerLowerLeft;
    m_correction.assign(n, 0.0);
    TridiagonalSolve(n, m_upper.data(), m_diag.data(), m_lower.data(), unit.data(),
                     m_correction.data());

    std::vector<double> rhs(n), solution(n);
    for (int column = 0; column < m_dimension; ++column) {
        std::vector<double>& control =
            column == 0 ? m_controlX : (column == 1 ? m_controlY : m_controlZ);
        for (int i = 0; i < n; ++i)
            rhs[i] = m_points[i][column];
        SolveCyclic(rhs.data(), solution.data());
        for (int i = 0; i < n; ++i)
            control[i + 1] = solution[i];
        control[0] = control[n];
        control[n + 1] = control[1];
        control[n + 2] = control[2];
    }
    return true;
}
