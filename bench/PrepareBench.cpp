// Section preparation of an analysis of 20 sections measured with 2,000 probe
// centres each, and its share that finds the raw point behind every
// compensated point: the search of every MapRecord in order (quadratic in the
// point count) against the search by x of CMapRecordIndex (same answers).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "analysis/AnalysisFile.h"
#include "bench/BenchFiles.h"
#include "datafiles/NominalFile.h"
#include "geometry/Curve.h"

namespace {

// Probe radius: each probe centre lies this far out along the profile's normal, and SectionMaps
// puts every raw point this far to the right of its compensated point.
constexpr double kRadius = 0.5;
constexpr int kSections = 20;
// Probe centres per section and MapRecords per section map; the linear raw-point search makes 20 ×
// 2,000 lookups, and each of them can scan all 2,000 records.
constexpr int kPoints = 2000;

// A model of 20 NACA sections and an analysis over it whose records hold
// 2,000 probe centres of each, aligned as the reader leaves them.
std::unique_ptr<CAnalysisFile> MakeAnalysis()
{
    std::vector<sample::NomSection> sections;
    // Each section sits 5 above the one before, with its chord 0.2 shorter and its stagger 0.4
    // degrees larger; the last one (i = 19) has z 95, chord 36.2 and stagger 35.6.
    for (int i = 0; i < kSections; ++i) {
        sample::NomSection s;
        s.name = "P" + std::to_string(i + 1);
        s.z = 5.0 * i;
        s.shape.chord = 40.0 - 0.2 * i;
        s.shape.staggerDeg = 28.0 + 0.4 * i;
        s.shape.pointsPerSide = 120;
        sample::Profile p = sample::MakeProfile(s.shape);
        // The NOSE and TAIL lines take 1-based point numbers, hence the +1 on the profile's
        // zero-based le and te indices.
        s.endLines = "NOSE " + std::to_string(p.le + 1) + "\nTAIL " + std::to_string(p.te + 1) + "\n";
        s.values = 3;
        sections.push_back(s);
    }
    const std::string nom = GetTempFolder() + "bench-prepare.NOM";
    WriteFileAtomic(nom, sample::NominalText(sections, false));
    std::string mth = GetTempFolder() + "bench-prepare.MTH";
    // Building CNominalFile writes the math file at mth from the nominal file, and CSorvi reads it
    // below.
    CNominalFile nominal(nom, nullptr, "", mth);

    const std::string rpt = GetTempFolder() + "bench-prepare.RPT";
    // An empty report gives CAnalysisFile a path to open; the records, model and settings are then
    // filled in by hand.
    WriteFileAtomic(rpt, "");
    auto analysis = std::make_unique<CAnalysisFile>(rpt, 0);
    analysis->m_model = std::make_unique<CSorvi>(mth);
    analysis->m_flavor = std::make_unique<CFlavorFile>(std::string(), std::string());
    analysis->m_probeRadius = kRadius;
    for (int i = 0; i < analysis->m_model->GetSectionCount(); ++i) {
        const CSection& s = *analysis->m_model->GetSection(i);
        const CCurve& profile = *s.GetProfile();
        const double P = profile.GetPeriod();
        MeasRecord r;
        r.m_name = s.GetName();
        r.Allocate(kPoints);
        for (int k = 0; k < kPoints; ++k) {
            double p[2], d[2];
            // The parameter P·k/kPoints takes kPoints even steps over one period, starting at 0
            // and ending one step short of P, so the closed curve has no repeated point.
            profile.Evaluate(p, P * k / kPoints, d, nullptr);
            const double len = std::hypot(d[0], d[1]);
            const auto j = static_cast<size_t>(k);
            // The offset runs along (d1, −d0)/len, the tangent turned clockwise, and (i, j) stores
            // that same unit normal; a tangent (1, 0) puts the centre 0.5 below the curve point.
            r.m_x[j] = p[0] + kRadius * d[1] / len;
            r.m_y[j] = p[1] - kRadius * d[0] / len;
            r.m_z[j] = s.GetZ();
            r.m_i[j] = d[1] / len;
            r.m_j[j] = -d[0] / len;
        }
        // AlignSection returns the number of aligned points; any count other than kPoints makes
        // MakeAnalysis return null, and the benchmark then skips with an error.
        if (analysis->AlignSection(r, GetAlignmentFlags(s)) != kPoints)
            return nullptr;
        r.m_leJoinIndex = r.m_teJoinIndex = 0;
        analysis->m_measRecords.push_back(std::move(r));
    }
    analysis->m_sectionCount = static_cast<int>(analysis->m_measRecords.size());
    return analysis;
}

void BM_PrepareSections(benchmark::State& state)
{
    StartBench();
    auto analysis = MakeAnalysis();
    if (!analysis || analysis->m_sectionCount != kSections) {
        state.SkipWithError("the analysis could not be set up");
        return;
    }
    // A copy of the records as they stand after alignment. Each pass restores it while the timer
    // is paused, so every PrepareSections call starts from the same input and not from the
    // previous call's output.
    const std::vector<MeasRecord> asRead = analysis->m_measRecords;
    bool ok = true;
    for (auto _ : state) {
        state.PauseTiming();
        analysis->m_measRecords = asRead;
        state.ResumeTiming();
        int failed = 0;
        // ok carries over from pass to pass, so one failing call or a single failed section marks
        // the whole run, and the error text is reported once after the loop.
        ok = analysis->PrepareSections(failed) && failed == 0 && ok;
    }
    if (!ok)
        state.SkipWithError(analysis->GetErrorText().c_str());
    state.counters["sections"] = kSections;
    state.counters["points"] = kPoints;
    state.counters["peakKB"] = static_cast<double>(PeakKilobytes());
}

// The raw-point search of 20 sections: every compensated point of a section
// looked up among its 2,000 MapRecords (the points of a measured profile).
std::vector<MapRecord> SectionMaps()
{
    std::vector<MapRecord> maps;
    for (int k = 0; k < kPoints; ++k) {
        // a = 2πk/kPoints, so the 2,000 points go once round a closed curve with x in [−20, 20]
        // and a sin 3a ripple added to y.
        const double a = 2 * std::acos(-1.0) * k / kPoints;
        MapRecord m;
        m.x = 20 * std::cos(a);
        m.y = 4 * std::sin(a) + std::sin(3 * a);
        m.rawX = m.x + kRadius;
        m.rawY = m.y;
        maps.push_back(m);
    }
    return maps;
}

// The 20 sections reuse the same maps; the sum of the results goes to DoNotOptimize so the
// compiler cannot drop the lookups.
void BM_RawPointsLinear(benchmark::State& state)
{
    const std::vector<MapRecord> maps = SectionMaps();
    for (auto _ : state) {
        long found = 0;
        for (int s = 0; s < kSections; ++s)
            for (const MapRecord& m : maps)
                found += CMapRecordIndex::FindLinear(maps, m.x, m.y);
        benchmark::DoNotOptimize(found);
    }
}

void BM_RawPointsIndexed(benchmark::State& state)
{
    const std::vector<MapRecord> maps = SectionMaps();
    for (auto _ : state) {
        long found = 0;
        for (int s = 0; s < kSections; ++s) {
            // The index is built once per section inside the timed loop, so its construction is
            // timed together with that section's 2,000 lookups.
            const CMapRecordIndex index(maps);
            for (const MapRecord& m : maps)
                found += index.Find(m.x, m.y);
        }
        benchmark::DoNotOptimize(found);
    }
}

// A fixed three passes, each of which prepares all 20 sections.
BENCHMARK(BM_PrepareSections)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RawPointsLinear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawPointsIndexed)->Unit(benchmark::kMillisecond);

}  // namespace
