#pragma once
// CProgressBarDlg: the window of the analysis progress (dialog 166): a progress
// control (1207) with the range 0 .. the range maximum and one line of text (1208).
// It is modeless, centred on its parent (the main window), has no close button and
// ignores a close request or Escape: the analysis that drives it owns it and ends it.
//
// SetText and SetPos repaint at once without running the event loop, so a progress
// update never delivers user input or a handed-over file while a document loads.
// Only when it is made does the provider wait (at most half a second) for the window
// system to show it, delivering neither input nor socket events meanwhile.
//
// CProgressBarProvider makes these windows for the core's CProgressBar
// (platform/Progress.h); start-up installs one, batch runs install none.
#include <QDialog>
#include <functional>
#include <memory>
#include <string>

#include "platform/Progress.h"

class QLineEdit;
class QProgressBar;

class CProgressBarDlg : public QDialog {
public:
    // rangeMax below 1 becomes 1: an analysis without sections still has a range.
    CProgressBarDlg(int rangeMax, QWidget* parent);

    // The range 0 .. the range maximum; centred on the parent (or the screen).
    void OnInitDialog();
    // Centred on the parent's frame (without one, on the screen).
    void CentreOnParent();
    void SetText(const std::string& text);
    void SetPos(int pos);

    QProgressBar* ProgressControl() const { return m_progress; }
    QLineEdit* TextLine() const { return m_text; }
    int GetRangeMax() const { return m_rangeMax; }

    // The run owns the window: neither Escape nor a close request ends it.
    void reject() override {}

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    int m_rangeMax;
    QProgressBar* m_progress;
    QLineEdit* m_text;
};

class CProgressBarProvider : public IProgressProvider {
public:
    // parent: the window to centre on when a run starts (null: none).
    explicit CProgressBarProvider(std::function<QWidget*()> parent) : m_parent(std::move(parent)) {}
    std::unique_ptr<IProgressWindow> CreateProgressWindow(int steps) override;

private:
    std::function<QWidget*()> m_parent;
};
