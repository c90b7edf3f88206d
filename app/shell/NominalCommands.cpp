#include "app/shell/NominalCommands.h"

#include <QMetaObject>
#include <QPointer>
#include <string>

#include "app/dialogs/FileDialogs.h"
#include "app/dialogs/ModalSeam.h"
#include "app/nominaleditor/NominalDlg.h"
#include "app/shell/CommandIds.h"
#include "app/shell/MainFrame.h"
#include "datafiles/NominalFile.h"
#include "platform/TextFile.h"

namespace {

void RunNominalEditor(CMainFrame& frame, int command)
{
    const std::string path = RunCommandFileDialog(&frame, command);
    if (path.empty())
        return;
    std::string output = kNominalReadOnly;
    const CNominalFile nominal(path, nullptr, "", output);
    // The reader names each section in the status bar as it reads; read, it says nothing.
    frame.SetStatusText("");
    // A file that exists but does not read would open as an empty editor, and OK would
    // replace it with whatever is typed in: show why it failed and leave it alone.
    if (!nominal.IsOK() && (FileExists(path) || FileExists(nominal.GetPathName()))) {
        SorviMessageBox(&frame, nominal.GetErrorText());
        return;
    }
    CNominalDlg dlg(nominal, &frame);
    dlg.SetConvertRequest([&frame](const std::string& written) {
        frame.SetPendingNominalPath(written);
        // Runs after the editor has closed, through the frame's gate like a menu click.
        QPointer<CMainFrame> target(&frame);
        QMetaObject::invokeMethod(
            &frame,
            [target] {
                if (target)
                    target->RunCommand(cmd::NomToMath);
            },
            Qt::QueuedConnection);
    });
    DoModal(dlg);
}

}  // namespace

void OnNewNominal(CMainFrame& frame)
{
    RunNominalEditor(frame, cmd::NewNominal);
}

void OnEditNominal(CMainFrame& frame)
{
    RunNominalEditor(frame, cmd::EditNominal);
}
