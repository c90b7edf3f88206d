/*
 * Checks CNominalSection before any model is built. A new section has an empty name, -1 for the
 * period and the thickness, and no profile, camber line, frame or window. Init only records its
 * four arguments. SetFrame stores the plane's normal and origin, marks the section skewed and
 * builds a three-dimensional frame, whose transform is tested on two points.
 */
#include "datafiles/NominalSection.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nominal_section_test {

namespace {

TEST(NominalSection, NewSectionIsEmpty)
{
    CNominalSection s;
    EXPECT_EQ(s.m_name, "");
    EXPECT_EQ(s.m_period, -1.0);
    EXPECT_EQ(s.m_maxThickness[2], -1.0);
    EXPECT_EQ(s.m_skewed, 0);
    EXPECT_EQ(s.GetProfile(), nullptr);
    EXPECT_EQ(s.GetMeanCamberLine(), nullptr);
    EXPECT_EQ(s.GetFrame(), nullptr);
    for (int w = 0; w < 4; ++w)
        EXPECT_EQ(s.GetWindow(w), nullptr);
}

TEST(NominalSection, InitStoresCountsFlagsAndUnit)
{
    CNominalSection s;
    // The arguments land in order in the point count, the vector flag, the pair flag and the unit.
    s.Init(120, 1, 0, 1);
    EXPECT_EQ(s.m_pointCount, 120);
    EXPECT_EQ(s.m_vectorFlag, 1);
    EXPECT_EQ(s.m_pairFlag, 0);
    EXPECT_EQ(s.m_unit, 1);
}

TEST(NominalSection, SetFrameMakesTheSectionPlaneFrame)
{
    CNominalSection s;
    // The normal has length 1 (0.36 + 0.64), so the point one normal away from the origin maps to
    // a third coordinate of 2 + 1 = 3.
    const double normal[3] = {0.0, 0.6, 0.8};
    const double origin[3] = {0.0, 0.0, 2.0};
    EXPECT_EQ(s.SetFrame(normal, origin), 1);
    EXPECT_EQ(s.m_skewed, 1);
    ASSERT_NE(s.GetFrame(), nullptr);
    EXPECT_EQ(s.GetFrame()->m_dimension, 3);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(s.m_frameNormal[c], normal[c]);
        EXPECT_EQ(s.m_frameOrigin[c], origin[c]);
    }
    // The origin stays fixed; a point off the plane along the normal keeps x, y
    // and moves only in the frame's third coordinate.
    double q[3];
    s.GetFrame()->Transform(origin, 1, q);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(q[c], origin[c], 1e-12);
    const double above[3] = {origin[0] + normal[0], origin[1] + normal[1], origin[2] + normal[2]};
    s.GetFrame()->Transform(above, 1, q);
    EXPECT_NEAR(q[0], origin[0], 1e-12);
    EXPECT_NEAR(q[1], origin[1], 1e-12);
    EXPECT_NEAR(q[2], origin[2] + 1.0, 1e-12);
}

}  // namespace

}  // namespace nominal_section_test
