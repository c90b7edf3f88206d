// CSection's curve drawing: one curve (or zone boundary) as sampled line segments, and a
// zone boundary drawn as magnified deviations from the nominal profile.
#include <algorithm>
#include <cmath>

#include "airfoil/Section.h"
#include "airfoil/ToleranceZone.h"
#include "geometry/FormZone.h"
#include "report/DrawContext.h"
#include "report/PlotTransform.h"
#include "report/SectionPlot.h"

namespace {

constexpr int kInnerBoundary = 98;
constexpr int kOuterBoundary = 99;

// The unit normal (dy, -dx) of derivative d; left as it is when its length is not
// above `tiny` (nothing divides by it then).
void UnitNormal(const double* d, double tiny, double* n)
{
    n[0] = d[1];
    n[1] = -d[0];
    const double len = std::hypot(n[0], n[1]);
    if (len > tiny) {
        n[0] /= len;
        n[1] /= len;
    }
}

// A polyline drawn sample by sample: a mapped sample continues the line from a mapped
// one before it, an unmapped one lifts the pen.
class CPenTrace {
public:
    CPenTrace(CDrawContext& dc, const CPlotTransform& map, bool widen) : m_dc(dc), m_map(map), m_widen(widen) {}
    void Lift() { m_down = false; }
    void Add(const double* world)
    {
        DrawPoint d;
        if (!m_map.WorldToDevice(world, d, m_widen)) {
            m_down = false;
            return;
        }
        if (m_down)
            m_dc.LineTo(d.x, d.y);
        else
            m_dc.MoveTo(d.x, d.y);
        m_down = true;
    }

private:
    CDrawContext& m_dc;
    const CPlotTransform& m_map;
    bool m_widen;
    bool m_down = false;
};

const CCurve* ZoneBoundary(int index, const CFormZone* formZone, const CToleranceZone* toleranceZone)
{
    const CCurve* curve = nullptr;
    if (formZone)
        curve = index == kInnerBoundary ? formZone->GetInnerCurve() : formZone->GetOuterCurve();
    if (!curve && toleranceZone)
        curve = toleranceZone->GetBoundary(index == kInnerBoundary ? 0 : 1);
    return curve;
}

// The maximum-thickness circle: 50 steps from angle 0, mapped widened.
void DrawThicknessCircle(CDrawContext& dc, const CPlotTransform& map, const double* record)
{
    constexpr double kStep = 6.28318530717958647692 / 50.0;
    const double r = record[2] / 2.0;
    CPenTrace trace(dc, map, true);
    for (int i = 0; i <= 50; ++i) {
        const double p[2] = {record[0] + r * std::cos(i * kStep), record[1] + r * std::sin(i * kStep)};
        trace.Add(p);
    }
}

} // namespace

void CSection::DrawCurve(CDrawContext& dc, int index, const CPlotTransform& map, double start, double end,
                         double offset, int segments, const CFormZone* formZone,
                         const CToleranceZone* toleranceZone) const
{
    const bool zone = index == kInnerBoundary || index == kOuterBoundary;
    const CCurve* curve = zone ? ZoneBoundary(index, formZone, toleranceZone) : GetCurve(index);
    if (!curve || segments < 1)
        return;

    if (curve->GetType() == CCurve::kPointCircle) {
        double p[2];
        DrawPoint d;
        if (!curve->Evaluate(p, 0.0, nullptr, nullptr) || !map.WorldToDevice(p, d, true))
            return;
        const int half = std::max(map.GetDeviceRect().Width() / 75, 2);
        dc.MoveTo(d.x, d.y - half);
        dc.LineTo(d.x, d.y + half);
        dc.MoveTo(d.x - half, d.y);
        dc.LineTo(d.x + half, d.y);
        return;
    }

    // The camber line and the zone boundaries are never offset.
    const double factor = (zone || index == kMeanCamber) ? 0.0 : 1.0;
    if (factor == 0.0)
        offset = 0.0;

    if (index == kMeanCamber) {
        const double* record = GetNominalMaxThickness();
        if (record && record[2] > 0.0)
            DrawThicknessCircle(dc, map, record);
    }

    if (start == 0.0 && end == 0.0) {
        start = curve->GetStartParam();
        end = curve->GetEndParam();
    }
    const double step = (end - start) / segments;
    double t = start;
    CPenTrace trace(dc, map, true);
    auto sample = [&](bool first) {
        double p[2], d[2];
        if (!curve->Evaluate(p, t, d, nullptr)) {
            // A failed start counts as unmapped; a failed later sample leaves the pen as it is.
            if (first)
                trace.Lift();
            return;
        }
        if (offset != 0.0) {
            double n[2];
            UnitNormal(d, 1e-8, n);
            p[0] += offset * factor * n[0];
            p[1] += offset * factor * n[1];
        }
        trace.Add(p);
    };
    sample(true);
    for (int j = 1; j <= segments; ++j) {
        t += step;
        sample(false);
    }
}

void CSection::DrawCurveDeviations(CDrawContext& dc, const int* sideFlags, const CPlotTransform& map,
                                   double sideMag, double edgeMag, const CCurve* curve) const
{
    const CCurve* profile = GetProfile();
    if (!curve || !profile || !sideFlags)
        return;
    const int segments = GetSegmentsPerCurve();
    const double start = curve->GetStartParam();
    const double step = (curve->GetEndParam() - start) / segments;
    double t = start;
    double tq = 0.0; // profile parameter of the last foot point: the next search starts there
    int hint = 800;
    CPenTrace trace(dc, map, false);
    for (int i = 0; i <= segments; ++i) {
        double p[2], d[2];
        const bool ok = curve->Evaluate(p, t, d, nullptr) != 0;
        t += step;
        if (!ok)
            continue;
        double n[2];
        UnitNormal(d, 1e-15, n);

        double q[2];
        if (profile->ClosestPointFacing(p, n, q, &tq, nullptr, 0.0, 0.0, hint, 0) > 1000.0) {
            // No foot point faces the boundary's normal: the plain closest point, whose
            // tangent then gives the direction of the deviation.
            profile->ClosestPoint(p, q, &tq, d, 0.0, 0.0, 800);
            hint = 800;
        } else {
            hint = -1;
        }

        int region = kRegionTE;
        double tr = tq;
        for (int c = kSideA; c <= kLeadingEdge; ++c) {
            const CCurve* part = GetCurve(c);
            if (!part)
                continue;
            if (tr < part->GetStartParam())
                tr += profile->GetPeriod();
            if (part->GetEndParam() > tr) {
                region = c;
                break;
            }
        }
        if (!sideFlags[region])
            continue;

        double m[2];
        UnitNormal(d, 1e-15, m);
        const double dev = (p[0] - q[0]) * m[0] + (p[1] - q[1]) * m[1];
        const double mag = region >= kRegionLE ? edgeMag : sideMag;
        double w[2] = {p[0], p[1]};
        if (mag != 1.0) {
            w[0] = q[0] + mag * dev * m[0];
            w[1] = q[1] + mag * dev * m[1];
        }
        trace.Add(w);
    }
}

void CSection::GetNominalBounds(int mask, double* min, double* max) const
{
    min[0] = min[1] = 1e20;
    max[0] = max[1] = -1e20;
    for (int i = kSideA; i <= kTrailingEdge; ++i) {
        const CCurve* curve = GetCurve(i);
        if (!(mask & (1 << i)) || !curve)
            continue;
        double lo[2], hi[2];
        curve->GetBounds(lo, hi);
        for (int k = 0; k < 2; ++k) {
            min[k] = std::min(min[k], lo[k]);
            max[k] = std::max(max[k], hi[k]);
        }
    }
}
