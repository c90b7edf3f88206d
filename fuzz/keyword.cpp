// The keyword-line parser every keyword file shares, and the keyword and method
// tables the lines are looked up in. A name found is the name stored; a method
// option applied is among the names the word then carries.
#include "FuzzSupport.h"
#include "datafiles/Keyword.h"
#include "datafiles/ParserFile.h"
#include "platform/NumberText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::PutFile("IN.KEY", data, size);
    CParserFile parser(path, "", "");
    if (!parser.IsOK())
        return 0;
    std::string keyword, value;
    std::vector<std::string> names;
    while (parser.ReadKeywordLine(keyword, value)) {
        int index = -1, group = -1;
        if (!FindKeyword(keyword, index, group))
            continue;
        fuzz::Require(GetKeywordName(index, group) == keyword, "a keyword found is the name stored");
        if (group != KEYWORD_CHARACTERISTIC)
            continue;
        CTextScanner scan(value);
        std::string word;
        int method = 0;
        while (scan.NextWord(word)) {
            if (!ApplyMethodName(index, word, method))
                continue;
            GetMethodNames(index, method, names);
            bool carried = false;
            for (const std::string& n : names)
                carried = carried || n == word;
            fuzz::Require(carried, "an option applied is among the names the method word carries");
        }
        int code = 0;
        if ((keyword == "LE_CHANGE" || keyword == "TE_CHANGE") && ScanInt(value, code))
            GetMethodNames(-index, code, names);
    }
    return 0;
}
