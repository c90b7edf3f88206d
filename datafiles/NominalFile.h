#pragma once
// The nominal file (NOM): the text form of an airfoil's nominal sections. The
// constructor reads the file (a UA or UAF input is first converted into a NOM
// file beside it), builds the curve model of every section and, unless the
// output path is "READONLY", writes the binary math file. The caller tests
// IsOK() and reads the sections or the error text.
//
// The math file is written to a temporary file beside the target and renamed
// over it only when everything was read, modelled and written, so a failed
// conversion leaves a previous math file as it was.
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "datafiles/NominalSection.h"
#include "datafiles/ParserFile.h"
#include "datafiles/UAFile.h"
#include "platform/RunInputs.h"
#include "platform/TextFile.h"

class CMatrix;
class CToleranceFile;

class CNominalFile : public CParserFile {
public:
    // path: the NOM (or UA / UAF) file. tolerances: handed to the UA conversion,
    // may be null, not owned. outputPath: the math file; empty derives it from the
    // nominal path, "READONLY" (exactly) reads and models without writing; an output
    // that is the input file itself (once resolved) is refused. On return (once the
    // input was opened) it holds the path actually used. inputs: the files of the run
    // the conversion belongs to (not owned; none: a conversion of its own). The files the
    // conversion reads are made known there (the input, the NOM file of a UA input, the
    // settings file), and each file it writes (the NOM file of a UA input, the math file,
    // the settings file) asks there first: a file that would replace one of them is
    // refused, its refusal the error text (the settings write: a warning, GetSettingsRefusal).
    CNominalFile(const std::string& path, CToleranceFile* tolerances, const std::string& defaultDir,
                 std::string& outputPath, CRunInputs* inputs = nullptr);
    ~CNominalFile() override;
    // Why the converted math file was not noted in the settings file (message 11191,
    // said as a warning); empty when it was, or when nothing was converted.
    const std::string& GetSettingsRefusal() const { return m_settingsRefusal; }

    int GetSectionCount() const { return static_cast<int>(m_sections.size()); }
    CNominalSection& GetSection(int i) { return m_sections[static_cast<size_t>(i)]; }
    const CNominalSection& GetSection(int i) const { return m_sections[static_cast<size_t>(i)]; }
    const std::vector<CNominalSection>& GetSections() const { return m_sections; }
    bool IsInch() const { return m_unit != 0; }
    uint8_t GetUnit() const { return m_unit; }
    bool IsReadOnly() const { return m_readOnly != 0; }
    const std::string& GetOutputPath() const { return m_outputPath; }
    // The file actually read: the NOM file made beside a UA or UAF input, otherwise the
    // input itself; empty when the input could not be opened.
    const std::string& GetReadPath() const { return m_readPath; }
    // Read-only mode: the point lines a conversion would refuse (points of a section
    // not marked SKEWED that lie off its height), which the editor reads as they stand
    // so that they can be mended there. The count of them all and the texts the
    // conversion would give for the first kRefusedLinesKept.
    static constexpr size_t kRefusedLinesKept = 5;
    int GetRefusedLineCount() const { return m_refusedLineCount; }
    const std::vector<std::string>& GetRefusedLines() const { return m_refusedLines; }
    // Read-only mode: what each line of the file read gave (index 0: line 1), so that
    // the editor can write every line it does not change as it was written. Lines
    // skipped (blank, comments) or never reached are kOther; the list may end before
    // the file does.
    enum class LineRole : uint8_t { kOther, kUnits, kSectionCount, kSection, kEnd, kChanges, kPoint };
    const std::vector<LineRole>& GetLineRoles() const { return m_lineRoles; }

    // A UA or UAF input is converted into a NOM file beside it, which is then
    // read instead. False with the error text set when that fails.
    bool ConvertUaFile();
    // Reads every section block and builds its model; outside read-only mode also
    // writes the math file. False with the error text set at the first failure.
    // warningIndex: the first section whose point vectors turn over (-1: none).
    bool ReadSections(int& warningIndex);

private:
    struct EndLine;
    struct SectionWork;
    // Reads the block of section `index` (1-based) into the next section and into
    // `work` what its model is built from; false with the error text set.
    bool ReadSection(int index, SectionWork& work);
    // Builds the model of one read section; safe on a worker thread: it touches
    // only that section and its work, and keeps its failure in the work.
    void BuildSection(CNominalSection& section, SectionWork& work) const;
    // The points as read into `points` and the end points the end lines name; a
    // skewed section mapped into its plane. False with the work's failure set.
    bool PlacePoints(CNominalSection& section, SectionWork& work, CMatrix& points, double nosePoint[3],
                     double tailPoint[3]) const;
    // Header, section records and point pass (each section's made by its build)
    // into the open output file.
    bool WriteMathFile(const std::vector<SectionWork>& works);
    bool ReadEndLine(const std::string& line, int npts, const std::string& name, EndLine& end);
    // The failure for a number with a tail, the first word of rest: message 11100
    // (a real) or 11101 (a whole number) with that word and the line's keyword.
    bool FailTail(bool wholeNumber, std::string_view rest, std::string_view keyword);
    // Asks the run's files about a file of that kind about to be written; true (the
    // error text set) when it is refused.
    bool RefusesOutput(const std::string& outputPath, CRunInputs::Kind kind);
    // The math file's path as the setting MathFile, unless the settings file is another
    // file the run reads.
    void NoteMathFile();
    bool NextLine(std::string& line);
    // Read-only mode: the line just read gave this.
    void MarkLine(LineRole role);
    // Sets the error text to message id with the given arguments followed by the
    // file being read and the current line number.
    bool Fail(int id, std::initializer_list<std::string_view> args);
    // That text for a given line, leaving the error text alone.
    std::string FailText(int id, std::initializer_list<std::string_view> args, int line) const;
    // The refusal of point p (0-based) of section `index` (1-based), the point line
    // just read, at height pointZ off its section's height z: message 11102, or for a
    // NOM file made from a UA input 11145 naming the UA file and its lines.
    std::string OffHeightText(int index, int p, const std::string& line, const std::string& name, double pointZ,
                              double z) const;

    CTextFile m_outputFile;
    CToleranceFile* m_tolerances = nullptr;
    CRunInputs m_ownInputs{CRunInputs::kConversionRefusal};  // a conversion run on its own
    CRunInputs* m_inputs = nullptr;                           // the run's; asked while the constructor runs
    std::string m_settingsRefusal;
    std::string m_outputPath;
    std::string m_readPath;  // the file actually read (the NOM file made from a UA input)
    std::vector<CUAFile::SectionLines> m_uaLines;  // of a UA input, per section
    int m_refusedLineCount = 0;
    std::vector<std::string> m_refusedLines;
    std::vector<LineRole> m_lineRoles;  // read-only mode
    std::uintmax_t m_fileSize = 0;  // bounds the room made for counts the file gives
    uint8_t m_readOnly = 0;
    int16_t m_sectionCount = 0;
    uint8_t m_unit = 0;
    std::vector<CNominalSection> m_sections;
};

// How far a point of a plane section may lie from its section's height: 12 mm, or
// 0.5 in. A measured point farther off belongs to no section of the analysis; a
// nominal point farther off a section not marked SKEWED is a misread line.
constexpr double SectionHeightWindow(bool inch) { return inch ? 0.5 : 12.0; }
// The window as messages give it: "12 mm", "0.5 in".
std::string SectionHeightWindowText(bool inch);
// A value as the writers of nominal files print it (six decimals) and its reader
// reads it back: what the window is tested on.
double AsNominalText(double value);
// True when a point at pointZ lies beyond that window of its section's height z.
inline bool LiesOffSectionHeight(double pointZ, double z, bool inch)
{
    return !(std::fabs(pointZ - z) <= SectionHeightWindow(inch));
}

// The literal output path that selects read-only mode.
inline constexpr const char* kNominalReadOnly = "READONLY";

// The math file named after a nominal file: its path up to the last '.' of the
// file-name part (all of it when that part has no '.' or starts with it),
// followed by ".MTH". A '.' in a folder name never cuts the path. An empty path
// gives an empty one. The conversion dialog and sorvi-batch both derive with it.
std::string MakeMathPath(const std::string& nominalPath);
// The nominal file a UA or UAF file converts into before its math file is made: the
// NOM file beside it (CUAFile::MakeNomPath). Empty for any other nominal file. The
// conversion writes it there and every reader of it in the run (the model's math file
// is made from it, the airfoil section data file takes its structure) reads it there.
std::string ConvertedNominalPath(const std::string& nominalPath);
// The upper-cased extension of the file-name part ("" when it has none).
std::string GetUpperExtension(const std::string& path);
