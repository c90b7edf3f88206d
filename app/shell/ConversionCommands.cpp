/*
 * Runs the two Tools conversions as modal dialogs. OnNomToMath converts on OK and then opens the
 * result, while OnRevToNom leaves everything to its dialog.
 */
#include "app/shell/ConversionCommands.h"

#include <QDialog>
#include <string>

#include "app/dialogs/ModalSeam.h"
#include "app/dialogs/NomToMathDlg.h"
#include "app/dialogs/RevToNomDlg.h"
#include "app/shell/MainFrame.h"
#include "app/shell/SorviApp.h"
#include "datafiles/NominalFile.h"

void OnNomToMath(CMainFrame& frame)
{
    CNomToMathDlg dlg(&frame);
    if (std::string pending = frame.TakePendingNominalPath(); !pending.empty())
        dlg.m_nominalPath = std::move(pending);
    if (DoModal(dlg) != QDialog::Accepted)
        return;
    std::string mathPath = dlg.m_mathPath;
    std::string error;
    {
        // The conversion happens while the reader is being built. The scope destroys it before the
        // status is cleared and the math file opens. The path that is opened is the reader's
        // output path, not the dialog's entry.
        const CNominalFile nominal(dlg.m_nominalPath, nullptr, "", mathPath);
        error = nominal.GetErrorText();
        mathPath = nominal.GetOutputPath();
    }
    // The reader named each section in the status bar as it read.
    frame.SetStatusText("");
    if (!error.empty()) {
        SorviMessageBox(&frame, error);
        return;
    }
    // Without an application instance, nothing opens.
    if (CSorviApp* app = CSorviApp::Instance())
        app->OpenDocumentFile(mathPath);
}

void OnRevToNom(CMainFrame& frame)
{
    CRevToNomDlg dlg(&frame);
    DoModal(dlg);
}
