/*
 * Holds the process-wide printer orientation and Print Setup paper, and turns the orientation into
 * a page orientation, falling back to the Orientation setting while none is set.
 */
#include "report/PrinterDefaults.h"

#include "geometry/Settings.h"

namespace {
int g_orientation = kPrinterNoOrientation;
QPageSize g_paper;
}

int GetPrinterOrientation()
{
    return g_orientation;
}

void SetPrinterOrientation(int orientation)
{
    g_orientation = orientation;
}

QPageLayout::Orientation PrintOrientation()
{
    if (g_orientation != kPrinterNoOrientation)
        return g_orientation == kPrinterLandscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    // Any nonzero setting, including the default 1 when it is absent, gives landscape.
    return GetSettingInt("Sorvi", "Orientation", 1) != 0 ? QPageLayout::Landscape : QPageLayout::Portrait;
}

void SetPrinterPaper(const QPageSize& paper)
{
    g_paper = paper;
}

QPageSize GetPrinterPaper()
{
    return g_paper;
}
