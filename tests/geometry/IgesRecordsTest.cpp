// IGES records end only after a delimiter: a reader takes a record's end as the end
// of a parameter, so a number cut in two would be read as two numbers.
#include <gtest/gtest.h>

#include "geometry/IgesRecords.h"

namespace iges_records_test {

namespace {

using Records = std::vector<std::string>;

TEST(IgesRecords, CutOnlyAfterADelimiter)
{
    struct Case {
        const char* text;
        size_t width;
        Records records;
    };
    const Case cases[] = {
        // A parameter that would cross the end goes to the next record whole.
        {"126,0.08889,0.177593;", 12, {"126,0.08889,", "0.177593;"}},
        // One that fills a record exactly stays in it.
        {"12,456,89,;", 7, {"12,456,", "89,;"}},
        // Delimiters inside a string constant are no places to cut.
        {"1H,,1H;,4HA,B;,0.001;", 8, {"1H,,1H;,", "4HA,B;,", "0.001;"}},
        // A string longer than a record is the one thing continued.
        {"1,12HABCDEFGHIJKL,2;", 6, {"1,", "12HABC", "DEFGHI", "JKL,2;"}},
        // A text without its final delimiter keeps its last parameter.
        {"1,22", 3, {"1,", "22"}},
        {"", 64, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitIgesRecords(c.text, c.width), c.records) << c.text;
}

// A string count beyond the text (a damaged or cut-off text) ends at the text's end.
TEST(IgesRecords, StringCountBeyondTheText)
{
    EXPECT_EQ(SplitIgesRecords("1,99999999999999999999999HAB,2;", 80), (Records{"1,99999999999999999999999HAB,2;"}));
    EXPECT_EQ(SplitIgesRecords("1,5HAB", 4), (Records{"1,", "5HAB"}));
}

}  // namespace

}  // namespace iges_records_test
