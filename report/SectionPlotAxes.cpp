// CSection's axes of the section plane: a small cross, full axes, or full axes with
// ticks and their values, also turned for the axes of a rotated frame.
#include <cmath>
#include <string>

#include "airfoil/Section.h"
#include "geometry/Settings.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "report/DrawContext.h"
#include "report/PlotTransform.h"

namespace {

const CDrawPen kAxisPen{1, MakeDrawColor(0, 0, 0)};

void Text(CDrawContext& dc, int x, int y, const std::string& text)
{
    const int old = dc.SetTextAlign(TA_LEFT | TA_BOTTOM);
    dc.TextOut(x, y, text);
    dc.SetTextAlign(old);
}

// The tick spacing: the first of the series above a twentieth of the usable width.
double TickSpacing(double worldWidth)
{
    static const double kSeries[] = {0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.1,
                                     0.2,   0.5,   1,     2,    5,    10,   20};
    const double least = worldWidth / 20.0;
    for (double g : kSeries)
        if (g > least)
            return g;
    return 50.0;
}

// The box of text written bottom-aligned from its left end at (x, y).
DrawRect TextBox(CDrawContext& dc, int x, int y, const std::string& text)
{
    const DrawSize extent = dc.GetTextExtent(text);
    return {x, y - extent.cy, x + extent.cx, y};
}

bool Inside(const DrawRect& box, const DrawRect& frame)
{
    return box.left >= frame.left && box.right <= frame.right && box.top >= frame.top && box.bottom <= frame.bottom;
}

void Rotate(double* p, double c, double s)
{
    const double x = p[0] * c - p[1] * s;
    p[1] = p[0] * s + p[1] * c;
    p[0] = x;
}

} // namespace

bool CSection::DrawValueLabel(CDrawContext& dc, const CPlotTransform& map, double x, double y) const
{
    const DrawRect& rc = map.GetDeviceRect();
    const int w = map.GetLabelCharSize().cx;
    const int h = map.GetLabelCharSize().cy;
    DrawPoint d;
    if (x != 0.0) {
        const double p[2] = {x, y};
        if (!map.WorldToDevice(p, d, false) || d.x - rc.left < 2 * w || rc.right - d.x < 2 * w)
            return false;
        const CDrawFont old = dc.SelectFont(CDrawFont{"Courier New", h, w, 900, 400});
        dc.MoveTo(d.x, d.y);
        dc.LineTo(d.x, d.y - w);
        Text(dc, d.x + dc.GetTextExtent("M").cy / 2, d.y - w, FormatText("%g", x));
        dc.SelectFont(old);
        return true;
    }
    const double p[2] = {0.0, y};
    if (!map.WorldToDevice(p, d, false) || d.y - rc.top < 2 * w || rc.bottom - d.y < 2 * w)
        return false;
    dc.MoveTo(d.x, d.y);
    dc.LineTo(d.x + w, d.y);
    Text(dc, d.x + 2 * w, d.y + h / 2, FormatText("%g", y));
    return true;
}

void CSection::DrawAxes(CDrawContext& dc, const CPlotTransform& map, double angle) const
{
    const DrawRect& rc = map.GetDeviceRect();
    const int w = map.GetLabelCharSize().cx;
    const int h = map.GetLabelCharSize().cy;
    const int display = GetSettingInt("Sorvi", "AxisDisplay", 0);
    const double zero[2] = {0.0, 0.0};
    DrawPoint o;
    if (!map.WorldToDevice(zero, o, false) || o.x < rc.left + 2 * w || o.x > rc.right - 6 * w ||
        o.y < rc.top + 6 * w || o.y > rc.bottom - 2 * w)
        return;
    const std::string xName = FormatMessage(10028);
    const std::string yName = FormatMessage(10029);
    const CDrawPen oldPen = dc.SelectPen(kAxisPen);

    if (angle == 0.0) {
        if (display <= 0) {
            // The small cross is drawn whole with both names or not at all: a name cut at
            // the frame reads as something else.
            const DrawRect cross{o.x, o.y - 4 * h, o.x + 4 * h, o.y};
            if (!Inside(cross, rc) || !Inside(TextBox(dc, o.x + 4 * h, o.y + h / 2, xName), rc) ||
                !Inside(TextBox(dc, o.x - w / 2, o.y - 4 * h, yName), rc)) {
                dc.SelectPen(oldPen);
                return;
            }
            dc.MoveTo(o.x, o.y);
            dc.LineTo(o.x + 4 * h, o.y);
            dc.MoveTo(o.x, o.y);
            dc.LineTo(o.x, o.y - 4 * h);
            Text(dc, o.x + 4 * h, o.y + h / 2, xName);
            Text(dc, o.x - w / 2, o.y - 4 * h, yName);
        } else {
            if (display >= 2) {
                const double g = TickSpacing((rc.right - rc.left - 8 * w) / map.GetScaleX());
                // Ticks go outward until none of the four fits any more.
                for (int i = 1; i <= 14; ++i) {
                    bool any = DrawValueLabel(dc, map, 0.0, i * g);
                    any = DrawValueLabel(dc, map, 0.0, -i * g) || any;
                    any = DrawValueLabel(dc, map, i * g, 0.0) || any;
                    any = DrawValueLabel(dc, map, -i * g, 0.0) || any;
                    if (!any)
                        break;
                }
            }
            dc.MoveTo(rc.left + 2 * w, o.y);
            dc.LineTo(rc.right - 2 * w, o.y);
            dc.MoveTo(o.x, rc.bottom - 2 * h);
            dc.LineTo(o.x, rc.top + 2 * h);
            Text(dc, rc.right - 2 * w, o.y + h / 2, xName);
            Text(dc, o.x - w / 2, rc.top + 2 * h, yName);
        }
        dc.SelectPen(oldPen);
        return;
    }

    // The axes of a rotated frame.
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    double origin[2], beside[2];
    if (!map.DeviceToWorld(o.x, o.y, origin) || !map.DeviceToWorld(o.x + h, o.y, beside)) {
        dc.SelectPen(oldPen);
        return;
    }
    const double labelGap = std::hypot(beside[0] - origin[0], beside[1] - origin[1]);
    const double xDir[2] = {c, s};
    const double yDir[2] = {-s, c};
    // The name of an axis, one label height beyond its end: its device point, false when
    // it does not map or the name would not lie wholly inside the frame.
    auto namePoint = [&](const double* end, const double* dir, const std::string& text, DrawPoint& d) {
        const double p[2] = {end[0] + labelGap * dir[0], end[1] + labelGap * dir[1]};
        return map.WorldToDevice(p, d, false) && Inside(TextBox(dc, d.x - w / 2, d.y + h / 2, text), rc);
    };
    auto name = [&](const double* end, const double* dir, const std::string& text) {
        DrawPoint d;
        if (namePoint(end, dir, text, d))
            Text(dc, d.x - w / 2, d.y + h / 2, text);
    };

    if (display <= 0) {
        // As unturned: the cross is drawn whole with both names or not at all.
        const DrawPoint ends[2] = {{o.x + 4 * h, o.y}, {o.x, o.y - 4 * h}};
        double p[2][2];
        DrawPoint d[2], named[2];
        for (int k = 0; k < 2; ++k) {
            if (!map.DeviceToWorld(ends[k].x, ends[k].y, p[k])) {
                dc.SelectPen(oldPen);
                return;
            }
            Rotate(p[k], c, s);
            if (!map.WorldToDevice(p[k], d[k], false) || !rc.Contains(d[k].x, d[k].y) ||
                !namePoint(p[k], k == 0 ? xDir : yDir, k == 0 ? xName : yName, named[k])) {
                dc.SelectPen(oldPen);
                return;
            }
        }
        for (int k = 0; k < 2; ++k) {
            dc.MoveTo(o.x, o.y);
            dc.LineTo(d[k].x, d[k].y);
            Text(dc, named[k].x - w / 2, named[k].y + h / 2, k == 0 ? xName : yName);
        }
        dc.SelectPen(oldPen);
        return;
    }

    const DrawRect inner{rc.left + 2 * w, rc.top + 2 * h, rc.right - 2 * w, rc.bottom - 2 * h};
    // An axis end: the device point's world point turned and doubled, then pulled in
    // (at most 10 times) until it lies inside the inner rectangle.
    auto axisEnd = [&](DrawPoint from, double* p, DrawPoint& d) {
        if (!map.DeviceToWorld(from.x, from.y, p))
            return false;
        Rotate(p, c, s);
        p[0] *= 2.0;
        p[1] *= 2.0;
        for (int k = 0;; ++k) {
            if (map.WorldToDevice(p, d, false) && d.x >= inner.left && d.x <= inner.right && d.y >= inner.top &&
                d.y <= inner.bottom)
                return true;
            if (k == 10)
                return false;
            p[0] *= 0.85;
            p[1] *= 0.85;
        }
    };
    const DrawPoint negative[2] = {{rc.left + 4 * w, o.y}, {o.x, rc.bottom - 4 * h}};
    const DrawPoint positive[2] = {{rc.right - 4 * w, o.y}, {o.x, rc.top + 4 * h}};
    for (int k = 0; k < 2; ++k) {
        double p[2];
        DrawPoint d;
        if (axisEnd(negative[k], p, d))
            dc.MoveTo(d.x, d.y);
        else
            dc.MoveTo(o.x, o.y);
        if (axisEnd(positive[k], p, d)) {
            dc.LineTo(d.x, d.y);
            name(p, k == 0 ? xDir : yDir, k == 0 ? xName : yName);
        }
    }
    dc.SelectPen(oldPen);
}
