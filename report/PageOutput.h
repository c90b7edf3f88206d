#pragma once
// What a report page view does with its page beyond showing it: taking its components
// from the document, the report's automatic output once all its pages are taken, the page
// count on paper, and the direct print on the default printer or into the report PDF.
// The page views of the application and the unattended run share these functions; the
// view keeps a PageOutputState and posts the print command where the functions say so.
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <QSizeF>

#include "report/DrawContext.h"
#include "report/PageRender.h"
#include "report/ViewComponent.h"

class CSorviDoc;
class IPageView;
class QPainter;
struct PdfDocument;

using PageComponents = std::vector<std::unique_ptr<CViewComponent>>;

// The output fields of a page view.
struct PageOutputState {
    bool autoOutputDone = false;  // the page's automatic output has been taken
    int pdfPending = 0;           // the next direct print goes to the report PDF
    bool pdfChain = false;        // after this page's PDF output the next view follows; ends
                                  // with the chain (handed on, or the chain ends here)
    int printPageCount = 1;       // sheets the page needs on paper
    bool automatic = false;       // the next direct print is the report's automatic output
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

// Whether a page asks for automatic output (the ready of TakeAutoOutput), without a
// window. A component in mode 1 asks whatever a drawing
// finds; one in mode 2 asks only when its complete drawing finds something out of
// tolerance, which the matrix tells without drawing (UpdateAutoOutputUndrawn). Only a page
// where a drawing alone can tell is drawn, once, on a screen image of the page's size at
// 96 dpi, as a page view would draw it; nothing shows that image.
bool PageAsksForOutput(ComponentList page);

// Which view is to receive the direct print command after an automatic output step.
enum class AutoOutputStart { None, ThisView, FirstView };

// The automatic output of one page (ready: a component of it asks for output); first is the output state of the document's first view (state itself for that view).
// AutoPDF 0: the page is to be printed directly (ThisView). AutoPDF on: the report PDF
// chain always starts at the first view, so that it holds every page: a ready first view
// starts it itself; a later ready view starts it there when it has not started yet
// (FirstView: a first page that never asks for output, such as the zone-form summary,
// would otherwise leave the report without a PDF). At most once per view.
AutoOutputStart TakeAutoOutput(PageOutputState& state, bool ready, PageOutputState& first);

// One page view of a report in its automatic output: its output state and its page.
struct ReportPageOutput {
    PageOutputState* state;
    ComponentList page;
};

struct ReportAutoOutput {
    std::vector<size_t> posted;  // the pages that get the direct print command, in order
    bool noPrinter = false;      // they were to be printed and there is no printer: said once
};

// The automatic output of a report once all its pages are taken (the end of its run),
// the same whichever way its analysis file came (named at start, handed over, opened
// from the File menu, or sorvi-batch): pages in the document's order, each asking or not
// as PageAsksForOutput finds, TakeAutoOutput deciding in that order. The pages posted are
// marked automatic. Pages that would be printed on paper while there is no printer are
// not posted: the run says so once (message 10974) instead of once for every page.
ReportAutoOutput TakeReportAutoOutput(std::span<const ReportPageOutput> pages, const CSorviDoc* doc);

// While it lives, and when on, messages go where those of an unattended run go (the
// write-outputs flag is set, as while the file was opened: the notice window, standard
// error and the trace log rather than a box); the flag is restored after.
class CUnattendedMessages {
public:
    explicit CUnattendedMessages(bool on);
    ~CUnattendedMessages();
    CUnattendedMessages(const CUnattendedMessages&) = delete;
    CUnattendedMessages& operator=(const CUnattendedMessages&) = delete;

private:
    unsigned char m_saved;
};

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
// What the report PDF is of: the analysis file it reports on (its Title names it).
PdfDocument ReportPdfDocument(const CSorviDoc* doc);
// True, with message 10981 said, when the report PDF name would replace an input of the
// document's analysis (an analysis file or recipe named like the PDF): it is not written.
bool ReportPdfReplacesInput(const CSorviDoc* doc, const std::string& name);
// Says that the report PDF name is not written for reason, naming it by its whole path:
// that a PDF of that name from an earlier run is left as it was only when there is one
// (10971, else 10973).
void ShowPdfNotWritten(const std::string& name, const std::string& reason);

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
