#include "engine/PerRun.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {
// Never destroyed: PerRun statics of other files may end after this one.
std::vector<PerRunState*>& Live() {
    static auto* live = new std::vector<PerRunState*>();
    return *live;
}
}  // namespace

PerRunState::PerRunState() { Live().push_back(this); }

PerRunState::~PerRunState() { std::erase(Live(), this); }

void PerRunState::ResetAll() {
    // By index: a reset may make (or end) another PerRun.
    auto& live = Live();
    for (size_t k = 0; k < live.size(); ++k) live[k]->Reset();
}

size_t PerRunState::LiveCount() { return Live().size(); }

}  // namespace engine
