#include "geometry/Settings.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Folders.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "platform/ParallelRun.h"
#include "platform/SettingsStore.h"

int DebugLevel = 0;
std::string CustomerID;

namespace {

// A value written with a tail ("0,05", "1x") is never taken for its leading digits: the
// read's default stands, and the user is told once per value as written, not at every
// read (drawing code reads its settings at every pass).
void SayNotWhole(int id, const std::string& key, const std::string& text, int line, const std::string& used)
{
    static std::mutex mutex;
    static std::set<std::string> said;
    const std::string& path = CSettingsStore::Instance().GetPath();
    {
        std::lock_guard lock(mutex);
        if (!said.insert(path + '\n' + std::to_string(line) + '\n' + key + '\n' + text).second)
            return;
    }
    ShowMessage(id, {path, std::to_string(line), key, text, used}, MessageKind::Warning);
}

}  // namespace

int GetSettingInt(const std::string& section, const std::string& key, int defaultValue)
{
    int line = 0;
    auto stored = CSettingsStore::Instance().Read(section, key, &line);
    if (!stored)
        return defaultValue;
    int value = 0;
    switch (ScanFieldInt(*stored, value)) {
    case NumberScan::kWhole:
        return value;
    case NumberScan::kTail:
        SayNotWhole(kMsgSettingNotWholeInt, key, *stored, line, FormatText("%d", defaultValue));
        return defaultValue;
    case NumberScan::kNone:
        break;
    }
    return defaultValue;
}

int ChooseWorkerThreads() { return ChooseThreadCount(GetSettingInt("Sorvi", "Threads", 0)); }

bool SetSettingInt(const std::string& section, const std::string& key, int value)
{
    return CSettingsStore::Instance().Write(section, key, FormatText("%d", value));
}

std::string GetSettingString(const std::string& section, const std::string& key,
                             const std::string& defaultValue)
{
    auto stored = CSettingsStore::Instance().Read(section, key);
    return stored ? *stored : defaultValue;
}

bool SetSettingString(const std::string& section, const std::string& key, const std::string& value)
{
    return CSettingsStore::Instance().Write(section, key, value);
}

double GetSettingDouble(const std::string& section, const std::string& key, double defaultValue)
{
    // Reals are texts written with "%g": a missing value, and one written with a tail,
    // give the default reduced to six significant digits; a text that is no number gives 0.
    const std::string defaultText = FormatText("%g", defaultValue);
    int line = 0;
    const auto stored = CSettingsStore::Instance().Read(section, key, &line);
    double value = 0.0;
    if (stored) {
        switch (ScanFieldDouble(*stored, value)) {
        case NumberScan::kWhole:
            return value;
        case NumberScan::kTail:
            SayNotWhole(kMsgSettingNotWholeReal, key, *stored, line, defaultText);
            break;
        case NumberScan::kNone:
            return 0.0;
        }
    }
    if (!ScanDouble(defaultText, value))
        return 0.0;
    return value;
}

bool SetSettingDouble(const std::string& section, const std::string& key, double value)
{
    return SetSettingString(section, key, FormatText("%g", value));
}

std::string GetTraceLogPath() { return GetTempFolder() + "bug.out"; }

namespace {

// A trace line as written, but for its line break: cut at 299 characters.
constexpr size_t kMaxTraceLine = 299;

std::string TraceLine(const char* format, va_list args)
{
    std::string line = FormatTextV(format, args);
    if (line.size() > kMaxTraceLine)
        line.resize(kMaxTraceLine);
    return line;
}

// The trace log is the program's own file in its private folder, never a way into
// another file: a link standing in its place (a symbolic link, or a second name of a file
// the run reads) would take the trace into that file. Such a link is removed, which leaves
// its file as it is, and a new log is begun. Nothing else there (a folder) is written.
void AppendTrace(const std::string& text)
{
    const std::string path = GetTraceLogPath();
    for (int tries = 0; tries < 3; ++tries) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        if (fd < 0) {
            // ELOOP: a symbolic link.
            if (errno != ELOOP || (::unlink(path.c_str()) != 0 && errno != ENOENT))
                return;
            continue;
        }
        struct stat st {};
        const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
        if (regular && st.st_nlink == 1) {
            for (size_t done = 0; done < text.size();) {
                const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    break;
                done += static_cast<size_t>(n);
            }
            ::close(fd);
            return;
        }
        ::close(fd);
        // A second name of another file is removed; a log removed meanwhile is begun again.
        if (!regular || (st.st_nlink > 1 && ::unlink(path.c_str()) != 0 && errno != ENOENT))
            return;
    }
}

// A trace line goes into the log of a worker that keeps its sayings, else into the
// batch when there is one, else straight into the trace log.
void PutTrace(const std::string& line, std::string* batch)
{
    if (CMessageLog* log = GetCapturedLog())
        log->Add({CMessageLog::Kind::Trace, 0, MessageKind::Information, line});
    else if (batch)
        *batch += line + '\n';
    else
        WriteTraceLine(line);
}

}  // namespace

void DebugPrint(int level, const char* format, ...)
{
    if (level > DebugLevel)
        return;
    va_list args;
    va_start(args, format);
    PutTrace(TraceLine(format, args), nullptr);
    va_end(args);
}

void WriteTraceLine(const std::string& line) { AppendTrace(line + '\n'); }

void CTraceBatch::Print(int level, const char* format, ...)
{
    if (level > DebugLevel)
        return;
    va_list args;
    va_start(args, format);
    PutTrace(TraceLine(format, args), &m_text);
    va_end(args);
}

void CTraceBatch::PrintLine(std::string line)
{
    if (line.size() > kMaxTraceLine)
        line.resize(kMaxTraceLine);
    PutTrace(line, &m_text);
}

void CTraceBatch::Flush()
{
    if (!m_text.empty())
        AppendTrace(m_text);
    m_text.clear();
}

CTraceBatch::~CTraceBatch() { Flush(); }

void InitProcessSettings()
{
    DebugLevel = GetSettingInt("Sorvi", "DebugLevel", 0);
    CustomerID = GetSettingString("Sorvi", "CustomerID", "");
}

void DeleteTraceLog() { unlink(GetTraceLogPath().c_str()); }
