// The platform point list: marks and colours, the value of each report mode, the flow of
// values across the component, and tables that draw nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RecordingDrawContext.h"
#include "geometry/Matrix.h"
#include "platform/Messages.h"
#include "report/ViewPlatformComponent.h"

namespace platform_component_test {

namespace {

constexpr DrawColor kBlack = 0x000000;
constexpr DrawColor kRed = 0x0000FF;
constexpr DrawColor kBlue = 0xFF0000;

struct Point {
    double nominal, actual, upper, lower;
};

// A platform table of the points (columns 0, 1, 3 and 4 are not used by the list).
std::unique_ptr<CMatrix> MakeTable(const std::vector<Point>& points, int columns = 8)
{
    auto table = std::make_unique<CMatrix>(static_cast<int>(points.size()), columns);
    for (int i = 0; i < table->GetRows(); ++i) {
        const Point& p = points[static_cast<size_t>(i)];
        const double row[8] = {9.0, 9.0, p.nominal, 9.0, 9.0, p.actual, p.upper, p.lower};
        for (int c = 0; c < columns && c < 8; ++c)
            (*table)[i][c] = row[c];
    }
    return table;
}

// Every character cell measures exactly cw x ch pixels.
void FixCell(CRecordingDrawContext& dc, int cw, int ch)
{
    dc.adjustExtent = [cw, ch](const CDrawFont&, DrawSize size) {
        return size.cx == 0 ? size : DrawSize{cw, ch};
    };
}

std::vector<DrawCall> ValueTexts(const CRecordingDrawContext& dc)
{
    std::vector<DrawCall> out = dc.Of(DrawCall::Text);
    if (!out.empty())
        out.erase(out.begin()); // the title
    return out;
}

} // namespace

TEST(PlatformComponent, MarkColourAndOutOfToleranceAmount)
{
    struct Case {
        const char* why;
        double d, upper, lower;
        char mark;
        DrawColor color;
        double amount;
    };
    const Case cases[] = {
        {"upper equal to lower: no usable band", 0.0, 0.02, 0.02, '?', kBlack, 0.0},
        {"upper below lower", 0.5, -0.1, 0.1, '?', kBlack, 0.0},
        {"equal to the upper limit is in tolerance", 0.05, 0.05, -0.05, ' ', kBlue, 0.0},
        {"equal to the lower limit is in tolerance", -0.05, 0.05, -0.05, ' ', kBlue, 0.0},
        {"above the upper limit", 0.08, 0.05, -0.05, '*', kRed, 0.03},
        {"below the lower limit", -0.09, 0.05, -0.05, '*', kRed, -0.04},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const auto r = CViewPlatformComponent::Classify(c.d, c.upper, c.lower);
        EXPECT_EQ(r.mark, c.mark);
        EXPECT_EQ(r.color, c.color);
        EXPECT_NEAR(r.outAmount, c.amount, 1e-12);
    }
}

// One table drawn in each report mode: the texts, their colours and their places.
TEST(PlatformComponent, ValueOfEachReportMode)
{
    const auto table = MakeTable({
        {1.0, 1.02, 0.05, -0.05}, // in tolerance
        {2.0, 2.08, 0.05, -0.05}, // above
        {3.0, 2.9, 0.05, -0.05},  // below
        {4.0, 4.01, 0.0, 0.0},    // no band
        {0.0, 0.05, 0.05, -0.05}, // on the upper limit
    });
    const std::vector<DrawColor> colors = {kBlue, kRed, kRed, kBlack, kBlue};
    const std::vector<std::string> deviation = {"   0.0200", "*  0.0800", "* -0.1000", "?  0.0100", "   0.0500"};
    struct Case {
        int mode;
        std::vector<std::string> texts; // empty: not written
    };
    const Case cases[] = {
        {0, deviation},
        {1, {"   1.0000", "*  2.0000", "*  3.0000", "?  4.0000", "   0.0000"}},
        {2, {"   1.0200", "*  2.0800", "*  2.9000", "?  4.0100", "   0.0500"}},
        {3, {"", "*  0.0300", "* -0.0500", "", ""}},
        {7, deviation},
        {-1, deviation},
    };
    const DrawRect page{0, 0, 800, 1000};
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        CViewPlatformComponent platform(table.get(), c.mode);
        platform.SetLayout(0, 0.0, 0.0, 0.3, 1.0);
        CRecordingDrawContext dc;
        FixCell(dc, 10, 15);
        platform.Draw(0, 1, dc, page);

        const auto all = dc.Of(DrawCall::Text);
        ASSERT_FALSE(all.empty());
        EXPECT_EQ(all[0].text, FormatMessage(10101));
        EXPECT_EQ(all[0].from, (DrawPoint{5, 7}));
        EXPECT_EQ(all[0].state.textAlign, TA_LEFT | TA_TOP);

        const auto values = ValueTexts(dc);
        size_t k = 0;
        for (size_t i = 0; i < c.texts.size(); ++i) {
            if (c.texts[i].empty())
                continue;
            ASSERT_LT(k, values.size());
            EXPECT_EQ(values[k].text, c.texts[i]);
            EXPECT_EQ(values[k].state.textColor, colors[i]);
            EXPECT_EQ(values[k].state.textAlign, TA_RIGHT | TA_TOP);
            // Point i keeps its place, whatever was left out before it.
            EXPECT_EQ(values[k].from, (DrawPoint{5 + 100 * static_cast<int>(i + 1), 7 + 22}));
            ++k;
        }
        EXPECT_EQ(k, values.size());
    }
}

// A component as wide as the page with a character of exactly an 80th of it: 7 values a
// line, the first ending 10.5 characters from the left edge. In mode 3 a line of points in
// tolerance stays empty and still takes its space, so the height counts it.
TEST(PlatformComponent, FlowOfSevenValuesALineAndHeight)
{
    std::vector<Point> points(15, {0.0, 0.01, 0.05, -0.05});
    points[14] = {0.0, 0.2, 0.05, -0.05}; // the only point out of tolerance, on the third line
    const auto table = MakeTable(points);
    const DrawRect page{0, 0, 800, 1000};
    const int cw = 10, ch = 16;

    for (int mode : {0, 3}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        CViewPlatformComponent platform(table.get(), mode);
        platform.SetLayout(0, 0.0, 0.0, 0.0, 1.0);
        CRecordingDrawContext dc;
        FixCell(dc, cw, ch);
        // 2.5 lines, a wrap after the 7th and the 14th value of 1.25 each, 1.25 at the end.
        EXPECT_DOUBLE_EQ(platform.GetHeight(0, 0.0, dc, page), (2.5 + 2 * 1.25 + 1.25) * ch / page.Height());

        platform.SetLayout(0, 0.0, 0.0, 0.3, 1.0);
        dc.calls.clear();
        platform.Draw(0, 1, dc, page);
        const auto values = ValueTexts(dc);
        const int y1 = ch / 2 + ch * 3 / 2;
        const int step = ch * 5 / 4;
        if (mode == 0) {
            ASSERT_EQ(values.size(), 15u);
            for (int i = 0; i < 15; ++i) {
                EXPECT_EQ(values[static_cast<size_t>(i)].from.x, cw / 2 + (i % 7 + 1) * 10 * cw) << i;
                EXPECT_EQ(values[static_cast<size_t>(i)].from.y, y1 + (i / 7) * step) << i;
            }
        } else {
            ASSERT_EQ(values.size(), 1u);
            EXPECT_EQ(values[0].text, "*  0.1500");
            EXPECT_EQ(values[0].from, (DrawPoint{cw / 2 + 10 * cw, y1 + 2 * step}));
        }
    }
}

TEST(PlatformComponent, TablesThatDrawNothing)
{
    const auto empty = std::make_unique<CMatrix>(0, 8);
    const auto narrow = MakeTable({{1.0, 1.1, 0.05, -0.05}, {2.0, 2.1, 0.05, -0.05}}, 6);
    struct Case {
        const char* why;
        const CMatrix* table;
    };
    const Case cases[] = {
        {"no table", nullptr},
        {"no points", empty.get()},
        {"fewer than eight columns", narrow.get()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CViewPlatformComponent platform(c.table, 0);
        platform.SetLayout(0, 0.0, 0.0, 0.3, 1.0);
        CRecordingDrawContext dc;
        platform.Draw(0, 1, dc, DrawRect{0, 0, 800, 1000});
        EXPECT_TRUE(dc.Of(DrawCall::Rectangle).empty());
        EXPECT_TRUE(dc.Of(DrawCall::Text).empty());
        EXPECT_FALSE(platform.IsAutoOutputReady());
    }
}

}  // namespace platform_component_test
