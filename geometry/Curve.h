#pragma once
// Abstract parametric plane curve: the interface every geometric computation
// of the system works through (profiles, edge arcs, mean camber lines,
// tolerance envelopes, best fits).
//
// Conventions shared by every operation:
// - A parameter range given as a = b = 0 means [GetStartParam, GetEndParam];
//   any other pair, also one with a single zero, is used as it stands.
// - A curve whose period is above 0 is closed: its parameter may be moved by
//   whole periods.
// - Points and vectors are pairs of doubles (x, y). Outputs are pointers; an
//   output marked optional may be null and is then not written.
// - Evaluate returns transformed results: the point by the full mapping of the
//   curve's transform, the derivatives by its rotation only.
// - Bounding boxes are cached; a box counts as not computed while max < min
//   (constructors set min (1, 1), max (0, 0)).
// - Failures are results (0, false, a distance plus 10000, -1 or -1e20); no
//   operation throws.
#include <cstdint>
#include <vector>

class CTransform;
class CBinaryWriter;
class CTextFile;

class CCurve;

// The sample points of a closest-point search: kept by a caller that searches
// one curve over one range with one sample count again and again while the
// curve stays as it is, so that the points are evaluated once. A search with
// another curve, range or count refills it.
struct CurveSamples {
    const CCurve* curve = nullptr;
    double a = 0.0;
    double b = 0.0;
    int n = 0;
    std::vector<double> x, y;  // the sample points
    std::vector<double> distances;  // scratch: squared distances to the last query
    double maxGap = -1.0;           // the largest distance of neighbouring samples
};

// The directions a curve's tangent keeps over a range: every one lies within
// the arc of angles [ref + lo, ref + hi] (radians, lo <= 0 <= hi, hi - lo below
// a half turn); size bounds |x| + |y| of every point of the curve there.
struct TangentSpread {
    double ref = 0.0;
    double lo = 0.0;
    double hi = 0.0;
    double size = 0.0;
};

class CCurve {
public:
    // Type codes returned by GetType.
    enum {
        kNurbs = 1,        // CNurbCurve
        kArc = 2,          // CCircle with a positive radius
        kPointCircle = 3,  // CCircle of radius 0
        kWindow = 4,       // CSubCurve
        kLine = 5,         // CLine
        kChain = 6         // CConcatCurve
    };

    CCurve();
    CCurve(const CCurve&) = delete;
    CCurve& operator=(const CCurve&) = delete;
    // The transform is not owned and is not released.
    virtual ~CCurve();

    // --- The interface, in the order of the virtual table ---------------------------

    virtual int GetType() const = 0;
    // Point at t, with optional first and second derivatives; non-zero on success.
    virtual int Evaluate(double* point, double t, double* d1, double* d2) const = 0;
    virtual int IsValid() const = 0;
    // Bytes of the stored record; 0 when the kind has none.
    virtual int GetStoredSize() const = 0;
    // Appends the stored record (nothing for kinds without one).
    virtual void Write(CBinaryWriter& file) const = 0;
    // Cached 2-D bounding box, computed on first use.
    virtual void GetBounds(double* min, double* max) const = 0;
    virtual double GetStartParam() const = 0;
    virtual double GetEndParam() const = 0;
    virtual void SetStartParam(double t) = 0;
    virtual void SetEndParam(double t) = 0;
    // Arc length over [a, b]; 0 for kinds without one.
    virtual double GetArcLength(double a, double b) const;
    virtual void SetRefParam(double t);
    // Point where the tangent is perpendicular to v. Mode 1 stores the result as
    // the reference parameter; mode -1 widens the range of a closed curve.
    virtual int FindExtremePoint(const double* v, double* t, double* point, double a, double b,
                                 int mode, bool fallback);
    // Point where the tangent has direction v (same sense); the trace flag writes
    // the search's progress to the trace log.
    virtual int MatchTan(const double* v, double* t, double* point, double a, double b,
                         bool trace) const;
    // Point farthest along v over the whole of [a, b]; refuses arcs.
    virtual int SearchExtremePoint(const double* v, double* t, double* point, double a, double b,
                                   bool fallback);
    // IGES parameter data of the curve; the number of parameter lines written. The
    // curve lies at height z of its plane; with a frame, mapped back out of it
    // (CTransform::InverseTransform), as the section's points are.
    virtual int WriteIges(int linesBefore, int directoryLine, double z, CTextFile& file,
                          const CTransform* frame = nullptr) const;
    // Length of the polyline through n samples over [a, b].
    virtual double GetSampledLength(int n, double a, double b) const;
    // Moves *t forward by the given polyline length and gives the point there.
    virtual void GetPointAtLength(double* t, double length, double* point, int n) const;
    virtual double GetParamAtLength(double length, double start, int* span) const;
    // Centroid of the area over [a, b], written to out; returns out.
    virtual double* GetCentroid(double* out, double a, double b) const;
    // Integral of x y' - y x' over [a, b] (twice the signed area).
    virtual double GetArea(double a, double b) const;
    // GetCentroid into out and GetArea returned, the same values, taken together
    // where the curve integrates both in one pass.
    virtual double GetCentroidAndArea(double* out, double a, double b) const;
    // True when the curve's tangent provably keeps one side of direction D over
    // [a, b] (a <= b), so that the curve crosses any line along D at most once
    // there; size then bounds |x| + |y| of every point of the curve over [a, b].
    // False when that is not known (the default): searches then take no
    // shortcut that relies on it.
    virtual bool CrossesLineOnce(const double* D, double a, double b, double& size) const;
    // The arc of tangent directions over [a, b] (a <= b), for callers that test
    // many line directions against one range: true when it is known, and then
    // every D well clear of the arc's normals is one that CrossesLineOnce
    // accepts with the same size. False (the default) when not known.
    virtual bool GetTangentSpread(double a, double b, TangentSpread& spread) const;

    // --- Plain members ----------------------------------------------------------------

    // The holder keeps the transform alive while the curve uses it; null removes it.
    void SetTransform(const CTransform* transform) { m_transform = transform; }
    const CTransform* GetTransform() const { return m_transform; }
    void SetUnits(uint8_t units) { m_units = units; }
    uint8_t GetUnits() const { return m_units; }
    double GetRefParam() const { return m_refParam; }
    double GetPeriod() const { return m_period; }

    // --- Generic searches, through the interface only ---------------------------------

    // Closest point of the curve to P over [a, b], sampled with n points and refined.
    // A negative n with a t inside the range starts from t without sampling.
    // Q, t and d1 are optional outputs; returns |P - Q|.
    double ClosestPoint(const double* P, double* Q, double* t, double* d1, double a, double b,
                        int n) const;
    // The same, taking its samples from (or first putting them into) samples.
    double ClosestPoint(const double* P, double* Q, double* t, double* d1, double a, double b,
                        int n, CurveSamples* samples) const;
    // Closest point whose normal (C'y, -C'x) faces v; the distance plus 10000 when
    // the search failed (callers test against 1000).
    double ClosestPointFacing(const double* P, const double* v, double* Q, double* t, double* d1,
                              double a, double b, int n, int tangentCorrection) const;
    // Crossing of the line through P along D with the curve; 1 found, 0 none.
    // The distance output is 10000 when nothing was found.
    int IntersectLine(const double* P, const double* D, double* point, double a, double b,
                      double* t, double* distance, bool forward, bool useStart) const;
    // Where the curve crosses the circle of radius r about P; 1 when found within 1e-6.
    int PointAtDistance(const double* P, double r, double* point, double a, double b, double* t,
                        double* d1) const;
    // Parameter in [a, b] whose point lies at chord length L from C(a).
    bool PointAtChord(double L, double a, double b, double* point, double* t) const;
    // Largest distance from this curve to B along this curve's normals.
    double MaxNormalDistance(const CCurve* B, double* point, int mode, double* t, double a,
                             double b, double c, double d) const;
    // Writes the curve to the trace log as n segments (drawing records 8 and 9).
    void Trace(int n, double a, double b) const;

    // --- Inscribed-circle centres inside an edge window (InscribedCircle.cpp) ------------

    // Up to n centres of circles inscribed between the two stretches of this curve
    // either side of its edge point, into x and y (n doubles each): the edge point is
    // the reference point when endFlag is set and one is stored, else the point
    // farthest across the chord. Marches from the start, and from the end when that
    // gives more than the first march's fewer than n / 2. Returns the count; 0 for
    // arcs, an invalid curve, missing arrays or n < 1.
    int CamberPoints(int n, double* x, double* y, int endFlag);

protected:
    // Maps an evaluation through the curve's transform: the point fully, the
    // derivatives by the rotation only. Any pointer may be null.
    void ApplyTransform(double* point, double* d1, double* d2) const
    {
        if (m_transform)
            MapByTransform(*m_transform, point, d1, d2);
    }
    // Maps by an explicit transform (used by windows for their own one).
    static void MapByTransform(const CTransform& transform, double* point, double* d1, double* d2);
    // True once a cached box has been computed.
    static bool BoundsComputed(const double* min, const double* max)
    {
        return !(max[0] < min[0] || max[1] < min[1]);
    }
    // Copies a cached box out.
    static void CopyBounds(const double* boxMin, const double* boxMax, double* min, double* max);
    // Writes a cached box as it stands: never computed reads min (1, 1), max (0, 0).
    static void WriteBounds(CBinaryWriter& file, const double* min, const double* max);
    // Replaces a = b = 0 by the curve's own range.
    void WholeRange(double& a, double& b) const;
    // Widens a range by period / 8 at both ends on a closed curve that is not a window.
    bool WidenClosed(double& a, double& b) const;
    // Moves t by one period into [start, end) on a closed curve that is not a window.
    void WrapClosed(double& t) const;

    uint8_t m_units = 0;
    double m_period = -1.0;
    double m_refParam = -1.0;
    const CTransform* m_transform = nullptr;
};
