/*
 * Vector and plane-geometry helpers: dot and cross products, norms and distances that avoid
 * overflow and underflow, and intersections among lines, segments, circles, parabolas and planes.
 * Every norm goes through ScaledNorm. It handles one or two components directly and sends longer
 * vectors to ScaledSumOfSquares, which rescales by the largest magnitude when values are tiny or
 * huge, so no square leaves the double range. Normalize, Distance and VectorNorm build on that.
 * The intersection routines use Normalize, Cross2D and IntersectLines, and most of them return 0
 * or false without writing outputs when directions are near parallel or no real root exists.
 */
#include "geometry/PlaneGeometry.h"

#include <algorithm>
#include <cmath>

#include "geometry/Settings.h"

namespace {

// Limits of the scaled norm (the classic four-phase form of the BLAS norm): squares of
// values up to kCutLo could underflow, sums of squares of values from kCutHi / n overflow.
constexpr double kCutLo = 8.232e-11;
constexpr double kCutHi = 1.304e19;

// Sum of squares of value(0 .. n-1) as xmax^2 * sum (scaled) or sum (plain): the four
// phases of the classic norm routine. Returns the sum and sets scale to xmax, or to 0
// when the sum is plain.
template <typename Value>
double ScaledSumOfSquares(int n, Value value, double& scale)
{
    // sum is a plain sum of squares while xmax is 0, and the sum of (value / xmax)^2 once xmax is
    // set.
    double sum = 0.0;
    double xmax = 0.0;
    int i = 0;

    // Phase 1: skip leading zeros; a first value above kCutLo goes straight to plain sums.
    while (i < n && value(i) == 0.0)
        ++i;
    // Every value is zero, so scale 0 with sum 0 makes the norm 0.
    if (i == n) {
        scale = 0.0;
        return 0.0;
    }
    // Trace for 1e-12 then 3e-12: xmax = 1e-12 and sum = 1. The larger value gives r = 1/3, sum =
    // 1 + 1/9 = 1.111 and xmax = 3e-12. The norm is 3e-12 * sqrt(1.111) = 3.162e-12.
    if (std::fabs(value(i)) <= kCutLo) {
        // Phase 2: small values, summed scaled by the largest met so far.
        xmax = std::fabs(value(i));
        sum = 1.0;
        ++i;
        for (; i < n; ++i) {
            const double a = std::fabs(value(i));
            if (a > kCutLo)
                break;
            if (a > xmax) {
                const double r = xmax / a;
                sum = 1.0 + sum * r * r;
                xmax = a;
            } else if (a != 0.0) {
                const double r = a / xmax;
                sum += r * r;
            }
        }
        if (i == n) {
            scale = xmax;
            return sum;
        }
        // Phase 3 begins: unscale.
        sum = (sum * xmax) * xmax;
    }

    // Phase 3: mid-range values, plain squares.
    const double hiTest = kCutHi / n;
    for (; i < n; ++i) {
        const double v = value(i);
        if (std::fabs(v) > hiTest)
            break;
        sum += v * v;
    }
    if (i == n) {
        scale = 0.0;
        return sum;
    }

    // Phase 4: a large value; rescale by it and finish scaled.
    {
        const double v = value(i);
        // Dividing by v twice, not by v * v, means v^2 is never formed. The added 1.0 is the large
        // value's own (v / v)^2.
        sum = (sum / v) / v;
        xmax = std::fabs(v);
        sum += 1.0;
        ++i;
    }
    for (; i < n; ++i) {
        const double a = std::fabs(value(i));
        // Same running-maximum update as phase 2: a new maximum rescales the old sum by (old /
        // new)^2 and adds 1 for itself.
        if (a <= xmax) {
            const double r = a / xmax;
            sum += r * r;
        } else {
            const double r = xmax / a;
            sum = 1.0 + sum * r * r;
            xmax = a;
        }
    }
    scale = xmax;
    return sum;
}

template <typename Value>
double ScaledNorm(int n, Value value)
{
    if (n <= 0)
        return 0.0;
    if (n == 1)
        return std::fabs(value(0));
    // With a the larger value, the result is a * sqrt(1 + (b / a)^2). For 3 and 4 that is 4 *
    // sqrt(1.5625) = 5, and neither value is squared.
    if (n == 2) {
        double a = std::fabs(value(0));
        double b = std::fabs(value(1));
        if (a < b) {
            const double t = a;
            a = b;
            b = t;
        }
        if (a == 0.0)
            return 0.0;
        const double r = b / a;
        return a * std::sqrt(1.0 + r * r);
    }
    double scale = 0.0;
    const double sum = ScaledSumOfSquares(n, value, scale);
    // A scale of 0 marks a sum that was never scaled.
    return scale == 0.0 ? std::sqrt(sum) : scale * std::sqrt(sum);
}

} // namespace

double DotProduct(const double* a, const double* b, int n)
{
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        sum += a[i] * b[i];
    return sum;
}

// Same product with the count as the first argument.
double DotProductN(int n, const double* a, const double* b)
{
    return DotProduct(a, b, n);
}

double VectorNorm(const double* v, int n)
{
    return ScaledNorm(n, [v](int i) { return v[i]; });
}

double VectorNormSquared(const double* v, int n)
{
    if (n <= 0)
        return 0.0;
    double scale = 0.0;
    const double sum = ScaledSumOfSquares(n, [v](int i) { return v[i]; }, scale);
    // The scale is squared back in only after the sum has been formed.
    return scale == 0.0 ? sum : scale * scale * sum;
}

double Distance(const double* a, const double* b, int n)
{
    // Differences are computed per element as the norm asks for them, so no temporary array is
    // built.
    return ScaledNorm(n, [a, b](int i) { return a[i] - b[i]; });
}

// A vector with norm at most 1e-15 is copied unchanged rather than divided. The norm is returned
// either way, so a caller can detect that case. dst may be src.
double Normalize(double* dst, const double* src, int n)
{
    const double norm = VectorNorm(src, n);
    if (norm > 1e-15) {
        for (int i = 0; i < n; ++i)
            dst[i] = src[i] / norm;
    } else if (dst != src) {
        for (int i = 0; i < n; ++i)
            dst[i] = src[i];
    }
    return norm;
}

void CrossProduct(const double* a, const double* b, double* out)
{
    // Components are read into locals first, so out may alias a or b. CrossProductNoAlias writes
    // directly, so its out must not overlap either input.
    const double ax = a[0], ay = a[1], az = a[2];
    const double bx = b[0], by = b[1], bz = b[2];
    out[0] = ay * bz - az * by;
    out[1] = az * bx - ax * bz;
    out[2] = ax * by - ay * bx;
}

void CrossProductNoAlias(const double* a, const double* b, double* out)
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

double Cross2D(const double* a, const double* b)
{
    return a[0] * b[1] - a[1] * b[0];
}

// --- Lines, segments and circles in the plane ------------------------------------------

int IntersectLines(double px, double py, double dx, double dy, double qx, double qy, double ex,
                   double ey, double& x, double& y)
{
    // det is the 2-D cross product of the two directions. Below 1e-12 the lines count as parallel
    // and x, y are left untouched. t is the parameter along the first line.
    const double det = ex * dy - dx * ey;
    if (std::fabs(det) < 1e-12)
        return 0;
    const double t = (ex * (qy - py) - ey * (qx - px)) / det;
    x = px + dx * t;
    y = py + dy * t;
    return 1;
}

int IntersectLinesPt(const double* P, const double* D, const double* Q, const double* E,
                     double* out)
{
    return IntersectLines(P[0], P[1], D[0], D[1], Q[0], Q[1], E[0], E[1], out[0], out[1]);
}

// D may have any nonzero length. s is the signed distance from P to the foot of Q, measured along
// the unit direction of D.
double ProjectOnLine(const double* P, const double* D, const double* Q, double* foot)
{
    double u[2];
    Normalize(u, D, 2);
    const double s = u[0] * (Q[0] - P[0]) + u[1] * (Q[1] - P[1]);
    if (foot) {
        foot[0] = P[0] + s * u[0];
        foot[1] = P[1] + s * u[1];
    }
    return s;
}

double PointLineDistance(const double* P, const double* D, const double* Q, double* foot)
{
    // Pythagoras: the squared distance is |Q - P|^2 minus the squared distance along the line.
    const double s = ProjectOnLine(P, D, Q, foot);
    const double dx = Q[0] - P[0];
    const double dy = Q[1] - P[1];
    // Rounding can make the difference slightly negative for a point on the line.
    const double squared = dx * dx + dy * dy - s * s;
    return squared > 0.0 ? std::sqrt(squared) : 0.0;
}

int SegmentsIntersect(const double* A, const double* B, const double* E, const double* F)
{
    const double ba[2] = {B[0] - A[0], B[1] - A[1]};
    const double ef[2] = {E[0] - F[0], E[1] - F[1]};
    const double ea[2] = {E[0] - A[0], E[1] - A[1]};
    // Solves A + t(B - A) = E + s(F - E) by Cramer's rule. Touching endpoints count as a hit.
    // Parallel segments, including collinear overlapping ones, return 0.
    const double e = Cross2D(ba, ef);
    if (e == 0.0)
        return 0;
    const double t = Cross2D(ea, ef) / e;
    const double s = Cross2D(ba, ea) / e;
    return t >= 0.0 && t <= 1.0 && s >= 0.0 && s <= 1.0 ? 1 : 0;
}

// The centre of the circle through the three points is where the perpendicular bisectors of the
// two chords meet. The result is its distance from the midpoint of P1P2, and 1e20 for collinear
// points.
double ChordCentreDistance(const double* P1, const double* P2, const double* P3)
{
    const double m1[2] = {(P1[0] + P2[0]) / 2.0, (P1[1] + P2[1]) / 2.0};
    const double m2[2] = {(P2[0] + P3[0]) / 2.0, (P2[1] + P3[1]) / 2.0};
    double n1[2] = {P1[1] - P2[1], P2[0] - P1[0]};
    double n2[2] = {P2[1] - P3[1], P3[0] - P2[0]};
    Normalize(n1, n1, 2);
    Normalize(n2, n2, 2);
    double centre[2];
    if (!IntersectLinesPt(m1, n1, m2, n2, centre))
        return 1e20;
    return Distance(m1, centre, 2);
}

void PointAtDistanceOnLine(const double* M, double r, const double* Q, const double* R,
                           double* out)
{
    const double d = Distance(M, Q, 2);
    double u[2] = {R[0] - Q[0], R[1] - Q[1]};
    Normalize(u, u, 2);
    if (d < 1e-6) {
        out[0] = M[0] + r * u[0];
        out[1] = M[1] + r * u[1];
        return;
    }
    // Solves t^2 + k1 t + (d^2 - r^2) = 0 for the point Q + t u at distance r from M. Trace with M
    // at the origin, Q = (-5, 0), R = (5, 0) and r = 3: k1 = -10, disc = 36, t1 = 8 and t2 = 2.
    // Both roots are positive, so t = 2 gives (-3, 0).
    const double k1 = 2.0 * ((Q[0] - M[0]) * u[0] + (Q[1] - M[1]) * u[1]);
    const double disc = k1 * k1 - 4.0 * (d * d - r * r);
    if (disc <= 0.0) {
        out[0] = Q[0];
        out[1] = Q[1];
        return;
    }
    const double root = std::sqrt(disc);
    const double t1 = (-k1 + root) / 2.0;
    const double t2 = (-k1 - root) / 2.0;
    const double t = t1 > 0.0 && t2 > 0.0 ? t2 : t1;
    out[0] = Q[0] + t * u[0];
    out[1] = Q[1] + t * u[1];
}

// --- Point sets and space --------------------------------------------------------------

void CompensateProbe(unsigned flags, double radius, double height, const double* P, double* V,
                     double* out)
{
    // A measured vector may come in a hair longer than 1: clamp its z so that neither the
    // rescaling nor the slide angle turns into NaN.
    const double k = std::clamp(V[2], -1.0, 1.0);
    // V is rewritten in place. Its x and y become a direction scaled to sqrt(1 - z^2), which makes
    // the whole vector unit length with its z kept.
    Normalize(V, V, 2);
    const double planar = std::sqrt(std::max(0.0, 1.0 - V[2] * V[2]));
    V[0] *= planar;
    V[1] *= planar;

    out[0] = P[0];
    out[1] = P[1];
    out[2] = P[2];
    if (flags & 1u) {
        out[0] -= radius * V[0];
        out[1] -= radius * V[1];
    }
    if (flags & 2u)
        out[2] -= radius * V[2];
    if (flags & 4u) {
        double u[2] = {V[0], V[1]};
        Normalize(u, u, 2);
        // The point slides along the planar direction by tan(asin(k)) times its height above
        // height, and then sits at that height.
        const double slide = std::tan(std::asin(k)) * (out[2] - height);
        out[0] += slide * u[0];
        out[1] += slide * u[1];
        out[2] = height;
    }
}

// Twice the signed area of triangle i, j, k: positive when i, j, k run counterclockwise.
double SignedDoubleArea(const double* x, const double* y, int i, int j, int k)
{
    return (x[i] - x[k]) * (y[j] - y[k]) - (y[i] - y[k]) * (x[j] - x[k]);
}

void RotatePoints(int n, double angle, const double* x, const double* y, double* xo, double* yo)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // Rotates counterclockwise about the origin by angle radians. Each point is read before it is
    // written, so xo and yo may be x and y.
    for (int i = 0; i < n; ++i) {
        const double px = x[i];
        const double py = y[i];
        xo[i] = px * c - py * s;
        yo[i] = px * s + py * c;
    }
}

double TriangleNormal(const double* x, const double* y, const double* z, int i, int j, int k,
                      double* out)
{
    const double a[3] = {x[i] - x[k], y[i] - y[k], z[i] - z[k]};
    const double b[3] = {x[j] - x[k], y[j] - y[k], z[j] - z[k]};
    // out is the unnormalized normal (Pi - Pk) x (Pj - Pk). Its returned length is twice the
    // triangle's area.
    CrossProductNoAlias(a, b, out);
    return VectorNorm(out, 3);
}

double ReverseCosine(const double* P, const double* Q, const double* D, int n)
{
    double dot = 0.0;
    for (int i = 0; i < n; ++i)
        dot += D[i] * (Q[i] - P[i]);
    // Cosine of the angle between -D and Q - P. The 1e-10 keeps the denominator nonzero when D is
    // zero or Q equals P.
    return -dot / (VectorNorm(D, n) * Distance(Q, P, n) + 1e-10);
}

int IntersectRaySegment(const double* P, const double* D, const double* A, const double* B,
                        double* out)
{
    const double ap[2] = {A[0] - P[0], A[1] - P[1]};
    const double bp[2] = {B[0] - P[0], B[1] - P[1]};
    // a and b are the projections of A - P and B - P onto D. When both are at most 0, the whole
    // segment lies behind P.
    const double a = DotProduct(ap, D, 2);
    const double b = DotProduct(bp, D, 2);
    if (a <= 0.0 && b <= 0.0)
        return 0; // the segment lies behind P
    const double ca = Cross2D(ap, D);
    const double cb = Cross2D(D, bp);
    // A on the ray's line counts as the hit, and A is returned.
    if (ca == 0.0) {
        if (out) {
            out[0] = A[0];
            out[1] = A[1];
        }
        return 1;
    }
    // ca * cb < 0 means A and B lie on the same side of the ray's line.
    if (cb == 0.0 || ca * cb < 0.0)
        return 0;
    if (!out && !(a >= 0.0 && b >= 0.0)) {
        // One end behind P: test the ray as a long segment.
        const double far[2] = {P[0] + 1000.0 * D[0], P[1] + 1000.0 * D[1]};
        return SegmentsIntersect(P, far, A, B);
    }
    if (!out)
        return 1;
    double ab[2] = {B[0] - A[0], B[1] - A[1]};
    Normalize(ab, ab, 2);
    return IntersectLinesPt(P, D, A, ab, out);
}

bool IntersectLinePlane(const double* N, double h, const double* P, const double* D, double* out)
{
    const double nd = DotProduct(N, D, 3);
    if (std::fabs(nd) < 1e-8)
        return false;
    // Takes the plane as N·X = h. Then N·(P - tD) = N·P - (N·P - h) = h, so out lies on the plane.
    // The 1e-8 parallel test applies to N·D without normalizing either vector.
    const double t = (DotProduct(N, P, 3) - h) / nd;
    for (int i = 0; i < 3; ++i)
        out[i] = P[i] - t * D[i];
    const double check = DotProduct(N, out, 3);
    DebugPrint(0, "intersect check pd %f check %f difference %f", h, check, check - h);
    return true;
}

int ParabolaThroughPoints(const double* x, const double* y, double& a2, double& a1, double& a0)
{
    // Cramer's rule on the rows (x^2, x, 1).
    auto det3 = [](const double (&m)[3][3]) {
        return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
               m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
               m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    };
    double m[3][3];
    for (int i = 0; i < 3; ++i) {
        m[i][0] = x[i] * x[i];
        m[i][1] = x[i];
        m[i][2] = 1.0;
    }
    const double det = det3(m);
    if (std::fabs(det) < 1e-8)
        return 0;
    double coefficient[3];
    for (int c = 0; c < 3; ++c) {
        double mc[3][3];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                mc[i][j] = j == c ? y[i] : m[i][j];
        coefficient[c] = det3(mc) / det;
    }
    a2 = coefficient[0];
    a1 = coefficient[1];
    a0 = coefficient[2];
    return 1;
}

int IntersectLineParabola(double a2, double a1, double a0, double x0, double y0, double dx,
                          double dy, double& x, double& y)
{
    if (std::fabs(y0 - a2 * x0 * x0 - a1 * x0 - a0) < 1e-8) {
        x = x0;
        y = y0;
    }
    // Substituting x = x0 + dx t and y = y0 + dy t into the parabola gives k2 t^2 + k1 t + k0 = 0.
    // It becomes linear when a2 or dx is near zero.
    const double k2 = a2 * dx * dx;
    const double k1 = 2.0 * a2 * x0 * dx + a1 * dx - dy;
    const double k0 = a2 * x0 * x0 + a1 * x0 + a0 - y0;
    if (std::fabs(k2) < 1e-12) {
        if (std::fabs(k1) < 1e-12) {
            DebugPrint(0, "!! Solving horizontal line");
            DebugPrint(0, "!! aa %g bb %g cc %g", k2, k1, k0);
            return 0;
        }
        const double t = -k0 / k1;
        x = x0 + dx * t;
        y = y0 + dy * t;
        return 1;
    }
    const double disc = k1 * k1 - 4.0 * k2 * k0;
    if (disc < 0.0) {
        DebugPrint(0, "!! root %g", disc);
        DebugPrint(0, "!! a %g b %g c %g", a2, a1, a0);
        DebugPrint(0, "!! x %g y %g i %g j %g", x0, y0, dx, dy);
        return 0;
    }
    const double root = std::sqrt(disc);
    const double tPlus = (-k1 + root) / (2.0 * k2);
    const double tMinus = (-k1 - root) / (2.0 * k2);
    const double plus[2] = {x0 + dx * tPlus, y0 + dy * tPlus};
    const double minus[2] = {x0 + dx * tMinus, y0 + dy * tMinus};
    const double start[2] = {x0, y0};
    // Of the two roots, the point nearer (x0, y0) is returned.
    const double* nearer = Distance(plus, start, 2) < Distance(minus, start, 2) ? plus : minus;
    x = nearer[0];
    y = nearer[1];
    return 1;
}

namespace {

// Newton search in x for the meeting of the parabola with one half of the circle of radius
// r about the origin (upper half: sign +1, lower half: sign -1), starting at x0.
double ParabolaCircleNewton(double a2, double a1, double a0, double x0, double r, double sign)
{
    double x = x0;
    for (int iteration = 0; iteration < 10; ++iteration) {
        // An iterate within 1e-6 of the circle's edge is clamped to -r or r, where the square root
        // would vanish.
        if (x < -r + 1e-6) {
            x = -r;
            break;
        }
        if (x > r - 1e-6) {
            x = r;
            break;
        }
        const double root = std::sqrt(r * r - x * x);
        const double f = a2 * x * x + a1 * x + a0 - sign * root;
        double slope = 2.0 * a2 * x + a1 + sign * x / root;
        // Only the magnitude of a tiny slope is guarded: any slope under 1e-6 in size becomes
        // +1e-6. The search stops after 10 iterations or when a step is below 1e-6.
        if (std::fabs(slope) < 1e-6)
            slope = 1e-6;
        const double step = -f / slope;
        if (std::fabs(step) < 1e-6)
            break;
        x += step;
    }
    return x;
}

} // namespace

int IntersectParabolaCircle(double a2, double a1, double a0, double x0, double y0, double r,
                            double& x, double& y)
{
    // Both halves are searched from the same x0, and y comes from the parabola, not the circle.
    // The function returns 1 in every case.
    const double xu = ParabolaCircleNewton(a2, a1, a0, x0, r, 1.0);
    const double xl = ParabolaCircleNewton(a2, a1, a0, x0, r, -1.0);
    const double upper[2] = {xu, a2 * xu * xu + a1 * xu + a0};
    const double lower[2] = {xl, a2 * xl * xl + a1 * xl + a0};
    const double start[2] = {x0, y0};
    const double* nearer = Distance(upper, start, 2) < Distance(lower, start, 2) ? upper : lower;
    x = nearer[0];
    y = nearer[1];
    return 1;
}

void ParabolaNormal(double a2, double a1, double /*a0*/, double x, double& nx, double& ny)
{
    // s is the slope. The unit vector (s, -1) / |(s, -1)| always has negative y, and a0 plays no
    // part because it does not affect the slope.
    const double s = 2.0 * a2 * x + a1;
    const double length = std::hypot(s, -1.0);
    nx = s / length;
    ny = -1.0 / length;
}
