#pragma once
// CHeaderDialog: the editor of one report header file, the nine cells of the header block
// (edits 1223 to 1231, cell 0 in 1223), laid out as the page shows them: three lines of
// left, centre and right text. The cells are read when the dialog opens; a missing or
// unreadable file gives empty cells and no message (a new file). A file saved as UTF-16 is
// no new file: message 10887 says what it is, and the dialog closes as cancelled, the
// file as it was (OK never writes over it). OK writes the file in
// the encoding it was read in (report/HeaderFile.h) and closes; a failed write shows
// message 10039 with the path and the reason and keeps the dialog open with the typed
// texts, the old file as it was. Cancel writes nothing.
#include <string>

#include "app/dialogs/SorviDialog.h"
#include "report/HeaderFile.h"

class CHeaderDialog : public CSorviDialog {
public:
    CHeaderDialog(const std::string& path, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;

    static constexpr int kFirstCellId = 1223;  // cell k in kFirstCellId + k

    const std::string& GetPath() const { return m_path; }
    // The cells as UTF-8 text: as read, then as taken on OK.
    const HeaderCells& GetCells() const { return m_cells; }

private:
    std::string m_path;
    HeaderCells m_cells;
    HeaderEncoding m_encoding = HeaderEncoding::Utf8;
    bool m_refused = false;  // the file is UTF-16 text: nothing is written
};
