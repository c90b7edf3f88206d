#pragma once
// The user-defined toolbars of the main frame: at most ten (ids 0xE828 to 0xE831),
// each a name and a row of the frame's commands, made, renamed and deleted in the
// customisation dialog, filled by dragging commands onto them, and kept in the
// settings file (section "UserToolbars": "Name<n>", "Buttons<n>") across runs.
//
// A button shows its command's own icon, or one of the user images: the 35 x 35
// pixel images of "UserImages.bmp" (a strip of them side by side, at most 819,200
// bytes), read once from the current folder when the frame is made.
#include <QIcon>
#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <string>
#include <vector>

class QAction;
class QMainWindow;
class QToolBar;

constexpr int kFirstUserToolbarId = 0xE828;
constexpr int kUserToolbarCount = 10;
constexpr int kUserImageSize = 35;
constexpr long long kMaxUserImagesBytes = 819200;
// What a command dragged from the customisation dialog carries.
constexpr const char* kCommandMimeType = "application/x-sorvi-command";

struct UserToolbarButton {
    int command = 0;
    int image = -1;  // index of a user image; -1: the command's own icon
    bool operator==(const UserToolbarButton&) const = default;
};

// The user images of a bitmap strip; empty when the file is missing, too large or no
// image (at least 35 pixels high and wide).
std::vector<QIcon> LoadUserImages(const std::string& path);
// "57601,22831:3" and back (a command, and ":image" when it has a user image).
std::string FormatButtons(const std::vector<UserToolbarButton>& buttons);
std::vector<UserToolbarButton> ParseButtons(const std::string& text);

class CUserToolbars : public QObject {
public:
    // actions: the frame's command by id (null for an unknown id).
    CUserToolbars(QMainWindow* frame, std::function<QAction*(int id)> actions);

    // The toolbars of the settings file (every change is written at once).
    void Load();
    // The user images, when none are set yet.
    bool SetUserImages(std::vector<QIcon> images);
    const std::vector<QIcon>& GetUserImages() const { return m_images; }

    // A new toolbar, docked at the top; null when ten exist or the name is empty or taken.
    QToolBar* Create(const QString& name);
    bool Rename(QToolBar* bar, const QString& name);
    void Remove(QToolBar* bar);
    // Appends a button for command (false for an unknown command); an image the user
    // images do not hold shows the command's own icon.
    bool AddCommand(QToolBar* bar, int command, int image = -1);
    std::vector<QToolBar*> GetBars() const;
    const std::vector<UserToolbarButton>& GetButtons(QToolBar* bar) const;
    QToolBar* Find(const QString& name) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Bar {
        QToolBar* bar = nullptr;
        std::vector<UserToolbarButton> buttons;
    };
    QToolBar* Make(int slot, const QString& name);
    // The settings of one slot (empty when it holds no toolbar); the slot of a user toolbar, -1 for another.
    void SaveSlot(int slot) const;
    int SlotOf(const QToolBar* bar) const;
    // AddCommand without writing the settings file.
    bool Append(QToolBar* bar, int command, int image);
    Bar* Entry(const QToolBar* bar);
    bool NameTaken(const QString& name, const QToolBar* except) const;

    QMainWindow* m_frame;
    std::function<QAction*(int)> m_actions;
    std::map<int, Bar> m_bars;  // by slot 0..9
    std::vector<QIcon> m_images;
};
