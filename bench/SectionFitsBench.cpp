// The section best fits and the stack fit on NACA sections whose measured profile is
// the nominal one turned by 1.5 degrees and shifted.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "airfoil/Sorvi.h"
#include "bench/BenchFiles.h"
#include "datafiles/NominalFile.h"
#include "geometry/BestFit.h"
#include "geometry/Curve.h"
#include "geometry/SubCurve.h"
#include "geometry/Transform.h"

namespace {

// The base curve under a rigid motion; the base is not owned.
class CMovedCurve : public CCurve {
public:
    CMovedCurve(const CCurve* base, const CTransform& motion) : m_base(base), m_motion(motion)
    {
        m_period = base->GetPeriod();
        m_refParam = base->GetRefParam();
    }
    int GetType() const override { return kNurbs; }
    int Evaluate(double* point, double t, double* d1, double* d2) const override
    {
        double C[2], D1[2], D2[2];
        if (!m_base->Evaluate(C, t, D1, D2))
            return 0;
        m_motion.Transform(C, 1, point);
        if (d1)
            m_motion.Transform(D1, 0, d1);
        if (d2)
            m_motion.Transform(D2, 0, d2);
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
    CTransform m_motion;
};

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
    const std::string nom = GetTempFolder() + "bench-fits-" + std::to_string(sections) + ".NOM";
    WriteFileAtomic(nom, sample::NominalText(list, false));
    std::string mth = GetTempFolder() + "bench-fits-" + std::to_string(sections) + ".MTH";
    CNominalFile converter(nom, nullptr, "", mth);
    return mth;
}

// Measured curves and `points` evaluated points of every section, moved by one motion.
void Measure(CSorvi& model, int points)
{
    CTransform motion(2);
    const double a = 1.5 * std::acos(-1.0) / 180.0;
    motion.m_rotation[0][0] = motion.m_rotation[1][1] = std::cos(a);
    motion.m_rotation[0][1] = -std::sin(a);
    motion.m_rotation[1][0] = std::sin(a);
    motion.m_offset[0] = 0.3;
    motion.m_offset[1] = -0.2;
    for (int i = 0; i < model.GetSectionCount(); ++i) {
        CSection& s = *model.GetSection(i);
        auto* profile = new CMovedCurve(s.GetProfile(), motion);
        s.SetMeasuredProfile(profile);
        for (int w = 0; w < 4; ++w) {
            const CCurve* c = s.GetCurve(w);
            auto* window = new CSubCurve(profile, c->GetStartParam(), c->GetEndParam(), profile->GetPeriod());
            window->SetRefParam(c->GetRefParam());
            s.SetMeasuredCurve(w, window);
        }
        s.SetMeasuredCurve(4, new CMovedCurve(s.GetCurve(4), motion));
        std::vector<double> x, y;
        const double t0 = profile->GetStartParam(), t1 = profile->GetEndParam();
        for (int k = 0; k < points; ++k) {
            double q[2];
            profile->Evaluate(q, t0 + (t1 - t0) * (k + 0.5) / points, nullptr, nullptr);
            x.push_back(q[0]);
            y.push_back(q[1]);
        }
        s.EvaluateMeasuredPoints(x.data(), y.data(), points);
    }
}

void FitMeasured(benchmark::State& state, int code)
{
    CSorvi model(MakeModelFile(1));
    Measure(model, static_cast<int>(state.range(0)));
    CSection& s = *model.GetSection(0);
    for (auto _ : state) {
        BestFitRecord record;
        record.m_algorithm = code;
        record.m_iterations = 3;
        int index = -1;
        benchmark::DoNotOptimize(s.FitMeasured(record, index));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_FitMeasuredLeastSquares(benchmark::State& state) { FitMeasured(state, 1); }
void BM_FitMeasuredMinMax(benchmark::State& state) { FitMeasured(state, 6); }

void BM_StackBestFit(benchmark::State& state)
{
    const std::string path = MakeModelFile(6);
    for (auto _ : state) {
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
