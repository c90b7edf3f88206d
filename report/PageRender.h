#pragma once
// Laying out and drawing the components of one report page. The screen, the printer,
// the print preview and the PDF writer all draw a page through RenderPage; they differ
// only in the context, the index (0 screen, 1 print), the page rectangle and the scroll
// offset.
#include <memory>
#include <span>

#include "report/DrawContext.h"
#include "report/ViewComponent.h"

using ComponentList = std::span<const std::unique_ptr<CViewComponent>>;

// The vertical layout pass: places components with a negative top below (left under
// 0.01) or beside the previous one, sizes components without a height through
// GetHeight and moves such a component down below the running bottom. A sized
// component that then ends below the page is never cut: printed (index 1) it goes to
// the next sheet (GetSheet), below the page header repeated there, on the screen it
// ends below the page. Printed, a sized component may instead place itself over several
// sheets (PlaceOverSheets); the page header is then repeated on each further sheet it
// takes. Returns
// the running bottom after the last component (above 1.0 when components end below
// the page). A component without a height is reported once (message 10137) and keeps
// its place.
double LayoutComponents(CDrawContext& dc, ComponentList components, int index, const DrawRect& page);

// The last sheet a component of the page went to (0: the page fits its first sheet).
int LastSheet(ComponentList components, int index);

struct PageRenderResult {
    bool ready = false;         // a component asks for automatic output
    double runningBottom = 0.0; // as LayoutComponents returns it
};

// Lays the page out, then draws every component clipped to its rectangle (moved by minus
// the scroll offset into device coordinates); on a page whose components went to several
// sheets, sheet pageNumber shows those of that sheet only (a component over several
// sheets the part of that sheet). Each component starts from the state the
// context had on entry, and leaves it so.
PageRenderResult RenderPage(CDrawContext& dc, ComponentList components, int index, const DrawRect& page,
                            int pageNumber, DrawPoint scroll);
