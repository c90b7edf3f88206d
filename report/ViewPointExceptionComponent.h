#pragma once
// CViewPointExceptionComponent: every nominal point whose deviation lies outside its
// per-point band, section by section, under a heading with the part name, the measuring
// date and the TEXT pairs, closed by the count of points out against the points with a
// band. Only analyses with ZONEFORM 2 (one deviation per nominal point) have the list;
// otherwise one message stands below the heading.
//
// On the screen the whole list is drawn in one piece. On paper it runs over sheets by a
// sheet plan (report/SheetPlan.h) shared by GetPageCount and Draw, so any sheet can be
// drawn alone; a section whose points fill more than a sheet continues on the next.
//
// The analysis is not owned and must outlive the component; it is only read.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "report/SheetPlan.h"
#include "report/ViewComponent.h"

class CAnalysisFile;
class CSection;

class CViewPointExceptionComponent : public CViewComponent {
public:
    explicit CViewPointExceptionComponent(CAnalysisFile* analysis);
    ~CViewPointExceptionComponent() override = default;

    bool IsAutoOutputReady() override { return false; }
    double GetHeight(int index, double runningBottom, CDrawContext& dc, const DrawRect& page) override;
    void Draw(int index, int printPage, CDrawContext& dc, const DrawRect& page) override;
    bool HasName() override { return true; }
    void GetName(std::string& text) override;
    int GetPageCount(CDrawContext& dc, const DrawRect& page) override;

    // After a printed sheet: the row the next sheet continues with; after the last row
    // the row count plus 1.
    int GetNextRow() const { return m_nextRow; }
    const CSheetPlan& GetSheetPlan() const { return m_plan; }

    // One listed point: its index in the section, deviation, band and excess.
    struct OutPoint {
        int index = 0;
        double deviation = 0.0;
        double lower = 0.0;
        double upper = 0.0;
        double excess = 0.0;
    };
    // The points of a row outside their band widened by the analysis's widening, in
    // point order; banded gets the points that have a band.
    std::vector<OutPoint> OutPoints(int row, int* banded = nullptr) const;
    // The number printed for point index of a section of pointCount points.
    static int PointNumber(int index, int pointCount);

private:
    struct Frame {
        DrawRect rect;
        int cw = 1; // character cell
        int ch = 1;
        int x0 = 0;
        bool printing = false;
        SheetBreaks breaks;
    };

    bool IsListed() const;
    const CSection* RowSection(int row) const;
    std::string RowName(int row) const;
    CDrawFont SelectFont(CDrawContext& dc, const DrawRect& rect, Frame& frame) const;
    void TextPairs(int& count, size_t& keyWidth, size_t& valueWidth) const;
    int PairRows(const Frame& f) const;
    // The heading of a sheet (on printed sheets after the first the file and page line,
    // then the part line, and on the first the TEXT pairs); returns the line below it.
    int LayHeading(const Frame& f, int sheet, int sheets, CDrawContext* dc) const;
    std::optional<SheetStart> LaySheet(const Frame& f, int sheet, const SheetStart& start, CDrawContext* dc,
                                       int sheets) const;

    int m_nextRow = 0;
    CAnalysisFile* m_analysis;
    CSheetPlan m_plan;
};
