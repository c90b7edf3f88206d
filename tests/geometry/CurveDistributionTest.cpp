/*
 * Checks that a curve distribution places stations on two sides of a curve at given fractions,
 * taken either from a built-in table or from a text file, and that unusable files leave it empty
 * and report why. A fixture installs a recording sink before each test and removes it afterwards,
 * so every message ReadFile shows can be checked by id and text. A circle whose length walks are
 * exact lets station positions be compared with angles directly. A NURBS profile fitted through
 * circle points checks the same on a curve without closed-form lengths.
 */
#include "geometry/CurveDistribution.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "geometry/NurbCurve.h"
#include "platform/Messages.h"
#include "tests/TestFiles.h"
#include "tests/geometry/AirfoilShapes.h"

namespace curve_distribution_test {

namespace {

// Keeps the id and text of each shown message in order; status text is dropped, so only
// ShowMessage calls count towards shown.size().
struct RecordingSink : IMessageSink {
    std::vector<std::pair<int, std::string>> shown;
    void ShowMessage(int id, const std::string& text, MessageKind) override
    {
        shown.emplace_back(id, text);
    }
    void SetStatusText(const std::string&) override {}
};

// A closed circle of radius r about the origin with exact length walks, so
// that the stations can be checked against arc lengths.
class CLengthCircle : public CFunctionCurve {
public:
    // Length is r times the parameter step, so every length query below is exact; for r = 2,
    // walking length 1 from t = 0.5 ends at t = 1.0.
    explicit CLengthCircle(double r)
        : CFunctionCurve(CircleFunction(0.0, 0.0, r), 0.0, 2.0 * kSectionPi, true), m_r(r)
    {
    }
    double GetArcLength(double a, double b) const override { return m_r * (b - a); }
    double GetSampledLength(int, double a, double b) const override { return m_r * (b - a); }
    // Advances *t in place by length / r and evaluates the point there; the sample count is
    // ignored.
    void GetPointAtLength(double* t, double length, double* point, int) const override
    {
        *t += length / m_r;
        Evaluate(point, *t, nullptr, nullptr);
    }
    double GetParamAtLength(double length, double start, int*) const override
    {
        return start + length / m_r;
    }

private:
    double m_r;
};

class DistributionTest : public ::testing::Test {
protected:
    // The sink is global, so it is cleared in TearDown to keep messages from reaching this
    // fixture's member once the fixture is gone.
    void SetUp() override { SetMessageSink(&m_sink); }
    void TearDown() override { SetMessageSink(nullptr); }

    // A distribution file: title, count line, then "i, fraction" lines.
    static std::string File(const std::string& count, const std::vector<std::string>& lines)
    {
        std::string text = "Distribution\r\n" + count + "\r\n";
        for (const std::string& line : lines)
            text += line + "\r\n";
        return text;
    }
    // Numbers lines from 1 with fractions evenly from 0 to last, written by std::to_string with
    // six decimals; n = 12, last = 1 gives steps of 1/11. Dividing by n - 1 needs n of at least 2.
    static std::vector<std::string> Even(int n, double last)
    {
        std::vector<std::string> lines;
        for (int i = 0; i < n; ++i)
            lines.push_back(std::to_string(i + 1) + ", " + std::to_string(last * i / (n - 1)));
        return lines;
    }

    RecordingSink m_sink;
};

}  // namespace

// The table is used for 112 points only: 56 stations per side, a 112 by 3 matrix and strictly
// rising fractions from 0 to 0.999. Any other count empties the distribution, and Distribute then
// fails.
TEST_F(DistributionTest, BuiltInTableOnlyForOneHundredTwelvePoints)
{
    CLengthCircle circle(1.0);
    CCurveDistribution d(&circle);
    d.UseBuiltIn(112);
    ASSERT_EQ(56, d.GetCount());
    ASSERT_NE(nullptr, d.GetPoints());
    EXPECT_EQ(112, d.GetPoints()->GetRows());
    EXPECT_EQ(3, d.GetPoints()->GetColumns());
    EXPECT_EQ(0.0, d.GetFractions().front());
    EXPECT_EQ(0.999, d.GetFractions().back());
    for (size_t i = 1; i < d.GetFractions().size(); ++i)
        EXPECT_LT(d.GetFractions()[i - 1], d.GetFractions()[i]);

    d.UseBuiltIn(100);
    EXPECT_EQ(0, d.GetCount());
    EXPECT_EQ(nullptr, d.GetPoints());
    EXPECT_TRUE(d.GetFractions().empty());
    EXPECT_FALSE(d.Distribute(0.0, 1.0));
}

TEST_F(DistributionTest, StationsLieAtFractionsOfEachSide)
{
    // From a to b and back, also with a side that runs through the end of the
    // parameter range.
    const double r = 2.0;
    CLengthCircle circle(r);
    for (auto [a, b] : {std::pair{1.0, 4.0}, std::pair{5.0, 2.0}}) {
        CCurveDistribution d(&circle);
        d.UseBuiltIn(112);
        ASSERT_TRUE(d.Distribute(a, b));
        const CMatrix& rows = *d.GetPoints();
        const std::vector<double>& f = d.GetFractions();
        // For (1, 4), side1 = 3 and side2 = 2 pi - 3; for (5, 2), b < a, so the first side wraps
        // past 2 pi and side1 = 2 + 2 pi - 5.
        const double side1 = b < a ? b + 2.0 * kSectionPi - a : b - a;
        const double side2 = 2.0 * kSectionPi - side1;
        for (int i = 0; i < 56; ++i) {
            const double t1 = a + f[i] * side1;
            EXPECT_NEAR(r * std::cos(t1), rows[i][0], 1e-12) << i;
            EXPECT_NEAR(r * std::sin(t1), rows[i][1], 1e-12) << i;
            // Row 56 lies at b, and row 56 + i lies at 1 - f[56 - i] of the second side, so that
            // side's fractions mirror the first's; for i = 1 this is 1 - f[55] = 1 - 0.999 =
            // 0.001.
            const double t2 = b + (i == 0 ? 0.0 : 1.0 - f[56 - i]) * side2;
            EXPECT_NEAR(r * std::cos(t2), rows[56 + i][0], 1e-12) << i;
            EXPECT_NEAR(r * std::sin(t2), rows[56 + i][1], 1e-12) << i;
            EXPECT_EQ(0.0, rows[i][2]);
            EXPECT_EQ(0.0, rows[56 + i][2]);
        }
        // Row 57 lies 0.001 of the second side from b.
        EXPECT_NEAR(r * std::cos(b + 0.001 * side2), rows[57][0], 1e-12);
    }
}

TEST_F(DistributionTest, FileFractionsAreRead)
{
    // A comma counts as a blank; a pattern from 0 to 1 loses its last fraction.
    std::vector<std::string> lines = Even(12, 1.0);
    // The comma separates like a blank; the fourth fraction becomes 0.25 instead of 3/11. The last
    // fraction is 1, so 11 of the 12 are kept, giving 22 rows over the two sides.
    lines[3] = "3, 0.25";
    const std::string path = WriteTestFile("dist-ok.txt", File("12", lines));
    CLengthCircle circle(1.0);
    CCurveDistribution d(&circle);
    ASSERT_TRUE(d.ReadFile(path));
    EXPECT_TRUE(m_sink.shown.empty());
    ASSERT_EQ(11, d.GetCount());
    EXPECT_EQ(0.25, d.GetFractions()[3]);
    EXPECT_EQ(22, d.GetPoints()->GetRows());
    EXPECT_TRUE(d.Distribute(0.0, kSectionPi));

    // Ending below 1, all are kept.
    const std::string open = WriteTestFile("dist-open.txt", File("10", Even(10, 0.9)));
    ASSERT_TRUE(d.ReadFile(open));
    EXPECT_EQ(10, d.GetCount());
    EXPECT_EQ(20, d.GetPoints()->GetRows());
}

TEST_F(DistributionTest, UnusableFilesLeaveAnEmptyDistribution)
{
    struct Case {
        const char* name;
        std::string text;
        int line;  // named in message 10308
    };
    std::vector<std::string> short19 = Even(19, 1.0);
    std::vector<std::string> beyond = Even(12, 0.5);
    beyond[4] = "5 1.0001";
    std::vector<std::string> oneValue = Even(12, 0.5);
    oneValue[6] = "7";
    // Numbers are read whole: "5.5 0.25" was number 5 and fraction .5.
    std::vector<std::string> pointNumber = Even(12, 0.5);
    pointNumber[4] = "5.5 0.25";
    std::vector<std::string> fractionTail = Even(12, 0.5);
    fractionTail[5] = "6, 0.25;0.3";
    const std::vector<Case> cases = {
        {"count 9", File("9", Even(9, 1.0)), 2},
        {"count not a number", File("ten", Even(10, 1.0)), 2},
        {"no count line", "Distribution\n", 2},
        {"empty file", "", 2},
        {"19 of 20 lines", File("20", short19), 22},
        {"fraction above 1", File("12", beyond), 7},
        {"line without a fraction", File("12", oneValue), 9},
        {"count with a decimal comma", File("12,5", Even(12, 1.0)), 2},
        {"point number with a decimal point", File("12", pointNumber), 7},
        {"fraction with a tail", File("12", fractionTail), 8},
    };
    CLengthCircle circle(1.0);
    for (const Case& c : cases) {
        m_sink.shown.clear();
        CCurveDistribution d(&circle);
        // Loading the table first shows that a failed read clears an earlier distribution instead
        // of keeping it.
        d.UseBuiltIn(112);
        const std::string path = WriteTestFile("dist-bad.txt", c.text);
        EXPECT_FALSE(d.ReadFile(path)) << c.name;
        EXPECT_EQ(0, d.GetCount()) << c.name;
        EXPECT_TRUE(d.GetFractions().empty()) << c.name;
        EXPECT_EQ(nullptr, d.GetPoints()) << c.name;
        ASSERT_EQ(1u, m_sink.shown.size()) << c.name;
        EXPECT_EQ(10308, m_sink.shown[0].first) << c.name;
        // The message text is message 10308 formatted with the path and the line number.
        EXPECT_EQ(FormatMessage(10308, {path, std::to_string(c.line)}), m_sink.shown[0].second)
            << c.name;
    }
}

TEST_F(DistributionTest, AFileThatCannotBeReadIsNamedWithWhy)
{
    // A good file's text, and that text saved as UTF-16: such a file is there and
    // opens, so it is said as UTF-16 text (10887), not as one that cannot be opened.
    const std::string text = File("12", Even(12, 0.5));
    // Each byte is widened to two, with the zero byte after it for little-endian or before it for
    // big-endian, and an optional byte-order mark goes first.
    auto utf16 = [&text](bool bigEndian, bool mark) {
        std::string out = mark ? (bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
        for (const char c : text)
            out += bigEndian ? std::string(1, '\0') + c : std::string(1, c) + '\0';
        return out;
    };
    struct Case {
        const char* name;
        const char* file;
        const std::string* bytes;  // null: no such file
        int id;
        const char* says;
    };
    const std::string little = utf16(false, true), bare = utf16(false, false), big = utf16(true, false);
    const Case cases[] = {
        {"missing", "no-such-distribution.txt", nullptr, 10307, "Cannot open the distribution file"},
        {"UTF-16 with its mark", "dist-wide1.txt", &little, 10887, "is UTF-16 text"},
        {"UTF-16 without a mark", "dist-wide2.txt", &bare, 10887, "is UTF-16 text"},
        {"UTF-16 big-endian", "dist-wide3.txt", &big, 10887, "is UTF-16 text"},
    };
    CLengthCircle circle(1.0);
    for (const Case& c : cases) {
        m_sink.shown.clear();
        // With no bytes no file is written; TestPath only gives the path of a file that does not
        // exist.
        const std::string path = c.bytes ? WriteTestFile(c.file, *c.bytes) : TestPath(c.file);
        CCurveDistribution d(&circle);
        EXPECT_FALSE(d.ReadFile(path)) << c.name;
        EXPECT_EQ(0, d.GetCount()) << c.name;
        ASSERT_EQ(1u, m_sink.shown.size()) << c.name;
        EXPECT_EQ(c.id, m_sink.shown[0].first) << c.name;
        EXPECT_EQ(FormatMessage(c.id, {path}), m_sink.shown[0].second) << c.name;
        EXPECT_NE(m_sink.shown[0].second.find(c.says), std::string::npos) << c.name;
    }
    // The same text as 8-bit text is a good file.
    CCurveDistribution d(&circle);
    // Its last fraction is 0.5, so all 12 fractions are kept.
    EXPECT_TRUE(d.ReadFile(WriteTestFile("dist-narrow.txt", text)));
    EXPECT_EQ(12, d.GetCount());
}

TEST_F(DistributionTest, NothingToDistributeWithoutACurve)
{
    // Without a curve, Distribute fails even with a table loaded.
    CCurveDistribution d(nullptr);
    d.UseBuiltIn(112);
    EXPECT_FALSE(d.Distribute(0.0, 1.0));
}

TEST_F(DistributionTest, StationsOnAFittedProfile)
{
    // A closed NURBS fit through points of a circle: the stations of both sides lie
    // at their fractions of the way round, measured as angles, also on the side
    // that runs through the curve's seam.
    const int n = 200;
    const double r = 2.0;
    std::vector<double> x(n), y(n);
    for (int i = 0; i < n; ++i) {
        // Two hundred points evenly round a circle of radius 2, so angles about the origin can
        // measure the stations.
        x[i] = r * std::cos(2.0 * kSectionPi * i / n);
        y[i] = r * std::sin(2.0 * kSectionPi * i / n);
    }
    CNurbCurve profile(n, x.data(), y.data(), nullptr, 1, 1, 0, 0, 0.0, nullptr, 0, 0, 0.0, 0);
    ASSERT_TRUE(profile.IsValid());
    const double P = profile.GetPeriod();
    ASSERT_GT(P, 0.0);
    // atan2 gives angles in (-pi, pi]; adding 2 pi to negative ones maps them into [0, 2 pi).
    auto angleOf = [](const double* row) {
        const double t = std::atan2(row[1], row[0]);
        return t < 0.0 ? t + 2.0 * kSectionPi : t;
    };
    // Angle from one row to another, counter-clockwise.
    auto turn = [&](const double* from, const double* to) {
        const double t = angleOf(to) - angleOf(from);
        return t < 0.0 ? t + 2.0 * kSectionPi : t;
    };
    // The second pair makes the first side run through the profile's seam at parameter 0.
    for (auto [a, b] : {std::pair{0.3 * P, 0.8 * P}, std::pair{0.8 * P, 0.3 * P}}) {
        CCurveDistribution d(&profile);
        d.UseBuiltIn(112);
        ASSERT_TRUE(d.Distribute(a, b));
        const CMatrix& rows = *d.GetPoints();
        const std::vector<double>& f = d.GetFractions();
        double pa[2], pb[2];
        profile.Evaluate(pa, a, nullptr, nullptr);
        profile.Evaluate(pb, b, nullptr, nullptr);
        EXPECT_NEAR(pa[0], rows[0][0], 1e-12);
        EXPECT_NEAR(pb[0], rows[56][0], 1e-12);
        // The profile's parameter is not an angle, so the first side is measured as the turn from
        // row 0 to row 56, and the stations are checked as fractions of angle, within 1e-5.
        const double side1 = turn(rows[0], rows[56]), side2 = 2.0 * kSectionPi - side1;
        for (int i = 1; i < 56; ++i) {
            EXPECT_NEAR(f[i] * side1, turn(rows[0], rows[i]), 1e-5) << a << " " << i;
            EXPECT_NEAR((1.0 - f[56 - i]) * side2, turn(rows[56], rows[56 + i]), 1e-5)
                << a << " " << i;
            EXPECT_NEAR(r, std::hypot(rows[i][0], rows[i][1]), 1e-6);
        }
    }
}

}  // namespace curve_distribution_test
