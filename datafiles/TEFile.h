#pragma once
// Conversion of a TE card file (fixed-column records of up to 80 characters:
// a header block, then a block of cards per section) into a keyword
// tolerance file. The whole conversion runs in the constructor; IsOK() and
// GetErrorText() tell how it went.
#include <array>
#include <string>
#include <vector>

#include "datafiles/ParserFile.h"

class CTESection {
public:
    std::string m_name;
    std::string m_code;  // written after the name on the SECTION line; "I" marks the section
    // Twist angles: first degrees, first minutes, second degrees, second minutes
    // (minutes carry the sign of a negative degree field).
    std::array<int, 4> m_twist{};
    // Section record 1.
    double m_form = 0;
    double m_contour = 0;
    double m_stack = 0;
    std::array<double, 2> m_leRadius{};  // minus, plus tolerance
    std::array<double, 2> m_teRadius{};
    // Section record 2: lower and upper limits.
    std::array<double, 2> m_teThickness{};
    std::array<double, 2> m_leThickness{};
    std::array<double, 2> m_maxThickness{};
    std::array<double, 2> m_chord{};
    // Section record 3.
    std::array<double, 2> m_lePosition{};  // lower, upper limit
    double m_leOffset = 0;                 // variants QX1, QX2 only
    double m_teOffset = 0;

    // Twist angles in degrees.
    double FirstTwist() const { return m_twist[0] + m_twist[1] / 60.0; }
    double SecondTwist() const { return m_twist[2] + m_twist[3] / 60.0; }
};

class CTEFile : public CParserFile {
public:
    // Reads the TE file and writes the tolerance file at outputPath. The options
    // text (the flavor file name in an analysis) chooses the output variant. run: the
    // files of the run the write belongs to (platform/TextFile.h).
    CTEFile(const std::string& tePath, const std::string& outputPath, const std::string& options,
            const std::string& defaultDir, const CRunInputs* run = nullptr);

    bool Read();
    // Next raw record, counted in the line counter; false at the end of the file.
    bool ReadRecord(std::string& record);
    // Fields of columns first..last, counted from 0. A negative default makes the
    // field required: missing or unreadable is then an error (error text set). A
    // field whose number has anything but blanks after it in its columns is an
    // error whatever the default (message 11140).
    bool GetIntField(const std::string& record, int first, int last, int& value, int defaultValue);
    bool GetRealField(const std::string& record, int first, int last, double& value, double defaultValue);
    template <typename T, typename Scan>
    bool GetNumberField(const std::string& record, int first, int last, T& value, T defaultValue, Scan scan,
                        int missingId, int badId);
    bool GetTextField(const std::string& record, int first, int last, std::string& value,
                      const std::string& defaultValue);

    // Output variant of an options text: 1 RV1, 2 RV2, 3 QX1, 4 QX2, else 0.
    static int GetVariant(const std::string& options);

    int m_sectionCount = 0;
    bool m_isInch = true;
    int m_header4Int = 0;                 // header record 4 columns 6-10
    std::array<int, 2> m_header2Ints{};   // header record 2 columns 51-55, 56-60 (plot-data flag)
    std::array<int, 18> m_header3aInts{};
    std::string m_name1;  // reference and root section
    std::string m_name2;  // tip section
    std::string m_name3;  // root-angle section, unless "BRCP"
    std::string m_header2Text;
    std::array<std::string, 2> m_header4Texts;  // columns 51-58, 41-48
    std::string m_outputPath;
    std::string m_options;
    const CRunInputs* m_run = nullptr;
    double m_rootAngle = 0;
    std::array<double, 2> m_header2Reals{};  // columns 41-50, 71-80
    std::array<double, 7> m_header3Reals{};  // columns 1-10 ... 61-70 in card order
    double m_bowWidth1 = 0;                  // header record 4 columns 11-20
    double m_bowWidth2 = 0;                  // columns 21-30
    double m_header4Real = 0;                // columns 31-40
    std::vector<CTESection> m_sections;

    bool HasPlotData() const { return m_header2Ints[1] != 0; }
    double GetTEOffset() const { return m_header3Reals[5]; }
    double GetLEOffset() const { return m_header3Reals[6]; }

private:
    bool ReadHeader();
    bool ReadSection(CTESection& section);
    // A blank name would give a line the tolerance file reader refuses.
    bool CheckName(const std::string& name, const char* keyword);
    bool Write();
};
