/*
 * Converts between a characteristic's method word and its text: the names GetMethodNames gives are
 * joined with kMethodSeparator, and a text is cut at each separator, every part being applied to a
 * word that starts at 0.
 */
#include "app/dialogs/MethodText.h"

#include <vector>

#include "datafiles/Keyword.h"

std::string MethodTextFromWord(int code, int word)
{
    std::vector<std::string> names;
    GetMethodNames(code, word, names);
    std::string text;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            text += kMethodSeparator;
        text += names[i];
    }
    return text;
}

int MethodWordFromText(int code, std::string_view text)
{
    int word = 0;
    if (text.empty())
        return word;
    for (;;) {
        const size_t cut = text.find(kMethodSeparator);
        ApplyMethodName(code, text.substr(0, cut), word);
        if (cut == std::string_view::npos)
            break;
        // Drops the part and its separator, so "A + B" leaves "B" for the next pass, and the last
        // part is applied once find gives npos.
        text.remove_prefix(cut + kMethodSeparator.size());
    }
    return word;
}
