#pragma once
// CRevToNomDlg: converts a REV file (probe-centre runs, ConvertRevFile) into a
// nominal file. The NOM path follows the REV path (the file-name part's extension
// becomes ".NOM") after Browse and when the REV edit loses the focus; it can be
// typed over. OK converts with the two paths shown in the edits (an empty NOM edit
// gets the derived path) and closes on success; a failed conversion shows its
// error text and the dialog stays open. A NOM path naming the REV file itself is
// refused by the conversion.
#include <string>

#include "app/dialogs/SorviDialog.h"

class QLineEdit;

class CRevToNomDlg : public CSorviDialog {
public:
    explicit CRevToNomDlg(QWidget* parent = nullptr);

    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;
    // Button 1236: an open dialog for an existing REV file.
    void OnBrowse();
    // Edit 1235 lost the focus: its text is the REV path, the NOM path follows
    // (an empty REV path empties the NOM path but leaves edit 1000 as it is).
    void OnKillFocusRevPath();
    // The conversion of m_revPath into m_nomPath; false with the error text shown.
    bool Convert();

    static constexpr int kRevId = 1235;
    static constexpr int kNomId = 1000;
    static constexpr int kBrowseId = 1236;

    std::string m_revPath;
    std::string m_nomPath;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_revEdit;
    QLineEdit* m_nomEdit;
};
