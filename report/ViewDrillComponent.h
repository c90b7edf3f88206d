#pragma once
// CViewDrillComponent: the centre-drill correction of a part measured in three sections,
// a box of 25 characters with the bow, twist and displacement corrections.
//
// The three values are fixed at construction by the same computation the correction
// table of the result files uses (output/DrillCorrections.h), so a page and the file never
// disagree; they are readable without drawing. A value at or below -1e19 is not computed
// (it starts at -1e20 and stays so without an analysis, with fewer than three rows, a
// missing column, a zero weight sum or an invalid cell) and is shown as "???".
//
// The analysis is not owned and is read only while the component is built.
#include "report/ViewComponent.h"

class CAnalysisFile;

class CViewDrillComponent : public CViewComponent {
public:
    explicit CViewDrillComponent(const CAnalysisFile* analysis);
    ~CViewDrillComponent() override = default;

    void GetCorrections(double& bow, double& twist, double& displacement) const;

    bool IsAutoOutputReady() override { return false; }
    // Five character lines of a font 60 characters to the page width.
    double GetHeight(int index, double runningBottom, CDrawContext& dc, const DrawRect& page) override;
    void Draw(int index, int printPage, CDrawContext& dc, const DrawRect& page) override;

private:
    double m_bow = -1e20;
    double m_twist = -1e20;
    double m_displacement = -1e20;
};
