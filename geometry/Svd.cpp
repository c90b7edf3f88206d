#include "geometry/Svd.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "geometry/Matrix.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/Solvers.h"
#include "geometry/Vector.h"

namespace {

constexpr int kMaxIterations = 30;

double Sign(double magnitude, double sign)
{
    return sign >= 0.0 ? std::fabs(magnitude) : -std::fabs(magnitude);
}

// Plane rotation of columns a and b of a row-pointer matrix over rows 0 .. rows-1.
void RotateColumns(double** m, int rows, int a, int b, double c, double s)
{
    for (int i = 0; i < rows; ++i) {
        const double t = c * m[i][a] + s * m[i][b];
        m[i][b] = c * m[i][b] - s * m[i][a];
        m[i][a] = t;
    }
}

void SwapColumns(double** m, int rows, int a, int b)
{
    for (int i = 0; i < rows; ++i)
        std::swap(m[i][a], m[i][b]);
}

} // namespace

// The steps follow dsvdc with its 1-based indices kept in the comments' sense: below, index
// variables are 0-based and every Fortran index k appears as k - 1.
int SingularValueDecomposition(double** x, int n, int p, double* s, double* e, double** u,
                               double** v, double* work, int job, int sortFlag)
{
    const int jobu = (job % 100) / 10;
    const int ncu = jobu > 1 ? std::min(n, p) : n;
    const bool wantu = jobu != 0 && u != nullptr;
    const bool wantv = job % 10 != 0 && v != nullptr;
    std::vector<double> column(static_cast<std::size_t>(std::max(n, 1)));

    // Reduce x to bidiagonal form: diagonal into s, super-diagonal into e.
    const int nct = std::min(n - 1, p);
    const int nrt = std::max(0, std::min(p - 2, n));
    const int lu = std::max(nct, nrt);
    for (int l = 0; l < lu; ++l) {
        if (l < nct) {
            // Column transformation; the l-th diagonal into s[l].
            for (int i = l; i < n; ++i)
                column[static_cast<std::size_t>(i - l)] = x[i][l];
            s[l] = VectorNorm(column.data(), n - l);
            if (s[l] != 0.0) {
                if (x[l][l] != 0.0)
                    s[l] = Sign(s[l], x[l][l]);
                const double scale = 1.0 / s[l];
                for (int i = l; i < n; ++i)
                    x[i][l] *= scale;
                x[l][l] = 1.0 + x[l][l];
            }
            s[l] = -s[l];
        }
        for (int j = l + 1; j < p; ++j) {
            if (l < nct && s[l] != 0.0) {
                double dot = 0.0;
                for (int i = l; i < n; ++i)
                    dot += x[i][l] * x[i][j];
                const double t = -dot / x[l][l];
                for (int i = l; i < n; ++i)
                    x[i][j] += t * x[i][l];
            }
            // Row l of x into e for the row transformation.
            e[j] = x[l][j];
        }
        if (wantu && l < nct)
            for (int i = l; i < n; ++i)
                u[i][l] = x[i][l];
        if (l < nrt) {
            // Row transformation; the l-th super-diagonal into e[l].
            e[l] = VectorNorm(e + l + 1, p - l - 1);
            if (e[l] != 0.0) {
                if (e[l + 1] != 0.0)
                    e[l] = Sign(e[l], e[l + 1]);
                const double scale = 1.0 / e[l];
                for (int i = l + 1; i < p; ++i)
                    e[i] *= scale;
                e[l + 1] = 1.0 + e[l + 1];
            }
            e[l] = -e[l];
            if (l + 1 < n && e[l] != 0.0) {
                for (int i = l + 1; i < n; ++i)
                    work[i] = 0.0;
                for (int j = l + 1; j < p; ++j)
                    for (int i = l + 1; i < n; ++i)
                        work[i] += e[j] * x[i][j];
                for (int j = l + 1; j < p; ++j) {
                    const double t = -e[j] / e[l + 1];
                    for (int i = l + 1; i < n; ++i)
                        x[i][j] += t * work[i];
                }
            }
            // Column l of x is finished here, so V may share its storage.
            if (wantv)
                for (int i = l + 1; i < p; ++i)
                    v[i][l] = e[i];
        }
    }

    // The final bidiagonal matrix of order m.
    int m = std::min(p, n + 1);
    if (nct < p)
        s[nct] = x[nct][nct];
    if (n < m)
        s[m - 1] = 0.0;
    if (nrt + 1 < m)
        e[nrt] = x[nrt][m - 1];
    e[m - 1] = 0.0;

    if (wantu) {
        for (int j = nct; j < ncu; ++j) {
            for (int i = 0; i < n; ++i)
                u[i][j] = 0.0;
            u[j][j] = 1.0;
        }
        for (int l = nct - 1; l >= 0; --l) {
            if (s[l] != 0.0) {
                for (int j = l + 1; j < ncu; ++j) {
                    double dot = 0.0;
                    for (int i = l; i < n; ++i)
                        dot += u[i][l] * u[i][j];
                    const double t = -dot / u[l][l];
                    for (int i = l; i < n; ++i)
                        u[i][j] += t * u[i][l];
                }
                for (int i = l; i < n; ++i)
                    u[i][l] = -u[i][l];
                u[l][l] = 1.0 + u[l][l];
                for (int i = 0; i < l; ++i)
                    u[i][l] = 0.0;
            } else {
                for (int i = 0; i < n; ++i)
                    u[i][l] = 0.0;
                u[l][l] = 1.0;
            }
        }
    }

    if (wantv) {
        for (int l = p - 1; l >= 0; --l) {
            if (l < nrt && e[l] != 0.0) {
                for (int j = l + 1; j < p; ++j) {
                    double dot = 0.0;
                    for (int i = l + 1; i < p; ++i)
                        dot += v[i][l] * v[i][j];
                    const double t = -dot / v[l + 1][l];
                    for (int i = l + 1; i < p; ++i)
                        v[i][j] += t * v[i][l];
                }
            }
            for (int i = 0; i < p; ++i)
                v[i][l] = 0.0;
            v[l][l] = 1.0;
        }
    }

    // Entries of e beyond the bidiagonal (n + 1 < p) held only reflection data.
    for (int j = m; j < p; ++j)
        e[j] = 0.0;

    // Diagonalise by QR steps on the trailing unreduced block.
    const int mm = m;
    int iter = 0;
    while (m > 0) {
        // The last open value always converges at once, so a failure index is never 0.
        if (iter >= kMaxIterations)
            return m - 1;

        // Find the largest l below m - 1 with a negligible e[l - 1] (l is 1-based in the
        // sense of dsvdc here: l = 0 means none).
        int l = m - 1;
        for (; l > 0; --l) {
            const double test = std::fabs(s[l - 1]) + std::fabs(s[l]);
            const double ztest = test + std::fabs(e[l - 1]);
            if (ztest == test) {
                e[l - 1] = 0.0;
                break;
            }
        }
        // From here on l and m follow dsvdc's 1-based values: the block is s[l .. m-1]
        // after the increment below, 0-based.
        int kase;
        if (l == m - 1) {
            kase = 4;
        } else {
            int ls = m;
            for (; ls > l; --ls) {
                double test = 0.0;
                if (ls != m)
                    test += std::fabs(e[ls - 1]);
                if (ls != l + 1)
                    test += std::fabs(e[ls - 2]);
                const double ztest = test + std::fabs(s[ls - 1]);
                if (ztest == test) {
                    s[ls - 1] = 0.0;
                    break;
                }
            }
            if (ls == l) {
                kase = 3;
            } else if (ls == m) {
                kase = 1;
            } else {
                kase = 2;
                l = ls;
            }
        }
        // l is now the 0-based first index of the block (dsvdc's l + 1, minus one).

        switch (kase) {
        case 1: {
            // Deflate a negligible s[m - 1].
            double f = e[m - 2];
            e[m - 2] = 0.0;
            for (int k = m - 2; k >= l; --k) {
                double t1 = s[k];
                double cs, sn;
                GivensRotation(t1, f, cs, sn);
                s[k] = t1;
                if (k != l) {
                    f = -sn * e[k - 1];
                    e[k - 1] = cs * e[k - 1];
                }
                if (wantv)
                    RotateColumns(v, p, k, m - 1, cs, sn);
            }
            break;
        }
        case 2: {
            // Split at a negligible s[l - 1].
            double f = e[l - 1];
            e[l - 1] = 0.0;
            for (int k = l; k < m; ++k) {
                double t1 = s[k];
                double cs, sn;
                GivensRotation(t1, f, cs, sn);
                s[k] = t1;
                f = -sn * e[k];
                e[k] = cs * e[k];
                if (wantu)
                    RotateColumns(u, n, k, l - 1, cs, sn);
            }
            break;
        }
        case 3: {
            // One implicit-shift QR step; the shift from the trailing 2 x 2 block.
            const double scale = std::max({std::fabs(s[m - 1]), std::fabs(s[m - 2]),
                                           std::fabs(e[m - 2]), std::fabs(s[l]),
                                           std::fabs(e[l])});
            const double sm = s[m - 1] / scale;
            const double smm1 = s[m - 2] / scale;
            const double emm1 = e[m - 2] / scale;
            const double sl = s[l] / scale;
            const double el = e[l] / scale;
            const double b = ((smm1 + sm) * (smm1 - sm) + emm1 * emm1) / 2.0;
            const double c = (sm * emm1) * (sm * emm1);
            double shift = 0.0;
            if (b != 0.0 || c != 0.0) {
                shift = std::sqrt(b * b + c);
                if (b < 0.0)
                    shift = -shift;
                shift = c / (b + shift);
            }
            double f = (sl + sm) * (sl - sm) + shift;
            double g = sl * el;
            // Chase zeros.
            for (int k = l; k < m - 1; ++k) {
                double cs, sn;
                GivensRotation(f, g, cs, sn);
                if (k != l)
                    e[k - 1] = f;
                f = cs * s[k] + sn * e[k];
                e[k] = cs * e[k] - sn * s[k];
                g = sn * s[k + 1];
                s[k + 1] = cs * s[k + 1];
                if (wantv)
                    RotateColumns(v, p, k, k + 1, cs, sn);
                GivensRotation(f, g, cs, sn);
                s[k] = f;
                f = cs * e[k] + sn * s[k + 1];
                s[k + 1] = -sn * e[k] + cs * s[k + 1];
                g = sn * e[k + 1];
                e[k + 1] = cs * e[k + 1];
                if (wantu && k < n - 1)
                    RotateColumns(u, n, k, k + 1, cs, sn);
            }
            e[m - 2] = f;
            ++iter;
            break;
        }
        default: {
            // Convergence: make the value non-negative and, when asked, move it into place.
            if (s[l] < 0.0) {
                s[l] = -s[l];
                if (wantv)
                    for (int i = 0; i < p; ++i)
                        v[i][l] = -v[i][l];
            }
            if (sortFlag) {
                while (l + 1 < mm && s[l] < s[l + 1]) {
                    std::swap(s[l], s[l + 1]);
                    if (wantv && l + 1 < p)
                        SwapColumns(v, p, l, l + 1);
                    if (wantu && l + 1 < n)
                        SwapColumns(u, n, l, l + 1);
                    ++l;
                }
            }
            iter = 0;
            --m;
            break;
        }
        }
    }
    return 0;
}

int FitPlane(int n, const double* const* points, double* centroid, double* normal)
{
    if (n < 3)
        return 0;
    double mean[3] = {0.0, 0.0, 0.0};
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < 3; ++j)
            mean[j] += points[i][j];
    for (double& c : mean)
        c /= n;

    CMatrix centred(n, 3);
    CVector work(n);
    if (!centred.IsValid() || work.GetCount() != n)
        return 0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < 3; ++j)
            centred[i][j] = points[i][j] - mean[j];

    // V only, written over the leading 3 x 3 block of the centred points.
    double s[3];
    double e[3];
    double** x = centred.GetRowPointers();
    if (SingularValueDecomposition(x, n, 3, s, e, nullptr, x, work.GetData(), 1, 1) != 0)
        return 0; // no converged decomposition: no plane to report

    // The right singular vector of the smallest value is the plane's normal.
    double result[3] = {x[0][2], x[1][2], x[2][2]};
    if (result[2] < 0.0)
        for (double& c : result)
            c = -c;
    for (int j = 0; j < 3; ++j) {
        centroid[j] = mean[j];
        normal[j] = result[j];
    }
    return 1;
}
