#pragma once
// Numeric library, second half: small solvers, compensated sums and line fits.
// Row-pointer matrices are arrays of row pointers (as CMatrix::GetRowPointers gives).

class CMatrix;

// The plane rotation of the BLAS routine drotg: on return a = r, b = z, and c, s set.
void GivensRotation(double& a, double& b, double& c, double& s);

// In place LU factors of the tridiagonal matrix (diagonal d[n], super-diagonal u[n-1],
// sub-diagonal l[n-1]): l[i] = l[i] / d[i], d[i+1] -= l[i] * u[i].
void TridiagonalFactor(int n, const double* u, double* d, double* l);
// Solves with the factors of TridiagonalFactor; rhs and x may be the same array.
void TridiagonalSolve(int n, const double* u, const double* d, const double* l, const double* rhs,
                      double* x);

// Factors the symmetric matrix A (lower triangle only) and solves A x = b, x into b.
// 1 (b unchanged) when a pivot is exactly zero, else 0.
int SolveLDLT(int n, double** A, double* b);
// A = L D L^T in place: L (unit diagonal implied) below the diagonal, D on it.
// 1 when a pivot is exactly zero, else 0.
int FactorLDLT(int n, double** A);
// b[i] -= sum over j < i of L[i][j] b[j] (unit lower triangle).
void ForwardSubstitute(int n, double* const* L, double* b);
// b[k] -= sum over i > k of L[i][k] b[i] (transposed unit lower triangle).
void BackSubstitute(int n, double* const* L, double* b);
// Copies n (n + 1) / 2 doubles from the packed block at src[0] to the block at dst[0].
void CopyPackedLower(int n, const double* const* src, double** dst);
// out[i] = sum over j of M[i][j] x[j].
void MatrixTimesVector(int rows, int cols, const double* const* M, const double* x, double* out);

// Column means of n rows of dim values, weighted by w when given, with compensated sums.
// n below 1 gives zeros.
void WeightedMean(int n, int dim, const double* const* P, double* out, const double* w = nullptr);
// The same with required weights; returns the sum of the weights.
double WeightedMeanSum(int n, int dim, const double* const* P, const double* w, double* out);
// P[j][i] -= v[i] for every row j, skipping components where v[i] = 0.
void SubtractFromRows(int n, int dim, const double* v, double** P);
// P[j][i] += v[i] for every row j, skipping components where v[i] = 0.
void AddToRows(int n, int dim, const double* v, double** P);
void ZeroVector(int n, double* v);

// Centroid and angle (radians, -pi/2 .. pi/2) of the regression line of y on x;
// false with fewer than 2 points or when the x values do not spread (the centroid is still
// written when there are 2 points or more).
bool FitLineAngle(const CMatrix& points, double* centroid, double& angle);
// Centroid and principal-axis direction (radians, 0 .. 2 pi) of the points; angle comes in
// as a reference direction: an axis more than pi away from it is turned round.
// false with fewer than 2 points or no distinct axis.
bool PrincipalAxisAngle(const CMatrix& points, double* centroid, double& angle);

// The last index k in start-1 .. start+count-1 with a[k] <= value, a ascending.
int FindInterval(double value, const double* a, int count, int start);
// Stable insertion sort of the keys ascending; each row of three doubles moves with its key.
void SortByKey(int n, double* key, double** rows);
// Clamps the ends to [lo, hi] and pools falling values into running means.
void MakeMonotone(int n, double* v, double lo, double hi);
// One real root of (x - f)^3 - 3 Q (x - f) + 2 R = 0 (see the source); status -1 when
// there is none to take, else 0.
double SolveCubic(double a, double b, double c, int& status);
