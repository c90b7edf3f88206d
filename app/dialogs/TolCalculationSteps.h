#pragma once
// The steps of the tolerance calculation page as pure functions over keyword names and
// tolerance sections: the keywords the page offers, the keywords a file already uses,
// the reference-section combo search, adding to the chosen list and turning the chosen
// list into the sheet's selection marks. No widgets here: the page
// (TolCalculationPage.h) moves lists and texts between these functions and its controls.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/dialogs/TolSheetLink.h"
#include "datafiles/ToleranceRecord.h"

class CFlavorFile;

// What list 1118 offers, in order: the section parameters of keyword group 0 in index
// order without the file-level ones (ROOTSECT to SETTOL, BOWPLANEANG, BOWPLANEY,
// BOWPLANEX), an empty separator line, then the characteristics in code order.
std::vector<std::string> TolOfferedKeywords();

// The keywords already in use in sections read from a file, each once: the section
// parameters with a value in any section (in the page's fixed order: offsets, angles,
// changes, pairs, zones other than 1.0, exclusions, extreme angles, MINSTOCKDIST, WAVEWIDTH,
// point pairs), then every characteristic, in code order, that is not disabled (type -1)
// in one of the sections.
std::vector<std::string> TolKeywordsInUse(std::span<const CToleranceSection> sections);

// The item a reference-section combo selects for a name read from the file: an item
// equal to the name (case ignored) first, else the first item that begins with it (case
// ignored), searching from the second item on and wrapping to the first; 0 (the empty
// first item) when none does. So "S1" selects S1 among S10 ... S1, and an empty name the
// empty item.
int FindTolComboItem(std::span<const std::string> items, std::string_view name);

// Adding entries of 1118 to the chosen list: every candidate that is not empty and not
// yet chosen (exact match), in the candidates' order; inserted before the entry at
// insertBefore when that is a valid index, else appended. The new chosen list.
std::vector<std::string> AddTolKeywords(std::vector<std::string> chosen, std::span<const std::string> candidates,
                                        int insertBefore);

// The names of a flavor's calculations, in the flavor's order.
std::vector<std::string> FlavorCalculationNames(const CFlavorFile& flavor);

// The selection marks of a chosen list: a section parameter sets its parameter mark, a
// characteristic its characteristic mark; other names set nothing.
struct TolSelectionMarks {
    ITolSheetLink::CharacteristicMarks characteristics{};
    ITolSheetLink::ParameterMarks parameters{};
    bool operator==(const TolSelectionMarks&) const = default;
};
TolSelectionMarks TolMarksOfChosen(std::span<const std::string> chosen);
