// sorvi-batch: the unattended front of the system. It does for the file named
// on its command line what the application does, without a window, and never
// waits for input.
#include "app/batch/BatchJobs.h"

int main(int argc, char** argv)
{
    if (!StartBatch())
        return kBatchUsage;
    BatchArguments args;
    if (!ParseBatchArguments(argc, argv, args))
        return kBatchUsage;
    return RunBatchJob(args);
}
