#pragma once
// The editing work of the nominal data editor that needs no window: list rows and the
// texts shown for a section, reading pasted point lines, the normal-reversal check,
// point tolerances over a range, squaring off a corner, and the text of the nominal
// file with its "UT" companion. No Qt; the dialog (NominalDlg.h) calls these and shows
// the results.
//
// Point numbers are 0-based indexes unless a function says otherwise; a negative end
// point means "none" (CNomDlgSect).
#include <array>
#include <string>
#include <vector>

#include "app/dialogs/ColumnPattern.h"
#include "app/nominaleditor/NomDlgSect.h"

// --- List rows and shown texts --------------------------------------------------------

// "%c%10.5f\t%s": '-' for a negative z, else '+', the absolute z and the name.
std::string SectionRowText(const CNomDlgSect& section);
// The section name a row names: the row without its first character, its first word
// skipped, then the next word (at most 80 characters). Empty when there is none.
std::string SectionNameOfRow(const std::string& row);
// Where a row goes in a list kept in ascending order of row text (after its equals).
int SortedRowIndex(const std::vector<std::string>& rows, const std::string& row);
// Section names are one word; the reader upper-cases them, so two names that differ
// only in case would become one.
bool IsSameSectionName(const std::string& a, const std::string& b);

// "Section %s Z=%.5f\r\nLE Change = %.5f\r\nTE Change = %.5f\r\n%s\r\n%s" with the
// orientation line (messages 10006, 10028, 10029, 10246) and "Skewed" or nothing.
// Empty for a section without a name.
std::string SectionHeaderText(const CNomDlgSect& section);
// One "%9.5f" line per point (x y z, then i j k with normals, a b with the pair, then
// " %03d" with the 1-based number), joined by "\r\n", none after the last.
std::string PointLinesText(const CNomDlgSect& section);

// --- Pasted points -----------------------------------------------------------------------

// Separator modes of pasted text.
enum { kSeparatorBlanks = 0, kSeparatorComma = 1, kSeparatorTab = 2 };
// x, y, z, i, j, k, a (minus), b (plus), in the columns of CNomDlgSect.
using PointRow = std::array<double, CNomDlgSect::kColumns>;

// One pasted line read with the column layout: true with row filled when the line is
// 5 to 999 characters long (a last control character dropped) and every column the
// layout names received a number written whole. "nan" and "inf" are no numbers. A
// line whose columns all hold a number but one of them with a tail ("2,5" in blank
// mode, "0.5mm") is refused, that token in *tail; otherwise *tail is emptied.
bool ReadPastedLine(const std::string& line, const ColumnLayout& columns, int separator, PointRow& row,
                    std::string* tail = nullptr);

struct PastedPoints {
    std::vector<PointRow> rows;  // accepted lines, in order
    int hasNormals = 0;          // the layout names I, J and K
    int hasTolerancePair = 0;    // the layout names minus and plus
    int reversal = -1;           // first point whose normal turns over (-1: none)
    // The first line (0-based) refused for a number with a tail, and that number as
    // written; -1 when none. The editor then stores none of the points.
    int refusedLine = -1;
    std::string refusedText;
};
// Every line read; the reversal check against the ends of `before` (the section as it
// was) with n the number of lines.
PastedPoints ReadPastedPoints(const std::vector<std::string>& lines, const ColumnLayout& columns,
                              int separator, const CNomDlgSect& before);
// True when point p lies at a squared or partial end of the section (end type above 0,
// both points set): the two corners and their outer neighbours, modulo n.
bool IsReversalExempt(int p, const CNomDlgSect& section, int n);
// The first point p (from 1) not exempt whose normal reverses against the one before
// (i*i' + j*j' < 0); -1 when none.
int FindNormalReversal(const std::vector<PointRow>& rows, const CNomDlgSect& section, int n);
// The section's points become the pasted ones (its ends and values stay).
void StorePastedPoints(CNomDlgSect& section, const PastedPoints& pasted);

// --- Point tolerances ----------------------------------------------------------------------

// The point indexes (0 .. n-1) a first point, last point (1-based, out of range: the
// list's ends) and step select; the range wraps past the last point when its end lies
// before its start. A negative step counts as its absolute value; none for step 0 or
// n 0.
std::vector<int> PointToleranceIndexes(int n, int first, int last, int step);
// The pair minus/plus set on the selected points. plus > minus switches the pair on;
// otherwise both become 0 and the default range (0, 0, 1) switches it off.
void ApplyPointTolerances(CNomDlgSect& section, double plus, double minus, int first, int last, int step);

// --- Squaring off a corner -----------------------------------------------------------------

// The two selected points as corners q, r two steps apart along the closed list (r = q+2
// modulo n), swapped when needed. False when either is unset or they are not so placed.
bool OrderSquareCorners(int n, int& q, int& r);
// Replaces points q, q+1 and r (modulo n) by the 19 points of a squared-off end: the
// count grows by 16. The end points follow their points; one on the removed middle
// point becomes -1. False (nothing changed) with fewer than 10 points or corners that
// OrderSquareCorners would not accept as they are.
bool SquareOffCorner(CNomDlgSect& section, int q, int r);

// --- The nominal file ------------------------------------------------------------------------

// Everything after the comment lines: UNITS, NUM_SECT and every section block.
// companion: the "UT" file, whose tail SQUARE is written PARTIAL.
std::string NominalFileBody(int unitsSelection, const std::vector<const CNomDlgSect*>& sections,
                            bool companion);
// One section block (SECTION, NOSE, TAIL, CHANGES and the point lines).
std::string NominalSectionText(const CNomDlgSect& section, bool companion);
// Its SECTION, NOSE and TAIL lines, and with changes its CHANGES line.
std::string NominalSectionHeading(const CNomDlgSect& section, bool companion, bool changes);
// Its point lines.
std::string NominalPointLines(const CNomDlgSect& section);
// Points of sections that are not skewed lying more than 0.1 off their section's z.
int CountOffPlanePoints(const std::vector<const CNomDlgSect*>& sections);
// The companion is offered only when "UT." occurs nowhere in the path after its first
// character.
bool WantsCompanionFile(const std::string& path);
// The companion beside the file: its name up to the last '.' (all of it without one)
// followed by "UT.NOM"; a '.' in a folder name never cuts the path.
std::string CompanionNominalPath(const std::string& path);
