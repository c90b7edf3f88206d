#pragma once
// CMinMaxFit: weighted minimax (Chebyshev) rigid fit of measured points onto fixed
// nominal points in the plane. Each point i has a weight w_i, a tolerance t_i = 1 / w_i
// (10000 when |w_i| < 1e-5) and a ratio |nominal_i - fitted_i| / |t_i|; the solve moves
// the measured points (rotation and translation, or translation only) so that the
// largest ratio becomes as small as possible. With normals given, a point's distance is
// the one from its nominal point's tangent line (along the normal) instead.
//
// The solve is exact: each step is the linear programme of the largest ratio over the
// turn (linearised about the current position) and the shift, solved by the dual
// simplex method with the distances' circles met by cuts added where they are crossed;
// the steps repeat on the exactly turned points until the motion no longer changes.
//
// Use: construct for n points, SetData (and SetNormals), Solve, GetResult. One solve at
// a time.
#include <vector>

class CMatrix;
class CVector;
class CTransform;

class CMinMaxFit {
public:
    explicit CMinMaxFit(int n);
    ~CMinMaxFit();
    CMinMaxFit(const CMinMaxFit&) = delete;
    CMinMaxFit& operator=(const CMinMaxFit&) = delete;

    // Loads n nominal and measured points (x, y rows), the weights and the start
    // transform; the transform's rotation and offset stand as the result until a
    // successful solve replaces them. Clears the normals of an earlier SetNormals.
    void SetData(const CMatrix& nominal, const CMatrix& measured, const CVector& weights,
                 const CTransform& transform);
    // Unit nominal normals (x, y rows): from now on until the next SetData a point's
    // distance is |normal . (nominal - fitted)|. A zero row keeps the full distance
    // for its point.
    void SetNormals(const CMatrix& normals);
    // False for fewer than two points and for coordinates that are not finite (the
    // result then stays as SetData left it and the fitted points are the measured ones).
    bool Solve(bool translationOnly);
    // The fitted points (x, y) and a 2-D transform: origin (0, 0), offset = the
    // translation, the 2 x 2 rotation block. The transform's other entries are kept.
    void GetResult(CMatrix& fitted, CTransform& transform) const;

    int GetPointCount() const { return m_n; }
    // Largest ratio distance / |t| over the points at the current state.
    double GetLargestRatio() const;
    // The rigid motion from the measured to the fitted points found by the last solve:
    // fitted = R(angle) measured + (x, y).
    double GetEstimateX() const { return m_estimateX; }
    double GetEstimateY() const { return m_estimateY; }
    double GetEstimateAngle() const { return m_estimateAngle; }

private:
    struct Point {
        double x = 0.0, y = 0.0;
    };

    void Place(double angle, double tx, double ty);
    double Distance(int i, double dx, double dy) const;
    double LargestRatio(const std::vector<Point>& fitted) const;

    int m_n = 0;
    bool m_withNormals = false;
    double m_estimateX = 0.0;
    double m_estimateY = 0.0;
    double m_estimateAngle = 0.0;
    std::vector<double> m_tolerance;  // |t_i|
    std::vector<Point> m_nominal;
    std::vector<Point> m_start;
    std::vector<Point> m_fitted;
    std::vector<Point> m_normal;
    double m_rotation[2][2] = {{1, 0}, {0, 1}};
    double m_translationX = 0.0;
    double m_translationY = 0.0;
};
