#pragma once
// CExecutionXmlFile: an execution-transaction file, one measuring run of a work
// piece as an XML transaction of part data, trace fields and measured variables
// with their nominals and tolerances. Lines end in CR LF; inserted texts are
// escaped (XmlEscape) so the file stays well-formed. A file that cannot be created leaves the
// object closed and every operation then does nothing.
//
// The calling order that gives a well-formed file: constructor, BeginTransaction,
// any number of part-data, trace-field and variable records, EndTransaction,
// destructor. The operations do not enforce it.
#include <ctime>
#include <string>
#include <string_view>

#include "platform/TextFile.h"

class CExecutionXmlFile {
public:
    // Creates the file (replacing an older one when it is closed) and writes the declaration.
    explicit CExecutionXmlFile(const std::string& path);
    // Closes the file when it is open.
    ~CExecutionXmlFile();
    CExecutionXmlFile(const CExecutionXmlFile&) = delete;
    CExecutionXmlFile& operator=(const CExecutionXmlFile&) = delete;

    // Opens the transaction, stamped with the local calendar time of time (seconds
    // kept, as 100-nanosecond intervals since 1 January 1601, no conversion to UTC).
    void BeginTransaction(std::time_t time);
    void EndTransaction();
    void WritePartData(std::string_view sourceFileName, std::string_view workPieceName);
    void WriteTraceField(std::string_view name, std::string_view value);
    void WriteVariable(std::string_view id, double nominal, double measured, double plusTolerance,
                       double minusTolerance);

    bool IsOpen() const { return m_open != 0; }
    const std::string& GetPath() const { return m_path; }
    // Closes the file now: false when anything written failed (the older file then stays).
    bool Close();

private:
    void Write(std::string_view text);

    uint8_t m_open = 0;
    std::string m_path;
    CTextFile m_file;
};

// The 100-nanosecond intervals since 1 January 1601 of a local calendar time, read
// as if it were universal time.
long long LocalFileTime(std::time_t time);
// The text with &, <, > and " written as entities, in UTF-8: a text already in
// UTF-8 is kept, any other byte above 127 is taken as Latin-1 and converted. Tab, LF
// and CR become character references; characters XML does not allow (other control
// characters, U+FFFE, U+FFFF) become U+FFFD, the replacement character.
std::string XmlEscape(std::string_view text);
