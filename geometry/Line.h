#pragma once
// Straight-line segment of the curve family, parametrised by arc length from 0
// at the start point to the segment's length at the end point.
#include "geometry/Curve.h"

class CLine : public CCurve {
public:
    // The segment from start to end.
    CLine(const double* start, const double* end);
    // The orthogonal least-squares line through n points, from the extreme foot
    // points; invalid when the points give no direction.
    CLine(int n, const double* x, const double* y);
    ~CLine() override;

    bool Fit(int n, const double* x, const double* y);
    void UpdateBounds() const;
    // Closed-form closest point on the infinite line: t is the position along it;
    // 2000 when t lies outside [a, b]. The transform is not applied.
    double ClosestPointOnLine(const double* P, double* Q, double* t, double* d1, double a,
                              double b, int n) const;
    // Closed-form crossing with the line through P along D; t gets the (unsigned)
    // distance of the crossing from the start point. 0 for parallel lines.
    int IntersectWithLine(const double* P, const double* D, double* point, double a, double b,
                          double* t, double* distance, bool forward, bool useStart) const;
    // Sum of squared perpendicular distances of the fitted points; only a
    // least-squares line has one.
    double GetFitResidual() const { return m_residual; }

    int GetType() const override { return kLine; }
    int Evaluate(double* point, double t, double* d1, double* d2) const override;
    int IsValid() const override { return m_valid; }
    int GetStoredSize() const override { return kStoredSizeBase + 10; }
    void Write(CBinaryWriter& file) const override;
    void GetBounds(double* min, double* max) const override;
    double GetStartParam() const override { return m_t0; }
    double GetEndParam() const override { return m_t1; }
    void SetStartParam(double t) override { m_t0 = t; }
    void SetEndParam(double t) override { m_t1 = t; }
    int FindExtremePoint(const double* v, double* t, double* point, double a, double b, int mode,
                         bool fallback) override;

private:
    static constexpr int kStoredSizeBase = 96;

    double m_residual = 0.0;
    int m_valid = 0;
    double m_start[2] = {0.0, 0.0};
    double m_end[2] = {0.0, 0.0};
    double m_dir[2] = {0.0, 0.0};
    double m_t0 = 0.0;
    double m_t1 = 0.0;
    mutable double m_min[2] = {1.0, 1.0};
    mutable double m_max[2] = {0.0, 0.0};
};
