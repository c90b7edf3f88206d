#pragma once
// CFormZone: the tolerance zone of a whole nominal profile used by the form
// characteristics: an inner and an outer closed boundary curve around the profile.
// A point outside the outer curve deviates positively, one inside the inner curve
// negatively, one in between not at all; the zone keeps the running minimum and
// maximum of the deviations it reported.
#include <memory>
#include <vector>

class CCurve;

class CFormZone {
public:
    CFormZone();
    ~CFormZone();
    CFormZone(const CFormZone&) = delete;
    CFormZone& operator=(const CFormZone&) = delete;

    // The four tolerance pairs (first value: band 0, second: band 1).
    void SetTolerances(double leFirst, double leSecond, double midFirst, double midSecond,
                       double teFirst, double teSecond, double chordFirst, double chordSecond);
    void SetEdgeData(double leChange, double teChange, double leParam, double teParam, bool squareTE,
                     double squareWidth);
    // The same under the name the analysis uses.
    void SetEdges(double leChange, double teChange, double leParam, double teParam, bool squareTE,
                  double squareWidth)
    {
        SetEdgeData(leChange, teChange, leParam, teParam, squareTE, squareWidth);
    }
    // Nominal profile and mean camber line; not owned.
    void SetCurves(const CCurve* profile, const CCurve* meanCamberLine);

    // 1 when the point lies outside the zone (closest boundary point and signed
    // deviation written), 0 within it or when the zone has no boundaries.
    int GetDeviation(const double* point, double* closest, double& deviation, int index);

    const CCurve* GetInnerCurve() const { return m_inner.get(); }
    const CCurve* GetOuterCurve() const { return m_outer.get(); }
    double GetMinDeviation() const { return m_minDeviation; }
    double GetMaxDeviation() const { return m_maxDeviation; }

private:
    std::vector<double> m_bandX[2];
    std::vector<double> m_bandY[2];
    double m_leTol[2];
    double m_midTol[2];
    double m_teTol[2];
    double m_chordTol[2];
    double m_minDeviation = 0.0;
    double m_maxDeviation = 0.0;
    std::unique_ptr<CCurve> m_inner;
    std::unique_ptr<CCurve> m_outer;
    int m_pointCount = 0;
    double m_leParam;
    double m_teParam;
    double m_leChange;
    double m_teChange;
    const CCurve* m_profile = nullptr;
    const CCurve* m_meanCamberLine = nullptr;
    bool m_squareTE = false;
    double m_squareWidth = 0.0;
};
