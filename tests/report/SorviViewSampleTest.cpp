// The sample blade's report in page views, as a user opens it: every page gets its
// window, and the first page, grabbed from its window, shows the report on white paper
// with grey around it. The pictures go to the build's test output for a look.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <filesystem>

#include "StubViewFrame.h"
#include "TestFiles.h"
#include "ViewTestSupport.h"
#include "datafiles/NominalFile.h"

namespace sorvi_view_sample_test {

namespace {

// Pixels of the rectangle that are neither white nor the grey around the page.
int Ink(const QImage& image, const QRect& rect)
{
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (p != qRgb(255, 255, 255) && p != qRgb(0x77, 0x77, 0x77))
                ++count;
        }
    return count;
}

TEST(SorviViewSample, TheSampleReportOpensItsPagesAndTheFirstPageShowsOnScreen)
{
    RecordingMessages messages;
    IMessageSink* previous = SetMessageSink(&messages);
    const std::string samples = std::string(SORVI_SOURCE_DIR) + "/samples/";
    std::filesystem::create_directories(TestPath("viewsample"));
    for (const char* f : {"BLADE.RPT", "BLADE.FLV", "BLADE.TOL"})
        std::filesystem::copy_file(samples + f, TestPath(std::string("viewsample/") + f),
                                   std::filesystem::copy_options::overwrite_existing);
    std::string flavor = ReadTestFile(TestPath("viewsample/BLADE.FLV"));
    flavor.erase(flavor.find("SAVEDP DATABASE\n"), std::string("SAVEDP DATABASE\n").size());
    WriteTestFile("viewsample/BLADE.FLV", flavor);
    std::string math = TestPath("viewsample/BLADE.MTH");
    CNominalFile nominal(samples + "BLADE.NOM", nullptr, "", math);
    ASSERT_TRUE(nominal.IsOK()) << nominal.GetErrorText();

    auto doc = std::make_shared<CSorviDoc>();
    ASSERT_TRUE(doc->Load(TestPath("viewsample/BLADE.RPT")));
    size_t pages = 1;
    for (const auto& c : doc->m_components)
        pages += c->IsPageBreak() ? 1 : 0;
    pages -= doc->m_components.back()->IsPageBreak() ? 1 : 0;

    CStubViewFrame frame;
    frame.Add(OpenReportView(doc, &frame));
    frame.Run();
    ASSERT_EQ(frame.views.size(), pages);
    EXPECT_EQ(frame.views[0]->GetTitleName().has_value() || frame.views[0]->GetPartName().has_value(), true);

    const std::filesystem::path folder = SORVI_TEST_OUTPUT;
    std::filesystem::create_directories(folder);
    for (size_t i : {size_t{0}, pages - 1}) {
        CSorviView& view = *frame.views[i];
        frame.Activate(&view);
        view.resize(1000, 800);
        view.show();
        QCoreApplication::processEvents();
        view.OnActivateView(true);  // looked at again: a form-plot page skipped once is drawn now
        QCoreApplication::processEvents();
        const QImage shot = view.grab().toImage();
        view.hide();
        const DrawSize page = view.GetScrollSize();
        const QRect client = view.viewport()->geometry();
        EXPECT_GT(Ink(shot, client.intersected(QRect(client.topLeft(), QSize(page.cx, page.cy)))), 2000) << i;
        EXPECT_TRUE(shot.save(QString::fromStdString((folder / ("report-view-page" + std::to_string(i + 1) + ".png")).string()),
                              "PNG"));
    }
    // A window wider than the page shows the grey around it.
    CSorviView& last = *frame.views[pages - 1];
    last.SetZoom(50);
    last.OnUpdate();
    last.resize(1000, 800);
    last.show();
    QCoreApplication::processEvents();
    const QImage small = last.grab().toImage();
    last.hide();
    const QRect client = last.viewport()->geometry();
    EXPECT_EQ(small.pixel(client.right() - 2, client.bottom() - 2), qRgb(0x77, 0x77, 0x77));
    EXPECT_TRUE(small.save(QString::fromStdString((folder / "report-view-zoom50.png").string()), "PNG"));
    SetMessageSink(previous);
}

}  // namespace

}  // namespace sorvi_view_sample_test
