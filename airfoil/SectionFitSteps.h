#pragma once
// Steps shared by the section's best-fit builders (SectionFits*.cpp): the edge
// points of a curve set, the camber-line stations of the two-point fits and the
// point pairs of the start alignment. They read the section through its public
// interface only.
#include "airfoil/Section.h"

class CBestFit;
class CMatrix;
struct BestFitRecord;

namespace sectionfit {

// The edge points of one curve set and the camber-line ends beside them.
struct EdgeSet {
    double le[2] = {0.0, 0.0};
    double te[2] = {0.0, 0.0};
    double leMcl[2] = {0.0, 0.0};
    double teMcl[2] = {0.0, 0.0};
    double chord = 0.0;  // distance from le to te
};

// measured 0: the nominal set, 1: the measured set. False when the edges are not found.
bool FindEdges(const CSection& section, int measured, EdgeSet& edges);

// The point of the camber line at distance r from `from` (searched over the whole
// curve); when there is none, the point at that distance from `from` on the line from
// q towards `toward`.
void StationPoint(const CCurve* mcl, const double* from, double r, const double* q,
                  const double* toward, double* out);

// Which pair of points a start alignment puts onto the other.
enum class PairKind {
    LeMclEnd,    // camber-line end at the LE, camber-line point at s from the LE point
    LePoint,     // LE point, camber-line point at s from it
    TeMclEnd,    // camber-line end at the TE, camber-line point at s from the TE point
    TePoint,     // TE point, camber-line point at s from it
    LeCurveEnds, // start and end point of the LE curve (square or partial nose)
    TeCurveEnds  // start and end point of the TE curve
};

// Nominal and measured point pairs of a start alignment; the first points of the two
// pairs are the anchor pair when the alignment keeps one.
struct PointPairs {
    double nom1[2], nom2[2], mea1[2], mea2[2];
};

// The pairs of `kind` with s the camber-line distance; false when a curve is missing.
bool MakePairs(const CSection& section, PairKind kind, const EdgeSet& nominal,
               const EdgeSet& measured, double s, PointPairs& pairs);

// The two-point fits over the measured points: code 3 (stations from the LE), 4 (from
// the TE) and 7 (forge line). Returns the result of CBestFit::FitTwoPoints.
bool FitStations(const CSection& section, const BestFitRecord& record, const EdgeSet& nominal,
                 const EdgeSet& measured, CBestFit& fit);
bool FitForge(const CSection& section, const BestFitRecord& record, const EdgeSet& nominal,
              const EdgeSet& measured, CBestFit& fit);

// The start of the custom fits: origin = centroid of the fitted (measured) list, offset =
// centroid of the nominal list, turned by the difference of their regression-line
// angles. False when a line cannot be fitted.
bool StartFromLines(const CMatrix& fitted, const CMatrix& nominal, CBestFit& fit);

// True when zone is the only one of the four switched on.
bool OnlyZone(const BestFitRecord& record, int zone);

// Passes of a refinement loop: the iteration count clamped to 1 .. 30.
int ClampPasses(int iterations);

}  // namespace sectionfit
