// The analysis of 20 sections of 2,000 measured points (a 1,000-point nominal
// per section) beside a bare read-and-parse of the same input files, in one run:
// the analysis as sorvi-batch does it (read, prepare, calculate, write the CMM
// report and the CSV table) on one thread and on every core the process may use,
// each reported as a ratio to the bare parse: CPU time at one thread, wall time
// at all cores. The parse reads every input file (analysis file, recipe,
// tolerance file, math file) and converts every number of the text files.
// Beside the ratios, the wall time of each step of the fastest run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "analysis/AnalysisFile.h"
#include "bench/BenchFiles.h"
#include "platform/ParallelRun.h"

namespace {

const char* const kModel = "SPEED20";

struct Times {
    double cpu = 0.0;   // seconds of every thread of the process
    double wall = 0.0;  // seconds
};

double ProcessCpuSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

template <class F>
Times Measure(F&& run)
{
    const double cpu = ProcessCpuSeconds();
    const auto wall = std::chrono::steady_clock::now();
    run();
    return {ProcessCpuSeconds() - cpu,
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count()};
}

// Every number of a text file converted; the sum keeps the work from being dropped.
double ParseNumbers(const std::string& path)
{
    std::string text;
    ReadFileBytes(path, text);
    double sum = 0.0;
    const char* p = text.c_str();
    const char* end = p + text.size();
    while (p < end) {
        while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r'))
            ++p;
        char* after = nullptr;
        const double v = std::strtod(p, &after);
        if (after != p) {
            sum += v;
            p = after;
        } else {
            while (p < end && *p != ' ' && *p != '\t' && *p != '\n')
                ++p;
        }
    }
    return sum;
}

double BareParse(const std::string& rptPath)
{
    const std::string folder = GetTempFolder();
    const std::string stem = folder + kModel + "RUN";
    double sum = ParseNumbers(rptPath) + ParseNumbers(stem + ".FLV") + ParseNumbers(stem + ".TOL");
    std::string math;
    ReadFileBytes(folder + kModel + ".MTH", math);
    return sum + static_cast<double>(math.size());
}

// The least of a few runs of the bare parse.
Times ParseTimes(const std::string& path)
{
    Times best {1e30, 1e30};
    for (int k = 0; k < 7; ++k) {
        const Times t = Measure([&] { benchmark::DoNotOptimize(BareParse(path)); });
        best = {std::min(best.cpu, t.cpu), std::min(best.wall, t.wall)};
    }
    return best;
}

// Wall seconds of each step of one analysis.
struct Steps {
    double read = 0.0, prepare = 0.0, calculate = 0.0, write = 0.0;
};

bool Analyse(const std::string& path, int& valid, Steps& steps)
{
    CAnalysisFile analysis(path, 1);
    int failed = 0;
    bool ok = true;
    steps.read = Measure([&] { ok = analysis.Read(); }).wall;
    if (ok)
        steps.prepare = Measure([&] { ok = analysis.PrepareSections(failed); }).wall;
    if (ok)
        steps.calculate = Measure([&] { ok = analysis.Calculate(); }).wall;
    if (!ok)
        return false;
    steps.write = Measure([&] { analysis.WriteOutputs(); }).wall;
    valid = 0;
    for (const auto& row : analysis.m_cells)
        for (const CAnalysisCell& cell : row)
            valid += cell.m_valid >= 1;
    return true;
}

// state.range(0): worker threads, 0 for every core the process may use.
void BM_Analysis(benchmark::State& state)
{
    StartBench();
    const std::string path = MakeAnalysisFiles(true, 496, kModel);
    if (path.empty()) {
        state.SkipWithError("the bench model could not be made");
        return;
    }
    const int threads = state.range(0) > 0 ? static_cast<int>(state.range(0)) : ChooseThreadCount(0);
    // The environment chooses the count, as it does for sorvi-batch.
    setenv("SORVI_THREADS", std::to_string(threads).c_str(), 1);
    const Times parse = ParseTimes(path);
    Times best {1e30, 1e30};
    Steps fastest;
    int valid = 0;
    for (auto _ : state) {
        bool ok = false;
        Steps steps;
        const Times t = Measure([&] { ok = Analyse(path, valid, steps); });
        if (!ok) {
            state.SkipWithError("the analysis failed");
            return;
        }
        if (t.wall < best.wall)
            fastest = steps;
        best = {std::min(best.cpu, t.cpu), std::min(best.wall, t.wall)};
    }
    unsetenv("SORVI_THREADS");
    state.counters["threads"] = threads;
    state.counters["valid cells"] = valid;
    state.counters["parse_ms"] = 1e3 * parse.wall;
    // The steps of the fastest run, wall milliseconds.
    state.counters["read_ms"] = 1e3 * fastest.read;
    state.counters["prepare_ms"] = 1e3 * fastest.prepare;
    state.counters["calculate_ms"] = 1e3 * fastest.calculate;
    state.counters["write_ms"] = 1e3 * fastest.write;
    state.counters["cpu_x_parse"] = best.cpu / parse.cpu;
    state.counters["wall_x_parse"] = best.wall / parse.wall;
}
BENCHMARK(BM_Analysis)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
