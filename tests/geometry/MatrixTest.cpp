/*
 * Checks CMatrix and CVector sizing, storage layout and moves. Non-positive sizes leave an empty,
 * invalid object with null storage, while valid sizes give zeroed elements. Matrix rows sit in one
 * row-major block reached through a row-pointer table, and a move hands over that storage and
 * empties the source.
 */
#include <gtest/gtest.h>

#include <utility>

#include "geometry/Matrix.h"
#include "geometry/Vector.h"

namespace matrix_test {

TEST(MatrixTest, NonPositiveSizesGiveAnEmptyInvalidMatrix)
{
    // Each pair has at least one side that is zero or negative.
    const int sizes[][2] = {{0, 3}, {3, 0}, {-2, 3}, {3, -1}, {0, 0}};
    for (const auto& s : sizes) {
        CMatrix m(s[0], s[1]);
        EXPECT_EQ(m.GetRows(), 0);
        EXPECT_EQ(m.GetColumns(), 0);
        EXPECT_FALSE(m.IsValid());
        EXPECT_EQ(m.GetRowPointers(), nullptr);
    }
}

TEST(MatrixTest, ElementsAreZeroInOneRowMajorBlock)
{
    CMatrix m(2, 3);
    EXPECT_TRUE(m.IsValid());
    EXPECT_EQ(m.GetRows(), 2);
    EXPECT_EQ(m.GetColumns(), 3);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(m[i][j], 0.0);
    // With 3 columns, row 1 starts 3 doubles after row 0.
    EXPECT_EQ(m[1], m[0] + 3);
    double** rows = m.GetRowPointers();
    ASSERT_NE(rows, nullptr);
    rows[1][2] = 7.5;
    EXPECT_EQ(m[1][2], 7.5);
    // Element (1,2) sits at offset 1*3+2 = 5 from the start of row 0.
    EXPECT_EQ(m[0][5], 7.5); // the same element through the block
}

TEST(MatrixTest, MoveKeepsTheRowTableAndEmptiesTheSource)
{
    CMatrix a(4, 2);
    a[3][1] = 2.0;
    CMatrix b(std::move(a));
    EXPECT_EQ(a.GetRows(), 0);
    EXPECT_EQ(a.GetColumns(), 0);
    EXPECT_FALSE(a.IsValid());
    ASSERT_TRUE(b.IsValid());
    EXPECT_EQ(b[3][1], 2.0);
    // Row 3 of a 2-column matrix starts 3*2 = 6 doubles into the block.
    EXPECT_EQ(b[3], b[0] + 6);

    CMatrix c(1, 1);
    // Move assignment replaces the 1x1 contents of c with b's 4x2 block.
    c = std::move(b);
    EXPECT_EQ(c.GetRows(), 4);
    EXPECT_EQ(c[3][1], 2.0);
    EXPECT_FALSE(b.IsValid());
}

TEST(VectorTest, CountsAndZeros)
{
    // A zero and a negative count both give an empty vector.
    for (int n : {0, -5}) {
        CVector v(n);
        EXPECT_EQ(v.GetCount(), 0);
        EXPECT_EQ(v.GetData(), nullptr);
    }
    CVector v(4);
    ASSERT_EQ(v.GetCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(v[i], 0.0);
    v[3] = 1.25;
    EXPECT_EQ(v.GetData()[3], 1.25);

    CVector w(std::move(v));
    EXPECT_EQ(w.GetCount(), 4);
    EXPECT_EQ(w[3], 1.25);
    EXPECT_EQ(v.GetCount(), 0);
    EXPECT_EQ(v.GetData(), nullptr);
}

}  // namespace matrix_test
