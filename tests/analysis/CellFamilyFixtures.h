#pragma once
// Analyses whose sections are moved by known motions, for the tests of the bow,
// stack, twist and centroid cells: rows S1, S2, ... (10 apart in height), each
// measured as its nominal turned about the section origin and shifted, fitted by
// LSQ in group 0, one column per code (group 0) with a tolerance on every section.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "geometry/NurbCurve.h"
#include "tests/analysis/FitGroupFixtures.h"

namespace cellfix {

using namespace fitfix;

struct Move {
    double dx = 0.0, dy = 0.0, turnDeg = 0.0;
};

// The sections moved by moves (turn about the origin, then shift), fitted in result
// mode resultMode (1: the shift is minus the motion's shift), columns of codes.
inline std::unique_ptr<CAnalysisFile> MovedBlade(const std::vector<Move>& moves, const std::vector<int>& codes,
                                                 int resultMode = 1)
{
    const int n = static_cast<int>(moves.size());
    auto a = MakeAnalysis(n);
    a->m_measRecords.assign(moves.size(), MeasRecord());
    for (int i = 0; i < n; ++i) {
        const Move& m = moves[static_cast<size_t>(i)];
        a->m_measRecords[static_cast<size_t>(i)].m_name = "S" + std::to_string(i + 1);
        Measure(*a->m_model->GetSection(i), Motion(m.turnDeg, m.dx, m.dy));
    }
    a->m_flavor->m_bestFits[0].algorithm = CFlavorFile::ALG_LSQ;
    a->m_flavor->m_bestFits[0].maxIters = 5;
    a->m_flavor->m_bestFits[0].resultMode = resultMode;
    std::vector<std::pair<int, int>> columns;
    for (const int code : codes)
        columns.emplace_back(code, 0);
    SetCalcs(*a, columns);
    for (int s = 0; s < n; ++s)
        for (const int code : codes)
            SetTolerance(*a, s, code, 0, -0.1, 0.1);
    return a;
}

// The cell of the row in the first column of the code.
inline const CAnalysisCell& CellOf(const CAnalysisFile& a, int row, int code)
{
    size_t column = 0;
    while (column < a.m_calcCodes.size() && a.m_calcCodes[column] != code)
        ++column;
    return a.m_cells.at(static_cast<size_t>(row)).at(column);
}

// A closed NURBS curve through count points of the circle about (cx, cy), counter-clockwise.
inline CNurbCurve* CircleCurve(double cx, double cy, double r, int count = 120)
{
    std::vector<double> x, y;
    for (int k = 0; k < count; ++k) {
        const double a = 2.0 * std::acos(-1.0) * k / count;
        x.push_back(cx + r * std::cos(a));
        y.push_back(cy + r * std::sin(a));
    }
    return new CNurbCurve(count, x.data(), y.data(), nullptr, 1, 1, 0, 0, 0.0, nullptr, -1, -1, 0, 0);
}

// Measures the section like Measure, then gives it a NURBS measured profile through
// count points of the moved nominal one (the moved curve has no area integrals). The
// measured windows go on a moved curve that keep holds, which must outlive the section.
inline void MeasureWithNurbsProfile(CSection& s, const CTransform& motion, std::vector<std::unique_ptr<CCurve>>& keep,
                                    double d = 0.0, int count = 400)
{
    Measure(s, motion, d);
    auto moved = std::make_unique<CMovedCurve>(s.GetProfile(), motion, d);
    const double period = s.GetProfile()->GetPeriod();
    for (int w = 0; w < 4; ++w) {
        const CCurve* nominal = s.GetCurve(w);
        auto* window = new CSubCurve(moved.get(), nominal->GetStartParam(), nominal->GetEndParam(), period);
        window->SetRefParam(nominal->GetRefParam());
        s.SetMeasuredCurve(w, window);
    }
    std::vector<double> x, y;
    const double a = moved->GetStartParam(), b = moved->GetEndParam();
    for (int i = 0; i < count; ++i) {
        double p[2];
        moved->Evaluate(p, a + (b - a) * (i + 0.5) / count, nullptr, nullptr);
        x.push_back(p[0]);
        y.push_back(p[1]);
    }
    s.SetMeasuredProfile(new CNurbCurve(count, x.data(), y.data(), nullptr, 1, 1, 0, 0, 0.0, nullptr, -1, -1, 0, 0));
    keep.push_back(std::move(moved));
}

}  // namespace cellfix
