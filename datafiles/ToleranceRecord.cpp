/*
 * Reads, derives and copies the tolerance of one characteristic, and resets and copies everything
 * one section holds. Parse fills either the tolerance pair or the limit pair, with an optional
 * nominal, and Update then derives the other pair from that nominal. CToleranceSection::Copy hands
 * its reset flag to each record's Copy, so a reset copy marks parameters and records alike as
 * inherited.
 */
#include "datafiles/ToleranceRecord.h"

#include "platform/NumberText.h"

bool ToleranceRecord::Parse(int type, std::string_view text)
{
    // The record is changed only after every check passes, so any false return leaves it as it
    // was.
    if (type != 0 && type != 1)
        return false;
    double values[3];
    int count = 0;
    CTextScanner scanner(text);
    NumberScan scan = NumberScan::kWhole;
    // Stops after three numbers or at the first scan that is not kWhole; scan keeps that last
    // result, so two good numbers followed by one with a tail still refuse the line.
    while (count < 3 && (scan = scanner.NextWholeDouble(values[count])) == NumberScan::kWhole)
        ++count;
    // A number with a tail ("0,05", "0.05mm") is no number whose leading digits count.
    if (count < 2 || scan == NumberScan::kTail)
        return false;
    // Both kinds of line give the low value first.
    if (type == 0) {
        m_minusTol = values[0];
        m_plusTol = values[1];
    } else {
        m_lowerLimit = values[0];
        m_upperLimit = values[1];
    }
    m_type = type;
    // A third number is the nominal and raises the type by two: tolerance line "-0.1 0.2 5" gives
    // type 2, minus -0.1, plus 0.2, nominal 5.
    if (count == 3) {
        m_nominal = values[2];
        m_type = type + 2;
    }
    m_savedType = m_type;
    m_inherited = false;
    return true;
}

void ToleranceRecord::Update()
{
    // Without a nominal neither pair can be derived, so both stay as read.
    if (!IsSet(m_nominal))
        return;
    if (m_type == 0 || m_type == 2) {
        // Nominal 5, plus 0.2 and minus -0.1 give upper 5.2 and lower 4.9; type -1 changes
        // nothing.
        m_upperLimit = m_nominal + m_plusTol;
        m_lowerLimit = m_nominal + m_minusTol;
    } else if (m_type == 1 || m_type == 3) {
        // Tolerances come out signed: nominal 5 with limits 4.9 and 5.2 gives minus -0.1 and plus
        // 0.2.
        m_plusTol = m_upperLimit - m_nominal;
        m_minusTol = m_lowerLimit - m_nominal;
    }
}

ToleranceRecord& ToleranceRecord::Copy(const ToleranceRecord& source, bool reset)
{
    m_type = source.m_type;
    // The saved type takes the source's current type, not its saved one.
    m_savedType = source.m_type;
    m_inherited = reset ? true : source.m_inherited;
    m_savedInherited = m_inherited;
    m_nominal = source.m_nominal;
    m_plusTol = source.m_plusTol;
    m_minusTol = source.m_minusTol;
    m_upperLimit = source.m_upperLimit;
    m_lowerLimit = source.m_lowerLimit;
    m_method = source.m_method;
    return *this;
}

void CToleranceSection::Reset()
{
    m_iFlag = false;
    for (auto& pair : m_lePoints)
        pair = {-1, -1};
    for (auto& pair : m_tePoints)
        pair = {-1, -1};
    m_leOffset.fill(ToleranceRecord::kUnset);
    m_teOffset.fill(ToleranceRecord::kUnset);
    m_leChange = ToleranceRecord::kUnset;
    m_teChange = ToleranceRecord::kUnset;
    m_leAngle.fill(ToleranceRecord::kUnset);
    m_teAngle.fill(ToleranceRecord::kUnset);
    for (ValuePair* pair : {&m_gageOffsets, &m_leAngOffset, &m_teAngOffset, &m_leVarTol, &m_teVarTol,
                            &m_midVarTol, &m_chordVarTol})
        pair->fill(ToleranceRecord::kUnset);
    m_leZone = 1.0;
    m_teZone = 1.0;
    m_extremeAng.fill(ToleranceRecord::kUnset);
    m_minStockDist.fill(ToleranceRecord::kUnset);
    m_waveWidth = ToleranceRecord::kUnset;
    m_exclude.fill(0);
    m_leChangeCode = -1;
    m_teChangeCode = -1;
    m_paramInherited.fill(false);
}

void CToleranceSection::Copy(const CToleranceSection& source, bool reset)
{
    m_lePoints = source.m_lePoints;
    m_tePoints = source.m_tePoints;
    m_leOffset = source.m_leOffset;
    m_teOffset = source.m_teOffset;
    m_leChange = source.m_leChange;
    m_teChange = source.m_teChange;
    m_leAngle = source.m_leAngle;
    m_teAngle = source.m_teAngle;
    m_gageOffsets = source.m_gageOffsets;
    m_leAngOffset = source.m_leAngOffset;
    m_teAngOffset = source.m_teAngOffset;
    m_leVarTol = source.m_leVarTol;
    m_teVarTol = source.m_teVarTol;
    m_midVarTol = source.m_midVarTol;
    m_chordVarTol = source.m_chordVarTol;
    m_leZone = source.m_leZone;
    m_teZone = source.m_teZone;
    m_extremeAng = source.m_extremeAng;
    m_minStockDist = source.m_minStockDist;
    m_waveWidth = source.m_waveWidth;
    m_exclude = source.m_exclude;
    m_leChangeCode = source.m_leChangeCode;
    m_teChangeCode = source.m_teChangeCode;
    m_iFlag = reset ? false : source.m_iFlag;
    for (int i = 0; i < kCharacteristicCount; ++i)
        m_tolerances[i].Copy(source.m_tolerances[i], reset);
    // Reset overrides the source's flags: every parameter counts as taken from the default
    // section.
    if (reset)
        m_paramInherited.fill(true);
    else
        m_paramInherited = source.m_paramInherited;
}
