#pragma once
// CThicknessIndexDlg: the thickness index the report view gives every form plot
// of its page; a whole number from 0 to 10, 0 at construction. The caller reads
// m_index after OK.
#include "app/dialogs/SorviDialog.h"

class CThicknessIndexDlg : public CSorviDialog {
public:
    static constexpr int kIndexId = 1272;

    explicit CThicknessIndexDlg(QWidget* parent = nullptr);
    void DoDataExchange(CDataExchange& dx) override;

    int m_index = 0;
};
