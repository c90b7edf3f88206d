#pragma once
// Small point-list steps of the section model builders (closed lists, indices
// taken modulo the point count).
#include "geometry/Matrix.h"
#include "geometry/PlaneGeometry.h"

namespace section_steps {

inline int Wrap(int j, int n) { return ((j % n) + n) % n; }

// c(j): small where the profile is tightly curved.
inline double Curvature(const CMatrix& p, int j, int n)
{
    return ChordCentreDistance(p[Wrap(j, n)], p[Wrap(j + 1, n)], p[Wrap(j + 2, n)]);
}

// First index of the strict minimum of c(j) over count points from start.
inline int TightestPoint(const CMatrix& p, int start, int count, int n)
{
    double best = 1e20;
    int found = Wrap(start, n);
    for (int k = 0; k < count; ++k) {
        const int j = Wrap(start + k, n);
        const double c = Curvature(p, j, n);
        if (c < best) {
            best = c;
            found = j;
        }
    }
    return found;
}

// Unit vector of (x, y); (0, 0) for a zero vector.
inline void Unit(double* out, double x, double y)
{
    const double v[2] = {x, y};
    if (Normalize(out, v, 2) == 0.0)
        out[0] = out[1] = 0.0;
}

}  // namespace section_steps
