#pragma once
// Circles inscribed between two curves, or between two stretches of one closed
// curve. Their centres are the raw points of a mean camber line: the chain of
// centres between the two sides of a section gives its body, the centres found
// inside an edge window (CCurve::CamberPoints) extend it into the edges.
// Every step writes drawing records to the trace log: record 8 from a centre to
// its contact point on A, record 9 to its contact point on B, record 10 a
// labelled point.
class CCurve;
struct CurveSamples;
struct LineSamples;

// Outcomes of InscribedCircle.
enum {
    kInscribedConverged = 0,  // the circle touches A at tA and B within the tolerance
    kInscribedOffEdge = 1,    // the circle would touch B beyond its range
    kInscribedParallel = 2,   // the normals of A and B became parallel
    kInscribedNoConverge = 3  // 30 iterations without reaching the tolerance
};

// The circle that touches curve A at parameter tA and is tangent to curve B
// within [tb0, tb1] (a range given in either order; tb0 = tb1 = 0 is the whole
// range of B). centre, pA (contact on A), pB (contact on B) are pairs of
// doubles, radius one double; they hold the last estimate whatever the outcome.
// tB (optional) receives B's parameter of the contact when the search converged
// or ran out of iterations. The tolerance on the two radii is 1e-7 for an inch
// curve A and 2.5e-6 for a millimetre one. samples (optional) keeps the sample
// points of B's searches for the next circle over the same range of B, and
// crossings (optional) the points of B's line crossings.
int InscribedCircle(const CCurve* A, const CCurve* B, double* centre, double* pA, double* pB,
                    double* radius, double tA, double tb0, double tb1, double* tB = nullptr,
                    CurveSamples* samples = nullptr, LineSamples* crossings = nullptr);

// Marches along A from ta0 to ta1 in n - 1 equal steps and stores up to n
// centres of circles inscribed between A and B (B searched over [tb0, tb1]) in
// x and y (n doubles each). When A and B are the same curve the chain runs
// between two stretches of it and finds where it has to end, at the edge of
// the curve: with endFlag set at the curve's reference point, otherwise where
// the line of the last centres meets the curve closer than the circle's
// radius. Whole ranges: ta0 = ta1 = 0 and tb0 = tb1 = 0. Returns the number of
// centres stored, 0 for an arc A, missing curves or arrays, n < 1, or when no
// first circle fits after 50 restarts.
int InscribedCircleChain(int n, const CCurve* A, const CCurve* B, double* x, double* y,
                         double ta0, double ta1, double tb0, double tb1, int endFlag);
