#pragma once
// Component doubles for the layout and page tests.
#include <string>
#include <vector>

#include "report/PageView.h"
#include "report/ViewComponent.h"

// A component with a fixed answer to GetHeight and to IsAutoOutputReady; it records
// each call it gets and, when asked, draws a cross through the whole page, far outside
// its own rectangle, so that clipping shows.
class CProbeComponent : public CViewComponent {
public:
    struct DrawSeen {
        int index;
        int printPage;
        DrawRect page;
        DrawState state;
    };

    explicit CProbeComponent(double height = 0.0, bool ready = false, int autoOutputMode = 0)
        : CViewComponent(autoOutputMode), m_height(height), m_ready(ready) {}

    bool IsAutoOutputReady() override { return m_ready; }
    double GetHeight(int, double runningBottom, CDrawContext&, const DrawRect&) override
    {
        heightAsked.push_back(runningBottom);
        return m_height;
    }
    void Draw(int index, int printPage, CDrawContext& dc, const DrawRect& page) override
    {
        drawn.push_back({index, printPage, page, dc.GetState()});
        if (scribble) {
            dc.SelectPen({3, scribbleColor});
            dc.MoveTo(page.left, page.top);
            dc.LineTo(page.right, page.bottom);
            dc.MoveTo(page.right, page.top);
            dc.LineTo(page.left, page.bottom);
            dc.SetTextColor(scribbleColor);
        }
    }

    std::vector<double> heightAsked;
    std::vector<DrawSeen> drawn;
    bool scribble = false;
    DrawColor scribbleColor = 0x0000FF;

private:
    double m_height;
    bool m_ready;
};

class CTestPageView : public IPageView {
public:
    void InvalidatePage() override { ++invalidated; }
    void InvalidatePageRect(const DrawRect& rect) override { rects.push_back(rect); }
    std::unique_ptr<CDrawContext> GetScreenContext() override { return nullptr; }
    int invalidated = 0;
    std::vector<DrawRect> rects;
};
