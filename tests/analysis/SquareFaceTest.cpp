// Sections whose trailing edge is cut off square by a flat face across the chord,
// the face measured point by point: read, prepared and calculated, their chord,
// area, centroid, TE thickness, chord angle and form against the exact cut shape
// moved by the known motion of each section.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "analysis/AnalysisFile.h"
#include "geometry/Curve.h"
#include "samples/generate/BladeShapes.h"
#include "samples/generate/Naca4.h"
#include "tests/TestFiles.h"
#include "tests/airfoil/AirfoilFixtures.h"

namespace square_face_test {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kRadius = 0.5;
// Measured points stay this far (mm) from the corners, on the sides and on the face.
constexpr double kCornerGap = 0.05;

enum Code : int { kTeThickness = 17, kChord = 28, kChordAngle = 29, kMaxForm = 52, kCentroidX = 77, kCentroidY = 78, kArea = 86 };

using Point = std::array<double, 2>;

// A NACA 4-digit section thickened towards its trailing edge (half thickness plus
// teHalf x, as the sample's), cut off at chord fraction `cut` by a face at right
// angles to the chord, scaled, staggered about its leading edge and shifted as the
// sample's sections are; measured after a turn about the origin and a shift.
struct CutShape {
    const char* name;
    double chord, camber, camberPos, thickness, teHalf, cut, staggerDeg, shiftX, shiftY;
    double dx, dy, turnDeg;  // the motion of the measured part
    int start;               // the measured list starts at this point of the outline...
    bool clockwise;          // ...and runs this way round
};

const CutShape kShapes[] = {
    {"Q10", 42.0, 0.065, 0.4, 0.15, 0.0040, 0.985, 28.0, -17.0, 4.0, 0.05, -0.03, 0.10, 0, false},
    {"Q30", 40.0, 0.060, 0.4, 0.13, 0.0050, 0.985, 31.0, -16.0, 3.5, -0.04, 0.06, -0.15, -2, false},
    {"Q50", 38.0, 0.055, 0.4, 0.11, 0.0060, 0.980, 35.0, -15.0, 3.0, 0.08, 0.02, 0.20, 40, true},
    {"Q70", 36.0, 0.050, 0.4, 0.10, 0.0075, 0.985, 39.0, -14.0, 2.5, -0.02, -0.05, 0.12, -1, false},
    {"Q90", 34.0, 0.045, 0.4, 0.09, 0.0090, 0.985, 42.0, -13.0, 2.0, 0.03, 0.04, -0.08, 1, true},
};

// The outline in the unit chord frame, by s: s < 0 the convex side at chord
// fraction s^2 (trailing edge to leading edge), s > 0 the concave side at s^2. In
// s the NACA nose is smooth, so the tangent is a plain difference quotient.
Point Unit(const CutShape& c, double s)
{
    const Naca4 naca(c.camber, c.camberPos, c.thickness);
    const double x = s * s;
    Point p;
    naca.Surface(x, naca.HalfThickness(x) + c.teHalf * x, s < 0.0, p[0], p[1]);
    return p;
}

// The unit frame placed as the nominal section is.
Point Place(const CutShape& c, const Point& u)
{
    const double g = -c.staggerDeg * kPi / 180, co = std::cos(g), si = std::sin(g);
    const double x = u[0] * c.chord, y = u[1] * c.chord;
    return {c.shiftX + co * x - si * y, c.shiftY + si * x + co * y};
}

// The measured part's motion (of points; vectors turn only).
Point Move(const CutShape& c, const Point& p, bool vector = false)
{
    const double a = c.turnDeg * kPi / 180, co = std::cos(a), si = std::sin(a);
    Point q = {co * p[0] - si * p[1], si * p[0] + co * p[1]};
    if (!vector) {
        q[0] += c.dx;
        q[1] += c.dy;
    }
    return q;
}

Point At(const CutShape& c, double s) { return Place(c, Unit(c, s)); }

// Outward unit normal of the placed outline at s (counter-clockwise outline).
Point Normal(const CutShape& c, double s)
{
    const double h = 1e-6;
    const Point a = At(c, s - h), b = At(c, s + h);
    const double tx = b[0] - a[0], ty = b[1] - a[1], len = std::hypot(tx, ty);
    return {ty / len, -tx / len};
}

// s of the side point (sign gives the side) whose chord fraction, or whose distance
// from the corner, reaches the target: f rises from lo to hi.
template <typename F>
double Solve(F f, double lo, double hi)
{
    for (int i = 0; i < 200; ++i) {
        const double mid = 0.5 * (lo + hi);
        (f(mid) < 0.0 ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

// The cut: s of the convex corner (negative) and of the concave corner.
void Corners(const CutShape& c, double& sConvex, double& sConcave)
{
    sConvex = Solve([&](double s) { return c.cut - Unit(c, s)[0]; }, -1.0, -0.5);
    sConcave = Solve([&](double s) { return Unit(c, s)[0] - c.cut; }, 0.5, 1.0);
}

// count side points from sEnd (at the trailing edge) to the nose, or back: by chord
// fraction, cosine spaced (dense at both ends) or, as a scan runs, evenly towards
// the trailing edge and dense at the nose only.
std::vector<double> SideParams(double sEnd, int count, bool towardsNose, bool scan = false)
{
    std::vector<double> s;
    const double xEnd = sEnd * sEnd, sign = sEnd < 0.0 ? -1.0 : 1.0;
    for (int i = 0; i < count; ++i) {
        const int k = towardsNose ? i : count - 1 - i;
        const double f = static_cast<double>(count - 1 - k) / (count - 1);
        const double x = scan ? xEnd * (1 - std::cos(kPi / 2 * f)) : xEnd * (1 - std::cos(kPi * f)) / 2;
        s.push_back(sign * std::sqrt(x));
    }
    return s;
}

struct Outline {
    std::vector<Point> p, n;  // placed points and outward normals, counter-clockwise
};

// The nominal points: convex corner, convex side, nose, concave side, concave corner.
Outline NominalOutline(const CutShape& c, int perSide)
{
    double s1, s2;
    Corners(c, s1, s2);
    Outline o;
    std::vector<double> s = SideParams(s1, perSide, true);
    const std::vector<double> concave = SideParams(s2, perSide, false);
    s.insert(s.end(), concave.begin() + 1, concave.end());
    for (const double t : s)
        o.p.push_back(At(c, t));
    return o;
}

// The measured surface points and their exact normals: perSide points on each side,
// the nearest kCornerGap from its corner, then facePoints on the face from the
// concave corner to the convex one, kCornerGap clear of both.
Outline MeasuredOutline(const CutShape& c, int perSide, int facePoints)
{
    double s1, s2;
    Corners(c, s1, s2);
    const Point c1 = At(c, s1), c2 = At(c, s2);
    const auto gapFrom = [&](const Point& corner) {
        return [&c, corner](double s) {
            const Point q = At(c, s);
            return std::hypot(q[0] - corner[0], q[1] - corner[1]) - kCornerGap;
        };
    };
    const auto gap1 = gapFrom(c1), gap2 = gapFrom(c2);
    const double e1 = Solve([&](double s) { return gap1(s); }, s1, s1 + 0.05);
    const double e2 = Solve([&](double s) { return -gap2(s); }, s2 - 0.05, s2);
    std::vector<double> s = SideParams(e1, perSide, true, true);
    const std::vector<double> concave = SideParams(e2, perSide + 1, false, true);
    s.insert(s.end(), concave.begin() + 1, concave.end());
    Outline o;
    for (const double t : s) {
        o.p.push_back(At(c, t));
        o.n.push_back(Normal(c, t));
    }
    const double w = std::hypot(c1[0] - c2[0], c1[1] - c2[1]);
    const Point u = {(c1[0] - c2[0]) / w, (c1[1] - c2[1]) / w};
    for (int i = 0; i < facePoints; ++i) {
        const double d = kCornerGap + (w - 2 * kCornerGap) * i / (facePoints - 1);
        o.p.push_back({c2[0] + d * u[0], c2[1] + d * u[1]});
        o.n.push_back({u[1], -u[0]});
    }
    return o;
}

// The exact cut shape as a dense polygon (placed, counter-clockwise).
std::vector<Point> ExactPolygon(const CutShape& c)
{
    return NominalOutline(c, 20000).p;
}

// Where the camber line's end meets the face: near the tail the inscribed circles'
// centres lie on the bisector of the two sides, which meets the face where its
// distances to the sides' tangent lines at the corners are equal. Measured frame.
Point TailEnd(const CutShape& c)
{
    double s1, s2;
    Corners(c, s1, s2);
    const Point c1 = Move(c, At(c, s1)), c2 = Move(c, At(c, s2));
    const Point n1 = Move(c, Normal(c, s1), true), n2 = Move(c, Normal(c, s2), true);
    // Distances of c2 from side 1's line and of c1 from side 2's line (both inward).
    const double d1 = std::fabs((c2[0] - c1[0]) * n1[0] + (c2[1] - c1[1]) * n1[1]);
    const double d2 = std::fabs((c1[0] - c2[0]) * n2[0] + (c1[1] - c2[1]) * n2[1]);
    const double f = d2 / (d1 + d2);  // from c1 towards c2
    return {c1[0] + f * (c2[0] - c1[0]), c1[1] + f * (c2[1] - c1[1])};
}

double FaceWidth(const CutShape& c)
{
    double s1, s2;
    Corners(c, s1, s2);
    const Point a = At(c, s1), b = At(c, s2);
    return std::hypot(a[0] - b[0], a[1] - b[1]);
}

struct Mass {
    double area = 0.0;
    Point centroid = {0.0, 0.0};
};

Mass PolygonMass(const std::vector<Point>& p)
{
    Mass m;
    double a2 = 0.0, cx = 0.0, cy = 0.0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Point& a = p[i];
        const Point& b = p[(i + 1) % p.size()];
        const double w = a[0] * b[1] - b[0] * a[1];
        a2 += w;
        cx += (a[0] + b[0]) * w;
        cy += (a[1] + b[1]) * w;
    }
    m.area = a2 / 2;
    m.centroid = {cx / (3 * a2), cy / (3 * a2)};
    return m;
}

// The polygon's extent along the unit direction k.
double Extent(const std::vector<Point>& p, const Point& k)
{
    double lo = 1e300, hi = -1e300;
    for (const Point& q : p) {
        const double v = q[0] * k[0] + q[1] * k[1];
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    return hi - lo;
}

std::string NominalText(int perSide)
{
    std::string text = "UNITS MM\nNUM_SECT " + std::to_string(std::size(kShapes)) + "\n";
    double z = 0.0;
    for (const CutShape& c : kShapes) {
        const Outline o = NominalOutline(c, perSide);
        const int n = static_cast<int>(o.p.size());
        text += "SECTION " + std::string(c.name) + " " + std::to_string(n) + " " + sample::Format("%.4f", z) + "\n";
        // The corners are neighbours: the last point and the first.
        text += "NOSE " + std::to_string(perSide) + "\nTAIL " + std::to_string(n) + " 1 SQUARE\nCHANGES 1.5 1.0\n";
        for (const Point& p : o.p)
            text += sample::Format("%.6f", p[0]) + " " + sample::Format("%.6f", p[1]) + " " + sample::Format("%.4f", z) + "\n";
        z += 20.0;
    }
    return text;
}

// The analysis file of the measured part: probe centres a probe radius out along the
// exact normals, each surface point moved off the surface by up to `noise` (a fixed
// pseudo-random sequence).
std::string AnalysisText(const std::string& math, int perSide, int facePoints, double noise = 0.0)
{
    std::string text = "FLAVOR SQFACE.FLV\nPART SQUARE-FACES\nDATE 07/17/24 14:30:05\nNOMINAL " + math +
                       "\nTOLERANCE SQFACE.TOL\nRADIUS " + sample::Format("%g", kRadius) + "\nNUM_SECT " +
                       std::to_string(std::size(kShapes)) + "\n";
    double z = 0.0;
    for (const CutShape& c : kShapes) {
        const Outline o = MeasuredOutline(c, perSide, facePoints);
        const int n = static_cast<int>(o.p.size());
        text += "SECTION " + std::string(c.name) + " " + std::to_string(n) + "\n";
        for (int k = 0; k < n; ++k) {
            const int i = ((c.start + (c.clockwise ? -k : k)) % n + n) % n;
            const Point p = Move(c, o.p[static_cast<size_t>(i)]);
            const Point v = Move(c, o.n[static_cast<size_t>(i)], true);
            const double off = kRadius + noise * std::sin(12.9898 * i + 78.233 * z);
            text += sample::Format("%.6f", p[0] + off * v[0]) + " " + sample::Format("%.6f", p[1] + off * v[1]) +
                    " " + sample::Format("%.4f", z) + " " + sample::Format("%.7f", v[0]) + " " +
                    sample::Format("%.7f", v[1]) + "\n";
        }
        z += 20.0;
    }
    return text;
}

const char* const kFlavor = "CALCS 7\nCHORD\nCHDANG\nTETHCK\nAREA\nCENTROIDX\nCENTROIDY\nMAXFORM\n"
                            "BESTFIT1 LSQ CV CC LE TE\nZONEFORM ON\n";

std::string ToleranceText()
{
    std::string text = "UNITS MM\nROOTSECT Q10\nTIPSECT Q90\nLE_OFFSET 1.0\nTE_OFFSET 1.0\n"
                       "SETTOL CHORD -0.1 0.1\nSETTOL CHDANG -0.25 0.25\nSETTOL TETHCK -0.05 0.05\n"
                       "SETTOL AREA -1 1\nSETTOL CENTROIDX -0.1 0.1\nSETTOL CENTROIDY -0.1 0.1\n"
                       "SETTOL MAXFORM -0.05 0.05\nNUM_SECT " +
                       std::to_string(std::size(kShapes)) + "\n";
    for (const CutShape& c : kShapes)
        text += "SECTION " + std::string(c.name) + "\n";
    return text;
}

const CAnalysisCell& Cell(const CAnalysisFile& a, int row, int code)
{
    for (size_t c = 0; c < a.m_calcCodes.size(); ++c)
        if (a.m_calcCodes[c] == code)
            return a.m_cells[static_cast<size_t>(row)][c];
    ADD_FAILURE() << "no column " << code;
    return a.m_cells[static_cast<size_t>(row)][0];
}

// The fixture's own truths: the faces are as wide as asked, and the measured
// points stand where they were put.
TEST(SquareFaceTest, TheCutShapesAreAsAsked)
{
    for (const CutShape& c : kShapes) {
        SCOPED_TRACE(c.name);
        const double w = FaceWidth(c);
        EXPECT_GE(w, 0.57);
        EXPECT_LE(w, 0.82);
        double s1, s2;
        Corners(c, s1, s2);
        EXPECT_NEAR(Unit(c, s1)[0], c.cut, 1e-12);
        EXPECT_NEAR(Unit(c, s2)[0], c.cut, 1e-12);
        const Outline m = MeasuredOutline(c, 45, 3);
        const Point c1 = At(c, s1), c2 = At(c, s2);
        EXPECT_NEAR(std::hypot(m.p.front()[0] - c1[0], m.p.front()[1] - c1[1]), kCornerGap, 1e-9);
        const Point& lastSide = m.p[m.p.size() - 4];
        EXPECT_NEAR(std::hypot(lastSide[0] - c2[0], lastSide[1] - c2[1]), kCornerGap, 1e-9);
    }
}

// A square trailing edge measured point by point keeps its two sharp corners: with
// 3, 5 and 9 points on the face and 90, 180 and 360 on the sides, a perfect part
// gives the exact shape's chord, area and centroid, the nominal TE thickness, the
// nominal chord angle turned by its motion, and no form.
TEST(SquareFaceTest, MeasuredFaceKeepsTheCornersOfTheExactShape)
{
    const std::string math = ConvertNominalText(NominalText(60), "SQFACE");
    ASSERT_FALSE(math.empty());
    WriteTestFile("SQFACE.FLV", kFlavor);
    WriteTestFile("SQFACE.TOL", ToleranceText());
    const struct {
        int perSide, facePoints;
    } setups[] = {{45, 3}, {90, 5}, {180, 9}};
    for (const auto& setup : setups) {
        SCOPED_TRACE(std::to_string(2 * setup.perSide) + " side points, " + std::to_string(setup.facePoints) +
                     " on the face");
        const std::string name = "SQFACE" + std::to_string(setup.facePoints) + ".RPT";
        CAnalysisFile a(WriteTestFile(name, AnalysisText("SQFACE.MTH", setup.perSide, setup.facePoints)), 0);
        ASSERT_TRUE(a.Read()) << a.GetErrorText();
        int failed = 0;
        ASSERT_TRUE(a.PrepareSections(failed)) << a.GetErrorText();
        ASSERT_TRUE(a.Calculate()) << a.GetErrorText();
        ASSERT_EQ(a.m_sectionCount, static_cast<int>(std::size(kShapes)));
        for (int row = 0; row < a.m_sectionCount; ++row) {
            CSection& s = *a.m_model->GetSection(a.m_rowModelIndex[static_cast<size_t>(row)]);
            const CutShape& c = *std::find_if(std::begin(kShapes), std::end(kShapes),
                                              [&](const CutShape& k) { return s.GetName() == k.name; });
            SCOPED_TRACE(c.name);
            ASSERT_EQ(s.GetTailType(), CSection::kSquareEnd);
            std::vector<Point> exact = ExactPolygon(c);
            for (Point& p : exact)
                p = Move(c, p);
            const Mass mass = PolygonMass(exact);

            // The chord runs from the LE point to the TE point: the part's extent along
            // the nominal chord turned by the motion.
            double le[2], te[2], dummy[2];
            ASSERT_TRUE(s.FindEdgePoints(0, le, te, dummy, dummy, dummy, dummy));
            const double len = std::hypot(te[0] - le[0], te[1] - le[1]);
            const Point k = Move(c, {(te[0] - le[0]) / len, (te[1] - le[1]) / len}, true);
            EXPECT_NEAR(Cell(a, row, kChord).m_actual, Extent(exact, k), 0.002);
            EXPECT_NEAR(Cell(a, row, kArea).m_actual, mass.area, 0.01);
            EXPECT_NEAR(Cell(a, row, kCentroidX).m_actual, mass.centroid[0], 0.002);
            EXPECT_NEAR(Cell(a, row, kCentroidY).m_actual, mass.centroid[1], 0.002);
            // The thickness line across the tail is as long as on the nominal part.
            EXPECT_NEAR(Cell(a, row, kTeThickness).m_actual, Cell(a, row, kTeThickness).m_nominal, 0.002);
            // The chord angle runs to the tail end of the exact shape's camber line from
            // the measured LE point (where the measured camber line meets the nose: a
            // matter of the nose, not of the tail).
            double meaLe[2], meaTe[2];
            ASSERT_TRUE(s.FindEdgePoints(1, meaLe, meaTe, dummy, dummy, dummy, dummy));
            const Point tail = TailEnd(c);
            EXPECT_NEAR(Cell(a, row, kChordAngle).m_actual,
                        std::atan2(tail[1] - meaLe[1], tail[0] - meaLe[0]) * 180 / kPi, 0.005);
            EXPECT_EQ(Cell(a, row, kMaxForm).m_valid, 1);
            EXPECT_LT(std::fabs(Cell(a, row, kMaxForm).m_actual), 0.001);

            // The face points leave the fit, not the section's measured points.
            const Outline measured = MeasuredOutline(c, setup.perSide, setup.facePoints);
            for (size_t f = measured.p.size() - static_cast<size_t>(setup.facePoints); f < measured.p.size(); ++f) {
                const Point q = Move(c, measured.p[f]);
                bool found = false;
                for (int i = 0; i < s.GetMeasuredPointCount() && !found; ++i) {
                    double m[3];
                    found = s.GetMeasuredPoint(i, m) && std::hypot(m[0] - q[0], m[1] - q[1]) < 1e-4;
                }
                EXPECT_TRUE(found) << "face point " << f;
            }
        }
    }
}

// Measured with a little noise (up to 0.001 off the surface), the face is still the
// line through its points and the corners stay sharp: the values move by about
// what the noise moves the face and the sides near the corners.
TEST(SquareFaceTest, NoisyFaceKeepsItsCorners)
{
    const std::string math = ConvertNominalText(NominalText(60), "SQNOISE");
    ASSERT_FALSE(math.empty());
    WriteTestFile("SQFACE.FLV", kFlavor);
    WriteTestFile("SQFACE.TOL", ToleranceText());
    const double noise = 0.001;
    CAnalysisFile a(WriteTestFile("SQNOISE.RPT", AnalysisText("SQNOISE.MTH", 90, 5, noise)), 0);
    ASSERT_TRUE(a.Read()) << a.GetErrorText();
    int failed = 0;
    ASSERT_TRUE(a.PrepareSections(failed)) << a.GetErrorText();
    ASSERT_TRUE(a.Calculate()) << a.GetErrorText();
    for (int row = 0; row < a.m_sectionCount; ++row) {
        CSection& s = *a.m_model->GetSection(a.m_rowModelIndex[static_cast<size_t>(row)]);
        const CutShape& c = *std::find_if(std::begin(kShapes), std::end(kShapes),
                                          [&](const CutShape& k) { return s.GetName() == k.name; });
        SCOPED_TRACE(c.name);
        std::vector<Point> exact = ExactPolygon(c);
        for (Point& p : exact)
            p = Move(c, p);
        double le[2], te[2], dummy[2];
        ASSERT_TRUE(s.FindEdgePoints(0, le, te, dummy, dummy, dummy, dummy));
        const double len = std::hypot(te[0] - le[0], te[1] - le[1]);
        const Point k = Move(c, {(te[0] - le[0]) / len, (te[1] - le[1]) / len}, true);
        // The face line and the corners move by about the noise; the form is the noise.
        EXPECT_NEAR(Cell(a, row, kChord).m_actual, Extent(exact, k), 0.002 + noise);
        EXPECT_NEAR(Cell(a, row, kArea).m_actual, PolygonMass(exact).area, 0.01);
        EXPECT_NEAR(Cell(a, row, kTeThickness).m_actual, Cell(a, row, kTeThickness).m_nominal, 0.002 + noise);
        EXPECT_LT(std::fabs(Cell(a, row, kMaxForm).m_actual), noise + 0.001);
    }
}

}  // namespace

}  // namespace square_face_test
