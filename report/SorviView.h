#pragma once
// CSorviView: the window of one report page. The analysis document holds the components
// of all pages in one list, pages closed by page breaks; each page view takes one page
// from the front of that list when it is made and, while components remain, asks the
// frame for another window on the same document (which takes the next page). The view
// lays its components out on a page of the default printer's paper size, paints them
// through RenderPage on the screen, a printer, the print preview and the report PDF
// alike; once the report's last page is taken, the view of that page starts the report's
// automatic output, whether or not a page was ever shown.
//
// Ownership: the view owns the components of its page and shares the document with the
// other views of it (the document lives while one of its windows is open). The frame is
// not owned; it outlives its views. Without a frame (null) the view posts its commands
// to itself and has no other views.
//
// Screen geometry: the page is a widget inside the scroll area, one pixel per page
// pixel; the components are placed on the paper-sized page, and the widget grows below
// it for components that end below the paper. The area around a page smaller than the
// window is grey (0x777777). Mouse points given to the components are window client
// coordinates with the scroll position beside them (their sum is the page position).
//
// PDF output: the program writes one PDF at a time (report/PdfQueue.h). A PDF of the
// document going from view to view, or one page's own PDF, holds the program's PDF job
// until it is written; PDF requests made meanwhile, of any document or math file, and
// those made after a report opening with AutoPDF on asked for its report PDF, wait and
// start in the order they came. The view a PDF output is handed to carries it. A carrier
// that goes before it prints while other windows of the document stay hands the report
// PDF on to the next of them (or, the last, puts it in place), as the chain passes a
// window closed ahead of it; when the document closes, the report PDF cannot be completed:
// it is dropped, a PDF of that name from an earlier run is left as it was, and that is
// said (the trace log always). So is every PDF asked for that is not begun when its
// document closes (the report PDF still to come as the pages open or waiting its turn,
// PDF of the Document, PDF of This Page), or when the window it was to come from closes.
//
// Opening a report: OpenReportView makes the document's first view; the frame puts it
// into a child window. That view posts ID_WINDOW_NEW (IViewFrame::PostNewWindow) when
// more pages follow, and the frame answers with CreateNextView, whose view does the
// same, until the pages run out. A document without components posts ID_FILE_CLOSE.
#include <QScrollArea>
#include <QSizeF>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "report/PageOutput.h"
#include "report/PageView.h"
#include "report/PdfQueue.h"
#include "report/ViewFrame.h"

class CSorviDoc;
class QPrinter;
class CPageCanvas;

class CSorviView : public QScrollArea, public IPageView, public IHostedView {
public:
    // Takes the document's next page at once (the initial update).
    CSorviView(std::shared_ptr<CSorviDoc> doc, IViewFrame* frame, QWidget* parent = nullptr);
    ~CSorviView() override;

    CSorviDoc* GetDocument() const { return m_doc.get(); }
    const std::shared_ptr<CSorviDoc>& GetSharedDocument() const { return m_doc; }
    ComponentList GetComponents() const { return m_page; }

    // --- Page geometry --------------------------------------------------------------
    // Recomputes the scroll size from the paper and the zoom (sent to every view of the
    // document by the zoom commands, to every view after the settings sheet's OK); no
    // ZoomScreen. The page is drawn again at once, whatever the paint rule.
    void OnUpdate() override;
    // The page size in screen pixels: the default printer's paper at the window's
    // logical resolution, scaled by the zoom, turned by the application's printer
    // orientation; 800 x 1000 without a default printer. initial: the zoom is first set
    // from the ZoomScreen setting (only when there is a printer).
    DrawSize ComputePageSize(bool initial);
    // The current scroll size (the page widget's size): the page, and below it what the
    // components that end below the page need.
    DrawSize GetScrollSize() const;
    // The page the components are placed on: the paper at the zoom.
    DrawSize GetPageSize() const { return m_pageSize; }
    int GetZoom() const { return m_zoom; }
    // Sets the zoom percent without recomputing the page (OnUpdate does).
    void SetZoom(int percent) { m_zoom = percent; }
    bool HasFormPlot() const;

    // The default printer's paper in millimetres, in the printer's own orientation; none
    // without a default printer. Tests replace it (an empty function restores it).
    using PaperSource = std::function<std::optional<QSizeF>()>;
    static void SetPaperSource(PaperSource source);

    // --- Drawing ----------------------------------------------------------------------
    // One screen drawing of the page into painter (page coordinates), the paint rule
    // first: false when the rule left the page undrawn.
    bool DrawScreen(QPainter& painter);
    // One sheet on a printing context (printer, preview, PDF): the printed page
    // rectangle, index 1, the sheet number.
    void DrawPrinted(CDrawContext& dc, int sheet);
    // The report's automatic output (TakeReportAutoOutput over the document's views):
    // once per document, when the view of its last page is in its window; no drawing on
    // the screen starts it.
    void StartReportAutoOutput();
    // Counts the sheets on a printing context (the page count of printing).
    int BeginPrinting(CDrawContext& dc);
    // Prints all sheets of the page (within the printer's page range) on printer.
    bool PrintOn(QPrinter& printer);

    // --- State (read by the frame and the tests) ---------------------------------------
    int GetLabelMode() const { return m_labelMode; }
    int GetPlotMode() const { return m_plotMode; }
    bool IsFirstPaintDone() const { return m_firstPaint; }
    bool IsActive() const { return m_active; }
    const PageOutputState& GetOutputState() const { return m_output; }
    PageOutputState& GetOutputState() { return m_output; }

    // --- Commands -----------------------------------------------------------------------
    void OnFilePrint();
    void OnFilePrintDirect();
    void OnFilePrintPreview();
    void OnPrintToPdf();
    // Commands 22802 and 22832: a form-plot or alignment page of a chosen row, in a window of its own.
    void OnFormPlotPage();
    void OnAlignmentPage();

    // --- IPageView ----------------------------------------------------------------------
    void InvalidatePage() override;
    void InvalidatePageRect(const DrawRect& deviceRect) override;
    std::unique_ptr<CDrawContext> GetScreenContext() override;
    void ShowRubberBand(const DrawRect* clientRect) override;
    int GetPrintPageCount() const override { return m_sheetsCounted ? m_output.printPageCount : 0; }
    void RequestNewWindow() override
    {
        if (m_frame)
            m_frame->PostNewWindow(*this);
    }

    // --- IHostedView --------------------------------------------------------------------
    QWidget* GetWidget() override { return this; }
    Kind GetKind() const override { return Kind::Report; }
    const void* GetDocumentKey() const override { return m_doc.get(); }
    std::string GetDocumentTitle() const override;
    std::optional<std::string> GetPartName() const override;
    std::optional<std::string> GetTitleName() const override;
    IHostedView* CreateNextView() override;
    bool HandlesCommand(int id) const override;
    bool IsCommandEnabled(int id) const override;
    bool IsCommandChecked(int id) const override;
    void RunCommand(int id) override;
    bool RequestPdfChain() override;
    void OnActivateView(bool active) override;
    void OnCloseDocument() override;

    // Mouse events of the page widget: point in window client coordinates.
    enum class MouseEvent { LButtonDblClk, LButtonDown, LButtonUp, MouseMove, RButtonDown, RButtonUp };
    // Offers the event to the components in page order; true when one took it.
    bool ForwardMouse(MouseEvent event, unsigned keyFlags, DrawPoint point);
    // The scroll position in device pixels.
    DrawPoint GetScrollPosition() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    friend class CPageCanvas;

    // Runs id on this view after the current event (through the frame when there is one).
    void PostToSelf(int id);
    // The direct print's work (append: PDF of this page; carried: the output was handed to
    // this view, and goes on with the next); true when the report PDF was handed on to the
    // next view.
    bool PrintDirect(bool append, bool carried);
    // The views of the document in the frame's order (this view alone without a frame).
    std::vector<CSorviView*> DocumentViews() const;
    CSorviView* NextView() const;
    // A new page size; the scroll area is the page until a drawing finds more below it.
    void SetPageSize(DrawSize size);
    void SetScrollSize(DrawSize size);
    // The analysis's AUTOPLOT option; -1 without an analysis.
    int AutoPlotOption() const;
    bool AnyComponentReady() const;
    void ForEachComponent(const std::function<void(CViewComponent&)>& action);
    // The report PDF of this document, when it has one.
    std::optional<std::string> PdfName() const;
    // Who asks for the PDFs of the whole document in the program's PDF queue: the
    // document (this view alone without a frame).
    const void* DocumentRequester() const;
    // The turn of the report PDF that AutoPDF asks for as the report opens (or once it is
    // decided, AutoPDF having been off as it opened): asked; come (the start in the
    // queue): held while the pages still open, else the report PDF decided for the first
    // view starts (false: none was); dropped when it will not come.
    void AskReportPdfTurn();
    static bool TakeReportPdfTurn(IViewFrame* frame, CSorviDoc* doc, CSorviView* self);
    void DropReportPdfTurn();
    // Starts this view's PDF output now that its turn has come: the report PDF decided for
    // it, its page's own PDF, the PDF of the whole document from this (its first) view.
    void RunReportPdf();
    void StartPagePdf();
    void StartDocumentPdf();
    // The PDF output this view carried has ended: the next one in the queue starts.
    void EndPdfOutput();
    // The view goes while a PDF output was handed to it (its page not printed yet): false
    // when this window alone takes with it a PDF asked for (PDF of This Page not yet begun).
    bool EndCarriedPdf();
    // The view goes with its document: no other window of it stays.
    bool DocumentCloses() const;
    // Says that the report PDF is not written, for that reason, naming it by its whole path:
    // once as the document closes, with a PDF of it asked for (holding the program's PDF
    // queue or waiting in it) and not written, begun (11220) or not (its turn or its pages
    // to come); and when a window goes with a PDF that was to come from it.
    void SayPdfNotWritten(const PdfNotWrittenReason& reason);
    // The commands' own work.
    void Zoom(bool in);
    void EditPlotParameters();
    void ChooseThicknessIndex();
    void ShowFileProperties();
    void WriteResultFiles();

    std::shared_ptr<CSorviDoc> m_doc;
    IViewFrame* m_frame;
    CPageCanvas* m_canvas;  // owned by the scroll area
    PageComponents m_page;
    PageOutputState m_output;
    DrawSize m_pageSize{800, 1000};
    int m_labelMode = 0;
    int m_plotMode = 0;
    int m_currentPrintPage = 1;
    int m_zoom = 100;
    int m_place = 0;             // the view's place in the report's order (CSorviDoc::m_pageViews)
    bool m_firstPaint = false;
    bool m_active = false;
    bool m_formPlot = false;
    bool m_centred = false;      // the form-plot page was scrolled to its middle once
    bool m_sheetsCounted = false;
    bool m_redraw = false;       // the next screen drawing is made whatever the paint rule
    bool m_pdfAppend = false;    // the next PDF output adds to an existing file (PDF of this page)
    bool m_carriesPdf = false;   // a PDF output under way was handed to this view's next print
    bool m_takesAutoOutput = false;  // the report's automatic output is to follow from this view
    bool m_opensNext = false;    // the report's next page is to open from this view
    std::optional<DrawRect> m_rubberBand;  // client coordinates
};

// The first view of a freshly loaded report document (see above): it has taken the first
// page and, when more follow, posted the next window to the frame. The caller (the
// frame) puts it into a child window, which owns it.
std::unique_ptr<CSorviView> OpenReportView(std::shared_ptr<CSorviDoc> doc, IViewFrame* frame);
