// The fit groups of one row: ten groups of different fit codes on one section of
// 2,000 measured points, the nominal turned by 1.5 degrees and shifted.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "analysis/AnalysisFile.h"
#include "bench/BenchFiles.h"
#include "geometry/Transform.h"
#include "tests/airfoil/MeasuredSet.h"

namespace {

// A one-section model, section G1, with the same shape as the sections of the calculation
// benchmark, converted once into a model file.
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
    // NOSE and TAIL take 1-based point numbers, hence the +1 on the 0-based indices.
    s.endLines = "NOSE " + std::to_string(p.le + 1) + "\nTAIL " + std::to_string(p.te + 1) + "\n";
    return ConvertBenchModel("bench-fitgroups", {s});
}

// Measured curves and `points` evaluated points of section 0, moved by one motion.
void Measure(CSorvi& model, int points)
{
    const CTransform motion = Motion(1.5, 0.3, -0.2);
    CSection& s = *model.GetSection(0);
    MakeMeasuredSet(s, motion, 0.0);
    std::vector<double> x, y;
    SampleMeasuredProfile(s, points, x, y);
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
    // Ten fit codes, one for each fit group from 0 to 9, in this order.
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
    // The counts must match the lists: ten columns, one row, and row 0 read from model section 0.
    a.m_calcCount = 10;
    a.m_sectionCount = 1;
    a.m_rowModelIndex = {0};
    const int points = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh model each round: the stack fit is made once per model.
        a.m_model = std::make_unique<CSorvi>(model);
        Measure(*a.m_model, points);
        // The fit indexes are reset to -1 every round, so each round starts with no group fitted;
        // afterwards an index of 0 or more marks a fitted group.
        a.m_rowFitIndex.assign(1, {});
        a.m_rowFitIndex[0].fill(-1);
        state.ResumeTiming();
        double shift[2];
        // Fits every group for row 0; shift is an output that is not read afterwards.
        benchmark::DoNotOptimize(a.FitGroups(0, shift, 0));
    }
    int fitted = 0;
    // Counts the groups fitted in the last round only.
    for (int index : a.m_rowFitIndex[0])
        fitted += index >= 0;
    state.counters["groups fitted"] = fitted;
    // Items are measured points per round, 2,000 with the registered argument.
    state.SetItemsProcessed(state.iterations() * points);
}

}  // namespace

BENCHMARK(BM_FitGroupsTenCodes)->Arg(2000)->Unit(benchmark::kMillisecond);
