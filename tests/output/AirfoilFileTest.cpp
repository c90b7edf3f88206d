// The airfoil section data files: MA lists the raw points from the leading edge
// backwards, AS 112 points distributed along the raw profile; the header, the
// sections left out, the NOM structure and the machine frame of a skewed section.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <sstream>

#include "geometry/Curve.h"
#include "platform/NumberText.h"
#include "tests/datafiles/CaptureSink.h"
#include "tests/output/SectionDataFixtures.h"

namespace airfoil_file_test {

namespace {

using sdfix::Section;

struct Block {
    int number = 0;
    std::string title;
    std::array<double, 3> nose {}, tail {};
    std::vector<std::array<double, 3>> rows;
};

struct DataFile {
    std::vector<std::string> header;  // the lines before the first section
    std::vector<Block> blocks;
};

std::array<double, 3> Triple(const std::string& line)
{
    CTextScanner scan(std::string_view(line).substr(line.find(':') + 1));
    std::array<double, 3> v {};
    for (double& x : v)
        EXPECT_TRUE(scan.NextDouble(x)) << line;
    return v;
}

// ASCII text saved as UTF-16 (little-endian, with its byte-order mark).
std::string Utf16(const std::string& text)
{
    std::string out = "\xFF\xFE";
    for (const char c : text) {
        out += c;
        out += '\0';
    }
    return out;
}

DataFile Parse(const std::string& text)
{
    DataFile f;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("COMMENT", 0) != 0) {
            EXPECT_EQ(line.find(':'), line.rfind("TITLE:", 0) == 0 ? 5u : 33u) << "label not padded: " << line;
        }
        if (line.rfind("SECTION NUMBER", 0) == 0) {
            f.blocks.emplace_back();
            ScanInt(line.substr(34), f.blocks.back().number);
        } else if (f.blocks.empty()) {
            f.header.push_back(line);
        } else if (line.rfind("SECTION TITLE", 0) == 0) {
            f.blocks.back().title = line.substr(35);
        } else if (line.rfind("NOSE POINT", 0) == 0) {
            f.blocks.back().nose = Triple(line);
        } else if (line.rfind("TAIL POINT", 0) == 0) {
            f.blocks.back().tail = Triple(line);
        } else if (line.rfind("SECTION COORDINATES", 0) == 0 || line[0] == ' ') {
            f.blocks.back().rows.push_back(Triple(line));
        }
    }
    return f;
}

double Gap(const std::array<double, 3>& a, const std::array<double, 3>& b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

void RemoveOutputs(const std::string& base)
{
    for (const char* ext : {".MA", ".AS"})
        std::remove(TestPath(base + ext).c_str());
}

// Every measured section with 124 points as its nominal: MA, each block the raw
// points from the one nearest the LE probe-centre point backwards, a skewed one in
// the machine frame.
TEST(AirfoilFile, MaListsRawPointsFromTheLeadingEdgeBackwards)
{
    CaptureSink sink;
    const std::vector<Section> sections = {{"A1", 124, 124}, {"A2", 124, 124, 5.0}};
    auto a = sdfix::Prepared(sdfix::WriteInputs("ma", "BLADE", sections));
    RemoveOutputs("ma/BLADE");
    ASSERT_TRUE(a->WriteAirfoilFile());
    EXPECT_FALSE(FileExists(TestPath("ma/BLADE.AS")));
    EXPECT_EQ(a->m_filesWritten, std::vector<std::string>{TestPath("ma/BLADE.MA")});
    const DataFile f = Parse(ReadTestFile(TestPath("ma/BLADE.MA")));
    ASSERT_EQ(f.header.size(), 16u);
    EXPECT_EQ(f.header[0], "TITLE: GRENO & TOLVEN BLADE.MA S/N: SN-0042");
    EXPECT_EQ(f.header[1], "COMMENT OPERATOR=SAMPLE LOTID=L001");
    EXPECT_EQ(f.header[2], "ENGLISH(IN)/METRIC(MM) INDICATOR :MM-P");
    EXPECT_EQ(f.header[11], "COATING THICKNESS AND DENSITY    :  0.500000 0.000000");
    EXPECT_EQ(f.header[12], "TOTAL NUMBER OF SECTIONS         :   2");
    EXPECT_EQ(f.header[13], "NUMBER OF POINTS PER SECTION     : 124");
    ASSERT_EQ(f.blocks.size(), 2u);
    for (int s = 0; s < 2; ++s) {
        const Block& b = f.blocks[static_cast<size_t>(s)];
        EXPECT_EQ(b.number, s + 1);
        EXPECT_EQ(b.title, sections[static_cast<size_t>(s)].name);
        ASSERT_EQ(b.rows.size(), 124u);
        const int le = sdfix::PerSideFor(124) - 1;
        for (int j = 0; j < 124; ++j) {
            const auto expected = sdfix::MachineCentre(sections[static_cast<size_t>(s)], s, (le - j + 124) % 124);
            EXPECT_LT(Gap(b.rows[static_cast<size_t>(j)], expected), 1e-5) << "section " << s << " row " << j;
        }
        EXPECT_EQ(b.nose, b.rows[0]);
        EXPECT_EQ(b.tail, b.rows[62]);
    }
    EXPECT_FALSE(sink.Has(10161));
}

// 100 measured points among sections of 112: AS, every section with 112 points
// on its measured profile, from the LE round the profile; a section of 124 nominal
// points has no built-in distribution and is left out, which 10161 reports; the
// section not measured adds no block and does not count as failed.
TEST(AirfoilFile, AsDistributes112PointsAndReportsSectionsLeftOut)
{
    CaptureSink sink;
    const std::vector<Section> sections = {
        {"B1", 112, 112}, {"B2", 112, 100}, {"B3", 124, 124}, {"B4", 112, 0}, {"B5", 112, 112, 6.0}};
    auto a = sdfix::Prepared(sdfix::WriteInputs("as", "BLADE", sections));
    RemoveOutputs("as/BLADE");
    ASSERT_TRUE(a->WriteAirfoilFile());
    EXPECT_FALSE(FileExists(TestPath("as/BLADE.MA")));
    const DataFile f = Parse(ReadTestFile(TestPath("as/BLADE.AS")));
    EXPECT_EQ(f.header[0], "TITLE: GRENO & TOLVEN BLADE.AS S/N: SN-0042");
    EXPECT_EQ(f.header[13], "NUMBER OF POINTS PER SECTION     : 112");
    ASSERT_EQ(f.blocks.size(), 3u);
    const int numbers[3] = {1, 2, 5};
    for (size_t k = 0; k < 3; ++k) {
        const Block& b = f.blocks[k];
        const int s = numbers[k] - 1;
        const Section& section = sections[static_cast<size_t>(s)];
        EXPECT_EQ(b.number, numbers[k]);
        ASSERT_EQ(b.rows.size(), 112u);
        // Every row lies on the probe-centre profile, in the machine frame.
        const CSection& model = *a->m_model->GetSection(s);
        for (const auto& row : b.rows) {
            // Back into the section plane: turned about x by the tilt.
            const double t = section.tiltDeg * std::acos(-1.0) / 180;
            const double y = row[1] * std::cos(t) + (row[2] - model.GetZ()) * std::sin(t);
            const double p[2] = {row[0], y};
            double foot[2];
            EXPECT_LT(model.GetRawProfile()->ClosestPoint(p, foot, nullptr, nullptr, 0.0, 0.0, 400), 0.01);
            if (section.tiltDeg == 0.0) {
                EXPECT_NEAR(row[2], model.GetZ(), 1e-9);
            }
        }
        // The last row is the LE end of the distribution, the first its neighbour
        // coming back round.
        const int le = sdfix::PerSideFor(section.measuredPoints) - 1;
        const auto lePoint = sdfix::MachineCentre(section, s, le);
        EXPECT_LT(Gap(b.rows.back(), lePoint), 0.05) << section.name;
        EXPECT_LT(Gap(b.rows.front(), lePoint), 0.2) << section.name;
        EXPECT_GT(Gap(b.rows[56], lePoint), 20.0) << "row 56 lies at the TE";
    }
    ASSERT_TRUE(sink.Has(10161));
    for (const auto& shown : sink.shown)
        if (shown.id == 10161) {
            EXPECT_EQ(shown.kind, MessageKind::Information);
            EXPECT_NE(shown.text.find("holds 3 sections; 1 measured"), std::string::npos) << shown.text;
        }
}

// The airfoil type from the UA header, else the UAF header, else 1. A header file saved
// as UTF-16 gives none and is named for what it is.
TEST(AirfoilFile, AirfoilTypeFromTheUaHeader)
{
    struct Case {
        std::string ua;   // bytes of BLADE.UA, empty: none
        std::string uaf;  // bytes of BLADE.UAF, empty: none
        const char* line;
        const char* utf16;  // the file named by message 10887, null: none
    };
    const std::string type2 = "TITLE: T\nUNITS: MILLIMETER\nAIRFOIL TYPE: 2\n";
    const Case cases[] = {
        {"", "", "REFERENCE AIRFOIL TYPE           :   1", nullptr},
        {"TITLE: T\nUNITS: MILLIMETER\nAIRFOIL TYPE: 3\n", "", "REFERENCE AIRFOIL TYPE           :   3", nullptr},
        {"TITLE: T\nUNITS: MILLIMETER\nAIRFOIL TYPE: X\n", type2, "REFERENCE AIRFOIL TYPE           :   2", nullptr},
        {"", "TITLE: T\nUNITS: MILLIMETER\nAIRFOIL TYPE: 0\n", "REFERENCE AIRFOIL TYPE           :   0", nullptr},
        {Utf16("TITLE: T\nUNITS: MILLIMETER\nAIRFOIL TYPE: 3\n"), type2, "REFERENCE AIRFOIL TYPE           :   2",
         "uatype/BLADE.UA"},
        {"", Utf16(type2), "REFERENCE AIRFOIL TYPE           :   1", "uatype/BLADE.UAF"},
    };
    CaptureSink sink;
    auto a = sdfix::Prepared(sdfix::WriteInputs("uatype", "BLADE", {{"C1"}}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        sink.shown.clear();
        for (const char* ext : {".UA", ".UAF"})
            std::remove(TestPath(std::string("uatype/BLADE") + ext).c_str());
        if (!c.ua.empty())
            WriteTestFile("uatype/BLADE.UA", c.ua);
        if (!c.uaf.empty())
            WriteTestFile("uatype/BLADE.UAF", c.uaf);
        ASSERT_TRUE(a->WriteAirfoilFile());
        EXPECT_EQ(Parse(ReadTestFile(TestPath("uatype/BLADE.MA"))).header.at(3), c.line);
        std::vector<std::string> said;
        for (const auto& shown : sink.shown)
            if (shown.id == 10887)
                said.push_back(shown.text);
        EXPECT_EQ(said, c.utf16 ? std::vector<std::string>{FormatMessage(10887, {TestPath(c.utf16)})}
                                : std::vector<std::string>{});
    }
}

// No file, and the failure listed, when the NOM file cannot give the structure: a
// count it cannot hold, a short section, another section count than the model's.
TEST(AirfoilFile, NomFileThatCannotGiveTheStructureWritesNothing)
{
    CaptureSink sink;
    auto a = sdfix::Prepared(sdfix::WriteInputs("nom", "BLADE", {{"D1"}, {"D2"}}));
    const std::string nom = TestPath("nom/BLADE.NOM");
    const std::string good = ReadTestFile(nom);
    struct Case {
        std::string text;
        const char* why;
    };
    const std::string points = good.substr(good.find("SECTION D1"));
    // The nominal's numbers of its structure are read whole, never by their leading digits.
    auto edited = [&good](const std::string& from, const std::string& to) {
        std::string text = good;
        return text.replace(text.find(from), from.size(), to);
    };
    const std::string d1 = good.substr(good.find("SECTION D1"), good.find('\n', good.find("SECTION D1")) -
                                                                    good.find("SECTION D1"));
    std::string d1Count = d1, d1Height = d1;
    d1Count.insert(d1Count.find(' ', 11), ".0");
    d1Height += "mm";
    const Case cases[] = {
        {"UNITS MM\nNUM_SECT 2000000000\n" + points, "section count is more than the file can hold"},
        {"UNITS MM\nNUM_SECT 1\nSECTION D1 99999999 0.0\n1 2 3 4 5 6\n", "point count is more than the file can hold"},
        {good.substr(0, good.find("SECTION D2") + 30), "point count is more than the file can hold"},
        {good.substr(0, good.find("SECTION D2") + 2000), "a point line of six numbers is expected"},
        {"NUM_SECT 2\n" + points, "UNITS line is expected"},
        {edited("NUM_SECT 2", "NUM_SECT 2,0"), "line 2: \"2,0\" in the NUM_SECT line is not a whole number"},
        {edited("NUM_SECT 2", "NUM_SECT 2.5"), "line 2: \"2.5\" in the NUM_SECT line is not a whole number"},
        {edited(d1, d1Count), "in the SECTION line is not a whole number"},
        {edited(d1, d1Height), "mm\" in the SECTION line is not a number as written"},
        {"UNITS MM\nNUM_SECT 1\n" + good.substr(good.find("SECTION D1"), good.find("SECTION D2") - good.find("SECTION D1")),
         "holds 1 sections, the model 2"},
        {Utf16(good), "is UTF-16 text"},
    };
    for (const Case& c : cases) {
        WriteTestFile("nom/BLADE.NOM", c.text);
        RemoveOutputs("nom/BLADE");
        a->m_outputFailures.clear();
        EXPECT_FALSE(a->WriteAirfoilFile()) << c.why;
        EXPECT_FALSE(FileExists(TestPath("nom/BLADE.MA")));
        ASSERT_EQ(a->m_outputFailures.size(), 1u) << c.why;
        EXPECT_NE(a->m_outputFailures[0].reason.find(c.why), std::string::npos)
            << c.why << ": " << a->m_outputFailures[0].reason;
    }
    WriteTestFile("nom/BLADE.NOM", good);
    EXPECT_TRUE(a->WriteAirfoilFile());
}

// An analysis file name without an extension names no data file.
TEST(AirfoilFile, AnalysisNameWithoutExtensionWritesNothing)
{
    CaptureSink sink;
    const std::string rpt = sdfix::WriteInputs("noext", "BLADE", {{"E1"}});
    const std::string bare = TestPath("noext/BLADE");
    std::filesystem::copy_file(rpt, bare, std::filesystem::copy_options::overwrite_existing);
    auto a = sdfix::Prepared(bare);
    EXPECT_FALSE(a->WriteAirfoilFile());
    EXPECT_FALSE(FileExists(bare + "MA"));
    EXPECT_FALSE(FileExists(bare + ".MA"));
    ASSERT_EQ(a->m_outputFailures.size(), 1u);
    EXPECT_NE(a->m_outputFailures[0].reason.find("no extension"), std::string::npos);
}

// A record holding fewer raw points than the nominal count fails its section
// instead of reading past its arrays.
TEST(AirfoilFile, RecordShortOfRawPointsFailsItsSection)
{
    CaptureSink sink;
    auto a = sdfix::Prepared(sdfix::WriteInputs("short", "BLADE", {{"F1", 124, 124}, {"F2", 124, 124}}));
    MeasRecord& r = a->m_measRecords[1];
    r.m_pointCount = 100;
    r.m_rawX.resize(100);
    r.m_rawY.resize(100);
    r.m_rawZ.resize(100);
    ASSERT_TRUE(a->WriteAirfoilFile());
    EXPECT_EQ(Parse(ReadTestFile(TestPath("short/BLADE.MA"))).blocks.size(), 1u);
    EXPECT_TRUE(sink.Has(10161));
}

}  // namespace

}  // namespace airfoil_file_test
