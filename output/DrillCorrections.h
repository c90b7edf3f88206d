#pragma once
// The centre-drill corrections of a part measured in three sections: bow, twist
// and displacement, each the negated weighted mean of one characteristic over rows
// 0, 1 and 2. One computation serves the correction table and the drill component
// of the report pages, so the two never disagree.
//
// Columns: the last column of code 39 STACKY gives the bow, of 43 TWIST the twist,
// of 38 STACKX the displacement. Weights: settings Bow1-3 (default 1, 1, 1),
// Twist1-3 (1, 2, 3), Disp1-3 (1, 1, 1), read as reals.
// Unset: -1e20 (any value at or below -1e19) when the column is missing, the weights
// sum to 0, a cell of the three rows is not valid, or the analysis has fewer than
// three rows (no row past the last is read).
class CAnalysisFile;

struct DrillCorrections {
    double bow = -1e20;
    double twist = -1e20;
    double displacement = -1e20;
};

// The corrections of the analysis; all unset for a null analysis.
DrillCorrections ComputeDrillCorrections(const CAnalysisFile* analysis);
