/*
 * Keeps one process-wide provider pointer: each CProgressBar asks it for a window when built and
 * passes text and position on, doing nothing when no provider or window exists.
 */
#include "platform/Progress.h"

namespace {

IProgressProvider* g_provider = nullptr;

}  // namespace

IProgressProvider* SetProgressProvider(IProgressProvider* provider)
{
    IProgressProvider* old = g_provider;
    g_provider = provider;
    return old;
}

CProgressBar::CProgressBar(int steps) : m_steps(steps)
{
    if (g_provider)
        m_window = g_provider->CreateProgressWindow(steps);
}

CProgressBar::~CProgressBar() = default;

void CProgressBar::SetText(const std::string& text)
{
    if (m_window)
        m_window->SetText(text);
}

void CProgressBar::SetPos(int pos)
{
    if (m_window)
        m_window->SetPos(pos);
}
