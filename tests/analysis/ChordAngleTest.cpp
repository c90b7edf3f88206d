// Chord angles: the LE-to-TE chord and the chord-line methods, folding into
// [-90, 90] with the root angle, the root-angle section, the sign rule of limits,
// PARTIAL ends, and the tangent chord (VORST).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tests/analysis/FitGroupFixtures.h"

namespace chord_angle_test {

namespace {

using namespace fitfix;

constexpr int kChdAng = 29;

std::unique_ptr<CAnalysisFile> Chord(int sections, int method, const CTransform& motion = Motion(2.0, 0.3, 0.1))
{
    auto a = MakeAnalysis(sections);
    for (int i = 0; i < sections; ++i) {
        Measure(*a->m_model->GetSection(i), motion);
        a->m_tolerances->m_sections[static_cast<size_t>(i)].m_gageOffsets = {2.0, 3.0};
    }
    SetCalcs(*a, {{kChdAng, 0}});
    a->m_flavor->m_characteristics[kChdAng].method = method;
    return a;
}

// The LE-to-TE chord angle of a set, in degrees.
double EdgeChord(const CSection& s, int set)
{
    double le[3], te[3];
    EXPECT_TRUE(s.FindEdgePoints(set, le, te, nullptr, nullptr, nullptr, nullptr));
    return std::atan2(te[1] - le[1], te[0] - le[0]) * 180.0 / std::numbers::pi;
}

TEST(ChordAngleTest, EdgeChordTurnsWithTheMeasuredSection)
{
    auto a = Chord(1, 0);
    double n = 0, m = 0;
    ASSERT_TRUE(a->GetChordAngles(0, 0, n, m));
    EXPECT_NEAR(n, EdgeChord(*a->m_model->GetSection(0), 0), 1e-12);
    EXPECT_NEAR(m - n, 2.0, 0.05) << "the measured section is turned by 2 degrees";

    // The chord-line methods answer too, and stay near the edge chord.
    for (const int method : {1, 2, 3, 4, 8 + 3, 16 + 3}) {
        SCOPED_TRACE(method);
        a->m_flavor->m_characteristics[kChdAng].method = method;
        double n2 = 0, m2 = 0;
        ASSERT_TRUE(a->GetChordAngles(0, 0, n2, m2));
        EXPECT_NEAR(n2, n, 10.0);
        EXPECT_NEAR(m2 - n2, 2.0, 0.1);
    }
}

TEST(ChordAngleTest, RootAngleFoldsAndTheRootSectionReplacesIt)
{
    auto a = Chord(2, 0);
    const double a1 = EdgeChord(*a->m_model->GetSection(0), 0);
    const double a2 = EdgeChord(*a->m_model->GetSection(1), 0);
    double n = 0, m = 0;
    // ROOTANG 10 on a chord of 85: 95 folds to -85.
    a->m_tolerances->m_rootAngle = 95.0 - a1;
    ASSERT_TRUE(a->GetChordAngles(0, 0, n, m));
    EXPECT_NEAR(n, -85.0, 1e-9);
    a->m_tolerances->m_rootAngle = -95.0 - a1;
    ASSERT_TRUE(a->GetChordAngles(0, 0, n, m));
    EXPECT_NEAR(n, 85.0, 1e-9);

    // A ROOTANGSECT not in the model keeps ROOTANG.
    a->m_tolerances->m_rootAngle = 10.0;
    a->m_tolerances->m_rootAngSectName = "S9";
    ASSERT_TRUE(a->GetChordAngles(0, 0, n, m));
    EXPECT_NEAR(n, a1 + 10.0, 1e-9);
    // One in the model measures from its nominal chord.
    a->m_tolerances->m_rootAngSectName = "S2";
    ASSERT_TRUE(a->GetChordAngles(0, 0, n, m));
    EXPECT_NEAR(n, a1 - a2, 1e-9);
    // ... but only with a tolerance section of its own.
    a->m_tolerances->m_sections[1].m_name = "OTHER";
    ASSERT_TRUE(a->GetChordAngles(0, 0, n, m));
    EXPECT_NEAR(n, a1 + 10.0, 1e-9);
}

TEST(ChordAngleTest, LimitsAroundTheNegatedAngleTurnTheSign)
{
    auto a = Chord(1, 0);
    double n0 = 0, m0 = 0;
    ASSERT_TRUE(a->GetChordAngles(0, 0, n0, m0));
    struct Case {
        const char* why;
        int type;
        double lower, upper;
        bool turned;
    };
    const Case cases[] = {
        {"limits around -angle", 1, -n0 - 5, -n0 + 5, true},
        {"limits around +angle", 1, n0 - 5, n0 + 5, false},
        {"a limit exactly at -angle", 1, -n0, -n0 + 5, false},
        {"limits with a nominal", 3, -n0 - 5, -n0 + 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SetTolerance(*a, 0, kChdAng, c.type, c.lower, c.upper, c.type == 3 ? 0.0 : ToleranceRecord::kUnset);
        double n = 0, m = 0;
        ASSERT_TRUE(a->GetChordAngles(0, 0, n, m));
        EXPECT_DOUBLE_EQ(n, c.turned ? -n0 : n0);
        EXPECT_DOUBLE_EQ(m, c.turned ? -m0 : m0);
    }
}

TEST(ChordAngleTest, PartialEndsAndMissingToleranceSection)
{
    struct Case {
        const char* why;
        int method;
        bool partialNose, partialTail;
        bool ok;
    };
    const Case cases[] = {
        {"edge chord, PARTIAL nose", 0, true, false, false},
        {"edge chord, PARTIAL tail", 0, false, true, false},
        {"CALIPER, PARTIAL tail", 1, false, true, false},
        {"VORST, PARTIAL nose", 5, true, false, false},
        {"VORST, PARTIAL tail, gauge line on side B", 5, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        auto a = Chord(1, c.method);
        CSection& s = *a->m_model->GetSection(0);
        s.SetNoseType(c.partialNose ? CSection::kPartialEnd : CSection::kRoundEnd);
        s.SetTailType(c.partialTail ? CSection::kPartialEnd : CSection::kRoundEnd);
        double n = 0, m = 0;
        EXPECT_EQ(a->GetChordAngles(0, 0, n, m), c.ok);
    }
    auto a = Chord(1, 0);
    a->m_tolerances->m_sections.clear();
    double n = 0, m = 0;
    EXPECT_FALSE(a->GetChordAngles(0, 0, n, m));
    EXPECT_FALSE(a->GetTangentChordAngles(0, 0, n, m));
    EXPECT_FALSE(a->GetChordAngles(3, 0, n, m));
}

// A pure shift moves the tip and the gauge point alike: the angle stays; the chord
// touches the nose.
void CheckTangentChord(CAnalysisFile* a)
{
    double n = 0, m = 0;
    ASSERT_TRUE(a->GetChordAngles(0, 0, n, m));
    EXPECT_NEAR(m, n, 1e-6);
    EXPECT_GE(n, -90.0);
    EXPECT_LE(n, 90.0);
    // No root angle and no sign rule for this method.
    a->m_tolerances->m_rootAngle = 30.0;
    SetTolerance(*a, 0, kChdAng, 1, -n - 5, -n + 5);
    double n2 = 0, m2 = 0;
    ASSERT_TRUE(a->GetTangentChordAngles(0, 0, n2, m2));
    EXPECT_DOUBLE_EQ(n2, n);

    // The chord touches the nose: among the profile points near the tip, the one
    // farthest across the chord (downwards) has its tangent along the chord.
    const CSection& s = *a->m_model->GetSection(0);
    const CCurve* p = s.GetProfile();
    const double r = n * std::numbers::pi / 180.0;
    double down[2] = {-std::sin(r), std::cos(r)};
    if (down[1] > 0) {
        down[0] = -down[0];
        down[1] = -down[1];
    }
    double minX = 1e9;
    const int samples = 20000;
    const double t0 = p->GetStartParam(), t1 = p->GetEndParam();
    for (int i = 0; i < samples; ++i) {
        double q[2];
        p->Evaluate(q, t0 + (t1 - t0) * i / samples, nullptr, nullptr);
        minX = std::min(minX, q[0]);
    }
    double best = -1e9, bestT = 0;
    for (int i = 0; i < samples; ++i) {
        const double t = t0 + (t1 - t0) * i / samples;
        double q[2];
        p->Evaluate(q, t, nullptr, nullptr);
        if (q[0] > minX + 3.0)
            continue;
        const double d = down[0] * q[0] + down[1] * q[1];
        if (d > best) {
            best = d;
            bestT = t;
        }
    }
    double q[2], d1[2];
    p->Evaluate(q, bestT, d1, nullptr);
    double tangent = std::atan2(d1[1], d1[0]) * 180.0 / std::numbers::pi;
    while (tangent - n > 90.0)
        tangent -= 180.0;
    while (tangent - n < -90.0)
        tangent += 180.0;
    EXPECT_NEAR(tangent, n, 0.5);
}

TEST(ChordAngleTest, TangentChordTouchesTheProfileAndIgnoresAShift)
{
    auto a = Chord(1, 5, Motion(0.0, 0.7, -0.4));
    CheckTangentChord(a.get());
}

}  // namespace

}  // namespace chord_angle_test
