#include "app/shell/FlavorCommands.h"

#include <QDialog>
#include <memory>
#include <string>

#include "app/dialogs/FileDialogs.h"
#include "app/dialogs/FlavorSheet.h"
#include "app/dialogs/ModalSeam.h"
#include "app/shell/CommandIds.h"
#include "app/shell/MainFrame.h"
#include "datafiles/FlavorFile.h"
#include "platform/Messages.h"
#include "platform/TextFile.h"

namespace {

constexpr int kMsgEditWriteFailed = 10033;
constexpr int kMsgNewWriteFailed = 10039;

// The flavor of path, or null when an existing file could not be read (the user
// has been told why).
std::unique_ptr<CFlavorFile> ReadFlavor(CMainFrame& frame, const std::string& path)
{
    auto flavor = std::make_unique<CFlavorFile>(path, "");
    // A missing file is a new flavor; its "cannot find" text is no error here.
    if (flavor->GetErrorText().empty() || !FileExists(flavor->GetPathName()))
        return flavor;
    // The reader has shown what stopped it; a file it could not open is left to us.
    if (!flavor->ReadStopped())
        SorviMessageBox(&frame, flavor->GetErrorText());
    return nullptr;
}

void RunFlavorEditor(CMainFrame& frame, int command, int writeFailedId)
{
    const std::string path = RunCommandFileDialog(&frame, command);
    if (path.empty())
        return;
    const std::unique_ptr<CFlavorFile> flavor = ReadFlavor(frame, path);
    if (!flavor)
        return;

    CFlavorSheet sheet(CFlavorSheet::kCaptionId, &frame, 0);
    sheet.SetFlavor(flavor.get());
    if (sheet.DoModal() != QDialog::Accepted)
        return;
    if (!flavor->Write())
        SorviMessageBox(&frame, writeFailedId, {flavor->GetPathName(), flavor->GetWriteReason()});
}

}  // namespace

void OnEditFlavor(CMainFrame& frame)
{
    RunFlavorEditor(frame, cmd::EditFlavor, kMsgEditWriteFailed);
}

void OnNewFlavor(CMainFrame& frame)
{
    RunFlavorEditor(frame, cmd::NewFlavor, kMsgNewWriteFailed);
}
