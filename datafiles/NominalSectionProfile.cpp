// The closed profile of a section model: an interpolating NURBS fit.
#include "datafiles/NominalSectionCurves.h"
#include "geometry/NurbCurve.h"

std::unique_ptr<CCurve> FitSectionProfile(int n, double* x, double* y, double* values,
                                          uint8_t unit, int tension, int filter,
                                          double tolerance)
{
    return std::make_unique<CNurbCurve>(n, x, y, values, unit, 1, tension, filter, tolerance,
                                        nullptr, 0, 0, 0.0, 0);
}
