#include "report/PrinterDefaults.h"

namespace {
int g_orientation = kPrinterNoOrientation;
}

int GetPrinterOrientation()
{
    return g_orientation;
}

void SetPrinterOrientation(int orientation)
{
    g_orientation = orientation;
}
