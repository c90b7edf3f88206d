#pragma once
// CSorviDoc: the analysis document, one per opened analysis file. Loading runs the
// analysis (read, prepare, calculate, outputs of an unattended run) and composes the whole
// report as one ordered list of components, page after page, each page but the last closed
// by a page break. The document never saves.
//
// Ownership: the document owns the analysis object for its whole life, and the components
// until a page view takes them out of the list; components still in the list when the
// document goes are deleted with it. Components point into the analysis, which therefore
// outlives every view of the document.
//
// The document reads the process-wide write-outputs flag (WriteOutputsFlag) and never
// writes it. Windows-only automation scaffolding has no place here: there is no OLE.
#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "geometry/BestFit.h"
#include "report/ViewComponent.h"

class CAnalysisFile;
class CSection;
class CTextFile;
class CToleranceSection;
class CViewFormPlotComponent;
class CViewMatrixComponent;
struct FlavorBestFit;

// The per-zone plot set-up of one row for one column, zones in the order convex side (0),
// concave side (1), leading edge (2), trailing edge (3).
struct RowTolerances {
    std::array<CBestFit*, 4> fits{};          // may be null: the row has no such fit
    std::array<int, 4> fitIndices{-1, -1, -1, -1};  // the best-fit set-up of the zone's fit
    std::array<int, 4> columns{-1, -1, -1, -1};     // the column whose band applies
    std::array<double, 4> lower{};
    std::array<double, 4> upper{};
};

// The best-fit record a footer describes, from flavor set-up `setup` and the row's
// tolerance section (LEARC takes its distance window from it; may be null).
BestFitRecord TranslateFitRecord(const FlavorBestFit& setup, const CToleranceSection* tolerance);

// Whether any of the eleven footer settings is on: a section page then carries a
// best-fit footer.
bool AnyFooterSwitch();

class CSorviDoc {
public:
    using ComponentList = std::vector<std::unique_ptr<CViewComponent>>;

    CSorviDoc();
    ~CSorviDoc();
    CSorviDoc(const CSorviDoc&) = delete;
    CSorviDoc& operator=(const CSorviDoc&) = delete;

    // The load path: the analysis of the file at path is read, prepared and calculated,
    // its outputs written when the write-outputs flag is set, and the report composed.
    // Failures are shown through the message sink and leave the component list empty;
    // false then. onRead, when given, sees the analysis once it is read, before its
    // sections are prepared (the unattended run notes the points each section kept).
    bool Load(const std::string& path, const std::function<void(const CAnalysisFile&)>& onRead = {});
    // Storing a document writes nothing.
    void Store() {}

    CAnalysisFile* GetAnalysis() const { return m_analysis.get(); }
    // Hands an analysis object to the document (replacing any); used by Load and by
    // callers that fill an analysis themselves before composing.
    void SetAnalysis(std::unique_ptr<CAnalysisFile> analysis);

    // The report of the computed analysis into the component list (emptied first):
    // section pages or kept rows by AUTOPLOT, then the summary pages. writeOutputs is the
    // flag value the plots and the matrix take for automatic output.
    void Compose(int writeOutputs);

    // Appends "<analysis path> <code>" to "Sorvi.Log" in the log folder: code 1 for a
    // composed report, 0 for a failed load. Nothing without an analysis; an unwritable
    // log is ignored.
    void AppendLog(int code) const;
    // The folder of "Sorvi.Log", ending with '/': the program folder unless set.
    void SetLogFolder(std::string folder) { m_logFolder = std::move(folder); }
    const std::string& GetLogFolder() const { return m_logFolder; }

    // The fits, fit set-ups, band columns and bands of the four zones for (row, column);
    // returns the zone of the column's characteristic (0-3), or -1 for none. An index out
    // of range gives -1 and empty zones.
    int GetRowTolerances(int row, int column, RowTolerances& out) const;

    // The page template of the row (base_SECTION.TPL, else base.TPL beside the nominal
    // file, CAnalysisFile::GetTemplateNames) appended as components, each page closed by a
    // page break. False when the row has no tolerance section or no template opens.
    // writeOutputs: the plots' automatic output mode. A template saved as UTF-16 is passed
    // over as one that cannot be opened, and a line that begins with a byte-order mark is
    // left out: each said once per composition, naming the file (and line).
    bool ReadTemplate(int row, int writeOutputs);

    // The model section of a row and its tolerance section (the first of the tolerance
    // file with the model section's name); null when there is none.
    const CSection* RowSection(int row) const;
    const CToleranceSection* RowToleranceSection(int row) const;
    // The form plots of a section page appended: by EXPLODE one plot, or a main plot or
    // two side plots, then an edge plot for each of the LE and TE switches that is on.
    // zones: the four zone switches; mainZone: the fit and band zone of the one or main
    // plot; autoOutput: the automatic output of the one, main and side plots (the edge
    // plots never ask for it).
    void AppendSectionPlots(int row, const RowTolerances& tol, const CToleranceSection& tolSection,
                            const std::array<int, 4>& zones, int mainZone, int autoOutput);
    // The header file of a page made on command (the form-plot and alignment pages): one
    // saved as UTF-16 is said for what it is (10887), once a composition as the recipe's
    // is; the page header then takes the plain form.
    void SayUtf16HeaderFile(const std::string& path);

    // Page after page; the page views take components out of it.
    ComponentList m_components;
    // Raised by the PDF output once per PDF job of this document.
    int m_pdfCounter = 0;
    // The automatic output of the report has been decided (once, when its views had
    // taken all its pages).
    bool m_autoOutputTaken = false;
    // PDF outputs of the document's views under way (the program writes one PDF at a time,
    // report/PdfQueue.h): the report PDF going from view to view counts until its last
    // page, a page's own PDF until it is written.
    int m_pdfOutputs = 0;
    // The turn of the report PDF that AutoPDF asks for as the report opens: none asked
    // (or decided), waiting in the program's PDF queue, or come while the pages still open.
    enum class ReportPdfTurn { None, Waiting, Held };
    ReportPdfTurn m_reportPdfTurn = ReportPdfTurn::None;
    // Page views made on the document so far: each view's place in the report's order.
    int m_pageViews = 0;
    // The frame is closing the document with every window of it: a PDF of it under way
    // cannot be completed any more.
    bool m_closing = false;
    // A PDF of the document not written as it closed has been said (once for the document).
    bool m_unwrittenPdfSaid = false;

    // Loaded while the write-outputs flag was set: a file named at start or handed over,
    // whose messages never wait for a click.
    bool IsUnattended() const { return m_unattended; }

private:
    // The working state of one composition.
    struct Composition {
        int writeOutputs = 0;
        std::array<int, 4> zoneFlags{};
        int mainColumn = -1;
        std::vector<std::pair<int, int>> keptRows;  // (row, main column), at most 100
        bool anyPage = false;
    };
    static constexpr size_t kMaxKeptRows = 100;

    template <class T>
    T* Append(std::unique_ptr<T> component, double top, double left, double bottom, double right);
    void AppendPageBreak();

    int Option(int option) const;
    // Built-in section pages (or kept rows) in row order.
    void ComposeSectionPages(Composition& c);
    void ComposeSectionPage(Composition& c, int row, const RowTolerances& tol, const CToleranceSection& tolSection);
    // A form plot with the common section-plot settings; the summary grid overrides some.
    CViewFormPlotComponent* AppendSectionPlot(int row, const RowTolerances& tol, const CToleranceSection& tolSection,
                                              int fitZone, int autoOutput, const std::array<int, 4>& zonesOn,
                                              int bandZone, double top, double left, double bottom, double right);
    // Whether the row's main cell earns a page in the OUT mode.
    bool IsOutOfTolerance(int row, int column) const;
    // Summary pages after the section pages.
    void ComposeSummaryPages(Composition& c);
    void ComposeZoneFormPage();
    void ComposeSummaryPage(const Composition& c);
    // The plots of the kept rows in a grid from matrixBottom down; belowHeader: the first
    // row begins below the page header whatever its height.
    void ComposePlotGrid(const Composition& c, double matrixBottom, bool belowHeader = false);
    // The page header of the summary pages (no section name, no legend).
    void AppendSummaryHeader(const std::string& title, double bottom);
    // Bottom fraction of the matrix above the plot grid, page height parts.
    double MatrixHeight() const;
    // Whether the matrix's characters stay readable in its band above the plot grid.
    bool MatrixReadableAbovePlots(const CViewMatrixComponent& matrix) const;
    // Opens the row's own template, else the common one; false when neither opens.
    bool OpenTemplate(int row, CTextFile& file);
    // Says message id with args unless this composition said it already (key names what
    // it is about): the header file and a common template are read for many pages.
    void SayOnce(const std::string& key, int id, std::initializer_list<std::string_view> args);
    // The header file the recipe names, when it cannot be read: said once, naming the file
    // and the reason (10887 for UTF-16 text), or when it is empty or blank (11210); every
    // page header then takes the plain form.
    void CheckHeaderFile();
    // The row's four zone-form entries (x, y, direction x, direction y); false when the
    // analysis holds no zone-form results for it.
    bool ZoneFormRow(int row, std::vector<std::vector<double>>& values) const;

    std::unique_ptr<CAnalysisFile> m_analysis;
    std::set<std::string> m_said;  // SayOnce's keys of this composition
    std::string m_logFolder;
    bool m_unattended = false;
};
