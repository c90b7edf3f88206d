#pragma once
// One-section analyses for the form, out-of-tolerance and stock characteristics:
// the section measured (moved, offset by d, or scaled) and fitted in group 0 by
// least squares, the columns' cells made, every column in group 0 with a tolerance
// of +-0.1 unless a test says otherwise.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "geometry/Settings.h"
#include "tests/analysis/FitGroupFixtures.h"

namespace zonefix {

using namespace fitfix;

// The columns' codes in group 0, each with a +-0.1 tolerance; the section measured by
// motion (which may scale) and offset d, then fitted.
inline std::unique_ptr<CAnalysisFile> FittedCells(const std::vector<int>& codes, double d = 0.0,
                                                  const CTransform& motion = Motion(1.0, 0.2, -0.1))
{
    auto a = MakeAnalysis();
    std::vector<std::pair<int, int>> calcs;
    for (int code : codes) {
        calcs.push_back({code, 0});
        SetTolerance(*a, 0, code, 0, -0.1, 0.1);
    }
    SetCalcs(*a, calcs);
    a->m_cells.assign(1, std::vector<CAnalysisCell>(codes.size()));
    Measure(*a->m_model->GetSection(0), motion, d);
    a->m_flavor->m_bestFits[0].algorithm = CFlavorFile::ALG_LSQ;
    double shift[2];
    EXPECT_TRUE(a->FitGroups(0, shift, 0));
    return a;
}

inline CSection& SectionOf(CAnalysisFile& a) { return *a.m_model->GetSection(0); }
inline CToleranceSection& ToleranceOf(CAnalysisFile& a) { return a.m_tolerances->m_sections[0]; }
inline const CAnalysisCell& Cell(const CAnalysisFile& a, int column) { return a.m_cells[0][static_cast<size_t>(column)]; }

// Every column of row 0 computed in order; the results.
inline std::vector<bool> CalculateAll(CAnalysisFile& a)
{
    std::vector<bool> computed;
    for (int c = 0; c < a.m_calcCount; ++c)
        computed.push_back(a.CalculateCell(0, c, 0, 0));
    return computed;
}

// The row's nominal-point deviations: all 0 with no band, then the given points with
// their deviation and band.
struct BandedPoint {
    double dev, a, b;
};
inline void SetNominalPoints(CAnalysisFile& a, const std::vector<BandedPoint>& points)
{
    CSection& s = SectionOf(a);
    const int n = s.GetNominalPointCount();
    a.m_nomPointDev.assign(1, std::vector<double>(static_cast<size_t>(n), 0.0));
    for (int i = 0; i < n; ++i)
        s.SetNominalTolerance(i, 0.0, 0.0);
    for (size_t i = 0; i < points.size(); ++i) {
        s.SetNominalTolerance(static_cast<int>(i) * 7, points[i].a, points[i].b);
        a.m_nomPointDev[0][i * 7] = points[i].dev;
    }
}

// The process-wide CustomerID for one scope.
class CustomerScope {
public:
    explicit CustomerScope(const std::string& id) : m_saved(CustomerID) { CustomerID = id; }
    ~CustomerScope() { CustomerID = m_saved; }
    CustomerScope(const CustomerScope&) = delete;
    CustomerScope& operator=(const CustomerScope&) = delete;

private:
    std::string m_saved;
};

}  // namespace zonefix
