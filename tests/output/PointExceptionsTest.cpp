// Point exceptions: the out-of-tolerance rule at its limits, ZAV's wide bands and
// numbering, and where the report goes (after this run's CMM report, or a new file).
#include <gtest/gtest.h>

#include "tests/output/OutputFixtures.h"

namespace point_exceptions_test {

namespace {

using outfix::MakeAnalysis;

// Row 0 on S1 with n nominal points, band (-0.01, 0.01) each, deviations given.
std::unique_ptr<CAnalysisFile> ExceptionAnalysis(const std::vector<double>& dev)
{
    auto a = MakeAnalysis({"S1"}, {27});
    a->m_flavor->m_options[CFlavorFile::OPT_ZONEFORM] = 2;
    CSection* s = a->m_model->GetSection(0);
    s->AllocNominalPoints(static_cast<int>(dev.size()));
    for (int k = 0; k < static_cast<int>(dev.size()); ++k)
        s->SetNominalTolerance(k, -0.01, 0.01);
    a->m_nomPointDev = {dev};
    return a;
}

TEST(PointExceptions, CountsStrictlyOutsideTheWidenedBand)
{
    auto a = ExceptionAnalysis({-0.0105, 0.0105, -0.0106, 0.0106, 0.0, 0.02});
    a->m_expandTol = 0.0005;
    // At a - e and b + e: inside; beyond: out (2), and 0.02 out.
    EXPECT_EQ(a->CountPointsOutOfTolerance(0), 3);
    // A point without a band (b not above a) never counts.
    a->m_model->GetSection(0)->SetNominalTolerance(5, 0.01, 0.01);
    EXPECT_EQ(a->CountPointsOutOfTolerance(0), 2);
    // A row without nominal-point deviations counts 0.
    a->m_nomPointDev.clear();
    EXPECT_EQ(a->CountPointsOutOfTolerance(0), 0);
    EXPECT_EQ(a->CountPointsOutOfTolerance(5), 0);
}

TEST(PointExceptions, NewFileWithHeaderMatchesGolden)
{
    auto a = ExceptionAnalysis({0.0, -0.02, 0.0, 0.015, 0.0});
    const std::string path = TestPath("PART.CMM");
    WriteFileAtomic(path, "an older report of another run\n");
    // The CMM report was not written by this run: a new file with the full header.
    a->WritePointExceptionReport();
    outfix::ExpectGolden(outfix::ReadOutput(path), "exceptions.CMM");
}

TEST(PointExceptions, FollowThisRunsCmmReport)
{
    auto a = ExceptionAnalysis({0.0, -0.02});
    a->m_flavor->m_options[CFlavorFile::OPT_SAVECMM] = 1;
    a->WriteCmmReport();
    const std::string report = ReadTestFile(TestPath("PART.CMM"));
    a->WritePointExceptionReport();
    const std::string text = ReadTestFile(TestPath("PART.CMM"));
    ASSERT_EQ(text.compare(0, report.size(), report), 0);
    EXPECT_EQ(text.substr(report.size(), 18), "Point Exceptions\n\n");
}

TEST(PointExceptions, AllInsideWritesNoneAndNoSummary)
{
    auto a = ExceptionAnalysis({0.0, 0.001});
    a->WritePointExceptionReport();
    const std::string text = ReadTestFile(TestPath("PART.CMM"));
    EXPECT_NE(text.find("\n\nNo points out of tolerance\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("Points Out of Tol"), std::string::npos) << text;
}

TEST(PointExceptions, OnlyForNominalZoneForm)
{
    auto a = ExceptionAnalysis({0.5});
    a->m_flavor->m_options[CFlavorFile::OPT_ZONEFORM] = 1;
    std::remove(TestPath("PART.CMM").c_str());
    a->WritePointExceptionReport();
    EXPECT_FALSE(FileExists(TestPath("PART.CMM")));
}

TEST(PointExceptions, ZavNumbersAndWideBands)
{
    outfix::CustomerScope zav("ZAV");
    std::vector<double> dev(10, 0.5);  // every point far out
    auto a = ExceptionAnalysis(dev);
    CSection* s = a->m_model->GetSection(0);
    s->SetNominalTolerance(9, -1.0, 1.0);  // counts as no band
    a->WritePointExceptionReport();
    const std::string text = ReadTestFile(TestPath("PART.CMM"));
    std::vector<int> numbers;
    size_t at = 0;
    while ((at = text.find("\n       S1 ", at)) != std::string::npos) {
        at += 11;
        numbers.push_back(std::stoi(text.substr(at, 9)));
    }
    EXPECT_EQ(numbers, (std::vector<int>{0, 1, 2, 3, 4, 5, 5, 6, 7}));
    EXPECT_NE(text.find("Points Out of Tol 9 / 9\n"), std::string::npos) << text;
}

}  // namespace

}  // namespace point_exceptions_test
