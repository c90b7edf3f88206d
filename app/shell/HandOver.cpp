#include "app/shell/HandOver.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <cstdlib>
#include <filesystem>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#include "geometry/Settings.h"
#include "platform/Folders.h"

namespace {
constexpr int kConnectTimeoutMs = 2000;
constexpr int kRetryMs = 100;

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
}  // namespace

std::string HandOverSocketPath()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string folder = runtime && *runtime ? std::string(runtime) : GetTempFolder();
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

HandOverResult SendHandOver(const std::string& socketPath, const std::string& path)
{
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(socketPath));
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return HandOverResult::NoInstance;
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
        return HandOverResult::Lost;
    // The receiver opens and computes the file before it answers: wait as long as that takes.
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(-1))
            return HandOverResult::Lost;
    }
    char reply = 0;
    socket.read(&reply, 1);
    return reply == 1 ? HandOverResult::Opened : HandOverResult::Refused;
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

void CHandOverServer::OnNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        uid_t uid = 0;
        if (!PeerUid(*socket, uid) || uid != getuid()) {
            Refuse(socket, "the sender is another user");
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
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
    if (length != 0 && !CheckHandOverPath(path, why)) {
        Refuse(socket, why);
        return;
    }
    m_pending.push_back({socket, path, length == 0});
    RunPending();
}

void CHandOverServer::Refuse(QLocalSocket* socket, const std::string& why)
{
    socket->setProperty("sorviDone", true);
    DebugPrint(0, "hand-over refused: %s\n", why.c_str());
    Reply(socket, false);
}

void CHandOverServer::Reply(QLocalSocket* socket, bool ok)
{
    const char byte = ok ? 1 : 0;
    socket->write(&byte, 1);
    socket->flush();
    socket->disconnectFromServer();
}

void CHandOverServer::RunPending()
{
    while (!m_pending.empty()) {
        // A modal dialog or a load is running: no document may close under it.
        if (m_handlers.idle && !m_handlers.idle()) {
            if (!m_retryScheduled) {
                m_retryScheduled = true;
                QTimer::singleShot(kRetryMs, this, [this] {
                    m_retryScheduled = false;
                    RunPending();
                });
            }
            return;
        }
        Pending p = m_pending.front();
        m_pending.pop_front();
        QPointer<QLocalSocket> socket(p.socket);
        if (m_handlers.raise)
            m_handlers.raise();
        bool ok = true;
        if (!p.raiseOnly)
            ok = m_handlers.open ? m_handlers.open(p.path) : false;
        if (socket && socket->state() == QLocalSocket::ConnectedState)
            Reply(socket, ok);
    }
}
