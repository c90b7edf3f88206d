#include "report/PageRender.h"

#include <algorithm>
#include <string>

#include "platform/Messages.h"

double LayoutComponents(CDrawContext& dc, ComponentList components, int index, const DrawRect& page)
{
    double running = 0.0;
    const CViewComponent* previous = nullptr;
    for (std::size_t k = 0; k < components.size(); ++k) {
        CViewComponent* c = components[k].get();
        if (!c)
            continue;
        double top = c->GetTop(index);
        double bottom = c->GetBottom(index);
        const double left = c->GetLeft(index);
        double height = bottom - top;

        if (top < 0.0) {
            // Without a previous component the page top stands in for it.
            if (left < 0.01)
                top = previous ? previous->GetBottom(index) : 0.0;
            else
                top = previous ? previous->GetTop(index) : 0.0;
            c->SetTop(index, top);
            height = bottom - top;
        }
        previous = c;

        bool sized = false;
        if (height <= 0.0) {
            const double answer = c->GetHeight(index, running, dc, page);
            if (answer <= 0.0) {
                if (c->FirstNoHeightReport())
                    ShowMessage(10137, {std::to_string(k + 1)}, MessageKind::Warning);
                continue;
            }
            bottom = top + answer;
            c->SetBottom(index, bottom);
            sized = true;
        }
        if (sized && running > top) {
            const double shift = running - top + 0.01;
            top += shift;
            bottom = std::min(bottom + shift, 1.0);
            c->SetTop(index, top);
            c->SetBottom(index, bottom);
        }
        running = bottom;
    }
    return running;
}

PageRenderResult RenderPage(CDrawContext& dc, ComponentList components, int index, const DrawRect& page,
                            int pageNumber, DrawPoint scroll)
{
    PageRenderResult result;
    result.runningBottom = LayoutComponents(dc, components, index, page);
    for (const std::unique_ptr<CViewComponent>& c : components) {
        if (!c)
            continue;
        dc.SaveDC();
        dc.SetClipRect(c->GetRect(index, page).Offset(-scroll.x, -scroll.y));
        c->Draw(index, pageNumber, dc, page);
        dc.RestoreDC();
        if (c->IsAutoOutputReady())
            result.ready = true;
    }
    return result;
}
