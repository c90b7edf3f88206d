// The report module of sorvi-batch (see app/batch/ReportModule.h): Qt on its offscreen
// platform, the report document, its pages taken one by one as page views take them, and
// the automatic output of each ready page: the report PDF with AutoPDF on, else the page
// on the default printer.
#include "app/batch/ReportModule.h"

#include <QGuiApplication>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <type_traits>
#include <vector>

#include "analysis/AnalysisFile.h"
#include "app/batch/BatchJobs.h"
#include "geometry/Settings.h"
#include "platform/Folders.h"
#include "platform/Messages.h"
#include "report/PageOutput.h"
#include "report/PageView.h"
#include "report/PrinterDefaults.h"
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

int OutputReport(CSorviDoc& doc)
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

    // The report's automatic output, as the application's page views take it; the direct
    // print commands it posts run in order.
    std::vector<ReportPageOutput> outputs;
    for (const auto& page : pages)
        outputs.push_back({&page->output, page->components});
    const ReportAutoOutput automatic = TakeReportAutoOutput(outputs, &doc);
    if (automatic.noPrinter)
        return kBatchOK;  // said once; printing is not what the run's result depends on
    if (automatic.posted.empty()) {
        // No page asks for output (AUTOPLOT and AUTOPRINT off): said, not an error.
        ShowMessage(kMsgNoPagesToOutput, {AnalysisPathOf(doc)}, MessageKind::Warning);
        return kBatchOK;
    }
    std::deque<size_t> posted(automatic.posted.begin(), automatic.posted.end());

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

}  // namespace

extern "C" __attribute__((visibility("default"))) int SorviBatchReportStep(std::unique_ptr<CAnalysisFile>& analysis,
                                                                            const char* program)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Qt's runtime folder: the private temporary folder rather than one it makes itself.
    setenv("XDG_RUNTIME_DIR", GetTempFolder().c_str(), 0);
    int argc = 1;
    char* argv[] = {const_cast<char*>(program), nullptr};
    QGuiApplication app(argc, argv);
    // Numbers are read and written locale-free whatever Qt took from the environment.
    std::setlocale(LC_NUMERIC, "C");
    // The report PDF stands in for the printer: its pages take the orientation of the
    // Orientation setting, as the application's printer defaults do.
    SetPrinterOrientation(GetSettingInt("Sorvi", "Orientation", 1) != 0 ? kPrinterLandscape : kPrinterPortrait);

    CSorviDoc doc;
    doc.SetAnalysis(std::move(analysis));
    doc.Compose(WriteOutputsFlag ? 1 : 0);
    return OutputReport(doc);
}

// The entry's type is the one the program calls through.
static_assert(std::is_same_v<decltype(&SorviBatchReportStep), ReportModuleEntry>);
