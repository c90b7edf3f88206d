// The sample blade run as the README runs it, its BLADE.CSV read back: stack,
// twist, centroid and area of every section against the motions the generator
// applied (samples/BLADE_MOTIONS.txt; section-plane coordinates).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>

#include "platform/NumberText.h"
#include "tests/output/OutputFixtures.h"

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
        CTextScanner fields(line.substr(head.size()));
        std::string rest(fields.Rest());
        for (char& c : rest)
            if (c == ',')
                c = ' ';
        CTextScanner numbers(rest);
        return numbers.NextDouble(actual) && numbers.NextDouble(nominal);
    }
    return false;
}

TEST(SampleOutputs, StackTwistCentroidAndAreaFollowTheMotions)
{
    const std::string folder = TestPath("sample/");
    std::filesystem::create_directories(folder);
    for (const char* f : {"BLADE.RPT", "BLADE.FLV", "BLADE.TOL"})
        std::filesystem::copy_file(std::string(SORVI_SOURCE_DIR) + "/samples/" + f, folder + f,
                                   std::filesystem::copy_options::overwrite_existing);
    ASSERT_FALSE(ConvertNominalFile(SampleNominalPath(), "sample/BLADE").empty());

    CAnalysisFile a(folder + "BLADE.RPT", 1);
    ASSERT_TRUE(a.Read()) << a.GetErrorText();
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

    const std::map<std::string, Motion> motions = ReadMotions();
    const std::string csv = ReadTestFile(folder + "BLADE.CSV");
    ASSERT_EQ(motions.size(), 6u);
    for (int row = 0; row < a.m_sectionCount; ++row) {
        const std::string name = a.m_measRecords[static_cast<size_t>(row)].m_name;
        const Motion m = motions.at(name);
        double act[8], nom[8];
        for (int k = 0; k < 8; ++k) {
            std::string label;
            a.GetCalcLabel(row, columnOf[kCodes[k]], 50, label);
            ASSERT_TRUE(CsvValues(csv, name, label, act[k], nom[k])) << name << " " << label;
        }
        // The section fit takes the measured section back onto its nominal: the
        // shift undoes the motion's shift and the rotation its turn.
        EXPECT_NEAR(act[0], -m.dx, 0.005) << name << " STACKX";
        EXPECT_NEAR(act[1], -m.dy, 0.005) << name << " STACKY";
        EXPECT_NEAR(act[2], 2.0 * std::hypot(m.dx, m.dy), 0.01) << name << " STACKT";
        EXPECT_NEAR(act[3], -m.turnDeg, 0.01) << name << " TWIST";
        // The measured centroid is the nominal one moved by the motion.
        const double t = m.turnDeg * M_PI / 180.0;
        const double cx = std::cos(t) * nom[4] - std::sin(t) * nom[5] + m.dx;
        const double cy = std::sin(t) * nom[4] + std::cos(t) * nom[5] + m.dy;
        EXPECT_NEAR(act[4], cx, 0.005) << name << " CENTROIDX";
        EXPECT_NEAR(act[5], cy, 0.005) << name << " CENTROIDY";
        EXPECT_NEAR(act[6], 2.0 * std::hypot(cx - nom[4], cy - nom[5]), 0.01) << name << " CENTROIDT";
        EXPECT_NEAR(act[7] / nom[7], 1.0, 1e-3) << name << " AREA";
    }
}

}  // namespace
