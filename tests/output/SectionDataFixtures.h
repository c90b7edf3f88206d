#pragma once
// Analyses read and prepared as a run reads and prepares them, for the writers of
// measured section data: a nominal file of NACA sections with chosen point counts,
// a tolerance file naming them, a recipe and an analysis file of probe centres
// measured on the same shapes, all in a folder of their own.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "analysis/AnalysisFile.h"
#include "samples/generate/BladeShapes.h"
#include "samples/generate/MeasuredShapes.h"
#include "tests/TestFiles.h"

namespace sdfix {

// Points of a profile with a round tail: 2 x perSide - 1 plus the 9 arc points
// (perSide 52: 112, 58: 124, 46: 100).
inline int PerSideFor(int points) { return (points - 9 + 1) / 2; }

struct Section {
    std::string name;
    int nominalPoints = 112;
    int measuredPoints = 112;  // 0: not measured
    double tiltDeg = 0.0;      // a skewed plane turned about the x axis
};

inline sample::NomSection NominalOf(const Section& s, int index)
{
    sample::NomSection n;
    n.name = s.name;
    n.z = 10.0 * index;
    n.shape.chord = 40.0 - index;
    n.shape.staggerDeg = 30.0 + 2 * index;
    n.shape.shiftX = -16.0 + index;
    n.shape.shiftY = 3.0;
    n.shape.pointsPerSide = PerSideFor(s.nominalPoints);
    n.shape.arcPoints = 9;
    n.tiltDeg = s.tiltDeg;
    if (s.tiltDeg != 0.0)
        n.words = "SKEWED";
    const sample::Profile p = sample::MakeProfile(n.shape);
    n.endLines = "NOSE " + std::to_string(p.le + 1) + "\nTAIL " + std::to_string(p.te + 1) + "\n";
    n.values = 6;
    return n;
}

inline sample::MeasuredSection MeasuredOf(const Section& s, int index)
{
    sample::MeasuredSection m;
    m.name = s.name;
    m.z = 10.0 * index;
    m.tiltDeg = s.tiltDeg;
    m.shape = NominalOf(s, index).shape;
    m.shape.pointsPerSide = PerSideFor(s.measuredPoints);
    m.radius = 0.5;
    return m;
}

// Writes folder/NAME.NOM, .TOL, .FLV and .RPT; the analysis file's path.
inline std::string WriteInputs(const std::string& folder, const std::string& name, const std::vector<Section>& sections,
                               bool inch = false)
{
    std::filesystem::create_directories(TestPath(folder));
    const std::string base = folder + "/" + name;
    std::vector<sample::NomSection> nominal;
    std::string tol = std::string("UNITS ") + (inch ? "INCH" : "MM") + "\nNUM_SECT " + std::to_string(sections.size()) + "\n";
    std::string measured;
    int measuredCount = 0;
    for (size_t k = 0; k < sections.size(); ++k) {
        nominal.push_back(NominalOf(sections[k], static_cast<int>(k)));
        tol += "SECTION " + sections[k].name + "\n";
        if (sections[k].measuredPoints > 0) {
            measured += sample::MeasuredBlock(MeasuredOf(sections[k], static_cast<int>(k)));
            ++measuredCount;
        }
    }
    WriteTestFile(base + ".NOM", sample::NominalText(nominal, inch));
    WriteTestFile(base + ".TOL", tol);
    WriteTestFile(base + ".FLV", "CALCS 1\nMAXTHK\nBESTFIT1 LSQ CV CC LE TE\n");
    return WriteTestFile(base + ".RPT", "FLAVOR " + name + ".FLV\nPART P-34\nDATE 07/17/24 14:30:05\nNOMINAL " + name +
                                            ".NOM\nTOLERANCE " + name + ".TOL\nRADIUS 0.5\nTEXT SERIAL = SN-0042\n"
                                            "TEXT OPERATOR = SAMPLE\nTEXT LOTID = L001\nNUM_SECT " +
                                            std::to_string(measuredCount) + "\n" + measured);
}

// The analysis read and prepared (not calculated: the writers need only the
// measured geometry).
inline std::unique_ptr<CAnalysisFile> Prepared(const std::string& path)
{
    auto a = std::make_unique<CAnalysisFile>(path, 0);
    EXPECT_TRUE(a->Read()) << a->GetErrorText();
    int failed = 0;
    EXPECT_TRUE(a->PrepareSections(failed)) << a->GetErrorText();
    return a;
}

// The probe centre of profile point k in machine coordinates, as the analysis file lists it.
inline std::array<double, 3> MachineCentre(const Section& s, int index, int k)
{
    const sample::MeasuredSection m = MeasuredOf(s, index);
    const sample::Profile p = sample::MakeProfile(m.shape);
    const double a = m.tiltDeg * std::acos(-1.0) / 180;
    const auto i = static_cast<size_t>(k);
    const double x = p.x[i] + m.radius * p.nx[i], y = p.y[i] + m.radius * p.ny[i];
    return {x, y * std::cos(a), m.z + y * std::sin(a)};
}

}  // namespace sdfix
