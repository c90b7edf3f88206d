// Rewriting the lot statistics file of 20 sections x 11 characteristics x 100
// serials: read, one serial replaced, written back (temporary file, then rename).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "airfoil/Sorvi.h"
#include "bench/BenchFiles.h"
#include "output/StatFile.h"
#include "platform/NumberText.h"

namespace {

constexpr int kSections = 20;
constexpr int kParams = 11;
constexpr int kSerials = 100;

// Opens the L1 statistics of lot BENCH in folder and defines 20 sections with codes 1 to 11 under
// the serial text L1.%03d, so serial 7 gives "L1.007". It then sets every value and writes the
// file. The caller treats Write's return value as the serial count found in the file.
int AddSerial(const std::string& folder, const CSorvi& model, int serial)
{
    CStatFile stat(folder, "BENCH", "L1", &model);
    std::vector<int> index, codes;
    for (int s = 0; s < kSections; ++s)
        index.push_back(s);
    for (int p = 0; p < kParams; ++p)
        codes.push_back(p + 1);
    stat.Define(kSections, index, kParams, codes, FormatText("L1.%03d", serial));
    for (int s = 0; s < kSections; ++s)
        for (int p = 0; p < kParams; ++p)
            stat.SetValue(s, s, p, p + 1, -0.1, 0.1, 0.0, 0.001 * (serial % 50) - 0.02 + 0.0001 * s);
    return stat.Write();
}

void BM_RewriteStatFile(benchmark::State& state)
{
    StartBench();
    sample::ProfileShape shape;
    shape.pointsPerSide = 20;
    const std::vector<sample::NomSection> list = PlainBenchSections(kSections, shape, 6);
    const CSorvi model(ConvertBenchModel("bench-stat", list));
    const std::string folder = GetTempFolder() + "bench-stat";
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/BENCH_L1.STAT";
    // The old file is removed so the fill below starts from nothing and leaves exactly 100
    // serials.
    std::remove(path.c_str());
    for (int serial = 1; serial <= kSerials; ++serial)
        AddSerial(folder, model, serial);
    int serial = 0;
    for (auto _ : state) {
        // serial % kSerials + 1 cycles through 1 to 100, and every one of those serials is already
        // in the file. Each pass therefore replaces a serial, and the count has to stay at 100.
        const int count = AddSerial(folder, model, serial % kSerials + 1);
        if (count != kSerials)
            state.SkipWithError("the rewrite lost or added a serial");
        ++serial;
    }
    state.counters["serials"] = kSerials;
}

}  // namespace

BENCHMARK(BM_RewriteStatFile)->Unit(benchmark::kMillisecond);
