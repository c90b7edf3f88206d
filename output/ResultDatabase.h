#pragma once
// CResultDatabase: the program's only access to the results database, one
// SQLite file in a database folder: "kelvos6.db", or "kelvos5.db" (the old
// database with narrower names) when only that one is there. The object opens
// the file, holds the lock state and offers record-level operations on parts,
// characteristics, runs, measurements, TEXT keys and values and attributes,
// always with the current records of ResultDatabaseRecords.h.
//
// Current records: as in the record model the operations come from, a find,
// create or walk makes its record the current one of its kind. The current part
// owns the TEXT keys and attributes reached next, the current characteristic its
// measurements, the current run its TEXT values, the current attribute its values.
//
// Locks: state 0 none, 1 a read transaction, 2 a write transaction (BeginWrite,
// which waits up to the busy timeout for other processes). EndWrite commits or
// rolls back; Close and destruction roll back an open write transaction, so a
// piece of work that does not reach its commit stores nothing.
//
// Every statement is prepared with bound values; no name or value becomes SQL
// text. Errors of SQLite go to the error callback (by default
// DatabaseErrorCallback: message 10068 through the message sink); the
// operations report failure by their result, as the record model does.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "analysis/ResultDatabaseFiles.h"
#include "output/ResultDatabaseRecords.h"

struct sqlite3;
struct sqlite3_stmt;

// Called on an error of the database library: status (negative: the library's
// result code with its sign turned), the extended code and the library's text.
using DatabaseErrorFunc = void (*)(int status, int code, const std::string& text);
// Shows message 10068 (status, code, text) for a negative status other than the
// busy status, which the callers report themselves (10030).
void DatabaseErrorCallback(int status, int code, const std::string& text);

class CResultDatabase {
public:
    static constexpr const char* kCurrentFile = kResultDatabaseFile;
    static constexpr const char* kOldFile = kOldResultDatabaseFile;
    static constexpr int kDefaultBusyTimeoutMs = 30000;

    CResultDatabase();
    // Resets like the empty form and opens the database in folder.
    explicit CResultDatabase(const std::string& folder);
    ~CResultDatabase();
    CResultDatabase(const CResultDatabase&) = delete;
    CResultDatabase& operator=(const CResultDatabase&) = delete;

    // Creates an empty database in folder (made when missing): the current file, or
    // the old one with old set. False, with error set, when the file exists already
    // or cannot be made; nothing is left behind then.
    static bool CreateDatabase(const std::string& folder, std::string& error, bool old = false);

    // Opens the database in folder; false with its message shown (10034 empty folder,
    // 10037 no database file, 10036 the file could not be opened as a results database).
    bool Open(const std::string& folder);
    // Rolls back an open write transaction, ends read locks and closes the file.
    void Close();
    bool IsOpen() const { return m_open != 0; }
    // The database file of the open database.
    const std::string& GetFilePath() const { return m_filePath; }
    // Which file the folder holds; false with message 10037 (the old file's path) when none.
    bool CheckFiles(const std::string& folder);
    static bool FileExists(const std::string& path);
    void SetErrorCallback(DatabaseErrorFunc callback) { m_errorCallback = callback; }
    // How long BeginWrite waits for another process's write transaction.
    void SetBusyTimeout(int milliseconds);

    bool LockRead();
    void FreeReadLocks();
    // A write transaction; true at once when one is open. The id names it in the trace log.
    bool BeginWrite(const std::string& id);
    // In lock state 2: commits (commit true) or rolls back; lock state 0. False when the
    // commit failed or a statement of the transaction failed (the transaction is then
    // rolled back) or none was open.
    bool EndWrite(bool commit);
    // True once a statement of the open write transaction failed. The library may have
    // rolled the transaction back already, and later statements would then commit one
    // by one: from here on none runs, and EndWrite only rolls back.
    bool WriteFailed() const { return m_writeFailed; }
    int GetLockState() const { return m_lockState; }
    bool IsOldDictionary() const { return m_oldDictionary != 0; }

    // --- Parts -------------------------------------------------------------------------
    bool ReadPart(DbPartRecord& record);
    bool FindPart(const std::string& name, DbPartRecord& record);
    bool FirstPart(DbPartRecord& record);  // by name
    bool NextPart(DbPartRecord& record);
    // The name upper-cased in place and cut to its width; found or created (a created
    // part has its description empty and its numbers 0; a found one is not read).
    bool FindOrCreatePart(DbPartRecord& record);

    // --- Characteristics (by part name and name) ---------------------------------------
    bool ReadCharacteristic(DbCharacteristicRecord& record);
    bool FindCharacteristic(const std::string& part, const std::string& name, DbCharacteristicRecord& record);
    bool FindFirstCharacteristic(const std::string& part, DbCharacteristicRecord& record);
    bool FindNextCharacteristic(const std::string& part, DbCharacteristicRecord& record);
    // The part name (cut) goes into the record and its name is upper-cased in place and
    // kept whole; an existing characteristic gets the nominal and tolerances rewritten,
    // a new one is created. It becomes the current characteristic.
    bool WriteCharacteristic(const std::string& part, DbCharacteristicRecord& record);

    // --- Runs (by part name and time) --------------------------------------------------
    bool ReadRun(DbRunRecord& record);
    bool FindRun(const std::string& part, int64_t time, DbRunRecord& record);
    bool FindLastRun(const std::string& part, DbRunRecord& record);   // the latest
    bool FindFirstRun(const std::string& part, DbRunRecord& record);  // the earliest
    bool FindNextRun(const std::string& part, DbRunRecord& record);   // the next later
    // 1 created, -1 already there (both: the current run), 0 failure.
    int CreateRun(const std::string& part, int64_t time);

    // --- Measurements of the current characteristic, newest first ----------------------
    // Replaces the value of the measurement with the same time, else adds one.
    bool WriteMeasurement(const DbMeasurementRecord& m);
    bool FirstMeasurement(DbMeasurementRecord& m);
    bool NextMeasurement(DbMeasurementRecord& m);

    // --- TEXT keys of the current part, TEXT values of the current run ------------------
    int GetTextKeyCount();
    bool FirstTextKey(DbTextKeyRecord& record);
    bool NextTextKey(DbTextKeyRecord& record);
    // name is upper-cased in place; the stored key is DbStoredText of it. The key's
    // identifier, a new one (highest + 1) for a new name; 0 when the part has 255 keys
    // already or on failure.
    int FindOrCreateTextKey(std::string& name, DbTextKeyRecord& record);
    // value is upper-cased in place; the stored text is DbStoredText of it.
    bool CreateTextValue(std::string& value, int id);
    // The first key whose name equals the first 14 characters of name as given.
    bool FindTextKey(int& id, const std::string& name);
    // The text of the current run's first value of key id (empty when none).
    bool GetTextValue(int id, std::string& text);

    // --- Attributes of the current part, values of the current attribute --------------
    bool ReadAttribute(DbAttributeRecord& record);
    bool FindAttribute(const std::string& name, DbAttributeRecord& record);
    bool CreateAttribute(const std::string& name, DbAttributeRecord& record);
    bool DeleteAttribute(const std::string& name);
    bool CreateAttributeValue(const std::string& value, DbAttributeValueRecord& record);

private:
    class Statement;

    int PartWidth() const { return m_oldDictionary ? kDbPartNameWidthV5 : kDbPartNameWidth; }
    std::string CutPart(const std::string& part) const;
    // Runs one statement without results; false (reported) on an error.
    bool Execute(const char* sql);
    // False in a write transaction that has failed: no statement runs then.
    bool WriteGoesOn();
    // Reports the connection's last error to the callback.
    void ReportError(int result);
    bool LoadPart(int64_t id, DbPartRecord& record);
    bool LoadCharacteristic(int64_t id, DbCharacteristicRecord& record);
    bool LoadRun(int64_t id, DbRunRecord& record);
    // The first row of a walk's query (bound with the owner and the place), made current.
    bool MeasurementStep(const char* sql, int64_t time, DbMeasurementRecord& m);
    bool TextKeyStep(const char* sql, int after, DbTextKeyRecord& record);

    int m_open = 0;
    std::string m_folder;
    std::string m_filePath;  // the database file
    int m_lockState = 0;
    bool m_writeFailed = false;
    int m_oldDictionary = 0;
    int m_busyTimeoutMs = kDefaultBusyTimeoutMs;
    DatabaseErrorFunc m_errorCallback = nullptr;
    sqlite3* m_db = nullptr;
    // Prepared statements by their (literal) text, made once per open database.
    std::unordered_map<const char*, sqlite3_stmt*> m_statements;
    // The current records (row ids; 0 none) and the places of the walks.
    int64_t m_partId = 0;
    std::string m_partName;
    int64_t m_characteristicId = 0;
    std::string m_characteristicName;
    int64_t m_runId = 0;
    int64_t m_runTime = 0;
    std::string m_runPart;
    int64_t m_measurementTime = 0;
    int m_textKeyId = 0;
    int64_t m_attributeId = 0;
};
