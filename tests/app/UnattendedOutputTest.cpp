// The automatic output of a report in the application: it is taken at the end of the run,
// whichever way the analysis file came (named at start or handed over), without any page
// being shown, and an unattended run's notices never wait for a click.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "DesktopRun.h"
#include "PdfTools.h"
#include "ServeUntil.h"
#include "TestFiles.h"
#include "app/dialogs/NoticeWindow.h"
#include "app/dialogs/ScriptedModalSeam.h"
#include "app/shell/ChildFrame.h"
#include "app/shell/CommandIds.h"
#include "app/shell/GuiMessageSink.h"
#include "app/shell/HandOver.h"
#include "app/shell/MainFrame.h"
#include "app/shell/SorviApp.h"
#include "geometry/Settings.h"
#include "platform/Messages.h"
#include "report/PdfJob.h"
#include "report/PrinterDefaults.h"
#include "report/SampleCopy.h"

namespace unattended_output_test {

namespace fs = std::filesystem;

namespace {

// While it lives, no widget of the application is painted: no page is ever shown.
class CNoPainting : public QObject {
public:
    CNoPainting() { QCoreApplication::instance()->installEventFilter(this); }
    ~CNoPainting() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::Paint; }
};

// Counts the paintings of the widgets inside one window of the application.
class CPaintCount : public QObject {
public:
    explicit CPaintCount(QWidget* window) : m_window(window) { QCoreApplication::instance()->installEventFilter(this); }
    ~CPaintCount() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            (watched == m_window || m_window->isAncestorOf(static_cast<QWidget*>(watched))))
            ++count;
        return false;
    }
    int count = 0;

private:
    QWidget* m_window;
};

class UnattendedOutput : public DesktopRunTest {
protected:
    UnattendedOutput() : DesktopRunTest("unattended/") {}
    void SetUp() override
    {
        DesktopRunTest::SetUp();
        CopySampleForReport(folder, KeepSections(ReadTestFile(SampleFile("BLADE.RPT")), {"HUB", "TIP"}), "", true);
    }
    // The notice window's lines; empty without one.
    static std::string Notices()
    {
        CNoticeWindow* n = CNoticeWindow::Current();
        return n ? n->Lines()->toPlainText().toStdString() : std::string();
    }
    // The report's output is done: its PDF is in place and no job is left open.
    bool PdfDone() const { return fs::exists(pdf) && !GetPdfJob().IsOpen(); }
};

}  // namespace

TEST_F(UnattendedOutput, AHandedOverFilesPdfIsWrittenAtTheEndOfItsRunWithNoPageShown)
{
    SetSettingInt("Sorvi", "AutoPDF", 1);
    app = std::make_unique<CSorviApp>();
    CMainFrame* frame = app->CreateMainFrame();
    ASSERT_TRUE(app->StartHandOverListener());
    const CNoPainting noPainting;
    ASSERT_EQ(HandOver(rpt), HandOverResult::Accepted);
    ASSERT_TRUE(ServeUntil([this] { return PdfDone(); }, 60000)) << Notices();
    ASSERT_GT(frame->GetChildren().size(), 1u);
    // Every page view's page is in the PDF (the CMM page runs over more than one sheet).
    EXPECT_GE(PdfPages(pdf), static_cast<int>(frame->GetChildren().size()));
    // The Title names the analysis file in its canonical form.
    const std::string title = FormatMessage(10977, {fs::weakly_canonical(rpt).string()});
    EXPECT_NE(RunTool("pdfinfo '" + pdf + "'").find("Title:           " + title + "\n"), std::string::npos);
    EXPECT_TRUE(seam.messages.empty());
    EXPECT_EQ(Notices(), "");
}

TEST_F(UnattendedOutput, AFileNamedAtStartGivesTheSamePdfAsAHandedOverOne)
{
    SetSettingInt("Sorvi", "AutoPDF", 1);
    app = std::make_unique<CSorviApp>();
    ASSERT_EQ(app->InitInstance({rpt}), CSorviApp::kRunLoop);
    ASSERT_TRUE(ServeUntil([this] { return PdfDone(); }, 60000)) << Notices();
    const int started = PdfPages(pdf);
    const size_t views = app->GetMainFrame()->GetChildren().size();
    fs::remove(pdf);
    // The same file handed over to the running instance (CloseAll 1: the report reopens).
    ASSERT_EQ(HandOver(rpt), HandOverResult::Accepted);
    ASSERT_TRUE(ServeUntil([this] { return PdfDone(); }, 60000)) << Notices();
    // The PDF follows the last page's window: what the run set going by then has run.
    ASSERT_TRUE(ServePosted());
    EXPECT_EQ(app->GetMainFrame()->GetChildren().size(), views);
    EXPECT_EQ(PdfPages(pdf), started);
    EXPECT_GT(started, 1);
    EXPECT_TRUE(seam.messages.empty());
}

TEST_F(UnattendedOutput, AFileOpenedFromTheMenuTakesItsOutputAtTheSameStepWithNoPageShown)
{
    // Opened interactively its plots and matrix ask for nothing; the CMM report printed
    // with the report (SAVECMM PRINT) asks all the same, and the PDF holds every page.
    WriteFileAtomic(folder + "BLADE.FLV", ReadTestFile(folder + "BLADE.FLV") + "SAVECMM PRINT\n");
    SetSettingInt("Sorvi", "AutoPDF", 1);
    app = std::make_unique<CSorviApp>();
    CMainFrame* frame = app->CreateMainFrame();
    const CNoPainting noPainting;
    seam.fileAnswers.push_back({rpt});
    ASSERT_TRUE(frame->RunCommand(cmd::FileOpen));
    ASSERT_TRUE(ServeUntil([this] { return PdfDone(); }, 60000));
    ASSERT_GT(frame->GetChildren().size(), 1u);
    EXPECT_GE(PdfPages(pdf), static_cast<int>(frame->GetChildren().size()));
    EXPECT_TRUE(seam.messages.empty());
}

TEST_F(UnattendedOutput, WithoutAPrinterTheRunSaysSoOnceAndNoBoxWaits)
{
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "a default printer is installed";
    SetSettingInt("Sorvi", "AutoPDF", 0);
    app = std::make_unique<CSorviApp>();
    CMainFrame* frame = app->CreateMainFrame();
    ASSERT_TRUE(app->StartHandOverListener());
    // The window is up, as for a user: pages may be drawn, and no drawing prints.
    frame->show();
    testing::internal::CaptureStderr();
    ASSERT_EQ(HandOver(rpt), HandOverResult::Accepted);
    // The notice comes once the report's pages are all open.
    ServeUntil([&] { return CNoticeWindow::Current() != nullptr || !seam.messages.empty(); }, 60000);
    // The user looks at every page in turn: no drawing of a page prints it.
    for (CChildFrame* child : frame->GetChildren()) {
        const CPaintCount painted(child);
        frame->GetMdiArea()->setActiveSubWindow(child);
        const bool drawn = ServeUntil([&painted] { return painted.count > 0; });
        EXPECT_TRUE(drawn) << "a page shown was not drawn";
        if (!drawn)
            break;
    }
    // What the drawings set going has run.
    EXPECT_TRUE(ServePosted());
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_GT(frame->GetChildren().size(), 1u);
    EXPECT_EQ(seam.messages.size(), 0u) << "boxes to click, the first: " << seam.messages.front();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    const std::string notices = Notices();
    const std::string said = FormatMessage(10974, {rpt, ""});
    const std::string head = said.substr(0, said.find("there is no printer"));
    EXPECT_NE(notices.find(head), std::string::npos) << notices;
    EXPECT_EQ(notices.find(head), notices.rfind(head)) << "said more than once:\n" << notices;
    EXPECT_EQ(notices.find(FormatMessage(10972, {rpt})), std::string::npos) << notices;
    EXPECT_EQ(notices.find('\n'), std::string::npos) << "one notice only:\n" << notices;
    EXPECT_NE(err.find("warning 10974"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(pdf));
}

}  // namespace unattended_output_test
