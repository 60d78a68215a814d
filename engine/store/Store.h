#pragma once
#include <memory>

#include "engine/store/KeyValueStore.h"

namespace engine {

// The store the game uses. The app picks one at start-up (usually from
// OpenStore); until then, and again after the Runtime ends, it is an empty
// MemoryStore, so tests need no setup.
class Store {
public:
    static KeyValueStore& Current();
    // Replaces the store in use; the previous one is closed (a file store
    // writes out what is pending).
    static void Use(std::unique_ptr<KeyValueStore> store);
};

}  // namespace engine
