// Tolerance files (TOL), read as an analysis or the tolerance editor opens them;
// what was read can be written back and read again.
#include "FuzzSupport.h"
#include "datafiles/ToleranceFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::PutFile("IN.TOL", data, size);
    CToleranceFile tolerances(path, "", "");
    if (tolerances.IsOK()) {
        fuzz::Require(tolerances.Write(), "a tolerance file that was read can be written back");
        CToleranceFile again(path, "", "");
        fuzz::Require(again.IsOK(), "a tolerance file written back reads again");
    }
    fuzz::RequireNoTemporaries();
    return 0;
}
