#pragma once
// Plot marks files: the drawing records a section plot's commands append and every
// drawing pass of the plot replays (CSection::DrawMarks, defined in PlotMarks.cpp).
//
// A marks file is 8-bit text, one record per line: an integer code, then numbers
// separated by blanks (written "%f") and, for codes 10 and 12, one word of text.
// Writers append complete lines and close the file at once. Codes and fields
// (x, y in the section unit):
//    0 x1 y1 x2 y2 d1 d2          clicked deviation, two values
//    1 x1 y1 x2 y2 d1             clicked deviation, one value
//    2 x0 y0 x1 y1 x2 y2 v1 v2    clicked thickness: circle of diameter v2, segment, label
//    3 x1 y1 r1 b1 b2 b3 x2 y2 d2 maximum-thickness circles (b1 .. b3 not drawn)
//    4                            both mean camber lines
//    5, 6 x1 y1 r1 x2 y2 r2       LE (5) or TE (6) circles, nominal and measured
//    7 x y                        small box
//    8 x1 y1 x2 y2                cyan segment with boxes at its ends
//    9 x1 y1 x2 y2                segment
//   10 x y text                   box with the text above it
//   11 x y                        next vertex of a polyline
//   12 x y dx dy text             box with the text beside it in direction (dx, dy)
//   13 x y r                      circle with a box at its centre
// Extra fields are ignored; a short line, a line without a code, an unknown code and
// a number beyond +-1e6 (a direction of code 12 beyond +-100), infinite or not a
// number are skipped.
//
// Files, all in the private temporary folder (GetTempFolder), so no other user can
// plant or remove them:
// - an owner's file (a form plot component or a math-file view), "<number>.tmp" with
//   a number unique among the live owners of every running instance; the owner holds
//   a CPlotMarksFile, which deletes the file when the owner is made and destroyed;
// - the root exchange file "click-root.tmp", which another program may write and
//   which every replay draws first; deleted whenever an owner is made or destroyed;
// - the default exchange file "click.tmp", replayed when no file is named; never
//   deleted by the system.
#include <string>

class CPlotMarksFile {
public:
    // Takes a new owner name and deletes that file and the root exchange file.
    CPlotMarksFile();
    // Deletes the owner's file and the root exchange file.
    ~CPlotMarksFile();
    CPlotMarksFile(const CPlotMarksFile&) = delete;
    CPlotMarksFile& operator=(const CPlotMarksFile&) = delete;

    // The owner's marks file, to append records to and to replay.
    const std::string& GetPath() const { return m_path; }
    // Clear marks: deletes the owner's file only.
    void Delete() const;

    // Replayed first by every CSection::DrawMarks.
    static std::string GetRootExchangePath();
    // Replayed by CSection::DrawMarks when it is given no file.
    static std::string GetDefaultExchangePath();

private:
    std::string m_path;
};
