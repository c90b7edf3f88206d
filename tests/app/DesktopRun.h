#pragma once
// A test that runs the application on a copy of the sample in a folder of its own: the
// folder, the analysis file and its report PDF, the message sink of the desktop program,
// and on tear-down the application closed and every process-wide setting it changed put
// back (AutoPDF, CloseAll, the printer's orientation, the notice window, an open PDF
// job; no PDF left under way or waiting); and a file handed over to the application as a
// second start hands it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocalSocket>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "ServeUntil.h"
#include "TestFiles.h"
#include "app/dialogs/NoticeWindow.h"
#include "app/dialogs/ScriptedModalSeam.h"
#include "app/shell/GuiMessageSink.h"
#include "app/shell/HandOver.h"
#include "app/shell/SorviApp.h"
#include "geometry/Settings.h"
#include "platform/Messages.h"
#include "report/PdfJob.h"
#include "report/PdfQueue.h"
#include "report/PrinterDefaults.h"

// Sends file to the running instance on a thread (the sender blocks until it is
// answered, within its own time-outs) while this thread serves the event loop.
inline HandOverResult HandOver(const std::string& file)
{
    return ServeWhileWorking([&file] { return SendHandOver(HandOverSocketPath(), file); });
}

// A second start's message to the running instance, written without waiting for its
// answer: the instance takes it within the next few rounds of its event loop, so that a
// test steps the loop around it. The confirmation that the answer was taken goes with it,
// as from a second start that takes its answer in time. Answer: 1 accepted, 0 refused,
// -1 none (yet).
class CHandOverMessage {
public:
    explicit CHandOverMessage(const std::string& file)
    {
        m_socket.connectToServer(QString::fromStdString(HandOverSocketPath()));
        if (!m_socket.waitForConnected(kEventBoundMs))
            return;
        const std::string message = EncodeHandOver(file) + char(1);
        m_socket.write(message.data(), static_cast<qint64>(message.size()));
        m_socket.waitForBytesWritten(kEventBoundMs);
    }
    int Answer()
    {
        char reply = 0;
        if (m_answer < 0 && m_socket.read(&reply, 1) == 1)
            m_answer = reply;
        return m_answer;
    }

private:
    QLocalSocket m_socket;
    int m_answer = -1;
};

class DesktopRunTest : public ::testing::Test {
protected:
    // subfolder: the test's own folder under the test data folder, ending in '/'.
    explicit DesktopRunTest(const char* subfolder) : m_subfolder(subfolder) {}

    void SetUp() override
    {
        setenv("XDG_RUNTIME_DIR", std::getenv("TMPDIR"), 1);
        folder = TestPath(m_subfolder);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        rpt = folder + "BLADE.RPT";
        pdf = folder + "BLADE.PDF";
        m_previous = SetMessageSink(&m_sink);
    }
    void TearDown() override
    {
        if (app)
            app->ExitInstance(0);
        app.reset();
        // Every PDF asked for has ended, or gone with its document.
        EXPECT_TRUE(GetPdfQueue().IsIdle());
        SetMessageSink(m_previous);
        SetSettingInt("Sorvi", "AutoPDF", 0);
        SetSettingInt("Sorvi", "CloseAll", 1);
        SetPrinterOrientation(kPrinterNoOrientation);
        if (CNoticeWindow* n = CNoticeWindow::Current())
            delete n;
        GetPdfJob().Abandon();
    }

    std::string folder, rpt, pdf;
    CGuiMessageSink m_sink;
    IMessageSink* m_previous = nullptr;
    CScriptedModalSeam seam;
    std::unique_ptr<CSorviApp> app;

private:
    const char* m_subfolder;
};
