#pragma once
// A characteristic's method word as the editors show and take it: the names of its
// method options joined with " + " (for LETHCK, word 23 is "SQUARE + ENDX").
// Pure functions over the keyword dictionary. The two-digit change codes of the
// section parameters LE_CHANGE and TE_CHANGE are not method words and are not
// handled here.
#include <string>
#include <string_view>

// " + ": the separator between option names.
inline constexpr std::string_view kMethodSeparator = " + ";

// The option names that word carries for characteristic code (GetMethodNames), in
// table order, joined with " + "; word 0 gives the zero-valued option of every group;
// a characteristic without options gives "".
std::string MethodTextFromWord(int code, int word);

// The word of a method text: starts at 0 and applies every part between " + "
// separators, left to right (ApplyMethodName). A part that is no option of the
// characteristic changes nothing; "" gives 0.
int MethodWordFromText(int code, std::string_view text);
