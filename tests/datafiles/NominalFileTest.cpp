#include "datafiles/NominalFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <vector>

#include "CaptureSink.h"
#include "MathFileReader.h"
#include "TestFiles.h"
#include "geometry/Settings.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "samples/generate/BladeShapes.h"

namespace nominal_file_test {

namespace {

namespace fs = std::filesystem;

// The small test profile: 30 points a side and a round trailing edge of 5
// points, 64 points in all; leading edge point number 30, trailing edge 62.
constexpr int kPoints = 64;

sample::NomSection TestSection(const std::string& name, double z, const std::string& endLines = "",
                               int values = 3)
{
    sample::NomSection s;
    s.name = name;
    s.z = z;
    s.shape.chord = 2.0;
    s.shape.pointsPerSide = 30;
    s.shape.arcPoints = 5;
    s.endLines = endLines;
    s.values = values;
    return s;
}

std::string Header(int sections, const char* units = "UNITS INCH") { return std::string(units) + "\nNUM_SECT " + std::to_string(sections) + "\n"; }

// Ten point lines "x y" of a circle.
std::string CirclePoints(int n = 10)
{
    std::string text;
    for (int i = 0; i < n; ++i)
        text += FormatText("%.6f %.6f\n", std::cos(i * 0.6283), std::sin(i * 0.6283));
    return text;
}

// The error text of message id with its arguments, the file read and the line.
std::string Expected(int id, std::vector<std::string> args, const std::string& file, int line)
{
    args.push_back(file);
    args.push_back(std::to_string(line));
    std::vector<std::string_view> a(args.begin(), args.end());
    switch (a.size()) {
    case 2: return FormatMessage(id, {a[0], a[1]});
    case 3: return FormatMessage(id, {a[0], a[1], a[2]});
    case 4: return FormatMessage(id, {a[0], a[1], a[2], a[3]});
    case 5: return FormatMessage(id, {a[0], a[1], a[2], a[3], a[4]});
    default: return FormatMessage(id, {a[0], a[1], a[2], a[3], a[4], a[5], a[6]});
    }
}

class NominalFileTest : public ::testing::Test {
protected:
    CaptureSink m_sink;
};

struct ErrorCase {
    const char* what;
    std::string text;
    int id;
    std::vector<std::string> args;
    int line;
};

TEST_F(NominalFileTest, SyntaxErrorsNameTheirMessageFileAndLine)
{
    const std::string ten = CirclePoints();
    const std::vector<ErrorCase> cases = {
        {"empty file", "", 10140, {}, 0},
        {"keyword in lower case", "units mm\nNUM_SECT 1\n", 10140, {}, 1},
        {"unknown unit", "! made by hand\nUNITS CM\n", 10140, {}, 2},
        {"unit word missing", "UNITS\n", 10140, {}, 1},
        {"UNITS not first", "NUM_SECT 1\nUNITS MM\n", 10140, {}, 1},
        {"count 0", "UNITS MM\nNUM_SECT 0\n", 10048, {}, 2},
        {"negative count", "UNITS MM\nNUM_SECT -3\n", 10048, {}, 2},
        {"count beyond 16 bits", "UNITS MM\nNUM_SECT 40000\n", 10048, {}, 2},
        {"count the file cannot hold", Header(30000) + sample::SectionBlock(TestSection("A", 0)), 10061, {"2"},
         3 + kPoints},
        {"NUM_SECT missing", "UNITS MM\nSECTION A 10 0\n" + ten, 10048, {}, 2},
        {"no SECTION line", Header(1), 10061, {"1"}, 2},
        {"fewer sections than announced", Header(2) + sample::SectionBlock(TestSection("A", 0)), 10061, {"2"},
         3 + kPoints},
        {"nine points", Header(1) + "SECTION A 9 0\n" + ten, 10065, {"1"}, 3},
        {"no z", Header(1) + "SECTION A 10\n" + ten, 10065, {"1"}, 3},
        {"point count not a number", Header(1) + "SECTION A ten 0\n" + ten, 10065, {"1"}, 3},
        {"keyword in lower case", Header(1) + "section A 10 0\n" + ten, 10065, {"1"}, 3},
        {"name too long", Header(1) + "SECTION " + std::string(200, 'N') + " 10 0\n" + ten, 10065, {"1"}, 3},
        {"ends after SECTION", Header(1) + "SECTION A 10 0\n", 10136, {"1"}, 3},
        {"ends after NOSE", Header(1) + "SECTION A 10 0\nNOSE 1\n", 10136, {"1"}, 4},
        {"ends after TAIL", Header(1) + "SECTION A 10 0\nNOSE 1\nTAIL 5\n", 10136, {"1"}, 5},
        {"one change distance", Header(1) + "SECTION A 10 0\nCHANGES 0.5\n" + ten, 10073, {"1"}, 4},
        {"ends after the change line", Header(1) + "SECTION A 10 0\nOFFSETS 0.5 0.2\n", 10066, {"0", "1"}, 4},
        {"too few points", Header(1) + "SECTION A 12 0\n" + ten, 10066, {"10", "1"}, 13},
        {"four values", Header(1) + "SECTION A 10 0\n0 0\n1 0\n2 0\n1 2 3 4\n", 10078, {"3", "1"}, 7},
        {"one value", Header(1) + "SECTION A 10 0\n0 0\n1\n", 10078, {"1", "1"}, 5},
        {"seven values", Header(1) + "SECTION A 10 0\n1 2 3 4 5 6 7\n", 10078, {"0", "1"}, 4},
        {"end line in lower case", Header(1) + "SECTION A 10 0\nnose 5 7\n" + ten, 10078, {"0", "1"}, 4},
        {"third end line", Header(1) + "SECTION A 10 0\nNOSE 1\nTAIL 5\nNOSE 2\n" + ten, 10078, {"0", "1"}, 6},
        {"nose beyond the points", Header(1) + "SECTION abc 10 0\nNOSE 11 FORCE\n" + ten, 10042,
         {"ABC", "11", "10"}, 4},
        {"tail range beyond the points", Header(1) + "SECTION A 10 0\nNOSE 2\nTAIL 3 12 SQUARE\n" + ten, 10042,
         {"A", "12", "10"}, 5},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = WriteTestFile("errors.NOM", c.text);
        std::string out = TestPath("errors.MTH");
        CNominalFile nominal(path, nullptr, "", out);
        EXPECT_EQ(nominal.GetErrorText(), Expected(c.id, c.args, path, c.line));
        EXPECT_FALSE(fs::exists(out));
    }
}

// Every number of a keyword line (and of a UA field) is taken only when written
// whole; on point lines commas stay separators, so a decimal comma in y makes x y z
// of x y, and a section not marked SKEWED refuses a point that far off its height.
// A refused conversion writes nothing: the math file and the NOM file beside a UA
// input that were there stay as they were.
TEST_F(NominalFileTest, NumbersWithATailAndPointsOffThePlaneAreRefusedNamingFileLineAndText)
{
    sample::NomSection a = TestSection("A", 0, "NOSE 30\nTAIL 62\n", 2);
    a.changeLine = "CHANGES 0.12 0.08\n";
    sample::NomSection b = TestSection("B", 20, "NOSE 30\n");
    b.changeLine = "OFFSETS 0.1 0.05\n";
    const std::string nom = Header(2, "UNITS MM") + sample::SectionBlock(a) + sample::SectionBlock(b);
    // The first point line of each section: A's "x y", B's "x y 20.000000".
    auto firstPoint = [&nom](const char* changeLine) {
        const size_t from = nom.find('\n', nom.find(changeLine)) + 1;
        return nom.substr(from, nom.find('\n', from) - from);
    };
    const std::string aPoint = firstPoint("CHANGES"), bPoint = firstPoint("OFFSETS");
    const std::string bXy = bPoint.substr(0, bPoint.rfind(' '));
    const std::string ua = sample::UaText({TestSection("U1", 1.0), TestSection("U2", 2.0)}, false);
    // The first coordinate line of the UA file, its x written with a decimal comma.
    const size_t uaFirst = ua.find("SECTION COORDINATES:\n") + 21;
    const std::string uaPoint = ua.substr(uaFirst, ua.find('\n', uaFirst) - uaFirst);
    std::string uaComma = uaPoint;
    uaComma[uaComma.find('.')] = ',';
    // The same line in full fixed-width columns: its second value runs into the first behind its sign.
    std::istringstream words(uaPoint);
    std::string x, y, rest;
    words >> x >> y;
    std::getline(words, rest);
    const std::string uaRunTogether = x + (y.front() == '-' ? y : "+" + y) + rest;
    // The line of U2's first coordinate: with its A - DIMENSION 12.5 mm above its
    // points, the UA file is the one named, not the NOM file made from it.
    const size_t u2Points = ua.find("SECTION COORDINATES:\n", ua.find("SECTION TITLE: U2")) + 21;
    const std::string u2FirstLine = std::to_string(std::count(ua.begin(), ua.begin() + static_cast<long>(u2Points), '\n') + 1);

    struct Case {
        const char* what;
        bool uaInput;
        std::string from, to;  // the text replaced in the good file
        int id;                // 0: converted
        std::vector<std::string> args;  // before the file and the line
    };
    const std::vector<Case> cases = {
        {"SECTION height", false, "SECTION B 64 20.0000", "SECTION B 64 20,5", 11100, {"20,5", "SECTION"}},
        {"SECTION point count", false, "SECTION A 64 ", "SECTION A 64.0 ", 11101, {"64.0", "SECTION"}},
        {"NUM_SECT", false, "NUM_SECT 2", "NUM_SECT 2,0", 11101, {"2,0", "NUM_SECT"}},
        {"TAIL point number", false, "TAIL 62", "TAIL 61,5 63 SQUARE", 11101, {"61,5", "TAIL"}},
        {"NOSE second point number", false, "NOSE 30\nTAIL", "NOSE 29 31;\nTAIL", 11101, {"31;", "NOSE"}},
        {"CHANGES", false, "CHANGES 0.12 0.08", "CHANGES 0.12 0,08", 11100, {"0,08", "CHANGES"}},
        {"OFFSETS", false, "OFFSETS 0.1 0.05", "OFFSETS 0.1 0,05", 11100, {"0,05", "OFFSETS"}},
        // x y with a decimal comma in y: x, -15 and z 213243, in a plane section at 0.
        {"point y with a decimal comma", false, aPoint, "20.470478 -15,213243", 11102,
         {"20.470478 -15,213243", "A", "213243", "0", "12 mm"}},
        {"point beyond the height window", false, bPoint, bXy + " 32.1", 11102,
         {bXy + " 32.1", "B", "32.1", "20", "12 mm"}},
        {"point within the height window", false, bPoint, bXy + " 31.9", 0, {}},
        // Commas separate numbers on point lines; any other tail is a tail.
        {"point y with a tail", false, aPoint, "16.000437 -10.412;440", 11147,
         {"-10.412;440", "16.000437 -10.412;440"}},
        {"point z with a unit after a comma", false, bPoint, bXy + ",20.0mm", 11147, {"20.0mm", bXy + ",20.0mm"}},
        {"UA field", true, "A - DIMENSION: 2.0000", "A - DIMENSION: 2,5", 11103, {"2,5", "A - DIMENSION"}},
        {"UA coordinate", true, uaPoint, uaComma, 11103, {uaComma.substr(0, uaComma.find(' ')), "coordinate"}},
        {"UA coordinates run together behind a sign", true, uaPoint, uaRunTogether, 0, {}},
        {"UA count", true, "TOTAL NUMBER OF SECTIONS: 2", "TOTAL NUMBER OF SECTIONS: 2.0", 11104,
         {"2.0", "TOTAL NUMBER OF SECTIONS"}},
        {"UA height off its points", true, "A - DIMENSION: 2.0000", "A - DIMENSION: 14.5000", 11145,
         {"14.5", "U2", "2", "12 mm", u2FirstLine}},
    };
    const std::string previousMath = "previous math file", previousNom = "previous nominal file";
    const fs::path folder = TestPath("tails");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::string text = c.uaInput ? ua : nom;
        const size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, c.from.size(), c.to);
        const std::string path = WriteTestFile(c.uaInput ? "tails/T.UA" : "tails/T.NOM", text);
        const std::string math = WriteTestFile("tails/T.MTH", previousMath);
        if (c.uaInput)
            WriteTestFile("tails/T.NOM", previousNom);
        std::string out;
        CNominalFile nominal(path, nullptr, "", out);
        if (c.id == 0) {
            ASSERT_TRUE(nominal.IsOK()) << nominal.GetErrorText();
            EXPECT_EQ(nominal.GetSectionCount(), 2);
            EXPECT_NE(ReadTestFile(math), previousMath);
            continue;
        }
        // The line named holds the text named.
        const int line = static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n')) + 1;
        ASSERT_LE(line, static_cast<int>(Lines(text).size()));
        EXPECT_NE(Lines(text)[static_cast<size_t>(line - 1)].find(c.args[0]), std::string::npos);
        EXPECT_EQ(nominal.GetErrorText(), Expected(c.id, c.args, path, line));
        EXPECT_EQ(ReadTestFile(math), previousMath);
        std::vector<std::string> entries;
        for (const auto& e : fs::directory_iterator(folder))
            entries.push_back(e.path().filename().string());
        std::sort(entries.begin(), entries.end());
        if (c.uaInput) {
            EXPECT_EQ(ReadTestFile((folder / "T.NOM").string()), previousNom);
            EXPECT_EQ(entries, (std::vector<std::string>{"T.MTH", "T.NOM", "T.UA"}));
        } else {
            EXPECT_EQ(entries, (std::vector<std::string>{"T.MTH", "T.NOM"}));
        }
    }

    // The height window is the file's unit's: half an inch in an inch file.
    std::string inch = Header(1) + sample::SectionBlock(TestSection("I", 1.0));
    const size_t iFirst = inch.find('\n', inch.find("SECTION")) + 1;
    const size_t iZ = inch.find(" 1.000000\n", iFirst);
    const std::string iLine = inch.substr(iFirst, iZ - iFirst) + " 1.6";
    inch.replace(iZ, 9, " 1.6");
    const std::string inchPath = WriteTestFile("tails/I.NOM", inch);
    std::string inchOut = TestPath("tails/I.MTH");
    CNominalFile inchFile(inchPath, nullptr, "", inchOut);
    EXPECT_EQ(inchFile.GetErrorText(), Expected(11102, {iLine, "I", "1.6", "1", "0.5 in"}, inchPath, 4));
    EXPECT_FALSE(fs::exists(inchOut));
    // The editor reads such a file all the same, so that the line can be mended there,
    // and learns the conversion's own refusal of it.
    std::string readOnly = kNominalReadOnly;
    CNominalFile editor(inchPath, nullptr, "", readOnly);
    EXPECT_TRUE(editor.IsOK()) << editor.GetErrorText();
    EXPECT_EQ(editor.GetRefusedLineCount(), 1);
    EXPECT_EQ(editor.GetRefusedLines(), std::vector<std::string>{inchFile.GetErrorText()});
    // So does a UA input: every point of the section is named by its UA line, the first ones kept.
    std::string offUa = ua;
    offUa.replace(offUa.find("A - DIMENSION: 2.0000"), 21, "A - DIMENSION: 14.5000");
    const std::string uaPath = WriteTestFile("tails/O.UA", offUa);
    std::string uaOut;
    CNominalFile uaConversion(uaPath, nullptr, "", uaOut);
    ASSERT_FALSE(uaConversion.IsOK());
    readOnly = kNominalReadOnly;
    CNominalFile uaEditor(uaPath, nullptr, "", readOnly);
    EXPECT_TRUE(uaEditor.IsOK()) << uaEditor.GetErrorText();
    EXPECT_EQ(uaEditor.GetRefusedLineCount(), kPoints);
    ASSERT_EQ(uaEditor.GetRefusedLines().size(), CNominalFile::kRefusedLinesKept);
    EXPECT_EQ(uaEditor.GetRefusedLines()[0], uaConversion.GetErrorText());
}

TEST_F(NominalFileTest, MissingFileIsReportedWithItsPath)
{
    std::string out;
    std::string path = TestPath("no-such.NOM");
    CNominalFile nominal(path, nullptr, "", out);
    EXPECT_EQ(nominal.GetErrorText(), FormatMessage(10156, {path}));
    EXPECT_TRUE(out.empty());
}

TEST_F(NominalFileTest, SectionThatCannotBeModelledFailsTheConversion)
{
    // A squared nose that names the same point twice.
    std::string text = Header(1) + sample::SectionBlock(TestSection("a1", 0, "NOSE 30 30 SQUARE\n"));
    std::string path = WriteTestFile("nomodel.NOM", text);
    std::string out = TestPath("nomodel.MTH");
    CNominalFile nominal(path, nullptr, "", out);
    EXPECT_EQ(nominal.GetErrorText(), Expected(10080, {"A1"}, path, 3 + 1 + kPoints));
    EXPECT_TRUE(m_sink.Has(10046));
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(NominalFileTest, SectionOnAStraightLineIsRefused)
{
    // Points on a line enclose nothing: the model found no thickness and the math
    // file got -1 and -1e20 for it. Refused, naming the file and the section.
    std::string along, outAndBack, withEnds = "NOSE 1\nTAIL 6\n";
    for (int i = 0; i < 12; ++i) {
        along += FormatText("%.6f %.6f\n", 0.1 * i, 0.05 * i);
        const int k = i < 6 ? i : 11 - i;
        outAndBack += FormatText("%.6f %.6f\n", 0.1 * k + 0.01 * (i >= 6), 0.05 * k + 0.005 * (i >= 6));
    }
    withEnds += along;
    const std::string good = sample::SectionBlock(TestSection("ok", 0));
    const std::string previous = "previous math file";
    for (const std::string* points : {&along, &outAndBack, &withEnds}) {
        std::string path = WriteTestFile("line.NOM", Header(2) + good + "SECTION flat 12 1.0\n" + *points);
        std::string out = WriteTestFile("line.MTH", previous);
        CNominalFile nominal(path, nullptr, "", out);
        const int lastLine = 2 + 1 + kPoints + 1 + static_cast<int>(std::count(points->begin(), points->end(), '\n'));
        EXPECT_EQ(nominal.GetErrorText(), Expected(10904, {"FLAT"}, path, lastLine));
        EXPECT_EQ(ReadTestFile(out), previous);
    }
}

struct EndCase {
    const char* lines;
    int noseP1, noseP2, tailP1, tailP2;
    int noseForce, tailForce;
    int noseType, tailType;
};

TEST_F(NominalFileTest, EndLinesGiveTheirPointsTypesAndForceFlags)
{
    // Point numbers in the file are 1-based, in the section 0-based; -1 = not given.
    const std::vector<EndCase> cases = {
        {"", -1, -1, -1, -1, 0, 0, 0, 0},
        {"NOSE 30\n", 29, -1, -1, -1, 0, 0, 0, 0},
        {"NOSE 29 31 square\n", 28, 30, -1, -1, 0, 0, 1, 0},
        {"NOSE 30 FORCE\n", 29, -1, -1, -1, 1, 0, 0, 0},
        {"NOSE 29 31 FORCE\n", 28, 30, -1, -1, 0, 0, 0, 0},
        {"NOSE 30 SQUARE\n", 29, -1, -1, -1, 0, 0, 0, 0},
        {"NOSE 0\n", -1, -1, -1, -1, 0, 0, 0, 0},
        {"NOSE -4 FORCE\n", -1, -1, -1, -1, 1, 0, 0, 0},
        {"NOSE FORCE\n", -1, -1, -1, -1, 0, 0, 0, 0},
        {"TAIL 62\nNOSE 30\n", 29, -1, 61, -1, 0, 0, 0, 0},
        {"NOSE 29 31 Partial force\nTAIL 61 63 SQUARE FORCE\n", 28, 30, 60, 62, 1, 1, 2, 1},
        {"NOSE 29 31 ROUND FORCE\n", 28, 30, -1, -1, 1, 0, 0, 0},
        {"NOSE 25\nNOSE 30\n", 29, -1, -1, -1, 0, 0, 0, 0},
        // A second line of the same kind overrides only what it gives.
        {"NOSE 29 31 SQUARE\nNOSE 30\n", 29, 30, -1, -1, 0, 0, 1, 0},
        {"TAIL 62\nTAIL 61 63\n", -1, -1, 60, 62, 0, 0, 0, 0},
        {"TAIL\nNOSE 30\n", 29, -1, -1, -1, 0, 0, 0, 0},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.lines);
        std::string path = WriteTestFile("ends.NOM", Header(1) + sample::SectionBlock(TestSection("E", 1.5, c.lines)));
        std::string out = kNominalReadOnly;
        CNominalFile nominal(path, nullptr, "", out);
        ASSERT_TRUE(nominal.IsOK()) << nominal.GetErrorText();
        const CNominalSection& s = nominal.GetSection(0);
        EXPECT_EQ(s.m_noseP1, c.noseP1);
        EXPECT_EQ(s.m_noseP2, c.noseP2);
        EXPECT_EQ(s.m_tailP1, c.tailP1);
        EXPECT_EQ(s.m_tailP2, c.tailP2);
        EXPECT_EQ(s.m_noseForce, c.noseForce);
        EXPECT_EQ(s.m_tailForce, c.tailForce);
        EXPECT_EQ(s.m_noseType, c.noseType);
        EXPECT_EQ(s.m_tailType, c.tailType);
    }
}

TEST_F(NominalFileTest, SectionLineWordsAndChangeLine)
{
    struct Case {
        const char* words;
        int skewed, orientation;
    };
    const std::vector<Case> cases = {
        {"", 0, 0}, {"+X", 0, 1}, {"-X", 0, 2}, {"+Y", 0, 3}, {"-Y", 0, 4},
        {"SKEWED -Y", 1, 4}, {"+X -Y", 0, 4}, {"FOO +X", 0, 1}, {"skewed +y", 0, 0},
        {"+X -Y SKEWED", 0, 4},  // only two words are examined
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        sample::NomSection s = TestSection("mixed_Case", 7.25, "NOSE 30\n");
        s.words = c.words;
        s.changeLine = "CHANGES 0.12 0.08\n";
        std::string path = WriteTestFile("words.NOM", Header(1, "UNITS INCHES") + sample::SectionBlock(s));
        std::string out = kNominalReadOnly;
        CNominalFile nominal(path, nullptr, "", out);
        ASSERT_TRUE(nominal.IsOK()) << nominal.GetErrorText();
        const CNominalSection& section = nominal.GetSection(0);
        EXPECT_EQ(section.m_skewed, c.skewed);
        EXPECT_EQ(section.m_orientation, c.orientation);
        EXPECT_EQ(section.m_name, "MIXED_CASE");
        EXPECT_DOUBLE_EQ(section.m_z, 7.25);
        EXPECT_DOUBLE_EQ(section.m_leChange, 0.12);
        EXPECT_DOUBLE_EQ(section.m_teChange, 0.08);
        EXPECT_TRUE(nominal.IsInch());
    }
}

TEST_F(NominalFileTest, PointLineFormsAndFlags)
{
    // x y with commas; x y z; x y z a b; x y z i j k; x y z i j k a b.
    sample::Profile p = sample::MakeProfile(TestSection("F", 0).shape);
    auto lines = [&](auto row) {
        std::string text;
        for (int i = 0; i < p.Count(); ++i)
            text += row(i);
        return text;
    };
    auto block = [&](const std::string& pointLines) {
        return Header(1, "UNITS MMS") + "SECTION F " + std::to_string(p.Count()) + " 2.5\nNOSE 30\n" + pointLines;
    };
    struct Case {
        const char* what;
        std::string text;
        int vectorsConverting, vectorsReadOnly, pairs;
        double z0;
    };
    auto two = lines([&](int i) { return FormatText("%.6f,%.6f\n", p.x[i], p.y[i]); });
    auto three = lines([&](int i) { return FormatText("%.6f %.6f %.6f\n", p.x[i], p.y[i], 3.0); });
    auto five = lines([&](int i) { return FormatText("%.6f %.6f 3 -0.01 0.02\n", p.x[i], p.y[i]); });
    auto inPlane = lines([&](int i) { return FormatText("%.6f %.6f 2.5 %.6f %.6f 0\n", p.x[i], p.y[i], p.nx[i], p.ny[i]); });
    auto eight = lines([&](int i) { return FormatText("%.6f %.6f 2.5 0 0 1 0 0.00002 9\n", p.x[i], p.y[i]); });
    const std::vector<Case> cases = {
        {"two values with a comma", block(two), 0, 0, 0, 2.5},
        {"three values", block(three), 0, 0, 0, 3.0},
        {"tolerance pairs", block(five), 0, 0, 1, 3.0},
        {"vectors in the plane", block(inPlane), 0, 1, 0, 2.5},
        {"eight values and one more", block(eight), 1, 1, 1, 2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = WriteTestFile("forms.NOM", c.text);
        for (bool readOnly : {false, true}) {
            std::string out = readOnly ? kNominalReadOnly : TestPath("forms.MTH");
            CNominalFile nominal(path, nullptr, "", out);
            ASSERT_TRUE(nominal.IsOK()) << nominal.GetErrorText();
            const CNominalSection& s = nominal.GetSection(0);
            EXPECT_FALSE(nominal.IsInch());
            EXPECT_EQ(s.m_vectorFlag, readOnly ? c.vectorsReadOnly : c.vectorsConverting);
            EXPECT_EQ(s.m_pairFlag, c.pairs);
            ASSERT_EQ(s.m_zs.size(), static_cast<size_t>(p.Count()));
            EXPECT_DOUBLE_EQ(s.m_zs[0], c.z0);
            EXPECT_NEAR(s.m_x[5], p.x[5], 1e-6);
            EXPECT_NEAR(s.m_y[5], p.y[5], 1e-6);
        }
    }
}

TEST_F(NominalFileTest, ConversionWritesTheMathFileAndRemembersIt)
{
    std::string text = Header(2) + sample::SectionBlock(TestSection("A1", 1.0, "NOSE 30\nTAIL 62\n")) +
                       sample::SectionBlock(TestSection("A2", 2.0));
    std::string path = WriteTestFile("PART.NOM", text);
    std::string out;  // derived from the nominal path
    CNominalFile nominal(path, nullptr, "", out);
    ASSERT_TRUE(nominal.IsOK()) << nominal.GetErrorText();
    EXPECT_EQ(out, TestPath("PART.MTH"));
    EXPECT_EQ(nominal.GetSectionCount(), 2);
    EXPECT_EQ(GetSettingString("Sorvi", "MathFile", ""), out);

    TestMathFile math;
    ASSERT_TRUE(ReadTestMathFile(ReadTestFile(out), math));
    EXPECT_TRUE(math.complete);
    EXPECT_EQ(math.count, 2);
    EXPECT_EQ(math.unit, 1);
    ASSERT_EQ(math.sections.size(), 2u);
    EXPECT_EQ(math.sections[0].name, "A1");
    EXPECT_DOUBLE_EQ(math.sections[1].z, 2.0);
    EXPECT_EQ(math.sections[0].pointCount, kPoints);
    EXPECT_TRUE(math.sections[0].hasProfile);
    EXPECT_TRUE(math.sections[0].hasMcl);

    // The status bar names every section while it is read.
    ASSERT_EQ(m_sink.status.size(), 2u);
    EXPECT_EQ(m_sink.status[1], FormatMessage(10229, {"A2", "2", "2"}));
}

TEST_F(NominalFileTest, ReadOnlyModeWritesNothing)
{
    fs::path folder = TestPath("readonly");
    fs::create_directories(folder);
    std::string path = WriteTestFile("readonly/RO.NOM", Header(1) + sample::SectionBlock(TestSection("R", 0)));
    SetSettingString("Sorvi", "MathFile", "before");
    std::string out = kNominalReadOnly;
    CNominalFile nominal(path, nullptr, "", out);
    ASSERT_TRUE(nominal.IsOK()) << nominal.GetErrorText();
    EXPECT_TRUE(nominal.IsReadOnly());
    EXPECT_EQ(out, kNominalReadOnly);
    EXPECT_EQ(nominal.GetSectionCount(), 1);
    EXPECT_TRUE(nominal.GetSection(0).GetProfile() != nullptr);
    EXPECT_EQ(GetSettingString("Sorvi", "MathFile", ""), "before");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

    // The comparison is exact: in lower case it is an ordinary file name.
    fs::path old = fs::current_path();
    fs::current_path(folder);
    std::string lower = "readonly";
    CNominalFile written(path, nullptr, "", lower);
    fs::current_path(old);
    ASSERT_TRUE(written.IsOK()) << written.GetErrorText();
    EXPECT_FALSE(written.IsReadOnly());
    EXPECT_TRUE(fs::exists(folder / "readonly"));
}

TEST_F(NominalFileTest, OutputNamesComeFromTheFileNameOnly)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"PART.NOM", "PART.MTH"},
        {"part7", "part7.MTH"},
        {"jobs.v2/part7", "jobs.v2/part7.MTH"},
        {"jobs.v2/part7.nom", "jobs.v2/part7.MTH"},
        {"a.b.NOM", "a.b.MTH"},
        {"dir/.NOM", "dir/.NOM.MTH"},
        {"/abs/d.1/PART", "/abs/d.1/PART.MTH"},
    };
    for (const auto& [in, expected] : cases)
        EXPECT_EQ(MakeMathPath(in), expected) << in;

    // A folder of its own: other tests of this program look for files named part7 in jobs.v2.
    fs::create_directories(TestPath("math.v2"));
    std::string path = WriteTestFile("math.v2/part7", Header(1) + sample::SectionBlock(TestSection("P", 0)));
    std::string out;
    CNominalFile nominal(path, nullptr, "", out);
    ASSERT_TRUE(nominal.IsOK()) << nominal.GetErrorText();
    EXPECT_EQ(out, TestPath("math.v2/part7.MTH"));
    EXPECT_TRUE(fs::exists(out));
}

TEST_F(NominalFileTest, FailedConversionLeavesThePreviousMathFile)
{
    fs::path folder = TestPath("keep");
    fs::create_directories(folder);
    std::string out = (folder / "KEEP.MTH").string();
    WriteFileAtomic(out, "previous math file");
    SetSettingString("Sorvi", "MathFile", "before");
    // The first section is good, the second ends early.
    std::string text = Header(2) + sample::SectionBlock(TestSection("G", 0)) + "SECTION H 12 1\n" + CirclePoints();
    std::string path = WriteTestFile("keep/KEEP.NOM", text);
    std::string given = out;
    CNominalFile nominal(path, nullptr, "", given);
    EXPECT_FALSE(nominal.IsOK());
    EXPECT_EQ(ReadTestFile(out), "previous math file");
    EXPECT_EQ(GetSettingString("Sorvi", "MathFile", ""), "before");
    // Nothing else is left behind in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
}

TEST_F(NominalFileTest, MathFileThatCannotBeCreatedStopsBeforeReading)
{
    std::string path = WriteTestFile("NOWRITE.NOM", "not a nominal file\n");
    std::string out = TestPath("missing-folder/NOWRITE.MTH");
    std::string given = out;
    CNominalFile nominal(path, nullptr, "", given);
    EXPECT_EQ(nominal.GetErrorText(), FormatMessage(10039, {out, "No such file or directory"}));
}

TEST_F(NominalFileTest, TurningVectorsWarnOnceNamingTheFirstSection)
{
    // Normals that flip between neighbouring points in two sections; a third
    // section then fails: the warning still names the first.
    sample::Profile p = sample::MakeProfile(TestSection("V", 0).shape);
    auto flipping = [&](const char* name) {
        std::string text = "SECTION " + std::string(name) + " " + std::to_string(p.Count()) + " 0\nNOSE 30\n";
        for (int i = 0; i < p.Count(); ++i) {
            double s = i == 20 ? -1 : 1;
            text += FormatText("%.6f %.6f 0 %.6f %.6f 0.001\n", p.x[i], p.y[i], s * p.nx[i], s * p.ny[i]);
        }
        return text;
    };
    std::string path = WriteTestFile("flip.NOM", Header(3) + flipping("V1") + flipping("V2") + "SECTION BAD 9 0\n");
    std::string out = TestPath("flip.MTH");
    CNominalFile nominal(path, nullptr, "", out);
    EXPECT_FALSE(nominal.IsOK());
    ASSERT_EQ(m_sink.shown.size(), 1u);
    EXPECT_EQ(m_sink.shown[0].id, 198);
    EXPECT_EQ(m_sink.shown[0].text, FormatMessage(198, {"V1"}));
    EXPECT_EQ(m_sink.shown[0].kind, MessageKind::Warning);
}

// The test profile on the plane through (0, 0, 50) turned by 10 degrees about the x axis.
TEST_F(NominalFileTest, SkewedSectionIsMappedIntoItsPlane)
{
    sample::NomSection s = TestSection("SK", 50.0, "NOSE 30\nTAIL 62\n", 6);
    s.words = "SKEWED";
    s.tiltDeg = 10.0;
    s.shape.shiftX = 3.0;
    s.shape.shiftY = 4.0;
    std::string path = WriteTestFile("skew.NOM", Header(1) + sample::SectionBlock(s));
    std::string out = TestPath("skew.MTH");
    CNominalFile nominal(path, nullptr, "", out);
    ASSERT_TRUE(nominal.IsOK()) << nominal.GetErrorText();
    const CNominalSection& section = nominal.GetSection(0);
    EXPECT_EQ(section.m_skewed, 1);
    ASSERT_NE(section.GetFrame(), nullptr);
    // The plane crosses the z axis at 50: that is the frame origin and the height.
    EXPECT_NEAR(section.m_frameOrigin[0], 0.0, 1e-12);
    EXPECT_NEAR(section.m_frameOrigin[2], 50.0, 1e-6);
    EXPECT_NEAR(section.m_z, 50.0, 1e-6);
    const double a = 10.0 * std::acos(-1.0) / 180;
    EXPECT_NEAR(std::fabs(section.m_frameNormal[1]), std::sin(a), 1e-6);
    EXPECT_NEAR(section.m_frameNormal[2], std::cos(a), 1e-6);
    // In the plane the section keeps its shape: distances in x, y are those in space.
    sample::Profile p = sample::MakeProfile(s.shape);
    ASSERT_EQ(section.m_x.size(), static_cast<size_t>(p.Count()));
    for (int i : {1, 17, 40, 63}) {
        double dx = p.x[i] - p.x[0], dy = (p.y[i] - p.y[0]);  // dy in the plane
        double d = std::hypot(section.m_x[i] - section.m_x[0], section.m_y[i] - section.m_y[0]);
        EXPECT_NEAR(d, std::hypot(dx, dy), 1e-5) << i;
    }
    // Normals in the plane have no third component in the frame.
    ASSERT_EQ(section.m_vectorFlag, 1);
    for (double k : section.m_k)
        EXPECT_NEAR(k, 0.0, 1e-5);

    TestMathFile math;
    ASSERT_TRUE(ReadTestMathFile(ReadTestFile(out), math));
    ASSERT_EQ(math.sections.size(), 1u);
    EXPECT_EQ(math.sections[0].skewed, 1);
    EXPECT_NEAR(math.sections[0].origin[2], 50.0, 1e-6);
    EXPECT_NEAR(math.sections[0].z, 50.0, 1e-6);
}

// The NOSE and TAIL points are mapped with the section: far from the z axis in a
// steep plane, unmapped ones would lie nearer to other points of the section.
TEST_F(NominalFileTest, SkewedSectionTakesItsEndPointsInItsPlane)
{
    sample::NomSection s = TestSection("SKE", 20.0, "NOSE 30\nTAIL 62\n");
    s.words = "SKEWED";
    s.tiltDeg = 30.0;
    s.shape.shiftY = 10.0;
    std::string path = WriteTestFile("skewends.NOM", Header(1) + sample::SectionBlock(s));
    std::string out = TestPath("skewends.MTH");
    CNominalFile nominal(path, nullptr, "", out);
    ASSERT_TRUE(nominal.IsOK()) << nominal.GetErrorText();
    const CNominalSection& section = nominal.GetSection(0);
    EXPECT_EQ(section.m_leIndex, 29);
    EXPECT_EQ(section.m_teIndex, 61);
}

TEST_F(NominalFileTest, SkewedSectionReadOnlyKeepsThePointsAsRead)
{
    sample::NomSection s = TestSection("SK", 50.0, "NOSE 30\n");
    s.words = "SKEWED";
    s.tiltDeg = 10.0;
    std::string path = WriteTestFile("skewro.NOM", Header(1) + sample::SectionBlock(s));
    std::string out = kNominalReadOnly;
    CNominalFile nominal(path, nullptr, "", out);
    ASSERT_TRUE(nominal.IsOK()) << nominal.GetErrorText();
    const CNominalSection& section = nominal.GetSection(0);
    EXPECT_EQ(section.m_skewed, 1);
    EXPECT_EQ(section.GetFrame(), nullptr);
    EXPECT_DOUBLE_EQ(section.m_z, 50.0);
    sample::Profile p = sample::MakeProfile(s.shape);
    EXPECT_NEAR(section.m_y[10], p.y[10] * std::cos(10.0 * std::acos(-1.0) / 180), 1e-6);
}

TEST_F(NominalFileTest, SkewedSectionWithoutAPlaneIsRefused)
{
    // Coordinates so large that the plane fit overflows.
    std::string text = Header(1) + "SECTION HUGE 10 0 SKEWED\n";
    for (int i = 0; i < 10; ++i)
        text += FormatText("%.6e %.6e %.6e\n", 1.7e308 * std::cos(i * 0.6), 1.7e308 * std::sin(i * 0.6), 1e307 * i);
    std::string path = WriteTestFile("huge.NOM", text);
    std::string out = TestPath("huge.MTH");
    CNominalFile nominal(path, nullptr, "", out);
    EXPECT_EQ(nominal.GetErrorText(), Expected(10080, {"HUGE"}, path, 13));
}

TEST_F(NominalFileTest, SquaredAndRangeEndsConvert)
{
    sample::NomSection squared = TestSection("SQ", 0.0);
    squared.shape.squaredTail = true;
    squared.shape.teHalf = 0.015;
    sample::Profile p = sample::MakeProfile(squared.shape);
    squared.endLines = "NOSE 30\nTAIL " + std::to_string(p.corner1 + 1) + " 1 SQUARE\n";
    sample::NomSection range = TestSection("RANGE", 1.0, "NOSE 28 32\nTAIL 62 FORCE\n");
    std::string path = WriteTestFile("squared.NOM", Header(2) + sample::SectionBlock(squared) + sample::SectionBlock(range));
    std::string out = TestPath("squared.MTH");
    CNominalFile nominal(path, nullptr, "", out);
    ASSERT_TRUE(nominal.IsOK()) << nominal.GetErrorText();
    TestMathFile math;
    ASSERT_TRUE(ReadTestMathFile(ReadTestFile(out), math));
    ASSERT_EQ(math.sections.size(), 2u);
    EXPECT_EQ(math.sections[0].tailType, 1);
    // The math file keeps the points of the nominal file, not the generated face.
    EXPECT_EQ(math.sections[0].pointCount, p.Count());
    EXPECT_NEAR(math.sections[0].x[0], p.x[0], 1e-6);
    EXPECT_EQ(math.sections[1].noseType, 0);
}

TEST_F(NominalFileTest, UaInputIsConvertedBesideItAndRead)
{
    fs::path folder = TestPath("ua");
    fs::create_directories(folder);
    std::string text = sample::UaText({TestSection("U1", 1.0), TestSection("U2", 2.0)}, true);
    std::string path = WriteTestFile("ua/PART.UA", text);
    std::string out;
    CNominalFile nominal(path, nullptr, "", out);
    ASSERT_TRUE(nominal.IsOK()) << nominal.GetErrorText();
    EXPECT_EQ(out, (folder / "PART.MTH").string());
    EXPECT_TRUE(fs::exists(folder / "PART.NOM"));
    EXPECT_TRUE(fs::exists(folder / "PART.MTH"));
    EXPECT_EQ(nominal.GetSectionCount(), 2);
    EXPECT_EQ(nominal.GetSection(1).m_name, "U2");
    EXPECT_EQ(nominal.GetSection(0).m_noseForce, 1);

    // A UA conversion that fails gives its own error text, and nothing is read.
    std::string bad = WriteTestFile("ua/BAD.uaf", "TITLE: NOTHING ELSE\n");
    std::string badOut;
    CNominalFile failed(bad, nullptr, "", badOut);
    EXPECT_FALSE(failed.IsOK());
    EXPECT_FALSE(fs::exists(folder / "BAD.MTH"));
}

}  // namespace

}  // namespace nominal_file_test
