#include "app/shell/GuiMessageSink.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

#include "analysis/AnalysisFile.h"
#include "app/dialogs/ModalSeam.h"
#include "app/dialogs/NoticeWindow.h"
#include "app/shell/MainFrame.h"
#include "geometry/Settings.h"

void CGuiMessageSink::ShowMessage(int id, const std::string& text, MessageKind kind)
{
    if (WriteOutputsFlag) {
        const char* what = kind == MessageKind::Error     ? "error"
                           : kind == MessageKind::Warning ? "warning"
                                                          : "note";
        std::fprintf(stderr, "sorvi: %s %d: %s\n", what, id, text.c_str());
        DebugPrint(0, "message %d: %s\n", id, text.c_str());
        CNoticeWindow::Post(GetMainFrame(), text, kind);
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

void CGuiMessageSink::SetStatusText(const std::string& text)
{
    if (CMainFrame* frame = GetMainFrame())
        frame->SetStatusText(text);
}
