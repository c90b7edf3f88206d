#pragma once
// A fixed pattern of points around a closed curve, typically a measured
// profile, so that result files can list the profile at standard stations that
// crowd towards the edges. The pattern is a list of fractions in [0, 1] from a
// distribution file or the built-in table; the points run from one parameter to
// another along one side of the curve and back along the other side.
#include <memory>
#include <string>
#include <vector>

#include "geometry/Matrix.h"

class CCurve;

class CCurveDistribution {
public:
    // An empty distribution on the curve (not owned).
    explicit CCurveDistribution(CCurve* curve);
    ~CCurveDistribution();
    CCurveDistribution(const CCurveDistribution&) = delete;
    CCurveDistribution& operator=(const CCurveDistribution&) = delete;

    // Loads the fractions of a distribution file and sizes the point matrix.
    // A file that cannot be opened shows message 10307 (10887 when it is UTF-16 text),
    // unusable content message 10308; either way the result is false and the
    // distribution is empty.
    bool ReadFile(const std::string& path);
    // The curve the next Distribute places its points on (not owned): one file read
    // serves the curves of every section.
    void SetCurve(CCurve* curve) { m_curve = curve; }
    // Releases what is held; 112 points take the 56 built-in fractions, any other
    // count leaves the distribution empty.
    void UseBuiltIn(int pointCount);
    // Fills the point matrix: rows 0 .. count - 1 at the fractions of the arc
    // length from a to b, rows count .. 2 count - 1 from b back round to a at the
    // mirrored fractions. False when there is nothing to distribute (no curve
    // or an empty distribution).
    bool Distribute(double a, double b);

    int GetCount() const { return m_count; }
    const std::vector<double>& GetFractions() const { return m_fractions; }
    // (2 x count) x 3: x, y and a third column that stays 0; null when empty.
    const CMatrix* GetPoints() const { return m_points.get(); }

private:
    void Release();

    std::unique_ptr<CMatrix> m_points;
    int m_count = 0;
    CCurve* m_curve = nullptr;
    std::vector<double> m_fractions;
};
