#pragma once
// The caps-lock, num-lock and scroll-lock panes of the status bar: "CAP", "NUM" and
// "SCRL" while the key is on, blank while it is off. The state comes from the X
// server's keyboard indicators (xcb platform) or else from the keyboard LEDs the
// kernel lists under /sys/class/leds; where neither tells it (offscreen, Wayland
// without LEDs to read), the panes stay blank.
#include <QObject>
#include <array>
#include <optional>

class QLabel;
class QStatusBar;

enum class LockKey { Caps, Num, Scroll };

// The key's state, or nothing when the platform does not tell it.
std::optional<bool> ReadLockKeyState(LockKey key);

class CLockKeyPanes : public QObject {
public:
    // Adds the three panes at the right of the status bar and keeps them current.
    explicit CLockKeyPanes(QStatusBar* bar);
    // Renews the panes' texts now.
    void Update();
    const QLabel* Pane(LockKey key) const { return m_panes[static_cast<size_t>(key)]; }

private:
    std::array<QLabel*, 3> m_panes{};
};
