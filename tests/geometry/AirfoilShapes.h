#pragma once
// Analytic test shapes for the inscribed circles, the mean camber line and the
// curve distribution: a curve given by a function, a stadium end (two straight
// sides joined by a half circle) and NACA 4-digit sections with a round
// trailing edge, in either direction of travel.
#include <cmath>
#include <functional>
#include <vector>

#include "geometry/Curve.h"
#include "tests/geometry/TestCurve.h"
#include "samples/generate/Naca4.h"

constexpr double kSectionPi = 3.14159265358979323846;

// Point and first derivative of a curve at t.
using CurveFunction = std::function<void(double t, double* p, double* d)>;

// A curve given by a function over [t0, t1]; closed (with period t1 - t0) when asked.
class CFunctionCurve : public CTestCurve {
public:
    CFunctionCurve(CurveFunction f, double t0, double t1, bool closed = false,
                   unsigned char units = 1)
        : CTestCurve(t0, t1), m_f(std::move(f))
    {
        m_units = units;
        if (closed)
            m_period = t1 - t0;
    }
    int Evaluate(double* p, double t, double* d1, double* d2) const override
    {
        if (m_period > 0.0) {
            if (t < m_t0)
                t += m_period;
            else if (t > m_t1)
                t -= m_period;
        }
        double q[2], d[2];
        m_f(t, q, d);
        if (p) {
            p[0] = q[0];
            p[1] = q[1];
        }
        if (d1) {
            d1[0] = d[0];
            d1[1] = d[1];
        }
        if (d2) {
            d2[0] = 0.0;
            d2[1] = 0.0;
        }
        ApplyTransform(p, d1, d2);
        return 1;
    }

private:
    CurveFunction m_f;
};

// The straight line from P to Q, parameter 0 .. 1.
inline CurveFunction LineFunction(double px, double py, double qx, double qy)
{
    return [=](double t, double* p, double* d) {
        p[0] = px + t * (qx - px);
        p[1] = py + t * (qy - py);
        d[0] = qx - px;
        d[1] = qy - py;
    };
}

// Circle about (cx, cy) with radius r, parameter the angle (counter-clockwise).
inline CurveFunction CircleFunction(double cx, double cy, double r)
{
    return [=](double t, double* p, double* d) {
        p[0] = cx + r * std::cos(t);
        p[1] = cy + r * std::sin(t);
        d[0] = -r * std::sin(t);
        d[1] = r * std::cos(t);
    };
}

// A stadium end opening to +x: the lower side from (lower, -1) to (0, -1), the half
// circle of radius 1 about the origin through (-1, 0), the upper side from (0, 1)
// to (upper, 1). Parameter: arc length, 0 .. lower + pi + upper; the nose (-1, 0)
// lies at lower + pi / 2.
inline CurveFunction StadiumFunction(double lower)
{
    return [=](double t, double* p, double* d) {
        if (t <= lower) {
            p[0] = lower - t;
            p[1] = -1.0;
            d[0] = -1.0;
            d[1] = 0.0;
        } else if (t <= lower + kSectionPi) {
            const double a = -kSectionPi / 2.0 - (t - lower);
            p[0] = std::cos(a);
            p[1] = std::sin(a);
            d[0] = std::sin(a);
            d[1] = -std::cos(a);
        } else {
            p[0] = t - lower - kSectionPi;
            p[1] = 1.0;
            d[0] = 1.0;
            d[1] = 0.0;
        }
    };
}

// NACA 4-digit section of chord 1 (maximum camber m, its position p, thickness
// th, all as fractions of the chord), leading edge at the origin. The two sides
// are cut at x = xte and closed by a circular trailing edge about the camber
// point there.
class CNacaSection {
public:
    CNacaSection(double m, double p, double th, double xte = 0.98)
        : m_shape(m, p, th), m_th(th), m_xte(xte)
    {
        m_theta0 = std::acos(2.0 * xte - 1.0);
        double lo[2], up[2];
        SideAt(2.0 * kSectionPi - m_theta0, lo);
        SideAt(m_theta0, up);
        m_cte[0] = xte;
        m_cte[1] = Camber(xte);
        m_rte = Thickness(xte);
        m_aLow = std::atan2(lo[1] - m_cte[1], lo[0] - m_cte[0]);
        m_aUp = std::atan2(up[1] - m_cte[1], up[0] - m_cte[0]);
        if (m_aUp < m_aLow)
            m_aUp += 2.0 * kSectionPi;
        // The end's parameter speed matches that of the sides where they meet it.
        m_capScale = m_rte / (0.5 * std::sin(m_theta0));
        m_period = 2.0 * kSectionPi - 2.0 * m_theta0 + (m_aUp - m_aLow) * m_capScale;
    }

    double Camber(double x) const { return m_shape.Camber(x); }
    double CamberSlope(double x) const { return m_shape.CamberSlope(x); }
    double Thickness(double x) const { return m_shape.HalfThickness(x, false); }

    // Counter-clockwise closed profile: upper side from the trailing edge to the
    // leading edge (0, 0) at parameter pi - theta0, the lower side back, then the
    // trailing-edge circle. Parameter range [0, period).
    double Period() const { return m_period; }
    double LeParam() const { return kSectionPi - m_theta0; }
    // The trailing-edge point: the middle of the trailing-edge circle.
    double TeParam() const { return 2.0 * kSectionPi - 2.0 * m_theta0 + 0.5 * (m_aUp - m_aLow) * m_capScale; }
    double TeRadius() const { return m_rte; }
    double Xte() const { return m_xte; }

    void Point(double t, double* p) const
    {
        t = std::fmod(t, m_period);
        if (t < 0.0)
            t += m_period;
        const double sideEnd = 2.0 * kSectionPi - 2.0 * m_theta0;
        if (t <= sideEnd) {
            SideAt(t + m_theta0, p);
        } else {
            const double a = m_aLow + (t - sideEnd) / m_capScale;
            p[0] = m_cte[0] + m_rte * std::cos(a);
            p[1] = m_cte[1] + m_rte * std::sin(a);
        }
    }
    // Point and central-difference derivative.
    void PointAndDerivative(double t, double* p, double* d) const
    {
        Point(t, p);
        const double h = 1e-6;
        double a[2], b[2];
        Point(t - h, a);
        Point(t + h, b);
        d[0] = (b[0] - a[0]) / (2.0 * h);
        d[1] = (b[1] - a[1]) / (2.0 * h);
    }
    // The profile as a curve; clockwise runs it the other way (parameter period - t).
    CurveFunction Function(bool clockwise = false) const
    {
        return [this, clockwise](double t, double* p, double* d) {
            if (clockwise) {
                PointAndDerivative(m_period - t, p, d);
                d[0] = -d[0];
                d[1] = -d[1];
            } else {
                PointAndDerivative(t, p, d);
            }
        };
    }
    // n points of the profile, evenly spaced in its parameter from start, in
    // either direction.
    void Sample(int n, double start, bool clockwise, std::vector<double>& x,
                std::vector<double>& y) const
    {
        x.resize(static_cast<size_t>(n));
        y.resize(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            const double step = m_period * i / n;
            double p[2];
            Point(clockwise ? start - step : start + step, p);
            x[static_cast<size_t>(i)] = p[0];
            y[static_cast<size_t>(i)] = p[1];
        }
    }

private:
    // The sides in the angle theta: x = (1 + cos theta) / 2, upper for theta < pi;
    // the signed half thickness passes smoothly through the leading edge.
    void SideAt(double theta, double* p) const
    {
        const double c = std::cos(theta / 2.0);
        const double x = c * c;
        const double a = std::fabs(c);
        const double ys = 5.0 * m_th *
                          (0.2969 * c - 0.1260 * c * a - 0.3516 * c * a * x +
                           0.2843 * c * a * x * x - 0.1015 * c * a * x * x * x);
        const double phi = std::atan(CamberSlope(x));
        p[0] = x - ys * std::sin(phi);
        p[1] = Camber(x) + ys * std::cos(phi);
    }

    Naca4 m_shape;
    double m_th, m_xte;
    double m_theta0 = 0.0;
    double m_cte[2] = {0.0, 0.0};
    double m_rte = 0.0;
    double m_aLow = 0.0, m_aUp = 0.0;
    double m_capScale = 1.0;
    double m_period = 0.0;
};
