// The settings file. Reading any value works; writing one value keeps every
// other value as it was read, or leaves a file it could not read untouched.
#include "FuzzSupport.h"
#include "platform/SettingsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::PutFile("settings-in.ini", data, size);
    CSettingsStore store(path);
    static const char* const keys[][2] = {
        {"Sorvi", "MathFile"}, {"Sorvi", "DebugLevel"}, {"sorvi", "customerid"}, {"Other", "Key"}, {"", ""}};
    std::optional<std::string> before[5];
    for (int k = 0; k < 5; ++k)
        before[k] = store.Read(keys[k][0], keys[k][1]);
    const std::string value = "C:\\path with \\n a break\nand = sign";
    if (store.Write("Sorvi", "FuzzWritten", value)) {
        fuzz::Require(store.Read("Sorvi", "FuzzWritten") == value, "a written value reads back");
        for (int k = 0; k < 5; ++k)
            fuzz::Require(store.Read(keys[k][0], keys[k][1]) == before[k], "a write keeps the other values");
    } else {
        fuzz::Require(fuzz::GetFile(path) == std::string_view(reinterpret_cast<const char*>(data), size),
                      "a failed write leaves the settings file as it was");
    }
    fuzz::RequireNoTemporaries();
    return 0;
}
