#include "app/batch/BatchReport.h"

#include <QImage>
#include <QPainter>
#include <cstdio>
#include <deque>
#include <vector>

#include "analysis/AnalysisFile.h"
#include "app/batch/BatchJobs.h"
#include "platform/Messages.h"
#include "report/PageOutput.h"
#include "report/PageView.h"
#include "report/QtDrawContext.h"
#include "report/SorviDoc.h"

namespace {

constexpr int kMsgNoPagesToOutput = 10976;

std::string AnalysisPathOf(const CSorviDoc& doc)
{
    return doc.GetAnalysis() ? doc.GetAnalysis()->GetPathName() : std::string();
}

// A page view without a window: what components may ask of their view.
class CBatchPage : public IPageView {
public:
    void InvalidatePage() override {}
    void InvalidatePageRect(const DrawRect&) override {}
    std::unique_ptr<CDrawContext> GetScreenContext() override { return nullptr; }
    int GetPrintPageCount() const override { return output.printPageCount; }

    PageComponents components;
    PageOutputState output;
};

}  // namespace

int ReportOutputStep(CSorviDoc& doc)
{
    // The page views in the order the report opens them.
    std::vector<std::unique_ptr<CBatchPage>> pages;
    for (;;) {
        auto page = std::make_unique<CBatchPage>();
        const TakenPage taken = TakePageComponents(doc, page->components, page.get());
        if (taken.emptyDocument) {
            ShowMessage(kMsgNoPagesToOutput, {AnalysisPathOf(doc)}, MessageKind::Warning);
            return kBatchOK;
        }
        pages.push_back(std::move(page));
        if (!taken.moreFollow)
            break;
    }

    // Each page's first complete drawing, on a screen image of the page's size; the
    // direct print commands it posts run after all pages are drawn, in order.
    constexpr int kScreenDpi = 96;
    const DrawSize size = ScreenPageSize(100, kScreenDpi, kScreenDpi);
    std::deque<size_t> posted;
    for (size_t i = 0; i < pages.size(); ++i) {
        QImage image(size.cx, size.cy, QImage::Format_RGB32);
        image.setDotsPerMeterX(static_cast<int>(kScreenDpi / 0.0254 + 0.5));
        image.setDotsPerMeterY(static_cast<int>(kScreenDpi / 0.0254 + 0.5));
        image.fill(Qt::white);
        QPainter painter(&image);
        CQtDrawContext dc(painter, DeviceKind::Screen);
        const PageRenderResult drawn =
            RenderPage(dc, pages[i]->components, 0, DrawRect{0, 0, size.cx, size.cy}, 1, DrawPoint{});
        switch (TakeAutoOutput(pages[i]->output, drawn.ready, pages.front()->output)) {
        case AutoOutputStart::ThisView: posted.push_back(i); break;
        case AutoOutputStart::FirstView: posted.push_back(0); break;
        case AutoOutputStart::None: break;
        }
    }
    if (posted.empty()) {
        // No page asks for output (AUTOPLOT and AUTOPRINT off): said, not an error.
        ShowMessage(kMsgNoPagesToOutput, {AnalysisPathOf(doc)}, MessageKind::Warning);
        return kBatchOK;
    }

    int status = kBatchOK;
    while (!posted.empty()) {
        const size_t i = posted.front();
        posted.pop_front();
        const bool hasNext = i + 1 < pages.size();
        const DirectPrintOutcome outcome = PrintPageDirect(&doc, pages[i]->output, pages[i]->components, hasNext);
        if (outcome.pdfFailed)
            status = kBatchFailed;
        if (!outcome.written.empty())
            std::printf("written: %s\n", outcome.written.c_str());
        if (outcome.handOn) {
            HandOnPdfChain(pages[i + 1]->output);
            posted.push_back(i + 1);
        }
    }
    return status;
}
