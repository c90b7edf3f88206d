#pragma once
// The tool commands of the main frame, in the order of the Tools menu: id, menu text,
// password gate and handler. A command without a handler stays disabled; the issue
// that builds a command sets its handler in the table of ToolCommands.cpp, one line.
// The frame asks the gate (PasswordGate.h) before a gated handler runs.
#include <span>

class CMainFrame;

using ToolHandler = void (*)(CMainFrame& frame);

struct ToolCommand {
    int id;
    const char* text;  // menu text
    bool gated;
    ToolHandler handler;  // null: not built yet, disabled
};

std::span<const ToolCommand> ToolCommands();
const ToolCommand* FindToolCommand(int id);
