#include "app/shell/HandOver.h"

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <QVariant>
#include <cstdlib>
#include <filesystem>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#include <utility>

#include "geometry/Settings.h"
#include "platform/Folders.h"

namespace {
constexpr int kConnectTimeoutMs = 2000;
// A sender writes its whole message the moment it connects: a peer whose message has not
// come by then only holds a connection.
constexpr int kMessageTimeoutMs = 5000;
// A sender confirms the moment it has its answer: this bound only covers one that hangs.
constexpr int kConfirmTimeoutMs = 30000;
constexpr char kConfirm = 1;
constexpr int kRetryMs = 100;
constexpr size_t kMaxReason = 1024;

// The uid of the process at the other end; false when it cannot be had.
bool PeerUid(const QLocalSocket& socket, uid_t& uid)
{
    struct ucred cred {};
    socklen_t size = sizeof cred;
    const int fd = static_cast<int>(socket.socketDescriptor());
    if (fd < 0 || getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0 || size != sizeof cred)
        return false;
    uid = cred.uid;
    return true;
}

uint32_t ReadLength(const QByteArray& bytes)
{
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

// False when n bytes have not arrived by the deadline (or the connection went first).
bool WaitForBytes(QLocalSocket& socket, qint64 n, const QDeadlineTimer& deadline)
{
    while (socket.bytesAvailable() < n) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            return socket.bytesAvailable() >= n;
    }
    return true;
}
}  // namespace

bool IsPrivateFolder(const std::string& folder)
{
    std::string path = folder;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    struct stat st {};
    return !path.empty() && lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() &&
           (st.st_mode & 0077) == 0;
}

std::string HandOverSocketPath()
{
    // A runtime folder others can write to could hold anyone's socket under our name.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string folder = runtime && *runtime && IsPrivateFolder(runtime) ? std::string(runtime) : GetTempFolder();
    if (folder.back() != '/')
        folder += '/';
    return folder + "sorvi-hand-over";
}

std::string EncodeHandOver(const std::string& path)
{
    const auto n = static_cast<uint32_t>(path.size());
    std::string message{char(n & 0xFF), char(n >> 8 & 0xFF), char(n >> 16 & 0xFF), char(n >> 24 & 0xFF)};
    return message + path;
}

bool IsValidUtf8(std::string_view text)
{
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        size_t extra = 0;
        uint32_t code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        }
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            code = c & 0x07;
        } else {
            return false;
        }
        if (i + extra >= text.size())
            return false;
        for (size_t k = 1; k <= extra; ++k) {
            const auto d = static_cast<unsigned char>(text[i + k]);
            if ((d & 0xC0) != 0x80)
                return false;
            code = code << 6 | (d & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF.
        if ((extra == 2 && code < 0x800) || (extra == 3 && (code < 0x10000 || code > 0x10FFFF)) ||
            (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

bool CheckHandOverPath(std::string_view path, std::string& why)
{
    if (path.size() > kMaxHandOverPath) {
        why = "the path is longer than 4096 bytes";
        return false;
    }
    if (path.find('\0') != std::string_view::npos) {
        why = "the path holds a NUL byte";
        return false;
    }
    if (!IsValidUtf8(path)) {
        why = "the path is not UTF-8 text";
        return false;
    }
    if (path.empty() || path.front() != '/') {
        why = "the path is not absolute";
        return false;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(std::filesystem::path(path), ec)) {
        why = "no such regular file";
        return false;
    }
    return true;
}

HandOverResult SendHandOver(const std::string& socketPath, const std::string& path, std::string* why,
                            int replyTimeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(socketPath));
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return HandOverResult::NoInstance;
    // Only a listener of this user's may have the path and decide on it.
    uid_t uid = 0;
    if (!PeerUid(socket, uid) || uid != getuid())
        return HandOverResult::Foreign;
    std::string absolute;
    if (!path.empty()) {
        std::error_code ec;
        absolute = std::filesystem::absolute(std::filesystem::path(path), ec).lexically_normal().string();
        if (ec)
            absolute = path;
    }
    const std::string message = EncodeHandOver(absolute);
    socket.write(message.data(), static_cast<qint64>(message.size()));
    if (!socket.waitForBytesWritten(kConnectTimeoutMs))
        return HandOverResult::NoAnswer;
    const QDeadlineTimer deadline(replyTimeoutMs);
    if (!WaitForBytes(socket, 1, deadline))
        return HandOverResult::NoAnswer;
    char reply = 0;
    socket.read(&reply, 1);
    if (reply == 1) {
        // The file is run only once this confirmation is there: a sender that gave up
        // before its answer came has handed nothing over, as it says.
        socket.write(&kConfirm, 1);
        if (!socket.waitForBytesWritten(kConnectTimeoutMs))
            return HandOverResult::NoAnswer;
        socket.disconnectFromServer();
        return HandOverResult::Accepted;
    }
    if (why && WaitForBytes(socket, 4, deadline)) {
        const uint32_t length = ReadLength(socket.read(4));
        if (length <= kMaxReason && WaitForBytes(socket, length, deadline))
            *why = socket.read(length).toStdString();
    }
    return HandOverResult::Refused;
}

CHandOverServer::CHandOverServer(Handlers handlers, QObject* parent)
    : QObject(parent), m_handlers(std::move(handlers)), m_server(new QLocalServer(this))
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &CHandOverServer::OnNewConnection);
}

CHandOverServer::~CHandOverServer()
{
    Close();
}

CHandOverServer::ListenResult CHandOverServer::Listen(const std::string& socketPath)
{
    // Whoever holds the lock beside the socket is the running instance. Qt's listen with
    // access options renames its socket over an existing one, so the socket alone would
    // let a second start steal the first one's messages; the lock also decides between
    // two starts at once.
    const std::string lockPath = socketPath + ".lock";
    m_lock = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_lock < 0)
        return ListenResult::Failed;
    if (flock(m_lock, LOCK_EX | LOCK_NB) != 0) {
        ::close(m_lock);
        m_lock = -1;
        return errno == EWOULDBLOCK ? ListenResult::InstanceRuns : ListenResult::Failed;
    }
    // A socket still there was left by a killed instance: nobody holds the lock.
    const QString name = QString::fromStdString(socketPath);
    QLocalServer::removeServer(name);
    if (m_server->listen(name))
        return ListenResult::Listening;
    ::close(m_lock);
    m_lock = -1;
    return ListenResult::Failed;
}

void CHandOverServer::Close()
{
    if (m_server->isListening()) {
        const QString name = m_server->fullServerName();
        m_server->close();
        QLocalServer::removeServer(name);
    }
    if (m_lock >= 0) {
        ::close(m_lock);
        m_lock = -1;
    }
}

bool CHandOverServer::IsListening() const
{
    return m_server->isListening();
}

std::deque<std::string> CHandOverServer::Stop()
{
    Close();
    // A sender answered a moment ago and still there takes its answer as accepted: its
    // file is named with those not run. One that went without confirming handed nothing.
    for (QLocalSocket* socket : m_server->findChildren<QLocalSocket*>()) {
        TakeConfirmation(socket, false);
        if (socket->property("sorviAwaits").toBool() && socket->state() == QLocalSocket::ConnectedState) {
            socket->setProperty("sorviAwaits", false);
            const QByteArray body = socket->property("sorviPath").toByteArray();
            if (!body.isEmpty())
                m_pending.emplace_back(body.constData(), static_cast<size_t>(body.size()));
        }
    }
    return std::exchange(m_pending, {});
}

void CHandOverServer::OnNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        uid_t uid = 0;
        if (!PeerUid(*socket, uid) || uid != getuid()) {
            Refuse(socket, "the sender is another user");
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->property("sorviAwaits").toBool())
                TakeConfirmation(socket, false);
            else
                OnReadyRead(socket);
        });
        // A peer that connects and never completes its message does not keep the connection.
        QTimer::singleShot(kMessageTimeoutMs, socket, [socket] {
            if (!socket->property("sorviDone").toBool())
                socket->abort();
        });
        if (socket->bytesAvailable() > 0)
            OnReadyRead(socket);
    }
}

void CHandOverServer::OnReadyRead(QLocalSocket* socket)
{
    if (socket->property("sorviDone").toBool())
        return;
    if (socket->bytesAvailable() < 4)
        return;
    const uint32_t length = ReadLength(socket->peek(4));
    if (length > kMaxHandOverPath) {
        Refuse(socket, "the path is longer than 4096 bytes");
        return;
    }
    if (socket->bytesAvailable() < 4 + qint64(length))
        return;
    socket->read(4);
    const QByteArray body = socket->read(length);
    socket->setProperty("sorviDone", true);
    const std::string path(body.constData(), static_cast<size_t>(body.size()));
    std::string why;
    // Come after the program began to end: its window is not raised again nor its file
    // run, so it is not accepted.
    if (!m_server->isListening()) {
        Refuse(socket, "the running instance is ending");
        return;
    }
    if (length != 0 && !CheckHandOverPath(path, why)) {
        Refuse(socket, why);
        return;
    }
    // A sender that gave up has no answer coming: its file is not run behind its back.
    if (socket->state() != QLocalSocket::ConnectedState) {
        DebugPrint(0, "hand-over dropped: the sender went before the answer\n");
        return;
    }
    // The answer goes now. The window is raised, or the file opens once no dialog or load
    // is in the way, only when the sender confirms that it took the answer: one that gave
    // up first (this instance was slow, or stopped) says nothing was handed over.
    socket->setProperty("sorviPath", body);
    socket->setProperty("sorviAwaits", true);
    connect(socket, &QLocalSocket::disconnected, this, [this, socket] { TakeConfirmation(socket, true); });
    QTimer::singleShot(kConfirmTimeoutMs, socket, [this, socket] { TakeConfirmation(socket, true); });
    const char accepted = 1;
    socket->write(&accepted, 1);
    socket->flush();
    // The confirmation came with the message's last bytes.
    if (socket->bytesAvailable() > 0)
        TakeConfirmation(socket, false);
}

void CHandOverServer::TakeConfirmation(QLocalSocket* socket, bool last)
{
    if (!socket->property("sorviAwaits").toBool())
        return;
    // What the sender wrote before it went, or before its time was up, is read first (the
    // read may take the confirmation itself, through readyRead).
    if (last && socket->bytesAvailable() < 1 && socket->state() == QLocalSocket::ConnectedState) {
        socket->waitForReadyRead(0);
        if (!socket->property("sorviAwaits").toBool())
            return;
    }
    char confirm = 0;
    if (socket->bytesAvailable() < 1 || socket->read(&confirm, 1) != 1) {
        if (!last)
            return;
        socket->setProperty("sorviAwaits", false);
        DebugPrint(0, "hand-over dropped: the sender did not take the answer\n");
        socket->abort();
        return;
    }
    socket->setProperty("sorviAwaits", false);
    socket->disconnectFromServer();
    if (confirm != kConfirm) {
        DebugPrint(0, "hand-over dropped: the sender did not confirm the answer\n");
        return;
    }
    const QByteArray body = socket->property("sorviPath").toByteArray();
    const std::string path(body.constData(), static_cast<size_t>(body.size()));
    if (path.empty()) {
        if (m_handlers.raise && m_server->isListening())
            m_handlers.raise();
        return;
    }
    m_pending.push_back(path);
    SchedulePending(0);
}

void CHandOverServer::Refuse(QLocalSocket* socket, const std::string& why)
{
    socket->setProperty("sorviDone", true);
    DebugPrint(0, "hand-over refused: %s\n", why.c_str());
    const std::string bytes = std::string(1, char(0)) + EncodeHandOver(why.substr(0, kMaxReason));
    socket->write(bytes.data(), static_cast<qint64>(bytes.size()));
    socket->flush();
    socket->disconnectFromServer();
}

void CHandOverServer::SchedulePending(int delayMs)
{
    if (m_retryScheduled)
        return;
    m_retryScheduled = true;
    QTimer::singleShot(delayMs, this, [this] {
        m_retryScheduled = false;
        RunPending();
    });
}

void CHandOverServer::RunPending()
{
    while (!m_pending.empty()) {
        // A modal dialog or a load is running: no document may close under it.
        if (m_handlers.idle && !m_handlers.idle()) {
            SchedulePending(kRetryMs);
            return;
        }
        const std::string path = m_pending.front();
        m_pending.pop_front();
        if (m_handlers.raise)
            m_handlers.raise();
        // The sender has had its answer: a failure is reported here, by the open itself.
        if (!(m_handlers.open && m_handlers.open(path)))
            DebugPrint(0, "hand-over: \"%s\" could not be opened\n", path.c_str());
    }
}
