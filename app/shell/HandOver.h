#pragma once
// The single-instance hand-over. The running instance listens on a local socket
// "sorvi-hand-over" in $XDG_RUNTIME_DIR (else the private temporary folder), open to
// this user only. A second start connects and sends one message: a 4-byte
// little-endian length, then the absolute UTF-8 path of the file to open (length 0:
// only raise the window). The receiver answers one byte: 1 when it accepts the file (or
// the raise), 0 followed by a length and the reason when it refuses. After a 1 the sender
// confirms with one byte 1 that it took the answer: only then does the receiver raise its
// window or run the file. A sender that gave up waiting has confirmed nothing, so what it
// says (nothing was handed over) is what happens.
//
// Every message is checked before anything happens: the peer's uid, the length, the
// text (UTF-8, no NUL) and the path (absolute, an existing regular file). A refused
// message gets 0 and a trace line; no document is closed.
#include <QObject>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

class QLocalServer;
class QLocalSocket;

constexpr size_t kMaxHandOverPath = 4096;

// The socket's path: in $XDG_RUNTIME_DIR when that is a private folder of this
// user's, else in the private temporary folder.
std::string HandOverSocketPath();
// True when folder is a real folder (not a link) owned by this user with no access
// for group or others.
bool IsPrivateFolder(const std::string& folder);
// The message for a path (empty: raise only).
std::string EncodeHandOver(const std::string& path);
bool IsValidUtf8(std::string_view text);
// The checks of a received path; false with the reason in why.
bool CheckHandOverPath(std::string_view path, std::string& why);

enum class HandOverResult {
    NoInstance,  // nobody answers at the socket
    Accepted,    // reply 1, confirmed: the file opens there (or the window comes to the front)
    Refused,     // reply 0, with the receiver's reason
    NoAnswer,    // no reply in time, or the connection went before it: nothing was handed over
    Foreign      // the listener is another user's process: nothing was sent
};
// How long a second start waits for the running instance's answer. The instance answers
// from its event loop, which a long step (a report opened, its PDF written) holds for a
// while on a busy machine: a busy instance still takes the file, and only a stopped one
// leaves the second start to give up.
constexpr int kHandOverReplyTimeoutMs = 60000;
// Sends path (made absolute here; empty: raise only) to the instance at socketPath
// and waits at most replyTimeoutMs for its reply. The reason of a refusal goes to
// why when given. Blocking; usable from any thread.
HandOverResult SendHandOver(const std::string& socketPath, const std::string& path, std::string* why = nullptr,
                            int replyTimeoutMs = kHandOverReplyTimeoutMs);

// The receiving side, in the running instance (user-interface thread).
class CHandOverServer : public QObject {
public:
    // raise: bring the main window to the front; open: open the checked path, true
    // when opened; idle: false while a modal dialog or a load runs (an accepted file
    // waits for it).
    struct Handlers {
        std::function<void()> raise;
        std::function<bool(const std::string&)> open;
        std::function<bool()> idle;
    };

    explicit CHandOverServer(Handlers handlers, QObject* parent = nullptr);
    ~CHandOverServer() override;

    enum class ListenResult { Listening, InstanceRuns, Failed };
    // Listens at socketPath. A socket left by a killed instance is removed first; when
    // another instance holds the instance lock beside the socket, InstanceRuns.
    ListenResult Listen(const std::string& socketPath);
    // Stops listening and removes the socket.
    void Close();
    bool IsListening() const;
    // The program ends: stops listening (a later start becomes the running instance, and
    // a message still in transit is refused) and gives the files accepted but not opened
    // yet, in the order they came (one whose sender has its answer and has not confirmed
    // yet included); none of them is opened after.
    std::deque<std::string> Stop();
    // Files accepted but not opened yet (their turn waits for a dialog, a load or a PDF).
    const std::deque<std::string>& GetPending() const { return m_pending; }

private:
    void OnNewConnection();
    void OnReadyRead(QLocalSocket* socket);
    void Refuse(QLocalSocket* socket, const std::string& why);
    // The sender's confirmation of an accepting answer: the file is run (or the window
    // raised) once it is there. last: the sender has gone, or its time is up, and a
    // confirmation not there by now is dropped.
    void TakeConfirmation(QLocalSocket* socket, bool last);
    void SchedulePending(int delayMs);
    void RunPending();

    Handlers m_handlers;
    QLocalServer* m_server;
    std::deque<std::string> m_pending;
    bool m_retryScheduled = false;
    int m_lock = -1;  // the instance lock, held while listening
};
