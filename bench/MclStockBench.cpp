// Stock along the camber path with 200 and 2,000 stations, and the waviness span
// of a fit of 2,000 points, on one NACA section whose measured profile is the
// nominal one offset by 0.01.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "airfoil/MclStock.h"
#include "airfoil/Sorvi.h"
#include "bench/BenchFiles.h"
#include "geometry/BestFit.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/Transform.h"
#include "tests/airfoil/MeasuredSet.h"

namespace {

// Keeps the model alive for as long as the section pointer taken from it is used.
struct Fixture {
    std::unique_ptr<CSorvi> model;
    CSection* section = nullptr;
};

Fixture MakeSection()
{
    StartBench();
    sample::NomSection s;
    s.name = "BENCH";
    s.shape.chord = 40;
    s.shape.pointsPerSide = 200;
    const sample::Profile p = sample::MakeProfile(s.shape);
    s.endLines = "NOSE " + std::to_string(p.le + 1) + "\nTAIL " + std::to_string(p.te + 1) + "\n";
    const std::string mth = ConvertBenchModel("bench-stock", {s});

    Fixture f;
    f.model = std::make_unique<CSorvi>(mth);
    f.section = f.model->GetSection(0);
    CSection& sec = *f.section;
    // The measured set uses an identity transform and an offset of 0.01.
    MakeMeasuredSet(sec, CTransform(2), 0.01);
    return f;
}

// About `stations` stations: the middle step divides the path length by them.
void BM_MclStockCalculate(benchmark::State& state)
{
    Fixture f = MakeSection();
    CSection& s = *f.section;
    // The identity fit passed to Calculate, so stock is measured with no fit motion.
    const CTransform fit(2);
    double stations = 0;
    for (auto _ : state) {
        CMclStock stock;
        // The nominal and measured profiles, curve 4 of each and the reference parameters of
        // curves 2 and 3 on both sides, with 2.0 for each of the last two arguments.
        stock.SetCurves(s.GetProfile(), s.GetMeasuredProfile(), s.GetCurve(4), s.GetMeasuredCurve(4),
                        s.GetCurve(2)->GetRefParam(), s.GetCurve(3)->GetRefParam(),
                        s.GetMeasuredCurve(2)->GetRefParam(), s.GetMeasuredCurve(3)->GetRefParam(), 2.0, 2.0);
        // 40 is the chord length, so 200 stations give a step of 0.2 and 2,000 give 0.02.
        const double step = 40.0 / static_cast<double>(state.range(0));
        // A failed set-up stops the benchmark, since Calculate would have nothing to step over.
        if (!stock.Setup(step, step, step)) {
            state.SkipWithError("set-up failed");
            return;
        }
        stock.Calculate(0, &fit, 0, 0);
        // The station count that is reported comes from the last round.
        stations = stock.GetCount();
        benchmark::DoNotOptimize(stock.GetZoneMin(0));
    }
    state.counters["stations"] = stations;
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(stations));
}

void BM_GetZoneSpan(benchmark::State& state)
{
    Fixture f = MakeSection();
    CSection& s = *f.section;
    const CCurve* profile = s.GetProfile();
    const int n = static_cast<int>(state.range(0));
    const double t0 = profile->GetStartParam(), P = profile->GetPeriod();
    CBestFit fit(n);
    for (int i = 0; i < n; ++i) {
        // The midpoints of n equal parameter cells: with n = 2000, point 0 sits at t0 + P / 4000.
        const double t = t0 + (i + 0.5) * P / n;
        double C[2], D[2], N[2];
        profile->Evaluate(C, t, D, nullptr);
        // (D[1], -D[0]) is the tangent turned by 90 degrees; once normalized, it is the direction
        // along which each fitted point is moved.
        const double normal[2] = {D[1], -D[0]};
        Normalize(N, normal, 2);
        // Deviations stay within plus and minus 0.01 and vary with the point index through sin(0.7
        // i).
        const double e = 0.01 * std::sin(0.7 * i);
        fit.SetNominalPoint(i, C[0], C[1]);
        fit.SetNominalParam(i, t);
        fit.SetNormal(i, N[0], N[1]);
        fit.SetFittedPoint(i, C[0] + e * N[0], C[1] + e * N[1]);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(s.GetZoneSpan(t0, profile->GetEndParam(), 5.0, &fit));
    state.SetItemsProcessed(state.iterations() * n);
}

}  // namespace

BENCHMARK(BM_MclStockCalculate)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetZoneSpan)->Arg(2000)->Unit(benchmark::kMillisecond);
