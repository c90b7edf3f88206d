#include "app/dialogs/ScriptedModalSeam.h"

#include <QDialog>
#include <QEventLoop>
#include <QTimer>

CScriptedModalSeam::CScriptedModalSeam() : m_previous(SetModalSeam(this)) {}

CScriptedModalSeam::~CScriptedModalSeam()
{
    SetModalSeam(m_previous);
}

int CScriptedModalSeam::RunModal(QDialog& dialog)
{
    DialogRun run;
    run.title = dialog.windowTitle().toStdString();
    // Shown without a modal loop: the dialog initialises as it would on exec.
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    if (!dialogScripts.empty()) {
        auto script = std::move(dialogScripts.front());
        dialogScripts.pop_front();
        script(dialog);
    }
    if (dialog.isVisible()) {
        run.leftOpen = true;
        dialog.reject();
        // A dialog whose reject is vetoed still ends here.
        dialog.hide();
        dialog.setResult(QDialog::Rejected);
    }
    run.result = dialog.result();
    dialogs.push_back(run);
    return run.result;
}

std::optional<MsgAnswer> CScriptedModalSeam::ShowMessageBox(QWidget*, const std::string& text, MessageKind,
                                                             MsgButtons buttons)
{
    messages.push_back(text);
    if (whileMessageStands)
        whileMessageStands();
    if (!messageAnswers.empty()) {
        const std::optional<MsgAnswer> a = messageAnswers.front();
        messageAnswers.pop_front();
        if (!a) {
            // Nobody answers: the box's own loop runs until every loop of the program is
            // told to end (one told already ends at once).
            QEventLoop standing;
            QTimer::singleShot(30000, &standing, [&standing] { standing.exit(0); });
            standing.exec();
        }
        return a;
    }
    return buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel ? MsgAnswer::Yes : MsgAnswer::Ok;
}

std::vector<std::string> CScriptedModalSeam::AskFileNames(QWidget*, const FileDialogRequest& request)
{
    fileRequests.push_back(request);
    if (fileAnswers.empty())
        return {};
    std::vector<std::string> a = std::move(fileAnswers.front());
    fileAnswers.pop_front();
    return a;
}
