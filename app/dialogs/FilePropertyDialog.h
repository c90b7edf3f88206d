#pragma once
// CFilePropertyDialog: the files of one analysis, one row each: the analysis
// file, the nominal file its NOMINAL line names (where it was found, as the
// other rows), the tolerance file and the flavor file. Labels in the first column, paths lined up in the second; a row
// stays even when its path is empty. Paths are shown as plain text. The
// analysis is the caller's; the dialog reads it when it first shows.
#include <string>

#include "app/dialogs/SorviDialog.h"

class CAnalysisFile;

class CFilePropertyDialog : public CSorviDialog {
public:
    static constexpr int kListId = 1206;

    // analysis may be null: four rows with empty paths.
    explicit CFilePropertyDialog(const CAnalysisFile* analysis, QWidget* parent = nullptr);

    bool OnInitDialog() override;

    // The label and path of row 0 .. 3 as the dialog shows them.
    int RowCount() const;
    std::string RowLabel(int row) const;
    std::string RowPath(int row) const;

private:
    const CAnalysisFile* m_analysis;
    bool m_filled = false;
};
