#pragma once
// CViewCmmComponent: the result cells of an analysis as a fixed-pitch CMM printout. A
// title block (part name and measuring date, the TEXT pairs in columns), the column
// header, one block per section with a line per calculation (or, with the recipe's
// CALCCMM flag, one block per calculation with a line per section), and the DIMENSION
// lines at the end. Each line: label, actual, nominal, deviation, upper and lower
// tolerance, and the status: a bar " ---------" with a star at the deviation's place in
// the band, or the amount outside it.
//
// On the screen the whole report is drawn in one piece. On paper it runs over sheets by
// a sheet plan (report/SheetPlan.h) that GetPageCount and Draw share, so any sheet can be
// drawn alone. A block taller than a sheet continues on the next one under its title
// again. In single-section mode (a template's "CMM" keyword) only the column header and
// the one section block are drawn, on one sheet.
//
// The analysis is not owned and must outlive the component; it is only read.
#include <cstddef>
#include <optional>
#include <string>

#include "report/SheetPlan.h"
#include "report/ViewComponent.h"

class CAnalysisFile;

class CViewCmmComponent : public CViewComponent {
public:
    CViewCmmComponent(CAnalysisFile* analysis, int autoOutputMode);
    ~CViewCmmComponent() override = default;

    // Shows only the given row, without title block and DIMENSION lines.
    void SetSingleSection(int row);

    bool IsAutoOutputReady() override;
    double GetHeight(int index, double runningBottom, CDrawContext& dc, const DrawRect& page) override;
    void Draw(int index, int printPage, CDrawContext& dc, const DrawRect& page) override;
    bool HasName() override { return true; }
    void GetName(std::string& text) override;
    int GetPageCount(CDrawContext& dc, const DrawRect& page) override;

    bool IsDrawn() const { return m_drawn; }
    bool IsSingleSection() const { return m_singleSection; }
    int GetSectionRow() const { return m_sectionRow; }
    // The last page count gave the DIMENSION lines a sheet of their own.
    bool IsDimensionsOnOwnPage() const { return m_dimensionsOnOwnPage; }
    const CSheetPlan& GetSheetPlan() const { return m_plan; }

    // The line of result cell (row, column) with the label left in labelWidth characters.
    std::string CellLine(int row, int column, int labelWidth, const std::string& label) const;
    // The line of DIMENSION cell i, its label cut to labelWidth characters.
    std::string DimensionLine(int i, int labelWidth) const;

private:
    struct Frame {
        DrawRect rect;
        int X = 1; // character cell
        int Y = 1;
        int x0 = 0;
        bool printing = false;
        SheetBreaks breaks;
    };

    bool ByCalculation() const;
    // Characters of the widest line listed (column header, result and DIMENSION lines).
    int WidestLine() const;
    int Rows() const;
    int Columns() const;
    int Dimensions() const;
    std::string RowName(int row) const;
    // The TEXT pairs shown, the longest key and the longest value.
    void TextPairs(int& count, size_t& keyWidth, size_t& valueWidth) const;
    // Fits the font for the rectangle and selects it; returns the font selected before.
    CDrawFont SelectFont(CDrawContext& dc, const DrawRect& rect, Frame& frame) const;
    // Lays one sheet from its start, drawing when a context is given; the next sheet's
    // start, or none when the report ends on this sheet.
    std::optional<SheetStart> LaySheet(const Frame& f, int sheet, const SheetStart& start, CDrawContext* dc,
                                       int sheets) const;

    bool m_drawn = true;
    bool m_dimensionsOnOwnPage = false;
    bool m_singleSection = false;
    int m_sectionRow = 0;
    CAnalysisFile* m_analysis;
    CSheetPlan m_plan;
};
