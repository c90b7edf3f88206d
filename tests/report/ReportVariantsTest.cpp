// The sample blade's report under recipe variants, read back as a reader reads it: the
// PDF's words all inside their page (pdftotext -bbox), every form plot with drawn curves
// inside its frame on paper, and the values a variant exists for present on the pages.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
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
    bool manyCalcs = false;           // the part of ManyCharacteristics (five sections unless three)
};

// The sample's analysis file keeping the sections HUB, MID and TIP.
std::string ThreeSections(const std::string& rpt) { return KeepSections(rpt, {"HUB", "MID", "TIP"}); }

// A part with many characteristics: the sample's fifteen and 41 more, among them the
// adjacent-section ones (ADJSTACKX, ADJTWIST: no cell on the first section), each with a
// tolerance of +-0.150 in the tolerance file.
const char* const kMoreCalcs[] = {
    "BOWT",        "LECONT",      "TECONT",      "CVCONT",       "CCCONT",       "LETHCK",    "TETHCK",
    "RELCHDANG",   "ADJCHDANG",   "LEPOS",       "TEPOS",        "STACKU",       "STACKV",    "RELSTACKX",
    "RELSTACKY",   "RELSTACKT",   "RELTWIST",    "LEANGLE",      "TEANGLE",      "MINFORM",   "MAXFORM",
    "CVMIN",       "CVMAX",       "CCMIN",       "CCMAX",        "LEMIN",        "LEMAX",     "TEMIN",
    "TEMAX",       "NUMOUTTOL",   "PERCOUTTOL",  "ADJSTACKX",    "ADJSTACKY",    "ADJSTACKT", "ADJTWIST",
    "RELCENTROIDX", "RELCENTROIDY", "RELCENTROIDT", "ADJCENTROIDX", "ADJCENTROIDY", "ADJCENTROIDT",
};

std::string ManyCalcsRecipe()
{
    const std::string flavor = ReadTestFile(SampleFile("BLADE.FLV"));
    const size_t at = flavor.find("CALCS 15\n");
    std::string list = flavor.substr(at + 9);
    // The sample's own fifteen, then the others, as one list.
    std::string sample;
    size_t pos = 0;
    for (int i = 0; i < 15; ++i) {
        const size_t end = list.find('\n', pos);
        sample += list.substr(pos, end - pos + 1);
        pos = end + 1;
    }
    std::string recipe = "CALCS " + std::to_string(15 + std::size(kMoreCalcs)) + "\n" + sample;
    for (const char* name : kMoreCalcs)
        recipe += std::string(name) + "\n";
    return recipe;
}

void AddManyCalcsTolerances(const std::string& folder)
{
    std::string tol = ReadTestFile(folder + "BLADE.TOL");
    std::string more;
    for (const char* name : kMoreCalcs)
        more += "SETTOL " + std::string(name) + " -0.150 0.150\n";
    tol.insert(tol.find("NUM_SECT"), more);
    WriteFileAtomic(folder + "BLADE.TOL", tol);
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
    std::string added = v.manyCalcs ? ManyCalcsRecipe() : std::string();
    for (const std::string& line : v.recipe)
        added += line + "\n";
    std::string part = rpt;
    if (v.threeSections)
        part = ThreeSections(rpt);
    else if (v.manyCalcs)
        part = KeepSections(rpt, {"HUB", "S20", "MID", "S70", "TIP"});
    CopySampleForReport(folder, part, added, v.pageTemplate);
    if (v.manyCalcs)
        AddManyCalcsTolerances(folder);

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
    std::vector<std::string> off;
    for (const PdfWord& w : PdfWords(pdf))
        if (w.x0 < 0 || w.y0 < 0 || w.x1 > w.sheetWidth || w.y1 > w.sheetHeight)
            off.push_back(w.text);
    return off;
}

// Words of pdftotext -bbox printed below 5 points high: "page: word height".
std::vector<std::string> WordsBelowFivePoints(const std::string& pdf)
{
    std::vector<std::string> small;
    for (const PdfWord& w : PdfWords(pdf))
        if (w.y1 - w.y0 < 5.0)
            small.push_back(std::to_string(w.sheet + 1) + ": " + w.text + " " + std::to_string(w.y1 - w.y0));
    return small;
}

// The sheets of the PDF (counted from 1) that hold none of the texts: a sheet taken out
// of the report still names its part.
std::vector<int> SheetsWithout(const std::string& pdf, const std::vector<std::string>& texts)
{
    std::vector<int> lacking;
    // pdftotext ends every page with a form feed.
    const std::string all = RunTool("pdftotext '" + pdf + "' - 2>/dev/null");
    size_t from = 0;
    for (int p = 1; from < all.size(); ++p) {
        const size_t end = std::min(all.find('\f', from), all.size());
        const std::string sheet = all.substr(from, end - from);
        if (std::none_of(texts.begin(), texts.end(),
                         [&](const std::string& t) { return sheet.find(t) != std::string::npos; }))
            lacking.push_back(p);
        from = end + 1;
    }
    return lacking;
}

// Values printed into something else: a word of digits, signs and points that is not one
// number, or a number within a point of another such word on its line.
std::vector<std::string> CrowdedValues(const std::string& pdf)
{
    static const std::regex numberish(R"([-0-9.]+)"), number(R"(-?[0-9]+\.[0-9]+)");
    std::vector<PdfWord> words;
    for (const PdfWord& w : PdfWords(pdf))
        if (std::regex_match(w.text, numberish))
            words.push_back(w);
    std::vector<std::string> crowded;
    for (const PdfWord& v : words) {
        if (v.text.find('.') == std::string::npos)
            continue;
        const double h = v.y1 - v.y0;
        const bool touching = std::any_of(words.begin(), words.end(), [&](const PdfWord& o) {
            return &o != &v && o.sheet == v.sheet && o.y0 < v.y1 - h / 2 && o.y1 > v.y0 + h / 2 && o.x0 < v.x1 + 1.0 &&
                   o.x1 > v.x0 - 1.0;
        });
        if (!std::regex_match(v.text, number) || touching)
            crowded.push_back(std::to_string(v.sheet + 1) + ": " + v.text);
    }
    return crowded;
}

// The sheets of the PDF that show the matrix (its title band names the root section) or
// the summary title, each with what it lacks: the header (part name, title) or, under
// the title, the matrix (or with the plot grid the plots, named by their sections).
std::vector<std::string> MatrixSheetsWithoutHeaderOrMatrix(const std::string& pdf, bool plotGrid)
{
    std::vector<std::string> lacking;
    // pdftotext ends every page with a form feed.
    const std::string all = RunTool("pdftotext '" + pdf + "' - 2>/dev/null");
    int matrixSheets = 0;
    size_t from = 0;
    for (int p = 1; from < all.size(); ++p) {
        const size_t end = std::min(all.find('\f', from), all.size());
        const std::string text = all.substr(from, end - from);
        from = end + 1;
        const std::string n = std::to_string(p);
        const bool matrix = text.find("HUB ROOT") != std::string::npos;
        const bool title = text.find("Deviation report") != std::string::npos;
        matrixSheets += matrix ? 1 : 0;
        if (matrix && text.find("SAMPLE-BLADE") == std::string::npos)
            lacking.push_back(n + ": no part name");
        if (matrix && !title)
            lacking.push_back(n + ": no title");
        // Under the header repeated on a sheet of their own: the zone-form table, the drill box.
        const bool other = text.find("Zone form deviations") != std::string::npos ||
                           text.find("Center Drill") != std::string::npos;
        if (title && !matrix && !other && !(plotGrid && text.find("S70") != std::string::npos))
            lacking.push_back(n + ": header alone");
    }
    if (matrixSheets == 0)
        lacking.push_back("no matrix");
    return lacking;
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
        // Every sheet names the part (or shows the header file's heading, where one is given
        // in its place), also the zone-form table and the centre-drill box moved on to
        // sheets of their own and the point-exception notice.
        EXPECT_EQ(SheetsWithout(printed.pdf, {"SAMPLE-BLADE", "Sorvi inspection"}), std::vector<int>{});
    }
}

TEST_F(ReportVariants, SixDecimalsStayInsideTheirFields)
{
    // The sample (its zone-form summary), and ZONEFORM NOMINAL with the section pages'
    // own tables (EMBED 1): every zone-form column as wide as its values, no value run
    // into its neighbour or a grid line.
    SetSettingInt("Sorvi", "DecimalsMM", 6);
    const Variant variants[] = {
        {"decimals", false, false, {}, {}},
        {"decimals-nominal", false, false, {"ZONEFORM NOMINAL", "EMBED 1", "AUTOPLOT ON", "CALCS 2", "CVCONT", "CCCONT"},
         {}},
    };
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.name);
        const Printed printed = PrintVariant(v);
        ASSERT_GT(PdfPages(printed.pdf), 0);
        EXPECT_EQ(WordsOffThePage(printed.pdf), std::vector<std::string>{});
        const std::string text = RunTool("pdftotext -layout '" + printed.pdf + "' - 2>/dev/null");
        if (v.recipe.empty()) {
            // The CMM lines whole: the bar or the amount out of tolerance ends each.
            EXPECT_NE(text.find("Out of Tol"), std::string::npos);
            EXPECT_NE(text.find("----*----"), std::string::npos);
        }
        EXPECT_NE(text.find("Zone form deviations"), std::string::npos);
        EXPECT_EQ(CrowdedValues(printed.pdf), std::vector<std::string>{});
    }
}

TEST_F(ReportVariants, ManyCharacteristicsOnReadableMatrixSheetsUnderTheirHeader)
{
    // 56 characteristics on a five-section part (three with the centre drill): the matrix
    // starts under the summary header and every sheet it takes carries that header (and,
    // with the characteristics across, the section titles); with
    // the plot grid it leaves the plots their grid and goes on sheets of its own; no word
    // anywhere is printed below 5 points; the adjacent-section columns show the tolerance
    // lines their tolerance file gives.
    struct Case {
        Variant variant;
        bool toleranceLines;
        bool plotGrid;
    };
    const Case cases[] = {
        {{"many-autoplot", false, false, {"AUTOPLOT ON", "SHOWTOLS ON"}, {}, true}, true, false},
        {{"many-drill", true, false, {"AUTOPLOT ON", "DRILL ON"}, {"Center Drill"}, true}, false, false},
        {{"many-embedded", false, false, {"AUTOPLOT EMBEDDED", "WHISKER ON", "SHOWTOLS ON"}, {}, true}, true, true},
        // The characteristics across: wider than the sheet, the columns run over sheets.
        {{"many-across", false, false, {"AUTOPLOT ON", "COLUMNS CALCS"}, {"Adj Centroid", "Percent"}, true}, false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant.name);
        const Printed printed = PrintVariant(c.variant);
        ASSERT_GT(PdfPages(printed.pdf), 0);
        EXPECT_EQ(WordsOffThePage(printed.pdf), std::vector<std::string>{});
        EXPECT_EQ(WordsBelowFivePoints(printed.pdf), std::vector<std::string>{});
        EXPECT_EQ(MatrixSheetsWithoutHeaderOrMatrix(printed.pdf, c.plotGrid), std::vector<std::string>{});
        EXPECT_EQ(printed.emptyPlots, 0) << "of " << printed.plots << " plots";
        EXPECT_GE(printed.plots, c.variant.threeSections ? 3 : 5);
        const std::string text = RunTool("pdftotext -layout '" + printed.pdf + "' - 2>/dev/null");
        for (const std::string& s : c.variant.shown)
            EXPECT_NE(text.find(s), std::string::npos) << s;
        if (c.toleranceLines) {
            // SETTOL ... -0.150 0.150 holds for every row of the adjacent-section columns.
            for (const char* row : {"Adj Stack X", "Adj Twist"})
                EXPECT_TRUE(std::regex_search(text, std::regex(std::string(row) + R"( +0\.150 +-0\.150 )")))
                    << row;
        }
    }
}

}  // namespace report_variants_test
