#pragma once
// CViewComponent: the abstract base of every report page component. A component is a
// rectangle of the page, given by fractions of the page rectangle, and draws itself.
//
// Fractions: element 0 places the component on the screen, element 1 on paper and in
// the print preview. 0.0 is the top or left edge of the page rectangle, 1.0 the bottom
// or right edge; fractions are not clamped. For the layout pass a negative top means
// "below or beside the previous component" and a bottom not greater than the top means
// "give your own height" (GetHeight).
//
// Ownership: a component is owned by the document's component list until a page view
// takes it, then by that view. The owner view and the document are not owned; both are
// null until a view takes the component.
//
// The virtual operations keep the order below in every derived class.
#include <string>

#include "report/DrawContext.h"

class CSorviDoc;
class IPageView;

// How a component that runs over printed sheets is placed (PlaceOverSheets).
struct SheetRun {
    bool nextSheet = false; // it starts on the next sheet, below the repeated page header
    int sheets = 1;         // sheets it takes, the first included
    double bottom = 0.0;    // its bottom on the last of them
};

// The four zone switches of a form plot (side A, side B, LE, TE).
struct PlotZoneSwitches {
    int zone[4] = {0, 0, 0, 0};
};

class CViewComponent {
public:
    // autoOutputMode: 0 never asks for automatic output, 1 always, 2 when the
    // component reports itself complete.
    explicit CViewComponent(int autoOutputMode);

    virtual ~CViewComponent();
    virtual bool IsAutoOutputReady() = 0;
    // Brings what IsAutoOutputReady answers up to date as a complete drawing would, without
    // drawing; false (the default) when only a drawing can tell.
    virtual bool UpdateAutoOutputUndrawn();
    // The component's height as a fraction of the page; 0.0 or less: no height.
    virtual double GetHeight(int index, double runningBottom, CDrawContext& dc, const DrawRect& page);
    virtual void Draw(int index, int printPage, CDrawContext& dc, const DrawRect& page) = 0;
    virtual bool IsFormPlot();
    virtual bool HasCompensationData();
    virtual bool HasName();
    // Leaves the text unchanged unless the component has a name.
    virtual void GetName(std::string& text);
    virtual bool IsPageBreak();
    // Printed pages (sheets) the component needs.
    virtual int GetPageCount(CDrawContext& dc, const DrawRect& page);
    virtual void ClearMarks();
    virtual void ResetZoom();
    virtual void MarkEndPoints();
    virtual void MarkCircles();
    virtual void MarkCompensation();
    virtual void MarkLeadingEdge(int methodWord);
    virtual void MarkTrailingEdge(int methodWord);
    virtual bool GetPlotParameters(double& sideMagnification, double& endMagnification, double& lowerTolerance,
                                   double& upperTolerance, double& printScale, PlotZoneSwitches& zones);
    virtual void SetPlotParameters(double sideMagnification, double endMagnification, double lowerTolerance,
                                   double upperTolerance, double printScale, const PlotZoneSwitches& zones);
    // Mouse events: point in window client coordinates, scroll the view's device scroll
    // position (their sum is the page position). True when the component took the event.
    virtual bool OnMouseMove(unsigned keyFlags, DrawPoint point, DrawPoint scroll, std::string& readout);
    virtual bool OnLButtonUp(unsigned keyFlags, DrawPoint point, DrawPoint scroll);
    virtual bool OnLButtonDown(unsigned keyFlags, DrawPoint point, DrawPoint scroll);
    virtual bool OnLButtonDblClk(unsigned keyFlags, DrawPoint point, DrawPoint scroll);
    virtual bool OnRButtonDown(unsigned keyFlags, DrawPoint point, DrawPoint scroll);
    virtual bool OnRButtonUp(unsigned keyFlags, DrawPoint point, DrawPoint scroll);
    // The block that heads its page: the layout repeats it on every further sheet a
    // component runs onto (PlaceOverSheets).
    virtual bool IsPageHeader();
    // Paper only, asked of a component the layout has sized: top is where it would begin
    // on the current sheet, continuedTop where it may go on on a further sheet (below the
    // repeated page header). False keeps the plain layout (fit below the others, else
    // move to the next sheet); true places it as run says, over one or more sheets. A
    // component that runs over sheets draws the part of each: Draw's printPage counts its
    // own sheets from 1.
    virtual bool PlaceOverSheets(int index, CDrawContext& dc, const DrawRect& page, double top, double continuedTop,
                                 SheetRun& run);
    // No text of a table placed over sheets is printed smaller than this (points): it
    // takes more sheets instead.
    static constexpr double kMinTextPoints = 5.0;
    // kMinTextPoints in the device's pixels, rounded up.
    static int MinTextPixels(const CDrawContext& dc);

    CViewComponent(const CViewComponent&) = delete;
    CViewComponent& operator=(const CViewComponent&) = delete;

    void SetLayout(int index, double top, double left, double bottom, double right);
    double GetTop(int index) const { return m_top[Slot(index)]; }
    double GetLeft(int index) const { return m_left[Slot(index)]; }
    double GetBottom(int index) const { return m_bottom[Slot(index)]; }
    double GetRight(int index) const { return m_right[Slot(index)]; }
    void SetTop(int index, double value) { m_top[Slot(index)] = value; }
    void SetBottom(int index, double value) { m_bottom[Slot(index)] = value; }
    // The printed sheet of the page the component went to (0 the first): the layout pass
    // moves a component that does not fit below the others onto a sheet of its own.
    int GetSheet(int index) const { return m_sheet[Slot(index)]; }
    void SetSheet(int index, int sheet) { m_sheet[Slot(index)] = sheet; }
    // The last sheet the component is drawn on (its sheet unless it runs over several or
    // is a page header repeated above such a component). Like the place, it is decided
    // by the layout pass that sizes the component and kept by later passes.
    int GetLastSheet(int index) const { return m_lastSheet[Slot(index)]; }
    void SetLastSheet(int index, int sheet) { m_lastSheet[Slot(index)] = sheet; }
    // Where the component's part on a further sheet begins (negative: at its own top).
    void SetContinuedTop(int index, double top) { m_continuedTop[Slot(index)] = top; }
    // The rectangle of the component on its own sheet number sheet (1 the first): the
    // first sheet's is GetRect, a further one begins at the continued top when set.
    DrawRect GetSheetRect(int index, const DrawRect& page, int sheet) const;

    void SetOwnerView(IPageView* view) { m_ownerView = view; }
    void SetDocument(CSorviDoc* document) { m_document = document; }
    IPageView* GetOwnerView() const { return m_ownerView; }
    CSorviDoc* GetDocument() const { return m_document; }

    void SetLabelMode(int mode) { m_labelMode = mode; }
    void SetPlotMode(int mode) { m_plotMode = mode; }
    int GetLabelMode() const { return m_labelMode; }
    int GetPlotMode() const { return m_plotMode; }
    int GetAutoOutputMode() const { return m_autoOutputMode; }

    // The component's rectangle: page rectangle scaled by the fractions of the index,
    // each offset truncated toward zero.
    DrawRect GetRect(int index, const DrawRect& page) const;

    // Selects a "Courier New" font of the cell height x width into the context and puts
    // the extent of "M" in it into size; returns the font selected before, which the
    // caller selects back after drawing. On the screen the first font is taken; on a
    // printer up to ten tries shrink the cell until "M" fits the requested cell. height
    // and width return the last try's cell (reduced once more when none fitted). No cell
    // is ever below one pixel.
    static CDrawFont SelectFittingFont(CDrawContext& dc, int& height, int& width, DrawSize& size);

    // The layout reports a component without a height once, not at every repaint:
    // true the first time only.
    bool FirstNoHeightReport();

protected:
    // The answer of IsAutoOutputReady for components that support automatic output:
    // mode 0 false, 1 true, 2 whether the component is complete, any other mode false.
    bool AutoOutputReadyByMode(bool complete) const;

    // Element of the fraction arrays for an index: 0 screen, anything else print.
    static int Slot(int index) { return index == 0 ? 0 : 1; }

    int m_autoOutputMode;
    int m_labelMode = 0;
    int m_plotMode = 0;
    double m_top[2] = {0.0, 0.0};
    double m_left[2] = {0.0, 0.0};
    double m_bottom[2] = {0.0, 0.0};
    double m_right[2] = {0.0, 0.0};
    int m_sheet[2] = {0, 0};
    int m_lastSheet[2] = {0, 0};
    double m_continuedTop[2] = {-1.0, -1.0};
    IPageView* m_ownerView = nullptr;
    CSorviDoc* m_document = nullptr;

private:
    bool m_noHeightReported = false;
};
