#pragma once
// CAnalysisCell: one result of the analysis, one per section row and
// calculation column, and one per DIMENSION line of the analysis file.
//
// Validity: 1 or more computed (2 a computed angle), 0 not computed, -2 an
// angle cell not yet computed; DIMENSION cells keep 0. The tolerances are
// offsets from the nominal: lower limit = nominal + m_minusTol, upper limit =
// nominal + m_plusTol; a value below -1e10 is unset.

#include <string>

// Where a cell was drawn on a report page (page coordinates); all 0 until drawn.
struct CellRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

class CAnalysisCell {
public:
    CAnalysisCell() = default;

    int m_valid = 0;
    int m_decimals = 4;
    std::string m_label;  // the DIMENSION label
    CellRect m_rect;
    double m_nominal = 0.0;
    double m_actual = 0.0;
    double m_minusTol = 0.0;
    double m_plusTol = 0.0;
    double m_extra = 0.0;  // second result of the form and zone characteristics
};
