#pragma once
// CStatFile: the statistics file of one lot of one part number ("<part>_<lot>.STAT"
// beside the nominal file). It holds, for a fixed set of characteristics of every
// section, the limits, the nominal and one value per measured serial; each run adds
// its serial as a new column or replaces the column of the same serial.
//
// The object reads the lot's file when it is made and rewrites it whole on Write.
// From reading to rewriting it holds an exclusive lock on the lot (the file
// "<path>.lock" beside it, removed again when the object is gone), so two runs of
// one lot never lose a serial; a second object of the same lot waits until the
// first is gone, even in one process.
//
// Cell of characteristic p and section row s: m_cells[s + p * S]. A file that
// failed to read (GetReadResult() < 0) is never rewritten.
#include <string>
#include <vector>

#include "platform/TextFile.h"

class CAnalysisFile;
class CSorvi;

// One characteristic of one section.
struct StatCell {
    double lower = 0.0;
    double upper = 0.0;
    double nominal = 0.0;
    double value = 0.0;          // this run's value
    std::vector<double> serials;  // the stored serials' values, in serial order
};

class CStatFile {
public:
    // Builds the path (PathFor), takes the lock and reads the file when it exists. model
    // gives the section names and heights; not owned, may be null.
    CStatFile(const std::string& folder, const std::string& partName, const std::string& lotId, const CSorvi* model);
    // "<folder>/<part>_<lot>.STAT"; the lock is that path and ".lock".
    static std::string PathFor(const std::string& folder, const std::string& partName, const std::string& lotId);
    ~CStatFile();
    CStatFile(const CStatFile&) = delete;
    CStatFile& operator=(const CStatFile&) = delete;

    // The counts and lists of this run and its serial label. On a file with stored
    // serials the counts must be the stored ones ("Number of Sections Changed!",
    // "Number of Parameters Changed!"). 1, or 0 with the error text set.
    int Define(int sectionCount, const std::vector<int>& sectionIndex, int paramCount, const std::vector<int>& codes,
               const std::string& serial);
    // This run's numbers of cell (s, p); 0 without change when s or p is out of range.
    int SetValue(int s, int modelIndex, int p, int code, double lower, double upper, double nominal, double value);
    // Rewrites the file (temporary file, then rename); the number of serials written,
    // 0 when nothing was written. With an analysis, the file passes its input guard
    // and a failed write is kept and logged on it.
    int Write(CAnalysisFile* analysis = nullptr);

    const std::string& GetPathName() const { return m_path; }
    // Why the last read, Define or Write did nothing; empty when none.
    const std::string& GetError() const { return m_error; }
    // 0 no file was read, 1 read whole, -1 incomplete, -2 invalid or unreadable.
    int GetReadResult() const { return m_readResult; }
    int GetSectionCount() const { return m_numSections; }
    int GetParamCount() const { return m_numParams; }
    const std::string& GetTitle() const { return m_title; }
    const std::vector<std::string>& GetSerials() const { return m_serials; }
    const std::vector<StatCell>& GetCells() const { return m_cells; }

    // The description of a statistic code ("Need Discripiton Here" outside 1 to 36).
    static std::string GetDescription(int code);

private:
    int Parse();
    bool ReadLine();
    int ParseFail(const char* text);
    bool Lock();
    // The first field of the file that would not read back as written; false when all do.
    bool FindUnreadableValue(std::string& problem) const;
    std::string Compose() const;

    std::string m_title;
    std::string m_partName;
    std::string m_lotId;
    std::string m_path;
    std::string m_error;
    std::string m_line;
    CTextFile m_file;
    int m_numSections = 0;
    int m_numSerials = 0;
    int m_numParams = 0;
    int m_numCells = 0;
    int m_lineNumber = 0;
    std::vector<int> m_paramCodes;
    std::vector<int> m_sectionIndex;
    std::vector<std::string> m_serials;
    std::string m_newSerial;
    std::vector<StatCell> m_cells;
    const CSorvi* m_model = nullptr;

    int m_readResult = 0;
    int m_lockFd = -1;
    std::string m_lockError;  // why the lot could not be locked; nothing is written then
};
