#include "report/PlotTransform.h"

#include <algorithm>
#include <cmath>

#include "airfoil/Section.h"

namespace {

// Millimetres unless the section's profile says inch (unit flag not 0); without a
// section or a profile the unit counts as inch.
bool IsMillimetre(const CSection* section)
{
    if (!section)
        return false;
    const CCurve* profile = section->GetProfile();
    return profile && profile->GetUnits() == 0;
}

bool IsUsableScale(double s) { return s > 0.0 && std::isfinite(s); }

} // namespace

bool CPlotTransform::Init(const CSection* section, const DrawRect& rect, const double* worldMin,
                          const double* worldMax, CDrawContext& dc, double scale)
{
    m_section = section;
    m_scale[0] = m_scale[1] = 0.0;
    CopyPoint(worldMin, m_worldMin);
    CopyPoint(worldMax, m_worldMax);
    m_rect = rect;

    // True scale only where the page has a known size: printers, previews, PDF.
    const bool trueScale = scale > 0.0 && dc.GetDeviceKind() == DeviceKind::Printer;

    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return false;
    // Written so that a NaN corner is refused as well.
    if (!(worldMin[0] <= worldMax[0]) || !(worldMin[1] <= worldMax[1]))
        return false;

    double sx = 0.0;
    double sy = 0.0;
    if (trueScale) {
        sx = dc.GetDeviceCaps(LOGPIXELSX) * scale;
        sy = dc.GetDeviceCaps(LOGPIXELSY) * scale;
        if (IsMillimetre(section)) {
            sx /= 25.4;
            sy /= 25.4;
        }
    } else {
        const double dx = worldMax[0] - worldMin[0];
        const double dy = worldMax[1] - worldMin[1];
        // A box flat on one axis takes the other axis's scale; a single point has none.
        if (dx <= 0.0 && dy <= 0.0)
            return false;
        const double fx = dx > 0.0 ? rect.Width() / dx : HUGE_VAL;
        const double fy = dy > 0.0 ? rect.Height() / dy : HUGE_VAL;
        sx = sy = std::min(fx, fy) * 0.9;
    }
    if (!IsUsableScale(sx) || !IsUsableScale(sy))
        return false;
    m_scale[0] = sx;
    m_scale[1] = sy;

    m_worldCentre[0] = (worldMin[0] + worldMax[0]) / 2.0;
    m_worldCentre[1] = (worldMin[1] + worldMax[1]) / 2.0;
    m_deviceCentre = {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};

    const DrawSize extent = dc.GetTextExtent("MMMMMMMMMM");
    m_labelChar = {extent.cx / 10, extent.cy};
    m_valid = true;
    return true;
}

bool CPlotTransform::SetOrigin(const double* world)
{
    CopyPoint(world, m_worldCentre);
    return true;
}

bool CPlotTransform::DeviceToWorld(int x, int y, double* world) const
{
    if (m_scale[0] < 1e-8 || m_scale[1] < 1e-8)
        return false;
    world[0] = (x - m_deviceCentre.x) / m_scale[0] + m_worldCentre[0];
    world[1] = (m_deviceCentre.y - y) / m_scale[1] + m_worldCentre[1];
    return true;
}
