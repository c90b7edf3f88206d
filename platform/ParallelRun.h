#pragma once
// A plain pool for independent pieces of work: RunInOrder hands the items
// 0 .. count-1 to worker threads and finishes each on the calling thread in
// item order, as soon as it and every item before it are done. With one thread
// nothing is started: each item is worked and finished in turn on the caller,
// which is the serial run exactly.
//
// CMessageLog keeps what a worker says about one item (messages, status texts,
// trace lines) so that the finishing step can say it in item order.
#include <functional>
#include <string>
#include <vector>

#include "platform/Messages.h"

// The number of worker threads a run uses: SORVI_THREADS when it holds a
// positive number, else `setting` when positive, else one per core the process
// may run on.
int ChooseThreadCount(int setting);

// Works every item with work(i) on up to `threads` threads, then finish(i) on the
// calling thread in order. finish returning false stops the run: no item is
// started after it and its value is returned once the running ones are done.
bool RunInOrder(int count, int threads, const std::function<void(int)>& work,
                const std::function<bool(int)>& finish);

class CMessageLog {
public:
    enum class Kind { Message, Status, Trace };
    struct Entry {
        Kind kind = Kind::Message;
        int id = 0;
        MessageKind messageKind = MessageKind::Error;
        std::string text;
    };

    void Add(Entry entry) { m_entries.push_back(std::move(entry)); }
    bool IsEmpty() const { return m_entries.empty(); }
    // The error a step failed with (message number and text); the last one set holds.
    void SetError(int id, std::string text)
    {
        m_errorId = id;
        m_errorText = std::move(text);
    }
    bool HasError() const { return m_errorId != 0 || !m_errorText.empty(); }
    int GetErrorId() const { return m_errorId; }
    const std::string& GetErrorText() const { return m_errorText; }
    // Says every entry, in the order kept, through the sink of the calling thread;
    // trace lines go to `trace`; on a thread under a capture, into that thread's
    // log instead. The log is empty afterwards.
    void Replay(const std::function<void(const std::string&)>& trace);

private:
    std::vector<Entry> m_entries;
    int m_errorId = 0;
    std::string m_errorText;
};

// While it lives, what this thread says goes into the log instead of the sink.
class CMessageCapture {
public:
    explicit CMessageCapture(CMessageLog& log);
    ~CMessageCapture();
    CMessageCapture(const CMessageCapture&) = delete;
    CMessageCapture& operator=(const CMessageCapture&) = delete;

private:
    CMessageLog* m_previous;
};

// The log this thread says things into, or null when it talks to the sink.
CMessageLog* GetCapturedLog();
