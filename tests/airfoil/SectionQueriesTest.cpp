// Section queries on analytic sections converted as the program converts
// them: the edge-zone cuts of every camber-point and pickup rule, the chord
// lines and lengths of the chord methods, and section widths.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "airfoil/Sorvi.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/Settings.h"
#include "geometry/SubCurve.h"
#include "tests/airfoil/SectionQueryFixtures.h"

namespace section_queries_test {

using namespace queryfix;

namespace {

// One converted model, kept for the test.
struct Model {
    explicit Model(const std::string& path) : sorvi(path) {}
    CSection* Section() const { return sorvi.GetSection(0); }
    CSorvi sorvi;
};

void Point(const CCurve* c, double t, double* p) { c->Evaluate(p, t, nullptr, nullptr); }

// Distance of Q from the line through M along n.
double OffLine(const double* M, const double* n, const double* Q) { return PointLineDistance(M, n, Q); }

// Extent of a curve along w by dense sampling: the truth for the searches.
double SampledExtent(const CCurve* c, const double* w)
{
    double lo = 1e20, hi = -1e20;
    const int n = 40000;
    for (int i = 0; i <= n; ++i) {
        double p[2];
        Point(c, c->GetStartParam() + i * (c->GetEndParam() - c->GetStartParam()) / n, p);
        const double s = DotProduct(p, w, 2);
        lo = std::min(lo, s);
        hi = std::max(hi, s);
    }
    return hi - lo;
}

// CalcMclEdge on the nominal set of a section.
bool NominalCuts(CSection* s, int edge, int rule, int pickup, double d, double* t1, double* t2)
{
    const int opposite = edge == 2 ? 3 : 2;
    return s->CalcMclEdge(edge, 0, rule, pickup, d, s->GetProfile(), s->GetCurve(4), s->GetCurve(edge),
                          s->GetCurve(opposite), s->GetCurve(0), s->GetCurve(1), t1, t2);
}

}  // namespace

namespace {

// --- Edge zone boundaries ------------------------------------------------------------

// The symmetric NACA 0012 turned by 30 degrees with its LE at (-20, 8): its
// camber line is the straight line LE + s (cos 30, -sin 30), s 0 to 50.2.
class EdgeZoneTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_model = std::make_unique<Model>(NacaMathFile("NST", NacaParams{0, 0.12, 30, -20, 8}));
        s_plain = std::make_unique<Model>(NacaMathFile("N0012", NacaParams{}));
    }
    static void TearDownTestSuite()
    {
        s_model.reset();
        s_plain.reset();
    }
    static void OnCamber(double s, double* M)
    {
        M[0] = -20 + s * kDir[0];
        M[1] = 8 + s * kDir[1];
    }
    static constexpr double kDir[2] = {0.86602540378443865, -0.5};
    static std::unique_ptr<Model> s_model;
    static std::unique_ptr<Model> s_plain;
};
std::unique_ptr<Model> EdgeZoneTest::s_model;
std::unique_ptr<Model> EdgeZoneTest::s_plain;

TEST_F(EdgeZoneTest, EveryCamberPointAndPickupRuleCutsThroughItsPoint)
{
    CSection* s = s_model->Section();
    ASSERT_NE(s, nullptr) << s_model->sorvi.GetErrorText();
    CCurve* profile = s->GetProfile();
    // The brute-force extremes of the edges that the END rules start from.
    double leftmost[2] = {1e20, 0}, lowest[2] = {0, 1e20};
    for (int i = 0; i <= 20000; ++i) {
        double p[2];
        const CCurve* le = s->GetCurve(2);
        Point(le, le->GetStartParam() + i * (le->GetEndParam() - le->GetStartParam()) / 20000, p);
        if (p[0] < leftmost[0])
            std::copy(p, p + 2, leftmost);
        const CCurve* te = s->GetCurve(3);
        Point(te, te->GetStartParam() + i * (te->GetEndParam() - te->GetStartParam()) / 20000, p);
        if (p[1] < lowest[1])
            std::copy(p, p + 2, lowest);
    }
    const double chordToOrigin = -(-20 * kDir[0] + 8 * kDir[1]);  // 21.32
    const double reach = std::sqrt(100 - (464 - chordToOrigin * chordToOrigin));
    const double normal[2] = {kDir[1], -kDir[0]};
    const double alongX[2] = {1, 0}, alongY[2] = {0, 1};
    struct Case {
        const char* why;
        int edge, rule, pickup;
        double d;
        double s;  // where the camber-line point lies
        const double* n;
    } const cases[] = {
        {"tip arc, LE", 2, CSection::kTipArc, CSection::kPickupNormal, 5, 5, normal},
        {"tip arc, TE", 3, CSection::kTipArc, CSection::kPickupNormal, 5, 45.2, normal},
        {"stack arc, LE side of the origin", 2, CSection::kStackArc, CSection::kPickupNormal, 10,
         chordToOrigin - reach, normal},
        {"stack arc, TE side", 3, CSection::kStackArc, CSection::kPickupNormal, 10, chordToOrigin + reach,
         normal},
        {"stack x", 2, CSection::kStackX, CSection::kPickupNormal, -5, 15 / kDir[0], normal},
        {"stack y", 3, CSection::kStackY, CSection::kPickupNormal, 0, 16, normal},
        {"end x from the leftmost nose point", 2, CSection::kEndX, CSection::kPickupNormal, 2,
         (leftmost[0] + 2 + 20) / kDir[0], normal},
        {"end y from the lowest tail point", 3, CSection::kEndY, CSection::kPickupNormal, 2,
         (lowest[1] + 2 - 8) / kDir[1], normal},
        {"pickup x", 2, CSection::kTipArc, CSection::kPickupX, 5, 5, alongX},
        {"pickup y", 2, CSection::kTipArc, CSection::kPickupY, 5, 5, alongY},
        {"square pickup on a round nose acts as normal", 2, CSection::kTipArc, CSection::kPickupSquare, 5,
         5, normal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        double t1 = -7, t2 = -7;
        ASSERT_TRUE(NominalCuts(s, c.edge, c.rule, c.pickup, c.d, &t1, &t2));
        double M[2], P1[2], P2[2];
        OnCamber(c.s, M);
        Point(profile, t1, P1);
        Point(profile, t2, P2);
        EXPECT_LT(OffLine(M, c.n, P1), 2e-3);
        EXPECT_LT(OffLine(M, c.n, P2), 2e-3);
        // One cut on each side of the camber line, each on its side of the edge.
        const double a[2] = {P1[0] - M[0], P1[1] - M[1]}, b[2] = {P2[0] - M[0], P2[1] - M[1]};
        EXPECT_LT(DotProduct(a, c.n, 2) * DotProduct(b, c.n, 2), 0.0);
        EXPECT_GT(Distance(P1, P2, 2), 0.5);
    }
}

TEST_F(EdgeZoneTest, RefusalsLeaveTheOutputs)
{
    CSection* s = s_model->Section();
    struct Case {
        const char* why;
        int edge, rule, pickup;
        double d;
    } const cases[] = {
        {"camber-point rule above 5 (code 61)", 2, 6, 1, 5},
        {"negative camber-point rule", 2, -1, 0, 5},
        {"pickup rule above 3 (code 4)", 2, 0, 4, 5},
        {"edge neither LE nor TE", 4, 0, 0, 5},
        {"stack x beyond the camber line", 2, CSection::kStackX, 0, 60},
        {"stack x before it", 3, CSection::kStackX, 0, -30},
        {"stack arc nearer than the origin's distance", 2, CSection::kStackArc, 0, 1},
    };
    for (const Case& c : cases) {
        double t1 = -7, t2 = -7;
        EXPECT_FALSE(NominalCuts(s, c.edge, c.rule, c.pickup, c.d, &t1, &t2)) << c.why;
        EXPECT_EQ(t1, -7.0) << c.why;
        EXPECT_EQ(t2, -7.0) << c.why;
    }
    double t1, t2;
    EXPECT_FALSE(s->CalcMclEdge(2, 0, 0, 0, 5, nullptr, s->GetCurve(4), s->GetCurve(2), s->GetCurve(3),
                                s->GetCurve(0), s->GetCurve(1), &t1, &t2));
    EXPECT_FALSE(s->CalcMclEdge(2, 0, 0, 0, 5, s->GetProfile(), s->GetCurve(4), s->GetCurve(2), s->GetCurve(3),
                                s->GetCurve(0), nullptr, &t1, &t2));
    CCurve* le = s->GetCurve(2);
    const double ref = le->GetRefParam();
    le->SetRefParam(-1);
    EXPECT_FALSE(NominalCuts(s, 2, 0, 0, 5, &t1, &t2));
    le->SetRefParam(ref);
}

TEST_F(EdgeZoneTest, PartialEndIsRefusedAtItsOwnEdgeOnly)
{
    CSection* s = s_model->Section();
    double t1, t2;
    s->SetNoseType(CSection::kPartialEnd);
    EXPECT_FALSE(NominalCuts(s, 2, 0, 0, 5, &t1, &t2));
    EXPECT_TRUE(NominalCuts(s, 3, 0, 0, 5, &t1, &t2));
    s->SetNoseType(CSection::kRoundEnd);
    s->SetTailType(CSection::kPartialEnd);
    EXPECT_TRUE(NominalCuts(s, 2, 0, 0, 5, &t1, &t2));
    EXPECT_FALSE(NominalCuts(s, 3, 0, 0, 5, &t1, &t2));
    s->SetTailType(CSection::kRoundEnd);
}

TEST_F(EdgeZoneTest, ReferenceParameterOutsideOnePeriodIsBroughtBack)
{
    CSection* s = s_plain->Section();
    CCurve* le = s->GetCurve(2);
    const double ref = le->GetRefParam();
    const double P = s->GetProfile()->GetPeriod();
    double t1, t2;
    ASSERT_TRUE(NominalCuts(s, 2, CSection::kStackX, 0, 5, &t1, &t2));
    for (double moved : {ref + P, ref - P}) {
        SCOPED_TRACE(moved / P);
        le->SetRefParam(moved);
        double u1 = -7, u2 = -7;
        EXPECT_TRUE(NominalCuts(s, 2, CSection::kStackX, 0, 5, &u1, &u2));
        EXPECT_NEAR(u1, t1, 1e-12);
        EXPECT_NEAR(u2, t2, 1e-12);
    }
    le->SetRefParam(ref);
    // The cuts lie at x = 5 on both sides, at the half thickness there.
    double p[2];
    for (double t : {t1, t2}) {
        Point(s->GetProfile(), t, p);
        EXPECT_NEAR(p[0], 5, 1e-3);
        EXPECT_NEAR(std::fabs(p[1]), NacaHalfThickness(NacaParams{}, 0.1), 2e-3);
    }
}

TEST_F(EdgeZoneTest, StartedFromAProfileParameter)
{
    CSection* s = s_model->Section();
    const double tLE = s->GetCurve(2)->GetRefParam();
    double t1 = 0, t2 = 0, u1 = -7, u2 = -7;
    ASSERT_TRUE(NominalCuts(s, 2, CSection::kTipArc, CSection::kPickupNormal, 5, &t1, &t2));
    ASSERT_TRUE(s->CalcMclEdgeAtParam(2, 0, 5, tLE, &u1, &u2, s->GetCurve(4)));
    // The same camber-line point, searched over the whole line.
    EXPECT_NEAR(u1, t1, 1e-5);
    EXPECT_NEAR(u2, t2, 1e-5);
    u1 = u2 = -7;
    EXPECT_FALSE(s->CalcMclEdgeAtParam(2, 0, 5, -1, &u1, &u2, s->GetCurve(4)));
    EXPECT_FALSE(s->CalcMclEdgeAtParam(1, 0, 5, tLE, &u1, &u2, s->GetCurve(4)));
    EXPECT_FALSE(s->CalcMclEdgeAtParam(2, 1, 5, tLE, &u1, &u2, s->GetCurve(4)));  // no measured profile
    EXPECT_FALSE(s->CalcMclEdgeAtParam(2, 0, 5, tLE, &u1, &u2, nullptr));
    EXPECT_EQ(u1, -7.0);
}

TEST(EdgeZoneSampleTest, SquarePickupRunsAlongTheSquareTail)
{
    // The sample's hub section ends in a SQUARE tail.
    Model m(ConvertNominalFile(SampleNominalPath(), "BLADE_Q"));
    CSection* s = m.Section();
    ASSERT_NE(s, nullptr) << m.sorvi.GetErrorText();
    ASSERT_EQ(s->GetTailType(), CSection::kSquareEnd);
    double t1, t2, n1, n2;
    ASSERT_TRUE(NominalCuts(s, 3, CSection::kTipArc, CSection::kPickupSquare, 1.0, &t1, &t2));
    ASSERT_TRUE(NominalCuts(s, 3, CSection::kTipArc, CSection::kPickupNormal, 1.0, &n1, &n2));
    const CCurve* te = s->GetCurve(3);
    double C[2], face[2], P1[2], P2[2];
    te->Evaluate(C, te->GetRefParam(), face, nullptr);
    Normalize(face, face, 2);
    Point(s->GetProfile(), t1, P1);
    Point(s->GetProfile(), t2, P2);
    const double cut[2] = {P2[0] - P1[0], P2[1] - P1[1]};
    EXPECT_LT(std::fabs(Cross2D(cut, face)), 1e-3 * VectorNorm(cut, 2));
    EXPECT_GT(std::fabs(t1 - n1) + std::fabs(t2 - n2), 1e-4);  // not the normal rule
}

}  // namespace

namespace {

// --- Chord lines and widths -----------------------------------------------------------

double Norm(const double* v) { return VectorNorm(v, 2); }

// Chord lines on NACA 0012 with its LE at (-20, 0) (so the origin's foot lies
// 20 from the LE on the chord) and on a cambered NACA 4412.
class ChordLineTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_sym = std::make_unique<Model>(NacaMathFile("NSH", NacaParams{0, 0.12, 0, -20, 0}));
        s_cambered = std::make_unique<Model>(NacaMathFile("N4412", NacaParams{0.04, 0.12, 0, 0, 0}));
    }
    static void TearDownTestSuite()
    {
        s_sym.reset();
        s_cambered.reset();
    }
    static std::unique_ptr<Model> s_sym;
    static std::unique_ptr<Model> s_cambered;
};
std::unique_ptr<Model> ChordLineTest::s_sym;
std::unique_ptr<Model> ChordLineTest::s_cambered;

TEST_F(ChordLineTest, CaliperTouchesTheConcaveSideNearBothEnds)
{
    CSection* s = s_cambered->Section();
    ASSERT_NE(s, nullptr);
    double dir[2], length = 0;
    ASSERT_TRUE(s->AnalyzeEdgeRegion(0, CSection::kCaliper, 0, 0, dir, &length));
    EXPECT_NEAR(Norm(dir), 1.0, 1e-12);
    EXPECT_GT(dir[0], 0.99);  // LE to TE
    // Side B lies on one side of the line, touching it near the thickest place
    // and near the tail: the highest reach across the line is met twice.
    const double n[2] = {dir[1], -dir[0]};
    const CCurve* b = s->GetCurve(1);
    double front = -1e20, back = -1e20;
    for (int i = 0; i <= 20000; ++i) {
        double p[2];
        Point(b, b->GetStartParam() + i * (b->GetEndParam() - b->GetStartParam()) / 20000, p);
        const double h = DotProduct(p, n, 2);
        (p[0] < 10 ? front : back) = std::max(p[0] < 10 ? front : back, h);
    }
    const CCurve* te = s->GetCurve(3);
    for (int i = 0; i <= 2000; ++i) {
        double p[2];
        Point(te, te->GetStartParam() + i * (te->GetEndParam() - te->GetStartParam()) / 2000, p);
        back = std::max(back, DotProduct(p, n, 2));
    }
    EXPECT_NEAR(front, back, 2e-3);
    // The length is the section's extent along the line: about the chord.
    EXPECT_NEAR(length, SampledExtent(s->GetProfile(), dir), 1e-4);
    EXPECT_NEAR(length, 50.2, 0.2);
}

TEST_F(ChordLineTest, OtherMethodWordsAndDistancesMeanCaliper)
{
    CSection* s = s_cambered->Section();
    double ref[2], refLength;
    ASSERT_TRUE(s->AnalyzeEdgeRegion(0, CSection::kCaliper, 0, 0, ref, &refLength));
    struct Case {
        const char* why;
        int method;
        double d1, d2;
    } const cases[] = {
        {"method word 0", 0, 5, 10},
        {"method 5", 5, 5, 10},
        {"LE_DIST with a zero distance", CSection::kLeDist, 0, 10},
        {"STACK with a negative distance", CSection::kStack, 5, -1},
    };
    for (const Case& c : cases) {
        double dir[2], length = 0;
        ASSERT_TRUE(s->AnalyzeEdgeRegion(0, c.method, c.d1, c.d2, dir, &length)) << c.why;
        EXPECT_EQ(dir[0], ref[0]) << c.why;
        EXPECT_EQ(dir[1], ref[1]) << c.why;
        EXPECT_EQ(length, refLength) << c.why;
    }
}

TEST_F(ChordLineTest, StackPointsEitherSideOfTheOriginProjectOntoTheNamedSide)
{
    CSection* s = s_sym->Section();
    const NacaParams params;
    struct Case {
        const char* why;
        int side;
        double sign;
    } const cases[] = {{"concave", CSection::kConcaveSide, -1}, {"convex", CSection::kConvexSide, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        double dir[2], length = 0;
        ASSERT_TRUE(s->AnalyzeEdgeRegion(0, CSection::kStack | c.side, 5, 10, dir, &length));
        // P1 at x = -5 (chord fraction 0.3), P2 at x = 10 (0.6).
        const double P1[2] = {-5, c.sign * NacaHalfThickness(params, 0.3)};
        const double P2[2] = {10, c.sign * NacaHalfThickness(params, 0.6)};
        EXPECT_NEAR(length, Distance(P1, P2, 2), 2e-3);
        EXPECT_NEAR(dir[0], (P2[0] - P1[0]) / Distance(P1, P2, 2), 1e-4);
        EXPECT_NEAR(dir[1], (P2[1] - P1[1]) / Distance(P1, P2, 2), 1e-4);
    }
    double dir[2] = {7, 7}, length = 7;
    EXPECT_FALSE(s->AnalyzeEdgeRegion(0, CSection::kStack, 25, 10, dir, &length));  // foot 20 from the LE
    EXPECT_FALSE(s->AnalyzeEdgeRegion(0, CSection::kStack, 5, 31, dir, &length));   // past the TE
    EXPECT_TRUE(s->AnalyzeEdgeRegion(0, CSection::kStack, 19.5, 30, dir, &length));
    // On the camber line (the chord here).
    ASSERT_TRUE(s->AnalyzeEdgeRegion(0, CSection::kStack | CSection::kMclSide, 5, 10, dir, &length));
    EXPECT_NEAR(length, 15, 1e-3);
    EXPECT_NEAR(dir[0], 1, 1e-6);
}

TEST_F(ChordLineTest, CamberLineDistancesGiveAnUnscaledDirectionAndNoLength)
{
    CSection* s = s_sym->Section();
    double dir[2], length = 777;
    ASSERT_TRUE(s->AnalyzeEdgeRegion(0, CSection::kLeDist | CSection::kMclSide, 5, 10, dir, &length));
    EXPECT_NEAR(dir[0], 10, 2e-3);
    EXPECT_NEAR(dir[1], 0, 2e-3);
    EXPECT_EQ(length, 777.0);
    ASSERT_TRUE(s->AnalyzeEdgeRegion(0, CSection::kLeTe | CSection::kMclSide, 5, 10, dir, nullptr));
    EXPECT_NEAR(dir[0], 50.2 - 15, 2e-3);
}

TEST_F(ChordLineTest, LeDistUpToTheLeTeDistance)
{
    CSection* s = s_cambered->Section();
    ASSERT_NE(s, nullptr);
    double LE[2], TE[2];
    Point(s->GetCurve(2), s->GetCurve(2)->GetRefParam(), LE);
    Point(s->GetCurve(3), s->GetCurve(3)->GetRefParam(), TE);
    const double L = Distance(LE, TE, 2);
    double dir[2], length = 0;
    // Just inside L the stations still cross the convex side or the TE arc beside it.
    // (At exactly L, B is the TE point, where the perpendicular may only touch the
    // arc: whether it counts as a crossing is the crossing search's knife edge.)
    // Halves of L add up to L exactly, whatever L is.
    const double half = L / 2;
    EXPECT_TRUE(s->AnalyzeEdgeRegion(0, CSection::kLeDist | CSection::kConvexSide, half, half - 0.01, dir,
                                     &length));
    EXPECT_FALSE(s->AnalyzeEdgeRegion(0, CSection::kLeDist | CSection::kConvexSide, half, half + 1e-9, dir,
                                      &length));
    EXPECT_FALSE(s->AnalyzeEdgeRegion(0, CSection::kLeTe | CSection::kConvexSide, half, half + 1e-9, dir,
                                      &length));
}

TEST_F(ChordLineTest, CaliperNeedsTheNamedSideToJoinAnEdge)
{
    CSection* s = s_cambered->Section();
    CCurve* b = s->GetCurve(1);
    const double start = b->GetStartParam();
    double dir[2], length;
    b->SetStartParam(start + 0.1);
    EXPECT_FALSE(s->AnalyzeEdgeRegion(0, CSection::kCaliper | CSection::kConcaveSide, 0, 0, dir, &length));
    b->SetStartParam(start);
    EXPECT_TRUE(s->AnalyzeEdgeRegion(0, CSection::kCaliper | CSection::kConcaveSide, 0, 0, dir, &length));
    // Without a measured set there is nothing to measure.
    EXPECT_FALSE(s->AnalyzeEdgeRegion(1, CSection::kCaliper, 0, 0, dir, &length));
}

TEST_F(ChordLineTest, WidthAcrossAnAngle)
{
    CSection* s = s_sym->Section();
    const NacaParams params;
    double thickness = 0;
    for (int i = 0; i <= 100000; ++i)
        thickness = std::max(thickness, 2 * NacaHalfThickness(params, i / 100000.0));
    double w = 0;
    ASSERT_TRUE(s->GetWidthAtAngle(0, 0, &w));
    EXPECT_NEAR(w, thickness, 2e-3);  // the extent along y
    ASSERT_TRUE(s->GetWidthAtAngle(0, 90, &w));
    EXPECT_NEAR(w, 50.2, 2e-3);  // along x: the chord with the tail arc
    for (double angle : {30.0, -60.0, 135.0, 181.0}) {
        SCOPED_TRACE(angle);
        const double a = (angle + 90) * kPi / 180;
        const double across[2] = {std::cos(a), std::sin(a)};
        ASSERT_TRUE(s->GetWidthAtAngle(0, angle, &w));
        EXPECT_NEAR(w, SampledExtent(s->GetProfile(), across), 1e-5);
    }
    EXPECT_FALSE(s->GetWidthAtAngle(1, 0, &w));  // no measured profile
    // The measured profile: the section offset outward by 0.1.
    Model m(NacaMathFile("NW", params));
    AddOffsetMeasurement(m.Section(), CTransform(2), 0.1);
    ASSERT_TRUE(m.Section()->GetWidthAtAngle(1, 0, &w));
    EXPECT_NEAR(w, thickness + 0.2, 2e-3);
}

TEST(EdgeCircleLengthTest, NeedsTwoDistinctMeasuredPointsAndEveryEdge)
{
    Model m(SlotMathFile("SLOT", SlotParams{}));
    CSection* s = m.Section();
    ASSERT_NE(s, nullptr) << m.sorvi.GetErrorText();
    double nominal = 7, measured = 7;
    EXPECT_FALSE(s->FitEdgeCircle(&nominal, &measured));  // no measured edges
    // Measured edges as windows of the nominal profile, the points not yet set:
    // all at the origin, so the enclosing circle has no diameter.
    for (int e : {2, 3}) {
        const CCurve* c = s->GetCurve(e);
        auto* w = new CSubCurve(s->GetProfile(), c->GetStartParam(), c->GetEndParam(),
                                s->GetProfile()->GetPeriod());
        w->SetRefParam(c->GetRefParam());
        s->SetMeasuredCurve(e, w);
    }
    s->AllocMeasuredPoints(12);
    EXPECT_FALSE(s->FitEdgeCircle(&nominal, &measured));
    EXPECT_EQ(nominal, 7.0);
    EXPECT_EQ(measured, 7.0);
}

}  // namespace

namespace {

// --- Zone form at the nominal points ---------------------------------------------------

// Sets the process-wide customer code for a scope.
class CustomerScope {
public:
    explicit CustomerScope(const std::string& id) : m_saved(CustomerID) { CustomerID = id; }
    ~CustomerScope() { CustomerID = m_saved; }

private:
    std::string m_saved;
};

struct NominalDeviations {
    std::vector<double> d, x, y;
};

NominalDeviations AtNominal(CSection* s, const CTransform* fit)
{
    const int n = s->GetNominalPointCount();
    NominalDeviations r{std::vector<double>(n, -7), std::vector<double>(n), std::vector<double>(n)};
    EXPECT_EQ(s->GetEdgeThicknessAtNominal(r.d.data(), fit, r.x.data(), r.y.data()), 1);
    return r;
}

TEST(ZoneFormNominalTest, OffsetMeasurementGivesItsOffsetWithTheSignOfTheSide)
{
    const CTransform fit = KnownFit();
    for (double d : {0.05, -0.08}) {
        SCOPED_TRACE(d);
        Model m(NacaMathFile("ZN", NacaParams{0.04, 0.12, 20, 3, -1}));
        CSection* s = m.Section();
        ASSERT_NE(s, nullptr);
        AddOffsetMeasurement(s, fit, d);
        const NominalDeviations r = AtNominal(s, &fit);
        ASSERT_GT(s->GetNominalPointCount(), 100);
        for (int i = 0; i < s->GetNominalPointCount(); ++i) {
            double x, y, k;
            s->GetNominalPoint(i, x, y, k);
            // To fit accuracy: the fitted offset curve strays most where the
            // tail arc meets the sides.
            EXPECT_NEAR(r.d[i], d, 2e-3) << "point " << i;
            // The measured point found lies in the nominal frame, d away.
            const double N[2] = {x, y}, M[2] = {r.x[i], r.y[i]};
            EXPECT_NEAR(Distance(N, M, 2), std::fabs(d), 2e-3) << "point " << i;
        }
        // Without the fit's transform the measured profile lies elsewhere; the
        // measured profile gets no transform left behind.
        const NominalDeviations apart = AtNominal(s, nullptr);
        EXPECT_GT(std::fabs(apart.d[0] - d), 0.1);
        EXPECT_EQ(s->GetMeasuredProfile()->GetTransform(), nullptr);
    }
}

TEST(ZoneFormNominalTest, PointsInsideAPartialNoseWindowGetOne)
{
    const CTransform fit = KnownFit();
    Model m(NacaMathFile("ZP", NacaParams{}));
    CSection* s = m.Section();
    AddOffsetMeasurement(s, fit, 0.05);
    s->SetNoseType(CSection::kPartialEnd);
    const NominalDeviations r = AtNominal(s, &fit);
    // The LE windows end near x = 3.05 on N0012 of chord 50.
    int inside = 0;
    for (int i = 0; i < s->GetNominalPointCount(); ++i) {
        double x, y, k;
        s->GetNominalPoint(i, x, y, k);
        if (x < 2.5) {
            EXPECT_EQ(r.d[i], 1.0) << "point " << i;
            ++inside;
        } else if (x > 4) {
            EXPECT_NEAR(r.d[i], 0.05, 1e-3) << "point " << i;
        }
        // Either way the measured point found is kept.
        const double N[2] = {x, y}, M[2] = {r.x[i], r.y[i]};
        EXPECT_NEAR(Distance(N, M, 2), 0.05, 1e-3) << "point " << i;
    }
    EXPECT_GT(inside, 5);
}

TEST(ZoneFormNominalTest, CustomerCrossingRuleMeasuresAlongTheNominalNormal)
{
    // The measured section turned by 8 degrees about (25, 0), no fit: the
    // facing search finds the closest point, the crossing rule the point on the
    // nominal normal.
    Model m(NacaMathFile("ZZ", NacaParams{}));
    CSection* s = m.Section();
    const double a = 8 * kPi / 180;
    AddMeasurement(s, CTransform(2), [a](double, const double* p, const double*, double* out) {
        out[0] = 25 + std::cos(a) * (p[0] - 25) - std::sin(a) * p[1];
        out[1] = std::sin(a) * (p[0] - 25) + std::cos(a) * p[1];
    });
    const NominalDeviations plain = AtNominal(s, nullptr);
    NominalDeviations zav;
    {
        CustomerScope customer("ZAV");
        zav = AtNominal(s, nullptr);
    }
    // Brute force over the measured profile: the nearest point, and the nearest
    // crossing of the normal line.
    const CCurve* measured = s->GetMeasuredProfile();
    std::vector<std::array<double, 2>> poly;
    for (int i = 0; i <= 60000; ++i) {
        double p[2];
        Point(measured, measured->GetStartParam() + i * measured->GetPeriod() / 60000, p);
        poly.push_back({p[0], p[1]});
    }
    int checked = 0;
    for (int i = 0; i < s->GetNominalPointCount(); ++i) {
        double x, y, k;
        s->GetNominalPoint(i, x, y, k);
        if (x < 15 || x > 35)
            continue;
        double N[2] = {x, y}, t[2], tn = 0;
        s->GetProfile()->ClosestPoint(N, nullptr, &tn, t, 0, 0, 800);
        double n[2] = {t[1], -t[0]};
        Normalize(n, n, 2);
        double nearest = 1e20, cross = 1e20;
        for (size_t j = 0; j + 1 < poly.size(); ++j) {
            nearest = std::min(nearest, Distance(N, poly[j].data(), 2));
            const double A[2] = {poly[j][0], poly[j][1]}, B[2] = {poly[j + 1][0], poly[j + 1][1]};
            const double sa = Cross2D(n, A) - Cross2D(n, N), sb = Cross2D(n, B) - Cross2D(n, N);
            if (sa * sb <= 0 && sa != sb) {
                const double X[2] = {A[0] + sa / (sa - sb) * (B[0] - A[0]), A[1] + sa / (sa - sb) * (B[1] - A[1])};
                cross = std::min(cross, Distance(N, X, 2));
            }
        }
        EXPECT_NEAR(std::fabs(plain.d[i]), nearest, 2e-3) << "point " << i;
        EXPECT_NEAR(std::fabs(zav.d[i]), cross, 2e-3) << "point " << i;
        EXPECT_EQ(zav.d[i] > 0, plain.d[i] > 0) << "point " << i;
        ++checked;
    }
    EXPECT_GT(checked, 20);
}

TEST(ZoneFormNominalTest, NeedsBothProfiles)
{
    Model m(NacaMathFile("ZE", NacaParams{}));
    CSection* s = m.Section();
    std::vector<double> d(s->GetNominalPointCount(), -7), x(d), y(d);
    EXPECT_EQ(s->GetEdgeThicknessAtNominal(d.data(), nullptr, x.data(), y.data()), 0);
    EXPECT_EQ(d[0], -7.0);
    CSection empty;
    AddOffsetMeasurement(s, CTransform(2), 0.01);
    EXPECT_EQ(empty.GetEdgeThicknessAtNominal(d.data(), nullptr, x.data(), y.data()), 0);
}

}  // namespace

namespace {

// --- Zone-form stations -----------------------------------------------------------------

struct Stations {
    explicit Stations(int n) : d(2 * n, -7), x(2 * n, -7), y(2 * n, -7), u(2 * n, -7), v(2 * n, -7) {}
    std::vector<double> d, x, y, u, v;
};

int Walk(CSection* s, int n, int mode, double start, double end, const CTransform* fit, Stations& r)
{
    return s->GetEdgeThicknessAlongMcl(n, mode, r.d.data(), r.x.data(), r.y.data(), r.u.data(), r.v.data(),
                                       start, end, fit);
}

TEST(ZoneFormStationsTest, OffsetMeasurementGivesItsOffsetAtEveryStation)
{
    const CTransform fit = KnownFit();
    Model m(NacaMathFile("ZS", NacaParams{0.04, 0.12, 20, 3, -1}));
    CSection* s = m.Section();
    ASSERT_NE(s, nullptr);
    const double d = 0.04;
    AddOffsetMeasurement(s, fit, d);
    for (int mode : {3, 1}) {
        SCOPED_TRACE(mode);
        Stations r(15);
        ASSERT_EQ(Walk(s, 15, mode, 1.5, 1.0, &fit, r), 1);
        for (int e = 0; e < 30; ++e) {
            SCOPED_TRACE(e);
            EXPECT_NEAR(r.d[e], d, 1e-3);
            // On the nominal side of its half, the direction its outward normal.
            const CCurve* side = s->GetCurve(e < 15 ? 0 : 1);
            const double N[2] = {r.x[e], r.y[e]};
            double F[2], t[2];
            EXPECT_LT(side->ClosestPoint(N, F, nullptr, t, 0, 0, 2000), 1e-6);
            double out[2] = {t[1], -t[0]};
            Normalize(out, out, 2);
            EXPECT_NEAR(r.u[e] * out[0] + r.v[e] * out[1], 1.0, 1e-3);
        }
        // Station order from the LE along each side.
        EXPECT_LT(r.x[0], r.x[14]);
        EXPECT_LT(r.x[15], r.x[29]);
    }
    // Inward offset: negative on both sides.
    AddOffsetMeasurement(s, fit, -d);
    Stations in(15);
    ASSERT_EQ(Walk(s, 15, 3, 1.5, 1.0, &fit, in), 1);
    for (int e = 0; e < 30; ++e)
        EXPECT_NEAR(in.d[e], -d, 1e-3) << e;
    EXPECT_EQ(s->GetMeasuredCurve(0)->GetTransform(), nullptr);
}

TEST(ZoneFormStationsTest, ChordStationsStartHalfASpacingIn)
{
    // N0012: the chord from P_s = (5, 0) to P_e = (45.2, 0), spacing 40.2 / 15;
    // station q stands at x = 5 + (q + 0.5) spacing and its nominal points are
    // the feet of that point on the sides.
    Model m(NacaMathFile("ZC", NacaParams{}));
    CSection* s = m.Section();
    AddOffsetMeasurement(s, CTransform(2), 0.02);
    Stations chord(15), camber(15);
    ASSERT_EQ(Walk(s, 15, 1, 5, 5, nullptr, chord), 1);
    ASSERT_EQ(Walk(s, 15, 3, 5, 5, nullptr, camber), 1);
    const double spacing = 40.2 / 15;
    for (int q = 0; q < 15; ++q) {
        SCOPED_TRACE(q);
        const double S[2] = {5 + (q + 0.5) * spacing, 0};
        for (int side = 0; side < 2; ++side) {
            double F[2];
            s->GetCurve(side)->ClosestPoint(S, F, nullptr, nullptr, 0, 0, 4000);
            const int e = side * 15 + q;
            EXPECT_NEAR(chord.x[e], F[0], 5e-3);
            EXPECT_NEAR(chord.y[e], F[1], 5e-3);
            // A straight camber line puts the camber stations at the same places.
            EXPECT_NEAR(camber.x[e], chord.x[e], 5e-3);
        }
    }
}

TEST(ZoneFormStationsTest, StationsThatCannotBePlacedKeepTheirEntries)
{
    Model m(NacaMathFile("ZK", NacaParams{}));
    CSection* s = m.Section();
    Stations r(15);
    EXPECT_EQ(Walk(s, 15, 3, 5, 5, nullptr, r), 0);  // no measured sides
    AddOffsetMeasurement(s, CTransform(2), 0.02);
    EXPECT_EQ(Walk(s, 0, 3, 5, 5, nullptr, r), 0);
    // An end distance beyond the camber line puts P_e before P_s: no point along
    // the camber line lies towards it, so every station keeps its entries.
    ASSERT_EQ(Walk(s, 15, 3, 5, 60, nullptr, r), 1);
    for (const std::vector<double>* a : {&r.d, &r.x, &r.y, &r.u, &r.v})
        EXPECT_EQ(std::count(a->begin(), a->end(), -7.0), 30);
    // Without a camber line the edge points are not found.
    s->SetCurve(4, nullptr);
    EXPECT_EQ(Walk(s, 15, 1, 5, 5, nullptr, r), 0);
}

TEST(EdgeCircleLengthTest, SlotLengthAlongTheEnclosingCircle)
{
    // Measured: the slot offset outward by 0.1; its enclosing circle runs from
    // tip to tip, so both lengths are tip-to-tip extents along x.
    Model m(SlotMathFile("SLOTC", SlotParams{}));
    CSection* s = m.Section();
    ASSERT_NE(s, nullptr) << m.sorvi.GetErrorText();
    const double d = 0.1;
    AddOffsetMeasurement(s, CTransform(2), d);
    std::vector<double> x, y;
    for (int i = 0; i < s->GetNominalPointCount(); ++i) {
        double p[2], k, t[2];
        s->GetNominalPoint(i, p[0], p[1], k);
        s->GetProfile()->ClosestPoint(p, nullptr, nullptr, t, 0, 0, 800);
        const double len = std::hypot(t[0], t[1]);
        x.push_back(p[0] + d * t[1] / len);
        y.push_back(p[1] - d * t[0] / len);
    }
    ASSERT_TRUE(s->EvaluateMeasuredPoints(x.data(), y.data(), static_cast<int>(x.size())));
    double nominal = 0, measured = 0;
    ASSERT_TRUE(s->FitEdgeCircle(&nominal, &measured));
    EXPECT_NEAR(nominal, 36.0, 1e-3);
    EXPECT_NEAR(measured, 36.0 + 2 * d, 1e-3);
}

}  // namespace

}  // namespace section_queries_test
