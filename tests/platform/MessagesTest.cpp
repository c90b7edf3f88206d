#include <gtest/gtest.h>

#include "TestFiles.h"
#include "platform/Messages.h"

namespace messages_test {

namespace {

struct RecordingSink : IMessageSink {
    std::vector<std::pair<int, std::string>> shown;
    void ShowMessage(int id, const std::string& text, MessageKind) override { shown.emplace_back(id, text); }
    void SetStatusText(const std::string&) override {}
};

}  // namespace

TEST(Messages, ArgumentsFillPlaceholdersAndAreNotReadAsPlaceholders)
{
    std::string table = WriteTestFile("table.txt",
                                      "# comment\n1\tFile %1, line %2.\n2\tTwo\\nlines\nbad line\n");
    ASSERT_TRUE(LoadMessageTable(table));
    EXPECT_EQ(FormatMessage(1, {"a.FLV", "7"}), "File a.FLV, line 7.");
    EXPECT_EQ(FormatMessage(1, {"%2", "x"}), "File %2, line x.");
    EXPECT_EQ(FormatMessage(2), "Two\nlines");
    EXPECT_EQ(FormatMessage(3, {"arg"}), "Message 3 arg");
    ASSERT_TRUE(LoadDefaultMessageTable());
    EXPECT_FALSE(LoadMessageTable(TestPath("missing.txt")));
    EXPECT_FALSE(LoadMessageTable(TestPath("")));  // a folder: opens, but cannot be read
}

TEST(Messages, ShowGoesToTheInstalledSink)
{
    ASSERT_TRUE(LoadDefaultMessageTable());
    RecordingSink sink;
    SetMessageSink(&sink);
    std::string text = ShowMessage(10156, {"x.FLV"});
    SetMessageSink(nullptr);
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].first, 10156);
    EXPECT_EQ(sink.shown[0].second, text);
    EXPECT_NE(text.find("x.FLV"), std::string::npos);
}

}  // namespace messages_test
