#pragma once
// CNominalPointSource: what a form zone reads of a section's nominal points and their
// per-point tolerance bands. The section of the airfoil model (a higher layer)
// provides it.

class CCurve;

class CNominalPointSource {
public:
    virtual ~CNominalPointSource() = default;
    virtual int GetNominalPointCount() const = 0;
    // False when i is out of range.
    virtual bool GetNominalPoint(int i, double& x, double& y, double& k) const = 0;
    // The tolerance pair of nominal point i (a band only when upper > lower; 0 and 0
    // when the point has none); false when i is out of range.
    virtual bool GetNominalTolerance(int i, double& lower, double& upper) const = 0;
    // The closed nominal profile; null when the section has none.
    virtual const CCurve* GetProfile() const = 0;
};
