#pragma once
// Averaging files for the tests: the handmade analysis of OutputFixtures with a
// measured profile on every section (the nominal offset by kOffset and moved by
// kMotion) and a fit 0 that carries it back onto the nominal, and a reader of the
// section blocks of an averaging file.
#include <array>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/BestFit.h"
#include "platform/NumberText.h"
#include "tests/airfoil/MeasuredSet.h"
#include "tests/output/OutputFixtures.h"

namespace avgfix {

constexpr double kOffset = 0.02;
inline CTransform MeasuredMotion() { return Motion(1.0, 0.05, -0.03); }

// The inverse of a rigid motion out = R in + b: R^T (in - b).
inline CTransform InverseMotion(const CTransform& motion)
{
    CTransform inverse(2);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            inverse.m_rotation[i][j] = motion.m_rotation[j][i];
    inverse.m_origin[0] = motion.m_offset[0];
    inverse.m_origin[1] = motion.m_offset[1];
    return inverse;
}

// Gives every model section of a its measured set and (but section withoutFit) a
// fit 0 onto the nominal.
inline void MeasureAll(CAnalysisFile& a, int withoutFit = -1)
{
    for (int s = 0; s < a.m_model->GetSectionCount(); ++s) {
        CSection& section = *a.m_model->GetSection(s);
        MakeMeasuredSet(section, MeasuredMotion(), kOffset);
        if (s == withoutFit)
            continue;
        auto fit = std::make_unique<CBestFit>(0);
        *fit->GetTransformObject() = InverseMotion(MeasuredMotion());
        section.AddBestFit(std::move(fit));
    }
}

struct AvgBlock {
    std::string name;
    int count = 0;
    std::vector<std::array<double, 3>> points;
};

// The lines of the file up to and with NUM_SECT, and the blocks after it.
inline void ReadAvg(const std::string& path, std::vector<std::string>& header, std::vector<AvgBlock>& blocks)
{
    std::istringstream in(ReadTestFile(path));
    std::string line;
    while (std::getline(in, line)) {
        header.push_back(line);
        if (line.rfind("NUM_SECT", 0) == 0)
            break;
    }
    while (std::getline(in, line)) {
        CTextScanner scan(line);
        AvgBlock block;
        scan.NextWord(block.name);
        scan.NextInt(block.count);
        for (int i = 0; i < block.count && std::getline(in, line); ++i) {
            CTextScanner p(line);
            std::array<double, 3> v {};
            p.NextDouble(v[0]);
            p.NextDouble(v[1]);
            p.NextDouble(v[2]);
            block.points.push_back(v);
        }
        blocks.push_back(block);
    }
}

// Distance of (x, y) from a curve.
inline double DistanceTo(const CCurve& curve, double x, double y)
{
    const double P[2] = {x, y};
    double Q[2];
    return curve.ClosestPoint(P, Q, nullptr, nullptr, 0.0, 0.0, 800);
}

}  // namespace avgfix
