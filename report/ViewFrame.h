#pragma once
// The two sides of a document window in the main frame. IHostedView is what the frame
// asks of a window it hosts (a report page view or a math-file section view);
// IViewFrame is what such a window asks of the frame. The frame implements
// IViewFrame and the views implement IHostedView; tests use doubles of either side.
//
// Views of one document share it (std::shared_ptr): the document lives while one of
// its windows is open, and closing a document closes all of its windows.
#include <optional>
#include <string>
#include <vector>

class QWidget;

class IHostedView {
public:
    enum class Kind { Other, Report, MathFile };

    virtual ~IHostedView() = default;

    // The window itself; the frame puts it into a child window and owns it from then on.
    virtual QWidget* GetWidget() = 0;
    virtual Kind GetKind() const = 0;

    // Identity of the document shown: equal for every window on one document.
    virtual const void* GetDocumentKey() const = 0;
    // The document's title (its file name) for the child window's caption.
    virtual std::string GetDocumentTitle() const = 0;
    // Report views: the part name of the document's analysis, when it holds one.
    virtual std::optional<std::string> GetPartName() const { return std::nullopt; }
    // Report views: the name of the first component that has one; math-file views:
    // the view's title name. Nothing when the view has none.
    virtual std::optional<std::string> GetTitleName() const { return std::nullopt; }

    // A new window on the same document (ID_WINDOW_NEW): a view without a parent that
    // takes the document's next page or section; the frame puts it into a child window,
    // which owns it. Null when the document gives no further window.
    virtual IHostedView* CreateNextView() = 0;

    // The view's own commands (ids as in the menus): whether the view handles the
    // command at all, its enabling and check state, and running it.
    virtual bool HandlesCommand(int id) const = 0;
    virtual bool IsCommandEnabled(int id) const = 0;
    virtual bool IsCommandChecked(int id) const { (void)id; return false; }
    virtual void RunCommand(int id) = 0;

    // PDF of the whole document (the frame's PDF command, sent to the document's first
    // view): sets the view's PDF pending and chain flags, and true: the frame then posts
    // the direct print command (57608) to the view. False: the request waits for the PDF
    // under way (the program writes one at a time, report/PdfQueue.h) and those asked for
    // before it, and the document's first view starts it itself at its turn.
    virtual bool RequestPdfChain() = 0;

    // The frame's active child window changed: true for the view that became active,
    // false for the one that was. A report page skipped while covered is drawn when it
    // becomes active; its mouse read-out leaves the status bar when it stops being so.
    virtual void OnActivateView(bool active) { (void)active; }

    // Settings that shape the page changed (the frame updates every view): the view
    // takes its page size again. It does not repaint by itself.
    virtual void OnUpdate() {}

    // The frame closes the view's document (File > Close, closing every document, the
    // main window going): every window of it goes now, this one among them. A PDF of the
    // document under way cannot be completed then; a window closed on its own leaves the
    // others, and a PDF of the document goes on over them.
    virtual void OnCloseDocument() {}
};

class IViewFrame {
public:
    virtual ~IViewFrame() = default;

    // Every Post call is queued: it runs after the event being handled, so a view may
    // ask for its own window to be closed from one of its commands.

    // ID_WINDOW_NEW: another window on the document of this view. The view makes it
    // (the next page or section); a view that has no further window gives none.
    virtual void PostNewWindow(IHostedView& view) = 0;
    // ID_FILE_CLOSE: closes the view's document with all of its windows.
    virtual void PostCloseDocument(IHostedView& view) = 0;
    // The next and previous child window, in the frame's order.
    virtual void PostNextWindow() = 0;
    virtual void PostPreviousWindow() = 0;
    // A command posted to a hosted view (for example 57608 after the PDF request).
    virtual void PostCommand(IHostedView& view, int id) = 0;

    // Text of the status bar's message pane.
    virtual void SetStatusText(const std::string& text) = 0;

    // The view's windows in the frame's order (for the PDF chain over a document's
    // views and for the frame's PDF command, which goes to the first one).
    virtual std::vector<IHostedView*> GetDocumentViews(const void* documentKey) const = 0;
};

// The first window of a document's in the frame's order that is a View; self when there
// is no frame (a view on its own), null when the document has no such window.
template <class View>
View* FirstDocumentView(IViewFrame* frame, const void* documentKey, View* self)
{
    if (!frame)
        return self;
    for (IHostedView* v : frame->GetDocumentViews(documentKey))
        if (auto* view = dynamic_cast<View*>(v))
            return view;
    return nullptr;
}
