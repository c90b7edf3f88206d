/*
 * Keeps one process-wide count of nested closes and a queue of what waits to be said while the
 * count is above zero. Over or the destructor lowers the count exactly once per CClosing, and
 * whichever brings it to zero takes the queue and says it now (Over) or posts it to the event loop
 * (destructor).
 */
#include "report/Closing.h"

#include <QCoreApplication>
#include <QTimer>
#include <utility>
#include <vector>

namespace {

struct ClosingState {
    int depth = 0;
    std::vector<std::function<void()>> waiting;
};

ClosingState& State()
{
    static ClosingState state;
    return state;
}

void SayAll(const std::vector<std::function<void()>>& waiting)
{
    for (const std::function<void()>& say : waiting)
        say();
}

}  // namespace

CClosing::CClosing()
{
    ++State().depth;
}

CClosing::~CClosing()
{
    if (!m_over)
        End(false);
}

void CClosing::Over()
{
    if (!m_over) {
        m_over = true;
        End(true);
    }
}

void CClosing::End(bool sayNow)
{
    ClosingState& state = State();
    if (--state.depth > 0)
        return;
    // Taken first: a box said here runs events, and a close begun there collects its own.
    std::vector<std::function<void()>> waiting = std::exchange(state.waiting, {});
    if (waiting.empty())
        return;
    // Without an application object there is no loop to post to, so even a close ended by a
    // destructor says everything at once.
    if (!sayNow && QCoreApplication::instance())
        QTimer::singleShot(0, QCoreApplication::instance(), [waiting = std::move(waiting)] { SayAll(waiting); });
    else
        SayAll(waiting);
}

bool IsClosing()
{
    return State().depth > 0;
}

void SayWhenClosed(std::function<void()> say)
{
    if (IsClosing())
        State().waiting.push_back(std::move(say));
    else
        say();
}
