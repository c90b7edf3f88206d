// The mean camber line on analytic sections: NACA 4-digit sections whose camber
// line is known, crescents and straight channels whose inscribed circles are
// known, in both directions of travel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "geometry/Circle.h"
#include "geometry/Line.h"
#include "geometry/NurbCurve.h"
#include "geometry/Settings.h"
#include "geometry/SubCurve.h"
#include "platform/TextFile.h"
#include "tests/geometry/AirfoilShapes.h"
#include "tests/geometry/TraceLog.h"

namespace mean_camber_test {

namespace {

// The log behind a line break, so that every line of it stands between two.
std::string TraceLog() { return "\n" + ReadTraceLog(); }

int LineCount(const std::string& log)
{
    return static_cast<int>(std::count(log.begin(), log.end(), '\n')) - 1;
}

bool HasLine(const std::string& log, const std::string& line)
{
    return log.find("\n" + line + "\n") != std::string::npos;
}

class MeanCamberTest : public CTraceLogTest {};

struct Ends {
    double start[2];
    double end[2];
};

Ends EndsOf(const CNurbCurve& mcl)
{
    Ends e{};
    mcl.Evaluate(e.start, mcl.GetStartParam(), nullptr, nullptr);
    mcl.Evaluate(e.end, mcl.GetEndParam(), nullptr, nullptr);
    return e;
}

// Largest distance of the camber line from the section's analytic camber line
// between the chord stations x0 and x1.
double CamberDeviation(const CNurbCurve& mcl, const CNacaSection& naca, double x0, double x1)
{
    const double t0 = mcl.GetStartParam(), t1 = mcl.GetEndParam();
    double worst = 0.0;
    for (int i = 0; i <= 500; ++i) {
        double p[2];
        mcl.Evaluate(p, t0 + (t1 - t0) * i / 500.0, nullptr, nullptr);
        if (p[0] >= x0 && p[0] <= x1)
            worst = std::max(worst, std::fabs(p[1] - naca.Camber(p[0])));
    }
    return worst;
}

// The analytic section as a closed curve with its LE and TE parameters, either
// direction of travel.
struct Section {
    Section(const CNacaSection& naca, bool clockwise)
        : profile(naca.Function(clockwise), 0.0, naca.Period(), true)
    {
        const double P = naca.Period();
        le = clockwise ? P - naca.LeParam() : naca.LeParam();
        te = clockwise ? P - naca.TeParam() : naca.TeParam();
        if (te < le)
            te += P;
    }
    CFunctionCurve profile;
    double le = 0.0, te = 0.0;
};

struct NacaCase {
    double m, p, th;
};
const NacaCase kNacaCases[] = {{0.0, 0.4, 0.12}, {0.02, 0.4, 0.12}, {0.04, 0.4, 0.12},
                               {0.06, 0.3, 0.10}};

}  // namespace

TEST_F(MeanCamberTest, NacaSectionsFromTheirSidesAndEdges)
{
    // Sides and edge windows of the analytic section, in both directions, with the
    // edge centres ending at the edge points (flags 3, as the measured section asks)
    // or where they find the end: a symmetric section gives the chord, a cambered
    // one its camber line, from the LE circle to the TE circle.
    for (const NacaCase& c : kNacaCases) {
        const CNacaSection naca(c.m, c.p, c.th);
        const double rLE = 1.1019 * c.th * c.th;
        for (bool clockwise : {false, true}) {
            for (int flags : {0, 3}) {
                Section s(naca, clockwise);
                const double P = naca.Period();
                CSubCurve le(&s.profile, s.le - 0.45, s.le + 0.45, P);
                CSubCurve sideA(&s.profile, s.le + 0.45, s.te - 0.1, P);
                CSubCurve te(&s.profile, s.te - 0.1, s.te + 0.1, P);
                CSubCurve sideB(&s.profile, s.te + 0.1, s.le - 0.45 + P, P);
                if (flags) {
                    le.SetRefParam(s.le);
                    te.SetRefParam(s.te);
                }
                CNurbCurve mcl(75, &sideA, &sideB, &le, &te, flags);
                const std::string what = std::to_string(c.m) + (clockwise ? " cw" : " ccw") +
                                         " flags " + std::to_string(flags);
                ASSERT_TRUE(mcl.IsValid()) << what;
                EXPECT_EQ(4, mcl.GetOrder());
                EXPECT_EQ(0, mcl.GetPeriodicFlag());
                EXPECT_LE(mcl.GetPeriod(), 0.0);
                EXPECT_EQ(-1.0, mcl.GetRefParam());
                const Ends e = EndsOf(mcl);
                EXPECT_NEAR(rLE, e.start[0], 0.3 * rLE) << what;
                EXPECT_NEAR(naca.Camber(e.start[0]), e.start[1], 2e-4) << what;
                EXPECT_GT(e.end[0], naca.Xte() - 0.01) << what;
                EXPECT_NEAR(naca.Camber(e.end[0]), e.end[1], 1e-3) << what;
                const double tolerance = c.m == 0.0 ? 1e-6 : 1e-4;
                EXPECT_LT(CamberDeviation(mcl, naca, 0.03, 0.95), tolerance) << what;
            }
        }
    }
}

TEST_F(MeanCamberTest, NacaSectionsFromAFittedProfile)
{
    // The nominal path: a closed NURBS fit through section points (either order,
    // LE in the first half of its parameter range), cut into windows here.
    for (const NacaCase& c : kNacaCases) {
        const CNacaSection naca(c.m, c.p, c.th);
        const double rLE = 1.1019 * c.th * c.th;
        for (bool clockwise : {false, true}) {
            const double P = naca.Period();
            // A quarter of the way round before the LE, in the direction of travel.
            const double start = naca.LeParam() + (clockwise ? P : -P) / 4.0;
            std::vector<double> x, y;
            naca.Sample(240, start, clockwise, x, y);
            CNurbCurve profile(240, x.data(), y.data(), nullptr, 1, 1, 0, 0, 0.0, nullptr, 0, 0,
                               0.0, 0);
            ASSERT_TRUE(profile.IsValid());
            double Q[2], tLE = 0.0, tTE = 0.0;
            const double origin[2] = {0.0, 0.0};
            double tePoint[2];
            naca.Point(naca.TeParam(), tePoint);
            profile.ClosestPoint(origin, Q, &tLE, nullptr, 0.0, 0.0, 800);
            profile.ClosestPoint(tePoint, Q, &tTE, nullptr, 0.0, 0.0, 800);
            ASSERT_LT(tLE, profile.GetPeriod() / 2.0);
            ASSERT_GT(tTE, profile.GetPeriod() / 2.0);

            CNurbCurve mcl(75, tLE, tTE, rLE, naca.TeRadius(), &profile, 0);
            ASSERT_TRUE(mcl.IsValid()) << c.m << " " << clockwise;
            const Ends e = EndsOf(mcl);
            EXPECT_NEAR(rLE, e.start[0], 0.3 * rLE) << c.m << " " << clockwise;
            EXPECT_GT(e.end[0], naca.Xte() - 0.01);
            const double tolerance = c.m == 0.0 ? 1e-6 : 1e-4;
            EXPECT_LT(CamberDeviation(mcl, naca, 0.03, 0.95), tolerance) << c.m << " " << clockwise;
        }
    }
}

TEST_F(MeanCamberTest, ArcEdgesAddTheirCentres)
{
    // n = 75: 35 body points, 17 from the middle towards the LE and 18 towards the
    // TE, and one centre from each arc: 37 points are ordered.
    const CNacaSection naca(0.04, 0.4, 0.12);
    Section s(naca, false);
    const double P = naca.Period();
    CSubCurve sideA(&s.profile, s.le + 0.45, s.te - 0.1, P);
    CSubCurve sideB(&s.profile, s.te + 0.1, s.le - 0.45 + P, P);
    const double rLE = 1.1019 * 0.12 * 0.12;
    const double leCentre[3] = {rLE, naca.Camber(rLE), 0.0};
    const double teCentre[3] = {naca.Xte(), naca.Camber(naca.Xte()), 0.0};
    const double a[2] = {0.0, 1.0}, b[2] = {0.0, -1.0};
    CCircle le(leCentre, a, b, rLE);
    CCircle te(teCentre, b, a, naca.TeRadius());
    DebugLevel = 8;
    CNurbCurve mcl(75, &sideA, &sideB, &le, &te, 0);
    ASSERT_TRUE(mcl.IsValid());
    const std::string log = TraceLog();
    EXPECT_TRUE(HasLine(log, "START MeanCamber n=35"));
    EXPECT_TRUE(HasLine(log, "nle = 1"));
    EXPECT_TRUE(HasLine(log, "nte = 1"));
    EXPECT_TRUE(HasLine(log, "ng1 = 17"));
    EXPECT_TRUE(HasLine(log, "ng2 = 18"));
    EXPECT_TRUE(HasLine(log, "ng = 37"));
    const Ends e = EndsOf(mcl);
    EXPECT_NEAR(leCentre[0], e.start[0], 1e-9);
    EXPECT_NEAR(leCentre[1], e.start[1], 1e-9);
    EXPECT_NEAR(teCentre[0], e.end[0], 1e-9);
    EXPECT_NEAR(teCentre[1], e.end[1], 1e-9);
}

TEST_F(MeanCamberTest, PointCirclesOrientTheLineFromLeToTe)
{
    // Edge curves of radius 0 add no points but still say which end is the LE,
    // whichever way the sides run.
    const double a0[2] = {0.0, 0.0}, a1[2] = {10.0, 0.0};
    const double b0[2] = {11.0, 2.0}, b1[2] = {-1.0, 2.0};
    const double leAt[3] = {-0.5, 1.0, 0.0}, teAt[3] = {10.5, 1.0, 0.0};
    CCircle le(leAt, a0, a1, 0.0), te(teAt, a0, a1, 0.0);
    ASSERT_EQ(CCurve::kPointCircle, le.GetType());
    for (bool reversedSides : {false, true}) {
        CLine A(reversedSides ? a1 : a0, reversedSides ? a0 : a1);
        CLine B(b0, b1);
        for (bool teOnly : {false, true}) {
            DeleteTraceLog();
            DebugLevel = 8;
            CNurbCurve mcl(50, &A, &B, teOnly ? nullptr : &le, &te, 0);
            ASSERT_TRUE(mcl.IsValid());
            EXPECT_TRUE(HasLine(TraceLog(), "nle = 0"));
            const Ends e = EndsOf(mcl);
            EXPECT_NEAR(0.0, e.start[0], 1e-9) << reversedSides << teOnly;
            EXPECT_NEAR(10.0, e.end[0], 1e-9) << reversedSides << teOnly;
            EXPECT_NEAR(1.0, e.start[1], 1e-9);
            EXPECT_NEAR(1.0, e.end[1], 1e-9);
        }
    }
}

TEST_F(MeanCamberTest, CurvedAndFlatCentresAreOrderedDifferently)
{
    // A crescent between arcs of radius 1.2 and 0.8 over 140 degrees: its middle
    // lies far off the chord, so the centres are ordered about the circle through
    // the ends and the middle; they lie on the circle of radius 1.
    const double d2r = kSectionPi / 180.0;
    CFunctionCurve outer(CircleFunction(0.0, 0.0, 1.2), 20.0 * d2r, 160.0 * d2r);
    CFunctionCurve inner(CircleFunction(0.0, 0.0, 0.8), 15.0 * d2r, 165.0 * d2r);
    DebugLevel = 9;
    CNurbCurve curved(75, &outer, &inner, nullptr, nullptr, 0);
    ASSERT_TRUE(curved.IsValid());
    std::string log = TraceLog();
    EXPECT_NE(std::string::npos, log.find(" Ctr\n"));
    EXPECT_EQ(std::string::npos, log.find("sort line"));
    for (int i = 0; i <= 100; ++i) {
        double p[2];
        const double t0 = curved.GetStartParam(), t1 = curved.GetEndParam();
        curved.Evaluate(p, t0 + (t1 - t0) * i / 100.0, nullptr, nullptr);
        EXPECT_NEAR(1.0, std::hypot(p[0], p[1]), 1e-4) << i;
    }

    // A flat section is ordered along the line from its first point.
    DeleteTraceLog();
    const CNacaSection naca(0.02, 0.4, 0.12);
    Section s(naca, false);
    const double P = naca.Period();
    CSubCurve sideA(&s.profile, s.le + 0.45, s.te - 0.1, P);
    CSubCurve sideB(&s.profile, s.te + 0.1, s.le - 0.45 + P, P);
    CNurbCurve flat(75, &sideA, &sideB, nullptr, nullptr, 0);
    ASSERT_TRUE(flat.IsValid());
    log = TraceLog();
    EXPECT_NE(std::string::npos, log.find(" sort line\n"));
    EXPECT_EQ(std::string::npos, log.find(" Ctr\n"));
}

TEST_F(MeanCamberTest, CoincidentCentresCollapseBeforeTheFilter)
{
    // The LE arc's centre lies 5e-5 from the first body centre: they become one.
    const double a0[2] = {0.0, 0.0}, a1[2] = {10.0, 0.0};
    const double b0[2] = {11.0, 2.0}, b1[2] = {-1.0, 2.0};
    CLine A(a0, a1), B(b0, b1);
    const double leAt[3] = {0.00005, 1.0, 0.0};
    CCircle le(leAt, a0, a1, 0.5);
    DebugLevel = 8;
    CNurbCurve mcl(50, &A, &B, &le, nullptr, 0);
    ASSERT_TRUE(mcl.IsValid());
    const std::string log = TraceLog();
    EXPECT_TRUE(HasLine(log, "ng = 11"));
    EXPECT_NE(std::string::npos, log.find("\n final ng = 10 "));

    // The TE arc's centre lies 5e-5 past the last body centre: the pair collapses
    // into the end point, not into the inner one.
    DeleteTraceLog();
    const double teAt[3] = {10.00005, 1.0, 0.0};
    CCircle te(teAt, a1, a0, 0.5);
    CNurbCurve toTe(50, &A, &B, nullptr, &te, 0);
    ASSERT_TRUE(toTe.IsValid());
    EXPECT_NE(std::string::npos, TraceLog().find("\n final ng = 10 "));
    const Ends e = EndsOf(toTe);
    EXPECT_NEAR(teAt[0], e.end[0], 1e-9);
    EXPECT_NEAR(teAt[1], e.end[1], 1e-9);
}

TEST_F(MeanCamberTest, FilterSpacingFollowsTheUnitOfSideA)
{
    // 0.005 of the line's length; for millimetre sides divided by 25.4 as well.
    struct Case {
        double length;
        unsigned char units;
        const char* spacing;
    };
    for (const Case& c : {Case{100.0, 0, "tooClose = 0.019685"}, Case{4.0, 1, "tooClose = 0.020000"}}) {
        const double a0[2] = {0.0, 0.0}, a1[2] = {c.length, 0.0};
        const double b0[2] = {c.length + 1.0, 2.0}, b1[2] = {-1.0, 2.0};
        CLine A(a0, a1), B(b0, b1);
        A.SetUnits(c.units);
        B.SetUnits(c.units);
        DeleteTraceLog();
        DebugLevel = 8;
        CNurbCurve mcl(60, &A, &B, nullptr, nullptr, 0);
        ASSERT_TRUE(mcl.IsValid());
        EXPECT_EQ(c.units, mcl.GetUnits());
        EXPECT_NE(std::string::npos, TraceLog().find(c.spacing)) << c.spacing;
    }
}

TEST_F(MeanCamberTest, FailuresLeaveAnInvalidCurveAndOneWarning)
{
    const double a0[2] = {0.0, 0.0}, a1[2] = {10.0, 0.0};
    const double b0[2] = {11.0, 2.0}, b1[2] = {-1.0, 2.0};
    const double far0[2] = {50.0, 2.0}, far1[2] = {60.0, 2.0};
    CLine A(a0, a1), B(b0, b1), farB(far0, far1);
    const double leAt[3] = {-0.5, 1.0, 0.0};
    const double teAt[3] = {10.5, 1.0, 0.0};
    CCircle le(leAt, a0, a1, 0.5), te(teAt, a0, a1, 0.5);
    CFunctionCurve open(LineFunction(0.0, 0.0, 1.0, 0.0), 0.0, 1.0);
    struct Case {
        const char* name;
        std::unique_ptr<CNurbCurve> curve;
        const char* warning;
    };
    std::vector<Case> cases;
    auto add = [&](const char* name, auto make, const char* warning) {
        DeleteTraceLog();
        DebugLevel = 0;
        cases.push_back({name, make(), warning});
        const std::string log = TraceLog();
        EXPECT_NE(std::string::npos, log.find(warning)) << name << log;
        // One warning line, nothing else at level 0.
        EXPECT_EQ(1, LineCount(log)) << name << log;
    };
    add("no side B", [&] { return std::make_unique<CNurbCurve>(75, &A, nullptr, &le, nullptr, 0); },
        "mcc failed ccc or cvc is null");
    add("n = 40, no edges",
        [&] { return std::make_unique<CNurbCurve>(40, &A, &B, nullptr, nullptr, 0); },
        "mmc failed n 0 nle 0 nte 0");
    // With an edge centre the count passes, but one body point per side has no
    // step to march with.
    add("n = 41 with two arcs",
        [&] { return std::make_unique<CNurbCurve>(41, &A, &B, &le, &te, 0); },
        "mmc failed n 1 leaves fewer than two body points on a side");
    add("n = 43 with an arc",
        [&] { return std::make_unique<CNurbCurve>(43, &A, &B, &le, nullptr, 0); },
        "mmc failed n 3 leaves fewer than two body points on a side");
    add("sides apart",
        [&] { return std::make_unique<CNurbCurve>(75, &A, &farB, &le, nullptr, 0); },
        "mmc failed main body only had 0 points");
    add("open profile",
        [&] { return std::make_unique<CNurbCurve>(75, 0.2, 0.8, 0.01, 0.01, &open, 0); },
        "mmc failed profile is missing or not closed");
    for (const Case& c : cases)
        EXPECT_FALSE(c.curve->IsValid()) << c.name;

    // Four body points are enough.
    CNurbCurve least(44, &A, &B, nullptr, nullptr, 0);
    EXPECT_TRUE(least.IsValid());
}

TEST_F(MeanCamberTest, SmallEdgeCircleKeepsTheEndOfTheLine)
{
    // Two circles with centres 1 apart joined by their outer tangent lines, the
    // sides running on past the TE tangent points by a little. The last body
    // centre then lies within the filter spacing (0.005 of the span) of the TE
    // circle's centre: the end of the list stays and the inner point goes, so the
    // line ends at the centre (it ended 3.5e-3 short). Table: LE radius, TE
    // radius, how far the sides stop short of the tangent points (0: not past).
    struct Case {
        double rLE, rTE, shortBy;
    } cases[] = {{0.04, 0.002, 0.0},    {0.04, 0.002, -0.001}, {0.04, 0.002, -0.002},
                 {0.04, 0.002, -0.003}, {0.04, 0.001, -0.001}, {0.02, 0.004, -0.001}};
    for (const Case& c : cases) {
        const double c1[3] = {0.0, 0.0, 0.0}, c2[3] = {1.0, 0.0, 0.0};
        const double s = c.rLE - c.rTE, h = std::sqrt(1.0 - s * s);
        const double up1[2] = {c.rLE * s, c.rLE * h}, low1[2] = {c.rLE * s, -c.rLE * h};
        const double up2[2] = {1.0 + c.rTE * s, c.rTE * h}, low2[2] = {1.0 + c.rTE * s, -c.rTE * h};
        // Side ends moved along the tangent lines.
        const double endA[2] = {up2[0] - c.shortBy * h, up2[1] + c.shortBy * s};
        const double startB[2] = {low2[0] - c.shortBy * h, low2[1] - c.shortBy * s};
        CLine sideA(up1, endA), sideB(startB, low1);
        CCircle le(c1, up1, low1, c.rLE), te(c2, low2, up2, c.rTE);
        CNurbCurve mcl(75, &sideA, &sideB, &le, &te, 0);
        ASSERT_TRUE(mcl.IsValid());
        const Ends e = EndsOf(mcl);
        EXPECT_LT(std::hypot(e.start[0] - c1[0], e.start[1] - c1[1]), 1e-5) << c.rTE << " " << c.shortBy;
        EXPECT_LT(std::hypot(e.end[0] - c2[0], e.end[1] - c2[1]), 1e-5) << c.rTE << " " << c.shortBy;
    }
}

namespace {

// A section made of two circles, radius r1 about C1 and r2 about C2 one apart,
// joined by their two outer tangent lines, turned by 10 degrees about C1 and moved
// by (0.3, 0.2): its mean camber line is exactly the segment C1-C2. Parameter the
// length along the section, from the middle of the lower line towards the LE, so
// that the nose lies in the first half of the period and the tail in the second.
struct TwoCircleSection {
    TwoCircleSection(double r1_, double r2_) : r1(r1_), r2(r2_)
    {
        const double turn = 10.0 * kSectionPi / 180.0;
        c = std::cos(turn);
        s = std::sin(turn);
        const double sa = r1 - r2;
        gamma = std::atan2(std::sqrt(1.0 - sa * sa), sa);
        side = std::sqrt(1.0 - sa * sa);
        leArc = r1 * (2.0 * kSectionPi - 2.0 * gamma);
        teArc = r2 * 2.0 * gamma;
        period = 2.0 * side + leArc + teArc;
        tLE = side / 2.0 + r1 * (kSectionPi - gamma);
        tTE = side / 2.0 + leArc + side + r2 * gamma;
        Place(0.0, 0.0, C1);
        Place(1.0, 0.0, C2);
    }
    // Turned and moved.
    void Place(double x, double y, double* p) const
    {
        p[0] = 0.3 + c * x - s * y;
        p[1] = 0.2 + s * x + c * y;
    }
    void Local(double t, double* p, double* d) const
    {
        const double upper[2] = {std::cos(gamma), std::sin(gamma)};
        auto arc = [](double cx, double r, double a, double* q, double* dq) {
            // Clockwise at unit speed.
            q[0] = cx + r * std::cos(a);
            q[1] = r * std::sin(a);
            dq[0] = std::sin(a);
            dq[1] = -std::cos(a);
        };
        auto line = [&](double x0, double y0, double x1, double y1, double u, double* q, double* dq) {
            dq[0] = (x1 - x0) / side;
            dq[1] = (y1 - y0) / side;
            q[0] = x0 + u * dq[0];
            q[1] = y0 + u * dq[1];
        };
        const double lo1[2] = {r1 * upper[0], -r1 * upper[1]}, lo2[2] = {1.0 + r2 * upper[0], -r2 * upper[1]};
        const double up1[2] = {r1 * upper[0], r1 * upper[1]}, up2[2] = {1.0 + r2 * upper[0], r2 * upper[1]};
        if (t < side / 2.0)
            return line(lo2[0], lo2[1], lo1[0], lo1[1], side / 2.0 + t, p, d);
        t -= side / 2.0;
        if (t < leArc)
            return arc(0.0, r1, -gamma - t / r1, p, d);
        t -= leArc;
        if (t < side)
            return line(up1[0], up1[1], up2[0], up2[1], t, p, d);
        t -= side;
        if (t < teArc)
            return arc(1.0, r2, gamma - t / r2, p, d);
        t -= teArc;
        return line(lo2[0], lo2[1], lo1[0], lo1[1], t, p, d);
    }
    CurveFunction Function() const
    {
        return [this](double t, double* p, double* d) {
            double q[2], dq[2];
            Local(t, q, dq);
            Place(q[0], q[1], p);
            d[0] = c * dq[0] - s * dq[1];
            d[1] = s * dq[0] + c * dq[1];
        };
    }
    double r1, r2, c = 1.0, s = 0.0, gamma = 0.0, side = 0.0, leArc = 0.0, teArc = 0.0;
    double period = 0.0, tLE = 0.0, tTE = 0.0;
    double C1[2] = {0.0, 0.0}, C2[2] = {0.0, 0.0};
};

// Largest distance of the camber line from the line through C1 and C2.
double OffAxis(const CNurbCurve& mcl, const TwoCircleSection& section)
{
    const double u[2] = {section.c, section.s};
    const double t0 = mcl.GetStartParam(), t1 = mcl.GetEndParam();
    double worst = 0.0;
    for (int i = 0; i <= 400; ++i) {
        double p[2];
        mcl.Evaluate(p, t0 + (t1 - t0) * i / 400.0, nullptr, nullptr);
        worst = std::max(worst, std::fabs(-(p[0] - section.C1[0]) * u[1] + (p[1] - section.C1[1]) * u[0]));
    }
    return worst;
}

}  // namespace

TEST_F(MeanCamberTest, VerySmallTrailingEdgeEndsAtItsCentre)
{
    // The nominal path on an exact section: 100 points, the windows cut at three LE
    // radii and four TE radii from the edge points. The line lies on the segment
    // C1-C2 and ends at both centres; its TE end must not lose as much as 1 % of
    // the TE radius. Whether the last TE centres collapse into one within the
    // spacing that stalls the fit (1e-4) depends on the radius: at 0.002 and 0.004
    // they did, and the line ended 3.2e-5 and 5.9e-5 short of C2.
    for (double r2 : {0.010, 0.004, 0.002, 0.001}) {
        const TwoCircleSection section(0.040, r2);
        CFunctionCurve profile(section.Function(), 0.0, section.period, true);
        CNurbCurve mcl(100, section.tLE, section.tTE, section.r1, section.r2, &profile, 0);
        ASSERT_TRUE(mcl.IsValid()) << r2;
        const Ends e = EndsOf(mcl);
        EXPECT_LT(std::hypot(e.start[0] - section.C1[0], e.start[1] - section.C1[1]), 0.01 * section.r1) << r2;
        EXPECT_LT(std::hypot(e.end[0] - section.C2[0], e.end[1] - section.C2[1]), 0.01 * r2) << r2;
        EXPECT_LT(OffAxis(mcl, section), 1e-6) << r2;
    }
}

}  // namespace mean_camber_test
