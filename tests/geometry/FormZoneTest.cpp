// Form zone: the three builds around a NACA 4412 profile (closed NURBS running
// counter-clockwise from the middle of the convex side), the band filling, the signed
// deviation against the boundaries, and the zone attached to a best fit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "BestFitTestSection.h"
#include "geometry/BestFit.h"
#include "geometry/FormZone.h"
#include "geometry/NominalPointSource.h"
#include "geometry/NurbCurve.h"
#include "geometry/Settings.h"

namespace form_zone_test {

using namespace bftest;

namespace {

// Points of the profile, counter-clockwise from mid-chord on the convex side: convex
// side to the LE, concave side to the TE, convex side back to mid-chord.
std::vector<std::array<double, 2>> ProfilePoints(int perSide)
{
    Naca shape;
    std::vector<std::array<double, 2>> p;
    auto add = [&](int side, double c) {
        double q[2];
        shape.Surface(side, c, q);
        p.push_back({q[0], q[1]});
    };
    auto chordAt = [](double f) { return (1 - std::cos(kPi * f)) / 2; };  // f in [0, 1]
    for (int i = 0; i < perSide / 2; ++i)
        add(0, chordAt(0.5 - 0.5 * i / (perSide / 2)));
    for (int i = 0; i < perSide; ++i)
        add(1, chordAt(double(i) / perSide));
    for (int i = 0; i < perSide - perSide / 2; ++i)
        add(0, chordAt(1.0 - 0.5 * i / (perSide - perSide / 2)));
    return p;
}

std::unique_ptr<CNurbCurve> FitClosed(const std::vector<std::array<double, 2>>& p)
{
    std::vector<double> x, y;
    for (const auto& q : p) {
        x.push_back(q[0]);
        y.push_back(q[1]);
    }
    return std::make_unique<CNurbCurve>(static_cast<int>(x.size()), x.data(), y.data(), nullptr, 1, 1, 0, 0, 0.0,
                                        nullptr, 0, 0, 0.0, 0);
}

struct Airfoil {
    std::unique_ptr<CNurbCurve> profile, mcl;
    double leParam = 0, teParam = 0, period = 0;
    double L[2], T[2];

    Airfoil()
    {
        profile = FitClosed(ProfilePoints(80));
        Naca shape;
        std::vector<double> x, y;
        for (int i = 0; i <= 60; ++i) {
            double q[2];
            shape.CamberPoint((1 - std::cos(kPi * i / 60)) / 2, q);
            x.push_back(q[0]);
            y.push_back(q[1]);
        }
        mcl = std::make_unique<CNurbCurve>(static_cast<int>(x.size()), x.data(), y.data(), nullptr, 1, 0, 0, 0, 0.0,
                                           nullptr, 0, 0, 0.0, 0);
        period = profile->GetPeriod();
        const double le[2] = {-0.5, 0.0}, te[2] = {0.5, 0.0};
        profile->ClosestPoint(le, L, &leParam, nullptr, 0.0, period / 2, 400);
        profile->ClosestPoint(te, T, &teParam, nullptr, period / 2, period, 400);
    }

    // The profile point at chord position c of a side moved by d along the outward normal.
    void Offset(int side, double c, double d, double* out) const
    {
        Naca shape;
        double q[2], f[2], t = 0, d1[2];
        shape.Surface(side, c, q);
        profile->ClosestPoint(q, f, &t, d1, 0, 0, 200);
        const double len = std::hypot(d1[0], d1[1]);
        out[0] = f[0] + d * d1[1] / len;
        out[1] = f[1] - d * d1[0] / len;
    }
};

// Tolerance pairs: first value inside (band 0), second outside (band 1).
void SetZone(CFormZone& zone, const Airfoil& a, bool squareTE = false)
{
    zone.SetCurves(a.profile.get(), a.mcl.get());
    zone.SetTolerances(-0.004, 0.004, -0.002, 0.003, -0.004, 0.004, -0.002, 0.002);
    zone.SetEdgeData(0.05, 0.05, a.leParam, a.teParam, squareTE, 0.01);
}

TEST(FormZoneTest, TestProfileRunsCounterClockwiseFromTheConvexSide)
{
    Airfoil a;
    ASSERT_TRUE(a.profile->IsValid());
    ASSERT_TRUE(a.mcl->IsValid());
    EXPECT_GT(a.period, 0.0);
    EXPECT_LT(a.leParam, a.period / 2);
    EXPECT_GT(a.teParam, a.period / 2);
    EXPECT_NEAR(a.L[0], -0.5, 1e-3);
    EXPECT_NEAR(a.T[0], 0.5, 1e-3);
}

TEST(FormZoneTest, BuildNeedsTheLeadingEdgeData)
{
    Airfoil a;
    CFormZone zone;
    EXPECT_EQ(zone.Build(90, 90, 80), 0);  // nothing set
    SetZone(zone, a);
    zone.SetEdgeData(-1e20, 0.05, a.leParam, a.teParam, false, 0.0);
    EXPECT_EQ(zone.Build(90, 90, 80), 0);
    EXPECT_EQ(zone.GetPointCount(), 0);
    EXPECT_EQ(zone.GetInnerCurve(), nullptr);
    zone.SetEdgeData(0.05, 0.05, a.leParam, a.teParam, false, 0.0);
    zone.SetTolerances(-1e20, 0.004, -0.002, 0.003, -0.004, 0.004, -0.002, 0.002);
    EXPECT_EQ(zone.Build(90, 90, 80), 0);
}

TEST(FormZoneTest, BuiltZoneHoldsTheProfileAndMeasuresOutside)
{
    Airfoil a;
    CFormZone zone;
    SetZone(zone, a);
    ASSERT_EQ(zone.Build(90, 90, 80), 1);
    EXPECT_EQ(zone.GetPointCount(), 340);
    ASSERT_NE(zone.GetInnerCurve(), nullptr);
    ASSERT_NE(zone.GetOuterCurve(), nullptr);

    // Every profile point lies within the zone (but at the sharp tip of this test
    // profile, thinner than the inner band is deep, where that band folds over).
    double closest[2], dev = 0;
    for (int i = 0; i < 200; ++i) {
        double p[2];
        a.profile->Evaluate(p, a.period * i / 200, nullptr, nullptr);
        if (Distance(p, a.T, 2) < 0.06)
            continue;
        EXPECT_EQ(zone.GetDeviation(p, closest, dev, i), 0) << i;
    }
    EXPECT_EQ(zone.GetMinDeviation(), 0.0);
    EXPECT_EQ(zone.GetMaxDeviation(), 0.0);

    // Mid-chord, where the bands carry the MID tolerances (-0.002, 0.003).
    double out[2], in[2];
    a.Offset(0, 0.5, 0.01, out);
    ASSERT_EQ(zone.GetDeviation(out, closest, dev, 0), 1);
    EXPECT_NEAR(dev, 0.007, 2e-4);
    EXPECT_NEAR(zone.GetMaxDeviation(), dev, 1e-15);
    a.Offset(1, 0.5, -0.01, in);
    ASSERT_EQ(zone.GetDeviation(in, closest, dev, 0), 1);
    EXPECT_NEAR(dev, -0.008, 2e-4);
    EXPECT_NEAR(std::hypot(in[0] - closest[0], in[1] - closest[1]), 0.008, 2e-4);
    EXPECT_NEAR(zone.GetMinDeviation(), dev, 1e-15);

    // The leading edge carries the LE tolerances (+-0.004).
    double le[2] = {a.L[0] - 0.01, a.L[1]};
    ASSERT_EQ(zone.GetDeviation(le, closest, dev, 0), 1);
    EXPECT_NEAR(dev, 0.006, 3e-4);

    // A smaller excess leaves the running maximum where it was.
    const double before = zone.GetMaxDeviation();
    a.Offset(0, 0.5, 0.005, out);
    ASSERT_EQ(zone.GetDeviation(out, closest, dev, 0), 1);
    EXPECT_NEAR(dev, 0.002, 2e-4);
    EXPECT_EQ(zone.GetMaxDeviation(), before);
}

TEST(FormZoneTest, ShortCamberLineIsExtendedToTheCuts)
{
    // A camber line from 10 % to 90 % of the chord holds no point 0.05 from the edge
    // points: the cut points lie on its end directions extended towards the edges (and
    // the TE change grows to 1.5 times the gap less the first chord tolerance).
    Airfoil a;
    Naca shape;
    std::vector<double> x, y;
    for (int i = 0; i <= 40; ++i) {
        double q[2];
        shape.CamberPoint(0.1 + 0.8 * i / 40, q);
        x.push_back(q[0]);
        y.push_back(q[1]);
    }
    CNurbCurve shortMcl(41, x.data(), y.data(), nullptr, 1, 0, 0, 0, 0.0, nullptr, 0, 0, 0.0, 0);
    ASSERT_TRUE(shortMcl.IsValid());
    CFormZone zone;
    SetZone(zone, a);
    zone.SetCurves(a.profile.get(), &shortMcl);
    ASSERT_EQ(zone.Build(90, 90, 80), 1);
    double le[2] = {a.L[0] - 0.01, a.L[1]}, closest[2], dev = 0;
    ASSERT_EQ(zone.GetDeviation(le, closest, dev, 0), 1);
    EXPECT_NEAR(dev, 0.006, 3e-4);

    // The bands change from the MID to the LE tolerances where the profile crosses the
    // LE cut line: through Q + (|L - Q| - 0.05) (L - Q) / |L - Q|, Q the camber line's
    // point at 0.4 % of its span, across the line's tangent at Q. The first and the last
    // point of the LE stretch (indices 40 and 129 of 90, 90, 80) lie on that line; the
    // profile point is midway between the bands, whose LE pair is symmetric.
    const double span = shortMcl.GetEndParam() - shortMcl.GetStartParam();
    double Q[2], dQ[2];
    shortMcl.Evaluate(Q, shortMcl.GetStartParam() + 0.004 * span, dQ, nullptr);
    const double gap = Distance(a.L, Q, 2);
    const double K[2] = {Q[0] + (gap - 0.05) * (a.L[0] - Q[0]) / gap, Q[1] + (gap - 0.05) * (a.L[1] - Q[1]) / gap};
    const double across[2] = {dQ[1], -dQ[0]};
    for (int i : {40, 129}) {
        double x0, y0, x1, y1;
        ASSERT_TRUE(zone.GetBandPoint(0, i, x0, y0));
        ASSERT_TRUE(zone.GetBandPoint(1, i, x1, y1));
        const double p[2] = {(x0 + x1) / 2, (y0 + y1) / 2};
        EXPECT_LT(PointLineDistance(K, across, p), 1e-6) << i;
    }
}

TEST(FormZoneTest, SquareTrailingEdgeStaysFinite)
{
    Airfoil a;
    CFormZone zone;
    SetZone(zone, a, true);
    ASSERT_EQ(zone.Build(90, 90, 80), 1);
    for (int i = 0; i < zone.GetPointCount(); ++i) {
        double x, y;
        ASSERT_TRUE(zone.GetBandPoint(1, i, x, y));
        ASSERT_TRUE(std::isfinite(x) && std::isfinite(y)) << i;
    }
    // A trailing-edge band that starts exactly at the TE point: the turn about that
    // point has no direction there and adds nothing.
    const double K[2] = {a.T[0] - 0.05, a.T[1]};
    const double te[2] = {-0.004, 0.004}, chord[2] = {-0.002, 0.002};
    ASSERT_TRUE(zone.FillTrailingEdge(0, 10, a.teParam, a.teParam + 0.01, te, K, a.T, chord));
    double x, y;
    ASSERT_TRUE(zone.GetBandPoint(1, 0, x, y));
    EXPECT_TRUE(std::isfinite(x) && std::isfinite(y));
    // A cut point on the TE point itself refuses.
    EXPECT_FALSE(zone.FillTrailingEdge(0, 10, a.teParam, a.teParam + 0.01, te, a.T, a.T, chord));
}

TEST(FormZoneTest, FillBandSpacing)
{
    Airfoil a;
    CFormZone zone;
    zone.SetCurves(a.profile.get(), a.mcl.get());
    const double zero[2] = {0.0, 0.0};
    const double t0 = 0.1 * a.period, t1 = 0.3 * a.period, span = t1 - t0;
    auto bandPointIs = [&](int i, double t) {
        double x, y, p[2];
        zone.GetBandPoint(0, i, x, y);
        a.profile->Evaluate(p, t, nullptr, nullptr);
        return std::hypot(x - p[0], y - p[1]) < 1e-12;
    };
    // Mode 0: even steps ending on t_to.
    ASSERT_TRUE(zone.FillBand(0, 10, t0, zero, t1, zero, 0));
    EXPECT_TRUE(bandPointIs(0, t0));
    EXPECT_TRUE(bandPointIs(9, t1));
    // Mode -1: the first fifth densely (span/20 over 2 steps), the rest evenly, one
    // step short of t_to.
    ASSERT_TRUE(zone.FillBand(0, 10, t0, zero, t1, zero, -1));
    EXPECT_TRUE(bandPointIs(1, t0 + span / 40));
    EXPECT_TRUE(bandPointIs(2, t0 + span / 20));
    EXPECT_TRUE(bandPointIs(9, t1 - 0.95 * span / 8));
    // Mode +1: dense at the end.
    ASSERT_TRUE(zone.FillBand(0, 10, t0, zero, t1, zero, +1));
    EXPECT_TRUE(bandPointIs(8, t0 + 0.95 * span));
    EXPECT_TRUE(bandPointIs(9, t1 - span / 40));
    // A start past the end runs across the seam.
    ASSERT_TRUE(zone.FillBand(0, 10, 0.9 * a.period, zero, 0.1 * a.period, zero, 0));
    EXPECT_TRUE(bandPointIs(9, 1.1 * a.period));

    // Tolerances advance by delta / n per point (mode 0), along the right-hand normal.
    const double from[2] = {-0.01, 0.0}, to[2] = {-0.02, 0.01};
    ASSERT_TRUE(zone.FillBand(0, 10, t0, from, t1, to, 0));
    double x, y, p[2], d[2];
    zone.GetBandPoint(1, 9, x, y);
    a.profile->Evaluate(p, t1, d, nullptr);
    const double len = std::hypot(d[0], d[1]);
    EXPECT_NEAR(x, p[0] + 0.009 * d[1] / len, 1e-12);
    EXPECT_NEAR(y, p[1] - 0.009 * d[0] / len, 1e-12);
}

// A section's nominal points with per-point tolerance pairs.
class NominalPoints : public CNominalPointSource {
public:
    std::vector<std::array<double, 2>> points;
    std::vector<std::array<double, 2>> tolerances;  // lower, upper
    const CCurve* profile = nullptr;

    int GetNominalPointCount() const override { return static_cast<int>(points.size()); }
    bool GetNominalPoint(int i, double& x, double& y, double& k) const override
    {
        if (i < 0 || i >= GetNominalPointCount())
            return false;
        x = points[i][0];
        y = points[i][1];
        k = 0.0;
        return true;
    }
    bool GetNominalTolerance(int i, double& lower, double& upper) const override
    {
        if (i < 0 || i >= GetNominalPointCount())
            return false;
        lower = tolerances[i][0];
        upper = tolerances[i][1];
        return true;
    }
    const CCurve* GetProfile() const override { return profile; }
};

// Index of the band point nearest to (x, y), and its distance.
int NearestBandPoint(const CFormZone& zone, int band, const double* q, double& distance)
{
    int best = -1;
    distance = 1e300;
    for (int i = 0; i < zone.GetPointCount(); ++i) {
        double x, y;
        zone.GetBandPoint(band, i, x, y);
        const double d = std::hypot(x - q[0], y - q[1]);
        if (d < distance) {
            distance = d;
            best = i;
        }
    }
    return best;
}

TEST(FormZoneTest, BuildFromSectionInterpolatesMissingBands)
{
    Airfoil a;
    // The nominal points in the profile's direction and against it: either way the pair
    // of a point without a band lies between its neighbours' pairs as its parameter lies
    // between theirs.
    for (bool clockwise : {false, true}) {
        NominalPoints section;
        section.profile = a.profile.get();
        section.points = ProfilePoints(30);  // 60 points, the profile's direction
        if (clockwise)
            std::reverse(section.points.begin(), section.points.end());
        const int n = static_cast<int>(section.points.size());
        section.tolerances.assign(n, {-0.003, 0.005});
        // Point 10 has no band; its nearest banded neighbours are 5 back and 2 ahead (the
        // points between carry a pair that is no band: lower = upper).
        for (int i : {6, 7, 8, 9, 11})
            section.tolerances[i] = {0.001, 0.001};
        section.tolerances[10] = {0.0, 0.0};
        section.tolerances[5] = {-0.001, 0.002};
        section.tolerances[12] = {-0.005, 0.008};

        CFormZone zone;
        ASSERT_EQ(zone.BuildFromSection(section), n) << clockwise;
        ASSERT_NE(zone.GetInnerCurve(), nullptr);

        // Expected pair of point 10 from the profile parameters of points 5, 10 and 12
        // (none of them across the profile's seam).
        double t5 = 0, t10 = 0, t12 = 0, q[2], d10[2];
        a.profile->ClosestPoint(section.points[5].data(), q, &t5, nullptr, 0, 0, 800);
        a.profile->ClosestPoint(section.points[12].data(), q, &t12, nullptr, 0, 0, 800);
        a.profile->ClosestPoint(section.points[10].data(), q, &t10, d10, 0, 0, 800);
        const double f = (t10 - t5) / (t12 - t5);
        ASSERT_GT(f, 0.5) << clockwise;  // nearer the neighbour ahead
        ASSERT_LT(f, 1.0) << clockwise;
        const double lo = -0.001 + f * (-0.005 + 0.001), hi = 0.002 + f * (0.008 - 0.002);
        const double len = std::hypot(d10[0], d10[1]);
        const double* p10 = section.points[10].data();
        const double in[2] = {p10[0] + lo * d10[1] / len, p10[1] - lo * d10[0] / len};
        const double out[2] = {p10[0] + hi * d10[1] / len, p10[1] - hi * d10[0] / len};
        double dist = 0;
        NearestBandPoint(zone, 0, in, dist);
        EXPECT_LT(dist, 1e-9) << clockwise;
        NearestBandPoint(zone, 1, out, dist);
        EXPECT_LT(dist, 1e-9) << clockwise;
        // A pair that is no band is used as it stands.
        const double* p7 = section.points[7].data();
        double t7 = 0, d7[2];
        a.profile->ClosestPoint(p7, q, &t7, d7, 0, 0, 800);
        const double l7 = std::hypot(d7[0], d7[1]);
        const double at7[2] = {p7[0] + 0.001 * d7[1] / l7, p7[1] - 0.001 * d7[0] / l7};
        NearestBandPoint(zone, 0, at7, dist);
        EXPECT_LT(dist, 1e-9) << clockwise;
    }
}

TEST(FormZoneTest, BuildFromSectionStartsNearTheCentroidAndFollowsTheProfile)
{
    Airfoil a;
    for (bool clockwise : {false, true}) {
        NominalPoints section;
        section.profile = a.profile.get();
        section.points = ProfilePoints(30);
        if (clockwise)
            std::reverse(section.points.begin(), section.points.end());
        const int n = static_cast<int>(section.points.size());
        section.tolerances.assign(n, {-0.003, 0.005});
        CFormZone zone;
        ASSERT_EQ(zone.BuildFromSection(section), n) << clockwise;
        // The nominal point nearest to the centroid of all of them.
        double cx = 0, cy = 0;
        for (const auto& p : section.points) {
            cx += p[0] / n;
            cy += p[1] / n;
        }
        int nearest = 0;
        for (int i = 1; i < n; ++i)
            if (std::hypot(section.points[i][0] - cx, section.points[i][1] - cy) <
                std::hypot(section.points[nearest][0] - cx, section.points[nearest][1] - cy))
                nearest = i;
        double dist = 0;
        const int at = NearestBandPoint(zone, 0, section.points[nearest].data(), dist);
        // First in the profile's direction; last (the list reversed) when the points run
        // against it.
        EXPECT_EQ(at, clockwise ? n - 1 : 0) << clockwise;
        // Either way the bands run with the profile: the band point after the first
        // lies further along the profile's parameter.
        double x0, y0, x1, y1, q[2], s0 = 0, s1 = 0;
        zone.GetBandPoint(1, 0, x0, y0);
        zone.GetBandPoint(1, 1, x1, y1);
        const double b0[2] = {x0, y0}, b1[2] = {x1, y1};
        a.profile->ClosestPoint(b0, q, &s0, nullptr, 0, 0, 400);
        a.profile->ClosestPoint(b1, q, &s1, nullptr, 0, 0, 400);
        const double step = std::remainder(s1 - s0, a.period);
        EXPECT_GT(step, 0.0) << clockwise;
    }
}

TEST(FormZoneTest, BuildFromSectionFailures)
{
    Airfoil a;
    NominalPoints section;
    section.profile = a.profile.get();
    section.points = ProfilePoints(30);
    const int n = static_cast<int>(section.points.size());
    section.tolerances.assign(n, {-0.003, 0.005});
    CFormZone zone;

    NominalPoints few = section;
    few.points.resize(19);
    few.tolerances.resize(19);
    EXPECT_EQ(zone.BuildFromSection(few), 0);
    NominalPoints noProfile = section;
    noProfile.profile = nullptr;
    EXPECT_EQ(zone.BuildFromSection(noProfile), 0);
    // No banded neighbour within five points ahead.
    NominalPoints gap = section;
    for (int i = 20; i <= 25; ++i)
        gap.tolerances[i] = {0.0, 0.0};
    EXPECT_EQ(zone.BuildFromSection(gap), 0);
}

// Two lists around the profile at -0.003 and +0.004 along the normals.
void OffsetLists(const Airfoil& a, int n, std::vector<double>& xi, std::vector<double>& yi, std::vector<double>& xo,
                 std::vector<double>& yo)
{
    for (int i = 0; i < n; ++i) {
        double p[2], d[2];
        a.profile->Evaluate(p, a.period * (i + 0.5) / n, d, nullptr);
        const double len = std::hypot(d[0], d[1]);
        xi.push_back(p[0] - 0.003 * d[1] / len);
        yi.push_back(p[1] + 0.003 * d[0] / len);
        xo.push_back(p[0] + 0.004 * d[1] / len);
        yo.push_back(p[1] - 0.004 * d[0] / len);
    }
}

TEST(FormZoneTest, BuildFromListsOrdersAndSortsTheLists)
{
    Airfoil a;
    std::vector<double> xi, yi, xo, yo;
    OffsetLists(a, 60, xi, yi, xo, yo);
    // Clockwise lists, the outer one first.
    std::reverse(xi.begin(), xi.end());
    std::reverse(yi.begin(), yi.end());
    std::reverse(xo.begin(), xo.end());
    std::reverse(yo.begin(), yo.end());
    const double firstOuterX = xo.back();
    CFormZone zone;
    zone.SetCurves(a.profile.get(), a.mcl.get());
    ASSERT_EQ(zone.BuildFromLists(60, xo.data(), yo.data(), 60, xi.data(), yi.data()), 120);
    EXPECT_EQ(xo.front(), firstOuterX);  // reversed in place
    const CCurve* inner = zone.GetInnerCurve();
    const CCurve* outer = zone.GetOuterCurve();
    ASSERT_NE(inner, nullptr);
    ASSERT_NE(outer, nullptr);
    EXPECT_LT(inner->GetArcLength(inner->GetStartParam(), inner->GetEndParam()),
              outer->GetArcLength(outer->GetStartParam(), outer->GetEndParam()));
    double closest[2], dev = 0, p[2];
    a.Offset(0, 0.4, 0.01, p);
    ASSERT_EQ(zone.GetDeviation(p, closest, dev, 0), 1);
    EXPECT_NEAR(dev, 0.006, 2e-4);
    a.Offset(1, 0.4, -0.01, p);
    ASSERT_EQ(zone.GetDeviation(p, closest, dev, 0), 1);
    EXPECT_NEAR(dev, -0.007, 2e-4);

    std::vector<double> sx(xi.begin(), xi.begin() + 19), sy(yi.begin(), yi.begin() + 19);
    CFormZone small;
    small.SetCurves(a.profile.get(), a.mcl.get());
    EXPECT_EQ(small.BuildFromLists(19, sx.data(), sy.data(), 60, xo.data(), yo.data()), 0);
    EXPECT_EQ(small.GetInnerCurve(), nullptr);
}

TEST(FormZoneTest, BestFitCountsPointsOutsideTheAttachedZone)
{
    Airfoil a;
    auto zone = std::make_unique<CFormZone>();
    SetZone(zone.operator*(), a);
    ASSERT_EQ(zone->Build(90, 90, 80), 1);

    CBestFit fit(4);
    double p[2];
    const double chords[4] = {0.3, 0.5, 0.6, 0.7};
    for (int i = 0; i < 4; ++i) {
        a.Offset(0, chords[i], 0.0, p);
        fit.SetMeasuredPoint(i, p[0], p[1]);
        fit.m_zoneCheckDev[i] = 9.0;
    }
    CTransform identity;
    fit.SetTransform(&identity);
    BestFitRecord keep;
    fit.RefitMinMax(keep);  // fitted = measured
    fit.SetFormZone(std::move(zone));
    double min = 1, max = 1;
    EXPECT_EQ(fit.CalcFormZoneDeviations(min, max), 0);
    EXPECT_EQ(min, 0.0);
    EXPECT_EQ(max, 0.0);
    EXPECT_EQ(fit.m_zoneCheckDev[2], 0.0);

    a.Offset(0, 0.5, 0.01, p);
    fit.SetFittedPoint(1, p[0], p[1]);
    a.Offset(0, 0.6, -0.012, p);
    fit.SetFittedPoint(2, p[0], p[1]);
    EXPECT_EQ(fit.CalcFormZoneDeviations(min, max), 2);
    EXPECT_NEAR(max, 0.007, 3e-4);
    EXPECT_LT(min, -0.009);
    EXPECT_EQ(fit.GetFormZoneRange(min, max), 2);
    EXPECT_NEAR(max, 0.007, 3e-4);
}

}  // namespace

}  // namespace form_zone_test
