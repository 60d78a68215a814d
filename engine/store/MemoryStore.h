#pragma once
#include "engine/store/KeyValueStore.h"

namespace engine {

// A store that keeps everything in memory: for tests and for runs without a
// data folder. A write-out succeeds at once and the values die with the store.
class MemoryStore final : public KeyValueStore {
public:
    MemoryStore() = default;

protected:
    bool Persist(bool, const std::vector<Change>&) override { return true; }
};

}  // namespace engine
