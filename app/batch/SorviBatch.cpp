// sorvi-batch: the unattended front of the system. It does for the file named
// on its command line what the application does, without a window, and never
// waits for input. It does not link Qt: a run that outputs its report opens the
// report module beside it (app/batch/ReportModule.h), which runs Qt on its
// offscreen platform (no display needed).
#include <clocale>

#include "app/batch/BatchJobs.h"

int main(int argc, char** argv)
{
    // The locale of the environment, as the application takes it; numbers are read
    // and written locale-free.
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");
    if (!StartBatch())
        return kBatchUsage;
    BatchArguments args;
    if (!ParseBatchArguments(argc, argv, args))
        return kBatchUsage;
    return RunBatchJob(args);
}
