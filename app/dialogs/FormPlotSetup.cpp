/*
 * Holds the dialog-free logic of the form-plot parameters dialog: which control groups an
 * algorithm code shows and what the mode combos list, moving values between a BestFitRecord and
 * FormPlotValues, picking a section's tolerances from result cells, and remembering the last
 * part's set-up. The tables kIntSettings and kRealSettings pair each stored key with a default and
 * an accessor returning a reference into the record, so loading and saving walk the same rows.
 * ArrangeFormPlot and ValuesFromRecord fill the dialog on opening; CollectFormPlot writes it back,
 * reading the record's algorithm only after updating it from the controls.
 */
#include "app/dialogs/FormPlotSetup.h"

#include <climits>

#include "analysis/AnalysisFile.h"
#include "geometry/Settings.h"

namespace {

constexpr const char* kSection = "Sorvi";

// Texts of the mode combos.
constexpr int kModeFree = 10186;
constexpr int kModeNone = 10187;
constexpr int kModeTouch = 10188;
constexpr int kModeLimited = 10189;
constexpr int kModePivot = 10190;
constexpr int kSideMinus = 10191;
constexpr int kSideCentre = 10192;
constexpr int kSidePlus = 10193;

// The remembered set-up, one row per setting: key, default, record field.
struct IntSetting {
    const char* key;
    int fallback;
    int& (*field)(BestFitRecord&);
};
struct RealSetting {
    const char* key;
    double fallback;
    double& (*field)(BestFitRecord&);
};

// Keys and indices are not in the same order: the CV keys map to zone index 0 and the CC keys to
// index 1.
const IntSetting kIntSettings[] = {
    {"LastPlotAlgorithm", 1, [](BestFitRecord& r) -> int& { return r.m_algorithm; }},
    {"UseNominals", 0, [](BestFitRecord& r) -> int& { return r.m_useNominals; }},
    {"LastPlotTranFit", 0, [](BestFitRecord& r) -> int& { return r.m_translationMode; }},
    {"LastPlotRotFit", 0, [](BestFitRecord& r) -> int& { return r.m_rotationMode; }},
    {"LastPlotPivot", 1, [](BestFitRecord& r) -> int& { return r.m_anchor; }},
    {"LastPlotTranPelzan", 0, [](BestFitRecord& r) -> int& { return r.m_curveOption; }},
    {"LastPlotMaxIters", 3, [](BestFitRecord& r) -> int& { return r.m_iterations; }},
    {"LastPlotFitCC", 1, [](BestFitRecord& r) -> int& { return r.m_zoneOn[1]; }},
    {"LastPlotFitCV", 1, [](BestFitRecord& r) -> int& { return r.m_zoneOn[0]; }},
    {"LastPlotFitLE", 1, [](BestFitRecord& r) -> int& { return r.m_zoneOn[2]; }},
    {"LastPlotFitTE", 1, [](BestFitRecord& r) -> int& { return r.m_zoneOn[3]; }},
    {"LastPlotWeightCC", 1, [](BestFitRecord& r) -> int& { return r.m_zoneWeight[1]; }},
    {"LastPlotWeightCV", 1, [](BestFitRecord& r) -> int& { return r.m_zoneWeight[0]; }},
    {"LastPlotWeightLE", 1, [](BestFitRecord& r) -> int& { return r.m_zoneWeight[2]; }},
    {"LastPlotWeightTE", 1, [](BestFitRecord& r) -> int& { return r.m_zoneWeight[3]; }},
};

const RealSetting kRealSettings[] = {
    {"LastPlotFormMTol", 0.0, [](BestFitRecord& r) -> double& { return r.m_curveOffset[0]; }},
    {"LastPlotFormPTol", 0.0, [](BestFitRecord& r) -> double& { return r.m_curveOffset[1]; }},
    {"LastPlotLEPercent", 5.0, [](BestFitRecord& r) -> double& { return r.m_stationPercent[0]; }},
    {"LastPlotTEPercent", 95.0, [](BestFitRecord& r) -> double& { return r.m_stationPercent[1]; }},
    {"LastPlotTranMTolX", 0.0, [](BestFitRecord& r) -> double& { return r.m_shiftLimit[2]; }},
    {"LastPlotTranMTolY", 0.0, [](BestFitRecord& r) -> double& { return r.m_shiftLimit[3]; }},
    {"LastPlotTranPTolX", 0.0, [](BestFitRecord& r) -> double& { return r.m_shiftLimit[0]; }},
    {"LastPlotTranPTolY", 0.0, [](BestFitRecord& r) -> double& { return r.m_shiftLimit[1]; }},
    {"LastPlotRotMTol", 0.0, [](BestFitRecord& r) -> double& { return r.m_rotationLimit[0]; }},
    {"LastPlotRotPTol", 0.0, [](BestFitRecord& r) -> double& { return r.m_rotationLimit[1]; }},
};

// x + 0.5 truncated, kept inside the int range (a stored value may be anything).
int RoundHalfUp(double x)
{
    // The negated comparison also sends NaN to INT_MIN, since every comparison with NaN is false.
    // Truncation then rounds up from .5 for non-negative input: 94.5 gives 95.0 and 95, 4.49 gives
    // 4.99 and 4.
    const double t = x + 0.5;
    if (!(t > static_cast<double>(INT_MIN)))
        return INT_MIN;
    if (t >= static_cast<double>(INT_MAX))
        return INT_MAX;
    return static_cast<int>(t);
}

}  // namespace

FormPlotArrangement ArrangeFormPlot(const BestFitRecord& record)
{
    FormPlotArrangement a;
    const int code = record.m_algorithm;
    a.algorithmRow = code;
    a.useNominalsRow = record.m_useNominals;
    // Each flag lists the codes that use that group; any code other than 1 to 5 shows none of
    // these groups.
    a.showUseNominals = code == 1;
    a.showPercents = code == 3 || code == 4;
    a.showModes = code == 1 || code == 2;
    a.showPivot = code == 1 && record.m_translationMode == 3;
    a.showIterations = code == 1 || code == 2 || code == 5;
    if (code == 1) {
        a.rotationTexts = {kModeFree, kModeNone, kModeLimited};
        // Algorithm 1 folds an out-of-range mode to row 0 so its combo always shows a choice; e.g.
        // a rotation mode of 7 shows as row 0.
        a.rotationRow = record.m_rotationMode >= 0 && record.m_rotationMode <= 2 ? record.m_rotationMode : 0;
        a.translationTexts = {kModeFree, kModeNone, kModeLimited, kModePivot};
        a.translationRow =
            record.m_translationMode >= 0 && record.m_translationMode <= 3 ? record.m_translationMode : 0;
        // The pivot row is taken as stored, with no range check, and selected only with
        // translation mode 3.
        if (record.m_translationMode == 3) {
            a.selectPivot = true;
            a.pivotRow = record.m_anchor;
        }
    } else if (code == 2) {
        // A mode or side without a row leaves the combo without a selection.
        a.rotationTexts = {kModeFree, kModeNone, kModeTouch};
        a.rotationRow = record.m_rotationMode >= 0 && record.m_rotationMode <= 2 ? record.m_rotationMode : -1;
        // Here the translation combo carries the curve option instead of the translation mode.
        // Codes other than 1 and 2 leave both text lists empty, so the combos keep their contents.
        a.translationTexts = {kModeNone, kSideMinus, kSideCentre, kSidePlus};
        a.translationRow = record.m_curveOption >= 0 && record.m_curveOption <= 3 ? record.m_curveOption : -1;
    }
    return a;
}

void ValuesFromRecord(const BestFitRecord& record, FormPlotValues& v)
{
    v.formMinusTol = record.m_curveOffset[0];
    v.formPlusTol = record.m_curveOffset[1];
    // Percentages are doubles in the record and ints in the dialog, hence the rounding; zone flags
    // are normalised to 0 or 1 while weights pass unchanged.
    v.lePercent = RoundHalfUp(record.m_stationPercent[0]);
    v.tePercent = RoundHalfUp(record.m_stationPercent[1]);
    v.iterations = record.m_iterations;
    v.tranPlusX = record.m_shiftLimit[0];
    v.tranPlusY = record.m_shiftLimit[1];
    v.tranMinusX = record.m_shiftLimit[2];
    v.tranMinusY = record.m_shiftLimit[3];
    v.rotMinus = record.m_rotationLimit[0];
    v.rotPlus = record.m_rotationLimit[1];
    v.fitCV = record.m_zoneOn[0] != 0 ? 1 : 0;
    v.fitCC = record.m_zoneOn[1] != 0 ? 1 : 0;
    v.fitLE = record.m_zoneOn[2] != 0 ? 1 : 0;
    v.fitTE = record.m_zoneOn[3] != 0 ? 1 : 0;
    v.weightCV = record.m_zoneWeight[0];
    v.weightCC = record.m_zoneWeight[1];
    v.weightLE = record.m_zoneWeight[2];
    v.weightTE = record.m_zoneWeight[3];
}

void CollectFormPlot(const FormPlotValues& v, BestFitRecord& r)
{
    r.m_zoneOn[0] = v.fitCV != 0 ? 1 : 0;
    r.m_zoneOn[1] = v.fitCC != 0 ? 1 : 0;
    r.m_zoneOn[2] = v.fitLE != 0 ? 1 : 0;
    r.m_zoneOn[3] = v.fitTE != 0 ? 1 : 0;
    r.m_zoneWeight[0] = v.weightCV;
    r.m_zoneWeight[1] = v.weightCC;
    r.m_zoneWeight[2] = v.weightLE;
    r.m_zoneWeight[3] = v.weightTE;

    // A code the combo has no row for (custom fits) shows no selection and stays.
    if (v.algorithmRow >= 0)
        r.m_algorithm = v.algorithmRow;
    if (v.useNominalsRow >= 0)
        r.m_useNominals = v.useNominalsRow;
    // This is the newly chosen code when a row was selected, otherwise the record's old one, so
    // the branches below follow what the controls show.
    const int a = r.m_algorithm;
    // Only algorithms 1 and 2 carry modes; for 2 the translation combo's row is the curve option,
    // matching ArrangeFormPlot.
    if (a == 1 || a == 2)
        r.m_rotationMode = v.rotationRow;
    if (a == 1)
        r.m_translationMode = v.translationRow;
    else if (a == 2)
        r.m_curveOption = v.translationRow;
    // The anchor changes only when mode 3 has just been stored and a pivot row is selected;
    // otherwise the old anchor stays.
    if (a == 1 && r.m_translationMode == 3 && v.pivotRow >= 0)
        r.m_anchor = v.pivotRow;

    if (a == 1 || a == 2 || a == 5)
        r.m_iterations = v.iterations;
    if (a == 3 || a == 4) {
        r.m_stationPercent[0] = v.lePercent;
        r.m_stationPercent[1] = v.tePercent;
    }

    r.m_curveOffset[0] = v.formMinusTol;
    r.m_curveOffset[1] = v.formPlusTol;
    r.m_rotationLimit[0] = v.rotMinus;
    r.m_rotationLimit[1] = v.rotPlus;
    r.m_shiftLimit[0] = v.tranPlusX;
    r.m_shiftLimit[1] = v.tranPlusY;
    r.m_shiftLimit[2] = v.tranMinusX;
    r.m_shiftLimit[3] = v.tranMinusY;
}

void PickSectionTolerances(const std::vector<uint8_t>& calcCodes, const std::vector<CAnalysisCell>& rowCells,
                           FormPlotValues& v)
{
    for (size_t c = 0; c < calcCodes.size() && c < rowCells.size(); ++c) {
        const CAnalysisCell& cell = rowCells[c];
        // Column c of calcCodes describes rowCells[c]; two codes share each form or rotation pair,
        // so a CVCONT in column 2 and a CCCONT in column 5 leave column 5's form tolerances.
        switch (calcCodes[c]) {
        case kCodeCvCont:
        case kCodeCcCont:
            v.formMinusTol = cell.m_minusTol;
            v.formPlusTol = cell.m_plusTol;
            break;
        case kCodeChdAng:
        case kCodeTwist:
            v.rotMinus = cell.m_minusTol;
            v.rotPlus = cell.m_plusTol;
            break;
        case kCodeStackX:
            v.tranMinusX = cell.m_minusTol;
            v.tranPlusX = cell.m_plusTol;
            break;
        case kCodeStackY:
            v.tranMinusY = cell.m_minusTol;
            v.tranPlusY = cell.m_plusTol;
            break;
        default:
            break;
        }
    }
}

bool PickSectionTolerances(const CAnalysisFile& analysis, int row, FormPlotValues& values)
{
    // The row must lie inside both the section count and the cell rows, so counts that disagree
    // give false instead of indexing past m_cells.
    if (row < 0 || row >= analysis.m_sectionCount || static_cast<size_t>(row) >= analysis.m_cells.size())
        return false;
    PickSectionTolerances(analysis.m_calcCodes, analysis.m_cells[static_cast<size_t>(row)], values);
    return true;
}

std::vector<std::string> SectionRowNames(const CAnalysisFile& analysis)
{
    std::vector<std::string> names;
    // One name per section row keeps list index equal to row number: the row title when present,
    // else the measurement record's name, else an empty name.
    for (int r = 0; r < analysis.m_sectionCount; ++r) {
        const size_t i = static_cast<size_t>(r);
        if (i < analysis.m_rowTitles.size())
            names.push_back(analysis.m_rowTitles[i]);
        else if (i < analysis.m_measRecords.size())
            names.push_back(analysis.m_measRecords[i].m_name);
        else
            names.emplace_back();
    }
    return names;
}

bool LoadFormPlotSettings(const std::string& part, BestFitRecord& record)
{
    // A stored part that differs leaves the record untouched; once it matches, each key missing
    // from the store falls back to its table default.
    if (GetSettingString(kSection, "LastPlotPart", "") != part)
        return false;
    for (const IntSetting& s : kIntSettings)
        s.field(record) = GetSettingInt(kSection, s.key, s.fallback);
    for (const RealSetting& s : kRealSettings)
        s.field(record) = GetSettingDouble(kSection, s.key, s.fallback);
    return true;
}

void SaveFormPlotSettings(const std::string& part, const BestFitRecord& record)
{
    BestFitRecord r = record;  // the table reaches fields through non-const references
    for (const IntSetting& s : kIntSettings)
        SetSettingInt(kSection, s.key, s.field(r));
    for (const RealSetting& s : kRealSettings)
        SetSettingDouble(kSection, s.key, s.field(r));
    // The part is written after all values, so it names the part whose set-up was just stored.
    SetSettingString(kSection, "LastPlotPart", part);
}
