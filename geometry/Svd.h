#pragma once
// Singular value decomposition (the LINPACK routine dsvdc) and the least-squares plane fit
// of a skewed section.

// x = U S V^T for the n x p matrix x (row pointers; destroyed). s receives min(n + 1, p)
// singular values, e p super-diagonal values (all 0 when every value converged), work n
// doubles of scratch. job: tens digit 0 no U, 1 U with n columns, 2 or more U with
// min(n, p) columns; units digit 0 no V, else the p x p matrix V. With sortFlag the values
// come out in decreasing order (columns of U and V swapped along). Without U, v may be x
// itself: V then ends up in the leading p x p block of x.
// Returns 0 when every value converged, else the 0-based index of the value that did not
// converge within 30 QR steps (the values after it are correct).
int SingularValueDecomposition(double** x, int n, int p, double* s, double* e, double** u,
                               double** v, double* work, int job, int sortFlag);

// Least-squares plane through n points (row pointers to x, y, z): centroid and unit normal
// (never pointing down). 1 on success; 0, with centroid and normal untouched, when n is
// below 3 or the decomposition did not converge.
int FitPlane(int n, const double* const* points, double* centroid, double* normal);
