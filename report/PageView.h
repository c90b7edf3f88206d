#pragma once
// IPageView: what a report component may ask of the page view that owns it. The page
// view implements it; tests use doubles.
#include <memory>

#include "report/DrawContext.h"

class IPageView {
public:
    virtual ~IPageView() = default;
    // Repaint the whole window.
    virtual void InvalidatePage() = 0;
    // Repaint one rectangle of the window (device coordinates).
    virtual void InvalidatePageRect(const DrawRect& deviceRect) = 0;
    // A context of the view's screen for measuring outside a drawing (text extents,
    // resolution); null when the view has no window.
    virtual std::unique_ptr<CDrawContext> GetScreenContext() = 0;
    // Shows a rubber band over the window (client coordinates), as a zoom box is dragged;
    // null hides it. Drawn by the view over its painting, so nothing is erased by hand.
    virtual void ShowRubberBand(const DrawRect* clientRect) { (void)clientRect; }
    // Sheets the view prints for its page (the largest page count of its components);
    // 0 while it has not counted them.
    virtual int GetPrintPageCount() const { return 0; }
    // Another window on the view's document (ID_WINDOW_NEW, posted): it takes the
    // document's next page. Nothing where the view has no frame.
    virtual void RequestNewWindow() {}
};
