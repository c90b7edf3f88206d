/*
 * Tests the text box and page break components. MakeBox builds a box with the same fractions for
 * both layout indexes and fills its lines; each test draws it into a recording context and reads
 * back the recorded Measure and Text calls. The font the box settled on is read from its first
 * Measure call, so a case can check how the cell follows from the box size, the line count, the
 * longest line and the MaxHeight cap. Other cases check where each line starts, the text alignment
 * and colour, and that the context's font is selected back afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RecordingDrawContext.h"
#include "geometry/Settings.h"
#include "report/ViewTerminatorComponent.h"
#include "report/ViewTextBoxComponent.h"

namespace text_box_test {

namespace {

// A 1000 by 1000 pixel page, so a layout fraction times 1000 gives pixels on either axis; for
// example 0.1 is 100.
const DrawRect Page{0, 0, 1000, 1000};

// The arguments come in the order top, left, bottom, right, as SetLayout takes them, not in
// DrawRect's left, top, right, bottom order.
std::unique_ptr<CViewTextBoxComponent> MakeBox(int alignment, double top, double left, double bottom, double right,
                                               const std::vector<std::string>& lines)
{
    auto box = std::make_unique<CViewTextBoxComponent>(alignment);
    box->SetLayout(0, top, left, bottom, right);
    box->SetLayout(1, top, left, bottom, right);
    for (const std::string& line : lines)
        box->AddLine(line);
    return box;
}

// The font the box asked for first (the first fitting try).
CDrawFont RequestedFont(const CRecordingDrawContext& dc)
{
    // With nothing measured this returns a default font, so a test of an undrawn box compares
    // against default values instead of reading past an empty vector.
    const std::vector<DrawCall> measured = dc.Of(DrawCall::Measure);
    return measured.empty() ? CDrawFont{} : measured.front().state.font;
}

} // namespace

TEST(TextBox, NoLinesOrOnlyEmptyLinesDrawNothing)
{
    // An empty list and three empty lines must both record no call at all, not even a Measure; the
    // line count still reports 0 and 3.
    for (const std::vector<std::string>& lines : {std::vector<std::string>{}, {"", "", ""}}) {
        auto box = MakeBox(0, 0.1, 0.1, 0.5, 0.9, lines);
        CRecordingDrawContext dc;
        const DrawState before = dc.GetState();
        box->Draw(0, 1, dc, Page);
        EXPECT_TRUE(dc.calls.empty()) << lines.size() << " lines";
        EXPECT_EQ(dc.GetFont(), before.font);
        EXPECT_EQ(box->GetLineCount(), static_cast<int>(lines.size()));
    }
}

TEST(TextBox, TheCellFollowsFromTheBoxTheLinesAndTheMaxHeightCap)
{
    struct Case {
        double top, bottom, right;
        int lines;
        int length;    // of the longest line
        int logPixels; // MaxHeight 0.2 in: cap height 0.2 x this
        int height, width;
        const char* why;
    };
    // In the third case the box is 500 high with one line, so 500 / 2 = 250, and the width rule
    // gives 1000 x 57 / 10 / 40 = 142; the cap of 0.2 x 96 = 19.2 is the smallest and is truncated
    // to 19.
    const Case cases[] = {
        {0.1, 0.2, 1.0, 4, 10, 300, 20, 13, "0.1 of a 1000-pixel page, 4 lines: 100 / 5 = 20"},
        {0.0, 0.5, 0.5, 2, 57, 300, 12, 8, "500 wide, 57 characters: 500 x 57 / 57 / 40 = 12"},
        {0.0, 0.5, 1.0, 1, 10, 96, 19, 13, "capped at 0.2 in on a 96-pixel-per-inch screen"},
    };
    for (const Case& c : cases) {
        // Every line is a single "x" except the first, which holds `length` W's and so is the
        // longest; one Text call is expected per line.
        std::vector<std::string> lines(c.lines, "x");
        lines[0] = std::string(c.length, 'W');
        auto box = MakeBox(0, c.top, 0.0, c.bottom, c.right, lines);
        CRecordingDrawContext dc(DeviceKind::Screen, ScreenCaps(c.logPixels));
        box->Draw(0, 1, dc, Page);
        const CDrawFont font = RequestedFont(dc);
        EXPECT_EQ(font.face, "Courier New") << c.why;
        EXPECT_EQ(font.height, c.height) << c.why;
        EXPECT_EQ(font.width, c.width) << c.why;
        EXPECT_EQ(dc.Of(DrawCall::Text).size(), static_cast<std::size_t>(c.lines)) << c.why;
    }
}

TEST(TextBox, FontUnitsMillimetresCapTheCell)
{
    // With FontUnits 1 the MaxHeight of 2.54 is read as millimetres, which is 0.1 in: 30 pixels at
    // 300 per inch, far below the box's 500 / 2 = 250.
    ASSERT_TRUE(SetSettingInt("Sorvi", "FontUnits", 1));
    ASSERT_TRUE(SetSettingDouble("Sorvi", "MaxHeight", 2.54));
    auto box = MakeBox(0, 0.0, 0.0, 0.5, 1.0, {"W"});
    CRecordingDrawContext dc(DeviceKind::Screen, ScreenCaps(300));
    box->Draw(0, 1, dc, Page);
    // Both settings go back to the values the other tests rely on before anything is checked.
    SetSettingInt("Sorvi", "FontUnits", 0);
    SetSettingDouble("Sorvi", "MaxHeight", 0.2);
    EXPECT_EQ(RequestedFont(dc).height, 30); // 0.1 in at 300 pixels per inch
    EXPECT_EQ(RequestedFont(dc).width, 20);
}

TEST(TextBox, LinesStartHalfACellInAndFollowEachOtherByTheCellHeight)
{
    // Box (100, 200)-(600, 500); 3 lines, longest 20: h = min(300 / 4, 500 x 57 / 20 / 40) = 35,
    // capped at 0.2 in x 300 = 60: cell 35 x 23; "M" measures 23 x 35.
    struct Case {
        int code;
        int align;
        int x;
        const char* why;
    };
    const Case cases[] = {
        {0, TA_LEFT, 100 + 23 / 2, "left: half an M in from the left"},
        {1, TA_CENTER, 350, "centre: the middle of the box"},
        {2, TA_RIGHT, 600 - 23 / 2, "right: half an M in from the right"},
        {5, TA_RIGHT, 600 - 23 / 2, "any other code is right"},
    };
    for (const Case& c : cases) {
        // The fractions 0.2, 0.1, 0.5, 0.6 on the 1000-pixel page give the box (100, 200)-(600,
        // 500) used in the note above.
        auto box = MakeBox(c.code, 0.2, 0.1, 0.5, 0.6, {"first", std::string(20, 'a'), "third"});
        EXPECT_EQ(box->GetAlignment(), c.align) << c.why;
        CRecordingDrawContext dc(DeviceKind::Printer, ScreenCaps(300));
        // The context's green text colour is not kept: each line is expected in black (0).
        dc.SetTextColor(0x00FF00);
        const CDrawFont before = dc.GetFont();
        box->Draw(1, 1, dc, Page);

        const std::vector<DrawCall> texts = dc.Of(DrawCall::Text);
        ASSERT_EQ(texts.size(), 3u) << c.why;
        const std::string expected[3] = {"first", std::string(20, 'a'), "third"};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(texts[i].text, expected[i]);
            // The first line starts half a cell down and each following line one cell lower: y =
            // 200 + 17 + i x 35, giving 217, 252 and 287.
            EXPECT_EQ(texts[i].from, (DrawPoint{c.x, 200 + 35 / 2 + i * 35})) << c.why << " line " << i;
            EXPECT_EQ(texts[i].state.textAlign, c.align | TA_TOP) << c.why;
            EXPECT_EQ(texts[i].state.textColor, 0u) << c.why;
            EXPECT_EQ(texts[i].state.font.height, 35) << c.why;
            EXPECT_EQ(texts[i].state.font.width, 23) << c.why;
        }
        EXPECT_EQ(dc.GetFont(), before) << "the previous font is selected back";
    }
}

TEST(TextBox, TheLongestLineCountsCharactersNotBytes)
{
    // 10 characters in UTF-8 (12 bytes) and in Latin-1 (10 bytes) give the same cell:
    // 500 x 57 / 10 / 40 = 71, under the box's own limit.
    for (const std::string& longest : {std::string("K\xC3\xA4rki\xC3\xA4 12."), std::string("K\xE4rki\xE4 12.")}) {
        auto box = MakeBox(0, 0.0, 0.0, 1.0, 0.5, {longest});
        // At 1200 pixels per inch the cap is 0.2 x 1200 = 240 and the box allows 1000 / 2 = 500,
        // so the width rule's 71 decides the cell.
        CRecordingDrawContext dc(DeviceKind::Screen, ScreenCaps(1200));
        box->Draw(0, 1, dc, Page);
        EXPECT_EQ(RequestedFont(dc).height, 71) << longest;
    }
}

TEST(PageBreak, IsAPageBreakThatDrawsNothing)
{
    // A terminator reports a page break, height 0 and no drawing; a text box of alignment 0 is
    // neither a page break nor ready for automatic output.
    CViewTerminatorComponent pageBreak;
    CRecordingDrawContext dc;
    EXPECT_TRUE(pageBreak.IsPageBreak());
    EXPECT_FALSE(pageBreak.IsAutoOutputReady());
    EXPECT_FALSE(pageBreak.IsFormPlot());
    EXPECT_DOUBLE_EQ(pageBreak.GetHeight(0, 0.0, dc, Page), 0.0);
    pageBreak.Draw(0, 1, dc, Page);
    EXPECT_TRUE(dc.calls.empty());
    EXPECT_EQ(pageBreak.GetAutoOutputMode(), 0);

    CViewTextBoxComponent box(0);
    EXPECT_FALSE(box.IsPageBreak());
    EXPECT_FALSE(box.IsAutoOutputReady());
    EXPECT_EQ(box.GetAutoOutputMode(), 0);
}

}  // namespace text_box_test
