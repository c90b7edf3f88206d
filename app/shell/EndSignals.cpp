/*
 * Routes the end signals into the Qt event loop through a pipe. The handler writes each signal's
 * number into the pipe, and a socket notifier on the read end calls OnReadable, which drains the
 * pipe and passes each number to the callback. The destructor restores the saved actions before it
 * closes the pipe.
 */
#include "app/shell/EndSignals.h"

#include <QSocketNotifier>
#include <cerrno>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>

namespace {

// Index i in this array matches m_previous[i] and m_handled[i].
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
// The pipe's writing end, for the handler (async-signal-safe: one write, errno kept).
volatile std::sig_atomic_t g_writeEnd = -1;

extern "C" void OnEndSignal(int signal)
{
    const int saved = errno;
    // A signal number fits in one byte, so one write carries one signal.
    const unsigned char byte = static_cast<unsigned char>(signal);
    if (g_writeEnd >= 0)
        [[maybe_unused]] const ssize_t n = ::write(g_writeEnd, &byte, 1);
    errno = saved;
}

}  // namespace

CEndSignals::CEndSignals(std::function<void(int)> onSignal) : m_onSignal(std::move(onSignal))
{
    // With a non-blocking pipe, a full pipe drops the byte instead of stalling the handler, and
    // the read loop in OnReadable ends once the pipe is empty.
    if (::pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        m_pipe[0] = m_pipe[1] = -1;
        return;
    }
    g_writeEnd = m_pipe[1];
    struct sigaction action {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(kSignals); ++i) {
        if (::sigaction(kSignals[i], nullptr, &m_previous[i]) != 0)
            continue;
        // A previous handler set with SA_SIGINFO does not count as ignored, whatever sa_handler
        // reads.
        const bool ignored = !(m_previous[i].sa_flags & SA_SIGINFO) && m_previous[i].sa_handler == SIG_IGN;
        if (!ignored)
            m_handled[i] = ::sigaction(kSignals[i], &action, nullptr) == 0;
    }
    m_notifier = new QSocketNotifier(m_pipe[0], QSocketNotifier::Read, this);
    QObject::connect(m_notifier, &QSocketNotifier::activated, this, [this] { OnReadable(); });
}

CEndSignals::~CEndSignals()
{
    if (m_pipe[1] < 0)
        return;
    for (size_t i = 0; i < std::size(kSignals); ++i)
        if (m_handled[i])
            ::sigaction(kSignals[i], &m_previous[i], nullptr);
    // The handler finds no write end from here on, before the pipe closes.
    g_writeEnd = -1;
    delete m_notifier;
    ::close(m_pipe[0]);
    ::close(m_pipe[1]);
}

void CEndSignals::OnReadable()
{
    unsigned char byte = 0;
    // The loop reads until the empty non-blocking pipe fails the read, so each signal queued
    // between notifications reaches the callback.
    while (::read(m_pipe[0], &byte, 1) == 1)
        if (m_onSignal)
            m_onSignal(byte);
}
