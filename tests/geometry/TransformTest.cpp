/*
 * Tests CTransform, plus GetBandExcess and the trace dump. A transform starts as identity in
 * dimension 2 or 3, and each RotateAboutAxis call post-multiplies m_rotation. SetFromNormal builds
 * an orthonormal frame whose third row is the normal. Transform and InverseTransform map points:
 * with flag 1 the result is R(p - m_origin) + m_offset, and with flag 0 it is R p alone. Copying
 * keeps every field, and Dump writes the offset, the origin and the three rotation rows to the
 * trace log.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TestFiles.h"
#include "geometry/Settings.h"
#include "geometry/Transform.h"

namespace transform_test {

namespace {

// Compares every element of m_rotation with the expected rows within tol, and names the row and
// column of any mismatch.
void ExpectRows(const CTransform& t, const double (&rows)[3][3], double tol = 1e-12)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(t.m_rotation[i][j], rows[i][j], tol) << "row " << i << " column " << j;
}

// Uses exact comparisons: true only for a unit rotation matrix with origin and offset all zero.
// m_dimension is not looked at.
bool IsIdentity(const CTransform& t)
{
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            if (t.m_rotation[i][j] != (i == j ? 1.0 : 0.0))
                return false;
        if (t.m_origin[i] != 0.0 || t.m_offset[i] != 0.0)
            return false;
    }
    return true;
}

} // namespace

// Any argument other than 3 gives dimension 2, including 0, 1, 4 and negatives, and the default
// constructor also gives 2. Every result starts as identity.
TEST(TransformTest, ConstructionGivesIdentityOfDimensionTwoUnlessThree)
{
    const struct {
        int argument;
        int dimension;
    } cases[] = {{3, 3}, {2, 2}, {1, 2}, {4, 2}, {0, 2}, {-3, 2}};
    for (const auto& c : cases) {
        CTransform t(c.argument);
        EXPECT_EQ(t.m_dimension, c.dimension) << c.argument;
        EXPECT_TRUE(IsIdentity(t)) << c.argument;
    }
    CTransform plain;
    EXPECT_EQ(plain.m_dimension, 2);
    EXPECT_TRUE(IsIdentity(plain));
}

// SetIdentity resets rotation, origin and offset, but a dimension of 3 stays 3.
TEST(TransformTest, SetIdentityClearsEverythingButDimension)
{
    CTransform t(3);
    t.RotateAboutAxis(0, 0.3);
    t.m_origin[1] = 4.0;
    t.m_offset[2] = -1.0;
    t.SetIdentity();
    EXPECT_TRUE(IsIdentity(t));
    EXPECT_EQ(t.m_dimension, 3);
}

// Valid axes are 0 to 2. The snapshot is taken after a real rotation, so the refused calls with 3
// and -1 are checked against a non-identity matrix.
TEST(TransformTest, RotationAboutInvalidAxisIsRefusedWithoutChange)
{
    CTransform t(3);
    t.RotateAboutAxis(1, 0.4);
    const CTransform before = t;
    EXPECT_FALSE(t.RotateAboutAxis(3, 1.0));
    EXPECT_FALSE(t.RotateAboutAxis(-1, 1.0));
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(t.m_rotation[i][j], before.m_rotation[i][j]);
}

// Runs on a default dimension-2 transform. Turning by 0.7 and then by -0.25 gives a single turn by
// 0.45.
TEST(TransformTest, RotationsAboutZCompose)
{
    const double a = 0.7, b = -0.25;
    CTransform t;
    ASSERT_TRUE(t.RotateAboutAxis(2, a));
    const double first[3][3] = {
        {std::cos(a), -std::sin(a), 0}, {std::sin(a), std::cos(a), 0}, {0, 0, 1}};
    ExpectRows(t, first);
    ASSERT_TRUE(t.RotateAboutAxis(2, b));
    const double both[3][3] = {{std::cos(a + b), -std::sin(a + b), 0},
                               {std::sin(a + b), std::cos(a + b), 0},
                               {0, 0, 1}};
    ExpectRows(t, both);
}

TEST(TransformTest, RotationsAboutXAndYAreRightHandedAndPostMultiplied)
{
    // The cosine of this angle is not exactly zero, so the default tolerance of 1e-12 in
    // ExpectRows covers the near-zero entries.
    const double t90 = M_PI / 2;
    CTransform x(3);
    x.RotateAboutAxis(0, t90);
    // Right-handed about x: y goes to z and z goes to -y.
    const double rx[3][3] = {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}};
    ExpectRows(x, rx);

    CTransform y(3);
    y.RotateAboutAxis(1, t90);
    // Right-handed about y: z goes to x and x goes to -z.
    const double ry[3][3] = {{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}};
    ExpectRows(y, ry);

    // Post-multiplication: Rx then Ry gives Rx * Ry.
    x.RotateAboutAxis(1, t90);
    // Rx times Ry: row 0 of Rx (1,0,0) picks row 0 of Ry, giving (0,0,1); row 1 (0,0,-1) gives
    // minus row 2 of Ry, which is (1,0,0); row 2 (0,1,0) gives (0,1,0).
    const double rxry[3][3] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}};
    ExpectRows(x, rxry);
}

// The third row is the normalised normal, so (0,0,2) gives identity. For (0.6,0,0.8) the first row
// is (0.8,0,-0.6). For (0,0,-1) the first row flips to -x to keep the frame right-handed.
TEST(TransformTest, FrameFromNormal)
{
    const struct {
        double normal[3];
        double rows[3][3];
    } cases[] = {
        {{0, 0, 1}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
        {{0, 0, 2}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
        {{0.6, 0, 0.8}, {{0.8, 0, -0.6}, {0, 1, 0}, {0.6, 0, 0.8}}},
        {{0, 0.6, 0.8}, {{1, 0, 0}, {0, 0.8, -0.6}, {0, 0.6, 0.8}}},
        {{0, 0, -1}, {{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}}},
    };
    for (const auto& c : cases) {
        CTransform t(3);
        t.m_origin[0] = 5.0;
        t.m_offset[1] = 6.0;
        // The normal is copied because SetFromNormal normalises the caller's array in place.
        double n[3] = {c.normal[0], c.normal[1], c.normal[2]};
        EXPECT_TRUE(t.SetFromNormal(n));
        ExpectRows(t, c.rows);
        // The caller's vector comes back normalised; origin, offset and dimension stay.
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(n[j], c.rows[2][j], 1e-15);
        EXPECT_EQ(t.m_origin[0], 5.0);
        EXPECT_EQ(t.m_offset[1], 6.0);
        EXPECT_EQ(t.m_dimension, 3);
    }
}

// Checks all nine dot products between rows against the unit matrix, then checks that row 0
// crossed with row 1 gives row 2.
TEST(TransformTest, FrameFromSkewNormalIsOrthonormalAndRightHanded)
{
    // Both branches of the auxiliary-axis choice, and the tie |x| == |y|.
    const double normals[][3] = {{0.3, 0.1, 0.9}, {0.1, -0.3, 0.9}, {0.2, 0.2, 0.9}, {-0.2, 0.2, -0.9}};
    for (const auto& nn : normals) {
        CTransform t(3);
        double n[3] = {nn[0], nn[1], nn[2]};
        t.SetFromNormal(n);
        const auto& r = t.m_rotation;
        for (int i = 0; i < 3; ++i)
            for (int k = 0; k < 3; ++k) {
                const double dot = r[i][0] * r[k][0] + r[i][1] * r[k][1] + r[i][2] * r[k][2];
                EXPECT_NEAR(dot, i == k ? 1.0 : 0.0, 1e-14);
            }
        // u x v = n
        EXPECT_NEAR(r[0][1] * r[1][2] - r[0][2] * r[1][1], r[2][0], 1e-14);
        EXPECT_NEAR(r[0][2] * r[1][0] - r[0][0] * r[1][2], r[2][1], 1e-14);
        EXPECT_NEAR(r[0][0] * r[1][1] - r[0][1] * r[1][0], r[2][2], 1e-14);
    }
    // With |y| >= |x| the first row is the y axis crossed with n: no y part.
    CTransform t(3);
    // A tie between |x| and |y| takes the y-axis branch, so the first row has an exact zero y
    // component.
    double n[3] = {0.2, 0.2, 0.9};
    t.SetFromNormal(n);
    EXPECT_EQ(t.m_rotation[0][1], 0.0);
    // With |y| < |x| the second row is n crossed with the x axis: no x part.
    double m[3] = {0.3, 0.1, 0.9};
    // The same transform is reused: a second SetFromNormal call replaces the whole frame.
    t.SetFromNormal(m);
    EXPECT_EQ(t.m_rotation[1][0], 0.0);
}

// With origin and offset both equal to p, p - origin is zero, so the rotation adds nothing and the
// result is the offset, p, whatever the frame.
TEST(TransformTest, PointOfThePlaneKeepsItsCoordinates)
{
    CTransform t(3);
    double n[3] = {0.1, 0.2, 0.95};
    t.SetFromNormal(n);
    const double p[3] = {1.5, -2.0, 7.25};
    for (int i = 0; i < 3; ++i)
        t.m_origin[i] = t.m_offset[i] = p[i];
    double out[3];
    t.Transform(p, 1, out);
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(out[i], p[i]);
}

// For both dimensions and both flags, the inverse undoes the forward map within 1e-12. Only the
// first `dimension` elements are compared.
TEST(TransformTest, ForwardThenInverseRoundTrips)
{
    for (int dimension : {2, 3}) {
        CTransform t(dimension);
        t.RotateAboutAxis(2, 0.9);
        if (dimension == 3)
            t.RotateAboutAxis(0, -0.4);
        // Uses the comma operator: three separate assignments. The third components also take
        // part, but only in dimension 3.
        t.m_origin[0] = 1.0, t.m_origin[1] = -2.0, t.m_origin[2] = 3.0;
        t.m_offset[0] = 10.0, t.m_offset[1] = 20.0, t.m_offset[2] = -30.0;
        // With flag 0, origin and offset take no part, so this checks the inverse rotation alone.
        for (int flag : {0, 1}) {
            const double in[3] = {0.25, 4.0, -1.5};
            double mid[3] = {0, 0, 0}, back[3] = {0, 0, 0};
            t.Transform(in, flag, mid);
            t.InverseTransform(mid, flag, back);
            for (int i = 0; i < dimension; ++i)
                EXPECT_NEAR(back[i], in[i], 1e-12) << dimension << " " << flag;
        }
    }
}

TEST(TransformTest, PointAndVectorMapping)
{
    CTransform t;
    t.RotateAboutAxis(2, M_PI / 2); // x -> y, y -> -x
    t.m_origin[0] = 1.0;
    t.m_offset[1] = 5.0;
    const double p[2] = {3.0, 1.0};
    double out[2];
    t.Transform(p, 1, out); // R (2, 1) + (0, 5) = (-1, 2) + (0, 5)
    EXPECT_NEAR(out[0], -1.0, 1e-15);
    EXPECT_NEAR(out[1], 7.0, 1e-15);
    // Input and output are the same array: the inverse reads (-1,7), subtracts the offset to get
    // (-1,2), turns back to (2,1), and adds the origin to get (3,1).
    t.InverseTransform(out, 1, out); // in place
    EXPECT_NEAR(out[0], 3.0, 1e-15);
    EXPECT_NEAR(out[1], 1.0, 1e-15);

    // Flag 0: origin and offset take no part.
    t.Transform(p, 0, out);
    // R(3,1) turned a quarter turn is (-1,3).
    EXPECT_NEAR(out[0], -1.0, 1e-15);
    EXPECT_NEAR(out[1], 3.0, 1e-15);
    // The inverse rotation turns (3,1) back by a quarter turn, giving (1,-3).
    t.InverseTransform(p, 0, out);
    EXPECT_NEAR(out[0], 1.0, 1e-15);
    EXPECT_NEAR(out[1], -3.0, 1e-15);
}

// Rotations about two axes make each output element depend on all inputs. A map that wrote out[0]
// before reading p[1] and p[2] would therefore differ from the map into a separate array.
TEST(TransformTest, InPlaceMappingReadsTheWholeInputFirst)
{
    CTransform t(3);
    t.RotateAboutAxis(0, 0.5);
    t.RotateAboutAxis(2, 1.1);
    t.m_origin[2] = 1.0;
    double p[3] = {1.0, 2.0, 3.0};
    double separate[3];
    t.Transform(p, 1, separate);
    t.Transform(p, 1, p);
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(p[i], separate[i]);
}

// In dimension 2 only the first two elements are read and written. A NaN read from in[2] would
// show up in out[0] or out[1], and any write to out[2] would replace the sentinel.
TEST(TransformTest, TwoDimensionalMappingLeavesTheThirdElementAlone)
{
    CTransform t; // dimension 2
    t.RotateAboutAxis(2, 0.3);
    t.m_origin[2] = 100.0; // the third components take no part
    t.m_offset[2] = 100.0;
    const double sentinel = 12345.0;
    double in[3] = {1.0, 2.0, std::nan("")}; // a third element that must not be read
    double out[3] = {0.0, 0.0, sentinel};
    t.Transform(in, 1, out);
    EXPECT_EQ(out[2], sentinel);
    EXPECT_FALSE(std::isnan(out[0]) || std::isnan(out[1]));
    t.InverseTransform(in, 1, out);
    EXPECT_EQ(out[2], sentinel);
    EXPECT_FALSE(std::isnan(out[0]) || std::isnan(out[1]));
}

// Both the copy constructor and assignment must carry dimension, origin, offset and rotation
// exactly.
TEST(TransformTest, CopyKeepsAllFields)
{
    CTransform t(3);
    t.RotateAboutAxis(1, 0.2);
    t.m_origin[0] = 1.0;
    t.m_offset[2] = 2.0;
    CTransform copy(t);
    CTransform assigned;
    assigned = t;
    for (const CTransform* c : {&copy, &assigned}) {
        EXPECT_EQ(c->m_dimension, 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(c->m_origin[i], t.m_origin[i]);
            EXPECT_EQ(c->m_offset[i], t.m_offset[i]);
            for (int j = 0; j < 3; ++j)
                EXPECT_EQ(c->m_rotation[i][j], t.m_rotation[i][j]);
        }
    }
}

// With the band 0 to 4 and a margin of 0.5, a value counts as outside only past -0.5 or 4.5, and
// the limits themselves count as inside. The excess is measured from the band edge, not from the
// margin: 5 gives 1, 4.6 gives 0.6 and -1 gives -1.
TEST(TransformTest, BandExcess)
{
    const struct {
        double value;
        bool outside;
        double excess;
    } cases[] = {
        {5.0, true, 1.0},   {4.3, false, 0.0}, {4.5, false, 0.0}, {-1.0, true, -1.0},
        {-0.5, false, 0.0}, {2.0, false, 0.0}, {4.6, true, 0.6},
    };
    for (const auto& c : cases) {
        // Preset to 99 to show that excess is written as 0 even when the value is inside.
        double excess = 99.0;
        EXPECT_EQ(GetBandExcess(c.value, 0.0, 4.0, 0.5, excess), c.outside) << c.value;
        EXPECT_NEAR(excess, c.excess, 1e-15) << c.value;
    }
}

// After the title line, the B line holds the offset and the M line the origin, then come the three
// rotation rows. Each number is four decimals right-aligned in ten columns.
TEST(TransformTest, DumpWritesSixTraceLines)
{
    // Starts from an empty log so the comparison sees only this dump; the deletion at the end
    // leaves none for later tests.
    DeleteTraceLog();
    CTransform t(3);
    t.m_offset[0] = 1.5;
    t.m_origin[2] = -2.25;
    t.RotateAboutAxis(2, M_PI / 2);
    t.Dump("frame of S1");
    EXPECT_EQ(ReadTestFile(GetTraceLogPath()),
              "frame of S1\n"
              "B    1.5000    0.0000    0.0000\n"
              "M    0.0000    0.0000   -2.2500\n"
              "     0.0000   -1.0000    0.0000\n"
              "     1.0000    0.0000    0.0000\n"
              "     0.0000    0.0000    1.0000\n");
    DeleteTraceLog();
}

}  // namespace transform_test
