// The form plot's mouse handling: the zoom box, the read-out, the pan and the click zoom.
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "report/PageView.h"
#include "report/ViewFormPlotComponent.h"

namespace {

// These are the message numbers whose texts label x and y in the mouse read-out.
enum { kMsgX = 10028, kMsgY = 10029 };

// A screen context that only measures, for setting a mapping up when the view has no
// window to lend one.
class CMeasuringContext : public CDrawContext {
public:
    // Every drawing call is empty; only the default device capabilities serve a mapping's set-up.
    CMeasuringContext() : CDrawContext(DeviceKind::Screen, DeviceCaps{}) {}

protected:
    void DrawLine(DrawPoint, DrawPoint) override {}
    void DrawRectangle(const DrawRect&) override {}
    void DrawCircle(DrawPoint, int) override {}
    void DrawText(DrawPoint, std::string_view, DrawSize) override {}
};

} // namespace

DrawRect CViewFormPlotComponent::OrderedBox() const
{
    // Both corners are client points; ordering them makes a drag in any direction give a proper
    // rectangle.
    return {std::min(m_boxStart.x, m_boxCurrent.x), std::min(m_boxStart.y, m_boxCurrent.y),
            std::max(m_boxStart.x, m_boxCurrent.x), std::max(m_boxStart.y, m_boxCurrent.y)};
}

void CViewFormPlotComponent::ShowBox(bool show)
{
    // Without an owner view there is no window to show the box on.
    if (!m_ownerView)
        return;
    const DrawRect box = OrderedBox();
    // A box without width or height is never drawn.
    if (show && !box.IsEmpty())
        m_ownerView->ShowRubberBand(&box);
    else
        m_ownerView->ShowRubberBand(nullptr);
}

void CViewFormPlotComponent::EndDrag()
{
    ShowBox(false);
    m_dragging = false;
}

bool CViewFormPlotComponent::OnMouseMove(unsigned keyFlags, DrawPoint point, DrawPoint scroll, std::string& readout)
{
    const DrawPoint page = PagePoint(point, scroll);
    if (!InPlot(page))
        return false;
    // When not dragging, the move only updates the read-out. The read-out is left as it was when
    // the mapping cannot turn the point into world coordinates.
    if (!m_dragging) {
        double w[2];
        if (m_mapping.DeviceToWorld(page.x, page.y, w))
            readout = FormatText("%s = %.4f  %s = %.4f", FormatMessage(kMsgX).c_str(), w[0],
                                 FormatMessage(kMsgY).c_str(), w[1]);
        return true;
    }
    // If the left button is no longer held, the drag ends without a zoom.
    if (!(keyFlags & MK_LBUTTON)) {
        EndDrag();
        return true;
    }
    m_boxCurrent = point;
    ShowBox(true);
    return true;
}

bool CViewFormPlotComponent::OnLButtonDown(unsigned, DrawPoint point, DrawPoint scroll)
{
    if (!InPlot(PagePoint(point, scroll)))
        return false;
    m_dragging = true;
    // Both corners start at the press point, so a press without a move gives an empty box that is
    // never drawn.
    m_boxStart = m_boxCurrent = point;
    return true;
}

bool CViewFormPlotComponent::OnLButtonUp(unsigned, DrawPoint point, DrawPoint scroll)
{
    // A release counts only when a press inside the plot started a drag.
    if (!m_dragging)
        return false;
    EndDrag();
    // A release outside the plot ends the drag but makes no zoom.
    if (!InPlot(PagePoint(point, scroll)))
        return true;
    m_boxCurrent = point;
    const DrawRect box = OrderedBox();
    // A box under 10 device units wide or high is taken as a click. For example, 12 by 8 gives no
    // zoom.
    if (box.Width() < 10 || box.Height() < 10)
        return true;
    // Adding the scroll stores the box in page coordinates, so it still holds if the view scrolls
    // before the next drawing. State 1 makes that drawing build the mapping from it.
    m_zoomBox = box.Offset(scroll.x, scroll.y);
    m_zoomState = 1;
    Invalidate();
    return true;
}

bool CViewFormPlotComponent::OnRButtonDown(unsigned keyFlags, DrawPoint point, DrawPoint scroll)
{
    // A right press while the left button is held or a box is being dragged acts as a left press
    // and starts the box again.
    if ((keyFlags & MK_LBUTTON) || m_dragging)
        return OnLButtonDown(keyFlags, point, scroll);
    // Control with a right press is taken here; its action comes on the release.
    if (keyFlags & MK_CONTROL)
        return true;
    const DrawPoint page = PagePoint(point, scroll);
    if (!InPlot(page))
        return false;
    m_panStart = page;
    // Whether this press becomes a pan or a click zoom is decided at the release.
    m_panPending = true;
    return true;
}

bool CViewFormPlotComponent::OnRButtonUp(unsigned keyFlags, DrawPoint point, DrawPoint scroll)
{
    // A release during a box drag finishes the zoom box and drops any pending pan.
    if (m_dragging) {
        m_panPending = false;
        return OnLButtonUp(keyFlags, point, scroll);
    }
    // Control with a right release writes the nominal points' normal records and redraws.
    if (keyFlags & MK_CONTROL) {
        m_panPending = false;
        WriteNormalRecords();
        Invalidate();
        return true;
    }
    // A release without a press of ours only redraws.
    if (!m_panPending) {
        Invalidate();
        return true;
    }
    m_panPending = false;
    const DrawPoint page = PagePoint(point, scroll);
    if (!InPlot(page))
        return false;
    // A move of at most 9 in both x and y counts as a click. For example, 5 and 9 zoom, while 10
    // and 0 pan.
    if (std::abs(page.x - m_panStart.x) <= 9 && std::abs(page.y - m_panStart.y) <= 9)
        ClickZoom();
    else
        Pan(page);
    return true;
}

void CViewFormPlotComponent::ClickZoom()
{
    // Without a usable mapping there is nothing to zoom (and a set-up on an empty box
    // would take the scale away).
    if (m_mapping.GetScaleX() < 1e-8 || m_mapping.GetScaleY() < 1e-8 || m_plotRect.IsEmpty())
        return;
    const int centreY = (m_plotRect.top + m_plotRect.bottom) / 2;
    // f is the press's height above the centre as a fraction of the plot height, since device y
    // grows downward. With height 400, a press 100 above gives f=0.25 and factor 1.5 (zoom in). A
    // press 100 below gives f=-0.25 and factor 0.75 (zoom out).
    const double f = static_cast<double>(centreY - m_panStart.y) / m_plotRect.Height();
    const double factor = f <= 0.0 ? 1.0 + f : 1.0 + 2.0 * f;
    if (factor <= 0.0)
        return;
    double lo[2], hi[2];
    m_mapping.GetWorldMin(lo);
    m_mapping.GetWorldMax(hi);
    double box[4];
    for (int k = 0; k < 2; ++k) {
        const double mid = (lo[k] + hi[k]) / 2.0;
        // Each axis keeps its centre, and its half-extent is divided by the factor.
        const double half = (hi[k] - lo[k]) / 2.0 / factor;
        box[k] = mid - half;
        box[k + 2] = mid + half;
    }
    // The owner view's screen context is used when it gives one, and the measuring context
    // otherwise.
    std::unique_ptr<CDrawContext> dc = m_ownerView ? m_ownerView->GetScreenContext() : nullptr;
    CMeasuringContext measuring;
    // The set-up works on a copy, so a failed Init leaves the current mapping and view box
    // unchanged.
    CPlotTransform zoomed = m_mapping;
    if (!zoomed.Init(m_section, m_plotRect, box, box + 2, dc ? *dc : measuring, 0.0))
        return;
    m_mapping = zoomed;
    std::copy(box, box + 4, m_viewBox);
    Invalidate();
    // State -1 makes later drawings keep this mapping instead of rebuilding it from the extents.
    m_zoomState = -1;
}

void CViewFormPlotComponent::Pan(DrawPoint page)
{
    // Both ends of the drag are turned into world coordinates with the current mapping; if either
    // fails, nothing moves.
    double a[2], b[2];
    if (!m_mapping.DeviceToWorld(m_panStart.x, m_panStart.y, a) || !m_mapping.DeviceToWorld(page.x, page.y, b))
        return;
    const double d[2] = {b[0] - a[0], b[1] - a[1]};
    double centre[2];
    m_mapping.GetWorldCentre(centre);
    // While zoomed (state 1 or -1), the offset holds only this drag. When not zoomed, it adds up
    // over drags.
    if (m_zoomState != 0) {
        m_panOffset[0] = d[0];
        m_panOffset[1] = d[1];
    } else {
        m_panOffset[0] += d[0];
        m_panOffset[1] += d[1];
    }
    // The mapping follows this drag only; the accumulated offset is applied again by
    // the next drawing, which rebuilds the mapping while not zoomed.
    centre[0] -= d[0];
    centre[1] -= d[1];
    // The world centre moves against the drag, so the drawn content follows the mouse.
    m_mapping.SetOrigin(centre);
    Invalidate();
}
