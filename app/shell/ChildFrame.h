#pragma once
// CChildFrame: the child window of the main frame around one hosted view (a report
// page view or a math-file section view). It owns the view; closing it ends the view,
// and the document goes with the last view that shares it. Its title follows the
// view (ChildFrameTitle), renewed by OnUpdateFrameTitle.
//
// A window closed on its own (its tab's close button, its title bar) is deleted later, from
// the event loop; its view goes as it closes, so that what the view takes with it (a PDF
// asked from it) leaves the program's PDF queue, and is said with the window's reason, at
// once: nothing that runs before the deletion (File > Exit's question) still finds it.
#include <QMdiSubWindow>
#include <memory>
#include <optional>
#include <string>

#include "report/ViewFrame.h"

// The child window's title: the document title; for a report view the part name (when
// the document has an analysis) and "_" with the name of its first named component;
// for a math-file view the title cut before its last "." (unless that dot is its
// first character), then "_" and the view's title name.
std::string ChildFrameTitle(IHostedView::Kind kind, const std::string& documentTitle,
                            const std::optional<std::string>& partName,
                            const std::optional<std::string>& titleName);
std::string ChildFrameTitle(const IHostedView& view);

class CChildFrame : public QMdiSubWindow {
public:
    explicit CChildFrame(std::unique_ptr<IHostedView> view);
    ~CChildFrame() override;

    // Null once the window has closed.
    IHostedView* GetView() const { return m_view.get(); }
    const void* GetDocumentKey() const { return m_view ? m_view->GetDocumentKey() : nullptr; }
    void OnUpdateFrameTitle();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void EndView();

    std::unique_ptr<IHostedView> m_view;
};
