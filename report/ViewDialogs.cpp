#include "report/ViewDialogs.h"

#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace {

// Until the application installs its dialogs: each of them counts as cancelled.
class CNoViewDialogs : public IViewDialogs {
public:
    bool EditPlotParameters(PlotParameterValues&, QWidget*) override { return false; }
    void ShowFileProperties(const CAnalysisFile&, QWidget*) override {}
    bool ChooseThicknessIndex(int&, QWidget*) override { return false; }
};

CNoViewDialogs g_noDialogs;
IViewDialogs* g_dialogs = nullptr;

}  // namespace

bool IViewDialogs::EditFormPlotPage(const CAnalysisFile&, FormPlotPageValues&, QWidget*)
{
    return false;
}

bool IViewDialogs::ChoosePrinter(QPrinter& printer, QWidget* parent)
{
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

void IViewDialogs::ShowPrintPreview(QPrinter& printer, const std::function<void(QPrinter*)>& paint, QWidget* parent)
{
    QPrintPreviewDialog dialog(&printer, parent);
    // Capturing paint by reference holds because exec() blocks inside this call. The preview emits
    // paintRequested again each time it renders.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&paint](QPrinter* p) { paint(p); });
    dialog.exec();
}

IViewDialogs& GetViewDialogs()
{
    return g_dialogs ? *g_dialogs : g_noDialogs;
}

IViewDialogs* SetViewDialogs(IViewDialogs* dialogs)
{
    // Returning the previous pointer lets a caller such as a test put it back afterwards.
    IViewDialogs* previous = g_dialogs;
    g_dialogs = dialogs;
    return previous;
}
