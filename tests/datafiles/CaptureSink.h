#pragma once
// A message sink for tests: installed for its lifetime, it keeps every message
// and status text instead of showing them, and never blocks.
#include <string>
#include <vector>

#include "platform/Messages.h"

class CaptureSink : public IMessageSink {
public:
    struct Shown {
        int id;
        std::string text;
        MessageKind kind;
    };

    CaptureSink() : m_previous(SetMessageSink(this)) {}
    ~CaptureSink() override { SetMessageSink(m_previous); }
    CaptureSink(const CaptureSink&) = delete;
    CaptureSink& operator=(const CaptureSink&) = delete;

    void ShowMessage(int id, const std::string& text, MessageKind kind) override { shown.push_back({id, text, kind}); }
    void SetStatusText(const std::string& text) override { status.push_back(text); }

    bool Has(int id) const
    {
        for (const Shown& s : shown)
            if (s.id == id)
                return true;
        return false;
    }
    std::vector<int> Ids() const
    {
        std::vector<int> ids;
        for (const Shown& s : shown)
            ids.push_back(s.id);
        return ids;
    }

    std::vector<Shown> shown;
    std::vector<std::string> status;

private:
    IMessageSink* m_previous;
};
