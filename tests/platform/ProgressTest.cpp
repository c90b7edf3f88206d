// The progress window: nothing without a provider (batch runs, tests); with
// one, the window it makes gets the text and position and goes with the bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Progress.h"

namespace progress_test {

namespace {

struct Log {
    std::vector<std::string> calls;
};

class LogWindow : public IProgressWindow {
public:
    explicit LogWindow(Log& log) : m_log(log) {}
    ~LogWindow() override { m_log.calls.push_back("destroyed"); }
    void SetText(const std::string& text) override { m_log.calls.push_back("text " + text); }
    void SetPos(int pos) override { m_log.calls.push_back("pos " + std::to_string(pos)); }

private:
    Log& m_log;
};

class LogProvider : public IProgressProvider {
public:
    explicit LogProvider(Log& log) : m_log(log) {}
    std::unique_ptr<IProgressWindow> CreateProgressWindow(int steps) override
    {
        m_log.calls.push_back("create " + std::to_string(steps));
        return std::make_unique<LogWindow>(m_log);
    }

private:
    Log& m_log;
};

TEST(ProgressTest, WindowOnlyFromAProvider)
{
    {
        CProgressBar none(4);
        EXPECT_FALSE(none.IsCreated());
        none.SetText("ignored");
        none.SetPos(2);
    }
    Log log;
    LogProvider provider(log);
    IProgressProvider* previous = SetProgressProvider(&provider);
    {
        CProgressBar bar(3);
        EXPECT_TRUE(bar.IsCreated());
        EXPECT_EQ(bar.GetStepCount(), 3);
        bar.SetText("Reading");
        bar.SetPos(1);
    }
    EXPECT_EQ(SetProgressProvider(previous), &provider);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"create 3", "text Reading", "pos 1", "destroyed"}));
}

}  // namespace

}  // namespace progress_test
