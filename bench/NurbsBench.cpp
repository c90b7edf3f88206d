// NURBS fit and evaluation: closed fits through 100, 800 and 10,000 points of
// a NACA 2412 section, a million evaluations, and the arc length and area of
// an 800-point fit.
#include <benchmark/benchmark.h>

#include <vector>

#include "geometry/NurbCurve.h"
#include "tests/geometry/AirfoilPoints.h"

namespace {

CNurbCurve FitSection(const PointList& p)
{
    std::vector<double> x = p.x, y = p.y;
    return CNurbCurve(p.Count(), x.data(), y.data(), nullptr, 0, 1, 0, 0, 0.0, nullptr, -1, -1,
                      0.0, 0);
}

void BM_ClosedFit(benchmark::State& state)
{
    const PointList p = NacaClosed(2412, static_cast<int>(state.range(0)), 60.0);
    for (auto _ : state) {
        CNurbCurve c = FitSection(p);
        benchmark::DoNotOptimize(c.IsValid());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ClosedFit)->Arg(100)->Arg(800)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_Evaluate1M(benchmark::State& state)
{
    const CNurbCurve c = FitSection(NacaClosed(2412, 800, 60.0));
    const int n = 1000000;
    const double t0 = c.GetStartParam();
    const double step = (c.GetEndParam() - t0) / n;
    for (auto _ : state) {
        double sum = 0.0;
        for (int i = 0; i < n; ++i) {
            double p[2];
            c.Evaluate(p, t0 + i * step, nullptr, nullptr);
            sum += p[0] + p[1];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Evaluate1M)->Unit(benchmark::kMillisecond);

void BM_Evaluate1MWithDerivatives(benchmark::State& state)
{
    const CNurbCurve c = FitSection(NacaClosed(2412, 800, 60.0));
    const int n = 1000000;
    const double t0 = c.GetStartParam();
    const double step = (c.GetEndParam() - t0) / n;
    for (auto _ : state) {
        double sum = 0.0;
        for (int i = 0; i < n; ++i) {
            double p[2], d1[2], d2[2];
            c.Evaluate(p, t0 + i * step, d1, d2);
            sum += p[0] + d1[1] + d2[0];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Evaluate1MWithDerivatives)->Unit(benchmark::kMillisecond);

void BM_ArcLength800(benchmark::State& state)
{
    const CNurbCurve c = FitSection(NacaClosed(2412, 800, 60.0));
    for (auto _ : state)
        benchmark::DoNotOptimize(c.GetArcLength(0, 0));
}
BENCHMARK(BM_ArcLength800)->Unit(benchmark::kMicrosecond);

void BM_Area800(benchmark::State& state)
{
    const CNurbCurve c = FitSection(NacaClosed(2412, 800, 60.0));
    for (auto _ : state)
        benchmark::DoNotOptimize(c.GetArea(0, 0));
}
BENCHMARK(BM_Area800)->Unit(benchmark::kMicrosecond);

}  // namespace
