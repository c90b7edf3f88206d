// The point-exception component: what is listed (the band, the widening, ZAV's numbering
// and wide bands), the heading and closing count, the message without ZONEFORM 2, and the
// printed sheets: each drawn alone lists every point out exactly once.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ComponentFixtures.h"
#include "geometry/Settings.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "report/ViewPointExceptionComponent.h"

namespace point_exception_component_test {

namespace {

// A printer page of 1240 by 1754 pixels at 150 ppi in both directions.
DeviceCaps PrinterCaps()
{
    DeviceCaps caps;
    caps.horzRes = 1240;
    caps.vertRes = 1754;
    caps.logPixelsX = 150;
    caps.logPixelsY = 150;
    return caps;
}

// The print rectangle keeps a 53-pixel margin on every side, so it spans 53..1187 across and
// 53..1701 down.
constexpr DrawRect kPrintPage{53, 53, 1240 - 53, 1754 - 53};

// Rows of the given point counts, every point banded -0.05 .. 0.05; the first `out`
// points of each row lie 0.1 above their band, the rest on nominal.
std::unique_ptr<CAnalysisFile> MakeExceptions(const std::vector<std::pair<int, int>>& rows, int pairs = 3)
{
    // One section spec per row, named S1, S2 and so on.
    std::vector<fixture::SectionSpec> specs;
    for (size_t r = 0; r < rows.size(); ++r)
        specs.push_back({"S" + std::to_string(r + 1), fixture::Bands(rows[r].first, -0.05, 0.05)});
    auto a = fixture::MakeAnalysis(specs, 2);
    a->m_calculated = 1;
    a->m_partName = "BLADE-7";
    a->m_date = 1709800000;
    // Out deviations start at 0.15 and rise 0.0001 per point, so the listed deviations in a row
    // differ at four decimals.
    for (size_t r = 0; r < rows.size(); ++r)
        for (int i = 0; i < rows[r].second; ++i)
            a->m_nomPointDev[r][static_cast<size_t>(i)] = 0.15 + 0.0001 * i;
    // The TEXT pairs KEY<n> = VALUE-<n>, with m_textCount kept equal to the number pushed; pairs =
    // 0 leaves none.
    for (int i = 0; i < pairs; ++i) {
        a->m_textKeys.push_back("KEY" + std::to_string(i + 1));
        a->m_textValues.push_back("VALUE-" + std::to_string(i + 1));
    }
    a->m_textCount = pairs;
    return a;
}

// Layout 0 serves the screen and layout 1 the printer, matching the first argument DrawSheet
// passes to Draw, and both cover the whole rectangle.
std::unique_ptr<CViewPointExceptionComponent> FullPage(CAnalysisFile& a)
{
    auto c = std::make_unique<CViewPointExceptionComponent>(&a);
    c->SetLayout(0, 0.0, 0.0, 1.0, 1.0);
    c->SetLayout(1, 0.0, 0.0, 1.0, 1.0);
    return c;
}

std::vector<DrawCall> DrawSheet(CViewPointExceptionComponent& c, int sheet, DeviceKind kind = DeviceKind::Printer)
{
    // The screen draws into an 800 by 4000 rectangle, the printer into kPrintPage; only the text
    // calls are returned.
    CRecordingDrawContext dc(kind, kind == DeviceKind::Printer ? PrinterCaps() : ScreenCaps());
    c.Draw(kind == DeviceKind::Printer ? 1 : 0, sheet, dc, kind == DeviceKind::Printer ? kPrintPage : DrawRect{0, 0, 800, 4000});
    return dc.Of(DrawCall::Text);
}

int PageCount(CViewPointExceptionComponent& c)
{
    CRecordingDrawContext dc(DeviceKind::Printer, PrinterCaps());
    return c.GetPageCount(dc, kPrintPage);
}

// True when any drawn text contains part as a substring.
bool Has(const std::vector<DrawCall>& texts, const std::string& part)
{
    for (const DrawCall& t : texts)
        if (t.text.find(part) != std::string::npos)
            return true;
    return false;
}

// Listed point lines: six fields of nine, the first a row name "S<n>".
std::vector<std::string> PointLines(const std::vector<DrawCall>& texts)
{
    // Fields are nine wide with one space between, so 9 + 5 × 10 = 59 characters; the " S" in the
    // first field picks point lines from other text of that length.
    std::vector<std::string> lines;
    for (const DrawCall& t : texts)
        if (t.text.size() == 59 && t.text.substr(0, 9).find(" S") != std::string::npos)
            lines.push_back(t.text);
    return lines;
}

TEST(PointExceptionComponent, NoneOutSaysSoWithoutACount)
{
    // No point is out in either row, so neither device shows the count message 10261 or message
    // 1109, only message 10281.
    auto a = MakeExceptions({{10, 0}, {5, 0}});
    auto c = FullPage(*a);
    for (DeviceKind kind : {DeviceKind::Screen, DeviceKind::Printer}) {
        const std::vector<DrawCall> texts = DrawSheet(*c, 1, kind);
        EXPECT_TRUE(Has(texts, FormatMessage(10281)));
        EXPECT_FALSE(Has(texts, FormatMessage(10261)));
        EXPECT_FALSE(Has(texts, FormatMessage(1109)));
    }
    EXPECT_EQ(PageCount(*c), 1);
}

TEST(PointExceptionComponent, BandEdgesAndTheWidening)
{
    // Band -0.5 .. 0.5 and widening 0.25: only beyond 0.75 (or below -0.75) is out.
    auto a = MakeExceptions({{6, 0}});
    // Replaces the model so the one row is banded -0.5 .. 0.5 instead of -0.05 .. 0.05.
    std::vector<fixture::SectionSpec> specs = {{"S1", fixture::Bands(6, -0.5, 0.5)}};
    a->m_model = fixture::MakeModel(specs);
    a->m_expandTol = 0.25;
    // With widening 0.25 the limits are ±0.75: 0.75 and -0.75 stay in, while 0.7500001, -0.7500001
    // and 2.0 are out, as points 2, 4 and 6.
    a->m_nomPointDev[0] = {0.75, 0.7500001, -0.75, -0.7500001, 0.0, 2.0};
    auto c = FullPage(*a);
    const std::vector<std::string> lines = PointLines(DrawSheet(*c, 1, DeviceKind::Screen));
    ASSERT_EQ(lines.size(), 3u);
    // Columns: row, 1-based point number, deviation, upper and lower band, and the amount past the
    // unwidened band edge, for example 2.0 - 0.5 = 1.5.
    EXPECT_EQ(lines[0], "       S1         2    0.7500    0.5000   -0.5000    0.2500");
    EXPECT_EQ(lines[1], "       S1         4   -0.7500    0.5000   -0.5000   -0.2500");
    EXPECT_EQ(lines[2], "       S1         6    2.0000    0.5000   -0.5000    1.5000");
    EXPECT_EQ(a->CountPointsOutOfTolerance(0), 3);
    // The closing count reads out of total: 3 points out of 6.
    EXPECT_TRUE(Has(DrawSheet(*c, 1, DeviceKind::Screen), FormatMessage(10261) + " 3 / 6"));
}

TEST(PointExceptionComponent, ZavNumbersAndWideBands)
{
    // CustomerID is a global; it is put back right after drawing, before any ASSERT could return
    // early and leave ZAV set for later tests.
    const std::string saved = CustomerID;
    CustomerID = "ZAV";
    auto a = MakeExceptions({{100, 0}});
    a->m_nomPointDev[0][10] = 0.2;
    a->m_nomPointDev[0][60] = 0.2;
    std::vector<std::pair<double, double>> bands = fixture::Bands(100, -0.05, 0.05);
    // Index 20 gets a band of -1 .. 1, and the deviation of 5.0 given to it below lies outside
    // even that band.
    bands[20] = {-1.0, 1.0}; // no band for ZAV: neither listed nor counted
    a->m_model = fixture::MakeModel({{"S1", bands}});
    a->m_nomPointDev[0][20] = 5.0;
    auto c = FullPage(*a);
    const std::vector<DrawCall> texts = DrawSheet(*c, 1, DeviceKind::Screen);
    CustomerID = saved;
    const std::vector<std::string> lines = PointLines(texts);
    ASSERT_EQ(lines.size(), 2u);
    // The expected numbers show index 10 listed as 10 and index 60 as 59, one lower because the
    // point without a band is skipped in the numbering.
    EXPECT_EQ(lines[0].substr(10, 9), "       10");
    EXPECT_EQ(lines[1].substr(10, 9), "       59");
    // The total is 99 of the 100 points, again leaving out the one without a band.
    EXPECT_TRUE(Has(texts, FormatMessage(10261) + " 2 / 99"));
}

TEST(PointExceptionComponent, SecondSheetRepeatsTheHeadingButNotThePairs)
{
    // Rows of 30 points out until the list takes three sheets.
    for (int rows = 2; rows < 20; ++rows) {
        auto a = MakeExceptions(std::vector<std::pair<int, int>>(static_cast<size_t>(rows), {40, 30}));
        auto c = FullPage(*a);
        if (PageCount(*c) != 3)
            continue;
        const std::vector<DrawCall> texts = DrawSheet(*c, 2);
        ASSERT_GE(texts.size(), 3u);
        // Sheets after the first open with the page line, then the part heading two text heights
        // lower.
        EXPECT_EQ(texts[0].text, "PART.ANA   Page 2 of 3");
        EXPECT_EQ(texts[1].text.rfind(FormatMessage(10112) + " = BLADE-7    ", 0), 0u);
        EXPECT_EQ(texts[1].from.y - texts[0].from.y, 2 * texts[0].extent.cy);
        // The TEXT pairs appear only on the first sheet.
        EXPECT_FALSE(Has(texts, "KEY1"));
        EXPECT_TRUE(Has(DrawSheet(*c, 1), "KEY1 = VALUE-1"));
        return;
    }
    // Reached only when no row count from 2 to 19 gives exactly three sheets.
    FAIL() << "no list took three sheets";
}

TEST(PointExceptionComponent, EverySheetDrawnAloneListsEveryPointOnce)
{
    // The sets cover one short row, rows with no point out between others, a row of 300 points
    // with 200 out, and thirty rows of 20 points.
    const std::vector<std::vector<std::pair<int, int>>> sizes = {
        {{10, 3}},
        {{40, 30}, {12, 0}, {40, 25}, {40, 40}, {20, 1}},
        {{300, 200}, {10, 2}},                               // a section longer than a sheet
        std::vector<std::pair<int, int>>(30, {20, 9}),
    };
    for (const auto& rows : sizes) {
        SCOPED_TRACE(testing::Message() << rows.size() << " rows");
        auto a = MakeExceptions(rows);
        auto c = FullPage(*a);
        const int sheets = PageCount(*c);
        std::map<std::string, int> seen;
        int total = 0, counts = 0;
        for (const auto& r : rows)
            total += r.second;
        // Sheets are drawn from last to first, so none of them is drawn straight after the sheet
        // before it.
        for (int sheet = sheets; sheet >= 1; --sheet) {
            const std::vector<DrawCall> texts = DrawSheet(*c, sheet);
            if (sheet > 1) {
                ASSERT_FALSE(texts.empty());
                EXPECT_EQ(texts[0].text, FormatText("PART.ANA   Page %d of %d", sheet, sheets));
            }
            for (const DrawCall& t : texts)
                EXPECT_LE(t.from.y + t.extent.cy, kPrintPage.bottom) << t.text;
            for (const std::string& line : PointLines(texts))
                ++seen[line];
            counts += Has(texts, FormatMessage(10261)) ? 1 : 0;
            if (sheet == sheets) {
                // After drawing the last sheet, which here is drawn first, GetNextRow is one past
                // the number of rows.
                EXPECT_EQ(c->GetNextRow(), static_cast<int>(rows.size()) + 1);
            }
        }
        // A sheet beyond the count draws nothing.
        EXPECT_TRUE(DrawSheet(*c, sheets + 1).empty());
        // Every out point appears, each exactly once across all sheets, so no line is lost or
        // repeated at a sheet break.
        EXPECT_EQ(static_cast<int>(seen.size()), total);
        for (const auto& [line, n] : seen)
            EXPECT_EQ(n, 1) << line;
        // The closing count is drawn on exactly one sheet.
        EXPECT_EQ(counts, 1);
        if (rows.size() == 2) {
            // The 300-point row with 200 out makes the list take at least three sheets.
            EXPECT_GE(sheets, 3);
        }
    }
}

TEST(PointExceptionComponent, WithoutZoneFormNominalOneMessageUnderTheHeading)
{
    // The sheet still names its part: the heading and the TEXT pairs, the message below.
    auto a = MakeExceptions({{10, 4}});
    // ZONEFORM set to 1 instead of 2 replaces the list with message 10279.
    a->m_flavor->m_options[CFlavorFile::OPT_ZONEFORM] = 1;
    auto c = FullPage(*a);
    for (DeviceKind kind : {DeviceKind::Screen, DeviceKind::Printer}) {
        const std::vector<DrawCall> texts = DrawSheet(*c, 1, kind);
        // One heading, three TEXT pairs and the notice, on both devices.
        ASSERT_EQ(texts.size(), 1u + 1 + 3);
        EXPECT_EQ(texts[0].text.rfind(FormatMessage(10112) + " = BLADE-7", 0), 0u) << texts[0].text;
        const DrawCall& notice = texts.back();
        EXPECT_EQ(notice.text, FormatMessage(10279));
        // The notice is centred across the rectangle: 800 / 2 on the screen and (53 + 1187) / 2 =
        // 620 on the printer.
        EXPECT_EQ(notice.from.x, kind == DeviceKind::Screen ? 400 : (kPrintPage.left + kPrintPage.right) / 2);
        EXPECT_EQ(notice.state.textAlign, TA_CENTER | TA_TOP);
        for (size_t i = 0; i + 1 < texts.size(); ++i)
            EXPECT_LT(texts[i].from.y, notice.from.y) << texts[i].text;
    }
    EXPECT_EQ(PageCount(*c), 1);
    std::string name;
    c->GetName(name);
    EXPECT_EQ(name, FormatMessage(10278));
    // Not calculated, with ZONEFORM back at 2: nothing is drawn at all.
    a->m_calculated = 0;
    a->m_flavor->m_options[CFlavorFile::OPT_ZONEFORM] = 2;
    EXPECT_TRUE(DrawSheet(*c, 1, DeviceKind::Screen).empty());
}

TEST(PointExceptionComponent, HeightCountsPairRowsAndBlocks)
{
    auto a = MakeExceptions({{10, 4}, {10, 0}, {10, 2}}, 0);
    auto c = FullPage(*a);
    CRecordingDrawContext dc(DeviceKind::Screen, ScreenCaps());
    // Zero TEXT pairs, and three rows with 4, 0 and 2 points out.
    const double h = c->GetHeight(0, 0.0, dc, {0, 0, 800, 6000});
    const int ch = fixture::FontCell(dc).cy;
    // The height is a fraction of the 6000-pixel rectangle: 17 font-cell lines.
    EXPECT_DOUBLE_EQ(h, static_cast<double>(9 + 5 + 3) * ch / 6000);
    CRecordingDrawContext printer(DeviceKind::Printer, PrinterCaps());
    // On the printer, starting at 0.9, the height given is what remains up to 0.98.
    EXPECT_DOUBLE_EQ(c->GetHeight(1, 0.9, printer, {0, 0, 800, 600}), 0.98 - 0.9);
}

} // namespace

}  // namespace point_exception_component_test
