// CSection's nominal plot, the drawing of the math-file view: the nominal curves in
// their colours, the axes, the view's marks, the title and the side labels.
#include <string>

#include "airfoil/Section.h"
#include "geometry/Settings.h"
#include "platform/Messages.h"
#include "report/DrawContext.h"
#include "report/PlotTransform.h"
#include "report/SectionPlot.h"

namespace {

const DrawColor kBlack = MakeDrawColor(0, 0, 0);
const DrawColor kWhite = MakeDrawColor(255, 255, 255);

// Sides A and B draw blue, the leading and trailing edges red, and every other curve index black.
DrawColor CurveColor(int i)
{
    if (i == CSection::kSideA || i == CSection::kSideB)
        return MakeDrawColor(0, 0, 255);
    if (i == CSection::kLeadingEdge || i == CSection::kTrailingEdge)
        return MakeDrawColor(255, 0, 0);
    return kBlack;
}

} // namespace

// Works in a fixed order: a pending click first moves the origin, then a pending zoom box may
// rebuild the transform, otherwise the section is fitted to its nominal bounds when the transform
// has no usable scale; only with both scales non-zero are the curves, axes, marks, title and
// optional side labels drawn.
void CSection::DrawNominalPlot(CDrawContext& dc, const DrawRect& rect, bool& zoomPending, const DrawRect& zoomRect,
                               bool& clickPending, const DrawPoint& click, CPlotTransform& map,
                               const std::string* marksFile) const
{
    double bmin[2], bmax[2];
    GetNominalBounds(-1, bmin, bmax);

    if (clickPending) {
        double centre[2];
        // The clicked device point becomes the world origin; the flag is cleared even when the
        // conversion fails, so one click is never applied on a later redraw.
        if (map.DeviceToWorld(click.x, click.y, centre))
            map.SetOrigin(centre);
        clickPending = false;
    }
    bool zoomed = false;
    if (zoomPending) {
        // Cleared before converting, so a zoom box that cannot be converted is dropped rather than
        // tried again on every draw.
        zoomPending = false;
        double zmin[2], zmax[2];
        if (map.DeviceToWorld(zoomRect.left, zoomRect.bottom, zmin) &&
            map.DeviceToWorld(zoomRect.right, zoomRect.top, zmax)) {
            // A refused zoom box (empty or inverted) leaves the scales at 0; the section
            // is then fitted again below rather than leaving the view blank for good.
            zoomed = map.Init(this, rect, zmin, zmax, dc, 0.0);
        }
    }
    // An existing valid transform with a scale is kept, which preserves the view's earlier pan and
    // zoom; only a missing or zero-scale transform is refitted to the bounds taken above.
    if (!zoomed && (!map.IsValid() || map.GetScaleX() == 0.0))
        map.Init(this, rect, bmin, bmax, dc, 0.0);
    if (map.GetScaleX() == 0.0 || map.GetScaleY() == 0.0)
        return;

    const int segments = GetSegmentsPerCurve();
    for (int i = kSideA; i <= kMeanCamber; ++i) {
        if (!GetCurve(i))
            continue;
        // The previous pen goes back after each curve, so the axes and marks draw with the
        // context's own pen.
        const CDrawPen old = dc.SelectPen(CDrawPen{1, CurveColor(i)});
        DrawCurve(dc, i, map, 0.0, 0.0, 0.0, segments, nullptr, nullptr);
        dc.SelectPen(old);
    }

    DrawAxes(dc, map, 0.0);
    DrawMarks(dc, map, nullptr, 0, marksFile);

    const DrawColor oldText = dc.SetTextColor(kBlack);
    const DrawColor oldBk = dc.SetBkColor(kWhite);
    const int oldAlign = dc.SetTextAlign(TA_BOTTOM | TA_CENTER);
    // The title is centred at 1% of the rectangle's height above its bottom: for a height of 800
    // the baseline sits 8 units up.
    dc.TextOut((rect.left + rect.right) / 2, rect.bottom - rect.Height() / 100,
               FormatMessage(10159) + ": " + GetName());
    // The text colour stays black until the side labels are drawn and is restored only at the end.
    dc.SetTextAlign(oldAlign);
    dc.SetBkColor(oldBk);

    if (GetSettingInt("Sorvi", "LabelSides", 0) != 0) {
        // Ten wide letters give a cell whose width divided by ten is one character's width, passed
        // with the line height.
        const DrawSize cell = dc.GetTextExtent("MMMMMMMMMM");
        SideLabels labels;
        for (int i = kSideA; i <= kTrailingEdge; ++i)
            SetSideLabelAnchor(*this, i, map, labels);
        PlaceSideLabels(labels, rect);
        DrawSideLabels(dc, labels, rect, cell.cx / 10, cell.cy);
    }
    dc.SetTextColor(oldText);
}
