#pragma once
// Circular arc of the curve family: the parameter is the polar angle in radians
// about the centre, counter-clockwise from the start angle to the end angle.
// A circle of radius 0 is a point (type 3).
#include "geometry/Curve.h"

class CCircle : public CCurve {
public:
    // The arc about centre (x, y, z) from the angle of startPoint to the angle of
    // endPoint (the points fix only angles). Equal angles give a full circle; a
    // radius not above 0 gives the point circle.
    CCircle(const double* centre, const double* startPoint, const double* endPoint, double radius);
    // The least-squares circle through n points, as a full circle from 0 to 2 pi;
    // invalid when it cannot be fitted.
    CCircle(int n, const double* x, const double* y);
    ~CCircle() override;

    // Gauss-Newton fit of centre and radius to the radial residuals.
    bool Fit(int n, const double* x, const double* y);
    // Start values of the fit: the centroid and the mean distance from it.
    void InitialEstimate(int n, const double* x, const double* y);
    void UpdateBounds() const;
    double GetCenterX() const { return m_centre[0]; }
    double GetCenterY() const { return m_centre[1]; }
    double GetRadius() const { return m_radius; }
    // Root mean square of the radial residuals; only a fitted circle has one.
    double GetFitResidual() const { return m_residual; }

    // Closed-form closest point of the arc over [a, b] (the transform is not applied).
    double ClosestPointOnArc(const double* P, double* Q, double* t, double* d1, double a, double b,
                             int n) const;
    // Closed-form crossing of the line through P along D with the arc over [a, b].
    int IntersectLineWithArc(const double* P, const double* D, double* point, double a, double b,
                             double* t, double* distance, bool forward, bool useStart) const;

    int GetType() const override { return m_radius > 0.0 ? kArc : kPointCircle; }
    int Evaluate(double* point, double t, double* d1, double* d2) const override;
    int IsValid() const override { return m_valid; }
    int GetStoredSize() const override { return kStoredSizeBase + 10; }
    void Write(CBinaryWriter& file) const override;
    void GetBounds(double* min, double* max) const override;
    double GetStartParam() const override { return m_start; }
    double GetEndParam() const override { return m_end; }
    void SetStartParam(double t) override { m_start = t; }
    void SetEndParam(double t) override { m_end = t; }
    int FindExtremePoint(const double* v, double* t, double* point, double a, double b, int mode,
                         bool fallback) override;

private:
    static constexpr int kStoredSizeBase = 84;

    // Point and derivative at angle t, without the transform.
    void ArcPoint(double t, double* point, double* d1) const;

    double m_residual = 0.0;
    int m_valid = 0;
    double m_centre[3] = {0.0, 0.0, 0.0};
    double m_start = 0.0;
    double m_end = 0.0;
    mutable double m_min[2] = {1.0, 1.0};
    mutable double m_max[2] = {0.0, 0.0};
    double m_radius = 0.0;
};
