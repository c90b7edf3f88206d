#include "platform/SettingsStore.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <vector>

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
};
struct Section {
    std::string name;
    std::vector<Entry> entries;
};

// False when the file exists but could not be read whole: a writer must then leave it
// alone, or the values it could not read would be lost. No file yet is no settings.
bool Load(const std::string& path, std::vector<Section>& sections)
{
    sections.clear();
    CTextFile file;
    if (!file.Open(path, CTextFile::Mode::Read))
        return errno == ENOENT;
    std::string line;
    while (file.ReadString(line)) {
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
            {Trim(std::string_view(line).substr(0, eq)), Unescape(std::string_view(line).substr(eq + 1))});
    }
    return !file.Failed();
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

std::optional<std::string> CSettingsStore::Read(const std::string& section, const std::string& key)
{
    // Read afresh each time: another running program may have changed a value.
    // An unreadable file reads as missing values: every read has its default.
    std::vector<Section> sections;
    Load(m_path, sections);
    for (const Section& s : sections) {
        if (!SameName(s.name, section))
            continue;
        for (const Entry& e : s.entries)
            if (SameName(e.key, key))
                return e.value;
    }
    return std::nullopt;
}

bool CSettingsStore::Write(const std::string& section, const std::string& key, const std::string& value)
{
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
    bool found = false;
    for (Entry& e : target->entries)
        if (SameName(e.key, key)) {
            e.value = value;
            found = true;
        }
    if (!found)
        target->entries.push_back({key, value});

    std::string text;
    for (const Section& s : sections) {
        text += "[" + s.name + "]\n";
        for (const Entry& e : s.entries)
            text += e.key + "=" + Escape(e.value) + "\n";
    }
    MakeParentFolders(m_path);
    // Only the user may read the file: it holds password hashes.
    CTextFile file;
    if (!file.Open(m_path, CTextFile::Mode::Write))
        return false;
    file.SetPermissions(0600);
    file.WriteString(text);
    return file.Close();
}
