#pragma once
// A small blade for the math-file and analysis harnesses and their seeds: two
// sections of about 30 nominal points, the second in a tilted (skewed) plane,
// with the recipe and tolerance files naming them, and measured blocks of the
// analysis file made from the same shapes. Kept small so that each input costs
// little. Header-only; MakeSeeds and fuzz_analysis share it.
#include <cmath>
#include <string>
#include <vector>

#include "samples/generate/BladeShapes.h"

namespace fuzz {

constexpr double kProbeRadius = 0.2;

inline std::vector<sample::NomSection> SmallBlade()
{
    std::vector<sample::NomSection> blade(2);
    blade[0].name = "ROOT";
    blade[0].z = 0.0;
    blade[1].name = "TOP";
    blade[1].z = 15.0;
    blade[1].words = "SKEWED";
    blade[1].tiltDeg = 5.0;
    blade[1].values = 5;
    for (sample::NomSection& s : blade) {
        s.shape.chord = 20.0;
        s.shape.pointsPerSide = 14;
        s.shape.arcPoints = 3;
        const sample::Profile p = sample::MakeProfile(s.shape);
        s.endLines = "NOSE " + std::to_string(p.le + 1) + "\nTAIL " + std::to_string(p.te + 1) + "\n";
    }
    blade[1].shape.staggerDeg = 35.0;
    return blade;
}

inline std::string SmallBladeNominal() { return sample::NominalText(SmallBlade(), false); }

inline std::string SmallBladeFlavor() { return "CALCS 2\nCHORD\nMAXTHK\nZONEFORM ON\nREPORT DEV\n"; }

inline std::string SmallBladeTolerance()
{
    return "UNITS MM\nROOTSECT ROOT\nTIPSECT TOP\nSETTOL CHORD -0.1 0.1\nNUM_SECT 2\nSECTION ROOT\nSECTION TOP\n";
}

// The analysis file's header lines for the files above (named F.FLV, M.MTH, T.TOL).
inline std::string SmallBladeHeader()
{
    return "FLAVOR F.FLV\nPART FUZZ-1\nDATE 07/17/24 14:30:05\nNOMINAL M.MTH\nTOLERANCE T.TOL\nRADIUS " +
           sample::Format("%g", kProbeRadius) + "\n";
}

// Probe centres of a section measured with fewer points than its nominal, in the
// section's plane, counter-clockwise from `start`; with vectors when values is 5.
// Runs: all points as one block, or (twoRuns) the two overlapping sides.
inline std::string MeasuredBlock(const sample::NomSection& s, bool twoRuns, int values = 5, int start = 0)
{
    sample::ProfileShape shape = s.shape;
    shape.pointsPerSide = 12;
    const sample::Profile p = sample::MakeProfile(shape);
    const double a = s.tiltDeg * std::acos(-1.0) / 180, c = std::cos(a), sn = std::sin(a);
    auto line = [&](double x, double y, double i, double j) {
        std::string text = sample::Format("%.5f", x) + " " + sample::Format("%.5f", y * c) + " " +
                           sample::Format("%.5f", s.z + y * sn);
        if (values == 5)
            text += " " + sample::Format("%.5f", i) + " " + sample::Format("%.5f", j);
        return text + "\n";
    };
    std::string text;
    if (twoRuns) {
        const sample::ProbeRuns runs = sample::MeasureRuns(p, kProbeRadius, 0.0, false, true);
        text = "SECTION " + s.name + " " + std::to_string(runs.n1 + runs.n2) + " " + std::to_string(runs.n1) + " " +
               std::to_string(runs.n2) + "\n";
        for (size_t k = 0; k < runs.x.size(); ++k)
            text += line(runs.x[k], runs.y[k], 0.0, 0.0);
        return text;
    }
    const int n = p.Count();
    text = "SECTION " + s.name + " " + std::to_string(n) + "\n";
    for (int k = 0; k < n; ++k) {
        const auto u = static_cast<size_t>((start + k) % n);
        text += line(p.x[u] + kProbeRadius * p.nx[u], p.y[u] + kProbeRadius * p.ny[u], p.nx[u], p.ny[u]);
    }
    return text;
}

}  // namespace fuzz
