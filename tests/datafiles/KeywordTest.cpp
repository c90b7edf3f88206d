/*
 * Tests the keyword and method tables and the lookups built on them. The keyword table is one flat
 * list split into three groups, each indexed from zero, and FindKeyword and GetKeywordName
 * translate between names and (index, group) in both directions. The method table lists named
 * options for each characteristic key as a value and a mask over a bit word, and it closes with a
 * negative-key end entry. GetMethodNames decodes a word into one name per field, and
 * ApplyMethodName writes one option back into a word. The last test checks that these two calls
 * agree by rebuilding every combination of options from its names.
 */
#include "datafiles/Keyword.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

namespace keyword_test {

namespace {

TEST(KeywordTable, GroupsIndexesAndNames)
{
    const std::vector<KeywordRecord>& table = GetKeywordTable();
    // There are 223 entries: 98 in group 0, 92 in group 1 (entries 98 to 189) and 33 in group 2.
    // Each group's index restarts at zero, so entry 100 is group 1, index 2.
    ASSERT_EQ(table.size(), 223u);
    std::set<std::string> names;
    for (size_t entry = 0; entry < table.size(); ++entry) {
        const KeywordRecord& record = table[entry];
        const int e = static_cast<int>(entry);
        if (e < 98) {
            EXPECT_EQ(record.group, 0) << record.name;
            EXPECT_EQ(record.index, e) << record.name;
        } else if (e < 190) {
            EXPECT_EQ(record.group, 1) << record.name;
            EXPECT_EQ(record.index, e - 98) << record.name;
        } else {
            EXPECT_EQ(record.group, 2) << record.name;
            EXPECT_EQ(record.index, e - 190) << record.name;
        }
        EXPECT_FALSE(record.name.empty());
        names.insert(record.name);
        // Every name finds its own entry and names it back.
        int index = -5, group = -5;
        // Both outputs start at -5, so a true return that wrote nothing would still be caught.
        ASSERT_TRUE(FindKeyword(record.name, index, group)) << record.name;
        EXPECT_EQ(index, record.index);
        EXPECT_EQ(group, record.group);
        // Comparing addresses shows that GetKeywordName returns a reference into the table itself
        // rather than a copy.
        EXPECT_EQ(&GetKeywordName(index, group), &record.name);
    }
    // The set is only as large as the table if no name repeats, which FindKeyword needs in order
    // to map each name to a single entry.
    EXPECT_EQ(names.size(), 223u) << "keyword names must be distinct";
}

TEST(KeywordTable, NamesAtTheSeamsOfEachGroup)
{
    // (group, index, name): series starts and ends, the exception EXCLUDE1, group boundaries.
    const struct {
        int group, index;
        const char* name;
    } cases[] = {
        {0, 0, "LE_OFFSET"},     {0, 1, "LE_OFFSET2"},   {0, 9, "LE_OFFSET10"},  {0, 10, "TE_OFFSET"},
        {0, 20, "LE_CHANGE"},    {0, 21, "TE_CHANGE"},   {0, 26, "UNITS"},       {0, 36, "GAGE_OFFSETS"},
        {0, 37, "LE_POINTS"},    {0, 46, "LE_POINTS10"}, {0, 47, "TE_POINTS"},   {0, 56, "TE_POINTS10"},
        {0, 59, "BOWPLANEX"},    {0, 60, "LEZONE"},      {0, 62, "EXCLUDE1"},    {0, 71, "EXCLUDE10"},
        {0, 72, "EXTREMEANG1"},  {0, 76, "LE_ANGLE"},    {0, 86, "TE_ANGLE"},    {0, 95, "TE_ANGLE10"},
        {0, 96, "MINSTOCKDIST"}, {0, 97, "WAVEWIDTH"},   {1, 0, "BOWX"},         {1, 3, "LECONT"},
        {1, 7, "LETHCK"},        {1, 16, "LETHCK10"},    {1, 17, "TETHCK"},      {1, 26, "TETHCK10"},
        {1, 27, "MAXTHK"},       {1, 28, "CHORD"},       {1, 36, "LERAD"},       {1, 49, "LEANGLE"},
        {1, 57, "LEMIN"},        {1, 63, "EXTREME"},     {1, 71, "MINSTOCK"},    {1, 86, "AREA"},
        {1, 91, "WAVINESS"},     {2, 0, "MIRVANE"},      {2, 8, "SAVEDP"},       {2, 11, "AUTOPRINT"},
        {2, 15, "PLOTEDGES"},    {2, 21, "MAGNIFY"},     {2, 25, "SCALE"},       {2, 31, "EMBED"},
        {2, 32, "SAVEDPPLUS"},
    };
    // Each case compares a returned name with an expected C string, which needs GetKeywordName's
    // result to compare by content.
    for (const auto& c : cases)
        EXPECT_EQ(GetKeywordName(c.index, c.group), c.name) << c.group << "/" << c.index;
}

TEST(KeywordLookup, FindKeyword)
{
    int index = -7, group = -7;
    EXPECT_TRUE(FindKeyword("UNITS", index, group));
    EXPECT_EQ(group, 0);
    EXPECT_EQ(index, 26);
    EXPECT_TRUE(FindKeyword("WAVINESS", index, group));
    EXPECT_EQ(group, 1);
    EXPECT_EQ(index, 91);
    EXPECT_TRUE(FindKeyword("SAVEDPPLUS", index, group));
    EXPECT_EQ(group, 2);
    EXPECT_EQ(index, 32);

    // Misses leave the outputs alone: lower case, option names, prefixes, empty text.
    for (const char* word : {"units", "SQUARE", "SAVEDPPLU", "SAVEDPPLUSX", "", "EXCLUDE", "LE_OFFSET1"}) {
        // Resetting before each miss keeps an earlier call's writes from hiding one made by this
        // call.
        index = -7;
        group = -7;
        EXPECT_FALSE(FindKeyword(word, index, group)) << word;
        EXPECT_EQ(index, -7);
        EXPECT_EQ(group, -7);
    }
}

TEST(KeywordLookup, GetKeywordNameOutsideAGroupIsUnknown)
{
    // Each pair falls outside a group: 92 is one past group 1's last index 91, 98 is past group
    // 0's 97, and 33 is past group 2's 32. Groups 3 and -1 do not exist, and index -1 is rejected
    // too.
    for (const auto& [index, group] : std::vector<std::pair<int, int>>{
             {92, 1}, {-1, 0}, {0, 3}, {98, 0}, {33, 2}, {-1, 2}, {0, -1}})
        EXPECT_EQ(GetKeywordName(index, group), "???") << index << "/" << group;
}

TEST(MethodTable, CountsOrderAndEndEntry)
{
    const std::vector<MethodRecord>& table = GetMethodTable();
    // The 447 option entries are 300 from keys 7 to 26 at 15 each plus the 147 counted per family
    // below, and the end entry makes 448.
    ASSERT_EQ(table.size(), 448u);
    const MethodRecord& end = table.back();
    EXPECT_LT(end.key, 0);
    EXPECT_EQ(end.value, 0);
    EXPECT_EQ(end.mask, 0);
    EXPECT_TRUE(end.name.empty());

    // Characteristics follow each other in this order, each in one consecutive run.
    const std::vector<int> expectedOrder = {0,  1,  2,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                                            21, 22, 23, 24, 25, 26, 28, 29, 30, 31, 36, 37, 44, 45, 46, 47, 48,
                                            49, 50, 32, 33, 34, 35, 51, 52, 63, 64, 65, 66, 67, 68, 69, 70, 57, 58};
    std::vector<int> order;
    std::map<int, int> counts;
    // The loop stops before the end entry, so any negative key met earlier fails.
    for (size_t i = 0; i + 1 < table.size(); ++i) {
        ASSERT_GE(table[i].key, 0) << "end entry only at the end";
        // A key is appended only when the run changes, so a key split into two runs would appear
        // twice and the order comparison would fail.
        if (order.empty() || order.back() != table[i].key)
            order.push_back(table[i].key);
        ++counts[table[i].key];
    }
    EXPECT_EQ(order, expectedOrder);

    const std::map<int, int> perFamily = {
        {0, 6},  {1, 6},  {2, 6},  {28, 7}, {29, 9}, {30, 9}, {31, 9}, {36, 5}, {37, 4}, {44, 2}, {45, 2},
        {46, 2}, {47, 2}, {48, 2}, {49, 8}, {50, 8}, {32, 5}, {33, 5}, {34, 5}, {35, 5}, {51, 4}, {52, 4},
        {63, 5}, {64, 5}, {65, 5}, {66, 5}, {67, 2}, {68, 2}, {69, 2}, {70, 2}, {57, 2}, {58, 2}};
    for (const auto& [key, count] : perFamily)
        EXPECT_EQ(counts[key], count) << "key " << key;
    // Keys 7 to 26 share the 15-option list whose names are checked in
    // Lethck9ListsStackxBeforeStackarc.
    for (int key = 7; key <= 26; ++key)
        EXPECT_EQ(counts[key], 15) << "key " << key;
}

TEST(MethodTable, ValuesLieInTheirFieldsAndNamesAreUniquePerCharacteristic)
{
    std::set<std::pair<int, std::string>> seen;
    for (const MethodRecord& record : GetMethodTable()) {
        if (record.key < 0)
            break;
        // A mask is the complement of its field's bits, or 0 for a whole-word option, so a value
        // inside its field shares no bit with it. For example, PERCENT_X gives 40 & ~60 = 0.
        EXPECT_EQ(record.value & record.mask, 0) << record.key << " " << record.name;
        // Uniqueness is per characteristic, so the same name may appear under many keys.
        EXPECT_TRUE(seen.insert({record.key, record.name}).second) << record.key << " " << record.name;
    }
    // Spot checks of value and mask, including the whole-word fields.
    const auto find = [](int key, const std::string& name) {
        for (const MethodRecord& record : GetMethodTable())
            if (record.key == key && record.name == name)
                return record;
        // A failed lookup returns a value-initialized record instead of stopping the test.
        return MethodRecord{};
    };
    EXPECT_EQ(find(0, "DLB").value, 1);
    // DLB's field is bit 0 alone, while CENTROID's mask of ~6 puts its field on bits 1 and 2.
    EXPECT_EQ(find(0, "DLB").mask, ~1);
    EXPECT_EQ(find(2, "CENTROID").mask, ~6);
    EXPECT_EQ(find(26, "PERCENT_X").value, 40);
    EXPECT_EQ(find(26, "PERCENT_X").mask, ~60);
    EXPECT_EQ(find(31, "MCL").value, 16);
    EXPECT_EQ(find(31, "MCL").mask, ~24);
    EXPECT_EQ(find(50, "BESTFIT").mask, ~8);
    EXPECT_EQ(find(28, "MINCIRCLE").value, 6);
    // A mask of 0 marks a whole-word option, so applying it clears every bit before setting the
    // value.
    EXPECT_EQ(find(28, "MINCIRCLE").mask, 0);
    EXPECT_EQ(find(37, "INZONE").value, 4);
    EXPECT_EQ(find(58, "VARIABLE").mask, 0);
}

TEST(MethodTable, Lethck9ListsStackxBeforeStackarc)
{
    const auto namesOf = [](int key) {
        std::vector<std::string> names;
        for (const MethodRecord& record : GetMethodTable())
            if (record.key == key)
                names.push_back(record.name);
        return names;
    };
    const std::vector<std::string> usual = {"NORMAL", "XWIDTH",   "YWIDTH",      "SQUARE",   "TIPARC",
                                            "STACKARC", "STACKX", "STACKY",      "POINTS",   "ENDX",
                                            "ENDY",   "ANGLEOFFSET", "CONVEX_X", "CONCAVE_X", "PERCENT_X"};
    std::vector<std::string> lethck9 = usual;
    // Positions 5 and 6 hold STACKARC and STACKX, and only key 15 lists them in swapped order.
    std::swap(lethck9[5], lethck9[6]);
    for (int key = 7; key <= 26; ++key)
        EXPECT_EQ(namesOf(key), key == 15 ? lethck9 : usual) << "key " << key;
}

TEST(MethodNames, GetMethodNames)
{
    // Each field names its own bits, so key 0 word 8 yields only the zero-value options. Keys 3
    // and 91 have no records and yield nothing, and on whole-word key 28 a word matching no option
    // yields nothing. Each negative-key case expects exactly two entries, with an empty string
    // where nothing matched.
    const struct {
        int key, word;
        std::vector<std::string> names;
    } cases[] = {
        {7, 0, {"NORMAL", "TIPARC"}},
        {7, 11, {"SQUARE", "STACKX"}},
        {7, 44, {"NORMAL"}},  // point field value 44 has no name
        {15, 8, {"NORMAL", "STACKX"}},
        {0, 7, {"DLB", "CENTROID"}},
        {0, 0, {"ZERO", "STACK"}},
        {0, 8, {"ZERO", "STACK"}},  // bits outside every field are not named
        {28, 5, {"VORST"}},
        {28, 7, {}},
        {3, 0, {}},
        {91, 0, {}},
        {29, 21, {"VORST", "MCL"}},
        {49, 11, {"YMINUS", "BESTFIT"}},
        {50, 13, {"SQUARE_CHORD", "BESTFIT"}},
        {36, 3, {"90"}},
        {37, 3, {}},
        {-20, 23, {"STACKX", "SQUARE"}},
        {-20, 0, {"TIPARC", "NORMAL"}},
        {-21, 53, {"ENDY", "SQUARE"}},
        {-20, 64, {"", ""}},
        {-20, -5, {"TIPARC", ""}},
    };
    for (const auto& c : cases) {
        // Seeding the list with "stale" proves that GetMethodNames replaces the list instead of
        // appending to it.
        std::vector<std::string> names = {"stale"};
        EXPECT_EQ(GetMethodNames(c.key, c.word, names), static_cast<int>(c.names.size()))
            << c.key << "/" << c.word;
        EXPECT_EQ(names, c.names) << c.key << "/" << c.word;
    }
}

TEST(MethodNames, ApplyMethodName)
{
    // The expected words follow (word & mask) | value. MCL on 5 gives (5 & ~24) | 16 = 21, and
    // CONCAVE clears bits 3 and 4 of 21 back to 5. On a miss the word is unchanged.
    const struct {
        int key;
        const char* name;
        int wordIn;
        bool found;
        int wordOut;
    } cases[] = {
        {7, "STACKX", 3, true, 11},
        {36, "90", 17, true, 3},
        {37, "90", 17, false, 17},
        {29, "MCL", 5, true, 21},
        {29, "CONCAVE", 21, true, 5},
        {0, "DLB", 0x106, true, 0x107},  // bits outside the field are kept
        {0, "ZERO", 7, true, 6},
        {28, "TANGENT", 99, true, 0},  // a whole-word option replaces the word
        {7, "stackx", 3, false, 3},    // names match case-sensitively
        {3, "NORMAL", 0, false, 0},
        {-20, "NORMAL", 0, false, 0},
    };
    for (const auto& c : cases) {
        int word = c.wordIn;
        EXPECT_EQ(ApplyMethodName(c.key, c.name, word), c.found) << c.key << " " << c.name;
        EXPECT_EQ(word, c.wordOut) << c.key << " " << c.name;
    }
}

TEST(MethodNames, NamesRebuildEveryNamedWord)
{
    // For every characteristic, every combination of one option per field: the
    // names listed for the word, applied to 0, give the word back.
    for (int key = 0; key < kCharacteristicCount; ++key) {
        std::vector<std::vector<const MethodRecord*>> fields;
        // Starting from 1, which no record uses, makes the first record open a field. Each later
        // change of mask opens another, so a field's options must be consecutive in the table.
        int lastMask = 1;  // no real mask is 1
        for (const MethodRecord& record : GetMethodTable()) {
            if (record.key != key)
                continue;
            if (record.mask != lastMask)
                fields.emplace_back();
            fields.back().push_back(&record);
            lastMask = record.mask;
        }
        if (fields.empty())
            continue;
        // pick holds one option index per field and is advanced like an odometer at the bottom of
        // the loop.
        std::vector<size_t> pick(fields.size(), 0);
        for (;;) {
            int word = 0;
            // OR-ing one value per field builds a valid word because every value stays inside its
            // own field.
            for (size_t f = 0; f < fields.size(); ++f)
                word |= fields[f][pick[f]]->value;
            std::vector<std::string> names;
            // Each word must decode to exactly one name per field.
            ASSERT_EQ(GetMethodNames(key, word, names), static_cast<int>(fields.size())) << key << "/" << word;
            // Rebuilding from 0 needs each applied name to touch only its own field, or the whole
            // word for mask 0.
            int rebuilt = 0;
            for (const std::string& name : names)
                ASSERT_TRUE(ApplyMethodName(key, name, rebuilt));
            EXPECT_EQ(rebuilt, word) << "key " << key;
            size_t f = 0;
            // The loop increments field f and, if that field wraps, resets it and carries into the
            // next. With field sizes 2 and 3, picks run (0,0), (1,0), (0,1) and so on up to (1,2),
            // after which f reaches 2.
            while (f < fields.size() && ++pick[f] == fields[f].size())
                pick[f++] = 0;
            // Every field wrapping at once means every combination has been visited.
            if (f == fields.size())
                break;
        }
    }
}

}  // namespace

}  // namespace keyword_test
