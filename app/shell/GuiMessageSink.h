#pragma once
// CGuiMessageSink: how the application window shows the core's messages and status
// text (platform/Messages.h); start-up installs it.
//   - interactive: a modal message box of the message's kind (a settings value's
//     warning from the event loop, since settings are read also while views paint);
//   - while the write-outputs flag is set (a file of the command line or a hand-over,
//     and again while its report's automatic output runs):
//     the notice window (app/dialogs/NoticeWindow.h), which nobody has to answer, and
//     the message also on standard error and in the trace log at level 0, so a program
//     that handed the file over is never held by a box;
//   - while start-up holds them (Hold), until the main window is up: what is said waits
//     for it (standard error and the trace log have it at once while the write-outputs
//     flag is set), then Release says it in the notice window of a file named at start,
//     or in a box from the event loop on an interactive start, either over the main
//     window: no window of the program stands without it;
//   - status text: the first pane of the main window's status bar; nothing without one.
#include <string>
#include <vector>

#include "platform/Messages.h"

// A message as an unattended run says it besides its window: "sorvi: <kind> <id>: <text>"
// on standard error and "message <id>: <text>" in the trace log (a text of its own, id 0,
// without the number).
void WriteMessageLine(int id, const std::string& text, MessageKind kind);

// The program ends: every message not yet said, whose box is still to come (one said while
// a window closed, a settings value's warning, what an interactive start held) or stood
// unanswered as a signal or Exit came first, is said as the end of the run says what it has
// to (standard error and the trace log), in the order it came.
void SayMessagesNotShown();

class CGuiMessageSink : public IMessageSink {
public:
    void ShowMessage(int id, const std::string& text, MessageKind kind) override;
    void SetStatusText(const std::string& text) override;

    void Hold();
    // unattended: a file was named at start.
    void Release(bool unattended);
    // Start-up ends without a main window: what was held is not shown.
    void Discard();

private:
    struct Held {
        int id;
        std::string text;
        MessageKind kind;
    };
    bool m_holding = false;
    std::vector<Held> m_held;
};
