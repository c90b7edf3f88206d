/*
 * Checks ToleranceRecord and CToleranceSection through their fields. Parse reads either a
 * tolerance pair (mode 0) or a limit pair (mode 1), optionally followed by a nominal, and sets the
 * type from both. Update uses the nominal to fill in the other pair. Copy takes values and sets
 * the inherited flags according to its reset argument. The section tests cover the start values,
 * Reset keeping the name and records, and Copy with and without reset. A failed Parse must leave
 * every field as it was.
 */
#include "datafiles/ToleranceRecord.h"

#include <gtest/gtest.h>

namespace tolerance_record_test {

namespace {

TEST(ToleranceRecord, ParseReadsLowValueFirstAndOptionalNominal)
{
    // One Parse input and its expected outcome: low and high are the pair that mode fills, and
    // nominal is kUnset when the text gives no third number.
    struct Case {
        int mode;
        const char* text;
        int type;
        double low, high, nominal;
    };
    const double unset = ToleranceRecord::kUnset;
    // The expected type is mode plus 2 when a nominal is read. For example, mode 1 with "2.495
    // 2.510 2.5" gives 1 + 2 = 3, and mode 0 with two numbers gives 0.
    const Case cases[] = {
        {0, "-0.005 0.010", 0, -0.005, 0.010, unset},
        {0, "-0.005 0.010 2.5", 2, -0.005, 0.010, 2.5},
        {1, "2.495 2.510", 1, 2.495, 2.510, unset},
        {1, "2.495 2.510 2.5", 3, 2.495, 2.510, 2.5},
        {0, "-1 1 5 7 9", 2, -1, 1, 5},  // more than three numbers: the first three
        {1, "1 2 abc", 1, 1, 2, unset},  // a third that is no number: two taken
        {0, "  -1\t1", 0, -1, 1, unset},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ToleranceRecord r;
        ASSERT_TRUE(r.Parse(c.mode, c.text));
        EXPECT_EQ(r.m_type, c.type);
        EXPECT_EQ(r.m_savedType, c.type);
        EXPECT_FALSE(r.m_inherited);
        EXPECT_TRUE(r.m_savedInherited);  // Parse leaves the saved flag alone
        // Mode 0 fills the tolerance pair and mode 1 fills the limit pair. The ternaries pick the
        // filled pair, and the next check confirms the other pair was left at zero.
        EXPECT_DOUBLE_EQ(c.mode == 0 ? r.m_minusTol : r.m_lowerLimit, c.low);
        EXPECT_DOUBLE_EQ(c.mode == 0 ? r.m_plusTol : r.m_upperLimit, c.high);
        EXPECT_DOUBLE_EQ(c.mode == 0 ? r.m_lowerLimit : r.m_minusTol, 0.0);
        // Exact comparison is needed here because an unread nominal must equal the kUnset mark bit
        // for bit.
        EXPECT_EQ(r.m_nominal, c.nominal);
    }
}

// Rejected inputs: a single number, empty text, a first value that is not a number, modes outside
// 0 and 1, and comma-separated numbers.
TEST(ToleranceRecord, FailedParseChangesNothing)
{
    struct Case { int mode; const char* text; };
    const Case cases[] = {{0, "0.01"}, {0, ""}, {1, "abc 1 2"}, {2, "-1 1"}, {-1, "-1 1"}, {0, "1,2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ToleranceRecord r;
        // Non-default values are set before the failing Parse, so any field it touched would show
        // a change.
        r.m_type = r.m_savedType = 1;
        r.m_inherited = true;
        r.m_lowerLimit = 4;
        r.m_method = 3;
        EXPECT_FALSE(r.Parse(c.mode, c.text));
        EXPECT_EQ(r.m_type, 1);
        EXPECT_TRUE(r.m_inherited);
        EXPECT_EQ(r.m_lowerLimit, 4);
        // Mode 0 would write m_minusTol first, so it must still hold its start value after a
        // rejected line.
        EXPECT_EQ(r.m_minusTol, 0);
        EXPECT_EQ(r.m_method, 3);
    }
}

TEST(ToleranceRecord, UpdateDerivesTheMissingPair)
{
    ToleranceRecord tol;
    ASSERT_TRUE(tol.Parse(0, "-0.5 0.25"));
    tol.Update();  // no nominal yet: nothing changes
    EXPECT_EQ(tol.m_upperLimit, 0);
    EXPECT_EQ(tol.m_lowerLimit, 0);
    // The nominal is set directly without a new Parse, so the type stays 0. Update then adds the
    // signed tolerances: 10 + 0.25 = 10.25 and 10 + (-0.5) = 9.5.
    tol.m_nominal = 10;
    tol.Update();
    EXPECT_DOUBLE_EQ(tol.m_upperLimit, 10.25);
    EXPECT_DOUBLE_EQ(tol.m_lowerLimit, 9.5);

    ToleranceRecord limits;
    ASSERT_TRUE(limits.Parse(1, "9.5 10.25 10"));  // type 3
    // For a limits record with a nominal, the tolerances become limit minus nominal: 10.25 - 10 =
    // 0.25 and 9.5 - 10 = -0.5.
    limits.Update();
    EXPECT_DOUBLE_EQ(limits.m_plusTol, 0.25);
    EXPECT_DOUBLE_EQ(limits.m_minusTol, -0.5);

    ToleranceRecord withNominal;
    ASSERT_TRUE(withNominal.Parse(0, "-1 2 5"));  // type 2
    // With tolerances and a nominal (type 2), Update gives limits 5 + 2 = 7 and 5 + (-1) = 4.
    withNominal.Update();
    EXPECT_DOUBLE_EQ(withNominal.m_upperLimit, 7);
    EXPECT_DOUBLE_EQ(withNominal.m_lowerLimit, 4);

    // This record is never parsed, so it keeps its start type. Update derives nothing even though
    // a nominal and a plus tolerance are present, and it leaves the set fields unchanged.
    ToleranceRecord none;
    none.m_nominal = 3;
    none.m_plusTol = 1;
    none.Update();
    EXPECT_EQ(none.m_upperLimit, 0);
    EXPECT_EQ(none.m_plusTol, 1);
}

// Copy takes the source's values and method. Both the copy's m_type and m_savedType come from the
// source's m_type. The reset argument alone decides both inherited flags, whatever the source's
// flags hold.
TEST(ToleranceRecord, CopyTakesValuesAndSetsFlagsByReset)
{
    ToleranceRecord source;
    ASSERT_TRUE(source.Parse(1, "1 2 1.5"));
    source.m_savedType = 0;  // the copy's saved type comes from the source's type
    source.m_savedInherited = true;
    source.m_method = 11;
    source.m_plusTol = 0.5;

    ToleranceRecord kept;
    kept.Copy(source, false);
    EXPECT_EQ(kept.m_type, 3);
    EXPECT_EQ(kept.m_savedType, 3);
    // Without reset, both flags are false even though the source's saved flag is true.
    EXPECT_FALSE(kept.m_inherited);
    EXPECT_FALSE(kept.m_savedInherited);
    EXPECT_EQ(kept.m_nominal, 1.5);
    EXPECT_EQ(kept.m_lowerLimit, 1);
    EXPECT_EQ(kept.m_upperLimit, 2);
    EXPECT_EQ(kept.m_plusTol, 0.5);
    EXPECT_EQ(kept.m_method, 11);

    ToleranceRecord reset;
    // With reset, both flags become true, and the type is copied just as it is without reset.
    reset.Copy(source, true);
    EXPECT_EQ(reset.m_type, 3);
    EXPECT_TRUE(reset.m_inherited);
    EXPECT_TRUE(reset.m_savedInherited);
}

// A default section: all per-point arrays hold ten entries, the zones are 1, the change codes are
// -1, and the scalar and pair parameters hold kUnset.
TEST(ToleranceSection, FreshSectionHoldsStartValues)
{
    CToleranceSection s;
    EXPECT_TRUE(s.m_name.empty());
    EXPECT_FALSE(s.m_iFlag);
    EXPECT_EQ(s.m_leZone, 1.0);
    EXPECT_EQ(s.m_teZone, 1.0);
    EXPECT_EQ(s.m_leChangeCode, -1);
    EXPECT_EQ(s.m_teChangeCode, -1);
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(s.m_exclude[k], 0);
        EXPECT_EQ(s.m_lePoints[k], (CToleranceSection::PointPair{-1, -1}));
        EXPECT_EQ(s.m_tePoints[k], (CToleranceSection::PointPair{-1, -1}));
        EXPECT_FALSE(ToleranceRecord::IsSet(s.m_leOffset[k]));
        EXPECT_FALSE(ToleranceRecord::IsSet(s.m_teOffset[k]));
        EXPECT_FALSE(ToleranceRecord::IsSet(s.m_leAngle[k]));
        EXPECT_FALSE(ToleranceRecord::IsSet(s.m_teAngle[k]));
    }
    // These are samples from each unset parameter, including both ends of the pairs and of the
    // longer arrays.
    for (double v : {s.m_leChange, s.m_teChange, s.m_waveWidth, s.m_gageOffsets[1], s.m_leAngOffset[0],
                     s.m_teAngOffset[1], s.m_leVarTol[0], s.m_teVarTol[1], s.m_midVarTol[0], s.m_chordVarTol[1],
                     s.m_extremeAng[3], s.m_minStockDist[0], s.m_minStockDist[2]})
        EXPECT_EQ(v, ToleranceRecord::kUnset);
    for (bool inherited : s.m_paramInherited)
        EXPECT_FALSE(inherited);
    // Every record in a fresh section starts with type -1, inherited, and method -1.
    for (const ToleranceRecord& r : s.m_tolerances) {
        EXPECT_EQ(r.m_type, -1);
        EXPECT_TRUE(r.m_inherited);
        EXPECT_EQ(r.m_method, -1);
    }
}

// Reset puts every parameter back to its start value, including the inherited flags, but keeps the
// name and the parsed tolerance records.
TEST(ToleranceSection, ResetKeepsNameAndRecords)
{
    CToleranceSection s;
    s.m_name = "A";
    s.m_iFlag = true;
    s.m_leZone = 3;
    s.m_exclude[4] = 5;
    s.m_teChangeCode = 21;
    s.m_paramInherited[60] = true;
    // A record is parsed before Reset so that the test can see Reset did not clear it.
    ASSERT_TRUE(s.m_tolerances[28].Parse(1, "1.49 1.51"));
    s.Reset();
    EXPECT_EQ(s.m_name, "A");
    EXPECT_FALSE(s.m_iFlag);
    EXPECT_EQ(s.m_leZone, 1.0);
    EXPECT_EQ(s.m_exclude[4], 0);
    EXPECT_EQ(s.m_teChangeCode, -1);
    EXPECT_FALSE(s.m_paramInherited[60]);
    EXPECT_EQ(s.m_tolerances[28].m_type, 1);
    EXPECT_EQ(s.m_tolerances[28].m_upperLimit, 1.51);
}

// The source sets at least one entry of each parameter kind, so the test can see whether Copy
// carries it across.
TEST(ToleranceSection, CopyWithAndWithoutReset)
{
    CToleranceSection source;
    source.m_name = "SRC";
    source.m_iFlag = true;
    source.m_lePoints[2] = {4, 9};
    source.m_teOffset[9] = 0.03;
    source.m_leChange = 0.1;
    source.m_leChangeCode = 23;
    source.m_chordVarTol = {-0.1, 0.2};
    source.m_teZone = 2;
    source.m_extremeAng[1] = 45;
    source.m_minStockDist = {1, 2, 3};
    source.m_waveWidth = 0.4;
    source.m_exclude[9] = 15;
    source.m_paramInherited[3] = true;
    ASSERT_TRUE(source.m_tolerances[43].Parse(0, "-1 1"));
    source.m_tolerances[43].m_method = 0;

    CToleranceSection kept;
    kept.m_name = "OWN";
    // Without reset, the copy keeps its own name but takes every other parameter, the inherited
    // flags, and the records (through ToleranceRecord::Copy).
    kept.Copy(source, false);
    EXPECT_EQ(kept.m_name, "OWN");
    EXPECT_TRUE(kept.m_iFlag);
    EXPECT_EQ(kept.m_lePoints[2], (CToleranceSection::PointPair{4, 9}));
    EXPECT_EQ(kept.m_teOffset[9], 0.03);
    EXPECT_EQ(kept.m_leChange, 0.1);
    EXPECT_EQ(kept.m_leChangeCode, 23);
    EXPECT_EQ(kept.m_chordVarTol, (CToleranceSection::ValuePair{-0.1, 0.2}));
    EXPECT_EQ(kept.m_teZone, 2);
    EXPECT_EQ(kept.m_extremeAng[1], 45);
    EXPECT_EQ(kept.m_minStockDist, (std::array<double, 3>{1, 2, 3}));
    EXPECT_EQ(kept.m_waveWidth, 0.4);
    EXPECT_EQ(kept.m_exclude[9], 15);
    EXPECT_EQ(kept.m_paramInherited, source.m_paramInherited);
    EXPECT_FALSE(kept.m_tolerances[43].m_inherited);
    EXPECT_EQ(kept.m_tolerances[43].m_method, 0);

    CToleranceSection reset;
    // With reset, m_iFlag is cleared and all parameter and record inherited flags are set. The
    // values themselves are still copied, as the offset, type and plus tolerance show.
    reset.Copy(source, true);
    EXPECT_FALSE(reset.m_iFlag);
    EXPECT_EQ(reset.m_teOffset[9], 0.03);
    for (bool inherited : reset.m_paramInherited)
        EXPECT_TRUE(inherited);
    for (const ToleranceRecord& r : reset.m_tolerances) {
        EXPECT_TRUE(r.m_inherited);
        EXPECT_TRUE(r.m_savedInherited);
    }
    EXPECT_EQ(reset.m_tolerances[43].m_type, 0);
    EXPECT_EQ(reset.m_tolerances[43].m_plusTol, 1);
}

}  // namespace

}  // namespace tolerance_record_test
