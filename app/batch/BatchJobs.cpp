#include "app/batch/BatchJobs.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "analysis/AnalysisFile.h"
#include "app/batch/BatchReport.h"
#include "datafiles/NominalFile.h"
#include "datafiles/RevFile.h"
#include "geometry/Settings.h"
#include "output/AnalysisRun.h"
#include "output/ResultDatabase.h"
#include "platform/Folders.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "platform/RunInputs.h"
#include "platform/SettingsStore.h"

namespace {

constexpr int kMsgSettingsUnreadable = 11165;

void PrintUsage()
{
    std::fprintf(stderr,
                 "usage: sorvi-batch FILE [MATHFILE]\n"
                 "       sorvi-batch --create-database FOLDER\n"
                 "  FILE       a nominal file (.NOM), a UA file (.UA, .UAF) or a REV file (.REV)\n"
                 "             to convert, or any other file: an analysis file to read\n"
                 "  MATHFILE   the math file of a conversion (default: FILE with the extension .MTH)\n"
                 "  FOLDER     a results database folder: an empty database is created in it\n");
}

}  // namespace

bool StartBatch()
{
    if (!LoadDefaultMessageTable()) {
        std::fprintf(stderr, "No Language DLL!!!\n");
        return false;
    }
    InitProcessSettings();
    // The lot chart program is started from the folder the run started in.
    RecordStartFolder();
    // Messages keep the default sink: one line on standard error each, so an
    // unattended run never waits.
    return true;
}

bool ParseBatchArguments(int argc, char** argv, BatchArguments& args)
{
    args.program = argc > 0 && argv[0] ? argv[0] : "sorvi-batch";
    if (argc == 3 && std::string(argv[1]) == "--create-database" && argv[2][0] != '\0') {
        args.createDatabase = argv[2];
        return true;
    }
    if (argc < 2 || argc > 3 || argv[1][0] == '\0' || std::string(argv[1]).rfind("--", 0) == 0) {
        PrintUsage();
        return false;
    }
    args.input = argv[1];
    args.output = argc == 3 ? argv[2] : "";
    return true;
}

int RunBatchJob(const BatchArguments& args)
{
    // A settings file that is there but cannot be read would leave every setting at its
    // default: an unattended run must not give results of settings nobody chose.
    if (const std::string error = CSettingsStore::Instance().GetReadError(); !error.empty()) {
        std::fprintf(stderr, "sorvi-batch: %s\n", FormatMessage(kMsgSettingsUnreadable, {error}).c_str());
        return kBatchFailed;
    }
    if (!args.createDatabase.empty())
        return CreateDatabaseJob(args.createDatabase);
    const std::string ext = GetUpperExtension(args.input);
    if (ext == "REV")
        return ConvertRevJob(args.input, args.output);
    if (ext == "NOM" || ext == "UA" || ext == "UAF")
        return ConvertNominalJob(args.input, args.output);
    if (!args.output.empty()) {
        PrintUsage();
        return kBatchUsage;
    }
    return AnalysisJob(args.input, args.program);
}

int CreateDatabaseJob(const std::string& folder)
{
    std::string error;
    if (!CResultDatabase::CreateDatabase(folder, error)) {
        std::fprintf(stderr, "sorvi-batch: %s\n", FormatMessage(10995, {folder, error}).c_str());
        return kBatchFailed;
    }
    std::printf("%s: results database created\n", folder.c_str());
    return kBatchOK;
}

int ConvertNominalJob(const std::string& nominalPath, const std::string& mathPath, CRunInputs* inputs)
{
    std::string output = mathPath;
    CNominalFile nominal(nominalPath, nullptr, "", output, inputs);
    if (!nominal.IsOK()) {
        std::fprintf(stderr, "sorvi-batch: %s\n", nominal.GetErrorText().c_str());
        return kBatchFailed;
    }
    std::printf("%s: %d sections\n", output.c_str(), nominal.GetSectionCount());
    // The math file is written; the setting that notes it was refused (said already).
    return nominal.GetSettingsRefusal().empty() ? kBatchOK : kBatchFailed;
}

int ConvertRevJob(const std::string& revPath, const std::string& mathPath)
{
    // One run: the nominal file's conversion knows the REV file it came from.
    CRunInputs inputs(CRunInputs::kConversionRefusal);
    std::string nominalPath, error;
    if (!ConvertRevFile(revPath, nominalPath, error, &inputs)) {
        std::fprintf(stderr, "sorvi-batch: %s\n", error.c_str());
        return kBatchFailed;
    }
    std::printf("%s: nominal file written\n", nominalPath.c_str());
    return ConvertNominalJob(nominalPath, mathPath, &inputs);
}

int AnalysisJob(const std::string& analysisPath, const std::string& program)
{
    // A file named on the command line: the analysis may let its OVERRIDE list
    // stand and is run for its outputs, and its report is composed.
    HandedInFlag = 1;
    WriteOutputsFlag = 1;
    // The points each section kept when it was read; preparation replaces them
    // by the compensated ones.
    std::vector<int> readCounts;
    auto owned = std::make_unique<CAnalysisFile>(analysisPath, WriteOutputsFlag);
    const bool loaded = RunAnalysisLoad(*owned, [&readCounts](const CAnalysisFile& read) {
        for (int i = 0; i < read.m_sectionCount; ++i)
            readCounts.push_back(read.m_measRecords[static_cast<size_t>(i)].m_pointCount);
    });
    // "Sorvi.Log" in the program's folder, as the application's document notes its loads.
    AppendRunLog(GetProgramFolder(), *owned, loaded ? 1 : 0);
    if (!loaded)
        return kBatchFailed;  // the message is on standard error
    const CAnalysisFile& analysis = *owned;

    std::printf("%s: %d sections\n", analysis.GetPathName().c_str(), analysis.m_sectionCount);
    for (int i = 0; i < analysis.m_sectionCount && static_cast<size_t>(i) < readCounts.size(); ++i) {
        const MeasRecord& record = analysis.m_measRecords[static_cast<size_t>(i)];
        std::printf("%s\n", FormatText("  %s %d points, %d compensated, LE %.4f %.4f, TE %.4f %.4f",
                                       record.m_name.c_str(), readCounts[static_cast<size_t>(i)],
                                       record.m_pointCount, record.m_lePoint[0], record.m_lePoint[1],
                                       record.m_tePoint[0], record.m_tePoint[1])
                               .c_str());
    }
    int status = ReportCalculation(analysis);
    if (ReportOutputs(analysis) != kBatchOK)
        status = kBatchFailed;
    // What is printed so far is out before the report module starts.
    std::fflush(stdout);
    if (ReportOutputStep(std::move(owned), program.c_str()) != kBatchOK)
        status = kBatchFailed;
    return status;
}

int ReportCalculation(const CAnalysisFile& analysis)
{
    if (!analysis.m_calculated) {
        // As the application's load step: a failed calculation does not stop the
        // load, and the dispatcher then writes nothing.
        std::fprintf(stderr, "sorvi-batch: %s\n", analysis.GetErrorText().c_str());
        return kBatchFailed;
    }
    int valid = 0;
    for (const auto& row : analysis.m_cells)
        for (const CAnalysisCell& cell : row)
            valid += cell.m_valid >= 1 ? 1 : 0;
    std::printf("calculated: %d rows, %d columns, %d valid cells\n", analysis.m_sectionCount, analysis.m_calcCount,
                valid);
    return kBatchOK;
}

int ReportOutputs(const CAnalysisFile& analysis)
{
    for (const std::string& path : analysis.m_filesWritten)
        std::printf("written: %s\n", path.c_str());
    for (const CAnalysisFile::OutputFailure& failure : analysis.m_outputFailures)
        std::fprintf(stderr, "sorvi-batch: not written: %s: %s\n", failure.path.c_str(), failure.reason.c_str());
    return analysis.m_outputFailures.empty() ? kBatchOK : kBatchFailed;
}
