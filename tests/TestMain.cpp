// Every test program runs with a private temporary folder and settings file of
// its own, so parallel test processes never share "bug.out" or settings, and
// messages are logged, never waited on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/Messages.h"

int main(int argc, char** argv)
{
    std::string base = "/tmp/sorvi-test-XXXXXX";
    if (const char* t = std::getenv("TMPDIR"); t && *t)
        base = std::string(t) + "/sorvi-test-XXXXXX";
    if (!mkdtemp(base.data()))
        return 2;
    setenv("TMPDIR", base.c_str(), 1);
    setenv("SORVI_SETTINGS", (base + "/settings.ini").c_str(), 1);
    if (!LoadDefaultMessageTable()) {
        std::fprintf(stderr, "No Language DLL!!!\n");
        return 2;
    }
    ::testing::InitGoogleTest(&argc, argv);
    int rc = RUN_ALL_TESTS();
    std::error_code ec;
    std::filesystem::remove_all(base, ec);
    return rc;
}
