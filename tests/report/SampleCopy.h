#pragma once
// The sample blade copied into a test folder for a report run: its analysis file (the
// text given), its recipe without the results database and with lines added, its
// tolerance file, its page template when asked, and the math file made from its nominal
// file. The sample stays as it is in samples/.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TestFiles.h"
#include "datafiles/NominalFile.h"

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
