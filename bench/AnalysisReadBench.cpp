// Reading an analysis file of 20 sections of 2,000 measured points each against
// a 20-section model: the header with its recipe, tolerance file and math file,
// every point line, the height window and the alignment of every section.
// Reports the time per read, the file size and the peak memory of the process
// (resident set, kB; the files are made first, so the figure bounds the read's
// own peak from above). Beside it, the whole unattended run of the same file as
// sorvi-batch does it (read, prepare, calculate, write the CMM report and the CSV
// table), so the two times compare in one run.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "analysis/AnalysisFile.h"
#include "bench/BenchFiles.h"
#include "samples/generate/MeasuredShapes.h"

namespace {

constexpr int kSections = 20;

// The sample recipe's characteristics, each with a tolerance, and the result files.
constexpr const char* kRunFlavor =
    "CALCS 15\nBOWX\nBOWY\nMAXTHK\nCHORD\nCHDANG\nLERAD\nTERAD\nTWIST\nSTACKX\nSTACKY\nSTACKT\n"
    "CENTROIDX\nCENTROIDY\nCENTROIDT\nAREA\nBESTFIT1 LSQ CV CC LE TE\nZONEFORM ON\nREPORT DEV\n"
    "SAVECSV ON\nSAVECMM ON\n";
constexpr const char* kRunTolerances =
    "ROOTSECT B1\nTIPSECT B20\nLE_OFFSET 1.0\nTE_OFFSET 1.0\nSETTOL BOWX -0.1 0.1\nSETTOL BOWY -0.1 0.1\n"
    "SETTOL MAXTHK -0.05 0.05\nSETTOL CHORD -0.1 0.1\nSETTOL CHDANG -0.25 0.25\nSETTOL LERAD -0.05 0.05\n"
    "SETTOL TERAD -0.05 0.05\nSETTOL TWIST -0.2 0.2\nSETTOL STACKX -0.1 0.1\nSETTOL STACKY -0.1 0.1\n"
    "SETTOL STACKT 0 0.2\nSETTOL CENTROIDX -0.1 0.1\nSETTOL CENTROIDY -0.1 0.1\nSETTOL CENTROIDT 0 0.2\n"
    "SETTOL AREA -1 1\n";

// The model's nominal sections and the analysis file that measures them; with
// `wholeRun` the recipe and tolerances of a full run (BENCHRUN.*), else the
// reading bench's two characteristics (BENCH20.*).
std::string MakeAnalysisFiles(bool wholeRun = false)
{
    const std::string folder = GetTempFolder();
    const std::string stem = wholeRun ? "BENCHRUN" : "BENCH";
    std::vector<sample::NomSection> nominal;
    std::string tolerance = std::string("UNITS MM\n") + (wholeRun ? kRunTolerances : "") + "NUM_SECT " +
                            std::to_string(kSections) + "\n";
    std::string analysis = "FLAVOR " + stem + ".FLV\nPART BENCH\nDATE 01/02/24 10:00:00\nNOMINAL BENCH20.MTH\n"
                           "TOLERANCE " + stem + ".TOL\nRADIUS 0.5\nNUM_SECT " + std::to_string(kSections) + "\n";
    for (int i = 0; i < kSections; ++i) {
        sample::NomSection s;
        s.name = "B" + std::to_string(i + 1);
        s.z = 5.0 * i;
        s.shape.chord = 40.0 - 0.2 * i;
        s.shape.staggerDeg = 28.0 + 0.5 * i;
        s.shape.pointsPerSide = 200;
        sample::Profile p = sample::MakeProfile(s.shape);
        s.endLines = "NOSE " + std::to_string(p.le + 1) + "\nTAIL " + std::to_string(p.te + 1) + "\n";
        s.values = 3;
        if (i % 5 == 4) {  // every fifth section lies in a tilted plane
            s.words = "SKEWED";
            s.tiltDeg = 5.0;
        }
        nominal.push_back(s);
        tolerance += "SECTION " + s.name + "\n";

        sample::MeasuredSection m;
        m.name = s.name;
        m.z = s.z;
        m.tiltDeg = s.tiltDeg;
        m.shape = s.shape;
        m.shape.pointsPerSide = 996;  // 2 x 996 - 1 side points + 9 arc points = 2,000
        m.motion = {0.01 * i, -0.02, 0.05 * (i % 3)};
        m.clockwise = i % 2 == 1;
        m.start = 137 * i;
        analysis += sample::MeasuredBlock(m);
    }
    std::string math = folder + "BENCH20.MTH";
    WriteFileAtomic(folder + "BENCH20.NOM", sample::NominalText(nominal, false));
    CNominalFile converted(folder + "BENCH20.NOM", nullptr, "", math);
    if (!converted.IsOK())
        return {};
    WriteFileAtomic(folder + stem + ".FLV", wholeRun ? kRunFlavor : "CALCS 2\nCHORD\nMAXTHK\n");
    WriteFileAtomic(folder + stem + ".TOL", tolerance);
    const std::string path = folder + (wholeRun ? "BENCHRUN.RPT" : "BENCH20.RPT");
    WriteFileAtomic(path, analysis);
    return path;
}

void BM_ReadAnalysisFile(benchmark::State& state)
{
    StartBench();
    const std::string path = MakeAnalysisFiles();
    if (path.empty()) {
        state.SkipWithError("the bench model could not be made");
        return;
    }
    const long before = PeakKilobytes();
    int sections = 0, points = 0;
    for (auto _ : state) {
        CAnalysisFile analysis(path, 0);
        if (!analysis.Read()) {
            state.SkipWithError(analysis.GetErrorText().c_str());
            return;
        }
        sections = analysis.m_sectionCount;
        points = analysis.m_measRecords[0].m_pointCount;
        benchmark::DoNotOptimize(analysis.m_measRecords.data());
    }
    std::string bytes;
    ReadFileBytes(path, bytes);
    state.counters["sections"] = sections;
    state.counters["points"] = points;
    state.counters["file_kB"] = static_cast<double>(bytes.size()) / 1024.0;
    state.counters["peak_kB_before"] = static_cast<double>(before);
    state.counters["peak_kB"] = static_cast<double>(PeakKilobytes());
}
BENCHMARK(BM_ReadAnalysisFile)->Unit(benchmark::kMillisecond);

// What sorvi-batch does with the file: read, prepare, calculate, write the outputs.
void BM_WholeRun(benchmark::State& state)
{
    StartBench();
    const std::string path = MakeAnalysisFiles(true);
    if (path.empty()) {
        state.SkipWithError("the bench model could not be made");
        return;
    }
    int valid = 0, files = 0;
    for (auto _ : state) {
        CAnalysisFile analysis(path, 1);
        int failed = 0;
        if (!analysis.Read() || !analysis.PrepareSections(failed) || !analysis.Calculate()) {
            state.SkipWithError(analysis.GetErrorText().c_str());
            return;
        }
        analysis.WriteOutputs();
        files = static_cast<int>(analysis.m_filesWritten.size());
        valid = 0;
        for (const auto& row : analysis.m_cells)
            for (const CAnalysisCell& cell : row)
                valid += cell.m_valid >= 1;
    }
    state.counters["valid cells"] = valid;
    state.counters["files"] = files;
    state.counters["peak_kB"] = static_cast<double>(PeakKilobytes());
}
BENCHMARK(BM_WholeRun)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
