#pragma once
// A window or a document that closes runs no events: whatever ran then (the next page of a
// PDF, a window's next command, the next PDF in the queue) would find the document half
// closed. A message box runs events (its own loop), so while a close is under way
// (CClosing) what would be shown in a box waits (SayWhenClosed) until the outermost close
// is over: at its end when that is the frame closing whole documents (nothing is left half
// closed there), or from the event loop right after when it is a window's destructor.
#include <functional>

class CClosing {
public:
    enum class End {
        Say,   // the frame's close of whole documents: what waited is said at its end
        Post,  // a window's destructor: what waited is posted to the event loop
    };
    explicit CClosing(End end);
    ~CClosing();
    CClosing(const CClosing&) = delete;
    CClosing& operator=(const CClosing&) = delete;
};

// A close is under way.
bool IsClosing();
// say runs now when no close is under way, else once the outermost close is over; what
// waits is said in the order it came.
void SayWhenClosed(std::function<void()> say);
