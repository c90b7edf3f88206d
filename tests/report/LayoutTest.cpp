/*
 * Tests for LayoutComponents and RenderPage. LayoutComponents places a page's components as
 * fractions of the page, for the screen (index 0) or paper (index 1), and returns the running
 * bottom. On paper, a component that does not fit moves to later sheets under the repeated page
 * header. RenderPage draws one sheet, clipping each component to its rectangle. Page_ and the
 * probe subclasses build component lists whose layout and drawing the tests read back. Most tests
 * lay out twice, to show a second pass keeps what the first decided, then render sheet by sheet
 * after clearing each probe's recorded draws.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "datafiles/CaptureSink.h"
#include "RecordingDrawContext.h"
#include "TestComponents.h"
#include "report/PageRender.h"

namespace layout_test {

namespace {

// 800 by 1000 device units, so a fraction 0.11 of the height becomes 110 and 0.21 becomes 210.
const DrawRect Page{0, 0, 800, 1000};

// Owns the components; the reference Add returns stays valid as the vector grows, since only the
// unique_ptr moves, not the probe.
struct Page_ {
    std::vector<std::unique_ptr<CViewComponent>> list;

    // Screen and print layouts get the same fractions. The tests leave bottom 0 and pass a height
    // where a component is to size itself.
    CProbeComponent& Add(double top, double left, double bottom, double right = 1.0, double height = 0.0)
    {
        auto c = std::make_unique<CProbeComponent>(height);
        c->SetLayout(0, top, left, bottom, right);
        c->SetLayout(1, top, left, bottom, right);
        CProbeComponent& ref = *c;
        list.push_back(std::move(c));
        return ref;
    }
};

// A page header, and a component that places itself over sheets as told.
class CHeaderProbe : public CProbeComponent {
public:
    using CProbeComponent::CProbeComponent;
    // The tests expect a header to draw on every sheet up to the last sheet of the component that
    // runs furthest.
    bool IsPageHeader() override { return true; }
};

// Answers PlaceOverSheets with a fixed SheetRun and records each (top, continuedTop) it was asked
// with, so a test can count the calls and check both tops.
class CRunProbe : public CProbeComponent {
public:
    CRunProbe(double height, SheetRun run) : CProbeComponent(height), m_run(run) {}
    bool PlaceOverSheets(int, CDrawContext&, const DrawRect&, double top, double continuedTop, SheetRun& run) override
    {
        asked.push_back({top, continuedTop});
        run = m_run;
        // True tells layout the run was decided here.
        return true;
    }
    std::vector<std::pair<double, double>> asked;

private:
    SheetRun m_run;
};

} // namespace

TEST(LayoutComponents, AComponentOverSheetsRunsUnderTheRepeatedHeader)
{
    struct Case {
        SheetRun run;
        int first, last;   // sheets of the runner
        double top;        // its top on its first sheet
        const char* why;
    };
    // With all tops at 0, each component overlapping the running bottom moves to that bottom plus
    // 0.01. The header spans 0..0.1, the note 0.11..0.2, and the runner is asked at 0.21,
    // continuing at 0.11 under the header. A run of three sheets gives sheets 0..2; a run flagged
    // true starts a sheet later, so two sheets give 1..2.
    const Case cases[] = {
        {{false, 3, 0.4}, 0, 2, 0.21, "below the header, then two sheets more"},
        {{true, 2, 0.5}, 1, 2, 0.11, "on the next sheet, under the header again"},
        {{false, 1, 0.6}, 0, 0, 0.21, "one sheet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::vector<std::unique_ptr<CViewComponent>> list;
        auto add = [&](auto component) {
            auto* raw = component.get();
            raw->SetLayout(1, 0.0, 0.0, 0.0, 1.0);
            list.push_back(std::move(component));
            return raw;
        };
        CHeaderProbe* header = add(std::make_unique<CHeaderProbe>(0.1));
        CProbeComponent* note = add(std::make_unique<CProbeComponent>(0.09));
        CRunProbe* runner = add(std::make_unique<CRunProbe>(0.95, c.run));
        CProbeComponent* below = add(std::make_unique<CProbeComponent>(0.2));
        // A top of -1 starts below on the runner's last sheet at its bottom; the returned running
        // bottom is then run.bottom + 0.2.
        below->SetLayout(1, -1.0, 0.0, 0.0, 1.0);
        CRecordingDrawContext dc(DeviceKind::Printer);
        // A second pass (as every sheet's drawing makes) keeps what the first decided.
        for (int pass = 0; pass < 2; ++pass) {
            EXPECT_NEAR(LayoutComponents(dc, list, 1, Page), c.run.bottom + 0.2, 1e-12);
            EXPECT_EQ(runner->GetSheet(1), c.first);
            EXPECT_EQ(runner->GetLastSheet(1), c.last);
            EXPECT_NEAR(runner->GetTop(1), c.top, 1e-12);
            // The header's last sheet follows the runner so it repeats on each of its sheets,
            // while the note stays on sheet 0 only.
            EXPECT_EQ(header->GetLastSheet(1), c.last);
            EXPECT_EQ(note->GetLastSheet(1), 0);
            EXPECT_EQ(below->GetSheet(1), c.last);
            EXPECT_NEAR(below->GetTop(1), c.run.bottom, 1e-12);
            EXPECT_EQ(LastSheet(list, 1), c.last);
        }
        // One call over two passes: the second layout reuses the first's run rather than asking
        // again.
        ASSERT_EQ(runner->asked.size(), 1u);
        EXPECT_NEAR(runner->asked[0].first, 0.21, 1e-12);
        EXPECT_NEAR(runner->asked[0].second, 0.11, 1e-12);
        // Each sheet draws the header, the runner its own sheet's part, the rest on theirs;
        // a runner's further sheets start below the header.
        for (int sheet = 1; sheet <= c.last + 1; ++sheet) {
            // Every entry is a CProbeComponent or a subclass, so the cast holds.
            for (const auto& p : list)
                static_cast<CProbeComponent*>(p.get())->drawn.clear();
            RenderPage(dc, list, 1, Page, sheet, {});
            EXPECT_EQ(header->drawn.size(), 1u);
            EXPECT_EQ(note->drawn.size(), sheet == 1 ? 1u : 0u);
            ASSERT_EQ(runner->drawn.size(), sheet > c.first ? 1u : 0u) << sheet;
            if (sheet > c.first) {
                EXPECT_EQ(runner->drawn[0].printPage, sheet - c.first);
            }
            EXPECT_EQ(below->drawn.size(), sheet == c.last + 1 ? 1u : 0u);
        }
        // On a continuing sheet the runner's rectangle starts 0.11 × 1000 = 110 down, below the
        // repeated header; on its first sheet it starts at its first top, such as 0.21 → 210.
        EXPECT_EQ(runner->GetSheetRect(1, Page, 2).top, 110);
        EXPECT_EQ(runner->GetSheetRect(1, Page, 1).top, static_cast<int>(1000 * c.top));
    }
}

TEST(LayoutComponents, AComponentMovedToTheNextSheetGoesUnderTheRepeatedHeader)
{
    // A header of 0.1 and a block to 0.7; what follows does not fit below them on paper.
    struct Case {
        double top, answer;  // the mover's top (-1: below the block) and height
        int sheet;           // its sheet
        double placedTop, placedBottom;
        const char* why;
    };
    // After the header (0..0.1) and the block (0.1..0.7), a mover of 0.5 would end at 1.2. It
    // moves to sheet 1 at 0.11 and ends at 0.61. One of 0.95 would end at 1.06, so it is cut to
    // 1.0. A mover already at 0.11 gains nothing by moving and stays on sheet 0, cut at 1.0.
    const Case cases[] = {
        {-1.0, 0.5, 1, 0.11, 0.61, "on the next sheet, under the header repeated there"},
        {-1.0, 0.95, 1, 0.11, 1.0, "taller than the room under the header: what is left of the sheet"},
        {0.11, 0.95, 0, 0.11, 1.0, "right under the header already: nothing to gain, it keeps what fits"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::vector<std::unique_ptr<CViewComponent>> list;
        auto add = [&](auto component, double top, double bottom) {
            auto* raw = component.get();
            raw->SetLayout(0, top, 0.0, bottom, 1.0);
            raw->SetLayout(1, top, 0.0, bottom, 1.0);
            list.push_back(std::move(component));
            return raw;
        };
        CHeaderProbe* header = add(std::make_unique<CHeaderProbe>(0.1), 0.0, 0.0);
        // The block is only needed when the mover's top says "below the previous".
        const bool block = c.top < 0.0;
        if (block)
            add(std::make_unique<CProbeComponent>(), -1.0, 0.7);
        CProbeComponent* mover = add(std::make_unique<CProbeComponent>(c.answer), c.top, 0.0);
        CRecordingDrawContext dc(DeviceKind::Printer);
        for (int pass = 0; pass < 2; ++pass) {
            LayoutComponents(dc, list, 1, Page);
            EXPECT_EQ(mover->GetSheet(1), c.sheet);
            EXPECT_NEAR(mover->GetTop(1), c.placedTop, 1e-12);
            EXPECT_NEAR(mover->GetBottom(1), c.placedBottom, 1e-12);
            EXPECT_EQ(header->GetLastSheet(1), c.sheet);
            EXPECT_EQ(LastSheet(list, 1), c.sheet);
        }
        // The header on every sheet, the mover on its own.
        for (int sheet = 1; sheet <= c.sheet + 1; ++sheet) {
            header->drawn.clear();
            mover->drawn.clear();
            RenderPage(dc, list, 1, Page, sheet, {});
            EXPECT_EQ(header->drawn.size(), 1u) << sheet;
            EXPECT_EQ(mover->drawn.size(), sheet == c.sheet + 1 ? 1u : 0u) << sheet;
        }
        // The screen page grows below instead.
        LayoutComponents(dc, list, 0, Page);
        // On the screen the page grows downward, so the mover stays on sheet 0.
        EXPECT_EQ(mover->GetSheet(0), 0);
    }
}

TEST(LayoutComponents, ANegativeTopStartsBelowOrBesideThePreviousComponent)
{
    Page_ page;
    page.Add(0.1, 0.0, 0.4, 0.5);
    // At left 0, below starts at the previous component's bottom, 0.4. At left 0.5, beside starts
    // at the top of below, also 0.4.
    CProbeComponent& below = page.Add(-1.0, 0.0, 0.7);
    CProbeComponent& beside = page.Add(-1.0, 0.5, 0.9);
    CRecordingDrawContext dc;
    const double running = LayoutComponents(dc, page.list, 0, Page);

    EXPECT_DOUBLE_EQ(below.GetTop(0), 0.4);   // the previous component's bottom
    EXPECT_DOUBLE_EQ(below.GetBottom(0), 0.7);
    EXPECT_DOUBLE_EQ(beside.GetTop(0), 0.4);  // beside "below": its top
    // The running bottom is the last component's bottom, 0.9.
    EXPECT_DOUBLE_EQ(running, 0.9);
    EXPECT_TRUE(below.heightAsked.empty());
    // The print fractions are not touched by a screen layout.
    EXPECT_DOUBLE_EQ(below.GetTop(1), -1.0);
}

TEST(LayoutComponents, AnAutoSizedComponentIsMovedBelowTheRunningBottom)
{
    struct Case {
        double top, left, answer;
        double expectedTop, expectedBottom;
        const char* why;
    };
    // The running bottom is 0.6 when the sized component is asked. At top 0.5 it overlaps, so it
    // shifts by 0.6 − 0.5 + 0.01 = 0.11 to 0.61 and keeps its answered height. A top of -1 starts
    // exactly at 0.6 with no gap.
    const Case cases[] = {
        {0.5, 0.0, 0.2, 0.5 + (0.6 - 0.5 + 0.01), 0.5 + 0.2 + (0.6 - 0.5 + 0.01), "overlap: moved to 0.61"},
        {0.5, 0.0, 0.6, 0.5 + (0.6 - 0.5 + 0.01), 0.5 + 0.6 + (0.6 - 0.5 + 0.01),
         "moved: it keeps its height below the page (the screen page grows)"},
        {-1.0, 0.0, 0.6, 0.6, 1.2, "below the previous: starts exactly at 0.6, not moved, not capped"},
        {0.7, 0.0, 0.2, 0.7, 0.9, "already below: not moved"},
    };
    for (const Case& c : cases) {
        Page_ page;
        page.Add(0.0, 0.0, 0.6);
        CProbeComponent& sized = page.Add(c.top, c.left, 0.0, 1.0, c.answer);
        CRecordingDrawContext dc;
        const double running = LayoutComponents(dc, page.list, 0, Page);
        ASSERT_EQ(sized.heightAsked.size(), 1u) << c.why;
        EXPECT_DOUBLE_EQ(sized.heightAsked[0], 0.6) << c.why;
        EXPECT_DOUBLE_EQ(sized.GetTop(0), c.expectedTop) << c.why;
        EXPECT_DOUBLE_EQ(sized.GetBottom(0), c.expectedBottom) << c.why;
        EXPECT_DOUBLE_EQ(running, c.expectedBottom) << c.why;
    }
}

TEST(LayoutComponents, TheRunningBottomIsTheLastComponentsBottomAndMayPassThePage)
{
    {
        Page_ page;
        page.Add(0.0, 0.0, 0.2);
        page.Add(0.2, 0.0, 1.3);
        CRecordingDrawContext dc;
        EXPECT_DOUBLE_EQ(LayoutComponents(dc, page.list, 0, Page), 1.3);
    }
    {
        // Not the largest bottom so far: a later, higher component sets it.
        Page_ page;
        // After 0..0.8 comes a component ending at 0.3, so the running bottom drops to 0.3. The
        // sized one at 0.2 then moves to 0.31 and ends at 0.41.
        page.Add(0.0, 0.0, 0.8);
        page.Add(0.1, 0.5, 0.3);
        CProbeComponent& sized = page.Add(0.2, 0.0, 0.0, 1.0, 0.1);
        CRecordingDrawContext dc;
        EXPECT_DOUBLE_EQ(LayoutComponents(dc, page.list, 0, Page), 0.2 + 0.1 + (0.3 - 0.2 + 0.01));
        EXPECT_DOUBLE_EQ(sized.heightAsked.at(0), 0.3);
    }
    {
        // An auto-sized component that ends below the page: the screen page grows; on
        // paper it is not cut but starts the next sheet.
        Page_ page;
        page.Add(0.0, 0.0, 0.5);
        // On the screen, 0.5 + 0.8 = 1.3 on sheet 0. On paper it does not fit below 0.5, so it
        // starts sheet 1 at 0.0, with no header here, and the layout returns 0.8.
        CProbeComponent& tall = page.Add(-1.0, 0.0, 0.0, 1.0, 0.8);
        CRecordingDrawContext dc;
        EXPECT_DOUBLE_EQ(LayoutComponents(dc, page.list, 0, Page), 1.3);
        EXPECT_EQ(tall.GetSheet(0), 0);
        EXPECT_DOUBLE_EQ(LayoutComponents(dc, page.list, 1, Page), 0.8);
        EXPECT_EQ(tall.GetSheet(1), 1);
        EXPECT_DOUBLE_EQ(tall.GetTop(1), 0.0);
        EXPECT_EQ(LastSheet(page.list, 1), 1);
    }
    {
        // Taller than a sheet: printed from where it stands, cut at the sheet's bottom.
        Page_ page;
        page.Add(0.0, 0.0, 0.5);
        // A height of 1.2 exceeds a whole sheet, so moving it gains nothing: it stays on sheet 0
        // and the running bottom is cut to 1.0.
        CProbeComponent& huge = page.Add(-1.0, 0.0, 0.0, 1.0, 1.2);
        CRecordingDrawContext dc;
        EXPECT_DOUBLE_EQ(LayoutComponents(dc, page.list, 1, Page), 1.0);
        EXPECT_EQ(huge.GetSheet(1), 0);
    }
}

TEST(LayoutComponents, AComponentWithoutHeightIsReportedOnceAndKeepsItsPlace)
{
    // Collects the messages shown during this test, checked at its end.
    CaptureSink sink;
    Page_ page;
    page.Add(0.0, 0.0, 0.3);
    // Bottom equal to top and no height answer: across three passes it is asked each time with the
    // running bottom 0.3, but reported only once.
    CProbeComponent& silent = page.Add(0.4, 0.0, 0.4);
    CProbeComponent& next = page.Add(-1.0, 0.0, 0.9);
    CRecordingDrawContext dc;

    for (int pass = 0; pass < 3; ++pass) {
        EXPECT_DOUBLE_EQ(LayoutComponents(dc, page.list, 0, Page), 0.9);
        EXPECT_DOUBLE_EQ(silent.heightAsked.back(), 0.3); // running bottom unchanged by it
    }
    EXPECT_EQ(silent.heightAsked.size(), 3u);
    EXPECT_DOUBLE_EQ(silent.GetTop(0), 0.4);
    EXPECT_DOUBLE_EQ(silent.GetBottom(0), 0.4);
    // The next component still counts it as the previous one.
    EXPECT_DOUBLE_EQ(next.GetTop(0), 0.4);

    ASSERT_EQ(sink.Ids(), std::vector<int>{10137});
    // The message names the component by its 1-based place in the list, the second here.
    EXPECT_NE(sink.shown[0].text.find("component 2"), std::string::npos) << sink.shown[0].text;
}

TEST(LayoutComponents, AFirstComponentWithANegativeTopStartsAtThePageTop)
{
    Page_ page;
    // There is no previous component, so a negative top falls back to 0.
    CProbeComponent& first = page.Add(-1.0, 0.0, 0.25);
    CRecordingDrawContext dc;
    EXPECT_DOUBLE_EQ(LayoutComponents(dc, page.list, 0, Page), 0.25);
    EXPECT_DOUBLE_EQ(first.GetTop(0), 0.0);
}

TEST(RenderPage, EachComponentDrawsClippedToItsRectangleFromTheEntryState)
{
    Page_ page;
    CProbeComponent& a = page.Add(0.0, 0.0, 0.5, 0.5);
    a.scribble = true;
    CProbeComponent& b = page.Add(0.5, 0.25, 1.0, 0.75);
    CRecordingDrawContext dc;
    dc.SetTextColor(0x123456);

    // The last argument offsets the page coordinates. Component a spans 0..400 by 0..500, so minus
    // {10, 20} its clip is −10, −20, 390, 480. Component b spans 0.25..0.75 by 0.5..1.0, giving
    // 190, 480, 590, 980. Not ready, since no probe asks for automatic output; the running bottom
    // is b's 1.0.
    const PageRenderResult result = RenderPage(dc, page.list, 1, Page, 3, {10, 20});
    EXPECT_FALSE(result.ready);
    EXPECT_DOUBLE_EQ(result.runningBottom, 1.0);

    ASSERT_EQ(a.drawn.size(), 1u);
    ASSERT_EQ(b.drawn.size(), 1u);
    EXPECT_EQ(a.drawn[0].index, 1);
    EXPECT_EQ(a.drawn[0].printPage, 3);
    EXPECT_EQ(a.drawn[0].page, Page);
    EXPECT_EQ(a.drawn[0].state.clip, (DrawRect{-10, -20, 390, 480}));
    EXPECT_EQ(b.drawn[0].state.clip, (DrawRect{190, 480, 590, 980}));
    // What a changed stays with a: b starts from the state on entry.
    EXPECT_EQ(b.drawn[0].state.textColor, 0x123456u);
    EXPECT_EQ(b.drawn[0].state.pen, CDrawPen{});
    for (const DrawCall& line : dc.Of(DrawCall::Line))
        EXPECT_EQ(line.state.clip, (DrawRect{-10, -20, 390, 480}));
    // After the page, the clip is gone and the entry text colour is back.
    EXPECT_FALSE(dc.GetState().clip.has_value());
    EXPECT_EQ(dc.GetState().textColor, 0x123456u);
}

TEST(RenderPage, APageIsReadyWhenAnyComponentAsksForAutomaticOutput)
{
    std::vector<std::unique_ptr<CViewComponent>> list;
    list.push_back(std::make_unique<CProbeComponent>(0.0, false));
    // The second constructor argument makes this probe ask for automatic output; removing it makes
    // the page not ready.
    list.push_back(std::make_unique<CProbeComponent>(0.0, true));
    list.push_back(std::make_unique<CProbeComponent>(0.0, false));
    for (auto& c : list)
        c->SetLayout(0, 0.0, 0.0, 0.1, 1.0);
    CRecordingDrawContext dc;
    EXPECT_TRUE(RenderPage(dc, list, 0, Page, 1, {}).ready);
    list.erase(list.begin() + 1);
    EXPECT_FALSE(RenderPage(dc, list, 0, Page, 1, {}).ready);
}

}  // namespace layout_test
