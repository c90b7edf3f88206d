// The calculation driver: rows found by name, the reference rows fitted first and
// once, their bow points by shift, bow plane or centroid, rows without a tolerance
// section left invalid, the LOT texts, and the trace line of a computed cell.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "geometry/Curve.h"
#include "tests/analysis/FitGroupFixtures.h"
#include "tests/datafiles/CaptureSink.h"

namespace calculate_test {

namespace {

using namespace fitfix;

// Rows measuring the model's sections in order, each moved a little, LSQ in group 0.
std::unique_ptr<CAnalysisFile> Measured(int sections)
{
    // Rows named S1 to Sn match the model's sections in order. Each section is moved further than
    // the one before, so every fit has a distinct shift.
    auto a = MakeAnalysis(sections);
    a->m_measRecords.assign(static_cast<size_t>(sections), MeasRecord());
    for (int i = 0; i < sections; ++i) {
        a->m_measRecords[static_cast<size_t>(i)].m_name = "S" + std::to_string(i + 1);
        Measure(*a->m_model->GetSection(i), Motion(0.5 * (i + 1), 0.1 * (i + 1), -0.05));
    }
    a->m_flavor->m_bestFits[0].algorithm = CFlavorFile::ALG_LSQ;
    return a;
}

// The crossing of the vertical line x = 0 with a curve.
std::array<double, 2> CrossAtZero(const CCurve* c)
{
    // A line through the origin along y is the line x = 0. Exactly one crossing is expected, and q
    // receives the point.
    const double p[2] = {0.0, 0.0}, d[2] = {0.0, 1.0};
    double q[3] = {}, t = 0, dist = 0;
    EXPECT_EQ(c->IntersectLine(p, d, q, 0, 0, &t, &dist, false, false), 1);
    return {q[0], q[1]};
}

TEST(CalculateTest, RootAndRefNamingOneSectionFitItOnceAndShareTheBowPoint)
{
    auto a = Measured(3);
    a->m_tolerances->m_rootSectName = "S2";
    a->m_tolerances->m_refSectName = "S2";
    a->m_tolerances->m_tipSectName = "S3";
    // With two columns, every row gets two cells and there are two column titles.
    SetCalcs(*a, {{0, 0}, {27, 0}});
    ASSERT_TRUE(a->Calculate());
    EXPECT_EQ(a->m_calculated, 1);
    EXPECT_EQ(a->m_rootRow, 1);
    EXPECT_EQ(a->m_refRow, 1);
    EXPECT_EQ(a->m_tipRow, 2);
    EXPECT_TRUE(a->m_hasRootRow && a->m_hasRefRow && a->m_hasTipRow);
    const CSection& s2 = *a->m_model->GetSection(1);
    // Root and ref name the same section, so it carries a single best fit, shared by both.
    EXPECT_EQ(s2.GetBestFitCount(), 1) << "fitted once";
    double sx, sy, angle;
    ASSERT_TRUE(FitOf(*a, 1, 0)->GetResult(sx, sy, angle, -1));
    // A shift bow point is the fit's x and y shift, placed at the section's z.
    EXPECT_EQ(a->m_rootBowPoint, (std::array<double, 3>{sx, sy, s2.GetZ()}));
    EXPECT_EQ(a->m_refBowPoint, a->m_rootBowPoint);
    EXPECT_EQ(a->m_tipBowPoint[2], a->m_model->GetSection(2)->GetZ());
    // Every row has its cells; none is computed while no family is built.
    ASSERT_EQ(a->m_cells.size(), 3u);
    for (const auto& row : a->m_cells) {
        ASSERT_EQ(row.size(), 2u);
        for (const CAnalysisCell& cell : row)
            EXPECT_EQ(cell.m_valid, 0);
    }
    EXPECT_EQ(a->m_columnTitles.size(), 2u);
}

// One record naming a section absent from the model stops the whole calculation. No cells are
// built, and the error text names the record.
TEST(CalculateTest, SectionMissingFromTheModelCalculatesNothing)
{
    auto a = Measured(2);
    SetCalcs(*a, {{27, 0}});
    a->m_measRecords[1].m_name = "S9";
    EXPECT_FALSE(a->Calculate());
    EXPECT_EQ(a->m_calculated, 0);
    EXPECT_TRUE(a->m_cells.empty());
    EXPECT_NE(a->GetErrorText().find("S9"), std::string::npos) << a->GetErrorText();
}

TEST(CalculateTest, RowWithoutToleranceSectionKeepsResetCells)
{
    auto a = Measured(2);
    // Dropping the first tolerance section leaves row 0 without one; row 1 still has its own.
    a->m_tolerances->m_sections.erase(a->m_tolerances->m_sections.begin());
    SetCalcs(*a, {{27, 0}});
    CaptureSink sink;
    ASSERT_TRUE(a->Calculate());
    EXPECT_TRUE(sink.shown.empty()) << "skipped without a message";
    EXPECT_EQ(a->m_cells[0][0].m_valid, 0);
    EXPECT_GE(a->m_rowFitIndex[1][0], 0) << "the other row is fitted";
}

// BOWX asks for CONVEX and BOWY for CONCAVE with DLB (2 and 4 + 1). The root bow point lands on
// the side-B crossing of x = 0, which shows that the later column's side wins. Side A crosses more
// than 1 away.
TEST(CalculateTest, TheLaterBowColumnDecidesTheSide)
{
    auto a = Measured(1);
    a->m_tolerances->m_rootSectName = "S1";
    a->m_tolerances->m_bowPlaneAngle = 90;  // the line x = 0
    // BOWX CONVEX (2), then BOWY CONCAVE (4) with DLB (1).
    SetCalcs(*a, {{0, 0}, {1, 0}});
    a->m_flavor->m_characteristics[0].method = 2;
    a->m_flavor->m_characteristics[1].method = 5;
    ASSERT_TRUE(a->Calculate());
    const CSection& s = *a->m_model->GetSection(0);
    const auto mea = CrossAtZero(s.GetMeasuredCurve(CSection::kSideB));
    const auto nom = CrossAtZero(s.GetCurve(CSection::kSideB));
    EXPECT_NEAR(a->m_rootBowPoint[0], mea[0], 1e-9);
    EXPECT_NEAR(a->m_rootBowPoint[1], mea[1], 1e-9);
    EXPECT_NEAR(a->m_rootNomBowPoint[1], nom[1], 1e-9);
    EXPECT_GT(std::fabs(CrossAtZero(s.GetMeasuredCurve(CSection::kSideA))[1] - mea[1]), 1.0);

    // A plane that misses the section leaves the bow points unset.
    a->m_tolerances->m_bowPlaneY = 500;
    ASSERT_TRUE(a->Calculate());
    EXPECT_LT(a->m_rootBowPoint[0], -1e19);
    EXPECT_LT(a->m_rootNomBowPoint[0], -1e19);
}

TEST(CalculateTest, CentroidBowIsTheDifferenceOfTheProfileCentroids)
{
    auto a = Measured(1);
    a->m_tolerances->m_refSectName = "S1";
    SetCalcs(*a, {{2, 0}});
    // Method 6 makes the bow point the measured profile's centroid minus the nominal profile's
    // centroid.
    a->m_flavor->m_characteristics[2].method = 6;
    ASSERT_TRUE(a->Calculate());
    const CSection& s = *a->m_model->GetSection(0);
    double cm[2], cn[2];
    s.GetMeasuredProfile()->GetCentroid(cm, 0, 0);
    s.GetProfile()->GetCentroid(cn, 0, 0);
    EXPECT_NEAR(a->m_refBowPoint[0], cm[0] - cn[0], 1e-12);
    EXPECT_NEAR(a->m_refBowPoint[1], cm[1] - cn[1], 1e-12);
}

TEST(CalculateTest, LotTextsWithoutMirvaneAreDropped)
{
    // Without the plot program flag, message 10182 is shown and the LOT texts are dropped, with
    // indices of -1. With the flag, LOTID is found at index 0 and LOTSIZE at index 4.
    for (const bool mirvane : {false, true}) {
        SCOPED_TRACE(mirvane ? "with MIRVANE" : "without MIRVANE");
        auto a = Measured(1);
        a->m_textKeys = {"LOTID", "OPERATOR", "LOTSEQ", "LOTTOTAL", "LOTSIZE"};
        a->m_textValues = {"A7", "me", "1", "3", "40"};
        a->m_tolerances->m_plotProgram = mirvane;
        CaptureSink sink;
        ASSERT_TRUE(a->Calculate());
        EXPECT_EQ(sink.Has(10182), !mirvane);
        EXPECT_EQ(a->m_lotIdIndex, mirvane ? 0 : -1);
        EXPECT_EQ(a->m_lotSizeIndex, mirvane ? 4 : -1);
    }
}

TEST(CalculateTest, TraceLineForms)
{
    CAnalysisCell cell;
    cell.m_actual = 1.25;
    cell.m_nominal = 1.2;
    cell.m_minusTol = -0.1;
    cell.m_plusTol = 0.1;
    // The S band is nominal plus each tolerance: 1.1 to 1.3. P is the deviation over the plus
    // tolerance: (1.25 - 1.2) / 0.1 = 50 %.
    EXPECT_EQ(FormatCellTrace("S1", "MAXTHK", cell),
              "S1    MAXTHK  A  1.2500 N  1.2000 T -0.1000  0.1000 S  1.1000  1.3000 P 50 %");
    cell.m_minusTol = 0.0;
    cell.m_plusTol = 0.0;
    // With both tolerances zero there is no band to scale by, and "Bad Zone" replaces the percent.
    EXPECT_EQ(FormatCellTrace("S1", "MAXTHK", cell),
              "S1    MAXTHK  A  1.2500 N  1.2000 T  0.0000  0.0000 S  1.2000  1.2000 Bad Zone");
}

}  // namespace

}  // namespace calculate_test
