/*
 * Routes every modal wait through one active IModalSeam, which is the interactive seam running
 * real Qt dialogs unless SetModalSeam installed another. Message boxes with one Ok button go
 * through a keyed list of kept messages: SayInBox keeps the message, then ShowKeptMessage marks it
 * standing, shows it and forgets it only once the box is answered. Boxes with more buttons ask the
 * seam directly, and an unanswered one counts as No or Cancel. Whatever stays kept is drained by
 * TakeKeptMessages, oldest first.
 */
#include "app/dialogs/ModalSeam.h"

#include <QDialog>
#include <QFileDialog>
#include <QHeaderView>
#include <QMessageBox>
#include <QScreen>
#include <QTreeView>
#include <algorithm>
#include <deque>
#include <utility>

namespace {

class CInteractiveModalSeam : public IModalSeam {
public:
    int RunModal(QDialog& dialog) override { return dialog.exec(); }

    std::optional<MsgAnswer> ShowMessageBox(QWidget* parent, const std::string& text, MessageKind kind,
                                            MsgButtons buttons) override
    {
        // Ok is only a starting value; every MsgButtons value is set in the switch.
        QMessageBox::StandardButtons set = QMessageBox::Ok;
        switch (buttons) {
        case MsgButtons::Ok: set = QMessageBox::Ok; break;
        case MsgButtons::OkCancel: set = QMessageBox::Ok | QMessageBox::Cancel; break;
        case MsgButtons::YesNo: set = QMessageBox::Yes | QMessageBox::No; break;
        case MsgButtons::YesNoCancel: set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
        }
        // Any kind other than Error or Warning gets the information icon.
        const QMessageBox::Icon icon = kind == MessageKind::Error     ? QMessageBox::Critical
                                       : kind == MessageKind::Warning ? QMessageBox::Warning
                                                                      : QMessageBox::Information;
        QMessageBox box(icon, QStringLiteral("Sorvi"), QString::fromStdString(text), set, parent);
        // A button, Escape or the title bar's close ends the box through done(); an event loop
        // ended under it (the program ends) does not: the box went unanswered.
        bool answered = false;
        QObject::connect(&box, &QDialog::finished, [&answered] { answered = true; });
        const int button = box.exec();
        if (!answered)
            return std::nullopt;
        switch (button) {
        case QMessageBox::Ok: return MsgAnswer::Ok;
        case QMessageBox::Yes: return MsgAnswer::Yes;
        case QMessageBox::No: return MsgAnswer::No;
        // Any other button, such as Cancel, maps to No for a YesNo box, which has no Cancel
        // answer, and to Cancel for the rest.
        default: return buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Cancel;
        }
    }

    std::vector<std::string> AskFileNames(QWidget* parent, const FileDialogRequest& request) override
    {
        // The unique_ptr owns the dialog, so it is destroyed on every return from here.
        const std::unique_ptr<QFileDialog> dialog = MakeFileDialog(parent, request);
        std::vector<std::string> paths;
        // A rejected dialog gives an empty list, which callers read as cancelled.
        if (dialog->exec() != QDialog::Accepted)
            return paths;
        for (const QString& p : dialog->selectedFiles())
            paths.push_back(p.toStdString());
        return paths;
    }
};

CInteractiveModalSeam g_interactive;
// The active seam starts as the interactive one and is never null, since SetModalSeam replaces
// null with it.
IModalSeam* g_seam = &g_interactive;

}  // namespace

std::unique_ptr<QFileDialog> MakeFileDialog(QWidget* parent, const FileDialogRequest& request)
{
    auto dialog = std::make_unique<QFileDialog>(parent, QString::fromStdString(request.title),
                                                QString::fromStdString(request.initialPath),
                                                QString::fromStdString(request.filter));
    dialog->setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Save always gives AnyFile; for Open, multiple wins over mustExist, so multiple without
    // mustExist still allows only existing files.
    dialog->setFileMode(request.save       ? QFileDialog::AnyFile
                        : request.multiple ? QFileDialog::ExistingFiles
                        : request.mustExist ? QFileDialog::ExistingFile
                                            : QFileDialog::AnyFile);
    // The caller asks about replacing, with the suffix already added.
    dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!request.defaultSuffix.empty())
        dialog->setDefaultSuffix(QString::fromStdString(request.defaultSuffix));
    // Qt's own dialog (no desktop one) starts with columns of fixed widths that run past
    // its default width: size, type and date take the width of what they show, the name
    // the rest, and the dialog is as wide as that needs, within the screen.
    if (auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = view->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        // Set after the all-columns mode so that column 0, the name, alone stretches.
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        // At least 800 by 500, then capped at nine tenths of the screen: on a 1920 by 1080
        // available area the limit is 1728 by 972, and on a small screen the cap wins over the
        // minimum.
        QSize size = dialog->sizeHint().expandedTo(QSize(800, 500));
        if (const QScreen* screen = dialog->screen())
            size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
        dialog->resize(size);
    }
    return dialog;
}

IModalSeam& GetModalSeam()
{
    return *g_seam;
}

IModalSeam* SetModalSeam(IModalSeam* seam)
{
    IModalSeam* previous = g_seam;
    g_seam = seam ? seam : &g_interactive;
    return previous;
}

int DoModal(QDialog& dialog)
{
    return GetModalSeam().RunModal(dialog);
}

namespace {

MsgAnswer AskInBox(QWidget* parent, BoxMessage message, MsgButtons buttons)
{
    // A one-button box goes through the kept list, so an unanswered message is kept rather than
    // lost; the answer is Ok either way.
    if (buttons == MsgButtons::Ok) {
        SayInBox(parent, std::move(message));
        return MsgAnswer::Ok;
    }
    const std::optional<MsgAnswer> answer = GetModalSeam().ShowMessageBox(parent, message.text, message.kind, buttons);
    // Nothing from the seam means the box ended unanswered.
    return answer.value_or(buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Cancel);
}

// A kept message; standing is true only while ShowKeptMessage has its box up.
struct Kept {
    unsigned key;
    BoxMessage message;
    bool standing = false;
};

struct KeptMessages {
    std::deque<Kept> kept;
    unsigned lastKey = 0;

    // A linear search by key; null when the key was forgotten or taken.
    Kept* Find(unsigned key)
    {
        const auto it = std::find_if(kept.begin(), kept.end(), [key](const Kept& k) { return k.key == key; });
        return it == kept.end() ? nullptr : &*it;
    }
};

KeptMessages& Messages()
{
    // One list for the program, built on first use.
    static KeptMessages messages;
    return messages;
}

}  // namespace

MsgAnswer SorviMessageBox(QWidget* parent, const std::string& text, MessageKind kind, MsgButtons buttons)
{
    // Id 0 marks a text of its own, not one from the message table.
    return AskInBox(parent, {0, text, kind}, buttons);
}

MsgAnswer SorviMessageBox(QWidget* parent, int id, std::initializer_list<std::string_view> args, MessageKind kind,
                          MsgButtons buttons)
{
    return AskInBox(parent, {id, FormatMessage(id, args), kind}, buttons);
}

unsigned KeepForBox(BoxMessage message)
{
    KeptMessages& messages = Messages();
    // Never 0, so that a key always names a message.
    if (++messages.lastKey == 0)
        ++messages.lastKey;
    messages.kept.push_back({messages.lastKey, std::move(message)});
    return messages.lastKey;
}

std::optional<KeptMessage> NextKeptMessage()
{
    // The deque holds messages in the order they were kept, so the first one not standing is the
    // oldest waiting.
    for (const Kept& k : Messages().kept)
        if (!k.standing)
            return KeptMessage{k.key, k.message};
    return std::nullopt;
}

void ForgetKeptMessage(unsigned key)
{
    // Removes every entry of that key; an unknown key changes nothing.
    std::erase_if(Messages().kept, [key](const Kept& k) { return k.key == key; });
}

bool ShowKeptMessage(QWidget* parent, unsigned key)
{
    Kept* kept = Messages().Find(key);
    // A key no longer kept was said some other way, which counts as answered.
    if (!kept)
        return true;
    kept->standing = true;
    // A copy: the box runs events, and the list changes under it.
    const BoxMessage message = kept->message;
    // The optional holds an answer only when the box was answered.
    if (GetModalSeam().ShowMessageBox(parent, message.text, message.kind, MsgButtons::Ok)) {
        ForgetKeptMessage(key);
        return true;
    }
    // Looked up again rather than through kept: while the box ran, the entry may have been
    // forgotten or taken and the deque changed.
    if (Kept* still = Messages().Find(key))
        still->standing = false;
    return false;
}

void SayInBox(QWidget* parent, BoxMessage message)
{
    // The new key's message is shown at once; if unanswered it stays kept for NextKeptMessage.
    ShowKeptMessage(parent, KeepForBox(std::move(message)));
}

std::vector<BoxMessage> TakeKeptMessages()
{
    std::vector<BoxMessage> taken;
    // The list is swapped for an empty one before the moves, so nothing is kept afterwards; later
    // keys keep counting from lastKey.
    for (Kept& k : std::exchange(Messages().kept, {}))
        taken.push_back(std::move(k.message));
    return taken;
}
