/*
 * Keeps at most one notice window open, reached through a guarded pointer: Post adds each message
 * to that window or makes a new one, then shows and raises it. done drops the pointer at the close
 * itself, and because the window deletes itself on close, the QPointer would also turn null once
 * it is deleted.
 */
#include "app/dialogs/NoticeWindow.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace {
QPointer<CNoticeWindow> g_current;
}

CNoticeWindow* CNoticeWindow::Post(QWidget* parent, const std::string& text, MessageKind kind)
{
    // The parent counts only when a window is made; later posts go into the open window, whatever
    // parent they pass.
    if (!g_current)
        g_current = new CNoticeWindow(parent);
    g_current->Add(text, kind);
    // Shown without taking the focus: a run that goes on is not interrupted.
    g_current->show();
    g_current->raise();
    return g_current;
}

CNoticeWindow* CNoticeWindow::Current()
{
    return g_current;
}

CNoticeWindow::CNoticeWindow(QWidget* parent) : QDialog(parent), m_lines(new QPlainTextEdit(this))
{
    setObjectName("sorviNotice");
    setWindowTitle(QString::fromStdString(FormatMessage(11671)));
    setModal(false);
    setWindowModality(Qt::NonModal);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    m_lines->setReadOnly(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_lines);
    layout->addWidget(buttons);
    resize(520, 240);
}

void CNoticeWindow::done(int result)
{
    if (g_current == this)
        g_current = nullptr;
    QDialog::done(result);
}

void CNoticeWindow::Add(const std::string& text, MessageKind kind)
{
    // Error, Warning and every other kind each pick their own message id, with the text as that
    // message's one argument.
    const int id = kind == MessageKind::Error ? 11672 : kind == MessageKind::Warning ? 11673 : 11674;
    m_lines->appendPlainText(QString::fromStdString(FormatMessage(id, {text})));
}
