// The view commands 22802 and 22832: the dialog through the view's dialogs, the new page
// as one more window of the report, and an alignment page nudged on the screen.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <cmath>
#include <filesystem>

#include "StubViewFrame.h"
#include "ViewTestSupport.h"
#include "report/ViewCommands.h"
#include "report/ViewFormPlotComponent.h"
#include "tests/report/ExtraPageFixtures.h"

namespace extra_page_command_test {

using namespace extrapage;

namespace {

// Answers the form-plot parameters dialog at once: cancelled, or OK with `values`.
class CPageDialogs : public IViewDialogs {
public:
    bool EditPlotParameters(PlotParameterValues&, QWidget*) override { return false; }
    void ShowFileProperties(const CAnalysisFile&, QWidget*) override {}
    bool ChooseThicknessIndex(int&, QWidget*) override { return false; }
    // Counts every call and records the fit algorithm the command offered before anything is
    // changed. When ok is false it returns false and leaves v as it was; otherwise it replaces v
    // completely with values and returns true.
    bool EditFormPlotPage(const CAnalysisFile&, FormPlotPageValues& v, QWidget*) override
    {
        ++asked;
        startAlgorithm = v.fit.m_algorithm;
        if (!ok)
            return false;
        v = values;
        return true;
    }
    // ok chooses between OK and cancel, and values is what an OK hands back (row 0, a
    // least-squares fit of all zones). asked counts the calls, and startAlgorithm stays -1 until
    // the first call.
    bool ok = true;
    FormPlotPageValues values = Values();
    int asked = 0;
    int startAlgorithm = -1;
};

// Installs a dialogs object for one scope and puts back whatever SetViewDialogs returned as the
// previous one. The global pointer therefore never outlives the stack object it points at.
struct ScopedDialogs {
    explicit ScopedDialogs(IViewDialogs* d) : previous(SetViewDialogs(d)) {}
    ~ScopedDialogs() { SetViewDialogs(previous); }
    IViewDialogs* previous;
};

}  // namespace

TEST(ExtraPageCommand, BothCommandsOpenTheirPageInANewWindow)
{
    fixture::ScopedSettings footer(FooterSwitches(1));
    CPageDialogs dialogs;
    ScopedDialogs scoped(&dialogs);
    auto doc = MakePageDoc(NacaMathUnits("CMD", 0.0, false));
    Place(*doc, std::make_unique<CPlotProbe>(false));  // the report's one page
    CStubViewFrame frame;
    frame.Add(OpenReportView(doc, &frame));
    // Run processes the frame's posted work, so the opened view is only in frame.views after it.
    frame.Run();
    ASSERT_EQ(frame.views.size(), 1u);

    for (int id : {ViewCommand::kFormPlotPage, ViewCommand::kAlignmentPage}) {
        SCOPED_TRACE(id);
        CSorviView& first = *frame.views.front();
        // The alignment command is not required to report itself enabled, but it must still run.
        ASSERT_TRUE(first.IsCommandEnabled(id) || id == ViewCommand::kAlignmentPage);
        // The command runs in the active window, so the first view is activated again after each
        // new window opens.
        frame.Activate(&first);
        const size_t before = frame.views.size();
        first.RunCommand(id);
        frame.Run();
        ASSERT_EQ(frame.views.size(), before + 1);
        // The new page goes into the new view's own components, and the document's list stays
        // empty.
        EXPECT_TRUE(doc->m_components.empty());
        const ComponentList page = frame.views.back()->GetComponents();
        EXPECT_TRUE(frame.views.back()->HasFormPlot());
        bool buttons = false;
        for (const auto& c : page)
            buttons = buttons || dynamic_cast<CViewButtonComponent*>(c.get()) != nullptr;
        EXPECT_EQ(buttons, id == ViewCommand::kAlignmentPage);
    }
    // Holds the algorithm offered at the last call. It equals a fresh BestFitRecord's algorithm,
    // not the 1 that the first call's OK returned, so one command's answer does not carry into the
    // next.
    EXPECT_EQ(dialogs.startAlgorithm, BestFitRecord().m_algorithm);  // fresh settings each time

    // Cancel, or a row outside the analysis: no page and no window.
    const int posts = frame.newWindowPosts;
    dialogs.ok = false;
    frame.views.front()->RunCommand(ViewCommand::kFormPlotPage);
    dialogs.ok = true;
    dialogs.values.row = 3;
    // The document has one analysis row, so row 3 lies outside it.
    frame.views.front()->RunCommand(ViewCommand::kFormPlotPage);
    frame.Run();
    EXPECT_EQ(frame.newWindowPosts, posts);
    EXPECT_TRUE(doc->m_components.empty());
    // Four calls: two from the loop, the cancel, and the row-3 try. The dialog is therefore shown
    // before the row is checked.
    EXPECT_EQ(dialogs.asked, 4);
}

TEST(ExtraPageCommand, WithoutTheApplicationsDialogTheCommandIsCancelled)
{
    // With no dialogs installed, the alignment command must open nothing and post no new-window
    // request.
    ScopedDialogs scoped(nullptr);
    auto doc = MakePageDoc(NacaMathUnits("CMC", 0.0, false));
    Place(*doc, std::make_unique<CPlotProbe>(false));
    CStubViewFrame frame;
    frame.Add(OpenReportView(doc, &frame));
    frame.Run();
    frame.views.front()->RunCommand(ViewCommand::kAlignmentPage);
    frame.Run();
    EXPECT_EQ(frame.views.size(), 1u);
    EXPECT_EQ(frame.newWindowPosts, 0);
}

TEST(ExtraPageCommand, AnAlignmentPageNudgedTwiceRendersToAPicture)
{
    fixture::ScopedSettings footer(FooterSwitches(1));
    CPageDialogs dialogs;
    dialogs.values.note = "Nudged by X+ twice";
    ScopedDialogs scoped(&dialogs);
    auto doc = MakePageDoc(NacaMathUnits("ALIGN", 10.0, false));
    Place(*doc, std::make_unique<CPlotProbe>(false));
    CStubViewFrame frame;
    frame.Add(OpenReportView(doc, &frame));
    frame.Run();
    frame.views.front()->RunCommand(ViewCommand::kAlignmentPage);
    frame.Run();
    ASSERT_EQ(frame.views.size(), 2u);
    CSorviView& view = *frame.views.back();
    frame.Activate(&view);
    view.resize(1000, 1300);
    view.show();
    QCoreApplication::processEvents();
    view.grab();  // a first drawing places the buttons

    CViewButtonComponent* xPlus = nullptr;
    for (const auto& c : view.GetComponents())
        if (auto* b = dynamic_cast<CViewButtonComponent*>(c.get()); b && b->GetLabel() == "X+")
            xPlus = b;
    ASSERT_NE(xPlus, nullptr);
    CBestFit* fit = RowSection(*doc).GetBestFit(0);
    double before[3], after[3];
    ASSERT_TRUE(fit->GetResult(before[0], before[1], before[2], 0));
    const DrawPoint scroll = view.GetScrollPosition();
    const DrawRect& r = xPlus->GetRectangle();
    // The button's rectangle is in page coordinates, so the scroll position is subtracted to click
    // its centre in widget coordinates.
    const DrawPoint at{(r.left + r.right) / 2 - scroll.x, (r.top + r.bottom) / 2 - scroll.y};
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(view.ForwardMouse(CSorviView::MouseEvent::LButtonDown, MK_LBUTTON, at));
        EXPECT_TRUE(view.ForwardMouse(CSorviView::MouseEvent::LButtonUp, 0, at));
    }
    ASSERT_TRUE(fit->GetResult(after[0], after[1], after[2], 0));
    // Two presses together move the fit's shift by a distance of 0.2 in the plane.
    EXPECT_NEAR(std::hypot(after[0] - before[0], after[1] - before[1]), 0.2, 1e-9);

    // Lets the repaint after the clicks happen before the picture is taken.
    QCoreApplication::processEvents();
    const QImage shot = view.grab().toImage();
    view.hide();
    const std::filesystem::path folder = SORVI_TEST_OUTPUT;
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(shot.save(QString::fromStdString((folder / "alignment-page.png").string()), "PNG"));
}

}  // namespace extra_page_command_test
