#pragma once
// The nominal file as it was written, kept by the nominal data editor so that OK writes
// every line the user did not change exactly as it stood. The reader takes some lines
// otherwise than they are written (a decimal comma that splits a point line into other
// numbers, a change on one side only, words and comments it does not read, numbers with
// more decimals than the editor writes); writing back what was read would make such a
// reading the file's content, and a line the conversion refuses could no longer be seen
// and mended in the file.
//
// The file is cut at the roles the read-only reading gave its lines
// (CNominalFile::GetLineRoles): the head (every line before the first SECTION line), one
// block per section read (the blank and comment lines after the block before it, then
// its SECTION, end and change lines and its point lines) and the tail (everything after
// the last point line of the last section read, sections beyond NUM_SECT included).
// Each line keeps its bytes and its line end.
//
// What NominalFileText writes:
// - the head as written, except its UNITS line when the units were changed and its
//   NUM_SECT line when the number of sections was; then the "!!" comment lines of the
//   sections deleted (they are kept wherever they stood);
// - a section not changed since it was read: its block as written;
// - a changed section: its SECTION, NOSE and TAIL lines (and CHANGES, when its changes
//   were changed) as the editor writes them, where its SECTION line stood; a change line
//   whose values the user left stays as written (the editor writes no line for a change
//   of 0 or less, which the reader takes all the same); its point lines stay as written
//   until its points are replaced (Read Points, Clear Points, Square Off, point
//   tolerances); its blank and comment lines stay where they stand;
// - a new section: as the editor writes it;
// - the tail as written.
// Lines written anew end as the file's first line does (LF or CR LF). With nothing
// changed the text is the file's, byte for byte.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/nominaleditor/NomDlgSect.h"
#include "datafiles/NominalFile.h"

struct WrittenLine {
    CNominalFile::LineRole role = CNominalFile::LineRole::kOther;
    std::string text;  // the line's bytes with its line end, as written
};

// What a section holds, compared with what it held when read to tell what the user
// changed.
struct SectionValues {
    std::string name;
    double z = 0.0;
    int pointCount = 0;
    int orientation = 0;
    int skewed = 0;
    int ends[8] = {};  // nose first, second, type, FORCE; then the tail's
    double leChange = 0.0;
    double teChange = 0.0;
    int hasNormals = 0;
    int hasTolerancePair = 0;
    std::vector<double> points;  // the held rows, 8 values each
};
SectionValues ValuesOf(const CNomDlgSect& section);

// One section's lines as written and what it held when read.
struct WrittenSection {
    std::vector<WrittenLine> lines;
    SectionValues read;
};

struct WrittenNominal {
    std::string mark;             // a UTF-8 byte-order mark the file began with
    std::string lineEnd = "\n";   // of lines written anew
    std::vector<WrittenLine> head;
    std::vector<WrittenLine> tail;
    int units = 0;                // the units selection as read
    int sectionCount = 0;         // as read
    // "!!" lines of deleted sections, without their line ends.
    std::vector<std::string> deletedComments;
};

// Cuts the file's bytes at the reading's line roles: the file into `file` and one block
// per section into `blocks`. False when the bytes are not the lines the reader read
// (the file changed in between): nothing can then be kept as written.
bool SplitWrittenNominal(std::string_view bytes, const std::vector<CNominalFile::LineRole>& roles,
                         int sectionCount, WrittenNominal& file, std::vector<std::vector<WrittenLine>>& blocks);

// The "!!" comment lines of a deleted section's block, without their line ends.
std::vector<std::string> KeptCommentLines(const WrittenSection& section);

// The whole file as above; companion: the "UT" file, whose tail SQUARE is PARTIAL (a
// section with such a tail is written as changed).
std::string NominalFileText(const WrittenNominal& file, int unitsSelection,
                            const std::vector<const CNomDlgSect*>& sections, bool companion);
