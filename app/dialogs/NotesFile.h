#pragma once
// The notes file: the notes given with extra form-plot pages, kept for reuse.
// "notes.txt" in the private temporary folder; plain text, one note per line, every
// line ended by a newline, no empty line and no line twice. Lines are only appended.
#include <string>
#include <vector>

// The notes file's path: "notes.txt" in the temporary folder.
std::string GetNotesFilePath();

// The note as one line: every line break (CR LF, CR or LF) becomes one blank.
std::string NoteAsLine(const std::string& note);

// Adds the note (as one line) unless it is shorter than 2 characters or a line of the
// file equals it; the file is created when missing. A file that cannot be read counts
// as empty. True when the note was appended.
bool AddNote(const std::string& note, const std::string& path = GetNotesFilePath());

// Every non-empty line of the file in file order, the CRs ending it dropped; empty
// when the file is missing or cannot be read.
std::vector<std::string> ReadNotes(const std::string& path = GetNotesFilePath());
