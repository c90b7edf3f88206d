#pragma once
// CAboutDlg: the program's name with the bit width of this build and its version, the
// build date and the copyright text of the message table.
#include <QDialog>
#include <string>

class CAboutDlg : public QDialog {
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
    // The line with the bit width and version, and the build-date line.
    static std::string VersionLine();
    static std::string DateLine();
};
