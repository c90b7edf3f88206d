#pragma once
// CDatabasePage: the last page of the settings sheet, the results database: its
// folder (setting Database, empty by default: no database output) and whether it also
// stores zone-form data (SaveZoneForm, default 0).
//
// OK stores the folder with a trailing "/" (added when missing); an empty folder stays
// empty, since "/" would name the file-system root. Browse (OnBrowseFolder) proposes
// the database file in the folder typed and puts the folder of the file chosen into
// the edit.
#include <string>

#include "app/dialogs/SettingsPage.h"

class CDatabasePage : public CSettingsPage {
public:
    CDatabasePage();

    static constexpr int kFolderId = 1220;
    static constexpr int kSaveZoneFormId = 1248;
    static constexpr int kBrowseId = 1193;

    // The file name the browse dialog proposes for a folder text: the folder, a "/"
    // when it has none at its end, and the database file; a text of one character or
    // none as it is.
    static std::string SuggestedFile(const std::string& folder);
    // The folder of a chosen file: the path up to and including its last "/"; the
    // whole path when that "/" is its first character or there is none.
    static std::string FolderOf(const std::string& path);

    void OnBrowseFolder();

    void CreateControls() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;

    std::string m_folder;
    int m_saveZoneForm = 0;
};
