// The nominal file (NOM) converted into a math file, as the nominal editor and
// sorvi-batch do. A failed conversion keeps the previous math file and says why;
// a successful one leaves a whole math file of its sections.
#include <cstring>

#include "FuzzSupport.h"
#include "datafiles/MathFile.h"
#include "datafiles/NominalFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string previous = "previous math file";
    const std::string nom = fuzz::PutFile("IN.NOM", data, size);
    std::string mth = fuzz::PutFile("IN.MTH", previous);
    CNominalFile nominal(nom, nullptr, "", mth);
    const std::string now = fuzz::GetFile(mth);
    if (nominal.IsOK()) {
        int16_t head[2] = {0, 0};
        fuzz::Require(now.size() > sizeof head, "a converted math file holds its header");
        std::memcpy(head, now.data(), sizeof head);
        fuzz::Require(head[0] == kMathFileMagic, "a converted math file starts with its magic number");
        fuzz::Require(head[1] == nominal.GetSectionCount(), "the math file holds every section read");
    } else {
        fuzz::Require(!nominal.GetErrorText().empty(), "a failed conversion has an error text");
        fuzz::Require(now == previous, "a failed conversion leaves the previous math file");
    }
    fuzz::RequireNoTemporaries();
    return 0;
}
