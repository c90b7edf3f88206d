// The Title of a PDF already at a report PDF's place, which another program or an
// earlier run may have written: whatever its bytes, deciding whether it names the
// report's own analysis file (under any spelling) neither fails nor takes another
// file for it, and the Title the report writes is always its own.
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "report/PdfJob.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string analysis = fuzz::PutFile("BLADE.RPT", "x\n");
    static const std::string other = fuzz::PutFile("OTHER.RPT", "y\n");
    const std::string pdf = fuzz::Folder() + "BLADE.PDF";
    const PdfDocument document{10977, analysis};
    fuzz::Require(PdfTitleNames(PdfTitle(document), document, pdf), "the report's own Title names it");
    fuzz::Require(!PdfTitleNames(PdfTitle({10977, other}), document, pdf), "another file's Title does not");

    const std::string_view held(reinterpret_cast<const char*>(data), size);
    const bool names = PdfTitleNames(held, document, pdf);
    fuzz::Require(names == PdfTitleNames(held, document, pdf), "the same Title gives the same answer");
    if (names)
        fuzz::Require(held.find("OTHER.RPT") == std::string_view::npos || held.find("BLADE.RPT") != std::string_view::npos,
                      "a Title naming only the other file is never the report's");
    return 0;
}
