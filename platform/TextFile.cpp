#include "platform/TextFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Messages.h"
#include "platform/RunInputs.h"

namespace {

std::string FolderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Opens path for reading only when it is a regular file: a FIFO, device or
// directory named by an input file would block, never end (/dev/zero) or read as
// nothing. Non-blocking while it is looked at, so a FIFO cannot hold the open.
// Null with errno set (EINVAL for other kinds of file) on failure.
std::FILE* OpenRegularForReading(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        errno = EINVAL;
        return nullptr;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* f = fdopen(fd, "rb");
    if (!f) {
        const int error = errno;
        close(fd);
        errno = error;
    }
    return f;
}

std::string NameOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool FollowLinks(const std::string& path, std::string& target, int& error)
{
    target = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return true;
        std::string link(PATH_MAX, '\0');
        ssize_t n = readlink(target.c_str(), link.data(), link.size());
        if (n <= 0) {
            error = n < 0 ? errno : ENOENT;
            return false;
        }
        link.resize(static_cast<size_t>(n));
        if (link.front() != '/' && target.find('/') != std::string::npos)
            link = FolderOf(target) + "/" + link;
        target = link;
    }
    error = ELOOP;
    return false;
}

namespace {

// Removes TARGET.tmp-XXXXXX files of ours that no process holds locked: each writer
// locks its temporary before it has a name, so an unlocked one was left by a process
// that no longer runs (killed during the rename, or by an older version). Only the name
// tells a leftover: a file of the run that has that name (a recipe called so) is kept.
void RemoveStaleTemporaries(const std::string& target, const CRunInputs* run)
{
    std::string folder = FolderOf(target);
    std::string name = NameOf(target);
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    while (const dirent* entry = readdir(dir)) {
        if (!IsTemporaryOf(entry->d_name, name))
            continue;
        std::string path = folder + "/" + entry->d_name;
        if (run && !run->FindReplaced(path).empty())
            continue;
        int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat held {}, now {};
        if (fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == geteuid() &&
            flock(fd, LOCK_EX | LOCK_NB) == 0 && lstat(path.c_str(), &now) == 0 &&
            now.st_dev == held.st_dev && now.st_ino == held.st_ino)
            unlink(path.c_str());
        close(fd);
    }
    closedir(dir);
}

// The file-creation mask as the process started. umask() tells the mask only by
// setting it, which is safe here alone: static set-up runs before any thread exists.
const mode_t kStartMask = [] {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}();

// The process's file-creation mask, read without changing it: a file another thread
// created while the mask was set aside would get the wrong mode. The kernel names it
// in /proc/self/status ("Umask:\t0022"); without that line, the mask at start.
mode_t ProcessUmask()
{
    const int fd = open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return kStartMask;
    char buf[4096];
    std::string status;
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;)
        status.append(buf, static_cast<size_t>(n));
    close(fd);
    const size_t at = status.find("\nUmask:");
    if (at == std::string::npos)
        return kStartMask;
    char* end = nullptr;
    const unsigned long mask = std::strtoul(status.c_str() + at + 7, &end, 8);
    if (end == status.c_str() + at + 7 || mask > 0777)
        return kStartMask;
    return static_cast<mode_t>(mask);
}

std::string RandomSuffix()
{
    // One generator per thread: files are named on worker threads too.
    static thread_local std::minstd_rand random(std::random_device{}() ^ static_cast<unsigned>(getpid()));
    static const char chars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix;
    for (int i = 0; i < 6; ++i)
        suffix.push_back(chars[random() % (sizeof chars - 1)]);
    return suffix;
}

}  // namespace

bool IsTemporaryOf(const std::string& fileName, const std::string& targetName)
{
    const std::string prefix = targetName + ".tmp-";
    return fileName.size() == prefix.size() + 6 && fileName.compare(0, prefix.size(), prefix) == 0;
}

CTextFile::~CTextFile()
{
    if (m_mode == Mode::Write)
        Abandon();
    else
        Close();
}

void CTextFile::Fail(int error) { FailWith(std::strerror(error)); }

void CTextFile::FailWith(std::string reason)
{
    if (m_reason.empty())
        m_reason = std::move(reason);
    m_failed = true;
}

bool CTextFile::Open(const std::string& path, Mode mode, const CRunInputs* run)
{
    if (m_open)
        return false;
    m_path = path;
    m_mode = mode;
    m_failed = false;
    m_utf16 = false;
    m_reason.clear();
    m_target.clear();
    m_tempPath.clear();
    m_permissions = -1;
    switch (mode) {
    case Mode::Read:
        m_file = OpenRegularForReading(path);
        if (!m_file && errno == EINVAL) {
            FailWith(FormatMessage(10902));
            return false;
        }
        break;
    case Mode::Append:
        m_file = std::fopen(path.c_str(), "ab");
        break;
    case Mode::Write: {
        // Only checks here; the temporary is made when the first byte is written.
        int error = 0;
        if (!FollowLinks(path, m_target, error)) {
            Fail(error);
            return false;
        }
        struct stat st {};
        if (stat(m_target.c_str(), &st) == 0) {
            if (!S_ISREG(st.st_mode))
                FailWith(FormatMessage(10902));
            else if ((st.st_mode & 0222) == 0)
                FailWith(FormatMessage(10903));
            else if (access(m_target.c_str(), W_OK) != 0)
                Fail(errno);
        } else if (errno != ENOENT) {
            Fail(errno);
        } else if (access(FolderOf(m_target).c_str(), W_OK | X_OK) != 0) {
            Fail(errno);
        }
        m_open = !m_failed;
        if (m_open)
            RemoveStaleTemporaries(m_target, run);
        return m_open;
    }
    }
    if (!m_file)
        Fail(errno);
    m_open = m_file != nullptr;
    if (m_open && mode == Mode::Read)
        m_open = CheckTextStart();
    return m_open;
}

bool CTextFile::CheckTextStart()
{
    char head[4] = {};
    const size_t n = std::fread(head, 1, sizeof head, m_file);
    const std::string_view start(head, n);
    if (LooksUtf16(start)) {
        std::fclose(m_file);
        m_file = nullptr;
        m_utf16 = true;
        FailWith(FormatMessage(11130));
        return false;
    }
    // Read on after a UTF-8 mark, else from the start; a read error then shows at
    // the first ReadString.
    std::fseek(m_file, static_cast<long>(ByteOrderMarkSize(start)), SEEK_SET);
    return true;
}

bool CTextFile::BeginWrite()
{
    // The permissions asked for, else those of the file replaced, else the umask's.
    mode_t mode = 0;
    struct stat st {};
    if (m_permissions >= 0)
        mode = static_cast<mode_t>(m_permissions);
    else if (stat(m_target.c_str(), &st) == 0)
        mode = st.st_mode & 07777;
    else
        mode = 0666 & ~ProcessUmask();

    std::string folder = FolderOf(m_target);
    int fd = -1;
    // Unnamed until it is complete, so a killed run leaves nothing behind; it is named
    // through /proc, so that must be there.
    if (access("/proc/self/fd", X_OK) == 0)
        fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) {
        std::string buf = m_target + ".tmp-XXXXXX";
        fd = mkstemp(buf.data());
        if (fd < 0) {
            Fail(errno);
            return false;
        }
        m_tempPath = buf;
    }
    flock(fd, LOCK_EX);
    fchmod(fd, mode);
    m_file = fdopen(fd, "wb");
    if (!m_file) {
        Fail(errno);
        close(fd);
        if (!m_tempPath.empty())
            unlink(m_tempPath.c_str());
        m_tempPath.clear();
        return false;
    }
    return true;
}

bool CTextFile::ReadString(std::string& line)
{
    line.clear();
    if (!m_file || m_mode != Mode::Read)
        return false;
    // One thread reads a file at a time: the unlocked reads spare a lock per character.
    int c = getc_unlocked(m_file);
    if (c == EOF) {
        // A read error is no end of file: the caller must not take a cut file for whole.
        if (std::ferror(m_file))
            Fail(errno);
        return false;
    }
    // Characters gathered in a small block, appended a block at a time.
    char block[256];
    size_t used = 0;
    while (c != EOF && c != '\n') {
        block[used++] = static_cast<char>(c);
        if (used == sizeof block) {
            line.append(block, used);
            used = 0;
        }
        c = getc_unlocked(m_file);
    }
    line.append(block, used);
    if (c == EOF && std::ferror(m_file)) {
        Fail(errno);
        line.clear();
        return false;
    }
    if (c == '\n' && !line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

bool CTextFile::WriteString(std::string_view text)
{
    if (!m_open || m_mode == Mode::Read) {
        m_failed = true;
        return false;
    }
    if (m_failed)
        return false;
    if (text.empty())
        return true;
    if (!m_file && !BeginWrite())
        return false;
    if (std::fwrite(text.data(), 1, text.size(), m_file) != text.size())
        Fail(errno);
    return !m_failed;
}

// The unnamed temporary gets its TARGET.tmp-XXXXXX name. Where the system refuses
// to link it, its bytes are copied into a named one made the old way.
bool CTextFile::NameTemporary()
{
    const int fd = fileno(m_file);
    std::string procPath = "/proc/self/fd/" + std::to_string(fd);
    for (int tries = 0; tries < 100; ++tries) {
        std::string name = m_target + ".tmp-" + RandomSuffix();
        if (linkat(AT_FDCWD, procPath.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            m_tempPath = name;
            return true;
        }
        if (errno != EEXIST)
            break;
    }
    std::string name = m_target + ".tmp-XXXXXX";
    int named = mkstemp(name.data());
    if (named < 0)
        return false;
    flock(named, LOCK_EX);
    struct stat st {};
    bool ok = fstat(fd, &st) == 0 && fchmod(named, st.st_mode & 07777) == 0;
    char buf[65536];
    for (off_t at = 0; ok;) {
        ssize_t n = pread(fd, buf, sizeof buf, at);
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        ok = write(named, buf, static_cast<size_t>(n)) == n;
        at += n;
    }
    ok = ok && fsync(named) == 0;
    int error = errno;
    if (!ok) {
        unlink(name.c_str());
        close(named);
        errno = error;
        return false;
    }
    // The copy stays open (and locked) until the file is closed after the rename.
    std::FILE* copy = fdopen(named, "wb");
    if (!copy) {
        unlink(name.c_str());
        close(named);
        errno = error;
        return false;
    }
    std::fclose(m_file);
    m_file = copy;
    m_tempPath = name;
    return true;
}

// Write mode: the temporary on disk, named, and renamed over the target.
bool CTextFile::Commit()
{
    if (!m_file && !m_failed)
        BeginWrite();  // nothing was written: the target becomes an empty file
    if (!m_file)
        return false;
    if (!m_failed && std::fflush(m_file) != 0)
        Fail(errno);
    if (!m_failed && fsync(fileno(m_file)) != 0)
        Fail(errno);
    if (!m_failed && m_tempPath.empty() && !NameTemporary())
        Fail(errno);
    if (!m_failed && std::rename(m_tempPath.c_str(), m_target.c_str()) != 0)
        Fail(errno);
    if (m_failed && !m_tempPath.empty())
        unlink(m_tempPath.c_str());
    m_tempPath.clear();
    // Closed last: the lock stays on the temporary as long as it has a name.
    std::fclose(m_file);
    m_file = nullptr;
    return !m_failed;
}

bool CTextFile::Close()
{
    if (!m_open)
        return !m_failed;
    m_open = false;
    if (m_mode == Mode::Write)
        return Commit();
    if (m_mode == Mode::Append && std::fflush(m_file) != 0)
        Fail(errno);
    if (std::fclose(m_file) != 0 && m_mode != Mode::Read)
        Fail(errno);
    m_file = nullptr;
    return !m_failed;
}

void CTextFile::Abandon()
{
    m_open = false;
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    if (!m_tempPath.empty()) {
        unlink(m_tempPath.c_str());
        m_tempPath.clear();
    }
}

size_t ByteOrderMarkSize(std::string_view bytes)
{
    return bytes.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
}

bool LooksUtf16(std::string_view head)
{
    if (head.size() < 2)
        return false;
    const auto b = [&head](size_t i) { return static_cast<unsigned char>(head[i]); };
    if ((b(0) == 0xFF && b(1) == 0xFE) || (b(0) == 0xFE && b(1) == 0xFF))
        return true;
    // Without a mark: ASCII text as UTF-16 has a zero in every other byte, and no
    // 8-bit text holds a zero at all.
    return head.size() >= 4 && ((b(0) != 0 && b(1) == 0 && b(2) != 0 && b(3) == 0) ||
                                (b(0) == 0 && b(1) != 0 && b(2) == 0 && b(3) != 0));
}

bool NeedsLeadingMark(std::string_view text) { return ByteOrderMarkSize(text) != 0 || LooksUtf16(text); }

bool ReadFileBytes(const std::string& path, std::string& bytes)
{
    bytes.clear();
    std::FILE* f = OpenRegularForReading(path);
    if (!f)
        return false;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        bytes.append(buf, n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* reason, const CRunInputs* run)
{
    CTextFile file;
    bool ok = file.Open(path, CTextFile::Mode::Write, run);
    if (ok) {
        file.WriteString(bytes);
        ok = file.Close();
    }
    if (reason)
        *reason = file.GetErrorReason();
    return ok;
}

bool FileExists(const std::string& path)
{
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0;
}
