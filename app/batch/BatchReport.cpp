#include "app/batch/BatchReport.h"

#include <dlfcn.h>

#include "analysis/AnalysisFile.h"
#include "app/batch/BatchJobs.h"
#include "app/batch/ReportModule.h"
#include "datafiles/FlavorFile.h"
#include "platform/Folders.h"
#include "platform/Messages.h"

namespace {

constexpr int kMsgNoPagesToOutput = 10976;
constexpr int kMsgNoReportModule = 10979;

}  // namespace

bool ReportMayOutput(const CAnalysisFile& analysis, int writeOutputs)
{
    // As the report document composes (its Compose): section, template and plot-grid
    // form plots take the write-outputs flag and come only with AUTOPLOT; the matrix
    // takes AUTOPRINT; the CMM page asks for output with SAVECMM PRINT (2).
    if (!writeOutputs || !analysis.m_flavor)
        return false;
    const auto& options = analysis.m_flavor->m_options;
    return options[CFlavorFile::OPT_AUTOPLOT] != 0 || options[CFlavorFile::OPT_AUTOPRINT] != 0 ||
           options[CFlavorFile::OPT_SAVECMM] == 2;
}

int ReportOutputStep(std::unique_ptr<CAnalysisFile> analysis, const char* program)
{
    if (!ReportMayOutput(*analysis, WriteOutputsFlag)) {
        // No page asks for output (AUTOPLOT and AUTOPRINT off): said, not an error.
        ShowMessage(kMsgNoPagesToOutput, {analysis->GetPathName()}, MessageKind::Warning);
        return kBatchOK;
    }
    // The module is the one beside this program (its folder read from /proc/self/exe),
    // never one that the environment or the input could name.
    const std::string module = GetProgramFolder() + kReportModuleName;
    void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    void* entry = handle ? dlsym(handle, kReportModuleEntry) : nullptr;
    if (!entry) {
        const char* reason = dlerror();
        ShowMessage(kMsgNoReportModule, {analysis->GetPathName(), module, reason ? reason : "not found"},
                    MessageKind::Error);
        return kBatchFailed;
    }
    // Left loaded: Qt's own clean-up runs at exit.
    return reinterpret_cast<ReportModuleEntry>(entry)(analysis, program);
}
