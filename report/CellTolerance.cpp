/*
 * Judges one cell: a nothing-outside excess is in tolerance, any other non-zero excess is out, and
 * a zero excess is decided by GetBandExcess on the deviation against the band.
 */
#include "report/CellTolerance.h"

#include "analysis/AnalysisCell.h"
#include "geometry/Transform.h"

bool IsCellOutOfTolerance(const CAnalysisCell& cell, double widening, bool zeroDeviation)
{
    if (cell.m_extra == kCellNothingOutside)
        return false;
    if (cell.m_extra != 0.0)
        return true;
    if (!(cell.m_plusTol > cell.m_minusTol))
        return false;
    const double deviation = zeroDeviation ? 0.0 : cell.m_actual - cell.m_nominal;
    double excess = 0.0;
    return GetBandExcess(deviation, cell.m_minusTol, cell.m_plusTol, widening, excess);
}
