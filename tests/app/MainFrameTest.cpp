// The main frame with view doubles: child titles, the PDF command, the tabbed and
// classic layouts, the looks, the password gate of the tool commands, the frame calls
// of the views (queued), the view commands in the menus, help and recent files.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "analysis/AnalysisFile.h"
#include "app/dialogs/DialogGround.h"
#include "app/dialogs/ScriptedModalSeam.h"
#include "app/shell/ChildFrame.h"
#include "app/shell/CommandIds.h"
#include "app/shell/MainFrame.h"
#include "app/shell/PasswordGate.h"
#include "app/shell/SorviApp.h"
#include "app/shell/ToolCommands.h"
#include "ViewDouble.h"
#include "geometry/Settings.h"
#include "platform/Folders.h"
#include "platform/Messages.h"

namespace main_frame_test {

namespace fs = std::filesystem;

namespace {


// A view double that always takes the same memory: a new one stands where the last one
// stood.
class CReusedViewDouble : public CViewDouble {
public:
    using CViewDouble::CViewDouble;
    // Every allocation of this type is served from one static slot, so a double made after the
    // last one was deleted gets that one's address; the matching delete does nothing, since the
    // slot is static storage.
    static void* operator new(size_t size);
    static void operator delete(void*) {}
};

void* CReusedViewDouble::operator new(size_t size)
{
    // One buffer aligned like any fundamental type and sized for exactly one CReusedViewDouble; a
    // request larger than it gets nullptr instead of the slot.
    alignas(std::max_align_t) static unsigned char slot[sizeof(CReusedViewDouble)];
    return size <= sizeof slot ? slot : nullptr;
}

// Several passes of the event loop let posted frame calls run, and give any call posted during one
// pass a later pass in which to run.
void Drain()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Each test gets a fresh frame built with ViewState 0, so it starts in the tabbed layout, as
// ViewStateZeroIsTabbedAnyOtherClassic checks.
class MainFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Written before the frame is built because the layout is chosen when the frame is
        // constructed; a later change does not alter a frame that already exists.
        SetSettingInt("Sorvi", "ViewState", 0);
        frame = std::make_unique<CMainFrame>(nullptr);
    }
    // Destroys the frame and the views it owns while runs still exists; otherwise members go in
    // reverse order of declaration, so runs would be destroyed before frame.
    void TearDown() override { frame.reset(); }

    // Creates a double whose executed commands are logged into runs as (view, id) pairs, hands
    // ownership to the frame and returns a raw pointer that stays valid until the frame closes
    // that view. The view just added becomes the active child.
    CViewDouble* Add(IHostedView::Kind kind, const void* key, const std::string& title)
    {
        auto view = std::make_unique<CViewDouble>(kind, key, title);
        CViewDouble* v = view.get();
        v->log = &runs;
        frame->AddView(std::move(view));
        return v;
    }

    std::unique_ptr<CMainFrame> frame;
    std::vector<std::pair<CViewDouble*, int>> runs;
    // Both are zero, but only their addresses matter: views that share an address as key belong to
    // the same document, and the two members give two distinct documents.
    const int docA = 0, docB = 0;
};

}  // namespace

TEST(ChildFrameTitleTest, FollowsTheViewKind)
{
    using K = IHostedView::Kind;
    const std::optional<std::string> none;
    // For reports, a part name, even an empty one, replaces the title and a component name is
    // appended after '_'; a math file loses the text from its last dot unless that dot is the
    // first character. For example, "BLADE.V2.MTH" with "S1" becomes "BLADE.V2_S1". Other kinds
    // keep the title.
    struct Case {
        K kind;
        const char* title;
        std::optional<std::string> part, name;
        const char* expected;
        const char* why;
    } cases[] = {
        {K::Report, "BLADE.RPT", std::string("P-100"), std::string("SEC A"), "P-100_SEC A", "part and a named component"},
        {K::Report, "BLADE.RPT", std::string("P-100"), none, "P-100", "no component has a name"},
        {K::Report, "BLADE.RPT", none, std::string("SEC A"), "BLADE.RPT_SEC A", "no analysis: the document title"},
        {K::Report, "BLADE.RPT", std::string(""), none, "", "an empty part name replaces the title"},
        {K::MathFile, "BLADE.V2.MTH", none, std::string("S1"), "BLADE.V2_S1", "two dots: cut at the last"},
        {K::MathFile, ".MTH", none, std::string("S1"), ".MTH_S1", "only dot first: not cut"},
        {K::MathFile, "BLADE", none, std::string("S1"), "BLADE_S1", "no dot"},
        {K::Other, "notes.txt", std::string("P"), std::string("N"), "notes.txt", "other views keep the title"},
    };
    // Each case's reason is streamed into the failure message, so a failing row names itself.
    for (const Case& c : cases)
        EXPECT_EQ(ChildFrameTitle(c.kind, c.title, c.part, c.name), c.expected) << c.why;
}

TEST_F(MainFrameTest, ChildWindowsTakeTheirTitlesFromTheirViews)
{
    CViewDouble* v = Add(IHostedView::Kind::Report, &docA, "BLADE.RPT");
    EXPECT_EQ(frame->GetActiveChild()->windowTitle(), "BLADE.RPT");
    v->part = "P-100";
    v->name = "SEC A";
    // The child's title is only re-read from its view when the command UI is refreshed; without
    // this call the title would still be "BLADE.RPT".
    frame->UpdateCommandUI();
    EXPECT_EQ(frame->GetActiveChild()->windowTitle(), "P-100_SEC A");
}

TEST_F(MainFrameTest, ViewStateZeroIsTabbedAnyOtherClassic)
{
    EXPECT_EQ(frame->GetMdiArea()->viewMode(), QMdiArea::TabbedView);
    EXPECT_TRUE(frame->GetMdiArea()->tabsClosable());
    // Any nonzero value gives the classic sub-window layout. The setting is put back to 0
    // afterwards so that tests which build a frame without the fixture's SetUp still start tabbed.
    SetSettingInt("Sorvi", "ViewState", 1);
    CMainFrame classic(nullptr);
    EXPECT_EQ(classic.GetMdiArea()->viewMode(), QMdiArea::SubWindowView);
    SetSettingInt("Sorvi", "ViewState", 0);
}

TEST_F(MainFrameTest, PdfCommandIsDisabledWithoutAReportOrMathDocument)
{
    EXPECT_FALSE(frame->IsCommandEnabled(cmd::PrintToPdf));
    EXPECT_FALSE(frame->RunCommand(cmd::PrintToPdf));
    // Called directly with no child window, the handler posts nothing, so draining the queue
    // leaves runs empty.
    frame->OnPrintToPdf();  // no child: nothing
    Drain();
    EXPECT_TRUE(runs.empty());
    CViewDouble* other = Add(IHostedView::Kind::Other, &docA, "notes.txt");
    EXPECT_FALSE(frame->IsCommandEnabled(cmd::PrintToPdf));
    // The action's enabled state already matches IsCommandEnabled right after AddView, with no
    // explicit UpdateCommandUI call.
    EXPECT_FALSE(frame->GetAction(cmd::PrintToPdf)->isEnabled());
    EXPECT_FALSE(frame->RunCommand(cmd::PrintToPdf));
    EXPECT_EQ(other->pdfRequests, 0);
    Add(IHostedView::Kind::MathFile, &docB, "BLADE.MTH");
    EXPECT_TRUE(frame->IsCommandEnabled(cmd::PrintToPdf));
}

TEST_F(MainFrameTest, PdfCommandGoesToTheDocumentsFirstView)
{
    CViewDouble* first = Add(IHostedView::Kind::Report, &docA, "A.RPT");
    CViewDouble* otherDoc = Add(IHostedView::Kind::Report, &docB, "B.RPT");
    CViewDouble* second = Add(IHostedView::Kind::Report, &docA, "A.RPT");
    // The last view added is active, yet the request below goes to the earliest view of the same
    // document (first), not to the active one.
    ASSERT_EQ(frame->GetActiveChild()->GetView(), second);
    ASSERT_TRUE(frame->RunCommand(cmd::PrintToPdf));
    EXPECT_EQ(first->pdfRequests, 1);
    EXPECT_EQ(second->pdfRequests, 0);
    EXPECT_EQ(otherDoc->pdfRequests, 0);
    // The PDF request is counted synchronously, but the print command it leads to is posted, so it
    // only reaches the log after Drain.
    EXPECT_TRUE(runs.empty());  // posted, not yet run
    Drain();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0], std::make_pair(first, cmd::FilePrintDirect));
    // 22831 never asks for the password.
    int asked = 0;
    // A gate that counts its calls and refuses; the previous gate is returned so that it can be
    // restored afterwards. Because the count stays 0, the PDF command never consults the gate.
    auto previous = SetPasswordGateForTest([&](QWidget*) { return ++asked, false; });
    frame->RunCommand(cmd::PrintToPdf);
    SetPasswordGateForTest(previous);
    EXPECT_EQ(asked, 0);
    // The second request is counted at once, even though its posted print command is never
    // drained.
    EXPECT_EQ(first->pdfRequests, 2);
}

TEST_F(MainFrameTest, ALookIsWrittenAndTheNextFrameStartsAt192)
{
    EXPECT_EQ(frame->GetApplicationLook(), 192);
    EXPECT_TRUE(frame->GetAction(192)->isChecked());
    // Each look command writes its id to Workspace/ApplicationLook, becomes the current look and
    // checks its own action, from LookFirst through LookLast.
    for (int id = cmd::LookFirst; id <= cmd::LookLast; ++id) {
        ASSERT_TRUE(frame->RunCommand(id));
        EXPECT_EQ(GetSettingInt("Workspace", "ApplicationLook", 0), id);
        EXPECT_EQ(frame->GetApplicationLook(), id);
        EXPECT_TRUE(frame->GetAction(id)->isChecked());
    }
    // After the loop the last look, LookLast, is active, and it uses the Fusion style; look 190
    // switches to the Windows style.
    EXPECT_EQ(QApplication::style()->name().toLower(), "fusion");
    frame->RunCommand(190);
    EXPECT_EQ(QApplication::style()->name().toLower(), "windows");
    // The setting still holds 190, but a new frame starts at look 192, so the stored value is not
    // what a new frame starts with.
    frame.reset();
    CMainFrame next(nullptr);
    EXPECT_EQ(next.GetApplicationLook(), 192);
    EXPECT_TRUE(next.GetAction(192)->isChecked());
    EXPECT_EQ(GetSettingInt("Workspace", "ApplicationLook", 0), 190);
}

TEST_F(MainFrameTest, GatedCommandsAskTheGateFirst)
{
    // The seam captures every modal dialog, and with no script queued each dialog it runs ends
    // Rejected.
    CScriptedModalSeam seam;
    int asked = 0;
    bool allow = false;
    // The gate must receive the main frame as its parent; allow decides its answer for each call.
    auto previous = SetPasswordGateForTest([&](QWidget* parent) {
        EXPECT_EQ(parent, frame.get());
        ++asked;
        return allow;
    });
    // Refused: the averaging dialog never shows.
    EXPECT_TRUE(frame->RunCommand(cmd::Average));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(seam.dialogs.empty());
    // Allowed: it runs, modally through the seam (and is cancelled by it).
    allow = true;
    EXPECT_TRUE(frame->RunCommand(cmd::Average));
    EXPECT_EQ(asked, 2);
    ASSERT_EQ(seam.dialogs.size(), 1u);
    EXPECT_EQ(seam.dialogs[0].result, QDialog::Rejected);
    // A tool command that is not built yet is disabled and asks nothing.
    for (const ToolCommand& c : ToolCommands()) {
        SCOPED_TRACE(c.id);
        // A tool command is enabled exactly when it has a handler, except PrintToPdf, which
        // follows its own rule and is disabled here because no child is open.
        EXPECT_EQ(frame->IsCommandEnabled(c.id), c.handler != nullptr && c.id != cmd::PrintToPdf);
        if (!c.handler) {
            EXPECT_FALSE(frame->RunCommand(c.id));
        }
    }
    // Still 2: disabled tool commands were refused before reaching the gate.
    EXPECT_EQ(asked, 2);
    SetPasswordGateForTest(previous);
}

TEST_F(MainFrameTest, MenusToolbarAndStatusBar)
{
    std::vector<std::string> menus;
    QMenu* tools = nullptr;
    for (QAction* a : frame->GetMenuBar()->actions()) {
        menus.push_back(a->text().toStdString());
        if (a->text() == "&Tools")
            tools = a->menu();
    }
    EXPECT_EQ(menus, (std::vector<std::string>{"&File", "&View", "&Tools", "&Window", "&Help"}));
    ASSERT_NE(tools, nullptr);
    std::vector<int> ids;
    // The Tools menu's actions carry their command ids as data, and the ids must match
    // ToolCommands() in the same order.
    for (QAction* a : tools->actions())
        ids.push_back(a->data().toInt());
    std::vector<int> table;
    for (const ToolCommand& c : ToolCommands())
        table.push_back(c.id);
    EXPECT_EQ(ids, table);
    EXPECT_EQ(frame->GetToolBar()->windowTitle().toStdString(), FormatMessage(124));
    EXPECT_EQ(frame->GetAction(cmd::ViewCustomize)->text().toStdString(), FormatMessage(125));
    EXPECT_EQ(frame->GetAction(cmd::WindowManager)->text().toStdString(), FormatMessage(185));
    // Command 126's menu: the toolbar and the status bar come and go.
    EXPECT_TRUE(frame->IsCommandChecked(cmd::ViewToolbar));
    // The check state follows the toolbar's visibility: one run hides the toolbar and unchecks the
    // command.
    frame->RunCommand(cmd::ViewToolbar);
    EXPECT_FALSE(frame->IsCommandChecked(cmd::ViewToolbar));
    EXPECT_TRUE(frame->GetToolBar()->isHidden());
    // Toggling the status bar twice brings it back, while the toolbar stays hidden, so each
    // command affects only its own bar.
    frame->RunCommand(cmd::ViewStatusBar);
    EXPECT_TRUE(frame->statusBar()->isHidden());
    frame->RunCommand(cmd::ViewStatusBar);
    EXPECT_FALSE(frame->IsCommandChecked(cmd::ViewToolbar));
    EXPECT_TRUE(frame->IsCommandChecked(cmd::ViewStatusBar));
    frame->SetStatusText("reading");
    EXPECT_EQ(frame->GetStatusText(), "reading");
}

TEST_F(MainFrameTest, ViewCommandsFollowTheActiveView)
{
    // Plain ids for view commands, which the frame enables, checks and runs only when the active
    // view reports that it handles them.
    constexpr int kZoomIn = 22818, kLabel0 = 22787, kWrite = 22793;
    EXPECT_FALSE(frame->IsCommandEnabled(kZoomIn));
    CViewDouble* report = Add(IHostedView::Kind::Report, &docA, "A.RPT");
    // The double handles all three ids but enables only two, so kWrite shows disabled and running
    // it fails without reaching the view.
    report->handled = {kZoomIn, kLabel0, kWrite};
    report->enabled = {kZoomIn, kLabel0};
    report->checked = {kLabel0};
    frame->UpdateCommandUI();
    EXPECT_TRUE(frame->GetAction(kZoomIn)->isEnabled());
    EXPECT_FALSE(frame->GetAction(kWrite)->isEnabled());
    EXPECT_TRUE(frame->GetAction(kLabel0)->isChecked());
    EXPECT_TRUE(frame->RunCommand(kZoomIn));
    EXPECT_FALSE(frame->RunCommand(kWrite));
    // A view command runs immediately rather than being posted: it is logged without a Drain.
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0], std::make_pair(report, kZoomIn));
    // Another view without the commands becomes active: they are disabled.
    Add(IHostedView::Kind::MathFile, &docB, "B.MTH");
    EXPECT_FALSE(frame->GetAction(kZoomIn)->isEnabled());
    EXPECT_FALSE(frame->GetAction(kLabel0)->isChecked());
}

TEST_F(MainFrameTest, ViewCallsOfTheFrameAreQueued)
{
    CViewDouble* a1 = Add(IHostedView::Kind::Report, &docA, "A.RPT");
    // Two pages allow two new windows for this document; each request then uses up one page.
    a1->pagesLeft = 2;
    Add(IHostedView::Kind::Report, &docB, "B.RPT");
    // New windows: one per request, each taking the next page, until none is left.
    frame->PostNewWindow(*a1);
    // The request is queued: the child count changes only once the queue is drained.
    EXPECT_EQ(frame->GetChildren().size(), 2u);
    Drain();
    ASSERT_EQ(frame->GetChildren().size(), 3u);
    // New children are appended, so the first new window is at index 2, after a1 and the B.RPT
    // window.
    auto* a2 = static_cast<CViewDouble*>(frame->GetChildren()[2]->GetView());
    frame->PostNewWindow(*a2);
    Drain();
    auto* a3 = static_cast<CViewDouble*>(frame->GetChildren()[3]->GetView());
    // With no page left, this request opens nothing and the count stays at 4.
    frame->PostNewWindow(*a3);
    Drain();
    EXPECT_EQ(frame->GetChildren().size(), 4u);
    // Only docA's views, in the order they were opened; the B.RPT view has another key and is not
    // listed.
    EXPECT_EQ(frame->GetDocumentViews(&docA), (std::vector<IHostedView*>{a1, a2, a3}));
    EXPECT_EQ(frame->GetDocumentCount(), 2);

    // Closing from one of the document's own views closes all of its windows, afterwards;
    // a command posted after it to another of its views never reaches that view.
    frame->PostCloseDocument(*a3);
    frame->PostCommand(*a2, 22810);
    EXPECT_EQ(frame->GetChildren().size(), 4u);
    Drain();
    EXPECT_EQ(frame->GetChildren().size(), 1u);
    EXPECT_EQ(frame->GetDocumentCount(), 1);
    EXPECT_TRUE(frame->GetDocumentViews(&docA).empty());
    EXPECT_TRUE(runs.empty());
}

TEST_F(MainFrameTest, ACallPostedToAWindowThatHasGoneNeverReachesTheWindowInItsPlace)
{
    // As a hand-over closes every document and opens the next at once: the new window
    // takes the closed one's memory before the calls posted to the closed one are run.
    auto closing = std::unique_ptr<CViewDouble>(new CReusedViewDouble(IHostedView::Kind::Report, &docA, "A.RPT"));
    CViewDouble* a = closing.get();
    a->log = &runs;
    a->pagesLeft = 1;
    frame->AddView(std::move(closing));
    // Three calls are posted to a and none is drained before CloseAllDocuments destroys a
    // synchronously.
    frame->PostCommand(*a, 57608);
    frame->PostNewWindow(*a);
    frame->PostCloseDocument(*a);
    frame->CloseAllDocuments();
    auto opening = std::unique_ptr<CViewDouble>(new CReusedViewDouble(IHostedView::Kind::Report, &docA, "A2.RPT"));
    // Checks that the new view really got the old address; without that, the test would prove
    // nothing about address reuse.
    ASSERT_EQ(opening.get(), a);
    opening->log = &runs;
    opening->pagesLeft = 1;
    frame->AddView(std::move(opening));
    // None of the three calls reaches the new view: nothing is logged, no window is added (it
    // still has a page) and it is not closed.
    Drain();
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(frame->GetChildren().size(), 1u);
    frame->CloseAllDocuments();
}

TEST_F(MainFrameTest, NextAndPreviousWindow)
{
    frame->show();
    CViewDouble* a = Add(IHostedView::Kind::Report, &docA, "A.RPT");
    CViewDouble* b = Add(IHostedView::Kind::Report, &docB, "B.RPT");
    EXPECT_EQ(frame->GetActiveChild()->GetView(), b);
    // With two windows, next goes from the last one, b, back to a, and previous returns to b.
    frame->PostNextWindow();
    Drain();
    EXPECT_EQ(frame->GetActiveChild()->GetView(), a);
    frame->PostPreviousWindow();
    Drain();
    EXPECT_EQ(frame->GetActiveChild()->GetView(), b);
}

TEST_F(MainFrameTest, WindowManagerActivatesAndClosesWindows)
{
    frame->show();
    CScriptedModalSeam seam;
    CViewDouble* a = Add(IHostedView::Kind::Report, &docA, "A.RPT");
    Add(IHostedView::Kind::Report, &docB, "B.RPT");
    // In the window manager, 1001 is the window list and 1002 activates the selected row; row 0 is
    // A.RPT.
    seam.dialogScripts.push_back([](QDialog& d) {
        auto* list = FindControl<QListWidget>(&d, 1001);
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->item(0)->text(), "A.RPT");
        list->setCurrentRow(0);
        FindControl<QPushButton>(&d, 1002)->click();
    });
    ASSERT_TRUE(frame->RunCommand(cmd::WindowManager));
    EXPECT_EQ(frame->GetActiveChild()->GetView(), a);
    // Button 1003 closes the selected window; the list shrinks at once, but the window itself is
    // only gone after the Drain below.
    seam.dialogScripts.push_back([](QDialog& d) {
        auto* list = FindControl<QListWidget>(&d, 1001);
        list->clearSelection();
        list->item(1)->setSelected(true);
        FindControl<QPushButton>(&d, 1003)->click();
        EXPECT_EQ(list->count(), 1);
        FindControl<QPushButton>(&d, kIdOk)->click();
    });
    frame->RunCommand(cmd::WindowManager);
    Drain();
    EXPECT_EQ(frame->GetChildren().size(), 1u);
    EXPECT_EQ(frame->GetChildren()[0]->GetView(), a);
}

TEST_F(MainFrameTest, HelpOpensThePageBesideTheProgramOrNamesItWhenMissing)
{
    CScriptedModalSeam seam;
    std::vector<std::string> urls;
    // Replaces the URL opener so that no browser starts; every URL asked for is recorded and
    // reported as opened.
    CMainFrame::SetUrlOpenerForTest([&](const std::string& url) {
        urls.push_back(url);
        return true;
    });
    for (int id : {cmd::HelpFinder, cmd::Help, cmd::HelpFinder2, cmd::ContextHelp})
        EXPECT_TRUE(frame->RunCommand(id));
    ASSERT_EQ(urls.size(), 4u);
    EXPECT_EQ(urls[0].rfind("file:///", 0), 0u) << urls[0];
    EXPECT_NE(urls[0].find("/help/index.html"), std::string::npos);
    EXPECT_TRUE(seam.messages.empty());
    const std::string missing = "/nonexistent/help/index.html";
    // A page that does not exist is never handed to the opener: the call returns false and message
    // 11547 names the path.
    EXPECT_FALSE(frame->OpenHelpPage(missing));
    ASSERT_EQ(seam.messages.size(), 1u);
    EXPECT_EQ(seam.messages[0], FormatMessage(11547, {missing}));
    EXPECT_EQ(urls.size(), 4u);
    // No browser to show it: said in a message, not only on standard error.
    CMainFrame::SetUrlOpenerForTest([](const std::string&) { return false; });
    EXPECT_TRUE(frame->RunCommand(cmd::HelpFinder));
    ASSERT_EQ(seam.messages.size(), 2u);
    // The page's path as the user would type it: one slash between folders.
    const std::string page = GetProgramFolder() + "help/index.html";
    EXPECT_EQ(page.find("//"), std::string::npos) << page;
    EXPECT_EQ(seam.messages[1], FormatMessage(11550, {page}));
    // An empty function puts back the default opener for the tests that follow.
    CMainFrame::SetUrlOpenerForTest({});
}

TEST(MainFrameAppTest, OpenAndRecentFilesOpenInteractively)
{
    CScriptedModalSeam seam;
    // Test files live in a "recent" folder under the directory named by TMPDIR.
    const fs::path dir = fs::path(std::getenv("TMPDIR")) / "recent";
    fs::create_directories(dir);
    const std::string a = (dir / "A.RPT").string(), b = (dir / "B.RPT").string();
    std::ofstream(a) << "x\n";
    std::ofstream(b) << "x\n";
    CSorviApp app;
    CMainFrame* frame = app.CreateMainFrame();
    std::vector<std::pair<std::string, int>> opened;
    // The hook replaces real opening; it records each path with the value of WriteOutputsFlag at
    // the moment of opening.
    app.SetOpenHook([&](const std::string& path) {
        opened.push_back({path, WriteOutputsFlag});
        return true;
    });
    seam.fileAnswers.push_back({a});
    ASSERT_TRUE(frame->RunCommand(cmd::FileOpen));
    // The newest file goes first: B is at index 0 and A at index 1 after these two opens.
    ASSERT_TRUE(app.OpenDocumentFile(b));
    ASSERT_EQ(app.GetRecentFiles().size(), 2u);
    EXPECT_EQ(app.GetRecentFiles()[0], b);
    EXPECT_EQ(seam.fileRequests.at(0).filter, FormatMessage(11549));
    // The second entry, A, from the menu.
    ASSERT_TRUE(frame->RunCommand(cmd::FileMru1 + 1));
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[2], std::make_pair(a, 0));
    EXPECT_EQ(opened[0].second, 0);
    // A recent file that is gone: a message naming it, and off the list.
    fs::remove(b);
    const std::string gone = app.GetRecentFiles()[1];
    ASSERT_EQ(gone, b);
    // The command is handled but opens nothing for the missing B: a message names it and it leaves
    // the list, so the second recent command is disabled.
    EXPECT_TRUE(frame->RunCommand(cmd::FileMru1 + 1));
    EXPECT_EQ(opened.size(), 3u);
    ASSERT_EQ(seam.messages.size(), 1u);
    EXPECT_EQ(seam.messages[0], FormatMessage(11548, {b}));
    EXPECT_EQ(app.GetRecentFiles(), std::vector<std::string>{a});
    EXPECT_FALSE(frame->IsCommandEnabled(cmd::FileMru1 + 1));
}

}  // namespace main_frame_test
