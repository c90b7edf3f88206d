#pragma once
// CToleranceZone: a tolerance envelope around a stretch of a nominal curve. Two
// boundary curves run beside the curve, offset along its normal n = (t.y, -t.x)
// / |t| (t the first derivative) by tolerances that change linearly from the
// ends of the stretch to a middle parameter and back. Boundary 0 carries the
// first value of each tolerance pair (the lower, minus side), boundary 1 the
// second (the upper, plus side). A point outside the envelope gets a signed
// deviation: positive beyond boundary 1, negative beyond boundary 0.
//
// Ownership: the envelope owns its boundary points and curves; the nominal curve
// belongs to the section. A best fit owns the envelope attached to it.
//
// Unset values: parameters and tolerances start at -1e20 (any value below -1e10
// counts as unset); the boundaries are null and the point count 0 until a
// successful Build.
#include <array>
#include <memory>
#include <vector>

#include "geometry/DeviationZone.h"

class CCurve;
class CNurbCurve;

class CToleranceZone : public CDeviationZone {
public:
    CToleranceZone();
    ~CToleranceZone() override;
    CToleranceZone(const CToleranceZone&) = delete;
    CToleranceZone& operator=(const CToleranceZone&) = delete;

    void SetParameters(double start, double end, double middle);
    // The pairs as (lower, upper): the middle pair, then the pair at both ends.
    void SetTolerances(double midFirst, double midSecond, double endFirst, double endSecond);
    // Not owned; must outlive the envelope's Build.
    void SetCurve(const CCurve* curve) { m_curve = curve; }

    // n points inside the stretch plus three lead-in and three lead-out points
    // per boundary, each boundary fitted by a NURBS curve. False, nothing built,
    // without a curve, with n below 4 or with an unset tolerance; false too when
    // a boundary fit fails (no boundary is then kept).
    bool Build(int n);

    // 1 with the foot point and the signed deviation when the point lies outside
    // the envelope; 0 when it lies between the boundaries (or on one), or before
    // a successful Build: nothing is then written. The index is not used.
    int GetDeviation(const double* point, double* closest, double& deviation, int index) override;

    // Boundary j (0 minus side, 1 plus side); null before a successful Build or
    // for j outside 0, 1.
    const CCurve* GetBoundary(int j) const;
    // Points per boundary (n + 6) after a successful Build, else 0.
    int GetPointCount() const { return m_pointCount; }
    // Extremes of the deviations judged so far: only outside points move them.
    double GetMinDeviation() const { return m_minDeviation; }
    double GetMaxDeviation() const { return m_maxDeviation; }

private:
    // Boundary points at parameter t with tolerance pair tol into index i.
    bool MakePoint(int i, double t, const double* tol);
    // m points from (ta, pair A) to (tb, pair B) from index first on.
    bool MakeSegment(int first, int m, double ta, double tb, const double* A, const double* B);

    std::array<std::vector<double>, 2> m_boundaryX;
    std::array<std::vector<double>, 2> m_boundaryY;
    std::array<double, 2> m_midTol = {-1e20, -1e20};
    std::array<double, 2> m_endTol = {-1e20, -1e20};
    double m_minDeviation = 0.0;
    double m_maxDeviation = 0.0;
    std::array<std::unique_ptr<CNurbCurve>, 2> m_boundary;
    int m_pointCount = 0;
    double m_midParam = -1e20;
    double m_startParam = -1e20;
    double m_endParam = -1e20;
    const CCurve* m_curve = nullptr;
};
