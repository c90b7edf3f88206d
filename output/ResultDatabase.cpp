/*
 * Opens, creates and queries a single SQLite results file through CResultDatabase. CheckFiles
 * chooses between the current and the old file and decides the name width. Open then checks that
 * the file is a results database. Every record operation goes through the nested Statement class,
 * which reuses one prepared statement per SQL literal and stops running statements once a write
 * transaction has failed. Finds, walks and creates record a current part, characteristic, run,
 * measurement time, TEXT key and attribute in member fields, and later calls read and scope their
 * queries by these fields.
 */
#include "output/ResultDatabase.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iterator>

#include "geometry/Settings.h"
#include "output/ResultDatabaseSchema.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"

namespace {

// Message numbers handed to FormatMessage and ShowMessage for the cases the functions below
// report.
constexpr int kNoFolder = 10034;
constexpr int kNotOpened = 10036;
constexpr int kNoDatabase = 10037;
constexpr int kLibraryError = 10068;
constexpr int kDanglingLink = 11033;

// One folder text: a trailing separator removed.
std::string TrimFolder(const std::string& folder)
{
    // Only a trailing separator is dropped, and never from a one-character text, so "data/"
    // becomes "data" while "/" stays the root.
    std::string f = folder;
    if (f.size() > 1 && (f.back() == '/' || f.back() == '\\'))
        f.pop_back();
    return f;
}

// What stands at path when it is no regular file ("" when nothing is there, or a file).
std::string WhatIsThere(const std::string& path)
{
    struct stat st {};
    // stat follows links, so a link to a regular file lands at the final return like the file
    // itself.
    if (::stat(path.c_str(), &st) != 0) {
        // Any failure other than a missing file (a permission error, for example) is returned as
        // the system's text for errno.
        if (errno != ENOENT)
            return std::string(std::strerror(errno));
        // A link whose file is gone is there all the same: it is said, with the
        // missing file at the end of its links, not taken for no database.
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::path at = path;
        bool linked = false;
        // Follows at most 40 links, so a loop of links ends. Example: path links to "b" and "b" is
        // missing, so the first hop sets at to path's folder plus "b", which is no link, and the
        // message names that missing "b".
        for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(at, ec)); ++hops) {
            const fs::path target = fs::read_symlink(at, ec);
            // When a link cannot be read, the walk stops at the last path reached.
            if (ec)
                break;
            // A relative target is taken from the folder of the link that holds it, as the system
            // resolves it.
            at = target.is_absolute() ? target : at.parent_path() / target;
            linked = true;
        }
        // An empty result means nothing at all is there, which the callers take as no database.
        return linked ? FormatMessage(kDanglingLink, {at.string()}) : std::string();
    }
    if (S_ISDIR(st.st_mode))
        return "it is a folder, not a database file";
    if (!S_ISREG(st.st_mode))
        return "it is no regular file (a device, pipe or socket)";
    return std::string();
}

}  // namespace

// Only negative statuses are shown. ReportError builds the status from the low byte of the
// extended code, so every busy variant comes here as -SQLITE_BUSY and is passed over.
void DatabaseErrorCallback(int status, int code, const std::string& text)
{
    // Busy: the caller reports the refused lock itself.
    if (status >= 0 || status == -SQLITE_BUSY)
        return;
    ShowMessage(kLibraryError, {FormatText("%d", status), FormatText("%d", code), text}, MessageKind::Warning);
}

// A prepared statement of the object's cache, reset and unbound when it goes out of
// scope. Values are bound in order; a failing step is reported.
class CResultDatabase::Statement {
public:
    // The cache is keyed by the pointer of the SQL text, not its contents, so each query must
    // always come from the same string literal to be found again.
    Statement(CResultDatabase& db, const char* sql) : m_db(db)
    {
        auto found = db.m_statements.find(sql);
        if (found != db.m_statements.end()) {
            m_stmt = found->second;
            return;
        }
        // Without an open connection m_stmt stays null. Ok is then false, Step returns
        // SQLITE_MISUSE, and Check reports nothing.
        if (!db.m_db)
            return;
        const int rc = sqlite3_prepare_v2(db.m_db, sql, -1, &m_stmt, nullptr);
        if (rc != SQLITE_OK) {
            db.ReportError(rc);
            // The handle is finalized even on failure so nothing is kept. A failed text is not
            // cached and is prepared again on its next use.
            sqlite3_finalize(m_stmt);
            m_stmt = nullptr;
            return;
        }
        // The cache owns the statement from here on. Only Open's failure path and Close finalize
        // it.
        db.m_statements.emplace(sql, m_stmt);
    }
    // Resetting ends the statement's hold on the read, and clearing the bindings leaves the cached
    // statement unbound for whichever method builds the same query next.
    ~Statement()
    {
        if (m_stmt) {
            sqlite3_reset(m_stmt);
            sqlite3_clear_bindings(m_stmt);
        }
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // False after any bind failed, so a half-bound statement never reaches sqlite3_step.
    bool Ok() const { return m_stmt != nullptr && m_bound; }
    // ++m_index numbers parameters from 1, the first "?" of the SQL, in the order the Bind calls
    // are chained.
    Statement& Bind(int64_t value) { return Check(sqlite3_bind_int64(m_stmt, ++m_index, value)); }
    Statement& Bind(double value) { return Check(sqlite3_bind_double(m_stmt, ++m_index, value)); }
    Statement& Bind(const std::string& text)
    {
        // SQLITE_TRANSIENT makes the library copy the text, so the caller's string may change or
        // die before Step.
        return Check(sqlite3_bind_text(m_stmt, ++m_index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
    }
    // SQLITE_ROW or SQLITE_DONE; an error is reported and returned.
    int Step()
    {
        if (!Ok())
            return SQLITE_MISUSE;
        // In a failed write transaction nothing more runs. SQLITE_ABORT comes back without a
        // report because the failure was already reported.
        if (!m_db.WriteGoesOn())
            return SQLITE_ABORT;
        const int rc = sqlite3_step(m_stmt);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            m_db.ReportError(rc);
        return rc;
    }
    // Runs a statement without results.
    bool Run() { return Step() == SQLITE_DONE; }
    int64_t Int(int column) const { return sqlite3_column_int64(m_stmt, column); }
    double Real(int column) const { return sqlite3_column_double(m_stmt, column); }
    std::string Text(int column) const
    {
        // A NULL column gives a null pointer and becomes an empty string. The byte count keeps
        // text with embedded zero bytes whole.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(m_stmt, column))) : std::string();
    }

private:
    Statement& Check(int rc)
    {
        if (m_stmt && rc != SQLITE_OK) {
            m_db.ReportError(rc);
            // Marks the statement unusable, so Ok and Step refuse it even though the later binds
            // in the chain still run.
            m_bound = false;
        }
        return *this;
    }

    CResultDatabase& m_db;
    sqlite3_stmt* m_stmt = nullptr;
    int m_index = 0;
    bool m_bound = true;
};

CResultDatabase::CResultDatabase() = default;

CResultDatabase::CResultDatabase(const std::string& folder) { Open(folder); }

CResultDatabase::~CResultDatabase() { Close(); }

void CResultDatabase::ReportError(int result)
{
    // With a connection the connection's last message is used; otherwise the generic text of the
    // code. The file path is added so the message says which database failed.
    const std::string text =
        std::string(m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(result)) + " (" + m_filePath + ")";
    DebugPrint(1, "Results database error %d: %s", result, text.c_str());
    // An error inside a write transaction marks the transaction as failed, so WriteGoesOn stops
    // every later statement until EndWrite.
    if (m_lockState == 2)
        m_writeFailed = true;
    (m_errorCallback ? m_errorCallback : DatabaseErrorCallback)(-(result & 0xff), result, text);
}

bool CResultDatabase::Execute(const char* sql)
{
    if (!WriteGoesOn())
        return false;
    char* error = nullptr;
    const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, &error);
    // The message text is freed unread. ReportError takes the text from the connection instead.
    sqlite3_free(error);
    if (rc != SQLITE_OK) {
        ReportError(rc);
        return false;
    }
    return true;
}

bool CResultDatabase::FileExists(const std::string& path)
{
    struct stat st {};
    // stat follows links, so a link to a regular file also counts. Folders, devices and dangling
    // links do not.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool CResultDatabase::CreateDatabase(const std::string& folder, std::string& error, bool old)
{
    namespace fs = std::filesystem;
    if (folder.empty()) {
        error = FormatMessage(kNoFolder);
        return false;
    }
    const std::string dir = TrimFolder(folder);
    std::error_code ec;
    fs::create_directories(dir, ec);
    // The folder is made first so the file can be placed in it. Its own error is not checked,
    // because a failure shows up when the file is created.
    const std::string path = dir + "/" + (old ? kOldFile : kCurrentFile);
    // exists follows links, so a dangling link is not seen here. That is why WhatIsThere comes
    // next.
    if (fs::exists(path, ec)) {
        error = "the file exists already: " + path;
        return false;
    }
    // A link whose file is gone is there all the same: it is said, and kept.
    if (const std::string what = WhatIsThere(path); !what.empty()) {
        error = what;
        return false;
    }
    // Made beside its place and linked there only when complete, so a failure
    // never leaves a half-made database where one would be opened. The file is made
    // new under a name of its own, so that what is removed at the end is only ever
    // what this made (SQLite takes the empty file for an empty database).
    std::string temp;
    int made = -1;
    // Up to 100 names "<path>.<pid>-<attempt>.tmp" are tried, for example "<path>.4321-0.tmp",
    // then "-1". O_EXCL fails with EEXIST on a taken name and the next one is tried. Any other
    // error ends the loop at once.
    for (int attempt = 0; attempt < 100 && made < 0; ++attempt) {
        temp = path + FormatText(".%d-%d.tmp", static_cast<int>(::getpid()), attempt);
        // The permissions the library gives a database it makes.
        made = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (made < 0 && errno != EEXIST)
            break;
    }
    if (made < 0) {
        error = std::string(std::strerror(errno)) + ": " + temp;
        return false;
    }
    ::close(made);
    const std::string journal = temp + "-journal";
    struct stat there {};
    // Records whether a journal of that name was already there, so the clean-up below removes only
    // a journal this call made.
    const bool journalThere = ::lstat(journal.c_str(), &there) == 0;
    sqlite3* db = nullptr;
    // SQLite takes the empty file made above as an empty database and writes the schema into it.
    int rc = sqlite3_open_v2(temp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    char* message = nullptr;
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, kResultDatabaseSchema, nullptr, nullptr, &message);
    if (rc != SQLITE_OK)
        error = message ? message : (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_free(message);
    // A failed close counts only when all else succeeded, so the earlier error text is kept.
    if (sqlite3_close(db) != SQLITE_OK && rc == SQLITE_OK) {
        rc = SQLITE_ERROR;
        error = "the file could not be closed";
    }
    // link does not replace an existing file. If another process made the database meanwhile, the
    // call fails with EEXIST instead of overwriting it. On success the complete file appears at
    // its real name in one step.
    if (rc == SQLITE_OK && ::link(temp.c_str(), path.c_str()) != 0) {
        rc = SQLITE_ERROR;
        error = std::string(std::strerror(errno)) + ": " + path;
    }
    // The temporary name is always removed. After a successful link the database stays under its
    // real name, and after a failure nothing is left.
    fs::remove(temp, ec);
    if (!journalThere)
        fs::remove(journal, ec);
    return rc == SQLITE_OK;
}

bool CResultDatabase::CheckFiles(const std::string& folder)
{
    // The current file is tried first, with the current width. m_oldDictionary becomes 1 only when
    // the old file is taken.
    m_oldDictionary = 0;
    const std::string dir = TrimFolder(folder);
    m_filePath = dir + "/" + kCurrentFile;
    if (FileExists(m_filePath))
        return true;
    // Something of the current name that is no file (a link whose file is gone) is
    // said for what it is, not passed over for an old database beside it.
    if (const std::string what = WhatIsThere(m_filePath); !what.empty()) {
        ShowMessage(kNotOpened, {m_filePath, what});
        m_filePath.clear();
        return false;
    }
    // Only reached when nothing at all stands under the current name.
    m_oldDictionary = 1;
    m_filePath = dir + "/" + kOldFile;
    if (FileExists(m_filePath))
        return true;
    // Something of the old name that is no file is said for what it is.
    if (const std::string what = WhatIsThere(m_filePath); !what.empty()) {
        ShowMessage(kNotOpened, {m_filePath, what});
        m_filePath.clear();
        m_oldDictionary = 0;
        return false;
    }
    // The message names the folder and the old file's path, the last one tried.
    ShowMessage(kNoDatabase, {dir, m_filePath});
    m_filePath.clear();
    return false;
}

bool CResultDatabase::Open(const std::string& folder)
{
    if (folder.empty()) {
        ShowMessage(kNoFolder);
        return false;
    }
    // Closing first lets an open object be moved to another folder. Any transaction on the
    // previous file ends here.
    Close();
    if (!CheckFiles(folder))
        return false;
    // Opened without SQLITE_OPEN_CREATE, so a file removed since CheckFiles is reported, not made
    // empty.
    int rc = sqlite3_open_v2(m_filePath.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
    std::string why;
    if (rc == SQLITE_OK) {
        // Extended codes are what ReportError receives. Its low-byte mask turns them back into the
        // primary status.
        sqlite3_extended_result_codes(m_db, 1);
        // The stored timeout is applied to each new connection, so SetBusyTimeout may also come
        // before Open.
        sqlite3_busy_timeout(m_db, m_busyTimeoutMs);
        // Looked at with the library's own calls: a file that is no database is
        // reported once, as not opened.
        auto pragma = [&](const char* sql, int& value) {
            sqlite3_stmt* stmt = nullptr;
            // Plain calls are used, not Statement, so an error is kept in why and shown once as
            // message 10036 instead of going through the error callback.
            if (sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
                value = sqlite3_column_int(stmt, 0);
            else if (why.empty())
                why = sqlite3_errmsg(m_db);
            sqlite3_finalize(stmt);
        };
        int appId = 0, version = 0;
        pragma("PRAGMA application_id", appId);
        pragma("PRAGMA user_version", version);
        // Only the first problem found is kept. A wrong application id is checked before the
        // schema version.
        if (why.empty() && appId != kResultDatabaseApplicationId)
            why = "not a results database";
        else if (why.empty() && version != kResultDatabaseSchemaVersion)
            why = FormatText("schema version %d, expected %d", version, kResultDatabaseSchemaVersion);
        // Foreign keys hold per connection, so they are switched on with each open.
        if (why.empty() && !Execute("PRAGMA foreign_keys = ON"))
            why = sqlite3_errmsg(m_db);
    } else {
        why = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
    }
    if (!why.empty()) {
        ShowMessage(kNotOpened, {m_filePath, why});
        // The failed open clears the cache, connection and path itself, because Close does this
        // only when m_open is set.
        for (auto& [sql, stmt] : m_statements)
            sqlite3_finalize(stmt);
        m_statements.clear();
        sqlite3_close(m_db);
        m_db = nullptr;
        m_filePath.clear();
        m_oldDictionary = 0;
        return false;
    }
    // m_open is set only here, after every check passed, so IsOpen never sees a half-opened file.
    m_open = 1;
    m_folder = folder;
    return true;
}

void CResultDatabase::Close()
{
    // Ends the read transaction before rolling back the write. Each call returns at once when its
    // lock state is not current, so at most one of them issues a statement.
    if (m_open) {
        FreeReadLocks();
        EndWrite(false);
        for (auto& [sql, stmt] : m_statements)
            sqlite3_finalize(stmt);
        m_statements.clear();
        sqlite3_close(m_db);
        m_db = nullptr;
        m_open = 0;
    }
    // The current records and path are cleared even when nothing was open, so the object starts
    // afresh.
    m_folder.clear();
    m_filePath.clear();
    m_partId = m_characteristicId = m_runId = m_attributeId = 0;
    m_partName.clear();
    m_characteristicName.clear();
    m_runPart.clear();
    m_textKeyId = 0;
}

void CResultDatabase::SetBusyTimeout(int milliseconds)
{
    m_busyTimeoutMs = milliseconds;
    if (m_db)
        sqlite3_busy_timeout(m_db, milliseconds);
}

bool CResultDatabase::LockRead()
{
    // Also true during a write transaction, since that one already reads consistently.
    if (m_lockState != 0)
        return true;
    // DEFERRED takes no lock until the first read, so a reader does not block writers before it
    // reads.
    if (!m_open || !Execute("BEGIN DEFERRED"))
        return false;
    m_lockState = 1;
    return true;
}

void CResultDatabase::FreeReadLocks()
{
    // Only a read transaction ends here. A write transaction is left to EndWrite.
    if (m_lockState != 1)
        return;
    Execute("COMMIT");
    m_lockState = 0;
}

bool CResultDatabase::BeginWrite(const std::string& id)
{
    if (m_lockState == 2)
        return true;
    if (!m_open)
        return false;
    // A read transaction cannot wait for the write lock; it ends first.
    FreeReadLocks();
    // IMMEDIATE takes the write lock at once, waiting up to the busy timeout, so a busy database
    // fails here and not partway through the work.
    if (!Execute("BEGIN IMMEDIATE"))
        return false;
    // Only the first 11 characters of the id are written to the trace.
    DebugPrint(2, "Results database %s: write transaction %s", m_filePath.c_str(), id.substr(0, 11).c_str());
    m_lockState = 2;
    // Each transaction starts with a clean failure mark.
    m_writeFailed = false;
    return true;
}

bool CResultDatabase::WriteGoesOn()
{
    if (m_lockState != 2)
        return true;
    // A transaction the library ended on an error (disk full, I/O error) leaves the
    // connection in autocommit: a statement run now would be stored on its own.
    if (!m_writeFailed && sqlite3_get_autocommit(m_db))
        m_writeFailed = true;
    return !m_writeFailed;
}

bool CResultDatabase::EndWrite(bool commit)
{
    if (m_lockState != 2)
        return false;
    const bool failed = !WriteGoesOn();
    // The lock state is set to 0 before COMMIT or ROLLBACK runs, so Execute's WriteGoesOn lets
    // them through and an error they report no longer marks a transaction.
    m_lockState = 0;
    m_writeFailed = false;
    if (commit && !failed && Execute("COMMIT"))
        return true;
    // Rolls back only when the library still holds a transaction. A transaction it already ended,
    // or a successful commit, needs none.
    if (!sqlite3_get_autocommit(m_db))
        Execute("ROLLBACK");
    return false;
}

std::string CResultDatabase::CutPart(const std::string& part) const
{
    // Keeps the first PartWidth characters: the narrower old width when the old file is open. A
    // shorter name is unchanged.
    return part.substr(0, static_cast<size_t>(PartWidth()));
}

// --- Parts ---------------------------------------------------------------------------------

bool CResultDatabase::LoadPart(int64_t id, DbPartRecord& record)
{
    Statement s(*this,
                "SELECT name, description, value1, value2, value3, value4, value5, value6, value7, value8, value9 "
                "FROM part WHERE id = ?");
    if (s.Bind(id).Step() != SQLITE_ROW)
        return false;
    // The record is cleared before filling so no field keeps data from an earlier part.
    record = DbPartRecord();
    SetDbField(record.m_name, kDbPartNameWidth, s.Text(0));
    SetDbField(record.m_description, 38, s.Text(1));
    // Columns 2 to 10 hold the nine value columns, each narrowed to int16_t.
    for (int i = 0; i < 9; ++i)
        record.m_values[i] = static_cast<int16_t>(s.Int(2 + i));
    m_partId = id;
    // The stored name is kept as the place of the name-ordered walk in NextPart.
    m_partName = s.Text(0);
    // A new current part restarts the TEXT key walk and drops the current attribute, since both
    // belong to the part.
    m_textKeyId = 0;
    m_attributeId = 0;
    return true;
}

bool CResultDatabase::ReadPart(DbPartRecord& record) { return m_partId != 0 && LoadPart(m_partId, record); }

bool CResultDatabase::FindPart(const std::string& name, DbPartRecord& record)
{
    if (name.empty() || !m_open)
        return false;
    Statement s(*this, "SELECT id FROM part WHERE name = ?");
    // The name is cut as stored, so a longer name finds the part stored under its first PartWidth
    // characters.
    return s.Bind(CutPart(name)).Step() == SQLITE_ROW && LoadPart(s.Int(0), record);
}

bool CResultDatabase::FirstPart(DbPartRecord& record)
{
    Statement s(*this, "SELECT id FROM part ORDER BY name LIMIT 1");
    return m_open && s.Step() == SQLITE_ROW && LoadPart(s.Int(0), record);
}

bool CResultDatabase::NextPart(DbPartRecord& record)
{
    if (m_partId == 0)
        return false;
    Statement s(*this, "SELECT id FROM part WHERE name > ? ORDER BY name LIMIT 1");
    // Steps to the smallest name after the current one, so each part comes once in name order
    // until there is none.
    return s.Bind(m_partName).Step() == SQLITE_ROW && LoadPart(s.Int(0), record);
}

bool CResultDatabase::FindOrCreatePart(DbPartRecord& record)
{
    if (!m_open)
        return false;
    // The name is upper-cased and cut, then written back to the record, so the caller sees the
    // stored name.
    std::string name = GetDbField(record.m_name, kDbPartNameWidth);
    DbUpperCase(name);
    name = CutPart(name);
    SetDbField(record.m_name, kDbPartNameWidth, name);
    int64_t id = 0;
    {
        Statement s(*this, "SELECT id FROM part WHERE name = ?");
        const int rc = s.Bind(name).Step();
        if (rc == SQLITE_ROW)
            id = s.Int(0);
        else if (rc != SQLITE_DONE)
            return false;
    }
    if (id == 0) {
        // Only a new part gets its description and numbers cleared. A found part's record keeps
        // the caller's data unread.
        std::memset(record.m_description, 0, sizeof record.m_description);
        std::fill(std::begin(record.m_values), std::end(record.m_values), int16_t {0});
        Statement insert(*this, "INSERT INTO part (name) VALUES (?)");
        if (!insert.Bind(name).Run())
            return false;
        // The new row's id comes from the connection's last insert.
        id = sqlite3_last_insert_rowid(m_db);
    }
    m_partId = id;
    m_partName = name;
    m_textKeyId = 0;
    m_attributeId = 0;
    return true;
}

// --- Characteristics -----------------------------------------------------------------------

bool CResultDatabase::LoadCharacteristic(int64_t id, DbCharacteristicRecord& record)
{
    Statement s(*this,
                "SELECT part, name, description, flag1, flag2, int1, int2, nominal, plus_tol, minus_tol, real1, real2, "
                "real3, real4, real5, real6, real7, real8, real9, real10, int3 FROM characteristic WHERE id = ?");
    if (s.Bind(id).Step() != SQLITE_ROW)
        return false;
    // Columns 10 to 19 hold the ten reals. int3 follows at column 20.
    record = DbCharacteristicRecord();
    SetDbField(record.m_partName, kDbPartNameWidth, s.Text(0));
    record.SetName(s.Text(1));
    SetDbField(record.m_description, 51, s.Text(2));
    record.m_flag1 = static_cast<char>(s.Int(3));
    record.m_flag2 = static_cast<char>(s.Int(4));
    record.m_int1 = static_cast<int32_t>(s.Int(5));
    record.m_int2 = static_cast<int32_t>(s.Int(6));
    record.m_nominal = static_cast<float>(s.Real(7));
    record.m_plusTol = static_cast<float>(s.Real(8));
    record.m_minusTol = static_cast<float>(s.Real(9));
    for (int i = 0; i < 10; ++i)
        record.m_reals[i] = static_cast<float>(s.Real(10 + i));
    record.m_int16 = static_cast<int16_t>(s.Int(20));
    m_characteristicId = id;
    m_characteristicName = record.GetName();
    // A new current characteristic restarts its measurement walk.
    m_measurementTime = 0;
    return true;
}

bool CResultDatabase::ReadCharacteristic(DbCharacteristicRecord& record)
{
    return m_characteristicId != 0 && LoadCharacteristic(m_characteristicId, record);
}

bool CResultDatabase::FindCharacteristic(const std::string& part, const std::string& name,
                                         DbCharacteristicRecord& record)
{
    if (part.empty() || name.empty() || !m_open)
        return false;
    Statement s(*this, "SELECT id FROM characteristic WHERE part = ? AND name = ?");
    // The part name is cut while the characteristic name is compared as given, the way
    // WriteCharacteristic stores it.
    return s.Bind(CutPart(part)).Bind(name).Step() == SQLITE_ROW && LoadCharacteristic(s.Int(0), record);
}

bool CResultDatabase::FindFirstCharacteristic(const std::string& part, DbCharacteristicRecord& record)
{
    if (!m_open)
        return false;
    Statement s(*this, "SELECT id FROM characteristic WHERE part = ? ORDER BY name LIMIT 1");
    return s.Bind(CutPart(part)).Step() == SQLITE_ROW && LoadCharacteristic(s.Int(0), record);
}

bool CResultDatabase::FindNextCharacteristic(const std::string& part, DbCharacteristicRecord& record)
{
    if (m_characteristicId == 0)
        return false;
    Statement s(*this, "SELECT id FROM characteristic WHERE part = ? AND name > ? ORDER BY name LIMIT 1");
    // The walk stays within the part and moves past the current characteristic's name, even if
    // that one came from another part.
    return s.Bind(CutPart(part)).Bind(m_characteristicName).Step() == SQLITE_ROW &&
           LoadCharacteristic(s.Int(0), record);
}

bool CResultDatabase::WriteCharacteristic(const std::string& part, DbCharacteristicRecord& record)
{
    if (!m_open)
        return false;
    const std::string partName = CutPart(part);
    SetDbField(record.m_partName, kDbPartNameWidth, partName);
    // The name is kept whole: a cut would merge names that differ only at their ends.
    std::string name = record.GetName();
    DbUpperCase(name);
    record.SetName(name);
    // With the old file the narrow fixed field is also filled, in addition to the full name.
    if (m_oldDictionary)
        SetDbField(record.m_name, kDbCharacteristicNameWidthV5, name);
    int64_t id = 0;
    {
        Statement s(*this, "SELECT id FROM characteristic WHERE part = ? AND name = ?");
        const int rc = s.Bind(partName).Bind(name).Step();
        if (rc == SQLITE_ROW)
            id = s.Int(0);
        else if (rc != SQLITE_DONE)
            return false;
    }
    // An existing characteristic has only its nominal and two tolerances rewritten. Its other
    // columns are kept.
    if (id != 0) {
        Statement update(*this, "UPDATE characteristic SET nominal = ?, plus_tol = ?, minus_tol = ? WHERE id = ?");
        if (!update.Bind(static_cast<double>(record.m_nominal))
                 .Bind(static_cast<double>(record.m_plusTol))
                 .Bind(static_cast<double>(record.m_minusTol))
                 .Bind(id)
                 .Run())
            return false;
    } else {
        // A new characteristic: only the names and the three reals are set.
        const DbCharacteristicRecord kept = record;
        // The record is cleared and only the stored fields are put back, so it matches the new
        // row.
        record = DbCharacteristicRecord();
        std::memcpy(record.m_partName, kept.m_partName, sizeof record.m_partName);
        std::memcpy(record.m_name, kept.m_name, sizeof record.m_name);
        record.m_fullName = kept.m_fullName;
        record.m_nominal = kept.m_nominal;
        record.m_plusTol = kept.m_plusTol;
        record.m_minusTol = kept.m_minusTol;
        Statement insert(*this,
                         "INSERT INTO characteristic (part, name, nominal, plus_tol, minus_tol) VALUES (?, ?, ?, ?, ?)");
        if (!insert.Bind(partName)
                 .Bind(name)
                 .Bind(static_cast<double>(record.m_nominal))
                 .Bind(static_cast<double>(record.m_plusTol))
                 .Bind(static_cast<double>(record.m_minusTol))
                 .Run())
            return false;
        id = sqlite3_last_insert_rowid(m_db);
    }
    m_characteristicId = id;
    m_characteristicName = name;
    m_measurementTime = 0;
    return true;
}

// --- Runs ----------------------------------------------------------------------------------

bool CResultDatabase::LoadRun(int64_t id, DbRunRecord& record)
{
    Statement s(*this, "SELECT part, flag, time FROM run WHERE id = ?");
    if (s.Bind(id).Step() != SQLITE_ROW)
        return false;
    record = DbRunRecord();
    SetDbField(record.m_partName, kDbPartNameWidth, s.Text(0));
    record.m_flag = static_cast<char>(s.Int(1));
    record.m_time = s.Int(2);
    m_runId = id;
    m_runPart = s.Text(0);
    m_runTime = record.m_time;
    return true;
}

bool CResultDatabase::ReadRun(DbRunRecord& record) { return m_runId != 0 && LoadRun(m_runId, record); }

bool CResultDatabase::FindRun(const std::string& part, int64_t time, DbRunRecord& record)
{
    // Returning false on a closed database lets CreateRun reach its own open check.
    if (part.empty() || !m_open)
        return false;
    Statement s(*this, "SELECT id FROM run WHERE part = ? AND time = ?");
    return s.Bind(CutPart(part)).Bind(time).Step() == SQLITE_ROW && LoadRun(s.Int(0), record);
}

bool CResultDatabase::FindLastRun(const std::string& part, DbRunRecord& record)
{
    if (!m_open)
        return false;
    Statement s(*this, "SELECT id FROM run WHERE part = ? ORDER BY time DESC LIMIT 1");
    // The part's runs ordered by time, newest first: the latest run.
    return s.Bind(CutPart(part)).Step() == SQLITE_ROW && LoadRun(s.Int(0), record);
}

bool CResultDatabase::FindFirstRun(const std::string& part, DbRunRecord& record)
{
    if (!m_open)
        return false;
    Statement s(*this, "SELECT id FROM run WHERE part = ? ORDER BY time LIMIT 1");
    return s.Bind(CutPart(part)).Step() == SQLITE_ROW && LoadRun(s.Int(0), record);
}

bool CResultDatabase::FindNextRun(const std::string& part, DbRunRecord& record)
{
    // The walk continues only for the part of the current run. A call for another part returns
    // false.
    if (m_runId == 0 || m_runPart != CutPart(part))
        return false;
    Statement s(*this, "SELECT id FROM run WHERE part = ? AND time > ? ORDER BY time LIMIT 1");
    // Steps to the next later time, so runs sharing a time with the current one are passed over.
    return s.Bind(m_runPart).Bind(m_runTime).Step() == SQLITE_ROW && LoadRun(s.Int(0), record);
}

int CResultDatabase::CreateRun(const std::string& part, int64_t time)
{
    DbRunRecord found;
    // An existing run was loaded by FindRun and is now the current run. The -1 reports that
    // nothing new was stored.
    if (FindRun(part, time, found))
        return -1;
    if (!m_open)
        return 0;
    Statement insert(*this, "INSERT INTO run (part, time) VALUES (?, ?)");
    if (!insert.Bind(CutPart(part)).Bind(time).Run())
        return 0;
    m_runId = sqlite3_last_insert_rowid(m_db);
    // The new run becomes current exactly as LoadRun would set it, so FindNextRun and TEXT values
    // follow it.
    m_runPart = CutPart(part);
    m_runTime = time;
    return 1;
}

// --- Measurements --------------------------------------------------------------------------

bool CResultDatabase::WriteMeasurement(const DbMeasurementRecord& m)
{
    if (m_characteristicId == 0)
        return false;
    // One value per characteristic and run time: the same time again replaces it.
    Statement s(*this,
                "INSERT INTO measurement (characteristic, time, value, flag) VALUES (?, ?, ?, ?) "
                "ON CONFLICT (characteristic, time) DO UPDATE SET value = excluded.value");
    // On a conflict only the value is replaced. The stored flag is kept.
    return s.Bind(m_characteristicId)
        .Bind(m.m_time)
        .Bind(static_cast<double>(m.m_value))
        .Bind(static_cast<int64_t>(m.m_flag))
        .Run();
}

bool CResultDatabase::MeasurementStep(const char* sql, int64_t time, DbMeasurementRecord& m)
{
    if (m_characteristicId == 0)
        return false;
    Statement s(*this, sql);
    // Binds the current characteristic and the time bound of the walk, and takes the first row as
    // the next measurement.
    if (s.Bind(m_characteristicId).Bind(time).Step() != SQLITE_ROW)
        return false;
    m = DbMeasurementRecord();
    m.m_time = s.Int(0);
    m.m_value = static_cast<float>(s.Real(1));
    m.m_flag = static_cast<char>(s.Int(2));
    // The time of the row read is kept as the bound for NextMeasurement.
    m_measurementTime = m.m_time;
    return true;
}

bool CResultDatabase::FirstMeasurement(DbMeasurementRecord& m)
{
    // INT64_MAX admits every time, so the newest comes first. Example: times 100, 200 and 300 give
    // 300, then 200 and 100 from NextMeasurement, then false.
    return MeasurementStep("SELECT time, value, flag FROM measurement WHERE characteristic = ? AND time <= ? "
                           "ORDER BY time DESC LIMIT 1",
                           INT64_MAX, m);
}

bool CResultDatabase::NextMeasurement(DbMeasurementRecord& m)
{
    // Strictly before the last time read, so each time comes once. After LoadCharacteristic sets
    // the bound to 0, only times below 0 are found.
    return MeasurementStep("SELECT time, value, flag FROM measurement WHERE characteristic = ? AND time < ? "
                           "ORDER BY time DESC LIMIT 1",
                           m_measurementTime, m);
}

// --- TEXT keys and values ------------------------------------------------------------------

int CResultDatabase::GetTextKeyCount()
{
    if (m_partId == 0)
        return 0;
    Statement s(*this, "SELECT COUNT(*) FROM text_key WHERE part = ?");
    return s.Bind(m_partId).Step() == SQLITE_ROW ? static_cast<int>(s.Int(0)) : 0;
}

bool CResultDatabase::TextKeyStep(const char* sql, int after, DbTextKeyRecord& record)
{
    // TEXT keys belong to the current part. Without one there is nothing to walk.
    if (m_partId == 0)
        return false;
    Statement s(*this, sql);
    if (s.Bind(m_partId).Bind(static_cast<int64_t>(after)).Step() != SQLITE_ROW)
        return false;
    record = DbTextKeyRecord();
    record.m_id = static_cast<int16_t>(s.Int(0));
    SetDbField(record.m_name, kDbTextWidth, s.Text(1));
    // The identifier read becomes the place for NextTextKey.
    m_textKeyId = record.m_id;
    return true;
}

bool CResultDatabase::FirstTextKey(DbTextKeyRecord& record)
{
    // The bound 0 admits every identifier above it, so the walk starts at the smallest one.
    return TextKeyStep("SELECT identifier, name FROM text_key WHERE part = ? AND identifier > ? "
                       "ORDER BY identifier LIMIT 1",
                       0, record);
}

bool CResultDatabase::NextTextKey(DbTextKeyRecord& record)
{
    return m_textKeyId != 0 && TextKeyStep("SELECT identifier, name FROM text_key WHERE part = ? AND identifier > ? "
                                           "ORDER BY identifier LIMIT 1",
                                           m_textKeyId, record);
}

int CResultDatabase::FindOrCreateTextKey(std::string& name, DbTextKeyRecord& record)
{
    // The caller's name is upper-cased in place even when no part is current.
    DbUpperCase(name);
    if (m_partId == 0)
        return 0;
    const std::string key = DbStoredText(name);
    int visited = 0, highest = 0;
    {
        // Walks the part's keys in identifier order to find the name and the highest identifier at
        // the same time.
        Statement s(*this, "SELECT identifier, name FROM text_key WHERE part = ? ORDER BY identifier");
        if (!s.Bind(m_partId).Ok())
            return 0;
        int rc;
        // The scan stops after kDbMaxTextKeys rows, which is the most keys a part may have.
        while (visited < kDbMaxTextKeys && (rc = s.Step()) == SQLITE_ROW) {
            ++visited;
            const int id = static_cast<int>(s.Int(0));
            if (s.Text(1) == key) {
                record = DbTextKeyRecord();
                record.m_id = static_cast<int16_t>(id);
                SetDbField(record.m_name, kDbTextWidth, key);
                return id;
            }
            highest = std::max(highest, id);
        }
        // A failing step ends the scan with 0 rather than creating a key under a guessed
        // identifier.
        if (visited < kDbMaxTextKeys && rc != SQLITE_DONE)
            return 0;
    }
    // A part with kDbMaxTextKeys keys that did not match gets no new key.
    if (visited >= kDbMaxTextKeys)
        return 0;
    // The next identifier is highest plus one, not the first gap. Example: keys 1, 2 and 5 give 6.
    const int id = highest + 1;
    Statement insert(*this, "INSERT INTO text_key (part, identifier, name) VALUES (?, ?, ?)");
    if (!insert.Bind(m_partId).Bind(static_cast<int64_t>(id)).Bind(key).Run())
        return 0;
    record = DbTextKeyRecord();
    record.m_id = static_cast<int16_t>(id);
    SetDbField(record.m_name, kDbTextWidth, key);
    m_textKeyId = id;
    return id;
}

bool CResultDatabase::CreateTextValue(std::string& value, int id)
{
    // An identifier above the limit is refused before the value is changed.
    if (id > kDbMaxTextKeys)
        return false;
    DbUpperCase(value);
    if (m_runId == 0)
        return false;
    Statement insert(*this, "INSERT INTO text_value (run, key, text) VALUES (?, ?, ?)");
    // The value is stored as DbStoredText of the upper-cased text, with no check that key id
    // exists.
    return insert.Bind(m_runId).Bind(static_cast<int64_t>(id)).Bind(DbStoredText(value)).Run();
}

bool CResultDatabase::FindTextKey(int& id, const std::string& name)
{
    if (m_partId == 0)
        return false;
    Statement s(*this, "SELECT identifier FROM text_key WHERE part = ? AND name = ? ORDER BY identifier LIMIT 1");
    // The name is only cut to the stored width, not upper-cased or passed through DbStoredText.
    if (s.Bind(m_partId).Bind(name.substr(0, kDbTextWidth)).Step() != SQLITE_ROW)
        return false;
    id = static_cast<int>(s.Int(0));
    return true;
}

bool CResultDatabase::GetTextValue(int id, std::string& text)
{
    // Cleared first so that text is empty on every false return.
    text.clear();
    if (m_runId == 0)
        return false;
    // When a run has several values for one key, the one with the lowest row id is returned.
    Statement s(*this, "SELECT text FROM text_value WHERE run = ? AND key = ? ORDER BY id LIMIT 1");
    if (s.Bind(m_runId).Bind(static_cast<int64_t>(id)).Step() != SQLITE_ROW)
        return false;
    text = s.Text(0);
    return true;
}

// --- Attributes ----------------------------------------------------------------------------

bool CResultDatabase::ReadAttribute(DbAttributeRecord& record)
{
    if (m_attributeId == 0)
        return false;
    Statement s(*this, "SELECT name FROM attribute WHERE id = ?");
    if (s.Bind(m_attributeId).Step() != SQLITE_ROW)
        return false;
    record = DbAttributeRecord();
    SetDbField(record.m_name, kDbAttributeWidth, s.Text(0));
    return true;
}

bool CResultDatabase::FindAttribute(const std::string& name, DbAttributeRecord& record)
{
    if (m_partId == 0)
        return false;
    Statement s(*this, "SELECT id FROM attribute WHERE part = ? AND name = ? ORDER BY id LIMIT 1");
    if (s.Bind(m_partId).Bind(name).Step() != SQLITE_ROW)
        return false;
    // The found id becomes the current attribute before it is read.
    m_attributeId = s.Int(0);
    return ReadAttribute(record);
}

bool CResultDatabase::CreateAttribute(const std::string& name, DbAttributeRecord& record)
{
    if (m_partId == 0)
        return false;
    // Cut to the narrower old width when the old file is open. The record field always uses the
    // current width.
    const std::string cut = name.substr(0, m_oldDictionary ? kDbAttributeWidthV5 : kDbAttributeWidth);
    Statement insert(*this, "INSERT INTO attribute (part, name) VALUES (?, ?)");
    if (!insert.Bind(m_partId).Bind(cut).Run())
        return false;
    m_attributeId = sqlite3_last_insert_rowid(m_db);
    record = DbAttributeRecord();
    SetDbField(record.m_name, kDbAttributeWidth, cut);
    return true;
}

bool CResultDatabase::DeleteAttribute(const std::string& name)
{
    DbAttributeRecord record;
    // An attribute not found counts as already deleted.
    if (!FindAttribute(name, record))
        return true;
    // The attribute's values are deleted first, so the attribute row has no values left that refer
    // to it once foreign keys are on.
    Statement values(*this, "DELETE FROM attribute_value WHERE attribute = ?");
    if (!values.Bind(m_attributeId).Run())
        return false;
    Statement attribute(*this, "DELETE FROM attribute WHERE id = ?");
    if (!attribute.Bind(m_attributeId).Run())
        return false;
    // The deleted attribute is no longer current, so value calls fail until another one is found
    // or created.
    m_attributeId = 0;
    return true;
}

bool CResultDatabase::CreateAttributeValue(const std::string& value, DbAttributeValueRecord& record)
{
    // Values belong to the current attribute, set by FindAttribute or CreateAttribute.
    if (m_attributeId == 0)
        return false;
    const std::string cut = value.substr(0, m_oldDictionary ? kDbAttributeWidthV5 : kDbAttributeWidth);
    Statement insert(*this, "INSERT INTO attribute_value (attribute, value) VALUES (?, ?)");
    if (!insert.Bind(m_attributeId).Bind(cut).Run())
        return false;
    record = DbAttributeValueRecord();
    SetDbField(record.m_value, kDbAttributeWidth, cut);
    return true;
}
