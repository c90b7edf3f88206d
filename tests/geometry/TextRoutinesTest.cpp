#include <gtest/gtest.h>

#include <string>

#include "geometry/Settings.h"
#include "geometry/TextRoutines.h"

namespace text_routines_test {

TEST(AngleTextTest, DegreesMinutesSeconds)
{
    const struct {
        double degrees;
        const char* text;
    } cases[] = {
        {1.5, "+1:30:00"},        {-0.25, "-0:15:00"},  {0.0, "+0:00:00"},
        {10.999999, "+11:00:00"}, {-12.5125, "-12:30:45"}, {359.9997, "+359:59:59"}, {359.9999, "+360:00:00"},
        {0.0001388, "+0:00:00"},  {0.000139, "+0:00:01"},  {45.0 + 59.0 / 60 + 59.6 / 3600, "+46:00:00"},
    };
    for (const auto& c : cases) {
        std::string out = "old";
        FormatAngleDMS(c.degrees, out);
        EXPECT_EQ(out, c.text) << c.degrees;
    }
}

TEST(FontSizeTest, CapFromTheSettings)
{
    SetSettingDouble("Sorvi", "MaxHeight", 0.2);
    SetSettingInt("Sorvi", "FontUnits", 0);
    const struct {
        int height, width, capped_height, capped_width;
    } cases[] = {
        {30, 20, 19, 13}, // above the cap
        {12, 8, 12, 8},   // below it
        {0, 20, 19, 13},  // no height, too wide
        {0, 10, 0, 10},   // no height, narrow enough
        {19, 40, 19, 40}, // exactly the cap height stays
        {-3, 14, 19, 13},
    };
    for (const auto& c : cases) {
        int h = c.height, w = c.width;
        GetFontSize(96, 96, h, w);
        EXPECT_EQ(h, c.capped_height) << c.height << "," << c.width;
        EXPECT_EQ(w, c.capped_width) << c.height << "," << c.width;
    }

    // Millimetres: 5 mm on 96 pixels per inch is 18.9 pixels high.
    SetSettingDouble("Sorvi", "MaxHeight", 5.0);
    SetSettingInt("Sorvi", "FontUnits", 1);
    int h = 100, w = 100;
    GetFontSize(96, 96, h, w);
    EXPECT_EQ(h, 19);
    EXPECT_EQ(w, 13);

    // Horizontal and vertical densities are kept apart.
    SetSettingDouble("Sorvi", "MaxHeight", 0.5);
    SetSettingInt("Sorvi", "FontUnits", 0);
    h = 400, w = 1;
    GetFontSize(300, 600, h, w);
    EXPECT_EQ(h, 300);
    EXPECT_EQ(w, 100);

    SetSettingDouble("Sorvi", "MaxHeight", 0.2);
    SetSettingInt("Sorvi", "FontUnits", 0);
}

TEST(HexTextTest, EncodeAndDecode)
{
    std::string out = "old";
    EXPECT_TRUE(HexEncode("abc", out));
    EXPECT_EQ(out, "616263");
    std::string back = "old";
    EXPECT_TRUE(HexDecode(out, back));
    EXPECT_EQ(back, "abc");

    EXPECT_TRUE(HexEncode("", out));
    EXPECT_EQ(out, "");
    back = "old";
    EXPECT_TRUE(HexDecode("", back));
    EXPECT_EQ(back, "");

    EXPECT_FALSE(HexDecode("61zz", back));
    EXPECT_EQ(back, "a");
    EXPECT_FALSE(HexDecode("zz61", back));
    EXPECT_EQ(back, "");

    // Upper-case digits are read; an odd end is one digit; "6z" reads as 6.
    EXPECT_TRUE(HexDecode("4A6", back));
    EXPECT_EQ(back, std::string("J\x06"));
    EXPECT_TRUE(HexDecode("6z", back));
    EXPECT_EQ(back, std::string("\x06"));

    // Control characters and the space take two digits like any other.
    EXPECT_TRUE(HexEncode(std::string("\t \x7f", 3), out));
    EXPECT_EQ(out, "09207f");
}

TEST(HexTextTest, CharactersUpToFFKeepTheTwoDigitForm)
{
    std::string out, back;
    // "pässi" in UTF-8: a-umlaut is U+00E4, stored as the two digits e4.
    EXPECT_TRUE(HexEncode("p\xc3\xa4ssi", out));
    EXPECT_EQ(out, "70e4737369");
    EXPECT_TRUE(HexDecode(out, back));
    EXPECT_EQ(back, "p\xc3\xa4ssi");
    EXPECT_TRUE(HexDecode("ff", back));
    EXPECT_EQ(back, "\xc3\xbf");

    // A Latin-1 byte that is not UTF-8 counts as its own character.
    EXPECT_TRUE(HexEncode("\xe4x", out));
    EXPECT_EQ(out, "e478");

    // Above U+00FF the code units take more digits (and do not come back unchanged).
    EXPECT_TRUE(HexEncode("\xe2\x82\xac", out)); // euro sign U+20AC
    EXPECT_EQ(out, "20ac");
    EXPECT_TRUE(HexEncode("\xf0\x9f\x98\x80", out)); // U+1F600, a surrogate pair
    EXPECT_EQ(out, "d83dde00");
}

}  // namespace text_routines_test
