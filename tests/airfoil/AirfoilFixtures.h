#pragma once
// Math files for the airfoil tests, made as the program makes them: a nominal
// file (the bundled sample, or text made from analytic shapes) converted by the
// nominal-file converter.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "datafiles/NominalFile.h"
#include "platform/NumberText.h"
#include "platform/TextFile.h"
#include "samples/generate/BladeShapes.h"
#include "tests/TestFiles.h"

// The bundled sample blade's nominal file.
inline std::string SampleNominalPath() { return std::string(SORVI_SOURCE_DIR) + "/samples/BLADE.NOM"; }

// Converts the nominal file at nomPath into name.MTH in the test folder; the
// path of the math file, empty (and a test failure) when the conversion fails.
inline std::string ConvertNominalFile(const std::string& nomPath, const std::string& name)
{
    std::string out = TestPath(name + ".MTH");
    CNominalFile nominal(nomPath, nullptr, "", out);
    EXPECT_TRUE(nominal.IsOK()) << nominal.GetErrorText();
    return nominal.IsOK() ? out : std::string();
}

inline std::string ConvertNominalText(const std::string& text, const std::string& name)
{
    return ConvertNominalFile(WriteTestFile(name + ".NOM", text), name);
}

// The sample blade's analysis file, recipe and tolerance file copied into the test
// folder's subfolder `folder`, beside its math file, as the README's run has them;
// the subfolder's path with its trailing '/', empty (and a test failure) when the
// conversion fails.
inline std::string CopySampleAnalysis(const std::string& folder)
{
    const std::string path = TestPath(folder + "/");
    std::filesystem::create_directories(path);
    for (const char* f : {"BLADE.RPT", "BLADE.FLV", "BLADE.TOL"})
        std::filesystem::copy_file(std::string(SORVI_SOURCE_DIR) + "/samples/" + f, path + f,
                                   std::filesystem::copy_options::overwrite_existing);
    return ConvertNominalFile(SampleNominalPath(), folder + "/BLADE").empty() ? std::string() : path;
}

// One section's point lines of a nominal file, every number of each line.
struct NomFilePoints {
    std::string name;
    std::vector<std::vector<double>> rows;
};

// The point lines of every section of a nominal file, read independently of its
// reader: after a "SECTION name count z" line, the next count lines that start
// with a number.
inline std::vector<NomFilePoints> ReadNomFilePoints(const std::string& path)
{
    std::vector<NomFilePoints> out;
    CTextFile file;
    if (!file.Open(path, CTextFile::Mode::Read))
        return out;
    std::string line;
    int left = 0;
    while (file.ReadString(line)) {
        CTextScanner scan(line);
        std::string word;
        if (left == 0) {
            if (scan.NextWord(word) && word == "SECTION") {
                NomFilePoints s;
                int count = 0;
                scan.NextWord(s.name);
                scan.NextInt(count);
                left = count;
                out.push_back(s);
            }
            continue;
        }
        std::vector<double> row;
        double v;
        while (scan.NextDouble(v))
            row.push_back(v);
        if (row.empty())
            continue;
        out.back().rows.push_back(row);
        --left;
    }
    return out;
}
