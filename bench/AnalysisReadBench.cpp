// Reading an analysis file of 20 sections of 2,000 measured points each against
// a 20-section model: the header with its recipe, tolerance file and math file,
// every point line, the height window and the alignment of every section.
// Reports the time per read, the file size and the peak memory of the process
// (resident set, kB; the files are made first, so the figure bounds the read's
// own peak from above). Beside it, the whole unattended run of the same file as
// sorvi-batch does it (read, prepare, calculate, write the CMM report and the CSV
// table), so the two times compare in one run.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "analysis/AnalysisFile.h"
#include "bench/BenchFiles.h"

namespace {

void BM_ReadAnalysisFile(benchmark::State& state)
{
    StartBench();
    const std::string path = MakeAnalysisFiles();
    if (path.empty()) {
        state.SkipWithError("the bench model could not be made");
        return;
    }
    const long before = PeakKilobytes();
    int sections = 0, points = 0;
    for (auto _ : state) {
        CAnalysisFile analysis(path, 0);
        if (!analysis.Read()) {
            state.SkipWithError(analysis.GetErrorText().c_str());
            return;
        }
        sections = analysis.m_sectionCount;
        points = analysis.m_measRecords[0].m_pointCount;
        benchmark::DoNotOptimize(analysis.m_measRecords.data());
    }
    std::string bytes;
    ReadFileBytes(path, bytes);
    state.counters["sections"] = sections;
    state.counters["points"] = points;
    state.counters["file_kB"] = static_cast<double>(bytes.size()) / 1024.0;
    state.counters["peak_kB_before"] = static_cast<double>(before);
    state.counters["peak_kB"] = static_cast<double>(PeakKilobytes());
}
BENCHMARK(BM_ReadAnalysisFile)->Unit(benchmark::kMillisecond);

// What sorvi-batch does with the file: read, prepare, calculate, write the outputs.
void BM_WholeRun(benchmark::State& state)
{
    StartBench();
    const std::string path = MakeAnalysisFiles(true);
    if (path.empty()) {
        state.SkipWithError("the bench model could not be made");
        return;
    }
    int valid = 0, files = 0;
    for (auto _ : state) {
        CAnalysisFile analysis(path, 1);
        int failed = 0;
        if (!analysis.Read() || !analysis.PrepareSections(failed) || !analysis.Calculate()) {
            state.SkipWithError(analysis.GetErrorText().c_str());
            return;
        }
        analysis.WriteOutputs();
        files = static_cast<int>(analysis.m_filesWritten.size());
        valid = 0;
        for (const auto& row : analysis.m_cells)
            for (const CAnalysisCell& cell : row)
                valid += cell.m_valid >= 1;
    }
    state.counters["valid cells"] = valid;
    state.counters["files"] = files;
    state.counters["peak_kB"] = static_cast<double>(PeakKilobytes());
}
BENCHMARK(BM_WholeRun)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
