/*
 * Draws one section's form plot in its page rectangle and keeps its display state: zone switches,
 * side and end magnifications, tolerances, print scale, marker data, marks, and zoom and pan. Draw
 * computes the world extents of the switched-on zone curves and maps them to the screen through
 * m_mapping, honouring a pending zoom box or pan. When printing, Draw builds m_printMapping from
 * that screen window at the scale from EffectivePrintScale; it then hands everything to the
 * section's drawing calls. A scale group shares the smallest fitted scale among its members
 * without a fixed scale, so they print at one scale. PaperScale repeats the set-up so the footer
 * can show that scale.
 */
#include "report/ViewFormPlotComponent.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "airfoil/Section.h"
#include "analysis/AnalysisFile.h"
#include "geometry/Settings.h"
#include "geometry/TextRoutines.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "report/PageView.h"

namespace {

// The plot rectangle less room for the whisker value labels: five character cells a
// side, at most a sixth of the rectangle, so that the curves keep room on the screen
// and on paper alike.
DrawRect WhiskerLabelInner(const DrawRect& plot, DrawSize cell)
{
    // Example: with an 8 by 12 cell, a 300 by 200 plot keeps margins of 40 and 60. A 100-wide plot
    // is below 3 * 40, so its side margin becomes 16.
    int mx = 5 * cell.cx;
    int my = 5 * cell.cy;
    if (plot.Width() < 3 * mx)
        mx = plot.Width() / 6;
    if (plot.Height() < 3 * my)
        my = plot.Height() / 6;
    return {plot.left + mx, plot.top + my, plot.right - mx, plot.bottom - my};
}

} // namespace

CViewFormPlotComponent::CViewFormPlotComponent(const CSection* section, const CBestFit* fit, int autoOutputMode)
    : CViewComponent(autoOutputMode), m_section(section), m_fit(fit)
{
}

CViewFormPlotComponent::~CViewFormPlotComponent() = default;

void CViewFormPlotComponent::SetZoneOn(int zone, int on)
{
    if (zone >= 0 && zone < 4)
        m_zones.zone[zone] = on;
}

// count is stored apart from the vector sizes and passed unchanged to DrawFormPlot.
void CViewFormPlotComponent::SetZoneFormValues(int count, std::vector<double> x, std::vector<double> y,
                                               std::vector<double> dirX, std::vector<double> dirY)
{
    m_markerCount = count;
    m_markerX = std::move(x);
    m_markerY = std::move(y);
    m_markerDirX = std::move(dirX);
    m_markerDirY = std::move(dirY);
}

bool CViewFormPlotComponent::IsAutoOutputReady()
{
    return AutoOutputReadyByMode(m_outOfTolerance);
}

double CViewFormPlotComponent::GetHeight(int, double runningBottom, CDrawContext&, const DrawRect&)
{
    // The plot fills the page down to 0.99 of its height: a running bottom of 0.3 gives 0.69.
    return 0.99 - runningBottom;
}

bool CViewFormPlotComponent::HasCompensationData()
{
    // Both the SaveCompInfo setting (default 1) and the section's compensation records are needed.
    return GetSettingInt("Sorvi", "SaveCompInfo", 1) != 0 && m_section && m_section->GetCompRecords();
}

void CViewFormPlotComponent::GetName(std::string& text)
{
    // Without a section the text is left unchanged.
    if (m_section)
        text = FormatText("%s_%s", FormatMessage(m_nameMessage).c_str(), m_section->GetName().c_str());
}

void CViewFormPlotComponent::ClearMarks()
{
    // Clearing marks also returns the view to the fitted, unpanned state.
    ResetZoom();
    m_marks.Delete();
}

void CViewFormPlotComponent::ResetZoom()
{
    m_zoomState = 0;
    m_panOffset[0] = m_panOffset[1] = 0.0;
}

bool CViewFormPlotComponent::GetPlotParameters(double& sideMagnification, double& endMagnification,
                                               double& lowerTolerance, double& upperTolerance, double& printScale,
                                               PlotZoneSwitches& zones)
{
    sideMagnification = m_sideMag;
    endMagnification = m_endMag;
    lowerTolerance = m_lowerTol;
    upperTolerance = m_upperTol;
    printScale = m_printScale;
    zones = m_zones;
    // Always succeeds.
    return true;
}

void CViewFormPlotComponent::SetPlotParameters(double sideMagnification, double endMagnification,
                                               double lowerTolerance, double upperTolerance, double printScale,
                                               const PlotZoneSwitches& zones)
{
    m_sideMag = sideMagnification;
    m_endMag = endMagnification;
    m_lowerTol = lowerTolerance;
    m_upperTol = upperTolerance;
    m_printScale = printScale;
    m_zones = zones;
}

void CViewFormPlotComponent::Invalidate()
{
    // With no owner view this does nothing.
    if (m_ownerView)
        m_ownerView->InvalidatePage();
}

// --- Drawing -----------------------------------------------------------------------------

void CViewFormPlotComponent::ComputeExtents()
{
    // The box is only ever widened: it takes the bounds of the nominal and measured curves of each
    // switched-on zone. m starts at 1, so the widening is never less than the plain tolerance.
    if (!m_section)
        return;
    double m = 1.0;
    for (int z = 0; z < 4; ++z) {
        if (!m_zones.zone[z])
            continue;
        m = std::max(m, ZoneMagnification(z));
        for (const CCurve* curve : {m_section->GetCurve(z), m_section->GetMeasuredCurve(z)}) {
            if (!curve)
                continue;
            double lo[2], hi[2];
            curve->GetBounds(lo, hi);
            m_extents[0] = std::min(m_extents[0], lo[0]);
            m_extents[1] = std::min(m_extents[1], lo[1]);
            m_extents[2] = std::max(m_extents[2], hi[0]);
            m_extents[3] = std::max(m_extents[3], hi[1]);
        }
    }
    // Only a box that exists is widened: an unset one must stay unset to be tried again.
    if (!ExtentsSet())
        return;
    // The band lines lie along the outward normals, which point every way around the
    // profile: a band wholly above (or below) zero still reaches past every side of the
    // box, so every side is widened by the larger band offset.
    const double reach = m * std::max(std::fabs(m_lowerTol), std::fabs(m_upperTol));
    // Example: a magnification of 50 with tolerances -0.05 and +0.1 widens each side by 5 section
    // units.
    m_extents[0] -= reach;
    m_extents[1] -= reach;
    m_extents[2] += reach;
    m_extents[3] += reach;
}

bool CViewFormPlotComponent::SetUpScreenMapping(CDrawContext& dc, DrawSize cell)
{
    // A positive state means a zoom box is waiting. Taking it resets the pan. The box's
    // bottom-left corner gives the world minimum and its top-right corner the maximum.
    if (m_zoomState > 0) {
        m_zoomState = 0;
        m_panOffset[0] = m_panOffset[1] = 0.0;
        double lo[2], hi[2];
        if (m_mapping.DeviceToWorld(m_zoomBox.left, m_zoomBox.bottom, lo) &&
            m_mapping.DeviceToWorld(m_zoomBox.right, m_zoomBox.top, hi)) {
            // Set up on a copy: a refused set-up would leave the kept mapping without a scale.
            CPlotTransform zoomed = m_mapping;
            if (zoomed.Init(m_section, m_plotRect, lo, hi, dc, 0.0)) {
                m_mapping = zoomed;
                m_viewBox[0] = lo[0];
                m_viewBox[1] = lo[1];
                m_viewBox[2] = hi[0];
                m_viewBox[3] = hi[1];
                m_zoomState = -1;
            }
        }
    }
    // A zoomed view keeps its mapping and only reports whether it has a usable scale. A refused
    // zoom leaves the state at 0 and falls through to the fitted view.
    if (m_zoomState != 0)
        return m_mapping.GetScaleX() > 0.0;

    const double lo[2] = {m_extents[0], m_extents[1]};
    const double hi[2] = {m_extents[2], m_extents[3]};
    bool ok = false;
    // In whisker mode the mapping is fitted to the inner rectangle, then given the full rectangle
    // as its device area, so the curves stay clear of the label margin.
    if (m_whiskerMode > 0) {
        ok = m_mapping.Init(m_section, WhiskerLabelInner(m_plotRect, cell), lo, hi, dc, 0.0);
        m_mapping.SetDeviceRect(m_plotRect);
    } else {
        ok = m_mapping.Init(m_section, m_plotRect, lo, hi, dc, 0.0);
    }
    // The view box is the extents even when the set-up fails.
    std::copy(m_extents, m_extents + 4, m_viewBox);
    if (!ok)
        return false;
    double centre[2];
    m_mapping.GetWorldCentre(centre);
    // Subtracting the pan offset moves the centre the opposite way to the content.
    centre[0] -= m_panOffset[0];
    centre[1] -= m_panOffset[1];
    m_mapping.SetOrigin(centre);
    return true;
}

bool CViewFormPlotComponent::SetUpPrintMapping(CDrawContext& dc, DrawSize cell, int index, const DrawRect& page)
{
    // Must follow SetUpScreenMapping: the world window and centre come from the screen mapping
    // just set up.
    const double scale = EffectivePrintScale(dc, cell, index, page);
    double lo[2], hi[2], centre[2];
    m_mapping.GetWorldMin(lo);
    m_mapping.GetWorldMax(hi);
    m_mapping.GetWorldCentre(centre);
    bool ok = false;
    if (m_whiskerMode > 0) {
        ok = m_printMapping.Init(m_section, WhiskerLabelInner(m_plotRect, cell), lo, hi, dc, scale);
        m_printMapping.SetDeviceRect(m_plotRect);
    } else {
        ok = m_printMapping.Init(m_section, m_plotRect, lo, hi, dc, scale);
    }
    if (!ok)
        return false;
    // The paper shows what the screen shows, zoom and pan included.
    m_printMapping.SetOrigin(centre);
    return true;
}

double CViewFormPlotComponent::OwnFitScale(CDrawContext& dc, DrawSize cell, int index, const DrawRect& page)
{
    // Returns 0 while zoomed, since a zoomed window has no own fitted scale. It uses this member's
    // extents in the rectangle of the given index.
    if (!m_section || m_zoomState != 0)
        return 0.0;
    if (!ExtentsSet())
        ComputeExtents();
    if (!ExtentsSet())
        return 0.0;
    const DrawRect rect = GetRect(index, page);
    const double lo[2] = {m_extents[0], m_extents[1]};
    const double hi[2] = {m_extents[2], m_extents[3]};
    CPlotTransform fit;
    if (!fit.Init(m_section, m_whiskerMode > 0 ? WhiskerLabelInner(rect, cell) : rect, lo, hi, dc, 0.0))
        return 0.0;
    return fit.GetScaleX();
}

double CViewFormPlotComponent::EffectivePrintScale(CDrawContext& dc, DrawSize cell, int index, const DrawRect& page)
{
    // A fixed print scale wins. Without a group, or while zoomed, the stored value is returned
    // even if it is 0.
    if (m_printScale > 0.0 || m_scaleGroup.empty() || m_zoomState != 0)
        return m_printScale;
    const int perInch = dc.GetDeviceCaps(LOGPIXELSX);
    if (perInch <= 0)
        return m_printScale;
    double least = 0.0;
    // Members with a fixed scale of their own are skipped. The smallest positive fit scale is
    // kept, so every member's curves fit at it.
    for (CViewFormPlotComponent* member : m_scaleGroup) {
        if (!member || (member != this && member->m_printScale > 0.0))
            continue;
        const double s = member->OwnFitScale(dc, cell, index, page);
        if (s > 0.0 && (least <= 0.0 || s < least))
            least = s;
    }
    if (least <= 0.0)
        return m_printScale;
    // Pixels per section unit back to paper inches per section unit, as the mapping takes it.
    const CCurve* profile = m_section ? m_section->GetProfile() : nullptr;
    const double paperUnit = profile && profile->GetUnits() == 0 ? 25.4 : 1.0;
    // Example: 40 pixels per section unit at 600 per inch, with unit value 0, gives 40 * 25.4 /
    // 600 = 1.693.
    return least * paperUnit / perInch;
}

CDrawFont CViewFormPlotComponent::SelectPlotFont(CDrawContext& dc, const DrawRect& page, DrawSize& cell)
{
    const int w = page.Width();
    // Example: a page 1600 wide starts from a 20-wide, 30-high cell before GetFontSize adjusts it.
    int cellWidth = w / 80;
    int cellHeight = (w / 80) * 3 / 2;
    GetFontSize(dc.GetDeviceCaps(LOGPIXELSX), dc.GetDeviceCaps(LOGPIXELSY), cellHeight, cellWidth);
    return SelectFittingFont(dc, cellHeight, cellWidth, cell);
}

double CViewFormPlotComponent::PaperScale(CDrawContext& dc, int index, const DrawRect& page)
{
    // Returns 0 on screen, so the footer keeps its given scale there.
    if (!m_section || !dc.IsPrinting())
        return 0.0;
    if (!ExtentsSet())
        ComputeExtents();
    // Stored because both mapping set-ups read m_plotRect.
    m_plotRect = GetRect(index, page);
    DrawSize cell;
    const CDrawFont previousFont = SelectPlotFont(dc, page, cell);
    const bool mapped = SetUpScreenMapping(dc, cell) && SetUpPrintMapping(dc, cell, index, page);
    dc.SelectFont(previousFont);
    const int perInch = dc.GetDeviceCaps(LOGPIXELSX);
    if (!mapped || perInch <= 0)
        return 0.0;
    // Device pixels per section unit over pixels per paper unit: inch sections measure
    // paper in inches, millimetre sections in millimetres.
    const CCurve* profile = m_section->GetProfile();
    const double paperUnit = profile && profile->GetUnits() == 1 ? 1.0 : 25.4;
    return m_printMapping.GetScaleX() * paperUnit / perInch;
}

void CViewFormPlotComponent::Draw(int index, int, CDrawContext& dc, const DrawRect& page)
{
    // Extents are computed on the first draw, and again while they stay unset.
    if (!ExtentsSet())
        ComputeExtents();

    m_plotRect = GetRect(index, page);
    dc.Rectangle(m_plotRect);

    DrawSize cell;
    const CDrawFont previousFont = SelectPlotFont(dc, page, cell);
    dc.SetTextColor(0);
    dc.SetBkColor(0xFFFFFF);
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    dc.SetBkMode(BkMode::Transparent);

    if (m_showName && m_section)
        dc.TextOut(m_plotRect.left + cell.cx, m_plotRect.top + cell.cy, m_section->GetName());

    // Without a mapping (no zone on, an empty rectangle, nothing to show) only the frame
    // is drawn: drawing through an unset mapping would pile everything on one point.
    bool mapped = m_section && SetUpScreenMapping(dc, cell);

    if (m_section) {
        // Partial nose or tail ends switch off the LE and TE zones for this and later draws.
        if (m_section->GetNoseType() == CSection::kPartialEnd)
            m_zones.zone[2] = 0;
        if (m_section->GetTailType() == CSection::kPartialEnd)
            m_zones.zone[3] = 0;
        // WriteNormalRecords runs at most once per component, on the first draw with a section,
        // and only when the CustomerID check holds.
        if (!m_firstDrawingDone) {
            if (CustomerID == "ZAV")
                WriteNormalRecords();
            m_firstDrawingDone = true;
        }
    }
    // Tolerance widening comes from the analysis, or 0 without one.
    const double widening = m_analysis ? m_analysis->m_expandTol : 0.0;

    const bool printing = dc.IsPrinting();
    // When printing, a failed print mapping leaves only the frame and name drawn.
    if (mapped && printing)
        mapped = SetUpPrintMapping(dc, cell, index, page);
    const CPlotTransform& map = printing ? m_printMapping : m_mapping;

    if (mapped) {
        m_section->DrawFormPlot(dc, map, m_upperTol, m_lowerTol, widening, m_sideMag, m_endMag, m_fit, m_zones.zone,
                                m_outOfTolerance, m_whiskerMode, m_whiskerValues, m_markerCount, m_markerX,
                                m_markerY, m_markerDirX, m_markerDirY, m_zoneFormFlag != 0, m_thicknessIndex,
                                m_stockMinMax, m_stockPlot);
        m_section->DrawAxes(dc, map, m_axesAngle);
        m_section->DrawMarks(dc, map, m_fit, m_labelMode, &m_marks.GetPath());
    }
    // Cleared once the plot has been printed.
    if (printing)
        m_autoOutputMode = 0;
    dc.SelectFont(previousFont);
}
