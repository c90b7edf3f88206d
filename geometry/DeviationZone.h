#pragma once
// CDeviationZone: a zone around a nominal profile that tells how far a point lies
// outside it. The section's tolerance envelope implements it (it belongs to a higher
// layer); a best fit owns the one attached to it and deletes it with itself.

class CDeviationZone {
public:
    virtual ~CDeviationZone() = default;
    // 1 when the point (x, y) lies outside the zone: the closest boundary point
    // (x, y) and the signed deviation (positive outside the plus side, negative inside
    // the minus side) are written. 0 when it lies within the zone (nothing written).
    virtual int GetDeviation(const double* point, double* closest, double& deviation, int index) = 0;
};
