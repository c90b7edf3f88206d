// One-run alignment: whatever the scan's direction and start, the section
// comes out as one counter-clockwise run starting on the convex side at the
// point nearest the chord's perpendicular bisector, with the same edge points.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Messages.h"
#include "tests/analysis/AnalysisFixtures.h"

namespace align_section_test {

namespace {

using namespace fixture;

class AlignSectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_analysis = MakeAnalysis();
        m_centres = ProbeCentres(MeasuredShape());
    }
    int Count() const { return m_centres.Count(); }
    // The centres scanned from start, counter-clockwise or clockwise.
    MeasRecord Scan(int start, bool ccw) const { return RecordOf(m_centres, Walk(start, ccw ? 1 : -1, Count(), Count())); }

    std::unique_ptr<CAnalysisFile> m_analysis;
    Centres m_centres;
};

TEST_F(AlignSectionTest, AnyScanGivesTheSameRunStartAndEdges)
{
    MeasRecord reference = Scan(0, true);
    ASSERT_EQ(m_analysis->AlignSection(reference, 0), Count()) << m_analysis->GetErrorText();
    EXPECT_TRUE(m_analysis->IsOK());

    // The truth, found by brute force over the centres: the edge points are
    // near the nominal edges moved out by the probe radius...
    const sample::Profile nominal = sample::MakeProfile(NominalShape());
    const auto le = static_cast<size_t>(nominal.le), te = static_cast<size_t>(nominal.te);
    EXPECT_NEAR(reference.m_lePoint[0], nominal.x[le] + kRadius * nominal.nx[le], 0.15);
    EXPECT_NEAR(reference.m_lePoint[1], nominal.y[le] + kRadius * nominal.ny[le], 0.15);
    EXPECT_NEAR(reference.m_tePoint[0], nominal.x[te] + kRadius * nominal.nx[te], 0.15);
    EXPECT_NEAR(reference.m_tePoint[1], nominal.y[te] + kRadius * nominal.ny[te], 0.15);
    EXPECT_EQ(reference.m_x[static_cast<size_t>(reference.m_leIndex)], reference.m_lePoint[0]);
    EXPECT_EQ(reference.m_y[static_cast<size_t>(reference.m_teIndex)], reference.m_tePoint[1]);
    // ... and the run starts at the point from the TE to the LE
    // (counter-clockwise) nearest the chord's perpendicular bisector.
    const int leCentre = CentreIndex(m_centres, reference.m_lePoint[0], reference.m_lePoint[1]);
    const int teCentre = CentreIndex(m_centres, reference.m_tePoint[0], reference.m_tePoint[1]);
    ASSERT_GE(leCentre, 0);
    ASSERT_GE(teCentre, 0);
    const double mx = (reference.m_lePoint[0] + reference.m_tePoint[0]) / 2;
    const double my = (reference.m_lePoint[1] + reference.m_tePoint[1]) / 2;
    const double cx = reference.m_tePoint[0] - reference.m_lePoint[0];
    const double cy = reference.m_tePoint[1] - reference.m_lePoint[1];
    int start = -1;
    double best = 1e20;
    for (int k = teCentre; k != leCentre; k = (k + 1) % Count()) {
        // Distance from the bisector = |projection on the chord|.
        const auto s = static_cast<size_t>(k);
        double d = std::fabs((m_centres.x[s] - mx) * cx + (m_centres.y[s] - my) * cy) / std::hypot(cx, cy);
        if (d < best - 1e-12) {
            best = d;
            start = k;
        }
    }
    for (int k = 0; k < Count(); ++k) {
        const auto s = static_cast<size_t>((start + k) % Count());
        ASSERT_EQ(reference.m_x[static_cast<size_t>(k)], m_centres.x[s]) << k;
        ASSERT_EQ(reference.m_z[static_cast<size_t>(k)], m_centres.z[s]) << k;
        ASSERT_EQ(reference.m_j[static_cast<size_t>(k)], m_centres.j[s]) << k;
    }
    EXPECT_EQ(reference.m_leIndex, (leCentre - start + Count()) % Count());
    EXPECT_EQ(reference.m_teIndex, (teCentre - start + Count()) % Count());
    EXPECT_GT(SignedArea(reference), 0.0);
    EXPECT_EQ(reference.m_leBreakIndex, -1);
    EXPECT_EQ(reference.m_teBreakIndex, -1);
    // The second copies hold the same points afterwards.
    EXPECT_EQ(reference.m_rawX, reference.m_x);
    EXPECT_EQ(reference.m_rawJ, reference.m_j);

    for (bool ccw : {true, false})
        for (int first : {0, 1, 17, 44, 45, 60, 90, 95}) {
            SCOPED_TRACE(testing::Message() << (ccw ? "ccw" : "cw") << " from " << first);
            MeasRecord r = Scan(first, ccw);
            ASSERT_EQ(m_analysis->AlignSection(r, 0), Count());
            EXPECT_EQ(r.m_x, reference.m_x);
            EXPECT_EQ(r.m_y, reference.m_y);
            EXPECT_EQ(r.m_z, reference.m_z);
            EXPECT_EQ(r.m_i, reference.m_i);
            EXPECT_EQ(r.m_leIndex, reference.m_leIndex);
            EXPECT_EQ(r.m_teIndex, reference.m_teIndex);
            EXPECT_EQ(r.m_lePoint, reference.m_lePoint);
            EXPECT_EQ(r.m_tePoint, reference.m_tePoint);
        }
}

// Two points at the same place nearest the LE: the one scanned first is the LE point.
TEST_F(AlignSectionTest, EqualDistancesPickTheFirstScanned)
{
    MeasRecord plain = Scan(0, true);
    ASSERT_GT(m_analysis->AlignSection(plain, 0), 0);
    const int leCentre = CentreIndex(m_centres, plain.m_lePoint[0], plain.m_lePoint[1]);
    std::vector<int> order = Walk(0, 1, Count(), Count());
    order.insert(order.begin() + leCentre + 1, leCentre);
    // The two differ in z alone: the one scanned second gets z = -1.
    for (bool ccw : {true, false}) {
        SCOPED_TRACE(ccw ? "ccw" : "cw");
        std::vector<int> scan = order;
        if (!ccw)
            std::reverse(scan.begin(), scan.end());
        MeasRecord r = RecordOf(m_centres, scan);
        const int second = ccw ? leCentre + 1 : Count() - leCentre;  // its place in the scan
        r.m_z[static_cast<size_t>(second)] = -1.0;
        ASSERT_EQ(m_analysis->AlignSection(r, 0), Count() + 1);
        // Counter-clockwise the second follows the first; clockwise the run is
        // turned, so the second now stands before the first.
        const auto le = static_cast<size_t>(r.m_leIndex);
        EXPECT_NE(r.m_z[le], -1.0);
        EXPECT_EQ(r.m_z[ccw ? le + 1 : le - 1], -1.0);
    }
}

// A PARTIAL end: the break is where the scan was open, found again after re-ordering.
TEST_F(AlignSectionTest, PartialEndMarksWhereTheScanWasOpen)
{
    struct Case {
        unsigned flags;
        int first;
        bool ccw;
    } const cases[] = {
        {kAlignPartialNose, 40, true},   // scan begins on the convex side just before the LE
        {kAlignPartialNose, 50, false},  // clockwise from the concave side
        {kAlignPartialTail, 93, true},
        {kAlignPartialTail | kAlignSquareNose, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags << " from " << c.first);
        MeasRecord r = Scan(c.first, c.ccw);
        // Counter-clockwise the scan is open after its last point, clockwise
        // (turned around) before its first.
        const auto openCentre = static_cast<size_t>(c.ccw ? (c.first + Count() - 1) % Count() : c.first);
        ASSERT_EQ(m_analysis->AlignSection(r, c.flags), Count());
        const int breakIndex = (c.flags & kAlignPartialNose) ? r.m_leBreakIndex : r.m_teBreakIndex;
        const int other = (c.flags & kAlignPartialNose) ? r.m_teBreakIndex : r.m_leBreakIndex;
        EXPECT_EQ(other, -1);
        ASSERT_TRUE(r.IsPointIndex(breakIndex));
        EXPECT_EQ(r.m_x[static_cast<size_t>(breakIndex)], m_centres.x[openCentre]);
        EXPECT_EQ(r.m_y[static_cast<size_t>(breakIndex)], m_centres.y[openCentre]);
    }
}

TEST_F(AlignSectionTest, KeepsOneSegmentRecordPerScannedPoint)
{
    CSection* section = m_analysis->m_model->GetSection(0);
    ASSERT_NE(section->GetCompRecords(), nullptr);
    const size_t before = section->GetCompRecords()->size();
    MeasRecord r = Scan(7, false);
    const MeasRecord asRead = r;
    ASSERT_GT(m_analysis->AlignSection(r, 0), 0);
    const std::vector<CompRecord>& records = *section->GetCompRecords();
    ASSERT_EQ(records.size(), before + static_cast<size_t>(Count()));
    for (int j : {0, 1, Count() - 1}) {
        const CompRecord& rec = records[before + static_cast<size_t>(j)];
        const auto a = static_cast<size_t>(j), b = static_cast<size_t>((j + 1) % Count());
        EXPECT_EQ(rec.code, 8);
        EXPECT_EQ(rec.x1, asRead.m_x[a]);
        EXPECT_EQ(rec.y1, asRead.m_y[a]);
        EXPECT_EQ(rec.x2, asRead.m_x[b]);
        EXPECT_EQ(rec.y2, asRead.m_y[b]);
    }
}

// Failures name the section and the analysis file; the record keeps no points,
// except a run too short, which keeps what it has.
TEST_F(AlignSectionTest, FailuresNameTheSection)
{
    struct Case {
        const char* why;
        const char* name;
        int points;
        unsigned flags;
        int curveUnset;  // edge curve whose edge parameter is unset, -1 none
        int message;
        int countAfter;
    } const cases[] = {
        {"both ends PARTIAL", "S1", 96, kAlignPartialNose | kAlignPartialTail, -1, 10169, 0},
        {"no such section", "S9", 96, 0, -1, 10131, 0},
        {"LE not set", "S1", 96, 0, CSection::kLeadingEdge, 10058, 0},
        {"TE not set", "S1", 96, 0, CSection::kTrailingEdge, 10063, 0},
        {"no points", "S1", 0, 0, -1, 10079, 0},
        {"one point", "S1", 1, 0, -1, 10079, 1},
        {"nine points", "S1", 9, 0, -1, 10079, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        auto analysis = MakeAnalysis();
        if (c.curveUnset >= 0)
            analysis->m_model->GetSection(0)->GetCurve(c.curveUnset)->SetRefParam(-1.0);
        MeasRecord r = RecordOf(m_centres, Walk(0, 10, c.points, Count()), c.name);
        EXPECT_EQ(analysis->AlignSection(r, c.flags), 0);
        EXPECT_EQ(analysis->GetErrorText(), FormatMessage(c.message, {c.name, analysis->GetPathName()}));
        EXPECT_EQ(r.m_pointCount, c.countAfter);
    }
    // Ten points are enough.
    MeasRecord ten = RecordOf(m_centres, Walk(0, 10, 10, Count()));
    EXPECT_EQ(m_analysis->AlignSection(ten, 0), 10);
    EXPECT_TRUE(m_analysis->IsOK());
}

}  // namespace

}  // namespace align_section_test
