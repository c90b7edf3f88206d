// The matrix's double click and the drill-down page it composes: the zone a calculation
// judges, the footer's fit record, and the components of the page appended to the
// document's list.
#include <memory>

#include "airfoil/Section.h"
#include "analysis/AnalysisFile.h"
#include "datafiles/FlavorFile.h"
#include "datafiles/Keyword.h"
#include "datafiles/ToleranceFile.h"
#include "platform/Messages.h"
#include "report/MatrixDrillDown.h"
#include "report/PageView.h"
#include "report/SorviDoc.h"
#include "report/ViewFooterComponent.h"
#include "report/ViewFormPlotComponent.h"
#include "report/ViewHeaderComponent.h"
#include "report/ViewMatrixComponent.h"
#include "report/ViewTerminatorComponent.h"

namespace {

constexpr int kMsgFormPlotTitle = 10128;
constexpr int kIterations = 10;
constexpr int kShortIterations = 3;

// Calculation codes by range, as the keyword table numbers them.
struct CodeRange {
    int first, last;
};
// Characteristics without a zone to show: bow, thicknesses, chord and its angles,
// edge positions, radii and angles, stack, twist, centroid and area.
constexpr CodeRange kNoPage[] = {{0, 2}, {7, 29}, {32, 50}, {67, 86}};

struct ZoneRow {
    int codes[3];
    std::array<int, 4> switches;  // CV, CC, LE, TE
    int clicked;
};
// The contours and their extremes show their own zone; the two side codes show both
// sides with the band of the clicked one.
constexpr ZoneRow kZoneRows[] = {
    {{3, 57, 58}, {0, 0, 1, 0}, 2},  // LECONT, LEMIN, LEMAX
    {{4, 59, 60}, {0, 0, 0, 1}, 3},  // TECONT, TEMIN, TEMAX
    {{5, 53, 54}, {1, 1, 0, 0}, 0},  // CVCONT, CVMIN, CVMAX
    {{6, 55, 56}, {1, 1, 0, 0}, 1},  // CCCONT, CCMIN, CCMAX
};

void PlaceFullWidth(CViewComponent& c)
{
    for (int index = 0; index < 2; ++index)
        c.SetLayout(index, 0.0, 0.0, 0.0, 1.0);
}

}  // namespace

DrillDownZones DrillDownZonesOf(int code)
{
    DrillDownZones out;
    if (code < 0 || code >= kCharacteristicCount)
        return out;
    for (const CodeRange& r : kNoPage)
        if (code >= r.first && code <= r.last)
            return out;
    out.page = true;
    for (const ZoneRow& row : kZoneRows)
        for (int c : row.codes)
            if (c == code) {
                out.switches = row.switches;
                out.clicked = row.clicked;
                return out;
            }
    // Form, count, extreme and waviness characteristics judge the whole profile.
    out.switches = {1, 1, 1, 1};
    out.clicked = 0;
    return out;
}

BestFitRecord DrillDownFitRecord(const FlavorBestFit& setup, const CToleranceSection* tolerance)
{
    BestFitRecord r;
    for (int z = 0; z < 4; ++z) {
        r.m_zoneOn[z] = 1;
        r.m_zoneWeight[z] = 1;
    }
    r.m_rotationMode = 0;
    r.m_iterations = kIterations;
    auto twoPoint = [&](int algorithm) {
        r.m_algorithm = algorithm;
        r.m_stationPercent[0] = setup.offset1;
        r.m_stationPercent[1] = setup.offset2;
        r.m_zoneOn[2] = r.m_zoneOn[3] = 0;
        r.m_zoneWeight[2] = r.m_zoneWeight[3] = 0;
    };
    auto free = [&](int algorithm) {
        r.m_algorithm = algorithm;
        r.m_rotationMode = 0;
        r.m_translationMode = 0;
    };
    switch (setup.algorithm) {
    case CFlavorFile::ALG_NONE:
        r.m_algorithm = 0;
        break;
    case CFlavorFile::ALG_2POINT: twoPoint(3); break;
    case CFlavorFile::ALG_2POINT_TAIL: twoPoint(4); break;
    case CFlavorFile::ALG_2POINT_FORGE:
        twoPoint(7);
        r.m_forgeAngle = setup.forge;
        break;
    case CFlavorFile::ALG_CLSQ:
        r.m_algorithm = 1;
        r.m_rotationMode = 2;
        r.m_translationMode = 2;
        break;
    case CFlavorFile::ALG_VECTOR:
        free(5);
        r.m_iterations = kShortIterations;
        break;
    case CFlavorFile::ALG_DAVUREZOZ: free(1); break;
    case CFlavorFile::ALG_LEARC:
        r.m_algorithm = 1;
        // The window runs from the LE angle offset to the TE angle offset (the first
        // value of each pair).
        if (tolerance) {
            r.m_leDistanceWindow[0] = tolerance->m_leAngOffset[0];
            r.m_leDistanceWindow[1] = tolerance->m_teAngOffset[0];
        }
        r.m_zoneOn[2] = 1;
        r.m_zoneOn[3] = 0;
        if (!r.m_zoneOn[0] && !r.m_zoneOn[1])
            r.m_zoneOn[0] = r.m_zoneOn[1] = 1;
        break;
    case CFlavorFile::ALG_MINMAX:
        free(6);
        r.m_iterations = kShortIterations;
        break;
    case CFlavorFile::ALG_LSQ: free(1); break;
    default:  // PELZAN, CUSTOM: the record's own algorithm
        break;
    }
    return r;
}

DrillDownOutcome AppendDrillDownPage(CSorviDoc& doc, int row, int column)
{
    const CAnalysisFile* a = doc.GetAnalysis();
    if (!a || !a->m_flavor || column < 0 || static_cast<size_t>(column) >= a->m_calcCodes.size())
        return DrillDownOutcome::NoPage;
    const CSection* section = doc.RowSection(row);
    const CToleranceSection* tolSection = doc.RowToleranceSection(row);
    if (!section || !tolSection)
        return DrillDownOutcome::NoPage;
    RowTolerances tol;
    doc.GetRowTolerances(row, column, tol);
    const int code = a->m_calcCodes[static_cast<size_t>(column)];
    DrillDownZones zones = DrillDownZonesOf(code);
    if (!zones.page || !tol.fits[static_cast<size_t>(zones.clicked)])
        return DrillDownOutcome::NoPage;

    const CFlavorFile& flavor = *a->m_flavor;
    std::array<int, 4>& on = zones.switches;
    if ((flavor.m_options[CFlavorFile::OPT_PLOTEDGES] != 0 || flavor.m_options[CFlavorFile::OPT_EXPLODE] > 0) &&
        !on[2] && !on[3])
        on[2] = on[3] = 1;

    // Pages still waiting for their windows keep their places; the new page follows
    // them behind a page break of its own.
    CSorviDoc::ComponentList& list = doc.m_components;
    const bool waiting = !list.empty();
    if (waiting && !(list.back() && list.back()->IsPageBreak()))
        list.push_back(std::make_unique<CViewTerminatorComponent>());

    auto header = std::make_unique<CViewHeaderComponent>(flavor.m_headerText, FormatMessage(kMsgFormPlotTitle),
                                                         flavor.m_noteText, true);
    header->SetVariables(a->m_textKeys, a->m_textValues, a->m_partName, a->m_date);
    header->SetSectionName(section->GetName());
    header->SetAnalysisPath(a->GetPathName());
    PlaceFullWidth(*header);
    list.push_back(std::move(header));

    CViewFooterComponent* pageFooter = nullptr;
    if (AnyFooterSwitch()) {
        const int setup = flavor.m_characteristics[static_cast<size_t>(code)].bestFit;
        const FlavorBestFit fitSetup = setup >= 0 && setup < CFlavorFile::kBestFitCount
                                           ? flavor.m_bestFits[static_cast<size_t>(setup)]
                                           : FlavorBestFit{};
        const std::array<const CBestFit*, 4> fits = {tol.fits[0], tol.fits[1], tol.fits[2], tol.fits[3]};
        auto footer = std::make_unique<CViewFooterComponent>(section, fits, DrillDownFitRecord(fitSetup, tolSection),
                                                             1.0, flavor.m_magnify1, on);
        PlaceFullWidth(*footer);
        pageFooter = footer.get();
        list.push_back(std::move(footer));
    }
    // Shown on request only: the plots never ask for automatic output.
    const size_t firstPlot = list.size();
    doc.AppendSectionPlots(row, tol, *tolSection, on, zones.clicked, 0);
    // On paper the footer states the scale the page's first plot is drawn at.
    if (pageFooter && firstPlot < list.size())
        pageFooter->SetScaleSource(dynamic_cast<CViewFormPlotComponent*>(list[firstPlot].get()));
    return waiting ? DrillDownOutcome::Queued : DrillDownOutcome::NewWindow;
}

bool CViewMatrixComponent::OnLButtonDblClk(unsigned, DrawPoint point, DrawPoint scroll)
{
    if (!m_analysis)
        return false;
    const int px = point.x + scroll.x;
    const int py = point.y + scroll.y;
    int row = -1, column = -1;
    // Only cells drawn on the screen have hit boxes; an empty box holds no point.
    for (int s = 0; s < m_sectionCount && row < 0 && static_cast<size_t>(s) < m_analysis->m_cells.size(); ++s) {
        const std::vector<CAnalysisCell>& cells = m_analysis->m_cells[static_cast<size_t>(s)];
        for (int j = 0; j < m_calcCount && static_cast<size_t>(j) < cells.size(); ++j) {
            const CellRect& box = cells[static_cast<size_t>(j)].m_rect;
            if (px >= box.left && px < box.right && py >= box.top && py < box.bottom) {
                row = s;
                column = j;
                break;
            }
        }
    }
    if (row < 0)
        return false;
    CSorviDoc* doc = GetDocument();
    if (!doc || doc->GetAnalysis() != m_analysis)
        return true;
    if (AppendDrillDownPage(*doc, row, column) == DrillDownOutcome::NewWindow && GetOwnerView())
        GetOwnerView()->RequestNewWindow();
    return true;
}
