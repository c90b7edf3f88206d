#pragma once
// Base of the analytic test curves: a parameter range [t0, t1] and the parts of
// the curve interface the tests do not use. Each shape gives its own evaluation.
#include "geometry/Curve.h"

class CTestCurve : public CCurve {
public:
    CTestCurve(double t0, double t1) : m_t0(t0), m_t1(t1) {}
    int GetType() const override { return kNurbs; }
    int IsValid() const override { return 1; }
    int GetStoredSize() const override { return 0; }
    void Write(CBinaryWriter&) const override {}
    void GetBounds(double*, double*) const override {}
    double GetStartParam() const override { return m_t0; }
    double GetEndParam() const override { return m_t1; }
    void SetStartParam(double t) override { m_t0 = t; }
    void SetEndParam(double t) override { m_t1 = t; }

protected:
    double m_t0, m_t1;
};
