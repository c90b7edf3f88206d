#pragma once
// The tolerance file (TOL): settings of the whole file, a default section whose
// values every section inherits, and one block per section that overrides them.
// The constructor reads the whole file (a TE or TEF card file is converted into
// a TOL file first); IsOK() and GetErrorText() tell how it went. Write() writes
// the object back to its path.
#include <string>
#include <vector>

#include "datafiles/ParserFile.h"
#include "datafiles/ToleranceRecord.h"
#include "platform/RunInputs.h"

class CToleranceFile : public CParserFile {
public:
    // options: passed to the TE conversion only, where it chooses the variant
    // (the analysis passes the flavor file's name, the editors an empty text). inputs:
    // the files of the run the conversion belongs to (not owned; none: a conversion of
    // its own), where the card, its tolerance file and the settings file are made known
    // and which the conversion asks before it writes.
    CToleranceFile(const std::string& path, const std::string& options, const std::string& defaultDir,
                   CRunInputs* inputs = nullptr);

    // Converts a TE or TEF input into a TOL file and reopens that instead. The TOL file
    // beside the card (ConvertedPath) is replaced, unless it is the card itself (a link to
    // it, another name of it) or another file the run reads.
    void PrepareInput();
    bool ConvertTEFile(const std::string& tePath, const std::string& options);
    // The tolerance file a TE or TEF card converts into: the card's path with ".TOL".
    static std::string ConvertedPath(const std::string& cardPath);
    // True when path names a TE card (extension TE or TEF, any case).
    static bool IsCardPath(const std::string& path);
    // The TE card this file was converted from; empty when it was read as written.
    const std::string& GetCardPath() const { return m_cardPath; }
    // Reads the whole file; false with the error text set at the first error.
    bool Read();
    // Error text for a value that does not parse, naming file, line, keyword and value.
    void SetValueError(int group, int index, const std::string& value);
    void SetValueError(const std::string& keyword, const std::string& value);
    void WriteSection(const CToleranceSection& section);
    // Writes the whole file to its path; false when it cannot be written (the
    // previous file then stays as it was).
    bool Write();
    // After a failed Write: the system's reason.
    const std::string& GetWriteReason() const { return m_file.GetErrorReason(); }

    int GetSectionCount() const { return static_cast<int>(m_sections.size()); }

    bool m_isInch = true;
    bool m_plotProgram = false;  // the file holds a MIRVANE line: lot statistics allowed
    int m_adjustMode = 0;        // ADJ: 0, 1 or 2
    double m_rootAngle = 0;
    double m_bowPlaneAngle = 0;
    double m_bowPlaneY = 0;
    double m_bowPlaneX = 0;
    CToleranceSection m_defaultSection;
    std::string m_rootSectName;
    std::string m_tipSectName;
    std::string m_refSectName;
    std::string m_rootAngSectName;
    std::string m_options;
    // NUM_SECT sizes the array; SECTION lines fill it in order. Its size is the section count.
    std::vector<CToleranceSection> m_sections;

private:
    CRunInputs* m_inputs = nullptr;  // asked while the constructor runs
    std::string m_cardPath;
    void SetLineError(int id);
};
