// The camber-line file (title twice around the TEXT pairs, 102 lines per block, 0, 0
// where an edge search or a camber line fails) and the best-fit file (the fit's two
// result forms, rows without a group-0 fit left out).
#include <gtest/gtest.h>

#include <cmath>

#include "airfoil/Section.h"
#include "geometry/BestFit.h"
#include "tests/datafiles/CaptureSink.h"
#include "tests/output/PointListFixtures.h"

namespace camber_files_test {

namespace {

using listfix::Lines;
using listfix::MeasuredBlade;
using listfix::Numbers;

// Named on use: the test folder is made when the program starts.
std::string MclPath() { return TestPath("FITGROUPS.MCL"); }
std::string BftPath() { return TestPath("FITGROUPS.BFT"); }

std::vector<std::string> WriteMcl(CAnalysisFile& a)
{
    std::remove(MclPath().c_str());
    a.WriteMclFile();
    return Lines(ReadTestFile(MclPath()));
}

TEST(CamberFiles, TitleTwiceAnd102LinesPerBlock)
{
    auto a = MeasuredBlade({{0.1, 0.0, 0.5}, {0.0, 0.2, 0.0}});
    a->m_measRecords[0].m_lePoint = {1.5, 2.5};
    a->m_measRecords[0].m_tePoint = {40.25, -3.5};
    const std::vector<std::string> lines = WriteMcl(*a);
    outfix::ExpectGolden(ReadTestFile(MclPath()), "camber.MCL");
    const std::string title = "Part = P-100    17 Jul 2024 14:30";
    ASSERT_EQ(lines.size(), 5u + 4 * 103);
    EXPECT_EQ(lines[0], title);
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], title);
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4], "NUMSECT 2");
    EXPECT_EQ(lines[5], "S1 NOMINAL 102");
    EXPECT_EQ(lines[108], "S1 MEASURED 102");
    EXPECT_EQ(lines[109], "1.500000, 2.500000, 0.000000");
    EXPECT_EQ(lines[210], "40.250000, -3.500000, 0.000000");
    EXPECT_EQ(lines[211], "S2 NOMINAL 102");
    // A record without measured edge points gives 0, 0, not the unset value.
    EXPECT_EQ(lines[314], "S2 MEASURED 102");
    EXPECT_EQ(lines[315], "0.000000, 0.000000, 10.000000");
    // The nominal run is framed by the nominal edge points and ends on the camber line's end.
    const CSection& s = *a->m_model->GetSection(0);
    double le[2], te[2], end[2];
    ASSERT_TRUE(s.FindEdgePoints(0, le, te, nullptr, nullptr, nullptr, nullptr));
    const CCurve* mcl = s.GetCurve(CSection::kMeanCamber);
    mcl->Evaluate(end, mcl->GetEndParam(), nullptr, nullptr);
    EXPECT_EQ(lines[6], FormatText("%f, %f, %f", le[0], le[1], 0.0));
    EXPECT_EQ(lines[106], FormatText("%f, %f, %f", end[0], end[1], 0.0));
    EXPECT_EQ(lines[107], FormatText("%f, %f, %f", te[0], te[1], 0.0));
}

TEST(CamberFiles, TextPairsBetweenTheTitles)
{
    auto a = MeasuredBlade({{0.0, 0.0, 0.0}});
    a->m_textKeys = {"OPERATOR", "LOTID"};
    a->m_textValues = {"SAMPLE", "L001"};
    a->m_textCount = 2;
    const std::vector<std::string> lines = WriteMcl(*a);
    ASSERT_GT(lines.size(), 6u);
    EXPECT_EQ(lines[2], "OPERATOR             = SAMPLE");
    EXPECT_EQ(lines[3], "LOTID                = L001");
    EXPECT_EQ(lines[4], lines[0]);
    EXPECT_EQ(lines[6], "NUMSECT 1");
}

TEST(CamberFiles, FailedEdgeSearchAndMissingCamberLineWriteZeros)
{
    struct Case {
        const char* why;
        int curve;        // the nominal curve taken away
        bool edgesZero;   // first and last nominal lines 0, 0
        bool camberZero;  // the 100 nominal and measured camber lines 0, 0
    };
    const Case cases[] = {{"no LE curve: the edge search fails", CSection::kLeadingEdge, true, false},
                          {"no camber line", CSection::kMeanCamber, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CaptureSink sink;
        auto a = MeasuredBlade({{0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}});
        CSection& s = *a->m_model->GetSection(1);
        // The fixture's measured camber line is the nominal one moved: it goes first.
        if (c.camberZero)
            s.SetMeasuredCurve(CSection::kMeanCamber, nullptr);
        s.SetCurve(c.curve, nullptr);
        const std::vector<std::string> lines = WriteMcl(*a);
        ASSERT_EQ(lines.size(), 5u + 4 * 103) << "every block keeps its 102 lines";
        const size_t block = 211;  // S2 NOMINAL
        EXPECT_EQ(lines[block], "S2 NOMINAL 102");
        const std::string zero = "0.000000, 0.000000, 10.000000";
        EXPECT_EQ(lines[block + 1] == zero, c.edgesZero);
        EXPECT_EQ(lines[block + 102] == zero, c.edgesZero);
        for (size_t i = block + 2; i < block + 102; ++i) {
            EXPECT_EQ(lines[i] == zero, c.camberZero) << i;
            EXPECT_EQ(lines[i + 103] == zero, c.camberZero) << i + 103;
        }
        EXPECT_EQ(lines[block + 103], "S2 MEASURED 102");
        EXPECT_NE(lines[7], "0.000000, 0.000000, 0.000000") << "S1 is whole";
        EXPECT_EQ(sink.Has(10985), c.camberZero);
        EXPECT_EQ(sink.Has(10986), c.camberZero);
    }
}

TEST(CamberFiles, BestFitLinesGiveTheFitsShiftAndRotation)
{
    const std::vector<cellfix::Move> moves = {{0.03, -0.04, 0.2}, {-0.05, 0.02, -0.15}, {0.01, 0.01, 0.1}};
    auto a = MeasuredBlade(moves, 300);
    listfix::FitRows(*a);
    a->m_rowFitIndex[1][0] = -1;  // S2 made no group-0 fit
    std::remove(BftPath().c_str());
    a->WriteBestFitFile();
    const std::vector<std::string> lines = Lines(ReadTestFile(BftPath()));
    ASSERT_EQ(lines.size(), 6u);
    for (const int row : {0, 2}) {
        SCOPED_TRACE(row);
        const size_t at = row == 0 ? 0 : 3;
        const std::string name = "S" + std::to_string(row + 1) + " ";
        ASSERT_EQ(lines[at].rfind(name, 0), 0u);
        ASSERT_EQ(lines[at + 1].rfind(name, 0), 0u);
        EXPECT_EQ(lines[at + 2], "");
        const cellfix::Move& m = moves[static_cast<size_t>(row)];
        const std::vector<double> mode1 = Numbers(lines[at]);
        ASSERT_EQ(mode1.size(), 3u);
        EXPECT_NEAR(mode1[0], -m.dx, 2e-4);
        EXPECT_NEAR(mode1[1], -m.dy, 2e-4);
        EXPECT_NEAR(mode1[2], -m.turnDeg, 1e-4);
        double x, y, angle;
        ASSERT_TRUE(fitfix::FitOf(*a, row, 0)->GetResult(x, y, angle, 0));
        EXPECT_EQ(lines[at + 1], name + FormatText("%f %f %f", x, y, angle));
    }
}

}  // namespace

}  // namespace camber_files_test
