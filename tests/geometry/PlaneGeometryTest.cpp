#include <gtest/gtest.h>

#include <cmath>

#include "TestFiles.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/Settings.h"

namespace plane_geometry_test {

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

TEST(PlaneLinesTest, IntersectLines)
{
    double x = 0.0, y = 0.0;
    // y = x through the origin meets the vertical line x = 2 at (2, 2).
    EXPECT_EQ(IntersectLines(0, 0, 1, 1, 2, -5, 0, 3, x, y), 1);
    EXPECT_DOUBLE_EQ(x, 2.0);
    EXPECT_DOUBLE_EQ(y, 2.0);

    // Parallel lines (directions (1, 0) and (2, 0)): 0, outputs untouched.
    x = 7.0, y = 8.0;
    EXPECT_EQ(IntersectLines(0, 0, 1, 0, 0, 1, 2, 0, x, y), 0);
    EXPECT_EQ(x, 7.0);
    EXPECT_EQ(y, 8.0);

    const double P[] = {1, 1}, D[] = {1, 0}, Q[] = {3, 0}, E[] = {0, -2};
    double out[2] = {-1, -1};
    EXPECT_EQ(IntersectLinesPt(P, D, Q, E, out), 1);
    EXPECT_DOUBLE_EQ(out[0], 3.0);
    EXPECT_DOUBLE_EQ(out[1], 1.0);
    double same[2];
    EXPECT_EQ(IntersectLines(P, D, Q, E, same), 1);
    EXPECT_EQ(same[0], out[0]);
    EXPECT_EQ(same[1], out[1]);
}

TEST(PlaneLinesTest, ProjectionAndDistanceFromALine)
{
    const double P[] = {1, 1}, D[] = {3, 4}; // not a unit direction
    const double Q[] = {1 + 3 + 4, 1 + 4 - 3}; // 5 along the line, 5 across it
    double foot[2];
    EXPECT_DOUBLE_EQ(ProjectOnLine(P, D, Q, foot), 5.0);
    EXPECT_DOUBLE_EQ(foot[0], 4.0);
    EXPECT_DOUBLE_EQ(foot[1], 5.0);
    EXPECT_DOUBLE_EQ(PointLineDistance(P, D, Q, nullptr), 5.0);
    const double behind[] = {1 - 3, 1 - 4};
    EXPECT_DOUBLE_EQ(ProjectOnLine(P, D, behind), -5.0);

    // Points on the line: the square root is never taken of a negative value.
    for (double t : {0.1, 1.0 / 3.0, 7.3, 1e6, -2.9}) {
        const double on[] = {P[0] + 0.3 * t, P[1] + 0.7 * t};
        const double dir[] = {0.3, 0.7};
        const double d = PointLineDistance(P, dir, on);
        EXPECT_GE(d, 0.0);
        EXPECT_FALSE(std::isnan(d));
        EXPECT_NEAR(d, 0.0, 1e-6 * (1 + std::fabs(t)));
    }
    const double on[] = {1.0, 1.0};
    EXPECT_EQ(PointLineDistance(P, D, on), 0.0);
}

TEST(PlaneLinesTest, SegmentsIntersect)
{
    const struct {
        double A[2], B[2], E[2], F[2];
        int meet;
    } cases[] = {
        {{0, 0}, {2, 2}, {0, 2}, {2, 0}, 1},   // crossing
        {{0, 0}, {1, 0}, {1, 0}, {1, 5}, 1},   // touching at an end point
        {{0, 0}, {1, 1}, {1, 1}, {2, 0}, 1},   // end point to end point
        {{0, 0}, {1, 0}, {2, -1}, {2, 1}, 0},  // would meet beyond B
        {{0, 0}, {2, 0}, {1, 1}, {1, 3}, 0},   // would meet before E
        {{0, 0}, {4, 0}, {1, 0}, {3, 0}, 0},   // collinear, overlapping
        {{0, 0}, {1, 0}, {0, 1}, {1, 1}, 0},   // parallel
    };
    for (const auto& c : cases)
        EXPECT_EQ(SegmentsIntersect(c.A, c.B, c.E, c.F), c.meet)
            << c.A[0] << "," << c.A[1] << " " << c.E[0] << "," << c.E[1];
}

TEST(PlaneLinesTest, ChordCentreDistanceIsNotTheRadius)
{
    const double a[] = {-1, 0}, b[] = {0, 1}, c[] = {1, 0};
    EXPECT_NEAR(ChordCentreDistance(a, b, c), std::sqrt(0.5), 1e-15);
    // Circle of radius 5 about (2, 3): the chord from (7, 3) to (2, 8) has its midpoint at
    // (4.5, 5.5), 2.5 * sqrt(2) from the centre.
    const double p[] = {7, 3}, q[] = {2, 8}, r[] = {-3, 3};
    EXPECT_NEAR(ChordCentreDistance(p, q, r), 2.5 * std::sqrt(2.0), 1e-14);
    const double l1[] = {0, 0}, l2[] = {1, 1}, l3[] = {3, 3};
    EXPECT_EQ(ChordCentreDistance(l1, l2, l3), 1e20);
}

TEST(PlaneLinesTest, PointAtDistanceOnLine)
{
    const double M[] = {0, 0}, R[] = {2, 0};
    double out[2];
    const double Q1[] = {-2, 0};
    PointAtDistanceOnLine(M, 1.0, Q1, R, out); // both crossings ahead: the nearer
    EXPECT_DOUBLE_EQ(out[0], -1.0);
    EXPECT_DOUBLE_EQ(out[1], 0.0);
    const double Q2[] = {0.5, 0};
    PointAtDistanceOnLine(M, 1.0, Q2, R, out); // inside the circle: the crossing ahead
    EXPECT_DOUBLE_EQ(out[0], 1.0);
    EXPECT_DOUBLE_EQ(out[1], 0.0);
    const double Q3[] = {-2, 3}, R3[] = {2, 3};
    PointAtDistanceOnLine(M, 1.0, Q3, R3, out); // the line misses the circle
    EXPECT_EQ(out[0], -2.0);
    EXPECT_EQ(out[1], 3.0);
    const double Q4[] = {0, 0}, R4[] = {0, 5};
    PointAtDistanceOnLine(M, 2.0, Q4, R4, out); // starting at M: straight along the line
    EXPECT_DOUBLE_EQ(out[0], 0.0);
    EXPECT_DOUBLE_EQ(out[1], 2.0);
}

TEST(ProbeCompensationTest, RadiusAgainstTheSurfaceVector)
{
    const double P[] = {0, 0, 5};
    double out[3];
    double V[] = {1, 0, 0};
    CompensateProbe(1, 0.1, 0.0, P, V, out);
    EXPECT_DOUBLE_EQ(out[0], -0.1);
    EXPECT_DOUBLE_EQ(out[1], 0.0);
    EXPECT_DOUBLE_EQ(out[2], 5.0);

    double W[] = {3, 4, 0};
    CompensateProbe(1, 0.1, 0.0, P, W, out);
    EXPECT_DOUBLE_EQ(W[0], 0.6); // the caller's vector is changed
    EXPECT_DOUBLE_EQ(W[1], 0.8);
    EXPECT_EQ(W[2], 0.0);
    EXPECT_DOUBLE_EQ(out[0], -0.06);
    EXPECT_DOUBLE_EQ(out[1], -0.08);

    // A tilted vector keeps its z; flags 1 and 2 combine.
    double T[] = {2, 0, 0.6};
    CompensateProbe(3, 0.5, 0.0, P, T, out);
    EXPECT_DOUBLE_EQ(T[0], 0.8);
    EXPECT_EQ(T[2], 0.6);
    EXPECT_DOUBLE_EQ(out[0], -0.4);
    EXPECT_DOUBLE_EQ(out[2], 5.0 - 0.3);
}

TEST(ProbeCompensationTest, SlideAlongTheSurfaceOntoTheHeight)
{
    // Surface normal tilted 30 degrees up from the x axis: sliding from z = 1 down to z = 0
    // perpendicular to it moves x by tan(30 deg).
    const double P[] = {0, 0, 1};
    double V[] = {1, 0, 0.5};
    double out[3];
    CompensateProbe(4, 0.2, 0.0, P, V, out);
    EXPECT_NEAR(out[0], std::tan(M_PI / 6), 1e-15);
    EXPECT_EQ(out[1], 0.0);
    EXPECT_EQ(out[2], 0.0);
    const double move[] = {out[0] - P[0], out[1] - P[1], out[2] - P[2]};
    EXPECT_NEAR(DotProduct(move, V, 3), 0.0, 1e-15);
}

TEST(ProbeCompensationTest, VectorRoundedLongerThanOneGivesNoNaN)
{
    const double P[] = {1, 2, 3};
    for (double z : {std::nextafter(1.0, 2.0), -std::nextafter(1.0, 2.0), 1.0 + 1e-12}) {
        double V[] = {1e-9, 0, z};
        double out[3];
        CompensateProbe(1 | 2 | 4, 0.1, 2.0, P, V, out);
        for (int i = 0; i < 3; ++i) {
            EXPECT_FALSE(std::isnan(out[i])) << z << " " << i;
            EXPECT_FALSE(std::isnan(V[i])) << z << " " << i;
        }
        EXPECT_EQ(V[0], 0.0); // no x-y part is left of a vertical vector
        EXPECT_EQ(out[2], 2.0);
    }
}

TEST(PointSetTest, AreaRotationAndTriangleNormal)
{
    const double x[] = {0, 4, 0}, y[] = {0, 0, 3}, z[] = {1, 1, 1};
    EXPECT_DOUBLE_EQ(SignedDoubleArea(x, y, 0, 1, 2), 12.0);
    EXPECT_DOUBLE_EQ(SignedDoubleArea(x, y, 1, 0, 2), -12.0);

    double n[3];
    EXPECT_DOUBLE_EQ(TriangleNormal(x, y, z, 0, 1, 2, n), 12.0);
    EXPECT_EQ(n[0], 0.0);
    EXPECT_EQ(n[1], 0.0);
    EXPECT_DOUBLE_EQ(n[2], 12.0);

    double px[] = {1, 0}, py[] = {0, 2};
    RotatePoints(2, M_PI / 2, px, py, px, py); // in place
    EXPECT_NEAR(px[0], 0.0, 1e-15);
    EXPECT_NEAR(py[0], 1.0, 1e-15);
    EXPECT_NEAR(px[1], -2.0, 1e-15);
    EXPECT_NEAR(py[1], 0.0, 1e-15);

    const double P[] = {0, 0}, Q[] = {2, 0}, D[] = {-1, 0};
    EXPECT_NEAR(ReverseCosine(P, Q, D, 2), 1.0, 1e-9);
    const double A[] = {0, 0, 0}, B[] = {0, 1, 0}, E[] = {1, 0, 0};
    EXPECT_NEAR(ReverseCosine(A, B, E, 3), 0.0, 1e-15);
}

TEST(PointSetTest, RayAgainstSegment)
{
    const double P[] = {0, 0}, D[] = {1, 0};
    const double A[] = {2, -1}, B[] = {2, 1};
    double out[2] = {0, 0};
    EXPECT_EQ(IntersectRaySegment(P, D, A, B), 1);
    EXPECT_EQ(IntersectRaySegment(P, D, A, B, out), 1);
    EXPECT_DOUBLE_EQ(out[0], 2.0);
    EXPECT_NEAR(out[1], 0.0, 1e-15);

    const double A2[] = {-2, -1}, B2[] = {-2, 1};
    EXPECT_EQ(IntersectRaySegment(P, D, A2, B2), 0); // behind the ray
    const double A3[] = {2, 1}, B3[] = {3, 2};
    EXPECT_EQ(IntersectRaySegment(P, D, A3, B3), 0); // both ends on one side
    const double A4[] = {3, 0}, B4[] = {3, 5};
    EXPECT_EQ(IntersectRaySegment(P, D, A4, B4, out), 1); // A on the ray's line
    EXPECT_EQ(out[0], 3.0);
    EXPECT_EQ(out[1], 0.0);
    // One end behind P, crossing ahead of it / crossing behind it.
    const double A5[] = {-1, -1}, B5[] = {3, 1};
    EXPECT_EQ(IntersectRaySegment(P, D, A5, B5), 1);
    const double A6[] = {-3, -1}, B6[] = {1, 1};
    EXPECT_EQ(IntersectRaySegment(P, D, A6, B6), 0);
}

TEST(PointSetTest, LineThroughPlane)
{
    const double N[] = {0, 0, 1}, P[] = {1, 2, 5}, D[] = {0, 1, 1};
    double out[3];
    DeleteTraceLog();
    EXPECT_TRUE(IntersectLinePlane(N, 2.0, P, D, out));
    EXPECT_EQ(ReadTestFile(GetTraceLogPath()),
              "intersect check pd 2.000000 check 2.000000 difference 0.000000\n");
    DeleteTraceLog();
    EXPECT_DOUBLE_EQ(out[0], 1.0);
    EXPECT_DOUBLE_EQ(out[1], -1.0);
    EXPECT_DOUBLE_EQ(out[2], 2.0);
    const double flat[] = {1, 1, 0};
    EXPECT_FALSE(IntersectLinePlane(N, 2.0, P, flat, out));
}

TEST(ParabolaTest, ThroughPointsAndNormal)
{
    const double x[] = {-1, 0, 2}, y[] = {2 - 3 + 1, 1, 8 + 6 + 1}; // y = 2x^2 + 3x + 1
    double a2 = 0, a1 = 0, a0 = 0;
    EXPECT_EQ(ParabolaThroughPoints(x, y, a2, a1, a0), 1);
    EXPECT_NEAR(a2, 2.0, 1e-14);
    EXPECT_NEAR(a1, 3.0, 1e-14);
    EXPECT_NEAR(a0, 1.0, 1e-14);
    const double twice[] = {1, 1, 2};
    EXPECT_EQ(ParabolaThroughPoints(twice, y, a2, a1, a0), 0);

    double nx, ny;
    ParabolaNormal(1.0, 0.0, 99.0, 0.5, nx, ny); // slope 1
    EXPECT_NEAR(nx, 1 / std::sqrt(2.0), 1e-15);
    EXPECT_NEAR(ny, -1 / std::sqrt(2.0), 1e-15);
}

TEST(ParabolaTest, LineMeetsParabolaNearestTheStart)
{
    double x = 0, y = 0;
    // y = x^2 and the horizontal line y = 4 from (1, 4): crossings at x = 2 and x = -2.
    EXPECT_EQ(IntersectLineParabola(1, 0, 0, 1, 4, 1, 0, x, y), 1);
    EXPECT_DOUBLE_EQ(x, 2.0);
    EXPECT_DOUBLE_EQ(y, 4.0);
    EXPECT_EQ(IntersectLineParabola(1, 0, 0, -1, 4, 1, 0, x, y), 1);
    EXPECT_DOUBLE_EQ(x, -2.0);
    // A straight "parabola" y = x + 1 and a vertical line at x = 3.
    EXPECT_EQ(IntersectLineParabola(0, 1, 1, 3, 0, 0, 1, x, y), 1);
    EXPECT_DOUBLE_EQ(x, 3.0);
    EXPECT_DOUBLE_EQ(y, 4.0);
    // The line y = -1 misses y = x^2.
    x = 5, y = 6;
    DeleteTraceLog();
    EXPECT_EQ(IntersectLineParabola(1, 0, 0, 0, -1, 1, 0, x, y), 0);
    EXPECT_EQ(x, 5.0);
    EXPECT_EQ(ReadTestFile(GetTraceLogPath()),
              "!! root -4\n!! a 1 b 0 c 0\n!! x 0 y -1 i 1 j 0\n");
    DeleteTraceLog();
    // Parallel to a straight "parabola".
    EXPECT_EQ(IntersectLineParabola(0, 0, 1, 0, 0, 1, 0, x, y), 0);
}

TEST(ParabolaTest, ParabolaMeetsCircle)
{
    double x = 0, y = 0;
    // y = x^2 - 1 meets the unit circle at (0, -1) and (+-1, 0).
    EXPECT_EQ(IntersectParabolaCircle(1, 0, -1, 0.9, 0.1, 1.0, x, y), 1);
    EXPECT_NEAR(x * x + y * y, 1.0, 1e-5);
    EXPECT_NEAR(y, x * x - 1.0, 1e-12);
    EXPECT_GT(x, 0.9);
    // The search stops at steps below 1e-6.
    // y = 2x^2 - 1.5 crosses the lower half at x = +-0.5878 and the upper at x = +-0.9511.
    EXPECT_EQ(IntersectParabolaCircle(2, 0, -1.5, 0.5, -0.8, 1.0, x, y), 1);
    EXPECT_NEAR(x, std::sqrt((5 - std::sqrt(5.0)) / 8), 1e-6);
    EXPECT_NEAR(y, -std::sqrt(1 - (5 - std::sqrt(5.0)) / 8), 1e-6);
    EXPECT_EQ(IntersectParabolaCircle(2, 0, -1.5, 0.9, 0.2, 1.0, x, y), 1);
    EXPECT_NEAR(x, std::sqrt((5 + std::sqrt(5.0)) / 8), 1e-6);
    // A start outside the circle ends at its edge.
    EXPECT_EQ(IntersectParabolaCircle(0, 0, 0, 3.0, 0.0, 2.0, x, y), 1);
    EXPECT_EQ(x, 2.0);
    EXPECT_EQ(y, 0.0);
}

}  // namespace plane_geometry_test
