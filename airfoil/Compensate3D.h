#pragma once
// CCompensate3D: probe-radius compensation of one measured section.
//
// A measuring machine reports the centre of its spherical probe, not the point
// where it touched the part. This object turns the raw points of one section
// (probe centres with their height z) into points on the measured surface and
// builds what section preparation takes back: the compensated measured profile,
// the measured LE and TE points with their parameters on it, and a measured
// mean camber line. It leans on the nominal section: the nominal profile offset
// by the probe radius (the probe-centre curve) is where the probe centre runs on
// a perfect part; the measured points are split into four zones (0 side A,
// 1 side B, 2 LE, 3 TE), each zone is fitted onto the probe-centre curve, and
// every point is then moved against its surface normal by the radius. Where the
// nominal normals leave the section plane (their z part k), the move is
// three-dimensional and each point is also slid onto the section plane.
//
// One object serves one section once: construct, SetInput, SetEdges,
// SetPoints, Calculate, then read GetResults, GetMeasuredMcl and
// TakeResultProfile.
//
// Ownership: the object owns its point matrices, the probe-centre curve, the
// zone curves, the fits and the result profile until the caller takes it. The
// section, the flavor, the nominal curves and the three record arrays are
// borrowed. The measured camber line goes to the caller through
// GetMeasuredMcl.
//
// Unset values: every point index (zones, extremes, break indices) is -1 when
// none, every curve parameter -1, every point and real -1e20 until computed.
// A zone's last index may exceed the point count by a wrap; indices are taken
// modulo the count.
#include <array>
#include <memory>
#include <vector>

#include "airfoil/MapRecord.h"
#include "geometry/CompRecord.h"
#include "geometry/DumpRecord.h"
#include "geometry/Matrix.h"

class CBestFit;
class CCurve;
class CFlavorFile;
class CNurbCurve;
class CSection;

class CCompensate3D {
public:
    // Zone numbers: the point regions of the section.
    enum Zone { kZoneSideA = 0, kZoneSideB = 1, kZoneLE = 2, kZoneTE = 3 };
    // Samples of the nominal profile that make the probe-centre curve.
    static constexpr int kCentreSamples = 240;

    // Stores the values; the point, compensated-point and vector matrices hold
    // pointCount zeroed rows of three.
    CCompensate3D(int pointCount, double probeRadius, double z, int noseType, int tailType,
                  bool hasVectors);
    ~CCompensate3D();
    CCompensate3D(const CCompensate3D&) = delete;
    CCompensate3D& operator=(const CCompensate3D&) = delete;

    // The borrowed inputs. compRecords is null when the section keeps no display
    // records. Sizes the nominal parameter and k arrays by the section's
    // nominal point count.
    void SetInput(std::vector<CompRecord>* compRecords, std::vector<MapRecord>* mapRecords,
                  std::vector<DumpRecord>* dumpRecords, CSection* section,
                  const CFlavorFile* flavor, const CCurve* profile, const CCurve* nominalMcl);
    // Nominal edge parameters on the nominal profile, the caller's LE and TE
    // points (copied), the edge search distances and the PARTIAL break indices.
    void SetEdges(double leParam, double teParam, const double* lePoint, const double* tePoint,
                  double leSearchDistance, double teSearchDistance, int leBreakIndex,
                  int teBreakIndex);
    // Row k of the points = (x, y, z)[k], row k of the vectors = (i, j, 0)[k]; a
    // null i or j array gives 0.
    void SetPoints(const double* x, const double* y, const double* z, const double* i,
                   const double* j);

    // The whole compensation in its fixed order; the number of points kept, 0 on
    // any failure (never negative). After a failure neither the compensated
    // profile nor the camber line is handed out.
    int Calculate();

    // LE and TE parameters on the compensated profile and the LE and TE points;
    // after a failure, the values reached so far.
    void GetResults(double& leParam, double& teParam, double* lePoint, double* tePoint) const;
    // The measured mean camber line; the caller owns it. Null after a failure
    // and after the first call.
    std::unique_ptr<CNurbCurve> GetMeasuredMcl();
    // The compensated measured profile; the caller owns it afterwards.
    std::unique_ptr<CCurve> TakeResultProfile();

    // Re-orders the points by their signed position along the line from the
    // first point towards the last one; nothing with fewer than 3 points.
    // Always 0.
    static int SortAlongChord(double* x, double* y, int count);

    // --- The steps, in the order Calculate runs them -----------------------------------

    // Before step 1: the nominal LE and TE points and their distance. False
    // without a nominal profile or with an edge parameter of -1.
    bool EvaluateNominalEdges();
    // Step 1: the probe-centre curve, the nominal points' parameters on it and
    // their k values, the direction flag, the camber-line end rays and the edge
    // points on the probe-centre curve.
    bool BuildCentreCurve();
    // Step 2: the section's raw measured profile.
    void FitRawProfile();
    // Step 3: zones 2 and 3, their inner parts and the extreme points. Always true.
    bool FindEdgeZones();
    // Step 4: the fits of zones 2 and 3 and of the sides onto the probe-centre
    // curve. False when the two edge zones overlap.
    bool FitEdgeZones();
    // Step 5: the side zones and the four zone curves.
    bool BuildZoneCurves();
    // Step 6 (sections whose normals leave the plane): edge-zone curves rebuilt
    // from points slid onto the section plane.
    bool RecompensateEdgeZone(int zone);
    // Step 7: every point of every zone moved by the probe radius.
    bool CompensateZones();
    bool CompensateZone(int zone);
    // Step 8: compensated points on the rounded corners of a SQUARE end dropped.
    void RemoveSquareCorners(int zone);
    // Step 9: the compensated measured profile; false when it is not valid.
    bool FitResultProfile();
    // The first corner of a SQUARE end's face whose two corners are neighbours among
    // the kept points x, y (the step between them runs along the face, the steps
    // before and after along the sides); -1 when the face is measured or not found.
    int OpenFaceCorner(int zone, const std::vector<double>& x, const std::vector<double>& y) const;
    // Puts the generated legs and face between the corner and the next point; the
    // generated coordinates are added to `generated`, and smallestStep is lowered to
    // the closest step between them. Returns the points inserted.
    int InsertSquareFace(int corner, std::vector<double>& x, std::vector<double>& y,
                         std::vector<std::array<double, 2>>& generated, double& smallestStep) const;
    // A SQUARE end whose face was measured: the kept points between the last side
    // point before the face and the first one after it (positions in the kept list,
    // taken modulo its size) give way to a generated squared-off end between them.
    struct SquareFace {
        int before = -1;
        int after = -1;
        std::vector<int> replaced;                      // positions from before + 1 to after - 1
        std::array<double, 2> beforePoint = {0.0, 0.0};  // the points at before and after
        std::array<double, 2> afterPoint = {0.0, 0.0};
        std::vector<std::array<double, 2>> replacedPoints;  // the points at the replaced positions
        std::vector<std::array<double, 2>> generated;  // leg start, 19 points, leg start
        double smallestStep = 1e20;                     // closest step between generated points
    };
    // The face of a SQUARE end measured with at least 3 kept points whose surface
    // (the vector row rows[i] of point i was compensated along) runs along the
    // nominal face: the face the line through them, its corners where the sides
    // meet that line, and the end generated over them as the nominal profile's is.
    // False when the end has no such face, its points lie on no line (within a
    // hundredth of their extent) or its corners cannot be found.
    bool MeasuredSquareFace(int zone, const std::vector<double>& x, const std::vector<double>& y,
                            const std::vector<int>& rows, SquareFace& face) const;
    // The kept points x, y with each face's replaced points taken out and its
    // generated points put after its before point; the generated points are added to
    // `generated` and smallestStep lowered to their closest step. The edge zones'
    // indices and the cut indices (1 and above) move with their points.
    void ReplaceSquareFaces(const std::vector<SquareFace>& faces, std::vector<double>& x, std::vector<double>& y,
                            std::vector<std::array<double, 2>>& generated, double& smallestStep, int& leSplit,
                            int& teSplit);
    static void SortEdgeRun(double* x, double* y, int count, const double* direction);
    // Step 10: the measured mean camber line and the final edge points.
    bool BuildMeasuredMcl();

    // k at parameter t of the probe-centre curve, interpolated between the
    // nominal points by their parameters on it; 0 where no pair brackets t.
    double GetKValue(double t) const;

    // The 240 parameters at which step 1 samples a nominal profile running from
    // 0 to period, dense around both edges. False (t left empty) when the edge
    // parameters leave no room for the pattern: P/24 < LE, LE + P/12 < TE and
    // TE + P/24 < P must hold.
    static bool CentreSampleParams(double leParam, double teParam, double period,
                                   std::vector<double>& t);

    // --- Read-only views of the working state -----------------------------------------
    int GetPointCount() const { return m_pointCount; }
    bool IsReversed() const { return m_reversed; }
    bool Is3D() const { return m_is3D; }
    const CCurve* GetCentreCurve() const { return m_centreCurve.get(); }
    const std::vector<double>& GetNomParams() const { return m_nomParams; }
    const std::vector<double>& GetNomK() const { return m_nomK; }
    int GetZoneFirst(int zone) const { return m_zoneFirst[zone]; }
    int GetZoneLast(int zone) const { return m_zoneLast[zone]; }
    int GetZoneInnerFirst(int zone) const { return m_zoneInnerFirst[zone]; }
    int GetZoneInnerLast(int zone) const { return m_zoneInnerLast[zone]; }
    int GetLeExtreme() const { return m_leExtreme; }
    int GetTeExtreme() const { return m_teExtreme; }
    const double* GetLeCentrePoint() const { return m_leCentrePoint; }
    const double* GetTeCentrePoint() const { return m_teCentrePoint; }
    double GetLeCentreStart() const { return m_leCentreStart; }
    double GetTeCentreStart() const { return m_teCentreStart; }
    const double* GetLeRayPoint() const { return m_leRayPoint; }
    const double* GetTeRayPoint() const { return m_teRayPoint; }
    const double* GetLeRayDir() const { return m_leRayDir; }
    const double* GetTeRayDir() const { return m_teRayDir; }
    // Null while the fit is not made.
    const CBestFit* GetLeFit() const { return m_leFit.get(); }
    const CBestFit* GetTeFit() const { return m_teFit.get(); }
    const CBestFit* GetSideFit() const { return m_sideFit.get(); }
    const CMatrix& GetPoints() const { return m_points; }

private:
    // The steps of Calculate; 0 at the first failure.
    int RunSteps();
    // A fit of the given points onto the probe-centre curve, each point's
    // partner the curve point closest to it moved by shift (null: unmoved); q is
    // the reference distance the fit loops share.
    std::unique_ptr<CBestFit> FitZoneOnCentreCurve(const std::vector<int>& indices,
                                                   const double* shift, double& q) const;
    // Item 4 of step 3 for one end and item 5 for its zone.
    void FindEdgeZone(int zone, const double* rayPoint, const double* rayDir, double bestS,
                      int endType, double searchDistance, double a, int& extreme);

    bool m_hasVectors = false;
    bool m_reversed = false;  // nominal points run against the probe-centre curve
    bool m_is3D = false;      // some nominal k has magnitude above 0.0001
    int m_pointCount = 0;
    int m_nomPointCount = 0;
    std::array<int, 4> m_zoneFirst = {-1, -1, -1, -1};
    int m_leExtreme = -1;
    int m_teExtreme = -1;
    std::array<int, 4> m_zoneLast = {-1, -1, -1, -1};
    std::array<int, 4> m_zoneInnerFirst = {-1, -1, -1, -1};
    std::array<int, 4> m_zoneInnerLast = {-1, -1, -1, -1};
    int m_leBreakIndex = -1;
    int m_teBreakIndex = -1;
    const CCurve* m_profile = nullptr;  // borrowed
    const CCurve* m_nomMcl = nullptr;   // borrowed
    std::unique_ptr<CNurbCurve> m_meaMcl;
    std::unique_ptr<CCurve> m_centreCurve;
    std::unique_ptr<CCurve> m_resultProfile;
    std::unique_ptr<CCurve> m_leZoneCurve;
    std::unique_ptr<CCurve> m_teZoneCurve;
    std::unique_ptr<CCurve> m_zone0Curve;
    std::unique_ptr<CCurve> m_zone1Curve;
    CMatrix m_points;       // n x 3: x, y, z as handed in
    CMatrix m_compensated;  // n x 3; a row with x = -1e20 is removed
    CMatrix m_vectors;      // n x 3: nx, ny, k per point
    std::unique_ptr<CMatrix> m_leSamples;
    std::unique_ptr<CMatrix> m_teSamples;
    const CFlavorFile* m_flavor = nullptr;  // borrowed
    double m_probeRadius = 0.0;
    double m_z = 0.0;
    double m_leSearchDistance = 0.0;  // also the LE edge size
    double m_teSearchDistance = 0.0;
    double m_leCentrePoint[2] = {-1e20, -1e20};
    double m_teCentrePoint[2] = {-1e20, -1e20};
    double m_nomLePoint[2] = {-1e20, -1e20};
    double m_nomTePoint[2] = {-1e20, -1e20};
    double m_lePoint[2] = {-1e20, -1e20};
    double m_tePoint[2] = {-1e20, -1e20};
    double m_edgeDistance = -1e20;
    std::vector<double> m_nomParams;
    std::vector<double> m_nomK;
    int m_noseType = 0;
    int m_tailType = 0;
    CSection* m_section = nullptr;                       // borrowed
    std::vector<CompRecord>* m_compRecords = nullptr;    // borrowed; null: none kept
    std::vector<MapRecord>* m_mapRecords = nullptr;      // borrowed
    std::vector<DumpRecord>* m_dumpRecords = nullptr;    // borrowed
    std::unique_ptr<CBestFit> m_leFit;
    std::unique_ptr<CBestFit> m_teFit;
    std::unique_ptr<CBestFit> m_sideFit;
    double m_leParam = -1.0;
    double m_teParam = -1.0;
    double m_leResultParam = -1.0;
    double m_teResultParam = -1.0;
    double m_leCentreStart = -1.0;
    double m_teCentreStart = -1.0;
    double m_leRayDir[2] = {-1e20, -1e20};
    double m_teRayDir[2] = {-1e20, -1e20};
    double m_leRayPoint[2] = {-1e20, -1e20};
    double m_teRayPoint[2] = {-1e20, -1e20};
    bool m_hasLeRay = false;
    bool m_hasTeRay = false;
};
