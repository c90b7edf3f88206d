#pragma once
// The deflate level of the report PDF. Qt's PDF writer deflates every stream it writes
// at zlib's default level (6) and has no setting for it; the module's own definition of
// zlib's stream set-up (deflateInit_) stands before zlib's for the libraries the module
// loads, and, while a report PDF is written, gives a stream asked for at the default
// level kReportPdfDeflateLevel instead. Any other level, and every stream outside that
// time, is zlib's as asked.

// Level 1: on the sample's report the whole run takes about a quarter less time and the
// PDF is about 1.35 x as large.
inline constexpr int kReportPdfDeflateLevel = 1;

// While alive, streams at the default level are deflated at kReportPdfDeflateLevel.
class CFastPdfDeflate {
public:
    CFastPdfDeflate();
    ~CFastPdfDeflate();
    CFastPdfDeflate(const CFastPdfDeflate&) = delete;
    CFastPdfDeflate& operator=(const CFastPdfDeflate&) = delete;
};
