#include "app/shell/MainFrame.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrinter>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <algorithm>
#include <filesystem>
#include <set>

#include "analysis/AnalysisFile.h"
#include "app/dialogs/FileDialogs.h"
#include "app/dialogs/ModalSeam.h"
#include "app/shell/AppLook.h"
#include "app/shell/ChildFrame.h"
#include "app/shell/CommandIds.h"
#include "app/shell/HostedViews.h"
#include "app/shell/LockKeyPanes.h"
#include "app/shell/PasswordGate.h"
#include "app/shell/SorviApp.h"
#include "app/shell/ToolCommands.h"
#include "app/shell/ToolbarCustomizeDlg.h"
#include "app/shell/UserToolbars.h"
#include "app/shell/ViewCommands.h"
#include "app/shell/WindowManagerDlg.h"
#include "geometry/Settings.h"
#include "platform/Folders.h"
#include "platform/Messages.h"
#include "report/Closing.h"
#include "report/PrinterDefaults.h"
#include "report/SorviDoc.h"

namespace {

constexpr int kOpenFilter = 11549;
constexpr int kRecentMissing = 11548;
constexpr int kHelpMissing = 11547;
constexpr int kHelpNoBrowser = 11550;

CMainFrame* g_frame = nullptr;
std::function<bool(const std::string&)> g_urlOpener;

QString Text(int id) { return QString::fromStdString(FormatMessage(id)); }

bool IsLook(int id) { return id >= cmd::LookFirst && id <= cmd::LookLast; }
bool IsHelp(int id)
{
    return id == cmd::HelpFinder || id == cmd::HelpFinder2 || id == cmd::Help || id == cmd::ContextHelp;
}
bool IsRecent(int id) { return id >= cmd::FileMru1 && id < cmd::FileMru1 + int(kRecentFiles); }

}  // namespace

CMainFrame* GetMainFrame()
{
    return g_frame;
}

CMainFrame::CMainFrame(CSorviApp* app) : m_app(app), m_mdi(new QMdiArea(this)), m_message(new QLabel(this))
{
    setWindowTitle("Sorvi");
    // Every start has the same look; the one chosen last time is not read back.
    m_look = cmd::LookAtStart;
    ApplyApplicationLook(m_look);
    setCentralWidget(m_mdi);
    if (GetSettingInt("Sorvi", "ViewState", 0) == 0)
        SetUpTabs();
    else
        m_mdi->setViewMode(QMdiArea::SubWindowView);
    statusBar()->setObjectName("c59393");
    statusBar()->addWidget(m_message, 1);
    m_lockPanes = new CLockKeyPanes(statusBar());
    CreateMenus();
    CreateToolBar();
    // Bars dock on every side, side by side or nested, and float.
    setDockOptions(AnimatedDocks | AllowNestedDocks | AllowTabbedDocks);
    m_userBars = new CUserToolbars(this, [this](int id) { return GetAction(id); });
    // The user images of the current folder, as the frame is made.
    m_userBars->SetUserImages(LoadUserImages("UserImages.bmp"));
    m_userBars->Load();
    restoreState(QByteArray::fromBase64(QByteArray::fromStdString(GetSettingString("Workspace", "FrameLayout", ""))));
    // A layout saved while the menu bar could still be moved does not take it from the top.
    if (auto* pane = qobject_cast<QToolBar*>(m_menuBar->parentWidget()); pane && toolBarArea(pane) != Qt::TopToolBarArea)
        addToolBar(Qt::TopToolBarArea, pane);
    connect(m_mdi, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
        // A view drawn only while in front (a form plot) must hear that it is.
        auto* child = dynamic_cast<CChildFrame*>(sub);
        if (child != m_activeChild) {
            if (m_activeChild && m_activeChild->GetView())
                m_activeChild->GetView()->OnActivateView(false);
            m_activeChild = child;
            if (child && child->GetView())
                child->GetView()->OnActivateView(true);
        }
        UpdateCommandUI();
    });
    resize(1024, 768);
    g_frame = this;
    UpdateCommandUI();
}

CMainFrame::~CMainFrame()
{
    // The views go before the frame they may call; nothing is shown from here (what the
    // close has to say is posted).
    const CClosing closing;
    CloseAllDocuments();
    if (g_frame == this)
        g_frame = nullptr;
}

QAction* CMainFrame::MakeAction(int id, const QString& text)
{
    auto* a = new QAction(text, this);
    a->setData(id);
    m_actions[id] = a;
    connect(a, &QAction::triggered, this, [this, id] { RunCommand(id); });
    return a;
}

void CMainFrame::CreateMenus()
{
    QStyle* st = style();
    // The menu bar sits in a bar of its own above the toolbars. It stays at the top: a
    // fixed bar shows no drag grip that would promise a move.
    m_menuBar = new QMenuBar(this);
    auto* pane = new QToolBar("Menu Bar", this);
    pane->setObjectName("c59398");
    pane->setAllowedAreas(Qt::TopToolBarArea);
    pane->setMovable(false);
    pane->setFloatable(false);
    // Always there: not among the bars to hide.
    pane->toggleViewAction()->setVisible(false);
    pane->addWidget(m_menuBar);
    addToolBar(Qt::TopToolBarArea, pane);
    addToolBarBreak(Qt::TopToolBarArea);
    m_fileMenu = m_menuBar->addMenu("&File");
    QAction* open = MakeAction(cmd::FileOpen, "&Open...");
    open->setShortcut(QKeySequence::Open);
    open->setIcon(st->standardIcon(QStyle::SP_DialogOpenButton));
    m_fileMenu->addAction(open);
    m_fileMenu->addAction(MakeAction(cmd::FileClose, "&Close"));
    m_fileMenu->addSeparator();
    for (const ViewCommand& c : ViewCommands())
        if (c.menu == ViewMenu::File)
            m_fileMenu->addAction(MakeAction(c.id, c.text));
    m_fileMenu->addAction(MakeAction(cmd::FilePrintSetup, "Print Set&up..."));
    m_fileMenu->addSeparator();
    for (size_t i = 0; i < kRecentFiles; ++i) {
        QAction* a = MakeAction(cmd::FileMru1 + int(i), QString());
        m_recentActions.push_back(a);
        m_fileMenu->addAction(a);
    }
    m_fileMenu->addSeparator();
    m_fileMenu->addAction(MakeAction(cmd::AppExit, "E&xit"));
    connect(m_fileMenu, &QMenu::aboutToShow, this, [this] {
        FillRecentFiles();
        UpdateCommandUI();
    });

    QMenu* view = m_menuBar->addMenu("&View");
    // The toolbar and the status bar come and go; command 126 customises.
    QMenu* barsMenu = view->addMenu("&Toolbars");
    QAction* toolbar = MakeAction(cmd::ViewToolbar, "&Toolbar");
    QAction* statusbar = MakeAction(cmd::ViewStatusBar, "&Status Bar");
    toolbar->setCheckable(true);
    statusbar->setCheckable(true);
    barsMenu->addAction(toolbar);
    barsMenu->addAction(statusbar);
    barsMenu->addSeparator();
    barsMenu->addAction(MakeAction(cmd::ViewCustomize, Text(kCustomizeText)));
    connect(barsMenu, &QMenu::aboutToShow, this, [this] { UpdateCommandUI(); });
    QMenu* looks = view->addMenu("Application &Look");
    auto* lookGroup = new QActionGroup(this);
    for (int id = cmd::LookFirst; id <= cmd::LookLast; ++id) {
        QAction* a = MakeAction(id, QString::fromStdString(ApplicationLookName(id)));
        a->setCheckable(true);
        lookGroup->addAction(a);
        looks->addAction(a);
    }
    for (const ViewCommand& c : ViewCommands()) {
        if (c.menu != ViewMenu::View)
            continue;
        if (c.separatorBefore)
            view->addSeparator();
        QAction* a = MakeAction(c.id, c.text);
        a->setCheckable(c.checkable);
        view->addAction(a);
    }
    m_actions[22818]->setIcon(st->standardIcon(QStyle::SP_ArrowUp));
    m_actions[22819]->setIcon(st->standardIcon(QStyle::SP_ArrowDown));
    m_actions[22811]->setIcon(st->standardIcon(QStyle::SP_ArrowBack));
    m_actions[22810]->setIcon(st->standardIcon(QStyle::SP_ArrowForward));
    connect(view, &QMenu::aboutToShow, this, [this] { UpdateCommandUI(); });

    QMenu* tools = m_menuBar->addMenu("&Tools");
    for (const ToolCommand& c : ToolCommands())
        tools->addAction(MakeAction(c.id, c.text));
    m_actions[cmd::PrintToPdf]->setIcon(st->standardIcon(QStyle::SP_FileIcon));
    connect(tools, &QMenu::aboutToShow, this, [this] { UpdateCommandUI(); });

    m_windowMenu = m_menuBar->addMenu("&Window");
    m_windowMenu->addAction(MakeAction(cmd::WindowManager, Text(kWindowManagerText)));
    m_windowMenu->addAction(MakeAction(cmd::WindowCascade, "&Cascade"));
    m_windowMenu->addAction(MakeAction(cmd::WindowTile, "&Tile"));
    m_windowMenu->addSeparator();
    connect(m_windowMenu, &QMenu::aboutToShow, this, [this] {
        FillWindowMenu();
        UpdateCommandUI();
    });

    QMenu* help = m_menuBar->addMenu("&Help");
    QAction* finder = MakeAction(cmd::HelpFinder, "&Help Topics");
    finder->setIcon(st->standardIcon(QStyle::SP_DialogHelpButton));
    help->addAction(finder);
    help->addSeparator();
    QAction* about = MakeAction(cmd::AppAbout, "&About Sorvi...");
    about->setIcon(st->standardIcon(QStyle::SP_MessageBoxInformation));
    help->addAction(about);
    // F1 and the other help commands, without menu entries.
    QAction* f1 = MakeAction(cmd::Help, "Help");
    f1->setShortcut(QKeySequence::HelpContents);
    addAction(f1);
    MakeAction(cmd::HelpFinder2, "Help Topics");
    MakeAction(cmd::ContextHelp, "Context Help");
    MakeAction(cmd::WindowNew, "New Window");
    MakeAction(cmd::NextWindow, "Next Window");
    MakeAction(cmd::PreviousWindow, "Previous Window");
}

void CMainFrame::SetUpTabs()
{
    m_mdi->setViewMode(QMdiArea::TabbedView);
    m_mdi->setTabsClosable(true);
    m_mdi->setTabsMovable(true);
    m_mdi->setTabShape(QTabWidget::Rounded);
    auto* bar = m_mdi->findChild<QTabBar*>();
    if (!bar)
        return;
    // Tabs as wide as their titles, not one tab across the whole area; no document icons.
    bar->setExpanding(false);
    bar->setIconSize(QSize(0, 0));
    bar->setDrawBase(true);
    // The close button on the active tab only.
    connect(bar, &QTabBar::currentChanged, this, [bar](int current) {
        for (int i = 0; i < bar->count(); ++i)
            for (auto side : {QTabBar::LeftSide, QTabBar::RightSide})
                if (QWidget* button = bar->tabButton(i, side))
                    button->setVisible(i == current);
    });
    // The document menu at the right edge of the tab area: every open window.
    auto* button = new QToolButton(m_mdi);
    button->setObjectName("document-menu");
    button->setArrowType(Qt::DownArrow);
    button->setAutoRaise(true);
    button->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(button);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { FillDocumentMenu(menu); });
    button->setMenu(menu);
    button->hide();
    m_documentMenu = button;
    m_tabBar = bar;
    m_mdi->installEventFilter(this);
    bar->installEventFilter(this);
}

void CMainFrame::PlaceDocumentMenu()
{
    if (!m_documentMenu || !m_tabBar)
        return;
    // The area lays its tab bar across the whole width; the bar gives up the right end to
    // the document menu, so its scroll buttons move left of the menu instead of under it.
    const QRect area = m_mdi->viewport()->geometry();
    const int h = m_tabBar->isVisible() ? m_tabBar->height() : m_documentMenu->sizeHint().height();
    if (m_tabBar->isVisible()) {
        const QRect bar(area.left(), m_tabBar->y(), std::max(0, area.width() - h), h);
        if (m_tabBar->geometry() != bar)
            m_tabBar->setGeometry(bar);
    }
    m_documentMenu->setGeometry(area.right() + 1 - h, m_tabBar->isVisible() ? m_tabBar->y() : 0, h, h);
    m_documentMenu->raise();
}

void CMainFrame::FillDocumentMenu(QMenu* menu)
{
    menu->clear();
    for (CChildFrame* child : GetChildren())
        WindowAction(child, child->windowTitle(), menu);
}

QAction* CMainFrame::WindowAction(CChildFrame* child, const QString& text, QMenu* menu)
{
    auto* a = new QAction(text, menu);
    a->setCheckable(true);
    a->setChecked(child == GetActiveChild());
    QPointer<CChildFrame> target(child);
    connect(a, &QAction::triggered, this, [this, target] {
        if (target)
            m_mdi->setActiveSubWindow(target);
    });
    menu->addAction(a);
    return a;
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    // The document menu keeps to the right end of the tab row, whenever the area or its
    // tab bar is laid out again (the bar appears with the first document).
    if ((watched == m_mdi || watched == m_tabBar) && m_documentMenu) {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::Move:
        case QEvent::Show:
        case QEvent::Hide: PlaceDocumentMenu(); break;
        default: break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

QMenu* CMainFrame::createPopupMenu()
{
    QMenu* menu = QMainWindow::createPopupMenu();
    if (!menu)
        menu = new QMenu(this);
    menu->addSeparator();
    menu->addAction(m_actions.at(cmd::ViewCustomize));
    return menu;
}

CToolbarCustomizeDlg* CMainFrame::OnCustomize()
{
    if (!m_customize) {
        std::vector<QAction*> commands;
        for (const auto& [id, action] : m_actions)
            if (!IsRecent(id) && id != cmd::ViewCustomize)
                commands.push_back(action);
        m_customize = new CToolbarCustomizeDlg(this, *m_userBars, std::move(commands));
        // Closed, it is done with: the next Customize opens a new one, also before this one
        // is deleted later from the event loop.
        connect(m_customize, &QDialog::finished, this,
                [this, closed = m_customize.data()] {
                    if (m_customize == closed)
                        m_customize = nullptr;
                });
    }
    m_customize->show();
    m_customize->raise();
    return m_customize;
}

void CMainFrame::SaveLayout() const
{
    SetSettingString("Workspace", "FrameLayout", saveState().toBase64().toStdString());
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // File > Exit, the close button and the session's end all come here: the program ends
    // with its main window, once the user agrees to leave what is still at work.
    if (m_app && !m_app->QueryExit()) {
        event->ignore();
        return;
    }
    SaveLayout();
    QMainWindow::closeEvent(event);
    if (m_app)
        m_app->OnMainFrameClosed();
}

void CMainFrame::CreateToolBar()
{
    m_toolBar = addToolBar(Text(kToolbarTitle));
    m_toolBar->setObjectName("c59392");
    m_toolBar->setAllowedAreas(Qt::AllToolBarAreas);
    m_toolBar->setFloatable(true);
    // Icons where the style has one; the others show their text.
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (int id : {cmd::FileOpen, 0, cmd::FilePrint, cmd::PrintToPdf, 0, 22818, 22819, 0, 22811, 22810, 0,
                   cmd::AppAbout}) {
        if (id == 0)
            m_toolBar->addSeparator();
        else
            m_toolBar->addAction(m_actions.at(id));
    }
    // The customise button.
    auto* customise = new QToolButton(m_toolBar);
    customise->setDefaultAction(m_actions.at(cmd::ViewCustomize));
    customise->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_toolBar->addWidget(customise);
}

void CMainFrame::FillRecentFiles()
{
    const std::vector<std::string> none;
    const std::vector<std::string>& recent = m_app ? m_app->GetRecentFiles() : none;
    for (size_t i = 0; i < m_recentActions.size(); ++i) {
        QAction* a = m_recentActions[i];
        a->setVisible(i < recent.size());
        if (i < recent.size())
            a->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(QString::fromStdString(recent[i])));
    }
}

void CMainFrame::FillWindowMenu()
{
    for (QAction* a : m_windowActions)
        delete a;
    m_windowActions.clear();
    int n = 0;
    for (CChildFrame* child : GetChildren()) {
        ++n;
        m_windowActions.push_back(
            WindowAction(child, QStringLiteral("&%1 %2").arg(n).arg(child->windowTitle()), m_windowMenu));
    }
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
    AddView(MakeReportView(std::shared_ptr<CSorviDoc>(std::move(doc)), title, this));
}

CChildFrame* CMainFrame::AddView(std::unique_ptr<IHostedView> view)
{
    if (!view)
        return nullptr;
    auto* child = new CChildFrame(std::move(view));
    m_mdi->addSubWindow(child);
    if (m_mdi->viewMode() == QMdiArea::TabbedView)
        child->showMaximized();
    else
        child->show();
    m_mdi->setActiveSubWindow(child);
    UpdateCommandUI();
    return child;
}

std::vector<CChildFrame*> CMainFrame::GetChildren() const
{
    std::vector<CChildFrame*> children;
    for (QMdiSubWindow* sub : m_mdi->subWindowList(QMdiArea::CreationOrder))
        // A child whose view is being destroyed has left already.
        if (auto* child = dynamic_cast<CChildFrame*>(sub); child && child->GetView())
            children.push_back(child);
    return children;
}

CChildFrame* CMainFrame::GetActiveChild() const
{
    // Without a window system focus, the area has no active child: the current one counts.
    QMdiSubWindow* sub = m_mdi->activeSubWindow();
    if (!sub)
        sub = m_mdi->currentSubWindow();
    auto* child = dynamic_cast<CChildFrame*>(sub);
    return child && child->GetView() ? child : nullptr;
}

IHostedView* CMainFrame::ActiveView() const
{
    CChildFrame* child = GetActiveChild();
    return child ? child->GetView() : nullptr;
}

CChildFrame* CMainFrame::FindChild(const IHostedView* view) const
{
    for (CChildFrame* child : GetChildren())
        if (child->GetView() == view)
            return child;
    return nullptr;
}

int CMainFrame::GetDocumentCount() const
{
    std::set<const void*> keys;
    for (CChildFrame* child : GetChildren())
        keys.insert(child->GetDocumentKey());
    return static_cast<int>(keys.size());
}

void CMainFrame::CloseAllDocuments()
{
    // No save prompt: the documents never save. Deleted at once, not later, so
    // the count is right before the next file opens. Every view hears first that its
    // document closes, whichever of its windows goes first; what the close has to say
    // is said once every window has gone.
    CClosing closing;
    for (CChildFrame* child : GetChildren())
        child->GetView()->OnCloseDocument();
    for (QMdiSubWindow* sub : m_mdi->subWindowList()) {
        m_mdi->removeSubWindow(sub);
        delete sub;
    }
    UpdateCommandUI();
    closing.Over();
}

void CMainFrame::UpdateAllViews()
{
    for (CChildFrame* child : GetChildren()) {
        IHostedView* view = child->GetView();
        if (!view)
            continue;
        view->OnUpdate();
        if (QWidget* w = view->GetWidget())
            w->update();
    }
}

void CMainFrame::CloseDocument(const void* documentKey)
{
    // Said once every window of the document has gone (those still to open never come).
    CClosing closing;
    for (CChildFrame* child : GetChildren())
        if (child->GetDocumentKey() == documentKey)
            child->GetView()->OnCloseDocument();
    for (CChildFrame* child : GetChildren()) {
        if (child->GetDocumentKey() == documentKey) {
            m_mdi->removeSubWindow(child);
            delete child;
        }
    }
    UpdateCommandUI();
    closing.Over();
}

void CMainFrame::RaiseWindow()
{
    if (isMinimized())
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

bool CMainFrame::IsCommandEnabled(int id) const
{
    if (const ToolCommand* tool = FindToolCommand(id)) {
        if (!tool->handler)
            return false;
        if (id == cmd::PrintToPdf) {
            const IHostedView* v = ActiveView();
            return v && (v->GetKind() == IHostedView::Kind::Report || v->GetKind() == IHostedView::Kind::MathFile);
        }
        return true;
    }
    if (IsViewCommand(id)) {
        const IHostedView* v = ActiveView();
        return v && v->HandlesCommand(id) && v->IsCommandEnabled(id);
    }
    if (IsRecent(id))
        return m_app && size_t(id - cmd::FileMru1) < m_app->GetRecentFiles().size();
    switch (id) {
    case cmd::FileClose:
    case cmd::WindowNew:
    case cmd::NextWindow:
    case cmd::PreviousWindow: return GetActiveChild() != nullptr;
    case cmd::WindowCascade:
    case cmd::WindowTile: return m_mdi->viewMode() == QMdiArea::SubWindowView && !GetChildren().empty();
    default: return m_actions.count(id) != 0;
    }
}

bool CMainFrame::IsCommandChecked(int id) const
{
    if (IsLook(id))
        return id == m_look;
    if (id == cmd::ViewToolbar)
        return !m_toolBar->isHidden();
    if (id == cmd::ViewStatusBar)
        return !statusBar()->isHidden();
    if (IsViewCommand(id)) {
        const IHostedView* v = ActiveView();
        return v && v->HandlesCommand(id) && v->IsCommandChecked(id);
    }
    return false;
}

QAction* CMainFrame::GetAction(int id) const
{
    auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

void CMainFrame::UpdateCommandUI()
{
    for (auto& [id, action] : m_actions) {
        action->setEnabled(IsCommandEnabled(id));
        if (action->isCheckable())
            action->setChecked(IsCommandChecked(id));
    }
    for (CChildFrame* child : GetChildren())
        child->OnUpdateFrameTitle();
    if (m_documentMenu && m_documentMenu->isHidden() == !GetChildren().empty()) {
        m_documentMenu->setVisible(!GetChildren().empty());
        PlaceDocumentMenu();
    }
}

bool CMainFrame::RunCommand(int id)
{
    if (!IsCommandEnabled(id)) {
        UpdateCommandUI();
        return false;
    }
    if (const ToolCommand* tool = FindToolCommand(id)) {
        if (!tool->gated || CheckPassword())
            tool->handler(*this);
    } else if (IsViewCommand(id)) {
        ActiveView()->RunCommand(id);
    } else if (IsRecent(id)) {
        OpenRecentFile(size_t(id - cmd::FileMru1));
    } else if (IsLook(id)) {
        OnApplicationLook(id);
    } else if (IsHelp(id)) {
        WinHelp();
    } else {
        switch (id) {
        case cmd::FileOpen: OnFileOpen(); break;
        case cmd::FileClose: CloseDocument(GetActiveChild()->GetDocumentKey()); break;
        case cmd::FilePrintSetup: OnPrintSetup(); break;
        case cmd::AppExit: close(); break;
        case cmd::AppAbout:
            if (m_app)
                m_app->OnAppAbout();
            break;
        case cmd::WindowNew: PostNewWindow(*ActiveView()); break;
        case cmd::NextWindow: m_mdi->activateNextSubWindow(); break;
        case cmd::PreviousWindow: m_mdi->activatePreviousSubWindow(); break;
        case cmd::WindowManager: OnWindowManager(); break;
        case cmd::WindowCascade: m_mdi->cascadeSubWindows(); break;
        case cmd::WindowTile: m_mdi->tileSubWindows(); break;
        case cmd::ViewToolbar: m_toolBar->setVisible(m_toolBar->isHidden()); break;
        case cmd::ViewStatusBar: statusBar()->setVisible(statusBar()->isHidden()); break;
        case cmd::ViewCustomize: OnCustomize(); break;
        default: break;
        }
    }
    // The command may have closed the frame's last window or changed a view's state.
    Queue([this] { UpdateCommandUI(); });
    return true;
}

bool CMainFrame::CheckPassword()
{
    return PasswordGate(this);
}

void CMainFrame::OnPrintToPdf()
{
    CChildFrame* child = GetActiveChild();
    if (!child)
        return;
    const std::vector<IHostedView*> views = GetDocumentViews(child->GetDocumentKey());
    if (views.empty())
        return;
    IHostedView* first = views.front();
    bool now = true;
    if (first->GetKind() == IHostedView::Kind::Report || first->GetKind() == IHostedView::Kind::MathFile)
        now = first->RequestPdfChain();
    if (now)
        PostCommand(*first, cmd::FilePrintDirect);
}

void CMainFrame::OnApplicationLook(int id)
{
    if (!IsLook(id))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_look = id;
    ApplyApplicationLook(id);
    update();
    SetSettingInt("Workspace", "ApplicationLook", id);
    QApplication::restoreOverrideCursor();
    UpdateCommandUI();
}

void CMainFrame::OnWindowManager()
{
    CWindowManagerDlg dlg(m_mdi, this);
    DoModal(dlg);
    UpdateCommandUI();
}

void CMainFrame::SetUrlOpenerForTest(std::function<bool(const std::string& url)> opener)
{
    g_urlOpener = std::move(opener);
}

void CMainFrame::WinHelp()
{
    OpenHelpPage(GetProgramFolder() + "help/index.html");
}

bool CMainFrame::OpenHelpPage(const std::string& page)
{
    // A file URL of the page: never a command line.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(page, ec)) {
        SorviMessageBox(this, kHelpMissing, {page});
        return false;
    }
    const QUrl url = QUrl::fromLocalFile(QString::fromStdString(page));
    const bool shown = g_urlOpener ? g_urlOpener(url.toString().toStdString()) : QDesktopServices::openUrl(url);
    // Without a browser Qt only writes to standard error, which a user at the window never sees.
    if (!shown)
        SorviMessageBox(this, kHelpNoBrowser, {page});
    return shown;
}

std::string CMainFrame::TakePendingNominalPath()
{
    std::string path = std::move(m_pendingNominalPath);
    m_pendingNominalPath.clear();
    return path;
}

void CMainFrame::OnFileOpen()
{
    FileDialogRequest request;
    request.mustExist = true;
    request.filter = FormatMessage(kOpenFilter);
    const std::string path = ChooseFile(this, request);
    // Interactive: the write-outputs flag stays 0.
    if (!path.empty() && m_app)
        m_app->OpenDocumentFile(path);
}

void CMainFrame::OpenRecentFile(size_t index)
{
    if (!m_app || index >= m_app->GetRecentFiles().size())
        return;
    const std::string path = m_app->GetRecentFiles()[index];
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        SorviMessageBox(this, kRecentMissing, {path});
        m_app->RemoveRecentFile(path);
        return;
    }
    m_app->OpenDocumentFile(path);
}

void CMainFrame::OnPrintSetup()
{
    QPrinter printer;
    if (GetPrinterPaper().isValid())
        printer.setPageSize(GetPrinterPaper());
    printer.setPageOrientation(PrintOrientation());
    QPageSetupDialog dlg(&printer, this);
    if (DoModal(dlg) != QDialog::Accepted)
        return;
    // The printing of the report and its PDF take both choices from here on.
    SetPrinterOrientation(printer.pageLayout().orientation() == QPageLayout::Landscape ? kPrinterLandscape
                                                                                       : kPrinterPortrait);
    SetPrinterPaper(printer.pageLayout().pageSize());
}

void CMainFrame::Queue(std::function<void()> work)
{
    QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}

// A posted call is for the window it was posted to: once that window has gone, another
// may stand at its address (a hand-over closes every document and opens the next at
// once), and the call is dropped rather than run on the newcomer.
void CMainFrame::PostNewWindow(IHostedView& view)
{
    IHostedView* source = &view;
    QPointer<QWidget> alive(view.GetWidget());
    Queue([this, source, alive] {
        if (!alive || !FindChild(source))
            return;
        AddView(std::unique_ptr<IHostedView>(source->CreateNextView()));
    });
}

void CMainFrame::PostCloseDocument(IHostedView& view)
{
    const void* key = view.GetDocumentKey();
    QPointer<QWidget> alive(view.GetWidget());
    Queue([this, key, alive] {
        if (alive)
            CloseDocument(key);
    });
}

void CMainFrame::PostNextWindow()
{
    Queue([this] { m_mdi->activateNextSubWindow(); });
}

void CMainFrame::PostPreviousWindow()
{
    Queue([this] { m_mdi->activatePreviousSubWindow(); });
}

void CMainFrame::PostCommand(IHostedView& view, int id)
{
    IHostedView* target = &view;
    QPointer<QWidget> alive(view.GetWidget());
    Queue([this, target, alive, id] {
        if (alive && FindChild(target))
            target->RunCommand(id);
    });
}

std::vector<IHostedView*> CMainFrame::GetDocumentViews(const void* documentKey) const
{
    std::vector<IHostedView*> views;
    for (CChildFrame* child : GetChildren())
        if (child->GetDocumentKey() == documentKey)
            views.push_back(child->GetView());
    return views;
}
