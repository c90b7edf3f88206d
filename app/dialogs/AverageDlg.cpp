#include "app/dialogs/AverageDlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <vector>

#include "app/dialogs/FileDialogs.h"
#include "app/dialogs/ModalSeam.h"
#include "output/AverageRun.h"
#include "platform/Messages.h"
#include "platform/TextFile.h"

namespace {

constexpr int kOutputFilter = 10269;
constexpr int kInputFilter = 10270;
constexpr int kMsgCannotWrite = 10039;
constexpr int kMsgNotWritten = 11240;

// Passes every message on and counts them: a run that failed without a word is said.
class CCountingSink : public IMessageSink {
public:
    CCountingSink() : m_next(GetMessageSink()) { SetMessageSink(this); }
    ~CCountingSink() override { SetMessageSink(&m_next); }
    CCountingSink(const CCountingSink&) = delete;
    CCountingSink& operator=(const CCountingSink&) = delete;

    void ShowMessage(int id, const std::string& text, MessageKind kind) override
    {
        ++m_said;
        m_next.ShowMessage(id, text, kind);
    }
    void SetStatusText(const std::string& text) override { m_next.SetStatusText(text); }
    int Said() const { return m_said; }

private:
    IMessageSink& m_next;
    int m_said = 0;
};


// The list shows one path a line; the member keeps them joined by "\r\n".
std::string ListFromControl(const QString& text)
{
    std::string list = text.toStdString();
    std::string joined;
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
    if (!selected.isEmpty())
        AddInputs(selected);
}

void CAverageDlg::AddInputs(const QStringList& selected)
{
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
    // An output that cannot be written is said with the system's reason, before any
    // input is read, and its field is there to be mended.
    {
        CTextFile output;
        if (m_outputName.empty() || !output.Open(m_outputName, CTextFile::Mode::Write)) {
            SorviMessageBox(this, kMsgCannotWrite,
                            {m_outputName, m_outputName.empty() ? std::strerror(ENOENT) : output.GetErrorReason()});
            m_outputEdit->setFocus();
            m_outputEdit->selectAll();
            return;
        }
    }  // nothing written: the file stays as it is
    bool written = false;
    int said = 0;
    {
        CCountingSink sink;
        written = AverageFiles(m_outputName, m_inputList, std::time(nullptr));
        said = sink.Said();
    }
    if (written)
        QDialog::accept();
    else if (said == 0)
        SorviMessageBox(this, kMsgNotWritten, {m_outputName});
}
