// Stock characteristics: the section's stock calculator made by the first stock cell
// and reused, the middle extremes spanning the edge zones while no edge stock code is
// listed, the start and end distances, the zone tolerances handed to the calculator,
// and the set-ups that leave the cells invalid.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "airfoil/MclStock.h"
#include "tests/analysis/ZoneCellFixtures.h"

namespace stock_cells_test {

namespace {

using namespace zonefix;

void SetStockParameters(CToleranceSection& t)
{
    t.m_leChange = 3.0;
    t.m_teChange = 3.0;
    t.m_minStockDist = {0.25, 1.0, 0.25};
}

// The section measured scaled about the origin: the stock then differs from zone to
// zone (scaled by 1.01 the LE holds the largest stock, by 0.99 the smallest).
CTransform Scaled(double scale)
{
    CTransform m = Motion(1.0, 0.2, -0.1);
    for (auto& row : m.m_rotation)
        for (double& v : row)
            v *= scale;
    return m;
}

TEST(StockCellsTest, MiddleExtremesSpanTheEdgeZonesUntilAnEdgeCodeIsListed)
{
    for (const double scale : {1.01, 0.99})
        for (const bool edgeCode : {false, true}) {
            SCOPED_TRACE(std::string(edgeCode ? "MAXSTOCKTE listed" : "MINSTOCK and MAXSTOCK only") + ", scale " +
                         std::to_string(scale));
            auto a = edgeCode ? FittedCells({71, 72, 76}, 0.0, Scaled(scale)) : FittedCells({71, 72}, 0.0, Scaled(scale));
            SetStockParameters(ToleranceOf(*a));
            const std::vector<bool> computed = CalculateAll(*a);
            ASSERT_TRUE(std::all_of(computed.begin(), computed.end(), [](bool b) { return b; }));
            const CMclStock* stock = SectionOf(*a).GetMclStock();
            ASSERT_NE(stock, nullptr);
            const double middleMin = stock->GetZoneMin(0), middleMax = stock->GetZoneMax(0);
            const double allMin = std::min({middleMin, stock->GetZoneMin(2), stock->GetZoneMin(3)});
            const double allMax = std::max({middleMax, stock->GetZoneMax(2), stock->GetZoneMax(3)});
            ASSERT_TRUE(scale > 1 ? allMax > middleMax : allMin < middleMin) << "an edge zone holds the extreme";
            EXPECT_DOUBLE_EQ(Cell(*a, 0).m_actual, edgeCode ? middleMin : allMin);
            EXPECT_DOUBLE_EQ(Cell(*a, 1).m_actual, edgeCode ? middleMax : allMax);
            if (edgeCode) {
                EXPECT_DOUBLE_EQ(Cell(*a, 2).m_actual, stock->GetZoneMax(3));
            }
        }
}

TEST(StockCellsTest, OneCalculatorPerSectionAndTheLastCellsToleranceInItsZone)
{
    auto a = FittedCells({73, 71, 74});
    SetStockParameters(ToleranceOf(*a));
    SetTolerance(*a, 0, 73, 0, -0.1, 0.1);
    SetTolerance(*a, 0, 71, 0, -0.3, 0.4);
    SetTolerance(*a, 0, 74, 0, -0.2, 0.3);
    ASSERT_TRUE(a->CalculateCell(0, 0, 0, 0));
    const CMclStock* stock = SectionOf(*a).GetMclStock();
    ASSERT_NE(stock, nullptr);
    // The first cell hands its tolerances to every zone.
    for (int z : {0, 2, 3}) {
        EXPECT_EQ(stock->GetMinusTolerance(z), -0.1);
        EXPECT_EQ(stock->GetPlusTolerance(z), 0.1);
    }
    const int count = stock->GetCount();
    ASSERT_TRUE(a->CalculateCell(0, 1, 0, 0));
    ASSERT_TRUE(a->CalculateCell(0, 2, 0, 0));
    EXPECT_EQ(SectionOf(*a).GetMclStock(), stock) << "made once, then reused";
    EXPECT_EQ(stock->GetCount(), count);
    EXPECT_EQ(stock->GetMinusTolerance(0), -0.3);
    EXPECT_EQ(stock->GetPlusTolerance(0), 0.4);
    EXPECT_EQ(stock->GetMinusTolerance(2), -0.2) << "the last LE cell's record";
    EXPECT_EQ(stock->GetPlusTolerance(2), 0.3);
    EXPECT_EQ(stock->GetPlusTolerance(3), 0.1) << "untouched since the first cell";
}

TEST(StockCellsTest, StartAndEndDistances)
{
    struct Case {
        const char* why;
        double leOffset10, teOffset10;
    };
    const Case cases[] = {
        {"a quarter of each edge curve's chord", ToleranceRecord::kUnset, ToleranceRecord::kUnset},
        {"LE_OFFSET10 and TE_OFFSET10 given", 1.5, 2.5},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.why);
        auto a = FittedCells({72});
        CToleranceSection& t = ToleranceOf(*a);
        SetStockParameters(t);
        t.m_leOffset[9] = k.leOffset10;
        t.m_teOffset[9] = k.teOffset10;
        ASSERT_TRUE(a->CalculateCell(0, 0, 0, 0));
        const CMclStock* stock = SectionOf(*a).GetMclStock();
        auto chord = [](const CCurve* c) {
            double p[2], q[2];
            c->Evaluate(p, c->GetStartParam(), nullptr, nullptr);
            c->Evaluate(q, c->GetEndParam(), nullptr, nullptr);
            return std::hypot(q[0] - p[0], q[1] - p[1]);
        };
        const double start = k.leOffset10 > 0 ? k.leOffset10 : 0.25 * chord(SectionOf(*a).GetCurve(CSection::kLeadingEdge));
        const double end = k.teOffset10 > 0 ? k.teOffset10 : 0.25 * chord(SectionOf(*a).GetCurve(CSection::kTrailingEdge));
        EXPECT_NEAR(stock->GetDistance(0), start, 1e-9);
        EXPECT_NEAR(stock->GetDistance(stock->GetCount() - 1), stock->GetLength() - end, 1e-9);
    }
}

TEST(StockCellsTest, SetupsThatLeaveCellsInvalid)
{
    // LE_CHANGE 0: no LE station, so the LE minimum stays unset; the middle is there.
    auto a = FittedCells({73, 71, 74});
    SetStockParameters(ToleranceOf(*a));
    ToleranceOf(*a).m_leChange = 0.0;
    EXPECT_EQ(CalculateAll(*a), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(SectionOf(*a).GetMclStock()->GetZoneMin(2), 1e20);

    // A middle station step below 0.001: no calculator, every stock cell invalid.
    auto b = FittedCells({71, 72, 73, 74, 75, 76});
    SetStockParameters(ToleranceOf(*b));
    ToleranceOf(*b).m_minStockDist[1] = 0.0005;
    EXPECT_EQ(CalculateAll(*b), std::vector<bool>(6, false));
    EXPECT_EQ(SectionOf(*b).GetMclStock(), nullptr);
    // Once the step is right, the next stock cell makes the calculator.
    ToleranceOf(*b).m_minStockDist[1] = 1.0;
    EXPECT_TRUE(b->CalculateCell(0, 0, 0, 0));
    EXPECT_NE(SectionOf(*b).GetMclStock(), nullptr);

    // Without a fit in the column's group the stations would be in the measuring frame.
    auto c = FittedCells({71});
    SetStockParameters(ToleranceOf(*c));
    c->m_flavor->m_characteristics[71].bestFit = 2;
    EXPECT_FALSE(c->CalculateCell(0, 0, 0, 0));
    EXPECT_EQ(SectionOf(*c).GetMclStock(), nullptr);
}

TEST(StockCellsTest, AnotherFitGroupReevaluatesOnlyItsEdgeZone)
{
    auto a = FittedCells({71, 73, 74}, 0.02);
    SetStockParameters(ToleranceOf(*a));
    a->m_flavor->m_characteristics[73].bestFit = 1;
    a->m_flavor->m_characteristics[74].bestFit = 1;
    a->m_flavor->m_bestFits[1].algorithm = CFlavorFile::ALG_LSQ;
    double shift[2];
    ASSERT_TRUE(a->FitGroups(0, shift, 0));
    ASSERT_NE(FitOf(*a, 0, 1), nullptr);
    ASSERT_TRUE(a->CalculateCell(0, 0, 0, 0));
    const CMclStock* stock = SectionOf(*a).GetMclStock();
    const CTransform* first = SectionOf(*a).GetBestFitTransform(a->m_rowFitIndex[0][0]);
    const CTransform* second = SectionOf(*a).GetBestFitTransform(a->m_rowFitIndex[0][1]);
    ASSERT_NE(first, second);
    EXPECT_EQ(stock->GetZoneTransform(2), first);
    ASSERT_TRUE(a->CalculateCell(0, 1, 0, 0));
    EXPECT_EQ(stock->GetZoneTransform(2), second);
    EXPECT_EQ(stock->GetZoneTransform(0), first) << "the middle keeps its stations";
    EXPECT_EQ(stock->GetZoneTransform(3), first);
    EXPECT_NEAR(Cell(*a, 1).m_actual, 0.04, 0.01);
}

TEST(StockCellsTest, SectionOffsetOutwardThroughTheDriver)
{
    // Every form and zone extreme near d, every stock near 2 d, all computed by the
    // calculation driver with its own fits. Across the curved path near the edges the
    // thickness line crosses the offset profile obliquely, so the stock there is a few
    // thousandths above 2 d.
    const double d = 0.02;
    auto a = MakeAnalysis();
    a->m_measRecords.assign(1, MeasRecord());
    a->m_measRecords[0].m_name = "S1";
    std::vector<std::pair<int, int>> calcs;
    for (int code = 51; code <= 76; ++code)
        if (code <= 60 || code >= 71) {
            calcs.push_back({code, 0});
            SetTolerance(*a, 0, code, 0, -0.1, 0.1);
        }
    SetCalcs(*a, calcs);
    SetStockParameters(ToleranceOf(*a));
    Measure(SectionOf(*a), Motion(1.0, 0.2, -0.1), d);
    a->m_flavor->m_bestFits[0].algorithm = CFlavorFile::ALG_LSQ;
    ASSERT_TRUE(a->Calculate());
    for (size_t c = 0; c < calcs.size(); ++c) {
        const int code = calcs[c].first;
        SCOPED_TRACE(code);
        const CAnalysisCell& cell = Cell(*a, static_cast<int>(c));
        EXPECT_EQ(cell.m_valid, 1);
        EXPECT_NEAR(cell.m_actual, code <= 60 ? d : 2 * d, code <= 60 ? 0.0005 : 0.008);
        EXPECT_EQ(cell.m_nominal, 0.0);
    }
    const CMclStock* stock = SectionOf(*a).GetMclStock();
    ASSERT_NE(stock, nullptr);
    ASSERT_GT(stock->GetCount(), 20);
    for (int i = 0; i < stock->GetCount(); ++i)
        EXPECT_NEAR(stock->GetStock(i), 2 * d, 0.008) << "station " << i;
}

}  // namespace

}  // namespace stock_cells_test
