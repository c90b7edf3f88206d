#include "app/shell/GuiMessageSink.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>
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

void CGuiMessageSink::ShowMessage(int id, const std::string& text, MessageKind kind)
{
    if (m_holding) {
        if (WriteOutputsFlag)
            WriteMessageLine(id, text, kind);
        m_held.push_back({text, kind});
        return;
    }
    if (WriteOutputsFlag) {
        WriteMessageLine(id, text, kind);
        CNoticeWindow::Post(GetMainFrame(), text, kind);
        return;
    }
    // A signal is ending the program: nobody may be there to answer a box (one that waited
    // for a close to end included).
    if (const CSorviApp* app = CSorviApp::Instance(); app && app->IsEndingOnSignal()) {
        WriteMessageLine(id, text, kind);
        return;
    }
    // A window or document that closes runs no events: its box waits until the close is
    // over, and goes where messages go then.
    if (IsClosing()) {
        SayWhenClosed([id, text, kind] { GetMessageSink().ShowMessage(id, text, kind); });
        return;
    }
    // A settings value is read anywhere, also while a view paints: a box there would
    // run inside the painting, so the warning waits for the event loop.
    if (id == kMsgSettingNotWholeInt || id == kMsgSettingNotWholeReal) {
        QTimer::singleShot(0, qApp, [text, kind] { SorviMessageBox(GetMainFrame(), text, kind); });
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
            // Gone with the window when it closes first.
            QTimer::singleShot(0, frame, [frame, held] { SorviMessageBox(frame, held.text, held.kind); });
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
