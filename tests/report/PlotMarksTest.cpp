// Plot marks files: the owner and exchange file names and their lifetime, the reading of
// records line by line, and their replay onto a section plot (pens, sizes, circles,
// polylines, labels by label mode).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include <QImage>
#include <QPainter>

#include "airfoil/Section.h"
#include "airfoil/Sorvi.h"
#include "datafiles/NominalFile.h"
#include "geometry/SubCurve.h"
#include "geometry/BestFit.h"
#include "geometry/Line.h"
#include "geometry/Transform.h"
#include "platform/Folders.h"
#include "platform/NumberText.h"
#include "report/PlotMarks.h"
#include "report/PlotTransform.h"
#include "report/QtDrawContext.h"
#include "tests/TestFiles.h"
#include "tests/report/RecordingDrawContext.h"

namespace plot_marks_test {

namespace {

// The three pens the expectations compare against: black for plain marks and nominal curves, blue
// for measured curves and circles, cyan for the small boxes and the line of record 8.
const DrawColor kBlack = MakeDrawColor(0, 0, 0);
const DrawColor kBlue = MakeDrawColor(0, 0, 255);
const DrawColor kCyan = MakeDrawColor(0, 255, 255);

// One drawing call as text: "R l t r b colour", "L x1 y1 x2 y2 colour", "T x y align text".
std::string Describe(const DrawCall& c)
{
    // Only rectangles, lines and texts are described; Draw leaves measurement calls out before
    // calling this, so they never reach the empty default.
    switch (c.kind) {
    case DrawCall::Rectangle:
        // The colour is printed as six hex digits in the same format Box and Seg use, so expected
        // and recorded calls can be compared as plain strings.
        return FormatText("R %d %d %d %d %06x", c.rect.left, c.rect.top, c.rect.right, c.rect.bottom,
                          c.state.pen.color);
    case DrawCall::Line:
        return FormatText("L %d %d %d %d %06x", c.from.x, c.from.y, c.to.x, c.to.y, c.state.pen.color);
    case DrawCall::Text:
        // A text call is described without its colour; colour checks on texts are made on the
        // DrawCall itself.
        return FormatText("T %d %d %d %s", c.from.x, c.from.y, c.state.textAlign, c.text.c_str());
    default:
        return {};
    }
}

// A box of half size k about (x, y) in the given colour.
std::string Box(int x, int y, int k, DrawColor colour = kBlack)
{
    // For example, Box(2100, 1900, 2) gives "R 2098 1898 2102 1902 000000", the small box at world
    // (1, 1).
    return FormatText("R %d %d %d %d %06x", x - k, y - k, x + k, y + k, colour);
}
std::string Seg(int x1, int y1, int x2, int y2, DrawColor colour = kBlack)
{
    // The segment is written in drawing order, so Seg(a, b) and Seg(b, a) are different strings
    // and a reversed line fails the comparison.
    return FormatText("L %d %d %d %d %06x", x1, y1, x2, y2, colour);
}

// A printer at 100 pixels per inch and scale 1 over the rectangle 0..4000: world (x, y)
// lands on (2000 + 100 x, 2000 - 100 y) exactly. Marker size r = 4000 / 500 = 8, small
// box s = 2.
class PlotMarksTest : public ::testing::Test {
protected:
    // kS / 2 = 1 is also the half size of the cyan end boxes that record 8 draws.
    static constexpr int kR = 8;
    static constexpr int kS = 2;

    // Exchange files are removed first because DrawMarks replays the root exchange file before any
    // other file, so one left over from another test would add boxes to every list.
    void SetUp() override
    {
        RemoveExchangeFiles();
        const double min[2] = {-1, -1}, max[2] = {1, 1};
        // No section is passed here; the 4000-pixel square, the world bounds -1..1, scale 1.0 and
        // the 100-pixel-per-inch caps together give 100 pixels per world unit about the centre
        // (2000, 2000).
        ASSERT_TRUE(map.Init(nullptr, {0, 0, 4000, 4000}, min, max, dc, 1.0));
        // The label character size is kept because expected label places are offset by half a
        // character from their point.
        w = map.GetLabelCharSize().cx;
        h = map.GetLabelCharSize().cy;
        ASSERT_GT(w, 0);
        ASSERT_GT(h, 0);
    }
    void TearDown() override { RemoveExchangeFiles(); }

    // std::remove on a file that does not exist just returns an error that is ignored, so this can
    // run before and after every test.
    static void RemoveExchangeFiles()
    {
        std::remove(CPlotMarksFile::GetRootExchangePath().c_str());
        std::remove(CPlotMarksFile::GetDefaultExchangePath().c_str());
    }
    // Starting from screen caps at 100 pixels per inch, the resolution is set to 4000 each way to
    // match the plot rectangle; the marker size kR is derived from that 4000.
    static DeviceCaps Caps100()
    {
        DeviceCaps caps = ScreenCaps(100);
        caps.horzRes = caps.vertRes = 4000;
        return caps;
    }

    // The drawing calls of one DrawMarks call (measurements left out).
    std::vector<std::string> Draw(const std::string* path, int labelMode = 0, const CBestFit* fit = nullptr)
    {
        // Calls are cleared first so the returned list, and any later dc.Of or Texts, hold only
        // this one DrawMarks call.
        dc.calls.clear();
        // A null path makes DrawMarks read the default exchange file, and a null fit leaves
        // measured points where the file puts them.
        section.DrawMarks(dc, map, fit, labelMode, path);
        std::vector<std::string> out;
        // Measurement calls come from text placement and are left out so the lists hold only what
        // is drawn.
        for (const DrawCall& c : dc.calls)
            if (c.kind != DrawCall::Measure)
                out.push_back(Describe(c));
        return out;
    }
    std::vector<std::string> Replay(const std::string& bytes, int labelMode = 0, const CBestFit* fit = nullptr)
    {
        // Every replay writes the same test file name, so each call overwrites the bytes of the
        // one before.
        const std::string path = WriteTestFile("marks.tmp", bytes);
        return Draw(&path, labelMode, fit);
    }
    std::vector<DrawCall> Texts() const { return dc.Of(DrawCall::Text); }

    // A printer-kind recording context that both records each call and supplies the measurements
    // Init and label placement use.
    CRecordingDrawContext dc{DeviceKind::Printer, Caps100()};
    CPlotTransform map;
    CSection section;
    int w = 0;
    int h = 0;
};

using Calls = std::vector<std::string>;

} // namespace

// --- File names and lifetime ---------------------------------------------------------------

TEST_F(PlotMarksTest, OwnerFilesAreUniqueInThePrivateFolderAndLiveAsLongAsTheirOwner)
{
    // The two exchange paths are fixed names in the temp folder, unlike the numbered owner files
    // below.
    const std::string root = CPlotMarksFile::GetRootExchangePath();
    const std::string fallback = CPlotMarksFile::GetDefaultExchangePath();
    EXPECT_EQ(root, GetTempFolder() + "click-root.tmp");
    EXPECT_EQ(fallback, GetTempFolder() + "click.tmp");
    // The default exchange file is written before any owner exists so the end of the test can show
    // that no owner deletes it.
    WriteFileAtomic(fallback, "7 0 0\n");

    // Held on the heap so it can be destroyed partway through with reset, after Delete.
    auto a = std::make_unique<CPlotMarksFile>();
    const std::string pathA = a->GetPath();
    {
        CPlotMarksFile b;
        EXPECT_NE(b.GetPath(), pathA);
        for (const std::string& p : {pathA, b.GetPath()}) {
            // rfind with a start of 0 is a starts-with check: each owner file lies in the temp
            // folder.
            EXPECT_EQ(p.rfind(GetTempFolder(), 0), 0u) << p;
            const std::string name = GetFileNamePart(p);
            // The number starts with the process id, which keeps two programs apart.
            EXPECT_EQ(name.rfind(std::to_string(getpid()), 0), 0u) << name;
            EXPECT_EQ(name.substr(name.size() - 4), ".tmp");
            // The name is digits up to ".tmp": the first non-digit is the dot, four characters
            // from the end.
            EXPECT_EQ(name.find_first_not_of("0123456789"), name.size() - 4) << name;
        }
        // Every owner file and the root file get content, so the next construction shows which of
        // them it removes.
        WriteFileAtomic(pathA, "7 1 1\n");
        WriteFileAtomic(b.GetPath(), "7 2 2\n");
        WriteFileAtomic(root, "7 3 3\n");
        // A new owner deletes the root exchange file, not another owner's marks.
        CPlotMarksFile c;
        EXPECT_FALSE(FileExists(root));
        EXPECT_TRUE(FileExists(pathA));
        // The root file is written again so that leaving the block can show destruction removes it
        // too.
        WriteFileAtomic(root, "7 3 3\n");
        EXPECT_TRUE(FileExists(b.GetPath()));
    }
    // Destroyed owners took their own files and the root exchange file with them.
    EXPECT_FALSE(FileExists(root));
    // a is still alive, so its file outlasts the destroyed b and c.
    EXPECT_TRUE(FileExists(pathA));

    // Clear marks deletes the owner's file only.
    WriteFileAtomic(root, "7 3 3\n");
    // Delete removes the owner's own file only; the root file, written just before, stays until
    // the owner itself is destroyed.
    a->Delete();
    EXPECT_FALSE(FileExists(pathA));
    EXPECT_TRUE(FileExists(root));
    a.reset();
    EXPECT_FALSE(FileExists(root));
    EXPECT_TRUE(FileExists(fallback)) << "the default exchange file is never deleted";
}

TEST_F(PlotMarksTest, TheRootExchangeFileIsReplayedFirstAndOnce)
{
    // Three files each hold one small box at a different point: own at (2, 2), root at (1, 1),
    // default at (3, 3).
    const std::string root = CPlotMarksFile::GetRootExchangePath();
    const std::string own = WriteTestFile("own.tmp", "7 2 2\n");
    WriteFileAtomic(root, "7 1 1\n");
    WriteFileAtomic(CPlotMarksFile::GetDefaultExchangePath(), "7 3 3\n");
    // World (1, 1) maps to (2000 + 100, 2000 - 100) = (2100, 1900).
    const std::string fromRoot = Box(2100, 1900, kS);

    EXPECT_EQ(Draw(&own), (Calls{fromRoot, Box(2200, 1800, kS)}));
    // Passing the root path itself still draws its box once, not twice.
    EXPECT_EQ(Draw(&root), (Calls{fromRoot}));
    EXPECT_EQ(Draw(nullptr), (Calls{fromRoot, Box(2300, 1700, kS)})) << "no file: the default exchange file";

    std::remove(own.c_str());
    // With the own file gone, the root file still replays before it.
    EXPECT_EQ(Draw(&own), (Calls{fromRoot})) << "a missing file draws nothing";
    RemoveExchangeFiles();
    // With both exchange files gone and no path given, there is nothing left to read.
    EXPECT_TRUE(Draw(nullptr).empty());
}

// --- Reading ---------------------------------------------------------------------------------

TEST_F(PlotMarksTest, LinesAreReadOneByOneAndBadOnesSkipped)
{
    const std::string box11 = Box(2100, 1900, kS);
    // Each case is a whole file; in the first, world (1.5, 2.0) maps to (2150, 1800) and the
    // trailing 1.0 does not change the small box. The out-of-bounds case shows each limit: 1e300
    // and -1000001 for coordinates, a radius of 1e7, and record 12 directions of 1e12 or -101,
    // beyond the 100 accepted further down. The NUL case uses the length-taking string constructor
    // so the NUL byte stays in the file.
    struct Case {
        const char* why;
        std::string bytes;
        Calls expected;
    } const cases[] = {
        {"code 7 with an extra number: a box at the first two", "7 1.5 2.0 1.0\n", {Box(2150, 1800, kS)}},
        {"CR LF reads like LF", "7 1 1\r\n", {box11}},
        {"last line without a line end", "7 1 1", {box11}},
        {"code 10 without its text", "10 1 1\n", {}},
        {"record 1 with four values", "1 0 0 1 1\n", {}},
        {"code 7 with one number", "7 1\n", {}},
        {"a decimal comma ends the number", "7 1,5 2\n", {}},
        {"no code", "x 7 1 1\n", {}},
        {"empty and blank lines", "\n   \n\t\n", {}},
        {"unknown codes", "14 1 1\n-1 1 1\n99 1 1 1 1 1 1 1 1 1\n", {}},
        {"bad lines between good ones are skipped one by one",
         "7 1 1\nbad\n10 0 0\n7 2\n7 2 2\n", {box11, Box(2200, 1800, kS)}},
        {"a line of any length", "7 1 1" + std::string(100000, ' ') + "5\n", {box11}},
        {"numbers out of bounds or not finite", "7 1e300 1\n7 1 -1000001\n7 inf 1\n7 nan 1\n13 0 0 1e7\n"
                                                 "12 0 0 0 1e12 x\n12 0 0 -101 0 x\n",
         {}},
        {"a line cut at a NUL byte", std::string("7 1 1\0 junk\n", 12) + "7 2 2\n",
         {box11, Box(2200, 1800, kS)}},
    };
    // A fresh file per case; the whole call list must match, so an extra or missing call fails as
    // surely as a wrong one.
    for (const Case& c : cases)
        EXPECT_EQ(Replay(c.bytes), c.expected) << c.why;
}

TEST_F(PlotMarksTest, AFileOfEveryCodeReadsTheSameWithCarriageReturnsOrAByteOrderMark)
{
    // One line for each code from 0 to 13, with code 11 twice so a polyline segment is drawn.
    const std::string lines[] = {
        "0 1 1 2 3 0.01 0.02",  "1 -1 1 2 3 0.0123",     "2 0 0 -1 0 1 0 0.5 0.4", "3 0 0 0.5 9 9 9 0.1 0.2 1.2",
        "4",                    "5 -1 0 0.3 -0.9 0.1 0.35", "6 1 0 0.3 1.1 0 0.25", "7 1 1 1.0",
        "8 0 0 1 1",            "9 0 0 -1 1",            "10 1 1 A-1",             "11 0 0",
        "11 1 -1",              "12 1 1 0 1 7",          "13 0 0 1",
    };
    std::string lf, crlf;
    for (const std::string& l : lines) {
        lf += l + "\n";
        crlf += l + "\r\n";
    }
    const Calls unix = Replay(lf);
    // Circles of 50 segments and the closed 100-step polygon push the count past 300; this keeps
    // two empty lists from passing the equalities below.
    EXPECT_GT(unix.size(), 300u);
    EXPECT_EQ(Replay(crlf), unix);
    // The same lines behind a UTF-8 byte order mark must draw exactly the same calls.
    EXPECT_EQ(Replay("\xEF\xBB\xBF" + lf), unix);
}

// --- Replay ------------------------------------------------------------------------------------

TEST_F(PlotMarksTest, LabelModesOutsideZeroToTwoCountAsZero)
{
    // Only labelled records, whose text or points depend on the label mode.
    const std::string file = "0 1 1 2 3 0.01 0.02\n1 -1 1 2 3 0.0123\n2 0 0 -1 0 1 0 0.5 0.4\n"
                             "3 0 0 0.5 9 9 9 0.1 0.2 1.2\n5 -1 0 0.3 -0.9 0.1 0.35\n6 1 0 0.3 1.1 0 0.25\n";
    const Calls mode0 = Replay(file, 0);
    EXPECT_EQ(Replay(file, 5), mode0);
    EXPECT_EQ(Replay(file, -1), mode0);
    // Modes 1 and 2 must differ from mode 0, so the equalities above are not true merely because
    // the mode is ignored.
    EXPECT_NE(Replay(file, 1), mode0);
    EXPECT_NE(Replay(file, 2), mode0);
}

TEST_F(PlotMarksTest, PolylinesRunUntilARecordOtherThanTenToThirteen)
{
    // Two polylines of two vertices each; first is (0, 0) to (1, 0), second (2, 0) to (3, 0), and
    // joint is the segment (1, 0) to (2, 0) drawn only if the polyline carries on across the
    // record between them.
    const std::string a = "11 0 0\n11 1 0\n";
    const std::string b = "11 2 0\n11 3 0\n";
    const std::string first = Seg(2000, 2000, 2100, 2000);
    const std::string joint = Seg(2100, 2000, 2200, 2000);
    const std::string second = Seg(2200, 2000, 2300, 2000);
    struct Case {
        const char* why;
        std::string between;
        bool joined;
    } const cases[] = {
        {"nothing", "", true},
        {"a 9 record splits", "9 5 5 6 6\n", false},
        {"a 7 record splits", "7 5 5\n", false},
        {"a 9 record too short to draw still splits", "9 5 5\n", false},
        {"a 12 record joins", "12 9 9 0 1 N\n", true},
        {"a 10 record joins", "10 9 9 T\n", true},
        {"a 13 record joins, from the last vertex though its circle moved the pen", "13 -5 -5 1\n", true},
        {"a line without a code joins", "bad\n", true},
        {"a vertex that does not map splits", "11 1000 0\n", false},
    };
    // first and second are always drawn; only whether joint appears tells whether the record
    // between them ended the polyline.
    for (const Case& c : cases) {
        const Calls calls = Replay(a + c.between + b);
        const auto has = [&](const std::string& s) { return std::find(calls.begin(), calls.end(), s) != calls.end(); };
        EXPECT_TRUE(has(first)) << c.why;
        EXPECT_TRUE(has(second)) << c.why;
        EXPECT_EQ(has(joint), c.joined) << c.why;
    }
}

TEST_F(PlotMarksTest, EachRecordDrawsWithItsPenAndTheCallersPenComesBack)
{
    // The caller's own pen, width 3, selected before the replay; mode-0 labelled records draw with
    // it.
    const CDrawPen callers{3, MakeDrawColor(200, 0, 0)};
    dc.SelectPen(callers);
    const Calls calls = Replay("7 0 0\n8 0 0 1 1\n9 0 0 -1 1\n1 -1 1 -2 2 0.5\n");
    const DrawColor red = callers.color;
    // Record 7 draws a small black box; record 8 draws cyan half-size boxes at both ends and a
    // cyan line; record 9 a black line from (0, 0) to world (-1, 1) = (1900, 1900); record 1 boxes
    // both points with the caller's pen and labels the first point, which lies on the left half,
    // aligned left half a character away.
    EXPECT_EQ(calls, (Calls{
                         Box(2000, 2000, kS),
                         Box(2000, 2000, kS / 2, kCyan), Box(2100, 1900, kS / 2, kCyan), Seg(2000, 2000, 2100, 1900, kCyan),
                         Seg(2000, 2000, 1900, 1900),
                         // record 1, deviation mode: the caller's pen
                         Box(1900, 1900, kR, red), Box(1800, 1800, kR, red), Seg(1900, 1900, 1800, 1800, red),
                         FormatText("T %d %d %d Deviation 0.5000", 1900 + w / 2, 1900 + h / 2, TA_BOTTOM | TA_LEFT),
                     }));
    // After the last record the context holds the caller's pen again.
    EXPECT_EQ(dc.GetPen(), callers);
}

TEST_F(PlotMarksTest, LabelledRecordsByLabelMode)
{
    // A fit of default construction; with it the best-fit box in mode 1 sits where the measured
    // box does.
    CBestFit fit(1);
    // Record 0: nominal (1, 1), measured (2, 3), then 0.01 and 0.02, labelled as deviation 0.0200,
    // after the fit 0.0100. Record 2: middle (0, 0), ends (-1, 0) and (1, 0), measured 0.5 and
    // nominal 0.4, so the deviation is 0.1000.
    const std::string rec0 = "0 1 1 2 3 0.01 0.02\n";
    const std::string rec2 = "2 0 0 -1 0 1 0 0.5 0.4\n";
    // Points on the right half are labelled aligned right; record 2's label is centred on its
    // segment's middle.
    const int right = TA_BOTTOM | TA_RIGHT;
    const int centre = TA_BOTTOM | TA_CENTER;
    struct Case {
        std::string record;
        int mode;
        const CBestFit* fit;
        Calls boxesAndLines; // before the text; record 2's circle left out
        std::string text;
    } const cases[] = {
        // The deviation label sits right of a point on the right half, aligned right.
        {rec0, 0, nullptr,
         {Box(2100, 1900, kR), Box(2200, 1700, kR), Seg(2100, 1900, 2200, 1700)},
         FormatText("T %d %d %d Deviation 0.0200, after the fit 0.0100", 2100 - w / 2, 1900 + h / 2, right)},
        {rec0, 1, nullptr, {Box(2200, 1700, kR)},
         FormatText("T %d %d %d Measured X 2.0000 Y 3.0000", 2200 - w / 2, 1700 + h / 2, right)},
        {rec0, 1, &fit, {Box(2200, 1700, kR)},
         FormatText("T %d %d %d Best fit X 2.0000 Y 3.0000", 2200 - w / 2, 1700 + h / 2, right)},
        {rec0, 2, &fit, {Box(2100, 1900, kR)},
         FormatText("T %d %d %d Nominal X 1.0000 Y 1.0000", 2100 - w / 2, 1900 + h / 2, right)},
        {rec2, 0, nullptr,
         {Box(1900, 2000, kR), Box(2100, 2000, kR), Seg(1900, 2000, 2100, 2000)},
         FormatText("T %d %d %d Thickness Deviation 0.1000", 2000, 2000 + h / 2, centre)},
        {rec2, 1, nullptr,
         {Box(1900, 2000, kR), Box(2100, 2000, kR), Seg(1900, 2000, 2100, 2000)},
         FormatText("T %d %d %d Thickness Measured 0.5000", 2000, 2000 + h / 2, centre)},
        {rec2, 2, nullptr,
         {Box(1900, 2000, kR), Box(2100, 2000, kR), Seg(1900, 2000, 2100, 2000)},
         FormatText("T %d %d %d Thickness Nominal 0.4000", 2000, 2000 + h / 2, centre)},
        // A second point off the plot: no box or line to it; the label stays.
        {"0 1 1 30 3 0.01 0.02\n", 0, nullptr, {Box(2100, 1900, kR)},
         FormatText("T %d %d %d Deviation 0.0200, after the fit 0.0100", 2100 - w / 2, 1900 + h / 2, right)},
        // A label point (the segment's middle) off the plot: no text.
        {"2 0 0 0 0 60 0 0.5 0.4\n", 0, nullptr, {Box(2000, 2000, kR)}, ""},
        // A first point off the plot: nothing at all.
        {"1 30 1 2 3 0.5\n", 0, nullptr, {}, ""},
    };
    // The trace names the record and mode, so a failing case is identified.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record + " mode " + std::to_string(c.mode));
        Calls calls = Replay(c.record, c.mode, c.fit);
        // Record 2 draws its circle first, so the first 50 calls are dropped and the rest compared
        // exactly.
        if (c.record[0] == '2') {
            // The circle of diameter v2 = 0.4 about (0, 0): 50 segments 20 pixels out.
            ASSERT_GE(calls.size(), 50u);
            calls.erase(calls.begin(), calls.begin() + 50);
        }
        Calls expected = c.boxesAndLines;
        if (!c.text.empty())
            expected.push_back(c.text);
        EXPECT_EQ(calls, expected);
    }
}

// Record 3: circle 1 about (0, 0) with radius 0.5 is 50 pixels; circle 2 about (0.1, 0.2), or
// (2010, 1980), with diameter 1.2 is 60 pixels. The nominal thickness is 2 × 0.5 = 1.0, so the
// deviation is 1.2 - 1.0 = 0.2.
TEST_F(PlotMarksTest, CircleRecordsAndTheirLabels)
{
    // Maximum-thickness circles: blue circle 2 (diameter 1.2 about (0.1, 0.2)) with its
    // centre box, the black box at (0, 0) joined to it, the black circle 1 (radius 0.5).
    for (int mode : {0, 1, 2}) {
        // The result is not used; the recorded calls in dc are inspected by kind instead.
        Replay("3 0 0 0.5 9 9 9 0.1 0.2 1.2\n", mode);
        const std::vector<DrawCall> lines = dc.Of(DrawCall::Line);
        ASSERT_EQ(lines.size(), 50u + 1u + 50u);
        for (int i = 0; i < 50; ++i) {
            EXPECT_EQ(lines[i].state.pen.color, kBlue);
            // Segment ends are rounded to whole pixels, so each lies within 1.5 pixels of the
            // radius.
            EXPECT_NEAR(std::hypot(lines[i].to.x - 2010, lines[i].to.y - 1980), 60.0, 1.5);
        }
        EXPECT_EQ(Describe(lines[50]), Seg(2010, 1980, 2000, 2000));
        for (int i = 51; i < 101; ++i) {
            EXPECT_EQ(lines[i].state.pen.color, kBlack);
            EXPECT_NEAR(std::hypot(lines[i].to.x - 2000, lines[i].to.y - 2000), 50.0, 1.5);
        }
        const std::vector<DrawCall> boxes = dc.Of(DrawCall::Rectangle);
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(Describe(boxes[0]), Box(2010, 1980, kR, kBlue));
        EXPECT_EQ(Describe(boxes[1]), Box(2000, 2000, kR));
        const char* expected[] = {
            "Max Thk Deviation: X 0.1000 Y 0.2000 T 0.2000",
            "Max Thk Measured: X 0.1000 Y 0.2000 T 1.2000",
            "Max Thk Nominal: X 0.0000 Y 0.0000 T 1.0000",
        };
        ASSERT_EQ(Texts().size(), 1u);
        // The maximum-thickness label goes to a fixed place, 5 pixels in from the rectangle's left
        // edge and 5 up from its bottom, whatever the mode.
        EXPECT_EQ(Describe(Texts()[0]), FormatText("T 5 3995 %d %s", TA_BOTTOM | TA_LEFT, expected[mode]));
    }

    // Edge circles: nominal black, measured blue; the label beside the nominal centre,
    // to the right of it on the left half, to the left on the right half.
    const Calls le = Replay("5 -1 0 0.3 -0.9 0.1 0.35\n");
    ASSERT_EQ(le.size(), 101u);
    EXPECT_EQ(le.back(), FormatText("T 1906 2000 %d LE Deviation X 0.1000 Y 0.1000 Radius 0.0500",
                                    TA_BOTTOM | TA_LEFT));
    // The nominal circle is drawn before the measured one, black segments first, then blue.
    const std::vector<DrawCall> lines = dc.Of(DrawCall::Line);
    EXPECT_EQ(lines[0].state.pen.color, kBlack);
    EXPECT_EQ(lines[49].state.pen.color, kBlack);
    EXPECT_EQ(lines[50].state.pen.color, kBlue);
    // Record 6 in mode 2: the nominal centre (1, 0) maps to x 2100, on the right half, so its
    // label ends left of it, aligned right.
    EXPECT_EQ(Replay("6 1 0 0.3 1.1 0 0.25\n", 2).back(),
              FormatText("T 2094 2000 %d TE Nominal X 1.0000 Y 0.0000 Radius 0.3000", TA_BOTTOM | TA_RIGHT));

    // Code 13: a polygon of 100 steps, closed, then the marker box at the centre.
    const Calls ring = Replay("13 0 0 1\n");
    ASSERT_EQ(ring.size(), 101u);
    EXPECT_EQ(ring.back(), Box(2000, 2000, kR));
    const std::vector<DrawCall> steps = dc.Of(DrawCall::Line);
    EXPECT_EQ(steps.front().from, (DrawPoint{2100, 2000}));
    EXPECT_EQ(steps.back().to, (DrawPoint{2100, 2000}));
}

TEST_F(PlotMarksTest, TextRecordsPlaceTheirWordByTheMeasuredExtent)
{
    // Record 10 boxes its point and centres its word 2 × kS above it, at y 1896.
    EXPECT_EQ(Replay("10 1 1 A-1\n"),
              (Calls{Box(2100, 1900, kS), FormatText("T 2100 %d %d A-1", 1900 - 2 * kS, TA_BOTTOM | TA_CENTER)}));

    // Beside the point in direction (dx, dy): x by (cx + cx / length) / 2 * dx, y by cy / 2 - cy * dy.
    const DrawSize one = dc.GetTextExtent("17");
    // Direction (1, 0) moves the text right by (cx + cx / 2) / 2 and down by cy / 2; direction (0,
    // -1) leaves x and moves y down by cy / 2 + cy.
    Replay("12 1 1 1 0 17\n12 1 1 0 -1 17\n");
    const std::vector<DrawCall> texts = Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].from, (DrawPoint{2100 + (one.cx + one.cx / 2) / 2, 1900 + one.cy / 2}));
    EXPECT_EQ(texts[1].from, (DrawPoint{2100, 1900 + one.cy / 2 + one.cy}));
    EXPECT_EQ(texts[1].state.textAlign, TA_BOTTOM | TA_CENTER);

    // Directions up to 100 text widths each way.
    Replay("12 1 1 -100 100 17\n");
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0].from, (DrawPoint{2100 - (one.cx + one.cx / 2) / 2 * 100, 1900 + one.cy / 2 - one.cy * 100}));

    // The word is at most 99 characters.
    Replay("10 0 0 " + std::string(150, 'W') + "\n");
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0].text, std::string(99, 'W'));
}

TEST_F(PlotMarksTest, MeanCamberLinesTheMeasuredOneMovedByTheFit)
{
    // Nominal camber along y = 0 and measured along y = 1, both from x 0 to 5, so device x runs
    // from 2000 to 2500.
    const double n0[2] = {0, 0}, n1[2] = {5, 0}, m0[2] = {0, 1}, m1[2] = {5, 1};
    section.SetCurve(CSection::kMeanCamber, new CLine(n0, n1));
    section.SetMeasuredCurve(CSection::kMeanCamber, new CLine(m0, m1));
    CBestFit fit(1);
    // Shifting the measured line down by 0.5 puts it at world y 0.5, device y 1950.
    fit.GetTransformObject()->m_offset[1] = -0.5;

    // The same replay once without a fit and once with it; only the measured line's place changes.
    for (const CBestFit* f : {static_cast<const CBestFit*>(nullptr), static_cast<const CBestFit*>(&fit)}) {
        Replay("4\n", 0, f);
        const std::vector<DrawCall> lines = dc.Of(DrawCall::Line);
        // Each line is drawn as 500 segments, measured in blue first, then nominal in black.
        ASSERT_EQ(lines.size(), 1000u);
        const int measuredY = f ? 1950 : 1900;
        EXPECT_EQ(lines[0].from, (DrawPoint{2000, measuredY}));
        EXPECT_EQ(lines[499].to, (DrawPoint{2500, measuredY}));
        EXPECT_EQ(lines[500].from, (DrawPoint{2000, 2000}));
        EXPECT_EQ(lines[999].to, (DrawPoint{2500, 2000}));
        for (int i = 0; i < 1000; ++i)
            ASSERT_EQ(lines[i].state.pen.color, i < 500 ? kBlue : kBlack);
    }

    // Mapped strictly, the pen lifted off the plot: a line reaching out to x = 30 stops
    // inside the rectangle's right edge (device x 3999 at world 19.99).
    section.SetCurve(CSection::kMeanCamber, new CLine(n0, std::array<double, 2>{30, 0}.data()));
    // With no measured camber, only the nominal line that runs off the plot is drawn.
    section.SetMeasuredCurve(CSection::kMeanCamber, nullptr);
    Replay("4\n");
    const std::vector<DrawCall> lines = dc.Of(DrawCall::Line);
    ASSERT_FALSE(lines.empty());
    for (const DrawCall& l : lines)
        EXPECT_LT(l.to.x, 4000);
}

// --- A look at it -------------------------------------------------------------------------------

namespace {

// Section 3 of the sample blade (from NACA shapes), with a measured camber line that is
// the nominal one seen through a slightly turned and shifted fit.
struct SampleSection {
    // The model owns the sections; section points into it and stays valid only while model lives.
    std::unique_ptr<CSorvi> model;
    CSection* section = nullptr;
    CBestFit fit{1};
};

bool LoadSample(SampleSection& sample)
{
    // The nominal file is read with mth as its target, and the model is then loaded from that same
    // path.
    std::string mth = TestPath("marks-sample.MTH");
    CNominalFile nominal(std::string(SORVI_SOURCE_DIR) + "/samples/BLADE.NOM", nullptr, "", mth);
    if (!nominal.IsOK())
        return false;
    sample.model = std::make_unique<CSorvi>(mth);
    // Zero-based, so this is the third section.
    sample.section = sample.model->GetSection(2);
    if (!sample.section || !sample.section->GetProfile() || !sample.section->GetCurve(CSection::kMeanCamber))
        return false;
    CCurve* mcl = sample.section->GetCurve(CSection::kMeanCamber);
    // The measured camber spans the nominal camber from its start parameter to its end parameter.
    sample.section->SetMeasuredCurve(CSection::kMeanCamber,
                                     new CSubCurve(mcl, mcl->GetStartParam(), mcl->GetEndParam(), -1.0));
    // A 0.02 radian turn written as a 2 × 2 rotation matrix, with an offset of 0.3 in y.
    CTransform& t = *sample.fit.GetTransformObject();
    const double a = 0.02;
    t.m_rotation[0][0] = std::cos(a);
    t.m_rotation[0][1] = -std::sin(a);
    t.m_rotation[1][0] = std::sin(a);
    t.m_rotation[1][1] = std::cos(a);
    t.m_offset[1] = 0.3;
    return true;
}

// A marks file with every record code, placed on the section's own points.
std::string EveryCode(const CSection& s)
{
    // at(f) evaluates the profile at fraction f of its parameter range.
    const CCurve& profile = *s.GetProfile();
    const double t0 = profile.GetStartParam(), t1 = profile.GetEndParam();
    auto at = [&](double f) {
        std::array<double, 2> p{};
        profile.Evaluate(p.data(), t0 + (t1 - t0) * f, nullptr, nullptr);
        return p;
    };
    std::string f;
    // Each call appends one formatted record and a line end to the file.
    auto line = [&](const char* format, auto... v) { f += FormatText(format, v...) + "\n"; };
    const auto a = at(0.12), b = at(0.7), c = at(0.15);
    line("0 %f %f %f %f %f %f", a[0], a[1], a[0] + 0.05, a[1] + 0.12, 0.0821, 0.1302);
    line("1 %f %f %f %f %f", b[0], b[1], b[0] - 0.04, b[1] - 0.09, -0.0934);
    double d[2];
    // Across the section: the closest point away from c's own stretch of the profile.
    profile.ClosestPoint(c.data(), d, nullptr, nullptr, t0 + (t1 - t0) * 0.35, t0 + (t1 - t0) * 0.95, 400);
    const double mid[2] = {(c[0] + d[0]) / 2, (c[1] + d[1]) / 2};
    const double thick = std::hypot(c[0] - d[0], c[1] - d[1]);
    // Record 2 takes the measured thickness 0.05 above the nominal distance between c and d.
    line("2 %f %f %f %f %f %f %f %f", mid[0], mid[1], c[0], c[1], d[0], d[1], thick + 0.05, thick);
    if (const double* m = s.GetNominalMaxThickness())
        line("3 %f %f %f 0 0 0 %f %f %f", m[0], m[1], m[2] / 2, m[0] + 0.1, m[1] - 0.05, m[2] + 0.08);
    line("4");
    double le[2], te[2];
    // Edge circle records are written only when edge points are found.
    if (s.FindEdgePoints(0, le, te, nullptr, nullptr, nullptr, nullptr)) {
        line("5 %f %f %f %f %f %f", le[0] + 0.6, le[1], 0.6, le[0] + 0.63, le[1] + 0.02, 0.62);
        line("6 %f %f %f %f %f %f", te[0] - 0.3, te[1], 0.3, te[0] - 0.32, te[1] - 0.01, 0.28);
    }
    for (double g : {0.05, 0.1, 0.15})
        line("7 %f %f 1.0", at(g)[0], at(g)[1]);
    for (double g : {0.45, 0.5, 0.55}) {
        const auto p = at(g);
        line("8 %f %f %f %f", p[0], p[1], p[0], p[1] + 0.6);
        line("9 %f %f %f %f", p[0], p[1], p[0], p[1] - 0.4);
    }
    const auto q = at(0.85);
    line("10 %f %f P-17", q[0], q[1]);
    // A zigzag of nine vertices, every other one 0.8 higher, placed well away from the section's
    // middle.
    for (int i = 0; i <= 8; ++i)
        line("11 %f %f", mid[0] - 4.0 + i, mid[1] - 7.0 + (i % 2 ? 0.8 : 0.0));
    // Every twelfth nominal point gets a record 12 whose direction is the unit normal (dy, -dx) /
    // n of the step to the next point, labelled with its number from 1.
    for (int i = 0; i < s.GetNominalPointCount(); i += 12) {
        double x, y, k, x2, y2;
        s.GetNominalPoint(i, x, y, k);
        s.GetNominalPoint((i + 1) % s.GetNominalPointCount(), x2, y2, k);
        const double n = std::hypot(x2 - x, y2 - y);
        line("12 %f %f %f %f %d", x, y, (y2 - y) / n, -(x2 - x) / n, i + 1);
    }
    // A circle of radius 1 placed far from the section's middle.
    line("13 %f %f %f", mid[0] + 12.0, mid[1] - 6.0, 1.0);
    return f;
}

} // namespace

TEST_F(PlotMarksTest, AMarksFileOfEveryCodeOnASectionPlot)
{
    SampleSection sample;
    ASSERT_TRUE(LoadSample(sample));
    const CSection& s = *sample.section;
    const std::string path = WriteTestFile("every-code.tmp", EveryCode(s));

    // A4 landscape at 96 pixels per inch.
    const int width = 1123, height = 794; // A4 across at 96 pixels per inch
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    const DrawRect plot{40, 40, width - 40, height - 40};
    {
        QPainter painter(&image);
        CQtDrawContext qdc(painter, DeviceKind::Screen);
        // The frame is drawn, then clipped to, so marks reaching past the plot cannot mark the
        // margin.
        qdc.Rectangle(plot);
        qdc.SetClipRect(plot);
        qdc.SelectFont(CDrawFont{"Courier New", 14, 8});
        qdc.SetBkMode(BkMode::Transparent);
        double min[2], max[2];
        s.GetProfile()->GetBounds(min, max);
        CPlotTransform plotMap;
        ASSERT_TRUE(plotMap.Init(&s, plot, min, max, qdc, 0.0));
        // The nominal profile in grey, for orientation.
        qdc.SelectPen(CDrawPen{1, MakeDrawColor(160, 160, 160)});
        const CCurve& profile = *s.GetProfile();
        const double t0 = profile.GetStartParam(), t1 = profile.GetEndParam();
        for (int i = 0; i <= 600; ++i) {
            double p[2];
            DrawPoint d;
            profile.Evaluate(p, t0 + (t1 - t0) * i / 600.0, nullptr, nullptr);
            // Profile points that do not map are skipped, not drawn.
            if (!plotMap.WorldToDevice(p, d, false))
                continue;
            if (i == 0)
                qdc.MoveTo(d.x, d.y);
            else
                qdc.LineTo(d.x, d.y);
        }
        // Black is the caller's pen that mode-0 labelled records use.
        qdc.SelectPen(CDrawPen{1, kBlack});
        s.DrawMarks(qdc, plotMap, &sample.fit, 0, &path);
    }

    // Every pen shows, and nothing is drawn outside the plot.
    bool blue = false, cyan = false;
    // Every pixel is checked: blue and cyan must each appear somewhere, and every pixel outside
    // the plot must still be white.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const QRgb p = image.pixel(x, y);
            blue = blue || p == qRgb(0, 0, 255);
            cyan = cyan || p == qRgb(0, 255, 255);
            if (!plot.Contains(x, y)) {
                ASSERT_EQ(p, qRgb(255, 255, 255)) << x << "," << y;
            }
        }
    EXPECT_TRUE(blue);
    EXPECT_TRUE(cyan);

    // The image is saved so the plot can be looked at.
    const std::filesystem::path folder = SORVI_TEST_OUTPUT;
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(image.save(QString::fromStdString((folder / "plot-marks.png").string()), "PNG"));
}

}  // namespace plot_marks_test
