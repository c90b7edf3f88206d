#pragma once
// Results databases for the tests: a fresh folder with an empty database, and a
// look at the stored rows with SQLite itself, past the object under test.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "output/ResultDatabase.h"
#include "tests/TestFiles.h"

namespace dbfix {

// A folder of the test's own holding an empty database (old: "kelvos5.db").
inline std::string MakeDatabase(const std::string& name, bool old = false)
{
    const std::string folder = TestPath(name);
    std::filesystem::remove_all(folder);
    std::string error;
    EXPECT_TRUE(CResultDatabase::CreateDatabase(folder, error, old)) << error;
    return folder;
}

inline std::string FilePath(const std::string& folder, bool old = false)
{
    return folder + "/" + (old ? CResultDatabase::kOldFile : CResultDatabase::kCurrentFile);
}

// Runs sql on the database file; the first column of every row, joined by '|'.
inline std::string Query(const std::string& folder, const std::string& sql, bool old = false)
{
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(FilePath(folder, old).c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK) {
            int rc;
            while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
                out += (out.empty() ? "" : "|") + std::string(text ? text : "");
            }
            EXPECT_EQ(rc, SQLITE_DONE) << sqlite3_errmsg(db) << ": " << sql;
        } else {
            ADD_FAILURE() << sqlite3_errmsg(db) << ": " << sql;
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return out;
}

}  // namespace dbfix
