/*
 * Shows one section of a math-file document on a white page widget inside a grey scroll area,
 * sized from the default printer's paper. Each view takes the document's next section index when
 * it is built and, while sections remain, posts a new window to the frame, so opening a file
 * spreads into one view per section. The inner page forwards painting and mouse events to the view
 * in page coordinates, and the frame's commands arrive through RunCommand. PDF output waits its
 * turn in the process-wide PDF queue, either as one page or as a chain across the document's
 * views. On destruction the view settles any PDF it asked for or carried and reports one that will
 * not be written.
 */
#include "app/mathview/NominalView.h"

#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPageSize>
#include <QPainter>
#include <QPrinterInfo>
#include <QScrollBar>
#include <QTimer>

#include "airfoil/Sorvi.h"
#include "app/mathview/NominalDoc.h"
#include "geometry/Settings.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "report/Closing.h"
#include "report/PdfQueue.h"
#include "report/PrinterDefaults.h"
#include "report/QtDrawContext.h"

// The page: paints through the view and hands the mouse to it in page coordinates.
class CNominalView::CPage : public QWidget {
public:
    // A white page filled by Qt stands out against the grey viewport around it.
    explicit CPage(CNominalView& view) : m_view(view)
    {
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, Qt::white);
        setPalette(pal);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        m_view.PaintPage(painter);
    }
    // A right press also passes whether the left button is held and whether Ctrl is down; other
    // buttons are ignored.
    void mousePressEvent(QMouseEvent* e) override
    {
        const DrawPoint p = At(e);
        if (e->button() == Qt::LeftButton)
            m_view.OnLButtonDown(p);
        else if (e->button() == Qt::RightButton)
            m_view.OnRButtonDown(p, e->buttons() & Qt::LeftButton, e->modifiers() & Qt::ControlModifier);
    }
    void mouseMoveEvent(QMouseEvent* e) override { m_view.OnMouseMove(At(e), e->buttons() & Qt::LeftButton); }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        const DrawPoint p = At(e);
        if (e->button() == Qt::LeftButton)
            m_view.OnLButtonUp(p);
        else if (e->button() == Qt::RightButton)
            m_view.OnRButtonUp(p, e->modifiers() & Qt::ControlModifier);
    }
    // A double click does nothing (and is no second press).
    void mouseDoubleClickEvent(QMouseEvent*) override {}

private:
    // The page widget scrolls as a whole, so its own coordinates are page coordinates; the
    // floating position is rounded to whole pixels.
    static DrawPoint At(const QMouseEvent* e)
    {
        const QPoint p = e->position().toPoint();
        return {p.x(), p.y()};
    }

    CNominalView& m_view;
};

// --- Page size -------------------------------------------------------------------------------

DrawSize NominalPageSize(const std::optional<PaperMillimetres>& paper, int zoomScreen, int logPixelsX,
                         int logPixelsY, bool landscape)
{
    // Without printer paper the page falls back to a fixed 800 x 1000 pixels.
    if (!paper)
        return {800, 1000};
    double factor = 1.0;
    // ZoomScreen 2, like any unknown value, keeps a factor of 1. For example, A4 paper (210 x 297
    // mm) at zoom 2 and 96 dpi gives 8.27 x 11.69 inches, which truncates to 793 x 1122 pixels.
    switch (zoomScreen) {
    case 0:
        factor = 0.5;
        break;
    case 1:
        factor = 0.75;
        break;
    case 3:
        factor = 1.5;
        break;
    case 4:
        factor = 2.0;
        break;
    default:
        break;
    }
    const double w = paper->width / 25.4 * factor;
    const double h = paper->height / 25.4 * factor;
    // In landscape the paper height becomes the page width, so the same A4 page at 96 dpi is 1122
    // x 793.
    if (landscape)
        return {static_cast<int>(logPixelsY * h), static_cast<int>(logPixelsX * w)};
    return {static_cast<int>(logPixelsX * w), static_cast<int>(logPixelsY * h)};
}

namespace {

std::optional<PaperMillimetres> DefaultPrinterPaper()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    // A missing default printer, or one without a valid default page size, gives no paper and so
    // the fallback size.
    if (info.isNull() || !info.defaultPageSize().isValid())
        return std::nullopt;
    const QSizeF mm = info.defaultPageSize().size(QPageSize::Millimeter);
    return PaperMillimetres{mm.width(), mm.height()};
}

} // namespace

// --- Construction ----------------------------------------------------------------------------

CNominalView::CNominalView(std::shared_ptr<CNominalDoc> doc, IViewFrame* frame, QWidget* parent)
    : QScrollArea(parent), m_doc(std::move(doc)), m_frame(frame), m_page(new CPage(*this))
{
    // Outside the page the view is grey.
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Window, QColor(0x77, 0x77, 0x77));
    viewport()->setPalette(pal);
    viewport()->setBackgroundRole(QPalette::Window);
    viewport()->setAutoFillBackground(true);
    setWidgetResizable(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWidget(m_page);

    // Without a model the section index stays -1 and no further window is posted.
    if (const CSorvi* model = m_doc->GetModel()) {
        m_sectionIndex = m_doc->TakeNextViewIndex();
        // With 3 sections, the first view takes 0 and posts (0 < 2), the second takes 1 and posts,
        // and the third takes 2 and stops.
        if (m_sectionIndex < model->GetSectionCount() - 1 && m_frame)
            m_frame->PostNewWindow(*this);
    }
    // This must come before the resize below, which reads m_pageSize.
    SetPageSize();
    // Large enough for the page where the frame does not size it.
    resize(m_pageSize.cx + 2 * frameWidth(), m_pageSize.cy + 2 * frameWidth());
}

CNominalView::~CNominalView()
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
    // The reason is read before the queue forgets this window's requests and before a carried PDF
    // ends, because both steps change what the reason would find.
    const PdfNotWrittenReason reason = ClosingReason(m_doc.get(), PdfName(), documentCloses);
    bool unwritten = GetPdfQueue().ForgetClosing(m_doc.get(), this, documentCloses);
    // A carried PDF that this window takes with it also counts as unwritten.
    if (m_carriesPdf)
        unwritten = !EndCarriedPdf() || unwritten;
    // When only this window goes, the short-circuit leaves the document's once-only flag
    // untouched; when the document closes, only the first closing view to get here says it.
    if (unwritten && (!documentCloses || m_doc->FirstUnwrittenPdfSaying()))
        SayPdfNotWritten(reason);
}

bool CNominalView::DocumentCloses() const
{
    // A view without a frame knows of no other window, so its going closes the document.
    if (m_doc->IsClosing() || !m_frame)
        return true;
    // Any other hosted view with the same document key keeps the document open.
    for (IHostedView* view : m_frame->GetDocumentViews(GetDocumentKey()))
        if (view != static_cast<const IHostedView*>(this))
            return false;
    return true;
}

const CSection* CNominalView::GetSection() const
{
    const CSorvi* model = m_doc->GetModel();
    return model ? model->GetSection(m_sectionIndex) : nullptr;
}

std::string CNominalView::GetDocumentTitle() const { return m_doc->GetTitle(); }

std::optional<std::string> CNominalView::GetTitleName() const
{
    const CSection* section = GetSection();
    if (!section)
        return std::nullopt;
    return FormatText("%s_%s", FormatMessage(1105).c_str(), section->GetName().c_str());
}

IHostedView* CNominalView::CreateNextView()
{
    const CSorvi* model = m_doc->GetModel();
    // The counter holds the last index taken. With 3 sections, a counter of 2 means every section
    // already has a view.
    if (!model || m_doc->GetViewCounter() >= model->GetSectionCount() - 1)
        return nullptr;
    // The new view takes its own index in its constructor and may post another window itself.
    return new CNominalView(m_doc, m_frame);
}

// --- Page and frame --------------------------------------------------------------------------

void CNominalView::SetPageSize()
{
    const int zoom = GetSettingInt("Sorvi", "ZoomScreen", 2);
    m_pageSize = NominalPageSize(DefaultPrinterPaper(), zoom, logicalDpiX(), logicalDpiY(), IsLandscapePaper());
    m_page->setFixedSize(m_pageSize.cx, m_pageSize.cy);
}

void CNominalView::ShrinkFrameToPage()
{
    // The child window around the view is resized if there is one, otherwise the view itself.
    QWidget* frame = parentWidget() ? parentWidget() : this;
    // A maximised or tabbed child window keeps the frame's size.
    if (frame->isMaximized() || (frame != this && !qobject_cast<QMdiSubWindow*>(frame)))
        return;
    // The extra is everything the frame adds around the viewport. boundedTo only shrinks, so a
    // frame smaller than the page keeps its size and scrolls.
    const QSize extra = frame->size() - viewport()->size();
    const QSize fit(m_pageSize.cx + extra.width(), m_pageSize.cy + extra.height());
    const QSize shrunk = frame->size().boundedTo(fit);
    if (shrunk != frame->size())
        frame->resize(shrunk);
}

void CNominalView::ScrollToPageCentre()
{
    const int dx = m_pageSize.cx - viewport()->width();
    const int dy = m_pageSize.cy - viewport()->height();
    // The view only scrolls when the page overflows the viewport, placing the middle of the page
    // in view.
    if (dx > 0 || dy > 0) {
        horizontalScrollBar()->setValue(dx / 2);
        verticalScrollBar()->setValue(dy / 2);
    }
}

void CNominalView::showEvent(QShowEvent* event)
{
    QScrollArea::showEvent(event);
    // Only the first show lays out; later shows keep the user's size and scroll position.
    if (m_laidOut)
        return;
    m_laidOut = true;
    // After the frame has laid its child window out.
    QTimer::singleShot(0, this, [this] {
        ShrinkFrameToPage();
        ScrollToPageCentre();
    });
}

void CNominalView::OnUpdate()
{
    SetPageSize();
    ShrinkFrameToPage();
}

// --- Screen drawing --------------------------------------------------------------------------

void CNominalView::PaintPage(QPainter& painter)
{
    const CSection* section = GetSection();
    if (!section)
        return;
    DeviceCaps caps = DeviceCapsOf(*m_page);
    CQtDrawContext dc(painter, DeviceKind::Screen, caps);
    // The page rectangle is recomputed from the current page size on every paint.
    m_pageRect = {0, 0, m_pageSize.cx, m_pageSize.cy};
    dc.SelectPen(CDrawPen{1, MakeDrawColor(0, 0, 0)});
    dc.SelectBrush(CDrawBrush{MakeDrawColor(255, 255, 255)});
    dc.Rectangle(m_pageRect);
    dc.SetClipRect(m_pageRect);
    const std::string& marks = m_marks.GetPath();
    // The marks file is replayed inside the plot. m_map stays invalid until a paint such as this
    // one.
    section->DrawNominalPlot(dc, m_pageRect, m_zoomPending, m_zoomBox, m_clickPending, m_clickPoint, m_map,
                             &marks);
    dc.ClearClip();

    // The dotted zoom box is drawn after the clip is cleared, only while dragging and only when
    // the box has positive width and height.
    if (m_rubberBand) {
        const DrawRect box = OrderedZoomBox();
        if (box.Width() > 0 && box.Height() > 0) {
            painter.save();
            // A pen width of 0 draws a cosmetic one-pixel line.
            painter.setPen(QPen(Qt::black, 0, Qt::DotLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(QRect(box.left, box.top, box.Width(), box.Height()));
            painter.restore();
        }
    }
}

// --- Commands --------------------------------------------------------------------------------

bool CNominalView::HandlesCommand(int id) const
{
    switch (id) {
    case kCmdClearMarks:
    case kCmdResetZoom:
    case kCmdDisplayList:
    case kCmdNextWindow:
    case kCmdPreviousWindow:
    case kCmdPrintPdf:
    case kCmdFilePrint:
    case kCmdFilePrintDirect:
    case kCmdFilePrintPreview:
        return true;
    default:
        return false;
    }
}

// Every command the view handles is enabled at all times.
bool CNominalView::IsCommandEnabled(int id) const { return HandlesCommand(id); }

void CNominalView::RunCommand(int id)
{
    switch (id) {
    case kCmdClearMarks:
        // Deleting the marks and invalidating the mapping makes the next paint start from an
        // unzoomed plot with no marks.
        m_marks.Delete();
        m_map.Invalidate();
        m_zoomPending = false;
        m_page->update();
        break;
    case kCmdResetZoom:
        // This is the same reset without losing the marks.
        m_map.Invalidate();
        m_zoomPending = false;
        m_page->update();
        break;
    case kCmdDisplayList:
        // The list is appended to the marks file, and the repaint replays it.
        WriteDisplayList();
        m_page->update();
        break;
    case kCmdNextWindow:
        if (m_frame)
            m_frame->PostNextWindow();
        break;
    case kCmdPreviousWindow:
        if (m_frame)
            m_frame->PostPreviousWindow();
        break;
    case kCmdPrintPdf:
        // While another PDF is written, or others wait, this one waits its turn.
        GetPdfQueue().Ask(
            m_doc.get(), this, PdfRequestKind::Page,
            [this] {
                // The queue calls this when the turn comes; the PDF is of this view's page alone,
                // not a chain.
                StartPdf(false);
                return true;
            },
            PdfName().value_or(""));
        break;
    case kCmdFilePrint:
        // A plain print drops any pending PDF so the output goes to the printer; preview leaves it
        // as it is.
        m_pdfPending = 0;
        Print(false);
        break;
    case kCmdFilePrintPreview:
        Print(true);
        break;
    case kCmdFilePrintDirect:
        PrintDirect();
        break;
    default:
        break;
    }
}

bool CNominalView::RequestPdfChain()
{
    CPdfQueue& queue = GetPdfQueue();
    const std::string pdf = PdfName().value_or("");
    // If the turn is not free, the document's request waits in the queue, and false tells the
    // caller nothing started here.
    if (!queue.Take(m_doc.get(), pdf)) {
        IViewFrame* frame = m_frame;
        const CNominalDoc* doc = m_doc.get();
        queue.Ask(
            doc, DocumentRequester(), PdfRequestKind::Document,
            [frame, doc, self = this] {
                // The first view is looked up only when the turn comes, and the callback returns
                // false when none is left.
                CNominalView* first = FirstDocumentView(frame, doc, self);
                if (first)
                    first->StartPdf(true);
                return first != nullptr;
            },
            pdf);
        return false;
    }
    // The turn is taken: this view begins a new PDF as the head of a chain and carries the output.
    m_pdfPending = 1;
    m_pdfChain = true;
    m_carriesPdf = true;
    return true;
}

void CNominalView::StartPdf(bool chain)
{
    m_pdfPending = 1;
    if (chain)
        m_pdfChain = true;
    m_carriesPdf = true;
    // The print runs as a posted direct print, or at once when there is no frame.
    PostCommandToView(*this, kCmdFilePrintDirect);
}

const void* CNominalView::DocumentRequester() const
{
    // With a frame, the document pointer names the requester, so the request belongs to the
    // document rather than to one view.
    return m_frame ? static_cast<const void*>(m_doc.get()) : this;
}

void CNominalView::PostCommandToView(CNominalView& view, int id)
{
    if (m_frame)
        m_frame->PostCommand(view, id);
    else
        view.RunCommand(id);
}

// --- Opening a math file ---------------------------------------------------------------------

std::unique_ptr<CNominalView> OpenMathFileViews(const std::string& path, IViewFrame* frame)
{
    auto doc = std::make_shared<CNominalDoc>();
    // An unreadable file gives a message and no view.
    if (!doc->Load(path)) {
        ShowMessage(10156, {path});
        return nullptr;
    }
    const CSorvi* model = doc->GetModel();
    // A file with no sections shows the reader's error text but still opens its single empty view.
    if (model->GetSectionCount() == 0)
        ShowMessage(11630, {path, model->GetErrorText()});
    return std::make_unique<CNominalView>(std::move(doc), frame);
}
