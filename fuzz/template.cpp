// The report page template read for every row of an analysis, as the analysis
// document reads it in the TEMPLATE report mode. Once per process the sample blade
// (samples/) is converted, analysed and loaded; each input is the common template
// beside its math file. Whatever the
// text, every row reads it, every component placed lies on the page, and the pages
// are never empty: no page break first, none twice in a row, and one at the end.
#include <cstdio>

#include "FuzzSupport.h"
#include "platform/TextFile.h"
#include "analysis/AnalysisFile.h"
#include "geometry/Settings.h"
#include "report/SorviDoc.h"

namespace {

// The sample blade's files, copied into the private folder.
std::string Copy(const std::string& name)
{
    return fuzz::PutFile(name, fuzz::GetFile(std::string(SORVI_SOURCE_DIR) + "/samples/" + name));
}

CSorviDoc& Document()
{
    static CSorviDoc* doc = nullptr;
    if (doc)
        return *doc;
    DebugLevel = -1;  // no trace log growing with every input
    const std::string nom = Copy("BLADE.NOM");
    std::string mth = fuzz::Folder() + "BLADE.MTH";
    CNominalFile nominal(nom, nullptr, "", mth);
    fuzz::Require(nominal.IsOK(), "the sample model converts");
    std::string flavor = fuzz::GetFile(std::string(SORVI_SOURCE_DIR) + "/samples/BLADE.FLV");
    const std::string database = "SAVEDP DATABASE\n";
    if (const size_t at = flavor.find(database); at != std::string::npos)
        flavor.erase(at, database.size());
    fuzz::PutFile("BLADE.FLV", flavor);
    Copy("BLADE.TOL");
    const std::string analysis = Copy("BLADE.RPT");
    doc = new CSorviDoc;  // lives as long as the process
    doc->SetLogFolder(fuzz::Folder());
    doc->Load(analysis);
    fuzz::Require(doc->GetAnalysis() && doc->GetAnalysis()->m_sectionCount > 0 &&
                      doc->GetAnalysis()->m_rowModelIndex.size() ==
                          static_cast<size_t>(doc->GetAnalysis()->m_sectionCount),
                  "the sample analysis loads");
    return *doc;
}

bool OnPage(double low, double high) { return low >= 0.0 && low < high && high <= 1.0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CSorviDoc& doc = Document();
    fuzz::PutFile("BLADE.TPL", data, size);
    // UTF-16 text is said and read as no template at all.
    const bool utf16 = LooksUtf16(std::string_view(reinterpret_cast<const char*>(data), size));
    for (int row = 0; row < doc.GetAnalysis()->m_sectionCount; ++row) {
        doc.m_components.clear();
        fuzz::Require(doc.ReadTemplate(row, 0) != utf16, "a row with a tolerance section reads the template");
        bool previousBreak = true;
        for (const auto& c : doc.m_components) {
            const bool pageBreak = c->IsPageBreak();
            fuzz::Require(!(pageBreak && previousBreak), "no empty page");
            previousBreak = pageBreak;
            if (pageBreak)
                continue;
            for (int index = 0; index < 2; ++index)
                fuzz::Require(OnPage(c->GetTop(index), c->GetBottom(index)) &&
                                  OnPage(c->GetLeft(index), c->GetRight(index)),
                              "a component lies on the page");
        }
        fuzz::Require(doc.m_components.empty() || previousBreak, "the last page ends with a page break");
    }
    doc.m_components.clear();
    return 0;
}
