#pragma once
// Base of every keyword text-file reader: finds and opens the file, reads data
// lines (skipping blank and "!" comment lines, keeping "!!" lines for the
// writer), splits a line into an upper-case keyword and its value, and keeps
// one error text (empty while all is well).
#include <string>
#include <vector>

#include "platform/TextFile.h"

class CParserFile {
public:
    CParserFile(const std::string& name, const std::string& defaultDir, const std::string& defaultExt);
    virtual ~CParserFile();
    CParserFile(const CParserFile&) = delete;
    CParserFile& operator=(const CParserFile&) = delete;

    bool IsOK() const { return m_errorText.empty(); }
    // The file is there but is UTF-16 text: the error text says so (message 10887).
    bool IsUtf16() const { return m_file.IsUtf16(); }
    std::string GetErrorText() const { return m_errorText; }
    const std::string& GetPathName() const { return m_path; }
    int GetLineCount() const { return m_lineCount; }
    const std::vector<std::string>& GetCommentLines() const { return m_comments; }

    bool FindFile(const std::string& defaultExt);
    // Where FindFile looks for name, in its order: beside defaultDir first (a relative
    // name), then as written, then its bare file name in defaultDir.
    static std::vector<std::string> CandidatePaths(const std::string& name, const std::string& defaultDir);
    // The lookup of every reader of a file one file names (FindFile's, and the run's for
    // the header, distribution and side files): the first of CandidatePaths that exists,
    // with defaultExt added to a name without an extension when only that exists; empty
    // when none does.
    static std::string FindPath(const std::string& name, const std::string& defaultDir,
                                const std::string& defaultExt);
    static bool ReadRawLine(std::string& line, CTextFile& file);
    bool ReadLine(std::string& line, bool upper);
    static bool SplitKeyword(std::string& line, std::string& keyword, std::string& value);
    bool ReadKeywordLine(std::string& keyword, std::string& value);
    void WriteComments(CTextFile& file) const;
    // Writes into the reader's own file; returns the number of characters formatted.
    int Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));

protected:
    int m_lineCount = 0;
    std::string m_path;
    std::string m_defaultDir;
    std::string m_errorText;
    CTextFile m_file;
    std::vector<std::string> m_comments;
};

// One formatted text into a text file (no length cap); returns the number of
// characters formatted. A failed write marks the file failed, so its Close() fails.
int FilePrintf(CTextFile& file, const char* format, ...) __attribute__((format(printf, 2, 3)));
