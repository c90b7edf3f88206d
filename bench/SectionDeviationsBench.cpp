// The deviations of a fit's points and the evaluation of the measured points,
// on one NACA section whose measured profile is the nominal one offset by 0.01.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "airfoil/Sorvi.h"
#include "bench/BenchFiles.h"
#include "geometry/BestFit.h"
#include "geometry/Transform.h"
#include "tests/airfoil/MeasuredSet.h"

namespace {

// The fixture owns the model; section points into that model, and x, y hold the sampled measured
// points.
struct Fixture {
    std::unique_ptr<CSorvi> model;
    CSection* section = nullptr;
    std::vector<double> x, y;
};

// Builds one section with chord 40 and 200 points per side and writes its math file. Its measured
// set is the nominal profile moved by CTransform(2) with offset 0.01, and `points` measured points
// are sampled from it into x and y.
Fixture MakeSection(int points)
{
    StartBench();
    sample::NomSection s;
    s.name = "BENCH";
    s.shape.chord = 40;
    s.shape.pointsPerSide = 200;
    const sample::Profile p = sample::MakeProfile(s.shape);
    s.endLines = "NOSE " + std::to_string(p.le + 1) + "\nTAIL " + std::to_string(p.te + 1) + "\n";
    const std::string mth = ConvertBenchModel("bench-deviations", {s});

    Fixture f;
    f.model = std::make_unique<CSorvi>(mth);
    // The pointer stays valid when the fixture is returned, because moving the unique_ptr does not
    // move the model it owns.
    f.section = f.model->GetSection(0);
    CSection& sec = *f.section;
    MakeMeasuredSet(sec, CTransform(2), 0.01);
    SampleMeasuredProfile(sec, points, f.x, f.y);
    return f;
}

void BM_EvaluateMeasuredPoints(benchmark::State& state)
{
    Fixture f = MakeSection(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(f.section->EvaluateMeasuredPoints(f.x.data(), f.y.data(), static_cast<int>(f.x.size())));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_CalcSideDeviations(benchmark::State& state)
{
    Fixture f = MakeSection(static_cast<int>(state.range(0)));
    const int n = static_cast<int>(f.x.size());
    // The points are evaluated once before the loop and outside the timing, so every timed call
    // works on evaluated points.
    f.section->EvaluateMeasuredPoints(f.x.data(), f.y.data(), n);
    CBestFit fit(n);
    // Each fitted point is the same as its measured point, so the fit moves nothing and only the
    // deviation work is timed.
    for (int i = 0; i < n; ++i) {
        fit.SetMeasuredPoint(i, f.x[i], f.y[i]);
        fit.SetFittedPoint(i, f.x[i], f.y[i]);
    }
    const BestFitRecord record;
    // The bounds are four lower and four upper values of ±0.05, handed to CalcSideDeviations
    // unchanged on every pass.
    const double lower[4] = {-0.05, -0.05, -0.05, -0.05}, upper[4] = {0.05, 0.05, 0.05, 0.05};
    for (auto _ : state) {
        // sum starts again at zero on every pass, so passes do not build on one another.
        double sum = 0;
        benchmark::DoNotOptimize(f.section->CalcSideDeviations(&fit, record, 0, &sum, lower, upper));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

// Runs with 200 and 2,000 points; items processed are iterations × points.
BENCHMARK(BM_CalcSideDeviations)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EvaluateMeasuredPoints)->Arg(2000)->Unit(benchmark::kMillisecond);
