#pragma once
// CScriptedModalSeam: the modal seam of tests. It answers every modal dialog, message
// box and file dialog from queues the test fills beforehand, records what was asked,
// and never waits, so tests run offscreen.
//
//   CScriptedModalSeam seam;                       // installed until it goes out of scope
//   seam.dialogScripts.push_back([](QDialog& d) {  // the dialog is shown (initialised)
//       FindControl<QLineEdit>(&d, 1006)->setText("12");
//       FindControl<QPushButton>(&d, kIdOk)->click();
//   });
//   seam.fileAnswers.push_back({"/tmp/A.FLV"});    // the next file dialog's choice
//   seam.messageAnswers.push_back(MsgAnswer::No);  // the next message box's button
//
// A dialog whose script leaves it open (or that has no script) is rejected, as Cancel
// would. An empty message queue answers the first button (Ok or Yes); an empty file
// queue cancels. An answer of std::nullopt is nobody's: that box stands, running the
// program's events as a real one does, until the program's event loops end (at most
// 30 s), and ends unanswered.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/dialogs/ModalSeam.h"

class CScriptedModalSeam : public IModalSeam {
public:
    CScriptedModalSeam();
    ~CScriptedModalSeam() override;
    CScriptedModalSeam(const CScriptedModalSeam&) = delete;
    CScriptedModalSeam& operator=(const CScriptedModalSeam&) = delete;

    int RunModal(QDialog& dialog) override;
    std::optional<MsgAnswer> ShowMessageBox(QWidget* parent, const std::string& text, MessageKind kind,
                                            MsgButtons buttons) override;
    std::vector<std::string> AskFileNames(QWidget* parent, const FileDialogRequest& request) override;

    // Answers, taken from the front.
    std::deque<std::function<void(QDialog&)>> dialogScripts;
    std::deque<std::optional<MsgAnswer>> messageAnswers;
    std::deque<std::vector<std::string>> fileAnswers;
    // Runs while each message box stands, before it is answered: a real box runs the
    // program's events meanwhile, and a test serves them here as a user leaves it up.
    std::function<void()> whileMessageStands;

    // What was asked, in order.
    struct DialogRun {
        std::string title;      // the dialog's window title
        int result = 0;         // QDialog::Accepted or Rejected
        bool leftOpen = false;  // the script ended with the dialog still open
    };
    std::vector<DialogRun> dialogs;
    std::vector<std::string> messages;
    std::vector<FileDialogRequest> fileRequests;

private:
    IModalSeam* m_previous;
};
