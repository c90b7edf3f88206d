// The point list (layout 0 with normals) and the deviation list of customer QOT on
// 20 sections of 2,000 measured points each, the deviation list's step chosen so
// each section gets about 2,000 points too. Measured = nominal offset by 0.01.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "airfoil/MclStock.h"
#include "analysis/AnalysisFile.h"
#include "bench/BenchFiles.h"
#include "geometry/Settings.h"
#include "tests/airfoil/MeasuredSet.h"

namespace {

constexpr int kSections = 20;
// Both lists are sized for 2,000 points per section, so the item count is 20 x 2,000 = 40,000 per
// round.
constexpr int kPoints = 2000;

std::unique_ptr<CAnalysisFile> MakeAnalysis()
{
    StartBench();
    sample::ProfileShape shape;
    shape.chord = 40;
    shape.pointsPerSide = 200;
    // Twenty plain sections with a chord of 40 and 200 points per side.
    const std::vector<sample::NomSection> list = PlainBenchSections(kSections, shape, 3);
    const std::string model = ConvertBenchModel("bench-lists", list);
    const std::string rpt = GetTempFolder() + "bench-lists.RPT";
    WriteFileAtomic(rpt, "");
    auto a = std::make_unique<CAnalysisFile>(rpt, 0);
    a->m_flavor = std::make_unique<CFlavorFile>(GetTempFolder() + "no-such.FLV", "");
    a->m_tolerances = std::make_unique<CToleranceFile>(GetTempFolder() + "no-such.TOL", "", "");
    a->m_model = std::make_unique<CSorvi>(model);
    a->m_sectionCount = kSections;
    a->m_measRecords.assign(kSections, MeasRecord());
    const CTransform identity(2);
    for (int i = 0; i < kSections; ++i) {
        CSection& s = *a->m_model->GetSection(i);
        CToleranceSection t;
        t.m_name = s.GetName();
        // Only tolerance rows 53 to 60 get limits of minus and plus 0.05; the other rows keep
        // their default values.
        for (int code = 53; code <= 60; ++code) {
            t.m_tolerances[static_cast<size_t>(code)].m_minusTol = -0.05;
            t.m_tolerances[static_cast<size_t>(code)].m_plusTol = 0.05;
        }
        a->m_tolerances->m_sections.push_back(t);
        a->m_measRecords[static_cast<size_t>(i)].m_name = s.GetName();
        // Row i reads model section i, and its measured record and tolerance section share that
        // section's name.
        a->m_rowModelIndex.push_back(i);
        // The measured profile is the nominal one offset by 0.01, with no motion.
        MakeMeasuredSet(s, identity, 0.01);
        std::vector<double> x, y;
        SampleMeasuredProfile(s, kPoints, x, y);
        s.EvaluateMeasuredPoints(x.data(), y.data(), kPoints);
        auto stock = std::make_unique<CMclStock>();
        stock->SetCurves(s.GetProfile(), s.GetMeasuredProfile(), s.GetCurve(4), s.GetMeasuredCurve(4),
                         s.GetCurve(2)->GetRefParam(), s.GetCurve(3)->GetRefParam(),
                         s.GetMeasuredCurve(2)->GetRefParam(), s.GetMeasuredCurve(3)->GetRefParam(), 2.0, 2.0);
        // The profile is about 82 long: a step of 0.04 gives about 2,000 deviation points.
        if (stock->Setup(0.04, 0.04, 0.04))
            stock->Calculate(0, &identity, 0, 0);
        // The section takes ownership of the stock object, which the deviation list then reads.
        s.SetMclStock(std::move(stock));
    }
    return a;
}

void BM_WriteXyzFile(benchmark::State& state)
{
    auto a = MakeAnalysis();
    for (auto _ : state) {
        a->m_filesWritten.clear();
        a->WriteXyzFile();
        // An empty list after a write means no file came out, which ends the run with an error.
        if (a->m_filesWritten.empty()) {
            state.SkipWithError("nothing written");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kSections * kPoints);
}

void BM_WriteDeviationFile(benchmark::State& state)
{
    auto a = MakeAnalysis();
    // CustomerID is a global that selects the deviation list of customer QOT; it is cleared after
    // the loop so that later benchmarks see no customer set.
    CustomerID = "QOT";
    for (auto _ : state) {
        a->m_filesWritten.clear();
        a->WriteDeviationFile();
        if (a->m_filesWritten.empty()) {
            state.SkipWithError("nothing written");
            return;
        }
    }
    CustomerID.clear();
    state.SetItemsProcessed(state.iterations() * kSections * kPoints);
}

}  // namespace

BENCHMARK(BM_WriteXyzFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteDeviationFile)->Unit(benchmark::kMillisecond);
