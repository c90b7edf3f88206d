#pragma once
// The toolbar customisation dialog (command 126), modeless: the frame's toolbars, shown
// or hidden by their check boxes; a user toolbar made, renamed or deleted by the name
// typed; the frame's commands, dragged onto a user toolbar or added to the one chosen,
// with its own icon or a user image.
#include <QDialog>
#include <functional>
#include <vector>

class CUserToolbars;
class QAction;
class QComboBox;
class QLineEdit;
class QListWidget;
class QMainWindow;
class QToolBar;

class CToolbarCustomizeDlg : public QDialog {
public:
    // commands: the frame's commands in menu order.
    CToolbarCustomizeDlg(QMainWindow* frame, CUserToolbars& userBars, std::vector<QAction*> commands);

    // What the buttons do, for the selected toolbar and command.
    bool NewToolbar();
    bool RenameToolbar();
    bool DeleteToolbar();
    bool AddSelectedCommand();

private:
    void FillToolbars();
    QToolBar* SelectedBar() const;

    QMainWindow* m_frame;
    CUserToolbars& m_userBars;
    QListWidget* m_bars;
    QLineEdit* m_name;
    QListWidget* m_commands;
    QComboBox* m_image;
};
