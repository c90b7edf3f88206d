#pragma once
// UA and UAF files: the nominal sections of an airfoil as a fixed sequence of
// labelled lines ("LABEL: value"), then per section its labelled data and a list
// of coordinate lines (x y z i j k). The converter turns such a file into a
// nominal (NOM) file; the header reader takes only title, unit and airfoil type.
// Both do their whole work in the constructor; IsOK() and GetErrorText() tell.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "datafiles/ParserFile.h"

class CToleranceFile;

class CUAFile : public CParserFile {
public:
    // Most values a line is read for: x y z i j k and up to four more.
    static constexpr int kMaxLineValues = 10;
    // Most sections a NOM file can announce: its NUM_SECT is a 16-bit number.
    static constexpr int kMaxSectionCount = 32767;

    // Converter: reads the UA file and writes the NOM file. The tolerance file,
    // when given, supplies each section's change distances; it is not owned.
    // The NOM file replaces an earlier one only when it was written completely.
    // With refuseOffHeight, a planar section whose points lie off its height (the
    // window of the nominal file's reader) is refused here, naming the UA lines,
    // before the NOM file replaces an earlier one. run: the files of the run the write
    // belongs to (platform/TextFile.h).
    CUAFile(const std::string& uaPath, const CToleranceFile* toleranceFile, const std::string& nomPath,
            const std::string& defaultDir, bool refuseOffHeight = false, const CRunInputs* run = nullptr);
    // Header reader: title, unit and airfoil type only; nothing is written.
    CUAFile(const std::string& uaPath, const std::string& defaultDir);

    // The NOM file beside a UA file: the file-name part's extension replaced by
    // "NOM" (a '.' in a folder name is no extension).
    static std::string MakeNomPath(const std::string& uaPath);

    // Next accepted line's field: with a label, lines whose text up to their first
    // colon lacks the label are passed over. False at the end of the file.
    bool ReadField(std::string& field, std::string_view label, bool afterColon);
    // Next line's field after the colon as an integer; false when the line is
    // missing or holds no number. A number is taken only when written whole: one
    // with a tail ("2,5", "2.0") is named in the error text.
    bool ReadInt(int& value);
    // Next line's field as up to values.size() reals (at most kMaxLineValues);
    // false when the line is missing or holds fewer than values.size() numbers.
    // Each is taken only when written whole: one with a tail ("20,5", "20.5mm")
    // is named in the error text.
    bool ReadReals(bool afterColon, std::span<double> values);

    // Where a converted section stands in the UA file: the line of its A - DIMENSION
    // (its height) and the line of its first point; its points follow one a line.
    struct SectionLines {
        std::string name;  // as the NOM file gives it, the title's first ten characters
        int height = 0;
        int firstPoint = 0;
    };
    // One entry per section converted, in file (and NOM) order.
    const std::vector<SectionLines>& GetSectionLines() const { return m_sectionLines; }
    // Message 11145: point p (0-based) of a planar section at pointZ lies off the
    // section's height z, its A - DIMENSION.
    static std::string OffHeightText(const std::string& uaPath, const SectionLines& lines, int p, double pointZ,
                                     double z, bool inch);

    bool IsInch() const { return m_inch; }
    int GetAirfoilType() const { return m_airfoilType; }
    int GetSectionCount() const { return m_sectionCount; }
    int GetPointsPerSection() const { return m_pointsPerSection; }
    double GetStackCantAngle() const { return m_stackCantAngle; }

private:
    bool ReadHeader();
    bool Convert();
    // The error text: a text of our own with the file and the line it concerns;
    // a number with a tail already named on the line stays the error text.
    void SetLineError(const std::string& text);
    // The error text for a number with a tail, the first word of rest, on the
    // current line: message 11103 (a real) or 11104 (a whole number).
    void SetTailError(int id, std::string_view rest);

    std::string m_currentLine;
    std::string m_nomPath;
    const CRunInputs* m_run = nullptr;
    bool m_inch = false;
    int m_pointsPerSection = 0;
    int m_sectionCount = 0;
    double m_stackCantAngle = 0;
    const CToleranceFile* m_toleranceFile = nullptr;
    int m_airfoilType = -1;
    // True when the last line asked for was beyond the end of the file.
    bool m_atEnd = false;
    std::vector<SectionLines> m_sectionLines;
    bool m_refuseOffHeight = false;
};
