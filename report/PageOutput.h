#pragma once
// What a report page view does with its page beyond showing it: taking its components
// from the document, the automatic output after its first complete drawing, the page
// count on paper, and the direct print on the default printer or into the report PDF.
// The page views of the application and the unattended run share these functions; the
// view keeps a PageOutputState and posts the print command where the functions say so.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QSizeF>

#include "report/DrawContext.h"
#include "report/PageRender.h"
#include "report/ViewComponent.h"

class CSorviDoc;
class IPageView;
class QPainter;

using PageComponents = std::vector<std::unique_ptr<CViewComponent>>;

// The output fields of a page view.
struct PageOutputState {
    bool autoOutputDone = false;  // the first complete drawing that was ready has run
    int pdfPending = 0;           // the next direct print goes to the report PDF
    bool pdfChain = false;        // after this page's PDF output the next view follows
    int printPageCount = 1;       // sheets the page needs on paper
};

struct TakenPage {
    bool formPlot = false;   // a component of the page is a form plot
    bool moreFollow = false; // components remain: another page view is to open
    bool lastPage = false;   // this is the report's last page (drawn at once)
    bool emptyDocument = false;  // the document had no components: it closes again
};

// Takes one page's components from the front of the document's list into page, up to
// the page break, which is deleted. Each taken component gets the owner view and the
// document. The components after the break stay in the document for the next view.
TakenPage TakePageComponents(CSorviDoc& doc, PageComponents& page, IPageView* owner);

// Whether a page without a window asks for automatic output after its first complete
// drawing (the ready of TakeAutoOutput). A component in mode 1 asks whatever a drawing
// finds; one in mode 2 asks only when its complete drawing finds something out of
// tolerance, which the matrix tells without drawing (UpdateAutoOutputUndrawn). Only a page
// where a drawing alone can tell is drawn, once, on a screen image of the page's size at
// 96 dpi, as a page view would draw it; nothing shows that image.
bool PageAsksForOutput(ComponentList page);

// Which view is to receive the direct print command after an automatic output step.
enum class AutoOutputStart { None, ThisView, FirstView };

// The automatic output after a complete drawing that found ready components (ready);
// first is the output state of the document's first view (state itself for that view).
// AutoPDF 0: the page is to be printed directly (ThisView). AutoPDF on: the report PDF
// chain always starts at the first view, so that it holds every page: a ready first view
// starts it itself; a later ready view starts it there when it has not started yet
// (FirstView: a first page that never asks for output, such as the zone-form summary,
// would otherwise leave the report without a PDF). At most once per view.
AutoOutputStart TakeAutoOutput(PageOutputState& state, bool ready, PageOutputState& first);

// The printed page rectangle of a printing context: the drawable area less a margin of
// max(HORZRES, VERTRES) / 33 on every side.
DrawRect PrintPageRect(const CDrawContext& dc);
// Sheets the page needs: the largest GetPageCount after the layout pass on the print
// rectangle (at least 1).
int CountPrintPages(CDrawContext& dc, ComponentList page);

struct DirectPrintOutcome {
    bool handOn = false;      // the next view prints into the same PDF: HandOnPdfChain, then post
    bool pdfFailed = false;   // a PDF asked for was not made; the message is shown
    bool notPrinted = false;  // a printer page was not printed; the message is shown
    std::string written;      // the report PDF put in place by this page (the chain's end)
};

// The direct print of one page view (the print command without a dialog): with PDF
// pending, the page with all its sheets into the report PDF named after the document's
// analysis file (a chain's first page begins the file, its last page puts it in place);
// otherwise the page on the default printer. hasNextView: a later view of the same
// document exists.
DirectPrintOutcome PrintPageDirect(CSorviDoc* doc, PageOutputState& state, ComponentList page,
                                   bool hasNextView);
// The Title of the report PDF: the analysis file it reports on.
std::string ReportPdfTitle(const CSorviDoc* doc);

// The next view of a PDF chain: PDF pending and chain set; it then gets the print command.
void HandOnPdfChain(PageOutputState& next);

// Draws all sheets of a page through RenderPage (index 1, sheet numbers 1..n);
// nextSheet gives the painter of each new sheet (null stops). Sets
// state.printPageCount and returns the sheets drawn.
int PrintPageSheets(PageOutputState& state, ComponentList page, const std::function<QPainter*()>& nextSheet);

// The page size in screen pixels at zoom percent, as the page view lays it out: the
// paper printing uses (Print Setup's, else printerPaper, the default printer's in its own
// orientation, in millimetres, else Letter, as the PDF) at the screen's resolution,
// turned by the print orientation. Without a printer the page is still the PDF's paper,
// so that zooming changes it.
DrawSize ScreenPageSizeFor(std::optional<QSizeF> printerPaper, int zoom, int logPixelsX, int logPixelsY);
// The same with the default printer's paper.
DrawSize ScreenPageSize(int zoom, int logPixelsX, int logPixelsY);
