// Saving in the results database: 100 analyses of 20 sections x 92 columns (90
// stored characteristics each, the counts have no name) into one database, each
// its own run, one write transaction per save.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "analysis/AnalysisFile.h"
#include "bench/BenchFiles.h"
#include "output/ResultDatabase.h"

namespace {

constexpr int kSections = 20;
// Each timed iteration makes 100 saves into one fresh database.
constexpr int kSaves = 100;

// Builds one calculated analysis with every cell filled; between saves only m_date changes.
std::unique_ptr<CAnalysisFile> MakeAnalysis()
{
    StartBench();
    const std::string rpt = GetTempFolder() + "bench-database.RPT";
    WriteFileAtomic(rpt, "");
    auto a = std::make_unique<CAnalysisFile>(rpt, 0);
    a->m_flavor = std::make_unique<CFlavorFile>(GetTempFolder() + "no-such.FLV", "");
    a->m_flavor->m_options.fill(0);
    a->m_partName = "BENCH-BLADE";
    a->m_date = 1700000000;
    a->m_sectionCount = kSections;
    a->m_measRecords.assign(kSections, MeasRecord());
    for (int i = 0; i < kSections; ++i)
        a->m_measRecords[static_cast<size_t>(i)].m_name = "C" + std::to_string(i + 1);
    for (int code = 0; code < kCharacteristicCount; ++code)
        a->m_calcCodes.push_back(static_cast<uint8_t>(code));
    a->m_calcCount = kCharacteristicCount;
    // A grid of 20 rows by kCharacteristicCount columns, every cell valid with limits of minus and
    // plus 0.005.
    a->m_cells.assign(kSections, std::vector<CAnalysisCell>(kCharacteristicCount));
    for (int r = 0; r < kSections; ++r)
        for (int c = 0; c < kCharacteristicCount; ++c) {
            CAnalysisCell& cell = a->m_cells[static_cast<size_t>(r)][static_cast<size_t>(c)];
            cell.m_valid = 1;
            // The actual value is 0.001 (r - c % 7). For r = 3 and c = 9 this gives 0.001 (3 - 2)
            // = 0.001. Values range from -0.006 to 0.019, so some cells fall outside their limits.
            cell.m_actual = 0.001 * (r - c % 7);
            cell.m_minusTol = -0.005;
            cell.m_plusTol = 0.005;
        }
    // The text keys and values are parallel lists, and m_textCount must equal their length of 2.
    a->m_textKeys = {"OPERATOR", "LOTID"};
    a->m_textValues = {"BENCH", "L1"};
    a->m_textCount = 2;
    a->m_calculated = 1;
    return a;
}

// One iteration: a fresh database, then 100 saves of distinct runs into it.
void BM_DatabaseSave100Runs(benchmark::State& state)
{
    auto a = MakeAnalysis();
    const std::string folder = GetTempFolder() + "bench-database";
    for (auto _ : state) {
        state.PauseTiming();
        // Deleting and recreating the folder falls outside the timing, so every iteration saves
        // into an empty database.
        std::filesystem::remove_all(folder);
        std::string error;
        if (!CResultDatabase::CreateDatabase(folder, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.ResumeTiming();
        for (int i = 0; i < kSaves; ++i) {
            // Dates 60 apart make each save a distinct run: save 99 is stamped 5,940 after the
            // first.
            a->m_date = 1700000000 + 60 * i;
            if (!a->WriteDatabase(folder, error)) {
                state.SkipWithError(error.c_str());
                return;
            }
        }
    }
    state.counters["saves"] = benchmark::Counter(static_cast<double>(state.iterations() * kSaves),
                                                 benchmark::Counter::kIsRate);
    // The items are the stored values, with two columns per row not stored: iterations x 100 x 20
    // x (kCharacteristicCount - 2).
    state.SetItemsProcessed(state.iterations() * kSaves * kSections * (kCharacteristicCount - 2));
    // The file size is read once after the last iteration, so it shows the database after 100
    // saves.
    state.counters["file_kB"] = static_cast<double>(std::filesystem::file_size(folder + "/kelvos6.db")) / 1024.0;
}
// A fixed 3 iterations, since each one makes 100 saves.
BENCHMARK(BM_DatabaseSave100Runs)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
