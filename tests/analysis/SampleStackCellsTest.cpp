// The sample blade's analysis read, prepared and calculated with the stack, twist,
// centroid, area, thickness, chord and TE radius columns: every row's values
// against what the generator's motions give (BLADE_MOTIONS.txt: the nominal
// turned about the section origin, then shifted), to 0.002 mm and 0.005 degrees.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <sstream>
#include <string>

#include "analysis/AnalysisFile.h"
#include "geometry/BestFit.h"
#include "geometry/Curve.h"
#include "tests/airfoil/AirfoilFixtures.h"

namespace sample_stack_cells_test {

namespace {

enum {
    kMaxThickness = 27,
    kChord = 28,
    kTeRadius = 37,
    kStackX = 38,
    kStackY = 39,
    kStackT = 40,
    kTwist = 43,
    kCentroidX = 77,
    kCentroidY = 78,
    kArea = 86
};

struct SampleMotion {
    double dx, dy, turnDeg;
};

std::map<std::string, SampleMotion> ReadMotions()
{
    std::map<std::string, SampleMotion> motions;
    std::istringstream in(ReadTestFile(std::string(SORVI_SOURCE_DIR) + "/samples/BLADE_MOTIONS.txt"));
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '!')
            continue;
        std::istringstream words(line);
        std::string name;
        SampleMotion m{};
        if (words >> name >> m.dx >> m.dy >> m.turnDeg)
            motions[name] = m;
    }
    return motions;
}

TEST(SampleStackCellsTest, StackTwistCentroidAndAreaFollowTheMotions)
{
    const std::map<std::string, SampleMotion> motions = ReadMotions();
    ASSERT_EQ(motions.size(), 6u);
    ASSERT_FALSE(ConvertNominalFile(SampleNominalPath(), "BLADE").empty());
    for (const char* name : {"BLADE.RPT", "BLADE.FLV", "BLADE.TOL"})
        WriteTestFile(name, ReadTestFile(std::string(SORVI_SOURCE_DIR) + "/samples/" + name));

    CAnalysisFile a(TestPath("BLADE.RPT"), 0);
    ASSERT_TRUE(a.Read()) << a.GetErrorText();
    int failed = 0;
    ASSERT_TRUE(a.PrepareSections(failed)) << a.GetErrorText();
    // The sample's own columns give way to the ones under test, each with a tolerance.
    const int codes[] = {kStackX, kStackY, kStackT, kTwist, kCentroidX, kCentroidY, kArea, kMaxThickness, kChord, kTeRadius};
    a.m_calcCodes.assign(std::begin(codes), std::end(codes));
    a.m_calcCount = static_cast<int>(a.m_calcCodes.size());
    for (CToleranceSection& t : a.m_tolerances->m_sections)
        for (const int code : codes) {
            ToleranceRecord& r = t.m_tolerances[static_cast<size_t>(code)];
            r.m_type = 0;
            r.m_nominal = ToleranceRecord::kUnset;
            r.m_minusTol = -0.1;
            r.m_plusTol = 0.1;
        }
    ASSERT_TRUE(a.Calculate()) << a.GetErrorText();
    ASSERT_EQ(a.m_sectionCount, 6);

    for (int row = 0; row < a.m_sectionCount; ++row) {
        const CSection& s = *a.m_model->GetSection(a.m_rowModelIndex[static_cast<size_t>(row)]);
        SCOPED_TRACE(s.GetName());
        const SampleMotion& m = motions.at(s.GetName());
        const auto& cells = a.m_cells[static_cast<size_t>(row)];
        for (size_t c = 0; c < cells.size(); ++c)
            EXPECT_GE(cells[c].m_valid, 1) << "column " << c;

        // The fit carries measured onto nominal: x -> R(-turn) (x - d). In its result
        // mode 0 the shift is offset - origin = R(-turn) (origin - d) - origin.
        const CBestFit* fit = s.GetBestFit(a.m_rowFitIndex[static_cast<size_t>(row)][0]);
        ASSERT_NE(fit, nullptr);
        // The sections are measured without error: every one, the square-tailed HUB
        // too, gives its motion, and its fit leaves next to no deviation.
        double residual = 0.0;
        for (int z = 0; z < 4; ++z)
            residual = std::max({residual, std::fabs(fit->m_zoneMin[z]), std::fabs(fit->m_zoneMax[z])});
        EXPECT_LT(residual, 2e-3);
        const double lengthTol = 2e-3;
        const double angleTol = 5e-3;
        const double* o = fit->GetTransformObject()->m_origin;
        const double t = -m.turnDeg * std::numbers::pi / 180;
        const double sx = std::cos(t) * (o[0] - m.dx) - std::sin(t) * (o[1] - m.dy) - o[0];
        const double sy = std::sin(t) * (o[0] - m.dx) + std::cos(t) * (o[1] - m.dy) - o[1];
        EXPECT_NEAR(cells[0].m_actual, sx, lengthTol);
        EXPECT_NEAR(cells[1].m_actual, sy, lengthTol);
        EXPECT_NEAR(cells[2].m_actual, 2 * std::hypot(sx, sy), 2 * lengthTol);
        EXPECT_NEAR(cells[3].m_actual, -m.turnDeg, angleTol);
        EXPECT_EQ(cells[3].m_valid, 2);

        // The measured centroid is the nominal one moved; the area is kept.
        const double n[2] = {cells[4].m_nominal, cells[5].m_nominal};
        const double u = m.turnDeg * std::numbers::pi / 180;
        EXPECT_NEAR(cells[4].m_actual, std::cos(u) * n[0] - std::sin(u) * n[1] + m.dx, lengthTol);
        EXPECT_NEAR(cells[5].m_actual, std::sin(u) * n[0] + std::cos(u) * n[1] + m.dy, lengthTol);
        EXPECT_GT(cells[6].m_nominal, 0.0);
        EXPECT_NEAR(cells[6].m_actual / cells[6].m_nominal, 1.0, 1e-3);

        // Shape values as the nominal ones: a square tail's thickness, chord and TE
        // radius (the end of its camber line) as well.
        for (size_t c = 7; c < 10; ++c)
            EXPECT_NEAR(cells[c].m_actual, cells[c].m_nominal, lengthTol) << "column " << c;
    }
}

}  // namespace

}  // namespace sample_stack_cells_test
