#pragma once
// Point lists made from analytic shapes for the NURBS tests and benchmarks:
// circles, ellipses and NACA 4-digit sections.
#include <cmath>
#include <vector>

#include "samples/generate/Naca4.h"

struct PointList {
    std::vector<double> x;
    std::vector<double> y;
    int Count() const { return static_cast<int>(x.size()); }
};

constexpr double kShapePi = 3.14159265358979323846;

// n points of the ellipse about (cx, cy) with semi-axes rx, ry, counter-clockwise
// from angle start (clockwise when ccw is false); the first point is not repeated.
inline PointList EllipsePoints(int n, double cx, double cy, double rx, double ry, bool ccw = true,
                               double start = 0.0)
{
    PointList p;
    for (int i = 0; i < n; ++i) {
        const double a = start + (ccw ? 1.0 : -1.0) * 2.0 * kShapePi * i / n;
        p.x.push_back(cx + rx * std::cos(a));
        p.y.push_back(cy + ry * std::sin(a));
    }
    return p;
}

// Thickness, camber line and its slope of the NACA 4-digit section mpxx at chord
// fraction xc (closed trailing edge form of the thickness polynomial).
inline void NacaSection(int digits, double xc, double& yt, double& yc, double& slope)
{
    const Naca4 naca = Naca4::FromDigits(digits);
    yt = naca.HalfThickness(xc);
    yc = naca.Camber(xc);
    slope = naca.CamberSlope(xc);
}

// A point of the section surface at chord fraction xc: upper side or lower side,
// scaled by the chord length.
inline void NacaPoint(int digits, double xc, bool upper, double chord, double& x, double& y)
{
    double yt, yc, slope;
    NacaSection(digits, xc, yt, yc, slope);
    const double th = std::atan(slope);
    const double s = upper ? 1.0 : -1.0;
    x = chord * (xc - s * yt * std::sin(th));
    y = chord * (yc + s * yt * std::cos(th));
}

// A closed NACA 4-digit section of n points (n even), cosine-spaced: from the
// trailing edge along the upper side to the leading edge and back along the lower
// side; the trailing edge point appears once.
inline PointList NacaClosed(int digits, int n, double chord = 1.0)
{
    PointList p;
    const int half = n / 2;
    for (int i = 0; i < half; ++i) {  // upper: TE (xc = 1) to just before the LE
        const double xc = 0.5 * (1.0 + std::cos(kShapePi * i / half));
        double x, y;
        NacaPoint(digits, xc, true, chord, x, y);
        p.x.push_back(x);
        p.y.push_back(y);
    }
    for (int i = 0; i < n - half; ++i) {  // lower: LE (xc = 0) to just before the TE
        const double xc = 0.5 * (1.0 - std::cos(kShapePi * i / (n - half)));
        double x, y;
        NacaPoint(digits, xc, false, chord, x, y);
        p.x.push_back(x);
        p.y.push_back(y);
    }
    return p;
}

// One open side of a NACA section: n points from the leading edge to the
// trailing edge, cosine-spaced.
inline PointList NacaSide(int digits, int n, bool upper, double chord = 1.0)
{
    PointList p;
    for (int i = 0; i < n; ++i) {
        const double xc = 0.5 * (1.0 - std::cos(kShapePi * i / (n - 1)));
        double x, y;
        NacaPoint(digits, xc, upper, chord, x, y);
        p.x.push_back(x);
        p.y.push_back(y);
    }
    return p;
}
