#pragma once
// CNoteRecallDlg: offers the lines of the notes file for reuse as a form-plot note.
// It lists every non-empty line in file order (a missing file lists nothing); OK with
// a line chosen keeps that line in m_note and closes; OK with none chosen does nothing.
#include <string>

#include "app/dialogs/NotesFile.h"
#include "app/dialogs/SorviDialog.h"

class QListWidget;

class CNoteRecallDlg : public CSorviDialog {
public:
    explicit CNoteRecallDlg(QWidget* parent = nullptr, std::string notesPath = GetNotesFilePath());

    bool OnInitDialog() override;
    void OnOK() override;

    std::string m_note;  // the chosen line, after OK

    QListWidget* List() const { return m_list; }  // list 1203

private:
    std::string m_notesPath;
    QListWidget* m_list = nullptr;
};
