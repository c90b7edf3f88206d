// The calculation driver on 20 sections of 2,000 measured points each, every
// characteristic once in the list, the LSQ fit in group 0: fit pass, bow points,
// zone form and the cell frame of every cell.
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

constexpr int kSections = 20;

std::string MakeModelFile()
{
    StartBench();
    std::vector<sample::NomSection> list;
    for (int i = 0; i < kSections; ++i) {
        sample::NomSection s;
        s.name = "C" + std::to_string(i + 1);
        s.z = 5.0 * i;
        s.shape.chord = 50.0;
        s.shape.camber = 0.04;
        s.shape.staggerDeg = 25.0 + 0.5 * i;
        s.shape.shiftX = -20.0;
        s.shape.pointsPerSide = 200;
        s.values = 8;
        const sample::Profile p = sample::MakeProfile(s.shape);
        s.endLines = "NOSE " + std::to_string(p.le + 1) + "\nTAIL " + std::to_string(p.te + 1) + "\n";
        list.push_back(s);
    }
    const std::string nom = GetTempFolder() + "bench-calculate.NOM";
    WriteFileAtomic(nom, sample::NominalText(list, false));
    std::string mth = GetTempFolder() + "bench-calculate.MTH";
    CNominalFile converter(nom, nullptr, "", mth);
    return mth;
}

// Measured curves and `points` evaluated points of a section, moved by one motion.
void Measure(CSection& s, int points)
{
    CTransform motion(2);
    const double a = 1.5 * std::acos(-1.0) / 180.0;
    motion.m_rotation[0][0] = motion.m_rotation[1][1] = std::cos(a);
    motion.m_rotation[0][1] = -std::sin(a);
    motion.m_rotation[1][0] = std::sin(a);
    motion.m_offset[0] = 0.3;
    motion.m_offset[1] = -0.2;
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

void BM_CalculateEveryCharacteristic(benchmark::State& state)
{
    const std::string model = MakeModelFile();
    const std::string rpt = GetTempFolder() + "bench-calculate.RPT";
    WriteFileAtomic(rpt, "");
    CAnalysisFile a(rpt, 0);
    a.m_flavor = std::make_unique<CFlavorFile>(GetTempFolder() + "no-such.FLV", "");
    a.m_flavor->m_bestFits[0].algorithm = CFlavorFile::ALG_LSQ;
    a.m_flavor->m_bestFits[0].maxIters = 3;
    a.m_flavor->m_options[CFlavorFile::OPT_ZONEFORM] = 1;
    a.m_tolerances = std::make_unique<CToleranceFile>(GetTempFolder() + "no-such.TOL", "", "");
    a.m_tolerances->m_sections.assign(kSections, CToleranceSection());
    a.m_tolerances->m_rootSectName = "C1";
    a.m_tolerances->m_tipSectName = "C20";
    a.m_tolerances->m_refSectName = "C10";
    for (int i = 0; i < kSections; ++i) {
        CToleranceSection& t = a.m_tolerances->m_sections[static_cast<size_t>(i)];
        t.m_name = "C" + std::to_string(i + 1);
        t.m_leOffset[0] = 1.0;
        t.m_teOffset[0] = 1.0;
        for (auto& r : t.m_tolerances) {
            r.m_type = 0;
            r.m_minusTol = -0.1;
            r.m_plusTol = 0.1;
        }
    }
    for (int code = 0; code < kCharacteristicCount; ++code)
        a.m_calcCodes.push_back(static_cast<uint8_t>(code));
    a.m_calcCount = kCharacteristicCount;
    a.m_sectionCount = kSections;
    a.m_measRecords.assign(kSections, MeasRecord());
    for (int i = 0; i < kSections; ++i)
        a.m_measRecords[static_cast<size_t>(i)].m_name = "C" + std::to_string(i + 1);
    const int points = static_cast<int>(state.range(0));
    int valid = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh model each round: the fits are kept by the sections.
        a.m_model = std::make_unique<CSorvi>(model);
        for (int i = 0; i < kSections; ++i)
            Measure(*a.m_model->GetSection(i), points);
        state.ResumeTiming();
        benchmark::DoNotOptimize(a.Calculate());
    }
    for (const auto& row : a.m_cells)
        for (const CAnalysisCell& cell : row)
            valid += cell.m_valid >= 1;
    state.counters["valid cells"] = valid;
    state.SetItemsProcessed(state.iterations() * kSections * points);
}

}  // namespace

BENCHMARK(BM_CalculateEveryCharacteristic)->Arg(2000)->Unit(benchmark::kMillisecond);
