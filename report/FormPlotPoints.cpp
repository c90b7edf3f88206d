// CSection's form plot, second half: measured points with deviation legs and value
// labels, whisker values, zone-form markers or per-point tolerance bars, thickness lines
// and the side labels.
#include <algorithm>
#include <cmath>
#include <string>

#include "airfoil/Section.h"
#include "geometry/BestFit.h"
#include "geometry/Transform.h"
#include "platform/NumberText.h"
#include "report/FormPlotPass.h"
#include "report/PlotTransform.h"

namespace {

const DrawColor kBlack = MakeDrawColor(0, 0, 0);

// The square of side 2 * half centred on c, as a device rectangle for Rectangle.
DrawRect Square(DrawPoint c, int half) { return {c.x - half, c.y - half, c.x + half, c.y + half}; }

// The tolerance pair of the section's nominal point nearest p: the first one closer than
// 0.001, else the nearest one closer than 100. False when none is that near.
bool NearestNominalPair(const CSection& section, const double* p, double& lower, double& upper)
{
    int best = -1;
    // Only a nominal point closer than 100 can be chosen; with none that near, best stays -1 and
    // the function gives false.
    double bestDistance = 100.0;
    for (int k = 0; k < section.GetNominalPointCount(); ++k) {
        double x, y, z;
        section.GetNominalPoint(k, x, y, z);
        const double d = std::hypot(x - p[0], y - p[1]);
        // A point closer than 0.001 ends the search at once, even if a later point lies nearer
        // still.
        if (d < 0.001) {
            best = k;
            break;
        }
        if (d < bestDistance) {
            bestDistance = d;
            best = k;
        }
    }
    // A nearest point that has no tolerance of its own also gives false.
    return best >= 0 && section.GetNominalTolerance(best, lower, upper);
}

// The nominal curve (0 side A .. 3 TE) whose parameter range holds the profile parameter
// t, directly or one period on; -1 when none does.
int CurveOfParam(const CSection& section, double t)
{
    // The curves are tried from side A to TE and the first that holds t wins; a missing curve is
    // skipped.
    for (int i = CSection::kSideA; i <= CSection::kTrailingEdge; ++i) {
        const CCurve* c = section.GetCurve(i);
        if (!c)
            continue;
        const double a = c->GetStartParam(), b = c->GetEndParam();
        // The second test covers a range that runs past the period: with range 0.9 .. 1.1 and
        // period 1, t = 0.05 fails the first test, but t + 1 = 1.05 lies inside.
        if ((a <= t && t < b) || (a <= t + c->GetPeriod() && t + c->GetPeriod() < b))
            return i;
    }
    return -1;
}

void Line(CDrawContext& dc, DrawPoint from, DrawPoint to)
{
    dc.MoveTo(from.x, from.y);
    dc.LineTo(to.x, to.y);
}

} // namespace

void DrawFormPlotPoints(FormPlotPass& pass)
{
    const CBestFit* fit = pass.fit;
    const CCurve* profile = pass.section.GetProfile();
    if (!fit || !profile)
        return;
    CDrawContext& dc = pass.dc;
    const CPlotTransform& map = pass.map;
    const FormPlotSettings& s = pass.settings;
    const bool zoneMode = pass.zoneMode != FormPlotPass::ZoneMode::None;
    double plusTol = pass.plusTol;
    double minusTol = pass.minusTol;
    bool previous = false; // the previous fit point was drawn: the chain and the search go on
    double previousW[2] = {0.0, 0.0};
    // t carries the parameter found for one fit point into the search for the next.
    double t = profile->GetStartParam();

    for (int j = 0; j < fit->GetPointCount(); ++j) {
        double n[2], f[2];
        fit->GetNominalPoint(j, n);
        fit->GetFittedPoint(j, f);
        // With per-point tolerances on a zone-form plot, each point takes the pair of its nearest
        // nominal point; when none is near, the pair of the previous point stays.
        if (s.pointTolerances && pass.zoneForm) {
            double lower, upper;
            if (NearestNominalPair(pass.section, n, lower, upper)) {
                plusTol = upper;
                minusTol = lower;
            }
            ApplyCustomerRule(minusTol, plusTol);
        }
        const size_t uj = static_cast<size_t>(j);
        // A fit point with no region entry takes kRegionNone.
        const int side = uj < fit->m_region.size() ? fit->m_region[uj] : kRegionNone;
        // A point on a hidden or missing side breaks the chain, so no line joins points across it
        // and the next search starts afresh.
        if (!pass.Shown(side) || !pass.section.GetCurve(side)) {
            previous = false;
            continue;
        }
        SetSideLabelAnchor(pass.section, side, map, pass.labels);

        double q[2], d[2];
        // The last argument is -1 while the chain goes on and 400 after a break; a result farther
        // than 0.0001 repeats the search with 400.
        double distance = profile->ClosestPoint(n, q, &t, d, 0.0, 0.0, previous ? -1 : 400);
        if (distance > 0.0001)
            profile->ClosestPoint(n, q, &t, d, 0.0, 0.0, 400);
        double m[2];
        // A zero-length derivative gives no normal: the point is skipped and the chain broken.
        if (!UnitNormalOf(d, m)) {
            previous = false;
            continue;
        }
        // The signed deviation along the unit normal: n = (0, 0), f = (0.01, 0.02), m = (0, 1)
        // gives dev = 0.02.
        const double dev = (f[0] - n[0]) * m[0] + (f[1] - n[1]) * m[1];
        const double mag = pass.Magnification(side);
        // The drawn point is the nominal point plus the deviation scaled by the region's
        // magnification: with mag 10 the example above is drawn at (0.1, 0.2).
        const double w[2] = {n[0] + mag * (f[0] - n[0]), n[1] + mag * (f[1] - n[1])};

        // A line through the drawn points changes colour halfway between two of them.
        const bool chain = s.measuredCurve == 2 && previous;
        // The first half of the chain segment is drawn here, before this point's pen is chosen, so
        // it keeps the pen of the previous point; the second half (below) takes the new one.
        DrawPoint dPrev, dMid, dW;
        const double mid[2] = {(previousW[0] + w[0]) / 2.0, (previousW[1] + w[1]) / 2.0};
        const bool midMapped = chain && map.WorldToDevice(mid, dMid, false);
        if (chain && midMapped && map.WorldToDevice(previousW, dPrev, false))
            Line(dc, dPrev, dMid);

        double excess = 0.0;
        if (zoneMode) {
            // In zone mode only the fit's zone check decides: a positive or negative value is the
            // excess and picks an out pen, zero picks an in pen by the sign of dev.
            const double z = uj < fit->m_zoneCheckDev.size() ? fit->m_zoneCheckDev[uj] : 0.0;
            if (z > 0.0) {
                dc.SelectPen(pass.plusOutPen);
                excess = z;
                pass.outOfTolerance = true;
            } else if (z < 0.0) {
                dc.SelectPen(pass.minusOutPen);
                excess = z;
                pass.outOfTolerance = true;
            } else {
                dc.SelectPen(dev >= 0.0 ? pass.plusInPen : pass.minusInPen);
            }
        } else if (plusTol == minusTol) {
            dc.SelectPen(pass.greyPen);
        } else {
            const DeviationClass c = ClassifyDeviation(dev, plusTol, minusTol, pass.widening);
            dc.SelectPen(pass.PenOf(c));
            if (c == DeviationClass::BelowTolerance || c == DeviationClass::AboveTolerance) {
                // Measured from the tolerance, not from the widened limit.
                excess = dev - (c == DeviationClass::BelowTolerance ? minusTol : plusTol);
                pass.outOfTolerance = true;
            }
        }

        if (chain && midMapped && map.WorldToDevice(w, dW, false))
            Line(dc, dMid, dW);
        // The chain goes on from w even when w cannot be mapped below.
        previousW[0] = w[0];
        previousW[1] = w[1];
        previous = true;

        // A drawn point outside the mapping gets no label, square or leg.
        if (!map.WorldToDevice(w, dW, false))
            continue;
        DrawPoint dN;
        const bool nMapped = map.WorldToDevice(n, dN, false);
        if (pass.whiskerMode == 1 && excess != 0.0) {
            const std::string text = FormatText(" %.4f ", excess);
            // A negative excess is labelled at the nominal point when that is mapped, else at the
            // drawn point.
            pass.WriteDeviationLabel(excess < 0.0 && nMapped ? dN : dW, m, text.c_str());
        }
        if (s.measuredPoints) {
            // The doubled square marks a deviation outside the widened band of the tolerances used
            // for this point, in zone mode as well.
            const bool outside = dev < minusTol - pass.widening || dev > plusTol + pass.widening;
            dc.Rectangle(Square(dW, outside ? 2 * pass.r : pass.r));
        }
        // Legs and nominal squares need the nominal point mapped.
        if (!nMapped)
            continue;
        if (s.deviationLegs)
            Line(dc, dW, dN);
        if (s.nominalPoints) {
            dc.SelectPen(pass.nominalPen);
            dc.Rectangle(Square(dN, pass.r));
        }
    }
    // The nominal pen is left selected for the later drawings of the pass.
    dc.SelectPen(pass.nominalPen);
}

void DrawFormPlotWhiskers(FormPlotPass& pass)
{
    const CCurve* profile = pass.section.GetProfile();
    // Whisker values are drawn only in whisker mode 2, for at most as many nominal points as there
    // are values.
    if (pass.whiskerMode != 2 || pass.whiskerValues.empty() || !profile)
        return;
    const CCurve* le = pass.section.GetCurve(CSection::kLeadingEdge);
    const CCurve* te = pass.section.GetCurve(CSection::kTrailingEdge);
    auto within = [](const CCurve* c, double t) { return c && c->GetStartParam() <= t && t <= c->GetEndParam(); };
    const int count = std::min(pass.section.GetNominalPointCount(), static_cast<int>(pass.whiskerValues.size()));
    bool first = true;
    double t = profile->GetStartParam();
    const int decimals = profile->GetUnits() != 0 ? pass.settings.decimalsInch : pass.settings.decimalsMM;
    for (int k = 0; k < count; ++k) {
        double lower, upper;
        // A point without a proper band (upper not above lower) gets no value label.
        if (!FormPlotPointPair(pass.section, k, lower, upper) || !(upper > lower))
            continue;
        double p[3];
        pass.section.GetNominalPoint(k, p[0], p[1], p[2]);
        double d[2];
        // The first search uses 600, the later ones -1, going on from the t of the last point
        // tried.
        profile->ClosestPoint(p, nullptr, &t, d, 0.0, 0.0, first ? 600 : -1);
        first = false;
        double m[2];
        if (!UnitNormalOf(d, m))
            continue;
        const double value = pass.whiskerValues[static_cast<size_t>(k)];
        // The edge magnification applies when t lies in the LE or TE range, ends included; else
        // the side magnification.
        const double mag = within(le, t) || within(te, t) ? pass.edgeMag : pass.sideMag;
        // The label stands at the nominal point moved by the magnified value along the normal,
        // where the whisker ends.
        const double at[2] = {p[0] + mag * value * m[0], p[1] + mag * value * m[1]};
        DrawPoint d0;
        if (pass.map.WorldToDevice(at, d0, false))
            pass.WriteDeviationLabel(d0, m, FormatText(" %.*f ", decimals, value).c_str());
    }
}

namespace {

void DrawZoneMarkers(FormPlotPass& pass, int w, int h)
{
    CDrawContext& dc = pass.dc;
    const CPlotTransform& map = pass.map;
    const int oldAlign = dc.SetTextAlign(TA_LEFT | TA_TOP);
    const size_t available = std::min({pass.markerX.size(), pass.markerY.size(), pass.markerDirX.size(),
                                       pass.markerDirY.size()});
    const int count = std::min(pass.markerCount, static_cast<int>(available));
    // z / half is 0 in the first half and 1 after it; min caps an odd count: markerCount 5 gives
    // half 2, and z = 4 gives 2, taken as side B.
    const int half = pass.markerCount / 2; // at least 1: markers are drawn from a count of 2
    for (int z = 0; z < count; ++z) {
        // The first half of the list stands on side A, the second on side B: a plot of
        // one side shows that side's markers only.
        if (!pass.Shown(std::min(z / half, 1)))
            continue;
        const size_t uz = static_cast<size_t>(z);
        const double p[2] = {pass.markerX[uz], pass.markerY[uz]};
        DrawPoint dp;
        if (!map.WorldToDevice(p, dp, false))
            continue;
        // A leader five label heights long at this scale.
        double below[2];
        if (!map.DeviceToWorld(dp.x, dp.y + 5 * h, below))
            continue;
        // The world length that the leader of five label heights has at this point of the plot.
        const double length = std::hypot(below[0] - p[0], below[1] - p[1]);
        const double e[2] = {p[0] + length * pass.markerDirX[uz], p[1] + length * pass.markerDirY[uz]};
        DrawPoint de;
        if (!map.WorldToDevice(e, de, false))
            continue;
        // A positive y direction puts the box in the height above the leader's end, else in the
        // height below it.
        const int top = pass.markerDirY[uz] > 0.0 ? de.y - h : de.y;
        // A marker whose box would cover an earlier one or cross the frame is left out.
        if (!pass.ClaimLabel({de.x - w + h / 2, top + h / 2}, {de.x + w - h / 2, top + h / 2}, h))
            continue;
        dc.MoveTo(dp.x, dp.y);
        dc.LineTo(de.x, de.y);
        // Numbers restart on each side: with half 2, z = 2 is written as 01.
        const std::string text = FormatText("%02d", z % half + 1);
        dc.TextOut(de.x - w, top, text);
        dc.MoveTo(de.x - w, top);
        dc.LineTo(de.x + w, top);
        dc.LineTo(de.x + w, top + h);
        dc.LineTo(de.x - w, top + h);
        dc.LineTo(de.x - w, top);
    }
    // The text alignment in force before the markers is restored.
    dc.SetTextAlign(oldAlign);
}

void DrawToleranceBars(FormPlotPass& pass)
{
    const CCurve* profile = pass.section.GetProfile();
    if (!profile)
        return;
    CDrawContext& dc = pass.dc;
    const CPlotTransform& map = pass.map;
    // Until a point has found its curve, each search starts with 600.
    bool found = false; // a point has found its curve: later searches go on from it
    double t = profile->GetStartParam();
    for (int k = 0; k < pass.section.GetNominalPointCount(); ++k) {
        double lower, upper;
        if (!FormPlotPointPair(pass.section, k, lower, upper) || !(upper > lower))
            continue;
        double p[3];
        pass.section.GetNominalPoint(k, p[0], p[1], p[2]);
        double q[2], d[2];
        // A result farther than 0.001 repeats the search with 800.
        if (profile->ClosestPoint(p, q, &t, d, 0.0, 0.0, found ? -1 : 600) > 0.001)
            profile->ClosestPoint(p, q, &t, d, 0.0, 0.0, 800);
        // A point whose curve is hidden is skipped without setting found.
        const int curve = CurveOfParam(pass.section, t);
        if (curve < 0 || !pass.Shown(curve))
            continue;
        found = true;
        const double mag = pass.Magnification(curve);
        double m[2];
        if (!UnitNormalOf(d, m))
            continue;
        // Limits of one sign: lower 0.02 and upper 0.06 move the foot 0.04 along the normal (not
        // magnified) and draw a bar of -0.02 .. 0.02, magnified, about it.
        if (lower * upper > 0.0) {
            // A band that does not hold the nominal point: drawn about its middle.
            const double shift = (lower + upper) / 2.0;
            q[0] += shift * m[0];
            q[1] += shift * m[1];
            const double halfWidth = (upper - lower) / 2.0;
            lower = -halfWidth;
            upper = halfWidth;
        }
        DrawPoint dq;
        if (!map.WorldToDevice(q, dq, false))
            continue;
        dc.MoveTo(dq.x, dq.y);
        const double lo[2] = {q[0] + mag * lower * m[0], q[1] + mag * lower * m[1]};
        const double hi[2] = {q[0] + mag * upper * m[0], q[1] + mag * upper * m[1]};
        DrawPoint de;
        dc.SelectPen(pass.minusTolPen);
        if (map.WorldToDevice(lo, de, false))
            dc.LineTo(de.x, de.y);
        // LineTo moved the pen to the lower end, so the upper stroke starts again at the foot.
        dc.MoveTo(dq.x, dq.y);
        dc.SelectPen(pass.plusTolPen);
        if (map.WorldToDevice(hi, de, false))
            dc.LineTo(de.x, de.y);
    }
    dc.SelectPen(pass.nominalPen);
}

} // namespace

void DrawFormPlotToleranceBars(FormPlotPass& pass)
{
    // Bars are drawn only without zone-form markers, with per-point tolerances, on a zone-form
    // plot.
    if (pass.markerCount >= 2 || !pass.settings.pointTolerances || !pass.zoneForm)
        return;
    pass.dc.SelectPen(pass.nominalPen);
    DrawToleranceBars(pass);
}

void DrawFormPlotMarkers(FormPlotPass& pass)
{
    CDrawContext& dc = pass.dc;
    dc.SetTextColor(kBlack);
    // One tenth of the width of ten M's is the half-width of a marker box; the height is one line.
    const DrawSize cell = dc.GetTextExtent("MMMMMMMMMM");
    dc.SelectPen(pass.nominalPen);
    // The zone-form markers stand on the sides: a plot of the edges alone shows none.
    if (pass.markerCount >= 2 && (pass.Shown(0) || pass.Shown(1)))
        DrawZoneMarkers(pass, cell.cx / 10, cell.cy);
}

namespace {

// One thickness line with squares at both ends, mapped widened; measured lines go
// through the fit's transform first.
void ThicknessLine(FormPlotPass& pass, const double* a, const double* b, const CDrawPen& pen, const CTransform* fit)
{
    // Without a transform the points are taken as given.
    double p[2] = {a[0], a[1]}, q[2] = {b[0], b[1]};
    if (fit) {
        fit->Transform(a, 1, p);
        fit->Transform(b, 1, q);
    }
    DrawPoint dp, dq;
    if (!pass.map.WorldToDevice(p, dp, true) || !pass.map.WorldToDevice(q, dq, true))
        return;
    CDrawContext& dc = pass.dc;
    // The caller's pen is put back after the line.
    const CDrawPen old = dc.SelectPen(pen);
    // End squares use half the marker size: r = 2 gives squares of side 2.
    const int half = pass.r / 2;
    dc.Rectangle(Square(dp, half));
    dc.Rectangle(Square(dq, half));
    Line(dc, dp, dq);
    dc.SelectPen(old);
}

// The pair of station i (0..9) of the LE (groups 0 and 1) or the TE (groups 2 and 3),
// when both of its lines exist.
void ThicknessPair(FormPlotPass& pass, int i, bool trailing)
{
    const CSection& s = pass.section;
    double n1[2], n2[2], m1[2], m2[2];
    // The LE station takes the first and second zone-point sets, the TE station the third and
    // fourth.
    const bool nominal = trailing ? s.GetZonePoints3(i, n1, n2) : s.GetZonePoints(i, n1, n2);
    const bool measured = trailing ? s.GetZonePoints4(i, m1, m2) : s.GetZonePoints2(i, m1, m2);
    if (!nominal || !measured)
        return;
    ThicknessLine(pass, n1, n2, pass.nominalPen, nullptr);
    // The measured line lies in the measuring frame: without a fit it has no place here.
    if (pass.fit)
        ThicknessLine(pass, m1, m2, pass.greyPen, pass.fit->GetTransformObject());
}

} // namespace

void DrawFormPlotThicknessLines(FormPlotPass& pass)
{
    // -2 draws all ten LE stations and no TE; 1 .. 10 draws that one station on both edges; any
    // other value draws nothing.
    if (pass.thicknessIndex == -2) {
        for (int i = 0; i < 10; ++i)
            ThicknessPair(pass, i, false);
    } else if (pass.thicknessIndex >= 1 && pass.thicknessIndex <= 10) {
        ThicknessPair(pass, pass.thicknessIndex - 1, false);
        ThicknessPair(pass, pass.thicknessIndex - 1, true);
    }
}

void DrawFormPlotSideLabels(FormPlotPass& pass)
{
    CDrawContext& dc = pass.dc;
    const DrawSize label = pass.map.GetLabelCharSize();
    const CDrawFont old = dc.SelectFont(CDrawFont{"Courier New", label.cy, label.cx, 0, 400});
    const DrawSize cell = dc.GetTextExtent("MMMMMMMMMM");
    dc.SetTextColor(kBlack);
    dc.SetTextAlign(TA_BOTTOM);
    dc.SelectPen(pass.nominalPen);
    // The anchors gathered while the points were drawn are placed and written here, so the points
    // must be drawn first.
    if (pass.settings.labelSides) {
        const DrawRect& rect = pass.map.GetDeviceRect();
        PlaceSideLabels(pass.labels, rect);
        DrawSideLabels(dc, pass.labels, rect, cell.cx / 10, cell.cy);
    }
    // The caller's font is put back; text colour, alignment and pen stay as set here.
    dc.SelectFont(old);
}
