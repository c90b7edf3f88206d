#pragma once
// Text files read line by line (LF or CR LF line ends) and written with LF.
// Bytes pass through unchanged, except that a UTF-8 byte-order mark at the very start
// of a file read (Windows editors save one) is skipped: the file reads as it would
// without it. A mark anywhere else is kept; nothing writes one. A file saved as UTF-16
// (a UTF-16 byte-order mark, or ASCII text with a zero in every other byte) would read
// as lines of stray bytes: Open() refuses it, IsUtf16() says why.
// Only a regular file is read: a FIFO, device or directory is refused ("Not a regular
// file"), as input files may name any path.
//
// Write mode replaces the target only when Close() succeeds, so a failed, killed or
// abandoned write never leaves a half-written file where a good one was:
// - Open() checks the target: one that exists and is not a regular file, or is
//   read-only, is refused; a symbolic link is followed and the file it points to is
//   the one replaced (the link stays).
// - The temporary file is made when the first byte is written, unnamed where the file
//   system allows it (so a killed run leaves nothing), else as TARGET.tmp-XXXXXX. It is
//   locked while this process holds it; an unlocked TARGET.tmp-XXXXXX of the same
//   target is the leftover of a process that no longer runs and is removed at Open(),
//   unless it is a file of the run the write belongs to (a removal asks as a write does).
// - Close() flushes it to disk and renames it over the target.
// Every failure keeps the system's reason (GetErrorReason).
#include <cstdio>
#include <string>
#include <string_view>

class CRunInputs;

class CTextFile {
public:
    enum class Mode { Read, Write, Append };

    CTextFile() = default;
    CTextFile(const CTextFile&) = delete;
    CTextFile& operator=(const CTextFile&) = delete;
    // An uncommitted write is abandoned: the target file stays as it was.
    ~CTextFile();

    // run: write mode, the files of the run the write belongs to (null outside a run);
    // a leftover temporary that is one of them is never removed.
    bool Open(const std::string& path, Mode mode, const CRunInputs* run = nullptr);
    bool IsOpen() const { return m_open; }
    const std::string& GetPath() const { return m_path; }

    // Next line without its line end (LF, or CR LF); false at the end of the file,
    // and false with Failed() true when the file could not be read.
    bool ReadString(std::string& line);
    // Writes the text as it is; false (and the file marked failed) when the write fails.
    bool WriteString(std::string_view text);
    // True once any read or write failed.
    bool Failed() const { return m_failed; }
    // Read mode: the open failed because the file is UTF-16 text.
    bool IsUtf16() const { return m_utf16; }
    // Why the open or the first failed operation failed, as the system says it
    // ("No space left on device", "Permission denied"); empty while all is well.
    const std::string& GetErrorReason() const { return m_reason; }

    // Read/append: closes. Write: flushes and renames the temporary file over the
    // target. False when anything written failed; the target is then unchanged.
    bool Close();
    // Write mode: drops what was written; the target stays as it was.
    void Abandon();
    // Write mode, before the first byte: the written file gets these permission bits
    // (for example 0600 for a file only its owner may read) instead of those of the file
    // it replaces or, for a new file, the umask's.
    void SetPermissions(unsigned mode) { m_permissions = static_cast<int>(mode & 07777); }

private:
    bool CheckTextStart();
    bool BeginWrite();
    bool NameTemporary();
    bool Commit();
    void Fail(int error);
    void FailWith(std::string reason);

    std::FILE* m_file = nullptr;
    bool m_open = false;
    std::string m_path;
    std::string m_target;    // write mode: the file replaced (symbolic links followed)
    std::string m_tempPath;  // write mode: the named temporary, empty while unnamed or none
    Mode m_mode = Mode::Read;
    bool m_failed = false;
    bool m_utf16 = false;
    int m_permissions = -1;  // write mode: fixed permission bits, -1 when not set
    std::string m_reason;
};

// 3 when bytes begin with a UTF-8 byte-order mark, else 0: for readers of a text
// that do not read it through CTextFile.
size_t ByteOrderMarkSize(std::string_view bytes);
// True when a file's first bytes (four are enough) show UTF-16 text: a UTF-16
// byte-order mark, or a zero in every other byte.
bool LooksUtf16(std::string_view head);
// True when text written as a file's first bytes would not read back as written: a
// UTF-8 mark (readers skip it) or bytes that look like UTF-16 text (readers refuse
// them). A writer of text read from elsewhere puts one mark in front of such text.
bool NeedsLeadingMark(std::string_view text);
// Whole-file helpers for binary data. ReadFileBytes reads regular files only.
bool ReadFileBytes(const std::string& path, std::string& bytes);
// Writes through CTextFile (temporary file, then rename). reason, when given,
// receives the system's reason of a failure; run as for CTextFile::Open.
bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* reason = nullptr,
                     const CRunInputs* run = nullptr);
bool FileExists(const std::string& path);  // a file or a folder
// The file a write to path lands in (CTextFile's Write mode): its symbolic links followed,
// the last one may dangle. False, error set, for a link that cannot be read or a loop.
bool FollowLinks(const std::string& path, std::string& target, int& error);
// The name of the temporary beside a target: TARGET.tmp-XXXXXX (six characters).
bool IsTemporaryOf(const std::string& fileName, const std::string& targetName);
