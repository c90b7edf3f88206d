/*
 * Builds the about box as three labels (version line, build date and a message-table text) above
 * one OK button that accepts the dialog.
 */
#include "app/shell/AboutDlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/Messages.h"

#ifndef SORVI_VERSION
#define SORVI_VERSION "???"
#endif

std::string CAboutDlg::VersionLine()
{
    // The width of this build, not a fixed "32 Bit".
    const std::string version = *SORVI_VERSION ? SORVI_VERSION : "???";
    return std::to_string(sizeof(void*) * 8) + " Bit " + FormatMessage(11531) + " " + version;
}

std::string CAboutDlg::DateLine()
{
    // __DATE__ is the date this file was compiled.
    return std::string("Built ") + __DATE__;
}

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("About Sorvi");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QString::fromStdString(VersionLine()), this));
    layout->addWidget(new QLabel(QString::fromStdString(DateLine()), this));
    layout->addWidget(new QLabel(QString::fromStdString(FormatMessage(11530)), this));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}
