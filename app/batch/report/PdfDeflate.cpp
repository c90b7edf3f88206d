#include "app/batch/report/PdfDeflate.h"

#include <zlib.h>

namespace {

// The report is written on one thread, the module's entry; the count is read on it.
int fastDeflate = 0;

}  // namespace

CFastPdfDeflate::CFastPdfDeflate() { ++fastDeflate; }

CFastPdfDeflate::~CFastPdfDeflate() { --fastDeflate; }

// zlib's deflateInit_ is deflateInit2_ with the default window, memory level and strategy.
extern "C" __attribute__((visibility("default"))) int deflateInit_(z_streamp stream, int level, const char* version,
                                                                   int streamSize)
{
    constexpr int kDefaultMemLevel = 8;
    if (level == Z_DEFAULT_COMPRESSION && fastDeflate > 0)
        level = kReportPdfDeflateLevel;
    return deflateInit2_(stream, level, Z_DEFLATED, MAX_WBITS, kDefaultMemLevel, Z_DEFAULT_STRATEGY, version,
                         streamSize);
}
