// The fit groups of a row: every recipe fit code carries a known rigid motion of
// the measured section back, the groups are fitted once, their limit zones come
// from the contour and form tolerances, and the CLSQ and two-point set-ups turn
// tolerances into modes, limits and stations.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "geometry/Settings.h"
#include "tests/analysis/FitGroupFixtures.h"
#include "tests/datafiles/CaptureSink.h"

namespace fit_groups_test {

namespace {

using namespace fitfix;

// Holds the global CustomerID at a given value for the life of one scope. The constructor copies
// the old value into m_saved before it assigns, and the destructor writes that copy back, so a
// case that needs "QOR" leaves the id as it was for later code. Copying is deleted so the restore
// runs exactly once.
class CustomerScope {
public:
    explicit CustomerScope(const std::string& id) : m_saved(CustomerID) { CustomerID = id; }
    ~CustomerScope() { CustomerID = m_saved; }
    CustomerScope(const CustomerScope&) = delete;
    CustomerScope& operator=(const CustomerScope&) = delete;

private:
    std::string m_saved;
};

// Sets the Sorvi AngleFormat setting for one scope. The destructor always writes 1, not whatever
// was set before, so every test after it sees format 1.
class AngleFormatScope {
public:
    explicit AngleFormatScope(int value) { SetSettingInt("Sorvi", "AngleFormat", value); }
    ~AngleFormatScope() { SetSettingInt("Sorvi", "AngleFormat", 1); }
    AngleFormatScope(const AngleFormatScope&) = delete;
    AngleFormatScope& operator=(const AngleFormatScope&) = delete;
};

// How a fit-code case is judged: kExact needs the fit to undo the motion within 1e-3 at every
// nominal point; kAngleOnly checks only that the fitted angle is the motion's angle negated;
// kUnmoved needs a zero angle and shift; kCloser adds no check in the switch.
enum Check { kExact, kAngleOnly, kUnmoved, kCloser };

struct CodeCase {
    const char* why;
    int code;
    // A fit that undoes this motion reports -angle as its angle, which is what kAngleOnly
    // compares.
    double angle, dx, dy;  // the motion
    Check check;
};

// PELZAN and 2POINT_FORGE get a pure turn with no shift. PELZAN turns about the origin, and FORGE
// may slide along its stations, so only its angle is compared.
const CodeCase kCodeCases[] = {
    {"NONE leaves the points where they are", CFlavorFile::ALG_NONE, 2.0, 0.4, -0.3, kUnmoved},
    {"LSQ", CFlavorFile::ALG_LSQ, 2.0, 0.4, -0.3, kExact},
    {"CLSQ without bands", CFlavorFile::ALG_CLSQ, 2.0, 0.4, -0.3, kExact},
    {"2POINT", CFlavorFile::ALG_2POINT, 2.0, 0.4, -0.3, kExact},
    {"2POINT_TAIL", CFlavorFile::ALG_2POINT_TAIL, 2.0, 0.4, -0.3, kExact},
    {"VECTOR", CFlavorFile::ALG_VECTOR, 2.0, 0.4, -0.3, kExact},
    {"DAVUREZOZ", CFlavorFile::ALG_DAVUREZOZ, 2.0, 0.4, -0.3, kExact},
    {"LEARC", CFlavorFile::ALG_LEARC, 2.0, 0.4, -0.3, kExact},
    {"PELZAN turns about the origin", CFlavorFile::ALG_PELZAN, 1.0, 0.0, 0.0, kExact},
    {"MINMAX", CFlavorFile::ALG_MINMAX, 2.0, 0.4, -0.3, kExact},
    {"2POINT_FORGE turns back, may slide along its stations", CFlavorFile::ALG_2POINT_FORGE, 1.0, 0.0, 0.0,
     kAngleOnly},
};

// Each case builds a fresh analysis, so no fit of an earlier case is left on the section. Group 0
// is always fitted, which is why only m_bestFits[0] is set.
TEST(FitGroupsTest, EveryFitCodeCarriesTheMotionBack)
{
    for (const CodeCase& c : kCodeCases) {
        SCOPED_TRACE(c.why);
        auto a = MakeAnalysis();
        CSection& s = *a->m_model->GetSection(0);
        const CTransform motion = Motion(c.angle, c.dx, c.dy);
        Measure(s, motion);
        FlavorBestFit& setup = a->m_flavor->m_bestFits[0];
        setup.algorithm = c.code;
        // MINMAX gets 30 iterations and the other codes 5.
        setup.maxIters = c.code == CFlavorFile::ALG_MINMAX ? 30 : 5;
        // The shift is seeded with 99 so the check below shows FitGroups wrote it. It must equal
        // group 0's result in result mode 0.
        double shift[2] = {99, 99};
        ASSERT_TRUE(a->FitGroups(0, shift, 0));
        const CBestFit* fit = FitOf(*a, 0, 0);
        ASSERT_NE(fit, nullptr);
        // MotionError applies the motion and then the fit to each nominal point. A small worst
        // distance means the fit carried the motion back.
        const double error = MotionError(*fit->GetTransformObject(), motion, s);
        double sx, sy, angle;
        ASSERT_TRUE(fit->GetResult(sx, sy, angle, 0));
        EXPECT_EQ(shift[0], sx);
        EXPECT_EQ(shift[1], sy);
        switch (c.check) {
        case kExact:
            EXPECT_LT(error, 1e-3);
            break;
        case kAngleOnly:
            EXPECT_NEAR(angle, -c.angle, 1e-6);
            break;
        case kUnmoved:
            EXPECT_EQ(angle, 0.0);
            EXPECT_EQ(sx, 0.0);
            EXPECT_EQ(sy, 0.0);
            break;
        case kCloser:
            break;
        }
    }
}

// ALG_CUSTOM fits only while CustomerID is "QOR". Under any other id it is refused with warning
// 10961.
TEST(FitGroupsTest, CustomFitRunsForQorOnlyAndOtherwiseWarnsNamingTheGroup)
{
    const CTransform motion = Motion(0.3, 0.04, -0.03);
    {
        CustomerScope qor("QOR");
        auto a = MakeAnalysis();
        CSection& s = *a->m_model->GetSection(0);
        Measure(s, motion);
        a->m_flavor->m_bestFits[0].algorithm = CFlavorFile::ALG_CUSTOM;
        double shift[2];
        // The first block runs under the QOR scope. The custom fit's error must be under half the
        // error of CTransform(2), kept as the unfitted baseline.
        ASSERT_TRUE(a->FitGroups(0, shift, 0));
        // The line fits of the sides come close, not exact.
        const double unfitted = MotionError(CTransform(2), motion, s);
        EXPECT_LT(MotionError(*FitOf(*a, 0, 0)->GetTransformObject(), motion, s), 0.5 * unfitted);
    }
    // The sink is made after the QOR scope has ended, so the customer id is back to its saved
    // value and the custom group fails.
    CaptureSink sink;
    for (int group : {0, 3}) {
        SCOPED_TRACE(group);
        auto a = MakeAnalysis();
        Measure(*a->m_model->GetSection(0), motion);
        a->m_flavor->m_bestFits[static_cast<size_t>(group)].algorithm = CFlavorFile::ALG_CUSTOM;
        a->m_flavor->m_bestFits[5].algorithm = CFlavorFile::ALG_LSQ;
        // Characteristic 7 puts the custom group in use, and 8 puts the LSQ group 5 in use. This
        // shows whether a failing group stops later groups.
        SetCalcs(*a, {{7, group}, {8, 5}});
        // Cleared per loop so each pass expects exactly one message.
        sink.shown.clear();
        double shift[2] = {7, 7};
        // Group 0 failing stops the row: no later group is fitted, the shift stays.
        EXPECT_EQ(a->FitGroups(0, shift, 0), group != 0);
        // A failed group keeps the index -1. Group 5 gets a fit only when the failing group is not
        // group 0.
        EXPECT_EQ(a->m_rowFitIndex[0][static_cast<size_t>(group)], -1);
        EXPECT_EQ(a->m_rowFitIndex[0][5] >= 0, group != 0);
        if (group == 0) {
            EXPECT_EQ(shift[0], 7);
        }
        ASSERT_EQ(sink.shown.size(), 1u);
        EXPECT_EQ(sink.shown[0].id, 10961);
        EXPECT_EQ(sink.shown[0].kind, MessageKind::Warning);
        // The group is named one-based, so group 3 shows as "BESTFIT4".
        EXPECT_NE(sink.shown[0].text.find("BESTFIT" + std::to_string(group + 1)), std::string::npos);
        EXPECT_NE(sink.shown[0].text.find("S1"), std::string::npos);
    }
}

// Every one of the ten groups is set to LSQ, but only groups in use get a fit: group 0 always,
// plus the groups of the calculation columns.
TEST(FitGroupsTest, GroupsAreFittedOnceAndOnlyWhenUsed)
{
    auto a = MakeAnalysis();
    CSection& s = *a->m_model->GetSection(0);
    Measure(s, Motion(2.0, 0.4, -0.3));
    for (int g = 0; g < 10; ++g)
        a->m_flavor->m_bestFits[static_cast<size_t>(g)].algorithm = CFlavorFile::ALG_LSQ;
    // The result mode is taken from the set-up into the fit: groups 0 and 4 use 1, and group 2
    // keeps 0.
    a->m_flavor->m_bestFits[0].resultMode = 1;
    a->m_flavor->m_bestFits[4].resultMode = 1;
    // Groups 2 and 4 used (4 twice), group 0 always.
    SetCalcs(*a, {{28, 2}, {29, 4}, {27, 4}});
    // Groups 2 and 4 come from the columns (28 → 2; 29 and 27 → 4). Group 4 is still fitted once,
    // so the section holds 3 fits.
    double shift[2];
    ASSERT_TRUE(a->FitGroups(0, shift, 0));
    EXPECT_EQ(s.GetBestFitCount(), 3);
    for (int g = 0; g < 10; ++g)
        EXPECT_EQ(a->m_rowFitIndex[0][static_cast<size_t>(g)] >= 0, g == 0 || g == 2 || g == 4) << g;
    EXPECT_EQ(FitOf(*a, 0, 0)->GetResultMode(), 1);
    EXPECT_EQ(FitOf(*a, 0, 2)->GetResultMode(), 0);
    EXPECT_EQ(FitOf(*a, 0, 4)->GetResultMode(), 1);
    // The group-0 shift is given in the group's result mode.
    double sx, sy, angle;
    // Result mode 1 is asked for here because that is group 0's mode.
    FitOf(*a, 0, 0)->GetResult(sx, sy, angle, 1);
    EXPECT_EQ(shift[0], sx);
    EXPECT_EQ(shift[1], sy);
    // A second call fits nothing and gives the same shift.
    const auto indices = a->m_rowFitIndex[0];
    // On the second call the recorded indices are reused, so no new fit is added and the same
    // shift comes back.
    double again[2] = {0, 0};
    ASSERT_TRUE(a->FitGroups(0, again, 0));
    EXPECT_EQ(s.GetBestFitCount(), 3);
    EXPECT_EQ(a->m_rowFitIndex[0], indices);
    EXPECT_EQ(again[0], shift[0]);
    EXPECT_EQ(again[1], shift[1]);
}

// Row -1, row 1 (only one row exists), and a model index out of range either way all fail before
// any fitting.
TEST(FitGroupsTest, RowsAndSectionsThatAreNotThereFail)
{
    auto a = MakeAnalysis();
    Measure(*a->m_model->GetSection(0), Motion(2.0, 0.4, -0.3));
    double shift[2];
    EXPECT_FALSE(a->FitGroups(-1, shift, 0));
    EXPECT_FALSE(a->FitGroups(1, shift, 0));
    a->m_rowModelIndex[0] = 1;  // the model has one section
    EXPECT_FALSE(a->FitGroups(0, shift, 0));
    a->m_rowModelIndex[0] = -1;
    EXPECT_FALSE(a->FitGroups(0, shift, 0));
    // No tolerance section of the section's name: no fit.
    a->m_rowModelIndex[0] = 0;
    // A section without a tolerance section of its name fails in FitGroups and FitSection alike.
    a->m_tolerances->m_sections[0].m_name = "OTHER";
    EXPECT_FALSE(a->FitGroups(0, shift, 0));
    EXPECT_FALSE(a->FitSection(0, CFlavorFile::ALG_LSQ, 0, 0, nullptr, nullptr));
    a->m_tolerances->m_sections[0].m_name = "S1";
    // Group 10 lies beyond the ten groups 0..9 and is refused. Algorithm code 11 is refused as
    // well, and the failed call leaves group 1 unfitted.
    EXPECT_FALSE(a->FitSection(0, CFlavorFile::ALG_LSQ, 0, 10, nullptr, nullptr));
    EXPECT_FALSE(a->FitSection(0, 11, 0, 1, nullptr, nullptr));
    EXPECT_EQ(a->m_rowFitIndex[0][1], -1);
    // Once the name is restored the same row fits, so the failures above left nothing that blocks
    // it.
    EXPECT_TRUE(a->FitGroups(0, shift, 0));
}

// The points of an offset measurement all lie about d outside; the limit zones of
// the group decide whether they count as outside.
TEST(FitGroupsTest, LimitZonesComeFromTheGroupsContourAndFormColumns)
{
    // Each case puts its tolerance columns in group 1 and says which zones must count the
    // 0.02-offset points as outside. For example, CVCONT 0.02 gives ±0.01, so only the CV points
    // (bit 1) are out.
    struct Case {
        const char* why;
        std::vector<std::pair<int, double>> columns;  // code, plus tolerance (minus = -plus)
        // For example, 13 = 1 + 4 + 8: after MAXFORM closes every zone, a later CCCONT 0.1 reopens
        // CC to ±0.05.
        unsigned outZones;                            // bits 1 CV, 2 CC, 4 LE, 8 TE
    } cases[] = {
        {"no limits: +-100", {}, 0},
        {"CVCONT 0.1: +-0.05", {{5, 0.1}}, 0},
        {"CVCONT 0.02: +-0.01", {{5, 0.02}}, 1},
        {"CVCONT then CVMAX: the later upper limit wins", {{5, 0.1}, {54, 0.01}}, 1},
        {"CVMAX then CVCONT: the later upper limit wins", {{54, 0.01}, {5, 0.1}}, 0},
        {"MAXFORM sets every zone's upper limit", {{52, 0.01}}, 15},
        {"MAXFORM then CCCONT", {{52, 0.01}, {6, 0.1}}, 13},
        {"CCMAX and TECONT", {{56, 0.01}, {4, 0.02}}, 10},
        {"LEMAX", {{58, 0.01}}, 4},
        {"MINFORM sets only lower limits", {{51, 0.01}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        auto a = MakeAnalysis();
        CSection& s = *a->m_model->GetSection(0);
        // Every point lies 0.02 outside the nominal, whatever the fit.
        Measure(s, Motion(2.0, 0.4, -0.3), 0.02);
        // Group 1 gets LSQ. Group 0 is left at its default set-up.
        a->m_flavor->m_bestFits[1].algorithm = CFlavorFile::ALG_LSQ;
        std::vector<std::pair<int, int>> calcs;
        for (const auto& [code, plus] : c.columns) {
            calcs.push_back({code, 1});
            // Type 0 with minus = -plus, so the column's band is symmetric.
            SetTolerance(*a, 0, code, 0, -plus, plus);
        }
        // Characteristic 28 keeps group 1 in use even when the case has no columns, as in the "no
        // limits" case.
        calcs.push_back({28, 1});
        SetCalcs(*a, calcs);
        double shift[2];
        ASSERT_TRUE(a->FitGroups(0, shift, 0));
        const CBestFit& fit = *FitOf(*a, 0, 1);
        // The expected out count is the number of points in a region below 4 whose zone bit is
        // set. Regions 4 and up never count.
        int expected = 0;
        for (int region : fit.m_region)
            if (region < 4 && (c.outZones & (1u << region)))
                ++expected;
        // m_testedCount > 0 guards against a fit that tested no points, which would pass with zero
        // out.
        EXPECT_GT(fit.m_testedCount, 0);
        EXPECT_EQ(fit.m_outCount, expected);
        // Group 0 has no columns: its limits stay open.
        EXPECT_EQ(FitOf(*a, 0, 0)->m_outCount, 0);
    }
}

// --- The set-ups ----------------------------------------------------------------------

TEST(FitGroupsTest, SetUpsTakeZonesWeightsAndModesByCode)
{
    // One set-up for group 2 is read through every fit code. The table shows what each code keeps
    // of the zones, weights, rotation, iterations, nominals, curve option, forge angle and LE
    // window.
    auto a = MakeAnalysis();
    Measure(*a->m_model->GetSection(0), Motion(2.0, 0.4, -0.3));
    FlavorBestFit& setup = a->m_flavor->m_bestFits[2];
    setup.zones = {0, 1, 1, 1};
    setup.weights = {2, 3, 4, 5};
    setup.maxIters = 7;
    setup.useNominals = 1;
    // noRotate shows as rotation mode 1 for LSQ alone; the other codes keep mode 0.
    setup.noRotate = 1;
    setup.forge = 12.5;
    CToleranceSection& tol = a->m_tolerances->m_sections[0];
    // EXCLUDE3 turns zone 3 off for LSQ, VECTOR and LEARC. MINMAX keeps zone 3, and the 2POINT
    // codes use zones 0 and 1 only.
    tol.m_exclude[2] = 8;  // EXCLUDE3: the TE off
    // These two values show up only as LEARC's LE distance window.
    tol.m_leAngOffset = {1.0, 6.0};
    struct Case {
        int code;
        int algorithm;
        std::array<int, 4> zones;
        std::array<int, 4> weights;
        int rotation, translation;
    } cases[] = {
        {CFlavorFile::ALG_NONE, 0, {1, 1, 1, 1}, {1, 1, 1, 1}, 0, 0},
        {CFlavorFile::ALG_LSQ, 1, {0, 1, 1, 0}, {2, 3, 4, 5}, 1, 0},
        {CFlavorFile::ALG_VECTOR, 5, {0, 1, 1, 0}, {2, 3, 4, 5}, 0, 0},
        {CFlavorFile::ALG_LEARC, 1, {0, 1, 1, 0}, {2, 3, 4, 5}, 0, 0},
        {CFlavorFile::ALG_PELZAN, 2, {0, 1, 0, 0}, {1, 1, 1, 1}, 0, 0},
        {CFlavorFile::ALG_MINMAX, 6, {0, 1, 1, 1}, {1, 1, 1, 1}, 0, 0},
        {CFlavorFile::ALG_2POINT, 3, {1, 1, 0, 0}, {1, 1, 0, 0}, 0, 0},
        {CFlavorFile::ALG_2POINT_TAIL, 4, {1, 1, 0, 0}, {1, 1, 0, 0}, 0, 0},
        {CFlavorFile::ALG_2POINT_FORGE, 7, {1, 1, 0, 0}, {1, 1, 0, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        BestFitRecord r;
        // The arguments are row 0, the code, then 0, then group 2.
        ASSERT_TRUE(a->MakeFitRecord(0, c.code, 0, 2, r));
        EXPECT_EQ(r.m_algorithm, c.algorithm);
        for (int z = 0; z < 4; ++z) {
            EXPECT_EQ(r.m_zoneOn[z], c.zones[static_cast<size_t>(z)]) << z;
            EXPECT_EQ(r.m_zoneWeight[z], c.weights[static_cast<size_t>(z)]) << z;
        }
        EXPECT_EQ(r.m_rotationMode, c.rotation);
        EXPECT_EQ(r.m_translationMode, c.translation);
        EXPECT_EQ(r.m_iterations, 7);
        EXPECT_EQ(r.m_useNominals, 1);
        // Curve option 2 is set only for PELZAN, and the forge angle only for 2POINT_FORGE.
        EXPECT_EQ(r.m_curveOption, c.code == CFlavorFile::ALG_PELZAN ? 2 : 0);
        EXPECT_EQ(r.m_forgeAngle, c.code == CFlavorFile::ALG_2POINT_FORGE ? 12.5 : 0.0);
        const bool window = c.code == CFlavorFile::ALG_LEARC;
        EXPECT_EQ(r.m_leDistanceWindow[0], window ? 1.0 : 0.0);
        EXPECT_EQ(r.m_leDistanceWindow[1], window ? 6.0 : 0.0);
    }
    // LEARC with both sides off switches both on.
    setup.zones = {0, 0, 0, 1};
    // Set-up zones {0,0,0,1} come back as {1,1,1,0}: LEARC switches both sides on, zone 0 is on as
    // well, and EXCLUDE3 still removes zone 3.
    BestFitRecord r;
    ASSERT_TRUE(a->MakeFitRecord(0, CFlavorFile::ALG_LEARC, 0, 2, r));
    EXPECT_EQ(r.m_zoneOn[0], 1);
    EXPECT_EQ(r.m_zoneOn[1], 1);
    EXPECT_EQ(r.m_zoneOn[2], 1);
    EXPECT_EQ(r.m_zoneOn[3], 0);
    // USENOMINALS takes the fit over the nominal points: LSQ honours it, VECTOR does not.
    Measure(*a->m_model->GetSection(0), Motion(2.0, 0.4, -0.3));
    // The section is measured again before these fits. With useNominals 1, the LSQ fit holds as
    // many points as the nominal, while the VECTOR fit holds the measured count.
    setup.zones = {1, 1, 1, 1};
    setup.noRotate = 0;
    ASSERT_TRUE(a->FitSection(0, CFlavorFile::ALG_LSQ, 0, 2, nullptr, nullptr));
    EXPECT_EQ(FitOf(*a, 0, 2)->GetPointCount(), a->m_model->GetSection(0)->GetNominalPointCount());
    ASSERT_TRUE(a->FitSection(0, CFlavorFile::ALG_VECTOR, 0, 3, nullptr, nullptr));
    EXPECT_EQ(FitOf(*a, 0, 3)->GetPointCount(), a->m_model->GetSection(0)->GetMeasuredPointCount());
}

// The two stations are percents of L. They come straight from the flavor's offsets, or from
// LE_OFFSET/TE_OFFSET when the flavor gives (0, 100).
TEST(FitGroupsTest, TwoPointStationsFromTheFlavorOrFromTheEdgeOffsets)
{
    auto a = MakeAnalysis();
    const CSection& s = *a->m_model->GetSection(0);
    double L = 0, lePos = 0, tePos = 0;
    // L, lePos and tePos come from FindEdgePoints. The expected stations in the table are built
    // from these same values, so they track the model.
    ASSERT_TRUE(s.FindEdgePoints(0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &L, &lePos, &tePos));
    ASSERT_GT(L, 40.0);
    // The stacking axis lies inside the section.
    ASSERT_GT(lePos, 5.0);
    // Both distances must exceed the offsets of 2 and 3 for the FROMSTACK stations to stay
    // positive.
    ASSERT_GT(tePos, 5.0);
    FlavorBestFit& setup = a->m_flavor->m_bestFits[1];
    CToleranceSection& tol = a->m_tolerances->m_sections[0];
    struct Case {
        const char* why;
        int code;
        // With OFFSETS, LE_OFFSET 2 gives the first station 100·2/L, so L = 50 would give 4%.
        // TE_OFFSET 3 gives 100 − 100·3/L. The TAIL code swaps the ends.
        int offset1, offset2;  // the flavor's; (0, 100) is OFFSETS
        double le, te;         // LE_OFFSET, TE_OFFSET
        // FROMSTACK measures the offsets from the stacking axis, so the first station is
        // 100·(lePos − 2)/L.
        int fromStack;
        double first, second;
    } cases[] = {
        {"flavor stations", CFlavorFile::ALG_2POINT, 10, 80, 2.0, 3.0, 0, 10, 80},
        {"OFFSETS from the LE", CFlavorFile::ALG_2POINT, 0, 100, 2.0, 3.0, 0, 200 / L, 100 - 300 / L},
        {"OFFSETS forge", CFlavorFile::ALG_2POINT_FORGE, 0, 100, 2.0, 3.0, 0, 200 / L, 100 - 300 / L},
        {"OFFSETS from the TE", CFlavorFile::ALG_2POINT_TAIL, 0, 100, 2.0, 3.0, 0, 100 - 200 / L, 300 / L},
        {"LE_OFFSET 0 gives 0.5", CFlavorFile::ALG_2POINT, 0, 100, 0.0, 0.0, 0, 0.5, 99.5},
        {"FROMSTACK", CFlavorFile::ALG_2POINT, 0, 100, 2.0, 3.0, 1, 100 * (lePos - 2) / L,
         100 - 100 * (tePos - 3) / L},
        {"FROMSTACK from the TE", CFlavorFile::ALG_2POINT_TAIL, 0, 100, 2.0, 3.0, 1, 100 - 100 * (lePos - 2) / L,
         100 * (tePos - 3) / L},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        setup.offset1 = c.offset1;
        setup.offset2 = c.offset2;
        tol.m_leOffset[0] = c.le;
        tol.m_teOffset[0] = c.te;
        // m_fromStack is set on the flavor, so it holds for every fit code in the case.
        a->m_flavor->m_fromStack = c.fromStack;
        BestFitRecord r;
        ASSERT_TRUE(a->MakeFitRecord(0, c.code, 0, 1, r));
        EXPECT_NEAR(r.m_stationPercent[0], c.first, 1e-12);
        EXPECT_NEAR(r.m_stationPercent[1], c.second, 1e-12);
    }
}

// --- CLSQ -----------------------------------------------------------------------------

struct Limits {
    int rotation, translation;
    double tLow, tHigh, xLow, xHigh, yLow, yHigh;
};

// m_shiftLimit is laid out as x high, y high, x low, y low, not in low-to-high order.
void ExpectLimits(const BestFitRecord& r, const Limits& l)
{
    EXPECT_EQ(r.m_rotationMode, l.rotation);
    EXPECT_EQ(r.m_translationMode, l.translation);
    EXPECT_NEAR(r.m_rotationLimit[0], l.tLow, 1e-9);
    EXPECT_NEAR(r.m_rotationLimit[1], l.tHigh, 1e-9);
    EXPECT_NEAR(r.m_shiftLimit[0], l.xHigh, 1e-9);
    EXPECT_NEAR(r.m_shiftLimit[1], l.yHigh, 1e-9);
    EXPECT_NEAR(r.m_shiftLimit[2], l.xLow, 1e-9);
    EXPECT_NEAR(r.m_shiftLimit[3], l.yLow, 1e-9);
}

// CLSQ modes, read from the table: rotation 0 turns freely, 1 does not turn, 2 is clamped to the
// limits. Translation 1 means no shift at all, and 2 means a shift within the limits.
TEST(FitGroupsTest, ClsqTurnsStackAndTwistBandsIntoModesAndLimits)
{
    // The tolerance codes of STACKX, STACKY and TWIST.
    constexpr int kStackX = 38, kStackY = 39, kTwist = 43;
    // U is the open bound. A nominal of -1e20 in the table leaves the band unreferenced.
    constexpr double U = 1e20;
    struct Tol {
        int code, type;
        double a, b, nominal;
    };
    struct Case {
        const char* why;
        std::vector<Tol> tols;
        int angleFormat;
        Limits expect;
    } cases[] = {
        {"no bands: free", {}, 1, {0, 2, -U, U, -U, U, -U, U}},
        {"stack bands clamp the shift",
         {{kStackX, 0, -0.1, 0.1, -1e20}, {kStackY, 1, -0.2, 0.3, -1e20}},
         1,
         {0, 2, -U, U, -0.1, 0.1, -0.2, 0.3}},
        {"zero-width stack bands: no shift",
         {{kStackX, 0, 0, 0, -1e20}, {kStackY, 0, 0, 0, -1e20}},
         1,
         {0, 1, -U, U, 0, 0, 0, 0}},
        {"one zero-width stack band still shifts", {{kStackX, 0, 0, 0, -1e20}}, 1, {0, 2, -U, U, 0, 0, -U, U}},
        {"twist tolerances clamp the turn", {{kTwist, 0, -0.5, 0.5, -1e20}}, 1, {2, 2, -0.5, 0.5, -U, U, -U, U}},
        {"twist limits about their nominal", {{kTwist, 3, 9.5, 10.7, 10.0}}, 1, {2, 2, -0.5, 0.7, -U, U, -U, U}},
        {"twist limits about their middle", {{kTwist, 1, 9.0, 11.0, -1e20}}, 1, {2, 2, -1, 1, -U, U, -U, U}},
        {"a twist band wider than pi turns freely", {{kTwist, 0, -2, 2, -1e20}}, 1, {0, 2, -2, 2, -U, U, -U, U}},
        {"a zero twist band does not turn", {{kTwist, 0, 0, 0, -1e20}}, 1, {1, 2, 0, 0, -U, U, -U, U}},
        {"AngleFormat 0: minutes", {{kTwist, 0, -0.5, 0.5, -1e20}}, 0, {0, 2, -30, 30, -U, U, -U, U}},
        {"AngleFormat 0: a narrow band", {{kTwist, 0, -0.01, 0.02, -1e20}}, 0, {2, 2, -0.6, 1.2, -U, U, -U, U}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Each case sets its own format, and the scope writes 1 back at its end.
        AngleFormatScope format(c.angleFormat);
        auto a = MakeAnalysis();
        for (const Tol& t : c.tols)
            SetTolerance(*a, 0, t.code, t.type, t.a, t.b, t.nominal);
        BestFitRecord r;
        // Worked cases: type 3 limits 9.5..10.7 about nominal 10 give -0.5..0.7, and type 1 limits
        // 9..11 give ±1 about their middle. A band wider than pi keeps its limits but turns in
        // mode 0. Under format 0 the band is in minutes: -0.5..0.5 becomes -30..30, wider than pi,
        // so it turns freely.
        ASSERT_TRUE(a->MakeFitRecord(0, CFlavorFile::ALG_CLSQ, 0, 0, r));
        ExpectLimits(r, c.expect);
    }
}

TEST(FitGroupsTest, ClsqClampsTheFitToItsBands)
{
    // The measured section is turned by 2 degrees and shifted by (0.4, -0.3): the fit
    // must turn by -2 and shift back, but its bands allow only part of it.
    constexpr int kStackX = 38, kStackY = 39, kTwist = 43;
    auto a = MakeAnalysis();
    CSection& s = *a->m_model->GetSection(0);
    Measure(s, Motion(2.0, 0.4, -0.3));
    a->m_flavor->m_bestFits[0].algorithm = CFlavorFile::ALG_CLSQ;
    // The motion turns by 2, but TWIST allows only ±0.5, so the fit stops at -0.5. The stack bands
    // of ±0.05 likewise cap the shift.
    SetTolerance(*a, 0, kTwist, 0, -0.5, 0.5);
    SetTolerance(*a, 0, kStackX, 0, -0.05, 0.05);
    SetTolerance(*a, 0, kStackY, 0, -0.05, 0.05);
    double shift[2];
    ASSERT_TRUE(a->FitGroups(0, shift, 0));
    double sx, sy, angle;
    FitOf(*a, 0, 0)->GetResult(sx, sy, angle, 0);
    EXPECT_NEAR(angle, -0.5, 1e-9);
}

TEST(FitGroupsTest, ClsqReferenceAndBowBandsNarrowTheBands)
{
    // The tolerance codes of the bow, TWIST and the bands relative to the reference row.
    constexpr int kBowX = 0, kBowY = 1, kTwist = 43, kRelStackX = 44, kRelStackY = 45, kRelTwist = 47;
    constexpr double U = 1e20;
    auto a = MakeAnalysis(3);
    for (int i = 0; i < 3; ++i)
        Measure(*a->m_model->GetSection(i), Motion(1.0, 0.1, 0.1));
    a->m_flavor->m_bestFits[0].algorithm = CFlavorFile::ALG_LSQ;
    // Row 0 is the reference section with a fit of group 0 turned by about -1 degree.
    a->m_hasRefRow = 1;
    a->m_refRow = 0;
    a->m_refBowPoint = {0.2, -0.1, 0.0};
    ASSERT_TRUE(a->FitSection(0, CFlavorFile::ALG_LSQ, 0, 0, nullptr, nullptr));
    double sx, sy, r;
    FitOf(*a, 0, 0)->GetResult(sx, sy, r, -1);
    ASSERT_NEAR(r, -1.0, 1e-3);
    // The relative columns sit in group 0.
    SetCalcs(*a, {{kRelTwist, 0}, {kRelStackX, 0}, {kRelStackY, 0}});
    SetTolerance(*a, 1, kTwist, 0, -0.5, 0.5);
    SetTolerance(*a, 1, kRelTwist, 0, -0.2, 0.8);
    SetTolerance(*a, 1, kRelStackX, 0, -0.1, 0.1);
    SetTolerance(*a, 1, kRelStackY, 1, -0.3, 0.3);
    BestFitRecord rec;
    ASSERT_TRUE(a->MakeFitRecord(1, CFlavorFile::ALG_CLSQ, 0, 0, rec));
    // RELTWIST -0.2..0.8 about r ≈ -1 gives about -1.2..-0.2, which meets TWIST ±0.5 in
    // -0.5..r+0.8. The RELSTACK bands sit about the reference bow point (0.2, -0.1): x 0.1..0.3, y
    // -0.4..0.2.
    ExpectLimits(rec, {2, 2, -0.5, r + 0.8, 0.1, 0.3, -0.4, 0.2});
    // A RELTWIST band that does not overlap the TWIST band fixes the rotation.
    SetTolerance(*a, 1, kRelTwist, 0, 2.0, 3.0);
    // RELTWIST 2..3 about r lies near 1..2, outside TWIST ±0.5. With no overlap the rotation is
    // fixed and the fitted angle is exactly 0.
    ASSERT_TRUE(a->MakeFitRecord(1, CFlavorFile::ALG_CLSQ, 0, 0, rec));
    EXPECT_EQ(rec.m_rotationMode, 1);
    ASSERT_TRUE(a->FitSection(1, CFlavorFile::ALG_CLSQ, 0, 0, nullptr, nullptr));
    FitOf(*a, 1, 0)->GetResult(sx, sy, r, 0);
    EXPECT_EQ(r, 0.0);
    // The reference row itself, and a reference without a fit of the group, take no
    // reference bands.
    ASSERT_TRUE(a->MakeFitRecord(0, CFlavorFile::ALG_CLSQ, 0, 0, rec));
    // The reference row gets no reference bands and has no bands of its own, so everything is
    // open.
    ExpectLimits(rec, {0, 2, -U, U, -U, U, -U, U});
    // Group 4 has no fit on the reference row, so only the TWIST band applies.
    ASSERT_TRUE(a->MakeFitRecord(1, CFlavorFile::ALG_CLSQ, 0, 4, rec));
    ExpectLimits(rec, {2, 2, -0.5, 0.5, -U, U, -U, U});

    // Bow: root row 0, tip row 2; the bow bands shifted by the bow point at the
    // section's height narrow the stack bands, not the reference ones.
    a->m_hasRootRow = a->m_hasTipRow = 1;
    // The third argument of MakeFitRecord picks the bow handling. The test's comments call 2 DLB;
    // 1 is used for the interpolated bow point.
    a->m_rootRow = 0;
    a->m_tipRow = 2;
    a->m_rootSection = 0;
    a->m_tipSection = 2;
    a->m_rootBowPoint = {1.0, 2.0, 0.0};
    // The bow point is interpolated by z between root and tip: (1,2) at z 0 and (3,6) at z 20 give
    // (2,4) at z 10.
    a->m_tipBowPoint = {3.0, 6.0, 20.0};  // section 1 lies at z 10: P = (2, 4)
    SetTolerance(*a, 1, kBowX, 0, -0.1, 0.2);
    SetTolerance(*a, 1, kBowY, 1, -0.3, 0.4);
    SetTolerance(*a, 0, kBowX, 0, -0.1, 0.2);
    SetTolerance(*a, 0, kBowY, 1, -0.3, 0.4);
    SetTolerance(*a, 2, kBowX, 0, -0.1, 0.2);
    ASSERT_TRUE(a->MakeFitRecord(1, CFlavorFile::ALG_CLSQ, 1, 0, rec));
    // BOWX -0.1..0.2 about 2 gives 1.9..2.2, and BOWY -0.3..0.4 about 4 gives 3.7..4.4. The
    // RELTWIST band set above no longer applies, so the rotation keeps TWIST ±0.5.
    ExpectLimits(rec, {2, 2, -0.5, 0.5, 1.9, 2.2, 3.7, 4.4});
    // On the root row with DLB the bow bands are the stack bands, with no point.
    ASSERT_TRUE(a->MakeFitRecord(0, CFlavorFile::ALG_CLSQ, 2, 0, rec));
    ExpectLimits(rec, {0, 2, -U, U, -0.1, 0.2, -0.3, 0.4});
    // On the tip row with DLB the root bow point is the reference.
    ASSERT_TRUE(a->MakeFitRecord(2, CFlavorFile::ALG_CLSQ, 2, 0, rec));
    // The root bow point (1,2) is the reference: BOWX gives 0.9..1.2. Row 2 has no BOWY, so y
    // stays open.
    ExpectLimits(rec, {0, 2, -U, U, 0.9, 1.2, -U, U});
    // Unknown bow points narrow nothing.
    a->m_tipBowPoint = {CAnalysisFile::kUnset, CAnalysisFile::kUnset, CAnalysisFile::kUnset};
    // With the tip point unset, the interpolated point is unknown and the shift limits stay open.
    ASSERT_TRUE(a->MakeFitRecord(1, CFlavorFile::ALG_CLSQ, 1, 0, rec));
    ExpectLimits(rec, {2, 2, -0.5, 0.5, -U, U, -U, U});
}

// --- The stack fit --------------------------------------------------------------------

TEST(FitGroupsTest, StackFitHandsEverySectionTheOneMotion)
{
    // Root and tip are moved by the same motion. The middle section's other motion pulls a fit
    // over all three away from it.
    const CTransform common = Motion(1.5, 0.3, -0.2);
    for (int rootTip : {0, 1}) {
        SCOPED_TRACE(rootTip);
        auto a = MakeAnalysis(3);
        // The middle section is moved otherwise; with ROOTTIP only root and tip weigh.
        Measure(*a->m_model->GetSection(0), common);
        // Motion of the middle section, unlike that of root and tip.
        Measure(*a->m_model->GetSection(1), Motion(-1.0, -0.5, 0.4));
        Measure(*a->m_model->GetSection(2), common);
        a->m_hasRootRow = a->m_hasTipRow = 1;
        a->m_rootRow = a->m_rootSection = 0;
        a->m_tipRow = a->m_tipSection = 2;
        FlavorBestFit& setup = a->m_flavor->m_bestFits[0];
        // DAVUREZOZ builds the model's stack fit from every row's section.
        setup.algorithm = CFlavorFile::ALG_DAVUREZOZ;
        setup.rootTip = rootTip;
        setup.maxIters = 5;
        double shift[2];
        // Every row is fitted so the stack fit has all three sections.
        for (int row = 0; row < 3; ++row)
            ASSERT_TRUE(a->FitGroups(row, shift, 0));
        const CBestFit* stack = a->m_model->GetStackFit();
        ASSERT_NE(stack, nullptr);
        // k walks the stack fit's points. They hold each section's measured points in row order,
        // so row r starts at the sum of the earlier rows' measured counts.
        int k = 0;
        for (int row = 0; row < 3; ++row) {
            const CBestFit& fit = *FitOf(*a, row, 0);
            const CSection& s = *a->m_model->GetSection(row);
            // Every 37th point is compared, and each must match the stack fit exactly.
            for (int i = 0; i < s.GetMeasuredPointCount(); i += 37) {
                double f[2], g[2];
                fit.GetFittedPoint(i, f);
                stack->GetFittedPoint(k + i, g);
                EXPECT_EQ(f[0], g[0]);
                EXPECT_EQ(f[1], g[1]);
            }
            k += s.GetMeasuredPointCount();
            // Each section's fit carries the stack fit's offset and rotation unchanged.
            EXPECT_EQ(fit.GetTransformObject()->m_offset[0], stack->GetTransformObject()->m_offset[0]);
            EXPECT_EQ(fit.GetTransformObject()->m_rotation[1][0], stack->GetTransformObject()->m_rotation[1][0]);
        }
        const double error = MotionError(*stack->GetTransformObject(), common, *a->m_model->GetSection(0));
        // With ROOTTIP only root and tip weigh, so the shared motion is undone within 1e-3.
        // Without it the middle section pulls the fit more than 0.05 away.
        if (rootTip)
            EXPECT_LT(error, 1e-3);
        else
            EXPECT_GT(error, 0.05);
    }
}

// GetFitType takes a calculation column and a tolerance section. The characteristic's method comes
// from the tolerance record when set there, and otherwise from the flavor.
TEST(FitGroupsTest, FitTypeIsTheToleranceMethodOverTheFlavors)
{
    auto a = MakeAnalysis();
    SetCalcs(*a, {{28, 0}, {29, 0}});
    a->m_flavor->m_characteristics[28].method = 3;
    a->m_flavor->m_characteristics[29].method = 9;
    // Only column 1 (code 29) gets a tolerance method, so column 0 keeps the flavor's 3.
    a->m_tolerances->m_sections[0].m_tolerances[29].m_method = 16;
    EXPECT_EQ(a->GetFitType(0, 0), 3);
    EXPECT_EQ(a->GetFitType(1, 0), 16);
    // Tolerance section -1 or 5, which does not exist here, falls back to the flavor's method 9.
    EXPECT_EQ(a->GetFitType(1, -1), 9);
    EXPECT_EQ(a->GetFitType(1, 5), 9);
    // Column 2 is past the two columns and gives -1.
    EXPECT_EQ(a->GetFitType(2, 0), -1);
}

}  // namespace

}  // namespace fit_groups_test
