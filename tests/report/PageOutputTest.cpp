// The output of report pages: taking a page's components from the document, the
// automatic output rule, the PDF name, and the report PDF read back with poppler's tools.
#include <gtest/gtest.h>

#include <QPainter>
#include <QPdfWriter>
#include <QPrinterInfo>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "TestComponents.h"
#include "TestFiles.h"
#include "analysis/AnalysisFile.h"
#include "geometry/Settings.h"
#include "platform/Messages.h"
#include "report/PageOutput.h"
#include "report/PdfJob.h"
#include "report/PrinterDefaults.h"
#include "report/SorviDoc.h"
#include "report/ViewTerminatorComponent.h"
#include "PdfTools.h"

namespace page_output_test {

namespace {

// A page of text that runs over `sheets` sheets: each sheet says which page and sheet it is.
class CSheetsComponent : public CViewComponent {
public:
    CSheetsComponent(std::string name, int sheets, bool ready)
        : CViewComponent(0), m_name(std::move(name)), m_sheets(sheets), m_ready(ready) {}
    bool IsAutoOutputReady() override { return m_ready; }
    int GetPageCount(CDrawContext&, const DrawRect&) override { return m_sheets; }
    void Draw(int, int printPage, CDrawContext& dc, const DrawRect& page) override
    {
        CDrawFont font;
        font.height = page.Height() / 30;
        dc.SelectFont(font);
        dc.TextOut(page.left, page.top, m_name + " sheet " + std::to_string(printPage));
    }

private:
    std::string m_name;
    int m_sheets;
    bool m_ready;
};

// A component in an automatic output mode whose complete drawing finds something out of
// tolerance or not (as the form plot and the matrix do), and that may tell so without a
// drawing (as the matrix does); it counts its drawings.
class CModeComponent : public CViewComponent {
public:
    CModeComponent(int mode, bool findsOutOfTolerance, bool tellsUndrawn)
        : CViewComponent(mode), m_findsOut(findsOutOfTolerance), m_tellsUndrawn(tellsUndrawn) {}
    bool IsAutoOutputReady() override { return AutoOutputReadyByMode(m_outFound); }
    bool UpdateAutoOutputUndrawn() override
    {
        if (m_tellsUndrawn)
            m_outFound = m_findsOut;
        return m_tellsUndrawn;
    }
    void Draw(int, int, CDrawContext&, const DrawRect&) override
    {
        ++drawings;
        m_outFound = m_findsOut;
    }
    int drawings = 0;

private:
    bool m_findsOut;
    bool m_tellsUndrawn;
    bool m_outFound = false;
};

struct RecordingSink : IMessageSink {
    void ShowMessage(int id, const std::string&, MessageKind) override { ids.push_back(id); }
    void SetStatusText(const std::string&) override {}
    std::vector<int> ids;
};

class PageOutput : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previous = &GetMessageSink();
        SetMessageSink(&m_sink);
        SetSettingInt("Sorvi", "AutoPDF", 1);
        std::filesystem::create_directories(TestPath("jobs.v2"));
    }
    void TearDown() override
    {
        SetMessageSink(m_previous);
        SetSettingInt("Sorvi", "AutoPDF", 0);
        GetPdfJob().Abandon();
    }
    // A document of the analysis file path whose pages are given as (name, sheets) and
    // separated by page breaks; the first component of each page is ready.
    std::unique_ptr<CSorviDoc> MakeDoc(const std::string& path, const std::vector<std::pair<std::string, int>>& pages)
    {
        auto doc = std::make_unique<CSorviDoc>();
        doc->SetAnalysis(std::make_unique<CAnalysisFile>(path, 0));
        for (size_t i = 0; i < pages.size(); ++i) {
            if (i > 0)
                doc->m_components.push_back(std::make_unique<CViewTerminatorComponent>());
            auto page = std::make_unique<CSheetsComponent>(pages[i].first, pages[i].second, true);
            for (int index = 0; index < 2; ++index)
                page->SetLayout(index, 0.0, 0.0, 1.0, 1.0);
            doc->m_components.push_back(std::move(page));
        }
        return doc;
    }
    // The page views of the document and their output, as the unattended run drives them:
    // pages taken, each drawn once (ready), then the posted direct prints in order.
    bool RunReport(CSorviDoc& doc)
    {
        std::vector<PageComponents> pages;
        std::vector<PageOutputState> states;
        for (bool more = true; more;) {
            pages.emplace_back();
            more = TakePageComponents(doc, pages.back(), nullptr).moreFollow;
            states.emplace_back();
        }
        std::vector<size_t> posted;
        for (size_t i = 0; i < pages.size(); ++i)
            if (TakeAutoOutput(states[i], true, states.front()) == AutoOutputStart::ThisView)
                posted.push_back(i);
        bool ok = true;
        for (size_t k = 0; k < posted.size(); ++k) {
            const size_t i = posted[k];
            const DirectPrintOutcome out = PrintPageDirect(&doc, states[i], pages[i], i + 1 < pages.size());
            ok = ok && !out.pdfFailed;
            if (out.handOn) {
                HandOnPdfChain(states[i + 1]);
                posted.push_back(i + 1);
            }
        }
        return ok;
    }

    RecordingSink m_sink;
    IMessageSink* m_previous = nullptr;
};

TEST(PdfName, OnlyTheFileNamePartCounts)
{
    const struct {
        const char* path;
        const char* pdf;  // null: no PDF name
    } cases[] = {
        {"part17.dat", "part17.PDF"},
        {"/data/jobs.v2/part7.dat", "/data/jobs.v2/part7.PDF"},  // a dot in a folder never cuts
        {"jobs.v2/part7", nullptr},                              // the file name has no "."
        {"/data/.hidden", nullptr},                              // only a leading "."
        {"a.b.RPT", "a.b.PDF"},                                  // the last "." of the name
        {"x.RPT", "x.PDF"},
    };
    for (const auto& c : cases) {
        std::string name;
        const bool made = MakePdfName(c.path, name);
        EXPECT_EQ(made, c.pdf != nullptr) << c.path;
        if (c.pdf) {
            EXPECT_EQ(name, c.pdf) << c.path;
        }
    }
}

TEST(TakePage, PagesComeOffTheFrontAndBreaksAreDeleted)
{
    CSorviDoc doc;
    auto add = [&](bool pageBreak) {
        if (pageBreak)
            doc.m_components.push_back(std::make_unique<CViewTerminatorComponent>());
        else
            doc.m_components.push_back(std::make_unique<CProbeComponent>());
    };
    for (bool b : {false, false, true, false, true, false})
        add(b);
    CTestPageView view;
    PageComponents first, second, third;
    const TakenPage a = TakePageComponents(doc, first, &view);
    EXPECT_EQ(first.size(), 2u);
    EXPECT_TRUE(a.moreFollow);
    EXPECT_FALSE(a.lastPage);
    EXPECT_EQ(first[0]->GetOwnerView(), &view);
    EXPECT_EQ(first[1]->GetDocument(), &doc);
    EXPECT_EQ(doc.m_components.size(), 3u);
    EXPECT_TRUE(TakePageComponents(doc, second, &view).moreFollow);
    const TakenPage c = TakePageComponents(doc, third, &view);
    EXPECT_EQ(third.size(), 1u);
    EXPECT_TRUE(c.lastPage);
    EXPECT_TRUE(doc.m_components.empty());

    // A break as the last element ends the report: no further page.
    add(false);
    add(true);
    PageComponents only;
    const TakenPage d = TakePageComponents(doc, only, &view);
    EXPECT_FALSE(d.moreFollow);
    EXPECT_TRUE(d.lastPage);
    EXPECT_EQ(only.size(), 1u);
    EXPECT_TRUE(doc.m_components.empty());

    PageComponents none;
    EXPECT_TRUE(TakePageComponents(doc, none, &view).emptyDocument);
}

TEST_F(PageOutput, AutoOutputOncePerViewAndThePdfChainAlwaysStartsAtTheFirstView)
{
    using enum AutoOutputStart;
    const struct {
        int autoPdf;
        bool ready, firstView, chainStarted;
        AutoOutputStart start;
        int pending;
        bool firstChain;  // the first view's chain flag afterwards
    } cases[] = {
        {0, true, false, false, ThisView, 0, false},  // printed directly, every ready view
        {0, false, true, false, None, 0, false},      // nothing ready: nothing to do, not done
        {1, true, true, false, ThisView, 1, true},    // the first view starts the chain
        {1, true, false, true, None, 1, true},        // a later view: the chain reaches it
        // A later page ready before the first (the zone-form summary page never is): the
        // chain starts at the first view all the same, so that the PDF holds every page.
        {1, true, false, false, FirstView, 1, true},
        {1, true, true, true, None, 1, true},  // started by a later page: not twice
    };
    for (const auto& c : cases) {
        SetSettingInt("Sorvi", "AutoPDF", c.autoPdf);
        PageOutputState first, later;
        first.pdfChain = c.chainStarted;
        PageOutputState& s = c.firstView ? first : later;
        EXPECT_EQ(TakeAutoOutput(s, c.ready, first), c.start) << c.autoPdf << c.ready << c.firstView;
        EXPECT_EQ(s.pdfPending, c.pending);
        EXPECT_EQ(first.pdfChain, c.firstChain);
        EXPECT_EQ(s.autoOutputDone, c.ready);
        if (c.start == FirstView) {
            EXPECT_EQ(first.pdfPending, 1);
            EXPECT_TRUE(first.autoOutputDone);  // its own later drawing starts nothing
            EXPECT_EQ(TakeAutoOutput(first, true, first), None);
        }
        EXPECT_EQ(TakeAutoOutput(s, c.ready, first), None);  // at most once
    }
}

TEST_F(PageOutput, APageIsDrawnToDecideItsOutputOnlyWhenItsDrawingDecides)
{
    struct Component {
        int mode;
        bool findsOut;      // its complete drawing finds something out of tolerance
        bool tellsUndrawn;  // it tells that without a drawing
    };
    const struct {
        std::vector<Component> components;
        bool asks;
        int drawings;  // of every component of the page
    } cases[] = {
        {{{0, true, false}, {0, false, false}}, false, 0},  // no mode: never asks, never drawn
        {{{1, false, false}, {0, true, false}}, true, 0},   // mode 1 asks whatever a drawing finds
        {{{0, false, false}, {2, true, false}}, true, 1},   // mode 2: the drawing finds it out
        {{{2, false, false}}, false, 1},                    // mode 2, all in: drawn, no output
        {{{2, true, false}, {1, false, false}}, true, 0},   // mode 1 decides before any drawing
        {{{2, true, true}}, true, 0},                       // mode 2 told without a drawing
        {{{2, false, true}, {0, true, false}}, false, 0},   // all in, told: nothing drawn
        {{{2, false, true}, {2, false, false}}, false, 1},  // one only a drawing can tell
        {{}, false, 0},
    };
    for (const auto& c : cases) {
        PageComponents page;
        for (const Component& k : c.components)
            page.push_back(std::make_unique<CModeComponent>(k.mode, k.findsOut, k.tellsUndrawn));
        EXPECT_EQ(PageAsksForOutput(page), c.asks) << c.components.size();
        for (const auto& component : page)
            EXPECT_EQ(static_cast<CModeComponent&>(*component).drawings, c.drawings) << c.components.size();
    }
}

TEST_F(PageOutput, ThreePagesGiveOnePdfInPageOrderAndASecondRunReplacesIt)
{
    const std::string path = TestPath("jobs.v2/part7.dat");
    const std::string pdf = TestPath("jobs.v2/part7.PDF");
    for (int run = 0; run < 2; ++run) {
        auto doc = MakeDoc(path, {{"ALPHA", 1}, {"BRAVO", 1}, {"CHARLIE", 1}});
        ASSERT_TRUE(RunReport(*doc));
        EXPECT_EQ(doc->m_pdfCounter, 3);
        EXPECT_EQ(PdfPages(pdf), 3) << "run " << run;  // never appended to the earlier file
        const std::string text = RunTool("pdftotext '" + pdf + "' -");
        const size_t a = text.find("ALPHA"), b = text.find("BRAVO"), c = text.find("CHARLIE");
        ASSERT_NE(c, std::string::npos) << text;
        EXPECT_LT(a, b);
        EXPECT_LT(b, c);
    }
    EXPECT_FALSE(std::filesystem::exists(TestPath("jobs.PDF")));
    // Landscape Letter by default (Orientation 1, no printer), the font embedded.
    EXPECT_NE(RunTool("pdfinfo '" + pdf + "'").find("792 x 612 pts"), std::string::npos);
    const std::string fonts = RunTool("pdffonts '" + pdf + "'");
    EXPECT_NE(fonts.find("LiberationMono"), std::string::npos) << fonts;
    EXPECT_NE(fonts.find(" yes "), std::string::npos) << fonts;
    EXPECT_TRUE(m_sink.ids.empty());
}

TEST_F(PageOutput, TheReportPdfIsTitledAndNeverSilentlyReplacesAnotherDocumentsPdf)
{
    const std::string path = TestPath("jobs.v2/blade.RPT");
    const std::string pdf = TestPath("jobs.v2/blade.PDF");
    auto doc = MakeDoc(path, {{"REPORT", 1}});
    ASSERT_TRUE(RunReport(*doc));
    const std::string title = FormatMessage(10977, {std::filesystem::weakly_canonical(path).string()});
    EXPECT_NE(RunTool("pdfinfo '" + pdf + "'").find("Title:           " + title + "\n"), std::string::npos);

    // The math file of the same blade would write blade.PDF too: refused, with the reason,
    // and the report PDF stays as it was; the report itself may replace its own PDF.
    std::string reason;
    EXPECT_FALSE(GetPdfJob().Begin(pdf, reason, false, PdfDocument{11635, TestPath("jobs.v2/blade.MTH")}));
    EXPECT_NE(reason.find(title), std::string::npos) << reason;
    EXPECT_EQ(PdfPages(pdf), 1);
    EXPECT_NE(RunTool("pdftotext '" + pdf + "' -").find("REPORT"), std::string::npos);
    auto again = MakeDoc(path, {{"AGAIN", 1}});
    ASSERT_TRUE(RunReport(*again));
    EXPECT_NE(RunTool("pdftotext '" + pdf + "' -").find("AGAIN"), std::string::npos);
}

// A PDF with the Title given and one page, as an earlier run (or another document) left it.
void WriteTitledPdf(const std::string& path, const std::string& title)
{
    QPdfWriter writer(QString::fromStdString(path));
    writer.setTitle(QString::fromStdString(title));
    QPainter painter(&writer);
    painter.drawText(100, 100, "EARLIER");
}

TEST_F(PageOutput, TheReportsOwnPdfIsKnownUnderEverySpellingOfItsFileAndNoOtherDocumentsIs)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::weakly_canonical(TestPath("spelled"));
    fs::remove_all(dir);
    fs::create_directories(dir / "sub");
    const fs::path link = fs::path(TestPath("spelled-link"));
    fs::remove(link);
    fs::create_directory_symlink(dir, link);
    const std::string rpt = (dir / "BLADE.RPT").string();
    const std::string pdf = (dir / "BLADE.PDF").string();
    WriteTestFile("spelled/BLADE.RPT", "x\n");
    WriteTestFile("spelled/OTHER.RPT", "x\n");
    const std::string title = FormatMessage(10977, {rpt});
    const fs::path before = fs::current_path();
    fs::current_path(dir / "sub");

    // Each run replaces the PDF the run before left under another spelling of the file;
    // the Title is written in one form.
    const struct {
        std::string path;
        const char* why;
    } spellings[] = {
        {"../BLADE.RPT", "relative"},
        {"./../sub/../BLADE.RPT", "dots"},
        {rpt, "absolute"},
        {(dir / "sub" / ".." / "BLADE.RPT").string(), "absolute with dots"},
        {(link / "BLADE.RPT").string(), "through a link"},
        {"../BLADE.RPT", "relative again"},
    };
    for (const auto& c : spellings) {
        m_sink.ids.clear();
        auto doc = MakeDoc(c.path, {{"RUN", 1}});
        EXPECT_TRUE(RunReport(*doc)) << c.why;
        EXPECT_TRUE(m_sink.ids.empty()) << c.why;
        EXPECT_NE(RunTool("pdfinfo '" + pdf + "'").find("Title:           " + title + "\n"), std::string::npos)
            << c.why;
    }

    // PDFs left under that name with other Titles: an older one naming the file relatively
    // (beside the PDF) or by another path is the report's own; any other is refused and kept.
    const struct {
        std::string held;
        bool own;
        const char* why;
    } held[] = {
        {FormatMessage(10977, {"BLADE.RPT"}), true, "relative name of an older run"},
        {FormatMessage(10977, {"../BLADE.RPT"}), true, "relative name with a folder"},
        {FormatMessage(10977, {(link / "BLADE.RPT").string()}), true, "path through a link"},
        {FormatMessage(10977, {(dir / "OTHER.RPT").string()}), false, "another analysis file"},
        {FormatMessage(10977, {"/nowhere/BLADE.RPT"}), false, "a file of that name elsewhere"},
        {FormatMessage(11635, {(dir / "BLADE.MTH").string()}), false, "the math file of the blade"},
        {FormatMessage(11635, {rpt}), false, "another kind of document naming the file"},
        {FormatMessage(10977, {""}), false, "no file named"},
    };
    for (const auto& c : held) {
        WriteTitledPdf(pdf, c.held);
        m_sink.ids.clear();
        auto doc = MakeDoc(rpt, {{"RUN", 1}});
        EXPECT_EQ(RunReport(*doc), c.own) << c.why;
        EXPECT_EQ(m_sink.ids, c.own ? std::vector<int>{} : std::vector<int>{10971}) << c.why;
        const std::string text = RunTool("pdftotext '" + pdf + "' -");
        EXPECT_EQ(text.find("EARLIER") == std::string::npos, c.own) << c.why;
    }
    fs::current_path(before);
}

TEST_F(PageOutput, AReportToBePrintedWithoutAPrinterSaysSoOnceAndPostsNothing)
{
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "a default printer is installed";
    for (const int autoPdf : {0, 1}) {
        SetSettingInt("Sorvi", "AutoPDF", autoPdf);
        // Three pages of a component that always asks for output.
        auto doc = MakeDoc(TestPath("jobs.v2/paper.RPT"), {});
        for (int i = 0; i < 3; ++i) {
            if (i > 0)
                doc->m_components.push_back(std::make_unique<CViewTerminatorComponent>());
            doc->m_components.push_back(std::make_unique<CModeComponent>(1, false, true));
        }
        std::vector<PageComponents> pages(3);
        std::vector<PageOutputState> states(3);
        std::vector<ReportPageOutput> outputs;
        for (size_t i = 0; i < pages.size(); ++i) {
            TakePageComponents(*doc, pages[i], nullptr);
            outputs.push_back({&states[i], pages[i]});
        }
        m_sink.ids.clear();
        const ReportAutoOutput out = TakeReportAutoOutput(outputs, doc.get());
        if (autoPdf == 0) {
            EXPECT_TRUE(out.noPrinter);
            EXPECT_TRUE(out.posted.empty());
            EXPECT_EQ(m_sink.ids, std::vector<int>{10974});
        } else {
            // The report PDF needs no printer: the chain starts at the first page.
            EXPECT_FALSE(out.noPrinter);
            EXPECT_EQ(out.posted, std::vector<size_t>{0});
            EXPECT_TRUE(states[0].automatic);
            EXPECT_TRUE(m_sink.ids.empty());
        }
    }
}

TEST_F(PageOutput, PrintSetupsPaperAndOrientationReachThePdf)
{
    // Print Setup chose A4 portrait while the Orientation setting says landscape: the
    // pages are laid out for Print Setup's choice and printed on it.
    SetPrinterOrientation(kPrinterPortrait);
    SetPrinterPaper(QPageSize(QPageSize::A4));
    const std::string pdf = TestPath("jobs.v2/setup.PDF");
    auto doc = MakeDoc(TestPath("jobs.v2/setup.RPT"), {{"PORTRAIT", 1}});
    const bool ok = RunReport(*doc);
    const DrawSize screen = ScreenPageSizeFor(std::nullopt, 100, 96, 96);
    SetPrinterOrientation(kPrinterNoOrientation);
    SetPrinterPaper(QPageSize());
    ASSERT_TRUE(ok);
    EXPECT_NE(RunTool("pdfinfo '" + pdf + "'").find("Page size:       595 x 842 pts (A4)"), std::string::npos)
        << RunTool("pdfinfo '" + pdf + "'");
    EXPECT_EQ(screen, (DrawSize{static_cast<int>(96 * 210 / 25.4), static_cast<int>(96 * 297 / 25.4)}));
}

TEST_F(PageOutput, APageOfThreeSheetsGivesThreePdfPages)
{
    const std::string pdf = TestPath("jobs.v2/long.PDF");
    auto doc = MakeDoc(TestPath("jobs.v2/long.RPT"), {{"SUMMARY", 1}, {"CMM", 3}});
    ASSERT_TRUE(RunReport(*doc));
    EXPECT_EQ(PdfPages(pdf), 4);
    const std::string text = RunTool("pdftotext '" + pdf + "' -");
    size_t at = text.find("SUMMARY sheet 1");
    for (const char* sheet : {"CMM sheet 1", "CMM sheet 2", "CMM sheet 3"}) {
        const size_t next = text.find(sheet);
        ASSERT_NE(next, std::string::npos) << sheet;
        EXPECT_GT(next, at) << sheet;
        at = next;
    }
}

TEST_F(PageOutput, APdfThatCannotBeNamedOrWrittenIsReportedAndTheOldOneKept)
{
    // No "." in the file name: no PDF, and the message says so.
    auto unnamed = MakeDoc(TestPath("jobs.v2/part9"), {{"ONE", 1}});
    EXPECT_FALSE(RunReport(*unnamed));
    EXPECT_EQ(m_sink.ids, std::vector<int>{10970});

    // A read-only PDF of an earlier run is refused and stays as it was.
    const std::string pdf = WriteTestFile("jobs.v2/kept.PDF", "earlier report");
    std::filesystem::permissions(pdf, std::filesystem::perms::owner_read);
    m_sink.ids.clear();
    auto doc = MakeDoc(TestPath("jobs.v2/kept.RPT"), {{"ONE", 1}, {"TWO", 1}});
    EXPECT_FALSE(RunReport(*doc));
    EXPECT_EQ(m_sink.ids, std::vector<int>{10971});
    EXPECT_EQ(ReadTestFile(pdf), "earlier report");
    EXPECT_FALSE(GetPdfJob().IsOpen());

    // Without an earlier PDF (its folder is missing) nothing is said to be left as it was.
    m_sink.ids.clear();
    auto lost = MakeDoc(TestPath("jobs.v2/missing-folder/lost.RPT"), {{"ONE", 1}});
    EXPECT_FALSE(RunReport(*lost));
    EXPECT_EQ(m_sink.ids, std::vector<int>{10973});
    EXPECT_EQ(FormatMessage(10973, {"x", "y"}).find("earlier run"), std::string::npos);
}

TEST_F(PageOutput, AnAbandonedJobLeavesNoFileAndTheTargetUntouched)
{
    const std::string pdf = WriteTestFile("jobs.v2/abandon.PDF", "earlier report");
    CPdfJob job;
    std::string reason;
    ASSERT_TRUE(job.Begin(pdf, reason)) << reason;
    ASSERT_NE(job.NextSheet(), nullptr);
    job.Abandon();
    EXPECT_EQ(ReadTestFile(pdf), "earlier report");
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(TestPath("jobs.v2")))
        files += e.path().filename().string().rfind("abandon.PDF", 0) == 0 ? 1 : 0;
    EXPECT_EQ(files, 1u);
    // A folder in the target's place is refused at the start.
    std::filesystem::create_directories(TestPath("jobs.v2/folder.PDF"));
    EXPECT_FALSE(job.Begin(TestPath("jobs.v2/folder.PDF"), reason));
    EXPECT_FALSE(reason.empty());
}

}  // namespace

}  // namespace page_output_test
