// The results database object: opening and its refusals, the old file's widths,
// the stored-text rules, characteristics and their whole names, measurements,
// runs, TEXT keys and values, attributes, transactions and another writer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/NumberText.h"
#include "tests/datafiles/CaptureSink.h"
#include "tests/output/DatabaseFixtures.h"

namespace result_database_test {

namespace {

using dbfix::MakeDatabase;
using dbfix::Query;

// The expected key is 50 bytes: each name sits in a 25-byte field padded with zero bytes, so "P1"
// takes 2 + 23 and "SEC1_CHORD" takes 10 + 15.
TEST(DatabaseRecords, CharacteristicKeyIsTwoZeroFilledFields)
{
    const std::string key = GetCharacteristicKey("P1", "SEC1_CHORD");
    std::string expected = "P1" + std::string(23, '\0') + "SEC1_CHORD" + std::string(15, '\0');
    EXPECT_EQ(key, expected);
    // Names longer than their fields are cut, never run into the next field.
    const std::string longKey = GetCharacteristicKey(std::string(30, 'A'), std::string(30, 'B'));
    // A 30-character name keeps only its first 24 characters, so the 25th byte of each field is
    // always zero and the key stays 50 bytes long whatever the inputs are.
    EXPECT_EQ(longKey, std::string(24, 'A') + '\0' + std::string(24, 'B') + '\0');
}

// DbStoredText turns blanks and control bytes into '_' and cuts to 14 characters. DbUpperCase only
// changes letter case in place.
TEST(DatabaseRecords, StoredTextRules)
{
    // Each case pairs an input with its expected stored form and a reason that is streamed into
    // the failure output.
    struct Case {
        std::string text, stored, why;
    } cases[] = {
        {"BATCH 7", "BATCH_7", "a blank becomes '_'"},
        {"A\tB\x01" "C", "A_B_C", "control characters too"},
        {"ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKLMN", "cut to 14"},
        {"X!Y\xE4", "X!Y\xE4", "'!' and bytes above 127 stay"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DbStoredText(c.text), c.stored) << c.why;
    // Unlike DbStoredText, DbUpperCase leaves the blanks as they are, and the byte above 127 comes
    // back unchanged.
    std::string text = "lot no \xE4";
    DbUpperCase(text);
    EXPECT_EQ(text, "LOT NO \xE4");
}

// Every broken folder must leave the object closed and put exactly one message id into the sink.
TEST(DatabaseOpen, RefusalsShowTheirMessage)
{
    // This folder exists but holds no database file, so it checks the case where nothing is there
    // to open.
    const std::string empty = TestPath("db-none");
    std::filesystem::create_directories(empty);
    const std::string junk = TestPath("db-junk");
    std::filesystem::create_directories(junk);
    // Plain text in the database file's place must be refused as unreadable rather than reported
    // as no database.
    WriteFileAtomic(junk + "/kelvos6.db", "not a database at all, just text");
    // This is a valid SQLite file that holds only an unrelated table "t". The library opens it,
    // yet the test expects the same refusal as for the junk file.
    const std::string foreign = TestPath("db-foreign");
    std::filesystem::create_directories(foreign);
    {
        sqlite3* db = nullptr;
        sqlite3_open((foreign + "/kelvos6.db").c_str(), &db);
        sqlite3_exec(db, "CREATE TABLE t (x)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    // A folder in the database file's place is said to be one, not taken for no database.
    const std::string folderInPlace = TestPath("db-folder");
    std::filesystem::create_directories(folderInPlace + "/kelvos6.db");
    // A link to a file that is gone is said to be one, naming the file at the end of its links.
    const std::string dangling = TestPath("db-dangling");
    std::filesystem::create_directories(dangling);
    // Leftovers from an earlier run are removed first, because create_symlink fails when the name
    // already exists.
    std::filesystem::remove(dangling + "/kelvos6.db");
    std::filesystem::remove(dangling + "/hop.db");
    // The chain is kelvos6.db to hop.db (relative, so it resolves inside the folder) and then to
    // an absolute gone.db that never exists. The expected message names gone.db, the last link of
    // the chain.
    std::filesystem::create_symlink("hop.db", dangling + "/kelvos6.db");
    std::filesystem::create_symlink(dangling + "/gone.db", dangling + "/hop.db");
    // ... also beside an old database, which is not opened in its place.
    const std::string besideOld = TestPath("db-dangling-old");
    // The folder is cleared so that CreateDatabase finds it fresh and does not refuse an existing
    // database.
    std::filesystem::remove_all(besideOld);
    std::string made;
    ASSERT_TRUE(CResultDatabase::CreateDatabase(besideOld, made, true)) << made;
    // The relative target resolves to besideOld/gone.db, which is the name the expected message
    // carries.
    std::filesystem::create_symlink("gone.db", besideOld + "/kelvos6.db");
    // An empty says string means that only the message id is checked for that case.
    struct Case {
        std::string folder;
        int message;
        std::string says = "";
    } cases[] = {{"", 10034}, {empty, 10037}, {junk, 10036}, {foreign, 10036}, {folderInPlace, 10036},
                 {dangling, 10036,
                  FormatMessage(10036, {dangling + "/kelvos6.db", FormatMessage(11033, {dangling + "/gone.db"})})},
                 {besideOld, 10036,
                  FormatMessage(10036, {besideOld + "/kelvos6.db", FormatMessage(11033, {besideOld + "/gone.db"})})}};
    // A fresh sink for each case keeps one open attempt's messages apart from the next one's.
    for (const Case& c : cases) {
        CaptureSink sink;
        CResultDatabase db(c.folder);
        EXPECT_FALSE(db.IsOpen()) << c.folder;
        EXPECT_EQ(sink.Ids(), std::vector<int>{c.message}) << c.folder;
        // The text is compared only when something was shown, so an empty sink fails through the
        // id check instead of indexing an empty vector.
        if (!c.says.empty() && !sink.shown.empty()) {
            EXPECT_EQ(sink.shown[0].text, c.says);
        }
    }
    // Following the dangling chain while opening must not create the file at its end.
    EXPECT_FALSE(std::filesystem::exists(dangling + "/gone.db"));
    // The database file is never made by opening.
    EXPECT_FALSE(std::filesystem::exists(empty + "/kelvos6.db"));

    // Creating one where such a link stands is refused for that reason; the link stays
    // and nothing is made at its end or beside it.
    for (const std::string& folder : {dangling, besideOld}) {
        // CreateDatabase refuses with the same inner message the open showed, naming gone.db.
        std::string error;
        EXPECT_FALSE(CResultDatabase::CreateDatabase(folder, error)) << folder;
        EXPECT_EQ(error, FormatMessage(11033, {folder + "/gone.db"}));
        EXPECT_TRUE(std::filesystem::is_symlink(folder + "/kelvos6.db"));
        EXPECT_FALSE(std::filesystem::exists(folder + "/gone.db"));
    }
    // The two entries are the file made by CreateDatabase and the link. The refused create added
    // nothing beside them.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(besideOld), std::filesystem::directory_iterator()), 2);
}

// A trailing separator on the folder still opens the database. Creating over an existing database
// is refused with an error that contains "exists".
TEST(DatabaseOpen, TrailingSeparatorAndCreateRefusesExisting)
{
    const std::string folder = MakeDatabase("db-open");
    CResultDatabase db(folder + "/");
    EXPECT_TRUE(db.IsOpen());
    EXPECT_FALSE(db.IsOldDictionary());
    std::string error;
    EXPECT_FALSE(CResultDatabase::CreateDatabase(folder, error));
    EXPECT_NE(error.find("exists"), std::string::npos) << error;
    // Only the folder's first directory entry is read here, and it must be the database file
    // itself.
    EXPECT_EQ(std::filesystem::directory_iterator(folder)->path().filename(), "kelvos6.db");
}

// One 30-character name is stored as 24 characters in the new file and as 14 in the old one, even
// though kDbPartNameWidth is the same constant for both.
TEST(DatabaseParts, NamesAreUpperCaseAndCutToTheFileWidth)
{
    // Lower case and 30 characters long: longer than both file widths, so both the upper-casing
    // and the cut are exercised.
    const std::string name30 = "abcdefghijklmnopqrstuvwxyz1234";
    struct Case {
        bool old;
        std::string stored;
    } cases[] = {{false, "ABCDEFGHIJKLMNOPQRSTUVWX"}, {true, "ABCDEFGHIJKLMN"}};
    for (const Case& c : cases) {
        const std::string folder = MakeDatabase(c.old ? "db-parts5" : "db-parts6", c.old);
        CResultDatabase db(folder);
        ASSERT_TRUE(db.IsOpen());
        EXPECT_EQ(db.IsOldDictionary(), c.old);
        ASSERT_TRUE(db.BeginWrite("T"));
        DbPartRecord part;
        // The field holds the name as given. FindOrCreatePart upper-cases it and cuts it to the
        // open file's width, writing the result back into part.
        SetDbField(part.m_name, kDbPartNameWidth, name30);
        ASSERT_TRUE(db.FindOrCreatePart(part));
        EXPECT_EQ(GetDbField(part.m_name, kDbPartNameWidth), c.stored);
        // Runs and characteristics take the part name as given, cut to the width.
        ASSERT_EQ(db.CreateRun(ToUpper(name30), 100), 1);
        DbCharacteristicRecord ch;
        ch.SetName("s1_chord");
        ASSERT_TRUE(db.WriteCharacteristic(ToUpper(name30), ch));
        ASSERT_TRUE(db.EndWrite(true));
        // The third argument of Query must match the file's kind, because the old and new files
        // are read differently.
        EXPECT_EQ(Query(folder, "SELECT name FROM part", c.old), c.stored);
        EXPECT_EQ(Query(folder, "SELECT part FROM run", c.old), c.stored);
        EXPECT_EQ(Query(folder, "SELECT part || ' ' || name FROM characteristic", c.old), c.stored + " S1_CHORD");
        // The same name again finds the part; any spelling of the long name reaches it.
        DbPartRecord again;
        // The cut name and the full upper-case 30-character name both find the part, so lookups
        // apply the same cut as storing does.
        EXPECT_TRUE(db.FindPart(c.stored, again));
        EXPECT_TRUE(db.FindPart(ToUpper(name30), again));
    }
}

// A characteristic is found again by part and name. Names that share their first 24 characters
// still stay separate rows.
TEST(DatabaseCharacteristics, RewrittenInPlaceAndLongNamesKeptApart)
{
    const std::string folder = MakeDatabase("db-chars");
    CResultDatabase db(folder);
    ASSERT_TRUE(db.BeginWrite("T"));
    // The lambda returns the record after the write so that the caller sees what
    // WriteCharacteristic changed in place.
    auto write = [&](const std::string& part, const std::string& name, float nominal) {
        DbCharacteristicRecord r;
        r.SetName(name);
        r.m_nominal = nominal;
        r.m_plusTol = 0.1f;
        r.m_minusTol = -0.1f;
        EXPECT_TRUE(db.WriteCharacteristic(part, r));
        return r;
    };
    const DbCharacteristicRecord first = write("P1", "sec1_chord", 40.0f);
    EXPECT_EQ(first.GetName(), "SEC1_CHORD");  // upper-cased in place
    // Same part and name with a new nominal replaces the row. The final count of 5 is P1 and P2
    // SEC1_CHORD plus the three centroid names.
    write("P1", "SEC1_CHORD", 41.5f);           // rewritten, not added
    write("P2", "SEC1_CHORD", 7.0f);            // another part's own
    // 16 + 13 + 1 = 30 characters. The first 24, "SECTION_0123456_RELCENTR", are the same for X, Y
    // and T, so the fixed field alone cannot tell them apart.
    const std::string section = "SECTION_0123456"; // 16 characters: the suffix passes 24
    for (const char* axis : {"X", "Y", "T"})
        write("P1", section + "_RELCENTROID_" + axis, 1.0f);
    ASSERT_TRUE(db.EndWrite(true));
    EXPECT_EQ(Query(folder, "SELECT COUNT(*) FROM characteristic"), "5");
    // 41.5 rather than 40 shows that the second write replaced the first.
    EXPECT_EQ(Query(folder, "SELECT nominal FROM characteristic WHERE part = 'P1' AND name = 'SEC1_CHORD'"), "41.5");

    DbCharacteristicRecord r;
    ASSERT_TRUE(db.FindCharacteristic("P1", section + "_RELCENTROID_Y", r));
    EXPECT_EQ(r.GetName(), section + "_RELCENTROID_Y");
    // The fixed field keeps only the 24-character prefix, while GetName gives back the whole
    // 30-character name.
    EXPECT_EQ(GetDbField(r.m_name, kDbCharacteristicNameWidth), (section + "_RELCENTROID_Y").substr(0, 24));
    // The part's characteristics by name, none of the other part's.
    std::vector<std::string> names;
    // The walk goes in name order: "SEC1_CHORD" comes before "SECTION…" because '1' sorts before
    // 'T', and then T, X and Y follow. P2's SEC1_CHORD is not visited.
    for (bool ok = db.FindFirstCharacteristic("P1", r); ok; ok = db.FindNextCharacteristic("P1", r))
        names.push_back(r.GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"SEC1_CHORD", section + "_RELCENTROID_T",
                                               section + "_RELCENTROID_X", section + "_RELCENTROID_Y"}));
    EXPECT_FLOAT_EQ(r.m_plusTol, 0.1f);
}

TEST(DatabaseMeasurements, SameTimeReplacesAndWalkIsNewestFirst)
{
    const std::string folder = MakeDatabase("db-meas");
    CResultDatabase db(folder);
    ASSERT_TRUE(db.BeginWrite("T"));
    DbCharacteristicRecord ch;
    ch.SetName("S1_MAXTH");
    // WriteMeasurement takes no characteristic, so the measurements below attach to the one
    // written here.
    ASSERT_TRUE(db.WriteCharacteristic("P1", ch));
    // Times 200, 100, 300, 200. The second 200 replaces the first, which leaves three rows, and
    // time 200 ends with value 0.1.
    for (auto [time, value] : {std::pair<int64_t, float>{200, 1.0f}, {100, 2.0f}, {300, 3.0f}, {200, 0.1f}}) {
        DbMeasurementRecord m;
        m.m_time = time;
        m.m_value = value;
        EXPECT_TRUE(db.WriteMeasurement(m));
    }
    ASSERT_TRUE(db.EndWrite(true));
    EXPECT_EQ(Query(folder, "SELECT COUNT(*) FROM measurement"), "3");
    // The lookup selects the characteristic whose measurements FirstMeasurement and
    // NextMeasurement then walk.
    ASSERT_TRUE(db.FindCharacteristic("P1", "S1_MAXTH", ch));
    std::vector<std::pair<int64_t, float>> walk;
    DbMeasurementRecord m;
    // Newest first: 300, then 200, then 100, whatever order they were written in.
    for (bool ok = db.FirstMeasurement(m); ok; ok = db.NextMeasurement(m))
        walk.push_back({m.m_time, m.m_value});
    // Values are kept as 32-bit reals.
    EXPECT_EQ(walk, (std::vector<std::pair<int64_t, float>>{{300, 3.0f}, {200, 0.1f}, {100, 2.0f}}));
}

TEST(DatabaseRuns, CreateOnceAndWalkByTime)
{
    const std::string folder = MakeDatabase("db-runs");
    CResultDatabase db(folder);
    ASSERT_TRUE(db.BeginWrite("T"));
    // This value is above 2147483647, so the time must be stored wider than 32 bits to come back
    // unchanged.
    const int64_t after2038 = 4102444800;  // 1 January 2100: past the 32-bit seconds
    EXPECT_EQ(db.CreateRun("P1", after2038), 1);
    // The same part with a different time is a new run. Repeating part and time gives -1, while
    // another part may share a time.
    EXPECT_EQ(db.CreateRun("P1", 1000), 1);
    EXPECT_EQ(db.CreateRun("P1", 1000), -1);
    EXPECT_EQ(db.CreateRun("P2", 500), 1);
    ASSERT_TRUE(db.EndWrite(true));
    DbRunRecord r;
    std::vector<int64_t> times;
    // The walk is in ascending time, so 1000 comes first although the larger time was created
    // earlier.
    for (bool ok = db.FindFirstRun("P1", r); ok; ok = db.FindNextRun("P1", r))
        times.push_back(r.m_time);
    EXPECT_EQ(times, (std::vector<int64_t>{1000, after2038}));
    ASSERT_TRUE(db.FindLastRun("P1", r));
    EXPECT_EQ(r.m_time, after2038);
    // Time 500 belongs to P2 only. An empty part name matches no run.
    EXPECT_FALSE(db.FindRun("P1", 500, r));
    EXPECT_FALSE(db.FindRun("", 1000, r));
}

TEST(DatabaseTexts, KeysAndValuesAreStoredInTheirForm)
{
    const std::string folder = MakeDatabase("db-texts");
    CResultDatabase db(folder);
    ASSERT_TRUE(db.BeginWrite("T"));
    DbPartRecord part;
    SetDbField(part.m_name, kDbPartNameWidth, "P1");
    ASSERT_TRUE(db.FindOrCreatePart(part));
    ASSERT_EQ(db.CreateRun("P1", 10), 1);
    std::string key = "lot no", value = "batch 7";
    DbTextKeyRecord k;
    // The first key gets identifier 1.
    const int id = db.FindOrCreateTextKey(key, k);
    EXPECT_EQ(id, 1);
    // The caller's string is upper-cased in place with the blank kept, while the stored field gets
    // DbStoredText's '_'.
    EXPECT_EQ(key, "LOT NO");  // the caller's text, upper case, blank kept
    EXPECT_EQ(GetDbField(k.m_name, kDbTextWidth), "LOT_NO");
    EXPECT_TRUE(db.CreateTextValue(value, id));
    EXPECT_EQ(value, "BATCH 7");
    std::string again = "Lot No";
    // "Lot No" upper-cases and stores as LOT_NO, so it finds key 1 instead of adding a key.
    EXPECT_EQ(db.FindOrCreateTextKey(again, k), 1);
    std::string other = "operator";
    EXPECT_EQ(db.FindOrCreateTextKey(other, k), 2);
    std::string second = "batch 8";
    EXPECT_TRUE(db.CreateTextValue(second, id));  // a key's value twice: both kept
    std::string tooHigh = "X";
    // Identifiers stop at 255 (see the next test), so 256 is refused.
    EXPECT_FALSE(db.CreateTextValue(tooHigh, 256));
    ASSERT_TRUE(db.EndWrite(true));
    // Query joins the rows with '|'.
    EXPECT_EQ(Query(folder, "SELECT name FROM text_key ORDER BY identifier"), "LOT_NO|OPERATOR");
    EXPECT_EQ(Query(folder, "SELECT text FROM text_value ORDER BY id"), "BATCH_7|BATCH_8");
    int found = 0;
    // FindTextKey compares the name as given, without upper-casing, so only the stored form
    // matches.
    EXPECT_TRUE(db.FindTextKey(found, "OPERATOR"));
    EXPECT_EQ(found, 2);
    EXPECT_FALSE(db.FindTextKey(found, "operator"));  // compared as given
    std::string text;
    // Value identifier 1 is the first value row, stored in its '_' form.
    EXPECT_TRUE(db.GetTextValue(1, text));
    EXPECT_EQ(text, "BATCH_7");
    EXPECT_EQ(db.GetTextKeyCount(), 2);
}

TEST(DatabaseTexts, A256thKeyGetsNoIdentifier)
{
    const std::string folder = MakeDatabase("db-255");
    CResultDatabase db(folder);
    ASSERT_TRUE(db.BeginWrite("T"));
    DbPartRecord part;
    SetDbField(part.m_name, kDbPartNameWidth, "P1");
    ASSERT_TRUE(db.FindOrCreatePart(part));
    DbTextKeyRecord k;
    // Keys get identifiers 1 to 255 in the order they are made.
    for (int i = 1; i <= 255; ++i) {
        std::string name = "K" + std::to_string(i);
        ASSERT_EQ(db.FindOrCreateTextKey(name, k), i);
    }
    std::string last = "K255", fresh = "NEW";
    EXPECT_EQ(db.FindOrCreateTextKey(last, k), 255);  // an existing key is still found
    // Zero means no identifier. Nothing is stored, so the table still holds 255 rows.
    EXPECT_EQ(db.FindOrCreateTextKey(fresh, k), 0);
    ASSERT_TRUE(db.EndWrite(true));
    EXPECT_EQ(Query(folder, "SELECT COUNT(*) FROM text_key"), "255");
    std::vector<int> ids;
    for (bool ok = db.FirstTextKey(k); ok; ok = db.NextTextKey(k))
        ids.push_back(k.m_id);
    EXPECT_EQ(ids.size(), 255u);
    EXPECT_EQ(ids.back(), 255);
}

TEST(DatabaseAttributes, CreateFindAndDeleteWithValues)
{
    const std::string folder = MakeDatabase("db-attr", true);
    CResultDatabase db(folder);
    ASSERT_TRUE(db.BeginWrite("T"));
    DbPartRecord part;
    SetDbField(part.m_name, kDbPartNameWidth, "P1");
    ASSERT_TRUE(db.FindOrCreatePart(part));
    DbAttributeRecord a;
    // The 25-character name is cut to 15 characters in the old file.
    ASSERT_TRUE(db.CreateAttribute("MATERIAL_OF_THE_BLADE_ROW", a));
    EXPECT_EQ(GetDbField(a.m_name, kDbAttributeWidth), "MATERIAL_OF_THE");  // old file: 15
    DbAttributeValueRecord v;
    // Both values attach to the attribute just created, since CreateAttributeValue takes no
    // attribute.
    ASSERT_TRUE(db.CreateAttributeValue("INCONEL", v));
    ASSERT_TRUE(db.CreateAttributeValue("TITANIUM", v));
    ASSERT_TRUE(db.FindAttribute("MATERIAL_OF_THE", a));
    // Deleting the attribute removes its values too, as both counts of zero below show.
    EXPECT_TRUE(db.DeleteAttribute("MATERIAL_OF_THE"));
    // Deleting a name that does not exist still reports success.
    EXPECT_TRUE(db.DeleteAttribute("NONE"));  // nothing to delete
    ASSERT_TRUE(db.EndWrite(true));
    EXPECT_EQ(Query(folder, "SELECT COUNT(*) FROM attribute_value", true), "0");
    EXPECT_EQ(Query(folder, "SELECT COUNT(*) FROM attribute", true), "0");
}

TEST(DatabaseTransactions, UncommittedWorkIsRolledBack)
{
    const std::string folder = MakeDatabase("db-rollback");
    {
        CResultDatabase db(folder);
        ASSERT_TRUE(db.BeginWrite("T"));
        EXPECT_EQ(db.CreateRun("P1", 10), 1);
        // EndWrite(false) rolls back and leaves no lock held.
        db.EndWrite(false);
        EXPECT_EQ(db.GetLockState(), 0);
        ASSERT_TRUE(db.BeginWrite("T"));
        EXPECT_EQ(db.CreateRun("P1", 20), 1);
    }  // destroyed with the transaction open
    // Neither run survives: the first was rolled back, and the second was never committed before
    // the object was destroyed.
    EXPECT_EQ(Query(folder, "SELECT COUNT(*) FROM run"), "0");
}

TEST(DatabaseTransactions, SecondWriterWaitsThenIsRefused)
{
    const std::string folder = MakeDatabase("db-busy");
    CResultDatabase first(folder), second(folder);
    ASSERT_TRUE(first.BeginWrite("A"));
    EXPECT_EQ(first.CreateRun("P1", 10), 1);
    // A short wait keeps the refused BeginWrite from blocking the test for long.
    second.SetBusyTimeout(50);
    CaptureSink sink;
    // While the first writer's transaction is open, the second one waits out the timeout and
    // fails, holding no lock and reporting nothing.
    EXPECT_FALSE(second.BeginWrite("B"));
    EXPECT_EQ(second.GetLockState(), 0);
    EXPECT_TRUE(sink.Ids().empty());  // busy is the caller's to report
    ASSERT_TRUE(first.EndWrite(true));
    ASSERT_TRUE(second.BeginWrite("B"));
    // -1 shows that the committed run of the first writer is visible to the second.
    EXPECT_EQ(second.CreateRun("P1", 10), -1);  // sees the first one's commit
    EXPECT_TRUE(second.EndWrite(true));
    // A reader's transaction.
    EXPECT_TRUE(first.LockRead());
    EXPECT_EQ(first.GetLockState(), 1);
    first.FreeReadLocks();
    EXPECT_EQ(first.GetLockState(), 0);
}

TEST(DatabaseErrors, LibraryErrorsReachTheMessageSink)
{
    const std::string folder = MakeDatabase("db-error");
    // Dropping the run table leaves the file openable, so the failure comes only from CreateRun,
    // which returns 0.
    Query(folder, "DROP TABLE run");
    CResultDatabase db(folder);
    ASSERT_TRUE(db.IsOpen());
    CaptureSink sink;
    ASSERT_TRUE(db.BeginWrite("T"));
    EXPECT_EQ(db.CreateRun("P1", 10), 0);
    ASSERT_FALSE(sink.shown.empty());
    EXPECT_EQ(sink.shown[0].id, 10068);
    // The shown text carries the library's own error text and the database file's name.
    EXPECT_NE(sink.shown[0].text.find("no such table: run"), std::string::npos) << sink.shown[0].text;
    EXPECT_NE(sink.shown[0].text.find("kelvos6.db"), std::string::npos) << sink.shown[0].text;
}

}  // namespace

}  // namespace result_database_test
