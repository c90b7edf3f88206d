#pragma once
// The jobs of sorvi-batch, one function each, so that main() only sets up and
// dispatches. Every job prints its result to standard output, its error text to
// standard error, and returns the process exit status.
#include <string>

class CAnalysisFile;
class CRunInputs;

enum BatchExit { kBatchOK = 0, kBatchFailed = 1, kBatchUsage = 2 };

struct BatchArguments {
    std::string input;   // the file named on the command line
    std::string output;  // the math file of a conversion; empty: named after the input
    std::string createDatabase;  // --create-database FOLDER
    std::string program;  // argv[0]: the report module starts Qt with it
};

// Loads the message table and the process settings and installs the message
// sink of unattended runs. False when the message table is missing.
bool StartBatch();
// FILE [MATH] or --create-database FOLDER; false (usage printed) on anything else.
bool ParseBatchArguments(int argc, char** argv, BatchArguments& args);
// An empty results database in the folder (made when missing); refuses a folder that
// holds one already.
int CreateDatabaseJob(const std::string& folder);
// Picks the job by the input's extension. A settings file that exists but cannot be
// read stops every job first (kBatchFailed), its reason on standard error.
int RunBatchJob(const BatchArguments& args);

// A nominal file (NOM, or UA / UAF converted first) into its math file. inputs: the
// files of the run it belongs to (none: a run of its own).
int ConvertNominalJob(const std::string& nominalPath, const std::string& mathPath, CRunInputs* inputs = nullptr);
// A REV file into a nominal file beside it, then that into its math file.
int ConvertRevJob(const std::string& revPath, const std::string& mathPath);
// An analysis file, as the application opens a file named on its command line: read,
// prepared, calculated, result files written and the load noted in Sorvi.Log; then its path and one line per kept section (name, points kept when read,
// compensated points, measured LE and TE points), the result matrix, the files written,
// and the report's automatic output (the report PDF, or the pages printed; the report
// is composed by the report module only when a page can ask for output). Sections
// whose compensation failed are reported (message 10146) and the run goes on.
int AnalysisJob(const std::string& analysisPath, const std::string& program = "sorvi-batch");
// The result matrix of a calculated analysis: rows, columns and valid cells; a failed
// calculation prints why (kBatchFailed).
int ReportCalculation(const CAnalysisFile& analysis);
// The result files of the analysis: every file written is printed, every file that
// could not be written goes to standard error with its reason (then kBatchFailed).
int ReportOutputs(const CAnalysisFile& analysis);
