/*
 * Builds the nominal-to-math dialog: a nominal edit with a Browse button, a math edit and OK and
 * Cancel in a grid. The math path is derived from the nominal path at initialisation, after Browse
 * and whenever the nominal edit loses the focus, which an event filter on that edit catches.
 */
#include "app/dialogs/NomToMathDlg.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/dialogs/FileDialogs.h"
#include "datafiles/NominalFile.h"
#include "platform/Messages.h"

namespace {
constexpr int kNominalFilter = 10280;
}

CNomToMathDlg::CNomToMathDlg(QWidget* parent) : CSorviDialog(parent)
{
    setWindowTitle(tr("Nominal to Math"));
    auto* layout = new QGridLayout(this);
    m_nominalEdit = NewControl<QLineEdit>(this, kNominalId);
    m_mathEdit = NewControl<QLineEdit>(this, kMathId);
    m_nominalEdit->setMinimumWidth(360);
    auto* browse = NewControl<QPushButton>(this, kBrowseId, tr("&Browse..."));
    // Browse does not become the default button when it has the focus, so Enter stays with OK.
    browse->setAutoDefault(false);
    {
        auto* label = new QLabel(tr("&Nominal file:"), this);
        label->setBuddy(m_nominalEdit);
        layout->addWidget(label, 0, 0);
    }
    layout->addWidget(m_nominalEdit, 0, 1);
    layout->addWidget(browse, 0, 2);
    {
        auto* label = new QLabel(tr("&Math file:"), this);
        label->setBuddy(m_mathEdit);
        layout->addWidget(label, 1, 0);
    }
    layout->addWidget(m_mathEdit, 1, 1);
    layout->addWidget(CreateOkCancel(), 2, 0, 1, 3);
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowseNominal(); });
    // Lets eventFilter see the nominal edit's focus-out.
    m_nominalEdit->installEventFilter(this);
}

bool CNomToMathDlg::OnInitDialog()
{
    // Derived from the nominal path the caller preset, before the base initialisation runs.
    m_mathPath = MakeMathPath(m_nominalPath);
    return CSorviDialog::OnInitDialog();
}

void CNomToMathDlg::DoDataExchange(CDataExchange& dx)
{
    dx.Text(kNominalId, m_nominalPath);
    dx.Text(kMathId, m_mathPath);
}

void CNomToMathDlg::OnOK()
{
    // Only a nominal text that differs from the member rederives the math path, so a hand-typed
    // math path survives an unchanged nominal path.
    if (m_nominalEdit->text().toStdString() != m_nominalPath)
        OnChangeNominal();
    CSorviDialog::OnOK();
}

void CNomToMathDlg::OnBrowseNominal()
{
    FileDialogRequest request;
    request.mustExist = true;
    request.defaultSuffix = "NOM";
    request.filter = FormatMessage(kNominalFilter);
    request.initialPath = m_nominalPath;
    const std::string path = ChooseFile(this, request);
    // An empty path means the file dialog was cancelled; both paths and edits stay as they were.
    if (path.empty())
        return;
    m_nominalPath = path;
    m_nominalEdit->setText(QString::fromStdString(path));
    DeriveMathPath();
}

void CNomToMathDlg::OnChangeNominal()
{
    m_nominalPath = m_nominalEdit->text().toStdString();
    DeriveMathPath();
}

void CNomToMathDlg::DeriveMathPath()
{
    m_mathPath = MakeMathPath(m_nominalPath);
    m_mathEdit->setText(QString::fromStdString(m_mathPath));
}

bool CNomToMathDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_nominalEdit && event->type() == QEvent::FocusOut)
        OnChangeNominal();
    // The event is passed on, not consumed, so the edit still handles its own focus-out.
    return CSorviDialog::eventFilter(watched, event);
}
