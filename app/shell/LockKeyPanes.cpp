/*
 * Shows whether caps lock, num lock and scroll lock are on as three status-bar labels. With X11
 * support built in, the state is read first from the X server's named keyboard indicators, and
 * otherwise from the brightness files of kernel LEDs. The panes object starts a timer that calls
 * Update every 250 ms, and Update asks ReadLockKeyState for each key in enum order. kTexts,
 * kLedSuffix and kIndicatorNames are indexed by the LockKey value, so their order must stay Caps,
 * Num, Scroll.
 */
#include "app/shell/LockKeyPanes.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>

#ifdef SORVI_HAVE_X11
#include <X11/XKBlib.h>
#endif

namespace {
constexpr int kPollMs = 250;
constexpr const char* kTexts[] = {"CAP", "NUM", "SCRL"};
constexpr const char* kLedSuffix[] = {"::capslock", "::numlock", "::scrolllock"};
#ifdef SORVI_HAVE_X11
constexpr const char* kIndicatorNames[] = {"Caps Lock", "Num Lock", "Scroll Lock"};

std::optional<bool> FromX11(LockKey key)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display)
        return std::nullopt;
    // Passing True only looks up an existing atom, so a server without that indicator name yields
    // None and nothing is returned.
    const Atom name = XInternAtom(display, kIndicatorNames[static_cast<int>(key)], True);
    Bool on = False;
    if (name == None || !XkbGetNamedIndicator(display, name, nullptr, &on, nullptr, nullptr))
        return std::nullopt;
    return on != False;
}
#endif

// Any keyboard LED of the kind that is lit; nothing when the kernel lists none.
std::optional<bool> FromLeds(LockKey key)
{
    const QDir leds("/sys/class/leds");
    const QString suffix = kLedSuffix[static_cast<int>(key)];
    std::optional<bool> state;
    for (const QString& name : leds.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!name.endsWith(suffix))
            continue;
        QFile f(leds.filePath(name + "/brightness"));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const bool lit = f.readAll().trimmed().toInt() > 0;
        // Several keyboards may each list an LED, and one lit LED makes the key on: unlit then lit
        // gives true. The state stays empty only when no matching LED could be read.
        state = state.value_or(false) || lit;
    }
    return state;
}
}  // namespace

std::optional<bool> ReadLockKeyState(LockKey key)
{
#ifdef SORVI_HAVE_X11
    // An empty X11 answer falls through to the LEDs, but a false one is returned as it is.
    if (std::optional<bool> x = FromX11(key))
        return x;
#endif
    return FromLeds(key);
}

CLockKeyPanes::CLockKeyPanes(QStatusBar* bar) : QObject(bar)
{
    for (size_t i = 0; i < m_panes.size(); ++i) {
        auto* pane = new QLabel(bar);
        pane->setObjectName(QStringLiteral("lock-%1").arg(kTexts[i]));
        // As wide as the text it shows, so the panes do not jump.
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(QStringLiteral("SCRL")) + 8);
        pane->setAlignment(Qt::AlignCenter);
        bar->addPermanentWidget(pane);
        m_panes[i] = pane;
    }
    // No event tells a lock key's change from outside the window: ask a few times a second.
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &CLockKeyPanes::Update);
    timer->start(kPollMs);
    // Fills the panes at once rather than leaving them blank until the first tick.
    Update();
}

void CLockKeyPanes::Update()
{
    for (size_t i = 0; i < m_panes.size(); ++i) {
        const std::optional<bool> on = ReadLockKeyState(static_cast<LockKey>(i));
        // An unknown state is shown the same as off.
        m_panes[i]->setText(on.value_or(false) ? kTexts[i] : "");
    }
}
