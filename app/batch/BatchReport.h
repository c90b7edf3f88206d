#pragma once
// The report step of an unattended run. A report none of whose pages can ask for output
// is said so (message 10976) without composing it; otherwise the report module (see
// ReportModule.h) is opened, composes the report and does its automatic output.
#include <memory>

class CAnalysisFile;

// kBatchOK, or kBatchFailed when a PDF asked for could not be made or the report module
// does not load (said on standard error). A page that could not be printed (no printer)
// is reported and does not change the result. program: argv[0] of the run.
int ReportOutputStep(std::unique_ptr<CAnalysisFile> analysis, const char* program);
