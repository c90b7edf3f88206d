// Two-run alignment: the two sides, in either order and either direction, are
// merged into the same closed counter-clockwise run that starts with the side
// beginning at the LE; open ends only where they are marked PARTIAL.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "tests/analysis/AnalysisFixtures.h"

namespace align_sides_test {

namespace {

using namespace fixture;

// Two runs of centre indices, as a section block gives them.
struct Runs {
    std::vector<int> first, second;
};

// A record of the runs; i and j carry the point's x and y shifted by 1000, so
// that it shows whether they travelled with their point.
MeasRecord RecordOfRuns(const Centres& c, const Runs& runs)
{
    std::vector<int> order = runs.first;
    order.insert(order.end(), runs.second.begin(), runs.second.end());
    MeasRecord r = RecordOf(c, order);
    for (size_t k = 0; k < order.size(); ++k) {
        r.m_i[k] = r.m_x[k] + 1000;
        r.m_j[k] = r.m_y[k] + 1000;
    }
    return r;
}

// Indices first .. last (last included), backwards when reversed.
std::vector<int> Range(int first, int last, bool reversed, int n)
{
    std::vector<int> v = Walk(first, 1, last - first + 1, n);
    if (reversed)
        std::reverse(v.begin(), v.end());
    return v;
}

class AlignSidesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_analysis = MakeAnalysis();
        m_centres = ProbeCentres(MeasuredShape());
        m_le = m_centres.profile.le;
        m_teArc = 2 * m_le + 1;  // first point after the concave side
    }
    int Count() const { return m_centres.Count(); }
    // The convex side from the TE over the LE and the concave side from the LE
    // over the TE, each reaching three points past both edges.
    Runs Sides(bool convexFirst, bool reverse1, bool reverse2, int concaveLast = -1) const
    {
        if (concaveLast < 0)
            concaveLast = m_teArc + 5;
        std::vector<int> convex = Range(m_teArc + 3 - Count(), m_le + 3, false, Count());
        std::vector<int> concave = Range(m_le - 3, concaveLast, false, Count());
        Runs runs{convexFirst ? convex : concave, convexFirst ? concave : convex};
        if (reverse1)
            std::reverse(runs.first.begin(), runs.first.end());
        if (reverse2)
            std::reverse(runs.second.begin(), runs.second.end());
        return runs;
    }

    std::unique_ptr<CAnalysisFile> m_analysis;
    Centres m_centres;
    int m_le = 0;
    int m_teArc = 0;
};

// Every order and direction of the runs gives one result, the check of the
// merged run made on the first.
TEST_F(AlignSidesTest, AnyOrderAndDirectionGivesTheSameRun)
{
    MeasRecord reference;
    int referenceN1 = 0;
    bool haveReference = false;
    for (bool convexFirst : {true, false})
        for (bool reverse1 : {false, true})
            for (bool reverse2 : {false, true}) {
                SCOPED_TRACE(testing::Message() << "convex first " << convexFirst << ", reversed " << reverse1
                                                << reverse2);
                Runs runs = Sides(convexFirst, reverse1, reverse2);
                int n1 = static_cast<int>(runs.first.size()), n2 = static_cast<int>(runs.second.size());
                const int concaveCount = static_cast<int>((convexFirst ? runs.second : runs.first).size());
                MeasRecord r = RecordOfRuns(m_centres, runs);
                const int count = m_analysis->AlignSectionBySides(r, n1, n2, 0);
                ASSERT_GE(count, 10) << m_analysis->GetErrorText();
                EXPECT_EQ(count, r.m_pointCount);
                // Counter-clockwise the concave side starts at the LE: it comes first.
                EXPECT_EQ(n1, concaveCount);
                if (!haveReference) {
                    haveReference = true;
                    reference = r;
                    referenceN1 = n1;
                    // One closed counter-clockwise loop around the section, each
                    // centre at most once, the overlaps cut away.
                    EXPECT_GT(SignedArea(r), 0.0);
                    EXPECT_LE(count, Count());
                    EXPECT_GE(count, Count() - 2);
                    for (int k = 0; k < count; ++k) {
                        const auto s = static_cast<size_t>(k);
                        ASSERT_EQ(r.m_i[s], r.m_x[s] + 1000) << k;
                        ASSERT_EQ(r.m_j[s], r.m_y[s] + 1000) << k;
                        ASSERT_GE(CentreIndex(m_centres, r.m_x[s], r.m_y[s]), 0) << k;
                        const auto next = static_cast<size_t>((k + 1) % count);
                        ASSERT_LT(std::hypot(r.m_x[next] - r.m_x[s], r.m_y[next] - r.m_y[s]), 2.5) << k;
                    }
                    // Both joins lie inside the merged run.
                    EXPECT_TRUE(r.IsPointIndex(r.m_leJoinIndex));
                    EXPECT_TRUE(r.IsPointIndex(r.m_teJoinIndex));
                    EXPECT_EQ(r.m_leBreakIndex, -1);
                    EXPECT_EQ(r.m_teBreakIndex, -1);
                    // The edge points are the centres nearest the probe-centre edges.
                    const sample::Profile nominal = sample::MakeProfile(NominalShape());
                    const auto le = static_cast<size_t>(nominal.le);
                    EXPECT_NEAR(r.m_lePoint[0], nominal.x[le] + kRadius * nominal.nx[le], 0.15);
                    EXPECT_NEAR(r.m_lePoint[1], nominal.y[le] + kRadius * nominal.ny[le], 0.15);
                    EXPECT_EQ(r.m_x[static_cast<size_t>(r.m_leIndex)], r.m_lePoint[0]);
                    EXPECT_EQ(r.m_y[static_cast<size_t>(r.m_teIndex)], r.m_tePoint[1]);
                    for (int k = 0; k < count; ++k)
                        ASSERT_EQ(r.m_rawX[static_cast<size_t>(k)], r.m_x[static_cast<size_t>(k)]) << k;
                    continue;
                }
                EXPECT_EQ(n1, referenceN1);
                EXPECT_EQ(count, reference.m_pointCount);
                EXPECT_EQ(std::vector<double>(r.m_x.begin(), r.m_x.begin() + count),
                          std::vector<double>(reference.m_x.begin(), reference.m_x.begin() + count));
                EXPECT_EQ(std::vector<double>(r.m_z.begin(), r.m_z.begin() + count),
                          std::vector<double>(reference.m_z.begin(), reference.m_z.begin() + count));
                EXPECT_EQ(r.m_leIndex, reference.m_leIndex);
                EXPECT_EQ(r.m_teIndex, reference.m_teIndex);
                EXPECT_EQ(r.m_leJoinIndex, reference.m_leJoinIndex);
                EXPECT_EQ(r.m_teJoinIndex, reference.m_teJoinIndex);
            }
}

// Runs that stop short of the TE: open there only with a PARTIAL tail, the
// break then at the join where the run is open. The concave run ending at mid
// chord puts its opposite point near its end, so the direction taken six points
// on must stay within the run.
TEST_F(AlignSidesTest, PartialTailStaysOpenAtItsBreak)
{
    const int concaveShort = m_le + 22;  // about mid chord
    for (int concaveLast : {m_teArc - 8, concaveShort}) {
        MeasRecord reference;
        for (bool reverse1 : {false, true})
            for (bool reverse2 : {false, true}) {
                SCOPED_TRACE(testing::Message() << "concave to " << concaveLast << ", reversed " << reverse1
                                                << reverse2);
                Runs runs = Sides(true, reverse1, reverse2, concaveLast);
                runs.first.erase(runs.first.begin() + (reverse1 ? static_cast<long>(runs.first.size()) - 10 : 0),
                                 runs.first.begin() + (reverse1 ? static_cast<long>(runs.first.size()) : 10));
                int n1 = static_cast<int>(runs.first.size()), n2 = static_cast<int>(runs.second.size());
                MeasRecord open = RecordOfRuns(m_centres, runs);
                int m1 = n1, m2 = n2;
                EXPECT_EQ(m_analysis->AlignSectionBySides(open, m1, m2, 0), 0);
                EXPECT_EQ(m_analysis->GetErrorText(), FormatMessage(10079, {"S1", m_analysis->GetPathName()}));
                EXPECT_LT(open.m_pointCount, 10);

                MeasRecord r = RecordOfRuns(m_centres, runs);
                const int count = m_analysis->AlignSectionBySides(r, n1, n2, kAlignPartialTail);
                ASSERT_GE(count, 10) << m_analysis->GetErrorText();
                EXPECT_EQ(r.m_leBreakIndex, -1);
                ASSERT_TRUE(r.IsPointIndex(r.m_teBreakIndex));
                EXPECT_EQ(r.m_teBreakIndex, r.m_teJoinIndex);
                // The gap at the TE lies right after the break.
                const auto b = static_cast<size_t>(r.m_teBreakIndex);
                const auto after = static_cast<size_t>((r.m_teBreakIndex + 1) % count);
                EXPECT_GT(std::hypot(r.m_x[after] - r.m_x[b], r.m_y[after] - r.m_y[b]), 1.0);
                if (reference.m_pointCount == 0) {
                    reference = r;
                    continue;
                }
                EXPECT_EQ(count, reference.m_pointCount);
                EXPECT_EQ(r.m_teBreakIndex, reference.m_teBreakIndex);
                EXPECT_EQ(r.m_x[0], reference.m_x[0]);
                EXPECT_EQ(r.m_y[b], reference.m_y[b]);
            }
    }
}

TEST_F(AlignSidesTest, RunsOfNineOrFewerPointsFail)
{
    struct Case {
        int n1, n2, total;
        bool fails;
    } const cases[] = {
        {9, 20, 29, true}, {20, 9, 29, true}, {0, 0, 0, true}, {-5, 40, 35, true},
        {20, 30, 40, true},  // more than the block holds
        {10, 10, 20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n1 << " + " << c.n2 << " of " << c.total);
        auto analysis = MakeAnalysis();
        MeasRecord r = RecordOf(m_centres, Walk(0, 4, c.total, Count()));
        int n1 = c.n1, n2 = c.n2;
        analysis->AlignSectionBySides(r, n1, n2, 0);
        const std::string expected =
            FormatMessage(10171, {"S1", analysis->GetPathName(), FormatText("%d", c.n1), FormatText("%d", c.n2),
                                  FormatText("%d", c.total)});
        if (c.fails) {
            EXPECT_EQ(analysis->GetErrorText(), expected);
            EXPECT_EQ(r.m_pointCount, 0);
        } else {
            EXPECT_NE(analysis->GetErrorText(), expected);
        }
    }
}

TEST_F(AlignSidesTest, CommonChecksComeFirst)
{
    Runs runs = Sides(true, false, false);
    int n1 = static_cast<int>(runs.first.size()), n2 = static_cast<int>(runs.second.size());
    MeasRecord r = RecordOfRuns(m_centres, runs);
    r.m_name = "NOPE";
    EXPECT_EQ(m_analysis->AlignSectionBySides(r, n1, n2, 0), 0);
    EXPECT_EQ(m_analysis->GetErrorText(), FormatMessage(10131, {"NOPE", m_analysis->GetPathName()}));
    EXPECT_EQ(r.m_pointCount, 0);

    // Both ends PARTIAL is allowed for two runs.
    auto analysis = MakeAnalysis();
    r = RecordOfRuns(m_centres, runs);
    EXPECT_GE(analysis->AlignSectionBySides(r, n1, n2, kAlignPartialNose | kAlignPartialTail), 10);
    EXPECT_TRUE(analysis->IsOK());
    // With display records kept, the runs are added as segments.
    EXPECT_GT(analysis->m_model->GetSection(0)->GetCompRecords()->size(), static_cast<size_t>(Count() - 4));
}

}  // namespace

}  // namespace align_sides_test
