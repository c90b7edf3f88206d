/*
 * Loading and freeing report success, with no work done.
 */
#include "report/PdfDriver.h"

bool PdfLoadDriver() { return true; }

bool PdfFreeDriver() { return true; }
