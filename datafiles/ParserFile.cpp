#include "datafiles/ParserFile.h"

#include <cstdarg>
#include <filesystem>
#include <system_error>

#include "platform/Messages.h"
#include "platform/NumberText.h"

namespace {

bool HasExtension(const std::string& path)
{
    size_t cut = path.find_last_of("/\\");
    return path.find('.', cut == std::string::npos ? 0 : cut + 1) != std::string::npos;
}

std::string InFolder(std::string folder, const std::string& name)
{
    if (folder.back() != '/')
        folder += '/';
    return folder + name;
}

// The candidate when it exists, else the candidate with the default extension when
// its file-name part has none and that exists; empty when neither does. Only the
// file-name part decides: a dot in a folder name ("./part7", "~/.jobs/part7") is no
// extension.
std::string ExistingCandidate(const std::string& candidate, const std::string& defaultExt)
{
    if (FileExists(candidate))
        return candidate;
    if (!defaultExt.empty() && !HasExtension(candidate) && FileExists(candidate + "." + defaultExt))
        return candidate + "." + defaultExt;
    return {};
}

}  // namespace

CParserFile::CParserFile(const std::string& name, const std::string& defaultDir, const std::string& defaultExt)
    : m_path(name), m_defaultDir(defaultDir)
{
    if (!FindFile(defaultExt)) {
        m_errorText = FormatMessage(10156, {m_path});
        return;
    }
    // A folder passes the existence test and even opens here, but reads as an
    // empty file; it is no file to read.
    std::error_code ec;
    if (std::filesystem::is_directory(m_path, ec) || !m_file.Open(m_path, CTextFile::Mode::Read))
        m_errorText = FormatMessage(m_file.IsUtf16() ? 10887 : 10156, {m_path});
}

CParserFile::~CParserFile() = default;

std::vector<std::string> CParserFile::CandidatePaths(const std::string& name, const std::string& defaultDir)
{
    // A relative name belongs to the file that names it: its folder comes before the
    // working folder, so a part read from elsewhere never takes up the working
    // folder's file of the same name (another blade's nominal, say).
    std::vector<std::string> candidates;
    if (!defaultDir.empty() && !name.empty() && name.front() != '/')
        candidates.push_back(InFolder(defaultDir, name));
    candidates.push_back(name);
    if (!defaultDir.empty()) {
        size_t cut = name.rfind('\\');
        if (cut == std::string::npos)
            cut = name.rfind('/');
        candidates.push_back(InFolder(defaultDir, cut == std::string::npos ? name : name.substr(cut + 1)));
    }
    return candidates;
}

std::string CParserFile::FindPath(const std::string& name, const std::string& defaultDir,
                                  const std::string& defaultExt)
{
    for (const std::string& candidate : CandidatePaths(name, defaultDir))
        if (std::string found = ExistingCandidate(candidate, defaultExt); !found.empty())
            return found;
    return {};
}

bool CParserFile::FindFile(const std::string& defaultExt)
{
    std::string found = FindPath(m_path, m_defaultDir, defaultExt);
    if (found.empty())
        return false;
    m_path = std::move(found);
    return true;
}

bool CParserFile::ReadRawLine(std::string& line, CTextFile& file)
{
    if (!file.ReadString(line))
        return false;
    // A line ends at a NUL byte, as the text the writers print back would: a
    // value read past one could not be written out and read again alike.
    if (const size_t nul = line.find('\0'); nul != std::string::npos)
        line.resize(nul);
    // One stray control character at the end (a CR, a tab) is dropped.
    if (!line.empty() && static_cast<unsigned char>(line.back()) < 32)
        line.pop_back();
    return true;
}

bool CParserFile::ReadLine(std::string& line, bool upper)
{
    for (;;) {
        if (!ReadRawLine(line, m_file))
            return false;
        ++m_lineCount;
        if (line.empty())
            continue;
        if (line[0] == '!') {
            if (line.size() > 1 && line[1] == '!')
                m_comments.push_back(line);
            continue;
        }
        // Trimmed in place: a point file has tens of thousands of lines.
        size_t start = 0;
        while (start < line.size() && IsSpaceChar(line[start]))
            ++start;
        line.erase(0, start);
        if (line.empty())
            continue;
        if (upper)
            line = ToUpper(line);
        return true;
    }
}

bool CParserFile::SplitKeyword(std::string& line, std::string& keyword, std::string& value)
{
    line = TrimLeft(line);
    if (line.empty())
        return false;
    size_t sep = line.find_first_of(" \t");
    if (sep == std::string::npos) {
        keyword = ToUpper(line);
        value.clear();
    } else {
        keyword = ToUpper(std::string_view(line).substr(0, sep));
        value = TrimLeft(std::string_view(line).substr(sep + 1));
    }
    return true;
}

bool CParserFile::ReadKeywordLine(std::string& keyword, std::string& value)
{
    std::string line;
    while (ReadLine(line, false))
        if (SplitKeyword(line, keyword, value))
            return true;
    return false;
}

void CParserFile::WriteComments(CTextFile& file) const
{
    for (const std::string& c : m_comments) {
        file.WriteString(c);
        file.WriteString("\n");
    }
}

int CParserFile::Printf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = FormatTextV(format, args);
    va_end(args);
    m_file.WriteString(text);
    return static_cast<int>(text.size());
}

int FilePrintf(CTextFile& file, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = FormatTextV(format, args);
    va_end(args);
    file.WriteString(text);
    return static_cast<int>(text.size());
}
