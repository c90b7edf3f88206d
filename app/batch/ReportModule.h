#pragma once
// The report module of sorvi-batch: the report and Qt in a shared module of their own,
// which the program opens only for a run that outputs its report (the report PDF or the
// pages printed). Conversions, the results database and an analysis that outputs no
// report never load Qt. The module stands beside the program; the symbols of the
// computing core it calls are the program's own (the program exports them), so both
// share one process state: settings, message table and sink, the process-wide flags.
#include <memory>

#include "platform/Folders.h"  // kReportModuleName: the module's file name, in the program's folder

class CAnalysisFile;

// Its entry point, extern "C" so that dlsym finds it by this name.
inline constexpr const char* kReportModuleEntry = "SorviBatchReportStep";

// The entry: Qt started on its offscreen platform (program: argv[0] of the run), the
// analysis handed to a report document (analysis is taken), the report composed and its
// automatic output done. kBatchOK, or kBatchFailed when a PDF asked for could not be made.
using ReportModuleEntry = int (*)(std::unique_ptr<CAnalysisFile>& analysis, const char* program);
