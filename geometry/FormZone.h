#pragma once
// CFormZone: the tolerance zone of a whole nominal profile used by the form
// characteristics: an inner and an outer closed boundary curve around the profile.
// A point outside the outer curve deviates positively, one inside the inner curve
// negatively, one in between not at all; the zone keeps the running minimum and
// maximum of the deviations it reported.
#include <cstdint>
#include <memory>
#include <vector>

class CCurve;
class CNominalPointSource;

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

    // Builds the boundaries from the zone tolerances, which vary along the profile
    // from the leading edge over the middle of each side to the trailing edge, with a
    // chord-direction allowance at the trailing edge: nLE + nTE + 2 nSide points per
    // boundary. 1 on success, 0 on failure.
    int Build(int nLE, int nTE, int nSide);
    // Builds the boundaries from the per-point tolerance pairs of the section's
    // nominal points; the number of points on success, 0 on failure.
    int BuildFromSection(const CNominalPointSource& section);
    // Builds the boundaries through two point lists (reversed in place when they run
    // against the profile's direction); the shorter becomes the inner one. n1 + n2 on
    // success, 0 on failure.
    int BuildFromLists(int n1, double* x1, double* y1, int n2, double* x2, double* y2);

    // Steps of Build. FillBand places n points of both bands from t_from to t_to with
    // the tolerance pairs running from tolFrom to tolTo; mode 0 spaces them evenly and
    // ends at t_to, mode -1 puts a fifth of them densely at the start and mode +1 at
    // the end (both stop one step before t_to). FillTrailingEdge places n points over
    // the trailing edge with the chord allowance; false when the TE point and the cut
    // point K coincide. The band lists grow as needed.
    bool FillBand(int start, int n, double tFrom, const double* tolFrom, double tTo, const double* tolTo,
                  int mode);
    bool FillTrailingEdge(int start, int n, double tFrom, double tTo, const double* teTol, const double* K,
                          const double* T, const double* chordTol);

    // 1 when the point lies outside the zone (closest boundary point and signed
    // deviation written), 0 within it or when the zone has no boundaries.
    int GetDeviation(const double* point, double* closest, double& deviation, int index);

    int GetPointCount() const { return m_pointCount; }
    // Point i of band 0 or 1; false out of range.
    bool GetBandPoint(int band, int i, double& x, double& y) const;

    const CCurve* GetInnerCurve() const { return m_inner.get(); }
    const CCurve* GetOuterCurve() const { return m_outer.get(); }
    double GetMinDeviation() const { return m_minDeviation; }
    double GetMaxDeviation() const { return m_maxDeviation; }

private:
    // A closed curve through the points (the fit cleans its own copies); null when it
    // cannot be built.
    static std::unique_ptr<CCurve> FitBoundary(std::vector<double> x, std::vector<double> y, uint8_t units,
                                               bool filter);
    void ResizeBands(int count);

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
