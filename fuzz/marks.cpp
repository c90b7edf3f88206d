// Plot marks files and the click exchange files another program may write
// ("click.tmp", "click-root.tmp" in the private folder): whatever the bytes, a
// section plot replays them in every label mode, and every drawing call lands at
// device coordinates far from overflow.
#include <QGuiApplication>
#include <sanitizer/lsan_interface.h>
#include <cstdio>
#include <cstdlib>

#include "FuzzSupport.h"
#include "airfoil/Section.h"
#include "report/PlotMarks.h"
#include "report/PlotTransform.h"
#include "tests/report/RecordingDrawContext.h"

namespace {

// Text is measured with Qt's fonts, which need an application object. Made with
// a first measurement while the leak checker looks away: the font library keeps
// what it loads once for the life of the process.
void StartQt()
{
    static QGuiApplication* app = nullptr;
    if (app)
        return;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "fuzz_marks";
    static char* argv[] = {name, nullptr};
    __lsan_disable();
    app = new QGuiApplication(argc, argv);  // lives as long as the process
    CRecordingDrawContext dc(DeviceKind::Printer, ScreenCaps(100));
    dc.GetTextExtent("A-1");
    __lsan_enable();
}

void Put(const std::string& path, const uint8_t* data, size_t size)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    fuzz::Require(f != nullptr && std::fwrite(data, 1, size, f) == size, "the exchange file is written");
    std::fclose(f);
}

bool Far(int v) { return v > (1 << 30) || v < -(1 << 30); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartQt();
    DeviceCaps caps = ScreenCaps(100);
    caps.horzRes = caps.vertRes = 4000;
    CRecordingDrawContext dc(DeviceKind::Printer, caps);
    CPlotTransform map;
    const double min[2] = {-1, -1}, max[2] = {1, 1};
    fuzz::Require(map.Init(nullptr, {0, 0, 4000, 4000}, min, max, dc, 1.0), "the plot is set up");
    CSection section;
    // An owner's file, then the exchange files: the root one is replayed first by every plot.
    const std::string owner = fuzz::PutFile("marks.tmp", data, size);
    for (int mode = 0; mode < 3; ++mode)
        section.DrawMarks(dc, map, nullptr, mode, &owner);
    Put(CPlotMarksFile::GetDefaultExchangePath(), data, size);
    section.DrawMarks(dc, map, nullptr, 0, nullptr);
    Put(CPlotMarksFile::GetRootExchangePath(), data, size);
    section.DrawMarks(dc, map, nullptr, 1, nullptr);
    std::remove(CPlotMarksFile::GetRootExchangePath().c_str());
    std::remove(CPlotMarksFile::GetDefaultExchangePath().c_str());
    for (const DrawCall& c : dc.calls) {
        if (c.kind == DrawCall::Measure)
            continue;
        fuzz::Require(!Far(c.from.x) && !Far(c.from.y) && !Far(c.to.x) && !Far(c.to.y) && !Far(c.rect.left) &&
                          !Far(c.rect.top) && !Far(c.rect.right) && !Far(c.rect.bottom),
                      "every drawing call lands near the plot");
    }
    return 0;
}
