#include "report/PdfQueue.h"

#include <algorithm>
#include <utility>

bool CPdfQueue::Take(const void* owner)
{
    if (!owner || !IsIdle())
        return false;
    m_holder = owner;
    ++m_starts;
    return true;
}

void CPdfQueue::Ask(const void* owner, const void* requester, PdfRequestKind kind, Start start)
{
    if (!Waits(requester, kind))
        m_waiting.push_back({owner, requester, kind, std::move(start)});
    StartNext();
}

void CPdfQueue::Ended(const void* owner)
{
    if (!Holds(owner))
        return;
    m_holder = nullptr;
    StartNext();
}

void CPdfQueue::Forget(const void* requester)
{
    std::erase_if(m_waiting, [requester](const Request& r) { return r.requester == requester; });
}

void CPdfQueue::Forget(const void* requester, PdfRequestKind kind)
{
    std::erase_if(m_waiting, [requester, kind](const Request& r) { return r.requester == requester && r.kind == kind; });
}

bool CPdfQueue::Waits(const void* requester, PdfRequestKind kind) const
{
    return std::any_of(m_waiting.begin(), m_waiting.end(),
                       [requester, kind](const Request& r) { return r.requester == requester && r.kind == kind; });
}

void CPdfQueue::StartNext()
{
    while (!m_holder && !m_waiting.empty()) {
        Request next = std::move(m_waiting.front());
        m_waiting.pop_front();
        // The owner holds the queue while its start runs, so that what the start asks for
        // itself waits behind it.
        m_holder = next.owner;
        const unsigned start = ++m_starts;
        if (!next.start() && m_holder == next.owner && m_starts == start)
            m_holder = nullptr;
    }
}

CPdfQueue& GetPdfQueue()
{
    static CPdfQueue queue;
    return queue;
}
