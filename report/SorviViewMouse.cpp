// The report page view's mouse: events of the page widget offered to the components in
// page order, the first that takes one ends the search; a move's read-out goes to the
// status bar.
#include <QMouseEvent>

#include "report/SorviView.h"
#include "report/SorviViewCanvas.h"
#include "report/ViewFormPlotComponent.h"

namespace {

// Translates the Qt button and modifier state into the MK_ flags the components test. Only left,
// right, Shift and Control are carried, so a middle button or Alt is dropped. It reads buttons(),
// the buttons held during the event, so on a release the released button is already missing from
// the flags.
unsigned KeyFlags(const QMouseEvent& e)
{
    unsigned flags = 0;
    if (e.buttons() & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (e.buttons() & Qt::RightButton)
        flags |= MK_RBUTTON;
    if (e.modifiers() & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    if (e.modifiers() & Qt::ControlModifier)
        flags |= MK_CONTROL;
    return flags;
}

}  // namespace

// Offers the event to each non-null component of m_page in order; the first handler that returns
// true ends the loop, and the call returns true. A false result tells the canvas to fall back to
// QWidget's default handling. The scroll position is read once and handed to every handler beside
// the client point, so each component can convert to page coordinates itself.
bool CSorviView::ForwardMouse(MouseEvent event, unsigned keyFlags, DrawPoint point)
{
    const DrawPoint scroll = GetScrollPosition();
    for (const std::unique_ptr<CViewComponent>& c : m_page) {
        if (!c)
            continue;
        bool taken = false;
        // A fresh read-out is given to each component; only the move handler can fill it.
        std::string readout;
        switch (event) {
        case MouseEvent::LButtonDblClk: taken = c->OnLButtonDblClk(keyFlags, point, scroll); break;
        case MouseEvent::LButtonDown: taken = c->OnLButtonDown(keyFlags, point, scroll); break;
        case MouseEvent::LButtonUp: taken = c->OnLButtonUp(keyFlags, point, scroll); break;
        case MouseEvent::MouseMove: taken = c->OnMouseMove(keyFlags, point, scroll, readout); break;
        case MouseEvent::RButtonDown: taken = c->OnRButtonDown(keyFlags, point, scroll); break;
        case MouseEvent::RButtonUp: taken = c->OnRButtonUp(keyFlags, point, scroll); break;
        }
        if (!taken)
            continue;
        // An empty read-out leaves the status bar as it was.
        if (event == MouseEvent::MouseMove && !readout.empty() && m_frame)
            m_frame->SetStatusText(readout);
        return true;
    }
    return false;
}

namespace {

// Maps the event position from the canvas into viewport (client) coordinates; scrolling is not
// added here but passed separately by ForwardMouse.
DrawPoint ClientPoint(const QWidget& canvas, const QWidget& viewport, const QMouseEvent& e)
{
    const QPoint p = canvas.mapTo(&viewport, e.position().toPoint());
    return {p.x(), p.y()};
}

}  // namespace

void CPageCanvas::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Only the left button's double click has a meaning for the components.
    const bool taken = event->button() == Qt::LeftButton &&
                       m_view.ForwardMouse(CSorviView::MouseEvent::LButtonDblClk, KeyFlags(*event),
                                           ClientPoint(*this, *m_view.viewport(), *event));
    if (!taken)
        QWidget::mouseDoubleClickEvent(event);
}

void CPageCanvas::mousePressEvent(QMouseEvent* event)
{
    bool taken = false;
    const DrawPoint point = ClientPoint(*this, *m_view.viewport(), *event);
    // Only the left and right buttons are forwarded; any other button goes straight to the default
    // handler.
    if (event->button() == Qt::LeftButton)
        taken = m_view.ForwardMouse(CSorviView::MouseEvent::LButtonDown, KeyFlags(*event), point);
    else if (event->button() == Qt::RightButton)
        taken = m_view.ForwardMouse(CSorviView::MouseEvent::RButtonDown, KeyFlags(*event), point);
    if (!taken)
        QWidget::mousePressEvent(event);
}

void CPageCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    bool taken = false;
    const DrawPoint point = ClientPoint(*this, *m_view.viewport(), *event);
    if (event->button() == Qt::LeftButton)
        taken = m_view.ForwardMouse(CSorviView::MouseEvent::LButtonUp, KeyFlags(*event), point);
    else if (event->button() == Qt::RightButton)
        taken = m_view.ForwardMouse(CSorviView::MouseEvent::RButtonUp, KeyFlags(*event), point);
    if (!taken)
        QWidget::mouseReleaseEvent(event);
}

// Moves are forwarded whether or not a button is held; the flags let a handler tell a drag from a
// hover.
void CPageCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_view.ForwardMouse(CSorviView::MouseEvent::MouseMove, KeyFlags(*event),
                             ClientPoint(*this, *m_view.viewport(), *event)))
        QWidget::mouseMoveEvent(event);
}
