// The NURBS curves of a section model: the closed profile (an interpolating
// fit) and the mean camber line in its two forms.
#include "datafiles/NominalSectionCurves.h"
#include "geometry/NurbCurve.h"

std::unique_ptr<CCurve> FitSectionProfile(int n, double* x, double* y, double* values,
                                          uint8_t unit, int tension, int filter,
                                          double tolerance)
{
    return std::make_unique<CNurbCurve>(n, x, y, values, unit, 1, tension, filter, tolerance,
                                        nullptr, 0, 0, 0.0, 0);
}

std::unique_ptr<CCurve> CamberLineFromSides(int n, CCurve* sideA, CCurve* sideB, CCurve* leCurve,
                                            CCurve* teCurve, int flags)
{
    return std::make_unique<CNurbCurve>(n, sideA, sideB, leCurve, teCurve, flags);
}

std::unique_ptr<CCurve> CamberLineFromProfile(int n, double leParam, double teParam,
                                              double leSize, double teSize, CCurve* profile,
                                              int flags)
{
    return std::make_unique<CNurbCurve>(n, leParam, teParam, leSize, teSize, profile, flags);
}
