#include "report/PageRender.h"

#include <algorithm>
#include <string>

#include "platform/Messages.h"

namespace {

// On paper a component that does not fit below the others goes on to the next sheet:
// below the page header, which is repeated there so that the sheet still names its part,
// or at the sheet's top on a page without one. A component taller than the room under
// the header draws in what is left of the sheet.
void MoveToNextSheet(CViewComponent* header, int index, double& top, double& bottom, int& sheet)
{
    const double nextTop = header ? header->GetBottom(index) + 0.01 : 0.0;
    if (top <= nextTop) {
        // Nothing to gain: it keeps what fits where it stands.
        bottom = 1.0;
        return;
    }
    const double height = bottom - top;
    ++sheet;
    top = nextTop;
    bottom = std::min(1.0, top + height);
    if (header)
        header->SetLastSheet(index, std::max(header->GetLastSheet(index), sheet));
}

} // namespace

double LayoutComponents(CDrawContext& dc, ComponentList components, int index, const DrawRect& page)
{
    double running = 0.0;
    int runningSheet = 0;
    const CViewComponent* previous = nullptr;
    CViewComponent* header = nullptr; // the page header, repeated above a component's further sheets
    for (std::size_t k = 0; k < components.size(); ++k) {
        CViewComponent* c = components[k].get();
        if (!c)
            continue;
        double top = c->GetTop(index);
        double bottom = c->GetBottom(index);
        const double left = c->GetLeft(index);
        double height = bottom - top;
        int sheet = c->GetSheet(index);

        if (top < 0.0) {
            // Without a previous component the page top stands in for it.
            // Below a component that runs over sheets means below its end on its last.
            const bool runs = previous && previous->GetLastSheet(index) > previous->GetSheet(index);
            if (left < 0.01)
                top = previous ? (runs ? running : previous->GetBottom(index)) : 0.0;
            else
                top = previous ? previous->GetTop(index) : 0.0;
            sheet = previous ? (runs && left < 0.01 ? previous->GetLastSheet(index) : previous->GetSheet(index)) : 0;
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
            sheet = runningSheet;
        }
        if (sized && running > top) {
            const double shift = running - top + 0.01;
            top += shift;
            bottom += shift;
        }
        if (sized && index != 0) {
            SheetRun run;
            const double continuedTop = header ? header->GetBottom(index) + 0.01 : 0.0;
            if (c->PlaceOverSheets(index, dc, page, top, continuedTop, run)) {
                if (run.nextSheet) {
                    ++sheet;
                    top = continuedTop;
                }
                const int last = sheet + std::max(1, run.sheets) - 1;
                c->SetTop(index, top);
                c->SetBottom(index, last > sheet ? 1.0 : run.bottom);
                c->SetSheet(index, sheet);
                c->SetLastSheet(index, last);
                c->SetContinuedTop(index, continuedTop);
                if (header && last > header->GetSheet(index))
                    header->SetLastSheet(index, std::max(header->GetLastSheet(index), last));
                running = run.bottom;
                runningSheet = last;
                continue;
            }
        }
        if (sized && bottom > 1.0) {
            // A component that does not fit below the others is not cut: on paper it
            // moves on to the next sheet (unless it is taller than a sheet, when it keeps
            // what fits); on the screen the page grows below it.
            if (index != 0 && top > 0.0 && bottom - top <= 1.0) {
                MoveToNextSheet(header, index, top, bottom, sheet);
            } else if (index != 0) {
                bottom = 1.0;
            }
        }
        if (sized) {
            c->SetTop(index, top);
            c->SetBottom(index, bottom);
        }
        c->SetSheet(index, sheet);
        if (sized) {
            c->SetLastSheet(index, sheet);
            c->SetContinuedTop(index, -1.0);
        } else {
            c->SetLastSheet(index, std::max(sheet, c->GetLastSheet(index)));
        }
        if (!header && c->IsPageHeader())
            header = c;
        running = bottom;
        runningSheet = sheet;
    }
    return running;
}

int LastSheet(ComponentList components, int index)
{
    int last = 0;
    for (const std::unique_ptr<CViewComponent>& c : components)
        if (c)
            last = std::max(last, c->GetLastSheet(index));
    return last;
}

PageRenderResult RenderPage(CDrawContext& dc, ComponentList components, int index, const DrawRect& page,
                            int pageNumber, DrawPoint scroll)
{
    PageRenderResult result;
    result.runningBottom = LayoutComponents(dc, components, index, page);
    // With components moved to later sheets each sheet shows its own components.
    const bool sheeted = LastSheet(components, index) > 0;
    for (const std::unique_ptr<CViewComponent>& c : components) {
        if (!c)
            continue;
        const int sheet = pageNumber - 1;
        if (!sheeted || (sheet >= c->GetSheet(index) && sheet <= c->GetLastSheet(index))) {
            // A component's own sheets count from 1.
            const int own = sheeted ? sheet - c->GetSheet(index) + 1 : pageNumber;
            dc.SaveDC();
            dc.SetClipRect(c->GetSheetRect(index, page, own).Offset(-scroll.x, -scroll.y));
            c->Draw(index, own, dc, page);
            dc.RestoreDC();
        }
        if (c->IsAutoOutputReady())
            result.ready = true;
    }
    return result;
}
