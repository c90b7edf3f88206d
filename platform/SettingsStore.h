#pragma once
// Settings by section and key in one INI-style file per user (in place of the
// registry): $SORVI_SETTINGS, else $XDG_CONFIG_HOME/KVO/Sorvi.ini, else
// ~/.config/KVO/Sorvi.ini. Section and key names match without regard to case.
// Writes rewrite the whole file through a temporary file and a rename.
#include <optional>
#include <string>

class CSettingsStore {
public:
    explicit CSettingsStore(std::string path) : m_path(std::move(path)) {}
    // The process-wide store, created on first use from the environment.
    static CSettingsStore& Instance();
    static std::string DefaultPath();

    std::optional<std::string> Read(const std::string& section, const std::string& key);
    bool Write(const std::string& section, const std::string& key, const std::string& value);
    const std::string& GetPath() const { return m_path; }

private:
    std::string m_path;
};
