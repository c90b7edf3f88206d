// The report page view's commands: enabling and check rules, forwarded and mode
// commands, zoom steps, the dialogs through a double, result files, next and previous.
#include <gtest/gtest.h>

#include <QApplication>

#include "StubViewFrame.h"
#include "ViewTestSupport.h"
#include "report/ViewCommands.h"
#include "report/ViewDialogs.h"
#include "report/ViewFormPlotComponent.h"

namespace sorvi_view_command_test {

namespace {

using namespace ViewCommand;

// Answers every dialog at once with what the test set.
class CDialogDouble : public IViewDialogs {
public:
    // Records the values the view offered before deciding, so a test can check what was shown even
    // when the dialog is cancelled; a cancel leaves the values untouched and returns false.
    bool EditPlotParameters(PlotParameterValues& values, QWidget*) override
    {
        seenParameters.push_back(values);
        if (!ok)
            return false;
        values = parameters;
        return true;
    }
    // Only the address is kept, so tests compare the analysis by identity with the document's own.
    void ShowFileProperties(const CAnalysisFile& analysis, QWidget*) override { shownFor.push_back(&analysis); }
    // Records the index on entry, then on ok overwrites it with thicknessIndex.
    bool ChooseThicknessIndex(int& index, QWidget*) override
    {
        indexOnEntry.push_back(index);
        if (!ok)
            return false;
        index = thicknessIndex;
        return true;
    }
    // One switch answers every dialog; false stands for the user cancelling.
    bool ok = true;
    // The parameters test expects these to arrive as sideMagnification 2.0, printScale 5.0 and
    // zones.zone[2] equal to 1.
    PlotParameterValues parameters{2.0, 3.0, -0.1, 0.2, 5.0, {{1, 0, 1, 0}}};
    // The thickness test expects every form plot to hold 7 after an ok.
    int thicknessIndex = 7;
    std::vector<PlotParameterValues> seenParameters;
    std::vector<const CAnalysisFile*> shownFor;
    std::vector<int> indexOnEntry;
};

// Fixture that installs the dialog double and a recording message sink before each test and puts
// the previous ones back afterwards, so the global hooks never outlive a test.
class ViewCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        // SetViewDialogs hands back the double it replaces; it is kept for TearDown.
        m_previousDialogs = SetViewDialogs(&m_dialogs);
        m_previousSink = SetMessageSink(&m_messages);
    }
    void TearDown() override
    {
        SetViewDialogs(m_previousDialogs);
        SetMessageSink(m_previousSink);
    }
    CDialogDouble m_dialogs;
    IViewDialogs* m_previousDialogs = nullptr;
    RecordingMessages m_messages;
    IMessageSink* m_previousSink = nullptr;
};

TEST_F(ViewCommands, APageWithoutAFormPlotDisablesThePlotCommandsOnly)
{
    // Each row gives a command id, whether it is enabled on a page with a form plot, and whether
    // it is enabled on a page without one.
    const struct {
        int id;
        bool onPlotPage, onMatrixPage;
    } table[] = {
        {kClearMarks, true, false},       {kMarkEndPoints, true, false},    {kMarkCircles, true, false},
        {kResetZoom, true, false},        {kLabelMode0, true, false},       {kLabelMode2, true, false},
        {kPlotParameters, true, false},   {kPlotMode0, true, false},        {kPlotMode2, true, false},
        {kMarkLeadingEdge, true, false},  {kMarkTrailingEdge, true, false}, {kThicknessIndex, true, false},
        {kMarkCompensation, false, false},  // no compensation data on either page
        {kZoomIn, true, true},            {kZoomOut, true, true},           {kNextPage, true, true},
        {kPreviousPage, true, true},      {kFileProperties, true, true},    {kPdfOfPage, true, true},
        {kFormPlotPage, true, true},      {kFilePrint, true, true},         {kFilePrintDirect, true, true},
        {kFilePrintPreview, true, true},
    };
    // The probe's argument decides whether the page counts as a form plot; false gives the matrix
    // page.
    auto plotDoc = MakeViewDoc();
    Place(*plotDoc, std::make_unique<CPlotProbe>(true));
    auto matrixDoc = MakeViewDoc();
    Place(*matrixDoc, std::make_unique<CPlotProbe>(false));
    CSorviView plotPage(plotDoc, nullptr), matrixPage(matrixDoc, nullptr);
    for (const auto& row : table) {
        // Every listed id is handled even where it is disabled, so handling does not depend on
        // enabling.
        EXPECT_TRUE(plotPage.HandlesCommand(row.id)) << row.id;
        EXPECT_EQ(plotPage.IsCommandEnabled(row.id), row.onPlotPage) << row.id;
        EXPECT_EQ(matrixPage.IsCommandEnabled(row.id), row.onMatrixPage) << row.id;
    }
    EXPECT_FALSE(plotPage.HandlesCommand(22831));  // the frame's own PDF command
    // Id 0 is not handled either.
    EXPECT_FALSE(plotPage.HandlesCommand(0));
    // The alignment page follows the active view; compensation follows the components.
    EXPECT_FALSE(plotPage.IsCommandEnabled(kAlignmentPage));
    plotPage.OnActivateView(true);
    EXPECT_TRUE(plotPage.IsCommandEnabled(kAlignmentPage));
    // Turning compensation on in the first component enables the command with no rebuild, so
    // enabling is worked out on each query.
    dynamic_cast<CPlotProbe*>(plotPage.GetComponents()[0].get())->compensation = true;
    EXPECT_TRUE(plotPage.IsCommandEnabled(kMarkCompensation));
}

TEST_F(ViewCommands, ForwardedCommandsReachEveryComponentWithTheEdgeMethodWords)
{
    auto doc = MakeViewDoc("/nowhere/part.dat");
    // A flavor file with empty names; its characteristics 36 and 37 carry the method words the
    // edge commands pass on.
    doc->GetAnalysis()->m_flavor = std::make_unique<CFlavorFile>("", "");
    doc->GetAnalysis()->m_flavor->m_characteristics[36].method = 5;   // LERAD
    doc->GetAnalysis()->m_flavor->m_characteristics[37].method = 12;  // TERAD
    auto* a = Place(*doc, std::make_unique<CPlotProbe>());
    auto* b = Place(*doc, std::make_unique<CPlotProbe>(false));
    CSorviView view(doc, nullptr);
    // Each command runs once, in the order of expected below.
    for (int id : {kClearMarks, kMarkEndPoints, kMarkCircles, kResetZoom, kMarkCompensation, kMarkLeadingEdge,
                   kMarkTrailingEdge})
        view.RunCommand(id);
    const std::vector<std::string> expected = {"ClearMarks", "MarkEndPoints", "MarkCircles", "ResetZoom",
                                               "MarkCompensation", "MarkLeadingEdge 5", "MarkTrailingEdge 12"};
    EXPECT_EQ(a->calls, expected);
    // The non-form-plot probe b receives the same calls, so forwarding does not filter by page
    // kind.
    EXPECT_EQ(b->calls, expected);

    // Without an analysis the method word is 0.
    auto bare = MakeViewDoc();
    auto* c = Place(*bare, std::make_unique<CPlotProbe>());
    CSorviView plain(bare, nullptr);
    plain.RunCommand(kMarkLeadingEdge);
    EXPECT_EQ(c->calls, std::vector<std::string>{"MarkLeadingEdge 0"});
}

TEST_F(ViewCommands, LabelModeRepaintsAndPlotModeDoesNot)
{
    auto doc = MakeViewDoc();
    auto* plot = Place(*doc, std::make_unique<CPlotProbe>());
    CSorviView view(doc, nullptr);
    view.OnActivateView(true);
    // Shown and pumped so a first paint happens; drawn grows by one entry per Draw.
    view.resize(400, 300);
    view.show();
    QCoreApplication::processEvents();
    const size_t before = plot->drawn.size();
    ASSERT_GE(before, 1u);

    view.RunCommand(kPlotMode2);
    QCoreApplication::processEvents();
    // A plot mode change sets the mode without a repaint.
    EXPECT_EQ(plot->drawn.size(), before);
    EXPECT_EQ(plot->GetPlotMode(), 2);
    EXPECT_TRUE(view.IsCommandChecked(kPlotMode2));
    EXPECT_FALSE(view.IsCommandChecked(kPlotMode0));

    view.RunCommand(kLabelMode2);
    QCoreApplication::processEvents();
    // A label mode change repaints.
    EXPECT_GT(plot->drawn.size(), before);
    EXPECT_EQ(plot->GetLabelMode(), 2);
    EXPECT_TRUE(view.IsCommandChecked(kLabelMode2));
    EXPECT_FALSE(view.IsCommandChecked(kLabelMode0));
    // Commands without a check state report unchecked.
    EXPECT_FALSE(view.IsCommandChecked(kZoomIn));
    view.hide();
}

TEST_F(ViewCommands, ZoomStepsStopAt25And1000)
{
    const struct {
        int from, id, to;
    } table[] = {
        {100, kZoomIn, 140}, {140, kZoomIn, 196}, {196, kZoomIn, 274}, {274, kZoomIn, 383},
        {383, kZoomIn, 536}, {536, kZoomIn, 750}, {750, kZoomIn, 1000}, {999, kZoomIn, 1000},
        {1000, kZoomIn, 1000}, {100, kZoomOut, 70}, {70, kZoomOut, 49}, {49, kZoomOut, 34},
        {34, kZoomOut, 25}, {30, kZoomOut, 25}, {25, kZoomOut, 25},
    };
    // A paper size lets the view measure a page to scroll; it is cleared at the end so other tests
    // see no paper source.
    CSorviView::SetPaperSource([] { return std::optional<QSizeF>(QSizeF(210.0, 297.0)); });
    auto doc = MakeViewDoc();
    CStubViewFrame frame;
    CSorviView* view = frame.Add(OpenReportView(doc, &frame));
    for (const auto& row : table) {
        view->SetZoom(row.from);
        // OnUpdate sizes the page for the starting zoom, so before measures the old zoom and not
        // the previous row's.
        view->OnUpdate();
        const DrawSize before = view->GetScrollSize();
        view->RunCommand(row.id);
        EXPECT_EQ(view->GetZoom(), row.to) << row.from;
        // The page follows the new zoom; an unchanged zoom leaves it.
        if (row.to > row.from)
            EXPECT_GT(view->GetScrollSize().cx, before.cx) << row.from;
        else if (row.to < row.from)
            EXPECT_LT(view->GetScrollSize().cx, before.cx) << row.from;
        else
            EXPECT_EQ(view->GetScrollSize(), before) << row.from;
    }
    CSorviView::SetPaperSource({});
}

TEST_F(ViewCommands, PlotParametersGoThroughTheDialogOncePerFormPlotAndCancelChangesNothing)
{
    auto doc = MakeViewDoc();
    auto* first = Place(*doc, std::make_unique<CPlotProbe>());
    auto* matrix = Place(*doc, std::make_unique<CPlotProbe>(false));
    auto* second = Place(*doc, std::make_unique<CPlotProbe>());
    second->params.printScale = 0.5;
    CSorviView view(doc, nullptr);

    // Cancelled: the dialog is still shown once per form plot, two times and not three, since the
    // matrix probe is skipped; the second shows its own printScale 0.5, and no plot takes any
    // values.
    m_dialogs.ok = false;
    view.RunCommand(kPlotParameters);
    ASSERT_EQ(m_dialogs.seenParameters.size(), 2u);
    EXPECT_EQ(m_dialogs.seenParameters[1].printScale, 0.5);  // the plot's own values shown
    EXPECT_EQ(first->parametersSet + second->parametersSet, 0);

    m_dialogs.ok = true;
    // Accepted: each form plot takes the dialog's values once, and the matrix probe none.
    view.RunCommand(kPlotParameters);
    EXPECT_EQ(first->parametersSet, 1);
    EXPECT_EQ(second->parametersSet, 1);
    EXPECT_EQ(matrix->parametersSet, 0);
    EXPECT_EQ(second->params.sideMagnification, 2.0);
    EXPECT_EQ(second->params.printScale, 5.0);
    EXPECT_EQ(second->params.zones.zone[2], 1);
}

TEST_F(ViewCommands, ThicknessIndexGoesToEveryFormPlotOnOk)
{
    auto doc = MakeViewDoc();
    // Real form plot components with null arguments, so the thickness index is the component's
    // own.
    auto* a = Place(*doc, std::make_unique<CViewFormPlotComponent>(nullptr, nullptr, 0));
    auto* b = Place(*doc, std::make_unique<CViewFormPlotComponent>(nullptr, nullptr, 0));
    CSorviView view(doc, nullptr);
    const int initial = a->GetThicknessIndex();
    m_dialogs.ok = false;
    view.RunCommand(kThicknessIndex);
    EXPECT_EQ(a->GetThicknessIndex(), initial);
    m_dialogs.ok = true;
    view.RunCommand(kThicknessIndex);
    // Two entries across both runs: the command opens one dialog, not one per plot, and on ok its
    // index goes to every form plot. Both start from 0 because the cancel changed nothing.
    EXPECT_EQ(m_dialogs.indexOnEntry, (std::vector<int>{0, 0}));
    EXPECT_EQ(a->GetThicknessIndex(), 7);
    EXPECT_EQ(b->GetThicknessIndex(), 7);
}

TEST_F(ViewCommands, FilePropertiesAndResultFilesNeedAnAnalysis)
{
    auto bare = MakeViewDoc();
    CSorviView none(bare, nullptr);
    none.RunCommand(kFileProperties);
    EXPECT_TRUE(m_dialogs.shownFor.empty());
    EXPECT_FALSE(none.IsCommandEnabled(kWriteResultFiles));
    // Without an analysis the command is disabled, and running it anyway does nothing and reports
    // no failure.
    none.RunCommand(kWriteResultFiles);  // nothing to do, nothing fails

    auto doc = MakeViewDoc("/nowhere/part.dat");
    CSorviView view(doc, nullptr);
    view.RunCommand(kFileProperties);
    EXPECT_EQ(m_dialogs.shownFor, std::vector<const CAnalysisFile*>{doc->GetAnalysis()});

    // Written once, at load or by the command: then the command is disabled.
    EXPECT_TRUE(view.IsCommandEnabled(kWriteResultFiles));
    view.RunCommand(kWriteResultFiles);
    // Writing sets m_outputsWritten, and enabling reads it, so an analysis marked written at load
    // (below) starts with the command disabled.
    EXPECT_TRUE(doc->GetAnalysis()->m_outputsWritten);
    EXPECT_FALSE(view.IsCommandEnabled(kWriteResultFiles));
    auto loaded = MakeViewDoc("/nowhere/other.dat");
    loaded->GetAnalysis()->m_outputsWritten = 1;
    CSorviView written(loaded, nullptr);
    EXPECT_FALSE(written.IsCommandEnabled(kWriteResultFiles));
}

TEST_F(ViewCommands, NextAndPreviousPageArePostedToTheFrame)
{
    auto doc = MakeViewDoc();
    CStubViewFrame frame;
    CSorviView* view = frame.Add(OpenReportView(doc, &frame));
    view->RunCommand(kNextPage);
    view->RunCommand(kNextPage);
    view->RunCommand(kPreviousPage);
    // Next and previous page are only posted to the frame, which counts them; the view does not
    // switch pages itself.
    EXPECT_EQ(frame.nextWindowPosts, 2);
    EXPECT_EQ(frame.previousWindowPosts, 1);
}

}  // namespace

}  // namespace sorvi_view_command_test
