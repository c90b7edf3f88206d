#include "app/shell/ToleranceCommands.h"

#include <algorithm>
#include <memory>
#include <string>

#include "airfoil/Sorvi.h"
#include "app/dialogs/FileDialogs.h"
#include "app/dialogs/ModalSeam.h"
#include "app/dialogs/TolFileSheet.h"
#include "app/shell/CommandIds.h"
#include "app/shell/MainFrame.h"
#include "datafiles/ToleranceFile.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "platform/TextFile.h"

namespace {

constexpr int kMsgNewWriteFailed = 10039;
constexpr int kMsgEditWriteFailed = 10033;
constexpr int kMsgSectionsDropped = 10282;
constexpr int kMsgSectionCounts = 11060;
constexpr int kMsgNoSections = 11061;

// Editing against a model with another section count: the file keeps only the sections
// whose names the model has (exact names), in their order; none is added.
void DropUnmatchedSections(CMainFrame& frame, const CSorvi& model, CToleranceFile& file)
{
    const int m = model.GetSectionCount();
    const int t = file.GetSectionCount();
    if (m == t)
        return;
    SorviMessageBox(&frame,
                    FormatMessage(kMsgSectionCounts, {FormatText("%d", m), FormatText("%d", t)}) + "\n" +
                        FormatMessage(kMsgSectionsDropped),
                    MessageKind::Information);
    std::erase_if(file.m_sections, [&model](const CToleranceSection& s) {
        for (int i = 0; i < model.GetSectionCount(); ++i)
            if (const CSection* section = model.GetSection(i); section && section->GetName() == s.m_name)
                return false;
        return true;
    });
}

void RunToleranceEditor(CMainFrame& frame, int command)
{
    const bool editing = command == cmd::EditTolerance;
    const std::string mathPath = RunCommandFileDialog(&frame, command, 0);
    if (mathPath.empty())
        return;
    // Without sections the sheet would have no section tabs, and OK would write a file
    // without its sections.
    const CSorvi model(mathPath);
    if (!model.GetErrorText().empty()) {
        SorviMessageBox(&frame, model.GetErrorText());
        return;
    }
    if (model.GetSectionCount() <= 0) {
        SorviMessageBox(&frame, kMsgNoSections, {mathPath});
        return;
    }

    const std::string tolPath = RunCommandFileDialog(&frame, command, 1);
    if (tolPath.empty())
        return;
    const bool existed = FileExists(tolPath);
    CToleranceFile file(tolPath, "", "");
    // A file that exists and does not read would open on defaults, and OK would replace
    // it with them.
    if (!file.IsOK() && existed) {
        SorviMessageBox(&frame, file.GetErrorText());
        return;
    }
    if (editing)
        DropUnmatchedSections(frame, model, file);

    CTolFileSheet sheet(model, file, CTolFileSheet::kCaptionId, &frame, 0);
    if (sheet.DoModal() != QDialog::Accepted)
        return;
    sheet.StoreIntoFile();
    if (!file.Write())
        SorviMessageBox(&frame, editing ? kMsgEditWriteFailed : kMsgNewWriteFailed,
                        {file.GetPathName(), file.GetWriteReason()});
}

}  // namespace

void OnNewTolerance(CMainFrame& frame)
{
    RunToleranceEditor(frame, cmd::NewTolerance);
}

void OnEditTolerance(CMainFrame& frame)
{
    RunToleranceEditor(frame, cmd::EditTolerance);
}
