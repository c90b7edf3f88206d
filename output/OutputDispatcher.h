#pragma once
// The table of the output dispatcher (CAnalysisFile::WriteOutputs): the result
// writers in the fixed order in which they run, each with the output option that
// asks for it. A writer of a later step joins by filling its entry's member.
#include "analysis/AnalysisFile.h"

struct OutputStep {
    int option;            // output option index; -1: always
    int optionValue;       // the value that asks for it; 0: any value other than 0
    void (CAnalysisFile::*writer)();  // null while the writer is not built
    const char* name;      // the writer, for the trace log
};

// The steps in order; count gets their number.
const OutputStep* GetOutputSteps(int& count);
