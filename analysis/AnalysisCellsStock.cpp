// Stock characteristics (MINSTOCK .. MAXSTOCKTE): the extremes of the section's stock
// calculator, which the first stock cell of the section makes and places under its own
// fit and every later one reuses; each cell leaves its tolerances in the calculator for
// the stock list and the form plot.
#include <cmath>
#include <cstddef>
#include <memory>

#include "airfoil/MclStock.h"
#include "airfoil/Section.h"
#include "analysis/AnalysisFile.h"

namespace {

// Odd codes ask for a minimum and even ones for a maximum, because CalcStockCell tests code % 2.
// The codes from kMinStockLe to kMaxStockTe are the edge characteristics.
enum Code : int { kMinStock = 71, kMaxStock = 72, kMinStockLe = 73, kMaxStockTe = 76 };
enum Zone : int { kMiddleZone = 0, kLeZone = 2, kTeZone = 3 };

// The straight distance between the curve's start and end points serves as its chord; a curve from
// (0, 0) to (3, 4) gives 5.
double ChordOf(const CCurve& c)
{
    double a[2], b[2];
    c.Evaluate(a, c.GetStartParam(), nullptr, nullptr);
    c.Evaluate(b, c.GetEndParam(), nullptr, nullptr);
    return std::hypot(b[0] - a[0], b[1] - a[1]);
}

// Codes up to kMaxStock are the middle zone, the next two the LE zone and the rest the TE zone: 71
// and 72 give 0, 73 and 74 give 2, 75 and 76 give 3.
int ZoneOf(int code)
{
    if (code <= kMaxStock)
        return kMiddleZone;
    return code <= kMinStockLe + 1 ? kLeZone : kTeZone;
}

}  // namespace

CMclStock* CAnalysisFile::GetSectionStock(CSection& section, const CToleranceSection& t, int zone,
                                          const CTransform* transform, bool& created)
{
    created = false;
    const CCurve* le = section.GetCurve(CSection::kLeadingEdge);
    const CCurve* te = section.GetCurve(CSection::kTrailingEdge);
    if (!le || !te)
        return nullptr;
    // A calculator already kept in the section is reused, and created stays false so the caller
    // does not overwrite every zone's tolerances.
    if (CMclStock* stock = section.GetMclStock()) {
        stock->Evaluate(zone, transform);  // an edge zone under another fit; the middle stays
        return stock;
    }
    const CCurve* meaLe = section.GetMeasuredCurve(CSection::kLeadingEdge);
    const CCurve* meaTe = section.GetMeasuredCurve(CSection::kTrailingEdge);
    if (!meaLe || !meaTe)
        return nullptr;
    auto stock = std::make_unique<CMclStock>();
    stock->SetCurves(section.GetProfile(), section.GetMeasuredProfile(), section.GetCurve(CSection::kMeanCamber),
                     section.GetMeasuredCurve(CSection::kMeanCamber), le->GetRefParam(), te->GetRefParam(),
                     meaLe->GetRefParam(), meaTe->GetRefParam(), t.m_leChange, t.m_teChange);
    // A failed set-up leaves the section without a calculator, so the next stock cell of the
    // section tries the set-up again.
    if (!stock->Setup(t.m_minStockDist[0], t.m_minStockDist[1], t.m_minStockDist[2])) {
        section.SetMclStock(nullptr);
        return nullptr;
    }
    // Without a positive tenth offset the window reaches a quarter of the edge curve's chord; an
    // LE curve with chord 5 gives 1.25.
    const double start = t.m_leOffset[9] > 0.0 ? t.m_leOffset[9] : 0.25 * ChordOf(*le);
    const double end = t.m_teOffset[9] > 0.0 ? t.m_teOffset[9] : 0.25 * ChordOf(*te);
    stock->Calculate(zone, transform, start, end);
    CMclStock* kept = stock.get();
    section.SetMclStock(std::move(stock));
    created = true;
    return kept;
}

bool CAnalysisFile::CalcStockCell(CellContext& c)
{
    CAnalysisCell& cell = *c.cell;
    cell.m_nominal = 0.0;
    // The stations are measured under the fit; without one they would be in the measuring frame.
    if (!c.fit || !c.fitTransform)
        return false;
    const int zone = ZoneOf(c.code);
    bool created = false;
    CMclStock* stock = GetSectionStock(*c.section, *c.tolerance, zone, c.fitTransform, created);
    if (!stock)
        return false;
    // The first cell hands its record's tolerances to all three zones, so a zone that no column
    // asks for still has tolerances. The cell's own zone is set again below in every case.
    if (created)
        for (const int z : {kMiddleZone, kLeZone, kTeZone}) {
            stock->SetPlusTolerance(z, c.record->m_plusTol);
            stock->SetMinusTolerance(z, c.record->m_minusTol);
        }

    const bool isMin = c.code % 2 == 1;
    double actual = isMin ? stock->GetZoneMin(zone) : stock->GetZoneMax(zone);
    // When no column in the list is an edge-stock code, MINSTOCK and MAXSTOCK take the extreme
    // over the LE and TE zones too: a middle minimum of 0.12, LE 0.08 and TE 0.10 give 0.08.
    if (zone == kMiddleZone) {
        bool edgeCodes = false;
        for (int i = 0; i < m_calcCount && static_cast<size_t>(i) < m_calcCodes.size(); ++i)
            edgeCodes = edgeCodes || (m_calcCodes[static_cast<size_t>(i)] >= kMinStockLe &&
                                      m_calcCodes[static_cast<size_t>(i)] <= kMaxStockTe);
        if (!edgeCodes)
            for (const int z : {kLeZone, kTeZone}) {
                const double v = isMin ? stock->GetZoneMin(z) : stock->GetZoneMax(z);
                if (isMin ? v < actual : v > actual)
                    actual = v;
            }
    }
    stock->SetPlusTolerance(zone, c.record->m_plusTol);
    stock->SetMinusTolerance(zone, c.record->m_minusTol);
    cell.m_actual = actual;
    cell.m_valid = 1;
    return true;
}
