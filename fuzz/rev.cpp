// REV files converted into a NOM file. A failed conversion keeps the previous
// NOM file and says why.
#include "FuzzSupport.h"
#include "datafiles/RevFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string previous = "previous nominal file\n";
    const std::string rev = fuzz::PutFile("IN.REV", data, size);
    std::string nom = fuzz::PutFile("IN.NOM", previous);
    std::string error;
    const bool ok = ConvertRevFile(rev, nom, error);
    const std::string now = fuzz::GetFile(nom);
    if (ok) {
        fuzz::Require(error.empty(), "a successful conversion has no error text");
        fuzz::Require(now.compare(0, 11, "UNITS INCH\n") == 0, "a converted NOM file starts with its UNITS line");
    } else {
        fuzz::Require(!error.empty(), "a failed conversion has an error text");
        fuzz::Require(now == previous, "a failed conversion leaves the previous NOM file");
    }
    fuzz::RequireNoTemporaries();
    return 0;
}
