/*
 * Checks CUAFile, which reads a UA blade-section text file and writes a NOM nominal file, and
 * which also has a header-only constructor. The helpers build UA text from NACA 4-digit sections
 * with unit normals, rounded to six decimals. Because of this, the expected NOM text can be formed
 * from the same points the UA text was made from. The tests cover the output format, the skew and
 * unit rules, how sections end, change distances, errors tagged with file and line, the rule that
 * a failed run leaves the folder as it was, default-folder lookup, the header reader, ReadReals
 * and MakeNomPath.
 */
#include "datafiles/UAFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <vector>

#include "TestFiles.h"
#include "datafiles/ToleranceFile.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "samples/generate/Naca4.h"

namespace uafile_test {

namespace {

namespace fs = std::filesystem;

using Point = std::array<double, 6>;  // x y z i j k

// Six decimals, as the files carry them; no negative zero.
double Round6(double v) { return std::round(v * 1e6) / 1e6 + 0.0; }

// A NACA 4-digit section with a closed trailing edge, of the given chord at
// height z: from the leading edge along the upper side to the trailing edge and
// back along the lower side, each point with its outward unit normal.
std::vector<Point> NacaPoints(int digits, double chord, double z, int perSide)
{
    const Naca4 naca = Naca4::FromDigits(digits);
    auto at = [&](int i, bool upper) {
        // Cosine spacing clusters points near both edges: i = 0 gives x = 0 and i = perSide gives
        // x = 1.
        double x = 0.5 * (1 - std::cos(std::numbers::pi * i / perSide));
        double px = 0, py = 0;
        naca.Surface(x, naca.HalfThickness(x), upper, px, py);
        return std::array<double, 2>{chord * px, chord * py};
    };
    std::vector<std::array<double, 2>> xy;
    // The upper side runs from i = 0 to perSide (perSide + 1 points), and the lower side runs back
    // from perSide - 1 to 1 (perSide - 1 points). The edges are not repeated, so there are 2 *
    // perSide points, for example 24 for 12 per side.
    for (int i = 0; i <= perSide; ++i)
        xy.push_back(at(i, true));
    for (int i = perSide - 1; i >= 1; --i)
        xy.push_back(at(i, false));
    std::vector<Point> points;
    const size_t n = xy.size();
    // The tangent at each point is taken from its two neighbours, wrapping at both ends. Rotating
    // that tangent a quarter turn to (-dy, dx) gives the normal, which points up on the upper side
    // where x grows.
    for (size_t i = 0; i < n; ++i) {
        const auto& a = xy[(i + n - 1) % n];
        const auto& b = xy[(i + 1) % n];
        double dx = b[0] - a[0], dy = b[1] - a[1], len = std::hypot(dx, dy);
        // Coordinates are rounded to six decimals, so writing them with %.6f and reading them back
        // gives the same numbers.
        points.push_back({Round6(xy[i][0]), Round6(xy[i][1]), Round6(z), Round6(-dy / len), Round6(dx / len), 0.0});
    }
    return points;
}

// One section as the UA text carries it. The angles are the two section profile angles, which
// decide whether the NOM header marks the section as skewed.
struct UaSection {
    std::string title;
    double z = 0;
    std::array<double, 2> angles{};
    std::vector<Point> points;
    std::string pointSuffix;  // more values after the six of each point line
};

// The text of a UA file; the header fields are texts so that tests can spoil them.
struct UaText {
    std::string unit = "INCHES";
    std::string airfoilType = "2";
    std::string sectionCount;      // empty: the number of sections given
    std::string pointsPerSection;  // empty: the most points of a section
    std::string splineRegion = "0";
    std::string profileType = "PLANAR";
    std::vector<UaSection> sections;

    // The header takes 13 lines, followed by 7 label lines and the point lines for each section.
    // The missing- and bad-line tests count on this layout.
    std::vector<std::string> Lines() const
    {
        size_t most = 0;
        for (const UaSection& s : sections)
            most = std::max(most, s.points.size());
        std::vector<std::string> lines = {
            "TITLE: NACA TEST BLADE",
            "UNITS: " + unit,
            "AIRFOIL TYPE: " + airfoilType,
            "STACK LINE CANT ANGLES: 1.25 0.0",
            "EXT DATUM PT. ENG COORD: 0.0 0.0 0.0",
            "DATUM POINT EMD COORD: 0.0 0.0 0.0",
            "TOTAL NUMBER OF SURFACE PROFILES: 1",
            "SURFACE PROFILE NUMBER: 1",
            "EXTERNAL SURFACE PROFILE TITLE: AIRFOIL",
            "TOTAL NUMBER OF SECTIONS: " + (sectionCount.empty() ? std::to_string(sections.size()) : sectionCount),
            "NUMBER OF POINTS PER SECTION: " + (pointsPerSection.empty() ? std::to_string(most) : pointsPerSection),
            "SPLINE REGION INDICATOR: " + splineRegion,
            "PROFILE SECTION TYPE: " + profileType,
        };
        for (size_t k = 0; k < sections.size(); ++k) {
            const UaSection& s = sections[k];
            const Point& nose = s.points.front();
            // The middle point is the trailing edge of a NacaPoints section (index perSide), so it
            // serves as the tail point.
            const Point& tail = s.points[s.points.size() / 2];
            lines.push_back(FormatText("SECTION NUMBER: %zu", k + 1));
            lines.push_back("SECTION TITLE: " + s.title);
            lines.push_back(FormatText("A - DIMENSION: %.4f", s.z));
            lines.push_back(FormatText("SECTION PROFILE ANGLES: %.4f %.4f", s.angles[0], s.angles[1]));
            lines.push_back(FormatText("NOSE POINT: %.6f %.6f %.6f", nose[0], nose[1], nose[2]));
            lines.push_back(FormatText("TAIL POINT: %.6f %.6f %.6f", tail[0], tail[1], tail[2]));
            lines.push_back("SECTION COORDINATES");
            for (const Point& p : s.points)
                lines.push_back(FormatText("%12.6f%12.6f%12.6f%12.6f%12.6f%12.6f", p[0], p[1], p[2], p[3], p[4], p[5]) +
                                s.pointSuffix);
        }
        return lines;
    }
    // CR LF line ends can be passed to check that the reader handles them the same as LF.
    std::string Text(const char* lineEnd = "\n") const { return Join(Lines(), lineEnd); }

    static std::string Join(const std::vector<std::string>& lines, const char* lineEnd = "\n")
    {
        std::string text;
        for (const std::string& l : lines)
            text += l + lineEnd;
        return text;
    }
};

// The block the converter writes for one section.
std::string NomBlock(const std::string& head, const std::string& changes, const std::vector<Point>& points)
{
    std::string text = head + "NOSE 1 FORCE\n" + changes;
    for (const Point& p : points)
        text += FormatText("%10.6f %10.6f %10.6f %10.6f %10.6f %10.6f\n", p[0], p[1], p[2], p[3], p[4], p[5]);
    return text;
}

// Error text for a line that could not be read: the message followed by the quoted path and the
// 1-based line number.
std::string AtLine(const std::string& text, const std::string& path, int line)
{
    return text + " (\"" + path + "\", line " + std::to_string(line) + ")";
}

// Error text for a file that ended too early: the message followed by the path and the last line
// read.
std::string AtEnd(const std::string& text, const std::string& path, int line)
{
    return text + " (\"" + path + "\", end of file after line " + std::to_string(line) + ")";
}

// A fresh folder of the test's own.
std::string TestFolder(const std::string& name)
{
    std::string dir = TestPath(name) + "/";
    // Clearing the folder first keeps files from earlier runs out of the FolderEntries checks.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::vector<std::string> FolderEntries(const std::string& dir)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    // Names are sorted so that comparisons do not depend on the order of directory iteration.
    std::sort(names.begin(), names.end());
    return names;
}

// Two sections: A1 not skewed (its angles within 0.001), B2 skewed.
UaText TwoSections()
{
    UaText ua;
    // The first section is NACA 2412 with chord 2 and the second is NACA 0012 with chord 1.5. Both
    // have 12 points per side, so each has 24 points.
    ua.sections.push_back({"A1", 2.5, {0.0005, -0.0008}, NacaPoints(2412, 2.0, 2.5, 12), ""});
    ua.sections.push_back({"B2", 5.0, {0.002, 0.0}, NacaPoints(12, 1.5, 5.0, 12), ""});
    return ua;
}

TEST(UAFile, ConvertsEverySectionIntoTheNominalFile)
{
    std::string dir = TestFolder("ua_convert");
    UaText ua = TwoSections();
    // Values after the sixth are read over: up to the tenth, and beyond.
    ua.sections[0].pointSuffix = " 0.001 -0.001";
    ua.sections[1].pointSuffix = " 1 2 3 4 5 6";
    // Without a tolerance file, the changes are 4 % and 2 % of the section size. For chord 2 that
    // gives 0.08 and 0.04, and for chord 1.5 it gives 0.06 and 0.03. A section that is not skewed
    // still ends its head line with a space.
    std::string expected = "UNITS INCH\nNUM_SECT 2\n" +
                           NomBlock("SECTION A1 24 2.500000 \n", "CHANGES 0.080000 0.040000\n",
                                    ua.sections[0].points) +
                           NomBlock("SECTION B2 24 5.000000 SKEWED\n", "CHANGES 0.060000 0.030000\n",
                                    ua.sections[1].points);

    // Both line-end styles must give exactly the same NOM text.
    for (const char* lineEnd : {"\n", "\r\n"}) {
        SCOPED_TRACE(lineEnd[0] == '\r' ? "CR LF" : "LF");
        std::string uaPath = WriteTestFile("ua_convert/blade.UA", ua.Text(lineEnd));
        std::string nomPath = dir + "blade.NOM";
        CUAFile file(uaPath, nullptr, nomPath, "");
        ASSERT_TRUE(file.IsOK()) << file.GetErrorText();
        EXPECT_EQ(ReadTestFile(nomPath), expected);
        EXPECT_TRUE(file.IsInch());
        EXPECT_EQ(file.GetAirfoilType(), 2);
        EXPECT_EQ(file.GetSectionCount(), 2);
        EXPECT_EQ(file.GetPointsPerSection(), 24);
        EXPECT_DOUBLE_EQ(file.GetStackCantAngle(), 1.25);
        // Only the UA input and the NOM output may remain, with no temporary file beside them.
        EXPECT_EQ(FolderEntries(dir), (std::vector<std::string>{"blade.NOM", "blade.UA"}));
    }
}

TEST(UAFile, SkewedOnlyWhenAnAngleExceedsOneThousandth)
{
    struct Case {
        double a, b;
        const char* tail;
    };
    // The limit is a strict greater-than on the magnitude: 0.001 and -0.001 are not skewed, while
    // 0.002 and -0.0011 are.
    const Case cases[] = {{0.0005, -0.0008, " \n"}, {0.001, -0.001, " \n"}, {0.002, 0, " SKEWED\n"},
                          {0, -0.0011, " SKEWED\n"}};
    for (const Case& c : cases) {
        UaText ua;
        ua.sections.push_back({"S", 1.0, {c.a, c.b}, NacaPoints(12, 1.0, 1.0, 6), ""});
        std::string uaPath = WriteTestFile("skew.UAF", ua.Text());
        CUAFile file(uaPath, nullptr, TestPath("skew.NOM"), "");
        ASSERT_TRUE(file.IsOK()) << file.GetErrorText();
        EXPECT_NE(ReadTestFile(TestPath("skew.NOM")).find(std::string("SECTION S 12 1.000000") + c.tail),
                  std::string::npos)
            << c.a << " " << c.b;
    }
}

TEST(UAFile, UnitIsInchOnlyWhenTheFieldBeginsWithIN)
{
    struct Case {
        const char* unit;
        bool inch;
    };
    // The check is a case-sensitive prefix test: "inch" and empty text fall back to millimetres.
    const Case cases[] = {{"INCHES", true}, {"IN", true}, {"INCH (ENGLISH)", true}, {"MILLIMETER", false},
                          {"inch", false}, {"MM", false}, {"", false}};
    for (const Case& c : cases) {
        UaText ua;
        ua.unit = c.unit;
        ua.sections.push_back({"S", 1.0, {}, NacaPoints(12, 1.0, 1.0, 6), ""});
        std::string uaPath = WriteTestFile("unit.UA", ua.Text());
        CUAFile file(uaPath, nullptr, TestPath("unit.NOM"), "");
        ASSERT_TRUE(file.IsOK()) << file.GetErrorText();
        EXPECT_EQ(file.IsInch(), c.inch) << c.unit;
        std::string nom = ReadTestFile(TestPath("unit.NOM"));
        EXPECT_EQ(nom.substr(0, nom.find('\n')), c.inch ? "UNITS INCH" : "UNITS MM") << c.unit;
        // The header-only constructor must reach the same unit decision.
        CUAFile header(uaPath, "");
        EXPECT_TRUE(header.IsOK());
        EXPECT_EQ(header.IsInch(), c.inch) << c.unit;
    }
}

TEST(UAFile, SectionsEndEarlyAtTheNextNumberLineOrAtTheEndOfTheLastSection)
{
    std::string dir = TestFolder("ua_early");
    UaText ua;
    // The header claims 200 points, but the sections hold 180 and 150. The counts written are the
    // points actually read, so the first section ends at the next SECTION NUMBER line and the
    // second ends at the end of the file.
    ua.pointsPerSection = "200";
    ua.sections.push_back({"ROOT", 1.0, {}, NacaPoints(2412, 3.0, 1.0, 90), ""});  // 180 points
    ua.sections.push_back({"TIP", 4.0, {}, NacaPoints(2412, 2.0, 4.0, 75), ""});   // 150 points
    std::string uaPath = WriteTestFile("ua_early/early.UA", ua.Text());
    CUAFile file(uaPath, nullptr, dir + "early.NOM", "");
    ASSERT_TRUE(file.IsOK()) << file.GetErrorText();
    EXPECT_EQ(ReadTestFile(dir + "early.NOM"),
              "UNITS INCH\nNUM_SECT 2\n" +
                  NomBlock("SECTION ROOT 180 1.000000 \n", "CHANGES 0.120000 0.060000\n", ua.sections[0].points) +
                  NomBlock("SECTION TIP 150 4.000000 \n", "CHANGES 0.080000 0.040000\n", ua.sections[1].points));

    // Any line that is no point line ends the last section.
    std::vector<std::string> lines = ua.Lines();
    // The label goes before the last 50 lines, which all belong to the 150-point TIP section, so
    // 100 of its points are kept.
    lines.insert(lines.end() - 50, "END OF SECTION");
    uaPath = WriteTestFile("ua_early/early.UA", UaText::Join(lines));
    CUAFile cut(uaPath, nullptr, dir + "early.NOM", "");
    ASSERT_TRUE(cut.IsOK()) << cut.GetErrorText();
    EXPECT_NE(ReadTestFile(dir + "early.NOM").find("SECTION TIP 100 4.000000 \n"), std::string::npos);
}

TEST(UAFile, PointsPerSectionBeyondWhatTheFileHoldsNeedsNoStorageForThem)
{
    UaText ua;
    // A count far beyond the points in the file is still accepted. The NOM counts are 24 and 30,
    // the points actually present.
    ua.pointsPerSection = "2000000000";
    ua.sections.push_back({"A", 1.0, {}, NacaPoints(12, 1.0, 1.0, 12), ""});
    ua.sections.push_back({"B", 2.0, {}, NacaPoints(12, 1.0, 2.0, 15), ""});
    std::string uaPath = WriteTestFile("many.UA", ua.Text());
    CUAFile file(uaPath, nullptr, TestPath("many.NOM"), "");
    ASSERT_TRUE(file.IsOK()) << file.GetErrorText();
    std::string nom = ReadTestFile(TestPath("many.NOM"));
    EXPECT_NE(nom.find("SECTION A 24 1.000000 \n"), std::string::npos);
    EXPECT_NE(nom.find("SECTION B 30 2.000000 \n"), std::string::npos);
}

TEST(UAFile, ChangeDistancesFromTheToleranceFileOrFromTheSectionSize)
{
    // A1 appears twice, B2 has an extra number after its LE change, C3 gives only an LE change,
    // and D4 gives none.
    std::string tolPath = WriteTestFile("changes.TOL",
                                        "UNITS IN\nNUM_SECT 5\n"
                                        "SECTION A1\nLE_CHANGE 0.3\nTE_CHANGE 0.2\n"
                                        "SECTION B2\nLE_CHANGE 0.5 12\nTE_CHANGE 0.4\n"
                                        "SECTION A1\nLE_CHANGE 0.9\nTE_CHANGE 0.8\n"
                                        "SECTION C3\nLE_CHANGE 0.7\n"
                                        "SECTION D4\n");
    CToleranceFile tol(tolPath, "", "");
    ASSERT_TRUE(tol.IsOK()) << tol.GetErrorText();

    UaText ua;
    for (const char* title : {"A1", "a1", "B2", "C3", "D4"})
        ua.sections.push_back({title, 1.0, {}, NacaPoints(12, 50.0, 1.0, 10), ""});
    std::string uaPath = WriteTestFile("changes.UA", ua.Text());

    CUAFile withTol(uaPath, &tol, TestPath("changes.NOM"), "");
    ASSERT_TRUE(withTol.IsOK()) << withTol.GetErrorText();
    std::string nom = ReadTestFile(TestPath("changes.NOM"));
    // The first section of that exact name counts; names differing in case do not match.
    EXPECT_NE(nom.find("SECTION A1 20 1.000000 \nNOSE 1 FORCE\nCHANGES 0.300000 0.200000\n"), std::string::npos);
    // With a tolerance file, a section that has no match gets zero changes, not the size-based
    // default.
    EXPECT_NE(nom.find("SECTION a1 20 1.000000 \nNOSE 1 FORCE\nCHANGES 0.000000 0.000000\n"), std::string::npos);
    EXPECT_NE(nom.find("SECTION B2 20 1.000000 \nNOSE 1 FORCE\nCHANGES 0.500000 0.400000\n"), std::string::npos);
    // A change the section leaves unset is none, never its unset mark as a distance.
    EXPECT_NE(nom.find("SECTION C3 20 1.000000 \nNOSE 1 FORCE\nCHANGES 0.700000 0.000000\n"), std::string::npos);
    EXPECT_NE(nom.find("SECTION D4 20 1.000000 \nNOSE 1 FORCE\nCHANGES 0.000000 0.000000\n"), std::string::npos);

    // Without one: 4 % and 2 % of the farthest point's distance from the first (50 here).
    CUAFile withoutTol(uaPath, nullptr, TestPath("changes.NOM"), "");
    ASSERT_TRUE(withoutTol.IsOK()) << withoutTol.GetErrorText();
    nom = ReadTestFile(TestPath("changes.NOM"));
    EXPECT_NE(nom.find("SECTION a1 20 1.000000 \nNOSE 1 FORCE\nCHANGES 2.000000 1.000000\n"), std::string::npos);
    EXPECT_NE(nom.find("SECTION B2 20 1.000000 \nNOSE 1 FORCE\nCHANGES 2.000000 1.000000\n"), std::string::npos);
}

TEST(UAFile, SectionNameIsTheFirstTenCharactersOfTheTitle)
{
    UaText ua;
    ua.sections.push_back({"ROOT SECTION AT HUB", 1.0, {}, NacaPoints(12, 1.0, 1.0, 6), ""});
    ua.sections.push_back({"MIDSPAN", 2.0, {}, NacaPoints(12, 1.0, 2.0, 6), ""});
    std::string uaPath = WriteTestFile("names.UA", ua.Text());
    CUAFile file(uaPath, nullptr, TestPath("names.NOM"), "");
    ASSERT_TRUE(file.IsOK()) << file.GetErrorText();
    std::string nom = ReadTestFile(TestPath("names.NOM"));
    // The title is truncated to "ROOT SECTI", and a title of ten characters or fewer is used
    // whole.
    EXPECT_NE(nom.find("\nSECTION ROOT SECTI 12 1.000000 \n"), std::string::npos);
    EXPECT_NE(nom.find("\nSECTION MIDSPAN 12 2.000000 \n"), std::string::npos);
}

// Line numbers of the file of TwoSections(): header 1-13, section 1 at 14-20 and
// its 24 points at 21-44, section 2 from 45.
TEST(UAFile, MissingLinesAreNamedWithFileAndLine)
{
    std::string dir = TestFolder("ua_missing");
    const std::vector<std::string> full = TwoSections().Lines();
    struct Case {
        size_t kept;  // lines of the file kept
        std::string error;
    };
    const Case cases[] = {
        {1, "10083"},
        {2, "Could Not Determine Airfoil Type"},
        {3, "Missing: STACK LINE CANT ANGLES"},
        {4, "Missing: EXT DATUM PT. ENG COORD"},
        {5, "Missing: DATUM POINT EMD COORD"},
        {6, "Missing: TOTAL NUMBER OF SURFACE PROFILES"},
        {7, "Missing: SURFACE PROFILE NUMBER"},
        {8, "Missing: EXTERNAL SURFACE PROFILE TITLE"},
        {9, "Could Not Determine: TOTAL NUMBER OF SECTIONS"},
        {10, "Could Not Determine: NUMBER OF POINTS PER SECTION"},
        {11, "Could Not Determine: SPLINE REGION INDICATOR"},
        {12, "Missing: PROFILE SECTION TYPE"},
        {13, "Missing: SECTION NUMBER"},
        {14, "Missing: SECTION TITLE for Section 1"},
        {15, "Missing: A - DIMENSION for Section 1"},
        {16, "Missing: SECTION PROFILE ANGLES for Section 1"},
        {17, "Could Not Determine NOSE POINT for Section 1"},
        {18, "Could Not Determine TAIL POINT for Section 1"},
        {19, "Missing: SECTION COORDINATES for Section 1"},
        {23, "Could Not Determine Point 4 of 24 for Section 1"},
        {44, "Missing: SECTION NUMBER"},
        {50, "Missing: SECTION COORDINATES for Section 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kept);
        std::vector<std::string> lines(full.begin(), full.begin() + static_cast<long>(c.kept));
        std::string uaPath = WriteTestFile("ua_missing/cut.UA", UaText::Join(lines));
        CUAFile file(uaPath, nullptr, dir + "cut.NOM", "");
        std::string expected = c.error == "10083" ? FormatMessage(10083, {uaPath, "1"})
                                                  : AtEnd(c.error, uaPath, static_cast<int>(c.kept));
        EXPECT_EQ(file.GetErrorText(), expected);
        // Nothing is left behind: no NOM file, no temporary file.
        EXPECT_EQ(FolderEntries(dir), std::vector<std::string>{"cut.UA"});
    }

    std::string empty = WriteTestFile("ua_missing/cut.UA", "");
    CUAFile file(empty, nullptr, dir + "cut.NOM", "");
    // A file with no lines at all gives message 10090 with the path alone.
    EXPECT_EQ(file.GetErrorText(), FormatMessage(10090, {empty}));
}

TEST(UAFile, UnreadableLinesAreNamedWithFileAndLine)
{
    std::string dir = TestFolder("ua_bad");
    const std::vector<std::string> full = TwoSections().Lines();
    struct Case {
        int line;  // 1-based line replaced
        std::string text;
        std::string error;  // empty: message 10098
    };
    const Case cases[] = {
        {3, "AIRFOIL TYPE: TURBINE", "Could Not Determine Airfoil Type"},
        {4, "STACK LINE CANT ANGLES: none", "Missing: STACK LINE CANT ANGLES"},
        {10, "TOTAL NUMBER OF SECTIONS: two", "Could Not Determine: TOTAL NUMBER OF SECTIONS"},
        {10, "TOTAL NUMBER OF SECTIONS: 0", "Could Not Determine: TOTAL NUMBER OF SECTIONS"},
        {10, "TOTAL NUMBER OF SECTIONS: 40000", "Could Not Determine: TOTAL NUMBER OF SECTIONS"},
        {11, "NUMBER OF POINTS PER SECTION: -5", "Could Not Determine: NUMBER OF POINTS PER SECTION"},
        {11, "NUMBER OF POINTS PER SECTION: 0", "Could Not Determine: NUMBER OF POINTS PER SECTION"},
        {11, "NUMBER OF POINTS PER SECTION: 99999999999", "Could Not Determine: NUMBER OF POINTS PER SECTION"},
        {12, "SPLINE REGION INDICATOR: ?", "Could Not Determine: SPLINE REGION INDICATOR"},
        {12, "SPLINE REGION INDICATOR: 1", "SPLINE REGION INDICATOR Must Be 0"},
        {13, "PROFILE SECTION TYPE: CYLINDRICAL", ""},
        {13, "PROFILE SECTION TYPE: planar", ""},
        {16, "A - DIMENSION: high", "Missing: A - DIMENSION for Section 1"},
        {17, "SECTION PROFILE ANGLES: 0.0", "Missing: SECTION PROFILE ANGLES for Section 1"},
        {18, "NOSE POINT: 1.0 2.0", "Could Not Determine NOSE POINT for Section 1"},
        {19, "TAIL POINT: x", "Could Not Determine TAIL POINT for Section 1"},
        {23, "1.0 2.0 3.0 0.0 1.0", "Could Not Determine Point 3 of 24 for Section 1"},
        {23, "POINT 3: 1 2 3 0 1 0", "Could Not Determine Point 3 of 24 for Section 1"},
        {30, "SECTION  NUMBER: 2", "Could Not Determine Point 10 of 24 for Section 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> lines = full;
        lines[static_cast<size_t>(c.line - 1)] = c.text;
        std::string uaPath = WriteTestFile("ua_bad/bad.UA", UaText::Join(lines));
        CUAFile file(uaPath, nullptr, dir + "bad.NOM", "");
        std::string expected =
            c.error.empty() ? FormatMessage(10098, {uaPath, "13", c.text.substr(22)}) : AtLine(c.error, uaPath, c.line);
        EXPECT_EQ(file.GetErrorText(), expected);
        EXPECT_EQ(FolderEntries(dir), std::vector<std::string>{"bad.UA"});
    }
}

TEST(UAFile, AFailedConversionLeavesTheEarlierNominalFile)
{
    std::string dir = TestFolder("ua_keep");
    std::string nomPath = dir + "blade.NOM";
    ASSERT_TRUE(WriteFileAtomic(nomPath, "UNITS MM\nNUM_SECT 1\n"));
    // A point of section 2 spoiled, after section 1 was written; section 2 is not the last.
    UaText ua = TwoSections();
    ua.sectionCount = "3";
    std::vector<std::string> three = ua.Lines();
    three[57] = "1.0 2.0 garbage";
    std::string uaPath = WriteTestFile("ua_keep/blade.UA", UaText::Join(three));
    CUAFile failed(uaPath, nullptr, nomPath, "");
    EXPECT_EQ(failed.GetErrorText(), AtLine("Could Not Determine Point 7 of 24 for Section 2", uaPath, 58));
    // The earlier NOM file must be untouched, and no partial output may remain.
    EXPECT_EQ(ReadTestFile(nomPath), "UNITS MM\nNUM_SECT 1\n");
    EXPECT_EQ(FolderEntries(dir), (std::vector<std::string>{"blade.NOM", "blade.UA"}));

    // A NOM path that cannot be written: its folder is missing, or it is a folder.
    uaPath = WriteTestFile("ua_keep/blade.UA", TwoSections().Text());
    CUAFile noFolder(uaPath, nullptr, dir + "missing/blade.NOM", "");
    // The error for an unwritable output ends with the system's reason when the folder is missing,
    // and with message 10902 when the path is a folder.
    EXPECT_EQ(noFolder.GetErrorText(), "Could not create NOM file (\"" + dir + "missing/blade.NOM\"): No such file or directory");
    fs::create_directory(dir + "sub.NOM");
    CUAFile onFolder(uaPath, nullptr, dir + "sub.NOM", "");
    EXPECT_EQ(onFolder.GetErrorText(), "Could not create NOM file (\"" + dir + "sub.NOM\"): " + FormatMessage(10902));
    EXPECT_TRUE(fs::is_directory(dir + "sub.NOM"));
    EXPECT_EQ(FolderEntries(dir), (std::vector<std::string>{"blade.NOM", "blade.UA", "sub.NOM"}));

    CUAFile replaced(uaPath, nullptr, nomPath, "");
    ASSERT_TRUE(replaced.IsOK()) << replaced.GetErrorText();
    // A successful run then replaces the earlier file. The first 22 characters are exactly the two
    // header lines.
    EXPECT_EQ(ReadTestFile(nomPath).substr(0, 22), "UNITS INCH\nNUM_SECT 2\n");
}

TEST(UAFile, MissingFileGivesTheFinderMessage)
{
    std::string path = TestPath("nowhere.UA");
    CUAFile converter(path, nullptr, TestPath("nowhere.NOM"), "");
    // The finder message 10156 comes with the path, and no NOM file is created. The header reader
    // reports the same error and leaves the type at -1.
    EXPECT_EQ(converter.GetErrorText(), FormatMessage(10156, {path}));
    EXPECT_FALSE(FileExists(TestPath("nowhere.NOM")));
    CUAFile header(path, "");
    EXPECT_EQ(header.GetErrorText(), FormatMessage(10156, {path}));
    EXPECT_EQ(header.GetAirfoilType(), -1);
}

TEST(UAFile, FileIsFoundInTheDefaultDirectory)
{
    std::string dir = TestFolder("ua_defaults");
    WriteTestFile("ua_defaults/blade.UAF", TwoSections().Text());
    // The given folder does not exist, so the file is found by its name in the default directory.
    // GetPathName then reports the path that was found.
    CUAFile file("elsewhere/blade.UAF", nullptr, dir + "blade.NOM", dir);
    ASSERT_TRUE(file.IsOK()) << file.GetErrorText();
    EXPECT_EQ(file.GetPathName(), dir + "blade.UAF");
    EXPECT_TRUE(FileExists(dir + "blade.NOM"));
}

TEST(UAFile, HeaderReaderTakesTitleUnitAndAirfoilType)
{
    struct Case {
        std::string text;
        int type;
        bool inch;
        std::string error;  // "10090" for that message; else the text at the line after the last
    };
    // Labelled lines whose label lacks an uppercase TITLE are skipped until a title line is seen.
    // A file that never has one gives message 10090.
    const Case cases[] = {
        {"TITLE: BLADE\nUNITS: INCHES\nAIRFOIL TYPE: 3\n", 3, true, ""},
        // Labelled lines without TITLE before their colon are passed over (the label's case counts).
        {"REVISION: C\nTitle: blade\nPART TITLE: BLADE\nUNITS: MM\nAIRFOIL TYPE: 0\n", 0, false, ""},
        // A line without a colon, or with the colon first, is the title line at once.
        {"NACA TEST BLADE\nUNITS: IN\nAIRFOIL TYPE: 1\n", 1, true, ""},
        {": BLADE\nUNITS: MM\nAIRFOIL TYPE: 4\n", 4, false, ""},
        {"REVISION: C\nDRAWING: 7\n", -1, false, "10090"},
        {"TITLE: BLADE\nUNITS: INCHES\nAIRFOIL TYPE: ROTOR\n", -1, true, "Could Not Determine Airfoil Type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string path = WriteTestFile("header.UAF", c.text);
        CUAFile header(path, "");
        EXPECT_EQ(header.GetAirfoilType(), c.type);
        EXPECT_EQ(header.IsInch(), c.inch);
        if (c.error.empty())
            EXPECT_TRUE(header.IsOK()) << header.GetErrorText();
        else if (c.error == "10090")
            EXPECT_EQ(header.GetErrorText(), FormatMessage(10090, {path}));
        else
            EXPECT_EQ(header.GetErrorText(), AtLine(c.error, path, header.GetLineCount()));
    }
    // The header reader writes nothing and reads no further than the type.
    std::string uaPath = WriteTestFile("header.UA", TwoSections().Text());
    CUAFile header(uaPath, "");
    EXPECT_TRUE(header.IsOK());
    EXPECT_EQ(header.GetLineCount(), 3);
    EXPECT_EQ(header.GetSectionCount(), 0);
}

TEST(UAFile, ReadRealsStoresNoMoreValuesThanItsArrayHolds)
{
    std::string path = WriteTestFile("reals.UA",
                                     "TITLE: T\nUNITS: MM\nAIRFOIL TYPE: 1\n"
                                     "1 2 3 4 5 6 7 8 9 10 11 12\n"
                                     "1 2 3 4 5\n"
                                     "LABEL: 7.5 -8.5e1\n"
                                     "LABEL: 7.5 -8.5e1\n");
    CUAFile file(path, "");
    ASSERT_TRUE(file.IsOK()) << file.GetErrorText();
    std::array<double, 3> values = {0, 0, -7};
    // Only as many values as the span holds are stored: two from the first line, with the third
    // array entry left at -7. The five-value line then fails a six-value read.
    EXPECT_TRUE(file.ReadReals(false, std::span<double>(values.data(), 2)));
    EXPECT_EQ(values, (std::array<double, 3>{1, 2, -7}));
    std::array<double, 6> six{};
    EXPECT_FALSE(file.ReadReals(false, six));
    // With the first argument true, the label before the colon is passed over and 7.5 and -8.5e1 =
    // -85 are read.
    EXPECT_TRUE(file.ReadReals(true, std::span<double>(values.data(), 2)));
    EXPECT_EQ(values, (std::array<double, 3>{7.5, -85, -7}));
    // Taken whole, the label is no number.
    EXPECT_FALSE(file.ReadReals(false, std::span<double>(values.data(), 1)));
    // Each call takes the next line even when it fails. The second LABEL line was used up just
    // above, so no line is left for this read or for ReadInt.
    EXPECT_FALSE(file.ReadReals(true, std::span<double>(values.data(), 1)));
    int n = 0;
    EXPECT_FALSE(file.ReadInt(n));
}

TEST(UAFile, NominalPathReplacesTheExtensionOfTheFileNameOnly)
{
    struct Case {
        const char* ua;
        const char* nom;
    };
    // Only the extension of the file name is replaced: dots in folder names are kept, a name
    // without an extension gets ".NOM" appended, and with several dots only the last part is
    // replaced.
    const Case cases[] = {{"jobs/part7.UA", "jobs/part7.NOM"},         {"jobs.v2/part7.uaf", "jobs.v2/part7.NOM"},
                          {"jobs.v2/part7", "jobs.v2/part7.NOM"},      {"part7.", "part7.NOM"},
                          {"/a.b/c.d/part7.rev.UA", "/a.b/c.d/part7.rev.NOM"}};
    for (const Case& c : cases)
        EXPECT_EQ(CUAFile::MakeNomPath(c.ua), c.nom) << c.ua;
}

}  // namespace

}  // namespace uafile_test
