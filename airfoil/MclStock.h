#pragma once
// CMclStock: stock (measured thickness minus nominal thickness) at stations
// placed one after another along the nominal camber path: a straight piece from
// the nominal LE point to the backed-off start of the mean camber line, the
// line itself, and a straight piece from its backed-off end to the TE point. At
// each station the thickness is taken across the path on the nominal profile
// and on the measured profile under a best-fit transform (in the nominal frame).
// Each station belongs to a zone by zone index: 0 middle, 2 leading edge,
// 3 trailing edge (index 1 is never used); per zone the calculator keeps the
// smallest and largest stock and their stations.
//
// Ownership: the curves belong to the section and the transforms to its fits;
// none is owned. The section owns the calculator. While Calculate or Evaluate
// runs, the measured profile and camber line carry the fit's transform; the
// transform they had before is put back afterwards.
//
// Unset values: a station whose position lies off the path or whose thickness
// line misses a profile side has its points at 1e20 and its stock at -1e20 and
// takes no part in the zone extremes; a zone without stations keeps minimum
// 1e20, maximum -1e20 and stations -1. Transforms are null until Calculate.
#include <array>
#include <vector>

#include "geometry/Matrix.h"

class CCurve;
class CTransform;

class CMclStock {
public:
    static constexpr double kUnsetPoint = 1e20;
    static constexpr double kUnsetStock = -1e20;

    CMclStock();
    ~CMclStock();
    CMclStock(const CMclStock&) = delete;
    CMclStock& operator=(const CMclStock&) = delete;

    // Profiles and camber lines (not owned), the LE and TE points' parameters on
    // each profile and the LE and TE zone lengths ("LE_CHANGE", "TE_CHANGE").
    void SetCurves(CCurve* nomProfile, CCurve* meaProfile, CCurve* nomMcl, CCurve* meaMcl,
                   double nomLeParam, double nomTeParam, double meaLeParam, double meaTeParam,
                   double leZoneLength, double teZoneLength);
    // Station steps of the LE zone, the middle and the TE zone (an edge step
    // below 0.0001 takes the middle step); reads the camber-line backoffs, measures
    // the path and sizes the stations. False with a middle step below 0.001, a
    // curve missing, or a station count that is not a sane positive number.
    bool Setup(double leStep, double midStep, double teStep);
    // Places and computes every station under transform (may be null), from
    // start distance a (not above 0: two LE steps) to end distance b before the
    // path end (not above 0: two TE steps). The station count becomes the number
    // computed.
    void Calculate(int zone, const CTransform* transform, double a, double b);
    // Recomputes the stations of edge zone 2 or 3 under another transform, once
    // per zone. False for any other zone; true without work for the transform of
    // the last Calculate or a zone already done.
    bool Evaluate(int zone, const CTransform* transform);

    // Crossings of station i with the nominal and measured profiles: 1 on the LE
    // to TE side, 2 on the TE to LE side. False when i is outside the stations.
    bool GetNominalPoint1(int i, double* point) const { return GetPoint(m_nomPoints1, i, point); }
    bool GetNominalPoint2(int i, double* point) const { return GetPoint(m_nomPoints2, i, point); }
    bool GetMeasuredPoint1(int i, double* point) const { return GetPoint(m_meaPoints1, i, point); }
    bool GetMeasuredPoint2(int i, double* point) const { return GetPoint(m_meaPoints2, i, point); }
    // Stock of station i; 0 outside the stations.
    double GetStock(int i) const;
    // Position of station i along the camber path; 0 outside the stations.
    double GetDistance(int i) const;
    // Zone index of station i; -1 outside the stations.
    int GetZone(int i) const;
    int GetCount() const { return m_count; }

    // Zone tolerances by zone index 0 to 3 (a stock below the minus or above the
    // plus tolerance is out); setters ignore, getters give 0 outside 0 to 3.
    void SetPlusTolerance(int zone, double value);
    void SetMinusTolerance(int zone, double value);
    double GetPlusTolerance(int zone) const;
    double GetMinusTolerance(int zone) const;

    // Zone extremes by zone index 0, 2 or 3 (other indices give the unset values).
    double GetZoneMin(int zone) const;
    double GetZoneMax(int zone) const;
    int GetZoneMinIndex(int zone) const;
    int GetZoneMaxIndex(int zone) const;

    // The transform zone 0 to 3 was last computed with (null outside or before
    // Calculate), and that of the last Calculate.
    const CTransform* GetZoneTransform(int zone) const;
    const CTransform* GetTransform() const { return m_transform; }
    double GetLeStep() const { return m_leStep; }
    double GetMidStep() const { return m_midStep; }
    double GetTeStep() const { return m_teStep; }
    // Length of the nominal camber path.
    double GetLength() const { return m_length; }

private:
    struct Station {
        double n1[2], n2[2], m1[2], m2[2], K[2];
    };
    // Slot of zone index 0, 2, 3 in the extreme arrays; -1 for any other.
    static int ZoneSlot(int zone);
    bool GetPoint(const CMatrix& m, int i, double* point) const;
    // The station at path position s; false when s lies off the path or a
    // crossing is missing (the camber point is written when it was placed).
    bool ComputeStation(double s, Station& out, bool& placed) const;
    // Stores station i's points and stock, or marks it unset when not ok.
    void StoreStation(int i, const Station& st, bool ok);
    void UpdateExtremes(int i);
    void ResetZone(int slot);
    // The four measured path points under the transform now on the curves.
    void MeasuredPathPoints();
    // Puts transform on the measured curves, keeping what they carried.
    void ApplyTransform(const CTransform* transform);
    void RestoreTransform();

    int m_count = 0;
    CMatrix m_nomPoints1{0, 0}, m_nomPoints2{0, 0};
    CMatrix m_meaPoints1{0, 0}, m_meaPoints2{0, 0};
    std::vector<double> m_stock;
    std::array<double, 4> m_plusTol = {0.0, 0.0, 0.0, 0.0};
    std::vector<double> m_distance;
    std::array<double, 4> m_minusTol = {0.0, 0.0, 0.0, 0.0};
    CCurve* m_nomProfile = nullptr;
    CCurve* m_meaProfile = nullptr;
    CCurve* m_nomMcl = nullptr;
    CCurve* m_meaMcl = nullptr;
    std::vector<int> m_zone;
    std::array<bool, 4> m_zoneDone = {false, false, false, false};
    const CTransform* m_transform = nullptr;
    std::array<const CTransform*, 4> m_zoneTransform = {nullptr, nullptr, nullptr, nullptr};
    double m_nomLeParam = 0.0, m_nomTeParam = 0.0;
    double m_length = 0.0;
    double m_nomLePoint[2] = {0.0, 0.0}, m_nomMclLeEnd[2] = {0.0, 0.0};
    double m_nomTePoint[2] = {0.0, 0.0}, m_nomMclTeEnd[2] = {0.0, 0.0};
    double m_nomLeBackoff = 0.001, m_nomTeBackoff = 0.001;
    double m_nomPeriod = 0.0;
    double m_meaLeParam = 0.0, m_meaTeParam = 0.0;
    double m_meaLePoint[2] = {0.0, 0.0}, m_meaMclLeEnd[2] = {0.0, 0.0};
    double m_meaTePoint[2] = {0.0, 0.0}, m_meaMclTeEnd[2] = {0.0, 0.0};
    double m_meaLeBackoff = 0.004, m_meaTeBackoff = 0.004;
    double m_meaPeriod = 0.0;
    double m_leStep = 0.0, m_midStep = 0.0, m_teStep = 0.0;
    double m_leZoneLength = -1e20, m_teZoneLength = -1e20;
    // Middle, LE, TE.
    std::array<double, 3> m_zoneMin = {1e20, 1e20, 1e20};
    std::array<int, 3> m_zoneMinIndex = {-1, -1, -1};
    std::array<double, 3> m_zoneMax = {-1e20, -1e20, -1e20};
    std::array<int, 3> m_zoneMaxIndex = {-1, -1, -1};
    // Transforms the measured curves carried before Calculate or Evaluate.
    const CTransform* m_savedProfileTransform = nullptr;
    const CTransform* m_savedMclTransform = nullptr;
};
