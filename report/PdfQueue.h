#pragma once
// CPdfQueue: the PDF outputs of the whole program, one at a time. There is one PDF job
// (GetPdfJob) for the process, and an output holds it from its start to its end across
// the posted commands between its pages: a report's PDF going from page view to page
// view, one page's own PDF, a math file's PDF over its section views. A request made
// while an output is under way, or while earlier requests wait, waits its turn; the
// requests start in the order they came, each once the output before it has ended.
// A report opened with AutoPDF on asks for the turn of its report PDF as it opens, since
// that PDF is decided only once all its pages are open: what is asked after it follows it.
//
// Owners and requesters: an output belongs to a document (the owner: a report or a math
// file), which holds the queue while the output runs; the requester is who asked (a page
// window, or the document itself), whose waiting requests go when it goes (Forget). A
// second request of the same kind from one requester while the first waits is the same
// request.
//
// Each request and each output under way knows the PDF it writes (its file name; empty
// when there is none), so that a PDF asked for and not yet written can be named: in the
// question before the program ends, and when its document or window goes without it.
//
// Every output that starts ends (Ended), written, failed or dropped with its window, so
// that the next one always starts. Starts run on the user-interface thread only; a start
// prepares its output and posts its first command (an output that runs and ends within
// its start, as a view without a frame runs it, is allowed for).
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

enum class PdfRequestKind {
    Page,          // a page's own PDF (PDF of This Page)
    Document,      // the PDF of a whole document (the frame's PDF command)
    ReportToCome,  // the report PDF of a report opening with AutoPDF on
};

class CPdfQueue {
public:
    // Starts a request's output once its turn has come: true when the output is under
    // way from then on (it calls Ended at its end), false when there turned out to be
    // nothing to write (the next request's turn follows at once).
    using Start = std::function<bool()>;

    // When no output is under way and no request waits, owner holds the queue from now
    // on for its output to pdf (true); otherwise false and nothing changes.
    bool Take(const void* owner, std::string pdf = {});
    // A request for pdf: it starts at once when no output is under way and none waits,
    // else it waits for its turn.
    void Ask(const void* owner, const void* requester, PdfRequestKind kind, Start start, std::string pdf = {});
    // The output of owner under way has ended: the next waiting request starts. Nothing
    // when owner holds nothing.
    void Ended(const void* owner);
    // The waiting requests of requester (of that kind only, when given) are dropped: how
    // many were.
    size_t Forget(const void* requester);
    size_t Forget(const void* requester, PdfRequestKind kind);
    // The waiting requests of owner's outputs, whoever asked, are dropped (its document
    // closes): how many were.
    size_t ForgetOwner(const void* owner);
    // A window of owner's document closes, the whole document with it when documentCloses:
    // the window's waiting requests leave the queue, and the document's when it closes. True
    // when a PDF asked for goes with them (with the document: also one under way).
    bool ForgetClosing(const void* owner, const void* window, bool documentCloses);
    // The PDFs asked for and not yet written: the output under way (whether its file is
    // begun or not), then the waiting requests in their order; each name once, none empty.
    std::vector<std::string> GetPdfs() const;

    bool Holds(const void* owner) const { return owner && m_holder == owner; }
    bool Waits(const void* requester, PdfRequestKind kind) const;
    // No output under way and none waiting.
    bool IsIdle() const { return !m_holder && m_waiting.empty(); }
    // Requests wait for their turn.
    bool HasWaiting() const { return !m_waiting.empty(); }
    // Requests of owner's outputs wait for their turn.
    bool HasWaitingOf(const void* owner) const;
    // Owner's output is under way or requests of its outputs wait: a PDF it asked for is
    // still to be written.
    bool HasAskedOf(const void* owner) const { return Holds(owner) || HasWaitingOf(owner); }

private:
    struct Request {
        const void* owner;
        const void* requester;
        PdfRequestKind kind;
        Start start;
        std::string pdf;
    };
    void StartNext();

    std::deque<Request> m_waiting;
    const void* m_holder = nullptr;
    std::string m_holderPdf;
    unsigned m_starts = 0;  // starts so far: tells a start's own end from a later one's
};

// The queue of the process.
CPdfQueue& GetPdfQueue();

// Why a PDF asked for is not written: its message (the closing message's reason) and the
// trace log's words.
struct PdfNotWrittenReason {
    int messageId;
    const char* why;
};
// Owner's document closes: its PDF pdf, when under way in the process's job, is cut short;
// else it was not yet begun.
PdfNotWrittenReason DocumentClosedReason(const void* owner, const std::optional<std::string>& pdf);
// A window closes on its own, and a PDF that was to come from it does not come.
inline constexpr PdfNotWrittenReason kWindowClosedReason{11241, "a window of it was closed before it was begun"};
// The reason of a close: owner's document closes (DocumentClosedReason), or one window of it
// on its own.
PdfNotWrittenReason ClosingReason(const void* owner, const std::optional<std::string>& pdf, bool documentCloses);
