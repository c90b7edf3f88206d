#pragma once
// Analytic curves for the curve tests, built only on the CCurve interface so
// that the generic searches can be checked against closed-form answers.
#include <cmath>
#include <string>

#include "geometry/Curve.h"
#include "tests/geometry/TestCurve.h"
#include "tests/geometry/TraceLog.h"

constexpr double kTestPi = 3.14159265358979323846;

// Circle about (cx, cy) with radius r, parametrised by angle over [t0, t1].
// With closed set it carries the period 2 pi like a closed profile.
class CTestCircle : public CTestCurve {
public:
    CTestCircle(double cx, double cy, double r, double t0, double t1, bool closed)
        : CTestCurve(t0, t1), m_cx(cx), m_cy(cy), m_r(r)
    {
        if (closed)
            m_period = t1 - t0;
    }
    int Evaluate(double* p, double t, double* d1, double* d2) const override
    {
        ++evaluations;
        if (p) {
            p[0] = m_cx + m_r * std::cos(t);
            p[1] = m_cy + m_r * std::sin(t);
        }
        if (d1) {
            d1[0] = -m_r * std::sin(t);
            d1[1] = m_r * std::cos(t);
        }
        if (d2) {
            d2[0] = -m_r * std::cos(t);
            d2[1] = -m_r * std::sin(t);
        }
        ApplyTransform(p, d1, d2);
        return 1;
    }
    void GetBounds(double* min, double* max) const override
    {
        min[0] = m_cx - m_r;
        min[1] = m_cy - m_r;
        max[0] = m_cx + m_r;
        max[1] = m_cy + m_r;
    }

    mutable int evaluations = 0;

private:
    double m_cx, m_cy, m_r;
};

// The parabola (t, t^2) over [t0, t1]: an open curve with one turning point.
class CTestParabola : public CTestCurve {
public:
    CTestParabola(double t0, double t1) : CTestCurve(t0, t1) {}
    int Evaluate(double* p, double t, double* d1, double* d2) const override
    {
        if (p) {
            p[0] = t;
            p[1] = t * t;
        }
        if (d1) {
            d1[0] = 1.0;
            d1[1] = 2.0 * t;
        }
        if (d2) {
            d2[0] = 0.0;
            d2[1] = 2.0;
        }
        ApplyTransform(p, d1, d2);
        return 1;
    }
};
