#pragma once
// What every result-file writer shares: the name of a result file, the guard that
// keeps a writer off the analysis's own inputs, opening and closing with the
// failure kept on the analysis object, and the text helpers of the tables.
//
// A writer that cannot write a file it was asked for adds the file and the reason
// to CAnalysisFile::m_outputFailures and logs message 10980 or 10981; a file
// written whole is added to m_filesWritten. Writers never stop the dispatcher.
#include <ctime>
#include <string>
#include <string_view>

#include "platform/RunInputs.h"
#include "platform/TextFile.h"

class CAnalysisFile;

// Base of the analysis file (its path up to the last '.' of the file-name part, the
// whole path when that part has none) followed by ext (".CMM").
std::string GetResultFilePath(const CAnalysisFile& analysis, const std::string& ext);

// Opens a result file for writing (replaced on Close) or appending. False, with the
// failure kept and logged, when path would replace a file the run reads
// (CAnalysisFile::FindReplacedInput; own: the kind of such a file the writer writes
// itself, the lot statistics file) or cannot be opened.
bool OpenResultFile(CAnalysisFile& analysis, const std::string& path, CTextFile::Mode mode, CTextFile& file,
                    CRunInputs::Kind own = CRunInputs::Kind::kNone);
// Closes it: the file joins m_filesWritten, or its failure is kept and logged.
bool CloseResultFile(CAnalysisFile& analysis, CTextFile& file);
// Keeps and logs a failure of path.
void AddOutputFailure(CAnalysisFile& analysis, const std::string& path, const std::string& reason);

// Local time of the analysis date (the C library's rules, no locale).
std::tm LocalDate(std::time_t date);
// "%d %b %Y %H:%M" of a local time with English month names, whatever the locale.
std::string FormatReportDate(const std::tm& date);

// A field of a comma-separated table: as it is, unless it holds a comma, a double
// quote or a line break; then quoted, its quotes doubled.
std::string CsvField(std::string_view text);
