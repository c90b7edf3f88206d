#pragma once
// Numeric library, first half: vectors and plane geometry over caller-owned arrays.
// No state, no allocation. Failures come back as 0 / false or 1e20.

// --- Vector basics ---------------------------------------------------------------------

// Sum of a[i]*b[i]; 0 when n <= 0.
double DotProduct(const double* a, const double* b, int n);
// The same with the count first; 0 when n < 1.
double DotProductN(int n, const double* a, const double* b);
// Euclidean norm, computed with scaling so that it neither overflows nor underflows.
double VectorNorm(const double* v, int n);
// Square of the Euclidean norm with the same scaling; 0 when n <= 0.
double VectorNormSquared(const double* v, int n);
// Euclidean distance of two n-points (the norm of a - b).
double Distance(const double* a, const double* b, int n);
// Returns the norm of src; dst = src / norm when the norm is above 1e-15, else a copy of src.
// dst may be src.
double Normalize(double* dst, const double* src, int n);
// out = a x b; every input is read first, so out may be a or b.
void CrossProduct(const double* a, const double* b, double* out);
// out = a x b written component by component; out must not be a or b.
void CrossProductNoAlias(const double* a, const double* b, double* out);
// a.x*b.y - a.y*b.x
double Cross2D(const double* a, const double* b);

// --- Lines, segments and circles in the plane ------------------------------------------

// Intersection of the line through (px, py) along (dx, dy) with the line through (qx, qy)
// along (ex, ey): 1 with (x, y) set, or 0 with (x, y) untouched when they are parallel.
int IntersectLines(double px, double py, double dx, double dy, double qx, double qy, double ex,
                   double ey, double& x, double& y);
// The same with 2-D arrays: line P along D, line Q along E.
int IntersectLinesPt(const double* P, const double* D, const double* Q, const double* E,
                     double* out);
// The array form under the name its callers use.
inline int IntersectLines(const double* P, const double* D, const double* Q, const double* E,
                          double* out)
{
    return IntersectLinesPt(P, D, Q, E, out);
}
// Signed position of Q along the line through P with direction D (D need not be unit);
// foot (optional) receives the foot point.
double ProjectOnLine(const double* P, const double* D, const double* Q, double* foot = nullptr);
// Distance of Q from the line through P along D, never negative; foot as above.
double PointLineDistance(const double* P, const double* D, const double* Q,
                         double* foot = nullptr);
// 1 when the closed segments AB and EF meet, else 0 (parallel segments give 0).
int SegmentsIntersect(const double* A, const double* B, const double* E, const double* F);
// Distance from the midpoint of the chord P1P2 to the centre of the circle through the three
// points (not the radius); 1e20 when they are collinear.
double ChordCentreDistance(const double* P1, const double* P2, const double* P3);
// The point on the line from Q towards R at distance r from M (the nearer one ahead of Q
// when both are ahead); Q itself when the line misses that circle.
void PointAtDistanceOnLine(const double* M, double r, const double* Q, const double* R,
                           double* out);

// --- Point sets and space --------------------------------------------------------------

// Probe-radius compensation of the measured point P with surface vector V (changed: its x-y
// part is rescaled so that V is a unit vector with its z kept). Flags: 1 moves x, y against
// V by radius; 2 moves z; 4 then slides the point along the surface onto z = height.
void CompensateProbe(unsigned flags, double radius, double height, const double* P, double* V,
                     double* out);
// Twice the signed area of the triangle of the points i, j, k.
double SignedDoubleArea(const double* x, const double* y, int i, int j, int k);

// Rotates n points by angle (radians) about the origin; the outputs may be the inputs.
void RotatePoints(int n, double angle, const double* x, const double* y, double* xo, double* yo);
// out = (Pi - Pk) x (Pj - Pk); returns its norm.
double TriangleNormal(const double* x, const double* y, const double* z, int i, int j, int k,
                      double* out);
// -D.(Q - P) / (|D| |Q - P| + 1e-10)
double ReverseCosine(const double* P, const double* Q, const double* D, int n);
// Meeting of the ray from P along D with the segment AB; out (optional) gets the point.
int IntersectRaySegment(const double* P, const double* D, const double* A, const double* B,
                        double* out = nullptr);
// Intersection of the line through P along D with the plane N.X = h; false when the line
// runs parallel to the plane (|N.D| < 1e-8).
bool IntersectLinePlane(const double* N, double h, const double* P, const double* D, double* out);
// y = a2 x^2 + a1 x + a0 through three points; 0 when they do not determine one.
int ParabolaThroughPoints(const double* x, const double* y, double& a2, double& a1, double& a0);
// Meeting of the parabola y = a2 x^2 + a1 x + a0 with the line through (x0, y0) along
// (dx, dy), the one nearer (x0, y0); 0 when they do not meet.
int IntersectLineParabola(double a2, double a1, double a0, double x0, double y0, double dx,
                          double dy, double& x, double& y);
// Meeting of the parabola with the circle of radius r about the origin nearest (x0, y0),
// by Newton searches on its upper and lower half; always 1.
int IntersectParabolaCircle(double a2, double a1, double a0, double x0, double y0, double r,
                            double& x, double& y);
// Unit normal (s, -1) / |(s, -1)| of the parabola at x, with s its slope there.
void ParabolaNormal(double a2, double a1, double a0, double x, double& nx, double& ny);
