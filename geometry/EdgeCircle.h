#pragma once
// The smallest circle that encloses a point set, with two of the points on it
// chosen by two reference points: a section takes the direction from the first
// to the second of them. The constructor does all the work; the coordinate
// arrays are read only during construction.

class CEdgeCircle {
public:
    CEdgeCircle(int n, const double x[], const double y[], const double firstReference[2],
                const double secondReference[2]);
    ~CEdgeCircle();

    // False when the set holds fewer than two distinct points (with y below
    // 1e8): the circle then has radius 0 at the one point found (or at the
    // origin) and both end points lie there.
    bool IsValid() const { return m_valid; }
    double GetCenterX() const { return m_centre[0]; }
    double GetCenterY() const { return m_centre[1]; }
    double GetRadius() const { return m_radius; }
    // The defining point of the circle nearest the first reference point, and
    // the one of the others nearest the second reference point.
    const double* GetFirstEndPoint() const { return m_firstEnd; }
    const double* GetSecondEndPoint() const { return m_secondEnd; }

private:
    void Compute(const double x[], const double y[]);
    void SetDiameterCircle(const double a[2], const double b[2]);
    void SetInvalid(const double* point);

    int m_count = 0;
    double m_centre[2] = {0.0, 0.0};
    double m_radius = 0.0;
    double m_firstReference[2] = {0.0, 0.0};
    double m_secondReference[2] = {0.0, 0.0};
    double m_firstEnd[2] = {0.0, 0.0};
    double m_secondEnd[2] = {0.0, 0.0};
    bool m_valid = false;
};
