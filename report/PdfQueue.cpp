/*
 * Runs PDF outputs one at a time: m_holder is the document whose output runs, and m_waiting holds
 * the requests behind it in arrival order. Ask queues a request, and StartNext runs starts one by
 * one while nothing is held; Ended releases the holder and starts the next. m_starts counts
 * starts, so StartNext can tell whether a failed start still owns the turn.
 */
#include "report/PdfQueue.h"

#include <algorithm>
#include <utility>

#include "report/PdfJob.h"

bool CPdfQueue::Take(const void* owner, std::string pdf)
{
    if (!owner || !IsIdle())
        return false;
    m_holder = owner;
    m_holderPdf = std::move(pdf);
    ++m_starts;
    return true;
}

void CPdfQueue::Ask(const void* owner, const void* requester, PdfRequestKind kind, Start start, std::string pdf)
{
    // A repeat of the same requester and kind is not queued, and the first keeps its start and
    // PDF; on an idle queue StartNext starts the request at once.
    if (!Waits(requester, kind))
        m_waiting.push_back({owner, requester, kind, std::move(start), std::move(pdf)});
    StartNext();
}

void CPdfQueue::Ended(const void* owner)
{
    if (!Holds(owner))
        return;
    m_holder = nullptr;
    m_holderPdf.clear();
    StartNext();
}

size_t CPdfQueue::Forget(const void* requester)
{
    return std::erase_if(m_waiting, [requester](const Request& r) { return r.requester == requester; });
}

size_t CPdfQueue::Forget(const void* requester, PdfRequestKind kind)
{
    return std::erase_if(m_waiting,
                         [requester, kind](const Request& r) { return r.requester == requester && r.kind == kind; });
}

size_t CPdfQueue::ForgetOwner(const void* owner)
{
    return std::erase_if(m_waiting, [owner](const Request& r) { return r.owner == owner; });
}

bool CPdfQueue::ForgetClosing(const void* owner, const void* window, bool documentCloses)
{
    // Whether the document asked for a PDF is read before ForgetOwner removes its requests; this
    // also counts an output under way.
    const bool asked = documentCloses && HasAskedOf(owner);
    const bool forgotten = Forget(window) != 0;
    if (documentCloses)
        ForgetOwner(owner);
    return asked || forgotten;
}

bool CPdfQueue::HasWaitingOf(const void* owner) const
{
    return std::any_of(m_waiting.begin(), m_waiting.end(), [owner](const Request& r) { return r.owner == owner; });
}

std::vector<std::string> CPdfQueue::GetPdfs() const
{
    std::vector<std::string> pdfs;
    auto add = [&pdfs](const std::string& pdf) {
        if (!pdf.empty() && std::find(pdfs.begin(), pdfs.end(), pdf) == pdfs.end())
            pdfs.push_back(pdf);
    };
    if (m_holder)
        add(m_holderPdf);
    for (const Request& r : m_waiting)
        add(r.pdf);
    return pdfs;
}

bool CPdfQueue::Waits(const void* requester, PdfRequestKind kind) const
{
    return std::any_of(m_waiting.begin(), m_waiting.end(),
                       [requester, kind](const Request& r) { return r.requester == requester && r.kind == kind; });
}

void CPdfQueue::StartNext()
{
    // A start that returns false passes the turn on at once, so the loop ends only when something
    // holds the queue or nothing waits.
    while (!m_holder && !m_waiting.empty()) {
        Request next = std::move(m_waiting.front());
        m_waiting.pop_front();
        // The owner holds the queue while its start runs, so that what the start asks for
        // itself waits behind it.
        m_holder = next.owner;
        m_holderPdf = next.pdf;
        const unsigned start = ++m_starts;
        // The turn is released only if the failed start still holds it and no start has run since.
        // With start 5, an Ended inside it that starts the next request makes m_starts 6, and that
        // new holder stays.
        if (!next.start() && m_holder == next.owner && m_starts == start) {
            m_holder = nullptr;
            m_holderPdf.clear();
        }
    }
}

CPdfQueue& GetPdfQueue()
{
    static CPdfQueue queue;
    return queue;
}

PdfNotWrittenReason DocumentClosedReason(const void* owner, const std::optional<std::string>& pdf)
{
    const CPdfJob& job = GetPdfJob();
    // The PDF counts as cut short only when this owner holds the queue and the job is open on
    // exactly this PDF name; otherwise it was not yet begun.
    if (pdf && GetPdfQueue().Holds(owner) && job.IsOpen() && job.GetTarget() == *pdf)
        return {11220, "its document was closed before all its pages were written"};
    return {11240, "its document was closed before it was begun"};
}

PdfNotWrittenReason ClosingReason(const void* owner, const std::optional<std::string>& pdf, bool documentCloses)
{
    return documentCloses ? DocumentClosedReason(owner, pdf) : kWindowClosedReason;
}
