/*
 * Shows the MDI area's child windows in creation order, lets the user activate one and closes any
 * selected ones. Fill rebuilds the list from the area each time, skipping windows in m_closed,
 * which have accepted close but are still listed by the area. Each item carries its window's
 * pointer, which the handlers check against the area's current list before use.
 */
#include "app/shell/WindowManagerDlg.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kList = 1001;
constexpr int kActivate = 1002;
constexpr int kCloseWindows = 1003;
}  // namespace

CWindowManagerDlg::CWindowManagerDlg(QMdiArea* area, QWidget* parent) : CSorviDialog(parent), m_area(area)
{
    setWindowTitle(tr("Windows"));
    auto* layout = new QHBoxLayout(this);
    m_list = NewControl<QListWidget>(this, kList);
    // Extended selection serves Close Window(s); Activate uses only the current item.
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    layout->addWidget(m_list, 1);
    auto* buttons = new QVBoxLayout;
    auto* activate = NewControl<QPushButton>(this, kActivate, tr("&Activate"));
    auto* close = NewControl<QPushButton>(this, kCloseWindows, tr("&Close Window(s)"));
    auto* ok = NewControl<QPushButton>(this, kIdOk, tr("OK"));
    buttons->addWidget(activate);
    buttons->addWidget(close);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    connect(activate, &QPushButton::clicked, this, [this] { OnActivate(); });
    connect(close, &QPushButton::clicked, this, [this] { OnCloseWindows(); });
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { OnActivate(); });
    Fill();
}

void CWindowManagerDlg::Fill()
{
    m_list->clear();
    // The active window becomes the current item, so Activate or a double-click with no other
    // choice keeps it active.
    QMdiSubWindow* active = m_area->activeSubWindow();
    for (QMdiSubWindow* sub : m_area->subWindowList(QMdiArea::CreationOrder)) {
        // A closed window goes only when its deletion runs.
        if (std::find(m_closed.begin(), m_closed.end(), sub) != m_closed.end())
            continue;
        auto* item = new QListWidgetItem(sub->windowTitle(), m_list);
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(sub)));
        if (sub == active)
            m_list->setCurrentItem(item);
    }
}

void CWindowManagerDlg::OnActivate()
{
    QListWidgetItem* item = m_list->currentItem();
    if (!item)
        return;
    auto* sub = static_cast<QMdiSubWindow*>(item->data(Qt::UserRole).value<void*>());
    // A window no longer in the area is not activated, but the dialog still closes.
    if (m_area->subWindowList().contains(sub))
        m_area->setActiveSubWindow(sub);
    EndDialog(QDialog::Accepted);
}

void CWindowManagerDlg::OnCloseWindows()
{
    // A QPointer turns null if its window is deleted while earlier ones close, so that entry is
    // skipped.
    std::vector<QPointer<QMdiSubWindow>> chosen;
    for (QListWidgetItem* item : m_list->selectedItems())
        chosen.emplace_back(static_cast<QMdiSubWindow*>(item->data(Qt::UserRole).value<void*>()));
    for (QPointer<QMdiSubWindow>& sub : chosen)
        if (sub && m_area->subWindowList().contains(sub.data()) && sub->close())
            m_closed.push_back(sub.data());
    Fill();
}
