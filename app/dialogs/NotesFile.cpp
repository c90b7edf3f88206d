#include "app/dialogs/NotesFile.h"

#include <string_view>

#include "platform/Folders.h"
#include "platform/TextFile.h"

std::string GetNotesFilePath()
{
    return GetTempFolder() + "notes.txt";
}

std::string NoteAsLine(const std::string& note)
{
    std::string line;
    line.reserve(note.size());
    for (size_t i = 0; i < note.size(); ++i) {
        if (note[i] == '\r' && i + 1 < note.size() && note[i + 1] == '\n')
            continue;  // CR LF is one break
        line += note[i] == '\r' || note[i] == '\n' ? ' ' : note[i];
    }
    return line;
}

namespace {

// The lines of the notes file as its bytes hold them: LF or CR LF ends a line, CRs ending
// a line are line-end bytes (also at the end of the file, or a last note would change
// once another followed it), and a byte-order mark is no part of the first. The file is
// read byte for byte, as it always was, whatever other program wrote it.
std::vector<std::string_view> NoteLines(std::string_view bytes)
{
    std::vector<std::string_view> lines;
    size_t start = ByteOrderMarkSize(bytes);
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos)
            end = bytes.size();
        std::string_view line = bytes.substr(start, end - start);
        while (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

}  // namespace

bool AddNote(const std::string& note, const std::string& path)
{
    const std::string line = NoteAsLine(note);
    if (line.size() < 2)
        return false;
    // A file that cannot be read counts as empty.
    std::string bytes;
    if (!ReadFileBytes(path, bytes))
        bytes.clear();
    for (std::string_view existing : NoteLines(bytes))
        if (existing == line)
            return false;
    // A file ending inside a line (edited by hand) must not have the note joined to it.
    const bool openLine = !bytes.empty() && bytes.back() != '\n';
    CTextFile out;
    if (!out.Open(path, CTextFile::Mode::Append))
        return false;
    const bool written = out.WriteString((openLine ? "\n" : "") + line + "\n");
    return out.Close() && written;
}

std::vector<std::string> ReadNotes(const std::string& path)
{
    std::vector<std::string> notes;
    std::string bytes;
    if (!ReadFileBytes(path, bytes))
        return notes;
    for (std::string_view line : NoteLines(bytes))
        if (!line.empty())
            notes.emplace_back(line);
    return notes;
}
