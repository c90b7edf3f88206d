#pragma once
// CMainFrame: the program's main window, a multiple-document frame (an MDI area of
// document windows) with a status bar whose first pane other parts set through
// SetStatusText. It receives files handed over by a second start (OnCopyData).
// The frame owns its document windows; each document window owns its document.
#include <QMainWindow>
#include <memory>
#include <string>

class CSorviApp;
class CSorviDoc;
class QLabel;
class QMdiArea;

class CMainFrame : public QMainWindow {
public:
    explicit CMainFrame(CSorviApp* app);
    ~CMainFrame() override;

    // The text of the status bar's message pane.
    void SetStatusText(const std::string& text);
    std::string GetStatusText() const;

    // The hand-over receiver, for a path the hand-over has checked: closes every
    // document first when CloseAll (default 1) is on, then opens the path with the
    // handed-in and write-outputs flags set. False when nothing was opened.
    bool OnCopyData(const std::string& path);

    // A new document window for a loaded document; the frame owns both.
    void AddDocumentWindow(std::unique_ptr<CSorviDoc> doc, const std::string& title);
    int GetDocumentCount() const;
    void CloseAllDocuments();
    // To the front, restored when minimised.
    void RaiseWindow();

private:
    void CreateMenus();

    CSorviApp* m_app;
    QMdiArea* m_mdi;
    QLabel* m_message;
};

// The main window of the running application; null when there is none.
CMainFrame* GetMainFrame();
