// Plot marks files and the click exchange files another program may write
// ("click.tmp", "click-root.tmp" in the private folder): whatever the bytes, a
// section plot replays them in every label mode, and every drawing call lands at
// device coordinates far from overflow.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "FuzzSupport.h"
#include "airfoil/Section.h"
#include "report/DrawContext.h"
#include "report/PlotMarks.h"
#include "report/PlotTransform.h"

namespace {

// A printer page of 4000 x 4000 pixels that keeps the points of every call and
// measures text as a fixed-pitch font would, without the font library: its caches
// would stay for the life of the process and count as leaks.
class CPointContext : public CDrawContext {
public:
    CPointContext() : CDrawContext(DeviceKind::Printer, Caps()) {}
    std::vector<int> values;

protected:
    void DrawLine(DrawPoint from, DrawPoint to) override { values.insert(values.end(), {from.x, from.y, to.x, to.y}); }
    void DrawRectangle(const DrawRect& r) override { values.insert(values.end(), {r.left, r.top, r.right, r.bottom}); }
    void DrawCircle(DrawPoint c, int r) override { values.insert(values.end(), {c.x, c.y, r}); }
    void DrawText(DrawPoint at, std::string_view, DrawSize extent) override
    {
        values.insert(values.end(), {at.x, at.y, extent.cx, extent.cy});
    }
    DrawSize MeasureText(const CDrawFont& font, std::string_view text) const override
    {
        const int height = std::max(std::abs(font.height), 10);
        return {static_cast<int>(text.size()) * (height * 3 / 5), height};
    }

private:
    static DeviceCaps Caps()
    {
        DeviceCaps caps;
        caps.horzRes = caps.vertRes = 4000;
        caps.horzSize = caps.vertSize = 1016;
        caps.logPixelsX = caps.logPixelsY = 100;
        return caps;
    }
};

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
    CPointContext dc;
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
    for (const int v : dc.values)
        fuzz::Require(!Far(v), "every drawing call lands near the plot");
    return 0;
}
