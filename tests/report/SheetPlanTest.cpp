// The break rule of a block on a sheet, and a plan that stops on a walker making no way.
#include <gtest/gtest.h>

#include "report/SheetPlan.h"

namespace sheet_plan_test {

namespace {

// The cases read the second field of SheetBreaks as the sheet's bottom, 100 here. Case four traces
// the first-block rule: line bottoms run 20, 30, …, 100, and those ending at or above 100 number
// nine. With breaks off, all 40 lines stay regardless of fitBottom.
TEST(SheetPlan, PlaceBlock)
{
    struct Case {
        SheetBreaks breaks;
        bool first;
        int fitBottom, firstLineBottom, pitch, lines;
        BlockPlace expected;
        const char* why;
    };
    const Case cases[] = {
        {{false, 100}, false, 5000, 120, 10, 40, {false, 40}, "no breaks: everything here"},
        {{true, 100}, false, 100, 20, 10, 8, {false, 8}, "ends on the bottom: fits"},
        {{true, 100}, false, 101, 20, 10, 8, {true, 0}, "a later block moves on whole"},
        {{true, 100}, true, 300, 20, 10, 28, {false, 9}, "first block: the lines ending above the bottom"},
        {{true, 100}, true, 300, 120, 10, 28, {false, 1}, "first block: at least one line"},
        {{true, 100}, true, 300, 20, 10, 0, {false, 0}, "a block without lines"},
    };
    for (const Case& c : cases) {
        const BlockPlace p = PlaceBlock(c.breaks, c.first, c.fitBottom, c.firstLineBottom, c.pitch, c.lines);
        EXPECT_EQ(p.movesOn, c.expected.movesOn) << c.why;
        EXPECT_EQ(p.lines, c.expected.lines) << c.why;
    }
}

TEST(SheetPlan, BuildsOncePerKeyAndStopsAWalkerMakingNoWay)
{
    CSheetPlan plan;
    int calls = 0;
    const auto threeSheets = [&](int sheet, const SheetStart&) -> std::optional<SheetStart> {
        ++calls;
        // Called with sheet n, the walker returns the start of sheet n + 1 while n is below 3, so
        // calls for sheets 1, 2 and 3 give three sheets.
        return sheet < 3 ? std::optional<SheetStart>(SheetStart{sheet * 4, 0}) : std::nullopt;
    };
    const SheetPlanKey key{DeviceKind::Printer, {0, 0, 100, 100}, {5, 9}};
    EXPECT_EQ(plan.Build(key, threeSheets), 3);
    // The second Build with the same key returns the stored count without walking again, which the
    // count of three calls checks.
    EXPECT_EQ(plan.Build(key, threeSheets), 3);
    EXPECT_EQ(calls, 3);
    SheetStart s;
    ASSERT_TRUE(plan.GetStart(3, s));
    // Sheet 3 starts where the walker left it when called with sheet 2, at {2 * 4, 0}.
    EXPECT_EQ(s, (SheetStart{8, 0}));
    // Sheets are numbered from 1, so both 0 and one past the count are refused.
    EXPECT_FALSE(plan.GetStart(4, s));
    EXPECT_FALSE(plan.GetStart(0, s));

    SheetPlanKey other = key;
    // Changing the cell height makes a different key, so the next Build walks afresh instead of
    // reusing the three sheets.
    other.cell.cy = 10;
    const auto stuck = [](int, const SheetStart& start) -> std::optional<SheetStart> { return start; };
    // A walker returning the start it was given makes no way, and the plan stops after the first
    // sheet instead of looping.
    EXPECT_EQ(plan.Build(other, stuck), 1);
}

} // namespace

}  // namespace sheet_plan_test
