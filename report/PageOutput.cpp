/*
 * Moves one page's components out of the document's list for a page view, decides across all of a
 * report's views which of them receive the automatic print command, and counts and draws a page's
 * printed sheets through RenderPage. A direct print goes either to the default printer or into the
 * shared PDF job, which stays open while a chain of views each adds its sheets and is committed by
 * the chain's last view. Each view owns a PageOutputState, but the first view's state also records
 * whether the PDF chain has started. PrintPageDirect reports handOn when the caller must call
 * HandOnPdfChain on the next view and post its print command.
 */
#include "report/PageOutput.h"

#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <filesystem>
#include <utility>

#include "analysis/AnalysisFile.h"
#include "geometry/Settings.h"
#include "platform/Messages.h"
#include "report/PdfJob.h"
#include "report/PrinterDefaults.h"
#include "report/QtDrawContext.h"
#include "report/SorviDoc.h"

TakenPage TakePageComponents(CSorviDoc& doc, PageComponents& page, IPageView* owner)
{
    TakenPage taken;
    CSorviDoc::ComponentList& list = doc.m_components;
    if (list.empty()) {
        taken.emptyDocument = true;
        taken.lastPage = true;
        return taken;
    }
    // Null entries are skipped but still erased with the taken prefix; the page break itself is
    // deleted and ends the page.
    size_t k = 0;
    for (; k < list.size(); ++k) {
        std::unique_ptr<CViewComponent>& c = list[k];
        if (!c)
            continue;
        if (c->IsFormPlot())
            taken.formPlot = true;
        if (c->IsPageBreak()) {
            c.reset();
            break;
        }
        c->SetOwnerView(owner);
        c->SetDocument(&doc);
        page.push_back(std::move(c));
    }
    // k is the break's index, or the list size when there is none. With five entries and a break
    // at 2 the first three go and two remain; a break in last place or no break clears the list.
    if (k + 1 < list.size()) {
        list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(k + 1));
        taken.moreFollow = true;
    } else {
        list.clear();
        taken.lastPage = true;
    }
    return taken;
}

AutoOutputStart TakeAutoOutput(PageOutputState& state, bool ready, PageOutputState& first)
{
    // A view not yet ready stays undecided, so it can still be taken on a later call.
    if (state.autoOutputDone || !ready)
        return AutoOutputStart::None;
    state.autoOutputDone = true;
    state.pdfPending = GetSettingInt("Sorvi", "AutoPDF", 0);
    if (state.pdfPending == 0)
        return AutoOutputStart::ThisView;
    // The first view's chain flag means the PDF has been started, and the chain will print this
    // page in turn.
    if (first.pdfChain)
        return AutoOutputStart::None;  // the chain has started and reaches this page
    first.pdfChain = true;
    if (&state == &first)
        return AutoOutputStart::ThisView;
    // A later view starts the chain on the first view: marking it done keeps the first view from
    // starting it a second time.
    first.autoOutputDone = true;
    first.pdfPending = 1;
    return AutoOutputStart::FirstView;
}

// The flag is saved before it is changed and restored by the destructor in every case, so nested
// instances unwind in reverse order.
CUnattendedMessages::CUnattendedMessages(bool on) : m_saved(WriteOutputsFlag)
{
    if (on)
        WriteOutputsFlag = 1;
}

CUnattendedMessages::~CUnattendedMessages()
{
    WriteOutputsFlag = m_saved;
}

DrawRect PrintPageRect(const CDrawContext& dc)
{
    const int hr = dc.GetDeviceCaps(HORZRES);
    const int vr = dc.GetDeviceCaps(VERTRES);
    // For HORZRES 4800 and VERTRES 6600 the margin is 200 and the rectangle is 200, 200, 4600,
    // 6400.
    const int m = std::max(hr, vr) / 33;
    return {m, m, hr - m, vr - m};
}

int CountPrintPages(CDrawContext& dc, ComponentList page)
{
    const DrawRect rect = PrintPageRect(dc);
    LayoutComponents(dc, page, 1, rect);
    // LastSheet counts from 0, hence the 1 added; a component's own GetPageCount may still ask for
    // more sheets.
    int count = 1 + LastSheet(page, 1);
    for (const std::unique_ptr<CViewComponent>& c : page)
        if (c)
            count = std::max(count, c->GetPageCount(dc, rect));
    return count;
}

int PrintPageSheets(PageOutputState& state, ComponentList page, const std::function<QPainter*()>& nextSheet)
{
    // Reset first, so a page whose first sheet cannot be had keeps a count of 1.
    state.printPageCount = 1;
    QPainter* painter = nextSheet();
    if (!painter)
        return 0;
    {
        // The first sheet's painter serves the count and then the first sheet; this context ends
        // before drawing starts.
        CQtDrawContext dc(*painter, DeviceKind::Printer);
        state.printPageCount = CountPrintPages(dc, page);
    }
    int drawn = 0;
    for (int sheet = 1; sheet <= state.printPageCount; ++sheet) {
        if (sheet > 1 && !(painter = nextSheet()))
            break;
        CQtDrawContext dc(*painter, DeviceKind::Printer);
        RenderPage(dc, page, 1, PrintPageRect(dc), sheet, DrawPoint{});
        ++drawn;
    }
    return drawn;
}

namespace {

constexpr int kMsgReportPdfTitle = 10977;
constexpr int kMsgPdfNotWrittenOldKept = 10971;
constexpr int kMsgPdfNotWritten = 10973;
constexpr int kMsgReportNotPrinted = 10974;
constexpr int kMsgWouldReplaceInput = 10981;


std::string AnalysisPath(const CSorviDoc* doc)
{
    return doc && doc->GetAnalysis() ? doc->GetAnalysis()->GetPathName() : std::string();
}

// The page on the default printer, without a dialog.
bool PrintOnDefaultPrinter(const CSorviDoc* doc, PageOutputState& state, ComponentList page)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        ShowMessage(10972, {AnalysisPath(doc)}, MessageKind::Warning);
        return false;
    }
    QPrinter printer(info, QPrinter::HighResolution);
    // A valid GetPrinterPaper replaces the printer's own page size.
    if (GetPrinterPaper().isValid())
        printer.setPageSize(GetPrinterPaper());
    printer.setPageOrientation(PrintOrientation());
    QPainter painter;
    bool first = true;
    PrintPageSheets(state, page, [&]() -> QPainter* {
        if (first) {
            first = false;
            return painter.begin(&printer) ? &painter : nullptr;
        }
        return printer.newPage() ? &painter : nullptr;
    });
    // False when the painter never began; otherwise the result of ending it.
    return painter.isActive() ? painter.end() : false;
}

}  // namespace

DirectPrintOutcome PrintPageDirect(CSorviDoc* doc, PageOutputState& state, ComponentList page, bool hasNextView)
{
    DirectPrintOutcome outcome;
    // This page either hands the chain on or ends it: a later PDF of this page alone
    // must not hand on again.
    const bool chain = std::exchange(state.pdfChain, false);
    // Without PDF pending the page goes to paper, and the chain flag taken above is dropped.
    if (state.pdfPending == 0) {
        outcome.notPrinted = !PrintOnDefaultPrinter(doc, state, page);
        return outcome;
    }
    // Cleared before any failure path, so a failed PDF attempt does not make the next direct print
    // a PDF again.
    state.pdfPending = 0;
    CPdfJob& job = GetPdfJob();
    if (!doc) {
        job.Abandon();
        return outcome;
    }
    const std::string path = AnalysisPath(doc);
    std::string name, reason;
    if (!MakePdfName(path, name)) {
        job.Abandon();
        ShowMessage(10970, {path}, MessageKind::Error);
        outcome.pdfFailed = true;
        return outcome;
    }
    // Counted for every page that gets this far, before the job is opened or checked.
    ++doc->m_pdfCounter;
    // A chain's later pages go into the job its first page began; anything else starts
    // a new file, which replaces the old one only when complete.
    if (!(job.IsOpen() && job.GetTarget() == name)) {
        // The input check and Begin happen only when a new file starts, not for later pages of an
        // open chain.
        if (ReportPdfReplacesInput(doc, name)) {
            job.Abandon();
            outcome.pdfFailed = true;
            return outcome;
        }
        if (!job.Begin(name, reason, false, ReportPdfDocument(doc))) {
            ShowPdfNotWritten(name, reason);
            outcome.pdfFailed = true;
            return outcome;
        }
    }
    PrintPageSheets(state, page, [&job] { return job.NextSheet(); });
    // The job is left open, not committed, so the next view writes into the same target.
    if (chain && hasNextView) {
        outcome.handOn = true;
        return outcome;
    }
    if (!job.Commit(reason)) {
        ShowPdfNotWritten(name, reason);
        outcome.pdfFailed = true;
    } else {
        outcome.written = name;
    }
    return outcome;
}

PdfDocument ReportPdfDocument(const CSorviDoc* doc)
{
    const CAnalysisFile* analysis = doc ? doc->GetAnalysis() : nullptr;
    return {kMsgReportPdfTitle, AnalysisPath(doc), analysis ? &analysis->m_inputs : nullptr};
}

bool ReportPdfReplacesInput(const CSorviDoc* doc, const std::string& name)
{
    const CAnalysisFile* analysis = doc ? doc->GetAnalysis() : nullptr;
    const std::string input = analysis ? analysis->FindReplacedInput(name) : std::string();
    if (input.empty())
        return false;
    ShowMessage(kMsgWouldReplaceInput, {PdfShownName(name), input}, MessageKind::Error);
    return true;
}

void ShowPdfNotWritten(const std::string& name, const std::string& reason)
{
    // A failed job leaves the target as it was: whatever is there now was there before
    // (a folder of that name is no PDF).
    std::error_code ec;
    // The error_code overload does not throw; a missing path or a folder both give the 10973
    // message.
    const bool earlier = std::filesystem::is_regular_file(name, ec);
    ShowMessage(earlier ? kMsgPdfNotWrittenOldKept : kMsgPdfNotWritten, {PdfShownName(name), reason},
                MessageKind::Error);
}

ReportAutoOutput TakeReportAutoOutput(std::span<const ReportPageOutput> pages, const CSorviDoc* doc)
{
    ReportAutoOutput out;
    if (pages.empty())
        return out;
    PageOutputState& first = *pages.front().state;
    // Views are decided in document order, so the first view is always weighed before any later
    // one.
    for (size_t i = 0; i < pages.size(); ++i) {
        const bool ready = PageAsksForOutput(pages[i].page);
        switch (TakeAutoOutput(*pages[i].state, ready, first)) {
        case AutoOutputStart::ThisView: out.posted.push_back(i); break;
        // FirstView posts index 0 once, since later views then find the first view's chain set.
        case AutoOutputStart::FirstView: out.posted.push_back(0); break;
        case AutoOutputStart::None: break;
        }
    }
    for (size_t i : out.posted)
        pages[i].state->automatic = true;
    // Only a report PDF chain starts at the first page; pages posted without one go to paper.
    const bool toPaper = !out.posted.empty() && pages[out.posted.front()].state->pdfPending == 0;
    if (toPaper && QPrinterInfo::defaultPrinter().isNull()) {
        ShowMessage(kMsgReportNotPrinted, {AnalysisPath(doc), std::to_string(out.posted.size())},
                    MessageKind::Warning);
        // The automatic marks are undone and the posted list cleared, so no print command follows
        // the single warning.
        for (size_t i : out.posted)
            pages[i].state->automatic = false;
        out.posted.clear();
        out.noPrinter = true;
    }
    return out;
}

void HandOnPdfChain(PageOutputState& next)
{
    next.pdfPending = 1;
    next.pdfChain = true;
}

DrawSize ScreenPageSizeFor(std::optional<QSizeF> printerPaper, int zoom, int logPixelsX, int logPixelsY)
{
    QSizeF mm = QPageSize(QPageSize::Letter).size(QPageSize::Millimeter);
    if (GetPrinterPaper().isValid())
        mm = GetPrinterPaper().size(QPageSize::Millimeter);
    else if (printerPaper)
        mm = *printerPaper;
    // Millimetres become inches, scaled by zoom percent and resolution: A4's 210 by 297 mm at 100%
    // and 96 dpi gives about 793 by 1122 pixels. Landscape swaps the two.
    const double w = zoom * (mm.width() / 25.4) / 100.0;
    const double h = zoom * (mm.height() / 25.4) / 100.0;
    if (PrintOrientation() == QPageLayout::Landscape)
        return {static_cast<int>(logPixelsY * h), static_cast<int>(logPixelsX * w)};
    return {static_cast<int>(logPixelsX * w), static_cast<int>(logPixelsY * h)};
}

bool PageAsksForOutput(ComponentList page)
{
    bool drawingDecides = false;
    for (const auto& c : page) {
        if (!c)
            continue;
        // A mode 1 component that is already ready answers at once; modes other than 1 and 2 are
        // ignored.
        if (c->GetAutoOutputMode() == 1 && c->IsAutoOutputReady())
            return true;
        if (c->GetAutoOutputMode() != 2)
            continue;
        if (!c->UpdateAutoOutputUndrawn())
            drawingDecides = true;
        else if (c->IsAutoOutputReady())
            return true;
    }
    // The page is drawn only when a mode 2 component could not tell without drawing.
    if (!drawingDecides)
        return false;
    constexpr int kScreenDpi = 96;
    const DrawSize size = ScreenPageSize(100, kScreenDpi, kScreenDpi);
    QImage image(size.cx, size.cy, QImage::Format_RGB32);
    // 96 dpi is about 3779.5 dots per metre, rounded to 3780.
    image.setDotsPerMeterX(static_cast<int>(kScreenDpi / 0.0254 + 0.5));
    image.setDotsPerMeterY(static_cast<int>(kScreenDpi / 0.0254 + 0.5));
    image.fill(Qt::white);
    QPainter painter(&image);
    CQtDrawContext dc(painter, DeviceKind::Screen);
    // Index 0 lays the page out as the screen view does, and the render's ready flag gives the
    // answer.
    return RenderPage(dc, page, 0, DrawRect{0, 0, size.cx, size.cy}, 1, DrawPoint{}).ready;
}

DrawSize ScreenPageSize(int zoom, int logPixelsX, int logPixelsY)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    std::optional<QSizeF> paper;
    // The default printer's default paper counts only when it is valid; otherwise
    // ScreenPageSizeFor falls back as it does without one.
    if (!info.isNull() && info.defaultPageSize().isValid())
        paper = info.defaultPageSize().size(QPageSize::Millimeter);
    return ScreenPageSizeFor(paper, zoom, logPixelsX, logPixelsY);
}
