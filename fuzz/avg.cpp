// Averaging files (".AVG"), which the averaging run reads from wherever the user
// picks them: the input is averaged with itself and with a copy of the seed blade's
// file. Whatever the bytes, the run ends; an output it reports written is there,
// one it could not make leaves no file, a good first file always gives one, and no temporary is left behind.
#include <cstdio>

#include "FuzzSupport.h"
#include "output/AverageRun.h"

namespace {

// A small averaging file of two sections, the second input of every run.
const char* const kGood =
    "FLAVOR B.FLV\nPART P-100\nDATE 07/17/12 14:30:05\nNOMINAL B.MTH\nTOLERANCE B.TOL\nRADIUS 0.5\n"
    "CALCS 1\nMAXTHK\n! sections\nNUM_SECT 2\nS1 3\n0 0 10\n1 0.1 10\n2 0 10\nS2 2\n0 0 20\n1 0 20\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input = fuzz::PutFile("A.AVG", data, size);
    const std::string good = fuzz::PutFile("GOOD.AVG", kGood);
    const std::string output = fuzz::Folder() + "MEAN.RPT";
    const std::string lists[] = {input + "\r\n" + input, good + "\r\n" + input, input + "\r\n" + good};
    for (const std::string& list : lists) {
        std::remove(output.c_str());
        const bool written = AverageFiles(output, list, 1342535405);
        std::FILE* f = std::fopen(output.c_str(), "rb");
        const bool there = f != nullptr;
        if (f)
            std::fclose(f);
        fuzz::Require(written == there, "an output is there exactly when it is reported written");
        fuzz::Require(written || &list != &lists[1], "a good first file always gives an output");
        fuzz::RequireNoTemporaries();
    }
    return 0;
}
