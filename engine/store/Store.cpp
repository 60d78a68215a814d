/*
 * Keeps the store in use and the account of its opening in two per-run slots; an empty slot is
 * filled with a MemoryStore by Current().
 */
#include "engine/store/Store.h"

#include "engine/PerRun.h"
#include "engine/store/MemoryStore.h"

namespace engine {
namespace {
std::unique_ptr<KeyValueStore>& Slot() {
    static PerRun<std::unique_ptr<KeyValueStore>> store;
    return *store;
}
StoreOpening& OpeningSlot() {
    static PerRun<StoreOpening> opening;
    return *opening;
}
}  // namespace

// The reference is good only until the next Use().
KeyValueStore& Store::Current() {
    auto& store = Slot();
    if (!store) store = std::make_unique<MemoryStore>();
    return *store;
}

void Store::Use(std::unique_ptr<KeyValueStore> store, StoreOpening opening) {
    Slot() = std::move(store);
    OpeningSlot() = std::move(opening);
}

const StoreOpening& Store::Opening() { return OpeningSlot(); }

}  // namespace engine
