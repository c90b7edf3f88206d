#pragma once
// CSection: one airfoil section of the model. It holds the nominal part read
// from the math file (name, height, end types, the frame of a skewed section,
// the closed nominal profile with its side, edge and mean-camber-line curves,
// the nominal points with their normal z parts and tolerance pairs) and, once a
// measurement has been prepared, the measured part (measured profiles and
// curves, measured points with their matching nominal points, the best fits,
// the display records, the thickness lines of the edge thicknesses and the
// stock calculator along the camber line).
//
// Ownership: the section owns every curve, the frame, every fit, the display
// records and the stock calculator. The setters take over what they are given and free what they
// replace; handing over the object already held changes nothing. Nominal
// curves 0 to 3 are windows on the nominal profile, so the profile outlives
// them.
//
// Unset values: a maximum-thickness record whose value is negative is not
// computed; a thickness-line pair is unset while its first x is above 1e10;
// a curve that is absent is null.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "geometry/CompRecord.h"
#include "geometry/Curve.h"
#include "geometry/NominalPointSource.h"

class CBestFit;
class CDrawContext;
class CFormZone;
class CMclStock;
class CPlotTransform;
class CTextFile;
class CToleranceZone;
class CTransform;
struct BestFitRecord;
struct DrawPoint;
struct DrawRect;

class CSection : public CNominalPointSource {
public:
    // Indices of m_curves: the nominal set, then the same five of the measured set.
    enum CurveIndex {
        kSideA = 0,        // convex side (CV)
        kSideB = 1,        // concave side (CC)
        kLeadingEdge = 2,  // LE window, reference parameter = LE point
        kTrailingEdge = 3, // TE window, reference parameter = TE point
        kMeanCamber = 4,
        kMeasuredBase = 5,
        kCurveCount = 10
    };
    // End types of the nose and the tail.
    enum EndType { kRoundEnd = 0, kSquareEnd = 1, kPartialEnd = 2 };
    // Region of a measured point; also the zone order of fits and statistics.
    enum Region { kRegionCV = 0, kRegionCC = 1, kRegionLE = 2, kRegionTE = 3, kRegionNone = 4 };

    // Keeps display records when the setting SaveCompInfo (default 1) is on.
    CSection();
    ~CSection() override;
    CSection(const CSection&) = delete;
    CSection& operator=(const CSection&) = delete;

    // --- Setters ----------------------------------------------------------------------
    void SetName(const std::string& name) { m_name = name; }
    void SetZ(double z) { m_z = z; }
    void SetNoseType(int type) { m_noseType = type; }
    void SetTailType(int type) { m_tailType = type; }
    // The setters below take over the object they are given.
    void SetFrame(CTransform* frame);
    void SetProfile(CCurve* curve);
    // i 0 to 9; ignored outside.
    void SetCurve(int i, CCurve* curve);
    // i 0 to 4: entry 5 + i.
    void SetMeasuredCurve(int i, CCurve* curve);
    void SetMeasuredProfile(CCurve* curve);
    void SetRawProfile(CCurve* curve);
    void SetMaxThickness(double x, double y, double value);
    void SetLeEdgeThickness(double x, double y, double value);
    void SetTeEdgeThickness(double x, double y, double value);
    // Thickness line i (0 to 9) of group 0 (LE nominal), 1 (LE measured),
    // 2 (TE nominal) and 3 (TE measured); ignored for other stations.
    void SetZonePoints(int i, double x1, double y1, double x2, double y2);
    void SetZonePoints2(int i, double x1, double y1, double x2, double y2);
    void SetZonePoints3(int i, double x1, double y1, double x2, double y2);
    void SetZonePoints4(int i, double x1, double y1, double x2, double y2);
    // Count n of nominal points; the arrays hold n zeroed entries (none when n <= 0).
    void AllocNominalPoints(int n);
    // Ignored unless 0 <= i < the nominal point count.
    void SetNominalPoint(int i, double x, double y, double k);
    void SetNominalTolerance(int i, double a, double b);
    // Count n of measured points; every measured array holds n entries, zeroed, the
    // regions 4 (none). n <= 0 leaves the section without measured points.
    void AllocMeasuredPoints(int n);

    // --- Getters ----------------------------------------------------------------------
    std::string GetName() const { return m_name; }
    double GetZ() const { return m_z; }
    int GetNoseType() const { return m_noseType; }
    int GetTailType() const { return m_tailType; }
    CTransform* GetFrame() const { return m_frame.get(); }
    CCurve* GetProfile() { return m_profile.get(); }
    const CCurve* GetProfile() const override { return m_profile.get(); }
    CCurve* GetMeasuredProfile() const { return m_measuredProfile.get(); }
    CCurve* GetRawProfile() const { return m_rawProfile.get(); }
    // Null outside 0 to 9.
    CCurve* GetCurve(int i) const;
    // Entry 5 + i; null outside 0 to 4.
    CCurve* GetMeasuredCurve(int i) const;
    int GetNominalPointCount() const override { return m_nomCount; }
    bool GetNominalPoint(int i, double& x, double& y, double& k) const override;
    // Outputs untouched when i is out of range.
    bool GetNominalTolerance(int i, double& a, double& b) const override;
    int GetMeasuredPointCount() const { return m_measCount; }
    // point: x, y and the section's z; normal (i, j, k) when asked.
    bool GetMeasuredPoint(int i, double* point, double* normal = nullptr) const;
    // False while the pair is unset or i is outside 0 to 9.
    bool GetZonePoints(int i, double* end1, double* end2) const;
    bool GetZonePoints2(int i, double* end1, double* end2) const;
    bool GetZonePoints3(int i, double* end1, double* end2) const;
    bool GetZonePoints4(int i, double* end1, double* end2) const;
    // Edge-thickness records (x, y of the camber-line end, thickness).
    const double* GetLeEdgeThickness() const { return m_leEdgeThickness.data(); }
    const double* GetTeEdgeThickness() const { return m_teEdgeThickness.data(); }
    // Maximum-thickness records (x, y, value), computed when not yet known; null
    // when side A or side B of that set is missing.
    const double* GetNominalMaxThickness() const;
    const double* GetMeasuredMaxThickness() const;
    // k interpolated over the nominal points taken as a closed polygon.
    double InterpolateNominalK(double x, double y) const;
    // The display records; null when the section keeps none.
    std::vector<CompRecord>* GetCompRecords() { return m_compRecords ? &*m_compRecords : nullptr; }
    const std::vector<CompRecord>* GetCompRecords() const
    {
        return m_compRecords ? &*m_compRecords : nullptr;
    }
    // The stock calculator along the camber line; null when the section has none.
    CMclStock* GetMclStock() const { return m_mclStock.get(); }
    // Takes over the calculator; null drops the one held.
    void SetMclStock(std::unique_ptr<CMclStock> stock);

    // Forgets the measured evaluation before a new preparation: measured curves,
    // profiles and points, and the stock calculator, which works on the measured
    // curves; both maximum-thickness values become -1. Nominal data, fits, display
    // records and edge-thickness records stay.
    void FreeResults();

    // --- Best fits --------------------------------------------------------------------
    // Fits are only appended, so an index stays valid for the section's life.
    int AddBestFit(std::unique_ptr<CBestFit> fit);
    int GetBestFitCount() const { return static_cast<int>(m_bestFits.size()); }
    // Null when index is negative or not below the fit count.
    CBestFit* GetBestFit(int index) const;
    CTransform* GetBestFitTransform(int index) const;

    // --- Edge points, edge thicknesses (SectionEdges.cpp) -------------------------------

    // The edges of curve set `measured` (0 nominal: curves 0 to 4; 1 measured: 5 to 9).
    // lePoint, tePoint: the edge points; leMclEnd, teMclEnd: the camber-line ends near
    // each edge with the unit directions leDir, teDir pointing out of the section there
    // (taken a backoff fraction inside each end, settings NomMcl../MeaMclLEBackoff and
    // ..TEBackoff). When asked: chordLength, the distance along the chord between the
    // edge extremes, and the origin's signed positions from those extremes (leOriginPos
    // along the chord, teOriginPos against it). Every output may be null. 1 on success;
    // 0 when a curve of the set is missing or an extreme search fails, outputs untouched.
    int FindEdgePoints(int measured, double* lePoint, double* tePoint, double* leMclEnd,
                       double* teMclEnd, double* leDir, double* teDir,
                       double* chordLength = nullptr, double* leOriginPos = nullptr,
                       double* teOriginPos = nullptr) const;
    // Circle of edge `edge` (2 LE, 3 TE) by `method`: 0 the camber-line end and twice its
    // distance to the edge point; 1, 2, 3 a circle through the measured edge-region points
    // within 90, 60, 45 degrees of the nominal end direction (nominal: 11 points of the
    // edge curve between the rays at those angles); 4 the measured points within
    // zoneFactor x the nominal half edge thickness of the measured edge point (nominal as
    // method 3). Centres are (x, y); every output may be null. The measured points taken
    // are written to `marks` as "7 x y" lines, mapped by the fit's transform when a fit is
    // given. 1 on success, 0 on failure; outputs written before a failure stay written.
    int GetEdgeThickness(int edge, int method, double* meaCentre, double* meaDiameter,
                         double* nomCentre, double* nomDiameter, CTextFile* marks,
                         double zoneFactor, const CBestFit* fit) const;

    // --- Measured-point evaluation and deviations (SectionDeviations.cpp) -------------

    // Stores n measured points (x, y in the section plane) with their measured-profile
    // normals, matching nominal points and parameters and their regions. The matching
    // runs under a two-point alignment of the measured edges onto the nominal ones when
    // both sets' edges are found; the stored points stay in the measured frame. False when
    // n is negative, an array is missing, or the measured or nominal profile is missing.
    bool EvaluateMeasuredPoints(const double* x, const double* y, int n);
    // Region (0 CV, 1 CC, 2 LE, 3 TE, 4 none) of measured point i; 4 outside the points.
    int GetMeasuredRegion(int i) const;
    // Nominal point (x, y) and nominal-profile parameter matched to measured point i;
    // false outside the points.
    bool GetMeasuredMatch(int i, double* nominal, double* param) const;
    // Re-matches the fitted points first + j of `fit` (measured point j of this section)
    // to the nominal profile and sets the fit's nominal points, parameters, normals,
    // weights (the record's zone flags and weights) and zone types for the next round,
    // and its zone statistics; sumSquares gets the sum of squared deviations; with both
    // limit arrays (per zone) the outside and tested counts. False, nothing written, when
    // the fit, the measured profile, a measured window or the nominal profile is missing
    // or the points first .. first + count - 1 are not all in the fit.
    // measuredFeet, when given, keeps each point's parameter on the measured profile
    // from one call to the next of the same fit: a motion moves the fitted point and
    // the profile together, so the parameter stays what the first call found.
    bool CalcSideDeviations(CBestFit* fit, const BestFitRecord& record, int first,
                            double* sumSquares = nullptr, const double* lower = nullptr,
                            const double* upper = nullptr, std::vector<double>* measuredFeet = nullptr) const;
    // The same for a fit over the nominal points: fit point first + j belongs to nominal
    // point j and is matched to the measured profile under the fit. setFitted stores the
    // match as the fitted point; edgeBoost multiplies the LE weights by 5 and the TE
    // weights by 3. Only points of weight above 0 count in sumSquares.
    bool CalcZoneDeviations(CBestFit* fit, const BestFitRecord& record, bool setFitted,
                            bool edgeBoost, int first, double* sumSquares = nullptr) const;

    // --- Edge zones, chord lines and widths, zone-form stations (SectionQueries.cpp) --

    // Rules of CalcMclEdge: where the camber-line point lies and which way the
    // pickup line through it runs.
    enum MclPointRule { kTipArc = 0, kStackArc = 1, kStackX = 2, kStackY = 3, kEndX = 4, kEndY = 5 };
    enum PickupRule { kPickupNormal = 0, kPickupX = 1, kPickupY = 2, kPickupSquare = 3 };

    // The two profile parameters where the pickup line through a camber-line
    // point cuts the profile on either side of an edge: the edge zone's ends.
    // edge 2 LE or 3 TE; set 0 nominal, 1 measured (chooses the backoff
    // settings); the curves are those of the set the caller means. The outputs
    // are written only on success. False for a missing curve, an edge without
    // reference parameter, a PARTIAL end, a rule outside its range (the caller
    // then keeps its windows), a camber-line point that cannot be placed, or no
    // pair of cuts.
    bool CalcMclEdge(int edge, int set, int mclRule, int pickupRule, double distance,
                     CCurve* profile, CCurve* mcl, CCurve* edgeCurve, CCurve* oppositeEdge,
                     CCurve* sideA, CCurve* sideB, double* t1, double* t2) const;
    // The tip-arc and normal rules started from the profile point at t0 (the
    // measured profile for set 1, else the nominal one), cut in the profile half
    // around t0 only.
    bool CalcMclEdgeAtParam(int edge, int set, double distance, double t0, double* t1, double* t2,
                            CCurve* mcl) const;

    // Method word of AnalyzeEdgeRegion: bits 0-2 the chord-line method, bits 3-4 the side.
    enum ChordMethodWord {
        kCaliper = 1, kLeDist = 2, kLeTe = 3, kStack = 4,
        kConcaveSide = 0, kConvexSide = 8, kMclSide = 16
    };
    // The chord line of set 0 (nominal) or 1 (measured) by the method word, and
    // the section's length along it (length may be null). LE_DIST and LE_TE on
    // the camber line give the unnormalised direction between the two camber-line
    // points and no length. A method outside 1-4, or a distance not above 0,
    // means CALIPER.
    bool AnalyzeEdgeRegion(int set, int method, double d1, double d2, double* direction,
                           double* length) const;
    // Nominal and measured length along the diameter of the smallest circle
    // enclosing the nominal and the measured points; false when either circle
    // is not valid or an edge curve is missing.
    bool FitEdgeCircle(double* nominalLength, double* measuredLength) const;
    // Extent of the nominal (set 0) or measured (set 1) profile across the
    // direction at angle degrees: at 0 the extent along y.
    bool GetWidthAtAngle(int set, double angleDeg, double* width) const;

    // Signed deviation of the measured profile (under fit, may be null) from
    // every nominal point along its normal, positive to the right of the nominal
    // profile's direction (outside a counter-clockwise profile), with the measured
    // point found; a point inside the measured window of a PARTIAL end gets 1.
    // The arrays hold one entry per nominal point. 0 without a nominal or a
    // measured profile; else 1.
    int GetEdgeThicknessAtNominal(double* deviation, const CTransform* fit, double* meaX,
                                  double* meaY);
    // Zone form at n stations per side under the best-fit transform fit (may be
    // null): along the nominal camber line (mode 3) or its chord (other modes),
    // from startDistance after the LE point to endDistance before the TE point.
    // Entries 0 to n - 1 are side A, n to 2n - 1 side B, from the LE; each array
    // holds 2n doubles; deviations and directions are signed as at the nominal
    // points. A station whose camber-line point cannot be placed keeps
    // the entries the caller set. 0 when the nominal edge points cannot be found,
    // n < 1 or a side curve is missing; else 1.
    int GetEdgeThicknessAlongMcl(int n, int mode, double* deviation, double* nomX, double* nomY,
                                 double* dirX, double* dirY, double startDistance,
                                 double endDistance, const CTransform* fit);

    // --- Best-fit builders (SectionFits.cpp) ------------------------------------------

    // Builds, runs and appends one fit over the measured points by the record's fit code
    // (0 none, 1 least squares with an optional start alignment, 2 curve, 3 and 4 two
    // stations from the LE or the TE, 5 vector, 6 minimax, 7 forge line, 99 custom),
    // refined by m_iterations passes (clamped to 1 .. 30). The record is changed by codes
    // 2 (LE and TE off), 6 (rotation and translation modes -1) and 99 (both sides on when
    // neither is). lower and upper (per zone, optional) count the points out of limits.
    // True with the new fit's index in fitIndex; false, nothing appended and fitIndex
    // untouched, when the edges are not found or the code's start fails. A failing pass
    // only ends the passes.
    bool FitMeasured(BestFitRecord& record, int& fitIndex, const double* lower = nullptr,
                     const double* upper = nullptr);
    // The same over the nominal points, each weighed only when its tolerance pair is a
    // band (b > a); shows warning 10287 when none is. Codes 1 and 99 have a start of
    // their own, the others only the passes. False, nothing appended, without the nominal
    // or measured profile or nominal points, without edges, or when the start fails.
    bool FitToNominalPoints(BestFitRecord& record, int& fitIndex);

    // --- Camber-line thickness and waviness span (SectionThickness.cpp) ---------------

    // Thickness across the mean camber line at M, the nominal camber-line point
    // nearest click: twice the distance from M to the nominal side A (nomThickness)
    // and from the measured camber-line point nearest M (meaMclPoint) to the
    // measured side A (meaThickness). When the nearest side-A point is an end of
    // side A, the half of an edge curve next to that end is taken instead when it
    // is nearer to M. The side points go to the outputs that are given (may be
    // null); the measured ones are mapped by transform when one is given. False,
    // nothing written, without both side curves and the camber line of either set.
    bool FindPointNearMcl(const double* click, double* meaMclPoint, double& nomThickness,
                          double& meaThickness, double* nomSideA, double* nomSideB,
                          double* meaSideA, double* meaSideB, const CTransform* transform) const;
    // Waviness of fit's deviations in the window [a, b] of the nominal profile
    // (b raised by the period when a > b): the largest spread (highest minus lowest
    // deviation along each point's normal) among the fit points in any stretch of
    // arc length w along the profile. 0 without points in the window or a
    // negative w.
    double GetZoneSpan(double a, double b, double w, const CBestFit* fit) const;

    // --- Drawing (defined in report/) ---
    // Replays the plot marks file marksFile (null: the default exchange file) onto dc
    // through map, after the root exchange file (report/PlotMarks.h). fit, when given,
    // moves the measured camber line of record 4 and names measured labels as fitted;
    // labelMode 0 deviations, 1 measured, 2 nominal values (any other value counts as
    // 0). A missing file draws nothing; the files are never changed.
    void DrawMarks(CDrawContext& dc, const CPlotTransform& map, const CBestFit* fit, int labelMode,
                   const std::string* marksFile) const;

    // Curves, axes and the nominal plot (report/SectionPlot*.cpp, report/NominalPlot.cpp).
    // Curve `index` 0..4 of the nominal set, offset by `offset` along its unit normal
    // (dy, -dx) (not for the camber line, which also gets its maximum-thickness circle);
    // 98 and 99 the inner and outer boundary of formZone, else of toleranceZone, drawn
    // without offset. start = end = 0: the whole curve. A point circle is drawn as a
    // cross. Samples are mapped widened; the pen lifts where one does not map. Nothing
    // without the curve or with segments below 1.
    void DrawCurve(CDrawContext& dc, int index, const CPlotTransform& map, double start, double end,
                   double offset, int segments, const CFormZone* formZone,
                   const CToleranceZone* toleranceZone) const;
    // A zone boundary drawn as its deviation from the nominal profile, magnified by
    // sideMag on sides A and B and by edgeMag at LE and TE; sideFlags: four entries
    // (A, B, LE, TE), nonzero where the boundary is drawn. Setting SegmentsPerCurve.
    void DrawCurveDeviations(CDrawContext& dc, const int* sideFlags, const CPlotTransform& map,
                             double sideMag, double edgeMag, const CCurve* curve) const;
    // The form plot of the measured section through map (set up by the caller): the
    // nominal curves, the tolerance band (the fit's tolerance or form zone when it has
    // one), the stock along the camber line, the measured curve, the measured points
    // with deviation legs and value labels, the whisker values, the zone-form markers or
    // the per-point tolerance bars, the thickness lines and the side labels.
    //   plusTol, minusTol: the contour's band (minusTol normally negative); widening:
    //     added to every in/out test, never to the drawn band;
    //   sideMag, edgeMag: deviation magnification on sides A, B and on LE, TE;
    //   fit: the fit shown (null: everything measured is left out);
    //   sideFlags: four entries (A, B, LE, TE), nonzero where the plot shows the side;
    //   outOfTolerance: set when a shown point lies outside its tolerance or zone;
    //   whiskerMode: 0 no value labels, 1 labels at points out of tolerance, 2 labels of
    //     whiskerValues (one per nominal point; only the entries given are read, none:
    //     no labels);
    //   markerCount, markerX .. markerDirY: the zone-form markers (count 2 or more draws
    //     them; only entries every span holds are read);
    //   zoneForm: tolerances come from the nominal points' pairs;
    //   thicknessIndex: -2 every LE thickness line, 1..10 that station's LE and TE lines;
    //   stockMinMax: label the zone extremes of the stock; stockPlot: tens digit the stock
    //     value mode, units digit the stock label mode (0: no stock).
    // Settings "Sorvi": the colours and switches of the form plot, read on every call.
    // The context's state is the same afterwards.
    void DrawFormPlot(CDrawContext& dc, const CPlotTransform& map, double plusTol, double minusTol,
                      double widening, double sideMag, double edgeMag, const CBestFit* fit,
                      const int* sideFlags, bool& outOfTolerance, int whiskerMode,
                      std::span<const double> whiskerValues, int markerCount,
                      std::span<const double> markerX, std::span<const double> markerY,
                      std::span<const double> markerDirX, std::span<const double> markerDirY,
                      bool zoneForm, int thicknessIndex, int stockMinMax, int stockPlot) const;
    // One axis tick with its value at (x, y): on the y axis when x is 0, else on the
    // x axis (text turned upright). False when the point does not map or lies within two
    // label widths of the plot's edges across the axis.
    bool DrawValueLabel(CDrawContext& dc, const CPlotTransform& map, double x, double y) const;
    // Axes of the section plane through the world origin, turned by angle (radians);
    // setting AxisDisplay: 0 a small cross, 1 full axes, 2 full axes with ticks.
    void DrawAxes(CDrawContext& dc, const CPlotTransform& map, double angle) const;
    // Box of the nominal curves 0..3 whose bit is set in mask (-1: all four); min
    // (1e20, 1e20) and max (-1e20, -1e20) when none exists. Needs no drawing.
    void GetNominalBounds(int mask, double* min, double* max) const;
    // The math-file view's drawing of the section into rect: a pending click re-centres
    // the mapping on that device point, a pending zoom fits it to the device rectangle
    // zoomRect, a mapping not yet valid is fitted to the section; both flags are cleared.
    // Then the nominal curves, the axes, the marks of marksFile, the title and, with the
    // setting LabelSides on, the side labels.
    void DrawNominalPlot(CDrawContext& dc, const DrawRect& rect, bool& zoomPending, const DrawRect& zoomRect,
                         bool& clickPending, const DrawPoint& click, CPlotTransform& map,
                         const std::string* marksFile) const;

private:
    const double* ComputeMaxThickness(bool measured) const;
    void SetZonePair(int group, int i, double x1, double y1, double x2, double y2);
    bool GetZonePair(int group, int i, double* end1, double* end2) const;

    int m_noseType = kRoundEnd;
    int m_tailType = kRoundEnd;
    double m_z = 0.0;
    std::unique_ptr<CTransform> m_frame;
    std::string m_name;
    // The profile comes before the curves: the nominal windows refer to it and
    // are destroyed first.
    std::unique_ptr<CCurve> m_profile;
    std::unique_ptr<CCurve> m_measuredProfile;
    std::unique_ptr<CCurve> m_rawProfile;
    std::array<std::unique_ptr<CCurve>, kCurveCount> m_curves;
    mutable std::array<double, 3> m_nomMaxThickness = {0.0, 0.0, -1.0};
    mutable std::array<double, 3> m_meaMaxThickness = {0.0, 0.0, -1.0};
    std::array<double, 3> m_leEdgeThickness = {0.0, 0.0, 0.0};
    std::array<double, 3> m_teEdgeThickness = {0.0, 0.0, 0.0};
    // Entry g * 10 + i: first end of station i of group g; entry 40 + g * 10 + i: second end.
    std::array<std::array<double, 2>, 80> m_zonePoints;

    int m_measCount = 0;
    std::vector<int> m_measRegion;
    std::vector<double> m_measX, m_measY;
    std::vector<double> m_measNormalI, m_measNormalJ, m_measNormalK;
    std::vector<double> m_measNomX, m_measNomY;
    std::vector<double> m_measNomParam;

    int m_nomCount = 0;
    std::vector<double> m_nomX, m_nomY, m_nomK;
    std::vector<double> m_nomTolA, m_nomTolB;

    std::vector<std::unique_ptr<CBestFit>> m_bestFits;
    std::optional<std::vector<CompRecord>> m_compRecords;
    // Refers to the measured curves: dropped with them.
    std::unique_ptr<CMclStock> m_mclStock;
};
