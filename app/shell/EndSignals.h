#pragma once
// CEndSignals: SIGTERM, SIGINT and SIGHUP (a shutdown, Ctrl+C in the terminal that
// started the program, the terminal closing) end the program the way File > Exit does
// once the user has said Yes: the files handed over and not yet run are named, a PDF not
// yet whole is dropped (an earlier one kept) and said. Without this the default action
// ends the process on the spot and a job accepted from another program goes unsaid.
//
// A signal ignored when the program started stays ignored, as programs do by convention:
// `nohup` ignores SIGHUP so that the program outlives its terminal, and a shell ignores
// SIGINT for the background jobs of a script, so that the Ctrl+C meant for the script
// leaves them running.
//
// The handler only writes the signal's number into a pipe; the event loop reads it and
// calls onSignal there, where the program may act. One object at a time; the actions
// the signals had before come back when it goes.
#include <QObject>
#include <csignal>
#include <functional>

class QSocketNotifier;

class CEndSignals : public QObject {
public:
    explicit CEndSignals(std::function<void(int)> onSignal);
    ~CEndSignals() override;
    CEndSignals(const CEndSignals&) = delete;
    CEndSignals& operator=(const CEndSignals&) = delete;

    // False when the pipe or a handler could not be set up: the signals keep their
    // default action.
    bool IsActive() const { return m_notifier != nullptr; }

private:
    void OnReadable();

    std::function<void(int)> m_onSignal;
    int m_pipe[2] = {-1, -1};
    struct sigaction m_previous[3] = {};
    bool m_handled[3] = {};  // the handler was installed (the signal was not ignored)
    QSocketNotifier* m_notifier = nullptr;
};
