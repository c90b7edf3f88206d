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
// The analysis and the section are not owned. Missing data draws nothing but the frame;
// a rectangle too narrow for one cell draws only the frame. The tolerance colours are
// read at every drawing.
#include <string>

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

    int GetZoneFormOption() const { return m_zoneFormOption; }

private:
    struct Colors;
    enum class Mode { OneSection, AllSections, Summary };
    Mode GetMode() const;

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
    void DrawAllSections(CDrawContext& dc, const DrawRect& rect, const Colors& colors);
    void DrawSummary(CDrawContext& dc, const DrawRect& rect);

    const CAnalysisFile* m_analysis;
    int m_zoneFormOption = 0;
    int m_named = 0;
    int m_singleSection = 0;
    const CSection* m_section = nullptr;
};
