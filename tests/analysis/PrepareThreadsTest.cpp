// The preparation on several worker threads stops where the serial run stops: a
// section that cannot be prepared leaves every later record as it was read and
// its section without results, and the section point file holds the blocks the
// serial run writes, whatever the thread count.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/analysis/PrepareFixtures.h"

namespace prepare_threads_test {

namespace preparethreads {

struct Prepared {
    bool ok = false;
    std::string error;
    std::vector<MeasRecord> records;
    std::vector<bool> measured;  // a section holds a measured profile
    std::string bcs;
};

// Three sections of one shape, each measured; `spoilt` loses its side A, so its
// preparation fails.
Prepared Prepare(int threads, int spoilt)
{
    const std::string text = "UNITS MM\nNUM_SECT 3\n" + prepfix::NacaText("S1", 0) + prepfix::NacaText("S2", 0) +
                             prepfix::NacaText("S3", 0);
    auto a = std::make_unique<CAnalysisFile>(WriteTestFile("PTHREADS.RPT", ""), 0);
    a->m_model = std::make_unique<CSorvi>(ConvertNominalText(text, "PTHREADS"));
    a->m_flavor = std::make_unique<CFlavorFile>(std::string(), std::string());
    a->m_flavor->m_options[CFlavorFile::OPT_SAVEBCD] = 1;
    a->m_tolerances = std::make_unique<CToleranceFile>(std::string(), std::string(), std::string());
    a->m_probeRadius = prepfix::kRadius;
    Prepared run;
    if (a->m_model->GetSectionCount() != 3) {
        run.error = a->m_model->GetErrorText();
        return run;
    }
    for (int s = 0; s < 3; ++s) {
        const compfix::Measurement m = prepfix::Centres(*a->m_model->GetSection(s), 150 + 10 * s);
        prepfix::AddAligned(*a, prepfix::RecordOf(m, "S" + std::to_string(s + 1), 7 * s));
    }
    if (spoilt >= 0)
        a->m_model->GetSection(spoilt)->SetCurve(CSection::kSideA, nullptr);
    std::filesystem::remove(a->GetResultPath(".BCS"));
    a->SetThreadCount(threads);
    int failed = 0;
    run.ok = a->PrepareSections(failed);
    run.error = a->GetErrorText();
    run.records = a->m_measRecords;
    for (int s = 0; s < 3; ++s)
        run.measured.push_back(a->m_model->GetSection(s)->GetMeasuredProfile() != nullptr);
    run.bcs = ReadTestFile(a->GetResultPath(".BCS"));
    return run;
}

TEST(PrepareThreads, AFailingSectionStopsThePreparationAsTheSerialRunDoes)
{
    for (const int spoilt : {-1, 0, 1}) {
        SCOPED_TRACE(spoilt);
        const Prepared serial = Prepare(1, spoilt);
        ASSERT_EQ(serial.ok, spoilt < 0) << serial.error;
        ASSERT_EQ(serial.records.size(), 3u);
        for (int s = 0; s < 3; ++s)
            EXPECT_EQ(serial.measured[static_cast<size_t>(s)], spoilt < 0 || s < spoilt) << "section " << s;
        EXPECT_FALSE(serial.bcs.empty());

        const Prepared parallel = Prepare(4, spoilt);
        EXPECT_EQ(parallel.ok, serial.ok);
        EXPECT_EQ(parallel.error, serial.error);
        EXPECT_EQ(parallel.measured, serial.measured);
        EXPECT_EQ(parallel.bcs, serial.bcs);
        for (size_t r = 0; r < 3; ++r) {
            EXPECT_EQ(parallel.records[r].m_pointCount, serial.records[r].m_pointCount) << "record " << r;
            EXPECT_EQ(parallel.records[r].m_x, serial.records[r].m_x) << "record " << r;
            EXPECT_EQ(parallel.records[r].m_rawX, serial.records[r].m_rawX) << "record " << r;
            EXPECT_EQ(parallel.records[r].m_lePoint, serial.records[r].m_lePoint) << "record " << r;
        }
    }
}

}  // namespace preparethreads

}  // namespace prepare_threads_test
