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
