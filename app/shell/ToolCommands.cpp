#include "app/shell/ToolCommands.h"

#include <array>
#include <string>

#include "app/dialogs/AverageDlg.h"
#include "app/dialogs/CenterDrillDlg.h"
#include "app/dialogs/FileDialogs.h"
#include "app/dialogs/HeaderDialog.h"
#include "app/dialogs/HiddenDlg.h"
#include "app/dialogs/ModalSeam.h"
#include "app/dialogs/ReportPage.h"
#include "app/dialogs/SettingsSheet.h"
#include "app/shell/CommandIds.h"
#include "app/shell/ConversionCommands.h"
#include "app/shell/FlavorCommands.h"
#include "app/shell/MainFrame.h"
#include "app/shell/NominalCommands.h"
#include "app/shell/SorviApp.h"
#include "app/shell/ToleranceCommands.h"

namespace {

// Averaging of analysis results: the dialog runs the averaging itself.
void OnAverage(CMainFrame& frame)
{
    CAverageDlg dlg(&frame);
    DoModal(dlg);
}

// Centre-drill weights: the dialog stores them itself on OK.
void OnCenterDrill(CMainFrame& frame)
{
    CCenterDrillDlg dlg(&frame);
    DoModal(dlg);
}

// Hidden settings: the frame has asked for the password already (the command is gated).
void OnHiddenSettings(CMainFrame& frame)
{
    CHiddenDlg dlg(&frame);
    DoModal(dlg);
}

// Settings sheet (gated). A report page that was shown sends the new paper
// orientation to the printer defaults and has every open view take the settings.
void OnSettings(CMainFrame& frame)
{
    CSettingsSheet sheet(CSettingsSheet::kCaptionId, &frame, 0);
    sheet.GetReportPage()->SetAfterOK([&frame] {
        CSorviApp::ApplyOrientationSetting();
        frame.UpdateAllViews();
    });
    sheet.DoModal();
}

// Report header files: the command's file dialog, then the editor, which writes the file
// itself. Cancel in the file dialog ends the command silently.
void RunHeaderEditor(CMainFrame& frame, int command)
{
    const std::string path = RunCommandFileDialog(&frame, command);
    if (path.empty())
        return;
    CHeaderDialog dlg(path, &frame);
    DoModal(dlg);
}

void OnNewHeader(CMainFrame& frame)
{
    RunHeaderEditor(frame, cmd::NewHeader);
}

void OnEditHeader(CMainFrame& frame)
{
    RunHeaderEditor(frame, cmd::EditHeader);
}

void OnPrintToPdf(CMainFrame& frame)
{
    frame.OnPrintToPdf();
}

// Menu order. A later command sets its handler here (null: disabled).
constexpr std::array<ToolCommand, 15> kTools{{
    {cmd::NomToMath, "&Nominal to Math...", true, &OnNomToMath},
    {cmd::Settings, "&Settings...", true, &OnSettings},
    {cmd::HiddenSettings, "&Hidden Settings...", true, &OnHiddenSettings},
    {cmd::CenterDrill, "&Center Drill Weights...", false, &OnCenterDrill},
    {cmd::PrintToPdf, "&PDF of the Document", false, &OnPrintToPdf},
    {cmd::EditFlavor, "&Edit Flavor File...", true, &OnEditFlavor},
    {cmd::NewFlavor, "New &Flavor File...", true, &OnNewFlavor},
    {cmd::NewTolerance, "New &Tolerance File...", true, &OnNewTolerance},
    {cmd::EditTolerance, "Edit T&olerance File...", true, &OnEditTolerance},
    {cmd::NewNominal, "New No&minal File...", true, &OnNewNominal},
    {cmd::EditNominal, "Edit Nominal F&ile...", true, &OnEditNominal},
    {cmd::NewHeader, "New Report &Header...", true, &OnNewHeader},
    {cmd::EditHeader, "Edit Report Hea&der...", true, &OnEditHeader},
    {cmd::RevToNom, "&REV to NOM...", true, &OnRevToNom},
    {cmd::Average, "&Average Analysis Files...", true, &OnAverage},
}};

}  // namespace

std::span<const ToolCommand> ToolCommands()
{
    return kTools;
}

const ToolCommand* FindToolCommand(int id)
{
    for (const ToolCommand& c : kTools)
        if (c.id == id)
            return &c;
    return nullptr;
}
