// A summary-like page of the header, the zone form and the footer drawn through Qt and
// written to build/test-output for a look.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "ComponentFixtures.h"
#include "airfoil/Section.h"
#include "geometry/BestFit.h"
#include "report/PageRender.h"
#include "report/QtDrawContext.h"
#include "report/ViewFooterComponent.h"
#include "report/ViewHeaderComponent.h"
#include "report/ViewZoneFormComponent.h"

namespace component_page_test {

namespace {

// Bands for n points: every seventh point, starting at index 3, gets a zero band (0, 0), and the
// rest get -0.05 to 0.08, so a page mixes both kinds.
std::vector<std::pair<double, double>> MixedBands(int n)
{
    std::vector<std::pair<double, double>> bands;
    for (int i = 0; i < n; ++i)
        bands.push_back(i % 7 == 3 ? std::make_pair(0.0, 0.0) : std::make_pair(-0.05, 0.08));
    return bands;
}

// Ink (non-white pixels) inside a rectangle of the image.
int InkCount(const QImage& image, const DrawRect& r)
{
    // Counts every pixel that is not exactly white, so grey anti-aliased edges count as ink too.
    int n = 0;
    // The rectangle is clipped to the image, so a component lying partly off the image is counted
    // only where it overlaps.
    for (int y = std::max(0, r.top); y < std::min(image.height(), r.bottom); ++y)
        for (int x = std::max(0, r.left); x < std::min(image.width(), r.right); ++x)
            n += image.pixel(x, y) != qRgb(255, 255, 255);
    return n;
}

} // namespace

TEST(ComponentPage, ASummaryPageOfHeaderZoneFormAndFooter)
{
    auto analysis = fixture::MakeAnalysis({{"S1", MixedBands(34)}, {"S2", MixedBands(22)}}, 1);
    // Deviations follow a sine of amplitude 0.11; the shift of 5 points per row makes the two rows
    // differ.
    for (size_t r = 0; r < 2; ++r)
        for (size_t i = 0; i < analysis->m_nomPointDev[r].size(); ++i)
            analysis->m_nomPointDev[r][i] = 0.11 * std::sin(0.7 * static_cast<double>(i + 5 * r));
    analysis->m_zoneForm[0] = std::make_unique<CMatrix>(2, 30);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 30; ++c)
            (*analysis->m_zoneForm[0])[r][c] = 0.01 * (c % 15) * (c < 15 ? 1 : -1) + 0.001 * r;

    std::vector<std::unique_ptr<CViewComponent>> page;
    // The header file mixes plain lines, an empty line and placeholders in angle brackets, one of
    // which no variable supplies.
    const std::string file = fixture::WriteTempFile(
        "page.hdr", "KVO Inspection\n<PART> - <MEASDATE>\nOperator <OPERATOR>\n\nAirfoil section report\n<UNKNOWN>\n");
    auto header = std::make_unique<CViewHeaderComponent>(file, "Zone form", "Sample note", true);
    header->SetVariables({"OPERATOR"}, {"17"}, "BLADE-7", 1709800000);
    // The header starts with equal top and bottom at both indices, and the later components start
    // with a top of -1.0. The loop after rendering expects each to end with a positive height
    // below the one before, so the final fractions come from RenderPage.
    header->SetLayout(0, 0.0, 0.0, 0.0, 1.0);
    header->SetLayout(1, 0.0, 0.0, 0.0, 1.0);
    page.push_back(std::move(header));

    auto summary = std::make_unique<CViewZoneFormComponent>(analysis.get());
    summary->SetLayout(0, -1.0, 0.0, 0.0, 1.0);
    page.push_back(std::move(summary));

    auto one = std::make_unique<CViewZoneFormComponent>(analysis.get());
    // This zone form is limited to the model's first section, unlike the one above it.
    one->SetSection(analysis->m_model->GetSection(0));
    one->SetLayout(0, -1.0, 0.0, 0.0, 1.0);
    page.push_back(std::move(one));

    CSection section;
    section.SetName("S1");
    section.SetNoseType(CSection::kPartialEnd);
    CBestFit fit(0);
    CTransform* t = fit.GetTransformObject();
    // A two-dimensional rotation by 0.01 radians, set element by element, followed by a small
    // offset.
    t->m_rotation[0][0] = t->m_rotation[1][1] = std::cos(0.01);
    t->m_rotation[1][0] = std::sin(0.01);
    t->m_rotation[0][1] = -std::sin(0.01);
    t->m_offset[0] = 0.0123;
    t->m_offset[1] = -0.0456;
    // Each of the four zones gets its own minimum and maximum, with a shared mean and spread.
    for (int z = 0; z < 4; ++z) {
        fit.m_zoneMin[z] = -0.02 - 0.001 * z;
        fit.m_zoneMax[z] = 0.03 + 0.002 * z;
        fit.m_zoneMean[z] = 0.004;
        fit.m_zoneSpread[z] = 0.011;
    }
    BestFitRecord settings;
    settings.m_rotationMode = 2;
    auto footer = std::make_unique<CViewFooterComponent>(&section, std::array<const CBestFit*, 4>{&fit, &fit, &fit, &fit},
                                                         settings, 1.0, 20.0, std::array<int, 4>{1, 1, 1, 1});
    footer->SetLayout(0, -1.0, 0.0, 0.0, 1.0);
    page.push_back(std::move(footer));

    const int width = 1100, height = 850;
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    const DrawRect pageRect{0, 0, width, height};
    {
        QPainter painter(&image);
        // The painter's scope closes before pixels are counted, which ends painting on the image.
        CQtDrawContext dc(painter, DeviceKind::Screen);
        RenderPage(dc, page, 0, pageRect, 1, {0, 0});
    }
    // Every component got a place of its own below the previous one, and drew in it.
    double previousBottom = 0.0;
    for (const auto& c : page) {
        // The 1e-12 allows for rounding when a top is set from the previous bottom.
        EXPECT_GE(c->GetTop(0), previousBottom - 1e-12);
        EXPECT_GT(c->GetBottom(0), c->GetTop(0));
        previousBottom = c->GetBottom(0);
        // More than 500 ink pixels inside its own rectangle shows that each component drew within
        // its place.
        EXPECT_GT(InkCount(image, c->GetRect(0, pageRect)), 500);
    }
    // The stack must not run past the bottom of the page.
    EXPECT_LE(previousBottom, 1.0);

    // SORVI_TEST_OUTPUT is a macro naming the output folder; the folder is created if it is
    // missing.
    const std::filesystem::path folder = SORVI_TEST_OUTPUT;
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(image.save(QString::fromStdString((folder / "components-summary-page.png").string()), "PNG"));
}

TEST(ComponentPage, APrintedZoneFormPageOfAllSectionsUnderAPlainHeader)
{
    // The middle section has six points with zero bands, between two sections with mixed bands,
    // and the ZONEFORM option is 2.
    auto analysis = fixture::MakeAnalysis({{"S1", MixedBands(23)}, {"S2", fixture::Bands(6, 0.0, 0.0)}, {"S3", MixedBands(12)}}, 2);
    analysis->m_expandTol = 0.00005;
    for (size_t r = 0; r < 3; ++r)
        for (size_t i = 0; i < analysis->m_nomPointDev[r].size(); ++i)
            analysis->m_nomPointDev[r][i] = 0.09 * std::cos(0.9 * static_cast<double>(i + 3 * r));

    std::vector<std::unique_ptr<CViewComponent>> page;
    auto header = std::make_unique<CViewHeaderComponent>("", "Zone form", "", false);
    header->SetVariables({"OPERATOR", "MACHINE", "LOT", "ORDER"}, {"17", "CMM-2", "A-113", "4711"}, "BLADE-7",
                         1709800000);
    header->SetAnalysisPath("/data/parts/BLADE-7.ANA");
    header->SetLayout(1, 0.0, 0.0, 0.0, 1.0);
    page.push_back(std::move(header));
    auto zone = std::make_unique<CViewZoneFormComponent>(analysis.get());
    zone->SetNamed(1);
    // Only the print index is laid out, since this page is rendered for index 1.
    zone->SetLayout(1, -1.0, 0.0, 1.0, 1.0);
    page.push_back(std::move(zone));

    // A4 at 150 pixels per inch with the printed page's margin.
    const int width = 1240, height = 1754;
    // Integer division gives 1754 / 33 = 53, so the page rectangle runs from 53 to 1187 across and
    // from 53 to 1701 down.
    const int margin = height / 33;
    QImage image(width, height, QImage::Format_RGB32);
    // 5906 dots per metre is about 150 per inch (150 / 0.0254 ≈ 5905.5), matching the pixel size
    // chosen above.
    image.setDotsPerMeterX(5906);
    image.setDotsPerMeterY(5906);
    image.fill(Qt::white);
    const DrawRect pageRect{margin, margin, width - margin, height - margin};
    {
        QPainter painter(&image);
        CQtDrawContext dc(painter, DeviceKind::Printer);
        RenderPage(dc, page, 1, pageRect, 1, {0, 0});
    }
    // Each component must leave ink inside its print rectangle.
    for (const auto& c : page)
        EXPECT_GT(InkCount(image, c->GetRect(1, pageRect)), 500);
    const std::filesystem::path folder = SORVI_TEST_OUTPUT;
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(image.save(QString::fromStdString((folder / "components-zone-form-printed.png").string()), "PNG"));
}

}  // namespace component_page_test
