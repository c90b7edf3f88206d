#pragma once
// CColumnDef: the column definition of pasted point text. The user types a
// pattern (ColumnPattern.h) and picks how the columns are separated; the preview
// under the pattern follows every edit and every click of a separator button.
// OK stores the pattern as typed (setting ColumnDefinitions) when X, Y and Z all
// have a column, else shows message 10044 and stays open. The caller reads the
// columns (m_columns) and the separator kind (m_separator: 0 blanks and tabs,
// 1 commas, 2 tabs), which is not stored.
#include <string>

#include "app/dialogs/ColumnPattern.h"
#include "app/dialogs/SorviDialog.h"

class CColumnDef : public CSorviDialog {
public:
    static constexpr const char* kDefaultPattern = "X*Y*Z*I*J*K";
    static constexpr int kPatternId = 1082;
    static constexpr int kPreviewId = 1083;
    // The separator buttons, kind 0, 1 and 2.
    static constexpr int kSeparatorIds[3] = {1154, 1155, 1156};

    explicit CColumnDef(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;
    // The controls into the fields, the pattern parsed, the preview shown.
    void Parse();

    std::string m_pattern = kDefaultPattern;
    int m_separator = 0;
    ColumnLayout m_columns;

private:
    bool m_loading = false;
};
