// Stack, twist, REL and ADJ cells on sections moved by known motions (the fit
// carries measured onto nominal, so in result mode 1 the shift is minus the
// motion's shift and the twist minus its turn), the stack chord of STACKU and
// STACKV, and the centroids and areas of circles and NACA sections.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "geometry/Curve.h"
#include "tests/analysis/CellFamilyFixtures.h"

namespace stack_cells_test {

namespace {

using namespace cellfix;

// Column codes, each one more than the name before it: kStackX to kRelTwist2 run 38 to 48,
// kAdjStackX to kAdjTwist run 67 to 70, and kCentroidX to kArea run 77 to 86. The same numbers
// index m_characteristics further down.
enum {
    kStackX = 38, kStackY, kStackT, kStackU, kStackV, kTwist, kRelStackX, kRelStackY, kRelStackT, kRelTwist,
    kRelTwist2,
    kAdjStackX = 67, kAdjStackY, kAdjStackT, kAdjTwist,
    kCentroidX = 77, kCentroidY, kCentroidT, kRelCentroidX, kRelCentroidY, kRelCentroidT, kAdjCentroidX,
    kAdjCentroidY, kAdjCentroidT, kArea
};

// Shared tolerance for shifts and centroids read from a fitted transform. Twists are checked
// against 1e-4 instead.
constexpr double kFitTol = 2e-4;

TEST(StackCellsTest, StackAndTwistAreTheFitsResult)
{
    // Each move is {dx, dy, turnDeg} and gives one row. The zero move in row 2 must give zero
    // shift and zero twist in both modes.
    const std::vector<Move> moves = {{0.003, -0.004, 0.2}, {-0.05, 0.02, -0.15}, {0.0, 0.0, 0.0}};
    for (const int mode : {1, 0}) {
        SCOPED_TRACE(mode);
        // The cells are built in result mode `mode`. Mode 1 reports minus the motion's shift,
        // while mode 0 depends on the fit's rotation origin.
        auto a = MovedBlade(moves, {kStackX, kStackY, kStackT, kTwist}, mode);
        // The analysis-wide decimals are copied into the cells: 4 for the shift cells and 3 for
        // the twist, as checked below.
        a->m_angleDecimals = 3;
        a->m_decimals = 4;
        ASSERT_TRUE(a->Calculate());
        for (int row = 0; row < 3; ++row) {
            SCOPED_TRACE(row);
            const Move& m = moves[static_cast<size_t>(row)];
            double sx = -m.dx, sy = -m.dy;
            if (mode == 0) {
                // Shift = offset - origin of x -> R(-turn) (x - d): R(-turn) (origin - d) - origin.
                const double* o = FitOf(*a, row, 0)->GetTransformObject()->m_origin;
                // The fit undoes the motion, so its rotation is the negated turn, converted to
                // radians.
                const double t = -m.turnDeg * std::numbers::pi / 180;
                // The fit rotates (o - d) about the origin and subtracts o again. With a turn of 0
                // this reduces to -dx and -dy, the same as mode 1.
                sx = std::cos(t) * (o[0] - m.dx) - std::sin(t) * (o[1] - m.dy) - o[0];
                sy = std::sin(t) * (o[0] - m.dx) + std::cos(t) * (o[1] - m.dy) - o[1];
            }
            EXPECT_NEAR(CellOf(*a, row, kStackX).m_actual, sx, kFitTol);
            EXPECT_NEAR(CellOf(*a, row, kStackY).m_actual, sy, kFitTol);
            // STACKT is twice the length of the shift vector.
            EXPECT_NEAR(CellOf(*a, row, kStackT).m_actual, 2 * std::hypot(sx, sy), kFitTol);
            // The shift cells are valid with 1 and the twist with 2. The test pins both codes.
            EXPECT_EQ(CellOf(*a, row, kStackX).m_valid, 1);
            EXPECT_EQ(CellOf(*a, row, kStackX).m_decimals, 4);
            const CAnalysisCell& twist = CellOf(*a, row, kTwist);
            // A rotation's angle does not depend on its centre, so the twist is minus the turn in
            // both modes. With no tolerance set, its nominal stays 0.
            EXPECT_NEAR(twist.m_actual, -m.turnDeg, 1e-4);
            EXPECT_EQ(twist.m_valid, 2);
            EXPECT_EQ(twist.m_decimals, 3);
            EXPECT_EQ(twist.m_nominal, 0.0);
        }
        // A shift of (0.003, -0.004) is a STACKT of 0.01.
        if (mode == 1) {
            // Only mode 1 gives the plain shift. In mode 0, row 0's turn of 0.2 makes the shift
            // depend on the fit's origin.
            EXPECT_NEAR(CellOf(*a, 0, kStackT).m_actual, 0.01, kFitTol);
        }
    }
}

TEST(StackCellsTest, TwistTakesTheToleranceNominalAndRowZeroWaitsWithoutAFit)
{
    auto a = MovedBlade({{0.0, 0.0, -0.3}, {0.01, 0.0, 0.1}}, {kTwist});
    // The tolerance gives row 0's twist a nominal of 5. The twist is then nominal plus minus-turn:
    // 5 + 0.3 = 5.3.
    SetTolerance(*a, 0, kTwist, 2, -0.5, 0.5, 5.0);
    ASSERT_TRUE(a->Calculate());
    EXPECT_NEAR(CellOf(*a, 0, kTwist).m_nominal, 5.0, 1e-12);
    EXPECT_NEAR(CellOf(*a, 0, kTwist).m_actual, 5.3, 1e-4);
    // Row 1 has no tolerance, so its nominal stays 0.
    EXPECT_EQ(CellOf(*a, 1, kTwist).m_nominal, 0.0);
    // Without a fit: row 0 is an angle not yet computed, other rows plainly invalid.
    for (int row = 0; row < 2; ++row) {
        // An index of -1 in group 0 leaves the row without a fit for column 0, the only column.
        a->m_rowFitIndex[static_cast<size_t>(row)][0] = -1;
        EXPECT_FALSE(a->CalculateCell(row, 0, row, row));
        EXPECT_EQ(CellOf(*a, row, kTwist).m_valid, row == 0 ? -2 : 0);
    }
}

// The camber-line point at distance r from P, from a dense walk along the line.
std::array<double, 2> WalkToDistance(const CCurve& m, const double* P, double r, double a, double b)
{
    const int n = 200000;
    double prev[2] = {};
    m.Evaluate(prev, a, nullptr, nullptr);
    for (int i = 1; i <= n; ++i) {
        double q[2];
        m.Evaluate(q, a + (b - a) * i / n, nullptr, nullptr);
        // The product of the two signed differences is zero or negative exactly when r lies
        // between the two consecutive distances.
        if ((std::hypot(prev[0] - P[0], prev[1] - P[1]) - r) * (std::hypot(q[0] - P[0], q[1] - P[1]) - r) <= 0)
            return {q[0], q[1]};
        prev[0] = q[0];
        prev[1] = q[1];
    }
    ADD_FAILURE() << "no camber-line point at distance " << r;
    return {0, 0};
}

TEST(StackCellsTest, StackUAndVAlongTheStackChord)
{
    const Move move = {0.02, -0.01, 0.1};
    auto a = MovedBlade({move}, {kStackU, kStackV});
    CToleranceSection& t = a->m_tolerances->m_sections[0];
    // LE_CHANGE and TE_CHANGE are distances from each edge curve's reference point to a
    // camber-line station. The stack chord joins those two stations.
    t.m_leChange = 1.5;
    t.m_teChange = 2.0;
    ASSERT_TRUE(a->Calculate());

    const CSection& s = *a->m_model->GetSection(0);
    const CCurve& m = *s.GetCurve(CSection::kMeanCamber);
    double le[2], te[2];
    const CCurve* leCurve = s.GetCurve(CSection::kLeadingEdge);
    const CCurve* teCurve = s.GetCurve(CSection::kTrailingEdge);
    leCurve->Evaluate(le, leCurve->GetRefParam(), nullptr, nullptr);
    teCurve->Evaluate(te, teCurve->GetRefParam(), nullptr, nullptr);
    // e keeps both walks 0.1% of the parameter range inside the ends of the camber line.
    const double t0 = m.GetStartParam(), t1 = m.GetEndParam(), e = 0.001 * (t1 - t0);
    const auto leStation = WalkToDistance(m, le, 1.5, t0 + e, t1 - e);
    // Walking from the trailing end backwards finds the TE station nearest the trailing edge
    // first.
    const auto teStation = WalkToDistance(m, te, 2.0, t1 - e, t0 + e);
    // u is the unit vector along the stack chord, from the LE station to the TE station.
    double u[2] = {teStation[0] - leStation[0], teStation[1] - leStation[1]};
    const double len = std::hypot(u[0], u[1]);
    u[0] /= len;
    u[1] /= len;
    // s = minus the motion's shift; v = u turned a quarter counter-clockwise.
    const double sx = -move.dx, sy = -move.dy;
    EXPECT_EQ(CellOf(*a, 0, kStackU).m_valid, 1);
    // STACKU is the shift projected on u. STACKV is the shift projected on (-u[1], u[0]), giving
    // -sx·u1 + sy·u0.
    EXPECT_NEAR(CellOf(*a, 0, kStackU).m_actual, sx * u[0] + sy * u[1], kFitTol);
    EXPECT_NEAR(CellOf(*a, 0, kStackV).m_actual, -sx * u[1] + sy * u[0], kFitTol);
    // Guards that the chord runs mostly along x, so that U and V are distinct directions of the
    // section and not a degenerate pair.
    EXPECT_GT(std::fabs(u[0]), 0.5) << "a chord across the section";

    // No stack chord: LE_CHANGE or TE_CHANGE unset, or the camber line missing.
    t.m_teChange = -1e20;
    EXPECT_FALSE(a->CalculateCell(0, 0, 0, 0));
    t.m_teChange = 2.0;
    t.m_leChange = -1e20;
    EXPECT_FALSE(a->CalculateCell(0, 1, 0, 0));
    t.m_leChange = 1.5;
    // Restoring both values lets the cell succeed again. This shows the failures came only from
    // the unset inputs, before the camber line is removed.
    ASSERT_TRUE(a->CalculateCell(0, 1, 0, 0));
    a->m_model->GetSection(0)->SetCurve(CSection::kMeanCamber, nullptr);
    EXPECT_FALSE(a->CalculateCell(0, 1, 0, 0));
}

TEST(StackCellsTest, RelativeToTheRefsectRow)
{
    const std::vector<Move> moves = {{0.01, 0.02, 0.1}, {0.04, -0.01, 0.3}, {-0.02, 0.03, -0.2}};
    struct Case {
        const char* why;
        int method;  // REFZERO 0, REFDATUM 1
        const char* refName;
    } cases[] = {{"REFZERO", 0, "S2"}, {"REFDATUM", 1, "S2"}, {"no REFSECT section", 1, ""}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.why);
        const std::vector<int> codes = {kRelStackX, kRelStackY, kRelStackT, kRelTwist, kRelTwist2};
        auto a = MovedBlade(moves, codes);
        for (int code : codes)
            a->m_flavor->m_characteristics[static_cast<size_t>(code)].method = k.method;
        // "S2" names row 1, whose move is taken as the reference below.
        a->m_tolerances->m_refSectName = k.refName;
        ASSERT_TRUE(a->Calculate());
        const Move& ref = moves[1];
        for (int row = 0; row < 3; ++row) {
            SCOPED_TRACE(row);
            const Move& m = moves[static_cast<size_t>(row)];
            const bool refRow = row == 1;
            // Under REFZERO the REFSECT row has nothing to be relative to and stays invalid. Under
            // REFDATUM it is measured against the datum.
            const bool valid = *k.refName && (!refRow || k.method == 1);
            for (int code : codes)
                EXPECT_EQ(CellOf(*a, row, code).m_valid >= 1, valid) << code;
            if (!valid)
                continue;
            // The REFSECT row reports minus its own shift. Other rows report the reference shift
            // minus theirs: for row 0, dx = 0.04 - 0.01 = 0.03 and dy = -0.01 - 0.02 = -0.03, with
            // a turn of 0.3 - 0.1 = 0.2.
            const double dx = refRow ? -m.dx : ref.dx - m.dx, dy = refRow ? -m.dy : ref.dy - m.dy;
            const double turn = refRow ? -m.turnDeg : ref.turnDeg - m.turnDeg;
            EXPECT_NEAR(CellOf(*a, row, kRelStackX).m_actual, dx, kFitTol);
            EXPECT_NEAR(CellOf(*a, row, kRelStackY).m_actual, dy, kFitTol);
            EXPECT_NEAR(CellOf(*a, row, kRelStackT).m_actual, 2 * std::hypot(dx, dy), kFitTol);
            EXPECT_NEAR(CellOf(*a, row, kRelTwist).m_actual, turn, 1e-4);
            EXPECT_EQ(CellOf(*a, row, kRelTwist).m_valid, 2);
            // RELTWIST2 repeats RELTWIST exactly, hence EXPECT_EQ rather than a tolerance.
            EXPECT_EQ(CellOf(*a, row, kRelTwist2).m_actual, CellOf(*a, row, kRelTwist).m_actual);
        }
        // A tolerance that gives the nominal shifts the relative twist by it, the REFSECT row's too.
        if (k.method == 1 && *k.refName) {
            for (int row : {1, 2}) {
                // Column 3 is kRelTwist. Recalculating it after setting the tolerance shows the
                // nominal of 5 is added onto the actual, on the REFSECT row 1 too.
                SetTolerance(*a, row, kRelTwist, 2, -0.5, 0.5, 5.0);
                const double before = CellOf(*a, row, kRelTwist).m_actual;
                ASSERT_TRUE(a->CalculateCell(row, 3, row, row));
                EXPECT_EQ(CellOf(*a, row, kRelTwist).m_nominal, 5.0);
                EXPECT_NEAR(CellOf(*a, row, kRelTwist).m_actual, before + 5.0, 1e-12);
            }
        }
    }
}

TEST(StackCellsTest, AdjacentSectionsOfTheChain)
{
    // y shifts of the fit 0.01, 0.03, 0.02: the motions' shifts are their negatives.
    const std::vector<Move> moves = {{0.0, -0.01, 0.1}, {0.02, -0.03, 0.25}, {0.01, -0.02, 0.05}};
    const std::vector<int> codes = {kAdjStackX, kAdjStackY, kAdjStackT, kAdjTwist};
    for (const int method : {1, 0}) {
        // BASEDATUM measures the chain's first row against the datum. BASEZERO leaves its shift
        // invalid (0) and its twist as an angle not computed (-2).
        SCOPED_TRACE(method == 1 ? "BASEDATUM" : "BASEZERO");
        auto a = MovedBlade(moves, codes);
        for (int code : codes)
            a->m_flavor->m_characteristics[static_cast<size_t>(code)].method = method;
        ASSERT_TRUE(a->Calculate());
        EXPECT_EQ(CellOf(*a, 0, kAdjStackY).m_valid, method);
        EXPECT_EQ(CellOf(*a, 0, kAdjTwist).m_valid, method == 1 ? 2 : -2);
        if (method == 1) {
            // Row 0 under the datum: the fit's y shift is 0.01 and its twist is minus the 0.1
            // turn.
            EXPECT_NEAR(CellOf(*a, 0, kAdjStackY).m_actual, 0.01, kFitTol);
            EXPECT_NEAR(CellOf(*a, 0, kAdjTwist).m_actual, -0.1, 1e-4);
        }
        // Each row minus the previous row, in fit terms. Y gives 0.03 - 0.01 = 0.02 and 0.02 -
        // 0.03 = -0.01. X gives -0.02 - 0 and -0.01 + 0.02. The twist gives -0.25 + 0.1 = -0.15
        // and -0.05 + 0.25 = 0.2.
        EXPECT_NEAR(CellOf(*a, 1, kAdjStackY).m_actual, 0.02, kFitTol);
        EXPECT_NEAR(CellOf(*a, 2, kAdjStackY).m_actual, -0.01, kFitTol);
        EXPECT_NEAR(CellOf(*a, 1, kAdjStackX).m_actual, -0.02, kFitTol);
        EXPECT_NEAR(CellOf(*a, 2, kAdjStackX).m_actual, 0.01, kFitTol);
        EXPECT_NEAR(CellOf(*a, 2, kAdjStackT).m_actual, 2 * std::hypot(0.01, -0.01), kFitTol);
        EXPECT_NEAR(CellOf(*a, 1, kAdjTwist).m_actual, -0.15, 1e-4);
        EXPECT_NEAR(CellOf(*a, 2, kAdjTwist).m_actual, 0.2, 1e-4);
        EXPECT_EQ(CellOf(*a, 2, kAdjTwist).m_nominal, 0.0);
    }

    // Consecutive model sections only: a gap breaks the chain; a section without a
    // fit leaves the next one nothing to follow.
    auto a = MovedBlade({{0.0, -0.01, 0.0}, {0.0, -0.03, 0.0}, {0.0, -0.02, 0.0}}, {kAdjStackY});
    // With m_adjustMode 1, removing S2's record leaves S1 and S3 as rows. The count is kept in
    // step with the two records.
    a->m_tolerances->m_adjustMode = 1;
    a->m_measRecords.erase(a->m_measRecords.begin() + 1);
    a->m_sectionCount = 2;
    ASSERT_TRUE(a->Calculate());
    EXPECT_EQ(CellOf(*a, 1, kAdjStackY).m_valid, 0) << "S3 does not follow S1";
    // With m_adjustMode 0, the next row follows even across the gap: S3's 0.02 minus S1's 0.01
    // gives 0.01.
    a->m_tolerances->m_adjustMode = 0;
    ASSERT_TRUE(a->Calculate());
    EXPECT_NEAR(CellOf(*a, 1, kAdjStackY).m_actual, 0.01, kFitTol);
    // Removing row 0's fit makes its own cell fail. The following row then has no previous value
    // to subtract and fails as well.
    a->m_prevStackY = 0.0;
    a->m_rowFitIndex[0][0] = -1;
    EXPECT_FALSE(a->CalculateCell(0, 0, 0, 0));
    EXPECT_FALSE(a->CalculateCell(1, 0, 2, 2));
}

// The area and centroid of a dense polygon of the section's analytic outline.
struct Outline {
    // Signed polygon area and centroid of the sampled outline.
    double area, cx, cy;
};
// Samples the profile shape densely (20000 points a side, 2000 arc points) so the polygon comes
// close to the smooth outline. The shape parameters must describe the same section the fixture
// builds, or the comparisons below fail.
Outline AnalyticOutline(double staggerDeg)
{
    sample::ProfileShape shape;
    shape.chord = 50;
    shape.camber = 0.04;
    shape.camberPos = 0.4;
    shape.thickness = 0.12;
    shape.staggerDeg = staggerDeg;
    shape.teHalf = 0.01;
    shape.shiftX = -20.0;
    shape.shiftY = 5.0;
    shape.pointsPerSide = 20000;
    shape.arcPoints = 2000;
    const sample::Profile p = sample::MakeProfile(shape);
    double a2 = 0, mx = 0, my = 0;
    for (int i = 0; i < p.Count(); ++i) {
        // The modulo closes the polygon from the last point back to the first.
        const int j = (i + 1) % p.Count();
        // Shoelace terms. a2 sums to twice the signed area, and each centroid coordinate is its
        // weighted sum over 3·a2, which is 6A. A clockwise outline would give a negative area,
        // while the centroid keeps the right sign.
        const double cr = p.x[i] * p.y[j] - p.x[j] * p.y[i];
        a2 += cr;
        mx += (p.x[i] + p.x[j]) * cr;
        my += (p.y[i] + p.y[j]) * cr;
    }
    return {0.5 * a2, mx / (3 * a2), my / (3 * a2)};
}

TEST(CentroidCellsTest, CircleAndNacaSectionAgainstTheirAnalyticValues)
{
    const std::vector<int> codes = {kCentroidX, kCentroidY, kCentroidT, kArea};
    // A circle of radius 5 about (3, -2), measured 0.02 larger about (3.1, -1.95).
    {
        auto a = MakeAnalysis(1);
        SetCalcs(*a, {{kCentroidX, 0}, {kCentroidY, 0}, {kCentroidT, 0}, {kArea, 0}});
        for (int code : codes)
            SetTolerance(*a, 0, code, 0, -0.1, 0.1);
        // One row of four cells, so CalculateCell can fill the columns directly without running
        // Calculate.
        a->m_cells.assign(1, std::vector<CAnalysisCell>(4));
        CSection& s = *a->m_model->GetSection(0);
        s.SetProfile(CircleCurve(3.0, -2.0, 5.0));
        s.SetMeasuredProfile(CircleCurve(3.1, -1.95, 5.02));
        for (int c = 0; c < 4; ++c)
            EXPECT_TRUE(a->CalculateCell(0, c, 0, 0)) << "no fit and no reference rows needed";
        const auto& cells = a->m_cells[0];
        EXPECT_NEAR(cells[0].m_nominal, 3.0, 1e-6);
        EXPECT_NEAR(cells[0].m_actual, 3.1, 1e-6);
        EXPECT_NEAR(cells[1].m_nominal, -2.0, 1e-6);
        EXPECT_NEAR(cells[1].m_actual, -1.95, 1e-6);
        EXPECT_EQ(cells[2].m_nominal, 0.0);
        // CENTROIDT has a nominal of 0 and is twice the centroid's move: 2·hypot(0.1, 0.05) ≈
        // 0.2236. The areas are 25π and 5.02²π.
        EXPECT_NEAR(cells[2].m_actual, 2 * std::hypot(0.1, 0.05), 1e-6);
        EXPECT_NEAR(cells[3].m_nominal, std::numbers::pi * 25.0, 1e-4);
        EXPECT_NEAR(cells[3].m_actual, std::numbers::pi * 5.02 * 5.02, 1e-4);

        // Without a measured profile nothing is read from it.
        s.SetMeasuredProfile(nullptr);
        for (int c = 0; c < 4; ++c)
            EXPECT_FALSE(a->CalculateCell(0, c, 0, 0));
    }
    // A NACA section turned by 0.2 degrees and shifted.
    {
        // keep is declared before a, so the curves it holds are destroyed after the analysis that
        // points at them.
        std::vector<std::unique_ptr<CCurve>> keep;
        // A single zero move, so only the NURBS measurement below moves the section.
        auto a = MovedBlade({{}}, codes);
        const CTransform motion = Motion(0.2, 0.03, -0.02);
        MeasureWithNurbsProfile(*a->m_model->GetSection(0), motion, keep);
        ASSERT_TRUE(a->Calculate());
        const Outline o = AnalyticOutline(25.0);
        double n[2] = {o.cx, o.cy}, m[2];
        // The centroid moves rigidly with the section, so the expected measured centroid is the
        // nominal one carried through the motion.
        motion.Transform(n, 1, m);
        EXPECT_NEAR(CellOf(*a, 0, kCentroidX).m_nominal, o.cx, 2e-3);
        EXPECT_NEAR(CellOf(*a, 0, kCentroidY).m_nominal, o.cy, 2e-3);
        EXPECT_NEAR(CellOf(*a, 0, kCentroidX).m_actual, m[0], 2e-3);
        EXPECT_NEAR(CellOf(*a, 0, kCentroidY).m_actual, m[1], 2e-3);
        EXPECT_NEAR(CellOf(*a, 0, kCentroidT).m_actual, 2 * std::hypot(m[0] - o.cx, m[1] - o.cy), 2e-3);
        EXPECT_NEAR(CellOf(*a, 0, kArea).m_nominal / o.area, 1.0, 1e-3);
        EXPECT_NEAR(CellOf(*a, 0, kArea).m_actual / o.area, 1.0, 1e-3);
    }
}

TEST(CentroidCellsTest, RelativeToRefsectAndToThePreviousSection)
{
    const std::vector<Move> moves = {{0.01, 0.02, 0.1}, {0.04, -0.01, 0.3}, {-0.02, 0.03, -0.2}};
    const std::vector<int> codes = {kRelCentroidX, kRelCentroidY, kRelCentroidT, kAdjCentroidT};
    std::vector<std::unique_ptr<CCurve>> keep;
    auto a = MovedBlade(moves, codes);
    for (int i = 0; i < 3; ++i) {
        const Move& m = moves[static_cast<size_t>(i)];
        MeasureWithNurbsProfile(*a->m_model->GetSection(i), Motion(m.turnDeg, m.dx, m.dy), keep);
    }
    // "S1" makes row 0 the REFSECT row and also the first row of the ADJ chain.
    a->m_tolerances->m_refSectName = "S1";
    ASSERT_TRUE(a->Calculate());
    double n[3][2], m[3][2];
    for (int i = 0; i < 3; ++i) {
        a->m_model->GetSection(i)->GetProfile()->GetCentroid(n[i], 0, 0);
        a->m_model->GetSection(i)->GetMeasuredProfile()->GetCentroid(m[i], 0, 0);
    }
    for (int code : codes)
        EXPECT_EQ(CellOf(*a, 0, code).m_valid, 0) << "the REFSECT row and the chain's first: " << code;
    for (int row = 1; row < 3; ++row) {
        SCOPED_TRACE(row);
        // Relative values are this row's centroid minus the REFSECT centroid, taken separately for
        // nominal and for measured.
        EXPECT_NEAR(CellOf(*a, row, kRelCentroidX).m_nominal, n[row][0] - n[0][0], 1e-9);
        EXPECT_NEAR(CellOf(*a, row, kRelCentroidX).m_actual, m[row][0] - m[0][0], 1e-9);
        EXPECT_NEAR(CellOf(*a, row, kRelCentroidY).m_actual, m[row][1] - m[0][1], 1e-9);
        // RELCENTROIDT is twice the length of the measured relative offset minus the nominal
        // relative offset.
        const double rx = (m[row][0] - m[0][0]) - (n[row][0] - n[0][0]);
        const double ry = (m[row][1] - m[0][1]) - (n[row][1] - n[0][1]);
        EXPECT_NEAR(CellOf(*a, row, kRelCentroidT).m_actual, 2 * std::hypot(rx, ry), 1e-9);
        // ADJCENTROIDT alone: against the previous section in x and in y.
        const double ax = (m[row][0] - m[row - 1][0]) - (n[row][0] - n[row - 1][0]);
        const double ay = (m[row][1] - m[row - 1][1]) - (n[row][1] - n[row - 1][1]);
        EXPECT_NEAR(CellOf(*a, row, kAdjCentroidT).m_actual, 2 * std::hypot(ax, ay), 1e-9);
        EXPECT_EQ(CellOf(*a, row, kAdjCentroidT).m_nominal, 0.0);
    }
    // The REFSECT's measured centroid is cached on the analysis.
    EXPECT_NEAR(a->m_refMeaCentroid[0], m[0][0], 1e-12);

    // A REFSECT section without a measured profile gives no reference.
    a->m_model->GetSection(0)->SetMeasuredProfile(nullptr);
    // The cache is reset to the unset value so that a stale reference cannot let row 1 succeed.
    // The check below shows it stays unset.
    a->m_refNomCentroid = a->m_refMeaCentroid = {-1e20, -1e20};
    EXPECT_FALSE(a->CalculateCell(1, 0, 1, 1));
    EXPECT_LT(a->m_refNomCentroid[0], -1e19);
}

}  // namespace

}  // namespace stack_cells_test
