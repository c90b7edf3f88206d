// The math-file view on paper: the printer drawing, print with its dialog, preview,
// the direct print on the default printer and the PDF of a view or of the chain over
// the document's views (one file named after the math file).
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <filesystem>
#include <utility>

#include "airfoil/Section.h"
#include "airfoil/Sorvi.h"
#include "app/mathview/NominalDoc.h"
#include "app/mathview/NominalView.h"
#include "geometry/Settings.h"
#include "platform/Folders.h"
#include "platform/Messages.h"
#include "report/PageOutput.h"
#include "report/PdfJob.h"
#include "report/PdfQueue.h"
#include "report/QtDrawContext.h"

namespace {

void SetPrinterOrientationFromSettings(QPrinter& printer)
{
    printer.setPageOrientation(GetSettingInt("Sorvi", "Orientation", 1) != 0 ? QPageLayout::Landscape
                                                                            : QPageLayout::Portrait);
}

// The PDF of the math file not written, named by its whole path: a PDF of that name from
// an earlier run is said to be left as it was only when there is one (a failed job leaves
// the target as it was).
void ShowMathPdfNotWritten(const std::string& name, const std::string& reason)
{
    std::error_code ec;
    ShowMessage(std::filesystem::is_regular_file(name, ec) ? 11634 : 11636, {PdfShownName(name), reason});
}

} // namespace

void CNominalView::PrintSection(QPainter& painter)
{
    const CSection* section = GetSection();
    if (!section)
        return;
    CQtDrawContext dc(painter, DeviceKind::Printer);
    const DrawRect area = PrintPageRect(dc);
    dc.SetClipRect(area);
    // The screen's section and box, centred where the screen is; a view never painted
    // (minimised, offscreen, reached only by a PDF chain) shows the whole section.
    CPlotTransform printMap;
    double lo[2], hi[2];
    const bool screenMapping = m_map.IsValid() && m_map.GetScaleX() > 0.0;
    if (screenMapping) {
        m_map.GetWorldMin(lo);
        m_map.GetWorldMax(hi);
    } else {
        section->GetNominalBounds(-1, lo, hi);
    }
    if (printMap.Init(section, area, lo, hi, dc, 0.0) && screenMapping) {
        double centre[2];
        m_map.GetWorldCentre(centre);
        printMap.SetOrigin(centre);
    }
    bool noZoom = false;
    bool noClick = false;
    const std::string& marks = m_marks.GetPath();
    section->DrawNominalPlot(dc, area, noZoom, DrawRect{}, noClick, DrawPoint{}, printMap, &marks);
}

void CNominalView::Print(bool preview)
{
    QPrinter printer(QPrinter::HighResolution);
    SetPrinterOrientationFromSettings(printer);
    if (preview) {
        QPrintPreviewDialog dialog(&printer, this);
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) {
            QPainter painter(p);
            PrintSection(painter);
        });
        dialog.exec();
        return;
    }
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QPainter painter;
    if (painter.begin(&printer))
        PrintSection(painter);
}

void CNominalView::PrintOnDefaultPrinter()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        ShowMessage(11632, {m_doc->GetPathName()}, MessageKind::Warning);
        return;
    }
    QPrinter printer(info, QPrinter::HighResolution);
    SetPrinterOrientationFromSettings(printer);
    QPainter painter;
    if (painter.begin(&printer))
        PrintSection(painter);
}

CNominalView* CNominalView::NextViewOfDocument() const
{
    if (!m_frame)
        return nullptr;
    const std::vector<IHostedView*> views = m_frame->GetDocumentViews(GetDocumentKey());
    for (size_t k = 0; k < views.size(); ++k)
        if (views[k] == static_cast<const IHostedView*>(this))
            return k + 1 < views.size() ? dynamic_cast<CNominalView*>(views[k + 1]) : nullptr;
    return nullptr;
}

void CNominalView::PrintDirect()
{
    if (m_pdfPending == 0) {
        PrintOnDefaultPrinter();
        return;
    }
    // The PDF output handed to this view ends with this print, unless the view hands it on.
    const bool carried = std::exchange(m_carriesPdf, false);
    if (!PrintPdf(carried) && carried)
        GetPdfQueue().Ended(m_doc.get());
}

std::optional<std::string> CNominalView::PdfName() const
{
    const CSorvi* model = m_doc->GetModel();
    std::string name;
    if (!MakePdfName(model ? model->GetPathName() : m_doc->GetPathName(), name))
        return std::nullopt;
    return name;
}

bool CNominalView::EndCarriedPdf()
{
    m_carriesPdf = false;
    const int pending = std::exchange(m_pdfPending, 0);
    const std::optional<std::string> pdf = PdfName();
    // The PDF of this section alone begins its job only as it prints: nothing was written.
    const bool chain = std::exchange(m_pdfChain, false);
    if (!chain || !pdf) {
        GetPdfQueue().Ended(m_doc.get());
        return chain || !pdf;
    }
    const std::string& name = *pdf;
    CPdfJob& job = GetPdfJob();
    const bool begun = pending == 2 && job.IsOpen() && job.GetTarget() == name;
    // The windows of the document that stay, and the first of them after this section.
    CNominalView* next = nullptr;
    bool othersStay = false;
    if (m_frame && !m_doc->IsClosing()) {
        for (IHostedView* v : m_frame->GetDocumentViews(GetDocumentKey())) {
            auto* view = dynamic_cast<CNominalView*>(v);
            if (!view || view == this)
                continue;
            othersStay = true;
            if (view->m_sectionIndex > m_sectionIndex && (!next || view->m_sectionIndex < next->m_sectionIndex))
                next = view;
        }
    }
    if (next) {
        // The chain goes on past this section.
        next->m_pdfPending = pending;
        next->m_pdfChain = true;
        next->m_carriesPdf = true;
        PostCommandToView(*next, kCmdFilePrintDirect);
        return true;
    }
    if (othersStay) {
        // The document's last window gone: the PDF holds the sections of the windows left.
        std::string reason;
        if (begun && !job.Commit(reason))
            ShowMathPdfNotWritten(name, reason);
        GetPdfQueue().Ended(m_doc.get());
        return true;
    }
    // The document closes: the sections printed so far are no PDF of it, and a new file
    // replaces an earlier one only when complete (said as the document closes).
    if (begun)
        job.Abandon();
    GetPdfQueue().Ended(m_doc.get());
    return true;
}

void CNominalView::SayPdfNotWritten(const PdfNotWrittenReason& reason)
{
    const std::optional<std::string> name = PdfName();
    if (!name)
        return;
    DebugPrint(0, "math-file PDF \"%s\" not written: %s\n", PdfShownName(*name).c_str(), reason.why);
    ShowMathPdfNotWritten(*name, FormatMessage(reason.messageId));
}

void CNominalView::OnCloseDocument()
{
    m_doc->SetClosing();
}

bool CNominalView::PrintPdf(bool carried)
{
    const bool continueChain = m_pdfPending == 2;
    m_pdfPending = 0;
    // This view either hands the chain on or ends it: a later PDF of this view alone
    // must not hand on again.
    const bool chain = std::exchange(m_pdfChain, false);
    CPdfJob& job = GetPdfJob();
    const CSorvi* model = m_doc->GetModel();
    const std::string path = model ? model->GetPathName() : m_doc->GetPathName();
    std::string name, reason;
    if (!MakePdfName(path, name)) {
        if (continueChain)
            job.Abandon();
        ShowMessage(11633, {path});
        return false;
    }
    // A math file named X.PDF (or a PDF name leading to it) would be written over by its
    // own PDF: the math file is kept, and the chain ends here.
    if (IsSameFile(name, path)) {
        if (continueChain)
            job.Abandon();
        ShowMessage(11121, {PdfShownName(name), path});
        return false;
    }
    // A chain's later views draw into the PDF its first view began; anything else
    // starts a new file, which replaces an old one only when complete.
    if (!(continueChain && job.IsOpen() && job.GetTarget() == name) &&
        !job.Begin(name, reason, false, PdfDocument{11635, path})) {
        ShowMathPdfNotWritten(name, reason);
        return false;
    }
    QPainter* painter = job.NextSheet();
    if (!painter) {
        job.Abandon();
        ShowMathPdfNotWritten(name, "the PDF writer cannot start a new page");
        return false;
    }
    PrintSection(*painter);
    if (chain) {
        if (CNominalView* next = NextViewOfDocument()) {
            next->m_pdfPending = 2;
            next->m_pdfChain = true;
            next->m_carriesPdf = carried;
            PostCommandToView(*next, kCmdFilePrintDirect);
            return true;
        }
    }
    if (!job.Commit(reason))
        ShowMathPdfNotWritten(name, reason);
    return false;
}
