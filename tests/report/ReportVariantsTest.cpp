// The sample blade's report under recipe variants, read back as a reader reads it: the
// PDF's words all inside their page (pdftotext -bbox), every form plot with drawn curves
// inside its frame on paper, and the values a variant exists for present on the pages.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "PdfTools.h"
#include "SampleCopy.h"
#include "TestFiles.h"
#include "geometry/Settings.h"
#include "platform/Messages.h"
#include "report/PageOutput.h"
#include "report/PdfJob.h"
#include "report/QtDrawContext.h"
#include "report/SorviDoc.h"

namespace report_variants_test {

namespace {

struct Variant {
    const char* name;
    bool threeSections;               // HUB, MID and TIP only (the centre-drill box needs three)
    bool pageTemplate;                // BLADE.TPL beside the math file
    std::vector<std::string> recipe;  // lines added to the sample's recipe
    std::vector<std::string> shown;   // texts the PDF must hold
};

// The sample's analysis file keeping the sections HUB, MID and TIP.
std::string ThreeSections(const std::string& rpt)
{
    std::string out;
    bool keep = true;
    size_t pos = 0;
    while (pos < rpt.size()) {
        const size_t end = rpt.find('\n', pos);
        const std::string line = rpt.substr(pos, end == std::string::npos ? std::string::npos : end - pos + 1);
        pos = end == std::string::npos ? rpt.size() : end + 1;
        if (line.rfind("NUM_SECT", 0) == 0) {
            out += "NUM_SECT 3\n";
            continue;
        }
        if (line.rfind("SECTION ", 0) == 0)
            keep = line.rfind("SECTION HUB", 0) == 0 || line.rfind("SECTION MID", 0) == 0 ||
                   line.rfind("SECTION TIP", 0) == 0;
        if (keep)
            out += line;
    }
    return out;
}

struct Printed {
    std::string pdf;
    int plots = 0;       // form plots printed
    int emptyPlots = 0;  // of them, frames without drawn curves
};

// Coloured pixels (curves, bands, whiskers; not the black frames and texts) in a rectangle.
int CurvePixels(const QImage& image, const DrawRect& r)
{
    int n = 0;
    for (int y = std::max(0, r.top + 2); y < std::min(image.height(), r.bottom - 2); ++y)
        for (int x = std::max(0, r.left + 2); x < std::min(image.width(), r.right - 2); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 80)
                ++n;
        }
    return n;
}

// Composes the variant's report, draws each page once on the screen (as a page view
// does before its output), prints all pages into folder/BLADE.PDF and draws every sheet
// again into an image of Letter paper to look for the curves of each form plot.
Printed PrintVariant(const Variant& v)
{
    Printed result;
    const std::string folder = TestPath(std::string("variants/") + v.name + "/");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string rpt = ReadTestFile(SampleFile("BLADE.RPT"));
    std::string added;
    for (const std::string& line : v.recipe)
        added += line + "\n";
    CopySampleForReport(folder, v.threeSections ? ThreeSections(rpt) : rpt, added, v.pageTemplate);

    CSorviDoc doc;
    doc.SetLogFolder(folder);
    doc.Load(folder + "BLADE.RPT");
    std::vector<PageComponents> pages;
    for (bool more = true; more;) {
        pages.emplace_back();
        const TakenPage taken = TakePageComponents(doc, pages.back(), nullptr);
        more = taken.moreFollow;
        if (taken.emptyDocument)
            return result;
    }

    const DrawSize screen = ScreenPageSize(100, 96, 96);
    for (PageComponents& page : pages) {
        QImage image(screen.cx, screen.cy, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        CQtDrawContext dc(painter, DeviceKind::Screen);
        RenderPage(dc, page, 0, DrawRect{0, 0, screen.cx, screen.cy}, 1, DrawPoint{});
    }

    CPdfJob& job = GetPdfJob();
    std::string reason;
    result.pdf = folder + "BLADE.PDF";
    EXPECT_TRUE(job.Begin(result.pdf, reason)) << reason;
    for (PageComponents& page : pages) {
        PageOutputState state;
        PrintPageSheets(state, page, [&job] { return job.NextSheet(); });
    }
    EXPECT_TRUE(job.Commit(reason)) << reason;

    // Letter, landscape, 100 pixels per inch, the printed margin.
    const int width = 1100, height = 850, margin = width / 33;
    const DrawRect pageRect{margin, margin, width - margin, height - margin};
    for (PageComponents& page : pages) {
        int sheets = 1;
        for (int sheet = 1; sheet <= sheets; ++sheet) {
            QImage image(width, height, QImage::Format_RGB32);
            image.setDotsPerMeterX(3937);
            image.setDotsPerMeterY(3937);
            image.fill(Qt::white);
            {
                QPainter painter(&image);
                CQtDrawContext dc(painter, DeviceKind::Printer);
                if (sheet == 1)
                    sheets = CountPrintPages(dc, page);
                RenderPage(dc, page, 1, pageRect, sheet, DrawPoint{});
            }
            for (const std::unique_ptr<CViewComponent>& c : page) {
                if (!c || !c->IsFormPlot() || c->GetSheet(1) + 1 != sheet)
                    continue;
                ++result.plots;
                if (CurvePixels(image, c->GetRect(1, pageRect)) < 20)
                    ++result.emptyPlots;
            }
        }
    }
    return result;
}

// Words of pdftotext -bbox that do not lie inside their page.
std::vector<std::string> WordsOffThePage(const std::string& pdf)
{
    const std::string xhtml = RunTool("pdftotext -bbox '" + pdf + "' - 2>/dev/null");
    static const std::regex pageTag(R"re(<page width="([\d.]+)" height="([\d.]+)">)re");
    static const std::regex wordTag(
        R"re(<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)">([^<]*)</word>)re");
    std::vector<std::string> off;
    double w = 0, h = 0;
    std::smatch m;
    size_t pos = 0;
    while (pos < xhtml.size()) {
        const size_t end = xhtml.find('\n', pos);
        const std::string line = xhtml.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        pos = end == std::string::npos ? xhtml.size() : end + 1;
        if (std::regex_search(line, m, pageTag)) {
            w = std::stod(m[1]);
            h = std::stod(m[2]);
        } else if (std::regex_search(line, m, wordTag)) {
            if (std::stod(m[1]) < 0 || std::stod(m[2]) < 0 || std::stod(m[3]) > w || std::stod(m[4]) > h)
                off.push_back(m[5]);
        }
    }
    return off;
}

class ReportVariants : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previous = SetMessageSink(&m_sink);
        SetSettingInt("Sorvi", "Orientation", 1);
    }
    void TearDown() override
    {
        SetMessageSink(m_previous);
        SetSettingInt("Sorvi", "DecimalsMM", 3);
    }
    struct Sink : IMessageSink {
        void ShowMessage(int, const std::string&, MessageKind) override {}
        void SetStatusText(const std::string&) override {}
    } m_sink;
    IMessageSink* m_previous = nullptr;
};

}  // namespace

TEST_F(ReportVariants, EveryWordOnItsPageEveryPlotDrawnAndWhatEachVariantShows)
{
    std::filesystem::create_directories(TestPath("variants"));
    const std::string header = TestPath("variants/HEADER.HDR");
    WriteFileAtomic(header, "Sorvi inspection\nSAMPLE BLADE\nOperator <OPERATOR>\nLot <LOTID>\nAirfoil sections\n"
                            "Sheet 1\nMeasured on the CMM\nCentre\nRight\n");
    const Variant variants[] = {
        // The sample as it stands: its template pages, the legend, the scale of the plot.
        {"sample", false, true, {}, {"Out of Tol", "Magnification: 200.0000", "CV, CC: convex, concave side"}},
        // Whiskers in the small end plots and the grid cells.
        {"explode", false, false, {"AUTOPLOT ON", "EXPLODE ENDS", "WHISKER ON", "CALCS 2", "CVCONT", "CCCONT"}, {}},
        {"embedded", false, false,
         {"AUTOPLOT EMBEDDED", "WHISKER ON", "HEADER " + header, "NOTE Checked against drawing rev C", "CALCS 2",
          "CVCONT", "CCCONT"},
         {"Checked against drawing rev C", "Operator SAMPLE", "Sorvi inspection"}},
        // The centre-drill box below the matrix and the zone-form table.
        {"drill", true, false, {"DRILL ON"}, {"Center Drill", "Correction", "Bow", "Twist", "Displacement"}},
        {"point-exceptions", false, false, {"POINTEXCEPT ON"}, {"listed only for ZONEFORM NOMINAL"}},
    };
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.name);
        const Printed printed = PrintVariant(v);
        ASSERT_GT(PdfPages(printed.pdf), 0);
        EXPECT_EQ(WordsOffThePage(printed.pdf), std::vector<std::string>{});
        EXPECT_EQ(printed.emptyPlots, 0) << "of " << printed.plots << " plots";
        if (v.pageTemplate || v.recipe.size() > 2) {
            EXPECT_GE(printed.plots, 6);  // a plot of every section at least
        }
        const std::string text = RunTool("pdftotext '" + printed.pdf + "' - 2>/dev/null");
        for (const std::string& s : v.shown)
            EXPECT_NE(text.find(s), std::string::npos) << s;
    }
}

TEST_F(ReportVariants, SixDecimalsStayInsideTheirFields)
{
    SetSettingInt("Sorvi", "DecimalsMM", 6);
    const Printed printed = PrintVariant({"decimals", false, false, {}, {}});
    ASSERT_GT(PdfPages(printed.pdf), 0);
    EXPECT_EQ(WordsOffThePage(printed.pdf), std::vector<std::string>{});
    // The CMM lines whole: the bar or the amount out of tolerance ends each.
    const std::string text = RunTool("pdftotext -layout '" + printed.pdf + "' - 2>/dev/null");
    EXPECT_NE(text.find("Out of Tol"), std::string::npos);
    EXPECT_NE(text.find("----*----"), std::string::npos);
}

}  // namespace report_variants_test
