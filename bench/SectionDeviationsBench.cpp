// The deviations of a fit's points and the evaluation of the measured points,
// on one NACA section whose measured profile is the nominal one offset by 0.01.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "airfoil/Sorvi.h"
#include "bench/BenchFiles.h"
#include "datafiles/NominalFile.h"
#include "geometry/BestFit.h"
#include "geometry/Curve.h"
#include "geometry/SubCurve.h"
#include "geometry/Transform.h"

namespace {

// base(t) + d * unit normal (C'y, -C'x); the base is not owned.
class COffsetCurve : public CCurve {
public:
    COffsetCurve(const CCurve* base, double d) : m_base(base), m_d(d) { m_period = base->GetPeriod(); }
    int GetType() const override { return kNurbs; }
    int Evaluate(double* point, double t, double* d1, double* d2) const override
    {
        double C[2], D1[2], D2[2];
        if (!m_base->Evaluate(C, t, D1, D2))
            return 0;
        const double s = std::hypot(D1[0], D1[1]), T[2] = {D1[0] / s, D1[1] / s};
        const double along = T[0] * D2[0] + T[1] * D2[1];
        const double dT[2] = {(D2[0] - T[0] * along) / s, (D2[1] - T[1] * along) / s};
        point[0] = C[0] + m_d * T[1];
        point[1] = C[1] - m_d * T[0];
        if (d1) {
            d1[0] = D1[0] + m_d * dT[1];
            d1[1] = D1[1] - m_d * dT[0];
        }
        if (d2) {
            d2[0] = D2[0];
            d2[1] = D2[1];
        }
        ApplyTransform(point, d1, d2);
        return 1;
    }
    int IsValid() const override { return 1; }
    int GetStoredSize() const override { return 0; }
    void Write(CBinaryWriter&) const override {}
    void GetBounds(double* min, double* max) const override { m_base->GetBounds(min, max); }
    double GetStartParam() const override { return m_base->GetStartParam(); }
    double GetEndParam() const override { return m_base->GetEndParam(); }
    void SetStartParam(double) override {}
    void SetEndParam(double) override {}

private:
    const CCurve* m_base;
    double m_d;
};

struct Fixture {
    std::unique_ptr<CSorvi> model;
    CSection* section = nullptr;
    std::vector<double> x, y;
};

Fixture MakeSection(int points)
{
    StartBench();
    sample::NomSection s;
    s.name = "BENCH";
    s.shape.chord = 40;
    s.shape.pointsPerSide = 200;
    const sample::Profile p = sample::MakeProfile(s.shape);
    s.endLines = "NOSE " + std::to_string(p.le + 1) + "\nTAIL " + std::to_string(p.te + 1) + "\n";
    const std::string nom = GetTempFolder() + "bench-deviations.NOM";
    WriteFileAtomic(nom, sample::NominalText({s}, false));
    std::string mth = GetTempFolder() + "bench-deviations.MTH";
    CNominalFile converter(nom, nullptr, "", mth);

    Fixture f;
    f.model = std::make_unique<CSorvi>(mth);
    f.section = f.model->GetSection(0);
    CSection& sec = *f.section;
    auto* profile = new COffsetCurve(sec.GetProfile(), 0.01);
    sec.SetMeasuredProfile(profile);
    for (int w = 0; w < 4; ++w) {
        const CCurve* c = sec.GetCurve(w);
        auto* window = new CSubCurve(profile, c->GetStartParam(), c->GetEndParam(), profile->GetPeriod());
        window->SetRefParam(c->GetRefParam());
        sec.SetMeasuredCurve(w, window);
    }
    sec.SetMeasuredCurve(4, new COffsetCurve(sec.GetCurve(4), 0.0));
    const double a = profile->GetStartParam(), b = profile->GetEndParam();
    for (int i = 0; i < points; ++i) {
        double q[2];
        profile->Evaluate(q, a + (b - a) * (i + 0.5) / points, nullptr, nullptr);
        f.x.push_back(q[0]);
        f.y.push_back(q[1]);
    }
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
    f.section->EvaluateMeasuredPoints(f.x.data(), f.y.data(), n);
    CBestFit fit(n);
    for (int i = 0; i < n; ++i) {
        fit.SetMeasuredPoint(i, f.x[i], f.y[i]);
        fit.SetFittedPoint(i, f.x[i], f.y[i]);
    }
    const BestFitRecord record;
    const double lower[4] = {-0.05, -0.05, -0.05, -0.05}, upper[4] = {0.05, 0.05, 0.05, 0.05};
    for (auto _ : state) {
        double sum = 0;
        benchmark::DoNotOptimize(f.section->CalcSideDeviations(&fit, record, 0, &sum, lower, upper));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_CalcSideDeviations)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EvaluateMeasuredPoints)->Arg(2000)->Unit(benchmark::kMillisecond);
