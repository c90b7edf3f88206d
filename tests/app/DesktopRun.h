#pragma once
// A test that runs the application on a copy of the sample in a folder of its own: the
// folder, the analysis file and its report PDF, the message sink of the desktop program,
// and on tear-down the application closed and every process-wide setting it changed put
// back (AutoPDF, the printer's orientation, the notice window, an open PDF job).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "TestFiles.h"
#include "app/dialogs/NoticeWindow.h"
#include "app/dialogs/ScriptedModalSeam.h"
#include "app/shell/GuiMessageSink.h"
#include "app/shell/SorviApp.h"
#include "geometry/Settings.h"
#include "platform/Messages.h"
#include "report/PdfJob.h"
#include "report/PrinterDefaults.h"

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
        SetMessageSink(m_previous);
        SetSettingInt("Sorvi", "AutoPDF", 0);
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
