#pragma once
// The keyword dictionary: the single list of the words that name section
// parameters, characteristics and output options in every file and report, and
// the method options that name the bit fields of a characteristic's method word.
// Both tables are constant; every function here is a pure lookup.
#include <string>
#include <string_view>
#include <vector>

// Keyword groups and their sizes. A characteristic's index is its calculation
// code; an output option's index is its option number in the flavor.
enum KeywordGroup : int {
    KEYWORD_SECTION_PARAMETER = 0,
    KEYWORD_CHARACTERISTIC = 1,
    KEYWORD_OUTPUT_OPTION = 2,
};
inline constexpr int kSectionParameterCount = 98;
inline constexpr int kCharacteristicCount = 92;
inline constexpr int kOutputOptionCount = 33;
inline constexpr int kKeywordCount = kSectionParameterCount + kCharacteristicCount + kOutputOptionCount;
// Method options, not counting the end entry that closes the table.
inline constexpr int kMethodOptionCount = 447;

struct KeywordRecord {
    int group = 0;
    int index = 0;
    std::string name;
};

struct MethodRecord {
    int value = 0;  // the bits the option sets, in place within the word
    int mask = 0;   // the bits the option leaves alone; 0 when its field is the whole word
    int key = -1;   // the characteristic it belongs to; negative only in the end entry
    std::string name;
};

// The whole tables in entry order (the method table ends with its end entry).
const std::vector<KeywordRecord>& GetKeywordTable();
const std::vector<MethodRecord>& GetMethodTable();

// Exact, case-sensitive match; outputs unchanged when the word is no keyword.
bool FindKeyword(std::string_view word, int& index, int& group);
// The stored name of (group, index), or "???" when there is no such keyword.
const std::string& GetKeywordName(int index, int group);
// Replaces names with the option names that the word carries for characteristic
// key, in table order, and returns their count. A negative key (minus the index
// of LE_CHANGE or TE_CHANGE) reads the word as a two-digit point-and-side code
// and always gives two names, empty for a digit without a name.
int GetMethodNames(int key, int word, std::vector<std::string>& names);
// Applies option name of characteristic key to word; false (word unchanged)
// when the characteristic has no option of that name.
bool ApplyMethodName(int key, std::string_view name, int& word);
