#pragma once
// The NURBS curves of a section model: the closed profile fitted through the
// ordered points and the two kinds of mean camber line. Kept apart so that
// the model steps see only the curve interface.
#include <cstdint>
#include <memory>

#include "geometry/Curve.h"

// Closed interpolating fit through n points (values: the third per-point value,
// or null). tolerance: the point spacing below which filtering removes points
// (0: the default).
std::unique_ptr<CCurve> FitSectionProfile(int n, double* x, double* y, double* values,
                                          uint8_t unit, int tension, int filter,
                                          double tolerance);
// Mean camber line between two sides ending in the two edge curves (either may be null).
std::unique_ptr<CCurve> CamberLineFromSides(int n, CCurve* sideA, CCurve* sideB, CCurve* leCurve,
                                            CCurve* teCurve, int flags);
// Mean camber line of a closed profile with the edge parameters and zone sizes.
std::unique_ptr<CCurve> CamberLineFromProfile(int n, double leParam, double teParam,
                                              double leSize, double teSize, CCurve* profile,
                                              int flags);
