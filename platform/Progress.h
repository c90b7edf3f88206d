#pragma once
// CProgressBar: the progress window of a long step (an analysis reading and
// preparing its sections). The core only sets its text and position; the
// window itself comes from the installed provider: the GUI shows a modeless
// dialog, batch runs and tests install none, so no window is made and the
// calls do nothing.
#include <memory>
#include <string>

// One shown progress window; destroyed when its CProgressBar goes.
class IProgressWindow {
public:
    virtual ~IProgressWindow() = default;
    virtual void SetText(const std::string& text) = 0;
    virtual void SetPos(int pos) = 0;
};

class IProgressProvider {
public:
    virtual ~IProgressProvider() = default;
    // A new shown window with the range 0 .. steps; null when none can be made.
    virtual std::unique_ptr<IProgressWindow> CreateProgressWindow(int steps) = 0;
};

// Installs a provider (null: none, the default); returns the previous one.
IProgressProvider* SetProgressProvider(IProgressProvider* provider);

class CProgressBar {
public:
    // Asks the installed provider for a window of steps steps.
    explicit CProgressBar(int steps);
    ~CProgressBar();
    CProgressBar(const CProgressBar&) = delete;
    CProgressBar& operator=(const CProgressBar&) = delete;

    // False when no window was made (no provider, or it refused).
    bool IsCreated() const { return m_window != nullptr; }
    int GetStepCount() const { return m_steps; }
    void SetText(const std::string& text);
    void SetPos(int pos);

private:
    int m_steps;
    std::unique_ptr<IProgressWindow> m_window;
};
