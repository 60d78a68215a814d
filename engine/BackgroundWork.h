#pragma once
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// Runs a list of independent tasks on a few worker threads while the game
// goes on (drawing pictures and making sounds ahead of their first use).
// Destroying it stops the workers after the tasks they are on. Where the
// platform has no threads the tasks are left undone: each is also done on
// demand by whoever first needs its result.
class BackgroundWork {
public:
    BackgroundWork() = default;
    ~BackgroundWork();
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;

    // Starts `threads` workers (at least one) on these tasks. With `open`,
    // a worker takes its next task only while it says so (while what was
    // made ahead and not yet taken fits in memory, say), and otherwise sleeps
    // until Wake() or a stop.
    void Start(std::vector<std::function<void()>> tasks, unsigned threads, std::function<bool()> open = {});
    // Has the workers look at `open` again: call it once what it reads has changed.
    void Wake();
    // Blocks until every task is done.
    void Wait();
    // Asks the workers to stop after the task each is on, without waiting.
    void RequestStop();
    bool started() const { return !workers_.empty(); }

private:
    void Work();
    bool MayGoOn();

    std::vector<std::function<void()>> tasks_;
    std::function<bool()> open_;
    std::atomic<size_t> next_{0};
    std::atomic<bool> stop_{false};
    std::mutex lock_;
    std::condition_variable wake_;
    std::vector<std::thread> workers_;
};

}  // namespace engine
