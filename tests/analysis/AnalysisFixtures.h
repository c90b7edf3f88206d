#pragma once
// An analysis object over a model of analytic sections, and measured records
// made from the same shapes: probe centres at the probe radius outside a NACA
// profile sampled more coarsely than the nominal, so no measured point is a
// nominal one.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analysis/AnalysisFile.h"
#include "tests/TestFiles.h"
#include "tests/airfoil/AirfoilFixtures.h"

namespace fixture {

constexpr double kRadius = 0.5;
constexpr double kZ = 10.0;

// The nominal shape of section "S1" (millimetres, chord 40).
inline sample::ProfileShape NominalShape()
{
    sample::ProfileShape shape;
    shape.pointsPerSide = 60;
    return shape;
}

// The measured shape: the same profile with fewer points.
inline sample::ProfileShape MeasuredShape()
{
    sample::ProfileShape shape = NominalShape();
    shape.pointsPerSide = 45;
    shape.arcPoints = 7;
    return shape;
}

// The math file of one section S1 with its LE and TE points named.
inline std::string ModelPath()
{
    static std::string path;
    if (path.empty()) {
        sample::NomSection s;
        s.name = "S1";
        s.z = kZ;
        s.shape = NominalShape();
        sample::Profile p = sample::MakeProfile(s.shape);
        s.endLines = "NOSE " + std::to_string(p.le + 1) + "\nTAIL " + std::to_string(p.te + 1) + "\n";
        s.values = 6;
        path = ConvertNominalText(sample::NominalText({s}, false), "ALIGNMODEL");
    }
    return path;
}

// Probe centres of a profile, counter-clockwise from its point 0 (the convex
// side at the TE), with the surface vectors.
struct Centres {
    std::vector<double> x, y, z, i, j;
    sample::Profile profile;
    int Count() const { return static_cast<int>(x.size()); }
};

inline Centres ProbeCentres(const sample::ProfileShape& shape, double radius = kRadius)
{
    Centres c;
    c.profile = sample::MakeProfile(shape);
    const sample::Profile& p = c.profile;
    for (int k = 0; k < p.Count(); ++k) {
        c.x.push_back(p.x[k] + radius * p.nx[k]);
        c.y.push_back(p.y[k] + radius * p.ny[k]);
        c.z.push_back(kZ + 0.001 * k);  // tells the points apart in z too
        c.i.push_back(p.nx[k]);
        c.j.push_back(p.ny[k]);
    }
    return c;
}

// A record of the centres listed by index.
inline MeasRecord RecordOf(const Centres& c, const std::vector<int>& order, const std::string& name = "S1")
{
    MeasRecord r;
    r.m_name = name;
    r.Allocate(static_cast<int>(order.size()));
    for (size_t k = 0; k < order.size(); ++k) {
        const auto s = static_cast<size_t>(order[k]);
        r.m_x[k] = c.x[s];
        r.m_y[k] = c.y[s];
        r.m_z[k] = c.z[s];
        r.m_i[k] = c.i[s];
        r.m_j[k] = c.j[s];
    }
    return r;
}

// Indices first, first + step, ... taken modulo n, count of them.
inline std::vector<int> Walk(int first, int step, int count, int n)
{
    std::vector<int> order;
    for (int k = 0; k < count; ++k)
        order.push_back(((first + step * k) % n + n) % n);
    return order;
}

// The index of the centre at (x, y); -1 when none is.
inline int CentreIndex(const Centres& c, double x, double y)
{
    for (int k = 0; k < c.Count(); ++k)
        if (c.x[static_cast<size_t>(k)] == x && c.y[static_cast<size_t>(k)] == y)
            return k;
    return -1;
}

// Twice the signed area of the record's first n points (positive: counter-clockwise).
inline double SignedArea(const MeasRecord& r)
{
    double a = 0.0;
    const int n = r.m_pointCount;
    for (int k = 0; k < n; ++k) {
        const auto p = static_cast<size_t>(k), q = static_cast<size_t>((k + 1) % n);
        a += r.m_x[p] * r.m_y[q] - r.m_x[q] * r.m_y[p];
    }
    return a;
}

// An analysis object on an (empty) analysis file with the model loaded.
inline std::unique_ptr<CAnalysisFile> MakeAnalysis(const std::string& name = "ALIGN.RPT")
{
    auto analysis = std::make_unique<CAnalysisFile>(WriteTestFile(name, ""), 0);
    EXPECT_TRUE(analysis->IsOK()) << analysis->GetErrorText();
    analysis->m_model = std::make_unique<CSorvi>(ModelPath());
    EXPECT_EQ(analysis->m_model->GetErrorText(), "");
    analysis->m_probeRadius = kRadius;
    return analysis;
}

}  // namespace fixture
