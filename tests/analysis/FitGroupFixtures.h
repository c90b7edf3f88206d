#pragma once
// An analysis object for the fit-group, chain and title tests: a model of NACA
// sections S1, S2, ... (stacked 10 apart, the stacking axis near mid-chord), a
// recipe left at its defaults, one tolerance section per model section, and rows
// filled directly. A section is measured the way the airfoil tests do it: its
// nominal curves moved rigidly (and offset), points evaluated on them.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "analysis/AnalysisFile.h"
#include "geometry/BestFit.h"
#include "geometry/PlaneGeometry.h"
#include "tests/TestFiles.h"
#include "tests/airfoil/MeasuredFixtures.h"

namespace fitfix {

inline std::string ModelPath(int count)
{
    static std::map<int, std::string> paths;
    std::string& path = paths[count];
    if (path.empty()) {
        std::vector<sample::NomSection> list;
        for (int i = 0; i < count; ++i) {
            sample::NomSection s;
            s.name = "S" + std::to_string(i + 1);
            s.z = 10.0 * i;
            s.shape.chord = 50;
            s.shape.camber = 0.04;
            s.shape.camberPos = 0.4;
            s.shape.thickness = 0.12;
            s.shape.staggerDeg = 25.0 + i;
            s.shape.teHalf = 0.01;
            s.shape.shiftX = -20.0;
            s.shape.shiftY = 5.0;
            s.shape.pointsPerSide = 90;
            s.values = 8;
            const sample::Profile p = sample::MakeProfile(s.shape);
            s.endLines = "NOSE " + std::to_string(p.le + 1) + "\nTAIL " + std::to_string(p.te + 1) + "\n";
            list.push_back(s);
        }
        path = ConvertNominalText(sample::NominalText(list, false), "FITGROUPS" + std::to_string(count));
    }
    return path;
}

// An analysis over a model of `sections` sections, one row per model section in
// order, the recipe's defaults (every set-up NONE), no calculation columns.
inline std::unique_ptr<CAnalysisFile> MakeAnalysis(int sections = 1)
{
    auto a = std::make_unique<CAnalysisFile>(WriteTestFile("FITGROUPS.RPT", ""), 0);
    a->m_model = std::make_unique<CSorvi>(ModelPath(sections));
    EXPECT_EQ(a->m_model->GetErrorText(), "");
    a->m_flavor = std::make_unique<CFlavorFile>(TestPath("NO-SUCH.FLV"), "");
    a->m_tolerances = std::make_unique<CToleranceFile>(TestPath("NO-SUCH.TOL"), "", "");
    a->m_tolerances->m_sections.clear();
    for (int i = 0; i < a->m_model->GetSectionCount(); ++i) {
        CToleranceSection t;
        t.m_name = a->m_model->GetSection(i)->GetName();
        a->m_tolerances->m_sections.push_back(t);
    }
    std::vector<int> rows;
    for (int i = 0; i < sections; ++i)
        rows.push_back(i);
    a->m_sectionCount = sections;
    a->m_rowModelIndex = rows;
    a->m_rowFitIndex.assign(static_cast<size_t>(sections), {});
    for (auto& row : a->m_rowFitIndex)
        row.fill(-1);
    return a;
}

// The rows measure these model sections.
inline void SetRows(CAnalysisFile& a, const std::vector<int>& modelIndices)
{
    a.m_sectionCount = static_cast<int>(modelIndices.size());
    a.m_rowModelIndex = modelIndices;
    a.m_rowFitIndex.assign(modelIndices.size(), {});
    for (auto& row : a.m_rowFitIndex)
        row.fill(-1);
}

// The calculation columns, each characteristic in the given fit group.
inline void SetCalcs(CAnalysisFile& a, const std::vector<std::pair<int, int>>& codeAndGroup)
{
    a.m_calcCodes.clear();
    for (const auto& [code, group] : codeAndGroup) {
        a.m_calcCodes.push_back(static_cast<uint8_t>(code));
        a.m_flavor->m_characteristics[static_cast<size_t>(code)].bestFit = group;
    }
    a.m_calcCount = static_cast<int>(a.m_calcCodes.size());
}

// Gives the section a measured set moved by motion and offset by d, and count
// evaluated points on it.
inline void Measure(CSection& s, const CTransform& motion, double d = 0.0, int count = 300)
{
    MakeMeasuredSet(s, motion, d);
    MeasuredPoints m = SampleMeasured(s, count);
    ASSERT_TRUE(s.EvaluateMeasuredPoints(m.x.data(), m.y.data(), count));
}

// Largest distance between a nominal point and its image under motion, then the fit.
inline double MotionError(const CTransform& fit, const CTransform& motion, const CSection& s)
{
    double worst = 0.0;
    for (int i = 0; i < s.GetNominalPointCount(); ++i) {
        double p[3], m[2], f[2];
        s.GetNominalPoint(i, p[0], p[1], p[2]);
        motion.Transform(p, 1, m);
        fit.Transform(m, 1, f);
        worst = std::max(worst, Distance(p, f, 2));
    }
    return worst;
}

// The fit of a row and group; null when it has none.
inline CBestFit* FitOf(const CAnalysisFile& a, int row, int group)
{
    const CSection* s = a.m_model->GetSection(a.m_rowModelIndex[static_cast<size_t>(row)]);
    return s->GetBestFit(a.m_rowFitIndex[static_cast<size_t>(row)][static_cast<size_t>(group)]);
}

// A tolerance record of the row's section: type 0 (minus, plus) or 1 (lower, upper).
inline void SetTolerance(CAnalysisFile& a, int section, int code, int type, double first, double second,
                         double nominal = ToleranceRecord::kUnset)
{
    ToleranceRecord& r = a.m_tolerances->m_sections[static_cast<size_t>(section)].m_tolerances[static_cast<size_t>(code)];
    r.m_type = type;
    r.m_nominal = nominal;
    if (type == 0 || type == 2) {
        r.m_minusTol = first;
        r.m_plusTol = second;
    } else {
        r.m_lowerLimit = first;
        r.m_upperLimit = second;
    }
}

}  // namespace fitfix
