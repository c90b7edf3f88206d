/*
 * Runs one analysis from reading through section preparation and calculation to its result files,
 * decides from the flavor options whether its report can output anything, and appends one line per
 * run to the run log.
 */
#include "output/AnalysisRun.h"

#include "analysis/AnalysisFile.h"
#include "datafiles/FlavorFile.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "platform/TextFile.h"

bool RunAnalysisLoad(CAnalysisFile& analysis, const std::function<void(const CAnalysisFile&)>& onRead)
{
    auto fail = [&] {
        // The message shown is the one the analysis itself recorded for the failing step.
        GetMessageSink().ShowMessage(analysis.GetErrorMessage(), analysis.GetErrorText(), MessageKind::Error);
        return false;
    };
    if (!analysis.Read())
        return fail();
    if (onRead)
        onRead(analysis);
    int failed = 0;
    if (!analysis.PrepareSections(failed))
        return fail();
    // Preparation still succeeds when some sections failed; only their number is reported.
    if (failed > 0)
        ShowMessage(10146, {FormatText("%d", failed)}, MessageKind::Warning);
    analysis.Calculate();
    // Read again: the flag may have changed while the analysis ran.
    if (WriteOutputsFlag)
        analysis.WriteOutputs();
    return true;
}

bool ReportMayOutput(const CAnalysisFile& analysis, int writeOutputs)
{
    if (!analysis.m_flavor)
        return false;
    const auto& options = analysis.m_flavor->m_options;
    // SAVECMM set to 2 allows output whatever writeOutputs says.
    if (options[CFlavorFile::OPT_SAVECMM] == 2)
        return true;
    return writeOutputs && (options[CFlavorFile::OPT_AUTOPLOT] != 0 || options[CFlavorFile::OPT_AUTOPRINT] != 0);
}

void AppendRunLog(const std::string& folder, const CAnalysisFile& analysis, int code)
{
    if (folder.empty())
        return;
    const std::string path = folder + "Sorvi.Log";
    // A log path that names one of the analysis's inputs is left untouched, with a warning.
    if (const std::string input = analysis.FindReplacedInput(path); !input.empty()) {
        ShowMessage(10981, {path, input}, MessageKind::Warning);
        return;
    }
    CTextFile log;
    // A log that cannot be opened for appending is skipped without a message.
    if (!log.Open(path, CTextFile::Mode::Append))
        return;
    log.WriteString(FormatText("%s %d\n", analysis.GetPathName().c_str(), code));
    log.Close();
}
