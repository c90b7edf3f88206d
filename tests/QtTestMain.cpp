// The Qt tests (report drawing, page views, dialogs, the main window) run Qt Widgets
// on the offscreen platform (unless another is named) with a private temporary folder
// and settings file, and messages that are logged, never waited on.
#include <gtest/gtest.h>

#include <QApplication>
#include <clocale>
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
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("XDG_RUNTIME_DIR", base.c_str(), 0);
    // Qt's own settings (what a file dialog remembers) stay in the private folder too.
    setenv("XDG_CONFIG_HOME", base.c_str(), 1);
    if (!LoadDefaultMessageTable()) {
        std::fprintf(stderr, "No Language DLL!!!\n");
        return 2;
    }
    QApplication app(argc, argv);
    // Qt takes the locale from the environment; number text stays "C".
    std::setlocale(LC_NUMERIC, "C");
    ::testing::InitGoogleTest(&argc, argv);
    int rc = RUN_ALL_TESTS();
    std::error_code ec;
    std::filesystem::remove_all(base, ec);
    return rc;
}
