// The section model for noses and tails given as point ranges: squared, partial
// and round ranges on NACA sections cut square at the tail or at both ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "SectionTestShapes.h"
#include "datafiles/NominalSection.h"
#include "geometry/Matrix.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/Settings.h"
#include "platform/Messages.h"
#include "platform/TextFile.h"

namespace nominal_section_edges_test {

namespace {

constexpr int kSquare = CNominalSection::kSquareEnd;
constexpr int kPartial = CNominalSection::kPartialEnd;

// The ends of a build, in shape indices (-1: not given).
struct Ranges {
    int noseP1 = -1, noseP2 = -1, tailP1 = -1, tailP2 = -1;
    int noseType = 0, tailType = 0;
    int flags = 0;
};

class NominalSectionEdges : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetMessageSink(&m_sink);
        m_level = DebugLevel;
    }
    void TearDown() override
    {
        SetMessageSink(nullptr);
        DebugLevel = m_level;
    }

    // Builds with the camber line's trace on and gives the numbers of centres it
    // took from the LE and the TE curve.
    int TracedBuild(CNominalSection& s, const SectionShape& shape, FileOrder order, const Ranges& r,
                    int& nle, int& nte)
    {
        DeleteTraceLog();
        DebugLevel = 8;
        const int result = Build(s, shape, order, r);
        DebugLevel = m_level;
        std::string log;
        ReadFileBytes(GetTraceLogPath(), log);
        nle = nte = -1;
        const size_t a = log.find("\nnle = ");
        const size_t b = log.find("\nnte = ");
        if (a != std::string::npos)
            nle = std::atoi(log.c_str() + a + 7);
        if (b != std::string::npos)
            nte = std::atoi(log.c_str() + b + 7);
        return result;
    }

    // Builds the shape's points in the given order; the point numbers of the ends
    // are turned into file numbers. The list handed over stays in m_points.
    int Build(CNominalSection& s, const SectionShape& shape, FileOrder order, const Ranges& r,
              double leChange = 0.03, double teChange = 0.03, int vectors = 0)
    {
        const int n = shape.Count();
        m_points = SectionPoints(shape, order);
        if (vectors) {
            for (int i = 0; i < n; ++i)
                m_points[i][5] = 0.1 + 0.001 * order.ShapeIndex(i, n);
        }
        const auto file = [&](int p) { return p < 0 ? p : order.FileIndex(p, n); };
        s.m_name = std::string("E7");
        s.Init(n, vectors, 0, 1);
        return s.BuildModelFromEdgeRanges(m_points, file(r.noseP1), file(r.noseP2), file(r.tailP1),
                                          file(r.tailP2), static_cast<int16_t>(r.noseType),
                                          static_cast<int16_t>(r.tailType), leChange, teChange,
                                          r.flags);
    }

    RecordingSink m_sink;
    CMatrix m_points{1, 8};
    int m_level = 0;
};

// Position of the exact point q in the fit input, -1 when it is not there.
int OrderedPosition(const CNominalSection& s, const double* q)
{
    for (size_t k = 0; k < s.m_orderedX.size(); ++k)
        if (s.m_orderedX[k] == q[0] && s.m_orderedY[k] == q[1])
            return static_cast<int>(k);
    return -1;
}

void ShapePoint(const SectionShape& shape, int i, double* p)
{
    p[0] = shape.x[static_cast<size_t>(i)];
    p[1] = shape.y[static_cast<size_t>(i)];
}

// Distance of q from the line through a and b.
double LineGap(const double* a, const double* b, const double* q)
{
    const double d[2] = {b[0] - a[0], b[1] - a[1]};
    return PointLineDistance(a, d, q);
}

// The fit input holds the 19 points of a squared end between corners c1 and c2
// (exact, at generated positions 4 and 14), the middle of the face between them.
void ExpectGeneratedEnd(const CNominalSection& s, const double* c1, const double* c2)
{
    const int k1 = OrderedPosition(s, c1);
    const int k2 = OrderedPosition(s, c2);
    ASSERT_GE(k1, 0);
    ASSERT_GE(k2, 0);
    EXPECT_EQ(std::abs(k1 - k2), 10);
    const int middle = (k1 + k2) / 2;
    EXPECT_NEAR(s.m_orderedX[static_cast<size_t>(middle)], 0.5 * (c1[0] + c2[0]), 1e-12);
    EXPECT_NEAR(s.m_orderedY[static_cast<size_t>(middle)], 0.5 * (c1[1] + c2[1]), 1e-12);
    for (int k = std::min(k1, k2); k <= std::max(k1, k2); ++k) {
        const double q[2] = {s.m_orderedX[static_cast<size_t>(k)], s.m_orderedY[static_cast<size_t>(k)]};
        EXPECT_LT(LineGap(c1, c2, q), 1e-9);
    }
}

}  // namespace

TEST_F(NominalSectionEdges, SquaredTailOnNeighbouringCorners)
{
    // The tail cut square at 95 % of the chord, its corners neighbours in the list
    // (also across the list's end), given in either order, the points in either
    // direction. No nose: it is found by curvature.
    const SectionShape shape = SquaredNaca(2412, 60, 0.0, 0.95, 0, 0);
    const int n = shape.Count();
    const int upper = 0, lower = n - 1;
    double c1[2], c2[2];
    ShapePoint(shape, upper, c1);
    ShapePoint(shape, lower, c2);
    const double thickness = NacaMaxThickness(2412);
    for (FileOrder order : {FileOrder{0, false}, FileOrder{0, true}, FileOrder{50, false},
                            FileOrder{1, true}, FileOrder{n - 1, false}}) {
        for (bool swapped : {false, true}) {
            const std::string what = "first " + std::to_string(order.first) +
                                     (order.clockwise ? " clockwise" : "") + (swapped ? " swapped" : "");
            SCOPED_TRACE(what);
            Ranges r;
            r.tailP1 = swapped ? upper : lower;
            r.tailP2 = swapped ? lower : upper;
            r.tailType = kSquare;
            CNominalSection s;
            ASSERT_EQ(Build(s, shape, order, r), 1);
            ExpectSoundModel(s, what);
            EXPECT_EQ(s.m_pointCount, n);
            EXPECT_EQ(s.m_orderedX.size(), static_cast<size_t>(n + 19));
            ExpectGeneratedEnd(s, c1, c2);

            // The section keeps its points as read; the list handed over has the
            // corners moved back along their sides to where the legs begin.
            for (int i = 0; i < n; ++i) {
                double p[2];
                ShapePoint(shape, order.ShapeIndex(i, n), p);
                EXPECT_EQ(s.m_x[static_cast<size_t>(i)], p[0]);
                EXPECT_EQ(s.m_y[static_cast<size_t>(i)], p[1]);
            }
            for (int corner : {upper, lower}) {
                const int f = order.FileIndex(corner, n);
                const double* moved = m_points[f];
                double c[2], before[2];
                ShapePoint(shape, corner, c);
                ShapePoint(shape, corner == upper ? 1 : n - 2, before);
                EXPECT_GT(Distance(moved, c, 2), 1e-4);
                EXPECT_LT(LineGap(before, c, moved), 1e-9);
            }

            // The TE at the middle of the face, its window cut by the face line
            // moved the TE size inward; the nose found at the round end.
            EXPECT_LT(LineGap(c1, c2, s.m_tePoint), 1e-5);
            EXPECT_NEAR(s.m_tePoint[0], 0.5 * (c1[0] + c2[0]), 0.002);
            EXPECT_NEAR(s.m_tePoint[1], 0.5 * (c1[1] + c2[1]), 0.002);
            for (double t : {s.m_windowStart[CNominalSection::kTeWindow],
                             s.m_windowEnd[CNominalSection::kTeWindow]}) {
                double p[2];
                ProfilePoint(s, t, p);
                EXPECT_NEAR(LineGap(c1, c2, p), 0.03, 1e-4);
            }
            EXPECT_LT(std::hypot(s.m_lePoint[0], s.m_lePoint[1]), 5e-4);
            EXPECT_NEAR(s.m_maxThickness[2], thickness, 2e-4);
        }
    }
}

TEST_F(NominalSectionEdges, PartialTailOnNeighbouringCorners)
{
    // Mode 2: the corners move 5 % outward before the end is generated, the TE
    // window runs from corner to corner, and the camber line ends in a point
    // circle at the TE (no centres from inside the edge).
    const SectionShape shape = SquaredNaca(2412, 60, 0.0, 0.95, 0, 0);
    const int n = shape.Count();
    double c1[2], c2[2];
    ShapePoint(shape, 0, c1);
    ShapePoint(shape, n - 1, c2);
    for (FileOrder order : {FileOrder{0, false}, FileOrder{7, true}}) {
        SCOPED_TRACE(order.clockwise ? "clockwise" : "counter-clockwise");
        Ranges r;
        r.tailP1 = n - 1;
        r.tailP2 = 0;
        r.tailType = kPartial;
        CNominalSection s;
        int nle = 0, nte = 0;
        ASSERT_EQ(TracedBuild(s, shape, order, r, nle, nte), 1);
        ExpectSoundModel(s, "partial tail");
        EXPECT_EQ(s.m_orderedX.size(), static_cast<size_t>(n + 19));
        // The generated end runs between the corners moved 5 % of their sides'
        // lengths outward, each along its own side.
        double before1[2], before2[2], m1[2], m2[2];
        ShapePoint(shape, n - 2, before1);
        ShapePoint(shape, 1, before2);
        for (int c = 0; c < 2; ++c) {
            m1[c] = c2[c] + 0.05 * (c2[c] - before1[c]);
            m2[c] = c1[c] + 0.05 * (c1[c] - before2[c]);
        }
        int k1 = -1, k2 = -1;
        for (size_t k = 0; k < s.m_orderedX.size(); ++k) {
            const double q[2] = {s.m_orderedX[k], s.m_orderedY[k]};
            if (Distance(q, m1, 2) < 1e-12)
                k1 = static_cast<int>(k);
            if (Distance(q, m2, 2) < 1e-12)
                k2 = static_cast<int>(k);
        }
        EXPECT_GE(k1, 0);
        EXPECT_EQ(std::abs(k1 - k2), 10);
        const int te = CNominalSection::kTeWindow;
        double a[2], b[2];
        ProfilePoint(s, s.m_windowStart[te], a);
        ProfilePoint(s, s.m_windowEnd[te], b);
        EXPECT_LT(std::min(Distance(a, c1, 2), Distance(a, c2, 2)), 1e-4);
        EXPECT_LT(std::min(Distance(b, c1, 2), Distance(b, c2, 2)), 1e-4);
        EXPECT_GT(Distance(a, b, 2), 0.9 * Distance(c1, c2, 2));
        EXPECT_NEAR(s.m_tePoint[0], 0.95, 0.002);
        EXPECT_EQ(nte, 0);
        EXPECT_EQ(nle, 0);  // no nose point: a point circle there too
        double start[2], end[2];
        CamberEnds(s, start, end);
        EXPECT_GT(GapToProfile(s, end), 0.004);
        EXPECT_LT(end[0], 0.95);

        // The same tail SQUARE: the camber line takes centres from the TE window.
        CNominalSection q;
        r.tailType = kSquare;
        ASSERT_EQ(TracedBuild(q, shape, order, r, nle, nte), 1);
        EXPECT_GT(nte, 1);
    }
}

TEST_F(NominalSectionEdges, ThicknessOverExplicitRangesWithPartialEnds)
{
    // A PARTIAL end measures the camber-line thickness over the camber line's and
    // the side's own ranges (the camber line's ends not trimmed); the record keeps
    // the smaller of the two values. A SQUARE end measures over the whole curves.
    const SectionShape shape = SquaredNaca(2412, 60, 0.0, 0.95, 0, 0);
    const int n = shape.Count();
    for (int type : {kPartial, kSquare}) {
        SCOPED_TRACE(type == kPartial ? "partial" : "square");
        Ranges r;
        r.tailP1 = n - 1;
        r.tailP2 = 0;
        r.tailType = type;
        CNominalSection s;
        ASSERT_EQ(Build(s, shape, FileOrder{3, false}, r), 1);
        const CCurve* m = s.GetMeanCamberLine();
        const auto value = [&](int w, double* p) {
            const CCurve* side = s.GetWindow(w);
            if (type == kPartial)
                return m->MaxNormalDistance(side, p, 1, nullptr, m->GetStartParam(),
                                            m->GetEndParam(), side->GetStartParam(),
                                            side->GetEndParam());
            return m->MaxNormalDistance(side, p, 1, nullptr, 0, 0, 0, 0);
        };
        double pa[2], pb[2];
        const double ra = value(CNominalSection::kSideA, pa);
        const double rb = value(CNominalSection::kSideB, pb);
        ASSERT_NE(ra, rb);
        const double* p = ra <= rb ? pa : pb;
        EXPECT_EQ(s.m_maxThickness[2], std::min(ra, rb));
        EXPECT_EQ(s.m_maxThickness[0], p[0]);
        EXPECT_EQ(s.m_maxThickness[1], p[1]);
    }
}

TEST_F(NominalSectionEdges, SquaredRangeWithPointsOnItsFace)
{
    // Corners 118 and 0 with three face points between: nothing is generated, the
    // TE is the middle point of the range and its window is cut at TE size inward.
    const SectionShape shape = SquaredNaca(2412, 60, 0.0, 0.95, 0, 3);
    const int n = shape.Count();
    ASSERT_EQ(n, 122);
    double c1[2], c2[2];
    ShapePoint(shape, 118, c1);
    ShapePoint(shape, 0, c2);
    for (FileOrder order : {FileOrder{0, false}, FileOrder{0, true}, FileOrder{100, false}}) {
        for (int type : {kSquare, kPartial}) {
            SCOPED_TRACE(std::to_string(order.first) + (order.clockwise ? " clockwise" : "") +
                         " type " + std::to_string(type));
            Ranges r;
            r.tailP1 = 0;
            r.tailP2 = 118;
            r.tailType = type;
            CNominalSection s;
            ASSERT_EQ(Build(s, shape, order, r, 0.03, 0.02), 1);
            ExpectSoundModel(s, "face points");
            EXPECT_EQ(s.m_orderedX.size(), static_cast<size_t>(n));
            EXPECT_EQ(s.m_teIndex, order.FileIndex(120, n));
            EXPECT_LT(LineGap(c1, c2, s.m_tePoint), 1e-5);
            for (double t : {s.m_windowStart[CNominalSection::kTeWindow],
                             s.m_windowEnd[CNominalSection::kTeWindow]}) {
                double p[2];
                ProfilePoint(s, t, p);
                EXPECT_NEAR(LineGap(c1, c2, p), 0.02, 1e-4);
            }
        }
    }
}

TEST_F(NominalSectionEdges, NoseRangeAcrossTheListsEnd)
{
    // 110 points, the squared nose from point number 100 to 110 and on from 1 to 5
    // (0-based 99 .. 4): in either order the range is taken the short way round
    // and the LE is point number 107.
    const SectionShape shape = SquaredNaca(2412, 48, 0.03, 0.95, 14, 0);
    const int n = shape.Count();
    ASSERT_EQ(n, 110);
    const FileOrder order{58, false};
    ASSERT_EQ(order.FileIndex(47, n), 99);
    ASSERT_EQ(order.FileIndex(62, n), 4);
    for (bool swapped : {false, true}) {
        SCOPED_TRACE(swapped ? "4, 99" : "99, 4");
        Ranges r;
        r.noseP1 = swapped ? 62 : 47;
        r.noseP2 = swapped ? 47 : 62;
        r.noseType = kSquare;
        CNominalSection s;
        ASSERT_EQ(Build(s, shape, order, r), 1);
        ExpectSoundModel(s, "nose across the end");
        EXPECT_EQ(s.m_leIndex, 106);
        EXPECT_EQ(s.m_orderedX.size(), static_cast<size_t>(n));
        EXPECT_NEAR(s.m_lePoint[0], 0.03, 1e-4);
        EXPECT_NEAR(s.m_tePoint[0], 0.95, 0.01);
    }
}

TEST_F(NominalSectionEdges, BothEndsSquaredOnNeighbouringCorners)
{
    const SectionShape shape = SquaredNaca(2412, 60, 0.03, 0.95, 0, 0);
    const int n = shape.Count();
    double n1[2], n2[2], t1[2], t2[2];
    ShapePoint(shape, 59, n1);
    ShapePoint(shape, 60, n2);
    ShapePoint(shape, n - 1, t1);
    ShapePoint(shape, 0, t2);
    for (FileOrder order : {FileOrder{0, false}, FileOrder{30, true}}) {
        SCOPED_TRACE(order.clockwise ? "clockwise" : "counter-clockwise");
        Ranges r;
        r.noseP1 = 60;
        r.noseP2 = 59;
        r.tailP1 = 0;
        r.tailP2 = n - 1;
        r.noseType = r.tailType = kSquare;
        CNominalSection s;
        ASSERT_EQ(Build(s, shape, order, r), 1);
        ExpectSoundModel(s, "both squared");
        EXPECT_EQ(s.m_orderedX.size(), static_cast<size_t>(n + 38));
        ExpectGeneratedEnd(s, n1, n2);
        ExpectGeneratedEnd(s, t1, t2);
        EXPECT_LT(LineGap(n1, n2, s.m_lePoint), 1e-5);
        EXPECT_LT(LineGap(t1, t2, s.m_tePoint), 1e-5);
        EXPECT_NEAR(s.m_lePoint[1], 0.5 * (n1[1] + n2[1]), 0.002);
        EXPECT_NEAR(s.m_tePoint[1], 0.5 * (t1[1] + t2[1]), 0.002);
    }
}

TEST_F(NominalSectionEdges, GeneratedPointsCarryTheirKValues)
{
    // k of the 19 generated points from those of the point before corner 1, the
    // corners and the point after corner 2; 0 on the middle three of the face.
    const SectionShape shape = SquaredNaca(2412, 60, 0.0, 0.95, 0, 0);
    const int n = shape.Count();
    for (FileOrder order : {FileOrder{0, false}, FileOrder{0, true}, FileOrder{n - 1, false}}) {
        SCOPED_TRACE(order.clockwise ? "clockwise" : "counter-clockwise");
        Ranges r;
        r.tailP1 = 0;
        r.tailP2 = n - 1;
        r.tailType = kSquare;
        CNominalSection s;
        ASSERT_EQ(Build(s, shape, order, r, 0.03, 0.03, 1), 1);
        ASSERT_EQ(s.m_orderedK.size(), static_cast<size_t>(n + 19));
        // Corner 1 comes first in file order (the short way round).
        const int f0 = order.FileIndex(0, n), f1 = order.FileIndex(n - 1, n);
        const int p1 = (f0 + 1) % n == f1 ? f0 : f1;
        const int p2 = p1 == f0 ? f1 : f0;
        const auto kOf = [&](int f) { return 0.1 + 0.001 * order.ShapeIndex((f + n) % n, n); };
        const double k0 = kOf(p1 - 1), k1 = kOf(p1), k2 = kOf(p2), k3 = kOf(p2 + 1);
        double c1[2], c2[2];
        ShapePoint(shape, order.ShapeIndex(p1, n), c1);
        ShapePoint(shape, order.ShapeIndex(p2, n), c2);
        const int at1 = OrderedPosition(s, c1), at2 = OrderedPosition(s, c2);
        ASSERT_GE(at1, 0);
        ASSERT_GE(at2, 0);
        const int step = at2 > at1 ? 1 : -1;  // generated order or reversed
        const int g0 = at1 - 4 * step;
        for (int g = 0; g < 19; ++g) {
            double expected;
            if (g <= 3)
                expected = k1 - 0.05 * (4 - g) * (k1 - k0);
            else if (g == 4)
                expected = k1;
            else if (g <= 8)
                expected = k1 * (8 - g) / 4.0;
            else if (g == 9)
                expected = 0.0;
            else if (g <= 13)
                expected = k2 * (g - 10) / 4.0;
            else if (g == 14)
                expected = k2;
            else
                expected = k2 + 0.05 * (g - 14) * (k3 - k2);
            EXPECT_DOUBLE_EQ(s.m_orderedK[static_cast<size_t>(g0 + step * g)], expected) << g;
        }
        EXPECT_EQ(s.m_orderedK[static_cast<size_t>(g0 + step * 8)], 0.0);
        EXPECT_EQ(s.m_orderedK[static_cast<size_t>(g0 + step * 10)], 0.0);
    }
}

TEST_F(NominalSectionEdges, EdgeCurvesOfTheCamberLine)
{
    // A round nose range: without FORCE the camber line starts inside the nose at
    // the centres found in the LE window; with FORCE it starts at the LE point (a
    // circle of radius 1 about it hands over its centre). A tail range alone gives
    // the nose a point circle: the camber line starts inside the nose.
    const SectionShape shape = SquaredNaca(2412, 60, 0.0, 0.95, 0, 0);
    const int n = shape.Count();
    for (FileOrder order : {FileOrder{0, false}, FileOrder{0, true}}) {
        SCOPED_TRACE(order.clockwise ? "clockwise" : "counter-clockwise");
        // A round range runs forward in the file from its first number.
        Ranges r;
        r.noseP1 = order.clockwise ? 61 : 57;
        r.noseP2 = order.clockwise ? 57 : 61;
        int nle = 0, nte = 0;
        CNominalSection plain;
        ASSERT_EQ(TracedBuild(plain, shape, order, r, nle, nte), 1);
        ExpectSoundModel(plain, "round nose range");
        EXPECT_EQ(plain.m_leIndex, order.FileIndex(59, n));
        EXPECT_GT(nle, 1);
        double start[2], end[2];
        CamberEnds(plain, start, end);
        EXPECT_GT(GapToProfile(plain, start), 0.005);
        EXPECT_LT(start[0], end[0]);

        // FORCE: the circle's centre is the camber line's first point, and the
        // camber line still runs from the nose to the tail.
        r.flags = 1;
        CNominalSection forced;
        ASSERT_EQ(TracedBuild(forced, shape, order, r, nle, nte), 1);
        ExpectSoundModel(forced, "round nose range with FORCE");
        EXPECT_EQ(nle, 1);
        CamberEnds(forced, start, end);
        EXPECT_LT(std::hypot(start[0], start[1]), 1e-9);
        EXPECT_GT(end[0], 0.9);
        EXPECT_LT(std::hypot(forced.m_lePoint[0], forced.m_lePoint[1]), 1e-6);

        // No nose point: a point circle, nothing from inside the nose.
        Ranges tailOnly;
        tailOnly.tailP1 = n - 1;
        tailOnly.tailP2 = 0;
        tailOnly.tailType = kSquare;
        tailOnly.flags = 1;
        CNominalSection noNose;
        ASSERT_EQ(TracedBuild(noNose, shape, order, tailOnly, nle, nte), 1);
        ExpectSoundModel(noNose, "no nose point");
        EXPECT_EQ(nle, 0);
        CamberEnds(noNose, start, end);
        EXPECT_GT(GapToProfile(noNose, start), 0.005);
        EXPECT_LT(start[0], end[0]);
    }
}

TEST_F(NominalSectionEdges, RefusedPointNumbers)
{
    const SectionShape shape = SquaredNaca(2412, 60, 0.0, 0.95, 0, 0);
    const int n = shape.Count();
    struct Case {
        Ranges r;
        int message;
        std::string text;
    };
    const auto ranges = [](int np1, int np2, int nt, int tp1, int tp2, int tt) {
        Ranges r;
        r.noseP1 = np1;
        r.noseP2 = np2;
        r.noseType = nt;
        r.tailP1 = tp1;
        r.tailP2 = tp2;
        r.tailType = tt;
        return r;
    };
    const Case cases[] = {
        {ranges(59, 59, kSquare, -1, -1, 0), 10046, FormatMessage(10046, {"E7"})},
        {ranges(-1, -1, 0, 3, 3, kPartial), 10047, FormatMessage(10047, {"E7"})},
        {ranges(57, n, kSquare, -1, -1, 0), 10042,
         FormatMessage(10042, {"E7", std::to_string(n + 1), std::to_string(n)})},
        {ranges(-1, -1, 0, n + 40, 0, kSquare), 10042,
         FormatMessage(10042, {"E7", std::to_string(n + 41), std::to_string(n)})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        m_sink.shown.clear();
        CMatrix points = SectionPoints(shape, FileOrder{});
        CNominalSection s;
        s.m_name = std::string("E7");
        s.Init(n, 0, 0, 1);
        EXPECT_EQ(s.BuildModelFromEdgeRanges(points, c.r.noseP1, c.r.noseP2, c.r.tailP1, c.r.tailP2,
                                             static_cast<int16_t>(c.r.noseType),
                                             static_cast<int16_t>(c.r.tailType), 0.03, 0.03, 0),
                  0);
        ASSERT_EQ(m_sink.shown.size(), 1u);
        EXPECT_EQ(m_sink.shown[0].id, c.message);
        EXPECT_EQ(m_sink.shown[0].text, c.text);
        EXPECT_NE(m_sink.shown[0].text.find("E7"), std::string::npos);
        EXPECT_EQ(s.GetProfile(), nullptr);
        // The list handed over is untouched.
        CMatrix original = SectionPoints(shape, FileOrder{});
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(points[i][0], original[i][0]);
    }

    // Two equal numbers without a mode word: a round range of one point.
    Ranges round;
    round.noseP1 = round.noseP2 = 59;
    round.tailP1 = n - 1;
    round.tailP2 = 0;
    round.tailType = kSquare;
    m_sink.shown.clear();
    CNominalSection s;
    ASSERT_EQ(Build(s, shape, FileOrder{}, round), 1);
    EXPECT_TRUE(m_sink.shown.empty());
    EXPECT_EQ(s.m_leIndex, 59);
    ExpectSoundModel(s, "one-point round range");
}

TEST_F(NominalSectionEdges, NoseGivenByOnePointBesideATailRange)
{
    // A nose with one usable point number takes that point as its LE, with or
    // without a mode word, and its LE window feeds the camber line; a nose whose
    // only number is the second one is found by curvature and ends the camber
    // line in a point circle.
    const SectionShape shape = SquaredNaca(2412, 60, 0.0, 0.95, 0, 0);
    const int n = shape.Count();
    struct Case {
        int p1, p2, type;
        int le;  // shape index of the LE point
        bool window;
    };
    const Case cases[] = {{56, -1, 0, 56, true},
                          {56, -1, kSquare, 56, true},
                          {56, -1, kPartial, 56, true},
                          {-1, 56, kSquare, 59, false}};
    for (FileOrder order : {FileOrder{0, false}, FileOrder{9, true}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.p1) + " " + std::to_string(c.p2) + " type " +
                         std::to_string(c.type) + (order.clockwise ? " clockwise" : ""));
            Ranges r;
            r.noseP1 = c.p1;
            r.noseP2 = c.p2;
            r.noseType = c.type;
            r.tailP1 = n - 1;
            r.tailP2 = 0;
            r.tailType = kSquare;
            m_sink.shown.clear();
            CNominalSection s;
            int nle = 0, nte = 0;
            ASSERT_EQ(TracedBuild(s, shape, order, r, nle, nte), 1);
            EXPECT_TRUE(m_sink.shown.empty());
            ExpectSoundModel(s, "one nose point");
            EXPECT_EQ(s.m_orderedX.size(), static_cast<size_t>(n + 19));
            if (c.window) {
                EXPECT_EQ(s.m_leIndex, order.FileIndex(c.le, n));
                EXPECT_GT(nle, 1);
            } else {
                EXPECT_LE(std::abs(order.ShapeIndex(s.m_leIndex, n) - c.le), 1);
                EXPECT_EQ(nle, 0);
            }
        }
    }
}

TEST_F(NominalSectionEdges, EndNumbersNamingTheDroppedClosingPoint)
{
    // The list starts at the middle of the tail's face and repeats that point at
    // its end; the TAIL line names the repeat (number 123 of 123), the nose is a
    // round range. The repeat is dropped and the tail is point 0.
    const SectionShape shape = SquaredNaca(2412, 60, 0.0, 0.95, 0, 3);
    const int n = shape.Count();
    const FileOrder order{120, false};
    CMatrix listed = SectionPoints(shape, order);
    CMatrix points(n + 1, 8);
    for (int i = 0; i <= n; ++i)
        for (int c = 0; c < 8; ++c)
            points[i][c] = listed[i % n][c];
    for (int single : {0, 1}) {
        SCOPED_TRACE(single ? "tail point" : "tail range ending on the repeat");
        CMatrix copy(n + 1, 8);
        for (int i = 0; i <= n; ++i)
            for (int c = 0; c < 8; ++c)
                copy[i][c] = points[i][c];
        CNominalSection s;
        s.m_name = std::string("R");
        s.Init(n + 1, 0, 0, 1);
        const int tailP1 = single ? n : n - 1;
        const int tailP2 = single ? -1 : n;
        ASSERT_EQ(s.BuildModelFromEdgeRanges(copy, order.FileIndex(57, n), order.FileIndex(61, n),
                                             tailP1, tailP2, 0, 0, 0.03, 0.03, 0),
                  1);
        EXPECT_EQ(s.m_pointCount, n);
        EXPECT_EQ(s.m_x.size(), static_cast<size_t>(n));
        EXPECT_EQ(s.m_teIndex, single ? 0 : n - 1);
        EXPECT_EQ(s.m_leIndex, order.FileIndex(59, n));
        ExpectSoundModel(s, "dropped closing point");
        EXPECT_NEAR(s.m_tePoint[0], 0.95, 0.002);
    }
}

}  // namespace nominal_section_edges_test
