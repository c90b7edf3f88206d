// The NURBS curve: stored record, evaluation, span search, bounds, integrals,
// length walks, centroid and the IGES entity.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "AirfoilPoints.h"
#include "TestFiles.h"
#include "geometry/NurbCurve.h"
#include "geometry/Settings.h"
#include "geometry/Transform.h"
#include "platform/BinaryArchive.h"
#include "platform/NumberText.h"
#include "platform/TextFile.h"

namespace nurb_curve_test {

namespace {

// Bytes from hexadecimal pairs separated by spaces.
std::string Hex(const std::string& text)
{
    std::string bytes;
    for (size_t i = 0; i < text.size();) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        bytes.push_back(static_cast<char>(std::stoi(text.substr(i, 2), nullptr, 16)));
        i += 2;
    }
    return bytes;
}

// Little-endian doubles, worked out by hand.
const std::string D0 = "00 00 00 00 00 00 00 00 ";
const std::string D1 = "00 00 00 00 00 00 F0 3F ";
const std::string Dm1 = "00 00 00 00 00 00 F0 BF ";
const std::string D2 = "00 00 00 00 00 00 00 40 ";
const std::string D3 = "00 00 00 00 00 00 08 40 ";
const std::string D4 = "00 00 00 00 00 00 10 40 ";
const std::string Dhalf = "00 00 00 00 00 00 E0 3F ";
const std::string Dquarter = "00 00 00 00 00 00 D0 3F ";

// One cubic Bezier segment as a stored record: control points (0, 0), (1, 2),
// (3, 2), (4, 0), knots 0 0 0 0 1 1 1 1, bounds never computed.
std::string BezierHeader(const std::string& version)
{
    return version + Dm1 +                      // version, reference parameter -1
           "04 00 04 00 08 00 00 00 01 00 " +   // ncp 4, order 4, 8 knots, open, polynomial
           D0 + D1 +                            // t0 0, t1 1
           D1 + D1 + D0 + D0;                   // min (1, 1), max (0, 0)
}
const std::string kBezierBody = D0 + D0 + D0 + D0 + D1 + D1 + D1 + D1 +  // knots
                                D0 + D0 + D1 + D1 + D2 + D1 + D3 + D2 + D1 + D4 + D0 + D1;
const std::string kBezier = Hex(BezierHeader("01 00 ") + kBezierBody);
// The same with weights 0.5, 0.25, 2, 1 (version 1001).
const std::string kBezierWeights =
    Hex(BezierHeader("E9 03 ") + kBezierBody + Dhalf + Dquarter + D2 + D1);

std::string Record(const CCurve& c)
{
    CBinaryWriter w;
    c.Write(w);
    return w.Data();
}

CNurbCurve Read(const std::string& bytes, uint8_t units = 1)
{
    CBinaryReader r(bytes);
    return CNurbCurve(r, units);
}

// A record of any curve, written field by field.
std::string MakeRecord(int ncp, int order, const std::vector<double>& knots,
                       const std::vector<double>& control, int periodic = 0)
{
    CBinaryWriter w;
    w.PutInt16(1);
    w.PutDouble(-1.0);
    w.PutInt16(static_cast<int16_t>(ncp));
    w.PutInt16(static_cast<int16_t>(order));
    w.PutInt16(static_cast<int16_t>(knots.size()));
    w.PutInt16(static_cast<int16_t>(periodic));
    w.PutInt16(1);
    w.PutDouble(knots[order - 1]);
    w.PutDouble(knots[ncp]);
    for (double b : {1.0, 1.0, 0.0, 0.0})
        w.PutDouble(b);
    for (double k : knots)
        w.PutDouble(k);
    for (double c : control)
        w.PutDouble(c);
    return w.Data();
}

// The straight Bezier (0, 0) .. (3, 0): x = 3t, speed 3.
std::string StraightRecord()
{
    return MakeRecord(4, 4, {0, 0, 0, 0, 1, 1, 1, 1}, {0, 0, 1, 1, 0, 1, 2, 0, 1, 3, 0, 1});
}

CNurbCurve FitClosed(const PointList& p)
{
    std::vector<double> x = p.x, y = p.y;
    return CNurbCurve(p.Count(), x.data(), y.data(), nullptr, 1, 1, 0, 0, 0.0, nullptr, -1, -1, 0,
                      0);
}

// Sets the customer for one test and restores it.
class CustomerScope {
public:
    explicit CustomerScope(const std::string& id) : m_saved(CustomerID) { CustomerID = id; }
    ~CustomerScope() { CustomerID = m_saved; }

private:
    std::string m_saved;
};

}  // namespace

TEST(NurbRecordTest, ReadsAndWritesTheHandMadeRecord)
{
    ASSERT_EQ(kBezier.size(), 228u);
    const std::string bytes = kBezier + "tail";
    CBinaryReader r(bytes);
    const CNurbCurve c(r, 0);
    ASSERT_TRUE(c.IsValid());
    EXPECT_EQ(r.Position(), 228u);  // the record only
    EXPECT_EQ(c.GetType(), 1);
    EXPECT_EQ(c.GetUnits(), 0);
    EXPECT_EQ(c.GetControlPointCount(), 4);
    EXPECT_EQ(c.GetOrder(), 4);
    EXPECT_EQ(c.GetKnotCount(), 8);
    EXPECT_EQ(c.GetRefParam(), -1.0);
    EXPECT_EQ(c.GetPeriod(), -1.0);
    EXPECT_EQ(c.GetStartParam(), 0.0);
    EXPECT_EQ(c.GetEndParam(), 1.0);
    EXPECT_TRUE(c.GetWeights().empty());

    // Bezier at 1/2: (0 + 3 + 9 + 4) / 8 = 2, (0 + 6 + 6 + 0) / 8 = 1.5; first
    // derivative 3 (1, 2)/4 + 6 (2, 0)/4 + 3 (1, -2)/4 = (4.5, 0); second
    // derivative 3 ((1, -2) + (-1, -2)) = (0, -12).
    double p[2], d1[2], d2[2];
    EXPECT_EQ(c.Evaluate(p, 0.5, d1, d2), 1);
    EXPECT_NEAR(p[0], 2.0, 1e-15);
    EXPECT_NEAR(p[1], 1.5, 1e-15);
    EXPECT_NEAR(d1[0], 4.5, 1e-14);
    EXPECT_NEAR(d1[1], 0.0, 1e-14);
    EXPECT_NEAR(d2[0], 0.0, 1e-13);
    EXPECT_NEAR(d2[1], -12.0, 1e-13);

    EXPECT_EQ(c.GetStoredSize(), 232);  // four more than written
    const std::string written = Record(c);
    EXPECT_EQ(written.size(), 228u);
    EXPECT_TRUE(written == kBezier);
}

TEST(NurbRecordTest, WeightsRoundTrip)
{
    ASSERT_EQ(kBezierWeights.size(), 260u);
    const CNurbCurve c = Read(kBezierWeights);
    ASSERT_TRUE(c.IsValid());
    ASSERT_EQ(c.GetWeights().size(), 4u);
    EXPECT_EQ(c.GetWeights()[1], 0.25);
    EXPECT_EQ(c.GetStoredSize(), 264);
    EXPECT_TRUE(Record(c) == kBezierWeights);
    // Weights do not enter the evaluation.
    double p[2], q[2];
    c.Evaluate(p, 0.3, nullptr, nullptr);
    Read(kBezier).Evaluate(q, 0.3, nullptr, nullptr);
    EXPECT_EQ(p[0], q[0]);
    EXPECT_EQ(p[1], q[1]);
}

// A record cut short anywhere is refused, and nothing is read past its end.
TEST(NurbRecordTest, TruncatedRecordsAreRefused)
{
    for (const std::string* full : {&kBezier, &kBezierWeights}) {
        for (size_t n = 0; n < full->size(); ++n) {
            const std::string cut = full->substr(0, n);
            CBinaryReader r(cut);
            const CNurbCurve c(r, 1);
            EXPECT_FALSE(c.IsValid()) << n;
            EXPECT_LE(r.Position(), n);
        }
    }
}

// Records that cannot be trusted are refused: the curve stays invalid.
TEST(NurbRecordTest, UntrustworthyRecordsAreRefused)
{
    struct Case {
        const char* what;
        size_t offset;
        std::string bytes;
    } cases[] = {
        {"version 2", 0, "02 00"},
        {"version 0", 0, "00 00"},
        {"version 1002", 0, "EA 03"},
        {"version -1", 0, "FF FF"},
        {"ncp below order", 10, "03 00"},
        {"negative ncp", 10, "FC FF"},
        {"order 0", 12, "00 00"},
        {"order 17", 12, "11 00"},
        {"ncp beyond the bytes", 10, "E8 03"},
        {"knot count 9", 14, "09 00"},
        {"knot count 7", 14, "07 00"},
        {"knots decreasing", 68 + 5 * 8, D0},
        {"knot not a number", 68 + 2 * 8, "00 00 00 00 00 00 F8 7F"},
    };
    for (const Case& k : cases) {
        std::string bytes = kBezier + std::string(200, '\0');  // room for a longer record
        const std::string patch = Hex(k.bytes);
        bytes.replace(k.offset, patch.size(), patch);
        EXPECT_FALSE(Read(bytes).IsValid()) << k.what;
    }
    // The unchanged record with the same padding is read.
    EXPECT_TRUE(Read(kBezier + std::string(200, '\0')).IsValid());
}

TEST(NurbRecordTest, StoredSizeCountsFourBytesMoreThanWritten)
{
    // An open fit through 8 points: 10 control points, 14 knots.
    PointList p = NacaSide(12, 8, true, 3.0);
    const CNurbCurve c(p.Count(), p.x.data(), p.y.data(), nullptr, 1, 0, 0, 0, 0.0, nullptr, -1,
                       -1, 0, 0);
    ASSERT_TRUE(c.IsValid());
    EXPECT_EQ(c.GetControlPointCount(), 10);
    EXPECT_EQ(c.GetKnotCount(), 14);
    EXPECT_EQ(c.GetStoredSize(), 424);
    EXPECT_EQ(Record(c).size(), 420u);
    // Read back it is the same curve, bytes and all.
    const CNurbCurve back = Read(Record(c));
    ASSERT_TRUE(back.IsValid());
    EXPECT_TRUE(Record(back) == Record(c));
}

TEST(NurbRecordTest, BoundsAreStoredAsTheyStand)
{
    CNurbCurve c = Read(kBezier);
    double lo[2], hi[2];
    c.GetBounds(lo, hi);
    // 100 samples from t0 in steps of 0.01; t1 itself is not sampled.
    double elo[2] = {1e300, 1e300}, ehi[2] = {-1e300, -1e300};
    for (int i = 0; i < 100; ++i) {
        double q[2];
        c.Evaluate(q, i * 0.01, nullptr, nullptr);
        for (int k = 0; k < 2; ++k) {
            elo[k] = std::min(elo[k], q[k]);
            ehi[k] = std::max(ehi[k], q[k]);
        }
    }
    EXPECT_EQ(lo[0], elo[0]);
    EXPECT_EQ(lo[1], elo[1]);
    EXPECT_EQ(hi[0], ehi[0]);
    EXPECT_EQ(hi[1], ehi[1]);
    EXPECT_LT(hi[0], 4.0);
    // Computed bounds are written and read back without recomputing.
    const std::string withBounds = Record(c);
    EXPECT_FALSE(withBounds == kBezier);
    std::string planted = withBounds;
    CBinaryWriter w;
    w.PutDouble(-7.0);
    planted.replace(36, 8, w.Data());
    double lo2[2], hi2[2];
    Read(planted).GetBounds(lo2, hi2);
    EXPECT_EQ(lo2[0], -7.0);
    EXPECT_EQ(hi2[0], hi[0]);
}

TEST(NurbCurveTest, SpanSearch)
{
    // Knots 0 0 0 0 1 2 3 3 3 3: spans 3, 4, 5.
    const CNurbCurve c =
        Read(MakeRecord(6, 4, {0, 0, 0, 0, 1, 2, 3, 3, 3, 3}, std::vector<double>(18, 1.0)));
    ASSERT_TRUE(c.IsValid());
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::pair<double, int> cases[] = {{-1.0, 3}, {0.0, 3}, {0.5, 3}, {1.0, 4}, {1.999, 4},
                                            {2.0, 5},  {3.0, 5}, {10.0, 5}, {nan, 3}};
    for (auto [t, span] : cases)
        EXPECT_EQ(c.FindSpan(t), span) << t;

    // Knots 0 0 0 0 1 1 1 1 1: at and beyond the end, the last span of non-zero
    // length.
    const CNurbCurve d =
        Read(MakeRecord(5, 4, {0, 0, 0, 0, 1, 1, 1, 1, 1}, std::vector<double>(15, 1.0)));
    ASSERT_TRUE(d.IsValid());
    EXPECT_EQ(d.FindSpan(1.0), 3);
    EXPECT_EQ(d.FindSpan(5.0), 3);
}

TEST(NurbCurveTest, BasisDerivativesSumToOneAndZero)
{
    const PointList p = NacaClosed(2412, 30, 1.0);
    const CNurbCurve c = FitClosed(p);
    ASSERT_TRUE(c.IsValid());
    for (double f : {0.0, 0.13, 0.5, 0.77, 0.999}) {
        const double t = c.GetStartParam() + f * c.GetPeriod();
        double ders[CNurbCurve::kMaxOrder][CNurbCurve::kMaxOrder];
        c.BasisDerivatives(c.FindSpan(t), t, 3, ders);
        double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
        for (int j = 0; j < 4; ++j) {
            s0 += ders[0][j];
            s1 += ders[1][j];
            s2 += ders[2][j];
            s3 += ders[3][j];
        }
        EXPECT_NEAR(s0, 1.0, 1e-14);
        EXPECT_NEAR(s1, 0.0, 1e-10);
        EXPECT_NEAR(s2, 0.0, 1e-8);
        EXPECT_NEAR(s3, 0.0, 1e-6);
    }
    // Derivatives match finite differences of the curve.
    const double t = c.GetStartParam() + 0.3 * c.GetPeriod();
    const double h = 1e-6;
    double p0[2], pa[2], pb[2], d1[2], d2[2], da[2], db[2];
    c.Evaluate(p0, t, d1, d2);
    c.Evaluate(pa, t - h, da, nullptr);
    c.Evaluate(pb, t + h, db, nullptr);
    for (int k = 0; k < 2; ++k) {
        EXPECT_NEAR(d1[k], (pb[k] - pa[k]) / (2 * h), 1e-6);
        EXPECT_NEAR(d2[k], (db[k] - da[k]) / (2 * h), 1e-4);
    }
}

// Cubic curves are evaluated from per-span polynomials and a remembered span;
// they must agree with the general basis to rounding (relative to the curve's
// size and to the derivative's scale), whatever order the parameters come in (a
// sweep, backwards, jumps) and across repeated knots and clustered ones.
TEST(NurbCurveTest, CubicEvaluationMatchesGeneralBasis)
{
    std::vector<double> control;
    for (int i = 0; i < 8; ++i)
        control.insert(control.end(), {std::cos(0.7 * i) * (1 + i), std::sin(1.3 * i) - 0.1 * i, 1});
    const CNurbCurve repeated =
        Read(MakeRecord(8, 4, {0, 0, 0, 0, 0.3, 1, 1, 1.7, 2.5, 2.5, 2.5, 2.5}, control));
    const CNurbCurve fitted = FitClosed(NacaClosed(2412, 200, 60.0));
    // Far from the origin, with a span a thousand times shorter than the rest.
    std::vector<double> far;
    for (int i = 0; i < 7; ++i)
        far.insert(far.end(), {1000.0 + 10.0 * i, -500.0 + 3.0 * (i % 3), 1});
    const CNurbCurve clustered =
        Read(MakeRecord(7, 4, {0, 0, 0, 0, 1, 1.001, 2, 3, 3, 3, 3}, far));
    for (const CNurbCurve* c : {&repeated, &fitted, &clustered}) {
        ASSERT_TRUE(c->IsValid());
        double lo[2], hi[2];
        c->GetBounds(lo, hi);
        const double size = std::hypot(hi[0] - lo[0], hi[1] - lo[1]) + std::fabs(lo[0]) + std::fabs(lo[1]);
        const double t0 = c->GetStartParam();
        const double span = c->GetEndParam() - t0;
        std::vector<double> ts;
        for (int i = 1; i < 400; ++i)
            ts.push_back(t0 + span * i / 400.0);
        for (int i = 398; i > 0; i -= 3)
            ts.push_back(t0 + span * i / 400.0);
        for (int i = 0; i < 400; ++i)
            ts.push_back(t0 + span * std::fmod(0.618034 * i * i, 1.0));
        for (double knot : c->GetKnots())
            ts.push_back(knot);
        for (double t : ts) {
            if (!(t > t0 + 1e-9 && t < t0 + span - 1e-9))
                continue;
            double ders[CNurbCurve::kMaxOrder][CNurbCurve::kMaxOrder];
            const int s = c->FindSpan(t);
            c->BasisDerivatives(s, t, 2, ders);
            double want[3][2];
            double scale[3] = {size, 0.0, 0.0};
            for (int q = 0; q < 3; ++q) {
                want[q][0] = want[q][1] = 0.0;
                for (int j = 0; j < 4; ++j) {
                    const double* P = c->GetControlPoint(s - 3 + j);
                    want[q][0] += ders[q][j] * P[0];
                    want[q][1] += ders[q][j] * P[1];
                    if (q > 0)
                        scale[q] += std::fabs(ders[q][j]) * (std::fabs(P[0]) + std::fabs(P[1]));
                }
            }
            double p[2], d1[2], d2[2], p0[2], p1[2], d11[2];
            c->Evaluate(p, t, d1, d2);
            c->Evaluate(p1, t, d11, nullptr);
            c->Evaluate(p0, t, nullptr, nullptr);
            for (int k = 0; k < 2; ++k) {
                EXPECT_NEAR(p[k], want[0][k], 1e-14 * scale[0]) << t;
                EXPECT_NEAR(d1[k], want[1][k], 1e-13 * scale[1]) << t;
                EXPECT_NEAR(d2[k], want[2][k], 1e-12 * scale[2]) << t;
                // However many derivatives are asked for, the same numbers.
                EXPECT_EQ(p1[k], p[k]) << t;
                EXPECT_EQ(d11[k], d1[k]) << t;
                EXPECT_EQ(p0[k], p[k]) << t;
            }
        }
    }
}

// The span search starts from a grid over the parameter range; whatever the
// spacing of the knots, it must find the span a plain scan finds.
TEST(NurbCurveTest, SpanSearchAgreesWithScan)
{
    std::vector<std::vector<double>> knotSets;
    knotSets.push_back({0, 0, 0, 0, 0.3, 1, 1, 1.7, 2.5, 2.5, 2.5, 2.5});
    std::vector<double> geometric = {0, 0, 0, 0};
    for (double k = 1e-6; k < 1.0; k *= 1.7)
        geometric.push_back(k);
    geometric.insert(geometric.end(), {1, 1, 1, 1});
    knotSets.push_back(geometric);
    std::vector<double> clustered = {-5, -5, -5, -5};
    for (int i = 1; i < 40; ++i)
        clustered.push_back(i < 20 ? -5 + 1e-9 * i : -5 + 10.0 * i / 40.0);
    clustered.insert(clustered.end(), {5, 5, 5, 5});
    knotSets.push_back(clustered);
    for (const std::vector<double>& U : knotSets) {
        const int ncp = static_cast<int>(U.size()) - 4;
        const CNurbCurve c = Read(MakeRecord(ncp, 4, U, std::vector<double>(3 * ncp, 1.0)));
        ASSERT_TRUE(c.IsValid());
        std::vector<double> ts(U.begin(), U.end());
        for (size_t i = 0; i + 1 < U.size(); ++i)
            for (double f : {0.25, 0.5, 0.999999})
                ts.push_back(U[i] + f * (U[i + 1] - U[i]));
        for (int i = 0; i <= 1000; ++i)
            ts.push_back(U.front() + (U.back() - U.front()) * i / 1000.0);
        for (double t : ts) {
            if (!(t >= U[3] && t < U[ncp]))
                continue;
            int want = 3;
            for (int s = 3; s < ncp; ++s)
                if (U[s] <= t && t < U[s + 1])
                    want = s;
            EXPECT_EQ(c.FindSpan(t), want) << t;
        }
    }
}

TEST(NurbCurveTest, EvaluationClampsAndWraps)
{
    const CNurbCurve open = Read(kBezier);
    double p[2], q[2];
    // At and beyond t1: the point at t1 - (t1 - t0) 1e-16; below t0: at t0 + 1e-16.
    open.Evaluate(p, 1.0, nullptr, nullptr);
    open.Evaluate(q, 1.0 - 1e-16, nullptr, nullptr);
    EXPECT_EQ(p[0], q[0]);
    EXPECT_EQ(p[1], q[1]);
    open.Evaluate(p, 7.0, nullptr, nullptr);
    EXPECT_EQ(p[0], q[0]);
    open.Evaluate(p, -3.0, nullptr, nullptr);
    open.Evaluate(q, 1e-16, nullptr, nullptr);
    EXPECT_EQ(p[0], q[0]);
    EXPECT_EQ(p[1], q[1]);

    const CNurbCurve closed = FitClosed(EllipsePoints(20, 1, 2, 3, 2));
    ASSERT_TRUE(closed.IsValid());
    const double t0 = closed.GetStartParam(), t1 = closed.GetEndParam(), P = closed.GetPeriod();
    ASSERT_NEAR(P, t1 - t0, 1e-15);
    // Within one period past either end: moved by one period.
    closed.Evaluate(p, t1 + 0.3 * P, nullptr, nullptr);
    closed.Evaluate(q, (t1 + 0.3 * P) - P, nullptr, nullptr);
    EXPECT_EQ(p[0], q[0]);
    EXPECT_EQ(p[1], q[1]);
    closed.Evaluate(p, t0 - 0.4 * P, nullptr, nullptr);
    closed.Evaluate(q, (t0 - 0.4 * P) + P, nullptr, nullptr);
    EXPECT_EQ(p[0], q[0]);
    // More than a period beyond: moved once, then clamped to the end.
    closed.Evaluate(p, t1 + 1.5 * P, nullptr, nullptr);
    closed.Evaluate(q, t1, nullptr, nullptr);
    EXPECT_EQ(p[0], q[0]);
    EXPECT_EQ(p[1], q[1]);
}

TEST(NurbCurveTest, EvaluationGoesThroughTheTransform)
{
    CNurbCurve c = Read(kBezier);
    CTransform tr;
    tr.RotateAboutAxis(2, kShapePi / 2);  // x -> y, y -> -x
    tr.m_origin[0] = 1.0;
    tr.m_offset[0] = 10.0;
    c.SetTransform(&tr);
    double p[2], d1[2], d2[2];
    c.Evaluate(p, 0.5, d1, d2);
    // Untransformed: (2, 1.5), (4.5, 0), (0, -12); the point maps with the
    // origin and offset, the derivatives by the rotation only.
    double in[3] = {2.0, 1.5, 0.0}, out[3];
    tr.Transform(in, 1, out);
    EXPECT_NEAR(p[0], out[0], 1e-14);
    EXPECT_NEAR(p[1], out[1], 1e-14);
    double v[3] = {4.5, 0.0, 0.0}, vo[3];
    tr.Transform(v, 0, vo);
    EXPECT_NEAR(d1[0], vo[0], 1e-13);
    EXPECT_NEAR(d1[1], vo[1], 1e-13);
    EXPECT_NEAR(std::hypot(d2[0], d2[1]), 12.0, 1e-12);
    c.SetTransform(nullptr);
}

TEST(NurbCurveTest, ArcLength)
{
    // The Bezier against a fine Simpson sum of its speed.
    const CNurbCurve c = Read(kBezier);
    auto speed = [](double t) {
        const double s = 1 - t;
        const double dx = 3 * (1 * s * s + 2 * 2 * s * t + 1 * t * t);
        const double dy = 3 * (2 * s * s + 0 - 2 * t * t);
        return std::hypot(dx, dy);
    };
    const int n = 20000;
    double simpson = speed(0) + speed(1);
    for (int i = 1; i < n; ++i)
        simpson += (i % 2 ? 4 : 2) * speed(double(i) / n);
    simpson /= 3.0 * n;
    EXPECT_NEAR(c.GetArcLength(0, 0), simpson, 1e-5);
    EXPECT_EQ(c.GetArcLength(0, 0), c.GetArcLength(c.GetStartParam(), c.GetEndParam()));
    // Inside one span: one Gauss interval.
    EXPECT_EQ(c.GetArcLength(0.2, 0.7), c.Integrate(3, 0.2, 0.7));

    // A circle of radius 5 made of 256 points.
    const CNurbCurve ring = FitClosed(EllipsePoints(256, -1, 4, 5, 5));
    ASSERT_TRUE(ring.IsValid());
    EXPECT_NEAR(ring.GetArcLength(0, 0), 2 * kShapePi * 5, 1e-7);
    // Across several spans the pieces add up.
    const double a = ring.GetStartParam() + 0.1 * ring.GetPeriod();
    const double b = ring.GetStartParam() + 0.35 * ring.GetPeriod();
    EXPECT_NEAR(ring.GetArcLength(a, b), 0.25 * 2 * kShapePi * 5, 1e-7);
    // The sampled length approaches it from below; fewer than 500 samples count
    // as 500, and 0, 0 is the whole range.
    EXPECT_EQ(ring.GetSampledLength(10, 0, 0), ring.GetSampledLength(500, 0, 0));
    EXPECT_LT(ring.GetSampledLength(500, 0, 0), 2 * kShapePi * 5);
    EXPECT_NEAR(ring.GetSampledLength(5000, 0, 0), 2 * kShapePi * 5, 1e-5);
}

TEST(NurbCurveTest, LengthWalks)
{
    const CNurbCurve c = Read(StraightRecord());
    ASSERT_TRUE(c.IsValid());
    // 1.5 along x = 3t from t = 0: t = 0.5.
    double t = 0.0, p[2];
    c.GetPointAtLength(&t, 1.5, p, 101);
    EXPECT_NEAR(t, 0.5, 1e-12);
    EXPECT_NEAR(p[0], 1.5, 1e-12);
    // Beyond the reachable walk: t unchanged, the last sampled point.
    t = 0.25;
    c.GetPointAtLength(&t, 100.0, p, 101);
    EXPECT_EQ(t, 0.25);
    double last[2];
    c.Evaluate(last, 0.25 + 100 * (1.0 / 100), nullptr, nullptr);
    EXPECT_EQ(p[0], last[0]);
    EXPECT_EQ(p[1], last[1]);

    // Newton on the exact length; an open curve starts 0.1 below the start.
    int span = -1;
    EXPECT_NEAR(c.GetParamAtLength(1.5, 0.0, &span), 0.5, 1e-9);
    EXPECT_EQ(span, 3);

    // A quarter of a circle from its start.
    const CNurbCurve ring = FitClosed(EllipsePoints(128, 0, 0, 2, 2));
    const double s = ring.GetStartParam();
    const double tq = ring.GetParamAtLength(kShapePi, s, &span);
    double q[2];
    ring.Evaluate(q, tq, nullptr, nullptr);
    EXPECT_NEAR(q[0], 0.0, 1e-4);
    EXPECT_NEAR(q[1], 2.0, 1e-4);
    EXPECT_EQ(span, ring.FindSpan(tq));
}

// Twice the signed area; the centroid of the enclosed region in either
// direction of traversal; the customer "QOT" gets (-cy, cx).
TEST(NurbCurveTest, AreaAndCentroid)
{
    struct Shape {
        double cx, cy, rx, ry;
    } shapes[] = {{3.0, -2.0, 1.5, 1.5}, {5.0, 2.0, 3.0, 1.0}};
    for (const Shape& s : shapes) {
        const double S = kShapePi * s.rx * s.ry;
        for (bool ccw : {true, false}) {
            const CNurbCurve c = FitClosed(EllipsePoints(200, s.cx, s.cy, s.rx, s.ry, ccw, 0.2));
            ASSERT_TRUE(c.IsValid());
            EXPECT_NEAR(c.GetArea(0, 0), ccw ? 2 * S : -2 * S, 1e-6 * S);
            double out[2] = {0, 0};
            {
                CustomerScope customer("");
                EXPECT_EQ(c.GetCentroid(out, 0, 0), out);
                EXPECT_NEAR(out[0], s.cx, 1e-6);
                EXPECT_NEAR(out[1], s.cy, 1e-6);
            }
            {
                CustomerScope customer("QOR");
                c.GetCentroid(out, 0, 0);
                EXPECT_NEAR(out[0], s.cx, 1e-6);
                EXPECT_NEAR(out[1], s.cy, 1e-6);
            }
            {
                CustomerScope customer("QOT");
                c.GetCentroid(out, 0, 0);
                EXPECT_NEAR(out[0], -s.cy, 1e-6);
                EXPECT_NEAR(out[1], s.cx, 1e-6);
            }
        }
    }
    // A NACA section against the polygon of a dense analytic outline.
    const PointList naca = NacaClosed(4412, 200, 50.0);
    const PointList dense = NacaClosed(4412, 20000, 50.0);
    double a2 = 0, mx = 0, my = 0;
    for (int i = 0; i < dense.Count(); ++i) {
        const int j = (i + 1) % dense.Count();
        const double cr = dense.x[i] * dense.y[j] - dense.x[j] * dense.y[i];
        a2 += cr;
        mx += (dense.x[i] + dense.x[j]) * cr;
        my += (dense.y[i] + dense.y[j]) * cr;
    }
    const CNurbCurve profile = FitClosed(naca);
    ASSERT_TRUE(profile.IsValid());
    EXPECT_NEAR(profile.GetArea(0, 0) / a2, 1.0, 1e-4);
    CustomerScope customer("");
    double out[2];
    profile.GetCentroid(out, 0, 0);
    EXPECT_NEAR(out[0], mx / (3 * a2), 1e-3);
    EXPECT_NEAR(out[1], my / (3 * a2), 1e-3);
}

// Samples kept for many searches skip the far ones when other minima are looked
// for; the feet must be those of a search with samples of its own (nothing
// skipped), to the last bit, for points inside, outside and across a thin profile.
TEST(NurbCurveTest, KeptSamplesFindTheFeetOfOwnSamples)
{
    const CNurbCurve profile = FitClosed(NacaClosed(4412, 200, 50.0));
    ASSERT_TRUE(profile.IsValid());
    CurveSamples kept;
    int differing = 0;
    for (int i = -6; i <= 56; ++i)
        for (int j = -12; j <= 14; ++j) {
            const double P[2] = {1.0 * i, 0.5 * j};
            double withKept[2], withOwn[2], tKept = 0.0, tOwn = 0.0;
            const double dKept = profile.ClosestPoint(P, withKept, &tKept, nullptr, 0.0, 0.0, 800, &kept);
            const double dOwn = profile.ClosestPoint(P, withOwn, &tOwn, nullptr, 0.0, 0.0, 800, nullptr);
            differing += !(dKept == dOwn && tKept == tOwn && withKept[0] == withOwn[0] && withKept[1] == withOwn[1]);
        }
    EXPECT_EQ(differing, 0);
}

// Centroid and area taken together are the values taken apart, to the last bit
// (the results written from them must not move), over the whole curve and over
// parts of it within one span and across spans.
TEST(NurbCurveTest, CentroidAndAreaTogetherAreTheSeparateValues)
{
    CustomerScope customer("");
    const CNurbCurve profile = FitClosed(NacaClosed(4412, 200, 50.0));
    ASSERT_TRUE(profile.IsValid());
    const double s = profile.GetStartParam(), e = profile.GetEndParam();
    const double ranges[][2] = {{0.0, 0.0}, {s, e}, {s + 0.1 * (e - s), s + 0.6 * (e - s)},
                                {s + 0.3 * (e - s), s + 0.3001 * (e - s)}};
    for (const auto& r : ranges) {
        double together[2] = {0, 0}, apart[2] = {0, 0};
        const double area = profile.GetCentroidAndArea(together, r[0], r[1]);
        profile.GetCentroid(apart, r[0], r[1]);
        EXPECT_EQ(area, profile.GetArea(r[0], r[1])) << r[0] << " " << r[1];
        EXPECT_EQ(together[0], apart[0]);
        EXPECT_EQ(together[1], apart[1]);
    }
}

// A closed loop of one span (a cubic Bezier from (0, 0) back to (0, 0)): the
// whole range lies in one knot span, and the centroid is still the true one
// for every customer but "QOT", which keeps its (-cy, cx) form.
TEST(NurbCurveTest, CentroidOfALoopWithinOneSpan)
{
    const CNurbCurve loop =
        Read(MakeRecord(4, 4, {0, 0, 0, 0, 1, 1, 1, 1}, {0, 0, 1, 4, 0, 1, 0, 4, 1, 0, 0, 1}));
    ASSERT_TRUE(loop.IsValid());
    ASSERT_EQ(loop.FindSpan(0.0), loop.FindSpan(1.0));
    // The polygon of a dense sampling of (12 t (1 - t)^2, 12 t^2 (1 - t)).
    const int n = 20000;
    double a2 = 0, mx = 0, my = 0;
    for (int i = 0; i < n; ++i) {
        const double s = double(i) / n, t = double(i + 1) / n;
        const double xi = 12 * s * (1 - s) * (1 - s), yi = 12 * s * s * (1 - s);
        const double xj = 12 * t * (1 - t) * (1 - t), yj = 12 * t * t * (1 - t);
        const double cr = xi * yj - xj * yi;
        a2 += cr;
        mx += (xi + xj) * cr;
        my += (yi + yj) * cr;
    }
    const double cx = mx / (3 * a2), cy = my / (3 * a2);
    EXPECT_NEAR(loop.GetArea(0, 0), a2, 1e-6);
    double out[2];
    {
        CustomerScope customer("");
        loop.GetCentroid(out, 0, 0);
        EXPECT_NEAR(out[0], cx, 1e-6);
        EXPECT_NEAR(out[1], cy, 1e-6);
    }
    {
        CustomerScope customer("QOT");
        loop.GetCentroid(out, 0, 0);
        EXPECT_NEAR(out[0], -cy, 1e-6);
        EXPECT_NEAR(out[1], cx, 1e-6);
    }
}

TEST(NurbIgesTest, WritesEntity126)
{
    const CNurbCurve c = Read(kBezier);
    const std::string path = TestPath("entity126.igs");
    CTextFile file;
    ASSERT_TRUE(file.Open(path, CTextFile::Mode::Write));
    EXPECT_EQ(c.WriteIges(40, 17, 0.5, file), 4);
    ASSERT_TRUE(file.Close());
    EXPECT_EQ(ReadTestFile(path),
              "126,3,3,1,1,1,0,0.000000,0.000000,0.000000,0.000000,1.000000,         17P     41\n"
              "1.000000,1.000000,1.000000,1.0,1.0,1.0,1.0,0.000000,0.000000,         17P     42\n"
              "0.500000,1.000000,2.000000,0.500000,3.000000,2.000000,0.500000,       17P     43\n"
              "4.000000,0.000000,0.500000,0.000000,1.000000,0.0,0.0,1.0,0,0;         17P     44\n");
}

// Wide numbers (a far height) never run on into the next line: every line ends
// after a delimiter, and the lines joined give the text back.
TEST(NurbIgesTest, LinesEndAfterADelimiter)
{
    const CNurbCurve c = Read(kBezier);
    for (double z : {0.5, -12345.678, 1e9, 1e15}) {
        const std::string text = c.IgesText(z);
        const std::string path = TestPath("records.igs");
        CTextFile file;
        ASSERT_TRUE(file.Open(path, CTextFile::Mode::Write));
        const int lines = c.WriteIges(7, 3, z, file);
        ASSERT_TRUE(file.Close());
        const std::string bytes = ReadTestFile(path);
        ASSERT_EQ(bytes.size(), 81u * static_cast<size_t>(lines));
        std::string joined;
        for (int i = 0; i < lines; ++i) {
            const std::string line = bytes.substr(81 * static_cast<size_t>(i), 81);
            std::string record = line.substr(0, 64);
            record.erase(record.find_last_not_of(' ') + 1);
            ASSERT_FALSE(record.empty());
            EXPECT_TRUE(record.back() == ',' || record.back() == ';') << line;
            EXPECT_EQ(line.substr(64), FormatText("%8dP %6d\n", 3, 8 + i));
            joined += record;
        }
        EXPECT_EQ(joined, text);
    }
}

// With a section's frame the curve is written where the section's points are:
// its control points mapped back out of the plane, its plane's normal given.
TEST(NurbIgesTest, FrameMapsControlPointsAndNormal)
{
    const CNurbCurve c = Read(kBezier);
    CTransform frame(3);
    frame.RotateAboutAxis(0, 0.3);
    frame.m_offset[2] = 7.0;
    std::vector<double> values;
    {
        std::string text = c.IgesText(0.5, &frame);
        ASSERT_EQ(text.back(), ';');
        for (char& ch : text)
            ch = ch == ',' || ch == ';' ? ' ' : ch;
        CTextScanner scanner(std::string_view(text).substr(text.find(' ') + 1));
        for (double v = 0; scanner.NextDouble(v);)
            values.push_back(v);
    }
    // 6 header fields, 8 knots, 4 weights, 4 control points, t0, t1, normal, 2 counts.
    ASSERT_EQ(values.size(), 6u + 8 + 4 + 12 + 2 + 3 + 2);
    const double* normal = &values[6 + 8 + 4 + 12 + 2];
    for (int i = 0; i < 4; ++i) {
        const double* p = &values[6 + 8 + 4 + 3 * static_cast<size_t>(i)];
        double plane[3];
        frame.Transform(p, 1, plane);
        const double* want = c.GetControlPoint(i);
        EXPECT_NEAR(plane[0], want[0], 1e-6);
        EXPECT_NEAR(plane[1], want[1], 1e-6);
        EXPECT_NEAR(plane[2], 0.5, 1e-6);
    }
    // The normal is the plane's: the frame maps it onto its z axis.
    double axis[3];
    frame.Transform(normal, 0, axis);
    EXPECT_NEAR(axis[0], 0.0, 1e-6);
    EXPECT_NEAR(axis[1], 0.0, 1e-6);
    EXPECT_NEAR(axis[2], 1.0, 1e-6);
    EXPECT_GT(std::fabs(normal[1]), 0.1) << "the frame must tilt the plane";
}

}  // namespace nurb_curve_test
