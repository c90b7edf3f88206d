// sorvi-batch: the unattended front of the system. It does for the file named
// on its command line what the application does, without a window, and never
// waits for input. It does not link Qt: a run that outputs its report opens the
// report module beside it (app/batch/ReportModule.h), which runs Qt on its
// offscreen platform (no display needed).
#include <malloc.h>

#include <clocale>

#include "app/batch/BatchJobs.h"

int main(int argc, char** argv)
{
    // The locale of the environment, as the application takes it; numbers are read
    // and written locale-free.
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");
    // A batch run is short: memory handed back to the system between sections is
    // only faulted in again, and with worker threads every hand-back and every
    // small growth of a thread's heap flushes the address mappings of every core.
    // Freed memory stays with the process and heaps grow in large steps.
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TOP_PAD, 32 << 20);
    if (!StartBatch())
        return kBatchUsage;
    BatchArguments args;
    if (!ParseBatchArguments(argc, argv, args))
        return kBatchUsage;
    return RunBatchJob(args);
}
