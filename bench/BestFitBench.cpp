// The engine work of each best-fit algorithm code on 200 and 2,000 point pairs of an
// airfoil section (NACA 4412) moved by a small rigid motion, with measuring noise.
// The pairs stay fixed: re-pairing after each step is the section's work, not the
// engine's.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "bench/before/MinMaxFitBefore.h"
#include "geometry/BestFit.h"
#include "geometry/MinMaxFit.h"
#include "geometry/Solvers.h"
#include "tests/geometry/BestFitTestSection.h"

using namespace bftest;

namespace {

struct Pairs {
    std::vector<std::array<double, 2>> nominal, measured;
};

// n points around the profile (both sides), their measured copies moved by 0.5 degrees
// and a few thousandths, with noise of 5e-5.
Pairs MakePairs(int n)
{
    Naca shape;
    Motion motion{0.5 * kPi / 180, 0.006, -0.004};
    std::mt19937 rng(1);
    std::uniform_real_distribution<double> noise(-5e-5, 5e-5);
    Pairs p;
    for (int i = 0; i < n; ++i) {
        const int side = i < n / 2 ? 0 : 1;
        const int k = side == 0 ? i : i - n / 2;
        const int count = side == 0 ? n / 2 : n - n / 2;
        const double c = (1 - std::cos(kPi * (k + 0.5) / count)) / 2;
        double q[2], m[2];
        shape.Surface(side, c, q);
        motion.Apply(q, m);
        p.nominal.push_back({q[0], q[1]});
        p.measured.push_back({m[0] + noise(rng), m[1] + noise(rng)});
    }
    return p;
}

std::unique_ptr<CBestFit> MakeFit(const Pairs& p)
{
    auto fit = std::make_unique<CBestFit>(static_cast<int>(p.nominal.size()));
    for (int i = 0; i < fit->GetPointCount(); ++i) {
        fit->SetMeasuredPoint(i, p.measured[i][0], p.measured[i][1]);
        fit->SetNominalPoint(i, p.nominal[i][0], p.nominal[i][1]);
        fit->m_region[i] = i < fit->GetPointCount() / 2 ? kRegionCV : kRegionCC;
    }
    fit->ResetWeights();
    return fit;
}

// Code 0: fitted = measured.
void BM_NoFit(benchmark::State& state)
{
    Pairs p = MakePairs(static_cast<int>(state.range(0)));
    auto fit = MakeFit(p);
    BestFitRecord rec;
    rec.m_rotationMode = rec.m_translationMode = -1;
    for (auto _ : state)
        benchmark::DoNotOptimize(fit->Fit(rec));
}

// Codes 1 and 5: three least-squares passes (free, and limited as CLSQ).
void BM_LeastSquares(benchmark::State& state)
{
    Pairs p = MakePairs(static_cast<int>(state.range(0)));
    auto fit = MakeFit(p);
    BestFitRecord rec;
    for (auto _ : state)
        for (int pass = 0; pass < 3; ++pass)
            benchmark::DoNotOptimize(fit->Fit(rec));
}

void BM_LeastSquaresLimited(benchmark::State& state)
{
    Pairs p = MakePairs(static_cast<int>(state.range(0)));
    auto fit = MakeFit(p);
    BestFitRecord rec;
    rec.m_rotationMode = rec.m_translationMode = 2;
    rec.m_rotationLimit[0] = -0.2;
    rec.m_rotationLimit[1] = 0.2;
    rec.m_shiftLimit[0] = rec.m_shiftLimit[1] = 0.002;
    rec.m_shiftLimit[2] = rec.m_shiftLimit[3] = -0.002;
    for (auto _ : state)
        for (int pass = 0; pass < 3; ++pass)
            benchmark::DoNotOptimize(fit->Fit(rec));
}

// Code 2: the curve best fit onto the convex side (free rotation, and zone width with
// touching).
void CurveFit(benchmark::State& state, int rotationMode)
{
    const int n = static_cast<int>(state.range(0));
    Naca shape;
    AnalyticCurve side([&shape](double c, double* q) { shape.Surface(0, c, q); }, 0.0, 1.0);
    Motion motion{0.3 * kPi / 180, 0.0, 0.0};
    std::vector<std::array<double, 2>> nominal, measured;
    for (int i = 0; i < n; ++i) {
        double q[2], m[2];
        shape.Surface(0, 0.03 + 0.94 * (i + 0.5) / n, q);
        motion.Apply(q, m);
        nominal.push_back({q[0], q[1]});
        measured.push_back({m[0], m[1]});
    }
    BestFitRecord rec;
    rec.m_rotationMode = rotationMode;
    rec.m_curveOption = 2;
    for (auto _ : state) {
        state.PauseTiming();
        CBestFit fit(n);
        for (int i = 0; i < n; ++i) {
            fit.SetMeasuredPoint(i, measured[i][0], measured[i][1]);
            fit.SetNominalPoint(i, nominal[i][0], nominal[i][1]);
        }
        fit.ResetWeights();
        state.ResumeTiming();
        if (!fit.FitToCurve(&side, rec))
            state.SkipWithError("curve fit failed");
    }
}
void BM_CurveFit(benchmark::State& state) { CurveFit(state, 0); }
void BM_CurveFitZoneWidth(benchmark::State& state) { CurveFit(state, 2); }

// Codes 3, 4 and 7: one two-point alignment.
void BM_TwoPoints(benchmark::State& state)
{
    Pairs p = MakePairs(static_cast<int>(state.range(0)));
    auto fit = MakeFit(p);
    const std::size_t a = 3, b = p.nominal.size() / 2 - 3;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            fit->FitTwoPoints(p.nominal[a].data(), p.nominal[b].data(), p.measured[a].data(), p.measured[b].data()));
}

// Code 6: three minimax passes with rotation, as the section runs them; Solver is the
// current solver or the one before its exact angle search, for the comparison.
template <class Solver>
void MinMaxPasses(benchmark::State& state)
{
    Pairs p = MakePairs(static_cast<int>(state.range(0)));
    auto fit = MakeFit(p);
    const int n = fit->GetPointCount();
    for (auto _ : state) {
        Solver solver(n);
        for (int pass = 0; pass < 3; ++pass) {
            solver.SetData(fit->GetNominalMatrix(), fit->GetMeasuredMatrix(), fit->GetWeightVector(),
                           *fit->GetTransformObject());
            if (!solver.Solve(false))
                state.SkipWithError("minimax solve failed");
            solver.GetResult(fit->GetFittedMatrix(), *fit->GetTransformObject());
        }
    }
}

void BM_MinMax(benchmark::State& state) { MinMaxPasses<CMinMaxFit>(state); }
void BM_MinMaxBefore(benchmark::State& state) { MinMaxPasses<CMinMaxFitBefore>(state); }

// The translation-only minimax refinement of one pass (one side off).
void BM_RefitMinMax(benchmark::State& state)
{
    Pairs p = MakePairs(static_cast<int>(state.range(0)));
    auto fit = MakeFit(p);
    BestFitRecord rec;
    rec.m_zoneOn[1] = 0;
    for (auto _ : state)
        if (!fit->RefitMinMax(rec))
            state.SkipWithError("minimax refit failed");
}

// Code 99: regression lines of the sides, then five minimax shift refinements.
void BM_Custom(benchmark::State& state)
{
    Pairs p = MakePairs(static_cast<int>(state.range(0)));
    auto fit = MakeFit(p);
    const int n = fit->GetPointCount();
    BestFitRecord rec;
    rec.m_zoneOn[1] = 0;
    for (auto _ : state) {
        CMatrix fitted(n, 2), nominal(n, 2);
        for (int i = 0; i < n; ++i) {
            fit->GetMeasuredPoint(i, fitted[i]);
            fit->GetNominalPoint(i, nominal[i]);
        }
        CTransform t;
        if (!LineAlignment(fitted, nominal, t)) {
            state.SkipWithError("regression line failed");
            break;
        }
        fit->SetTransform(&t);
        for (int pass = 0; pass < 5; ++pass)
            if (!fit->RefitMinMax(rec))
                state.SkipWithError("minimax refit failed");
    }
}

}  // namespace

BENCHMARK(BM_NoFit)->Arg(200)->Arg(2000);
BENCHMARK(BM_LeastSquares)->Arg(200)->Arg(2000);
BENCHMARK(BM_LeastSquaresLimited)->Arg(200)->Arg(2000);
BENCHMARK(BM_CurveFit)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurveFitZoneWidth)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwoPoints)->Arg(200)->Arg(2000);
BENCHMARK(BM_MinMax)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MinMaxBefore)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefitMinMax)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Custom)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);
