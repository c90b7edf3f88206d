// A printed summary page of the platform list and the centre-drill box, laid out as the
// summary pages place them (fractions 0, 0, 0, 1: each sized by its height, one below the
// other), drawn through Qt and written to build/test-output for a look.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "analysis/AnalysisFile.h"
#include "geometry/Matrix.h"
#include "report/PageRender.h"
#include "report/QtDrawContext.h"
#include "report/ViewDrillComponent.h"
#include "report/ViewPlatformComponent.h"

namespace drill_platform_page_test {

namespace {

int InkCount(const QImage& image, const DrawRect& r)
{
    int n = 0;
    for (int y = std::max(0, r.top); y < std::min(image.height(), r.bottom); ++y)
        for (int x = std::max(0, r.left); x < std::min(image.width(), r.right); ++x)
            n += image.pixel(x, y) != qRgb(255, 255, 255);
    return n;
}

} // namespace

TEST(DrillPlatformPage, APrintedPageOfThePlatformListAndTheDrillBox)
{
    // 17 platform points: some out of tolerance, one without a band.
    CMatrix platform(17, 8);
    for (int i = 0; i < platform.GetRows(); ++i) {
        double* row = platform[i];
        row[2] = 10.0 + i;
        row[5] = row[2] + 0.07 * std::sin(1.3 * i);
        row[6] = i == 4 ? 0.0 : 0.05;
        row[7] = i == 4 ? 0.0 : -0.04;
    }
    CAnalysisFile analysis(std::string("/nonexistent/PART.ANA"), 0);
    analysis.m_calcCodes = {38, 39, 43};
    analysis.m_calcCount = 3;
    analysis.m_sectionCount = 3;
    for (int r = 0; r < 3; ++r) {
        std::vector<CAnalysisCell> row(3);
        for (int c = 0; c < 3; ++c) {
            row[static_cast<size_t>(c)].m_valid = 1;
            row[static_cast<size_t>(c)].m_actual = 0.01 * (c + 1) * (r + 1) - 0.015;
        }
        analysis.m_cells.push_back(row);
    }
    analysis.m_cells[1][2].m_valid = 0; // the twist is not computed

    std::vector<std::unique_ptr<CViewComponent>> page;
    auto list = std::make_unique<CViewPlatformComponent>(&platform, 0);
    list->SetLayout(1, 0.0, 0.0, 0.0, 1.0);
    page.push_back(std::move(list));
    auto drill = std::make_unique<CViewDrillComponent>(&analysis);
    drill->SetLayout(1, 0.0, 0.0, 0.0, 1.0);
    page.push_back(std::move(drill));

    // A4 at 150 pixels per inch with the printed page's margin.
    const int width = 1240, height = 1754;
    const int margin = height / 33;
    QImage image(width, height, QImage::Format_RGB32);
    image.setDotsPerMeterX(5906);
    image.setDotsPerMeterY(5906);
    image.fill(Qt::white);
    const DrawRect pageRect{margin, margin, width - margin, height - margin};
    {
        QPainter painter(&image);
        CQtDrawContext dc(painter, DeviceKind::Printer);
        RenderPage(dc, page, 1, pageRect, 1, {0, 0});
    }
    // The drill box lies below the list, and both drew in their places.
    EXPECT_GE(page[1]->GetTop(1), page[0]->GetBottom(1) - 1e-12);
    for (const auto& c : page)
        EXPECT_GT(InkCount(image, c->GetRect(1, pageRect)), 500);
    // Red and blue values on the list.
    int red = 0, blue = 0;
    const DrawRect listRect = page[0]->GetRect(1, pageRect);
    for (int y = listRect.top; y < listRect.bottom; ++y)
        for (int x = listRect.left; x < listRect.right; ++x) {
            const QRgb p = image.pixel(x, y);
            red += qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80;
            blue += qBlue(p) > 200 && qRed(p) < 80 && qGreen(p) < 80;
        }
    EXPECT_GT(red, 50);
    EXPECT_GT(blue, 50);

    const std::filesystem::path folder = SORVI_TEST_OUTPUT;
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(image.save(QString::fromStdString((folder / "components-drill-platform-printed.png").string()), "PNG"));
}

}  // namespace drill_platform_page_test
