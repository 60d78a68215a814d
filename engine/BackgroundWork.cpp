/*
 * Runs a task list on worker threads that claim indices from a shared atomic counter, so no two
 * workers get the same task. An optional gate function makes workers sleep between tasks until it
 * opens or a stop is requested.
 */
#include "engine/BackgroundWork.h"

#include <algorithm>

namespace engine {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool HAS_THREADS = false;
#else
constexpr bool HAS_THREADS = true;
#endif

BackgroundWork::~BackgroundWork() {
    RequestStop();
    for (std::thread& t : workers_) t.join();
}

void BackgroundWork::Start(std::vector<std::function<void()>> tasks, unsigned threads, std::function<bool()> open) {
    if (!HAS_THREADS || started() || tasks.empty()) return;
    tasks_ = std::move(tasks);
    open_ = std::move(open);
    // Zero threads become one, and eight threads for three tasks become three.
    threads = std::clamp(threads, 1u, unsigned(tasks_.size()));
    for (unsigned i = 0; i < threads; ++i) workers_.emplace_back([this] { Work(); });
}

void BackgroundWork::Wake() {
    if (!open_) return;
    // Under the lock, so a worker between its look at `open` and its sleep cannot miss it.
    { std::lock_guard<std::mutex> hold(lock_); }
    wake_.notify_all();
}

void BackgroundWork::RequestStop() {
    stop_ = true;
    { std::lock_guard<std::mutex> hold(lock_); }
    wake_.notify_all();
}

void BackgroundWork::Wait() {
    for (std::thread& t : workers_) t.join();
    workers_.clear();
}

bool BackgroundWork::MayGoOn() {
    if (!open_) return !stop_;
    std::unique_lock<std::mutex> hold(lock_);
    // The gate runs with lock_ held, so it must not call Wake() or RequestStop(), which take the
    // same lock.
    wake_.wait(hold, [this] { return stop_ || open_(); });
    return !stop_;
}

void BackgroundWork::Work() {
    while (MayGoOn()) {
        // Each worker leaves on its first index past the end.
        size_t i = next_.fetch_add(1);
        if (i >= tasks_.size()) return;
        tasks_[i]();
    }
}

}  // namespace engine
