#pragma once
// Numbered message texts (the message table, resources/language.txt beside the
// program) and the sink that shows them. The computing core reports through the
// sink; the GUI shows a message box, batch runs and tests log and never block.
#include <initializer_list>
#include <string>
#include <string_view>

// Loads the table; false when the file is missing or unreadable.
bool LoadMessageTable(const std::string& path);
// Loads "language.txt" from the program folder.
bool LoadDefaultMessageTable();
bool IsMessageTableLoaded();
// The file the table in use was loaded from; empty while none is loaded.
std::string GetMessageTablePath();

// The text of message id with %1..%9 replaced by the arguments in order.
// An unknown number gives "Message <id>" followed by the arguments.
std::string FormatMessage(int id, std::initializer_list<std::string_view> args = {});

enum class MessageKind { Error, Warning, Information };

class IMessageSink {
public:
    virtual ~IMessageSink() = default;
    virtual void ShowMessage(int id, const std::string& text, MessageKind kind) = 0;
    // The first pane of the status bar; batch runs ignore or log it.
    virtual void SetStatusText(const std::string& text) = 0;
};

// The active sink (never null): by default one that writes to standard error.
IMessageSink& GetMessageSink();
// Installs a sink (null restores the default); returns the previous one.
IMessageSink* SetMessageSink(IMessageSink* sink);

// Formats message id and hands it to the sink; returns the text shown.
std::string ShowMessage(int id, std::initializer_list<std::string_view> args = {},
                        MessageKind kind = MessageKind::Error);
void SetStatusText(const std::string& text);
