// Conversion of a nominal file of 50 sections of 1,000 points into its math
// file: reading, modelling every section and writing. Reports the time per
// conversion and the peak memory of the process (resident set, kB), and the
// conversion beside a bare read of the same file that parses every number, as
// a ratio of their times.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "bench/BenchFiles.h"
#include "datafiles/NominalFile.h"
#include "platform/Folders.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "platform/TextFile.h"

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

// One iteration: a bare read-and-parse of the file, then its conversion, each
// timed by the wall clock and by the process's CPU time; the counters give
// both times per iteration and the ratio conversion / read-and-parse.
void BM_ConvertVersusReadAndParse(benchmark::State& state)
{
    StartBench();
    std::string input = MakeBenchFile();
    std::string output = GetTempFolder() + "bench50x1000.MTH";
    using Clock = std::chrono::steady_clock;
    double parseWall = 0.0, parseCpu = 0.0, convertWall = 0.0, convertCpu = 0.0;
    for (auto _ : state) {
        Clock::time_point w0 = Clock::now();
        double c0 = ProcessCpuSeconds();
        benchmark::DoNotOptimize(ReadAndParseNumbers(input));
        Clock::time_point w1 = Clock::now();
        double c1 = ProcessCpuSeconds();
        std::string out = output;
        CNominalFile nominal(input, nullptr, "", out);
        Clock::time_point w2 = Clock::now();
        double c2 = ProcessCpuSeconds();
        if (!nominal.IsOK()) {
            state.SkipWithError(nominal.GetErrorText().c_str());
            break;
        }
        parseWall += std::chrono::duration<double>(w1 - w0).count();
        convertWall += std::chrono::duration<double>(w2 - w1).count();
        parseCpu += c1 - c0;
        convertCpu += c2 - c1;
    }
    const double n = static_cast<double>(state.iterations());
    if (n > 0 && parseWall > 0.0 && parseCpu > 0.0) {
        state.counters["parse_ms"] = 1e3 * parseWall / n;
        state.counters["convert_ms"] = 1e3 * convertWall / n;
        state.counters["ratio"] = convertWall / parseWall;
        state.counters["ratio_cpu"] = convertCpu / parseCpu;
    }
}
BENCHMARK(BM_ConvertVersusReadAndParse)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
