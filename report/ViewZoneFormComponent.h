#pragma once
// CViewZoneFormComponent: zone-form deviations as a table, in one of three modes chosen
// when it draws:
//   one section (SetSection): the section's nominal points with a tolerance band, each
//     with its number and its deviation, coloured by the tolerance result;
//   all sections (the recipe's ZONEFORM is 2, NOMINAL): a block of lines per section
//     with any point band;
//   summary (otherwise): the analysis's zone-form table, two labelled lines of values per
//     section (the first half of a row's values, then the second).
//
// Every column is as wide as the widest value it shows at the analysis's decimals (three
// decimals keep the classic cells). On paper the all-sections table runs over several
// sheets, each under the repeated page header, when one sheet would print it below 5
// points (PlaceOverSheets); on the screen it is as long as all its lines, and the page
// grows below it.
//
// The analysis and the section are not owned. Missing data draws nothing but the frame;
// a rectangle too narrow for one cell draws only the frame. The tolerance colours are
// read at every drawing.
#include <string>
#include <vector>

#include "report/ViewComponent.h"

class CAnalysisFile;
class CSection;

class CViewZoneFormComponent : public CViewComponent {
public:
    // Takes the recipe's ZONEFORM option now.
    explicit CViewZoneFormComponent(const CAnalysisFile* analysis);
    ~CViewZoneFormComponent() override = default;

    // The page takes the component's name as its window title.
    void SetNamed(int named) { m_named = named; }
    // The one-section mode, for a section of the analysis's model.
    void SetSection(const CSection* section)
    {
        m_section = section;
        m_singleSection = 1;
    }

    bool IsAutoOutputReady() override { return false; }
    double GetHeight(int index, double runningBottom, CDrawContext& dc, const DrawRect& page) override;
    void Draw(int index, int printPage, CDrawContext& dc, const DrawRect& page) override;
    bool HasName() override { return m_named != 0; }
    void GetName(std::string& text) override;
    bool PlaceOverSheets(int index, CDrawContext& dc, const DrawRect& page, double top, double continuedTop,
                         SheetRun& run) override;

    int GetZoneFormOption() const { return m_zoneFormOption; }
    // Sheets the printed table takes (1 unless placed over sheets).
    int GetRunSheets() const { return m_run.active ? static_cast<int>(m_run.starts.size()) : 1; }

private:
    struct Colors;
    enum class Mode { OneSection, AllSections, Summary };
    Mode GetMode() const;
    struct RowInfo {
        int row;
        const CSection* section;
        int points;
    };
    // The rows of the all-sections mode: those whose section has a point band.
    std::vector<RowInfo> TakingRows() const;
    // Characters of the widest value the mode's table shows, unpadded.
    int WidestValue(Mode mode) const;
    // Characters of the mode's value field: 7 as ever, more for wider values.
    int ValueField(Mode mode) const;
    // Characters of a table cell or column: the classic width, wider for wider values.
    int CellChars(Mode mode) const;
    // The all-sections cell (w x h) and cells per line by the rectangle's width and height,
    // as one piece prints it; false when not one cell fits across.
    static bool FitAllSections(CDrawContext& dc, const DrawRect& rect, const std::vector<RowInfo>& rows,
                               int cellChars, int& w, int& h, int& cells);

    // Characters across the table: 93 on portrait, 120 on landscape paper, 3 more printing.
    static int Budget(bool printing);
    // The analysis row measuring the section; -1 when none.
    int FindRow(const CSection* section) const;
    // Model section of a row; null when there is none.
    const CSection* RowSection(int row) const;
    // Points of a row's section that have a deviation.
    int PointCount(int row, const CSection* section) const;
    // Points with a band (b > a); zavRule: a band of CustomerID "ZAV" wider than
    // -0.9 .. 0.9 counts as none.
    static int BandCount(const CSection* section, int points, bool zavRule);
    static bool PointBand(const CSection* section, int i, bool zavRule, double& a, double& b);
    std::string RowName(int row) const;
    bool HasDeviations() const;

    void DrawOneSection(CDrawContext& dc, const DrawRect& rect, const Colors& colors);
    // sheet: the sheet of a table placed over sheets (from 1), 0 the whole table at once,
    // in the cell that fits it into fitRect.
    void DrawAllSections(CDrawContext& dc, const DrawRect& rect, const DrawRect& fitRect, const Colors& colors,
                         int sheet, int pageHeight);
    // Lines the all-sections table is given at first: the classic cells, ten a line, with
    // room for the title and the gaps between rows.
    int AllSectionsLines(const std::vector<RowInfo>& rows) const;
    // Screen: the height the whole all-sections table takes in the cell that fits it into
    // fitRect (0 when nothing is listed).
    int ScreenTableHeight(CDrawContext& dc, const DrawRect& fitRect) const;
    // Screen: the rectangle the all-sections table takes its cell from. The table that
    // fits the height the layout first gives it takes its cell from its rectangle; a
    // longer one keeps the cell of that height, its rectangle being as long as the table.
    DrawRect ScreenFitRect(CDrawContext& dc, const DrawRect& page, const DrawRect& rect) const;
    void DrawSummary(CDrawContext& dc, const DrawRect& rect);

    const CAnalysisFile* m_analysis;
    int m_zoneFormOption = 0;
    int m_named = 0;
    int m_singleSection = 0;
    const CSection* m_section = nullptr;
    // Paper: the all-sections table placed over sheets, renewed by every layout.
    struct PaperRun {
        bool active = false;
        double cell = 0.0;       // character cell height, page height parts (any device)
        int cells = 0;           // cells per line
        std::vector<int> starts; // first table line of each sheet
        double lastBottom = 0.0; // bottom on the last sheet
    } m_run;
};
