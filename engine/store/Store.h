#pragma once
#include <memory>

#include "engine/store/KeyValueStore.h"
#include "engine/store/OpenStore.h"

namespace engine {

// The store the game uses. The app picks one at start-up (usually from
// OpenStore); until then, and again after the Runtime ends, it is an empty
// MemoryStore, so tests need no setup.
class Store {
public:
    static KeyValueStore& Current();
    // Replaces the store in use; the previous one is closed (a file store
    // writes out what is pending).
    // `opening` tells how it was opened, for the game to tell the player.
    static void Use(std::unique_ptr<KeyValueStore> store, StoreOpening opening = {});
    static const StoreOpening& Opening();
};

}  // namespace engine
