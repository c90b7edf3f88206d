// The result writers of the dispatcher on 20 sections x 92 columns: the CMM
// report, the CSV table and the BSF table of one analysis, cells set directly.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "analysis/AnalysisFile.h"
#include "bench/BenchFiles.h"

namespace {

constexpr int kSections = 20;

std::unique_ptr<CAnalysisFile> MakeAnalysis()
{
    StartBench();
    sample::ProfileShape shape;
    shape.pointsPerSide = 40;
    const std::vector<sample::NomSection> list = PlainBenchSections(kSections, shape, 6);
    const std::string model = ConvertBenchModel("bench-outputs", list);
    const std::string rpt = GetTempFolder() + "bench-outputs.RPT";
    WriteFileAtomic(rpt, "");
    auto a = std::make_unique<CAnalysisFile>(rpt, 0);
    // The flavor and tolerance paths do not exist, so their contents are set by hand. All options
    // are zeroed first, so only the CMM, CSV and BSF outputs are switched on.
    a->m_flavor = std::make_unique<CFlavorFile>(GetTempFolder() + "no-such.FLV", "");
    a->m_flavor->m_options.fill(0);
    for (int option : {CFlavorFile::OPT_SAVECMM, CFlavorFile::OPT_SAVECSV, CFlavorFile::OPT_SAVEDPPLUS})
        a->m_flavor->m_options[static_cast<size_t>(option)] = 1;
    a->m_tolerances = std::make_unique<CToleranceFile>(GetTempFolder() + "no-such.TOL", "", "");
    // One default tolerance section per row; each gets the same name as its measured record below.
    a->m_tolerances->m_sections.assign(kSections, CToleranceSection());
    a->m_model = std::make_unique<CSorvi>(model);
    a->m_sectionCount = kSections;
    a->m_measRecords.assign(kSections, MeasRecord());
    for (int i = 0; i < kSections; ++i) {
        const std::string name = "C" + std::to_string(i + 1);
        a->m_tolerances->m_sections[static_cast<size_t>(i)].m_name = name;
        a->m_measRecords[static_cast<size_t>(i)].m_name = name;
        // Row i maps to model section i.
        a->m_rowModelIndex.push_back(i);
    }
    // Every characteristic code from 0 up to kCharacteristicCount − 1 is calculated, one column
    // each, giving 20 × kCharacteristicCount cells.
    for (int code = 0; code < kCharacteristicCount; ++code)
        a->m_calcCodes.push_back(static_cast<uint8_t>(code));
    a->m_calcCount = kCharacteristicCount;
    a->m_cells.assign(kSections, std::vector<CAnalysisCell>(kCharacteristicCount));
    for (int r = 0; r < kSections; ++r)
        for (int c = 0; c < kCharacteristicCount; ++c) {
            CAnalysisCell& cell = a->m_cells[static_cast<size_t>(r)][static_cast<size_t>(c)];
            cell.m_valid = 1;
            // Actual values vary by row and by column modulo 7: r = 2, c = 9 gives 0, and r = 10,
            // c = 0 gives 0.01, which is outside the ±0.005 band, so the outputs contain cells
            // both in and out of tolerance.
            cell.m_actual = 0.001 * (r - c % 7);
            cell.m_minusTol = -0.005;
            cell.m_plusTol = 0.005;
        }
    a->m_textKeys = {"OPERATOR", "LOTID"};
    a->m_textValues = {"BENCH", "L1"};
    a->m_textCount = 2;
    a->m_calculated = 1;
    // The titles are built only after the codes, text keys and cells are set.
    a->BuildTitles();
    return a;
}

void BM_WriteOutputsCmmCsvBsf(benchmark::State& state)
{
    auto a = MakeAnalysis();
    for (auto _ : state) {
        // Both counters are reset on each pass, so every pass writes all its files again and the
        // "files" counter reports only the last pass's list.
        a->m_outputsWritten = 0;
        a->m_filesWritten.clear();
        a->WriteOutputs();
    }
    state.counters["files"] = static_cast<double>(a->m_filesWritten.size());
    // Items are the cells written per pass.
    state.SetItemsProcessed(state.iterations() * kSections * kCharacteristicCount);
}

}  // namespace

BENCHMARK(BM_WriteOutputsCmmCsvBsf)->Unit(benchmark::kMillisecond);
