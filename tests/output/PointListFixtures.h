#pragma once
// Measured analyses for the point, stock and camber-line writers: rows S1, S2, ...
// over NACA sections (10 apart in height), each measured as its nominal moved by a
// known motion, sampled at a few points and fitted by least squares in group 0.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/AnalysisFile.h"
#include "tests/analysis/CellFamilyFixtures.h"
#include "tests/output/OutputFixtures.h"

namespace listfix {

using cellfix::Move;

// The rows measured by moves with `points` measured points each, fitted in group 0
// (result mode 1), named after their sections, part "P-100" on the sample date.
inline std::unique_ptr<CAnalysisFile> MeasuredBlade(const std::vector<Move>& moves, int points = 6)
{
    const int n = static_cast<int>(moves.size());
    auto a = fitfix::MakeAnalysis(n);
    a->m_measRecords.assign(moves.size(), MeasRecord());
    a->m_flavor->m_bestFits[0].algorithm = CFlavorFile::ALG_LSQ;
    a->m_flavor->m_bestFits[0].maxIters = 5;
    a->m_flavor->m_bestFits[0].resultMode = 1;
    for (int i = 0; i < n; ++i) {
        const Move& m = moves[static_cast<size_t>(i)];
        a->m_measRecords[static_cast<size_t>(i)].m_name = "S" + std::to_string(i + 1);
        fitfix::Measure(*a->m_model->GetSection(i), Motion(m.turnDeg, m.dx, m.dy), 0.0, points);
    }
    a->m_partName = "P-100";
    a->m_date = outfix::SampleDate();
    a->m_calculated = 1;
    return a;
}

// Fits every row's groups (the set-ups the flavor gives and the columns use).
inline void FitRows(CAnalysisFile& a)
{
    for (int row = 0; row < a.m_sectionCount; ++row) {
        double shift[2];
        EXPECT_TRUE(a.FitGroups(row, shift, 0)) << row;
    }
}

using ::Lines;  // tests/TestFiles.h

// The numbers of a line of comma- or blank-separated fields (other fields skipped).
inline std::vector<double> Numbers(const std::string& line)
{
    std::vector<double> values;
    std::string text = line;
    for (char& c : text)
        if (c == ',')
            c = ' ';
    std::istringstream in(text);
    for (std::string field; in >> field;) {
        double v = 0.0;
        if (ScanDouble(field, v))
            values.push_back(v);
    }
    return values;
}

}  // namespace listfix
