/*
 * Lists the notes file's lines and keeps the chosen line when OK is pressed.
 */
#include "app/dialogs/NoteRecallDlg.h"

#include <QListWidget>
#include <QVBoxLayout>

namespace {
constexpr int kNoteList = 1203;
}  // namespace

CNoteRecallDlg::CNoteRecallDlg(QWidget* parent, std::string notesPath)
    : CSorviDialog(parent), m_notesPath(std::move(notesPath))
{
    setWindowTitle(tr("Recall Note"));
    auto* layout = new QVBoxLayout(this);
    m_list = NewControl<QListWidget>(this, kNoteList);
    layout->addWidget(m_list);
    layout->addWidget(CreateOkCancel());
    resize(420, 300);
}

bool CNoteRecallDlg::OnInitDialog()
{
    // Cleared first so a second initialisation does not list the notes twice.
    m_list->clear();
    for (const std::string& note : ReadNotes(m_notesPath))
        m_list->addItem(QString::fromStdString(note));
    return true;
}

void CNoteRecallDlg::OnOK()
{
    const QListWidgetItem* item = m_list->currentItem();
    // A current item that is not selected counts as no choice; the dialog then stays open.
    if (!item || !item->isSelected())
        return;
    m_note = item->text().toStdString();
    EndDialog(QDialog::Accepted);
}
