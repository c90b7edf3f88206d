#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>

#include "platform/NumberText.h"

namespace number_text_test {

TEST(NumberText, ScanIntFollowsPercentD)
{
    struct Case { const char* text; bool ok; int value; };
    const Case cases[] = {
        {"42", true, 42},      {"  -7 rest", true, -7}, {"+3", true, 3},   {"12abc", true, 12},
        {"", false, 0},        {"abc", false, 0},       {"-", false, 0},   {"+-5", false, 0},
        {"99999999999", false, 0},
    };
    for (const Case& c : cases) {
        int v = 0;
        EXPECT_EQ(ScanInt(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

TEST(NumberText, ScanDoubleFollowsPercentLfAndRefusesNonFinite)
{
    struct Case { const char* text; bool ok; double value; };
    const Case cases[] = {
        {"1.5mm", true, 1.5},  {" 2.5", true, 2.5},  {"-.25", true, -0.25}, {"1e3", true, 1000.0},
        {"+4", true, 4.0},     {"7.", true, 7.0},    {"abc", false, 0},     {"", false, 0},
        {"inf", false, 0},     {"-nan", false, 0},   {"1e999", false, 0},   {"0x10", true, 0.0},
    };
    for (const Case& c : cases) {
        double v = -1;
        EXPECT_EQ(ScanDouble(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
    }
}

TEST(NumberText, FormattingIgnoresTheProcessLocale)
{
    // A locale with a decimal comma must not change what is written or read.
    const char* set = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_EQ(FormatText("%g %.3f %d", 0.001, 1.5, 7), "0.001 1.500 7");
    double v = 0;
    EXPECT_TRUE(ScanDouble("2.75", v));
    EXPECT_DOUBLE_EQ(v, 2.75);
    if (set)
        std::setlocale(LC_NUMERIC, "C");
}

TEST(NumberText, LongTextsAreNotCut)
{
    std::string word(1000, 'x');
    EXPECT_EQ(FormatText("%s\n", word.c_str()).size(), 1001u);
}

// A value written whole ends at white space; a number with a tail is not read in part.
TEST(NumberText, WholeNumbersEndAtWhiteSpace)
{
    struct Case { const char* text; NumberScan scan; double value; };
    const Case cases[] = {
        {" 0.5 ", NumberScan::kWhole, 0.5},  {"-2\t9", NumberScan::kWhole, -2.0}, {"1,5", NumberScan::kTail, 0},
        {"0;5", NumberScan::kTail, 0},        {"0.5.3", NumberScan::kTail, 0},     {"0.5mm", NumberScan::kTail, 0},
        {"1e999", NumberScan::kNone, 0},      {"nan", NumberScan::kNone, 0},       {"", NumberScan::kNone, 0},
    };
    for (const Case& c : cases) {
        double v = -1;
        EXPECT_EQ(ScanWholeDouble(c.text, v), c.scan) << c.text;
        EXPECT_EQ(v, c.scan == NumberScan::kWhole ? c.value : -1) << c.text;
    }
    int i = -1;
    EXPECT_EQ(ScanWholeInt("2.5", i), NumberScan::kTail);
    EXPECT_EQ(i, -1);
    CTextScanner s("7 8,5");
    EXPECT_EQ(s.NextWholeInt(i), NumberScan::kWhole);
    EXPECT_EQ(s.NextWholeInt(i), NumberScan::kTail);
    EXPECT_EQ(i, 7);
    EXPECT_EQ(s.Rest(), "8,5");  // a tail is not read past

    // A field holds its number alone: a second word after a blank is a tail too.
    double d = -1;
    EXPECT_EQ(ScanFieldDouble(" 0.05\t", d), NumberScan::kWhole);
    EXPECT_EQ(d, 0.05);
    for (const char* text : {"0.05 mm", "1 2", "0,05", "5x"})
        EXPECT_EQ(ScanFieldDouble(text, d), NumberScan::kTail) << text;
    EXPECT_EQ(ScanFieldDouble("abc", d), NumberScan::kNone);
    EXPECT_EQ(ScanFieldInt("1 x", i), NumberScan::kTail);
    EXPECT_EQ(ScanFieldInt(" 12 ", i), NumberScan::kWhole);
    EXPECT_EQ(i, 12);
    EXPECT_EQ(d, 0.05);  // values left alone unless whole
}

TEST(NumberText, ScannerReadsSuccessiveValues)
{
    CTextScanner s("  3 4.5 WORD tail of line ");
    int i = 0;
    double d = 0;
    std::string w;
    ASSERT_TRUE(s.NextInt(i));
    ASSERT_TRUE(s.NextDouble(d));
    ASSERT_TRUE(s.NextWord(w));
    EXPECT_EQ(i, 3);
    EXPECT_DOUBLE_EQ(d, 4.5);
    EXPECT_EQ(w, "WORD");
    EXPECT_EQ(s.Rest(), "tail of line ");
    EXPECT_FALSE(s.NextInt(i));
    EXPECT_EQ(i, 3);  // a failed read leaves the value alone
}

TEST(NumberText, UnderflowReadsAsZeroOverflowIsRefused)
{
    // As "%lf" reads them: a value too small for a double is 0, one too large no number.
    double v = -1;
    EXPECT_TRUE(ScanDouble("1e-400", v));
    EXPECT_EQ(v, 0.0);
    v = -1;
    EXPECT_TRUE(ScanDouble("-1e-400 mm", v));
    EXPECT_EQ(v, 0.0);
    CTextScanner s("1e-999 7");
    int i = 0;
    EXPECT_TRUE(s.NextDouble(v));
    EXPECT_TRUE(s.NextInt(i));
    EXPECT_EQ(i, 7);
    v = -1;
    EXPECT_FALSE(ScanDouble("1e400", v));
    EXPECT_FALSE(ScanDouble("-1e400", v));
    EXPECT_EQ(v, -1.0);
}

// Point lines hold short decimals: every one must read as strtod reads it, to
// the last bit, and end where strtod ends, whatever its digits and point.
TEST(NumberText, DecimalsReadAsStrtodReadsThem)
{
    std::mt19937_64 random(2081);
    std::uniform_int_distribution<int> length(1, 18), digit(0, 9), coin(0, 3);
    int differing = 0;
    for (int k = 0; k < 100000; ++k) {
        std::string number = coin(random) == 0 ? "-" : "";
        const int n = length(random);
        const int point = std::uniform_int_distribution<int>(-1, n)(random);
        for (int i = 0; i < n; ++i) {
            if (i == point)
                number += '.';
            number += static_cast<char>('0' + digit(random));
        }
        if (point == n)
            number += '.';
        if (coin(random) == 1)
            number += "e-3";
        const double expected = std::strtod(number.c_str(), nullptr);
        double v = 0.0;
        const std::string line = number + " x";
        CTextScanner scan(line);
        const bool same = scan.NextDouble(v) && std::memcmp(&v, &expected, sizeof v) == 0 && scan.Rest() == "x";
        differing += !same;
        if (!same && differing < 5)
            ADD_FAILURE() << number << " read as " << v << " against " << expected;
    }
    EXPECT_EQ(differing, 0);
}

// The trace lines made with it must be the bytes "%f" gave: halfway cases,
// signs of zero, the largest values and what is not finite among them.
TEST(NumberText, AppendFixedWritesWhatPrintfWrites)
{
    const double values[] = {0.0, -0.0, 1.0, -1.5, 0.0000005, 0.0000015, 0.0000025, -0.0000005, 2.5e-7, 1e-300,
                             4.9e-324, 123456.7890125, -28.1254999999, 0.1 + 0.2, 1e15 + 0.3, 9.999999999e9,
                             1e22, -1.7976931348623157e308, std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
                             -std::numeric_limits<double>::quiet_NaN(),
                             // exact ties of the sixth decimal: to even, both ways
                             0.0078125, 0.0234375, -0.0234375, 1.0000005 - 1.0 + 1.0, 9007199254740991.0,
                             9007199254740993.0, 18446744073709.551, 1e-15, -1e-7};
    for (const double value : values) {
        std::string text = "x ";
        AppendFixed(text, value);
        EXPECT_EQ(text, FormatText("x %f", value)) << value;
    }
    // Values of every scale the point lines hold and beyond, from a fixed seed.
    std::mt19937_64 random(81);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-60, 70);
    int differing = 0;
    for (int k = 0; k < 200000; ++k) {
        const double value = std::ldexp(mantissa(random), exponent(random));
        std::string text;
        AppendFixed(text, value);
        differing += text != FormatText("%f", value);
    }
    EXPECT_EQ(differing, 0);
}

}  // namespace number_text_test
