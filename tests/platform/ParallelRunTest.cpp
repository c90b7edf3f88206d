// The worker pool: every item worked once, finished in item order on the
// calling thread, a refused finish stopping the run; what workers say kept in
// their logs and said in order.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "datafiles/CaptureSink.h"
#include "platform/ParallelRun.h"

namespace parallel_run_test {

namespace parallelrun {

TEST(ParallelRun, FinishesInOrderWhateverTheWorkOrder)
{
    for (const int threads : {1, 2, 8}) {
        SCOPED_TRACE(threads);
        const int count = 40;
        std::vector<std::atomic<int>> worked(count);
        std::vector<int> finished;
        const auto caller = std::this_thread::get_id();
        bool onCaller = true;
        const bool ok = RunInOrder(
            count, threads,
            [&](int i) {
                // Early items take longest, so later ones are done first.
                std::this_thread::sleep_for(std::chrono::microseconds(50 * (count - i) % 400));
                ++worked[static_cast<size_t>(i)];
            },
            [&](int i) {
                onCaller = onCaller && std::this_thread::get_id() == caller;
                EXPECT_EQ(worked[static_cast<size_t>(i)].load(), 1);
                finished.push_back(i);
                return true;
            });
        EXPECT_TRUE(ok);
        EXPECT_TRUE(onCaller);
        ASSERT_EQ(finished.size(), static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(finished[static_cast<size_t>(i)], i);
        for (const auto& w : worked)
            EXPECT_EQ(w.load(), 1);
    }
}

TEST(ParallelRun, RefusedFinishStopsTheRun)
{
    for (const int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        std::atomic<int> started {0};
        std::vector<int> finished;
        const bool ok = RunInOrder(
            1000, threads,
            [&](int) {
                ++started;
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            },
            [&](int i) {
                finished.push_back(i);
                return i != 3;
            });
        EXPECT_FALSE(ok);
        EXPECT_EQ(finished, (std::vector<int> {0, 1, 2, 3}));
        EXPECT_LT(started.load(), 1000);  // nothing much is started after the refusal
    }
    EXPECT_TRUE(RunInOrder(0, 4, [](int) {}, [](int) { return false; }));
}

class KeptSink : public IMessageSink {
public:
    void ShowMessage(int id, const std::string& text, MessageKind) override
    {
        said.push_back(std::to_string(id) + " " + text);
    }
    void SetStatusText(const std::string& text) override { said.push_back("status " + text); }
    std::vector<std::string> said;
};

TEST(ParallelRun, LogsSayInTheOrderKept)
{
    KeptSink sink;
    IMessageSink* previous = SetMessageSink(&sink);
    std::vector<CMessageLog> logs(3);
    std::vector<std::string> traced;
    RunInOrder(
        3, 3,
        [&](int i) {
            CMessageCapture capture(logs[static_cast<size_t>(i)]);
            SetStatusText("item " + std::to_string(i));
            ShowMessage(90000 + i, {}, MessageKind::Warning);
            EXPECT_EQ(GetCapturedLog(), &logs[static_cast<size_t>(i)]);
        },
        [&](int i) {
            logs[static_cast<size_t>(i)].Replay([&](const std::string& line) { traced.push_back(line); });
            EXPECT_TRUE(logs[static_cast<size_t>(i)].IsEmpty());
            return true;
        });
    SetMessageSink(previous);
    EXPECT_EQ(GetCapturedLog(), nullptr);
    EXPECT_EQ(sink.said, (std::vector<std::string> {"status item 0", "90000 Message 90000", "status item 1",
                                                    "90001 Message 90001", "status item 2", "90002 Message 90002"}));
}

TEST(ParallelRun, ThreadCountFromTheEnvironmentFirst)
{
    const char* old = std::getenv("SORVI_THREADS");
    const std::string kept = old ? old : "";
    setenv("SORVI_THREADS", "3", 1);
    EXPECT_EQ(ChooseThreadCount(5), 3);
    setenv("SORVI_THREADS", "none", 1);  // not a count: the setting holds
    EXPECT_EQ(ChooseThreadCount(5), 5);
    setenv("SORVI_THREADS", "0", 1);
    EXPECT_EQ(ChooseThreadCount(5), 5);
    {
        // Written with a tail: not taken for its leading digits, and said once.
        CaptureSink sink;
        setenv("SORVI_THREADS", "4x", 1);
        EXPECT_EQ(ChooseThreadCount(5), 5);
        EXPECT_EQ(ChooseThreadCount(5), 5);
        EXPECT_EQ(sink.Ids(), std::vector<int>{11169});
    }
    unsetenv("SORVI_THREADS");
    EXPECT_GE(ChooseThreadCount(0), 1);
    if (old)
        setenv("SORVI_THREADS", kept.c_str(), 1);
}

}  // namespace parallelrun

}  // namespace parallel_run_test
