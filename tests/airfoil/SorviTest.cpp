// The airfoil model read from math files: the sample blade converted as the
// program converts it, names at the field's limit, and damaged files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "airfoil/Sorvi.h"
#include "geometry/Transform.h"
#include "platform/BinaryArchive.h"
#include "platform/Messages.h"
#include "tests/airfoil/AirfoilFixtures.h"
#include "tests/datafiles/MathFileReader.h"

namespace sorvi_test {

namespace {

// Converts the sample nominal file once for the whole suite and parses the resulting math file
// with the test reader. s_file then supplies the expected values and the byte offsets used by the
// damage cases.
class SampleModelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_path = ConvertNominalFile(SampleNominalPath(), "BLADE");
        ASSERT_TRUE(ReadTestMathFile(ReadTestFile(s_path), s_file));
    }
    static std::string s_path;
    static TestMathFile s_file;
};
std::string SampleModelTest::s_path;
TestMathFile SampleModelTest::s_file;

// The sample gives six sections, not in inches. Only S70 and S90 carry a frame, and HUB alone has
// tail type 1.
TEST_F(SampleModelTest, SectionsAsTheNominalFileGivesThem)
{
    CSorvi model(s_path);
    EXPECT_EQ(model.GetErrorText(), "");
    EXPECT_EQ(model.GetPathName(), s_path);
    ASSERT_EQ(model.GetSectionCount(), 6);
    EXPECT_FALSE(model.IsInch());
    EXPECT_EQ(model.GetSection(-1), nullptr);
    EXPECT_EQ(model.GetSection(6), nullptr);
    EXPECT_EQ(model.GetStackFit(), nullptr);

    struct Expected {
        const char* name;
        double z;
        int nose, tail;
        bool skewed;
    } const expected[] = {
        {"HUB", 0, 0, 1, false}, {"S20", 20, 0, 0, false}, {"MID", 45, 0, 0, false},
        {"S70", 70, 0, 0, true}, {"S90", 90, 0, 0, true},  {"TIP", 100, 0, 0, false},
    };
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(expected[i].name);
        const CSection* s = model.GetSection(i);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->GetName(), expected[i].name);
        EXPECT_NEAR(s->GetZ(), expected[i].z, 1e-6);  // skewed planes give z through the frame
        EXPECT_EQ(s->GetNoseType(), expected[i].nose);
        EXPECT_EQ(s->GetTailType(), expected[i].tail);
        EXPECT_EQ(s->GetFrame() != nullptr, expected[i].skewed);
        ASSERT_NE(s->GetProfile(), nullptr);
        EXPECT_TRUE(s->GetProfile()->IsValid());
        // Curves 0 to 4 come from the file; slots 5 to 9 stay empty, since there are no measured
        // points.
        for (int c = 0; c < 5; ++c)
            EXPECT_NE(s->GetCurve(c), nullptr) << "curve " << c;
        for (int c = 5; c < 10; ++c)
            EXPECT_EQ(s->GetCurve(c), nullptr) << "curve " << c;
        EXPECT_EQ(s->GetMeasuredPointCount(), 0);
    }
}

// Every nominal point and tolerance must equal the reader's value bit for bit, so any rounding in
// the model's read would show here.
TEST_F(SampleModelTest, PointsAndCurvesAsWritten)
{
    CSorvi model(s_path);
    ASSERT_EQ(model.GetSectionCount(), static_cast<int>(s_file.sections.size()));
    for (int i = 0; i < model.GetSectionCount(); ++i) {
        const TestMathSection& f = s_file.sections[static_cast<size_t>(i)];
        const CSection* s = model.GetSection(i);
        SCOPED_TRACE(f.name);
        ASSERT_EQ(s->GetNominalPointCount(), f.pointCount);
        for (int p = 0; p < f.pointCount; ++p) {
            const auto u = static_cast<size_t>(p);
            double x, y, k, a, b;
            ASSERT_TRUE(s->GetNominalPoint(p, x, y, k));
            ASSERT_TRUE(s->GetNominalTolerance(p, a, b));
            EXPECT_EQ(x, f.x[u]);
            EXPECT_EQ(y, f.y[u]);
            EXPECT_EQ(k, f.k[u]);
            EXPECT_EQ(a, f.a[u]);
            EXPECT_EQ(b, f.b[u]);
        }
        // The 7s in the outputs show that an index one past the end, or -1, writes nothing.
        double x = 7, y = 7, k = 7;
        EXPECT_FALSE(s->GetNominalPoint(f.pointCount, x, y, k));
        EXPECT_FALSE(s->GetNominalTolerance(-1, x, y));
        EXPECT_EQ(x, 7.0);  // outputs untouched out of range
        EXPECT_EQ(y, 7.0);

        const CCurve* profile = s->GetProfile();
        EXPECT_DOUBLE_EQ(profile->GetPeriod(), f.period);
        EXPECT_DOUBLE_EQ(profile->GetStartParam(), f.profile.t0);
        EXPECT_DOUBLE_EQ(profile->GetEndParam(), f.profile.t1);
        EXPECT_DOUBLE_EQ(s->GetCurve(CSection::kLeadingEdge)->GetRefParam(), f.leParam);
        EXPECT_DOUBLE_EQ(s->GetCurve(CSection::kTrailingEdge)->GetRefParam(), f.teParam);
        // Side A has no reference parameter; the model reports -1 for it.
        EXPECT_EQ(s->GetCurve(CSection::kSideA)->GetRefParam(), -1.0);
        for (int w = 0; w < 4; ++w) {
            const CCurve* window = s->GetCurve(w);
            EXPECT_EQ(window->GetType(), CCurve::kWindow);
            EXPECT_DOUBLE_EQ(window->GetStartParam(), f.windowStart[w]);
            EXPECT_DOUBLE_EQ(window->GetEndParam(), f.windowEnd[w]);
            // Every window point lies on the profile, also past the seam.
            for (double q : {0.0, 0.3, 0.5, 0.9, 1.0}) {
                const double t = f.windowStart[w] + q * (f.windowEnd[w] - f.windowStart[w]);
                double pw[2], pp[2];
                ASSERT_TRUE(window->Evaluate(pw, t, nullptr, nullptr));
                // A parameter past t1 is brought back by one period before the profile is
                // evaluated. For example, with a profile from 0 to 4 and period 4, t = 4.5 is
                // compared with the profile at 0.5.
                const double wrapped = t > f.profile.t1 ? t - f.period : t;
                ASSERT_TRUE(profile->Evaluate(pp, wrapped, nullptr, nullptr));
                EXPECT_NEAR(pw[0], pp[0], 1e-9);
                EXPECT_NEAR(pw[1], pp[1], 1e-9);
            }
        }
        EXPECT_EQ(s->GetCurve(CSection::kMeanCamber)->GetType(), CCurve::kNurbs);
        EXPECT_DOUBLE_EQ(s->GetCurve(CSection::kMeanCamber)->GetStartParam(), f.mcl.t0);
        const double* thickness = s->GetNominalMaxThickness();
        ASSERT_NE(thickness, nullptr);
        EXPECT_EQ(thickness[0], f.thickness[0]);
        EXPECT_EQ(thickness[2], f.thickness[2]);
    }
    // At least one window of the sample runs across its profile's seam.
    bool acrossSeam = false;
    for (const TestMathSection& f : s_file.sections)
        for (int w = 0; w < 4; ++w)
            acrossSeam = acrossSeam || f.windowEnd[w] > f.profile.t1;
    EXPECT_TRUE(acrossSeam);
}

// Each frame is 3D and leaves its origin where it is. A stored point, given the origin's z and
// passed through the inverse transform, must land within 1e-6 of the row the nominal file gives.
TEST_F(SampleModelTest, SkewedFramesMapStoredPointsBackOntoTheNominalFile)
{
    CSorvi model(s_path);
    const std::vector<NomFilePoints> nom = ReadNomFilePoints(SampleNominalPath());
    ASSERT_EQ(nom.size(), 6u);
    int skewed = 0;
    for (int i = 0; i < model.GetSectionCount(); ++i) {
        const CSection* s = model.GetSection(i);
        const CTransform* frame = s->GetFrame();
        if (!frame)
            continue;
        ++skewed;
        SCOPED_TRACE(s->GetName());
        EXPECT_EQ(frame->m_dimension, 3);
        // The frame keeps its origin point fixed.
        double o[3], mapped[3];
        std::memcpy(o, frame->m_origin, sizeof o);
        frame->Transform(o, 1, mapped);
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(mapped[j], o[j], 1e-12);
        const NomFilePoints& rows = nom[static_cast<size_t>(i)];
        ASSERT_EQ(static_cast<int>(rows.rows.size()), s->GetNominalPointCount());
        for (int p = 0; p < s->GetNominalPointCount(); ++p) {
            double in[3], back[3], k;
            s->GetNominalPoint(p, in[0], in[1], k);
            // The stored nominal point gives only x, y and k, so the z is taken from the frame
            // origin.
            in[2] = frame->m_origin[2];
            frame->InverseTransform(in, 1, back);
            const std::vector<double>& row = rows.rows[static_cast<size_t>(p)];
            for (int j = 0; j < 3; ++j)
                EXPECT_NEAR(back[j], row[static_cast<size_t>(j)], 1e-6) << "point " << p;
        }
    }
    // Exactly two skewed sections are expected, so the loop cannot pass by skipping them all.
    EXPECT_EQ(skewed, 2);
}

// A model written from a handful of hand-made section records.
std::string MathFileWithNames(const std::vector<std::u16string>& names)
{
    CBinaryWriter w;
    w.PutInt16(2002);
    w.PutInt16(static_cast<int16_t>(names.size()));
    w.PutUInt8(1);
    for (const std::u16string& name : names) {
        w.PutDouble(5.0);
        for (size_t u = 0; u < 12; ++u)
            w.PutUInt16(u < name.size() ? name[u] : 0);
        w.PutInt16(0);
        w.PutInt16(2);
        w.PutInt16(0);
        for (int j = 0; j < 6; ++j)
            w.PutDouble(0.0);
        w.PutInt32(0);  // no profile
        for (int j = 0; j < 14; ++j)
            w.PutDouble(j == 5 ? -1.0 : 0.0);
        w.PutInt32(0);  // no camber line
    }
    // The point pass follows all the records. Each section gets a count of 1 and one point of five
    // doubles, 4 + 40 bytes, the same sizes the damage test uses.
    for (size_t i = 0; i < names.size(); ++i) {
        w.PutInt32(1);
        for (double v : {1.0, 2.0, 0.0, 0.0, 0.0})
            w.PutDouble(v);
    }
    return w.Data();
}

TEST(SorviReadTest, NamesFillTheFieldWithoutTerminator)
{
    // The second name is four UTF-16 units, because the emoji is a surrogate pair. It comes back
    // as UTF-8: Ä in 2 bytes, the emoji in 4 bytes, then x.
    const std::string path = WriteTestFile("names.MTH", MathFileWithNames({u"ABCDEFGHIJKL", u"Ä\U0001F600x", u""}));
    CSorvi model(path);
    ASSERT_EQ(model.GetSectionCount(), 3) << model.GetErrorText();
    EXPECT_TRUE(model.IsInch());
    EXPECT_EQ(model.GetSection(0)->GetName(), "ABCDEFGHIJKL");
    EXPECT_EQ(model.GetSection(1)->GetName(), "\xC3\x84\xF0\x9F\x98\x80x");
    EXPECT_EQ(model.GetSection(2)->GetName(), "");
    // A section without profile and camber line is kept, without curves.
    const CSection* s = model.GetSection(0);
    EXPECT_EQ(s->GetTailType(), 2);
    EXPECT_EQ(s->GetProfile(), nullptr);
    for (int c = 0; c < 10; ++c)
        EXPECT_EQ(s->GetCurve(c), nullptr);
    EXPECT_EQ(s->GetNominalMaxThickness(), nullptr);
    // The point pass still supplies this section's one point.
    EXPECT_EQ(s->GetNominalPointCount(), 1);
}

TEST(SorviReadTest, ReadsFromAnArchive)
{
    // The same bytes are read through a CBinaryReader; the path given alongside the archive is
    // what GetPathName reports.
    const std::string bytes = MathFileWithNames({u"A"});
    CBinaryReader archive(bytes);
    CSorvi model(archive, "/jobs/part.MTH");
    EXPECT_EQ(model.GetSectionCount(), 1);
    EXPECT_EQ(model.GetPathName(), "/jobs/part.MTH");
}

TEST(SorviReadTest, MissingFileGivesAnEmptyModel)
{
    // Both a missing path and a device yield no sections and message 10156, with the path as its
    // argument.
    const std::string path = TestPath("no-such.MTH");
    CSorvi model(path);
    EXPECT_EQ(model.GetSectionCount(), 0);
    EXPECT_EQ(model.GetErrorText(), FormatMessage(10156, {path}));
    // A device is no math file: refused at once, not read without end.
    CSorvi device("/dev/zero");
    EXPECT_EQ(device.GetSectionCount(), 0);
    EXPECT_EQ(device.GetErrorText(), FormatMessage(10156, {"/dev/zero"}));
}

// A damaged copy of the sample's math file is never half-accepted: the model is
// empty and the error names the file, the section and the byte offset.
TEST_F(SampleModelTest, DamagedFilesGiveAnEmptyModelAndSayWhere)
{
    const std::string good = ReadTestFile(s_path);
    const TestMathSection& first = s_file.sections[0];
    const TestMathSection& second = s_file.sections[1];
    // The point pass is the tail of the file: each section adds a 4-byte count and 40 bytes per
    // point. With six sections of 100 points, it would start 6 * 4004 = 24024 bytes before the
    // end.
    const size_t pointPass = good.size() - [&] {
        size_t bytes = 0;
        for (const TestMathSection& s : s_file.sections)
            bytes += 4 + 40 * static_cast<size_t>(s.pointCount);
        return bytes;
    }();
    // MathFileWithNames writes 90 bytes before a profile's data: 8 + 24 + 6 + 48 + 4. So this is
    // the start of the second record, and +10 falls inside its name.
    const size_t secondStart = second.profile.start - 90;
    // Skips the first section's point block to reach the second section's point count.
    const size_t secondPoints = pointPass + 4 + 40 * static_cast<size_t>(first.pointCount);
    // Both helpers overwrite bytes in place, in the machine's byte order.
    auto putInt = [](std::string& bytes, size_t at, int32_t v) { std::memcpy(&bytes[at], &v, 4); };
    auto putShort = [](std::string& bytes, size_t at, int16_t v) { std::memcpy(&bytes[at], &v, 2); };

    // Each case gives the message id, the offset to report, the section as a number and quoted
    // name (empty before any section begins) and an extra value such as the bad count. A cut
    // inside a profile or a point block is reported at the start of that profile or block, not at
    // the cut.
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
        int id;
        std::string offset, section, extra;
    } const cases[] = {
        {"empty file", [](std::string& b) { b.clear(); }, 10915, "0", "", ""},
        {"header cut", [](std::string& b) { b.resize(4); }, 10915, "4", "", ""},
        {"wrong magic", [&](std::string& b) { putShort(b, 0, 2003); }, 10913, "0", "", "2003"},
        {"negative section count", [&](std::string& b) { putShort(b, 2, -1); }, 10914, "2", "", "-1"},
        {"more sections than bytes", [&](std::string& b) { putShort(b, 2, 30000); }, 10914, "2", "", "30000"},
        {"cut in the second name", [&](std::string& b) { b.resize(secondStart + 10); }, 10910,
         std::to_string(secondStart + 10), "2", ""},
        {"cut in the second profile", [&](std::string& b) { b.resize(second.profile.start + 100); },
         10911, std::to_string(second.profile.start), "2 \"S20\"", ""},
        {"profile of order 0", [&](std::string& b) { putShort(b, first.profile.start + 12, 0); },
         10911, std::to_string(first.profile.start), "1 \"HUB\"", ""},
        {"second camber line of a wrong kind", [&](std::string& b) { putShort(b, second.mcl.start, 7); },
         10911, std::to_string(second.mcl.start), "2 \"S20\"", ""},
        {"cut before the point pass", [&](std::string& b) { b.resize(pointPass); }, 10910,
         std::to_string(pointPass), "1 \"HUB\"", ""},
        {"negative point count", [&](std::string& b) { putInt(b, pointPass, -5); }, 10912,
         std::to_string(pointPass), "1 \"HUB\"", "-5"},
        {"point count beyond the file", [&](std::string& b) { putInt(b, secondPoints, 1000000); }, 10912,
         std::to_string(secondPoints), "2 \"S20\"", "1000000"},
        {"last point cut", [&](std::string& b) { b.resize(b.size() - 8); }, 10912,
         std::to_string(good.size() - 4 - 40 * static_cast<size_t>(s_file.sections[5].pointCount)), "6 \"TIP\"",
         std::to_string(s_file.sections[5].pointCount)},
    };
    // Every case starts from a fresh copy of the good bytes, so damage never accumulates. The
    // model must hold no section, and the message must name the file, offset, section and extra
    // value.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = good;
        c.damage(bytes);
        const std::string path = WriteTestFile("damaged.MTH", bytes);
        CSorvi model(path);
        EXPECT_EQ(model.GetSectionCount(), 0);
        EXPECT_EQ(model.GetSection(0), nullptr);
        EXPECT_EQ(model.GetErrorText(), FormatMessage(c.id, {path, c.offset, c.section, c.extra}));
    }
}

}  // namespace

}  // namespace sorvi_test
