#include <gtest/gtest.h>

#include <cmath>

#include "geometry/PlaneGeometry.h"

TEST(VectorBasicsTest, NormSpecialCasesAndScaling)
{
    const double v2[] = {3.0, 4.0};
    EXPECT_DOUBLE_EQ(VectorNorm(v2, 2), 5.0);
    const double neg[] = {-3.0, 4.0};
    EXPECT_DOUBLE_EQ(VectorNorm(neg, 2), 5.0);
    const double zero3[] = {0.0, 0.0, 0.0};
    EXPECT_EQ(VectorNorm(zero3, 3), 0.0);
    const double zero2[] = {0.0, 0.0};
    EXPECT_EQ(VectorNorm(zero2, 2), 0.0);
    const double one[] = {-2.5};
    EXPECT_EQ(VectorNorm(one, 1), 2.5);
    EXPECT_EQ(VectorNorm(v2, 0), 0.0);
    EXPECT_EQ(VectorNorm(v2, -1), 0.0);

    // Neither overflow nor underflow, whichever phase a value falls in.
    const double huge[] = {1e200, 1e200, 1e200};
    EXPECT_NEAR(VectorNorm(huge, 3) / 1e200, std::sqrt(3.0), 1e-14);
    const double tiny[] = {1e-200, 1e-200, 1e-200};
    EXPECT_NEAR(VectorNorm(tiny, 3) / 1e-200, std::sqrt(3.0), 1e-14);
    const double huge2[] = {1e300, 1e300};
    EXPECT_NEAR(VectorNorm(huge2, 2) / 1e300, std::sqrt(2.0), 1e-14);

    // Leading zeros, small then mid-range then large values, and a large one first.
    const double mixed[] = {0.0, 1e-12, -3e-11, 2.0, -6.0, 0.0, 9.0, 1e25, -2e25, 3.0};
    double plain = 0.0;
    for (double x : mixed)
        plain += (x / 1e25) * (x / 1e25);
    EXPECT_NEAR(VectorNorm(mixed, 10) / 1e25, std::sqrt(plain), 1e-14);
    const double small[] = {0.0, 1e-12, -3e-11, 4e-11, 0.0};
    EXPECT_NEAR(VectorNorm(small, 5) / 1e-11, std::sqrt(0.01 + 9.0 + 16.0), 1e-13);
    const double smallThenMid[] = {1e-12, -3e-11, 4.0, 3.0};
    EXPECT_NEAR(VectorNorm(smallThenMid, 4), 5.0, 1e-14);
}

TEST(VectorBasicsTest, NormSquaredUsesTheSameScalingForEveryCount)
{
    const double v3[] = {1.0, 2.0, 2.0};
    EXPECT_DOUBLE_EQ(VectorNormSquared(v3, 3), 9.0);
    const double v2[] = {3.0, 4.0};
    EXPECT_DOUBLE_EQ(VectorNormSquared(v2, 2), 25.0);
    const double v1[] = {-3.0};
    EXPECT_DOUBLE_EQ(VectorNormSquared(v1, 1), 9.0);
    const double tiny[] = {1e-100, 1e-100};
    EXPECT_NEAR(VectorNormSquared(tiny, 2) / 1e-200, 2.0, 1e-14);
    EXPECT_EQ(VectorNormSquared(v3, 0), 0.0);
}

TEST(VectorBasicsTest, DistanceAndDotProduct)
{
    const double a[] = {1.0, 2.0, 3.0};
    const double b[] = {4.0, 6.0, 3.0};
    EXPECT_DOUBLE_EQ(Distance(a, b, 3), 5.0);
    EXPECT_DOUBLE_EQ(Distance(a, b, 2), 5.0);
    EXPECT_DOUBLE_EQ(Distance(a, b, 1), 3.0);
    EXPECT_EQ(Distance(a, a, 3), 0.0);
    const double far1[] = {1e200, 0.0, 0.0}, far2[] = {-1e200, 0.0, 0.0};
    EXPECT_NEAR(Distance(far1, far2, 3) / 1e200, 2.0, 1e-14);

    EXPECT_DOUBLE_EQ(DotProduct(a, b, 3), 4.0 + 12.0 + 9.0);
    EXPECT_EQ(DotProduct(a, b, 0), 0.0);
    EXPECT_DOUBLE_EQ(DotProductN(2, a, b), 16.0);
    EXPECT_EQ(DotProductN(-1, a, b), 0.0);
}

TEST(VectorBasicsTest, NormalizeDividesOnlyAboveTheThreshold)
{
    double v[] = {3.0, 4.0};
    EXPECT_DOUBLE_EQ(Normalize(v, v, 2), 5.0);
    EXPECT_DOUBLE_EQ(v[0], 0.6);
    EXPECT_DOUBLE_EQ(v[1], 0.8);

    double small[] = {1e-16, 0.0};
    EXPECT_EQ(Normalize(small, small, 2), 1e-16);
    EXPECT_EQ(small[0], 1e-16);
    EXPECT_EQ(small[1], 0.0);

    const double src[] = {1e-16, -2e-17, 0.0};
    double dst[] = {9.0, 9.0, 9.0};
    Normalize(dst, src, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(dst[i], src[i]); // copied unchanged

    const double s3[] = {2.0, -1.0, 2.0};
    Normalize(dst, s3, 3);
    EXPECT_DOUBLE_EQ(dst[0], 2.0 / 3.0);
    EXPECT_DOUBLE_EQ(dst[1], -1.0 / 3.0);
}

TEST(VectorBasicsTest, CrossProducts)
{
    const double x[] = {1.0, 0.0, 0.0}, y[] = {0.0, 1.0, 0.0};
    double out[3];
    CrossProduct(x, y, out);
    EXPECT_EQ(out[0], 0.0);
    EXPECT_EQ(out[1], 0.0);
    EXPECT_EQ(out[2], 1.0);
    CrossProductNoAlias(y, x, out);
    EXPECT_EQ(out[2], -1.0);

    // The aliasing form may write over either input.
    double a[] = {1.0, 2.0, 3.0};
    const double b[] = {-2.0, 0.5, 4.0};
    double expected[3];
    CrossProductNoAlias(a, b, expected);
    CrossProduct(a, b, a);
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(a[i], expected[i]);
    double c[] = {-2.0, 0.5, 4.0};
    const double d[] = {1.0, 2.0, 3.0};
    CrossProductNoAlias(d, c, expected);
    CrossProduct(d, c, c);
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(c[i], expected[i]);

    const double p[] = {2.0, 3.0}, q[] = {5.0, 7.0};
    EXPECT_EQ(Cross2D(p, q), 2.0 * 7.0 - 3.0 * 5.0);
}
