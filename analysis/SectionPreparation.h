#pragma once
// The working values of one measured section while it is prepared: what the
// driver finds on the nominal section and takes back from the probe
// compensation, handed on to the step that cuts the measured windows and builds
// the measured camber line. Made fresh for every section.
//
// Ownership: the record, the section and the tolerance section are borrowed;
// the compensated profile and the compensation's camber line are owned until
// the window step stores the profile in the section and replaces the camber
// line by its own.
//
// Unset values: parameters and camber distances -1, indices -1, points -1e20.
#include <memory>

#include "geometry/Curve.h"
#include "geometry/NurbCurve.h"

class CSection;
class CToleranceSection;
class MeasRecord;

struct SectionPreparation {
    MeasRecord* record = nullptr;
    CSection* section = nullptr;
    const CToleranceSection* tolerance = nullptr;  // null: no tolerance section of the record's name

    // Distances from the edge points at which the window ends are sought; also
    // the compensation's edge sizes.
    double leSearchDistance = 0.0;
    double teSearchDistance = 0.0;
    // Nominal edge parameters (of the edge curves, on the nominal profile) and points.
    double nomLeParam = -1.0;
    double nomTeParam = -1.0;
    double nomLePoint[2] = {-1e20, -1e20};
    double nomTePoint[2] = {-1e20, -1e20};
    // From the nominal edge points to the ends of the nominal camber line.
    double leCamberDistance = -1.0;
    double teCamberDistance = -1.0;
    // Edge parameters on the compensated profile.
    double meaLeParam = -1.0;
    double meaTeParam = -1.0;
    // Where a PARTIAL end's measured run is open, as an index of the compensated points.
    int noseEndIndex = -1;
    int tailEndIndex = -1;

    std::unique_ptr<CCurve> profile;  // the compensated measured profile
    std::unique_ptr<CNurbCurve> mcl;  // the compensation's measured camber line
};
