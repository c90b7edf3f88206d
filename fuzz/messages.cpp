// The message table (language.txt beside the program), loaded at start-up; any
// text it holds is formatted with fewer or more arguments than it names.
#include "FuzzSupport.h"
#include "platform/Messages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::PutFile("language.txt", data, size);
    if (!LoadMessageTable(path))
        return 0;
    fuzz::Require(IsMessageTableLoaded(), "a loaded table is loaded");
    for (int id : {0, 1, 198, 10000, 10039, 10156, -1}) {
        FormatMessage(id);
        FormatMessage(id, {"a"});
        FormatMessage(id, {"%1", "%2%", "", "x", "y", "z", "%9", "8", "9"});
    }
    return 0;
}
