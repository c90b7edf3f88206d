#pragma once
// Reshaping of raw point lists before curves are fitted to them: cleaning a
// list of near duplicates, end hooks and spikes; joining the two sides of a
// section, given as two open chains, into one closed list; and generating the
// points of a squared-off end.
#include <vector>

#include "geometry/CompRecord.h"

// Removes, in place, points that lie closer than minSpacing to their neighbour,
// hooks at the two ends of an open list (when hooks is set) and single-point
// spikes; extra (optional) moves with the points. With trace set, every
// removal and every spike test is written to the trace log as drawing records.
// Returns the new count, which may be below 3.
int FilterPointList(int n, double x[], double y[], double extra[], int closed, double minSpacing,
                    bool hooks, bool trace);

// Where the start of chain A meets the end of chain B (rows of x, y): a
// crossing, a near end, or the nearest approach below 0.005 (inch) or 0.125
// (millimetre). Returns 1 with the first index of A and the last index of B to
// keep, or 0 when the chains do not meet there (aStart and bEnd untouched).
int FindChainCrossing(int nA, const double* const* A, int nB, const double* const* B, int& aStart,
                      int& bEnd, bool inch);

// Flags of TrimCrossingChains: the section's nose or tail is PARTIAL and may
// stay open.
constexpr unsigned kPartialNose = 0x4;
constexpr unsigned kPartialTail = 0x10;

// Joins chain A (points 0 .. nA-1 of x, y, z) and chain B (points nA ..
// nA+nB-1) into one closed list written back from index 0: B from its middle,
// A, then the start of B. Both ends must meet unless flagged PARTIAL. e1 and e2
// travel with the points only when both are given. junction1 is the index of
// the last point before A, junction2 that of the last point of A. With records
// given, the input chains are added as segment records (and, for the customer
// "YUN", as numbered points). Returns the joined count, 0 on failure (each
// chain needs at least seven points).
int TrimCrossingChains(int nA, int nB, double x[], double y[], double z[], double e1[],
                       double e2[], int& junction1, int& junction2, unsigned flags,
                       std::vector<CompRecord>* records, bool inch);

// The count points of a squared-off end between the corners i1 and i2 of the
// closed list x, y of n points: a leg at each corner along the neighbouring
// side and the face between them. fraction <= 0 puts the legs inside the
// profile (beyond1 and beyond2, when given, receive the next leg point beyond
// each leg); fraction > 0 extends them beyond the corners by that fraction of
// the sides. Returns 1, or 0 without writing anything when count < 8, n < 4
// or a corner is not a point of the list.
int MakeSquareEnd(int i1, int i2, int n, const double x[], const double y[], int count, double xo[],
                  double yo[], double fraction, double beyond1[2] = nullptr,
                  double beyond2[2] = nullptr);
