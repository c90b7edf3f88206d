// The nominal editor's copy of a nominal file as written: the file read as the editor
// reads it, cut at the roles the reading gave its lines and written back with nothing
// changed, is the file byte for byte, whatever it holds (a cut that does not fit the
// lines read is refused, and the editor then writes the file anew).
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "app/nominaleditor/NominalFileLines.h"
#include "datafiles/NominalFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string nom = fuzz::PutFile("IN.NOM", data, size);
    std::string readOnly = kNominalReadOnly;
    const CNominalFile nominal(nom, nullptr, "", readOnly);
    if (!nominal.IsOK())
        return 0;
    const std::string bytes = fuzz::GetFile(nom);
    WrittenNominal file;
    std::vector<std::vector<WrittenLine>> blocks;
    if (!SplitWrittenNominal(bytes, nominal.GetLineRoles(), nominal.GetSectionCount(), file, blocks))
        return 0;
    fuzz::Require(static_cast<int>(blocks.size()) == nominal.GetSectionCount(), "a block for every section read");
    // Sections the user left as they were read.
    std::vector<std::unique_ptr<CNomDlgSect>> sections;
    std::vector<const CNomDlgSect*> pointers;
    for (std::vector<WrittenLine>& block : blocks) {
        auto section = std::make_unique<CNomDlgSect>(true);
        auto written = std::make_shared<WrittenSection>();
        written->lines = std::move(block);
        written->read = ValuesOf(*section);
        section->m_written = std::move(written);
        pointers.push_back(section.get());
        sections.push_back(std::move(section));
    }
    fuzz::Require(NominalFileText(file, file.units, pointers, false) == bytes,
                  "a file written back without a change is the file as written");
    return 0;
}
