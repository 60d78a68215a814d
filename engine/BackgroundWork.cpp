#include "engine/BackgroundWork.h"

#include <algorithm>

namespace engine {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool HAS_THREADS = false;
#else
constexpr bool HAS_THREADS = true;
#endif

BackgroundWork::~BackgroundWork() {
    stop_ = true;
    for (std::thread& t : workers_) t.join();
}

void BackgroundWork::Start(std::vector<std::function<void()>> tasks, unsigned threads) {
    if (!HAS_THREADS || started() || tasks.empty()) return;
    tasks_ = std::move(tasks);
    threads = std::clamp(threads, 1u, unsigned(tasks_.size()));
    for (unsigned i = 0; i < threads; ++i) workers_.emplace_back([this] { Work(); });
}

void BackgroundWork::Wait() {
    for (std::thread& t : workers_) t.join();
    workers_.clear();
}

void BackgroundWork::Work() {
    while (!stop_) {
        size_t i = next_.fetch_add(1);
        if (i >= tasks_.size()) return;
        tasks_[i]();
    }
}

}  // namespace engine
