// Edge points and edge circles of analytic sections: NACA sections whose edges
// are known, and a slot whose round ends have a known diameter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "airfoil/Sorvi.h"
#include "geometry/BestFit.h"
#include "geometry/Circle.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/Settings.h"
#include "platform/TextFile.h"
#include "tests/airfoil/MeasuredFixtures.h"

namespace section_edges_test {

namespace {

struct Edges {
    double le[2], te[2], leEnd[2], teEnd[2], leDir[2], teDir[2];
    double chord = 0, lePos = 0, tePos = 0;
};

Edges FindEdges(const CSection& s, int set, bool chord = true)
{
    Edges e;
    EXPECT_EQ(s.FindEdgePoints(set, e.le, e.te, e.leEnd, e.teEnd, e.leDir, e.teDir,
                               chord ? &e.chord : nullptr, chord ? &e.lePos : nullptr,
                               chord ? &e.tePos : nullptr),
              1);
    return e;
}

void ExpectNear2(const double* a, const double* b, double tol, const char* what)
{
    EXPECT_NEAR(a[0], b[0], tol) << what;
    EXPECT_NEAR(a[1], b[1], tol) << what;
}

// The camber line of another curve run backwards.
class CReversedCurve : public CMovedCurve {
public:
    explicit CReversedCurve(const CCurve* base) : CMovedCurve(base, CTransform(2), 0.0), m_base(base) {}
    int Evaluate(double* point, double t, double* d1, double*) const override
    {
        const int ok = m_base->Evaluate(point, GetStartParam() + GetEndParam() - t, d1, nullptr);
        if (d1) {
            d1[0] = -d1[0];
            d1[1] = -d1[1];
        }
        return ok;
    }

private:
    const CCurve* m_base;
};

TEST(SectionEdgePointsTest, NacaEdgesDirectionsAndChord)
{
    struct Case {
        const char* why;
        double camber;
    } const cases[] = {{"symmetric", 0.0}, {"cambered", 0.04}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CSorvi model(NacaMath("E", c.camber, 0.12));
        ASSERT_EQ(model.GetSectionCount(), 1) << model.GetErrorText();
        CSection& s = *model.GetSection(0);
        const Edges nom = FindEdges(s, 0);
        // The nose point of the file, and the tip of the round tail (radius 0.5 about
        // the camber line's end); the profile is a fit through the points.
        const double le[2] = {0.0, 0.0};
        ExpectNear2(nom.le, le, 0.01, "LE point");
        const double slope = std::atan(c.camber / (1 - 0.4) / (1 - 0.4) * 2 * (0.4 - 1.0));
        const double te[2] = {50 + 0.5 * std::cos(slope), 0.5 * std::sin(slope)};
        ExpectNear2(nom.te, te, 2e-3, "TE point");
        // Outward unit directions at camber-line ends lying inside the edges.
        for (const double* d : {nom.leDir, nom.teDir})
            EXPECT_NEAR(std::hypot(d[0], d[1]), 1.0, 1e-12);
        EXPECT_LT(nom.leDir[0], -0.95);
        EXPECT_GT(nom.teDir[0], 0.95);
        EXPECT_LT(std::hypot(nom.leEnd[0] - nom.le[0], nom.leEnd[1] - nom.le[1]), 2.0);
        EXPECT_LT(std::hypot(nom.teEnd[0] - nom.te[0], nom.teEnd[1] - nom.te[1]), 2.0);
        // The extremes along the chord direction, by brute force over the profile.
        const double k[2] = {(nom.te[0] - nom.le[0]) / Distance(nom.te, nom.le, 2),
                             (nom.te[1] - nom.le[1]) / Distance(nom.te, nom.le, 2)};
        double lo = 1e20, hi = -1e20;
        const CCurve* profile = s.GetProfile();
        for (int i = 0; i < 200000; ++i) {
            double p[2];
            profile->Evaluate(p, profile->GetStartParam() +
                                     (profile->GetEndParam() - profile->GetStartParam()) * i / 200000.0,
                              nullptr, nullptr);
            lo = std::min(lo, DotProduct(p, k, 2));
            hi = std::max(hi, DotProduct(p, k, 2));
        }
        EXPECT_NEAR(nom.chord, hi - lo, 1e-4);
        EXPECT_NEAR(nom.lePos, -lo, 1e-4);
        EXPECT_NEAR(nom.tePos, hi, 1e-4);

        // The measured set: the nominal one turned by 4 degrees and shifted.
        const CTransform motion = Motion(4.0, 3.0, -2.0);
        MakeMeasuredSet(s, motion, 0.0);
        const Edges mea = FindEdges(s, 1);
        double p[2];
        motion.Transform(nom.le, 1, p);
        ExpectNear2(mea.le, p, 1e-6, "moved LE point");
        motion.Transform(nom.te, 1, p);
        ExpectNear2(mea.te, p, 1e-6, "moved TE point");
        // The measured backoff (0.004) is larger: the directions differ by a little.
        motion.Transform(nom.leDir, 0, p);
        ExpectNear2(mea.leDir, p, 0.02, "moved LE direction");
        EXPECT_NEAR(mea.chord, nom.chord, 1e-3);
        // The origin moved the other way relative to the section.
        double shiftAlong[2];
        motion.Transform(k, 0, shiftAlong);
        EXPECT_NEAR(mea.lePos, nom.lePos - DotProduct(motion.m_offset, shiftAlong, 2), 1e-3);
    }
}

TEST(SectionEdgePointsTest, CamberLineFromTrailingToLeadingEdgeGivesTheSameEdges)
{
    CSorvi model(NacaMath("R", 0.04, 0.12, 20.0));
    CSection& s = *model.GetSection(0);
    for (const char* key : {"NomMclLEBackoff", "NomMclTEBackoff", "MeaMclLEBackoff", "MeaMclTEBackoff"})
        ASSERT_TRUE(SetSettingDouble("Sorvi", key, 0.002));
    MakeMeasuredSet(s, CTransform(2), 0.0);
    s.SetMeasuredCurve(CSection::kMeanCamber, new CReversedCurve(s.GetCurve(CSection::kMeanCamber)));
    const Edges forward = FindEdges(s, 0);
    const Edges reversed = FindEdges(s, 1);
    ExpectNear2(reversed.le, forward.le, 1e-9, "LE point");
    ExpectNear2(reversed.te, forward.te, 1e-9, "TE point");
    ExpectNear2(reversed.leEnd, forward.leEnd, 1e-9, "LE end");
    ExpectNear2(reversed.teEnd, forward.teEnd, 1e-9, "TE end");
    ExpectNear2(reversed.leDir, forward.leDir, 1e-9, "LE direction");
    ExpectNear2(reversed.teDir, forward.teDir, 1e-9, "TE direction");
    for (const char* key : {"NomMclLEBackoff", "NomMclTEBackoff"})
        ASSERT_TRUE(SetSettingDouble("Sorvi", key, 0.001));
    for (const char* key : {"MeaMclLEBackoff", "MeaMclTEBackoff"})
        ASSERT_TRUE(SetSettingDouble("Sorvi", key, 0.004));
}

TEST(SectionEdgePointsTest, WithoutReferenceParametersTheEdgesComeFromTheCamberLine)
{
    CSorvi model(NacaMath("Z", 0.0, 0.12));
    CSection& s = *model.GetSection(0);
    MakeMeasuredSet(s, CTransform(2), 0.0);
    // The LE window without its point: the ray along the camber line meets the nose tip.
    s.GetMeasuredCurve(CSection::kLeadingEdge)->SetRefParam(-1);
    // A square tail modelled as a zero-radius circle: its start point is the edge point.
    const double corner[3] = {50.0, 0.7, 0.0};  // a circle's centre has three values
    s.SetMeasuredCurve(CSection::kTrailingEdge, new CCircle(corner, corner, corner, 0.0));
    ASSERT_EQ(s.GetMeasuredCurve(CSection::kTrailingEdge)->GetType(), CCurve::kPointCircle);
    const Edges mea = FindEdges(s, 1, false);
    const double tip[2] = {0.0, 0.0};
    ExpectNear2(mea.le, tip, 1e-5, "LE point");
    ExpectNear2(mea.te, corner, 1e-12, "TE point");
    EXPECT_LT(mea.leDir[0], -0.95);
}

TEST(SectionEdgePointsTest, MissingCurveFails)
{
    CSorvi model(NacaMath("M", 0.0, 0.12));
    CSection& s = *model.GetSection(0);
    double out[2] = {7, 7};
    // No measured set yet.
    EXPECT_EQ(s.FindEdgePoints(1, out, out, out, out, out, out), 0);
    EXPECT_EQ(out[0], 7.0);
    EXPECT_EQ(s.GetEdgeThickness(2, 0, out, nullptr, nullptr, nullptr, nullptr, 1.0, nullptr), 0);
}

// The slot of radius 2: measured points offset 0.1 outward and moved.
class SlotEdgeTest : public ::testing::Test {
protected:
    static constexpr double kRadius = 2.0, kOffset = 0.1;
    // The profile is a spline fitted through the points: where the straight sides
    // meet the round ends it leaves the true circle by up to about 0.002.
    static constexpr double kFitTolerance = 0.006;
    void SetUp() override
    {
        m_model = std::make_unique<CSorvi>(SlotMath("SLOT", 30.0, kRadius));
        ASSERT_EQ(m_model->GetSectionCount(), 1) << m_model->GetErrorText();
        m_section = m_model->GetSection(0);
        MakeMeasuredSet(*m_section, m_motion, kOffset);
        const MeasuredPoints m = SampleMeasured(*m_section, 400);
        ASSERT_TRUE(m_section->EvaluateMeasuredPoints(m.x.data(), m.y.data(), 400));
    }
    const CTransform m_motion = Motion(-6.0, 1.5, 2.5);
    std::unique_ptr<CSorvi> m_model;
    CSection* m_section = nullptr;
};

TEST_F(SlotEdgeTest, AngleMethodsGiveTheEndDiameters)
{
    for (int edge : {2, 3})
        for (int method : {1, 2, 3}) {
            SCOPED_TRACE(testing::Message() << "edge " << edge << " method " << method);
            double mc[2], md = 0, nc[2], nd = 0;
            ASSERT_EQ(m_section->GetEdgeThickness(edge, method, mc, &md, nc, &nd, nullptr, 1.0, nullptr), 1);
            EXPECT_NEAR(md, 2 * (kRadius + kOffset), kFitTolerance);
            EXPECT_NEAR(nd, 2 * kRadius, kFitTolerance);
            const double centre[2] = {edge == 2 ? 0.0 : 30.0, 0.0};
            double moved[2];
            m_motion.Transform(centre, 1, moved);
            ExpectNear2(mc, moved, kFitTolerance, "measured centre");
            ExpectNear2(nc, centre, kFitTolerance, "nominal centre");
        }
}

TEST_F(SlotEdgeTest, ZoneMethodTakesThePointsNearTheEdgePoint)
{
    // Method 0 gives the nominal half thickness that scales the zone.
    double half = 0;
    ASSERT_EQ(m_section->GetEdgeThickness(2, 0, nullptr, nullptr, nullptr, &half, nullptr, 1.0, nullptr), 1);
    half /= 2;
    const double tip[2] = {-kRadius - kOffset, 0.0};
    double E[2];
    m_motion.Transform(tip, 1, E);
    CBestFit back(1);  // marks in the nominal frame
    CTransform inverse = Motion(6.0, 0, 0);
    const double o[2] = {-1.5, -2.5};
    inverse.Transform(o, 0, inverse.m_offset);
    back.SetTransform(&inverse);
    for (double factor : {0.6, 1.0, 1.5}) {
        SCOPED_TRACE(factor);
        int expected = 0;
        for (int i = 0; i < m_section->GetMeasuredPointCount(); ++i) {
            double p[3];
            m_section->GetMeasuredPoint(i, p);
            if (m_section->GetMeasuredRegion(i) == 2 && std::hypot(p[0] - E[0], p[1] - E[1]) < factor * half)
                ++expected;
        }
        ASSERT_GE(expected, 3);
        const std::string path = TestPath("slot-marks.txt");
        CTextFile marks;
        ASSERT_TRUE(marks.Open(path, CTextFile::Mode::Write));
        double md = 0;
        ASSERT_EQ(m_section->GetEdgeThickness(2, 4, nullptr, &md, nullptr, nullptr, &marks, factor, &back), 1);
        ASSERT_TRUE(marks.Close());
        EXPECT_NEAR(md, 2 * (kRadius + kOffset), kFitTolerance);
        CTextFile in;
        ASSERT_TRUE(in.Open(path, CTextFile::Mode::Read));
        std::string line;
        int lines = 0;
        while (in.ReadString(line)) {
            ++lines;
            CTextScanner scan(line);
            int code = 0;
            double x = 0, y = 0;
            ASSERT_TRUE(scan.NextInt(code) && scan.NextDouble(x) && scan.NextDouble(y)) << line;
            EXPECT_EQ(code, 7);
            // Carried back onto the nominal frame: on the offset circle about (0, 0).
            EXPECT_NEAR(std::hypot(x, y), kRadius + kOffset, 3e-3) << line;
        }
        EXPECT_EQ(lines, expected);
    }
}

TEST_F(SlotEdgeTest, TooFewPointsBadArgumentsAndAMissingReferenceFail)
{
    double md = -1;
    // A zone of 0 takes no point; a tiny one fewer than three.
    EXPECT_EQ(m_section->GetEdgeThickness(2, 4, nullptr, &md, nullptr, nullptr, nullptr, 0.0, nullptr), 0);
    EXPECT_EQ(m_section->GetEdgeThickness(3, 4, nullptr, &md, nullptr, nullptr, nullptr, 0.03, nullptr), 0);
    EXPECT_EQ(md, -1.0);
    EXPECT_EQ(m_section->GetEdgeThickness(1, 1, nullptr, &md, nullptr, nullptr, nullptr, 1.0, nullptr), 0);
    EXPECT_EQ(m_section->GetEdgeThickness(2, 5, nullptr, &md, nullptr, nullptr, nullptr, 1.0, nullptr), 0);

    // A nominal edge without its point fails after the measured circle was written,
    // the nominal outputs holding the method-0 values.
    double nd0 = 0, nc0[2];
    ASSERT_EQ(m_section->GetEdgeThickness(2, 0, nullptr, nullptr, nc0, &nd0, nullptr, 1.0, nullptr), 1);
    m_section->GetCurve(CSection::kLeadingEdge)->SetRefParam(-1);
    double mc[2] = {0, 0}, nc[2] = {0, 0}, nd = 0;
    EXPECT_EQ(m_section->GetEdgeThickness(2, 1, mc, &md, nc, &nd, nullptr, 1.0, nullptr), 0);
    EXPECT_NEAR(md, 2 * (kRadius + kOffset), kFitTolerance);
    EXPECT_EQ(nd, nd0);
    ExpectNear2(nc, nc0, 0.0, "nominal centre");
    // Without nominal outputs the measured circle alone succeeds.
    EXPECT_EQ(m_section->GetEdgeThickness(2, 1, mc, &md, nullptr, nullptr, nullptr, 1.0, nullptr), 1);
}

}  // namespace

}  // namespace section_edges_test
