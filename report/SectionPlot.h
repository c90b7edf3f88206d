#pragma once
// Helpers of the section plots (the nominal plot of the math-file view and the form
// plot) that are not operations of CSection: the samples-per-curve setting and the
// side labels that name side A, side B, LE and TE in the plot corners.
#include <array>

#include "report/DrawContext.h"

class CPlotTransform;
class CSection;

// The setting SegmentsPerCurve (default 2000), kept within 50..2000: the settings file
// may be edited by hand, and 0 or a huge count would stall or break every repaint.
int GetSegmentsPerCurve();

// Side labels of the four nominal curves 0 side A, 1 side B, 2 LE, 3 TE. A label is
// shown when its anchor (the curve's point at its middle parameter) maps strictly.
struct SideLabels {
    std::array<bool, 4> shown{};
    std::array<DrawPoint, 4> anchor{};
    // Corner of each shown label after PlaceSideLabels: 0 left top, 1 left bottom,
    // 2 right bottom, 3 right top; -1 unassigned (drawn at corner 0 without leader).
    std::array<int, 4> corner{-1, -1, -1, -1};
};

// Sets the anchor of curve i (0..3) when the section has it and its middle maps strictly.
void SetSideLabelAnchor(const CSection& section, int i, const CPlotTransform& map, SideLabels& labels);

// Assigns corners of rect: with fewer than two shown labels none; with LE or TE shown
// the nearest edge takes its nearest corner and the other edge the opposite one, the
// sides the two remaining corners (the nearer side the nearer one); with only the two
// sides the nearest pair of side and corner decides, the other side goes opposite.
void PlaceSideLabels(SideLabels& labels, const DrawRect& rect);

// Draws the shown labels (texts: messages 10006, 10005, 10122, 10123) in rect with the
// label cell w x h: an assigned label gets a leader to its anchor and a square around
// its point, with the current pen; texts bottom-aligned in the current font and colour.
void DrawSideLabels(CDrawContext& dc, const SideLabels& labels, const DrawRect& rect, int w, int h);
