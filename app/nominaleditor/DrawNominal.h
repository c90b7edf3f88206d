#pragma once
// CDrawNominal: the drawing pane of the nominal data editor. It plots the points of
// the shown section as small squares (end marks blue, selected points red, the rest
// black), zooms to a box dragged with the left button (at least 5 by 5 pixels),
// re-centres on a Shift double click while zoomed, selects points by double click
// (Ctrl extends, see Select) and shows the point or coordinates under the mouse in the
// main frame's status bar. Its context menu resets the zoom or clears the selection.
//
// Ownership: the owner widget (the editor dialog) is the pane's parent and deletes it.
// The shown section belongs to the editor and must outlive its SetSection; the pane
// never changes it. The editor sets the end marks and reads the selections, the point
// count and the last double-clicked point directly from the public members.
//
// A double click that selects a point posts command kCmdPointSelected to the owner:
// when the owner implements IDrawNominalOwner its OnDrawNominalCommand runs after the
// current event (never from inside the pane's mouse handler).
//
// Device positions of the points are those of the last paint: a point that was not
// drawn (outside the plot area, or before any paint) holds (kNotDrawn, kNotDrawn), so
// the mouse never finds a point that is not on screen.
#include <QColor>
#include <QFrame>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <memory>
#include <optional>
#include <vector>

#include "app/nominaleditor/DrawNominalMapping.h"

class CNomDlgSect;
class QMenu;
class QRubberBand;

// What the pane's owner receives.
class IDrawNominalOwner {
public:
    virtual ~IDrawNominalOwner() = default;
    virtual void OnDrawNominalCommand(int id) = 0;
};

class CDrawNominal : public QFrame {
public:
    static constexpr int kChildId = 88888;          // the pane's control id ("c88888")
    static constexpr int kCmdPointSelected = 1026;  // posted to the owner
    static constexpr int kCmdResetZoom = 22800;     // context menu
    static constexpr int kCmdClearSelection = 22801;
    static constexpr int kNotDrawn = 22222;
    // Zoom states.
    enum { kZoomed = -1, kFitAll = 0, kZoomRequested = 1 };

    // A visible bordered child of owner at rect (owner's coordinates).
    CDrawNominal(QWidget* owner, const QRect& rect);
    ~CDrawNominal() override;

    // Shows the section (null: the point count becomes 0 and nothing else changes).
    // Clears both selections, fits the whole section and repaints.
    void SetSection(const CNomDlgSect* section);
    // The selection rule of a double click on point k (0-based); extend with Ctrl.
    void Select(bool extend, int k);
    // The context menu's commands: 22800 fits the whole section again, 22801 clears
    // both selections; both repaint. Other ids are ignored.
    void OnCommand(int id);

    // The mapping at the plot rectangle: fitting and both directions.
    void FitToBox(double minX, double minY, double maxX, double maxY);
    bool WorldToDevice(double x, double y, int& X, int& Y) const;
    bool DeviceToWorld(int X, int Y, double& x, double& y) const;

    // State, for the editor and tests.
    const PaneMapping& GetMapping() const { return m_mapping; }
    const PaneRect& GetPlotRect() const { return m_plot; }
    int GetZoomState() const { return m_zoomState; }
    // Where point k was drawn by the last paint; (kNotDrawn, kNotDrawn) when it was not.
    QPoint GetDevicePosition(int k) const;
    QMenu* GetContextMenu() const { return m_menu; }

    // Set by the editor (0-based, -1 none).
    int m_noseP1 = -1;
    int m_noseP2 = -1;
    int m_tailP1 = -1;
    int m_tailP2 = -1;
    // Read by the editor.
    int m_pointCount = 0;
    int m_selected1 = -1;
    int m_selected2 = -1;
    int m_lastClicked = -1;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // The plot rectangle: the client area less 3 pixels on every side.
    PaneRect ClientPlotRect() const;
    // The first point whose last drawn position lies within a squared distance of 8
    // pixels of p; -1 when none.
    int HitPoint(const QPoint& p) const;
    void ShowReadout(const QPoint& p) const;
    // The zoom box shown for the anchor and the current corner (hidden when they
    // share an x or a y).
    void ShowBand();
    void EndBand();
    void PostToOwner(int id);

    const CNomDlgSect* m_section = nullptr;
    PaneMapping m_mapping;
    double m_minX = 0.0;
    double m_minY = 0.0;
    double m_maxX = 0.0;
    double m_maxY = 0.0;
    bool m_recentrePending = false;
    int m_zoomState = kFitAll;
    std::vector<QPoint> m_positions;
    QPoint m_recentrePoint;
    PaneRect m_plot;
    int m_anchorX = 0;
    int m_anchorY = 0;
    int m_cornerX = 0;
    int m_cornerY = 0;
    // Present only while a zoom box is dragged.
    std::unique_ptr<QRubberBand> m_band;
    std::optional<QColor> m_background;
    QPointer<QWidget> m_owner;
    QMenu* m_menu = nullptr;
};
