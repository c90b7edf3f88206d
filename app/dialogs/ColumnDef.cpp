/*
 * Runs the column-definition dialog. The pattern edit and the three separator buttons all call
 * Parse, which pulls the controls into the members, parses the pattern and refreshes the preview.
 * OnInitDialog loads the stored pattern and resets the separator to kind 0 while m_loading blocks
 * Parse, then parses once. OnOK parses again and stores the pattern only when X, Y and Z each have
 * a column.
 */
#include "app/dialogs/ColumnDef.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "app/dialogs/ModalSeam.h"
#include "app/dialogs/SettingsWrite.h"
#include "geometry/Settings.h"

namespace {

// Message shown when OK finds no column for X, Y or Z.
constexpr int kPatternRefused = 10044;

}  // namespace

CColumnDef::CColumnDef(QWidget* parent) : CSorviDialog(parent)
{
    setWindowTitle(tr("Column Definition"));
    auto* layout = new QGridLayout(this);
    auto* pattern = NewControl<QLineEdit>(this, kPatternId);
    auto* preview = NewControl<QLabel>(this, kPreviewId);
    // The preview is shown exactly as built and is never read as rich text.
    preview->setTextFormat(Qt::PlainText);
    layout->addWidget(new QLabel(tr("Columns (X, Y, Z, I, J, K, - and +, separated by *)"), this), 0, 0);
    layout->addWidget(pattern, 1, 0);
    layout->addWidget(preview, 2, 0);

    auto* box = new QGroupBox(tr("Separator"), this);
    auto* boxLayout = new QHBoxLayout(box);
    const char* names[3] = {"Blanks", "Commas", "Tabs"};
    for (int kind = 0; kind < 3; ++kind) {
        auto* button = NewControl<QRadioButton>(box, kSeparatorIds[kind], tr(names[kind]));
        boxLayout->addWidget(button);
        connect(button, &QRadioButton::clicked, this, [this] { Parse(); });
    }
    layout->addWidget(box, 3, 0);
    layout->addWidget(CreateOkCancel(), 4, 0);
    connect(pattern, &QLineEdit::textChanged, this, [this] { Parse(); });
}

bool CColumnDef::OnInitDialog()
{
    m_pattern = GetSettingString("Sorvi", "ColumnDefinitions", kDefaultPattern);
    // The separator kind is never read from the settings, so every opening starts with kind 0.
    m_separator = 0;
    // Showing the pattern fires the edit's change before the buttons show the kind.
    m_loading = true;
    const bool shown = CSorviDialog::OnInitDialog();
    m_loading = false;
    // A single parse once both the pattern and the separator are in their controls.
    Parse();
    return shown;
}

void CColumnDef::DoDataExchange(CDataExchange& dx)
{
    dx.Text(kPatternId, m_pattern);
    dx.Radio({kSeparatorIds[0], kSeparatorIds[1], kSeparatorIds[2]}, m_separator);
}

void CColumnDef::Parse()
{
    if (m_loading)
        return;
    // The result is ignored: Text with no length limit and Radio never refuse, so this save cannot
    // fail.
    UpdateData(true);
    m_columns = ParseColumnPattern(m_pattern);
    if (auto* preview = FindControl<QLabel>(this, kPreviewId))
        preview->setText(QString::fromStdString(ColumnPreview(m_columns, m_separator)));
}

void CColumnDef::OnOK()
{
    // Parsing again makes m_columns match the current text even if no change signal came.
    Parse();
    if (!m_columns.valid) {
        SorviMessageBox(this, kPatternRefused);
        FocusRefusedControl(this, kPatternId);
        return;
    }
    // The setting is written only after the dialog has ended; a failed write is reported but does
    // not keep the dialog open.
    EndDialog(QDialog::Accepted);
    ReportSettingsWrite(this, SetSettingString("Sorvi", "ColumnDefinitions", m_pattern));
}
