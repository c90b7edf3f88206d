// The IGES file of 20 measured sections of 2,000 points each: 40,000 point
// entities and 20 curves, the profiles fitted through the sections' points.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "analysis/AnalysisFile.h"
#include "bench/BenchFiles.h"
#include "geometry/NurbCurve.h"

namespace {

constexpr int kSections = 20;
// Each section gets kPoints point entities plus one curve.
constexpr int kPoints = 2000;

std::unique_ptr<CAnalysisFile> MakeAnalysis()
{
    StartBench();
    sample::ProfileShape shape;
    // 40 points per side keeps the nominal polygon coarse; the 2,000 measured points are
    // interpolated along it below.
    shape.pointsPerSide = 40;
    const std::vector<sample::NomSection> list = PlainBenchSections(kSections, shape, 6);
    const std::string model = ConvertBenchModel("bench-iges", list);
    const std::string rpt = GetTempFolder() + "bench-iges.RPT";
    WriteFileAtomic(rpt, "");
    auto a = std::make_unique<CAnalysisFile>(rpt, 0);
    a->m_model = std::make_unique<CSorvi>(model);
    for (int i = 0; i < kSections; ++i) {
        CSection& section = *a->m_model->GetSection(i);
        const sample::Profile p = sample::MakeProfile(list[static_cast<size_t>(i)].shape);
        std::vector<double> x = p.x, y = p.y;
        // The measured profile is a closed NURBS fit through the nominal points, built with the
        // same arguments as the closed fits of the NURBS benchmark.
        section.SetMeasuredProfile(
            new CNurbCurve(p.Count(), x.data(), y.data(), nullptr, 0, 1, 0, 0, 0.0, nullptr, -1, -1, 0.0, 0));
        // 2,000 points along the profile polygon.
        std::vector<double> mx, my;
        // Point k lies at f = k * Count / 2000 along the closed polygon and is interpolated
        // linearly between points j and j + 1. The last edge wraps to point 0: with 80 points, k =
        // 1999 gives f = 79.96, j = 79 and n = 0.
        for (int k = 0; k < kPoints; ++k) {
            const double f = static_cast<double>(k) * p.Count() / kPoints;
            const int j = static_cast<int>(f), n = (j + 1) % p.Count();
            const double w = f - j;
            mx.push_back((1 - w) * p.x[static_cast<size_t>(j)] + w * p.x[static_cast<size_t>(n)]);
            my.push_back((1 - w) * p.y[static_cast<size_t>(j)] + w * p.y[static_cast<size_t>(n)]);
        }
        section.EvaluateMeasuredPoints(mx.data(), my.data(), kPoints);
    }
    return a;
}

void BM_WriteIgesFile(benchmark::State& state)
{
    auto a = MakeAnalysis();
    for (auto _ : state) {
        // The list of written files is cleared every round, so each round writes from an empty
        // list.
        a->m_filesWritten.clear();
        a->WriteIgesFile();
    }
    // 20 x (2,000 + 1) = 40,020 entities: the point entities plus one curve per section.
    state.counters["entities"] = kSections * (kPoints + 1);
}
BENCHMARK(BM_WriteIgesFile)->Unit(benchmark::kMillisecond);

}  // namespace
