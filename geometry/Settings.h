#pragma once
// Persistent user settings (section "Sorvi") and the trace log "bug.out".
#include <string>

// Process-wide values read once at start-up by InitProcessSettings(); tests may set them.
extern int DebugLevel;
extern std::string CustomerID;

// Numbers are read whole: a value written with a tail ("0,05", "1x") is never taken for
// its leading digits; the read's default stands, and a warning (file, line, key, text)
// is said once per value. Reads happen anywhere, also while a window paints: a window
// shows these warnings afterwards, never inside the read.
inline constexpr int kMsgSettingNotWholeInt = 11160;
inline constexpr int kMsgSettingNotWholeReal = 11161;

int GetSettingInt(const std::string& section, const std::string& key, int defaultValue);
bool SetSettingInt(const std::string& section, const std::string& key, int value);
std::string GetSettingString(const std::string& section, const std::string& key,
                             const std::string& defaultValue);
bool SetSettingString(const std::string& section, const std::string& key, const std::string& value);
double GetSettingDouble(const std::string& section, const std::string& key, double defaultValue);
bool SetSettingDouble(const std::string& section, const std::string& key, double value);

// Appends one formatted line to "bug.out" in the temporary folder when level <= DebugLevel.
// A line is cut at 299 characters but always ends with its line break. The log is never
// written through a link: one found in its place is removed and a new log begun.
// A worker thread's lines are kept in its message log and written in order later.
void DebugPrint(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Appends one line to the trace log as it is (what DebugPrint writes).
void WriteTraceLine(const std::string& line);

// Trace lines of a long run of DebugPrint calls (one per point read), gathered and
// written with one opening of the trace log at Flush or when the batch goes, in
// the order printed. The lines are those DebugPrint would write.
class CTraceBatch {
public:
    CTraceBatch() = default;
    ~CTraceBatch();
    CTraceBatch(const CTraceBatch&) = delete;
    CTraceBatch& operator=(const CTraceBatch&) = delete;

    void Print(int level, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // Whether a line of this level is written at all (to skip making it).
    static bool Wants(int level) { return level <= DebugLevel; }
    // A line made by the caller, cut as Print cuts it.
    void PrintLine(std::string line);
    // Writes what is gathered now, before any later trace line.
    void Flush();

private:
    std::string m_text;
};

// Worker threads of a run: SORVI_THREADS, else the setting Threads ([Sorvi]), else
// one per core.
int ChooseWorkerThreads();

// Start-up of every program: reads DebugLevel and CustomerID from the settings.
void InitProcessSettings();
// Start-up of the application: every run begins a new trace log.
void DeleteTraceLog();
// Full path of the trace log.
std::string GetTraceLogPath();
