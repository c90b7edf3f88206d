// Reading the math file of 50 sections of 1,000 points into the airfoil model.
// Reports the time per read, the file size and the peak memory of the process
// (resident set, kB; the conversion that makes the file runs first, so the
// figure bounds the read's own peak from above).
#include <benchmark/benchmark.h>

#include <string>

#include "airfoil/Sorvi.h"
#include "bench/BenchFiles.h"
#include "datafiles/NominalFile.h"

namespace {

void BM_ReadMathFile(benchmark::State& state)
{
    StartBench();
    std::string math = GetTempFolder() + "bench-read50x1000.MTH";
    {
        CNominalFile nominal(MakeBenchFile(), nullptr, "", math);
        if (!nominal.IsOK()) {
            state.SkipWithError(nominal.GetErrorText().c_str());
            return;
        }
    }
    const long before = PeakKilobytes();
    int sections = 0;
    for (auto _ : state) {
        CSorvi model(math);
        sections = model.GetSectionCount();
        benchmark::DoNotOptimize(model.GetSection(0));
    }
    std::string bytes;
    ReadFileBytes(math, bytes);
    state.counters["sections"] = sections;
    state.counters["file_kB"] = static_cast<double>(bytes.size()) / 1024.0;
    state.counters["peak_kB_before"] = static_cast<double>(before);
    state.counters["peak_kB"] = static_cast<double>(PeakKilobytes());
}
BENCHMARK(BM_ReadMathFile)->Unit(benchmark::kMillisecond);

}  // namespace
