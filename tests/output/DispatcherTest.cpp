// The output dispatcher: once only, its order, what it does without sections,
// columns or cells, and the failures it lists without stopping.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "analysis/TemplateFiles.h"
#include "tests/datafiles/CaptureSink.h"
#include "tests/output/OutputFixtures.h"

namespace dispatcher_test {

namespace {

using outfix::MakeAnalysis;

std::unique_ptr<CAnalysisFile> AllTables(const std::string& file = "PART.RPT")
{
    auto a = MakeAnalysis({"S1", "S2"}, {27, 28}, file);
    for (int option : {CFlavorFile::OPT_SAVECMM, CFlavorFile::OPT_SAVECSV, CFlavorFile::OPT_SAVEDPPLUS,
                       CFlavorFile::OPT_POINTEXCEPT})
        a->m_flavor->m_options[static_cast<size_t>(option)] = 1;
    a->m_flavor->m_options[CFlavorFile::OPT_ZONEFORM] = 2;
    return a;
}

void RemoveOutputs(const std::string& base)
{
    for (const char* ext : {".CMM", ".CSV", ".BSF"})
        std::remove(TestPath(base + ext).c_str());
}

TEST(Dispatcher, WritesInOrderOnceOnly)
{
    RemoveOutputs("PART");
    CaptureSink sink;
    auto a = AllTables();
    a->WriteOutputs();
    EXPECT_EQ(a->m_filesWritten, (std::vector<std::string>{TestPath("PART.BSF"), TestPath("PART.CMM"),
                                                            TestPath("PART.CSV")}));
    EXPECT_TRUE(a->m_outputFailures.empty());
    // The exceptions follow the report in the same file.
    const std::string cmm = ReadTestFile(TestPath("PART.CMM"));
    EXPECT_NE(cmm.find("Section S2"), std::string::npos);
    EXPECT_GT(cmm.find("Point Exceptions"), cmm.find("Section S2"));
    // A second call writes nothing.
    RemoveOutputs("PART");
    a->WriteOutputs();
    EXPECT_FALSE(FileExists(TestPath("PART.CMM")));
    EXPECT_EQ(a->m_filesWritten.size(), 3u);
}

TEST(Dispatcher, NothingWithoutSectionsOrCells)
{
    CaptureSink sink;
    RemoveOutputs("PART");
    auto none = AllTables();
    none->m_sectionCount = 0;
    none->WriteOutputs();
    EXPECT_EQ(none->m_outputsWritten, 1);
    EXPECT_TRUE(none->m_filesWritten.empty());

    auto failed = AllTables();
    failed->m_calculated = 0;
    failed->m_cells.clear();
    failed->WriteOutputs();
    EXPECT_TRUE(failed->m_filesWritten.empty());
    EXPECT_TRUE(sink.Has(10983));
    EXPECT_FALSE(FileExists(TestPath("PART.CMM")));
}

TEST(Dispatcher, WithoutColumnsOnlyThePointExceptions)
{
    RemoveOutputs("PART");
    auto a = MakeAnalysis({"S1"}, {});
    a->m_flavor->m_options[CFlavorFile::OPT_ZONEFORM] = 2;
    a->m_flavor->m_options[CFlavorFile::OPT_POINTEXCEPT] = 1;
    a->m_flavor->m_options[CFlavorFile::OPT_SAVECSV] = 1;
    a->m_flavor->m_options[CFlavorFile::OPT_SAVECMM] = 1;
    a->WriteOutputs();
    EXPECT_EQ(a->m_filesWritten, std::vector<std::string>{TestPath("PART.CMM")});
    EXPECT_EQ(ReadTestFile(TestPath("PART.CMM")).rfind("Point Exceptions\n\nPart = P-100", 0), 0u);
}

TEST(Dispatcher, NeverReplacesAnInputAndGoesOnAfterAFailure)
{
    CaptureSink sink;
    // The analysis file itself is PART.CSV: its CSV table would replace it.
    auto a = AllTables("PART.CSV");
    RemoveOutputs("PART");
    WriteFileAtomic(TestPath("PART.CSV"), "the analysis file");
    a->m_flavor->m_secondFolder = TestPath("no-such-folder");  // the BSF fails too
    a->WriteOutputs();
    EXPECT_EQ(ReadTestFile(TestPath("PART.CSV")), "the analysis file");
    ASSERT_EQ(a->m_outputFailures.size(), 2u);
    EXPECT_EQ(a->m_outputFailures[0].path, TestPath("no-such-folder/PART.BSF"));
    EXPECT_EQ(a->m_outputFailures[1].path, TestPath("PART.CSV"));
    EXPECT_TRUE(sink.Has(10981));
    // The CMM report between them was written all the same.
    EXPECT_EQ(a->m_filesWritten, std::vector<std::string>{TestPath("PART.CMM")});
}

// The report's inputs are inputs too: the recipe's header file (named like the CSV table)
// and a row's own page template (found in another case) that the CMM report's name links
// to, made known as the read makes them known (every template of the nominal file's base,
// the section's among them).
TEST(Dispatcher, NeverReplacesTheHeaderFileOrAPageTemplate)
{
    namespace fs = std::filesystem;
    CaptureSink sink;
    auto a = AllTables();
    a->m_flavor->m_options[CFlavorFile::OPT_POINTEXCEPT] = 0;  // a second writer of the CMM report
    RemoveOutputs("PART");
    const std::string header = WriteTestFile("PART.CSV", "Sorvi blade\n");
    const std::string own = WriteTestFile("blade_s2.tpl", "HEADER 0 100 0 10\n");
    fs::create_symlink("blade_s2.tpl", TestPath("PART.CMM"));
    a->m_flavor->m_headerText = header;
    a->m_nominalFile = TestPath("BLADE.NOM");
    ASSERT_EQ(a->GetTemplateNames(1), (std::vector<std::string>{TestPath("BLADE_S2.TPL"), TestPath("BLADE.TPL")}));
    EXPECT_EQ(a->FindReplacedInput(TestPath("PART.CMM")), "");
    a->m_inputs.Add(CRunInputs::Kind::kHeaderFile, header);
    const std::vector<std::string> templates = FindAllTemplateFiles(TemplateBase(a->GetNominalAsFound()));
    EXPECT_NE(std::find(templates.begin(), templates.end(), own), templates.end());
    for (const std::string& file : templates)
        a->m_inputs.Add(CRunInputs::Kind::kPageTemplate, file);
    EXPECT_EQ(a->FindReplacedInput(TestPath("PART.CMM")), "the page template " + own);
    a->WriteOutputs();
    EXPECT_EQ(ReadTestFile(header), "Sorvi blade\n");
    EXPECT_EQ(ReadTestFile(own), "HEADER 0 100 0 10\n");
    ASSERT_EQ(a->m_outputFailures.size(), 2u);
    EXPECT_EQ(a->m_outputFailures[0].reason, FormatMessage(10981, {TestPath("PART.CMM"), "the page template " + own}));
    EXPECT_EQ(a->m_outputFailures[1].reason, FormatMessage(10981, {header, "the header file " + header}));
    EXPECT_EQ(a->m_filesWritten, std::vector<std::string>{TestPath("PART.BSF")});
    fs::remove(TestPath("PART.CMM"));
}

}  // namespace

}  // namespace dispatcher_test
