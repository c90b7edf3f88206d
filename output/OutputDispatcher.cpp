/*
 * Runs the analysis's result writers once, in the fixed order of the step table, each only when
 * the recipe options ask for it. WriteOutputs stops early when there are no sections, or when the
 * calculation failed or no recipe is loaded; with no calculated rows it offers only the
 * point-exception report. StepAsked matches each step's option index and value against the recipe,
 * and steps whose writer is null are traced and skipped. GetOutputSteps hands out the same table.
 */
#include "output/OutputDispatcher.h"

#include <iterator>

#include "geometry/Settings.h"
#include "platform/Messages.h"

namespace {

constexpr int kNotCalculated = 10983;
// Sentinel option index; StepAsked tests it before indexing m_options, so -1 is never used as an
// index.
constexpr int kAlways = -1;

// Lot statistics, airfoil section data file, point list, IGES file, results database,
// the averaged files and the stock file come with their own writers; their places
// stand here so the order never changes.
const OutputStep kSteps[] = {
    {kAlways, 0, nullptr, "WriteLotStatistics"},
    {CFlavorFile::OPT_SAVEAS, 0, &CAnalysisFile::WriteAirfoilFileStep, "WriteAirfoilFile"},
    {CFlavorFile::OPT_SAVEXYZ, 0, nullptr, "WriteXyzFile"},
    {CFlavorFile::OPT_SAVEIGES, 0, &CAnalysisFile::WriteIgesFile, "WriteIgesFile"},
    {CFlavorFile::OPT_SAVEDP, 0, nullptr, "SaveToDatabase"},
    {CFlavorFile::OPT_SAVEDPPLUS, 0, &CAnalysisFile::WriteBsfFile, "WriteBsfFile"},
    {CFlavorFile::OPT_SAVECMM, 0, &CAnalysisFile::WriteCmmReport, "WriteCmmReport"},
    {CFlavorFile::OPT_POINTEXCEPT, 0, &CAnalysisFile::WritePointExceptionReport, "WritePointExceptionReport"},
    {CFlavorFile::OPT_SAVECSV, 0, &CAnalysisFile::WriteCsvFile, "WriteCsvFile"},
    {CFlavorFile::OPT_SAVEMCL, 0, nullptr, "WriteMclFile"},
    {CFlavorFile::OPT_SAVEBESTFIT, 0, nullptr, "WriteBestFitFile"},
    {CFlavorFile::OPT_SAVEAVG, 1, nullptr, "WriteAverageFile"},
    {CFlavorFile::OPT_SAVEAVG, 2, nullptr, "WriteAverageFileByDistribution"},
    {kAlways, 0, nullptr, "WriteStackFile"},
};

bool StepAsked(const CFlavorFile& flavor, const OutputStep& step)
{
    // Checked first because an always step carries no real option index.
    if (step.option == kAlways)
        return true;
    const int value = flavor.m_options[static_cast<size_t>(step.option)];
    // With optionValue 0, any non-zero option value asks for the step; otherwise the value must
    // match exactly. OPT_SAVEAVG = 1 picks WriteAverageFile and 2 picks
    // WriteAverageFileByDistribution, so at most one average step runs.
    return step.optionValue == 0 ? value != 0 : value == step.optionValue;
}

}  // namespace

const OutputStep* GetOutputSteps(int& count)
{
    // Taken from the array itself, so a new entry is counted without further change.
    count = static_cast<int>(std::size(kSteps));
    return kSteps;
}

void CAnalysisFile::WriteOutputs()
{
    if (m_outputsWritten)
        return;
    // Set before any check or writer runs, so the not-calculated warning and every writer happen
    // at most once per analysis.
    m_outputsWritten = 1;
    if (m_sectionCount < 1)
        return;
    // A failed calculation made no cells; nothing would be true in its files.
    if (!m_calculated || !m_flavor) {
        ShowMessage(kNotCalculated, {GetPathName()}, MessageKind::Warning);
        return;
    }
    if (m_calcCount < 1) {
        // WritePointExceptionReport still returns on its own unless the zone form is nominal.
        if (m_flavor->m_options[CFlavorFile::OPT_POINTEXCEPT] != 0)
            WritePointExceptionReport();
        return;
    }
    // Writers return nothing, so each step runs whatever happened in the steps before it.
    for (const OutputStep& step : kSteps) {
        if (!StepAsked(*m_flavor, step))
            continue;
        if (!step.writer) {
            DebugPrint(1, "Output %s is not available in this build", step.name);
            continue;
        }
        (this->*step.writer)();
    }
}
