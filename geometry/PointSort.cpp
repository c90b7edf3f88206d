/*
 * Reorders caller-owned parallel x and y arrays in place. Each constructor fills m_work with one
 * key per point. SortByKeys sorts an index array by those keys, then reuses m_work as scratch to
 * permute x and then y. The angular constructor may afterwards rotate both arrays so they begin at
 * a chosen point. Start must size the vectors first; with fewer than two points nothing is
 * touched.
 */
#include "geometry/PointSort.h"

#include <algorithm>
#include <cmath>

#include "geometry/PlaneGeometry.h"

CPointSort::CPointSort(int n, double x[], double y[], const double linePoint[2],
                       const double direction[2])
{
    if (!Start(n))
        return;
    double p[2] = {linePoint[0], linePoint[1]};
    double d[2] = {direction[0], direction[1]};
    for (int i = 0; i < n; ++i) {
        double q[2] = {x[i], y[i]};
        // The key is whatever ProjectOnLine returns for the point against the line through p with
        // direction d.
        m_work[i] = ProjectOnLine(p, d, q, nullptr);
    }
    SortByKeys(x, y);
}

CPointSort::CPointSort(int n, double x[], double y[], double centreX, double centreY,
                       const double direction[2])
{
    if (!Start(n))
        return;
    for (int i = 0; i < n; ++i)
        m_work[i] = std::atan2(y[i] - centreY, x[i] - centreX);
    SortByKeys(x, y);

    // Start after the largest gap; the closing gap from the last point to the
    // first belongs to point 0.
    int start = 0;
    double largest = -1.0;
    for (int i = 0; i < n; ++i) {
        int p = (i == 0) ? n - 1 : i - 1;
        double a[2] = {x[i], y[i]};
        double b[2] = {x[p], y[p]};
        double gap = Distance(a, b, 2);
        if (i == 0 || gap > largest) {
            largest = gap;
            start = i;
        }
    }

    if (direction) {
        double d[2] = {direction[0], direction[1]};
        for (int i = 0; i < n; ++i) {
            int p = (i == 0) ? n - 1 : i - 1;
            double a[2] = {x[i] - centreX, y[i] - centreY};
            double b[2] = {x[p] - centreX, y[p] - centreY};
            // Both points lie on the direction's side of the centre and the two cross products put
            // d strictly between b and a.
            if (DotProduct(a, d, 2) > 0.0 && DotProduct(b, d, 2) > 0.0 && Cross2D(b, d) > 0.0 &&
                Cross2D(d, a) > 0.0) {
                start = i;
                break;
            }
        }
    }

    if (start > 0) {
        RotateToStart(x, start);
        RotateToStart(y, start);
    }
}

CPointSort::~CPointSort() = default;

bool CPointSort::Start(int n)
{
    if (n < 2)
        return false;
    m_count = n;
    m_index.resize(n);
    m_work.resize(n);
    return true;
}

void CPointSort::SortByKeys(double x[], double y[])
{
    for (int i = 0; i < m_count; ++i)
        m_index[i] = i;
    // Smaller keys first. A key that is not a number (a point with a NaN
    // coordinate) sorts last, so the ordering stays consistent for the sort.
    const std::vector<double>& key = m_work;
    std::sort(m_index.begin(), m_index.end(), [&key](int a, int b) {
        if (std::isnan(key[b]))
            return !std::isnan(key[a]);
        return key[a] < key[b];
    });
    Reorder(x);
    Reorder(y);
}

void CPointSort::Reorder(double v[])
{
    for (int k = 0; k < m_count; ++k)
        m_work[k] = v[m_index[k]];
    std::copy(m_work.begin(), m_work.end(), v);
}

void CPointSort::RotateToStart(double v[], int start)
{
    // Example: n = 5, start = 2 gives v[2], v[3], v[4], v[0], v[1].
    for (int k = 0; k < m_count; ++k)
        m_work[k] = v[(k + start) % m_count];
    std::copy(m_work.begin(), m_work.end(), v);
}
