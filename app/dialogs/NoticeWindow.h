#pragma once
// CNoticeWindow: the messages of an unattended run (a file named on the command line
// or handed over by another program). It is not modal: nothing waits on it, so the
// run and the program that handed the file over go on. One window gathers the
// messages, newest last, until the user closes it.
#include <QDialog>
#include <string>

#include "platform/Messages.h"

class QPlainTextEdit;

class CNoticeWindow : public QDialog {
public:
    // Adds the message to the open notice window, or opens one (parent: the main window).
    static CNoticeWindow* Post(QWidget* parent, const std::string& text, MessageKind kind);
    // The open notice window; null when there is none.
    static CNoticeWindow* Current();

    QPlainTextEdit* Lines() const { return m_lines; }

    // Closed (Ok, its title bar), it takes no further line: the next message opens a new
    // window, also before this one is deleted later from the event loop.
    void done(int result) override;

private:
    explicit CNoticeWindow(QWidget* parent);
    void Add(const std::string& text, MessageKind kind);

    QPlainTextEdit* m_lines;
};
