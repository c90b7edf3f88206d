#include "app/batch/BatchReport.h"

#include <dlfcn.h>

#include "analysis/AnalysisFile.h"
#include "app/batch/BatchJobs.h"
#include "app/batch/ReportModule.h"
#include "output/AnalysisRun.h"
#include "platform/Folders.h"
#include "platform/Messages.h"

namespace {

constexpr int kMsgNoPagesToOutput = 10976;
constexpr int kMsgNoReportModule = 10979;

}  // namespace

int ReportOutputStep(std::unique_ptr<CAnalysisFile> analysis, const char* program)
{
    if (!ReportMayOutput(*analysis, WriteOutputsFlag)) {
        // No page asks for output (AUTOPLOT and AUTOPRINT off): said, not an error.
        ShowMessage(kMsgNoPagesToOutput, {analysis->GetPathName()}, MessageKind::Warning);
        return kBatchOK;
    }
    // The module is the one beside this program (its folder read from /proc/self/exe),
    // never one that the environment, the working folder or the input could name: a
    // folder that is not absolute (/proc/self/exe unreadable) loads nothing.
    const std::string module = GetProgramFolder() + kReportModuleName;
    void* handle = module.front() == '/' ? dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL) : nullptr;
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
