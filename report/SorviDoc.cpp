/*
 * Loads and runs an analysis, then composes its report. In an unattended run it also appends a log
 * line. GetRowTolerances turns a row and column into per-zone fits and bands for the plots, using
 * the three code-to-zone tables below. TranslateFitRecord maps a flavor best-fit set-up to the
 * record a footer describes. Components point into the analysis, so they are always dropped before
 * it: in SetAnalysis, in the destructor, and whenever a new analysis replaces the old one.
 */
#include "report/SorviDoc.h"

#include <cstdio>

#include "analysis/AnalysisFile.h"
#include "output/AnalysisRun.h"
#include "platform/Folders.h"
#include "report/PdfQueue.h"

namespace {

// Characteristic codes the tolerance lookup sorts into zones.
enum Code : int {
    // Only the four contour codes here have their band re-centred, through ContourZone; every
    // other code keeps its cell's own band.
    kLeCont = 3, kTeCont = 4, kCvCont = 5, kCcCont = 6,
    kMinForm = 51, kMaxForm = 52, kCvMin = 53, kCvMax = 54, kCcMin = 55, kCcMax = 56,
    kLeMin = 57, kLeMax = 58, kTeMin = 59, kTeMax = 60,
    kMinStock = 71, kMaxStock = 72, kMinStockLe = 73, kMaxStockLe = 74, kMinStockTe = 75, kMaxStockTe = 76,
    kCvWaviness = 87, kCcWaviness = 88, kLeWaviness = 89, kTeWaviness = 90,
};

// The zone of a characteristic: 0 convex, 1 concave, 2 LE, 3 TE, -1 none.
int ZoneOfCode(int code)
{
    // The form codes and the plain stock codes fall into the convex zone; any unlisted code yields
    // -1, which GetRowTolerances returns as no zone.
    switch (code) {
    case kCvCont: case kMinForm: case kMaxForm: case kCvMin: case kCvMax: case kMinStock: case kMaxStock:
    case kCvWaviness:
        return 0;
    case kCcCont: case kCcMin: case kCcMax: case kCcWaviness:
        return 1;
    case kLeCont: case kLeMin: case kLeMax: case kMinStockLe: case kMaxStockLe: case kLeWaviness:
        return 2;
    case kTeCont: case kTeMin: case kTeMax: case kMinStockTe: case kMaxStockTe: case kTeWaviness:
        return 3;
    default:
        return -1;
    }
}

// The zone whose measured range a contour code's band is moved onto; -1 other codes.
int ContourZone(int code)
{
    // Minimum, maximum, stock and waviness codes give -1 here, so their bands stay as the cell
    // states them even when a fit exists.
    switch (code) {
    case kLeCont: return 2;
    case kTeCont: return 3;
    case kCvCont: return 0;
    case kCcCont: return 1;
    default: return -1;
    }
}

// The zone a column claims when the plots are separated: only the contour, minimum and
// maximum characteristics of the sides and edges.
int ClaimedZone(int code)
{
    // Form, stock and waviness codes claim no zone here, although ZoneOfCode places them; they can
    // never become a zone's band column.
    switch (code) {
    case kLeCont: case kLeMin: case kLeMax: return 2;
    case kTeCont: case kTeMin: case kTeMax: return 3;
    case kCvCont: case kCvMin: case kCvMax: return 0;
    case kCcCont: case kCcMin: case kCcMax: return 1;
    default: return -1;
    }
}

}  // namespace

// Sorvi.Log goes beside the program until SetLogFolder names another folder.
CSorviDoc::CSorviDoc() : m_logFolder(GetProgramFolder()) {}

CSorviDoc::~CSorviDoc()
{
    // Its windows have gone: a PDF of the document asked for goes with it, and one it
    // still held (its report PDF to come) lets the next one start.
    CPdfQueue& pdfs = GetPdfQueue();
    pdfs.Forget(this);
    pdfs.Ended(this);
    // Components point into the analysis: they go first.
    m_components.clear();
    m_analysis.reset();
}

void CSorviDoc::SetAnalysis(std::unique_ptr<CAnalysisFile> analysis)
{
    // Clearing first matters: moving the new analysis in destroys the old one, and components
    // still in the list would then point into freed data.
    m_components.clear();
    m_analysis = std::move(analysis);
}

bool CSorviDoc::Load(const std::string& path, const std::function<void(const CAnalysisFile&)>& onRead)
{
    // The flag is read once so that the unattended state, the analysis and the failure log all see
    // the same value.
    const int writeOutputs = WriteOutputsFlag;
    m_unattended = writeOutputs != 0;
    SetAnalysis(std::make_unique<CAnalysisFile>(path, writeOutputs));
    // On failure the component list stays empty because SetAnalysis has just cleared it; only an
    // unattended run logs the 0.
    if (!RunAnalysisLoad(*m_analysis, onRead)) {
        if (writeOutputs)
            AppendLog(0);
        return false;
    }
    // Compose is given the flag as 0 or 1.
    Compose(WriteOutputsFlag ? 1 : 0);
    if (writeOutputs)
        AppendLog(1);
    return true;
}

void CSorviDoc::AppendLog(int code) const
{
    if (m_analysis)
        AppendRunLog(m_logFolder, *m_analysis, code);
}

int CSorviDoc::GetRowTolerances(int row, int column, RowTolerances& out) const
{
    // Reset first, so every early -1 leaves null fits, -1 set-ups and columns, and zero bands.
    out = RowTolerances{};
    const CAnalysisFile* a = m_analysis.get();
    // Both the counts and the vector sizes are checked, since either may be shorter than the
    // other.
    if (!a || !a->m_flavor || row < 0 || row >= a->m_sectionCount || column < 0 || column >= a->m_calcCount ||
        static_cast<size_t>(row) >= a->m_cells.size() || static_cast<size_t>(column) >= a->m_calcCodes.size())
        return -1;
    const CFlavorFile& flavor = *a->m_flavor;
    const CSection* section = RowSection(row);
    const auto& cells = a->m_cells[static_cast<size_t>(row)];

    // The row's fit of a best-fit set-up; null when the row has none.
    auto fitOf = [&](int setup) -> CBestFit* {
        // The row's fit is looked up through its per-set-up index in m_rowFitIndex; a set-up
        // outside the fit groups or a row beyond the table gives no fit.
        if (!section || setup < 0 || setup >= CAnalysisFile::kFitGroupCount ||
            static_cast<size_t>(row) >= a->m_rowFitIndex.size())
            return nullptr;
        return section->GetBestFit(a->m_rowFitIndex[static_cast<size_t>(row)][static_cast<size_t>(setup)]);
    };
    // The flavor's characteristic table is indexed by the code itself.
    auto setupOf = [&](int code) { return flavor.m_characteristics[static_cast<size_t>(code)].bestFit; };
    // The column's band, moved onto the measured range of the fit for contour codes.
    auto bandOf = [&](int col, const CBestFit* fit, double& lower, double& upper) {
        const CAnalysisCell& cell = cells[static_cast<size_t>(col)];
        lower = cell.m_minusTol;
        upper = cell.m_plusTol;
        const int zone = ContourZone(a->m_calcCodes[static_cast<size_t>(col)]);
        if (zone < 0 || !fit)
            return;
        // The band keeps its width but is centred on the midpoint of the fit's measured zone
        // range: tolerances -0.1/+0.3 give half 0.2; zone range 1.0 to 1.4 gives centre 1.2, so
        // the band becomes 1.0 to 1.4.
        const double half = (upper - lower) * 0.5;
        const double centre = (fit->m_zoneMin[zone] + fit->m_zoneMax[zone]) * 0.5;
        lower = centre - half;
        upper = centre + half;
    };

    const int code = a->m_calcCodes[static_cast<size_t>(column)];
    const int setup = setupOf(code);
    CBestFit* fit = fitOf(setup);
    double lower = 0.0, upper = 0.0;
    bandOf(column, fit, lower, upper);
    const int zone = ZoneOfCode(code);

    // With EXPLODE below 3 a single plot shows everything, so all four zones share the column's
    // fit, set-up, column and band.
    if (flavor.m_options[CFlavorFile::OPT_EXPLODE] < 3) {
        for (size_t z = 0; z < 4; ++z) {
            out.fits[z] = fit;
            out.fitIndices[z] = setup;
            out.columns[z] = column;
            out.lower[z] = lower;
            out.upper[z] = upper;
        }
        return zone;
    }
    // Separate plots: each zone takes the first column of its own.
    for (int c = 0; c < a->m_calcCount; ++c) {
        const int claimed = ClaimedZone(a->m_calcCodes[static_cast<size_t>(c)]);
        if (claimed < 0 || out.columns[static_cast<size_t>(claimed)] >= 0)
            continue;
        out.columns[static_cast<size_t>(claimed)] = c;
        out.fitIndices[static_cast<size_t>(claimed)] = setupOf(a->m_calcCodes[static_cast<size_t>(c)]);
    }
    for (size_t z = 0; z < 4; ++z) {
        CBestFit* own = nullptr;
        // A zone no column claimed still has set-up -1: it is reset to 0 and falls back to the
        // column's own fit.
        if (out.fitIndices[z] >= 0 && out.fitIndices[z] <= 4)
            own = fitOf(out.fitIndices[z]);
        else
            out.fitIndices[z] = 0;
        out.fits[z] = own ? own : fit;
        // An unclaimed zone copies the requested column's band, already re-centred when that
        // column is a contour.
        if (out.columns[z] >= 0) {
            bandOf(out.columns[z], out.fits[z], out.lower[z], out.upper[z]);
        } else {
            out.lower[z] = lower;
            out.upper[z] = upper;
        }
    }
    return zone;
}

BestFitRecord TranslateFitRecord(const FlavorBestFit& setup, const CToleranceSection* tolerance)
{
    // Every zone starts on with weight 1 and rotation mode 0; each algorithm below changes only
    // what it needs.
    BestFitRecord r;
    for (int z = 0; z < 4; ++z) {
        r.m_zoneOn[z] = 1;
        r.m_zoneWeight[z] = 1;
    }
    r.m_iterations = setup.maxIters;
    r.m_rotationMode = 0;
    // The two-point variants carry the two station percentages and switch the edge zones off with
    // zero weight.
    auto twoPoint = [&](int algorithm) {
        r.m_algorithm = algorithm;
        r.m_stationPercent[0] = setup.offset1;
        r.m_stationPercent[1] = setup.offset2;
        r.m_zoneOn[2] = r.m_zoneOn[3] = 0;
        r.m_zoneWeight[2] = r.m_zoneWeight[3] = 0;
    };
    switch (setup.algorithm) {
    case CFlavorFile::ALG_NONE:
        r.m_algorithm = 0;
        break;
    case CFlavorFile::ALG_LSQ:
        r.m_algorithm = 1;
        // Least squares maps each of the no-rotate and no-translate switches to mode 1; the
        // constrained variant sets both modes to 2.
        r.m_rotationMode = setup.noRotate ? 1 : 0;
        r.m_translationMode = setup.noTranslate ? 1 : 0;
        break;
    case CFlavorFile::ALG_CLSQ:
        r.m_algorithm = 1;
        r.m_rotationMode = 2;
        r.m_translationMode = 2;
        break;
    case CFlavorFile::ALG_2POINT:
        twoPoint(3);
        break;
    case CFlavorFile::ALG_2POINT_TAIL:
        twoPoint(4);
        break;
    case CFlavorFile::ALG_2POINT_FORGE:
        twoPoint(7);
        r.m_forgeAngle = setup.forge;
        break;
    case CFlavorFile::ALG_LEARC:
        r.m_algorithm = 1;
        // Without a tolerance section, LEARC keeps the record's default distance window; it fits
        // the leading edge but not the trailing edge.
        if (tolerance) {
            r.m_leDistanceWindow[0] = tolerance->m_leAngOffset[0];
            r.m_leDistanceWindow[1] = tolerance->m_leAngOffset[1];
        }
        r.m_zoneOn[2] = 1;
        r.m_zoneOn[3] = 0;
        break;
    case CFlavorFile::ALG_VECTOR:
        r.m_algorithm = 5;
        r.m_translationMode = 0;
        break;
    case CFlavorFile::ALG_DAVUREZOZ:
        r.m_algorithm = 1;
        r.m_translationMode = 0;
        break;
    case CFlavorFile::ALG_MINMAX:
        r.m_algorithm = 6;
        r.m_translationMode = 0;
        break;
    // PELZAN, CUSTOM and any other algorithm value leave the record as initialised, apart from the
    // iteration count.
    default:  // PELZAN, CUSTOM: the record's defaults
        break;
    }
    return r;
}
