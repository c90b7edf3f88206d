#pragma once
// CViewPlatformComponent: the platform points of an analysis as a flowing list of values,
// each marked and coloured by its tolerance result, under the list's title.
//
// A point is a row of the analysis's platform table: column 2 the nominal value, 5 the
// actual value, 6 the upper and 7 the lower limit of the deviation (actual - nominal).
// The report mode chooses the value shown: 0 the deviation, 1 the nominal, 2 the actual
// value, 3 the out-of-tolerance amount (only out-of-tolerance points are written, but every
// point keeps its place); any other mode as 0.
//
// The table is not owned. Without a table, with an empty one or with one of fewer than
// eight columns nothing is drawn.
#include "report/ViewComponent.h"

class CMatrix;

class CViewPlatformComponent : public CViewComponent {
public:
    // The tolerance result of one point: its mark, its colour and the amount by which it
    // lies outside its limits (0 inside, and with no usable band).
    struct PointResult {
        char mark = ' ';
        DrawColor color = 0;
        double outAmount = 0.0;
    };
    // d the deviation, upper and lower its limits.
    static PointResult Classify(double d, double upper, double lower);

    CViewPlatformComponent(const CMatrix* points, int reportMode);
    ~CViewPlatformComponent() override = default;

    bool IsAutoOutputReady() override { return false; }
    // The lines of the flowing list laid across the page width, in a font of 80
    // characters to the page width.
    double GetHeight(int index, double runningBottom, CDrawContext& dc, const DrawRect& page) override;
    void Draw(int index, int printPage, CDrawContext& dc, const DrawRect& page) override;

private:
    int PointCount() const;

    const CMatrix* m_points;
    int m_reportMode;
};
