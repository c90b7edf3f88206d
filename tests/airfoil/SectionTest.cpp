// The section data model: ownership of what it is given, what a new preparation
// forgets, the thickness lines, the interpolated normal z part and the maximum
// thickness of analytic sections.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "airfoil/Sorvi.h"
#include "geometry/BestFit.h"
#include "geometry/Line.h"
#include "geometry/Settings.h"
#include "geometry/Transform.h"
#include "tests/airfoil/AirfoilFixtures.h"
#include "tests/geometry/TestCurve.h"

namespace section_test {

namespace {

// A curve that tells when it is deleted.
class CCountedCurve : public CTestCurve {
public:
    // Keeps a reference to the caller's counter, which must outlive the curve; each destruction
    // adds one, so a test can count how many held objects a section frees.
    explicit CCountedCurve(int& deleted) : CTestCurve(0, 1), m_deleted(deleted) {}
    ~CCountedCurve() override { ++m_deleted; }
    // Places the point at (t, 0) and reports success with 1; the two trailing outputs are not
    // written.
    int Evaluate(double* p, double t, double*, double*) const override
    {
        p[0] = t;
        p[1] = 0;
        return 1;
    }

private:
    int& m_deleted;
};

// A setter that is given the object it already holds keeps it. One that is given a different
// object frees the old one first. The section frees whatever it still holds when it is destroyed.
TEST(SectionModelTest, SettersTakeOverAndFreeWhatTheyReplace)
{
    int deleted = 0;
    {
        CSection s;
        auto* first = new CCountedCurve(deleted);
        s.SetMeasuredProfile(first);
        s.SetMeasuredProfile(first);  // the object already held: nothing changes
        EXPECT_EQ(deleted, 0);
        EXPECT_EQ(s.GetMeasuredProfile(), first);
        // Replacing the first profile frees it, so one object has been deleted so far.
        s.SetMeasuredProfile(new CCountedCurve(deleted));
        EXPECT_EQ(deleted, 1);

        auto* curve = new CCountedCurve(deleted);
        s.SetMeasuredCurve(2, curve);
        s.SetMeasuredCurve(2, curve);
        // The curve stored as measured curve 2 is also curve 7, so both setters write one store,
        // and SetCurve(7, nullptr) below frees it.
        EXPECT_EQ(s.GetCurve(7), curve);
        EXPECT_EQ(s.GetMeasuredCurve(2), curve);
        s.SetCurve(7, nullptr);
        EXPECT_EQ(deleted, 2);
        // Indices outside the ranges give null: measured curves stop before 5, and curves stop
        // before 10.
        EXPECT_EQ(s.GetMeasuredCurve(-1), nullptr);
        EXPECT_EQ(s.GetMeasuredCurve(5), nullptr);
        EXPECT_EQ(s.GetCurve(10), nullptr);

        // From here five counted objects are held: the measured profile set second and these four.
        // With the two already freed, the count reaches 7 when the section goes out of scope.
        s.SetRawProfile(new CCountedCurve(deleted));
        s.SetProfile(new CCountedCurve(deleted));
        s.SetCurve(4, new CCountedCurve(deleted));
        s.SetMeasuredCurve(0, new CCountedCurve(deleted));
        // The frame follows the same rule: giving back the frame already held must leave it in
        // place.
        s.SetFrame(new CTransform(3));
        s.SetFrame(s.GetFrame());
        EXPECT_NE(s.GetFrame(), nullptr);
    }
    EXPECT_EQ(deleted, 7);  // the section deletes what it holds
}

// Nine counted objects are given. FreeResults frees exactly seven of them: the five measured
// curves, the measured profile and the raw profile. The profile, camber line, nominal points, edge
// thickness, zone lines and best fits stay.
TEST(SectionModelTest, FreeResultsForgetsTheMeasurementOnly)
{
    int deleted = 0;
    CSection s;
    s.SetZ(12.5);
    s.SetProfile(new CCountedCurve(deleted));
    s.SetCurve(CSection::kMeanCamber, new CCountedCurve(deleted));
    for (int i = 0; i < 5; ++i)
        s.SetMeasuredCurve(i, new CCountedCurve(deleted));
    s.SetMeasuredProfile(new CCountedCurve(deleted));
    s.SetRawProfile(new CCountedCurve(deleted));
    s.AllocNominalPoints(2);
    s.SetNominalPoint(1, 3, 4, 0.5);
    // Point 2 reads back the section z, 12.5, as its third coordinate.
    s.AllocMeasuredPoints(3);
    s.SetMaxThickness(1, 2, 3);
    s.SetLeEdgeThickness(4, 5, 6);
    s.SetZonePoints2(9, 1, 2, 3, 4);
    const int fit = s.AddBestFit(std::make_unique<CBestFit>(3));

    double p[3], n[3];
    ASSERT_TRUE(s.GetMeasuredPoint(2, p, n));
    EXPECT_EQ(p[2], 12.5);
    EXPECT_TRUE(s.GetMeasuredPoint(0, p));  // the normal is optional

    s.FreeResults();
    EXPECT_EQ(deleted, 7);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(s.GetMeasuredCurve(i), nullptr);
    EXPECT_EQ(s.GetMeasuredProfile(), nullptr);
    EXPECT_EQ(s.GetRawProfile(), nullptr);
    EXPECT_EQ(s.GetMeasuredPointCount(), 0);
    // With no measured points left, every index fails, including -1 and 0.
    for (int i : {-1, 0, 2})
        EXPECT_FALSE(s.GetMeasuredPoint(i, p, n));
    // What stays.
    EXPECT_NE(s.GetProfile(), nullptr);
    EXPECT_NE(s.GetCurve(CSection::kMeanCamber), nullptr);
    double x, y, k;
    ASSERT_TRUE(s.GetNominalPoint(1, x, y, k));
    EXPECT_EQ(k, 0.5);
    EXPECT_EQ(s.GetLeEdgeThickness()[2], 6.0);
    double e1[2], e2[2];
    EXPECT_TRUE(s.GetZonePoints2(9, e1, e2));
    EXPECT_NE(s.GetBestFit(fit), nullptr);
}

TEST(SectionModelTest, ThicknessLinesByGroupAndStation)
{
    CSection s;
    // Both outputs start at 7, so the test can show that a failing getter writes nothing.
    double e1[2] = {7, 7}, e2[2] = {7, 7};
    for (int i = 0; i < 10; ++i) {
        EXPECT_FALSE(s.GetZonePoints(i, e1, e2));
        EXPECT_FALSE(s.GetZonePoints4(i, e1, e2));
    }
    EXPECT_EQ(e1[0], 7.0);
    s.SetZonePoints(0, 1, 2, 3, 4);
    s.SetZonePoints3(9, 5, 6, 7, 8);
    s.SetZonePoints4(10, 1, 1, 1, 1);  // no station 10: ignored
    ASSERT_TRUE(s.GetZonePoints(0, e1, e2));
    EXPECT_EQ(e1[0], 1.0);
    EXPECT_EQ(e1[1], 2.0);
    EXPECT_EQ(e2[0], 3.0);
    EXPECT_EQ(e2[1], 4.0);
    ASSERT_TRUE(s.GetZonePoints3(9, e1, e2));
    EXPECT_EQ(e2[1], 8.0);
    // Station 0 was set only in the first group and station 9 only in the third, so the second and
    // fourth groups have nothing there.
    EXPECT_FALSE(s.GetZonePoints2(0, e1, e2));  // groups are apart
    EXPECT_FALSE(s.GetZonePoints4(9, e1, e2));
    EXPECT_FALSE(s.GetZonePoints4(10, e1, e2));
}

TEST(SectionModelTest, NominalPointsIgnoreIndicesOutsideTheCount)
{
    CSection s;
    // With a count of 0 every index is outside, so the set at 0 is dropped.
    s.AllocNominalPoints(0);
    s.SetNominalPoint(0, 1, 1, 1);
    EXPECT_EQ(s.GetNominalPointCount(), 0);
    s.AllocNominalPoints(2);
    s.SetNominalPoint(2, 1, 1, 1);
    s.SetNominalTolerance(-1, 1, 1);
    double a = 9, b = 9;
    ASSERT_TRUE(s.GetNominalTolerance(1, a, b));
    EXPECT_EQ(a, 0.0);  // a new point has no pair
    EXPECT_EQ(b, 0.0);
}

// A section made while SaveCompInfo is 0 has no record list; under the setting as it stands at the
// start, a section has a list that accepts entries.
TEST(SectionModelTest, DisplayRecordsFollowSaveCompInfo)
{
    {
        CSection s;
        ASSERT_NE(s.GetCompRecords(), nullptr);
        s.GetCompRecords()->emplace_back(8, 0, 0, 1, 1, 0);
        EXPECT_EQ(s.GetCompRecords()->size(), 1u);
    }
    ASSERT_TRUE(SetSettingInt("Sorvi", "SaveCompInfo", 0));
    CSection none;
    EXPECT_EQ(none.GetCompRecords(), nullptr);
    ASSERT_TRUE(SetSettingInt("Sorvi", "SaveCompInfo", 1));
}

// Best fits are numbered from 0 in the order they are added, and the transform returned for a fit
// is that fit's own transform object.
TEST(SectionModelTest, BestFitsByIndex)
{
    CSection s;
    EXPECT_EQ(s.GetBestFit(0), nullptr);
    EXPECT_EQ(s.GetBestFitTransform(-1), nullptr);
    auto fit = std::make_unique<CBestFit>(4);
    CBestFit* raw = fit.get();
    EXPECT_EQ(s.AddBestFit(std::move(fit)), 0);
    EXPECT_EQ(s.AddBestFit(std::make_unique<CBestFit>(2)), 1);
    EXPECT_EQ(s.GetBestFitCount(), 2);
    EXPECT_EQ(s.GetBestFit(0), raw);
    EXPECT_EQ(s.GetBestFitTransform(0), raw->GetTransformObject());
    EXPECT_EQ(s.GetBestFit(2), nullptr);
    EXPECT_EQ(s.GetBestFit(-1), nullptr);
}

// The interpolated normal z part over the polygon (0,0) (10,0) (10,10) (0,10)
// with k 0, 1, 2, 3.
TEST(SectionModelTest, InterpolatedKAlongTheClosedPolygon)
{
    // The segments run (0,0)→(10,0) with k 0→1, up x = 10 with 1→2, back along y = 10 with 2→3,
    // and down x = 0 with 3→0. k is taken at the nearest point of the nearest segment, linearly
    // between the segment's ends.
    CSection s;
    s.AllocNominalPoints(4);
    const double pts[4][3] = {{0, 0, 0}, {10, 0, 1}, {10, 10, 2}, {0, 10, 3}};
    for (int i = 0; i < 4; ++i)
        s.SetNominalPoint(i, pts[i][0], pts[i][1], pts[i][2]);
    struct Case {
        const char* why;
        double x, y, k;
    } const cases[] = {
        {"on a vertex", 10, 10, 2},
        {"in the first segment", 2.5, 0, 0.25},
        {"near the first segment", 5, 0.1, 0.5},
        {"on the closing segment (last to first)", 0, 5, 1.5},
        {"inside, nearest the second side", 9, 4, 1.4},
        {"beyond both ends of every segment", 13, -4, 1},
        {"beyond a corner but near it: the corner", 10.1, -0.2, 1},
    };
    // (9, 4) is 1 from the side x = 10, so it takes (10, 4) and k = 1 + 0.4 = 1.4. (13, -4)
    // projects past the ends of every segment, so it takes the vertex (10, 0) with k 1.
    for (const Case& c : cases)
        EXPECT_NEAR(s.InterpolateNominalK(c.x, c.y), c.k, 1e-12) << c.why;

    CSection empty;
    // Without nominal points the result is 0.
    EXPECT_EQ(empty.InterpolateNominalK(1, 1), 0.0);
    // A repeated point makes no segment of its own.
    CSection repeated;
    repeated.AllocNominalPoints(3);
    repeated.SetNominalPoint(0, 0, 0, 1);
    repeated.SetNominalPoint(1, 0, 0, 1);
    repeated.SetNominalPoint(2, 4, 0, 3);
    // (1, 0) lies a quarter of the way from (0, 0) with k 1 to (4, 0) with k 3, giving 1 + 0.25 *
    // 2 = 1.5; the closing segment back from (4, 0) gives the same value.
    EXPECT_NEAR(repeated.InterpolateNominalK(1, 0), 1.5, 1e-12);
}

// A symmetric NACA 00xx section and a cambered one, converted as the program
// converts them.
std::string NacaModel(const char* name, double camber, double thickness)
{
    // One section at z 5 with chord 50. The camber position 0.4 is set only for a cambered shape,
    // and teHalf 0.004 is what the analytic check adds to the half thickness in proportion to x.
    sample::NomSection s;
    s.name = name;
    s.z = 5;
    s.shape.chord = 50;
    s.shape.camber = camber;
    s.shape.camberPos = camber > 0 ? 0.4 : 0.0;
    s.shape.thickness = thickness;
    s.shape.staggerDeg = 0;
    s.shape.teHalf = 0.004;
    s.shape.pointsPerSide = 90;
    const sample::Profile p = sample::MakeProfile(s.shape);
    s.endLines = "NOSE " + std::to_string(p.le + 1) + "\nTAIL " + std::to_string(p.te + 1) + "\n";
    return ConvertNominalText(sample::NominalText({s}, false), name);
}

TEST(SectionMaxThicknessTest, SymmetricSectionGivesTheAnalyticThickness)
{
    for (double t : {0.10, 0.15}) {
        SCOPED_TRACE(t);
        CSorvi model(NacaModel("N00", 0.0, t));
        ASSERT_EQ(model.GetSectionCount(), 1) << model.GetErrorText();
        CSection* s = model.GetSection(0);
        // The thickness across the straight camber line: twice the half thickness.
        const Naca4 naca(0, 0, t);
        // The analytic maximum comes from 100001 stations from 0 to 1: the chord 50 times twice
        // the NACA half thickness plus 0.004 x. The tolerance is 1e-3 of the chord, 0.05.
        double analytic = 0;
        for (int i = 0; i <= 100000; ++i) {
            const double x = i / 100000.0;
            analytic = std::max(analytic, 2 * 50 * (naca.HalfThickness(x) + 0.004 * x));
        }
        s->FreeResults();  // forget the stored record
        const double* m = s->GetNominalMaxThickness();
        ASSERT_NE(m, nullptr);
        EXPECT_NEAR(m[2], analytic, 1e-3 * 50);
        EXPECT_NEAR(m[1], 0.0, 1e-3);  // on the chord
    }
}

TEST(SectionMaxThicknessTest, RecomputedValueMatchesTheStoredRecord)
{
    for (double camber : {0.0, 0.06}) {
        SCOPED_TRACE(camber);
        CSorvi model(NacaModel("N", camber, 0.12));
        ASSERT_EQ(model.GetSectionCount(), 1);
        CSection* s = model.GetSection(0);
        // All three values are copied before FreeResults, because the same getter is read again
        // afterwards.
        const double stored[3] = {s->GetNominalMaxThickness()[0], s->GetNominalMaxThickness()[1],
                                  s->GetNominalMaxThickness()[2]};
        ASSERT_GT(stored[2], 0.0);
        s->FreeResults();
        const double* again = s->GetNominalMaxThickness();
        EXPECT_NEAR(again[2], stored[2], 1e-4 * stored[2]);
        // The position may move by up to 0.05, while the thickness must agree to 1e-4 of itself.
        EXPECT_NEAR(again[0], stored[0], 0.05);
        EXPECT_NEAR(again[1], stored[1], 0.05);
    }
}

TEST(SectionMaxThicknessTest, WithoutCamberLineEveryRequestComputesAgain)
{
    CSorvi model(NacaModel("N", 0.0, 0.12));
    CSection* s = model.GetSection(0);
    s->SetCurve(CSection::kMeanCamber, nullptr);
    s->FreeResults();
    // With no camber line the getter gives -1e20 and keeps nothing, so each later request tries
    // again.
    EXPECT_EQ(s->GetNominalMaxThickness()[2], -1e20);
    // Once a camber line is there again, the next request finds the value.
    const double a[2] = {1, 0}, b[2] = {49, 0};
    s->SetCurve(CSection::kMeanCamber, new CLine(a, b));
    EXPECT_NE(s->GetNominalMaxThickness()[2], -1e20);
    // The measured set has no sides yet.
    EXPECT_EQ(s->GetMeasuredMaxThickness(), nullptr);
}

}  // namespace

}  // namespace section_test
