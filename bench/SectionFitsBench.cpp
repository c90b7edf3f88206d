// The section best fits and the stack fit on NACA sections whose measured profile is
// the nominal one turned by 1.5 degrees and shifted.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "airfoil/Sorvi.h"
#include "bench/BenchFiles.h"
#include "geometry/BestFit.h"
#include "geometry/Transform.h"
#include "tests/airfoil/MeasuredSet.h"

namespace {

// Each section lies 10 above the one before, with its chord 1 shorter and its stagger 2 degrees
// larger, and every section has the same camber. The section count is part of the file name, so
// the 1-section and 6-section models use separate files.
std::string MakeModelFile(int sections)
{
    StartBench();
    std::vector<sample::NomSection> list;
    for (int i = 0; i < sections; ++i) {
        sample::NomSection s;
        s.name = "F" + std::to_string(i + 1);
        s.z = 10.0 * i;
        s.shape.chord = 40.0 - i;
        s.shape.camber = 0.04;
        s.shape.camberPos = 0.4;
        s.shape.staggerDeg = 20.0 + 2.0 * i;
        s.shape.pointsPerSide = 200;
        const sample::Profile p = sample::MakeProfile(s.shape);
        s.endLines = "NOSE " + std::to_string(p.le + 1) + "\nTAIL " + std::to_string(p.te + 1) + "\n";
        list.push_back(s);
    }
    return ConvertBenchModel("bench-fits-" + std::to_string(sections), list);
}

// Measured curves and `points` evaluated points of every section, moved by one motion.
void Measure(CSorvi& model, int points)
{
    // The same motion is applied to every section, so the stack fit sees a single consistent
    // motion.
    const CTransform motion = Motion(1.5, 0.3, -0.2);
    for (int i = 0; i < model.GetSectionCount(); ++i) {
        CSection& s = *model.GetSection(i);
        MakeMeasuredSet(s, motion, 0.0);
        std::vector<double> x, y;
        SampleMeasuredProfile(s, points, x, y);
        // The sampled points are evaluated here, before any fit reads them.
        s.EvaluateMeasuredPoints(x.data(), y.data(), points);
    }
}

void FitMeasured(benchmark::State& state, int code)
{
    // A model of one section, measured once outside the timing; each pass then fits that same
    // section again.
    CSorvi model(MakeModelFile(1));
    Measure(model, static_cast<int>(state.range(0)));
    CSection& s = *model.GetSection(0);
    for (auto _ : state) {
        // A fresh record on each pass with three iterations, so no pass starts from the state the
        // previous fit left behind.
        BestFitRecord record;
        record.m_algorithm = code;
        record.m_iterations = 3;
        int index = -1;
        benchmark::DoNotOptimize(s.FitMeasured(record, index));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The code is passed straight into record.m_algorithm; the two benchmarks differ only in that
// value.
void BM_FitMeasuredLeastSquares(benchmark::State& state) { FitMeasured(state, 1); }
void BM_FitMeasuredMinMax(benchmark::State& state) { FitMeasured(state, 6); }

void BM_StackBestFit(benchmark::State& state)
{
    const std::string path = MakeModelFile(6);
    for (auto _ : state) {
        // The model is read again and measured with 500 points while the timer is paused, so each
        // timed StackBestFit starts from unfitted sections.
        state.PauseTiming();
        CSorvi model(path);
        Measure(model, 500);
        state.ResumeTiming();
        benchmark::DoNotOptimize(model.StackBestFit(3, false, -1, -1));
    }
}

}  // namespace

BENCHMARK(BM_FitMeasuredLeastSquares)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FitMeasuredMinMax)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StackBestFit)->Unit(benchmark::kMillisecond);
