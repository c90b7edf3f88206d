#pragma once
// The flavor file (FLV): the analysis recipe. Which characteristics an analysis
// calculates and how (method word, multiplier, offset, labels, best-fit set-up),
// up to ten best-fit set-ups, the 33 output options with their texts, global
// flags and the probe-compensation settings. The constructor reads the file;
// Write() writes the object back to its path.
#include <array>
#include <string>
#include <string_view>

#include "datafiles/Keyword.h"
#include "datafiles/ParserFile.h"

// One best-fit set-up (BESTFIT1 ... BESTFIT10 in the file).
struct FlavorBestFit {
    int algorithm = -1;  // CFlavorFile::Algorithm
    int offset1 = 5;     // two-point stations in percent; (0, 100) is written as OFFSETS
    int offset2 = 95;
    int maxIters = 10;
    int useNominals = 0;
    double forge = 0.0;  // 2POINT_FORGE angle, degrees
    int vectorFit = 0;   // DAVUREZOZ words
    int rootTip = 0;
    std::array<int, 4> zones = {1, 1, 1, 1};    // CV, CC, LE, TE (CFlavorFile::Zone)
    int noTranslate = 0;
    int noRotate = 0;
    std::array<int, 4> weights = {1, 1, 1, 1};  // in the order of the zones
    int resultMode = 0;                         // REPORTFIT
};

// How one characteristic is calculated (by calculation code, listed or not).
struct FlavorCharacteristic {
    int method = 0;           // method word, see GetMethodNames / ApplyMethodName
    std::string label1;
    std::string label2;
    double multiplier = 1.0;
    double offset = 0.0;
    int bestFit = 0;          // set-up index 0-9 (USEBESTFIT k is index k - 1)
};

class CFlavorFile : public CParserFile {
public:
    static constexpr int kBestFitCount = 10;
    static constexpr int kCodeCount = kCharacteristicCount;
    static constexpr int kOptionCount = kOutputOptionCount;

    enum Algorithm : int {
        ALG_NONE = -1,
        ALG_LSQ = 0,
        ALG_CLSQ = 1,
        ALG_2POINT = 2,
        ALG_2POINT_TAIL = 3,
        ALG_VECTOR = 4,
        ALG_DAVUREZOZ = 5,
        ALG_LEARC = 6,
        ALG_PELZAN = 7,
        ALG_MINMAX = 8,
        ALG_2POINT_FORGE = 9,
        ALG_CUSTOM = 10,
    };
    enum Zone : int { ZONE_CV = 0, ZONE_CC = 1, ZONE_LE = 2, ZONE_TE = 3 };
    // Output option numbers: the index of the option's keyword in its group.
    enum Option : int {
        OPT_MIRVANE = 0,
        OPT_ZONEFORM = 1,
        OPT_DRILL = 2,
        OPT_SHOWTOLS = 3,
        OPT_DMS = 4,
        OPT_SAVEAS = 5,
        OPT_SAVEXYZ = 6,
        OPT_SAVEIGES = 7,
        OPT_SAVEDP = 8,
        OPT_SAVECSV = 9,
        OPT_SAVECMM = 10,
        OPT_AUTOPRINT = 11,
        OPT_REPORT = 12,
        OPT_AUTOPLOT = 13,
        OPT_WHISKER = 14,
        OPT_PLOTEDGES = 15,
        OPT_SAVEBCD = 16,
        OPT_HEADER = 17,
        OPT_NOTE = 18,
        OPT_COLUMNS = 19,
        OPT_EXPLODE = 20,
        OPT_MAGNIFY = 21,
        OPT_SAVEMCL = 22,
        OPT_SAVEAVG = 23,
        OPT_POINTEXCEPT = 24,
        OPT_SCALE = 25,
        OPT_SAVEBESTFIT = 26,
        OPT_MCLPOINTLE = 27,
        OPT_MCLPOINTTE = 28,
        OPT_PICKUPSIDELE = 29,
        OPT_PICKUPSIDETE = 30,
        OPT_EMBED = 31,
        OPT_SAVEDPPLUS = 32,
    };

    // Reads the file (default extension FLV, also looked for in defaultDir).
    // A file that stops reading with a message has it shown; a missing file
    // leaves the defaults and the path as passed, with the error text set.
    CFlavorFile(const std::string& path, const std::string& defaultDir);
    ~CFlavorFile() override;

    // Reads the open file into the fields; false when reading stopped at an
    // error or the calculation list named something that is no characteristic.
    bool Read();
    // Writes the object to its path (replacing the file only when the whole
    // file was written); false when it cannot be written. A characteristic that
    // chooses a set-up that is not written leaves warning 10301 in the error
    // text and shows it; the result is still true.
    bool Write();
    // After a failed Write: the system's reason.
    const std::string& GetWriteReason() const { return m_writeReason; }
    // True when the file opened but reading stopped at an error (which has been shown).
    bool ReadStopped() const { return m_readStopped; }

    bool m_pointReport = false;
    std::array<FlavorBestFit, kBestFitCount> m_bestFits;
    int m_calcCount = 0;
    std::array<int, kCodeCount> m_calcList;  // calculation codes; entries past the count are -1
    std::array<FlavorCharacteristic, kCodeCount> m_characteristics;
    std::array<int, kOptionCount> m_options;
    double m_magnify2 = 1.0;
    double m_magnify1 = 1.0;
    double m_scale = -1.0;
    unsigned int m_summary = 0;
    int m_fromStack = 0;
    int m_xyzBestFit = 0;
    int m_bestFitAvgFind = 1;
    int m_bestFitAvgOut = 0;
    int m_calcCmm = 0;
    int m_xyzFormat = 0;
    int m_stockMinMax = 0;
    int m_stockPlot = 0;
    std::string m_databaseFolder;      // SAVEDP
    std::string m_secondFolder;        // SAVEDPPLUS
    std::string m_headerText;          // HEADER
    std::string m_noteText;            // NOTE
    std::string m_distributionFile;    // SAVEAVG DIST
    int m_compensationMethod = 0;
    int m_filterSpacing = 3;
    int m_resortEnds = 1;
    int m_removeSquare = 0;

private:
    enum class LineResult { Continue, Stop };
    struct ReadState;  // set-up in force, set-ups defined and used, names refused

    LineResult ReadCalcList(const std::string& value, ReadState& state);
    LineResult ReadBestFit(int setup, const std::string& value);
    LineResult ReadCharacteristic(int code, const std::string& value, ReadState& state);
    LineResult ReadOption(int option, const std::string& value);
    void FinishRead(const ReadState& state);

    // Sets the error text to message id naming the file and the current line.
    LineResult Fail(int id, std::string_view argument = {});
    // The same, but only while no message is set; otherwise the line is skipped.
    LineResult FailOnce(int id, std::string_view argument = {});
    // A number written with a tail ("0,5", "0.5mm"): its value's first word, with
    // message 11113 where a whole number is expected, else 11000.
    LineResult FailValue(const std::string& keyword, std::string_view value, bool wholeNumber);
    // An integer value: the number when written whole, notANumber for a value that
    // is no number, unchanged when empty; false (with the error text) for a tail.
    bool ReadInt(const std::string& keyword, const std::string& value, int notANumber, int& field);
    std::string m_writeReason;
    bool m_readStopped = false;

    void WriteBestFit(CTextFile& file, int setup) const;
    void WriteOption(CTextFile& file, int option) const;

    int m_errorId = 0;  // the message the error text was made from
};
