#pragma once
// CNominalView: one window of a math-file document, showing one section of its model
// on a page the size of the printed paper: the nominal curves, axes, title and the
// view's marks (CSection::DrawNominalPlot), with zoom and pan by mouse, a display list
// of point normals and per-point tolerances, printing, preview and PDF.
//
// The view is a scroll area whose widget is the page; outside the page it is grey.
// All positions it keeps (zoom box, click point) are page coordinates: the page widget
// scrolls, so its own coordinates are the page's.
//
// Ownership: the views of one document share it (std::shared_ptr<CNominalDoc>); each
// view owns its marks file (a CPlotMarksFile in the private temporary folder, deleted
// with the view). The frame (IViewFrame) is not owned and must outlive the view; a view
// without a frame (tests, a lone window) runs its posted commands at once instead.
//
// Unset: the plot mapping is invalid until the first screen paint (or after commands
// 22779 and 22782); the section index is -1 only when the document has no model.
#include <QScrollArea>
#include <memory>
#include <optional>
#include <string>

#include "report/DrawContext.h"
#include "report/PdfQueue.h"
#include "report/PlotMarks.h"
#include "report/PlotTransform.h"
#include "report/ViewFrame.h"

class CNominalDoc;
class CSection;
class QPainter;

// The paper of the default printer in millimetres (portrait: width below height).
struct PaperMillimetres {
    double width = 0.0;
    double height = 0.0;
};

// The view's page in screen pixels: the paper's inches times the ZoomScreen factor
// (0: 1/2, 1: 3/4, 2: 1, 3: 3/2, 4: 2, else 1) at the screen's pixels per inch, the two
// sides swapped for landscape printer settings; 800 x 1000 without a printer.
DrawSize NominalPageSize(const std::optional<PaperMillimetres>& paper, int zoomScreen, int logPixelsX,
                         int logPixelsY, bool landscape);

class CNominalView : public QScrollArea, public IHostedView {
public:
    // Command ids of the view (as in the menus).
    enum Command : int {
        kCmdClearMarks = 22779,
        kCmdResetZoom = 22782,
        kCmdDisplayList = 22809,
        kCmdNextWindow = 22810,
        kCmdPreviousWindow = 22811,
        kCmdPrintPdf = 22829,
        kCmdFilePrint = 57607,        // ID_FILE_PRINT
        kCmdFilePrintDirect = 57608,  // ID_FILE_PRINT_DIRECT
        kCmdFilePrintPreview = 57609, // ID_FILE_PRINT_PREVIEW
    };

    // The initial update: takes the document's next section index and, when sections
    // remain after it, posts a new window on the document to the frame.
    CNominalView(std::shared_ptr<CNominalDoc> doc, IViewFrame* frame, QWidget* parent = nullptr);
    ~CNominalView() override;

    // --- IHostedView ------------------------------------------------------------------
    QWidget* GetWidget() override { return this; }
    Kind GetKind() const override { return Kind::MathFile; }
    const void* GetDocumentKey() const override { return m_doc.get(); }
    std::string GetDocumentTitle() const override;
    // "<string 1105>_<section name>" while the index names a section.
    std::optional<std::string> GetTitleName() const override;
    // The view of the document's next section; null once every section has its view.
    IHostedView* CreateNextView() override;
    bool HandlesCommand(int id) const override;
    bool IsCommandEnabled(int id) const override;
    void RunCommand(int id) override;
    bool RequestPdfChain() override;

    // Page size again (settings or printer changed) and the frame shrunk to it.
    void OnUpdate() override;
    void OnCloseDocument() override;

    // --- What the window shows and keeps ------------------------------------------------
    const CNominalDoc& GetDocument() const { return *m_doc; }
    int GetSectionIndex() const { return m_sectionIndex; }
    // Null when the index is outside the model's sections.
    const CSection* GetSection() const;
    DrawSize GetPageSize() const { return m_pageSize; }
    const CPlotTransform& GetPlotTransform() const { return m_map; }
    const std::string& GetMarksPath() const { return m_marks.GetPath(); }
    bool IsPdfPending() const { return m_pdfPending != 0; }
    bool IsPdfChain() const { return m_pdfChain; }
    // The page widget, which takes the mouse.
    QWidget* GetPageWidget() const { return m_page; }

    // The printer drawing of the section into the painter's device (a printer, a
    // preview page or a PDF sheet): the printable area less its margin.
    void PrintSection(QPainter& painter);

protected:
    void showEvent(QShowEvent* event) override;

private:
    class CPage;
    friend class CPage;

    // Page size, frame shrinking and the first scroll position.
    void SetPageSize();
    void ShrinkFrameToPage();
    void ScrollToPageCentre();

    // The screen drawing (CPage::paintEvent).
    void PaintPage(QPainter& painter);
    // Mouse, page coordinates (NominalViewMouse.cpp).
    void OnLButtonDown(DrawPoint point);
    void OnMouseMove(DrawPoint point, bool leftDown);
    void OnLButtonUp(DrawPoint point);
    void OnRButtonDown(DrawPoint point, bool leftDown, bool control);
    void OnRButtonUp(DrawPoint point, bool control);
    void EndZoomBox(DrawPoint point);
    void ClickZoom();
    void Pan(DrawPoint release);
    DrawRect OrderedZoomBox() const;

    // Display list (NominalViewMarks.cpp): appended to the marks file.
    void WriteDisplayList();

    // Printing (NominalViewPrint.cpp).
    void Print(bool preview);
    void PrintDirect();
    // The PDF of the direct print (carried: the output was handed to this view and goes
    // on with the next); true when the chain was handed on to the next view.
    bool PrintPdf(bool carried);
    void PrintOnDefaultPrinter();
    CNominalView* NextViewOfDocument() const;
    void PostCommandToView(CNominalView& view, int id);
    // The program writes one PDF at a time (report/PdfQueue.h): the PDF of this view, or of
    // the document from its first view, once its turn has come. The document asks for
    // the document's PDF (this view alone without a frame).
    void StartPdf(bool chain);
    const void* DocumentRequester() const;
    // The PDF output this view carried, its section not printed yet, when the view goes:
    // while other windows of the document stay, a chain goes on to the next of them (or,
    // this the last, the PDF of the sections printed is put in place); when the document
    // closes, the PDF cannot be completed: it is dropped, a PDF of that name from an
    // earlier run is left as it was (said as the document closes). False when this window
    // alone takes with it a PDF asked for (its section's own, not yet begun).
    bool EndCarriedPdf();
    // The PDF named after the math file, when it has one.
    std::optional<std::string> PdfName() const;
    // The view goes with its document: no other window of it stays.
    bool DocumentCloses() const;
    // Says that the math file's PDF is not written, for that reason, naming it by its whole
    // path: once as the document closes, with a PDF of it asked for (holding the program's
    // PDF queue or waiting in it) and not written, begun (11220) or not (waiting its turn);
    // and when a window goes with its own PDF not yet begun. The trace log always.
    void SayPdfNotWritten(const PdfNotWrittenReason& reason);

    std::shared_ptr<CNominalDoc> m_doc;
    IViewFrame* m_frame;
    QWidget* m_page;  // a CPage, owned by the scroll area

    bool m_rubberBand = false;       // a zoom box is being dragged
    DrawRect m_zoomBox;              // anchor (left, top), corner (right, bottom)
    DrawRect m_pageRect;             // (0, 0, page width, page height), set by each paint
    DrawSize m_pageSize{800, 1000};
    bool m_zoomPending = false;
    bool m_clickPending = false;
    bool m_rightArmed = false;
    DrawPoint m_clickPoint;
    CPlotTransform m_map;
    CPlotMarksFile m_marks;
    // 0 none; 1 a new PDF; 2 the next page of the PDF a chain's earlier view began.
    int m_pdfPending = 0;
    // The PDF goes on to the next view; ends with the chain (handed on, or ended here).
    bool m_pdfChain = false;
    // A PDF output under way was handed to this view's next print.
    bool m_carriesPdf = false;
    int m_sectionIndex = -1;
    bool m_laidOut = false;  // the first show has shrunk the frame and scrolled
};

// Opens the math file at path as a math-file document and makes its first view, which
// shows section 1. The frame puts the returned view into a child window at once (it
// owns it from then on); the view has already posted a new window on the document when
// the model has more sections, and each further view made by CreateNextView posts
// again until every section has its window. A file that cannot be read gives no view
// (message 10156); a file that gives no sections shows the reader's error text and
// still opens its single empty view.
std::unique_ptr<CNominalView> OpenMathFileViews(const std::string& path, IViewFrame* frame);
