#pragma once
// One pass of CSection::DrawFormPlot: its inputs, the settings read for it, its pens
// and sizes, shared by the drawing steps (FormPlot.cpp: set-up, nominal curves, band,
// stock, measured curve; FormPlotPoints.cpp: points, legs, labels, markers or bars,
// thickness lines, side labels). Lives only for the call; owns nothing.
#include <span>
#include <vector>

#include "report/DrawContext.h"
#include "report/SectionPlot.h"

class CBestFit;
class CCurve;
class CFormZone;
class CPlotTransform;
class CSection;
class CToleranceZone;
class CTransform;

struct FormPlotSettings {
    DrawColor nominal = 0;
    DrawColor plusTol = 16711680;
    DrawColor minusTol = 16711680;
    DrawColor plusIn = 65280;
    DrawColor minusIn = 65280;
    DrawColor plusOut = 255;
    DrawColor minusOut = 255;
    bool deviationLegs = true;
    bool labelSides = false;
    bool measuredPoints = false;
    bool nominalCurves = true;
    bool nominalPoints = false;
    bool toleranceCurves = true;
    bool pointTolerances = true;
    int measuredCurve = 1;
    int segments = 2000;
    // Decimals of the whisker value labels, by the section's unit (the report's setting).
    int decimalsInch = 4;
    int decimalsMM = 3;
    // From the "Sorvi" settings, each with its default.
    static FormPlotSettings Read();
};

// Where a deviation lies against the band [minus - widening, plus + widening].
enum class DeviationClass { BelowTolerance, InsideNegative, InsidePositive, AboveTolerance };
DeviationClass ClassifyDeviation(double d, double plusTol, double minusTol, double widening);

struct FormPlotPass {
    enum class ZoneMode { None, Tolerance, Form };

    FormPlotPass(CDrawContext& context, const CPlotTransform& mapping, const CSection& drawn)
        : dc(context), map(mapping), section(drawn)
    {
    }

    CDrawContext& dc;
    const CPlotTransform& map;
    const CSection& section;
    double plusTol = 0.0;
    double minusTol = 0.0;
    double widening = 0.0;
    double sideMag = 1.0;
    double edgeMag = 1.0;
    const CBestFit* fit = nullptr;
    int side[4] = {0, 0, 0, 0};
    int whiskerMode = 0;
    std::span<const double> whiskerValues;
    int markerCount = 0;
    std::span<const double> markerX, markerY, markerDirX, markerDirY;
    bool zoneForm = false;
    int thicknessIndex = 0;
    int stockMinMax = 0;
    int valueMode = 0;
    int labelMode = 0;

    FormPlotSettings settings;
    ZoneMode zoneMode = ZoneMode::None;
    const CToleranceZone* toleranceZone = nullptr;
    const CFormZone* formZone = nullptr;
    int r = 2;             // marker size
    CDrawFont valueFont;   // value labels, turned per label
    bool outOfTolerance = false;
    SideLabels labels;

    CDrawPen nominalPen, plusTolPen, minusTolPen, plusInPen, minusInPen, plusOutPen, minusOutPen, greyPen;

    bool Shown(int s) const { return s >= 0 && s < 4 && side[s] != 0; }
    double Magnification(int region) const { return region >= 2 ? edgeMag : sideMag; }
    // The pen of a deviation judged against a band.
    const CDrawPen& PenOf(DeviationClass c) const;
    // The value-label font turned by angle (tenths of a degree).
    CDrawFont ValueFont(int angle) const;
    // Writes text at the device point in the value-label font by the label angle rule:
    // a normal pointing left turns the text by half a turn and right-aligns it, so a
    // label never reads upside down.
    // Nothing is written when the label would cover a label written before it in this
    // pass or would not lie wholly inside the plot (see ClaimLabel).
    void WriteDeviationLabel(DrawPoint at, const double* normal, const char* text);

    // A label's place: the band of the given thickness along the segment from a to b.
    // True (and the place is kept) when it lies inside the plot's device rectangle and
    // clear of every place claimed before; false leaves the label out, so that labels
    // never pile up into something no one can read, nor are cut at the frame.
    bool ClaimLabel(DrawPoint a, DrawPoint b, int thickness);

    struct LabelPlace {
        DrawPoint a, b;
        int thickness;
    };
    std::vector<LabelPlace> labelPlaces;
};

// The tenths-of-a-degree angle of a direction, in 0 .. 3599 (truncated toward zero).
int DirectionAngle(double x, double y);
// The unit normal (dy, -dx) of derivative d; false (n untouched) when d has no length.
bool UnitNormalOf(const double* d, double* n);
// Puts transform on the curve for the life of the object, then gives back what it carried.
class CCurveTransformScope {
public:
    CCurveTransformScope(CCurve* curve, const CTransform* transform);
    ~CCurveTransformScope();
    CCurveTransformScope(const CCurveTransformScope&) = delete;
    CCurveTransformScope& operator=(const CCurveTransformScope&) = delete;

private:
    CCurve* m_curve;
    const CTransform* m_saved;
};

// The per-point tolerance bars (zone form flag, no zone-form markers): drawn with the
// band, before the measured curve, so that the curve and points stay visible over them.
void DrawFormPlotToleranceBars(FormPlotPass& pass);
// The later drawings of the pass, in their order (FormPlotPoints.cpp).
void DrawFormPlotPoints(FormPlotPass& pass);
void DrawFormPlotWhiskers(FormPlotPass& pass);
void DrawFormPlotMarkers(FormPlotPass& pass);
void DrawFormPlotThicknessLines(FormPlotPass& pass);
void DrawFormPlotSideLabels(FormPlotPass& pass);
// The tolerance pair of nominal point k under the customer rule (ZAV: a pair wider
// than -0.9 .. 0.9 means no tolerance); false when k is out of range.
bool FormPlotPointPair(const CSection& section, int k, double& lower, double& upper);
// Applies the customer rule to a pair.
void ApplyCustomerRule(double& lower, double& upper);
