#pragma once
// CQtDrawContext: the drawing context over a QPainter, for a widget, a QImage, a printer
// and a PDF writer alike. The painter is the caller's and stays active for the context's
// lifetime; antialiasing is off, so drawn colours are exactly the colours asked for.
// Device coordinates are the painter's coordinates when the context is made.
#include <QPainter>
#include <QTransform>
#include <optional>

#include "report/DrawContext.h"

class QPaintDevice;

// The device caps of a paint device: its drawable area in pixels and millimetres and its
// logical resolution (for a printer the printable area at the printer's resolution).
DeviceCaps DeviceCapsOf(const QPaintDevice& device);

class CQtDrawContext : public CDrawContext {
public:
    CQtDrawContext(QPainter& painter, DeviceKind kind, const DeviceCaps& caps);
    // Caps from the painter's device.
    CQtDrawContext(QPainter& painter, DeviceKind kind);
    ~CQtDrawContext() override;

protected:
    void DrawLine(DrawPoint from, DrawPoint to) override;
    void DrawRectangle(const DrawRect& rect) override;
    void DrawCircle(DrawPoint centre, int radius) override;
    void DrawText(DrawPoint at, std::string_view text, DrawSize extent) override;

private:
    // Clip and viewport origin of the state in force, applied to the painter.
    void PreparePainter();
    QPen MakePen() const;

    QPainter& m_painter;
    QTransform m_device;
    // What the painter holds, so that long runs of lines do not set it again each time.
    bool m_prepared = false;
    std::optional<DrawRect> m_appliedClip;
    DrawPoint m_appliedOrg;
};
