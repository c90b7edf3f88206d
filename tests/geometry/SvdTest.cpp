/*
 * Tests SingularValueDecomposition and FitPlane on small matrices. The cases cover sorted and
 * unsorted values, a zero column, rebuilding A from U, S and V for tall, wide and square shapes,
 * values without vectors, V written over the input, failure on NaN input, and the sign of a fitted
 * plane's normal. Decompose copies the input, sizes S, E, U and V from the job code, and returns
 * them with the routine's status. Entries come from a fixed-seed generator, so every run sees the
 * same matrices.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "geometry/Matrix.h"
#include "geometry/Svd.h"

namespace svd_test {

namespace {

// Small deterministic generator for test matrices.
struct Lcg {
    // The fixed seed makes every test that creates its own generator draw the same sequence.
    unsigned long long state = 12345;
    double Next()
    {
        // One 64-bit linear congruential step, wrapping modulo 2^64.
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The top 53 bits divided by 2^53 give [0, 1). Doubling and subtracting 1 maps that onto
        // [-1, 1).
        return static_cast<double>(state >> 11) / static_cast<double>(1ULL << 53) * 2.0 - 1.0;
    }
};

struct Decomposition {
    std::vector<double> s, e;
    CMatrix u, v;
    // The routine's return value: 0 on success, positive when it fails to converge.
    int info;
};

Decomposition Decompose(const CMatrix& a, int job, int sort)
{
    const int n = a.GetRows(), p = a.GetColumns();
    CMatrix x(n, p);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < p; ++j)
            x[i][j] = a[i][j];
    // A tens digit of job above 1 asks for U with min(n, p) columns, so job 21 on a 5x3 matrix
    // gets 3. Otherwise U gets n columns.
    const int ncu = (job % 100) / 10 > 1 ? std::min(n, p) : n;
    // S gets min(n + 1, p) entries, E gets p entries, and V is p by p.
    Decomposition d{std::vector<double>(static_cast<size_t>(std::min(n + 1, p))),
                    std::vector<double>(static_cast<size_t>(p)), CMatrix(n, ncu), CMatrix(p, p), 0};
    std::vector<double> work(static_cast<size_t>(n));
    // The copy x goes in through writable row pointers, so the caller's matrix a is never handed
    // to the routine.
    d.info = SingularValueDecomposition(x.GetRowPointers(), n, p, d.s.data(), d.e.data(),
                                        d.u.GetRowPointers(), d.v.GetRowPointers(), work.data(),
                                        job, sort);
    return d;
}

} // namespace

TEST(SvdTest, DiagonalMatrixSortedAndUnsorted)
{
    CMatrix a(2, 2);
    a[0][0] = 3;
    a[1][1] = 4;
    // With sort = 1 the values come out descending, 4 then 3. The matching U and V columns are
    // swapped along with them.
    Decomposition sorted = Decompose(a, 11, 1);
    EXPECT_EQ(sorted.info, 0);
    EXPECT_DOUBLE_EQ(sorted.s[0], 4.0);
    EXPECT_DOUBLE_EQ(sorted.s[1], 3.0);
    // The columns move with the values: the first right vector is now the y axis.
    EXPECT_DOUBLE_EQ(std::fabs(sorted.v[1][0]), 1.0);
    EXPECT_DOUBLE_EQ(std::fabs(sorted.u[1][0]), 1.0);

    // With sort = 0 the diagonal order 3, 4 is kept.
    Decomposition unsorted = Decompose(a, 11, 0);
    EXPECT_EQ(unsorted.info, 0);
    EXPECT_DOUBLE_EQ(unsorted.s[0], 3.0);
    EXPECT_DOUBLE_EQ(unsorted.s[1], 4.0);
}

TEST(SvdTest, ZeroColumnGivesAZeroValueLast)
{
    CMatrix a(4, 3);
    Lcg random;
    for (int i = 0; i < 4; ++i) {
        a[i][0] = random.Next();
        a[i][2] = random.Next();
    }
    // The empty middle column makes the rank 2. Sorting puts the exact zero value last.
    Decomposition d = Decompose(a, 11, 1);
    EXPECT_EQ(d.info, 0);
    EXPECT_GT(d.s[1], 0.0);
    EXPECT_EQ(d.s[2], 0.0);
}

TEST(SvdTest, ReconstructsTheMatrixForEveryShape)
{
    const int shapes[][2] = {{5, 3}, {3, 3}, {3, 5}, {8, 2}, {1, 3}, {3, 1}, {2, 6}, {6, 6}};
    Lcg random;
    for (const auto& shape : shapes) {
        const int n = shape[0], p = shape[1];
        CMatrix a(n, p);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < p; ++j)
                a[i][j] = random.Next() * 10.0;
        for (int job : {11, 21}) {
            Decomposition d = Decompose(a, job, 1);
            ASSERT_EQ(d.info, 0) << n << "x" << p;
            const int k = std::min(n, p);
            // Only the first min(n, p) values are checked for descending order. Each one must be
            // non-negative, and every E entry must be zero after convergence.
            for (int i = 0; i + 1 < k; ++i)
                EXPECT_GE(d.s[static_cast<size_t>(i)], d.s[static_cast<size_t>(i + 1)]);
            for (double value : d.s)
                EXPECT_GE(value, 0.0);
            for (double value : d.e)
                EXPECT_EQ(value, 0.0);
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < p; ++j) {
                    double sum = 0.0;
                    // Summing over k = min(n, p) columns is enough for either U width, so jobs 11
                    // and 21 must both rebuild A.
                    for (int c = 0; c < k; ++c)
                        sum += d.u[i][c] * d.s[static_cast<size_t>(c)] * d.v[j][c];
                    EXPECT_NEAR(sum, a[i][j], 1e-12) << n << "x" << p << " job " << job;
                }
            // V is orthogonal.
            for (int c1 = 0; c1 < p; ++c1)
                for (int c2 = 0; c2 < p; ++c2) {
                    double dot = 0.0;
                    for (int r = 0; r < p; ++r)
                        dot += d.v[r][c1] * d.v[r][c2];
                    EXPECT_NEAR(dot, c1 == c2 ? 1.0 : 0.0, 1e-13);
                }
        }
    }
}

TEST(SvdTest, ValuesWithoutVectorsAndVInPlaceOfX)
{
    Lcg random;
    CMatrix a(7, 3);
    for (int i = 0; i < 7; ++i)
        for (int j = 0; j < 3; ++j)
            a[i][j] = random.Next();
    Decomposition full = Decompose(a, 11, 1);
    // Job 0 asks for values only. They must match the full run to rounding.
    Decomposition valuesOnly = Decompose(a, 0, 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(valuesOnly.s[static_cast<size_t>(i)], full.s[static_cast<size_t>(i)], 1e-14);

    Decomposition separate = Decompose(a, 1, 1);
    CMatrix x(7, 3);
    for (int i = 0; i < 7; ++i)
        for (int j = 0; j < 3; ++j)
            x[i][j] = a[i][j];
    double s[3], e[3], work[7];
    // Job 1 with no U and x as the V output: the 3x3 V is written into the first three rows of x.
    // It must match the separate run bit for bit.
    ASSERT_EQ(SingularValueDecomposition(x.GetRowPointers(), 7, 3, s, e, nullptr,
                                         x.GetRowPointers(), work, 1, 1),
              0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s[i], separate.s[static_cast<size_t>(i)]);
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(x[i][j], separate.v[i][j]);
    }
}

TEST(SvdTest, NonConvergenceIsReported)
{
    CMatrix a(4, 3);
    Lcg random;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j)
            a[i][j] = random.Next();
    // A single NaN entry must make the routine report failure with a positive status.
    a[2][1] = std::numeric_limits<double>::quiet_NaN();
    Decomposition d = Decompose(a, 1, 1);
    EXPECT_GT(d.info, 0);
}

namespace {

// Lays n points on an ellipse with radii 3 and 2, with x drifting by 0.1 per point. z comes from
// the given function, so the points lie on that surface.
CMatrix PointsOnPlane(int n, double (*z)(double, double))
{
    CMatrix m(n, 3);
    for (int i = 0; i < n; ++i) {
        const double t = 2.0 * M_PI * i / n;
        m[i][0] = 3.0 * std::cos(t) + 0.1 * i;
        m[i][1] = 2.0 * std::sin(t);
        m[i][2] = z(m[i][0], m[i][1]);
    }
    return m;
}

} // namespace

TEST(FitPlaneTest, TooFewPointsLeaveTheOutputs)
{
    CMatrix m(3, 3);
    m[0][0] = 1;
    m[1][1] = 1;
    m[2][2] = 1;
    double centroid[3] = {7, 7, 7}, normal[3] = {8, 8, 8};
    // Fewer than 3 points returns 0 and leaves both outputs as they were.
    EXPECT_EQ(FitPlane(2, m.GetRowPointers(), centroid, normal), 0);
    EXPECT_EQ(centroid[0], 7.0);
    EXPECT_EQ(normal[2], 8.0);
    // The three unit points lie on x + y + z = 1. That gives centroid (1/3, 1/3, 1/3) and normal
    // (1, 1, 1)/sqrt 3.
    EXPECT_EQ(FitPlane(3, m.GetRowPointers(), centroid, normal), 1);
    for (int j = 0; j < 3; ++j) {
        EXPECT_NEAR(centroid[j], 1.0 / 3.0, 1e-15);
        EXPECT_NEAR(normal[j], 1.0 / std::sqrt(3.0), 1e-14);
    }
}

TEST(FitPlaneTest, KnownPlanes)
{
    double centroid[3], normal[3];
    CMatrix flat = PointsOnPlane(12, [](double, double) { return 5.0; });
    ASSERT_EQ(FitPlane(12, flat.GetRowPointers(), centroid, normal), 1);
    EXPECT_NEAR(centroid[2], 5.0, 1e-14);
    EXPECT_NEAR(normal[0], 0.0, 1e-14);
    EXPECT_NEAR(normal[1], 0.0, 1e-14);
    // The normal's z is made positive, so a level plane gives (0, 0, 1).
    EXPECT_DOUBLE_EQ(normal[2], 1.0); // never (0, 0, -1)

    CMatrix tilted = PointsOnPlane(20, [](double x, double) { return 1.0 - x; });
    ASSERT_EQ(FitPlane(20, tilted.GetRowPointers(), centroid, normal), 1);
    // z = 1 - x is the plane x + z = 1, with normal (1, 0, 1)/sqrt 2.
    EXPECT_NEAR(normal[0], std::sqrt(0.5), 1e-14);
    EXPECT_NEAR(normal[1], 0.0, 1e-14);
    EXPECT_NEAR(normal[2], std::sqrt(0.5), 1e-14);
    EXPECT_NEAR(centroid[0] + centroid[2], 1.0, 1e-14);

    // Least squares: points scattered symmetrically about z = 0.5 x + 0.2 y + 1.
    CMatrix noisy = PointsOnPlane(40, [](double x, double y) { return 0.5 * x + 0.2 * y + 1.0; });
    for (int i = 0; i < 40; ++i)
        noisy[i][2] += i % 2 ? 0.01 : -0.01;
    ASSERT_EQ(FitPlane(40, noisy.GetRowPointers(), centroid, normal), 1);
    // The plane z = 0.5 x + 0.2 y + 1 has normal (-0.5, -0.2, 1). Its length is sqrt 1.29.
    const double length = std::sqrt(0.25 + 0.04 + 1.0);
    EXPECT_NEAR(normal[0], -0.5 / length, 1e-3);
    EXPECT_NEAR(normal[1], -0.2 / length, 1e-3);
    EXPECT_NEAR(normal[2], 1.0 / length, 1e-3);
    EXPECT_NEAR(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2], 1.0, 1e-14);
}

TEST(FitPlaneTest, VerticalPlaneNormalIsNotTurned)
{
    // The plane y = 2 holds the z direction: its normal has z exactly 0 and keeps its sign.
    CMatrix m(6, 3);
    const double xz[][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 3}, {-1, 2}};
    for (int i = 0; i < 6; ++i) {
        m[i][0] = xz[i][0];
        m[i][1] = 2.0;
        m[i][2] = xz[i][1];
    }
    double centroid[3], normal[3];
    ASSERT_EQ(FitPlane(6, m.GetRowPointers(), centroid, normal), 1);
    // A normal with z exactly 0 is not flipped, so its y sign is not fixed and only |y| = 1 is
    // checked.
    EXPECT_EQ(normal[2], 0.0);
    EXPECT_DOUBLE_EQ(std::fabs(normal[1]), 1.0);
    EXPECT_DOUBLE_EQ(centroid[1], 2.0);
}

TEST(FitPlaneTest, FailedDecompositionIsAFailure)
{
    CMatrix m = PointsOnPlane(10, [](double, double) { return 1.0; });
    m[4][1] = std::numeric_limits<double>::quiet_NaN();
    double centroid[3] = {7, 7, 7}, normal[3] = {8, 8, 8};
    // The NaN makes the decomposition fail. FitPlane then returns 0 and writes neither centroid
    // nor normal.
    EXPECT_EQ(FitPlane(10, m.GetRowPointers(), centroid, normal), 0);
    EXPECT_EQ(centroid[0], 7.0);
    EXPECT_EQ(normal[0], 8.0);
}

}  // namespace svd_test
