/*
 * Reads the segment count setting and places and draws the corner labels of the section plots.
 * SetSideLabelAnchor fills the entries, then PlaceSideLabels assigns corners from the anchors,
 * then DrawSideLabels draws them for the same rectangle. Corners are numbered 0 left top, 1 left
 * bottom, 2 right bottom and 3 right top, so adding 2 modulo 4 gives the diagonally opposite
 * corner.
 */
#include <cmath>
#include <string>

#include "airfoil/Section.h"
#include "geometry/Settings.h"
#include "platform/Messages.h"
#include "report/DrawText.h"
#include "report/PlotTransform.h"
#include "report/SectionPlot.h"

int GetSegmentsPerCurve()
{
    const int n = GetSettingInt("Sorvi", "SegmentsPerCurve", 2000);
    // Example: 10 becomes 50, 5000 becomes 2000, and 800 stays 800.
    return n < 50 ? 50 : (n > 2000 ? 2000 : n);
}

void SetSideLabelAnchor(const CSection& section, int i, const CPlotTransform& map, SideLabels& labels)
{
    const CCurve* curve = section.GetCurve(i);
    if (i < 0 || i > 3 || !curve)
        return;
    double p[2];
    // The anchor is the point at the mean of the start and end parameters; a failed evaluation or
    // an unmapped point leaves the entry untouched.
    if (!curve->Evaluate(p, (curve->GetStartParam() + curve->GetEndParam()) / 2.0, nullptr, nullptr))
        return;
    DrawPoint d;
    if (map.WorldToDevice(p, d, false)) {
        labels.shown[static_cast<size_t>(i)] = true;
        labels.anchor[static_cast<size_t>(i)] = d;
    }
}

namespace {

DrawPoint Corner(const DrawRect& rect, int c)
{
    switch (c) {
    case 1: return {rect.left, rect.bottom};
    case 2: return {rect.right, rect.bottom};
    case 3: return {rect.right, rect.top};
    default: return {rect.left, rect.top};
    }
}

double CornerDistance(DrawPoint p, const DrawRect& rect, int c)
{
    const DrawPoint q = Corner(rect, c);
    return std::hypot(static_cast<double>(p.x - q.x), static_cast<double>(p.y - q.y));
}

// Among the shown labels of `first`..`last` and the given corners, the nearest pair;
// strictly smaller wins, so ties keep the earlier label and corner. False when none shows.
bool Nearest(const SideLabels& labels, const DrawRect& rect, int first, int last, const int* corners,
             int cornerCount, int& label, int& corner)
{
    // The found flag, not best, decides the first candidate, so the first shown pair is always
    // taken whatever its distance.
    double best = 0.0;
    bool found = false;
    for (int i = first; i <= last; ++i) {
        if (!labels.shown[static_cast<size_t>(i)])
            continue;
        for (int k = 0; k < cornerCount; ++k) {
            const double d = CornerDistance(labels.anchor[static_cast<size_t>(i)], rect, corners[k]);
            if (!found || d < best) {
                best = d;
                label = i;
                corner = corners[k];
                found = true;
            }
        }
    }
    return found;
}

// Gives `label` its corner and the other label of the pair, when shown, the opposite one.
void AssignPair(SideLabels& labels, int label, int other, int corner)
{
    labels.corner[static_cast<size_t>(label)] = corner;
    if (labels.shown[static_cast<size_t>(other)])
        labels.corner[static_cast<size_t>(other)] = (corner + 2) % 4;
}

} // namespace

void PlaceSideLabels(SideLabels& labels, const DrawRect& rect)
{
    // Corners are reset first, so a label placed by an earlier call ends up unassigned when fewer
    // than two labels show now.
    labels.corner = {-1, -1, -1, -1};
    int shown = 0;
    for (bool s : labels.shown)
        shown += s ? 1 : 0;
    if (shown < 2)
        return;
    const int all[4] = {0, 1, 2, 3};
    int label = -1;
    int corner = -1;
    // Example: LE nearest to the left top corner 0 takes it, and TE, if shown, takes 2. The sides
    // then choose between corners 1 and 3, the nearer side taking the nearer corner and the other
    // side the opposite one.
    if (Nearest(labels, rect, 2, 3, all, 4, label, corner)) {
        AssignPair(labels, label, label == 2 ? 3 : 2, corner);
        const int free[2] = {(corner + 1) % 4, (corner + 3) % 4};
        int side = -1;
        int sideCorner = -1;
        if (Nearest(labels, rect, 0, 1, free, 2, side, sideCorner))
            AssignPair(labels, side, 1 - side, sideCorner);
        return;
    }
    // Reached only when neither edge label shows, so with two or more shown both sides show here.
    if (Nearest(labels, rect, 0, 1, all, 4, label, corner))
        AssignPair(labels, label, 1 - label, corner);
}

void DrawSideLabels(CDrawContext& dc, const SideLabels& labels, const DrawRect& rect, int w, int h)
{
    static const int kTextIds[4] = {10006, 10005, 10122, 10123};
    const int inset = 2 * h;
    const int half = 3 * h / 2;
    const int oldAlign = dc.SetTextAlign(TA_LEFT | TA_BOTTOM);
    for (size_t i = 0; i < 4; ++i) {
        if (!labels.shown[i])
            continue;
        // A label without a corner is drawn at corner 0, but without the leader and square.
        const int c = labels.corner[i] < 0 ? 0 : labels.corner[i];
        const DrawPoint corner = Corner(rect, c);
        // The label point lies 2h inward from its corner on both axes, e.g. (right - 2h, bottom -
        // 2h) for corner 2.
        const DrawPoint at{corner.x + (corner.x == rect.left ? inset : -inset),
                           corner.y + (corner.y == rect.top ? inset : -inset)};
        if (labels.corner[i] >= 0) {
            dc.MoveTo(at.x, at.y);
            dc.LineTo(labels.anchor[i].x, labels.anchor[i].y);
            // Opaque mode holds only while the square is drawn; the mode is left transparent for
            // the text.
            dc.SetBkMode(BkMode::Opaque);
            dc.Rectangle(at.x - half, at.y - half, at.x + half, at.y + half);
            dc.SetBkMode(BkMode::Transparent);
        }
        const std::string text = FormatMessage(kTextIds[i]);
        // The text is centred on the label point at w per character, with its bottom h/2 below the
        // point.
        dc.TextOut(at.x - DrawTextLength(text) * w / 2, at.y + h / 2, text);
    }
    dc.SetTextAlign(oldAlign);
}
