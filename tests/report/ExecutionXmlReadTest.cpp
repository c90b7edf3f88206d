// The execution transaction file read back by a real XML parser (Qt's stream reader):
// well-formed whatever its texts hold, and every value read back as it was given, or
// with U+FFFD where XML allows no character.
#include <gtest/gtest.h>

#include <QFile>
#include <QXmlStreamReader>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "output/ExecutionXmlFile.h"

namespace execution_xml_read_test {

namespace {

struct Read {
    std::string error;                // the parser's, empty when well-formed
    std::vector<std::string> values;  // every attribute named Value, SourceFileName or WorkPieceName
};

Read ReadXml(const std::string& path)
{
    Read r;
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        r.error = "cannot open " + path;
        return r;
    }
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        for (const QXmlStreamAttribute& a : xml.attributes())
            if (a.name() == u"Value" || a.name() == u"SourceFileName" || a.name() == u"WorkPieceName")
                r.values.push_back(a.value().toString().toStdString());
    }
    if (xml.hasError())
        r.error = QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString()).toStdString();
    return r;
}

TEST(ExecutionXmlRead, ValuesWithControlCharactersReadBack)
{
    const std::string path = TestPath("CONTROL.XML");
    const std::string replaced = "\xEF\xBF\xBD";
    const struct {
        std::string value;
        std::string readBack;
    } cases[] = {
        {"tab\there", "tab\there"},
        {"two\r\nlines\n", "two\r\nlines\n"},
        {"bell\x07 start\x01 escape\x1b[1m", "bell" + replaced + " start" + replaced + " escape" + replaced + "[1m"},
        {"&<>\"' M\xFCller \xE2\x82\xAC", "&<>\"' M\xC3\xBCller \xE2\x82\xAC"},
        {"\xEF\xBF\xBF", replaced},
    };
    {
        CExecutionXmlFile file(path);
        ASSERT_TRUE(file.IsOpen());
        file.BeginTransaction(0);
        file.WritePartData("BL\x01" "ADE\t.RPT", "P\r\n1");
        for (const auto& c : cases)
            file.WriteTraceField("Operator", c.value);
        file.WriteVariable("S1\x1b" "MAXTHK", 1.5, 1.5, 0.1, -0.1);
        file.EndTransaction();
        ASSERT_TRUE(file.Close());
    }
    const Read r = ReadXml(path);
    ASSERT_EQ(r.error, "");
    std::vector<std::string> expected = {"BL" + replaced + "ADE\t.RPT", "P\r\n1"};
    for (const auto& c : cases) {
        expected.push_back("Operator");
        expected.push_back(c.readBack);
    }
    for (const char* number : {"S1" "\xEF\xBF\xBD" "MAXTHK", "1.50000000", "1.50000000", "0.10000000", "-0.10000000"})
        expected.push_back(number);
    EXPECT_EQ(r.values, expected);
}

}  // namespace

}  // namespace execution_xml_read_test
