// The print preview against the report PDF: the sample's first template page shown in
// Qt's own preview widget (offscreen) and the same page written to a PDF and turned into
// an image by pdftoppm at the preview's size. The preview must draw what the PDF draws:
// the same paper, every component frame the PDF has, and the footer's lines all inside
// its frame. The pictures go to the build's test output for a look.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "PdfTools.h"
#include "SampleCopy.h"
#include "StubViewFrame.h"
#include "TestFiles.h"
#include "ViewTestSupport.h"
#include "report/PdfJob.h"
#include "report/ViewCommands.h"
#include "report/ViewDialogs.h"
#include "report/ViewFooterComponent.h"

namespace print_preview_test {

// The preview dialog replaced by its widget, shown offscreen and grabbed once drawn.
class CPreviewGrab : public IViewDialogs {
public:
    bool EditPlotParameters(PlotParameterValues&, QWidget*) override { return false; }
    void ShowFileProperties(const CAnalysisFile&, QWidget*) override {}
    bool ChooseThicknessIndex(int&, QWidget*) override { return false; }
    void ShowPrintPreview(QPrinter& printer, const std::function<void(QPrinter*)>& paint, QWidget*) override
    {
        QPrintPreviewWidget preview(&printer);
        QObject::connect(&preview, &QPrintPreviewWidget::paintRequested, &preview,
                         [&paint](QPrinter* p) { paint(p); });
        preview.resize(1400, 1200);
        preview.setViewMode(QPrintPreviewWidget::SinglePageView);
        preview.fitInView();
        preview.show();
        QCoreApplication::processEvents();
        preview.updatePreview();
        QCoreApplication::processEvents();
        image = preview.grab().toImage();
    }
    QImage image;
};

bool Dark(const QImage& image, int x, int y)
{
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
        return false;
    const QColor c = image.pixelColor(x, y);
    return c.red() + c.green() + c.blue() < 3 * 160;
}

// The paper in the preview's picture: the box of its white pixels.
QRect PaperIn(const QImage& image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == qRgb(255, 255, 255))
                box |= QRect(x, y, 1, 1);
    return box;
}

// The part of a line of the rectangle's frame (within two pixels of where it lies) that is drawn.
double FrameDrawn(const QImage& image, const DrawRect& r, bool vertical, int at)
{
    const int from = vertical ? r.top + 3 : r.left + 3;
    const int to = vertical ? r.bottom - 3 : r.right - 3;
    int drawn = 0;
    for (int k = from; k < to; ++k) {
        bool any = false;
        for (int d = -2; d <= 2 && !any; ++d)
            any = vertical ? Dark(image, at + d, k) : Dark(image, k, at + d);
        drawn += any ? 1 : 0;
    }
    return to > from ? static_cast<double>(drawn) / (to - from) : 0.0;
}

struct Frames {
    double left, top, right, bottom;
};

Frames FramesOf(const QImage& image, const DrawRect& r)
{
    return {FrameDrawn(image, r, true, r.left), FrameDrawn(image, r, false, r.top),
            FrameDrawn(image, r, true, r.right - 1), FrameDrawn(image, r, false, r.bottom - 1)};
}

// Runs of rows with text inside the rectangle, four pixels in from its frame.
struct TextRows {
    int count = 0;
    int lastBottom = 0;  // the last row's lowest inked line
};

TextRows TextRowsIn(const QImage& image, const DrawRect& r)
{
    TextRows rows;
    bool inRow = false;
    for (int y = r.top + 4; y < r.bottom - 4; ++y) {
        bool ink = false;
        for (int x = r.left + 4; x < r.right - 4 && !ink; ++x)
            ink = Dark(image, x, y);
        if (ink && !inRow)
            ++rows.count;
        if (ink)
            rows.lastBottom = y;
        inRow = ink;
    }
    return rows;
}

// A component's rectangle in a picture of the page whose paper is at paper.
DrawRect InPicture(const CViewComponent& c, const QRect& paper)
{
    const int m = std::max(paper.width(), paper.height()) / 33;
    const DrawRect page{paper.left() + m, paper.top() + m, paper.left() + paper.width() - m,
                        paper.top() + paper.height() - m};
    return c.GetRect(1, page);
}

}  // namespace print_preview_test

using namespace print_preview_test;

TEST(PrintPreview, DrawsWhatThePdfDrawsFramesAndTheWholeFooter)
{
    RecordingMessages messages;
    IMessageSink* previousSink = SetMessageSink(&messages);
    const std::string folder = TestPath("preview/");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    CopySampleForReport(folder, ReadTestFile(SampleFile("BLADE.RPT")), "", true);
    auto doc = std::make_shared<CSorviDoc>();
    ASSERT_TRUE(doc->Load(folder + "BLADE.RPT"));
    CStubViewFrame frame;
    frame.Add(OpenReportView(doc, &frame));
    frame.Run();
    ASSERT_GT(frame.views.size(), 1u);
    CSorviView& view = *frame.views[0];

    CPreviewGrab dialogs;
    IViewDialogs* previousDialogs = SetViewDialogs(&dialogs);
    view.RunCommand(ViewCommand::kFilePrintPreview);
    SetViewDialogs(previousDialogs);
    ASSERT_FALSE(dialogs.image.isNull());

    CPdfJob& job = GetPdfJob();
    std::string reason;
    ASSERT_TRUE(job.Begin(folder + "PAGE.PDF", reason)) << reason;
    PageOutputState state;
    PrintPageSheets(state, view.GetComponents(), [&job] { return job.NextSheet(); });
    ASSERT_TRUE(job.Commit(reason)) << reason;

    const QImage& preview = dialogs.image;
    const QRect paper = PaperIn(preview);
    ASSERT_GT(paper.width(), 600);
    RunTool("pdftoppm -png -singlefile -f 1 -l 1 -scale-to-x " + std::to_string(paper.width()) +
            " -scale-to-y " + std::to_string(paper.height()) + " '" + folder + "PAGE.PDF' '" + folder + "pdf'");
    QImage pdf;
    ASSERT_TRUE(pdf.load(QString::fromStdString(folder + "pdf.png")));
    const QRect pdfPaper(0, 0, pdf.width(), pdf.height());
    const std::filesystem::path out = SORVI_TEST_OUTPUT;
    std::filesystem::create_directories(out);
    preview.save(QString::fromStdString((out / "preview-page1.png").string()));
    pdf.save(QString::fromStdString((out / "preview-page1-pdf.png").string()));

    // The same paper: Letter landscape, as the PDF.
    EXPECT_NEAR(static_cast<double>(paper.width()) / paper.height(), 11.0 / 8.5, 0.01);

    int framed = 0, footers = 0;
    for (const std::unique_ptr<CViewComponent>& c : view.GetComponents()) {
        if (!c || c->GetSheet(1) != 0)
            continue;
        const Frames inPdf = FramesOf(pdf, InPicture(*c, pdfPaper));
        const Frames inPreview = FramesOf(preview, InPicture(*c, paper));
        // Every frame line the PDF draws, the preview draws.
        if (inPdf.left > 0.9 && inPdf.right > 0.9 && inPdf.top > 0.9 && inPdf.bottom > 0.9) {
            ++framed;
            EXPECT_GT(inPreview.left, 0.9);
            EXPECT_GT(inPreview.top, 0.9);
            EXPECT_GT(inPreview.right, 0.9);
            EXPECT_GT(inPreview.bottom, 0.9);
        }
        if (dynamic_cast<const CViewFooterComponent*>(c.get())) {
            ++footers;
            const DrawRect r = InPicture(*c, paper);
            const TextRows inPdfRows = TextRowsIn(pdf, InPicture(*c, pdfPaper));
            const TextRows inPreviewRows = TextRowsIn(preview, r);
            // Title, scale, the column heads, X shift (beside the blank line) and the
            // four zones (CV, CC, LE, TE).
            EXPECT_EQ(inPdfRows.count, 8);
            EXPECT_EQ(inPreviewRows.count, inPdfRows.count);
            // The TE row whole: clear of the frame's bottom line.
            EXPECT_LT(inPreviewRows.lastBottom, r.bottom - 6);
        }
    }
    EXPECT_GE(framed, 3);  // header, form plot, footer
    EXPECT_EQ(footers, 1);
    EXPECT_TRUE(messages.ids.empty());
    SetMessageSink(previousSink);
}
