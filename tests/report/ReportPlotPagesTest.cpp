// The sample blade's form plots on paper, read back from the report PDF as a reader reads
// them: the side plots of an exploded page at the scale their footer states, each with
// its own side's zone-form markers, the axis letters inside their frames, and the
// measured deviations visible over the per-point tolerance bars of a ZONEFORM NOMINAL
// template page.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "PdfTools.h"
#include "SampleCopy.h"
#include "TestFiles.h"
#include "airfoil/Section.h"
#include "geometry/Curve.h"
#include "geometry/Settings.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "report/PageOutput.h"
#include "report/PageRender.h"
#include "report/PdfJob.h"
#include "report/QtDrawContext.h"
#include "report/SorviDoc.h"
#include "report/ViewFormPlotComponent.h"
#include "tests/report/ComponentFixtures.h"

namespace report_plot_pages_test {

namespace {

constexpr int kPdfDpi = 1200;  // the report PDF's resolution (CPdfJob)

struct PlotOnSheet {
    CViewFormPlotComponent* plot;
    int sheet;  // 0-based sheet of the PDF
};

// A report of the sample with recipe lines added, printed into its PDF. The document and
// its pages stay alive, so the plots' mappings of the printing can be read.
struct Report {
    std::unique_ptr<CSorviDoc> doc = std::make_unique<CSorviDoc>();
    std::vector<PageComponents> pages;
    std::vector<PlotOnSheet> plots;
    std::string pdf;
};

std::unique_ptr<Report> PrintReport(const std::string& name, const std::vector<std::string>& recipe,
                                    bool pageTemplate, bool printed = true)
{
    auto r = std::make_unique<Report>();
    const std::string folder = TestPath("plotpages/" + name + "/");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::string added;
    for (const std::string& line : recipe)
        added += line + "\n";
    CopySampleForReport(folder, ReadTestFile(SampleFile("BLADE.RPT")), added, pageTemplate);
    r->doc->SetLogFolder(folder);
    EXPECT_TRUE(r->doc->Load(folder + "BLADE.RPT"));
    for (bool more = true; more;) {
        r->pages.emplace_back();
        const TakenPage taken = TakePageComponents(*r->doc, r->pages.back(), nullptr);
        more = taken.moreFollow;
        if (taken.emptyDocument)
            return r;
    }
    if (!printed)
        return r;
    CPdfJob& job = GetPdfJob();
    std::string reason;
    r->pdf = folder + "BLADE.PDF";
    EXPECT_TRUE(job.Begin(r->pdf, reason)) << reason;
    int first = 0;
    for (PageComponents& page : r->pages) {
        PageOutputState state;
        const int sheets = PrintPageSheets(state, page, [&job] { return job.NextSheet(); });
        for (const std::unique_ptr<CViewComponent>& c : page)
            if (auto* plot = dynamic_cast<CViewFormPlotComponent*>(c.get()))
                r->plots.push_back({plot, first + plot->GetSheet(1)});
        first += sheets;
    }
    EXPECT_TRUE(job.Commit(reason)) << reason;
    // A copy beside the build's other test output, for a look.
    const std::filesystem::path output = SORVI_TEST_OUTPUT;
    std::filesystem::create_directories(output);
    std::error_code ec;
    std::filesystem::copy_file(r->pdf, output / ("plot-pages-" + name + ".pdf"),
                               std::filesystem::copy_options::overwrite_existing, ec);
    return r;
}

// Paper length per section length of a plot as printed (what the footer's "Scale" states).
double PaperScale(const CViewFormPlotComponent& plot)
{
    const CCurve* profile = plot.GetPrintMapping().GetSection()->GetProfile();
    const double paperUnit = profile && profile->GetUnits() == 0 ? 25.4 : 1.0;
    return plot.GetPrintMapping().GetScaleX() * paperUnit / kPdfDpi;
}

int ZonesOn(const CViewFormPlotComponent& plot)
{
    int n = 0;
    for (int z = 0; z < 4; ++z)
        n += plot.GetZoneOn(z) ? 1 : 0;
    return n;
}

class ReportPlotPages : public ::testing::Test {
protected:
    void SetUp() override { m_previous = SetMessageSink(&m_sink); }
    void TearDown() override { SetMessageSink(m_previous); }
    struct Sink : IMessageSink {
        void ShowMessage(int, const std::string&, MessageKind) override {}
        void SetStatusText(const std::string&) override {}
    } m_sink;
    IMessageSink* m_previous = nullptr;
};

}  // namespace

TEST_F(ReportPlotPages, ExplodedSidePlotsShowTheirOwnSideAtTheScaleTheFooterStates)
{
    // Portrait stacks the two sides (the blade is wider than high), landscape puts them
    // side by side: either way both are drawn at the one scale the footer states, each
    // shows the zone-form markers of its own side (the sample's ZONEFORM ON), and no axis
    // letter is cut at a frame.
    const double toPoints = 72.0 / kPdfDpi;
    for (const int orientation : {0, 1}) {
        SCOPED_TRACE(orientation);
        fixture::ScopedSettings turned({{"Orientation", orientation, 1}});
        const auto report = PrintReport("explode" + std::to_string(orientation),
                                        {"AUTOPLOT ON", "EXPLODE ON", "CALCS 2", "CVCONT", "CCCONT"}, false);
        ASSERT_GT(PdfPages(report->pdf), 0);
        const std::string text = RunTool("pdftotext '" + report->pdf + "' - 2>/dev/null");
        const std::vector<PdfWord> words = PdfWords(report->pdf);
        auto frameOf = [&](const PlotOnSheet& p) {
            const DrawRect& f = p.plot->GetPlotRect();
            return std::array<double, 4>{f.left * toPoints, f.top * toPoints, f.right * toPoints,
                                         f.bottom * toPoints};
        };
        auto touches = [](const PdfWord& w, const std::array<double, 4>& f) {
            return w.x1 > f[0] && w.x0 < f[2] && w.y1 > f[1] && w.y0 < f[3];
        };
        auto inside = [](const PdfWord& w, const std::array<double, 4>& f) {
            return w.x0 >= f[0] && w.x1 <= f[2] && w.y0 >= f[1] && w.y1 <= f[3];
        };
        int pairs = 0;
        for (size_t i = 0; i + 1 < report->plots.size(); ++i) {
            const PlotOnSheet& pa = report->plots[i];
            const PlotOnSheet& pb = report->plots[i + 1];
            const CViewFormPlotComponent& a = *pa.plot;
            const CViewFormPlotComponent& b = *pb.plot;
            // The two side plots of a section page: one side each, next to each other.
            if (pa.sheet != pb.sheet || ZonesOn(a) != 1 || ZonesOn(b) != 1 || !(a.GetZoneOn(0) || a.GetZoneOn(1)) ||
                !(b.GetZoneOn(0) || b.GetZoneOn(1)))
                continue;
            ++pairs;
            const double sa = PaperScale(a), sb = PaperScale(b);
            ASSERT_GT(sa, 0.0);
            EXPECT_NEAR(sb / sa, 1.0, 0.01) << "sheet " << pa.sheet;
            // The footer states the first plot's scale.
            EXPECT_NE(text.find(FormatText("Scale: %.4f", sa)), std::string::npos) << sa;
            for (const PlotOnSheet* p : {&pa, &pb}) {
                // At that scale the plot's box stays inside its frame.
                const double* box = p->plot->GetViewBox();
                const DrawRect& frame = p->plot->GetPlotRect();
                const double k = p->plot->GetPrintMapping().GetScaleX();
                EXPECT_LE((box[2] - box[0]) * k, frame.Width() + 1);
                EXPECT_LE((box[3] - box[1]) * k, frame.Height() + 1);
                // Each station's marker once: the other side's numbers are not repeated.
                const std::array<double, 4> f = frameOf(*p);
                std::vector<std::string> numbers;
                for (const PdfWord& w : words)
                    if (w.sheet == p->sheet && inside(w, f) && w.text.size() == 2 &&
                        std::isdigit(static_cast<unsigned char>(w.text[0])) &&
                        std::isdigit(static_cast<unsigned char>(w.text[1])))
                        numbers.push_back(w.text);
                std::sort(numbers.begin(), numbers.end());
                EXPECT_GT(numbers.size(), 0u) << "sheet " << p->sheet;
                const bool twice = std::adjacent_find(numbers.begin(), numbers.end()) != numbers.end();
                EXPECT_FALSE(twice) << "a marker number twice in one side's plot, sheet " << p->sheet;
            }
        }
        EXPECT_GE(pairs, 6);  // every section of the sample
        // Axis letters: whole inside the frame they stand in.
        for (const PdfWord& w : words) {
            if (w.text != "X" && w.text != "Y")
                continue;
            for (const PlotOnSheet& p : report->plots) {
                const std::array<double, 4> f = frameOf(p);
                if (p.sheet == w.sheet && touches(w, f)) {
                    EXPECT_TRUE(inside(w, f)) << w.text << " at " << w.x0 << "," << w.y0 << " .. " << w.x1 << ","
                                              << w.y1 << " frame " << f[0] << "," << f[1] << " .. " << f[2] << ","
                                              << f[3] << " sheet " << w.sheet;
                }
            }
        }
    }
}

namespace {

// Pixels of the measured deviations' colours (green in the band, red out of it) inside the
// frame of the given section's plot, its sheet drawn on Letter paper at 100 pixels per inch.
int MeasuredPixels(Report& report, const std::string& section)
{
    const int width = 1100, height = 850, margin = width / 33;
    const DrawRect pageRect{margin, margin, width - margin, height - margin};
    for (PageComponents& page : report.pages) {
        for (const std::unique_ptr<CViewComponent>& c : page) {
            auto* plot = dynamic_cast<CViewFormPlotComponent*>(c.get());
            std::string name;
            if (plot)
                plot->GetName(name);
            if (!plot || name.size() < section.size() ||
                name.compare(name.size() - section.size(), section.size(), section) != 0)
                continue;
            QImage image(width, height, QImage::Format_RGB32);
            image.setDotsPerMeterX(3937);
            image.setDotsPerMeterY(3937);
            image.fill(Qt::white);
            {
                QPainter painter(&image);
                CQtDrawContext dc(painter, DeviceKind::Printer);
                RenderPage(dc, page, 1, pageRect, plot->GetSheet(1) + 1, DrawPoint{});
            }
            const DrawRect r = plot->GetRect(1, pageRect);
            int n = 0;
            for (int y = std::max(0, r.top + 2); y < std::min(height, r.bottom - 2); ++y)
                for (int x = std::max(0, r.left + 2); x < std::min(width, r.right - 2); ++x) {
                    const QColor p = image.pixelColor(x, y);
                    const bool green = p.green() > 150 && p.red() < 100 && p.blue() < 100;
                    const bool red = p.red() > 150 && p.green() < 100 && p.blue() < 100;
                    n += green || red ? 1 : 0;
                }
            return n;
        }
    }
    return -1;
}

}  // namespace

TEST_F(ReportPlotPages, MeasuredDeviationsShowOverThePerPointToleranceBars)
{
    // The sample's template pages at side magnification 200 with ZONEFORM NOMINAL: S70's
    // per-point bars reach across the whole section. The measured deviations drawn without
    // the bars are the truth the page with them must still show.
    int shown[2] = {0, 0};
    for (const int pointTolerances : {0, 1}) {
        fixture::ScopedSettings bars({{"PointTolerances", pointTolerances, 1}});
        const auto report =
            PrintReport("zoneform-nominal" + std::to_string(pointTolerances), {"ZONEFORM NOMINAL"}, true, false);
        shown[pointTolerances] = MeasuredPixels(*report, "S70");
    }
    ASSERT_GT(shown[0], 100) << "S70's plot with its measured deviations";
    EXPECT_GE(shown[1], shown[0] * 9 / 10) << "bars hide the measured deviations";
}

}  // namespace report_plot_pages_test
