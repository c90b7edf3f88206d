#include "app/shell/GuiMessageSink.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <deque>
#include <utility>

#include "analysis/AnalysisFile.h"
#include "app/dialogs/ModalSeam.h"
#include "app/dialogs/NoticeWindow.h"
#include "app/shell/MainFrame.h"
#include "app/shell/SorviApp.h"
#include "geometry/Settings.h"
#include "report/Closing.h"

void WriteMessageLine(int id, const std::string& text, MessageKind kind)
{
    const char* what = kind == MessageKind::Error     ? "error"
                       : kind == MessageKind::Warning ? "warning"
                                                      : "note";
    std::fprintf(stderr, "sorvi: %s %d: %s\n", what, id, text.c_str());
    DebugPrint(0, "message %d: %s\n", id, text.c_str());
}

namespace {

// Messages that wait for their box, in the order they came: one said during a close, a
// settings value's warning, what start-up held for an interactive start. They wait here,
// not in what is posted to the event loop, so that the end of the program finds those
// never shown (a signal or Exit came first) and says them.
struct WaitingMessage {
    int id;
    std::string text;
    MessageKind kind;
};
std::deque<WaitingMessage>& Waiting()
{
    static std::deque<WaitingMessage> waiting;
    return waiting;
}

bool EndingOnSignal()
{
    const CSorviApp* app = CSorviApp::Instance();
    return app && app->IsEndingOnSignal();
}

// Shows the messages that wait, each where messages go now. A box runs events: one that
// comes meanwhile is shown from there, over it.
void ShowWaitingMessages()
{
    std::deque<WaitingMessage>& waiting = Waiting();
    while (!waiting.empty()) {
        if (IsClosing()) {
            SayWhenClosed(ShowWaitingMessages);
            return;
        }
        const WaitingMessage message = std::move(waiting.front());
        waiting.pop_front();
        if (WriteOutputsFlag) {
            WriteMessageLine(message.id, message.text, message.kind);
            CNoticeWindow::Post(GetMainFrame(), message.text, message.kind);
        } else if (EndingOnSignal()) {
            WriteMessageLine(message.id, message.text, message.kind);
        } else {
            SorviMessageBox(GetMainFrame(), message.text, message.kind);
        }
    }
}

void WaitForEventLoop(int id, const std::string& text, MessageKind kind)
{
    Waiting().push_back({id, text, kind});
    QTimer::singleShot(0, qApp, ShowWaitingMessages);
}

}  // namespace

void SayMessagesNotShown()
{
    for (const WaitingMessage& message : std::exchange(Waiting(), {}))
        WriteMessageLine(message.id, message.text, message.kind);
}

void CGuiMessageSink::ShowMessage(int id, const std::string& text, MessageKind kind)
{
    if (m_holding) {
        if (WriteOutputsFlag)
            WriteMessageLine(id, text, kind);
        m_held.push_back({id, text, kind});
        return;
    }
    if (WriteOutputsFlag) {
        WriteMessageLine(id, text, kind);
        CNoticeWindow::Post(GetMainFrame(), text, kind);
        return;
    }
    // A signal is ending the program: nobody may be there to answer a box.
    if (EndingOnSignal()) {
        WriteMessageLine(id, text, kind);
        return;
    }
    // A window or document that closes runs no events: its box waits until the close is
    // over, and goes where messages go then.
    if (IsClosing()) {
        Waiting().push_back({id, text, kind});
        SayWhenClosed(ShowWaitingMessages);
        return;
    }
    // A settings value is read anywhere, also while a view paints: a box there would
    // run inside the painting, so the warning waits for the event loop.
    if (id == kMsgSettingNotWholeInt || id == kMsgSettingNotWholeReal) {
        WaitForEventLoop(id, text, kind);
        return;
    }
    SorviMessageBox(GetMainFrame(), text, kind);
}

void CGuiMessageSink::Hold()
{
    m_holding = true;
}

void CGuiMessageSink::Release(bool unattended)
{
    m_holding = false;
    CMainFrame* frame = GetMainFrame();
    for (Held& held : std::exchange(m_held, {})) {
        if (unattended)
            CNoticeWindow::Post(frame, held.text, held.kind);
        else if (frame)
            WaitForEventLoop(held.id, held.text, held.kind);
    }
}

void CGuiMessageSink::Discard()
{
    m_holding = false;
    m_held.clear();
}

void CGuiMessageSink::SetStatusText(const std::string& text)
{
    if (CMainFrame* frame = GetMainFrame())
        frame->SetStatusText(text);
}
