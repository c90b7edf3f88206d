#pragma once
// A window or a document that closes runs no events: whatever ran then (the next page of a
// PDF, a window's next command, the next PDF in the queue) would find the document half
// closed. A message box runs events (its own loop), so while a close is under way
// (CClosing) what would be shown in a box waits (SayWhenClosed) until the outermost close
// is over: the frame, once it has closed whole documents (nothing is left half closed
// there), says it by Over; a close that ends otherwise (a window's destructor) posts it to
// the event loop. Nothing is said from a destructor.
#include <functional>

class CClosing {
public:
    CClosing();
    // A close not ended by Over: what waited is posted to the event loop.
    ~CClosing();
    CClosing(const CClosing&) = delete;
    CClosing& operator=(const CClosing&) = delete;

    // The close is over and nothing is left half closed: when it is the outermost close,
    // what waited is said now.
    void Over();

private:
    void End(bool sayNow);
    bool m_over = false;
};

// A close is under way.
bool IsClosing();
// say runs now when no close is under way, else once the outermost close is over; what
// waits is said in the order it came.
void SayWhenClosed(std::function<void()> say);
