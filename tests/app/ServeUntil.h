#pragma once
// Serving the event loop in a test until a condition holds: hand-overs, posted commands
// and output chains of the application run on the loop.
#include <QCoreApplication>
#include <QElapsedTimer>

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
