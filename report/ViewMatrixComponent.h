#pragma once
// CViewMatrixComponent: the whole result of an analysis as one table, every section
// against every calculation. Around the section entries stand optional tolerance entries
// (recipe option SHOWTOLS: upper, then lower tolerance, when all sections share them) and
// optional statistic entries (SUMMARY bits 1 minimum, 2 maximum, 4 mean, 8 sum, 16 range).
// The longer of entries and calculations runs down the page (or as COLUMNS chooses).
// A cell shows by REPORT its deviation, nominal, actual value or the amount beyond its
// band; failing cells are red with "*", toleranced cells in tolerance blue, cells with
// an empty band "?".
//
// Entries are numbered -2 (upper tolerance), -1 (lower tolerance), 0 .. S-1 (sections),
// S .. S+K-1 (statistic lines). The statistics and the orientation are fixed at
// construction; the all-in-tolerance flag is renewed by every drawing, and screen
// drawings write each result cell's hit box (printing leaves them alone).
//
// The analysis is not owned and must outlive the component; only the cells' hit boxes
// are written to it. The aspect of an index stays unset (0) until GetHeight or a drawing
// of that index computes it; a matrix of fixed height (never asked for its height) fits
// it anew at every drawing, as GetHeight would for that page.
#include <array>
#include <string>
#include <vector>

#include "report/ViewComponent.h"

class CAnalysisCell;
class CAnalysisFile;

// The angle text of a matrix cell: "%c%d %4.1f", sign "-" for a negative value else a
// blank, whole degrees and minutes; minutes of 59.5 or more carry into the degrees.
std::string FormatMatrixAngle(double degrees);

// The lines a heading of the matrix prints in a cell of that many characters: its own
// lines (a line break of the title), each broken further at its blanks where it is
// wider than the cell. A single word wider than the cell keeps its line (the plain
// layout narrows it into the cell; placed over sheets its column widens to it). Empty
// lines are left out.
std::vector<std::string> MatrixTitleLines(const std::string& title, size_t chars);

class CViewMatrixComponent : public CViewComponent {
public:
    static constexpr int kMaxStatistics = 5;

    CViewMatrixComponent(CAnalysisFile* analysis, int autoOutputMode);
    ~CViewMatrixComponent() override = default;

    // Mode 2: ready when some cell was out of tolerance at the last drawing.
    bool IsAutoOutputReady() override;
    // Whether every cell is in tolerance needs no drawing.
    bool UpdateAutoOutputUndrawn() override;
    double GetHeight(int index, double runningBottom, CDrawContext& dc, const DrawRect& page) override;
    // On paper a matrix that does not fit below the others, or only in characters below
    // kMinTextPoints (a heading word narrowed into its column counts by its narrowed
    // width), starts below them in the largest readable cell and runs on over further
    // sheets (below the repeated page header), its title band on each. There every
    // column is as wide as its longest heading word, so that no heading is narrowed. A
    // table wider than the sheet at that size is cut into parts of its columns, each part
    // on sheets of its own with the row titles again, and with the sections across the
    // Upper Tol and Lower Tol columns again. With the calculations across every sheet
    // shows the Upper Tol and Lower Tol lines under its title band.
    bool PlaceOverSheets(int index, CDrawContext& dc, const DrawRect& page, double top, double continuedTop,
                         SheetRun& run) override;
    void Draw(int index, int printPage, CDrawContext& dc, const DrawRect& page) override;
    bool HasName() override { return true; }
    void GetName(std::string& text) override;
    // The status read-out of the hovered cell: nominal, tolerances (or limits) and actual.
    bool OnMouseMove(unsigned keyFlags, DrawPoint point, DrawPoint scroll, std::string& readout) override;
    // The drill-down: a double click on a contour or form cell puts that section's form-plot
    // page into the document and asks for a window for it. True for every hit cell, page
    // or not; false outside every hit box.
    bool OnLButtonDblClk(unsigned keyFlags, DrawPoint point, DrawPoint scroll) override;

    bool IsSectionsAcross() const { return m_sectionsAcross; }
    bool IsAllInTolerance() const { return m_allInTolerance; }
    int GetStatisticCount() const { return m_statisticCount; }
    // Kind of statistic line k: 1, 2, 4, 8 or 16.
    int GetStatisticKind(int k) const { return m_statisticKinds[static_cast<size_t>(k)]; }
    double GetStatistic(int calculation, int k) const
    {
        return m_statistics[static_cast<size_t>(calculation)][static_cast<size_t>(k)];
    }
    double GetAspect(int index) const { return m_aspect[Slot(index)]; }
    // The table's extent in character cells: across sizes the characters, down the lines.
    void GetCharacterExtent(int& across, int& down) const
    {
        const Extent e = GetExtent();
        across = e.width;
        down = e.height;
    }
    // The printed sheets the matrix was placed over (1 when it keeps the plain layout).
    int GetRunSheets() const { return m_run.active ? static_cast<int>(m_run.sheets.size()) : 1; }
    // The lines of the title band when the calculations run across (2 or more: a
    // characteristic's name wider than its column breaks over further lines).
    int TitleBandLines() const;

private:
    struct Extent {
        int width = 0;  // W: characters across, sizing the font
        int height = 0; // H: lines down
        int table = 0;  // T: characters the table takes across
    };
    struct Grid;

    void ComputeStatistics();
    void ChooseOrientation();
    int ReportOption() const;
    int FlavorOption(int option) const;
    // The extent of the table, or with across 1 or more of a part of it showing that many
    // of its across columns (calculations, or entries when the sections run across).
    Extent GetExtent(int across = 0) const;
    // Columns across the page: calculations, or entries with the tolerance entries.
    int AcrossCount() const;
    // Fits the character cell to the page as GetHeight does; sets the aspect of the index
    // and returns the fitted cell height (the font is selected back).
    int FitAspect(int index, CDrawContext& dc, const DrawRect& page);
    // The fitted cell of a table of extent e in width x height device units: its height,
    // w its width (the font is selected back).
    int FitCell(CDrawContext& dc, const Extent& e, int width, int height, int& w) const;
    // Characters each across column takes placed over sheets: 10, or its longest heading
    // line (a word wider than the cell) and a blank.
    std::vector<int> AcrossWidths() const;
    // Characters the row-title column takes placed over sheets: 21 with the sections
    // across, else 13, or its longest title and a blank.
    int LeadWidth() const;
    // Rows of the table running down the page (calculations or entries) and the character
    // lines a part of it with that many rows takes.
    int DownRows() const;
    int LinesFor(int rows) const;
    // Character lines the title band takes beyond the two of a plain band.
    int BandExtra() const;
    bool SectionFails(int s, bool zeroDeviation) const;
    bool AllSectionsInTolerance() const;
    std::string EntryTitle(int entry, bool& red) const;
    // The cell a column's tolerance and statistic entries take their values, decimals and
    // angle form from: its first valid cell (a characteristic such as ADJSTACKX has none
    // on the first section), else section 0's; null without sections.
    const CAnalysisCell* ReferenceCell(int j) const;
    // Text of a tolerance or statistic entry in calculation j; empty: nothing drawn.
    std::string ToleranceText(int entry, int j) const;
    std::string StatisticText(int k, int j) const;
    // Text of section s in calculation j; empty: nothing drawn.
    std::string CellText(int s, int j, int report, DrawColor& color) const;

    CAnalysisFile* m_analysis;
    double m_aspect[2] = {0.0, 0.0};
    bool m_aspectFromHeight[2] = {false, false}; // GetHeight wrote the aspect of the index
    int m_sectionCount = 0;
    int m_statisticCount = 0;
    int m_calcCount = 0;
    int m_hoveredSection = -1;
    int m_hoveredCalc = -1;
    bool m_allInTolerance = false;
    bool m_sectionsAcross = false;
    DrawRect m_rect;
    // Paper: the matrix placed over sheets (PlaceOverSheets), renewed by every layout. A
    // table wider than the sheet at the smallest readable cell is cut into parts of its
    // across columns, each running down its rows over sheets of its own.
    struct RunSheet {
        int acrossFirst = 0, acrossEnd = 0; // across columns after the repeated ones, counted from 0
        int rowFirst = 0, rowEnd = 0;       // down rows after the repeated ones, counted from 0
        double bottom = -1.0;               // where its part ends (negative: the sheet's bottom)
    };
    struct PaperRun {
        bool active = false;
        double cell = 0.0;            // character cell height, page height parts (any device)
        int repeated = 0;             // first across columns on every part: the tolerance entries
        int repeatedRows = 0;         // first down rows on every sheet: the tolerance entries
        int lead = 0;                 // characters of the row-title column
        std::vector<int> widths;      // characters of each across column
        std::vector<RunSheet> sheets; // the part of each sheet
    } m_run;
    std::array<int, kMaxStatistics> m_statisticKinds{};
    std::vector<std::array<double, kMaxStatistics>> m_statistics; // per calculation
};
