#pragma once
// Cubic B-spline interpolation of a point list: chord-length parameters, C2
// continuity, Bessel end conditions for an open spline and periodic conditions
// for a closed one. The spline passes through every point; it does not smooth.
// Used by the NURBS fit and the mean camber line, which copy its knots and
// control points into a CNurbCurve.
#include <vector>

#include "geometry/Matrix.h"

class COdrSpline {
public:
    // n points x[i], y[i] with an optional third value per point (carried through
    // the fit but neither centred nor scaled); closed != 0 makes a periodic spline
    // back to the first point. Valid only with more than 3 distinct points.
    COdrSpline(int n, const double* x, const double* y, const double* values, int closed);
    COdrSpline(const COdrSpline&) = delete;
    COdrSpline& operator=(const COdrSpline&) = delete;
    ~COdrSpline() = default;

    int IsValid() const { return m_valid; }
    // Last control index: the control points are 0 .. GetCount().
    int GetCount() const { return m_count; }
    // GetCount() + 5 knots.
    const double* GetKnots() const { return m_knots.data(); }
    const double* GetControlX() const { return m_controlX.data(); }
    const double* GetControlY() const { return m_controlY.data(); }
    // Null when no third value was given.
    const double* GetControlZ() const { return m_controlZ.empty() ? nullptr : m_controlZ.data(); }

private:
    void CenterAndScale();
    // Chord-length parameters u[0 .. N-1] (open) or u[0 .. N] (closed); false when
    // the points have no length.
    bool ChordParameters();
    bool OpenParameters();
    bool ClosedParameters();
    void OpenSystem();
    void ClosedSystem();
    // End control values of one coordinate column for the open system.
    void BesselEnds(int column, double& start, double& end) const;
    // Solves the closed system (reduced and factored by InterpolateClosed) for one column.
    void SolveCyclic(const double* rhs, double* out) const;
    bool InterpolateOpen();
    bool InterpolateClosed();

    int m_valid = 0;
    int m_pointCount = 0;   // points kept after duplicate removal
    int m_dimension = 2;    // 3 with a third value
    int m_count = 0;        // last control index
    int m_closed = 0;
    double m_scale = 1.0;
    double m_centre[2] = {0.0, 0.0};
    std::vector<double> m_u;  // chord-length parameters of the kept points
    std::vector<double> m_knots;
    std::vector<double> m_controlX;
    std::vector<double> m_controlY;
    std::vector<double> m_controlZ;
    // The three diagonals of the system (sub-diagonal, diagonal, super-diagonal)
    // and the two corner coefficients of a closed one.
    std::vector<double> m_lower;
    std::vector<double> m_diag;
    std::vector<double> m_upper;
    double m_cornerLowerLeft = 0.0;
    double m_cornerUpperRight = 0.0;
    double m_gamma = 0.0;
    std::vector<double> m_correction;
    // The kept points in the first rows, centred and scaled in x and y.
    CMatrix m_points;
};
