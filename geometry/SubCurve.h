#pragma once
// A window [t0, t1] of a base curve, in the base curve's own parameter. The
// window never owns its base curve, which must outlive it. On a closed base
// curve a window may run across the seam (t1 beyond the base's end parameter);
// evaluation wraps such parameters by the period.
#include "geometry/Curve.h"

class CNurbCurve;

class CSubCurve : public CCurve {
public:
    // period: the base curve's period (not above 0 for an open base curve).
    CSubCurve(CCurve* base, double t0, double t1, double period);
    // The base curve is not deleted.
    ~CSubCurve() override;

    void UpdateBounds() const;
    // The base curve's IntersectLine with every argument unchanged (any range, in
    // the base's parameter); 0 without a base curve.
    int IntersectBaseLine(const double* P, const double* D, double* point, double a, double b,
                          double* t, double* distance, bool forward, bool useStart) const;

    int GetType() const override { return kWindow; }
    int Evaluate(double* point, double t, double* d1, double* d2) const override;
    int IsValid() const override { return m_base != nullptr; }
    int GetStoredSize() const override { return 0; }
    void Write(CBinaryWriter& file) const override;
    void GetBounds(double* min, double* max) const override;
    double GetStartParam() const override { return m_t0; }
    double GetEndParam() const override { return m_t1; }
    // Moving the window keeps the bounds computed before.
    void SetStartParam(double t) override { m_t0 = t; }
    void SetEndParam(double t) override { m_t1 = t; }
    int FindExtremePoint(const double* v, double* t, double* point, double a, double b, int mode,
                         bool fallback) override;
    double GetSampledLength(int n, double a, double b) const override;
    // The base curve's answer over the same range, when the window's evaluation
    // is the base's own there (no transform, no clamping, one side of the seam).
    bool CrossesLineOnce(const double* D, double a, double b, double& size) const override;
    bool GetTangentSpread(double a, double b, TangentSpread& spread) const override;

private:
    // Moves [a, b] into the base's parameter as Evaluate would move each of
    // its parameters; false when the range is not the base's own there.
    bool BaseRange(double& a, double& b) const;

    mutable double m_min[2] = {1.0, 1.0};
    mutable double m_max[2] = {0.0, 0.0};
    double m_t0 = 0.0;
    double m_t1 = 0.0;
    CCurve* m_base = nullptr;
    // The base when it is a plain B-spline curve: evaluated without the virtual
    // calls, which windows on a profile make by the hundred thousand.
    const CNurbCurve* m_nurbs = nullptr;
};
