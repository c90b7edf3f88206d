/*
 * Lists the commands of the view's File and View menus in menu order. Each entry holds an id, the
 * menu text with its mnemonic, the menu, and two flags. IsViewCommand searches the list linearly.
 */
#include "app/shell/ViewCommands.h"

#include <array>

namespace {
// The first flag is set on the entry that opens each run of related commands: Previous Page, Label
// Mode 0, Plot Mode 0, Clear Marks, Plot Parameters and File Properties. The second flag is set
// only on the six label and plot modes.
constexpr std::array<ViewCommand, 27> kViewCommands{{
    {57607, "&Print...", ViewMenu::File, false, false},
    {57609, "Print Pre&view", ViewMenu::File, false, false},
    {22829, "PDF of This &Page", ViewMenu::File, false, false},
    {22818, "Zoom &In", ViewMenu::View, false, false},
    {22819, "Zoom &Out", ViewMenu::View, false, false},
    {22782, "&Reset Zoom", ViewMenu::View, false, false},
    {22811, "Pre&vious Page", ViewMenu::View, true, false},
    {22810, "&Next Page", ViewMenu::View, false, false},
    {22787, "Label Mode &0", ViewMenu::View, true, true},
    {22788, "Label Mode &1", ViewMenu::View, false, true},
    {22789, "Label Mode &2", ViewMenu::View, false, true},
    {22806, "Plot Mode 0", ViewMenu::View, true, true},
    {22804, "Plot Mode 1", ViewMenu::View, false, true},
    {22805, "Plot Mode 2", ViewMenu::View, false, true},
    {22779, "&Clear Marks", ViewMenu::View, true, false},
    {22780, "Mark &End Points", ViewMenu::View, false, false},
    {22781, "Mark Cir&cles", ViewMenu::View, false, false},
    {22786, "Mark Co&mpensation", ViewMenu::View, false, false},
    {22820, "Mark &Leading-Edge Radius", ViewMenu::View, false, false},
    {22821, "Mark &Trailing-Edge Radius", ViewMenu::View, false, false},
    {22790, "Plot &Parameters...", ViewMenu::View, true, false},
    {22827, "Thic&kness Index...", ViewMenu::View, false, false},
    {22802, "&Form-Plot Page", ViewMenu::View, false, false},
    {22832, "&Alignment Page", ViewMenu::View, false, false},
    {22807, "File Propert&ies...", ViewMenu::View, true, false},
    {22793, "&Write Result Files", ViewMenu::View, false, false},
    {22809, "Write &Display List", ViewMenu::View, false, false},
}};
}  // namespace

std::span<const ViewCommand> ViewCommands()
{
    return kViewCommands;
}

// Returns false for any id not in the list, and true on the first match.
bool IsViewCommand(int id)
{
    for (const ViewCommand& c : ViewCommands())
        if (c.id == id)
            return true;
    return false;
}
