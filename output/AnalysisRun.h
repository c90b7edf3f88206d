#pragma once
// The load of an analysis file that a run names (a file of the command line or of a
// hand-over): the analysis read, its sections prepared, calculated and, with the
// write-outputs flag set, its result files written; whether its report can ask for
// output; and the line of the run log. The analysis document of the report and the
// unattended run without a report share them, so that a run that outputs no report never
// needs the report.
#include <functional>
#include <string>

class CAnalysisFile;

// Read, prepare (sections whose compensation failed are reported, message 10146),
// calculate, then the outputs when WriteOutputsFlag is set after the calculation. A
// failed read or preparation is shown through the message sink: false. onRead, when
// given, sees the analysis once it is read, before its sections are prepared.
bool RunAnalysisLoad(CAnalysisFile& analysis, const std::function<void(const CAnalysisFile&)>& onRead = {});

// Whether a page of the report composed for the analysis (the report document's
// Compose) can ask for automatic output: only form plots (section pages, template pages,
// the plot grid: AUTOPLOT) and the matrix (AUTOPRINT), in a report composed with the
// write-outputs flag, and the CMM report page with SAVECMM PRINT, whatever the flag, ever
// do. False: the report outputs nothing, and a run need not compose it to know.
bool ReportMayOutput(const CAnalysisFile& analysis, int writeOutputs);

// Appends "<analysis path> <code>" to "Sorvi.Log" in folder (ending with '/'): code 1
// for a loaded analysis, 0 for a failed load. Nothing for an empty folder; an
// unwritable log is ignored, and a log that is a file the analysis reads is left as it
// is (said, message 10981).
void AppendRunLog(const std::string& folder, const CAnalysisFile& analysis, int code);
