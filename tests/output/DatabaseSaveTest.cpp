// Saving an analysis in the results database: names and suffixes, the run time,
// TEXT pairs turned to upper case before the later writers, a second save, the
// zone-form characteristics, the failures and two processes saving at once.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/BoundedWaits.h"
#include "tests/datafiles/CaptureSink.h"
#include "tests/output/DatabaseFixtures.h"
#include "tests/output/FullDiskVfs.h"
#include "tests/output/OutputFixtures.h"

namespace database_save_test {

namespace {

using dbfix::MakeDatabase;
using dbfix::Query;
using outfix::MakeAnalysis;

// Characteristic numbers passed to MakeAnalysis as report columns. The expected names below show
// which of them each save stores.
constexpr int kLethck = 7, kLethck3 = 9, kMaxThk = 27, kNumOutTol = 61, kPercOutTol = 62, kExtreme3 = 65,
              kExtreme4 = 66, kRelCentroidX = 80, kRelCentroidY = 81;

// Sets a setting of section "Sorvi" for one scope.
class SettingScope {
public:
    SettingScope(const std::string& key, int value) : m_key(key) { SetSettingInt("Sorvi", key, value); }
    // The destructor sets the key to 0; it does not bring back any earlier value.
    ~SettingScope() { SetSettingInt("Sorvi", m_key, 0); }
    // Copying is deleted so that each scope resets its key once.
    SettingScope(const SettingScope&) = delete;
    SettingScope& operator=(const SettingScope&) = delete;

private:
    std::string m_key;
};

std::time_t LocalTime(int year, int month, int day, int hour)
{
    std::tm t {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    // -1 lets mktime decide whether daylight saving applies, so the result is that wall-clock hour
    // in local time. Minutes and seconds stay 0.
    t.tm_isdst = -1;
    return std::mktime(&t);
}

TEST(DatabaseSave, CellsBecomeCharacteristicsOfThePart)
{
    const std::string folder = MakeDatabase("save-cells");
    // kNumOutTol and kPercOutTol give no characteristic names below. S1 stores the other 7.
    // SECTION_0123456 loses LETH (m_valid -1) and MAXTH (m_valid 0), leaving 5, so 12 measurements
    // in all.
    auto a = MakeAnalysis({"S1", "SECTION_0123456"},
                          {kLethck, kLethck3, kExtreme3, kExtreme4, kNumOutTol, kPercOutTol, kMaxThk, kRelCentroidX,
                           kRelCentroidY});
    // Given in lower case; the part is stored as P-100.
    a->m_partName = "p-100";
    a->m_date = LocalTime(2012, 7, 17, 10);
    a->m_cells[0][6].m_nominal = 2.5;
    a->m_cells[0][6].m_actual = 2.5061;
    // Only the plus tolerance is set; the minus tolerance stays at the fixture's value and reads
    // back as about -0.005.
    a->m_cells[0][6].m_plusTol = 0.1;
    a->m_cells[1][6].m_valid = 0;  // not computed: not stored
    a->m_cells[1][0].m_valid = -1;
    std::string error;
    ASSERT_TRUE(a->WriteDatabase(folder, error)) << error;

    EXPECT_EQ(Query(folder, "SELECT name FROM part"), "P-100");
    // The run time: the local date as seconds since 1970, plus 10800.
    EXPECT_EQ(Query(folder, "SELECT part || ' ' || time FROM run"),
              "P-100 " + std::to_string(static_cast<long long>(a->m_date) + 10800));
    EXPECT_EQ(Query(folder, "SELECT name FROM characteristic WHERE part = 'P-100' ORDER BY id"),
              "S1_LETH|S1_LETH3|S1_EXTREME3|S1_EXTREME4|S1_MAXTH|S1_RELCENTROID_X|S1_RELCENTROID_Y|"
              "SECTION_0123456_LETH3|SECTION_0123456_EXTREME3|SECTION_0123456_EXTREME4|"
              "SECTION_0123456_RELCENTROID_X|SECTION_0123456_RELCENTROID_Y");
    // Nominal, tolerances and value as 32-bit reals; the measurement at the run time.
    EXPECT_EQ(Query(folder, "SELECT nominal || ' ' || plus_tol || ' ' || minus_tol || ' ' || m.value || ' ' || "
                            "(m.time = r.time) FROM characteristic c JOIN measurement m ON m.characteristic = c.id, "
                            "run r WHERE c.name = 'S1_MAXTH'"),
              "2.5 0.100000001490116 -0.00499999988824129 2.50609993934631 1");
    EXPECT_EQ(Query(folder, "SELECT COUNT(*) FROM measurement"), "12");
}

TEST(DatabaseSave, TextsAreUpperCaseForTheWritersThatFollow)
{
    const std::string folder = MakeDatabase("save-texts");
    auto a = MakeAnalysis({"S1"}, {kMaxThk});
    a->m_textKeys = {"lot no", "operator"};
    a->m_textValues = {"batch 7", "j. smith"};
    a->m_flavor->m_options[CFlavorFile::OPT_SAVEDP] = 1;
    a->m_flavor->m_options[CFlavorFile::OPT_SAVECSV] = 1;
    // The database save runs inside WriteOutputs before the CSV writer, so the CSV table already
    // sees the upper-case TEXT pairs.
    a->m_flavor->m_databaseFolder = folder;
    CaptureSink sink;
    a->WriteOutputs();
    EXPECT_TRUE(a->m_outputFailures.empty());
    // No message was shown to the user during the whole dispatch.
    EXPECT_TRUE(sink.shown.empty());
    EXPECT_EQ(a->m_textKeys, (std::vector<std::string>{"LOT NO", "OPERATOR"}));
    EXPECT_EQ(a->m_textValues, (std::vector<std::string>{"BATCH 7", "J. SMITH"}));
    const std::string csv = ReadTestFile(TestPath("PART.CSV"));
    EXPECT_NE(csv.find("\nLOT NO,OPERATOR\nBATCH 7,J. SMITH\n"), std::string::npos) << csv;
    // The database form also turns spaces into underscores (LOT NO becomes LOT_NO, J. SMITH
    // becomes J._SMITH), while the analysis and the CSV keep the spaces.
    EXPECT_EQ(Query(folder, "SELECT k.name || '=' || v.text FROM text_value v JOIN text_key k ON k.identifier = v.key "
                            "ORDER BY v.id"),
              "LOT_NO=BATCH_7|OPERATOR=J._SMITH");
}

TEST(DatabaseSave, SavingAgainRewritesTheRun)
{
    const std::string folder = MakeDatabase("save-twice");
    auto a = MakeAnalysis({"S1"}, {kMaxThk});
    std::string error;
    ASSERT_TRUE(a->WriteDatabase(folder, error)) << error;
    a->m_cells[0][0].m_actual = 0.25;
    a->m_cells[0][0].m_nominal = 3.0;
    // Same part and same date: the second save replaces the first run instead of adding one.
    ASSERT_TRUE(a->WriteDatabase(folder, error)) << error;
    // One run, and the characteristic and measurement carry the second save's values.
    EXPECT_EQ(Query(folder, "SELECT COUNT(*) FROM run"), "1");
    EXPECT_EQ(Query(folder, "SELECT nominal FROM characteristic"), "3.0");
    EXPECT_EQ(Query(folder, "SELECT value FROM measurement"), "0.25");
    // The two TEXT keys are stored once, though the analysis was saved twice.
    EXPECT_EQ(Query(folder, "SELECT COUNT(*) FROM text_key"), "2");
    EXPECT_EQ(Query(folder, "SELECT COUNT(*) FROM text_value"), "4");  // the values once more
    // Another date is another run with measurements of its own.
    a->m_date += 60;
    ASSERT_TRUE(a->WriteDatabase(folder, error)) << error;
    // Two runs of one single-column section: one measurement each.
    EXPECT_EQ(Query(folder, "SELECT COUNT(*) FROM measurement"), "2");
}

TEST(DatabaseSave, ZoneFormAlongTheSides)
{
    // SaveZoneForm is on only inside this test; the scope sets it back to 0 at the end.
    SettingScope on("SaveZoneForm", 1);
    const std::string folder = MakeDatabase("save-zoneform");
    auto a = MakeAnalysis({"S1"}, {kNumOutTol});
    a->m_flavor->m_options[CFlavorFile::OPT_ZONEFORM] = 1;
    // One row of 30 columns for section S1.
    a->m_zoneForm[0] = std::make_unique<CMatrix>(1, 30);
    for (int c = 0; c < 30; ++c)
        (*a->m_zoneForm[0])[0][c] = 0.5 * c;
    std::string error;
    // Column c holds 0.5·c, so CV01 (column 0) reads 0.0, CV15 (column 14) 7.0, CC01 (column 15)
    // 7.5 and CC15 (column 29) 14.5.
    ASSERT_TRUE(a->WriteDatabase(folder, error)) << error;
    // One characteristic per column, each with zero nominal and tolerances.
    EXPECT_EQ(Query(folder, "SELECT COUNT(*) FROM characteristic WHERE nominal = 0 AND plus_tol = 0 AND minus_tol = 0"),
              "30");
    // Names with CC carry the columns 15 .. 29, those with CV the columns 0 .. 14.
    EXPECT_EQ(Query(folder, "SELECT c.name || '=' || m.value FROM characteristic c JOIN measurement m ON "
                            "m.characteristic = c.id WHERE c.name IN ('S1_CC01', 'S1_CC15', 'S1_CV01', 'S1_CV15') "
                            "ORDER BY c.name"),
              "S1_CC01=7.5|S1_CC15=14.5|S1_CV01=0.0|S1_CV15=7.0");
}

TEST(DatabaseSave, ZoneFormAtNominalPoints)
{
    SettingScope on("SaveZoneForm", 1);
    outfix::CustomerScope zav("ZAV");
    const std::string folder = MakeDatabase("save-nompoints");
    auto a = MakeAnalysis({"S1"}, {kMaxThk});
    // Mode 2 stores the zone form at the section's nominal points instead of along the sides.
    a->m_flavor->m_options[CFlavorFile::OPT_ZONEFORM] = 2;
    CSection* s = a->m_model->GetSection(0);
    s->AllocNominalPoints(4);
    s->SetNominalTolerance(0, -0.01, 0.02);
    s->SetNominalTolerance(1, -1.0, 1.0);  // ZAV: a band this wide counts as none
    s->SetNominalTolerance(2, 0.01, 0.01);  // no band
    s->SetNominalTolerance(3, -0.03, 0.03);
    // Only points 0 and 3 keep a band, so only they are stored, named from 1 as Z_001 and Z_004.
    // Their tolerances read back as 32-bit reals, plus first.
    a->m_nomPointDev = {{0.001, 0.002, 0.003, -0.004}};
    std::string error;
    ASSERT_TRUE(a->WriteDatabase(folder, error)) << error;
    EXPECT_EQ(Query(folder, "SELECT c.name || ' ' || c.plus_tol || ' ' || c.minus_tol FROM characteristic c "
                            "WHERE c.name LIKE 'S1_Z_%' ORDER BY c.name"),
              "S1_Z_001 0.0199999995529652 -0.00999999977648258|S1_Z_004 0.0299999993294477 -0.0299999993294477");
}

TEST(DatabaseSave, FailuresStoreNothingAndAreReported)
{
    // No folder from the option or the setting.
    {
        auto a = MakeAnalysis({"S1"}, {kMaxThk});
        CaptureSink sink;
        // SaveToDatabase takes the folder from the flavor option or the setting. It reports
        // through the sink and m_outputFailures, where WriteDatabase returns an error string.
        a->SaveToDatabase();
        EXPECT_EQ(sink.Ids(), std::vector<int>{10167});
        ASSERT_EQ(a->m_outputFailures.size(), 1u);
        // The database is what is not written; the reason says why.
        EXPECT_EQ(a->m_outputFailures[0].path, "kelvos6.db");
        EXPECT_EQ(a->m_outputFailures[0].reason, FormatMessage(10167, {a->GetPathName()}));
    }
    // A folder without a database: the object's message, then the save's.
    {
        auto a = MakeAnalysis({"S1"}, {kMaxThk});
        // The folder does not exist, so no database file can be opened in it.
        a->m_flavor->m_databaseFolder = TestPath("save-missing");
        CaptureSink sink;
        a->SaveToDatabase();
        EXPECT_EQ(sink.Ids(), (std::vector<int>{10037, 10032}));
        ASSERT_EQ(a->m_outputFailures.size(), 1u);
        EXPECT_EQ(a->m_outputFailures[0].path, TestPath("save-missing"));
    }
    // The run cannot be written after the part was: the part goes too.
    {
        const std::string folder = MakeDatabase("save-refused");
        // Query opens the file read-write, so it can add a trigger that aborts every insert into
        // run. The part row inserted before it must be rolled back too.
        Query(folder, "CREATE TRIGGER refuse BEFORE INSERT ON run BEGIN SELECT RAISE(ABORT, 'refused'); END");
        auto a = MakeAnalysis({"S1"}, {kMaxThk});
        a->m_flavor->m_databaseFolder = folder;
        CaptureSink sink;
        a->SaveToDatabase();
        EXPECT_EQ(sink.Ids(), (std::vector<int>{10068, 10031}));
        EXPECT_EQ(a->m_outputFailures.size(), 1u);
        for (const char* table : {"part", "run", "characteristic", "measurement", "text_key", "text_value"})
            EXPECT_EQ(Query(folder, std::string("SELECT COUNT(*) FROM ") + table), "0") << table;
        EXPECT_EQ(a->m_textKeys[0], "OPERATOR");
    }
    // One measurement refused: the save stops there and the run, its part and the
    // values before it go with it.
    {
        const std::string folder = MakeDatabase("save-value-refused");
        // The trigger refuses only S2_MAXTH. S1's values, inserted before it in the same save, are
        // rolled back with the run and the part, so every table is empty.
        Query(folder, "CREATE TRIGGER refuse BEFORE INSERT ON measurement WHEN (SELECT name FROM characteristic "
                      "WHERE id = NEW.characteristic) = 'S2_MAXTH' BEGIN SELECT RAISE(ABORT, 'refused'); END");
        auto a = MakeAnalysis({"S1", "S2", "S3"}, {kLethck, kMaxThk});
        a->m_flavor->m_databaseFolder = folder;
        CaptureSink sink;
        a->SaveToDatabase();
        EXPECT_EQ(sink.Ids(), (std::vector<int>{10068, 10994}));
        EXPECT_EQ(a->m_outputFailures.size(), 1u);
        for (const char* table : {"part", "run", "characteristic", "measurement", "text_key", "text_value"})
            EXPECT_EQ(Query(folder, std::string("SELECT COUNT(*) FROM ") + table), "0") << table;
    }
}

// The disk fills at every point of a save in turn, over a database holding another
// part's run, for good or for one write only: each save is stored whole or not at
// all, and the database stays sound.
TEST(DatabaseSave, AFullDiskStoresNothing)
{
    const std::vector<std::string> tables = {"part", "run", "characteristic", "measurement", "text_key",
                                             "text_value"};
    // Row counts of the six tables in order, each followed by a space, compared as one string.
    auto counts = [&](const std::string& folder) {
        std::string all;
        for (const std::string& table : tables)
            all += Query(folder, "SELECT COUNT(*) FROM " + table) + " ";
        return all;
    };
    const std::string folder = TestPath("save-full-disk");
    // The start database already holds the EARLIER part's run. Each attempt below copies it to a
    // fresh folder, so every try begins from the same state.
    const std::string start = MakeDatabase("save-full-disk-start");
    auto earlier = MakeAnalysis({"S1"}, {kMaxThk});
    earlier->m_partName = "EARLIER";
    std::string error;
    ASSERT_TRUE(earlier->WriteDatabase(start, error)) << error;
    const std::string before = counts(start);

    auto a = MakeAnalysis({"S1", "S2", "S3", "S4", "S5", "S6"}, {kLethck, kLethck3, kMaxThk, kExtreme3});
    // refused is how many writes fail once the disk fills: 1 means the disk fails a single write
    // and then recovers, 1000000 means it stays full for the rest of the save.
    for (const int refused : {1, 1000000}) {
        int failed = 0;
        bool saved = false;
        // writes is the number of writes let through before the disk fills. It rises until a save
        // succeeds, with at most 200 attempts.
        for (int writes = 0; writes < 200 && !saved; ++writes) {
            std::filesystem::remove_all(folder);
            std::filesystem::copy(start, folder);
            CaptureSink sink;
            {
                fulldisk::FullDiskScope disk(writes, refused);
                error.clear();
                saved = a->WriteDatabase(folder, error);
                if (!saved) {
                    // A failed save must have met a refused write; otherwise it failed for some
                    // other reason.
                    EXPECT_GT(disk.Refused(), 0) << writes;
                }
            }
            EXPECT_EQ(Query(folder, "PRAGMA integrity_check"), "ok") << writes;
            if (saved) {
                // The earlier part's 1 part, 1 run, 1 characteristic, 1 measurement, 2 keys and 2
                // values, plus this save's 1 part, 1 run, 24 characteristics (6 sections × 4
                // columns), 24 measurements, 2 keys and 2 values.
                EXPECT_EQ(counts(folder), "2 2 25 25 4 4 ") << writes;
            } else {
                ++failed;
                EXPECT_EQ(counts(folder), before) << refused << " refused after " << writes << ": " << error;
                EXPECT_NE(error.find("nothing was stored"), std::string::npos) << error;
            }
        }
        EXPECT_TRUE(saved) << refused;
        // More than three failed attempts before success: the disk filled at several points of the
        // save.
        EXPECT_GT(failed, 3) << refused;
    }
}

TEST(DatabaseSave, TwoProcessesSavingAtOnce)
{
    const std::string folder = MakeDatabase("save-concurrent");
    auto a = MakeAnalysis({"S1", "S2", "S3"}, {kLethck, kLethck3, kMaxThk, kExtreme3});
    std::vector<pid_t> children;
    for (int i = 0; i < 2; ++i) {
        // Each child works on its own copy of the analysis after the fork, so its date and part
        // name change nothing in the parent or in the other child.
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            CaptureSink sink;
            // The dates differ by i seconds and the part names differ, so the two saves are two
            // separate runs.
            a->m_date += i;
            a->m_partName = i == 0 ? "P-100" : "P-200";
            std::string error;
            const bool ok = a->WriteDatabase(folder, error);
            ::_exit(ok ? 0 : sink.Has(10030) || error.find("locked") != std::string::npos ? 3 : 1);
        }
        children.push_back(pid);
    }
    int saved = 0;
    for (pid_t pid : children) {
        int status = 0;
        // The wait is bounded, so a save stuck on the lock fails the test instead of hanging it.
        EXPECT_TRUE(WaitForChild(pid, status, 60000)) << "a save still waited";
        ASSERT_TRUE(WIFEXITED(status));
        const int rc = WEXITSTATUS(status);
        EXPECT_TRUE(rc == 0 || rc == 3) << "exit " << rc;
        saved += rc == 0 ? 1 : 0;
    }
    // Each run saved is whole.
    EXPECT_EQ(Query(folder, "SELECT COUNT(*) FROM run"), std::to_string(saved));
    // Each saved run has 3 sections × 4 columns = 12 measurements.
    EXPECT_EQ(Query(folder, "SELECT COUNT(*) FROM measurement"), std::to_string(12 * saved));
    EXPECT_EQ(saved, 2);  // with the default wait, neither is refused
}

}  // namespace

}  // namespace database_save_test
