/*
 * Keeps up to kUserToolbarCount user toolbars in numbered slots; each slot is a QToolBar on the
 * frame plus the list of command and image buttons it shows. Every slot is mirrored into the
 * settings section as a name key and a buttons key. Load rebuilds the bars at start. Create,
 * Rename, Remove and AddCommand each change one slot and write it back at once through SaveSlot,
 * while Append adds a button without writing. Command ids become QActions through the function
 * given to the constructor, and an event filter on each bar appends a dragged command when it is
 * dropped.
 */
#include "app/shell/UserToolbars.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QImage>
#include <QMainWindow>
#include <QMimeData>
#include <QPixmap>
#include <QToolBar>
#include <sstream>

#include "geometry/Settings.h"

namespace {
constexpr const char* kSection = "UserToolbars";

std::string Key(const char* what, int slot)
{
    // For example, Key("Name", 3) gives "Name3".
    return what + std::to_string(slot);
}

// The command a drag carries; 0 when it carries none.
int DraggedCommand(const QMimeData* data)
{
    // A payload that does not read as a number gives 0, which counts as no command.
    return data && data->hasFormat(kCommandMimeType) ? data->data(kCommandMimeType).toInt() : 0;
}
}  // namespace

std::vector<QIcon> LoadUserImages(const std::string& path)
{
    const QFileInfo info(QString::fromStdString(path));
    // The file must be a regular file no larger than kMaxUserImagesBytes.
    if (!info.isFile() || info.size() > kMaxUserImagesBytes)
        return {};
    const QImage strip(info.filePath());
    std::vector<QIcon> images;
    if (strip.isNull() || strip.height() < kUserImageSize)
        return images;
    // The strip is cut into square tiles along its top 35 rows, from the left; a partial tile at
    // the right end is dropped. A width of 100 gives two images, at x 0 and 35, and leaves 30
    // columns unused.
    for (int x = 0; x + kUserImageSize <= strip.width(); x += kUserImageSize)
        images.emplace_back(QPixmap::fromImage(strip.copy(x, 0, kUserImageSize, kUserImageSize)));
    return images;
}

// The buttons {57601, -1} and {22831, 3} give "57601,22831:3"; an empty list gives "".
std::string FormatButtons(const std::vector<UserToolbarButton>& buttons)
{
    std::string text;
    for (const UserToolbarButton& b : buttons) {
        if (!text.empty())
            text += ',';
        text += std::to_string(b.command);
        if (b.image >= 0)
            text += ':' + std::to_string(b.image);
    }
    return text;
}

std::vector<UserToolbarButton> ParseButtons(const std::string& text)
{
    std::vector<UserToolbarButton> buttons;
    std::istringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        UserToolbarButton b;
        char colon = 0;
        std::istringstream one(item);
        // An item whose command does not read, or is 0 or below, is skipped.
        if (!(one >> b.command) || b.command <= 0)
            continue;
        // At the end of an item the colon read fails, so the button is kept with image -1. If more
        // follows, it must be ':' and then a non-negative image. So "5:-1" and "5x" are skipped.
        if (one >> colon && (colon != ':' || !(one >> b.image) || b.image < 0))
            continue;
        buttons.push_back(b);
    }
    return buttons;
}

CUserToolbars::CUserToolbars(QMainWindow* frame, std::function<QAction*(int id)> actions)
    : QObject(frame), m_frame(frame), m_actions(std::move(actions))
{
}

void CUserToolbars::Load()
{
    for (int slot = 0; slot < kUserToolbarCount; ++slot) {
        const std::string name = GetSettingString(kSection, Key("Name", slot), "");
        // A slot with an empty name is skipped. A slot whose name an earlier slot already holds is
        // also skipped, which keeps titles unique, and each bar keeps its own slot number.
        if (name.empty() || NameTaken(QString::fromStdString(name), nullptr))
            continue;
        QToolBar* bar = Make(slot, QString::fromStdString(name));
        // Append silently drops buttons whose command is unknown, and the settings are not
        // rewritten here.
        for (const UserToolbarButton& b : ParseButtons(GetSettingString(kSection, Key("Buttons", slot), "")))
            Append(bar, b.command, b.image);
    }
}

void CUserToolbars::SaveSlot(int slot) const
{
    const auto it = m_bars.find(slot);
    const bool used = it != m_bars.end();
    // A slot without a bar is written as two empty strings, which Load then skips.
    SetSettingString(kSection, Key("Name", slot), used ? it->second.bar->windowTitle().toStdString() : "");
    SetSettingString(kSection, Key("Buttons", slot), used ? FormatButtons(it->second.buttons) : "");
}

int CUserToolbars::SlotOf(const QToolBar* bar) const
{
    for (const auto& [slot, entry] : m_bars)
        if (entry.bar == bar)
            return slot;
    return -1;
}

bool CUserToolbars::SetUserImages(std::vector<QIcon> images)
{
    // The first images set stay: a later file does not replace them.
    if (!m_images.empty())
        return false;
    m_images = std::move(images);
    // Returns true only when a non-empty set was stored; an empty set leaves the slot open, so a
    // later call can still set the images.
    return !m_images.empty();
}

QToolBar* CUserToolbars::Create(const QString& name)
{
    if (name.trimmed().isEmpty() || NameTaken(name.trimmed(), nullptr))
        return nullptr;
    // The new bar takes the lowest free slot and is written to the settings at once.
    for (int slot = 0; slot < kUserToolbarCount; ++slot)
        if (!m_bars.count(slot)) {
            QToolBar* bar = Make(slot, name.trimmed());
            SaveSlot(slot);
            return bar;
        }
    return nullptr;
}

QToolBar* CUserToolbars::Make(int slot, const QString& name)
{
    auto* bar = new QToolBar(name, m_frame);
    // The id names the bar in the frame's saved layout.
    bar->setObjectName(QStringLiteral("c%1").arg(kFirstUserToolbarId + slot));
    bar->setAcceptDrops(true);
    bar->installEventFilter(this);
    m_frame->addToolBar(Qt::TopToolBarArea, bar);
    // Shown at once, also in a frame already on the screen.
    bar->show();
    // The new entry starts with no buttons and replaces any entry the slot held before.
    m_bars[slot] = {bar, {}};
    return bar;
}

bool CUserToolbars::Rename(QToolBar* bar, const QString& name)
{
    Bar* entry = Entry(bar);
    // The name is checked trimmed, and NameTaken ignores this bar itself, so a bar can keep its
    // own name.
    if (!entry || name.trimmed().isEmpty() || NameTaken(name.trimmed(), bar))
        return false;
    bar->setWindowTitle(name.trimmed());
    SaveSlot(SlotOf(bar));
    return true;
}

void CUserToolbars::Remove(QToolBar* bar)
{
    const int slot = SlotOf(bar);
    if (slot < 0)
        return;
    m_frame->removeToolBar(bar);
    bar->deleteLater();
    // The slot is erased before SaveSlot, so that SaveSlot sees it unused and writes empty
    // strings.
    m_bars.erase(slot);
    SaveSlot(slot);
}

bool CUserToolbars::AddCommand(QToolBar* bar, int command, int image)
{
    if (!Append(bar, command, image))
        return false;
    // The settings are written only after Append succeeds.
    SaveSlot(SlotOf(bar));
    return true;
}

bool CUserToolbars::Append(QToolBar* bar, int command, int image)
{
    Bar* entry = Entry(bar);
    QAction* action = m_actions ? m_actions(command) : nullptr;
    // Rejects a bar that is not a user toolbar, an id the action lookup cannot resolve, and any
    // image below -1.
    if (!entry || !action || image < -1)
        return false;
    // An image the current folder's file does not hold: the command's own icon, the choice kept.
    if (image < 0 || image >= int(m_images.size())) {
        // The command's action itself goes on the bar, so the button acts exactly like the menu
        // command.
        bar->addAction(action);
    } else {
        // A button of its own with the user image; it runs and follows the command.
        auto* button = new QAction(m_images[size_t(image)], action->text(), bar);
        // Only the enabled state follows the command; the text is copied once when the button is
        // made.
        button->setEnabled(action->isEnabled());
        connect(button, &QAction::triggered, action, &QAction::trigger);
        connect(action, &QAction::changed, button, [button, action] { button->setEnabled(action->isEnabled()); });
        bar->addAction(button);
    }
    entry->buttons.push_back({command, image});
    return true;
}

std::vector<QToolBar*> CUserToolbars::GetBars() const
{
    std::vector<QToolBar*> bars;
    for (const auto& [slot, entry] : m_bars)
        bars.push_back(entry.bar);
    return bars;
}

const std::vector<UserToolbarButton>& CUserToolbars::GetButtons(QToolBar* bar) const
{
    // A bar that is not a user toolbar gets this static empty list, so the returned reference
    // stays valid.
    static const std::vector<UserToolbarButton> none;
    for (const auto& [slot, entry] : m_bars)
        if (entry.bar == bar)
            return entry.buttons;
    return none;
}

QToolBar* CUserToolbars::Find(const QString& name) const
{
    for (const auto& [slot, entry] : m_bars)
        if (entry.bar->windowTitle() == name)
            return entry.bar;
    return nullptr;
}

CUserToolbars::Bar* CUserToolbars::Entry(const QToolBar* bar)
{
    for (auto& [slot, entry] : m_bars)
        if (entry.bar == bar)
            return &entry;
    return nullptr;
}

bool CUserToolbars::NameTaken(const QString& name, const QToolBar* except) const
{
    // Looks for an exact, case-sensitive title among the user toolbars only.
    const QToolBar* other = Find(name);
    return other && other != except;
}

bool CUserToolbars::eventFilter(QObject* watched, QEvent* event)
{
    auto* bar = qobject_cast<QToolBar*>(watched);
    // Events of anything other than a user toolbar pass through unfiltered.
    if (!bar || !Entry(bar))
        return false;
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        // Drag enter and drag move events are accepted only when they carry a command id.
        if (DraggedCommand(drag->mimeData()) != 0) {
            drag->acceptProposedAction();
            return true;
        }
    } else if (event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        // A drop whose command AddCommand refuses is not accepted and passes on.
        if (const int command = DraggedCommand(drop->mimeData()); command != 0 && AddCommand(bar, command)) {
            drop->acceptProposedAction();
            return true;
        }
    }
    return false;
}
