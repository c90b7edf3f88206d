#pragma once
// The free-form curve of the system: a plane B-spline curve (curve type 1).
// Every nominal and measured profile, mean camber line and tolerance envelope is
// one. A curve is fitted through points, built as a mean camber line, or read
// back from its stored record in the math file.
//
// Stored record (little-endian, packed): int16 version (1, or 1001 with weights),
// double reference parameter, int16 control-point count, order, knot count,
// periodic flag, polynomial flag, double t0, t1, min x, min y, max x, max y, the
// knots, the control points (x, y, z each), and the weights with version 1001.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "geometry/Curve.h"
#include "geometry/DumpRecord.h"

class CBinaryReader;
class COdrSpline;

class CNurbCurve : public CCurve {
public:
    // Highest order a curve may have: bounds the basis work tables (every curve
    // the system builds has order 4).
    static constexpr int kMaxOrder = 16;

    // Reads one stored record; the curve is valid only when the whole record was
    // read and makes sense (counts, order, knot count = ncp + order, knots
    // non-decreasing, all of it within the bytes left). units: 1 inch, 0 mm.
    CNurbCurve(CBinaryReader& archive, uint8_t units);

    // Cubic interpolation through n points (x, y), with an optional third value per
    // point carried into the weights. filter cleans the lists in place first with
    // the given spacing (0 or less: the default of the unit; a positive one is in
    // inch). kept, when given, receives a record per input point used. A square
    // index (the last point before a squared-off end; below 1: none) splits the
    // points there and fills the gap with generated square-end points. tension is
    // accepted and has no effect.
    CNurbCurve(int n, double* x, double* y, double* values, uint8_t units, int closed, int tension,
               int filter, double spacing, std::vector<DumpRecord>* kept, int firstSquare,
               int secondSquare, double squareGap, int trace);

    ~CNurbCurve() override;

    // --- Mean camber line (NurbCurveCamber.cpp) ----------------------------------------
    // The open curve midway between two sides, through the centres of circles
    // inscribed between them, extended into the edges by centres found inside the
    // edge curves. n counts all points: up to 20 in each edge, n - 40 on the body.
    // flags bit 0 (LE) and bit 1 (TE) end the edge's centres at its reference point.
    // Edge curves may be null, arcs (their centre), point circles (nothing) or any
    // other kind. No curve is owned. The caller tests IsValid.
    CNurbCurve(int n, CCurve* sideA, CCurve* sideB, CCurve* leCurve, CCurve* teCurve, int flags);
    // The same for a closed profile with its LE in the first half of its parameter
    // range and its TE in the second: cut 3 x leSize from the LE point and
    // 4 x teSize from the TE point into LE, side A, TE and side B windows.
    CNurbCurve(int n, double tLE, double tTE, double leSize, double teSize, CCurve* profile,
               int flags);
    // Builds the mean camber line into this curve; on failure it stays invalid and
    // the trace log has one level-0 line saying why.
    void MeanCamber(int n, CCurve* sideA, CCurve* sideB, CCurve* leCurve, CCurve* teCurve,
                    int flags);
    // --- end of the mean camber line --------------------------------------------------

    // With ncp and order set: sizes the knots, the control points and (when asked)
    // the weights, sets the derived counts, the stored-size base, valid := 1 and the
    // bounds to not computed. False when the counts cannot be held (order outside
    // 1 .. kMaxOrder, fewer control points than the order, or more knots than the
    // 16-bit fields of the stored record can count).
    bool Allocate(bool withWeights);

    // Knot span of t (The NURBS Book A2.1, widened at the end: every t at or beyond
    // the end knot gives the last span of non-zero length; t below the first
    // parameter gives the span degree).
    int FindSpan(double t) const;
    // Non-zero basis functions of the span and their derivatives up to order k
    // (The NURBS Book A2.3): ders[j][i] is derivative j of basis i. Rows above the
    // degree are zero. k must be below kMaxOrder.
    void BasisDerivatives(int span, double t, int k, double ders[][kMaxOrder]) const;
    void ComputeBounds() const;
    // 10-point Gauss-Legendre integral over [a, b] of integrand 0 (y^2 x'),
    // 1 (x^2 y'), 2 (x y' - y x') or 3 (the speed).
    double Integrate(int integrand, double a, double b) const;
    // Integrands 2, 0 and 1 at once (area, then the two moments), from one
    // evaluation per node: each sum the very one Integrate gives.
    void IntegrateMoments(double a, double b, double* sums) const;
    // Length of the first derivative at t.
    double GetSpeed(double t) const;

    // Read access to the representation.
    int GetControlPointCount() const { return m_ncp; }
    int GetOrder() const { return m_order; }
    int GetKnotCount() const { return m_knotCount; }
    const std::vector<double>& GetKnots() const { return m_knots; }
    // Row i of the control points: x, y, z.
    const double* GetControlPoint(int i) const { return &m_control[3 * static_cast<size_t>(i)]; }
    // Empty when the curve holds no weights.
    const std::vector<double>& GetWeights() const { return m_weights; }
    int GetPeriodicFlag() const { return m_periodic; }
    int GetPolynomialFlag() const { return m_polynomial; }

    // --- CCurve ---------------------------------------------------------------------
    int GetType() const override { return kNurbs; }
    int Evaluate(double* point, double t, double* d1, double* d2) const override;
    int IsValid() const override { return m_valid; }
    // Four bytes more than Write emits, as the math file has always counted it.
    int GetStoredSize() const override { return m_storedSizeBase + 10; }
    void Write(CBinaryWriter& file) const override;
    void GetBounds(double* min, double* max) const override;
    double GetStartParam() const override { return m_t0; }
    double GetEndParam() const override { return m_t1; }
    void SetStartParam(double t) override { m_t0 = t; }
    void SetEndParam(double t) override { m_t1 = t; }
    double GetArcLength(double a, double b) const override;
    // IGES parameter data of entity 126; returns the number of lines written.
    int WriteIges(int linesBefore, int directoryLine, double z, CTextFile& file,
                  const CTransform* frame = nullptr) const override;
    double GetSampledLength(int n, double a, double b) const override;
    void GetPointAtLength(double* t, double length, double* point, int n) const override;
    double GetParamAtLength(double length, double start, int* span) const override;
    // Centroid (x, y) of the region enclosed by the curve over [a, b], in either
    // direction of traversal. The customer "QOT" keeps its own form of the result.
    double* GetCentroid(double* out, double a, double b) const override;
    double GetArea(double a, double b) const override;
    double GetCentroidAndArea(double* out, double a, double b) const override;
    // From the control polygon: the derivative over a span lies in the hull of
    // its differences of control points, so their keeping one side of D is proof.
    bool CrossesLineOnce(const double* D, double a, double b, double& size) const override;
    // From the same differences of control points.
    bool GetTangentSpread(double a, double b, TangentSpread& spread) const override;

    // The IGES entity 126 parameter text before it is cut into lines.
    std::string IgesText(double z, const CTransform* frame = nullptr) const;

private:
    // Takes the knots and control points of an interpolating spline (order 4);
    // the third per-point value, when the spline has one, becomes the weights.
    // Used by the point fit and by the mean camber line.
    bool SetFromSpline(const COdrSpline& spline, int periodic);
    // Sum of the integrals of one integrand over the knot spans that [a, b] covers.
    double IntegratePiecewise(int integrand, double a, double b) const;
    // IntegrateMoments over the knot spans that [a, b] covers, summed as IntegratePiecewise sums.
    void IntegrateMomentsPiecewise(double a, double b, double* sums) const;
    void ReadRecord(CBinaryReader& archive);
    // Point and derivatives up to k (S[q], x and y) from the basis of any degree;
    // base is the first control point of the span.
    void SumSpan(const double* base, int span, double t, int k, double S[3][2]) const;
    // The spans holding a and b, for the control-polygon arguments over [a, b];
    // false when the curve is rational or transformed or [a, b] lies outside it.
    bool HullSpans(double a, double b, int& first, int& last) const;
    // FindSpan, first trying the span of the last evaluation and the one after.
    int SpanOf(double t) const;
    // Tables that speed up evaluation, made from the knots and control points.
    struct SpanTables;
    // The tables, made on first use: the first evaluation after the curve's
    // representation is complete builds them. Safe for concurrent evaluations
    // of one curve (one of two racing builds is kept).
    const SpanTables& GetSpanTables() const;
    // Drops the tables; every change of knots or control points calls it.
    void ResetSpanTables();
    // The polynomial table of a cubic curve (see SpanTables).
    std::vector<double> CubicPolynomials() const;

    int m_lastIndex = 0;  // ncp - 1
    int m_degree = 0;     // order - 1
    int m_valid = 0;
    int m_ncp = 0;
    int m_order = 0;
    int m_knotCount = 0;
    int m_periodic = 0;
    int m_polynomial = 1;
    int m_storedSizeBase = 0;
    std::vector<double> m_knots;
    std::vector<double> m_control;  // ncp rows of x, y, z
    std::vector<double> m_weights;  // empty, or ncp values
    double m_t0 = 0.0;
    double m_t1 = 0.0;
    mutable double m_min[2] = {1.0, 1.0};
    mutable double m_max[2] = {0.0, 0.0};
    // Span of the last evaluation: a hint only, checked against the knots before
    // use. Atomic so that evaluating one curve stays a read-only affair.
    mutable std::atomic<int> m_spanHint {-1};
    // Null until GetSpanTables builds them; owned.
    mutable std::atomic<SpanTables*> m_tables {nullptr};
};
