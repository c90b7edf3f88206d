/*
 * Picks the worker count and runs numbered items on a pool, finishing each one on the caller in
 * item order. Workers claim the next index under one mutex, mark it done and signal the caller.
 * The caller waits for each index in turn. A thread-local log pointer lets CMessageCapture divert
 * a thread's messages into a CMessageLog for a later Replay.
 */
#include "platform/ParallelRun.h"

#include <sched.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "platform/NumberText.h"

namespace {

// Null sends messages straight to the sink.
thread_local CMessageLog* t_log = nullptr;
constexpr int kMsgThreadsNotWhole = 11169;

}  // namespace

// "8" gives 8. "0" or "-2" read whole but are not positive, so they are ignored without a word.
// "4x" gives kTail and a warning.
int ChooseThreadCount(int setting)
{
    if (const char* text = std::getenv("SORVI_THREADS"); text && *text) {
        int n = 0;
        const NumberScan scan = ScanFieldInt(text, n);
        if (scan == NumberScan::kWhole && n > 0)
            return n;
        // "4x" is no four: the count is chosen as without the variable, and that is said
        // once, not at every run of the process.
        static std::mutex mutex;
        // Remembers the last text warned about, so each new bad value is reported once. The lock
        // is released before ShowMessage, so output never happens under the mutex.
        static std::string said;
        if (scan == NumberScan::kTail) {
            std::unique_lock lock(mutex);
            if (said != text) {
                said = text;
                lock.unlock();
                ShowMessage(kMsgThreadsNotWhole, {text}, MessageKind::Warning);
            }
        }
    }
    if (setting > 0)
        return setting;
    // The cores this process may run on (taskset narrows them), else all.
    cpu_set_t cores;
    if (sched_getaffinity(0, sizeof cores, &cores) == 0)
        return std::max(1, CPU_COUNT(&cores));
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

bool RunInOrder(int count, int threads, const std::function<void(int)>& work,
                const std::function<bool(int)>& finish)
{
    // A count of zero takes the serial path, does nothing and returns true.
    threads = std::min(threads, count);
    if (threads <= 1) {
        for (int i = 0; i < count; ++i) {
            work(i);
            if (!finish(i))
                return false;
        }
        return true;
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<char> done(static_cast<size_t>(count), 0);
    int next = 0;
    bool stop = false;
    auto worker = [&] {
        for (;;) {
            int item;
            {
                std::lock_guard lock(mutex);
                // Once stop is set, no further item is claimed, but items already claimed still
                // run to the end.
                if (stop || next >= count)
                    return;
                item = next++;
            }
            work(item);
            {
                std::lock_guard lock(mutex);
                done[static_cast<size_t>(item)] = 1;
            }
            // Only the calling thread waits on changed, so waking one waiter is enough.
            changed.notify_one();
        }
    };

    bool ok = true;
    {
        std::vector<std::jthread> pool;
        pool.reserve(static_cast<size_t>(threads));
        for (int t = 0; t < threads; ++t)
            pool.emplace_back(worker);
        for (int i = 0; i < count && ok; ++i) {
            {
                std::unique_lock lock(mutex);
                // Later items may be done earlier; they wait here until every item before them has
                // been finished.
                changed.wait(lock, [&] { return done[static_cast<size_t>(i)] != 0; });
            }
            if (!finish(i)) {
                ok = false;
                std::lock_guard lock(mutex);
                stop = true;
            }
        }
    }  // the workers are joined here
    return ok;
}

void CMessageLog::Replay(const std::function<void(const std::string&)>& trace)
{
    std::vector<Entry> entries;
    entries.swap(m_entries);
    // Replayed on a thread that keeps its own sayings: they join its log, in order.
    if (CMessageLog* outer = GetCapturedLog(); outer && outer != this) {
        for (Entry& e : entries)
            outer->Add(std::move(e));
        return;
    }
    for (const Entry& e : entries) {
        switch (e.kind) {
        case Kind::Message:
            GetMessageSink().ShowMessage(e.id, e.text, e.messageKind);
            break;
        case Kind::Status:
            GetMessageSink().SetStatusText(e.text);
            break;
        case Kind::Trace:
            if (trace)
                trace(e.text);
            break;
        }
    }
}

// The previous pointer is saved so captures nest. Each capture must end on its own thread, the
// inner one before the outer.
CMessageCapture::CMessageCapture(CMessageLog& log) : m_previous(t_log) { t_log = &log; }

CMessageCapture::~CMessageCapture() { t_log = m_previous; }

CMessageLog* GetCapturedLog() { return t_log; }
