// The minimax solver as it was before its exact angle search (commit 30279cc), kept
// only so that the benchmark can time the current solver against it in one run.
#pragma once
// CMinMaxFitBefore: weighted minimax (Chebyshev) rigid fit of measured points onto fixed
// nominal points in the plane. Each point i has a weight w_i, a tolerance t_i = 1 / w_i
// (10000 when |w_i| < 1e-5) and a ratio |nominal_i - fitted_i| / t_i; the solve moves
// the measured points (rotation and translation, or translation only) so that the
// largest ratio becomes as small as possible. It alternates an exact minimax translation
// step and a minimax rotation step about a computed centre.
//
// Use: construct for n points, SetData, Solve, GetResult. One solve at a time.
#include <array>
#include <vector>

class CMatrix;
class CVector;
class CTransform;

class CMinMaxFitBefore {
public:
    explicit CMinMaxFitBefore(int n);
    ~CMinMaxFitBefore();
    CMinMaxFitBefore(const CMinMaxFitBefore&) = delete;
    CMinMaxFitBefore& operator=(const CMinMaxFitBefore&) = delete;

    // Loads n nominal and measured points (x, y rows), the weights and the start
    // transform; the transform's rotation and offset stand as the result until a
    // successful solve replaces them.
    void SetData(const CMatrix& nominal, const CMatrix& measured, const CVector& weights,
                 const CTransform& transform);
    // False for fewer than two points, and when one of the inner searches runs into
    // its iteration cap (the result then stays as SetData left it and the fitted
    // points are the measured ones).
    bool Solve(bool translationOnly);
    // The fitted points (x, y) and a 2-D transform: origin (0, 0), offset = the
    // translation, the 2 x 2 rotation block. The transform's other entries are kept.
    void GetResult(CMatrix& fitted, CTransform& transform) const;

    int GetPointCount() const { return m_n; }
    // Largest ratio |nominal - fitted| / t over the points at the current state.
    double GetLargestRatio() const;
    // The rigid motion from the measured to the fitted points found by the last solve.
    double GetEstimateX() const { return m_estimateX; }
    double GetEstimateY() const { return m_estimateY; }
    double GetEstimateAngle() const { return m_estimateAngle; }

private:
    using Point = std::array<double, 3>;

    void Allocate(int n);
    void Free();
    void NormalizeTolerances();
    void ComputeDeviations();
    bool Iterate(bool translationOnly);
    void ComputeRatios();
    double TranslateStep();
    double LineSearch(double ux, double uy);
    double RotateStep();
    void SignedRatios(const std::vector<Point>& points, double& largest, double& smallest);
    void RotationBounds(double largest, double smallest, double& thetaPlus, double& thetaMinus,
                        int& pointPlus, int& pointMinus) const;
    bool FindBalanceAngle(int p, int q, double theta0, double& theta) const;
    double BalanceFunction(int p, int q, double theta) const;
    void FindRotationCentre(double& cx, double& cy);
    bool IntersectGuarded(const double* p1, const double* d1, const double* p2, const double* d2,
                          double* out) const;
    void EstimateRigidTransform();

    int m_n = 0;
    std::vector<int> m_active;
    double m_estimateX = 0.0;
    double m_estimateY = 0.0;
    double m_estimateAngle = 0.0;
    double m_scale = 1.0;
    double m_extent = 0.0;
    double m_epsilon = 1e-7;
    std::vector<double> m_ratio;
    std::vector<double> m_tolerance;     // t_i as loaded
    std::vector<double> m_scaledTol;     // T_i = t_i * sqrt(scale)
    std::vector<double> m_relWeight;     // W_i = w_i^2 / scale
    std::vector<double> m_workP;         // line-search projections
    std::vector<double> m_workRatio;     // ratios at the start of a line search
    std::vector<Point> m_nominal;
    std::vector<Point> m_start;
    std::vector<Point> m_fitted;
    std::vector<Point> m_deviation;
    std::vector<Point> m_trial;
    double m_rotation[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    double m_translationX = 0.0;
    double m_translationY = 0.0;
    // Nominal centroid belonging to m_extent (computed together with it).
    double m_centroidX = 0.0;
    double m_centroidY = 0.0;
    // Largest ratio and its point from the last ComputeRatios.
    double m_largest = 0.0;
    int m_leadIndex = 1;
    // Set when an inner search reached its iteration cap during the current solve.
    bool m_capReached = false;
};
