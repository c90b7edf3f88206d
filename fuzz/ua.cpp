// UA and UAF files: the header reader and the conversion into a NOM file. A
// failed conversion keeps the previous NOM file and says why.
#include "FuzzSupport.h"
#include "datafiles/UAFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string previous = "previous nominal file\n";
    const std::string ua = fuzz::PutFile("IN.UA", data, size);
    const std::string nom = fuzz::PutFile("IN.NOM", previous);
    {
        CUAFile header(ua, "");
    }
    CUAFile converter(ua, nullptr, nom, "");
    const std::string now = fuzz::GetFile(nom);
    if (converter.IsOK()) {
        fuzz::Require(now.compare(0, 6, "UNITS ") == 0, "a converted NOM file starts with its UNITS line");
    } else {
        fuzz::Require(!converter.GetErrorText().empty(), "a failed conversion has an error text");
        fuzz::Require(now == previous, "a failed conversion leaves the previous NOM file");
    }
    fuzz::RequireNoTemporaries();
    return 0;
}
