#include "geometry/MinMaxFit.h"

#include <algorithm>
#include <cmath>

#include "geometry/Matrix.h"
#include "geometry/Settings.h"
#include "geometry/Transform.h"
#include "geometry/Vector.h"

namespace {

// Steps of the outer loop (each one programme on the exactly turned points) and pivots
// of one programme. Both lie far above what a solvable set needs: a noise-free motion
// takes three or four steps, a programme a few dozen pivots.
constexpr int kMaxSteps = 40;
constexpr int kMaxPivots = 500;
// Largest turn of one step (radians): the linearised turn is trusted that far.
constexpr double kTurnTrust = 0.1;

// One constraint a . (motion, level) <= h of a step's programme; the motion is (turn,
// shift x, shift y), or (shift x, shift y) without a turn, and the level comes last.
struct Row {
    double a[4] = {0.0, 0.0, 0.0, 0.0};
    double h = 0.0;
    int point = -1;  // the point of a cut; -1 for a face of the box
};

// What a programme's final basis was made of, to start the next step's programme from
// the same points and faces.
struct BasisTags {
    int count = 0;
    int point[4] = {-1, -1, -1, -1};
    double face[4] = {0.0, 0.0, 0.0, 0.0};  // a face's row (sign on its motion index)
    int faceIndex[4] = {0, 0, 0, 0};
};

// Solves the m x m system (rows of M, transposed when asked) v = b by elimination with
// partial pivoting; false when it is singular.
bool SolveSmall(int m, const Row* rows, bool transposed, const double* b, double* v)
{
    double M[4][5];
    for (int r = 0; r < m; ++r) {
        for (int c = 0; c < m; ++c)
            M[r][c] = transposed ? rows[c].a[r] : rows[r].a[c];
        M[r][m] = b[r];
    }
    for (int c = 0; c < m; ++c) {
        int pivot = c;
        for (int r = c + 1; r < m; ++r)
            if (std::fabs(M[r][c]) > std::fabs(M[pivot][c]))
                pivot = r;
        if (!(std::fabs(M[pivot][c]) > 1e-300))
            return false;
        if (pivot != c)
            for (int k = 0; k <= m; ++k)
                std::swap(M[c][k], M[pivot][k]);
        for (int r = c + 1; r < m; ++r) {
            const double f = M[r][c] / M[c][c];
            for (int k = c; k <= m; ++k)
                M[r][k] -= f * M[c][k];
        }
    }
    for (int r = m - 1; r >= 0; --r) {
        double s = M[r][m];
        for (int k = r + 1; k < m; ++k)
            s -= M[r][k] * v[k];
        v[r] = s / M[r][r];
    }
    for (int r = 0; r < m; ++r)
        if (!std::isfinite(v[r]))
            return false;
    return true;
}

// The points of one step: deviations d0 = nominal - fitted, levers q = fitted - centre,
// tolerances, and optional normals. At motion x a point's deviation is
// d0 - turn J q - shift with J q = (-q.y, q.x).
struct StepData {
    int n = 0;
    int motion = 3;  // 3 with the turn, 2 for a shift only
    const double* d0x;
    const double* d0y;
    const double* qx;
    const double* qy;
    const double* tol;
    const double* invTol2;  // 1 / tol^2
    const double* nx = nullptr;  // normals, null for full distances
    const double* ny = nullptr;
};

// Deviation of point i at motion x (turn first when there is one).
void DeviationAt(const StepData& s, int i, const double* x, double& rx, double& ry)
{
    const double turn = s.motion == 3 ? x[0] : 0.0;
    const double tx = x[s.motion - 2], ty = x[s.motion - 1];
    rx = s.d0x[i] + turn * s.qy[i] - tx;
    ry = s.d0y[i] - turn * s.qx[i] - ty;
}

// The cut of point i along the unit direction u: u . deviation <= level tol_i.
Row Cut(const StepData& s, int i, double ux, double uy)
{
    Row row;
    int k = 0;
    if (s.motion == 3)
        row.a[k++] = ux * s.qy[i] - uy * s.qx[i];
    row.a[k++] = -ux;
    row.a[k++] = -uy;
    row.a[k] = -s.tol[i];
    row.h = -(ux * s.d0x[i] + uy * s.d0y[i]);
    row.point = i;
    return row;
}

// The direction in which point i's deviation r is measured: r itself for the full
// distance, the normal (signed like n . r) for the tangent-line distance.
double Direction(const StepData& s, int i, double rx, double ry, double& ux, double& uy)
{
    if (s.nx && (s.nx[i] != 0.0 || s.ny[i] != 0.0)) {
        const double along = s.nx[i] * rx + s.ny[i] * ry;
        const double sign = along < 0.0 ? -1.0 : 1.0;
        ux = sign * s.nx[i];
        uy = sign * s.ny[i];
        return std::fabs(along);
    }
    const double length = std::hypot(rx, ry);
    if (length > 0.0) {
        ux = rx / length;
        uy = ry / length;
    } else {
        ux = 1.0;
        uy = 0.0;
    }
    return length;
}

// The step's programme: the least level z with every point's distance within z tol_i,
// the motion held within the box |x_k| <= box_k. Dual simplex over a basis of m = motion
// + 1 rows, started from one point's cut and the box faces that balance it (dual
// feasible from the start); each pivot brings in the cut of the point farthest above
// the level, so that the circles of the full distances are met where they are crossed.
// Writes the motion; false when no pivot could be made at all.
bool SolveStep(const StepData& s, const double* box, double* motion, BasisTags& tags)
{
    const int m = s.motion + 1;
    // The multipliers balance the objective, the level: minus its unit vector.
    double minusC[4] = {0.0, 0.0, 0.0, 0.0};
    minusC[m - 1] = -1.0;
    const double zero[3] = {0.0, 0.0, 0.0};
    Row basis[4];

    // Warm start: the last step's points (their cuts taken anew) and faces, when their
    // multipliers are still non-negative.
    bool warm = false;
    if (tags.count == m) {
        for (int k = 0; k < m; ++k) {
            if (tags.point[k] >= 0) {
                double rx, ry, ux, uy;
                DeviationAt(s, tags.point[k], zero, rx, ry);
                Direction(s, tags.point[k], rx, ry, ux, uy);
                basis[k] = Cut(s, tags.point[k], ux, uy);
            } else {
                basis[k] = Row{};
                basis[k].a[tags.faceIndex[k]] = tags.face[k];
                basis[k].h = box[tags.faceIndex[k]];
            }
        }
        double dual[4];
        warm = SolveSmall(m, basis, true, minusC, dual);
        for (int k = 0; warm && k < m; ++k)
            warm = dual[k] >= -1e-12;
    }

    if (!warm) {
        // Start: the farthest point at no motion, and the box faces against its cut.
        int start = 0;
        double worst = -1.0, ux0 = 1.0, uy0 = 0.0;
        for (int i = 0; i < s.n; ++i) {
            double rx, ry, ux, uy;
            DeviationAt(s, i, zero, rx, ry);
            const double ratio = Direction(s, i, rx, ry, ux, uy) / s.tol[i];
            if (ratio > worst) {
                worst = ratio;
                start = i;
                ux0 = ux;
                uy0 = uy;
            }
        }
        basis[0] = Cut(s, start, ux0, uy0);
        for (int k = 0; k < s.motion; ++k) {
            Row face;
            face.a[k] = basis[0].a[k] > 0.0 ? -1.0 : 1.0;
            face.h = box[k];
            basis[k + 1] = face;
        }
    }

    double y[4] = {0.0, 0.0, 0.0, 0.0};
    bool solved = false;
    for (int pivot = 0; pivot < kMaxPivots; ++pivot) {
        double h[4];
        for (int k = 0; k < m; ++k)
            h[k] = basis[k].h;
        double primal[4], dual[4];
        if (!SolveSmall(m, basis, false, h, primal) || !SolveSmall(m, basis, true, minusC, dual))
            break;
        std::copy(primal, primal + m, y);
        solved = true;
        const double z = y[m - 1];

        // The point farthest above the level.
        int enter = -1;
        double most = z + 1e-15 + 1e-13 * std::fabs(z), ex = 1.0, ey = 0.0;
        // Squared ratios: no root per point.
        double most2 = most > 0.0 ? most * most : -1.0;  // below zero every point lies above
        const double turn = s.motion == 3 ? y[0] : 0.0;
        const double tx = y[s.motion - 2], ty = y[s.motion - 1];
        for (int i = 0; i < s.n; ++i) {
            const double rx = s.d0x[i] + turn * s.qy[i] - tx;
            const double ry = s.d0y[i] - turn * s.qx[i] - ty;
            double d2;
            if (s.nx && (s.nx[i] != 0.0 || s.ny[i] != 0.0)) {
                const double along = s.nx[i] * rx + s.ny[i] * ry;
                d2 = along * along;
            } else {
                d2 = rx * rx + ry * ry;
            }
            const double ratio2 = d2 * s.invTol2[i];
            if (ratio2 > most2) {
                most2 = ratio2;
                enter = i;
            }
        }
        Row row;
        if (enter >= 0) {
            double rx, ry;
            DeviationAt(s, enter, y, rx, ry);
            Direction(s, enter, rx, ry, ex, ey);
            row = Cut(s, enter, ex, ey);
        } else {
            // Every point within the level: done unless the motion left its box.
            int face = -1;
            for (int k = 0; k < s.motion; ++k)
                if (std::fabs(y[k]) > box[k] * (1 + 1e-9))
                    face = k;
            if (face < 0)
                break;
            row.a[face] = y[face] > 0.0 ? 1.0 : -1.0;
            row.h = box[face];
        }

        // The row that leaves keeps the multipliers non-negative.
        double d[4];
        if (!SolveSmall(m, basis, true, row.a, d))
            break;
        double dmax = 0.0;
        for (int k = 0; k < m; ++k)
            dmax = std::max(dmax, std::fabs(d[k]));
        int leave = -1;
        double best = 0.0;
        for (int k = 0; k < m; ++k) {
            if (d[k] <= 1e-12 * dmax)
                continue;
            const double ratio = std::max(dual[k], 0.0) / d[k];
            if (leave < 0 || ratio < best) {
                leave = k;
                best = ratio;
            }
        }
        if (leave < 0)
            break;
        basis[leave] = row;
    }
    if (!solved)
        return false;
    tags.count = m;
    for (int k = 0; k < m; ++k) {
        tags.point[k] = basis[k].point;
        tags.faceIndex[k] = 0;
        tags.face[k] = 0.0;
        for (int j = 0; j < s.motion; ++j)
            if (basis[k].point < 0 && basis[k].a[j] != 0.0) {
                tags.faceIndex[k] = j;
                tags.face[k] = basis[k].a[j];
            }
    }
    std::copy(y, y + s.motion, motion);
    return true;
}

}  // namespace

CMinMaxFit::CMinMaxFit(int n)
    : m_n(n > 0 ? n : 0),
      m_tolerance(static_cast<size_t>(m_n), 10000.0),
      m_nominal(static_cast<size_t>(m_n)),
      m_start(static_cast<size_t>(m_n)),
      m_fitted(static_cast<size_t>(m_n)),
      m_normal(static_cast<size_t>(m_n))
{
}

CMinMaxFit::~CMinMaxFit() = default;

void CMinMaxFit::SetData(const CMatrix& nominal, const CMatrix& measured, const CVector& weights,
                         const CTransform& transform)
{
    const int n = std::min({m_n, nominal.GetRows(), measured.GetRows(), weights.GetCount()});
    for (int i = 0; i < m_n; ++i) {
        const auto u = static_cast<size_t>(i);
        if (i < n) {
            m_nominal[u] = {nominal[i][0], nominal[i][1]};
            m_start[u] = {measured[i][0], measured[i][1]};
            const double w = weights[i];
            m_tolerance[u] = std::fabs(w) < 1e-5 ? 10000.0 : 1.0 / std::fabs(w);
        } else {
            m_nominal[u] = m_start[u] = Point{};
            m_tolerance[u] = 10000.0;
        }
        m_fitted[u] = m_start[u];
        m_normal[u] = Point{};
    }
    m_withNormals = false;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            m_rotation[r][c] = transform.m_rotation[r][c];
    m_translationX = transform.m_offset[0];
    m_translationY = transform.m_offset[1];
}

void CMinMaxFit::SetNormals(const CMatrix& normals)
{
    const int n = std::min(m_n, normals.GetRows());
    if (normals.GetColumns() < 2)
        return;
    for (int i = 0; i < n; ++i)
        m_normal[static_cast<size_t>(i)] = {normals[i][0], normals[i][1]};
    m_withNormals = n > 0;
}

double CMinMaxFit::Distance(int i, double dx, double dy) const
{
    const Point& v = m_normal[static_cast<size_t>(i)];
    if (m_withNormals && (v.x != 0.0 || v.y != 0.0))
        return std::fabs(v.x * dx + v.y * dy);
    return std::hypot(dx, dy);
}

double CMinMaxFit::LargestRatio(const std::vector<Point>& fitted) const
{
    double largest = 0.0;
    for (int i = 0; i < m_n; ++i) {
        const auto u = static_cast<size_t>(i);
        const double d = Distance(i, m_nominal[u].x - fitted[u].x, m_nominal[u].y - fitted[u].y);
        largest = std::max(largest, d / m_tolerance[u]);
    }
    return largest;
}

double CMinMaxFit::GetLargestRatio() const { return LargestRatio(m_fitted); }

void CMinMaxFit::Place(double angle, double tx, double ty)
{
    const double c = std::cos(angle), s = std::sin(angle);
    for (size_t i = 0; i < m_start.size(); ++i) {
        const Point& p = m_start[i];
        m_fitted[i] = {c * p.x - s * p.y + tx, s * p.x + c * p.y + ty};
    }
}

bool CMinMaxFit::Solve(bool translationOnly)
{
    if (m_n < 2)
        return false;
    for (int i = 0; i < m_n; ++i) {
        const auto u = static_cast<size_t>(i);
        if (!std::isfinite(m_nominal[u].x) || !std::isfinite(m_nominal[u].y) || !std::isfinite(m_start[u].x) ||
            !std::isfinite(m_start[u].y) || !std::isfinite(m_normal[u].x) || !std::isfinite(m_normal[u].y)) {
            DebugPrint(0, "CMinMaxFit: coordinates that are not numbers, fit left unchanged");
            m_fitted = m_start;
            return false;
        }
    }

    const auto count = static_cast<size_t>(m_n);
    std::vector<double> d0x(count), d0y(count), qx(count), qy(count), invTol2(count), nx, ny;
    for (size_t i = 0; i < count; ++i)
        invTol2[i] = 1.0 / (m_tolerance[i] * m_tolerance[i]);
    if (m_withNormals) {
        nx.resize(count);
        ny.resize(count);
        for (size_t i = 0; i < count; ++i) {
            nx[i] = m_normal[i].x;
            ny[i] = m_normal[i].y;
        }
    }
    StepData data;
    data.n = m_n;
    data.motion = translationOnly ? 2 : 3;
    data.d0x = d0x.data();
    data.d0y = d0y.data();
    data.qx = qx.data();
    data.qy = qy.data();
    data.tol = m_tolerance.data();
    data.invTol2 = invTol2.data();
    if (m_withNormals) {
        data.nx = nx.data();
        data.ny = ny.data();
    }

    double angle = 0.0, tx = 0.0, ty = 0.0;
    Place(angle, tx, ty);
    double level = LargestRatio(m_fitted);
    double turnTrust = kTurnTrust;
    std::vector<Point> trial(count);
    BasisTags tags;
    for (int step = 0; step < kMaxSteps; ++step) {
        // Levers about the centre of the points that count (the others all when none does).
        double cx = 0.0, cy = 0.0, weight = 0.0, reach = 0.0, extent = 0.0;
        for (size_t i = 0; i < count; ++i) {
            if (m_tolerance[i] < 10000.0) {
                cx += m_fitted[i].x;
                cy += m_fitted[i].y;
                weight += 1.0;
            }
        }
        if (weight == 0.0) {
            for (size_t i = 0; i < count; ++i) {
                cx += m_fitted[i].x;
                cy += m_fitted[i].y;
            }
            weight = static_cast<double>(count);
        }
        cx /= weight;
        cy /= weight;
        for (size_t i = 0; i < count; ++i) {
            d0x[i] = m_nominal[i].x - m_fitted[i].x;
            d0y[i] = m_nominal[i].y - m_fitted[i].y;
            qx[i] = m_fitted[i].x - cx;
            qy[i] = m_fitted[i].y - cy;
            reach = std::max(reach, std::hypot(d0x[i], d0y[i]));
            extent = std::max(extent, std::hypot(qx[i], qy[i]));
        }
        // A shift beyond the box would leave the heaviest points farther than now.
        const double shiftBox = 2.0 * (reach + turnTrust * extent + level) + 1e-9;
        double box[3], x[3] = {0.0, 0.0, 0.0};
        int k = 0;
        if (!translationOnly)
            box[k++] = turnTrust;
        box[k++] = shiftBox;
        box[k] = shiftBox;
        if (!SolveStep(data, box, x, tags))
            break;
        const double turn = translationOnly ? 0.0 : x[0];
        const double sx = x[data.motion - 2], sy = x[data.motion - 1];

        // The exact turn about the centre, then the shift.
        const double c = std::cos(turn), s = std::sin(turn);
        const double ntx = c * (tx - cx) - s * (ty - cy) + cx + sx;
        const double nty = s * (tx - cx) + c * (ty - cy) + cy + sy;
        const double ca = std::cos(angle + turn), sa = std::sin(angle + turn);
        for (size_t i = 0; i < count; ++i) {
            const Point& p = m_start[i];
            trial[i] = {ca * p.x - sa * p.y + ntx, sa * p.x + ca * p.y + nty};
        }
        const double trialLevel = LargestRatio(trial);
        const double change = std::fabs(turn) * extent + std::hypot(sx, sy);
        if (trialLevel <= level * (1 + 1e-12) + 1e-15) {
            angle += turn;
            tx = ntx;
            ty = nty;
            m_fitted.swap(trial);
            const bool standing = change <= 1e-12 * std::max(1.0, extent) || level - trialLevel <= 1e-12 * level;
            level = std::min(level, trialLevel);
            if (standing)
                break;
        } else {
            // The linearised turn went too far: trust a smaller one.
            turnTrust /= 4;
            if (translationOnly || turnTrust * std::max(1.0, extent) < 1e-12)
                break;
        }
    }

    Place(angle, tx, ty);
    m_estimateAngle = angle;
    m_estimateX = tx;
    m_estimateY = ty;
    m_rotation[0][0] = std::cos(angle);
    m_rotation[0][1] = -std::sin(angle);
    m_rotation[1][0] = std::sin(angle);
    m_rotation[1][1] = std::cos(angle);
    m_translationX = tx;
    m_translationY = ty;
    return true;
}

void CMinMaxFit::GetResult(CMatrix& fitted, CTransform& transform) const
{
    const int n = std::min(m_n, fitted.GetRows());
    if (fitted.GetColumns() >= 2)
        for (int i = 0; i < n; ++i) {
            fitted[i][0] = m_fitted[static_cast<size_t>(i)].x;
            fitted[i][1] = m_fitted[static_cast<size_t>(i)].y;
        }
    transform.m_origin[0] = 0.0;
    transform.m_origin[1] = 0.0;
    transform.m_offset[0] = m_translationX;
    transform.m_offset[1] = m_translationY;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            transform.m_rotation[r][c] = m_rotation[r][c];
}
