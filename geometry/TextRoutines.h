#pragma once
// Text and display routines: angle text, font size cap, hexadecimal text.
#include <string>

// out = "%c%d:%02d:%02d": sign ('-' below 0, else '+'), whole degrees, minutes and seconds
// (rounded) of |degrees|; 60 seconds carry into the minutes, 60 minutes into the degrees.
void FormatAngleDMS(double degrees, std::string& out);

// Caps a character cell (device pixels) at the height chosen in the settings MaxHeight
// (real, default 0.2) and FontUnits (0: inches, above 0: millimetres). The device is given
// by its pixels per logical inch horizontally (LOGPIXELSX) and vertically (LOGPIXELSY);
// the drawing layer passes those of its device context.
void GetFontSize(int pixelsPerInchX, int pixelsPerInchY, int& height, int& width);

// The value of one hexadecimal digit (either case); -1 for any other character.
int HexDigit(char c);
// out = two or more lower-case hexadecimal digits per character of in, in order. in is
// UTF-8 (a byte that is not part of a valid sequence counts as the character of that
// value); each character is written as its UTF-16 code units, so characters up to U+00FF
// take exactly two digits. Always true.
bool HexEncode(const std::string& in, std::string& out);
// out = the characters encoded by in, two digits each (one at an odd end), as UTF-8.
// false at the first piece that does not start with a hexadecimal digit; out then holds
// the characters decoded before it.
bool HexDecode(const std::string& in, std::string& out);
