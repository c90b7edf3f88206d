/*
 * Checks the REV conversion: MakeRevNomPath picks the output name, JoinRuns merges a section's two
 * measured runs into one counter-clockwise point list, and ConvertRevFile reads a REV file and
 * writes a NOM file. Most tests take a profile from the sample generator, measure it into runs
 * with MeasureRuns and write them with RevText. They then convert, parse the NOM with ReadNom and
 * compare its points against the profile. The RevFileTest fixture holds a CaptureSink whose shown
 * messages and ids some tests read afterwards. Failures are checked by message id through
 * FormatMessage, and a failed conversion must leave any earlier NOM file unchanged.
 */
#include "datafiles/RevFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "CaptureSink.h"
#include "TestFiles.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "samples/generate/BladeShapes.h"

namespace rev_file_test {

namespace {

namespace fs = std::filesystem;

// A section of two inches chord (counter-clockwise, round trailing edge).
sample::Profile TestProfile(int perSide = 40)
{
    // The tests take their point bounds from p.Count(), so these counts can change freely; only
    // the 0.2 bound on the largest step in the join test depends on how closely the points are
    // spaced.
    sample::ProfileShape shape;
    shape.chord = 2.0;
    shape.staggerDeg = 20.0;
    shape.pointsPerSide = perSide;
    shape.arcPoints = 7;
    return sample::MakeProfile(shape);
}

using Runs = sample::ProbeRuns;
using sample::MeasureRuns;
using sample::RevText;

// Shoelace formula: positive for a counter-clockwise list. For the unit square (0,0), (1,0),
// (1,1), (0,1) the cross terms sum to 2, so the result is 1.
double SignedArea(const double* x, const double* y, int n)
{
    double a = 0;
    for (int i = 0; i < n; ++i) {
        // j wraps to 0 for the last point, which closes the polygon.
        int j = (i + 1) % n;
        a += x[i] * y[j] - x[j] * y[i];
    }
    return a / 2;
}

// Largest step between neighbours of a closed list.
double LargestStep(const double* x, const double* y, int n)
{
    // The wrap also counts the step from the last point back to the first, so a gap where the two
    // runs meet shows up there.
    double most = 0;
    for (int i = 0; i < n; ++i) {
        int j = (i + 1) % n;
        most = std::max(most, std::hypot(x[j] - x[i], y[j] - y[i]));
    }
    return most;
}

// count and z come from the SECTION line; x, y and z3 hold each point's three columns, so z is the
// section's height and z3 each point's own height.
struct NomSection {
    std::string name;
    int count = 0;
    double z = 0;
    std::vector<double> x, y, z3;
};

// The sections of a NOM file written by the conversion (its own fixed layout).
bool ReadNom(const std::string& path, int& announced, std::vector<NomSection>& sections)
{
    std::string text = ReadTestFile(path);
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    // rfind with position 0 is a starts-with test. The first two lines must match exactly, or the
    // read fails.
    if (lines.size() < 2 || lines[0] != "UNITS INCH" || lines[1].rfind("NUM_SECT ", 0) != 0)
        return false;
    // substr(9) skips the nine characters of "NUM_SECT ". The announced count is not checked
    // against the sections read here; the callers compare the two.
    announced = std::stoi(lines[1].substr(9));
    for (size_t i = 2; i < lines.size();) {
        NomSection s;
        char name[100];
        // %99s keeps the name within the buffer and its terminator. Any line in this position that
        // is not a SECTION line with all three fields fails the whole read.
        if (std::sscanf(lines[i].c_str(), "SECTION %99s %d %lf", name, &s.count, &s.z) != 3)
            return false;
        s.name = name;
        ++i;
        for (int p = 0; p < s.count; ++p, ++i) {
            double v[3];
            // Running out of lines before count points have been read also fails.
            if (i >= lines.size() || std::sscanf(lines[i].c_str(), "%lf %lf %lf", &v[0], &v[1], &v[2]) != 3)
                return false;
            s.x.push_back(v[0]);
            s.y.push_back(v[1]);
            s.z3.push_back(v[2]);
        }
        sections.push_back(s);
    }
    return true;
}

// Distance from (x, y) to the polyline of the closed profile.
double DistanceToProfile(const sample::Profile& p, double x, double y)
{
    // Each segment's projection parameter is clamped to [0, 1], so the nearest point stays on the
    // segment. For the segment (0,0)-(1,0) and the point (2,1), t = 2 is clamped to 1, giving a
    // distance of about 1.414.
    double best = 1e300;
    const int n = p.Count();
    for (int i = 0; i < n; ++i) {
        int j = (i + 1) % n;
        double dx = p.x[j] - p.x[i], dy = p.y[j] - p.y[i];
        double t = std::clamp(((x - p.x[i]) * dx + (y - p.y[i]) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        best = std::min(best, std::hypot(x - p.x[i] - t * dx, y - p.y[i] - t * dy));
    }
    return best;
}

class RevFileTest : public ::testing::Test {
protected:
    CaptureSink m_sink;
};

TEST(RevPathTest, NominalPathComesFromTheFileName)
{
    // Only an extension on the file name itself is replaced, dots in folder names are ignored, a
    // missing extension is added, and the result is always upper-case .NOM.
    EXPECT_EQ(MakeRevNomPath("part7"), "part7.NOM");
    EXPECT_EQ(MakeRevNomPath("a.b.rev"), "a.b.NOM");
    EXPECT_EQ(MakeRevNomPath("jobs.v2/part7"), "jobs.v2/part7.NOM");
    EXPECT_EQ(MakeRevNomPath("/data/d.1/P.REV"), "/data/d.1/P.NOM");
}

TEST(JoinRunsTest, RunsInAnyDirectionJoinCounterClockwise)
{
    const sample::Profile p = TestProfile();
    // All four combinations of run directions must join to the same orientation.
    for (bool r1 : {false, true})
        for (bool r2 : {false, true}) {
            SCOPED_TRACE(FormatText("reverse first %d, second %d", r1, r2));
            // With radius 0 the run points lie on the profile itself, so each one can be found
            // there by its x value below.
            Runs runs = MeasureRuns(p, 0.0, 1.0, r1, r2);
            const int total = runs.n1 + runs.n2;
            // JoinRuns rewrites the arrays in place and returns how many of their leading points
            // form the joined list.
            const int m = JoinRuns(runs.n1, runs.n2, runs.x.data(), runs.y.data(), runs.z.data());
            // The overlapping points at the edges appear once.
            EXPECT_GE(m, p.Count() - 2);
            EXPECT_LE(m, p.Count());
            EXPECT_LT(m, total);
            // Positive area means the result is counter-clockwise whichever way each run was
            // measured.
            EXPECT_GT(SignedArea(runs.x.data(), runs.y.data(), m), 0.0);
            EXPECT_LT(LargestStep(runs.x.data(), runs.y.data(), m), 0.2);
            // z travels with its point.
            for (int i = 0; i < m; ++i) {
                auto it = std::find_if(p.x.begin(), p.x.end(), [&](double v) { return std::fabs(v - runs.x[i]) < 1e-12; });
                ASSERT_NE(it, p.x.end());
                // A point matching profile point 5 must carry z 1.005, so any point moved without
                // its z fails this check.
                EXPECT_NEAR(runs.z[i], 1.0 + 0.001 * static_cast<double>(it - p.x.begin()), 1e-12);
            }
        }
}

TEST(JoinRunsTest, RunsThatCannotBeJoinedGiveZero)
{
    // Ten is the smallest run JoinRuns accepts; nine on either side is rejected.
    const sample::Profile p = TestProfile();
    Runs runs = MeasureRuns(p, 0.0, 0.0, false, false);
    // A run under ten points.
    EXPECT_EQ(JoinRuns(9, runs.n2, runs.x.data(), runs.y.data(), runs.z.data()), 0);
    EXPECT_EQ(JoinRuns(runs.n1, 9, runs.x.data(), runs.y.data(), runs.z.data()), 0);

    // A first run bent back on itself: its middle lies at its start, with no
    // points before it to give a direction.
    std::vector<double> x, y, z(30, 0.0);
    // Fifteen points around the unit circle make the first run; fifteen along y = 0 from x = 3
    // make the second.
    for (int i = 0; i < 15; ++i) {
        double a = 2 * std::acos(-1.0) * i / 15;
        x.push_back(std::cos(a));
        y.push_back(std::sin(a));
    }
    for (int i = 0; i < 15; ++i) {
        x.push_back(3.0 + 0.1 * i);
        y.push_back(0.0);
    }
    EXPECT_EQ(JoinRuns(15, 15, x.data(), y.data(), z.data()), 0);

    // The second run's point nearest the first run's middle is among its last six.
    std::vector<double> x2, y2, z2(24, 0.0);
    // The first run lies along y = 0 from 0 to 1.1, so its middle is near x = 0.6. The second run
    // climbs from x = -2.0 to 0.2 at y = 0.5, so its nearest point to that middle is its last
    // (about 0.64 away).
    for (int i = 0; i < 12; ++i) {
        x2.push_back(0.1 * i);
        y2.push_back(0.0);
    }
    for (int i = 0; i < 12; ++i) {
        x2.push_back(-2.0 + 0.2 * i);
        y2.push_back(0.5);
    }
    EXPECT_EQ(JoinRuns(12, 12, x2.data(), y2.data(), z2.data()), 0);
}

// Probe centres measured at radius 0.0625 off the surface must come back within 2e-3 of the
// profile. The two sections are measured at different heights with opposite run directions.
TEST_F(RevFileTest, ProbeCentresBecomeSurfacePoints)
{
    const sample::Profile p = TestProfile();
    const double radius = 0.0625;
    std::string rev = WriteTestFile("BLADE.REV", RevText(radius, {{"S1", MeasureRuns(p, radius, 2.0, false, true)},
                                                                 {"S2", MeasureRuns(p, radius, 3.0, true, false)}}));
    std::string nom, error;
    ASSERT_TRUE(ConvertRevFile(rev, nom, error)) << error;
    // With an empty nom argument, the output path comes from the REV name: BLADE.REV becomes
    // BLADE.NOM.
    EXPECT_EQ(nom, TestPath("BLADE.NOM"));
    int announced = 0;
    std::vector<NomSection> sections;
    ASSERT_TRUE(ReadNom(nom, announced, sections));
    EXPECT_EQ(announced, 2);
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0].name, "S1");
    for (const NomSection& s : sections) {
        EXPECT_GE(s.count, p.Count() - 2);
        double zSum = 0;
        for (int i = 0; i < s.count; ++i) {
            EXPECT_LT(DistanceToProfile(p, s.x[i], s.y[i]), 2e-3) << s.name << " point " << i;
            zSum += s.z3[i];
        }
        // The section's height is the mean of its points' z values; the 1e-5 tolerance allows for
        // the precision at which the file prints them.
        EXPECT_NEAR(s.z, zSum / s.count, 1e-5);
    }
    // A clean conversion shows no messages at all.
    EXPECT_TRUE(m_sink.shown.empty());
}

TEST_F(RevFileTest, RadiusZeroAndCommasKeepThePoints)
{
    const sample::Profile p = TestProfile();
    Runs runs = MeasureRuns(p, 0.0, 1.0, false, false);
    std::string text = RevText(0.0, {{"C", runs}});
    // Commas count as blanks on every line.
    std::replace(text.begin(), text.end(), ' ', ',');
    std::string rev = WriteTestFile("commas.rev", text);
    // A path given by the caller is kept as it is, lower-case extension included; the folder has
    // to exist before conversion.
    std::string nom = TestPath("typed/name.nom");
    fs::create_directories(TestPath("typed"));
    std::string error;
    ASSERT_TRUE(ConvertRevFile(rev, nom, error)) << error;
    EXPECT_EQ(nom, TestPath("typed/name.nom"));
    int announced = 0;
    std::vector<NomSection> sections;
    ASSERT_TRUE(ReadNom(nom, announced, sections));
    ASSERT_EQ(sections.size(), 1u);
    for (int i = 0; i < sections[0].count; ++i) {
        // With radius 0 the written points are the profile points themselves; 2e-6 allows for
        // their printed precision.
        auto it = std::find_if(p.x.begin(), p.x.end(), [&](double v) { return std::fabs(v - sections[0].x[i]) < 2e-6; });
        ASSERT_NE(it, p.x.end()) << i;
        EXPECT_NEAR(sections[0].y[i], p.y[it - p.x.begin()], 2e-6);
    }
}

TEST_F(RevFileTest, SectionsThatCannotBeJoinedAreLeftOutAndNotCounted)
{
    const sample::Profile p = TestProfile();
    Runs good = MeasureRuns(p, 0.01, 1.0, false, false);
    // Four sections are announced but only one survives, so the NUM_SECT line that gets written
    // must say 1.
    std::string text = "RADIUS 0.01\nNUM_SECT 4\n";
    // No run counts; then runs beyond the point count; then a good section; then
    // a run under ten points.
    text += "SECTION NORUNS 12\n";
    for (int i = 0; i < 12; ++i)
        text += FormatText("%d 0 0\n", i);
    // Run counts of 10 and 10 need 20 points where the section has only 12.
    text += FormatText("SECTION TOOMANY 12 10 10\n");
    for (int i = 0; i < 12; ++i)
        text += FormatText("%d 1 0\n", i);
    // Only the part of RevText's output from its first SECTION line onward is kept, dropping its
    // own RADIUS and NUM_SECT header.
    text += RevText(0.01, {{"GOOD", good}}).substr(RevText(0.01, {{"GOOD", good}}).find("SECTION"));
    text += "SECTION SHORT 20 9 11\n";
    for (int i = 0; i < 20; ++i)
        text += FormatText("%d 2 0\n", i);
    std::string rev = WriteTestFile("partly.REV", text);
    std::string nom, error;
    ASSERT_TRUE(ConvertRevFile(rev, nom, error)) << error;
    int announced = 0;
    std::vector<NomSection> sections;
    ASSERT_TRUE(ReadNom(nom, announced, sections));
    EXPECT_EQ(announced, 1);
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0].name, "GOOD");
    // Each of the three left-out sections gives 10134, in file order, so index 1 is TOOMANY; the
    // messages are information, not errors.
    ASSERT_EQ(m_sink.Ids(), (std::vector<int>{10134, 10134, 10134}));
    EXPECT_EQ(m_sink.shown[1].text, FormatMessage(10134, {"TOOMANY", rev}));
    EXPECT_EQ(m_sink.shown[0].kind, MessageKind::Information);

    // With every section left out there is nothing to convert: a failure, and
    // the earlier nominal file stays.
    std::string none = "RADIUS 0.01\nNUM_SECT 1\nSECTION NORUNS 12\n";
    for (int i = 0; i < 12; ++i)
        none += FormatText("%d 0 0\n", i);
    std::string noneRev = WriteTestFile("none.REV", none);
    std::string noneNom = TestPath("none.NOM");
    WriteFileAtomic(noneNom, "earlier file\n");
    std::string noneError;
    EXPECT_FALSE(ConvertRevFile(noneRev, noneNom, noneError));
    EXPECT_EQ(noneError, FormatMessage(10901, {noneRev}));
    EXPECT_EQ(ReadTestFile(noneNom), "earlier file\n");
}

TEST_F(RevFileTest, ErrorsNameTheirMessageAndLeaveAnEarlierFile)
{
    // Ten numbered point lines, the smallest run size, for cases that need some point lines after
    // a section line.
    const std::string tenPoints = [] {
        std::string t;
        for (int i = 0; i < 10; ++i)
            t += FormatText("%d 0 0\n", i);
        return t;
    }();
    struct Case {
        const char* what;
        std::string text;
        int id;
        std::vector<std::string> args;  // "REV" stands for the REV path
    };
    // A section whose first run lies at z 1 and second at 2.2; the height the message
    // gives is the mean z of the points the join keeps.
    struct Apart {
        std::string text;
        std::vector<std::string> args;
    };
    const Apart apart = [] {
        Runs runs = MeasureRuns(TestProfile(), 0.01, 0.0, false, false);
        for (int i = 0; i < runs.n1 + runs.n2; ++i)
            runs.z[static_cast<size_t>(i)] = i < runs.n1 ? 1.0 : 2.2;
        const std::string text = RevText(0.01, {{"S7", runs}});
        Runs joined = runs;
        // Joining a copy with the same JoinRuns gives exactly the points the converter keeps, so
        // their mean z, printed with %g, matches the height in the message.
        const int m = JoinRuns(joined.n1, joined.n2, joined.x.data(), joined.y.data(), joined.z.data());
        double sum = 0;
        for (int i = 0; i < m; ++i)
            sum += joined.z[static_cast<size_t>(i)];
        return Apart{text, {"REV", "4", "S7", FormatText("%g", sum / m), "1", "2.2", "0.5 in"}};
    }();
    const std::vector<Case> cases = {
        {"no RADIUS", "NUM_SECT 1\n", 10088, {"REV"}},
        // The REV file's own messages, quoting the line as written and naming what is
        // wrong with it: no number as written, a comma, or a word or number after it.
        {"RADIUS not a number", "! probe\nRADIUS abc\n", 11142, {"REV", "2", "RADIUS abc"}},
        {"RADIUS without a value", "RADIUS\n", 11142, {"REV", "1", "RADIUS"}},
        {"RADIUS with a comma", "RADIUS r,5\n", 11142, {"REV", "1", "RADIUS r,5"}},
        {"RADIUS with a decimal comma", "RADIUS 0,5\n", 11105, {"REV", "1", "RADIUS 0,5"}},
        {"RADIUS with a tail", "RADIUS 0.5mm\n", 11142, {"REV", "1", "RADIUS 0.5mm"}},
        {"RADIUS with a unit", "RADIUS 0.01 INCH\n", 11143, {"REV", "1", "RADIUS 0.01 INCH", "INCH"}},
        {"RADIUS with two numbers", "RADIUS 0.01 0.02\n", 11143, {"REV", "1", "RADIUS 0.01 0.02", "0.02"}},
        // A comma separates as a blank does, after the keyword too: each form is told as
        // its blank form is. A comma is taken for a decimal point only between digits.
        {"RADIUS, decimal comma", "RADIUS,0,5\n", 11105, {"REV", "1", "RADIUS,0,5"}},
        {"RADIUS, signed decimal comma", "RADIUS\t-1,25\n", 11105, {"REV", "1", "RADIUS\t-1,25"}},
        {"RADIUS, unit", "RADIUS,0.01,INCH\n", 11143, {"REV", "1", "RADIUS,0.01,INCH", "INCH"}},
        {"RADIUS, two numbers", "RADIUS,0.5,0.6\n", 11143, {"REV", "1", "RADIUS,0.5,0.6", "0.6"}},
        {"RADIUS two numbers by a comma", "RADIUS 0.5,0.6\n", 11143, {"REV", "1", "RADIUS 0.5,0.6", "0.6"}},
        {"RADIUS whole then a decimal", "RADIUS 5,0.01\n", 11143, {"REV", "1", "RADIUS 5,0.01", "0.01"}},
        {"RADIUS comma then a blank", "RADIUS 1, 25\n", 11143, {"REV", "1", "RADIUS 1, 25", "25"}},
        {"RADIUS, not a number", "RADIUS,abc\n", 11142, {"REV", "1", "RADIUS,abc"}},
        {"RADIUS, a tail", "RADIUS,0.5mm\n", 11142, {"REV", "1", "RADIUS,0.5mm"}},
        {"NUM_SECT with a decimal comma", "RADIUS 0.1\nNUM_SECT 2,5\n", 10048, {"REV", "2"}},
        {"no NUM_SECT", "RADIUS 0.1\nSECTION X A 10\n", 10048, {"REV", "2"}},
        {"NUM_SECT not a number", "RADIUS 0.1\nNUM_SECT x\n", 10048, {"REV", "2"}},
        {"NUM_SECT 0", "RADIUS 0.1\nNUM_SECT 0\n", 10048, {"REV", "2"}},
        {"no section line", "RADIUS 0.1\nNUM_SECT 1\n", 10062, {"REV"}},
        {"short section line", "RADIUS 0.1\nNUM_SECT 1\nSECTION X\n" + tenPoints, 10076, {"REV", "3"}},
        {"negative point count", "RADIUS 0.1\nNUM_SECT 1\nSECTION X -5\n", 10076, {"REV", "3"}},
        {"ends inside the points", "RADIUS 0.1\nNUM_SECT 1\nSECTION A 12\n" + tenPoints, 10056, {"REV", "A"}},
        {"point count the file cannot hold", "RADIUS 0.1\nNUM_SECT 1\nSECTION A 2000000000 1000000000 1000000000\n" + tenPoints,
         10056, {"REV", "A"}},
        {"two numbers on a point line", "RADIUS 0.1\nNUM_SECT 1\nSECTION A 10\n1 2 3\n1 2\n", 10071,
         {"A", "2", "10", "REV", "5"}},
        // Commas separate numbers on REV lines; any other tail makes a value no number.
        {"point y with a tail", "RADIUS 0.1\nNUM_SECT 1\nSECTION A 10\n1 2 3\n16.000437 -10.412;440 1\n", 11141,
         {"REV", "5", "-10.412;440", "16.000437 -10.412;440 1"}},
        {"point z with a unit after commas", "RADIUS 0.1\nNUM_SECT 1\nSECTION A 10\n1,2,3in\n", 11141,
         {"REV", "4", "3in", "1,2,3in"}},
        {"point count with a tail", "RADIUS 0.1\nNUM_SECT 1\nSECTION A 40;20 20\n", 11141,
         {"REV", "3", "40;20", "SECTION A 40;20 20"}},
        {"run count with a decimal point", "RADIUS 0.1\nNUM_SECT 1\nSECTION A 40 20.0 20\n", 11141,
         {"REV", "3", "20.0", "SECTION A 40 20.0 20"}},
        // The two runs 1.2 in apart: the nominal file's reader would find every point
        // 0.6 in off the section's height, the mean z.
        {"runs at two heights", apart.text, 11146, apart.args},
    };
    // One folder serves every case: each iteration rewrites OLD.NOM and IN.REV before converting.
    fs::create_directories(TestPath("errors"));
    const std::string nomPath = TestPath("errors/OLD.NOM");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFileAtomic(nomPath, "earlier file\n");
        std::string rev = WriteTestFile("errors/IN.REV", c.text);
        std::vector<std::string> args;
        for (const std::string& a : c.args)
            args.push_back(a == "REV" ? rev : a);
        std::vector<std::string_view> v(args.begin(), args.end());
        // The list is padded to seven with empty views, because every message here is formatted
        // with seven arguments.
        v.resize(7);
        std::string expected = FormatMessage(c.id, {v[0], v[1], v[2], v[3], v[4], v[5], v[6]});
        // A non-empty nom makes OLD.NOM the output target, so the check below shows a failed
        // conversion leaves it untouched.
        std::string nom = nomPath, error;
        EXPECT_FALSE(ConvertRevFile(rev, nom, error));
        EXPECT_EQ(error, expected);
        EXPECT_EQ(ReadTestFile(nomPath), "earlier file\n");
    }
    // Only the two files themselves are in the folder: nothing half-written is left.
    EXPECT_EQ(std::distance(fs::directory_iterator(TestPath("errors")), fs::directory_iterator()), 2);

    std::string nom, error;
    std::string missing = TestPath("errors/MISSING.REV");
    EXPECT_FALSE(ConvertRevFile(missing, nom, error));
    EXPECT_EQ(error, FormatMessage(10156, {missing}));

    // This REV has no section line, which gives 10062 in the cases above. The expected message
    // here is still the write failure 10039, so an output that cannot be written is reported
    // before the sections are read.
    std::string rev = WriteTestFile("errors/IN.REV", "RADIUS 0\nNUM_SECT 1\n");
    std::string unwritable = TestPath("no-folder/OUT.NOM");
    EXPECT_FALSE(ConvertRevFile(rev, unwritable, error));
    // The message carries the system's own error text for the missing folder.
    EXPECT_EQ(error, FormatMessage(10039, {unwritable, "No such file or directory"}));
}

}  // namespace

}  // namespace rev_file_test
