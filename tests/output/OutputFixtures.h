#pragma once
// Small analyses made by hand for the result writers: a model of three analytic
// sections S1, S2, S3, a tolerance file naming them, and result cells set
// directly, so each file can be checked against a golden copy.
#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "analysis/AnalysisFile.h"
#include "geometry/Settings.h"
#include "platform/Folders.h"
#include "tests/TestFiles.h"
#include "tests/airfoil/AirfoilFixtures.h"

namespace outfix {

// The math file of sections S1, S2, S3 (made once per test program).
inline std::string ModelPath()
{
    static std::string path;
    if (path.empty()) {
        std::vector<sample::NomSection> list;
        for (int i = 0; i < 3; ++i) {
            sample::NomSection s;
            s.name = "S" + std::to_string(i + 1);
            s.z = 10.0 * i;
            s.shape.pointsPerSide = 30;
            const sample::Profile p = sample::MakeProfile(s.shape);
            s.endLines = "NOSE " + std::to_string(p.le + 1) + "\nTAIL " + std::to_string(p.te + 1) + "\n";
            s.values = 6;
            list.push_back(s);
        }
        path = ConvertNominalText(sample::NominalText(list, false), "OUTMODEL");
    }
    return path;
}

// 17 July 2024 14:30:05 in local time, whatever the zone.
inline std::time_t SampleDate()
{
    std::tm t {};
    t.tm_year = 124;
    t.tm_mon = 6;
    t.tm_mday = 17;
    t.tm_hour = 14;
    t.tm_min = 30;
    t.tm_sec = 5;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

// An analysis PART.RPT (in the test folder, empty file) with one row per name, row i
// measuring model section i % 3 (or models[i]), one column per code, every cell
// valid: actual = nominal = 0, tolerances -0.005 / +0.005, 4 decimals.
inline std::unique_ptr<CAnalysisFile> MakeAnalysis(const std::vector<std::string>& names, const std::vector<int>& codes,
                                                   const std::string& file = "PART.RPT",
                                                   const std::vector<int>& models = {})
{
    auto a = std::make_unique<CAnalysisFile>(WriteTestFile(file, ""), 0);
    a->m_flavor = std::make_unique<CFlavorFile>(TestPath("no-such.FLV"), "");
    a->m_flavor->m_options.fill(0);
    a->m_tolerances = std::make_unique<CToleranceFile>(TestPath("no-such.TOL"), "", "");
    a->m_tolerances->m_sections.assign(3, CToleranceSection());
    for (int i = 0; i < 3; ++i)
        a->m_tolerances->m_sections[static_cast<size_t>(i)].m_name = "S" + std::to_string(i + 1);
    a->m_model = std::make_unique<CSorvi>(ModelPath());
    EXPECT_EQ(a->m_model->GetSectionCount(), 3);
    a->m_partName = "P-100";
    a->m_date = SampleDate();
    a->m_textKeys = {"OPERATOR", "LOTID"};
    a->m_textValues = {"SAMPLE", "L001"};
    a->m_textCount = 2;
    const int n = static_cast<int>(names.size());
    a->m_sectionCount = n;
    a->m_measRecords.assign(static_cast<size_t>(n), MeasRecord());
    for (int i = 0; i < n; ++i) {
        a->m_measRecords[static_cast<size_t>(i)].m_name = names[static_cast<size_t>(i)];
        a->m_rowModelIndex.push_back(models.empty() ? i % 3 : models[static_cast<size_t>(i)]);
    }
    for (int code : codes)
        a->m_calcCodes.push_back(static_cast<uint8_t>(code));
    a->m_calcCount = static_cast<int>(codes.size());
    CAnalysisCell cell;
    cell.m_valid = 1;
    cell.m_minusTol = -0.005;
    cell.m_plusTol = 0.005;
    a->m_cells.assign(static_cast<size_t>(n), std::vector<CAnalysisCell>(codes.size(), cell));
    a->m_calculated = 1;
    a->BuildTitles();
    return a;
}

// The file's text with the test folder written as "<TMP>/", so golden copies do not
// depend on where the test runs.
inline std::string ReadOutput(const std::string& path)
{
    std::string text = ReadTestFile(path);
    const std::string folder = GetTempFolder();
    for (size_t at = text.find(folder); at != std::string::npos; at = text.find(folder, at))
        text.replace(at, folder.size(), "<TMP>/");
    return text;
}

// Compares with tests/data/output/name; SORVI_UPDATE_GOLDEN=1 writes the copy instead.
inline void ExpectGolden(const std::string& text, const std::string& name)
{
    const std::string golden = std::string(SORVI_TEST_DATA) + "/output/" + name;
    if (const char* update = std::getenv("SORVI_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        WriteFileAtomic(golden, text);
        return;
    }
    std::string expected;
    ASSERT_TRUE(ReadFileBytes(golden, expected)) << golden;
    EXPECT_EQ(text, expected) << "golden file " << golden;
}

// Sets the process-wide customer code for one scope.
class CustomerScope {
public:
    explicit CustomerScope(const std::string& code) : m_previous(CustomerID) { CustomerID = code; }
    ~CustomerScope() { CustomerID = m_previous; }
    CustomerScope(const CustomerScope&) = delete;
    CustomerScope& operator=(const CustomerScope&) = delete;

private:
    std::string m_previous;
};

}  // namespace outfix
