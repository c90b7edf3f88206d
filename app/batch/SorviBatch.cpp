// sorvi-batch: the unattended front of the system. It does for the file named
// on its command line what the application does, without a window, and never
// waits for input. Qt runs on its offscreen platform for the report (no display
// needed).
#include <QGuiApplication>
#include <clocale>
#include <cstdlib>

#include "app/batch/BatchJobs.h"
#include "geometry/Settings.h"
#include "platform/Folders.h"
#include "report/PrinterDefaults.h"

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Qt's runtime folder: the private temporary folder rather than one it makes itself.
    setenv("XDG_RUNTIME_DIR", GetTempFolder().c_str(), 0);
    QGuiApplication app(argc, argv);
    // Numbers are read and written locale-free whatever Qt took from the environment.
    std::setlocale(LC_NUMERIC, "C");
    if (!StartBatch())
        return kBatchUsage;
    // The report PDF stands in for the printer: its pages take the orientation of the
    // Orientation setting, as the application's printer defaults do.
    SetPrinterOrientation(GetSettingInt("Sorvi", "Orientation", 1) != 0 ? kPrinterLandscape : kPrinterPortrait);
    BatchArguments args;
    if (!ParseBatchArguments(argc, argv, args))
        return kBatchUsage;
    return RunBatchJob(args);
}
