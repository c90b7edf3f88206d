// Form-zone side files (VTL), read beside the nominal file for the form zone of a
// section: the lists come back whole, or not at all.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "analysis/AnalysisFile.h"
#include "platform/NumberText.h"

namespace {

void Check(const std::string& path, const std::string& name)
{
    int n1 = -1, n2 = -1;
    std::vector<double> x1{1.0}, y1{1.0}, x2{1.0}, y2{1.0};
    ReadVtlFile(path, name, n1, x1, y1, n2, x2, y2);
    fuzz::Require((n1 == 0) == (n2 == 0), "both lists are read, or neither");
    fuzz::Require(n1 >= 0 && n2 >= 0, "counts are never negative");
    fuzz::Require(x1.size() == static_cast<size_t>(n1) && y1.size() == static_cast<size_t>(n1),
                  "the first list holds its count");
    fuzz::Require(x2.size() == static_cast<size_t>(n2) && y2.size() == static_cast<size_t>(n2),
                  "the second list holds its count");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::PutFile("IN.VTL", data, size);
    Check(path, "S1");
    // The name of the input's first header, so the lists behind it are read too.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const size_t at = ToUpper(text).find("SECTION");
    if (at != std::string::npos) {
        CTextScanner scan(std::string_view(text).substr(at + 7, 200));
        std::string name;
        if (scan.NextWord(name))
            Check(path, ToUpper(name));
    }
    return 0;
}
