// Conversion of a nominal file of 50 sections of 1,000 points into its math
// file: reading, modelling every section and writing. Reports the time per
// conversion and the peak memory of the process (resident set, kB).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/BenchFiles.h"
#include "datafiles/NominalFile.h"
#include "platform/Folders.h"
#include "platform/Messages.h"

namespace {

void BM_ConvertNominalFile(benchmark::State& state)
{
    StartBench();
    std::string input = MakeBenchFile();
    std::string output = GetTempFolder() + "bench50x1000.MTH";
    int sections = 0;
    for (auto _ : state) {
        std::string out = output;
        CNominalFile nominal(input, nullptr, "", out);
        if (!nominal.IsOK()) {
            state.SkipWithError(nominal.GetErrorText().c_str());
            break;
        }
        sections = nominal.GetSectionCount();
    }
    state.counters["sections"] = sections;
    state.counters["peak_kB"] = static_cast<double>(PeakKilobytes());
}
BENCHMARK(BM_ConvertNominalFile)->Unit(benchmark::kMillisecond);

}  // namespace
