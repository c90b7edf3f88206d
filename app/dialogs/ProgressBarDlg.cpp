#include "app/dialogs/ProgressBarDlg.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QThread>
#include <QWindow>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/Messages.h"

namespace {

// How long a new progress window may take to appear before the run goes on without it.
constexpr qint64 kExposeWaitMs = 500;

// The core's handle on one shown dialog. The dialog may go first (its parent
// closed); the handle then does nothing.
class CProgressWindow : public IProgressWindow {
public:
    explicit CProgressWindow(CProgressBarDlg* dlg) : m_dlg(dlg) {}
    ~CProgressWindow() override { delete m_dlg.data(); }
    void SetText(const std::string& text) override
    {
        if (m_dlg)
            m_dlg->SetText(text);
    }
    void SetPos(int pos) override
    {
        if (m_dlg)
            m_dlg->SetPos(pos);
    }

private:
    QPointer<CProgressBarDlg> m_dlg;
};

}  // namespace

CProgressBarDlg::CProgressBarDlg(int rangeMax, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_rangeMax(std::max(rangeMax, 1)),
      m_progress(new QProgressBar(this)),
      m_text(new QLineEdit(this))
{
    setObjectName("d166");
    setWindowTitle(QString::fromStdString(FormatMessage(11670)));
    setModal(false);
    m_progress->setObjectName("c1207");
    m_progress->setTextVisible(false);
    m_text->setObjectName("c1208");
    m_text->setReadOnly(true);
    m_text->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_progress);
    layout->addWidget(m_text);
    setMinimumWidth(360);
    OnInitDialog();
}

void CProgressBarDlg::OnInitDialog()
{
    m_progress->setRange(0, m_rangeMax);
    m_progress->setValue(0);
    adjustSize();
    CentreOnParent();
}

void CProgressBarDlg::CentreOnParent()
{
    QRect around;
    if (QWidget* p = parentWidget())
        around = p->frameGeometry();
    else if (QScreen* s = QGuiApplication::primaryScreen())
        around = s->availableGeometry();
    if (around.isValid()) {
        QRect r(QPoint(0, 0), frameGeometry().size());
        r.moveCenter(around.center());
        move(r.topLeft());
    }
}

void CProgressBarDlg::SetText(const std::string& text)
{
    m_text->setText(QString::fromStdString(text));
    if (isVisible())
        repaint();
}

void CProgressBarDlg::SetPos(int pos)
{
    m_progress->setValue(std::clamp(pos, 0, m_rangeMax));
    if (isVisible())
        repaint();
}

void CProgressBarDlg::closeEvent(QCloseEvent* event)
{
    event->ignore();
}

std::unique_ptr<IProgressWindow> CProgressBarProvider::CreateProgressWindow(int steps)
{
    auto* dlg = new CProgressBarDlg(steps, m_parent ? m_parent() : nullptr);
    dlg->show();
    // A window paints only once the window system has shown it. Wait for that, briefly,
    // taking neither user input nor sockets: no click and no handed-over file reaches
    // the document that is loading. Later updates paint at once, without the event loop.
    QElapsedTimer waited;
    waited.start();
    while ((!dlg->windowHandle() || !dlg->windowHandle()->isExposed()) && waited.elapsed() < kExposeWaitMs) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
        if (dlg->windowHandle() && dlg->windowHandle()->isExposed())
            break;
        QThread::msleep(5);
    }
    // Its frame is known now: centred again on it.
    dlg->CentreOnParent();
    dlg->repaint();
    return std::make_unique<CProgressWindow>(dlg);
}
