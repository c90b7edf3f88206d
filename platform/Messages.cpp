/*
 * Holds one process-wide message table and turns message numbers into text, filling in %1..%9 from
 * the arguments. The table is loaded from lines of the form "number<TAB>text". ShowMessage and
 * SetStatusText send their text into the calling thread's captured log when a capture is active.
 * Otherwise they send it to the installed sink, which by default writes to standard error. A load
 * replaces the table only after the whole file has been read without failure, so a failed load
 * leaves the previous table in use.
 */
#include "platform/Messages.h"

#include <cstdio>
#include <map>
#include <vector>

#include "platform/Folders.h"
#include "platform/NumberText.h"
#include "platform/ParallelRun.h"
#include "platform/TextFile.h"

namespace {

// The loaded flag and the path are set only by a load that succeeds.
struct MessageTable {
    bool loaded = false;
    std::map<int, std::string> texts;
    std::string path;
};

MessageTable& Table()
{
    static MessageTable table;
    return table;
}

std::string Unescape(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            char n = text[i + 1];
            if (n == 'n') { out.push_back('\n'); ++i; continue; }
            if (n == 't') { out.push_back('\t'); ++i; continue; }
            if (n == '\\') { out.push_back('\\'); ++i; continue; }
        }
        out.push_back(text[i]);
    }
    return out;
}

class StderrSink : public IMessageSink {
public:
    void ShowMessage(int id, const std::string& text, MessageKind kind) override
    {
        const char* what = kind == MessageKind::Error     ? "error"
                           : kind == MessageKind::Warning ? "warning"
                                                          : "note";
        std::fprintf(stderr, "sorvi: %s %d: %s\n", what, id, text.c_str());
    }
    void SetStatusText(const std::string&) override {}
};

StderrSink g_defaultSink;
IMessageSink* g_sink = &g_defaultSink;

}  // namespace

bool LoadMessageTable(const std::string& path)
{
    CTextFile file;
    if (!file.Open(path, CTextFile::Mode::Read))
        return false;
    // The lines are gathered into a local map first, so a read failure part way through leaves the
    // table in use untouched. When an id appears twice, the later line wins.
    std::map<int, std::string> texts;
    std::string line;
    while (file.ReadString(line)) {
        if (line.empty() || line[0] == '#')
            continue;
        // A line without a tab, or without a number before it, is skipped. ScanInt ignores text
        // after the digits, so a key written "12a" counts as 12.
        size_t tab = line.find('\t');
        int id = 0;
        if (tab == std::string::npos || !ScanInt(std::string_view(line).substr(0, tab), id))
            continue;
        texts[id] = Unescape(std::string_view(line).substr(tab + 1));
    }
    if (file.Failed())
        return false;
    Table().texts = std::move(texts);
    Table().loaded = true;
    Table().path = path;
    return true;
}

bool LoadDefaultMessageTable() { return LoadMessageTable(GetProgramFolder() + "language.txt"); }

bool IsMessageTableLoaded() { return Table().loaded; }

std::string GetMessageTablePath() { return Table().path; }

std::string FormatMessage(int id, std::initializer_list<std::string_view> args)
{
    const auto& texts = Table().texts;
    auto it = texts.find(id);
    std::vector<std::string_view> a(args);
    if (it == texts.end()) {
        // For an unknown id, 5 with the arguments "a" and "b" gives "Message 5 a b".
        std::string s = FormatText("Message %d", id);
        for (auto arg : a) {
            s += ' ';
            s += arg;
        }
        return s;
    }
    // Arguments are put in as they are: their own text is never read as placeholders.
    const std::string& text = it->second;
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A placeholder is a single digit, so "%12" is argument 1 followed by "2". A placeholder
        // past the last argument is dropped, while "%0" and "%%" are copied as written.
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            size_t k = static_cast<size_t>(text[i + 1] - '1');
            if (k < a.size())
                out += a[k];
            ++i;
            continue;
        }
        out.push_back(text[i]);
    }
    return out;
}

IMessageSink& GetMessageSink() { return *g_sink; }

IMessageSink* SetMessageSink(IMessageSink* sink)
{
    // Null is returned while the default sink is active, so passing the returned value back
    // restores the state that was in place before.
    IMessageSink* old = g_sink == &g_defaultSink ? nullptr : g_sink;
    g_sink = sink ? sink : &g_defaultSink;
    return old;
}

std::string ShowMessage(int id, std::initializer_list<std::string_view> args, MessageKind kind)
{
    std::string text = FormatMessage(id, args);
    // Captured text is not shown here; it is shown only when the log is replayed.
    if (CMessageLog* log = GetCapturedLog())
        log->Add({CMessageLog::Kind::Message, id, kind, text});
    else
        g_sink->ShowMessage(id, text, kind);
    return text;
}

void SetStatusText(const std::string& text)
{
    if (CMessageLog* log = GetCapturedLog())
        log->Add({CMessageLog::Kind::Status, 0, MessageKind::Information, text});
    else
        g_sink->SetStatusText(text);
}
