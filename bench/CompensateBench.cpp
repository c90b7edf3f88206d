// Probe compensation of one section: probe centres measured on a nominal
// section of 200 and 2,000 points, in the plane (k = 0) and with normals that
// leave it (constant k), through the whole compensation.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "airfoil/Compensate3D.h"
#include "airfoil/Section.h"
#include "airfoil/Sorvi.h"
#include "bench/BenchFiles.h"
#include "datafiles/NominalFile.h"
#include "geometry/Curve.h"
#include "geometry/NurbCurve.h"
#include "geometry/PlaneGeometry.h"

namespace {

// The probe radius sets both how far the centres lie from the profile and the radius given to
// CCompensate3D.
constexpr double kRadius = 0.5;

// A one-section model whose normals have the z part k.
std::unique_ptr<CSorvi> MakeModel(double k)
{
    sample::ProfileShape shape;
    shape.chord = 40;
    shape.staggerDeg = 30;
    const sample::Profile p = sample::MakeProfile(shape);
    const int n = p.Count();
    // The header declares one section C with n points at z 10.0; the NOSE and TAIL lines use
    // 1-based point numbers.
    std::string text = "UNITS MM\nNUM_SECT 1\nSECTION C " + std::to_string(n) + " 10.0\n";
    text += "NOSE " + std::to_string(p.le + 1) + "\nTAIL " + std::to_string(p.te + 1) + "\n";
    // c = sqrt(1 - k^2) scales the in-plane normal, so when (nx, ny) has unit length the written
    // normal (c nx, c ny, k) does too. For k = 0.3, c is about 0.954.
    const double c = std::sqrt(1 - k * k);
    for (int i = 0; i < n; ++i)
        text += sample::Format("%.6f", p.x[i]) + " " + sample::Format("%.6f", p.y[i]) + " 10.0 " +
                sample::Format("%.6f", c * p.nx[i]) + " " + sample::Format("%.6f", c * p.ny[i]) +
                " " + sample::Format("%.6f", k) + "\n";
    // Building CNominalFile turns the NOM file into the math file named by mth, and the model is
    // then read from that file.
    const std::string nom = GetTempFolder() + "bench-comp.NOM";
    WriteFileAtomic(nom, text);
    std::string mth = GetTempFolder() + "bench-comp.MTH";
    CNominalFile nominal(nom, nullptr, "", mth);
    return std::make_unique<CSorvi>(mth);
}

// count probe centres along the 3-D normal, evenly in the profile parameter,
// starting near the middle of side A.
void Centres(const CSection& s, int count, std::vector<double> (&v)[5])
{
    const CCurve* profile = s.GetProfile();
    const double P = profile->GetPeriod();
    const double le = s.GetCurve(CSection::kLeadingEdge)->GetRefParam();
    for (auto& a : v)
        a.clear();
    for (int i = 0; i < count; ++i) {
        // The count parameters are P / count apart and cover one period, starting a quarter period
        // before the leading edge. A negative start wraps by one period: P = 1 and le = 0.1 give
        // -0.15, which becomes 0.85.
        double t = le - 0.25 * P + P * i / count;
        if (t < 0)
            t += P;
        double p[2], d[2];
        profile->Evaluate(p, t, d, nullptr);
        const double k = s.InterpolateNominalK(p[0], p[1]);
        const double len = std::hypot(d[0], d[1]), c = std::sqrt(1 - k * k);
        // (d[1], -d[0]) / len is the unit tangent turned by 90 degrees. Scaling it by R c and
        // lifting z by R k puts each centre R from its profile point along the 3-D normal (c n,
        // k).
        v[0].push_back(p[0] + kRadius * c * d[1] / len);
        v[1].push_back(p[1] - kRadius * c * d[0] / len);
        v[2].push_back(s.GetZ() + kRadius * k);
        v[3].push_back(0);
        v[4].push_back(0);
    }
}

void BM_Compensate(benchmark::State& state)
{
    StartBench();
    const int count = static_cast<int>(state.range(0));
    // A second argument of 0 keeps the normals in the plane; any other value tilts them with k =
    // 0.3.
    const double k = state.range(1) ? 0.3 : 0.0;
    auto model = MakeModel(k);
    CSection& s = *model->GetSection(0);
    std::vector<double> v[5];
    Centres(s, count, v);
    const CCurve* leCurve = s.GetCurve(CSection::kLeadingEdge);
    const CCurve* teCurve = s.GetCurve(CSection::kTrailingEdge);
    // L and T are the edge points at the reference parameters, and L0 and T0 the points at the
    // start parameters; SetEdges receives the distances between each pair.
    double L[2], T[2], L0[2], T0[2];
    leCurve->Evaluate(L, leCurve->GetRefParam(), nullptr, nullptr);
    teCurve->Evaluate(T, teCurve->GetRefParam(), nullptr, nullptr);
    leCurve->Evaluate(L0, leCurve->GetStartParam(), nullptr, nullptr);
    teCurve->Evaluate(T0, teCurve->GetStartParam(), nullptr, nullptr);
    int kept = 0;
    for (auto _ : state) {
        std::vector<MapRecord> maps;
        std::vector<DumpRecord> dumps;
        // The compensator and its map and dump lists are rebuilt every iteration, so their set-up
        // is timed along with Calculate.
        CCompensate3D comp(count, kRadius, s.GetZ(), 0, 0, false);
        comp.SetInput(nullptr, &maps, &dumps, &s, nullptr, s.GetProfile(),
                      s.GetCurve(CSection::kMeanCamber));
        comp.SetEdges(leCurve->GetRefParam(), teCurve->GetRefParam(), L, T, Distance(L, L0, 2),
                      Distance(T, T0, 2), -1, -1);
        comp.SetPoints(v[0].data(), v[1].data(), v[2].data(), v[3].data(), v[4].data());
        kept = comp.Calculate();
        benchmark::DoNotOptimize(kept);
        auto mcl = comp.GetMeasuredMcl();
    }
    // Calculate returns the number of points kept; a result from the last round that keeps fewer
    // than count marks the run as failed.
    if (kept != count)
        state.SkipWithError("compensation failed");
    state.counters["points"] = count;
    // The peak resident memory reported covers the whole process, model building included.
    state.counters["peakKB"] = static_cast<double>(PeakKilobytes());
}

BENCHMARK(BM_Compensate)->Args({200, 0})->Args({2000, 0})->Args({200, 1})->Args({2000, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
