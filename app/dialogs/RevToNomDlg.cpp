/*
 * Builds and runs the REV to NOM conversion dialog: a grid of two path edits and a Browse button,
 * with OK doing the conversion. The REV edit's focus-out event (through the event filter) and
 * Browse both call OnKillFocusRevPath, which copies the REV text into m_revPath and derives
 * m_nomPath from it. OnOK runs that same step when the edit text and m_revPath differ, then
 * UpdateData(true) and Convert, and closes only when both succeed.
 */
#include "app/dialogs/RevToNomDlg.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/dialogs/FileDialogs.h"
#include "datafiles/RevFile.h"
#include "platform/Messages.h"

namespace {
// Message id of the file-type filter text for the Browse dialog.
constexpr int kRevFilter = 10302;
}

CRevToNomDlg::CRevToNomDlg(QWidget* parent) : CSorviDialog(parent)
{
    setWindowTitle(tr("REV to NOM"));
    auto* layout = new QGridLayout(this);
    m_revEdit = NewControl<QLineEdit>(this, kRevId);
    m_nomEdit = NewControl<QLineEdit>(this, kNomId);
    m_revEdit->setMinimumWidth(360);
    auto* browse = NewControl<QPushButton>(this, kBrowseId, tr("&Browse..."));
    // With auto-default off, Browse never becomes the default button when it has the focus, so
    // Enter still goes to OK.
    browse->setAutoDefault(false);
    {
        auto* label = new QLabel(tr("&REV file:"), this);
        label->setBuddy(m_revEdit);
        layout->addWidget(label, 0, 0);
    }
    layout->addWidget(m_revEdit, 0, 1);
    layout->addWidget(browse, 0, 2);
    {
        auto* label = new QLabel(tr("&NOM file:"), this);
        label->setBuddy(m_nomEdit);
        layout->addWidget(label, 1, 0);
    }
    layout->addWidget(m_nomEdit, 1, 1);
    layout->addWidget(CreateOkCancel(), 2, 0, 1, 3);
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    // The dialog sees the REV edit's events, and eventFilter turns each focus-out into
    // OnKillFocusRevPath.
    m_revEdit->installEventFilter(this);
}

void CRevToNomDlg::DoDataExchange(CDataExchange& dx)
{
    dx.Text(kRevId, m_revPath);
    dx.Text(kNomId, m_nomPath);
}

void CRevToNomDlg::OnOK()
{
    // A REV path changed without leaving its edit (Enter) gives its NOM path first,
    // as leaving the edit would have.
    if (m_revEdit->text().toStdString() != m_revPath)
        OnKillFocusRevPath();
    // UpdateData(true) reads both edits into the members, so a NOM path typed over the derived one
    // is used. A failed read or conversion keeps the dialog open.
    if (!UpdateData(true) || !Convert())
        return;
    EndDialog(QDialog::Accepted);
}

bool CRevToNomDlg::Convert()
{
    // An empty NOM path is derived, and shown, before the conversion writes there.
    if (m_nomPath.empty() && !m_revPath.empty()) {
        m_nomPath = MakeRevNomPath(m_revPath);
        m_nomEdit->setText(QString::fromStdString(m_nomPath));
    }
    std::string error;
    // The wait cursor is restored right after the call, before any error box is shown.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = ConvertRevFile(m_revPath, m_nomPath, error);
    QApplication::restoreOverrideCursor();
    if (!ok)
        SorviMessageBox(this, error);
    return ok;
}

void CRevToNomDlg::OnBrowse()
{
    FileDialogRequest request;
    request.mustExist = true;
    request.defaultSuffix = "REV";
    request.filter = FormatMessage(kRevFilter);
    request.initialPath = m_revPath;
    const std::string path = ChooseFile(this, request);
    if (path.empty())
        return;
    m_revEdit->setText(QString::fromStdString(path));
    OnKillFocusRevPath();
}

void CRevToNomDlg::OnKillFocusRevPath()
{
    m_revPath = m_revEdit->text().toStdString();
    if (m_revPath.empty()) {
        m_nomPath.clear();
        return;
    }
    m_nomPath = MakeRevNomPath(m_revPath);
    m_nomEdit->setText(QString::fromStdString(m_nomPath));
}

bool CRevToNomDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_revEdit && event->type() == QEvent::FocusOut)
        OnKillFocusRevPath();
    // The event still goes on to the base filter, so the edit handles its focus change as usual.
    return CSorviDialog::eventFilter(watched, event);
}
