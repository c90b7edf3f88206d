// Flavor files (FLV), read as an analysis or the flavor editor opens them; what
// was read can be written back.
#include "FuzzSupport.h"
#include "datafiles/FlavorFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::PutFile("IN.FLV", data, size);
    CFlavorFile flavor(path, "");
    if (flavor.IsOK())
        fuzz::Require(flavor.Write(), "a flavor file that was read can be written back");
    fuzz::RequireNoTemporaries();
    return 0;
}
