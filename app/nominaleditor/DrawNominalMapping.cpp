/*
 * Implements the pane's linear mapping: FitToBox picks a centre and one scale for both axes,
 * WorldToDevice applies it with y flipped and rejects edge pixels, DeviceToWorld inverts it.
 */
#include "app/nominaleditor/DrawNominalMapping.h"

#include <algorithm>

PaneMapping FitToBox(const PaneRect& plot, double minX, double minY, double maxX, double maxY)
{
    PaneMapping m;
    const double width = plot.Width();
    const double height = plot.Height();
    m.deviceX = plot.left + width * 0.5;
    m.deviceY = plot.top + height * 0.5;
    m.worldX = minX + (maxX - minX) * 0.5;
    m.worldY = minY + (maxY - minY) * 0.5;
    // Example: a 200 by 100 plot and a box 10 wide, 2 high give scales 20 and 50; the smaller, 20,
    // becomes 19 after the share. When both spans are at or below kMinSpan, 1e20 falls back to
    // 1.0.
    const double scaleX = maxX - minX > kMinSpan ? width / (maxX - minX) : 1e20;
    const double scaleY = maxY - minY > kMinSpan ? height / (maxY - minY) : 1e20;
    m.scale = std::min(scaleX, scaleY);
    if (m.scale > 1e19)
        m.scale = 1.0;
    m.scale *= kFitShare;
    return m;
}

bool WorldToDevice(const PaneMapping& m, const PaneRect& plot, double x, double y, int& X, int& Y)
{
    const double dx = (x - m.worldX) * m.scale + m.deviceX;
    // Subtracted because device y grows downward while world y grows upward.
    const double dy = m.deviceY - m.scale * (y - m.worldY);
    // Tested before the truncation, so a far-off point never overflows an int.
    if (!(dx >= plot.left + kDrawMargin && dx <= plot.right - kDrawMargin))
        return false;
    if (!(dy >= plot.top + kDrawMargin && dy <= plot.bottom - kDrawMargin))
        return false;
    X = static_cast<int>(dx);
    Y = static_cast<int>(dy);
    return true;
}

bool DeviceToWorld(const PaneMapping& m, int X, int Y, double& x, double& y)
{
    if (m.scale < kMinScale)
        return false;
    x = (X - m.deviceX) / m.scale + m.worldX;
    y = (m.deviceY - Y) / m.scale + m.worldY;
    return true;
}
