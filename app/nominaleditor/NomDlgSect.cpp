/*
 * Holds one editable section record. The constructor and Reset clear it and allocate its
 * zero-filled point matrix, and Point gives bounds-checked access to one row.
 */
#include "app/nominaleditor/NomDlgSect.h"

CNomDlgSect::CNomDlgSect(bool full)
{
    Reset(0, 0, 0, full);
}

void CNomDlgSect::Reset(int count, int hasNormals, int hasTolerancePair, bool full)
{
    // The old matrix is dropped even when full is false, so every reset loses all points.
    m_points.reset();
    m_pointCount = count;
    m_hasNormals = hasNormals;
    m_hasTolerancePair = hasTolerancePair;
    if (full) {
        m_z = 0.0;
        m_noseForce = m_tailForce = 0;
        m_skewed = 0;
        m_noseType = m_tailType = kRoundEnd;
        m_noseP1 = m_noseP2 = m_tailP1 = m_tailP2 = -1;
        m_leChange = m_teChange = 0.0;
    }
    if (count > 0)
        m_points = std::make_unique<CMatrix>(count, kColumns);
}

double* CNomDlgSect::Point(int k)
{
    // Checked against the rows actually held, not m_pointCount, so a count larger than the matrix
    // yields null rather than a read past it.
    return k >= 0 && k < HeldRows() ? (*m_points)[k] : nullptr;
}

const double* CNomDlgSect::Point(int k) const
{
    return k >= 0 && k < HeldRows() ? (*m_points)[k] : nullptr;
}
