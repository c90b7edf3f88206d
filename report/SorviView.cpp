// The report page view: taking its page, the page size, the screen drawing with its
// paint rule, activation, and what the frame and the components ask of it.
#include "report/SorviView.h"

#include <QImage>
#include <QPainter>
#include <QPaintEvent>
#include <QPrinterInfo>
#include <QScrollBar>
#include <algorithm>
#include <filesystem>
#include <utility>

#include "analysis/AnalysisFile.h"
#include "geometry/Settings.h"
#include "platform/Messages.h"
#include "report/Closing.h"
#include "report/PageRender.h"
#include "report/PdfJob.h"
#include "report/PdfQueue.h"
#include "report/PrinterDefaults.h"
#include "report/QtDrawContext.h"
#include "report/SorviDoc.h"
#include "report/SorviViewCanvas.h"
#include "report/ViewCommands.h"

namespace {

const QColor kOutsidePage(0x77, 0x77, 0x77);
// Some component may ask for automatic output: only then is a report PDF to come.
bool AnyMayAskForOutput(const PageComponents& page, const CSorviDoc::ComponentList& rest)
{
    auto mayAsk = [](const std::unique_ptr<CViewComponent>& c) { return c && c->GetAutoOutputMode() != 0; };
    return std::any_of(page.begin(), page.end(), mayAsk) || std::any_of(rest.begin(), rest.end(), mayAsk);
}

std::optional<QSizeF> DefaultPrinterPaper()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull() || !info.defaultPageSize().isValid())
        return std::nullopt;
    return info.defaultPageSize().size(QPageSize::Millimeter);
}

CSorviView::PaperSource& PaperSourceSlot()
{
    static CSorviView::PaperSource source;
    return source;
}

// A screen context for measuring outside a drawing: a one-pixel image stands in for the
// window, with the window's resolution and the page's size as its caps.
struct ScreenImage {
    ScreenImage() : image(1, 1, QImage::Format_RGB32), painter(&image) {}
    QImage image;
    QPainter painter;
};

class CScreenContext : private ScreenImage, public CQtDrawContext {
public:
    explicit CScreenContext(const DeviceCaps& caps) : ScreenImage(), CQtDrawContext(painter, DeviceKind::Screen, caps) {}
};

}  // namespace

// --- The page widget ------------------------------------------------------------------

CPageCanvas::CPageCanvas(CSorviView& view) : QWidget(nullptr), m_view(view)
{
    // The window's own background is the page's white; the grey is the scroll area's.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setMouseTracking(true);
}

void CPageCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_view.DrawScreen(painter);
    if (m_view.m_rubberBand) {
        const DrawPoint scroll = m_view.GetScrollPosition();
        const DrawRect r = m_view.m_rubberBand->Offset(scroll.x, scroll.y);
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(r.left, r.top, r.Width() - 1, r.Height() - 1);
    }
}

// --- Construction: taking the page ------------------------------------------------------

CSorviView::CSorviView(std::shared_ptr<CSorviDoc> doc, IViewFrame* frame, QWidget* parent)
    : QScrollArea(parent), m_doc(std::move(doc)), m_frame(frame)
{
    setWidgetResizable(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette palette = viewport()->palette();
    palette.setColor(QPalette::Window, kOutsidePage);
    viewport()->setPalette(palette);
    viewport()->setAutoFillBackground(true);
    m_canvas = new CPageCanvas(*this);
    setWidget(m_canvas);

    m_place = m_doc->m_pageViews++;
    // The scroll view's own initial size, then the page.
    SetPageSize(ComputePageSize(false));
    const TakenPage taken = TakePageComponents(*m_doc, m_page, this);
    if (taken.emptyDocument && m_frame)
        m_frame->PostCloseDocument(*this);
    m_formPlot = taken.formPlot;
    if (taken.moreFollow && m_frame) {
        m_opensNext = true;
        m_frame->PostNewWindow(*this);
    }
    if (taken.lastPage)
        m_firstPaint = true;
    SetPageSize(ComputePageSize(true));
    // With AutoPDF on, the report PDF asks for its turn as the report opens: what is asked
    // for after it follows it. A report none of whose components ever asks for output
    // (AUTOPLOT and AUTOPRINT OFF) has no report PDF to come.
    if (!taken.emptyDocument && !m_doc->m_autoOutputTaken &&
        m_doc->m_reportPdfTurn == CSorviDoc::ReportPdfTurn::None && GetSettingInt("Sorvi", "AutoPDF", 0) != 0 &&
        AnyMayAskForOutput(m_page, m_doc->m_components))
        AskReportPdfTurn();
    // The report's last page is taken: its automatic output follows once this view is in
    // its window, whether or not any page is ever shown.
    if (taken.lastPage && !taken.emptyDocument && !m_doc->m_autoOutputTaken) {
        m_takesAutoOutput = true;
        QMetaObject::invokeMethod(this, [this] { StartReportAutoOutput(); }, Qt::QueuedConnection);
    }
}

CSorviView::~CSorviView()
{
    // Nothing said here runs events (a box waits until the close is over), and what the
    // window takes with it leaves the queue before anything is said: else the queue would
    // start a closing document's PDF over its windows still there, the PDF said not written.
    const CClosing closing;
    // A PDF asked for that will not be written now, begun or not, is named once per close
    // with that close's reason: once for the whole document when it closes, whichever of its
    // windows goes first, else for what this window alone takes with it. Whether the
    // document closes is known from the close itself, never from what an earlier window of
    // it left in the queue; whether its PDF was begun is read before its output ends.
    const bool documentCloses = DocumentCloses();
    const PdfNotWrittenReason reason = ClosingReason(m_doc.get(), PdfName(), documentCloses);
    bool unwritten = GetPdfQueue().ForgetClosing(m_doc.get(), this, documentCloses);
    if (m_carriesPdf)
        unwritten = !EndCarriedPdf() || unwritten;
    // The report's automatic output was to follow from this view, or its further pages to
    // open from it: a report PDF still to come does not come.
    if ((m_takesAutoOutput || m_opensNext) && !m_doc->m_autoOutputTaken) {
        m_doc->m_autoOutputTaken = true;
        unwritten = m_doc->m_reportPdfTurn != CSorviDoc::ReportPdfTurn::None || unwritten;
        DropReportPdfTurn();
    }
    if (unwritten && (!documentCloses || !std::exchange(m_doc->m_unwrittenPdfSaid, true)))
        SayPdfNotWritten(reason);
}

bool CSorviView::DocumentCloses() const
{
    if (m_doc->m_closing)
        return true;
    for (CSorviView* view : DocumentViews())
        if (view != this)
            return false;
    return true;
}

void CSorviView::SayPdfNotWritten(const PdfNotWrittenReason& reason)
{
    const std::optional<std::string> name = PdfName();
    if (!name)
        return;
    DebugPrint(0, "report PDF \"%s\" not written: %s\n", PdfShownName(*name).c_str(), reason.why);
    // A file named at start or handed over says it where the rest of its run was said.
    const CUnattendedMessages unattended(m_doc->IsUnattended());
    ShowPdfNotWritten(*name, FormatMessage(reason.messageId));
}

std::unique_ptr<CSorviView> OpenReportView(std::shared_ptr<CSorviDoc> doc, IViewFrame* frame)
{
    return std::make_unique<CSorviView>(std::move(doc), frame);
}

IHostedView* CSorviView::CreateNextView()
{
    m_opensNext = false;
    if (m_doc->m_components.empty())
        return nullptr;
    return new CSorviView(m_doc, m_frame);
}

// --- Page size ------------------------------------------------------------------------

void CSorviView::SetPaperSource(PaperSource source)
{
    PaperSourceSlot() = std::move(source);
}

DrawSize CSorviView::ComputePageSize(bool initial)
{
    const PaperSource& source = PaperSourceSlot();
    const std::optional<QSizeF> paper = source ? source() : DefaultPrinterPaper();
    if (initial) {
        switch (GetSettingInt("Sorvi", "ZoomScreen", 2)) {
        case 0: m_zoom = 50; break;
        case 1: m_zoom = 75; break;
        case 2: m_zoom = 100; break;
        case 3: m_zoom = 150; break;
        case 4: m_zoom = 200; break;
        default: break;
        }
    }
    return ScreenPageSizeFor(paper, m_zoom, logicalDpiX(), logicalDpiY());
}

void CSorviView::OnUpdate()
{
    SetPageSize(ComputePageSize(false));
    // What the page is drawn with (colours, decimals) may have changed: the whole page is
    // drawn again at once, a form-plot page not in front too (the scroll area's own
    // update does not reach the page inside it).
    m_redraw = true;
    m_canvas->update();
}

void CSorviView::SetPageSize(DrawSize size)
{
    m_pageSize = size;
    SetScrollSize(size);
}

void CSorviView::SetScrollSize(DrawSize size)
{
    if (m_canvas->width() != size.cx || m_canvas->height() != size.cy)
        m_canvas->resize(size.cx, size.cy);
}

DrawSize CSorviView::GetScrollSize() const
{
    return {m_canvas->width(), m_canvas->height()};
}

DrawPoint CSorviView::GetScrollPosition() const
{
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void CSorviView::showEvent(QShowEvent* event)
{
    QScrollArea::showEvent(event);
    // A form-plot page opens at the middle of its height (the scroll bar keeps the
    // position in range) and at its left edge: lines are read from their start.
    if (m_formPlot && !m_centred) {
        m_centred = true;
        const int dy = (m_canvas->height() - viewport()->height()) / 2;
        horizontalScrollBar()->setValue(0);
        if (dy > 0)
            verticalScrollBar()->setValue(dy);
    }
}

bool CSorviView::HasFormPlot() const
{
    for (const std::unique_ptr<CViewComponent>& c : m_page)
        if (c && c->IsFormPlot())
            return true;
    return false;
}

// --- Drawing --------------------------------------------------------------------------

int CSorviView::AutoPlotOption() const
{
    const CAnalysisFile* analysis = m_doc->GetAnalysis();
    if (!analysis || !analysis->m_flavor)
        return -1;
    return analysis->m_flavor->m_options[CFlavorFile::OPT_AUTOPLOT];
}

bool CSorviView::AnyComponentReady() const
{
    for (const std::unique_ptr<CViewComponent>& c : m_page)
        if (c && c->IsAutoOutputReady())
            return true;
    return false;
}

bool CSorviView::DrawScreen(QPainter& painter)
{
    // Form plots are costly: a page covered by the next window of a report being opened
    // is drawn once it is looked at.
    const bool redraw = std::exchange(m_redraw, false);
    if (m_formPlot && !redraw && (!m_active || !m_firstPaint)) {
        const int autoPlot = AutoPlotOption();
        m_firstPaint = true;
        if (autoPlot != 3 && autoPlot != 4 && (m_output.autoOutputDone || !AnyComponentReady()))
            return false;
    }
    // The components are placed on the paper-sized page whatever the scroll area holds
    // below it: their fractions keep their meaning once the area has grown, so a
    // component that ends below the page is drawn where the area reaches.
    CQtDrawContext dc(painter, DeviceKind::Screen);
    const PageRenderResult drawn =
        RenderPage(dc, m_page, 0, DrawRect{0, 0, m_pageSize.cx, m_pageSize.cy}, 1, DrawPoint{});
    // Components that end below the page make the scroll area longer (on the screen
    // only); the size changes after this drawing.
    DrawSize area = m_pageSize;
    if (drawn.runningBottom > 1.0)
        area.cy = static_cast<int>(m_pageSize.cy * drawn.runningBottom);
    if (!(area == GetScrollSize()))
        QMetaObject::invokeMethod(this, [this, area] { SetScrollSize(area); }, Qt::QueuedConnection);
    return true;
}

void CSorviView::DrawPrinted(CDrawContext& dc, int sheet)
{
    m_currentPrintPage = sheet;
    RenderPage(dc, m_page, 1, PrintPageRect(dc), sheet, DrawPoint{});
}

void CSorviView::StartReportAutoOutput()
{
    if (m_doc->m_autoOutputTaken)
        return;
    m_doc->m_autoOutputTaken = true;
    const std::vector<CSorviView*> views = DocumentViews();
    std::vector<ReportPageOutput> pages;
    for (CSorviView* view : views)
        pages.push_back({&view->m_output, view->m_page});
    // A file named at start or handed over has its flags cleared by now; its notices still
    // go where the run's other messages went.
    const CUnattendedMessages unattended(m_doc->IsUnattended());
    bool reportPdf = false;
    for (size_t i : TakeReportAutoOutput(pages, m_doc.get()).posted) {
        // The report PDF starts at the first view once its turn has come; pages to paper
        // print at once.
        if (views[i]->m_output.pdfPending != 0)
            reportPdf = true;
        else
            views[i]->PostToSelf(ViewCommand::kFilePrintDirect);
    }
    CSorviDoc::ReportPdfTurn& turn = m_doc->m_reportPdfTurn;
    if (!reportPdf) {
        // What waited for a report PDF that does not come goes on.
        DropReportPdfTurn();
    } else if (turn == CSorviDoc::ReportPdfTurn::Held) {
        turn = CSorviDoc::ReportPdfTurn::None;
        views.front()->RunReportPdf();
    } else if (turn == CSorviDoc::ReportPdfTurn::None) {
        // AutoPDF was off as the report opened: the report PDF asks for its turn now.
        AskReportPdfTurn();
    }
}

int CSorviView::BeginPrinting(CDrawContext& dc)
{
    m_output.printPageCount = CountPrintPages(dc, m_page);
    m_sheetsCounted = true;
    return m_output.printPageCount;
}

// --- Activation -------------------------------------------------------------------------

void CSorviView::OnActivateView(bool active)
{
    m_active = active;
    if (active) {
        if (m_formPlot && m_firstPaint)
            m_canvas->update();
    } else if (m_formPlot && m_frame) {
        m_frame->SetStatusText("");
    }
}

// --- What the components ask ----------------------------------------------------------------

void CSorviView::InvalidatePage()
{
    m_canvas->update();
}

void CSorviView::InvalidatePageRect(const DrawRect& deviceRect)
{
    const DrawPoint scroll = GetScrollPosition();
    const DrawRect r = deviceRect.Offset(scroll.x, scroll.y);
    m_canvas->update(r.left, r.top, r.Width(), r.Height());
}

std::unique_ptr<CDrawContext> CSorviView::GetScreenContext()
{
    DeviceCaps caps;
    caps.horzRes = m_canvas->width();
    caps.vertRes = m_canvas->height();
    caps.logPixelsX = logicalDpiX();
    caps.logPixelsY = logicalDpiY();
    caps.horzSize = caps.logPixelsX > 0 ? static_cast<int>(caps.horzRes * 25.4 / caps.logPixelsX) : 0;
    caps.vertSize = caps.logPixelsY > 0 ? static_cast<int>(caps.vertRes * 25.4 / caps.logPixelsY) : 0;
    return std::make_unique<CScreenContext>(caps);
}

void CSorviView::ShowRubberBand(const DrawRect* clientRect)
{
    if (clientRect)
        m_rubberBand = *clientRect;
    else
        m_rubberBand.reset();
    m_canvas->update();
}

// --- What the frame asks ----------------------------------------------------------------------

std::string CSorviView::GetDocumentTitle() const
{
    const CAnalysisFile* analysis = m_doc->GetAnalysis();
    if (!analysis)
        return std::string();
    return std::filesystem::path(analysis->GetPathName()).filename().string();
}

std::optional<std::string> CSorviView::GetPartName() const
{
    const CAnalysisFile* analysis = m_doc->GetAnalysis();
    if (!analysis)
        return std::nullopt;
    return analysis->m_partName;
}

std::optional<std::string> CSorviView::GetTitleName() const
{
    for (const std::unique_ptr<CViewComponent>& c : m_page)
        if (c && c->HasName()) {
            std::string name;
            c->GetName(name);
            return name;
        }
    return std::nullopt;
}

bool CSorviView::RequestPdfChain()
{
    // While a PDF is under way, or others wait, this one waits its turn, so that none cuts
    // another short; at its turn it starts at the document's first view then.
    CPdfQueue& queue = GetPdfQueue();
    const std::string pdf = PdfName().value_or("");
    if (!queue.Take(m_doc.get(), pdf)) {
        IViewFrame* frame = m_frame;
        CSorviDoc* doc = m_doc.get();
        queue.Ask(
            doc, DocumentRequester(), PdfRequestKind::Document,
            [frame, doc, self = this] {
                CSorviView* first = FirstDocumentView(frame, doc, self);
                if (first)
                    first->StartDocumentPdf();
                return first != nullptr;
            },
            pdf);
        return false;
    }
    ++m_doc->m_pdfOutputs;
    m_output.pdfPending = 1;
    m_output.pdfChain = true;
    m_carriesPdf = true;
    return true;
}

// --- Helpers ----------------------------------------------------------------------------------

void CSorviView::PostToSelf(int id)
{
    if (m_frame)
        m_frame->PostCommand(*this, id);
    else
        QMetaObject::invokeMethod(this, [this, id] { RunCommand(id); }, Qt::QueuedConnection);
}

std::vector<CSorviView*> CSorviView::DocumentViews() const
{
    if (!m_frame)
        return {const_cast<CSorviView*>(this)};
    std::vector<CSorviView*> views;
    for (IHostedView* v : m_frame->GetDocumentViews(m_doc.get()))
        if (auto* view = dynamic_cast<CSorviView*>(v))
            views.push_back(view);
    return views;
}

CSorviView* CSorviView::NextView() const
{
    const std::vector<CSorviView*> views = DocumentViews();
    for (size_t i = 0; i + 1 < views.size(); ++i)
        if (views[i] == this)
            return views[i + 1];
    return nullptr;
}

void CSorviView::ForEachComponent(const std::function<void(CViewComponent&)>& action)
{
    for (const std::unique_ptr<CViewComponent>& c : m_page)
        if (c)
            action(*c);
}

const void* CSorviView::DocumentRequester() const
{
    return m_frame ? static_cast<const void*>(m_doc.get()) : this;
}

void CSorviView::AskReportPdfTurn()
{
    m_doc->m_reportPdfTurn = CSorviDoc::ReportPdfTurn::Waiting;
    IViewFrame* frame = m_frame;
    CSorviDoc* doc = m_doc.get();
    GetPdfQueue().Ask(
        doc, DocumentRequester(), PdfRequestKind::ReportToCome,
        [frame, doc, self = this] { return TakeReportPdfTurn(frame, doc, self); }, PdfName().value_or(""));
}

bool CSorviView::TakeReportPdfTurn(IViewFrame* frame, CSorviDoc* doc, CSorviView* self)
{
    // Come while the pages still open: the report PDF is decided once they are.
    if (!doc->m_autoOutputTaken) {
        doc->m_reportPdfTurn = CSorviDoc::ReportPdfTurn::Held;
        return true;
    }
    doc->m_reportPdfTurn = CSorviDoc::ReportPdfTurn::None;
    CSorviView* first = FirstDocumentView(frame, doc, self);
    if (!first || first->m_output.pdfPending == 0 || !first->m_output.pdfChain)
        return false;
    first->RunReportPdf();
    return true;
}

void CSorviView::DropReportPdfTurn()
{
    CPdfQueue& queue = GetPdfQueue();
    if (m_doc->m_reportPdfTurn == CSorviDoc::ReportPdfTurn::Held)
        queue.Ended(m_doc.get());
    else if (m_doc->m_reportPdfTurn == CSorviDoc::ReportPdfTurn::Waiting)
        queue.Forget(DocumentRequester(), PdfRequestKind::ReportToCome);
    m_doc->m_reportPdfTurn = CSorviDoc::ReportPdfTurn::None;
}

void CSorviView::RunReportPdf()
{
    ++m_doc->m_pdfOutputs;
    m_carriesPdf = true;
    PostToSelf(ViewCommand::kFilePrintDirect);
}

void CSorviView::StartPagePdf()
{
    ++m_doc->m_pdfOutputs;
    m_output.pdfPending = 1;
    m_pdfAppend = true;
    m_carriesPdf = true;
    PostToSelf(ViewCommand::kFilePrintDirect);
}

void CSorviView::StartDocumentPdf()
{
    ++m_doc->m_pdfOutputs;
    m_output.pdfPending = 1;
    m_output.pdfChain = true;
    m_carriesPdf = true;
    PostToSelf(ViewCommand::kFilePrintDirect);
}

bool CSorviView::EndCarriedPdf()
{
    m_carriesPdf = false;
    const std::optional<std::string> name = PdfName();
    // PDF of This Page begins its job only as it prints: nothing of it was written.
    if (std::exchange(m_pdfAppend, false) || !name) {
        EndPdfOutput();
        return !name;
    }
    CPdfJob& job = GetPdfJob();
    const bool begun = job.IsOpen() && job.GetTarget() == *name;
    // The windows of the document that stay, and the first of them after this page.
    CSorviView* next = nullptr;
    bool othersStay = false;
    if (!m_doc->m_closing) {
        for (CSorviView* view : DocumentViews()) {
            if (view == this)
                continue;
            othersStay = true;
            if (view->m_place > m_place && (!next || view->m_place < next->m_place))
                next = view;
        }
    }
    if (next) {
        // The report PDF goes on past this page, as past a window closed ahead of it.
        HandOnPdfChain(next->m_output);
        next->m_output.automatic = m_output.automatic;
        next->m_carriesPdf = true;
        next->PostToSelf(ViewCommand::kFilePrintDirect);
        return true;
    }
    if (othersStay) {
        // The report's last window gone: the PDF holds the pages of the windows left.
        std::string reason;
        if (begun && !job.Commit(reason))
            ShowPdfNotWritten(*name, reason);
        EndPdfOutput();
        return true;
    }
    // The document closes: the pages printed so far are no report PDF, and a new file
    // replaces an earlier one only when complete (said as the document closes).
    if (begun)
        job.Abandon();
    EndPdfOutput();
    return true;
}

void CSorviView::OnCloseDocument()
{
    m_doc->m_closing = true;
}

void CSorviView::EndPdfOutput()
{
    if (m_doc->m_pdfOutputs > 0)
        --m_doc->m_pdfOutputs;
    GetPdfQueue().Ended(m_doc.get());
}

std::optional<std::string> CSorviView::PdfName() const
{
    const CAnalysisFile* analysis = m_doc ? m_doc->GetAnalysis() : nullptr;
    std::string name;
    if (!analysis || !MakePdfName(analysis->GetPathName(), name))
        return std::nullopt;
    return name;
}
