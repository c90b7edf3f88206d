// The analysis object as built, the result cell, and measured-section records
// copied by value.
#include <gtest/gtest.h>

#include "analysis/AnalysisFile.h"
#include "geometry/Transform.h"
#include "platform/Messages.h"
#include "tests/TestFiles.h"

namespace analysis_file_test {

namespace {

// Nothing is read here: the constructor is given an already opened archive, and the fields are
// checked as they stand before any Read call, so GetLineCount is still 0.
TEST(AnalysisFileTest, BuiltWithItsDefaults)
{
    // The file holds one FLAVOR line only so that the archive can open. Its content never matters,
    // because no line is read before the checks below.
    const std::string path = WriteTestFile("defaults.RPT", "FLAVOR X\n");
    CTextFile archive;
    ASSERT_TRUE(archive.Open(path, CTextFile::Mode::Read));
    // The second constructor argument is what m_writeOutputs shows next; the other outputs flags
    // start at 0.
    CAnalysisFile a(archive, 1);
    EXPECT_TRUE(a.IsOK());
    EXPECT_EQ(a.GetPathName(), path);
    EXPECT_EQ(a.GetLineCount(), 0);
    EXPECT_EQ(a.m_writeOutputs, 1);
    EXPECT_EQ(a.m_calculated, 0);
    EXPECT_EQ(a.m_outputsWritten, 0);
    EXPECT_EQ(a.m_angleDecimals, 1);
    EXPECT_EQ(a.m_decimals, 4);
    // A probe radius of -1.0 is the starting value that the read tests later expect to stay in
    // place whenever a RADIUS line is refused.
    EXPECT_EQ(a.m_probeRadius, -1.0);
    EXPECT_EQ(a.m_date, 0);
    for (int count : {a.m_sectionCount, a.m_calcCount, a.m_platformCount, a.m_textCount, a.m_dimensionCount})
        EXPECT_EQ(count, 0);
    for (int index : {a.m_lotIdIndex, a.m_lotSeqIndex, a.m_lotTotalIndex, a.m_lotSizeIndex, a.m_refSection,
                      a.m_rootSection, a.m_tipSection, a.m_refRow, a.m_rootRow, a.m_tipRow})
        EXPECT_EQ(index, -1);
    // Points not yet computed start far below any coordinate a section could have, so a test
    // against -1e19 tells them apart from real values.
    EXPECT_LT(a.m_rootBowPoint[2], -1e19);
    EXPECT_LT(a.m_refNomCentroid[0], -1e19);
    EXPECT_EQ(a.m_flavor, nullptr);
    EXPECT_EQ(a.m_model, nullptr);
    EXPECT_EQ(a.m_tolerances, nullptr);
    EXPECT_EQ(a.m_platform, nullptr);
    EXPECT_EQ(a.m_progress, nullptr);
    EXPECT_TRUE(a.m_measRecords.empty());
    EXPECT_TRUE(a.m_cells.empty());

    // A path that does not exist does not stop construction. The object is built and carries
    // message 10156 naming that path as its error text.
    CAnalysisFile missing(TestPath("no-such.RPT"), 0);
    EXPECT_EQ(missing.GetErrorText(), FormatMessage(10156, {TestPath("no-such.RPT")}));
}

TEST(AnalysisFileTest, ResultCellDefaults)
{
    CAnalysisCell cell;
    EXPECT_EQ(cell.m_valid, 0);
    EXPECT_EQ(cell.m_decimals, 4);
    EXPECT_EQ(cell.m_label, "");
    EXPECT_EQ(cell.m_rect.right, 0);
    EXPECT_EQ(cell.m_nominal, 0.0);
    EXPECT_EQ(cell.m_extra, 0.0);
}

// Allocates `allocated` entries, writes k into m_x and -k into m_rawJ so that each copied entry
// shows its index, then sets m_pointCount apart from the allocation. It can be smaller, or
// negative as in FilledRecord(4, -3).
MeasRecord FilledRecord(int allocated, int valid)
{
    MeasRecord r;
    r.Allocate(allocated);
    for (int k = 0; k < allocated; ++k) {
        const auto s = static_cast<size_t>(k);
        r.m_x[s] = k;
        r.m_rawJ[s] = -k;
    }
    r.m_pointCount = valid;
    r.m_name = "S1";
    r.m_hasVectors = 0;
    r.m_leIndex = 3;
    r.m_teBreakIndex = 5;
    r.m_lePoint = {1.5, 2.5};
    return r;
}

TEST(MeasRecordTest, CopiesHoldTheValidPointsAndTheFrame)
{
    // The record holds only a pointer to this frame. The copy below must point at the same object,
    // so the frame has to outlive both records.
    CTransform frame(3);
    MeasRecord source = FilledRecord(12, 8);  // the block header said 12, 8 were kept
    source.m_frame = &frame;

    // 12 entries are allocated and 8 are valid, so the copy's arrays are 8 long: only the first
    // m_pointCount entries travel.
    MeasRecord copy(source);
    EXPECT_EQ(copy.m_pointCount, 8);
    EXPECT_EQ(copy.m_hasVectors, 0);
    EXPECT_EQ(copy.m_frame, &frame);
    EXPECT_EQ(copy.m_name, "S1");
    EXPECT_EQ(copy.m_leIndex, 3);
    EXPECT_EQ(copy.m_teBreakIndex, 5);
    EXPECT_EQ(copy.m_lePoint, source.m_lePoint);
    EXPECT_EQ(copy.m_x, std::vector<double>(source.m_x.begin(), source.m_x.begin() + 8));
    EXPECT_EQ(copy.m_rawJ, std::vector<double>(source.m_rawJ.begin(), source.m_rawJ.begin() + 8));
    EXPECT_TRUE(copy.HoldsPoints());
    // The copy is its own.
    copy.m_x[0] = 99;
    EXPECT_EQ(source.m_x[0], 0.0);

    // Assigning a record of no points leaves the target without arrays.
    MeasRecord empty;
    empty.m_name = "E";
    // Assigning a record of no points empties every array and resets the frame pointer to null,
    // rather than keeping the target's old arrays.
    copy = empty;
    EXPECT_EQ(copy.m_pointCount, 0);
    EXPECT_EQ(copy.m_name, "E");
    EXPECT_EQ(copy.m_frame, nullptr);
    for (const std::vector<double>* v : {&copy.m_x, &copy.m_y, &copy.m_z, &copy.m_rawX, &copy.m_rawY, &copy.m_rawZ,
                                         &copy.m_i, &copy.m_j, &copy.m_rawI, &copy.m_rawJ})
        EXPECT_TRUE(v->empty());
    // A negative point count copies no entries at all.
    MeasRecord negative = FilledRecord(4, -3);
    MeasRecord fromNegative(negative);
    EXPECT_TRUE(fromNegative.m_x.empty());

    // Self-assignment through a reference keeps all 12 allocated entries. It does not trim them to
    // the 8 valid ones the way a copy does.
    MeasRecord& self = source;
    source = self;
    EXPECT_EQ(source.m_x.size(), 12u);
}

}  // namespace

}  // namespace analysis_file_test
