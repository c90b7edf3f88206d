#pragma once
// CAnalysisFile: the analysis object, one measured part evaluated against its
// airfoil model. It reads the analysis file (the base opens it and keeps the
// error text through which every step reports failure), holds what the file
// names (recipe, model, tolerance file, report options), the measured
// sections, and the result matrix of one CAnalysisCell per row and column.
// The result writers and the report components read its public members.
//
// Ownership: the object owns the recipe, the nominal file (only while it is
// converted), the tolerance file, the model, the platform and zone-form
// matrices, the records, the per-row tables and the progress window. A
// record's frame belongs to the model section.
//
// Invariants: the per-row tables (m_rowModelIndex, m_rowFitIndex, m_cells and
// the three nominal-point tables) have m_sectionCount rows once made (empty
// before); every row of m_cells has m_calcCount cells; m_calcCodes holds
// m_calcCount codes; m_measRecords holds at least m_sectionCount records, the
// kept ones first.
//
// Unset values: indices and counts -1, reals -1e20 (tested below -1e19).
#include <array>
#include <cstdint>
#include <ctime>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "airfoil/MapRecord.h"
#include "airfoil/Sorvi.h"
#include "analysis/AnalysisCell.h"
#include "analysis/MeasRecord.h"
#include "datafiles/FlavorFile.h"
#include "datafiles/NominalFile.h"
#include "datafiles/ParserFile.h"
#include "datafiles/ToleranceFile.h"
#include "geometry/Matrix.h"
#include "platform/NumberText.h"
#include "platform/Progress.h"
#include "platform/RunInputs.h"

class CASSection;  // a section of the nominal file as the airfoil section data file sees it
class CMclStock;
class CMessageLog;
class CTextFile;
struct SectionPreparation;  // working values of one section's preparation

// Alignment flags of a measured section, from its model section's end types.
enum AlignmentFlag : unsigned {
    kAlignSquareNose = 2,
    kAlignPartialNose = 4,
    kAlignSquareTail = 8,
    kAlignPartialTail = 16,
};
// The flags of a model section's nose and tail (SQUARE 2 / 8, PARTIAL 4 / 16).
unsigned GetAlignmentFlags(const CSection& section);

// Handed-in flag (process-wide): set by the application when its command line
// names a file or another instance hands one over. Only then may an OVERRIDE
// CALCS list of the analysis file stand; every Read clears it.
extern uint8_t HandedInFlag;
// Write-outputs flag (process-wide): set while the application opens a file named on its
// command line or handed over by another instance, so that the analysis document writes
// the result files and the log line of an unattended run. The document only reads it.
extern uint8_t WriteOutputsFlag;

// === Form-zone side file (AnalysisFitChain.cpp) ===========================================
// Reads the two boundary lists of section `name` from the side file at path: after a
// line "SECTION name count1 count2" (the keyword and the name compared upper-cased),
// count1 then count2 lines of "x y" (commas read as blanks); a line without two numbers
// is skipped and does not count. n1 and n2 are the counts and the four lists hold them
// only when both lists were read whole; otherwise n1 = n2 = 0 and the lists are empty.
// utf16, when given, tells whether the file is there but UTF-16 text (the caller says so).
void ReadVtlFile(const std::string& path, const std::string& name, int& n1, std::vector<double>& x1,
                 std::vector<double>& y1, int& n2, std::vector<double>& x2, std::vector<double>& y2,
                 bool* utf16 = nullptr);

// The lot statistics file of a part and lot in folder ("folder/PART_LOT.STAT").
std::string LotStatFilePath(const std::string& folder, const std::string& partName, const std::string& lotId);

// The trace line of a computed cell: section, keyword, actual, nominal, tolerances and
// limits, then the share of the zone below the nominal ("P 50 %") or "Bad Zone" when
// the plus tolerance is not above the minus tolerance.
std::string FormatCellTrace(const std::string& section, const std::string& keyword, const CAnalysisCell& cell);

class CAnalysisFile : public CParserFile {
public:
    static constexpr double kUnset = -1e20;
    static constexpr int kFitGroupCount = 10;
    static constexpr int kZoneFormCount = 5;

    // The document's form: the file behind the document's load archive.
    CAnalysisFile(const CTextFile& archive, int writeOutputs);
    // Opens the analysis file at path; on failure the error text is message 10156.
    CAnalysisFile(const std::string& path, int writeOutputs);
    ~CAnalysisFile() override;

    // Every member back to its default; writeOutputs becomes m_writeOutputs.
    void Init(int writeOutputs);

    // --- Reading the analysis file (AnalysisFileRead.cpp, AnalysisFileBody.cpp,
    //     AnalysisFileSections.cpp) ------------------------------------------------------
    // Reads the whole file and every file it names; false with the error text set
    // to one message. Called once, after construction.
    bool Read();
    // The number of the message the error text begins with (0 when none is set), so
    // that whoever shows the failure shows the number it was raised with.
    int GetErrorMessage() const { return m_errorText.empty() ? 0 : m_errorMessage; }
    // The next significant line (not empty, not a "!" comment), left-trimmed,
    // commas turned into blanks, into m_line; with split also into m_keyword
    // (upper case) and m_rest. False only at the end of the file.
    bool GetNextLine(bool split);
    // GetNextLine's rules for one line read: a trailing control character dropped, leading
    // blanks skipped; false for a line left out (empty, or a "!" comment), else line is
    // the rest with its commas turned into blanks.
    static bool SignificantLine(std::string& raw, std::string& line);

    // --- Measured-section alignment (AnalysisFileAlign.cpp) ---------------------------
    // One-run block: the record's point count on success; 0 with the error text set.
    int AlignSection(MeasRecord& record, unsigned flags);
    // Two-run block (run 1 = the first n1 points, run 2 the next n2): the merged
    // point count (10 or more); 0 with the error text set. n1 and n2 come back in
    // the order finally used.
    int AlignSectionBySides(MeasRecord& record, int& n1, int& n2, unsigned flags);

    // --- Section point file (AnalysisFileBcs.cpp) -------------------------------------
    // Index 0 creates the file with its header; a later index appends one block,
    // but only to a file this object created. False when nothing was written.
    bool WriteBcsFile(int index, const MeasRecord& record);

    // --- Section preparation (AnalysisPrepare.cpp, AnalysisMeasuredWindows.cpp) ---------
    // Turns every kept record into measured geometry of its model section: the
    // probe radius compensated, the compensated points in place of the measured
    // ones (the raw points behind them in the raw arrays), the measured profile,
    // edge and side windows, camber line and point evaluation stored in the
    // section. failedCount counts the sections whose compensation returned a
    // negative result. False at the first section that cannot be prepared, with
    // the error text naming it; the sections before it stay prepared, those after
    // it as they were read.
    // The sections are prepared on GetThreadCount() threads; what each says
    // (messages, status, trace lines, progress) comes out in section order.
    bool PrepareSections(int& failedCount);

    // Worker threads of the preparation and the fits: `threads` when positive,
    // else SORVI_THREADS, the setting Threads or one per core. One thread is the
    // serial run; every count gives the same results.
    void SetThreadCount(int threads) { m_threads = threads; }
    int GetThreadCount() const;
    // --- End of section preparation --------------------------------------------------

    // The analysis file's path up to the last '.' of its file name (the whole path
    // when the name has none, or only a leading one), then ext (".BCS").
    std::string GetResultPath(const std::string& ext) const;
    // The file this run reads that a file written at path would replace ("the analysis
    // file PATH", the recipe, a page template ...): m_inputs asked; empty when none. own:
    // the kind of file the writer writes itself (the lot statistics file of the lot
    // statistics step).
    std::string FindReplacedInput(const std::string& path, CRunInputs::Kind own = CRunInputs::Kind::kNone) const;
    // The nominal file where the analysis found it: the math file found for a NOMINAL line
    // naming one, else the nominal file (once the NOMINAL line is read, its path as found).
    std::string GetNominalAsFound() const;
    // The folder of the lot statistics file: the nominal file's as found ("." for a path
    // without a folder); "" only without a nominal file.
    std::string GetLotFolder() const;
    // The lot statistics file the analysis's last LOTID text names beside the nominal
    // file; "" without a LOTID text or a nominal file.
    std::string GetLotStatPath() const;
    // The lookup of the files the analysis file or its recipe names beside the run's
    // other inputs (the header file, the distribution file, the form-zone side file, the
    // nominal file of the airfoil section data writer): a relative name beside the
    // analysis file first, then as written (CParserFile::FindPath). A name looked up while
    // the file was read gives the file found then; a name found nowhere is as written.
    std::string FindInputFile(const std::string& name) const;
    // The page templates the report mode TEMPLATE (AUTOPLOT 4) tries for a row, in order:
    // the row's own (BASE_SECTION.TPL) and the common one (BASE.TPL), BASE named after the
    // math file the analysis found for a NOMINAL line naming one, else after the nominal
    // file (analysis/TemplateFiles.h). The names as built, not looked up: none when BASE is
    // empty, no own one for a row without a model section.
    std::vector<std::string> GetTemplateNames(int row) const;
    // The recipe's AUTOPLOT value of the report mode TEMPLATE.
    static constexpr int kTemplateReportMode = 4;
    // True when path is such an input: the file is then kept among m_outputFailures and
    // message 10981 said; the writer writes nothing.
    bool RefuseReplacingInput(const std::string& path, CRunInputs::Kind own = CRunInputs::Kind::kNone);

    // === Fit groups, fit chaining, titles (AnalysisFitGroups.cpp, AnalysisFitChain.cpp,
    //     AnalysisTitles.cpp) =============================================================

    // Fits the row's section once for every fit group a column uses, and always for
    // group 0, each with the limit zones of the group's contour and form columns; the
    // fit indices go to m_rowFitIndex[row]. shift (2 doubles) gets group 0's shift in
    // the fit's result mode. bowFitMode: 0 no bow column, 1 a bow column, 2 a bow
    // column with the DLB option. False when the row's model section is not there or
    // group 0 cannot be fitted (groups 1 .. 9 are then not tried); a failing later
    // group only stays without a fit. A group already fitted is not fitted again.
    bool FitGroups(int row, double* shift, int bowFitMode);
    // One fit of the row's section by the flavor fit code of group `group` (-1 NONE ..
    // 10 CUSTOM), counting points outside lower / upper (per zone CV, CC, LE, TE; may be
    // null). True at once when the group already has a fit; false, index left at -1, when
    // the section has no tolerance section, the set-up cannot be made or the fit fails.
    bool FitSection(int row, int fitCode, int bowFitMode, int group, const double* lower,
                    const double* upper);
    // The set-up FitSection runs for a fit code other than DAVUREZOZ: zones, weights,
    // modes and limits, stations. False for a row, section or code it cannot set up.
    bool MakeFitRecord(int row, int fitCode, int bowFitMode, int group, BestFitRecord& record);
    // The method word of the column's characteristic for tolerance section
    // `toleranceSection`: the tolerance file's METHOD when given, else the flavor's;
    // -1 for a column outside the list.
    int GetFitType(int column, int toleranceSection) const;
    // Index of the tolerance section named like the model section `modelSection`; -1 none.
    int FindToleranceSection(int modelSection) const;
    // The same by section name.
    int FindToleranceSection(const std::string& name) const;

    // Whether the row continues a chain of sections (chain mode of the tolerance file:
    // 0 every row, 1 consecutive model sections, else the marked sections), and whether
    // it starts one. The result tells whether its predecessor was measured.
    bool CheckFitChain(int row, int modelSection, int toleranceSection, uint8_t& chained,
                       uint8_t& first) const;
    // The form-zone side file: the nominal file's name as the NOMINAL line gives it (else
    // m_nominalFile) without its extension (a '.' of a folder name never counts), then
    // ".VTL", found by FindInputFile.
    std::string GetVtlFilePath() const;

    // Row titles (record names) and two-line column titles of every column.
    void BuildTitles();
    // The one-line label of the column for the row; a recipe label is cut to
    // maxLength characters, a built one never.
    void GetCalcLabel(int row, int column, int maxLength, std::string& text) const;

    // === Calculation driver, cell frame, chord angles (AnalysisCalculate.cpp,
    //     AnalysisCellFrame.cpp, AnalysisChordAngles.cpp) ===================================

    // What the cell frame prepares for a characteristic: the inputs looked up once
    // per cell. Without a fit in the calculation's fit group, fit and fitTransform
    // are null and the zone statistics and counts unset (-1e20).
    struct CellContext {
        int row = -1;
        int column = -1;
        int modelSection = -1;
        int toleranceSection = -1;
        int code = -1;
        CSection* section = nullptr;
        CToleranceSection* tolerance = nullptr;
        CAnalysisCell* cell = nullptr;
        ToleranceRecord* record = nullptr;
        int toleranceType = -1;
        int method = 0;
        int fitGroup = 0;
        int fitIndex = -1;
        CBestFit* fit = nullptr;
        CTransform* fitTransform = nullptr;
        double zoneMin[4] = {kUnset, kUnset, kUnset, kUnset};
        double zoneMax[4] = {kUnset, kUnset, kUnset, kUnset};
        double zoneRange[4] = {kUnset, kUnset, kUnset, kUnset};
        double fitCounts[2] = {kUnset, kUnset};
        bool chainResult = false;
        uint8_t chained = 0;
        uint8_t first = 0;
        bool ownTolerance = false;  // the characteristic set the nominal and tolerances itself
    };
    // A family of characteristics: sets the cell's nominal, actual and validity
    // (and, for a few, its tolerances and extra value). False leaves the cell invalid.
    using CellFamily = bool (CAnalysisFile::*)(CellContext& context);

    // Computes every cell: the reference rows' fits first, their bow points, the
    // reference chord angles, then every row's cells and the titles. False, with
    // m_calculated 0 and no cells, when a row's section is not in the model.
    bool Calculate();
    // One cell: reset, the frame's inputs, the characteristic's family, then validity,
    // tolerance (the record's nominal replaced in place), MULTIPLIER and OFFSET.
    // True when the cell was computed.
    bool CalculateCell(int row, int column, int modelSection, int toleranceSection);
    // The frame's two halves. PrepareCell resets the cell and fills the context; false
    // when the cell cannot be computed (no tolerance section, missing tolerance and no
    // proper variable band, a code outside the list). FinishCell: validity (an actual
    // beyond 1e10 or a non-finite value invalidates), the tolerance record, scaling.
    bool PrepareCell(int row, int column, int modelSection, int toleranceSection, CellContext& context);
    bool FinishCell(CellContext& context);
    // Nominal and measured chord angle of the model section in degrees, in [-90, 90],
    // by the column's method word, with the root angle and the sign rule of limits.
    bool GetChordAngles(int modelSection, int column, double& nominal, double& measured);
    // The chord from the profile's tip point towards -x to the gauge point on side B
    // (VORST); the column is not used.
    bool GetTangentChordAngles(int modelSection, int column, double& nominal, double& measured);
    // The family of a calculation code; null for a code outside the list (the cell
    // then stays invalid).
    static CellFamily GetCellFamily(int code);
    // --- Bow, contour, stack, twist, centroid and area (AnalysisCellsBow.cpp,
    //     AnalysisCellsStack.cpp) ----------------------------------------------------------
    // BOWX, BOWY, BOWT: the row's bow point off the root-tip line, by section height.
    bool CalcBowCell(CellContext& context);
    // LECONT, TECONT, CVCONT, CCCONT: the zone range of the section fit.
    bool CalcContourCell(CellContext& context);
    // STACKX .. TWIST and RELSTACKX .. RELTWIST2: the section fit's result, alone or
    // against the REFSECT row.
    bool CalcStackCell(CellContext& context);
    // ADJSTACKX .. ADJTWIST: the fit's result against the previous section of the chain.
    bool CalcAdjStackCell(CellContext& context);
    // CENTROIDX .. ADJCENTROIDT and AREA: the profiles' centroids and areas.
    bool CalcCentroidCell(CellContext& context);
    // The centroid of a profile (its whole range), integrated once per curve and
    // calculation; false when there is no curve or the centroid is not finite.
    bool ProfileCentroid(const CCurve* profile, double* out);
    // The area integral of a profile (its whole range), once per curve and calculation.
    double ProfileArea(const CCurve& profile);
    // The centroids and areas the cell list asks for, of every row's nominal and
    // measured profile, integrated on the workers before the cells.
    void IntegrateProfiles();
    // --- Thickness, chord, chord angles, edge positions, radii, edge angles
    //     (AnalysisCellsChord.cpp) ---
    // Codes 27 to 37: MAXTHK, CHORD, CHDANG, RELCHDANG, ADJCHDANG, LEPOS, LEPOS2, TEPOS,
    // TEPOS2, LERAD, TERAD. ADJCHDANG keeps the row's chord angles in
    // m_prevNomChordAngle and m_prevMeaChordAngle for the next row of its chain.
    bool CalcChordFamily(CellContext& context);
    // Codes 49 and 50: LEANGLE, TEANGLE. A BESTFIT angle hangs the fit's transform on
    // the measured edge curve and camber line only while it is computed.
    bool CalcEdgeAngleFamily(CellContext& context);

    // --- Form and zone extremes, out-of-tolerance counts and extreme points, stock
    //     (AnalysisCellsForm.cpp, AnalysisCellsOutOfTol.cpp, AnalysisCellsStock.cpp) ------
    // MINFORM .. TEMAX: the zone statistics of the section fit, or the form zone / LE
    // envelope attached to the fit once (own tolerances, the zone excess in the extra value),
    // or the nominal points' bands (NOMFILE).
    bool CalcFormCell(CellContext& context);
    // NUMOUTTOL, PERCOUTTOL and EXTREME .. EXTREME4.
    bool CalcOutOfTolCell(CellContext& context);
    // MINSTOCK .. MAXSTOCKTE from the section's stock calculator (GetSectionStock); hands the
    // code's tolerances to the calculator's zone.
    bool CalcStockCell(CellContext& context);
    // The section's stock calculator for `zone` (0 middle, 2 LE, 3 TE) under transform: made,
    // set up from the tolerance section ("LE_CHANGE", "TE_CHANGE", "MINSTOCKDIST",
    // "LE_OFFSET10", "TE_OFFSET10"), computed and kept in the section on first use (created
    // true); later calls re-evaluate only an edge zone asked for under another transform.
    // Null, the section keeping no calculator, without the nominal or measured curves it
    // needs or when the set-up fails.
    static CMclStock* GetSectionStock(CSection& section, const CToleranceSection& tolerance, int zone,
                                      const CTransform* transform, bool& created);
    // The counts of the row's nominal points against their bands (NUMOUTTOL, PERCOUTTOL):
    // points taking part and points out. zavRule: a (-1, 1)-wide band of CustomerID "ZAV"
    // counts as none. False when the row has no nominal-point deviations.
    bool CountNominalPointsOut(int row, const CSection& section, bool zavRule, int& taking, int& out) const;
    // The row holds one nominal-point deviation per nominal point of the section, made
    // under its group-0 fit.
    bool HasNominalPointDeviations(int row, const CSection& section) const;
    // Edge thickness stations and waviness (AnalysisCellsEdgeThickness.cpp, AnalysisCellsWaviness.cpp).
    // LETHCK .. TETHCK10: the thickness line at the code's station, nominal then measured,
    // each line kept in the section; false (cell invalid) when a curve, the station or
    // the line's ends are missing.
    bool CalcEdgeThicknessCell(CellContext& context);
    // CVWAVINESS .. WAVINESS: nominal 0, actual the section fit's zone span over the
    // code's window and WAVEWIDTH; false without a fit or the window's curve.
    bool CalcWavinessCell(CellContext& context);

private:
    // The row's bow points: the group-0 shift (given), the side-curve crossings of the
    // bow plane (side 1 A, 2 B) or the centroid difference. Unset crossings stay -1e20.
    void GetBowPoints(const CSection& section, const double* shift, int bowSide, bool centroidBow,
                      std::array<double, 3>& bow, std::array<double, 3>& meaCross,
                      std::array<double, 3>& nomCross) const;
    // The chord direction of set 0 nominal / 1 measured by method word m (bits 0-2 0 to 4).
    bool GetChordDirection(const CSection& section, const CToleranceSection& tolerance, int set, int method,
                           double* direction) const;

public:
    // === End of the calculation block ===================================================

    // === Result outputs (defined in output/, library sorvi_output) ========================
    // A result file the run was asked for but could not write, and why.
    struct OutputFailure {
        std::string path;
        std::string reason;
    };
    // Every result output the flavor's options ask for, in the fixed order of the
    // dispatcher, at most once per object; nothing when the calculation did not complete.
    void WriteOutputs();
    // The CMM text report (base ".CMM"): grouped by section, or by calculation when
    // the flavor's CALCCMM switch is set.
    void WriteCmmReport();
    void WriteCmmReportByCalc();
    // Nominal points of the row's section outside their band (with ZAV's wide-band rule);
    // 0 for a row without nominal-point deviations.
    int CountPointsOutOfTolerance(int row) const;
    // The point-exception report (ZONEFORM 2 only), after this run's CMM report or in a
    // new ".CMM" file with its own header.
    void WritePointExceptionReport();
    // The CSV table (base ".CSV"), or for customer JEB the correction table.
    void WriteCsvFile();
    void WriteCorrectionCsvFile();
    // The BSF table (base ".BSF"), in the SAVEDPPLUS folder when one is given.
    void WriteBsfFile();
    // IGES file and airfoil section data files MA, AS (output/IgesFile.cpp, output/AirfoilFile.cpp).
    // The IGES file (base ".IGES"): every measured point as an entity 116 and every
    // measured profile as an entity 126; the global section dated now.
    void WriteIgesFile();
    // The same dated `now` (the global section's date and time of writing).
    void WriteIgesFileAt(std::time_t now);
    // The airfoil section data file (base "MA" or "AS"); false when nothing was written.
    bool WriteAirfoilFile();
    // The dispatcher's step: WriteAirfoilFile, its result dropped.
    void WriteAirfoilFileStep() { WriteAirfoilFile(); }
    // The nominal file of that structure: of a UA or UAF nominal the nominal file its
    // conversion writes (ConvertedNominalPath of m_nominalFile, as found); else the
    // nominal file's name (as the NOMINAL line gives it, else m_nominalFile) with the
    // extension ".NOM", found by FindInputFile.
    std::string GetStructureNomPath() const;
    // The UA file and the UAF file named after the analysis file whose airfoil type the
    // airfoil section data file takes, found beside it (as named when not found).
    std::vector<std::string> GetAirfoilTypeFiles() const;
    // The section structure of the nominal file (GetStructureNomPath):
    // count gets its NUM_SECT, sections one entry per SECTION read. False unless all were
    // read whole; why, when given, then says which file and line.
    bool ReadNomFile(int& count, std::vector<CASSection>& sections, std::string* why = nullptr);
    // The output coordinates of the model section `modelSection` measured by `row`
    // into the first three columns of `count` rows of coordinates: the raw points
    // from the one nearest the LE probe-centre point backwards (ma), else 112 points
    // distributed along the raw profile. False when they cannot be made.
    bool GetSectionCoordinates(CMatrix& coordinates, int count, int row, int modelSection, bool ma);
    // Point lists, stock and deviation lists, camber-line and best-fit files
    // (output/PointLists.cpp, output/StockLists.cpp, output/CamberFiles.cpp).
    // The point list (base ".XYZ", ".DAT" for customer QOR) in the recipe's XYZFORMAT
    // layout: 0 the measured points, 1 the nominal-point deviation table, 2 the
    // best-fit deviations by side.
    void WriteXyzFile();
    void WriteXyzDeviationTable();
    void WriteXyzSideTable();
    // The stock list (base ".STK", removed when no section has stock) and, for
    // customer QOT, the deviation list (base ".DEV") of the sections with stock.
    void WriteStackFile();
    void WriteDeviationFile();
    // The camber lines of every row (base ".MCL") and the group-0 fit results (".BFT").
    void WriteMclFile();
    void WriteBestFitFile();
    // Averaging files (base ".AVG"): WriteAverageFile samples the measured profile along
    // the nominal normals (NOM); WriteAverageFileByDistribution at the stations of a
    // distribution file (DIST), the flavor's SAVEAVG text when none is given.
    void WriteAverageFile();
    void WriteAverageFileByDistribution();
    void WriteAverageFileByDistribution(const std::string& distributionFile);
    // Results database (output/DatabaseSave.cpp): the folder of the SAVEDP option or the
    // setting Database, then WriteDatabase; a failure is shown and kept as an output failure.
    void SaveToDatabase();
    // That folder: the SAVEDP option's, else the setting Database; empty when neither names one.
    std::string GetDatabaseFolder() const;
    // Stores the part, the run of the analysis's date, its TEXT pairs (upper-cased here,
    // in place, for every later output) and every valid cell as a characteristic with its
    // measurement, in one write transaction. False with error set to the message, nothing
    // stored then.
    bool WriteDatabase(const std::string& folder, std::string& error);
    // Lot statistics: this part's values added to the lot's STAT file beside the nominal
    // file; an unattended run that completes the lot hands the file to the lot chart program.
    void WriteLotStatistics();
    void LaunchMirvane();

    // Every file this run reads or will read (platform/RunInputs.h): the analysis file and
    // the settings file from the start, the others as the read comes to the lines that
    // name them (the files the body names are read ahead of the first write). Every file
    // the run writes asks here first: a refused one says message 10981.
    CRunInputs m_inputs{CRunInputs::kAnalysisRefusal};

    // What the writers of this object did: the files written, in order, and the files
    // asked for that could not be written. The dispatcher never stops at a failure.
    std::vector<std::string> m_filesWritten;
    std::vector<OutputFailure> m_outputFailures;
    // This run wrote the CMM report, so the point exceptions may follow it in the file.
    bool m_cmmReportWritten = false;

    // --- Members ----------------------------------------------------------------------
    std::unique_ptr<CFlavorFile> m_flavor;
    std::string m_line;     // current line, left-trimmed, commas turned into blanks
    std::string m_rawLine;  // the line as read, a buffer kept between lines
    std::string m_keyword;  // first word of the current line, upper case
    std::string m_rest;     // the line after the keyword, left-trimmed
    std::string m_partName;
    std::string m_nominalFile;
    std::string m_toleranceFile;
    std::string m_mathFile;
    std::string m_statFile;
    std::vector<std::string> m_textKeys;
    std::vector<std::string> m_textValues;
    // Where each TEXT pair stands in the analysis file: its line and the line as
    // written, for a message about a value (empty for pairs not read from a file).
    struct TextSource {
        int line = 0;
        std::string asWritten;
    };
    std::vector<TextSource> m_textSources;
    std::vector<std::string> m_rowTitles;
    std::vector<std::string> m_columnTitles;
    uint8_t m_writeOutputs = 0;
    uint8_t m_calculated = 0;
    uint8_t m_outputsWritten = 0;
    int m_angleDecimals = 1;
    int m_decimals = 4;
    int m_sectionCount = 0;  // rows: measured sections kept
    int m_calcCount = 0;     // columns
    int m_platformCount = 0;
    int m_textCount = 0;
    int m_dimensionCount = 0;
    int m_lotIdIndex = -1;
    int m_lotSeqIndex = -1;
    int m_lotTotalIndex = -1;
    int m_lotSizeIndex = -1;
    int m_lotSize = -1;
    int m_refSection = -1;  // model index of REFSECT, ROOTSECT, TIPSECT
    int m_rootSection = -1;
    int m_tipSection = -1;
    int m_refRow = -1;  // the row measuring that section
    int m_rootRow = -1;
    int m_tipRow = -1;
    uint8_t m_hasRefRow = 0;
    uint8_t m_hasRootRow = 0;
    uint8_t m_hasTipRow = 0;
    uint8_t m_rowHasFit = 0;
    uint8_t m_refAnglesValid = 0;
    double m_refNomChordAngle = kUnset;
    double m_refMeaChordAngle = kUnset;
    double m_expandTol = 0.0;
    // Bow points: x, y and the section height.
    std::array<double, 3> m_rootBowPoint = {kUnset, kUnset, kUnset};
    std::array<double, 3> m_refBowPoint = {kUnset, kUnset, kUnset};
    std::array<double, 3> m_tipBowPoint = {kUnset, kUnset, kUnset};
    std::array<double, 3> m_rowBowPoint = {kUnset, kUnset, kUnset};
    // Centroid references of the REFSECT section (x, y).
    struct ProfileIntegrals {
        std::array<double, 2> centroid = {0.0, 0.0};
        double area = 0.0;
        bool haveCentroid = false;
        bool haveArea = false;
    };
    // ProfileCentroid's and ProfileArea's, this calculation's.
    std::map<const CCurve*, ProfileIntegrals> m_profileIntegrals;
    // A UTF-16 form-zone side file is said once a calculation, not once per section.
    bool m_sideFileUtf16Said = false;
    std::array<double, 2> m_refNomCentroid = {kUnset, kUnset};
    std::array<double, 2> m_refMeaCentroid = {kUnset, kUnset};
    // Chain values of the ADJ characteristics.
    double m_prevNomChordAngle = kUnset;
    double m_prevMeaChordAngle = kUnset;
    double m_prevStackX = kUnset;
    double m_prevStackY = kUnset;
    std::array<double, 2> m_prevStackT = {kUnset, kUnset};
    double m_prevTwist = kUnset;
    std::array<double, 2> m_prevNomCentroid = {kUnset, kUnset};
    std::array<double, 2> m_prevMeaCentroid = {kUnset, kUnset};
    std::array<double, 3> m_rootNomBowPoint = {kUnset, kUnset, kUnset};
    std::array<double, 3> m_tipNomBowPoint = {kUnset, kUnset, kUnset};
    std::array<double, 3> m_rowNomBowPoint = {kUnset, kUnset, kUnset};
    std::unique_ptr<CMatrix> m_platform;  // m_platformCount rows of 8
    std::vector<CAnalysisCell> m_dimensionCells;
    std::array<std::unique_ptr<CMatrix>, kZoneFormCount> m_zoneForm;  // rows x 30 each
    // Per row, per nominal point of its section; empty while not made.
    std::vector<std::vector<double>> m_nomPointDev;
    std::vector<std::vector<double>> m_nomPointActX;
    std::vector<std::vector<double>> m_nomPointActY;
    std::time_t m_date = 0;
    double m_probeRadius = -1.0;
    std::vector<MeasRecord> m_measRecords;  // one per measured-section block
    std::vector<uint8_t> m_calcCodes;       // calculation code (0..91) of each column
    std::unique_ptr<CSorvi> m_model;
    std::unique_ptr<CNominalFile> m_nominalFileObj;  // only while it is converted
    std::unique_ptr<CToleranceFile> m_tolerances;
    std::vector<int> m_rowModelIndex;
    std::vector<std::array<int, kFitGroupCount>> m_rowFitIndex;  // fit index per group, -1 none
    std::vector<std::vector<CAnalysisCell>> m_cells;              // m_calcCount cells per row
    std::unique_ptr<CProgressBar> m_progress;

private:
    // What a read collects before it is kept: the TEXT pairs, the OVERRIDE flag,
    // the failed sections.
    struct ReadState {
        std::vector<std::pair<std::string, std::string>> texts;
        std::vector<TextSource> textSources;
        bool override = false;
        bool sectionsSeen = false;  // a NUM_SECT line was read
        int numSectLine = 0;        // its line and the section count it gave
        int numSectCount = 0;
        int failed = 0;
        std::string failedNames;
        // The header line of every section read so far, by name; the last section and
        // the point count its line gave, to name a miscounted block for what it is.
        std::vector<std::pair<std::string, int>> sectionLines;
        int lastDeclared = 0;
    };
    // Sets the error text to message id with args; returns false.
    bool Fail(int id, std::initializer_list<std::string_view> args);
    // The error a worker's step failed with, as Fail would have set it.
    void TakeError(const CMessageLog& log);
    int m_errorMessage = 0;  // the number of the error text's message
    std::string LineNumber() const;
    // The current line as written (its commas kept), for a message about its numbers.
    std::string LineAsWritten() const;
    // The count of a CALCS, PLATFORM or NUM_SECT line: one whole number; kTail also
    // when another number follows it, which is what a decimal comma makes ("2,5" reads
    // as 2 and 5). Words after the count are not looked at.
    static NumberScan ScanCount(std::string_view text, int& count);
    bool ReadRadius();
    // Bytes of the file not yet read: what any count read from the file must fit in.
    long long RemainingBytes() const;
    bool ReadHeader();
    bool ReadDate();
    bool LoadModel(const std::string& nominalLine);
    // What the analysis file's body names that the run reads after the first write may
    // come (read ahead with the body's own line rules): every header file and distribution
    // file an option line names, whether a line asks for the report mode TEMPLATE or for
    // the airfoil section data file, and every LOTID value. A superset: a line the body
    // reads otherwise (a section header whose first word is HEADER) only adds a name.
    struct NamedAhead {
        std::vector<std::string> headers;
        std::vector<std::string> distributions;
        bool templates = false;
        bool airfoilFile = false;
        std::vector<std::string> lotIds;
        // SAVEDP lines: whether one turns the save on, and the folders they name.
        bool database = false;
        std::vector<std::string> databaseFolders;
    };
    void ReadAhead(NamedAhead& ahead) const;
    // The files made known at the recipe (its header and distribution files and those the
    // body names), at the NOMINAL line (nominal, converted nominal and math file, page
    // templates, side file, lot statistics files, the airfoil section data writer's
    // inputs) and at the TOLERANCE line (the TE card and its tolerance file, or the
    // tolerance file), each found by its reader's lookup and kept for it.
    void KnowRecipeInputs(const NamedAhead& ahead);
    void KnowNominalInputs(const NamedAhead& ahead);
    std::string KnowToleranceInputs();
    // FindInputFile, the file found kept for the rest of the run; "" when none is found.
    std::string LookUpInput(const std::string& name);
    bool ReadBody(ReadState& state);
    void ReadOptionLine(int option);
    void ReadDimension();
    bool ReadCalcs(const std::string& rest, ReadState& state);
    bool ReadPlatform();
    bool ReadSections(ReadState& state);
    bool ReadSectionBlock(int i, ReadState& state);
    // The points of a block as kept: refused (false, with the error text) when they are
    // all one point, lie on one line, or are too close together across for the probe radius.
    bool CheckMeasuredSpread(const MeasRecord& record);
    // Whether line reads as a section block's header naming a model section (its name, upper case).
    bool IsSectionLine(const std::string& line, std::string& name) const;
    bool FinishRead(ReadState& state);

    // The model section named name (exact, first in model order); null when none.
    CSection* FindModelSection(const std::string& name) const;
    // Common start of both alignments: the model section and the probe-centre
    // edge points; false with the error text set and the record emptied.
    bool StartAlignment(MeasRecord& record, CSection*& section, double* lePoint, double* tePoint);
    int FailAlignment(MeasRecord& record, int message, bool keepPoints = false);

    // --- Section preparation (AnalysisPrepare.cpp, AnalysisMeasuredWindows.cpp) ---------
    // SectionPreparation (analysis/SectionPreparation.h): the working values of one section.
    // The start of one section's preparation, done in order on the calling thread:
    // its nominal anchors. False with the error text set when the record's section
    // is not in the model; `skip` when the record holds too few points to be prepared.
    bool StartPreparation(int index, SectionPreparation& prep, bool& skip);
    // The rest, which needs nothing of other sections: compensation, windows, camber line.
    bool FinishPreparation(SectionPreparation& prep, int& failedCount);
    // The probe compensation of one section and the hand-back of its points;
    // false with the error text set when nothing usable came back.
    bool CompensateSection(SectionPreparation& prep, int& failedCount);
    // The measured windows, the re-cut nominal windows, the measured camber line,
    // the edge points, the point evaluation and the edge thickness records;
    // false with the error text set when they cannot be built.
    bool PrepareMeasuredWindows(SectionPreparation& prep);
    // --- End of section preparation --------------------------------------------------

    int m_threads = 0;  // SetThreadCount's value; 0: chosen by ChooseThreadCount
    // This object created the section point file, so later sections may append.
    bool m_bcsCreated = false;
    std::string m_folder;          // folder of the analysis file ("" when none)
    std::string m_nominalName;     // the NOMINAL line's file as written
    // The names looked up while the file was read and the file found ("" none found).
    std::map<std::string, std::string> m_foundInputs;
    std::string m_flavorName;      // the FLAVOR name from its last separator on, upper case
    long long m_fileSize = 0;      // size of the analysis file when reading began
    long long m_bytesRead = 0;     // bytes of the lines read so far
};

// --- Section preparation (AnalysisPrepare.cpp) ------------------------------------------
// The raw point behind a compensated point: the first MapRecord, in record order,
// whose compensated (x, y) lies closer than kMatchDistance to the point. The
// records are kept sorted by x, so a search looks only at the records within the
// distance in x instead of at all of them; it returns what the search of every
// record in order returns.
class CMapRecordIndex {
public:
    static constexpr double kMatchDistance = 1e-5;

    // The records must outlive the index and stay unchanged.
    explicit CMapRecordIndex(const std::vector<MapRecord>& records);
    // Index of the first matching record; -1 when none matches.
    int Find(double x, double y) const;
    // The same by looking at every record in order.
    static int FindLinear(const std::vector<MapRecord>& records, double x, double y);

private:
    const std::vector<MapRecord>& m_records;
    std::vector<int> m_byX;  // indices of the records with finite points, by ascending x
};
// --- End of section preparation ---------------------------------------------------------
