// The stock list: its stations, zone labels and OUT marks, and no file left behind
// without stock; the deviation list of customer QOT: the calculator's transforms,
// the tolerance fallback, the window's last point, and the sections left out.
#include <gtest/gtest.h>

#include <cmath>

#include "airfoil/MclStock.h"
#include "airfoil/Section.h"
#include "tests/analysis/ZoneCellFixtures.h"
#include "tests/output/PointListFixtures.h"

namespace stock_lists_test {

namespace {

using listfix::Lines;
using listfix::Numbers;

// Named on use: the test folder is made when the program starts.
std::string StkPath() { return TestPath("FITGROUPS.STK"); }
std::string DevPath() { return TestPath("FITGROUPS.DEV"); }

// Multiplies every entry of the motion's rotation, so the transform is no longer a pure rotation.
CTransform Scaled(double scale)
{
    CTransform m = Motion(1.0, 0.2, -0.1);
    for (auto& row : m.m_rotation)
        for (double& v : row)
            v *= scale;
    return m;
}

// One section with its stock computed under the group-0 fit (MINSTOCK, MAXSTOCK).
std::unique_ptr<CAnalysisFile> StockBlade(const CTransform& motion)
{
    auto a = zonefix::FittedCells({71, 72}, 0.0, motion);
    // A single measurement record named S1, the name the stack file puts on its first line.
    a->m_measRecords.assign(1, MeasRecord());
    a->m_measRecords[0].m_name = "S1";
    CToleranceSection& t = zonefix::ToleranceOf(*a);
    t.m_leChange = 3.0;
    t.m_teChange = 3.0;
    t.m_minStockDist = {0.5, 2.0, 0.5};
    // Every calculation must succeed so that the group-0 fit and the stock exist.
    for (const bool computed : zonefix::CalculateAll(*a))
        EXPECT_TRUE(computed);
    EXPECT_NE(zonefix::SectionOf(*a).GetMclStock(), nullptr);
    return a;
}

TEST(StockLists, StationsWithZoneLabelsAndOutMarks)
{
    auto a = StockBlade(Scaled(1.01));
    CMclStock& stock = *zonefix::SectionOf(*a).GetMclStock();
    // The middle's plus tolerance between its extremes marks some stations out.
    stock.SetMinusTolerance(0, -0.1);
    // A plus tolerance halfway between the middle zone's extremes puts some of its stations above
    // it, so OUT appears on some lines but not all.
    stock.SetPlusTolerance(0, 0.5 * (stock.GetZoneMin(0) + stock.GetZoneMax(0)));
    stock.SetMinusTolerance(2, 0.0);
    stock.SetPlusTolerance(2, 0.2);
    // Removed first so that the file read below can only come from this run.
    std::remove(StkPath().c_str());
    a->WriteStackFile();
    const std::string text = ReadTestFile(StkPath());
    outfix::ExpectGolden(text, "stock.STK");
    const std::vector<std::string> lines = Lines(text);
    // One header line and one line per station.
    ASSERT_EQ(lines.size(), static_cast<size_t>(stock.GetCount()) + 1);
    EXPECT_EQ(lines[0], "S1 " + std::to_string(stock.GetCount()));
    int out = 0, labels[3] = {0, 0, 0};
    for (int i = 0; i < stock.GetCount(); ++i) {
        const std::string& line = lines[static_cast<size_t>(i) + 1];
        const std::vector<double> v = Numbers(line);
        ASSERT_EQ(v.size(), 4u) << line;
        EXPECT_EQ(v[0], i + 1);
        const int zone = stock.GetZone(i);
        const char* label = zone == 2 ? ", LE, " : zone == 3 ? ", TE, " : ", CV/CC, ";
        EXPECT_NE(line.find(label), std::string::npos) << line;
        ++labels[zone == 2 ? 1 : zone == 3 ? 2 : 0];
        // Stations outside LE (2) and TE (3) use the middle tolerances at index 0.
        const int tz = zone == 2 || zone == 3 ? zone : 0;
        // Compared through %f so the expected value carries the six decimals the file prints.
        EXPECT_EQ(v[2], std::stod(FormatText("%f", stock.GetMinusTolerance(tz))));
        EXPECT_EQ(v[3], std::stod(FormatText("%f", stock.GetPlusTolerance(tz))));
        // A station is out when its stock is below the minus tolerance or above the plus
        // tolerance, and only then does its line end in OUT.
        const bool isOut = v[1] < v[2] || v[1] > v[3];
        EXPECT_EQ(line.size() >= 3 && line.compare(line.size() - 3, 3, "OUT") == 0, isOut) << line;
        out += isOut;
    }
    EXPECT_GT(out, 0);
    EXPECT_LT(out, stock.GetCount());
    EXPECT_GT(labels[0], 0);
    EXPECT_GT(labels[1], 0);
    EXPECT_GT(labels[2], 0);
    // The stack file is the only file written; this customer gets no deviation list.
    EXPECT_EQ(a->m_filesWritten, std::vector<std::string>{StkPath()});
}

TEST(StockLists, NoStockFileLeftWithoutStock)
{
    // A stale list from an earlier run; without stock the write must remove it.
    WriteTestFile("FITGROUPS.STK", "S1 1\n1, LE, 0.1, -0.1, 0.1, \n");
    auto a = listfix::MeasuredBlade({{0.0, 0.0, 0.0}});
    a->WriteStackFile();
    EXPECT_FALSE(FileExists(StkPath()));
    EXPECT_TRUE(a->m_filesWritten.empty());
    EXPECT_TRUE(a->m_outputFailures.empty());
}

// A list that cannot be there is absent, whatever removing it would say: no failure.
// (A path through a plain file fails with ENOTDIR; a read-only file system with EROFS.)
TEST(StockLists, AnAbsentListIsNoFailure)
{
    // A plain file used as a folder, so no list can exist under it.
    const std::string plain = WriteTestFile("stk-plain-file", "");
    CAnalysisFile a(plain + "/PART.RPT", 0);
    a.WriteStackFile();
    EXPECT_TRUE(a.m_outputFailures.empty());
    EXPECT_TRUE(a.m_filesWritten.empty());
}

void SetZoneTolerance(CAnalysisFile& a, int code, double minus, double plus)
{
    // Tolerance records are indexed by characteristic code.
    ToleranceRecord& r = zonefix::ToleranceOf(a).m_tolerances[static_cast<size_t>(code)];
    r.m_minusTol = minus;
    r.m_plusTol = plus;
}

TEST(StockLists, DeviationListOfQotUnderTheStockTransforms)
{
    outfix::CustomerScope qot("QOT");
    auto a = StockBlade(Motion(1.0, 0.2, -0.1));
    SetZoneTolerance(*a, 53, ToleranceRecord::kUnset, ToleranceRecord::kUnset);  // CVMIN unset: CVMAX counts
    SetZoneTolerance(*a, 54, -0.02, 0.03);
    SetZoneTolerance(*a, 55, -0.04, 0.05);
    SetZoneTolerance(*a, 57, -0.06, 0.07);
    SetZoneTolerance(*a, 59, ToleranceRecord::kUnset, 0.1);  // TE: neither record qualifies
    SetZoneTolerance(*a, 60, -0.1, ToleranceRecord::kUnset);
    std::remove(DevPath().c_str());
    a->WriteStackFile();
    const std::vector<std::string> lines = Lines(ReadTestFile(DevPath()));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "S1");
    CSection& s = zonefix::SectionOf(*a);
    const CMclStock& stock = *s.GetMclStock();
    struct Zone {
        const char* label;
        int curve;
        double step, minus, plus;
    };
    // CV takes code 54's limits because code 53 is unset; LE takes code 57's. Each zone steps
    // along its curve by its own station step.
    const Zone zones[] = {{"CV", 0, stock.GetMidStep(), -0.02, 0.03},
                          {"CC", 1, stock.GetMidStep(), -0.04, 0.05},
                          {"LE", 2, stock.GetLeStep(), -0.06, 0.07}};
    size_t at = 1;
    for (const Zone& z : zones) {
        SCOPED_TRACE(z.label);
        const CCurve* curve = s.GetCurve(z.curve);
        // The sampled length over the step, truncated, gives n; lines run from 0 to n, so there
        // are n + 1, and the last lies at the curve's end.
        const int n = static_cast<int>(curve->GetSampledLength(500, curve->GetStartParam(), curve->GetEndParam()) /
                                       z.step);
        ASSERT_GT(n, 2);
        ASSERT_LE(at + static_cast<size_t>(n), lines.size());
        for (int v = 0; v <= n; ++v) {
            const std::string& line = lines[at + static_cast<size_t>(v)];
            EXPECT_EQ(line.rfind(std::to_string(v + 1) + ", " + z.label + ", ", 0), 0u) << line;
            const std::vector<double> f = Numbers(line);
            // Station number, x, y, deviation, minus limit and plus limit.
            ASSERT_EQ(f.size(), 6u) << line;
            // Measured = nominal moved, and the fit moves it back: no deviation.
            EXPECT_NEAR(f[3], 0.0, 2e-3) << line;
            EXPECT_EQ(f[4], z.minus);
            EXPECT_EQ(f[5], z.plus);
        }
        double end[2];
        curve->Evaluate(end, curve->GetEndParam(), nullptr, nullptr);
        const std::vector<double> last = Numbers(lines[at + static_cast<size_t>(n)]);
        EXPECT_NEAR(last[1], end[0], 1e-6);
        EXPECT_NEAR(last[2], end[1], 1e-6);
        // The next zone's lines start right after this zone's last station.
        at += static_cast<size_t>(n) + 1;
    }
    EXPECT_EQ(at, lines.size()) << "no TE zone";
    EXPECT_EQ(s.GetMeasuredProfile()->GetTransform(), nullptr) << "the transform is taken off again";
}

TEST(StockLists, DeviationListLeavesOutSectionsWithoutToleranceSectionAndGoesWhenEmpty)
{
    outfix::CustomerScope qot("QOT");
    auto a = StockBlade(Motion(1.0, 0.2, -0.1));
    // Renamed so that S1 no longer has a tolerance section of its own name.
    zonefix::ToleranceOf(*a).m_name = "OTHER";
    // A stale list, which must be gone once no section is left to list.
    WriteTestFile("FITGROUPS.DEV", "S1\n1, CV, 0, 0, 0, -0.1, 0.1, \n");
    a->WriteStackFile();
    EXPECT_TRUE(FileExists(StkPath()));
    EXPECT_FALSE(FileExists(DevPath()));
    EXPECT_TRUE(a->m_outputFailures.empty());
}

}  // namespace

}  // namespace stock_lists_test
