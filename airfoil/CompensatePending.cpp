// Steps 2 and 5 to 10 of the probe compensation (raw profile, zone curves,
// the compensation pass, square corners, compensated profile, measured camber
// line) are not built yet. Until they are, each one does nothing and the
// compensation pass fails, so Calculate reports every section as not
// compensated (0) instead of handing out a half-made result.
#include "airfoil/Compensate3D.h"

void CCompensate3D::FitRawProfile() {}

bool CCompensate3D::BuildZoneCurves() { return true; }

bool CCompensate3D::RecompensateEdgeZone(int /*zone*/) { return true; }

bool CCompensate3D::CompensateZones() { return false; }

bool CCompensate3D::CompensateZone(int /*zone*/) { return false; }

void CCompensate3D::RemoveSquareCorners(int /*zone*/) {}

bool CCompensate3D::FitResultProfile() { return false; }

void CCompensate3D::SortEdgeRun(double* /*x*/, double* /*y*/, int /*count*/, const double* /*direction*/) {}

bool CCompensate3D::BuildMeasuredMcl() { return false; }
