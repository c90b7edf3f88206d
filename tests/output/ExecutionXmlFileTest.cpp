// The execution transaction file byte for byte: CR LF line ends, eight decimals,
// the blank before ">" of the trace field, escaped texts, the local time as 100 ns
// intervals since 1601, and nothing written when the file cannot be created.
#include <gtest/gtest.h>

#include "output/ExecutionXmlFile.h"
#include "tests/output/OutputFixtures.h"

namespace execution_xml_file_test {

namespace {

TEST(ExecutionXmlFile, WritesTheTransactionByteForByte)
{
    const std::string path = TestPath("RUN.XML");
    {
        CExecutionXmlFile xml(path);
        ASSERT_TRUE(xml.IsOpen());
        xml.BeginTransaction(outfix::SampleDate());
        xml.WritePartData("BLADE.RPT", "P-100");
        xml.WriteTraceField("Operator", "A & B <x> \"q\"");
        xml.WriteVariable("S1 MAXTHK", 1.5, 1.50000004, 0.005, -0.005);
        xml.EndTransaction();
    }
    EXPECT_EQ(ReadTestFile(path),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\r\n"
              "<ExecutionTransaction DateTime=\"133657002050000000\">\r\n"
              "<PartData SourceFileName=\"BLADE.RPT\" WorkPieceName=\"P-100\" />\r\n"
              "<Command Type=\"Trace Field\" CTN=\"191\" >\r\n"
              "<DataField Description=\"Name\" Value=\"Operator\" DTN=\"257\" />\r\n"
              "<DataField Description=\"Value\" Value=\"A &amp; B &lt;x&gt; &quot;q&quot;\" DTN=\"258\" />\r\n"
              "</Command>\r\n"
              "<Command Type=\"Variable\" CTN=\"5000\">\r\n"
              "<DataField Description=\"Id\" Value=\"S1 MAXTHK\" DTN=\"1\" />\r\n"
              "<DataField Description=\"Nominal\" Value=\"1.50000000\" DTN=\"166\" />\r\n"
              "<DataField Description=\"Measured\" Value=\"1.50000004\" DTN=\"328\" />\r\n"
              "<DataField Description=\"Plus Tolerance\" Value=\"0.00500000\" DTN=\"167\" />\r\n"
              "<DataField Description=\"Minus Tolerance\" Value=\"-0.00500000\" DTN=\"168\" />\r\n"
              "</Command>\r\n"
              "</ExecutionTransaction>\r\n");
}

// The file declares UTF-8: Latin-1 texts (as old analysis files and settings hold
// them) are converted, texts already in UTF-8 kept, whatever mixes them.
TEST(ExecutionXmlFile, TextsAreWrittenInUtf8)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"M\xFCller & S\xF6hne", "M\xC3\xBCller &amp; S\xC3\xB6hne"},          // Latin-1
        {"M\xC3\xBCller \xE2\x82\xAC 5", "M\xC3\xBCller \xE2\x82\xAC 5"},          // UTF-8 kept
        {"\xF0\x9F\x94\xA7 \xB5m", "\xF0\x9F\x94\xA7 \xC2\xB5m"},                // both in one text
        {"\xC3(\xE2\x82 \xED\xA0\x80", "\xC3\x83(\xC3\xA2\xC2\x82 \xC3\xAD\xC2\xA0\xC2\x80"},  // no UTF-8
    };
    for (const auto& c : cases)
        EXPECT_EQ(XmlEscape(c.in), c.out) << c.in;
}

// Every character of a value is one an XML reader takes: tab and line ends as
// references (raw in an attribute they would read as blanks), other control
// characters and the non-characters U+FFFE and U+FFFF as U+FFFD. The file's reading
// by a real XML parser is checked with the report's tests (Qt's reader).
TEST(ExecutionXmlFile, ControlCharactersAreWrittenSoThatReadersTakeThem)
{
    const struct {
        std::string in;
        const char* out;
    } cases[] = {
        {"A\tB", "A&#9;B"},
        {"line 1\r\nline 2\n", "line 1&#13;&#10;line 2&#10;"},
        {"\x01\x07\x1b[0m", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD[0m"},
        {std::string("a\0b", 3), "a\xEF\xBF\xBD" "b"},
        {"\x0B\x0C\x1F\x7F", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\x7F"},  // DEL is allowed
        {"\xEF\xBF\xBE \xEF\xBF\xBF \xEF\xBF\xBD", "\xEF\xBF\xBD \xEF\xBF\xBD \xEF\xBF\xBD"},
        {"\x85 \x9F", "\xC2\x85 \xC2\x9F"},  // Latin-1 C1 controls: XML characters in UTF-8
    };
    for (const auto& c : cases)
        EXPECT_EQ(XmlEscape(c.in), c.out) << c.in;
}

TEST(ExecutionXmlFile, NothingIsWrittenWhenTheFileCannotBeCreated)
{
    const std::string path = TestPath("no-such-folder/RUN.XML");
    {
        CExecutionXmlFile xml(path);
        EXPECT_FALSE(xml.IsOpen());
        xml.BeginTransaction(outfix::SampleDate());
        xml.WriteVariable("X", 1.0, 1.0, 0.1, -0.1);
        xml.EndTransaction();
    }
    EXPECT_FALSE(FileExists(path));
    EXPECT_FALSE(FileExists(TestPath("no-such-folder")));
}

}  // namespace

}  // namespace execution_xml_file_test
