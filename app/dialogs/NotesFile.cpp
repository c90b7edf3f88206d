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

bool AddNote(const std::string& note, const std::string& path)
{
    const std::string line = NoteAsLine(note);
    if (line.size() < 2)
        return false;
    // A file that cannot be read counts as empty.
    std::string bytes;
    if (!ReadFileBytes(path, bytes))
        bytes.clear();
    // The notes compared as ReadNotes reads them: a byte-order mark is no part of the first.
    size_t start = ByteOrderMarkSize(bytes);
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        std::string_view existing(bytes.data() + start, end - start);
        while (!existing.empty() && existing.back() == '\r')
            existing.remove_suffix(1);
        if (existing == line)
            return false;
        start = end + 1;
    }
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
    CTextFile in;
    if (!in.Open(path, CTextFile::Mode::Read))
        return notes;
    std::string line;
    while (in.ReadString(line)) {
        // CRs ending a line are line-end bytes, also at the end of the file, where
        // the text reader keeps them: otherwise a last note would change once
        // another followed it. AddNote compares lines the same way.
        while (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            notes.push_back(line);
    }
    return notes;
}
