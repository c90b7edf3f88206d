// CSection's form plot: set-up, nominal curves, tolerance band (with the per-point bars of
// FormPlotPoints.cpp), stock along the camber line, end markers and the sampled measured
// curve; the points and labels follow in FormPlotPoints.cpp.
#include <algorithm>
#include <cmath>
#include <string>

#include "airfoil/MclStock.h"
#include "airfoil/Section.h"
#include "airfoil/ToleranceZone.h"
#include "geometry/BestFit.h"
#include "geometry/FormZone.h"
#include "geometry/Settings.h"
#include "geometry/TextRoutines.h"
#include "platform/NumberText.h"
#include "report/FormPlotPass.h"
#include "report/PlotTransform.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
const DrawColor kBlack = MakeDrawColor(0, 0, 0);
const DrawColor kGrey = 5592405;

// Reads a colour from the Sorvi settings section, reinterpreting the stored int as a DrawColor;
// fallback is passed as the default.
DrawColor ColorSetting(const char* key, DrawColor fallback)
{
    return static_cast<DrawColor>(GetSettingInt("Sorvi", key, static_cast<int>(fallback)));
}

// Any non-zero stored value is true.
bool Flag(const char* key, int fallback) { return GetSettingInt("Sorvi", key, fallback) != 0; }

// Saves the context's state on entry and restores it on every way out.
class CSavedState {
public:
    explicit CSavedState(CDrawContext& dc) : m_dc(dc) { m_dc.SaveDC(); }
    // The constructor always saved, so this restore pops exactly that state; its result is not
    // needed.
    ~CSavedState() { m_dc.RestoreDC(); }
    CSavedState(const CSavedState&) = delete;
    CSavedState& operator=(const CSavedState&) = delete;

private:
    CDrawContext& m_dc;
};

// Circles of radius 2r around the start and end point of the curve, each mapped widened.
void EndCircles(const FormPlotPass& pass, const CCurve& curve)
{
    for (double t : {curve.GetStartParam(), curve.GetEndParam()}) {
        double p[2];
        DrawPoint d;
        // A parameter that does not evaluate, or a point the widened mapping cannot place, gets no
        // circle.
        if (curve.Evaluate(p, t, nullptr, nullptr) && pass.map.WorldToDevice(p, d, true))
            pass.dc.Circle(d.x, d.y, 2 * pass.r);
    }
}

void DrawNominalCurves(FormPlotPass& pass)
{
    if (!pass.settings.nominalCurves)
        return;
    // Walks every curve index from kSideA to kTrailingEdge; only indices up to kSideB, the two
    // sides, also get end circles.
    for (int i = CSection::kSideA; i <= CSection::kTrailingEdge; ++i) {
        const CCurve* curve = pass.section.GetCurve(i);
        if (!pass.Shown(i) || !curve)
            continue;
        // Zero offsets and no zones: the nominal curve as it is, in the pen already selected
        // (nominalPen).
        pass.section.DrawCurve(pass.dc, i, pass.map, 0.0, 0.0, 0.0, pass.settings.segments, nullptr, nullptr);
        if (i <= CSection::kSideB)
            EndCircles(pass, *curve);
    }
}

void DrawZoneBand(FormPlotPass& pass, const CCurve* inner, const CCurve* outer, int segmentFactor)
{
    CDrawContext& dc = pass.dc;
    // With either magnification above 1, each zone boundary is drawn as magnified deviations from
    // the nominal: inner in the minus pen, outer in the plus pen.
    if (pass.sideMag > 1.0 || pass.edgeMag > 1.0) {
        dc.SelectPen(pass.minusTolPen);
        pass.section.DrawCurveDeviations(dc, pass.side, pass.map, pass.sideMag, pass.edgeMag, inner);
        dc.SelectPen(pass.plusTolPen);
        pass.section.DrawCurveDeviations(dc, pass.side, pass.map, pass.sideMag, pass.edgeMag, outer);
    } else {
        // segmentFactor is 2 for a tolerance zone and 4 for a form zone, as DrawToleranceBand
        // passes it; DrawCurve then draws index 99 in the plus pen and index 98 in the minus pen.
        const int segments = segmentFactor * pass.settings.segments;
        dc.SelectPen(pass.plusTolPen);
        pass.section.DrawCurve(dc, 99, pass.map, 0.0, 0.0, 0.0, segments, pass.formZone, pass.toleranceZone);
        dc.SelectPen(pass.minusTolPen);
        pass.section.DrawCurve(dc, 98, pass.map, 0.0, 0.0, 0.0, segments, pass.formZone, pass.toleranceZone);
    }
    // Every band leaves the pen at nominalPen, as the following layers expect.
    dc.SelectPen(pass.nominalPen);
}

// The curve offset by mag x the tolerance, for each tolerance that is not 0.
void DrawOffsetBand(FormPlotPass& pass, int i, double mag)
{
    CDrawContext& dc = pass.dc;
    const int segments = pass.settings.segments;
    // A zero tolerance draws no offset curve on that side; with mag 5 and plusTol 0.05 the plus
    // curve lies 0.25 from the nominal.
    if (pass.plusTol != 0.0) {
        dc.SelectPen(pass.plusTolPen);
        pass.section.DrawCurve(dc, i, pass.map, 0.0, 0.0, mag * pass.plusTol, segments, nullptr, nullptr);
    }
    if (pass.minusTol != 0.0) {
        dc.SelectPen(pass.minusTolPen);
        pass.section.DrawCurve(dc, i, pass.map, 0.0, 0.0, mag * pass.minusTol, segments, nullptr, nullptr);
    }
    dc.SelectPen(pass.nominalPen);
}

void DrawToleranceBand(FormPlotPass& pass)
{
    if (!pass.settings.toleranceCurves)
        return;
    // A zone mode covers both sides at once; without a zone each side curve shown gets its own
    // offset curves magnified by sideMag.
    if (pass.zoneMode == FormPlotPass::ZoneMode::Tolerance) {
        DrawZoneBand(pass, pass.toleranceZone->GetBoundary(0), pass.toleranceZone->GetBoundary(1), 2);
    } else if (pass.zoneMode == FormPlotPass::ZoneMode::Form) {
        DrawZoneBand(pass, pass.formZone->GetInnerCurve(), pass.formZone->GetOuterCurve(), 4);
    } else {
        for (int i = CSection::kSideA; i <= CSection::kSideB; ++i)
            if (pass.Shown(i) && pass.section.GetCurve(i))
                DrawOffsetBand(pass, i, pass.sideMag);
    }
    // An edge band needs the edge point: without it the window is not a real edge.
    for (int i = CSection::kLeadingEdge; i <= CSection::kTrailingEdge; ++i) {
        const CCurve* curve = pass.section.GetCurve(i);
        if (pass.Shown(i) && curve && curve->GetRefParam() != -1.0)
            DrawOffsetBand(pass, i, pass.edgeMag);
    }
}

// --- Stock along the camber line --------------------------------------------------------------

bool StockStationShown(const FormPlotPass& pass, int zone)
{
    // Zones 0 and 1 are shown when either side 0 or side 1 is; zones 2 and 3 follow their own side
    // flag; any other zone is hidden.
    if (zone == 0 || zone == 1)
        return pass.Shown(0) || pass.Shown(1);
    if (zone == 2 || zone == 3)
        return pass.Shown(zone);
    return false;
}

// Strictly above the plus or below the minus tolerance of the station's own zone; a stock equal to
// a limit is in tolerance.
bool StockOut(const CMclStock& stock, int i)
{
    const int zone = stock.GetZone(i);
    const double s = stock.GetStock(i);
    return s > stock.GetPlusTolerance(zone) || s < stock.GetMinusTolerance(zone);
}

bool IsZoneExtreme(const CMclStock& stock, int i)
{
    // A station is an extreme when it is the minimum or maximum index of zone 0, 2 or 3; zone 1 is
    // not asked.
    for (int zone : {0, 2, 3})
        if (stock.GetZoneMinIndex(zone) == i || stock.GetZoneMaxIndex(zone) == i)
            return true;
    return false;
}

void DrawStockLabel(const FormPlotPass& pass, const CMclStock& stock, int i, const double* first,
                    const double* second, bool secondMapped, DrawPoint secondDevice, const std::string& text)
{
    // u is the unit direction from the lower to the upper measured point; when they coincide it
    // stays zero and the label angle becomes 0.
    double u[2] = {second[0] - first[0], second[1] - first[1]};
    const double len = std::hypot(u[0], u[1]);
    if (len > 0.0) {
        u[0] /= len;
        u[1] /= len;
    }
    // The label sits at the highest of the measured upper point and the nominal points.
    double anchor[2] = {second[0], second[1]};
    double n1[2], n2[2];
    // A nominal point replaces the anchor only when it exists, lies higher in world y, and is
    // below kUnsetPoint.
    for (double* n : {n1, n2}) {
        if ((n == n1 ? stock.GetNominalPoint1(i, n) : stock.GetNominalPoint2(i, n)) && n[1] > anchor[1] &&
            n[1] < CMclStock::kUnsetPoint) {
            anchor[0] = n[0];
            anchor[1] = n[1];
        }
    }
    DrawPoint at;
    // When the anchor cannot be mapped, the upper measured point's device position stands in if it
    // mapped; otherwise no label is drawn.
    if (!pass.map.WorldToDevice(anchor, at, true)) {
        if (!secondMapped)
            return;
        at = secondDevice;
    }
    const int angle = DirectionAngle(u[0], u[1]);
    CDrawContext& dc = pass.dc;
    const int oldAlign = dc.SetTextAlign(TA_LEFT | TA_BASELINE);
    const CDrawFont oldFont = dc.SelectFont(pass.ValueFont(angle));
    // Whisker modes 1 and 2 push the text eight spaces along its baseline.
    const std::string spaced = (pass.whiskerMode == 1 || pass.whiskerMode == 2) ? "        " + text : text;
    dc.TextOut(at.x, at.y, spaced);
    dc.SelectFont(oldFont);
    dc.SetTextAlign(oldAlign);
}

void DrawStock(FormPlotPass& pass)
{
    const CMclStock* stock = pass.section.GetMclStock();
    // Nothing is drawn without stock data, or when neither min/max labels nor any label mode is
    // asked for.
    if (!stock || (pass.stockMinMax == 0 && pass.labelMode == 0))
        return;
    CDrawContext& dc = pass.dc;
    dc.SelectPen(pass.greyPen);
    const CCurve* profile = pass.section.GetProfile();
    // No profile counts as inch units (four decimals); units 0 gives three decimals.
    const bool inch = !profile || profile->GetUnits() != 0;
    const char* format = inch ? " %.4f" : " %.3f";
    const int count = stock->GetCount();
    bool previousOut = false;
    // The station a run's end was taken back from: each station is taken back at most
    // once, so the walk always ends.
    int backedUpFrom = -1;
    for (int i = 0; i < count; ++i) {
        const int zone = stock->GetZone(i);
        const double s = stock->GetStock(i);
        // A station that found no crossing has no points and no stock to show.
        if (!StockStationShown(pass, zone) || s <= CMclStock::kUnsetStock) {
            // Reaching station count - 2 always clears previousOut, so in label mode 2 an
            // out-of-tolerance last station is always labelled.
            if (i == count - 2)
                previousOut = false;
            continue;
        }
        double m1[2], m2[2];
        stock->GetMeasuredPoint1(i, m1);
        stock->GetMeasuredPoint2(i, m2);
        const double upper = stock->GetPlusTolerance(zone);
        const double lower = stock->GetMinusTolerance(zone);

        std::string text;
        // valueMode 1 shows only the signed amount past the limit, for example stock 0.012 over an
        // upper 0.010 gives " 0.002"; an in-tolerance station then has empty text apart from its
        // marks.
        if (pass.valueMode == 1) {
            if (s > upper)
                text = FormatText(format, s - upper);
            else if (s < lower)
                text = FormatText(format, s - lower);
        } else {
            text = FormatText(format, s);
        }
        bool show = false;
        if (IsZoneExtreme(*stock, i)) {
            // "&" marks a zone extreme and "*" an out-of-tolerance station; a station may carry
            // both.
            text += "&";
            if (pass.stockMinMax != 0)
                show = true;
        }
        if (pass.labelMode == 3)
            show = true;

        DrawColor color;
        if (s > upper || s < lower) {
            const bool above = s > upper;
            text += "*";
            dc.SelectPen(above ? pass.plusOutPen : pass.minusOutPen);
            color = above ? pass.settings.plusOut : pass.settings.minusOut;
            // Label mode 1 labels every out station; mode 2 labels only the first of a run, where
            // previousOut is still false.
            if (pass.labelMode == 1 || (pass.labelMode == 2 && !previousOut))
                show = true;
            previousOut = true;
        } else {
            // Example: stations 3, 4 and 5 out and 6 in. At 6, station 4 is out, so i becomes 4
            // and the loop resumes at 5 with previousOut false, labelling it; back at 6,
            // backedUpFrom stops a second step back. A run of one station is not stepped back to,
            // since its first station was labelled already.
            if (pass.labelMode == 2 && i > 1 && previousOut && StockOut(*stock, i - 2) && backedUpFrom != i) {
                // The last station of an out-of-tolerance run is walked again, now labelled.
                backedUpFrom = i;
                previousOut = false;
                i -= 2;
                continue;
            }
            // Inside the band, the colour follows the stock's sign, not its distance to a limit.
            const bool negative = s < 0.0;
            dc.SelectPen(negative ? pass.minusInPen : pass.plusInPen);
            color = negative ? pass.settings.minusIn : pass.settings.plusIn;
            previousOut = false;
        }
        if (i == count - 2)
            previousOut = false;

        dc.SetTextColor(color);
        // first is the lower point in world y, second the upper one.
        const double* first = m1[1] <= m2[1] ? m1 : m2;
        const double* second = m1[1] <= m2[1] ? m2 : m1;
        DrawPoint d1, d2;
        // Mapped unwidened; the stock line is drawn only when both ends map.
        const bool mapped1 = pass.map.WorldToDevice(first, d1, false);
        const bool mapped2 = pass.map.WorldToDevice(second, d2, false);
        if (mapped1 && mapped2) {
            dc.MoveTo(d1.x, d1.y);
            dc.LineTo(d2.x, d2.y);
        }
        if (show)
            DrawStockLabel(pass, *stock, i, first, second, mapped2, d2, text);
    }
    dc.SelectPen(pass.nominalPen);
}

// --- The measured contour -------------------------------------------------------------------

void DrawMeasuredEnds(FormPlotPass& pass)
{
    // A measuredCurve of 0 or below, or no fit, draws no end circles; values above 1 still get
    // them.
    if (pass.settings.measuredCurve <= 0 || !pass.fit)
        return;
    pass.dc.SelectPen(pass.nominalPen);
    for (int i = CSection::kSideA; i <= CSection::kSideB; ++i) {
        CCurve* curve = pass.section.GetMeasuredCurve(i);
        if (!curve || !pass.Shown(i))
            continue;
        // The curve carries the fit's transform only for this iteration; the scope puts the
        // previous transform back.
        CCurveTransformScope scope(curve, pass.fit->GetTransformObject());
        EndCircles(pass, *curve);
    }
}

void DrawMeasuredCurve(FormPlotPass& pass)
{
    if (pass.settings.measuredCurve != 1 || !pass.fit)
        return;
    CDrawContext& dc = pass.dc;
    // With a zone band or zoneForm the curve is all grey; otherwise each sample takes the pen of
    // its deviation class.
    const bool grey = pass.zoneMode != FormPlotPass::ZoneMode::None || pass.zoneForm;
    for (int i = CSection::kSideA; i <= CSection::kTrailingEdge; ++i) {
        CCurve* curve = pass.section.GetMeasuredCurve(i);
        const CCurve* nominal = pass.section.GetCurve(i);
        if (!curve || !nominal || !pass.Shown(i) || curve->GetType() == CCurve::kPointCircle)
            continue;
        CCurveTransformScope scope(curve, pass.fit->GetTransformObject());
        const int segments = pass.settings.segments;
        // segments steps give segments + 1 samples, from the start parameter to the end.
        const double step = (curve->GetEndParam() - curve->GetStartParam()) / segments;
        const double mag = pass.Magnification(i);
        double t = curve->GetStartParam();
        double tq = nominal->GetStartParam();
        // A facing search starts with hint 400 and, once it succeeds, continues with -1; a result
        // above 1000 falls back to ClosestPoint and restores hint 400.
        int hint = 400;
        bool down = false;
        for (int k = 0; k <= segments; ++k) {
            double p[2], d[2];
            const bool evaluated = curve->Evaluate(p, t, d, nullptr) != 0;
            // t advances before any check, so a skipped sample still moves the walk on.
            t += step;
            double n[2];
            if (!evaluated || !UnitNormalOf(d, n))
                continue;
            double q[2];
            if (nominal->ClosestPointFacing(p, n, q, &tq, nullptr, 0.0, 0.0, hint, 0) > 1000.0) {
                nominal->ClosestPoint(p, q, &tq, d, 0.0, 0.0, 400);
                hint = 400;
            } else {
                hint = -1;
            }
            double m[2];
            if (!UnitNormalOf(d, m))
                continue;
            // dev is the signed distance from the nominal point q along the unit normal m, taken
            // from d after the search.
            const double dev = (p[0] - q[0]) * m[0] + (p[1] - q[1]) * m[1];
            double w[2] = {p[0], p[1]};
            if (mag != 1.0) {
                // Example: dev 0.02 with mag 10 is drawn 0.2 from q along m.
                w[0] = q[0] + mag * dev * m[0];
                w[1] = q[1] + mag * dev * m[1];
            }
            // LineTo draws each segment in the pen of its end sample.
            dc.SelectPen(grey ? pass.greyPen
                              : pass.PenOf(ClassifyDeviation(dev, pass.plusTol, pass.minusTol, pass.widening)));
            DrawPoint at;
            if (!pass.map.WorldToDevice(w, at, false)) {
                // An unmapped sample lifts the pen, so the next mapped one starts a new piece with
                // MoveTo.
                down = false;
                continue;
            }
            if (down)
                dc.LineTo(at.x, at.y);
            else
                dc.MoveTo(at.x, at.y);
            down = true;
        }
    }
    dc.SelectPen(pass.nominalPen);
}

} // namespace

// --- Shared pieces of the pass ----------------------------------------------------------------

FormPlotSettings FormPlotSettings::Read()
{
    FormPlotSettings s;
    s.nominal = ColorSetting("NominalColor", 0);
    s.plusTol = ColorSetting("PlusTolColor", 16711680);
    s.minusTol = ColorSetting("MinusTolColor", 16711680);
    s.plusIn = ColorSetting("PlusInTolColor", 65280);
    s.minusIn = ColorSetting("MinusInTolColor", 65280);
    s.plusOut = ColorSetting("PlusOutTolColor", 255);
    s.minusOut = ColorSetting("MinusOutTolColor", 255);
    s.deviationLegs = Flag("DeviationLegs", 1);
    s.labelSides = Flag("LabelSides", 0);
    s.measuredPoints = Flag("MeasuredPoints", 0);
    s.nominalCurves = Flag("NominalCurves", 1);
    s.nominalPoints = Flag("NominalPoints", 0);
    s.toleranceCurves = Flag("ToleranceCurves", 1);
    s.pointTolerances = Flag("PointTolerances", 1);
    s.measuredCurve = GetSettingInt("Sorvi", "MeasuredCurve", 1);
    s.segments = GetSegmentsPerCurve();
    // Decimal counts are clamped to 0 .. 9 whatever the settings hold.
    s.decimalsInch = std::clamp(GetSettingInt("Sorvi", "DecimalsInch", 4), 0, 9);
    s.decimalsMM = std::clamp(GetSettingInt("Sorvi", "DecimalsMM", 3), 0, 9);
    return s;
}

DeviationClass ClassifyDeviation(double d, double plusTol, double minusTol, double widening)
{
    if (d < minusTol - widening)
        return DeviationClass::BelowTolerance;
    if (d < 0.0)
        return DeviationClass::InsideNegative;
    if (d <= plusTol + widening)
        return DeviationClass::InsidePositive;
    return DeviationClass::AboveTolerance;
}

const CDrawPen& FormPlotPass::PenOf(DeviationClass c) const
{
    switch (c) {
    case DeviationClass::BelowTolerance: return minusOutPen;
    case DeviationClass::InsideNegative: return minusInPen;
    case DeviationClass::InsidePositive: return plusInPen;
    // The default case covers AboveTolerance.
    default: return plusOutPen;
    }
}

CDrawFont FormPlotPass::ValueFont(int angle) const
{
    CDrawFont font = valueFont;
    font.escapement = angle;
    return font;
}

namespace {

double SegmentPointDistance(DrawPoint a, DrawPoint b, double x, double y)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    // The projection is clamped to the segment; a zero-length segment measures from a.
    double t = len2 > 0.0 ? ((x - a.x) * dx + (y - a.y) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(a.x + t * dx - x, a.y + t * dy - y);
}

bool SegmentsCross(DrawPoint a, DrawPoint b, DrawPoint c, DrawPoint d)
{
    auto side = [](DrawPoint p, DrawPoint q, DrawPoint r) {
        const double v = static_cast<double>(q.x - p.x) * (r.y - p.y) - static_cast<double>(q.y - p.y) * (r.x - p.x);
        return (v > 0.0) - (v < 0.0);
    };
    // Only a proper crossing counts; touching or collinear segments give a zero side and fall to
    // the end-point distances, which are then 0 anyway.
    return side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0;
}

double SegmentDistance(DrawPoint a, DrawPoint b, DrawPoint c, DrawPoint d)
{
    if (SegmentsCross(a, b, c, d))
        return 0.0;
    // For segments that do not cross, the nearest pair always includes an end point of one of
    // them.
    return std::min({SegmentPointDistance(a, b, c.x, c.y), SegmentPointDistance(a, b, d.x, d.y),
                     SegmentPointDistance(c, d, a.x, a.y), SegmentPointDistance(c, d, b.x, b.y)});
}

}  // namespace

// A label is a segment a to b of the given thickness. It is claimed only when both ends, grown by
// half the thickness, stay inside a non-empty device frame, and when its distance to every claimed
// label is at least the mean of the two thicknesses (for example 14 for thicknesses 16 and 12). A
// claim lasts for the rest of the pass.
bool FormPlotPass::ClaimLabel(DrawPoint a, DrawPoint b, int thickness)
{
    const DrawRect& frame = map.GetDeviceRect();
    const int h = thickness / 2;
    if (frame.right > frame.left && frame.bottom > frame.top) {
        for (const DrawPoint p : {a, b})
            if (p.x - h < frame.left || p.x + h > frame.right || p.y - h < frame.top || p.y + h > frame.bottom)
                return false;
    }
    for (const LabelPlace& placed : labelPlaces)
        if (SegmentDistance(a, b, placed.a, placed.b) < (thickness + placed.thickness) / 2.0)
            return false;
    labelPlaces.push_back({a, b, thickness});
    return true;
}

void FormPlotPass::WriteDeviationLabel(DrawPoint at, const double* normal, const char* text)
{
    int angle = DirectionAngle(normal[0], normal[1]);
    int align = TA_LEFT | TA_BASELINE;
    // Angles from 90 to 270 degrees would draw the text upside down: it is turned by 180 and
    // right-aligned, so it still runs outward from at. Example: 1350 becomes 3150.
    if (angle >= 900 && angle <= 2700) {
        align = TA_RIGHT | TA_BASELINE;
        angle += 1800;
    }
    angle %= 3600;
    // Whichever way it is aligned, the text runs outward along the normal from at (device
    // y grows downward), about a character high across its baseline.
    const CDrawFont oldFont = dc.SelectFont(ValueFont(0));
    const DrawSize extent = dc.GetTextExtent(text);
    // Device y grows downward, so the normal's y is subtracted.
    const DrawPoint end{static_cast<int>(at.x + normal[0] * extent.cx), static_cast<int>(at.y - normal[1] * extent.cx)};
    // A label whose place is taken or that leaves the frame is silently dropped.
    if (!ClaimLabel(at, end, extent.cy)) {
        dc.SelectFont(oldFont);
        return;
    }
    const int oldAlign = dc.SetTextAlign(align);
    dc.SelectFont(ValueFont(angle));
    const DrawColor oldColor = dc.SetTextColor(kBlack);
    dc.TextOut(at.x, at.y, text);
    dc.SetTextColor(oldColor);
    dc.SelectFont(oldFont);
    dc.SetTextAlign(oldAlign);
}

int DirectionAngle(double x, double y)
{
    // Tenths of a degree, counter-clockwise from +x, truncated toward zero; (0, -1) gives -900,
    // then 2700.
    int angle = static_cast<int>(std::atan2(y, x) * 1800.0 / kPi);
    if (angle < 0)
        angle += 3600;
    return angle % 3600;
}

bool UnitNormalOf(const double* d, double* n)
{
    const double len = std::hypot(d[0], d[1]);
    // Tangents of length 1e-15 or less, or NaN, give no normal.
    if (!(len > 1e-15))
        return false;
    // Turns the tangent 90 degrees clockwise: (1, 0) gives (0, -1).
    n[0] = d[1] / len;
    n[1] = -d[0] / len;
    return true;
}

// curve must not be null; its transform is saved here and put back by the destructor.
CCurveTransformScope::CCurveTransformScope(CCurve* curve, const CTransform* transform)
    : m_curve(curve), m_saved(curve->GetTransform())
{
    m_curve->SetTransform(transform);
}

CCurveTransformScope::~CCurveTransformScope() { m_curve->SetTransform(m_saved); }

void ApplyCustomerRule(double& lower, double& upper)
{
    // For the one customer id tested here, a pair with lower below -0.9 and upper above 0.9
    // becomes 0 and 0.
    if (CustomerID == "ZAV" && lower < -0.9 && upper > 0.9)
        lower = upper = 0.0;
}

bool FormPlotPointPair(const CSection& section, int k, double& lower, double& upper)
{
    // On false, lower and upper are as GetNominalTolerance left them.
    if (!section.GetNominalTolerance(k, lower, upper))
        return false;
    ApplyCustomerRule(lower, upper);
    return true;
}

void CSection::DrawFormPlot(CDrawContext& dc, const CPlotTransform& map, double plusTol, double minusTol,
                            double widening, double sideMag, double edgeMag, const CBestFit* fit,
                            const int* sideFlags, bool& outOfTolerance, int whiskerMode,
                            std::span<const double> whiskerValues, int markerCount,
                            std::span<const double> markerX, std::span<const double> markerY,
                            std::span<const double> markerDirX, std::span<const double> markerDirY,
                            bool zoneForm, int thicknessIndex, int stockMinMax, int stockPlot) const
{
    outOfTolerance = false;
    FormPlotPass pass(dc, map, *this);
    pass.plusTol = plusTol;
    pass.minusTol = minusTol;
    pass.widening = widening;
    pass.sideMag = sideMag;
    pass.edgeMag = edgeMag;
    pass.fit = fit;
    pass.whiskerMode = whiskerMode;
    pass.whiskerValues = whiskerValues;
    pass.markerCount = markerCount;
    pass.markerX = markerX;
    pass.markerY = markerY;
    pass.markerDirX = markerDirX;
    pass.markerDirY = markerDirY;
    pass.zoneForm = zoneForm;
    pass.thicknessIndex = thicknessIndex;
    pass.stockMinMax = stockMinMax;
    // A null sideFlags clears all four side flags.
    for (int i = 0; i < 4; ++i)
        pass.side[i] = sideFlags ? sideFlags[i] : 0;
    // stockPlot's decimal digits: 12 gives valueMode 1 and labelMode 2.
    pass.valueMode = (stockPlot / 10) % 10;
    pass.labelMode = stockPlot % 10;
    const int width = map.GetDeviceRect().Width();
    // End circles use 2r; a 2000-pixel-wide plot gives r 4, and r is never below 2.
    pass.r = std::max(width / 500, 2);

    // A 1200-pixel-wide plot gives base 10, so h 15 and w 10 before GetFontSize receives them with
    // the device's resolution.
    const int base = std::max(width / 120, 5);
    int h = 3 * base / 2;
    int w = base;
    GetFontSize(dc.GetDeviceCaps(LOGPIXELSX), dc.GetDeviceCaps(LOGPIXELSY), h, w);
    pass.valueFont = CDrawFont{"Courier New", h, w, 0, 400};

    if (fit) {
        // Tolerance mode needs only side 2 shown and a zone that is a CToleranceZone (the
        // dynamic_cast is null otherwise); else a form zone gives Form mode.
        const bool onlyLE = !pass.side[0] && !pass.side[1] && pass.side[2] && !pass.side[3];
        pass.toleranceZone = dynamic_cast<const CToleranceZone*>(fit->GetToleranceZone());
        pass.formZone = fit->GetFormZone();
        if (onlyLE && pass.toleranceZone)
            pass.zoneMode = FormPlotPass::ZoneMode::Tolerance;
        else if (pass.formZone)
            pass.zoneMode = FormPlotPass::ZoneMode::Form;
        // Only the zone of the mode in force is drawn as the band.
        if (pass.zoneMode != FormPlotPass::ZoneMode::Tolerance)
            pass.toleranceZone = nullptr;
        if (pass.zoneMode != FormPlotPass::ZoneMode::Form)
            pass.formZone = nullptr;
    }

    // Background mode, colours and pens set from here on are undone when the pass returns.
    CSavedState saved(dc);
    dc.SetBkMode(BkMode::Transparent);
    dc.SetTextColor(kBlack);
    pass.settings = FormPlotSettings::Read();
    const FormPlotSettings& s = pass.settings;
    pass.nominalPen = {1, s.nominal};
    pass.plusTolPen = {1, s.plusTol};
    pass.minusTolPen = {1, s.minusTol};
    pass.plusInPen = {1, s.plusIn};
    pass.minusInPen = {1, s.minusIn};
    pass.plusOutPen = {1, s.plusOut};
    pass.minusOutPen = {1, s.minusOut};
    pass.greyPen = {1, kGrey};
    dc.SelectPen(pass.nominalPen);

    // Layers are drawn in this order, each over the ones before.
    DrawNominalCurves(pass);
    DrawToleranceBand(pass);
    DrawFormPlotToleranceBars(pass);
    DrawStock(pass);
    // DrawStock leaves the text colour of its last station; later layers start from black.
    dc.SetTextColor(kBlack);
    DrawMeasuredEnds(pass);
    DrawMeasuredCurve(pass);
    DrawFormPlotPoints(pass);
    DrawFormPlotWhiskers(pass);
    DrawFormPlotMarkers(pass);
    DrawFormPlotThicknessLines(pass);
    DrawFormPlotSideLabels(pass);
    outOfTolerance = pass.outOfTolerance;
}
