/*
 * Small dense and tridiagonal solvers, column means with compensated sums, centroid line fits, and
 * array helpers for interpolation and sorting. Row-pointer matrices are indexed as M[row][column].
 * FactorLDLT overwrites A, and SolveLDLT then runs ForwardSubstitute, a division by the diagonal,
 * and BackSubstitute on that one factored array. WeightedMean hands weighted work to
 * WeightedMeanSum; both use CompensatedSum.
 */
#include "geometry/Solvers.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <numbers>
#include <vector>

#include "geometry/Matrix.h"

void GivensRotation(double& a, double& b, double& c, double& s)
{
    // roe gives r the sign of whichever of a and b is larger in size; dividing by scale keeps the
    // squares from overflowing.
    const double roe = std::fabs(a) > std::fabs(b) ? a : b;
    const double scale = std::fabs(a) + std::fabs(b);
    double r = 0.0;
    if (scale == 0.0) {
        c = 1.0;
        s = 0.0;
    } else {
        const double as = a / scale;
        const double bs = b / scale;
        r = scale * std::sqrt(as * as + bs * bs);
        if (roe < 0.0)
            r = -r;
        c = a / r;
        s = b / r;
    }
    // Example: a = 3, b = 4 gives scale 7, r = 5, c = 0.6, s = 0.8, and since |b| >= |a| z = 1/c =
    // 1.666…; with a = b = 0, r = 0 and z = 1.
    double z = std::fabs(a) > std::fabs(b) ? s : 1.0;
    if (std::fabs(b) >= std::fabs(a) && c != 0.0)
        z = 1.0 / c;
    a = r;
    b = z;
}

void TridiagonalFactor(int n, const double* u, double* d, double* l)
{
    for (int i = 0; i + 1 < n; ++i) {
        // There is no pivoting: each d[i] must be nonzero when reached.
        l[i] = l[i] / d[i];
        d[i + 1] -= l[i] * u[i];
    }
}

void TridiagonalSolve(int n, const double* u, const double* d, const double* l, const double* rhs,
                      double* x)
{
    if (n < 1)
        return;
    // Forward sweep into x, then back substitution in place.
    x[0] = rhs[0];
    // The forward sweep solves with the unit lower factor whose multipliers are l.
    for (int i = 1; i < n; ++i)
        x[i] = rhs[i] - l[i - 1] * x[i - 1];
    x[n - 1] = x[n - 1] / d[n - 1];
    for (int k = n - 2; k >= 0; --k)
        x[k] = (x[k] - u[k] * x[k + 1]) / d[k];
}

int FactorLDLT(int n, double** A)
{
    if (n < 1)
        return 0;
    std::vector<double> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        double d = A[i][i];
        for (int j = 0; j < i; ++j) {
            // v[j] = L[i][j] * D[j] for row i; the same values then update column i of every later
            // row.
            v[static_cast<std::size_t>(j)] = A[i][j] * A[j][j];
            d -= A[i][j] * v[static_cast<std::size_t>(j)];
        }
        A[i][i] = d;
        // On a zero pivot, rows up to i are already overwritten; SolveLDLT returns before b is
        // touched.
        if (d == 0.0)
            return 1;
        for (int j = i + 1; j < n; ++j) {
            double sum = A[j][i];
            for (int k = 0; k < i; ++k)
                sum -= A[j][k] * v[static_cast<std::size_t>(k)];
            A[j][i] = sum / d;
        }
    }
    return 0;
}

int SolveLDLT(int n, double** A, double* b)
{
    if (FactorLDLT(n, A) != 0)
        return 1;
    ForwardSubstitute(n, A, b);
    for (int i = 0; i < n; ++i)
        b[i] /= A[i][i];
    BackSubstitute(n, A, b);
    return 0;
}

void ForwardSubstitute(int n, double* const* L, double* b)
{
    for (int i = 0; i < n; ++i) {
        double sum = b[i];
        for (int j = 0; j < i; ++j)
            sum -= L[i][j] * b[j];
        b[i] = sum;
    }
}

void BackSubstitute(int n, double* const* L, double* b)
{
    for (int k = n - 1; k >= 0; --k) {
        double sum = b[k];
        for (int i = k + 1; i < n; ++i)
            sum -= L[i][k] * b[i];
        b[k] = sum;
    }
}

void CopyPackedLower(int n, const double* const* src, double** dst)
{
    if (n < 1)
        return;
    const std::size_t count = static_cast<std::size_t>(n) * static_cast<std::size_t>(n + 1) / 2;
    // The copy assumes both packed lower triangles are contiguous from row 0. Example: n = 3
    // copies 6 doubles.
    std::memmove(dst[0], src[0], count * sizeof(double));
}

void MatrixTimesVector(int rows, int cols, const double* const* M, const double* x, double* out)
{
    for (int i = 0; i < rows; ++i) {
        double sum = 0.0;
        for (int j = 0; j < cols; ++j)
            sum += M[i][j] * x[j];
        out[i] = sum;
    }
}

namespace {

// Kahan sum of term(0 .. n-1), starting from the first term.
template <typename Term>
double CompensatedSum(int n, Term term)
{
    double sum = term(0);
    double correction = 0.0;
    for (int k = 1; k < n; ++k) {
        // correction holds the low-order part lost in the previous addition and is taken back out
        // of the next term.
        const double y = term(k) - correction;
        const double t = sum + y;
        correction = (t - sum) - y;
        sum = t;
    }
    return sum;
}

} // namespace

void WeightedMean(int n, int dim, const double* const* P, double* out, const double* w)
{
    if (n < 1) {
        // No rows to average: nothing may be read.
        ZeroVector(dim, out);
        return;
    }
    if (w) {
        WeightedMeanSum(n, dim, P, w, out);
        return;
    }
    for (int i = 0; i < dim; ++i)
        out[i] = CompensatedSum(n, [P, i](int j) { return P[j][i]; }) / n;
}

double WeightedMeanSum(int n, int dim, const double* const* P, const double* w, double* out)
{
    if (n < 1) {
        ZeroVector(dim, out);
        return 0.0;
    }
    const double weightSum = CompensatedSum(n, [w](int j) { return w[j]; });
    for (int i = 0; i < dim; ++i)
        out[i] = CompensatedSum(n, [P, w, i](int j) { return P[j][i] * w[j]; }) / weightSum;
    return weightSum;
}

void SubtractFromRows(int n, int dim, const double* v, double** P)
{
    for (int i = 0; i < dim; ++i) {
        if (v[i] == 0.0)
            continue;
        for (int j = 0; j < n; ++j)
            P[j][i] -= v[i];
    }
}

void AddToRows(int n, int dim, const double* v, double** P)
{
    for (int i = 0; i < dim; ++i) {
        if (v[i] == 0.0)
            continue;
        for (int j = 0; j < n; ++j)
            P[j][i] += v[i];
    }
}

void ZeroVector(int n, double* v)
{
    for (int i = 0; i < n; ++i)
        v[i] = 0.0;
}

bool FitLineAngle(const CMatrix& points, double* centroid, double& angle)
{
    const int n = points.GetRows();
    if (n < 2)
        return false;
    double sx = 0.0, sy = 0.0, sxx = 0.0, sxy = 0.0;
    for (int i = 0; i < n; ++i) {
        const double x = points[i][0];
        const double y = points[i][1];
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    centroid[0] = sx / n;
    centroid[1] = sy / n;
    // den is n squared times the variance of x; it is zero when every x is equal. Example: (0,0)
    // and (1,1) give den = 2·1 − 1 = 1 and slope (2·1 − 1·1)/1 = 1, so the angle is pi/4.
    const double den = n * sxx - sx * sx;
    if (std::fabs(den) < 1e-12)
        return false; // a vertical set
    angle = std::atan((n * sxy - sx * sy) / den);
    return true;
}

bool PrincipalAxisAngle(const CMatrix& points, double* centroid, double& angle)
{
    const int n = points.GetRows();
    if (n < 2)
        return false;
    double sx = 0.0, sy = 0.0;
    for (int i = 0; i < n; ++i) {
        sx += points[i][0];
        sy += points[i][1];
    }
    const double cx = sx / n;
    const double cy = sy / n;
    centroid[0] = cx;
    centroid[1] = cy;
    double s1 = 0.0, s2 = 0.0;
    for (int i = 0; i < n; ++i) {
        const double dx = points[i][0] - cx;
        const double dy = points[i][1] - cy;
        s1 += dx * dx - dy * dy;
        s2 += dx * dy;
    }
    if (std::fabs(s1) < 1e-12)
        return false;
    // Half the arctangent gives an axis of extreme spread, but it may be the narrow one. The along
    // and across sums pick the wide axis by adding pi/2 when needed.
    double theta = std::atan(2.0 * s2 / s1) / 2.0;
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    double along = 0.0, across = 0.0;
    for (int i = 0; i < n; ++i) {
        const double dx = points[i][0] - cx;
        const double dy = points[i][1] - cy;
        const double a = dx * c + dy * s;
        const double b = dx * s - dy * c;
        along += a * a;
        across += b * b;
    }
    constexpr double pi = std::numbers::pi;
    if (along < across)
        theta += pi / 2.0;
    if (theta < 0.0)
        theta += 2.0 * pi;
    const double reference = angle;
    // The axis is turned by pi to lie within pi of the incoming angle, which serves as a reference
    // only while its size is below 2 pi.
    if (std::fabs(reference) < 2.0 * pi && std::fabs(theta - reference) > pi) {
        theta += pi;
        if (theta > 2.0 * pi)
            theta -= 2.0 * pi;
    }
    angle = theta;
    return true;
}

int FindInterval(double value, const double* a, int count, int start)
{
    // lo starts one below start, so a value below a[start] returns start-1. Example: a = {1,2,3},
    // start 0, count 3, value 2.5: mid 1 sets lo = 1, mid 2 sets hi = 2, and the result is 1.
    int lo = start - 1;
    int hi = start + count;
    while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        if (a[mid] <= value)
            lo = mid;
        else
            hi = mid;
    }
    return lo;
}

void SortByKey(int n, double* key, double** rows)
{
    // The row contents move, not the row pointers: rows may belong to a CMatrix whose
    // row table must keep pointing into its block in order.
    for (int i = 1; i < n; ++i) {
        const double k = key[i];
        // Only the first three doubles of each row travel with the key.
        double row[3] = {rows[i][0], rows[i][1], rows[i][2]};
        int j = i - 1;
        while (j >= 0 && key[j] > k) {
            key[j + 1] = key[j];
            rows[j + 1][0] = rows[j][0];
            rows[j + 1][1] = rows[j][1];
            rows[j + 1][2] = rows[j][2];
            --j;
        }
        key[j + 1] = k;
        rows[j + 1][0] = row[0];
        rows[j + 1][1] = row[1];
        rows[j + 1][2] = row[2];
    }
}

void MakeMonotone(int n, double* v, double lo, double hi)
{
    int first = 0;
    // Leading values at or below lo are set to lo, and trailing values at or above hi to hi; only
    // the stretch between is pooled.
    while (first < n && v[first] <= lo)
        v[first++] = lo;
    if (first == n)
        return;
    int last = n - 1;
    while (last >= 0 && v[last] >= hi)
        v[last--] = hi;
    if (last < 0)
        return;

    int k = first + 1;
    while (k <= last) {
        if (v[k] >= v[k - 1]) {
            ++k;
            continue;
        }
        // A fall: pool the two values and every following value below their mean.
        double mean = (v[k] + v[k - 1]) / 2.0;
        v[k - 1] = v[k] = mean;
        int size = 2;
        ++k;
        while (k <= last && v[k] < mean) {
            // Example: {1, 3, 2, 2.5} with lo = 0 and hi = 10. The fall at k = 2 pools to 2.5, and
            // v[3] = 2.5 is not below that mean, so the result is {1, 2.5, 2.5, 2.5}.
            mean = (size * mean + v[k]) / (size + 1);
            for (int i = k - size; i <= k; ++i)
                v[i] = mean;
            ++size;
            ++k;
        }
    }
}

double SolveCubic(double a, double b, double c, int& status)
{
    status = 0;
    // A non-positive a returns 0 with status 0, so it cannot be told apart from a root at 0.
    if (a <= 0.0)
        return 0.0;
    const double f = -b / (3.0 * a);
    const double q = f * (f + 1.0);
    const double r = f * f * (f + 1.5) - c / (2.0 * a);
    // d is the discriminant r² − q³. Values down to −0.01 (absolute) are taken as zero, so the
    // root of a near-double case is still returned.
    double d = r * r - q * q * q;
    if (d < -0.01) {
        status = -1;
        return 0.0;
    }
    if (d < 0.0)
        d = 0.0;
    const double sign = r > 0.0 ? 1.0 : (r < 0.0 ? -1.0 : 0.0);
    const double s = -sign * std::cbrt(std::fabs(r) + std::sqrt(d));
    // When s is zero the root is f itself, which avoids dividing q by zero.
    return s == 0.0 ? f + s : f + s + q / s;
}
