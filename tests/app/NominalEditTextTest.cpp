// The nominal editor's work without a window: the nominal file text (section line, end
// lines, changes, points, the "UT" companion), reading pasted point lines in the three
// separator modes, the normal-reversal check with its exempt end points, point
// tolerances over a range, squaring off a corner, the list rows, and cutting the file
// as written into the lines the reader read.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/dialogs/ColumnPattern.h"
#include "app/nominaleditor/NomDlgSect.h"
#include "app/nominaleditor/NominalEditText.h"
#include "app/nominaleditor/NominalFileLines.h"
#include "datafiles/NominalFile.h"
#include "platform/Messages.h"
#include "samples/generate/BladeShapes.h"
#include "tests/TestFiles.h"

namespace nominal_edit_text_test {

namespace {

// A section of n points on a circle of radius 1 about the origin at level z, with
// outward normals and a tolerance pair -0.01 / +0.02 when asked for.
CNomDlgSect Circle(int n, double z = 0.0, bool normals = false, bool pair = false)
{
    CNomDlgSect s;
    s.m_name = "C";
    s.m_z = z;
    s.Reset(n, normals ? 1 : 0, pair ? 1 : 0, false);
    for (int k = 0; k < n; ++k) {
        const double a = 2 * std::acos(-1.0) * k / n;
        double* p = s.Point(k);
        p[CNomDlgSect::kX] = std::cos(a);
        p[CNomDlgSect::kY] = std::sin(a);
        p[CNomDlgSect::kZ] = z;
        if (normals) {
            p[CNomDlgSect::kI] = std::cos(a);
            p[CNomDlgSect::kJ] = std::sin(a);
        }
        if (pair) {
            p[CNomDlgSect::kMinus] = -0.01;
            p[CNomDlgSect::kPlus] = 0.02;
        }
    }
    return s;
}

// The lines of a text up to (not with) its point lines.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
        lines.push_back(text.substr(start, nl - start));
    return lines;
}

TEST(NominalFileText, SectionEndAndChangeLines)
{
    struct Case {
        const char* why;
        int orientation, skewed;
        int noseP1, noseP2, noseType, noseForce;
        int tailP1, tailP2, tailType, tailForce;
        double le, te;
        bool companion;
        std::vector<std::string> expected;  // the lines before the point lines
    };
    const Case cases[] = {
        {"-X and skewed", CNomDlgSect::kMinusX, 1, -1, -1, 0, 0, -1, -1, 0, 0, 0, 0, false,
         {"SECTION A1 12 1.500000 -X SKEWED"}},
        {"neither: the line ends after z", 0, 0, -1, -1, 0, 0, -1, -1, 0, 0, 0, 0, false, {"SECTION A1 12 1.500000"}},
        {"+Y without skew", CNomDlgSect::kPlusY, 0, -1, -1, 0, 0, -1, -1, 0, 0, 0, 0, false,
         {"SECTION A1 12 1.500000 +Y"}},
        {"a nose with one point has no end type, even SQUARE", 0, 0, 4, -1, CNomDlgSect::kSquareEnd, 0, -1, -1, 0, 0,
         0, 0, false, {"SECTION A1 12 1.500000", "NOSE 5"}},
        {"the forced nose", 0, 0, 4, -1, 0, 1, -1, -1, 0, 0, 0, 0, false, {"SECTION A1 12 1.500000", "NOSE 5 FORCE"}},
        {"no first point: no line, FORCE or not", 0, 0, -1, 3, CNomDlgSect::kSquareEnd, 1, -1, -1, 0, 0, 0, 0, false,
         {"SECTION A1 12 1.500000"}},
        {"two points with their types", 0, 0, 0, 1, CNomDlgSect::kPartialEnd, 0, 9, 11, CNomDlgSect::kSquareEnd, 1,
         0, 0, false, {"SECTION A1 12 1.500000", "NOSE 1 2 PARTIAL", "TAIL 10 12 SQUARE FORCE"}},
        {"the companion writes a SQUARE tail PARTIAL, the nose stays", 0, 0, 0, 1, CNomDlgSect::kSquareEnd, 0, 9, 11,
         CNomDlgSect::kSquareEnd, 0, 0, 0, true, {"SECTION A1 12 1.500000", "NOSE 1 2 SQUARE", "TAIL 10 12 PARTIAL"}},
        {"round end with two points: no word", 0, 0, 2, 3, CNomDlgSect::kRoundEnd, 0, -1, -1, 0, 0, 0, 0, false,
         {"SECTION A1 12 1.500000", "NOSE 3 4"}},
        {"CHANGES needs both above 0", 0, 0, -1, -1, 0, 0, -1, -1, 0, 0, 0.2, 0.0, false, {"SECTION A1 12 1.500000"}},
        {"both changes", 0, 0, -1, -1, 0, 0, -1, -1, 0, 0, 0.2, 0.3, false,
         {"SECTION A1 12 1.500000", "CHANGES 0.200000 0.300000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CNomDlgSect s = Circle(12, 1.5);
        s.m_name = "A1";
        s.m_orientation = c.orientation;
        s.m_skewed = c.skewed;
        s.m_noseP1 = c.noseP1, s.m_noseP2 = c.noseP2, s.m_noseType = c.noseType, s.m_noseForce = c.noseForce;
        s.m_tailP1 = c.tailP1, s.m_tailP2 = c.tailP2, s.m_tailType = c.tailType, s.m_tailForce = c.tailForce;
        s.m_leChange = c.le, s.m_teChange = c.te;
        const std::vector<std::string> lines = Lines(NominalSectionText(s, c.companion));
        ASSERT_EQ(lines.size(), c.expected.size() + 12);
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + long(c.expected.size())), c.expected);
    }
}

TEST(NominalFileText, HeaderAndPointColumnsFollowTheFlags)
{
    CNomDlgSect plain = Circle(10, 2.0);
    plain.m_name = "R1";
    CNomDlgSect full = Circle(10, -1.0, true, true);
    full.m_name = "R2";
    full.Point(0)[CNomDlgSect::kK] = 0.5;
    const std::string body = NominalFileBody(1, {&plain, &full}, false);
    const std::vector<std::string> lines = Lines(body);
    ASSERT_EQ(lines.size(), 2u + 11u + 11u);
    EXPECT_EQ(lines[0], "UNITS MM");
    EXPECT_EQ(lines[1], "NUM_SECT 2");
    EXPECT_EQ(lines[2], "SECTION R1 10 2.000000");
    EXPECT_EQ(lines[3], "1.000000 0.000000 2.000000");
    EXPECT_EQ(lines[13], "SECTION R2 10 -1.000000");
    EXPECT_EQ(lines[14], "1.000000 0.000000 -1.000000 1.000000 0.000000 0.500000 -0.010000 0.020000");
    EXPECT_EQ(Lines(NominalFileBody(0, {&plain}, false))[0], "UNITS INCH");
}

TEST(NominalFileText, OffPlanePointsOfSectionsThatAreNotSkewed)
{
    CNomDlgSect flat = Circle(10, 1.0);
    flat.Point(2)[CNomDlgSect::kZ] = 1.1000001;  // beyond 0.1
    flat.Point(3)[CNomDlgSect::kZ] = 0.95;       // within
    flat.Point(4)[CNomDlgSect::kZ] = 0.0;
    CNomDlgSect skewed = Circle(10, 1.0);
    skewed.m_skewed = 1;
    skewed.Point(0)[CNomDlgSect::kZ] = 5.0;  // a skewed section's points leave its z
    EXPECT_EQ(CountOffPlanePoints({&flat, &skewed}), 2);
}

TEST(NominalFileText, CompanionNameAndWhenItIsOffered)
{
    struct Case {
        const char* path;
        bool offered;
        const char* companion;
    } cases[] = {
        {"/data/PART.NOM", true, "/data/PARTUT.NOM"},
        {"/data/PARTUT.NOM", false, "/data/PARTUTUT.NOM"},
        {"/data/OUT.DIR/PART.NOM", false, "/data/OUT.DIR/PARTUT.NOM"},
        {"/data/part.nom", true, "/data/partUT.NOM"},
        {"/data.1/PART", true, "/data.1/PARTUT.NOM"},  // a '.' in a folder never cuts
        {"UT.NOM", true, "UTUT.NOM"},                  // "UT." at the first character counts not
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(WantsCompanionFile(c.path), c.offered);
        EXPECT_EQ(CompanionNominalPath(c.path), c.companion);
    }
}

TEST(PastedLines, SeparatorModesTokensAndLengths)
{
    const ColumnLayout xyz = ParseColumnPattern("X*Y*Z");
    const ColumnLayout swapped = ParseColumnPattern("Y*X*Z");
    const ColumnLayout all = ParseColumnPattern("X*Y*Z*I*J*K*-*+");
    struct Case {
        const char* why;
        std::string line;
        const ColumnLayout* layout;
        int separator;
        bool accepted;
        PointRow row;
    };
    const std::string longLine = "1.0,2.0,3.0," + std::string(987, '9');  // 999 characters
    const Case cases[] = {
        {"comma", "1.0,2.0,3.0", &xyz, kSeparatorComma, true, {1, 2, 3}},
        {"comma, Y missing", "1.0,,3.0", &xyz, kSeparatorComma, false, {}},
        {"four characters are skipped by length", "1,23", &xyz, kSeparatorComma, false, {}},
        {"blank mode: blanks and tabs, leading and trailing", "  1.0   2.0\t3.0  ", &xyz, kSeparatorBlanks, true,
         {1, 2, 3}},
        {"tab mode", "1.0\t2.0\t3.0", &xyz, kSeparatorTab, true, {1, 2, 3}},
        {"tab mode with blanks: one token", "1.0 2.0 3.0", &xyz, kSeparatorTab, false, {}},
        {"a last control character is dropped", "1.0,2.0,3.0\r", &xyz, kSeparatorComma, true, {1, 2, 3}},
        {"columns in another order", "1.0 2.0 3.0", &swapped, kSeparatorBlanks, true, {2, 1, 3}},
        {"tokens beyond the columns are not read", "1 2 3 junk more", &xyz, kSeparatorBlanks, true, {1, 2, 3}},
        {"nan is no number", "nan 2.0 3.0", &xyz, kSeparatorBlanks, false, {}},
        {"inf is no number", "1.0,inf,3.0", &xyz, kSeparatorComma, false, {}},
        {"all eight columns", "1 2 3 0.6 0.8 0 -0.1 0.2", &all, kSeparatorBlanks, true, {1, 2, 3, 0.6, 0.8, 0, -0.1, 0.2}},
        {"one of eight missing", "1 2 3 0.6 0.8 0 -0.1", &all, kSeparatorBlanks, false, {}},
        {"999 characters are read", longLine, &xyz, kSeparatorComma, true, {1, 2, 3}},
        {"1000 characters are not", longLine + "9", &xyz, kSeparatorComma, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        PointRow row{};
        ASSERT_EQ(ReadPastedLine(c.line, *c.layout, c.separator, row), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(row, c.row);
        }
    }

    // Numbers are read whole: a line whose columns all hold numbers, one of them with a
    // tail, is refused naming it (never read as its leading digits); the forms numbers
    // are written in, and a comma behind each number in blank mode, read as before.
    struct Whole {
        const char* why;
        std::string line;
        int separator;
        const char* tail;  // empty: read, as x 1, y 2, z 3
    };
    const Whole whole[] = {
        {"a decimal comma in blank mode", "1.0 2,5 3.0", kSeparatorBlanks, "2,5"},
        {"a unit", "1.0,2.0mm,3.0", kSeparatorComma, "2.0mm"},
        {"two numbers in one tab column", "1.0\t2.0 5\t3.0", kSeparatorTab, "2.0 5"},
        {"a semicolon", "1.0 2.0 3.0;4", kSeparatorBlanks, "3.0;4"},
        {"commas behind numbers in blank mode", "1.0, 2.0, 3.0", kSeparatorBlanks, ""},
        {"exponent, signs, dots, blanks in comma mode", " +1. , .2e1 ,3", kSeparatorComma, ""},
    };
    for (const Whole& c : whole) {
        SCOPED_TRACE(c.why);
        PointRow row{};
        std::string tail = "(not set)";
        EXPECT_EQ(ReadPastedLine(c.line, xyz, c.separator, row, &tail), std::string(c.tail).empty());
        EXPECT_EQ(tail, c.tail);
        if (tail.empty()) {
            EXPECT_EQ(row, (PointRow{1, 2, 3}));
        }
    }
    // A line that lacks a column stays skipped without a word, tail or not.
    std::string tail = "(not set)";
    PointRow row{};
    EXPECT_FALSE(ReadPastedLine("3D points 2,5", xyz, kSeparatorBlanks, row, &tail));
    EXPECT_EQ(tail, "");
}

// Pasted rows with normals (i, j) at the given angles in degrees.
std::vector<PointRow> NormalRows(const std::vector<double>& degrees)
{
    std::vector<PointRow> rows;
    for (double d : degrees) {
        const double a = d * std::acos(-1.0) / 180;
        rows.push_back({0, 0, 0, std::cos(a), std::sin(a), 0, 0, 0});
    }
    return rows;
}

TEST(PastedLines, NormalReversalAndItsExemptEndPoints)
{
    // Ten points; the normal turns over between points 4 and 5 (0-based), and again
    // between 8 and 9.
    const std::vector<PointRow> rows = NormalRows({0, 10, 20, 30, 40, 200, 210, 220, 230, 60});
    struct Case {
        const char* why;
        int type, p1, p2;  // the nose as defined before reading
        int expected;
    };
    const Case cases[] = {
        {"no squared end: the first reversal", CNomDlgSect::kRoundEnd, -1, -1, 5},
        {"a round end exempts nothing", CNomDlgSect::kRoundEnd, 4, 5, 5},
        {"a SQUARE end at 4, 5 exempts 3 to 6: the next one", CNomDlgSect::kSquareEnd, 4, 5, 9},
        {"the same end given backwards", CNomDlgSect::kPartialEnd, 5, 4, 9},
        {"a squared end whose points are not neighbours exempts nothing", CNomDlgSect::kSquareEnd, 4, 7, 5},
        {"only one point set", CNomDlgSect::kSquareEnd, 4, -1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CNomDlgSect before;
        before.m_noseType = c.type, before.m_noseP1 = c.p1, before.m_noseP2 = c.p2;
        EXPECT_EQ(FindNormalReversal(rows, before, 10), c.expected);
    }
    // An end across the closing point (0 and n-1) exempts 0, 1, n-2 and n-1.
    CNomDlgSect closing;
    closing.m_tailType = CNomDlgSect::kSquareEnd, closing.m_tailP1 = 9, closing.m_tailP2 = 0;
    for (int p = 0; p < 10; ++p)
        EXPECT_EQ(IsReversalExempt(p, closing, 10), p == 0 || p == 1 || p == 8 || p == 9) << p;
    // f - 1 wraps: an end at 0, 1 exempts n-1, 0, 1, 2.
    CNomDlgSect first;
    first.m_noseType = CNomDlgSect::kSquareEnd, first.m_noseP1 = 0, first.m_noseP2 = 1;
    for (int p = 0; p < 10; ++p)
        EXPECT_EQ(IsReversalExempt(p, first, 10), p <= 2 || p == 9) << p;
}

TEST(PastedLines, ReadingReplacesThePointsAndKeepsTheEnds)
{
    CNomDlgSect s = Circle(12, 3.0, true, true);
    s.m_noseP1 = 2;
    const std::vector<std::string> lines = {"header line", "1 2 3 0 1 0", "", "4 5 6 0 -1 0", "7 8 9"};
    const PastedPoints pasted = ReadPastedPoints(lines, ParseColumnPattern("X*Y*Z*I*J*K"), kSeparatorBlanks, s);
    ASSERT_EQ(pasted.rows.size(), 2u);
    EXPECT_EQ(pasted.hasNormals, 1);
    EXPECT_EQ(pasted.hasTolerancePair, 0);
    EXPECT_EQ(pasted.reversal, 1);
    StorePastedPoints(s, pasted);
    EXPECT_EQ(s.m_pointCount, 2);
    EXPECT_EQ(s.m_hasTolerancePair, 0);
    EXPECT_EQ(s.m_noseP1, 2);
    EXPECT_EQ(s.m_z, 3.0);
    EXPECT_EQ(s.Point(1)[CNomDlgSect::kJ], -1.0);
    EXPECT_EQ(s.Point(1)[CNomDlgSect::kMinus], 0.0);
    // Without I, J and K no check is made.
    EXPECT_EQ(ReadPastedPoints(lines, ParseColumnPattern("X*Y*Z"), kSeparatorBlanks, s).reversal, -1);
}

TEST(PointTolerances, RangesStepsAndWrap)
{
    struct Case {
        const char* why;
        int n, first, last, step;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"default range, step 2", 10, 0, 0, 2, {0, 2, 4, 6, 8}},
        {"from 3 to 7", 10, 3, 7, 1, {2, 3, 4, 5, 6}},
        {"wraps past the last point", 10, 9, 2, 1, {8, 9, 0, 1}},
        {"out-of-range numbers take the list's ends", 10, 11, -4, 3, {0, 3, 6, 9}},
        {"a negative step counts as its size", 10, 0, 0, -2, {0, 2, 4, 6, 8}},
        {"a step longer than the range", 10, 2, 3, 5, {}},
        {"step 0", 10, 0, 0, 0, {}},
        {"no points", 0, 0, 0, 1, {}},
        {"a huge step", 10, 0, 0, -2147483647 - 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(PointToleranceIndexes(c.n, c.first, c.last, c.step), c.expected);
    }
}

TEST(PointTolerances, SettingAndClearingThePair)
{
    CNomDlgSect s = Circle(10);
    ApplyPointTolerances(s, 0.1, -0.1, 0, 0, 2);
    EXPECT_EQ(s.m_hasTolerancePair, 1);
    for (int k = 0; k < 10; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(s.Point(k)[CNomDlgSect::kMinus], k % 2 == 0 ? -0.1 : 0.0);
        EXPECT_EQ(s.Point(k)[CNomDlgSect::kPlus], k % 2 == 0 ? 0.1 : 0.0);
    }
    // plus not above minus with another range zeroes that range and keeps the flag.
    ApplyPointTolerances(s, 0.0, 0.0, 1, 2, 1);
    EXPECT_EQ(s.m_hasTolerancePair, 1);
    EXPECT_EQ(s.Point(0)[CNomDlgSect::kPlus], 0.0);
    EXPECT_EQ(s.Point(2)[CNomDlgSect::kPlus], 0.1);
    // The default range clears the flag and every pair.
    ApplyPointTolerances(s, 0.0, 0.0, 0, 0, 1);
    EXPECT_EQ(s.m_hasTolerancePair, 0);
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(s.Point(k)[CNomDlgSect::kPlus], 0.0) << k;
    // No points: nothing happens, whatever the range.
    CNomDlgSect empty;
    ApplyPointTolerances(empty, 0.1, -0.1, 3, 1, 1);
    EXPECT_EQ(empty.m_pointCount, 0);
}

TEST(SquareOff, CornersMustBeTwoApart)
{
    struct Case {
        int q, r;
        bool ok;
        int q2, r2;
    } cases[] = {
        {2, 4, true, 2, 4}, {4, 2, true, 2, 4}, {9, 1, true, 9, 1}, {1, 9, true, 9, 1},
        {2, 5, false, 2, 5}, {2, 3, false, 2, 3}, {-1, 4, false, -1, 4}, {2, -1, false, 2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.q << " " << c.r);
        int q = c.q, r = c.r;
        EXPECT_EQ(OrderSquareCorners(10, q, r), c.ok);
        EXPECT_EQ(q, c.q2);
        EXPECT_EQ(r, c.r2);
    }
}

TEST(SquareOff, TenPointsBecomeTwentySixAndTheEndsFollow)
{
    CNomDlgSect s = Circle(10, 0.5, true, true);
    for (int k = 0; k < 10; ++k) {
        s.Point(k)[CNomDlgSect::kZ] = 0.5 + 0.01 * k;  // old points keep their own z
        s.Point(k)[CNomDlgSect::kMinus] = -0.001 * k;  // marks the source of a pair
    }
    const CNomDlgSect old = Circle(10);
    s.m_noseP1 = 2, s.m_noseP2 = 4;  // the corners (old 3 and 5)
    s.m_tailP1 = 3;                  // the removed middle point
    s.m_tailP2 = 7;                  // after the corner: moves by 16
    ASSERT_TRUE(SquareOffCorner(s, 2, 4));
    ASSERT_EQ(s.m_pointCount, 26);
    ASSERT_EQ(s.HeldRows(), 26);
    auto same = [&](int newIndex, int oldIndex) {
        EXPECT_NEAR(s.Point(newIndex)[CNomDlgSect::kX], old.Point(oldIndex)[CNomDlgSect::kX], 1e-12);
        EXPECT_NEAR(s.Point(newIndex)[CNomDlgSect::kY], old.Point(oldIndex)[CNomDlgSect::kY], 1e-12);
    };
    same(0, 0);
    same(1, 1);
    same(6, 2);   // old 3 is number 7
    same(16, 4);  // old 5 is number 17
    for (int k = 5; k < 10; ++k)
        same(k + 16, k);  // old 6..10 are 22..26
    EXPECT_DOUBLE_EQ(s.Point(21)[CNomDlgSect::kZ], 0.55);  // copied with all its columns
    for (int k = 2; k <= 20; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(s.Point(k)[CNomDlgSect::kZ], 0.5);  // the section's z
        const int source = k - 2 < 5 ? 1 : k - 2 >= 14 ? 5 : 3;
        EXPECT_EQ(s.Point(k)[CNomDlgSect::kI], old.Point(source)[CNomDlgSect::kX]);  // normals were radial
        EXPECT_EQ(s.Point(k)[CNomDlgSect::kMinus], -0.001 * source);
    }
    // The face between the corners: the midpoint sits in the middle.
    EXPECT_NEAR(s.Point(11)[CNomDlgSect::kX], 0.5 * (old.Point(2)[0] + old.Point(4)[0]), 1e-12);
    EXPECT_NEAR(s.Point(11)[CNomDlgSect::kY], 0.5 * (old.Point(2)[1] + old.Point(4)[1]), 1e-12);
    EXPECT_EQ(s.m_noseP1, 6);
    EXPECT_EQ(s.m_noseP2, 16);
    EXPECT_EQ(s.m_tailP1, -1);
    EXPECT_EQ(s.m_tailP2, 23);
}

TEST(SquareOff, AcrossTheClosingPointAndTooFewPoints)
{
    CNomDlgSect s = Circle(10);
    const CNomDlgSect old = Circle(10);
    s.m_noseP1 = 9, s.m_noseP2 = 1, s.m_tailP1 = 5;
    ASSERT_TRUE(SquareOffCorner(s, 9, 1));
    ASSERT_EQ(s.m_pointCount, 26);
    // Old 0 (middle) and 1 (second corner) are walked first and left out: old 2..8
    // lead, then the 19 points with old 9 at their fifth place and old 1 at the 15th.
    EXPECT_NEAR(s.Point(0)[CNomDlgSect::kX], old.Point(2)[CNomDlgSect::kX], 1e-12);
    EXPECT_EQ(s.m_noseP1, 7 + 4);
    EXPECT_EQ(s.m_noseP2, 7 + 14);
    EXPECT_EQ(s.m_tailP1, 3);
    EXPECT_NEAR(s.Point(11)[CNomDlgSect::kX], old.Point(9)[CNomDlgSect::kX], 1e-12);
    EXPECT_NEAR(s.Point(21)[CNomDlgSect::kY], old.Point(1)[CNomDlgSect::kY], 1e-12);

    CNomDlgSect nine = Circle(9);
    EXPECT_FALSE(SquareOffCorner(nine, 2, 4));
    EXPECT_EQ(nine.m_pointCount, 9);
}

TEST(SectionRows, RowTextNameAndOrder)
{
    CNomDlgSect s;
    s.m_name = "A1";
    s.m_z = 1.5;
    EXPECT_EQ(SectionRowText(s), "+   1.50000\tA1");
    s.m_z = -12.25;
    EXPECT_EQ(SectionRowText(s), "-  12.25000\tA1");
    EXPECT_EQ(SectionNameOfRow("-  12.25000\tA1"), "A1");
    EXPECT_EQ(SectionNameOfRow("+   0.00000\t"), "");
    EXPECT_EQ(SectionNameOfRow(""), "");
    EXPECT_EQ(SectionNameOfRow("+1.0\t" + std::string(90, 'N')), std::string(80, 'N'));
    const std::vector<std::string> rows = {"+   1.00000\tA", "+   2.00000\tB", "-   1.00000\tC"};
    EXPECT_EQ(SortedRowIndex(rows, "+   1.50000\tD"), 1);
    EXPECT_EQ(SortedRowIndex(rows, "-   0.50000\tD"), 2);
    EXPECT_TRUE(IsSameSectionName("a1", "A1"));
    EXPECT_FALSE(IsSameSectionName("A1", "A10"));
}

TEST(SectionRows, HeaderAndPointLines)
{
    CNomDlgSect s = Circle(2, 1.0, true, true);
    s.m_name = "R1";
    s.m_leChange = 0.1;
    s.m_orientation = CNomDlgSect::kMinusY;
    s.m_skewed = 1;
    EXPECT_EQ(SectionHeaderText(s), "Section R1 Z=1.00000\r\nLE Change = 0.10000\r\nTE Change = 0.00000\r\n" +
                                        FormatMessage(10006) + " = -" + FormatMessage(10029) + "\r\nSkewed");
    s.m_orientation = 7;
    s.m_skewed = 0;
    EXPECT_EQ(SectionHeaderText(s).substr(SectionHeaderText(s).rfind("TE Change")),
              "TE Change = 0.00000\r\n" + FormatMessage(10006) + " = " + FormatMessage(10246) + "\r\n");
    EXPECT_EQ(PointLinesText(s), "  1.00000   0.00000   1.00000   1.00000   0.00000   0.00000  -0.01000   0.02000 001\r\n"
                                 " -1.00000   0.00000   1.00000  -1.00000   0.00000   0.00000  -0.01000   0.02000 002");
    s.m_name.clear();
    EXPECT_EQ(SectionHeaderText(s), "");
}

// The file is kept as written only when its bytes are the lines the reader read: a file
// changed in between (a line more at the top, cut short) keeps nothing, so that no line
// of it is written under another line's role.
TEST(WrittenNominalLines, KeptOnlyWhenTheBytesAreTheLinesRead)
{
    std::vector<sample::NomSection> blade(2);
    for (int i = 0; i < 2; ++i) {
        blade[size_t(i)].name = "S" + std::to_string(i + 1);
        blade[size_t(i)].z = i;
        blade[size_t(i)].shape.pointsPerSide = 12;
    }
    blade[1].changeLine = "CHANGES 0.1 0.2\n";
    const std::string text = sample::NominalText(blade, false, "! made here\n") + "! the end\n";
    std::string readOnly = kNominalReadOnly;
    const CNominalFile nominal(WriteTestFile("kept-lines.nom", text), nullptr, "", readOnly);
    ASSERT_TRUE(nominal.IsOK()) << nominal.GetErrorText();
    WrittenNominal file;
    std::vector<std::vector<WrittenLine>> blocks;
    ASSERT_TRUE(SplitWrittenNominal(text, nominal.GetLineRoles(), 2, file, blocks));
    ASSERT_EQ(file.head.size(), 3u);
    EXPECT_EQ(file.head[1].text, "UNITS MM\n");
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[1][1].text, "CHANGES 0.1 0.2\n");
    EXPECT_EQ(blocks[1][1].role, CNominalFile::LineRole::kChanges);
    ASSERT_EQ(file.tail.size(), 1u);
    EXPECT_EQ(file.tail[0].text, "! the end\n");

    for (const std::string& changed : {"UNITS MM\n" + text, text.substr(0, text.size() / 2), std::string()}) {
        EXPECT_FALSE(SplitWrittenNominal(changed, nominal.GetLineRoles(), 2, file, blocks)) << changed.size();
        EXPECT_TRUE(blocks.empty());
    }
}

}  // namespace

}  // namespace nominal_edit_text_test
