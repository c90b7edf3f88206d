/*
 * The circular arc of the curve family. It can be built from a centre, two angle points and a
 * radius, or fitted to points by Gauss-Newton starting from InitialEstimate. It evaluates points
 * and derivatives at a polar angle and then applies the curve's transform, reports bounds as the
 * whole circle's box, and writes itself to a binary archive. ClosestPointOnArc and
 * IntersectLineWithArc work in closed form in the untransformed frame over an angle range [a, b].
 * The line crossing calls ClosestPointOnArc to decide whether each root lies on the arc.
 */
#include "geometry/Circle.h"

#include <cmath>
#include <vector>

#include "geometry/PlaneGeometry.h"
#include "geometry/Settings.h"
#include "geometry/Solvers.h"
#include "platform/BinaryArchive.h"

namespace {
constexpr double kTwoPi = 6.28318530717958647692;
}

CCircle::CCircle(const double* centre, const double* startPoint, const double* endPoint,
                 double radius)
{
    m_units = 1;
    m_centre[0] = centre[0];
    m_centre[1] = centre[1];
    m_centre[2] = centre[2];
    // A radius not above 0 ignores both points and gives the point circle at the centre, with both
    // angles 0.
    if (radius <= 0.0) {
        m_start = 0.0;
        m_end = 0.0;
        m_radius = 0.0;
    } else {
        m_start = std::atan2(startPoint[1] - centre[1], startPoint[0] - centre[0]);
        m_end = std::atan2(endPoint[1] - centre[1], endPoint[0] - centre[0]);
        // atan2 returns angles in (-pi, pi], so an end below the start is moved up by 2 pi to keep
        // the arc counter-clockwise. Example: start 3, end -3 gives end 3.283, an arc of about
        // 0.283 rad.
        if (m_start > m_end)
            m_end += kTwoPi;
        // Points at (nearly) the same angle mean the whole circle.
        if (m_end - m_start < 0.0001)
            m_end = m_start + kTwoPi;
        m_radius = radius;
    }
    // Both branches are valid; only the fitting constructor can leave m_valid at 0.
    m_valid = 1;
}

CCircle::CCircle(int n, const double* x, const double* y)
{
    m_units = 1;
    // When Fit fails, m_valid stays 0, but for n of 1 or more the centre and radius still hold the
    // start estimate or the last completed step.
    if (Fit(n, x, y)) {
        m_start = 0.0;
        m_end = kTwoPi;
        m_valid = 1;
    }
}

CCircle::~CCircle() = default;

void CCircle::InitialEstimate(int n, const double* x, const double* y)
{
    // With no points the members are left as they are, and the division by n below never happens.
    if (n < 1)
        return;
    double cx = 0.0, cy = 0.0;
    for (int i = 0; i < n; ++i) {
        cx += x[i];
        cy += y[i];
    }
    cx /= n;
    cy /= n;
    double r = 0.0;
    for (int i = 0; i < n; ++i) {
        double d[2] = {x[i] - cx, y[i] - cy};
        r += VectorNorm(d, 2);
    }
    m_centre[0] = cx;
    m_centre[1] = cy;
    m_centre[2] = 0.0;
    m_radius = r / n;
}

bool CCircle::Fit(int n, const double* x, const double* y)
{
    InitialEstimate(n, x, y);
    // Two or fewer points cannot fix a circle; the estimate is kept but the fit reports failure.
    if (n <= 2)
        return false;

    std::vector<double> jacobian(3 * static_cast<size_t>(n));
    std::vector<double> residual(n);
    bool converged = false;
    for (int iteration = 0; iteration < 30 && !converged; ++iteration) {
        const double cx = m_centre[0], cy = m_centre[1], r = m_radius;
        for (int i = 0; i < n; ++i) {
            double d[2] = {x[i] - cx, y[i] - cy};
            double rho = VectorNorm(d, 2);
            // Each row holds the derivatives of rho - r with respect to cx, cy and r, the negated
            // residual. Because of that sign, the solved delta below is the Gauss-Newton step and
            // is added directly. A point exactly at the centre gets zero centre derivatives
            // instead of a division by 0.
            residual[i] = r - rho;
            double* row = &jacobian[3 * static_cast<size_t>(i)];
            row[0] = rho == 0.0 ? 0.0 : -d[0] / rho;
            row[1] = rho == 0.0 ? 0.0 : -d[1] / rho;
            row[2] = -1.0;
        }

        // Normal equations (J^T J) delta = J^T r; only the lower triangle is used.
        double gradient[3] = {0.0, 0.0, 0.0};
        double normal[3][3] = {};
        for (int i = 0; i < n; ++i) {
            const double* row = &jacobian[3 * static_cast<size_t>(i)];
            for (int p = 0; p < 3; ++p) {
                gradient[p] += row[p] * residual[i];
                for (int q = 0; q <= p; ++q)
                    normal[p][q] += row[p] * row[q];
            }
        }
        // The test runs before any update, so at convergence the residuals belong to the returned
        // centre and radius.
        if (VectorNorm(gradient, 3) / n < 1e-12) {
            converged = true;
            break;
        }

        double* rows[3] = {normal[0], normal[1], normal[2]};
        // A failed factorisation ends the fit with the values of the previous step still in place.
        if (FactorLDLT(3, rows) != 0)
            return false;
        double delta[3] = {gradient[0], gradient[1], gradient[2]};
        // Solves L D L^T delta = gradient in three stages: forward substitution, division by the
        // diagonal D (a pivot near 0 fails), then back substitution.
        ForwardSubstitute(3, rows, delta);
        for (int p = 0; p < 3; ++p) {
            if (std::fabs(rows[p][p]) < 1e-15)
                return false;
            delta[p] /= rows[p][p];
        }
        BackSubstitute(3, rows, delta);
        m_centre[0] += delta[0];
        m_centre[1] += delta[1];
        m_radius += delta[2];
    }

    // After 30 steps without convergence the points and the last estimate are logged, but the fit
    // still counts as a success.
    if (!converged) {
        for (int i = 0; i < n; ++i)
            DebugPrint(0, "7 %f %f %d point in circle error", x[i], y[i], i);
        DebugPrint(0, "Warning: No convergence in est_circ");
        DebugPrint(0, "13 %f %f %f", m_centre[0], m_centre[1], m_radius);
    }
    // Residuals of the last evaluation.
    m_residual = VectorNorm(residual.data(), n) / std::sqrt(static_cast<double>(n));
    return true;
}

void CCircle::UpdateBounds() const
{
    if (BoundsComputed(m_min, m_max))
        return;
    // The box of the whole circle, whatever the angular range.
    m_min[0] = m_centre[0] - m_radius;
    // The box ignores m_start and m_end, so a short arc gets the full circle's bounds.
    m_min[1] = m_centre[1] - m_radius;
    m_max[0] = m_centre[0] + m_radius;
    m_max[1] = m_centre[1] + m_radius;
}

void CCircle::GetBounds(double* min, double* max) const
{
    UpdateBounds();
    CopyBounds(m_min, m_max, min, max);
}

void CCircle::ArcPoint(double t, double* point, double* d1) const
{
    const double c = std::cos(t), s = std::sin(t);
    if (point) {
        point[0] = m_centre[0] + m_radius * c;
        point[1] = m_centre[1] + m_radius * s;
    }
    if (d1) {
        // A point circle has zero derivatives.
        d1[0] = m_radius > 0.0 ? -m_radius * s : 0.0;
        d1[1] = m_radius > 0.0 ? m_radius * c : 0.0;
    }
}

int CCircle::Evaluate(double* point, double t, double* d1, double* d2) const
{
    ArcPoint(t, point, d1);
    if (d2) {
        d2[0] = m_radius > 0.0 ? -m_radius * std::cos(t) : 0.0;
        d2[1] = m_radius > 0.0 ? -m_radius * std::sin(t) : 0.0;
    }
    // The point and derivatives are computed about the stored centre and then carried through the
    // curve's transform.
    ApplyTransform(point, d1, d2);
    return 1;
}

void CCircle::Write(CBinaryWriter& file) const
{
    // The field order here is the stored layout: the type as 16 bits, then the reference
    // parameter, centre, angles, radius, bounds and a trailing 32-bit word.
    file.PutInt16(static_cast<int16_t>(GetType()));
    file.PutDouble(m_refParam);
    file.PutDouble(m_centre[0]);
    file.PutDouble(m_centre[1]);
    file.PutDouble(m_centre[2]);
    file.PutDouble(m_start);
    file.PutDouble(m_end);
    file.PutDouble(m_radius);
    WriteBounds(file, m_min, m_max);
    // Reserved word: the arc keeps no value for it.
    file.PutInt32(0);
}

int CCircle::FindExtremePoint(const double* v, double* t, double* point, double /*a*/,
                              double /*b*/, int /*mode*/, bool /*fallback*/)
{
    // The point of the whole circle farthest along v, whether or not the arc
    // reaches that angle.
    double angle = m_radius > 0.0 ? std::atan2(v[1], v[0]) : m_start;
    if (t)
        *t = angle;
    if (point)
        Evaluate(point, angle, nullptr, nullptr);
    return 1;
}

double CCircle::ClosestPointOnArc(const double* P, double* Q, double* t, double* d1, double a,
                                  double b, int /*n*/) const
{
    double q[2];
    // A point circle's closest point is its centre, with parameter 0 and a unit x tangent.
    if (m_radius <= 0.0) {
        q[0] = m_centre[0];
        q[1] = m_centre[1];
        if (Q) {
            Q[0] = q[0];
            Q[1] = q[1];
        }
        if (t)
            *t = 0.0;
        if (d1) {
            d1[0] = 1.0;
            d1[1] = 0.0;
        }
        return Distance(q, P, 2);
    }
    // a and b both 0 select the arc's own range.
    if (a == 0.0 && b == 0.0) {
        a = m_start;
        b = m_end;
    }
    double phi = std::atan2(P[1] - m_centre[1], P[0] - m_centre[0]);
    // Only one turn of 2 pi is added. Example: arc [3, 3.283] and P at angle -3 give phi 3.283,
    // which lies inside the range.
    if (a > phi)
        phi += kTwoPi;
    if (!(a <= phi && phi <= b)) {
        // Outside the arc: the nearer end, b when both are equally near.
        double qa[2], qb[2];
        ArcPoint(a, qa, nullptr);
        ArcPoint(b, qb, nullptr);
        phi = Distance(qa, P, 2) < Distance(qb, P, 2) ? a : b;
    }
    ArcPoint(phi, q, d1);
    if (Q) {
        Q[0] = q[0];
        Q[1] = q[1];
    }
    if (t)
        *t = phi;
    return Distance(q, P, 2);
}

int CCircle::IntersectLineWithArc(const double* P, const double* D, double* point, double a,
                                  double b, double* t, double* distance, bool /*forward*/,
                                  bool /*useStart*/) const
{
    if (m_radius <= 0.0)
        return 0;
    // Points P + m D on the circle: A m^2 + B m + C = 0.
    double pc[2] = {P[0] - m_centre[0], P[1] - m_centre[1]};
    // The quadratic has A = D.D, B = 2 (P - c).D and C = |P - c|^2 - r^2.
    const double qa = DotProduct(D, D, 2);
    // A line without a direction meets nothing (the roots below would be NaN).
    if (!(qa > 0.0))
        return 0;
    const double qb = 2.0 * DotProduct(pc, D, 2);
    const double qc = DotProduct(pc, pc, 2) - m_radius * m_radius;
    const double disc = qb * qb - 4.0 * qa * qc;
    if (disc < 0.0)
        return 0;

    double x[2];
    double angle = 0.0;
    // A discriminant below 1e-6 is taken as a tangent line, using a single root.
    if (std::fabs(disc) < 1e-6) {
        // Tangent line: one touching point, which must lie on the arc.
        double m = (std::sqrt(disc) - qb) / (2.0 * qa);
        x[0] = P[0] + m * D[0];
        x[1] = P[1] + m * D[1];
        if (ClosestPointOnArc(x, nullptr, &angle, nullptr, a, b, 100) > 1e-4)
            return 0;
    } else {
        double m1 = (std::sqrt(disc) - qb) / (2.0 * qa);
        double m2 = (-qb - std::sqrt(disc)) / (2.0 * qa);
        double x1[2] = {P[0] + m1 * D[0], P[1] + m1 * D[1]};
        double x2[2] = {P[0] + m2 * D[0], P[1] + m2 * D[1]};
        double angle1 = 0.0, angle2 = 0.0;
        double off1 = ClosestPointOnArc(x1, nullptr, &angle1, nullptr, a, b, 100);
        double off2 = ClosestPointOnArc(x2, nullptr, &angle2, nullptr, a, b, 100);
        if (off1 > 1e-4 && off2 > 1e-4)
            return 0;
        // The root nearer to the arc is chosen, not the one nearer to P; the second root wins a
        // tie. The forward and useStart flags have no effect.
        const bool first = off1 < off2;
        x[0] = first ? x1[0] : x2[0];
        x[1] = first ? x1[1] : x2[1];
        angle = first ? angle1 : angle2;
    }
    if (point) {
        point[0] = x[0];
        point[1] = x[1];
    }
    if (t)
        *t = angle;
    // The distance is Euclidean from P to the crossing, not the line parameter m, so it does not
    // change with the length of D.
    if (distance)
        *distance = Distance(P, x, 2);
    return 1;
}
