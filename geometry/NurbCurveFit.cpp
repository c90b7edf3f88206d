// The NURBS fit to points: optional cleaning, optional squared-off ends, and the
// interpolating cubic spline.
#include <algorithm>

#include "geometry/NurbCurve.h"
#include "geometry/OdrSpline.h"
#include "geometry/PointListShaping.h"

namespace {

// Points generated for one squared-off end.
constexpr int kSquarePoints = 10;

// Cleans one list in place until the filter removes nothing more.
int FilterRepeatedly(int n, double* x, double* y, double* values, int closed, double spacing,
                     bool hooks, bool trace)
{
    for (;;) {
        const int m = FilterPointList(n, x, y, values, closed, spacing, hooks, trace);
        if (m == n)
            return n;
        n = m;
    }
}

// The points handed to the spline, with their optional third values.
struct WorkList {
    std::vector<double> x, y, v;
    bool withValues = false;

    void Add(double px, double py, double pv)
    {
        x.push_back(px);
        y.push_back(py);
        if (withValues)
            v.push_back(pv);
    }
};

// One group of input points (a stretch between squared-off ends).
struct Group {
    double* x;
    double* y;
    double* v;  // null without values
    int n;
};

void AddGroup(WorkList& work, const Group& g, std::vector<DumpRecord>* kept)
{
    for (int i = 0; i < g.n; ++i) {
        work.Add(g.x[i], g.y[i], g.v ? g.v[i] : 0.0);
        if (kept)
            kept->push_back(DumpRecord{g.x[i], g.y[i]});
    }
}

// The squared-off end between the last two points of a and the first two of b.
// The generated points take the value of the nearer group end.
void AddSquareEnd(WorkList& work, const Group& a, const Group& b, double gap)
{
    const double cx[4] = {a.x[a.n - 2], a.x[a.n - 1], b.x[0], b.x[1]};
    const double cy[4] = {a.y[a.n - 2], a.y[a.n - 1], b.y[0], b.y[1]};
    double xo[kSquarePoints], yo[kSquarePoints];
    MakeSquareEnd(1, 2, 4, cx, cy, kSquarePoints, xo, yo, gap);
    for (int i = 0; i < kSquarePoints; ++i) {
        const double value = (i < kSquarePoints / 2) ? (a.v ? a.v[a.n - 1] : 0.0)
                                                     : (b.v ? b.v[0] : 0.0);
        work.Add(xo[i], yo[i], value);
    }
}

}  // namespace

CNurbCurve::CNurbCurve(int n, double* x, double* y, double* values, uint8_t units, int closed,
                       int /*tension*/, int filter, double spacing, std::vector<DumpRecord>* kept,
                       int firstSquare, int secondSquare, double squareGap, int trace)
{
    m_units = units;
    if (!x || !y || n < 1)
        return;

    // Split points: each index is the last point before a squared-off end.
    std::vector<int> splits;
    if (firstSquare >= 1 && secondSquare >= 1)
        splits = {std::min(firstSquare, secondSquare), std::max(firstSquare, secondSquare)};
    else if (firstSquare >= 1)
        splits = {firstSquare};
    else if (secondSquare >= 1)
        splits = {secondSquare};

    if (filter) {
        if (spacing <= 0.0)
            spacing = units ? 0.0005 : 0.0125;
        else if (!units)
            spacing *= 25.4;
    }

    WorkList work;
    work.withValues = values != nullptr;

    if (splits.empty()) {
        if (filter)
            n = FilterRepeatedly(n, x, y, values, closed, spacing, !closed, trace != 0);
        AddGroup(work, Group{x, y, values, n}, kept);
    } else {
        // Groups 0 .. s1, s1 + 1 .. s2, ..., each cleaned in place as an open list.
        if (splits.back() >= n - 1)
            return;
        std::vector<Group> groups;
        int first = 0;
        for (size_t k = 0; k <= splits.size(); ++k) {
            const int last = (k < splits.size()) ? splits[k] : n - 1;
            Group g{x + first, y + first, values ? values + first : nullptr, last - first + 1};
            // A squared-off end joins the last two points of one group to the first
            // two of the next: a group of fewer than two points (an index beyond the
            // list, or two equal indices) cannot be joined.
            if (g.n < 2)
                return;
            if (filter)
                g.n = FilterRepeatedly(g.n, g.x, g.y, g.v, 0, spacing, false, trace != 0);
            if (g.n < 2)
                return;
            groups.push_back(g);
            first = last + 1;
        }
        for (size_t k = 0; k < groups.size(); ++k) {
            if (k > 0)
                AddSquareEnd(work, groups[k - 1], groups[k], squareGap);
            AddGroup(work, groups[k], kept);
        }
    }

    const COdrSpline spline(static_cast<int>(work.x.size()), work.x.data(), work.y.data(),
                            work.withValues ? work.v.data() : nullptr, closed);
    if (spline.IsValid())
        SetFromSpline(spline, closed ? 1 : 0);
}

bool CNurbCurve::SetFromSpline(const COdrSpline& spline, int periodic)
{
    const int count = spline.GetCount();
    const double* cz = spline.GetControlZ();
    m_ncp = count + 1;
    m_order = 4;
    if (!Allocate(cz != nullptr)) {
        m_valid = 0;
        return false;
    }
    const double* knots = spline.GetKnots();
    std::copy(knots, knots + m_knotCount, m_knots.begin());
    const double* cx = spline.GetControlX();
    const double* cy = spline.GetControlY();
    for (int i = 0; i < m_ncp; ++i) {
        m_control[3 * i] = cx[i];
        m_control[3 * i + 1] = cy[i];
        m_control[3 * i + 2] = 1.0;
        if (cz)
            m_weights[i] = cz[i];
    }
    m_periodic = periodic;
    m_polynomial = 1;
    m_t0 = m_knots[3];
    m_t1 = m_knots[count + 1];
    m_period = periodic ? m_t1 - m_t0 : -1.0;
    m_valid = 1;
    return true;
}
