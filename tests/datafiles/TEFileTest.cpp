/*
 * Tests how CTEFile converts fixed-column TE card files into tolerance-file text, and how
 * CToleranceFile opens such cards. SampleCards builds a sample blade card by card through Card,
 * and Join writes the cards with CRLF ends. Convert runs CTEFile from the written file to a fresh
 * output path and returns the error text. Most tests edit one card of the sample, convert it and
 * compare the output or the error with expected lines or with messages built by FormatMessage.
 * With plot data off, index 0 is the title, indices 1 to 3 are header records 2 to 4, and each
 * section then takes three cards.
 */
#include "datafiles/TEFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <utility>
#include <vector>

#include "TestFiles.h"
#include "datafiles/ToleranceFile.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"

namespace tefile_test {

namespace {

// One fixed-column card: fields are placed at 1-based columns, blanks between.
class Card {
public:
    Card() = default;
    explicit Card(std::string text) : m_text(std::move(text)) {}
    // Overwrites the text from 1-based column first and pads with blanks when the card is shorter;
    // for example, Put(77, "IN-P") on a 21-character card first widens it to 80 characters.
    Card& Put(int first, const std::string& text)
    {
        size_t at = static_cast<size_t>(first - 1);
        if (m_text.size() < at + text.size())
            m_text.resize(at + text.size(), ' ');
        m_text.replace(at, text.size(), text);
        return *this;
    }
    // Numbers are right-aligned in their columns.
    Card& Real(int first, int last, double value)
    {
        // The field width is last - first + 1, so Real(31, 40, 12.5) writes "   12.5000", ten
        // characters that end at column 40.
        return Put(first, FormatText("%*.4f", last - first + 1, value));
    }
    // Same alignment for integers: Int(56, 60, 1) writes "    1" so the digit lands in column 60.
    Card& Int(int first, int last, int value) { return Put(first, FormatText("%*d", last - first + 1, value)); }
    // Lets a Card be pushed straight into a vector of strings or passed wherever a string is
    // expected.
    operator std::string() const { return m_text; }

private:
    std::string m_text;
};

// form, contour and stack fill columns 11-40 of section record 1 and radius fills 41-80 of it;
// limits fill all eight fields of record 2; twist and rec3 fill record 3.
struct SectionCards {
    std::string name;
    std::string code;
    double form, contour, stack;
    std::array<double, 4> radius;  // LE minus, LE plus, TE minus, TE plus
    std::array<double, 8> limits;  // TE thickness, LE thickness, max thickness, chord: low, high
    std::array<int, 4> twist;      // degrees, minutes, degrees, minutes
    std::array<double, 4> rec3;    // LE position low, high; section LE and TE offsets
};

const SectionCards kSections[] = {
    {"S2", "", -0.003, 0.004, 0.006, {-0.001, 0.002, -0.0015, 0.0025},
     {0.01, 0.02, 0.03, 0.04, 0.25, 0.26, 1.49, 1.51}, {10, 0, 12, 0}, {-0.005, 0.005, 0.031, 0.021}},
    {"S1", "I", 0.002, 0.005, 0.008, {-0.002, 0.003, -0.0025, 0.0035},
     {0.011, 0.021, 0.031, 0.041, 0.3, 0.32, 1.6, 1.62}, {-5, 30, 4, 15}, {-0.006, 0.006, 0.032, 0.022}},
};

// Builds a whole TE file: a title with the unit in columns 77-80, header record 2 with three
// names, root angle 12.5 and the plot flag, header record 3 with the offsets, the optional record
// 3a, and header record 4 with count 2 and bow widths 0.04 and 0.05. Records 1 to 3 follow for
// each section, plus a record 4 when plotData is set.
std::vector<std::string> SampleCards(bool plotData, const std::string& unit = "IN-P")
{
    std::vector<std::string> cards;
    cards.push_back(Card().Put(1, "CARDS OF A TEST BLADE").Put(77, unit));
    cards.push_back(Card()
                        .Put(1, "S1")
                        .Put(11, "S3")
                        .Put(21, "S2")
                        .Real(31, 40, 12.5)
                        .Real(41, 50, 1)
                        .Int(51, 55, 3)
                        .Int(56, 60, plotData ? 1 : 0)
                        .Put(61, "REMARK")
                        .Real(71, 80, 7));
    // Header record 3 holds five values in columns 1-50, then 0.02 in 51-60 and 0.03 in 61-70,
    // which come out as TE_OFFSET and LE_OFFSET.
    Card h3;
    for (int i = 0; i < 5; ++i)
        h3.Real(10 * i + 1, 10 * i + 10, i + 1);
    cards.push_back(h3.Real(51, 60, 0.02).Real(61, 70, 0.03));
    // Record 3a of eighteen 4-column integers exists only with plot data.
    if (plotData) {
        Card h3a;
        for (int i = 0; i < 18; ++i)
            h3a.Int(4 * i + 1, 4 * i + 4, i);
        cards.push_back(h3a);
    }
    // Header record 4: section count 2 in columns 1-5, a 0 in 6-10, bow widths 0.04 and 0.05 in
    // 11-30, and two words from column 41.
    cards.push_back(
        Card().Int(1, 5, 2).Int(6, 10, 0).Real(11, 20, 0.04).Real(21, 30, 0.05).Put(41, "LEFT").Put(51, "RIGHT"));
    for (const SectionCards& s : kSections) {
        Card r1;
        r1.Put(1, s.name).Put(10, s.code).Real(11, 20, s.form).Real(21, 30, s.contour).Real(31, 40, s.stack);
        for (int i = 0; i < 4; ++i)
            r1.Real(41 + 10 * i, 50 + 10 * i, s.radius[i]);
        cards.push_back(r1);
        Card r2;
        for (int i = 0; i < 8; ++i)
            r2.Real(1 + 10 * i, 10 + 10 * i, s.limits[i]);
        cards.push_back(r2);
        Card r3;
        // Two twist angles, each with degrees in 4 columns and minutes in 3; S1's -5 30 and 4 15
        // give -5.5 and 4.25 degrees.
        r3.Int(1, 4, s.twist[0]).Int(5, 7, s.twist[1]).Int(11, 14, s.twist[2]).Int(15, 17, s.twist[3]);
        for (int i = 0; i < 4; ++i)
            r3.Real(21 + 10 * i, 30 + 10 * i, s.rec3[i]);
        cards.push_back(r3);
        // Section record 4 is not read, so any text serves.
        if (plotData)
            cards.push_back("PLOT DATA, NOT READ");
    }
    return cards;
}

// Every card, the last one included, ends with CRLF, so each conversion is run on CRLF line ends.
std::string Join(const std::vector<std::string>& cards)
{
    std::string text;
    for (const std::string& c : cards)
        text += c + "\r\n";
    return text;
}

// Converts the cards; returns the error text, the output in *output.
std::string Convert(const std::vector<std::string>& cards, const std::string& options, std::string* output = nullptr)
{
    std::string te = WriteTestFile("card.te", Join(cards));
    std::string tol = TestPath("card.out");
    // Removing the old output first means a failed conversion shows up as an empty output instead
    // of an earlier test's file.
    std::remove(tol.c_str());
    // The constructor does the whole conversion; its error text, empty on success, is read
    // afterwards.
    CTEFile file(te, tol, options, "");
    if (output)
        *output = ReadTestFile(tol);
    return file.GetErrorText();
}

// Variant 0 output with plot data. Symmetric limits are halves or magnitudes of card values: S2's
// STACKX ±0.003 is half its stack 0.006, and TWIST ±1 is half of 12 - 10 degrees. CVCONT 0 to
// 0.004 takes the contour, and the thickness, chord and LEPOS rows copy the record 2 and record 3
// limits.
const char* kVariant0 =
    "MIRVANE\n"
    "UNITS IN\n"
    "REFSECT S1\n"
    "ROOTSECT S1\n"
    "TIPSECT S3\n"
    "ROOTANGSECT S2\n"
    "LE_OFFSET 0.03000\n"
    "TE_OFFSET 0.02000\n"
    "LE_CHANGE 0.03000\n"
    "TE_CHANGE 0.02000\n"
    "ROOTANG 12.50000\n"
    "NUM_SECT 2\n"
    "\nSECTION S2 \n\n"
    "SETSPEC\n\n"
    "BOWX -0.00300 0.00300\n"
    "BOWY -0.00300 0.00300\n"
    "STACKX -0.00300 0.00300\n"
    "STACKY -0.00300 0.00300\n"
    "LETHCK 0.03000 0.04000\n"
    "TETHCK 0.01000 0.02000\n"
    "MAXTHK 0.25000 0.26000\n"
    "CHORD 1.49000 1.51000\n"
    "TWIST -1.00000 1.00000\n"
    "CVCONT 0.00000 0.00400\n"
    "CCCONT 0.00000 0.00400\n"
    "LECONT 0.00000 0.00400\n"
    "TECONT 0.00000 0.00400\n"
    "LEPOS -0.00500 0.00500\n"
    "\nSETTOL\n\n"
    "LERAD -0.00100 0.00200\n"
    "TERAD -0.00150 0.00250\n"
    "\nSECTION S1 I\n\n"
    "SETSPEC\n\n"
    "BOWX -0.02000 0.02000\n"  // named like name 1: the first bow width of header record 4
    "BOWY -0.02000 0.02000\n"
    "STACKX -0.00400 0.00400\n"
    "STACKY -0.00400 0.00400\n"
    "LETHCK 0.03100 0.04100\n"
    "TETHCK 0.01100 0.02100\n"
    "MAXTHK 0.30000 0.32000\n"
    "CHORD 1.60000 1.62000\n"
    "TWIST -4.87500 4.87500\n"  // t1 = -5.5, t2 = 4.25
    "CVCONT 0.00000 0.00500\n"
    "CCCONT 0.00000 0.00500\n"
    "LECONT 0.00000 0.00500\n"
    "TECONT 0.00000 0.00500\n"
    "LEPOS -0.00600 0.00600\n"
    "\nSETTOL\n\n"
    "LERAD -0.00200 0.00300\n"
    "TERAD -0.00250 0.00350\n";

// The sample with plot data and no options is converted as variant 0.
TEST(TEFile, ConvertsTheCardsIntoToleranceLines)
{
    std::string out;
    EXPECT_EQ(Convert(SampleCards(true), "", &out), "");
    EXPECT_EQ(out, kVariant0);
}

// Cuts one section's text from its "\nSECTION name" line up to the next such line or the end, so
// the checks see only that section's lines.
std::string Block(const std::string& out, const std::string& section)
{
    size_t at = out.find("\nSECTION " + section);
    size_t end = out.find("\nSECTION ", at + 1);
    return out.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// Options are matched in any letter case anywhere in the text: RV1, RV2, QX1 and QX2 give variants
// 1 to 4, anything else gives 0. When several appear, these cases show RV winning over QX and RV1
// over RV2.
TEST(TEFile, Variants)
{
    struct Case {
        const char* options;
        int variant;
    };
    const Case cases[] = {{"", 0},        {"PART.FLV", 0},   {"rv1.flv", 1},  {"XRV2", 2},
                          {"qx1", 3},     {"A_QX2_B", 4},    {"QX1RV2", 2},   {"RV1 RV2", 1}};
    for (const Case& c : cases)
        EXPECT_EQ(CTEFile::GetVariant(c.options), c.variant) << c.options;

    std::string out;
    // Variant 1 writes the two twist angles themselves as TWIST and RELTWIST, puts MINFORM and
    // MAXFORM in place of the contour rows, and writes no offsets in a section.
    ASSERT_EQ(Convert(SampleCards(false), "RV1", &out), "");
    std::string s2 = Block(out, "S2");
    EXPECT_NE(s2.find("TWIST 10.00000 12.00000\nRELTWIST 10.00000 12.00000\n"), std::string::npos) << s2;
    EXPECT_NE(s2.find("MINFORM -0.00300 0.00400\nMAXFORM -0.00300 0.00400\nLECONT"), std::string::npos) << s2;
    EXPECT_EQ(s2.find("CVCONT"), std::string::npos);
    EXPECT_EQ(s2.find("LE_OFFSET"), std::string::npos);
    // S1's form 0.002 comes out as -0.002, so the lower form limit is minus the form's magnitude
    // and the upper limit is the contour 0.005.
    std::string s1 = Block(out, "S1");
    EXPECT_NE(s1.find("MINFORM -0.00200 0.00500\n"), std::string::npos) << s1;  // -|f|

    // Variant 4 opens each section with that section's own offsets from record 3 (LE 0.031, TE
    // 0.021), repeated as the changes, and keeps the contour rows instead of writing MINFORM.
    ASSERT_EQ(Convert(SampleCards(false), "part_qx2", &out), "");
    s2 = Block(out, "S2");
    EXPECT_NE(s2.find("\nSECTION S2 \n\nLE_OFFSET 0.03100\nTE_OFFSET 0.02100\nLE_CHANGE 0.03100\n"
                      "TE_CHANGE 0.02100\n\nSETSPEC\n\n"),
              std::string::npos)
        << s2;
    EXPECT_NE(s2.find("TWIST 10.00000 12.00000\nRELTWIST 10.00000 12.00000\nCVCONT 0.00000 0.00400\n"
                      "CCCONT 0.00000 0.00400\n"),
              std::string::npos)
        << s2;
    EXPECT_EQ(s2.find("MINFORM"), std::string::npos);
}

TEST(TEFile, PlotDataFlag)
{
    // Without plot data: no header record 3a, no section record 4, no MIRVANE line.
    std::string out;
    ASSERT_EQ(Convert(SampleCards(false), "", &out), "");
    // The only difference the plot flag makes to the output is the MIRVANE line.
    EXPECT_EQ(out, std::string(kVariant0).substr(std::string("MIRVANE\n").size()));

    // A header record 2 that ends at column 50 defaults the flag to 1: record 3a is expected.
    std::vector<std::string> cards = SampleCards(true);
    cards[1].resize(50);
    ASSERT_EQ(Convert(cards, "", &out), "");
    // MIRVANE at the start shows the flag was taken as 1 and record 3a was read.
    EXPECT_EQ(out.rfind("MIRVANE\nUNITS IN\n", 0), 0u);

    cards = SampleCards(false);
    cards[1].resize(50);
    std::string error = Convert(cards, "", &out);  // record 4 is read as record 3a
    // Count 2 is right-aligned in columns 1-5, so columns 1-4 of that card, read as the first
    // integer of record 3a, hold only blanks.
    EXPECT_EQ(error.rfind(FormatMessage(10154, {"1", "4", "    "}), 0), 0u) << error;
    // A failed conversion writes no output.
    EXPECT_TRUE(out.empty());
}

TEST(TEFile, NamesAndUnit)
{
    std::vector<std::string> cards = SampleCards(false, "MM");
    // The third header name changes from S2, and the output then loses its ROOTANGSECT line while
    // keeping the other names.
    cards[1] = Card(cards[1]).Put(21, "BRCP    ");
    std::string out;
    ASSERT_EQ(Convert(cards, "", &out), "");
    EXPECT_EQ(out.find("ROOTANGSECT"), std::string::npos);
    // Unit MM on the title card gives UNITS MM, and no MIRVANE line appears because plot data is
    // off.
    EXPECT_EQ(out.rfind("UNITS MM\nREFSECT S1\nROOTSECT S1\nTIPSECT S3\nLE_OFFSET", 0), 0u) << out;

    // The bow-width names compare exactly: a section "s1" is neither name.
    cards = SampleCards(false);
    cards[1] = Card(cards[1]).Put(1, "s1");
    ASSERT_EQ(Convert(cards, "", &out), "");
    // Without a match, S1's bow is half its stack, 0.008 / 2 = 0.004, rather than half the
    // header's first bow width, 0.04 / 2 = 0.02.
    EXPECT_NE(Block(out, "S1").find("BOWX -0.00400 0.00400\n"), std::string::npos);
}

TEST(TEFile, TwistSign)
{
    struct Case {
        const char* degrees;  // columns 1-4
        const char* minutes;  // columns 5-7
        double angle;
    };
    // Minutes take the sign of the degrees field, even of "-0", and a negative minutes field is
    // subtracted: -5 30 is -5.5, -0 30 is -0.5, and 5 -30 is 4.5.
    const Case cases[] = {{"  -5", " 30", -5.5}, {"  -0", " 30", -0.5}, {"   5", "-30", 4.5},
                          {"   5", " 30", 5.5},  {"  -5", "  0", -5.0}};
    for (const Case& c : cases) {
        std::vector<std::string> cards = SampleCards(false);
        // cards[6] is S2's record 3. The second angle is set to 0 0, so variant 1 writes the first
        // angle followed by 0.00000.
        cards[6] = Card(cards[6]).Put(1, c.degrees).Put(5, c.minutes).Put(11, "   0").Put(15, "  0");
        std::string out;
        ASSERT_EQ(Convert(cards, "RV1", &out), "") << c.degrees;
        std::string expected = FormatText("TWIST %.5f 0.00000\n", c.angle);
        EXPECT_NE(Block(out, "S2").find(expected), std::string::npos) << c.degrees << c.minutes << "\n" << out;
    }
}

TEST(TEFile, FieldReading)
{
    // The field readers take 0-based, inclusive first and last columns.
    CTEFile te(TestPath("none.te"), TestPath("none.tol"), "", "");  // fields only
    const std::string record = "  12  x  3.5    ";
    int i = 0;
    double d = 0;
    std::string t;

    // Columns 0-3 hold "  12", and the leading blanks are skipped.
    EXPECT_TRUE(te.GetIntField(record, 0, 3, i, -1));
    EXPECT_EQ(i, 12);
    EXPECT_TRUE(te.GetRealField(record, 8, 12, d, -1.0));
    EXPECT_EQ(d, 3.5);
    EXPECT_TRUE(te.GetRealField(record, 0, 2, d, -1.0));  // "  1": at most the field's columns
    EXPECT_EQ(d, 1);

    // Optional fields take their default when missing or unreadable.
    EXPECT_TRUE(te.GetIntField(record, 4, 7, i, 1));
    EXPECT_EQ(i, 1);
    EXPECT_TRUE(te.GetIntField(record, 30, 34, i, 0));
    EXPECT_EQ(i, 0);
    EXPECT_TRUE(te.GetRealField(record, 40, 49, d, 0.0));
    EXPECT_EQ(d, 0);

    // Required fields: messages with columns counted from 1.
    EXPECT_FALSE(te.GetIntField(record, 4, 7, i, -1));
    EXPECT_EQ(i, -1);
    EXPECT_EQ(te.GetErrorText(), FormatMessage(10154, {"5", "8", "  x "}));
    // A blank field inside the record gets the message that carries the field text; a field past
    // the end gets the one with columns only.
    EXPECT_FALSE(te.GetRealField(record, 13, 15, d, -1.0));
    EXPECT_EQ(te.GetErrorText(), FormatMessage(10152, {"14", "16", "   "}));
    EXPECT_FALSE(te.GetIntField(record, 16, 20, i, -1));  // the record has 16 characters
    EXPECT_EQ(te.GetErrorText(), FormatMessage(10153, {"17", "21"}));
    EXPECT_FALSE(te.GetRealField(record, 20, 29, d, -1.0));
    EXPECT_EQ(te.GetErrorText(), FormatMessage(10151, {"21", "30"}));
    EXPECT_FALSE(te.GetIntField(record, 5, 4, i, 0));  // an empty range

    // The forms a field is written in: exponents, a leading sign or dot, a trailing dot, tabs.
    const std::pair<const char*, double> forms[] = {
        {" 1.25E+01 ", 12.5}, {"  +12.  ", 12}, {"   .5", 0.5}, {"\t-3\t", -3}, {"1e-3", 0.001}};
    // Each text is read over columns 0-9 although most are shorter, since only a field that starts
    // past the end counts as missing.
    for (const auto& [text, value] : forms) {
        EXPECT_TRUE(te.GetRealField(text, 0, 9, d, -1.0)) << text;
        EXPECT_EQ(d, value) << text;
    }

    // Text fields are trimmed. A field past the end takes the default and still succeeds, and a
    // blank field gives an empty text.
    EXPECT_TRUE(te.GetTextField(record, 4, 7, t, "dflt"));
    EXPECT_EQ(t, "x");
    EXPECT_TRUE(te.GetTextField(record, 16, 20, t, "dflt"));
    EXPECT_EQ(t, "dflt");
    EXPECT_TRUE(te.GetTextField(record, 12, 40, t, ""));
    EXPECT_EQ(t, "");
}

TEST(TEFile, ReadingErrors)
{
    // Every reading error is followed by a line giving the file and how many cards had been read,
    // the failing card included.
    auto records = [](size_t n) { return FormatMessage(10070, {std::to_string(n), TestPath("card.te")}); };
    const std::string te = TestPath("card.te");

    // An empty file gets its own message and a card count of zero.
    EXPECT_EQ(Convert({}, ""), FormatMessage(10090, {te}) + "\n" + records(0));

    std::vector<std::string> cards = SampleCards(true);
    cards.pop_back();  // the last section record 4
    // When the last section's record 4 is missing, the file ends early after all the other cards
    // were read.
    EXPECT_EQ(Convert(cards, ""), FormatMessage(10127, {te}) + "\n" + records(cards.size()));

    cards = SampleCards(false);
    cards[4] = "S2       I";  // section record 1 ends at column 10
    EXPECT_EQ(Convert(cards, ""), FormatMessage(10151, {"11", "20"}) + "\n" + records(5));
    cards[4] = "S2";
    EXPECT_EQ(Convert(cards, ""), FormatMessage(10151, {"11", "20"}) + "\n" + records(5));

    cards = SampleCards(false);
    cards[6] = Card(cards[6]).Put(21, "    abc   ");
    // cards[6] is S2's record 3. Columns 21-30 hold its first LE position limit, and letters there
    // are reported with the raw field text.
    EXPECT_EQ(Convert(cards, ""), FormatMessage(10152, {"21", "30", "    abc   "}) + "\n" + records(7));

    cards = SampleCards(false);
    cards[2].resize(60);  // no leading-edge offset
    std::string out = "unchanged";
    // Columns 61-70 of header record 3 hold the LE offset.
    EXPECT_EQ(Convert(cards, "", &out), FormatMessage(10151, {"61", "70"}) + "\n" + records(3));
    EXPECT_TRUE(out.empty());  // nothing written
}

// Cards that would give a tolerance file its own reader refuses are refused here, and
// so is every field, required or not, that holds a number with a tail: it is never
// taken as its leading digits nor passed over for its default.
TEST(TEFile, RefusesWhatTheToleranceReaderWouldRefuse)
{
    const std::string te = TestPath("card.te");
    // Builds the tolerance reader's own value error, using the TE file as the file and the card's
    // 1-based number as the line, followed by the card count.
    auto refused = [&](int line, const char* keyword, const char* value, int records) {
        return FormatMessage(10000, {te, std::to_string(line)}) + " " + keyword + " (" + value + ")\n" +
               FormatMessage(10070, {std::to_string(records), te});
    };
    // Builds the message for a number with trailing text: card number, 1-based first and last
    // columns, and the trimmed field text.
    auto tail = [&](int line, int first, int last, const char* value) {
        return FormatMessage(11140, {std::to_string(line), std::to_string(first), std::to_string(last), value}) +
               "\n" + FormatMessage(10070, {std::to_string(line), te});
    };
    struct Case {
        int card, column;
        const char* text;
        std::string expected;
    };
    // Blank names, section counts of 0, -2 or 99999, and a blank section name are refused under
    // the tolerance keyword each would become; the line named is the card index plus one.
    const Case cases[] = {
        {1, 1, "        ", refused(2, "REFSECT", "", 2)},
        {1, 11, "        ", refused(2, "TIPSECT", "", 2)},
        {1, 21, "        ", refused(2, "ROOTANGSECT", "", 2)},
        {3, 1, "    0", refused(4, "NUM_SECT", "0", 4)},
        {3, 1, "   -2", refused(4, "NUM_SECT", "-2", 4)},
        {3, 1, "99999", refused(4, "NUM_SECT", "99999", 4)},
        {7, 1, "        ", refused(8, "SECTION", "", 8)},
        // The root angle in the S1 S3 S2 row with a decimal comma, once written as 12.00000.
        {1, 31, "   12,5000", tail(2, 31, 40, "12,5000")},
        {1, 56, "   1x", tail(2, 56, 60, "1x")},              // the plot-data flag, default 1
        {1, 71, "    7.0 IN", tail(2, 71, 80, "7.0 IN")},     // read only, default 0
        {2, 61, "  0.03mm  ", tail(3, 61, 70, "0.03mm")},    // the leading-edge offset
        {3, 1, "  2.0", tail(4, 1, 5, "2.0")},               // the section count
        {3, 11, "0.04;0.05 ", tail(4, 11, 20, "0.04;0.05")},  // a bow width
        {4, 41, "   -0,001 ", tail(5, 41, 50, "-0,001")},    // a radius tolerance
        {5, 71, "  1.49 1.5", tail(6, 71, 80, "1.49 1.5")},  // two numbers in one field
        {6, 1, "  5-", tail(7, 1, 4, "5-")},                 // twist degrees, once read as 5
        {6, 5, "3.5", tail(7, 5, 7, "3.5")},                 // twist minutes
        {6, 41, "  0,031   ", tail(7, 41, 50, "0,031")},     // a section offset, default 0
    };
    for (const Case& c : cases) {
        std::vector<std::string> cards = SampleCards(false);
        // Put overwrites only the given columns, so every other field keeps its sample value.
        cards[c.card] = Card(cards[c.card]).Put(c.column, c.text);
        std::string out = "unchanged";
        EXPECT_EQ(Convert(cards, "", &out), c.expected) << c.card << " " << c.text;
        // No refused case leaves a partly written file.
        EXPECT_TRUE(out.empty());
    }
}

TEST(TEFile, UnwritableOutputIsAnError)
{
    std::string te = WriteTestFile("card.te", Join(SampleCards(false)));
    std::string tol = TestPath("no-such-folder/card.TOL");
    // The output folder does not exist, so the message carries the path and the system's error
    // text.
    CTEFile file(te, tol, "", "");
    EXPECT_EQ(file.GetErrorText(), FormatMessage(10180, {tol, "No such file or directory"}));
}

TEST(TEFile, MissingFile)
{
    CTEFile file(TestPath("absent.te"), TestPath("absent.tol"), "", "");
    EXPECT_EQ(file.GetErrorText(), FormatMessage(10156, {TestPath("absent.te")}));
    // A missing TE file is reported, and no output file is created.
    EXPECT_FALSE(FileExists(TestPath("absent.tol")));
}

// Opening a TE file as a tolerance file converts it beside itself and reads the result.
TEST(TEFile, ToleranceFileReadsTheConversion)
{
    std::string te = WriteTestFile("blade.v1.te", Join(SampleCards(true, "MM")));
    // The TE path gets only its last extension replaced by TOL, and JOB_QX1.FLV selects variant 3.
    CToleranceFile f(te, "JOB_QX1.FLV", "");
    ASSERT_TRUE(f.IsOK()) << f.GetErrorText();
    std::string tol = TestPath("blade.v1.TOL");
    EXPECT_EQ(f.GetPathName(), tol);
    EXPECT_TRUE(FileExists(tol));
    // Unit MM gives a metric file, and the plot flag sets m_plotProgram.
    EXPECT_FALSE(f.m_isInch);
    EXPECT_TRUE(f.m_plotProgram);
    EXPECT_EQ(f.m_refSectName, "S1");
    EXPECT_EQ(f.m_tipSectName, "S3");
    EXPECT_EQ(f.m_rootAngSectName, "S2");
    EXPECT_EQ(f.m_rootAngle, 12.5);
    EXPECT_EQ(f.m_defaultSection.m_leOffset[0], 0.03);
    EXPECT_EQ(f.m_defaultSection.m_teChange, 0.02);
    ASSERT_EQ(f.GetSectionCount(), 2);

    const CToleranceSection& s1 = f.m_sections[1];
    EXPECT_EQ(s1.m_name, "S1");
    EXPECT_TRUE(s1.m_iFlag);
    EXPECT_FALSE(f.m_sections[0].m_iFlag);
    EXPECT_EQ(s1.m_leOffset[0], 0.032);  // QX1: the section's own offsets
    EXPECT_FALSE(s1.m_paramInherited[0]);
    // Index 0 is the bow: S1, as header name 1, takes half the bow width 0.04 as limits of ±0.02.
    const ToleranceRecord& bow = s1.m_tolerances[0];
    EXPECT_EQ(bow.m_type, 1);
    EXPECT_EQ(bow.m_lowerLimit, -0.02);
    EXPECT_EQ(bow.m_upperLimit, 0.02);
    // Under variant 3 the twist limits are the real angles -5 30 and 4 15, where variant 0 writes
    // ±4.875.
    const ToleranceRecord& twist = s1.m_tolerances[43];
    EXPECT_EQ(twist.m_type, 1);
    EXPECT_EQ(twist.m_lowerLimit, -5.5);
    EXPECT_EQ(twist.m_upperLimit, 4.25);
    // Index 36 holds S1's radius columns 41-60 as a tolerance, type 0.
    const ToleranceRecord& lerad = s1.m_tolerances[36];
    EXPECT_EQ(lerad.m_type, 0);
    EXPECT_EQ(lerad.m_minusTol, -0.002);
    EXPECT_EQ(lerad.m_plusTol, 0.003);

    // Written back to the TOL path, never over the TE file.
    std::string cards = ReadTestFile(te);
    ASSERT_TRUE(f.Write());
    EXPECT_EQ(ReadTestFile(te), cards);
    // The written TOL file reads directly, without conversion, and keeps the metric unit.
    CToleranceFile back(tol, "", "");
    EXPECT_TRUE(back.IsOK()) << back.GetErrorText();
    EXPECT_FALSE(back.m_isInch);
}

TEST(TEFile, ToleranceFileTakesTheConversionError)
{
    std::vector<std::string> cards = SampleCards(false);
    cards.resize(3);
    // A TEF extension is converted too; three cards end the file inside the header.
    std::string te = WriteTestFile("short.TEF", Join(cards));
    CToleranceFile f(te, "", "");
    // The object takes over the conversion's error, keeps the TE path, and has no TOL file and no
    // sections.
    EXPECT_EQ(f.GetErrorText(), FormatMessage(10127, {te}) + "\n" + FormatMessage(10070, {"3", te}));
    EXPECT_EQ(f.GetPathName(), te);
    EXPECT_FALSE(FileExists(TestPath("short.TOL")));
    EXPECT_EQ(f.GetSectionCount(), 0);
}

}  // namespace

}  // namespace tefile_test
