#include "platform/TextFile.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A temporary file beside the target (same folder, so the rename is atomic).
std::FILE* OpenTempBeside(const std::string& path, std::string& tempPath)
{
    std::string pattern = path + ".tmp-XXXXXX";
    std::string buf = pattern;
    int fd = mkstemp(buf.data());
    if (fd < 0)
        return nullptr;
    // Keep the permissions an ordinary new file would get (mkstemp makes 0600).
    mode_t mask = umask(0);
    umask(mask);
    struct stat st {};
    if (stat(path.c_str(), &st) == 0)
        fchmod(fd, st.st_mode & 07777);
    else
        fchmod(fd, 0666 & ~mask);
    std::FILE* f = fdopen(fd, "wb");
    if (!f) {
        close(fd);
        unlink(buf.c_str());
        return nullptr;
    }
    tempPath = buf;
    return f;
}

}  // namespace

CTextFile::~CTextFile()
{
    if (m_mode == Mode::Write)
        Abandon();
    else
        Close();
}

bool CTextFile::Open(const std::string& path, Mode mode)
{
    if (m_file)
        return false;
    m_path = path;
    m_mode = mode;
    m_failed = false;
    switch (mode) {
    case Mode::Read:
        m_file = std::fopen(path.c_str(), "rb");
        break;
    case Mode::Append:
        m_file = std::fopen(path.c_str(), "ab");
        break;
    case Mode::Write:
        m_file = OpenTempBeside(path, m_tempPath);
        break;
    }
    return m_file != nullptr;
}

bool CTextFile::ReadString(std::string& line)
{
    line.clear();
    if (!m_file || m_mode != Mode::Read)
        return false;
    int c = std::getc(m_file);
    if (c == EOF) {
        // A read error is no end of file: the caller must not take a cut file for whole.
        if (std::ferror(m_file))
            m_failed = true;
        return false;
    }
    while (c != EOF && c != '\n') {
        line.push_back(static_cast<char>(c));
        c = std::getc(m_file);
    }
    if (c == EOF && std::ferror(m_file)) {
        m_failed = true;
        line.clear();
        return false;
    }
    if (c == '\n' && !line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

bool CTextFile::WriteString(std::string_view text)
{
    if (!m_file || m_mode == Mode::Read) {
        m_failed = true;
        return false;
    }
    if (text.empty())
        return !m_failed;
    if (std::fwrite(text.data(), 1, text.size(), m_file) != text.size())
        m_failed = true;
    return !m_failed;
}

bool CTextFile::Close()
{
    if (!m_file)
        return !m_failed;
    bool ok = !m_failed;
    if (m_mode != Mode::Read) {
        if (std::fflush(m_file) != 0)
            ok = false;
        if (m_mode == Mode::Write && ok && fsync(fileno(m_file)) != 0)
            ok = false;
    }
    if (std::fclose(m_file) != 0 && m_mode != Mode::Read)
        ok = false;
    m_file = nullptr;
    if (m_mode == Mode::Write) {
        if (ok && std::rename(m_tempPath.c_str(), m_path.c_str()) != 0)
            ok = false;
        if (!ok)
            unlink(m_tempPath.c_str());
        m_tempPath.clear();
    }
    if (!ok)
        m_failed = true;
    return ok;
}

void CTextFile::Abandon()
{
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    if (!m_tempPath.empty()) {
        unlink(m_tempPath.c_str());
        m_tempPath.clear();
    }
}

bool ReadFileBytes(const std::string& path, std::string& bytes)
{
    bytes.clear();
    std::FILE* f = std::fopen(path.c_str(), "rb");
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

bool WriteFileAtomic(const std::string& path, std::string_view bytes)
{
    CTextFile file;
    if (!file.Open(path, CTextFile::Mode::Write))
        return false;
    file.WriteString(bytes);
    return file.Close();
}

bool FileExists(const std::string& path)
{
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0;
}
