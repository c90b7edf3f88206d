// Bow cells: the row's bow point against the root-tip line, by the ZERO/DLB and
// side options, on moved sections and on bow points set directly; contour cells:
// the zone range of the fit, none on a PARTIAL end.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "tests/analysis/CellFamilyFixtures.h"

namespace bow_contour_cells_test {

namespace {

using namespace cellfix;

enum { kBowX = 0, kBowY = 1, kBowT = 2, kLeCont = 3, kTeCont = 4, kCvCont = 5, kCcCont = 6 };

// With the root section shifted 0.01 in x and the tip 0.03, a middle shift of 0.02 lies on the
// root-tip line and gives no bow. A shift of 0.04 lies 0.02 past the line and is expected as a bow
// of -0.02.
TEST(BowCellsTest, LinearLeanHasNoBowAndACurvedOneItsKnownBow)
{
    struct Case {
        const char* why;
        double dx2;           // x shift of the middle section (root 0.01, tip 0.03)
        double middleBowX;    // minus the shift off the line: the fit reports minus the motion
    } cases[] = {
        {"linear lean", 0.02, 0.0},
        {"curved lean", 0.04, -0.02},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.why);
        // Each triple moves one of the three sections, root first; only the three bow codes are
        // given as cells.
        auto a = MovedBlade({{0.01, 0.005, 0.1}, {k.dx2, 0.005, -0.2}, {0.03, 0.005, 0.3}}, {kBowX, kBowY, kBowT});
        for (int code : {kBowX, kBowY, kBowT})
            a->m_flavor->m_characteristics[static_cast<size_t>(code)].method = 1;  // DLB
        // The root and tip rows are picked by section name, so rows 0 and 2 span the line the
        // middle row is measured against.
        a->m_tolerances->m_rootSectName = "S1";
        a->m_tolerances->m_tipSectName = "S3";
        ASSERT_TRUE(a->Calculate());
        const double tol = 2e-4;
        // Root with DLB: its own shift; tip: the tip's shift minus the root's.
        EXPECT_NEAR(CellOf(*a, 0, kBowX).m_actual, -0.01, tol);
        EXPECT_NEAR(CellOf(*a, 0, kBowY).m_actual, -0.005, tol);
        // BOWT is twice the length of the x and y bows: 2 * hypot(0.01, 0.005) = 0.02236 at the
        // root.
        EXPECT_NEAR(CellOf(*a, 0, kBowT).m_actual, 2 * std::hypot(0.01, 0.005), tol);
        EXPECT_NEAR(CellOf(*a, 2, kBowX).m_actual, -0.02, tol);
        // The tip shares the root's y shift of 0.005, so its y difference is zero and BOWT is 2 *
        // |-0.02| = 0.04.
        EXPECT_NEAR(CellOf(*a, 2, kBowT).m_actual, 0.04, tol);
        EXPECT_NEAR(CellOf(*a, 1, kBowX).m_actual, k.middleBowX, tol);
        EXPECT_NEAR(CellOf(*a, 1, kBowY).m_actual, 0.0, tol);
        // The middle row's y bow is zero, so its BOWT is twice its x bow alone.
        EXPECT_NEAR(CellOf(*a, 1, kBowT).m_actual, 2 * std::fabs(k.middleBowX), tol);
        for (int row = 0; row < 3; ++row)
            for (int code : {kBowX, kBowY, kBowT}) {
                // Whatever the lean, every bow cell is valid and none has a nominal other than
                // zero.
                EXPECT_EQ(CellOf(*a, row, code).m_valid, 1);
                EXPECT_EQ(CellOf(*a, row, code).m_nominal, 0.0);
            }
    }
}

// Three rows S1 (z 0), S2 (z 10), S3 (z 20) with the bow points set directly.
TEST(BowCellsTest, OptionsAndReferenceRowsOnGivenBowPoints)
{
    using P = std::array<double, 3>;
    struct Case {
        const char* why;
        int code, method, row;
        P root, tip, rowPoint;
        P rootNom, tipNom, rowNom;  // with a side option
        bool hasTip;
        int valid;
        double nominal, actual;
    };
    // All coordinates at -1e20 mark a bow point as unset.
    const P none = {-1e20, -1e20, -1e20};
    // Worked numbers: with the root at (0, 0, 0) and the tip at (0.04, 0, 40), the line passes x
    // 0.01 at z 10, so a row at x 0.02 has an x bow of 0.01. On the CONVEX cases the nominal line
    // gives 2.0 at z 10 against a nominal row at 2.2, so the nominal is 0.2. The measured line
    // also gives 2.0 against 2.5, so the actual is 0.5. A side DLB tip gives 2.9 - 1.1 = 1.8
    // nominal and 3.0 - 1.0 = 2.0 actual. Root and tip at one height leave no line to interpolate,
    // so the cell is invalid.
    const Case cases[] = {
        {"root ZERO", kBowX, 0, 0, {0.02, 0.01, 0}, {0.04, 0.03, 20}, none, none, none, none, true, 1, 0, 0},
        {"root ZERO BOWT", kBowT, 0, 0, {0.02, 0.01, 0}, {0.04, 0.03, 20}, none, none, none, none, true, 1, 0, 0},
        {"tip ZERO", kBowY, 0, 2, {0.02, 0.01, 0}, {0.04, 0.03, 20}, none, none, none, none, true, 1, 0, 0},
        {"tip DLB STACK", kBowY, 1, 2, {0.02, 0.01, 0}, {0.04, 0.03, 20}, none, none, none, none, true, 1, 0, 0.02},
        {"middle on the line", kBowX, 0, 1, {0.02, 0.01, 0}, {0.04, 0.03, 20}, {0.03, 0.02, 10}, none, none, none, true,
         1, 0, 0},
        {"BOWT 0.01 off the line", kBowT, 0, 1, {0.0, 0.0, 0}, {0.04, 0.0, 20}, {0.02, 0.01, 10}, none, none, none,
         true, 1, 0, 0.02},
        {"quarter height", kBowX, 0, 1, {0.0, 0.0, 0}, {0.04, 0.0, 40}, {0.02, 0.0, 10}, none, none, none, true, 1, 0,
         0.01},
        {"CENTROID counts as STACK", kBowT, 6, 1, {0.0, 0.0, 0}, {0.04, 0.0, 40}, {0.02, 0.01, 10}, {0, 0, 0},
         {0, 0, 40}, {0, 0, 10}, true, 1, 0, 2 * std::hypot(0.01, 0.01)},
        {"no tip row: root still valid", kBowX, 1, 0, {0.02, 0.01, 0}, none, none, none, none, none, false, 1, 0, 0.02},
        {"no tip row: middle invalid", kBowX, 0, 1, {0.02, 0.01, 0}, none, {0.03, 0.02, 10}, none, none, none, false,
         0, 0, 0},
        {"no tip row: tip invalid", kBowX, 1, 2, {0.02, 0.01, 0}, none, none, none, none, none, false, 0, 0, 0},
        {"root and tip at one height", kBowX, 0, 1, {0.0, 0.0, 5}, {0.04, 0.0, 5}, {0.02, 0.01, 10}, none, none,
         none, true, 0, 0, 0},
        // CONVEX (2): values along the bow plane, the line y = 0 here.
        {"side: middle against both lines", kBowX, 2, 1, {1.0, 0, 0}, {3.0, 0, 20}, {2.5, 0, 10}, {1.1, 0, 0},
         {2.9, 0, 20}, {2.2, 0, 10}, true, 1, 0.2, 0.5},
        {"side DLB: tip nominal difference", kBowX, 3, 2, {1.0, 0, 0}, {3.0, 0, 20}, none, {1.1, 0, 0},
         {2.9, 0, 20}, none, true, 1, 1.8, 2.0},
        {"side DLB: root nominal", kBowX, 3, 0, {1.0, 0, 0}, {3.0, 0, 20}, none, {1.1, 0, 0}, none, none, true, 1,
         1.1, 1.0},
        {"side BOWT along the plane", kBowT, 2, 1, {1.0, 0, 0}, {3.0, 0, 20}, {2.5, 7, 10}, {1.1, 0, 0},
         {2.9, 0, 20}, {2.2, 0, 10}, true, 1, 0.2, 0.5},
        {"side: a plane that missed the row", kBowX, 2, 1, {1.0, 0, 0}, {3.0, 0, 20}, none, {1.1, 0, 0},
         {2.9, 0, 20}, none, true, 0, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.why);
        // The state that Calculate would otherwise leave is set by hand: one column with a
        // tolerance of -0.1 to 0.1, rows 0 and 2 as root and tip, a fit on the row, and the three
        // bow points with their nominals.
        auto a = MakeAnalysis(3);
        SetCalcs(*a, {{k.code, 0}});
        SetTolerance(*a, k.row, k.code, 0, -0.1, 0.1);
        a->m_flavor->m_characteristics[static_cast<size_t>(k.code)].method = k.method;
        a->m_cells.assign(3, std::vector<CAnalysisCell>(1));
        a->m_rootSection = 0;
        a->m_tipSection = 2;
        a->m_hasRootRow = 1;
        a->m_hasTipRow = k.hasTip ? 1 : 0;
        a->m_rowHasFit = 1;
        a->m_rootBowPoint = k.root;
        a->m_tipBowPoint = k.tip;
        a->m_rowBowPoint = k.rowPoint;
        a->m_rootNomBowPoint = k.rootNom;
        a->m_tipNomBowPoint = k.tipNom;
        a->m_rowNomBowPoint = k.rowNom;
        // CalculateCell returns true just when it leaves the cell valid.
        EXPECT_EQ(a->CalculateCell(k.row, 0, k.row, k.row), k.valid == 1);
        const CAnalysisCell& cell = a->m_cells[static_cast<size_t>(k.row)][0];
        EXPECT_EQ(cell.m_valid, k.valid);
        if (k.valid) {
            EXPECT_NEAR(cell.m_nominal, k.nominal, 1e-12);
            EXPECT_NEAR(cell.m_actual, k.actual, 1e-12);
        }
    }
}

// Each contour code reads the range of one zone of the fit, max minus min. CVCONT uses zone 0:
// 0.03 - (-0.02) = 0.05. CCCONT uses zone 1: 0.04. LECONT uses zone 2: 0.01. TECONT uses zone 3:
// 0.005 - (-0.015) = 0.02. A nose or tail of type 2 (PARTIAL) voids only the contour at that end.
TEST(ContourCellsTest, ZoneRangeAndPartialEnds)
{
    struct Case {
        const char* why;
        int code;
        int nose, tail;
        bool fit;
        int valid;
        double actual;
    } cases[] = {
        {"CVCONT of -0.02 .. 0.03", kCvCont, 0, 0, true, 1, 0.05},
        {"CCCONT", kCcCont, 0, 0, true, 1, 0.04},
        {"LECONT", kLeCont, 0, 2, true, 1, 0.01},
        {"TECONT", kTeCont, 2, 0, true, 1, 0.02},
        {"LECONT on a PARTIAL nose", kLeCont, 2, 0, true, 0, 0},
        {"TECONT on a PARTIAL tail", kTeCont, 0, 2, true, 0, 0},
        {"no fit in the group", kCvCont, 0, 0, false, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.why);
        auto a = MakeAnalysis(1);
        SetCalcs(*a, {{k.code, 0}});
        SetTolerance(*a, 0, k.code, 0, -0.1, 0.1);
        a->m_cells.assign(1, std::vector<CAnalysisCell>(1));
        CSection& s = *a->m_model->GetSection(0);
        s.SetNoseType(k.nose);
        s.SetTailType(k.tail);
        // A fit must exist for the group. The LSQ fit runs first, then its zone limits are
        // overwritten so the ranges are known.
        if (k.fit) {
            Measure(s, Motion(0.1, 0.01, 0.0));
            a->m_flavor->m_bestFits[0].algorithm = CFlavorFile::ALG_LSQ;
            double shift[2];
            ASSERT_TRUE(a->FitGroups(0, shift, 0));
            CBestFit* fit = FitOf(*a, 0, 0);
            const double lo[4] = {-0.02, -0.01, 0.0, -0.015}, hi[4] = {0.03, 0.03, 0.01, 0.005};
            for (int z = 0; z < 4; ++z) {
                fit->m_zoneMin[z] = lo[z];
                fit->m_zoneMax[z] = hi[z];
            }
        }
        EXPECT_EQ(a->CalculateCell(0, 0, 0, 0), k.valid == 1);
        const CAnalysisCell& cell = a->m_cells[0][0];
        EXPECT_EQ(cell.m_valid, k.valid);
        if (k.valid) {
            EXPECT_NEAR(cell.m_actual, k.actual, 1e-12);
            EXPECT_EQ(cell.m_nominal, 0.0);
        }
    }
}

}  // namespace

}  // namespace bow_contour_cells_test
