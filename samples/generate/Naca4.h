#pragma once
// The NACA 4-digit section (maximum camber m, its position p and the thickness t,
// all fractions of the chord): the analytic shape that the sample blade and the
// tests are made from. x is the chord fraction, 0 at the leading edge.
#include <algorithm>
#include <cmath>

struct Naca4 {
    double m = 0.0;
    double p = 0.0;
    double t = 0.0;

    Naca4(double camber, double camberPos, double thickness) : m(camber), p(camberPos), t(thickness) {}
    // From the four digits, e.g. 2412.
    static Naca4 FromDigits(int digits)
    {
        return Naca4((digits / 1000) / 100.0, ((digits / 100) % 10) / 10.0, (digits % 100) / 100.0);
    }

    // Half thickness: closed trailing edge (zero at x = 1) or the classic open one.
    double HalfThickness(double x, bool closedTe = true) const
    {
        x = std::max(x, 0.0);
        const double last = closedTe ? 0.1036 : 0.1015;
        return 5.0 * t * (0.2969 * std::sqrt(x) - 0.1260 * x - 0.3516 * x * x + 0.2843 * x * x * x -
                          last * x * x * x * x);
    }
    double Camber(double x) const
    {
        if (m == 0.0 || p == 0.0)
            return 0.0;
        if (x < p)
            return m / (p * p) * (2.0 * p * x - x * x);
        return m / ((1.0 - p) * (1.0 - p)) * ((1.0 - 2.0 * p) + 2.0 * p * x - x * x);
    }
    double CamberSlope(double x) const
    {
        if (m == 0.0 || p == 0.0)
            return 0.0;
        if (x < p)
            return 2.0 * m / (p * p) * (p - x);
        return 2.0 * m / ((1.0 - p) * (1.0 - p)) * (p - x);
    }
    // A surface point at chord fraction x: half thickness yt laid off normal to the
    // camber line, on the upper (convex) or lower side.
    void Surface(double x, double yt, bool upper, double& px, double& py) const
    {
        const double th = std::atan(CamberSlope(x));
        const double s = upper ? 1.0 : -1.0;
        px = x - s * yt * std::sin(th);
        py = Camber(x) + s * yt * std::cos(th);
    }
};
