// TE card files converted into a tolerance file. A failed conversion keeps the
// previous tolerance file and says why.
#include "FuzzSupport.h"
#include "datafiles/TEFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string previous = "previous tolerance file\n";
    const std::string te = fuzz::PutFile("IN.TE", data, size);
    const std::string tol = fuzz::PutFile("IN.TOL", previous);
    // The options text chooses the output variant; the last input byte picks one.
    static const char* const variants[] = {"", "RV1", "RV2", "QX1", "QX2"};
    const char* options = size ? variants[data[size - 1] % 5] : "";
    CTEFile cards(te, tol, options, "");
    const std::string now = fuzz::GetFile(tol);
    if (cards.IsOK()) {
        fuzz::Require(now != previous, "a converted tolerance file replaces the previous one");
    } else {
        fuzz::Require(!cards.GetErrorText().empty(), "a failed conversion has an error text");
        fuzz::Require(now == previous, "a failed conversion leaves the previous tolerance file");
    }
    fuzz::RequireNoTemporaries();
    return 0;
}
