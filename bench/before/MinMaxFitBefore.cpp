// The minimax solver as it was before its exact angle search (commit 30279cc), kept
// only so that the benchmark can time the current solver against it in one run.
#include "bench/before/MinMaxFitBefore.h"

#include <algorithm>
#include <cmath>

#include "geometry/Matrix.h"
#include "geometry/Settings.h"
#include "geometry/Transform.h"
#include "geometry/Vector.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// The pass limit of Iterate; when it is reached the current state is kept and Iterate still
// returns true.
constexpr int kMaxPasses = 40;
// Caps of the inner searches. Each is far above what a solvable set needs; reaching
// one means the numbers no longer make progress (for example NaN coordinates).
constexpr int kMaxTranslateSteps = 1000;
// The iteration cap of FindBalanceAngle; when it is hit that method returns false and RotateStep
// sets m_capReached.
constexpr int kMaxBalanceSteps = 200;

// Sign with a dead band: rounding noise counts as zero.
int Sign(double x) { return x > 1e-12 ? 1 : (x < -1e-12 ? -1 : 0); }
// Sign without a dead band, used where RotationBounds needs the exact sign of a ratio.
int PlainSign(double x) { return x > 0.0 ? 1 : (x < 0.0 ? -1 : 0); }

// The z component of a × b: positive when b lies counter-clockwise of a.
double Cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

// Signed angle from a to b: acos of the normalised dot product, negative when a x b < 0.
// A zero vector has no direction; the angle is then 0.
double SignedAngle(double ax, double ay, double bx, double by)
{
    double na = std::hypot(ax, ay);
    double nb = std::hypot(bx, by);
    if (na == 0.0 || nb == 0.0)
        return 0.0;
    // The clamp keeps a rounded cosine such as 1.0000000001 from turning acos into NaN. For a =
    // (1, 0) and b = (0, −1), the dot product 0 gives π/2, and the cross product −1 makes it −π/2.
    double c = std::clamp((ax * bx + ay * by) / (na * nb), -1.0, 1.0);
    double a = std::acos(c);
    return Cross(ax, ay, bx, by) < 0.0 ? -a : a;
}

}  // namespace

CMinMaxFitBefore::CMinMaxFitBefore(int n) { Allocate(n); }

CMinMaxFitBefore::~CMinMaxFitBefore() { Free(); }

void CMinMaxFitBefore::Allocate(int n)
{
    // A negative n counts as 0; every array gets m_n zeroed entries, and Solve refuses sets of
    // fewer than 2 points.
    m_n = n > 0 ? n : 0;
    const auto count = static_cast<std::size_t>(m_n);
    m_active.assign(count, 0);
    for (auto* v : {&m_ratio, &m_tolerance, &m_scaledTol, &m_relWeight, &m_workP, &m_workRatio})
        v->assign(count, 0.0);
    for (auto* m : {&m_nominal, &m_start, &m_fitted, &m_deviation, &m_trial})
        m->assign(count, Point{0.0, 0.0, 0.0});
}

void CMinMaxFitBefore::Free()
{
    m_active.clear();
    for (auto* v : {&m_ratio, &m_tolerance, &m_scaledTol, &m_relWeight, &m_workP, &m_workRatio})
        v->clear();
    for (auto* m : {&m_nominal, &m_start, &m_fitted, &m_deviation, &m_trial})
        m->clear();
    m_n = 0;
}

void CMinMaxFitBefore::SetData(const CMatrix& nominal, const CMatrix& measured, const CVector& weights,
                         const CTransform& transform)
{
    // Only the smallest of capacity, nominal rows, measured rows and weights is loaded. Rows
    // beyond that get zero points, zero weight and tolerance 10000, so their deviation and ratio
    // are 0.
    const int n = std::min({m_n, nominal.GetRows(), measured.GetRows(), weights.GetCount()});
    for (int i = 0; i < m_n; ++i) {
        if (i < n) {
            m_nominal[i] = {nominal[i][0], nominal[i][1], 0.0};
            m_start[i] = {measured[i][0], measured[i][1], 0.0};
            double w = weights[i];
            // A weight w gives relative weight w² and tolerance 1/w; w = 2 gives 4 and 0.5. A
            // weight below 1e-5 in magnitude gets tolerance 10000 instead of a division by a
            // near-zero.
            m_relWeight[i] = w * w;
            m_tolerance[i] = std::fabs(w) < 1e-5 ? 10000.0 : 1.0 / w;
        } else {
            m_nominal[i] = m_start[i] = Point{0.0, 0.0, 0.0};
            m_relWeight[i] = 0.0;
            m_tolerance[i] = 10000.0;
        }
        // The fit starts at the measured points. The scaled tolerance equals the plain one until
        // NormalizeTolerances rescales it.
        m_fitted[i] = m_start[i];
        m_scaledTol[i] = m_tolerance[i];
    }
    NormalizeTolerances();
    // Only the rotation and the offset are taken from transform; its origin is not read.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m_rotation[r][c] = transform.m_rotation[r][c];
    m_translationX = transform.m_offset[0];
    m_translationY = transform.m_offset[1];
}

// The heaviest point gets the scaled tolerance 1 and the relative weight 1.
void CMinMaxFitBefore::NormalizeTolerances()
{
    // The scale is the largest relative weight, or 1 when all weights are zero. Weights 2 and 1
    // (relative weights 4 and 1, tolerances 0.5 and 1) give scale 4 and root 2; the relative
    // weights become 1 and 0.25 and the scaled tolerances 1 and 2.
    double scale = 0.0;
    for (int i = 0; i < m_n; ++i)
        scale = std::max(scale, m_relWeight[i]);
    if (scale == 0.0)
        scale = 1.0;
    m_scale = scale;
    // A scale of exactly 1 leaves the values that SetData set.
    if (scale == 1.0)
        return;
    const double root = std::sqrt(scale);
    for (int i = 0; i < m_n; ++i) {
        m_relWeight[i] /= scale;
        m_scaledTol[i] = m_tolerance[i] * root;
    }
}

void CMinMaxFitBefore::ComputeDeviations()
{
    for (int i = 0; i < m_n; ++i) {
        // A deviation points from the fitted point to its nominal point, so a fitted point is
        // always nominal − deviation.
        m_deviation[i][0] = m_nominal[i][0] - m_fitted[i][0];
        m_deviation[i][1] = m_nominal[i][1] - m_fitted[i][1];
        m_deviation[i][2] = 0.0;
    }
}

double CMinMaxFitBefore::GetLargestRatio() const
{
    double largest = 0.0;
    for (int i = 0; i < m_n; ++i) {
        double dx = m_nominal[i][0] - m_fitted[i][0];
        double dy = m_nominal[i][1] - m_fitted[i][1];
        // Uses the unscaled tolerance; fabs keeps the ratio non-negative when a negative weight
        // gave a negative tolerance.
        largest = std::max(largest, std::hypot(dx, dy) / std::fabs(m_tolerance[i]));
    }
    return largest;
}

bool CMinMaxFitBefore::Solve(bool translationOnly)
{
    if (m_n < 2)
        return false;
    m_capReached = false;
    Iterate(translationOnly);
    // If any inner search hit its cap, the fitted points return to the loaded measured points and
    // their deviations are recomputed, so a failed solve leaves the starting state.
    if (m_capReached) {
        DebugPrint(0, "CMinMaxFitBefore: search did not converge, fit left unchanged");
        m_fitted = m_start;
        ComputeDeviations();
        return false;
    }
    // The steps do not track the motion. The transform is estimated afterwards from the loaded
    // points to the fitted ones, and it replaces the rotation and offset given to SetData with a
    // pure turn about z plus a shift.
    EstimateRigidTransform();
    const double c = std::cos(m_estimateAngle);
    const double s = std::sin(m_estimateAngle);
    m_rotation[0][0] = c;
    m_rotation[0][1] = -s;
    m_rotation[0][2] = 0.0;
    m_rotation[1][0] = s;
    m_rotation[1][1] = c;
    m_rotation[1][2] = 0.0;
    m_rotation[2][0] = 0.0;
    m_rotation[2][1] = 0.0;
    m_rotation[2][2] = 1.0;
    m_translationX = m_estimateX;
    m_translationY = m_estimateY;
    for (int i = 0; i < m_n; ++i) {
        m_nominal[i][2] = 0.0;
        m_start[i][2] = 0.0;
        m_fitted[i][2] = 0.0;
    }
    ComputeDeviations();
    return true;
}

void CMinMaxFitBefore::GetResult(CMatrix& fitted, CTransform& transform) const
{
    // Copies at most the smaller of m_n and the rows of fitted, and copies no points when fitted
    // has fewer than two columns. The transform is written in either case, but only the 2×2 part
    // of its rotation is set.
    const int n = std::min(m_n, fitted.GetRows());
    if (fitted.GetColumns() >= 2)
        for (int i = 0; i < n; ++i) {
            fitted[i][0] = m_fitted[i][0];
            fitted[i][1] = m_fitted[i][1];
        }
    transform.m_origin[0] = 0.0;
    transform.m_origin[1] = 0.0;
    transform.m_offset[0] = m_translationX;
    transform.m_offset[1] = m_translationY;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            transform.m_rotation[r][c] = m_rotation[r][c];
}

// Alternates translation and rotation steps until the rotation step no longer changes
// the largest ratio; the 40-pass limit keeps the last state when it is reached.
bool CMinMaxFitBefore::Iterate(bool translationOnly)
{
    // h0 is the starting largest ratio in scaled units. m_extent = 0 makes the first
    // FindRotationCentre of this solve compute the centroid and extent again.
    ComputeDeviations();
    double h0 = 0.0;
    for (int i = 0; i < m_n; ++i)
        h0 = std::max(h0, std::hypot(m_deviation[i][0], m_deviation[i][1]) / m_scaledTol[i]);
    h0 *= m_scale;
    m_extent = 0.0;
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        TranslateStep();
        if (m_capReached)
            return false;
        // With translationOnly set, the fit is a single translation step and no rotation.
        if (translationOnly)
            return true;
        double h = RotateStep();
        if (m_capReached)
            return false;
        // Converged once a rotation step changes the largest ratio by less than m_epsilon. The
        // first pass compares against h0, which was taken before any translation.
        if (std::fabs(h - h0) < m_epsilon)
            return true;
        h0 = h;
    }
    DebugPrint(2, "CMinMaxFitBefore: %d passes without convergence", kMaxPasses);
    return true;
}

void CMinMaxFitBefore::ComputeRatios()
{
    // A point becomes leader only when its ratio beats the running largest by more than 1e-12, so
    // among near-equal ratios the earliest one leads.
    m_leadIndex = 1;
    m_largest = 0.0;
    for (int i = 0; i < m_n; ++i) {
        m_ratio[i] = std::hypot(m_deviation[i][0], m_deviation[i][1]) / m_scaledTol[i];
        if (m_ratio[i] > m_largest + 1e-12) {
            m_largest = m_ratio[i];
            m_leadIndex = i;
        }
    }
    // Active points are those within m_epsilon / m_scale of the largest ratio, the band of points
    // that share the maximum.
    for (int i = 0; i < m_n; ++i)
        m_active[i] = std::fabs(m_ratio[i] - m_largest) * m_scale < m_epsilon ? 1 : 0;
}

// Exact minimax translation: moves along the bisector of the extreme active
// deviations until another point's ratio overtakes, until the active deviations
// surround the origin (no shift lowers them all).
double CMinMaxFitBefore::TranslateStep()
{
    for (int step = 0;; ++step) {
        if (step >= kMaxTranslateSteps) {
            m_capReached = true;
            break;
        }
        ComputeRatios();
        // When every ratio is below 1e-12 there is nothing to lower.
        if (m_largest < 1e-12)
            break;
        const int k = m_leadIndex;
        const double* dk = m_deviation[k].data();
        double smallest = 0.0, largest = 0.0;
        int i1 = k, i2 = k;
        for (int i = 0; i < m_n; ++i) {
            if (i == k || !m_active[i])
                continue;
            // The angles of the other active deviations, measured from the leader's, find the two
            // extreme directions i1 and i2. With only the leader active, both stay k.
            double a = SignedAngle(dk[0], dk[1], m_deviation[i][0], m_deviation[i][1]);
            if (a < smallest - 0.5e-12) {
                smallest = a;
                i1 = i;
            }
            if (a > largest + 0.5e-12) {
                largest = a;
                i2 = i;
            }
        }
        // A spread of more than π means the active deviations surround the origin: no shift lowers
        // them all, so the translation is minimax.
        if (largest - smallest > kPi - 1e-12)
            break;
        // u is a tolerance-weighted mix of the two extreme deviations. For t1 = 1, t2 = 3, d_i2 =
        // (1, 0) and d_i1 = (0, 1), u = (0.25, 0.75); when i1 = i2 = k, u = d_k.
        const double t1 = m_scaledTol[i1], t2 = m_scaledTol[i2];
        const double ux = (t1 * m_deviation[i2][0] + t2 * m_deviation[i1][0]) / (t1 + t2);
        const double uy = (t1 * m_deviation[i2][1] + t2 * m_deviation[i1][1]) / (t1 + t2);
        if (std::hypot(ux, uy) < 1e-12)
            break;
        double m = LineSearch(ux, uy);
        if (m == 0.0 || m_capReached)
            break;
        // Subtracting m·u from every deviation moves every fitted point by +m·u.
        for (int i = 0; i < m_n; ++i) {
            m_deviation[i][0] -= m * ux;
            m_deviation[i][1] -= m * uy;
        }
    }
    for (int i = 0; i < m_n; ++i) {
        m_fitted[i][0] = m_nominal[i][0] - m_deviation[i][0];
        m_fitted[i][1] = m_nominal[i][1] - m_deviation[i][1];
    }
    return m_scale * m_largest;
}

// Along the step m every squared ratio is a parabola in m; follows the upper envelope
// from the leading point until it stops falling or a full step is reached.
double CMinMaxFitBefore::LineSearch(double ux, double uy)
{
    // With |u|² = delta, the squared ratio of point j after a step m is rho_j² − 2m·P_j +
    // m²·W_j·delta, since W_j = 1 / scaledTol_j². Each ratio is therefore a parabola in m with its
    // vertex at P_j / (W_j·delta).
    const double delta = ux * ux + uy * uy;
    for (int j = 0; j < m_n; ++j) {
        m_workP[j] = (ux * m_deviation[j][0] + uy * m_deviation[j][1]) * m_relWeight[j];
        m_workRatio[j] = m_ratio[j];
    }
    const std::vector<double>& P = m_workP;
    const std::vector<double>& W = m_relWeight;
    const std::vector<double>& rho = m_workRatio;

    // The envelope starts on the active point, from the leader onward, whose P is smallest,
    // because its parabola falls slowest and so stays on top.
    int k = m_leadIndex;
    for (int j = m_leadIndex + 1; j < m_n; ++j)
        if (m_active[j] && P[j] < P[k])
            k = j;

    double m0 = 0.0;
    // The envelope of n parabolas has fewer than 2n pieces.
    const int maxSteps = 4 * m_n + 20;
    for (int step = 0;; ++step) {
        if (step >= maxSteps) {
            m_capReached = true;
            return m0;
        }
        // A point without weight has a flat curve in this model: nothing to descend.
        if (!(W[k] * delta > 0.0))
            return m0;
        // The vertex of the current top parabola, capped at 1, the full step.
        double f = std::min(P[k] / (W[k] * delta), 1.0);
        // Stops once the top parabola's vertex is no longer beyond m0, the point where the
        // envelope has stopped falling.
        if (!(f - 1e-12 > m0))
            return m0;
        double s = f;
        int next = k;
        double pSel = P[k];
        double wSel = W[k];
        for (int j = 0; j < m_n; ++j) {
            // Parabola j minus parabola k is qa·m² + qb·m + qc. Its roots come from the stable
            // form q = −½(qb + sign(qb)·√disc). A zero denominator yields m0, which the range test
            // below then rejects.
            const double qa = (W[j] - W[k]) * delta;
            const double qb = 2.0 * (P[k] - P[j]);
            const double qc = rho[j] * rho[j] - rho[k] * rho[k];
            const double disc = qb * qb - 4.0 * qa * qc;
            if (disc < 0.0)
                continue;
            const double q = -0.5 * (qb + Sign(qb) * std::sqrt(disc));
            const double r1 = q == 0.0 ? m0 : qc / q;
            const double r2 = qa == 0.0 ? m0 : q / qa;
            double r;
            // The root taken is the one where the difference is rising, qa·r > P_j − P_k, that is,
            // where j overtakes k.
            if (P[j] - P[k] < qa * r1)
                r = r1;
            else if (P[j] - P[k] < qa * r2)
                r = r2;
            else
                continue;
            // The earliest overtaking root strictly between m0 and the current end becomes the new
            // end, and its point becomes the next top piece.
            if (m0 + 1e-12 < r && r < s - 1e-12) {
                s = r;
                next = j;
                pSel = P[j];
                wSel = W[k];
            }
            // An exact tie at the chosen root goes to the point whose parabola climbs faster
            // beyond it.
            if (r == s && P[j] - pSel < r * (W[j] - wSel) * delta) {
                next = j;
                pSel = P[j];
                wSel = W[j];
            }
        }
        m0 = s;
        k = next;
    }
}

// Signed ratios about the current centre: negative when the point would have to turn
// clockwise towards its nominal point.
void CMinMaxFitBefore::SignedRatios(const std::vector<Point>& points, double& largest, double& smallest)
{
    // The sign comes from the cross product of the point's position about the current centre with
    // its deviation: a positive ratio needs a counter-clockwise turn. The method also fills
    // m_ratio for RotationBounds.
    largest = -1e300;
    smallest = 1e300;
    for (int i = 0; i < m_n; ++i) {
        const double dx = m_nominal[i][0] - points[i][0];
        const double dy = m_nominal[i][1] - points[i][1];
        double rho = std::hypot(dx, dy) / m_scaledTol[i];
        if (Cross(points[i][0], points[i][1], dx, dy) < 0.0)
            rho = -rho;
        m_ratio[i] = rho;
        largest = std::max(largest, rho);
        smallest = std::min(smallest, rho);
    }
}

void CMinMaxFitBefore::RotationBounds(double largest, double smallest, double& thetaPlus,
                                double& thetaMinus, int& pointPlus, int& pointMinus) const
{
    // For each side, among the points within band of that side's extreme ratio, the angle that
    // turns the fitted point onto its nominal point's direction; the smallest in magnitude wins,
    // starting from ±π.
    const double band = m_epsilon / m_scale;
    auto scan = [&](double extreme, double other, bool plusSide, double& theta, int& point) {
        theta = plusSide ? kPi : -kPi;
        point = m_leadIndex;
        for (int i = 0; i < m_n; ++i) {
            if (std::fabs(m_ratio[i] - extreme) > band)
                continue;
            const double* f = m_fitted[i].data();
            const double* p = m_nominal[i].data();
            if (std::hypot(f[0], f[1]) * std::hypot(p[0], p[1]) < 1e-12) {
                // A point at the centre cannot be turned towards its nominal point.
                theta = std::fabs(extreme) >= std::fabs(other) ? 0.0 : PlainSign(extreme) * kPi / 2.0;
                point = i;
                return;
            }
            double a = SignedAngle(f[0], f[1], p[0], p[1]);
            if (std::fabs(a) < std::fabs(theta)) {
                theta = a;
                point = i;
            }
        }
    };
    scan(largest, smallest, true, thetaPlus, pointPlus);
    scan(smallest, largest, false, thetaMinus, pointMinus);
}

namespace {
void RotateInto(const std::vector<std::array<double, 3>>& in, double angle,
                std::vector<std::array<double, 3>>& out)
{
    // x and y are read before they are written, so in and out may be the same vector; out needs at
    // least in.size() entries.
    const double c = std::cos(angle), s = std::sin(angle);
    for (std::size_t i = 0; i < in.size(); ++i) {
        const double x = in[i][0], y = in[i][1];
        out[i][0] = x * c - y * s;
        out[i][1] = x * s + y * c;
        out[i][2] = in[i][2];
    }
}
}  // namespace

// Minimax rotation about a centre: turns until the largest positive and negative
// signed ratios balance or no turn lowers the largest.
double CMinMaxFitBefore::RotateStep()
{
    double cx = 0.0, cy = 0.0;
    // Both point sets are shifted so the centre lies at the origin, the turns happen about it, and
    // the shift is undone at the end.
    FindRotationCentre(cx, cy);
    for (int i = 0; i < m_n; ++i) {
        m_fitted[i][0] -= cx;
        m_fitted[i][1] -= cy;
        m_nominal[i][0] -= cx;
        m_nominal[i][1] -= cy;
    }
    double r = 0.0, s = 0.0;
    SignedRatios(m_fitted, r, s);
    for (int trial = 0; trial <= 20; ++trial) {
        // Balanced once the largest positive and negative ratios have equal magnitude.
        if (std::fabs(r + s) * m_scale < m_epsilon)
            break;
        const double bound = std::max(std::fabs(r), std::fabs(s));
        double thetaPlus = 0.0, thetaMinus = 0.0;
        int pPlus = 0, pMinus = 0;
        RotationBounds(r, s, thetaPlus, thetaMinus, pPlus, pMinus);
        // Stops when the dominant side's nearest bound is a turn of almost zero, because then no
        // turn lowers that side.
        if ((std::fabs(thetaPlus) < m_epsilon * m_scale && std::fabs(r) == bound) ||
            (std::fabs(thetaMinus) < m_epsilon * m_scale && std::fabs(s) == bound))
            break;
        if (std::fabs(thetaPlus - thetaMinus) < 1e-12) {
            RotateInto(m_fitted, thetaPlus, m_fitted);
            break;
        }
        // The extreme ratios are not of opposite signs, for example both positive. The points are
        // turned just past the nearer bound and the signed ratios are taken again.
        if (Sign(r) + Sign(s) != 0) {
            double theta = s >= 0.0 ? std::min(thetaMinus, thetaPlus) + 1e-12
                                    : std::max(thetaMinus, thetaPlus) - 1e-12;
            RotateInto(m_fitted, theta, m_fitted);
            SignedRatios(m_fitted, r, s);
            continue;
        }
        int p, q;
        double theta0;
        // r + s ≥ 0 means the positive side dominates: p comes from that side and q from the
        // other, and the turn stops just short of p's bound.
        if (r + s >= 0.0) {
            p = pPlus;
            q = pMinus;
            theta0 = thetaPlus - 1e-13;
        } else {
            p = pMinus;
            q = pPlus;
            theta0 = thetaMinus + 1e-13;
        }
        // The least ratio P can reach by turning, against Q's ratio at the end of the turn.
        const double v = std::fabs(std::hypot(m_fitted[p][0], m_fitted[p][1]) -
                                   std::hypot(m_nominal[p][0], m_nominal[p][1])) /
                         m_scaledTol[p];
        // q's ratio after the full turn theta0.
        const double cq = std::cos(theta0), sq = std::sin(theta0);
        const double qx = m_fitted[q][0] * cq - m_fitted[q][1] * sq;
        const double qy = m_fitted[q][0] * sq + m_fitted[q][1] * cq;
        const double a = std::hypot(m_nominal[q][0] - qx, m_nominal[q][1] - qy) / m_scaledTol[q];
        double theta = theta0;
        // When q would end above p's floor v, the crossing lies inside [0, theta0] and Brent's
        // method finds it; if that search hits its cap, the loop stops before the swap.
        if (a > v && !FindBalanceAngle(p, q, theta0, theta)) {
            m_capReached = true;
            break;
        }
        // The angle is halved until both signs are opposite and the larger magnitude is below the
        // starting bound. After 30 halvings (about 1e-9 of theta) the last trial is kept as it is.
        for (int halving = 0; halving < 30; ++halving) {
            RotateInto(m_fitted, theta, m_trial);
            SignedRatios(m_trial, r, s);
            if (r * s < 0.0 && std::max(std::fabs(r), std::fabs(s)) < bound)
                break;
            theta /= 2.0;
        }
        // The trial becomes the fitted set, and the old fitted vector becomes scratch for the next
        // trial.
        m_fitted.swap(m_trial);
    }
    for (int i = 0; i < m_n; ++i) {
        m_fitted[i][0] += cx;
        m_fitted[i][1] += cy;
        m_nominal[i][0] += cx;
        m_nominal[i][1] += cy;
    }
    ComputeDeviations();
    return m_scale * std::max(std::fabs(r), std::fabs(s));
}

double CMinMaxFitBefore::BalanceFunction(int p, int q, double theta) const
{
    const double c = std::cos(theta), s = std::sin(theta);
    auto ratio = [&](int i) {
        const double x = m_fitted[i][0] * c - m_fitted[i][1] * s;
        const double y = m_fitted[i][0] * s + m_fitted[i][1] * c;
        return std::hypot(m_nominal[i][0] - x, m_nominal[i][1] - y) / m_scaledTol[i];
    };
    // Zero where p's and q's ratios are equal after turning the fitted points by theta.
    return ratio(p) - ratio(q);
}

// Brent's root finder on [0, theta0] for the angle where P's and Q's ratios are equal.
// False when the iteration cap is reached.
bool CMinMaxFitBefore::FindBalanceAngle(int p, int q, double theta0, double& theta) const
{
    double a = 0.0, b = theta0;
    double fa = BalanceFunction(p, q, a);
    double fb = BalanceFunction(p, q, b);
    double c = b, fc = fb;
    double d = b - a, e = d;
    for (int iter = 0; iter < kMaxBalanceSteps; ++iter) {
        // Keeps the root bracketed between b and c.
        if ((fb > 0.0 && fc > 0.0) || (fb < 0.0 && fc < 0.0)) {
            c = a;
            fc = fa;
            d = e = b - a;
        }
        // b always holds the estimate with the smaller residual.
        if (std::fabs(fc) < std::fabs(fb)) {
            a = b;
            b = c;
            c = a;
            fa = fb;
            fb = fc;
            fc = fa;
        }
        // The tolerance is 2e-12, relative to |b| once |b| exceeds 1.
        const double tol = 2.0 * 1e-12 * std::max(1.0, std::fabs(b));
        const double xm = 0.5 * (c - b);
        if (std::fabs(xm) <= tol || fb == 0.0) {
            theta = b;
            return true;
        }
        // Tries a secant step (a == c) or inverse quadratic interpolation. The step is kept only
        // if it stays inside the bracket and shrinks fast enough; otherwise the method bisects.
        if (std::fabs(e) >= tol && std::fabs(fa) > std::fabs(fb)) {
            double pp, qq;
            const double sr = fb / fa;
            if (a == c) {
                pp = 2.0 * xm * sr;
                qq = 1.0 - sr;
            } else {
                const double qr = fa / fc;
                const double rr = fb / fc;
                pp = sr * (2.0 * xm * qr * (qr - rr) - (b - a) * (rr - 1.0));
                qq = (qr - 1.0) * (rr - 1.0) * (sr - 1.0);
            }
            if (pp > 0.0)
                qq = -qq;
            else
                pp = -pp;
            if (2.0 * pp < std::min(3.0 * xm * qq - std::fabs(tol * qq), std::fabs(e * qq))) {
                e = d;
                d = pp / qq;
            } else {
                d = xm;
                e = d;
            }
        } else {
            d = xm;
            e = d;
        }
        a = b;
        fa = fb;
        // Each step moves at least tol, so the bracket keeps shrinking.
        b += std::fabs(d) > tol ? d : (xm > 0.0 ? tol : -tol);
        fb = BalanceFunction(p, q, b);
    }
    return false;
}

bool CMinMaxFitBefore::IntersectGuarded(const double* p1, const double* d1, const double* p2,
                                  const double* d2, double* out) const
{
    const double det = d2[0] * d1[1] - d1[0] * d2[1];
    // Lines closer to parallel than m_epsilon give no intersection.
    if (std::fabs(det) < m_epsilon)
        return false;
    const double t = (d2[0] * (p2[1] - p1[1]) - d2[1] * (p2[0] - p1[0])) / det;
    const double x = p1[0] + d1[0] * t;
    const double y = p1[1] + d1[1] * t;
    // Intersections more than 2.5 extents from the centroid on either axis are rejected; an extent
    // of 20 gives a limit of 50.
    const double limit = 2.5 * m_extent;
    if (std::fabs(x - m_centroidX) > limit || std::fabs(y - m_centroidY) > limit)
        return false;
    out[0] = x;
    out[1] = y;
    return true;
}

// Centre about which the rotation step turns: where the active points' ratios change
// alike under a small turn, from three or four active points directly, otherwise by
// the general construction over the lines of the active deviations.
void CMinMaxFitBefore::FindRotationCentre(double& cx, double& cy)
{
    // Computed once per solve. The extent is the largest axis distance of a nominal point from the
    // nominal centroid.
    if (m_extent == 0.0) {
        double sx = 0.0, sy = 0.0;
        for (int i = 0; i < m_n; ++i) {
            sx += m_nominal[i][0];
            sy += m_nominal[i][1];
        }
        m_centroidX = sx / m_n;
        m_centroidY = sy / m_n;
        double extent = 0.0;
        for (int i = 0; i < m_n; ++i)
            extent = std::max({extent, std::fabs(m_nominal[i][0] - m_centroidX),
                               std::fabs(m_nominal[i][1] - m_centroidY)});
        m_extent = extent;
    }
    ComputeRatios();
    const double L = m_largest;
    struct Gathered {
        double T, W;
        double d[2];
        double P[2];
        double V[2];  // W d = (a, b)
        double s;     // P.x b - P.y a
    };
    std::vector<Gathered> g;
    for (int i = 0; i < m_n; ++i) {
        // This active band is ten times wider than the one ComputeRatios uses.
        m_active[i] = std::fabs(m_ratio[i] - L) * m_scale < 10.0 * m_epsilon ? 1 : 0;
        if (!m_active[i])
            continue;
        Gathered e{};
        e.T = m_scaledTol[i];
        e.W = m_relWeight[i];
        e.d[0] = m_deviation[i][0];
        e.d[1] = m_deviation[i][1];
        e.P[0] = m_fitted[i][0];
        e.P[1] = m_fitted[i][1];
        g.push_back(e);
    }
    const int count = static_cast<int>(g.size());
    {
        // The default centre is the mean of the active fitted points weighted by 1/T; with no
        // weight it is the origin.
        double sx = 0.0, sy = 0.0, sw = 0.0;
        for (const Gathered& e : g) {
            sx += e.P[0] / e.T;
            sy += e.P[1] / e.T;
            sw += 1.0 / e.T;
        }
        cx = sw != 0.0 ? sx / sw : 0.0;
        cy = sw != 0.0 ? sy / sw : 0.0;
    }
    // Fewer than 3 or more than 5 active points keep the default; 5 go straight to the general
    // construction.
    if (count < 3 || count > 5)
        return;
    for (Gathered& e : g) {
        e.V[0] = e.d[0] * e.W;
        e.V[1] = e.d[1] * e.W;
        // With V = W·d, sigma_i(x, y) equals x·V_y − y·V_x − s_i, a linear function of the centre.
        e.s = e.P[0] * e.V[1] - e.P[1] * e.V[0];
    }
    auto sigma = [&](int i, double x, double y) {
        return g[i].V[0] * (g[i].P[1] - y) - (g[i].P[0] - x) * g[i].V[1];
    };
    // Centre from three points (equal sigma for all three); false when their
    // deviation directions are too close to parallel.
    auto fromTriple = [&](int i0, int i1, int i2, double& x, double& y) {
        const double a0 = g[i0].V[0], b0 = g[i0].V[1], s0 = g[i0].s;
        const double a1 = g[i1].V[0], b1 = g[i1].V[1], s1 = g[i1].s;
        const double a2 = g[i2].V[0], b2 = g[i2].V[1], s2 = g[i2].s;
        // Equal sigma for three points gives two linear equations in x and y; m is their
        // determinant, and it must be at least 0.2·L².
        const double m = (a1 - a0) * (b2 - b1) - (b1 - b0) * (a2 - a1);
        if (!(std::fabs(m) >= 0.2 * L * L))
            return false;
        if (std::fabs(m) <= 1e-8) {
            x = y = 0.0;
        } else {
            x = ((s2 - s1) * (a1 - a0) - (s1 - s0) * (a2 - a1)) / m;
            y = ((s2 - s1) * (b1 - b0) - (s1 - s0) * (b2 - b1)) / m;
        }
        return true;
    };

    if (count == 3) {
        double x, y;
        if (fromTriple(0, 1, 2, x, y)) {
            cx = x;
            cy = y;
            return;
        }
    } else if (count == 4) {
        double x = 0.0, y = 0.0;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 4, j2 = (j + 2) % 4, j3 = (j + 3) % 4;
            const double* vj = g[j].V;
            const double a1 = SignedAngle(vj[0], vj[1], g[j1].V[0], g[j1].V[1]);
            const double a2 = SignedAngle(vj[0], vj[1], g[j2].V[0], g[j2].V[1]);
            const double spread = std::max({0.0, a1, a2}) - std::min({0.0, a1, a2});
            // Only a triple whose directions spread over more than π is tried. Its centre is taken
            // when the fourth point's sigma has the same sign and at least the same size.
            if (!(spread > kPi))
                continue;
            fromTriple(j, j1, j2, x, y);
            const double sj = sigma(j, x, y), s3 = sigma(j3, x, y);
            if (Sign(s3) == Sign(sj) && std::fabs(s3) >= std::fabs(sj)) {
                cx = x;
                cy = y;
                return;
            }
        }
    }

    // General construction.
    struct Valid {
        double x, y;
    };
    // Intersections of pairs of deviation lines at which every sigma is zero or shares the sign of
    // a third point's sigma.
    std::vector<Valid> valid;
    for (int i = 0; i < count; ++i) {
        int third = 0;
        for (int j = i + 1; j < count; ++j) {
            double X[2];
            if (!IntersectGuarded(g[i].P, g[i].V, g[j].P, g[j].V, X))
                continue;
            while (third == i || third == j)
                ++third;
            // The running pointer can pass the last active point; the first other
            // active point then stands in.
            int t = third;
            if (t >= count) {
                t = 0;
                while (t == i || t == j)
                    ++t;
            }
            const int want = Sign(sigma(t, X[0], X[1]));
            bool ok = true;
            for (int k = 0; k < count && ok; ++k) {
                const int sk = Sign(sigma(k, X[0], X[1]));
                ok = sk == 0 || sk == want;
            }
            if (ok)
                valid.push_back({X[0], X[1]});
        }
    }
    double sumX = 0.0, sumY = 0.0;
    int centres = 0;
    // For each point, intersections of the line perpendicular to its V through P with the other
    // lines, kept when every other sigma has its sign, together with the valid points. The one
    // with the largest |sigma_i| above 1e-12 wins.
    for (int i = 0; i < count; ++i) {
        const double perp[2] = {g[i].V[1], -g[i].V[0]};
        double best = 1e-12;
        bool found = false;
        double bx = 0.0, by = 0.0;
        for (int j = 0; j < count; ++j) {
            if (j == i)
                continue;
            double X[2];
            if (!IntersectGuarded(g[i].P, perp, g[j].P, g[j].V, X))
                continue;
            const int si = Sign(sigma(i, X[0], X[1]));
            bool ok = true;
            for (int k = 0; k < count && ok; ++k)
                if (k != i && k != j)
                    ok = Sign(sigma(k, X[0], X[1])) == si;
            if (!ok)
                continue;
            const double sv = std::fabs(sigma(i, X[0], X[1]));
            if (sv > best) {
                best = sv;
                bx = X[0];
                by = X[1];
                found = true;
            }
        }
        for (const Valid& v : valid) {
            const double sv = std::fabs(sigma(i, v.x, v.y));
            if (sv > best) {
                best = sv;
                bx = v.x;
                by = v.y;
                found = true;
            }
        }
        if (!found) {
            // cx, cy still hold the weighted mean set above.
            if (valid.empty())
                return;  // the default centre
            double mx = 0.0, my = 0.0;
            for (const Valid& v : valid) {
                mx += v.x;
                my += v.y;
            }
            mx /= static_cast<double>(valid.size());
            my /= static_cast<double>(valid.size());
            // Foot of the mean on point i's deviation line, then stepped out across it.
            const double det = g[i].V[0] * perp[1] - perp[0] * g[i].V[1];
            if (det != 0.0 && L > 0.0) {
                const double t = (g[i].V[0] * (g[i].P[1] - my) - g[i].V[1] * (g[i].P[0] - mx)) / det;
                const double fx = mx + perp[0] * t, fy = my + perp[1] * t;
                double G = 0.5;
                for (int h = 0; h < 30 && !found; ++h, G /= 2.0) {
                    for (int side = 1; side >= -1 && !found; side -= 2) {
                        const double x = fx + side * G * m_extent * perp[0] / L;
                        const double y = fy + side * G * m_extent * perp[1] / L;
                        const int s0 = Sign(sigma(0, x, y));
                        bool ok = true;
                        for (int k = 1; k < count && ok; ++k)
                            ok = Sign(sigma(k, x, y)) == s0;
                        if (ok) {
                            bx = x;
                            by = y;
                            found = true;
                        }
                    }
                }
            }
        }
        if (found) {
            sumX += bx;
            sumY += by;
            ++centres;
        }
    }
    // The centre is the mean of the per-point centres, or the origin when none was found.
    cx = centres > 0 ? sumX / centres : 0.0;
    cy = centres > 0 ? sumY / centres : 0.0;
}

// Rigid motion from the loaded points to the fitted points: the centroid shift and
// the turn of the point farthest from the centroid.
void CMinMaxFitBefore::EstimateRigidTransform()
{
    double cmx = 0.0, cmy = 0.0, cfx = 0.0, cfy = 0.0;
    for (int i = 0; i < m_n; ++i) {
        cmx += m_start[i][0];
        cmy += m_start[i][1];
        cfx += m_fitted[i][0];
        cfy += m_fitted[i][1];
    }
    cmx /= m_n;
    cmy /= m_n;
    cfx /= m_n;
    cfy /= m_n;
    // The loaded point farthest from the loaded centroid sets the turn; the centroid shift then
    // sets the translation.
    int k = 0;
    double e = -1.0;
    for (int i = 0; i < m_n; ++i) {
        const double dist = std::hypot(m_start[i][0] - cmx, m_start[i][1] - cmy);
        if (dist > e) {
            e = dist;
            k = i;
        }
    }
    double angle = 0.0;
    if (e > 0.0) {
        const double ux = m_start[k][0] - cmx, uy = m_start[k][1] - cmy;
        const double vx = m_fitted[k][0] - cfx, vy = m_fitted[k][1] - cfy;
        const double e2 = e * e;
        // atan2 of the cross and dot products gives the signed angle from the point's loaded
        // offset to its fitted offset.
        angle = std::atan2(Cross(ux, uy, vx, vy) / e2, (ux * vx + uy * vy) / e2);
    }
    const double c = std::cos(angle), s = std::sin(angle);
    m_estimateAngle = angle;
    // The shift makes the turned loaded centroid land on the fitted centroid. A centroid (1, 0), a
    // turn of 90° and a fitted centroid (0, 3) give the shift (0, 2).
    m_estimateX = cfx - (c * cmx - s * cmy);
    m_estimateY = cfy - (s * cmx + c * cmy);
}
