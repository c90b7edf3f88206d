// The report page view on the offscreen platform with a stub frame: taking pages and
// opening the next windows, the paint rule, the page size, the layout inside a view,
// activation, mouse forwarding and the window title.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>

#include "RecordingDrawContext.h"
#include "StubViewFrame.h"
#include "ViewTestSupport.h"
#include "geometry/Settings.h"
#include "report/PrinterDefaults.h"
#include "report/ViewFormPlotComponent.h"

namespace sorvi_view_test {

namespace {

class SorviView : public ::testing::Test {
protected:
    void SetUp() override { m_previous = SetMessageSink(&m_messages); }
    void TearDown() override
    {
        SetMessageSink(m_previous);
        CSorviView::SetPaperSource({});
        SetSettingInt("Sorvi", "ZoomScreen", 2);
        SetSettingInt("Sorvi", "Orientation", 1);
        SetPrinterOrientation(kPrinterNoOrientation);
    }
    RecordingMessages m_messages;
    IMessageSink* m_previous = nullptr;
};

// A4 portrait, as a default printer reports it.
std::optional<QSizeF> A4() { return QSizeF(210.0, 297.0); }

TEST_F(SorviView, AThreePageReportOpensThreeWindowsAndOnlyTheLastFormPlotPageIsDrawnAtOnce)
{
    auto doc = MakeViewDoc();
    int breaksDeleted = 0;
    std::vector<CPlotProbe*> plots;
    for (int page = 0; page < 3; ++page) {
        if (page > 0)
            Place(*doc, std::make_unique<CCountedBreak>(breaksDeleted));
        plots.push_back(Place(*doc, std::make_unique<CPlotProbe>()));
    }
    CStubViewFrame frame;
    frame.Add(OpenReportView(doc, &frame));
    frame.Run();
    ASSERT_EQ(frame.views.size(), 3u);
    EXPECT_EQ(frame.newWindowPosts, 2);
    EXPECT_EQ(breaksDeleted, 2);
    EXPECT_TRUE(doc->m_components.empty());
    for (int page = 0; page < 3; ++page) {
        ASSERT_EQ(frame.views[page]->GetComponents().size(), 1u);
        EXPECT_EQ(frame.views[page]->GetComponents()[0].get(), plots[page]);
        EXPECT_EQ(plots[page]->GetOwnerView(), frame.views[page].get());
        EXPECT_EQ(plots[page]->GetDocument(), doc.get());
    }
    // Only the last page starts with its first paint done.
    EXPECT_FALSE(frame.views[0]->IsFirstPaintDone());
    EXPECT_FALSE(frame.views[1]->IsFirstPaintDone());
    EXPECT_TRUE(frame.views[2]->IsFirstPaintDone());

    // The pages covered while the report opened stay blank (no AUTOPLOT, nothing ready);
    // the last one, active, is drawn at once.
    for (auto& view : frame.views)
        PaintView(*view);
    EXPECT_TRUE(plots[0]->drawn.empty());
    EXPECT_TRUE(plots[1]->drawn.empty());
    EXPECT_EQ(plots[2]->drawn.size(), 1u);
    // Painted once while inactive, it is drawn when it becomes the active window.
    frame.Activate(frame.views[0].get());
    EXPECT_TRUE(PaintView(*frame.views[0]));
    EXPECT_EQ(plots[0]->drawn.size(), 1u);
    EXPECT_TRUE(plots[1]->drawn.empty());
    // A page that is not a form plot is drawn whatever its state.
    EXPECT_EQ(frame.closeDocumentPosts, 0);
}

TEST_F(SorviView, APageBreakAtTheEndOpensNoWindowAndAnEmptyReportClosesItsDocument)
{
    auto doc = MakeViewDoc();
    int deleted = 0;
    auto* only = Place(*doc, std::make_unique<CPlotProbe>(false));
    Place(*doc, std::make_unique<CCountedBreak>(deleted));
    CStubViewFrame frame;
    frame.Add(OpenReportView(doc, &frame));
    frame.Run();
    EXPECT_EQ(frame.views.size(), 1u);
    EXPECT_EQ(frame.newWindowPosts, 0);
    EXPECT_EQ(deleted, 1);
    EXPECT_TRUE(frame.views[0]->IsFirstPaintDone());
    EXPECT_EQ(frame.views[0]->CreateNextView(), nullptr);
    EXPECT_TRUE(PaintView(*frame.views[0]));
    EXPECT_EQ(only->drawn.size(), 1u);

    CStubViewFrame other;
    other.Add(OpenReportView(MakeViewDoc(), &other));
    other.Run();
    EXPECT_EQ(other.closeDocumentPosts, 1);
    EXPECT_EQ(other.views.size(), 1u);
    EXPECT_TRUE(other.views[0]->GetComponents().empty());
}

TEST_F(SorviView, AutoPlotEmbeddedAndTemplateDrawFormPlotPagesAtOnce)
{
    const struct {
        int autoPlot;
        bool ready;
        bool drawn;
    } cases[] = {
        {0, false, false}, {2, false, false}, {3, false, true}, {4, false, true},
        {0, true, true},  // automatic output still to do
    };
    for (const auto& c : cases) {
        auto doc = MakeViewDoc("/nowhere/part.dat");
        doc->GetAnalysis()->m_flavor = std::make_unique<CFlavorFile>("", "");
        doc->GetAnalysis()->m_flavor->m_options[CFlavorFile::OPT_AUTOPLOT] = c.autoPlot;
        auto* plot = Place(*doc, std::make_unique<CPlotProbe>(true, c.ready));
        Place(*doc, std::make_unique<CViewTerminatorComponent>());
        Place(*doc, std::make_unique<CPlotProbe>());
        CSorviView view(doc, nullptr);  // not active, not the last page
        EXPECT_EQ(PaintView(view), c.drawn) << c.autoPlot << c.ready;
        EXPECT_EQ(plot->drawn.size(), c.drawn ? 1u : 0u);
        EXPECT_TRUE(view.IsFirstPaintDone());
    }
}

TEST_F(SorviView, PageSizeFollowsPaperZoomScreenAndTheApplicationsOrientation)
{
    auto doc = MakeViewDoc();
    // Without a default printer: the PDF's paper, Letter, turned by the Orientation
    // setting, and the zoom applies to it (a fixed 800 x 1000 page would never zoom).
    CSorviView::SetPaperSource([] { return std::optional<QSizeF>(); });
    SetSettingInt("Sorvi", "ZoomScreen", 4);
    SetPrinterOrientation(kPrinterNoOrientation);
    for (const int orientation : {1, 0}) {
        SetSettingInt("Sorvi", "Orientation", orientation);
        CSorviView view(doc, nullptr);
        EXPECT_EQ(view.GetZoom(), 200);
        const int w = static_cast<int>(view.logicalDpiX() * (200 * (215.9 / 25.4) / 100.0));
        const int h = static_cast<int>(view.logicalDpiY() * (200 * (279.4 / 25.4) / 100.0));
        EXPECT_EQ(view.GetScrollSize(), orientation ? (DrawSize{h, w}) : (DrawSize{w, h})) << orientation;
    }
    SetSettingInt("Sorvi", "Orientation", 0);
    CSorviView::SetPaperSource(A4);
    const struct {
        int zoomScreen;
        int orientation;
        int zoom;
    } cases[] = {
        {2, kPrinterPortrait, 100},  {4, kPrinterPortrait, 200},   {7, kPrinterPortrait, 100},
        {0, kPrinterPortrait, 50},   {2, kPrinterLandscape, 100},  {2, kPrinterNoOrientation, 100},
    };
    for (const auto& c : cases) {
        SetSettingInt("Sorvi", "ZoomScreen", c.zoomScreen);
        SetPrinterOrientation(c.orientation);
        CSorviView view(doc, nullptr);
        const int dpiX = view.logicalDpiX(), dpiY = view.logicalDpiY();
        const int w = static_cast<int>(dpiX * (c.zoom * (210.0 / 25.4) / 100.0));
        const int h = static_cast<int>(dpiY * (c.zoom * (297.0 / 25.4) / 100.0));
        EXPECT_EQ(view.GetZoom(), c.zoom) << c.zoomScreen;
        // A landscape application turns the portrait printer's paper; without an
        // application orientation the Orientation setting (0 here) decides.
        const DrawSize expected = c.orientation == kPrinterLandscape ? DrawSize{h, w} : DrawSize{w, h};
        EXPECT_EQ(view.GetScrollSize(), expected) << c.zoomScreen << " " << c.orientation;
    }
    SetSettingInt("Sorvi", "ZoomScreen", 2);
    SetPrinterOrientation(kPrinterLandscape);
    CSorviView wide(doc, nullptr);
    EXPECT_GT(wide.GetScrollSize().cx, wide.GetScrollSize().cy);
    // ZoomScreen 4 doubles the page of ZoomScreen 2 (within the truncation).
    SetSettingInt("Sorvi", "ZoomScreen", 4);
    CSorviView twice(doc, nullptr);
    EXPECT_NEAR(twice.GetScrollSize().cx, 2 * wide.GetScrollSize().cx, 1);
    EXPECT_NEAR(twice.GetScrollSize().cy, 2 * wide.GetScrollSize().cy, 1);
}

TEST_F(SorviView, LayoutInsideAViewPlacesAutoSizedAndFollowingComponents)
{
    struct Case {
        const char* why;
        double top, left, bottom, height;  // the second component; height its GetHeight answer
        double wantTop, wantBottom;
    };
    const Case cases[] = {
        {"auto-sized below a component ending at 0.6 is moved down", 0.5, 0.0, 0.0, 0.2, 0.61, 0.81},
        {"moved, it keeps its height below the page", 0.5, 0.0, 0.0, 0.6, 0.61, 1.21},
        {"top -1 at the left margin starts at the previous bottom, not moved", -1.0, 0.0, 0.0, 0.2, 0.6, 0.8},
        {"top -1 beside the previous starts at its top", -1.0, 0.5, 0.4, 0.0, 0.1, 0.4},
        {"an auto-sized one beside it is moved below the running bottom", -1.0, 0.5, 0.0, 0.2, 0.61, 0.81},
    };
    for (const Case& c : cases) {
        auto doc = MakeViewDoc();
        Place(*doc, std::make_unique<CProbeComponent>(), 0.1, 0.0, 0.6, 0.5);
        auto* second = Place(*doc, std::make_unique<CProbeComponent>(c.height), c.top, c.left, c.bottom, 1.0);
        CSorviView view(doc, nullptr);
        ASSERT_TRUE(PaintView(view));
        EXPECT_NEAR(second->GetTop(0), c.wantTop, 1e-12) << c.why;
        EXPECT_NEAR(second->GetBottom(0), c.wantBottom, 1e-12) << c.why;
        ASSERT_EQ(second->drawn.size(), 1u);
    }
}

TEST_F(SorviView, ARunningBottomBelowThePageGrowsTheScreenPageOnly)
{
    CSorviView::SetPaperSource([] { return std::optional<QSizeF>(); });
    auto doc = MakeViewDoc();
    auto* tall = Place(*doc, std::make_unique<CProbeComponent>(0.8), 0.5, 0.0, 0.0, 1.0);
    CSorviView view(doc, nullptr);
    const DrawSize page = view.GetScrollSize();
    const DrawSize grown{page.cx, static_cast<int>(page.cy * 1.3)};
    PaintView(view);
    QCoreApplication::processEvents();
    EXPECT_EQ(view.GetScrollSize(), grown);
    PaintView(view);  // the grown page keeps its size
    QCoreApplication::processEvents();
    EXPECT_EQ(view.GetScrollSize(), grown);
    // The component is placed on the page, not on the grown area: it ends where the area does.
    ASSERT_FALSE(tall->drawn.empty());
    EXPECT_EQ(tall->drawn.back().page, (DrawRect{0, 0, page.cx, page.cy}));
    EXPECT_EQ(view.GetPageSize(), page);

    // The same page printed keeps the printed page and does not touch the screen page;
    // there the component that ends below the page goes whole onto a second sheet.
    DeviceCaps caps;
    caps.horzRes = 4960;
    caps.vertRes = 7016;
    caps.logPixelsX = caps.logPixelsY = 600;
    CRecordingDrawContext printer(DeviceKind::Printer, caps);
    EXPECT_EQ(view.BeginPrinting(printer), 2);
    view.DrawPrinted(printer, 1);
    EXPECT_TRUE(tall->drawn.empty() || tall->drawn.back().index == 0);
    view.DrawPrinted(printer, 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(view.GetScrollSize(), grown);
    ASSERT_FALSE(tall->drawn.empty());
    EXPECT_EQ(tall->drawn.back().page, (DrawRect{212, 212, 4960 - 212, 7016 - 212}));
    EXPECT_EQ(tall->drawn.back().index, 1);
    EXPECT_DOUBLE_EQ(tall->GetTop(1), 0.0);
    EXPECT_DOUBLE_EQ(tall->GetBottom(1), 0.8);
}

TEST_F(SorviView, AComponentWithoutHeightIsReportedOncePerViewNotAtEveryRepaint)
{
    auto doc = MakeViewDoc();
    Place(*doc, std::make_unique<CProbeComponent>(0.0), 0.2, 0.0, 0.0, 1.0);
    CSorviView view(doc, nullptr);
    for (int k = 0; k < 3; ++k)
        PaintView(view);
    EXPECT_EQ(m_messages.ids, std::vector<int>{10137});
}

TEST_F(SorviView, DeactivationClearsTheReadOutAndAMoveOverNothingKeepsIt)
{
    auto doc = MakeViewDoc();
    auto* plot = Place(*doc, std::make_unique<CPlotProbe>(), 0.0, 0.0, 0.5, 0.5);
    plot->area = {100, 100, 200, 200};
    CStubViewFrame frame;
    CSorviView* view = frame.Add(OpenReportView(doc, &frame));
    frame.status = "earlier";
    // Over an empty area of the page: no component takes it, the text stays.
    EXPECT_FALSE(view->ForwardMouse(CSorviView::MouseEvent::MouseMove, 0, {20, 20}));
    EXPECT_EQ(frame.status, "earlier");
    EXPECT_EQ(frame.statusSets, 0);
    // Over the plot: its read-out.
    EXPECT_TRUE(view->ForwardMouse(CSorviView::MouseEvent::MouseMove, 0, {150, 150}));
    EXPECT_EQ(frame.status, plot->moveText);
    // Taken with an empty read-out: the text stays.
    plot->moveText.clear();
    EXPECT_TRUE(view->ForwardMouse(CSorviView::MouseEvent::MouseMove, 0, {150, 150}));
    EXPECT_EQ(frame.statusSets, 1);
    view->OnActivateView(false);
    EXPECT_EQ(frame.status, "");
    EXPECT_FALSE(view->IsActive());
}

TEST_F(SorviView, MouseEventsGoToTheFirstComponentThatTakesThemWithTheScrollPosition)
{
    CSorviView::SetPaperSource(A4);
    auto doc = MakeViewDoc();
    auto* first = Place(*doc, std::make_unique<CPlotProbe>(), 0.0, 0.0, 0.5, 1.0);
    auto* second = Place(*doc, std::make_unique<CPlotProbe>(), 0.5, 0.0, 1.0, 1.0);
    first->area = {0, 0, 10000, 300};
    second->area = {0, 0, 10000, 10000};
    CSorviView view(doc, nullptr);
    view.resize(300, 200);
    view.show();
    QCoreApplication::processEvents();
    // A form-plot page opens at the middle of its height (taken from the window before
    // its scroll bars came, so within a scroll bar's width) and at its left edge, where
    // its lines start.
    const DrawPoint opened = view.GetScrollPosition();
    ASSERT_GT(view.GetScrollSize().cx, view.viewport()->width() + 100);
    EXPECT_EQ(opened.x, 0);
    EXPECT_NEAR(opened.y, (view.GetScrollSize().cy - view.viewport()->height()) / 2, 20);
    view.horizontalScrollBar()->setValue(40);
    view.verticalScrollBar()->setValue(250);
    const DrawPoint scrolled = view.GetScrollPosition();
    ASSERT_EQ(scrolled, (DrawPoint{40, 250}));
    // Client (10, 10) is page (10, 10) plus the scroll position: the first takes it while
    // inside its area.
    EXPECT_TRUE(view.ForwardMouse(CSorviView::MouseEvent::LButtonDown, MK_LBUTTON, {10, 10}));
    ASSERT_EQ(first->clicks.size(), 1u);
    EXPECT_EQ(first->clicks[0], (DrawPoint{50, 260}));
    EXPECT_EQ(second->clicks.size(), scrolled.y + 10 < 300 ? 0u : 1u);
    view.hide();
}

TEST_F(SorviView, TitleNamesComeFromTheAnalysisAndTheFirstNamedComponent)
{
    auto doc = MakeViewDoc("/data/lot4/part17.dat");
    doc->GetAnalysis()->m_partName = "BLADE-7";
    Place(*doc, std::make_unique<CPlotProbe>(false));
    Place(*doc, std::make_unique<CPlotProbe>(false))->name = "SECT 3";
    Place(*doc, std::make_unique<CPlotProbe>(false))->name = "SECT 4";
    CSorviView view(doc, nullptr);
    EXPECT_EQ(view.GetDocumentTitle(), "part17.dat");
    EXPECT_EQ(view.GetPartName(), std::optional<std::string>("BLADE-7"));
    EXPECT_EQ(view.GetTitleName(), std::optional<std::string>("SECT 3"));
    EXPECT_EQ(view.GetKind(), IHostedView::Kind::Report);
    EXPECT_EQ(view.GetDocumentKey(), doc.get());

    auto bare = MakeViewDoc();
    Place(*bare, std::make_unique<CPlotProbe>(false));
    CSorviView unnamed(bare, nullptr);
    EXPECT_EQ(unnamed.GetPartName(), std::nullopt);
    EXPECT_EQ(unnamed.GetTitleName(), std::nullopt);
}

}  // namespace

}  // namespace sorvi_view_test
