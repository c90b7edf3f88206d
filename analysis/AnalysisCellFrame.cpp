// The frame every result cell shares: the inputs looked up once (chain, method
// word, tolerance record, the fit of the calculation's fit group and its zone
// statistics), the characteristic's family, then validity, tolerance and scaling.
#include <cmath>
#include <cstddef>

#include "analysis/AnalysisFile.h"
#include "geometry/BestFit.h"

namespace {

enum Code : int { kMinForm = 51, kMaxForm = 52, kLeMin = 57, kLeMax = 58 };

// The "NOMFILE" option of MINFORM and MAXFORM: the bands come from the nominal file.
constexpr int kNomFileMethod = 2;

// A value beyond this in magnitude marks an unset or failed result.
constexpr double kActualLimit = 1e10;

// The characteristic families by calculation code. A family issue fills its
// entry; a null entry leaves the cells of its codes invalid.
struct FamilyEntry {
    int first;
    int last;
    CAnalysisFile::CellFamily compute;
};
constexpr FamilyEntry kFamilies[] = {
    {0, 2, &CAnalysisFile::CalcBowCell},        // BOWX, BOWY, BOWT
    {3, 6, &CAnalysisFile::CalcContourCell},    // LECONT, TECONT, CVCONT, CCCONT
    {7, 26, &CAnalysisFile::CalcEdgeThicknessCell},  // LETHCK .. LETHCK10, TETHCK .. TETHCK10
    {27, 37, &CAnalysisFile::CalcChordFamily},  // MAXTHK, CHORD, CHDANG, RELCHDANG, ADJCHDANG, LEPOS .. TEPOS2, LERAD, TERAD
    {38, 48, &CAnalysisFile::CalcStackCell},    // STACKX .. STACKV, TWIST, RELSTACKX .. RELTWIST2
    {49, 50, &CAnalysisFile::CalcEdgeAngleFamily},  // LEANGLE, TEANGLE
    {51, 60, &CAnalysisFile::CalcFormCell},      // MINFORM, MAXFORM, CVMIN .. TEMAX
    {61, 66, &CAnalysisFile::CalcOutOfTolCell},  // NUMOUTTOL, PERCOUTTOL, EXTREME .. EXTREME4
    {67, 70, &CAnalysisFile::CalcAdjStackCell}, // ADJSTACKX, ADJSTACKY, ADJSTACKT, ADJTWIST
    {71, 76, &CAnalysisFile::CalcStockCell},     // MINSTOCK .. MAXSTOCKTE
    {77, 86, &CAnalysisFile::CalcCentroidCell}, // CENTROIDX .. ADJCENTROIDT, AREA
    {87, 91, &CAnalysisFile::CalcWavinessCell},  // CVWAVINESS .. WAVINESS
};

bool ProperBand(const CToleranceSection::ValuePair& band) { return band[1] > band[0]; }

// A characteristic without a tolerance is computed only for the form minimum and
// maximum and the LE minimum and maximum, and then only with proper variable
// bands (unless the bands come from the nominal file).
bool MayComputeWithoutTolerance(int code, int method, const CToleranceSection& t)
{
    if (code != kMinForm && code != kMaxForm && code != kLeMin && code != kLeMax)
        return false;
    if (method == kNomFileMethod)
        return true;
    if (!ProperBand(t.m_leVarTol) || !ProperBand(t.m_midVarTol))
        return false;
    if ((code == kMinForm || code == kMaxForm) && (!ProperBand(t.m_teVarTol) || !ProperBand(t.m_chordVarTol)))
        return false;
    return true;
}

}  // namespace

CAnalysisFile::CellFamily CAnalysisFile::GetCellFamily(int code)
{
    for (const FamilyEntry& e : kFamilies)
        if (code >= e.first && code <= e.last)
            return e.compute;
    return nullptr;
}

bool CAnalysisFile::CalculateCell(int row, int column, int modelSection, int toleranceSection)
{
    CellContext c;
    if (!PrepareCell(row, column, modelSection, toleranceSection, c))
        return false;
    if (const CellFamily family = GetCellFamily(c.code))
        (this->*family)(c);
    return FinishCell(c);
}

bool CAnalysisFile::PrepareCell(int row, int column, int modelSection, int toleranceSection, CellContext& c)
{
    c = CellContext();
    if (row < 0 || row >= static_cast<int>(m_cells.size()) || column < 0 ||
        column >= static_cast<int>(m_cells[static_cast<size_t>(row)].size()) ||
        column >= static_cast<int>(m_calcCodes.size()))
        return false;
    c.row = row;
    c.column = column;
    c.modelSection = modelSection;
    c.toleranceSection = toleranceSection;
    c.cell = &m_cells[static_cast<size_t>(row)][static_cast<size_t>(column)];
    c.cell->m_valid = 0;
    c.cell->m_decimals = m_decimals;
    c.cell->m_nominal = 0.0;
    c.cell->m_actual = 0.0;
    c.cell->m_minusTol = 0.0;
    c.cell->m_plusTol = 0.0;

    c.section = m_model ? m_model->GetSection(modelSection) : nullptr;
    if (!c.section || !m_flavor || !m_tolerances || toleranceSection < 0 ||
        toleranceSection >= m_tolerances->GetSectionCount())
        return false;
    c.tolerance = &m_tolerances->m_sections[static_cast<size_t>(toleranceSection)];

    c.chainResult = CheckFitChain(row, modelSection, toleranceSection, c.chained, c.first);
    c.method = GetFitType(column, toleranceSection);
    c.code = m_calcCodes[static_cast<size_t>(column)];
    if (c.code >= kCharacteristicCount)
        return false;  // no record, nothing to compute: the cell stays invalid
    c.record = &c.tolerance->m_tolerances[static_cast<size_t>(c.code)];
    c.toleranceType = c.record->m_type;
    if (c.toleranceType < 0 && !MayComputeWithoutTolerance(c.code, c.method, *c.tolerance))
        return false;

    const FlavorCharacteristic& ch = m_flavor->m_characteristics[static_cast<size_t>(c.code)];
    c.fitGroup = ch.bestFit;
    if (c.fitGroup >= 0 && c.fitGroup < kFitGroupCount && row < static_cast<int>(m_rowFitIndex.size()))
        c.fitIndex = m_rowFitIndex[static_cast<size_t>(row)][static_cast<size_t>(c.fitGroup)];
    c.fit = c.section->GetBestFit(c.fitIndex);
    if (c.fit) {
        c.fitTransform = c.section->GetBestFitTransform(c.fitIndex);
        for (int z = 0; z < 4; ++z) {
            c.zoneMin[z] = c.fit->m_zoneMin[z];
            c.zoneMax[z] = c.fit->m_zoneMax[z];
            c.zoneRange[z] = c.zoneMax[z] - c.zoneMin[z];
        }
        c.fitCounts[0] = c.fit->m_outCount;
        c.fitCounts[1] = c.fit->m_testedCount;
    }

    return true;
}

bool CAnalysisFile::FinishCell(CellContext& c)
{
    if (!c.cell || !c.record || !m_flavor || c.code < 0 || c.code >= kCharacteristicCount)
        return false;
    // A non-finite value would pass the magnitude test, so it is refused too.
    CAnalysisCell& cell = *c.cell;
    if (!std::isfinite(cell.m_actual) || !std::isfinite(cell.m_nominal) || std::fabs(cell.m_actual) > kActualLimit)
        cell.m_valid = 0;
    if (cell.m_valid < 1)
        return false;
    if (!c.ownTolerance) {
        if (c.toleranceType == 2 || c.toleranceType == 3)
            cell.m_nominal = c.record->m_nominal;
        else
            c.record->m_nominal = cell.m_nominal;
        c.record->Update();
        cell.m_minusTol = c.record->m_minusTol;
        cell.m_plusTol = c.record->m_plusTol;
    }
    const FlavorCharacteristic& ch = m_flavor->m_characteristics[static_cast<size_t>(c.code)];
    cell.m_actual = cell.m_actual * ch.multiplier + ch.offset;
    cell.m_nominal = cell.m_nominal * ch.multiplier + ch.offset;
    return true;
}
