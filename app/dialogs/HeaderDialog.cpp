#include "app/dialogs/HeaderDialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>

#include "app/dialogs/ModalSeam.h"

namespace {

constexpr int kMsgCannotWrite = 10039;
constexpr int kMsgUtf16Text = 10887;

}  // namespace

CHeaderDialog::CHeaderDialog(const std::string& path, QWidget* parent) : CSorviDialog(parent), m_path(path)
{
    // Its own title, then the file it edits.
    setWindowTitle(tr("Report Header") + " - " + QString::fromStdString(m_path));
    auto* layout = new QGridLayout(this);
    const char* const columns[3] = {"Left", "Centre", "Right"};
    for (int column = 0; column < 3; ++column)
        layout->addWidget(new QLabel(tr(columns[column]), this), 0, column + 1, Qt::AlignHCenter);
    for (int row = 0; row < 3; ++row) {
        layout->addWidget(new QLabel(tr("Line %1").arg(row + 1), this), row + 1, 0);
        for (int column = 0; column < 3; ++column) {
            auto* edit = NewControl<QLineEdit>(this, kFirstCellId + row * 3 + column);
            edit->setMinimumWidth(200);
            layout->addWidget(edit, row + 1, column + 1);
        }
    }
    layout->addWidget(CreateOkCancel(), 4, 0, 1, 4);
}

bool CHeaderDialog::OnInitDialog()
{
    // A file that cannot be read is a new one: empty cells, nothing to report.
    HeaderCells bytes;
    bool utf16 = false;
    ReadHeaderFile(m_path, bytes, &m_encoding, &utf16);
    m_cells = HeaderCellsToUtf8(bytes, m_encoding);
    const bool shown = CSorviDialog::OnInitDialog();
    if (utf16) {
        // UTF-16 text is no new file: empty cells written over it would lose its texts.
        // Said, and the editor closes as cancelled once its modal run has begun.
        m_refused = true;
        SorviMessageBox(this, kMsgUtf16Text, {m_path});
        QMetaObject::invokeMethod(this, [this] { EndDialog(QDialog::Rejected); }, Qt::QueuedConnection);
    }
    return shown;
}

void CHeaderDialog::DoDataExchange(CDataExchange& dx)
{
    for (int k = 0; k < kHeaderCellCount; ++k)
        dx.Text(kFirstCellId + k, m_cells[static_cast<size_t>(k)]);
}

void CHeaderDialog::OnOK()
{
    if (m_refused) {
        EndDialog(QDialog::Rejected);
        return;
    }
    if (!UpdateData(true))
        return;
    std::string reason;
    if (!WriteHeaderFile(m_path, m_cells, m_encoding, &reason)) {
        // The old file stays until the new one is complete; the typed texts stay here.
        SorviMessageBox(this, kMsgCannotWrite, {m_path, reason});
        return;
    }
    EndDialog(QDialog::Accepted);
}
