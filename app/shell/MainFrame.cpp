#include "app/shell/MainFrame.h"

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>

#include "analysis/AnalysisFile.h"
#include "app/shell/ReportChild.h"
#include "app/shell/SorviApp.h"
#include "geometry/Settings.h"
#include "report/SorviDoc.h"

namespace {
CMainFrame* g_frame = nullptr;
}

CMainFrame* GetMainFrame()
{
    return g_frame;
}

CMainFrame::CMainFrame(CSorviApp* app) : m_app(app), m_mdi(new QMdiArea(this)), m_message(new QLabel(this))
{
    setWindowTitle("Sorvi");
    setCentralWidget(m_mdi);
    m_mdi->setViewMode(GetSettingInt("Sorvi", "ViewState", 0) == 0 ? QMdiArea::TabbedView : QMdiArea::SubWindowView);
    m_mdi->setTabsClosable(true);
    statusBar()->addWidget(m_message, 1);
    CreateMenus();
    resize(1024, 768);
    g_frame = this;
}

CMainFrame::~CMainFrame()
{
    if (g_frame == this)
        g_frame = nullptr;
}

void CMainFrame::CreateMenus()
{
    QMenu* file = menuBar()->addMenu("&File");
    QAction* open = file->addAction("&Open...");
    open->setShortcut(QKeySequence::Open);
    connect(open, &QAction::triggered, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this);
        if (!path.isEmpty() && m_app)
            m_app->OpenDocumentFile(path.toStdString());
    });
    file->addSeparator();
    connect(file->addAction("E&xit"), &QAction::triggered, this, &QWidget::close);
    QMenu* help = menuBar()->addMenu("&Help");
    connect(help->addAction("&About Sorvi..."), &QAction::triggered, this, [this] {
        if (m_app)
            m_app->OnAppAbout();
    });
}

void CMainFrame::SetStatusText(const std::string& text)
{
    m_message->setText(QString::fromStdString(text));
}

std::string CMainFrame::GetStatusText() const
{
    return m_message->text().toStdString();
}

bool CMainFrame::OnCopyData(const std::string& path)
{
    if (!m_app)
        return false;
    if (GetSettingInt("Sorvi", "CloseAll", 1) != 0)
        m_app->CloseAllDocuments();
    if (path.empty())
        return false;
    HandedInFlag = 1;
    CSorviApp::ApplyOrientationSetting();
    WriteOutputsFlag = 1;
    const bool opened = m_app->OpenDocumentFile(path);
    WriteOutputsFlag = 0;
    // The reader clears it once it has read; a failed open must not leave it for the next.
    HandedInFlag = 0;
    return opened;
}

void CMainFrame::AddDocumentWindow(std::unique_ptr<CSorviDoc> doc, const std::string& title)
{
    auto* child = new CReportChild(std::move(doc));
    QMdiSubWindow* sub = m_mdi->addSubWindow(child);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowTitle(QString::fromStdString(title));
    sub->showMaximized();
    m_mdi->setActiveSubWindow(sub);
}

int CMainFrame::GetDocumentCount() const
{
    return static_cast<int>(m_mdi->subWindowList().size());
}

void CMainFrame::CloseAllDocuments()
{
    // No save prompt: the documents never save. Deleted at once, not later, so
    // the count is right before the next file opens.
    for (QMdiSubWindow* sub : m_mdi->subWindowList()) {
        m_mdi->removeSubWindow(sub);
        delete sub;
    }
}

void CMainFrame::RaiseWindow()
{
    if (isMinimized())
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}
