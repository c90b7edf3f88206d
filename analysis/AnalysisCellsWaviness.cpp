// Waviness (CVWAVINESS, CCWAVINESS, LEWAVINESS, TEWAVINESS, WAVINESS): the largest
// spread of the section fit's deviations within any stretch of WAVEWIDTH along the
// nominal profile, over one zone's window or the whole profile.
#include "analysis/AnalysisFile.h"

namespace {

constexpr int kFirstWavinessCode = 87;
constexpr int kWholeProfileCode = 91;

}  // namespace

bool CAnalysisFile::CalcWavinessCell(CellContext& c)
{
    if (!c.section || !c.tolerance || !c.cell || c.code < kFirstWavinessCode || c.code > kWholeProfileCode)
        return false;
    // The spread is taken over the fit's points: without a fit there is nothing to
    // measure, and a 0 would pass for a smooth section.
    if (!c.fit)
        return false;
    // Windows by code: side A, side B, LE, TE (curves 0 to 3), then the whole profile.
    const CCurve* window = c.code == kWholeProfileCode ? c.section->GetProfile()
                                                       : c.section->GetCurve(c.code - kFirstWavinessCode);
    if (!window)
        return false;
    c.cell->m_nominal = 0.0;
    c.cell->m_actual =
        c.section->GetZoneSpan(window->GetStartParam(), window->GetEndParam(), c.tolerance->m_waveWidth, c.fit);
    c.cell->m_valid = 1;
    return true;
}
