#include "report/Closing.h"

#include <QCoreApplication>
#include <QTimer>
#include <utility>
#include <vector>

namespace {

struct ClosingState {
    int depth = 0;
    CClosing::End outermost = CClosing::End::Say;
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

CClosing::CClosing(End end)
{
    ClosingState& state = State();
    if (state.depth++ == 0)
        state.outermost = end;
}

CClosing::~CClosing()
{
    ClosingState& state = State();
    if (--state.depth > 0)
        return;
    // Taken first: a box said here runs events, and a close begun there collects its own.
    std::vector<std::function<void()>> waiting = std::exchange(state.waiting, {});
    if (waiting.empty())
        return;
    if (state.outermost == End::Post && QCoreApplication::instance())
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
