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
#include "geometry/Transform.h"
#include "tests/airfoil/MeasuredSet.h"

namespace {

// Twenty sections named C1 to C20 by index; the tolerance sections, the measured records and the
// root, tip and reference names C1, C20 and C10 below must all agree with this count.
constexpr int kSections = 20;

// Builds the nominal sections once and converts them into a model file whose name each timed round
// hands to CSorvi. Section i sits at z = 5i with stagger 25 + 0.5i, so C1 is at z 0 with 25
// degrees and C20 at z 95 with 34.5 degrees.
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
        // The NOSE and TAIL lines take 1-based point numbers, hence the +1 on the profile's
        // 0-based indices: index 0 would be written as 1.
        s.endLines = "NOSE " + std::to_string(p.le + 1) + "\nTAIL " + std::to_string(p.te + 1) + "\n";
        list.push_back(s);
    }
    return ConvertBenchModel("bench-calculate", list);
}

// Measured curves and `points` evaluated points of a section, moved by one motion.
void Measure(CSection& s, int points)
{
    // Every section gets the same motion and no offset, so all twenty fits recover one known
    // displacement.
    MakeMeasuredSet(s, Motion(1.5, 0.3, -0.2), 0.0);
    std::vector<double> x, y;
    SampleMeasuredProfile(s, points, x, y);
    s.EvaluateMeasuredPoints(x.data(), y.data(), points);
}

void BM_CalculateEveryCharacteristic(benchmark::State& state)
{
    // Only the model file is reused across rounds; the analysis settings below are filled once and
    // kept.
    const std::string model = MakeModelFile();
    const std::string rpt = GetTempFolder() + "bench-calculate.RPT";
    WriteFileAtomic(rpt, "");
    CAnalysisFile a(rpt, 0);
    // Flavor and tolerance objects are built from file names that do not exist and are then filled
    // in by hand.
    a.m_flavor = std::make_unique<CFlavorFile>(GetTempFolder() + "no-such.FLV", "");
    // Fit group 0 uses the LSQ algorithm with at most 3 iterations, and the zone form option is
    // switched on.
    a.m_flavor->m_bestFits[0].algorithm = CFlavorFile::ALG_LSQ;
    a.m_flavor->m_bestFits[0].maxIters = 3;
    a.m_flavor->m_options[CFlavorFile::OPT_ZONEFORM] = 1;
    a.m_tolerances = std::make_unique<CToleranceFile>(GetTempFolder() + "no-such.TOL", "", "");
    // One tolerance section per measured section, named C1 to C20 in the same order, each row of
    // type 0 with limits of minus and plus 0.1.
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
    // Every characteristic code from 0 to kCharacteristicCount - 1 is listed once; m_calcCount
    // must match the length of this list.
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
        // Rebuilding and measuring the model fall outside the timing, so only Calculate is
        // measured.
        state.PauseTiming();
        // A fresh model each round: the fits are kept by the sections.
        a.m_model = std::make_unique<CSorvi>(model);
        for (int i = 0; i < kSections; ++i)
            Measure(*a.m_model->GetSection(i), points);
        state.ResumeTiming();
        benchmark::DoNotOptimize(a.Calculate());
    }
    // Only the cells of the last round are counted, as any with m_valid of 1 or more.
    for (const auto& row : a.m_cells)
        for (const CAnalysisCell& cell : row)
            valid += cell.m_valid >= 1;
    state.counters["valid cells"] = valid;
    // Items are measured points: with the argument 2000, each round counts 20 x 2,000 = 40,000.
    state.SetItemsProcessed(state.iterations() * kSections * points);
}

}  // namespace

BENCHMARK(BM_CalculateEveryCharacteristic)->Arg(2000)->Unit(benchmark::kMillisecond);
