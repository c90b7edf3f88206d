#pragma once
// CMainFrame: the program's main window, a multiple-document frame (an MDI area of
// child windows, tabbed when the setting ViewState is 0) with a menu bar, one toolbar,
// up to ten user toolbars (UserToolbars.h) and a status bar whose message pane other
// parts set through SetStatusText, followed by the lock-key panes. Every toolbar docks
// on any side of the frame or floats; the layout is kept across runs.
//
// Every menu and toolbar entry is a command with its id; the tool commands come from
// ToolCommands.cpp (gate and handler), the hosted views' commands from ViewCommands.cpp
// (the active view decides). UpdateCommandUI renews enabling, check marks and child
// titles; it runs when a menu opens, a child window is activated and after a command.
//
// Each child window (CChildFrame) owns one hosted view; the views of a document share
// it. The frame is the views' IViewFrame: its Post calls run after the current event.
// It also receives files handed over by a second start (OnCopyData).
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "report/ViewFrame.h"

class CChildFrame;
class CLockKeyPanes;
class CSorviApp;
class CToolbarCustomizeDlg;
class CUserToolbars;
class CSorviDoc;
class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QMenuBar;
class QTabBar;
class QToolBar;

class CMainFrame : public QMainWindow, public IViewFrame {
public:
    explicit CMainFrame(CSorviApp* app);
    ~CMainFrame() override;

    // The text of the status bar's message pane.
    void SetStatusText(const std::string& text) override;
    std::string GetStatusText() const;

    // The hand-over receiver, for a path the hand-over has checked: closes every
    // document first when CloseAll (default 1) is on, then opens the path with the
    // handed-in and write-outputs flags set. False when nothing was opened.
    bool OnCopyData(const std::string& path);

    // The windows of a freshly loaded analysis document (MakeReportView); the views
    // share the document. title: the document's title (its file name).
    void AddDocumentWindow(std::unique_ptr<CSorviDoc> doc, const std::string& title);
    // A child window for a view; the frame owns both from now on. Null view: nothing.
    CChildFrame* AddView(std::unique_ptr<IHostedView> view);
    // Open documents (distinct documents, not windows).
    int GetDocumentCount() const;
    // Child windows in creation order; the active one (null when none).
    std::vector<CChildFrame*> GetChildren() const;
    CChildFrame* GetActiveChild() const;
    void CloseAllDocuments();
    // Every view of every open document takes the settings again (OnUpdate) and is
    // repainted: after the settings sheet changed zoom, colours or paper.
    void UpdateAllViews();
    // Closes every window of the document now.
    void CloseDocument(const void* documentKey);
    // To the front, restored when minimised.
    void RaiseWindow();

    // Commands by id: runs it when it is enabled (false otherwise); its state.
    bool RunCommand(int id);
    bool IsCommandEnabled(int id) const;
    bool IsCommandChecked(int id) const;
    QAction* GetAction(int id) const;
    void UpdateCommandUI();

    // The password gate of the gated tool commands.
    bool CheckPassword();
    // Command 22831: PDF of the active document through its first view.
    void OnPrintToPdf();
    // Commands 188-196: the look; written as "ApplicationLook", never read back.
    void OnApplicationLook(int id);
    int GetApplicationLook() const { return m_look; }
    // Command 184.
    void OnWindowManager();
    // Command 126: the customisation dialog, modeless (one at a time).
    CToolbarCustomizeDlg* OnCustomize();
    CUserToolbars& GetUserToolbars() const { return *m_userBars; }
    const CLockKeyPanes& GetLockKeyPanes() const { return *m_lockPanes; }
    // The layout of the bars: written when the frame closes, read when it is made.
    void SaveLayout() const;
    // Every help command: help/index.html of the program folder; a message naming it
    // when it is missing.
    void WinHelp();
    bool OpenHelpPage(const std::string& page);
    // The help page opener (tests put their own; empty: the desktop's).
    static void SetUrlOpenerForTest(std::function<bool(const std::string& url)> opener);

    // The nominal editor leaves a nominal file here for the next nominal-to-math command.
    void SetPendingNominalPath(std::string path) { m_pendingNominalPath = std::move(path); }
    std::string TakePendingNominalPath();

    QMdiArea* GetMdiArea() const { return m_mdi; }
    QMenuBar* GetMenuBar() const { return m_menuBar; }
    QToolBar* GetToolBar() const { return m_toolBar; }

    // IViewFrame: queued.
    void PostNewWindow(IHostedView& view) override;
    void PostCloseDocument(IHostedView& view) override;
    void PostNextWindow() override;
    void PostPreviousWindow() override;
    void PostCommand(IHostedView& view, int id) override;
    std::vector<IHostedView*> GetDocumentViews(const void* documentKey) const override;

protected:
    // The bars' context menu, with the customise entry.
    QMenu* createPopupMenu() override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* MakeAction(int id, const QString& text);
    void SetUpTabs();
    void FillDocumentMenu(QMenu* menu);
    // The document menu at the right end of the tab row, beside (never over) the tab bar.
    void PlaceDocumentMenu();
    // An entry of menu that activates child, checked when it is the active one.
    QAction* WindowAction(CChildFrame* child, const QString& text, QMenu* menu);
    void CreateMenus();
    void CreateToolBar();
    void FillRecentFiles();
    void FillWindowMenu();
    void OpenRecentFile(size_t index);
    void OnFileOpen();
    void OnPrintSetup();
    CChildFrame* FindChild(const IHostedView* view) const;
    IHostedView* ActiveView() const;
    void Queue(std::function<void()> work);

    CSorviApp* m_app;
    QMdiArea* m_mdi;
    QLabel* m_message;
    QMenuBar* m_menuBar = nullptr;
    QToolBar* m_toolBar = nullptr;
    CUserToolbars* m_userBars = nullptr;
    CLockKeyPanes* m_lockPanes = nullptr;
    QPointer<CToolbarCustomizeDlg> m_customize;
    QWidget* m_documentMenu = nullptr;
    QTabBar* m_tabBar = nullptr;
    QMenu* m_fileMenu = nullptr;
    QMenu* m_windowMenu = nullptr;
    std::vector<QAction*> m_recentActions;
    std::vector<QAction*> m_windowActions;
    std::map<int, QAction*> m_actions;
    std::string m_pendingNominalPath;
    int m_look = 192;
    // The child whose view was told it is active (cleared when the child goes).
    QPointer<CChildFrame> m_activeChild;
};

// The main window of the running application; null when there is none.
CMainFrame* GetMainFrame();
