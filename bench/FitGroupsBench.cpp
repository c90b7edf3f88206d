// The fit groups of one row: ten groups of different fit codes on one section of
// 2,000 measured points, the nominal turned by 1.5 degrees and shifted.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "analysis/AnalysisFile.h"
#include "bench/BenchFiles.h"
#include "datafiles/NominalFile.h"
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

std::string MakeModelFile()
{
    StartBench();
    sample::NomSection s;
    s.name = "G1";
    s.shape.chord = 50.0;
    s.shape.camber = 0.04;
    s.shape.staggerDeg = 25.0;
    s.shape.shiftX = -20.0;
    s.shape.pointsPerSide = 200;
    s.values = 8;
    const sample::Profile p = sample::MakeProfile(s.shape);
    s.endLines = "NOSE " + std::to_string(p.le + 1) + "\nTAIL " + std::to_string(p.te + 1) + "\n";
    const std::string nom = GetTempFolder() + "bench-fitgroups.NOM";
    WriteFileAtomic(nom, sample::NominalText({s}, false));
    std::string mth = GetTempFolder() + "bench-fitgroups.MTH";
    CNominalFile converter(nom, nullptr, "", mth);
    return mth;
}

// Measured curves and `points` evaluated points of section 0, moved by one motion.
void Measure(CSorvi& model, int points)
{
    CTransform motion(2);
    const double a = 1.5 * std::acos(-1.0) / 180.0;
    motion.m_rotation[0][0] = motion.m_rotation[1][1] = std::cos(a);
    motion.m_rotation[0][1] = -std::sin(a);
    motion.m_rotation[1][0] = std::sin(a);
    motion.m_offset[0] = 0.3;
    motion.m_offset[1] = -0.2;
    CSection& s = *model.GetSection(0);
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

void BM_FitGroupsTenCodes(benchmark::State& state)
{
    const std::string model = MakeModelFile();
    const std::string rpt = GetTempFolder() + "bench-fitgroups.RPT";
    WriteFileAtomic(rpt, "");
    CAnalysisFile a(rpt, 0);
    a.m_flavor = std::make_unique<CFlavorFile>(GetTempFolder() + "no-such.FLV", "");
    a.m_tolerances = std::make_unique<CToleranceFile>(GetTempFolder() + "no-such.TOL", "", "");
    a.m_tolerances->m_sections.assign(1, CToleranceSection());
    a.m_tolerances->m_sections[0].m_name = "G1";
    a.m_tolerances->m_sections[0].m_leOffset[0] = 1.0;
    a.m_tolerances->m_sections[0].m_teOffset[0] = 1.0;
    const int codes[10] = {CFlavorFile::ALG_LSQ,    CFlavorFile::ALG_CLSQ,      CFlavorFile::ALG_2POINT,
                           CFlavorFile::ALG_2POINT_TAIL, CFlavorFile::ALG_VECTOR, CFlavorFile::ALG_DAVUREZOZ,
                           CFlavorFile::ALG_LEARC,  CFlavorFile::ALG_PELZAN,    CFlavorFile::ALG_MINMAX,
                           CFlavorFile::ALG_2POINT_FORGE};
    for (int g = 0; g < 10; ++g) {
        a.m_flavor->m_bestFits[static_cast<size_t>(g)].algorithm = codes[g];
        a.m_flavor->m_bestFits[static_cast<size_t>(g)].maxIters = 3;
        // One thickness column per group, so every group is used.
        a.m_calcCodes.push_back(static_cast<uint8_t>(7 + g));
        a.m_flavor->m_characteristics[static_cast<size_t>(7 + g)].bestFit = g;
    }
    a.m_calcCount = 10;
    a.m_sectionCount = 1;
    a.m_rowModelIndex = {0};
    const int points = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh model each round: the stack fit is made once per model.
        a.m_model = std::make_unique<CSorvi>(model);
        Measure(*a.m_model, points);
        a.m_rowFitIndex.assign(1, {});
        a.m_rowFitIndex[0].fill(-1);
        state.ResumeTiming();
        double shift[2];
        benchmark::DoNotOptimize(a.FitGroups(0, shift, 0));
    }
    int fitted = 0;
    for (int index : a.m_rowFitIndex[0])
        fitted += index >= 0;
    state.counters["groups fitted"] = fitted;
    state.SetItemsProcessed(state.iterations() * points);
}

}  // namespace

BENCHMARK(BM_FitGroupsTenCodes)->Arg(2000)->Unit(benchmark::kMillisecond);
