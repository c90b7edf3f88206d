#pragma once
// The sheet plan of a report component that runs over several printed sheets (the CMM
// report, the point exceptions): for every sheet, the block its listing starts with and
// the line of that block. A block is a section row, a calculation, or a row of points;
// the trailing lines (DIMENSION lines, the closing count) count as one block after the
// last. The component's own sheet walker decides the breaks; the plan runs it without
// drawing from the first sheet on, so the page count and every sheet drawn alone (in any
// order, again in a preview, or from a page range) agree with printing in order.
//
// The plan belongs to one rectangle, one character cell and one kind of device: it is
// built again when any of them differs.
#include <functional>
#include <optional>
#include <vector>

#include "report/DrawContext.h"

struct SheetStart {
    int block = 0; // first block listed on the sheet
    int line = 0;  // first line of that block (above 0: the block began on an earlier sheet)
    bool operator==(const SheetStart&) const = default;
};

// What a plan was built for.
struct SheetPlanKey {
    DeviceKind kind = DeviceKind::Printer;
    DrawRect rect;
    DrawSize cell;
    bool operator==(const SheetPlanKey&) const = default;
};

// The bottom a sheet's listing must not pass; breaks off: the screen lists everything.
struct SheetBreaks {
    bool on = false;
    int bottom = 0;
};

// How much of a block goes on the current sheet.
struct BlockPlace {
    bool movesOn = false; // the whole block goes to the next sheet
    int lines = 0;        // lines of the block listed on this sheet
};

// The break rule every sheet walker applies to a block, lines [0, lines) of which are
// still to come (line 0 being the first line not yet listed):
//   fitBottom       where the rest of the block ends by the component's fit test;
//   firstLineBottom the bottom of the first line still to come; pitch the line pitch;
//   firstOnSheet    nothing has been listed on this sheet yet.
// Without breaks, or when it fits, the whole rest goes here. A block after the first of
// a sheet moves on whole. The first block of a sheet, taller than what is left, lists the
// lines that end above the bottom (at least one) and continues on the next sheet.
BlockPlace PlaceBlock(const SheetBreaks& breaks, bool firstOnSheet, int fitBottom, int firstLineBottom, int pitch,
                      int lines);

class CSheetPlan {
public:
    // Lays one sheet from its start: the next sheet's start, or none when the listing
    // ends on this sheet.
    using Walker = std::function<std::optional<SheetStart>(int sheet, const SheetStart& start)>;

    // Builds the plan unless it was built for the key already; returns the sheet count.
    int Build(const SheetPlanKey& key, const Walker& walker);
    bool IsFor(const SheetPlanKey& key) const { return m_built && m_key == key; }
    int GetSheetCount() const { return static_cast<int>(m_starts.size()); }
    // Start of sheet (counted from 1); false for a sheet outside the plan.
    bool GetStart(int sheet, SheetStart& start) const;
    void Clear() { m_built = false; m_starts.clear(); }

    // A walker that never ends the listing cannot hold the printer: the plan stops here.
    static constexpr int kMaxSheets = 10000;

private:
    bool m_built = false;
    SheetPlanKey m_key;
    std::vector<SheetStart> m_starts;
};
