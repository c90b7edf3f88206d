/*
 * Settings page for the results-database folder and the zone-form switch. The constructor reads
 * both settings, and DoDataExchange moves them through the folder edit and the check box. The
 * browse button opens a chooser at the database file inside the typed folder and puts the chosen
 * file's folder back into the edit. OnOK ends a non-empty folder with a slash and writes both
 * values.
 */
#include "app/dialogs/DatabasePage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/dialogs/FileDialogs.h"
#include "geometry/Settings.h"
#include "output/ResultDatabase.h"
#include "platform/Messages.h"

namespace {

const char* const kSection = "Sorvi";
constexpr int kDatabaseFilter = 10132;

}  // namespace

CDatabasePage::CDatabasePage() : CSettingsPage(QObject::tr("Database").toStdString())
{
    m_folder = GetSettingString(kSection, "Database", "");
    m_saveZoneForm = GetSettingInt(kSection, "SaveZoneForm", 0);
}

std::string CDatabasePage::SuggestedFile(const std::string& folder)
{
    // An empty or one-character folder is returned unchanged, so "" or "/" never becomes a file
    // path.
    if (folder.size() <= 1)
        return folder;
    std::string file = folder;
    // Example: "/data" becomes "/data/" followed by CResultDatabase::kCurrentFile.
    if (file.back() != '/')
        file += '/';
    return file + CResultDatabase::kCurrentFile;
}

std::string CDatabasePage::FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    // Example: "/data/results.db" gives "/data/", keeping the slash. A path with no slash, or only
    // a leading one such as "/results.db", is returned whole.
    if (slash == std::string::npos || slash == 0)
        return path;
    return path.substr(0, slash + 1);
}

void CDatabasePage::CreateControls()
{
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(tr("Results database folder"), this), 0, 0, 1, 2);
    layout->addWidget(NewControl<QLineEdit>(this, kFolderId), 1, 0);
    auto* browse = NewControl<QPushButton>(this, kBrowseId, tr("Browse..."));
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowseFolder(); });
    layout->addWidget(browse, 1, 1);
    layout->addWidget(NewControl<QCheckBox>(this, kSaveZoneFormId, tr("Also store the zone form")), 2, 0, 1, 2);
    layout->setRowStretch(3, 1);
}

void CDatabasePage::DoDataExchange(CDataExchange& dx)
{
    dx.Text(kFolderId, m_folder);
    dx.Check(kSaveZoneFormId, m_saveZoneForm);
}

void CDatabasePage::OnBrowseFolder()
{
    auto* edit = FindControl<QLineEdit>(this, kFolderId);
    if (!edit)
        return;
    FileDialogRequest request;
    // Only an existing file can be picked, and the edit keeps its folder, not the file itself.
    request.mustExist = true;
    request.filter = FormatMessage(kDatabaseFilter);
    request.defaultSuffix = "db";
    request.initialPath = SuggestedFile(edit->text().toStdString());
    const std::string chosen = ChooseFile(this, request);
    // An empty answer leaves the edit's text unchanged.
    if (chosen.empty())
        return;
    edit->setText(QString::fromStdString(FolderOf(chosen)));
}

void CDatabasePage::OnOK()
{
    // Empty means no database: "/" would send the database to the file-system root.
    if (!m_folder.empty() && m_folder.back() != '/')
        m_folder += '/';
    // The folder is stored as the member holds it after the slash is added: "/data" is written as
    // "/data/".
    WriteString("Database", m_folder);
    WriteInt("SaveZoneForm", m_saveZoneForm);
}
