// The report's page views in the desktop program, as a user meets them: a page whose
// table runs below the page scrolls down to its last line, "PDF of This Page" chosen
// while the report PDF is still to come or being written is added after every page of
// it, and a job handed over, or a math file's PDF asked for, while a report PDF is to
// come or written leaves every PDF whole; leaving (File > Exit, File > Close) while a PDF
// is written keeps the whole PDF of an earlier run and says so, and a job handed over
// that still waits is run or named, as is every PDF asked for that will not be written;
// a signal ignored when the program started stays ignored. Small runs of the sample blade.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "DesktopRun.h"
#include "PdfTools.h"
#include "ServeUntil.h"
#include "TestFiles.h"
#include "app/dialogs/NoticeWindow.h"
#include "app/dialogs/ModalSeam.h"
#include "app/dialogs/ScriptedModalSeam.h"
#include "app/shell/ChildFrame.h"
#include "app/shell/CommandIds.h"
#include "app/shell/GuiMessageSink.h"
#include "app/shell/HandOver.h"
#include "app/shell/MainFrame.h"
#include "app/shell/SorviApp.h"
#include "analysis/AnalysisFile.h"
#include "datafiles/NominalFile.h"
#include "airfoil/Section.h"
#include "airfoil/Sorvi.h"
#include "geometry/Settings.h"
#include "geometry/TextRoutines.h"
#include "platform/Messages.h"
#include "report/PdfJob.h"
#include "report/PdfQueue.h"
#include "report/PrinterDefaults.h"
#include "report/SampleCopy.h"
#include "report/SorviDoc.h"
#include "report/SorviView.h"
#include "report/ViewCommands.h"

namespace report_views_desktop_test {

namespace fs = std::filesystem;

namespace {

// How long a test waits at most for a report to open or its PDF to be written: a bound that
// only stops a hang. A loaded two-core machine takes longer for a whole report than for
// the other events of the tests (kEventBoundMs), and stays far within it.
constexpr int kWaitMs = 2 * kEventBoundMs;

// Serves the event loop one round of posted events at a time until done() (at most kWaitMs).
template <class F>
bool StepUntil(F done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < kWaitMs)
        QCoreApplication::processEvents();
    return done();
}

class ReportViewsDesktop : public DesktopRunTest {
protected:
    ReportViewsDesktop() : DesktopRunTest("reportviews/") {}

    // The report views of the frame, in window order.
    std::vector<CSorviView*> Views() const
    {
        std::vector<CSorviView*> views;
        for (CChildFrame* child : app->GetMainFrame()->GetChildren())
            if (auto* view = dynamic_cast<CSorviView*>(child->GetView()))
                views.push_back(view);
        return views;
    }
    // The report is open: all its pages are in their windows and its output decided.
    bool ReportOpen() const
    {
        const std::vector<CSorviView*> views = Views();
        return !views.empty() && views.front()->GetDocument()->m_autoOutputTaken;
    }
    // The report views of the analysis file at path.
    std::vector<CSorviView*> ViewsOf(const std::string& path) const
    {
        std::vector<CSorviView*> views;
        for (CSorviView* view : Views())
            if (view->GetDocument()->GetAnalysis() && view->GetDocument()->GetAnalysis()->GetPathName() == path)
                views.push_back(view);
        return views;
    }
    void Activate(CSorviView* view)
    {
        for (CChildFrame* child : app->GetMainFrame()->GetChildren())
            if (child->GetView() == view)
                app->GetMainFrame()->GetMdiArea()->setActiveSubWindow(child);
    }
    // The report named at start (four sections) in the test's folder and a second of one
    // section in second: the first's pages outnumber the second's, so that its PDF is still
    // written once the second's pages are open. Each folder holds a one-page PDF of an
    // earlier run, "earlier.pdf".
    // A new run of the program on the test's report, which begins its PDF; false when it
    // did not. Messages go to the desktop's sink, none said yet.
    bool StartWithTheReportPdfUnderWay()
    {
        std::filesystem::remove(pdf);
        seam.messages.clear();
        SetMessageSink(&m_sink);
        app = std::make_unique<CSorviApp>();
        return app->InitInstance({rpt}) == CSorviApp::kRunLoop && StepUntil([] { return GetPdfJob().IsOpen(); });
    }
    // While the report named at start writes its PDF (AutoPDF 1, CloseAll 0), a math file
    // "other/BLADE2.MTH" (an earlier PDF "other/BLADE2.PDF" beside it) is opened and PDF of This
    // Page is asked in its first window: it waits behind the report's PDF. That window; null,
    // the test failed, when it did not come so far.
    CChildFrame* MathPagePdfWaitingBehindTheReportPdf()
    {
        const std::string other = folder + "other/";
        CopyLongAndShortReports(other);
        std::string math = other + "BLADE2.MTH";
        WriteFileAtomic(other + "BLADE2.NOM", KeepSections(ReadTestFile(SampleFile("BLADE.NOM")), {"HUB", "TIP"}));
        fs::copy_file(other + "earlier.pdf", other + "BLADE2.PDF", fs::copy_options::overwrite_existing);
        SetSettingInt("Sorvi", "AutoPDF", 1);
        SetSettingInt("Sorvi", "CloseAll", 0);
        if (!CNominalFile(other + "BLADE2.NOM", nullptr, "", math).IsOK() || !StartWithTheReportPdfUnderWay() ||
            !app->OpenDocumentFile(math)) {
            ADD_FAILURE() << "the math file did not open while the report's PDF was written";
            return nullptr;
        }
        // Both its windows open: the first then closes on its own, the document stays.
        CMainFrame* frame = app->GetMainFrame();
        std::vector<CChildFrame*> windows;
        const bool opened = StepUntil([&] {
            windows.clear();
            for (CChildFrame* child : frame->GetChildren())
                if (child->GetView()->GetKind() == IHostedView::Kind::MathFile)
                    windows.push_back(child);
            return windows.size() == 2;
        });
        if (!opened) {
            ADD_FAILURE() << "the math file's windows did not open";
            return nullptr;
        }
        frame->GetMdiArea()->setActiveSubWindow(windows.front());
        if (!frame->RunCommand(ViewCommand::kPdfOfPage) || !GetPdfQueue().HasWaiting()) {
            ADD_FAILURE() << "PDF of This Page does not wait behind the report's PDF";
            return nullptr;
        }
        return windows.front();
    }
    void CopyLongAndShortReports(const std::string& second)
    {
        std::filesystem::create_directories(second);
        CopySampleForReport(folder, KeepSections(ReadTestFile(SampleFile("BLADE.RPT")), {"HUB", "S20", "S70", "TIP"}),
                            "", true);
        CopySampleForReport(second, KeepSections(ReadTestFile(SampleFile("BLADE.RPT")), {"S20"}), "", false);
        for (const std::string& earlier : {folder + "earlier.pdf", second + "earlier.pdf"}) {
            QPdfWriter writer(QString::fromStdString(earlier));
            QPainter painter(&writer);
            painter.drawText(100, 100, QString::fromStdString(earlier));
        }
    }
};

// The sample's nominal file with a tolerance band of +-0.05 at every point of the named
// sections (the zone-form table lists the points that have one).
std::string NominalWithBands(const std::vector<std::string>& named)
{
    const std::string nom = ReadTestFile(SampleFile("BLADE.NOM"));
    std::string out, z;
    bool banded = false;
    size_t pos = 0;
    while (pos < nom.size()) {
        const size_t end = std::min(nom.find('\n', pos), nom.size());
        std::string line = nom.substr(pos, end - pos);
        pos = end + 1;
        if (line.rfind("SECTION ", 0) == 0) {
            char name[32] = {}, depth[32] = {};
            int points = 0;
            std::sscanf(line.c_str(), "SECTION %31s %d %31s", name, &points, depth);
            banded = std::find(named.begin(), named.end(), name) != named.end();
            z = depth;
        } else if (banded && !line.empty() && (std::isdigit(static_cast<unsigned char>(line[0])) || line[0] == '-')) {
            std::istringstream values(line);
            int fields = 0;
            for (std::string v; values >> v;)
                ++fields;
            if (fields == 2 || fields == 3)
                line += (fields == 2 ? " " + z : std::string()) + " -0.05 0.05";
        }
        out += line + "\n";
    }
    return out;
}

// The words the window shows: what its viewport paints, written into a PDF and read back.
std::vector<PdfWord> ShownWords(QWidget& viewport, const std::string& file)
{
    {
        QPdfWriter writer(QString::fromStdString(file));
        // One pixel of the window a point of the page.
        writer.setResolution(72);
        writer.setPageSize(QPageSize(QSizeF(viewport.width(), viewport.height()), QPageSize::Point));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        viewport.render(&painter, QPoint(), QRegion(viewport.rect()));
    }
    return PdfWords(file);
}

// The text of each page of a PDF.
std::vector<std::string> PageTexts(const std::string& file)
{
    std::vector<std::string> pages;
    const std::string text = RunTool("pdftotext '" + file + "' - 2>/dev/null");
    size_t from = 0;
    for (size_t end; (end = text.find('\f', from)) != std::string::npos; from = end + 1)
        pages.push_back(text.substr(from, end - from));
    return pages;
}

// The text of each page of the report PDF that sorvi-batch writes for the analysis file
// at rpt (AutoPDF 1); the PDF it wrote is renamed to keep, out of the desktop run's way.
std::vector<std::string> BatchPdfTexts(const std::string& rpt, const std::string& keep)
{
    const fs::path file(rpt);
    const std::string settings = file.parent_path().string() + "/batch.ini";
    WriteFileAtomic(settings, "[Sorvi]\nAutoPDF=1\n");
    const std::string pdf = (file.parent_path() / "BLADE.PDF").string();
    fs::remove(pdf);
    RunTool("SORVI_SETTINGS='" + settings + "' '" SORVI_BATCH_PATH "' '" + rpt + "' >/dev/null 2>&1");
    fs::rename(pdf, keep);
    return PageTexts(keep);
}

}  // namespace

TEST_F(ReportViewsDesktop, AZoneFormTableLongerThanThePageScrollsToTheLastSectionsLastPoint)
{
    // Four sections of the sample, each with a band at every point, list more points than
    // a page holds: the zone-form page grows below the page, and at its end the window
    // shows the last section's last point.
    const std::vector<std::string> sections = {"HUB", "S20", "S70", "TIP"};
    CopySampleForReport(folder, KeepSections(ReadTestFile(SampleFile("BLADE.RPT")), sections), "ZONEFORM NOMINAL\n",
                        false);
    WriteFileAtomic(folder + "BLADE.NOM", NominalWithBands(sections));
    std::string math = folder + "BLADE.MTH";
    CNominalFile nominal(folder + "BLADE.NOM", nullptr, "", math);
    ASSERT_TRUE(nominal.IsOK()) << nominal.GetErrorText();
    app = std::make_unique<CSorviApp>();
    CMainFrame* frame = app->CreateMainFrame();
    frame->resize(1200, 900);
    frame->show();
    ASSERT_TRUE(app->OpenDocumentFile(rpt));
    ASSERT_TRUE(ServeUntil([this] { return ReportOpen(); }, kWaitMs));
    CSorviView* zone = nullptr;
    for (CSorviView* view : Views())
        if (view->GetTitleName() == FormatMessage(10305))
            zone = view;
    ASSERT_NE(zone, nullptr);
    Activate(zone);
    // Drawn, and the page grown below it (however slow the machine).
    ServeUntil([zone] { return zone->GetScrollSize().cy > zone->GetPageSize().cy; }, kWaitMs);
    ASSERT_GT(zone->GetScrollSize().cy, zone->GetPageSize().cy);

    const CAnalysisFile& analysis = *zone->GetDocument()->GetAnalysis();
    const std::string last = analysis.m_rowTitles.back();
    const int points = std::min(analysis.m_model->GetSection(analysis.m_rowModelIndex.back())->GetNominalPointCount(),
                                static_cast<int>(analysis.m_nomPointDev.back().size()));
    const std::string lastPoint = FormatText("%03d", points);
    QScrollBar* bar = zone->verticalScrollBar();
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
    ASSERT_EQ(bar->value(), bar->maximum());
    const std::vector<PdfWord> words = ShownWords(*zone->viewport(), folder + "shown.pdf");
    // The last line of the table: the last section's name and its last point, side by side.
    bool found = false;
    for (const PdfWord& name : words)
        for (const PdfWord& point : words)
            found = found || (name.text == last && point.text == lastPoint && std::abs(name.y0 - point.y0) < 2.0);
    EXPECT_TRUE(found) << "the window's end shows no " << last << " " << lastPoint;
}

TEST_F(ReportViewsDesktop, PdfOfThisPageWhileTheReportPdfIsToComeOrRunsIsAddedAfterEveryPage)
{
    // The report PDF of a file named at start (AutoPDF 1) begins once all pages are open
    // and goes from view to view; PDF of This Page is chosen while the pages still open,
    // and while the report PDF is being written.
    CopySampleForReport(folder, KeepSections(ReadTestFile(SampleFile("BLADE.RPT")), {"HUB", "TIP"}), "", false);
    SetSettingInt("Sorvi", "AutoPDF", 1);
    enum class When { Opening, Writing };
    for (When when : {When::Opening, When::Writing}) {
        SCOPED_TRACE(when == When::Opening ? "while the pages open" : "while the report PDF is written");
        fs::remove(pdf);
        app = std::make_unique<CSorviApp>();
        ASSERT_EQ(app->InitInstance({rpt}), CSorviApp::kRunLoop);
        CMainFrame* frame = app->GetMainFrame();
        // Step by step: the report PDF goes from view to view within a few posted events.
        if (when == When::Opening)
            ASSERT_TRUE(StepUntil([this] { return Views().size() >= 2 && !ReportOpen(); }));
        else
            ASSERT_TRUE(StepUntil([] { return GetPdfJob().IsOpen(); }));
        CSorviView* clicked = Views().back();
        Activate(clicked);
        ASSERT_TRUE(frame->RunCommand(ViewCommand::kPdfOfPage));
        ASSERT_TRUE(ServeUntil(
            [&] {
                // The page's own PDF too: the queue is idle only once it has ended.
                return ReportOpen() && fs::exists(pdf) && !GetPdfJob().IsOpen() &&
                       clicked->GetOutputState().pdfPending == 0 && GetPdfQueue().IsIdle();
            },
            kWaitMs));
        const std::vector<CSorviView*> views = Views();
        int sheets = 0;
        for (CSorviView* view : views)
            sheets += view->GetOutputState().printPageCount;
        const int clickedSheets = clicked->GetOutputState().printPageCount;
        const std::vector<std::string> written = PageTexts(pdf);
        ASSERT_EQ(static_cast<int>(written.size()), sheets + clickedSheets);

        // The same document's PDF alone, from the frame's command: every page in order.
        fs::rename(pdf, folder + "written.pdf");
        Activate(views.front());
        ASSERT_TRUE(frame->RunCommand(cmd::PrintToPdf));
        ASSERT_TRUE(ServeUntil([&] { return fs::exists(pdf) && !GetPdfJob().IsOpen(); }, kWaitMs));
        const std::vector<std::string> whole = PageTexts(pdf);
        ASSERT_EQ(static_cast<int>(whole.size()), sheets);
        int clickedFirst = 0;
        for (CSorviView* view : views) {
            if (view == clicked)
                break;
            clickedFirst += view->GetOutputState().printPageCount;
        }
        for (int i = 0; i < sheets; ++i)
            EXPECT_EQ(written[i], whole[i]) << "page " << i + 1;
        for (int i = 0; i < clickedSheets; ++i)
            EXPECT_EQ(written[sheets + i], whole[clickedFirst + i]) << "the clicked page's sheet " << i + 1;
        EXPECT_TRUE(seam.messages.empty());
        app->ExitInstance(0);
        app.reset();
    }
}

TEST_F(ReportViewsDesktop, AJobHandedOverOrAMathFilePdfWhileAReportPdfIsToComeOrWrittenLeavesEveryPdfWhole)
{
    // The measuring machine's jobs come by hand-over (AutoPDF 1). A second job handed over
    // while the first report's pages still open, or while its PDF is being written (its
    // document closed first with CloseAll 1, or opened beside it), and a math file's PDF
    // asked for while a report PDF is written: each PDF holds every page of its own, a
    // report's the same text page for page as the one sorvi-batch writes for that job, the
    // math file's as the one it writes alone.
    const std::string second = folder + "second/";
    const std::string mathFolder = folder + "math/";
    fs::create_directories(second);
    fs::create_directories(mathFolder);
    CopySampleForReport(folder, KeepSections(ReadTestFile(SampleFile("BLADE.RPT")), {"HUB", "TIP"}), "", true);
    CopySampleForReport(second, KeepSections(ReadTestFile(SampleFile("BLADE.RPT")), {"S20", "S70"}), "", false);
    // A math file of two sections of the sample.
    WriteFileAtomic(mathFolder + "BLADE.NOM", KeepSections(ReadTestFile(SampleFile("BLADE.NOM")), {"HUB", "TIP"}));
    std::string math = mathFolder + "BLADE.MTH";
    CNominalFile nominal(mathFolder + "BLADE.NOM", nullptr, "", math);
    ASSERT_TRUE(nominal.IsOK()) << nominal.GetErrorText();
    const std::string secondRpt = second + "BLADE.RPT", secondPdf = second + "BLADE.PDF";
    const std::string mathPdf = mathFolder + "BLADE.PDF";
    const std::vector<std::string> firstBatch = BatchPdfTexts(rpt, folder + "batch.pdf");
    const std::vector<std::string> secondBatch = BatchPdfTexts(secondRpt, second + "batch.pdf");
    ASSERT_GT(firstBatch.size(), 2u);
    ASSERT_GT(secondBatch.size(), 2u);
    SetSettingInt("Sorvi", "AutoPDF", 1);

    struct Case {
        const char* what;
        bool pagesOpen;  // the second comes while the first report's pages open, else while its PDF is written
        bool math;       // a math file opened and its PDF asked for at once, else a second job handed over
        int closeAll;
    };
    const Case cases[] = {
        {"a job handed over while the first report's pages open", true, false, 1},
        {"a job handed over while the first report's PDF is written", false, false, 1},
        {"a math file's PDF asked for while the report PDF is written", false, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetSettingInt("Sorvi", "CloseAll", c.closeAll);
        for (const std::string& f : {pdf, secondPdf, mathPdf})
            fs::remove(f);
        app = std::make_unique<CSorviApp>();
        CMainFrame* frame = app->CreateMainFrame();
        ASSERT_TRUE(app->StartHandOverListener());
        ASSERT_EQ(HandOver(rpt), HandOverResult::Accepted);
        // Step by step: the report's pages open and its PDF goes from view to view within a
        // few posted events.
        if (c.pagesOpen)
            ASSERT_TRUE(StepUntil([this] { return !Views().empty() && !ReportOpen(); }));
        else
            ASSERT_TRUE(StepUntil([] { return GetPdfJob().IsOpen(); }));
        if (c.math) {
            ASSERT_TRUE(app->OpenDocumentFile(math));
            ASSERT_TRUE(frame->RunCommand(cmd::PrintToPdf));
        } else {
            // Taken within a few rounds of the event loop, each a step of the report's opening
            // or of its PDF.
            CHandOverMessage handOver(secondRpt);
            ASSERT_TRUE(StepUntil([&] { return handOver.Answer() >= 0; }));
            ASSERT_EQ(handOver.Answer(), 1);
        }
        // Every PDF is written once none is under way or waits.
        const std::string& later = c.math ? mathPdf : secondPdf;
        ASSERT_TRUE(ServeUntil([&] { return fs::exists(later) && GetPdfQueue().IsIdle(); }, kWaitMs));

        EXPECT_EQ(PageTexts(pdf), firstBatch);
        if (c.math) {
            // The math file's PDF alone, from the frame's command: one page per section.
            const std::vector<std::string> during = PageTexts(mathPdf);
            fs::rename(mathPdf, mathFolder + "during.pdf");
            ASSERT_TRUE(frame->RunCommand(cmd::PrintToPdf));
            ASSERT_TRUE(ServeUntil([&] { return fs::exists(mathPdf) && GetPdfQueue().IsIdle(); }, kWaitMs));
            EXPECT_EQ(during, PageTexts(mathPdf));
            EXPECT_EQ(during.size(), 2u);
        } else {
            EXPECT_EQ(PageTexts(secondPdf), secondBatch);
        }
        EXPECT_TRUE(seam.messages.empty()) << seam.messages.front();
        app->ExitInstance(0);
        app.reset();
    }
}

TEST_F(ReportViewsDesktop, LeavingWhileAPdfIsWrittenKeepsTheEarlierWholePdfAndSaysSo)
{
    // A report named at start (AutoPDF 1) whose whole PDF an earlier run wrote, and a math
    // file whose whole PDF of the document was written before. While the PDF goes from page
    // to page again the user leaves: File > Exit (answering yes to the question that names
    // the PDF) or File > Close. The PDF cut short is dropped: the earlier one stays byte for
    // byte, and that is said in the trace log and where the user sees it (the report's
    // notice window, the math file's box; standard error as the program ends).
    const std::string mathFolder = folder + "math/";
    fs::create_directories(mathFolder);
    CopySampleForReport(folder, KeepSections(ReadTestFile(SampleFile("BLADE.RPT")), {"HUB", "TIP"}), "", false);
    WriteFileAtomic(mathFolder + "BLADE.NOM", KeepSections(ReadTestFile(SampleFile("BLADE.NOM")), {"HUB", "TIP"}));
    std::string math = mathFolder + "BLADE.MTH";
    CNominalFile nominal(mathFolder + "BLADE.NOM", nullptr, "", math);
    ASSERT_TRUE(nominal.IsOK()) << nominal.GetErrorText();
    const std::string mathPdf = mathFolder + "BLADE.PDF";
    ASSERT_GT(BatchPdfTexts(rpt, folder + "earlier.pdf").size(), 2u);
    SetSettingInt("Sorvi", "AutoPDF", 1);

    struct Case {
        const char* what;
        bool math;
        int command;
    };
    const Case cases[] = {
        {"the report, File > Exit", false, cmd::AppExit},
        {"the report, File > Close", false, cmd::FileClose},
        {"the math file, File > Close", true, cmd::FileClose},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string& target = c.math ? mathPdf : pdf;
        seam.messages.clear();
        // The messages of the run before went with it.
        SetMessageSink(&m_sink);
        app = std::make_unique<CSorviApp>();
        CMainFrame* frame = nullptr;
        if (c.math) {
            // The earlier whole PDF of the document, then the same again.
            frame = app->CreateMainFrame();
            ASSERT_TRUE(app->OpenDocumentFile(math));
            ASSERT_TRUE(ServeUntil([&] { return frame->GetChildren().size() == 2; }, kWaitMs));
            fs::remove(mathPdf);
            ASSERT_TRUE(frame->RunCommand(cmd::PrintToPdf));
            ASSERT_TRUE(ServeUntil([&] { return fs::exists(mathPdf) && GetPdfQueue().IsIdle(); }, kWaitMs));
            ASSERT_EQ(PageTexts(mathPdf).size(), 2u);
            ASSERT_TRUE(frame->RunCommand(cmd::PrintToPdf));
        } else {
            fs::copy_file(folder + "earlier.pdf", pdf, fs::copy_options::overwrite_existing);
            ASSERT_EQ(app->InitInstance({rpt}), CSorviApp::kRunLoop);
            frame = app->GetMainFrame();
        }
        const std::string earlier = ReadTestFile(target);
        // Step by step: the PDF goes from view to view within a few posted events.
        ASSERT_TRUE(StepUntil([] { return GetPdfJob().IsOpen(); }));
        testing::internal::CaptureStderr();
        ASSERT_TRUE(frame->RunCommand(c.command));
        ServeUntil([] { return GetPdfQueue().IsIdle(); }, kWaitMs);
        const std::string err = testing::internal::GetCapturedStderr();

        EXPECT_FALSE(GetPdfJob().IsOpen());
        EXPECT_EQ(ReadTestFile(target), earlier);
        for (const auto& entry : fs::directory_iterator(fs::path(target).parent_path()))
            EXPECT_EQ(entry.path().filename().string().find("BLADE.PDF.tmp"), std::string::npos) << entry.path();
        const std::string said = FormatMessage(c.math ? 11634 : 10971, {target, FormatMessage(11220)});
        EXPECT_NE(ReadTestFile(GetTraceLogPath()).find("\"" + target + "\" not written: its document was closed"),
                  std::string::npos);
        if (c.command == cmd::AppExit) {
            ASSERT_FALSE(seam.messages.empty());
            EXPECT_NE(seam.messages.front().find(FormatMessage(11222, {target})), std::string::npos)
                << seam.messages.front();
            EXPECT_NE(err.find(said), std::string::npos) << err;
            EXPECT_FALSE(frame->isVisible());
            EXPECT_FALSE(app->GetHandOverServer()->IsListening());
        } else if (c.math) {
            EXPECT_EQ(seam.messages, std::vector<std::string>{said});
        } else {
            ASSERT_NE(CNoticeWindow::Current(), nullptr);
            EXPECT_NE(CNoticeWindow::Current()->Lines()->toPlainText().toStdString().find(said), std::string::npos);
            EXPECT_EQ(frame->GetDocumentCount(), 0);
        }
        app->ExitInstance(0);
        app.reset();
        delete CNoticeWindow::Current();
    }
}

TEST_F(ReportViewsDesktop, AJobHandedOverThatStillWaitsWhenTheUserLeavesIsRunOrNamed)
{
    // The measuring machine's jobs come by hand-over (AutoPDF 1, CloseAll 1). A second job
    // handed over while the first report's PDF is written waits for that PDF. File > Exit
    // then asks, naming the PDF and the job: "No" keeps the program, the PDF is finished and
    // the job runs; "Yes" ends it, and the job is named as not run (standard error, the
    // trace log), none of its outputs written, and a later start is no longer handed to it.
    // SIGTERM (a shutdown) ends it as "Yes" does, without asking.
    const std::string second = folder + "second/";
    fs::create_directories(second);
    CopySampleForReport(folder, KeepSections(ReadTestFile(SampleFile("BLADE.RPT")), {"HUB", "TIP"}), "", true);
    CopySampleForReport(second, KeepSections(ReadTestFile(SampleFile("BLADE.RPT")), {"S20"}), "", false);
    const std::string secondRpt = second + "BLADE.RPT", secondPdf = second + "BLADE.PDF";
    const std::vector<std::string> firstBatch = BatchPdfTexts(rpt, folder + "batch.pdf");
    const std::vector<std::string> secondBatch = BatchPdfTexts(secondRpt, second + "batch.pdf");
    SetSettingInt("Sorvi", "AutoPDF", 1);

    enum class Leave { Stays, Leaves, Signal };
    for (const Leave leave : {Leave::Stays, Leave::Leaves, Leave::Signal}) {
        SCOPED_TRACE(leave == Leave::Stays ? "the user stays" : leave == Leave::Leaves ? "the user leaves" : "SIGTERM");
        for (const std::string& f : {pdf, secondPdf, second + "BLADE.CMM"})
            fs::remove(f);
        seam.messages.clear();
        app = std::make_unique<CSorviApp>();
        CMainFrame* frame = app->CreateMainFrame();
        ASSERT_TRUE(app->StartHandOverListener());
        ASSERT_EQ(HandOver(rpt), HandOverResult::Accepted);
        ASSERT_TRUE(StepUntil([] { return GetPdfJob().IsOpen(); }));
        // Taken within a round or two of the event loop; it waits for the PDF.
        CHandOverMessage handOver(secondRpt);
        ASSERT_TRUE(StepUntil([&] { return !app->GetHandOverServer()->GetPending().empty(); }));
        ASSERT_EQ(app->GetHandOverServer()->GetPending(), std::deque<std::string>{secondRpt});
        ASSERT_TRUE(GetPdfJob().IsOpen());

        testing::internal::CaptureStderr();
        int code = 0;
        if (leave == Leave::Signal) {
            ASSERT_EQ(std::raise(SIGTERM), 0);
            // A program that does not end is stopped here, and the row fails.
            code = RunBounded([&] { return app->Run(); });
            EXPECT_EQ(code, 128 + SIGTERM);
            EXPECT_TRUE(seam.messages.empty());
            // As main() does: the run ends once the loop has.
            app->ExitInstance(code);
        } else {
            seam.messageAnswers.push_back(leave == Leave::Stays ? MsgAnswer::No : MsgAnswer::Yes);
            ASSERT_TRUE(frame->RunCommand(cmd::AppExit));
            ASSERT_EQ(seam.messages.size(), 1u);
            EXPECT_NE(seam.messages[0].find(FormatMessage(11222, {pdf})), std::string::npos) << seam.messages[0];
            EXPECT_NE(seam.messages[0].find(FormatMessage(11224, {secondRpt})), std::string::npos) << seam.messages[0];
        }
        ASSERT_TRUE(StepUntil([&] { return handOver.Answer() >= 0; }));
        EXPECT_EQ(handOver.Answer(), 1);
        if (leave == Leave::Stays) {
            ASSERT_TRUE(ServeUntil([&] { return fs::exists(secondPdf) && GetPdfQueue().IsIdle(); }, kWaitMs));
            testing::internal::GetCapturedStderr();
            EXPECT_EQ(PageTexts(pdf), firstBatch);
            EXPECT_EQ(PageTexts(secondPdf), secondBatch);
            EXPECT_TRUE(app->GetHandOverServer()->IsListening());
        } else {
            EXPECT_TRUE(ServeUntil([] { return GetPdfQueue().IsIdle(); }, kWaitMs));
            const std::string err = testing::internal::GetCapturedStderr();
            const std::string named = FormatMessage(11225, {secondRpt});
            EXPECT_NE(err.find(named), std::string::npos) << err;
            EXPECT_NE(ReadTestFile(GetTraceLogPath()).find(named), std::string::npos);
            EXPECT_FALSE(fs::exists(second + "BLADE.CMM"));
            EXPECT_FALSE(fs::exists(secondPdf));
            EXPECT_FALSE(fs::exists(pdf)) << "a PDF cut short";
            EXPECT_EQ(SendHandOver(HandOverSocketPath(), secondRpt), HandOverResult::NoInstance);
            if (leave == Leave::Signal) {
                const std::string why = FormatMessage(11226, {std::to_string(SIGTERM), strsignal(SIGTERM)});
                EXPECT_NE(err.find(why), std::string::npos) << err;
            }
        }
        if (leave != Leave::Signal)
            app->ExitInstance(code);
        app.reset();
    }
}

TEST_F(ReportViewsDesktop, ASignalIgnoredWhenTheProgramStartedStaysIgnored)
{
    // nohup starts the program with SIGHUP ignored, so that it outlives its terminal; a
    // shell starts a script's background job with SIGINT ignored, so that the Ctrl+C meant
    // for the script leaves it running. Such a signal sent to it changes nothing: it runs on
    // (its report PDF written whole) and ends on File > Exit. A signal not ignored at start
    // still ends it, said, with 128 plus its number.
    CopySampleForReport(folder, KeepSections(ReadTestFile(SampleFile("BLADE.RPT")), {"HUB"}), "", false);
    SetSettingInt("Sorvi", "AutoPDF", 1);
    struct Case {
        const char* what;
        int ignored;
        int sent;
        int code;
    };
    const Case cases[] = {
        {"nohup, its terminal closes", SIGHUP, SIGHUP, 0},
        {"a script's background job, Ctrl+C", SIGINT, SIGINT, 0},
        {"nohup, Ctrl+C", SIGHUP, SIGINT, 128 + SIGINT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(pdf);
        struct sigaction ignore {}, before {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ASSERT_EQ(sigaction(c.ignored, &ignore, &before), 0);
        app = std::make_unique<CSorviApp>();
        ASSERT_EQ(app->InitInstance({rpt}), CSorviApp::kRunLoop);
        CMainFrame* frame = app->GetMainFrame();
        testing::internal::CaptureStderr();
        ASSERT_EQ(std::raise(c.sent), 0);
        if (c.code == 0) {
            ASSERT_TRUE(ServeUntil([&] { return fs::exists(pdf) && GetPdfQueue().IsIdle(); }, kWaitMs));
            QTimer::singleShot(0, frame, [frame] { frame->RunCommand(cmd::AppExit); });
        }
        // A program that does not end is stopped here, and the row fails.
        const int code = RunBounded([&] { return app->Run(); });
        app->ExitInstance(code);
        app.reset();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, c.code);
        const std::string said = FormatMessage(11226, {std::to_string(c.sent), strsignal(c.sent)});
        EXPECT_EQ(err.find(said) != std::string::npos, c.code != 0) << err;
        // As it was before the program: still ignored.
        struct sigaction after {};
        ASSERT_EQ(sigaction(c.ignored, &before, &after), 0);
        EXPECT_EQ(after.sa_handler, SIG_IGN);
    }
}

TEST_F(ReportViewsDesktop, APdfAskedForThatWillNotBeWrittenIsNamedByItsWholePath)
{
    // Jobs of two folders, each writing a BLADE.PDF whose earlier PDF is there (AutoPDF 1).
    // With CloseAll 0 the first is named at start from its folder ("BLADE.RPT") and the
    // second, handed over while the first's PDF is written, opens beside it, its own PDF to
    // come after; with CloseAll 1 the second comes alone and the user leaves while its pages
    // open. File > Exit asks, naming each PDF by its whole path; after Yes, or after File >
    // Close of the second, the PDF not written is named by its whole path on standard error
    // (or in the notice window) and in the trace log, and the earlier PDF stays byte for
    // byte; a first PDF not ended runs on to its end, every page in it.
    const std::string second = folder + "second/";
    CopyLongAndShortReports(second);
    const std::string secondRpt = second + "BLADE.RPT", secondPdf = second + "BLADE.PDF";
    SetSettingInt("Sorvi", "AutoPDF", 1);
    // The program's working folder is the one it started in, as in a real run; the test's
    // comes back whatever the row's end.
    struct WorkingFolder {
        const fs::path started = fs::current_path();
        ~WorkingFolder() { fs::current_path(started); }
    } working;

    struct Case {
        const char* what;
        int closeAll;
        int command;
    };
    const Case cases[] = {
        {"CloseAll 0, File > Exit and Yes", 0, cmd::AppExit},
        {"CloseAll 0, File > Close of the second", 0, cmd::FileClose},
        {"CloseAll 1, File > Exit and Yes while the second's pages open", 1, cmd::AppExit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetSettingInt("Sorvi", "CloseAll", c.closeAll);
        fs::copy_file(folder + "earlier.pdf", pdf, fs::copy_options::overwrite_existing);
        fs::copy_file(second + "earlier.pdf", secondPdf, fs::copy_options::overwrite_existing);
        const std::string firstEarlier = ReadTestFile(pdf), secondEarlier = ReadTestFile(secondPdf);
        seam.messages.clear();
        SetMessageSink(&m_sink);
        fs::current_path(folder);
        app = std::make_unique<CSorviApp>();
        const bool first = c.closeAll == 0;
        ASSERT_EQ(app->InitInstance(first ? std::vector<std::string>{"BLADE.RPT"} : std::vector<std::string>{}),
                  CSorviApp::kRunLoop);
        CMainFrame* frame = app->GetMainFrame();
        // Step by step: the first PDF goes from view to view, the second's pages open,
        // within a few posted events.
        if (first) {
            ASSERT_TRUE(StepUntil([] { return GetPdfJob().IsOpen(); }));
        }
        CHandOverMessage handOver(secondRpt);
        ASSERT_TRUE(StepUntil([&] {
            const std::vector<CSorviView*> views = ViewsOf(secondRpt);
            return !views.empty() && views.front()->GetDocument()->m_autoOutputTaken == first;
        }));
        ASSERT_EQ(handOver.Answer(), 1);
        if (first) {
            ASSERT_TRUE(GetPdfJob().IsOpen() && GetPdfJob().GetTarget() == "BLADE.PDF");
        }

        testing::internal::CaptureStderr();
        if (c.command == cmd::AppExit) {
            seam.messageAnswers.push_back(MsgAnswer::Yes);
            ASSERT_TRUE(frame->RunCommand(cmd::AppExit));
            ASSERT_EQ(seam.messages.size(), 1u);
            const std::string& asked = seam.messages[0];
            EXPECT_NE(asked.find(FormatMessage(11223, {secondPdf})), std::string::npos) << asked;
            EXPECT_EQ(asked.find(FormatMessage(11222, {pdf})) != std::string::npos, first) << asked;
        } else {
            Activate(ViewsOf(secondRpt).front());
            ASSERT_TRUE(frame->RunCommand(cmd::FileClose));
            ASSERT_TRUE(ServeUntil([] { return GetPdfQueue().IsIdle(); }, kWaitMs));
            int sheets = 0;
            for (CSorviView* view : ViewsOf("BLADE.RPT"))
                sheets += view->GetOutputState().printPageCount;
            EXPECT_EQ(static_cast<int>(PageTexts(pdf).size()), sheets);
        }
        const std::string err = testing::internal::GetCapturedStderr();
        const std::string log = ReadTestFile(GetTraceLogPath());

        const std::string secondSaid = FormatMessage(10971, {secondPdf, FormatMessage(11240)});
        EXPECT_NE(log.find(secondSaid), std::string::npos) << log;
        if (c.command == cmd::FileClose) {
            ASSERT_NE(CNoticeWindow::Current(), nullptr);
            EXPECT_NE(CNoticeWindow::Current()->Lines()->toPlainText().toStdString().find(secondSaid),
                      std::string::npos);
        } else {
            EXPECT_NE(err.find(secondSaid), std::string::npos) << err;
        }
        if (first && c.command == cmd::AppExit) {
            // The first PDF, cut short, is named by its whole path too.
            const std::string firstSaid = FormatMessage(10971, {pdf, FormatMessage(11220)});
            EXPECT_NE(err.find(firstSaid), std::string::npos) << err;
            EXPECT_NE(log.find(firstSaid), std::string::npos);
            EXPECT_EQ(ReadTestFile(pdf), firstEarlier);
        }
        EXPECT_EQ(ReadTestFile(secondPdf), secondEarlier);
        for (const std::string& f : {folder, second})
            for (const auto& entry : fs::directory_iterator(f))
                EXPECT_EQ(entry.path().filename().string().find("BLADE.PDF.tmp"), std::string::npos) << entry.path();
        app->ExitInstance(0);
        app.reset();
        delete CNoticeWindow::Current();
        fs::current_path(working.started);
    }
}

TEST_F(ReportViewsDesktop, APdfTheUserAskedForThatWillNotBeWrittenIsNamed)
{
    // While a report's PDF is written (named at start, AutoPDF 1) the user asks for more,
    // each waiting its turn: a math file's PDF of the Document, or PDF of This Page on one
    // report window. Closing the math file, or that window alone, before the turn came
    // names the PDF by its whole path (in a box for the math file the user opened, in the
    // report's notice window) and in the trace log; the report PDF runs on to its end.
    const std::string mathFolder = folder + "math/";
    fs::create_directories(mathFolder);
    CopySampleForReport(folder, KeepSections(ReadTestFile(SampleFile("BLADE.RPT")), {"HUB", "TIP"}), "", true);
    WriteFileAtomic(mathFolder + "BLADE.NOM", KeepSections(ReadTestFile(SampleFile("BLADE.NOM")), {"HUB", "TIP"}));
    std::string math = mathFolder + "BLADE.MTH";
    CNominalFile nominal(mathFolder + "BLADE.NOM", nullptr, "", math);
    ASSERT_TRUE(nominal.IsOK()) << nominal.GetErrorText();
    const std::string mathPdf = mathFolder + "BLADE.PDF";
    SetSettingInt("Sorvi", "AutoPDF", 1);

    for (const bool mathFile : {true, false}) {
        SCOPED_TRACE(mathFile ? "the math file closed" : "the report window closed alone");
        ASSERT_TRUE(StartWithTheReportPdfUnderWay());
        CMainFrame* frame = app->GetMainFrame();
        std::string said;
        if (mathFile) {
            ASSERT_TRUE(app->OpenDocumentFile(math));
            ASSERT_TRUE(frame->RunCommand(cmd::PrintToPdf));
            ASSERT_TRUE(GetPdfQueue().HasWaiting());
            ASSERT_TRUE(frame->RunCommand(cmd::FileClose));
            said = FormatMessage(11636, {mathPdf, FormatMessage(11240)});
            EXPECT_EQ(seam.messages, std::vector<std::string>{said});
        } else {
            CSorviView* last = Views().back();
            Activate(last);
            ASSERT_TRUE(frame->RunCommand(ViewCommand::kPdfOfPage));
            ASSERT_TRUE(GetPdfQueue().HasWaiting());
            const QPointer<CSorviView> gone(last);
            for (CChildFrame* child : frame->GetChildren())
                if (child->GetView() == last)
                    child->close();
            // The window is deleted later, as the tab's close button leaves it.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ASSERT_TRUE(gone.isNull());
            said = FormatMessage(10973, {pdf, FormatMessage(11241)});
            ASSERT_NE(CNoticeWindow::Current(), nullptr);
            EXPECT_NE(CNoticeWindow::Current()->Lines()->toPlainText().toStdString().find(said), std::string::npos);
        }
        const std::string shown = "PDF \"" + (mathFile ? mathPdf : pdf) + "\" not written: ";
        EXPECT_NE(ReadTestFile(GetTraceLogPath()).find(shown), std::string::npos);
        ASSERT_TRUE(ServeUntil([&] { return fs::exists(pdf) && GetPdfQueue().IsIdle(); }, kWaitMs));
        EXPECT_FALSE(fs::exists(mathPdf));
        app->ExitInstance(0);
        app.reset();
        delete CNoticeWindow::Current();
    }
}

TEST_F(ReportViewsDesktop, AClosedPdfSaidNotWrittenIsNeverWrittenAndTheCloseIsWhole)
{
    // While a report's PDF is written (named at start, AutoPDF 1, CloseAll 0) the user opens
    // a math file, or a second report with File > Open, and asks for a PDF of it, or a second
    // report is handed over, whose own PDF is to come once its pages are open; each waits
    // behind the first. Then File > Close closes the document, or the window the PDF was
    // asked from is closed alone. The box that says the PDF is not written is left up while
    // the first PDF ends, and is shown only once the window has gone (a report handed over
    // says it in the notice window): the PDF is never begun, the earlier one of that name
    // stays byte for byte, it is said once by its whole path with the reason of that close,
    // and a closed document leaves no window, those still to open included.
    const std::string other = folder + "other/";
    CopyLongAndShortReports(other);
    const std::string otherRpt = other + "BLADE.RPT";
    std::string math = other + "BLADE4.MTH";
    WriteFileAtomic(other + "BLADE4.NOM",
                    KeepSections(ReadTestFile(SampleFile("BLADE.NOM")), {"HUB", "S20", "MID", "TIP"}));
    ASSERT_TRUE(CNominalFile(other + "BLADE4.NOM", nullptr, "", math).IsOK());
    SetSettingInt("Sorvi", "AutoPDF", 1);
    SetSettingInt("Sorvi", "CloseAll", 0);
    const std::string earlier = ReadTestFile(other + "earlier.pdf");

    enum class Opened { MathFile, FileOpen, HandedOver };
    const struct {
        const char* what;
        Opened opened;
        int command;       // the PDF asked for (none: a report handed over, its own PDF to come)
        bool alone;        // the window it was asked from closed alone (else File > Close)
        size_t windowsLeft;  // of the closed document, once every PDF has ended
        int reason;
    } cases[] = {
        {"a math file's PDF of the Document, File > Close", Opened::MathFile, cmd::PrintToPdf, false, 0, 11240},
        {"a report opened with File > Open, its PDF of the Document, File > Close", Opened::FileOpen, cmd::PrintToPdf,
         false, 0, 11240},
        {"a math file's PDF of This Page, its window closed alone", Opened::MathFile, ViewCommand::kPdfOfPage, true, 3,
         11241},
        {"a report handed over while its pages open, its own PDF to come, File > Close", Opened::HandedOver, 0, false, 0,
         11240},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool mathFile = c.opened == Opened::MathFile;
        const std::string closedPdf = other + (mathFile ? "BLADE4.PDF" : "BLADE.PDF");
        fs::copy_file(other + "earlier.pdf", closedPdf, fs::copy_options::overwrite_existing);
        ASSERT_TRUE(StartWithTheReportPdfUnderWay());
        CMainFrame* frame = app->GetMainFrame();
        // The windows of the document the PDF is asked of.
        const auto windows = [&] {
            std::vector<CChildFrame*> found;
            for (CChildFrame* child : frame->GetChildren()) {
                auto* view = dynamic_cast<CSorviView*>(child->GetView());
                if (mathFile ? child->GetView()->GetKind() == IHostedView::Kind::MathFile
                             : view && view->GetDocument()->GetAnalysis()->GetPathName() == otherRpt)
                    found.push_back(child);
            }
            return found;
        };
        // A report's own PDF to come: closed with a second page window in, its output not
        // yet decided, so that the window it comes from is not the first of it to go.
        const auto reportOpened = [&] {
            const std::vector<CSorviView*> views = ViewsOf(otherRpt);
            return c.command == 0 ? views.size() >= 2 && !views.front()->GetDocument()->m_autoOutputTaken
                                  : !views.empty() && views.front()->GetDocument()->m_autoOutputTaken;
        };
        if (mathFile) {
            ASSERT_TRUE(app->OpenDocumentFile(math));
            ASSERT_TRUE(StepUntil([&] { return windows().size() >= 2; }));
        } else if (c.opened == Opened::HandedOver) {
            CHandOverMessage handOver(otherRpt);
            ASSERT_TRUE(StepUntil(reportOpened));
            ASSERT_EQ(handOver.Answer(), 1);
        } else {
            seam.fileAnswers.push_back({otherRpt});
            ASSERT_TRUE(frame->RunCommand(cmd::FileOpen));
            ASSERT_TRUE(StepUntil(reportOpened));
        }
        CChildFrame* asked = windows().front();
        frame->GetMdiArea()->setActiveSubWindow(asked);
        if (c.command != 0) {
            ASSERT_TRUE(frame->RunCommand(c.command));
        }
        ASSERT_TRUE(GetPdfJob().IsOpen() && GetPdfJob().GetTarget() == pdf);
        ASSERT_TRUE(GetPdfQueue().HasWaiting());

        const QPointer<QWidget> askedView(asked->GetView()->GetWidget());
        bool firstEnded = false, windowGone = false;
        seam.whileMessageStands = [&] {
            windowGone = askedView.isNull();
            firstEnded = ServeUntil([] { return GetPdfQueue().IsIdle(); }, kWaitMs);
        };
        if (c.alone) {
            asked->close();
            // The window is deleted later, as the tab's close button leaves it.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        } else {
            ASSERT_TRUE(frame->RunCommand(cmd::FileClose));
            EXPECT_EQ(windows().size(), 0u);
        }
        // What the user is told of the PDF: the boxes, and the notice window's lines naming it.
        const auto told = [&] {
            std::vector<std::string> lines = seam.messages;
            if (CNoticeWindow* notice = CNoticeWindow::Current())
                for (const QString& line : notice->Lines()->toPlainText().split('\n'))
                    if (line.contains(QString::fromStdString(closedPdf)))
                        lines.push_back(line.toStdString());
            return lines;
        };
        const std::string said = FormatMessage(mathFile ? 11634 : 10971, {closedPdf, FormatMessage(c.reason)});
        if (c.opened == Opened::HandedOver) {
            // Said at once, where a file handed over says what it has to: nothing waits.
            ASSERT_TRUE(ServeUntil([] { return GetPdfQueue().IsIdle(); }, kWaitMs));
            EXPECT_EQ(told(), std::vector<std::string>{FormatMessage(11672, {said})});
        } else {
            ASSERT_TRUE(ServeUntil([&] { return GetPdfQueue().IsIdle() && !seam.messages.empty(); }, kWaitMs));
            EXPECT_TRUE(windowGone) << "the box stood before the window had gone";
            EXPECT_TRUE(firstEnded) << "the box stood while the first PDF ended";
            EXPECT_EQ(told(), std::vector<std::string>{said});
        }
        seam.whileMessageStands = nullptr;
        EXPECT_TRUE(StepUntil([&] { return windows().size() == c.windowsLeft; })) << windows().size();
        EXPECT_TRUE(ReadTestFile(closedPdf) == earlier) << "the earlier PDF was replaced";
        const std::string log = ReadTestFile(GetTraceLogPath());
        const std::string shown = "PDF \"" + closedPdf + "\" not written: ";
        EXPECT_NE(log.find(shown), std::string::npos) << log;
        EXPECT_EQ(log.find(shown), log.rfind(shown)) << "said once";
        // The first PDF ran on to its end, every page in it.
        int sheets = 0;
        for (CSorviView* view : ViewsOf(rpt))
            sheets += view->GetOutputState().printPageCount;
        EXPECT_EQ(static_cast<int>(PageTexts(pdf).size()), sheets);
        for (const auto& entry : fs::directory_iterator(other))
            EXPECT_EQ(entry.path().filename().string().find(".PDF.tmp"), std::string::npos) << entry.path();
        app->ExitInstance(0);
        app.reset();
        delete CNoticeWindow::Current();
    }
}

TEST_F(ReportViewsDesktop, APdfAWindowTookWithItIsNamedOnStandardErrorWhenASignalEndsTheProgramBeforeItsBox)
{
    // While a report's PDF is written (named at start, AutoPDF 1, CloseAll 0) the user asks
    // for PDF of This Page in a math file's window, which waits, and closes that window on its
    // own; a signal is taken before the event loop shows the box that says the PDF is not
    // written. Nobody sees that box: the PDF is named on standard error as the program ends,
    // once, with the reason of that close, and the earlier PDF of that name is left as it was.
    const std::string mathPdf = folder + "other/BLADE2.PDF";
    CChildFrame* asked = MathPagePdfWaitingBehindTheReportPdf();
    ASSERT_NE(asked, nullptr);
    const std::string earlier = ReadTestFile(mathPdf);

    testing::internal::CaptureStderr();
    // The signal is taken in the event loop, as the program takes it, before the box's turn
    // (bounded: a loop that does not end is stopped and the test fails).
    QTimer::singleShot(0, [&] {
        asked->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app->OnEndSignal(SIGTERM);
    });
    const int code = RunBounded([&] { return app->Run(); });
    app->ExitInstance(code);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 128 + SIGTERM);
    EXPECT_TRUE(seam.messages.empty());
    const std::string said = FormatMessage(11634, {mathPdf, FormatMessage(11241)});
    EXPECT_NE(err.find(said), std::string::npos) << err;
    EXPECT_EQ(err.find(mathPdf), err.rfind(mathPdf)) << "named once: " << err;
    EXPECT_TRUE(ReadTestFile(mathPdf) == earlier) << "the earlier PDF was replaced";
    app.reset();
}

TEST_F(ReportViewsDesktop, APdfAWindowTookWithItIsNamedOnceWithItsReasonWhenTheProgramEndsBeforeItsBoxIsAnswered)
{
    // As above, the math file's window whose PDF of This Page waits is closed on its own (its
    // tab's close button: the window is deleted later), and the program ends before the box
    // that says the PDF is not written is answered: a signal taken as that box opens, or while
    // it stands (the report's PDF runs on to its end under it), or File > Exit asked in the
    // same round as the close, before the box's turn. The PDF is named once, with the window's
    // reason, on standard error; the Exit question does not list it (it left the queue with
    // its window); the earlier PDF of that name is left as it was.
    enum class Ends { SignalAsTheBoxOpens, SignalWhileTheBoxStands, ExitInTheRoundOfTheClose };
    const struct {
        const char* what;
        Ends ends;
    } cases[] = {
        {"a signal taken as the box opens", Ends::SignalAsTheBoxOpens},
        {"a signal taken while the box stands", Ends::SignalWhileTheBoxStands},
        {"File > Exit in the round of the close", Ends::ExitInTheRoundOfTheClose},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string mathPdf = folder + "other/BLADE2.PDF";
        CChildFrame* asked = MathPagePdfWaitingBehindTheReportPdf();
        ASSERT_NE(asked, nullptr);
        const std::string earlier = ReadTestFile(mathPdf);
        const std::string said = FormatMessage(11634, {mathPdf, FormatMessage(11241)});
        QTimer reportPdfEnded;
        QObject::connect(&reportPdfEnded, &QTimer::timeout, [&] {
            if (GetPdfQueue().IsIdle())
                app->OnEndSignal(SIGTERM);
        });
        // Nobody answers the box: it stands until the program's event loops end.
        seam.messageAnswers = {std::nullopt};
        seam.whileMessageStands = [&] {
            if (c.ends == Ends::SignalAsTheBoxOpens)
                app->OnEndSignal(SIGTERM);
            else
                reportPdfEnded.start(10);
        };
        testing::internal::CaptureStderr();
        asked->close();
        int code = 0;
        if (c.ends == Ends::ExitInTheRoundOfTheClose) {
            seam.messageAnswers = {MsgAnswer::Yes};
            ASSERT_TRUE(app->GetMainFrame()->RunCommand(cmd::AppExit));
        } else {
            // The box stands while the report's PDF runs on to its end.
            code = RunBounded([&] { return app->Run(); }, kWaitMs);
        }
        app->ExitInstance(code);
        const std::string err = testing::internal::GetCapturedStderr();
        seam.whileMessageStands = nullptr;
        reportPdfEnded.stop();
        if (c.ends == Ends::ExitInTheRoundOfTheClose) {
            // The Exit question, over the report's PDF under way; the closed window's PDF not in it.
            ASSERT_EQ(seam.messages.size(), 1u);
            EXPECT_NE(seam.messages[0].find(pdf), std::string::npos) << seam.messages[0];
            EXPECT_EQ(seam.messages[0].find(mathPdf), std::string::npos) << seam.messages[0];
        } else {
            EXPECT_EQ(code, 128 + SIGTERM);
            EXPECT_EQ(seam.messages, std::vector<std::string>{said}) << "the box stood, unanswered";
        }
        EXPECT_NE(err.find(said), std::string::npos) << err;
        EXPECT_EQ(err.find(mathPdf), err.rfind(mathPdf)) << "named once: " << err;
        EXPECT_TRUE(ReadTestFile(mathPdf) == earlier) << "the earlier PDF was replaced";
        app.reset();
        seam.messageAnswers.clear();
        delete CNoticeWindow::Current();
    }
}

}  // namespace report_views_desktop_test
