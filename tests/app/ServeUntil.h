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

// Serves the event loop until done() or ms milliseconds have passed; done() at the end.
template <class F>
bool ServeUntil(F done, int ms = 5000)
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
auto ServeWhileWorking(F work, int ms = 60000)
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
int RunBounded(F run, int ms = 10000)
{
    QTimer stuck;
    stuck.setSingleShot(true);
    QObject::connect(&stuck, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    stuck.start(ms);
    return run();
}
