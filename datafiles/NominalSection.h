#pragma once
// One section of a nominal file with its curve model: the closed NURBS profile
// through the nominal points, the leading- and trailing-edge points, the four
// parameter windows (side A, side B, LE zone, TE zone), the mean camber line and
// the maximum thickness. The nominal-file reader fills the input fields and calls
// one of the two builders; the math-file writer stores the result.
//
// Fields are public: the reader sets the input fields, the editor and the
// math-file writer read them back.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "geometry/Curve.h"
#include "geometry/Transform.h"

class CMatrix;

class CNominalSection {
public:
    // Profile window order.
    enum { kSideA = 0, kSideB = 1, kLeWindow = 2, kTeWindow = 3 };
    // End types of nose and tail.
    enum { kRoundEnd = 0, kSquareEnd = 1, kPartialEnd = 2 };

    CNominalSection();
    ~CNominalSection();
    CNominalSection(const CNominalSection&) = delete;
    CNominalSection& operator=(const CNominalSection&) = delete;
    // Moving keeps the curves where they are, so the windows still see the profile.
    CNominalSection(CNominalSection&&) noexcept;
    CNominalSection& operator=(CNominalSection&&) noexcept;

    void Init(int pointCount, int vectorFlag, int pairFlag, uint8_t unit);
    // Marks the section skewed and makes its frame: rotation from the normal,
    // origin = offset = the origin point. Returns 1.
    int SetFrame(const double* normal, const double* origin);

    // Nose or tail given as single points (or not at all). points: n rows of
    // x y z i j k a b. nosePoint, tailPoint: (x, y, z) or null. endFlags: bit 0
    // nose FORCE, bit 1 tail FORCE. warning is set when consecutive point vectors
    // turn over. 1 built, 0 when the mean camber line could not be built.
    int BuildModel(CMatrix& points, const double* nosePoint, const double* tailPoint,
                   double leChange, double teChange, int endFlags, int& warning);
    // Nose or tail given as point ranges (0-based numbers, negative = not given).
    // Corner points of squared ends are changed in points. 1 built, 0 failed (a
    // message has been shown for refused point numbers).
    int BuildModelFromEdgeRanges(CMatrix& points, int noseP1, int noseP2, int tailP1, int tailP2,
                                 int16_t noseType, int16_t tailType, double leChange,
                                 double teChange, int endFlags);

    const CCurve* GetProfile() const { return m_profile.get(); }
    const CCurve* GetMeanCamberLine() const { return m_meanCamberLine.get(); }
    const CCurve* GetWindow(int w) const { return m_windows[w].get(); }
    const CTransform* GetFrame() const { return m_frame.get(); }

    // --- Input fields (set by the reader) and results --------------------------------
    std::string m_name;
    uint8_t m_unit = 0;
    int m_orientation = 0;  // 0 none, 1 "+X", 2 "-X", 3 "+Y", 4 "-Y"
    int m_pointCount = 0;
    int m_vectorFlag = 0;
    int m_pairFlag = 0;
    int m_leIndex = 0;
    int m_teIndex = 0;
    int m_noseP1 = 0;
    int m_noseP2 = 0;
    int m_tailP1 = 0;
    int m_tailP2 = 0;
    int m_noseForce = 0;
    int m_tailForce = 0;
    int16_t m_skewed = 0;
    int16_t m_noseType = 0;
    int16_t m_tailType = 0;
    double m_z = 0.0;
    double m_period = -1.0;
    double m_lePoint[2] = {0.0, 0.0};
    double m_tePoint[2] = {0.0, 0.0};
    double m_windowStart[4] = {0.0, 0.0, 0.0, 0.0};
    double m_windowEnd[4] = {0.0, 0.0, 0.0, 0.0};
    double m_maxThickness[3] = {-1.0, -1.0, -1.0};  // x, y, value
    double m_leChange = 0.0;
    double m_teChange = 0.0;
    double m_frameNormal[3] = {0.0, 0.0, 0.0};
    double m_frameOrigin[3] = {0.0, 0.0, 0.0};

    // Points in file order (i, j, k only with vectors, a, b only with pairs).
    std::vector<double> m_x, m_y, m_zs, m_i, m_j, m_k, m_a, m_b;
    // Fit input in profile order (k only with vectors); longer than the point count
    // when squared-end points were inserted.
    std::vector<double> m_orderedX, m_orderedY, m_orderedK;

private:
    // --- Steps shared by both builders ------------------------------------------------
    // Drops a last point that repeats the first.
    void DropClosingPoint(const CMatrix& points);
    // Turning direction from the LE index and two neighbours; true = against file order.
    bool IsReversed(const CMatrix& points, int le, int j1, int j2) const;
    // Ordered arrays from start; file-order arrays from all points. Sets warning
    // when consecutive vectors turn over (only when warning is given).
    void FillPointArrays(const CMatrix& points, int start, bool reversed, int* warning);
    bool DefaultSideFlag(const CMatrix& points) const;
    // Fits the closed profile through the ordered arrays; false when it failed.
    bool FitProfile(double tolerance);
    // Sides, windows and thickness between the sides.
    void MakeWindows(bool sideFlag, bool explicitRanges);
    CCurve* Window(int w) { return m_windows[w].get(); }
    // Gives the camber line the unit and the thickness; false (and no camber line)
    // when it is not valid.
    bool AcceptMeanCamberLine(std::unique_ptr<CCurve> mcl, bool explicitRanges);
    // New edge points and parameters where the camber line's ends leave the edge
    // windows; pS and pE receive the back-off points.
    void EdgePointsFromCamberLine(double* pS, double* pE);

    // Edge parameters on the profile while a model is built.
    double m_leParam = 0.0;
    double m_teParam = 0.0;

public:
    std::unique_ptr<CTransform> m_frame;
    std::unique_ptr<CCurve> m_profile;
    std::unique_ptr<CCurve> m_meanCamberLine;
    std::unique_ptr<CCurve> m_windows[4];
};
