#pragma once
// The commands of the hosted views (report page view, math-file view) as the frame's
// menus and toolbar show them. The frame asks the active view whether it handles a
// command, whether it is enabled and checked, and sends it there; a command that the
// active view does not handle is disabled.
#include <span>

enum class ViewMenu { File, View };

struct ViewCommand {
    int id;
    const char* text;
    ViewMenu menu;
    bool separatorBefore;
    bool checkable;
};

std::span<const ViewCommand> ViewCommands();
bool IsViewCommand(int id);
