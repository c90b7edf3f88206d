#include "app/shell/ChildFrame.h"

#include <QCloseEvent>
#include <QPixmap>

std::string ChildFrameTitle(IHostedView::Kind kind, const std::string& documentTitle,
                            const std::optional<std::string>& partName,
                            const std::optional<std::string>& titleName)
{
    std::string title = documentTitle;
    switch (kind) {
    case IHostedView::Kind::Report:
        if (partName)
            title = *partName;
        if (titleName)
            title += "_" + *titleName;
        break;
    case IHostedView::Kind::MathFile:
        if (const size_t dot = title.rfind('.'); dot != std::string::npos && dot != 0)
            title.erase(dot);
        title += "_" + titleName.value_or("");
        break;
    case IHostedView::Kind::Other: break;
    }
    return title;
}

std::string ChildFrameTitle(const IHostedView& view)
{
    return ChildFrameTitle(view.GetKind(), view.GetDocumentTitle(), view.GetPartName(), view.GetTitleName());
}

CChildFrame::CChildFrame(std::unique_ptr<IHostedView> view) : m_view(std::move(view))
{
    setAttribute(Qt::WA_DeleteOnClose);
    // Tabs show no document icons: an empty icon in place of the application's.
    QPixmap none(1, 1);
    none.fill(Qt::transparent);
    setWindowIcon(QIcon(none));
    setWidget(m_view->GetWidget());
    OnUpdateFrameTitle();
}

CChildFrame::~CChildFrame()
{
    EndView();
}

void CChildFrame::EndView()
{
    // The view owns its window (often it is the window): take it out of the child
    // window first, so that it is deleted once, with the view.
    setWidget(nullptr);
    m_view.reset();
}

void CChildFrame::closeEvent(QCloseEvent* event)
{
    QMdiSubWindow::closeEvent(event);
    // The area has let the window go; the view goes with the close, not with the deletion.
    if (event->isAccepted() && m_view)
        EndView();
}

void CChildFrame::OnUpdateFrameTitle()
{
    if (!m_view)
        return;
    const QString title = QString::fromStdString(ChildFrameTitle(*m_view));
    if (windowTitle() != title)
        setWindowTitle(title);
}
