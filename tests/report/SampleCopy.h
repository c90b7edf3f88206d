#pragma once
// The sample blade copied into a test folder for a report run: its analysis file (the
// text given), its recipe without the results database and with lines added, its
// tolerance file, its page template when asked, and the math file made from its nominal
// file. The sample stays as it is in samples/.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "datafiles/NominalFile.h"

// The sample's analysis file keeping the sections named (a shorter run).
inline std::string KeepSections(const std::string& rpt, const std::vector<std::string>& kept)
{
    std::string out;
    bool keep = true;
    size_t pos = 0;
    while (pos < rpt.size()) {
        const size_t end = rpt.find('\n', pos);
        const std::string line = rpt.substr(pos, end == std::string::npos ? std::string::npos : end - pos + 1);
        pos = end == std::string::npos ? rpt.size() : end + 1;
        if (line.rfind("NUM_SECT", 0) == 0) {
            out += "NUM_SECT " + std::to_string(kept.size()) + "\n";
            continue;
        }
        if (line.rfind("SECTION ", 0) == 0)
            keep = std::any_of(kept.begin(), kept.end(),
                               [&](const std::string& name) { return line.rfind("SECTION " + name + " ", 0) == 0; });
        if (keep)
            out += line;
    }
    return out;
}

inline std::string SampleFile(const char* name) { return std::string(SORVI_SOURCE_DIR) + "/samples/" + name; }

inline void CopySampleForReport(const std::string& folder, const std::string& analysisText,
                                const std::string& addedRecipe, bool pageTemplate)
{
    WriteFileAtomic(folder + "BLADE.RPT", analysisText);
    std::string flavor = ReadTestFile(SampleFile("BLADE.FLV"));
    flavor.erase(flavor.find("SAVEDP DATABASE\n"), std::string("SAVEDP DATABASE\n").size());
    WriteFileAtomic(folder + "BLADE.FLV", flavor + addedRecipe);
    std::filesystem::copy_file(SampleFile("BLADE.TOL"), folder + "BLADE.TOL",
                               std::filesystem::copy_options::overwrite_existing);
    if (pageTemplate)
        std::filesystem::copy_file(SampleFile("BLADE.TPL"), folder + "BLADE.TPL",
                                   std::filesystem::copy_options::overwrite_existing);
    std::string math = folder + "BLADE.MTH";
    CNominalFile nominal(SampleFile("BLADE.NOM"), nullptr, "", math);
    EXPECT_TRUE(nominal.IsOK()) << nominal.GetErrorText();
}
