#pragma once
// The line crossing of a curve (CCurve::IntersectLine) for callers that cross
// one curve over one range with many lines: the curve points at the fixed
// parameters of the bracketing are the same for every line, and so is the
// spread of the curve's tangent over each bracket; both are kept.
#include "geometry/Curve.h"

// Curve points at the fixed parameters of a line crossing's bracketing (the
// third points, then the twelve samples), kept by a caller that crosses one
// curve over one range with many lines.
struct LineSamples {
    const CCurve* curve = nullptr;
    double a = 0.0;
    double b = 0.0;
    bool have[14] = {};
    double point[14][2] = {};
    // The tangent spread over each bracket: between the third points (0) and
    // between samples i - 1 and i (i = 1 .. 11). State 0 not asked yet, 1 known,
    // -1 not known.
    int spreadState[12] = {};
    TangentSpread spread[12];
};

// IntersectLine with every argument as there, taking the points of its
// bracketing and the tangent spreads from kept when given (null: as
// IntersectLine). The answers are IntersectLine's to the last bit.
int CrossLine(const CCurve& curve, const double* P, const double* D, double* point, double a,
              double b, double* t, double* distance, bool forward, bool useStart,
              LineSamples* kept);
