// The averaging files: the header, NOM points found along the nominal normals in
// the frame the BESTFITAVGFIND / BESTFITAVGOUT switches ask for, a skewed section
// in the part's frame, DIST blocks of 2 x n points, sections left out, and the
// dispatcher's SAVEAVG values.
#include <gtest/gtest.h>

#include <filesystem>

#include "geometry/Settings.h"
#include "output/OutputDispatcher.h"
#include "tests/datafiles/CaptureSink.h"
#include "tests/output/AverageFixtures.h"

namespace average_files_test {

namespace {

using avgfix::AvgBlock;
using avgfix::DistanceTo;

// Builds three sections S1 to S3 with calculations 27 and 28 and measures them all, passing
// withoutFit on to MeasureAll (-1 by default). Any AVG file left from an earlier test is removed
// so each test reads only what it wrote.
std::unique_ptr<CAnalysisFile> MeasuredAnalysis(int withoutFit = -1)
{
    auto a = outfix::MakeAnalysis({"S1", "S2", "S3"}, {27, 28}, "AVGPART.RPT");
    avgfix::MeasureAll(*a, withoutFit);
    std::remove(TestPath("AVGPART.AVG").c_str());
    return a;
}

// A distribution file of n fractions i / n (none is 1, so all n are kept).
std::string DistributionFile(int n)
{
    // Writes a title line, the count, then n lines of a 1-based index and the fraction i / n. For
    // n = 12 the fractions are 0, 0.083333 and so on up to 0.916667.
    std::string text = "Test distribution\n" + std::to_string(n) + "\n";
    for (int i = 0; i < n; ++i)
        text += FormatText("%d %.6f\n", i + 1, static_cast<double>(i) / n);
    // The returned path is what the tests pass to WriteAverageFileByDistribution and to
    // m_distributionFile.
    return WriteTestFile("AVGTEST.DST", text);
}

void ReadBlocks(std::vector<std::string>& header, std::vector<AvgBlock>& blocks)
{
    avgfix::ReadAvg(TestPath("AVGPART.AVG"), header, blocks);
}

// The header gives the flavor path, the part name with an _AVG suffix, the nominal and tolerance
// names, the method, a CALCS count followed by one name line per calculation, and NUM_SECT. Each
// block's count and number of points equal the section's nominal point count.
TEST(AverageFile, HeaderNamesThePartTheFilesAndTheColumns)
{
    auto a = MeasuredAnalysis();
    a->m_nominalFile = "BLADE.NOM";
    a->m_toleranceFile = "BLADE.TOL";
    a->WriteAverageFile();
    std::vector<std::string> header;
    std::vector<AvgBlock> blocks;
    ReadBlocks(header, blocks);
    const std::vector<std::string> expected = {
        "FLAVOR " + TestPath("no-such.FLV"), "PART P-100_AVG", "NOMINAL BLADE.NOM", "TOLERANCE BLADE.TOL",
        "RADIUS 0.0", "TEXT AVG_METHOD=NOM", "CALCS 2", "MAXTHK", "CHORD", "PLATFORM 0", "NUM_SECT 3"};
    EXPECT_EQ(header, expected);
    ASSERT_EQ(blocks.size(), 3u);
    for (int s = 0; s < 3; ++s) {
        const CSection& section = *a->m_model->GetSection(s);
        EXPECT_EQ(blocks[static_cast<size_t>(s)].name, section.GetName());
        EXPECT_EQ(blocks[static_cast<size_t>(s)].count, section.GetNominalPointCount());
        EXPECT_EQ(blocks[static_cast<size_t>(s)].points.size(), static_cast<size_t>(section.GetNominalPointCount()));
    }
    EXPECT_EQ(a->m_filesWritten, std::vector<std::string>{TestPath("AVGPART.AVG")});
}

// FIND searches with the measured profile carried onto the nominal; exactly one
// switch carries the points afterwards, OUT into the fitted frame, FIND back.
TEST(AverageFile, NomPointsLieOnTheMeasuredProfileInTheFrameAskedFor)
{
    struct Case {
        int find, out;
        bool fittedFrame;
    };
    // OUT 1 puts points into the fitted frame, where the measured profile lies kOffset from the
    // nominal profile. With OUT 0 they stay with the measured profile as measured.
    for (const Case c : {Case {1, 0, false}, Case {1, 1, true}, Case {0, 1, true}, Case {0, 0, false}}) {
        SCOPED_TRACE(testing::Message() << "FIND " << c.find << " OUT " << c.out);
        auto a = MeasuredAnalysis();
        a->m_flavor->m_bestFitAvgFind = c.find;
        a->m_flavor->m_bestFitAvgOut = c.out;
        a->WriteAverageFile();
        std::vector<std::string> header;
        std::vector<AvgBlock> blocks;
        ReadBlocks(header, blocks);
        ASSERT_EQ(blocks.size(), 3u);
        for (int s = 0; s < 3; ++s) {
            const CSection& section = *a->m_model->GetSection(s);
            const AvgBlock& block = blocks[static_cast<size_t>(s)];
            ASSERT_EQ(block.points.size(), static_cast<size_t>(section.GetNominalPointCount()));
            int onProfile = 0;
            for (size_t i = 0; i < block.points.size(); ++i) {
                const auto& p = block.points[i];
                // These sections are untilted, so every written z equals the section's Z exactly.
                EXPECT_DOUBLE_EQ(p[2], section.GetZ());
                const double off = c.fittedFrame ? DistanceTo(*section.GetProfile(), p[0], p[1]) - avgfix::kOffset
                                                 : DistanceTo(*section.GetMeasuredProfile(), p[0], p[1]);
                onProfile += std::fabs(off) < 2e-4 ? 1 : 0;
                // Without FIND the normal lines of the edges may miss the moved profile
                // within twice the closest distance: those points are foot points near it.
                if (c.find == 0) {
                    EXPECT_LT(std::fabs(off), 0.5) << i;
                    continue;
                }
                EXPECT_NEAR(off, 0.0, 2e-4) << i;
                // With FIND the point is the nominal point's own place on the profile.
                double v[2], k, t = 0.0, d1[2], foot[2];
                section.GetNominalPoint(static_cast<int>(i), v[0], v[1], k);
                section.GetProfile()->ClosestPoint(v, foot, &t, d1, 0.0, 0.0, 800);
                const double len = std::hypot(d1[0], d1[1]);
                double q[2] = {v[0] + avgfix::kOffset * d1[1] / len, v[1] - avgfix::kOffset * d1[0] / len};
                if (!c.fittedFrame)
                    avgfix::MeasuredMotion().Transform(q, 1, q);
                EXPECT_NEAR(p[0], q[0], 2e-4) << i;
                EXPECT_NEAR(p[1], q[1], 2e-4) << i;
            }
            // At least three quarters of the points must lie within 2e-4 of the profile: for 40
            // points, 30.
            EXPECT_GE(onProfile * 4, static_cast<int>(block.points.size()) * 3);
        }
        // The search left the measured profile as it found it.
        EXPECT_EQ(a->m_model->GetSection(0)->GetMeasuredProfile()->GetTransform(), nullptr);
    }
}

// Section S2 gets a tilted frame from the normal (0.1, 0.25, 1). Mapping each written point
// through that frame must bring it to the section's Z and onto its measured profile. A spread of z
// above 1 shows the file holds part-frame coordinates, not plane ones.
TEST(AverageFile, SkewedSectionIsWrittenInThePartFrame)
{
    for (const bool dist : {false, true}) {
        SCOPED_TRACE(dist ? "DIST" : "NOM");
        auto a = MeasuredAnalysis();
        CSection& section = *a->m_model->GetSection(1);
        auto* frame = new CTransform(3);
        double normal[3] = {0.1, 0.25, 1.0};
        frame->SetFromNormal(normal);
        section.SetFrame(frame);
        if (dist)
            a->WriteAverageFileByDistribution(DistributionFile(12));
        else
            a->WriteAverageFile();
        std::vector<std::string> header;
        std::vector<AvgBlock> blocks;
        ReadBlocks(header, blocks);
        ASSERT_EQ(blocks.size(), 3u);
        double zMin = 1e9, zMax = -1e9;
        for (const auto& p : blocks[1].points) {
            double plane[3];
            frame->Transform(p.data(), 1, plane);
            EXPECT_NEAR(plane[2], section.GetZ(), 1e-5);
            EXPECT_NEAR(DistanceTo(*section.GetMeasuredProfile(), plane[0], plane[1]), 0.0, 2e-4);
            zMin = std::min(zMin, p[2]);
            zMax = std::max(zMax, p[2]);
        }
        EXPECT_GT(zMax - zMin, 1.0);  // not flat in the part's frame
    }
}

// Twelve fractions give 24 points per section, two runs of 12. With OUT 1 the points are in the
// fitted frame, kOffset from the nominal profile; with OUT 0 they lie on the measured profile.
TEST(AverageFile, DistributionGivesTwiceItsCountOnTheMeasuredProfile)
{
    for (const int out : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "OUT " << out);
        auto a = MeasuredAnalysis();
        a->m_flavor->m_bestFitAvgOut = out;
        a->WriteAverageFileByDistribution(DistributionFile(12));
        std::vector<std::string> header;
        std::vector<AvgBlock> blocks;
        ReadBlocks(header, blocks);
        EXPECT_EQ(header[5], "TEXT AVG_METHOD=DIST");
        ASSERT_EQ(blocks.size(), 3u);
        for (int s = 0; s < 3; ++s) {
            const CSection& section = *a->m_model->GetSection(s);
            const AvgBlock& block = blocks[static_cast<size_t>(s)];
            EXPECT_EQ(block.count, 24);
            ASSERT_EQ(block.points.size(), 24u);
            for (const auto& p : block.points) {
                EXPECT_DOUBLE_EQ(p[2], section.GetZ());
                if (out)
                    EXPECT_NEAR(DistanceTo(*section.GetProfile(), p[0], p[1]), avgfix::kOffset, 2e-4);
                else
                    EXPECT_NEAR(DistanceTo(*section.GetMeasuredProfile(), p[0], p[1]), 0.0, 2e-4);
            }
            // The two runs meet at the edges: point 0 and point n are the LE and TE ends,
            // the farthest apart of the block.
            const auto& le = block.points[0];
            // Index 12 is the first point of the second run, the TE end.
            const auto& te = block.points[12];
            const double chord = std::hypot(te[0] - le[0], te[1] - le[1]);
            // No point lies farther from the LE than the TE does, allowing a slack of 1e-3.
            for (const auto& p : block.points)
                EXPECT_LE(std::hypot(p[0] - le[0], p[1] - le[1]), chord + 1e-3);
        }
    }
}

// A missing DST file still leaves the header written, with NUM_SECT 3, but writes no blocks.
TEST(AverageFile, UnreadableDistributionGivesNoBlocks)
{
    CaptureSink sink;
    auto a = MeasuredAnalysis();
    a->WriteAverageFileByDistribution(TestPath("no-such.DST"));
    std::vector<std::string> header;
    std::vector<AvgBlock> blocks;
    ReadBlocks(header, blocks);
    EXPECT_EQ(header.back(), "NUM_SECT 3");
    EXPECT_TRUE(blocks.empty());
    // Read once for the run: said once, not once per section.
    EXPECT_EQ(sink.Ids(), (std::vector<int> {10307}));
}

// A section never fitted cannot be put into the fitted frame: left out and named in
// the log when a switch needs its fit, written as measured when none does.
TEST(AverageFile, SectionWithoutFitIsLeftOutOnlyWhenTheFrameNeedsIt)
{
    // Without DIST, FIND or OUT each needs S2's fit. With DIST only OUT does: the case with FIND 1
    // under DIST keeps S2. When S2 is left out, the trace log must say so; otherwise it must not.
    struct Case {
        int find, out;
        bool dist;
        bool leftOut;
    };
    for (const Case c : {Case {1, 0, false, true}, Case {0, 1, false, true}, Case {0, 0, false, false},
                         Case {0, 1, true, true}, Case {1, 0, true, false}}) {
        SCOPED_TRACE(testing::Message() << "FIND " << c.find << " OUT " << c.out << (c.dist ? " DIST" : " NOM"));
        // Clears the log so that text from an earlier case cannot satisfy or break the find below.
        std::remove(GetTraceLogPath().c_str());
        auto a = MeasuredAnalysis(1);
        a->m_flavor->m_bestFitAvgFind = c.find;
        a->m_flavor->m_bestFitAvgOut = c.out;
        if (c.dist)
            a->WriteAverageFileByDistribution(DistributionFile(12));
        else
            a->WriteAverageFile();
        std::vector<std::string> header;
        std::vector<AvgBlock> blocks;
        ReadBlocks(header, blocks);
        std::vector<std::string> names;
        for (const AvgBlock& b : blocks)
            names.push_back(b.name);
        EXPECT_EQ(names, c.leftOut ? (std::vector<std::string> {"S1", "S3"})
                                   : (std::vector<std::string> {"S1", "S2", "S3"}));
        // A log that was never written counts as empty text.
        const std::string log = FileExists(GetTraceLogPath()) ? ReadTestFile(GetTraceLogPath()) : "";
        EXPECT_EQ(log.find("Section S2 is left out") != std::string::npos, c.leftOut);
    }
}

TEST(AverageFile, SectionsWithoutMeasuredCurvesGetNoBlock)
{
    auto a = outfix::MakeAnalysis({"S1", "S2", "S3"}, {27}, "AVGPART.RPT");
    avgfix::MeasureAll(*a);
    // Removing only the mean camber curve makes S1 drop out of DIST but stay in NOM. S3 loses all
    // its results and drops out of both.
    a->m_model->GetSection(0)->SetMeasuredCurve(CSection::kMeanCamber, nullptr);  // DIST needs it
    a->m_model->GetSection(2)->FreeResults();                                     // nothing measured
    for (const bool dist : {false, true}) {
        if (dist)
            a->WriteAverageFileByDistribution(DistributionFile(12));
        else
            a->WriteAverageFile();
        std::vector<std::string> header;
        std::vector<AvgBlock> blocks;
        ReadBlocks(header, blocks);
        std::vector<std::string> names;
        for (const AvgBlock& b : blocks)
            names.push_back(b.name);
        EXPECT_EQ(names, dist ? std::vector<std::string> {"S2"} : (std::vector<std::string> {"S1", "S2"}));
        // NUM_SECT keeps the model's count of 3 even though fewer blocks follow.
        EXPECT_EQ(header.back(), "NUM_SECT 3");
    }
}

// OPT_SAVEAVG 1 writes the NOM method and 2 the DIST method using the flavor's distribution file,
// whose 10 fractions give 20 points. With 3 no file is written and none is listed.
TEST(AverageFile, DispatcherWritesTheMethodTheOptionAsksFor)
{
    struct Case {
        int value;
        const char* method;  // null: no file
    };
    for (const Case c : {Case {1, "TEXT AVG_METHOD=NOM"}, Case {2, "TEXT AVG_METHOD=DIST"}, Case {3, nullptr}}) {
        SCOPED_TRACE(c.value);
        auto a = MeasuredAnalysis();
        a->m_flavor->m_options[CFlavorFile::OPT_SAVEAVG] = c.value;
        a->m_flavor->m_distributionFile = DistributionFile(10);
        a->WriteOutputs();
        if (!c.method) {
            EXPECT_TRUE(a->m_filesWritten.empty());
            EXPECT_FALSE(FileExists(TestPath("AVGPART.AVG")));
            continue;
        }
        EXPECT_EQ(a->m_filesWritten, std::vector<std::string>{TestPath("AVGPART.AVG")});
        std::vector<std::string> header;
        std::vector<AvgBlock> blocks;
        ReadBlocks(header, blocks);
        EXPECT_EQ(header[5], c.method);
        ASSERT_EQ(blocks.size(), 3u);
        if (c.value == 2) {
            EXPECT_EQ(blocks[0].count, 20);
        }
    }
}

TEST(AverageFile, FailureToWriteIsListed)
{
    CaptureSink sink;
    auto a = MeasuredAnalysis();
    a->m_flavor->m_options[CFlavorFile::OPT_SAVEAVG] = 1;
    // A folder at the output path makes the write fail. It is removed before the assertions so
    // that a failing check cannot leave it behind.
    std::filesystem::create_directories(TestPath("AVGPART.AVG"));  // a folder in its place
    a->WriteOutputs();
    std::filesystem::remove(TestPath("AVGPART.AVG"));
    ASSERT_EQ(a->m_outputFailures.size(), 1u);
    EXPECT_EQ(a->m_outputFailures[0].path, TestPath("AVGPART.AVG"));
    // The failure is listed with the file's path, and message 10980 is shown.
    EXPECT_TRUE(sink.Has(10980));
}

}  // namespace

}  // namespace average_files_test
