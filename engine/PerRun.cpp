#include "engine/PerRun.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace engine {
namespace {
// Never destroyed: PerRun statics of other files may end after this one.
std::vector<PerRunState*>& Live() {
    static auto* live = new std::vector<PerRunState*>();
    return *live;
}
// A worker loading ahead at start may make one while the main thread does;
// a reset may make (or end) another, hence recursive.
std::recursive_mutex& LiveLock() {
    static auto* lock = new std::recursive_mutex();
    return *lock;
}
}  // namespace

PerRunState::PerRunState() {
    std::lock_guard<std::recursive_mutex> hold(LiveLock());
    Live().push_back(this);
}

PerRunState::~PerRunState() {
    std::lock_guard<std::recursive_mutex> hold(LiveLock());
    std::erase(Live(), this);
}

void PerRunState::ResetAll() {
    std::lock_guard<std::recursive_mutex> hold(LiveLock());
    // By index: a reset may make (or end) another PerRun.
    auto& live = Live();
    for (size_t k = 0; k < live.size(); ++k) live[k]->Reset();
}

size_t PerRunState::LiveCount() {
    std::lock_guard<std::recursive_mutex> hold(LiveLock());
    return Live().size();
}

}  // namespace engine
