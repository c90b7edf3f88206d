/*
 * Tests the Qt drawing context and the page renderer by drawing onto white QImages, or into a PDF,
 * through CQtDrawContext and then reading back pixels or bytes. The helpers in the anonymous
 * namespaces find the box of non-white pixels and the set of distinct colours, so each test can
 * check exact positions and that nothing was antialiased or blended. The font tests pin the
 * report's face and its cell-based text measuring. The render tests lay out one shared set of text
 * boxes on screen, printer and PDF pages and check ink stays inside each box and outside the
 * margin.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <vector>

#include "report/DrawText.h"
#include "report/PageRender.h"
#include "report/QtDrawContext.h"
#include "report/ViewTextBoxComponent.h"

namespace qt_draw_context_test {

namespace {

// Converts a report colour into the QRgb form that QImage::pixel returns, so expected colours can
// be compared with read-back pixels.
QRgb Rgb(DrawColor c)
{
    return qRgb(DrawColorRed(c), DrawColorGreen(c), DrawColorBlue(c));
}

// RGB32 without alpha filled white: any pixel that is not pure white was drawn by the test, which
// InkBox and Colours rely on.
QImage WhiteImage(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// The bounding box of every pixel that is not white; empty when there is none.
DrawRect InkBox(const QImage& image, const DrawRect& within)
{
    // Starts inverted, with left at within.right and right at within.left, so the first non-white
    // pixel sets all four sides; with no ink it stays inverted and the check below returns a
    // default DrawRect.
    DrawRect box{within.right, within.bottom, within.left, within.top};
    for (int y = within.top; y < within.bottom; ++y)
        for (int x = within.left; x < within.right; ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                // Right and bottom are exclusive: a single ink pixel at (5, 5) gives {5, 5, 6, 6},
                // the same convention DrawRect uses for the expected rectangles.
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
    return box.IsEmpty() ? DrawRect{} : box;
}

// Every distinct pixel value in the image; tests compare it with an exact set, so any antialiased
// edge or blended shade adds a value and fails the check.
std::set<QRgb> Colours(const QImage& image)
{
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return colours;
}

} // namespace

TEST(ReportFont, CourierNewIsReallyDrawnWithLiberationMono)
{
    EXPECT_EQ(ReportFontFamily("Courier New"), "Liberation Mono");
    // Another face standing in would change every text width of the reports.
    EXPECT_EQ(ResolvedFontFamily("Courier New"), "Liberation Mono")
        << "install fonts-liberation (scripts/setup.sh)";
}

// With a cell given, width is characters times font.width and height is font.height, whatever the
// glyphs: ten M at width 12 measure 10 x 12 = 120.
TEST(ReportFont, TextIsMeasuredByItsCellAndCharacters)
{
    CDrawFont font;
    font.height = 20;
    font.width = 12;
    struct Case {
        std::string text;
        DrawSize expected;
        const char* why;
    };
    const Case cases[] = {
        {"M", {12, 20}, "the cell itself"},
        {"MMMMMMMMMM", {120, 20}, "a fixed-pitch face: ten cells"},
        {"i.,", {36, 20}, "narrow letters take a whole cell too"},
        {"K\xC3\xA4rki", {60, 20}, "UTF-8: five characters"},
        {"K\xE4rki", {60, 20}, "not UTF-8: Latin-1, five characters"},
        {"", {0, 20}, "empty: the cell height only"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MeasureDrawText(font, c.text), c.expected) << c.why;

    font.width = 0; // the face's own proportions: about 0.6 of the em
    const DrawSize natural = MeasureDrawText(font, "MMMMMMMMMM");
    EXPECT_NEAR(natural.cx, 106, 2);
    // A zero height falls back to the default cell, 16 pixels high.
    font.height = 0; // the default cell
    EXPECT_EQ(MeasureDrawText(font, "M").cy, 16);
    EXPECT_EQ(DrawTextLength("K\xC3\xA4rki"), 5);
    EXPECT_EQ(DrawTextLength("K\xE4rki"), 5);
}

TEST(QtDrawContext, DeviceCapsComeFromTheDevice)
{
    QImage image = WhiteImage(400, 300);
    image.setDotsPerMeterX(11811); // 300 per inch
    image.setDotsPerMeterY(11811);
    QPainter painter(&image);
    CQtDrawContext dc(painter, DeviceKind::Printer);
    EXPECT_TRUE(dc.IsPrinting());
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 400);
    EXPECT_EQ(dc.GetDeviceCaps(VERTRES), 300);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 300);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 300);
    // Sizes are in millimetres from pixels and resolution: 400 / 300 x 25.4 = 33.9, giving 34, and
    // 300 / 300 x 25.4 = 25.4, giving 25.
    EXPECT_EQ(dc.GetDeviceCaps(HORZSIZE), 34);
    EXPECT_EQ(dc.GetDeviceCaps(VERTSIZE), 25);
}

TEST(QtDrawContext, LinesAndRectanglesHitExactPixelsInExactColours)
{
    QImage image = WhiteImage(60, 40);
    {
        QPainter painter(&image);
        CQtDrawContext dc(painter, DeviceKind::Screen);
        dc.SelectPen({1, MakeDrawColor(0, 0, 255)});
        dc.MoveTo(5, 5);
        dc.LineTo(25, 5);
        dc.SelectPen({1, MakeDrawColor(0, 0, 0)});
        dc.SelectBrush({MakeDrawColor(240, 240, 240)});
        // The rectangle covers x 10 to 19 and y 10 to 29 with exclusive right and bottom; the pen
        // draws the black outline and the brush fills the inside grey.
        dc.Rectangle(10, 10, 20, 30);
    }
    EXPECT_EQ(image.pixel(5, 5), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(24, 5), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(25, 5), qRgb(255, 255, 255)) << "the end point is not drawn";
    // The search starts at row 8 so the blue line on row 5 is left out and only the rectangle is
    // measured.
    EXPECT_EQ(InkBox(image, {0, 8, 60, 40}), (DrawRect{10, 10, 20, 30}));
    EXPECT_EQ(image.pixel(10, 15), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(19, 29), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(15, 20), qRgb(240, 240, 240));
    // Exactly four colours: white, the line, the outline and the fill, so no edge was smoothed
    // into an in-between shade.
    EXPECT_EQ(Colours(image), (std::set<QRgb>{qRgb(255, 255, 255), qRgb(0, 0, 255), qRgb(0, 0, 0), qRgb(240, 240, 240)}));
}

TEST(QtDrawContext, TextSitsOnItsReferencePointByTheAlignment)
{
    CDrawFont font;
    font.height = 30;
    font.width = 18;
    const std::string text = "HHHH"; // 72 x 30; capitals stand on the baseline
    struct Case {
        int align;
        bool inkLeftOfX, inkRightOfX, inkAboveY, inkBelowY;
        const char* why;
    };
    // Each case sets where the ink must fall relative to the reference point (100, 50): left-top
    // puts it right and below, right-bottom left and above, centre-baseline on both sides and
    // above only.
    const Case cases[] = {
        {TA_LEFT | TA_TOP, false, true, false, true, "left, top"},
        {TA_RIGHT | TA_BOTTOM, true, false, true, false, "right, bottom"},
        {TA_CENTER | TA_BASELINE, true, true, true, false, "centre, baseline"},
    };
    for (const Case& c : cases) {
        QImage image = WhiteImage(200, 100);
        {
            QPainter painter(&image);
            CQtDrawContext dc(painter, DeviceKind::Screen);
            dc.SelectFont(font);
            dc.SetTextAlign(c.align);
            dc.SetTextColor(MakeDrawColor(200, 20, 20));
            dc.SetBkMode(BkMode::Transparent);
            dc.TextOut(100, 50, text);
        }
        const DrawRect ink = InkBox(image, {0, 0, 200, 100});
        ASSERT_FALSE(ink.IsEmpty()) << c.why;
        // Comparing with 101 rather than 100 allows ink in the reference column itself without
        // counting it as lying to the right; the bottom check below does the same for the
        // reference row.
        EXPECT_EQ(ink.left < 100, c.inkLeftOfX) << c.why;
        EXPECT_EQ(ink.right > 101, c.inkRightOfX) << c.why;
        EXPECT_EQ(ink.top < 50, c.inkAboveY) << c.why;
        EXPECT_EQ(ink.bottom > 51, c.inkBelowY) << c.why;
        // The four cells span 4 x 18 = 72 pixels; glyph ink sits inside its cells, so it is at
        // most 72 and at least 60.
        EXPECT_LE(ink.Width(), 72) << c.why;
        EXPECT_GE(ink.Width(), 60) << c.why;
        EXPECT_LE(ink.Height(), 30) << c.why;
        // No antialiasing: the text colour and white only.
        EXPECT_EQ(Colours(image), (std::set<QRgb>{qRgb(255, 255, 255), Rgb(MakeDrawColor(200, 20, 20))})) << c.why;
    }
}

TEST(QtDrawContext, OpaqueTextFillsItsCellAndEscapementTurnsIt)
{
    CDrawFont font;
    font.height = 20;
    font.width = 12;
    QImage image = WhiteImage(300, 200);
    {
        QPainter painter(&image);
        CQtDrawContext dc(painter, DeviceKind::Screen);
        dc.SelectFont(font);
        dc.SetBkMode(BkMode::Opaque);
        dc.SetBkColor(MakeDrawColor(0, 255, 255));
        dc.TextOut(10, 10, "ABCDE"); // cell (10, 10)-(70, 30)
        font.escapement = 900;
        dc.SelectFont(font);
        dc.SetBkMode(BkMode::Transparent);
        dc.TextOut(200, 190, "ABCDEFGH"); // upward: 96 high, 20 wide
    }
    // An ink box exactly equal to the cell shows the opaque background filled the whole 60 x 20
    // cell and nothing beyond it.
    EXPECT_EQ(InkBox(image, {0, 0, 150, 100}), (DrawRect{10, 10, 70, 30}));
    const DrawRect turned = InkBox(image, {150, 0, 300, 200});
    // The turned text spans eight cells, 8 x 12 = 96 pixels upward from y 190, and one cell height
    // across; the checks allow the ink to be shorter but not wider or past those ends.
    EXPECT_GT(turned.Height(), 80);
    EXPECT_LE(turned.Width(), 20);
    EXPECT_LE(turned.bottom, 191);
    EXPECT_GE(turned.top, 190 - 96);
}

TEST(QtDrawContext, ClipIsInDeviceUnitsAndTheViewportOriginMovesDrawing)
{
    QImage image = WhiteImage(100, 100);
    {
        QPainter painter(&image);
        CQtDrawContext dc(painter, DeviceKind::Screen);
        // The origin moves logical drawing by (-10, -20), but the clip is set in device pixels, so
        // the rectangle at logical (0, 0) to (200, 200) lands at device (-10, -20) to (190, 180)
        // and is cut to (20, 20) to (60, 50).
        dc.SetViewportOrg({-10, -20});
        dc.SetClipRect({20, 20, 60, 50});
        dc.SelectBrush({MakeDrawColor(0, 0, 0)});
        dc.Rectangle(0, 0, 200, 200); // device (-10, -20)-(190, 180): cut to the clip
        // Clip and origin changed between SaveDC and RestoreDC apply only there: the unclipped
        // rectangle at origin zero lands at (80, 80) to (90, 90), and RestoreDC brings back the
        // earlier origin and clip.
        dc.SaveDC();
        dc.ClearClip();
        dc.SetViewportOrg({0, 0});
        dc.Rectangle(80, 80, 90, 90);
        dc.RestoreDC();
        dc.Rectangle(80, 0, 100, 10); // clipped away again: nothing
    }
    // The image is split at x 75 so each search sees only one of the two rectangles.
    EXPECT_EQ(InkBox(image, {0, 0, 75, 100}), (DrawRect{20, 20, 60, 50}));
    EXPECT_EQ(InkBox(image, {75, 0, 100, 100}), (DrawRect{80, 80, 90, 90}));

    // A painter already moved when the context is made: its coordinates are the device's.
    QImage moved = WhiteImage(100, 100);
    {
        QPainter painter(&moved);
        // The painter's translation is taken as the device's own coordinates: the clip (0, 0) to
        // (5, 100) and the rectangle both shift by (30, 40), and the clip's width of 5 cuts the
        // 10-wide rectangle to (30, 40) to (35, 50).
        painter.translate(30, 40);
        CQtDrawContext dc(painter, DeviceKind::Screen);
        dc.SetClipRect({0, 0, 5, 100});
        dc.SelectBrush({MakeDrawColor(0, 0, 0)});
        dc.Rectangle(0, 0, 10, 10);
    }
    EXPECT_EQ(InkBox(moved, {0, 0, 100, 100}), (DrawRect{30, 40, 35, 50}));
}

namespace {

// Text boxes of a page, one of them too narrow for its text.
std::vector<std::unique_ptr<CViewComponent>> TestPage()
{
    std::vector<std::unique_ptr<CViewComponent>> list;
    auto add = [&](int alignment, double top, double left, double bottom, double right,
                   std::initializer_list<const char*> lines) {
        // Both layout indexes get the same fractions because the render tests draw with layout 0
        // on screen and layout 1 on printer and PDF pages.
        auto box = std::make_unique<CViewTextBoxComponent>(alignment);
        box->SetLayout(0, top, left, bottom, right);
        box->SetLayout(1, top, left, bottom, right);
        for (const char* line : lines)
            box->AddLine(line);
        list.push_back(std::move(box));
    };
    add(1, 0.02, 0.05, 0.08, 0.95, {"SORVI AIRFOIL INSPECTION REPORT"});
    add(0, 0.10, 0.05, 0.30, 0.48, {"Part:    NACA 2412 blade", "Section: A-A  z = 12.500", "Operator: K\xC3\xA4rki",
                                    "Date:    2024-05-17"});
    add(2, 0.10, 0.52, 0.30, 0.95, {"Tolerance +0.050", "Tolerance -0.050", "Decimals 3"});
    add(0, 0.40, 0.10, 0.46, 0.12, {"W"}); // 15 pixels wide: its text runs past the box
    add(1, 0.55, 0.20, 0.95, 0.80, {"centred", "in a tall box", "", "after an empty line"});
    return list;
}

} // namespace

TEST(RenderPage, TextBoxesDrawInsideTheirClipAndNowhereElse)
{
    const int width = 794, height = 1123; // A4 at 96 pixels per inch
    std::vector<std::unique_ptr<CViewComponent>> page = TestPage();
    const DrawRect pageRect{0, 0, width, height};
    QImage image = WhiteImage(width, height);
    PageRenderResult result;
    {
        QPainter painter(&image);
        CQtDrawContext dc(painter, DeviceKind::Screen);
        result = RenderPage(dc, page, 0, pageRect, 1, {0, 0});
    }
    EXPECT_FALSE(result.ready);
    EXPECT_EQ(Colours(image), (std::set<QRgb>{qRgb(255, 255, 255), qRgb(0, 0, 0)}));

    // Rectangles are kept in page order, so boxes[3] is the narrow box added fourth.
    std::vector<DrawRect> boxes;
    for (const auto& c : page)
        boxes.push_back(c->GetRect(0, pageRect));
    for (const DrawRect& box : boxes)
        EXPECT_FALSE(InkBox(image, box).IsEmpty()) << "text in " << box.left << "," << box.top;
    // Each non-white pixel must lie in at least one box; ASSERT stops at the first stray pixel
    // rather than reporting thousands.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (image.pixel(x, y) == qRgb(255, 255, 255))
                continue;
            bool inside = false;
            for (const DrawRect& box : boxes)
                inside = inside || box.Contains(x, y);
            ASSERT_TRUE(inside) << "ink outside every box at " << x << "," << y;
        }
    // The narrow box's letter reaches its right edge and is cut there.
    const DrawRect narrow = boxes[3];
    // The letter's ink ends exactly at the box's right edge: it was cut by the box's clip, not
    // drawn short and not spilling over.
    EXPECT_EQ(InkBox(image, narrow).right, narrow.right);

    const std::filesystem::path folder = SORVI_TEST_OUTPUT;
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(image.save(QString::fromStdString((folder / "report-text-page.png").string()), "PNG"));
}

TEST(RenderPage, APrinterPageDrawsTheSameComponentsAtItsOwnResolution)
{
    // 300 pixels per inch, margin max(HORZRES, VERTRES) / 33 as a printed page has.
    const int width = 2480, height = 3508;
    // 2480 x 3508 is A4 at 300 pixels per inch; the taller side gives the margin, 3508 / 33 = 106
    // in integer division.
    const int margin = height / 33;
    QImage image = WhiteImage(width, height);
    image.setDotsPerMeterX(11811);
    image.setDotsPerMeterY(11811);
    std::vector<std::unique_ptr<CViewComponent>> page = TestPage();
    const DrawRect pageRect{margin, margin, width - margin, height - margin};
    {
        QPainter painter(&image);
        CQtDrawContext dc(painter, DeviceKind::Printer);
        RenderPage(dc, page, 1, pageRect, 1, {0, 0});
    }
    EXPECT_EQ(margin, 106);
    const DrawRect title = page[0]->GetRect(1, pageRect);
    const DrawRect ink = InkBox(image, title);
    ASSERT_FALSE(ink.IsEmpty());
    // No ink in the band above the top margin, so layout 1 fractions are taken inside the margin
    // rectangle, not the whole sheet.
    EXPECT_EQ(InkBox(image, {0, 0, width, margin}), DrawRect{});
    // 0.2 in at 300 per inch caps the cell at 60: capitals about 35 high.
    EXPECT_GT(ink.Height(), 30);
    EXPECT_LE(ink.Height(), 60);
}

TEST(RenderPage, APdfPageEmbedsLiberationMono)
{
    const std::filesystem::path file = std::filesystem::path(std::getenv("TMPDIR")) / "page.pdf";
    {
        QPdfWriter writer(QString::fromStdString(file.string()));
        // At 1200 per inch on A4 with zero margins, the device reports the full 210 mm width that
        // the check below expects.
        writer.setResolution(1200);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        CQtDrawContext dc(painter, DeviceKind::Printer);
        EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 1200);
        EXPECT_EQ(dc.GetDeviceCaps(HORZSIZE), 210);
        const int margin = std::max(dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES)) / 33;
        std::vector<std::unique_ptr<CViewComponent>> page = TestPage();
        RenderPage(dc, page, 1, {margin, margin, dc.GetDeviceCaps(HORZRES) - margin, dc.GetDeviceCaps(VERTRES) - margin},
                   1, {0, 0});
    }
    // The painter and writer ended with the block above, which finishes the PDF file before it is
    // read back here.
    QFile pdf(QString::fromStdString(file.string()));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // The raw bytes must carry a font name entry and the face's name, which shows the face was
    // written into the file rather than only referred to.
    EXPECT_TRUE(bytes.contains("/FontName /") && bytes.contains("LiberationMono")) << "the font is embedded";
}

}  // namespace qt_draw_context_test
