// Printing from the report page view: the automatic report PDF and its chain over the
// views, a view closed while the chain waits for it or before the chain reaches it, "PDF
// of this page" adding to the report PDF with libqpdf, the PDFs of two documents one at a
// time, the print preview and the print dialog through a double.
#include <gtest/gtest.h>

#include <QPrinter>
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "StubViewFrame.h"
#include "TestFiles.h"
#include "ViewTestSupport.h"
#include "geometry/Settings.h"
#include "platform/TextFile.h"
#include "report/PdfJob.h"
#include "report/PdfQueue.h"
#include "report/ViewCommands.h"
#include "report/ViewDialogs.h"
#include "PdfTools.h"

namespace sorvi_view_print_test {

namespace {

using namespace ViewCommand;

// A page that writes its name on every sheet it is printed on (the PDF's text).
class CNamedPage : public CProbeComponent {
public:
    // A ready page asks for output always (mode 1), as a plot of an unattended run does.
    CNamedPage(std::string name, bool ready, int sheets = 1)
        : CProbeComponent(0.0, ready, ready ? 1 : 0), m_name(std::move(name)), m_sheets(sheets) {}
    int GetPageCount(CDrawContext&, const DrawRect&) override { return m_sheets; }
    void Draw(int index, int printPage, CDrawContext& dc, const DrawRect& page) override
    {
        CProbeComponent::Draw(index, printPage, dc, page);
        if (index == 1)
            ++printed;
        CDrawFont font;
        font.height = page.Height() / 30;
        dc.SelectFont(font);
        dc.TextOut(page.left, page.top, m_name + " sheet " + std::to_string(printPage));
    }
    int printed = 0;

private:
    std::string m_name;
    int m_sheets;
};

// The page names in the PDF's text, in order.
std::vector<std::string> PdfNames(const std::string& pdf, const std::vector<std::string>& names)
{
    const std::string text = RunTool("pdftotext '" + pdf + "' -");
    std::vector<std::pair<size_t, std::string>> found;
    for (const std::string& name : names)
        for (size_t at = text.find(name + " sheet"); at != std::string::npos; at = text.find(name + " sheet", at + 1))
            found.push_back({at, name});
    std::sort(found.begin(), found.end());
    std::vector<std::string> out;
    for (auto& f : found)
        out.push_back(f.second);
    return out;
}

class ViewPrinting : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previous = SetMessageSink(&m_messages);
        std::filesystem::create_directories(TestPath("viewpdf"));
    }
    void TearDown() override
    {
        SetMessageSink(m_previous);
        SetSettingInt("Sorvi", "AutoPDF", 0);
        GetPdfJob().Abandon();
    }
    // A report of the named pages (first component of each ready when asked) opened in
    // the frame; the pages are not painted yet.
    std::shared_ptr<CSorviDoc> OpenReport(CStubViewFrame& frame, const std::string& path,
                                          const std::vector<std::string>& names, bool ready)
    {
        auto doc = MakeViewDoc(path);
        for (size_t i = 0; i < names.size(); ++i) {
            if (i > 0)
                Place(*doc, std::make_unique<CViewTerminatorComponent>());
            m_pages.push_back(Place(*doc, std::make_unique<CNamedPage>(names[i], ready)));
        }
        frame.Add(OpenReportView(doc, &frame));
        frame.Run();
        return doc;
    }
    RecordingMessages m_messages;
    IMessageSink* m_previous = nullptr;
    std::vector<CNamedPage*> m_pages;
};

TEST_F(ViewPrinting, WithAutoPdfTheChainStartsAtTheFirstViewOnceTheLastPageIsTakenAndReachesEveryViewOnce)
{
    SetSettingInt("Sorvi", "AutoPDF", 1);
    const std::string pdf = TestPath("viewpdf/auto.PDF");
    CStubViewFrame frame;
    // No view is painted: the output follows from the report being open, not from a drawing.
    auto doc = OpenReport(frame, TestPath("viewpdf/auto.dat"), {"ALPHA", "BRAVO", "CHARLIE"}, true);
    ASSERT_EQ(frame.views.size(), 3u);
    EXPECT_EQ(frame.posted, (std::vector<int>{kFilePrintDirect, kFilePrintDirect, kFilePrintDirect}));
    // The chain ended: no view keeps its flag.
    for (auto& view : frame.views)
        EXPECT_FALSE(view->GetOutputState().pdfChain);
    EXPECT_EQ(PdfPages(pdf), 3);
    EXPECT_EQ(PdfNames(pdf, {"ALPHA", "BRAVO", "CHARLIE"}), (std::vector<std::string>{"ALPHA", "BRAVO", "CHARLIE"}));
    for (CNamedPage* page : m_pages)
        EXPECT_EQ(page->printed, 1);
    EXPECT_EQ(doc->m_pdfCounter, 3);
    EXPECT_FALSE(GetPdfJob().IsOpen());
    // Drawings and a further page of the document start nothing: the output runs once.
    for (auto& view : frame.views)
        PaintView(*view);
    Place(*doc, std::make_unique<CNamedPage>("EXTRA", true));
    frame.PostNewWindow(*frame.views.back());
    frame.Run();
    ASSERT_EQ(frame.views.size(), 4u);
    EXPECT_EQ(frame.posted.size(), 3u);
    EXPECT_TRUE(m_messages.ids.empty());
}

TEST_F(ViewPrinting, AViewClosedWhileTheChainWaitsForItIsPassedAndItsDocumentClosedKeepsTheEarlierPdf)
{
    // The report PDF has printed ALPHA and is handed on to BRAVO, whose print waits. BRAVO's
    // window closed alone: the chain goes on past it, as past a window closed ahead of it,
    // and the PDF holds the pages of the windows left. The whole document closed (its
    // windows from the last, as the frame's own end closes them): the PDF cannot be whole,
    // so the one of an earlier run stays byte for byte, and that is said.
    const std::string pdf = TestPath("viewpdf/closed.PDF");
    const std::string earlier = "the whole PDF of an earlier run\n";
    const struct {
        const char* what;
        bool document;
        std::vector<std::string> pages;  // in the PDF written (none: the earlier one stays)
        std::vector<int> said;
    } cases[] = {
        {"BRAVO's window closed", false, {"ALPHA", "CHARLIE"}, {}},
        {"the document closed", true, {}, {10971}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteTestFile("viewpdf/closed.PDF", earlier);
        m_pages.clear();
        m_messages.ids.clear();
        CStubViewFrame frame;
        OpenReport(frame, TestPath("viewpdf/closed.dat"), {"ALPHA", "BRAVO", "CHARLIE"}, false);
        frame.views[0]->RequestPdfChain();
        frame.views[0]->RunCommand(kFilePrintDirect);  // the first page printed; BRAVO has its command waiting
        ASSERT_TRUE(GetPdfJob().IsOpen());
        if (c.document) {
            for (auto& view : frame.views)
                view->OnCloseDocument();
            while (!frame.views.empty())
                frame.Close(frame.views.back().get());
        } else {
            frame.Close(frame.views[1].get());
        }
        frame.Run();  // the waiting command is dropped with its view
        EXPECT_FALSE(GetPdfJob().IsOpen());
        EXPECT_TRUE(GetPdfQueue().IsIdle());
        if (c.pages.empty()) {
            EXPECT_EQ(ReadTestFile(pdf), earlier);
        } else {
            EXPECT_EQ(PdfNames(pdf, {"ALPHA", "BRAVO", "CHARLIE"}), c.pages);
        }
        EXPECT_EQ(m_messages.ids, c.said);
    }
    EXPECT_NE(FormatMessage(10971, {pdf, FormatMessage(11220)}).find("closed before all its pages"), std::string::npos);
}

TEST_F(ViewPrinting, AWindowClosedAheadOfTheChainLeavesThePdfOfTheOthersWhole)
{
    // AutoPDF 1, every page ready: the report PDF has printed ALPHA and is handed on to
    // BRAVO when CHARLIE's window, which the chain has not reached, is closed. The PDF
    // holds the pages of the windows left, not ALPHA alone nor BRAVO alone.
    SetSettingInt("Sorvi", "AutoPDF", 1);
    const std::string pdf = TestPath("viewpdf/ahead.PDF");
    std::filesystem::remove(pdf);
    auto doc = MakeViewDoc(TestPath("viewpdf/ahead.dat"));
    const std::vector<std::string> names = {"ALPHA", "BRAVO", "CHARLIE"};
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            Place(*doc, std::make_unique<CViewTerminatorComponent>());
        m_pages.push_back(Place(*doc, std::make_unique<CNamedPage>(names[i], true)));
    }
    CStubViewFrame frame;
    frame.Add(OpenReportView(doc, &frame));
    for (int step = 0; m_pages[0]->printed == 0 && step < 50; ++step)
        frame.Run(1);
    ASSERT_EQ(frame.views.size(), 3u);
    ASSERT_TRUE(GetPdfJob().IsOpen());
    frame.Close(frame.views[2].get());
    frame.Run();
    EXPECT_EQ(PdfNames(pdf, names), (std::vector<std::string>{"ALPHA", "BRAVO"}));
    EXPECT_FALSE(GetPdfJob().IsOpen());
    EXPECT_TRUE(m_messages.ids.empty());
}

TEST_F(ViewPrinting, PdfOfThisPageAddsThatPageAloneBeforeAndAfterAPdfOfTheDocument)
{
    const std::string pdf = TestPath("viewpdf/page.PDF");
    std::filesystem::remove(pdf);
    CStubViewFrame frame;
    OpenReport(frame, TestPath("viewpdf/page.dat"), {"ALPHA", "BRAVO", "CHARLIE"}, false);
    const std::vector<std::string> names = {"ALPHA", "BRAVO", "CHARLIE"};

    // No file yet: the page makes a new one.
    frame.views[1]->RunCommand(kPdfOfPage);
    frame.Run();
    EXPECT_EQ(PdfNames(pdf, names), std::vector<std::string>{"BRAVO"});
    // An existing file: the page is added after its pages.
    frame.views[2]->RunCommand(kPdfOfPage);
    frame.Run();
    EXPECT_EQ(PdfNames(pdf, names), (std::vector<std::string>{"BRAVO", "CHARLIE"}));
    EXPECT_EQ(PdfPages(pdf), 2);

    // The frame's PDF of the document sets the chain on the first view: a new file of
    // every page, replacing the old one. The chain ends with it, so PDF of this page on
    // any view after it adds that page alone.
    frame.views[0]->RequestPdfChain();
    frame.views[0]->RunCommand(kFilePrintDirect);
    frame.Run();
    EXPECT_EQ(PdfNames(pdf, names), (std::vector<std::string>{"ALPHA", "BRAVO", "CHARLIE"}));
    frame.views[1]->RunCommand(kPdfOfPage);
    frame.Run();
    EXPECT_EQ(PdfNames(pdf, names), (std::vector<std::string>{"ALPHA", "BRAVO", "CHARLIE", "BRAVO"}));
    frame.views[0]->RunCommand(kPdfOfPage);
    frame.Run();
    EXPECT_EQ(PdfNames(pdf, names), (std::vector<std::string>{"ALPHA", "BRAVO", "CHARLIE", "BRAVO", "ALPHA"}));
    EXPECT_EQ(PdfPages(pdf), 5);
    for (auto& view : frame.views)
        EXPECT_FALSE(view->GetOutputState().pdfChain);
    EXPECT_TRUE(m_messages.ids.empty());
    EXPECT_FALSE(GetPdfJob().IsOpen());
}

TEST_F(ViewPrinting, PdfRequestsWhileTheReportPdfIsToComeOrRunsWaitForItsEnd)
{
    // AutoPDF 1. PDF of this page, and the PDF of the whole document, asked for while the
    // report opens or while its PDF goes from view to view, wait for that PDF's end: it
    // holds every page in order, and what waited follows (the whole document first).
    SetSettingInt("Sorvi", "AutoPDF", 1);
    const std::vector<std::string> names = {"ALPHA", "BRAVO", "CHARLIE"};
    struct Case {
        const char* what;
        bool ready;              // the pages ask for output: a report PDF comes
        bool afterFirstPage;     // asked once the report PDF has printed ALPHA, else at once
        int page;                // the view asked for its page (-1 none)
        bool document;           // the whole document asked for
        std::vector<std::string> pdf;
    };
    const Case cases[] = {
        {"a page while the report opens, no report PDF coming", false, false, 0, false, {"ALPHA"}},
        {"a page while the report PDF runs", true, true, 2, false, {"ALPHA", "BRAVO", "CHARLIE", "CHARLIE"}},
        {"the document and a page while it runs", true, true, 1, true, {"ALPHA", "BRAVO", "CHARLIE", "BRAVO"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_pages.clear();
        const std::string pdf = TestPath("viewpdf/wait.PDF");
        std::filesystem::remove(pdf);
        auto doc = MakeViewDoc(TestPath("viewpdf/wait.dat"));
        for (size_t i = 0; i < names.size(); ++i) {
            if (i > 0)
                Place(*doc, std::make_unique<CViewTerminatorComponent>());
            m_pages.push_back(Place(*doc, std::make_unique<CNamedPage>(names[i], c.ready)));
        }
        CStubViewFrame frame;
        frame.Add(OpenReportView(doc, &frame));
        for (int step = 0; c.afterFirstPage && m_pages[0]->printed == 0 && step < 50; ++step)
            frame.Run(1);
        if (c.afterFirstPage) {
            ASSERT_EQ(frame.views.size(), 3u);
            ASSERT_TRUE(GetPdfJob().IsOpen());
        }
        if (c.document) {
            EXPECT_FALSE(frame.views[0]->RequestPdfChain()) << "the frame posts nothing: the view starts it";
        }
        if (c.page >= 0)
            frame.views[static_cast<size_t>(c.page)]->RunCommand(kPdfOfPage);
        frame.Run();
        EXPECT_EQ(PdfNames(pdf, names), c.pdf);
        EXPECT_FALSE(GetPdfJob().IsOpen());
        EXPECT_EQ(doc->m_pdfOutputs, 0);
    }
    EXPECT_TRUE(m_messages.ids.empty());
}

TEST_F(ViewPrinting, ThePdfsOfTwoDocumentsAreWrittenOneAtATimeAndAnEndedOneLetsTheNextStart)
{
    // The program has one PDF job (AutoPDF 1). While the PDF of document A goes from view
    // to view, document B opens: its report PDF, and PDF of its first page asked for at
    // once, wait and then follow. A's PDF may also fail (its name is a folder) or lose a
    // window before its end (it goes on past it): either way it ends, and B's PDFs are
    // written all the same.
    SetSettingInt("Sorvi", "AutoPDF", 1);
    enum class End { Written, Fails, WindowClosed };
    struct Case {
        const char* what;
        End end;
        std::vector<std::string> first;  // A's PDF (nothing: not written)
        std::vector<int> messages;
    };
    const Case cases[] = {
        {"A written", End::Written, {"ALPHA", "BRAVO", "CHARLIE"}, {}},
        {"A cannot be written", End::Fails, {}, {10973}},
        {"A's next window closed before it printed", End::WindowClosed, {"ALPHA", "CHARLIE"}, {}},
    };
    const std::vector<std::string> names = {"ALPHA", "BRAVO", "CHARLIE", "XRAY", "YANKEE"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_messages.ids.clear();
        const std::string pdfA = TestPath("viewpdf/twoA.PDF"), pdfB = TestPath("viewpdf/twoB.PDF");
        std::filesystem::remove_all(pdfA);
        std::filesystem::remove(pdfB);
        if (c.end == End::Fails)
            std::filesystem::create_directories(pdfA);
        CStubViewFrame frame;
        // A's pages ask for no output: its PDF comes from the frame's command.
        OpenReport(frame, TestPath("viewpdf/twoA.dat"), {"ALPHA", "BRAVO", "CHARLIE"}, false);
        ASSERT_TRUE(frame.views[0]->RequestPdfChain());
        frame.views[0]->RunCommand(kFilePrintDirect);
        if (c.end == End::WindowClosed)
            frame.Close(frame.views[1].get());
        auto docB = MakeViewDoc(TestPath("viewpdf/twoB.dat"));
        m_pages.push_back(Place(*docB, std::make_unique<CNamedPage>("XRAY", true)));
        Place(*docB, std::make_unique<CViewTerminatorComponent>());
        m_pages.push_back(Place(*docB, std::make_unique<CNamedPage>("YANKEE", true)));
        CSorviView* firstOfB = frame.Add(OpenReportView(docB, &frame));
        firstOfB->RunCommand(kPdfOfPage);
        frame.Run();
        EXPECT_EQ(PdfNames(pdfA, names), c.first);
        EXPECT_EQ(PdfNames(pdfB, names), (std::vector<std::string>{"XRAY", "YANKEE", "XRAY"}));
        EXPECT_EQ(m_messages.ids, c.messages);
        EXPECT_FALSE(GetPdfJob().IsOpen());
        EXPECT_TRUE(GetPdfQueue().IsIdle());
        std::filesystem::remove_all(pdfA);
    }
}

TEST_F(ViewPrinting, TheReportPdfNeverReplacesTheAnalysisFileItIsNamedAfter)
{
    // An analysis file named like its report PDF: neither the PDF of the document nor
    // PDF of this page writes over it.
    const std::string input = WriteTestFile("viewpdf/INPUT.PDF", "FLAVOR X.FLV\n");
    CStubViewFrame frame;
    OpenReport(frame, input, {"ALPHA", "BRAVO"}, false);
    frame.views[0]->RequestPdfChain();
    frame.views[0]->RunCommand(kFilePrintDirect);
    frame.Run();
    frame.views[1]->RunCommand(kPdfOfPage);
    frame.Run();
    EXPECT_EQ(ReadTestFile(input), "FLAVOR X.FLV\n");
    EXPECT_EQ(m_messages.ids, (std::vector<int>{10981, 10981}));
    EXPECT_EQ(m_pages[0]->printed + m_pages[1]->printed, 0);
    EXPECT_FALSE(GetPdfJob().IsOpen());
    for (const auto& e : std::filesystem::directory_iterator(TestPath("viewpdf")))
        EXPECT_FALSE(IsTemporaryOf(e.path().filename().string(), "INPUT.PDF")) << e.path();
}

TEST_F(ViewPrinting, AFailedJoinKeepsTheOldFileAndSaysWhy)
{
    const std::string pdf = WriteTestFile("viewpdf/broken.PDF", "not a PDF at all");
    CStubViewFrame frame;
    OpenReport(frame, TestPath("viewpdf/broken.dat"), {"ALPHA"}, false);
    frame.views[0]->RunCommand(kPdfOfPage);
    frame.Run();
    EXPECT_EQ(ReadTestFile(pdf), "not a PDF at all");
    EXPECT_EQ(m_messages.ids, std::vector<int>{10971});
    EXPECT_FALSE(GetPdfJob().IsOpen());
    for (const auto& e : std::filesystem::directory_iterator(TestPath("viewpdf")))
        EXPECT_FALSE(IsTemporaryOf(e.path().filename().string(), "broken.PDF")) << e.path();
}

// The print dialog and the preview answered by a double that prints into a PDF file.
class CPrintDouble : public IViewDialogs {
public:
    bool EditPlotParameters(PlotParameterValues&, QWidget*) override { return false; }
    void ShowFileProperties(const CAnalysisFile&, QWidget*) override {}
    bool ChooseThicknessIndex(int&, QWidget*) override { return false; }
    bool ChoosePrinter(QPrinter& printer, QWidget*) override
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(file));
        return print;
    }
    void ShowPrintPreview(QPrinter& printer, const std::function<void(QPrinter*)>& paint, QWidget*) override
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(file));
        paint(&printer);
    }
    std::string file;
    bool print = true;
};

TEST_F(ViewPrinting, PrintDialogAndPreviewDrawEverySheetThroughTheSamePath)
{
    CPrintDouble dialogs;
    IViewDialogs* previous = SetViewDialogs(&dialogs);
    CStubViewFrame frame;
    auto doc = MakeViewDoc(TestPath("viewpdf/sheets.dat"));
    auto* page = Place(*doc, std::make_unique<CNamedPage>("CMM", false, 3));
    frame.Add(OpenReportView(doc, &frame));
    CSorviView& view = *frame.views[0];
    EXPECT_EQ(view.GetPrintPageCount(), 0);  // not counted yet

    dialogs.file = TestPath("viewpdf/preview.pdf");
    view.RunCommand(kFilePrintPreview);
    EXPECT_EQ(PdfPages(dialogs.file), 3);
    EXPECT_EQ(view.GetPrintPageCount(), 3);
    ASSERT_EQ(page->printed, 3);
    EXPECT_EQ(page->drawn.back().printPage, 3);

    dialogs.file = TestPath("viewpdf/printed.pdf");
    view.GetOutputState().pdfPending = 1;
    view.RunCommand(kFilePrint);
    EXPECT_EQ(view.GetOutputState().pdfPending, 0);  // the print dialog clears it
    EXPECT_EQ(PdfPages(dialogs.file), 3);
    // Cancelled: nothing printed.
    dialogs.print = false;
    dialogs.file = TestPath("viewpdf/cancelled.pdf");
    view.RunCommand(kFilePrint);
    EXPECT_FALSE(std::filesystem::exists(dialogs.file));
    EXPECT_EQ(page->printed, 6);
    SetViewDialogs(previous);
}

}  // namespace

}  // namespace sorvi_view_print_test
