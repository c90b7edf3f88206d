#pragma once
// The world-to-device mapping of the nominal drawing pane, as plain functions so that
// it can be checked without a window.
//
// A pane rectangle is given as left, top, right, bottom with right and bottom just
// outside it (width = right - left). Device coordinates are pixels, y down; world
// coordinates are section units, y up. A scale below kMinScale cannot be inverted.
struct PaneRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

struct PaneMapping {
    double deviceX = 0.0;  // centre of the plot rectangle, pixels
    double deviceY = 0.0;
    double worldX = 0.0;   // section coordinates shown at that centre
    double worldY = 0.0;
    double scale = 0.0;    // pixels per section unit; 0 until the first fit
};

// A span at or below this counts as none (a single point, a straight row of points).
constexpr double kMinSpan = 0.00001;
// The share of the plot rectangle a fitted section fills.
constexpr double kFitShare = 0.95;
constexpr double kMinScale = 1e-8;
// Points nearer than this to the plot rectangle's edge are not drawn.
constexpr int kDrawMargin = 2;

// Centres the box (minimum, maximum) in the plot rectangle, filling 95 % of the
// narrower direction; a box without extent in either direction gets scale 0.95.
PaneMapping FitToBox(const PaneRect& plot, double minX, double minY, double maxX, double maxY);

// The pixel of (x, y), truncated toward zero; false (and X, Y untouched) when it lies
// outside the plot rectangle less the drawing margin: such a point is not drawn.
bool WorldToDevice(const PaneMapping& m, const PaneRect& plot, double x, double y, int& X, int& Y);

// The section coordinates of pixel (X, Y); false when the scale is below kMinScale.
bool DeviceToWorld(const PaneMapping& m, int X, int Y, double& x, double& y);
