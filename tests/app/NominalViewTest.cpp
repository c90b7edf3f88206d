// The math-file document and its section views, on the offscreen platform: one view
// per section with its title, the page size, the mouse zoom, the display list and the
// PDF chain over a document's views (read back with poppler's pdfinfo). The frame is a
// double that runs posted work when the test pumps it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "airfoil/Section.h"
#include "airfoil/Sorvi.h"
#include "app/mathview/NominalDoc.h"
#include "app/mathview/NominalView.h"
#include "geometry/Settings.h"
#include "platform/Messages.h"
#include "report/PdfJob.h"
#include "tests/airfoil/AirfoilFixtures.h"
#include "tests/datafiles/CaptureSink.h"
#include "PdfTools.h"

namespace nominal_view_test {

namespace {

// The main frame as far as math-file views need it: hosts views in order, queues what
// is posted and runs it on Pump, and does the frame's PDF command and child titles.
class CStubFrame : public IViewFrame {
public:
    // As a child window that closes, a view leaves the frame's windows before it goes.
    ~CStubFrame() override
    {
        while (!m_owned.empty()) {
            std::unique_ptr<QWidget> closing = std::move(m_owned.back());
            m_owned.pop_back();
            m_views.pop_back();
            closing.reset();
        }
    }
    void Host(IHostedView* view)
    {
        m_owned.emplace_back(view->GetWidget());
        m_views.push_back(view);
    }
    void Pump()
    {
        while (!m_queue.empty()) {
            std::function<void()> work = std::move(m_queue.front());
            m_queue.pop_front();
            work();
        }
    }
    // Command 22831: the document's first view gets both PDF flags and the direct print.
    void PrintToPdf(const void* key)
    {
        const std::vector<IHostedView*> views = GetDocumentViews(key);
        if (views.empty())
            return;
        views.front()->RequestPdfChain();
        PostCommand(*views.front(), 57608);
    }
    // The child title of a math-file view: the document title cut before its last "."
    // (unless that is its first character), "_" and the view's title name.
    static std::string Title(const IHostedView& view)
    {
        std::string title = view.GetDocumentTitle();
        const size_t dot = title.find_last_of('.');
        if (dot != std::string::npos && dot > 0)
            title.resize(dot);
        return title + "_" + view.GetTitleName().value_or("");
    }
    const std::vector<IHostedView*>& Views() const { return m_views; }
    CNominalView& View(size_t k) const { return *dynamic_cast<CNominalView*>(m_views.at(k)); }

    void PostNewWindow(IHostedView& view) override
    {
        m_queue.push_back([this, &view] {
            if (IHostedView* next = view.CreateNextView())
                Host(next);
        });
    }
    void PostCloseDocument(IHostedView&) override {}
    void PostNextWindow() override { ++nextWindow; }
    void PostPreviousWindow() override { ++previousWindow; }
    void PostCommand(IHostedView& view, int id) override
    {
        m_queue.push_back([&view, id] { view.RunCommand(id); });
    }
    void SetStatusText(const std::string&) override {}
    std::vector<IHostedView*> GetDocumentViews(const void* key) const override
    {
        std::vector<IHostedView*> out;
        for (IHostedView* v : m_views)
            if (v->GetDocumentKey() == key)
                out.push_back(v);
        return out;
    }

    int nextWindow = 0;
    int previousWindow = 0;

private:
    std::vector<IHostedView*> m_views;
    std::vector<std::unique_ptr<QWidget>> m_owned;
    std::deque<std::function<void()>> m_queue;
};

// Sections S1 .. Sn from NACA shapes with tolerance pairs (lower, upper) on every point.
std::string MakeMathFile(const std::string& name, int sections, double lower = -0.05, double upper = 0.05)
{
    std::vector<sample::NomSection> list;
    for (int i = 0; i < sections; ++i) {
        sample::NomSection s;
        s.name = "S" + std::to_string(i + 1);
        s.z = 10.0 * i;
        s.shape.pointsPerSide = 30;
        s.shape.chord = 40.0 + 5.0 * i;
        const sample::Profile p = sample::MakeProfile(s.shape);
        s.endLines = "NOSE " + std::to_string(p.le + 1) + "\nTAIL " + std::to_string(p.te + 1) + "\n";
        s.values = 8;
        list.push_back(s);
    }
    std::string text = sample::NominalText(list, false);
    const std::string from = " -0.050000 0.050000\n";
    const std::string to = " " + sample::Format("%.6f", lower) + " " + sample::Format("%.6f", upper) + "\n";
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return ConvertNominalText(text, name);
}

// Opens the file as the frame would and lets every posted window open.
void OpenAll(CStubFrame& frame, const std::string& path)
{
    std::unique_ptr<CNominalView> first = OpenMathFileViews(path, &frame);
    ASSERT_TRUE(first);
    frame.Host(first.release());
    frame.Pump();
}

void SendMouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, DrawPoint at,
               Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    const QPointF local(at.x, at.y);
    QMouseEvent e(type, local, w->mapToGlobal(local), button, held, mods);
    QApplication::sendEvent(w, &e);
}

void RightClick(CNominalView& v, DrawPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWidget* page = v.GetPageWidget();
    SendMouse(page, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, at, mods);
    SendMouse(page, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, at, mods);
}

void LeftDrag(CNominalView& v, DrawPoint from, DrawPoint to)
{
    QWidget* page = v.GetPageWidget();
    SendMouse(page, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from);
    SendMouse(page, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, to);
    SendMouse(page, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, to);
}

// One screen paint of the view's page, as the window system would ask for it.
QImage Paint(CNominalView& v) { return v.GetPageWidget()->grab().toImage(); }

std::vector<std::vector<double>> ReadRecords(const std::string& path, int code)
{
    std::vector<std::vector<double>> out;
    std::istringstream in(ReadTestFile(path));
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        int c = -1;
        fields >> c;
        if (c != code)
            continue;
        std::vector<double> v;
        for (double x; fields >> x;)
            v.push_back(x);
        out.push_back(v);
    }
    return out;
}

} // namespace

TEST(NominalView, OpensOneViewPerSectionInOrderWithItsTitle)
{
    const std::string path = MakeMathFile("PART", 3);
    CStubFrame frame;
    OpenAll(frame, path);
    ASSERT_EQ(frame.Views().size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
        CNominalView& v = frame.View(k);
        EXPECT_EQ(v.GetKind(), IHostedView::Kind::MathFile);
        EXPECT_EQ(v.GetSectionIndex(), static_cast<int>(k));
        ASSERT_TRUE(v.GetSection());
        EXPECT_EQ(v.GetSection()->GetName(), "S" + std::to_string(k + 1));
        EXPECT_EQ(CStubFrame::Title(v), "PART_" + FormatMessage(1105) + "_S" + std::to_string(k + 1));
        EXPECT_EQ(v.GetDocumentKey(), frame.View(0).GetDocumentKey());
    }
    // Every section has its window: no further one, and the marks files differ.
    EXPECT_EQ(frame.View(2).CreateNextView(), nullptr);
    EXPECT_NE(frame.View(0).GetMarksPath(), frame.View(1).GetMarksPath());

    // Next and previous window go to the frame.
    frame.View(1).RunCommand(CNominalView::kCmdNextWindow);
    frame.View(1).RunCommand(CNominalView::kCmdPreviousWindow);
    EXPECT_EQ(frame.nextWindow, 1);
    EXPECT_EQ(frame.previousWindow, 1);
}

TEST(NominalView, FileWithoutSectionsShowsTheReadersErrorAndOneEmptyView)
{
    CaptureSink sink;
    const std::string path = WriteTestFile("DAMAGED.MTH", std::string("\xd2\x07\x03\x00\x00", 5));
    CStubFrame frame;
    OpenAll(frame, path);
    ASSERT_EQ(frame.Views().size(), 1u);
    EXPECT_EQ(frame.View(0).GetSection(), nullptr);
    EXPECT_FALSE(frame.View(0).GetTitleName());
    ASSERT_TRUE(sink.Has(11630));
    const std::string& error = frame.View(0).GetDocument().GetModel()->GetErrorText();
    ASSERT_FALSE(error.empty());
    EXPECT_NE(sink.shown.front().text.find(error), std::string::npos);
    EXPECT_NE(sink.shown.front().text.find("DAMAGED.MTH"), std::string::npos);
    Paint(frame.View(0));  // draws nothing, and does not fail

    // A missing file opens nothing.
    EXPECT_FALSE(OpenMathFileViews(TestPath("NOWHERE.MTH"), &frame));
    EXPECT_TRUE(sink.Has(10156));
}

TEST(NominalView, PageSizeFollowsPaperZoomResolutionAndOrientation)
{
    const PaperMillimetres a4ish{200.0, 280.0};
    struct Case {
        std::optional<PaperMillimetres> paper;
        int zoom;
        bool landscape;
        DrawSize expected;
    } cases[] = {
        {a4ish, 4, false, {1511, 2116}},
        {a4ish, 4, true, {2116, 1511}},
        {a4ish, 2, false, {755, 1058}},
        {a4ish, 0, false, {377, 529}},
        {a4ish, 9, false, {755, 1058}},  // unknown zoom: factor 1
        {std::nullopt, 4, true, {800, 1000}},  // no printer
    };
    for (const Case& c : cases) {
        const DrawSize s = NominalPageSize(c.paper, c.zoom, 96, 96, c.landscape);
        EXPECT_EQ(s.cx, c.expected.cx) << c.zoom << " " << c.landscape;
        EXPECT_EQ(s.cy, c.expected.cy) << c.zoom << " " << c.landscape;
    }
}

TEST(NominalView, RightClickZoomsByTheClicksHeightAboveTheCentre)
{
    CStubFrame frame;
    OpenAll(frame, MakeMathFile("ZOOM", 1));
    CNominalView& v = frame.View(0);
    const DrawSize page = v.GetPageSize();
    const int centreY = page.cy / 2;
    // A quarter of the page above the centre zooms in by 1.5, below out to 0.75; the
    // middle line changes nothing (within a pixel's rounding of a quarter).
    struct Case {
        int dy;  // click below the centre by this many pixels
        double factor;
    } cases[] = {{-page.cy / 4, 1.5}, {page.cy / 4, 0.75}, {0, 1.0}};
    for (const Case& c : cases) {
        v.RunCommand(CNominalView::kCmdResetZoom);
        Paint(v);
        ASSERT_TRUE(v.GetPlotTransform().IsValid());
        const double before = v.GetPlotTransform().GetScaleX();
        double centre[2];
        v.GetPlotTransform().GetWorldCentre(centre);
        RightClick(v, {page.cx / 3, centreY + c.dy});
        EXPECT_NEAR(v.GetPlotTransform().GetScaleX() / before, c.factor, 4.0 / page.cy) << c.dy;
        // The new box stays centred where the view was.
        double after[2];
        v.GetPlotTransform().GetWorldCentre(after);
        EXPECT_NEAR(after[0], centre[0], 1e-9);
        EXPECT_NEAR(after[1], centre[1], 1e-9);
    }

    // A right drag pans: the section point under the press goes under the release.
    v.RunCommand(CNominalView::kCmdResetZoom);
    Paint(v);
    double grabbed[2];
    ASSERT_TRUE(v.GetPlotTransform().DeviceToWorld(300, 400, grabbed));
    QWidget* pageWidget = v.GetPageWidget();
    SendMouse(pageWidget, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, {300, 400});
    SendMouse(pageWidget, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, {350, 380});
    Paint(v);
    double under[2];
    ASSERT_TRUE(v.GetPlotTransform().DeviceToWorld(350, 380, under));
    const double pixel = 1.0 / v.GetPlotTransform().GetScaleX();
    EXPECT_NEAR(under[0], grabbed[0], 2 * pixel);
    EXPECT_NEAR(under[1], grabbed[1], 2 * pixel);
}

TEST(NominalView, ZoomBoxNeedsTenPixelsEachWay)
{
    CStubFrame frame;
    OpenAll(frame, MakeMathFile("BOX", 1));
    CNominalView& v = frame.View(0);
    Paint(v);
    const double scale = v.GetPlotTransform().GetScaleX();
    LeftDrag(v, {100, 100}, {109, 300});  // 9 x 200
    Paint(v);
    EXPECT_DOUBLE_EQ(v.GetPlotTransform().GetScaleX(), scale);
    LeftDrag(v, {300, 300}, {100, 100});  // 200 x 200, dragged backwards
    Paint(v);
    EXPECT_GT(v.GetPlotTransform().GetScaleX(), scale * 1.5);
}

TEST(NominalView, DisplayListAppendsNormalsAndTolerancesAndClearMarksDeletesIt)
{
    CStubFrame frame;
    OpenAll(frame, MakeMathFile("LIST", 1));
    CNominalView& v = frame.View(0);
    const CSection& s = *v.GetSection();
    const int n = s.GetNominalPointCount();
    ASSERT_GT(n, 10);

    RightClick(v, {200, 200}, Qt::ControlModifier);
    EXPECT_EQ(ReadRecords(v.GetMarksPath(), 12).size(), static_cast<size_t>(n));
    RightClick(v, {200, 200}, Qt::ControlModifier);
    const auto normals = ReadRecords(v.GetMarksPath(), 12);
    const auto lower = ReadRecords(v.GetMarksPath(), 8);
    const auto upper = ReadRecords(v.GetMarksPath(), 9);
    ASSERT_EQ(normals.size(), static_cast<size_t>(2 * n));
    ASSERT_EQ(lower.size(), normals.size());
    ASSERT_EQ(upper.size(), normals.size());

    // The shape's own outward normals (from the generator) against the recorded ones.
    sample::ProfileShape shape;
    shape.pointsPerSide = 30;
    const sample::Profile p = sample::MakeProfile(shape);
    ASSERT_EQ(p.Count(), n);
    for (int i = 0; i < n; ++i) {
        const auto& r = normals[static_cast<size_t>(i)];
        ASSERT_EQ(r.size(), 5u);
        EXPECT_NEAR(r[0], p.x[static_cast<size_t>(i)], 1e-5);
        EXPECT_NEAR(r[2] * p.nx[static_cast<size_t>(i)] + r[3] * p.ny[static_cast<size_t>(i)], 1.0, 0.02) << i;
        EXPECT_EQ(static_cast<int>(r[4]), i + 1);
        // Segments from the point along the normal by the lower and upper tolerance.
        const auto& a = lower[static_cast<size_t>(i)];
        const auto& b = upper[static_cast<size_t>(i)];
        EXPECT_NEAR(a[2], r[0] - 0.05 * r[2], 2e-6);
        EXPECT_NEAR(a[3], r[1] - 0.05 * r[3], 2e-6);
        EXPECT_NEAR(b[2], r[0] + 0.05 * r[2], 2e-6);
        EXPECT_NEAR(b[3], r[1] + 0.05 * r[3], 2e-6);
    }
    // The replay draws them (cyan segments of record 8).
    const QImage shown = Paint(v);
    bool cyan = false;
    for (int y = 0; y < shown.height() && !cyan; ++y)
        for (int x = 0; x < shown.width() && !cyan; ++x)
            cyan = shown.pixel(x, y) == qRgb(0, 255, 255);
    EXPECT_TRUE(cyan);

    v.RunCommand(CNominalView::kCmdClearMarks);
    EXPECT_FALSE(std::filesystem::exists(v.GetMarksPath()));
    EXPECT_FALSE(v.GetPlotTransform().IsValid());
}

TEST(NominalView, DisplayListTakesTheZavRuleForWideTolerancePairs)
{
    struct Case {
        const char* customer;
        double lower, upper;
        bool segments;
    } cases[] = {
        {"ZAV", -1.0, 1.0, false},  // the customer's "no tolerance"
        {"", -1.0, 1.0, true},
        {"ZAV", -0.05, 0.05, true},
        {"ZAV", -1.0, 0.5, true},   // only one side wide: a real pair
    };
    const std::string saved = CustomerID;
    int k = 0;
    for (const Case& c : cases) {
        CustomerID = c.customer;
        CStubFrame frame;
        OpenAll(frame, MakeMathFile("ZAV" + std::to_string(k++), 1, c.lower, c.upper));
        CNominalView& v = frame.View(0);
        v.RunCommand(CNominalView::kCmdDisplayList);
        const size_t n = static_cast<size_t>(v.GetSection()->GetNominalPointCount());
        EXPECT_EQ(ReadRecords(v.GetMarksPath(), 12).size(), n);
        EXPECT_EQ(ReadRecords(v.GetMarksPath(), 8).size(), c.segments ? n : 0u) << c.customer << c.lower;
        EXPECT_EQ(ReadRecords(v.GetMarksPath(), 9).size(), c.segments ? n : 0u) << c.customer << c.lower;
    }
    CustomerID = saved;
}

TEST(NominalView, PdfOfTheDocumentIsOneFileOfAllSectionsAlsoUnpainted)
{
    CaptureSink sink;
    std::filesystem::create_directories(TestPath("jobs.v2"));
    const std::string path = MakeMathFile("jobs.v2/part7", 3);
    const std::string pdf = TestPath("jobs.v2/part7.PDF");
    // A PDF of an earlier run is replaced, never appended to.
    WriteTestFile("jobs.v2/part7.PDF", "not a pdf from an earlier run\n");

    CStubFrame frame;
    OpenAll(frame, path);
    ASSERT_EQ(frame.Views().size(), 3u);
    frame.PrintToPdf(frame.View(0).GetDocumentKey());
    frame.Pump();
    EXPECT_TRUE(sink.shown.empty()) << sink.shown.front().text;
    EXPECT_EQ(PdfPages(pdf), 3);
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_FALSE(frame.View(k).IsPdfPending());
        EXPECT_FALSE(frame.View(k).IsPdfChain());  // ended with the chain
    }
    // Each page shows its section's title.
    const std::string text = RunTool("pdftotext '" + pdf + "' - 2>/dev/null");
    for (const char* name : {"S1", "S2", "S3"})
        EXPECT_NE(text.find(FormatMessage(10159) + ": " + name), std::string::npos) << name;

    // 22829 on a view after the chain writes that view alone: a new file of its page.
    frame.View(1).RunCommand(CNominalView::kCmdPrintPdf);
    frame.Pump();
    EXPECT_EQ(PdfPages(pdf), 1);
    const std::string page = RunTool("pdftotext '" + pdf + "' - 2>/dev/null");
    EXPECT_NE(page.find(FormatMessage(10159) + ": S2"), std::string::npos);
    EXPECT_EQ(page.find(FormatMessage(10159) + ": S3"), std::string::npos);
    EXPECT_FALSE(frame.View(1).IsPdfChain());
    // A plain view (no chain) prints itself alone.
    CStubFrame other;
    OpenAll(other, MakeMathFile("ALONE", 2));
    other.View(0).RunCommand(CNominalView::kCmdPrintPdf);
    other.Pump();
    EXPECT_EQ(PdfPages(TestPath("ALONE.PDF")), 1);
    EXPECT_TRUE(sink.shown.empty());
}

TEST(NominalView, PdfWithoutAUsableNameWritesNothing)
{
    CaptureSink sink;
    std::filesystem::create_directories(TestPath("dir.v1"));
    const std::string source = MakeMathFile("NONAME", 1);
    const std::string path = TestPath("dir.v1/NONAME");
    std::filesystem::copy_file(source, path);
    CStubFrame frame;
    OpenAll(frame, path);
    frame.PrintToPdf(frame.View(0).GetDocumentKey());
    frame.Pump();
    EXPECT_TRUE(sink.Has(11633));
    EXPECT_FALSE(std::filesystem::exists(TestPath("dir.PDF")));
    EXPECT_FALSE(std::filesystem::exists(TestPath("dir.v1/NONAME.PDF")));
}

TEST(NominalView, APdfThatWouldReplaceItsMathFileKeepsTheMathFile)
{
    namespace fs = std::filesystem;
    fs::remove_all(TestPath("own.v1"));
    fs::create_directories(TestPath("own.v1"));
    const std::string source = MakeMathFile("own.v1/made", 2);
    const struct {
        const char* mathFile;
        const char* link;  // the PDF name as a link to the math file; null: none
    } cases[] = {
        {"own.v1/BLADE.PDF", nullptr},  // the math file's own name ends in .PDF
        {"own.v1/part.MTH", "own.v1/part.PDF"},  // the PDF name leads to the math file
    };
    for (const auto& c : cases) {
        const std::string path = TestPath(c.mathFile);
        fs::copy_file(source, path, fs::copy_options::overwrite_existing);
        if (c.link)
            fs::create_symlink(fs::path(path).filename(), TestPath(c.link));
        const std::string before = ReadTestFile(path);
        CaptureSink sink;
        CStubFrame frame;
        OpenAll(frame, path);
        frame.PrintToPdf(frame.View(0).GetDocumentKey());
        frame.Pump();
        EXPECT_EQ(sink.Ids(), std::vector<int>{11121}) << c.mathFile;
        EXPECT_EQ(ReadTestFile(path), before) << c.mathFile;
        EXPECT_FALSE(frame.View(1).IsPdfPending()) << c.mathFile << ": the chain ends at the first view";
    }
}

TEST(NominalView, APdfNotWrittenSaysAnEarlierOneIsKeptOnlyWhenThereIsOne)
{
    std::filesystem::create_directories(TestPath("kept.v1"));
    const std::string path = MakeMathFile("kept.v1/part", 1);
    const std::string pdf = TestPath("kept.v1/part.PDF");
    const struct {
        bool earlier;  // a PDF of that name is there (else a folder stands in its place)
        int message;
    } cases[] = {{false, 11636}, {true, 11634}};
    for (const auto& c : cases) {
        std::filesystem::remove_all(pdf);
        if (c.earlier) {
            // Another document's PDF, which is never replaced.
            CPdfJob job;
            std::string reason;
            ASSERT_TRUE(job.Begin(pdf, reason, false, PdfDocument{10977, TestPath("kept.v1/part.RPT")})) << reason;
            job.NextSheet();
            ASSERT_TRUE(job.Commit(reason)) << reason;
        } else {
            std::filesystem::create_directories(pdf);
        }
        CaptureSink sink;
        CStubFrame frame;
        OpenAll(frame, path);
        frame.PrintToPdf(frame.View(0).GetDocumentKey());
        frame.Pump();
        EXPECT_TRUE(sink.Has(c.message)) << c.earlier;
        EXPECT_FALSE(sink.Has(c.message == 11634 ? 11636 : 11634)) << c.earlier;
    }
    EXPECT_EQ(FormatMessage(11636, {"x", "y"}).find("earlier run"), std::string::npos);
}

TEST(NominalView, SampleBladeShowsEverySectionOnAWhitePageInGrey)
{
    const std::string path = ConvertNominalFile(SampleNominalPath(), "BLADE");
    CStubFrame frame;
    OpenAll(frame, path);
    ASSERT_EQ(frame.Views().size(), 6u);
    const std::filesystem::path folder = SORVI_TEST_OUTPUT;
    std::filesystem::create_directories(folder);
    for (size_t k = 0; k < frame.Views().size(); ++k) {
        CNominalView& v = frame.View(k);
        const DrawSize page = v.GetPageSize();
        // A window larger than the page: grey beside and below it.
        // The first view with its display list: normals and tolerance segments.
        if (k == 0)
            v.RunCommand(CNominalView::kCmdDisplayList);
        v.resize(page.cx + 120, page.cy + 60);
        v.show();
        QApplication::processEvents();
        v.resize(page.cx + 120, page.cy + 60);
        QApplication::processEvents();
        const QImage image = v.grab().toImage();
        ASSERT_GE(image.width(), page.cx + 100);
        EXPECT_EQ(image.pixel(image.width() - 10, 10), qRgb(0x77, 0x77, 0x77));
        EXPECT_EQ(image.pixel(10, image.height() - 10), qRgb(0x77, 0x77, 0x77));
        EXPECT_EQ(image.pixel(page.cx - 20, 20), qRgb(255, 255, 255));
        bool blue = false;
        for (int y = 0; y < page.cy && !blue; y += 2)
            for (int x = 0; x < page.cx && !blue; ++x)
                blue = image.pixel(x, y) == qRgb(0, 0, 255);
        EXPECT_TRUE(blue) << k;
        const std::string png = (folder / ("mathview-" + std::to_string(k + 1) + ".png")).string();
        EXPECT_TRUE(image.save(QString::fromStdString(png), "PNG"));
        v.hide();
    }
}

}  // namespace nominal_view_test
