// Reading analysis files: the header and the files it names, option and body
// lines, the calculation list and OVERRIDE, and the measured sections with their
// height window, alignment and failures. Files are made in the test folder
// around the one-section model of the alignment tests.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <functional>

#include <sys/stat.h>

#include "geometry/Settings.h"
#include "platform/Folders.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "platform/SettingsStore.h"
#include "tests/analysis/AnalysisFixtures.h"
#include "tests/datafiles/CaptureSink.h"

namespace analysis_read_test {

namespace {

using namespace fixture;

const char* const kToleranceOne = "UNITS MM\nNUM_SECT 1\nSECTION S1\n";

// The point lines of the centres listed by order ("x y z i j", or only the first
// values numbers), each moved up by dz[k] when given.
std::string PointLines(const Centres& c, const std::vector<int>& order, int values = 5,
                       const std::vector<int>& offHeight = {})
{
    // Each centre gives one line of the first `values` numbers of x y z i j. Every entry of
    // offHeight equal to that centre adds a second line at the same x and y, 20 higher, with a
    // zero vector, so a block holds order.size() + offHeight.size() lines.
    std::string text;
    for (int k : order) {
        const auto s = static_cast<size_t>(k);
        const double v[5] = {c.x[s], c.y[s], c.z[s], c.i[s], c.j[s]};
        for (int a = 0; a < values; ++a)
            text += FormatText(a ? " %.6f" : "%.6f", v[a]);
        text += "\n";
        for (int off : offHeight)
            if (off == k)
                text += FormatText("%.6f %.6f %.6f 0 0\n", c.x[s], c.y[s], c.z[s] + 20.0);
    }
    return text;
}

// A one-run block of section name: the centres by order, plus the lines off the
// section's height after the centres named in offHeight.
std::string Block(const Centres& c, const std::vector<int>& order, const std::vector<int>& offHeight = {},
                  const std::string& name = "S1")
{
    // The declared count includes the off-height lines, so it matches what PointLines writes. With
    // no run counts on the SECTION line, the block is one run.
    return "SECTION " + name + " " + std::to_string(order.size() + offHeight.size()) + "\n" +
           PointLines(c, order, 5, offHeight);
}

// The model of the alignment tests with three sections S1, S2 and S3 of its shape,
// 1 apart in height, for files that measure more than one section.
std::string ThreeSectionModelPath()
{
    // Built once per test run and reused: the static path is filled on the first call only.
    static std::string path;
    if (path.empty()) {
        std::vector<sample::NomSection> sections(3);
        for (int k = 0; k < 3; ++k) {
            sample::NomSection& s = sections[static_cast<size_t>(k)];
            s.name = "S" + std::to_string(k + 1);
            // The heights are 10, 11 and 12, one apart, each section the nominal shape with its LE
            // and TE point numbers given 1-based.
            s.z = kZ + k;
            s.shape = NominalShape();
            sample::Profile p = sample::MakeProfile(s.shape);
            s.endLines = "NOSE " + std::to_string(p.le + 1) + "\nTAIL " + std::to_string(p.te + 1) + "\n";
            s.values = 6;
        }
        path = ConvertNominalText(sample::NominalText(sections, false), "READMODEL3");
    }
    return path;
}

// Every test writes its files into the "read" folder. Each analysis file is read from there, so
// relative names in it are looked for beside it.
class AnalysisReadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_centres = ProbeCentres(MeasuredShape());
        std::filesystem::create_directories(TestPath("read"));
        // R.FLV only switches ZONEFORM on, while LIST.FLV carries a calculation list of its own.
        // CalculationListAndOverride tells the two apart by this.
        WriteTestFile("read/R.FLV", "ZONEFORM ON\n");
        WriteTestFile("read/LIST.FLV", "CALCS 2\nCHORD\nAREA\n");
        WriteTestFile("read/R.TOL", kToleranceOne);
        std::filesystem::copy_file(ModelPath(), TestPath("read/S1.MTH"),
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(ThreeSectionModelPath(), TestPath("read/S3.MTH"),
                                   std::filesystem::copy_options::overwrite_existing);
        WriteTestFile("read/R3.TOL", "UNITS MM\nNUM_SECT 3\nSECTION S1\nSECTION S2\nSECTION S3\n");
        // HandedInFlag is a global that every read clears. It is reset here and in TearDown so
        // that no test sees a value left by another.
        HandedInFlag = 0;
    }
    void TearDown() override
    {
        HandedInFlag = 0;
        // AbortFailed is a stored setting that FailedSectionsAreDroppedBehindTheKeptOnes turns on.
        // It is switched off here so a failing assertion cannot leave it on for later tests.
        SetSettingInt("Sorvi", "AbortFailed", 0);
    }

    int Count() const { return m_centres.Count(); }
    // The whole profile counter-clockwise from the convex side at the TE.
    std::vector<int> All() const { return Walk(0, 1, Count(), Count()); }
    std::string Header(const std::string& flavor = "R.FLV") const
    {
        return "FLAVOR " + flavor + "\nPART blade-7\nDATE 07/17/12 14:30:05\nNOMINAL S1.MTH\nTOLERANCE R.TOL\n"
               "RADIUS " + FormatText("%g", kRadius) + "\n";
    }
    // The header naming the three-section model and its tolerance file.
    std::string Header3() const
    {
        std::string h = Header();
        // The replace lengths are those of the names being replaced: 6 for "S1.MTH" and 5 for
        // "R.TOL".
        h.replace(h.find("S1.MTH"), 6, "S3.MTH");
        h.replace(h.find("R.TOL"), 5, "R3.TOL");
        return h;
    }
    std::string GoodBlock(const std::string& name = "S1") const { return Block(m_centres, All(), {}, name); }
    // The object is returned even when Read fails, so callers can check GetErrorText and the
    // fields. Success comes back through ok.
    std::unique_ptr<CAnalysisFile> Read(const std::string& text, bool& ok, const std::string& name = "A.RPT")
    {
        auto analysis = std::make_unique<CAnalysisFile>(WriteTestFile("read/" + name, text), 0);
        ok = analysis->Read();
        return analysis;
    }
    // Reads text that must succeed.
    std::unique_ptr<CAnalysisFile> ReadOK(const std::string& text)
    {
        bool ok = false;
        auto analysis = Read(text, ok);
        EXPECT_TRUE(ok) << analysis->GetErrorText();
        return analysis;
    }
    // Messages name files by their full path in the read folder, so expectations are built with
    // this rather than with the bare names.
    std::string Path(const std::string& name = "A.RPT") const { return TestPath("read/" + name); }

    Centres m_centres;
};

TEST_F(AnalysisReadTest, ReadsHeaderBodyAndSections)
{
    CaptureSink sink;
    // substr(13) drops "FLAVOR R.FLV\n", so the file opens with a comment, a blank line and an
    // indented FLAVOR line. S2 is scanned clockwise from centre 40, the reverse of S1.
    auto a = ReadOK("! made by hand\n\n   FLAVOR R.FLV\n" + Header3().substr(13) +
                    "TEXT LOTID = A12\ntext  OPERATOR=night shift \nDIMENSION \"Root length\" 12.5 -0.1 0.1 12.53\n"
                    "LE_OFFSET 3\nCHORD 1 2\n"  // parameters and characteristics of other files: ignored
                    "NUM_SECT, 2\n" + GoodBlock() + "! between blocks\n" +
                    Block(m_centres, Walk(40, -1, Count(), Count()), {}, "S2"));
    EXPECT_TRUE(a->IsOK());
    // The part name is stored in upper case: "blade-7" becomes "BLADE-7".
    EXPECT_EQ(a->m_partName, "BLADE-7");
    EXPECT_EQ(a->m_probeRadius, kRadius);
    // A math file named in the header is kept as written in m_nominalFile. m_mathFile and
    // m_toleranceFile are the resolved paths beside the analysis file.
    EXPECT_EQ(a->m_nominalFile, "S3.MTH");
    EXPECT_EQ(a->m_mathFile, Path("S3.MTH"));
    EXPECT_EQ(a->m_toleranceFile, Path("R3.TOL"));
    EXPECT_EQ(a->m_nominalFileObj, nullptr);
    ASSERT_NE(a->m_model, nullptr);
    // Both decimal counts change from their built values (4 and 1) to 3 once the millimetre
    // tolerance file is read.
    EXPECT_EQ(a->m_decimals, 3);  // millimetres
    EXPECT_EQ(a->m_angleDecimals, 3);
    EXPECT_EQ(a->m_expandTol, 0.0);
    EXPECT_EQ(a->m_flavor->m_options[CFlavorFile::OPT_ZONEFORM], 1);

    EXPECT_EQ(a->m_textCount, 2);
    // The TEXT keys come out as written, from a lower-case keyword line too. The value loses the
    // blanks around it and after it ("night shift ").
    EXPECT_EQ(a->m_textKeys, (std::vector<std::string>{"LOTID", "OPERATOR"}));
    EXPECT_EQ(a->m_textValues, (std::vector<std::string>{"A12", "night shift"}));
    ASSERT_EQ(a->m_dimensionCount, 1);
    EXPECT_EQ(a->m_dimensionCells[0].m_label, "Root length");
    EXPECT_EQ(a->m_dimensionCells[0].m_decimals, 3);

    ASSERT_EQ(a->m_sectionCount, 2);
    for (int i = 0; i < 2; ++i) {
        const MeasRecord& r = a->m_measRecords[static_cast<size_t>(i)];
        EXPECT_EQ(r.m_name, i == 0 ? "S1" : "S2");
        EXPECT_EQ(r.m_pointCount, Count());
        EXPECT_EQ(r.m_hasVectors, 1);
        // A one-run block has its LE join at index 0, and alignment turns both scans
        // counter-clockwise.
        EXPECT_EQ(r.m_leJoinIndex, 0);
        EXPECT_GT(SignedArea(r), 0.0);  // aligned: counter-clockwise
    }
    // The clockwise scan from elsewhere gives the same run.
    EXPECT_EQ(a->m_measRecords[0].m_x, a->m_measRecords[1].m_x);
    EXPECT_EQ(a->m_measRecords[0].m_leIndex, a->m_measRecords[1].m_leIndex);
    EXPECT_TRUE(sink.shown.empty());
    // Two status lines per section, with the section name between two messages. Four lines for two
    // sections puts S1's pair first.
    ASSERT_EQ(sink.status.size(), 4u);
    EXPECT_EQ(sink.status[0], FormatMessage(10159) + " S1 - " + FormatMessage(10230));
    EXPECT_EQ(sink.status[1], FormatMessage(10159) + " S1 - " + FormatMessage(10231));
}

TEST_F(AnalysisReadTest, DateForms)
{
    struct Case {
        const char* date;
        int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;  // year 0: refused with 10072
    } const cases[] = {
        {"07/17/12 14:30:05", 2012, 7, 17, 14, 30, 5},
        {"7 17 99 1 2 3", 1999, 7, 17, 1, 2, 3},
        {"12-31-1999 23:59:59", 1999, 12, 31, 23, 59, 59},
        {"2/29/2024 0:0:0", 2024, 2, 29, 0, 0, 0},
        {"07/17/12 14:30", 0},        // five numbers
        {"02/30/2024 10:00:00", 0},   // no such day
        {"02/29/2023 10:00:00", 0},
        {"13/01/2020 10:00:00", 0},
        {"01/01/2020 24:00:00", 0},
        {"01/01/2020 10:60:00", 0},
        {"0/10/2020 10:00:00", 0},
        {"1/1/99999999999 1:1:1", 0}, // no number an int holds
    };
    for (const Case& c : cases) {
        std::string text = Header();
        // 17 is the length of "07/17/12 14:30:05", the date Header writes.
        text.replace(text.find("07/17/12 14:30:05"), 17, c.date);
        bool ok = false;
        auto a = Read(text + "NUM_SECT 1\n" + GoodBlock(), ok);
        if (c.year == 0) {
            EXPECT_FALSE(ok) << c.date;
            EXPECT_EQ(a->GetErrorText(), FormatMessage(10072, {std::string("DATE ") + c.date, Path(), "3"})) << c.date;
            continue;
        }
        ASSERT_TRUE(ok) << c.date << a->GetErrorText();
        std::tm t{};
        // m_date is checked as local time, field by field, so the test does not depend on the time
        // zone it runs in.
        localtime_r(&a->m_date, &t);
        EXPECT_EQ(t.tm_year + 1900, c.year) << c.date;
        EXPECT_EQ(t.tm_mon + 1, c.month) << c.date;
        EXPECT_EQ(t.tm_mday, c.day) << c.date;
        EXPECT_EQ(t.tm_hour, c.hour) << c.date;
        EXPECT_EQ(t.tm_min, c.minute) << c.date;
        EXPECT_EQ(t.tm_sec, c.second) << c.date;
    }
}

TEST_F(AnalysisReadTest, HeaderFailures)
{
    WriteTestFile("read/TWO.TOL", "UNITS MM\nNUM_SECT 2\nSECTION S1\nSECTION S2\n");
    const std::string h = Header();
    // Returns the header without the line holding keyword, which shifts the line numbers of what
    // follows up by one.
    auto without = [&](const char* keyword) {
        const size_t at = h.find(keyword);
        return h.substr(0, at) + h.substr(h.find('\n', at) + 1);
    };
    auto replaced = [&](const char* from, const char* to) {
        std::string t = h;
        t.replace(t.find(from), std::string(from).size(), to);
        return t;
    };
    struct Case {
        std::string text;
        int id;
        std::vector<std::string> args;
    } const cases[] = {
        {"", 10085, {Path(), "1"}},
        {"! comment\n" + without("FLAVOR"), 10085, {Path(), "2"}},
        {without("PART"), 10087, {Path(), "2"}},
        {without("DATE"), 10084, {Path(), "3"}},
        {without("NOMINAL"), 10086, {Path(), "4"}},
        {without("TOLERANCE"), 10091, {Path(), "5"}},
        {without("RADIUS"), 10088, {Path()}},
        {replaced("RADIUS 0.5", "RADIUS x"), 10075, {"RADIUS x", Path(), "6"}},
        {replaced("R.TOL", "TWO.TOL"), 10040, {"1", "2", Path()}},
    };
    for (const Case& c : cases) {
        bool ok = true;
        auto a = Read(c.text + "NUM_SECT 1\n" + GoodBlock(), ok);
        EXPECT_FALSE(ok) << c.text;
        std::vector<std::string_view> args(c.args.begin(), c.args.end());
        std::string expected;
        // FormatMessage takes a braced list, so each argument count needs its own call. No case
        // here has more than three.
        switch (args.size()) {
        case 1: expected = FormatMessage(c.id, {args[0]}); break;
        case 2: expected = FormatMessage(c.id, {args[0], args[1]}); break;
        default: expected = FormatMessage(c.id, {args[0], args[1], args[2]}); break;
        }
        EXPECT_EQ(a->GetErrorText(), expected) << c.text;
    }

    // Files named by the header that fail bring their own message along.
    bool ok = true;
    auto flavor = Read(replaced("R.FLV", "NONE.FLV") + "NUM_SECT 1\n" + GoodBlock(), ok);
    EXPECT_EQ(flavor->GetErrorText(),
              FormatMessage(10135, {FormatMessage(10156, {"NONE.FLV"}), Path(), "1"}));
    auto tolerance = Read(replaced("R.TOL", "NONE.TOL") + "NUM_SECT 1\n" + GoodBlock(), ok);
    // rfind(..., 0) == 0 checks only that the text starts with 10145. The tolerance reader's own
    // detail follows it.
    EXPECT_EQ(tolerance->GetErrorText().rfind(FormatMessage(10145, {"", Path(), "5"}), 0), 0u)
        << tolerance->GetErrorText();
    // A math file that does not read says why, not only that it holds 0 sections.
    WriteTestFile("read/BAD.MTH", "not a math file at all");
    auto model = Read(replaced("S1.MTH", "BAD.MTH") + "NUM_SECT 1\n" + GoodBlock(), ok);
    EXPECT_FALSE(ok);
    // The text embeds the error that CSorvi gives for the same file on its own.
    EXPECT_EQ(model->GetErrorText(), FormatMessage(11112, {Path(), "4", CSorvi(Path("BAD.MTH")).GetErrorText()}));

    // Header names of a FIFO or a device are refused, not read until the end
    // that never comes (or blocked on for good).
    const std::string fifo = Path("PIPE.FLV");
    // The pipe is removed first because mkfifo fails on an existing name. Reading it would wait
    // for a writer that never comes.
    std::remove(fifo.c_str());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    auto pipe = Read(replaced("R.FLV", "PIPE.FLV") + "NUM_SECT 1\n" + GoodBlock(), ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(pipe->GetErrorText(), FormatMessage(10135, {FormatMessage(10156, {fifo}), Path(), "1"}));
    std::remove(fifo.c_str());
    // /dev/zero opens but never ends. As the tolerance and the math file it must still fail, and
    // the math file's message names the device.
    auto zeros = Read(replaced("R.TOL", "/dev/zero") + "NUM_SECT 1\n" + GoodBlock(), ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(zeros->GetErrorText().rfind(FormatMessage(10145, {"", Path(), "5"}), 0), 0u) << zeros->GetErrorText();
    auto device = Read(replaced("S1.MTH", "/dev/zero") + "NUM_SECT 1\n" + GoodBlock(), ok);
    EXPECT_FALSE(ok);
    EXPECT_NE(device->GetErrorText().find("/dev/zero"), std::string::npos) << device->GetErrorText();

    // The base could not open the file: its message stands.
    CAnalysisFile missing(Path("MISSING.RPT"), 0);
    EXPECT_FALSE(missing.Read());
    EXPECT_EQ(missing.GetErrorText(), FormatMessage(10156, {Path("MISSING.RPT")}));
}

TEST_F(AnalysisReadTest, NominalFileIsConvertedIntoItsMathFile)
{
    std::filesystem::copy_file(TestPath("ALIGNMODEL.NOM"), TestPath("read/S1N.NOM"),
                               std::filesystem::copy_options::overwrite_existing);
    std::string text = Header();
    // "S1N.NOM" replaces the 6 characters of "S1.MTH". Reading a nominal file converts it into
    // S1N.MTH beside it.
    text.replace(text.find("S1.MTH"), 6, "S1N.NOM");
    auto a = ReadOK(text + "NUM_SECT 1\n" + GoodBlock());
    // Unlike a math file named directly, a nominal file is kept as its resolved path. The
    // converted nominal object is not kept after the read.
    EXPECT_EQ(a->m_nominalFile, Path("S1N.NOM"));
    EXPECT_EQ(a->m_mathFile, Path("S1N.MTH"));
    EXPECT_TRUE(std::filesystem::exists(Path("S1N.MTH")));
    EXPECT_EQ(a->m_nominalFileObj, nullptr);
    EXPECT_EQ(a->m_sectionCount, 1);

    // The nominal file and the tolerance file must agree.
    WriteTestFile("read/TWO.TOL", "UNITS MM\nNUM_SECT 2\nSECTION S1\nSECTION S2\n");
    std::string two = text;
    two.replace(two.find("R.TOL"), 5, "TWO.TOL");
    bool ok = true;
    auto b = Read(two + "NUM_SECT 1\n" + GoodBlock(), ok);
    EXPECT_FALSE(ok);
    // A mismatch with a nominal file is 10041, where a math file gives 10040, again naming the
    // counts 1 and 2.
    EXPECT_EQ(b->GetErrorText(), FormatMessage(10041, {"1", "2", Path()}));
    EXPECT_EQ(b->m_nominalFileObj, nullptr);

    // A nominal file declaring one section and giving none fails the conversion. The message
    // starts with 10092, and the object is still not kept.
    WriteTestFile("read/BAD.NOM", "NUM_SECT 1\n");
    std::string bad = text;
    bad.replace(bad.find("S1N.NOM"), 7, "BAD.NOM");
    auto c = Read(bad + "NUM_SECT 1\n" + GoodBlock(), ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(c->GetErrorText().rfind(FormatMessage(10092, {"", Path()}), 0), 0u) << c->GetErrorText();
    EXPECT_EQ(c->m_nominalFileObj, nullptr);
}

TEST_F(AnalysisReadTest, RelativeNamesAreFoundBesideTheAnalysisFileBeforeTheWorkingFolder)
{
    // The working folder holds another blade under the same names.
    const std::filesystem::path work = TestPath("otherblade");
    std::filesystem::create_directories(work);
    WriteTestFile("otherblade/S1N.NOM", "NUM_SECT 1\n");
    WriteTestFile("otherblade/R.FLV", "CALCS 2\nCHORD\nAREA\n");
    WriteTestFile("otherblade/R.TOL", "UNITS MM\nNUM_SECT 2\nSECTION S1\nSECTION S2\n");
    std::filesystem::copy_file(TestPath("ALIGNMODEL.NOM"), TestPath("read/S1N.NOM"),
                               std::filesystem::copy_options::overwrite_existing);
    // The math file is removed so that the read must convert again. The check at the end shows
    // where it wrote it.
    std::filesystem::remove(Path("S1N.MTH"));
    std::string text = Header();
    text.replace(text.find("S1.MTH"), 6, "S1N.NOM");
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(work);
    auto a = ReadOK(text + "NUM_SECT 1\n" + GoodBlock());
    // The working folder is restored straight after the read, so the other tests run in the folder
    // they expect.
    std::filesystem::current_path(before);
    EXPECT_EQ(a->m_flavor->GetPathName(), Path("R.FLV"));
    EXPECT_EQ(a->m_tolerances->GetPathName(), Path("R.TOL"));
    EXPECT_EQ(a->m_nominalFile, Path("S1N.NOM"));
    EXPECT_EQ(a->m_mathFile, Path("S1N.MTH"));
    // The calculation count matches a read made from the usual folder, so the other blade's
    // recipe, with its two-item list, was not used.
    EXPECT_EQ(a->m_calcCount, ReadOK(text + "NUM_SECT 1\n" + GoodBlock())->m_calcCount);
    // The other blade's folder gets no math file written over.
    EXPECT_FALSE(std::filesystem::exists(work / "S1N.MTH"));
}

TEST_F(AnalysisReadTest, OptionLinesChangeTheRecipe)
{
    // The recipe sets starting values that each case's analysis-file line may change: WHISKER ON,
    // a database folder, a header, a note, a distribution file, MAGNIFY 3 4 and SCALE 2.
    WriteTestFile("read/OPT.FLV", "WHISKER ON\nSAVEDP /var/Db\nHEADER Head.hdr\nNOTE old\nSAVEAVG DIST d.txt\n"
                                  "MAGNIFY 3 4\nSCALE 2\nCOLUMNS SECTIONS\n");
    struct Case {
        const char* line;
        int option, value;
        std::string text;  // the option's text afterwards (SAVEDP, HEADER, NOTE, SAVEAVG), or the factors
    } const cases[] = {
        {"WHISKER OFF", CFlavorFile::OPT_WHISKER, 0, ""},
        {"WHISKER NOMINAL", CFlavorFile::OPT_WHISKER, 1, ""},   // not listed: unchanged
        {"WHISKER", CFlavorFile::OPT_WHISKER, 1, ""},           // no value word: nothing changes
        {"zoneform chord", CFlavorFile::OPT_ZONEFORM, 1, ""},
        {"ZONEFORM MCL", CFlavorFile::OPT_ZONEFORM, 3, ""},
        {"PLOTEDGES FOO", CFlavorFile::OPT_PLOTEDGES, 1, ""},
        {"PLOTEDGES OFF", CFlavorFile::OPT_PLOTEDGES, 0, ""},
        {"COLUMNS FOO", CFlavorFile::OPT_COLUMNS, 0, ""},
        {"COLUMNS CALCS", CFlavorFile::OPT_COLUMNS, 2, ""},
        {"REPORT OUTDEV", CFlavorFile::OPT_REPORT, 3, ""},
        {"AUTOPLOT IMBEDDED", CFlavorFile::OPT_AUTOPLOT, 3, ""},
        {"EXPLODE ALL", CFlavorFile::OPT_EXPLODE, 2, ""},
        {"SAVECMM PRINT", CFlavorFile::OPT_SAVECMM, 2, ""},
        {"MCLPOINTLE END_Y", CFlavorFile::OPT_MCLPOINTLE, 5, ""},
        {"MCLPOINTTE FOO", CFlavorFile::OPT_MCLPOINTTE, 0, ""},
        {"PICKUPSIDELE X", CFlavorFile::OPT_PICKUPSIDELE, 1, ""},
        {"PICKUPSIDELE Y", CFlavorFile::OPT_PICKUPSIDELE, 2, ""},
        {"PICKUPSIDETE SQUARE", CFlavorFile::OPT_PICKUPSIDETE, 3, ""},
        {"POINTEXCEPT FOO", CFlavorFile::OPT_POINTEXCEPT, 1, ""},
        {"SAVEDP OFF", CFlavorFile::OPT_SAVEDP, 0, "/var/Db"},
        {"SAVEDP /data/Parts", CFlavorFile::OPT_SAVEDP, 1, "/data/Parts"},  // a folder keeps its case
        {"SAVEDP x", CFlavorFile::OPT_SAVEDP, 1, "/var/Db"},
        {"HEADER Blade.hdr extra", CFlavorFile::OPT_HEADER, 1, "Blade.hdr"},
        {"HEADER h", CFlavorFile::OPT_HEADER, 1, "Head.hdr"},
        {"NOTE Ab cd  ", CFlavorFile::OPT_NOTE, 1, "Ab cd  "},
        {"SAVEAVG DIST  spread.txt  ", CFlavorFile::OPT_SAVEAVG, 2, "spread.txt"},
        {"SAVEAVG FOO", CFlavorFile::OPT_SAVEAVG, 0, ""},
        {"MAGNIFY 5", CFlavorFile::OPT_MAGNIFY, 1, "5 1"},
        {"MAGNIFY 5 6", CFlavorFile::OPT_MAGNIFY, 1, "5 6"},
        {"MAGNIFY x", CFlavorFile::OPT_MAGNIFY, 1, "1 1"},
        {"SCALE X", CFlavorFile::OPT_SCALE, 1, "-1"},
        {"SCALE 0.5", CFlavorFile::OPT_SCALE, 1, "0.5"},
    };
    for (const Case& c : cases) {
        auto a = ReadOK(Header("OPT.FLV") + c.line + "\nNUM_SECT 1\n" + GoodBlock());
        const CFlavorFile& f = *a->m_flavor;
        EXPECT_EQ(f.m_options[static_cast<size_t>(c.option)], c.value) << c.line;
        // Only options that carry text or factors get this second check, against the field that
        // option fills.
        switch (c.option) {
        case CFlavorFile::OPT_SAVEDP: EXPECT_EQ(f.m_databaseFolder, c.text) << c.line; break;
        case CFlavorFile::OPT_HEADER: EXPECT_EQ(f.m_headerText, c.text) << c.line; break;
        case CFlavorFile::OPT_NOTE: EXPECT_EQ(f.m_noteText, c.text) << c.line; break;
        case CFlavorFile::OPT_SAVEAVG: EXPECT_EQ(f.m_distributionFile, c.text) << c.line; break;
        case CFlavorFile::OPT_MAGNIFY:
            EXPECT_EQ(FormatText("%g %g", f.m_magnify1, f.m_magnify2), c.text) << c.line;
            break;
        case CFlavorFile::OPT_SCALE: EXPECT_EQ(FormatText("%g", f.m_scale), c.text) << c.line; break;
        default: break;
        }
    }
}

TEST_F(AnalysisReadTest, DimensionLabels)
{
    // Only the first two lines are kept. Empty quotes, an unclosed quote, three numbers and a bare
    // keyword are all skipped, and the read still succeeds.
    auto a = ReadOK(Header() +
                    "DIMENSION \"Root  length\" 1 -0.1 0.2 1.05\n"  // quoted: case and blanks kept
                    "DIMENSION width, 2 -0.1 0.1 2.01\n"             // first word, upper case
                    "DIMENSION \"\" 1 2 3 4\n"                       // empty quotes: ignored
                    "DIMENSION \"open 1 2 3 4\n"                     // one quote: ignored
                    "DIMENSION gap 1 2 3\n"                          // three numbers: ignored
                    "DIMENSION\n"
                    "NUM_SECT 1\n" + GoodBlock());
    ASSERT_EQ(a->m_dimensionCount, 2);
    const CAnalysisCell& first = a->m_dimensionCells[0];
    EXPECT_EQ(first.m_label, "Root  length");
    EXPECT_EQ(first.m_nominal, 1.0);
    EXPECT_EQ(first.m_minusTol, -0.1);
    EXPECT_EQ(first.m_plusTol, 0.2);
    EXPECT_EQ(first.m_actual, 1.05);
    // A dimension cell read from the file keeps m_valid at 0, as it was built.
    EXPECT_EQ(first.m_valid, 0);
    EXPECT_EQ(a->m_dimensionCells[1].m_label, "WIDTH");
    EXPECT_EQ(a->m_dimensionCells[1].m_actual, 2.01);
}

// A number written with a decimal comma or a tail is read whole or not at all, in
// the analysis file and in the recipe and tolerance file it names: the message
// names the file, the line and the text as written, and no value is taken from
// the leading digits.
TEST_F(AnalysisReadTest, NumbersAreReadWholeOrNotAtAll)
{
    // Each case places one line in a file: the analysis file, the tolerance file or the recipe. It
    // names the message expected and whether the read goes on, then reads back the value that line
    // would have set to show it still holds its earlier value.
    struct Case {
        const char* file;  // the file holding the line: RPT (RADIUS replaced, or appended), TOL or FLV
        std::string line;
        int id;            // the message that names the cause
        bool loads;        // a warning: the read goes on
        std::vector<std::string> names;
        std::function<std::string(const CAnalysisFile&)> value;  // what the line would have set
        std::string untouched;                                   // ... and must still be
        std::string recipe = "";                                 // lines of the recipe before it
    };
    // Values are compared as %g text, so the expectations such as "-1" and "1 1" read as the
    // starting values.
    const auto radius = [](const CAnalysisFile& a) { return FormatText("%g", a.m_probeRadius); };
    const auto dimensions = [](const CAnalysisFile& a) { return FormatText("%d", a.m_dimensionCount); };
    const auto leOffset = [](const CAnalysisFile& a) {
        return FormatText("%g", a.m_tolerances->m_defaultSection.m_leOffset[0]);
    };
    const auto scale = [](const CAnalysisFile& a) { return FormatText("%g", a.m_flavor->m_scale); };
    const auto magnify = [](const CAnalysisFile& a) {
        return FormatText("%g %g", a.m_flavor->m_magnify1, a.m_flavor->m_magnify2);
    };
    const auto platform = [](const CAnalysisFile& a) {
        // "none" means no platform rows were made at all, where "0" means rows were made and the
        // value was left at 0.
        return a.m_platform ? FormatText("%g", (*a.m_platform)[0][7]) : std::string("none");
    };
    const auto maxIters = [](const CAnalysisFile& a) { return FormatText("%d", a.m_flavor->m_bestFits[0].maxIters); };
    const auto calcs = [](const CAnalysisFile& a) { return FormatText("%d", a.m_calcCount); };
    const auto sections = [](const CAnalysisFile& a) { return FormatText("%d", a.m_sectionCount); };
    const auto points = [](const CAnalysisFile& a) {
        return a.m_measRecords.empty() ? std::string("none") : FormatText("%d", a.m_measRecords[0].m_pointCount);
    };
    const std::string rpt = Path(), tol = Path("NUM.TOL"), flv = Path("NUM.FLV");
    const Case cases[] = {
        {"RPT", "RADIUS 0,5", 11001, false, {rpt, "line 6:", "\"RADIUS 0,5\"", "more than one number"}, radius, "-1"},
        {"RPT", "RADIUS 0;5", 11002, false, {rpt, "line 6:", "\"RADIUS 0;5\"", "\"0;5\" is no number"}, radius, "-1"},
        {"RPT", "RADIUS 0.5mm", 11002, false, {rpt, "line 6:", "\"0.5mm\""}, radius, "-1"},
        {"RPT", "DIMENSION \"Root length\" 12,5 -0,1 0,1 12,53", 11003, true,
         {rpt, "line 7:", "\"DIMENSION \"Root length\" 12,5 -0,1 0,1 12,53\" is left out"}, dimensions, "0"},
        {"RPT", "DIMENSION gap nan 0 0 1", 11003, true, {rpt, "line 7:", "gap nan 0 0 1"}, dimensions, "0"},
        {"RPT", "DIMENSION gap 1e999 -0.1 0.1 1", 11003, true, {"line 7:", "gap 1e999"}, dimensions, "0"},
        {"RPT", "DIMENSION gap 1 -0.1 0.1", 11003, true, {"line 7:", "gap 1 -0.1 0.1\""}, dimensions, "0"},
        {"RPT", "DIMENSION gap 1 -0.1 0.1 1.05 7", 11003, true, {"line 7:", "1.05 7\""}, dimensions, "0"},
        {"TOL", "LE_OFFSET 1,5", 10145, false,
         {"Invalid value in \"" + tol + "\", line 2: LE_OFFSET (1,5)", rpt}, leOffset, "-1e+20"},
        {"FLV", "SCALE 0,5", 11000, false, {flv, "line 2:", "\"0,5\" in the SCALE line"}, scale, "-1"},
        {"FLV", "MAGNIFY 2,5 3", 11000, false, {flv, "line 2:", "\"2,5\" in the MAGNIFY line"}, magnify, "1 1"},
        {"FLV", "MAXITERS 5,5", 11113, false, {flv, "line 2:", "\"5,5\" in the MAXITERS line", "not a whole number"},
         maxIters, "10"},
        // A PLATFORM row is eight numbers: a decimal comma makes nine, whose first
        // eight are not the row as written; a tail is no number.
        {"RPT", "PLATFORM 1\n1 2 3,5 4 5 3.6 0.2 -0.2", 10074, false, {rpt, "line 8:"}, platform, "0"},
        {"RPT", "PLATFORM 1\n1 2 3 4 5 6 7 8 9", 10074, false, {rpt, "line 8:"}, platform, "0"},
        {"RPT", "PLATFORM 1\n1 2 3 4 5 6 7 0.2mm", 10074, false, {rpt, "line 8:"}, platform, "0"},
        // The analysis file's own MAGNIFY and SCALE: more numbers than the option
        // takes, or a tail, leave the line out; the recipe's factors stand.
        {"RPT", "MAGNIFY 2,5 3", 11110, true, {rpt, "line 7:", "\"MAGNIFY 2,5 3\" is left out"}, magnify, "3 4",
         "MAGNIFY 3 4\n"},
        {"RPT", "MAGNIFY 2.5 3x", 11110, true, {rpt, "line 7:", "\"MAGNIFY 2.5 3x\""}, magnify, "3 4", "MAGNIFY 3 4\n"},
        {"RPT", "SCALE 0,5", 11111, true, {rpt, "line 7:", "\"SCALE 0,5\" is left out"}, scale, "2", "SCALE 2\n"},
        {"RPT", "SCALE 0;5", 11111, true, {rpt, "line 7:", "\"SCALE 0;5\""}, scale, "2", "SCALE 2\n"},
        // Counts of the body: a tail, or a decimal comma (two numbers), is refused, never
        // taken as a list, rows or sections of its leading digits.
        {"RPT", "CALCS 1.5\nTWIST", 11150, false, {rpt, "line 7:", "the CALCS line \"CALCS 1.5\""}, calcs, "0"},
        {"RPT", "OVERRIDE CALCS 1,0\nTWIST", 11150, false, {rpt, "line 7:", "\"OVERRIDE CALCS 1,0\""}, calcs, "0"},
        {"RPT", "PLATFORM 1x\n1 2 3 4 5 6 7 8", 11150, false, {rpt, "line 7:", "the PLATFORM line \"PLATFORM 1x\""},
         platform, "none"},
        {"RPT", "NUM_SECT 1;5", 11150, false, {rpt, "line 7:", "the NUM_SECT line \"NUM_SECT 1;5\""}, sections, "0"},
        {"RPT", "NUM_SECT 1\nSECTION S1 1e2", 11151, false, {rpt, "line 8:", "\"SECTION S1 1e2\" gives \"1e2\""},
         points, "0"},
        {"RPT", "NUM_SECT 1\nSECTION S1 9 4 5.0", 11151, false, {rpt, "line 8:", "gives \"5.0\""}, points, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string file = c.file;
        // When the case is not a tolerance line, the insert adds nothing and the file is
        // kTolerance One unchanged.
        WriteTestFile("read/NUM.TOL", std::string(kToleranceOne).insert(9, file == "TOL" ? c.line + "\n" : ""));
        // Recipe lines a case needs (MAGNIFY 3 4, SCALE 2) come before its own line, so the
        // analysis file's refused line can be seen to leave them standing.
        WriteTestFile("read/NUM.FLV", "ZONEFORM ON\n" + c.recipe + (file == "FLV" ? c.line + "\n" : std::string()));
        std::string text = Header("NUM.FLV");
        text.replace(text.find("R.TOL"), 5, "NUM.TOL");
        // A RADIUS case replaces everything from RADIUS to the end of the header, which is its
        // last line, so the new line keeps number 6.
        if (file == "RPT" && c.line.rfind("RADIUS", 0) == 0)
            text.replace(text.find("RADIUS"), std::string::npos, c.line + "\n");
        else if (file == "RPT")
            text += c.line + "\n";
        CaptureSink sink;
        bool ok = false;
        auto a = Read(text + "NUM_SECT 1\n" + GoodBlock(), ok);
        EXPECT_EQ(ok, c.loads) << a->GetErrorText();
        // An error is the read's own (a recipe's also shown as it stops); a warning is shown.
        std::string said = a->GetErrorMessage() == c.id ? a->GetErrorText() : "";
        for (const CaptureSink::Shown& shown : sink.shown)
            if (shown.id == c.id && said.empty()) {
                said = shown.text;
                EXPECT_EQ(shown.kind, c.loads ? MessageKind::Warning : MessageKind::Error);
            }
        ASSERT_FALSE(said.empty()) << "no message " << c.id << ": " << a->GetErrorText();
        for (const std::string& name : c.names)
            EXPECT_NE(said.find(name), std::string::npos) << said << "\nlacks: " << name;
        // The value the line would have set must still be the earlier one, so no leading digits
        // were taken from the refused text.
        EXPECT_EQ(c.value(*a), c.untouched);
    }
}

TEST_F(AnalysisReadTest, CalculationListAndOverride)
{
    using Codes = std::vector<uint8_t>;
    struct Case {
        const char* why;
        const char* flavor;
        bool handedIn;
        const char* body;
        Codes codes;
    } const cases[] = {
        {"bow pair once per block, PTREPORT counts", "R.FLV", false, "CALCS 3\nBOWX\nPTREPORT\nDISP\n", {0, 0, 1}},
        {"group items", "R.FLV", false, "CALCS 5\nBOW\nLEAN\nN-ANGLE\nCONTOUR\nSHIFT\n", {0, 1, 29, 5, 6, 38, 39}},
        {"the bow pair again in the next block", "R.FLV", false, "CALCS 1\nDISP\nCALCS 2\nLEAN\nAREA\n", {0, 1, 86}},
        {"a recipe without a list keeps the file's", "R.FLV", false, "OVERRIDE CALCS 1\nTWIST\n", {43}},
        {"the recipe's list wins", "LIST.FLV", false, "CALCS 1\nTWIST\n", {28, 86}},
        {"OVERRIDE of a file not handed in", "LIST.FLV", false, "OVERRIDE CALCS 1\nTWIST\n", {28, 86}},
        {"OVERRIDE of a handed-in file", "LIST.FLV", true, "OVERRIDE CALCS 1\nTWIST\n", {43}},
        {"handed in without OVERRIDE", "LIST.FLV", true, "CALCS 1\nTWIST\n", {28, 86}},
        {"OVERRIDE of something else", "LIST.FLV", true, "OVERRIDE PLATFORM 1\n", {28, 86}},
        {"an empty list clears the override", "LIST.FLV", true, "OVERRIDE CALCS 1\nTWIST\nOVERRIDE CALCS 0\n",
         {28, 86}},
        {"no list anywhere", "R.FLV", true, "CALCS x\n", {}},
    };
    for (const Case& c : cases) {
        // The flag is set before each read. The check below shows that every read leaves it at 0,
        // whatever the case.
        HandedInFlag = c.handedIn ? 1 : 0;
        auto a = ReadOK(Header(c.flavor) + c.body + "NUM_SECT 1\n" + GoodBlock());
        EXPECT_EQ(a->m_calcCodes, c.codes) << c.why;
        EXPECT_EQ(a->m_calcCount, static_cast<int>(c.codes.size())) << c.why;
        EXPECT_EQ(HandedInFlag, 0) << c.why;
    }

    // These lines follow the section block, so their line numbers depend on the point count.
    struct Failure {
        const char* body;
        int id;
        std::string arg;
    } const failures[] = {
        {"CALCS 2\nBOWX\nFLATNESS\n", 10129, "FLATNESS"},
        {"CALCS 2\nBOWX\nUNITS\n", 10129, "UNITS"},
        {"CALCS 3\nBOWX\n", 10057, ""},
        {"CALCS 2000000000\nBOWX\n", 10057, ""},
    };
    for (const Failure& f : failures) {
        bool ok = true;
        auto a = Read(Header() + "NUM_SECT 1\n" + GoodBlock() + f.body, ok);
        EXPECT_FALSE(ok) << f.body;
        // Six header lines, NUM_SECT on 7, SECTION on 8 and Count() points on 9 to 8 + Count() put
        // CALCS on 9 + Count(). BOWX follows on 10 + Count() and the refused item on 11 + Count().
        const std::string calcsLine = FormatText("%d", 7 + 1 + Count() + 1);
        if (f.id == 10129)
            EXPECT_EQ(a->GetErrorText(), FormatMessage(10129, {f.arg, Path(), FormatText("%d", 11 + Count())}));
        else
            EXPECT_EQ(a->GetErrorText(), FormatMessage(10057, {Path(), calcsLine})) << f.body;
    }
}

TEST_F(AnalysisReadTest, BodyLinesAndTheirFailures)
{
    // The comment line between the two rows is skipped and commas separate the second row's
    // values. [1][7] is the last value of the second row.
    auto a = ReadOK(Header() + "PLATFORM 2\n1 2 3 4 5 6 7 8\n! note\n9,10,11,12,13,14,15,16\n"
                    "NUM_SECT 1\n" + GoodBlock());
    EXPECT_EQ(a->m_platformCount, 2);
    ASSERT_NE(a->m_platform, nullptr);
    EXPECT_EQ((*a->m_platform)[1][7], 16.0);

    struct Case {
        std::string body;
        int id;
        std::vector<std::string> args;
    } const cases[] = {
        {"FOO bar\n", 10051, {"FOO", Path(), "7"}},
        {"TEXT LOTID A12\n", 10077, {"TEXT LOTID A12", Path(), "7"}},
        {"PLATFORM 2\n1 2 3 4 5 6 7 8\n1 2 3 4 5 6 7\nNUM_SECT 1\n" + GoodBlock(), 10074, {Path(), "9"}},
        {"PLATFORM 2\n1 2 3 4 5 6 7 8\n", 10060, {Path(), "7"}},
        // A count beyond what the file holds fails before anything is made for it.
        {"PLATFORM 900000000\n1 2 3 4 5 6 7 8\n", 10060, {Path(), "7"}},
        {"NUM_SECT 1\n" + GoodBlock() + "NUM_SECT 1\n", 10143, {Path(), FormatText("%d", 9 + Count())}},
        {"NUM_SECT 900000000\n" + GoodBlock(), 10062, {Path()}},
        {"NUM_SECT 2\n" + GoodBlock(), 10062, {Path()}},
    };
    for (const Case& c : cases) {
        bool ok = true;
        auto b = Read(Header() + c.body, ok);
        EXPECT_FALSE(ok) << c.body;
        std::vector<std::string_view> args(c.args.begin(), c.args.end());
        const std::string expected = args.size() == 1   ? FormatMessage(c.id, {args[0]})
                                     : args.size() == 2 ? FormatMessage(c.id, {args[0], args[1]})
                                                        : FormatMessage(c.id, {args[0], args[1], args[2]});
        EXPECT_EQ(b->GetErrorText(), expected) << c.body;
        // No case has a TEXT line that is read, so the text count stays 0 even for the TEXT line
        // that is refused.
        EXPECT_EQ(b->m_textCount, 0);
    }
}

TEST_F(AnalysisReadTest, SectionHeaderAndPointFailures)
{
    const std::string name80(80, 'N');
    // Twelve centres, every eighth one, are enough lines to fill each header that is refused.
    const std::vector<int> twelve = Walk(0, 8, 12, Count());
    struct Case {
        std::string block;
        int id;
        std::vector<std::string> args;
    } const cases[] = {
        {"SECTION S1\n", 10076, {Path(), "8"}},
        {"SECTION S1 x\n", 10076, {Path(), "8"}},
        {"SECTION S1 -1\n", 10076, {Path(), "8"}},
        {"SECTION " + name80 + " 12\n" + PointLines(m_centres, twelve), 10076, {Path(), "8"}},
        {name80 + " S1 12\n" + PointLines(m_centres, twelve), 10076, {Path(), "8"}},
        {"SECTION S1 12 -1 12\n" + PointLines(m_centres, twelve), 10076, {Path(), "8"}},
        {"SECTION S1 12 6 7\n" + PointLines(m_centres, twelve), 10076, {Path(), "8"}},
        {"SECTION S9 12\n" + PointLines(m_centres, twelve), 10131, {"S9", Path()}},
        {"SECTION S1 13\n" + PointLines(m_centres, twelve), 10056, {Path(), "S1"}},
        {"SECTION S1 1000000\n" + PointLines(m_centres, twelve), 10056, {Path(), "S1"}},
        {"SECTION S1 12\n" + PointLines(m_centres, {0, 8}) + "1.0 2.0\n", 10071, {"S1", "3", "12", Path(), "11"}},
    };
    for (const Case& c : cases) {
        bool ok = true;
        auto a = Read(Header() + "NUM_SECT 1\n" + c.block, ok);
        EXPECT_FALSE(ok) << c.block.substr(0, 40);
        std::vector<std::string_view> args(c.args.begin(), c.args.end());
        const std::string expected = args.size() == 2 ? FormatMessage(c.id, {args[0], args[1]})
                                                      : FormatMessage(c.id, {args[0], args[1], args[2], args[3],
                                                                             args[4]});
        EXPECT_EQ(a->GetErrorText(), expected) << c.block.substr(0, 40);
        EXPECT_EQ(a->GetErrorMessage(), c.id);
    }
}

TEST_F(AnalysisReadTest, PointsOffTheSectionHeightAreDiscarded)
{
    // Twenty centres, every fourth one.
    const std::vector<int> twenty = Walk(0, 4, 20, Count());
    // 20 lines of which 4 are off the height: 4 discarded against 16 kept (16 / 5 = 3).
    bool ok = true;
    const std::vector<int> sixteen(twenty.begin(), twenty.begin() + 16);
    // Sixteen centres plus an extra line after each of centres 0, 4, 8 and 12 make 20 lines.
    // Discarding 4 is too many against 16 kept, so the section fails.
    auto a = Read(Header() + "NUM_SECT 1\nSECTION S1 20\n" + PointLines(m_centres, sixteen, 5, {0, 4, 8, 12}), ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(a->GetErrorText(), FormatMessage(10265, {"S1", Path(), "4", "16", "12"}));
    EXPECT_EQ(a->GetErrorMessage(), 10265);

    // With 3 off the height the section stays, with 17 points.
    std::vector<int> seventeen(twenty.begin(), twenty.begin() + 17);
    // Centres 0, 20 and 40 are all among the seventeen, so 20 lines with 3 off the height leave 17
    // points.
    auto b = ReadOK(Header() + "NUM_SECT 1\nSECTION S1 20\n" + PointLines(m_centres, seventeen, 5, {0, 20, 40}));
    EXPECT_EQ(b->m_measRecords[0].m_pointCount, 17);
    for (int k = 0; k < 17; ++k)
        EXPECT_LT(std::fabs(b->m_measRecords[0].m_z[static_cast<size_t>(k)] - kZ), 1.0);

    // Two runs: a discarded point shortens the run it falls in.
    const int le = m_centres.profile.le, teArc = 2 * le + 1;
    // The two runs of AlignSidesTest: the convex side from three past the TE round to three past
    // the LE, and the concave side from three before the LE to five past the TE arc start.
    std::vector<int> run1 = Walk(teArc + 3 - Count(), 1, le + 3 - (teArc + 3 - Count()) + 1, Count());
    std::vector<int> run2 = Walk(le - 3, 1, teArc + 5 - (le - 3) + 1, Count());
    std::vector<int> order = run1;
    order.insert(order.end(), run2.begin(), run2.end());
    const int n1 = static_cast<int>(run1.size()), n2 = static_cast<int>(run2.size());
    // The header declares n1 + n2 + 2 lines, with run counts n1 + 1 and n2 + 1, because each run
    // carries one off-height line.
    auto c = ReadOK(Header() + "NUM_SECT 1\nSECTION S1 " + std::to_string(n1 + n2 + 2) + " " +
                    std::to_string(n1 + 1) + " " + std::to_string(n2 + 1) + "\n" +
                    PointLines(m_centres, order, 5, {run1[5], run2[run2.size() / 2]}));
    const MeasRecord& r = c->m_measRecords[0];
    EXPECT_GE(r.m_pointCount, 2 * le);
    EXPECT_LE(r.m_pointCount, n1 + n2);
    EXPECT_GT(SignedArea(r), 0.0);
    EXPECT_GE(r.m_leJoinIndex, 0);

    // Three numbers a line: no probe vectors.
    auto d = ReadOK(Header() + "NUM_SECT 1\nSECTION S1 " + std::to_string(Count()) + "\n" +
                    PointLines(m_centres, All(), 3));
    EXPECT_EQ(d->m_measRecords[0].m_hasVectors, 0);
    EXPECT_EQ(d->m_measRecords[0].m_i[5], 0.0);
}

// Bad input refused with a message that names its real cause, one file per cause.
TEST_F(AnalysisReadTest, BadInputIsNamedForItsCause)
{
    const std::string h = Header();
    auto replaced = [&](const char* from, const char* to) {
        std::string t = h;
        t.replace(t.find(from), std::string(from).size(), to);
        return t;
    };
    const int n = Count();
    // The block declares n - 1 points but writes n lines.
    const std::string few = "SECTION S1 " + std::to_string(n - 1) + "\n" + PointLines(m_centres, All());
    // Line numbers: the header is lines 1 to 6, NUM_SECT line 7, the first block's line 8.
    const std::string afterFirst = std::to_string(8 + n);
    // Every byte is followed by a zero byte, with FF FE in front when mark is set. That is the
    // little-endian UTF-16 form of the ASCII text.
    auto utf16 = [](const std::string& text, bool mark) {
        std::string out = mark ? std::string("\xFF\xFE") : std::string();
        for (const char c : text)
            out += std::string(1, c) + '\0';
        return out;
    };
    struct Case {
        const char* why;
        std::string text;
        int id;
        std::vector<std::string> args;
    } const cases[] = {
        {"negative probe radius", replaced("RADIUS 0.5", "RADIUS -0.5") + "NUM_SECT 1\n" + GoodBlock(), 10880,
         {"RADIUS -0.5", Path(), "6"}},
        {"a section measured twice", h + "NUM_SECT 2\n" + GoodBlock() + GoodBlock(), 10881,
         {Path(), "S1", "8", std::to_string(9 + n)}},
        {"negative section count", h + "NUM_SECT -1\n" + GoodBlock(), 10048, {Path(), "7"}},
        {"section count not a number", h + "NUM_SECT many\n" + GoodBlock(), 10048, {Path(), "7"}},
        {"too few points, a block follows", h + "NUM_SECT 2\n" + few + GoodBlock(), 10885,
         {Path(), afterFirst, "S1", std::to_string(n - 1)}},
        {"too few points in the last block", h + "NUM_SECT 1\n" + few, 10885,
         {Path(), afterFirst, "S1", std::to_string(n - 1)}},
        {"more points declared than given", Header3() + "NUM_SECT 2\nSECTION S1 " + std::to_string(n + 1) + "\n" +
         PointLines(m_centres, All()) + "SECTION S2 " + std::to_string(n) + "\n", 10896,
         {Path(), std::to_string(9 + n), "S2", std::to_string(n + 1), "S1", std::to_string(n + 1)}},
        {"math file missing", replaced("S1.MTH", "NONE.MTH") + "NUM_SECT 1\n" + GoodBlock(), 10886,
         {Path(), "4", "NONE.MTH"}},
        {"UTF-16 with a byte-order mark", utf16(h + "NUM_SECT 1\n" + GoodBlock(), true), 10887, {Path()}},
        {"UTF-16 without one", utf16(h + "NUM_SECT 1\n" + GoodBlock(), false), 10887, {Path()}},
    };
    for (const Case& c : cases) {
        bool ok = true;
        CaptureSink sink;
        auto a = Read(c.text, ok);
        EXPECT_FALSE(ok) << c.why;
        std::vector<std::string_view> args(c.args.begin(), c.args.end());
        // Missing arguments are padded with empty views so that one six-argument FormatMessage
        // call serves every case.
        while (args.size() < 6)
            args.emplace_back();
        EXPECT_EQ(a->GetErrorText(), FormatMessage(c.id, {args[0], args[1], args[2], args[3], args[4], args[5]}))
            << c.why;
    }
}

// A point line dropped for a value out of all range is named with its section and
// line; a probe hit off the height is dropped quietly, as it always was.
TEST_F(AnalysisReadTest, PointsOutOfAllRangeAreNamedWhenDropped)
{
    const std::vector<int> all = All();
    const std::string lines = PointLines(m_centres, all);
    // The offset just past the third point line, where the bad line goes in as the fourth.
    const size_t third = [&] {
        size_t at = 0;
        for (int k = 0; k < 3; ++k)
            at = lines.find('\n', at) + 1;
        return at;
    }();
    struct Case {
        const char* why;
        std::string bad;
        bool named;
    } const cases[] = {
        {"height far out", FormatText("0.1 0.2 %g 0 0\n", 1e308), true},
        {"x far out", FormatText("1e308 0.2 %.6f 0 0\n", kZ), true},
        {"a probe vector beyond 1e6", FormatText("0.1 0.2 %.6f 2e6 0\n", kZ), true},
        {"off the height only", FormatText("0.1 0.2 %.6f 0 0\n", kZ + 50.0), false},
    };
    for (const Case& c : cases) {
        CaptureSink sink;
        // The declared count includes the bad line. Dropping it leaves exactly the profile's
        // points, which is what the count check expects.
        const std::string block = "SECTION S1 " + std::to_string(all.size() + 1) + "\n" + lines.substr(0, third) +
                                  c.bad + lines.substr(third);
        auto a = ReadOK(Header() + "NUM_SECT 1\n" + block);
        EXPECT_EQ(a->m_measRecords[0].m_pointCount, static_cast<int>(all.size())) << c.why;
        if (!c.named) {
            EXPECT_TRUE(sink.shown.empty()) << c.why;
            continue;
        }
        // Lines: 8 the section line, 9 to 11 the first three points, 12 the bad one.
        ASSERT_EQ(sink.Ids(), std::vector<int>{10882}) << c.why;
        EXPECT_EQ(sink.shown[0].text, FormatMessage(10882, {Path(), "S1", "1", "12"})) << c.why;
    }
}

// The third point line of a block written in other ways: what a scanf-like read of
// "x y z i j" takes stays taken (commas, a sign joined to the value before, words
// after j); a value that is there but no whole finite number refuses the file,
// naming line, point and column.
TEST_F(AnalysisReadTest, PointLineValuesAreWholeFiniteNumbers)
{
    const std::vector<int> all = All();
    const auto third = static_cast<size_t>(all[2]);
    const double x = m_centres.x[third], y = m_centres.y[third], z = m_centres.z[third];
    const double i = m_centres.i[third], j = m_centres.j[third];
    const std::string xyz = FormatText("%.6f %.6f %.6f", x, y, z);
    const std::string ij = FormatText("%.6f %.6f", i, j);
    auto fileWith = [&](const std::string& line) {
        std::string lines = PointLines(m_centres, all);
        size_t at = 0;
        for (int k = 0; k < 2; ++k)
            at = lines.find('\n', at) + 1;
        lines.replace(at, lines.find('\n', at) - at, line);
        return Header() + "NUM_SECT 1\nSECTION S1 " + std::to_string(all.size()) + "\n" + lines;
    };
    const auto good = ReadOK(fileWith(xyz + " " + ij));
    const MeasRecord& base = good->m_measRecords[0];
    // Exactly 64 characters: "0." and 62 ones. Adding one more digit makes the j value 65
    // characters long.
    const std::string digits64 = "0." + std::string(62, '1');

    struct Taken {
        const char* why;
        std::string line;
        bool vectors;
        std::vector<int> said;
    } const taken[] = {
        {"commas", FormatText("%.6f,%.6f,%.6f,%.6f,%.6f", x, y, z, i, j), true, {}},
        {"sign joined to the value before", FormatText("%.6f%+.6f %.6f %.6f%+.6f", x, y, z, i, j), true, {}},
        {"exponent forms", FormatText("%.9e %.9E %.6f %.9e %.9e", x, y, z, i, j), true, {}},
        {"words after j", xyz + " " + ij + " 17 nan [probe 2]", true, {}},
        {"x y z only", xyz, false, {}},
        {"i without j", xyz + FormatText(" %.6f", i), false, {10888}},
    };
    for (const Taken& c : taken) {
        CaptureSink sink;
        auto a = ReadOK(fileWith(c.line));
        ASSERT_EQ(a->m_sectionCount, 1) << c.why;
        const MeasRecord& r = a->m_measRecords[0];
        EXPECT_EQ(r.m_hasVectors, c.vectors ? 1 : 0) << c.why;
        EXPECT_EQ(sink.Ids(), c.said) << c.why;
        ASSERT_EQ(r.m_pointCount, base.m_pointCount) << c.why;
        for (size_t k = 0; k < static_cast<size_t>(r.m_pointCount); ++k) {
            EXPECT_NEAR(r.m_x[k], base.m_x[k], 1e-6) << c.why << " " << k;
            EXPECT_NEAR(r.m_y[k], base.m_y[k], 1e-6) << c.why << " " << k;
            if (c.vectors) {
                // Of the vector values only j is compared. That is the last column read, so a
                // misplaced sign or separator would show there.
                EXPECT_NEAR(r.m_j[k], base.m_j[k], 1e-6) << c.why << " " << k;
            }
        }
    }
    {
        CaptureSink sink;
        ReadOK(fileWith(xyz + FormatText(" %.6f", i)));
        ASSERT_EQ(sink.shown.size(), 1u);
        EXPECT_EQ(sink.shown[0].text, FormatMessage(10888, {Path(), "11", "3", "S1"}));
    }

    // Lines: 8 the section line, 11 the third point.
    struct Refused {
        std::string line;
        int id;
        const char* column;
        std::string shown;
    } const refused[] = {
        {"nan " + FormatText("%.6f %.6f ", y, z) + ij, 10883, "x", "nan"},
        {FormatText("%.6f ", x) + "-inf " + FormatText("%.6f ", z) + ij, 10883, "y", "-inf"},
        {FormatText("%.6f %.6f ", x, y) + "1e999 " + ij, 10883, "z", "1e999"},
        {xyz + " abc def", 10883, "i", "abc"},
        {xyz + " 0x1p3 0", 10883, "i", "0x1p3"},
        {xyz + FormatText(" %.6f ", i) + "1.2.3", 10883, "j", "1.2.3"},
        {xyz + FormatText(" %.6f ", i) + "0.5-", 10883, "j", "0.5-"},
        {xyz + FormatText(" %.6f ", i) + "0.5\x07\x93", 10883, "j", "0.5?\x93"},
        {xyz + FormatText(" %.6f ", i) + digits64 + "1", 10884, "j", ""},
    };
    for (const Refused& c : refused) {
        bool ok = true;
        CaptureSink sink;
        auto a = Read(fileWith(c.line), ok);
        EXPECT_FALSE(ok) << c.line;
        EXPECT_EQ(a->GetErrorMessage(), c.id) << c.line;
        const std::string expected =
            c.id == 10883 ? FormatMessage(10883, {Path(), "11", "3", "S1", c.column, c.shown})
                          : FormatMessage(10884, {Path(), "11", "3", "S1", c.column, "65", digits64.substr(0, 32) + "..."});
        EXPECT_EQ(a->GetErrorText(), expected) << c.line;
    }
    // 64 characters are still a number.
    auto longest = ReadOK(fileWith(xyz + FormatText(" %.6f ", i) + digits64));
    EXPECT_EQ(longest->m_measRecords[0].m_hasVectors, 1);
}

TEST_F(AnalysisReadTest, FailedSectionsAreDroppedBehindTheKeptOnes)
{
    // 10 lines, one off the height: 9 points are kept, too few to align.
    const std::vector<int> nine = Walk(0, 10, 9, Count());
    auto failingAs = [&](const std::string& name) {
        return "SECTION " + name + " 10\n" + PointLines(m_centres, nine, 5, {nine[4]});
    };
    // Names are written in lower case and the messages name them in upper case: failingAs("s2") is
    // reported as S2.
    const std::string failing = failingAs("s1");
    const std::string good = GoodBlock();
    const std::string reversed = Block(m_centres, Walk(30, -1, Count(), Count()), {}, "S3");
    {
        CaptureSink sink;
        // The failed S2 is moved behind the kept ones. S3, aligned from its clockwise scan, takes
        // slot 1 with S1's x values, and the section count is 2.
        auto a = ReadOK(Header3() + "TEXT A=1\nNUM_SECT 3\n" + good + failingAs("s2") + reversed);
        EXPECT_TRUE(a->IsOK());
        EXPECT_EQ(a->m_sectionCount, 2);
        ASSERT_EQ(a->m_measRecords.size(), 3u);
        EXPECT_EQ(a->m_measRecords[0].m_pointCount, Count());
        EXPECT_EQ(a->m_measRecords[1].m_pointCount, Count());
        EXPECT_EQ(a->m_measRecords[1].m_name, "S3");
        EXPECT_EQ(a->m_measRecords[1].m_x, a->m_measRecords[0].m_x);
        EXPECT_LT(a->m_measRecords[2].m_pointCount, 10);
        EXPECT_EQ(a->m_textCount, 1);
        ASSERT_EQ(sink.Ids(), std::vector<int>{10134});
        EXPECT_EQ(sink.shown[0].kind, MessageKind::Information);
        // The failure is shown once, as Information, with 10079 and 10134 joined into one text.
        EXPECT_EQ(sink.shown[0].text, FormatMessage(10079, {"S2", Path()}) + "\n" + FormatMessage(10134, {"S2", Path()}));
    }
    {
        // AbortFailed: any failed section fails the read.
        SetSettingInt("Sorvi", "AbortFailed", 1);
        CaptureSink sink;
        bool ok = true;
        auto a = Read(Header3() + "TEXT A=1\nNUM_SECT 3\n" + good + failingAs("s2") + reversed, ok);
        EXPECT_FALSE(ok);
        // The stop is the read's error, said once by whoever reports it, not here.
        EXPECT_EQ(sink.Ids(), (std::vector<int>{10134}));
        EXPECT_EQ(a->GetErrorMessage(), 11114);
        EXPECT_EQ(a->GetErrorText(), FormatMessage(11114, {Path(), "1", "3"}) + "\n" +
                                         FormatMessage(10134, {"S2", Path()}));
        EXPECT_TRUE(a->m_textKeys.empty());
        EXPECT_EQ(a->m_textCount, 0);
        // Reset here as well as in TearDown, so the blocks below run with the setting off.
        SetSettingInt("Sorvi", "AbortFailed", 0);
    }
    // Every section failed.
    {
        CaptureSink sink;
        bool ok = true;
        // When every section fails, 10158 is not shown. It becomes the read's error, with 10134
        // for the section appended.
        auto a = Read(Header() + "NUM_SECT 1\n" + failing, ok);
        EXPECT_FALSE(ok);
        EXPECT_FALSE(sink.Has(10158));
        EXPECT_EQ(a->GetErrorMessage(), 10158);
        EXPECT_EQ(a->GetErrorText(),
                  FormatMessage(10158, {Path(), "1", "1"}) + "\n" + FormatMessage(10134, {"S1", Path()}));
        // The setting is off: it is not what stops the analysis.
        EXPECT_EQ(a->GetErrorText().find("AbortFailed"), std::string::npos) << a->GetErrorText();
    }
    // There were none: the file says so once, with no sections said to have failed.
    for (const std::string& body : {std::string("NUM_SECT 0\n"), std::string("! no sections\n"), std::string()}) {
        CaptureSink sink;
        bool ok = true;
        auto a = Read(Header() + body, ok);
        EXPECT_FALSE(ok) << body;
        EXPECT_TRUE(sink.shown.empty()) << body;
        EXPECT_EQ(a->GetErrorMessage(), 10895) << body;
        EXPECT_EQ(a->GetErrorText(), FormatMessage(10895, {Path(), body.empty() ? "6" : "7"})) << body;
    }
}

TEST_F(AnalysisReadTest, HandedInFlagIsClearedByEveryRead)
{
    // The second text fails at once, so the flag is cleared on a failing read too.
    for (const std::string& text : {Header() + "NUM_SECT 1\n" + GoodBlock(), std::string("PART x\n")}) {
        HandedInFlag = 1;
        bool ok = false;
        Read(text, ok);
        EXPECT_EQ(HandedInFlag, 0);
    }
}

// A progress window that records what it is told.
class RecordingProvider : public IProgressProvider {
public:
    // The window writes into its provider's vectors through a reference, so the provider must
    // outlive every window it creates.
    struct Window : IProgressWindow {
        explicit Window(RecordingProvider& p) : owner(p) {}
        void SetText(const std::string& text) override { owner.texts.push_back(text); }
        void SetPos(int pos) override { owner.positions.push_back(pos); }
        RecordingProvider& owner;
    };
    std::unique_ptr<IProgressWindow> CreateProgressWindow(int steps) override
    {
        this->steps = steps;
        return std::make_unique<Window>(*this);
    }
    int steps = 0;
    std::vector<std::string> texts;
    std::vector<int> positions;
};

TEST_F(AnalysisReadTest, ProgressWindowFollowsTheSections)
{
    RecordingProvider provider;
    // The previous provider is put back straight after the read, so other tests get theirs.
    IProgressProvider* previous = SetProgressProvider(&provider);
    CaptureSink sink;
    const std::vector<int> nine = Walk(0, 10, 9, Count());
    auto a = ReadOK(Header3() + "NUM_SECT 3\n" + GoodBlock() + Block(m_centres, nine, {}, "S2") + GoodBlock("S3"));
    SetProgressProvider(previous);
    EXPECT_NE(a->m_progress, nullptr);
    // One step per section declared.
    EXPECT_EQ(provider.steps, 3);
    // The failed second section moves nothing.
    EXPECT_EQ(provider.positions, (std::vector<int>{0, 1, 3}));
    // Two texts per section, the first pair being 10230 and 10231.
    EXPECT_EQ(provider.texts.size(), 6u);
    EXPECT_EQ(provider.texts[0], FormatMessage(10230));
    EXPECT_EQ(provider.texts[1], FormatMessage(10231));
}

// The committed sample, read as the run command reads it: sections in tilted
// planes are mapped into their planes, a two-run section is joined, a probe hit
// off its height is dropped.
// Every file the run reads is made known as its reader finds it (the names relative,
// looked for beside the analysis file: the test runs in another folder), the files the
// body names among them; the header and distribution files are then read from there. The
// page templates are inputs only when the recipe or the analysis file asks for them.
TEST_F(AnalysisReadTest, EveryFileTheRunReadsIsKnownAsItsReaderFindsIt)
{
    using Kind = CRunInputs::Kind;
    WriteTestFile("read/H.HDR", "<PART>\n");
    WriteTestFile("read/D.TXT", "stations\n");
    WriteTestFile("read/s1_hub.tpl", "HEADER 0 100 0 10\n");
    // The body names a header file, a distribution file and a database folder. The lot statistics
    // path is built from the part name and LOTID, as BLADE-7_A12.STAT.
    const std::string body = "HEADER H.HDR\nSAVEAVG DIST D.TXT\nTEXT LOTID = A12\nSAVEDP DBF\n";
    for (const bool templates : {false, true}) {
        SCOPED_TRACE(templates ? "AUTOPLOT TEMPLATE" : "no templates");
        auto a = ReadOK(Header() + body + (templates ? "AUTOPLOT TEMPLATE\n" : "") + "NUM_SECT 1\n" + GoodBlock());
        std::vector<std::pair<Kind, std::string>> known;
        for (const CRunInputs::Input& input : a->m_inputs.GetInputs())
            known.emplace_back(input.kind, input.path);
        // The order is the order in which the readers find the files. The recipe comes first, the
        // files of the body next, and the math, side, lot and tolerance files after them.
        std::vector<std::pair<Kind, std::string>> expected = {
            {Kind::kAnalysisFile, Path()},
            {Kind::kSettingsFile, CSettingsStore::Instance().GetPath()},
            {Kind::kProgram, GetProgramPath()},
            {Kind::kMessageTable, GetMessageTablePath()},
            {Kind::kReportModule, GetProgramFolder() + kReportModuleName},
            {Kind::kRecipe, Path("R.FLV")},
            {Kind::kHeaderFile, Path("H.HDR")},
            {Kind::kDistributionFile, Path("D.TXT")},
            // The folder of the body's SAVEDP line, as written (relative to the working folder).
            {Kind::kResultDatabase, "DBF/kelvos6.db"},
            {Kind::kResultDatabase, "DBF/kelvos5.db"},
            {Kind::kMathFile, Path("S1.MTH")},
        };
        // The page templates are known only when AUTOPLOT TEMPLATE asks for them.
        if (templates) {
            expected.emplace_back(Kind::kPageTemplate, Path("S1.TPL"));
            expected.emplace_back(Kind::kPageTemplate, Path("s1_hub.tpl"));
        }
        expected.emplace_back(Kind::kSideFile, "S1.VTL");  // found nowhere: read as named
        expected.emplace_back(Kind::kLotStatFile, Path("BLADE-7_A12.STAT"));
        expected.emplace_back(Kind::kToleranceFile, Path("R.TOL"));
        EXPECT_EQ(known, expected);
        // After the read, the header and distribution names are replaced by the paths they were
        // found at.
        EXPECT_EQ(a->m_flavor->m_headerText, Path("H.HDR"));
        EXPECT_EQ(a->m_flavor->m_distributionFile, Path("D.TXT"));
        EXPECT_EQ(a->GetLotStatPath(), Path("BLADE-7_A12.STAT"));
    }
}

// With the airfoil section data file asked for (by the recipe or a line of the body), a
// UA nominal's section structure is the nominal file its conversion writes beside it:
// made known once, as the conversion's own (never as a nominal file, which would refuse
// the conversion its own file), and read by the writer at that very path, whether an
// earlier run left one there or not. The UA file here does not convert: the read stops
// at the conversion, after everything is known, and with the conversion's own error.
TEST_F(AnalysisReadTest, AUaNominalsConvertedFileIsTheConversionsOwnAndTheSectionDataFileReadsIt)
{
    using Kind = CRunInputs::Kind;
    // A UA file of one title line, which the conversion refuses, so every case ends with the
    // conversion's own error.
    WriteTestFile("read/X.UA", "TITLE: a blade\n");
    WriteTestFile("read/AS.FLV", "ZONEFORM ON\nSAVEAS ON\n");
    struct Case {
        const char* why;
        std::string recipe, body;
        bool earlier;  // an X.NOM from an earlier run
    };
    const Case cases[] = {
        {"the recipe asks, first run", "AS.FLV", "", false},
        {"the recipe asks, X.NOM there", "AS.FLV", "", true},
        {"the body asks, X.NOM there", "R.FLV", "SAVEAS ON\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // X.NOM is removed before each case, and written as a stub only when the case stands for
        // an earlier run.
        std::filesystem::remove(Path("X.NOM"));
        if (c.earlier)
            WriteTestFile("read/X.NOM", "UNITS MM\nNUM_SECT 1\n");
        std::string text = Header(c.recipe) + c.body + "NUM_SECT 1\n" + GoodBlock();
        text.replace(text.find("NOMINAL S1.MTH"), 14, "NOMINAL X.UA");
        bool ok = true;
        CaptureSink sink;
        auto a = Read(text, ok);
        EXPECT_FALSE(ok);
        EXPECT_EQ(a->GetErrorText().find("it would replace"), std::string::npos) << a->GetErrorText();
        std::vector<Kind> kinds;
        // Every known input that resolves to X.NOM is collected. There must be exactly one,
        // recorded as the converted nominal.
        for (const CRunInputs::Input& input : a->m_inputs.GetInputs())
            if (CRunInputs::ResolvePath(input.path) == CRunInputs::ResolvePath(Path("X.NOM")))
                kinds.push_back(input.kind);
        EXPECT_EQ(kinds, std::vector<Kind>{Kind::kConvertedNominal});
        EXPECT_EQ(a->m_inputs.FindReplaced(Path("X.NOM"), Kind::kConvertedNominal), "");
        // Asked without a kind, FindReplaced names X.NOM as a nominal file. Asked for the
        // converted nominal, it names nothing.
        EXPECT_EQ(a->m_inputs.FindReplaced(Path("X.NOM")), "the nominal file " + Path("X.NOM"));
        EXPECT_EQ(a->GetStructureNomPath(), Path("X.NOM"));
    }
    std::filesystem::remove(Path("X.NOM"));
}

TEST(AnalysisSampleTest, ReadsTheSampleBlade)
{
    const std::string samples = std::string(SORVI_SOURCE_DIR) + "/samples/";
    std::filesystem::create_directories(TestPath("sample"));
    // The sample's analysis, recipe and tolerance files are copied into the test folder. Its
    // nominal file is converted into BLADE.MTH there before the read.
    for (const char* f : {"BLADE.RPT", "BLADE.FLV", "BLADE.TOL"})
        std::filesystem::copy_file(samples + f, TestPath(std::string("sample/") + f),
                                   std::filesystem::copy_options::overwrite_existing);
    std::string math = TestPath("sample/BLADE.MTH");
    CNominalFile nominal(samples + "BLADE.NOM", nullptr, "", math);
    ASSERT_TRUE(nominal.IsOK()) << nominal.GetErrorText();

    CAnalysisFile a(TestPath("sample/BLADE.RPT"), 1);
    ASSERT_TRUE(a.Read()) << a.GetErrorText();
    ASSERT_EQ(a.m_sectionCount, 6);
    const char* names[] = {"HUB", "S20", "MID", "S70", "S90", "TIP"};
    for (int i = 0; i < 6; ++i) {
        const MeasRecord& r = a.m_measRecords[static_cast<size_t>(i)];
        EXPECT_EQ(r.m_name, names[i]);
        // Only S70 and S90, indices 3 and 4, get a frame.
        EXPECT_EQ(r.m_frame != nullptr, i == 3 || i == 4) << names[i];
        const double z = a.m_model->GetSection(i)->GetZ();
        // Every point, frame or not, ends at its nominal section's height to within 1e-5.
        for (int k = 0; k < r.m_pointCount; ++k)
            ASSERT_NEAR(r.m_z[static_cast<size_t>(k)], z, 1e-5) << names[i] << " " << k;
    }
    EXPECT_EQ(a.m_measRecords[5].m_pointCount, 170);  // 171 lines, one off the height
    EXPECT_GT(a.m_measRecords[2].m_leJoinIndex, 0);    // two runs joined
    EXPECT_EQ(a.m_calcCount, 15);  // the eight of the first recipe, then stack, centroid and area
    EXPECT_EQ(a.m_textKeys, (std::vector<std::string>{"OPERATOR", "LOTID"}));
}

}  // namespace

}  // namespace analysis_read_test
