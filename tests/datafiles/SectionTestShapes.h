#pragma once
// Nominal sections made from analytic airfoils for the section model tests: point
// lists as the nominal-file reader hands them to the builders, in either
// direction and from any first point, and the checks every built model must pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "datafiles/NominalSection.h"
#include "geometry/Matrix.h"
#include "geometry/PlaneGeometry.h"
#include "platform/Messages.h"
#include "tests/geometry/AirfoilPoints.h"
#include "tests/geometry/AirfoilShapes.h"

// A closed shape as a counter-clockwise list of points.
struct SectionShape {
    std::vector<double> x, y;
    int Count() const { return static_cast<int>(x.size()); }
};

// How the shape's points are laid out in the file: file point i is shape point
// first + i (first - i when clockwise), indices modulo the count.
struct FileOrder {
    int first = 0;
    bool clockwise = false;
    int ShapeIndex(int i, int n) const { return ((clockwise ? first - i : first + i) % n + n) % n; }
    int FileIndex(int s, int n) const { return ((clockwise ? first - s : s - first) % n + n) % n; }
};

// The point list of a section: n rows of x y z i j k a b (no vectors, no pairs).
inline CMatrix SectionPoints(const SectionShape& shape, FileOrder order, double z = 1.5)
{
    const int n = shape.Count();
    CMatrix m(n, 8);
    for (int i = 0; i < n; ++i) {
        const int s = order.ShapeIndex(i, n);
        m[i][0] = shape.x[static_cast<size_t>(s)];
        m[i][1] = shape.y[static_cast<size_t>(s)];
        m[i][2] = z;
    }
    return m;
}

// The analytic NACA section with a round trailing edge, n points evenly spaced in
// its parameter from the trailing-edge point.
inline SectionShape RoundNaca(const CNacaSection& naca, int n)
{
    SectionShape s;
    naca.Sample(n, naca.TeParam(), false, s.x, s.y);
    return s;
}

// A NACA 4-digit section cut square at the chord stations xLo (0: the round
// nose kept) and xHi: the upper side from xHi to xLo and the lower side back, each
// of nSide cosine-spaced points, with faceLo and faceHi evenly spaced points on the
// flat faces between the corners. Counter-clockwise. Shape indices: upper
// trailing corner 0, upper nose corner (or the nose) nSide - 1, lower nose corner
// nSide + faceLo (xLo > 0), lower trailing corner the last side point.
inline SectionShape SquaredNaca(int digits, int nSide, double xLo, double xHi, int faceLo,
                                int faceHi)
{
    SectionShape p;
    const auto station = [&](int i) {
        return xLo + (xHi - xLo) * 0.5 * (1.0 - std::cos(kShapePi * i / (nSide - 1)));
    };
    const auto add = [&](double x, double y) {
        p.x.push_back(x);
        p.y.push_back(y);
    };
    double ux, uy, lx, ly;
    for (int i = nSide - 1; i >= 0; --i) {
        NacaPoint(digits, station(i), true, 1.0, ux, uy);
        add(ux, uy);
    }
    NacaPoint(digits, xLo, true, 1.0, ux, uy);
    NacaPoint(digits, xLo, false, 1.0, lx, ly);
    for (int f = 1; f <= faceLo; ++f) {
        const double s = static_cast<double>(f) / (faceLo + 1);
        add(ux + s * (lx - ux), uy + s * (ly - uy));
    }
    for (int i = xLo == 0.0 ? 1 : 0; i < nSide; ++i) {
        NacaPoint(digits, station(i), false, 1.0, lx, ly);
        add(lx, ly);
    }
    NacaPoint(digits, xHi, true, 1.0, ux, uy);
    NacaPoint(digits, xHi, false, 1.0, lx, ly);
    for (int f = 1; f <= faceHi; ++f) {
        const double s = static_cast<double>(f) / (faceHi + 1);
        add(lx + s * (ux - lx), ly + s * (uy - ly));
    }
    return p;
}

// Largest thickness of a NACA 4-digit section (twice the largest half thickness).
inline double NacaMaxThickness(int digits)
{
    double best = 0.0;
    for (int i = 0; i <= 20000; ++i) {
        double yt, yc, slope;
        NacaSection(digits, i / 20000.0, yt, yc, slope);
        best = std::max(best, 2.0 * yt);
    }
    return best;
}

inline double NacaMaxThickness(const CNacaSection& naca)
{
    double best = 0.0;
    for (int i = 0; i <= 20000; ++i)
        best = std::max(best, 2.0 * naca.Thickness(i / 20000.0));
    return best;
}

// Distance of q from the profile.
inline double GapToProfile(const CNominalSection& s, const double* q)
{
    return s.GetProfile()->ClosestPoint(q, nullptr, nullptr, nullptr, 0.0, 0.0, 800);
}

inline void ProfilePoint(const CNominalSection& s, double t, double* p)
{
    s.GetProfile()->Evaluate(p, t, nullptr, nullptr);
}

// The same parameter of the closed profile, up to whole periods.
inline double PeriodGap(double a, double b, double period)
{
    const double d = std::fmod(std::fabs(a - b), period);
    return std::min(d, period - d);
}

// What every built model holds: a closed counter-clockwise profile through every
// fit point; the four windows in the order side A, side B, LE, TE, each with its
// end not below its start and at most a period beyond it, together covering the
// profile once, the sides between the edge windows; the edge windows holding the
// edge parameters, whose profile points are the edge points; a valid camber line.
inline void ExpectSoundModel(const CNominalSection& s, const std::string& what)
{
    SCOPED_TRACE(what);
    ASSERT_NE(s.GetProfile(), nullptr);
    ASSERT_TRUE(s.GetProfile()->IsValid());
    const double P = s.m_period;
    EXPECT_NEAR(P, s.GetProfile()->GetPeriod(), 1e-12);
    EXPECT_GT(s.GetProfile()->GetArea(0.0, 0.0), 0.0) << "profile not counter-clockwise";

    double worst = 0.0;
    for (size_t k = 0; k < s.m_orderedX.size(); ++k) {
        const double q[2] = {s.m_orderedX[k], s.m_orderedY[k]};
        worst = std::max(worst, GapToProfile(s, q));
    }
    EXPECT_LT(worst, 1e-6) << "the profile misses a fit point";

    for (int w = 0; w < 4; ++w) {
        ASSERT_NE(s.GetWindow(w), nullptr);
        EXPECT_LE(s.m_windowStart[w], s.m_windowEnd[w]) << "window " << w;
        EXPECT_LE(s.m_windowEnd[w], s.m_windowStart[w] + P) << "window " << w;
        EXPECT_EQ(s.GetWindow(w)->GetStartParam(), s.m_windowStart[w]);
        EXPECT_EQ(s.GetWindow(w)->GetEndParam(), s.m_windowEnd[w]);
    }
    double total = 0.0;
    for (int w = 0; w < 4; ++w)
        total += s.m_windowEnd[w] - s.m_windowStart[w];
    EXPECT_NEAR(total, P, 1e-9) << "the windows do not cover the profile once";
    const int le = CNominalSection::kLeWindow, te = CNominalSection::kTeWindow;
    // One side runs from the LE window to the TE window, the other back.
    const bool aFirst = PeriodGap(s.m_windowStart[0], s.m_windowEnd[le], P) < 1e-9;
    const int from = aFirst ? 0 : 1, back = aFirst ? 1 : 0;
    EXPECT_LT(PeriodGap(s.m_windowStart[from], s.m_windowEnd[le], P), 1e-9);
    EXPECT_LT(PeriodGap(s.m_windowEnd[from], s.m_windowStart[te], P), 1e-9);
    EXPECT_LT(PeriodGap(s.m_windowStart[back], s.m_windowEnd[te], P), 1e-9);
    EXPECT_LT(PeriodGap(s.m_windowEnd[back], s.m_windowStart[le], P), 1e-9);

    const double leParam = s.GetWindow(le)->GetRefParam();
    const double teParam = s.GetWindow(te)->GetRefParam();
    EXPECT_GE(leParam, s.m_windowStart[le] - 1e-9);
    EXPECT_LE(leParam, s.m_windowEnd[le] + 1e-9);
    EXPECT_GE(teParam, s.m_windowStart[te] - 1e-9);
    EXPECT_LE(teParam, s.m_windowEnd[te] + 1e-9);
    double p[2];
    ProfilePoint(s, leParam, p);
    EXPECT_LT(Distance(p, s.m_lePoint, 2), 1e-6) << "LE point is not the LE parameter's point";
    ProfilePoint(s, teParam, p);
    EXPECT_LT(Distance(p, s.m_tePoint, 2), 1e-6) << "TE point is not the TE parameter's point";

    ASSERT_NE(s.GetMeanCamberLine(), nullptr);
    EXPECT_TRUE(s.GetMeanCamberLine()->IsValid());
    EXPECT_EQ(s.GetMeanCamberLine()->GetUnits(), s.m_unit);
}

// Start and end point of the mean camber line.
inline void CamberEnds(const CNominalSection& s, double* start, double* end)
{
    const CCurve* m = s.GetMeanCamberLine();
    m->Evaluate(start, m->GetStartParam(), nullptr, nullptr);
    m->Evaluate(end, m->GetEndParam(), nullptr, nullptr);
}

// Middle point of window w.
inline void WindowMiddle(const CNominalSection& s, int w, double* p)
{
    ProfilePoint(s, 0.5 * (s.m_windowStart[w] + s.m_windowEnd[w]), p);
}

struct ShownMessage {
    int id;
    std::string text;
};

struct RecordingSink : IMessageSink {
    std::vector<ShownMessage> shown;
    void ShowMessage(int id, const std::string& text, MessageKind) override
    {
        shown.push_back({id, text});
    }
    void SetStatusText(const std::string&) override {}
};
