#pragma once
// CTransform: the coordinate-transform value type, 2-D or 3-D.
// Forward mapping:  out = rotation x (in - origin) + offset.
// Inverse mapping:  out = rotation-transposed x (in - offset) + origin.
// Callers read and set the fields directly.
#include <string>

class CTransform {
public:
    // Dimension 2, identity.
    CTransform();
    // Dimension 3 when the argument is 3, otherwise 2; identity.
    explicit CTransform(int dimension);
    ~CTransform() = default;
    CTransform(const CTransform&) = default;
    CTransform& operator=(const CTransform&) = default;

    // rotation = identity, origin = offset = 0.
    void SetIdentity();
    // Post-multiplies the rotation by the right-handed rotation by angle (radians) about
    // axis 0 (x), 1 (y) or 2 (z); false and no change for any other axis.
    bool RotateAboutAxis(int axis, double angle);
    // Normalises normal in place and sets the rotation rows to a right-handed frame
    // (u, v, n) with u x v = n; dimension, origin and offset are kept. Always true.
    // Stored math files rebuild their frames with this routine: its choice of auxiliary
    // axis must not change.
    bool SetFromNormal(double* normal);
    // Maps m_dimension components of in to out (in and out may be the same array).
    // flag non-zero: a point, rotation x (in - origin) + offset; flag 0: a vector, rotation x in.
    void Transform(const double* in, int flag, double* out) const;
    // The inverse mapping: flag non-zero, rotation-transposed x (in - offset) + origin;
    // flag 0, rotation-transposed x in.
    void InverseTransform(const double* in, int flag, double* out) const;
    // Six level-0 trace lines: the title, "B" offset, "M" origin and the rotation rows.
    void Dump(const std::string& title) const;

    int m_dimension = 2;          // 2 or 3: the components that Transform reads and writes
    double m_rotation[3][3] = {}; // rows are the target axes in source coordinates
    double m_origin[3] = {};      // subtracted before rotating ("M")
    double m_offset[3] = {};      // added after rotating ("B")
};

// By how much value lies outside the band [low, high] when it is more than tolerance
// outside it: excess = value - low (negative) or value - high (positive) and true;
// otherwise excess = 0 and false. A value exactly tolerance outside counts as inside.
bool GetBandExcess(double value, double low, double high, double tolerance, double& excess);
