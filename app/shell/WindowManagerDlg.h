#pragma once
// CWindowManagerDlg: the window manager of command 184: the list of child windows
// (control 1001), Activate (1002) and Close Windows (1003) for the selected ones.
#include <QMdiArea>
#include <vector>

#include "app/dialogs/SorviDialog.h"

class QListWidget;

class CWindowManagerDlg : public CSorviDialog {
public:
    CWindowManagerDlg(QMdiArea* area, QWidget* parent);

    void OnActivate();
    void OnCloseWindows();

private:
    void Fill();

    QMdiArea* m_area;
    QListWidget* m_list;
    std::vector<QMdiSubWindow*> m_closed;
};
