// The math-file view's mouse: the zoom box (left drag), the click zoom (right click),
// the pan (right drag) and the display list (Ctrl + right click). Page coordinates.
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

#include "app/mathview/NominalView.h"
#include "airfoil/Section.h"
#include "report/QtDrawContext.h"

namespace {

// Below this many pixels a box is no zoom box and a right drag is a click.
constexpr int kMinDrag = 10;

} // namespace

DrawRect CNominalView::OrderedZoomBox() const
{
    return {std::min(m_zoomBox.left, m_zoomBox.right), std::min(m_zoomBox.top, m_zoomBox.bottom),
            std::max(m_zoomBox.left, m_zoomBox.right), std::max(m_zoomBox.top, m_zoomBox.bottom)};
}

void CNominalView::OnLButtonDown(DrawPoint point)
{
    m_rubberBand = true;
    m_zoomBox = {point.x, point.y, point.x, point.y};
}

void CNominalView::OnMouseMove(DrawPoint point, bool leftDown)
{
    if (!m_rubberBand)
        return;
    if (!leftDown) {
        m_rubberBand = false;
        m_page->update();
        return;
    }
    m_zoomBox.right = std::clamp(point.x, 0, m_pageSize.cx);
    m_zoomBox.bottom = std::clamp(point.y, 0, m_pageSize.cy);
    m_page->update();
}

void CNominalView::OnLButtonUp(DrawPoint point)
{
    if (m_rubberBand)
        EndZoomBox(point);
}

void CNominalView::EndZoomBox(DrawPoint point)
{
    m_rubberBand = false;
    m_zoomBox.right = point.x;
    m_zoomBox.bottom = point.y;
    m_zoomBox = OrderedZoomBox();
    m_page->update();
    if (m_zoomBox.Width() < kMinDrag || m_zoomBox.Height() < kMinDrag)
        return;
    m_zoomPending = true;
}

void CNominalView::OnRButtonDown(DrawPoint point, bool leftDown, bool control)
{
    if (leftDown || m_rubberBand) {
        OnLButtonDown(point);
        return;
    }
    if (control)
        return;
    m_clickPoint = point;
    m_rightArmed = true;
}

void CNominalView::OnRButtonUp(DrawPoint point, bool control)
{
    if (m_rubberBand) {
        m_rightArmed = false;
        EndZoomBox(point);
        return;
    }
    if (control) {
        m_rightArmed = false;
        WriteDisplayList();
        m_page->update();
        return;
    }
    if (!m_rightArmed)
        return;
    m_rightArmed = false;
    if (std::abs(point.x - m_clickPoint.x) < kMinDrag && std::abs(point.y - m_clickPoint.y) < kMinDrag)
        ClickZoom();
    else
        Pan(point);
}

void CNominalView::ClickZoom()
{
    // The mapping exists from the first paint on; before it there is nothing to zoom.
    if (!m_map.IsValid() || m_map.GetScaleX() < 1e-8 || m_map.GetScaleY() < 1e-8 || m_pageRect.Height() <= 0)
        return;
    const int centreY = (m_pageRect.top + m_pageRect.bottom) / 2;
    const double e = static_cast<double>(centreY - m_clickPoint.y) / m_pageRect.Height();
    const double factor = e < 0.0 ? 1.0 + e : 1.0 + 2.0 * e;
    if (e == 0.0 || factor <= 0.0)
        return;
    // The new box keeps the centre the view shows (after a pan too).
    double lo[2], hi[2], centre[2];
    m_map.GetWorldMin(lo);
    m_map.GetWorldMax(hi);
    m_map.GetWorldCentre(centre);
    double boxMin[2], boxMax[2];
    for (int k = 0; k < 2; ++k) {
        const double half = (hi[k] - lo[k]) / 2.0 / factor;
        boxMin[k] = centre[k] - half;
        boxMax[k] = centre[k] + half;
    }
    // A context of the screen for the set-up (label cell of the page's font).
    QImage probe(1, 1, QImage::Format_RGB32);
    QPainter painter(&probe);
    painter.setFont(m_page->font());
    DeviceCaps caps = DeviceCapsOf(*m_page);
    CQtDrawContext dc(painter, DeviceKind::Screen, caps);
    CPlotTransform zoomed = m_map;
    if (!zoomed.Init(GetSection(), m_pageRect, boxMin, boxMax, dc, 0.0))
        return;
    m_map = zoomed;
    m_page->update();
}

void CNominalView::Pan(DrawPoint release)
{
    double click[2], rel[2], centre[2];
    const DrawPoint pageCentre{(m_pageRect.left + m_pageRect.right) / 2, (m_pageRect.top + m_pageRect.bottom) / 2};
    if (!m_map.DeviceToWorld(m_clickPoint.x, m_clickPoint.y, click) ||
        !m_map.DeviceToWorld(release.x, release.y, rel) || !m_map.DeviceToWorld(pageCentre.x, pageCentre.y, centre))
        return;
    const double moved[2] = {centre[0] - (rel[0] - click[0]), centre[1] - (rel[1] - click[1])};
    DrawPoint back;
    if (!m_map.WorldToDevice(moved, back, true))
        return;
    m_clickPoint = back;
    m_clickPending = true;
    m_page->update();
}
