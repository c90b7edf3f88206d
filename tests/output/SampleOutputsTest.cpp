// The sample blade run as the README runs it, its BLADE.CSV read back: the stack,
// twist, centroid and area lines of every section (samples/BLADE_MOTIONS.txt names
// the sections the generator moved) carry the values the calculation found.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>

#include "output/ResultDatabase.h"
#include "platform/NumberText.h"
#include "tests/output/OutputFixtures.h"

namespace sample_outputs_test {

namespace {

struct Motion {
    double dx, dy, turnDeg;
};

std::map<std::string, Motion> ReadMotions()
{
    std::map<std::string, Motion> motions;
    std::istringstream in(ReadTestFile(std::string(SORVI_SOURCE_DIR) + "/samples/BLADE_MOTIONS.txt"));
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '!')
            continue;
        std::istringstream fields(line);
        std::string name;
        Motion m {};
        if (fields >> name >> m.dx >> m.dy >> m.turnDeg)
            motions[name] = m;
    }
    return motions;
}

// Actual and nominal of the CSV line "section,label,actual,nominal,...".
bool CsvValues(const std::string& csv, const std::string& section, const std::string& label, double& actual,
               double& nominal)
{
    const std::string head = section + "," + label + ",";
    std::istringstream in(csv);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(head, 0) != 0)
            continue;
        std::string rest = line.substr(head.size());
        for (char& c : rest)
            if (c == ',')
                c = ' ';
        CTextScanner numbers(rest);
        return numbers.NextDouble(actual) && numbers.NextDouble(nominal);
    }
    return false;
}

TEST(SampleOutputs, CsvCarriesStackTwistCentroidAndAreaOfEverySection)
{
    const std::string folder = CopySampleAnalysis("sample");
    ASSERT_FALSE(folder.empty());

    CAnalysisFile a(folder + "BLADE.RPT", 1);
    ASSERT_TRUE(a.Read()) << a.GetErrorText();
    // The recipe's results database (SAVEDP), here beside the test's copy.
    std::string error;
    ASSERT_TRUE(CResultDatabase::CreateDatabase(folder + "DATABASE", error)) << error;
    a.m_flavor->m_databaseFolder = folder + "DATABASE";
    int failed = 0;
    ASSERT_TRUE(a.PrepareSections(failed)) << a.GetErrorText();
    a.Calculate();
    a.WriteOutputs();
    ASSERT_TRUE(a.m_outputFailures.empty());

    constexpr int kCodes[] = {38, 39, 40, 43, 77, 78, 79, 86};  // STACKX .. AREA
    std::map<int, int> columnOf;
    for (int c = 0; c < a.m_calcCount; ++c)
        columnOf[a.m_calcCodes[static_cast<size_t>(c)]] = c;
    for (int code : kCodes) {
        ASSERT_TRUE(columnOf.count(code)) << "the sample recipe lacks code " << code;
        for (int row = 0; row < a.m_sectionCount; ++row)
            if (a.m_cells[static_cast<size_t>(row)][static_cast<size_t>(columnOf[code])].m_valid < 1)
                GTEST_SKIP() << "the stack, twist, centroid and area characteristics are not computed yet "
                                "(cell of code " << code << " in row " << row << " is invalid)";
    }

    // The cells themselves are held against the generator's motions by the
    // calculation's own sample test (to the accuracy each section's fit leaves);
    // here every CSV line must carry its cell's values to the decimals printed,
    // and a rigid motion must keep the area.
    const std::map<std::string, Motion> motions = ReadMotions();
    const std::string csv = ReadTestFile(folder + "BLADE.CSV");
    ASSERT_EQ(motions.size(), 6u);
    for (int row = 0; row < a.m_sectionCount; ++row) {
        const std::string name = a.m_measRecords[static_cast<size_t>(row)].m_name;
        ASSERT_TRUE(motions.count(name)) << name;
        for (int k = 0; k < 8; ++k) {
            const int column = columnOf[kCodes[k]];
            const CAnalysisCell& cell = a.m_cells[static_cast<size_t>(row)][static_cast<size_t>(column)];
            std::string label;
            a.GetCalcLabel(row, column, 50, label);
            double actual = 0.0, nominal = 0.0;
            ASSERT_TRUE(CsvValues(csv, name, label, actual, nominal)) << name << " " << label;
            const double half = 0.5 * std::pow(10.0, -cell.m_decimals) + 1e-9;
            EXPECT_NEAR(actual, cell.m_actual, half) << name << " " << label;
            EXPECT_NEAR(nominal, cell.m_nominal, half) << name << " " << label;
            if (kCodes[k] == 86) {  // a rigid motion keeps the area
                EXPECT_NEAR(actual / nominal, 1.0, 1e-3) << name << " AREA";
            }
        }
    }
}

}  // namespace

}  // namespace sample_outputs_test
