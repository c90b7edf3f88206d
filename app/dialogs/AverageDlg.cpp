/*
 * Runs the averaging dialog, in which a line edit holds the output path and a plain-text box holds
 * the input paths, one per line. DoDataExchange moves both between the controls and the members.
 * On the way it converts the list between the control's bare newlines and the member's "\r\n"
 * separators. The browse buttons fill the members through the file dialogs. OK copies the controls
 * back before AverageFiles runs, so text typed by hand is what gets averaged.
 */
#include "app/dialogs/AverageDlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <ctime>
#include <vector>

#include "app/dialogs/FileDialogs.h"
#include "app/dialogs/ModalSeam.h"
#include "output/AverageRun.h"
#include "platform/Messages.h"

namespace {

// Message numbers passed to FormatMessage for the output and input file-dialog filters, and the
// message that names the output path and the system's reason.
constexpr int kOutputFilter = 10269;
constexpr int kInputFilter = 10270;
constexpr int kMsgCannotWrite = 10039;

// The list shows one path a line; the member keeps them joined by "\r\n".
std::string ListFromControl(const QString& text)
{
    std::string list = text.toStdString();
    std::string joined;
    // Every '\r' is dropped and every '\n' becomes "\r\n", so mixed line endings come out uniform:
    // "a\r\nb\nc" gives "a\r\nb\r\nc".
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] == '\r')
            continue;
        if (list[i] == '\n')
            joined += "\r\n";
        else
            joined += list[i];
    }
    return joined;
}

// Undoes ListFromControl: removing every '\r' leaves one path per '\n' line, so "a\r\nb" shows as
// two lines.
QString ListToControl(const std::string& list)
{
    std::string shown;
    for (char c : list)
        if (c != '\r')
            shown += c;
    return QString::fromStdString(shown);
}

}  // namespace

CAverageDlg::CAverageDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Average"));
    auto* layout = new QGridLayout(this);
    m_outputEdit = new QLineEdit(this);
    m_inputEdit = new QPlainTextEdit(this);
    m_inputEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* browseOutput = new QPushButton(tr("Browse..."), this);
    auto* browseInputs = new QPushButton(tr("Browse..."), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(new QLabel(tr("Output file"), this), 0, 0);
    layout->addWidget(m_outputEdit, 0, 1);
    layout->addWidget(browseOutput, 0, 2);
    layout->addWidget(new QLabel(tr("Input files"), this), 1, 0, Qt::AlignTop);
    layout->addWidget(m_inputEdit, 1, 1);
    layout->addWidget(browseInputs, 1, 2, Qt::AlignTop);
    layout->addWidget(buttons, 2, 0, 1, 3);
    connect(browseOutput, &QPushButton::clicked, this, [this] { OnBrowseOutput(); });
    connect(browseInputs, &QPushButton::clicked, this, [this] { OnBrowseInputs(); });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Fills the controls from the members; on a new dialog both members are still empty.
    DoDataExchange(false);
}

void CAverageDlg::DoDataExchange(bool save)
{
    if (save) {
        m_outputName = m_outputEdit->text().toStdString();
        m_inputList = ListFromControl(m_inputEdit->toPlainText());
    } else {
        m_outputEdit->setText(QString::fromStdString(m_outputName));
        m_inputEdit->setPlainText(ListToControl(m_inputList));
    }
}

void CAverageDlg::OnBrowseOutput()
{
    FileDialogRequest request;
    request.save = true;
    request.overwritePrompt = true;
    request.filter = FormatMessage(kOutputFilter);
    request.defaultSuffix = "RPT";
    request.initialPath = m_outputName;
    const std::string path = ChooseFile(this, request);
    // An empty path means the dialog was cancelled, and the previous output name stays.
    if (path.empty())
        return;
    m_outputName = path;
    m_outputEdit->setText(QString::fromStdString(m_outputName));
}

void CAverageDlg::OnBrowseInputs()
{
    FileDialogRequest request;
    request.multiple = true;
    request.mustExist = true;
    request.filter = FormatMessage(kInputFilter);
    request.defaultSuffix = "AVG";
    QStringList selected;
    for (const std::string& path : ChooseFiles(this, request))
        selected.push_back(QString::fromStdString(path));
    // A cancelled dialog selects nothing, and the list is left untouched.
    if (!selected.isEmpty())
        AddInputs(selected);
}

void CAverageDlg::AddInputs(const QStringList& selected)
{
    // The control is read first so that paths typed by hand are kept, and the new paths are
    // appended to them rather than to a stale member.
    DoDataExchange(true);
    std::vector<std::string> paths;
    for (const QString& path : selected)
        paths.push_back(path.toStdString());
    m_inputList = AppendListedPaths(m_inputList, paths);
    m_inputEdit->setPlainText(ListToControl(m_inputList));
}

void CAverageDlg::OnOK()
{
    DoDataExchange(true);
    std::string why;
    // The current time is handed to the run. When it fails and leaves why empty, no message is
    // shown here and the dialog simply stays open.
    if (AverageFiles(m_outputName, m_inputList, std::time(nullptr), &why)) {
        QDialog::accept();
        return;
    }
    // The run says what it read wrong; an output it could not create or complete is said
    // here with the system's reason, its field there to be mended.
    if (!why.empty()) {
        SorviMessageBox(this, kMsgCannotWrite, {m_outputName, why});
        m_outputEdit->setFocus();
        m_outputEdit->selectAll();
    }
}
