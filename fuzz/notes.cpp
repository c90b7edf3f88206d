// The notes file of the extra form-plot pages, kept in the private folder where any of
// the user's programs may have edited it: whatever its bytes, its notes read, a new
// note is appended once and reads back after the notes that were there, and a note
// already there is not added again.
#include "FuzzSupport.h"
#include "app/dialogs/NotesFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::PutFile("notes.txt", data, size);
    const std::vector<std::string> notes = ReadNotes(path);
    for (const std::string& note : notes)
        fuzz::Require(!note.empty(), "no empty note");
    const std::string note = "Fuzz note\r\nsecond line";
    if (AddNote(note, path)) {
        std::vector<std::string> expected = notes;
        expected.push_back(NoteAsLine(note));
        fuzz::Require(ReadNotes(path) == expected, "an added note follows the notes that were there");
        fuzz::Require(!AddNote(note, path), "a note is added once");
    } else {
        bool there = false;
        for (const std::string& n : notes)
            there = there || n == NoteAsLine(note);
        fuzz::Require(there, "a note is refused only when it is there");
        fuzz::Require(fuzz::GetFile(path) == std::string(reinterpret_cast<const char*>(data), size),
                      "a refused note leaves the file as it was");
    }
    return 0;
}
