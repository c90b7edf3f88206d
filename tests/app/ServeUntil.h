#pragma once
// Serving the event loop in a test until a condition holds: hand-overs, posted commands
// and output chains of the application run on the loop.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <thread>

// The bound of a wait for what a working program brings about (an answer, a window, a
// file): generous, as a loaded machine takes its time; it only ends a test that would hang.
constexpr int kEventBoundMs = 60000;

// Serves the event loop until done() or ms milliseconds have passed; done() at the end.
template <class F>
bool ServeUntil(F done, int ms = kEventBoundMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

// Runs work on a thread (a sender blocks until it is answered) while this thread serves
// the event loop, for at most ms; work's result. Work that outlasts the bound fails the
// test; it is still waited for, as it holds this frame, and ends by its own time-outs
// (a sender gives up on an instance that does not answer).
template <class F>
auto ServeWhileWorking(F work, int ms = kEventBoundMs)
{
    using R = decltype(work());
    R result{};
    std::atomic<bool> done{false};
    std::thread t([&] {
        result = work();
        done = true;
    });
    EXPECT_TRUE(ServeUntil([&] { return done.load(); }, ms)) << "the work on the thread outlasted " << ms << " ms";
    t.join();
    return result;
}

// Runs an event loop (the program's run, or the application's own) that ends itself, and
// its exit code; one that has not ended after ms is stopped with 99, and the test fails on
// that code rather than hanging.
template <class F>
int RunBounded(F run, int ms = kEventBoundMs)
{
    QTimer stuck;
    stuck.setSingleShot(true);
    QObject::connect(&stuck, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    stuck.start(ms);
    return run();
}

// Serves the event loop until every call posted to it before this one (a zero-time
// timer's included) has run, however loaded the machine: a check after it sees what the
// program had decided by then, and nothing it had decided to do is still waiting.
inline bool ServePosted()
{
    QObject marker;
    bool reached = false;
    QTimer::singleShot(0, &marker, [&reached] { reached = true; });
    return ServeUntil([&reached] { return reached; });
}
