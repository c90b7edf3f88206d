// The section model for noses and tails given as single points or not at all,
// built on analytic NACA sections whose nose, tail and thickness are known.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "SectionTestShapes.h"
#include "datafiles/NominalSection.h"
#include "geometry/Matrix.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/Settings.h"
#include "platform/TextFile.h"

namespace nominal_section_model_test {

namespace {

enum class Ends { None, Nose, NoseAndTail, TailOnly };

const char* EndsName(Ends e)
{
    switch (e) {
    case Ends::None:
        return "no ends";
    case Ends::Nose:
        return "nose";
    case Ends::NoseAndTail:
        return "nose and tail";
    default:
        return "tail only";
    }
}

struct Built {
    CNominalSection section;
    int result = 0;
    int warning = -1;
};

// Builds a section of the shape's points in the given order.
void Build(Built& b, const SectionShape& shape, FileOrder order, const double* nose,
           const double* tail, double leChange = 0.05, double teChange = 0.02, int vectors = 0)
{
    CMatrix points = SectionPoints(shape, order);
    b.section.m_name = std::string("S1");
    b.section.Init(shape.Count(), vectors, 0, 1);
    b.result = b.section.BuildModel(points, nose, tail, leChange, teChange, 0, b.warning);
}

bool TraceLines(const std::string& text)
{
    std::string log;
    ReadFileBytes(GetTraceLogPath(), log);
    return log.find(text) != std::string::npos;
}

}  // namespace

TEST(NominalSectionModel, NacaSectionsInEitherOrderWithAnyEnds)
{
    // Symmetric and cambered sections, their points counter-clockwise or clockwise
    // and starting at the tail or elsewhere, with every kind of single-point end:
    // the profile runs counter-clockwise through the points, the edge points land
    // on the nose and the tail, the thickness is the section's.
    for (double camber : {0.0, 0.04}) {
        const CNacaSection naca(camber, 0.4, 0.12);
        const SectionShape shape = RoundNaca(naca, 160);
        const double noseTip[3] = {0.0, 0.0, 1.5};
        double tailTip[3] = {0.0, 0.0, 1.5};
        naca.Point(naca.TeParam(), tailTip);
        const double thickness = NacaMaxThickness(naca);
        for (FileOrder order : {FileOrder{0, false}, FileOrder{0, true}, FileOrder{37, false},
                                FileOrder{101, true}}) {
            for (Ends ends : {Ends::None, Ends::Nose, Ends::NoseAndTail, Ends::TailOnly}) {
                const std::string what = "camber " + std::to_string(camber) + " first " +
                                         std::to_string(order.first) +
                                         (order.clockwise ? " clockwise, " : " counter-clockwise, ") +
                                         EndsName(ends);
                SCOPED_TRACE(what);
                const bool nose = ends == Ends::Nose || ends == Ends::NoseAndTail;
                const bool tail = ends == Ends::NoseAndTail || ends == Ends::TailOnly;
                Built b;
                Build(b, shape, order, nose ? noseTip : nullptr, tail ? tailTip : nullptr);
                const CNominalSection& s = b.section;
                ASSERT_EQ(b.result, 1);
                EXPECT_EQ(b.warning, 0);
                EXPECT_EQ(s.m_pointCount, 160);
                ExpectSoundModel(s, what);

                // File-order arrays as given, the fit input in profile order.
                CMatrix points = SectionPoints(shape, order);
                ASSERT_EQ(s.m_x.size(), 160u);
                for (int i = 0; i < 160; ++i) {
                    EXPECT_EQ(s.m_x[static_cast<size_t>(i)], points[i][0]);
                    EXPECT_EQ(s.m_y[static_cast<size_t>(i)], points[i][1]);
                    EXPECT_EQ(s.m_zs[static_cast<size_t>(i)], 1.5);
                }
                EXPECT_TRUE(s.m_i.empty() && s.m_k.empty() && s.m_a.empty());
                EXPECT_EQ(s.m_orderedX.size(), 160u);

                // Edge points on the nose and the tail; the LE in the first half of
                // the profile's parameter, the TE in the second.
                EXPECT_LT(Distance(s.m_lePoint, noseTip, 2), 5e-4);
                EXPECT_LT(Distance(s.m_tePoint, tailTip, 2), 5e-4);
                const double P = s.m_period;
                EXPECT_LT(s.GetWindow(CNominalSection::kLeWindow)->GetRefParam(), P / 2);
                EXPECT_GT(s.GetWindow(CNominalSection::kTeWindow)->GetRefParam(), P / 2);

                // Maximum thickness: the value and where it lies (at 30 % of the chord).
                EXPECT_NEAR(s.m_maxThickness[2], thickness, 2e-4);
                EXPECT_NEAR(s.m_maxThickness[0], 0.3, 0.02);
                EXPECT_NEAR(s.m_maxThickness[1], naca.Camber(0.3), 0.005);

                // The camber line runs from the nose to the tail along the section's.
                double start[2], end[2];
                CamberEnds(s, start, end);
                EXPECT_LT(start[0], 0.05);
                EXPECT_GT(end[0], 0.95);
                EXPECT_NEAR(start[1], naca.Camber(start[0]), 0.002);
                EXPECT_NEAR(end[1], naca.Camber(end[0]), 0.002);
            }
        }
    }
}

TEST(NominalSectionModel, WithoutChangeDistances)
{
    // No CHANGES line: both change distances 0. The first pass sizes the edge
    // windows from the edge circles, the second cuts through the edge points
    // themselves; the edge windows must not collapse.
    const CNacaSection naca(0.04, 0.4, 0.12);
    const SectionShape shape = RoundNaca(naca, 160);
    const double noseTip[3] = {0.0, 0.0, 0.0};
    double tailTip[3] = {0.0, 0.0, 0.0};
    naca.Point(naca.TeParam(), tailTip);
    for (bool ends : {false, true}) {
        Built b;
        Build(b, shape, FileOrder{11, ends}, ends ? noseTip : nullptr, ends ? tailTip : nullptr, 0.0,
              0.0);
        ASSERT_EQ(b.result, 1);
        ExpectSoundModel(b.section, ends ? "nose and tail" : "no ends");
        const CNominalSection& s = b.section;
        EXPECT_GT(s.m_windowEnd[CNominalSection::kLeWindow] - s.m_windowStart[CNominalSection::kLeWindow],
                  0.01);
        EXPECT_LT(Distance(s.m_lePoint, noseTip, 2), 5e-4);
        EXPECT_LT(Distance(s.m_tePoint, tailTip, 2), 5e-4);
        EXPECT_NEAR(s.m_maxThickness[2], NacaMaxThickness(naca), 2e-4);
    }
}

TEST(NominalSectionModel, LastPointRepeatingTheFirstIsDropped)
{
    const CNacaSection naca(0.02, 0.4, 0.12);
    SectionShape shape = RoundNaca(naca, 120);
    shape.x.push_back(shape.x[0] + 4e-7);
    shape.y.push_back(shape.y[0]);
    Built b;
    Build(b, shape, FileOrder{}, nullptr, nullptr);
    ASSERT_EQ(b.result, 1);
    EXPECT_EQ(b.section.m_pointCount, 120);
    EXPECT_EQ(b.section.m_x.size(), 120u);
    EXPECT_EQ(b.section.m_orderedX.size(), 120u);
    ExpectSoundModel(b.section, "closing point");

    // Farther apart than 0.000001: a point of its own.
    shape.x.back() = shape.x[0] + 2e-6;
    Built c;
    Build(c, shape, FileOrder{}, nullptr, nullptr);
    EXPECT_EQ(c.section.m_pointCount, 121);
}

TEST(NominalSectionModel, WithoutEndsTheRounderEndIsTheLeadingEdge)
{
    // The nose has no point of its own: its two nearest points lie across it, so
    // that the three points there are the tightest of the section and the tail
    // search starts at the nose; the five-point circles then give the nose back.
    const CNacaSection naca(0.0, 0.4, 0.12);
    const SectionShape dense = RoundNaca(naca, 200);
    const double rLE = 1.1019 * 0.12 * 0.12;
    SectionShape shape;
    for (int i = 0; i < dense.Count(); ++i) {
        const bool upper = i < dense.Count() / 2;
        if (dense.x[static_cast<size_t>(i)] < rLE + 0.004)
            continue;
        shape.x.push_back(dense.x[static_cast<size_t>(i)]);
        shape.y.push_back(dense.y[static_cast<size_t>(i)]);
        if (upper && dense.x[static_cast<size_t>(i + 1)] < rLE + 0.004) {
            // Two points straight across the nose circle's centre.
            shape.x.push_back(rLE);
            shape.y.push_back(naca.Thickness(rLE));
            shape.x.push_back(rLE);
            shape.y.push_back(-naca.Thickness(rLE));
        }
    }
    for (bool clockwise : {false, true}) {
        Built b;
        Build(b, shape, FileOrder{5, clockwise}, nullptr, nullptr);
        ASSERT_EQ(b.result, 1);
        EXPECT_LT(b.section.m_lePoint[0], 0.01);
        EXPECT_GT(b.section.m_tePoint[0], 0.98);
        ExpectSoundModel(b.section, clockwise ? "clockwise" : "counter-clockwise");
    }
}

TEST(NominalSectionModel, TailSearchTakesAZeroCurvatureAtItsWord)
{
    // A section with a flat lower side running into a wedge tail: the three points
    // upper side, tip, lower side hold a right angle at the last, so the circle
    // through them has its centre on the first chord and the tail search meets a
    // curvature of 0. The tail is then the tip.
    SectionShape shape;
    const auto add = [&](double x, double y) {
        shape.x.push_back(x);
        shape.y.push_back(y);
    };
    for (int i = 0; i <= 50; ++i)  // lower side, nose to tail
        add(0.25 + 0.05 * i, 0.0);
    add(3.0, 0.0);  // the tip
    for (int i = 0; i <= 50; ++i)  // upper side, tail to nose
        add(2.75 - 0.05 * i, 0.25);
    for (int i = 1; i < 12; ++i) {  // the round nose
        const double a = kSectionPi / 2 + kSectionPi * i / 12;
        add(0.25 + 0.125 * std::cos(a), 0.125 + 0.125 * std::sin(a));
    }
    // Clockwise the tip's triple is upper side, tip, lower side.
    const int n = shape.Count();
    const FileOrder order{51, true};
    CMatrix points = SectionPoints(shape, order);
    const int tip = 0;
    const int j = (tip + n - 1) % n;
    ASSERT_EQ(points[tip][0], 3.0);
    ASSERT_EQ(ChordCentreDistance(points[j], points[tip], points[tip + 1]), 0.0);

    Built b;
    const double nose[3] = {0.125, 0.125, 0.0};
    Build(b, shape, order, nose, nullptr, 0.05, 0.05);
    EXPECT_EQ(b.section.m_teIndex, tip);
    EXPECT_GT(b.section.m_tePoint[0], 2.9);
    EXPECT_EQ(b.result, 1);
}

TEST(NominalSectionModel, OrientationWordsChooseSideA)
{
    // "+Y": side A is the side lying towards +y of side B; "-Y" the other one.
    // A section turned by a quarter (its upper side towards -x) does the same for
    // "+X" and "-X".
    const CNacaSection naca(0.04, 0.4, 0.12);
    const SectionShape shape = RoundNaca(naca, 160);
    SectionShape turned;
    for (int i = 0; i < shape.Count(); ++i) {
        turned.x.push_back(-shape.y[static_cast<size_t>(i)]);
        turned.y.push_back(shape.x[static_cast<size_t>(i)]);
    }
    struct Case {
        const SectionShape* shape;
        int orientation;
        int axis;       // the coordinate compared
        double sign;    // side A minus side B has this sign
    };
    const Case cases[] = {{&shape, 3, 1, 1.0}, {&shape, 4, 1, -1.0}, {&turned, 1, 0, 1.0},
                          {&turned, 2, 0, -1.0}};
    for (const Case& c : cases) {
        for (bool clockwise : {false, true}) {
            SCOPED_TRACE("orientation " + std::to_string(c.orientation) +
                         (clockwise ? " clockwise" : ""));
            Built b;
            b.section.m_orientation = c.orientation;
            Build(b, *c.shape, FileOrder{20, clockwise}, nullptr, nullptr);
            ASSERT_EQ(b.result, 1);
            ExpectSoundModel(b.section, "orientation");
            double a[2], bb[2];
            WindowMiddle(b.section, CNominalSection::kSideA, a);
            WindowMiddle(b.section, CNominalSection::kSideB, bb);
            EXPECT_GT(c.sign * (a[c.axis] - bb[c.axis]), 0.05);
        }
    }
}

TEST(NominalSectionModel, WarningWhenPointVectorsTurnOver)
{
    const CNacaSection naca(0.02, 0.4, 0.12);
    const SectionShape shape = RoundNaca(naca, 120);
    const int n = shape.Count();
    // Outward normals of the counter-clockwise points, with a small k.
    const auto fill = [&](CMatrix& points, int flipped, bool zero) {
        for (int i = 0; i < n; ++i) {
            const int a = (i + n - 1) % n, c = (i + 1) % n;
            const double d[2] = {points[c][0] - points[a][0], points[c][1] - points[a][1]};
            double v[2] = {d[1], -d[0]};
            Normalize(v, v, 2);
            const double s = i == flipped ? -1.0 : 1.0;
            points[i][3] = zero ? 0.0 : s * v[0];
            points[i][4] = zero ? 0.0 : s * v[1];
            points[i][5] = 0.01;
        }
    };
    for (int flipped : {-1, 40}) {
        for (bool zero : {false, true}) {
            CMatrix points = SectionPoints(shape, FileOrder{});
            fill(points, flipped, zero);
            CNominalSection s;
            s.m_name = std::string("V");
            s.Init(n, 1, 0, 1);
            int warning = -1;
            ASSERT_EQ(s.BuildModel(points, nullptr, nullptr, 0.05, 0.02, 0, warning), 1);
            EXPECT_EQ(warning, flipped >= 0 && !zero ? 1 : 0) << flipped << " " << zero;
            // With vectors the fit carries k and the file arrays keep i, j, k.
            EXPECT_EQ(s.m_orderedK.size(), static_cast<size_t>(n));
            ASSERT_EQ(s.m_k.size(), static_cast<size_t>(n));
            EXPECT_EQ(s.m_i[5], points[5][3]);
            EXPECT_EQ(s.m_k[5], 0.01);
        }
    }
}

TEST(NominalSectionModel, ThicknessIsTheSmallerOfTheTwoCamberLineValues)
{
    // Twice the largest normal distance from the camber line to side A and to
    // side B: the record keeps the smaller value with its point.
    const CNacaSection naca(0.06, 0.3, 0.15);
    const SectionShape shape = RoundNaca(naca, 160);
    for (FileOrder order : {FileOrder{0, false}, FileOrder{40, true}}) {
        Built b;
        Build(b, shape, order, nullptr, nullptr);
        ASSERT_EQ(b.result, 1);
        const CNominalSection& s = b.section;
        const CCurve* m = s.GetMeanCamberLine();
        double pa[2], pb[2];
        const double ra = m->MaxNormalDistance(s.GetWindow(CNominalSection::kSideA), pa, 1, nullptr,
                                               0, 0, 0, 0);
        const double rb = m->MaxNormalDistance(s.GetWindow(CNominalSection::kSideB), pb, 1, nullptr,
                                               0, 0, 0, 0);
        ASSERT_NE(ra, rb);
        const double* p = ra <= rb ? pa : pb;
        EXPECT_EQ(s.m_maxThickness[2], std::min(ra, rb));
        EXPECT_EQ(s.m_maxThickness[0], p[0]);
        EXPECT_EQ(s.m_maxThickness[1], p[1]);
    }
}

TEST(NominalSectionModel, FailedCamberLineFailsTheBuildAndKeepsTheSideThickness)
{
    // 40 camber points leave none for the body between the edges.
    ASSERT_TRUE(SetSettingInt("Sorvi", "NominalMCLPoints", 40));
    const CNacaSection naca(0.02, 0.4, 0.12);
    Built b;
    Build(b, RoundNaca(naca, 120), FileOrder{}, nullptr, nullptr);
    ASSERT_TRUE(SetSettingInt("Sorvi", "NominalMCLPoints", 75));
    EXPECT_EQ(b.result, 0);
    EXPECT_EQ(b.section.GetMeanCamberLine(), nullptr);
    ASSERT_NE(b.section.GetProfile(), nullptr);
    // Measured between the sides, which end at the edge windows.
    EXPECT_NEAR(b.section.m_maxThickness[2], NacaMaxThickness(naca), 0.01);
}

TEST(NominalSectionModel, TooFewPointsAreRefused)
{
    DeleteTraceLog();
    SectionShape shape;
    for (int i = 0; i < 4; ++i) {
        shape.x.push_back(std::cos(i * 1.5));
        shape.y.push_back(std::sin(i * 1.5));
    }
    Built b;
    Build(b, shape, FileOrder{}, nullptr, nullptr);
    EXPECT_EQ(b.result, 0);
    EXPECT_EQ(b.section.GetProfile(), nullptr);
    EXPECT_TRUE(TraceLines("Section S1: too few points (4) for a model"));

    // A point count above the rows of the list is not read beyond them.
    CMatrix points = SectionPoints(shape, FileOrder{});
    CNominalSection s;
    s.Init(400, 0, 0, 1);
    int warning = 0;
    EXPECT_EQ(s.BuildModel(points, nullptr, nullptr, 0.0, 0.0, 0, warning), 0);
}

TEST(NominalSectionModel, PointCountAboveTheListsRowsIsRefused)
{
    // The list holds a whole section but fewer rows than the count says: neither
    // builder models a shortened section as if it were the one announced.
    const CNacaSection naca(0.02, 0.4, 0.12);
    const SectionShape shape = RoundNaca(naca, 120);
    for (bool ranges : {false, true}) {
        SCOPED_TRACE(ranges ? "edge ranges" : "single-point ends");
        DeleteTraceLog();
        CMatrix points = SectionPoints(shape, FileOrder{});
        CNominalSection s;
        s.m_name = std::string("C9");
        s.Init(125, 0, 0, 1);
        int warning = 0;
        const int result = ranges ? s.BuildModelFromEdgeRanges(points, 58, 62, -1, -1, 0, 0, 0.05,
                                                                0.02, 0)
                                  : s.BuildModel(points, nullptr, nullptr, 0.05, 0.02, 0, warning);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(s.GetProfile(), nullptr);
        EXPECT_TRUE(TraceLines("Section C9: 125 points announced, the list holds 120"));
    }
}

}  // namespace nominal_section_model_test
