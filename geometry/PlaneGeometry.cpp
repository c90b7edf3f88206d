#include "geometry/PlaneGeometry.h"

#include <cmath>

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
    double sum = 0.0;
    double xmax = 0.0;
    int i = 0;

    // Phase 1: skip leading zeros; a first value above kCutLo goes straight to plain sums.
    while (i < n && value(i) == 0.0)
        ++i;
    if (i == n) {
        scale = 0.0;
        return 0.0;
    }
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
        sum = (sum / v) / v;
        xmax = std::fabs(v);
        sum += 1.0;
        ++i;
    }
    for (; i < n; ++i) {
        const double a = std::fabs(value(i));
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
    return scale == 0.0 ? sum : scale * scale * sum;
}

double Distance(const double* a, const double* b, int n)
{
    return ScaledNorm(n, [a, b](int i) { return a[i] - b[i]; });
}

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
