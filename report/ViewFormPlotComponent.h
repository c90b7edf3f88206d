#pragma once
// CViewFormPlotComponent: one section's form plot in a rectangle of a report page: the
// nominal and measured curves of the chosen zones with the deviations magnified, the
// axes and the marks of its own marks file. It computes the data extents and the
// mapping, then hands the drawing to CSection::DrawFormPlot, DrawAxes and DrawMarks.
//
// On the screen it is interactive (the page view forwards the mouse): a left drag zooms
// to a box, a right drag pans, a right click zooms about the centre (below the centre
// out, above it in), moving shows the world point under the mouse, a double click marks
// the nearest measured point, curve position or camber-line thickness by the plot mode.
// The mark commands append records to the marks file, which every drawing replays.
//
// Zoom states: 0 the mapping is rebuilt from the data extents less the pan offset at
// every drawing; 1 a finished zoom box waits for the next drawing; -1 zoomed, the
// mapping is kept (pans and click zooms move it directly). ResetZoom and ClearMarks
// return to 0.
//
// The section, the fit and the analysis are not owned. The marks file is deleted when
// the component is made and destroyed, and by ClearMarks.
#include <string>
#include <vector>

#include "report/PlotMarks.h"
#include "report/PlotTransform.h"
#include "report/ViewComponent.h"

class CAnalysisFile;
class CBestFit;
class CSection;
class CTextFile;

// Mouse key flags as the page view forwards them.
constexpr unsigned MK_LBUTTON = 0x0001;
constexpr unsigned MK_RBUTTON = 0x0002;
constexpr unsigned MK_SHIFT = 0x0004;
constexpr unsigned MK_CONTROL = 0x0008;

class CViewFormPlotComponent : public CViewComponent {
public:
    CViewFormPlotComponent(const CSection* section, const CBestFit* fit, int autoOutputMode);
    ~CViewFormPlotComponent() override;

    // --- Set-up by the page builders -------------------------------------------------
    // zone 0 side A, 1 side B, 2 LE, 3 TE; other indexes are ignored.
    void SetZoneOn(int zone, int on);
    void SetToleranceBand(double lower, double upper)
    {
        m_lowerTol = lower;
        m_upperTol = upper;
    }
    void SetMagnification(double side, double end)
    {
        m_sideMag = side;
        m_endMag = end;
    }
    // Above 0: plot inches per section unit on paper; else the plot fits its rectangle.
    void SetPrintScale(double scale) { m_printScale = scale; }
    // The scale the plot is drawn at on this printing context (paper length per section
    // length, as SCALE gives it): what the best-fit footer shows; 0 when the plot has no
    // mapping there. Sets up the mappings as the drawing does.
    double PaperScale(CDrawContext& dc, int index, const DrawRect& page);
    // Plots of one page that are printed at one scale when no print scale is set: each
    // would fit its own box, all take the smallest of those scales, so that the scale the
    // footer states holds for every plot of the group. A zoomed plot keeps its own. The
    // members are components of the same page (not owned); the list may hold this plot.
    void SetScaleGroup(std::vector<CViewFormPlotComponent*> group) { m_scaleGroup = std::move(group); }
    void SetAxesAngle(double angle) { m_axesAngle = angle; }
    void SetPlotOptions(int stockMinMax, int stockPlot)
    {
        m_stockMinMax = stockMinMax;
        m_stockPlot = stockPlot;
    }
    void SetWhiskers(int mode, std::vector<double> values)
    {
        m_whiskerMode = mode;
        m_whiskerValues = std::move(values);
    }
    void SetZoneFormValues(int count, std::vector<double> x, std::vector<double> y, std::vector<double> dirX,
                           std::vector<double> dirY);
    void SetZoneFormFlag(int flag) { m_zoneFormFlag = flag; }
    void SetEdgeThicknessDistances(double leZone, double teZone)
    {
        m_leZoneValue = leZone;
        m_teZoneValue = teZone;
    }
    void SetShowName(int flag) { m_showName = flag; }
    // The message whose text, with the section name, names the plot's page (GetName): the
    // form plot's title unless a page of another kind says its own.
    void SetNameMessage(int message) { m_nameMessage = message; }
    void SetThicknessIndex(int index) { m_thicknessIndex = index; }
    // The analysis whose tolerance widening the drawing uses (none: no widening).
    void SetAnalysis(const CAnalysisFile* analysis) { m_analysis = analysis; }

    // --- The component's operations ----------------------------------------------------
    bool IsAutoOutputReady() override;
    double GetHeight(int index, double runningBottom, CDrawContext& dc, const DrawRect& page) override;
    void Draw(int index, int printPage, CDrawContext& dc, const DrawRect& page) override;
    bool IsFormPlot() override { return true; }
    bool HasCompensationData() override;
    bool HasName() override { return true; }
    void GetName(std::string& text) override;
    void ClearMarks() override;
    void ResetZoom() override;
    void MarkEndPoints() override;
    void MarkCircles() override;
    void MarkCompensation() override;
    void MarkLeadingEdge(int methodWord) override;
    void MarkTrailingEdge(int methodWord) override;
    bool GetPlotParameters(double& sideMagnification, double& endMagnification, double& lowerTolerance,
                           double& upperTolerance, double& printScale, PlotZoneSwitches& zones) override;
    void SetPlotParameters(double sideMagnification, double endMagnification, double lowerTolerance,
                           double upperTolerance, double printScale, const PlotZoneSwitches& zones) override;
    bool OnMouseMove(unsigned keyFlags, DrawPoint point, DrawPoint scroll, std::string& readout) override;
    bool OnLButtonUp(unsigned keyFlags, DrawPoint point, DrawPoint scroll) override;
    bool OnLButtonDown(unsigned keyFlags, DrawPoint point, DrawPoint scroll) override;
    bool OnLButtonDblClk(unsigned keyFlags, DrawPoint point, DrawPoint scroll) override;
    bool OnRButtonDown(unsigned keyFlags, DrawPoint point, DrawPoint scroll) override;
    bool OnRButtonUp(unsigned keyFlags, DrawPoint point, DrawPoint scroll) override;

    // --- What the view and the tests read ----------------------------------------------
    const std::string& GetMarksPath() const { return m_marks.GetPath(); }
    const CPlotTransform& GetMapping() const { return m_mapping; }
    // The mapping of the last drawing on a printer.
    const CPlotTransform& GetPrintMapping() const { return m_printMapping; }
    const DrawRect& GetPlotRect() const { return m_plotRect; }
    int GetZoomState() const { return m_zoomState; }
    bool IsDragging() const { return m_dragging; }
    // Four doubles each: x min, y min, x max, y max.
    const double* GetDataExtents() const { return m_extents; }
    const double* GetViewBox() const { return m_viewBox; }
    const double* GetPanOffset() const { return m_panOffset; }
    bool GetOutOfTolerance() const { return m_outOfTolerance; }
    int GetZoneOn(int zone) const { return zone >= 0 && zone < 4 ? m_zones.zone[zone] : 0; }
    int GetThicknessIndex() const { return m_thicknessIndex; }
    int GetWhiskerMode() const { return m_whiskerMode; }
    int GetZoneFormFlag() const { return m_zoneFormFlag; }
    int GetZoneFormCount() const { return m_markerCount; }
    int GetStockMinMax() const { return m_stockMinMax; }
    int GetStockPlot() const { return m_stockPlot; }
    double GetLeZoneValue() const { return m_leZoneValue; }
    double GetTeZoneValue() const { return m_teZoneValue; }

private:
    bool ExtentsSet() const { return m_extents[2] >= m_extents[0]; }
    void ComputeExtents();
    // Steps of a drawing: the screen mapping (zoom box, data extents less the pan) and
    // the printer's copy of it; false when the mapping could not be set up.
    bool SetUpScreenMapping(CDrawContext& dc, DrawSize cell);
    bool SetUpPrintMapping(CDrawContext& dc, DrawSize cell, int index, const DrawRect& page);
    // Device pixels per section unit this plot would take fitting its own box on the
    // printing context; 0 when it has no box there or is zoomed.
    double OwnFitScale(CDrawContext& dc, DrawSize cell, int index, const DrawRect& page);
    // The print scale in force: the set one, else the scale group's (0: fit to the box).
    double EffectivePrintScale(CDrawContext& dc, DrawSize cell, int index, const DrawRect& page);
    // The plot's character cell (an 80th of the page width) selected into dc; returns the
    // font selected before.
    static CDrawFont SelectPlotFont(CDrawContext& dc, const DrawRect& page, DrawSize& cell);

    DrawPoint PagePoint(DrawPoint point, DrawPoint scroll) const { return {point.x + scroll.x, point.y + scroll.y}; }
    bool InPlot(DrawPoint page) const { return m_plotRect.Contains(page.x, page.y); }
    void Invalidate();
    // The zoom box ordered, in client coordinates.
    DrawRect OrderedBox() const;
    void ShowBox(bool show);
    void EndDrag();
    void ClickZoom();
    void Pan(DrawPoint page);
    // Magnification of a zone: side for A, B and an unknown zone, end for LE and TE.
    double ZoneMagnification(int zone) const { return zone == 2 || zone == 3 ? m_endMag : m_sideMag; }

    // Double click by plot mode; false when nothing is found.
    bool MarkNearestPoint(const double* w);
    bool MarkNearestCurvePosition(const double* w);
    bool MarkThickness(const double* w);
    void MarkEdge(int edge, int methodWord);
    // Appends whole lines to the marks file and closes it; false when it cannot be opened.
    bool AppendMarks(const std::vector<std::string>& lines) const;
    void WriteNormalRecords() const;
    // The fit's transform applied to a point, or the point itself without a fit.
    void ToFitted(const double* in, double* out) const;

    const CSection* m_section;
    const CBestFit* m_fit;
    const CAnalysisFile* m_analysis = nullptr;
    int m_thicknessIndex = -1;
    CPlotMarksFile m_marks;
    bool m_dragging = false;
    DrawPoint m_boxStart;
    DrawPoint m_boxCurrent;
    DrawRect m_zoomBox;  // page coordinates once complete
    DrawRect m_plotRect;
    int m_showName = 0;
    int m_nameMessage = 10128;  // "Form plot"
    bool m_outOfTolerance = false;
    int m_zoomState = 0;
    bool m_panPending = false;
    DrawPoint m_panStart;
    double m_lowerTol = 0.0;
    double m_upperTol = 0.0;
    double m_axesAngle = 0.0;
    double m_sideMag = 1.0;
    double m_endMag = 1.0;
    double m_printScale = -1.0;
    double m_viewBox[4] = {0.0, 0.0, 0.0, 0.0};
    double m_leZoneValue = 1.0;
    double m_teZoneValue = 1.0;
    double m_extents[4] = {1e20, 1e20, -1e20, -1e20};
    double m_panOffset[2] = {0.0, 0.0};
    int m_whiskerMode = 0;
    int m_zoneFormFlag = 0;
    PlotZoneSwitches m_zones;
    bool m_firstDrawingDone = false;
    int m_markerCount = 0;
    std::vector<double> m_markerX, m_markerY, m_markerDirX, m_markerDirY;
    std::vector<double> m_whiskerValues;
    int m_stockMinMax = 0;
    int m_stockPlot = 0;
    CPlotTransform m_mapping;
    CPlotTransform m_printMapping;
    std::vector<CViewFormPlotComponent*> m_scaleGroup;
};
