/*
 * Tests the math file writer by filling CNominalSection objects with known values, writing them
 * through Write, and parsing the bytes with ReadTestMathFile. The tests compare every field with
 * the values that went in. The curves are CRecordCurve objects whose records have a known layout
 * and size, so the file's framing can be checked without a real fit. Int16At reads raw header and
 * name fields at fixed offsets. Other tests check what the writer refuses, how SaveMathFile keeps
 * a previous file when it fails, and, in the last test, that a real fitted profile's record reads
 * back through CNurbCurve as the same curve.
 */
#include "datafiles/MathFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "MathFileReader.h"
#include "TestFiles.h"
#include "datafiles/NominalSectionCurves.h"
#include "geometry/AirfoilPoints.h"
#include "geometry/NurbCurve.h"
#include "datafiles/NominalSection.h"
#include "geometry/Transform.h"
#include "platform/BinaryArchive.h"
#include "platform/Messages.h"

namespace math_file_test {

namespace {

// A curve that writes a NURBS-shaped record of its own (the math file holds
// nothing else), so that the file's layout is tested apart from the fit.
class CRecordCurve : public CCurve {
public:
    // base shifts every written value, and weights selects version 1001 with a weight per control
    // point.
    CRecordCurve(int ncp, double base, bool weights) : m_ncp(ncp), m_base(base), m_weights(weights)
    {
    }
    int GetType() const override { return kNurbs; }
    // Returns the point (t, 0) and the value 1 for any t; only the record layout matters to these
    // tests.
    int Evaluate(double* point, double t, double*, double*) const override
    {
        point[0] = t;
        point[1] = 0;
        return 1;
    }
    int IsValid() const override { return 1; }
    // Four more than the bytes Write emits: 68 + 8*(ncp+4) knots + 24*ncp control values, plus
    // 8*ncp weights. For ncp 7 with weights that is 380 bytes and a stored size of 384; for ncp 5
    // without weights it is 260 and 264.
    int GetStoredSize() const override { return 72 + 8 * (m_ncp + 4) + (m_weights ? 32 : 24) * m_ncp; }
    void Write(CBinaryWriter& out) const override
    {
        out.PutInt16(m_weights ? 1001 : 1);
        // The reference parameter the base class holds; FillSection sets it on the LE and TE
        // windows, and those values reach the file as leParam and teParam.
        out.PutDouble(m_refParam);
        out.PutInt16(static_cast<int16_t>(m_ncp));
        // Order 4, so the knot count written next is ncp + 4, matching the knot loop below.
        out.PutInt16(4);
        out.PutInt16(static_cast<int16_t>(m_ncp + 4));
        out.PutInt16(1);
        out.PutInt16(1);
        out.PutDouble(m_base);
        out.PutDouble(m_base + 10);
        for (double v : {1.0, 1.0, 0.0, 0.0})
            out.PutDouble(v);
        for (int i = 0; i < m_ncp + 4; ++i)
            out.PutDouble(m_base + i);
        // Control values and knots depend on base, so the profile (base 0) and the mean camber
        // line (base 3) records differ in content.
        for (int i = 0; i < m_ncp; ++i)
            for (double v : {m_base + i, -m_base - i, 1.0})
                out.PutDouble(v);
        if (m_weights)
            for (int i = 0; i < m_ncp; ++i)
                out.PutDouble(0.5 * i);
    }
    void GetBounds(double* min, double* max) const override
    {
        min[0] = min[1] = 0;
        max[0] = max[1] = 1;
    }
    double GetStartParam() const override { return m_base; }
    double GetEndParam() const override { return m_base + 10; }
    void SetStartParam(double) override {}
    void SetEndParam(double) override {}

private:
    int m_ncp;
    double m_base;
    bool m_weights;
};

// A section as a successful build leaves it, with stand-in curves.
void FillSection(CNominalSection& s, const std::string& name, int n, bool curves)
{
    // Every value set here is exact in binary (2.5, 10, 0.25, 5.25 and so on), so the round trip
    // can be checked with EXPECT_EQ.
    s.Init(n, 0, 0, 1);
    s.m_name = name;
    s.m_z = 2.5;
    s.m_period = 10.0;
    for (int p = 0; p < n; ++p) {
        s.m_x.push_back(std::cos(p * 0.5));
        s.m_y.push_back(std::sin(p * 0.5));
        s.m_zs.push_back(2.5);
    }
    // Window 2 runs from 8.5 to 11.5, past the period of 10, which covers a window that wraps.
    const double starts[4] = {1.0, 6.0, 8.5, 4.0};
    const double ends[4] = {4.5, 9.0, 11.5, 6.5};
    for (int w = 0; w < 4; ++w) {
        s.m_windowStart[w] = starts[w];
        s.m_windowEnd[w] = ends[w];
    }
    s.m_maxThickness[0] = 0.25;
    s.m_maxThickness[1] = 0.125;
    s.m_maxThickness[2] = 0.0625;
    // With curves false the curve pointers stay unset, and the writer then stores markers of 0 and
    // le/te params of -1.
    if (curves) {
        s.m_profile = std::make_unique<CRecordCurve>(7, 0.0, true);
        s.m_meanCamberLine = std::make_unique<CRecordCurve>(5, 3.0, false);
        for (int w = 0; w < 4; ++w)
            s.m_windows[w] = std::make_unique<CRecordCurve>(1, 0.0, false);
        s.m_windows[CNominalSection::kLeWindow]->SetRefParam(10.0);
        s.m_windows[CNominalSection::kTeWindow]->SetRefParam(5.25);
    }
}

std::string Write(uint8_t unit, std::vector<const CNominalSection*> sections)
{
    CBinaryWriter out;
    // EXPECT rather than ASSERT, since gtest's ASSERT cannot be used in a function that returns a
    // value; the bytes are returned even when writing fails.
    EXPECT_TRUE(WriteMathFile(out, unit, sections));
    return out.Data();
}

int16_t Int16At(const std::string& b, size_t at)
{
    int16_t v;
    // memcpy reads the two bytes at any offset without an aligned load, in host byte order.
    std::memcpy(&v, b.data() + at, 2);
    return v;
}

TEST(MathFile, OneRoundSectionFieldByField)
{
    CNominalSection s;
    FillSection(s, "A1", 10, true);
    const std::string bytes = Write(1, {&s});

    // Header bytes as they stand.
    ASSERT_GE(bytes.size(), 5u);
    // Magic at offset 0, count at 2 and the unit byte at 4, so the first section starts at offset
    // 5.
    EXPECT_EQ(Int16At(bytes, 0), 2002);
    EXPECT_EQ(Int16At(bytes, 2), 1);
    EXPECT_EQ(static_cast<uint8_t>(bytes[4]), 1);
    // Name field at 5 + 8: "A1" then ten 0 units; 48 frame bytes of 0 at 5 + 38.
    EXPECT_EQ(Int16At(bytes, 13), 'A');
    EXPECT_EQ(Int16At(bytes, 15), '1');
    for (int u = 2; u < 12; ++u)
        EXPECT_EQ(Int16At(bytes, 13 + 2 * u), 0) << u;
    // The offset 38 is the 8-byte z, the 24-byte name and three int16 types; the 48 zero bytes are
    // the normal and origin of a section that is not skewed.
    EXPECT_EQ(bytes.substr(5 + 38, 48), std::string(48, '\0'));

    TestMathFile f;
    ASSERT_TRUE(ReadTestMathFile(bytes, f));
    EXPECT_TRUE(f.complete);
    ASSERT_EQ(f.sections.size(), 1u);
    const TestMathSection& r = f.sections[0];
    EXPECT_EQ(r.z, 2.5);
    EXPECT_EQ(r.name, "A1");
    EXPECT_EQ(r.noseType, 0);
    EXPECT_EQ(r.tailType, 0);
    EXPECT_EQ(r.skewed, 0);
    // Markers are the stored sizes, 4 more than the records.
    EXPECT_EQ(r.profileMarker, s.GetProfile()->GetStoredSize());
    // For the 7-point weighted profile: a marker of 384 and a record of 380 bytes.
    EXPECT_EQ(static_cast<size_t>(r.profileMarker), r.profile.bytes + 4);
    EXPECT_EQ(r.profile.version, 1001);
    EXPECT_EQ(r.profile.ncp, 7);
    EXPECT_EQ(r.profile.weights.size(), 7u);
    EXPECT_EQ(r.period, 10.0);
    EXPECT_EQ(r.leParam, 10.0);
    EXPECT_EQ(r.teParam, 5.25);
    EXPECT_EQ(r.thickness[0], 0.25);
    EXPECT_EQ(r.thickness[1], 0.125);
    EXPECT_EQ(r.thickness[2], 0.0625);
    // Windows in the order side A, side B, LE, TE; the LE window wraps past
    // the period and keeps its end above it.
    for (int w = 0; w < 4; ++w) {
        EXPECT_EQ(r.windowStart[w], s.m_windowStart[w]) << w;
        EXPECT_EQ(r.windowEnd[w], s.m_windowEnd[w]) << w;
    }
    EXPECT_GT(r.windowEnd[2], r.period);
    EXPECT_EQ(r.mclMarker, s.GetMeanCamberLine()->GetStoredSize());
    EXPECT_EQ(r.mcl.version, 1);
    // A t0 of 3.0 is the mean camber line's base, which tells its record apart from the profile's
    // (base 0).
    EXPECT_EQ(r.mcl.t0, 3.0);
    EXPECT_EQ(static_cast<size_t>(r.mclMarker), r.mcl.bytes + 4);
    // Point pass: without vectors and pairs k, a and b are 0.
    ASSERT_EQ(r.pointCount, 10);
    for (int p = 0; p < 10; ++p) {
        EXPECT_EQ(r.x[p], s.m_x[p]);
        EXPECT_EQ(r.y[p], s.m_y[p]);
        EXPECT_EQ(r.k[p], 0.0);
        EXPECT_EQ(r.a[p], 0.0);
        EXPECT_EQ(r.b[p], 0.0);
    }
}

TEST(MathFile, SectionNamesKeepTwelveCharacters)
{
    struct Case {
        const char* name;
        std::vector<uint16_t> units;  // then 0 up to 12
    } cases[] = {
        {"ABCDEFGHIJKL", {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L'}},
        {"ABCDEFGHIJKLMN", {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L'}},
        {"", {}},
        {"\xC3\x84Z", {0xC4, 'Z'}},      // UTF-8 A umlaut
        {"\xC4Z", {0xC4, 'Z'}},          // the same as a Latin-1 byte
        {"\xE2\x82\xAC", {0x20AC}},      // euro sign
        {"ABCDEFGHIJK\xF0\x9F\x98\x80", {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K'}},
        {"ABCDEFGHIJ\xF0\x9F\x98\x80",
         {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 0xD83D, 0xDE00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CNominalSection s;
        FillSection(s, c.name, 10, true);
        TestMathFile f;
        ASSERT_TRUE(ReadTestMathFile(Write(0, {&s}), f));
        std::vector<uint16_t> expected = c.units;
        // The units after the name are expected to be 0, up to 12 units.
        expected.resize(12, 0);
        EXPECT_EQ(std::vector<uint16_t>(f.sections[0].nameUnits, f.sections[0].nameUnits + 12),
                  expected);
    }
}

TEST(MathFile, SkewedSectionCarriesNormalThenOrigin)
{
    CNominalSection s;
    FillSection(s, "SK", 10, true);
    // A unit normal: 0.6² + 0.8² = 1.
    const double normal[3] = {0.0, 0.6, 0.8};
    const double origin[3] = {0.0, 0.0, 3.5};
    EXPECT_EQ(s.SetFrame(normal, origin), 1);
    s.m_noseType = 1;
    s.m_tailType = 2;
    TestMathFile f;
    ASSERT_TRUE(ReadTestMathFile(Write(0, {&s}), f));
    const TestMathSection& r = f.sections[0];
    EXPECT_EQ(r.skewed, 1);
    EXPECT_EQ(r.noseType, 1);
    EXPECT_EQ(r.tailType, 2);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(r.normal[c], normal[c]);
        EXPECT_EQ(r.origin[c], origin[c]);
    }
    // The frame rebuilt from the stored values maps like the section's own.
    CTransform rebuilt(3);
    double n[3] = {r.normal[0], r.normal[1], r.normal[2]};
    rebuilt.SetFromNormal(n);
    for (int c = 0; c < 3; ++c)
        rebuilt.m_origin[c] = rebuilt.m_offset[c] = r.origin[c];
    const double p[3] = {1.0, 2.0, 5.0};
    double q1[3], q2[3];
    s.GetFrame()->Transform(p, 1, q1);
    rebuilt.Transform(p, 1, q2);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(q1[c], q2[c]);
    // The frame keeps the origin point fixed.
    s.GetFrame()->Transform(origin, 1, q1);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(q1[c], origin[c], 1e-12);
}

TEST(MathFile, PointPassWithVectorsAndPairsAndSeveralSections)
{
    CNominalSection s1, s2;
    FillSection(s1, "S1", 10, true);
    FillSection(s2, "S2", 12, false);  // a section without curves: markers 0
    s1.m_vectorFlag = 1;
    s1.m_pairFlag = 1;
    for (int p = 0; p < 10; ++p) {
        s1.m_i.push_back(0.0);
        s1.m_j.push_back(0.0);
        s1.m_k.push_back(0.1 * p);
        s1.m_a.push_back(-0.01 * p);
        s1.m_b.push_back(0.02 * p);
    }
    // Arrays longer than the count (a dropped closing point) write only the count.
    s2.m_x.push_back(s2.m_x[0]);
    s2.m_y.push_back(s2.m_y[0]);
    TestMathFile f;
    ASSERT_TRUE(ReadTestMathFile(Write(0, {&s1, &s2}), f));
    EXPECT_TRUE(f.complete);
    ASSERT_EQ(f.count, 2);
    EXPECT_EQ(f.sections[1].name, "S2");
    EXPECT_FALSE(f.sections[1].hasProfile);
    EXPECT_EQ(f.sections[1].profileMarker, 0);
    EXPECT_EQ(f.sections[1].mclMarker, 0);
    // A section without window curves stores -1 for both parameters.
    EXPECT_EQ(f.sections[1].leParam, -1.0);
    EXPECT_EQ(f.sections[1].teParam, -1.0);
    for (int p = 0; p < 10; ++p) {
        EXPECT_EQ(f.sections[0].k[p], s1.m_k[p]);
        EXPECT_EQ(f.sections[0].a[p], s1.m_a[p]);
        EXPECT_EQ(f.sections[0].b[p], s1.m_b[p]);
    }
    EXPECT_EQ(f.sections[1].pointCount, 12);
}

TEST(MathFile, RefusesWhatItCannotStore)
{
    CNominalSection s;
    FillSection(s, "S", 10, true);
    CBinaryWriter out;
    // Vectors announced but not held.
    s.m_vectorFlag = 1;
    EXPECT_FALSE(WriteMathFile(out, 0, std::vector<const CNominalSection*>{&s}));
    s.m_vectorFlag = 0;
    // More points announced than held.
    s.m_pointCount = 11;
    EXPECT_FALSE(WriteMathFile(out, 0, std::vector<const CNominalSection*>{&s}));
    s.m_pointCount = 10;
    // More sections than the int16 count holds.
    CNominalSection empty;
    // 32768 pointers to one empty section, one more than the int16 count can hold.
    std::vector<const CNominalSection*> many(32768, &empty);
    EXPECT_FALSE(WriteMathFile(out, 0, many));
    many.pop_back();
    CBinaryWriter full;
    // A fresh writer, so bytes left by the refused writes to out cannot affect this one.
    EXPECT_TRUE(WriteMathFile(full, 0, many));
    EXPECT_EQ(Int16At(full.Data(), 2), 32767);
}

TEST(MathFile, SaveReplacesTheFileOnlyWhenComplete)
{
    const std::string path = TestPath("save.mth");
    std::vector<CNominalSection> sections(2);
    FillSection(sections[0], "A", 10, true);
    FillSection(sections[1], "B", 10, true);
    std::string error;
    ASSERT_TRUE(SaveMathFile(path, 0, sections, error));
    EXPECT_EQ(error, "");
    const std::string good = ReadTestFile(path);
    TestMathFile f;
    ASSERT_TRUE(ReadTestMathFile(good, f));
    EXPECT_EQ(f.count, 2);
    EXPECT_EQ(f.sections[1].name, "B");

    // A section that cannot be stored: error, and the previous file stays.
    sections[1].m_pointCount = 50;
    EXPECT_FALSE(SaveMathFile(path, 0, sections, error));
    EXPECT_EQ(error, FormatMessage(10039, {path, "Invalid argument"}));
    // A failed save leaves the previous file unchanged, byte for byte.
    EXPECT_EQ(ReadTestFile(path), good);

    // A folder that does not exist.
    sections[1].m_pointCount = 10;
    const std::string bad = TestPath("no-such-folder/x.mth");
    EXPECT_FALSE(SaveMathFile(bad, 0, sections, error));
    EXPECT_EQ(error, FormatMessage(10039, {bad, "No such file or directory"}));
}

TEST(MathFile, TestReaderRefusesAWrongMagic)
{
    CNominalSection s;
    FillSection(s, "A1", 10, true);
    std::string bytes = Write(0, {&s});
    // Changing the first byte stops the magic from reading 2002 in either byte order.
    bytes[0] = 0x01;
    TestMathFile f;
    EXPECT_FALSE(ReadTestMathFile(bytes, f));
    EXPECT_TRUE(f.sections.empty());
}

}  // namespace


namespace {

// A real fitted profile: its record in the file reads back as the same curve.
TEST(MathFile, FittedProfileRecordReadsBackAsTheSameCurve)
{
    PointList naca = NacaClosed(2412, 80, 2.0);
    CNominalSection s;
    FillSection(s, "NACA", 10, false);
    s.m_profile = FitSectionProfile(naca.Count(), naca.x.data(), naca.y.data(), nullptr, 0, 0, 0, 0.0);
    ASSERT_TRUE(s.m_profile->IsValid());
    const std::string bytes = Write(0, {&s});
    TestMathFile f;
    ASSERT_TRUE(ReadTestMathFile(bytes, f));
    EXPECT_TRUE(f.complete);
    const TestMathSection& r = f.sections[0];
    EXPECT_EQ(r.profileMarker, s.m_profile->GetStoredSize());
    EXPECT_EQ(static_cast<size_t>(r.profileMarker), r.profile.bytes + 4);
    // Version 1: the fitted profile's record carries no weights.
    EXPECT_EQ(r.profile.version, 1);
    EXPECT_EQ(r.profile.order, 4);
    EXPECT_EQ(r.profile.knotCount, r.profile.ncp + 4);
    EXPECT_NE(r.profile.periodic, 0);

    // The record starts 5 + 90 bytes into the file.
    CBinaryReader reader(bytes.data() + 95, bytes.size() - 95);
    CNurbCurve back(reader, 0);
    ASSERT_TRUE(back.IsValid());
    // Steps of 0.125 are exact, so the loop reaches 1.0 and compares nine parameters.
    for (double u = 0.0; u <= 1.0; u += 0.125) {
        const double t = s.m_profile->GetStartParam() +
                         u * (s.m_profile->GetEndParam() - s.m_profile->GetStartParam());
        double p1[2], p2[2];
        s.m_profile->Evaluate(p1, t, nullptr, nullptr);
        back.Evaluate(p2, t, nullptr, nullptr);
        // The test requires bit-equal points, so the record must carry each value without
        // rounding.
        EXPECT_EQ(p1[0], p2[0]);
        EXPECT_EQ(p1[1], p2[1]);
    }
}

}  // namespace

}  // namespace math_file_test
