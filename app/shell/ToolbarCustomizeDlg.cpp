/*
 * Builds a modeless dialog over the frame's toolbars and commands, and hands every change to
 * CUserToolbars, which makes, renames, deletes and fills the bars. FillToolbars rebuilds the
 * toolbar list from the frame's direct child toolbars, and each item holds its QToolBar pointer
 * under kBarRole, so its check box shows or hides that bar directly. Each command-list entry holds
 * its action's id under kCommandRole. Dragging an entry puts that id into a kCommandMimeType
 * payload, which the user toolbars' event filter reads on a drop.
 */
#include "app/shell/ToolbarCustomizeDlg.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMimeData>
#include <QPushButton>
#include <QToolBar>

#include "app/shell/UserToolbars.h"

namespace {
// Item data roles: the command id in the command list, and the toolbar pointer in the toolbar
// list.
constexpr int kCommandRole = Qt::UserRole;
constexpr int kBarRole = Qt::UserRole + 1;

// The command list: a dragged entry carries its command id.
class CCommandList : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    QStringList mimeTypes() const override { return {kCommandMimeType}; }
    // Only the first dragged item counts; its id goes out as decimal text.
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override
    {
        if (items.isEmpty())
            return nullptr;
        auto* data = new QMimeData;
        data->setData(kCommandMimeType, QByteArray::number(items.front()->data(kCommandRole).toInt()));
        return data;
    }
};

QPushButton* Button(const QString& text, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}
}  // namespace

CToolbarCustomizeDlg::CToolbarCustomizeDlg(QMainWindow* frame, CUserToolbars& userBars, std::vector<QAction*> commands)
    : QDialog(frame), m_frame(frame), m_userBars(userBars), m_bars(new QListWidget(this)),
      m_name(new QLineEdit(this)), m_commands(new CCommandList(this)), m_image(new QComboBox(this))
{
    setWindowTitle(tr("Customize"));
    // The dialog frees itself when Close is pressed, so no pointer to it stays usable after that.
    setAttribute(Qt::WA_DeleteOnClose);
    m_bars->setObjectName("toolbars");
    m_name->setObjectName("name");
    m_commands->setObjectName("commands");
    m_image->setObjectName("image");
    m_commands->setDragEnabled(true);
    m_commands->setDragDropMode(QAbstractItemView::DragOnly);
    // Actions with empty text, such as separators, get no entry. The mnemonic ampersand is
    // stripped from the shown text, and the action's data, read as an int, becomes the id the
    // entry carries.
    for (QAction* a : commands) {
        if (a->text().isEmpty())
            continue;
        auto* item = new QListWidgetItem(a->icon(), a->text().remove('&'), m_commands);
        item->setData(kCommandRole, a->data().toInt());
    }
    // The combo data is the image index: -1 keeps the command's own icon, and 0 upward picks a
    // user image, labelled from 1 (index 2 shows as "User image 3").
    m_image->addItem(tr("The command's own image"), -1);
    const std::vector<QIcon>& images = m_userBars.GetUserImages();
    for (size_t i = 0; i < images.size(); ++i)
        m_image->addItem(images[i], tr("User image %1").arg(i + 1), int(i));

    // The toolbar list sits in column 0, rows 1 to 4. The name field and the New, Rename and
    // Delete buttons sit in column 1. The commands, image choice and Add button sit in column 2,
    // with Close across row 6.
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(tr("Toolbars:"), this), 0, 0);
    grid->addWidget(m_bars, 1, 0, 4, 1);
    grid->addWidget(new QLabel(tr("Name:"), this), 0, 1);
    grid->addWidget(m_name, 1, 1);
    QPushButton* make = Button(tr("&New"), "new", this);
    QPushButton* rename = Button(tr("&Rename"), "rename", this);
    QPushButton* remove = Button(tr("&Delete"), "delete", this);
    grid->addWidget(make, 2, 1);
    grid->addWidget(rename, 3, 1);
    grid->addWidget(remove, 4, 1);
    grid->addWidget(new QLabel(tr("Commands (drag one onto a user toolbar):"), this), 0, 2);
    grid->addWidget(m_commands, 1, 2, 3, 1);
    grid->addWidget(m_image, 4, 2);
    QPushButton* add = Button(tr("&Add to Toolbar"), "add", this);
    grid->addWidget(add, 5, 2);
    auto* close = new QDialogButtonBox(QDialogButtonBox::Close, this);
    grid->addWidget(close, 6, 0, 1, 3);

    connect(make, &QPushButton::clicked, this, [this] { NewToolbar(); });
    connect(rename, &QPushButton::clicked, this, [this] { RenameToolbar(); });
    connect(remove, &QPushButton::clicked, this, [this] { DeleteToolbar(); });
    connect(add, &QPushButton::clicked, this, [this] { AddSelectedCommand(); });
    connect(close, &QDialogButtonBox::rejected, this, &QDialog::close);
    // Runs only for the user's own clicks, because FillToolbars blocks the list's signals while it
    // sets the first check states.
    connect(m_bars, &QListWidget::itemChanged, this, [](QListWidgetItem* item) {
        if (auto* bar = item->data(kBarRole).value<QToolBar*>())
            bar->setVisible(item->checkState() == Qt::Checked);
    });
    // Copies the selected toolbar's title into the name field, so Rename starts from the current
    // name.
    connect(m_bars, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (item)
            m_name->setText(item->text());
    });
    FillToolbars();
}

void CToolbarCustomizeDlg::FillToolbars()
{
    // Without the blocker, clearing the list and setting each check state would fire itemChanged
    // and toggle bars while the list is being rebuilt.
    const QSignalBlocker block(m_bars);
    m_bars->clear();
    for (QToolBar* bar : m_frame->findChildren<QToolBar*>(Qt::FindDirectChildrenOnly)) {
        // The menu bar's own bar is not one to hide.
        if (bar->windowTitle().isEmpty() || !bar->toggleViewAction()->isVisible())
            continue;
        auto* item = new QListWidgetItem(bar->windowTitle(), m_bars);
        item->setData(kBarRole, QVariant::fromValue(bar));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The check state mirrors the bar's current visibility.
        item->setCheckState(bar->isHidden() ? Qt::Unchecked : Qt::Checked);
    }
}

QToolBar* CToolbarCustomizeDlg::SelectedBar() const
{
    const QListWidgetItem* item = m_bars->currentItem();
    return item ? item->data(kBarRole).value<QToolBar*>() : nullptr;
}

bool CToolbarCustomizeDlg::NewToolbar()
{
    // Create returns null for an empty or taken name, or when every slot is used. The dialog then
    // changes nothing.
    QToolBar* bar = m_userBars.Create(m_name->text());
    if (!bar)
        return false;
    // The list is rebuilt so the new bar appears, and then its row is selected.
    FillToolbars();
    for (int i = 0; i < m_bars->count(); ++i)
        if (m_bars->item(i)->data(kBarRole).value<QToolBar*>() == bar)
            m_bars->setCurrentRow(i);
    return true;
}

bool CToolbarCustomizeDlg::RenameToolbar()
{
    QToolBar* bar = SelectedBar();
    // Rename refuses a bar that is not a user toolbar, and a name that is empty or already taken.
    // The item then takes the bar's title, which is the trimmed name.
    if (!bar || !m_userBars.Rename(bar, m_name->text()))
        return false;
    m_bars->currentItem()->setText(bar->windowTitle());
    return true;
}

bool CToolbarCustomizeDlg::DeleteToolbar()
{
    QToolBar* bar = SelectedBar();
    // The frame's own toolbar stays.
    if (!bar || m_userBars.Find(bar->windowTitle()) != bar)
        return false;
    m_userBars.Remove(bar);
    // Only the one row is removed; the list is not rebuilt.
    delete m_bars->takeItem(m_bars->currentRow());
    return true;
}

bool CToolbarCustomizeDlg::AddSelectedCommand()
{
    const QListWidgetItem* command = m_commands->currentItem();
    // A command must be selected. When no bar is selected, or the selection is not a user toolbar,
    // AddCommand returns false.
    return command && m_userBars.AddCommand(SelectedBar(), command->data(kCommandRole).toInt(),
                                            m_image->currentData().toInt());
}
