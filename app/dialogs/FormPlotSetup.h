#pragma once
// The logic of the form-plot parameters dialog (CFormPlotDlg) without its window:
// which controls an algorithm shows and how its combo boxes are filled, how the
// controls' values go into the best-fit record, which result cells give a section's
// tolerances, and the remembered set-up of the last part (settings LastPlot...).
//
// FormPlotValues holds what the dialog's controls hold, one member per control:
// the combo and list selections are row numbers (-1 none), the check boxes 0 or 1.
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/AnalysisCell.h"
#include "geometry/BestFit.h"

class CAnalysisFile;

struct FormPlotValues {
    int translationRow = -1;  // combo 1164: translation mode (algorithm 1) or curve side (2)
    int rotationRow = -1;     // combo 1163
    int pivotRow = -1;        // combo 1165: edge choice of translation mode 3
    int algorithmRow = -1;    // combo 1160: the algorithm code
    int useNominalsRow = -1;  // combo 1260
    int sectionRow = -1;      // list 1161: the chosen section row
    int plotCC = 1;           // checks 1173, 1172, 1174, 1175
    int plotCV = 1;
    int plotLE = 1;
    int plotTE = 1;
    int separatePlots = 0;    // check 1188
    std::string headerFile;   // edit 1089
    std::string note;         // edit 1092
    double plotValue1 = 0.0;  // edit 1189
    double plotValue2 = 0.0;  // edit 1190, 0 to 100
    double sideMagnification = 1.0;  // edit 1191, 0.001 to 10000
    double formMinusTol = 0.0;       // edit 1180
    double formPlusTol = 0.0;        // edit 1181
    int lePercent = 5;               // edit 1166, 1 to 49
    int iterations = 3;              // edit 1162, 1 to 30
    double tranMinusX = 0.0;         // edits 1184, 1185, 1186, 1187
    double tranPlusX = 0.0;
    double tranMinusY = 0.0;
    double tranPlusY = 0.0;
    int tePercent = 95;              // edit 1167, 51 to 99
    double rotMinus = 0.0;           // edits 1182, 1183
    double rotPlus = 0.0;
    int fitCC = 1;                   // checks 1169, 1168, 1170, 1171
    int fitCV = 1;
    int fitLE = 1;
    int fitTE = 1;
    int weightCC = 1;                // edits 1177, 1176, 1178, 1179, each 0 to 100
    int weightCV = 1;
    int weightLE = 1;
    int weightTE = 1;
};

// How the controls stand for one algorithm code.
struct FormPlotArrangement {
    int algorithmRow = -1;
    int useNominalsRow = -1;
    bool showUseNominals = false;  // combo 1260
    bool showPercents = false;     // 1199, 1166, 1200, 1167
    bool showModes = false;        // 1196, 1198, 1202, 1163, 1164
    bool showPivot = false;        // 1201, 1165
    bool showIterations = false;   // 1197, 1162
    // Message ids the two mode combos are refilled with; empty: left as they are.
    std::vector<int> rotationTexts;
    std::vector<int> translationTexts;
    int rotationRow = -1;     // the row selected after refilling (-1 none)
    int translationRow = -1;
    bool selectPivot = false;  // the pivot combo selects pivotRow
    int pivotRow = -1;
};

// Every control id the arrangement shows or hides, by group.
inline constexpr int kUseNominalsIds[] = {1260};
inline constexpr int kPercentIds[] = {1199, 1166, 1200, 1167};
inline constexpr int kModeIds[] = {1196, 1198, 1202, 1163, 1164};
inline constexpr int kPivotIds[] = {1201, 1165};
inline constexpr int kIterationIds[] = {1197, 1162};

// The arrangement for the record's algorithm: algorithm 1 offers rotation modes 0-2
// and translation modes 0-3 (a mode outside becomes row 0) and the pivot with mode 3;
// algorithm 2 offers rotation modes and the curve side instead of the translation.
FormPlotArrangement ArrangeFormPlot(const BestFitRecord& record);

// The record's values shown on opening: curve offsets, two-point percentages rounded
// half up, iterations, the limits, the zone flags (0 or 1) and weights.
void ValuesFromRecord(const BestFitRecord& record, FormPlotValues& values);

// The controls' values into the record, for the algorithm chosen in them: the modes
// only where that algorithm shows them, iterations or percentages by algorithm, the
// limits and offsets always.
void CollectFormPlot(const FormPlotValues& values, BestFitRecord& record);

// Calculation codes whose result cells give the tolerances of a chosen section.
enum FormPlotToleranceCode : int {
    kCodeCvCont = 5,
    kCodeCcCont = 6,
    kCodeChdAng = 29,
    kCodeStackX = 38,
    kCodeStackY = 39,
    kCodeTwist = 43,
};

// For every column in order, the row's cell of a CVCONT or CCCONT column gives the
// form tolerances, CHDANG or TWIST the rotation limits, STACKX and STACKY the
// translation limits (lower to minus, upper to plus); a later column overwrites an
// earlier one. Columns beyond either list are not read.
void PickSectionTolerances(const std::vector<uint8_t>& calcCodes, const std::vector<CAnalysisCell>& rowCells,
                           FormPlotValues& values);
// The same for a row of the analysis; false, values untouched, for a row it lacks.
bool PickSectionTolerances(const CAnalysisFile& analysis, int row, FormPlotValues& values);

// The names of the analysis's section rows, in row order.
std::vector<std::string> SectionRowNames(const CAnalysisFile& analysis);

// The remembered set-up: when the setting LastPlotPart equals part, every LastPlot...
// value (with its default) is read into the record and the result is true; otherwise
// the record is left as it is.
bool LoadFormPlotSettings(const std::string& part, BestFitRecord& record);
// Writes every LastPlot... value from the record and LastPlotPart.
void SaveFormPlotSettings(const std::string& part, const BestFitRecord& record);
