#pragma once
// The 2-D best fit of a measured section onto its nominal one.
//
// BestFitRecord is the set-up of one fit: the point regions taking part and their
// weights, the algorithm code, the rotation and translation modes with their limits
// and the parameters of the two-point, curve and forge-angle fits.
//
// CBestFit holds n point pairs (measured and nominal), a weight, region, nominal
// normal and nominal curve parameter per pair, and one 2-D CTransform that carries
// measured coordinates into the nominal frame:
//     fitted = R (measured - origin) + offset,  R = [cos a, -sin a; sin a, cos a].
// Its fit operations compute the transform and the fitted points; the owner (the
// section's fit routine) runs them in the order of the algorithm code and recomputes
// nominal points, normals, regions, weights and the zone statistics in between.
#include <memory>
#include <vector>

#include "geometry/Matrix.h"
#include "geometry/Transform.h"
#include "geometry/Vector.h"

class CCurve;
class CFormZone;
class CDeviationZone;

// Point regions of a section.
constexpr int kRegionCV = 0;    // convex side
constexpr int kRegionCC = 1;    // concave side
constexpr int kRegionLE = 2;    // leading edge
constexpr int kRegionTE = 3;    // trailing edge
constexpr int kRegionNone = 4;

struct BestFitRecord {
    BestFitRecord();

    int m_zoneOn[4];              // CV, CC, LE, TE take part
    int m_zoneWeight[4];          // weight of the points of each region
    int m_algorithm;              // 0 none, 1 least squares, 2 curve, 3 two points, 4 two points
                                  // from the TE, 5 vector, 6 minimax, 7 forge, 99 custom
    int m_rotationMode;           // 0 free, 1 none, 2 limited; other values: no rotation
    int m_translationMode;        // 0 weighted centres, 1 none, 2 limited, 3 anchored pair;
                                  // other values: no shift
    int m_curveOption;            // curve side of the curve fit: 1 offset 1, 3 offset 2
    int m_anchor;                 // anchor pair of the start alignment (0 .. 3)
    int m_iterations;             // passes of algorithms 1, 5 and 6
    int m_useNominals;            // fit over the nominal points
    double m_stationPercent[2];   // two-point stations in percent of the LE-TE distance
    double m_leDistanceWindow[2]; // min, max distance from the nominal LE point
    double m_rotationLimit[2];    // lower, upper (degrees, or minutes when AngleFormat is 0)
    double m_shiftLimit[4];       // x upper, y upper, x lower, y lower
    double m_curveOffset[2];      // curve fit: offsets for curve side 1 and 3
    double m_forgeAngle;          // degrees
};

class CBestFit {
public:
    explicit CBestFit(int n);
    ~CBestFit();
    CBestFit(const CBestFit&) = delete;
    CBestFit& operator=(const CBestFit&) = delete;

    // Point pairs. Setters ignore an index outside 0 .. n-1; getters return false.
    void SetMeasuredPoint(int i, double x, double y);
    void SetFittedPoint(int i, double x, double y);
    void SetNominalPoint(int i, double x, double y);
    void SetNormal(int i, double x, double y);
    void SetNominalParam(int i, double t);
    bool GetMeasuredPoint(int i, double& x, double& y) const;
    bool GetFittedPoint(int i, double& x, double& y) const;
    bool GetNominalPoint(int i, double& x, double& y) const;
    bool GetNormal(int i, double& x, double& y) const;
    bool GetMeasuredPoint(int i, double* point) const { return GetMeasuredPoint(i, point[0], point[1]); }
    bool GetFittedPoint(int i, double* point) const { return GetFittedPoint(i, point[0], point[1]); }
    bool GetNominalPoint(int i, double* point) const { return GetNominalPoint(i, point[0], point[1]); }
    bool GetNormal(int i, double* point) const { return GetNormal(i, point[0], point[1]); }
    bool GetNominalParam(int i, double& t) const;
    bool SetWeight(int i, double w);
    double GetWeight(int i) const;    // 0 outside the range
    void ResetWeights();              // every weight 1
    int GetPointCount() const { return m_n; }

    // The point lists themselves (n rows of x, y), for the minimax passes of the
    // section's fit routine.
    CMatrix& GetMeasuredMatrix() { return m_measured; }
    CMatrix& GetFittedMatrix() { return m_fitted; }
    CMatrix& GetNominalMatrix() { return m_nominal; }
    CMatrix& GetNormalMatrix() { return m_normals; }
    CVector& GetWeightVector() { return m_weights; }
    const CMatrix& GetMeasuredMatrix() const { return m_measured; }
    const CMatrix& GetFittedMatrix() const { return m_fitted; }
    const CMatrix& GetNominalMatrix() const { return m_nominal; }

    CTransform* GetTransformObject() { return &m_transform; }
    const CTransform* GetTransformObject() const { return &m_transform; }
    // Copy the 2 x 2 rotation block, origin and offset (x, y) out of / into the fit;
    // the other entries of the given transform stay. False for a null pointer.
    bool GetTransform(CTransform* transform) const;
    bool SetTransform(const CTransform* transform);

    // Attaching hands the zone to the fit, which deletes it with itself.
    void SetFormZone(std::unique_ptr<CFormZone> zone);
    CFormZone* GetFormZone() const { return m_formZone.get(); }
    void SetToleranceZone(std::unique_ptr<CDeviationZone> zone);
    CDeviationZone* GetToleranceZone() const { return m_toleranceZone.get(); }

    void SetResultMode(int mode) { m_resultMode = mode; }
    int GetResultMode() const { return m_resultMode; }

    // Weighted least-squares rotation and translation under the record's modes and
    // limits; the centres, when both are given, are the rotation centres as they stand.
    // False (transform unchanged) when the weighted dot sum vanishes or, for the
    // centroid modes, when the weights sum to 0.
    bool Fit(const BestFitRecord& record, const double* nominalCentre = nullptr,
             const double* measuredCentre = nullptr);
    // Puts measured 1 on nominal 1 and turns the direction measured 1 -> 2 onto
    // nominal 1 -> 2. False when the two directions are perpendicular or empty.
    bool FitTwoPoints(const double* nominal1, const double* nominal2, const double* measured1,
                      const double* measured2);
    // Re-applies the transform and, unless both sides (CV and CC) are on, refines its
    // shift by a translation-only minimax fit with the weights as solver weights.
    bool RefitMinMax(const BestFitRecord& record);
    // Rotation about the origin and vertical shift onto one nominal curve.
    bool FitToCurve(const CCurve* curve, const BestFitRecord& record);
    double ZoneWidthAt(double angle) const;
    double MaxDeviationAt(double angle) const;
    double GoldenSectionSearch(double low, double high, double tolerance, double& value) const;
    bool ShiftToTouch(double angle);
    double GetTouchShift() const { return m_touchShift; }

    // Deviations of the fitted points against the attached zones; the count of points
    // outside, -1 without a zone. Min and max start at 0.
    int CalcFormZoneDeviations(double& minimum, double& maximum);
    int GetFormZoneRange(double& minimum, double& maximum) const;
    int CalcToleranceZoneDeviations(double& minimum, double& maximum);
    int GetToleranceZoneRange(double& minimum, double& maximum) const;

    // The fit as a shift and an angle in degrees. Mode 0: offset - origin and the angle
    // of the rotation; mode 1: the shift of the point that lands on the origin and the
    // full-range turn of the farthest measured point; -1: the fit's result mode; other
    // modes act as 0. False in mode 1 without points.
    bool GetResult(double& shiftX, double& shiftY, double& angle, int mode = -1) const;
    // Manual moves: origin -= v (the fitted section moves by R v), or a turn of the
    // rotation about z; the fitted points follow.
    void Translate(const double* v);
    void Rotate(double angle);

    // Written by the section's deviation routine.
    int m_outCount = 0;
    int m_testedCount = 0;
    double m_zoneMin[4] = {};
    double m_zoneMax[4] = {};
    double m_zoneMean[4] = {};
    double m_zoneSpread[4] = {};
    std::vector<double> m_zoneCheckX;     // closest point on the attached zone's boundary
    std::vector<double> m_zoneCheckY;
    std::vector<double> m_zoneCheckDev;   // signed deviation against the zone, 0 inside
    std::vector<int> m_region;            // kRegionCV .. kRegionNone per point

private:
    enum class CurveObjective { ZoneWidth, MaxDeviation };
    double Objective(double angle) const;
    // fitted = transform(measured) for every point.
    void ApplyTransform();
    // The zone statistics over every point, or over the LE points only; -1 without a zone.
    template <class Zone>
    int CalcZoneDeviations(Zone* zone, bool leOnly, double& minimum, double& maximum);
    int GetZoneRange(bool hasZone, bool leOnly, double& minimum, double& maximum) const;

    int m_n = 0;
    int m_curveSide = 0;
    int m_resultMode = 0;
    double m_touchShift = 0.0;
    double m_curveOffset2 = 0.0;
    double m_curveOffset1 = 0.0;
    CMatrix m_measured;
    CMatrix m_fitted;
    CMatrix m_nominal;
    CMatrix m_normals;
    CVector m_params;
    CVector m_weights;
    CTransform m_transform;
    std::unique_ptr<CFormZone> m_formZone;
    std::unique_ptr<CDeviationZone> m_toleranceZone;
    const CCurve* m_curve = nullptr;
    CurveObjective m_objective = CurveObjective::MaxDeviation;
    // Set when an angle search of the curve fit ran into its step cap.
    mutable bool m_searchCapReached = false;
};
