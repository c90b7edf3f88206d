#pragma once
// The steps of the tolerance section page as pure functions over one CToleranceSection
// and one keyword name (a section parameter of keyword group 0 or a characteristic):
// what the page shows for the keyword, how it stores the edited texts back, and what
// its buttons do. No widgets here: the page (TolSectionPage.h) moves the texts
// between these functions and its controls.
//
// Numbers are shown with six decimals (point numbers as whole numbers); an unset value
// (below -1e19) shows as an empty text; a value taken from the default section shows
// message 10173 instead, and a disabled characteristic of a model section shows
// message 10174 in its three edits. Neither text reads as a number, so storing them
// back changes nothing.
#include <array>
#include <string>
#include <string_view>

#include "datafiles/ToleranceRecord.h"

// "Taken from the default section" and "disabled": what the edits show instead of numbers.
inline constexpr int kMsgTolInherited = 10173;
inline constexpr int kMsgTolDisabled = 10174;

// The texts of the page's edits: what the display step fills and the store step reads.
struct TolEditTexts {
    int radio = 0;                      // 0 tolerances (1114), 1 limits (1115)
    std::string first;                  // 1106: lower tolerance or lower limit
    std::string second;                 // 1107: upper tolerance or upper limit
    std::string nominal;                // 1020
    std::array<std::string, 3> values;  // 1110, 1112, 1113: parameter values
};

// A keyword name looked up in the dictionary.
struct TolKeyword {
    enum Kind { kNone, kParameter, kCharacteristic };
    Kind kind = kNone;
    int index = -1;  // group-0 index of a parameter, code of a characteristic
};
TolKeyword ResolveTolKeyword(std::string_view name);

// What the page shows for one keyword.
struct TolKeywordDisplay {
    TolKeyword keyword;
    int valueCount = 0;         // parameter values in 1110, 1112, 1113 (0-3)
    bool offersMethod = false;  // a characteristic, LE_CHANGE or TE_CHANGE
    TolEditTexts texts;
    std::string methodText;     // 1238: option names joined with " + "
};

// The display of keyword (empty or unknown: nothing shown). modelSection is false for
// the default section's page.
TolKeywordDisplay DisplayTolKeyword(const CToleranceSection& section, std::string_view keyword, bool modelSection);

// An edit whose text is a number written with a tail ("0,05", "1.5mm", "12.5" for a point
// number): such a text is never taken for its leading digits, and the keyword's texts are
// not stored at all, so that the page can refuse the field as typed.
struct TolRefusedEdit {
    int id = 0;          // 1106, 1107, 1020, 1110, 1112 or 1113; 0 when nothing was refused
    bool whole = false;  // the edit asks for a whole number (a point number)
};

// Stores the edited texts of keyword into the section. Unreadable numbers (also "nan"
// and "inf", and point numbers that do not fit an int) leave the stored value as it was;
// a number written with a tail stores nothing and names its edit.
TolRefusedEdit StoreTolKeyword(CToleranceSection& section, std::string_view keyword, const TolEditTexts& texts);

// Button 1116: a parameter's inherit mark is toggled; a characteristic that inherits or
// is disabled inherits, with the type of the same characteristic in defaultSection;
// one with its own tolerance keeps it.
void InheritTolKeyword(CToleranceSection& section, std::string_view keyword, const CToleranceSection& defaultSection);

// Button 1117, characteristics only: a disabled one with a saved type gets its saved type
// and inherit byte back; any other is disabled, its type and inherit byte saved.
void ToggleTolCharacteristic(CToleranceSection& section, std::string_view keyword);

// The method button: the chooser's code for keyword (the characteristic code, or -20 and
// -21 for LE_CHANGE and TE_CHANGE); false for any other keyword.
bool TolMethodChooserCode(std::string_view keyword, int& code);
// The current method text of keyword ("" when it has none).
std::string TolMethodText(const CToleranceSection& section, std::string_view keyword);
// Stores a method text chosen for keyword: a change code for LE_CHANGE and TE_CHANGE, the
// method word of a characteristic (-1 for an empty text).
void ApplyTolMethodText(CToleranceSection& section, std::string_view keyword, std::string_view text);

// The two-digit change code of a text "POINT + SIDE": 10 x the position of POINT in
// TIPARC, STACKARC, STACKX, STACKY, ENDX, ENDY + the position of SIDE in NORMAL, XWIDTH,
// YWIDTH, SQUARE (0 for a name not found); -1 for a text without " + ".
int ChangeCodeFromText(std::string_view text);
// The text of a change code; "" for a negative code.
std::string ChangeCodeText(int code);
