#pragma once
#include <atomic>
#include <functional>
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

    // Starts `threads` workers (at least one) on these tasks.
    void Start(std::vector<std::function<void()>> tasks, unsigned threads);
    // Blocks until every task is done.
    void Wait();
    // Asks the workers to stop after the task each is on, without waiting.
    void RequestStop() { stop_ = true; }
    bool started() const { return !workers_.empty(); }

private:
    void Work();

    std::vector<std::function<void()>> tasks_;
    std::atomic<size_t> next_{0};
    std::atomic<bool> stop_{false};
    std::vector<std::thread> workers_;
};

}  // namespace engine
