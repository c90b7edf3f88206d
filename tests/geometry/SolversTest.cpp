/*
 * Checks the numerical helpers from geometry/Solvers.h against hand-worked cases: Givens
 * rotations, tridiagonal and LDLT solves, triangular substitution, weighted means, row arithmetic,
 * line and axis fits, interval search, keyed sorting, monotone smoothing and a cubic root.
 * Matrices are CMatrix objects passed as row-pointer arrays, so each routine reads and writes the
 * rows in place. Each test builds its input, calls one routine and compares the outputs with
 * values worked out in the test or its comments.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "geometry/Matrix.h"
#include "geometry/Solvers.h"

namespace solvers_test {

namespace {

constexpr double kPi = std::numbers::pi;

// Builds an n-by-2 matrix holding one (x, y) pair per row, in list order. This is the point-set
// form that the mean and fitting routines take.
CMatrix Points(std::initializer_list<std::pair<double, double>> xy)
{
    CMatrix m(static_cast<int>(xy.size()), 2);
    int i = 0;
    for (const auto& [x, y] : xy) {
        m[i][0] = x;
        m[i][1] = y;
        ++i;
    }
    return m;
}

} // namespace

TEST(GivensRotationTest, AsDrotg)
{
    const struct {
        double a, b, c, s, r, z;
    } cases[] = {
        {0, 0, 1, 0, 0, 1},          // z stays 1: c = 1 and |b| >= |a|
        {3, 4, 0.6, 0.8, 5, 1 / 0.6}, // |b| >= |a|: z = 1/c
        {4, 3, 0.8, 0.6, 5, 0.6},     // |a| > |b|: z = s
        {-4, 3, 0.8, -0.6, -5, -0.6}, // r takes the sign of the larger
        {0, 2, 0, 1, 2, 1},           // c = 0: z stays 1
    };
    for (const auto& t : cases) {
        // c and s start at -9, so an unwritten output fails the check. GivensRotation overwrites a
        // with r and b with z.
        double a = t.a, b = t.b, c = -9, s = -9;
        GivensRotation(a, b, c, s);
        EXPECT_NEAR(c, t.c, 1e-15) << t.a << "," << t.b;
        EXPECT_NEAR(s, t.s, 1e-15) << t.a << "," << t.b;
        EXPECT_NEAR(a, t.r, 1e-15) << t.a << "," << t.b;
        EXPECT_NEAR(b, t.z, 1e-15) << t.a << "," << t.b;
    }
}

TEST(TridiagonalTest, FactorThenSolve)
{
    double d[] = {2, 2, 2}, u[] = {1, 1}, l[] = {1, 1};
    const double rhs[] = {3, 4, 3};
    // TridiagonalFactor overwrites u, d and l with the factors. TridiagonalSolve must then get
    // those same three arrays. Rows here are 2+1=3, 1+2+1=4 and 1+2=3, so x = (1, 1, 1).
    TridiagonalFactor(3, u, d, l);
    double x[3];
    TridiagonalSolve(3, u, d, l, rhs, x);
    for (double xi : x)
        EXPECT_NEAR(xi, 1.0, 1e-15);

    // Unsymmetric, solved in place: check A x = rhs against the original matrix.
    const double d0[] = {4, 5, 6, 7}, u0[] = {1, -2, 0.5}, l0[] = {0.25, 3, -1};
    // Copies are factored because factoring destroys the coefficients, and the check below needs
    // the original matrix.
    double df[4], uf[3], lf[3];
    std::copy(d0, d0 + 4, df);
    std::copy(u0, u0 + 3, uf);
    std::copy(l0, l0 + 3, lf);
    TridiagonalFactor(4, uf, df, lf);
    double b[] = {1, -2, 3, 4};
    // Kept aside because the solve below passes b as both right-hand side and output, so the
    // solution overwrites it.
    const std::vector<double> original(b, b + 4);
    TridiagonalSolve(4, uf, df, lf, b, b);
    // Row i of the matrix is l0[i-1], d0[i], u0[i]: l0 lies below the diagonal and u0 above it.
    for (int i = 0; i < 4; ++i) {
        double row = d0[i] * b[i];
        if (i > 0)
            row += l0[i - 1] * b[i - 1];
        if (i < 3)
            row += u0[i] * b[i + 1];
        EXPECT_NEAR(row, original[static_cast<std::size_t>(i)], 1e-13) << i;
    }
}

TEST(LdltTest, SolvesTheSymmetricSystem)
{
    CMatrix a(2, 2);
    a[0][0] = 4;
    a[1][0] = 2;
    a[1][1] = 3;
    a[0][1] = 1e30; // the upper triangle is never read
    double b[] = {2, 5};
    // Returns 0 on success and leaves the factors in the lower triangle, with D on the diagonal.
    // D1 = 4, L21 = 2/4 = 0.5, D2 = 3 - 0.5*2 = 2. The solve gives y = (2, 5 - 1) = (2, 4), then z
    // = (0.5, 2), then x2 = 2 and x1 = 0.5 - 0.5*2 = -0.5.
    EXPECT_EQ(SolveLDLT(2, a.GetRowPointers(), b), 0);
    EXPECT_DOUBLE_EQ(a[0][0], 4.0); // D
    EXPECT_DOUBLE_EQ(a[1][1], 2.0);
    EXPECT_DOUBLE_EQ(a[1][0], 0.5); // L21
    EXPECT_DOUBLE_EQ(b[0], -0.5);
    EXPECT_DOUBLE_EQ(b[1], 2.0);
}

TEST(LdltTest, PackedRowsAndALargerSystem)
{
    // Rows pointing into one packed block (row i holds i + 1 values).
    const double lower[] = {10, 1, 8, 2, -1, 9, 0.5, 3, 1, 7};
    std::vector<double> block(lower, lower + 10);
    // Row i starts i(i+1)/2 values into the block, giving offsets 0, 1, 3 and 6. Only the lower
    // triangle exists, so the routines must never read past column i.
    double* rows[4] = {&block[0], &block[1], &block[3], &block[6]};
    // Rebuilds a symmetric entry from the packed lower triangle by swapping i and j when j > i.
    auto full = [&](int i, int j) { return i >= j ? lower[i * (i + 1) / 2 + j] : lower[j * (j + 1) / 2 + i]; };
    const double x[] = {1, -2, 0.5, 3};
    double b[4];
    for (int i = 0; i < 4; ++i) {
        b[i] = 0;
        for (int j = 0; j < 4; ++j)
            b[i] += full(i, j) * x[j];
    }
    std::vector<double> copy(10);
    double* copyRows[4] = {&copy[0], &copy[1], &copy[3], &copy[6]};
    CopyPackedLower(4, rows, copyRows);
    // Comparing the whole block shows all 10 packed values were copied through the row pointers.
    EXPECT_EQ(copy, block);
    // The copy is factored and solved in place, so b must come back as x.
    EXPECT_EQ(SolveLDLT(4, copyRows, b), 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(b[i], x[i], 1e-13);
}

TEST(LdltTest, ZeroPivotFails)
{
    CMatrix one(1, 1);
    // A 1-by-1 matrix whose only pivot is zero makes FactorLDLT return 1.
    EXPECT_EQ(FactorLDLT(1, one.GetRowPointers()), 1);

    // Singular: the last pivot is 4 - 2 * 2 = 0; b is left alone.
    CMatrix a(2, 2);
    a[0][0] = 1;
    a[1][0] = 2;
    a[1][1] = 4;
    double b[] = {7, 8};
    // SolveLDLT passes on the factor's failure code and returns before touching b.
    EXPECT_EQ(SolveLDLT(2, a.GetRowPointers(), b), 1);
    EXPECT_EQ(b[0], 7.0);
    EXPECT_EQ(b[1], 8.0);
}

TEST(SubstitutionTest, ForwardBackAndProduct)
{
    CMatrix l(3, 3);
    l[1][0] = 2;
    l[2][0] = -1;
    l[2][1] = 3;
    l[0][0] = l[1][1] = l[2][2] = 99; // the unit diagonal is implied
    double b[] = {1, 4, 2};
    // Solves L y = b with an implied unit diagonal: y0 = 1, y1 = 4 - 2*1 = 2, y2 = 2 + 1*1 - 3*2 =
    // -3.
    ForwardSubstitute(3, l.GetRowPointers(), b);
    EXPECT_DOUBLE_EQ(b[0], 1.0);
    EXPECT_DOUBLE_EQ(b[1], 2.0);
    EXPECT_DOUBLE_EQ(b[2], 2.0 + 1.0 - 6.0);
    double c[] = {1, 2, 3};
    // Works from the last entry up: c2 = 3, c1 = 2 - 3*3 = -7, c0 = 1 - 2*(-7) + 3 = 18.
    BackSubstitute(3, l.GetRowPointers(), c); // L^T c' = c
    EXPECT_DOUBLE_EQ(c[2], 3.0);
    EXPECT_DOUBLE_EQ(c[1], 2.0 - 3 * 3.0);
    EXPECT_DOUBLE_EQ(c[0], 1.0 - 2 * c[1] + 1 * 3.0);

    CMatrix m(2, 3);
    m[0][0] = 1, m[0][1] = 2, m[0][2] = 3;
    m[1][0] = -1, m[1][1] = 0, m[1][2] = 4;
    const double x[] = {1, 1, 2};
    double out[2];
    // Row sums are 1 + 2 + 6 = 9 and -1 + 0 + 8 = 7.
    MatrixTimesVector(2, 3, m.GetRowPointers(), x, out);
    EXPECT_EQ(out[0], 9.0);
    EXPECT_EQ(out[1], 7.0);
}

TEST(WeightedMeanTest, PlainAndWeighted)
{
    CMatrix p = Points({{1, 2}, {3, 4}});
    double out[2];
    WeightedMean(2, 2, p.GetRowPointers(), out);
    EXPECT_DOUBLE_EQ(out[0], 2.0);
    EXPECT_DOUBLE_EQ(out[1], 3.0);
    const double w[] = {1, 3};
    // With weights 1 and 3 the means are (1 + 9)/4 = 2.5 and (2 + 12)/4 = 3.5.
    WeightedMean(2, 2, p.GetRowPointers(), out, w);
    EXPECT_DOUBLE_EQ(out[0], 2.5);
    EXPECT_DOUBLE_EQ(out[1], 3.5);
    // Returns the weight total, 1 + 3 = 4, and also writes the weighted mean to out.
    EXPECT_DOUBLE_EQ(WeightedMeanSum(2, 2, p.GetRowPointers(), w, out), 4.0);
    EXPECT_DOUBLE_EQ(out[0], 2.5);

    out[0] = out[1] = 9;
    // No rows, and a null row array, still gives zeros rather than a division by zero.
    WeightedMean(0, 2, nullptr, out);
    EXPECT_EQ(out[0], 0.0);
    EXPECT_EQ(out[1], 0.0);
}

TEST(WeightedMeanTest, SumsAreCompensated)
{
    // One large value and many small ones: a plain sum loses every small term.
    const int n = 1001;
    CMatrix p(n, 1);
    p[0][0] = 1e16;
    for (int i = 1; i < n; ++i)
        p[i][0] = 1.0;
    double out[1];
    WeightedMean(n, 1, p.GetRowPointers(), out);
    // At 1e16 doubles are 2 apart, so adding 1.0 at a time rounds back to 1e16 each step. 1e16 +
    // 1000 is exact, and the mean times n must reproduce it with no error.
    EXPECT_EQ(out[0] * n, 1e16 + 1000.0);
}

TEST(RowsTest, SubtractAddAndZero)
{
    CMatrix p = Points({{1, 2}, {3, 4}});
    const double v[] = {1, 0};
    // v is subtracted from every row: (1, 2) becomes (0, 2) and (3, 4) becomes (2, 4). Adding w
    // then gives (0.5, 1) and (2.5, 3).
    SubtractFromRows(2, 2, v, p.GetRowPointers());
    EXPECT_EQ(p[0][0], 0.0);
    EXPECT_EQ(p[1][0], 2.0);
    EXPECT_EQ(p[1][1], 4.0);
    const double w[] = {0.5, -1};
    AddToRows(2, 2, w, p.GetRowPointers());
    EXPECT_EQ(p[0][0], 0.5);
    EXPECT_EQ(p[1][1], 3.0);
    double z[] = {1, 2, 3};
    ZeroVector(3, z);
    EXPECT_EQ(z[0] + z[1] + z[2], 0.0);
}

TEST(LineFitTest, RegressionAngle)
{
    double centroid[2] = {0, 0}, angle = 9;
    CMatrix diagonal = Points({{0, 0}, {1, 1}, {2, 2}});
    // The angle is atan of the regression slope of y on x. The centroid is written alongside it.
    EXPECT_TRUE(FitLineAngle(diagonal, centroid, angle));
    EXPECT_DOUBLE_EQ(centroid[0], 1.0);
    EXPECT_DOUBLE_EQ(centroid[1], 1.0);
    EXPECT_NEAR(angle, kPi / 4, 1e-15);

    CMatrix falling = Points({{0, 1}, {1, 0.5}, {2, 0}, {3, -0.5}});
    EXPECT_TRUE(FitLineAngle(falling, centroid, angle));
    EXPECT_NEAR(angle, std::atan(-0.5), 1e-15);

    angle = 9;
    CMatrix vertical = Points({{1, 0}, {1, 5}});
    // When all x are equal there is no slope. The routine returns false, still writes the
    // centroid, and leaves angle unchanged.
    EXPECT_FALSE(FitLineAngle(vertical, centroid, angle));
    EXPECT_DOUBLE_EQ(centroid[0], 1.0); // still written
    EXPECT_DOUBLE_EQ(centroid[1], 2.5);
    EXPECT_EQ(angle, 9.0);

    centroid[0] = 7;
    CMatrix single = Points({{1, 2}});
    // A single point returns false before anything is written.
    EXPECT_FALSE(FitLineAngle(single, centroid, angle));
    EXPECT_EQ(centroid[0], 7.0);
}

TEST(LineFitTest, PrincipalAxis)
{
    double centroid[2], angle;
    // Nearly along x, rising slightly: theta = atan(0.8 / 19.96) / 2.
    CMatrix alongX = Points({{-2, -0.1}, {0, 0.1}, {2, -0.1}, {4, 0.1}});
    // Deviations from the centroid (1, 0) give Sxx = 20, Syy = 0.04 and Sxy = 0.4. So tan 2θ =
    // 2*0.4 / (20 - 0.04) = 0.8/19.96.
    const double small = std::atan(0.8 / 19.96) / 2;
    angle = 0.0;
    ASSERT_TRUE(PrincipalAxisAngle(alongX, centroid, angle));
    EXPECT_NEAR(angle, small, 1e-14);
    EXPECT_DOUBLE_EQ(centroid[0], 1.0);
    EXPECT_NEAR(centroid[1], 0.0, 1e-17);
    // A reference more than pi away turns the axis round.
    angle = 4.0;
    ASSERT_TRUE(PrincipalAxisAngle(alongX, centroid, angle));
    EXPECT_NEAR(angle, small + kPi, 1e-14);

    // An axis of slope 2 (63.4 degrees): the larger spread wins over atan's half-angle.
    CMatrix steep = Points({{0, 0}, {1, 2}, {2, 4}, {3, 6}});
    angle = 1.0;
    // Here Sxx = 5, Syy = 20 and Sxy = 10, so the half-angle of atan(-4/3) is about -0.464.
    // Because y spreads more, pi/2 is added, giving 1.107 = atan 2.
    ASSERT_TRUE(PrincipalAxisAngle(steep, centroid, angle));
    EXPECT_NEAR(angle, std::atan(2.0), 1e-12);
    angle = -2.5; // |angle - reference| > pi: turned round
    ASSERT_TRUE(PrincipalAxisAngle(steep, centroid, angle));
    EXPECT_NEAR(angle, std::atan(2.0) + kPi, 1e-12);
    angle = 7.0; // no usable reference
    ASSERT_TRUE(PrincipalAxisAngle(steep, centroid, angle));
    EXPECT_NEAR(angle, std::atan(2.0), 1e-12);

    // A falling axis comes out in 0 .. 2 pi.
    CMatrix falling = Points({{0, 0}, {1, -1}, {2, -2.1}});
    angle = 6.0;
    ASSERT_TRUE(PrincipalAxisAngle(falling, centroid, angle));
    EXPECT_GT(angle, 1.5 * kPi);
    EXPECT_LT(angle, 2 * kPi);

    CMatrix diagonal = Points({{0, 0}, {1, 1}});
    // Two points with equal spread in x and y make the routine report failure.
    EXPECT_FALSE(PrincipalAxisAngle(diagonal, centroid, angle)); // S1 = 0
    CMatrix single = Points({{0, 0}});
    EXPECT_FALSE(PrincipalAxisAngle(single, centroid, angle));
}

TEST(ArrayUtilitiesTest, FindInterval)
{
    const double a[] = {1, 2, 3, 4};
    const struct {
        double value;
        int index;
    } cases[] = {{2.5, 1}, {0.5, -1}, {9, 3}, {1, 0}, {4, 3}, {3, 2}};
    // Returns i with a[i] <= value < a[i+1]. A value below a[0] gives -1, and one at or above the
    // last entry gives the last index.
    for (const auto& c : cases)
        EXPECT_EQ(FindInterval(c.value, a, 4, 0), c.index) << c.value;
    // A window of the array: start 1, count 2 covers a[1], a[2].
    EXPECT_EQ(FindInterval(1.5, a, 2, 1), 0);
    EXPECT_EQ(FindInterval(3.5, a, 2, 1), 2);
}

TEST(ArrayUtilitiesTest, SortByKeyIsStableAndMovesRowContents)
{
    double key[] = {3, 1, 2, 1};
    CMatrix rows(4, 3);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j)
            rows[i][j] = 10 * i + j;
    double* const before0 = rows[0];
    // Sorts the keys and moves each row's contents with its key.
    SortByKey(4, key, rows.GetRowPointers());
    const double keys[] = {1, 1, 2, 3};
    const int from[] = {1, 3, 2, 0}; // the equal keys keep their order
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(key[i], keys[i]);
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(rows[i][j], 10 * from[i] + j);
    }
    // The row pointers keep their addresses, since only values moved. The rows are 3 doubles
    // apart, so row 3 sits 9 past row 0.
    EXPECT_EQ(rows[0], before0);
    EXPECT_EQ(rows[3], before0 + 9);
}

TEST(ArrayUtilitiesTest, MakeMonotone)
{
    double v[] = {-1, 0.2, 0.5, 0.3, 0.1, 0.6, 0.55, 0.9, 1.2, 1.0};
    MakeMonotone(10, v, 0.0, 1.0);
    // Fall at 0.3: pool (0.5, 0.3) = 0.4, then 0.1 joins: (2 * 0.4 + 0.1) / 3 = 0.3.
    // Fall at 0.55: pool (0.6, 0.55) = 0.575. The ends are clamped.
    const double expected[] = {0, 0.2, 0.3, 0.3, 0.3, 0.575, 0.575, 0.9, 1, 1};
    for (int i = 0; i < 10; ++i)
        EXPECT_NEAR(v[i], expected[i], 1e-15) << i;

    double low[] = {-1, -2, 0};
    MakeMonotone(3, low, 0.0, 1.0);
    // Whether pooled or not, all three values end at the lower bound 0.
    EXPECT_EQ(low[0] + low[1] + low[2], 0.0);
}

TEST(CubicTest, RootOfTheShiftedCubic)
{
    const double coefficients[][3] = {{1, -3, 1}, {2, 1, -5}, {1, 0, 0.5}, {0.5, -4, 3}};
    for (const auto& k : coefficients) {
        int status = 9;
        // The test rebuilds the shifted form y = x - f, with y^3 - 3 q y + 2 r = 0. For {1, -3,
        // 1}: f = 1, q = 2, r = 2.5 - 0.5 = 2, and r^2 - q^3 = -4. That case must give status -1
        // and x = 0.
        const double x = SolveCubic(k[0], k[1], k[2], status);
        const double f = -k[1] / (3 * k[0]);
        const double q = f * (f + 1);
        const double r = f * f * (f + 1.5) - k[2] / (2 * k[0]);
        if (r * r - q * q * q < -0.01) {
            EXPECT_EQ(status, -1);
            EXPECT_EQ(x, 0.0);
            continue;
        }
        EXPECT_EQ(status, 0);
        const double y = x - f;
        EXPECT_NEAR(y * y * y - 3 * q * y + 2 * r, 0.0, 1e-9) << k[0] << " " << k[1];
    }
    int status = 9;
    // A zero leading coefficient returns 0 with status 0. A negative one also returns 0.
    EXPECT_EQ(SolveCubic(0, 1, 1, status), 0.0);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(SolveCubic(-1, 1, 1, status), 0.0);
}

}  // namespace solvers_test
