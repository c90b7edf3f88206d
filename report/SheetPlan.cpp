/*
 * Applies the break rule to blocks and records each sheet's start by running the component's
 * walker once per sheet. Each call gets the start that the previous call returned.
 */
#include "report/SheetPlan.h"

#include <algorithm>

BlockPlace PlaceBlock(const SheetBreaks& breaks, bool firstOnSheet, int fitBottom, int firstLineBottom, int pitch,
                      int lines)
{
    if (!breaks.on || fitBottom <= breaks.bottom)
        return {false, lines};
    if (!firstOnSheet)
        return {true, 0};
    // Example: bottom 1000, first line bottom 940 and pitch 20 give 60 / 20 + 1 = 4 lines. A first
    // line already below the bottom, or a pitch of 0, gives 0, which is raised to 1 next.
    int fit = pitch > 0 && firstLineBottom <= breaks.bottom ? (breaks.bottom - firstLineBottom) / pitch + 1 : 0;
    // Every sheet lists something, so the plan always ends.
    fit = std::max(fit, 1);
    return {false, std::min(fit, lines)};
}

int CSheetPlan::Build(const SheetPlanKey& key, const Walker& walker)
{
    // A plan already built for an equal key is returned without walking again.
    if (IsFor(key))
        return GetSheetCount();
    m_key = key;
    m_built = true;
    m_starts.clear();
    std::optional<SheetStart> start = SheetStart{};
    while (start && static_cast<int>(m_starts.size()) < kMaxSheets) {
        m_starts.push_back(*start);
        // The walker gets the 1-based number of the sheet just recorded and that sheet's start.
        const std::optional<SheetStart> next = walker(static_cast<int>(m_starts.size()), *start);
        // A sheet that moved nothing on would repeat for ever.
        if (next && *next == *start)
            break;
        start = next;
    }
    return GetSheetCount();
}

bool CSheetPlan::GetStart(int sheet, SheetStart& start) const
{
    if (sheet < 1 || sheet > GetSheetCount())
        return false;
    start = m_starts[static_cast<size_t>(sheet - 1)];
    return true;
}
