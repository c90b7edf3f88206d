// NURBS fit and evaluation: closed fits through 100, 800 and 10,000 points of
// a NACA 2412 section, a million evaluations, point and first derivative in a
// sweep and in random order on those fits (per_call: seconds per evaluation),
// and the arc length and area of an 800-point fit.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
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

// Point and first derivative at n parameters in the given order.
void EvaluateAt(benchmark::State& state, const CNurbCurve& c, const std::vector<double>& ts)
{
    for (auto _ : state) {
        double sum = 0.0;
        for (double t : ts) {
            double p[2], d1[2];
            c.Evaluate(p, t, d1, nullptr);
            sum += p[0] + d1[1];
        }
        benchmark::DoNotOptimize(sum);
    }
    const double n = static_cast<double>(ts.size());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(ts.size()));
    state.counters["per_call"] = benchmark::Counter(
        n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// 100,000 parameters, evenly spaced from the start to the end of the fit
// through range(0) points: a sweep stays in a span for several calls.
void BM_EvaluateSweep(benchmark::State& state)
{
    const CNurbCurve c = FitSection(NacaClosed(2412, static_cast<int>(state.range(0)), 60.0));
    const int n = 100000;
    const double t0 = c.GetStartParam();
    const double step = (c.GetEndParam() - t0) / n;
    std::vector<double> ts(n);
    for (int i = 0; i < n; ++i)
        ts[i] = t0 + i * step;
    EvaluateAt(state, c, ts);
}
BENCHMARK(BM_EvaluateSweep)->Arg(100)->Arg(800)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same parameters shuffled: every call searches its span.
void BM_EvaluateRandom(benchmark::State& state)
{
    const CNurbCurve c = FitSection(NacaClosed(2412, static_cast<int>(state.range(0)), 60.0));
    const int n = 100000;
    const double t0 = c.GetStartParam();
    const double step = (c.GetEndParam() - t0) / n;
    std::vector<double> ts(n);
    for (int i = 0; i < n; ++i)
        ts[i] = t0 + i * step;
    std::mt19937 random(15);
    std::shuffle(ts.begin(), ts.end(), random);
    EvaluateAt(state, c, ts);
}
BENCHMARK(BM_EvaluateRandom)->Arg(100)->Arg(800)->Arg(10000)->Unit(benchmark::kMillisecond);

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
