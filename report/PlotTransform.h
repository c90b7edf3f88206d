#pragma once
// CPlotTransform: the mapping of one section's plane (world: the section unit, inch or
// millimetre, y up) onto a device rectangle of a drawing context (pixels, y down) and
// back. Every section plot draws through it; the form plot and the math-file view also
// turn mouse positions into section coordinates with it.
//
// Two modes, chosen by Init:
// - true scale, on printer-kind contexts (printer, print preview, PDF) given a scale
//   above 0: that many plot inches per section unit at the device's pixels per inch;
// - fit to box otherwise (always on the screen): the world box fills nine tenths of the
//   rectangle, one scale for both axes.
//
//   device x = device centre x + (x - world centre x) * scale x
//   device y = device centre y - (y - world centre y) * scale y
//
// A plain value: the owner keeps it (a drawing pass's local or a member), calls Init
// before every drawing pass, may move the world centre (SetOrigin) to pan, then maps.
// Unset: constructed invalid with both scales 0; a refused Init keeps the valid flag
// as it was but leaves both scales 0, and nothing maps while they are 0. After a
// successful Init the rectangle is not empty, the box not inverted, both scales > 0.
#include "report/DrawContext.h"

class CSection;

class CPlotTransform {
public:
    CPlotTransform() = default;

    // rect: the device area of the plot; worldMin, worldMax: two doubles each, the world
    // box to show; scale: plot inches per section unit, 0 or below fits to the box.
    // The section (may be null) decides the unit of the true scale: millimetres when
    // its profile says so, else inches. False for an empty rectangle, an inverted box,
    // a box of a single point when fitting, or a device without a resolution.
    bool Init(const CSection* section, const DrawRect& rect, const double* worldMin,
              const double* worldMax, CDrawContext& dc, double scale);

    // Replaces the world centre (pan, or re-centre on a point); always true.
    bool SetOrigin(const double* world);

    // The device point of a world point (two doubles), truncated toward zero. Without
    // widen only points at least one pixel inside every edge of the rectangle are
    // accepted; with widen anything within one rectangle size around it (so lines
    // leaving the plot still reach the clip). False, out untouched, outside that area
    // or while the mapping is not set up. Neither allocates nor divides.
    bool WorldToDevice(const double* world, DrawPoint& out, bool widen) const
    {
        if (m_scale[0] == 0.0 && m_scale[1] == 0.0)
            return false;
        const double x = m_deviceCentre.x + (world[0] - m_worldCentre[0]) * m_scale[0];
        const double y = m_deviceCentre.y - (world[1] - m_worldCentre[1]) * m_scale[1];
        const double mx = widen ? m_rect.Width() : -1.0;
        const double my = widen ? m_rect.Height() : -1.0;
        // Written so that a NaN is refused too; the range check keeps the int conversion safe.
        if (!(x >= m_rect.left - mx && x <= m_rect.right + mx && y >= m_rect.top - my &&
              y <= m_rect.bottom + my))
            return false;
        out.x = static_cast<int>(x);
        out.y = static_cast<int>(y);
        return true;
    }

    // The world point (two doubles out) of a device point; false when a scale is below
    // 1e-8. Never clips.
    bool DeviceToWorld(int x, int y, double* world) const;

    // --- What the owners read ---------------------------------------------------------
    bool IsValid() const { return m_valid; }
    // The owner's "forget the mapping" (clear marks, reset zoom): set up again at the next pass.
    void Invalidate() { m_valid = false; }
    const CSection* GetSection() const { return m_section; }
    // Two doubles each.
    void GetWorldCentre(double* world) const { CopyPoint(m_worldCentre, world); }
    void GetWorldMin(double* world) const { CopyPoint(m_worldMin, world); }
    void GetWorldMax(double* world) const { CopyPoint(m_worldMax, world); }
    double GetScaleX() const { return m_scale[0]; }
    double GetScaleY() const { return m_scale[1]; }
    DrawPoint GetDeviceCentre() const { return m_deviceCentre; }
    // The accepted area; the device centre stays where Init put it.
    const DrawRect& GetDeviceRect() const { return m_rect; }
    // Widens (or narrows) the accepted area after Init, e.g. back to the whole plot when
    // the curves were fitted into a smaller rectangle to leave room for labels.
    void SetDeviceRect(const DrawRect& rect) { m_rect = rect; }
    // Width: a tenth of the extent of "MMMMMMMMMM" in the context's font at Init; height:
    // that extent's height.
    DrawSize GetLabelCharSize() const { return m_labelChar; }

private:
    static void CopyPoint(const double* from, double* to)
    {
        to[0] = from[0];
        to[1] = from[1];
    }

    double m_worldCentre[2] = {0.0, 0.0};
    double m_scale[2] = {0.0, 0.0};
    double m_worldMin[2] = {0.0, 0.0};
    double m_worldMax[2] = {0.0, 0.0};
    DrawPoint m_deviceCentre;
    DrawRect m_rect;
    DrawSize m_labelChar;
    bool m_valid = false;
    const CSection* m_section = nullptr;
};
