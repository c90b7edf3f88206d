#include "geometry/NurbCurve.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "geometry/IgesRecords.h"
#include "geometry/Settings.h"
#include "geometry/Transform.h"
#include "platform/NumberText.h"
#include "platform/TextFile.h"

namespace {

// 10-point Gauss-Legendre nodes and weights on [-1, 1].
constexpr double kGaussNodes[10] = {
    -0.9739065285171717, -0.8650633666889845, -0.6794095682990244, -0.4333953941292472,
    -0.1488743389816312, 0.1488743389816312,  0.4333953941292472,  0.6794095682990244,
    0.8650633666889845,  0.9739065285171717};
constexpr double kGaussWeights[10] = {
    0.0666713443086881, 0.1494513491505806, 0.2190863625159820, 0.2692667193099963,
    0.2955242247147529, 0.2955242247147529, 0.2692667193099963, 0.2190863625159820,
    0.1494513491505806, 0.0666713443086881};

}  // namespace

// Per span s of a cubic curve, x and y as polynomials in t - U[s] (x0 x1 x2 x3
// y0 y1 y2 y3), so that an evaluation is a few multiply-adds instead of the
// basis' divisions; empty for other orders. The grid cuts the parameter range
// into equal cells: entry c is the span at the start of cell c (the last entry:
// the last span), a place for the span search to start from.
struct CNurbCurve::SpanTables {
    std::vector<double> poly;
    std::vector<int> grid;
    double gridScale = 0.0;  // cells per unit of parameter
};

CNurbCurve::~CNurbCurve()
{
    ResetSpanTables();
}

void CNurbCurve::ResetSpanTables()
{
    delete m_tables.exchange(nullptr, std::memory_order_acq_rel);
}

bool CNurbCurve::Allocate(bool withWeights)
{
    // The stored record counts knots in a 16-bit field.
    if (m_order < 1 || m_order > kMaxOrder || m_ncp < m_order || m_ncp + m_order > 32767)
        return false;
    m_knotCount = m_ncp + m_order;
    m_lastIndex = m_ncp - 1;
    m_degree = m_order - 1;
    m_knots.assign(static_cast<size_t>(m_knotCount), 0.0);
    m_control.assign(3 * static_cast<size_t>(m_ncp), 0.0);
    if (withWeights)
        m_weights.assign(static_cast<size_t>(m_ncp), 0.0);
    else
        m_weights.clear();
    ResetSpanTables();
    m_storedSizeBase = 62 + 8 * m_knotCount + 24 * m_ncp + (withWeights ? 8 * m_ncp : 0);
    m_valid = 1;
    m_min[0] = m_min[1] = 1.0;
    m_max[0] = m_max[1] = 0.0;
    return true;
}

int CNurbCurve::FindSpan(double t) const
{
    const double* U = m_knots.data();
    const int p = m_degree;
    int n = m_lastIndex;
    // Below the first parameter (or not a number): the first span, so that every
    // search ends.
    if (!(t >= U[p]))
        return p;
    if (t >= U[n + 1]) {
        while (U[n] == U[n + 1] && n > p)
            --n;
        return n;
    }
    // The last knot at or below t among U[p] .. U[n + 1]: U[p] <= t < U[n + 1],
    // so it starts a span of non-zero length. The grid's cell of t gives a
    // span to step on from, when rounding has not put it beyond t; otherwise
    // the knots are halved without branches on the comparison, which a search
    // in random order would mispredict.
    const SpanTables* tables = m_tables.load(std::memory_order_acquire);
    if (tables && !tables->grid.empty()) {
        const std::vector<int>& grid = tables->grid;
        const int cells = static_cast<int>(grid.size()) - 1;
        // t - U[p] is at least 0 and at most the range, so the product is
        // below cells but for rounding.
        const double f = (t - U[p]) * tables->gridScale;
        const int cell = f < cells - 1 ? static_cast<int>(f) : cells - 1;
        int s = grid[cell];
        if (U[s] <= t) {
            const int last = grid[cell + 1];
            while (s < last && U[s + 1] <= t)
                ++s;
            if (t < U[s + 1])
                return s;
        }
    }
    const int lo = p;
    const int hi = n + 1;
    const double* first = U + lo;
    int len = hi - lo;
    while (len > 1) {
        const int half = len / 2;
        first = first[half] <= t ? first + half : first;
        len -= half;
    }
    return static_cast<int>(first - U);
}

void CNurbCurve::BasisDerivatives(int span, double t, int k, double ders[][kMaxOrder]) const
{
    const double* U = m_knots.data();
    const int p = m_degree;
    double ndu[kMaxOrder][kMaxOrder];
    double a[2][kMaxOrder];
    double left[kMaxOrder];
    double right[kMaxOrder];

    ndu[0][0] = 1.0;
    for (int j = 1; j <= p; ++j) {
        left[j] = t - U[span + 1 - j];
        right[j] = U[span + j] - t;
        double saved = 0.0;
        for (int r = 0; r < j; ++r) {
            ndu[j][r] = right[r + 1] + left[j - r];
            const double temp = ndu[r][j - 1] / ndu[j][r];
            ndu[r][j] = saved + right[r + 1] * temp;
            saved = left[j - r] * temp;
        }
        ndu[j][j] = saved;
    }
    for (int j = 0; j <= p; ++j)
        ders[0][j] = ndu[j][p];
    for (int row = p + 1; row <= k; ++row)
        for (int j = 0; j <= p; ++j)
            ders[row][j] = 0.0;

    const int kk = std::min(k, p);
    for (int r = 0; r <= p; ++r) {
        int s1 = 0;
        int s2 = 1;
        a[0][0] = 1.0;
        for (int q = 1; q <= kk; ++q) {
            double d = 0.0;
            const int rk = r - q;
            const int pk = p - q;
            if (r >= q) {
                a[s2][0] = a[s1][0] / ndu[pk + 1][rk];
                d = a[s2][0] * ndu[rk][pk];
            }
            const int j1 = (rk >= -1) ? 1 : -rk;
            const int j2 = (r - 1 <= pk) ? q - 1 : p - r;
            for (int j = j1; j <= j2; ++j) {
                a[s2][j] = (a[s1][j] - a[s1][j - 1]) / ndu[pk + 1][rk + j];
                d += a[s2][j] * ndu[rk + j][pk];
            }
            if (r <= pk) {
                a[s2][q] = -a[s1][q - 1] / ndu[pk + 1][r];
                d += a[s2][q] * ndu[r][pk];
            }
            ders[q][r] = d;
            std::swap(s1, s2);
        }
    }
    double factor = p;
    for (int q = 1; q <= kk; ++q) {
        for (int j = 0; j <= p; ++j)
            ders[q][j] *= factor;
        factor *= (p - q);
    }
}

int CNurbCurve::SpanOf(double t) const
{
    // Evaluations come mostly in sweeps and searches that stay in one span or
    // step into the next; the hint is checked against the knots as they are
    // now, so it never needs resetting when they change.
    const double* U = m_knots.data();
    int s = m_spanHint.load(std::memory_order_relaxed);
    if (s >= m_degree && s <= m_lastIndex && U[s] <= t) {
        if (t < U[s + 1])
            return s;
        if (s < m_lastIndex && t < U[s + 2])
            s += 1;
        else
            s = FindSpan(t);
    } else {
        s = FindSpan(t);
    }
    m_spanHint.store(s, std::memory_order_relaxed);
    return s;
}

const CNurbCurve::SpanTables& CNurbCurve::GetSpanTables() const
{
    if (const SpanTables* tables = m_tables.load(std::memory_order_acquire))
        return *tables;
    auto made = std::make_unique<SpanTables>();
    if (!m_knots.empty() && m_degree >= 0 && m_knotCount == m_ncp + m_order) {
        const double* U = m_knots.data();
        const int p = m_degree;
        const int n = m_lastIndex;
        const double range = U[n + 1] - U[p];
        const int cells = 2 * (n + 1 - p);
        if (range > 0.0 && std::isfinite(cells / range)) {
            // One sweep: the span holding each cell's start, as FindSpan gives it.
            made->grid.resize(static_cast<size_t>(cells) + 1);
            int span = p;
            for (int c = 0; c < cells; ++c) {
                const double t = U[p] + range * (static_cast<double>(c) / cells);
                while (span < n && U[span + 1] <= t)
                    ++span;
                made->grid[c] = span;
            }
            made->grid[cells] = FindSpan(U[n + 1]);
            made->gridScale = cells / range;
            if (p == 3 && m_control.size() == 3 * static_cast<size_t>(m_ncp))
                made->poly = CubicPolynomials();
        }
    }
    SpanTables* expected = nullptr;
    if (m_tables.compare_exchange_strong(expected, made.get(), std::memory_order_acq_rel))
        return *made.release();
    return *expected;  // another evaluation built them first
}

std::vector<double> CNurbCurve::CubicPolynomials() const
{
    const double* U = m_knots.data();
    const int p = m_degree;
    const int n = m_lastIndex;
    // Taylor coefficients at each span's start s, from the control points of
    // the derivative curves: D (degree 2), E (degree 1) and the constant third
    // derivative. Every knot difference used covers the span, so none is zero.
    std::vector<double> poly(8 * static_cast<size_t>(n + 1), 0.0);
    for (int s = p; s <= n; ++s) {
        const double h = U[s + 1] - U[s];
        if (!(h > 0.0))
            continue;  // never chosen by the span search
        const double* P = &m_control[3 * static_cast<size_t>(s - 3)];  // P[s-3] .. P[s]
        const double back = U[s] - U[s - 1];
        const double wide = U[s + 1] - U[s - 1];
        // Cubic basis at the knot: N[s-3] and N[s-1] in closed form, N[s-2] the rest.
        const double nFirst = h * h / (wide * (U[s + 1] - U[s - 2]));
        const double nLast = back * back / ((U[s + 2] - U[s - 1]) * wide);
        const double nMiddle = 1.0 - nFirst - nLast;
        const double f0 = 3.0 / (U[s + 1] - U[s - 2]);
        const double f1 = 3.0 / (U[s + 2] - U[s - 1]);
        const double f2 = 3.0 / (U[s + 3] - U[s]);
        double* out = &poly[8 * static_cast<size_t>(s)];
        for (int c = 0; c < 2; ++c, out += 4) {
            const double d0 = (P[3 + c] - P[c]) * f0;  // D[s-2]
            const double d1 = (P[6 + c] - P[3 + c]) * f1;
            const double d2 = (P[9 + c] - P[6 + c]) * f2;
            const double e0 = 2.0 * (d1 - d0) / wide;  // E[s-1]: C'' at the knot
            const double e1 = 2.0 * (d2 - d1) / (U[s + 2] - U[s]);
            out[0] = nFirst * P[c] + nMiddle * P[3 + c] + nLast * P[6 + c];
            out[1] = (h * d0 + back * d1) / wide;
            out[2] = 0.5 * e0;
            out[3] = (e1 - e0) / (6.0 * h);
        }
    }
    return poly;
}

// Kept out of Evaluate, so that the cubic path does not carry the tables.
[[gnu::noinline]] void CNurbCurve::SumSpan(const double* base, int span, double t, int k,
                                           double S[3][2]) const
{
    double ders[kMaxOrder][kMaxOrder];
    BasisDerivatives(span, t, k, ders);
    for (int q = 0; q <= k; ++q) {
        double sx = 0.0, sy = 0.0;
        for (int j = 0; j <= m_degree; ++j) {
            sx += ders[q][j] * base[3 * j];
            sy += ders[q][j] * base[3 * j + 1];
        }
        S[q][0] = sx;
        S[q][1] = sy;
    }
}

int CNurbCurve::Evaluate(double* point, double t, double* d1, double* d2) const
{
    if (m_knots.empty())
        return 0;  // a curve without storage has nothing to evaluate
    const double e = (m_t1 - m_t0) * 1e-16;
    if (m_period > 0.0) {
        if (t < m_t0)
            t += m_period;
        else if (t > m_t1)
            t -= m_period;
    }
    if (t < m_t0 + e)
        t = m_t0 + e;
    if (t > m_t1 - e)
        t = m_t1 - e;

    const int k = d2 ? 2 : (d1 ? 1 : 0);
    // The hint's own span without a call; anything else through SpanOf.
    const double* U = m_knots.data();
    const int hint = m_spanHint.load(std::memory_order_relaxed);
    const int span = hint >= m_degree && hint <= m_lastIndex && U[hint] <= t && t < U[hint + 1]
                         ? hint
                         : SpanOf(t);
    double S[3][2] = {{0.0, 0.0}, {0.0, 0.0}, {0.0, 0.0}};
    const std::vector<double>& poly = GetSpanTables().poly;
    if (!poly.empty()) {
        const double* c = &poly[8 * static_cast<size_t>(span)];
        const double u = t - U[span];
        S[0][0] = ((c[3] * u + c[2]) * u + c[1]) * u + c[0];
        S[0][1] = ((c[7] * u + c[6]) * u + c[5]) * u + c[4];
        if (k >= 1) {
            S[1][0] = (3.0 * c[3] * u + 2.0 * c[2]) * u + c[1];
            S[1][1] = (3.0 * c[7] * u + 2.0 * c[6]) * u + c[5];
        }
        if (k >= 2) {
            S[2][0] = 6.0 * c[3] * u + 2.0 * c[2];
            S[2][1] = 6.0 * c[7] * u + 2.0 * c[6];
        }
    } else {
        SumSpan(&m_control[3 * static_cast<size_t>(span - m_degree)], span, t, k, S);
    }
    if (point) {
        point[0] = S[0][0];
        point[1] = S[0][1];
    }
    if (d1) {
        d1[0] = S[1][0];
        d1[1] = S[1][1];
    }
    if (d2) {
        d2[0] = S[2][0];
        d2[1] = S[2][1];
    }
    if (GetTransform())
        ApplyTransform(point, d1, d2);
    return 1;
}

bool CNurbCurve::HullSpans(double a, double b, int& first, int& last) const
{
    // Rational curves and transformed ones are not covered by the hull argument
    // as it stands here.
    if (m_knots.empty() || !m_weights.empty() || GetTransform() || !(a >= m_t0 && b <= m_t1 && a <= b))
        return false;
    first = FindSpan(a);
    last = FindSpan(b);
    return true;
}

bool CNurbCurve::CrossesLineOnce(const double* D, double a, double b, double& size) const
{
    int first = 0, last = 0;
    if (!HullSpans(a, b, first, last))
        return false;
    const double* U = m_knots.data();
    const int p = m_degree;
    // Points first - p .. last shape [a, b]; the derivative there is a positive
    // combination of P[i] - P[i - 1] for i in first - p + 1 .. last (those whose
    // basis support U[i] .. U[i + p] is not empty).
    const double* P = &m_control[3 * static_cast<size_t>(first - p)];
    double extent = std::fabs(P[0]) + std::fabs(P[1]);
    double low = HUGE_VAL, high = -HUGE_VAL;
    for (int i = first - p + 1; i <= last; ++i) {
        const double* Q = P;
        P += 3;
        extent = std::max(extent, std::fabs(P[0]) + std::fabs(P[1]));
        const double cross = (P[0] - Q[0]) * D[1] - (P[1] - Q[1]) * D[0];
        const bool counts = U[i + p] > U[i];
        low = std::min(low, counts ? cross : HUGE_VAL);
        high = std::max(high, counts ? cross : -HUGE_VAL);
    }
    size = extent;
    // Every counted difference strictly on one side (NaNs fail both tests).
    return (low > 0.0 && high < HUGE_VAL) || (high < 0.0 && low > -HUGE_VAL);
}

bool CNurbCurve::GetTangentSpread(double a, double b, TangentSpread& spread) const
{
    int first = 0, last = 0;
    if (!HullSpans(a, b, first, last))
        return false;
    const double* U = m_knots.data();
    const int p = m_degree;
    // The differences and the extent of CrossesLineOnce. Each difference is
    // ranked by a pseudo-angle about the first counted one (monotone in the
    // angle over a full turn); only the two extremes are turned into angles.
    const double* P = &m_control[3 * static_cast<size_t>(first - p)];
    double extent = std::fabs(P[0]) + std::fabs(P[1]);
    bool any = false;
    double ux = 0.0, uy = 0.0;
    double pLo = 0.0, pHi = 0.0;
    double lo[2] = {0.0, 1.0}, hi[2] = {0.0, 1.0};  // (cross, dot) about u: u itself
    for (int i = first - p + 1; i <= last; ++i) {
        const double* Q = P;
        P += 3;
        extent = std::max(extent, std::fabs(P[0]) + std::fabs(P[1]));
        if (!(U[i + p] > U[i]))
            continue;
        const double dx = P[0] - Q[0];
        const double dy = P[1] - Q[1];
        if (!any) {
            ux = dx;
            uy = dy;
            any = true;
            continue;
        }
        const double c = ux * dy - uy * dx;
        const double d = ux * dx + uy * dy;
        const double norm = std::fabs(c) + std::fabs(d);
        if (!(norm > 0.0) || !std::isfinite(norm))
            return false;
        const double pseudo = (c >= 0.0 ? 1.0 : -1.0) * (1.0 - d / norm);
        if (pseudo < pLo) {
            pLo = pseudo;
            lo[0] = c;
            lo[1] = d;
        }
        if (pseudo > pHi) {
            pHi = pseudo;
            hi[0] = c;
            hi[1] = d;
        }
    }
    if (!any || !(ux != 0.0 || uy != 0.0) || !std::isfinite(ux) || !std::isfinite(uy))
        return false;
    spread.ref = std::atan2(uy, ux);
    spread.lo = std::atan2(lo[0], lo[1]);
    spread.hi = std::atan2(hi[0], hi[1]);
    spread.size = extent;
    return spread.hi - spread.lo < 0.9 * std::numbers::pi;
}

void CNurbCurve::ComputeBounds() const
{
    if (BoundsComputed(m_min, m_max))
        return;
    bool first = true;
    for (int i = 0; i < 100; ++i) {
        double p[2];
        if (!Evaluate(p, m_t0 + i * 0.01 * (m_t1 - m_t0), nullptr, nullptr))
            continue;
        if (first) {
            m_min[0] = m_max[0] = p[0];
            m_min[1] = m_max[1] = p[1];
            first = false;
        } else {
            m_min[0] = std::min(m_min[0], p[0]);
            m_min[1] = std::min(m_min[1], p[1]);
            m_max[0] = std::max(m_max[0], p[0]);
            m_max[1] = std::max(m_max[1], p[1]);
        }
    }
}

void CNurbCurve::GetBounds(double* min, double* max) const
{
    ComputeBounds();
    CopyBounds(m_min, m_max, min, max);
}

double CNurbCurve::GetSpeed(double t) const
{
    double p[2] = {0.0, 0.0}, d[2] = {0.0, 0.0};
    Evaluate(p, t, d, nullptr);
    return std::sqrt(d[0] * d[0] + d[1] * d[1]);
}

double CNurbCurve::Integrate(int integrand, double a, double b) const
{
    if (a == b)
        return 0.0;
    const double half = 0.5 * (b - a);
    const double mid = 0.5 * (a + b);
    double sum = 0.0;
    for (int i = 0; i < 10; ++i) {
        double p[2] = {0.0, 0.0}, d[2] = {0.0, 0.0};
        Evaluate(p, mid + half * kGaussNodes[i], d, nullptr);
        double f = 0.0;
        switch (integrand) {
        case 0: f = p[1] * p[1] * d[0]; break;
        case 1: f = p[0] * p[0] * d[1]; break;
        case 2: f = p[0] * d[1] - p[1] * d[0]; break;
        default: f = std::sqrt(d[0] * d[0] + d[1] * d[1]); break;
        }
        sum += kGaussWeights[i] * f;
    }
    return sum * half;
}

double CNurbCurve::IntegratePiecewise(int integrand, double a, double b) const
{
    if (m_knots.empty())
        return 0.0;
    WholeRange(a, b);
    const int i = FindSpan(a);
    const int j = FindSpan(b);
    if (i == j)
        return Integrate(integrand, a, b);
    double sum = Integrate(integrand, a, m_knots[i + 1]);
    for (int k = i + 1; k <= j - 1; ++k)
        sum += Integrate(integrand, m_knots[k], m_knots[k + 1]);
    sum += Integrate(integrand, m_knots[j], b);
    return sum;
}

void CNurbCurve::IntegrateMoments(double a, double b, double* sums) const
{
    sums[0] = sums[1] = sums[2] = 0.0;
    if (a == b)
        return;
    const double half = 0.5 * (b - a);
    const double mid = 0.5 * (a + b);
    for (int i = 0; i < 10; ++i) {
        double p[2] = {0.0, 0.0}, d[2] = {0.0, 0.0};
        Evaluate(p, mid + half * kGaussNodes[i], d, nullptr);
        sums[0] += kGaussWeights[i] * (p[0] * d[1] - p[1] * d[0]);
        sums[1] += kGaussWeights[i] * (p[1] * p[1] * d[0]);
        sums[2] += kGaussWeights[i] * (p[0] * p[0] * d[1]);
    }
    for (int k = 0; k < 3; ++k)
        sums[k] *= half;
}

void CNurbCurve::IntegrateMomentsPiecewise(double a, double b, double* sums) const
{
    sums[0] = sums[1] = sums[2] = 0.0;
    if (m_knots.empty())
        return;
    WholeRange(a, b);
    const int i = FindSpan(a);
    const int j = FindSpan(b);
    if (i == j) {
        IntegrateMoments(a, b, sums);
        return;
    }
    double part[3];
    IntegrateMoments(a, m_knots[i + 1], sums);
    for (int k = i + 1; k <= j - 1; ++k) {
        IntegrateMoments(m_knots[k], m_knots[k + 1], part);
        for (int q = 0; q < 3; ++q)
            sums[q] += part[q];
    }
    IntegrateMoments(m_knots[j], b, part);
    for (int q = 0; q < 3; ++q)
        sums[q] += part[q];
}

double CNurbCurve::GetArcLength(double a, double b) const { return IntegratePiecewise(3, a, b); }

double CNurbCurve::GetArea(double a, double b) const { return IntegratePiecewise(2, a, b); }

double* CNurbCurve::GetCentroid(double* out, double a, double b) const
{
    GetCentroidAndArea(out, a, b);
    return out;
}

// The area integral is the first of the moment sums, added span by span in the
// order GetArea adds them: the same value to the last bit.
double CNurbCurve::GetCentroidAndArea(double* out, double a, double b) const
{
    WholeRange(a, b);
    // By Green's theorem, over a closed traversal I0 = -2 S cy and I1 = 2 S cx,
    // and the area integral is 2 S, each with the sign of the direction.
    double sums[3];
    IntegrateMomentsPiecewise(a, b, sums);
    const double A = sums[0], I0 = sums[1], I1 = sums[2];
    if (CustomerID == "QOT") {
        out[0] = I0 / A;
        out[1] = I1 / A;
    } else {
        out[0] = I1 / A;
        out[1] = -I0 / A;
    }
    return A;
}

double CNurbCurve::GetSampledLength(int n, double a, double b) const
{
    WholeRange(a, b);
    if (n < 500)
        n = 500;
    double sum = 0.0;
    double prev[2] = {0.0, 0.0};
    Evaluate(prev, a, nullptr, nullptr);
    for (int i = 1; i < n; ++i) {
        double p[2] = {0.0, 0.0};
        Evaluate(p, a + i * (b - a) / (n - 1), nullptr, nullptr);
        sum += std::hypot(p[0] - prev[0], p[1] - prev[1]);
        prev[0] = p[0];
        prev[1] = p[1];
    }
    return sum;
}

void CNurbCurve::GetPointAtLength(double* t, double length, double* point, int n) const
{
    const double step = (m_t1 - m_t0) / (n - 1);
    const double s = *t;
    double prev[2] = {0.0, 0.0};
    double sum = 0.0;
    bool any = false;
    for (int i = 0; i < n; ++i) {
        double p[2] = {0.0, 0.0};
        Evaluate(p, s + i * step, nullptr, nullptr);
        any = true;
        if (i > 0) {
            const double before = sum;
            sum += std::hypot(p[0] - prev[0], p[1] - prev[1]);
            if (length <= sum) {
                *t = (i - 1 + (length - before) / (sum - before)) * step + s;
                Evaluate(point, *t, nullptr, nullptr);
                return;
            }
        }
        prev[0] = p[0];
        prev[1] = p[1];
    }
    if (any) {
        point[0] = prev[0];
        point[1] = prev[1];
    }
}

double CNurbCurve::GetParamAtLength(double length, double start, int* span) const
{
    double t = start + 0.1 * m_period;
    for (int i = 0; i < 30; ++i) {
        const double v = GetSpeed(t);
        if (v == 0.0)
            break;
        const double d = (GetArcLength(start, t) - length) / v;
        t -= d;
        if (std::fabs(d) < 0.0001)
            break;
    }
    if (span && !m_knots.empty())
        *span = FindSpan(t);
    return t;
}

std::string CNurbCurve::IgesText(double z, const CTransform* frame) const
{
    std::string text = FormatText("126,%d,%d,%d,%d,%d,%d", m_ncp - 1, m_order - 1, 1, 1, 1, 0);
    for (double k : m_knots)
        text += FormatText(",%.6f", k);
    for (int i = 0; i < m_ncp; ++i)
        text += ",1.0";
    // A rigid map of the control points maps the whole B-spline: the curve lies
    // where its section's points are written, in the plane the frame gives.
    for (int i = 0; i < m_ncp; ++i) {
        const double* c = GetControlPoint(i);
        double p[3] = {c[0], c[1], z};
        if (frame)
            frame->InverseTransform(p, 1, p);
        text += FormatText(",%.6f,%.6f,%.6f", p[0], p[1], p[2]);
    }
    text += FormatText(",%.6f,%.6f", m_t0, m_t1);
    if (frame) {
        double normal[3] = {0.0, 0.0, 1.0};
        frame->InverseTransform(normal, 0, normal);
        text += FormatText(",%.6f,%.6f,%.6f,0,0;", normal[0], normal[1], normal[2]);
    } else {
        text += ",0.0,0.0,1.0,0,0;";
    }
    return text;
}

int CNurbCurve::WriteIges(int linesBefore, int directoryLine, double z, CTextFile& file,
                          const CTransform* frame) const
{
    // The flags after the degree declare the curve planar, closed, polynomial and
    // non-periodic, and every weight is 1.0, whatever the curve holds.
    int lines = 0;
    for (const std::string& record : SplitIgesRecords(IgesText(z, frame), 64)) {
        file.WriteString(FormatText("%-64s%8dP %6d\n", record.c_str(), directoryLine, linesBefore + lines + 1));
        ++lines;
    }
    return lines;
}
