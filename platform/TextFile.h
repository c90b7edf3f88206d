#pragma once
// Text files read line by line (LF or CR LF line ends) and written with LF.
// Bytes pass through unchanged. A file opened for writing is written to a
// temporary file beside it and only replaces the target when Close() succeeds,
// so a failed or abandoned write never leaves a half-written file behind.
#include <cstdio>
#include <string>
#include <string_view>

class CTextFile {
public:
    enum class Mode { Read, Write, Append };

    CTextFile() = default;
    CTextFile(const CTextFile&) = delete;
    CTextFile& operator=(const CTextFile&) = delete;
    // An uncommitted write is abandoned: the target file stays as it was.
    ~CTextFile();

    bool Open(const std::string& path, Mode mode);
    bool IsOpen() const { return m_file != nullptr; }
    const std::string& GetPath() const { return m_path; }

    // Next line without its line end (LF, or CR LF); false at the end of the file,
    // and false with Failed() true when the file could not be read.
    bool ReadString(std::string& line);
    // Writes the text as it is; false (and the file marked failed) when the write fails.
    bool WriteString(std::string_view text);
    // True once any read or write failed.
    bool Failed() const { return m_failed; }

    // Read/append: closes. Write: flushes and renames the temporary file over the
    // target. False when anything written failed; the target is then unchanged.
    bool Close();
    // Write mode: drops what was written; the target stays as it was.
    void Abandon();

private:
    std::FILE* m_file = nullptr;
    std::string m_path;
    std::string m_tempPath;
    Mode m_mode = Mode::Read;
    bool m_failed = false;
};

// Whole-file helpers for binary data.
bool ReadFileBytes(const std::string& path, std::string& bytes);
// Writes to a temporary file beside the target, then renames it over the target.
bool WriteFileAtomic(const std::string& path, std::string_view bytes);
bool FileExists(const std::string& path);  // a file or a folder
