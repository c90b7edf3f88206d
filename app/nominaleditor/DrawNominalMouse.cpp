// The pane's mouse: zoom box, re-centring, selection by double click, the read-out in
// the status bar and the context menu.
#include <QMenu>
#include <QMouseEvent>
#include <QRubberBand>
#include <algorithm>
#include <memory>

#include "app/nominaleditor/DrawNominal.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"

namespace {

// Message: the word before a point's number in the read-out.
constexpr int kMsgPointWord = 10124;
// Least zoom box, pixels each way.
constexpr int kMinBox = 5;

} // namespace

void CDrawNominal::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    // Presses outside the plot are ignored, so a zoom box always starts inside it.
    if (!m_plot.Contains(p.x(), p.y()))
        return;
    if (event->button() == Qt::LeftButton) {
        if (!m_band)
            m_band = std::make_unique<QRubberBand>(QRubberBand::Rectangle, this);
        // Anchor and corner start equal, so ShowBand keeps the band hidden until the mouse moves
        // on both axes.
        m_anchorX = m_cornerX = p.x();
        m_anchorY = m_cornerY = p.y();
        ShowBand();
    } else if (event->button() == Qt::RightButton) {
        m_menu->popup(event->globalPosition().toPoint());
    }
}

void CDrawNominal::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (!m_band) {
        ShowReadout(p);
        return;
    }
    // Moves outside the plot leave the corner at its last inside position.
    if (!m_plot.Contains(p.x(), p.y()))
        return;
    if (event->buttons() & Qt::LeftButton) {
        m_cornerX = p.x();
        m_cornerY = p.y();
        ShowBand();
    } else {
        // A move without the left button held ends the drag without any zoom.
        EndBand();
    }
}

void CDrawNominal::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_band)
        return;
    EndBand();
    const QPoint p = event->position().toPoint();
    // A release outside the plot keeps the last corner that was inside.
    if (m_plot.Contains(p.x(), p.y())) {
        m_cornerX = p.x();
        m_cornerY = p.y();
    }
    // After the swaps the anchor is top-left and the corner bottom-right, the order paintEvent
    // assumes when converting them.
    if (m_cornerX < m_anchorX)
        std::swap(m_cornerX, m_anchorX);
    if (m_cornerY < m_anchorY)
        std::swap(m_cornerY, m_anchorY);
    // Example: anchor (10, 10), release (13, 40): width 3 is below 5, so nothing zooms; the band
    // is already gone.
    if (m_cornerX - m_anchorX >= kMinBox && m_cornerY - m_anchorY >= kMinBox) {
        m_zoomState = kZoomRequested;
        update();
    }
}

void CDrawNominal::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint p = event->position().toPoint();
    if (event->modifiers() & Qt::ShiftModifier) {
        // Only a zoomed view can move; the whole section always sits in the middle.
        if (m_zoomState != kFitAll) {
            // The pixel is converted at the next paint, with the mapping then in force.
            m_recentrePoint = p;
            m_recentrePending = true;
            update();
        }
        return;
    }
    const int k = HitPoint(p);
    if (k < 0)
        return;
    Select((event->modifiers() & Qt::ControlModifier) != 0, k);
    // Set before posting, so the owner's queued handler reads this point.
    m_lastClicked = k;
    PostToOwner(kCmdPointSelected);
    update();
}

void CDrawNominal::ShowReadout(const QPoint& p) const
{
    const int k = HitPoint(p);
    double x = 0.0, y = 0.0;
    if (k >= 0)
        SetStatusText(FormatMessage(kMsgPointWord) + FormatText(" %d", k + 1));
    else if (DeviceToWorld(p.x(), p.y(), x, y))
        SetStatusText(FormatText("X = %f  Y = %f", x, y));
    else
        SetStatusText(" ");
}

void CDrawNominal::ShowBand()
{
    if (!m_band)
        return;
    // A band with no width or height is hidden rather than drawn.
    if (m_anchorX == m_cornerX || m_anchorY == m_cornerY) {
        m_band->hide();
        return;
    }
    m_band->setGeometry(QRect(QPoint(m_anchorX, m_anchorY), QPoint(m_cornerX, m_cornerY)).normalized());
    m_band->show();
}

void CDrawNominal::EndBand()
{
    // Destroying the band removes it from the screen and marks the drag as over.
    m_band.reset();
}

void CDrawNominal::PostToOwner(int id)
{
    QWidget* owner = m_owner.data();
    if (!owner)
        return;
    // Runs after the current event, and never when the owner is gone by then.
    QMetaObject::invokeMethod(
        owner,
        [owner, id] {
            // The cast runs when the queued call executes; an owner that is not an
            // IDrawNominalOwner receives nothing.
            if (auto* target = dynamic_cast<IDrawNominalOwner*>(owner))
                target->OnDrawNominalCommand(id);
        },
        Qt::QueuedConnection);
}
