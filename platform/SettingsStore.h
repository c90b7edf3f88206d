#pragma once
// Settings by section and key in one INI-style file per user (in place of the
// registry): $SORVI_SETTINGS, else $XDG_CONFIG_HOME/KVO/Sorvi.ini, else
// ~/.config/KVO/Sorvi.ini. Section and key names match without regard to case.
// Writes rewrite the whole file through a temporary file and a rename.
//
// Reads see the file as it is on disk: what was read last is kept and used again
// only while the file is the same one (device, inode, size, change and
// modification times) and was last changed well before it was read, so that a
// change made in the same clock tick as the read is never missed. A write of the
// store itself drops what was kept.
#include <ctime>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class CRunInputs;

class CSettingsStore {
public:
    explicit CSettingsStore(std::string path) : m_path(std::move(path)) {}
    // The process-wide store, created on first use from the environment.
    static CSettingsStore& Instance();
    static std::string DefaultPath();

    // The value of key in section; line, when given, receives its line in the file.
    std::optional<std::string> Read(const std::string& section, const std::string& key, int* line = nullptr);
    // run: the files of the run the write belongs to, as for CTextFile::Open.
    bool Write(const std::string& section, const std::string& key, const std::string& value,
               const CRunInputs* run = nullptr);
    const std::string& GetPath() const { return m_path; }
    // Empty while the file reads or does not exist. Otherwise why a file that exists
    // cannot be read (saved as UTF-16, no read permission, a folder in its place): its
    // values then read as missing, every read takes its default, and no write replaces it.
    std::string GetReadError();

private:
    struct Loaded;
    // What was read last when it may be used again, else null; under m_mutex.
    std::shared_ptr<const Loaded> CurrentLoad();

    std::string m_path;
    std::mutex m_mutex;
    std::shared_ptr<const Loaded> m_loaded;
};
