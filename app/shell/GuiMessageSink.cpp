#include "app/shell/GuiMessageSink.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <optional>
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
    // A text of its own (a reader's error text) has no number.
    if (id == 0) {
        std::fprintf(stderr, "sorvi: %s: %s\n", what, text.c_str());
        DebugPrint(0, "message: %s\n", text.c_str());
        return;
    }
    std::fprintf(stderr, "sorvi: %s %d: %s\n", what, id, text.c_str());
    DebugPrint(0, "message %d: %s\n", id, text.c_str());
}

namespace {

bool EndingOnSignal()
{
    const CSorviApp* app = CSorviApp::Instance();
    return app && app->IsEndingOnSignal();
}

// Shows the messages kept for their box (one said during a close, a settings value's
// warning, what an interactive start held), each where messages go now. They wait among
// the kept messages (app/dialogs/ModalSeam.h), not in what is posted to the event loop, and
// stay there while their box stands, so that the end of the program finds those not yet
// answered (a signal or Exit came first) and says them. A box runs events: one that comes
// meanwhile is shown from there, over it.
void ShowWaitingMessages()
{
    while (const std::optional<KeptMessage> next = NextKeptMessage()) {
        if (IsClosing()) {
            SayWhenClosed(ShowWaitingMessages);
            return;
        }
        const BoxMessage& message = next->message;
        if (WriteOutputsFlag || EndingOnSignal()) {
            ForgetKeptMessage(next->key);
            WriteMessageLine(message.id, message.text, message.kind);
            if (WriteOutputsFlag)
                CNoticeWindow::Post(GetMainFrame(), message.text, message.kind);
            continue;
        }
        // Unanswered, the program ends: the end of the run says it with the rest.
        if (!ShowKeptMessage(GetMainFrame(), next->key))
            return;
    }
}

void WaitForEventLoop(int id, const std::string& text, MessageKind kind)
{
    KeepForBox({id, text, kind});
    QTimer::singleShot(0, qApp, ShowWaitingMessages);
}

}  // namespace

void SayMessagesNotShown()
{
    for (const BoxMessage& message : TakeKeptMessages())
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
        KeepForBox({id, text, kind});
        SayWhenClosed(ShowWaitingMessages);
        return;
    }
    // A settings value is read anywhere, also while a view paints: a box there would
    // run inside the painting, so the warning waits for the event loop.
    if (id == kMsgSettingNotWholeInt || id == kMsgSettingNotWholeReal) {
        WaitForEventLoop(id, text, kind);
        return;
    }
    SayInBox(GetMainFrame(), {id, text, kind});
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
