#pragma once
// CNomDlgSect: one section as the nominal data editor holds it while the user edits.
// The editor owns its records (one per section, in file order); the drawing pane only
// reads the shown one.
//
// Points are a point-count by 8 matrix with the columns x, y, z, i, j, k, a, b
// (kX .. kPlus); null when the count is 0. The normal columns hold 0 unless
// m_hasNormals is set, the pair columns 0 unless m_hasTolerancePair is set.
// End points are 0-based point indexes; any negative value means "none".
#include <memory>
#include <string>

#include "geometry/Matrix.h"

struct WrittenSection;

class CNomDlgSect {
public:
    // Point columns.
    enum { kX = 0, kY = 1, kZ = 2, kI = 3, kJ = 4, kK = 5, kMinus = 6, kPlus = 7, kColumns = 8 };
    // Orientations (0 none) and end types.
    enum { kNoOrientation = 0, kPlusX = 1, kMinusX = 2, kPlusY = 3, kMinusY = 4 };
    enum { kRoundEnd = 0, kSquareEnd = 1, kPartialEnd = 2 };

    // An empty record: Reset(0, 0, 0, full).
    explicit CNomDlgSect(bool full = true);

    // Drops the points and sets the count and the two flags; with full also z, the
    // FORCE, skew and end-type fields (0), the end points (-1) and both changes (0).
    // Then a zero-filled count-by-8 matrix when the count is above 0.
    void Reset(int count, int hasNormals, int hasTolerancePair, bool full);

    // Row k of the points (8 values); null when there is no such row.
    double* Point(int k);
    const double* Point(int k) const;
    // Rows actually held (0 without points); the pane never reads beyond them.
    int HeldRows() const { return m_points ? m_points->GetRows() : 0; }

    std::string m_name;
    double m_z = 0.0;
    int m_pointCount = 0;
    int m_hasNormals = 0;
    int m_hasTolerancePair = 0;
    int m_orientation = kNoOrientation;
    std::unique_ptr<CMatrix> m_points;
    int m_noseForce = 0;
    int m_tailForce = 0;
    int m_skewed = 0;
    int m_noseType = kRoundEnd;
    int m_tailType = kRoundEnd;
    int m_noseP1 = -1;
    int m_noseP2 = -1;
    int m_tailP1 = -1;
    int m_tailP2 = -1;
    double m_leChange = 0.0;
    double m_teChange = 0.0;
    // A section read from the file: its lines as written and what it held then, so that
    // what the user leaves unchanged is written as it was (NominalFileLines.h). Null for
    // a new section.
    std::shared_ptr<const WrittenSection> m_written;
};
