#include "engine/store/Store.h"

#include "engine/Runtime.h"
#include "engine/store/MemoryStore.h"

namespace engine {
namespace {
std::unique_ptr<KeyValueStore>& Slot() {
    static std::unique_ptr<KeyValueStore> store;
    return store;
}
StoreOpening& OpeningSlot() {
    static StoreOpening opening;
    return opening;
}
// Registered when the program loads, so it is in place before any Runtime
// ends (and never added while the shutdown hooks are running).
const bool g_resetOnShutdown = (Runtime::OnShutdown([] {
    Slot().reset();
    OpeningSlot() = {};
}), true);
}  // namespace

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
