// A math file of built section models, read back field by field as the airfoil
// model reads it: curves from their records, windows on the read-back profile.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "MathFileReader.h"
#include "SectionTestShapes.h"
#include "TestFiles.h"
#include "datafiles/MathFile.h"
#include "datafiles/NominalSection.h"
#include "geometry/Matrix.h"
#include "geometry/NurbCurve.h"
#include "geometry/SubCurve.h"
#include "geometry/Transform.h"
#include "platform/BinaryArchive.h"

namespace nominal_section_math_file_test {

namespace {

// The input of one section: its points as the reader handed them over.
struct SectionInput {
    std::vector<std::vector<double>> rows;  // x y z i j k a b
};

SectionInput Rows(const CMatrix& m)
{
    SectionInput in;
    for (int i = 0; i < m.GetRows(); ++i)
        in.rows.emplace_back(m[i], m[i] + 8);
    return in;
}

// The curve record at its offset in the file, read back as a curve.
CNurbCurve ReadCurve(const std::string& bytes, const TestNurbsRecord& record, uint8_t unit)
{
    CBinaryReader reader(bytes.data() + record.start, bytes.size() - record.start);
    return CNurbCurve(reader, unit);
}

void ExpectSameRecord(const TestNurbsRecord& r, const CCurve* curve)
{
    const CNurbCurve* c = dynamic_cast<const CNurbCurve*>(curve);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(r.version, c->GetWeights().empty() ? 1 : 1001);
    EXPECT_EQ(r.refParam, c->GetRefParam());
    EXPECT_EQ(r.ncp, c->GetControlPointCount());
    EXPECT_EQ(r.order, c->GetOrder());
    EXPECT_EQ(r.knotCount, c->GetKnotCount());
    EXPECT_EQ(r.periodic, c->GetPeriodicFlag());
    EXPECT_EQ(r.polynomial, 1);
    EXPECT_EQ(r.t0, c->GetStartParam());
    EXPECT_EQ(r.t1, c->GetEndParam());
    EXPECT_EQ(r.knots, c->GetKnots());
    for (int i = 0; i < c->GetControlPointCount(); ++i)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(r.control[static_cast<size_t>(3 * i + k)], c->GetControlPoint(i)[k]);
    EXPECT_EQ(r.weights, c->GetWeights());
}

// Both curves give the same points over [a, b].
void ExpectSamePoints(const CCurve& a, const CCurve& b, double t0, double t1)
{
    for (int i = 0; i <= 16; ++i) {
        const double t = t0 + (t1 - t0) * i / 16.0;
        double p[2], q[2];
        a.Evaluate(p, t, nullptr, nullptr);
        b.Evaluate(q, t, nullptr, nullptr);
        EXPECT_EQ(p[0], q[0]) << t;
        EXPECT_EQ(p[1], q[1]) << t;
    }
}

}  // namespace

TEST(NominalSectionMathFile, BuiltSectionsReadBackFieldByField)
{
    std::vector<CNominalSection> sections(3);
    std::vector<SectionInput> inputs;

    // A1: round ends found by curvature, its last point repeating the first.
    {
        const CNacaSection naca(0.02, 0.4, 0.12);
        SectionShape shape = RoundNaca(naca, 140);
        shape.x.push_back(shape.x[0]);
        shape.y.push_back(shape.y[0]);
        CMatrix points = SectionPoints(shape, FileOrder{}, 2.5);
        CNominalSection& s = sections[0];
        s.m_name = std::string("A1");
        s.m_z = 2.5;
        s.Init(points.GetRows(), 0, 0, 1);
        int warning = 0;
        ASSERT_EQ(s.BuildModel(points, nullptr, nullptr, 0.05, 0.02, 0, warning), 1);
        ASSERT_EQ(s.m_pointCount, 140);
        inputs.push_back(Rows(points));
    }
    // B2: a squared tail on neighbouring corners, clockwise, with vectors and
    // tolerance pairs.
    {
        const SectionShape shape = SquaredNaca(2412, 60, 0.0, 0.95, 0, 0);
        const int n = shape.Count();
        const FileOrder order{30, true};
        CMatrix points = SectionPoints(shape, order, 3.0);
        for (int i = 0; i < n; ++i) {
            points[i][3] = 0.6;
            points[i][4] = 0.0;
            points[i][5] = 0.8 - 0.001 * i;
            points[i][6] = -0.002;
            points[i][7] = 0.003 + 0.0001 * i;
        }
        const SectionInput read = Rows(points);
        CNominalSection& s = sections[1];
        s.m_name = std::string("B2");
        s.m_z = 3.0;
        s.Init(n, 1, 1, 1);
        ASSERT_EQ(s.BuildModelFromEdgeRanges(points, -1, -1, order.FileIndex(0, n),
                                             order.FileIndex(n - 1, n), 0, 1, 0.03, 0.03, 0),
                  1);
        inputs.push_back(read);  // the corners as read, not as the builder left them
    }
    // A skewed section with a long name and both ends partial.
    {
        const SectionShape shape = SquaredNaca(2412, 60, 0.03, 0.95, 0, 0);
        const int n = shape.Count();
        CMatrix points = SectionPoints(shape, FileOrder{}, 4.0);
        CNominalSection& s = sections[2];
        s.m_name = std::string("LONGSECTIONNAME3");
        s.m_z = 4.125;
        s.Init(n, 0, 0, 1);
        const double normal[3] = {0.0, 0.6, 0.8};
        const double origin[3] = {0.0, 0.0, 4.0};
        s.SetFrame(normal, origin);
        inputs.push_back(Rows(points));
        ASSERT_EQ(s.BuildModelFromEdgeRanges(points, 59, 60, n - 1, 0, 2, 2, 0.03, 0.03, 0), 1);
    }

    const std::string path = TestPath("built.mth");
    std::string error;
    ASSERT_TRUE(SaveMathFile(path, 1, sections, error)) << error;
    const std::string bytes = ReadTestFile(path);
    TestMathFile f;
    ASSERT_TRUE(ReadTestMathFile(bytes, f));
    EXPECT_TRUE(f.complete);
    EXPECT_EQ(f.magic, 2002);
    EXPECT_EQ(f.count, 3);
    EXPECT_EQ(f.unit, 1);

    bool wrapped = false;
    for (size_t i = 0; i < sections.size(); ++i) {
        const CNominalSection& s = sections[i];
        const TestMathSection& r = f.sections[i];
        SCOPED_TRACE(s.m_name);
        EXPECT_EQ(r.z, s.m_z);
        EXPECT_EQ(r.name, s.m_name.substr(0, 12));
        EXPECT_EQ(r.noseType, s.m_noseType);
        EXPECT_EQ(r.tailType, s.m_tailType);
        EXPECT_EQ(r.skewed, s.m_skewed);
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(r.normal[c], s.m_skewed ? s.m_frameNormal[c] : 0.0);
            EXPECT_EQ(r.origin[c], s.m_skewed ? s.m_frameOrigin[c] : 0.0);
        }

        // The profile: its stored record, read back as the same closed curve.
        ASSERT_TRUE(r.hasProfile);
        EXPECT_EQ(r.profileMarker, s.GetProfile()->GetStoredSize());
        EXPECT_EQ(static_cast<size_t>(r.profileMarker), r.profile.bytes + 4);
        ExpectSameRecord(r.profile, s.GetProfile());
        CNurbCurve profile = ReadCurve(bytes, r.profile, f.unit);
        ASSERT_TRUE(profile.IsValid());
        EXPECT_EQ(profile.GetPeriod(), s.m_period);
        ExpectSamePoints(profile, *s.GetProfile(), 0.0, s.m_period);

        EXPECT_EQ(r.period, s.m_period);
        EXPECT_EQ(r.leParam, s.GetWindow(CNominalSection::kLeWindow)->GetRefParam());
        EXPECT_EQ(r.teParam, s.GetWindow(CNominalSection::kTeWindow)->GetRefParam());
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(r.thickness[c], s.m_maxThickness[c]);
        EXPECT_GT(r.thickness[2], 0.1);
        // The windows, side A, side B, LE, TE: each the same stretch of the
        // read-back profile, also one running through the parameter origin.
        for (int w = 0; w < 4; ++w) {
            EXPECT_EQ(r.windowStart[w], s.m_windowStart[w]);
            EXPECT_EQ(r.windowEnd[w], s.m_windowEnd[w]);
            EXPECT_LE(r.windowStart[w], r.windowEnd[w]);
            wrapped = wrapped || r.windowEnd[w] > r.period;
            CSubCurve window(&profile, r.windowStart[w], r.windowEnd[w], r.period);
            ExpectSamePoints(window, *s.GetWindow(w), r.windowStart[w], r.windowEnd[w]);
        }

        // The mean camber line.
        ASSERT_TRUE(r.hasMcl);
        EXPECT_EQ(r.mclMarker, s.GetMeanCamberLine()->GetStoredSize());
        ExpectSameRecord(r.mcl, s.GetMeanCamberLine());
        EXPECT_EQ(r.mcl.periodic, 0);
        CNurbCurve mcl = ReadCurve(bytes, r.mcl, f.unit);
        ASSERT_TRUE(mcl.IsValid());
        ExpectSamePoints(mcl, *s.GetMeanCamberLine(), mcl.GetStartParam(), mcl.GetEndParam());

        // The points of the nominal file, in its order, without a repeated last
        // point and with squared-end corners as read.
        const SectionInput& in = inputs[i];
        ASSERT_EQ(r.pointCount, s.m_pointCount);
        for (int p = 0; p < r.pointCount; ++p) {
            const std::vector<double>& row = in.rows[static_cast<size_t>(p)];
            EXPECT_EQ(r.x[static_cast<size_t>(p)], row[0]) << p;
            EXPECT_EQ(r.y[static_cast<size_t>(p)], row[1]) << p;
            EXPECT_EQ(r.k[static_cast<size_t>(p)], s.m_vectorFlag ? row[5] : 0.0) << p;
            EXPECT_EQ(r.a[static_cast<size_t>(p)], s.m_pairFlag ? row[6] : 0.0) << p;
            EXPECT_EQ(r.b[static_cast<size_t>(p)], s.m_pairFlag ? row[7] : 0.0) << p;
        }
    }
    EXPECT_TRUE(wrapped) << "no window ran through the profile's parameter origin";
    EXPECT_EQ(f.sections[0].pointCount, 140);
    EXPECT_EQ(f.sections[1].noseType, 0);
    EXPECT_EQ(f.sections[1].tailType, 1);
    EXPECT_EQ(f.sections[2].name, "LONGSECTIONN");
    EXPECT_EQ(f.sections[2].skewed, 1);
    EXPECT_EQ(f.sections[2].noseType, 2);
    EXPECT_EQ(f.sections[2].tailType, 2);

    // The skewed section's frame rebuilt from the stored normal and origin is the
    // one the section was given.
    CTransform frame(3);
    double normal[3] = {f.sections[2].normal[0], f.sections[2].normal[1], f.sections[2].normal[2]};
    frame.SetFromNormal(normal);
    for (int c = 0; c < 3; ++c) {
        frame.m_origin[c] = f.sections[2].origin[c];
        frame.m_offset[c] = f.sections[2].origin[c];
    }
    const double q[3] = {1.0, -2.0, 7.0};
    double a[3], b[3];
    frame.Transform(q, 1, a);
    sections[2].GetFrame()->Transform(q, 1, b);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(a[c], b[c]);
}

}  // namespace nominal_section_math_file_test
