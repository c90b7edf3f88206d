// The tolerance envelope around a stretch of a circle, where every boundary
// point and every deviation is known in closed form.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "airfoil/ToleranceZone.h"
#include "geometry/BestFit.h"
#include "geometry/Curve.h"

namespace tolerance_zone_test {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kR = 10.0;

// The circle of radius kR about the origin, parameter = polar angle, closed with
// period 2 pi: its normal (C'y, -C'x) points outward.
class CCircleCurve : public CCurve {
public:
    CCircleCurve() { m_period = 2 * kPi; }
    int GetType() const override { return kNurbs; }
    int Evaluate(double* p, double t, double* d1, double* d2) const override
    {
        p[0] = kR * std::cos(t);
        p[1] = kR * std::sin(t);
        if (d1) {
            d1[0] = -kR * std::sin(t);
            d1[1] = kR * std::cos(t);
        }
        if (d2) {
            d2[0] = -p[0];
            d2[1] = -p[1];
        }
        return 1;
    }
    int IsValid() const override { return 1; }
    int GetStoredSize() const override { return 0; }
    void Write(CBinaryWriter&) const override {}
    void GetBounds(double* min, double* max) const override
    {
        min[0] = min[1] = -kR;
        max[0] = max[1] = kR;
    }
    double GetStartParam() const override { return 0.0; }
    double GetEndParam() const override { return 2 * kPi; }
    void SetStartParam(double) override {}
    void SetEndParam(double) override {}
};

void Polar(double angle, double radius, double* p)
{
    p[0] = radius * std::cos(angle);
    p[1] = radius * std::sin(angle);
}

// Distance of p from the boundary curve (a dense closest-point search).
double OffCurve(const CCurve* c, const double* p)
{
    double q[2];
    return c->ClosestPoint(p, q, nullptr, nullptr, 0.0, 0.0, 4000);
}

struct Envelope {
    CCircleCurve circle;
    CToleranceZone zone;
};

std::unique_ptr<Envelope> MakeEnvelope(double start, double end, double mid, double midA, double midB,
                                       double endA, double endB, int n)
{
    auto e = std::make_unique<Envelope>();
    e->zone.SetCurve(&e->circle);
    e->zone.SetParameters(start, end, mid);
    e->zone.SetTolerances(midA, midB, endA, endB);
    EXPECT_TRUE(e->zone.Build(n));
    return e;
}

// The boundary points as the envelope places them: three lead-in points, the
// two halves (tolerance step divided by the half's size) and three lead-out
// points; angles measured with the period added where the stretch crosses 0.
struct Expected {
    std::vector<double> angle, tolA, tolB;
};

Expected ExpectedPoints(double start, double end, double mid, double midA, double midB, double endA,
                        double endB, int n)
{
    if (mid < start)
        mid += 2 * kPi;
    if (end < mid)
        end += 2 * kPi;
    const int h1 = n / 2, h2 = n - h1;
    const double s1 = (mid - start) / h1, s2 = (end - mid) / h2;
    Expected e;
    auto add = [&](double t, double a, double b) {
        e.angle.push_back(t);
        e.tolA.push_back(a);
        e.tolB.push_back(b);
    };
    for (int k = 3; k >= 1; --k)
        add(start - k * s1, endA, endB);
    for (int k = 0; k < h1; ++k)
        add(start + k * (mid - start) / (h1 - 1), endA + k * (midA - endA) / h1, endB + k * (midB - endB) / h1);
    for (int k = 0; k < h2; ++k)
        add(mid + k * (end - mid) / (h2 - 1), midA + k * (endA - midA) / h2, midB + k * (endB - midB) / h2);
    for (int k = 0; k < 3; ++k)
        add(end + k * s2, endA, endB);
    return e;
}

// Polar angle of the boundary, unwrapped, at `samples` points along it.
std::vector<double> UnwrappedAngles(const CCurve* c, int samples)
{
    std::vector<double> out;
    const double a = c->GetStartParam(), b = c->GetEndParam();
    for (int i = 0; i <= samples; ++i) {
        double p[2];
        c->Evaluate(p, a + (b - a) * i / samples, nullptr, nullptr);
        double ang = std::atan2(p[1], p[0]);
        while (!out.empty() && ang < out.back() - kPi)
            ang += 2 * kPi;
        while (!out.empty() && ang > out.back() + kPi)
            ang -= 2 * kPi;
        out.push_back(ang);
    }
    return out;
}

}  // namespace

TEST(ToleranceZoneTest, ConstantTolerancesGiveCirclesAndJudgePointsByTheirDistance)
{
    auto e = MakeEnvelope(0.5, 2.5, 1.5, -0.1, 0.2, -0.1, 0.2, 30);
    ASSERT_EQ(e->zone.GetPointCount(), 36);
    const CCurve* inner = e->zone.GetBoundary(0);
    const CCurve* outer = e->zone.GetBoundary(1);
    ASSERT_TRUE(inner && outer);
    EXPECT_EQ(e->zone.GetBoundary(2), nullptr);
    // Both boundaries are circles of radius R + a and R + b between their ends.
    for (int j = 0; j < 2; ++j) {
        const CCurve* c = e->zone.GetBoundary(j);
        const double r = kR + (j == 0 ? -0.1 : 0.2);
        for (int i = 0; i <= 200; ++i) {
            double p[2];
            c->Evaluate(p, c->GetStartParam() + (c->GetEndParam() - c->GetStartParam()) * i / 200, nullptr,
                        nullptr);
            EXPECT_NEAR(std::hypot(p[0], p[1]), r, 2e-4) << "boundary " << j << " sample " << i;
        }
    }

    // Beyond the plus boundary: its distance, the foot on it, the maximum raised.
    double p[2], foot[2], dev = 99;
    Polar(1.2, kR + 0.25, p);
    ASSERT_EQ(e->zone.GetDeviation(p, foot, dev, 0), 1);
    EXPECT_NEAR(dev, 0.05, 2e-4);
    EXPECT_NEAR(std::hypot(foot[0], foot[1]), kR + 0.2, 2e-4);
    EXPECT_NEAR(std::atan2(foot[1], foot[0]), 1.2, 1e-4);
    EXPECT_DOUBLE_EQ(e->zone.GetMaxDeviation(), dev);
    EXPECT_EQ(e->zone.GetMinDeviation(), 0.0);

    // Inside the minus boundary: minus its distance, the minimum lowered.
    Polar(2.0, kR - 0.13, p);
    ASSERT_EQ(e->zone.GetDeviation(p, foot, dev, 0), 1);
    EXPECT_NEAR(dev, -0.03, 2e-4);
    EXPECT_NEAR(std::hypot(foot[0], foot[1]), kR - 0.1, 2e-4);
    EXPECT_DOUBLE_EQ(e->zone.GetMinDeviation(), dev);

    // Between the boundaries: not outside, nothing written.
    for (double radius : {kR, kR + 0.15, kR - 0.08}) {
        Polar(1.7, radius, p);
        dev = 99;
        foot[0] = foot[1] = 99;
        EXPECT_EQ(e->zone.GetDeviation(p, foot, dev, 0), 0) << radius;
        EXPECT_EQ(dev, 99);
        EXPECT_EQ(foot[0], 99);
    }
    // A smaller excess leaves the extremes where they are.
    Polar(1.0, kR + 0.21, p);
    ASSERT_EQ(e->zone.GetDeviation(p, foot, dev, 0), 1);
    EXPECT_NEAR(e->zone.GetMaxDeviation(), 0.05, 2e-4);
}

// Every boundary point lies where the envelope places it: the lead-in and the
// lead-out, and tolerances that move from the end pair to the middle pair by
// 1/m of the difference per point; n = 30 halves evenly, n = 31 gives the
// second half one more.
TEST(ToleranceZoneTest, BoundaryPointsFollowTheLinearTolerances)
{
    struct Case {
        double start, end, mid;
        int n, count;
        const char* why;
    };
    const Case cases[] = {
        {0.5, 2.5, 1.5, 30, 36, "h1 = h2 = 15"},
        {0.5, 2.5, 1.2, 31, 37, "h1 = 15, h2 = 16, middle off-centre"},
        {5.8, 1.0, 0.3, 30, 36, "across the origin in the first half"},
        {5.0, 0.8, 6.0, 31, 37, "across the origin in the second half"},
    };
    const double midA = -0.05, midB = 0.05, endA = -0.25, endB = 0.3;
    for (const Case& c : cases) {
        auto e = MakeEnvelope(c.start, c.end, c.mid, midA, midB, endA, endB, c.n);
        ASSERT_EQ(e->zone.GetPointCount(), c.count) << c.why;
        const Expected x = ExpectedPoints(c.start, c.end, c.mid, midA, midB, endA, endB, c.n);
        ASSERT_EQ(static_cast<int>(x.angle.size()), c.count);
        for (size_t k = 0; k < x.angle.size(); ++k) {
            double pa[2], pb[2];
            Polar(x.angle[k], kR + x.tolA[k], pa);
            Polar(x.angle[k], kR + x.tolB[k], pb);
            EXPECT_LT(OffCurve(e->zone.GetBoundary(0), pa), 1e-6) << c.why << " point " << k;
            EXPECT_LT(OffCurve(e->zone.GetBoundary(1), pb), 1e-6) << c.why << " point " << k;
        }
        // The boundary runs one way round the circle from the first lead-in point
        // to the last lead-out point: no fold back into the stretch. (Where the
        // halves meet, two points share the middle parameter with slightly
        // different offsets; the fit wavers there by a few micro-radians.)
        for (int j = 0; j < 2; ++j) {
            const std::vector<double> ang = UnwrappedAngles(e->zone.GetBoundary(j), 2000);
            double worst = 1;
            for (size_t i = 1; i < ang.size(); ++i)
                worst = std::min(worst, ang[i] - ang[i - 1]);
            EXPECT_GT(worst, -1e-4) << c.why << " boundary " << j;
            EXPECT_NEAR(ang.back() - ang.front(), x.angle.back() - x.angle.front(), 1e-6) << c.why;
        }
    }
}

TEST(ToleranceZoneTest, LinearTolerancesJudgeByTheLocalBand)
{
    // Band +-0.05 at the middle, +-0.25 at the ends. At angle 1 (point 7 of the
    // first half: 14 steps of 1/14 rad) the band is 0.25 - 7/15 x 0.2 wide.
    auto e = MakeEnvelope(0.5, 2.5, 1.5, -0.05, 0.05, -0.25, 0.25, 30);
    const double band = 0.25 - 7.0 / 15.0 * 0.2;
    double p[2], foot[2], dev = 0;
    Polar(1.0, kR + band + 0.03, p);
    ASSERT_EQ(e->zone.GetDeviation(p, foot, dev, 0), 1);
    EXPECT_NEAR(dev, 0.03, 1e-4);
    Polar(1.0, kR - band - 0.03, p);
    ASSERT_EQ(e->zone.GetDeviation(p, foot, dev, 0), 1);
    EXPECT_NEAR(dev, -0.03, 1e-4);
    Polar(1.0, kR + band - 0.01, p);
    EXPECT_EQ(e->zone.GetDeviation(p, foot, dev, 0), 0);
    // Near the stretch's start the band is wide enough.
    Polar(0.6, kR + 0.08, p);
    EXPECT_EQ(e->zone.GetDeviation(p, foot, dev, 0), 0);
    Polar(0.6, kR - 0.08, p);
    EXPECT_EQ(e->zone.GetDeviation(p, foot, dev, 0), 0);
}

TEST(ToleranceZoneTest, StretchAcrossTheOriginJudgesPointsOnBothSidesOfIt)
{
    auto e = MakeEnvelope(2 * kPi - 0.6, 0.6, 0.0, -0.1, 0.1, -0.1, 0.1, 30);
    double p[2], foot[2], dev = 0;
    for (double angle : {-0.55, -0.1, 0.1, 0.55}) {
        Polar(angle, kR + 0.14, p);
        ASSERT_EQ(e->zone.GetDeviation(p, foot, dev, 0), 1) << angle;
        EXPECT_NEAR(dev, 0.04, 2e-4) << angle;
        Polar(angle, kR - 0.12, p);
        ASSERT_EQ(e->zone.GetDeviation(p, foot, dev, 0), 1) << angle;
        EXPECT_NEAR(dev, -0.02, 2e-4) << angle;
        Polar(angle, kR, p);
        EXPECT_EQ(e->zone.GetDeviation(p, foot, dev, 0), 0) << angle;
    }
}

// Refusals leave an envelope that judges nothing.
TEST(ToleranceZoneTest, BuildRefusesTooFewPointsUnsetTolerancesAndNoCurve)
{
    CCircleCurve circle;
    struct Case {
        int n;
        double tol[4];
        bool curve;
        const char* why;
    };
    const Case cases[] = {
        {3, {-0.1, 0.1, -0.1, 0.1}, true, "n below 4"},
        {0, {-0.1, 0.1, -0.1, 0.1}, true, "n = 0"},
        {30, {-1e20, 0.1, -0.1, 0.1}, true, "first middle value unset"},
        {30, {-0.1, -1e20, -0.1, 0.1}, true, "second middle value unset"},
        {30, {-0.1, 0.1, -1e20, 0.1}, true, "first end value unset"},
        {30, {-0.1, 0.1, -0.1, -2e10}, true, "second end value unset"},
        {30, {-0.1, 0.1, -0.1, 0.1}, false, "no curve"},
    };
    for (const Case& c : cases) {
        CToleranceZone zone;
        if (c.curve)
            zone.SetCurve(&circle);
        zone.SetParameters(0.5, 2.5, 1.5);
        zone.SetTolerances(c.tol[0], c.tol[1], c.tol[2], c.tol[3]);
        EXPECT_FALSE(zone.Build(c.n)) << c.why;
        EXPECT_EQ(zone.GetPointCount(), 0) << c.why;
        EXPECT_EQ(zone.GetBoundary(0), nullptr) << c.why;
        double p[2], foot[2] = {7, 7}, dev = 7;
        Polar(1.5, kR + 5, p);
        EXPECT_EQ(zone.GetDeviation(p, foot, dev, 0), 0) << c.why;
        EXPECT_EQ(dev, 7);
    }
    // n = 4 is the least that builds.
    CToleranceZone zone;
    zone.SetCurve(&circle);
    zone.SetParameters(0.5, 2.5, 1.5);
    zone.SetTolerances(-0.1, 0.1, -0.1, 0.1);
    EXPECT_TRUE(zone.Build(4));
    EXPECT_EQ(zone.GetPointCount(), 10);
}

// Attached to a fit, the envelope judges the fit's leading-edge points only.
TEST(ToleranceZoneTest, FitJudgesItsLeadingEdgePointsAgainstTheAttachedEnvelope)
{
    CCircleCurve circle;
    auto zone = std::make_unique<CToleranceZone>();
    zone->SetCurve(&circle);
    zone->SetParameters(0.5, 2.5, 1.5);
    zone->SetTolerances(-0.1, 0.1, -0.1, 0.1);
    ASSERT_TRUE(zone->Build(30));

    CBestFit fit(4);
    const double radius[4] = {kR + 0.15, kR - 0.13, kR, kR + 0.3};
    const int region[4] = {kRegionLE, kRegionLE, kRegionLE, kRegionCV};
    for (int i = 0; i < 4; ++i) {
        double p[2];
        Polar(1.0 + 0.2 * i, radius[i], p);
        fit.SetMeasuredPoint(i, p[0], p[1]);
        fit.SetFittedPoint(i, p[0], p[1]);
        fit.m_region[static_cast<size_t>(i)] = region[i];
    }
    fit.SetToleranceZone(std::move(zone));
    double lo = 0, hi = 0;
    EXPECT_EQ(fit.CalcToleranceZoneDeviations(lo, hi), 2);
    EXPECT_NEAR(hi, 0.05, 2e-4);
    EXPECT_NEAR(lo, -0.03, 2e-4);
}

}  // namespace tolerance_zone_test
