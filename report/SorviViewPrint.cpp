// The report page view's printing: the print dialog, the direct print (default printer
// or the report PDF and its chain to the next view), the print preview and the PDF of
// the current page. Every sheet is drawn through RenderPage, as on the screen.
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <utility>

#include "geometry/Settings.h"
#include "platform/Messages.h"
#include "report/PdfJob.h"
#include "report/PdfQueue.h"
#include "report/PrinterDefaults.h"
#include "report/QtDrawContext.h"
#include "report/SorviDoc.h"
#include "report/SorviView.h"
#include "report/ViewCommands.h"
#include "report/ViewDialogs.h"

namespace {

// A printer on the default printer (when there is one) in the application's orientation.
std::unique_ptr<QPrinter> MakePrinter()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    auto printer = info.isNull() ? std::make_unique<QPrinter>(QPrinter::HighResolution)
                                 : std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    if (GetPrinterPaper().isValid())
        printer->setPageSize(GetPrinterPaper());
    printer->setPageOrientation(PrintOrientation());
    return printer;
}

}  // namespace

bool CSorviView::PrintOn(QPrinter& printer)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    int count;
    {
        CQtDrawContext dc(painter, DeviceKind::Printer);
        count = BeginPrinting(dc);
    }
    // Printing stops after the page's last sheet, whatever range was asked for.
    const int from = std::max(printer.fromPage(), 1);
    const int to = printer.toPage() > 0 ? std::min(printer.toPage(), count) : count;
    for (int sheet = from; sheet <= to; ++sheet) {
        if (sheet > from && !printer.newPage())
            break;
        CQtDrawContext dc(painter, DeviceKind::Printer);
        DrawPrinted(dc, sheet);
    }
    return painter.end();
}

void CSorviView::OnFilePrint()
{
    m_output.pdfPending = 0;
    std::unique_ptr<QPrinter> printer = MakePrinter();
    if (GetViewDialogs().ChoosePrinter(*printer, this))
        PrintOn(*printer);
}

void CSorviView::OnFilePrintPreview()
{
    std::unique_ptr<QPrinter> printer = MakePrinter();
    // The preview shows the report PDF's sheets: its paper and the whole of it, without
    // the printer's margins (a page laid out inside them lost its frames and the last
    // footer line in the preview).
    QPageLayout layout = PdfPageLayout();
    layout.setMode(QPageLayout::FullPageMode);
    printer->setPageLayout(layout);
    printer->setFullPage(true);
    GetViewDialogs().ShowPrintPreview(*printer, [this](QPrinter* p) { PrintOn(*p); }, this);
}

void CSorviView::OnPrintToPdf()
{
    // While a PDF is written (the document's report PDF, one still to come as the report
    // opens, another document's or a math file's), or others wait, this page waits its
    // turn: so it is added after the report PDF's last page, never printed into a PDF
    // under way, nor written before the report PDF only to be replaced by it.
    GetPdfQueue().Ask(
        m_doc.get(), this, PdfRequestKind::Page,
        [this] {
            StartPagePdf();
            return true;
        },
        PdfName().value_or(""));
}

void CSorviView::OnFilePrintDirect()
{
    const bool append = std::exchange(m_pdfAppend, false);
    // The PDF output handed to this view ends with this print (PDF of this page; the
    // report PDF unless this page hands it on).
    const bool carried = std::exchange(m_carriesPdf, false);
    const bool handedOn = PrintDirect(append, carried);
    if (carried && !handedOn)
        EndPdfOutput();
}

bool CSorviView::PrintDirect(bool append, bool carried)
{
    CPdfJob& job = GetPdfJob();
    const std::optional<std::string> name = PdfName();
    // PDF of this page: its pages are added to the report PDF of an earlier output.
    if (m_output.pdfPending != 0 && append && name) {
        std::string reason;
        if (ReportPdfReplacesInput(m_doc.get(), *name)) {
            m_output.pdfPending = 0;
            return false;
        }
        if (!job.Begin(*name, reason, true, ReportPdfDocument(m_doc.get()))) {
            m_output.pdfPending = 0;
            ShowPdfNotWritten(*name, reason);
            return false;
        }
    }
    // The automatic output of a file named at start or handed over reports as the rest
    // of that run did: in the notice window, never in a box that waits for a click.
    const bool automatic = std::exchange(m_output.automatic, false);
    const CUnattendedMessages unattended(automatic && m_doc->IsUnattended());
    CSorviView* next = NextView();
    const DirectPrintOutcome outcome = PrintPageDirect(m_doc.get(), m_output, m_page, next != nullptr);
    m_sheetsCounted = true;
    if (outcome.handOn && next) {
        HandOnPdfChain(next->m_output);
        next->m_output.automatic = automatic;
        next->m_carriesPdf = carried;
        next->PostToSelf(ViewCommand::kFilePrintDirect);
        return true;
    }
    return false;
}
