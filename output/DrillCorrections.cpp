/*
 * Computes the three drill corrections from an analysis: each finds its characteristic's column,
 * reads three weights from settings and returns the negated weighted mean of rows 0-2 of that
 * column, or the -1e20 unset value when anything is missing.
 */
#include "output/DrillCorrections.h"

#include <string>

#include "analysis/AnalysisFile.h"
#include "geometry/Settings.h"

namespace {

constexpr int kStackX = 38;
constexpr int kStackY = 39;
constexpr int kTwist = 43;

// -(w1 a1 + w2 a2 + w3 a3) / (w1 + w2 + w3) over the column's cells of rows 0-2.
double Correction(const CAnalysisFile& analysis, int code, const char* key, const double (&defaults)[3])
{
    int column = -1;
    // Without a break, the last column carrying the code wins when codes repeat.
    for (int c = 0; c < analysis.m_calcCount && c < static_cast<int>(analysis.m_calcCodes.size()); ++c)
        if (analysis.m_calcCodes[static_cast<size_t>(c)] == code)
            column = c;
    if (column < 0)
        return -1e20;
    double weights[3], sum = 0.0, weighted = 0.0;
    for (int k = 0; k < 3; ++k) {
        // The keys run from key1 to key3 (Twist1 to Twist3, for example) in the Sorvi settings.
        weights[k] = GetSettingDouble("Sorvi", key + std::to_string(k + 1), defaults[k]);
        sum += weights[k];
    }
    if (sum == 0.0)
        return -1e20;
    for (int row = 0; row < 3; ++row) {
        const auto& cells = analysis.m_cells[static_cast<size_t>(row)];
        // One missing or invalid cell among the three rows leaves the whole correction unset.
        if (column >= static_cast<int>(cells.size()) || cells[static_cast<size_t>(column)].m_valid <= 0)
            return -1e20;
        weighted += weights[row] * cells[static_cast<size_t>(column)].m_actual;
    }
    // For twist with weights 1, 2 and 3 and actuals 0.1, 0.2 and 0.3, weighted is 1.4 and sum is
    // 6, so the result is about -0.233.
    return -weighted / sum;
}

}  // namespace

DrillCorrections ComputeDrillCorrections(const CAnalysisFile* analysis)
{
    DrillCorrections result;
    // The three rows must exist before any of their cells is read.
    if (!analysis || analysis->m_sectionCount < 3 || analysis->m_cells.size() < 3)
        return result;
    result.bow = Correction(*analysis, kStackY, "Bow", {1.0, 1.0, 1.0});
    result.twist = Correction(*analysis, kTwist, "Twist", {1.0, 2.0, 3.0});
    result.displacement = Correction(*analysis, kStackX, "Disp", {1.0, 1.0, 1.0});
    return result;
}
