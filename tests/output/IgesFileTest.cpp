// The IGES file: a golden copy of a small analysis, and what an outside reader
// relies on, checked by a small reader of the fields the format fixes: 80 columns,
// section letters and sequences, global and parameter records that end after a
// delimiter (a reader ends a parameter at a record's end), directory and parameter
// pointers that agree, terminate counts, the global parameters.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>

#include "geometry/NurbCurve.h"
#include "geometry/Transform.h"
#include "tests/datafiles/CaptureSink.h"
#include "tests/output/OutputFixtures.h"

namespace iges_file_test {

namespace {

// A fixed moment of writing, 17 July 2024 14:30:05 local time.
const std::time_t kNow = outfix::SampleDate();

// What the reader found; a failed check is a test failure naming the line.
struct Iges {
    std::map<char, int> counts;           // lines per section letter
    std::vector<std::string> globals;     // the global parameters, split
    std::vector<int> types;               // entity type of each directory entry
    std::vector<std::string> parameters;  // the parameter text of each entry, joined
};

int Field(const std::string& line, size_t column, size_t width)
{
    int v = 0;
    EXPECT_TRUE(ScanInt(line.substr(column, width), v)) << line;
    return v;
}

// Global parameters split at ',' and ';' outside Hollerith strings.
std::vector<std::string> SplitGlobals(const std::string& text)
{
    std::vector<std::string> out;
    std::string current;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == 'H' && !current.empty() && current.find_first_not_of("0123456789") == std::string::npos) {
            const size_t n = std::stoul(current);
            current = text.substr(i + 1, n);
            i += n;
        } else if (c == ',' || c == ';') {
            out.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    return out;
}

Iges Read(const std::string& text)
{
    Iges f;
    std::istringstream in(text);
    std::vector<std::string> d, p;
    std::string global;
    const std::string order = "SGDPT";
    size_t at = 0;
    for (std::string line; std::getline(in, line);) {
        EXPECT_EQ(line.size(), 80u) << line;
        // IGES text is printable 7-bit ASCII.
        EXPECT_TRUE(std::all_of(line.begin(), line.end(), [](char c) { return c >= ' ' && c <= '~'; })) << line;
        if (line.size() != 80)
            continue;
        const char letter = line[72];
        while (at < order.size() && order[at] != letter)
            ++at;
        EXPECT_LT(at, order.size()) << "section out of order: " << line;
        if (letter != 'T') {
            EXPECT_EQ(Field(line, 73, 7), ++f.counts[letter]) << line;
        }
        if (letter == 'G' || letter == 'P') {
            std::string record = line.substr(0, letter == 'G' ? 72 : 64);
            record.erase(record.find_last_not_of(' ') + 1);
            EXPECT_TRUE(!record.empty() && (record.back() == ',' || record.back() == ';'))
                << "a parameter runs on into the next record: " << line;
        }
        if (letter == 'G') {
            std::string record = line.substr(0, 72);
            global += record.erase(record.find_last_not_of(' ') + 1);
        }
        if (letter == 'D')
            d.push_back(line);
        if (letter == 'P')
            p.push_back(line);
        if (letter == 'T') {
            EXPECT_EQ(line.substr(72), "T0000001");
            EXPECT_EQ(Field(line, 1, 7), f.counts['S']);
            EXPECT_EQ(Field(line, 9, 7), f.counts['G']);
            EXPECT_EQ(Field(line, 17, 7), f.counts['D']);
            EXPECT_EQ(Field(line, 25, 7), f.counts['P']);
            ++f.counts['T'];
        }
    }
    EXPECT_EQ(f.counts['T'], 1);
    f.globals = SplitGlobals(global);
    EXPECT_EQ(d.size() % 2, 0u);
    int nextParameter = 1;
    for (size_t e = 0; e + 1 < d.size(); e += 2) {
        const int type = Field(d[e], 0, 8), pointer = Field(d[e], 8, 8), lines = Field(d[e + 1], 24, 8);
        EXPECT_EQ(Field(d[e + 1], 0, 8), type);
        // The entries' parameter lines follow each other in entry order.
        EXPECT_EQ(pointer, nextParameter) << d[e];
        nextParameter += lines;
        std::string params;
        for (int k = 0; k < lines; ++k) {
            const size_t line = static_cast<size_t>(pointer - 1 + k);
            if (line >= p.size()) {
                ADD_FAILURE() << "entry " << e + 1 << " points past the parameter section";
                break;
            }
            EXPECT_EQ(Field(p[line], 64, 8), static_cast<int>(e) + 1) << "back pointer of " << p[line];
            std::string record = p[line].substr(0, 64);
            params += record.erase(record.find_last_not_of(' ') + 1);
        }
        EXPECT_EQ(params.rfind(std::to_string(type) + ",", 0), 0u) << params;
        EXPECT_EQ(params.back(), ';') << params;
        f.types.push_back(type);
        f.parameters.push_back(params);
    }
    EXPECT_EQ(nextParameter, static_cast<int>(p.size()) + 1) << "parameter lines no entry owns";
    return f;
}

// A measured profile through an ellipse about (cx, cy) and `points` measured points.
void Measure(CSection& s, double cx, double cy, const std::vector<std::array<double, 2>>& points)
{
    std::vector<double> x, y;
    for (int k = 0; k < 12; ++k) {
        const double a = 2 * std::acos(-1.0) * k / 12;
        x.push_back(cx + 8 * std::cos(a));
        y.push_back(cy + 3 * std::sin(a));
    }
    s.SetMeasuredProfile(new CNurbCurve(12, x.data(), y.data(), nullptr, 0, 1, 0, 0, 0.0, nullptr, -1, -1, 0.0, 0));
    std::vector<double> px, py;
    for (const auto& p : points) {
        px.push_back(p[0]);
        py.push_back(p[1]);
    }
    s.EvaluateMeasuredPoints(px.data(), py.data(), static_cast<int>(px.size()));
}

// Three sections: S1 measured (profile, 3 points), S2 points without a profile,
// S3 measured far out, so its point texts continue on a second line.
std::unique_ptr<CAnalysisFile> Small(const std::string& file)
{
    auto a = outfix::MakeAnalysis({"S1", "S2", "S3"}, {27}, file);
    Measure(*a->m_model->GetSection(0), 10, 1, {{2.5, 1.0}, {10.0, 4.0}, {18.0, 0.5}});
    a->m_model->GetSection(1)->SetMeasuredProfile(nullptr);
    Measure(*a->m_model->GetSection(2), 100.0, -50.0, {{123456789012.5, -9876543210.25}});
    return a;
}

TEST(IgesFile, GoldenCopyOfASmallAnalysis)
{
    CaptureSink sink;
    auto a = Small("IGES1.RPT");
    // The side file of old, beside the result, is never touched.
    WriteTestFile("IGES1.IGESD", "keep\n");
    a->WriteIgesFileAt(kNow);
    ASSERT_TRUE(a->m_outputFailures.empty());
    EXPECT_EQ(a->m_filesWritten, std::vector<std::string>{TestPath("IGES1.IGES")});
    EXPECT_EQ(ReadTestFile(TestPath("IGES1.IGESD")), "keep\n");
    const std::string text = outfix::ReadOutput(TestPath("IGES1.IGES"));
    outfix::ExpectGolden(text, "iges-small.IGES");

    const Iges f = Read(text);
    // S1: three points and its curve; S2 nothing; S3 one point and its curve.
    EXPECT_EQ(f.types, (std::vector<int>{116, 116, 116, 126, 116, 126}));
    ASSERT_EQ(f.parameters.size(), 6u);
    EXPECT_EQ(f.parameters[0], "116,2.5000000000,1.0000000000,0.0000000000;");
    EXPECT_EQ(f.parameters[4], "116,123456789012.5000000000,-9876543210.2500000000,20.0000000000;");
    EXPECT_EQ(f.counts.at('S'), 1);
}

TEST(IgesFile, GlobalParameters)
{
    struct Case {
        bool inch;
        bool bareName;  // the analysis named without a folder
    };
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}}) {
        CaptureSink sink;
        auto a = Small("IGES2.RPT");
        if (c.inch) {
            std::vector<sample::NomSection> list(3);
            for (int i = 0; i < 3; ++i) {
                list[static_cast<size_t>(i)].name = "S" + std::to_string(i + 1);
                list[static_cast<size_t>(i)].shape.pointsPerSide = 30;
            }
            a->m_model = std::make_unique<CSorvi>(ConvertNominalText(sample::NominalText(list, true), "IGESINCH"));
            Measure(*a->m_model->GetSection(0), 1, 0, {{1.0, 0.5}});
        }
        std::string path = TestPath("IGES2.IGES");
        const std::string cwd = std::filesystem::current_path().string();
        if (c.bareName) {
            std::filesystem::current_path(GetTempFolder());
            // The analysis object as a run started in the folder names it.
            a = std::make_unique<CAnalysisFile>("IGES2.RPT", 0);
            a->m_model = std::make_unique<CSorvi>(outfix::ModelPath());
            Measure(*a->m_model->GetSection(0), 1, 0, {{1.0, 0.5}});
            path = "IGES2.IGES";
        }
        a->WriteIgesFileAt(kNow);
        const Iges f = Read(ReadTestFile(path));
        if (c.bareName)
            std::filesystem::current_path(cwd);
        ASSERT_EQ(f.globals.size(), 24u);
        EXPECT_EQ(f.globals[0], ",");
        EXPECT_EQ(f.globals[1], ";");
        EXPECT_EQ(f.globals[3], "IGES2.IGES");
        EXPECT_EQ(f.globals[13], c.inch ? "1" : "2");
        EXPECT_EQ(f.globals[14], c.inch ? "INCH" : "MM");
        EXPECT_EQ(f.globals[17].size(), 13u);
        EXPECT_EQ(f.globals[18], "0.001");
        EXPECT_EQ(f.globals[19], "1000.0");
        EXPECT_EQ(f.globals[22], "4");
        const std::string text = ReadTestFile(c.bareName ? TestPath("IGES2.IGES") : path);
        EXPECT_NE(text.find(c.inch ? ",1,4HINCH" : ",2,2HMM"), std::string::npos);
    }
}

// The file's name in the global section: each character outside printable ASCII
// (a UTF-8 sequence, a Latin-1 byte, a control character) is one '?', the string's
// length is what it holds, and a long name continues on the next global line.
TEST(IgesFile, NameOutsideAsciiIsWrittenIn7Bits)
{
    const std::string longStem = "L\xC3\xA4nge_" + std::string(50, 'x');
    const struct {
        std::string analysis;
        std::string name;
    } cases[] = {
        {"Bl\xC3\xA4tt_\xC3\x9C" "berl\xC3\xA4nge.RPT", "Bl?tt_?berl?nge.IGES"},
        {"Bl\xE4tt.RPT", "Bl?tt.IGES"},                                         // Latin-1
        {"\xE2\x82\xAC\xF0\x9F\x94\xA7\xC3.RPT", "???.IGES"},               // 3 and 4 bytes, a cut one
        {"A\tB\x7F.RPT", "A?B?.IGES"},                                           // control characters
        {longStem + ".RPT", "L?nge_" + std::string(50, 'x') + ".IGES"},
    };
    for (const auto& c : cases) {
        CaptureSink sink;
        auto a = Small(c.analysis);
        a->WriteIgesFileAt(kNow);
        const std::string path = TestPath(c.analysis.substr(0, c.analysis.size() - 4) + ".IGES");
        ASSERT_TRUE(a->m_outputFailures.empty()) << c.name;
        const std::string text = ReadTestFile(path);
        std::filesystem::remove(path);
        const Iges f = Read(text);
        ASSERT_EQ(f.globals.size(), 24u) << c.name;
        EXPECT_EQ(f.globals[3], c.name);
        EXPECT_NE(text.find(std::to_string(c.name.size()) + "H" + c.name.substr(0, 20)), std::string::npos) << c.name;
        EXPECT_EQ(f.types, (std::vector<int>{116, 116, 116, 126, 116, 126})) << c.name;
    }
}

// A skewed section's points go back into the machine frame, and its curve with
// them: every control point lies in the section's plane, the normal is the plane's.
TEST(IgesFile, SkewedPointsAndCurveInTheMachineFrame)
{
    CaptureSink sink;
    auto a = outfix::MakeAnalysis({"S1"}, {27}, "IGES3.RPT");
    CSection& s = *a->m_model->GetSection(1);
    auto* frame = new CTransform(3);
    frame->RotateAboutAxis(2, std::acos(-1.0) / 2);
    frame->RotateAboutAxis(0, 0.25);
    s.SetFrame(frame);
    Measure(s, 0, 0, {{8.0, 0.0}});
    a->WriteIgesFileAt(kNow);
    const Iges f = Read(ReadTestFile(TestPath("IGES3.IGES")));
    ASSERT_EQ(f.types, (std::vector<int>{116, 126}));
    double machine[3];
    const double plane[3] = {8.0, 0.0, s.GetZ()};
    frame->InverseTransform(plane, 1, machine);
    EXPECT_GT(std::fabs(machine[0] - 8.0), 1.0) << "the frame must move the point";
    EXPECT_EQ(f.parameters[0], FormatText("116,%.10f,%.10f,%.10f;", machine[0], machine[1], machine[2]));

    // The curve's numbers: 6 header fields, ncp + 4 knots, ncp weights, ncp points,
    // t0, t1, the normal and two counts.
    std::string text = f.parameters[1];
    for (char& c : text)
        c = c == ',' || c == ';' ? ' ' : c;
    CTextScanner scanner(text);
    std::vector<double> v;
    for (double x = 0; scanner.NextDouble(x);)
        v.push_back(x);
    ASSERT_GT(v.size(), 2u);
    const auto ncp = static_cast<size_t>(v[1]) + 1;
    ASSERT_EQ(v.size(), 7 + (ncp + 4) + ncp + 3 * ncp + 2 + 3 + 2);
    for (size_t i = 0; i < ncp; ++i) {
        double local[3];
        frame->Transform(&v[7 + (ncp + 4) + ncp + 3 * i], 1, local);
        EXPECT_NEAR(local[2], s.GetZ(), 2e-6) << "control point " << i << " off the section's plane";
    }
    double axis[3];
    frame->Transform(&v[7 + (ncp + 4) + 4 * ncp + 2], 0, axis);
    EXPECT_NEAR(axis[2], 1.0, 2e-6) << "the normal is not the plane's";
}

}  // namespace

}  // namespace iges_file_test
