#include "platform/SettingsStore.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <vector>

#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "platform/TextFile.h"

namespace {

// Values are kept on one line: line breaks and backslashes are escaped.
std::string Escape(const std::string& v)
{
    std::string out;
    for (char c : v) {
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else out.push_back(c);
    }
    return out;
}

std::string Unescape(std::string_view v)
{
    std::string out;
    for (size_t i = 0; i < v.size(); ++i) {
        if (v[i] == '\\' && i + 1 < v.size()) {
            char n = v[++i];
            out.push_back(n == 'n' ? '\n' : n == 'r' ? '\r' : n);
        } else {
            out.push_back(v[i]);
        }
    }
    return out;
}

bool SameName(std::string_view a, std::string_view b) { return ToUpper(a) == ToUpper(b); }

struct Entry {
    std::string key;
    std::string value;
    int line = 0;  // in the file read; 0 for a value this store adds
};
struct Section {
    std::string name;
    std::vector<Entry> entries;
};

constexpr int kMsgUtf16Text = 10887;
constexpr int kMsgSettingsUnreadable = 11164;

// False when the file exists but could not be read whole: a writer must then leave it
// alone, or the values it could not read would be lost. No file yet is no settings.
// error, when given, receives why such a file could not be read.
bool Load(const std::string& path, std::vector<Section>& sections, std::string* error = nullptr)
{
    sections.clear();
    CTextFile file;
    auto refuse = [&] {
        if (error)
            *error = file.IsUtf16() ? FormatMessage(kMsgUtf16Text, {path})
                                    : FormatMessage(kMsgSettingsUnreadable, {path, file.GetErrorReason()});
        return false;
    };
    if (!file.Open(path, CTextFile::Mode::Read)) {
        if (!file.IsUtf16() && errno == ENOENT)
            return true;
        return refuse();
    }
    std::string line;
    int number = 0;
    while (file.ReadString(line)) {
        ++number;
        std::string t = Trim(line);
        if (t.empty() || t[0] == ';' || t[0] == '#')
            continue;
        if (t.front() == '[' && t.back() == ']') {
            sections.push_back({t.substr(1, t.size() - 2), {}});
            continue;
        }
        size_t eq = line.find('=');
        if (eq == std::string::npos || sections.empty())
            continue;
        sections.back().entries.push_back(
            {Trim(std::string_view(line).substr(0, eq)), Unescape(std::string_view(line).substr(eq + 1)), number});
    }
    return !file.Failed() || refuse();
}

void MakeParentFolders(const std::string& path)
{
    for (size_t i = 1; i < path.size(); ++i)
        if (path[i] == '/')
            mkdir(path.substr(0, i).c_str(), 0700);
}

}  // namespace

std::string CSettingsStore::DefaultPath()
{
    if (const char* p = std::getenv("SORVI_SETTINGS"); p && *p)
        return p;
    std::string base;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x)
        base = x;
    else if (const char* h = std::getenv("HOME"); h && *h)
        base = std::string(h) + "/.config";
    else
        base = ".config";
    return base + "/KVO/Sorvi.ini";
}

CSettingsStore& CSettingsStore::Instance()
{
    static CSettingsStore store(DefaultPath());
    return store;
}

// The file's identity and times as read, and its contents then.
struct CSettingsStore::Loaded {
    bool present = false;
    struct stat file {};
    std::vector<Section> sections;
};

namespace {

bool SameStat(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// A file changed less than this before it was read may change again within the
// same tick of the file system's clock, unseen by its times: it is read afresh.
constexpr time_t kSettledSeconds = 2;

}  // namespace

std::shared_ptr<const CSettingsStore::Loaded> CSettingsStore::CurrentLoad()
{
    // Another running program may change a value at any time: what was kept
    // holds only while the file is the one it was read from.
    struct stat now {};
    const bool present = stat(m_path.c_str(), &now) == 0;
    if (m_loaded && m_loaded->present == present && (!present || SameStat(m_loaded->file, now)))
        return m_loaded;
    m_loaded.reset();
    auto loaded = std::make_shared<Loaded>();
    loaded->present = present;
    loaded->file = now;
    // An unreadable file reads as missing values: every read has its default.
    const bool whole = Load(m_path, loaded->sections);
    struct stat after {};
    const bool stillPresent = stat(m_path.c_str(), &after) == 0;
    const time_t readAt = std::time(nullptr);
    const bool settled = !present || (now.st_mtim.tv_sec + kSettledSeconds < readAt &&
                                      now.st_ctim.tv_sec + kSettledSeconds < readAt);
    if (whole && settled && stillPresent == present && (!present || SameStat(after, now)))
        m_loaded = loaded;
    return loaded;
}

std::optional<std::string> CSettingsStore::Read(const std::string& section, const std::string& key, int* line)
{
    std::shared_ptr<const Loaded> loaded;
    {
        std::lock_guard lock(m_mutex);
        loaded = CurrentLoad();
    }
    for (const Section& s : loaded->sections) {
        if (!SameName(s.name, section))
            continue;
        for (const Entry& e : s.entries)
            if (SameName(e.key, key)) {
                if (line)
                    *line = e.line;
                return e.value;
            }
    }
    return std::nullopt;
}

std::string CSettingsStore::GetReadError()
{
    std::vector<Section> sections;
    std::string error;
    Load(m_path, sections, &error);
    return error;
}

bool CSettingsStore::Write(const std::string& section, const std::string& key, const std::string& value,
                           const CRunInputs* run)
{
    // Written from the file as it is now, never from what a read kept.
    std::lock_guard lock(m_mutex);
    m_loaded.reset();
    std::vector<Section> sections;
    if (!Load(m_path, sections))
        return false;
    // The first section of the name, where Read looks first.
    Section* target = nullptr;
    for (Section& s : sections)
        if (!target && SameName(s.name, section))
            target = &s;
    if (!target) {
        sections.push_back({section, {}});
        target = &sections.back();
    }
    bool found = false, unchanged = true;
    for (Entry& e : target->entries)
        if (SameName(e.key, key)) {
            unchanged = unchanged && e.value == value;
            e.value = value;
            found = true;
        }
    if (!found)
        target->entries.push_back({key, value});
    // A value the file holds already is not written again (a private file
    // stays as it is), so a run that sets what was set keeps the file settled.
    struct stat held {};
    if (found && unchanged && stat(m_path.c_str(), &held) == 0 && (held.st_mode & 077) == 0)
        return true;

    std::string text;
    for (const Section& s : sections) {
        text += "[" + s.name + "]\n";
        for (const Entry& e : s.entries)
            text += e.key + "=" + Escape(e.value) + "\n";
    }
    // Names read from the file may begin with bytes that would not read back.
    if (NeedsLeadingMark(text))
        text.insert(0, "\xEF\xBB\xBF");
    MakeParentFolders(m_path);
    // Only the user may read the file: it holds password hashes.
    CTextFile file;
    if (!file.Open(m_path, CTextFile::Mode::Write, run))
        return false;
    file.SetPermissions(0600);
    file.WriteString(text);
    return file.Close();
}
