// The nominal (NOM) file as the airfoil section data file reads it for its section
// structure, beside the analysis it belongs to: whatever the bytes, a read that
// fails says why, and one that succeeds gives every section its name and a
// coordinate block of as many rows as its count.
#include "FuzzSupport.h"
#include "analysis/AnalysisFile.h"
#include "output/ASSection.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::PutFile("PART.NOM", data, size);
    CAnalysisFile analysis(fuzz::PutFile("PART.RPT", ""), 0);
    analysis.m_nominalFile = fuzz::Folder() + "PART.MTH";
    int count = -1;
    std::vector<CASSection> sections;
    std::string why;
    if (!analysis.ReadNomFile(count, sections, &why)) {
        fuzz::Require(!why.empty(), "a failed read says why");
        return 0;
    }
    fuzz::Require(count >= 1 && sections.size() == static_cast<size_t>(count), "a block per section");
    for (const CASSection& s : sections)
        fuzz::Require(!s.m_name.empty() && s.m_pointCount >= 1 && s.m_coordinates &&
                          s.m_coordinates->GetRows() == s.m_pointCount && s.m_coordinates->GetColumns() == 6,
                      "every section has its name and its rows");
    return 0;
}
