// The form plot's marks: the double click by plot mode, the mark commands and the
// nominal-point normal records, each appended to the component's marks file as whole
// lines (report/PlotMarks.h has the records).
#include <cmath>
#include <string>
#include <vector>

#include "airfoil/Section.h"
#include "geometry/BestFit.h"
#include "geometry/Transform.h"
#include "platform/NumberText.h"
#include "platform/TextFile.h"
#include "report/FormPlotPass.h"
#include "report/ViewFormPlotComponent.h"

namespace {

// Only x and y are read, so points with a third value can be passed as well.
double Distance(const double* a, const double* b) { return std::hypot(a[0] - b[0], a[1] - b[1]); }

// A line of code and numbers, "%f" each, ending in a newline.
std::string Record(int code, std::initializer_list<double> values, const std::string& word = {})
{
    // A record is the code, each number with "%f", then the word when one is given, so Record(12,
    // {x, y, nx, ny}, "3") gives the line "12 x y nx ny 3" with a newline.
    std::string line = FormatText("%d", code);
    for (double v : values)
        line += FormatText(" %f", v);
    if (!word.empty())
        line += " " + word;
    line += "\n";
    return line;
}

// Closest point of a curve to p with the unit normal there; false for a missing curve, a
// point circle or a tangent without length (nothing found).
bool FootWithNormal(const CCurve* curve, const double* p, int samples, double* foot, double* tangent, double* normal)
{
    if (!curve || curve->GetType() == CCurve::kPointCircle)
        return false;
    double t = 0.0;
    // The parameter t is not used afterwards, and the distance ClosestPoint returns is not
    // checked; success rests only on whether UnitNormalOf can make a normal from the tangent found
    // there.
    curve->ClosestPoint(p, foot, &t, tangent, 0.0, 0.0, samples);
    return UnitNormalOf(tangent, normal);
}

} // namespace

void CViewFormPlotComponent::ToFitted(const double* in, double* out) const
{
    // With a fit, the one point goes through the fit's transform. Without one, it is copied
    // unchanged, so callers can write marks the same way in both cases.
    if (m_fit) {
        m_fit->GetTransformObject()->Transform(in, 1, out);
    } else {
        out[0] = in[0];
        out[1] = in[1];
    }
}

bool CViewFormPlotComponent::AppendMarks(const std::vector<std::string>& lines) const
{
    CTextFile file;
    // Append mode keeps the earlier records; every drawing replays them all, so a new mark is
    // added to the old ones and replaces none.
    if (!file.Open(m_marks.GetPath(), CTextFile::Mode::Append))
        return false;
    // One write per line, so a reader never meets part of one.
    for (const std::string& line : lines)
        if (!file.WriteString(line))
            break;
    // The first failed write skips the lines after it. The file is still closed, and the call
    // still reports true because the file could be opened.
    file.Close();
    return true;
}

void CViewFormPlotComponent::WriteNormalRecords() const
{
    // Without a section there are no nominal points and no records.
    if (!m_section)
        return;
    const CCurve* profile = m_section->GetProfile();
    std::vector<std::string> lines;
    for (int i = 0; i < m_section->GetNominalPointCount(); ++i) {
        double p[3];
        // A point the section cannot give is skipped, as is one whose foot on the profile yields
        // no normal. The written number still follows the index, so the numbers can have gaps.
        if (!m_section->GetNominalPoint(i, p[0], p[1], p[2]))
            continue;
        double foot[2], tangent[2], n[2];
        if (!FootWithNormal(profile, p, 600, foot, tangent, n))
            continue;
        // Record 12 holds the nominal point, the unit normal at its foot on the profile (600
        // samples), and the point's number counted from 1.
        lines.push_back(Record(12, {p[0], p[1], n[0], n[1]}, FormatText("%d", i + 1)));
    }
    // An empty list does not open the file.
    if (!lines.empty())
        AppendMarks(lines);
}

// --- Double click ----------------------------------------------------------------------------

bool CViewFormPlotComponent::OnLButtonDblClk(unsigned, DrawPoint point, DrawPoint scroll)
{
    // Client point plus scroll gives page coordinates, the space that m_plotRect and the mapping
    // use.
    const DrawPoint page = PagePoint(point, scroll);
    // A click outside the plot returns false so the view can pass it on. Inside the plot it counts
    // as handled, even when nothing gets marked.
    if (!InPlot(page))
        return false;
    if (!m_fit || !m_section)
        return true;
    double w[2];
    if (!m_mapping.DeviceToWorld(page.x, page.y, w))
        return true;
    bool found = false;
    switch (m_plotMode) {
    case 0:
        found = MarkNearestPoint(w);
        break;
    case 1:
        found = MarkNearestCurvePosition(w);
        break;
    case 2:
        found = MarkThickness(w);
        break;
    default:
        break;
    }
    // Only a new record needs a redraw, which replays the file with it.
    if (found)
        Invalidate();
    return true;
}

bool CViewFormPlotComponent::MarkNearestPoint(const double* w)
{
    int best = -1;
    int bestZone = 4;
    double bestDistance = 0.0;
    for (int i = 0; i < m_fit->GetPointCount(); ++i) {
        // A point beyond the fit's region list gets zone 4. It is skipped like any zone outside 0
        // to 3 or switched off.
        const int zone = i < static_cast<int>(m_fit->m_region.size()) ? m_fit->m_region[static_cast<size_t>(i)] : 4;
        if (zone < 0 || zone > 3 || !m_zones.zone[zone])
            continue;
        double n[2], f[2];
        if (!m_fit->GetNominalPoint(i, n) || !m_fit->GetFittedPoint(i, f))
            continue;
        const double g = ZoneMagnification(zone);
        // e is the measured point as the plot draws it: the nominal point plus the deviation times
        // the zone's magnification. For example, n=(10,0), f=(10.01,0) and g=100 give e=(11,0).
        const double e[2] = {n[0] + g * (f[0] - n[0]), n[1] + g * (f[1] - n[1])};
        // The click is matched against both the nominal point and its magnified image, so clicking
        // either drawn point picks that point. With strict less-than, the first point wins a tie.
        const double d = std::min(Distance(n, w), Distance(e, w));
        if (best < 0 || d < bestDistance) {
            best = i;
            bestZone = zone;
            bestDistance = d;
        }
    }
    if (best < 0)
        return false;

    double n[2], f[2];
    m_fit->GetNominalPoint(best, n);
    m_fit->GetFittedPoint(best, f);
    double r[3];
    // The raw point is the section's own measured point when the fit has as many points as the
    // section and it gives one. Otherwise it is the fitted point taken back through the inverse of
    // the fit transform.
    if (m_fit->GetPointCount() != m_section->GetMeasuredPointCount() || !m_section->GetMeasuredPoint(best, r))
        m_fit->GetTransformObject()->InverseTransform(f, 1, r);
    double foot[2], t[2], normal[2];
    // The tangent and normal of the chosen zone's nominal curve at the nominal point (700 samples)
    // give the signs below. Without them nothing is marked.
    if (!FootWithNormal(m_section->GetCurve(bestZone), n, 700, foot, t, normal))
        return false;
    const double fn[2] = {f[0] - n[0], f[1] - n[1]};
    const double rn[2] = {r[0] - n[0], r[1] - n[1]};
    double deviation = std::hypot(fn[0], fn[1]);
    // The fitted deviation is positive along the curve's normal and negative against it.
    if (fn[0] * normal[0] + fn[1] * normal[1] < 0.0)
        deviation = -deviation;
    double raw = std::hypot(rn[0], rn[1]);
    // The raw distance is signed by the cross product of rn with the tangent, i.e. by the side of
    // the tangent line the raw point lies on.
    if (rn[0] * t[1] - rn[1] * t[0] < 0.0)
        raw = -raw;
    const double g = ZoneMagnification(bestZone);
    const double e[2] = {n[0] + g * fn[0], n[1] + g * fn[1]};
    // Record 0 holds the nominal point, the magnified point, the signed fitted deviation and the
    // signed raw distance.
    AppendMarks({Record(0, {n[0], n[1], e[0], e[1], deviation, raw})});
    return true;
}

bool CViewFormPlotComponent::MarkNearestCurvePosition(const double* w)
{
    int zone = -1;
    double a[2] = {0.0, 0.0}, t[2] = {0.0, 0.0};
    double bestDistance = 0.0;
    // The zone whose nominal curve lies closest to the click wins, among zones that are switched
    // on and have both a nominal and a measured curve.
    for (int z = 0; z < 4; ++z) {
        const CCurve* nominal = m_section->GetCurve(z);
        if (!m_zones.zone[z] || !nominal || !m_section->GetMeasuredCurve(z))
            continue;
        double q[2], d[2], param = 0.0;
        const double dist = nominal->ClosestPoint(w, q, &param, d, 0.0, 0.0, 700);
        if (zone < 0 || dist < bestDistance) {
            zone = z;
            bestDistance = dist;
            a[0] = q[0];
            a[1] = q[1];
            t[0] = d[0];
            t[1] = d[1];
        }
    }
    double n[2];
    // n is the unit normal at the nearest foot a. A zero tangent there makes none, and nothing is
    // marked.
    if (zone < 0 || !UnitNormalOf(t, n))
        return false;

    const CTransform* transform = m_fit->GetTransformObject();
    // Where the line through A along n meets measured curve c (under the fit), with the
    // unit tangent there.
    auto hit = [&](int c, double* h, double* tangent) {
        CCurve* measured = m_section->GetMeasuredCurve(c);
        if (!measured)
            return false;
        CCurveTransformScope scope(measured, transform);
        double param = 0.0;
        // The line's parameter on the measured curve is evaluated again to get the tangent at the
        // hit.
        if (!measured->IntersectLine(a, n, h, 0.0, 0.0, &param, nullptr, false, false))
            return false;
        double p[2], d[2];
        if (!measured->Evaluate(p, param, d, nullptr))
            return false;
        const double len = std::hypot(d[0], d[1]);
        // A zero-length derivative leaves a zero tangent, which scores 0 in the comparison below.
        tangent[0] = len > 0.0 ? d[0] / len : 0.0;
        tangent[1] = len > 0.0 ? d[1] / len : 0.0;
        return true;
    };
    double h[2], tangent[2];
    if (!hit(zone, h, tangent)) {
        // The neighbouring pair: from a side to the edges, from an edge to the sides.
        const int first = zone < 2 ? 2 : 0;
        double h1[2], h2[2], t1[2] = {}, t2[2] = {};
        const bool hit1 = hit(first, h1, t1);
        const bool hit2 = hit(first + 1, h2, t2);
        if (!hit1 && !hit2)
            return false;
        // Both dot products are divided by the same positive length, so the hit whose tangent
        // points most along the nominal tangent wins. A hit found on only one curve wins alone.
        const double len = std::hypot(t[0], t[1]);
        const double dot1 = (t1[0] * t[0] + t1[1] * t[1]) / len;
        const double dot2 = (t2[0] * t[0] + t2[1] * t[1]) / len;
        const bool takeFirst = hit1 && (!hit2 || dot1 > dot2);
        h[0] = takeFirst ? h1[0] : h2[0];
        h[1] = takeFirst ? h1[1] : h2[1];
    }
    // The deviation is the hit's signed distance from a along the unit normal. For example,
    // a=(0,0), n=(0,1) and h=(0.3,0.02) give 0.02; any tangential part is left out.
    const double deviation = (h[0] - a[0]) * n[0] + (h[1] - a[1]) * n[1];
    const double g = ZoneMagnification(zone);
    // Record 1 holds a, the magnified hit and the deviation. The magnified point scales the whole
    // offset h-a, tangential part included.
    AppendMarks({Record(1, {a[0], a[1], a[0] + g * (h[0] - a[0]), a[1] + g * (h[1] - a[1]), deviation})});
    return true;
}

bool CViewFormPlotComponent::MarkThickness(const double* w)
{
    const CCurve* mcl = m_section->GetCurve(CSection::kMeanCamber);
    if (!mcl)
        return false;
    double a[2], param = 0.0;
    // Only 10 samples are used for the foot a on the mean camber line.
    mcl->ClosestPoint(w, a, &param, nullptr, 0.0, 0.0, 10);
    double meaMcl[2], q1[2], q2[2], r1[2], r2[2];
    double nomThickness = 0.0, meaThickness = 0.0;
    // The fit's transform is passed to FindPointNearMcl; when it finds nothing, no marks are
    // written.
    if (!m_section->FindPointNearMcl(a, meaMcl, nomThickness, meaThickness, q1, q2, r1, r2,
                                     m_fit->GetTransformObject()))
        return false;
    // No zone is known across the camber line: the side magnification.
    const double g = ZoneMagnification(-1);
    // Each q is joined to its magnified r: q plus the magnification times (r - q).
    const double e1[2] = {q1[0] + g * (r1[0] - q1[0]), q1[1] + g * (r1[1] - q1[1])};
    const double e2[2] = {q2[0] + g * (r2[0] - q2[0]), q2[1] + g * (r2[1] - q2[1])};
    DrawPoint d1, d2;
    // The marks are written only when both magnified ends map to device points on the current
    // mapping; the device points themselves are not kept.
    if (!m_mapping.WorldToDevice(e1, d1, true) || !m_mapping.WorldToDevice(e2, d2, true))
        return false;
    // Two record 9 lines join each q to the camber point a. Record 2 then holds a, both q, and the
    // measured thickness before the nominal one.
    AppendMarks({Record(9, {q1[0], q1[1], a[0], a[1]}), Record(9, {q2[0], q2[1], a[0], a[1]}),
                 Record(2, {a[0], a[1], q1[0], q1[1], q2[0], q2[1], meaThickness, nomThickness})});
    return true;
}

// --- Mark commands -----------------------------------------------------------------------------

void CViewFormPlotComponent::MarkEndPoints()
{
    if (!m_section)
        return;
    // The trailing 1.0 of these lines is written for the readers of old and not read.
    std::vector<std::string> lines = {Record(4, {1.0})};
    // Record 4 heads the lines and is written even when no edge point is found.
    double le[2], te[2];
    // Points from the first call are written as they are. The second call is tried only after the
    // first succeeds, and its points go through the fit.
    if (m_section->FindEdgePoints(0, le, te, nullptr, nullptr, nullptr, nullptr)) {
        lines.push_back(Record(7, {le[0], le[1], 1.0}));
        lines.push_back(Record(7, {te[0], te[1], 1.0}));
        if (m_section->FindEdgePoints(1, le, te, nullptr, nullptr, nullptr, nullptr)) {
            double fle[2], fte[2];
            ToFitted(le, fle);
            ToFitted(te, fte);
            lines.push_back(Record(7, {fle[0], fle[1], 1.0}));
            lines.push_back(Record(7, {fte[0], fte[1], 1.0}));
        }
    }
    // The view is redrawn whether or not the append succeeded.
    AppendMarks(lines);
    Invalidate();
}

void CViewFormPlotComponent::MarkCircles()
{
    if (!m_section)
        return;
    const double* m = m_section->GetMeasuredMaxThickness();
    const double* n = m_section->GetNominalMaxThickness();
    // A missing value, or a negative third value, stops the command; the record halves these third
    // values into radii.
    if (!m || !n || m[2] < 0.0 || n[2] < 0.0)
        return;
    double mc[2];
    ToFitted(m, mc);
    double p[2] = {mc[0], mc[1]};
    // p is the fitted centre moved onto the mean camber line when the section has one, and the
    // fitted centre itself otherwise.
    if (const CCurve* mcl = m_section->GetCurve(CSection::kMeanCamber)) {
        double param = 0.0;
        mcl->ClosestPoint(mc, p, &param, nullptr, 0.0, 0.0, 10);
    }
    // Record 3 holds the nominal centre and radius, the camber point with the measured radius, and
    // the fitted centre with the full measured value.
    AppendMarks({Record(3, {n[0], n[1], n[2] / 2.0, p[0], p[1], m[2] / 2.0, mc[0], mc[1], m[2]})});
    Invalidate();
}

void CViewFormPlotComponent::MarkCompensation()
{
    if (!m_section)
        return;
    const std::vector<CompRecord>* records = m_section->GetCompRecords();
    if (!records)
        return;
    std::vector<std::string> lines;
    for (const CompRecord& r : *records) {
        const double in1[2] = {r.x1, r.y1};
        const double in2[2] = {r.x2, r.y2};
        double p1[2], p2[2];
        ToFitted(in1, p1);
        ToFitted(in2, p2);
        // Code 7 keeps only the first point, and codes 8 and 9 keep both. Code 10 keeps the first
        // point with its number; other codes are dropped.
        switch (r.code) {
        case 7:
            lines.push_back(Record(7, {p1[0], p1[1]}));
            break;
        case 8:
        case 9:
            lines.push_back(Record(r.code, {p1[0], p1[1], p2[0], p2[1]}));
            break;
        case 10:
            // The cast cuts off the fraction, so a number of 3.9 is written as "3".
            lines.push_back(Record(10, {p1[0], p1[1]}, FormatText("%d", static_cast<int>(r.number))));
            break;
        default:
            break;
        }
    }
    // An empty list still opens the file, so the view is redrawn whenever the file could be
    // opened.
    if (AppendMarks(lines))
        Invalidate();
}

void CViewFormPlotComponent::MarkLeadingEdge(int methodWord) { MarkEdge(CSection::kLeadingEdge, methodWord); }

void CViewFormPlotComponent::MarkTrailingEdge(int methodWord) { MarkEdge(CSection::kTrailingEdge, methodWord); }

void CViewFormPlotComponent::MarkEdge(int edge, int methodWord)
{
    if (!m_section)
        return;
    const bool lead = edge == CSection::kLeadingEdge;
    // Only a round nose or tail gets an edge mark; other end types leave the file untouched.
    if ((lead ? m_section->GetNoseType() : m_section->GetTailType()) != CSection::kRoundEnd)
        return;
    // The file is opened before the thickness is computed because GetEdgeThickness is given the
    // open file along with the edge's zone distance and the fit.
    CTextFile file;
    if (!file.Open(m_marks.GetPath(), CTextFile::Mode::Append))
        return;
    double meaCentre[2], meaDiameter = 0.0, nomCentre[2], nomDiameter = 0.0;
    if (m_section->GetEdgeThickness(edge, methodWord, meaCentre, &meaDiameter, nomCentre, &nomDiameter, &file,
                                    lead ? m_leZoneValue : m_teZoneValue, m_fit)) {
        double centre[2];
        ToFitted(meaCentre, centre);
        // The record is code 5 for the leading edge and 6 for the trailing edge. It holds the
        // nominal centre and radius, then the fitted measured centre and radius.
        file.WriteString(Record(lead ? 5 : 6, {nomCentre[0], nomCentre[1], nomDiameter / 2.0, centre[0], centre[1],
                                               meaDiameter / 2.0}));
    }
    file.Close();
    // The view is redrawn even when no thickness was found.
    Invalidate();
}
